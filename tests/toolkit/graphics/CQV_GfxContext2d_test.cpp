#include "toolkit/graphics/CQV_GfxContext2d.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads one pixel of an RGB24/ARGB32 image surface as 0xRRGGBB.
uint32_t Rgb(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t v;
    memcpy(&v, row + x * 4, 4);
    return v & 0xFFFFFF;
}

} // namespace

TEST(CQV_GfxContext2d, KindsAndStride)
{
    CQV_GfxContext2d gc;
    EXPECT_FALSE(gc.Create(10, 10, 8));
    EXPECT_FALSE(gc.IsValid());
    EXPECT_FALSE(gc.Create(10, 10, 0));
    ASSERT_TRUE(gc.Create(13, 9, 7));
    EXPECT_TRUE(gc.IsValid());
    EXPECT_EQ(gc.GetStride(), 13 * 4);
    bool flag = true;
    EXPECT_EQ(gc.GetPixels(&flag), gc.m_Bitmap.GetPixels());
    EXPECT_FALSE(flag);
    EXPECT_EQ(gc.GetBitsPerPixel(), 24);

    // Back to a plain image surface, then a new bitmap of another size.
    ASSERT_TRUE(gc.Create(5, 5, 1));
    EXPECT_EQ(gc.GetStride(), 20);
    EXPECT_EQ(gc.m_Bitmap.GetPixels(), nullptr);
    ASSERT_TRUE(gc.Create(20, 4, 7));
    EXPECT_EQ(gc.GetStride(), 80);
}

TEST(CQV_GfxContext2d, PixelsUnderLaterCairoDrawing)
{
    CQV_GfxContext2d gc;
    ASSERT_TRUE(gc.Create(10, 10, 7));
    gc.Clear(0xFFFFFFFF);
    gc.Flush();
    bool flag;
    uint8_t* pix = gc.GetPixels(&flag);
    long stride = gc.GetStride();
    // Rows run top down; bytes are blue, green, red, unused.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            uint8_t* p = pix + y * stride + x * 4;
            p[0] = 0;   // blue
            p[1] = 0;   // green
            p[2] = 200; // red
        }
    gc.MarkDirty();
    // A marker drawn with cairo afterwards covers the field; y grows with the row.
    gc.FillRect(CQV_Rect<long>(2, 6, 4, 8), 0xFFFF0000u); // packed with red low: blue
    cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(view);
    gc.DrawToCGContext(CQV_Rect<long>(0, 0, 10, 10), 0, cr, 0, 0, 10, 10);
    EXPECT_EQ(Rgb(view, 0, 0), 0xC80000u);
    EXPECT_EQ(Rgb(view, 9, 9), 0xC80000u);
    EXPECT_EQ(Rgb(view, 3, 7), 0x0000FFu);
    EXPECT_EQ(Rgb(view, 3, 2), 0xC80000u);
    cairo_destroy(cr);
    cairo_surface_destroy(view);
}
