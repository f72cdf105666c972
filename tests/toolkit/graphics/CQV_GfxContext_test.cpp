/*
 * Draws into bitmap contexts and reads the raw bytes back to check geometry, colour, text and
 * copying. Two conventions run through the tests. Bitmap memory starts with the top row, while
 * drawing coordinates grow upward until FlipVertical turns them over. Packed colours hold red in
 * the low byte, whereas a pixel in memory is blue, green, red and a fourth byte. Each test calls
 * Create before it draws.
 */
#include "toolkit/graphics/CQV_GfxContext.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_Icon.h"

namespace {

// Red byte of pixel (x, y) in memory order (row 0 is the top of the bitmap).
int RedAt(CQV_GfxContext& gc, long x, long y)
{
    // Cairo may still hold drawing back, so the bytes are valid to read only after a flush.
    cairo_surface_flush(cairo_get_target(gc.GetCGContext()));
    return gc.GetPixels()[y * gc.GetStride() + x * 4 + 2];
}

int BlueAt(CQV_GfxContext& gc, long x, long y)
{
    cairo_surface_flush(cairo_get_target(gc.GetCGContext()));
    return gc.GetPixels()[y * gc.GetStride() + x * 4];
}

TEST(GfxContext, CreateClampsAndKeepsBitsPerPixel)
{
    CQV_GfxContext gc;
    EXPECT_EQ(gc.m_nBitsPerPixel, 24);
    ASSERT_TRUE(gc.Create(0, 0, 24));
    long w = 0, h = 0;
    gc.GetSize(&w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // The 0 x 0 request was raised to 1 x 1. Even at 24 bits a pixel takes four bytes, hence a
    // stride of 4 here and 5 * 4 = 20 below.
    EXPECT_EQ(gc.GetStride(), 4);
    ASSERT_TRUE(gc.Create(5, 3, 32));
    EXPECT_EQ(gc.m_nBitsPerPixel, 32);
    EXPECT_EQ(gc.GetStride(), 20);
    // Cairo limits an image side to 32767 pixels. After the refused call no image can be made,
    // even though a 5 x 3 bitmap existed before.
    EXPECT_FALSE(gc.Create(40000, 2, 24));
    EXPECT_EQ(gc.CreateCGImage(), nullptr);
}

TEST(GfxContext, YGrowsUpwardUntilFlipped)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(4, 4, 24));
    gc.FillAll(0x00000000);
    gc.FillRect(CQV_Rect<long>(0, 0, 4, 1), 0x000000FF); // bottom row in y-up space
    // With y growing upward, y 0 to 1 in a bitmap four rows high is memory row 3; after the flip
    // the same rectangle is row 0.
    EXPECT_EQ(RedAt(gc, 0, 3), 255);
    EXPECT_EQ(RedAt(gc, 0, 0), 0);
    EXPECT_TRUE(gc.FlipVertical());
    gc.FillRect(CQV_Rect<long>(0, 0, 4, 1), 0x00FF0000); // now the top row
    EXPECT_EQ(BlueAt(gc, 0, 0), 255);
}

TEST(GfxContext, ColourModes)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(2, 2, 24));
    gc.FillAllColor(CQV_Color(1.0, 0.0, 0.0));
    EXPECT_EQ(RedAt(gc, 0, 0), 255);
    CQV_Color hsb(0.0, 0.0, 1.0);
    hsb.nColorMode = 2;
    gc.SetColor(0x0000FF00);
    gc.FillRectColor(CQV_Rect<long>(0, 0, 2, 2), hsb); // mode 2: the previous fill colour stays
    cairo_surface_flush(cairo_get_target(gc.GetCGContext()));
    EXPECT_EQ(gc.GetPixels()[1], 255);
    // Converting the white HSB colour would have set blue to 255; zero shows that the green fill
    // was used.
    EXPECT_EQ(BlueAt(gc, 0, 0), 0);
    CQV_Color ink;
    ink.SetColorMode(0);
    ink.SetCMYK(0, 0, 0, 0); // white paper
    gc.FillAllColor(ink);
    EXPECT_EQ(RedAt(gc, 1, 1), 255);
    EXPECT_EQ(BlueAt(gc, 1, 1), 255);
}

TEST(GfxContext, LinesAndFrames)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 24));
    gc.FlipVertical();
    gc.FillAll(0);
    gc.SetColor(0x000000FF);
    gc.SetLineWidth(2);
    gc.MoveTo(0, 5);
    gc.LineTo(10, 5);
    gc.StrokePath();
    EXPECT_EQ(RedAt(gc, 5, 5), 255);
    EXPECT_EQ(RedAt(gc, 5, 1), 0);
    gc.FrameRect(CQV_Rect<long>(1, 1, 9, 9), 0x00FF0000);
    EXPECT_EQ(BlueAt(gc, 1, 3), 255);
}

TEST(GfxContext, MeasureText)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(100, 40, 24));
    long w = 0, h = 0;
    EXPECT_TRUE(gc.MeasureText("", &w, &h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_TRUE(gc.MeasureText("Hello", &w, &h));
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 5);
    long w2 = 0, h2 = 0;
    CQV_FontDesc big;
    big.SetFaceName("Helvetica");
    big.SetSize(24);
    gc.SetFont(big);
    gc.MeasureText("Hello", &w2, &h2);
    EXPECT_GT(w2, w);
}

TEST(GfxContext, BoldItalicFont)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 24));
    CQV_FontDesc font;
    font.SetFaceName("Helvetica");
    font.style = 3;
    gc.SetFont(font);
    EXPECT_EQ(pango_font_description_get_weight(gc.m_pFont), PANGO_WEIGHT_BOLD);
    EXPECT_EQ(pango_font_description_get_style(gc.m_pFont), PANGO_STYLE_ITALIC);
}

TEST(GfxContext, TextIsUprightInBothOrientations)
{
    // Without the flip, y 10 lies 10 rows above the bottom of a 40-row bitmap, which is memory row
    // 30; flipped, y 30 is that row directly.
    for (bool flipped : {false, true}) {
        CQV_GfxContext gc;
        ASSERT_TRUE(gc.Create(60, 40, 24));
        if (flipped)
            gc.FlipVertical();
        gc.FillAll(0x00FFFFFF);
        gc.SetColor(0);
        CQV_FontDesc font;
        font.SetFaceName("Helvetica");
        font.SetSize(24);
        gc.SetFont(font);
        // Baseline at memory row 30 in both cases.
        gc.DrawText("T", 10, flipped ? 30 : 10);
        // A "T" has more ink in its top bar than its bottom: find the ink rows.
        int top = -1, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (RedAt(gc, x, y) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        ASSERT_GE(top, 0);
        EXPECT_LE(bottom, 30) << flipped;
        EXPECT_GE(bottom, 28) << flipped;
        int topInk = 0, bottomInk = 0;
        for (int x = 0; x < 60; ++x) {
            // Samples one row below the top and two above the bottom, away from the antialiased
            // edge rows. Upright, the upper row crosses the bar and the lower one only the stem; a
            // mirrored letter would reverse that.
            topInk += RedAt(gc, x, top + 1) < 128;
            bottomInk += RedAt(gc, x, bottom - 2) < 128;
        }
        EXPECT_GT(topInk, bottomInk) << flipped;
    }
}

TEST(GfxContext, DrawTextInRectIsBlackAndInside)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(100, 40, 24));
    gc.FlipVertical();
    gc.FillAll(0x00FFFFFF);
    gc.SetColor(0x000000FF);
    CQV_String text("Wi");
    gc.DrawTextInRect(text, CQV_Rect<long>(10, 10, 90, 30), 0);
    int ink = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            // Red text would read 255 here, just like the white background, so only black text
            // counts as ink.
            const bool dark = RedAt(gc, x, y) < 128;
            ink += dark;
            outside += dark && (y < 10 || y >= 30 || x < 10 || x >= 90);
        }
    EXPECT_GT(ink, 10); // black, not the red fill colour
    EXPECT_EQ(outside, 0);
}

TEST(GfxContext, DrawPartUsesOnlyTheVerticalOffset)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(100, 60, 24));
    gc.FlipVertical();
    gc.FillAll(0);
    gc.FillRect(CQV_Rect<long>(0, 10, 100, 11), 0x000000FF); // memory row 10 red
    // A y-up destination, as another bitmap context is.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 60);
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, 0, 60);
    cairo_scale(cr, 1, -1);
    // Source y 10..60 (memory rows 0..49) into destination y 0..50 (memory rows 10..59):
    // the whole bitmap is placed at y -10 and clipped.
    gc.DrawPart(CQV_Rect<long>(0, 10, 100, 60), cr, CQV_Rect<long>(0, 0, 100, 50));
    cairo_surface_flush(target);
    const uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    // The placement shifts the bitmap down by 10 rows, so the red line from memory row 10 lands on
    // row 20. Row 10 stays black, which it would not if the offset were ignored.
    EXPECT_EQ(data[20 * stride + 50 * 4 + 2], 255);
    EXPECT_EQ(data[10 * stride + 50 * 4 + 2], 0);
    EXPECT_EQ(data[5 * stride + 50 * 4 + 2], 0);
    cairo_destroy(cr);
    cairo_surface_destroy(target);

    CQV_GfxContext other;
    ASSERT_TRUE(other.Create(100, 60, 24));
    other.FillAll(0x00FF0000);
    gc.DrawContextPart(nullptr, other, nullptr);
    EXPECT_EQ(RedAt(other, 50, 10), 255);
}

TEST(GfxContext, DrawIconRefPlotsTheFamilyPicture)
{
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(10, 10, 24));
    gc.FillAll(0);
    CQV_Icon* swatch = QV_CreateColorSwatchIcon(0x000000FF, 16);
    EXPECT_NE(gc.DrawIconRef(*swatch, CQV_Rect<long>(0, 0, 10, 10)), 0); // a bitmap, no family picture
    // Moves the image from one field to the other, so only one of them refers to it when the icon
    // is deleted.
    swatch->m_hIconRef = swatch->m_pCGImage;
    swatch->m_pCGImage = nullptr;
    EXPECT_EQ(gc.DrawIconRef(*swatch, CQV_Rect<long>(0, 0, 10, 10)), 0);
    EXPECT_EQ(RedAt(gc, 5, 5), 255);
    delete swatch;
}

} // namespace
