/*
 * Checks how a path evaluates its records, and how it builds offset curves and stroke outlines. An
 * outline is written as records into a second path, which has to be flattened before its points
 * can be read. For areas the flattened path is filled into a raw Shape, and a second Shape
 * normalizes that, so overlapping parts count once. The circle tests measure distances from the
 * centre instead.
 */
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void CubicCircle(LivarotPath& p, double cx, double cy, double r)
{
    // CubicTo takes the end point and then the tangents at both ends, not control points. A
    // tangent is three times the arm to the control point: for r = 20 the arm is about 11.05 and k
    // about 33.14.
    const double k = 0.5522847498 * r * 3;
    p.MoveTo(cx + r, cy);
    p.CubicTo(cx, cy + r, 0, k, -k, 0);
    p.CubicTo(cx - r, cy, -k, 0, 0, -k);
    p.CubicTo(cx, cy - r, 0, -k, k, 0);
    p.CubicTo(cx + r, cy, k, 0, 0, k);
    p.Close();
}

TEST(LivarotPathEvaluate, PointsOnRecords)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(10, 0);
    p.EllipticArcTo(30, 0, 20, 20, 0, false, true);
    p.QuadRunTo(40, 0);
    p.AddQuadControl(35, 10);
    p.EndQuadRun(40, 0);
    struct Case {
        const char* name;
        int index;
        double t, x, y;
    };
    // The arc spans a chord of 20 with radius 20, so its centre is sqrt(300) from the chord and
    // its middle rises 20 - 17.32 = 2.68. The quadratic peaks at half its control height, 10 / 2 =
    // 5. Its run and control records both give that point.
    const Case cases[] = {
        {"line middle", 1, 0.5, 5, 0},
        {"move is the next record at 0", 0, 0.7, 0, 0},
        {"arc middle", 2, 0.5, 20, 20 - std::sqrt(300.0)},
        {"quadratic middle", 3, 0.5, 35, 5},
        {"control record", 4, 0.5, 35, 5},
        {"outside", 9, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that an index outside the path still writes (0, 0) and doesn't
        // leave the outputs untouched.
        double x = -1, y = -1, tx, ty;
        p.PointAndTangentAt(c.index, c.t, x, y, tx, ty);
        EXPECT_NEAR(x, c.x, 1e-6) << c.name;
        // The sign of y is dropped, so the side to which the arc bulges is not checked here.
        EXPECT_NEAR(std::fabs(y), c.y, 1e-6) << c.name;
    }
    double x, y, tx, ty;
    p.PointAndTangentAt(1, 0.5, x, y, tx, ty);
    // The tangent has length 1, although the line is 10 long.
    EXPECT_EQ(tx, 1);
    EXPECT_EQ(ty, 0);
}

// A move followed directly by a close used to bounce between the two records for ever.
TEST(LivarotPathEvaluate, MoveThenCloseEnds)
{
    LivarotPath p;
    p.MoveTo(3, 4);
    p.Close();
    double x = 0, y = 0;
    p.PointAt(0, 0.5, x, y);
    EXPECT_EQ(x, 3);
    p.PointAt(1, 0.5, x, y);
    EXPECT_EQ(y, 4);
}

TEST(LivarotPathEvaluate, Degenerate)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(0, 0.000001);
    p.EllipticArcTo(0, 0, 5, 5, 0, true, false);
    p.EllipticArcTo(0, 0, 5, 5, 0, false, false);
    p.CubicTo(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(p.IsDegeneratePiece(1, 0, 0));
    EXPECT_FALSE(p.IsDegeneratePiece(2, 0, 0));  // a large arc back to its start is a full turn
    // The same arc without the large flag covers nothing, so unlike record 2 it counts as
    // degenerate.
    EXPECT_TRUE(p.IsDegeneratePiece(3, 0, 0));
    EXPECT_TRUE(p.IsDegeneratePiece(4, 0, 0));
    EXPECT_TRUE(p.IsDegeneratePiece(0, 0, 0));
}

TEST(LivarotPathOutline, ShortPathsLeaveDestinationAlone)
{
    LivarotPath p, dest;
    dest.MoveTo(1, 1);
    p.MoveTo(0, 0);
    p.LineTo(1, 0);
    // Two records are too few for an outline, so the destination keeps just its own move.
    p.BuildOutline(&dest, 1, 0, 0, 4);
    EXPECT_EQ(dest.RecordCount(), 1);
}

TEST(LivarotPathOutline, Joins)
{
    LivarotPath dest;
    dest.MoveTo(0, 0);
    LivarotPath::OutlineJoin(&dest, 1, 0, 0, 0, 1, 0, 1, 2, 4);
    EXPECT_EQ(dest.RecordCount(), 1);  // equal normals add nothing
    LivarotPath::OutlineJoin(&dest, 1, 0, 0, 1, 0, 0, 1, -2, 4);
    ASSERT_EQ(dest.RecordCount(), 2);
    EXPECT_EQ(dest.Record(1).Kind(), LivarotPath::kArc);
    // The offset of -2 gives a positive radius, enlarged by one part in ten thousand: 2.0002.
    EXPECT_DOUBLE_EQ(dest.Record(1).rx, 2 * 1.0001);
}

TEST(LivarotPathOutline, OffsetCircleStaysRound)
{
    LivarotPath circle, out;
    CubicCircle(circle, 0, 0, 20);
    circle.OutlineForward(&out, 1, 2, 4);
    out.FlattenPlain(0.01);
    ASSERT_GT(out.PointCount(), 10);
    const double first = std::hypot(out.Point(0).x, out.Point(0).y);
    // Either side of the circle is accepted, 20 + 2 or 20 - 2. The loop then holds all points to
    // the side of the first one, so a mixture fails.
    EXPECT_TRUE(std::fabs(first - 22) < 0.1 || std::fabs(first - 18) < 0.1) << first;
    for (int i = 0; i < out.PointCount(); i++) {
        EXPECT_NEAR(std::hypot(out.Point(i).x, out.Point(i).y), first, 0.1) << i;
    }
}

TEST(LivarotPathOutline, StrokeAreasByCap)
{
    struct Case {
        const char* name;
        int cap;
        double area;
        double tolerance;
    };
    // The line is 10 long and reaches 1 to each side, so the butt area is 20. Square caps add 2 at
    // each end, pointed ones a triangle of area 1, and round ones two half circles, π together.
    // Round caps get a wider tolerance because flattening replaces arcs with chords.
    const Case cases[] = {
        {"butt", 0, 20, 1e-6},
        {"square", 1, 24, 1e-6},
        {"pointed", 3, 22, 1e-6},
        {"round", 2, 20 + M_PI, 0.1},
    };
    for (const Case& c : cases) {
        LivarotPath line, out;
        line.MoveTo(0, 0);
        // The middle point doesn't change the area, but without it the path would have two records
        // and give no outline.
        line.LineTo(5, 0);
        line.LineTo(10, 0);
        line.BuildOutline(&out, 1, 0, c.cap, 4);
        out.FlattenPlain(0.01);
        Shape raw, clean;
        out.Fill(&raw, 0, false, true, false);
        ASSERT_EQ(clean.Normalize(&raw, 1, false), 0) << c.name;
        EXPECT_NEAR(pathtest::ShapeArea(clean), c.area, c.tolerance) << c.name;
    }
}

TEST(LivarotPathOutline, ClosedSquareGivesARing)
{
    LivarotPath square, out;
    pathtest::AddRing(square, pathtest::Square(0, 0, 10));
    square.BuildOutline(&out, 1, 2, 0, 4);
    out.FlattenPlain(0.01);
    Shape raw, clean;
    out.Fill(&raw, 0, false, true, false);
    // The inner side passes through the corners themselves: filled non-zero, that stays inside the band.
    ASSERT_EQ(clean.Normalize(&raw, 1, false), 0);
    // A width of 1 on a square of side 10 leaves an outer square of side 12 and a hole of side 8:
    // 144 - 64 = 80.
    EXPECT_NEAR(pathtest::ShapeArea(clean), 144 - 64, 1e-6);
}

}  // namespace

namespace {

TEST(LivarotPathOutline, FlattenAgainstSourceFollowsTheOffset)
{
    LivarotPath circle, out;
    CubicCircle(circle, 0, 0, 20);
    circle.OutlineForward(&out, 1, 2, 4);
    // The source path and the offset must be the ones the outline was made with, because the
    // flattened points are checked against them.
    out.FlattenAgainstSource(&circle, 0.01, 2);
    ASSERT_GT(out.PointCount(), 10);
    const double first = std::hypot(out.Point(0).x, out.Point(0).y);
    for (int i = 0; i < out.PointCount(); i++) {
        EXPECT_NEAR(std::hypot(out.Point(i).x, out.Point(i).y), first, 0.1) << i;
    }
}

// An offset wider than the curve's radius folds back on itself; the check frames the fold with
// true offset points and never produces non-finite ones.
TEST(LivarotPathOutline, FoldedOffsetStaysFinite)
{
    LivarotPath curve, out;
    curve.MoveTo(0, 0);
    curve.CubicTo(10, 0, 30, 30, 30, -30);
    curve.LineTo(10, 10);
    curve.OutlineForward(&out, 0, 15, 4);
    out.FlattenAgainstSource(&curve, 0.05, 15);
    ASSERT_GT(out.PointCount(), 2);
    for (int i = 0; i < out.PointCount(); i++) {
        EXPECT_TRUE(std::isfinite(out.Point(i).x) && std::isfinite(out.Point(i).y));
    }
}

}  // namespace
