/*
 * Drags path segments with BeginDrag and DragTo and checks which nodes move. BeginDrag takes the
 * grab position in inches and finds the curve parameter nearest to it; a null m_pCurve afterwards
 * means that DragTo shifts the segment as a straight one. The segments point at a sub path's own
 * nodes, so a move shows in its m_Points.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoPathList.h"

namespace {

struct CubicFixture {
    CQV_MivoSubPath sp;
    CQV_MivoPathSegment seg;
    CubicFixture()
    {
        sp.MoveTo(0, 0);
        sp.CurveTo(0, 96, 96, 96, 96, 0);
        seg.m_Kind = 1;
        seg.m_pStart = sp.m_Points[0];
        seg.m_pControl1 = sp.m_Points[1];
        seg.m_pControl2 = sp.m_Points[2];
        seg.m_pEnd = sp.m_Points[3];
    }
    CQV_Point<double> At(double t)
    {
        CQV_BezierCurve c;
        EXPECT_TRUE(seg.GetCurve(c));
        CQV_Point<double> p;
        c.PointAt(p, false, t);
        return p;
    }
};

TEST(PathSegmentDrag, CubicGrabbedAtItsMiddleFollowsThePointer)
{
    CubicFixture f;
    f.seg.BeginDrag(0.5, 0.75);  // the curve's point at t = 0.5 is (48, 72)
    EXPECT_NEAR(f.seg.m_Param, 0.5, 1e-6);
    f.seg.DragTo(0.5, 1.0);
    // At t = 0.5 the two controls weigh 3/8 each, 3/4 together, so both move by 24 / (3/4) = 32
    // units.
    EXPECT_NEAR(f.sp.m_Points[1]->y, 96 + 32, 1e-6);  // 4/3 of the 24-unit move
    EXPECT_NEAR(f.sp.m_Points[2]->y, 96 + 32, 1e-6);
    EXPECT_NEAR(f.At(0.5).y, 96, 1e-6);
    // The same position again leaves the curve where it is.
    f.seg.DragTo(0.5, 1.0);
    EXPECT_NEAR(f.At(0.5).y, 96, 1e-6);
    EXPECT_DOUBLE_EQ(f.sp.m_Points[1]->savedY, f.sp.m_Points[1]->y);
}

TEST(PathSegmentDrag, GrabbedNearAnEndMovesOnlyThatSidesControl)
{
    CubicFixture f;
    f.seg.BeginDrag(0.0, 0.1);
    ASSERT_NE(f.seg.m_pCurve, nullptr);
    // With a parameter this close to the start, the first control takes the whole move.
    ASSERT_LE(f.seg.m_Param, 1.0 / 6);
    f.seg.DragTo(0.1, 0.1);
    EXPECT_NE(f.sp.m_Points[1]->x, 0);
    EXPECT_DOUBLE_EQ(f.sp.m_Points[2]->x, 96);
}

TEST(PathSegmentDrag, ClosingSegmentKeepsTheEndsTogether)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    ASSERT_EQ(sp->m_Points.size(), 5u);
    CQV_MivoPathSegment seg;
    // This is the left edge. Node 4 repeats node 0, so the first corner has to follow or the
    // square would come apart.
    seg.m_pStart = sp->m_Points[3];
    seg.m_pEnd = sp->m_Points[4];
    seg.BeginDrag(0, 0.5);
    EXPECT_EQ(seg.m_pCurve, nullptr);
    seg.DragTo(-0.25, 0.5);
    EXPECT_DOUBLE_EQ(sp->m_Points[3]->x, -24);
    EXPECT_DOUBLE_EQ(sp->m_Points[4]->x, -24);
    EXPECT_DOUBLE_EQ(sp->m_Points[0]->x, -24);
    EXPECT_DOUBLE_EQ(sp->m_Points[0]->y, sp->m_Points[4]->y);
    seg.DragTo(-0.25, 0.5);  // straight drags are incremental: nothing more moves
    EXPECT_DOUBLE_EQ(sp->m_Points[3]->x, -24);
}

TEST(PathSegmentDrag, GrabAtAnEndParameterDragsStraight)
{
    // A parameter of 0 made the control offsets infinite.
    CubicFixture f;
    f.seg.BeginDrag(-1, -1);  // nearest point is the start, t = 0
    EXPECT_EQ(f.seg.m_pCurve, nullptr);
    // Half an inch to the right shifts both ends by 48 units.
    f.seg.DragTo(-0.5, -1);
    EXPECT_DOUBLE_EQ(f.sp.m_Points[0]->x, 48);
    EXPECT_DOUBLE_EQ(f.sp.m_Points[3]->x, 144);
    EXPECT_TRUE(std::isfinite(f.sp.m_Points[1]->x));
}

}  // namespace
