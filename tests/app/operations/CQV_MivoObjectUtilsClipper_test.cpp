/*
 * Exercises the layer that turns shapes into integer clipper paths, runs booleans, unions and
 * offsets on them, and builds shapes from the outcome. Expected values are mostly closed-form
 * areas: rectangles must match almost exactly, while circles get a tolerance because their curves
 * are approximated by points. Returned shapes belong to the caller, so they go straight into a
 * unique_ptr. A null result means that the operation refused or had nothing to work on, which
 * differs from a shape without sub-paths. The options object carries settings in and also brings
 * state out, such as bUnited and the kept operand paths, so reusing one between calls matters.
 */
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

struct BoolCase {
    const char* name;
    // The operation code handed to QV_ClipperBoolean. The row with code 7 expects a shape of area
    // 0, not null.
    int operation;
    double area;  // closed form over two 10 x 10 squares overlapping in a 5 x 5 corner
};

class ClipperBooleanTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ClipperBooleanTest, SquaresGiveClosedFormAreas)
{
    const BoolCase& c = GetParam();
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> b(Rect(5, 5, 15, 15));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(a.get(), b.get(), c.operation, false));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(NetArea(r.get()), c.area, 1e-6);
}

// The lambda turns each row's name into the test's suffix, and GoogleTest accepts only letters,
// digits and underscores there, so names need underscores for spaces. Two different codes for A
// minus B must both give 75.
INSTANTIATE_TEST_SUITE_P(Codes, ClipperBooleanTest,
                         ::testing::Values(BoolCase{"union", kQvClipUnion, 175}, BoolCase{"intersection", kQvClipIntersection, 25},
                                           BoolCase{"b_minus_a", kQvClipBMinusA, 75}, BoolCase{"a_minus_b", kQvClipAMinusB, 75},
                                           BoolCase{"exclusive_or", kQvClipXor, 150}, BoolCase{"a_minus_b_again", kQvClipAMinusB2, 75},
                                           BoolCase{"unknown_code", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// For radius r and centre distance d the lens is 2r²·acos(d/2r) - (d/2)·√(4r² - d²). With r = d =
// 10 that is 209.44 - 86.60 = 122.84, and the union is 628.32 - 122.84 = 505.48. One percent of
// slack covers the flattened arcs.
TEST(ClipperFrontEnd, CircleLensMatchesClosedForm)
{
    std::unique_ptr<CQV_MivoObject> a(Circle(0, 0, 10));
    std::unique_ptr<CQV_MivoObject> b(Circle(10, 0, 10));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(a.get(), b.get(), kQvClipIntersection, false));
    ASSERT_NE(r, nullptr);
    const double lens = 2 * 100 * std::acos(0.5) - 5 * std::sqrt(300.0);
    EXPECT_NEAR(NetArea(r.get()), lens, lens * 0.01);
    std::unique_ptr<CQV_MivoObjectShape> u(QV_ClipperBoolean(a.get(), b.get(), kQvClipUnion, false));
    ASSERT_NE(u, nullptr);
    const double both = 2 * M_PI * 100 - lens;
    EXPECT_NEAR(NetArea(u.get()), both, both * 0.01);
}

// Squares with a gap between them stay two outlines in one shape, while overlapping ones fuse into
// one of 15 by 10. A single operand gives null, because there is nothing to unite it with.
TEST(ClipperFrontEnd, DisjointUnionKeepsBothOutlinesAndOverlapGivesOne)
{
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> b(Rect(20, 0, 30, 10));
    std::unique_ptr<CQV_MivoObject> c(Rect(5, 0, 15, 10));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperUnionAll({a.get(), b.get()}, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSubPathCount(), 2);
    std::unique_ptr<CQV_MivoObjectShape> r2(QV_ClipperUnionAll({a.get(), c.get()}, false));
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->GetSubPathCount(), 1);
    EXPECT_NEAR(NetArea(r2.get()), 150, 1e-6);
    EXPECT_EQ(QV_ClipperUnionAll({a.get()}, false), nullptr);
}

// The big square covers the frame completely, so the intersection must return the frame itself:
// 400 - 100 = 300, with the hole as a second sub-path. Losing the hole would give 400.
TEST(ClipperFrontEnd, HoleSurvivesAsEvenOdd)
{
    std::unique_ptr<CQV_MivoObjectShape> frame(Rect(0, 0, 20, 20));
    frame->m_PathList.AddRect(CQV_Rect<double>(5, 5, 15, 15));
    std::unique_ptr<CQV_MivoObject> big(Rect(-5, -5, 25, 25));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(frame.get(), big.get(), kQvClipIntersection, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSubPathCount(), 2);
    EXPECT_NEAR(NetArea(r.get()), 300, 1e-6);
}

// The line runs along y = 0 from -20 to 20 and is cut where it meets the circle, at -10 and 10. It
// must stay open, and the result must not depend on which operand is the line.
TEST(ClipperFrontEnd, OpenLineIsCutToTheClosedOperand)
{
    std::unique_ptr<CQV_MivoObjectShape> line(new CQV_MivoObjectShape());
    line->m_PathList.MoveTo(0, -20, 0);
    line->m_PathList.LineTo(20, 0);
    line->m_PathList.EndPath(0);
    std::unique_ptr<CQV_MivoObject> circle(Circle(0, 0, 10));
    for (bool lineFirst : {true, false}) {
        std::unique_ptr<CQV_MivoObjectShape> r(lineFirst ? QV_ClipperBoolean(line.get(), circle.get(), 1, false)
                                                         : QV_ClipperBoolean(circle.get(), line.get(), 1, false));
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->GetSubPathCount(), 1) << lineFirst;
        const CQV_MivoSubPath* sp = r->m_PathList.GetSubPath(0);
        EXPECT_FALSE(sp->m_Closed);
        const CQV_Rect<double> e = Extent(sp);
        EXPECT_NEAR(e.left, -10, 0.05);
        EXPECT_NEAR(e.right, 10, 0.05);
    }
}

// Here the square's outline is treated as a line and the disc is taken out of it. The corner at
// (-5, -5) is about 7.07 from the centre and falls away, so the remaining pieces are open and lie
// at distance 10 or more. The 0.1 allows for the polygon that stands in for the circle.
TEST(ClipperFrontEnd, OutlinesAsLinesMinusCircleLeaveOpenPieces)
{
    std::unique_ptr<CQV_MivoObject> circle(Circle(0, 0, 10));
    std::unique_ptr<CQV_MivoObject> square(Rect(-5, -5, 20, 20));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(circle.get(), square.get(), kQvClipLinesBMinusA, false));
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->GetSubPathCount(), 0);
    for (const CQV_MivoSubPath* sp : r->m_PathList.SubPaths()) {
        EXPECT_FALSE(sp->m_Closed);
        for (const CQV_MivoPoint* p : sp->m_Points)
            EXPECT_GE(std::hypot(p->x, p->y), 10 - 0.1);
    }
}

TEST(ClipperFrontEnd, RepeatedClosingPointIsDropped)
{
    CQV_MivoSubPath sp;
    sp.MoveTo(0, 0);
    sp.LineTo(10, 0);
    sp.LineTo(10, 10);
    // At 100 clipper units per document unit this becomes (0.1, 0.2) and rounds to (0, 0), the
    // same as the first point, so three points remain. The scale can be read from the check below,
    // where x = 10 becomes 1000.
    sp.LineTo(0.001, 0.002);  // rounds onto the first point
    QV_CLIPPER_OPTIONS options;
    ClipperLib::Path path;
    ASSERT_TRUE(QV_ClipperSubPathToPath(&sp, path, options));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path.front(), ClipperLib::IntPoint(0, 0));
    EXPECT_EQ(path[1], ClipperLib::IntPoint(1000, 0));
}

// Outline mode 2 yields a band with the outer outline first and the inner one second: 12 by 12 =
// 144 and 8 by 8 = 64. Without refit and with corners kept square, the coordinates are whole
// clipper units, so they can be compared exactly. The areas are taken as absolute values because
// the two outlines may run in opposite directions.
TEST(ClipperFrontEnd, SquareOffsetBandIsTwelveAndEight)
{
    std::unique_ptr<CQV_MivoObject> square(Rect(0, 0, 10, 10));
    QV_CLIPPER_OPTIONS options;
    options.bRefit = 0;
    options.nJoinType = 2;
    options.fDistance = 1.0;
    options.nOutlineMode = 2;
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetObject(square.get(), options));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetSubPathCount(), 2);
    const CQV_Rect<double> outer = Extent(r->m_PathList.GetSubPath(0));
    const CQV_Rect<double> inner = Extent(r->m_PathList.GetSubPath(1));
    EXPECT_DOUBLE_EQ(outer.left, -1);
    EXPECT_DOUBLE_EQ(outer.top, -1);
    EXPECT_DOUBLE_EQ(outer.right, 11);
    EXPECT_DOUBLE_EQ(outer.bottom, 11);
    EXPECT_DOUBLE_EQ(inner.left, 1);
    EXPECT_DOUBLE_EQ(inner.right, 9);
    EXPECT_NEAR(std::fabs(SignedArea(r->m_PathList.GetSubPath(0))), 144, 1e-9);
    EXPECT_NEAR(std::fabs(SignedArea(r->m_PathList.GetSubPath(1))), 64, 1e-9);
    for (const CQV_MivoSubPath* sp : r->m_PathList.SubPaths())
        EXPECT_TRUE(sp->m_Closed);
}

// The same 12 by 12 outcome, but with refit left at its default, so the area is held only to one
// percent, 1.44 either way.
TEST(ClipperFrontEnd, RefittedOffsetStaysWithinTolerance)
{
    std::unique_ptr<CQV_MivoObject> square(Rect(0, 0, 10, 10));
    QV_CLIPPER_OPTIONS options;
    options.fDistance = 1.0;
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetObject(square.get(), options));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetSubPathCount(), 1);
    EXPECT_NEAR(NetArea(r.get()), 144, 144 * 0.01);
}

// The union is computed once and then offset repeatedly, so the offset must leave the closed and
// open paths unchanged. The 20 by 10 block gives 22 * 12 = 264 outwards and 18 * 8 = 144 inwards.
TEST(ClipperFrontEnd, UnionToPathsServesRepeatedOffsets)
{
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> b(Rect(10, 0, 20, 10));
    a->m_Ids = {7, 3};
    b->m_Ids = {3, 9};
    QV_CLIPPER_OPTIONS options;
    options.bRefit = 0;
    ClipperLib::Paths closed, open;
    std::vector<uint32_t> ids;
    ASSERT_TRUE(QV_ClipperUnionToPaths({a.get(), b.get()}, options, closed, open, ids));
    // The call reports back through the options that the paths are already united; the same
    // options then go into the offsets.
    EXPECT_EQ(options.bUnited, 1);
    // The ids are gathered as they come, with 3 present twice; the sorted list without repeats is
    // passed to the offset by hand.
    EXPECT_EQ(ids.size(), 4u);
    for (double d : {1.0, -1.0}) {
        options.fDistance = d;
        std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetPaths(closed, open, {3, 7, 9}, options));
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(NetArea(r.get()), (20 + 2 * d) * (10 + 2 * d), 1e-6) << d;
        EXPECT_EQ(r->m_Ids, (std::vector<uint32_t>{3, 7, 9}));
    }
    EXPECT_FALSE(QV_ClipperUnionToPaths({}, options, closed, open, ids));
}

// The ids 5, 1 and 1, 4 merge into 1, 4, 5 with the shared one kept once. The fill comes from the
// first operand.
TEST(ClipperFrontEnd, ResultCarriesSortedUniqueIdsAndFirstAttributes)
{
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> b(Rect(5, 5, 15, 15));
    a->m_Ids = {5, 1};
    b->m_Ids = {1, 4};
    a->m_FillColor = CQV_Color(1.0, 0.0, 0.0);
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(a.get(), b.get(), kQvClipUnion, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Ids, (std::vector<uint32_t>{1, 4, 5}));
    EXPECT_EQ(r->m_FillColor, a->m_FillColor);
}

// Degenerate operands: a non-finite coordinate once reached an undefined cast and
// the clipper's exception; now the operation fails and leaves the operand as it was.
TEST(ClipperFrontEnd, NonFiniteCoordinatesFailCleanly)
{
    // The value 1e300 is finite but far beyond any integer coordinate once scaled, so testing for
    // NaN and infinity alone would let it through.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        std::unique_ptr<CQV_MivoObjectShape> a(Rect(0, 0, 10, 10));
        a->m_PathList.GetSubPath(0)->m_Points[1]->x = bad;
        std::unique_ptr<CQV_MivoObject> b(Rect(5, 5, 15, 15));
        EXPECT_EQ(QV_ClipperBoolean(a.get(), b.get(), kQvClipUnion, false), nullptr);
        // The damaged shape is also tried as the second operand, since both sides are converted.
        EXPECT_EQ(QV_ClipperBoolean(b.get(), a.get(), kQvClipIntersection, false), nullptr);
        EXPECT_EQ(QV_ClipperUnionAll({b.get(), a.get()}, false), nullptr);
        QV_CLIPPER_OPTIONS options;
        EXPECT_EQ(QV_ClipperOffsetObject(a.get(), options), nullptr);
        EXPECT_EQ(a->GetSubPathCount(), 1);
        EXPECT_EQ(a->m_PathList.GetSubPath(0)->GetPointCount(), 5);
    }
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    QV_CLIPPER_OPTIONS options;
    // A sound shape with an infinite distance must be refused as well.
    options.fDistance = std::numeric_limits<double>::infinity();
    EXPECT_EQ(QV_ClipperOffsetObject(a.get(), options), nullptr);
}

TEST(ClipperFrontEnd, EmptyAndZeroAreaOperandsGiveNull)
{
    std::unique_ptr<CQV_MivoObject> empty1(new CQV_MivoObjectShape());
    std::unique_ptr<CQV_MivoObject> empty2(new CQV_MivoObjectShape());
    EXPECT_EQ(QV_ClipperBoolean(empty1.get(), empty2.get(), kQvClipUnion, false), nullptr);
    EXPECT_EQ(QV_ClipperBoolean(nullptr, empty2.get(), kQvClipUnion, false), nullptr);
    std::unique_ptr<CQV_MivoObject> flat1(Rect(0, 0, 10, 0));
    std::unique_ptr<CQV_MivoObject> flat2(Rect(0, 5, 0, 15));
    EXPECT_EQ(QV_ClipperBoolean(flat1.get(), flat2.get(), kQvClipUnion, false), nullptr);
    QV_CLIPPER_OPTIONS options;
    // Offsetting an empty shape is not a failure: it gives a shape without sub-paths, whereas the
    // booleans above return null for empty, missing or flat operands.
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetObject(empty1.get(), options));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSubPathCount(), 0);
}

// After the call the options hold the first operand's converted paths, here one outline, while the
// second operand's stay unset. This is what lets a later call skip converting the same first
// operand.
TEST(ClipperFrontEnd, KeepFirstHoldsTheSimplifiedOperand)
{
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> b(Rect(5, 5, 15, 15));
    QV_CLIPPER_OPTIONS options;
    options.bRefit = 0;
    options.bKeepFirst = 1;
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBooleanObjects(a.get(), b.get(), kQvClipBMinusA, options));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(options.pFirstPaths, nullptr);
    EXPECT_EQ(options.pFirstPaths->size(), 1u);
    EXPECT_EQ(options.pSecondPaths, nullptr);
}

TEST(ClipperFrontEnd, SimplifyObjectMakesSelfOverlapEvenOdd)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Rect(0, 0, 10, 10));
    s->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    QV_CLIPPER_OPTIONS options;
    options.bRefit = 0;
    // The object is changed in place, and the call returns true even though nothing is left of it.
    ASSERT_TRUE(QV_ClipperSimplifyObject(s.get(), options));
    EXPECT_EQ(s->GetSubPathCount(), 0);  // two equal outlines cancel under even-odd
}

// Objects given as lists of rectangles (all drawn the same way round), each read
// even-odd on its own.
using Rects = std::vector<CQV_Rect<double>>;

// Builds one shape with a sub-path per rectangle, so a rectangle inside another reads as a hole.
// The caller owns the returned shape.
CQV_MivoObjectShape* Shape(const Rects& rects)
{
    auto* s = new CQV_MivoObjectShape();
    for (const CQV_Rect<double>& r : rects)
        s->m_PathList.AddRect(r);
    s->RecomputeBounds();
    return s;
}

// The objects to unite, each given as its own list of rectangles. The area is that of the union
// after every object has been read even-odd by itself, not of all outlines pooled together.
struct UnionCase {
    const char* name;
    std::vector<Rects> objects;
    double area;
};

class ClipperUnionTest : public ::testing::TestWithParam<UnionCase> {};

// Fault pinned: the union ran the clipper once per object on the growing result; one
// run over all operands must give the same areas, whatever their outlines look like.
TEST_P(ClipperUnionTest, OneRunGivesTheEvenOddAreaOfEachObject)
{
    const UnionCase& c = GetParam();
    // Owns the shapes for the length of the test, as the union takes plain pointers.
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;
    std::vector<CQV_MivoObject*> objects;
    for (const Rects& rects : c.objects) {
        owned.emplace_back(Shape(rects));
        objects.push_back(owned.back().get());
    }
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperUnionAll(objects, false));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(NetArea(r.get()), c.area, 1e-6);
}

// A letter is 100 - 16 = 84. In the second row the 6 by 6 square covers the counter, so the letter
// fills to 100 and the far unit square makes 101; pooling all outlines under one even-odd rule
// would give 64 + 16 + 1 = 81. In the last row the shared corner is 25 less the 4 that lies in the
// counter, so the sum is 84 + 100 - 21 = 163.
INSTANTIATE_TEST_SUITE_P(
    Objects, ClipperUnionTest,
    ::testing::Values(
        // Letters with a counter drawn the same way round as their outline.
        UnionCase{"three_letters_keep_their_counters",
                  {{{0, 0, 10, 10}, {3, 3, 7, 7}}, {{20, 0, 30, 10}, {23, 3, 27, 7}}, {{40, 0, 50, 10}, {43, 3, 47, 7}}},
                  3 * 84},
        UnionCase{"overlapping_letter_fills_the_counter_it_covers",
                  {{{0, 0, 10, 10}, {3, 3, 7, 7}}, {{2, 2, 8, 8}}, {{100, 0, 101, 1}}},
                  101},
        // Two equal outlines cancel under even-odd: that object adds nothing.
        UnionCase{"cancelling_object_adds_nothing", {{{0, 0, 10, 10}}, {{20, 0, 30, 10}, {20, 0, 30, 10}}, {{5, 0, 15, 10}}},
                  150},
        UnionCase{"two_objects_even_odd_each", {{{0, 0, 10, 10}, {3, 3, 7, 7}}, {{5, 5, 15, 15}}}, 84 + 100 - 25 + 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Fault pinned: each operand was simplified before the operation, quadratic in the
// vertices of an outline; two large outlines must unite at once and exactly.
TEST(ClipperFrontEnd, LargeOutlinesUniteToTheSameRegion)
{
    constexpr int n = 20000;
    // Makes a regular polygon of n corners with radius 400 around (cx, 0). The last corner is not
    // a repeat of the first; Close joins them.
    auto polygon = [](double cx) {
        auto* s = new CQV_MivoObjectShape();
        auto* sp = new CQV_MivoSubPath(0);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            if (i == 0)
                sp->MoveTo(cx + 400 * std::cos(a), 400 * std::sin(a));
            else
                sp->LineTo(cx + 400 * std::cos(a), 400 * std::sin(a));
        }
        sp->Close();
        s->m_PathList.AddSubPath(sp);
        s->RecomputeBounds();
        return s;
    };
    std::unique_ptr<CQV_MivoObject> a(polygon(0)), b(polygon(400));
    std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperUnionAll({a.get(), b.get()}, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSubPathCount(), 1);
    // Two discs of radius 400 whose centres lie one radius apart.
    const double lens = 2 * 400.0 * 400.0 * std::acos(0.5) - 200 * std::sqrt(4 * 400.0 * 400.0 - 400.0 * 400.0);
    // The expected area is about 808,771. A polygon with this many corners loses less than 0.01
    // against its disc, so the tolerance of 10 is there for rounding the points to clipper units.
    EXPECT_NEAR(NetArea(r.get()), 2 * M_PI * 400 * 400 - lens, 10.0);
}

// Fault pinned: booleans simplified both operands first; the even-odd reading of the
// operation itself must give the same result for an operand with a same-way counter.
TEST(ClipperFrontEnd, BooleanReadsUnsimplifiedOperandsEvenOdd)
{
    std::unique_ptr<CQV_MivoObject> letter(Shape({{0, 0, 10, 10}, {3, 3, 7, 7}}));
    std::unique_ptr<CQV_MivoObject> bar(Shape({{5, -5, 15, 15}}));
    struct Case {
        const char* name;
        int operation;
        double area;
    };
    // The bar covers the letter's right half, 50, of which the counter takes 2 by 4 = 8, so 42 is
    // shared. The left half is cut by the counter in the same way. The bar keeps 200 - 42 = 158,
    // and the exclusive area is 84 + 200 - 2 * 42 = 200.
    for (const Case& c : {Case{"intersection", kQvClipIntersection, 50 - 8},
                          Case{"letter minus bar", kQvClipAMinusB, 50 - 8},
                          Case{"bar minus letter", kQvClipBMinusA, 200 - 42},
                          Case{"exclusive or", kQvClipXor, 84 + 200 - 84}}) {
        std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperBoolean(letter.get(), bar.get(), c.operation, false));
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_NEAR(NetArea(r.get()), c.area, 1e-6) << c.name;
    }
}

}  // namespace

// Fault: points within half a document unit of the previous one were dropped before
// scaling to clipper units, so small shapes lost most of their area or vanished.
TEST(ClipperFrontEnd, SmallShapesKeepTheirOutline)
{
    struct Case {
        const char* name;
        // A function instead of a finished object, so each shape is made when its row runs and is
        // owned by that round of the loop.
        CQV_MivoObjectShape* (*make)();
        size_t points;
        double area;
    } cases[] = {
        {"1-unit square", [] { return Rect(3, 3, 4, 4); }, 4, 1.0},
        {"0.01-unit square", [] { return Rect(3, 3, 3.01, 3.01); }, 4, 1e-4},
        {"0.3 by 0.02 sliver", [] { return Rect(0, 0, 0.3, 0.02); }, 4, 0.006},
        // Each quarter is shorter than the sampling step: its end is its only point.
        {"1-unit circle", [] { return Circle(5, 5, 0.5); }, 4, 0.5},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoObjectShape> s(c.make());
        ClipperLib::Path path;
        QV_CLIPPER_OPTIONS options;
        options.bClosedPaths = 1;
        ASSERT_TRUE(QV_ClipperSubPathToPath(s->m_PathList.GetSubPath(0), path, options)) << c.name;
        // A rectangle's sub-path holds five points, the last closing onto the first, so four must
        // remain. The circle's four quarter ends form a square with diagonal 1 and area 0.5, not
        // the disc's 0.785.
        EXPECT_EQ(path.size(), c.points) << c.name;
        const double scale = kQvClipperScale * kQvClipperScale;
        // Clipper areas are in squared clipper units, hence the division by the scale squared: the
        // 0.3 by 0.02 sliver is 30 by 2 units, and 60 / 10000 = 0.006. The tolerance is relative
        // so that the smallest square is checked as strictly as the largest.
        EXPECT_NEAR(std::fabs(ClipperLib::Area(path)) / scale, c.area, c.area * 1e-6) << c.name;
    }
}

// Fault: round offsets took any finite distance, and their points grow with its square
// root: 1e10 units took 1.5 GB. Past about a thousand inches the offset is refused.
TEST(ClipperFrontEnd, HugeOffsetDistancesAreRefused)
{
    struct Case {
        const char* name;
        double distance;
        bool done;
    } cases[] = {{"an inch", 96, true},      {"a hundred inches", 9600, true},
                 {"the bound", 1e5, true},   {"past the bound", 1.0001e5, false},
                 {"1e10", 1e10, false},      {"1e13 inward", -1e13, false}};
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoObject> square(Rect(0, 0, 10, 10));
        QV_CLIPPER_OPTIONS options;
        options.bRefit = 0;
        options.nJoinType = 1;  // round
        options.fDistance = c.distance;
        std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetObject(square.get(), options));
        EXPECT_EQ(r != nullptr, c.done) << c.name;
    }
}

namespace {

// The nodes of every sub-path of a result, or nothing for a null result.
std::vector<std::vector<CQV_Point<double>>> ReuseCaseNodes(const CQV_MivoObjectShape* r)
{
    std::vector<std::vector<CQV_Point<double>>> out;
    if (r)
        for (const CQV_MivoSubPath* sp : r->m_PathList.SubPaths())
            out.push_back(Polygon(sp));
    return out;
}

}  // namespace

// Pins that a cutter converted once for a run of targets gives each target exactly the
// result it gives converted afresh, across far targets and cutters without area.
TEST(ClipperFrontEnd, ReusedCutterGivesTheFreshResults)
{
    std::vector<std::unique_ptr<CQV_MivoObject>> cutters;
    cutters.emplace_back(Circle(10, 10, 6));
    cutters.emplace_back(Rect(0, 5, 30, 5));  // no area
    std::vector<std::unique_ptr<CQV_MivoObject>> targets;
    targets.emplace_back(Rect(0, 0, 10, 10));
    targets.emplace_back(Rect(8, 8, 12, 12));        // inside the circle
    // Placed between targets near the origin, so the kept cutter has to serve a distant target and
    // then a near one again.
    targets.emplace_back(Rect(2.0e6, 0, 2.0e6 + 10, 10));  // far from the origin
    targets.emplace_back(Rect(12, 0, 30, 20));
    targets.emplace_back(Rect(0, 3, 20, 3));          // no area
    for (int operation : {kQvClipBMinusA, kQvClipIntersection, kQvClipUnion, kQvClipXor, kQvClipAMinusB}) {
        for (const auto& cutter : cutters) {
            // Lives for one cutter and one operation. Declared further out, it would carry the
            // circle's paths over to the next cutter; declared inside the target loop, it would
            // have nothing to reuse.
            QV_CLIPPER_OPTIONS reused;
            reused.bRefit = 0;
            reused.bKeepFirst = 1;
            reused.bReuseFirst = 1;
            for (size_t i = 0; i < targets.size(); ++i) {
                // New for every target, with the same settings apart from bReuseFirst, so any
                // difference in the result comes from the reuse.
                QV_CLIPPER_OPTIONS fresh;
                fresh.bRefit = 0;
                fresh.bKeepFirst = 1;
                std::unique_ptr<CQV_MivoObjectShape> want(
                    QV_ClipperBooleanObjects(cutter.get(), targets[i].get(), operation, fresh));
                std::unique_ptr<CQV_MivoObjectShape> got(
                    QV_ClipperBooleanObjects(cutter.get(), targets[i].get(), operation, reused));
                SCOPED_TRACE(testing::Message() << "operation " << operation << " target " << i);
                // ReuseCaseNodes gives an empty list both for null and for a shape without
                // sub-paths, so whether the results are null is compared separately.
                EXPECT_EQ(got == nullptr, want == nullptr);
                EXPECT_EQ(ReuseCaseNodes(got.get()), ReuseCaseNodes(want.get()));
            }
        }
    }
}
