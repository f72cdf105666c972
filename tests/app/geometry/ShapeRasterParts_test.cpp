// The raster chain's pieces one by one: pixel blocks, span painters, the line classes' edge
// cases, the scan conversion's and the band's, and the bit-mask renderer against a brute-force
// count of the quarter-pixel sub-samples a convex shape touches.
#include "app/geometry/AlphaLigne.h"
#include "app/geometry/CoverageLigne.h"
#include "app/geometry/IntLigne.h"
#include "app/geometry/LigneBand.h"
#include "app/geometry/MaskLigne.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeRenderers.h"

#include "PathEngineTestUtil.h"
#include "RasterTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

// Pixels are 32-bit with alpha in the top byte, so 0x7F0000FF gives 127. The shift is on an
// unsigned value, so no mask is needed.
uint32_t Alpha(uint32_t p) { return p >> 24; }

// The callbacks below are lambdas that capture nothing, so they can only report through statics.
// The test zeroes these before painting, because statics outlive a single run of the test.
struct CallbackCounts {
    static inline int spans = 0, pixels = 0;
};

}  // namespace

TEST(PixelBlockParts, FillFlattenAndCompose)
{
    // Fill -1 on a wrapped block also sets the bytes past each row's width; other values do not.
    std::vector<uint32_t> memory(4 * 3, 0x12345678u);
    // A row takes 16 bytes, which is four pixels, while the block is three wide: memory[3] is the
    // padding after row 0 and belongs to no pixel.
    PixelBlock wrapped(memory.data(), 16, 3, 3);
    wrapped.Fill(-1);
    EXPECT_EQ(memory[3], 0xFFFFFFFFu);
    // Put the pattern back first: memory[3] still holds 0xFFFFFFFF from the fill above and would
    // hide whether this one leaves it alone.
    std::fill(memory.begin(), memory.end(), 0x12345678u);
    wrapped.Fill(0x01020304);
    EXPECT_EQ(memory[0], 0x01020304u);
    EXPECT_EQ(memory[3], 0x12345678u);

    PixelBlock b(2, 1);
    b.At(0, 0) = 0x00ABCDEFu;
    b.At(1, 0) = 0x80000000u;
    // Alpha 0 becomes plain white whatever colour bits lie under it. Black at alpha 128 lets 255 -
    // 128 = 127 of the white through.
    b.FlattenOntoWhite();
    EXPECT_EQ(b.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ((b.At(1, 0) >> 16) & 0xFF, 127u);

    PixelBlock src(2, 2), dst(4, 2);
    src.At(0, 0) = 0x80102030u;
    src.At(1, 0) = 0xFF0000FFu;
    src.At(0, 1) = 0xFF00FF00u;
    src.At(1, 1) = 0x40FF0000u;
    dst.Fill(0);
    src.ComposeOnto(dst, 1);
    EXPECT_EQ(dst.At(0, 0), 0x80102030u);  // over an empty pixel: copied unchanged
    src.SetOrigin(10, 10);
    // A background other than 0 tells "left alone" from "cleared".
    dst.Fill(0x11111111);
    src.ComposeOnto(dst, 0);
    EXPECT_EQ(dst.At(0, 0), 0x11111111u);  // no overlap: nothing
    dst.Fill(0);
    // The source still has its origin at (10, 10), yet lands at (0, 0): the rectangle passed here
    // places it. Each source pixel covers two columns, so (3, 1) takes pixels[1 * 2 + 1], the
    // 0x40FF0000 one, alpha included.
    src.ComposeScaledOnto(dst, 0, 0, 4, 2, 0);
    for (int x = 0; x < 4; x++) {
        for (int y = 0; y < 2; y++) {
            EXPECT_EQ(dst.At(x, y), src.pixels[y * 2 + x / 2]) << x << "," << y;
        }
    }
}

TEST(SpanPainterParts, ClippingCoverageAndCompositing)
{
    PixelBlock b(20, 1);
    auto target = [&]() { return SpanTarget{0, 20, 0, 0, b.Row(0)}; };
    const PaintColor red = rastertest::Solid(255, 0, 0);

    b.Fill(0);
    SpanTarget t = target();
    // Coverage climbs 0.2 a pixel and passes 0 at x = 5. The part below 0 must paint nothing at
    // all; pixel 5 is then faint and pixel 9 nearly full.
    PaintSpan(t, red, 0, 10, -1, 1);  // starts at pixel 5 with coverage 0
    for (int x = 0; x < 5; x++) {
        EXPECT_EQ(b.At(x, 0), 0u) << x;
    }
    EXPECT_GT(Alpha(b.At(5, 0)), 0u);
    EXPECT_LT(Alpha(b.At(5, 0)), Alpha(b.At(9, 0)));

    b.Fill(0);
    // The block has 20 pixels but this target ends at 8, so the span 4..12 must be cut at the
    // target's end and not at the block's.
    SpanTarget narrow{0, 8, 0, 0, b.Row(0)};
    PaintSpan(narrow, red, 4, 12, 1, 1);
    EXPECT_EQ(b.At(7, 0), 0xFFFF0000u);
    EXPECT_EQ(b.At(8, 0), 0u);

    b.Fill(0x7F00FF00);
    t = target();
    // An opaque colour at full coverage replaces the half-transparent green outright instead of
    // mixing with it.
    PaintSpan(t, red, 2, 6, 1, 1);
    EXPECT_EQ(b.At(3, 0), red.opaquePixel);
    // Coverage above 1 has to act as 1; the result is plain red, with no channel running over 255.
    PaintSpan(t, red, 10, 11, 1.5, 1.5);
    EXPECT_EQ(b.At(10, 0), 0xFFFF0000u);

    b.Fill(0);
    t = target();
    PaintSpan(t, red, 0, 1, 0.5, 0.5);  // an empty pixel takes the colour with the coverage's alpha
    // 0.5 * 255 = 127.5 is cut to 0x7F. Only alpha carries the coverage: red stays 0xFF, so the
    // stored colours are not multiplied by alpha.
    EXPECT_EQ(b.At(0, 0), 0x7FFF0000u);
    PaintSpan(t, rastertest::Solid(0, 0, 255, 0.5), 1, 2, 1, 1);
    EXPECT_EQ(b.At(1, 0), 0x7F0000FFu);
}

TEST(SpanPainterParts, GradientsAndCallbacks)
{
    PixelBlock b(11, 1);
    b.Fill(0);
    SpanTarget t{0, 11, 0, 0, b.Row(0)};
    PaintLinearGradient lin;
    // A tenth per pixel puts pixel x at position x / 10, so eleven pixels reach both stops. Red
    // runs from 0 to 250, hence 25 a pixel.
    lin.xStep = 0.1;
    lin.stopCount = 2;
    lin.stops[0] = {0.0, 255, 0, 0, 0, 1.0};
    lin.stops[1] = {1.0, 255, 250, 0, 0, 0.0};
    PaintSpan(t, lin, 0, 11, 1, 1);
    for (int x = 0; x <= 10; x++) {
        EXPECT_NEAR(static_cast<double>((b.At(x, 0) >> 16) & 0xFF), 25.0 * x, 1.0) << x;
    }
    // Repeat and reflect past the end.
    lin.offset = 1.0;
    // With the offset of 1, pixel 3 stands at 1.3. Spread 1 repeats, giving 0.3 and red 75; spread
    // 2 reflects, giving 0.7 and red 175.
    for (int spread : {1, 2}) {
        lin.spread = spread;
        b.Fill(0);
        PaintSpan(t, lin, 0, 11, 1, 1);
        const double at3 = (b.At(3, 0) >> 16) & 0xFF;
        EXPECT_NEAR(at3, spread == 1 ? 75.0 : 175.0, 1.0) << spread;
    }

    // The radial painter works from a shared table. PaintSpan is called directly here, without a
    // renderer around it, so the test sets the tables up itself.
    InitRasterTables();
    PaintRadialGradient rad;
    rad.centreX = 0;
    rad.centreY = 0;
    rad.a = rad.d = 0.1;
    rad.b = rad.c = 0.0;
    rad.stopCount = 2;
    rad.stops[0] = {0.0, 255, 0, 0, 0, 1.0};
    rad.stops[1] = {1.0, 255, 0, 200, 0, 0.0};
    b.Fill(0);
    PaintSpan(t, rad, 0, 11, 1, 1);
    // Up to the unit circle; on it (r² = 1, not above) the repeat formula starts again at 0.
    EXPECT_EQ((b.At(10, 0) >> 8) & 0xFF, 0u);
    for (int x = 0; x < 10; x++) {
        // Pixel x stands at a tenth of x on the way out to the unit circle, so green is 20 a
        // pixel: 80 at pixel 4. The loop stops short of pixel 10, which has already wrapped.
        EXPECT_NEAR(static_cast<double>((b.At(x, 0) >> 8) & 0xFF), 20.0 * x, 1.5) << x;
    }

    CallbackCounts::spans = CallbackCounts::pixels = 0;
    PaintCallbacks cb;
    cb.red = 10;
    cb.spanCallback = [](int, PaintCallbacks*) { CallbackCounts::spans++; };
    // Runs after its pixel is painted: pixel 2 still gets the initial 10, and the change made
    // there shows at pixel 3. Four pixels therefore read 10, 20, 30, 40.
    cb.pixelCallback = [](PaintCallbacks* s) {
        CallbackCounts::pixels++;
        s->red += 10;  // the next pixel's colour
    };
    b.Fill(0);
    PaintSpan(t, cb, 2, 6, 1, 1);
    EXPECT_EQ(CallbackCounts::spans, 1);
    EXPECT_EQ(CallbackCounts::pixels, 4);
    EXPECT_EQ((b.At(2, 0) >> 16) & 0xFF, 10u);
    EXPECT_EQ((b.At(5, 0) >> 16) & 0xFF, 40u);
}

TEST(LineParts, RealLineBordersAndRuns)
{
    RealLigne l;
    // A piece that starts and ends at the same x has no width: it is refused with -1 and leaves no
    // borders behind, as the run count below confirms.
    EXPECT_EQ(l.AddEdge(-1, 3, 1, 3, 2), -1);
    l.AddEdge(-1, 0, 1, 2, 1);
    l.AddEdge(-1, 2, 1, 4, 1);
    l.BuildRuns();
    ASSERT_EQ(l.runCount, 2);  // touching pairs: two runs, no empty one
    EXPECT_EQ(l.runs[0].endX, 2);
    EXPECT_EQ(l.runs[1].startX, 2);

    RealLigne o;
    o.AddEdge(-1, 0, 1, 4, 1);
    // A ramp of slope 1 over 2..6 on top of a flat 1 over 0..4 cuts the line at 2 and 4. Between
    // them the sum goes from 1 + 0 to 1 + 2 = 3.
    o.AddEdge(-1, 2, 0, 6, 4);
    o.BuildRuns();
    ASSERT_EQ(o.runCount, 3);
    EXPECT_DOUBLE_EQ(o.runs[1].startValue, 1);
    EXPECT_DOUBLE_EQ(o.runs[1].endValue, 3);

    // A far guess gives the same order as none.
    RealLigne a, g;
    for (int i = 0; i < 20; i++) {
        a.AddEdge(-1, i * 1.5, 1, i * 1.5 + 2, 1);
        // The guess is an index to start the search from, here the first border each time. The
        // last piece starts at 28.5, far from it. Pieces are 2 wide and 1.5 apart, so neighbours
        // overlap and a wrong order would change the sums.
        g.AddEdge(i > 0 ? 0 : -1, i * 1.5, 1, i * 1.5 + 2, 1);
    }
    a.BuildRuns();
    g.BuildRuns();
    ASSERT_EQ(a.runCount, g.runCount);
    for (int i = 0; i < a.runCount; i++) {
        EXPECT_EQ(a.runs[i].startX, g.runs[i].startX);
        EXPECT_DOUBLE_EQ(a.runs[i].startValue, g.runs[i].startValue);
    }

    RealLigne empty, copy;
    copy.PushRun(0, 1, 1, 1);
    // Copying from a line without runs must also drop the run already held, and leave the sorted
    // list without a head.
    copy.CopyRuns(empty);
    EXPECT_EQ(copy.runCount, 0);
    EXPECT_EQ(copy.firstSorted, -1);

    // Combining: mode 1 with an empty side is empty, mode 3 with an empty first copies the second.
    RealLigne one, out;
    one.PushRun(0, 2, 1, 1);
    out.Combine(one, empty, 1);
    EXPECT_EQ(out.runCount, 0);
    out.Combine(empty, one, 3);
    EXPECT_EQ(out.runCount, 1);
    RealLigne touching, far;
    touching.PushRun(0, 1, 1, 1);
    touching.PushRun(1, 2, 5, 5);
    far.PushRun(10, 11, 1, 1);
    // The runs touching at 1 jump from value 1 to 5, so they may not be joined: 0..1, 1..2 and
    // 10..11 stay three runs.
    out.Combine(touching, far, 0);
    ASSERT_EQ(out.runCount, 3);
    EXPECT_DOUBLE_EQ(out.runs[1].startValue, 5);
}

TEST(LineParts, ClampsThresholdsAndSplits)
{
    RealLigne src, out, upper;
    src.PushRun(0, 1, 2, 2);
    src.PushRun(1, 2, 3, 3);
    out.ClampMax(src, 1, true);
    ASSERT_EQ(out.runCount, 1);  // touching saturated runs merge
    src.Clear();
    src.PushRun(0, 1, 2, 2);
    // A gap of 0.00002 is still a gap here and keeps the runs apart, although both are cut to the
    // same value.
    src.PushRun(1 + 2e-5, 2, 3, 3);
    out.ClampMax(src, 1, true);
    EXPECT_EQ(out.runCount, 2);
    // With false the saturated stretches are left out instead of being flattened to 1, and here
    // that is the whole line.
    out.ClampMax(src, 1, false);
    EXPECT_EQ(out.runCount, 0);

    // A value equal to the threshold is saturated for both clamps and at-or-above for the others.
    RealLigne eq;
    eq.PushRun(0, 1, 1, 1);
    out.ClampMax(eq, 1, false);
    EXPECT_EQ(out.runCount, 0);
    out.ClampMin(eq, 1, false);
    EXPECT_EQ(out.runCount, 0);
    out.ThresholdMask(eq, 1);
    EXPECT_EQ(out.runCount, 1);
    // Takes the part below the threshold itself and hands the part at or above it to the last
    // argument.
    out.SplitByValue(eq, 1, &upper);
    EXPECT_EQ(out.runCount, 0);
    EXPECT_EQ(upper.runCount, 1);
    RealLigne below;
    below.PushRun(0, 1, 0.2, 0.4);
    out.ThresholdMask(below, 1);
    EXPECT_EQ(out.runCount, 0);

    RealLigne ramp;
    ramp.PushRun(0, 4, 0, 4);
    // upper still holds the run from the previous split; cleared so that the count below speaks of
    // this one alone.
    upper.Clear();
    // The ramp reaches 1 at x = 1, so the cut falls inside the run: 0..1 stays below, and 1..4
    // goes above, starting at exactly 1.
    out.SplitByValue(ramp, 1, &upper);
    ASSERT_EQ(out.runCount, 1);
    ASSERT_EQ(upper.runCount, 1);
    EXPECT_DOUBLE_EQ(out.runs[0].endX, 1);
    EXPECT_DOUBLE_EQ(upper.runs[0].startValue, 1);
    // The same crossing gives a flat stretch of 1 over 0..1, then the untouched ramp from 1 to 4.
    out.ClampMin(ramp, 1, true);
    ASSERT_EQ(out.runCount, 2);
    EXPECT_DOUBLE_EQ(out.runs[0].endValue, 1);
    EXPECT_DOUBLE_EQ(out.runs[1].startValue, 1);
}

// Integer runs from real runs keep the exact area of every pixel: a brute-force integration
// of random real run lists over each pixel.
TEST(LineParts, IntegerConversionsKeepPixelAreas)
{
    RealLigne whole;
    // Both ends lie on pixel borders, so a single integer run does, with no separate runs for
    // partly covered pixels.
    whole.PushRun(2.0, 5.0, 1, 1);
    IntLigne ints;
    ints.CopyRuns(whole);
    ASSERT_EQ(ints.runCount, 1);
    EXPECT_EQ(ints.runs[0].startX, 2);
    EXPECT_EQ(ints.runs[0].endX, 5);

    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 300; trial++) {
        RealLigne r;
        double x = u(rng) * 3;
        for (int k = 0; k < 6; k++) {
            const double len = u(rng) * 3 + 0.05;
            // Each run is 0.05 to 3.05 long and about half of them touch the next, so several may
            // fall within one pixel. The end stays below 3 + 6 * 4.05 = 27.3, so the 30 pixels
            // checked see every run.
            r.PushRun(x, x + len, u(rng), u(rng));
            x += len + (u(rng) < 0.5 ? 0 : u(rng));
        }
        ints.CopyRuns(r);
        for (int p = 0; p < 30; p++) {
            double want = 0;
            for (int i = 0; i < r.runCount; i++) {
                const RealLigneRun& run = r.runs[i];
                const double a = std::max<double>(p, run.startX), b = std::min<double>(p + 1, run.endX);
                if (b > a) {
                    const double va = run.startValue + (a - run.startX) * run.slope;
                    const double vb = run.startValue + (b - run.startX) * run.slope;
                    // The value is linear between a and b, so width times the mean of the two ends
                    // is the exact area, not an estimate.
                    want += (b - a) * (va + vb) / 2;
                }
            }
            double got = 0;
            for (int i = 0; i < ints.runCount; i++) {
                const IntLigneRun& run = ints.runs[i];
                if (p >= run.startX && p < run.endX) {
                    const double n = run.endX - run.startX;
                    const double t0 = (p - run.startX) / n, t1 = (p + 1 - run.startX) / n;
                    // An integer run spreads its change evenly over its pixels, and a pixel counts
                    // with the value at its middle: in a run 2..5, pixel 3 has t from 1/3 to 2/3,
                    // so halfway. Adding up means that integer runs overlapping by mistake would
                    // show.
                    got += (run.startValue + (run.endValue - run.startValue) * (t0 + t1) / 2);
                }
            }
            ASSERT_NEAR(got, want, 1e-4) << trial << " pixel " << p;
        }
    }

    // Mask lines: pixel 3 fully covered, pixel 4 half; four lines add a quarter each.
    MaskLigne m(0, 10, 0.25);
    m.Clear();
    m.AddInterval(3, 4.5, true);
    ints.CopyRuns(m);
    ASSERT_EQ(ints.runCount, 2);
    EXPECT_EQ(ints.runs[0].startX, 3);
    EXPECT_DOUBLE_EQ(ints.runs[0].startValue, 1);
    EXPECT_DOUBLE_EQ(ints.runs[1].startValue, 0.5);
    MaskLigne l0(0, 4, 0.25), l1(0, 4, 0.25), l2(0, 4, 0.25), l3(0, 4, 0.25);
    MaskLigne* four[4] = {&l0, &l1, &l2, &l3};
    for (MaskLigne* l : four) {
        l->Clear();
        l->AddInterval(0, 1, true);
    }
    ints.CopyRuns(4, four);
    ASSERT_EQ(ints.runCount, 1);
    EXPECT_DOUBLE_EQ(ints.runs[0].startValue, 1);
    // Three of the four lines are emptied. The one left must still weigh a quarter, since the
    // divisor is the number of lines passed and not of those in use.
    for (int k = 1; k < 4; k++) {
        four[k]->Clear();
    }
    ints.CopyRuns(4, four);
    ASSERT_EQ(ints.runCount, 1);
    EXPECT_DOUBLE_EQ(ints.runs[0].startValue, 0.25);

    IntLigneBorder end{4, false, 0, -1, -1, -1}, start{4, true, 0, -1, -1, -1};
    // At equal x an ending border sorts before a starting one, so that one run closes before the
    // next opens.
    EXPECT_LT(IntLigne::CmpBord(&end, &start), 0);
}

TEST(LineParts, AlphaMaskAndCoverageEdgeCases)
{
    AlphaLigne a(10, 20);
    a.Clear();
    a.AddEdge(2, 0, 4, 1, 0.5);  // wholly left of the range
    // A piece left of the range makes no steps, but its whole change is kept in before.delta;
    // without that the pixels of the range would start from the wrong sum.
    EXPECT_EQ(a.stepCount, 0);
    EXPECT_DOUBLE_EQ(a.before.delta, 1);
    a.Clear();
    a.AddEdge(30, 1, 32, 0, -0.5);  // a closing piece right of the range
    // The coverage this piece closes reaches across the range, so the touched part goes to the
    // range's end and not to x = 30.
    EXPECT_EQ(a.touchedMax, 20);
    a.Clear();
    // The piece starts left of the range and ends inside it. It rises by 1 over 6.75 pixels, and
    // the part up to x = 10 must not leave steps at positions outside.
    a.AddEdge(5.5, 0, 12.25, 1, 1 / 6.75);
    for (int i = 0; i < a.stepCount; i++) {
        EXPECT_GE(a.steps[i].x, 10);
    }
    a.AddEdge(16.5, 0, 17.0, -1, -2);  // the closing side, which ends the touched range
    a.SortSteps();
    PixelBlock b(10, 1);
    // At() takes positions relative to the origin, so pixel 15 is valid in a block only ten wide;
    // the origin matches the line's range of 10..20.
    b.SetOrigin(10, 0);
    b.Fill(0);
    SpanTarget t{10, 20, 10, 0, b.Row(0)};
    a.Paint(t, rastertest::Solid(255, 255, 255));
    EXPECT_EQ(Alpha(b.At(15, 0)), 255u);  // right of the piece: its whole change
    EXPECT_EQ(Alpha(b.At(18, 0)), 0u);

    MaskLigne m(0, 40, 0.25);
    m.Clear();
    m.AddInterval(1.05, 1.2, true);  // within one sub-sample: partial only
    EXPECT_EQ(m.fullBits[0], 0u);
    // In quarters the interval is 4.2..4.8, inside sub-sample 4. Sub-samples count from the top
    // bit down, so that is bit 31 - 4 = 27.
    EXPECT_EQ(m.partialBits[0], 1u << (31 - 4));
    m.Clear();
    // 24 pixels are 96 sub-samples, exactly three words of 32, so the end falls right on a word
    // border.
    m.AddInterval(0, 24, true);  // three words whole, the next left alone
    EXPECT_EQ(m.fullBits[0], 0xFFFFFFFFu);
    EXPECT_EQ(m.fullBits[2], 0xFFFFFFFFu);
    EXPECT_EQ(m.fullBits[3], 0u);
    EXPECT_EQ(m.partialBits[3], 0u);

    CoverageLigne c, d, out;
    c.AddInterval(0, 1);
    // The gap of 0.00005 is closed and one run comes out, while the gap of 0.001 below stays open.
    c.AddInterval(1.00005, 2);
    c.BuildRuns(0);
    EXPECT_EQ(c.runCount, 1);
    d.AddInterval(0, 1);
    d.AddInterval(1.001, 2);
    d.BuildRuns(0);
    EXPECT_EQ(d.runCount, 2);
    CoverageLigne x, y;
    x.AddInterval(0, 3);
    x.BuildRuns(0);
    y.AddInterval(2, 5);
    y.AddInterval(7, 8);
    y.BuildRuns(0);
    CoverageLigne u0, u3;
    u0.Combine(x, y, 0, 0);
    u3.Combine(x, y, 3, 0);
    ASSERT_EQ(u0.runCount, u3.runCount);
    for (int i = 0; i < u0.runCount; i++) {
        EXPECT_EQ(u0.runs[i].startX, u3.runs[i].startX);
        EXPECT_EQ(u0.runs[i].endX, u3.runs[i].endX);
    }
    // Mode 2 takes the second line away from the first: 0..3 without 2..5 leaves 0..2, and 7..8
    // has nothing to cut.
    out.Combine(x, y, 2, 0);
    ASSERT_EQ(out.runCount, 1);
    EXPECT_DOUBLE_EQ(out.runs[0].endX, 2);
}

TEST(ScanParts, SquareSpansAndBandRanges)
{
    // A clean square from y 0 to 10: one span of full height and no edge pieces.
    Shape square;
    ASSERT_EQ(pathtest::NormalizedRings(square, {pathtest::Square(2, 0, 5)}, 1), 0);
    Shape tall;
    pathtest::FillRings(tall, {{{2, 0}, {2, 10}, {7, 10}, {7, 0}}});
    // The ring is a simple outline already, so it is marked clean instead of going through
    // Normalize.
    tall.MarkClean();
    double sy;
    int np;
    // StartScan gives sy and np their first values. The later calls carry the scan's position on
    // through them, so they must be passed unchanged until FinishScan.
    tall.StartScan(&sy, &np, 1);
    tall.ScanTo(&sy, &np, 0, 1);
    EXPECT_EQ(tall.ScanTo(&sy, &np, 0, 1), 0);  // the same target: nothing
    RealLigne line;
    // One step over the whole height: the upright sides give a border each, at 2 and 7, with the
    // height 10 as value.
    tall.ScanRealLigne(&sy, &np, &line, true, 10, 10);
    tall.FinishScan();
    ASSERT_EQ(line.borderCount, 2);
    EXPECT_DOUBLE_EQ(line.borders[0].value, 10);
    line.BuildRuns();
    ASSERT_EQ(line.runCount, 1);
    EXPECT_DOUBLE_EQ(line.runs[0].startX, 2);
    EXPECT_DOUBLE_EQ(line.runs[0].endX, 7);

    // A shape of one edge scans as empty.
    Shape one;
    one.NewPoint(0, 0);
    one.NewPoint(5, 5);
    one.NewEdge(0, 1);
    one.StartScan(&sy, &np, 1);
    RealLigne none;
    one.ScanRealLigne(&sy, &np, &none, true, 10, 1);
    one.FinishScan();
    EXPECT_EQ(none.borderCount, 0);

    // Ten rows of four lines each: 40 lines, a quarter apart.
    LigneBand band(0, 10, 1, 4);
    EXPECT_EQ(band.lineCount, 40);
    EXPECT_DOUBLE_EQ(band.Spacing(), 0.25);
    Shape above;
    ASSERT_EQ(pathtest::NormalizedRings(above, {pathtest::Square(0, -20, 5)}, 1), 0);
    band.Scan(above);
    // A shape that misses the band leaves the touched range inverted, first at 40 and end at 0, so
    // a loop from first to end does nothing.
    EXPECT_EQ(band.touchedFirst, band.lineCount);
    EXPECT_EQ(band.touchedEnd, 0);
    Shape over;
    ASSERT_EQ(pathtest::NormalizedRings(over, {pathtest::Square(1, -3, 5)}, 1), 0);
    band.Scan(over);
    EXPECT_EQ(band.touchedFirst, 0);
    // The square spans y -3..2; the part above the band is skipped, and the 2 rows inside are 2 *
    // 4 = 8 lines.
    EXPECT_EQ(band.touchedEnd, 8);

    // Four sub-lines per row add up; the shape masked by the band is their product.
    band.BuildRuns();
    PixelBlock b(10, 10);
    b.Fill(0);
    ASSERT_TRUE(RenderBand(b, band, rastertest::Solid(255, 255, 255)));
    EXPECT_EQ(Alpha(b.At(3, 1)), 255u);
    EXPECT_EQ(Alpha(b.At(3, 2)), 0u);
    LigneBand rows(0, 10, 1, 1);
    Shape left;
    ASSERT_EQ(pathtest::NormalizedRings(left, {pathtest::Square(0, 0, 10)}, 1), 0);
    Shape half;
    pathtest::FillRings(half, {{{0, 0}, {0, 10}, {5, 10}, {5, 0}}});
    half.MarkClean();
    rows.Scan(half);
    rows.BuildRuns();
    b.Fill(0);
    // The shape covers all ten columns and the band only the left five, so pixel 2 lies in both
    // and pixel 7 in the shape alone.
    ASSERT_TRUE(RenderShapeInBand(b, left, rastertest::Solid(255, 255, 255), rows));
    EXPECT_EQ(Alpha(b.At(2, 5)), 255u);
    EXPECT_EQ(Alpha(b.At(7, 5)), 0u);
}

namespace {

// Clips a convex ring to top <= y <= bottom; the x extent of what is left, or false when
// nothing with height, nor any stretch at the bottom, is left.
bool SlabExtent(const pathtest::Ring& ring, double top, double bottom, double& x0, double& x1)
{
    // Cuts a ring along a horizontal line; y grows downward, so keepBelow keeps y and more.
    auto clip = [](const pathtest::Ring& in, double y, bool keepBelow) {
        pathtest::Ring out;
        for (size_t i = 0; i < in.size(); i++) {
            const auto& a = in[i];
            const auto& b = in[(i + 1) % in.size()];
            const bool ina = keepBelow ? a.second >= y : a.second <= y;
            const bool inb = keepBelow ? b.second >= y : b.second <= y;
            if (ina) {
                out.push_back(a);
            }
            if (ina != inb) {
                // Reached only when the ends lie on different sides, so their y differ and the
                // division is never by zero. An edge (0, 0) to (4, 2) cut at 0.5 has t = 0.25 and
                // adds (1, 0.5).
                const double t = (y - a.second) / (b.second - a.second);
                out.emplace_back(a.first + t * (b.first - a.first), y);
            }
        }
        return out;
    };
    const pathtest::Ring r = clip(clip(ring, top, true), bottom, false);
    if (r.empty()) {
        return false;
    }
    double maxY = -1e300;
    x0 = 1e300;
    x1 = -1e300;
    for (const auto& [x, y] : r) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        maxY = std::max(maxY, y);
    }
    // What merely touches the slab from above has maxY equal to top and does not count. x0 and x1
    // mean something only when true is returned.
    return maxY > top && x1 > x0;
}

}  // namespace

// Each touched quarter-pixel sub-sample counts a sixteenth: random convex shapes (off any
// grid, so that no edge falls exactly on a sub-sample's border) against a brute-force count.
TEST(ScanParts, MaskRendererCountsTouchedSubSamplesExactly)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 20; trial++) {
        // Centres lie in 10..30 and radii in 3..11, so a shape may stick out by up to a pixel at
        // the top and left of the block, but never at the right or bottom.
        const double cx = 10 + u(rng) * 20, cy = 10 + u(rng) * 20, r = 3 + u(rng) * 8;
        const int n = 3 + static_cast<int>(u(rng) * 8);
        std::vector<double> angles;
        for (int i = 0; i < n; i++) {
            angles.push_back(u(rng) * 2 * M_PI);
        }
        std::sort(angles.begin(), angles.end(), std::greater<>());  // inside on the left
        pathtest::Ring ring;
        for (double a : angles) {
            ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        Shape s;
        pathtest::FillRings(s, {ring});
        s.MarkClean();
        for (bool quick : {false, true}) {
            PixelBlock b(48, 48);
            b.Fill(0);
            Shape copy;
            // Each pass renders its own copy, so the second does not depend on what the first did
            // to the shape. Both settings must give the same counts.
            copy.CopyFrom(&s);
            ASSERT_TRUE(RenderShapeMask(b, copy, rastertest::Solid(255, 255, 255), 1, quick));
            for (int py = 0; py < 48; py++) {
                int counts[48] = {0};
                for (int k = 0; k < 4; k++) {
                    double x0, x1;
                    if (!SlabExtent(ring, py + 0.25 * k, py + 0.25 * (k + 1), x0, x1)) {
                        continue;
                    }
                    for (int j = 0; j < 48 * 4; j++) {
                        // Because the shape is convex, its part in the slab touches every
                        // sub-sample between its x ends. The strict comparisons leave out one met
                        // only at its border: 1.05..1.2 is 4.2..4.8 in quarters and counts only j
                        // = 4.
                        if (x0 * 4 < j + 1 && x1 * 4 > j) {
                            counts[j / 4]++;
                        }
                    }
                }
                for (int px = 0; px < 48; px++) {
                    // Sixteen touched sub-samples make 255; the integer division cuts, so 8 give
                    // 127.
                    ASSERT_EQ(Alpha(b.At(px, py)), static_cast<uint32_t>(counts[px] * 255 / 16))
                        << "trial " << trial << " quick " << quick << " pixel " << px << "," << py;
                }
            }
        }
    }
}

namespace {

using rastertest::SampleRuns;

}  // namespace

// Clamps, threshold masks and splits of random run lists against the values sampled along x.
TEST(LineParts, ClampsAndSplitsMatchSampledReference)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 300; trial++) {
        RealLigne src;
        double x = u(rng) * 2;
        for (int k = 0; k < 5; k++) {
            const double len = 0.3 + u(rng) * 3;
            // Values around the threshold 1, some exactly on it.
            auto v = [&]() { return u(rng) < 0.15 ? 1.0 : u(rng) * 2; };
            src.PushRun(x, x + len, v(), v());
            x += len + (u(rng) < 0.5 ? 0 : u(rng));
        }
        RealLigne maxKeep, maxDrop, minKeep, mask, below, above;
        maxKeep.ClampMax(src, 1, true);
        maxDrop.ClampMax(src, 1, false);
        minKeep.ClampMin(src, 1, true);
        mask.ThresholdMask(src, 1);
        below.SplitByValue(src, 1, &above);
        // The runs end before 2 + 5 * 4.3 = 23.5, so the samples also pass beyond the last one,
        // where the results must be empty too.
        for (double px = 0.0071; px < 25; px += 0.0533) {
            bool in, i1, i2, i3, i4, i5, i6;
            const double v = SampleRuns(src, px, in);
            const double a = SampleRuns(maxKeep, px, i1), b = SampleRuns(maxDrop, px, i2);
            const double c = SampleRuns(minKeep, px, i3), m = SampleRuns(mask, px, i4);
            const double lo = SampleRuns(below, px, i5), hi = SampleRuns(above, px, i6);
            const std::string at = std::to_string(trial) + " x " + std::to_string(px);
            // Within a few ten-thousandths of a crossing the sample may fall either side.
            bool nearCrossing = false;
            for (double d : {-2e-4, 2e-4}) {
                bool dummy;
                nearCrossing = nearCrossing || ((SampleRuns(src, px + d, dummy) >= 1) != (v >= 1));
            }
            // Where a line has runs at all does not depend on the threshold, so these three checks
            // hold even next to a crossing and come before the skip.
            ASSERT_EQ(i1, in) << at;
            ASSERT_EQ(i3, in) << at;
            ASSERT_EQ(i5 || i6, in) << at;
            if (!in || nearCrossing) {
                continue;
            }
            // For v = 1.4, for instance: the upper clamp gives 1 and the lower one 1.4, the
            // dropping clamp has no run, the mask is 1, and the split puts 1.4 in above.
            ASSERT_NEAR(a, std::min(v, 1.0), 1e-9) << at;
            ASSERT_NEAR(c, std::max(v, 1.0), 1e-9) << at;
            ASSERT_EQ(i2, v < 1) << at;
            if (i2) {
                ASSERT_NEAR(b, v, 1e-9) << at;
            }
            ASSERT_EQ(i4, v >= 1) << at;
            if (i4) {
                ASSERT_DOUBLE_EQ(m, 1.0) << at;
            }
            ASSERT_EQ(i6, v >= 1) << at;
            ASSERT_NEAR(i6 ? hi : lo, v, 1e-9) << at;
        }
    }
}

// Integer lines combine like real ones, and bit-mask lines convert to the count of their set
// sub-samples, against per-pixel references over random inputs.
TEST(LineParts, IntegerCombineAndMaskConversionMatchReference)
{
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> pos(0, 40);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 300; trial++) {
        IntLigne a, b;
        for (IntLigne* l : {&a, &b}) {
            int x = pos(rng) / 4;
            for (int k = 0; k < 4; k++) {
                const int len = 1 + pos(rng) / 6;
                l->PushRun(x, x + len, u(rng), u(rng));
                x += len + (u(rng) < 0.5 ? 0 : pos(rng) / 8);
            }
        }
        for (int mode = 0; mode < 4; mode++) {
            IntLigne out;
            out.Combine(a, b, mode);
            auto sample = [](const IntLigne& l, double x, bool& in) { return SampleRuns(l, x, in); };
            // Samples fall at a quarter and three quarters of each pixel, never on an integer
            // border where a point could belong to either run. The lines end by 10 + 4 * 12 = 58.
            for (double x = 0.25; x < 80; x += 0.5) {
                bool ia, ib, io;
                const double va = sample(a, x, ia), vb = sample(b, x, ib), vo = sample(out, x, io);
                // Where each mode has runs: 0 in either line, 1 in both, 2 in the first, 3 in
                // exactly one. Mode 1 is checked for its extent only, not its values.
                const bool want = mode == 0 ? ia || ib : mode == 1 ? ia && ib : mode == 2 ? ia : ia != ib;
                ASSERT_EQ(io, want) << trial << " mode " << mode << " x " << x;
                if (want && mode != 1) {
                    const double v = mode == 0 ? va + vb : mode == 2 ? va - vb : (ia ? va : vb);
                    ASSERT_NEAR(vo, v, 1e-9) << trial << " mode " << mode << " x " << x;
                }
            }
        }

        // Four mask lines of random intervals: per pixel, the set sub-samples over sixteen.
        MaskLigne l0(0, 20, 0.25), l1(0, 20, 0.25), l2(0, 20, 0.25), l3(0, 20, 0.25);
        MaskLigne* four[4] = {&l0, &l1, &l2, &l3};
        for (MaskLigne* l : four) {
            l->Clear();
            for (int k = 0; k < 3; k++) {
                // An interval may end as far as 23, past the line's 20 pixels, so cutting at the
                // range's end is covered as well.
                const double s = u(rng) * 18, e = s + u(rng) * 5;
                l->AddInterval(s, e, u(rng) < 0.5);
            }
        }
        IntLigne ints;
        ints.CopyRuns(4, four);
        for (int p = 0; p < 20; p++) {
            int n = 0;
            for (MaskLigne* l : four) {
                for (int k = 4 * p; k < 4 * p + 4; k++) {
                    const uint32_t bit = 1u << (31 - (k & 31));
                    // A sub-sample counts once whether it is marked full, partial or both. Pixel 9
                    // has k = 36..39, which is word 1, bits 27 down to 24.
                    n += ((l->fullBits[k >> 5] | l->partialBits[k >> 5]) & bit) ? 1 : 0;
                }
            }
            bool in;
            double v = 0;
            in = false;
            for (int i = 0; i < ints.runCount; i++) {
                if (p >= ints.runs[i].startX && p < ints.runs[i].endX) {
                    in = true;
                    // Reading the start value alone relies on flat runs: wherever the count
                    // changes from one pixel to the next, a new run has to begin.
                    v = ints.runs[i].startValue;
                }
            }
            ASSERT_EQ(in, n > 0) << trial << " pixel " << p;
            ASSERT_DOUBLE_EQ(v, n / 16.0) << trial << " pixel " << p;
        }
    }
}

namespace {

// Written by callbacks that capture nothing, hence the statics; the test resets rows and begins
// before it renders.
struct RowLog {
    static inline std::vector<int> rows;
    static inline int begins = 0, beginX = 0, beginY = 0;
};

}  // namespace

// A callback source hears of the block's origin once and of every painted row by its index
// from the block's top; renderers on several threads share the radial painter's table.
TEST(ScanParts, CallbacksAndRenderersOnWorkers)
{
    Shape s;
    ASSERT_EQ(pathtest::NormalizedRings(s, {pathtest::Square(3.5, 105.5, 4)}, 1), 0);
    PixelBlock b(16, 16);
    b.SetOrigin(0, 100);
    b.Fill(0);
    RowLog::rows.clear();
    RowLog::begins = 0;
    PaintCallbacks cb;
    cb.red = 255;
    cb.beginCallback = [](int x, int y, PaintCallbacks*) {
        RowLog::begins++;
        RowLog::beginX = x;
        RowLog::beginY = y;
    };
    cb.rowCallback = [](int row, PaintCallbacks*) { RowLog::rows.push_back(row); };
    ASSERT_TRUE(RenderShapeAlpha(b, s, cb, false));
    EXPECT_EQ(RowLog::begins, 1);
    EXPECT_EQ(RowLog::beginX, 0);
    EXPECT_EQ(RowLog::beginY, 100);
    // The square covers y 105.5..109.5 and the block starts at 100, so the half-covered rows 5 and
    // 9 are reported along with the full ones.
    EXPECT_EQ(RowLog::rows, (std::vector<int>{5, 6, 7, 8, 9}));

    std::vector<std::thread> workers;
    // Sized before any thread starts: each worker writes only its own element, so no lock is
    // needed as long as the vector does not grow.
    std::vector<uint32_t> centre(4);
    for (int w = 0; w < 4; w++) {
        // w is captured by value because the loop changes it while the workers run.
        workers.emplace_back([w, &centre] {
            Shape circle;
            pathtest::NormalizedRings(circle, {pathtest::CircleRing(20, 20, 15, 40)}, 1);
            PaintRadialGradient rad;
            rad.centreX = rad.centreY = 20;
            rad.a = rad.d = 1.0 / 15;
            rad.b = rad.c = 0;
            rad.stopCount = 2;
            rad.stops[0] = {0.0, 255, 255, 0, 0, 1.0};
            rad.stops[1] = {1.0, 255, 0, 0, 255, 0.0};
            PixelBlock block(40, 40);
            block.Fill(0);
            // Two workers use each setting of the last argument, and all four must agree on the
            // centre, which is the gradient's first stop and so nearly pure red.
            RenderShape(block, circle, rad, w % 2 == 0);
            centre[w] = block.At(20, 20);
        });
    }
    for (std::thread& t : workers) {
        // The results may be read only after every join, and destroying a thread that was not
        // joined would end the program.
        t.join();
    }
    for (uint32_t c : centre) {
        EXPECT_EQ(c, centre[0]);
        EXPECT_GT((c >> 16) & 0xFF, 200u);
    }
}
