/*
 * Exercises the Shape graph of points and edges, its grid rounding and its filling from a
 * LivarotPath, with small hand-checked cases and larger computed ones. Graph tests add points
 * first, then edges that name those points by index, run one operation and look at the indexes,
 * degrees and edge lists it leaves. Where an operation renumbers or relinks items,
 * pathtest::ConsistentGraph checks the whole graph besides the few values spelled out. The bulk
 * tests get their expected result a second, simpler way: single NewPoint calls for NewPoints,
 * std::stable_sort for OrderPoints. Table cases carry a name that is printed on failure.
 */
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeGrid_p.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using pathtest::ShapeArea;

// A refused edge returns -1 and uses up no index, so the first accepted edge still gets 0.
// CleanMark reads 1 after the three refusals and 0 once an edge has really been added, which shows
// that a refused call leaves the mark alone.
TEST(ShapeBuild, NewEdgeRefusals)
{
    Shape s;
    for (int i = 0; i < 4; i++) {
        s.NewPoint(i, 0);
    }
    EXPECT_EQ(s.NewEdge(3, 3), -1);
    EXPECT_EQ(s.NewEdge(-1, 2), -1);
    EXPECT_EQ(s.NewEdge(1, 17), -1);  // past the point count
    EXPECT_EQ(s.CleanMark(), 1);
    EXPECT_EQ(s.EdgeCount(), 0);
    EXPECT_EQ(s.NewEdge(0, 1), 0);
    EXPECT_EQ(s.CleanMark(), 0);
}

TEST(ShapeBuild, CapacityGrowth)
{
    Shape s;
    // The values fit a full array growing from n to 2n + 1: 0 to 1 for the first point, 1 to 3 for
    // the second, 3 to 7 for the fourth. The third and fifth points find room and change nothing.
    const int expected[] = {1, 3, 3, 7, 7};
    for (int i = 0; i < 5; i++) {
        s.NewPoint(i, i);
        EXPECT_EQ(s.PointCapacity(), expected[i]) << i;
    }
}

// Points added together are what as many NewPoint calls make, capacity included, on a fresh
// shape, one with room already and one keeping point records aside.
TEST(ShapeBuild, PointsAddedTogetherAsOneByOne)
{
    // room is handed to Clear, before is how many points both shapes get singly, and count is how
    // many are then added in the two ways being compared.
    struct Case {
        const char* name;
        int room;
        int before;
        int count;
        bool aux;
    };
    const Case cases[] = {
        {"fresh", 0, 0, 1000, false},
        {"within room", 64, 3, 40, false},
        {"past room", 5, 4, 100, false},
        {"none", 8, 2, 0, false},
        {"with aux records", 4, 1, 30, true},
    };
    for (const Case& c : cases) {
        Shape one, together;
        for (Shape* s : {&one, &together}) {
            s->Clear(c.room);
            // The records are switched on before any point exists, so both ways of adding have to
            // extend them along with the points.
            if (c.aux) {
                s->UsePointAux(true);
            }
            for (int k = 0; k < c.before; k++) {
                s->NewPoint(-k, k);
            }
        }
        auto at = [](int k) { return std::pair<double, double>(0.5 * k, 3.0 - k); };
        for (int k = 0; k < c.count; k++) {
            one.NewPoint(at(k).first, at(k).second);
        }
        // NewPoints returns the index of its first new point, which is the old point count. An
        // empty batch returns that count too, 2 in the "none" case.
        EXPECT_EQ(together.NewPoints(c.count, at), c.before) << c.name;
        // This one is an ASSERT because the loop below reads both shapes up to the count of one of
        // them.
        ASSERT_EQ(together.PointCount(), one.PointCount()) << c.name;
        EXPECT_EQ(together.PointCapacity(), one.PointCapacity()) << c.name;
        EXPECT_EQ(together.Flags(), one.Flags()) << c.name;
        for (int i = 0; i < one.PointCount(); i++) {
            const SHAPE_POINT &a = one.Point(i), &b = together.Point(i);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.inDegree == b.inDegree && a.outDegree == b.outDegree &&
                        a.firstEdge == b.firstEdge && a.lastEdge == b.lastEdge &&
                        a.recordedDegree == b.recordedDegree)
                << c.name << " point " << i;
            if (c.aux) {
                EXPECT_EQ(together.PointAux(i).gridX, one.PointAux(i).gridX) << c.name << " point " << i;
                EXPECT_EQ(together.PointAux(i).gridY, one.PointAux(i).gridY) << c.name << " point " << i;
            }
        }
    }
}

// Arrays switched off are kept for the next shape that switches them on: that shape must
// still find them holding nothing but default values.
TEST(ShapeBuild, ArraysTakenOverFromAnotherShapeStartClean)
{
    {
        // The inner scope ends this shape's life before the second is made, so its arrays are free
        // to be taken over. The 99 and 7 written below are marks that would show through if old
        // contents survived.
        Shape first;
        for (int i = 0; i < 50; i++) {
            first.NewPoint(i, i);
        }
        first.UsePointAux(true);
        first.UseEdgeAux(true);
        for (int i = 0; i < 50; i++) {
            first.PointAux(i).gridX = 99;
            first.PointAux(i).link = 7;
        }
    }
    Shape second;
    // Fewer points than the first shape had, so an array taken over from it has marked entries
    // beyond the 20 in use as well.
    for (int i = 0; i < 20; i++) {
        second.NewPoint(i, 0);
    }
    for (int i = 0; i + 1 < 20; i++) {
        second.NewEdge(i, i + 1);
    }
    second.UsePointAux(true);
    second.UseEdgeAux(true);
    for (int i = 0; i < second.PointCount(); i++) {
        EXPECT_EQ(second.PointAux(i).gridX, 0.0) << i;
        EXPECT_EQ(second.PointAux(i).link, -1) << i;
    }
    // This point is added after the records were switched on and gets index 20, an entry the first
    // shape had marked with 7. Adding a point must therefore also yield a default record.
    const int p = second.NewPoint(5, 5);
    EXPECT_EQ(second.PointAux(p).link, -1);
    for (int e = 0; e < second.EdgeCount(); e++) {
        // The default weight is 1, not 0, so clearing the edge arrays to zero bytes would not be
        // enough.
        EXPECT_EQ(second.EdgeWeight(e), 1) << e;
        EXPECT_EQ(second.EdgeAux(e).gridDx, 0.0) << e;
    }
}

// With no points there is no minimum or maximum to take, and the box must come out as all zeros
// rather than as leftover starting limits.
TEST(ShapeBuild, BoundsOfEmptyShape)
{
    Shape s;
    s.ComputeBounds();
    EXPECT_EQ(s.Left(), 0);
    EXPECT_EQ(s.Top(), 0);
    EXPECT_EQ(s.Right(), 0);
    EXPECT_EQ(s.Bottom(), 0);
}

TEST(ShapeBuild, DeleteEdgeKeepsListOrder)
{
    Shape s;
    const int a = s.NewPoint(0, 0), b = s.NewPoint(1, 0), c = s.NewPoint(0, 1);
    s.NewEdge(a, b);
    s.NewEdge(b, c);
    s.NewEdge(c, a);
    // The last edge, c to a, takes over the freed index 0. Point c listed edges 1 and 2 and must
    // now list 1 and then 0: the renumbered edge keeps its place in the list even though its index
    // is now the smaller one.
    s.DeleteEdge(0);
    ASSERT_EQ(s.EdgeCount(), 2);
    EXPECT_EQ(s.Edge(0).tail, c);
    EXPECT_EQ(s.Edge(0).head, a);
    EXPECT_EQ(s.Point(a).firstEdge, 0);
    EXPECT_EQ(s.Point(c).lastEdge, 0);
    EXPECT_EQ(s.NextEdgeAt(c, 1), 0);
    EXPECT_TRUE(pathtest::ConsistentGraph(s));
}

TEST(ShapeBuild, ExchangeAndDeletePoints)
{
    Shape s;
    for (auto [x, y] : pathtest::Square(0, 0, 1)) {
        s.NewPoint(x, y);
    }
    for (int i = 0; i < 4; i++) {
        s.NewEdge(i, (i + 1) % 4);
    }
    // Only the indexes trade places, so edge 0, which ran from point 0 to point 1, must now name 2
    // as its tail while still leaving the same position.
    s.ExchangePoints(0, 2);
    EXPECT_TRUE(pathtest::ConsistentGraph(s));
    EXPECT_EQ(s.Point(2).x, 0);
    EXPECT_EQ(s.Edge(0).tail, 2);
    // Moving three edges round among their indexes must relink the lists of their ends but leave
    // each point's degrees as they were, hence the balance check.
    s.CycleEdges(0, 1, 2);
    EXPECT_TRUE(pathtest::ConsistentGraph(s));
    EXPECT_TRUE(s.IsBalanced(true));
}

TEST(ShapeOrder, DirectionsAroundPoint)
{
    Shape s;
    const int c = s.NewPoint(0, 0);
    const int r = s.NewPoint(1, 0), d = s.NewPoint(0, 1), u = s.NewPoint(0, -1), l = s.NewPoint(-1, 0);
    // el is the one edge that runs into c. It is ordered by its direction as seen from c, (-1, 0),
    // not by its own tail-to-head vector.
    const int er = s.NewEdge(c, r), ed = s.NewEdge(c, d), eu = s.NewEdge(c, u), el = s.NewEdge(l, c);
    s.OrderEdgesAroundPoints();
    std::vector<int> order;
    for (int e = s.Point(c).firstEdge; e >= 0; e = s.NextEdgeAt(c, e)) {
        order.push_back(e);
    }
    // The list starts with the edge going up (negative y) and goes on right, down, left.
    EXPECT_EQ(order, (std::vector<int>{eu, er, ed, el}));
    // In these calls the result has the sign of ax * by - ay * bx: 1 for right against down, -1
    // with the two exchanged, and 0 for (2, 1) and (4, 2), which differ only in length.
    EXPECT_EQ(Shape::CompareDirections(1, 0, 0, 1), 1);
    EXPECT_EQ(Shape::CompareDirections(0, 1, 1, 0), -1);
    EXPECT_EQ(Shape::CompareDirections(2, 1, 4, 2), 0);
}

TEST(ShapeOrder, RoundToGrid)
{
    struct Case {
        const char* name;
        double value;
        double rounded;
    };
    // Far from the origin the rounding used to go through single precision, whose steps there
    // are coarser than the grid (1/16 at 2^19, 8 at 1e8).
    const Case cases[] = {
        {"half step up", 0.015625, 0.03125},
        {"half step down", -0.015625, -0.03125},
        {"near a point", 1.01, 1.0},
        {"beyond 2^19", 524288.02, 524288.03125},
        {"at 1e6", 1e6 + 0.3, 1e6 + 0.3125},
        {"at 1e8", 1e8 + 0.3, 1e8 + 0.3125},
        {"at -1e9", -1e9 - 0.04, -1e9 - 0.03125},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shape::RoundToGrid(c.value), c.rounded) << c.name;
        EXPECT_EQ(RoundEveryPointToGrid(c.value), c.rounded) << c.name;
    }
}

// The rounding of the loops over every point gives the very same doubles (sign of zero and
// not-a-number included): at and beside every half step, at random, and where doubles are
// whole numbers already.
TEST(ShapeOrder, RoundingEveryPointMatchesRoundToGrid)
{
    // The grid step is 1/32, so the value 2^52 / 32 becomes 2^52 when counted in steps, the size
    // from which doubles have no fraction left.
    std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300, HUGE_VAL, -HUGE_VAL,
                                  std::numeric_limits<double>::quiet_NaN(), 4503599627370496.0 / 32.0,
                                  -4503599627370496.0 / 32.0, 1e15, -1e15, 3e300};
    // Odd k gives a half step and even k a grid value. The two nextafter values catch a method
    // that rounds a number just below a half step upward.
    for (int k = -4000; k <= 4000; k++) {
        const double half = k / 64.0;
        values.insert(values.end(), {half, std::nextafter(half, HUGE_VAL), std::nextafter(half, -HUGE_VAL)});
    }
    std::mt19937 rng(62);
    std::uniform_real_distribution<double> near(-2000.0, 2000.0), far(-1e9, 1e9);
    for (int i = 0; i < 20000; i++) {
        values.push_back(near(rng));
        values.push_back(far(rng));
    }
    for (const double v : values) {
        const double a = Shape::RoundToGrid(v), b = RoundEveryPointToGrid(v);
        // Bytes are compared because == would take 0.0 and -0.0 for equal and a not-a-number for
        // different from itself.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << v;
    }
}

TEST(ShapeOrder, Balance)
{
    Shape s;
    for (auto [x, y] : pathtest::Square(0, 0, 1)) {
        s.NewPoint(x, y);
    }
    for (int i = 0; i < 4; i++) {
        s.NewEdge(i, (i + 1) % 4);
    }
    EXPECT_TRUE(s.IsBalanced(true));
    // Edge 1 now runs from 2 to 1, so point 1 has two edges in and none out, and point 2 the
    // reverse. The strict check fails on that, while the loose one still passes with two edges at
    // each point.
    s.FlipEdge(1);
    EXPECT_FALSE(s.IsBalanced(true));
    EXPECT_TRUE(s.IsBalanced(false));
}

TEST(ShapeOrder, OrderPointsKeepsEdges)
{
    Shape s;
    s.NewPoint(5, 5);
    s.NewPoint(0, 0);
    s.NewPoint(3, 0);
    s.NewEdge(0, 1);
    s.NewEdge(1, 2);
    s.NewEdge(2, 0);
    // The order by y and then x is (0, 0), (3, 0), (5, 5), so old point 0 becomes point 2 and edge
    // 0 must follow it there.
    s.OrderPoints();
    EXPECT_EQ(s.Point(0).x, 0);
    EXPECT_EQ(s.Point(2).x, 5);
    EXPECT_EQ(s.Point(s.Edge(0).tail).x, 5);
    EXPECT_TRUE(pathtest::ConsistentGraph(s));
}

// Whole-shape orders of many points, with ties, on and off the grid and far from the origin,
// made at random, row by row nearly in order, or in order and then at random: the points end
// in (y, x) order with equal points in their first order, and the edges follow their ends.
TEST(ShapeBuild, OrderOfManyPointsKeepsTiesInOrder)
{
    enum Layout { kRandom, kRows, kInOrderThenRandom };
    struct Case {
        const char* name;
        double scale, offset;
        Layout layout;
    };
    const Case cases[] = {
        {"grid steps", 1.0 / 32.0, 0.0, kRandom},
        {"grid steps far out", 1.0 / 32.0, 3.0e8, kRandom},
        {"off the grid", 0.013, -7.0, kRandom},
        {"wide span", 1.0e6, 0.0, kRandom},
        {"grid rows nearly in order", 1.0 / 32.0, 0.0, kRows},
        {"grid in order then random", 1.0 / 32.0, 5.0, kInOrderThenRandom},
        {"rows off the grid", 0.013, -7.0, kRows},
    };
    for (const Case& c : cases) {
        Shape s;
        std::vector<std::pair<double, double>> made;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            // Values run from -30 to 30, so 3000 points share 61 * 61 = 3721 places in the random
            // layout and ties are frequent. The seed restarts for each case, and its unsigned
            // overflow is well defined.
            return static_cast<int>((seed >> 16) % 61) - 30;
        };
        for (int i = 0; i < 3000; i++) {
            // Rows of eight points, a point now and then a row lower than its place.
            int gx = next(), gy = next();
            if (c.layout == kRows || (c.layout == kInOrderThenRandom && i < 2000)) {
                gy = i / 8 + (c.layout == kRows && gx % 3 == 0 ? 1 : 0) - 150;
                gx = c.layout == kRows ? gx : i % 8;
            }
            const double x = c.offset + c.scale * gx, y = c.offset + c.scale * gy;
            s.NewPoint(x, y);
            made.emplace_back(x, y);
        }
        // Each point gets exactly one edge, and edge e joins made points 2e and 2e + 1. That lets
        // an edge end identify a point after sorting.
        for (int i = 0; i + 1 < 3000; i += 2) {
            s.NewEdge(i, i + 1);
        }
        std::vector<int> expect(made.size());
        for (size_t i = 0; i < made.size(); i++) {
            expect[i] = static_cast<int>(i);
        }
        std::stable_sort(expect.begin(), expect.end(), [&](int a, int b) {
            return made[a].second < made[b].second || (made[a].second == made[b].second && made[a].first < made[b].first);
        });
        // placeOf is the inverse of expect: expect[k] names the made point that lands at k,
        // placeOf[i] the place where made point i lands.
        std::vector<int> placeOf(made.size());
        for (size_t k = 0; k < expect.size(); k++) {
            placeOf[expect[k]] = static_cast<int>(k);
        }
        s.OrderPoints();
        for (size_t k = 0; k < expect.size(); k++) {
            ASSERT_EQ(s.Point(static_cast<int>(k)).x, made[expect[k]].first) << c.name << " at " << k;
            ASSERT_EQ(s.Point(static_cast<int>(k)).y, made[expect[k]].second) << c.name << " at " << k;
        }
        // Equal points can't be told apart by their coordinates, so the edge ends are what proves
        // that ties kept their first order.
        for (int e = 0; e < s.EdgeCount(); e++) {
            EXPECT_EQ(s.Edge(e).tail, placeOf[2 * e]) << c.name;
            EXPECT_EQ(s.Edge(e).head, placeOf[2 * e + 1]) << c.name;
        }
        EXPECT_TRUE(pathtest::ConsistentGraph(s)) << c.name;
    }
}

TEST(ShapeFill, TableOfPolylines)
{
    struct Case {
        const char* name;
        // The flag marks a point that starts a new sub-path.
        std::vector<std::tuple<double, double, bool>> points;
        bool close;
        int edges;
    };
    const Case cases[] = {
        {"one point", {{0, 0, true}}, true, 0},
        {"closed square", {{0, 0, true}, {1, 0, false}, {1, 1, false}, {0, 1, false}, {0, 0, false}}, true, 4},
        {"open three, closed", {{0, 0, true}, {1, 0, false}, {1, 1, false}}, true, 3},
        {"open three, open", {{0, 0, true}, {1, 0, false}, {1, 1, false}}, false, 2},
        {"two sub-paths", {{0, 0, true}, {1, 0, false}, {1, 1, false}, {5, 5, true}, {6, 5, false}, {6, 6, false}},
         true, 6},
        {"coinciding points", {{0, 0, true}, {0, 0, true}, {1e-6, 0, false}}, true, 0},
    };
    for (const Case& c : cases) {
        LivarotPath p;
        for (auto [x, y, m] : c.points) {
            p.AppendPoint(x, y, m);
        }
        Shape s;
        p.Fill(&s, 0, false, c.close, false);
        EXPECT_EQ(s.EdgeCount(), c.edges) << c.name;
        // The single-point case is checked for its edges alone. Elsewhere every polyline point
        // becomes a shape point, even the coinciding ones that get no edge.
        if (c.points.size() > 1) {
            EXPECT_EQ(s.PointCount(), static_cast<int>(c.points.size())) << c.name;
        }
        EXPECT_TRUE(pathtest::ConsistentGraph(s)) << c.name;
    }
}

TEST(ShapeFill, ClosedSquareReusesFirstPoint)
{
    LivarotPath p;
    pathtest::AddRing(p, pathtest::Square(0, 0, 1));
    p.FlattenPlain(1);
    Shape s;
    p.Fill(&s, 0, false, true, false);
    ASSERT_EQ(s.EdgeCount(), 4);
    // The last ring point lies on the first, so the closing edge goes to point 0, and point 4
    // stays in the shape with no edges.
    EXPECT_EQ(s.Edge(3).head, 0);
    EXPECT_EQ(s.Point(4).inDegree + s.Point(4).outDegree, 0);
}

TEST(ShapeFill, AddOnlyAndOrigins)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.CubicTo(10, 10, 10, 0, 0, 10);
    p.Close();
    p.Flatten(0.1);
    Shape s;
    // With the third argument true, Fill keeps this point and adds its own after it, so the first
    // new edge starts at point 1.
    s.NewPoint(-5, -5);
    p.Fill(&s, 7, true, true, false);
    EXPECT_EQ(s.PointCount(), 1 + p.PointCount());
    EXPECT_EQ(s.Edge(0).tail, 1);
    ASSERT_TRUE(s.HasFlags(Shape::kHasBackRefs));
    double t = 0;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_BACK_REF& r = s.BackRef(e);
        EXPECT_EQ(r.pathIndex, 7);
        // Piece 1 is the curve; the closing line is another piece and is skipped. Each curve edge
        // must start at the parameter where the one before ended, so t runs from 0 to exactly 1
        // without gaps.
        if (r.pieceIndex == 1) {
            EXPECT_DOUBLE_EQ(r.tStart, t);
            t = r.tEnd;
        }
    }
    EXPECT_EQ(t, 1.0);
}

}  // namespace
