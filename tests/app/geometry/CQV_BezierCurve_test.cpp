/*
 * Checks a cubic Bezier curve against independent references: direct evaluation for points and
 * splits, finite differences for tangents, dense sampling for lengths and bounds. The flag passed
 * to the point, tangent and length queries makes them count from the end of the curve, so t then
 * stands for 1 - t. Calls that measure length also write m_Length on the curve, which is why the
 * length loops work on copies of the sample curves. Exact comparisons are used where no rounding
 * is expected, tolerances elsewhere.
 */
#include "app/geometry/CQV_BezierCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GeometryTestUtil.h"

namespace {

using geomtest::Bernstein;
using geomtest::Dist;
using Pt = CQV_Point<double>;

TEST(BezierCurve, ConstructionAndCopy)
{
    CQV_BezierCurve c;
    EXPECT_EQ(c.m_P0, Pt());
    EXPECT_EQ(c.m_P3, Pt());
    c.Set(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(c.m_P2, Pt(5, 6));
    CQV_BezierCurve d;
    d.m_Length = 9;
    d.CopyFrom(c);
    EXPECT_EQ(d.m_P1, Pt(3, 4));
    EXPECT_EQ(d.m_Length, 9) << "CopyFrom leaves the stored length alone";

    CQV_BezierCurve q;
    q.SetQuadratic(0, 0, 3, 6, 6, 0);
    // Raising the degree puts each inner control point two thirds of the way from an end to the
    // quadratic's control point (3, 6): from (0, 0) that is (2, 4), from (6, 0) it is (4, 4).
    EXPECT_NEAR(q.m_P1.x, 2, 1e-12);
    EXPECT_NEAR(q.m_P1.y, 4, 1e-12);
    EXPECT_NEAR(q.m_P2.x, 4, 1e-12);
    EXPECT_NEAR(q.m_P2.y, 4, 1e-12);
    // The quadratic's midpoint is (3, 3).
    Pt mid;
    q.PointAt(mid, false, 0.5);
    EXPECT_NEAR(mid.x, 3, 1e-9);
    EXPECT_NEAR(mid.y, 3, 1e-9);
}

TEST(BezierCurve, EvaluationMatchesBernstein)
{
    for (const auto& nc : geomtest::SampleCurves()) {
        for (double t : {0.0, 0.125, 0.5, 0.75, 1.0}) {
            Pt p, q, tan;
            nc.curve.PointAt(p, false, t);
            const Pt ref = Bernstein(nc.curve, t);
            EXPECT_NEAR(p.x, ref.x, 1e-9) << nc.name << " t=" << t;
            EXPECT_NEAR(p.y, ref.y, 1e-9) << nc.name << " t=" << t;
            nc.curve.PointAt(q, true, t);
            const Pt rev = Bernstein(nc.curve, 1 - t);
            EXPECT_NEAR(q.x, rev.x, 1e-9) << nc.name << " reversed t=" << t;
            EXPECT_NEAR(q.y, rev.y, 1e-9) << nc.name << " reversed t=" << t;

            nc.curve.PointAndTangentAt(p, tan, false, t);
            EXPECT_NEAR(p.x, ref.x, 1e-9) << nc.name;
            // The reference tangent is a central difference. At t = 0 and t = 1 one of its two
            // samples lies just outside 0..1, so the reference has to follow the polynomial there
            // as well.
            const double h = 1e-6;
            const Pt a = Bernstein(nc.curve, t - h), b = Bernstein(nc.curve, t + h);
            EXPECT_NEAR(tan.x, (b.x - a.x) / (2 * h), 1e-4) << nc.name << " tangent t=" << t;
            EXPECT_NEAR(tan.y, (b.y - a.y) / (2 * h), 1e-4) << nc.name << " tangent t=" << t;
            // Parameter 1 - t counted from the end is the same point as t from the start, but it
            // is passed in the opposite direction, so both components change sign.
            nc.curve.PointAndTangentAt(p, tan, true, 1 - t);
            EXPECT_NEAR(tan.x, -(b.x - a.x) / (2 * h), 1e-4) << nc.name << " reversed tangent";
            EXPECT_NEAR(tan.y, -(b.y - a.y) / (2 * h), 1e-4) << nc.name << " reversed tangent";
        }
    }
}

TEST(BezierCurve, LengthAgainstDenseSampling)
{
    for (auto nc : geomtest::SampleCurves()) {
        const double dense = geomtest::DenseLength(nc.curve);
        EXPECT_NEAR(nc.curve.ComputeLength(), dense, dense * 2e-3) << nc.name;
        // The stored length is the very number that ComputeLength returns, so this comparison
        // needs no tolerance.
        EXPECT_EQ(nc.curve.m_Length, nc.curve.ComputeLength()) << nc.name;
    }
    // Quarter circle of radius 100: pi * 50 (the cubic is within 0.03 % of the circle).
    CQV_BezierCurve q = geomtest::QuarterCircle();
    EXPECT_NEAR(q.ComputeLength(), M_PI * 50, 0.1);
}

TEST(BezierCurve, PointAtLength)
{
    for (auto nc : geomtest::SampleCurves()) {
        const double total = nc.curve.ComputeLength();
        for (double frac : {0.1, 0.5, 0.9}) {
            double t = -1;
            // Turns a distance along the curve into a parameter. Measuring the stretch from 0 to
            // that parameter by dense sampling has to give the distance back, within 0.3 % of the
            // total.
            ASSERT_TRUE(nc.curve.PointAtLength(t, false, total * frac)) << nc.name;
            EXPECT_NEAR(geomtest::DenseLength(nc.curve, 0, t), total * frac, total * 3e-3)
                << nc.name << " fraction " << frac;
            double tr = -1;
            ASSERT_TRUE(nc.curve.PointAtLength(tr, true, total * frac)) << nc.name;
            // tr is counted from the end, so the distance walked covers the stretch from 1 - tr to
            // 1 in forward parameters.
            EXPECT_NEAR(geomtest::DenseLength(nc.curve, 1 - tr, 1), total * frac, total * 3e-3)
                << nc.name << " from the end, fraction " << frac;
        }
    }
}

TEST(BezierCurve, PointAtLengthBeyondTheEnd)
{
    CQV_BezierCurve c = geomtest::QuarterCircle();
    const double total = c.ComputeLength();
    // Overwritten so that the length found afterwards must have been stored by the failing
    // PointAtLength call and not by ComputeLength.
    c.m_Length = -1;
    double t = 42;
    EXPECT_FALSE(c.PointAtLength(t, false, total + 1e-6));
    EXPECT_EQ(t, 42) << "t is not written when the curve is too short";
    EXPECT_NEAR(c.m_Length, total, 1e-3) << "the walked length is stored for the next curve";
    ASSERT_TRUE(c.PointAtLength(t, false, total - 1e-3));
    EXPECT_GT(t, 0.99);
    EXPECT_LE(t, 1.0);
}

TEST(BezierCurve, DegenerateCurveHasNoLength)
{
    CQV_BezierCurve c(Pt(5, 5), Pt(5, 5), Pt(5, 5), Pt(5, 5));
    EXPECT_EQ(c.ComputeLength(), 0);
    c.m_Length = 3;
    double t = 7;
    // Even a distance of 0 is refused on a curve without length. The old value 3 is still replaced
    // by the measured 0, while t keeps its 7.
    EXPECT_FALSE(c.PointAtLength(t, false, 0));
    EXPECT_EQ(c.m_Length, 0);
    EXPECT_EQ(t, 7);
}

TEST(BezierCurve, PointAtNegativeLengthOnDegenerateCurveIsFinite)
{
    // Regression: a zero-length first chord with a negative length divided 0 by 0.
    CQV_BezierCurve c(Pt(5, 5), Pt(5, 5), Pt(5, 5), Pt(5, 5));
    double t = 7;
    // A negative distance is answered with the start of the curve, unlike the distance 0 in the
    // test above, which is refused.
    ASSERT_TRUE(c.PointAtLength(t, false, -1));
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_EQ(t, 0);
}

TEST(BezierCurve, SplitReproducesTheSource)
{
    for (const auto& nc : geomtest::SampleCurves()) {
        for (double t : {0.3, 0.5, 0.8}) {
            CQV_BezierCurve a, b;
            nc.curve.Split(a, b, t);
            for (double s : {0.0, 0.25, 0.6, 1.0}) {
                // The first part runs over 0..t of the source and the second over t..1, each with
                // its own parameter s from 0 to 1. For t = 0.3 and s = 0.25 the source parameters
                // are 0.075 and 0.3 + 0.25 * 0.7 = 0.475.
                const Pt pa = Bernstein(a, s), ra = Bernstein(nc.curve, s * t);
                EXPECT_NEAR(Dist(pa, ra), 0, 1e-9) << nc.name << " first half";
                const Pt pb = Bernstein(b, s), rb = Bernstein(nc.curve, t + s * (1 - t));
                EXPECT_NEAR(Dist(pb, rb), 0, 1e-9) << nc.name << " second half";
            }
        }
    }
}

TEST(BezierCurve, SplitAtTheEnds)
{
    const CQV_BezierCurve c(Pt(0, 0), Pt(1, 2), Pt(3, 2), Pt(4, 0));
    CQV_BezierCurve a, b;
    // Cutting at 0 shrinks the first part to the start point and leaves the whole curve in the
    // second; cutting at 1 does the reverse.
    c.Split(a, b, 0);
    EXPECT_EQ(a.m_P0, c.m_P0);
    EXPECT_EQ(a.m_P3, c.m_P0);
    EXPECT_EQ(a.m_P1, c.m_P0);
    EXPECT_EQ(b.m_P1, c.m_P1);
    EXPECT_EQ(b.m_P2, c.m_P2);
    c.Split(a, b, 1);
    EXPECT_EQ(a.m_P2, c.m_P2);
    EXPECT_EQ(b.m_P0, c.m_P3);
    EXPECT_EQ(b.m_P2, c.m_P3);
    // Splitting into itself must use the original points.
    CQV_BezierCurve self = c, other;
    // The first part overwrites the curve being split, whose end point then becomes the cut point.
    // The second part still has to finish at the end of the source.
    self.Split(self, other, 0.5);
    EXPECT_EQ(other.m_P3, c.m_P3);
}

TEST(BezierCurve, SplitInThree)
{
    for (const auto& nc : geomtest::SampleCurves()) {
        CQV_BezierCurve f, m, l;
        nc.curve.SplitInThree(f, m, l, 0.2, 0.7);
        for (double s : {0.0, 0.5, 1.0}) {
            EXPECT_NEAR(Dist(Bernstein(f, s), Bernstein(nc.curve, 0.2 * s)), 0, 1e-9) << nc.name;
            // The middle part covers 0.2 to 0.7, a width of 0.5, and the last part the remaining
            // 0.3. Both cut parameters refer to the source curve, not to what is left after the
            // first cut.
            EXPECT_NEAR(Dist(Bernstein(m, s), Bernstein(nc.curve, 0.2 + 0.5 * s)), 0, 1e-9) << nc.name;
            EXPECT_NEAR(Dist(Bernstein(l, s), Bernstein(nc.curve, 0.7 + 0.3 * s)), 0, 1e-9) << nc.name;
        }
    }
}

TEST(BezierCurve, SplitInThreeAtZeroStaysFinite)
{
    // Regression: b = 0 divided a by 0 and filled the middle curve with NaN.
    const CQV_BezierCurve c(Pt(0, 0), Pt(1, 2), Pt(3, 2), Pt(4, 0));
    CQV_BezierCurve f, m, l;
    c.SplitInThree(f, m, l, 0, 0);
    for (const Pt& p : {m.m_P0, m.m_P1, m.m_P2, m.m_P3})
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(BezierCurve, BoundsAgainstDenseSampling)
{
    for (const auto& nc : geomtest::SampleCurves()) {
        CQV_Rect<double> box;
        nc.curve.GetBounds(box);
        // Starts inside out, so the first sample sets all four sides.
        CQV_Rect<double> ref(1e300, 1e300, -1e300, -1e300);
        // Both ends are sampled exactly. An extremum between samples is at most 5e-6 from one, and
        // the error grows with the square of that: a second derivative of 1000 gives about
        // 1.25e-8, well below the tolerance.
        for (int i = 0; i <= 100000; ++i) {
            const Pt p = Bernstein(nc.curve, i / 100000.0);
            ref.left = std::min(ref.left, p.x);
            ref.top = std::min(ref.top, p.y);
            ref.right = std::max(ref.right, p.x);
            ref.bottom = std::max(ref.bottom, p.y);
        }
        EXPECT_NEAR(box.left, ref.left, 1e-6) << nc.name;
        EXPECT_NEAR(box.top, ref.top, 1e-6) << nc.name;
        EXPECT_NEAR(box.right, ref.right, 1e-6) << nc.name;
        EXPECT_NEAR(box.bottom, ref.bottom, 1e-6) << nc.name;
    }
    CQV_Rect<double> box;
    CQV_BezierCurve(Pt(10, 5), Pt(12, 6), Pt(14, 7), Pt(20, 10)).GetBounds(box);
    EXPECT_EQ(box, CQV_Rect<double>(10, 5, 20, 10)) << "straight curve: the box of its ends";
}

TEST(BezierCurve, QuadraticRootsInUnit)
{
    std::vector<double> roots;
    // The result is the number of roots this call found within 0..1. They are appended and the
    // vector is not cleared, so the calls here add up to 2 + 1 + 0 + 1 + 0 + 0 = 4 entries.
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 1, -1, 0.1875), 2);  // 0.25, 0.75
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 1, -1, 0.25), 1);    // double 0.5
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 1, 0, 1), 0);        // no real root
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 0, 2, -1), 1);       // linear 0.5
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 0, 0, 1), 0);        // constant
    EXPECT_EQ(CQV_BezierCurve::QuadraticRootsInUnit(roots, 1, -5, 6), 0);       // 2 and 3
    ASSERT_EQ(roots.size(), 4u);
    // Just the pair from the first call is sorted, so the test does not depend on the order in
    // which two roots are delivered.
    std::sort(roots.begin(), roots.begin() + 2);
    EXPECT_DOUBLE_EQ(roots[0], 0.25);
    EXPECT_DOUBLE_EQ(roots[1], 0.75);
    EXPECT_DOUBLE_EQ(roots[2], 0.5);
    EXPECT_DOUBLE_EQ(roots[3], 0.5);
}

// Distance from the line through the ends is not enough to be flat. In the last case the controls
// lie on that line but 3 and 5 units past the end at x = 9, beyond the tolerance of 1. A control
// exactly at the tolerance, 0.5 in the third case, still counts as flat.
TEST(BezierCurve, IsFlat)
{
    struct Case {
        const char* name;
        CQV_BezierCurve c;
        double tol;
        bool flat;
    };
    const Case cases[] = {
        {"controls on the chord", CQV_BezierCurve(Pt(0, 0), Pt(3, 0), Pt(6, 0), Pt(9, 0)), 0.01, true},
        {"one control off", CQV_BezierCurve(Pt(0, 0), Pt(3, 0), Pt(6, 2), Pt(9, 0)), 1, false},
        {"within tolerance", CQV_BezierCurve(Pt(0, 0), Pt(3, 0.5), Pt(6, -0.5), Pt(9, 0)), 0.5, true},
        {"controls beyond the end on the line", CQV_BezierCurve(Pt(0, 0), Pt(12, 0), Pt(14, 0), Pt(9, 0)), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.c.IsFlat(c.tol), c.flat) << c.name;
}

TEST(BezierCurve, SmallHelpers)
{
    Pt out;
    CQV_BezierCurve::Lerp(Pt(0, 0), Pt(10, 20), out, 0.25);
    EXPECT_EQ(out, Pt(2.5, 5));
    const CQV_BezierCurve c(Pt(1, 0), Pt(4, 0), Pt(-2, 0), Pt(7, 0));
    for (double t : {0.0, 0.3, 1.0})
        EXPECT_NEAR(CQV_BezierCurve::BernsteinValue(1, 4, -2, 7, t), Bernstein(c, t).x, 1e-12);
    // Derivative of the x coordinate is A t^2 + B t + C.
    const double A = CQV_BezierCurve::DerivativeCoefA(1, 4, -2, 7);
    const double B = CQV_BezierCurve::DerivativeCoefB(1, 4, -2);
    const double C = CQV_BezierCurve::DerivativeCoefC(1, 4);
    Pt p, tan;
    c.PointAndTangentAt(p, tan, false, 0.4);
    EXPECT_NEAR(A * 0.16 + B * 0.4 + C, tan.x, 1e-12);
    EXPECT_EQ(CQV_BezierCurve::Discriminant(1, 3, 2), 1);
    double r = 0;
    // The flag selects the sign of the square root: (-3 + 1) / 2 = -1 for true and (-3 - 1) / 2 =
    // -2 for false. Roots outside 0..1 are returned here, unlike in QuadraticRootsInUnit.
    ASSERT_TRUE(CQV_BezierCurve::QuadraticRoot(true, 1, 3, 2, r));
    EXPECT_EQ(r, -1);
    ASSERT_TRUE(CQV_BezierCurve::QuadraticRoot(false, 1, 3, 2, r));
    EXPECT_EQ(r, -2);
    EXPECT_FALSE(CQV_BezierCurve::QuadraticRoot(true, 0, 3, 2, r)) << "no division by a = 0";
    EXPECT_FALSE(CQV_BezierCurve::QuadraticRoot(true, 1, 0, 2, r)) << "no square root of < 0";
}

}  // namespace
