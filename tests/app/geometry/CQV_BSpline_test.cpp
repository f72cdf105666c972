#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/geometry/CQV_BSpline.h"

namespace {

std::vector<float> Knots(CQV_BSpline& s)
{
    return std::vector<float>(s.GetKnots(), s.GetKnots() + s.GetKnotCount());
}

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
        uint64_t bezierPoints;
    };
    const Case cases[] = {
        {"clamped, four points", 4, QV_BSPLINE_CLAMPED, {0, 0, 0, 0, 1, 1, 1, 1}, 4},
        {"clamped, five points", 5, QV_BSPLINE_CLAMPED, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, 8},
        {"uniform, four points", 4, QV_BSPLINE_UNIFORM, {0, 1 / 7.f, 2 / 7.f, 3 / 7.f, 4 / 7.f, 5 / 7.f, 6 / 7.f, 1}, 4},
        {"other type acts as clamped", 4, 9, {0, 0, 0, 0, 1, 1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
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
    int halves = 0;
    for (float k : Knots(five))
        halves += k == 0.5f;
    EXPECT_EQ(halves, 4);
}

TEST(BSplineObject, FailuresThrowTheStatusText)
{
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
    EXPECT_EQ(end.GetResult()[0], 6.0f);
    EXPECT_EQ(end.GetResult()[1], 7.0f);
}

TEST(BSplineObject, BuckleCopyAndSelfAssignment)
{
    CQV_BSpline s(3, 2, 5, QV_BSPLINE_CLAMPED);
    const float pts[] = {0, 0, 1, 5, 2, -3, 3, 4, 8, 8};
    std::copy(std::begin(pts), std::end(pts), s.GetCtrlPoints());
    CQV_BSpline kept(s);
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
    EXPECT_FLOAT_EQ(s.GetCtrlPoints()[3], 5.0f);
}

TEST(BSplineObject, EvaluateAgreesWithScipy)
{
    const float pts[] = {0, 0, 10, 40, 30, 45, 50, 0, 70, 20, 90, 5};
    const float knots[] = {0, 0, 0, 0, 0.2f, 0.5f, 1, 1, 1, 1};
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
        ASSERT_EQ(std::fscanf(pipe, "%lf %lf", &x, &y), 2);
        const float u = float(i) / 49.0f;
        const CQV_BSplineEval e = s.Evaluate(u);
        EXPECT_NEAR(e.GetResult()[0], x, 1e-3) << "u " << u;
        EXPECT_NEAR(e.GetResult()[1], y, 1e-3) << "u " << u;
    }
    EXPECT_EQ(pclose(pipe), 0);
}
