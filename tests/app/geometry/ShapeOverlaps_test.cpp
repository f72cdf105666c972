// Edges that lie along one line and overlap, swept as their elementary stretches.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pathtest::Ring;

std::vector<Ring> NestedCornerSquares(int n, bool insideLeft = true)
{
    std::vector<Ring> rings;
    for (int k = 1; k <= n; k++) {
        rings.push_back(pathtest::Square(0, 0, 3.0 * k, insideLeft));
    }
    return rings;
}

// The sides of nested squares sharing a corner overlap along two lines; a line that lies on
// an outline but carries no side of the result (two squares side by side) must go.
TEST(ShapeOverlaps, UnionsOfOverlappingSides)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        int rule;
        double area;
    };
    std::vector<Ring> sideBySide = {pathtest::Square(0, 0, 4), pathtest::Square(4, 0, 4), pathtest::Square(8, 1, 2)};
    std::vector<Ring> opposite = NestedCornerSquares(5);
    opposite.push_back(pathtest::Square(0, 0, 9, false));  // cancels inside the two largest
    const Case cases[] = {
        {"30 nested squares, non-zero", NestedCornerSquares(30), 1, 90.0 * 90.0},
        {"30 nested squares, odd-even", NestedCornerSquares(30), 0,
         // rings 30, 28, ... 2 minus those inside them: the odd bands
         [] {
             double a = 0;
             for (int k = 30; k >= 1; k--) a += (k % 2 == 0 ? 1 : -1) * 9.0 * k * k;
             return a;
         }()},
        {"squares side by side", sideBySide, 1, 16.0 + 16.0 + 4.0},
        // Windings 4, 3, 2, 2, 1 from the corner out: the odd bands are 3..6 and 12..15.
        {"a square turned the other way inside the nest", opposite, 0, 6.0 * 6.0 - 9.0 + 15.0 * 15.0 - 12.0 * 12.0},
        // Two sides on one line: ending together, starting together, one within the other.
        {"a square in the corner of another, non-zero", {pathtest::Square(0, 0, 4), pathtest::Square(2, 2, 2)}, 1, 16.0},
        {"a square in the corner of another, odd-even", {pathtest::Square(0, 0, 4), pathtest::Square(2, 2, 2)}, 0, 12.0},
        {"a square half over another", {pathtest::Square(0, 0, 4), pathtest::Square(0, 2, 4)}, 1, 24.0},
        {"a square set in the side of another", {pathtest::Square(0, 0, 6), pathtest::Square(6, 2, 2)}, 1, 40.0},
        {"five copies of one square", std::vector<Ring>(5, pathtest::Square(2, 2, 7)), 1, 49.0},
        {"a square and its reverse", {pathtest::Square(2, 2, 7), pathtest::Square(2, 2, 7, false)}, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape raw, result;
        pathtest::FillRings(raw, c.rings);
        const int points = raw.PointCount(), edges = raw.EdgeCount();
        ASSERT_EQ(result.Normalize(&raw, c.rule, false), 0);
        EXPECT_NEAR(pathtest::ShapeArea(result), c.area, 1e-6);
        EXPECT_TRUE(result.IsBalanced(true));
        EXPECT_TRUE(pathtest::ConsistentGraph(result));
        // The stretches added for the sweep are gone from the source again.
        EXPECT_EQ(raw.PointCount(), points);
        EXPECT_EQ(raw.EdgeCount(), edges);
        EXPECT_TRUE(pathtest::ConsistentGraph(raw));
        EXPECT_TRUE(raw.IsBalanced(true));
    }
}

// Slanted sides along one line are found whatever the scale: a triangle inside a larger one
// sharing its slanted side (slope 3:2, directions a common multiple of each other) and its
// base. At the largest scale (coordinates up to 9.6e8, within the sweep's limit) the grid
// steps of a side no longer fit 32 bits.
TEST(ShapeOverlaps, SlantedSharedSidesAtEveryScale)
{
    for (double scale : {1.0, 1000.0, 1.2e8}) {
        SCOPED_TRACE(scale);
        const Ring inner = {{0, 0}, {2 * scale, 3 * scale}, {4 * scale, 0}};
        const Ring outer = {{0, 0}, {4 * scale, 6 * scale}, {8 * scale, 0}};
        const double unit = scale * scale;
        for (const auto& [rule, area] : {std::pair{1, 24.0 * unit}, std::pair{0, 18.0 * unit}}) {
            Shape raw, result;
            pathtest::FillRings(raw, {inner, outer});
            ASSERT_EQ(result.Normalize(&raw, rule, false), 0) << "rule " << rule;
            EXPECT_NEAR(pathtest::ShapeArea(result), area, 1e-9 * area) << "rule " << rule;
            EXPECT_TRUE(result.IsBalanced(true));
            EXPECT_TRUE(pathtest::ConsistentGraph(result));
        }
    }
}

// The union of nested squares is the largest: no side of a smaller one survives inside it,
// and every result point lies on the largest square's outline.
TEST(ShapeOverlaps, NestedSquaresLeaveOnlyTheLargest)
{
    Shape result;
    ASSERT_EQ(pathtest::NormalizedRings(result, NestedCornerSquares(40), 1), 0);
    ASSERT_GT(result.EdgeCount(), 0);
    for (int p = 0; p < result.PointCount(); p++) {
        const SHAPE_POINT& q = result.Point(p);
        if (q.inDegree + q.outDegree == 0) {
            continue;
        }
        EXPECT_TRUE(q.x == 0 || q.y == 0 || q.x == 120 || q.y == 120) << q.x << " " << q.y;
    }
}

// A boolean whose sources each hold overlapping sides, and share sides with each other.
TEST(ShapeOverlaps, BooleansOfNestedSquares)
{
    Shape a, b;
    ASSERT_EQ(pathtest::NormalizedRings(a, NestedCornerSquares(8), 2), 0);
    std::vector<Ring> shifted;
    for (int k = 1; k <= 6; k++) {
        shifted.push_back(pathtest::Square(12, 0, 3.0 * k));
    }
    ASSERT_EQ(pathtest::NormalizedRings(b, shifted, 2), 0);
    struct Case {
        int op;
        double area;
    } cases[] = {
        {Shape::kUnion, 24.0 * 24.0 + 18.0 * 6.0},
        {Shape::kIntersection, 12.0 * 18.0},
        {Shape::kDifference, 24.0 * 24.0 - 12.0 * 18.0},
        {Shape::kSymmetricDifference, 24.0 * 24.0 - 12.0 * 18.0 + 18.0 * 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Shape r;
        ASSERT_EQ(r.Boolean(&a, &b, c.op), 0);
        EXPECT_NEAR(pathtest::ShapeArea(r), c.area, 1e-6);
        EXPECT_TRUE(r.IsBalanced(true));
    }
}

}  // namespace
