#include "app/trace/CQV_TraceBitmap4.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/trace/TraceDrawing_p.h"

namespace {

using TB = CQV_TraceBitmap4;

// An 8-bit grey picture: 0 is ink, 255 background.
struct Gray {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> px;
};

// Draws with cairo into a mask without antialiasing and turns it into a grey picture.
Gray DrawGray(int w, int h, const std::function<void(cairo_t*)>& draw)
{
    return Gray{w, h, mivora_trace_test::DrawInk(w, h, draw)};
}

// Our drawing of a traced shape, back into a grey picture of the same size.
// Each sub-path is filled on its own and combined by XOR, which is the even-odd
// rule: cairo's unsmoothed fill of all sub-paths at once can join the spans of
// two outlines a pixel apart, filling the white column between them.
Gray RenderShape(const CQV_MivoObjectShape& shape, int w, int h)
{
    return DrawGray(w, h, [&](cairo_t* cr) {
        cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
        mivora_trace_test::AddSubPaths(cr, shape.m_PathList, true);
    });
}

double DiffShare(const Gray& a, const Gray& b)
{
    size_t differ = 0;
    for (size_t i = 0; i < a.px.size(); ++i) differ += (a.px[i] == 0) != (b.px[i] == 0);
    return static_cast<double>(differ) / static_cast<double>(a.px.size());
}

CQV_TraceBitmapSettings WholeImage(const Gray& g)
{
    CQV_TraceBitmapSettings s;
    s.rcCrop = CQV_Rect<long>(0, 0, g.w, g.h);
    return s;
}

std::unique_ptr<CQV_MivoObjectShape> TraceGray(const Gray& g, const CQV_TraceBitmapSettings& s,
                                                const CQV_Path& svg = CQV_Path())
{
    TB tracer;
    EXPECT_EQ(tracer.Trace(g.px.data(), g.w, g.h, 8, g.w, svg, s), 0);
    return std::unique_ptr<CQV_MivoObjectShape>(static_cast<CQV_MivoObjectShape*>(tracer.m_pResult));
}

void Disc(cairo_t* cr, double x, double y, double r)
{
    cairo_arc(cr, x, y, r, 0, 6.283185307179586);
    cairo_fill(cr);
}

// A ring of ink around a hole.
void Ring(cairo_t* cr, double outer, double inner)
{
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, 50, 50, outer, 0, 6.283185307179586);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 50, inner, 0, 6.283185307179586);
    cairo_fill(cr);
}

struct RoundTripCase {
    const char* name;
    int w, h;
    std::function<void(cairo_t*)> draw;
    int64_t subPaths;  // outer outlines plus holes
};

class TraceRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TraceRoundTrip, RenderedShapeMatchesInput)
{
    const RoundTripCase& c = GetParam();
    const Gray input = DrawGray(c.w, c.h, c.draw);
    auto shape = TraceGray(input, WholeImage(input));
    ASSERT_TRUE(shape);
    if (c.subPaths >= 0) {
        EXPECT_EQ(shape->m_PathList.GetSubPathCount(), c.subPaths);
    }
    const Gray back = RenderShape(*shape, c.w, c.h);
    EXPECT_LT(DiffShare(input, back), 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TraceRoundTrip,
    ::testing::Values(
        RoundTripCase{"Disc", 80, 80, [](cairo_t* cr) { Disc(cr, 40, 40, 30); }, 1},
        RoundTripCase{"Ring",
                      100,
                      100,
                      [](cairo_t* cr) { Ring(cr, 40, 20); },
                      2},
        RoundTripCase{"RingWithDot",
                      100,
                      100,
                      [](cairo_t* cr) {
                          Ring(cr, 40, 25);
                          Disc(cr, 50, 50, 8);
                      },
                      3},
        RoundTripCase{"Letters",
                      160,
                      90,
                      [](cairo_t* cr) {
                          cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                          cairo_set_font_size(cr, 60);
                          cairo_move_to(cr, 10, 70);
                          cairo_show_text(cr, "BAg");
                      },
                      -1}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// A fixture picture written by data/thin_trace/make_thin_trace.py.
Gray LoadThinFixture(const std::string& name)
{
    const std::string file = std::string(MIVORA_TEST_DATA) + "/thin_trace/" + name + ".png";
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    Gray g;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        g.w = cairo_image_surface_get_width(surface);
        g.h = cairo_image_surface_get_height(surface);
        g.px.assign(static_cast<size_t>(g.w) * g.h, 255);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                g.px[static_cast<size_t>(y) * g.w + x] = static_cast<uint8_t>(argb & 0xff);
            }
    }
    cairo_surface_destroy(surface);
    return g;
}

// Pixels that are ink in one picture and not the other, as a share of the
// input's ink (a pixel is ink below half grey, as the tracer reads it).
double InkDiffShare(const Gray& input, const Gray& back, size_t* differing = nullptr)
{
    size_t ink = 0, differ = 0;
    for (size_t i = 0; i < input.px.size(); ++i) {
        const bool a = input.px[i] < 128, b = back.px[i] < 128;
        ink += a;
        differ += a != b;
    }
    if (differing) *differing = differ;
    return ink ? static_cast<double>(differ) / static_cast<double>(ink) : 0.0;
}

struct ThinCase {
    const char* name;  // fixture file without ".png"
    double limit;      // largest share of the input's ink pixels that may differ
};

class TraceThinFeatures : public ::testing::TestWithParam<ThinCase> {};

// Hairlines and the strokes of small text were traced into slivers narrower
// than a pixel: drawn back, a 201-pixel line kept 35 of its pixels.
TEST_P(TraceThinFeatures, DrawnBackKeepsInk)
{
    const ThinCase& c = GetParam();
    const Gray input = LoadThinFixture(c.name);
    ASSERT_GT(input.w, 0) << c.name << ": fixture missing";
    auto shape = TraceGray(input, WholeImage(input));
    ASSERT_TRUE(shape);
    size_t differing = 0;
    const double share = InkDiffShare(input, RenderShape(*shape, input.w, input.h), &differing);
    EXPECT_LE(share, c.limit) << c.name << ": " << differing << " pixels differ, " << 100.0 * share << " % of the ink";
}

// Lines: 201 ink pixels each. A straight hairline must come back whole but for
// a rounded end pixel or two where a diagonal's steps meet its ends: 2 % is
// four pixels.
// Text: an outline of thin ink is fitted again, at two, three and four times its size
// and with its corners kept, when it misses more than 3 % of that ink, a pixel centre
// less than 0.45 pixel from the curve counting as missed; pieces of one to four pixels
// among thin ink (none of it in a square of ink three pixels wide) and small counters
// are kept from the speckle filter, a lone pixel a pixel's gap from such ink and a
// larger piece two pixels' gap. Measured 0.3-2.2 % at 10 to 16 pixels, 0.7 % for the
// serif at 10. At 9 pixels 2.4 % and 2.9 % (once 7.1 % and 13.2 %, then 3.6 % and
// 5.9 %): what is left are one-pixel notches and counters drawn back filled.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TraceThinFeatures,
    ::testing::Values(ThinCase{"line_vertical", 0.02}, ThinCase{"line_horizontal", 0.02},
                      ThinCase{"line_diagonal_down", 0.02}, ThinCase{"line_diagonal_up", 0.02},
                      ThinCase{"text_dejavu_sans_10", 0.03}, ThinCase{"text_dejavu_sans_12", 0.03},
                      ThinCase{"text_dejavu_sans_14", 0.03}, ThinCase{"text_dejavu_sans_16", 0.03},
                      ThinCase{"text_liberation_serif_10", 0.03}, ThinCase{"text_liberation_serif_12", 0.03},
                      ThinCase{"text_liberation_serif_14", 0.03}, ThinCase{"text_liberation_serif_16", 0.03},
                      ThinCase{"line_steep_down", 0.02}, ThinCase{"line_steep_up", 0.02},
                      // A one-pixel ring once lost 29.8 % of its ink.
                      ThinCase{"circle_hairline", 0.03}, ThinCase{"text_dejavu_sans_11", 0.03},
                      ThinCase{"text_dejavu_sans_13", 0.03}, ThinCase{"text_liberation_serif_13", 0.03},
                      ThinCase{"text_dejavu_sans_9", 0.03}, ThinCase{"text_liberation_serif_9", 0.03},
                      ThinCase{"text_liberation_serif_11", 0.03}),
    [](const ::testing::TestParamInfo<ThinCase>& info) { return std::string(info.param.name); });

TEST(TraceBitmap4, HolesStayHolesInLetters)
{
    const Gray input = DrawGray(80, 90, [](cairo_t* cr) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 70);
        cairo_move_to(cr, 5, 75);
        cairo_show_text(cr, "B");
    });
    auto shape = TraceGray(input, WholeImage(input));
    // "B": one outer outline and its two counters.
    EXPECT_EQ(shape->m_PathList.GetSubPathCount(), 3);
}

TEST(TraceBitmap4, SpecklesBelowSizeVanishFromNoisyScan)
{
    // A scanned-looking drawing: a thick stroke plus isolated noise pixels and
    // small white specks inside the ink.
    auto clean = [](cairo_t* cr) {
        cairo_set_line_width(cr, 10);
        cairo_move_to(cr, 20, 20);
        cairo_curve_to(cr, 100, 10, 40, 110, 110, 110);
        cairo_stroke(cr);
        Disc(cr, 100, 30, 15);
    };
    const Gray reference = DrawGray(130, 130, clean);
    Gray noisy = reference;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const int x = static_cast<int>(rng() % 130), y = static_cast<int>(rng() % 130);
        uint8_t& p = noisy.px[static_cast<size_t>(y) * 130 + x];
        p = p == 0 ? 255 : 0;  // flip one pixel
    }
    CQV_TraceBitmapSettings s = WholeImage(noisy);
    s.nSpeckleSize = 3;
    auto shape = TraceGray(noisy, s);
    const Gray back = RenderShape(*shape, 130, 130);
    EXPECT_LT(DiffShare(reference, back), 0.02);
    EXPECT_LE(shape->m_PathList.GetSubPathCount(), 2);
}

TEST(TraceBitmap4, SinglePixelOutlineAndSpeckleBoundary)
{
    TB::BITMAP_TYPE bm;
    ASSERT_TRUE(TB::NewBitmap(bm, 3, 3));
    TB::ClearBitmap(bm, false);
    TB::SetPixel(bm, 0, 0, true);
    TB::PATH_TYPE* p = TB::FindPath(bm, 0, 1, '+', 4);
    ASSERT_EQ(p->priv->pt.size(), 4u);
    const int64_t expect[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->priv->pt[i].x, expect[i][0]);
        EXPECT_EQ(p->priv->pt[i].y, expect[i][1]);
    }
    EXPECT_EQ(p->area, 1);
    TB::FreePath(p);

    struct Case {
        const char* name;
        int64_t speckle;
        bool kept;
    } cases[] = {{"AreaEqualsSizeDropped", 1, false}, {"AreaAboveSizeKept", 0, true}};
    for (const Case& c : cases) {
        CQV_TraceBitmapSettings s;
        s.nSpeckleSize = c.speckle;
        TB tracer;
        TB::PATH_TYPE* list = nullptr;
        ASSERT_EQ(tracer.BitmapToPathList(bm, &list, s), 0) << c.name;
        EXPECT_EQ(list != nullptr, c.kept) << c.name;
        TB::FreePathList(list);
    }
}

// The ends of small lettering's strokes, cut off where the stroke between was thinner
// than half a pixel, stay beside thin ink; the same pixels beside thick ink, or farther
// from thin ink, are noise.
TEST(TraceBitmap4, PiecesBesideThinInkOutliveTheSpeckleFilter)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> piece;
        bool thick;  // a block of ink five pixels wide, three pixels from the piece
        bool kept;
    } cases[] = {
        {"LonePixelOneGapKept", {{10, 12}}, false, true},
        {"LonePixelTwoGapsDropped", {{10, 13}}, false, false},
        {"PairTwoGapsKept", {{10, 13}, {11, 13}}, false, true},
        {"PairThreeGapsDropped", {{10, 14}, {11, 14}}, false, false},
        {"LonePixelNearThickInkDropped", {{10, 12}}, true, false},
    };
    for (const Case& c : cases) {
        TB::BITMAP_TYPE bm;
        ASSERT_TRUE(TB::NewBitmap(bm, 40, 24));
        TB::ClearBitmap(bm, false);
        for (int x = 2; x < 26; ++x) TB::SetPixel(bm, x, 10, true);  // a hairline
        if (c.thick)
            for (int y = 13; y < 18; ++y)
                for (int x = 14; x < 19; ++x) TB::SetPixel(bm, x, y, true);
        for (const auto& [x, y] : c.piece) TB::SetPixel(bm, x, y, true);
        CQV_TraceBitmapSettings s;
        TB tracer;
        TB::PATH_TYPE* list = nullptr;
        ASSERT_EQ(tracer.BitmapToPathList(bm, &list, s), 0) << c.name;
        int count = 0;
        for (TB::PATH_TYPE* p = list; p; p = p->next) ++count;
        EXPECT_EQ(count, 1 + (c.thick ? 1 : 0) + (c.kept ? 1 : 0)) << c.name;
        TB::FreePathList(list);
    }
}

TEST(TraceBitmap4, TurnPoliciesOnDiagonalPixels)
{
    TB::BITMAP_TYPE bm;
    ASSERT_TRUE(TB::NewBitmap(bm, 4, 4));
    TB::ClearBitmap(bm, false);
    TB::SetPixel(bm, 1, 1, true);
    TB::SetPixel(bm, 2, 2, true);
    struct Case {
        const char* name;
        int policy;
        int outlines;
    } cases[] = {{"Black", 0, 1}, {"Right", 3, 1}, {"White", 1, 2}, {"Left", 2, 2}};
    for (const Case& c : cases) {
        CQV_TraceBitmapSettings s;
        s.nSpeckleSize = 0;
        s.nTurnPolicy = c.policy;
        TB tracer;
        TB::PATH_TYPE* list = nullptr;
        ASSERT_EQ(tracer.BitmapToPathList(bm, &list, s), 0);
        int count = 0;
        for (TB::PATH_TYPE* p = list; p; p = p->next) ++count;
        EXPECT_EQ(count, c.outlines) << c.name;
        TB::FreePathList(list);
    }
}

TEST(TraceBitmap4, WideBitmapTracesColumn64)
{
    Gray g{65, 4, std::vector<uint8_t>(65 * 4, 255)};
    for (int y = 0; y < 4; ++y) g.px[static_cast<size_t>(y) * 65 + 64] = 0;
    auto shape = TraceGray(g, WholeImage(g));
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    EXPECT_LT(DiffShare(g, RenderShape(*shape, 65, 4)), 0.01);
}

TEST(TraceBitmap4, SquarePathDataIsExact)
{
    Gray g{14, 14, std::vector<uint8_t>(14 * 14, 255)};
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x) g.px[static_cast<size_t>(y) * 14 + x] = 0;
    // The optimised curve is read back from its last segment, so it starts one
    // corner later than the smoothed curve: the same square either way.
    struct Case {
        const char* name;
        bool optimize;
        const char* data;
    } cases[] = {
        {"Smoothed", false,
         "<path d=\"M6.500 11.000 l-4.500 0.000 0.000 -4.500 0.000 -4.500 4.500 0.000 4.500 0.000 0.000 4.500 "
         "0.000 4.500 -4.500 0.000 z \"/>"},
        {"Optimised", true,
         "<path d=\"M2.000 6.500 l0.000 -4.500 4.500 0.000 4.500 0.000 0.000 4.500 0.000 4.500 -4.500 0.000 "
         "-4.500 0.000 0.000 -4.500 z \"/>"},
    };
    for (const Case& c : cases) {
        mivora_test::TempDir dir;
        const std::string file = dir.path + "/trace.svg";
        CQV_TraceBitmapSettings s = WholeImage(g);
        s.bWriteSvg = true;
        s.bOptimizeCurves = c.optimize;
        auto shape = TraceGray(g, s, CQV_Path(file));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.data), std::string::npos) << c.name << "\n" << text.str();
        EXPECT_NE(text.str().find("width=\"14pt\" height=\"14pt\" viewBox=\"0 0 14 14\""), std::string::npos);
    }
}

TEST(TraceBitmap4, SvgIsValidAndRendersLikeOurDrawing)
{
    const Gray input = DrawGray(100, 100, [](cairo_t* cr) { Ring(cr, 40, 20); });
    mivora_test::TempDir dir;
    const std::string svg = dir.path + "/trace.svg", png = dir.path + "/trace.png";
    CQV_TraceBitmapSettings s = WholeImage(input);
    s.bWriteSvg = true;
    auto shape = TraceGray(input, s, CQV_Path(svg));
    ASSERT_EQ(std::system(("xmllint --noout --nonet '" + svg + "'").c_str()), 0);
    // 100pt at 72 dpi is 100 pixels.
    ASSERT_EQ(std::system(("rsvg-convert -d 72 -p 72 -o '" + png + "' '" + svg + "'").c_str()), 0);
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(surface), 100);
    Gray fromSvg{100, 100, std::vector<uint8_t>(100 * 100, 255)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (data[y * stride + x * 4 + 3] >= 128) fromSvg.px[static_cast<size_t>(y) * 100 + x] = 0;
    cairo_surface_destroy(surface);
    EXPECT_LT(DiffShare(fromSvg, RenderShape(*shape, 100, 100)), 0.01);
}

TEST(TraceBitmap4, BadPicturesFailCleanly)
{
    Gray g{10, 10, std::vector<uint8_t>(100, 0)};
    struct Case {
        const char* name;
        CQV_Rect<long> crop;
        int64_t width, height;
        int64_t result;
    } cases[] = {
        {"CropPastRight", {0, 0, 11, 10}, 10, 10, 2},
        {"CropNegative", {-1, 0, 5, 5}, 10, 10, 2},
        {"CropInverted", {5, 5, 2, 2}, 10, 10, 2},
        // A 20000 x 20000 picture is refused before anything is read.
        {"HugeCrop", {0, 0, 20000, 20000}, 20000, 20000, 2},
        {"ZeroCrop", {0, 0, 0, 0}, 10, 10, 0},
    };
    for (const Case& c : cases) {
        CQV_TraceBitmapSettings s;
        s.rcCrop = c.crop;
        TB tracer;
        EXPECT_EQ(tracer.Trace(g.px.data(), c.width, c.height, 8, c.width, CQV_Path(), s), c.result) << c.name;
        if (c.result == 0) {
            ASSERT_NE(tracer.m_pResult, nullptr) << c.name;
            EXPECT_EQ(tracer.m_pResult->m_PathList.GetSubPathCount(), 0) << c.name;
        } else {
            EXPECT_EQ(tracer.m_pResult, nullptr) << c.name;
        }
        delete tracer.m_pResult;
    }
}

TEST(TraceBitmap4, ReusedTracerNeverReturnsEarlierResult)
{
    // A reused tracer handed back the already owned object of its previous trace
    // when given no pixels.
    Gray g{10, 10, std::vector<uint8_t>(100, 0)};
    CQV_TraceBitmapSettings s = WholeImage(g);
    TB tracer;
    ASSERT_EQ(tracer.Trace(g.px.data(), 10, 10, 8, 10, CQV_Path(), s), 0);
    std::unique_ptr<CQV_MivoObject> first(tracer.m_pResult);
    ASSERT_TRUE(first);
    EXPECT_EQ(tracer.Trace(nullptr, 10, 10, 8, 10, CQV_Path(), s), 0);
    EXPECT_EQ(tracer.m_pResult, nullptr);
}

TEST(TraceBitmap4, InkTests)
{
    struct Case {
        const char* name;
        uint8_t byte;
        bool mask;
        bool ink;
    } cases[] = {{"Byte127Ink", 127, false, true},
                 {"Byte128NotInk", 128, false, false},
                 {"MaskNonZeroInk", 1, true, true},
                 {"MaskZeroNotInk", 0, true, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> px(4, c.byte);
        CQV_TraceBitmapSettings s;
        s.rcCrop = CQV_Rect<long>(0, 0, 2, 2);
        s.bMaskInput = c.mask;
        TB::BITMAP_TYPE bm;
        ASSERT_TRUE(TB::CreateBitmap(bm, px.data(), 2, 2, 8, 2, s));
        EXPECT_EQ(TB::GetPixel(bm, 1, 1), c.ink) << c.name;
    }
}

TEST(TraceBitmap4, CropOriginIsZero)
{
    Gray g{30, 20, std::vector<uint8_t>(600, 255)};
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 20; ++x) g.px[static_cast<size_t>(y) * 30 + x] = 0;
    CQV_TraceBitmapSettings s;
    s.rcCrop = CQV_Rect<long>(10, 5, 30, 20);
    auto shape = TraceGray(g, s);
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    double minX = 1e9, minY = 1e9;
    for (const CQV_MivoPoint* p : shape->m_PathList.GetSubPath(0)->m_Points) {
        minX = std::min(minX, p->x);
        minY = std::min(minY, p->y);
    }
    EXPECT_DOUBLE_EQ(minX, 0.0);
    EXPECT_DOUBLE_EQ(minY, 0.0);
}

}  // namespace

// The trace's SVG file is replaced through the write-then-rename helper: a write that
// fails part way keeps the earlier file, leaves no temporary file and answers false.
TEST(TraceBitmap4, FailedSvgWriteKeepsTheEarlierFile)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("trace.svg");
    std::ofstream(target) << "earlier";
    bool written = true;
    {
        mivora_test::ScopedFileSizeLimit limit(16);
        written = CQV_TraceBitmap4::WriteTextFileReplacing(CQV_Path(target.c_str()), std::string(4000, 'p'));
    }
    EXPECT_FALSE(written);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "earlier");
    EXPECT_EQ(mivora_test::CountEntries(dir.path), 1u);
    EXPECT_TRUE(CQV_TraceBitmap4::WriteTextFileReplacing(CQV_Path(target.c_str()), "<svg/>"));
    EXPECT_EQ(mivora_test::CountEntries(dir.path), 1u);
}
