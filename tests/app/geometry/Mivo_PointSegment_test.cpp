/*
 * Checks small point and segment helpers: distance, midpoint, angle, intersection, offsetting,
 * projection and a line fit. The functions are independent of one another, and most cases are
 * tables with a named row for each situation. Much of the attention goes to degenerate input,
 * where a direction or slope does not exist: these calls return a base point, leave an output
 * alone or copy their input. Several outputs are therefore preset to values that would reveal an
 * unwanted write.
 */
#include "app/geometry/Mivo_PointSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Pt = CQV_Point<double>;

TEST(PointSegment, DistanceAndMidPoint)
{
    EXPECT_DOUBLE_EQ(Mivo_Distance(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(Mivo_DistancePoints(Pt(-1, -1), Pt(2, 3)), 5.0);
    Pt m;
    Mivo_MidPoint(Pt(1, 2), Pt(3, -6), m);
    EXPECT_EQ(m, Pt(2, -2));
    double x = 0, y = 0;
    Mivo_MidPointXY(x, y, 1, 2, 3, -6);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, -2);
}

// The result is the second direction's angle minus the first's, in degrees and without wrapping.
// In the last row that is about 180 - (-90) = 270, and a caller wanting -90 has to normalise it.
TEST(PointSegment, AngleBetweenLines)
{
    struct Case {
        std::string name;
        double l1[4], l2[4];
        double expected;
    };
    const std::vector<Case> cases = {
        {"x axis against y axis", {0, 0, 1, 0}, {0, 0, 0, 1}, 90.0},
        {"same direction", {0, 0, 2, 2}, {5, 5, 6, 6}, 0.0},
        {"against -x with small negative dy stays near -180", {0, 0, 1, 0}, {0, 0, -1, -1e-6}, -180.0},
        {"not normalised past 180", {0, 0, 0, -1}, {0, 0, -1, 1e-9}, 270.0},
    };
    for (const Case& c : cases) {
        const double a = Mivo_AngleBetweenLines(c.l1[0], c.l1[1], c.l1[2], c.l1[3],
                                                c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        EXPECT_NEAR(a, c.expected, 1e-3) << c.name;
    }
}

// The code is 1 for a hit, 0 when the lines cross outside a segment, 2 for collinear and -1 for
// parallel. Ends belong to the segment, so touching counts as a hit. In the first miss the lines
// meet at (2, 2), past A's end at (1, 1). A zero-length segment has a zero cross product with
// anything, hence code 2.
TEST(PointSegment, SegmentIntersection)
{
    struct Case {
        std::string name;
        double s[8];
        int result;
        double x, y;
    };
    const std::vector<Case> cases = {
        {"crossing diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, 1, 1, 1},
        {"touching at a shared end", {0, 0, 1, 0, 1, 0, 1, 5}, 1, 1, 0},
        {"T-junction end on the other's inside", {0, 0, 4, 0, 2, 0, 2, 3}, 1, 2, 0},
        {"lines cross beyond segment A", {0, 0, 1, 1, 0, 4, 4, 0}, 0, 0, 0},
        {"lines cross beyond segment B", {0, 0, 4, 4, 0, 3, 1, 2.5}, 0, 0, 0},
        {"collinear", {0, 0, 1, 0, 2, 0, 3, 0}, 2, 0, 0},
        {"parallel apart", {0, 0, 1, 0, 0, 1, 1, 1}, -1, 0, 0},
        {"zero-length segment counts as collinear", {0, 0, 0, 0, 3, 4, 5, 6}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        double x = -99, y = -99;
        const int r = Mivo_SegmentIntersection(x, y, c.s[0], c.s[1], c.s[2], c.s[3],
                                               c.s[4], c.s[5], c.s[6], c.s[7]);
        EXPECT_EQ(r, c.result) << c.name;
        if (c.result == 1) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.name;
            EXPECT_NEAR(y, c.y, 1e-12) << c.name;
        } else {
            EXPECT_EQ(x, -99) << c.name << ": out values written without a hit";
        }
    }
}

// Comparisons with NaN are false, so the range checks must be written in a way that accepts a hit
// on proof and does not merely reject a known miss.
TEST(PointSegment, SegmentIntersectionNaNIsNoHit)
{
    double x = 0, y = 0;
    EXPECT_EQ(Mivo_SegmentIntersection(x, y, 0, 0, NAN, 1, 0, 1, 1, 0), 0);
}

// The first point is moved at right angles to the direction towards the second. With the flag true
// a unit direction (dx, dy) turns into (dy, -dx), so (1, 0) gives (0, -1) and (0, 1) gives (1, 0).
// Coincident points have no direction, and the point stays where it is.
TEST(PointSegment, OffsetPointPerpendicular)
{
    Pt out;
    Mivo_OffsetPointPerpendicular(Pt(0, 0), Pt(10, 0), out, true, 2);
    EXPECT_EQ(out, Pt(0, -2));
    Mivo_OffsetPointPerpendicular(Pt(0, 0), Pt(10, 0), out, false, 2);
    EXPECT_EQ(out, Pt(0, 2));
    Mivo_OffsetPointPerpendicular(Pt(0, 0), Pt(0, 5), out, true, 1);
    EXPECT_EQ(out, Pt(1, 0));
    Mivo_OffsetPointPerpendicular(Pt(3, 4), Pt(3, 4), out, true, 7);
    EXPECT_EQ(out, Pt(3, 4));
}

// The projection is clamped to the segment, so (-3, 4) is measured to the start: the root of 9 +
// 16 is 5. The nearest point is an optional output.
TEST(PointSegment, DistancePointToSegment)
{
    struct Case {
        std::string name;
        Pt p, a, b;
        double distance;
        Pt nearest;
    };
    const std::vector<Case> cases = {
        {"above the inside", Pt(5, 3), Pt(0, 0), Pt(10, 0), 3, Pt(5, 0)},
        {"before the start", Pt(-3, 4), Pt(0, 0), Pt(10, 0), 5, Pt(0, 0)},
        {"past the end", Pt(13, -4), Pt(0, 0), Pt(10, 0), 5, Pt(10, 0)},
        {"on the segment", Pt(2, 2), Pt(0, 0), Pt(4, 4), 0, Pt(2, 2)},
    };
    for (const Case& c : cases) {
        Pt n(-1, -1);
        EXPECT_NEAR(Mivo_DistancePointToSegment(c.p, c.a, c.b, &n), c.distance, 1e-12) << c.name;
        EXPECT_NEAR(n.x, c.nearest.x, 1e-12) << c.name;
        EXPECT_NEAR(n.y, c.nearest.y, 1e-12) << c.name;
        EXPECT_NEAR(Mivo_DistancePointToSegment(c.p, c.a, c.b), c.distance, 1e-12) << c.name;
    }
    // For a segment of zero length the distance to its single point is returned, but the nearest
    // point is not written. Callers must set it beforehand if they read it.
    Pt untouched(7, 7);
    EXPECT_DOUBLE_EQ(Mivo_DistancePointToSegment(Pt(3, 4), Pt(0, 0), Pt(0, 0), &untouched), 5.0);
    EXPECT_EQ(untouched, Pt(7, 7));
}

// The first two points give just the direction, and the walk starts from the third: (1, 1) + 10 *
// (0.6, 0.8) = (7, 9). Without a direction the third point itself is returned.
TEST(PointSegment, PointAlongDirection)
{
    Pt out;
    Mivo_PointAlongDirection(Pt(0, 0), Pt(3, 4), Pt(1, 1), out, 10);
    EXPECT_NEAR(out.x, 7, 1e-12);
    EXPECT_NEAR(out.y, 9, 1e-12);
    Mivo_PointAlongDirection(Pt(2, 2), Pt(2, 2), Pt(1, 1), out, 10);
    EXPECT_EQ(out, Pt(1, 1));
}

// The output receives the fitted y for each x and not the slope and intercept. These samples lie
// exactly on y = 1 + 2x, so the fit reproduces them behind the value already there.
TEST(PointSegment, FitLeastSquaresLine)
{
    std::vector<double> out = {42};
    Mivo_FitLeastSquaresLine({0, 1, 2, 3}, {1, 3, 5, 7}, out);
    ASSERT_EQ(out.size(), 5u) << "the output is appended to, not cleared";
    EXPECT_DOUBLE_EQ(out[0], 42);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i + 1], 1 + 2 * i, 1e-12);

    std::vector<double> ys = {4, 5, 6};
    out = {1};
    // Equal x values leave the slope undefined. In this branch the output is replaced by the y
    // values, not extended, so the old 1 is gone.
    Mivo_FitLeastSquaresLine({2, 2, 2}, ys, out);
    EXPECT_EQ(out, ys) << "a degenerate fit copies the y values";
    // Input and output are the same vector here, so the copy must cope with being assigned to
    // itself.
    Mivo_FitLeastSquaresLine({}, ys, ys);
    EXPECT_EQ(ys, (std::vector<double>{4, 5, 6}));
}

TEST(PointSegment, FitLeastSquaresLineShortY)
{
    // Regression: a y vector shorter than the x vector was read past its end.
    std::vector<double> out;
    // The fit uses as many pairs as both vectors can supply, three here. They lie on y = x, so the
    // third value is 2 and the surplus x values add no output.
    Mivo_FitLeastSquaresLine({0, 1, 2, 3, 4, 5}, {0, 1, 2}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[2], 2, 1e-12);
}

}  // namespace
