// The point and segment functions: a table of segments whose feet lie on the segment,
// checked against shapely (nearest point, distance, interpolation), and the answers
// beyond the ends that are the functions' own.

#include "app/geometry/Mivo_PointGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <sstream>

#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

namespace {

// A point, the two ends of a segment, and a distance to walk from the first end towards the
// second.
struct Seg {
    double x, y, x1, y1, x2, y2, along;
};

} // namespace

// The feet must fall inside the segments because Mivo_DistanceToSegment returns false otherwise
// and the assertion would stop the test. The clamp flag passed to the foot call therefore makes no
// difference here.
TEST(PointGeometry, AgreesWithShapelyWhereTheFootIsOnTheSegment)
{
    const Seg cases[] = {
        {5, 5, 0, 0, 10, 0, 2.5},        {5, 3, 0, 0, 10, 0, 10},          {-1, 4, -3, 0, 3, 8, 7.5},
        {100.25, -7, 12.5, -40, 260, 33, 91.0}, {0.001, 0.002, 0, 0, 0.01, 0.003, 0.004},
        {3, 3, 0, 6, 6, 0, 4.2426},      {-50, -50, -100, 0, 0, -100, 1},  {7, 1e-9, 0, 0, 1e3, 0, 999.9},
    };
    std::ostringstream lines;
    // Seventeen significant digits carry a double through text without loss, so the Python side
    // sees the same values.
    lines.precision(17);
    for (const Seg& c : cases) {
        double fx = 0, fy = 0, d = -1, at[2] = {0, 0};
        Mivo_FootOnSegment(&fx, &fy, true, c.x, c.y, c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(Mivo_DistanceToSegment(&d, c.x, c.y, c.x1, c.y1, c.x2, c.y2));
        const double from[2] = {c.x1, c.y1}, toward[2] = {c.x2, c.y2};
        Mivo_PointAtDistance(from, toward, at, c.along);
        // The line's signed distance has the segment distance as its size.
        EXPECT_NEAR(std::fabs(Mivo_DistanceToLine(c.x, c.y, c.x1, c.y1, c.x2, c.y2)), d, 1e-5 * std::max(1.0, d));
        // One line holds twelve numbers: the point, the two ends, the foot, the distance, the
        // point walked to and the distance walked. The checking script reads them by position, so
        // the order must match on both sides.
        lines << c.x << ' ' << c.y << ' ' << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' ' << c.y2 << ' ' << fx << ' '
              << fy << ' ' << d << ' ' << at[0] << ' ' << at[1] << ' ' << c.along << '\n';
    }
    mivora_test::TempDir dir;
    const int status = mivora_test::RunPythonCaseCheck("tests/app/geometry/points_shapely_check.py",
                                                       dir.File("points.txt"), lines.str());
    // Status 77 stands for a missing Python module and skips the test. Any other nonzero status is
    // a failure.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0);
}

// Walking is not limited to the segment. The direction (3, 4) / 5 = (0.6, 0.8) gives (6, 8) at 10,
// past the end, and (-3, -4) at -5, behind the origin.
TEST(PointGeometry, BeyondTheEnds)
{
    const double origin[2] = {0, 0}, toward[2] = {3, 4};
    double out[2] = {0, 0};
    Mivo_PointAtDistance(origin, toward, out, 10);
    EXPECT_DOUBLE_EQ(out[0], 6);
    EXPECT_DOUBLE_EQ(out[1], 8);
    Mivo_PointAtDistance(origin, toward, out, -5);
    EXPECT_DOUBLE_EQ(out[0], -3);
    EXPECT_DOUBLE_EQ(out[1], -4);

    double fx = 1, fy = 1;
    // The third argument chooses between segment and line. The foot of (-4, 3) is clamped to the
    // start (0, 0) when it is true, and stays at (-4, 0) on the extended line when it is false.
    Mivo_FootOnSegment(&fx, &fy, true, -4, 3, 0, 0, 10, 0);
    EXPECT_DOUBLE_EQ(fx, 0);
    EXPECT_DOUBLE_EQ(fy, 0);
    Mivo_FootOnSegment(&fx, &fy, false, -4, 3, 0, 0, 10, 0);
    EXPECT_DOUBLE_EQ(fx, -4);
    EXPECT_DOUBLE_EQ(fy, 0);

    double d = 42;
    EXPECT_TRUE(Mivo_DistanceToSegment(&d, 5, 3, 0, 0, 10, 0));
    EXPECT_DOUBLE_EQ(d, 3);
    d = 42;
    // A foot beyond an end is a refusal, not a distance to that end, and the output keeps its old
    // value. Mivo_DistancePointToSegment differs here, as it measures to the nearest end.
    EXPECT_FALSE(Mivo_DistanceToSegment(&d, 12, 3, 0, 0, 10, 0));
    EXPECT_FALSE(Mivo_DistanceToSegment(&d, -0.5, 3, 0, 0, 10, 0));
    EXPECT_DOUBLE_EQ(d, 42);  // not written

    // The sign tells the side: positive to the left of the direction from the first end to the
    // second, with y pointing up.
    EXPECT_DOUBLE_EQ(Mivo_DistanceToLine(0, 1, 0, 0, 1, 0), 1);
    EXPECT_DOUBLE_EQ(Mivo_DistanceToLine(0, -1, 0, 0, 1, 0), -1);
    // Coincident ends give no direction.
    EXPECT_DOUBLE_EQ(Mivo_DistanceToLine(3, 4, 1, 1, 1, 1), 0);
    EXPECT_FALSE(Mivo_DistanceToSegment(&d, 3, 4, 1, 1, 1, 1));
}
