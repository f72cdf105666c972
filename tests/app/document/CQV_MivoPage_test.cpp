/*
 * Runs a page through adding, numbering, selecting, deleting, moving, grouping, ungrouping and
 * erasing, and checks the object tree, the selection and the undo items that result. A typical
 * test fills a page under its root, builds a selection by hand, calls one page operation and then
 * looks at parents and child indices. Later children lie in front of earlier ones, which decides
 * the order in selections, groups and merges. Objects added to the page are left to it, while
 * objects that stay outside are held in a unique_ptr. The boolean operations are reached through
 * global hooks, which the erase tool tests replace with recorders and set back to null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "MivoTestShapes_p.h"

namespace {
// A document with one page. The page is built on the document's address, so doc has to be
// declared, and therefore constructed, before page.
struct PageFixture {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;
    PageFixture() : page(new CQV_MivoPage(&doc)) { doc.AddPage(page); }
    // Adds a one inch square at x inches and returns a pointer the page's tree keeps. Calls with
    // the same x stack squares in the same place, the newest in front.
    CQV_MivoObject* Layer(double x = 0)
    {
        CQV_MivoObject* s = Mivo_TestSquareInches(x, 0, 1, 1);
        page->AddObject(s, 0, nullptr);
        return s;
    }
};
} // namespace

TEST(Page, NumberObjectsDepthFirst)
{
    PageFixture f;
    auto* g = new CQV_MivoObjectGroup();
    CQV_MivoObject* c1 = Mivo_TestSquare(0, 0, 1, 1);
    CQV_MivoObject* c2 = Mivo_TestSquare(0, 0, 1, 1);
    g->AddChild(c1);
    g->AddChild(c2);
    f.page->AddObject(g, 0, nullptr);
    CQV_MivoObject* second = f.Layer();
    // Numbers are given parent first, then its children, then the next sibling: root 1, group 2,
    // its children 3 and 4, the second layer 5.
    f.page->NumberObjects();
    EXPECT_EQ(f.page->m_pRoot->m_OrderNumber, 1);
    EXPECT_EQ(g->m_OrderNumber, 2);
    EXPECT_EQ(c1->m_OrderNumber, 3);
    EXPECT_EQ(c2->m_OrderNumber, 4);
    EXPECT_EQ(second->m_OrderNumber, 5);
}

TEST(Page, LayerColoursCycleThroughSeventeen)
{
    PageFixture f;
    std::vector<CQV_MivoObject*> layers;
    // 18 layers are one more than the 17 colours, so the layer at index 17 gets the colour of
    // index 0 again.
    for (int i = 0; i < 18; ++i) {
        CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
        f.page->AddObject(s, 1, nullptr);
        layers.push_back(s);
    }
    EXPECT_EQ(layers[0]->m_LayerColor.GetPackedRgb() & 0xFFFFFF, 0x0000DDu);
    EXPECT_EQ(layers[1]->m_LayerColor.GetPackedRgb() & 0xFFFFFF, 0x00DD00u);
    EXPECT_EQ(layers[2]->m_LayerColor.GetPackedRgb() & 0xFFFFFF, 0xDD0000u);
    EXPECT_EQ(layers[17]->m_LayerColor, layers[0]->m_LayerColor);
}

TEST(Page, AddObjectRecordsAnAddLayerItem)
{
    PageFixture f;
    CQV_UndoAction_Mivo action;
    CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
    // The result is 1 for an added object and 0 for null, and the null call must not be mistaken
    // for a success.
    EXPECT_EQ(f.page->AddObject(s, 0, &action), 1);
    ASSERT_EQ(action.GetItemCount(), 1);
    EXPECT_EQ(action.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kAddLayer);
    EXPECT_EQ(s->m_pPage, f.page);
    EXPECT_EQ(f.page->AddObject(nullptr, 0, &action), 0);
}

TEST(Page, DeletingTheOnlyChildOfAFolderDeletesTheFolder)
{
    PageFixture f;
    auto* folder = new CQV_MivoObjectGroupFolder();
    CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
    folder->AddChild(s);
    f.page->AddObject(folder, 0, nullptr);
    // The folder would be left empty, so it goes with its last child. No action takes the objects
    // over here, so neither pointer may be used after this call.
    ASSERT_TRUE(f.page->DeleteLayer(s, nullptr, nullptr));
    EXPECT_TRUE(f.page->IsEmpty());
}

TEST(Page, DeleteWithActionHandsObjectsToTheItems)
{
    PageFixture f;
    CQV_MivoObject* s = f.Layer();
    f.page->m_Selection.Add(s, false, false);
    CQV_UndoAction_Mivo action;
    ASSERT_TRUE(f.page->DeleteLayer(s, nullptr, &action));
    ASSERT_EQ(action.GetItemCount(), 1);
    auto* item = static_cast<CQV_UndoActionItem_Mivo_DeleteLayer*>(action.GetItem(0));
    // The item holds the very object that was removed, not a copy, which lets an undo put the same
    // object back.
    EXPECT_EQ(item->m_pObject, s);
    // A deleted object never stays in the selection.
    EXPECT_EQ(f.page->m_Selection.GetCount(), 0);
}

TEST(Page, DeleteEmptyObjectsHonoursFlags)
{
    PageFixture f;
    auto* group = new CQV_MivoObjectGroup();
    auto* folder = new CQV_MivoObjectGroupFolder();
    f.page->AddObject(group, 0, nullptr);
    f.page->AddObject(folder, 0, nullptr);
    // The flags choose which kinds of empty container are swept, and the result counts what was
    // removed. Flag 4 matches neither of these two; flag 1 takes the group and leaves the folder.
    EXPECT_EQ(f.page->DeleteEmptyObjects(4, nullptr), 0);
    EXPECT_EQ(f.page->m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(f.page->DeleteEmptyObjects(1, nullptr), 1);
    EXPECT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(f.page->m_pRoot->m_Children[0], folder);
}

TEST(Page, SelectAllSkipsHiddenAndLockedFrontFirst)
{
    PageFixture f;
    CQV_MivoObject* a = f.Layer();
    CQV_MivoObject* hidden = f.Layer();
    CQV_MivoObject* locked = f.Layer();
    CQV_MivoObject* d = f.Layer();
    hidden->SetVisible(false);
    locked->SetLocked(true);
    f.page->SelectAll(true);
    ASSERT_EQ(f.page->m_Selection.GetCount(), 2);
    // The order is front first: d was added last and comes before a, with the hidden and the
    // locked layer between them left out.
    EXPECT_EQ(f.page->m_Selection.GetAt(0), d);
    EXPECT_EQ(f.page->m_Selection.GetAt(1), a);
}

TEST(Page, InsertBelowObject)
{
    struct Case {
        const char* name;
        int reference;
        // The new object lands at the reference's index minus one, but not below 0. With the
        // reference at 3 it takes index 2 and pushes the reference to 4; with the reference at 0
        // it takes 0 and the reference moves to 1.
        int64_t expected;
    } cases[] = {{"reference at 3", 3, 2}, {"reference at 0", 0, 0}};
    for (const Case& c : cases) {
        PageFixture f;
        std::vector<CQV_MivoObject*> layers;
        for (int i = 0; i < 4; ++i)
            layers.push_back(f.Layer());
        CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
        ASSERT_TRUE(f.page->InsertBelowObject(s, layers[static_cast<size_t>(c.reference)], 0)) << c.name;
        EXPECT_EQ(f.page->m_pRoot->GetChildIndex(s), c.expected) << c.name;
    }
}

TEST(Page, MoveSelectionIntoReversesOrder)
{
    PageFixture f;
    auto* target = new CQV_MivoObjectGroupFolder();
    target->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    f.page->AddObject(target, 0, nullptr);
    CQV_MivoObject* a = f.Layer();
    CQV_MivoObject* b = f.Layer();
    f.page->m_Selection.Add(a, false, false);
    f.page->m_Selection.Add(b, false, false);
    ASSERT_TRUE(f.page->MoveSelectionInto(target, nullptr));
    // The result is as if each selected object were put at the head of the target in turn: a
    // first, then b ahead of it. The child that was there before ends up behind both.
    EXPECT_EQ(target->GetChildIndex(b), 0);
    EXPECT_EQ(target->GetChildIndex(a), 1);
    EXPECT_FALSE(f.page->MoveSelectionInto(nullptr, nullptr));
}

TEST(Page, GroupSelectionMakesOneSelectedLayer)
{
    PageFixture f;
    CQV_MivoObject* a = Mivo_TestSquare(0, 0, 1, 1);
    CQV_MivoObject* b = Mivo_TestSquare(0, 0, 1, 1);
    // Mode 1 gives each layer its own colour, so the later check can tell whose colour the group
    // took.
    f.page->AddObject(a, 1, nullptr);
    f.page->AddObject(b, 1, nullptr);
    // Read before the grouping, so that the comparison does not depend on what grouping does to b.
    const CQV_Color colourB = b->m_LayerColor;
    f.page->m_Selection.Add(a, false, false);
    f.page->m_Selection.Add(b, false, false);
    ASSERT_TRUE(f.page->GroupSelection());
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* g = f.page->m_pRoot->m_Children[0];
    EXPECT_TRUE(g->m_Name.IsEqual("<group>"));
    ASSERT_EQ(g->m_Children.size(), 2u);
    // The front object comes first in the group, and the group takes its layer colour from that
    // same object.
    EXPECT_EQ(g->m_Children[0], b);
    EXPECT_EQ(g->m_Children[1], a);
    EXPECT_EQ(g->m_LayerColor, colourB);
    ASSERT_EQ(f.page->m_Selection.GetCount(), 1);
    EXPECT_EQ(f.page->m_Selection.GetAt(0), g);
    f.page->ClearSelection();
    // With nothing selected there is nothing to group, and the call reports false.
    EXPECT_FALSE(f.page->GroupSelection());
}

TEST(Page, UngroupHandsChildrenToTheRoot)
{
    PageFixture f;
    auto* g = new CQV_MivoObjectGroup();
    g->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    g->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    f.page->AddObject(g, 0, nullptr);
    f.page->m_Selection.Add(g, false, false);
    f.page->UngroupSelection();
    // Two children and not three: the group itself leaves the root as well.
    EXPECT_EQ(f.page->m_pRoot->m_Children.size(), 2u);
}

TEST(Page, RegMarkBoundsOfFourCorners)
{
    PageFixture f;
    // Four x, y pairs: (1,1), (9,2), (10,8), (0,9). No single corner gives the bounds; the
    // smallest x 0 and y 1 and the largest x 10 and y 9 come from different ones.
    const double corners[8] = {1, 1, 9, 2, 10, 8, 0, 9};
    std::copy(corners, corners + 8, f.page->m_RegMarkCorners);
    CQV_Rect<double> r;
    f.page->GetRegMarkBounds(r);
    EXPECT_EQ(r, CQV_Rect<double>(0, 1, 10, 9));
}

TEST(Page, SetNameCountsOnlyRealChanges)
{
    PageFixture f;
    Mivo_ResetModifyCount();
    // A new page already carries this name, so setting it again is no change and the count stays
    // at 0.
    f.page->SetName("Page 1");
    EXPECT_EQ(Mivo_GetModifyCount(false), 0u);
    f.page->SetName("Front");
    EXPECT_EQ(Mivo_GetModifyCount(false), 1u);
}

TEST(Page, CopyLayersAndFindById)
{
    PageFixture f;
    CQV_MivoObject* a = f.Layer(1);
    EXPECT_EQ(f.page->FindObjectById(a->m_UniqueId), a);
    // Id 0 stands for the root, so a lookup with 0 does not return null.
    EXPECT_EQ(f.page->FindObjectById(0), f.page->m_pRoot);
    CQV_MivoPage other(&f.doc);
    ASSERT_TRUE(other.CopyLayersFrom(f.page));
    ASSERT_EQ(other.m_pRoot->m_Children.size(), 1u);
    EXPECT_NEAR(other.m_pRoot->m_Children[0]->GetX(), 1.0, 1e-9);
    EXPECT_FALSE(other.CopyLayersFrom(nullptr));
}

namespace {
// What the recorders below last received. The pointers are borrowed and are valid just as long as
// the test's own objects.
std::vector<CQV_MivoObject*> g_Unioned;
std::vector<CQV_MivoObject*> g_Erased;
unsigned g_EraseFlags = 0;
bool RecordUnion(const std::vector<CQV_MivoObject*>& objects, unsigned)
{
    // Nothing is combined here; the true result lets the merge report success to its caller.
    g_Unioned = objects;
    return true;
}
void RecordErase(const std::vector<CQV_MivoObject*>& objects, unsigned flags)
{
    g_Erased = objects;
    g_EraseFlags = flags;
}
} // namespace

TEST(PageEraseTool, MergeFindsTheFrontTouchedObject)
{
    PageFixture f;
    g_MivoBoolUnion = RecordUnion;
    auto* group = new CQV_MivoObjectGroup();
    CQV_MivoObject* back = Mivo_TestSquareInches(0, 0, 2, 2);
    CQV_MivoObject* front = Mivo_TestSquareInches(0.5, 0.5, 2, 2);
    group->AddChild(back);
    group->AddChild(front);
    group->UpdateBounds();
    f.page->AddObject(group, 0, nullptr);
    // The eraser covers 1 to 1.5 inches and so lies over both squares, which span 0 to 2 and 0.5
    // to 2.5. The front one has to be chosen, and as the child itself, not as its group.
    std::unique_ptr<CQV_MivoObject> eraser(Mivo_TestSquareInches(1, 1, 0.5, 0.5));
    EXPECT_TRUE(f.page->MergeWithTouchedObject(eraser.get()));
    ASSERT_EQ(g_Unioned.size(), 2u);
    EXPECT_EQ(g_Unioned[0], front);
    EXPECT_EQ(g_Unioned[1], eraser.get());
    // The eraser gets a number far above those the page's few objects can have, so by order number
    // it counts as the frontmost.
    EXPECT_EQ(eraser->m_OrderNumber, 9999999);
    std::unique_ptr<CQV_MivoObject> far(Mivo_TestSquareInches(8, 8, 0.5, 0.5));
    EXPECT_FALSE(f.page->MergeWithTouchedObject(far.get()));
    // Without this later tests would still reach the recorder.
    g_MivoBoolUnion = nullptr;
}

TEST(PageEraseTool, EraseCollectsVisibleUnlockedLayers)
{
    PageFixture f;
    g_MivoBoolEraseWithFront = RecordErase;
    CQV_MivoObject* a = f.Layer(0);
    CQV_MivoObject* locked = f.Layer(0);
    locked->SetLocked(true);
    f.Layer(5);
    // Lies inside the two squares at 0 and away from the one at 5. Of the two it touches one is
    // locked, which leaves a single object to erase.
    std::unique_ptr<CQV_MivoObject> eraser(Mivo_TestSquareInches(0.25, 0.25, 0.5, 0.5));
    EXPECT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 1);
    ASSERT_EQ(g_Erased.size(), 2u);
    // The eraser comes first in the list and the objects to be cut follow it, so the result 1 goes
    // with a list of two.
    EXPECT_EQ(g_Erased[0], eraser.get());
    EXPECT_EQ(g_Erased[1], a);
    EXPECT_EQ(g_EraseFlags, 7u);
    EXPECT_EQ(f.page->EraseWithShape(nullptr, false, nullptr), 0);
    g_MivoBoolEraseWithFront = nullptr;
}

// Fault: ungrouping inside a rotated layer left the layer's rotation pending, so the
// next refresh of the layer rotated and moved the handed-down children a second time.
TEST(Page, UngroupInsideARotatedLayerKeepsChildrenInPlace)
{
    struct Case {
        const char* name;
        bool ungroupTheLayer;
    } cases[] = {{"group inside the layer", false}, {"the layer itself", true}};
    for (const Case& c : cases) {
        PageFixture f;
        auto* layer = new CQV_MivoObjectGroup();
        auto* inner = new CQV_MivoObjectGroup();
        CQV_MivoObject* child = Mivo_TestSquareInches(1, 1, 2, 1);
        inner->AddChild(child);
        inner->AddChild(Mivo_TestSquareInches(4, 2, 1, 1));
        layer->AddChild(inner);
        layer->AddChild(Mivo_TestSquareInches(0, 4, 1, 1));
        f.page->AddObject(layer, 0, nullptr);
        layer->RotateBy(30);
        // A copy taken after the rotation, since the child's own bounds may change during the
        // ungrouping.
        const CQV_Rect<double> before = child->m_Bounds;
        f.page->m_Selection.Add(c.ungroupTheLayer ? static_cast<CQV_MivoObject*>(layer) : inner, false, false);
        f.page->UngroupSelection();
        // When the layer is ungrouped, the inner group moves up and keeps the child. When the
        // inner group is ungrouped, the child passes to the layer.
        ASSERT_EQ(child->m_pParent, c.ungroupTheLayer ? inner : layer) << c.name;
        // A nudge by nothing refreshes the layer, as every move of the selection does.
        f.page->m_Selection.Add(child, false, false);
        f.page->m_Selection.UpdateLayers(0);
        EXPECT_NEAR(child->m_Bounds.left, before.left, 1e-6) << c.name;
        EXPECT_NEAR(child->m_Bounds.top, before.top, 1e-6) << c.name;
        EXPECT_NEAR(child->m_Bounds.right, before.right, 1e-6) << c.name;
        EXPECT_NEAR(child->m_Bounds.bottom, before.bottom, 1e-6) << c.name;
    }
}

// Fault: a group dropped into its own child made a cycle, and a shape dropped on a text
// was taken in as a glyph.
TEST(Page, MoveSelectionIntoLeavesWhatTheTargetCannotHold)
{
    PageFixture f;
    auto* outer = new CQV_MivoObjectGroup();
    auto* inner = new CQV_MivoObjectGroup();
    inner->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    outer->AddChild(inner);
    outer->AddChild(Mivo_TestSquare(2, 2, 3, 3));
    f.page->AddObject(outer, 0, nullptr);
    CQV_MivoObject* shape = f.Layer(5);
    auto* text = new CQV_MivoObjectGroupText();
    f.page->AddObject(text, 0, nullptr);

    f.page->m_Selection.Add(outer, false, false);
    // The call returns true even though nothing moves, so a refusal shows in the parents and not
    // in the result.
    EXPECT_TRUE(f.page->MoveSelectionInto(inner, nullptr));
    EXPECT_EQ(outer->m_pParent, f.page->m_pRoot);
    EXPECT_EQ(inner->m_pParent, outer);

    f.page->ClearSelection();
    f.page->m_Selection.Add(shape, false, false);
    EXPECT_TRUE(f.page->MoveSelectionInto(text, nullptr));
    EXPECT_EQ(shape->m_pParent, f.page->m_pRoot);
    // An index of -1 means the shape is not among the text's children.
    EXPECT_EQ(text->GetChildIndex(shape), -1);
}

// Fault: the empty containers left after the move were swept with the target and the
// moved objects among them, so an empty text dropped into an empty group freed both.
TEST(Page, MoveSelectionIntoKeepsAnEmptyTargetAndWhatItTook)
{
    PageFixture f;
    auto* target = new CQV_MivoObjectGroup();
    f.page->AddObject(target, 0, nullptr);
    auto* text = new CQV_MivoObjectGroupText();
    f.page->AddObject(text, 0, nullptr);
    // Holds a single square, so moving that square out leaves this group empty and due to be
    // swept.
    auto* emptied = new CQV_MivoObjectGroup();
    CQV_MivoObject* lone = Mivo_TestSquare(0, 0, 1, 1);
    emptied->AddChild(lone);
    f.page->AddObject(emptied, 0, nullptr);

    f.page->m_Selection.Add(text, false, false);
    f.page->m_Selection.Add(lone, false, false);
    ASSERT_TRUE(f.page->MoveSelectionInto(target, nullptr));
    // Just the address is compared, as the group no longer exists.
    ASSERT_EQ(f.page->m_pRoot->GetChildIndex(emptied), -1);  // emptied by the move: gone
    EXPECT_EQ(target->m_pParent, f.page->m_pRoot);
    EXPECT_EQ(text->m_pParent, target);
    EXPECT_EQ(lone->m_pParent, target);
    EXPECT_EQ(target->m_Children.size(), 2u);

    f.page->ClearSelection();
    auto* other = new CQV_MivoObjectGroup();
    f.page->AddObject(other, 0, nullptr);
    f.page->m_Selection.Add(text, false, false);
    // The text has no children and would pass for an empty container, yet it must survive a second
    // move too.
    ASSERT_TRUE(f.page->MoveSelectionInto(other, nullptr));
    EXPECT_EQ(text->m_pParent, other);
    EXPECT_EQ(text->m_Children.size(), 0u);

    // Nothing the empty target can take (its own layer): it stays, empty.
    f.page->ClearSelection();
    auto* layer = new CQV_MivoObjectGroup();
    auto* inner = new CQV_MivoObjectGroup();
    layer->AddChild(inner);
    f.page->AddObject(layer, 0, nullptr);
    f.page->m_Selection.Add(layer, false, false);
    // The target sits inside the selected layer, so the move is refused. It is empty, but the
    // sweep must spare it because it is the target.
    ASSERT_TRUE(f.page->MoveSelectionInto(inner, nullptr));
    EXPECT_EQ(inner->m_pParent, layer);
    EXPECT_TRUE(inner->m_Children.empty());
    EXPECT_EQ(layer->m_pParent, f.page->m_pRoot);
}

// Fault: a shape dragged into a text-on-path group was taken, and after saving and
// reopening the text ran along the dragged shape with the guide and a shape gone.
TEST(Page, TextOnPathGroupTakesOneTextOnAPathAndOneShape)
{
    PageFixture f;
    auto* pair = new CQV_MivoObjectGroupPath();
    CQV_MivoObject* guide = Mivo_TestSquare(0, 0, 1, 1);
    auto* text = new CQV_MivoObjectGroupTextPath();
    EXPECT_TRUE(pair->AddChild(guide));
    EXPECT_TRUE(pair->AddChild(text));
    f.page->AddObject(pair, 0, nullptr);
    ASSERT_EQ(pair->m_Children.size(), 2u);

    CQV_MivoObject* shape = f.Layer(5);
    f.page->m_Selection.Add(shape, false, false);
    // The pair already holds its two objects, so the shape stays at the root although the call
    // returns true.
    EXPECT_TRUE(f.page->MoveSelectionInto(pair, nullptr));
    EXPECT_EQ(shape->m_pParent, f.page->m_pRoot);
    EXPECT_EQ(pair->m_Children.size(), 2u);
    EXPECT_EQ(guide->m_pParent, pair);
    EXPECT_EQ(text->m_pParent, pair);
}

// One row of the table: what the pair holds already, what is offered to it, and whether it may
// take it.
struct GroupPathCase {
    const char* name;
    int held;  // 0 nothing, 1 a shape, 2 a text on a path
    int offered;  // 1 a shape, 2 a text on a path, 3 a plain text
    bool taken;
};

TEST(Page, TextOnPathGroupChildKinds)
{
    // Taken together the rows allow a text on a path once, a plain text not at all, and a shape in
    // either place. So a shape beside a shape is accepted, while a text beside a text is refused.
    const GroupPathCase cases[] = {
        {"shape into an empty pair", 0, 1, true},
        {"text on a path into an empty pair", 0, 2, true},
        {"plain text never", 0, 3, false},
        {"text beside the shape", 1, 2, true},
        {"second shape, as the grouping makes", 1, 1, true},
        {"shape beside the text", 2, 1, true},
        {"second text", 2, 2, false},
    };
    // The return type is spelled out because the branches yield different pointer types, which
    // could not be deduced. The caller owns the object.
    auto make = [](int kind) -> CQV_MivoObject* {
        if (kind == 1)
            return Mivo_TestSquare(0, 0, 1, 1);
        if (kind == 2)
            return new CQV_MivoObjectGroupTextPath();
        return new CQV_MivoObjectGroupText();
    };
    CQV_MivoObjectGroupPath full;
    full.AddChild(make(1));
    full.AddChild(make(2));
    // The pair is full with one shape and one text, so even a shape, which either place would
    // accept, is refused. The offered object is never added and stays with the unique_ptr.
    std::unique_ptr<CQV_MivoObject> third(make(1));
    EXPECT_FALSE(full.CanHoldChild(third.get())) << "a third object";
    for (const GroupPathCase& c : cases) {
        CQV_MivoObjectGroupPath pair;
        // Kind 0 means an empty pair and must not reach make, which would build a plain text for
        // it.
        if (c.held) {
            ASSERT_TRUE(pair.AddChild(make(c.held))) << c.name;
        }
        std::unique_ptr<CQV_MivoObject> offered(make(c.offered));
        EXPECT_EQ(pair.CanHoldChild(offered.get()), c.taken) << c.name;
    }
}

// Fault: an object deleted through the tree stayed in the page's selection, which then
// named freed memory.
TEST(Page, DeletingThroughTheTreeLeavesTheSelection)
{
    struct Case {
        const char* name;
        bool all;
    } cases[] = {{"one child", false}, {"all children", true}};
    for (const Case& c : cases) {
        PageFixture f;
        auto* g = new CQV_MivoObjectGroup();
        CQV_MivoObject* child = Mivo_TestSquare(0, 0, 1, 1);
        g->AddChild(child);
        g->AddChild(Mivo_TestSquare(2, 0, 3, 1));
        f.page->AddObject(g, 0, nullptr);
        CQV_MivoObject* other = f.Layer(4);
        f.page->m_Selection.Add(child, false, false);
        f.page->m_Selection.Add(other, false, false);
        // Both ways pass true to delete the children, and each has to clear the selection by
        // itself. The object selected in the other layer must stay, so emptying the whole
        // selection would fail as well.
        if (c.all)
            g->RemoveAllChildren(true);
        else
            g->RemoveChild(child, true, nullptr);
        // Stops here on a wrong count, so that index 0 is read when there is exactly one entry.
        ASSERT_EQ(f.page->m_Selection.GetCount(), 1) << c.name;
        EXPECT_EQ(f.page->m_Selection.GetAt(0), other) << c.name;
    }
}
