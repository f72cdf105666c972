#include <gtest/gtest.h>

#include <cmath>

#include "app/document/CQV_MivoPathList.h"

namespace {

struct Points {
    std::vector<CQV_MivoPoint*> v;
    ~Points() { FreePointList(v); }
};

}  // namespace

TEST(Flatten, ClosedSquareWithoutSubdivision)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    Points p;
    EXPECT_DOUBLE_EQ(sp->FlattenToPoints(p.v, false, 5, 1), 400.0);
    ASSERT_EQ(p.v.size(), 5u);
    EXPECT_EQ(p.v[4]->x, 0);
    EXPECT_EQ(p.v[4]->y, 0);
}

TEST(Flatten, SubdividedSidesGetPointsAtEveryStep)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    Points p;
    sp->FlattenToPoints(p.v, true, 30, 1);
    // 1 start + 4 sides x (30, 60, 90, corner).
    ASSERT_EQ(p.v.size(), 17u);
    EXPECT_EQ(p.v[1]->x, 30);
    EXPECT_EQ(p.v[3]->x, 90);
    EXPECT_EQ(p.v[4]->x, 100);
    EXPECT_EQ(p.v[5]->y, 30);
}

TEST(Flatten, NearbyAnchorsCollapse)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.LineTo(0.4, 0);
    sp.LineTo(10, 0);
    Points p;
    sp.FlattenToPoints(p.v, false, 5, 1);
    ASSERT_EQ(p.v.size(), 2u);
    EXPECT_EQ(p.v[1]->x, 10);
}

TEST(Flatten, ShortSegmentsAreSkippedButTheOutlineKeepsGoing)
{
    // Regression: with subdivision, segments shorter than the step must not make the
    // polyline lose every later vertex.
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    for (int i = 1; i <= 4; ++i)
        sp.LineTo(3.0 * i, 0);
    Points p;
    const double len = sp.FlattenToPoints(p.v, true, 5, 1);
    EXPECT_DOUBLE_EQ(len, 12.0);
    ASSERT_GE(p.v.size(), 3u);
    EXPECT_EQ(p.v.back()->x, 12);
}

TEST(Flatten, ShortCubicGivesOnlyItsEnd)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.CurveTo(1, 1, 2, 1, 3, 0);
    Points p;
    sp.FlattenToPoints(p.v, false, 5, 1);
    ASSERT_EQ(p.v.size(), 2u);
    EXPECT_EQ(p.v[1]->x, 3);
    std::unique_ptr<CQV_MivoSubPath> copy(sp.FlattenCopy(false, 5, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPointCount(), 1);
}

TEST(Flatten, CurveSamplesLieOnTheCurve)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* circle = list.AddCircle(CQV_Rect<double>(-50, -50, 50, 50));
    Points p;
    circle->FlattenToPoints(p.v, false, 5, 1);
    EXPECT_GT(p.v.size(), 50u);
    for (const CQV_MivoPoint* q : p.v)
        EXPECT_NEAR(std::hypot(q->x, q->y), 50, 0.05);
    FreePointList(p.v);
    circle->FlattenToPoints(p.v, false, 5, 2);
    for (const CQV_MivoPoint* q : p.v)
        EXPECT_NEAR(std::hypot(q->x, q->y), 100, 0.1);
}

TEST(Flatten, InPlaceAndCopiesKeepTheClosedFlag)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* circle = list.AddCircle(CQV_Rect<double>(0, 0, 100, 100));
    std::unique_ptr<CQV_MivoSubPath> copy(circle->FlattenCopy(false, 5, 1));
    std::unique_ptr<CQV_MivoSubPath> nodes(circle->FlattenNodesCopy(false, 5, 1));
    EXPECT_TRUE(copy->m_Closed);
    EXPECT_GT(copy->GetPointCount(), 50);
    EXPECT_GE(nodes->GetPointCount(), copy->GetPointCount());
    list.Flatten(false, 5, 1);
    EXPECT_TRUE(circle->m_Closed);
    for (const CQV_MivoPoint* q : circle->m_Points) {
        EXPECT_TRUE(q->IsAnchor());
        EXPECT_EQ(q->owner, circle);
    }
    EXPECT_NEAR(circle->m_ControlBounds.right, 100, 0.01);
}

TEST(Flatten, EvalCubicUsesSinglePrecisionParameter)
{
    CQV_Point<double> out;
    CQV_MivoSubPath::EvalCubic(out, {0, 0}, {0, 0}, {1e6, 0}, {1e6, 0}, 0.1);
    const double t = static_cast<float>(0.1);
    const double expected = 1e6 * (3 * t * t * (1 - t) + t * t * t);
    EXPECT_DOUBLE_EQ(out.x, expected);
}

TEST(Flatten, SmoothOfAOneNodeSubPathFails)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(3, 3);
    EXPECT_FALSE(sp.Smooth());
    EXPECT_EQ(sp.GetPointCount(), 1);
}

// A dense polyline round a circle refits to a few cubics that stay on the circle,
// and the closing flag survives the node replacement.
TEST(Flatten, SmoothRefitsAPolylineCircle)
{
    CQV_MivoSubPath sp(0);
    const double r = 100.0;
    const int n = 360;
    sp.MoveTo(r, 0);
    for (int i = 1; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        sp.LineTo(r * std::cos(a), r * std::sin(a));
    }
    sp.Close();
    ASSERT_TRUE(sp.Smooth());
    EXPECT_TRUE(sp.IsClosed());
    EXPECT_LT(sp.GetPointCount(), n / 4);

    std::vector<CQV_MivoPoint*> pts;
    sp.FlattenToPoints(pts, true, 1.0, 1.0);
    ASSERT_FALSE(pts.empty());
    for (CQV_MivoPoint* p : pts) {
        EXPECT_NEAR(std::hypot(p->x, p->y), r, 0.5);
        delete p;
    }
}

// Fault: the half-unit distinct-point rule ran before scaling, so a fine scale still
// merged points that stay apart once scaled.
TEST(Flatten, DistinctPointRuleAppliesAfterScaling)
{
    struct Case {
        const char* name;
        double scale;
        size_t points;
    } cases[] = {{"unscaled", 1, 2}, {"scaled by 100", 100, 3}, {"scaled by 2", 2, 3}};
    for (const Case& c : cases) {
        CQV_MivoSubPath sp(0);
        sp.MoveTo(0, 0);
        sp.LineTo(0.4, 0);
        sp.LineTo(0.4, 0.9);
        Points p;
        sp.FlattenToPoints(p.v, false, 5, c.scale);
        EXPECT_EQ(p.v.size(), c.points) << c.name;
    }
}
