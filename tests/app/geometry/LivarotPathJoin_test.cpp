/*
 * Calls the join functions of LivarotPath directly on an empty Shape and checks the points and
 * edges they add. A call takes the join type, the offset width, the vertex, the unit directions
 * before and after it, and the miter limit. It hands back the indices of the join's first and last
 * points, through which a caller can link the join to the neighbouring sides.
 */
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LivarotPathJoin, StraightOnIsOnePoint)
{
    Shape s;
    int start = -1, end = -1;
    // Both directions are (1, 0), so the two moved lines meet in one point and an edge would have
    // no length.
    LivarotPath::JoinOnRight(&s, 1, start, end, 2, 5, 5, 1, 0, 1, 0, 90);
    EXPECT_EQ(start, end);
    EXPECT_EQ(s.PointCount(), 1);
    EXPECT_EQ(s.EdgeCount(), 0);
}

TEST(LivarotPathJoin, OuterTurns)
{
    // a = right, b = up (y down): a right turn on screen, the outer side for the right-hand offset.
    struct Case {
        const char* name;
        int join;
        double w, miter;
        double bx, by;
        int points, edges;
    };
    const double c150 = std::cos(150 * M_PI / 180), s150 = std::sin(150 * M_PI / 180);
    // With width 1 and a right angle the miter tip lies at sqrt(2), about 1.414. A limit of 90
    // keeps it, while 1.2 cuts it off, which costs one more point and edge. Counts of -1 mean that
    // the row doesn't check them.
    const Case cases[] = {
        {"bevel", 0, 1, 90, 0, -1, 2, 1},
        {"round small stays one edge", 1, 1, 90, 0, -1, 2, 1},
        {"round wide subdivides", 1, 10, 90, 0, -1, 5, 4},
        {"miter tip", 2, 1, 90, 0, -1, 3, 2},
        {"miter cut", 2, 1, 1.2, 0, -1, 4, 3},
        {"round beyond 90 degrees", 1, 10, 90, c150, -s150, -1, -1},
    };
    for (const Case& c : cases) {
        Shape s;
        int start = -1, end = -1;
        LivarotPath::JoinOnRight(&s, c.join, start, end, c.w, 0, 0, 1, 0, c.bx, c.by, c.miter);
        // Start and end lie on the two moved lines, w away from the vertex.
        EXPECT_NEAR(std::hypot(s.Point(start).x, s.Point(start).y), c.w, 1e-12) << c.name;
        EXPECT_NEAR(std::hypot(s.Point(end).x, s.Point(end).y), c.w, 1e-12) << c.name;
        if (c.points >= 0) {
            EXPECT_EQ(s.PointCount(), c.points) << c.name;
            EXPECT_EQ(s.EdgeCount(), c.edges) << c.name;
        }
        EXPECT_TRUE(s.IsBalanced(false) || s.EdgeCount() > 0) << c.name;
    }
}

TEST(LivarotPathJoin, MiterTipAtBisectorDistance)
{
    Shape s;
    int start = -1, end = -1;
    LivarotPath::JoinOnRight(&s, 2, start, end, 1, 0, 0, 1, 0, 0, -1, 90);
    ASSERT_EQ(s.PointCount(), 3);
    // Start and end are points 0 and 1, so the tip is point 2. Its distance is the width divided
    // by the cosine of half the turn: 1 / cos 45°.
    EXPECT_NEAR(std::hypot(s.Point(2).x, s.Point(2).y), std::sqrt(2.0), 1e-12);
}

TEST(LivarotPathJoin, WideTurnGoesThroughBisectorPoint)
{
    Shape s;
    int start = -1, end = -1;
    const double a = 150 * M_PI / 180;
    LivarotPath::JoinOnRight(&s, 1, start, end, 10, 0, 0, 1, 0, std::cos(a), -std::sin(a), 90);
    bool onBisector = false;
    for (int i = 0; i < s.PointCount(); i++) {
        // Start and end are themselves 10 away from the vertex and are left out, so only a point
        // added between them can satisfy this.
        onBisector |= std::fabs(std::hypot(s.Point(i).x, s.Point(i).y) - 10) < 1e-9 && i != start && i != end;
    }
    EXPECT_TRUE(onBisector);
}

TEST(LivarotPathJoin, InnerSideGoesThroughVertex)
{
    Shape s;
    int start = -1, end = -1;
    LivarotPath::JoinOnRight(&s, 2, start, end, 1, 3, 4, 1, 0, 0, 1, 90);
    ASSERT_EQ(s.PointCount(), 3);
    // The comparison is exact because the vertex itself goes into the shape, not a computed point.
    EXPECT_EQ(s.Point(2).x, 3);
    EXPECT_EQ(s.Point(2).y, 4);
    EXPECT_EQ(s.EdgeCount(), 2);
}

TEST(LivarotPathJoin, LeftSideRunsBackwards)
{
    Shape s;
    int start = -1, end = -1;
    LivarotPath::JoinOnLeft(&s, 0, start, end, 1, 0, 0, 1, 0, 0, 1, 90);
    ASSERT_EQ(s.EdgeCount(), 1);
    // On the left side the edge leads from end to start, so code that links it must not assume
    // that start is the tail.
    EXPECT_EQ(s.Edge(0).tail, end);
    EXPECT_EQ(s.Edge(0).head, start);
}

TEST(LivarotPathJoin, FlatQuadraticIsOneEdge)
{
    Shape s;
    const int a = s.NewPoint(0, 0), b = s.NewPoint(10, 0);
    // The curve lies on the line y = 0, so a single edge between the two given points is enough
    // and no point is added.
    EXPECT_EQ(LivarotPath::QuadEdges(&s, a, b, 8, 5, 0, 0, 0, 10, 0, 5), 0);
    EXPECT_EQ(s.EdgeCount(), 1);
    EXPECT_EQ(s.PointCount(), 2);
}

// A reversal with a vanishing bisector used to divide by zero in the round and miter joins.
TEST(LivarotPathJoin, NearReversalStaysFinite)
{
    for (int join = 0; join < 3; join++) {
        Shape s;
        int start = -1, end = -1;
        const double e = 1e-3;
        // The directions add up to about (0.0000005, -0.001). The bisector is tiny but not zero,
        // so a test for exact zero would not catch it.
        LivarotPath::JoinOnRight(&s, join, start, end, 5, 0, 0, 1, 0, -std::cos(e), -std::sin(e), 90);
        for (int i = 0; i < s.PointCount(); i++) {
            EXPECT_TRUE(std::isfinite(s.Point(i).x) && std::isfinite(s.Point(i).y)) << join;
        }
    }
}

}  // namespace
