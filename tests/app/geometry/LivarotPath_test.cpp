/*
 * Drives LivarotPath through its working cycle: build calls append records, flattening turns the
 * records into a polyline, and fitting turns a polyline back into records. The tests inspect
 * records and points by index, so the order of the build calls decides which number each assertion
 * looks at. Flattening is tried in three forms that share one point list but differ in what they
 * keep about the source record, and fitting reads whatever points were left by flattening or
 * appended by hand. Tolerances are given in path units, and degenerate input such as a zero chord,
 * a zero step or a NaN point must still come to an end.
 */
#include "app/geometry/LivarotPath.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

int Kind(const LivarotPath& p, int i) { return p.Record(i).Kind(); }

// Drawing needs a current sub-path, so the first LineTo turns into a move to its own target, and
// the result 0 is that record's index. A fresh record has no link to a polyline yet, which shows
// as source piece -1 with end 1.0.
TEST(LivarotPathBuild, LineToWithoutSubPathBecomesMove)
{
    LivarotPath p;
    EXPECT_EQ(p.LineTo(3, 4), 0);
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(Kind(p, 0), LivarotPath::kMove);
    EXPECT_EQ(p.Record(0).sourcePiece, -1);
    EXPECT_EQ(p.Record(0).sourceEnd, 1.0);
}

// The move record carries the length of its sub-path, and both a following MoveTo and a Close
// bring it up to date. Records 0 to 2 are the first sub-path, and 3 to 6 the second with its
// close.
TEST(LivarotPathBuild, SubPathCounts)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(1, 0);
    p.LineTo(1, 1);
    p.MoveTo(5, 5);
    EXPECT_EQ(p.Record(0).count, 3);  // move and two lines
    p.LineTo(6, 5);
    p.LineTo(6, 6);
    EXPECT_EQ(p.Close(), 6);
    EXPECT_EQ(p.Record(3).count, 4);  // move, two lines, close
    // With no sub-path open any more, Close reports -1 and adds nothing, so the count stays at
    // seven.
    EXPECT_EQ(p.Close(), -1);
    EXPECT_EQ(p.RecordCount(), 7);
}

// A quadratic run takes one record for itself and one for each control point, giving four here
// with the move. Closing while the run is still open discards the run and both controls, so the
// close lands at index 1.
TEST(LivarotPathBuild, QuadRunRemovedByClose)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.QuadRunTo(10, 0);
    p.AddQuadControl(2, 2);
    p.AddQuadControl(4, 2);
    EXPECT_EQ(p.RecordCount(), 4);
    p.Close();
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(Kind(p, 1), LivarotPath::kClose);
}

// BeginQuadRun opens a run without an end point. The next LineTo supplies it: the run ends at (4,
// 0), its open flag is cleared, and the line itself still follows as record 3, after the run at 1
// and its control at 2.
TEST(LivarotPathBuild, OpenRunEndsAtNextLine)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    EXPECT_EQ(p.BeginQuadRun(), 1);
    p.AddQuadControl(1, 1);
    p.LineTo(4, 0);
    ASSERT_EQ(p.RecordCount(), 4);
    EXPECT_EQ(Kind(p, 1), LivarotPath::kQuadRun);
    EXPECT_EQ(p.Record(1).count, 1);
    EXPECT_EQ(p.Record(1).x, 4);
    EXPECT_EQ(Kind(p, 3), LivarotPath::kLine);
    EXPECT_EQ(p.StateFlags() & LivarotPath::kRunOpen, 0);
}

// Outside a run a control point has no curve to shape, so its position is used as the target of a
// straight line.
TEST(LivarotPathBuild, ControlWithoutRunIsLine)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.AddQuadControl(1, 1);
    EXPECT_EQ(Kind(p, 1), LivarotPath::kLine);
}

TEST(LivarotPathBuild, WeightedRecordsCarryWeight)
{
    LivarotPath p;
    p.MoveToWeighted(0, 0, 2);
    p.LineToWeighted(1, 0, 3);
    EXPECT_TRUE(p.Record(1).IsWeighted());
    EXPECT_EQ(p.Record(1).weight, 3);
    // The run becomes record 2 and its control record 3. The control is added through the call
    // that takes no weight, yet inside a weighted run it is stored as weighted, with the neutral
    // weight 1.
    p.BeginQuadRunWeighted();
    p.AddQuadControl(2, 2);
    EXPECT_TRUE(p.Record(3).IsWeighted());
    EXPECT_EQ(p.Record(3).weight, 1);
}

// Appending returns the new point's index, or -1 when nothing was added. A repeated position is
// dropped for a line point but stored for a move, because the move starts a new part of the
// polyline. A kept point copies the last position and is refused directly after a move.
TEST(LivarotPathPolyline, RepeatsAndKeptPoints)
{
    LivarotPath p;
    EXPECT_EQ(p.AppendPoint(1, 1, true), 0);
    EXPECT_EQ(p.AppendKeptPoint(), -1);  // after a move-to point
    EXPECT_EQ(p.AppendPoint(1, 1, false), -1);
    EXPECT_EQ(p.AppendPoint(1, 1, true), 1);
    EXPECT_EQ(p.AppendPoint(2, 1, false), 2);
    EXPECT_EQ(p.AppendKeptPoint(), 3);
    EXPECT_EQ(p.Point(3).flag, LivarotPath::kPointKept);
    EXPECT_EQ(p.Point(3).x, 2);
}

// Points stored without origins cannot serve as points with origins, so changing the mode empties
// the list. Asking for the mode already in force must leave the points alone, which the second
// call checks.
TEST(LivarotPathPolyline, SwitchingOriginsEmptiesOnce)
{
    LivarotPath p;
    p.AppendPoint(0, 0, true);
    p.AppendPoint(1, 0, false);
    p.SetPointOrigins(true);
    EXPECT_EQ(p.PointCount(), 0);
    p.AppendPointWithOrigin(0, 0, true, 3, 0.5);
    p.SetPointOrigins(true);
    ASSERT_EQ(p.PointCount(), 1);
    EXPECT_EQ(p.Point(0).piece, 3);
}

// The return value is just the sign of the signed measure handed out through the optional pointer,
// and an empty polyline gives 0. The test ties sign and measure together without fixing which
// winding is positive.
TEST(LivarotPathPolyline, Orientation)
{
    LivarotPath p;
    EXPECT_EQ(p.PolylineOrientation(), 0);
    for (auto [x, y] : pathtest::Square(0, 0, 1)) {
        p.AppendPoint(x, y, p.PointCount() == 0);
    }
    double v = 0;
    const int s = p.PolylineOrientation(&v);
    EXPECT_EQ(s, v > 0 ? 1 : -1);
    EXPECT_DOUBLE_EQ(std::fabs(v), 2.0);
}

// Makes five records, 0 to 4. The fourth side is drawn by the Close alone, so flattening has to
// add the return to (0, 0) itself.
void ClosedSquare(LivarotPath& p)
{
    p.MoveTo(0, 0);
    p.LineTo(10, 0);
    p.LineTo(10, 10);
    p.LineTo(0, 10);
    p.Close();
}

TEST(LivarotPathFlatten, SingleMove)
{
    LivarotPath p;
    p.MoveTo(1, 2);
    p.Flatten(1);
    ASSERT_EQ(p.PointCount(), 1);
    EXPECT_EQ(p.Point(0).flag, LivarotPath::kPointMove);
}

// An origin is a record index plus the parameter on that record. The move gives t = 0 and a
// straight piece gives its end, t = 1. The close yields a fifth point back at (0, 0), flagged as
// an ordinary line point.
TEST(LivarotPathFlatten, ClosedSquareOrigins)
{
    LivarotPath p;
    ClosedSquare(p);
    p.Flatten(1);
    ASSERT_EQ(p.PointCount(), 5);
    const int pieces[] = {0, 1, 2, 3, 4};
    const double ts[] = {0, 1, 1, 1, 1};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(p.Point(i).piece, pieces[i]) << i;
        EXPECT_EQ(p.Point(i).t, ts[i]) << i;
    }
    EXPECT_EQ(p.Point(4).x, 0);
    EXPECT_EQ(p.Point(4).flag, LivarotPath::kPointLine);
}

// The plain form keeps no origin on the points. It writes the link the other way, storing in each
// record the index of the polyline point where that record ends. One point per record makes the
// two numbers equal here.
TEST(LivarotPathFlatten, PlainWritesEndPointIndex)
{
    LivarotPath p;
    ClosedSquare(p);
    p.FlattenPlain(1);
    EXPECT_FALSE(p.HasPointOrigins());
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(p.Record(i).sourcePiece, i);
    }
}

// The cubic is given by end tangents. Both equal the chord (10, 0), so the curve is the straight x
// = 10t, and the two tolerance-driven forms need no inner point. The stepped form spaces points by
// length and must add some.
TEST(LivarotPathFlatten, StraightCubic)
{
    for (int mode = 0; mode < 2; mode++) {
        LivarotPath p;
        p.MoveTo(0, 0);
        p.CubicTo(10, 0, 10, 0, 10, 0);
        mode == 0 ? p.Flatten(0.5) : p.FlattenPlain(0.5);
        EXPECT_EQ(p.PointCount(), 2) << mode;
    }
    LivarotPath s;
    s.MoveTo(0, 0);
    s.CubicTo(10, 0, 10, 0, 10, 0);
    s.FlattenStepped(0.5);
    EXPECT_GT(s.PointCount(), 2);
    for (int i = 1; i < s.PointCount(); i++) {
        // At precision 0.5 neighbours may be at most 2 apart, which is four times the precision.
        // The small extra term allows for rounding.
        EXPECT_LE(s.Point(i).x - s.Point(i - 1).x, 2.0 + 1e-9);
    }
}

TEST(LivarotPathFlatten, SteppedLines)
{
    struct Case {
        const char* name;
        double length;
        std::vector<double> xs;
    };
    // Precision 0.25 gives points one unit apart. Both lengths are whole multiples of that step,
    // so the last step falls on the end point, which must appear once and not twice.
    const Case cases[] = {{"length 3", 3, {0, 1, 2, 3}}, {"length 2", 2, {0, 1, 2}}};
    for (const Case& c : cases) {
        LivarotPath p;
        p.MoveTo(0, 0);
        p.LineTo(c.length, 0);
        p.FlattenStepped(0.25);
        ASSERT_EQ(p.PointCount(), static_cast<int>(c.xs.size())) << c.name;
        for (size_t i = 0; i < c.xs.size(); i++) {
            EXPECT_DOUBLE_EQ(p.Point(static_cast<int>(i)).x, c.xs[i]) << c.name;
        }
    }
}

// The chord of 20 with radius 10 puts the centre at (10, 0). The same 33 points come out for each
// of the three precisions, so the number of steps on this arc does not follow the tolerance. The
// loop measures the inner points against the circle.
TEST(LivarotPathFlatten, HalfCircleArc)
{
    for (double precision : {0.01, 1.0, 10.0}) {
        LivarotPath p;
        p.MoveTo(0, 0);
        p.EllipticArcTo(20, 0, 10, 10, 0, false, true);
        p.Flatten(precision);
        ASSERT_EQ(p.PointCount(), 33) << precision;
        for (int i = 1; i < 32; i++) {
            EXPECT_NEAR(std::hypot(p.Point(i).x - 10, p.Point(i).y), 10, 1e-9);
        }
    }
}

// A zero chord used to divide by zero and put NaN points into the polyline.
TEST(LivarotPathFlatten, ArcWithZeroChordMakesNoNaN)
{
    LivarotPath p;
    p.MoveTo(5, 5);
    p.EllipticArcTo(5, 5, 10, 10, 0, true, true);
    p.Flatten(1);
    for (int i = 0; i < p.PointCount(); i++) {
        EXPECT_TRUE(std::isfinite(p.Point(i).x) && std::isfinite(p.Point(i).y));
    }
}

// The mark is record 2 and adds a point of its own at (10, 0), repeating the line's end at index
// 1. The cubic must go on from that repeated point, which is why the first inner point is looked
// up at index 3.
TEST(LivarotPathFlatten, KeptMarkThenCubic)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(10, 0);
    p.KeepPoint();
    p.CubicTo(20, 10, 10, 0, 0, 10);
    p.FlattenPlain(0.1);
    ASSERT_GT(p.PointCount(), 4);
    EXPECT_EQ(p.Point(2).flag, LivarotPath::kPointKept);
    EXPECT_EQ(p.Point(2).x, 10);
    EXPECT_EQ(p.Record(2).sourcePiece, 2);
    // The cubic starts from the kept point: its first inner point lies near (10, 0).
    EXPECT_LT(std::hypot(p.Point(3).x - 10, p.Point(3).y), 5);
}

// Between two neighbouring controls the run passes through their midpoint, here (15, 10), where
// one quadratic ends and the next begins. Exact comparison works because the joint is emitted as a
// piece end and its coordinates are whole numbers.
TEST(LivarotPathFlatten, QuadRunThroughMidpoints)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.QuadRunTo(30, 0);
    p.AddQuadControl(10, 10);
    p.AddQuadControl(20, 10);
    p.EndQuadRun(30, 0);
    p.FlattenPlain(0.01);
    bool midpoint = false;
    for (int i = 0; i < p.PointCount(); i++) {
        midpoint |= p.Point(i).x == 15 && p.Point(i).y == 10;
    }
    EXPECT_TRUE(midpoint);
    EXPECT_EQ(p.Point(p.PointCount() - 1).x, 30);
}

// A zero or negative step used to loop for ever on the even spacing of lines.
TEST(LivarotPathFlatten, SteppedWithZeroPrecisionEnds)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(1e6, 0);
    p.FlattenStepped(0);
    EXPECT_EQ(p.PointCount(), 2);
    // Such a tiny step would ask for far more points than memory could hold, so the number of
    // points on a line is capped at about a million.
    p.FlattenStepped(1e-12);
    EXPECT_LE(p.PointCount(), 1000002);
}

// Very short polylines take their own routes. One point gives no curve, so the existing records
// stay. Two points make a move and a line. Three points make one cubic whose tangents are the
// vectors to and from the middle point: (1, 1) - (0, 0) = (1, 1) and (2, 0) - (1, 1) = (1, -1).
TEST(LivarotPathFit, SmallPolylines)
{
    LivarotPath one;
    one.MoveTo(1, 1);
    one.LineTo(2, 2);
    one.ClearPolyline(0);
    one.AppendPoint(0, 0, true);
    one.FitCurves(1);
    EXPECT_EQ(one.RecordCount(), 2);  // untouched

    LivarotPath two;
    two.AppendPoint(0, 0, true);
    two.AppendPoint(5, 0, false);
    two.FitCurves(1);
    ASSERT_EQ(two.RecordCount(), 2);
    EXPECT_EQ(Kind(two, 1), LivarotPath::kLine);

    LivarotPath three;
    three.AppendPoint(0, 0, true);
    three.AppendPoint(1, 1, false);
    three.AppendPoint(2, 0, false);
    three.FitCurves(1);
    ASSERT_EQ(three.RecordCount(), 2);
    ASSERT_EQ(Kind(three, 1), LivarotPath::kCubic);
    EXPECT_EQ(three.Record(1).d0x, 1);
    EXPECT_EQ(three.Record(1).d0y, 1);
    EXPECT_EQ(three.Record(1).d1x, 1);
    EXPECT_EQ(three.Record(1).d1y, -1);
}

// Eleven points on y = 2x lie on a single curve, so the result is a move and one cubic.
// Straightness does not turn the piece into a line record.
TEST(LivarotPathFit, CollinearPointsMakeOneCubic)
{
    LivarotPath p;
    for (int i = 0; i <= 10; i++) {
        p.AppendPoint(i, 2 * i, i == 0);
    }
    p.FitCurves(0.1);
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(Kind(p, 1), LivarotPath::kCubic);
    EXPECT_EQ(p.Record(1).x, 10);
}

// All points lie on one straight line, so without the mark a single piece could cover them. The
// kept point at x = 5 forces a break there, and the mark adds no record of its own to the three
// expected.
TEST(LivarotPathFit, KeptPointEndsPiece)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(5, 0);
    p.KeepPoint();
    p.LineTo(10, 0);
    p.FlattenStepped(0.25);
    p.FitCurves(0.25);
    ASSERT_EQ(p.RecordCount(), 3);
    EXPECT_EQ(p.Record(1).x, 5);
    EXPECT_EQ(p.Record(2).x, 10);
}

TEST(LivarotPathFit, ClosedCircleRoundTrip)
{
    LivarotPath p;
    pathtest::AddRing(p, pathtest::CircleRing(50, 50, 40, 256));
    p.FlattenStepped(0.2);
    p.FitCurves(0.2);
    EXPECT_EQ(Kind(p, p.RecordCount() - 1), LivarotPath::kClose);
    int cubics = 0;
    for (int i = 0; i < p.RecordCount(); i++) {
        cubics += Kind(p, i) == LivarotPath::kCubic;
    }
    EXPECT_GT(cubics, 0);
    EXPECT_LT(p.RecordCount(), 100);
    p.FlattenPlain(0.01);
    for (int i = 0; i < p.PointCount(); i++) {
        // The radius may be off by the fit's tolerance of 0.2 plus the 0.01 of the second
        // flattening, and 0.3 leaves some room above that sum.
        EXPECT_NEAR(std::hypot(p.Point(i).x - 50, p.Point(i).y - 50), 40, 0.3);
    }
}

// A NaN point makes any error measured against it NaN, and comparisons with NaN are false, so a
// search for an acceptable fit could go wrong here. What is checked is that fitting returns and
// leaves at least a move and one piece.
TEST(LivarotPathFit, NonFinitePointsFallBackToLines)
{
    LivarotPath p;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    p.AppendPoint(0, 0, true);
    p.AppendPoint(1, 0, false);
    p.AppendPoint(nan, 0, false);
    p.AppendPoint(3, 0, false);
    p.AppendPoint(4, 1, false);
    p.FitCurves(0.5);
    EXPECT_GE(p.RecordCount(), 2);
}

TEST(LivarotPathPieces, Evaluation)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(4, 0);
    p.QuadRunTo(8, 0);
    p.AddQuadControl(6, 3);
    p.EndQuadRun(8, 0);
    p.Close();
    p.MoveTo(1, 1);
    p.LineTo(2, 2);
    p.Close();
    double x = -1, y = -1;
    p.RecordEndPoint(7, x, y);  // close: the record before it
    EXPECT_EQ(x, 2);
    p.RecordEndPoint(-1, x, y);
    EXPECT_EQ(x, 2);  // not written

    double qx, qy;
    // At the middle the weights are 1/4, 1/2 and 1/4, so x = 0 + 1 + 1 = 2 and y = 0 + 2 + 0 = 2.
    LivarotPath::QuadPointAt(0.5, 0, 0, 2, 4, 4, 0, qx, qy);
    EXPECT_DOUBLE_EQ(qx, 2);
    EXPECT_DOUBLE_EQ(qy, 2);

    double dx, dy;
    // The arguments are start, start tangent, end and end tangent. The derivative at t = 0 and t =
    // 1 must return the tangents unchanged, with no factor of three as Bézier control points would
    // need.
    LivarotPath::CubicDerivativeAt(0, 0, 0, 1, 2, 5, 5, 3, 4, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 1);
    EXPECT_DOUBLE_EQ(dy, 2);
    LivarotPath::CubicDerivativeAt(1, 0, 0, 1, 2, 5, 5, 3, 4, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 3);
    EXPECT_DOUBLE_EQ(dy, 4);
}

// A control point is not on the curve, so asking for the end of record 2 gives the run's end at x
// = 8 instead of the control's own x = 6.
TEST(LivarotPathPieces, RecordEndPointOfControlIsRunEnd)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.QuadRunTo(8, 0);
    p.AddQuadControl(6, 3);
    double x = 0, y = 0;
    p.RecordEndPoint(2, x, y);
    EXPECT_EQ(x, 8);
}

}  // namespace

namespace {

// A long straight run always fits one cubic, and refitting every growing window used to take
// quadratic time on it (minutes for a finely stepped line).
TEST(LivarotPathFit, LongStraightRunStaysFast)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(20000, 0);
    p.FlattenStepped(0.25);
    ASSERT_GT(p.PointCount(), 19000);
    p.FitCurves(0.25);
    // The limit is loose on purpose of the check: a single cubic is not demanded, just that the
    // records stay few against more than 19000 points. Speed itself is not measured, so slow
    // fitting shows as a long test run.
    EXPECT_LT(p.RecordCount(), 60);
    EXPECT_EQ(p.Record(p.RecordCount() - 1).x, 20000);
}

}  // namespace
