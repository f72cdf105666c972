// The work budget of the sweeps: arrangements that would keep a sweep busy for minutes are
// refused at once, with the reason in words.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using pathtest::Ring;

// A ring through random points of a square: its long edges cross about n² / 9 times.
Ring RandomRing(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    Ring r;
    for (int i = 0; i < n; i++) {
        r.emplace_back(u(rng), u(rng));
    }
    return r;
}

Ring Star(int n, double inner, double outer)
{
    Ring r;
    for (int i = 0; i < n; i++) {
        const double radius = i % 2 ? inner : outer, a = -2 * M_PI * i / n;
        r.emplace_back(2000 + radius * std::cos(a), 2000 + radius * std::sin(a));
    }
    return r;
}

// n long thin bars, across (horizontal) or down.
std::vector<Ring> Bars(int n, bool down)
{
    std::vector<Ring> rings;
    for (int k = 0; k < n; k++) {
        const double at = 2.0 * k;
        rings.push_back(down ? Ring{{at, 0}, {at, 3000}, {at + 1, 3000}, {at + 1, 0}}
                             : Ring{{0, at}, {0, at + 1}, {3000, at + 1}, {3000, at}});
    }
    return rings;
}

// Before the budget these ran for many seconds to minutes (the random ring of 4,000 points
// meets about 1.8 million crossings, the crossing bars 4.8 million) or took gigabytes.
TEST(ShapeBudget, HugeInputsAreRefusedInWords)
{
    struct Case {
        const char* name;
        std::function<void(Shape& input, Shape& other)> build;
        std::function<int(Shape& result, Shape& input, Shape& other)> run;
        const char* words;  // in the refusal; null when the operation is to go ahead
    };
    auto normalize = [](Shape& r, Shape& in, Shape&) { return r.Normalize(&in, 1, false); };
    const Case cases[] = {
        {"random ring of 4,000 points",
         [](Shape& in, Shape&) { pathtest::FillRings(in, {RandomRing(4000, 7)}); }, normalize,
         "too many crossing edges"},
        {"random ring of 300 points (goes ahead)",
         [](Shape& in, Shape&) { pathtest::FillRings(in, {RandomRing(300, 7)}); }, normalize, nullptr},
        {"star of 1,200,000 points",
         [](Shape& in, Shape&) { pathtest::FillRings(in, {Star(1200000, 200, 1000)}); }, normalize,
         "too many points"},
        {"union of 1,100 bars across 1,100 bars down",
         [](Shape& a, Shape& b) {
             ASSERT_EQ(pathtest::NormalizedRings(a, Bars(1100, false), 1), 0);
             ASSERT_EQ(pathtest::NormalizedRings(b, Bars(1100, true), 1), 0);
         },
         [](Shape& r, Shape& a, Shape& b) { return r.Boolean(&a, &b, Shape::kUnion); }, "too many crossing edges"},
        {"round offset by 1,000 units of a 20,000-sided polygon",
         [](Shape& a, Shape&) {
             ASSERT_EQ(pathtest::NormalizedRings(a, {pathtest::CircleRing(0, 0, 5000, 20000)}, 1), 0);
         },
         [](Shape& r, Shape& a, Shape&) { return r.Offset(&a, 1, 1000.0, 90); }, "too many points"},
        {"round offset by 4 units of the same polygon (goes ahead)",
         [](Shape& a, Shape&) {
             ASSERT_EQ(pathtest::NormalizedRings(a, {pathtest::CircleRing(0, 0, 5000, 20000)}, 1), 0);
         },
         [](Shape& r, Shape& a, Shape&) { return r.Offset(&a, 1, 4.0, 90); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape input, other, result;
        c.build(input, other);
        Shape::ResetRefusal();
        const auto start = std::chrono::steady_clock::now();
        const int code = c.run(result, input, other);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!c.words) {
            EXPECT_EQ(code, Shape::kDone);
            EXPECT_EQ(Shape::RefusalForSize(), nullptr);
            EXPECT_GT(result.EdgeCount(), 0);
            continue;
        }
        EXPECT_EQ(code, Shape::kRefused);
        EXPECT_EQ(result.EdgeCount(), 0);
        ASSERT_NE(Shape::RefusalForSize(), nullptr);
        const std::string words = Shape::RefusalForSize();
        EXPECT_NE(words.find(c.words), std::string::npos) << words;
        EXPECT_NE(words.find("try again"), std::string::npos) << words;
        // A refusal that came only after the work would be no refusal.
        EXPECT_LT(seconds, 1.0);
    }
}

// Crossings counted before a sweep are crossings the sweep meets: never more than a sweep
// of the same ring finds.
TEST(ShapeBudget, CrossingEstimateIsALowerBound)
{
    for (int n : {20, 60, 200}) {
        SCOPED_TRACE(n);
        Shape raw, result;
        pathtest::FillRings(raw, {RandomRing(n, 11)});
        const uint64_t estimate = Shape::CrossingsAtLeast(&raw, nullptr, ~uint64_t(0));
        ASSERT_EQ(result.Normalize(&raw, 0, false), 0);
        // Every crossing adds a result point of degree four at least.
        int crossings = 0;
        for (int p = 0; p < result.PointCount(); p++) {
            crossings += result.Point(p).inDegree + result.Point(p).outDegree >= 4 ? 1 : 0;
        }
        EXPECT_GT(estimate, 0u);
        EXPECT_LE(estimate, static_cast<uint64_t>(crossings) + 0u) << crossings;
    }
}

}  // namespace
