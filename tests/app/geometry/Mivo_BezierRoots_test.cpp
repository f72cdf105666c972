/*
 * Checks the polynomial and Bézier routines that stand behind nearest-point and line-crossing
 * queries on cubic curves. The query for the nearest point rests on a degree 5 polynomial in
 * Bézier form whose zeros mark the perpendicular feet, so the tests cover subdivision, that
 * polynomial and its root search before the finished queries. Results are compared with
 * independent evaluation through Bernstein and dense sampling from the shared helpers. Returned
 * parameters lie in 0 to 1, and degenerate curves, double roots and unsupported degrees have fixed
 * answers.
 */
#include "app/geometry/Mivo_BezierRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GeometryTestUtil.h"

namespace {

using geomtest::Bernstein;
using geomtest::Dist;
using Pt = CQV_Point<double>;

std::vector<double> Sorted(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Coefficients run from the constant term upwards, so {6, -5, 1} means t² - 5t + 6 with roots 2
// and 3. Negligible leading terms are trimmed first, which lowers the degree and so selects the
// solver. A double root counts once.
TEST(PolySolve, Table)
{
    struct Case {
        std::string name;
        std::vector<double> coeffs;  // ascending
        std::vector<double> roots;   // sorted
    };
    const std::vector<Case> cases = {
        {"linear", {-3, 2}, {1.5}},
        {"quadratic two roots", {6, -5, 1}, {2, 3}},
        {"quadratic double root", {4, -4, 1}, {2}},
        {"quadratic no root", {1, 0, 1}, {}},
        {"cubic three roots", {-6, 11, -6, 1}, {1, 2, 3}},
        {"cubic one root", {-1, 0, 0, 1}, {1}},
        {"cubic double root given once", {-2, 3, 0, -1}, {-2, 1}},  // -(x-1)^2 (x+2)
        {"leading term trimmed to a quadratic", {6, -5, 1, 1e-9}, {2, 3}},
        {"all coefficients trimmed", {1e-9, 0, 1e-10}, {}},
        {"constant", {5}, {}},
        {"quartic left unsolved", {1, 0, 0, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        // The output starts with two stale values to prove that the solver replaces its contents,
        // also when no root is found.
        std::vector<double> coeffs = c.coeffs, roots = {99, 98};
        const int n = Mivo_PolySolve(coeffs, roots);
        ASSERT_EQ(n, int(c.roots.size())) << c.name;
        ASSERT_EQ(roots.size(), c.roots.size()) << c.name;
        // The order in which the solver reports roots is left open, so both sides are compared in
        // ascending order.
        const auto got = Sorted(roots);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.roots[i], 1e-6) << c.name;
    }
}

// Trimming works from the highest term down. It drops 1e-12, then meets NaN, which does not
// compare as small, and stops there, leaving two coefficients.
TEST(PolySolve, TrimStopsAtNaN)
{
    std::vector<double> c = {1, NAN, 1e-12};
    Mivo_PolyTrim(c);
    EXPECT_EQ(c.size(), 2u);
}

// Splitting at t yields two control polygons that share the split point: the last of the left and
// the first of the right are exactly the returned point, while the outer ends are copied
// unchanged. Unsupported degrees, -1 and 6 here, return a default point.
TEST(BezierPolynomials, SubdivideAndEvaluate)
{
    const Pt v[4] = {Pt(0, 0), Pt(1, 3), Pt(4, 3), Pt(5, 0)};
    const CQV_BezierCurve c(v[0], v[1], v[2], v[3]);
    Pt left[4], right[4];
    const Pt mid = Mivo_BezierSubdivide(v, 3, 0.3, left, right);
    EXPECT_NEAR(Dist(mid, Bernstein(c, 0.3)), 0, 1e-12);
    EXPECT_EQ(left[0], v[0]);
    EXPECT_EQ(right[3], v[3]);
    EXPECT_EQ(left[3], mid);
    EXPECT_EQ(right[0], mid);
    EXPECT_NEAR(Dist(Mivo_BezierEvaluate(3, v, 0.7), Bernstein(c, 0.7)), 0, 1e-12);
    EXPECT_EQ(Mivo_BezierEvaluate(-1, v, 0.5), Pt());
    EXPECT_EQ(Mivo_BezierSubdivide(v, 6, 0.5, nullptr, nullptr), Pt()) << "degree above 5 refused";
}

// The polynomial's y is the dot product of the vector from p to the curve with the tangent, and it
// is zero where that vector is perpendicular to the curve. Spacing the x values at k/5 makes x
// equal to t, so a crossing of the x axis reads directly as a curve parameter.
TEST(BezierPolynomials, DistancePolynomialMatchesDotProduct)
{
    const Pt v[4] = {Pt(0, 0), Pt(30, 80), Pt(90, 70), Pt(100, 0)};
    const CQV_BezierCurve c(v[0], v[1], v[2], v[3]);
    const Pt p(40, 20);
    const auto w = Mivo_BezierToDistancePolynomial(p, v);
    for (int k = 0; k <= 5; ++k)
        EXPECT_DOUBLE_EQ(w[k].x, k / 5.0);
    for (double t : {0.0, 0.2, 0.55, 1.0}) {
        Pt point, tan;
        c.PointAndTangentAt(point, tan, false, t);
        const double expected = (point.x - p.x) * tan.x + (point.y - p.y) * tan.y;
        // Null output arrays are accepted, which lets the subdivision serve as a plain evaluator
        // for degree 5.
        EXPECT_NEAR(Mivo_BezierSubdivide(w.data(), 5, t, nullptr, nullptr).y, expected, 1e-6) << t;
    }
}

// Expanded, the polynomial is t² - 0.9t + 0.14, with Bézier values 0.14, 0.14 - 0.45 = -0.31 and
// 0.24. The signs +, -, + change twice, which bounds the number of roots at two.
TEST(BezierPolynomials, FindRoots)
{
    // Bézier form of (t - 0.2)(t - 0.7) over degree 2, raised into points.
    const Pt w[3] = {Pt(0, 0.14), Pt(0.5, 0.14 - 0.45), Pt(1, 0.24)};
    double roots[kMivoBezierMaxRoots];
    ASSERT_EQ(Mivo_BezierFindRoots(w, 2, roots, 0), 2);
    EXPECT_NEAR(roots[0], 0.2, 1e-9);
    EXPECT_NEAR(roots[1], 0.7, 1e-9);
    EXPECT_EQ(Mivo_BezierCrossingCount(w, 2), 2);
    const Pt line[2] = {Pt(0, -1), Pt(1, 3)};
    // The line rises from -1 to 3, so it meets zero after 1/4 of the way.
    EXPECT_DOUBLE_EQ(Mivo_BezierXIntercept(line, 1), 0.25);
    EXPECT_TRUE(Mivo_BezierControlPolygonFlat(line, 1));
}

TEST(BezierPolynomials, TouchingRootTerminates)
{
    // Regression: a double root keeps two sign changes under rounding; the search
    // must stop at its depth limit instead of recursing on.
    const Pt w[3] = {Pt(0, 1.0 / 9), Pt(0.5, -2.0 / 9), Pt(1, 4.0 / 9)};  // (t - 1/3)^2
    double roots[kMivoBezierMaxRoots];
    const int n = Mivo_BezierFindRoots(w, 2, roots, 0);
    // Rounding decides whether the double root is found once, twice or not at all, so the count
    // has just an upper bound. Whatever is reported must lie at 1/3.
    ASSERT_LE(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(roots[i], 1.0 / 3, 1e-6);
}

// Distances are compared and not parameters, because two places on a curve can be equally near.
// The looser 1e-4 allows for the spacing of the reference samples.
TEST(BezierNearest, AgainstDenseSampling)
{
    const Pt probes[] = {Pt(50, 50), Pt(0, 0), Pt(120, -40), Pt(-30, 60), Pt(70, 95), Pt(20, 10)};
    for (const auto& nc : geomtest::SampleCurves()) {
        for (const Pt& p : probes) {
            Pt out;
            double t = -1;
            nc.curve.NearestPoint(p, out, &t);
            ASSERT_GE(t, 0.0);
            ASSERT_LE(t, 1.0);
            EXPECT_NEAR(Dist(out, Bernstein(nc.curve, t)), 0, 1e-9) << nc.name;
            const double ref = geomtest::DenseNearestDistance(nc.curve, p);
            EXPECT_NEAR(Dist(out, p), ref, 1e-4) << nc.name << " probe " << p.x << "," << p.y;
        }
    }
}

// The nearest point may be an end where the offset is not perpendicular to the curve, so roots
// alone do not suffice and both ends must compete. Their parameters are expected to be exactly 0
// and 1.
TEST(BezierNearest, EndPoints)
{
    const CQV_BezierCurve c = geomtest::QuarterCircle();
    Pt out;
    double t = -1;
    c.NearestPoint(c.m_P0, out, &t);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(out, c.m_P0);
    c.NearestPoint(Pt(500, -500), out, &t);
    EXPECT_EQ(t, 0.0) << "far point nearest the start";
    c.NearestPoint(Pt(-500, 500), out, &t);
    EXPECT_EQ(t, 1.0) << "far point nearest the end";
    out = Mivo_NearestPointOnBezier(c.m_P0, c.m_P1, c.m_P2, c.m_P3, Pt(-500, 500), nullptr);
    EXPECT_EQ(out, c.m_P3);
}

// The probe lies outside the arc at angle 0.6, so its foot is near t = 0.6 / (π/2), about 0.38.
// Starting at 0.5 is close enough for eight steps to settle.
TEST(BezierNewton, ConvergesTowardsTheNearestParameter)
{
    const CQV_BezierCurve c = geomtest::QuarterCircle();
    const Pt p(200 * std::cos(0.6), 200 * std::sin(0.6));
    double refT = 0;
    Pt nearest;
    c.NearestPoint(p, nearest, &refT);
    double t = 0.5;
    for (int i = 0; i < 8; ++i)
        t = c.NewtonStep(p.x, p.y, t);
    // PointAt rounds t to single precision, so agreement is to about 1e-6.
    EXPECT_NEAR(t, refT, 1e-5);
    // With all control points equal both derivatives vanish, so there is no step to compute and
    // the parameter comes back as given.
    const CQV_BezierCurve dot(Pt(1, 1), Pt(1, 1), Pt(1, 1), Pt(1, 1));
    EXPECT_EQ(dot.NewtonStep(5, 5, 0.3), 0.3) << "zero denominator keeps t";
}

// Each hit must lie on the curve at its reported parameter and on the segment's line. A segment
// that runs along a straight curve has no separate crossings and counts as 0. The outputs start
// filled to show that they are replaced.
TEST(BezierIntersect, AgainstBruteForce)
{
    struct Case {
        std::string name;
        CQV_BezierCurve curve;
        Pt a, b;
        int count;
    };
    const CQV_BezierCurve s(Pt(0, 0), Pt(100, 0), Pt(0, 100), Pt(100, 100));
    const std::vector<Case> cases = {
        {"S curve across its middle", s, Pt(0, 50), Pt(100, 50), 1},
        {"S curve three times", s, Pt(30, 0), Pt(70, 100), 3},
        {"segment too short to reach", s, Pt(0, 50), Pt(20, 50), 0},
        {"straight curve crossed once", CQV_BezierCurve(Pt(0, 0), Pt(10, 10), Pt(20, 20), Pt(30, 30)),
         Pt(0, 30), Pt(30, 0), 1},
        {"segment along a straight curve", CQV_BezierCurve(Pt(0, 0), Pt(10, 0), Pt(20, 0), Pt(30, 0)),
         Pt(-5, 0), Pt(50, 0), 0},
        {"crossing at the start point", geomtest::QuarterCircle(), Pt(100, -10), Pt(100, 10), 1},
        {"quarter circle by a diagonal", geomtest::QuarterCircle(), Pt(0, 0), Pt(100, 100), 1},
    };
    for (const Case& c : cases) {
        std::vector<Pt> pts = {Pt(1, 1)};
        std::vector<double> ts = {5};
        const int n = c.curve.IntersectLine(c.a, c.b, pts, ts);
        ASSERT_EQ(n, c.count) << c.name;
        ASSERT_EQ(pts.size(), size_t(n));
        ASSERT_EQ(ts.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(Dist(pts[i], Bernstein(c.curve, ts[i])), 0, 1e-6) << c.name;
            // On the segment's line.
            const double cross = (c.b.x - c.a.x) * (pts[i].y - c.a.y) - (c.b.y - c.a.y) * (pts[i].x - c.a.x);
            // Dividing the cross product by the segment length turns it into a distance, so one
            // tolerance suits segments of different lengths.
            EXPECT_NEAR(cross / Dist(c.a, c.b), 0, 1e-6) << c.name;
        }
    }
}

// The curve runs along the diagonal and meets x = 5 at (5, 5). A vertical segment has no extent in
// x, so rounding in the hit's x could push it outside a range of zero width.
TEST(BezierIntersect, VerticalSegmentTestsOnlyY)
{
    const CQV_BezierCurve c(Pt(0, 0), Pt(0, 0), Pt(10, 10), Pt(10, 10));
    std::vector<Pt> pts;
    std::vector<double> ts;
    ASSERT_EQ(c.IntersectLine(Pt(5, 0), Pt(5, 10), pts, ts), 1);
    EXPECT_NEAR(pts[0].x, 5, 1e-9);
    EXPECT_NEAR(pts[0].y, 5, 1e-9);
}

// The output's place differs between the helpers: last in the subtraction, first in the scaling.
TEST(VecHelpers, Basics)
{
    Pt out;
    EXPECT_EQ(Mivo_VecSquaredLength(Pt(3, 4)), 25);
    Mivo_VecSub(Pt(3, 4), Pt(1, 1), out);
    EXPECT_EQ(out, Pt(2, 3));
    EXPECT_EQ(Mivo_VecDot(Pt(1, 2), Pt(3, 4)), 11);
    Mivo_VecScale(out, Pt(1, -2), 3);
    EXPECT_EQ(out, Pt(3, -6));
}

}  // namespace
