/*
 * Checks how a CQV_MivoGfxContext exchanges pixels with raw memory, images, PNG files, icons and
 * other contexts. Each test creates small surfaces whose results can be worked out by hand, then
 * reads single pixels back through ProbePixel or from the produced image. Surface bytes are stored
 * as B, G, R, A with colour premultiplied by alpha, while images hold R, G, B, A, so many expected
 * values are reordered or rescaled. The third argument of Create selects the kind of surface and
 * decides which calls have any effect. Tests that reuse a destination clear it first, so that
 * earlier paint cannot satisfy a later check.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "GfxTestUtil.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::TempDir;

// Stores the four bytes exactly as given, without premultiplying, so a test can plant any surface
// value. The position must lie inside a surface of four bytes per pixel.
void SetSurfacePixel(CQV_MivoGfxContext& gc, long x, long y, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    // Cairo requires a flush before its memory is accessed directly and a dirty mark after it is
    // changed; otherwise pending drawing or cached copies could hide the bytes written here.
    gc.Flush();
    uint8_t* p = gc.GetPixels(nullptr) + y * gc.GetStride() + x * 4;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
    gc.MarkDirty();
}

TEST(MivoGfxContextPixels, PixelAccessOfImageSurface)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(7, 3, 1));
    // Starts as true so that the check for false proves GetPixels wrote to it.
    bool flag = true;
    EXPECT_NE(gc.GetPixels(&flag), nullptr);
    EXPECT_FALSE(flag);
    // 7 pixels of 4 bytes each give 28 bytes a row.
    EXPECT_EQ(gc.GetStride(), 28);
    EXPECT_EQ(gc.GetCGContext(), nullptr);
}

TEST(MivoGfxContextPixels, CreateImageUnpremultiplies)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(3, 1, 1));
    // Half transparent grey: 64 x 255 / 128 is 127.5, which is expected truncated as 127.
    SetSurfacePixel(gc, 0, 0, 64, 64, 64, 128);
    // With alpha 0 there is nothing to divide by, so the colour bytes are only reordered: 1, 2, 3
    // becomes 3, 2, 1.
    SetSurfacePixel(gc, 1, 0, 1, 2, 3, 0);
    SetSurfacePixel(gc, 2, 0, 10, 20, 30, 255);
    CQV_Image* image = gc.CreateImage();
    ASSERT_NE(image, nullptr);
    const uint8_t* p = image->GetPixels();
    EXPECT_EQ(std::vector<uint8_t>(p, p + 12), (std::vector<uint8_t>{127, 127, 127, 128, 3, 2, 1, 0, 30, 20, 10, 255}));
    // The image returned by CreateImage belongs to the caller.
    delete image;
}

TEST(MivoGfxContextPixels, CopyToImageSwapsRedAndBlueOnly)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(1, 1, 1));
    // The colours stay premultiplied here: unlike with CreateImage, 16 at alpha 128 must not grow
    // to 31.
    SetSurfacePixel(gc, 0, 0, 64, 32, 16, 128);
    CQV_Image image;
    ASSERT_TRUE(gc.CopyToImage(&image));
    EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + 4), (std::vector<uint8_t>{16, 32, 64, 128}));

    // An 8-bit mask copied into an image that already holds a 1 x 1 picture must replace both its
    // size and its depth, giving 2 x 2 at 32 bits.
    CQV_MivoGfxContext mask;
    ASSERT_TRUE(mask.Create(2, 2, 5));
    ASSERT_TRUE(mask.CopyToImage(&image));
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
}

TEST(MivoGfxContextPixels, DrawImageDepths)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(3, 1, 1));
    CQV_Image rgba, rgb, grey;
    // The source colours are not premultiplied; drawing does that, so 200 x 128 / 255 is 100 and
    // 100 x 128 / 255 is 50.
    std::vector<uint8_t> a = {200, 100, 50, 128};
    std::vector<uint8_t> b = {1, 2, 3};
    std::vector<uint8_t> c = {77};
    ASSERT_TRUE(rgba.Create(1, 1, 32, a.data(), true));
    ASSERT_TRUE(rgb.Create(1, 1, 24, b.data(), true));
    ASSERT_TRUE(grey.Create(1, 1, 8, c.data(), true));
    gc.DrawImage(&rgba, 0, 0, false);
    gc.DrawImage(&rgb, 1, 0, false);
    gc.DrawImage(&grey, 2, 0, false);
    QV_TestPixel p = ProbePixel(gc, 0, 0);
    EXPECT_EQ(p.b, 25); // 50 x 128 / 255 truncated
    EXPECT_EQ(p.g, 50);
    EXPECT_EQ(p.r, 100);
    EXPECT_EQ(p.a, 128);
    p = ProbePixel(gc, 1, 0);
    EXPECT_EQ(p.r, 1);
    EXPECT_EQ(p.b, 3);
    EXPECT_EQ(p.a, 255);
    // The single grey byte is spread over the colour channels, and a source without alpha counts
    // as opaque.
    p = ProbePixel(gc, 2, 0);
    EXPECT_EQ(p.r, 77);
    EXPECT_EQ(p.g, 77);
    EXPECT_EQ(p.a, 255);
}

// Counts the pixels whose alpha is 255 after drawing an opaque w x h image at (x, y).
int OpaqueAfterDraw(long size, long iw, long ih, long x, long y)
{
    CQV_MivoGfxContext gc;
    gc.Create(size, size, 1);
    // Everything starts at alpha 0, so the count holds only pixels the image reached.
    gc.ClearTransparent();
    CQV_Image image;
    std::vector<uint8_t> px((size_t)(iw * ih * 3), 9);
    image.Create((unsigned long)iw, (unsigned long)ih, 24, px.data(), true);
    gc.DrawImage(&image, x, y, false);
    int count = 0;
    for (long j = 0; j < size; ++j)
        for (long i = 0; i < size; ++i)
            count += ProbePixel(gc, i, j).a == 255;
    return count;
}

TEST(MivoGfxContextPixels, DrawImageClipsOnAllSides)
{
    // At (95, 95) a 5 x 5 corner fits, which is 25 pixels. At (-5, -3) columns 0 to 4 and rows 0
    // to 6 remain, which is 5 x 7 = 35.
    EXPECT_EQ(OpaqueAfterDraw(100, 10, 10, 95, 95), 25);
    // Fault pinned: a negative position wrote before the surface's pixel memory.
    EXPECT_EQ(OpaqueAfterDraw(20, 10, 10, -5, -3), 35);
    // Images lying wholly outside must draw nothing, both to the left and beyond the far corner.
    EXPECT_EQ(OpaqueAfterDraw(20, 10, 10, -50, 0), 0);
    EXPECT_EQ(OpaqueAfterDraw(20, 10, 10, 30, 30), 0);
}

TEST(MivoGfxContextPixels, DrawImageFlipWritesLastRowFirst)
{
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(1, 4, 1));
    CQV_Image image;
    std::vector<uint8_t> px = {10, 0, 0, 20, 0, 0};
    ASSERT_TRUE(image.Create(1, 2, 24, px.data(), true));
    // Flipping reverses the rows but keeps the position: the second source row (20) lands at y = 1
    // and the first (10) at y = 2.
    gc.DrawImage(&image, 0, 1, true);
    EXPECT_EQ(ProbePixel(gc, 0, 1).r, 20);
    EXPECT_EQ(ProbePixel(gc, 0, 2).r, 10);
}

TEST(MivoGfxContextPixels, SavePngWritesTheSurface)
{
    TempDir dir;
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(4, 3, 1));
    // The packed colour has red in its low byte, so the first byte of the RGB data read back is
    // 255.
    gc.Clear(0x000000FF);
    const std::string path = dir.File("plain.png");
    ASSERT_TRUE(gc.SavePng(path.c_str()));
    CQV_ImagePng back;
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    EXPECT_EQ(back.GetWidth(), 4u);
    EXPECT_EQ(back.GetHeight(), 3u);
    EXPECT_EQ(back.GetPixels()[0], 255);
    // A folder that does not exist makes the save return false.
    EXPECT_FALSE(gc.SavePng((dir.path + "/missing/x.png").c_str()));
}

TEST(MivoGfxContextPixels, SavePngScaledThumbnails)
{
    // The requested width alone sets the scale, and the height follows as reqW x h / w. For 480 x
    // 360 at 240 that is 180; for 240 x 480 at 120 it is 240, twice the requested height.
    struct Case {
        const char* name;
        long w, h, reqW, reqH, expW, expH;
    } cases[] = {
        {"same size", 240, 240, 240, 240, 240, 240},
        {"landscape", 480, 360, 240, 240, 240, 180},
        {"portrait is not bounded by height", 240, 480, 120, 120, 120, 240},
        {"enlarged keeps proportions", 100, 50, 200, 200, 200, 100},
    };
    TempDir dir;
    for (const Case& c : cases) {
        CQV_MivoGfxContext gc;
        ASSERT_TRUE(gc.Create(c.w, c.h, 1));
        gc.Clear(0x00FFFFFF);
        gc.FillRect(CQV_Rect<long>(0, 0, c.w / 2, c.h), 0x00000000u);
        // The cases share one file name, so each save has to replace the previous picture.
        const std::string path = dir.File("thumb.png");
        ASSERT_TRUE(gc.SavePngScaled(path.c_str(), c.reqW, c.reqH)) << c.name;
        CQV_ImagePng back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str())) << c.name;
        EXPECT_EQ((long)back.GetWidth(), c.expW) << c.name;
        EXPECT_EQ((long)back.GetHeight(), c.expH) << c.name;
        // Left half black, right half white, edges sharpened but within range.
        const long bpp = back.GetBitsPerPixel() / 8; // an opaque surface is written as RGB
        // The samples sit in the first row at one and three quarters of the width, for example x =
        // 60 and 180 of 240, far from the middle edge where sharpening changes the values.
        EXPECT_LT(back.GetPixels()[(c.expW / 4) * bpp], 10) << c.name;
        EXPECT_GT(back.GetPixels()[(3 * c.expW / 4) * bpp], 245) << c.name;
    }
}

TEST(MivoGfxContextPixels, SavePngScaledSameSizeIsUnchanged)
{
    TempDir dir;
    CQV_MivoGfxContext gc;
    ASSERT_TRUE(gc.Create(240, 240, 1));
    gc.Clear(0x00FFFFFF);
    gc.FillRect(CQV_Rect<long>(100, 100, 101, 101), 0x00000000u); // one black pixel
    const std::string path = dir.File("same.png");
    ASSERT_TRUE(gc.SavePngScaled(path.c_str(), 240, 240));
    CQV_ImagePng back;
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    // Not sharpened: the neighbours stay white.
    const long bpp = back.GetBitsPerPixel() / 8;
    // The pixel to the right of the black one; any sharpening or resampling would shift it from
    // pure white.
    EXPECT_EQ(back.GetPixels()[(100 * 240 + 101) * bpp], 255);
    EXPECT_EQ(back.GetPixels()[(100 * 240 + 100) * bpp], 0);
}

TEST(MivoGfxContextPixels, CopiesBetweenContexts)
{
    CQV_MivoGfxContext src, dst;
    ASSERT_TRUE(src.Create(4, 4, 1));
    ASSERT_TRUE(dst.Create(8, 8, 1));
    src.Clear(0x000000FF);
    dst.ClearTransparent();
    // Null rectangles place the whole source at the destination's origin, so it covers 0 to 3 in
    // both directions.
    src.DrawContextPart(nullptr, dst, nullptr);
    EXPECT_EQ(ProbePixel(dst, 3, 3).r, 255);
    EXPECT_EQ(ProbePixel(dst, 4, 4).a, 0); // no repetition outside the source

    dst.ClearTransparent();
    src.DrawContext(dst, 4, 4);
    EXPECT_EQ(ProbePixel(dst, 3, 3).a, 0);
    EXPECT_EQ(ProbePixel(dst, 5, 5).r, 255);

    dst.ClearTransparent();
    // Opaque red at half strength gives alpha 127.5, hence the tolerance of one.
    src.PaintContextAlpha(dst, 0, 0, 0.5);
    EXPECT_NEAR(ProbePixel(dst, 1, 1).a, 128, 1);

    dst.ClearTransparent();
    src.DrawContextRect(dst, 6, 6, 2, 2, 2, 2); // source (2..4) to destination (6..8)
    EXPECT_EQ(ProbePixel(dst, 7, 7).r, 255);
    EXPECT_EQ(ProbePixel(dst, 5, 5).a, 0);

    dst.ClearTransparent();
    const CQV_Rect<long> s(1, 1, 3, 3), d(0, 0, 5, 5);
    // The offset is d's corner minus s's corner. The 4 x 4 source then covers 0 to 2 of the
    // destination: (2, 2) shows source pixel (3, 3), although that lies outside s, and (3, 3)
    // stays empty although d reaches to 5.
    src.DrawContextPart(&s, dst, &d); // placed at (-1, -1), not scaled
    EXPECT_EQ(ProbePixel(dst, 2, 2).r, 255);
    EXPECT_EQ(ProbePixel(dst, 3, 3).a, 0);
}

TEST(MivoGfxContextPixels, ViewBridgesNeedAViewContext)
{
    CQV_MivoGfxContext image;
    ASSERT_TRUE(image.Create(4, 4, 1));
    // Kind 1 has no view behind it, so no snapshot can be taken.
    EXPECT_EQ(image.CreateCGImage(), nullptr);

    CQV_MivoGfxContext view;
    ASSERT_TRUE(view.Create(4, 4, 2));
    EXPECT_NE(view.GetCGContext(), nullptr);
    view.Clear(0x0000FF00);
    // The snapshot is a cairo surface that the caller must destroy.
    cairo_surface_t* snapshot = view.CreateCGImage();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(snapshot), 4);
    cairo_surface_destroy(snapshot);

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(target);
    // The empty rectangle stands for the whole view. It is drawn at its own 4 x 4 size rather than
    // stretched to 10 x 10, which is why pixel (5, 5) is later expected to be empty.
    view.DrawToCGContext(CQV_Rect<long>(), 0, cr, 0, 0, 10, 10);
    view.DrawToCGContextAt(cr, 6, 6);
    // A 2 x 2 part is stretched to 4 x 4. The later check at (3, 9) lies in the last row and
    // column, which an unscaled copy would not reach.
    view.DrawPartToCGContext(CQV_Rect<long>(0, 0, 2, 2), cr, CQV_Rect<long>(0, 6, 4, 10));
    // A null target must be tolerated without drawing.
    view.DrawToCGContext(CQV_Rect<long>(), 0, nullptr, 0, 0, 10, 10);
    // The target's memory may be read only after cairo has finished its pending drawing.
    cairo_surface_flush(target);
    const uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    EXPECT_EQ(data[1 * stride + 1 * 4 + 1], 255);  // green at the top-left
    EXPECT_EQ(data[7 * stride + 7 * 4 + 1], 255);  // drawn at (6, 6)
    EXPECT_EQ(data[9 * stride + 3 * 4 + 1], 255);  // the scaled part
    EXPECT_EQ(data[5 * stride + 5 * 4 + 3], 0);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

TEST(MivoGfxContextPixels, DrawIconRefDrawsTheBitmapScaled)
{
    CQV_MivoGfxContext view;
    ASSERT_TRUE(view.Create(20, 20, 6));
    view.ClearTransparent();
    CQV_Icon* icon = QV_CreateColorSwatchIcon(0x000000FF, 16);
    ASSERT_NE(icon, nullptr);
    // The 16-pixel icon is squeezed into 8 x 8 and covers 2 to 9. Drawn at full size it would also
    // reach (12, 12).
    view.DrawIconRef(*icon, 2, 2, 8, 8);
    EXPECT_EQ(ProbePixel(view, 5, 5).r, 255);
    EXPECT_EQ(ProbePixel(view, 12, 12).a, 0);
    delete icon;

    CQV_MivoGfxContext image; // no view context: nothing drawn
    ASSERT_TRUE(image.Create(20, 20, 1));
    image.ClearTransparent();
    CQV_Icon* other = QV_CreateColorSwatchIcon(0x000000FF, 16);
    image.DrawIconRef(*other, 2, 2, 8, 8);
    EXPECT_EQ(ProbePixel(image, 5, 5).a, 0);
    delete other;
}

} // namespace
