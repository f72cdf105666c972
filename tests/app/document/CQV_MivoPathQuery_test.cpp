/*
 * Pins down what a path list answers about geometry: hits on areas and outlines, nearest segments
 * and nodes, containment, crossing and length. The tests build small lists from simple shapes and
 * compare the answers with values that can be worked out by hand. Expected nodes are compared by
 * pointer, so a query must hand back the path's own nodes, not copies. Several tests ask about one
 * position with different flags, passed as a number, to show what a flag adds or leaves out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/document/CQV_MivoPathList.h"

namespace {

// Points are internal units; FindPointAt and the rectangle searches take inches.
constexpr double U = 96.0;

}  // namespace

TEST(PathHitTest, RingIsEvenOddUnlessEnclosedSubPathsAreSkipped)
{
    CQV_MivoPathList ring(nullptr);
    ring.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    ring.AddRect(CQV_Rect<double>(25, 25, 75, 75));
    // A ray from (50, 50) crosses both squares, an even count, so the hole is outside; (10, 50)
    // lies between the squares and is inside. Flag 1 skips the inner square, which fills the hole.
    EXPECT_FALSE(ring.HitTest(0, 50, 50));
    EXPECT_TRUE(ring.HitTest(0, 10, 50));
    EXPECT_TRUE(ring.HitTest(1, 50, 50));
    EXPECT_FALSE(ring.HitTest(0, 150, 50));
}

TEST(PathHitTest, OpenLineToleranceAndHitMargin)
{
    CQV_MivoPathList line(nullptr);
    line.MoveTo(0, 0, 0);
    line.LineTo(100, 0);
    line.EndPath(0);
    // An open line is hit by distance alone. Flag 2 widens the reach: 4.5 units miss without it
    // and hit with it, but 5.0 is too far even then.
    EXPECT_TRUE(line.HitTest(0, 50, 3.9));
    EXPECT_FALSE(line.HitTest(0, 50, 4.5));
    EXPECT_TRUE(line.HitTest(2, 50, 4.5));
    EXPECT_FALSE(line.HitTest(2, 50, 5.0));
}

TEST(PathHitTest, ClosedCurveIsDecidedByTheControlPolygon)
{
    CQV_MivoPathList list(nullptr);
    list.MoveTo(0, 0, 0);
    // At t = 0.5 the curve's y is 3/8 * 100 + 3/8 * 100 = 75.
    list.CurveTo(0, 100, 100, 100, 100, 0);
    list.EndPath(1);
    // Inside the drawn curve (its lowest point is 75) and inside the polygon.
    EXPECT_TRUE(list.HitTest(0, 50, 60));
    // Below the curve but inside the control polygon.
    EXPECT_TRUE(list.HitTest(0, 50, 90));
}

TEST(PathHitTest, HitTestOutlineReportsTheSegment)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    CQV_MivoPathSegment seg;
    // Nodes 1 and 2 bound the right edge at x = 100, so 100.5 is 0.5 off with 1 allowed. The
    // middle, 50 from every edge, is no hit: being inside does not count here.
    EXPECT_TRUE(list.HitTestOutline(&seg, 0, 100.5, 50, 1));
    EXPECT_EQ(seg.m_pStart, sp->m_Points[1]);
    EXPECT_EQ(seg.m_pEnd, sp->m_Points[2]);
    EXPECT_FALSE(list.HitTestOutline(&seg, 0, 50, 50, 1));
    // Flag 4 leaves out the segment that ends at the last node.
    EXPECT_FALSE(list.HitTestOutline(nullptr, 4, 0, 50, 1));
}

TEST(PathNearestSegment, ToleranceDecidesBetweenGlobalAndFirstWithin)
{
    CQV_MivoPathList list(nullptr);
    list.MoveTo(0, 0, 0);
    list.LineTo(100, 0);
    list.EndPath(0);
    list.MoveTo(0, 0, 10);
    list.LineTo(100, 10);
    list.EndPath(0);
    CQV_MivoPathSegment seg;
    double d = -1;
    // A last argument of 0 asks for the nearest of all segments, the second line at distance 2.
    // With 50 the search settles for the first segment within reach, so the first line wins
    // although it is 8 away.
    ASSERT_TRUE(list.FindNearestSegment(&seg, 0, &d, 50, 8, 0));
    EXPECT_EQ(seg.m_pStart, list.GetSubPath(1)->m_Points[0]);
    EXPECT_NEAR(d, 2, 1e-12);
    EXPECT_EQ(seg.m_Kind, 0);
    EXPECT_NEAR(seg.m_Point.x, 50, 1e-12);
    ASSERT_TRUE(list.FindNearestSegment(&seg, 0, &d, 50, 8, 50));
    EXPECT_EQ(seg.m_pStart, list.GetSubPath(0)->m_Points[0]);

    CQV_MivoPathList curve(nullptr);
    curve.MoveTo(0, 0, 0);
    curve.CurveTo(0, 100, 100, 100, 100, 0);
    curve.EndPath(0);
    ASSERT_TRUE(curve.FindNearestSegment(&seg, 0, &d, 50, 80, 0));
    EXPECT_EQ(seg.m_Kind, 1);
    EXPECT_NEAR(seg.m_Point.y, 75, 1e-6);
    EXPECT_NEAR(d, 5, 1e-6);
    EXPECT_EQ(seg.m_pControl1, curve.GetSubPath(0)->m_Points[1]);

    CQV_MivoPathList empty(nullptr);
    EXPECT_FALSE(empty.FindNearestSegment(&seg, 0, &d, 0, 0, 10));
}

TEST(PathContains, ToleranceAndStrictness)
{
    struct Case {
        const char* name;
        CQV_Rect<double> inner;
        bool contained;
    };
    // Contains also marks the inner sub path, with m_State 2 for contained. The overhang of 20.9
    // passes the bounds tolerance but still fails, because real nodes lie outside the outer
    // square.
    const Case cases[] = {
        {"one unit inside", {1, 1, 99, 99}, true},
        {"overhangs the right edge by 20.9", {10, 10, 120.9, 90}, false},
        {"30 larger on one side", {10, 10, 130, 90}, false},
        {"far away", {200, 200, 300, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPathList list(nullptr);
        CQV_MivoSubPath* outer = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
        CQV_MivoSubPath* inner = list.AddRect(c.inner);
        EXPECT_EQ(outer->Contains(inner, true), c.contained);
        EXPECT_EQ(inner->m_State, c.contained ? 2 : 0);
    }
    // The small rectangle lies within this outline's bounds, but the outline is open, so the
    // answer is no.
    CQV_MivoPathList open(nullptr);
    open.MoveTo(0, 0, 0);
    open.LineTo(100, 0);
    open.LineTo(100, 100);
    CQV_MivoSubPath* o = open.EndPath(0);
    CQV_MivoSubPath* i = open.AddRect(CQV_Rect<double>(10, 10, 20, 20));
    EXPECT_FALSE(o->Contains(i, true));
}

TEST(PathContains, ToleranceLetsANearlyEqualOutlineThroughToThePointTest)
{
    // Every edge of the inner bounds must lie within 20 units (truncated) of the outer's.
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* outer = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    CQV_MivoSubPath* inner = list.AddRect(CQV_Rect<double>(10, 10, 90, 90));
    // Just the stored bounds change while the nodes stay inside, so the bounds check alone
    // decides. 121.5 truncates to an overhang of 21 and fails.
    inner->m_CurveBounds.right = 120.9;  // overhangs by 20.9, truncated to 20
    EXPECT_TRUE(outer->Contains(inner, true));
    // Reset, so that the 0 expected below shows that a failed call sets no mark.
    inner->m_State = 0;
    inner->m_CurveBounds.right = 121.5;
    EXPECT_FALSE(outer->Contains(inner, true));
    EXPECT_EQ(inner->m_State, 0);
    // Not tolerant: the control bounds must lie inside.
    EXPECT_FALSE(outer->Contains(list.AddRect(CQV_Rect<double>(-1, 10, 50, 50)), false));
}

TEST(PathIntersects, CrossingAndDisjointOutlines)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* a = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    CQV_MivoSubPath* b = list.AddRect(CQV_Rect<double>(50, 50, 150, 150));
    CQV_MivoSubPath* c = list.AddRect(CQV_Rect<double>(300, 0, 400, 100));
    CQV_MivoSubPath* d = list.AddRect(CQV_Rect<double>(20, 20, 80, 80));
    // What counts is outlines that cross, whichever of the pair is asked. d lies wholly inside a,
    // so the areas overlap but no edges meet.
    EXPECT_TRUE(a->Intersects(b));
    EXPECT_TRUE(b->Intersects(a));
    EXPECT_FALSE(a->Intersects(c));
    EXPECT_FALSE(a->Intersects(d));
    EXPECT_FALSE(d->Intersects(a));
}

TEST(PathIntersects, CollinearButApartIsNoCrossing)
{
    // Regression: collinear segments that do not overlap must not count as crossing.
    CQV_MivoPathList list(nullptr);
    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    list.LineTo(10, 50);
    CQV_MivoSubPath* a = list.EndPath(0);
    list.MoveTo(0, 20, 0);
    list.LineTo(30, 0);
    list.LineTo(30, -50);
    CQV_MivoSubPath* b = list.EndPath(0);
    a->m_CurveBounds = CQV_Rect<double>(0, -50, 30, 50);  // force past the bounds rejection
    EXPECT_FALSE(a->Intersects(b));
}

TEST(PathLength, SquareAndCurve)
{
    CQV_MivoPathList list(nullptr);
    EXPECT_DOUBLE_EQ(list.AddRect(CQV_Rect<double>(0, 0, 10, 10))->GetLength(), 40.0);
    CQV_MivoSubPath* c = list.AddCircle(CQV_Rect<double>(0, 0, 100, 100));
    EXPECT_NEAR(c->GetLength(), std::acos(-1.0) * 100, 0.1);
}

TEST(PathNodeQueries, FindPointAtReturnsTheClosingNodeOfAClosedSquare)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    // Nodes 0 and 4 share this corner, and the last one wins. With flag 32 the first node is not
    // returned in its place either.
    EXPECT_EQ(list.FindPointAt(0, 0, 0), sp->GetLastPoint());
    EXPECT_EQ(list.FindPointAt(0, 1, 0), sp->m_Points[1]);
    EXPECT_EQ(list.FindPointAt(0, 0.5, 0.5), nullptr);
    EXPECT_EQ(list.FindPointAt(32, 0, 0), nullptr);  // flag 32 leaves out the last node
}

TEST(PathNodeQueries, ControlNodeFilters)
{
    CQV_MivoPathList list(nullptr);
    list.MoveTo(0, 0, 0);
    list.CurveTo(48, 0, 96, 48, 96, 96);
    CQV_MivoSubPath* sp = list.EndPath(0);
    CQV_MivoPoint* c1 = sp->m_Points[1];
    // The control node sits at 48 units, or 0.5 inch. Flag 4 leaves control nodes out; flag 8
    // accepts this one once it is selected.
    EXPECT_EQ(list.FindPointAt(0, 0.5, 0), c1);
    EXPECT_EQ(list.FindPointAt(4, 0.5, 0), nullptr);
    EXPECT_EQ(list.FindPointAt(8, 0.5, 0), nullptr);
    c1->selected = true;
    EXPECT_EQ(list.FindPointAt(8, 0.5, 0), c1);
    c1->active = true;
    EXPECT_EQ(list.FindPointAt(2, 0.5, 0), nullptr);

    std::vector<CQV_MivoPoint*> found;
    EXPECT_EQ(list.CollectPointsInRect(found, 0, -0.1, -0.1, 2, 2), 4);
    found.clear();
    EXPECT_EQ(list.CollectPointsInRect(found, 4, -0.1, -0.1, 2, 2), 2);

    double d = 0;
    // The position is in inches but the distance comes back in internal units: 2 / 96 inch past
    // the end node gives 2. (3, 3) is 2 inches off on both axes, too far for a result.
    EXPECT_EQ(list.FindNearestPoint(0, &d, 1.0 + 2.0 / U, 1.0), sp->m_Points[3]);
    EXPECT_NEAR(d, 2, 1e-9);
    EXPECT_EQ(list.FindNearestPoint(0, &d, 3, 3), nullptr);
}
