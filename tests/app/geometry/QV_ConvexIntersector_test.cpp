/*
 * Runs pairs of convex polygons through the intersector and compares the outcome with an
 * independent half-plane clip. Vertices go in under polygon numbers 1 and 2, then Start, Step,
 * BeginPockets, NextPocket and BuildResult must run in that order, since they all work on the same
 * object. Step and NextPocket return 2 while there is more to do, so callers loop on that value.
 * The finished outline is read from Polygon(0). Later tests cover refused calls, degenerate input
 * and the state left behind by each stage.
 */
#include "app/geometry/QV_ConvexIntersector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct P {
    double x, y;
};
using Poly = std::vector<P>;

// Shoelace sum, signed by turning sense: the square (0,10), (0,0), (10,0), (10,10) sums to 200 and
// gives +100, and the reverse order gives -100. An empty polygon gives 0.
double Area(const Poly& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P& u = p[i];
        const P& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Independent reference: clip the subject by every edge of the convex clip polygon.
Poly Clip(Poly subject, const Poly& clip)
{
    // Multiplying by this sign makes the inside test work for either turning sense of the clip
    // polygon.
    const double orient = Area(clip) > 0 ? 1 : -1;
    for (size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const P a = clip[e], b = clip[(e + 1) % clip.size()];
        auto inside = [&](const P& p) { return orient * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= 0; };
        auto cross = [&](const P& p, const P& q) {
            const double d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const double d2 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            // Called only when one end is inside and the other is not, so d1 and d2 differ and the
            // division is defined. With d1 = -50 and d2 = 50, t is 0.5.
            const double t = d1 / (d1 - d2);
            return P{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        };
        Poly out;
        for (size_t i = 0; i < subject.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping: for i =
            // 0 of 4 points it gives 3.
            const P cur = subject[i], prev = subject[(i + subject.size() - 1) % subject.size()];
            if (inside(cur)) {
                // The entry point must come before cur, or the output would no longer follow the
                // outline.
                if (!inside(prev))
                    out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cross(prev, cur));
            }
        }
        subject = out;
    }
    return subject;
}

// Regular polygon; increasing angle is the turning sense the calipers expect.
Poly Regular(double cx, double cy, double r, int n, double phase)
{
    Poly p;
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of a full turn, so the first vertex is not repeated.
        const double a = phase + 2 * M_PI * i / n;
        p.push_back(P{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// Holds the last code of each stage. A 0 means the stage never ran, 1 that it finished, and 2 that
// the guard ended the loop.
struct Outcome {
    int turn = 0;
    int pockets = 0;
    bool built = false;
    Poly result;
};

Outcome Intersect(const Poly& a, const Poly& b)
{
    QV_CONVEX_INTERSECTOR c;
    for (const P& p : a)
        c.AddVertex(1, p.x, p.y);
    for (const P& p : b)
        c.AddVertex(2, p.x, p.y);
    Outcome run;
    if (!c.Start())
        return run;
    int guard = 0;
    // The guard bounds a walk that never finishes; turn then stays 2, which the degenerate test
    // looks for. The pocket loop goes on with the same counter under a higher limit.
    while ((run.turn = c.Step()) == 2 && ++guard < 1000) {
    }
    if (run.turn != 1 || !c.BeginPockets())
        return run;
    while ((run.pockets = c.NextPocket()) == 2 && ++guard < 2000) {
    }
    if (run.pockets != 1)
        return run;
    // BuildResult prints its result, so the output is swallowed here to keep the test log
    // readable.
    testing::internal::CaptureStdout();
    run.built = c.BuildResult();
    testing::internal::GetCapturedStdout();
    for (const auto& v : c.Polygon(0).vertices)
        run.result.push_back(P{v->x, v->y});
    return run;
}

TEST(ConvexIntersector, AgainstClipping)
{
    struct Case {
        std::string name;
        Poly a, b;
    };
    const std::vector<Case> cases = {
        {"overlapping squares", {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, {{5, 15}, {5, 5}, {15, 5}, {15, 15}}},
        {"hexagon and pentagon", Regular(0, 0, 10, 6, 0.1), Regular(5, 3, 10, 5, 0.3)},
        {"two octagons", Regular(0, 0, 10, 8, 0.05), Regular(7, -2, 8, 8, 0.2)},
        {"triangle across a square", {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, Regular(5, 5, 8, 3, 0.4)},
        {"thin sliver overlap", Regular(0, 0, 10, 12, 0.0), Regular(19, 0.5, 10, 12, 0.13)},
    };
    for (const Case& c : cases) {
        const Outcome run = Intersect(c.a, c.b);
        // These checks come before the area, because a run that stopped early returns an empty
        // result.
        ASSERT_EQ(run.turn, 1) << c.name;
        ASSERT_EQ(run.pockets, 1) << c.name;
        ASSERT_TRUE(run.built) << c.name;
        const Poly ref = Clip(c.a, c.b);
        // Absolute values make the comparison independent of turning sense. The two squares
        // overlap from 5 to 10 on both axes, an area of 25.
        EXPECT_NEAR(std::fabs(Area(run.result)), std::fabs(Area(ref)), 1e-6) << c.name;
        // Every result vertex lies in both inputs.
        for (const P& v : run.result) {
            for (const Poly* poly : {&c.a, &c.b}) {
                const Poly& q = *poly;
                const double o = Area(q) > 0 ? 1 : -1;
                for (size_t e = 0; e < q.size(); ++e) {
                    const P s = q[e], t = q[(e + 1) % q.size()];
                    // A cross product is distance times edge length, so on an edge of length 10
                    // the tolerance allows 1e-7 outside.
                    const double side = o * ((t.x - s.x) * (v.y - s.y) - (t.y - s.y) * (v.x - s.x));
                    EXPECT_GE(side, -1e-6) << c.name << " vertex " << v.x << "," << v.y;
                }
            }
        }
    }
}

TEST(ConvexIntersector, RefusalsAndEdgeCases)
{
    QV_CONVEX_INTERSECTOR c;
    c.AddVertex(1, 0, 0);
    c.AddVertex(1, 1, 1);
    for (const P& p : Regular(0, 0, 5, 4, 0))
        c.AddVertex(2, p.x, p.y);
    c.AddVertex(3, 9, 9);
    EXPECT_FALSE(c.Start()) << "two vertices are no polygon";
    EXPECT_EQ(c.Polygon(2).vertices.size(), 4u) << "polygon 3 does not exist";
    EXPECT_FALSE(c.BuildResult()) << "nothing walked yet";
    EXPECT_EQ(c.PocketCentre(), nullptr);
    EXPECT_EQ(c.PocketSize(), 1.0);
    EXPECT_FALSE(c.BeginPockets());

    const Outcome inside = Intersect(Regular(0, 0, 20, 6, 0.1), Regular(1, 1, 3, 5, 0.2));
    EXPECT_EQ(inside.turn, -1) << "a polygon strictly inside the other gives no bridge";
}

TEST(ConvexIntersector, DegenerateInputDoesNotHang)
{
    // Regression guard: collinear "polygons" turn by nothing; the caliper loop must end.
    const Outcome run = Intersect(Poly{{0, 0}, {1, 0}, {2, 0}}, Poly{{0, 1}, {1, 1}, {2, 1}});
    EXPECT_NE(run.turn, 2);
    const Outcome same = Intersect(Poly{{0, 0}, {0, 0}, {0, 0}}, Poly{{0, 0}, {0, 0}, {0, 0}});
    EXPECT_NE(same.turn, 2);
}

TEST(ConvexIntersector, PrintsTheResultAndEmptiesTheInputs)
{
    QV_CONVEX_INTERSECTOR c;
    for (const P& p : Poly{{0, 10}, {0, 0}, {10, 0}, {10, 10}})
        c.AddVertex(1, p.x, p.y);
    for (const P& p : Poly{{5, 15}, {5, 5}, {15, 5}, {15, 15}})
        c.AddVertex(2, p.x, p.y);
    ASSERT_TRUE(c.Start());
    while (c.Step() == 2) {
    }
    // The outlines cross at (10, 5) and (5, 10), and two bridges are expected.
    EXPECT_EQ(c.BridgeCount(), 2u);
    ASSERT_TRUE(c.BeginPockets());
    // BeginPockets alone leaves the size at 1.0; the first NextPocket call sets the centre and
    // size.
    EXPECT_EQ(c.PocketSize(), 1.0);
    ASSERT_EQ(c.NextPocket(), 2);
    auto centre = c.PocketCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_GT(c.PocketSize(), 0.0);
    while (c.NextPocket() == 2) {
    }
    testing::internal::CaptureStdout();
    ASSERT_TRUE(c.BuildResult());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("POLYI: 5.000000, 5.000000\nnsegs: 1\nSEG: 5.000000, 5.000000 -> "), std::string::npos) << out;
    EXPECT_TRUE(c.ResultBuilt());
    EXPECT_TRUE(c.Polygon(1).vertices.empty());
    EXPECT_TRUE(c.Polygon(2).vertices.empty());
    EXPECT_EQ(c.BridgeCount(), 0u);
    // The corners are (5, 5), (10, 5), (10, 10) and (5, 10).
    EXPECT_EQ(c.Polygon(0).vertices.size(), 4u);
    for (const auto& v : c.Polygon(0).vertices)
        EXPECT_EQ(v->tag, 6u);
    c.ClearResultAndFlags();
    EXPECT_TRUE(c.Polygon(0).vertices.empty());
    EXPECT_FALSE(c.ResultBuilt());
    c.Reset();
    // Reset also drops the started state, so Step refuses until vertices are added and Start
    // succeeds again.
    EXPECT_EQ(c.Step(), -1);
}

}  // namespace
