// The normalising sweep and the boolean sweep on their own.
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using pathtest::AllOnGrid;
using pathtest::CircleRing;
using pathtest::ConsistentGraph;
using pathtest::FillRings;
using pathtest::NormalizedRings;
using pathtest::Ring;
using pathtest::ShapeArea;
using pathtest::Square;

class SweepTest : public ::testing::Test {};

void ExpectClean(const Shape& s, const std::string& name)
{
    EXPECT_TRUE(s.IsBalanced(true)) << name;
    EXPECT_TRUE(ConsistentGraph(s)) << name;
    EXPECT_TRUE(AllOnGrid(s)) << name;
    EXPECT_EQ(s.CleanMark(), 1) << name;
}

int Degree(const Shape& s, double x, double y)
{
    for (int i = 0; i < s.PointCount(); i++) {
        if (s.Point(i).x == x && s.Point(i).y == y) {
            return s.Point(i).inDegree + s.Point(i).outDegree;
        }
    }
    return -1;
}

// A ring of 4 to 24 points on a few grid cells.
Ring RandomTangle(std::mt19937& rng)
{
    Ring ring;
    const int n = 4 + static_cast<int>(rng() % 21);
    for (int i = 0; i < n; i++) {
        ring.emplace_back((rng() % 13) / 32.0, (rng() % 13) / 32.0);
    }
    return ring;
}

using EdgeKey = std::tuple<double, double, double, double>;

std::set<EdgeKey> EdgeSet(const Shape& s)
{
    std::set<EdgeKey> out;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_POINT& a = s.Point(s.Edge(e).tail);
        const SHAPE_POINT& b = s.Point(s.Edge(e).head);
        out.insert({a.x, a.y, b.x, b.y});
    }
    return out;
}

// A raw shape of the rings, normalised under rule 1 so that it is clean.
void CleanRings(Shape& out, const std::vector<Ring>& rings)
{
    ASSERT_EQ(NormalizedRings(out, rings, 1), 0);
}

TEST_F(SweepTest, FillRulesAndEdgeCases)
{
    const Ring figureEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        int rule;
        bool invert;
        double area;
        int edges;
    };
    const Case cases[] = {
        // Two loops meeting at the crossing, both with the inside on the left.
        {"figure eight rule 0", {figureEight}, 0, false, 50, 6},
        {"identical squares rule 2", {Square(0, 0, 10), Square(0, 0, 10)}, 2, false, 100, 4},
        {"identical squares rule 0", {Square(0, 0, 10), Square(0, 0, 10)}, 0, false, 0, 0},
        {"reversed square rule 2", {Square(0, 0, 10, false)}, 2, false, 0, 0},
        {"reversed square rule 2 inverted", {Square(0, 0, 10, false)}, 2, true, 100, 4},
        {"reversed square rule 0", {Square(0, 0, 10, false)}, 0, false, 100, 4},
        {"reversed square rule 1", {Square(0, 0, 10, false)}, 1, false, 100, 4},
        {"nested squares rule 0", {Square(0, 0, 10), Square(2, 2, 6)}, 0, false, 64, 8},
        {"overlapping squares rule 1", {Square(0, 0, 10), Square(5, 5, 10)}, 1, false, 175, 8},
    };
    for (const Case& c : cases) {
        Shape s;
        EXPECT_EQ(NormalizedRings(s, c.rings, c.rule, c.invert), 0) << c.name;
        ExpectClean(s, c.name);
        EXPECT_NEAR(ShapeArea(s), c.area, 1e-9) << c.name;
        EXPECT_EQ(s.EdgeCount(), c.edges) << c.name;
    }
    Shape eight;
    ASSERT_EQ(NormalizedRings(eight, {figureEight}, 0), 0);
    EXPECT_EQ(Degree(eight, 5, 5), 4);
}

TEST_F(SweepTest, ClockwiseAndCounterClockwiseGiveTheSameResult)
{
    Shape a, b;
    ASSERT_EQ(NormalizedRings(a, {Square(0, 0, 10, true)}, 1), 0);
    ASSERT_EQ(NormalizedRings(b, {Square(0, 0, 10, false)}, 1), 0);
    EXPECT_EQ(EdgeSet(a), EdgeSet(b));
    EXPECT_NEAR(ShapeArea(a), 100, 1e-9);
}

TEST_F(SweepTest, CornerOnAnotherEdgeSplitsIt)
{
    struct Case {
        const char* name;
        Ring other;
        double x, y;
        double area;
    };
    const Case cases[] = {
        {"diamond on the right edge", {{10, 5}, {13, 8}, {16, 5}, {13, 2}}, 10, 5, 118},
        {"triangle on the top edge", {{5, 0}, {8, -3}, {2, -3}}, 5, 0, 109},
        {"off-grid corner snapped onto the edge", {{10.01, 5}, {13, 8}, {16, 5}, {13, 2}}, 10, 5, 118},
    };
    for (const Case& c : cases) {
        Shape s;
        ASSERT_EQ(NormalizedRings(s, {Square(0, 0, 10), c.other}, 1), 0) << c.name;
        ExpectClean(s, c.name);
        EXPECT_EQ(Degree(s, c.x, c.y), 4) << c.name;
        EXPECT_NEAR(ShapeArea(s), c.area, 1e-9) << c.name;
    }
}

TEST_F(SweepTest, EdgesCrossingAtACellCorner)
{
    // In grid steps; the diagonals cross at a corner shared by four grid cells, which both
    // edges touch, and neither may zigzag across the other through them.
    const std::vector<Ring> cases = {
        {{0, 0}, {11, 11}, {11, 0}, {0, 11}},
        {{5, 6}, {6, 0}, {8, 8}, {2, 2}, {6, 5}},
        {{6, 2}, {6, 8}, {3, 0}, {8, 5}, {4, 0}, {1, 3}},
        {{0, 2}, {6, 4}, {6, 2}, {4, 4}, {2, 6}, {7, 2}, {1, 5}},
    };
    for (size_t k = 0; k < cases.size(); k++) {
        Ring ring = cases[k];
        for (auto& p : ring) {
            p.first /= 32;
            p.second /= 32;
        }
        for (int rule = 0; rule < 3; rule++) {
            Shape s;
            EXPECT_EQ(NormalizedRings(s, {ring}, rule), 0) << k << " " << rule;
            ExpectClean(s, "case " + std::to_string(k) + " rule " + std::to_string(rule));
        }
    }
}

TEST_F(SweepTest, RefusalsAndEmptySources)
{
    Shape open;
    const int p0 = open.NewPoint(0, 0), p1 = open.NewPoint(10, 0), p2 = open.NewPoint(10, 10);
    open.NewEdge(p0, p1);
    open.NewEdge(p1, p2);
    Shape single;
    single.NewEdge(single.NewPoint(0, 0), single.NewPoint(5, 5));
    single.NewPoint(9, 9);
    auto triangle = [](Shape& s, double y) {
        const int a = s.NewPoint(0, 0), b = s.NewPoint(0, y), c = s.NewPoint(10, 10);
        s.NewEdge(a, b);
        s.NewEdge(b, c);
        s.NewEdge(c, a);
    };
    Shape nan, huge;
    triangle(nan, std::numeric_limits<double>::quiet_NaN());
    triangle(huge, 1e10);
    struct Case {
        const char* name;
        Shape* source;
        int result;
    };
    const Case cases[] = {
        {"open polyline", &open, Shape::kRefused},
        {"single edge", &single, Shape::kDone},
        {"not a number", &nan, Shape::kRefused},
        {"beyond the coordinate range", &huge, Shape::kRefused},
    };
    for (const Case& c : cases) {
        Shape out;
        FillRings(out, {Square(0, 0, 1)});  // leftovers must go
        EXPECT_EQ(out.Normalize(c.source, 0, false), c.result) << c.name;
        EXPECT_EQ(out.PointCount(), 0) << c.name;
        EXPECT_EQ(out.EdgeCount(), 0) << c.name;
    }
}

TEST_F(SweepTest, OutputLiesOnTheGridAndSourcesAreReleased)
{
    Shape raw;
    FillRings(raw, {CircleRing(0.3, 0.7, 5.123, 37), CircleRing(4.01, 2.2, 3.3, 29), CircleRing(2, -3, 2.7, 41)});
    for (int rule = 0; rule < 3; rule++) {
        Shape s;
        ASSERT_EQ(s.Normalize(&raw, rule, false), 0);
        ExpectClean(s, "circles rule " + std::to_string(rule));
        EXPECT_GT(ShapeArea(s), 0);
        // Sweep state is gone from both sides.
        const uint32_t sweepFlags = Shape::kHasPointAux | Shape::kHasEdgeAux | Shape::kHasSweepSources |
                                    Shape::kHasSweepResults | Shape::kHasSweepLine;
        EXPECT_FALSE(raw.HasFlags(sweepFlags));
        EXPECT_FALSE(s.HasFlags(sweepFlags));
        EXPECT_EQ(s.ChangeCount(), 0);
    }
}

TEST_F(SweepTest, Booleans)
{
    Shape a, b, inner, far, cover;
    CleanRings(a, {Square(0, 0, 10)});
    CleanRings(b, {Square(5, 5, 10)});
    CleanRings(inner, {Square(2, 2, 6)});
    CleanRings(far, {Square(20, 20, 5)});
    CleanRings(cover, {Square(-1, -1, 12)});
    struct Case {
        const char* name;
        Shape* a;
        Shape* b;
        int op;
        double area;
        int edges;
    };
    const Case cases[] = {
        {"union of overlapping squares", &a, &b, Shape::kUnion, 175, 8},
        {"intersection of overlapping squares", &a, &b, Shape::kIntersection, 25, 4},
        {"intersection of disjoint squares", &a, &far, Shape::kIntersection, 0, 0},
        {"A minus a covering B", &a, &cover, Shape::kDifference, 0, 0},
        {"A minus B inside it", &a, &inner, Shape::kDifference, 64, 8},
        {"A minus overlapping B", &a, &b, Shape::kDifference, 75, 6},
        {"symmetric difference", &a, &b, Shape::kSymmetricDifference, 150, 12},
        {"unknown operation acts as union", &a, &b, 17, 175, 8},
    };
    for (const Case& c : cases) {
        Shape r;
        EXPECT_EQ(r.Boolean(c.a, c.b, c.op), 0) << c.name;
        ExpectClean(r, c.name);
        EXPECT_NEAR(ShapeArea(r), c.area, 1e-9) << c.name;
        EXPECT_EQ(r.EdgeCount(), c.edges) << c.name;
    }
    // The overlap stays out of the symmetric difference; the hole keeps its own outline.
    Shape x;
    ASSERT_EQ(x.Boolean(&a, &b, Shape::kSymmetricDifference), 0);
    EXPECT_EQ(x.WindingAt(7.5, 7.5), 0);
    EXPECT_EQ(x.WindingAt(2.5, 2.5), 1);
    EXPECT_EQ(x.WindingAt(12.5, 12.5), 1);
    Shape hole;
    ASSERT_EQ(hole.Boolean(&a, &inner, Shape::kDifference), 0);
    EXPECT_EQ(hole.WindingAt(5, 5), 0);
    EXPECT_EQ(hole.WindingAt(1, 5), 1);
}

TEST_F(SweepTest, BooleanRefusals)
{
    Shape a, handMade;
    CleanRings(a, {Square(0, 0, 10)});
    FillRings(handMade, {Square(5, 5, 10)});
    ASSERT_EQ(handMade.CleanMark(), 0);

    Shape kept;
    FillRings(kept, {Square(0, 0, 1)});
    const int points = kept.PointCount();
    EXPECT_EQ(kept.Boolean(&a, &a, Shape::kUnion), Shape::kRefused);
    EXPECT_EQ(kept.PointCount(), points);  // untouched, not even cleared

    Shape r;
    FillRings(r, {Square(0, 0, 1)});
    EXPECT_EQ(r.Boolean(&a, &handMade, Shape::kUnion), Shape::kRefused);
    EXPECT_EQ(r.PointCount(), 0);
    EXPECT_EQ(r.EdgeCount(), 0);
}

// Builds the result side of a sweep by hand: points and edges with the sweep arrays on.
void SweepResultOf(Shape& s, const std::vector<Ring>& rings)
{
    s.UsePointAux(true);
    s.UseEdgeAux(true);
    s.UseSweepSourceAux(true);
    s.UseSweepResultAux(true);
    for (const Ring& r : rings) {
        std::vector<int> ids;
        for (const auto& [x, y] : r) {
            int found = -1;
            for (int i = 0; i < s.PointCount(); i++) {
                if (s.Point(i).x == x && s.Point(i).y == y) {
                    found = i;
                }
            }
            ids.push_back(found >= 0 ? found : s.NewPoint(x, y));
        }
        for (size_t k = 0; k < ids.size(); k++) {
            s.NewEdge(ids[k], ids[(k + 1) % ids.size()]);
        }
    }
}

TEST_F(SweepTest, ParallelEdgesMergeWithWeights)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        int edges;
        int weight;
    };
    const Case cases[] = {
        {"same way", {Square(0, 0, 10), Square(0, 0, 10)}, 4, 2},
        {"opposite ways", {Square(0, 0, 10), Square(0, 0, 10, false)}, 4, 0},
        {"three, one against", {Square(0, 0, 10), Square(0, 0, 10), Square(0, 0, 10, false)}, 4, 1},
    };
    for (const Case& c : cases) {
        Shape s;
        SweepResultOf(s, c.rings);
        s.MergeParallelEdges();
        ASSERT_EQ(s.EdgeCount(), c.edges) << c.name;
        for (int e = 0; e < s.EdgeCount(); e++) {
            EXPECT_EQ(s.EdgeWeight(e), c.weight) << c.name;
        }
        EXPECT_TRUE(ConsistentGraph(s)) << c.name;
    }
}

TEST_F(SweepTest, WindingsAroundEveryEdge)
{
    // Two squares merged into one of weight 2: outside 0, inside 2.
    Shape s;
    SweepResultOf(s, {Square(0, 0, 10), Square(0, 0, 10)});
    s.MergeParallelEdges();
    s.ComputeWindings(false);
    for (int e = 0; e < s.EdgeCount(); e++) {
        EXPECT_EQ(s.SweepResult(e).windingLeft, 2);
        EXPECT_EQ(s.SweepResult(e).windingRight, 0);
        EXPECT_EQ(s.SweepResult(e).visited, 1);
    }
    // Nested squares the same way round: the inner walk starts from the ray test's winding.
    Shape n;
    SweepResultOf(n, {Square(0, 0, 10), Square(2, 2, 6)});
    n.ComputeWindings(true);
    for (int e = 0; e < n.EdgeCount(); e++) {
        const bool inner = n.Point(n.Edge(e).tail).x >= 2 && n.Point(n.Edge(e).tail).x <= 8 &&
                           n.Point(n.Edge(e).tail).y >= 2 && n.Point(n.Edge(e).tail).y <= 8;
        EXPECT_EQ(n.SweepResult(e).windingLeft, inner ? 2 : 1) << e;
        EXPECT_EQ(n.SweepResult(e).windingRight, inner ? 1 : 0) << e;
    }
}

TEST_F(SweepTest, WindingAtCountsEndsAsHalves)
{
    Shape diamond, square;
    FillRings(diamond, {{{5, 0}, {0, 5}, {5, 10}, {10, 5}}});
    FillRings(square, {Square(0, 0, 10)});
    struct Case {
        const char* name;
        Shape* shape;
        double x, y;
        int winding;
    };
    const Case cases[] = {
        {"inside, below the top corner", &diamond, 5, 5, 1},
        {"below, under both corners", &diamond, 5, 20, 0},
        {"below the left corner", &diamond, 0, 7, 0},
        {"inside the square", &square, 5, 5, 1},
        {"on the left side: one half rounds away", &square, 0, 5, 0},
        {"above", &square, 5, -5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape->WindingAt(c.x, c.y), c.winding) << c.name;
    }
}

TEST_F(SweepTest, NormalizeBalanced)
{
    Shape nested, open, tiny;
    FillRings(nested, {Square(0, 0, 10), Square(2.01, 2, 6)});
    const int a = open.NewPoint(0, 0), b = open.NewPoint(1, 0), c = open.NewPoint(1, 1);
    open.NewEdge(a, b);
    open.NewEdge(b, c);
    tiny.NewPoint(0, 0);
    Shape r;
    ASSERT_EQ(r.NormalizeBalanced(&nested), 0);
    ExpectClean(r, "nested");
    EXPECT_EQ(r.EdgeCount(), 8);
    EXPECT_NEAR(ShapeArea(r), 64, 1e-9);  // the inner square snapped to 2 and made a hole
    EXPECT_EQ(r.NormalizeBalanced(&open), Shape::kRefused);
    EXPECT_EQ(r.NormalizeBalanced(&tiny), Shape::kDone);
    EXPECT_EQ(r.EdgeCount(), 0);
}

TEST_F(SweepTest, CoincidentPointsMergeWithinALine)
{
    Shape s;
    s.UsePointAux(true);
    for (double x : {3.0, 1.0, 3.0, 2.0, 1.0}) {
        s.NewPoint(x, 0);
    }
    s.PointAux(2).leftEdge = 7;
    s.PointAux(2).leftShape = &s;
    EXPECT_EQ(s.MergeCoincidentPoints(0, 5), 3);
    const int expected[] = {2, 0, 2, 1, 0};  // creation index -> merged index
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(s.PointAux(i).newIndex, expected[i]) << i;
    }
    EXPECT_EQ(s.Point(2).x, 3);
    EXPECT_EQ(s.PointAux(2).leftEdge, 7);  // the left edge of the run's first point that had one
}

TEST_F(SweepTest, BackReferencesFollowThePieces)
{
    // Two overlapping squares, each edge naming its path and piece and running 0..1.
    Shape src;
    src.UseBackRefs(true);
    const std::vector<Ring> rings = {Square(0, 0, 10), Square(5, 5, 10)};
    for (size_t r = 0; r < rings.size(); r++) {
        std::vector<int> ids;
        for (const auto& [x, y] : rings[r]) {
            ids.push_back(src.NewPoint(x, y));
        }
        for (size_t k = 0; k < ids.size(); k++) {
            const int e = src.NewEdge(ids[k], ids[(k + 1) % ids.size()]);
            src.BackRef(e) = {static_cast<int>(r) + 3, static_cast<int>(k), 0.0, 1.0};
        }
    }
    // Where each source piece runs, to check the parameters against.
    struct Piece {
        double x0, y0, x1, y1;
    };
    std::vector<std::vector<Piece>> pieces(rings.size());
    for (size_t r = 0; r < rings.size(); r++) {
        for (size_t k = 0; k < rings[r].size(); k++) {
            const auto& p = rings[r][k];
            const auto& q = rings[r][(k + 1) % rings[r].size()];
            pieces[r].push_back({p.first, p.second, q.first, q.second});
        }
    }
    Shape out;
    ASSERT_EQ(out.Normalize(&src, 1, false), 0);
    ASSERT_TRUE(out.HasFlags(Shape::kHasBackRefs));
    EXPECT_EQ(out.EdgeCount(), 8);
    for (int e = 0; e < out.EdgeCount(); e++) {
        const SHAPE_BACK_REF& ref = out.BackRef(e);
        ASSERT_TRUE(ref.pathIndex == 3 || ref.pathIndex == 4) << e;
        ASSERT_GE(ref.pieceIndex, 0);
        ASSERT_LT(ref.pieceIndex, 4);
        const Piece& p = pieces[ref.pathIndex - 3][ref.pieceIndex];
        auto param = [&](const SHAPE_POINT& pt) {
            const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
            return ((pt.x - p.x0) * dx + (pt.y - p.y0) * dy) / (dx * dx + dy * dy);
        };
        EXPECT_NEAR(ref.tStart, param(out.Point(out.Edge(e).tail)), 1e-12) << e;
        EXPECT_NEAR(ref.tEnd, param(out.Point(out.Edge(e).head)), 1e-12) << e;
        EXPECT_LT(ref.tStart, ref.tEnd) << e;  // the pieces keep their source's direction
    }
}

// Star-shaped ring with a random radius per corner, inside on the left.
Ring RandomStar(std::mt19937& rng, double cx, double cy, int corners)
{
    std::uniform_real_distribution<double> radius(5, 40);
    Ring ring;
    for (int i = 0; i < corners; i++) {
        const double a = -2 * M_PI * i / corners;
        const double r = std::round(radius(rng) * 64) / 64;
        ring.emplace_back(cx + std::round(r * std::cos(a) * 64) / 64, cy + std::round(r * std::sin(a) * 64) / 64);
    }
    return ring;
}

double Perimeter(const Shape& s)
{
    double sum = 0;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_POINT& a = s.Point(s.Edge(e).tail);
        const SHAPE_POINT& b = s.Point(s.Edge(e).head);
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

// Far from the origin the grid rounding went through single precision, coarser than the grid:
// some offsets and booleans there came out unbalanced. Moved by a whole number of grid steps,
// every result must come out of the sweep with the area it has near the origin.
TEST_F(SweepTest, OffsetsAndBooleansFarFromTheOrigin)
{
    std::mt19937 rng(524288);
    for (int k = 0; k < 12; k++) {
        const Ring a = RandomStar(rng, 50, 50, 5 + static_cast<int>(rng() % 30));
        const Ring b = RandomStar(rng, 40 + rng() % 20, 40 + rng() % 20, 5 + static_cast<int>(rng() % 30));
        std::vector<double> areas;
        for (double base : {0.0, 1e6, 1e8}) {
            auto moved = [&](const Ring& r) {
                Ring out = r;
                for (auto& p : out) {
                    p.first += base;
                    p.second -= base;
                }
                return out;
            };
            const std::string at = "star " + std::to_string(k) + " at " + std::to_string(base);
            Shape ca, cb;
            ASSERT_EQ(NormalizedRings(ca, {moved(a)}, 0), 0) << at;
            ASSERT_EQ(NormalizedRings(cb, {moved(b)}, 0), 0) << at;
            std::vector<double> here;
            // Points rounded at other places along the same outline move its area by slivers.
            std::vector<double> slack;
            for (int join = 0; join < 3; join++) {
                for (double width : {2.0, -1.5}) {
                    Shape raw, out;
                    ASSERT_EQ(raw.Offset(&ca, join, width, 90), 0) << at;
                    ASSERT_EQ(out.Normalize(&raw, 2, false), 0) << at << " join " << join << " width " << width;
                    ExpectClean(out, at);
                    here.push_back(ShapeArea(out));
                    slack.push_back(Perimeter(out) / 64);
                }
            }
            for (int op = 0; op < 4; op++) {
                Shape out;
                ASSERT_EQ(out.Boolean(&ca, &cb, op), 0) << at << " operation " << op;
                ExpectClean(out, at);
                here.push_back(ShapeArea(out));
                slack.push_back(Perimeter(out) / 64);
            }
            if (areas.empty()) {
                areas = here;
                continue;
            }
            for (size_t i = 0; i < here.size(); i++) {
                EXPECT_NEAR(here[i], areas[i], slack[i] + 1e-6) << at << " result " << i;
            }
        }
    }
}

// Parts swept together give each part's own edges, however the sweep orders its source's
// points: parts near each other (one sort word a point), bars row by row nearly in order,
// and parts so far apart that their grid places do not fit one word.
TEST_F(SweepTest, PartsSweptTogetherKeepTheirOwnEdges)
{
    struct Case {
        const char* name;
        double apart;
        bool bars;
    };
    const Case cases[] = {
        {"stars side by side", 300.0, false},
        {"bars beside stars", 300.0, true},
        {"stars far apart", 9e8, false},
        {"bars far apart", 9e8, true},
    };
    std::mt19937 rng(1103);
    for (const Case& c : cases) {
        std::vector<std::vector<Ring>> parts;
        for (int k = 0; k < 4; k++) {
            const double cx = (k % 2 ? 1 : -1) * c.apart, cy = (k < 2 ? -1 : 1) * c.apart;
            std::vector<Ring> part;
            if (c.bars) {
                for (int b = 0; b < 60; b++) {
                    part.push_back(Square(cx, cy + 2.0 * b, 4.0 + (b * 37) % 20));
                }
            } else {
                part.push_back(RandomStar(rng, cx, cy, 40));
                part.push_back(RandomStar(rng, cx + 20, cy + 10, 40));
            }
            parts.push_back(part);
        }
        std::set<EdgeKey> alone;
        std::vector<Ring> all;
        for (const std::vector<Ring>& part : parts) {
            Shape clean;
            ASSERT_EQ(NormalizedRings(clean, part, 1), 0) << c.name;
            const std::set<EdgeKey> edges = EdgeSet(clean);
            ASSERT_FALSE(edges.empty()) << c.name;
            alone.insert(edges.begin(), edges.end());
            all.insert(all.end(), part.begin(), part.end());
        }
        Shape together;
        ASSERT_EQ(NormalizedRings(together, all, 1), 0) << c.name;
        ExpectClean(together, c.name);
        EXPECT_EQ(EdgeSet(together), alone) << c.name;
        EXPECT_EQ(together.EdgeCount(), static_cast<int>(alone.size())) << c.name;
    }
}

// A tangle of 21 edges within 8 x 8 grid cells: an edge passing through a point of the line
// was looked for only on the points its inner neighbour's record started from, so one of its
// pieces ran through that point uncut, the windings disagreed and the result came out
// unbalanced.
TEST_F(SweepTest, TangleOnAFewGridCells)
{
    Ring ring = {{8, 4}, {2, 6}, {7, 0}, {3, 1}, {8, 4}, {1, 2}, {7, 6}, {8, 5}, {3, 8}, {8, 0}, {2, 6},
                 {3, 5}, {7, 7}, {6, 3}, {2, 1}, {0, 8}, {8, 5}, {3, 7}, {4, 6}, {6, 4}, {1, 4}};
    for (auto& p : ring) {
        p.first /= 32;
        p.second /= 32;
    }
    Shape raw;
    FillRings(raw, {ring});
    for (int rule = 0; rule < 3; rule++) {
        Shape s;
        ASSERT_EQ(s.Normalize(&raw, rule, false), 0) << rule;
        ExpectClean(s, "tangle");
        EXPECT_GT(s.EdgeCount(), 0);
    }
    EXPECT_FALSE(raw.HasFlags(Shape::kHasPointAux | Shape::kHasEdgeAux | Shape::kHasSweepSources));
}

// Random tangles of up to 24 edges on a few grid cells, where every edge passes through the
// cells of others: each must come out of the sweep clean under every fill rule.
TEST_F(SweepTest, RandomTanglesOnAFewGridCells)
{
    std::mt19937 rng(9);
    for (int k = 0; k < 200; k++) {
        const Ring ring = RandomTangle(rng);
        for (int rule = 0; rule < 3; rule++) {
            Shape s;
            ASSERT_EQ(NormalizedRings(s, {ring}, rule), 0) << k << " rule " << rule;
            ExpectClean(s, "tangle " + std::to_string(k));
        }
    }
}

// A sweep's result comes with the edges round every point in order (an offset of it does not
// order them again), whichever of the walk, the parallel merge or the keeping of the chosen
// edges put them so: ordering them once more must change no point's list.
TEST_F(SweepTest, ResultHasItsEdgesInOrderRoundEveryPoint)
{
    auto lists = [](const Shape& s) {
        std::vector<std::vector<int>> out(s.PointCount());
        for (int p = 0; p < s.PointCount(); p++) {
            int guard = s.EdgeCount() + 1;
            for (int e = s.Point(p).firstEdge; e >= 0 && guard-- > 0; e = s.NextEdgeAt(p, e)) {
                out[p].push_back(e);
            }
        }
        return out;
    };
    auto expectOrdered = [&](Shape& s, const std::string& name) {
        ExpectClean(s, name);
        EXPECT_FALSE(s.HasFlags(Shape::kEdgesUnsorted)) << name;
        const auto before = lists(s);
        s.SetFlags(Shape::kEdgesUnsorted, true);
        s.OrderEdgesAroundPoints();
        EXPECT_EQ(lists(s), before) << name;
    };
    std::vector<Ring> bars, shapes;
    for (int k = 0; k < 40; k++) {
        const double y = 2.0 * k, w = 20.0 + (k * 37) % 200;
        bars.push_back({{0, y}, {0, y + 4}, {w, y + 4}, {w, y}});
        shapes.push_back(CircleRing(5.0 * (k % 8), 4.0 * (k / 8), 4.0, 24, k % 3 != 0));
        shapes.push_back(Square(3.0 * (k % 5), 2.5 * (k / 5), 3.0 + k % 4, k % 2 == 0));
    }
    for (int rule = 0; rule < 3; rule++) {
        for (const auto& [name, rings] : {std::pair{"bars", bars}, std::pair{"shapes", shapes}}) {
            Shape s;
            ASSERT_EQ(NormalizedRings(s, rings, rule), 0) << name << " rule " << rule;
            EXPECT_GT(s.EdgeCount(), 0) << name;
            expectOrdered(s, std::string(name) + " rule " + std::to_string(rule));
        }
    }
    Shape a, b;
    ASSERT_EQ(NormalizedRings(a, bars, 1), 0);
    ASSERT_EQ(NormalizedRings(b, shapes, 1), 0);
    for (int op : {Shape::kUnion, Shape::kIntersection, Shape::kDifference, Shape::kSymmetricDifference}) {
        Shape s;
        ASSERT_EQ(s.Boolean(&a, &b, op), 0) << op;
        expectOrdered(s, "boolean " + std::to_string(op));
    }
    std::mt19937 rng(23);
    for (int k = 0; k < 60; k++) {
        Shape s;
        ASSERT_EQ(NormalizedRings(s, {RandomTangle(rng)}, k % 3), 0) << k;
        expectOrdered(s, "tangle " + std::to_string(k));
    }
}

// The sweep keeps its pools and working arrays per thread for the next one: a sweep after a
// larger one, with overlapping sides and crossings, must give what it gives on a fresh thread.
TEST_F(SweepTest, ResultKeepsRoomForItsEdgesOnly)
{
    // Copies of one circle: hundreds of edges swept, one circle's kept.
    std::vector<Ring> copies(200, CircleRing(1.0, 2.0, 5.0, 32));
    Shape clean;
    ASSERT_EQ(NormalizedRings(clean, copies, 1), 0);
    ExpectClean(clean, "copies");
    ASSERT_EQ(clean.EdgeCount(), 32);
    EXPECT_LE(clean.EdgeCapacity(), 2 * clean.EdgeCount() + 16);
    EXPECT_GE(clean.EdgeCapacity(), clean.EdgeCount());
    // The chain after a union reads it as before.
    Shape alone;
    ASSERT_EQ(NormalizedRings(alone, {CircleRing(1.0, 2.0, 5.0, 32)}, 1), 0);
    std::vector<double> areas;
    for (Shape* source : {&clean, &alone}) {
        Shape raw, outline;
        ASSERT_EQ(raw.Offset(source, 1, 1.5, 90), 0);
        ASSERT_EQ(outline.Normalize(&raw, 2, false), 0);
        areas.push_back(ShapeArea(outline));
    }
    EXPECT_NEAR(areas[0], M_PI * 6.5 * 6.5, 4.0);
    EXPECT_DOUBLE_EQ(areas[0], areas[1]);
    // It grows again when edges are added to it.
    const int before = clean.EdgeCount();
    for (int k = 0; k < 100; k++) {
        const int a = clean.NewPoint(100.0 + k, 0.0);
        const int b = clean.NewPoint(100.0 + k, 1.0);
        ASSERT_GE(clean.NewEdge(a, b), 0);
    }
    EXPECT_EQ(clean.EdgeCount(), before + 100);
    EXPECT_TRUE(ConsistentGraph(clean));
}

TEST_F(SweepTest, ResultDoesNotDependOnTheSweepsBefore)
{
    // Left-aligned bars overlapping each other's sides, and crossing circles.
    std::vector<Ring> small;
    for (int k = 0; k < 12; k++) {
        small.push_back(Square(0, 2.0 * k, 4.0 + k % 5));
        small.push_back(CircleRing(10.0 + 3.0 * k, 5.0, 4.0, 24));
    }
    auto edges = [](const std::vector<Ring>& rings) {
        Shape raw, clean;
        FillRings(raw, rings);
        EXPECT_EQ(clean.Normalize(&raw, 1, false), 0);
        std::vector<std::tuple<double, double, double, double>> out;
        for (int e = 0; e < clean.EdgeCount(); e++) {
            const SHAPE_POINT& t = clean.Point(clean.Edge(e).tail);
            const SHAPE_POINT& h = clean.Point(clean.Edge(e).head);
            out.emplace_back(t.x, t.y, h.x, h.y);
        }
        return out;
    };
    std::vector<std::tuple<double, double, double, double>> fresh;
    std::thread([&] { fresh = edges(small); }).join();
    ASSERT_FALSE(fresh.empty());
    std::vector<Ring> large;
    for (int k = 0; k < 300; k++) {
        large.push_back(Square(0, 1.5 * k, 3.0 + k % 17));
        large.push_back(CircleRing(5.0 * (k % 40), 3.0 * (k / 40), 6.0, 32));
    }
    EXPECT_FALSE(edges(large).empty());
    EXPECT_EQ(edges(small), fresh);
    EXPECT_EQ(edges(small), fresh);
}

}  // namespace
