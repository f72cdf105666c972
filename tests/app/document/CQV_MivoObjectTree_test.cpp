/*
 * Builds small object trees and checks insertion, restacking, removal, layer lookups, collectors
 * and counters. The Tree helper owns the objects, while m_Children and m_pParent are plain links
 * that it cuts before deletion. The order of m_Children is the stacking order, with the front at
 * the end of the list, and Names turns it into strings to compare. Insertion and removal also have
 * to keep the parent links, the group's bounds and a child's place on the page in step. Removing
 * several children at once is held against the same removals done one by one on a twin tree.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"

namespace {

// Holds a small tree and deletes it: the base class does not own its children.
struct Tree {
    // Objects stay here whether or not they are attached, so those a test removes or never inserts
    // are deleted as well.
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;

    CQV_MivoObject* Make(int32_t type, const char* name = "")
    {
        owned.push_back(type == kMivoTypeShape ? std::make_unique<CQV_MivoObjectShape>()
                                               : std::make_unique<CQV_MivoObject>());
        CQV_MivoObject* o = owned.back().get();
        // Other types are base objects that differ in m_Type alone. A shape keeps the type its own
        // class sets.
        if (type != kMivoTypeShape)
            o->m_Type = type;
        o->m_Name.SetString(name);
        return o;
    }
    // Takes the rectangle in pixels, so 96 is one inch in the checks that read inches.
    CQV_MivoObject* Shape(double l, double t, double r, double b, const char* name = "")
    {
        CQV_MivoObject* s = Make(kMivoTypeShape, name);
        s->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
        return s;
    }
    // The vector is destroyed after this body, one object after another. A link left in place
    // could then point at an object already deleted.
    ~Tree()
    {
        for (auto& o : owned)
            o->m_Children.clear();
        for (auto& o : owned)
            o->m_pParent = nullptr;
    }
};

std::vector<std::string> Names(const CQV_MivoObject* parent)
{
    std::vector<std::string> v;
    for (const CQV_MivoObject* c : parent->m_Children)
        v.emplace_back(c->m_Name.GetString());
    return v;
}

}  // namespace

TEST(ObjectTree, InsertAtFrontEndAndTwice)
{
    Tree t;
    CQV_MivoObject* g = t.Make(1);
    CQV_MivoObject* a = t.Shape(0, 0, 1, 1, "a");
    CQV_MivoObject* b = t.Shape(0, 0, 1, 1, "b");
    CQV_MivoObject* c = t.Shape(0, 0, 1, 1, "c");
    EXPECT_TRUE(g->AddChild(a));
    // Positions out of range are clamped: -5 puts b first and 99 puts c last.
    EXPECT_TRUE(g->InsertChild(b, -5));
    EXPECT_TRUE(g->InsertChild(c, 99));
    // Inserting a child that is already there succeeds but does not move it: a stays second
    // although index 0 was asked for.
    EXPECT_TRUE(g->InsertChild(a, 0));
    EXPECT_FALSE(g->AddChild(nullptr));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(a->m_pParent, g);
    EXPECT_EQ(g->GetChild(1), a);
    EXPECT_EQ(g->GetChild(3), nullptr);
    EXPECT_EQ(g->GetChildIndex(nullptr), -1);
    int64_t index = -1;
    EXPECT_EQ(g->FindChildById(c->m_UniqueId, &index), c);
    EXPECT_EQ(index, 2);
}

TEST(ObjectTree, Restacking)
{
    struct Case {
        const char* name;
        const char* moved;
        void (CQV_MivoObject::*op)();
        std::vector<std::string> expected;
        bool counted;
    };
    // The last field says whether the modify count must rise. A move that leaves the order as it
    // was, such as bringing the last child to the front, must not count as an edit.
    const Case cases[] = {
        {"front", "a", &CQV_MivoObject::BringToFront, {"b", "c", "a"}, true},
        {"front of the last", "c", &CQV_MivoObject::BringToFront, {"a", "b", "c"}, false},
        {"forward", "a", &CQV_MivoObject::BringForward, {"b", "a", "c"}, true},
        {"backward", "c", &CQV_MivoObject::SendBackward, {"a", "c", "b"}, true},
        {"back", "c", &CQV_MivoObject::SendToBack, {"c", "a", "b"}, true},
        {"back of the first", "a", &CQV_MivoObject::SendToBack, {"a", "b", "c"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        CQV_MivoObject* g = t.Make(1);
        for (const char* n : {"a", "b", "c"})
            g->AddChild(t.Shape(0, 0, 1, 1, n));
        CQV_MivoObject* moved = nullptr;
        for (CQV_MivoObject* o : g->m_Children)
            if (o->m_Name.IsEqual(c.moved, true))
                moved = o;
        // Building the tree may count as modification, so the counter is reset just before the
        // operation under test.
        Mivo_ResetModifyCount();
        (moved->*c.op)();
        EXPECT_EQ(Names(g), c.expected);
        EXPECT_EQ(Mivo_GetModifyCount(false) > 0, c.counted);
    }
}

TEST(ObjectTree, RemoveChildKeepsThePageCoordinatesOfARotatedGroup)
{
    Tree t;
    CQV_MivoObject* g = t.Make(1);
    g->m_RotationCenter = {0.5, 0.5};
    // The group is turned before the child goes in, so the child's own transform does not contain
    // the turn.
    g->Rotate(4, 90, 90);
    CQV_MivoObject* s = t.Shape(0, 0, 96, 48);
    g->AddChild(s);
    double world[9];
    // Read while the child is still attached, since the removal has to fold the parent's turn into
    // the child's own matrix. The two must then agree element by element.
    s->GetWorldTransform(world);
    int64_t index = -1;
    EXPECT_TRUE(g->RemoveChild(s, false, &index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(s->m_pParent, nullptr);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(s->m_Transform[i], world[i], 1e-12);
    // A quarter turn about (48, 48) takes the 96 x 48 rectangle to 48 x 96.
    EXPECT_NEAR(s->m_Bounds.left, 0, 1e-9);
    // The turn takes (x, y) to (y, 96 - x): the corner (96, 48) goes to (48, 0) and (0, 0) goes to
    // (0, 96).
    EXPECT_NEAR(s->m_Bounds.right, 48, 1e-9);
    EXPECT_NEAR(s->m_Bounds.bottom, 96, 1e-9);
    EXPECT_TRUE(g->RemoveChild(s, false, nullptr));  // not found: still true
}

TEST(ObjectTree, ReplaceAndRemoveAll)
{
    Tree t;
    CQV_MivoObject* g = t.Make(1);
    CQV_MivoObject* a = t.Shape(0, 0, 1, 1, "a");
    CQV_MivoObject* b = t.Shape(0, 0, 1, 1, "b");
    CQV_MivoObject* n = t.Shape(0, 0, 1, 1, "n");
    g->AddChild(a);
    g->AddChild(b);
    // The replacement takes over the index of the old child, so n comes before b instead of being
    // appended.
    EXPECT_TRUE(g->ReplaceChild(a, n));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"n", "b"}));
    EXPECT_EQ(a->m_pParent, nullptr);
    EXPECT_FALSE(g->ReplaceChild(a, nullptr));
    // The children lose their parent link but are not deleted, so b can still be read below.
    g->RemoveAllChildren(false);
    EXPECT_TRUE(g->m_Children.empty());
    EXPECT_EQ(b->m_pParent, nullptr);
}

TEST(ObjectTree, RemoveEmptyContainersOneLevelPerCall)
{
    Tree t;
    CQV_MivoObject* g = t.Make(1);
    CQV_MivoObject* outer = t.Make(16, "outer");
    CQV_MivoObject* inner = t.Make(16, "inner");
    g->AddChild(outer);
    outer->AddChild(inner);
    // This call takes out inner. That leaves outer empty, but outer stays until the next call, so
    // clearing containers nested n deep takes n calls.
    g->RemoveEmptyContainers(false);
    EXPECT_TRUE(outer->m_Children.empty());
    EXPECT_EQ(g->m_Children.size(), 1u);
    g->RemoveEmptyContainers(false);
    EXPECT_TRUE(g->m_Children.empty());
}

TEST(ObjectTree, LayerColourStopsAtFolders)
{
    Tree t;
    CQV_MivoObject* folder = t.Make(16);
    CQV_MivoObject* group = t.Make(1);
    CQV_MivoObject* a = t.Shape(0, 0, 1, 1);
    CQV_MivoObject* b = t.Shape(0, 0, 1, 1);
    folder->AddChild(a);
    group->AddChild(b);
    const CQV_Color red(COLOR_PRESET_RED);
    // A folder keeps the colour to itself, while a group hands it on to its children.
    folder->SetLayerColor(red);
    group->SetLayerColor(red);
    EXPECT_EQ(folder->m_LayerColor, red);
    EXPECT_NE(a->m_LayerColor, red);
    EXPECT_EQ(b->m_LayerColor, red);
    CQV_MivoObject* c = t.Shape(0, 0, 1, 1);
    // The group's colour also reaches a child that is added after it was set.
    group->AddChild(c);
    EXPECT_EQ(c->m_LayerColor, red);
}

TEST(ObjectTree, LayersTopObjectsAndDepth)
{
    Tree t;
    CQV_MivoObject* root = t.Make(18);
    CQV_MivoObject* layer = t.Make(1);
    CQV_MivoObject* group = t.Make(1);
    CQV_MivoObject* s = t.Shape(0, 0, 1, 1);
    root->AddChild(layer);
    layer->AddChild(group);
    group->AddChild(s);
    // A direct child of the root is itself a layer, so it has no layer above it, yet it is its own
    // top object. Depth counts from there: the layer is 0, the group 1 and the shape 2.
    EXPECT_EQ(layer->GetLayer(), nullptr);
    EXPECT_EQ(layer->GetTopObject(), layer);
    EXPECT_EQ(s->GetLayer(), layer);
    EXPECT_EQ(s->GetTopObject(), layer);
    EXPECT_EQ(layer->GetDepth(), 0);
    EXPECT_EQ(s->GetDepth(), 2);
    std::vector<CQV_MivoObject*> ancestors;
    s->CollectAncestors(ancestors);
    // Nearest ancestor first, with the root included and the shape itself left out.
    EXPECT_EQ(ancestors, (std::vector<CQV_MivoObject*>{group, layer, root}));
    std::vector<CQV_MivoObject*> leaves;
    root->CollectLeaves(leaves, 0);
    EXPECT_EQ(leaves, std::vector<CQV_MivoObject*>{s});
    s->SetLocked(true);
    leaves.clear();
    // With flag 2 the locked shape is left out, so the list stays empty.
    root->CollectLeaves(leaves, 2);
    EXPECT_TRUE(leaves.empty());
    int64_t i = -1;
    EXPECT_EQ(s->GetPrevSibling(&i), nullptr);
    // The index is written even though there is no previous sibling: it changes from -1 to 0.
    EXPECT_EQ(i, 0);
}

TEST(ObjectTree, HideSpecialLayersIsCaseSensitive)
{
    Tree t;
    CQV_MivoObject* root = t.Make(18);
    CQV_MivoObject* pieces = t.Make(1, "Pieces");
    CQV_MivoObject* lower = t.Make(1, "pieces");
    root->AddChild(pieces);
    root->AddChild(lower);
    // The result is 0 although one layer gets hidden, so it must not be read as a count of hidden
    // layers.
    EXPECT_EQ(root->HideSpecialLayers(), 0);
    EXPECT_FALSE(pieces->IsVisible());
    EXPECT_TRUE(lower->IsVisible());
}

TEST(ObjectTree, CountersAndCollectors)
{
    Tree t;
    CQV_MivoObject* g = t.Make(1);
    CQV_MivoObject* a = t.Shape(0, 0, 10, 10);
    CQV_MivoObject* b = t.Make(kMivoTypeShape);
    b->m_PathList.AddCircle(CQV_Rect<double>(0, 0, 10, 10));
    g->AddChild(a);
    g->AddChild(b);
    EXPECT_EQ(g->CountSubPaths(true), 2);
    // The rectangle has five points, its four corners and a closing one. The circle has 13: a
    // start point and four curves of three points each, of which 1 + 4 are anchors.
    EXPECT_EQ(g->CountPoints(true), 5 + 13);
    EXPECT_EQ(g->CountAnchors(true), 5 + 5);
    EXPECT_EQ(a->CountVisibleAnchors(), 5);
    std::vector<CQV_MivoObject*> v;
    // Fill type 0 means no fill here, so a is not collected while b, with its default fill, is.
    a->m_FillType = 0;
    a->CollectFilled(v);
    b->CollectFilled(v);
    EXPECT_EQ(v, std::vector<CQV_MivoObject*>{b});

    std::vector<CQV_MivoObject*> objects{b, nullptr, a};
    Mivo_RemoveNullObjects(objects);
    EXPECT_EQ(objects.size(), 2u);
    a->m_OrderNumber = 1;
    b->m_OrderNumber = 2;
    // The list is b, a at this point, so a comes first only if the order numbers decide.
    Mivo_SortObjects(objects);
    EXPECT_EQ(objects[0], a);
    CQV_Rect<double> r;
    EXPECT_TRUE(Mivo_GetObjectsBounds(objects, r));
    // The result is in inches: 10 pixels are 10 / 96, about 0.104.
    EXPECT_NEAR(r.right, 10.0 / 96, 1e-12);
    std::vector<CQV_MivoObject*> none;
    EXPECT_FALSE(Mivo_GetObjectsBounds(none, r));
    CQV_MivoObject* empty = t.Make(1);
    std::vector<CQV_MivoObject*> zeros{empty};
    // The return value tells whether the list held objects, not whether they have an extent: an
    // empty group gives true with a zero rectangle, and an empty list gives false.
    EXPECT_TRUE(Mivo_GetObjectsBounds(zeros, r));
    EXPECT_EQ(r, CQV_Rect<double>());
}

TEST(ObjectTree, InsertingIntoASecondParentDetachesFromTheFirst)
{
    // Regression: a child inserted elsewhere without removal was held by two parents.
    Tree t;
    CQV_MivoObject* first = t.Make(1);
    CQV_MivoObject* second = t.Make(1);
    CQV_MivoObject* s = t.Shape(0, 0, 10, 10);
    first->AddChild(s);
    second->AddChild(s);
    EXPECT_TRUE(first->m_Children.empty());
    EXPECT_EQ(second->m_Children, std::vector<CQV_MivoObject*>{s});
    EXPECT_EQ(s->m_pParent, second);
    // The first group's bounds must be worked out again as well, or it would keep the extent of a
    // child it no longer holds.
    EXPECT_EQ(first->m_Bounds, CQV_Rect<double>());
}

// Fault: an ancestor inserted below its descendant made a cycle (a stack overflow on the
// next walk), a shape under a text was read as a glyph, and children under a plain shape
// were never deleted.
TEST(ObjectTree, InsertRefusesWhatTheParentCannotHold)
{
    // The types alone decide most cases; childIsGrandparent swaps in the top group as the child,
    // whose type would otherwise be accepted.
    struct Case {
        const char* name;
        int32_t parentType;
        int32_t childType;
        bool childIsGrandparent;
        bool accepted;
    } cases[] = {
        {"shape into a group", kMivoTypeGroup, kMivoTypeShape, false, true},
        {"group into a folder", kMivoTypeFolder, kMivoTypeGroup, false, true},
        {"glyph into a text", kMivoTypeText, kMivoTypeGlyph, false, true},
        {"grandparent into its grandchild", kMivoTypeGroup, kMivoTypeGroup, true, false},
        {"shape into a text", kMivoTypeText, kMivoTypeShape, false, false},
        {"group into a text", kMivoTypeText, kMivoTypeGroup, false, false},
        {"shape into a shape", kMivoTypeShape, kMivoTypeShape, false, false},
        {"shape into an image", kMivoTypeImage, kMivoTypeShape, false, false},
        {"root into a folder", kMivoTypeFolder, kMivoTypeRoot, false, false},
    };
    for (const Case& c : cases) {
        Tree t;
        CQV_MivoObject* top = t.Make(kMivoTypeGroup, "top");
        CQV_MivoObject* middle = t.Make(kMivoTypeGroup, "middle");
        CQV_MivoObject* parent = t.Make(c.parentType, "parent");
        // The parent under test sits two levels down, so refusing top needs a look beyond the
        // direct parent.
        top->AddChild(middle);
        middle->AddChild(parent);
        CQV_MivoObject* child = c.childIsGrandparent ? top : t.Make(c.childType, "child");
        EXPECT_EQ(parent->InsertChild(child, 0), c.accepted) << c.name;
        EXPECT_EQ(parent->GetChildIndex(child) >= 0, c.accepted) << c.name;
        EXPECT_EQ(child->m_pParent == parent, c.accepted) << c.name;
        // A refused insertion must leave the rest of the tree as it was, so middle still hangs
        // under top.
        EXPECT_EQ(middle->m_pParent, top) << c.name;
    }
}

namespace {

// A group turned by 90 degrees holding six shapes "a" to "f"; kids are the shapes.
CQV_MivoObject* BuildTurnedGroupOfSix(Tree& t, std::vector<CQV_MivoObject*>& kids)
{
    CQV_MivoObject* g = t.Make(1);
    g->m_RotationCenter = {0.5, 0.5};
    g->Rotate(4, 90, 90);
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        // Each shape is one pixel larger than the one before, so the group's bounds depend on
        // which shapes are left. The last runs from 100 to 115 and is 15 high.
        kids.push_back(t.Shape(i * 20, 0, i * 20 + 10 + i, 10 + i, names[i]));
        g->AddChild(kids.back());
    }
    // Brings the bounds up to date before any removal, so that twin groups start from the same
    // values.
    g->RecomputeBounds();
    return g;
}

// The batch removal must leave the group, its bounds and the removed children exactly
// as one RemoveChild per child does.
TEST(ObjectTree, RemoveChildrenAtOnceMatchesOneAtATime)
{
    auto build = BuildTurnedGroupOfSix;
    Tree one, batch, stranger;
    std::vector<CQV_MivoObject*> oneKids, batchKids;
    CQV_MivoObject* g1 = build(one, oneKids);
    CQV_MivoObject* g2 = build(batch, batchKids);
    // This shape lives in a tree of its own and has no parent, so the batch call must pass over
    // it, as it must over the null entry.
    CQV_MivoObject* notAChild = stranger.Shape(0, 0, 1, 1);
    // The order is mixed on purpose of the comparison: the batch gets the same order, and b and d
    // must remain in their old sequence.
    for (int i : {4, 0, 5, 2})
        g1->RemoveChild(oneKids[i], false, nullptr);
    g2->RemoveChildren({batchKids[4], batchKids[0], notAChild, nullptr, batchKids[5], batchKids[2]}, false);
    EXPECT_EQ(Names(g2), Names(g1));
    EXPECT_EQ(Names(g2), (std::vector<std::string>{"b", "d"}));
    auto same = [](const CQV_Rect<double>& a, const CQV_Rect<double>& b) {
        EXPECT_DOUBLE_EQ(a.left, b.left);
        EXPECT_DOUBLE_EQ(a.top, b.top);
        EXPECT_DOUBLE_EQ(a.right, b.right);
        EXPECT_DOUBLE_EQ(a.bottom, b.bottom);
    };
    same(g2->m_Bounds, g1->m_Bounds);
    same(g2->m_NodeBounds, g1->m_NodeBounds);
    for (int i : {4, 0, 5, 2}) {
        EXPECT_EQ(batchKids[i]->m_pParent, nullptr);
        same(batchKids[i]->m_Bounds, oneKids[i]->m_Bounds);
        for (int k = 0; k < 9; ++k)
            EXPECT_DOUBLE_EQ(batchKids[i]->m_Transform[k], oneKids[i]->m_Transform[k]);
    }
    EXPECT_EQ(notAChild->m_pParent, nullptr);
}

}  // namespace

namespace cqv_mivo_object_tree {

// Children leaving from the end of the list, in its order, take a shorter way than any
// other list: the group, its bounds and the children must come out as one RemoveChild
// per child leaves them.
TEST(ObjectTree, RemoveChildrenFromTheEndMatchesOneAtATime)
{
    struct Case {
        const char* name;
        std::vector<int> removed;  // indexes of the children, in the order given
        std::vector<std::string> left;
    };
    // The first three cases match the end of the list in its order. The fourth names the same
    // children as the first but backwards, and the fifth skips c, so both fall outside the shorter
    // way.
    const Case cases[] = {
        {"the last four in order", {2, 3, 4, 5}, {"a", "b"}},
        {"every child in order", {0, 1, 2, 3, 4, 5}, {}},
        {"the last one", {5}, {"a", "b", "c", "d", "e"}},
        {"the last four backwards", {5, 4, 3, 2}, {"a", "b"}},
        {"the end with one in the middle", {1, 3, 4, 5}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto build = BuildTurnedGroupOfSix;
        Tree one, batch;
        std::vector<CQV_MivoObject*> oneKids, batchKids, listed;
        CQV_MivoObject* g1 = build(one, oneKids);
        CQV_MivoObject* g2 = build(batch, batchKids);
        for (int i : c.removed) {
            g1->RemoveChild(oneKids[i], false, nullptr);
            // The list is filled in the same order in which the twin group loses its children, so
            // both sides see the same sequence.
            listed.push_back(batchKids[i]);
        }
        g2->RemoveChildren(listed, false);
        EXPECT_EQ(Names(g2), c.left);
        EXPECT_EQ(Names(g2), Names(g1));
        auto same = [](const CQV_Rect<double>& a, const CQV_Rect<double>& b) {
            EXPECT_DOUBLE_EQ(a.left, b.left);
            EXPECT_DOUBLE_EQ(a.top, b.top);
            EXPECT_DOUBLE_EQ(a.right, b.right);
            EXPECT_DOUBLE_EQ(a.bottom, b.bottom);
        };
        // When every child has left, the bounds of the two groups are not compared; names and
        // children still are.
        if (!c.left.empty()) {
            same(g2->m_Bounds, g1->m_Bounds);
            same(g2->m_NodeBounds, g1->m_NodeBounds);
        }
        for (int i : c.removed) {
            EXPECT_EQ(batchKids[i]->m_pParent, nullptr);
            same(batchKids[i]->m_Bounds, oneKids[i]->m_Bounds);
            for (int k = 0; k < 9; ++k)
                EXPECT_DOUBLE_EQ(batchKids[i]->m_Transform[k], oneKids[i]->m_Transform[k]);
            // Equal matrices do not prove equal nodes, so the current points are compared too. The
            // point counts must agree first, because the loop reads both paths with the same
            // index.
            const CQV_MivoSubPath* a = batchKids[i]->m_PathList.GetSubPath(0);
            const CQV_MivoSubPath* b = oneKids[i]->m_PathList.GetSubPath(0);
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->GetPointCount(), b->GetPointCount());
            for (int64_t p = 0; p < a->GetPointCount(); ++p) {
                EXPECT_DOUBLE_EQ(a->GetPoint(p)->x, b->GetPoint(p)->x);
                EXPECT_DOUBLE_EQ(a->GetPoint(p)->y, b->GetPoint(p)->y);
            }
        }
    }
}

}  // namespace cqv_mivo_object_tree
