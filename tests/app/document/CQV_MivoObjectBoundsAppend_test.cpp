// Appending objects one by one must leave every container's bounds exactly as a
// full recompute from the leaves gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"

namespace {

struct AppendRects {
    CQV_Rect<double> node, tight;
};

bool AppendIsZero(const CQV_Rect<double>& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

void AppendUnite(CQV_Rect<double>& r, const CQV_Rect<double>& o)
{
    r.left = std::min(r.left, o.left);
    r.top = std::min(r.top, o.top);
    r.right = std::max(r.right, o.right);
    r.bottom = std::max(r.bottom, o.bottom);
}

// The bounds from the leaves up, children in order, empty ones skipped.
AppendRects FullRecompute(const CQV_MivoObject* o)
{
    if (o->m_Children.empty())
        return {o->m_NodeBounds, o->m_Bounds};
    AppendRects r{};
    bool first = true;
    for (const CQV_MivoObject* c : o->m_Children) {
        const AppendRects cr = FullRecompute(c);
        if (AppendIsZero(cr.node))
            continue;
        if (first) {
            r = cr;
            first = false;
        } else {
            AppendUnite(r.node, cr.node);
            AppendUnite(r.tight, cr.tight);
        }
    }
    return r;
}

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameRect(const CQV_Rect<double>& a, const CQV_Rect<double>& b)
{
    return SameValue(a.left, b.left) && SameValue(a.top, b.top) && SameValue(a.right, b.right) &&
           SameValue(a.bottom, b.bottom);
}

// Every container below (and including) o against the full recompute.
void ExpectAllCurrent(const CQV_MivoObject* o, const std::string& step)
{
    if (o->m_Children.empty())
        return;
    const AppendRects want = FullRecompute(o);
    EXPECT_TRUE(SameRect(o->m_NodeBounds, want.node)) << step << ", container " << o->m_Name.GetString();
    EXPECT_TRUE(SameRect(o->m_Bounds, want.tight)) << step << ", container " << o->m_Name.GetString();
    for (const CQV_MivoObject* c : o->m_Children)
        ExpectAllCurrent(c, step);
}

CQV_MivoObjectShape* AppendShape(double l, double t, double r, double b)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}

CQV_MivoObjectGroup* AppendGroup(const char* name)
{
    auto* g = new CQV_MivoObjectGroup();
    g->m_Name.SetString(name);
    return g;
}

}  // namespace

// Mixed sizes, some objects turned after they were added, a group filled while it is
// already on the page, a removal (which shrinks) and a NaN from a broken file: after
// every step the page and its groups hold what a full recompute gives.
TEST(ObjectBoundsAppend, ManyAppendsMatchAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* root = page.m_pRoot;
    root->m_Name.SetString("root");
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(-300.0, 1100.0), size(0.5, 120.0);
    CQV_MivoObjectGroup* outer = AppendGroup("outer");
    CQV_MivoObjectGroup* inner = AppendGroup("inner");
    std::vector<CQV_MivoObject*> leaves;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    for (int i = 0; i < 400; ++i) {
        const double x = pos(rng), y = pos(rng);
        CQV_MivoObjectShape* s = AppendShape(x, y, x + size(rng), y + size(rng));
        std::string step = "step " + std::to_string(i);
        switch (i % 9) {
        case 3:  // into the group on the page, two levels down
            inner->AddChild(s);
            break;
        case 5:  // into the outer group
            outer->AddChild(s);
            break;
        case 7:  // at the front of the group (clips go in there), or in its middle
            inner->InsertChild(s, (i / 9) % 2 == 0 ? 0 : int64_t(inner->m_Children.size() / 2));
            break;
        default:
            page.AddObject(s, 0, nullptr);
            break;
        }
        leaves.push_back(s);
        if (i == 20) {
            outer->AddChild(inner);
            page.AddObject(outer, 0, nullptr);
        }
        if (i % 37 == 10) {  // an object already in place is turned, and moved without telling its parents
            CQV_MivoObject* o = leaves[size_t(i) / 2];
            o->Rotate(kMivoXfStore, 30.0, 0.0);
            o->Translate(kMivoXfStore | kMivoXfNoParentBounds, -400.0, 900.0);
            page.AddObject(AppendShape(1.0, 1.0, 2.0, 2.0), 0, nullptr);
            step += " (after a turn)";
        }
        if (i % 53 == 40) {  // the widest object on the page goes
            CQV_MivoObject* widest = nullptr;
            for (CQV_MivoObject* c : root->m_Children)
                if (c->m_Children.empty() && (!widest || c->m_NodeBounds.right > widest->m_NodeBounds.right))
                    widest = c;
            std::erase(leaves, widest);
            root->RemoveChild(widest, true, nullptr);
            // The page's own rectangles are brought back by the next append.
            page.AddObject(AppendShape(1.0, 1.0, 2.0, 2.0), 0, nullptr);
            step += " (after a removal)";
        }
        if (i == 300) {  // a broken object: NaN corners, inside the groups
            CQV_MivoObjectShape* broken = AppendShape(0, 0, 1, 1);
            broken->m_NodeBounds = {nan, 5.0, 7.0, nan};
            broken->m_Bounds = broken->m_NodeBounds;
            inner->AddChild(broken);
            step += " (after a NaN)";
        }
        if (i > 20 || i % 3 == 0)
            ExpectAllCurrent(root, step);
    }
    EXPECT_FALSE(outer->m_Children.empty());
    EXPECT_FALSE(inner->m_Children.empty());
}

// A group filled the way readers fill it (children listed, its rectangles not yet
// taken) is brought up to date when it is added to a page.
TEST(ObjectBoundsAppend, AFilledGroupAddedLaterIsTakenInWhole)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObjectGroup* g = AppendGroup("g");
    CQV_MivoObjectShape* a = AppendShape(0, 0, 10, 10);
    g->m_Children.push_back(a);  // as readers attach children: the group's rectangles not yet taken
    a->SetParent(g);
    page.AddObject(AppendShape(50, 50, 60, 60), 0, nullptr);
    page.AddObject(AppendShape(40, 40, 45, 45), 0, nullptr);
    page.AddObject(g, 0, nullptr);
    EXPECT_EQ(g->m_NodeBounds.left, 0.0);
    EXPECT_EQ(g->m_NodeBounds.right, 10.0);
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.left, 0.0);
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.bottom, 60.0);
    ExpectAllCurrent(page.m_pRoot, "group added");
}

// A NaN first among a group's children makes the group's corner NaN, one after them
// is dropped: which one is first decides, so a group holding one is recomputed.
TEST(ObjectBoundsAppend, AGroupHoldingANaNIsRecomputed)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObjectGroup* p = AppendGroup("p");
    CQV_MivoObjectGroup* c = AppendGroup("c");
    c->AddChild(new CQV_MivoObjectShape());  // no paths: no bounds yet
    page.AddObject(AppendShape(0, 0, 5, 5), 0, nullptr);
    page.AddObject(p, 0, nullptr);
    p->AddChild(c);
    CQV_MivoObjectShape* broken = AppendShape(0, 0, 1, 1);
    broken->m_NodeBounds = {std::numeric_limits<double>::quiet_NaN(), 3.0, 4.0, 4.0};
    broken->m_Bounds = broken->m_NodeBounds;
    p->AddChild(broken);
    ExpectAllCurrent(page.m_pRoot, "NaN added");
    c->AddChild(AppendShape(-10, -10, -5, -5));
    ExpectAllCurrent(page.m_pRoot, "after the NaN");
    EXPECT_EQ(p->m_NodeBounds.left, -10.0);
}

// Readers nest one group per clip, often hundreds deep, and move the leaves without
// telling the groups. One update at the top brings every level up to date, and it
// leaves every level marked changed, so a later append deep down is not merely
// united into rectangles that are stale.
TEST(ObjectBoundsAppend, ADeepChainIsBroughtUpToDateFromTheTop)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObjectGroup* top = AppendGroup("top");
    page.AddObject(top, 0, nullptr);
    std::vector<CQV_MivoObjectShape*> leaves;
    CQV_MivoObject* level = top;
    for (int i = 0; i < 1000; ++i) {
        CQV_MivoObjectShape* s = AppendShape(i, i, i + 2.0, i + 2.0);
        level->AddChild(s);
        leaves.push_back(s);
        CQV_MivoObjectGroup* next = AppendGroup(("level " + std::to_string(i)).c_str());
        level->InsertChild(next, 0);
        level = next;
    }
    level->AddChild(AppendShape(-1, -1, 0, 0));
    ExpectAllCurrent(page.m_pRoot, "built");

    for (size_t i = 0; i < leaves.size(); i += 7) {
        const double d = static_cast<double>(i % 13) * 50.0 - 300.0;
        leaves[i]->m_NodeBounds = {d, d, d + 1.0, d + 1.0};
        leaves[i]->m_Bounds = leaves[i]->m_NodeBounds;
    }
    top->UpdateBounds();
    ExpectAllCurrent(page.m_pRoot, "after the update");

    leaves[600]->m_NodeBounds = {-5000.0, -5000.0, -4000.0, -4000.0};
    leaves[600]->m_Bounds = leaves[600]->m_NodeBounds;
    leaves[600]->NoteBoundsChanged();
    level->AddChild(AppendShape(9000, 9000, 9001, 9001));
    ExpectAllCurrent(page.m_pRoot, "after an append at the bottom");
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.left, -5000.0);
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.right, 9001.0);
}

// Moving a deep chain of groups measures each group once, from children that
// measured themselves; a plain container in the chain, which does not, is still
// measured from its leaves.
TEST(ObjectBoundsAppend, AMovedDeepChainMatchesAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObjectGroup* top = AppendGroup("top");
    page.AddObject(top, 0, nullptr);
    CQV_MivoObject* level = top;
    std::vector<CQV_MivoObject*> plain;
    for (int i = 0; i < 300; ++i) {
        level->AddChild(AppendShape(i, -i, i + 3.0, 1.0 - i));
        CQV_MivoObject* next = AppendGroup("level");
        if (i % 50 == 25) {
            delete next;
            next = new CQV_MivoObject();
            plain.push_back(next);
        }
        level->InsertChild(next, 0);
        level = next;
    }
    level->AddChild(AppendShape(-7, -7, -6, -6));
    const double move[9] = {1, 0, 0, 0, 1, 0, 40, -25, 1};
    top->ApplyMatrix(move, 0);
    ExpectAllCurrent(page.m_pRoot, "after the move");
    // A plain container does not pass the move on: the shapes below it stay put.
    EXPECT_EQ(top->m_NodeBounds.left, -7.0);
    EXPECT_EQ(top->m_NodeBounds.right, 302.0);
    level->AddChild(AppendShape(5000, 5000, 5001, 5001));
    ExpectAllCurrent(page.m_pRoot, "after an append at the bottom");
    // Plain containers do not own their children: the deepest are freed first.
    for (auto it = plain.rbegin(); it != plain.rend(); ++it)
        for (CQV_MivoObject* child : std::vector<CQV_MivoObject*>((*it)->m_Children))
            delete child;
}

// A layer folder hands a move to its children and is measured once after them;
// the folder, a folder and a group inside it, and the page above all end up as a
// full recompute gives them, after a move and after a new transform.
TEST(ObjectBoundsAppend, AMovedFolderMatchesAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    page.AddObject(AppendShape(-50, -50, -40, -40), 0, nullptr);
    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->m_Name.SetString("folder");
    auto* inner = new CQV_MivoObjectGroupFolder();
    inner->m_Name.SetString("inner folder");
    CQV_MivoObjectGroup* group = AppendGroup("group");
    for (int i = 0; i < 500; ++i) {
        CQV_MivoObjectShape* s = AppendShape(i, i % 17, i + 4.0, i % 17 + 9.0);
        (i % 10 == 3 ? static_cast<CQV_MivoObject*>(group) : i % 10 == 7 ? inner : folder)->AddChild(s);
    }
    folder->AddChild(group);
    folder->AddChild(inner);
    page.AddObject(folder, 0, nullptr);
    ExpectAllCurrent(page.m_pRoot, "built");

    const double move[9] = {1, 0, 0, 0, 1, 0, 900, 300, 1};
    folder->ApplyMatrix(move, kMivoXfStore);
    ExpectAllCurrent(page.m_pRoot, "after the move");
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.left, -50.0);
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.right, 1403.0);
    EXPECT_EQ(folder->m_NodeBounds.left, 900.0);

    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    folder->SetTransform(turn, kMivoXfStore);
    ExpectAllCurrent(page.m_pRoot, "after a new transform");
    EXPECT_NE(folder->m_NodeBounds.left, 900.0);
}

// Each edit of a leaf grows its parent by the new rectangles unless the old ones held
// one of the parent's edges: moves inward from an edge, outward past it, shrinks,
// turns, a transform put back the way undo puts it, and a shape emptied of its paths
// must all leave every group as a full recompute gives it.
TEST(ObjectBoundsAppend, RandomEditsOfLeavesMatchAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* root = page.m_pRoot;
    root->m_Name.SetString("root");
    CQV_MivoObjectGroup* group = AppendGroup("group");
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> pos(-200.0, 800.0), size(0.5, 90.0), step(-150.0, 150.0);
    std::vector<CQV_MivoObject*> leaves;
    for (int i = 0; i < 300; ++i) {
        const double x = pos(rng), y = pos(rng);
        CQV_MivoObjectShape* s = AppendShape(x, y, x + size(rng), y + size(rng));
        if (i % 4 == 1)
            group->AddChild(s);
        else
            page.AddObject(s, 0, nullptr);
        leaves.push_back(s);
    }
    page.AddObject(group, 0, nullptr);
    root->UpdateBounds();
    ExpectAllCurrent(root, "built");

    for (int e = 0; e < 1500; ++e) {
        CQV_MivoObject* o = leaves[std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(rng)];
        if (e % 11 == 0) {  // the object holding the page's left edge
            for (CQV_MivoObject* c : leaves)
                if (c->m_NodeBounds.left < o->m_NodeBounds.left || AppendIsZero(o->m_NodeBounds))
                    o = c;
        }
        const std::string name = "edit " + std::to_string(e) + " kind " + std::to_string(e % 6);
        switch (e % 6) {
        case 0:
        case 1:
            o->Translate(kMivoXfStore, step(rng), step(rng));
            break;
        case 2:
            o->Rotate(kMivoXfStore, step(rng), 0.0);
            break;
        case 3:
            o->Scale(kMivoXfStore, 0.5 + size(rng) / 90.0, 0.5 + size(rng) / 90.0);
            break;
        case 4: {  // as undo puts a transform back
            double m[9] = {1, 0, 0, 0, 1, 0, step(rng), step(rng), 1};
            o->SetTransform(m, kMivoXfStore | kMivoXfNoParentBounds);
            o->UpdateBounds();
            o->RefreshTransform(0);
            break;
        }
        default:
            if (e % 60 == 5) {  // a shape left with no paths, then given one again
                auto* s = static_cast<CQV_MivoObjectShape*>(o);
                s->m_PathList.Clear();
                s->RefreshTransform(0);
                ExpectAllCurrent(root, name + " (emptied)");
                s->m_PathList.AddRect(CQV_Rect<double>(1.0, 2.0, 3.0, 4.0));
                s->m_PathList.SavePositions();
            }
            o->RefreshTransform(0);
            break;
        }
        ExpectAllCurrent(root, name);
        if (::testing::Test::HasFailure())
            break;
    }
}

// Objects replaced one by one inside a bounds batch, as the eraser replaces what it
// cut (the new one put in the old one's place, the old one removed), with a filled
// group among the new ones and a replacement inside a group: once the batch ends,
// every container holds what a full recompute gives.
TEST(ObjectBoundsAppend, ReplacementsInsideABatchMatchAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* root = page.m_pRoot;
    root->m_Name.SetString("root");
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-200.0, 900.0), size(1.0, 80.0);
    CQV_MivoObjectGroup* group = AppendGroup("group");
    for (int i = 0; i < 6; ++i)
        group->AddChild(AppendShape(i * 10.0, 0, i * 10.0 + 5, 5));
    page.AddObject(group, 0, nullptr);
    for (int i = 0; i < 200; ++i) {
        const double x = pos(rng), y = pos(rng);
        page.AddObject(AppendShape(x, y, x + size(rng), y + size(rng)), 0, nullptr);
    }
    ExpectAllCurrent(root, "before");
    {
        Mivo_BoundsBatch batch;
        for (int i = 0; i < 60; ++i) {
            CQV_MivoObject* parent = i % 10 == 9 ? static_cast<CQV_MivoObject*>(group) : root;
            CQV_MivoObject* old = parent->m_Children[size_t(i * 7) % parent->m_Children.size()];
            if (old == group)
                continue;
            CQV_MivoObject* replacement = nullptr;
            if (i % 10 == 4) {  // a group filled as readers fill it: its rectangles not yet taken
                CQV_MivoObjectGroup* g = AppendGroup("filled");
                CQV_MivoObjectShape* a = AppendShape(-500.0 - i, 3.0, -490.0, 13.0);
                g->m_Children.push_back(a);
                a->SetParent(g);
                replacement = g;
            } else {
                // The piece left of an object is smaller than it, except now and then.
                const CQV_Rect<double> b = old->m_Bounds;
                const double grow = i % 13 == 0 ? 300.0 : 0.0;
                replacement = AppendShape(b.left + 1, b.top + 1, b.right + grow, b.bottom - 1);
            }
            parent->InsertChild(replacement, parent->GetChildIndex(old));
            parent->RemoveChild(old, true, nullptr);
        }
    }
    ExpectAllCurrent(root, "after the batch");
    // And what comes after the batch still keeps them current.
    page.AddObject(AppendShape(2000, 2000, 2010, 2010), 0, nullptr);
    ExpectAllCurrent(root, "after an append");
}

// Edits as undo applies them: a few at a time inside a bounds batch, with objects taken
// out and put back (inside the others or holding an edge). After every batch the page
// and its groups hold what a full recompute gives, and after a removal too.
TEST(ObjectBoundsAppend, BatchedEditsAndRemovalsMatchAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* root = page.m_pRoot;
    root->m_Name.SetString("root");
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> pos(0.0, 400.0), size(0.5, 40.0), step(-60.0, 60.0);
    std::vector<CQV_MivoObject*> groups;
    std::vector<CQV_MivoObject*> leaves;
    for (int g = 0; g < 4; ++g) {
        CQV_MivoObjectGroup* group = AppendGroup(("layer " + std::to_string(g)).c_str());
        page.AddObject(group, 0, nullptr);
        groups.push_back(group);
        for (int i = 0; i < 60; ++i) {
            const double x = pos(rng), y = pos(rng);
            CQV_MivoObjectShape* s = AppendShape(x, y, x + size(rng), y + size(rng));
            group->AddChild(s);
            leaves.push_back(s);
        }
    }
    root->UpdateBounds();
    ExpectAllCurrent(root, "built");

    std::vector<std::pair<CQV_MivoObject*, CQV_MivoObject*>> removed;  // leaf, its parent
    for (int e = 0; e < 1200 && !::testing::Test::HasFailure(); ++e) {
        const std::string name = "batch " + std::to_string(e);
        {
            Mivo_BoundsBatch batch;
            for (int k = 0; k <= e % 3; ++k) {
                CQV_MivoObject* o = leaves[std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(rng)];
                if (!o->m_pParent)
                    continue;
                switch ((e + k) % 5) {
                case 0: {
                    double m[9] = {1, 0, 0, 0, 1, 0, step(rng), step(rng), 1};
                    o->SetTransform(m, kMivoXfStore | kMivoXfNoParentBounds);
                    o->UpdateBounds();
                    o->RefreshTransform(0);
                    break;
                }
                case 1:
                    o->Translate(kMivoXfStore, step(rng), step(rng));
                    break;
                case 2:
                    removed.emplace_back(o, o->m_pParent);
                    o->RemoveFromParent();
                    break;
                case 3:
                    if (!removed.empty()) {
                        auto [leaf, parent] = removed.back();
                        removed.pop_back();
                        parent->InsertChild(leaf, static_cast<int64_t>(e % (parent->m_Children.size() + 1)));
                    }
                    break;
                default:
                    o->RefreshTransform(0);
                    break;
                }
            }
        }
        ExpectAllCurrent(root, name);
        // Unbatched, a removal alone is measured at once.
        CQV_MivoObject* o = leaves[std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(rng)];
        if (e % 7 == 0 && o->m_pParent) {
            removed.emplace_back(o, o->m_pParent);
            o->RemoveFromParent();
            ExpectAllCurrent(root, name + " (removal)");
        }
    }
    for (auto& [leaf, parent] : removed)
        delete leaf;
}

// A page of many top-level objects moved as a whole (as opening a project refreshes
// the root): the root is measured over its children as a full recompute gives it,
// with objects that grow each edge placed first, last and in the middle.
TEST(ObjectBoundsAppend, TheRootMovedOverManyTopLevelObjectsMatchesAFullRecompute)
{
    CQV_MivoPage page(nullptr);
    for (int i = 0; i < 3000; ++i) {
        const double far = i == 0 ? -70 : i == 1499 ? 4000 : i == 2999 ? 90 : 0;
        page.AddObject(AppendShape(i % 97 + far, i % 31, i % 97 + 3.0, i % 31 + 2.0 + (far > 50 ? far : 0)), 0,
                       nullptr);
    }
    ExpectAllCurrent(page.m_pRoot, "built");
    const double move[9] = {1, 0, 0, 0, 1, 0, 12, -5, 1};
    page.m_pRoot->ApplyMatrix(move, kMivoXfStore);
    ExpectAllCurrent(page.m_pRoot, "after the move");
    EXPECT_EQ(page.m_pRoot->m_NodeBounds.left, -70.0 + 12);
    page.m_pRoot->RefreshTransform(0);
    ExpectAllCurrent(page.m_pRoot, "after a refresh");
}
