// The named steps of outline decomposition and curve fitting, one by one, on
// the edge cases where a slip in any of them shows.
#include "app/trace/CQV_TraceBitmap4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using Steps = CQV_TraceBitmap4;
using DP = CQV_TraceBitmap4::DPOINT_TYPE;

// A bitmap with no ink. Rows are made of 64 pixel words, so a width of 65 or 70 takes two words a
// row and 130 takes three.
Steps::BITMAP_TYPE Blank(int w, int h)
{
    Steps::BITMAP_TYPE bm;
    EXPECT_TRUE(Steps::NewBitmap(bm, w, h));
    Steps::ClearBitmap(bm, false);
    return bm;
}

// x1 and y1 are exclusive, so 2 to 18 covers 16 pixels a side. Passing false for ink cuts a hole
// in what was filled before.
void Fill(Steps::BITMAP_TYPE& bm, int x0, int y0, int x1, int y1, bool ink = true)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Steps::SetPixel(bm, x, y, ink);
}

// The outlines of a bitmap, in list order; the caller frees them.
Steps::PATH_TYPE* Decompose(const Steps::BITMAP_TYPE& bm, int64_t speckle, int64_t policy = 4)
{
    CQV_TraceBitmapSettings s;
    s.nSpeckleSize = speckle;
    s.nTurnPolicy = policy;
    Steps tracer;
    // Stays null when every outline is dropped as speckle; the call still returns 0 then.
    Steps::PATH_TYPE* list = nullptr;
    EXPECT_EQ(tracer.BitmapToPathList(bm, &list, s), 0);
    return list;
}

int Count(const Steps::PATH_TYPE* list)
{
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
}

TEST(TraceSteps, FindNextScansRowsUpwardsFromColumnZero)
{
    Steps::BITMAP_TYPE bm = Blank(130, 5);
    Steps::SetPixel(bm, 70, 1, true);
    Steps::SetPixel(bm, 3, 3, true);
    Steps::SetPixel(bm, 64, 3, true);
    // x goes in as 99 yet row 3 yields column 3, so its old value doesn't limit the search. Rows
    // are tried from y towards 0: starting at 2 finds (70, 1), and starting at the empty row 0
    // returns 1.
    int64_t x = 99, y = 4;
    ASSERT_EQ(Steps::FindNext(bm, x, y), 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    y = 2;
    ASSERT_EQ(Steps::FindNext(bm, x, y), 0);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 1);
    y = 0;
    EXPECT_EQ(Steps::FindNext(bm, x, y), 1);
}

TEST(TraceSteps, BitmapDupCopiesTheWordsIntoANewBitmap)
{
    Steps::BITMAP_TYPE bm = Blank(70, 3);
    // Pixels 60 to 67 straddle the boundary at 64, so both words of row 1 hold ink and a copy of
    // the first word alone would show.
    Fill(bm, 60, 1, 68, 2);
    std::unique_ptr<Steps::BITMAP_TYPE> copy(Steps::BitmapDup(bm));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->w, 70);
    EXPECT_EQ(copy->h, 3);
    EXPECT_EQ(copy->dy, 2);
    EXPECT_EQ(copy->map, bm.map);
    Steps::SetPixel(*copy, 0, 0, true);
    EXPECT_FALSE(Steps::GetPixel(bm, 0, 0));
}

TEST(TraceSteps, ClearExcessMasksBitsPastTheLastPixel)
{
    // The leftmost pixel of a word is its top bit. At width 100 the second word holds 100 - 64 =
    // 36 pixels, so its upper 36 bits stay and the lower 28 are cleared.
    struct Case {
        const char* name;
        int width;
        uint64_t lastWord;
    } cases[] = {{"width 65 keeps bit 63 only", 65, uint64_t(1) << 63},
                 {"width 100 keeps 36 bits", 100, ~uint64_t(0) << 28},
                 {"width 128 keeps the whole word", 128, ~uint64_t(0)}};
    for (const Case& c : cases) {
        Steps::BITMAP_TYPE bm = Blank(c.width, 3);
        Steps::ClearBitmap(bm, true);
        Steps::ClearExcess(bm);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(bm.map[static_cast<size_t>(y) * bm.dy], ~uint64_t(0)) << c.name;
            EXPECT_EQ(bm.map[static_cast<size_t>(y) * bm.dy + 1], c.lastWord) << c.name;
        }
    }
}

TEST(TraceSteps, ClearBitmapWithBBoxZeroesWholeWordsOfTheBoxRows)
{
    Steps::BITMAP_TYPE bm = Blank(256, 4);
    Steps::ClearBitmap(bm, true);
    Steps::BBOX_TYPE box;
    box.x0 = 70;
    box.y0 = 1;
    box.x1 = 130;
    box.y1 = 3;
    Steps::ClearBitmapWithBBox(bm, box);
    // Rows 1 and 2, words 70 / 64 = 1 up to (130 + 63) / 64 = 3, exclusive.
    for (int y = 0; y < 4; ++y)
        for (int w = 0; w < 4; ++w) {
            const bool cleared = y >= 1 && y < 3 && w >= 1 && w < 3;
            EXPECT_EQ(bm.map[static_cast<size_t>(y) * 4 + w], cleared ? 0 : ~uint64_t(0)) << y << " " << w;
        }
}

TEST(TraceSteps, ClearRegionKeepsToTheBitmapAndItsBoxRows)
{
    struct Case {
        const char* name;
        int64_t x0, y0, x1, y1;
        int wordLo, wordHi, rowLo, rowHi;  // the words cleared, hi exclusive
    };
    // The first word is x0 / 64 and the end is x1 rounded up to a word. For 200 to 130 that gives
    // 3 and (130 + 63) / 64 = 3, an empty range. Adding 63 to INT64_MAX would overflow, so that
    // case comes out right only if the box is limited to the bitmap before rounding.
    const Case cases[] = {
        // Pixels 64 to 69 and 130 to 191 lie outside the box and go with their words.
        {"words 1 and 2", 70, 1, 130, 3, 1, 3, 1, 3},
        {"no rows", 0, 2, 256, 2, 0, 0, 0, 0},
        {"first word not below the last", 200, 0, 130, 4, 0, 0, 0, 0},
        {"past every edge", -500, -7, 1000000, 90, 0, 4, 0, 4},
        {"largest values", 0, 3, INT64_MAX, INT64_MAX, 0, 4, 3, 4},
        {"one pixel", 63, 0, 64, 1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_TRACE_BITMAP bm = Blank(256, 4);
        Steps::ClearBitmap(bm, true);
        Steps::BBOX_TYPE box;
        box.x0 = c.x0;
        box.y0 = c.y0;
        box.x1 = c.x1;
        box.y1 = c.y1;
        QV_TraceBitmap_ClearRegion(bm, box);
        for (int y = 0; y < 4; ++y)
            for (int w = 0; w < 4; ++w) {
                const bool cleared = y >= c.rowLo && y < c.rowHi && w >= c.wordLo && w < c.wordHi;
                EXPECT_EQ(bm.map[static_cast<size_t>(y) * 4 + w], cleared ? 0 : ~uint64_t(0)) << y << " " << w;
            }
    }
}

TEST(TraceSteps, ListInsertBeforeHookLinksInOrder)
{
    Steps::PATH_TYPE a, b, c;
    Steps::PATH_TYPE* list = nullptr;
    // The hook is the address of the link where the next outline goes. Each insert moves it on to
    // the new outline's own next link, so repeated calls append in order without walking the list.
    Steps::PATH_TYPE** hook = &list;
    Steps::ListInsertBeforeHook(&a, hook);
    Steps::ListInsertBeforeHook(&b, hook);
    EXPECT_EQ(list, &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, nullptr);
    EXPECT_EQ(hook, &b.next);
    // At the head's hook the new outline goes in front of what was there.
    hook = &list;
    Steps::ListInsertBeforeHook(&c, hook);
    EXPECT_EQ(list, &c);
    EXPECT_EQ(c.next, &a);
    EXPECT_EQ(hook, &c.next);
}

TEST(TraceSteps, InitFreeAndCopyCurve)
{
    Steps::PRIVATE_CURVE_TYPE curve;
    // Set beforehand so that the check for 0 below proves InitPrivateCurve resets it.
    curve.alphacurve = 1;
    EXPECT_EQ(Steps::InitPrivateCurve(curve, 5), 0);
    EXPECT_EQ(curve.n, 5);
    EXPECT_EQ(curve.alphacurve, 0);
    EXPECT_EQ(curve.tag.size(), 5u);
    // Each segment has three points, so 5 segments take 15 entries; the other arrays hold one
    // entry a segment.
    EXPECT_EQ(curve.c.size(), 15u);
    EXPECT_EQ(curve.vertex.size(), 5u);
    EXPECT_EQ(curve.alpha.size(), 5u);
    EXPECT_EQ(curve.alpha0.size(), 5u);
    EXPECT_EQ(curve.beta.size(), 5u);
    curve.tag[2] = 2;
    curve.C(2, 1) = {3.0, 4.0};

    Steps::CURVE_TYPE final;
    Steps::CopyCurve(final, curve);
    EXPECT_EQ(final.n, 5);
    EXPECT_EQ(final.tag, curve.tag);
    EXPECT_EQ(final.C(2, 1).x, 3.0);
    EXPECT_EQ(final.C(2, 1).y, 4.0);

    // Freed before the last checks, so the copy can pass them only if it has arrays of its own.
    Steps::FreePrivateCurve(curve);
    EXPECT_EQ(curve.n, 0);
    EXPECT_TRUE(curve.tag.empty() && curve.c.empty() && curve.vertex.empty() && curve.alpha.empty() &&
                curve.alpha0.empty() && curve.beta.empty());
    // The outline's curve keeps what it was given.
    EXPECT_EQ(final.n, 5);
    EXPECT_EQ(final.tag[2], 2);
}

TEST(TraceSteps, QuadFormIsVQV)
{
    const double Q[3][3] = {{1, 2, 3}, {2, 5, 7}, {3, 7, 11}};
    // v = (2, -1, 1): 4 - 8 + 12 + 5 - 14 + 11.
    EXPECT_DOUBLE_EQ(Steps::QuadForm(Q, DP{2, -1}), 10.0);
    // This is (y - 3)^2 = y^2 - 6y + 9, with -6 split into two entries of -3. At (7, 5) it gives
    // (5 - 3)^2 = 4, and x plays no part.
    const double distance[3][3] = {{0, 0, 0}, {0, 1, -3}, {0, -3, 9}};
    // The squared distance from the line y = 3.
    EXPECT_DOUBLE_EQ(Steps::QuadForm(distance, DP{7, 5}), 4.0);
}

TEST(TraceSteps, TangentFindsWhereTheCurveRunsParallel)
{
    // The answer is a t from 0 to 1, or -1 for none. The lopsided arch has roots 1 - 0.577 = 0.423
    // and 1.577, and only the first lies on the curve. In the upright case the slope term is 2t(1
    // - t), zero at both 0 and 1, and the smaller root is returned.
    const DP p0{0, 0}, p1{0, 1}, p2{1, 1}, p3{1, 0};
    // A lopsided arch is level where 2 - 6t + 3t^2 = 0.
    EXPECT_DOUBLE_EQ(Steps::Tangent(p0, DP{0, 2}, p2, DP{2, 0}, DP{0, 0}, DP{1, 0}), 1 - std::sqrt(3.0) / 3);
    // The even arch's slope is linear in t: no quadratic to solve, so no answer.
    EXPECT_EQ(Steps::Tangent(p0, p1, p2, p3, DP{0, 0}, DP{1, 0}), -1.0);
    // Upright where it leaves the start.
    EXPECT_DOUBLE_EQ(Steps::Tangent(p0, p1, p2, p3, DP{0, 0}, DP{0, 1}), 0.0);
    // A straight Bezier along the line never turns: no solution.
    EXPECT_EQ(Steps::Tangent(DP{0, 0}, DP{1, 0}, DP{2, 0}, DP{3, 0}, DP{0, 0}, DP{1, 0}), -1.0);
}

TEST(TraceSteps, OneInkPixelGivesFourCornersOfArea1)
{
    Steps::BITMAP_TYPE bm = Blank(3, 3);
    Steps::SetPixel(bm, 0, 0, true);
    Steps::PATH_TYPE* list = Decompose(bm, 0);
    ASSERT_EQ(Count(list), 1);
    const auto& pt = list->priv->pt;
    ASSERT_EQ(pt.size(), 4u);
    // Points are pixel corners, not centres, so pixel (0, 0) spans 0 to 1 both ways. The walk
    // starts at (0, 1), goes to (0, 0) first and then keeps the ink on its left, taking y as
    // upwards.
    const int64_t expect[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pt[i].x, expect[i][0]) << i;
        EXPECT_EQ(pt[i].y, expect[i][1]) << i;
    }
    EXPECT_EQ(list->area, 1);
    EXPECT_EQ(list->sign, '+');
    Steps::FreePathList(list);
    // The default speckle size 2 drops it.
    EXPECT_EQ(Decompose(bm, 2), nullptr);
}

TEST(TraceSteps, CornerTouchingPixelsUnderEachTurnPolicy)
{
    Steps::BITMAP_TYPE bm = Blank(4, 4);
    Steps::SetPixel(bm, 1, 1, true);
    Steps::SetPixel(bm, 2, 2, true);
    // The walk meets the shared corner (2, 2) with ink ahead on one side only.
    // Around it the paper is the majority, so minority joins and majority parts.
    ASSERT_EQ(Steps::Majority(bm, 2, 2), 0);
    // The bit depends on the corner's coordinates alone, so the outcome is known before tracing: a
    // set bit joins the two pixels into one outline, a clear one leaves two.
    const int random = Steps::RandomBit(2, 2) ? 1 : 2;
    struct Case {
        const char* name;
        int policy;
        int outlines;
    } cases[] = {{"black joins ink", 0, 1}, {"white parts", 1, 2}, {"left parts", 2, 2},  {"right joins", 3, 1},
                 {"minority joins", 4, 1},  {"majority parts", 5, 2}, {"random by the corner's bit", 6, random},
                 {"unknown turns left", 9, 2}};
    for (const Case& c : cases) {
        Steps::PATH_TYPE* list = Decompose(bm, 0, c.policy);
        EXPECT_EQ(Count(list), c.outlines) << c.name;
        Steps::FreePathList(list);
    }
}

TEST(TraceSteps, RandomPolicyTracesTwiceTheSame)
{
    Steps::BITMAP_TYPE bm = Blank(90, 70);
    // The seed is fixed and the raw generator output is used without a distribution, so the noise
    // is the same on every standard library. Half ink, half paper gives many corners where the
    // turn policy has to choose.
    std::mt19937 rng(7);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) Steps::SetPixel(bm, x, y, rng() % 2 == 0);
    Steps::PATH_TYPE* a = Decompose(bm, 0, 6);
    Steps::PATH_TYPE* b = Decompose(bm, 0, 6);
    ASSERT_GT(Count(a), 100);
    ASSERT_EQ(Count(a), Count(b));
    for (const Steps::PATH_TYPE *p = a, *q = b; p && q; p = p->next, q = q->next) {
        ASSERT_EQ(p->priv->pt.size(), q->priv->pt.size());
        for (size_t i = 0; i < p->priv->pt.size(); ++i) {
            EXPECT_EQ(p->priv->pt[i].x, q->priv->pt[i].x);
            EXPECT_EQ(p->priv->pt[i].y, q->priv->pt[i].y);
        }
    }
    Steps::FreePathList(a);
    Steps::FreePathList(b);
}

TEST(TraceSteps, RingWithADotIsAThreeLevelTree)
{
    Steps::BITMAP_TYPE bm = Blank(20, 20);
    Fill(bm, 2, 2, 18, 18);
    Fill(bm, 5, 5, 15, 15, false);
    Fill(bm, 8, 8, 12, 12);
    Steps::PATH_TYPE* list = Decompose(bm, 2);
    ASSERT_EQ(Count(list), 3);
    const Steps::PATH_TYPE* ring = list;
    EXPECT_EQ(ring->sign, '+');
    // An outline's area is everything it encloses: the 10 x 10 hole isn't taken off the 256.
    EXPECT_EQ(ring->area, 16 * 16);
    EXPECT_EQ(ring->sibling, nullptr);
    const Steps::PATH_TYPE* hole = ring->childlist;
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->sign, '-');
    EXPECT_EQ(hole->sibling, nullptr);
    const Steps::PATH_TYPE* dot = hole->childlist;
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->sign, '+');
    EXPECT_EQ(dot->area, 16);
    EXPECT_EQ(dot->childlist, nullptr);
    // The next links run level by level: ring, its hole, the dot.
    EXPECT_EQ(ring->next, hole);
    EXPECT_EQ(hole->next, dot);
    Steps::FreePathList(list);
}

TEST(TraceSteps, SpeckleSizeBoundary)
{
    struct Case {
        const char* name;
        int64_t speckle;
        int outlines;
    } cases[] = {{"bar of area 3 at size 3 dropped", 3, 0}, {"bar of area 3 at size 2 kept", 2, 1}};
    // An outline survives only if its area is greater than the speckle size: 3 > 2 keeps the bar,
    // 3 > 3 doesn't.
    Steps::BITMAP_TYPE bar = Blank(6, 3);
    Fill(bar, 1, 1, 4, 2);
    for (const Case& c : cases) {
        Steps::PATH_TYPE* list = Decompose(bar, c.speckle);
        EXPECT_EQ(Count(list), c.outlines) << c.name;
        Steps::FreePathList(list);
    }
    // A white speck of area 1 inside ink is dropped the same way and comes out filled.
    Steps::BITMAP_TYPE block = Blank(8, 8);
    Fill(block, 1, 1, 7, 7);
    Steps::SetPixel(block, 3, 3, false);
    Steps::PATH_TYPE* list = Decompose(block, 1);
    EXPECT_EQ(Count(list), 1);
    Steps::FreePathList(list);
    // With size 0 the white pixel of area 1 is kept, giving the block and its hole.
    list = Decompose(block, 0);
    EXPECT_EQ(Count(list), 2);
    Steps::FreePathList(list);
}

TEST(TraceSteps, Width65TracesColumn64DespiteBitsPastTheRow)
{
    Steps::BITMAP_TYPE bm = Blank(65, 4);
    for (int y = 0; y < 4; ++y) {
        Steps::SetPixel(bm, 64, y, true);
        // Bits right of the last pixel, as a careless packer might leave them.
        bm.map[static_cast<size_t>(y) * bm.dy + 1] |= 0x00FF00FF00FF00FFull;
    }
    // The top byte of the stray pattern is clear, so column 64 is untouched and the extra bits
    // start at column 72. One outline of area 4 with x values of 64 and 65 comes out only if bits
    // past the width are ignored.
    Steps::PATH_TYPE* list = Decompose(bm, 0);
    ASSERT_EQ(Count(list), 1);
    EXPECT_EQ(list->area, 4);
    for (const auto& p : list->priv->pt) EXPECT_TRUE(p.x == 64 || p.x == 65) << p.x;
    Steps::FreePathList(list);
}

// A curve through three vertices, smoothed with the given sign and threshold.
Steps::PRIVATE_CURVE_TYPE Smoothed(std::vector<DP> vertices, int sign, double threshold)
{
    Steps::PRIVATE_CURVE_TYPE curve;
    // Sizes the vertex array, which the loop then writes by index, so it has to come before the
    // loop.
    Steps::InitPrivateCurve(curve, static_cast<int>(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) curve.vertex[i] = vertices[i];
    Steps::Smooth(curve, sign, threshold);
    return curve;
}

TEST(TraceSteps, RightAngleLegs8CurveAnd9Corner)
{
    // Legs of length L give alpha (1 - 2 / L) / 0.75: exactly 1.0 for L = 8.
    struct Case {
        const char* name;
        double leg;
        int tag;
    } cases[] = {{"legs 8 make a curve", 8, 1}, {"legs 9 make a corner", 9, 2}};
    for (const Case& c : cases) {
        // Vertex 1 is the right angle. Legs of 9 give (1 - 2 / 9) / 0.75 = 1.037, above the
        // threshold 1.0, hence a corner with tag 2; legs of 8 give 1.0, which isn't above it,
        // hence a curve with tag 1.
        const auto curve = Smoothed({{0, c.leg}, {0, 0}, {c.leg, 0}}, '+', 1.0);
        EXPECT_DOUBLE_EQ(curve.alpha0[1], (1 - 2 / c.leg) / 0.75) << c.name;
        EXPECT_EQ(curve.tag[1], c.tag) << c.name;
        EXPECT_EQ(curve.alphacurve, 1);
    }
}

TEST(TraceSteps, CoincidingNeighboursGiveAlphaFourThirds)
{
    // Both neighbours of vertex 1 are (0, 0), so the line between them has no length to divide by.
    // alpha0 is then 1 / 0.75 = 4/3, the value the ratio nears as legs grow. A corner keeps the
    // vertex itself as point 1 of its segment.
    const auto corner = Smoothed({{0, 0}, {5, 5}, {0, 0}}, '+', 1.0);
    EXPECT_DOUBLE_EQ(corner.alpha0[1], 4.0 / 3.0);
    EXPECT_EQ(corner.tag[1], 2);
    EXPECT_EQ(corner.C(1, 1).x, 5.0);
    // Not above a threshold of 4/3 itself: a curve, its alpha clamped to 1.
    const auto curve = Smoothed({{0, 0}, {5, 5}, {0, 0}}, '+', 4.0 / 3.0);
    EXPECT_EQ(curve.tag[1], 1);
    EXPECT_DOUBLE_EQ(curve.alpha[1], 1.0);
}

TEST(TraceSteps, HolesRunBackwards)
{
    const std::vector<DP> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto outer = Smoothed(square, '+', 1.0);
    // The minus sign reverses the vertices in place before smoothing, so entry 0 of the hole is
    // (0, 10), the last corner of the square.
    const auto hole = Smoothed(square, '-', 1.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outer.vertex[i].x, square[i].x);
        EXPECT_EQ(hole.vertex[i].x, square[3 - i].x);
        EXPECT_EQ(hole.vertex[i].y, square[3 - i].y);
    }
}

// The shoelace sum over the segments' end points, point 2 of each. It ignores how far the curves
// bulge, which is enough here because just the sign, the running direction, is used.
double SignedArea(const Steps::CURVE_TYPE& c)
{
    double a = 0;
    for (int i = 0; i < c.n; ++i) {
        const DP p = c.C(i, 2), q = c.C((i + 1) % c.n, 2);
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

TEST(TraceSteps, TracedHoleRunsOppositeToItsOutline)
{
    Steps::BITMAP_TYPE bm = Blank(40, 40);
    Fill(bm, 4, 4, 36, 36);
    Fill(bm, 12, 12, 28, 28, false);
    Steps::PATH_TYPE* list = Decompose(bm, 2);
    Steps tracer;
    ASSERT_EQ(tracer.ProcessPathList(list, CQV_TraceBitmapSettings()), 0);
    ASSERT_EQ(Count(list), 2);
    // The product is negative exactly when the two run in opposite directions, so the check
    // doesn't depend on which of them is the positive one.
    EXPECT_LT(SignedArea(list->curve) * SignedArea(list->next->curve), 0.0);
    Steps::FreePathList(list);
}

TEST(TraceSteps, WithoutOptimisationOneSegmentPerPolygonSide)
{
    Steps::BITMAP_TYPE bm = Blank(60, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) Steps::SetPixel(bm, x, y, (x - 30) * (x - 30) + (y - 30) * (y - 30) < 400);
    CQV_TraceBitmapSettings s;
    s.bOptimizeCurves = false;
    Steps::PATH_TYPE* list = Decompose(bm, 2);
    Steps tracer;
    ASSERT_EQ(tracer.ProcessPathList(list, s), 0);
    ASSERT_EQ(Count(list), 1);
    EXPECT_GT(list->priv->m, 4);
    EXPECT_EQ(list->curve.n, list->priv->m);
    // Without optimisation the final curve pointer refers to the smoothed curve itself, not to a
    // separate optimised one.
    EXPECT_EQ(list->priv->fcurve, &list->priv->curve);
    Steps::FreePathList(list);
    // With optimisation the same outline needs fewer segments.
    list = Decompose(bm, 2);
    ASSERT_EQ(tracer.ProcessPathList(list, CQV_TraceBitmapSettings()), 0);
    EXPECT_LT(list->curve.n, list->priv->m);
    Steps::FreePathList(list);
}

} // namespace

namespace {

// The fewest-sides polygon search written out plainly, reporting for every end
// point all starts that reach the least penalty.
struct PolygonReference {
    std::vector<int64_t> prev;
    std::vector<std::vector<int64_t>> best;  // the starts of least penalty, per end point

    // Computes, for every end point, all cheapest starts. The clip arrays bound a single side, the
    // seg arrays bound where side j may end, and the last loops try each start within those
    // bounds. The path must already have its lon values.
    explicit PolygonReference(const Steps::PRIVATE_PATH_TYPE& pp)
    {
        const int64_t n = pp.len;
        auto mod = [n](int64_t a) { return ((a % n) + n) % n; };
        std::vector<int64_t> clip0(n), clip1(n + 1), seg0(n + 1), seg1(n + 1);
        std::vector<double> pen(n + 1);
        prev.assign(n + 1, -1);
        best.assign(n + 1, {});
        for (int64_t i = 0; i < n; ++i) {
            // The farthest end a side starting at i may have. If that falls on i itself the next
            // point is taken, so the walk below always advances; a value that wrapped round to
            // before i becomes n, so no side crosses the end of the path.
            int64_t c = mod(pp.lon[mod(i - 1)] - 1);
            if (c == i) c = mod(i + 1);
            clip0[i] = c < i ? n : c;
        }
        // Inverts clip0: clip1[j] is the smallest start that can reach j. With n = 3 and clip0 =
        // 2, 3, 3 it gives 0 for points 1 and 2, and 1 for point 3. j never goes back, so each
        // entry is set once.
        for (int64_t i = 0, j = 1; i < n; ++i)
            while (j <= clip0[i]) clip1[j++] = i;
        int64_t m = 0;
        // Taking the longest side each time gives the fewest sides, m, and seg0[j], the farthest
        // point j sides can reach. For clip0 = 2, 3, 3 that is 0, 2, 3 with m = 2.
        for (int64_t i = 0; i < n; i = clip0[i]) seg0[m++] = i;
        seg0[m] = n;
        // Walks back from n to find the earliest point at which side j may end with the remaining
        // sides still reaching n. In the same example seg1[1] is 1, so the first side ends at
        // point 1 or 2.
        for (int64_t j = m, i = n; j > 0; --j) {
            seg1[j] = i;
            i = clip1[i];
        }
        for (int64_t j = 1; j <= m; ++j)
            for (int64_t i = seg1[j]; i <= seg0[j]; ++i) {
                double least = -1;
                for (int64_t k = clip1[i]; k <= seg0[j - 1]; ++k) {
                    const double p = Steps::Penalty3(pp, k, i) + pen[k];
                    // -1 marks that no start has been tried yet. A cheaper start replaces the list
                    // and an equal one joins it; as k rises, the last entry is always the largest
                    // start of least penalty.
                    if (least < 0 || p < least) {
                        least = p;
                        best[i] = {k};
                    } else if (p == least) {
                        best[i].push_back(k);
                    }
                }
                pen[i] = least;
            }
    }
};

struct TieShape {
    const char* name;
    int w, h;
    std::function<bool(int, int)> ink;
    bool tie;  // some side of the polygon has two equally cheap starts
};

TEST(TraceSteps, EqualPenaltiesTakeTheLargestStart)
{
    const TieShape shapes[] = {
        {"one pixel", 3, 3, [](int x, int y) { return x == 1 && y == 1; }, false},
        {"bar 2 x 1", 4, 3, [](int x, int y) { return y == 1 && (x == 1 || x == 2); }, false},
        {"square 3", 5, 5, [](int x, int y) { return x >= 1 && x < 4 && y >= 1 && y < 4; }, false},
        {"plus", 7, 7, [](int x, int y) { return (x == 3 && y >= 1 && y < 6) || (y == 3 && x >= 1 && x < 6); }, false},
        {"staircase", 12, 12,
         [](int x, int y) { return x >= 1 && y >= 1 && x < 11 && y < 11 && std::abs(x - y) <= 1; }, false},
        {"diamond", 40, 40, [](int x, int y) { return std::abs(x - 20) + std::abs(y - 20) < 14; }, false},
        {"disc", 30, 30, [](int x, int y) { return (x - 15) * (x - 15) + (y - 15) * (y - 15) < 81; }, true},
    };
    for (const TieShape& shape : shapes) {
        Steps::BITMAP_TYPE bm = Blank(shape.w, shape.h);
        for (int y = 0; y < shape.h; ++y)
            for (int x = 0; x < shape.w; ++x) Steps::SetPixel(bm, x, y, shape.ink(x, y));
        Steps::PATH_TYPE* list = Decompose(bm, 0);
        ASSERT_EQ(Count(list), 1) << shape.name;
        Steps::PRIVATE_PATH_TYPE& pp = *list->priv;
        // These steps must come before the reference is built, which reads lon, and before the
        // loop below, which reads m and po.
        Steps::CalcSums(pp);
        Steps::CalcLon(pp);
        Steps::BestPolygon(pp);
        const PolygonReference ref(pp);
        bool sawTie = false;
        int64_t end = pp.len;
        // Goes through the sides from last to first. Side j starts at po[j] and ends where the
        // following side starts, or at the path's length for the last one, so the walk must finish
        // at point 0.
        for (int j = pp.m - 1; j >= 0; --j) {
            const auto& starts = ref.best[end];
            ASSERT_FALSE(starts.empty());
            sawTie = sawTie || starts.size() > 1;
            EXPECT_EQ(pp.po[j], starts.back()) << shape.name << ": side ending at " << end;
            end = pp.po[j];
        }
        // Guards the test itself: unless the disc really produces a tie, the rule of taking the
        // largest start would never be exercised.
        EXPECT_EQ(sawTie, shape.tie) << shape.name;
        EXPECT_EQ(end, 0) << shape.name;
        Steps::FreePathList(list);
    }
}

} // namespace
