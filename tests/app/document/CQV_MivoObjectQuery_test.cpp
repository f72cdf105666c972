/*
 * Exercises the questions and small edits an object answers for selection, cutting and node
 * editing: visibility, hit tests, flags, the cutting area, output paths and node insertion. Paths
 * are built in units of 1/96 inch, while most hit tests take inches, so 0.5 there means 48 in a
 * path. The test squares belong to the test through a smart pointer even when they are added to a
 * parent, so Detach has to empty the parents before anything is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoOverlapOutline.h"
#include "tests/app/document/MivoTestShapes_p.h"

namespace {

// Empties the listed parents when the test ends, so that no parent deletes a child which the test
// itself owns. It must be declared after those objects, because locals are destroyed in reverse
// order and this one has to go first. It also runs when an ASSERT ends the test early.
struct Detach {
    std::vector<CQV_MivoObject*> parents;
    ~Detach()
    {
        for (CQV_MivoObject* p : parents)
            while (!p->m_Children.empty())
                p->m_Children.back()->RemoveFromParent();
    }
};

}  // namespace

TEST(ObjectKinds, VisibilityAndCutDrawType)
{
    struct Case {
        const char* name;
        bool visible;
        int cutDraw;
        bool geometry, printable;
    };
    // Draw type 4 prints without being cut, while 3 and 5 are cut without being printed. Stroke
    // and fill follow visibility alone, and CollectDrawable follows HasGeometry, so the print-only
    // object is not collected.
    const Case cases[] = {
        {"plain", true, 0, true, true},
        {"hidden", false, 0, false, false},
        {"printcut_print", true, 4, false, true},
        {"printcut_cut", true, 3, true, false},
        {"colorlayerkey_cut", true, 5, true, false},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure message in this round of the loop.
        SCOPED_TRACE(c.name);
        auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
        s->m_Visible = c.visible;
        s->m_CutDrawType = c.cutDraw;
        EXPECT_EQ(s->HasGeometry(), c.geometry);
        EXPECT_EQ(s->IsPrintable(), c.printable);
        EXPECT_EQ(s->HasStroke(), c.visible);
        EXPECT_EQ(s->HasFill(), c.visible);
        std::vector<CQV_MivoObject*> drawable;
        s->CollectDrawable(drawable);
        EXPECT_EQ(drawable.size(), c.geometry ? 1u : 0u);
    }
}

TEST(ObjectInvalidate, MarksEveryAncestorDirtyAndCounts)
{
    CQV_MivoObject root, group;
    auto s = Mivo_TestOwnedSquare(0, 0, 1, 1);
    Detach d{{&group, &root}};
    root.AddChild(&group);
    group.AddChild(s.get());
    // Building the tree may have set these flags, so they are cleared to make sure that what is
    // seen below comes from Invalidate.
    root.m_Dirty = group.m_Dirty = s->m_Dirty = false;
    Mivo_ResetModifyCount();
    s->Invalidate();
    EXPECT_TRUE(root.m_Dirty);
    EXPECT_TRUE(group.m_Dirty);
    EXPECT_GT(Mivo_GetModifyCount(false), 0u);
}

TEST(ObjectHitTest, PointRectangleAndFilledStyles)
{
    // The inner rectangle is a hole from 24 to 72 units. The point at 0.5 inch is 48 and falls
    // into it, while 0.1 inch is 9.6 and lies on the solid band.
    CQV_MivoObjectShape ring;
    ring.m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    ring.m_PathList.AddRect(CQV_Rect<double>(24, 24, 72, 72));
    EXPECT_FALSE(ring.HitTest(0, 0.5, 0.5));
    EXPECT_TRUE(ring.HitTest(0, 0.1, 0.5));
    ring.m_Style = 2;  // blackout: holes count as filled
    EXPECT_TRUE(ring.HitTest(0, 0.5, 0.5));

    // The square spans 0 to 1 inch. A first argument of 1 asks for the whole object inside the
    // rectangle, and 0 accepts mere contact. For mode 1 the left and top edges may coincide with
    // the object's, as the call with size 1.01 shows. The negative size covers -0.01 to 1.01.
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    EXPECT_FALSE(s->HitRect(1, 0, 0, 1, 1));  // right edge exactly on the object's edge
    EXPECT_TRUE(s->HitRect(1, 0, 0, 1.01, 1.01));
    EXPECT_TRUE(s->HitRect(1, 1.01, 1.01, -1.02, -1.02));  // negative size normalised
    EXPECT_TRUE(s->HitRect(0, 1, 0.5, 1, 1));               // edge contact touches
    EXPECT_FALSE(s->HitRect(0, 1.01, 0.5, 1, 1));
}

TEST(ObjectHitTest, NearBoundsOfAThinLine)
{
    CQV_MivoObjectShape line;
    line.m_PathList.MoveTo(0, 10, 0);
    line.m_PathList.LineTo(10.5, 50);
    line.m_PathList.EndPath(0);
    // 0.5 unit wide; a point 0.9 unit right of it is near even with tolerance 0.
    EXPECT_TRUE(line.IsNearBounds(11.4 / 96, 20.0 / 96, 0, 0));
    // This point is 1.5 units from the line's right edge at 10.5, beyond the small reach that
    // remains at tolerance 0.
    EXPECT_FALSE(line.IsNearBounds(12.0 / 96, 20.0 / 96, 0, 0));
}

TEST(ObjectHitTest, FrontmostAtReturnsTheLaterChild)
{
    CQV_MivoObject root;
    root.m_Type = kMivoTypeRoot;
    // In inches the back square spans 0 to 1 and the front one 0.5 to 1.5, so (0.75, 0.75) lies in
    // both and the child added later must win.
    auto back = Mivo_TestOwnedSquare(0, 0, 96, 96);
    auto front = Mivo_TestOwnedSquare(48, 48, 144, 144);
    Detach d{{&root}};
    root.AddChild(back.get());
    root.AddChild(front.get());
    EXPECT_EQ(root.FindFrontmostAt(nullptr, 4, 0.75, 0.75, 0, 0), front.get());
    EXPECT_EQ(root.FindFrontmostAt(nullptr, 4, 0.25, 0.25, 0, 0), back.get());
    front->SetLocked(true);
    EXPECT_EQ(root.FindFrontmostAt(nullptr, 4, 0.75, 0.75, 0, 0), back.get());
    // With these arguments the lock does not matter: this search still returns the locked square,
    // and the rectangle below still counts it.
    EXPECT_EQ(root.FindFrontmostNear(nullptr, 0, 0.75, 0.75, 0, 0), front.get());
    EXPECT_EQ(root.SelectByRect(nullptr, 0, -1, -1, 3, 3), 2);
    // The rectangle ends at 1.1 inches, so it holds the back square whole but cuts the front one.
    EXPECT_EQ(root.SelectByRect(nullptr, 0, -1, -1, 2.1, 2.1), 1);
    // With 0x100, contact is enough: the rectangle starting at 1.4 reaches just the front square's
    // corner at 1.5.
    EXPECT_EQ(root.SelectByRect(nullptr, 0x100, 1.4, 1.4, 1, 1), 1);
    // The four numbers are two end points, from (-1, 0.1) to (0.2, 0.1), so the line crosses the
    // back square's left edge.
    EXPECT_EQ(root.SelectCrossingLine(nullptr, 0, -1, 0.1, 0.2, 0.1), 1);
    // A locked parent ends the search for everything below it.
    root.m_Locked = true;
    EXPECT_EQ(root.SelectByRect(nullptr, 0, -1, -1, 3, 3), 0);
}

TEST(ObjectHitTest, SubPathContainmentAndOverlap)
{
    auto s = Mivo_TestOwnedSquare(10, 10, 20, 20);
    // Sub-path tests work in path units. The square at 10 to 20 lies inside the first outline, is
    // cut by the second, which starts at 15, and is far from the third.
    CQV_MivoPathList lasso(nullptr);
    CQV_MivoSubPath* big = lasso.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    CQV_MivoSubPath* crossing = lasso.AddRect(CQV_Rect<double>(15, 15, 50, 50));
    CQV_MivoSubPath* away = lasso.AddRect(CQV_Rect<double>(60, 60, 90, 90));
    EXPECT_TRUE(s->HitSubPath(big, 1));
    EXPECT_FALSE(s->HitSubPath(crossing, 1));
    EXPECT_TRUE(s->HitSubPath(crossing, 0));
    EXPECT_FALSE(s->HitSubPath(away, 0));
    EXPECT_EQ(s->m_PathList.GetSubPath(0)->m_State, 0);  // the test leaves the marks alone
    EXPECT_TRUE(s->OverlapsSubPath(big));
    EXPECT_TRUE(s->OverlapsSubPath(crossing));
    EXPECT_FALSE(s->OverlapsSubPath(away));
    // One flattening of the sub-path shared by several objects gives each its own answer.
    auto beside = Mivo_TestOwnedSquare(70, 70, 80, 80);
    // The calls below share this outline. The first square is asked again at the end to show that
    // the answer for the other one leaves no trace.
    CQV_MivoOverlapOutline flat;
    EXPECT_FALSE(s->OverlapsSubPathFlattened(away, flat));
    EXPECT_TRUE(beside->OverlapsSubPathFlattened(away, flat));
    EXPECT_FALSE(flat.Empty());
    EXPECT_FALSE(s->OverlapsSubPathFlattened(away, flat));

    auto outer = Mivo_TestOwnedSquare(0, 0, 100, 100);
    // Containment works one way only, from the larger object to the smaller.
    EXPECT_TRUE(outer->ContainsPathsOf(s.get()));
    EXPECT_FALSE(s->ContainsPathsOf(outer.get()));
    EXPECT_TRUE(outer->BoundsContain(s.get()));
    EXPECT_TRUE(outer->BoundsIntersect(s.get()));
}

TEST(ObjectFlags, VisibleAndLockedRecursion)
{
    CQV_MivoObject group;
    group.m_Type = 1;
    auto a = Mivo_TestOwnedSquare(0, 0, 1, 1);
    auto b = Mivo_TestOwnedSquare(0, 0, 1, 1);
    Detach d{{&group}};
    group.AddChild(a.get());
    group.AddChild(b.get());
    // The group is hidden already, so the call below changes nothing on the group itself and must
    // still reach the children.
    group.m_Visible = false;
    group.SetVisible(false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    // The children now differ, and toggling flips each object's own flag instead of copying the
    // group's: this one becomes hidden, the other shown.
    a->m_Visible = true;
    group.ToggleVisible();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(group.IsVisible());

    Mivo_ResetModifyCount();
    // SetWeld returns the previous value, so the first call gives false and the second true.
    EXPECT_FALSE(a->SetWeld(true));
    EXPECT_TRUE(a->SetWeld(true));
    // Negative tool numbers are stored as 0.
    a->SetTool(-3);
    int64_t tool = 9;
    a->GetTool(&tool);
    EXPECT_EQ(tool, 0);
    a->SetClip(2);
    int32_t clip = 0;
    a->GetClip(&clip);
    EXPECT_EQ(clip, 2);
    // Four setter calls give a count of 2, so a setter that starts or stops counting as a change
    // shows up here.
    EXPECT_EQ(Mivo_GetModifyCount(false), 2u);

    CQV_MivoObject source;
    source.m_Selected = true;
    a->SetSelectionSource(&source);
    // Nothing has selected this object directly; the answer comes from its selection source.
    EXPECT_TRUE(a->IsSelected());
    group.SetSelected(true, true);
    EXPECT_TRUE(b->m_Selected);
}

TEST(ObjectCuttingArea, ExtentsAndOutsideFlag)
{
    auto s = Mivo_TestOwnedSquare(-200, -100, -10, -5);
    std::vector<CQV_MivoObject*> outside;
    // The limits are inches, 0 to 12 both ways. The square lies wholly at negative coordinates, so
    // it is counted, flagged and added to the list.
    EXPECT_EQ(s->CheckCuttingArea(outside, 0, 12, 0, 12), 1);
    EXPECT_EQ(s->m_AreaExtents[1], 0);  // maximum x never below 0
    EXPECT_TRUE(s->m_OutsideArea);
    auto in = Mivo_TestOwnedSquare(10, 10, 20, 20);
    EXPECT_EQ(in->CheckCuttingArea(outside, 0, 12, 0, 12), 0);
    EXPECT_FALSE(in->m_OutsideArea);
    EXPECT_EQ(outside.size(), 1u);
    in->m_Weld = true;
    // Set by hand beforehand: a welded object is skipped, so the flag stays. Had it been checked,
    // this square inside the area would have lost it.
    in->m_OutsideArea = true;
    EXPECT_EQ(in->CheckCuttingArea(outside, 0, 12, 0, 12), 0);
    EXPECT_TRUE(in->m_OutsideArea);
}

TEST(ObjectOutput, CollectOutputPathsStampsTheStrokeColour)
{
    CQV_MivoObjectShape ring;
    ring.m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    ring.m_PathList.AddRect(CQV_Rect<double>(24, 24, 72, 72));
    ring.m_StrokeColor = CQV_Color(COLOR_PRESET_BLUE);
    CQV_MivoPathListReference target(nullptr);
    ring.CollectOutputPaths(&target);
    ASSERT_EQ(target.GetSubPathCount(), 2);
    EXPECT_EQ(target.GetSubPath(0)->m_CutColor, CQV_Color(COLOR_PRESET_BLUE));
    ring.m_Style = 2;
    // The target is refilled on each call, not added to, so the counts go 2, 1, 0. Style 2 drops
    // the hole and leaves the outer outline, and a hidden object leaves nothing.
    ring.CollectOutputPaths(&target);
    EXPECT_EQ(target.GetSubPathCount(), 1);
    ring.m_Visible = false;
    ring.CollectOutputPaths(&target);
    EXPECT_EQ(target.GetSubPathCount(), 0);
}

TEST(ObjectNodes, InsertNodeOnLineAndCubic)
{
    CQV_MivoObjectShape line;
    line.m_PathList.MoveTo(0, 0, 0);
    line.m_PathList.LineTo(96, 0);
    CQV_MivoSubPath* sp = line.m_PathList.EndPath(0);
    // The position is in inches and need not lie on the line: (48, 19.2) in units is projected to
    // (48, 0).
    EXPECT_TRUE(line.InsertNodeOnSegment(sp->m_Points[0], sp->m_Points[1], 0.5, 0.2));
    ASSERT_EQ(sp->GetPointCount(), 3);
    EXPECT_NEAR(sp->m_Points[1]->x, 48, 1e-9);
    EXPECT_EQ(sp->m_Points[1]->y, 0);
    // The prev links must follow the new order, or the node after the new one would still point
    // past it.
    EXPECT_EQ(sp->m_Points[1]->prev, sp->m_Points[0]);
    EXPECT_EQ(sp->m_Points[2]->prev, sp->m_Points[1]);
    EXPECT_FALSE(line.InsertNodeOnSegment(nullptr, sp->m_Points[1], 0, 0));

    CQV_MivoObjectShape curve;
    curve.m_PathList.MoveTo(0, 0, 0);
    curve.m_PathList.CurveTo(0, 96, 96, 96, 96, 0);
    CQV_MivoSubPath* c = curve.m_PathList.EndPath(0);
    const double lengthBefore = c->GetLength();
    // Splitting one cubic gives two that share an anchor, so 4 points become 7 with the new anchor
    // at index 3. The curve's middle is x = (3 * 96 + 96) / 8 = 48 and y = (3 * 96 + 3 * 96) / 8 =
    // 72, and the length stays because the shape does.
    EXPECT_TRUE(curve.InsertNodeOnSegment(c->m_Points[0], c->m_Points[3], 0.5, 1.0));
    ASSERT_EQ(c->GetPointCount(), 7);
    EXPECT_TRUE(c->m_Points[3]->IsAnchor());
    EXPECT_NEAR(c->m_Points[3]->x, 48, 1e-6);
    EXPECT_NEAR(c->m_Points[3]->y, 72, 1e-6);
    EXPECT_NEAR(c->GetLength(), lengthBefore, 0.05);
    for (size_t i = 1; i < c->m_Points.size(); ++i)
        EXPECT_EQ(c->m_Points[i]->prev, c->m_Points[i - 1]);
}

TEST(ObjectNodes, LockedObjectsRefuseNodeSearches)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    CQV_MivoPathSegment seg;
    double d = 0;
    EXPECT_TRUE(s->FindNearestSegment(&seg, &d, 0.5, 0.01, 2));
    // The node search takes path units, unlike the segment search above, which takes inches.
    EXPECT_NE(s->FindNodeNear(0, nullptr, 96, 96), nullptr);
    s->SetLocked(true);
    EXPECT_FALSE(s->FindNearestSegment(&seg, &d, 0.5, 0.01, 2));
    EXPECT_EQ(s->FindNodeNear(0, nullptr, 96, 96), nullptr);
    // FindNodeAt ignores the lock, and so does the removal of a sub-path below.
    EXPECT_NE(s->FindNodeAt(0, 96, 96), nullptr);
    EXPECT_TRUE(s->HasSingleSubPath());
    EXPECT_TRUE(s->RemoveSubPath(s->m_PathList.GetSubPath(0)));
    EXPECT_FALSE(s->RemoveSubPath(nullptr));
    EXPECT_EQ(s->CountVisibleSubPaths(), 0);
}
