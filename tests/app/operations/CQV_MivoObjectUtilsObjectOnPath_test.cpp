/*
 * Places copies of one object along the outline of another and compares the centres of the copies
 * with arc lengths worked out by hand. A test adds the path first and the item second, fills in
 * the settings and calls Place, which returns a group of runs whose children are the copies. Start
 * and spacing are given in inches and become 96 units each. PointAtDistance, the lookup from
 * distance to position, is also tested directly on a list of nodes.
 */
#include "app/operations/CQV_MivoObjectUtilsObjectOnPath.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// Builds an open sub-path, so the list must hold at least one point: the first is read before any
// check. The caller owns the shape.
CQV_MivoObjectShape* Polyline(std::initializer_list<CQV_Point<double>> pts)
{
    auto* s = new CQV_MivoObjectShape();
    auto it = pts.begin();
    s->m_PathList.MoveTo(2, it->x, it->y);
    for (++it; it != pts.end(); ++it)
        s->m_PathList.LineTo(it->x, it->y);
    s->m_PathList.EndPath(0);
    s->RecomputeBounds();
    return s;
}

// Centres of the placed copies, in placing order.
std::vector<CQV_Point<double>> Centres(CQV_MivoObject* g)
{
    std::vector<CQV_Point<double>> out;
    for (CQV_MivoObject* run : g->m_Children)
        for (CQV_MivoObject* k : run->m_Children) {
            // Bounds are refreshed from the geometry before they are read, so the centre reflects
            // where the copy was placed.
            k->RecomputeBounds();
            out.emplace_back((k->m_Bounds.left + k->m_Bounds.right) / 2, (k->m_Bounds.top + k->m_Bounds.bottom) / 2);
        }
    return out;
}

TEST(ObjectOnPath, CopiesSitAtTheirArcLengthPositions)
{
    // In the straight case the step is the width 20 plus 0.25 inch, which is 24 units, so the
    // centres lie at 10, 54 and 98.
    struct Case {
        const char* name;
        std::vector<CQV_Point<double>> path;
        double start;  // inches
        std::vector<CQV_Point<double>> centres;
    } cases[] = {
        {"straight path", {{0, 100}, {500, 100}}, 0, {{10, 100}, {54, 100}, {98, 100}}},
        // 20 wide copies 24 apart from 96 units on: centres at 106, 150 and 194 along
        // the path, past the corner at 100.
        {"around a corner", {{0, 0}, {100, 0}, {100, 300}}, 1, {{100, 6}, {100, 50}, {100, 94}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectShape> path(new CQV_MivoObjectShape());
        path->m_PathList.MoveTo(2, c.path[0].x, c.path[0].y);
        for (size_t i = 1; i < c.path.size(); ++i)
            path->m_PathList.LineTo(c.path[i].x, c.path[i].y);
        path->m_PathList.EndPath(0);
        path->RecomputeBounds();
        // The item starts far from the path, so a copy can only reach the expected centre if its
        // own position is taken out first.
        std::unique_ptr<CQV_MivoObject> item(Rect(1000, 1000, 1020, 1020));
        CQV_MivoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(item.get(), 0);
        QV_OBJECT_ON_PATH_SETTINGS s;
        // The count is of repeats after the first copy, so 2 gives three centres.
        s.nCount = 2;
        s.fSpacing = 0.25;
        s.fStart = c.start;
        std::unique_ptr<CQV_MivoObject> g(op.Place(s));
        ASSERT_NE(g, nullptr);
        const auto centres = Centres(g.get());
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(centres.size(), c.centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i].x, c.centres[i].x, 1e-6) << i;
            EXPECT_NEAR(centres[i].y, c.centres[i].y, 1e-6) << i;
        }
    }
}

TEST(ObjectOnPath, FillingThePathCountsTheRepeats)
{
    // On a path of 100 units, 20 wide copies fit five times edge to edge. With 30 units between
    // them they start at 0 and 50, and a third would start at 100, where the path ends.
    struct Case {
        const char* name;
        double spacing;  // inches
        size_t copies;
    } cases[] = {{"no spacing", 0, 5}, {"spacing of 30 units", 0.3125, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> path(Polyline({{0, 0}, {100, 0}}));
        std::unique_ptr<CQV_MivoObject> item(Rect(0, 50, 20, 60));
        CQV_MivoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(item.get(), 0);
        QV_OBJECT_ON_PATH_SETTINGS s;
        s.nMode = 1;
        s.fSpacing = c.spacing;
        std::unique_ptr<CQV_MivoObject> g(op.Place(s));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Centres(g.get()).size(), c.copies);
    }
}

TEST(ObjectOnPath, ClosedPathWrapsPositionsPastItsEnd)
{
    CQV_MivoObjectUtilsObjectOnPath op;
    std::vector<CQV_MivoPoint*> square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        square.push_back(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, x, y));
    CQV_Point<double> P, N;
    // The square is 400 round, so 450 wraps to 50 along its first side. The normal comes back with
    // length 10, not as a unit vector.
    ASSERT_TRUE(CQV_MivoObjectUtilsObjectOnPath::PointAtDistance(square, true, 450, P, N));
    EXPECT_NEAR(P.x, 50, 1e-9);
    EXPECT_NEAR(P.y, 0, 1e-9);
    EXPECT_NEAR(N.y, -10, 1e-9);  // left of a path running right is up
    // Going back 50 from the start is the same as 350 forward, halfway along the last side from
    // (0, 100) to (0, 0).
    ASSERT_TRUE(CQV_MivoObjectUtilsObjectOnPath::PointAtDistance(square, true, -50, P, N));
    EXPECT_NEAR(P.x, 0, 1e-9);
    EXPECT_NEAR(P.y, 50, 1e-9);
    // An open path has no wrap, so a distance beyond its end is refused.
    EXPECT_FALSE(CQV_MivoObjectUtilsObjectOnPath::PointAtDistance(square, false, 450, P, N));
    FreePointList(square);
}

TEST(ObjectOnPath, RefusesWithoutTwoObjectsOrWithACompoundPath)
{
    std::unique_ptr<CQV_MivoObject> path(Polyline({{0, 0}, {100, 0}}));
    std::unique_ptr<CQV_MivoObject> item(Rect(0, 0, 10, 10));
    QV_OBJECT_ON_PATH_SETTINGS s;
    {
        CQV_MivoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        EXPECT_EQ(op.Place(s), nullptr);
    }
    {
        // The rectangle becomes a second sub-path and makes the path compound. It is added only
        // after the block above, which needs a plain path to show that the missing item alone
        // causes the refusal.
        path->m_PathList.AddRect(CQV_Rect<double>(0, 0, 5, 5));
        CQV_MivoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(item.get(), 0);
        EXPECT_EQ(op.Place(s), nullptr);
    }
}

TEST(ObjectOnPath, WarpedCopiesFollowTheStraightPath)
{
    std::unique_ptr<CQV_MivoObject> path(Polyline({{0, 200}, {400, 200}}));
    std::unique_ptr<CQV_MivoObject> item(Rect(0, 0, 40, 20));
    CQV_MivoObjectUtilsObjectOnPath op;
    op.AddObject(path.get(), 0);
    op.AddObject(item.get(), 0);
    QV_OBJECT_ON_PATH_SETTINGS s;
    s.bWarp = 1;
    s.nCount = 1;
    std::unique_ptr<CQV_MivoObject> g(op.Place(s));
    ASSERT_NE(g, nullptr);
    const auto centres = Centres(g.get());
    ASSERT_EQ(centres.size(), 2u);
    // The copies are 40 wide and touch, giving centres at 20 and 60. The tolerance is 0.5 rather
    // than 1e-6 because warping reshapes the outline instead of just moving it.
    EXPECT_NEAR(centres[0].x, 20, 0.5);
    EXPECT_NEAR(centres[1].x, 60, 0.5);
    EXPECT_NEAR(centres[0].y, 200, 0.5);  // centred on the path
}

}  // namespace
