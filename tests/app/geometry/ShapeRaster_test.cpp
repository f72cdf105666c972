// The raster chain of the path engine against cairo's anti-aliased fill of the same paths,
// its renderers' edge cases, its line classes' run operations and its refusals of hostile input.
#include "app/geometry/AlphaLigne.h"
#include "app/geometry/CoverageLigne.h"
#include "app/geometry/IntLigne.h"
#include "app/geometry/LigneBand.h"
#include "app/geometry/MaskLigne.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/ShapeRenderers.h"

#include "PathEngineTestUtil.h"
#include "RasterTestUtil.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using pathtest::Ring;

// The cairo surface, the pixel blocks and the coverage vectors share this size, so element y * kW
// + x means the same pixel on both sides and the two can be compared index by index.
constexpr int kW = 100, kH = 100;

// Coverage in [0, 1] of cairo's anti-aliased fill of the rings into an A8 surface at (ox, oy).
std::vector<double> CairoCoverage(const std::vector<Ring>& rings, bool evenOdd, int ox = 0, int oy = 0)
{
    return rastertest::CairoA8(kW, kH, [&](cairo_t* cr) {
        // Moves shape coordinates so that (ox, oy) falls on surface pixel (0, 0), matching a block
        // whose origin is set there. With origin (-60, 480), a centre at (-20.5, 530.25) is drawn
        // at (39.5, 50.25).
        cairo_translate(cr, -ox, -oy);
        cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        for (const Ring& r : rings) {
            // The first point is read without a check, so a ring must not be empty.
            cairo_move_to(cr, r[0].first, r[0].second);
            for (size_t i = 1; i < r.size(); i++) {
                cairo_line_to(cr, r[i].first, r[i].second);
            }
            cairo_close_path(cr);
        }
        // One fill after the loop lets the rule see the rings together. Filling them one by one
        // would paint a hole over instead of cutting it out.
        cairo_fill(cr);
    });
}

// Reads coverage back from the alpha byte of white paint, 255 becoming 1.0. At() takes shape
// coordinates, hence the added origin, while the result is indexed from 0 like cairo's. The block
// must be at least kW by kH.
std::vector<double> BlockCoverage(const PixelBlock& b)
{
    std::vector<double> cov(kW * kH);
    for (int y = 0; y < kH; y++) {
        for (int x = 0; x < kW; x++) {
            cov[y * kW + x] = (b.At(b.originX + x, b.originY + y) >> 24) / 255.0;
        }
    }
    return cov;
}

using rastertest::Solid;

// Returns 2 * points vertices whose radius alternates between r1 (even i) and r2 (odd i), starting
// at (cx, cy - r1). Five points give ten vertices 36 degrees apart. The closing edge is left
// implied.
Ring Star(double cx, double cy, double r1, double r2, int points, bool insideLeft = true)
{
    Ring ring;
    for (int i = 0; i < 2 * points; i++) {
        // The sign decides which way round the vertices are listed, and so the sign of the ring's
        // winding; the outline itself stays the same.
        const double a = M_PI * i / points * (insideLeft ? -1 : 1) - M_PI / 2;
        const double r = i % 2 ? r2 : r1;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

// One shape with the rule and block origin to draw it under. The name is also the key into the
// GEOS area file, which is read word by word, so it must not contain spaces.
struct FillCase {
    std::string name;
    std::vector<Ring> rings;
    int rule;  // 0 odd-even, 1 non-zero
    int ox = 0, oy = 0;
};

std::vector<FillCase> FillCases()
{
    std::vector<FillCase> cases;
    cases.push_back({"square", {pathtest::Square(10.3, 12.7, 40.2)}, 1});
    cases.push_back({"circle", {pathtest::CircleRing(50.5, 48.3, 30.2, 96)}, 1});
    cases.push_back({"star_with_hole", {Star(50, 50, 45, 20, 5), pathtest::Square(42.5, 43.1, 12, false)}, 1});
    Ring pentagram;
    for (int i = 0; i < 5; i++) {
        // Steps of 4 pi / 5, or 144 degrees, skip a neighbour each time, so the five edges cross.
        // The middle pentagon is wound twice: odd-even leaves it empty and non-zero fills it,
        // which is why the same ring is used in two cases.
        const double a = -M_PI / 2 + 4 * M_PI * i / 5;
        pentagram.emplace_back(50 + 40 * std::cos(a), 52 + 40 * std::sin(a));
    }
    cases.push_back({"self_crossing_odd_even", {pentagram}, 0});
    cases.push_back({"self_crossing_non_zero", {pentagram}, 1});
    // A strip 1 wide and 85 tall with a unit square lying on its top end, so that edges coincide.
    // From 20.25 to 21.25 the strip covers 0.75 of column 20 and 0.25 of column 21.
    cases.push_back({"sliver", {pathtest::Square(20.25, 5.5, 1.0), {{20.25, 5.5}, {20.25, 90.5}, {21.25, 90.5}, {21.25, 5.5}}}, 1});
    // No coordinate here is a multiple of 1/32, so normalising has to move each vertex.
    cases.push_back({"thirds", {{{10 + 1 / 3.0, 20 + 2 / 3.0}, {30 + 2 / 3.0, 80 + 1 / 3.0}, {80 + 1 / 3.0, 60 + 2 / 3.0}, {70 + 2 / 3.0, 10 + 1 / 3.0}}}, 1});
    // The circle reaches past the left and bottom borders of the block, so the renderers must clip
    // it while keeping the coverage along the border right.
    cases.push_back({"over_border", {pathtest::CircleRing(3.5, 96.2, 30.0, 64)}, 1});
    cases.push_back({"origin_moved", {pathtest::CircleRing(-20.5, 530.25, 40.0, 64)}, 1, -60, 480});
    return cases;
}

// Areas of the fill cases under their rules by GEOS (make_raster_fixtures.py).
double GeosArea(const std::string& name)
{
    // The file is read afresh on each call. If it can't be opened, the loop ends at once and the
    // result is -1, the same as for an unknown name, so callers test for a value above 0.
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/raster_areas.txt");
    std::string n;
    double a;
    while (in >> n >> a) {
        if (n == name) {
            return a;
        }
    }
    return -1;
}

// Each value names an entry point together with its quick flag. Failure messages print the number,
// so 3 there means kAlphaQuick.
enum Renderer { kShapeTree, kShapeQuick, kAlphaTree, kAlphaQuick, kBandTree };

// Paints the shape in opaque white, so the alpha byte holds the coverage. The shape is passed by
// non-const reference, and the tests hand over a fresh copy for each renderer.
bool RenderWith(Renderer r, PixelBlock& block, Shape& shape)
{
    const PaintColor white = Solid(255, 255, 255);
    switch (r) {
    case kShapeTree: return RenderShape(block, shape, white, false);
    case kShapeQuick: return RenderShape(block, shape, white, true);
    case kAlphaTree: return RenderShapeAlpha(block, shape, white, false);
    case kAlphaQuick: return RenderShapeAlpha(block, shape, white, true);
    case kBandTree: {
        // The band's rows start at the block's origin, not at 0; otherwise a block moved to y =
        // 480 would be painted from a band of other rows. Scanning comes first, then building the
        // runs, then painting from them.
        LigneBand band(block.originY, block.originY + block.height, 1, 4);
        band.Scan(shape);
        band.BuildRuns();
        return RenderBand(block, band, white);
    }
    }
    return false;
}

}  // namespace

// Coverage within 1/64 on average and 1/8 at the worst pixel of cairo's, and the summed
// coverage within 0.5% of the area GEOS gives the rings: cairo's image backend computes exact area
// coverage; the shapes here are normalised on a 1/32 grid first, which moves an edge by at
// most 1/64 of a pixel.
TEST(ShapeRaster, CoverageMatchesCairoForEveryRenderer)
{
    // A missing data file makes each area -1, and the GEOS comparison below is skipped for values
    // not above 0. Without this line those checks would drop out silently.
    ASSERT_GT(GeosArea("square"), 0);
    for (const FillCase& c : FillCases()) {
        Shape shape;
        ASSERT_EQ(pathtest::NormalizedRings(shape, c.rings, c.rule), 0) << c.name;
        const std::vector<double> ref = CairoCoverage(c.rings, c.rule == 0, c.ox, c.oy);
        double refSum = 0;
        for (double v : ref) {
            refSum += v;
        }
        for (Renderer r : {kShapeTree, kShapeQuick, kAlphaTree, kAlphaQuick, kBandTree}) {
            PixelBlock block(kW, kH);
            block.SetOrigin(c.ox, c.oy);
            block.Fill(0);
            Shape copy;
            // A fresh copy keeps whatever one renderer does to its shape from reaching the next.
            copy.CopyFrom(&shape);
            ASSERT_TRUE(RenderWith(r, block, copy)) << c.name;
            const std::vector<double> got = BlockCoverage(block);
            double sumDiff = 0, worst = 0, sum = 0;
            for (size_t i = 0; i < got.size(); i++) {
                const double d = std::fabs(got[i] - ref[i]);
                sumDiff += d;
                worst = std::max(worst, d);
                sum += got[i];
            }
            const std::string what = c.name + " renderer " + std::to_string(r);
            // The average runs over all 10000 pixels, empty ones included, so the differences may
            // add up to 156.25. The worst-pixel limit below catches a local error that this
            // average would hide.
            EXPECT_LE(sumDiff / got.size(), 1.0 / 64) << what;
            EXPECT_LE(worst, 1.0 / 8) << what;
            // Signed errors that lean one way show up in the sum even when each pixel is within
            // its limit. The extra 1 gives thin shapes some room: at a sum of 85 the allowance is
            // 1.425.
            EXPECT_NEAR(sum, refSum, 0.005 * refSum + 1) << what;
            const double geos = GeosArea(c.name);
            if (geos > 0) {
                EXPECT_NEAR(sum, geos, 0.005 * geos) << what;
            }
        }
    }
}

// Every touched quarter-pixel sub-sample is counted: a square on the quarter grid covers its
// pixels exactly, and a shape's mask coverage is never below its area coverage.
TEST(ShapeRaster, MaskCountsTouchedSubSamples)
{
    Shape square;
    ASSERT_EQ(pathtest::NormalizedRings(square, {pathtest::Square(10.25, 20.5, 5.5)}, 1), 0);
    PixelBlock block(kW, kH);
    block.Fill(0);
    ASSERT_TRUE(RenderShapeMask(block, square, Solid(255, 255, 255), 1, false));
    // Columns 10 (from 10.25: three of four sub-samples) to 15 (to 15.75), rows 20 to 25.
    for (int y = 18; y < 28; y++) {
        for (int x = 8; x < 18; x++) {
            const double fx = x == 10 || x == 15 ? 0.75 : (x > 10 && x < 15 ? 1.0 : 0.0);
            // The top edge at 20.5 lies on the bottom of row 20's second sub-line and touches it.
            const double fy = y == 20 ? 0.75 : (y > 20 && y < 26 ? 1.0 : 0.0);
            // Coverage is the product of the column and row shares, so corner pixel (10, 20)
            // expects 0.75 * 0.75 = 0.5625. The tolerance is one step of the 8-bit alpha.
            EXPECT_NEAR((block.At(x, y) >> 24) / 255.0, fx * fy, 1.0 / 255 + 1e-9) << x << "," << y;
        }
    }
    for (bool quick : {false, true}) {
        Shape circle;
        ASSERT_EQ(pathtest::NormalizedRings(circle, {pathtest::CircleRing(50.3, 50.6, 30, 64)}, 1), 0);
        const std::vector<double> ref = CairoCoverage({pathtest::CircleRing(50.3, 50.6, 30, 64)}, false);
        PixelBlock b(kW, kH);
        b.Fill(0);
        ASSERT_TRUE(RenderShapeMask(b, circle, Solid(255, 255, 255), 1, quick));
        const std::vector<double> got = BlockCoverage(b);
        for (size_t i = 0; i < got.size(); i++) {
            // This is a lower bound alone, because counting touched samples may exceed the true
            // area. The 1/64 leaves room for edges moved by the grid and for rounding: a reference
            // of 0.5 needs at least 0.484375.
            EXPECT_GE(got[i] + 1.0 / 64, ref[i]) << i;
        }
    }
}

// Runs a table of cases, each on its own cleared block: run paints, then check looks at the
// pixels. A failed ASSERT inside a run lambda leaves just that lambda, so the check still follows
// and may report further failures.
TEST(ShapeRaster, RendererEdgeCases)
{
    const PaintColor red = Solid(255, 0, 0);
    struct Row {
        std::string name;
        std::function<void(PixelBlock&)> run;
        std::function<void(const PixelBlock&)> check;
    };
    // Static storage lets the callback lambdas count without a capture. The value outlives a run
    // of the test, so the case sets it to 0 before drawing.
    static int calls;
    std::vector<Row> rows;
    rows.push_back({"outside paints nothing and calls nothing",
                    [&](PixelBlock& b) {
                        Shape s;
                        ASSERT_EQ(pathtest::NormalizedRings(s, {pathtest::Square(200, 200, 10)}, 1), 0);
                        PaintCallbacks cb;
                        calls = 0;
                        cb.beginCallback = [](int, int, PaintCallbacks*) { calls++; };
                        cb.rowCallback = [](int, PaintCallbacks*) { calls++; };
                        EXPECT_TRUE(RenderShape(b, s, cb, false));
                        EXPECT_TRUE(RenderShapeAlpha(b, s, cb, true));
                        EXPECT_EQ(calls, 0);
                    },
                    [](const PixelBlock& b) {
                        for (int i = 0; i < kW * kH; i++) {
                            EXPECT_EQ(b.pixels[i], 0u);
                        }
                    }});
    rows.push_back({"covering shape gives full coverage",
                    [&](PixelBlock& b) {
                        Shape s;
                        ASSERT_EQ(pathtest::NormalizedRings(s, {pathtest::Square(-50, -50, 300)}, 1), 0);
                        EXPECT_TRUE(RenderShape(b, s, red, false));
                    },
                    [](const PixelBlock& b) {
                        for (int i = 0; i < kW * kH; i++) {
                            EXPECT_EQ(b.pixels[i], 0xFFFF0000u);
                        }
                    }});
    rows.push_back({"shape minus itself leaves nothing",
                    [&](PixelBlock& b) {
                        Shape s, cut;
                        ASSERT_EQ(pathtest::NormalizedRings(s, {pathtest::CircleRing(50, 50, 30.3, 50)}, 1), 0);
                        ASSERT_EQ(pathtest::NormalizedRings(cut, {pathtest::CircleRing(50, 50, 30.3, 50)}, 1), 0);
                        // Both shapes are normalised from equal rings, so their edges coincide
                        // exactly. Any coverage left over would show as a thin outline of non-zero
                        // alpha.
                        EXPECT_TRUE(RenderShapeMinusShape(b, s, red, cut));
                    },
                    [](const PixelBlock& b) {
                        for (int i = 0; i < kW * kH; i++) {
                            EXPECT_EQ(b.pixels[i] >> 24, 0u);
                        }
                    }});
    rows.push_back({"capped band never exceeds full coverage",
                    [&](PixelBlock& b) {
                        LigneBand band(0, kH, 1, 4);
                        // The squares span x 20.4 to 60.4 and 27.7 to 67.7, and both are scanned
                        // into one band. Where they overlap their coverage adds up to twice the
                        // full value, which is what the cap has to bring down.
                        for (double off : {0.0, 7.3}) {
                            Shape s;
                            ASSERT_EQ(pathtest::NormalizedRings(s, {pathtest::Square(20.4 + off, 20.2 + off, 40)}, 1), 0);
                            band.Scan(s);
                        }
                        band.BuildRuns();
                        // Capping works on runs, so it has to come after BuildRuns and before
                        // painting.
                        band.CapValues();
                        for (int k = 0; k < band.lineCount; k++) {
                            for (int r = 0; r < band.lines[k]->runCount; r++) {
                                EXPECT_LE(band.lines[k]->runs[r].startValue, 0.25 + 1e-9);
                                EXPECT_LE(band.lines[k]->runs[r].endValue, 0.25 + 1e-9);
                            }
                        }
                        PaintCallbacks cb;
                        cb.red = 255;
                        EXPECT_TRUE(RenderBand(b, band, cb));
                    },
                    [](const PixelBlock& b) {
                        // Pixel (40, 40) lies in both squares, (25, 25) in the first alone and
                        // (10, 10) in neither.
                        EXPECT_EQ(b.At(40, 40) >> 24, 255u);
                        EXPECT_EQ(b.At(25, 25) >> 24, 255u);
                        EXPECT_EQ(b.At(10, 10) >> 24, 0u);
                    }});
    rows.push_back({"half red over opaque white",
                    [&](PixelBlock& b) {
                        // The value -1 sets every bit of a pixel, which is opaque white.
                        b.Fill(-1);
                        SpanTarget t{0, kW, 0, 0, b.Row(0)};
                        PaintSpan(t, red, 3, 4, 0.5, 0.5);
                        PaintSpan(t, red, 10, 20, 0.5, 0.5);
                    },
                    [](const PixelBlock& b) {
                        for (int x : {3, 10, 19}) {
                            // Half red over white keeps red at 255 and takes green and blue to 255
                            // * 0.5 = 127.5, rounded up to 0x80.
                            EXPECT_EQ(b.At(x, 0), 0xFFFF8080u) << x;
                        }
                        // Pixel 4 is the end of the span from 3 to 4 and stays white, because span
                        // ends are exclusive.
                        EXPECT_EQ(b.At(4, 0), 0xFFFFFFFFu);
                    }});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PixelBlock b(kW, kH);
        b.Fill(0);
        r.run(b);
        r.check(b);
    }
}

// Hostile sizes and coordinates end in a refusal in words or a clipped result.
TEST(ShapeRaster, RefusesHugeBlocksBandsAndNonFiniteShapes)
{
    PixelBlock huge(1000000000, 4);
    EXPECT_FALSE(huge.Valid());
    EXPECT_NE(huge.Refusal(), nullptr);
    LigneBand tall(0, 1000000000, 1, 4);
    EXPECT_FALSE(tall.Valid());
    EXPECT_NE(tall.Refusal(), nullptr);
    MaskLigne wide(0, 1000000000, 0.25);
    EXPECT_FALSE(wide.Valid());
    // There is no expectation on these two calls: using a refused line must simply do no harm.
    wide.Clear();
    wide.AddInterval(0, 10, true);
    // The width of 2000000000 still fits a 32-bit int, so the refusal here is about size and not
    // about an overflowed difference.
    AlphaLigne wideAlpha(-1000000000, 1000000000);
    EXPECT_FALSE(wideAlpha.Valid());

    PixelBlock block(kW, kH);
    block.Fill(0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1e30 is finite, so a check for NaN and infinity alone would let it through, yet it is far
    // outside the range of an int.
    for (double bad : {nan, inf, -inf, 1e30}) {
        Shape s;
        pathtest::FillRings(s, {{{10, 10}, {10, bad}, {50, 50}, {50, 10}}});
        // The rings are not normalised here, so the bad coordinate reaches the renderers as it
        // stands.
        s.MarkClean();
        // The last refusal is kept between calls. Clearing it first ensures that the words found
        // below come from this render and not from an earlier one.
        NoteRasterRefusal(nullptr);
        EXPECT_FALSE(RenderShape(block, s, Solid(1, 2, 3), false));
        EXPECT_NE(RasterRefusal(), nullptr);
        EXPECT_FALSE(RenderShapeAlpha(block, s, Solid(1, 2, 3), true));
        LigneBand band(0, 10, 1, 4);
        EXPECT_FALSE(band.Scan(s));
    }
    // A shape a billion units wide is clipped to the block.
    Shape wideShape;
    // The square covers x from -5e8 to 5e8 and y from 40 down past the block, so pixel (50, 50) is
    // inside and (50, 20) is above it.
    pathtest::FillRings(wideShape, {pathtest::Square(-5e8, 40, 1e9)});
    wideShape.MarkClean();
    for (Renderer r : {kShapeTree, kShapeQuick, kAlphaTree, kAlphaQuick, kBandTree}) {
        block.Fill(0);
        Shape copy;
        copy.CopyFrom(&wideShape);
        ASSERT_TRUE(RenderWith(r, block, copy)) << r;
        EXPECT_EQ(block.At(50, 50) >> 24, 255u) << r;
        EXPECT_EQ(block.At(50, 20) >> 24, 0u) << r;
    }
    // An empty shape paints nothing.
    Shape empty;
    // Having nothing to paint counts as success, so false is left to mean a refusal.
    EXPECT_TRUE(RenderShape(block, empty, Solid(1, 2, 3), false));
}

TEST(ShapeRaster, LineEdgeCases)
{
    IntLigne a;
    // Edges over 0 to 4 and 2 to 6 overlap, giving runs 0 to 2 at 1, 2 to 4 at 2 and 4 to 6 at 1.
    a.AddEdge(0, 4, 1, 1);
    a.AddEdge(2, 6, 1, 1);
    a.BuildRuns();
    ASSERT_EQ(a.runCount, 3);
    EXPECT_EQ(a.runs[1].startX, 2);
    EXPECT_DOUBLE_EQ(a.runs[1].startValue, 2);
    // A run of no width is turned down with -1 instead of being stored.
    EXPECT_EQ(a.PushRun(3, 3, 1, 1), -1);

    RealLigne r;
    r.PushRun(2.5, 3.5, 1, 1);
    IntLigne fromReal;
    // Whole-pixel runs take the share of each pixel that is covered: 2.5 to 3.5 gives half of
    // pixel 2 and half of pixel 3.
    fromReal.CopyRuns(r);
    ASSERT_EQ(fromReal.runCount, 2);
    EXPECT_DOUBLE_EQ(fromReal.runs[0].startValue, 0.5);
    EXPECT_DOUBLE_EQ(fromReal.runs[1].startValue, 0.5);
    RealLigne two;
    two.PushRun(2.2, 2.4, 1, 1);
    two.PushRun(2.6, 2.8, 1, 1);
    // The copy replaces the two runs already held. Both new pieces fall in pixel 2, so they join
    // into one run of 0.2 + 0.2 = 0.4.
    fromReal.CopyRuns(two);
    ASSERT_EQ(fromReal.runCount, 1);
    EXPECT_NEAR(fromReal.runs[0].startValue, 0.4, 1e-12);

    MaskLigne m(0, 10, 0.25);
    m.Clear();
    m.AddInterval(2.1, 3.9, true);
    // At 0.25 per sample, 2.1 falls in sample 8 and 3.9 in sample 15. These ends are partly
    // touched; samples 9 to 14 between them are full. Sample 0 is the top bit of the word, hence
    // 31 minus the index.
    EXPECT_EQ(m.partialBits[0], (1u << (31 - 8)) | (1u << (31 - 15)));
    EXPECT_EQ(m.fullBits[0], ((1u << 6) - 1) << (31 - 14));

    RealLigne ramp, clamped;
    ramp.PushRun(0, 2, 0, 2);
    // The ramp climbs from 0 to 2 over x 0 to 2 and meets the limit at x = 1, so the run is split
    // there and the rest stays flat at 1.
    clamped.ClampMax(ramp, 1, true);
    ASSERT_EQ(clamped.runCount, 2);
    EXPECT_DOUBLE_EQ(clamped.runs[0].endX, 1);
    EXPECT_DOUBLE_EQ(clamped.runs[1].startValue, 1);
    EXPECT_DOUBLE_EQ(clamped.runs[1].endValue, 1);
    RealLigne at, mask;
    at.PushRun(0, 1, 1, 1);
    // A value exactly equal to the threshold counts as reaching it.
    mask.ThresholdMask(at, 1);
    EXPECT_EQ(mask.runCount, 1);

    CoverageLigne c;
    c.AddInterval(0, 2);
    // Intervals that touch at 2 merge into a single run from 0 to 5, while the empty one below is
    // refused with -1.
    c.AddInterval(2, 5);
    EXPECT_EQ(c.AddInterval(3, 3), -1);
    c.BuildRuns(0);
    ASSERT_EQ(c.runCount, 1);
    EXPECT_DOUBLE_EQ(c.runs[0].endX, 5);
}

// The four combining modes against a per-sample reference over random run lists.
TEST(ShapeRaster, CombineMatchesSampledReference)
{
    // The fixed seed gives the same lines on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    auto randomLine = [&](RealLigne& l) {
        l.Clear();
        double x = u(rng) * 5;
        // Gives 0 to 4 runs, so empty lines are tested as well.
        const int n = static_cast<int>(u(rng) * 5);
        for (int i = 0; i < n; i++) {
            const double len = 0.5 + u(rng) * 4;
            l.PushRun(x, x + len, u(rng), u(rng));
            // About half of the runs start exactly where the previous one ended and the others
            // after a gap of up to 3. Four runs end before x = 32, so sampling up to 40 passes the
            // end of both lines.
            x += len + (u(rng) < 0.5 ? 0 : u(rng) * 3);
        }
    };
    auto sample = [](const RealLigne& l, double x, bool& in) { return rastertest::SampleRuns(l, x, in); };
    for (int trial = 0; trial < 300; trial++) {
        RealLigne a, b;
        randomLine(a);
        randomLine(b);
        for (int mode = 0; mode < 4; mode++) {
            RealLigne out;
            out.Combine(a, b, mode);
            for (double x = 0.013; x < 40; x += 0.0931) {
                bool ia, ib, io;
                // The sums below are right only if a line sampled outside its runs reads as 0, as
                // mode 0 adds both values even when one line is absent.
                const double va = sample(a, x, ia), vb = sample(b, x, ib), vo = sample(out, x, io);
                bool want;
                double v;
                switch (mode) {
                case 0: want = ia || ib; v = va + vb; break;
                case 1: want = ia && ib; v = va * vb; break;
                // Subtracting keeps the whole extent of the first line, even where the result is 0
                // or negative; the second line's extent adds nothing.
                case 2: want = ia; v = va - vb; break;
                default: want = ia != ib; v = ia ? va : vb; break;
                }
                ASSERT_EQ(io, want) << trial << " mode " << mode << " x " << x;
                // A product of two linear runs is kept linear between its cut points.
                if (want && mode != 1) {
                    ASSERT_NEAR(vo, v, 1e-9) << trial << " mode " << mode << " x " << x;
                }
            }
        }
    }
}

// The deltas an alpha line stores for any piece inside its range add up to the piece's coverage change.
TEST(ShapeRaster, AlphaDeltasSumToCoverageChange)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 500; trial++) {
        AlphaLigne line(0, 50);
        line.Clear();
        // The piece starts in 1 to 46 and ends before 49, well inside the line's 0 to 50, and its
        // change d lies between -1 and 1 so that both directions are tried.
        const double s = 1 + u(rng) * 45, e = s + u(rng) * (49 - s), d = u(rng) * 2 - 1;
        // The last argument is the slope. A piece of no width gets 0, which avoids dividing by
        // zero.
        line.AddEdge(s, 0, e, d, e > s ? d / (e - s) : 0);
        double sum = line.before.delta;
        for (int i = 0; i < line.stepCount; i++) {
            sum += line.steps[i].delta;
        }
        EXPECT_NEAR(sum, d, 1e-12) << s << " " << e;
    }
}

// A shape of a million edges, every one crossing most rows, is drawn or refused in words,
// in bounded time.
TEST(ShapeRaster, MillionsOfEdgesEndInTime)
{
  // The larger shape has a million edges crossing 80 rows, about 80 million crossings; the smaller
  // has 100000 over 10 rows, about a million.
  for (const int n : {1000000, 100000}) {
    Shape zigzag;
    for (int i = 0; i < n; i++) {
        // The smaller one crosses ten rows only.
        zigzag.NewPoint(i * 1e-4, i % 2 ? (n > 100000 ? 90.0 : 50.0) : (n > 100000 ? 10.0 : 40.0));
    }
    for (int i = 0; i + 1 < n; i++) {
        zigzag.NewEdge(i, i + 1);
    }
    // The last edge leads back to the first point, so each point has one edge in and one out and
    // the outline is closed.
    zigzag.NewEdge(n - 1, 0);
    zigzag.MarkClean();
    for (Renderer r : {kShapeTree, kShapeQuick, kAlphaTree, kAlphaQuick}) {
        PixelBlock block(kW, kH);
        block.Fill(0);
        Shape copy;
        copy.CopyFrom(&zigzag);
        NoteRasterRefusal(nullptr);
        const bool drawn = RenderWith(r, block, copy);
        // Drawing and refusing are both accepted, but a false result without words is not.
        EXPECT_TRUE(drawn || RasterRefusal() != nullptr) << r;
        // The smaller one is within the work a renderer takes on.
        EXPECT_TRUE(drawn || n > 100000) << r;
    }
  }
}

namespace {

// Draws on the same canvas size as the blocks. The tolerance is set before drawing because cairo
// uses it when it turns curves into lines.
std::vector<double> CairoDrawn(const std::function<void(cairo_t*)>& draw)
{
    return rastertest::CairoA8(kW, kH, [&](cairo_t* cr) {
        cairo_set_tolerance(cr, 0.01);
        draw(cr);
    });
}

// Applies the average and worst-pixel limits of the first test. Both vectors must have the same
// length, as ref is indexed by the size of got.
void ExpectNearCoverage(const std::vector<double>& got, const std::vector<double>& ref, const std::string& what)
{
    double sumDiff = 0, worst = 0;
    for (size_t i = 0; i < got.size(); i++) {
        const double d = std::fabs(got[i] - ref[i]);
        sumDiff += d;
        worst = std::max(worst, d);
    }
    EXPECT_LE(sumDiff / got.size(), 1.0 / 64) << what;
    EXPECT_LE(worst, 1.0 / 8) << what;
}

}  // namespace

// Cubic curves, each side flattening them itself (the engine at a precision of 0.02, cairo at
// a tolerance of 0.01), and a thin stroke with mitre joins and butt caps against cairo's stroke.
TEST(ShapeRaster, CurvesAndThinStrokesMatchCairo)
{
    // Hermite derivatives are three times the Bezier control offsets.
    struct Cubic {
        // Two Bezier control points and the end point; the start is the end of the curve before.
        double c1x, c1y, c2x, c2y, x, y;
    };
    const double sx = 20.2, sy = 50.1;
    const std::vector<Cubic> blob = {{25, 5, 75, 10, 80.3, 45.7}, {90, 85, 40, 95, 45.5, 70.2}, {30, 60, 10, 90, sx, sy}};
    LivarotPath path;
    path.MoveTo(sx, sy);
    double px = sx, py = sy;
    for (const Cubic& c : blob) {
        // From (20.2, 50.1) with first control point (25, 5), the start derivative is (14.4,
        // -135.3). The end derivative runs from the second control point to the end, here (15.9,
        // 107.1).
        path.CubicTo(c.x, c.y, 3 * (c.c1x - px), 3 * (c.c1y - py), 3 * (c.x - c.c2x), 3 * (c.y - c.c2y));
        px = c.x;
        py = c.y;
    }
    path.Close();
    // Both rules fill the same flattened path, so this has to be done once before the loop.
    path.FlattenPlain(0.02);
    for (int rule : {0, 1}) {
        Shape raw, shape;
        path.Fill(&raw, 0, false, true, false);
        ASSERT_EQ(shape.Normalize(&raw, rule, false), 0);
        const std::vector<double> ref = CairoDrawn([&](cairo_t* cr) {
            cairo_set_fill_rule(cr, rule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_move_to(cr, sx, sy);
            for (const Cubic& c : blob) {
                cairo_curve_to(cr, c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        for (Renderer r : {kShapeTree, kShapeQuick, kAlphaTree, kAlphaQuick, kBandTree}) {
            PixelBlock block(kW, kH);
            block.Fill(0);
            Shape copy;
            copy.CopyFrom(&shape);
            ASSERT_TRUE(RenderWith(r, block, copy));
            ExpectNearCoverage(BlockCoverage(block), ref, "curves rule " + std::to_string(rule) + " renderer " +
                                                              std::to_string(r));
        }
    }

    const std::vector<std::pair<double, double>> line = {{10.3, 10.7}, {80.2, 20.1}, {30.6, 60.4}, {90.1, 88.8}};
    for (double width : {0.6, 1.5}) {
        LivarotPath poly;
        poly.MoveTo(line[0].first, line[0].second);
        for (size_t i = 1; i < line.size(); i++) {
            poly.LineTo(line[i].first, line[i].second);
        }
        poly.FlattenPlain(0.25);
        Shape raw, shape;
        // The engine takes half the width where cairo takes the whole. Cairo's mitre limit is a
        // ratio to the line width, so it is passed here as a length, 6 for a width of 0.6.
        poly.StrokeToShape(&raw, false, 2, 0, width / 2, 10 * width, false);
        // The pieces of a stroke's outline can overlap at the joins. The non-zero rule keeps such
        // overlaps filled, where odd-even would cut holes in them.
        ASSERT_EQ(shape.Normalize(&raw, 1, false), 0);
        const std::vector<double> ref = CairoDrawn([&](cairo_t* cr) {
            cairo_set_line_width(cr, width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_set_miter_limit(cr, 10);
            cairo_move_to(cr, line[0].first, line[0].second);
            for (size_t i = 1; i < line.size(); i++) {
                cairo_line_to(cr, line[i].first, line[i].second);
            }
            cairo_stroke(cr);
        });
        for (Renderer r : {kShapeTree, kAlphaQuick}) {
            PixelBlock block(kW, kH);
            block.Fill(0);
            Shape copy;
            copy.CopyFrom(&shape);
            ASSERT_TRUE(RenderWith(r, block, copy));
            ExpectNearCoverage(BlockCoverage(block), ref, "stroke " + std::to_string(width));
        }
    }
}
