/*
 * Checks the B-spline object and the plain routines for the same job: knot layouts, conversion to
 * a chain of cubic Bezier segments, error statuses, copying and evaluation. Expected values are
 * either small cases worked by hand or come from scipy, run in a Python process whose output is
 * read through a pipe in step with the test's own loop. Control points are one flat float array,
 * point after point, and a spline has points + degree + 1 knots. The scipy tests need
 * /usr/bin/python3 with numpy and scipy installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/geometry/CQV_BSpline.h"
#include "app/geometry/Mivo_BSpline.h"

namespace {

std::vector<float> Knots(CQV_BSpline& s)
{
    return std::vector<float>(s.GetKnots(), s.GetKnots() + s.GetKnotCount());
}

// Runs f and hands back the message of the std::runtime_error it throws. Exceptions of other types
// are not caught here and end the calling test as a failure.
std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(BSplineObject, KnotLayoutsAndBezierConversion)
{
    struct Case {
        const char* name;
        uint64_t points;
        int type;
        std::vector<float> knots;
        // Four per non-empty knot span of the domain. Five clamped points have the spans 0..0.5
        // and 0.5..1, hence 8; four uniform points have just 3/7..4/7, hence 4.
        uint64_t bezierPoints;
    };
    const Case cases[] = {
        {"clamped, four points", 4, QV_BSPLINE_CLAMPED, {0, 0, 0, 0, 1, 1, 1, 1}, 4},
        {"clamped, five points", 5, QV_BSPLINE_CLAMPED, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, 8},
        {"uniform, four points", 4, QV_BSPLINE_UNIFORM, {0, 1 / 7.f, 2 / 7.f, 3 / 7.f, 4 / 7.f, 5 / 7.f, 6 / 7.f, 1}, 4},
        {"other type acts as clamped", 4, 9, {0, 0, 0, 0, 1, 1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        // Arguments are degree, floats per point, number of points and knot layout. With degree 3,
        // four points need 4 + 3 + 1 = 8 knots and five need 9.
        CQV_BSpline s(3, 2, c.points, c.type);
        EXPECT_EQ(s.GetOrder(), 4u) << c.name;
        const std::vector<float> k = Knots(s);
        ASSERT_EQ(k.size(), c.knots.size()) << c.name;
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(k[i], c.knots[i], 1e-6) << c.name << " knot " << i;
        for (uint64_t i = 0; i < 2 * c.points; ++i)
            s.GetCtrlPoints()[i] = float(i);
        s.ToBeziers();
        EXPECT_EQ(s.GetCtrlPointCount(), c.bezierPoints) << c.name;
    }
    CQV_BSpline five(3, 2, 5, QV_BSPLINE_CLAMPED);
    for (int i = 0; i < 10; ++i)
        five.GetCtrlPoints()[i] = float(i);
    five.ToBeziers();
    EXPECT_EQ(five.GetKnotCount(), 12u);
    // Conversion raises the inner knot 0.5 from one occurrence to four, which separates the two
    // segments: four knots each at 0, 0.5 and 1 make the 12 counted above.
    int halves = 0;
    for (float k : Knots(five))
        halves += k == 0.5f;
    EXPECT_EQ(halves, 4);
}

TEST(BSplineObject, FailuresThrowTheStatusText)
{
    // The degree has to be below the number of points, so three points are too few for a cubic.
    // SetOrder(5) further down breaks the same rule, since order 5 means degree 4 on four points.
    EXPECT_EQ(ThrownText([] { CQV_BSpline s(3, 2, 3, QV_BSPLINE_CLAMPED); }), "deg >= number of control points");
    EXPECT_EQ(ThrownText([] { CQV_BSpline s(3, 0, 5, QV_BSPLINE_CLAMPED); }), "dim == 0");
    CQV_BSpline s(3, 2, 4, QV_BSPLINE_CLAMPED);
    for (int i = 0; i < 8; ++i)
        s.GetCtrlPoints()[i] = float(i);
    EXPECT_EQ(ThrownText([&] { s.Evaluate(-0.5f); }), "spline is undefined at given u");
    EXPECT_EQ(ThrownText([&] { s.SetOrder(5); }), "deg >= number of control points");
    // At the end of a clamped domain: one point, the last control point.
    const CQV_BSplineEval end = s(1.0f);
    EXPECT_EQ(end.GetPointCount(), 1u);
    // The eight floats were filled with 0 to 7, so the last point is (6, 7).
    EXPECT_EQ(end.GetResult()[0], 6.0f);
    EXPECT_EQ(end.GetResult()[1], 7.0f);
}

TEST(BSplineObject, BuckleCopyAndSelfAssignment)
{
    CQV_BSpline s(3, 2, 5, QV_BSPLINE_CLAMPED);
    const float pts[] = {0, 0, 1, 5, 2, -3, 3, 4, 8, 8};
    std::copy(std::begin(pts), std::end(pts), s.GetCtrlPoints());
    CQV_BSpline kept(s);
    // A factor of 1 leaves the points as they are; a factor of 0 moves them onto the straight line
    // between the first and last point, evenly spaced. From (0, 0) to (8, 8) that gives 0, 2, 4,
    // 6, 8 in both coordinates.
    kept.Buckle(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(kept.GetCtrlPoints()[i], pts[i]);
    CQV_BSpline flat(s);
    flat.Buckle(0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(flat.GetCtrlPoints()[2 * i], 8.0f * i / 4, 1e-5);
        EXPECT_NEAR(flat.GetCtrlPoints()[2 * i + 1], 8.0f * i / 4, 1e-5);
    }
    CQV_BSpline& same = s;
    s = same;
    EXPECT_EQ(s.GetCtrlPointCount(), 5u);
    // Index 3 is the y of the second point. In flat that value became 2, so finding 5 here also
    // shows that the copy does not share its points with s.
    EXPECT_FLOAT_EQ(s.GetCtrlPoints()[3], 5.0f);
}

TEST(BSplineObject, EvaluateAgreesWithScipy)
{
    const float pts[] = {0, 0, 10, 40, 30, 45, 50, 0, 70, 20, 90, 5};
    const float knots[] = {0, 0, 0, 0, 0.2f, 0.5f, 1, 1, 1, 1};
    // With this type the test supplies the knots itself: 6 points of degree 3 take the 10 values
    // above.
    CQV_BSpline s(3, 2, 6, QV_BSPLINE_NONE);
    std::copy(std::begin(pts), std::end(pts), s.GetCtrlPoints());
    std::copy(std::begin(knots), std::end(knots), s.GetKnots());
    std::ostringstream script;
    script << "import numpy as np\nfrom scipy.interpolate import BSpline\n"
           << "b = BSpline(np.array([0,0,0,0,0.2,0.5,1,1,1,1]), np.array([[0,0],[10,40],[30,45],[50,0],[70,20],[90,5]]), 3)\n"
           << "for u in np.linspace(0, 1, 50):\n    p = b(u)\n    print('%.9f %.9f' % (p[0], p[1]))\n";
    FILE* pipe = popen(("/usr/bin/python3 -c \"" + script.str() + "\"").c_str(), "r");
    ASSERT_TRUE(pipe);
    for (int i = 0; i < 50; ++i) {
        double x = 0, y = 0;
        // Python prints one point per line for 50 parameters from 0 to 1, so the loop has to use
        // the same count and spacing: u = i / 49 reaches 1 at i = 49.
        ASSERT_EQ(std::fscanf(pipe, "%lf %lf", &x, &y), 2);
        const float u = float(i) / 49.0f;
        const CQV_BSplineEval e = s.Evaluate(u);
        EXPECT_NEAR(e.GetResult()[0], x, 1e-3) << "u " << u;
        EXPECT_NEAR(e.GetResult()[1], y, 1e-3) << "u " << u;
    }
    // A zero status means that the interpreter ended normally after printing its points.
    EXPECT_EQ(pclose(pipe), 0);
}

namespace {

// One spline for the table below. The number of points is not stored but follows from
// points.size() / dimension, and knots has to hold that number + degree + 1 values.
struct ScipyCase {
    const char* name;
    uint64_t degree;
    uint64_t dimension;
    std::vector<float> knots;
    std::vector<float> points;
};

// GoogleTest uses this operator to print a parameter, so a failure shows the case's name rather
// than its raw bytes.
std::ostream& operator<<(std::ostream& out, const ScipyCase& c)
{
    return out << c.name;
}

// The case as Python literals, with the values exactly as the spline holds them.
std::string PyList(const std::vector<float>& v)
{
    std::ostringstream out;
    // Seventeen digits carry a double through text unchanged. 0.2f is written as
    // 0.20000000298023224, so scipy works with the rounded float and not with 0.2.
    out.precision(17);
    out << "[";
    for (size_t i = 0; i < v.size(); ++i)
        out << (i ? "," : "") << double(v[i]);
    return out.str() + "]";
}

// A cubic Bezier segment's point at t, in double.
double BezierAt(const float* p, uint64_t stride, double t)
{
    // p points at one coordinate of the segment's first point and stride is the number of floats
    // per point. In the plane, the y values lie at p[0], p[2], p[4] and p[6] when p starts at the
    // first y.
    const double s = 1 - t;
    return s * s * s * p[0] + 3 * s * s * t * p[stride] + 3 * s * t * t * p[2 * stride] + t * t * t * p[3 * stride];
}

class BSplineScipyTable : public ::testing::TestWithParam<ScipyCase> {};

} // namespace

// scipy's BSpline evaluates the same knots and control points in double precision;
// ours works in single precision, so the two agree to float rounding: a few units in
// the 7th digit of the coordinates' size (1e-9 is below what a float holds).
TEST_P(BSplineScipyTable, EvaluationAndBezierChainAgreeWithScipy)
{
    const ScipyCase& c = GetParam();
    const uint64_t n = c.points.size() / c.dimension;
    CQV_BSpline s(c.degree, c.dimension, n, QV_BSPLINE_NONE);
    // Guards the copy below: a table entry with a wrong number of knots stops here instead of
    // writing a different number of values than the spline holds.
    ASSERT_EQ(s.GetKnotCount(), c.knots.size());
    std::copy(c.knots.begin(), c.knots.end(), s.GetKnots());
    std::copy(c.points.begin(), c.points.end(), s.GetCtrlPoints());
    // The curve is defined from knot number degree to knot number n. For the unclamped case with
    // knots 0 to 9 and 6 points that is 3 to 6, not 0 to 9.
    const double lo = c.knots[c.degree], hi = c.knots[n];
    constexpr int kSamples = 41;
    std::ostringstream script;
    script << "import numpy as np\nfrom scipy.interpolate import BSpline\n"
           << "b = BSpline(np.array(" << PyList(c.knots) << "), np.array(" << PyList(c.points) << ").reshape(-1, "
           << c.dimension << "), " << c.degree << ")\n"
           << "for u in np.linspace(" << lo << ", " << hi << ", " << kSamples << "):\n"
           << "    print(' '.join('%.12f' % v for v in b(u)))\n";
    FILE* pipe = popen(("/usr/bin/python3 -c \"" + script.str() + "\"").c_str(), "r");
    ASSERT_TRUE(pipe);
    double scale = 1.0;
    for (float v : c.points)
        scale = std::max(scale, double(std::fabs(v)));
    // The allowance grows with the largest coordinate, but not below a size of 1: coordinates up
    // to 100 allow 4e-5, those up to 4000 allow 1.6e-3.
    const double tolerance = 4e-7 * scale;
    double worst = 0;
    std::vector<std::vector<double>> reference;
    for (int i = 0; i < kSamples; ++i) {
        std::vector<double> p(c.dimension);
        for (double& v : p)
            ASSERT_EQ(std::fscanf(pipe, "%lf", &v), 1);
        // Kept because the Bezier chain is compared with the same samples after the pipe has been
        // closed.
        reference.push_back(p);
        const float u = float(lo + (hi - lo) * i / (kSamples - 1));
        const CQV_BSplineEval e = s.Evaluate(u);
        for (uint64_t d = 0; d < c.dimension; ++d)
            worst = std::max(worst, std::fabs(e.GetResult()[d] - p[d]));
    }
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_LE(worst, tolerance) << "largest difference from scipy";
    // The Bezier chain of a cubic draws the same curve: its segments, between the
    // distinct knots, sampled at the same parameters.
    if (c.degree != 3)
        return;
    CQV_BSpline chain(s);
    chain.ToBeziers();
    ASSERT_EQ(chain.GetCtrlPointCount() % 4, 0u);
    const float* k = chain.GetKnots();
    const float* p = chain.GetCtrlPoints();
    for (int i = 0; i < kSamples; ++i) {
        const double u = lo + (hi - lo) * i / (kSamples - 1);
        for (uint64_t seg = 0; seg < chain.GetCtrlPointCount() / 4; ++seg) {
            // Every segment owns four control points, and its parameter range lies between the
            // last knot of one group of four and the first of the next: segment 0 uses k[3] and
            // k[4], segment 1 uses k[7] and k[8].
            const double a = k[4 * seg + 3], b = k[4 * seg + 4];
            // An empty range is skipped because its width is the divisor below. A u on a knot
            // shared by two segments is compared once, at t = 1 of the earlier one, as the loop
            // then breaks off.
            if (u < a || u > b || b <= a)
                continue;
            // The offset selects coordinate d of the segment's first point: for segment 1 in the
            // plane, d = 1 gives 4 * 1 * 2 + 1 = 9, the y of the fifth point.
            for (uint64_t d = 0; d < c.dimension; ++d)
                EXPECT_NEAR(BezierAt(p + 4 * seg * c.dimension + d, c.dimension, (u - a) / (b - a)), reference[i][d],
                            tolerance * 4)
                    << "segment " << seg << " at u " << u;
            break;
        }
    }
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BSplineScipyTable,
    ::testing::Values(
        ScipyCase{"linear_clamped", 1, 2, {0, 0, 0.5f, 1, 1}, {0, 0, 40, 80, 100, 10}},
        ScipyCase{"quadratic_clamped", 2, 2, {0, 0, 0, 0.3f, 0.7f, 1, 1, 1}, {0, 0, 20, 60, 50, -30, 80, 40, 100, 0}},
        ScipyCase{"cubic_clamped_uneven", 3, 2, {0, 0, 0, 0, 0.2f, 0.5f, 1, 1, 1, 1},
                  {0, 0, 10, 40, 30, 45, 50, 0, 70, 20, 90, 5}},
        ScipyCase{"cubic_uniform_unclamped", 3, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  {0, 0, 10, 30, 40, 35, 60, -10, 80, 25, 100, 0}},
        ScipyCase{"cubic_double_inner_knot", 3, 2, {0, 0, 0, 0, 0.4f, 0.4f, 1, 1, 1, 1},
                  {0, 0, 15, 50, 35, 60, 55, -20, 75, 30, 95, 10}},
        ScipyCase{"cubic_triple_inner_knot", 3, 2, {0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1},
                  {0, 0, 10, 30, 30, 40, 50, 50, 70, 10, 85, 40, 100, 0}},
        ScipyCase{"cubic_in_space", 3, 3, {0, 0, 0, 0, 0.25f, 0.75f, 1, 1, 1, 1},
                  {0, 0, 0, 10, 20, 5, 30, -10, 15, 50, 40, -5, 70, 0, 20, 90, 10, 0}},
        ScipyCase{"cubic_large_coordinates", 3, 2, {0, 0, 0, 0, 1.5f, 3, 3, 3, 3},
                  {1000, 2000, 1500, 3500, 2600, 2100, 3100, 3900, 4000, 2500}},
        ScipyCase{"quartic_clamped", 4, 2, {0, 0, 0, 0, 0, 0.5f, 1, 1, 1, 1, 1},
                  {0, 0, 20, 40, 40, -20, 60, 60, 80, 0, 100, 30}},
        ScipyCase{"quintic_single_span", 5, 2, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
                  {0, 0, 20, 50, 40, -40, 60, 60, 80, -10, 100, 20}}),
    [](const ::testing::TestParamInfo<ScipyCase>& info) { return std::string(info.param.name); });

TEST(BSplineObject, RoutinesAnswerTheirStatusTexts)
{
    QV_BSPLINE spline;
    Mivo_BSplineInit(&spline);
    // The routines return 0 on success and a negative status on failure, where the object throws
    // the matching text. A refused call leaves the spline usable: the same variable is filled
    // successfully a few lines down.
    EXPECT_EQ(Mivo_BSplineNew(3, 2, 3, 1, &spline), -4);
    EXPECT_STREQ(Mivo_BSplineErrorText(-4), "deg >= number of control points");
    EXPECT_EQ(Mivo_BSplineNew(3, 0, 5, 1, &spline), -3);
    EXPECT_STREQ(Mivo_BSplineErrorText(0), "unkown error");
    ASSERT_EQ(Mivo_BSplineNew(3, 2, 5, 1, &spline), 0);
    QV_BSPLINE copy;
    Mivo_BSplineInit(&copy);
    ASSERT_EQ(Mivo_BSplineCopy(&spline, &copy), 0);
    EXPECT_EQ(Mivo_BSplineCopy(&spline, &spline), -7);
    uint64_t index = 0;
    // Source and destination may be the same spline. The knot 0.5 is already present once, and
    // splitting brings it to four, so 9 knots become 12.
    ASSERT_EQ(Mivo_BSplineSplit(&copy, &copy, &index, 0.5f), 0);
    EXPECT_EQ(copy.knotCount, 12u);
    QV_BSPLINE_EVAL eval, evalCopy;
    Mivo_BSplineEvalInit(&eval);
    Mivo_BSplineEvalInit(&evalCopy);
    // The failed evaluation lies outside the domain 0..1, and eval is used again for a valid
    // parameter without a new init.
    EXPECT_EQ(Mivo_BSplineEvaluate(&spline, -1.0f, &eval), -5);
    ASSERT_EQ(Mivo_BSplineEvaluate(&spline, 0.25f, &eval), 0);
    ASSERT_EQ(Mivo_BSplineEvalCopy(&eval, &evalCopy), 0);
    EXPECT_EQ(evalCopy.pointCount, eval.pointCount);
    Mivo_BSplineEvalFree(&eval);
    Mivo_BSplineEvalFree(&evalCopy);
    Mivo_BSplineFree(&copy);
    Mivo_BSplineFree(&spline);
    EXPECT_EQ(spline.pointCount, 0u);
}
