/*
 * Fits point lists with a tolerance and checks the chain of lines and cubic curves that comes
 * back. A segment stores its end and control points but no start, so code that walks the chain
 * carries the previous end along, beginning with the first input point. The tests go from too few
 * points through straight and curved input to runs long enough to be cut.
 */
#include "app/geometry/QV_CurveFitter.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Pt = CQV_Point<double>;

// Evaluates the cubic from a to s.end with Bernstein weights, which at t = 0.5 are 0.125, 0.375,
// 0.375 and 0.125. The caller must pass the end of the previous segment as a.
Pt Bezier(const Pt& a, const QV_FIT_SEGMENT& s, double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return Pt(b0 * a.x + b1 * s.c1.x + b2 * s.c2.x + b3 * s.end.x, b0 * a.y + b1 * s.c1.y + b2 * s.c2.y + b3 * s.end.y);
}

// Distance from p to the fitted chain, by dense sampling of every piece.
double DistanceToChain(const Pt& start, const std::vector<QV_FIT_SEGMENT>& segs, const Pt& p)
{
    // An empty chain returns this huge value, so it fails a tolerance check instead of passing it.
    double best = 1e300;
    Pt a = start;
    for (const QV_FIT_SEGMENT& s : segs) {
        // Samples can miss the closest spot but cannot come nearer than the curve itself, so the
        // sampled distance errs on the strict side.
        for (int k = 0; k <= 400; ++k) {
            const double t = k / 400.0;
            const Pt q = s.bCurve ? Bezier(a, s, t) : Pt(a.x + (s.end.x - a.x) * t, a.y + (s.end.y - a.y) * t);
            best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
        }
        a = s.end;
    }
    return best;
}

TEST(CurveFitter, FewerThanTwoPointsGiveNothing)
{
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    EXPECT_FALSE(fitter.FitPoints({}, 0.2, out));
    EXPECT_FALSE(fitter.FitPoints({Pt(1, 1)}, 0.2, out));
    EXPECT_TRUE(out.empty());
}

TEST(CurveFitter, TwoPointsGiveOneLine)
{
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    ASSERT_TRUE(fitter.FitPoints({Pt(0, 0), Pt(3, 4)}, 0.2, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].bCurve);
    EXPECT_EQ(out[0].end.x, 3);
    EXPECT_EQ(out[0].end.y, 4);
}

TEST(CurveFitter, CoincidentPointsCollapseToALine)
{
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    // Ten equal points are accepted and give a line of zero length, unlike a single point, which
    // is refused.
    ASSERT_TRUE(fitter.FitPoints(std::vector<Pt>(10, Pt(2, 2)), 0.2, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].bCurve);
}

TEST(CurveFitter, CollinearEvenPointsGiveOneStraightSegment)
{
    std::vector<Pt> pts;
    // Multiples of 0.5 and 0.25 are exact in binary, so the end can be compared with 50 without a
    // tolerance.
    for (int i = 0; i <= 100; ++i)
        pts.emplace_back(i * 0.5, i * 0.25);
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    ASSERT_TRUE(fitter.FitPoints(pts, 0.2, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].bCurve);
    EXPECT_EQ(out[0].end.x, 50);
}

TEST(CurveFitter, ThreePointInputUsesTheChords)
{
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    // The curve passes (3, 0.75) at t = 0.5, far from the middle point (3, 3), so the tolerance
    // does not decide this case.
    ASSERT_TRUE(fitter.FitPoints({Pt(0, 0), Pt(3, 3), Pt(6, 0)}, 0.2, out));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_TRUE(out[0].bCurve);
    EXPECT_NEAR(out[0].c1.x, 1, 1e-12);  // start + (P1 - P0) / 3
    EXPECT_NEAR(out[0].c1.y, 1, 1e-12);
    EXPECT_NEAR(out[0].c2.x, 5, 1e-12);  // end - (P2 - P1) / 3
    EXPECT_NEAR(out[0].c2.y, 1, 1e-12);
}

TEST(CurveFitter, ArcSamplesStayWithinTheTolerance)
{
    std::vector<Pt> pts;
    for (int i = 0; i <= 300; ++i) {
        const double a = i * M_PI / 300;
        pts.emplace_back(50 * std::cos(a), 50 * std::sin(a));
    }
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    ASSERT_TRUE(fitter.FitPoints(pts, 0.2, out));
    EXPECT_LT(out.size(), 30u);
    EXPECT_EQ(out.back().end.x, pts.back().x);
    for (const Pt& p : pts)
        EXPECT_LT(DistanceToChain(pts.front(), out, p), 0.2);
}

TEST(CurveFitter, NoSegmentSpansExactlyThreeDistinctPoints)
{
    std::vector<Pt> pts;
    // The heights jump, for example from 10 at i = 5 to 0 at i = 6, which forces many short
    // segments. Distinct x values let each end match just one point.
    for (int i = 0; i <= 40; ++i)
        pts.emplace_back(i, (i % 7) * (i % 3));
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    ASSERT_TRUE(fitter.FitPoints(pts, 0.2, out));
    size_t index = 0;
    for (const QV_FIT_SEGMENT& s : out) {
        size_t next = index + 1;
        while (next < pts.size() && (pts[next].x != s.end.x || pts[next].y != s.end.y))
            ++next;
        ASSERT_LT(next, pts.size());
        // A difference of 2 would be a segment over its start, one middle point and its end.
        EXPECT_NE(next - index, 2u);
        index = next;
    }
    EXPECT_EQ(index, pts.size() - 1);
}

}  // namespace

// Fault: every try re-read the whole growing run, so a long smooth run cost the square
// of its points (a million points took minutes); runs are now capped, and a long run
// ends in more pieces that still pass through the points.
TEST(CurveFitter, LongRunsAreCutIntoBoundedPieces)
{
    std::vector<Pt> points;
    for (int i = 0; i <= 12000; ++i)
        points.emplace_back(i * 0.03, 0.5 * std::sin(i * 0.0001));
    QV_CURVE_FITTER fitter;
    std::vector<QV_FIT_SEGMENT> out;
    ASSERT_TRUE(fitter.FitPoints(points, 0.2, out));
    // 12000 steps with at most 8192 per piece need at least two pieces.
    ASSERT_GE(out.size(), 2u);
    // Every piece ends on an input point, at most 8192 points after the previous end.
    size_t at = 0;
    for (const QV_FIT_SEGMENT& s : out) {
        // Rounding recovers the index from x, even where the division lands just below a whole
        // number.
        const size_t end = static_cast<size_t>(std::lround(s.end.x / 0.03));
        EXPECT_NEAR(s.end.x, points[end].x, 1e-9);
        // If a piece went backwards, the unsigned difference would wrap to a huge value and fail
        // here too.
        EXPECT_LE(end - at, 8192u);
        at = end;
    }
    EXPECT_EQ(at, points.size() - 1);
}
