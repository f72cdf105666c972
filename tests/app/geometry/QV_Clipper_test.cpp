/*
 * Checks the integer-coordinate helpers that sit between double geometry and ClipperLib:
 * conversion, outline normalising, containment, and the sweep-work figures used as a size guard.
 * Most tests run a table of small hand-made paths, whose areas can be worked out on paper, and
 * compare a helper with a slower or independent route to the same answer. The sweep tests compare
 * the helpers with each other: a prepared part against a whole count, and a quick bound against
 * the exact count. Tests share only the path builders and the area sum, so they can run in any
 * order.
 */
#include "app/geometry/QV_Clipper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace ClipperLib;

namespace {

TEST(ClipperHelpers, RoundsHalfAwayFromZeroAndRefusesBadValues)
{
    // At a scale of 100, 1.125 becomes exactly 112.5, a true tie that goes to 113, and its
    // negative goes to -113. 0.0049 becomes 0.49 and drops to 0.
    struct Case {
        double v;
        cInt expected;
    } cases[] = {{1.125, 113}, {-1.125, -113}, {0.004, 0}, {0.0049, 0}, {-2.5, -250}, {0, 0}};
    for (const Case& c : cases) {
        // Preset to a value no case expects, so a call that returns true without writing its
        // result fails.
        cInt out = 12345;
        ASSERT_TRUE(QV_ClipperToInt(c.v, kQvClipperScale, out)) << c.v;
        EXPECT_EQ(out, c.expected) << c.v;
    }
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1e14}) {
        // A refused value must leave the output alone, hence the check that 7 survives. 1e14 is
        // finite, but scaling takes it to 1e16, which is refused too.
        cInt out = 7;
        EXPECT_FALSE(QV_ClipperToInt(bad, kQvClipperScale, out)) << bad;
        EXPECT_EQ(out, 7);
    }
    EXPECT_DOUBLE_EQ(QV_ClipperToDouble(250), 2.5);
}

// With l < r and t < b this corner order gives a positive Area; the reversed copy of the same
// corners gives a negative one.
Path Square(cInt l, cInt t, cInt r, cInt b) { return Path{IntPoint(l, t), IntPoint(r, t), IntPoint(r, b), IntPoint(l, b)}; }

double SignedAreaSum(const Paths& paths)
{
    // Holes wound against their outer outline subtract: a 100 by 100 square with a 40 by 40 hole
    // sums to 10000 - 1600 = 8400.
    double a = 0;
    for (const Path& p : paths)
        a += Area(p);
    return a;
}

// Normalised outlines must hold the even-odd area of their input with a winding of 0 or 1
// everywhere, so that sets of them unite under the non-zero rule; small disjoint outlines
// are turned by their nesting, everything else goes through the clipper.
TEST(ClipperHelpers, NormaliseKeepsTheEvenOddAreaWithWindingOne)
{
    struct Case {
        const char* name;
        Paths in;
    };
    Path reversed = Square(30, 30, 70, 70);
    std::reverse(reversed.begin(), reversed.end());
    const Case cases[] = {
        {"one square", {Square(0, 0, 100, 100)}},
        {"one square drawn the other way", {reversed}},
        {"three nested squares drawn alike", {Square(0, 0, 100, 100), Square(10, 10, 90, 90), Square(20, 20, 80, 80)}},
        {"hole drawn the other way", {Square(0, 0, 100, 100), reversed}},
        {"two apart, one with a hole", {Square(0, 0, 100, 100), Square(200, 0, 300, 100), Square(220, 20, 280, 80)}},
        {"bow tie", {Path{IntPoint(0, 0), IntPoint(100, 100), IntPoint(100, 0), IntPoint(0, 100)}}},
        {"overlapping squares", {Square(0, 0, 100, 100), Square(50, 50, 150, 150)}},
        {"squares touching at a corner", {Square(0, 0, 100, 100), Square(100, 100, 200, 200)}},
        {"squares sharing an edge", {Square(0, 0, 100, 100), Square(100, 0, 200, 100)}},
        {"equal squares cancel", {Square(0, 0, 100, 100), Square(0, 0, 100, 100)}},
        {"spike doubling back", {Path{IntPoint(0, 0), IntPoint(100, 0), IntPoint(50, 0), IntPoint(50, 100)}}},
        {"flat", {Path{IntPoint(0, 0), IntPoint(100, 0), IntPoint(200, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paths expected, normalised, rewound;
        // ClipperLib's own even-odd result is the reference. The three nested squares give 10000 -
        // 6400 + 3600 = 7200, though all are drawn alike and a plain sum of the input would be
        // 20000.
        SimplifyPolygons(c.in, expected, pftEvenOdd);
        ASSERT_TRUE(QV_ClipperNormalize(c.in, normalised));
        EXPECT_NEAR(SignedAreaSum(normalised), SignedAreaSum(expected), 1e-6);
        // Under the non-zero rule the outlines give the same area again: no winding of 2.
        Clipper clipper;
        clipper.AddPaths(normalised, ptSubject, true);
        clipper.Execute(ctUnion, rewound, pftNonZero, pftNonZero);
        // A region wound twice counts twice in the plain sum but once in this union, so the two
        // checks together expose it.
        EXPECT_NEAR(SignedAreaSum(rewound), SignedAreaSum(expected), 1e-6);
    }
}

TEST(ClipperHelpers, PolylineRunsOutAndBack)
{
    Path path;
    ASSERT_TRUE(QV_ClipperPolylineToPath({{0.9, 0}, {10.7, 0}, {10, 5.2}, {0, 5}}, path));
    // Coordinates are cut to whole numbers and not scaled: 10.7 becomes 10 and 5.2 becomes 5. The
    // way back repeats only the inner points, so four points give 2 * 4 - 2 = 6 and neither end is
    // doubled.
    const Path expected{IntPoint(0, 0), IntPoint(10, 0), IntPoint(10, 5), IntPoint(0, 5), IntPoint(10, 5),
                        IntPoint(10, 0)};
    EXPECT_EQ(path, expected);
    EXPECT_FALSE(QV_ClipperPolylineToPath({}, path));
    EXPECT_FALSE(QV_ClipperPolylineToPath({{std::numeric_limits<double>::quiet_NaN(), 0}}, path));
}

TEST(ClipperHelpers, BoundsAndEvenOddContainment)
{
    cInt l, t, r, b;
    EXPECT_FALSE(QV_ClipperPathBounds(Path(), l, t, r, b));
    // The bounds start uninitialised, so even the failing call has to write zero here.
    EXPECT_EQ(l, 0);
    const Path outer{IntPoint(0, 0), IntPoint(1000, 0), IntPoint(1000, 1000), IntPoint(0, 1000)};
    const Path hole{IntPoint(250, 250), IntPoint(750, 250), IntPoint(750, 750), IntPoint(250, 750)};
    ASSERT_TRUE(QV_ClipperPathBounds(outer, l, t, r, b));
    EXPECT_EQ(r, 1000);
    EXPECT_EQ(b, 1000);
    const Paths frame{outer, hole};
    // The query point is in unscaled units while the paths are scaled by 100: (1, 1) tests 100,
    // inside the frame; 5 tests 500, within the hole's 250 to 750; 11 tests 1100, past the edge at
    // 1000.
    EXPECT_TRUE(QV_ClipperPointInPaths(1, 1, frame));
    EXPECT_FALSE(QV_ClipperPointInPaths(5, 5, frame));  // inside the hole
    EXPECT_FALSE(QV_ClipperPointInPaths(11, 5, frame));
}

TEST(ClipperHelpers, NothingToClipIsAnEmptyResult)
{
    Clipper c;
    PolyTree tree;
    EXPECT_TRUE(QV_ClipperExecute(c, ctUnion, tree));
    EXPECT_EQ(tree.Total(), 0);
    // Starts non-empty to prove that simplifying nothing clears old contents.
    Paths out{Path{IntPoint(0, 0)}};
    EXPECT_TRUE(QV_ClipperSimplify(Paths(), out));
    EXPECT_TRUE(out.empty());
}

// A cutter's prepared sweep must measure every target exactly as measuring both afresh
// does, or the size guard would refuse (or allow) differently once the cutter is kept.
TEST(ClipperHelpers, PreparedSweepWorkEqualsTheWholeSweep)
{
    struct Case {
        const char* name;
        Paths kept, added;
    };
    const Path square{IntPoint(0, 0), IntPoint(10, 0), IntPoint(10, 10), IntPoint(0, 10)};
    const Path tall{IntPoint(3, -5), IntPoint(6, 25), IntPoint(4, 25)};
    const Path flat{IntPoint(-2, 4), IntPoint(20, 4)};
    const Path point{IntPoint(5, 7)};
    Path zigzag;
    // Heights stay within -9 to 22 while x climbs by 3, so many edges overlap in height. The first
    // points are (0, 0), (3, 5), (6, 5) and (9, 10).
    for (int i = 0; i < 40; ++i)
        zigzag.push_back(IntPoint(i * 3, (i * 37) % 23 - (i % 2 ? 9 : 0)));
    const Case cases[] = {
        {"nothing kept", {}, {square}},
        {"nothing added", {square}, {}},
        {"same heights", {square}, {square}},
        {"heights between the kept ones", {square}, {tall}},
        {"a flat edge on a kept height", {tall, flat}, {square}},
        {"a single point", {point}, {tall, square}},
        {"many crossing edges", {zigzag}, {tall, flat, point}},
        {"added crosses kept", {tall, square}, {zigzag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paths none;
        QV_CLIPPER_SWEEP_PART part;
        QV_ClipperSweepPrepare({&c.kept, &none}, part);
        EXPECT_EQ(part.work, QV_ClipperSweepWork({&c.kept}));
        // The kept paths are not passed again; their share comes from the prepared part. A null
        // entry in the list adds no work.
        EXPECT_EQ(QV_ClipperSweepWork(part, {&c.added, nullptr}), QV_ClipperSweepWork({&c.kept, &c.added}));
    }
}

}  // namespace

// The quick bound lets an operation through without the exact count: it must never be
// below that count, or the guard would let through a sweep it should refuse.
TEST(ClipperHelpers, SweepWorkBoundIsNeverBelowTheWork)
{
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The limits vary by round to mix tiny and huge spans: round 0 draws from -50 to 1e12,
        // round 1 from -1e12 to 50, round 2 from -50 to 50, and round 3 from -1e12 to 1e12.
        std::uniform_int_distribution<cInt> at(round % 2 ? -1000000000000LL : -50, round % 3 ? 50 : 1000000000000LL);
        Paths paths(1 + round % 4);
        // In every fifth round the heights are reduced to -2 to 2, so many points share a height
        // and flat edges are common.
        for (Path& path : paths)
            for (int i = 0, n = 1 + (round * 7 + 3) % 60; i < n; ++i)
                path.push_back(IntPoint(at(random), round % 5 ? at(random) : at(random) % 3));
        const Paths none;
        const uint64_t work = QV_ClipperSweepWork({&paths, &none}), bound = QV_ClipperSweepWorkBound({&paths, &none});
        EXPECT_GE(bound, work);
    }
    // Many short edges, as a fine circle has: the bound stays within a small factor.
    Path circle;
    // A radius of 2e6 split into 100000 steps gives edges about 126 units long, so rounding to
    // integers still leaves distinct points.
    for (int i = 0; i < 100000; ++i)
        circle.push_back(IntPoint(std::llround(2e6 * std::cos(i * 6.283185307179586 / 100000)),
                                  std::llround(2e6 * std::sin(i * 6.283185307179586 / 100000))));
    const Paths round{circle};
    // The lower limit alone would accept a uselessly large bound; this caps the overestimate at
    // four times the exact count.
    EXPECT_LE(QV_ClipperSweepWorkBound({&round}), 4 * QV_ClipperSweepWork({&round}));
    EXPECT_EQ(QV_ClipperSweepWorkBound({}), 0u);
}
