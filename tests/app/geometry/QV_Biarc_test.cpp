/*
 * Checks the conversion of cubic Béziers into chained lines and circular arcs, along with the
 * geometry helpers beneath it. A table of named cubics is converted under caller-owned settings,
 * and the pieces are tested for joined ends, consistent arc data and distance from the curve. That
 * distance is worked out here, by sampling arcs in one version and in closed form in the other, so
 * it doesn't lean on the module. Pseudo-random hairpins then repeat the distance check on many
 * curves. The remaining tests pin down angle wrapping, node splitting and the settings profiles.
 */
#include "app/geometry/QV_Biarc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeometryTestUtil.h"

namespace {

using geomtest::Bernstein;
using Pt = CQV_Point<double>;

// The eight numbers are start, first control, second control and end, each as x, y.
struct NamedCubic {
    std::string name;
    double v[8];
};

// Distance from p to a produced piece, computed independently from the module.
double DistanceToPiece(const Pt& p, const QV_BIARC_SEGMENT& s)
{
    // Projects p onto the line and clamps the parameter, so points beyond an end are measured to
    // that end. A segment of zero length uses t = 0 and becomes a distance to a point.
    auto seg = [&](double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / l2 : 0;
        t = std::fmax(0, std::fmin(1, t));
        return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy));
    };
    if (s.kind == 0)
        return seg(s.start.x, s.start.y, s.end.x, s.end.y);
    // Sample the arc finely from its start angle over its sweep.
    const double r = std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y);
    // Adding a signed share of the sweep follows the arc in its own direction, so angles never
    // need wrapping. The samples lie on the arc, so the result can't fall below the true distance;
    // for radius 100 and a quarter turn they are about 0.08 apart.
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    double best = 1e300;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + s.sweep * i / n;
        best = std::fmin(best, std::hypot(p.x - (s.centre.x + r * std::cos(a)),
                                          p.y - (s.centre.y + r * std::sin(a))));
    }
    return best;
}

// Largest distance of the curve from the pieces, over samples + 1 curve points.
double MaxDeviation(const CQV_BezierCurve& c, const QV_BIARC_SEGMENTS& list, int samples = 400,
                    double (*distance)(const Pt&, const QV_BIARC_SEGMENT&) = DistanceToPiece)
{
    // Takes the nearest piece for each curve point, then the worst of those distances. An empty
    // list leaves 1e300, which fails any tolerance.
    double worst = 0;
    for (int i = 0; i <= samples; ++i) {
        const Pt p = Bernstein(c, static_cast<double>(i) / samples);
        double best = 1e300;
        for (const auto& s : list)
            best = std::fmin(best, distance(p, s));
        worst = std::fmax(worst, best);
    }
    return worst;
}

CQV_BezierCurve Curve(const NamedCubic& c)
{
    return CQV_BezierCurve(Pt(c.v[0], c.v[1]), Pt(c.v[2], c.v[3]), Pt(c.v[4], c.v[5]), Pt(c.v[6], c.v[7]));
}

bool Convert(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, const NamedCubic& c)
{
    return Mivo_BiarcConvertCubic(s, list, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7]);
}

// Tests pick the quarter circle and the S curve by their positions 0 and 1, so new entries belong
// at the end.
const std::vector<NamedCubic>& Cubics()
{
    static const std::vector<NamedCubic> cubics = {
        {"quarter circle", {100, 0, 100, 55.22847498, 55.22847498, 100, 0, 100}},
        {"S curve", {0, 0, 100, 0, 0, 100, 100, 100}},
        {"lopsided S", {0, 0, 60, -40, 40, 140, 100, 100}},
        {"late bend", {0, 0, 80, 0, 100, 0, 100, 20}},
        {"loop", {0, 0, 200, 100, -100, 100, 100, 0}},
        {"hook", {0, 0, 200, 0, 200, 100, 100, 0}},
        {"U turn", {0, 0, 0, 100, 100, 100, 100, 0}},
        {"large S", {0, 0, 1000, 0, 0, 1000, 1000, 1000}},
        {"second control on the end", {0, 0, 50, 0, 100, 50, 100, 50}},
    };
    return cubics;
}

TEST(Biarc, PiecesAreChainedAndFollowTheCurve)
{
    QV_BIARC_SETTINGS settings;
    Mivo_BiarcSetMode(settings, 1);
    for (const auto& c : Cubics()) {
        QV_BIARC_SEGMENTS list;
        // These are ASSERT checks because front() and back() on an empty list would be undefined
        // behaviour.
        ASSERT_TRUE(Convert(settings, list, c)) << c.name;
        ASSERT_FALSE(list.empty()) << c.name;
        ASSERT_LE(list.size(), 32u) << c.name;
        EXPECT_NEAR(list.front().start.x, c.v[0], 1e-9) << c.name;
        EXPECT_NEAR(list.front().start.y, c.v[1], 1e-9) << c.name;
        EXPECT_NEAR(list.back().end.x, c.v[6], 1e-9) << c.name;
        EXPECT_NEAR(list.back().end.y, c.v[7], 1e-9) << c.name;
        // Each piece must start where the previous one ended; a gap would break the path when the
        // pieces are drawn one after another.
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_NEAR(list[i].start.x, list[i - 1].end.x, 1e-9) << c.name << " piece " << i;
            EXPECT_NEAR(list[i].start.y, list[i - 1].end.y, 1e-9) << c.name << " piece " << i;
        }
        for (const auto& s : list) {
            EXPECT_EQ(s.t0, 0);
            EXPECT_EQ(s.t1, 0);
            if (s.kind == 1) {
                // The flag repeats the sign of the sweep: negative means 1.
                EXPECT_EQ(s.clockwise, s.sweep < 0 ? 1 : 0) << c.name;
                // The end lies on the arc's circle at the stated sweep.
                const double r = std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y);
                const double a = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x) + s.sweep;
                EXPECT_NEAR(s.centre.x + r * std::cos(a), s.end.x, 1e-6) << c.name;
                EXPECT_NEAR(s.centre.y + r * std::sin(a), s.end.y, 1e-6) << c.name;
            } else {
                // Lines carry the flag as 1 with a sweep of 0, so the flag says nothing about
                // direction until the kind has been checked.
                EXPECT_EQ(s.clockwise, 1);
                EXPECT_EQ(s.sweep, 0);
            }
        }
        // Within the error tolerance (1.0) plus the sampling of this check.
        EXPECT_LE(MaxDeviation(Curve(c), list), 1.05) << c.name;
    }
}

TEST(Biarc, QuarterCircleBecomesTwoArcs)
{
    QV_BIARC_SETTINGS settings;
    QV_BIARC_SEGMENTS list;
    // The curve runs from (100, 0) to (0, 100) around the origin, so both centres should be near
    // (0, 0) and both sweeps positive.
    ASSERT_TRUE(Convert(settings, list, Cubics()[0]));
    ASSERT_EQ(list.size(), 2u);
    for (const auto& s : list) {
        EXPECT_EQ(s.kind, 1);
        EXPECT_NEAR(s.centre.x, 0, 0.1);
        EXPECT_NEAR(s.centre.y, 0, 0.1);
        EXPECT_GT(s.sweep, 0);
    }
    // The joint is compared exactly, not within a tolerance: both pieces must hold the same x
    // there.
    EXPECT_EQ(list[0].end.x, list[1].start.x);
    // The tangent turns by a quarter circle from start to end, and the two arcs have to share out
    // exactly that angle.
    EXPECT_NEAR(list[0].sweep + list[1].sweep, M_PI / 2, 1e-6);
}

TEST(Biarc, SCurveHasArcsOfBothSenses)
{
    QV_BIARC_SETTINGS settings;
    QV_BIARC_SEGMENTS list;
    ASSERT_TRUE(Convert(settings, list, Cubics()[1]));
    bool cw = false, ccw = false;
    // Only arcs are counted. Lines have the clockwise flag set too and would make the check pass
    // without a clockwise arc.
    for (const auto& s : list)
        if (s.kind == 1)
            (s.clockwise ? cw : ccw) = true;
    EXPECT_TRUE(cw && ccw);
}

TEST(Biarc, ShortStraightCurveIsOneLine)
{
    QV_BIARC_SETTINGS settings;
    // The list starts with one leftover entry, so appending without clearing would give two.
    QV_BIARC_SEGMENTS list = {QV_BIARC_SEGMENT(1)};
    ASSERT_TRUE(Mivo_BiarcConvertCubic(settings, list, 0, 0, 1, 1, 2, 2, 6, 6));
    ASSERT_EQ(list.size(), 1u) << "the list is emptied first";
    EXPECT_EQ(list[0].kind, 0);
    EXPECT_EQ(list[0].end.x, 6);
}

TEST(Biarc, ShortArcsBecomeLinesUnlessFine)
{
    const NamedCubic c{"short first arc", {0, 0, 3, 0, 40, 20, 40, 40}};
    QV_BIARC_SETTINGS standard, fine;
    Mivo_BiarcSetMode(standard, 1);
    Mivo_BiarcSetMode(fine, 2);
    QV_BIARC_SEGMENTS a, b;
    ASSERT_TRUE(Convert(standard, a, c));
    ASSERT_TRUE(Convert(fine, b, c));
    // Both modes must cut the curve into the same number of pieces, so the first entries describe
    // the same stretch and differ only in kind.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0].kind, 0) << "a chord under 10 is cut as a line";
    EXPECT_EQ(b[0].kind, 1) << "the fine mode keeps arcs only";
    EXPECT_LT(std::hypot(a[0].end.x - a[0].start.x, a[0].end.y - a[0].start.y), 10);
}

TEST(Biarc, SettingsBelongToTheCall)
{
    // Regression: the settings were process-wide, so two cut jobs changed each other's mode.
    QV_BIARC_SETTINGS fine;
    // The order matters: the second record is set before the first is read, so any state shared
    // between them would show up as the standard values in the fine record.
    Mivo_BiarcSetMode(fine, 2);
    QV_BIARC_SETTINGS standard;
    Mivo_BiarcSetMode(standard, 1);
    EXPECT_TRUE(fine.arcsOnly);
    EXPECT_EQ(fine.minControlLength, 0.001);
    EXPECT_FALSE(standard.arcsOnly);
    EXPECT_EQ(standard.minControlLength, 0.1);
    Mivo_BiarcSetMode(standard, 7);
    EXPECT_FALSE(standard.arcsOnly) << "unknown types change nothing";
}

TEST(Biarc, NonFiniteInputIsRefused)
{
    QV_BIARC_SETTINGS settings;
    QV_BIARC_SEGMENTS list;
    // One NaN or infinite coordinate is enough for refusal, and nothing may be added to the list.
    EXPECT_FALSE(Mivo_BiarcConvertCubic(settings, list, 0, 0, NAN, 1, 2, 2, 3, 3));
    EXPECT_FALSE(Mivo_BiarcConvertCubic(settings, list, 0, 0, 1, 1, 2, INFINITY, 3, 3));
    EXPECT_TRUE(list.empty());
}

TEST(Biarc, ClosedCurveIsSubdivided)
{
    QV_BIARC_SETTINGS settings;
    QV_BIARC_SEGMENTS list;
    // Start and end coincide, so the chord has no length or direction to build arcs on; the curve
    // has to be divided first and must still end exactly at the origin.
    ASSERT_TRUE(Mivo_BiarcConvertCubic(settings, list, 0, 0, 100, 0, 100, 100, 0, 0));
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.back().end.x, 0);
    EXPECT_EQ(list.back().end.y, 0);
}

TEST(Biarc, ArcFromTangentPoints)
{
    QV_BIARC_SETTINGS settings;
    QV_VEC2 centre;
    double sweep = 0;
    // Quarter of the unit-10 circle: tangents at (10, 0) and (0, 10) meet at (10, 10).
    ASSERT_TRUE(Mivo_ArcFromTangentPoints(settings, centre, sweep, QV_VEC2(10, 0), QV_VEC2(10, 10), QV_VEC2(0, 10)));
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    EXPECT_NEAR(sweep, M_PI / 2, 1e-12);
    // Swapping the two tangent points keeps the circle and reverses the direction, which shows
    // only in the sign of the sweep.
    ASSERT_TRUE(Mivo_ArcFromTangentPoints(settings, centre, sweep, QV_VEC2(0, 10), QV_VEC2(10, 10), QV_VEC2(10, 0)));
    EXPECT_NEAR(sweep, -M_PI / 2, 1e-12);
    EXPECT_FALSE(Mivo_ArcFromTangentPoints(settings, centre, sweep, QV_VEC2(0, 0), QV_VEC2(5, 0), QV_VEC2(10, 0)))
        << "collinear points: the tangent point is the chord midpoint";
}

TEST(Biarc, DistanceToArcAcrossTheHalfTurn)
{
    // Regression: angles were folded by half a turn, so points on an arc through the
    // direction of 180 degrees counted as off the arc.
    QV_BIARC_SETTINGS settings;
    // The arc has radius 10 and runs from pi - 0.5 to pi + 0.5. The values of atan2 jump from pi
    // to -pi in its middle, so comparing raw angles would fail for the point at (-10, 0).
    const QV_ARC arc{QV_VEC2(-10 * std::cos(0.5), 10 * std::sin(0.5)), QV_VEC2(-10 * std::cos(0.5), -10 * std::sin(0.5)),
                     QV_VEC2(0, 0), 1.0};
    QV_ARC_PROJECTION pr;
    Mivo_DistanceToArc(settings, pr, QV_VEC2(-12, 0), arc);
    EXPECT_NEAR(pr.distance, 2, 1e-12);
    EXPECT_NEAR(pr.point.x, -10, 1e-12);
    // The point lies opposite the arc, outside its sweep. Both ends are equally far by symmetry,
    // so either may be taken.
    Mivo_DistanceToArc(settings, pr, QV_VEC2(12, 0), arc);
    EXPECT_NEAR(pr.distance, std::hypot(12 + 10 * std::cos(0.5), 10 * std::sin(0.5)), 1e-9) << "off the arc: nearer end";
    // When start, end and centre coincide the distance is reported as 0, although (5, 5) is about
    // 5.66 away from that point. Callers can't use the value as a measure for such an arc.
    const QV_ARC dot{QV_VEC2(1, 1), QV_VEC2(1, 1), QV_VEC2(1, 1), 0};
    Mivo_DistanceToArc(settings, pr, QV_VEC2(5, 5), dot);
    EXPECT_EQ(pr.distance, 0);
}

TEST(Biarc, WrapAngle)
{
    struct Case {
        double a, m, expected;
    };
    // For a positive period the result is never negative: -4 under pi needs two periods added and
    // gives 2 * pi - 4, about 2.28.
    const Case cases[] = {
        {1.0, 2 * M_PI, 1.0},
        {-1.0, 2 * M_PI, 2 * M_PI - 1.0},
        {-4.0, M_PI, 2 * M_PI - 4.0},
        {0.0, M_PI, 0.0},
        // Regression: the angle was truncated to an integer before the division, so
        // 3.5 stayed 3.5 under a period of pi and a hook counted as parallel tangents.
        {3.5, M_PI, 3.5 - M_PI},
        {-3.5, M_PI, 2 * M_PI - 3.5},
        {1.0, -2 * M_PI, -1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mivo_WrapAngle(c.a, c.m), c.expected, 1e-12) << c.a << " mod " << c.m;
    // A period of zero returns the angle as it came.
    EXPECT_EQ(Mivo_WrapAngle(2.0, 0.0), 2.0) << "no division by a zero period";
}

TEST(Biarc, SplitNodesAndCurvePoint)
{
    // A node holds the incoming handle, the anchor and the outgoing handle, in that order. The
    // curve between two nodes uses the third entry of the first and the first entry of the second,
    // as the reference curve shows.
    const QV_BIARC_NODE a{QV_VEC2(0, 0), QV_VEC2(0, 0), QV_VEC2(30, 60)};
    const QV_BIARC_NODE b{QV_VEC2(70, 60), QV_VEC2(100, 0), QV_VEC2(100, 0)};
    const CQV_BezierCurve ref(Pt(0, 0), Pt(30, 60), Pt(70, 60), Pt(100, 0));
    QV_BIARC_NODE f, m, l;
    // Splitting at 0.5 puts the middle anchor on the curve, at (50, 45) here.
    Mivo_BiarcSplitNodes(a, b, 0.5, f, m, l);
    EXPECT_NEAR(m.anchor.x, Bernstein(ref, 0.5).x, 1e-12);
    EXPECT_NEAR(m.anchor.y, Bernstein(ref, 0.5).y, 1e-12);
    // Parameter t on the first half corresponds to 0.5 * t on the whole curve, and on the second
    // half to 0.5 + 0.5 * t.
    for (double t : {0.0, 0.3, 1.0}) {
        const QV_VEC2 p = Mivo_BiarcCurvePoint(f, m, t);
        EXPECT_NEAR(p.x, Bernstein(ref, 0.5 * t).x, 1e-9);
        const QV_VEC2 q = Mivo_BiarcCurvePoint(m, l, t);
        EXPECT_NEAR(q.y, Bernstein(ref, 0.5 + 0.5 * t).y, 1e-9);
    }
}

TEST(Biarc, AngleInRangeAndVectors)
{
    QV_BIARC_SETTINGS settings;
    EXPECT_TRUE(Mivo_AngleInRange(settings, 0.5, 0, 1));
    // The limits may come in either order. The next checks show a small slack at the ends: 1.0005
    // still counts as inside, 1.1 doesn't.
    EXPECT_TRUE(Mivo_AngleInRange(settings, 0.5, 1, 0));
    EXPECT_TRUE(Mivo_AngleInRange(settings, 1.0005, 0, 1));
    EXPECT_FALSE(Mivo_AngleInRange(settings, 1.1, 0, 1));
    const QV_VEC2 v(3, 4);
    EXPECT_EQ(v.Length(), 5);
    // Despite its name this returns the plain length, not a further root of it.
    EXPECT_EQ(v.LengthSqrt(), 5);
    // The zero vector has no direction; its unit vector is zero again, so no division by zero
    // spreads NaN.
    EXPECT_EQ(QV_VEC2().Unit().Length(), 0);
    EXPECT_NEAR(v.Unit().x, 0.6, 1e-15);
    EXPECT_EQ((-v).x, -3);
    EXPECT_EQ(v.Distance(QV_VEC2(0, 0)), 5);
    QV_BIARC_SEGMENTS list(3);
    Mivo_BiarcFreeSegments(list);
    // Zero capacity means the memory is given back, which clear() alone wouldn't do.
    EXPECT_EQ(list.capacity(), 0u);
}

}  // namespace

namespace {

// Exact distance from p to a produced piece: to the segment, or to the arc (its circle
// within the swept angle, else the nearer end).
double DistanceToPieceExact(const Pt& p, const QV_BIARC_SEGMENT& s)
{
    const double ex = s.end.x - s.start.x, ey = s.end.y - s.start.y;
    if (s.kind == 0) {
        const double l2 = ex * ex + ey * ey;
        // The clamp keeps the foot of the perpendicular within the segment, and the length check
        // avoids 0/0 when both ends coincide.
        const double t = l2 > 0 ? std::fmax(0, std::fmin(1, ((p.x - s.start.x) * ex + (p.y - s.start.y) * ey) / l2)) : 0;
        return std::hypot(p.x - (s.start.x + t * ex), p.y - (s.start.y + t * ey));
    }
    const double r = std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y);
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    double a = std::atan2(p.y - s.centre.y, p.x - s.centre.x) - a0;
    // The angle from the start, measured in the direction of the sweep.
    const double turn = 2 * M_PI;
    // The difference of two atan2 values can be nearly a full turn off, so it is brought to the
    // sign of the sweep. Starting at 3.0 with p at -3.0 gives -6.0; for a positive sweep, adding 2
    // * pi yields 0.28, the short way across the half turn.
    a = std::fmod(a, turn);
    if (s.sweep >= 0 && a < 0)
        a += turn;
    if (s.sweep < 0 && a > 0)
        a -= turn;
    // Within the swept angle the nearest point lies on the ray from the centre, so the distance is
    // the difference between p's distance to the centre and the radius.
    if (std::fabs(a) <= std::fabs(s.sweep))
        return std::fabs(std::hypot(p.x - s.centre.x, p.y - s.centre.y) - r);
    return std::fmin(std::hypot(p.x - s.start.x, p.y - s.start.y), std::hypot(p.x - s.end.x, p.y - s.end.y));
}

}  // namespace

// Fault: where no arc pair could be built the piece became one straight line, however far
// the curve strayed from it; hairpin curves came out up to 63 % of their size off.
TEST(Biarc, HairpinsStayWithinTheTolerance)
{
    QV_BIARC_SETTINGS settings;
    Mivo_BiarcSetMode(settings, 1);
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    // The generator relies on unsigned arithmetic wrapping modulo 2^64, which is well defined. The
    // shift keeps the top 53 bits, as many as a double holds exactly, and dividing by 2^53 gives a
    // fraction from 0 up to but not including 1.
    auto next = [&seed](double lo, double hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    int converted = 0, off = 0;
    double worst = 0;
    for (int i = 0; i < 600; ++i) {
        const double height = next(20, 400), width = next(0, 30);
        // Both controls sit at the full height while the ends are at most 30 apart, which makes
        // the narrow turn. A braced list is evaluated from left to right, so the random draws
        // reach the same coordinates on each run.
        const double v[8] = {0, 0, next(-0.5, 0.5) * height, height, width + next(-0.5, 0.5) * height, height,
                             width, next(-5, 5)};
        QV_BIARC_SEGMENTS list;
        if (!Mivo_BiarcConvertCubic(settings, list, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))
            continue;  // the caller then sends the curve itself
        ++converted;
        const CQV_BezierCurve c(Pt(v[0], v[1]), Pt(v[2], v[3]), Pt(v[4], v[5]), Pt(v[6], v[7]));
        const double dev = MaxDeviation(c, list, 100, DistanceToPieceExact);
        worst = std::fmax(worst, dev);
        off += dev > 1.05 ? 1 : 0;
    }
    // Refused curves are skipped, so without this minimum a converter that refused everything
    // would pass.
    EXPECT_GT(converted, 500);
    EXPECT_EQ(off, 0) << "worst " << worst << ", converted " << converted;
}

// The builders' names: each profile fills the caller's record with its tolerances, and
// the fit under that record is the conversion's own.
TEST(Biarc, BuilderNamesFillTheCallersProfileAndFit)
{
    struct Row {
        int profile;
        double minControlLength;
        bool fine;
    };
    for (const Row& r : {Row{0, 0.1, false}, Row{1, 0.1, false}, Row{2, 0.001, true}}) {
        QV_BIARC_SETTINGS s;
        // A value no profile uses is planted first; the check for 1.0 below then proves that the
        // profile overwrites it.
        s.errorTolerance = 7.0;
        Mivo_SetArcFitProfile(s, r.profile);
        EXPECT_EQ(s.angleTolerance, 0.001) << r.profile;
        EXPECT_EQ(s.minControlLength, r.minControlLength) << r.profile;
        EXPECT_EQ(s.radiusRoot, 0.1) << r.profile;
        EXPECT_EQ(s.errorTolerance, 1.0) << r.profile;
        EXPECT_EQ(s.maxDepth, 4) << r.profile;
        EXPECT_EQ(s.arcsOnly, r.fine) << r.profile;
        for (const NamedCubic& c : Cubics()) {
            QV_BIARC_SEGMENTS viaBuilder, direct;
            const bool a = Mivo_FitArcs(s, viaBuilder, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7]);
            // The return values are compared as well, so a refusal by one entry point and not the
            // other is caught.
            EXPECT_EQ(a, Convert(s, direct, c)) << c.name;
            // Equal sizes have to be certain before the loop indexes both lists with one counter.
            ASSERT_EQ(viaBuilder.size(), direct.size()) << c.name;
            for (size_t i = 0; i < direct.size(); ++i) {
                EXPECT_EQ(viaBuilder[i].kind, direct[i].kind);
                EXPECT_EQ(viaBuilder[i].end.x, direct[i].end.x);
                EXPECT_EQ(viaBuilder[i].end.y, direct[i].end.y);
            }
        }
    }
    QV_BIARC_SETTINGS untouched;
    // The marker 3.0 differs from the 1.0 the known profiles set, so falling back to one of them
    // would be noticed.
    untouched.errorTolerance = 3.0;
    Mivo_SetArcFitProfile(untouched, 9);
    EXPECT_EQ(untouched.errorTolerance, 3.0) << "an unknown profile changes nothing";
}
