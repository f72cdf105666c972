/*
 * Samples and evaluates rational B-spline curves and compares them with exact shapes and a
 * separate recursive basis function. A curve needs its degree, points, knots and weights set
 * before use; QV_NurbsNormalizeWeights fills in the weights. Sampling starts with
 * QV_NurbsIterStart, which may refuse, and then alternates QV_NurbsIterHasNext with
 * QV_NurbsIterNext. Single parameters go through QV_NurbsEvaluate. The remaining tests cover
 * malformed curves, spare knots and steps too small to register.
 */
#include "app/geometry/QV_NurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Pt = CQV_Point<double>;

std::vector<Pt> Sample(const QV_NURBS_CURVE& c, int steps = 30)
{
    std::vector<Pt> out;
    QV_NURBS_ITERATOR it;
    // A refused curve gives an empty list, so callers check for that before using front or back.
    if (!QV_NurbsIterStart(it, c, steps))
        return out;
    // The cap turns an iterator that never ends into a size that a test can detect.
    while (QV_NurbsIterHasNext(it) && out.size() < 100000)
        out.push_back(QV_NurbsIterNext(it));
    return out;
}

// Independent reference: recursive Cox-de Boor, rational sum.
double N(const std::vector<double>& U, int i, int p, double u)
{
    // Intervals are half open, so an interior knot counts for the interval on its right. At the
    // very last knot this returns 0 for all i, so this reference cannot be used there.
    if (p == 0)
        return (U[i] <= u && u < U[i + 1]) ? 1.0 : 0.0;
    double v = 0;
    // Repeated knots make the denominator zero; such a term counts as 0 and must be skipped to
    // avoid 0 / 0.
    if (U[i + p] > U[i])
        v += (u - U[i]) / (U[i + p] - U[i]) * N(U, i, p - 1, u);
    if (U[i + p + 1] > U[i + 1])
        v += (U[i + p + 1] - u) / (U[i + p + 1] - U[i + 1]) * N(U, i + 1, p - 1, u);
    return v;
}

QV_NURBS_CURVE UnitCircle()
{
    // Quadratic, nine points, corner weights sqrt(2)/2: the exact circle.
    QV_NURBS_CURVE c;
    c.degree = 2;
    c.points = {Pt(1, 0), Pt(1, 1), Pt(0, 1), Pt(-1, 1), Pt(-1, 0), Pt(-1, -1), Pt(0, -1), Pt(1, -1), Pt(1, 0)};
    const double h = std::sqrt(0.5);
    c.weights = {1, h, 1, h, 1, h, 1, h, 1};
    // Nine points of degree 2 need 9 + 2 + 1 = 12 knots. The doubled inner knots separate the
    // quarter arcs, so u = 0.125 is the middle of the first one, at 45 degrees.
    c.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return c;
}

// Each end knot appears four times, degree plus one, which makes the curve start and end exactly
// on its outer points. Five points take 5 + 3 + 1 = 9 knots, four take 8.
QV_NURBS_CURVE ClampedCubic(bool fivePoints)
{
    QV_NURBS_CURVE c;
    QV_NurbsInit(c);
    if (fivePoints) {
        c.points = {Pt(0, 0), Pt(10, 30), Pt(40, 35), Pt(60, -10), Pt(90, 20)};
        c.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    } else {
        c.points = {Pt(0, 0), Pt(10, 30), Pt(40, 35), Pt(60, -10)};
        c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    }
    QV_NurbsNormalizeWeights(c);
    return c;
}

TEST(Nurbs, InitAndWeights)
{
    QV_NURBS_CURVE c;
    QV_NurbsInit(c);
    EXPECT_EQ(c.degree, 3);
    c.points = {Pt(0, 0), Pt(1, 1), Pt(2, 0)};
    QV_NurbsNormalizeWeights(c);
    EXPECT_EQ(c.weights, (std::vector<double>{1, 1, 1}));
    // Zero weights become 1 while the 2 is kept, so only unset entries are replaced.
    c.weights = {0, 2, 0};
    QV_NurbsNormalizeWeights(c);
    EXPECT_EQ(c.weights, (std::vector<double>{1, 2, 1}));
    QV_NurbsFree(c);
    EXPECT_TRUE(c.points.empty() && c.knots.empty() && c.weights.empty());
}

TEST(Nurbs, CircleKeepsItsWeights)
{
    // Regression: the weights were dropped, so circles came out as rounded squares.
    const QV_NURBS_CURVE c = UnitCircle();
    const auto pts = Sample(c);
    // Four non-empty knot intervals with 30 steps each give at least 120 samples.
    ASSERT_GE(pts.size(), 120u);
    for (const Pt& p : pts)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << p.x << "," << p.y;
    Pt q;
    ASSERT_TRUE(QV_NurbsEvaluate(c, 0.125, q));
    EXPECT_NEAR(q.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(q.y, std::sqrt(0.5), 1e-12);
}

TEST(Nurbs, SamplingEndsAtTheEndPoint)
{
    // Regression: sampling stopped short of the last knot, leaving a gap at every spline end.
    struct Case {
        std::string name;
        QV_NURBS_CURVE curve;
    };
    const std::vector<Case> cases = {
        {"single interval", ClampedCubic(false)},
        {"two intervals", ClampedCubic(true)},
        {"circle", UnitCircle()},
    };
    for (const Case& c : cases) {
        const auto pts = Sample(c.curve);
        ASSERT_FALSE(pts.empty()) << c.name;
        EXPECT_NEAR(pts.front().x, c.curve.points.front().x, 1e-12) << c.name;
        EXPECT_NEAR(pts.front().y, c.curve.points.front().y, 1e-12) << c.name;
        EXPECT_NEAR(pts.back().x, c.curve.points.back().x, 1e-9) << c.name;
        EXPECT_NEAR(pts.back().y, c.curve.points.back().y, 1e-9) << c.name;
        // The end is reached once, not twice.
        const Pt& a = pts[pts.size() - 2];
        EXPECT_GT(std::hypot(a.x - pts.back().x, a.y - pts.back().y), 1e-6) << c.name;
    }
}

TEST(Nurbs, SampleCountsPerInterval)
{
    // 30 sums per interval plus at most one where rounding stays below the end knot,
    // and the end point when the sums stopped short of it.
    const auto one = Sample(ClampedCubic(false));
    EXPECT_GE(one.size(), 31u);
    EXPECT_LE(one.size(), 32u);
    // Two intervals give 60 samples and the end point, 61, plus up to one rounding extra for each
    // interval, 63.
    const auto two = Sample(ClampedCubic(true));
    EXPECT_GE(two.size(), 61u);
    EXPECT_LE(two.size(), 63u);
}

TEST(Nurbs, PlainBSplineAgainstCoxDeBoor)
{
    const QV_NURBS_CURVE c = ClampedCubic(true);
    // 0.5 is an interior knot and tests the choice of interval. The end, 1.0, is checked
    // separately below because N gives 0 there.
    for (double u : {0.0, 0.1, 0.37, 0.5, 0.77, 0.99}) {
        Pt p;
        ASSERT_TRUE(QV_NurbsEvaluate(c, u, p)) << u;
        double x = 0, y = 0;
        // All weights are 1 and the basis values add up to 1, so the plain sum needs no division.
        for (int i = 0; i < 5; ++i) {
            const double b = N(c.knots, i, 3, u);
            x += b * c.points[i].x;
            y += b * c.points[i].y;
        }
        EXPECT_NEAR(p.x, x, 1e-12) << u;
        EXPECT_NEAR(p.y, y, 1e-12) << u;
    }
    Pt end;
    ASSERT_TRUE(QV_NurbsEvaluate(c, 1.0, end));
    EXPECT_NEAR(end.x, 90, 1e-12);
    // Knot interval 4 runs from 0.5 to 1 and holds 0.75. Only degree plus one basis functions,
    // four here, are non-zero on it.
    const std::vector<double> basis = QV_NurbsBasis(c, 4, 0.75);
    ASSERT_EQ(basis.size(), 4u);
    EXPECT_NEAR(basis[0] + basis[1] + basis[2] + basis[3], 1.0, 1e-15);
}

TEST(Nurbs, DegreeOneSamplesThePolygon)
{
    QV_NURBS_CURVE c;
    c.degree = 1;
    c.points = {Pt(0, 0), Pt(30, 0), Pt(30, 60)};
    c.knots = {0, 0, 0.5, 1, 1};
    QV_NurbsNormalizeWeights(c);
    const auto pts = Sample(c);
    ASSERT_GE(pts.size(), 61u);
    for (const Pt& p : pts)
        EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.x - 30) < 1e-9) << p.x << "," << p.y;
    // Each step is 0.5 / 30, so sample 15 is at u = 0.25, halfway along the first leg of length
    // 30.
    EXPECT_NEAR(pts[15].x, 15, 1e-9);
}

TEST(Nurbs, RepeatedInteriorKnotYieldsNothingExtra)
{
    QV_NURBS_CURVE c;
    c.degree = 2;
    c.points = {Pt(0, 0), Pt(10, 10), Pt(20, 0), Pt(30, 10), Pt(40, 0)};
    // The interval between the two 0.5 knots has no width and must add no samples, so the bounds
    // are those of two intervals.
    c.knots = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    QV_NurbsNormalizeWeights(c);
    const auto pts = Sample(c);
    EXPECT_GE(pts.size(), 61u);
    EXPECT_LE(pts.size(), 63u);
    EXPECT_NEAR(pts.back().x, 40, 1e-9);
}

TEST(Nurbs, MalformedCurvesAreRefused)
{
    // Regression: knot and point counts were not checked and sampling read past the arrays.
    struct Case {
        std::string name;
        QV_NURBS_CURVE curve;
        int64_t steps;
    };
    // Each case starts from a fresh valid curve and spoils one property, so a refusal points to
    // that property.
    auto base = [] { return ClampedCubic(true); };
    std::vector<Case> cases;
    {
        auto c = base();
        c.knots.resize(4);
        cases.push_back({"too few knots", c, 30});
    }
    {
        auto c = base();
        c.points.resize(3);
        // The weights shrink with the points; otherwise the mismatch between them could cause the
        // refusal instead.
        c.weights.resize(3);
        cases.push_back({"fewer points than the degree needs", c, 30});
    }
    {
        auto c = base();
        c.weights = {1, 1};
        cases.push_back({"weights do not match the points", c, 30});
    }
    {
        auto c = base();
        c.weights[2] = -1;
        cases.push_back({"negative weight", c, 30});
    }
    {
        auto c = base();
        // Comparisons with NaN are false, so a check that only looks for a knot smaller than the
        // one before would let it through.
        c.knots[4] = NAN;
        cases.push_back({"NaN knot", c, 30});
    }
    {
        auto c = base();
        c.knots = {0, 0, 0, 0, 0.8, 0.2, 1, 1, 1};
        cases.push_back({"knots out of order", c, 30});
    }
    {
        auto c = base();
        // The count of nine is right and the order is valid, but the curve has no parameter range
        // to sample.
        c.knots = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        cases.push_back({"empty range", c, 30});
    }
    {
        auto c = base();
        c.degree = 0;
        cases.push_back({"degree 0", c, 30});
    }
    cases.push_back({"no steps", base(), 0});
    for (const Case& c : cases) {
        QV_NURBS_ITERATOR it;
        EXPECT_FALSE(QV_NurbsIterStart(it, c.curve, c.steps)) << c.name;
        EXPECT_FALSE(QV_NurbsIterHasNext(it)) << c.name;
        Pt p;
        // With zero steps the curve itself is valid and only the sampling is refused, so
        // evaluation is not expected to fail.
        if (c.steps > 0) {
            EXPECT_FALSE(QV_NurbsEvaluate(c.curve, 0.5, p)) << c.name;
        }
    }
}

TEST(Nurbs, ExtraKnotsStayInsideTheArrays)
{
    // More knots than points + degree + 1: sampling is limited to what the points cover.
    QV_NURBS_CURVE c = ClampedCubic(true);
    // Five points of degree 3 use nine knots, and twelve are given.
    c.knots = {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1};
    const auto pts = Sample(c);
    EXPECT_FALSE(pts.empty());
    for (const Pt& p : pts)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Nurbs, TinyStepsStillFinish)
{
    // Regression guard: a step lost to rounding must not sample one parameter for ever.
    QV_NURBS_CURVE c;
    c.degree = 1;
    c.points = {Pt(0, 0), Pt(1, 1)};
    // Near 1e15 neighbouring doubles are 0.125 apart, so adding a step of 0.001 leaves the
    // parameter unchanged.
    c.knots = {1e15, 1e15, 1e15 + 1, 1e15 + 1};
    QV_NurbsNormalizeWeights(c);
    const auto pts = Sample(c, 1000);
    // Staying below the cap in Sample shows that the iterator ended by itself.
    EXPECT_LT(pts.size(), 100000u);
    EXPECT_NEAR(pts.back().x, 1, 1e-9);
}

TEST(Nurbs, FindSpan)
{
    const QV_NURBS_CURVE c = ClampedCubic(true);
    size_t span = 0;
    ASSERT_TRUE(QV_NurbsFindSpan(c, 0.2, span));
    EXPECT_EQ(span, 3u);
    // A parameter on an interior knot belongs to the interval that starts there, from 0.5 to 1.
    ASSERT_TRUE(QV_NurbsFindSpan(c, 0.5, span));
    EXPECT_EQ(span, 4u);
    // The end of the range goes to the last interval with a width, not to one of the empty ones
    // after it.
    ASSERT_TRUE(QV_NurbsFindSpan(c, 1.0, span));
    EXPECT_EQ(span, 4u);
    ASSERT_TRUE(QV_NurbsFindSpan(c, -3.0, span)) << "clamped into the range";
    EXPECT_EQ(span, 3u);
}

}  // namespace
