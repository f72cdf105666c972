/*
 * Checks the drawing side of CQV_MivoGfxContext: creating a surface, the state kept in the cairo
 * context, and the pixels left by shapes, gradients and text. A test calls Create first, sets
 * state or builds a path, paints, and then inspects either the cairo state through GetCairo or
 * single pixels through the probes. Paths gather until a fill uses them, and settings last until
 * changed or restored. Several tests also expect m_nSaveDepth to be back at 0, which shows that a
 * drawing call undid each state level it opened.
 */
#include "toolkit/graphics/CQV_MivoGfxContext.h"

#include <cmath>
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

// A linear gradient with stops at offsets 0 and 1 from (0, 0) to (endX, 0); the gradient
// does not own its stops, so they live beside it.
struct TwoStopGradient {
    // m_Stops holds the addresses of a and b, so the object must stay in place and outlive each
    // fill that uses the gradient.
    CQV_MivoGradient gradient;
    CQV_MivoGradient::GRADIENT_RECORD a, b;

    TwoStopGradient(const CQV_Color& from, const CQV_Color& to, double endX)
    {
        a.fOffset = 0.0f;
        a.color = from;
        b.fOffset = 1.0f;
        b.color = to;
        gradient.m_Stops = {&a, &b};
        gradient.m_ptStart = {0, 0};
        gradient.m_ptEnd = {endX, 0};
    }
};

TEST(MivoGfxContext, NewContextHasDefaults)
{
    CQV_MivoGfxContext gc;
    EXPECT_FALSE(gc.IsValid());
    EXPECT_EQ(gc.m_fDpiX, 96.0);
    EXPECT_EQ(gc.m_fDpiY, 96.0);
    EXPECT_EQ(gc.m_fScale, 1.0);
    // Depth and kind stay 0 until Create has run; Create itself rejects 0 as a kind.
    EXPECT_EQ(gc.m_nBitsPerPixel, 0);
    EXPECT_EQ(gc.m_nSaveDepth, 0);
    EXPECT_EQ(gc.m_nKind, 0);
}

TEST(MivoGfxContext, CreateClampsSizeToOnePixel)
{
    CQV_MivoGfxContext gc;
    // Zero and negative sizes are raised to 1 and still count as success.
    ASSERT_TRUE(gc.Create(0, -5, 1));
    EXPECT_TRUE(gc.IsValid());
    EXPECT_EQ(gc.m_rcBounds, CQV_Rect<long>(0, 0, 1, 1));
    EXPECT_EQ(gc.GetWidth(), 1);
    EXPECT_EQ(gc.GetHeight(), 1);
    EXPECT_EQ(gc.GetBitsPerPixel(), 32);
}

TEST(MivoGfxContext, SameSizeKeepsSurfaceWhateverTheKind)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 1));
    cairo_surface_t* first = gc.GetSurface();
    // Only the size decides whether the surface is replaced. Kind 5 would normally give 8 bits,
    // but the old 32-bit surface stays while m_nKind becomes 5, so kind and depth can disagree
    // afterwards.
    EXPECT_TRUE(gc.Create(10, 10, 5));
    EXPECT_EQ(gc.GetSurface(), first);
    EXPECT_EQ(gc.GetBitsPerPixel(), 32);
    EXPECT_EQ(gc.m_nKind, 5);
}

TEST(MivoGfxContext, KindsTable)
{
    // The return value and validity are separate columns because kind 4 succeeds without having a
    // surface. The depth is 24 even for kinds that are refused.
    struct Case {
        const char* name;
        int kind;
        bool result;
        bool valid;
        long bits;
    } cases[] = {
        {"argb32", 1, true, true, 32},   {"view rgb", 2, true, true, 24}, {"printer pdf", 3, true, true, 24},
        {"no surface", 4, true, false, 24}, {"a8", 5, true, true, 8},    {"view argb", 6, true, true, 32},
        {"kind 7", 7, false, false, 24},  {"kind 0", 0, false, false, 24},
    };
    for (const Case& c : cases) {
        // A fresh context for each case, since a second Create of the same size would keep the
        // earlier surface.
        CQV_MivoGfxContext gc;
        EXPECT_EQ(gc.Create(4, 4, c.kind), c.result) << c.name;
        EXPECT_EQ(gc.IsValid(), c.valid) << c.name;
        EXPECT_EQ(gc.GetBitsPerPixel(), c.bits) << c.name;
    }
}

// Fault pinned: an error surface from cairo was reported as a successful Create.
TEST(MivoGfxContext, SurfaceCairoCannotMakeIsAFailure)
{
    CQV_MivoGfxContext gc;
    EXPECT_FALSE(gc.Create(100000, 100000, 1)); // beyond cairo's 32767 pixels a side
    EXPECT_FALSE(gc.IsValid());
    // After a failed Create no pixel memory may be handed out.
    EXPECT_EQ(gc.GetPixels(nullptr), nullptr);
}

TEST(MivoGfxContext, DrawingWithoutSurfaceDoesNothing)
{
    CQV_MivoGfxContext gc;
    // Kind 4 succeeds without a surface, so the calls below must all cope with having nothing to
    // draw on; reaching the end without a crash is part of the test.
    ASSERT_TRUE(gc.Create(10, 10, 4));
    gc.SetColor(0x0000FF);
    gc.AddRect(0, 0, 5, 5);
    gc.Fill();
    gc.Clear(0);
    gc.FillRect(CQV_Rect<long>(0, 0, 3, 3), 0xFFu);
    gc.DrawText("abc", 1, 1);
    EXPECT_EQ(gc.GetPixels(nullptr), nullptr);
    EXPECT_EQ(gc.CreateImage(), nullptr);
}

TEST(MivoGfxContext, PackedColourIsRedInLowByte)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    gc.Clear(0x00336699); // red 0x99, green 0x66, blue 0x33
    const QV_TestPixel p = ProbePixel(gc, 2, 2);
    EXPECT_EQ(p.r, 0x99);
    EXPECT_EQ(p.g, 0x66);
    EXPECT_EQ(p.b, 0x33);
    EXPECT_EQ(p.a, 255);
}

TEST(MivoGfxContext, ClearTransparentAndAlphaFills)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    // Opaque red gives the transparent clear something to remove. Painting transparency over it in
    // the ordinary way would leave it unchanged.
    gc.Clear(0x000000FF);
    gc.ClearTransparent();
    QV_TestPixel p = ProbePixel(gc, 1, 1);
    EXPECT_EQ(p.a, 0);
    EXPECT_EQ(p.r, 0);

    gc.FillAllAlpha(0x000000FFu, 0.5); // over transparent: half red
    p = ProbePixel(gc, 1, 1);
    EXPECT_NEAR(p.a, 128, 1);
    EXPECT_NEAR(p.r, 128, 1);

    // Blending quarter blue over half red would give alpha 0.25 + 0.5 x 0.75 = 0.625, about 159,
    // and leave some red. Replacing gives 0.25 x 255, about 64, in alpha and in premultiplied
    // blue.
    gc.ReplaceAllAlpha(CQV_Color(0.0, 0.0, 1.0), 0.25); // replaced, not blended
    p = ProbePixel(gc, 1, 1);
    EXPECT_NEAR(p.a, 64, 1);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.b, 64, 1);
    EXPECT_EQ(gc.m_nSaveDepth, 0);
}

TEST(MivoGfxContext, FillRuleValues)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    // Create selects even-odd, whereas a plain cairo context starts with the winding rule.
    EXPECT_EQ(cairo_get_fill_rule(gc.GetCairo()), CAIRO_FILL_RULE_EVEN_ODD);
    // 1 means even-odd; 0 and 2 both give winding.
    gc.SetFillRule(0);
    EXPECT_EQ(cairo_get_fill_rule(gc.GetCairo()), CAIRO_FILL_RULE_WINDING);
    gc.SetFillRule(2);
    EXPECT_EQ(cairo_get_fill_rule(gc.GetCairo()), CAIRO_FILL_RULE_WINDING);
    gc.SetFillRule(1);
    EXPECT_EQ(cairo_get_fill_rule(gc.GetCairo()), CAIRO_FILL_RULE_EVEN_ODD);
}

TEST(MivoGfxContext, EvenOddLeavesTheHoleOfNestedSquares)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(20, 20, 1));
    gc.ClearTransparent();
    gc.SetColor(0x000000FF);
    gc.AddRect(0, 0, 20, 20);
    // The last two arguments are width and height, so this square spans 5 to 15. Both squares join
    // one path, and a ray from (10, 10) crosses two edges, which even-odd treats as outside.
    gc.AddRect(5, 5, 10, 10);
    gc.Fill();
    EXPECT_EQ(ProbePixel(gc, 2, 2).a, 255);
    EXPECT_EQ(ProbePixel(gc, 10, 10).a, 0);
}

TEST(MivoGfxContext, DashModes)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    gc.SetDash(1);
    EXPECT_EQ(cairo_get_dash_count(gc.GetCairo()), 2);
    gc.SetDash(3);
    EXPECT_EQ(cairo_get_dash_count(gc.GetCairo()), 2);
    gc.SetDash(0);
    EXPECT_EQ(cairo_get_dash_count(gc.GetCairo()), 0);
    const double pattern[3] = {1, 2, 3};
    gc.SetDashPattern(pattern, 3);
    EXPECT_EQ(cairo_get_dash_count(gc.GetCairo()), 3);
    // A count of zero switches dashing off, even with a valid pattern pointer.
    gc.SetDashPattern(pattern, 0);
    EXPECT_EQ(cairo_get_dash_count(gc.GetCairo()), 0);
    // The dash length serves for both the drawn part and the gap, and the pattern remains set
    // after the call.
    gc.DashedLineTo(1, 1, 4.0);
    double dashes[2] = {};
    double offset = -1;
    // This must stop the test before cairo_get_dash, which writes as many values as the pattern
    // has, while the array holds two.
    ASSERT_EQ(cairo_get_dash_count(gc.GetCairo()), 2);
    cairo_get_dash(gc.GetCairo(), dashes, &offset);
    EXPECT_EQ(dashes[0], 4.0);
    EXPECT_EQ(dashes[1], 4.0);
    EXPECT_EQ(offset, 0.0);
}

TEST(MivoGfxContext, CapsAndJoins)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    EXPECT_EQ(cairo_get_line_width(gc.GetCairo()), 2.0);
    EXPECT_EQ(cairo_get_miter_limit(gc.GetCairo()), 10.0);
    gc.SetLineCap(1);
    gc.SetLineJoin(2);
    EXPECT_EQ(cairo_get_line_cap(gc.GetCairo()), CAIRO_LINE_CAP_ROUND);
    EXPECT_EQ(cairo_get_line_join(gc.GetCairo()), CAIRO_LINE_JOIN_BEVEL);
    // Values cairo does not know leave the setting as it was.
    gc.SetLineCap(9);
    gc.SetLineJoin(-1);
    EXPECT_EQ(cairo_get_line_cap(gc.GetCairo()), CAIRO_LINE_CAP_ROUND);
    EXPECT_EQ(cairo_get_line_join(gc.GetCairo()), CAIRO_LINE_JOIN_BEVEL);
    // An error on a cairo context is permanent and would silence all later drawing, so the status
    // must still be clean.
    EXPECT_EQ(cairo_status(gc.GetCairo()), CAIRO_STATUS_SUCCESS);
}

TEST(MivoGfxContext, RotateTurnsByRadians)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    // The argument is in degrees: 90 makes a quarter turn with cosine 0 and sine 1. Taken as
    // radians, it would give a cosine near -0.45.
    gc.Rotate(90);
    cairo_matrix_t m;
    cairo_get_matrix(gc.GetCairo(), &m);
    EXPECT_NEAR(m.xx, 0.0, 1e-12);
    EXPECT_NEAR(m.yx, 1.0, 1e-12);
    EXPECT_NEAR(m.xy, -1.0, 1e-12);
}

TEST(MivoGfxContext, SaveDepthCountsLevels)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    gc.SaveState();
    // BeginClip opens a state level of its own, so the depth becomes 2. Levels close in reverse
    // order, EndClip before RestoreState.
    gc.BeginClip(false);
    EXPECT_EQ(gc.m_nSaveDepth, 2);
    gc.EndClip();
    gc.RestoreState();
    EXPECT_EQ(gc.m_nSaveDepth, 0);
}

TEST(MivoGfxContext, ClipRectLimitsPainting)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 1));
    gc.ClearTransparent();
    // A cairo clip can only be narrowed, so the full area comes back by restoring the state saved
    // before it.
    gc.SaveState();
    gc.ClipRect(0, 0, 5, 10);
    // Clear respects the clip: only columns 0 to 4 turn white.
    gc.Clear(0x00FFFFFF);
    gc.RestoreState();
    EXPECT_EQ(ProbePixel(gc, 2, 5).a, 255);
    EXPECT_EQ(ProbePixel(gc, 7, 5).a, 0);
}

TEST(MivoGfxContext, RoundRectWithZeroRadiusIsThePlainRectangle)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 1));
    gc.ClearTransparent();
    // Right and bottom are exclusive: pixels 2 to 7 are filled whole, and 8 stays empty.
    gc.FillRoundRect(CQV_Rect<long>(2, 2, 8, 8), 0x00FFFFFFu, 0.0);
    EXPECT_EQ(ProbePixel(gc, 2, 2).a, 255); // the corner pixel itself
    EXPECT_EQ(ProbePixel(gc, 7, 7).a, 255);
    EXPECT_EQ(ProbePixel(gc, 8, 8).a, 0);
    EXPECT_EQ(ProbePixel(gc, 1, 5).a, 0);
}

TEST(MivoGfxContext, RoundRectCornerIsCut)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(40, 40, 1));
    gc.ClearTransparent();
    gc.FillRoundRect(CQV_Rect<double>(0, 0, 40, 40), CQV_Color(1.0, 1.0, 1.0), 16.0);
    // The arc is centred at (16, 16) with radius 16. Even the nearest point of the corner pixel,
    // (1, 1), is about 21.2 away, so no coverage is left there.
    EXPECT_EQ(ProbePixel(gc, 0, 0).a, 0);
    EXPECT_EQ(ProbePixel(gc, 20, 20).a, 255);
    // The straight part of the top edge runs from x = 16 to 24, so this pixel is fully covered.
    EXPECT_EQ(ProbePixel(gc, 20, 0).a, 255);
}

TEST(MivoGfxContext, FrameRectStrokesEdgeOnly)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(20, 20, 1));
    gc.ClearTransparent();
    gc.SetLineWidth(2.0);
    // The line is centred on the edge: at width 2 it covers x = 4 to 6, so pixel 5 is solid red
    // and the inside stays untouched.
    gc.FrameRect(CQV_Rect<long>(5, 5, 15, 15), 0x000000FFu);
    EXPECT_EQ(ProbePixel(gc, 5, 10).r, 255);
    EXPECT_EQ(ProbePixel(gc, 10, 10).a, 0);
}

TEST(MivoGfxContext, FillRectAlphaBlendsOver)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    gc.Clear(0x00FFFFFF);
    gc.FillRectAlpha(CQV_Rect<long>(0, 0, 4, 4), 0x00000000u, 0.5);
    const QV_TestPixel p = ProbePixel(gc, 1, 1);
    // Half black over white leaves 127.5, while the alpha of an opaque ground remains 255.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.a, 255);
    EXPECT_EQ(gc.m_nSaveDepth, 0);
}

TEST(MivoGfxContext, A8SurfaceTakesCoverage)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(8, 8, 5));
    gc.ClearTransparent();
    // An 8-bit surface stores only alpha, so black marks it as fully as any opaque colour would.
    gc.SetColor(0);
    gc.AddCircle(4, 4, 3);
    gc.Fill();
    EXPECT_EQ(ProbeAlpha8(gc, 4, 4), 255);
    EXPECT_EQ(ProbeAlpha8(gc, 0, 0), 0);
}

TEST(MivoGfxContext, GradientStopIsQuantisedToEightBits)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 1));
    TwoStopGradient grey(CQV_Color(0.5, 0.5, 0.5), CQV_Color(0.5, 0.5, 0.5), 10);
    gc.AddRect(0, 0, 10, 10);
    gc.FillGradient(grey.gradient, 0, 1.0);
    // 0.5 x 255 is 127.5, so the stop colour is rounded to 128 before the gradient is built.
    EXPECT_EQ(ProbePixel(gc, 5, 5).r, 128);
    EXPECT_EQ(gc.m_nSaveDepth, 0);
}

TEST(MivoGfxContext, GradientLinearRunsFromStartToEnd)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(100, 4, 1));
    TwoStopGradient blackToRed(CQV_Color(0.0, 0.0, 0.0), CQV_Color(1.0, 0.0, 0.0), 100);
    gc.AddRect(0, 0, 100, 4);
    gc.FillGradient(blackToRed.gradient, 1, 1.0);
    // Pixel centres set the colour: 2.5 of 100 gives about 6, and 97.5 of 100 gives about 249.
    EXPECT_LT(ProbePixel(gc, 2, 1).r, 10);
    EXPECT_GT(ProbePixel(gc, 97, 1).r, 245);
    double x1, y1, x2, y2;
    cairo_path_extents(gc.GetCairo(), &x1, &y1, &x2, &y2); // flag bit 0 kept the path
    EXPECT_EQ(x2, 100.0);
}

TEST(MivoGfxContext, GradientLuminanceAlphaAndRadii)
{
    CQV_MivoGradient gradient;
    gradient.m_ptStart = {1, 1};
    gradient.m_ptStartRadius = {4, 5};
    gradient.m_ptEnd = {0, 0};
    gradient.m_ptEndRadius = {0, 2};
    // A radius is the distance from a point to its radius point: (1, 1) to (4, 5) is 3 across and
    // 4 down, so 5.
    EXPECT_DOUBLE_EQ(gradient.GetStartRadius(), 5.0);
    EXPECT_DOUBLE_EQ(gradient.GetEndRadius(), 2.0);

    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 1));
    gc.ClearTransparent();
    CQV_MivoGradient white;
    CQV_MivoGradient::GRADIENT_RECORD s0, s1;
    s0.color = CQV_Color(1.0, 1.0, 1.0);
    s0.fOpacity = 0.0f; // ignored under flag bit 1
    s1 = s0;
    s1.fOffset = 1.0f;
    white.m_Stops = {&s0, &s1};
    white.m_ptEnd = {4, 0};
    gc.AddRect(0, 0, 4, 4);
    // The flag takes alpha from the brightness of the colour: white counts as 1, times 0.5 gives
    // about 128. Had the stop opacity been used, the result would be 0.
    gc.FillGradient(white, 2, 0.5);
    EXPECT_NEAR(ProbePixel(gc, 1, 1).a, 128, 1);
}

TEST(MivoGfxContext, SunkenFrameDrawsGreyAndWhiteEdges)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(20, 20, 1));
    // The ground is pure blue with no red, so red at an edge can only come from the frame.
    gc.Clear(0x00FF0000);
    gc.DrawSunkenFrame(CQV_Rect<long>(5, 5, 15, 15));
    EXPECT_EQ(gc.m_nSaveDepth, 0);
    double w = cairo_get_line_width(gc.GetCairo());
    // The frame leaves the line width at 1 for later strokes, although the save depth is back at
    // 0.
    EXPECT_EQ(w, 1.0);
    // The bottom edge at y = 15 is white over half a pixel on each side.
    const QV_TestPixel bottom = ProbePixel(gc, 10, 15);
    // White over half of the pixel adds about 128 of red, comfortably above the limit.
    EXPECT_GT(bottom.r, 100);
}

TEST(MivoGfxContext, TextInRectCentresOnBaseline)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(200, 60, 1));
    CQV_FontDesc font;
    font.SetFaceName("Helvetica");
    font.SetSize(20);
    gc.SetFont(font);
    cairo_text_extents_t ext;
    // Measured in the same context after SetFont, so the extents belong to the font that is then
    // drawn.
    cairo_text_extents(gc.GetCairo(), "Mmm", &ext);
    ASSERT_GT(ext.width, 0.0);

    gc.ClearTransparent();
    gc.SetColor(0);
    gc.DrawTextInRect("Mmm", CQV_Rect<long>(20, 10, 120, 50), 1);
    EXPECT_EQ(gc.m_nSaveDepth, 0);
    // Ink starts near left + (width - text width) / 2 and ends on the baseline at y = 50.
    const double expectedLeft = 20 + 0.5 * 100 - 0.5 * ext.width + ext.x_bearing;
    // -1 means no ink found yet. The outer loop tests it too, because the inner break leaves only
    // one level; alpha above 128 skips faint smoothed edges.
    long firstInk = -1, lowestInk = -1;
    for (long x = 0; x < 200 && firstInk < 0; ++x)
        for (long y = 0; y < 60; ++y)
            if (ProbePixel(gc, x, y).a > 128) {
                firstInk = x;
                break;
            }
    for (long y = 59; y >= 0 && lowestInk < 0; --y)
        for (long x = 0; x < 200; ++x)
            if (ProbePixel(gc, x, y).a > 128) {
                lowestInk = y;
                break;
            }
    EXPECT_NEAR(firstInk, expectedLeft, 2.0);
    // The baseline y = 50 is the lower border of pixel row 49, so the lowest ink is expected
    // there.
    EXPECT_NEAR(lowestInk, 49, 1.0);
}

TEST(MivoGfxContext, DrawTextPutsBaselineAtY)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(100, 40, 1));
    CQV_FontDesc font;
    font.SetFaceName("Helvetica");
    gc.SetFont(font);
    EXPECT_EQ(cairo_font_face_get_type(cairo_get_font_face(gc.GetCairo())), CAIRO_FONT_TYPE_TOY);
    gc.ClearTransparent();
    gc.SetColor(0);
    // H stands flat on the baseline without a descender, so its last inked row is 29, just above y
    // = 30.
    gc.DrawText("HH", 10, 30);
    long lowest = -1;
    for (long y = 39; y >= 0 && lowest < 0; --y)
        for (long x = 0; x < 100; ++x)
            if (ProbePixel(gc, x, y).a > 128) {
                lowest = y;
                break;
            }
    EXPECT_EQ(lowest, 29);
}

TEST(MivoGfxContext, PrinterKindDrawsIntoGivenContext)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* printer = cairo_create(target);
    // The shift is set before the context is wrapped, so it shows whether drawing keeps the
    // caller's transform.
    cairo_translate(printer, 5, 0);
    {
        // The inner block ends the wrapper before the target is read, while the test keeps and
        // later releases its own cairo context.
        CQV_MivoGfxContext gc;
        ASSERT_TRUE(gc.Create(1, 1, 3, printer));
        EXPECT_EQ(gc.GetCGContext(), printer);
        gc.FillRect(CQV_Rect<long>(0, 0, 2, 2), 0x000000FFu);
    }
    cairo_surface_flush(target);
    const uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    EXPECT_EQ(data[0 * stride + 5 * 4 + 2], 255); // red at (5, 0): the given transform applied
    EXPECT_EQ(data[0 * stride + 0 * 4 + 3], 0);
    cairo_destroy(printer);
    cairo_surface_destroy(target);
}

} // namespace
