/*
 * Exercises a page's selection: which objects may enter it, how it keeps groups and their children
 * apart, and how moving, sizing, distributing, aligning and flipping act on its entries. Most
 * tests build a document with one page and use the selection that belongs to the page, where
 * adding an entry also sets the object's own selected flag. A selection without a page leaves that
 * flag alone. The order of entries matters in several tests, because it settles ties and decides
 * which object stays put. Coordinates are compared with a small tolerance, as they are the result
 * of floating point arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "MivoTestShapes_p.h"

namespace {
struct SelFixture {
    CQV_MivoData doc{nullptr};
    // Declared before the reference below, because members are initialised in declaration order
    // and the reference is taken from the new page.
    CQV_MivoPage* page;
    CQV_MivoSelection& sel;
    SelFixture() : page(new CQV_MivoPage(&doc)), sel(page->m_Selection) { doc.AddPage(page); }
    // Takes a position and a size in inches, not two corners: Layer(1, 2, 3, 4) covers 1,2 to 4,6.
    // Objects are added in call order, which is what later numbers them from the lowest up.
    CQV_MivoObject* Layer(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = Mivo_TestSquareInches(x, y, w, h);
        page->AddObject(s, 0, nullptr);
        return s;
    }
};
} // namespace

TEST(Selection, LockedAndHiddenObjects)
{
    SelFixture f;
    CQV_MivoObject* locked = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* hidden = f.Layer(0, 0, 1, 1);
    locked->SetLocked(true);
    hidden->SetVisible(false);
    // The last argument lets a hidden object in, as the checks below show, but it does not open
    // the selection to a locked one.
    f.sel.Add(locked, false, true);
    f.sel.Add(hidden, false, false);
    EXPECT_EQ(f.sel.GetCount(), 0);
    f.sel.Add(hidden, false, true);
    EXPECT_EQ(f.sel.GetCount(), 1);
    EXPECT_TRUE(hidden->IsSelected());
}

TEST(Selection, KeepsOnlyTopMostEntries)
{
    SelFixture f;
    auto* g = new CQV_MivoObjectGroup();
    CQV_MivoObject* c1 = Mivo_TestSquare(0, 0, 10, 10);
    CQV_MivoObject* c2 = Mivo_TestSquare(20, 0, 30, 10);
    CQV_MivoObject* c3 = Mivo_TestSquare(40, 0, 50, 10);
    g->AddChild(c1);
    g->AddChild(c2);
    g->AddChild(c3);
    f.page->AddObject(g, 0, nullptr);
    // The child goes in first, so adding its group afterwards has to take the child's entry out
    // again; otherwise the child would be held twice, once by itself and once through the group.
    f.sel.Add(c2, false, false);
    f.sel.Add(g, false, false);
    ASSERT_EQ(f.sel.GetCount(), 1);
    EXPECT_EQ(f.sel.GetAt(0), g);
    // The child still counts as selected although only its group is an entry.
    EXPECT_TRUE(c2->IsSelected());

    // Removing a child replaces the group by its remaining children, in child order.
    ASSERT_TRUE(f.sel.Remove(c2));
    EXPECT_FALSE(g->IsSelected());
    ASSERT_EQ(f.sel.GetCount(), 2);
    EXPECT_EQ(f.sel.GetAt(0), c1);
    EXPECT_EQ(f.sel.GetAt(1), c3);
}

TEST(Selection, ToggleRemovesAnEntry)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    f.sel.Add(a, false, false);
    // With the second argument true, adding an object that is already selected takes it out and
    // clears its flag.
    f.sel.Add(a, true, false);
    EXPECT_EQ(f.sel.GetCount(), 0);
    EXPECT_FALSE(a->IsSelected());
}

TEST(Selection, DetachedSelectionFlagsNothing)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(0, 0, 1, 1);
    CQV_MivoSelection detached(nullptr);
    detached.Add(a, false, false);
    EXPECT_EQ(detached.GetCount(), 1);
    EXPECT_FALSE(a->IsSelected());
    // Remove answers false here even though the object was added just before.
    EXPECT_FALSE(detached.Remove(a));
    f.sel.Add(b, false, false);
    detached.Add(b, false, false);
    // The count stays at 1: the second object is already selected on the page, so it does not
    // enter this selection as well.
    EXPECT_EQ(detached.GetCount(), 1);
}

TEST(Selection, CountObjectsLooksThroughFolders)
{
    SelFixture f;
    auto* folder = new CQV_MivoObjectGroupFolder();
    CQV_MivoObject* third = nullptr;
    for (int i = 0; i < 3; ++i)
        folder->AddChild(third = Mivo_TestSquare(0, 0, 1, 1));
    f.page->AddObject(folder, 0, nullptr);
    f.sel.Add(folder, false, false);
    CQV_MivoObject* last = nullptr;
    // The folder is one entry but counts as its three children, and the last of them is handed
    // back through the pointer.
    EXPECT_EQ(f.sel.CountObjects(&last), 3);
    EXPECT_EQ(last, third);
    EXPECT_EQ(f.sel.GetCurrentFolder(), folder);
}

TEST(Selection, BoundsSkipEmptyObjects)
{
    SelFixture f;
    auto* empty = new CQV_MivoObjectShape();
    f.page->AddObject(empty, 0, nullptr);
    f.sel.Add(empty, false, true);
    CQV_Rect<double> r;
    f.sel.ComputeBounds(r, 0);
    // An entry without a path has no extent, so the result is the default rectangle.
    EXPECT_EQ(r, CQV_Rect<double>());
    CQV_MivoObject* a = f.Layer(1, 2, 3, 4);
    f.sel.Add(a, false, false);
    f.sel.GetBounds(r, 0);
    // Had the empty object taken part with a rectangle at the origin, left and top would have been
    // pulled to 0. Right and bottom are 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(r, CQV_Rect<double>(1, 2, 4, 6));
}

TEST(Selection, LowestLayerPrefersEarlierEntryOnTies)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(0, 0, 1, 1);
    f.sel.Add(b, false, false);
    f.sel.Add(a, false, false);
    // The two objects cannot be told apart by number yet, so the earlier entry wins. After
    // NumberObjects the object added to the page first is the lower one, whatever the order of
    // entries.
    EXPECT_EQ(f.sel.GetLowestLayer(), b);
    f.page->NumberObjects();
    EXPECT_EQ(f.sel.GetLowestLayer(), a);
}

TEST(Selection, RestoreIdsSkipsDeletedObjects)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(0, 0, 1, 1);
    f.sel.Add(a, false, false);
    f.sel.Add(b, false, false);
    // Ids are kept instead of pointers, so an object deleted in the meantime is simply not found
    // again and no stale pointer comes back.
    f.sel.CaptureIds(false);
    f.page->ClearSelection();
    f.page->DeleteLayer(b, nullptr, nullptr);
    f.sel.RestoreIds(false);
    ASSERT_EQ(f.sel.GetCount(), 1);
    EXPECT_EQ(f.sel.GetAt(0), a);
    // Restoring uses the captured ids up.
    EXPECT_TRUE(f.sel.m_BeforeIds.empty());
}

TEST(SelectionTransforms, SizesInInches)
{
    struct Case {
        const char* name;
        bool width;
        double value;
        // The object starts as 2 by 1. A width of 4 is a factor of 2 and gives 4 by 2; a height of
        // 3 is a factor of 3 and gives 6 by 3.
        double w, h;
    } cases[] = {{"width with aspect", true, 4, 4, 2}, {"height with aspect", false, 3, 6, 3}};
    for (const Case& c : cases) {
        // A new fixture for each case, so that the second does not start from the size the first
        // left behind.
        SelFixture f;
        f.sel.Add(f.Layer(1, 1, 2, 1), false, false);
        if (c.width)
            f.sel.SetWidth(true, c.value);
        else
            f.sel.SetHeight(true, c.value);
        EXPECT_NEAR(f.sel.GetWidth(), c.w, 1e-9) << c.name;
        EXPECT_NEAR(f.sel.GetHeight(), c.h, 1e-9) << c.name;
    }
}

TEST(SelectionTransforms, FlatLineScalesOnlyItsLength)
{
    SelFixture f;
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 96, 96);
    line->m_PathList.LineTo(288, 96);
    line->m_PathList.EndPath(0);
    // The points were written straight into the path list, so the bounds have to be measured by
    // hand before anything relies on them.
    line->UpdateBounds();
    f.page->AddObject(line, 0, nullptr);
    f.sel.Add(line, false, false);
    // The line runs from x 96 to x 288 at a constant y, so its height is 0. No factor can turn 0
    // into 2, and dividing by it would spoil the coordinates, so only the width changes.
    f.sel.SetSize(false, 4, 2);
    EXPECT_NEAR(f.sel.GetWidth(), 4.0, 1e-9);
    EXPECT_NEAR(f.sel.GetHeight(), 0.0, 1e-9);
}

TEST(SelectionTransforms, SetSizeThenMoveToKeepsCorner)
{
    SelFixture f;
    f.sel.Add(f.Layer(1, 2, 2, 1), false, false);
    double x = 0, y = 0;
    // The corner is read before the resize; MoveTo then puts it back wherever the resize left it.
    f.sel.GetPosition(&x, &y);
    f.sel.SetSize(false, 3, 3);
    f.sel.MoveTo(x, y);
    EXPECT_NEAR(f.sel.GetX(), 1.0, 1e-9);
    EXPECT_NEAR(f.sel.GetY(), 2.0, 1e-9);
    f.sel.MoveRight(0.5);
    EXPECT_NEAR(f.sel.GetX(), 1.5, 1e-9);
}

TEST(SelectionTransforms, DistributeSpaceAndFirstEntryStays)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(5, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* c = f.Layer(2, 0, 1, 1);
    f.sel.Add(a, false, false);
    f.sel.Add(b, false, false);
    f.sel.Add(c, false, false);
    // Flag 0 fills the rectangle. Three objects 1 wide leave 10 - 3 = 7 free, so each of the two
    // gaps is 3.5 and the left edges are 0, 4.5 and 9. The objects are taken by position, not in
    // the order they were added.
    f.sel.DistributeSpaceHorizontally(CQV_Rect<double>(0, 0, 10, 1), 0);
    EXPECT_NEAR(b->GetX(), 0.0, 1e-9);
    EXPECT_NEAR(c->GetX(), 4.5, 1e-9);
    EXPECT_NEAR(a->GetX(), 9.0, 1e-9);

    SelFixture g;
    CQV_MivoObject* first = g.Layer(3, 0, 1, 1);
    CQV_MivoObject* other = g.Layer(0, 0, 1, 1);
    g.sel.Add(first, false, false);
    g.sel.Add(other, false, false);
    g.sel.Add(g.Layer(1, 0, 1, 1), false, false);
    // Flag 1 keeps the first entry where it is, which leaves only two objects to spread.
    g.sel.DistributeLeft(CQV_Rect<double>(0, 0, 10, 1), 1);
    EXPECT_NEAR(first->GetX(), 3.0, 1e-9);  // fewer than three left: nothing moves
    EXPECT_NEAR(other->GetX(), 0.0, 1e-9);
}

// Right edges spread between the outermost right edges (flag 2), not the objects
// outermost by their left; fitted into a rectangle narrower than the ends need, the
// edges are spread across it in the order they had.
TEST(SelectionTransforms, DistributionSpreadsTheEdgeItNamesInOrder)
{
    SelFixture f;
    CQV_MivoObject* wide = f.Layer(0, 0, 10, 1);  // right 10
    CQV_MivoObject* small = f.Layer(2, 0, 1, 1);  // right 3
    CQV_MivoObject* mid = f.Layer(5, 0, 1, 1);    // right 6
    for (CQV_MivoObject* o : {wide, small, mid})
        f.sel.Add(o, false, false);
    // The right edges are 3, 6 and 10. The outer two stay and the middle one goes to (3 + 10) / 2
    // = 6.5.
    f.sel.DistributeRight(CQV_Rect<double>(0, 0, 10, 1), 2);
    EXPECT_NEAR(small->GetX() + small->GetWidth(), 3.0, 1e-9);
    EXPECT_NEAR(mid->GetX() + mid->GetWidth(), 6.5, 1e-9);
    EXPECT_NEAR(wide->GetX() + wide->GetWidth(), 10.0, 1e-9);
    f.sel.DistributeCenterHorizontally(CQV_Rect<double>(0, 0, 10, 1), 2);
    // Centres 2.5, 6 and 5 now: the wide one's goes half way between the others'.
    EXPECT_NEAR(small->GetX() + 0.5, 2.5, 1e-9);
    EXPECT_NEAR(mid->GetX() + 0.5, 6.0, 1e-9);
    EXPECT_NEAR(wide->GetX() + 5.0, 4.25, 1e-9);

    SelFixture g;
    std::vector<CQV_MivoObject*> row;
    for (double x : {0.0, 3.0, 6.0})
        row.push_back(g.Layer(x, 0, 2, 1));
    for (CQV_MivoObject* o : row)
        g.sel.Add(o, false, false);
    // Each object is 2 wide in a rectangle 1 wide. Fitting the last one inside would need its left
    // edge at 1 - 2 = -1, ahead of the first, so the left edges are spread over the full width
    // instead: 0, 0.5 and 1.
    g.sel.DistributeLeft(CQV_Rect<double>(0, 0, 1, 1), 0);
    EXPECT_NEAR(row[0]->GetX(), 0.0, 1e-9);
    EXPECT_NEAR(row[1]->GetX(), 0.5, 1e-9);
    EXPECT_NEAR(row[2]->GetX(), 1.0, 1e-9);
}

TEST(SelectionTransforms, AlignRightAlignsEveryEntry)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(2, 0, 3, 1);
    f.sel.Add(a, false, false);
    f.sel.Add(b, false, false);
    // Each right edge goes to 10 on its own, so the left edges become 9 and 7 and the distance
    // between the two objects is not kept.
    f.sel.AlignRight(CQV_Rect<double>(0, 0, 10, 10));
    EXPECT_NEAR(a->GetX() + a->GetWidth(), 10.0, 1e-9);
    EXPECT_NEAR(b->GetX() + b->GetWidth(), 10.0, 1e-9);
}

TEST(SelectionTransforms, RotateTypeAndKeepAspectMixed)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(2, 0, 1, 1);
    f.sel.Add(a, false, false);
    f.sel.Add(b, false, false);
    a->SetRotateType(1);
    // Here 2 is no rotate type of either object: it reports that the entries differ.
    EXPECT_EQ(f.sel.GetRotateType(), 2);
    a->SetKeepAspectRatio(true);
    b->SetKeepAspectRatio(false);
    // The answer alone cannot tell that the entries disagree; m_bMixed has to be read along with
    // it.
    EXPECT_TRUE(f.sel.GetKeepAspectRatio());
    EXPECT_TRUE(f.sel.m_bMixed);
}

TEST(SelectionTransforms, FlipAboutTheCentre)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    CQV_MivoObject* b = f.Layer(3, 0, 1, 1);
    f.sel.Add(a, false, false);
    f.sel.Add(b, false, false);
    double cx = 0, cy = 0;
    f.sel.GetCenter(&cx, &cy);
    // The selection spans 0 to 4, so its centre is 2. Mirrored there, 0 to 1 becomes 3 to 4 and
    // the other way round, and the two objects trade places.
    f.sel.FlipHorizontal(true, cx, cy);
    EXPECT_NEAR(a->GetX(), 3.0, 1e-9);
    EXPECT_NEAR(b->GetX(), 0.0, 1e-9);
}

TEST(Selection, NodeSelectionInRectAndAll)
{
    SelFixture f;
    CQV_MivoObject* a = f.Layer(0, 0, 1, 1);
    f.sel.Add(a, false, false);
    f.sel.SelectNodesInRect(true, 1.5, 1.5, -2.0, -2.0);  // a normalised rectangle around the top-left corner
    // Without this check an empty list would pass, because the loop below would then test nothing.
    ASSERT_FALSE(f.sel.m_Nodes.m_Entries.empty());
    for (const auto& r : f.sel.m_Nodes.m_Entries)
        EXPECT_TRUE(r.anchor->selected);
    // Clearing the selection also drops its nodes, since they belong to objects that are no longer
    // entries.
    f.sel.Clear();
    EXPECT_TRUE(f.sel.m_Nodes.m_Entries.empty());
    f.sel.Add(a, false, false);
    f.sel.SelectAllNodes();
    const CQV_MivoSubPath* sp = a->m_PathList.GetSubPath(0);
    // The closing node stands for the first, which is skipped.
    EXPECT_EQ(static_cast<int64_t>(f.sel.m_Nodes.m_Entries.size()), sp->GetPointCount() - 1);
}

namespace {
// The union of the children's rectangles, as a full recompute gives it.
CQV_Rect<double> ChildUnion(const CQV_MivoObject* parent)
{
    // Starts from a real child, because a default rectangle would pull the origin into the union.
    // The parent must have at least one child, as front() is undefined on an empty list.
    CQV_Rect<double> u = parent->m_Children.front()->m_Bounds;
    for (const CQV_MivoObject* c : parent->m_Children) {
        u.left = std::min(u.left, c->m_Bounds.left);
        u.top = std::min(u.top, c->m_Bounds.top);
        u.right = std::max(u.right, c->m_Bounds.right);
        u.bottom = std::max(u.bottom, c->m_Bounds.bottom);
    }
    return u;
}
} // namespace

// Moving many selected siblings measures their layer once after all of them (it was
// measured again over every child for each one moved): it must still end measured.
TEST(SelectionTransforms, EveryStepLeavesTheLayerMeasuredOverItsChildren)
{
    SelFixture f;
    for (int i = 0; i < 50; ++i)
        f.sel.Add(f.Layer(0.5 + (i % 10) * 0.5, 0.5 + (i / 10) * 0.5, 0.25, 0.25), false, false);
    CQV_MivoObject* layer = f.sel.m_Objects.front()->m_pParent;
    ASSERT_NE(layer, nullptr);
    struct Step {
        const char* name;
        // The lambdas below capture nothing, which is why they convert to a plain function
        // pointer.
        void (*run)(CQV_MivoSelection&);
    } steps[] = {
        {"move", [](CQV_MivoSelection& s) { s.MoveTo(3, 4); }},
        {"restore", [](CQV_MivoSelection& s) { s.RestoreTransforms(); }},
        {"scale", [](CQV_MivoSelection& s) { s.SetSize(false, 7, 1); }},
        {"rotate", [](CQV_MivoSelection& s) { s.Rotate(30); }},
        {"nudge", [](CQV_MivoSelection& s) { s.MoveDown(0.75); }},
    };
    // Must come before the steps, because the second one restores what is saved here. Each step
    // goes on from the state the one before it left.
    f.sel.SaveTransforms();
    for (const Step& step : steps) {
        step.run(f.sel);
        const CQV_Rect<double> u = ChildUnion(layer);
        // The union is worked out anew from the children, so bounds left over from an earlier step
        // would differ from it.
        EXPECT_DOUBLE_EQ(layer->m_Bounds.left, u.left) << step.name;
        EXPECT_DOUBLE_EQ(layer->m_Bounds.top, u.top) << step.name;
        EXPECT_DOUBLE_EQ(layer->m_Bounds.right, u.right) << step.name;
        EXPECT_DOUBLE_EQ(layer->m_Bounds.bottom, u.bottom) << step.name;
    }
    f.sel.EndTransforms();
}
