/*
 * Checks B-spline creation, evaluation and editing against values computed apart from the module.
 * Evaluation is compared with a recursive basis function, while knot insertion and splitting are
 * compared with the curve they started from, sampled over its range. Conversion to Béziers is
 * checked segment by segment against the same basis. The helpers work on interleaved x, y floats,
 * and the conversion check also assumes degree 3. Failures are read from the returned status codes
 * together with the state in which the output is left.
 */
#include "app/geometry/QV_BSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Independent reference: the recursive Cox-de Boor basis, right-continuous, with the
// last point of the range taken as the left limit.
double Basis(const std::vector<float>& U, int i, int p, double u, double uEnd)
{
    // Exactly one non-empty interval may claim u. Half-open intervals do that everywhere but at
    // the end of the range, where the closed side is swapped. With knots 0, 0, 0, 0, 0.5, 1, 1, 1,
    // 1 and u = 1, only the interval from 0.5 to 1 yields 1; the empty ones after it yield 0.
    if (p == 0) {
        if (u == uEnd)
            return (U[i] < u && u <= U[i + 1]) ? 1.0 : 0.0;
        return (U[i] <= u && u < U[i + 1]) ? 1.0 : 0.0;
    }
    double v = 0;
    // Repeated knots make these spans zero. Such a term is dropped below, which is the usual 0/0 =
    // 0 convention and keeps NaN out of the sum.
    const double d1 = U[i + p] - U[i], d2 = U[i + p + 1] - U[i + 1];
    if (d1 > 0)
        v += (u - U[i]) / d1 * Basis(U, i, p - 1, u, uEnd);
    if (d2 > 0)
        v += (U[i + p + 1] - u) / d2 * Basis(U, i + 1, p - 1, u, uEnd);
    return v;
}

// Sums basis value times control point over all points. The basis of the last point reads knots up
// to index pointCount + degree, so the knot vector must be complete. The range ends at
// knots[pointCount], not at the last knot.
std::vector<double> Reference(const QV_BSPLINE& s, double u)
{
    std::vector<double> out(s.dimension, 0.0);
    const double uEnd = s.knots[s.pointCount];
    for (uint64_t i = 0; i < s.pointCount; ++i) {
        const double b = Basis(s.knots, int(i), int(s.degree), u, uEnd);
        for (uint64_t d = 0; d < s.dimension; ++d)
            out[d] += b * s.points[i * s.dimension + d];
    }
    return out;
}

// Builds a two-dimensional spline, so pts may hold at most 2 * n floats; more would write past the
// points. The status is checked with EXPECT because the ASSERT macros return without a value and
// can't be used in a function that returns one.
QV_BSPLINE MakeSpline(uint64_t deg, uint64_t n, int layout, const std::vector<float>& pts)
{
    QV_BSPLINE s;
    EXPECT_EQ(QV_BSplineNew(deg, 2, n, layout, s), 0);
    for (size_t i = 0; i < pts.size(); ++i)
        s.points[i] = pts[i];
    return s;
}

// Five points as x, y pairs: (0, 0), (10, 30), (40, 35), (60, -10) and (90, 20).
const std::vector<float> kFive = {0, 0, 10, 30, 40, 35, 60, -10, 90, 20};

// Both splines must be defined on the whole of u0 to u1, since an evaluation error ends the
// comparison. Such a failure leaves only this helper; the calling test goes on.
void ExpectSameCurve(const QV_BSPLINE& a, const QV_BSPLINE& b, float u0, float u1, const std::string& what)
{
    for (int i = 0; i <= 40; ++i) {
        const float u = u0 + (u1 - u0) * i / 40.0f;
        QV_DEBOOR_NET na, nb;
        ASSERT_EQ(QV_BSplineEvaluate(a, u, na), 0) << what << " u=" << u;
        ASSERT_EQ(QV_BSplineEvaluate(b, u, nb), 0) << what << " u=" << u;
        EXPECT_NEAR(na.Result()[0], nb.Result()[0], 1e-3) << what << " u=" << u;
        EXPECT_NEAR(na.Result()[1], nb.Result()[1], 1e-3) << what << " u=" << u;
    }
}

TEST(BSpline, CreationErrors)
{
    QV_BSPLINE s;
    // Degree 3 needs at least four control points, so three are refused.
    EXPECT_EQ(QV_BSplineNew(3, 2, 3, QV_BSPLINE_CLAMPED, s), -4);
    EXPECT_STREQ(QV_BSplineErrorText(-4), "deg >= number of control points");
    EXPECT_EQ(QV_BSplineNew(3, 0, 5, QV_BSPLINE_CLAMPED, s), -3);
    EXPECT_EQ(s.pointCount, 0u) << "a failed creation leaves the output empty";
    // The product 2^62 * 2^40 = 2^102 doesn't fit 64 bits and would wrap to 0, so the size has to
    // be refused before it is used for an allocation.
    EXPECT_EQ(QV_BSplineNew(3, uint64_t(1) << 62, uint64_t(1) << 40, QV_BSPLINE_CLAMPED, s), -2);
    EXPECT_STREQ(QV_BSplineErrorText(-7), "input == output");
    EXPECT_STREQ(QV_BSplineErrorText(-42), "unkown error");
}

TEST(BSpline, KnotLayouts)
{
    QV_BSPLINE s;
    ASSERT_EQ(QV_BSplineNew(3, 2, 5, QV_BSPLINE_CLAMPED, s), 0);
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots. Each end is repeated four times, which
    // leaves a single interior knot at 0.5.
    EXPECT_EQ(s.knots, (std::vector<float>{0, 0, 0, 0, 0.5f, 1, 1, 1, 1}));
    EXPECT_EQ(s.order, 4u);
    EXPECT_EQ(s.knotCount, 9u);
    // The same object serves as input and output, so setting up knots in place has to work.
    ASSERT_EQ(QV_BSplineSetupKnots(s, QV_BSPLINE_UNIFORM, s), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(s.knots[i], i / 8.0f);
    s.knots[2] = 7;
    // This layout leaves knots alone, which lets a caller supply its own values.
    ASSERT_EQ(QV_BSplineSetupKnots(s, QV_BSPLINE_NONE, s), 0);
    EXPECT_EQ(s.knots[2], 7);
}

TEST(BSpline, EvaluateAgainstCoxDeBoor)
{
    for (int layout : {QV_BSPLINE_CLAMPED, QV_BSPLINE_UNIFORM}) {
        for (uint64_t deg : {1u, 2u, 3u}) {
            QV_BSPLINE s = MakeSpline(deg, 5, layout, kFive);
            // The curve is defined from knots[deg] to knots[pointCount] only. For the uniform
            // cubic that is 3/8 to 5/8, although its knots run from 0 to 1.
            const float u0 = s.knots[deg], u1 = s.knots[5];
            for (int i = 0; i <= 50; ++i) {
                const float u = u0 + (u1 - u0) * i / 50.0f;
                QV_DEBOOR_NET net;
                ASSERT_EQ(QV_BSplineEvaluate(s, u, net), 0) << "deg " << deg << " u " << u;
                const auto ref = Reference(s, u);
                EXPECT_NEAR(net.Result()[0], ref[0], 1e-3) << "deg " << deg << " layout " << layout << " u " << u;
                EXPECT_NEAR(net.Result()[1], ref[1], 1e-3) << "deg " << deg << " layout " << layout << " u " << u;
            }
        }
    }
}

TEST(BSpline, EvaluateEndsAndOutside)
{
    QV_BSPLINE s = MakeSpline(3, 5, QV_BSPLINE_CLAMPED, kFive);
    QV_DEBOOR_NET net;
    // At the clamped start the knot is repeated more often than the degree, so no interpolation is
    // left to do: the net is the one control point, and the result can be compared exactly.
    ASSERT_EQ(QV_BSplineEvaluate(s, 0.0f, net), 0);
    EXPECT_EQ(net.pointCount, 1u);
    EXPECT_EQ(net.Result()[0], 0);
    EXPECT_EQ(net.Result()[1], 0);
    ASSERT_EQ(QV_BSplineEvaluate(s, 1.0f, net), 0);
    EXPECT_EQ(net.Result()[0], 90);
    EXPECT_EQ(net.Result()[1], 20);
    ASSERT_EQ(QV_BSplineEvaluate(s, 0.25f, net), 0);
    EXPECT_EQ(net.pointCount, 10u) << "(h + 1)(h + 2) / 2 with h = 3";
    EXPECT_EQ(net.k, 3u);
    EXPECT_EQ(net.s, 0u);
    EXPECT_EQ(QV_BSplineEvaluate(s, 1.5f, net), -5);
    // NaN compares false with everything, so a range test that only asks whether u is too small or
    // too large would let it through.
    EXPECT_EQ(QV_BSplineEvaluate(s, NAN, net), -5);

    QV_BSPLINE uni = MakeSpline(3, 5, QV_BSPLINE_UNIFORM, kFive);
    // The uniform range starts at 3/8 = 0.375, so 0.1 lies before it even though it is above the
    // first knot.
    EXPECT_EQ(QV_BSplineEvaluate(uni, 0.1f, net), -5) << "below the first valid knot";
    EXPECT_STREQ(QV_BSplineErrorText(-5), "spline is undefined at given u");
}

TEST(BSpline, ClampedCubicWithFourPointsIsABezier)
{
    // Four points of degree 3 give the knots 0, 0, 0, 0, 1, 1, 1, 1. With no interior knot the
    // basis reduces to the Bernstein polynomials, so the Bézier formula below must give the same
    // x.
    QV_BSPLINE s = MakeSpline(3, 4, QV_BSPLINE_CLAMPED, {0, 0, 10, 30, 40, 35, 60, -10});
    for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        QV_DEBOOR_NET net;
        ASSERT_EQ(QV_BSplineEvaluate(s, t, net), 0);
        const float u = 1 - t;
        const float x = u * u * u * 0 + 3 * u * u * t * 10 + 3 * u * t * t * 40 + t * t * t * 60;
        EXPECT_NEAR(net.Result()[0], x, 1e-3) << t;
    }
}

TEST(BSpline, InsertKnotKeepsTheCurve)
{
    QV_BSPLINE s = MakeSpline(3, 5, QV_BSPLINE_CLAMPED, kFive);
    // Each insertion adds one control point. The old knots 0 to 3 are zero, so the copies of 0.3
    // start at position 4 and the returned index, 3 + times, is that of the last copy. Four copies
    // equal the order, the highest multiplicity accepted.
    for (uint64_t times : {1u, 2u, 3u, 4u}) {
        QV_BSPLINE r;
        uint64_t index = 0;
        ASSERT_EQ(QV_BSplineInsertKnot(s, 0.3f, times, r, index), 0) << times;
        EXPECT_EQ(r.pointCount, 5 + times);
        EXPECT_EQ(index, 3 + times);
        EXPECT_EQ(r.knots[index], 0.3f);
        ExpectSameCurve(s, r, 0, 1, "insert " + std::to_string(times));
    }
    QV_BSPLINE r;
    uint64_t index = 0;
    EXPECT_EQ(QV_BSplineInsertKnot(s, 0.3f, 5, r, index), -6) << "multiplicity above the order";
    EXPECT_EQ(r.pointCount, 0u);
}

TEST(BSpline, SplitAtAnInteriorKnot)
{
    QV_BSPLINE s = MakeSpline(3, 5, QV_BSPLINE_CLAMPED, kFive);
    QV_BSPLINE r;
    uint64_t index = 0;
    // Full multiplicity is 4 and 0.5 is present once, so three copies are added: 5 + 3 = 8 points.
    // The knots become four each of 0, 0.5 and 1, and index 7 is the last 0.5.
    ASSERT_EQ(QV_BSplineSplit(s, 0.5f, r, index), 0);
    EXPECT_EQ(r.pointCount, 8u) << "a knot of multiplicity 1 is inserted three times";
    EXPECT_EQ(index, 7u);
    ExpectSameCurve(s, r, 0, 1, "split");
    // Splitting again where the multiplicity is full changes nothing.
    QV_BSPLINE again;
    ASSERT_EQ(QV_BSplineSplit(r, 0.5f, again, index), 0);
    EXPECT_EQ(again.pointCount, 8u);
    EXPECT_EQ(index, 7u);
}

// Expects a cubic, two-dimensional chain in which neighbouring segments each store their own copy
// of the joint point.
void ExpectBezierChain(const QV_BSPLINE& src, const QV_BSPLINE& bez, const std::string& what)
{
    ASSERT_EQ(bez.pointCount % 4, 0u) << what;
    // Each run of four points is a Bézier segment over one knot interval of the source.
    const uint64_t segments = bez.pointCount / 4;
    for (uint64_t sidx = 0; sidx < segments; ++sidx) {
        const float* p = &bez.points[sidx * 4 * 2];
        // With full multiplicity at each joint, the last knot of one group of four and the first
        // of the next bound a segment. For 0 x 4, 0.5 x 4, 1 x 4, segment 1 reads knots 7 and 8,
        // which are 0.5 and 1.
        const float ua = bez.knots[sidx * 4 + 3], ub = bez.knots[sidx * 4 + 4];
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const float u = 1 - t;
            const float b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
            float x = 0, y = 0;
            for (int i = 0; i < 4; ++i) {
                x += b[i] * p[2 * i];
                y += b[i] * p[2 * i + 1];
            }
            // Float rounding could carry the parameter just past the end of the source's range,
            // where the reference no longer applies its end rule, so it is capped at that knot.
            const float at = std::fmin(ua + (ub - ua) * t, src.knots[src.knotCount - src.order]);
            const auto ref = Reference(src, at);
            EXPECT_NEAR(x, ref[0], 2e-3) << what << " segment " << sidx << " t " << t;
            EXPECT_NEAR(y, ref[1], 2e-3) << what << " segment " << sidx << " t " << t;
        }
    }
}

TEST(BSpline, ToBeziers)
{
    QV_BSPLINE clamped = MakeSpline(3, 5, QV_BSPLINE_CLAMPED, kFive);
    QV_BSPLINE bez;
    ASSERT_EQ(QV_BSplineToBeziers(clamped, bez), 0);
    EXPECT_EQ(bez.pointCount, 8u) << "two segments sharing the joint point";
    ExpectBezierChain(clamped, bez, "clamped");

    QV_BSPLINE uniform = MakeSpline(3, 5, QV_BSPLINE_UNIFORM, kFive);
    // The two intervals 3/8 to 1/2 and 1/2 to 5/8 give two segments. The ends aren't clamped here,
    // so the first and last Bézier points differ from the spline's own control points.
    ASSERT_EQ(QV_BSplineToBeziers(uniform, bez), 0);
    EXPECT_EQ(bez.pointCount, 8u);
    ExpectBezierChain(uniform, bez, "uniform");

    QV_BSPLINE seven = MakeSpline(3, 7, QV_BSPLINE_CLAMPED, {0, 0, 1, 5, 3, 8, 6, 2, 9, 9, 12, 4, 15, 0});
    // The conversion overwrites its input, so the untouched original is kept as the reference.
    // Seven points have three interior knots, hence four segments and 16 points.
    QV_BSPLINE inPlace = seven;
    ASSERT_EQ(QV_BSplineToBeziers(inPlace, inPlace), 0);
    EXPECT_EQ(inPlace.pointCount, 16u);
    ExpectBezierChain(seven, inPlace, "in place");
}

TEST(BSpline, ToBeziersRefusesUnsortedKnots)
{
    // Regression: knots read from a file out of order sent the segment walk backwards forever.
    QV_BSPLINE s = MakeSpline(3, 5, QV_BSPLINE_NONE, kFive);
    s.knots = {0, 0, 0, 0, 0.9f, 0.2f, 1, 1, 1};
    QV_BSPLINE out;
    EXPECT_LT(QV_BSplineToBeziers(s, out), 0);
    // A NaN knot is neither above nor below its neighbours, so a check for descending pairs alone
    // would miss it.
    s.knots = {0, 0, 0, 0, NAN, 1, 1, 1, 1};
    EXPECT_LT(QV_BSplineToBeziers(s, out), 0);
    s.knots.pop_back();  // counts no longer agree
    EXPECT_LT(QV_BSplineToBeziers(s, out), 0);
}

TEST(BSpline, CopyAndFree)
{
    QV_BSPLINE s = MakeSpline(2, 4, QV_BSPLINE_CLAMPED, {1, 2, 3, 4, 5, 6, 7, 8});
    // Source and destination must be different objects; a copy onto itself is reported as an error
    // and not treated as a no-op.
    EXPECT_EQ(QV_BSplineCopy(s, s), -7);
    QV_BSPLINE c;
    ASSERT_EQ(QV_BSplineCopy(s, c), 0);
    EXPECT_EQ(c.points, s.points);
    EXPECT_EQ(c.knots, s.knots);
    QV_BSplineFree(c);
    EXPECT_EQ(c.pointCount, 0u);
    EXPECT_TRUE(c.points.empty());
    QV_DEBOOR_NET n, m;
    ASSERT_EQ(QV_BSplineEvaluate(s, 0.5f, n), 0);
    EXPECT_EQ(QV_DeBoorNetCopy(n, n), -7);
    ASSERT_EQ(QV_DeBoorNetCopy(n, m), 0);
    EXPECT_EQ(m.points, n.points);
    QV_DeBoorNetFree(m);
    // A freed net has no result, so the pointer must be tested before it is read.
    EXPECT_EQ(m.Result(), nullptr);
}

TEST(BSpline, Resize)
{
    QV_BSPLINE s = MakeSpline(1, 3, QV_BSPLINE_CLAMPED, {1, 1, 2, 2, 3, 3});
    QV_BSPLINE r;
    // With true the change happens at the back: the old values keep their places, and 3 points and
    // 5 knots grow to 5 and 7.
    ASSERT_EQ(QV_BSplineResize(s, 2, true, r), 0);
    EXPECT_EQ(r.pointCount, 5u);
    EXPECT_EQ(r.knotCount, 7u);
    EXPECT_EQ(r.points[4], 3);
    EXPECT_EQ(r.knots[4], 1);
    // With false the change happens at the front. Growing by two moves the old first point to
    // float index 4 and the old first knot to index 2.
    ASSERT_EQ(QV_BSplineResize(s, 2, false, r), 0);
    EXPECT_EQ(r.points[4], 1) << "old points shifted by delta";
    EXPECT_EQ(r.knots[2], 0);
    // Shrinking at the front drops the first point, so (2, 2) leads; shrinking at the back, tested
    // next, keeps (2, 2) as the second point.
    ASSERT_EQ(QV_BSplineResize(s, -1, false, r), 0);
    EXPECT_EQ(r.points[0], 2);
    ASSERT_EQ(QV_BSplineResize(s, -1, true, r), 0);
    EXPECT_EQ(r.points[2], 2);
    // Taking two away leaves one point, too few for degree 1, while taking four away makes the
    // count negative. The two cases carry different codes.
    EXPECT_EQ(QV_BSplineResize(s, -2, true, r), -4);
    EXPECT_EQ(QV_BSplineResize(s, -4, true, r), -2);
    // INT64_MIN has no positive counterpart in 64 bits, so code that negates the delta to get a
    // magnitude would overflow.
    EXPECT_EQ(QV_BSplineResize(s, INT64_MIN, true, s), -2);
    EXPECT_EQ(s.pointCount, 3u) << "a failed resize in place keeps the spline";
}

TEST(BSpline, Straighten)
{
    QV_BSPLINE s = MakeSpline(3, 5, QV_BSPLINE_CLAMPED, kFive);
    QV_BSPLINE r;
    ASSERT_EQ(QV_BSplineStraighten(s, 1.0f, r), 0);
    EXPECT_EQ(r.points, s.points);
    // Factor 1 leaves the points as they are; factor 0 spreads them evenly along the chord from
    // first to last. The middle point lands at (45, 10).
    ASSERT_EQ(QV_BSplineStraighten(s, 0.0f, r), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(r.points[2 * i], 90.0f * i / 4, 1e-4);
        EXPECT_NEAR(r.points[2 * i + 1], 20.0f * i / 4, 1e-4);
    }
}

TEST(BSpline, InterpolateCubicThroughPoints)
{
    const std::vector<float> pts = {0, 0, 10, 20, 30, 25, 45, 0, 60, 10};
    QV_BSPLINE s;
    // Five data points give four cubic segments of four control points each, so 16 in all, with
    // the joint points stored twice.
    ASSERT_EQ(QV_BSplineInterpolateCubic(pts.data(), 5, 2, s), 0);
    EXPECT_EQ(s.pointCount, 16u);
    EXPECT_EQ(s.degree, 3u);
    for (int seg = 0; seg < 4; ++seg) {
        EXPECT_NEAR(s.points[(4 * seg) * 2], pts[2 * seg], 1e-4) << seg;
        EXPECT_NEAR(s.points[(4 * seg) * 2 + 1], pts[2 * seg + 1], 1e-4) << seg;
        EXPECT_NEAR(s.points[(4 * seg + 3) * 2], pts[2 * seg + 2], 1e-4) << seg;
        EXPECT_NEAR(s.points[(4 * seg + 3) * 2 + 1], pts[2 * seg + 3], 1e-4) << seg;
    }
    // Joints are smooth: the control points around a joint are symmetric about it.
    for (int j = 1; j < 4; ++j)
        for (int d = 0; d < 2; ++d)
            EXPECT_NEAR(s.points[(4 * j - 2) * 2 + d] + s.points[(4 * j + 1) * 2 + d],
                        2 * s.points[(4 * j) * 2 + d], 1e-3) << "joint " << j;
    // Joint j carries the knot j / 4 four times, at positions 4j to 4j + 3. That full multiplicity
    // keeps the segments separate Béziers.
    for (int j = 1; j < 4; ++j)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(s.knots[4 * j + c], j / 4.0f);
    // The spline reaches each data point at its joint knot.
    QV_DEBOOR_NET net;
    ASSERT_EQ(QV_BSplineEvaluate(s, 0.5f, net), 0);
    EXPECT_NEAR(net.Result()[0], 30, 1e-3);

    ASSERT_EQ(QV_BSplineInterpolateCubic(pts.data(), 2, 2, s), 0);
    EXPECT_EQ(s.pointCount, 4u) << "two points give one straight segment";
    // The inner control points of a straight segment sit at its thirds, so the x of the first one
    // is 10 / 3.
    EXPECT_NEAR(s.points[2], 10.0f / 3, 1e-4);
    EXPECT_EQ(QV_BSplineInterpolateCubic(pts.data(), 1, 2, s), -4);
    EXPECT_EQ(QV_BSplineInterpolateCubic(pts.data(), 0, 2, s), -4);
    EXPECT_EQ(QV_BSplineInterpolateCubic(pts.data(), 3, 0, s), -3);
}

TEST(BSpline, FloatEquals)
{
    // The tolerance grows with the magnitude but has a floor near zero: a difference of 0.005
    // passes at 1000, while 1e-6 is already too much beside 0.
    EXPECT_TRUE(QV_FloatEquals(0.0f, 5e-8f));
    EXPECT_TRUE(QV_FloatEquals(1000.0f, 1000.005f));
    EXPECT_FALSE(QV_FloatEquals(1.0f, 1.001f));
    EXPECT_FALSE(QV_FloatEquals(0.0f, 1e-6f));
}

}  // namespace

// Fault: the conversion copied the whole spline for every knot, so 16,000 control points
// took seconds; past a bound beyond any real spline element it is now refused at once.
TEST(BSpline, ToBeziersRefusesSplinesPastTheBound)
{
    struct Case {
        const char* name;
        uint64_t points;
        int status;
    } cases[] = {{"small", 64, QV_BSPLINE_OK}, {"one past the bound", kMaxBezierConversionPoints + 1, QV_BSPLINE_MALLOC},
                 {"sixteen thousand", 16000, QV_BSPLINE_MALLOC}};
    // The middle row sits one point above the limit, so it fails if the comparison admits a single
    // point too many.
    for (const Case& c : cases) {
        QV_BSPLINE s;
        ASSERT_EQ(QV_BSplineNew(3, 2, c.points, QV_BSPLINE_CLAMPED, s), 0) << c.name;
        for (uint64_t i = 0; i < c.points; ++i) {
            s.points[2 * i] = static_cast<float>(i);
            s.points[2 * i + 1] = static_cast<float>(i % 7);
        }
        QV_BSPLINE bez;
        EXPECT_EQ(QV_BSplineToBeziers(s, bez), c.status) << c.name;
        // The output must be empty exactly when the conversion is refused; a partial result would
        // fail here.
        EXPECT_EQ(bez.pointCount == 0, c.status != QV_BSPLINE_OK) << c.name;
    }
}
