#include "app/ui/printcut/CQV_MivoControlScanCutPreview.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace mivo_control_scan_cut_preview_test {

struct Fixture
{
    MIVO_SCANCUT_HANDLES handles;
    CQV_MivoControlScanCutZoomPreview magnifier{&handles};
    CQV_MivoControlScanCutPreview preview{&handles, &magnifier};
    CQV_Image picture;

    Fixture(unsigned long w, unsigned long h, long vw, long vh)
    {
        picture.Create32(w, h, 32);
        uint8_t* px = picture.GetPixels();
        for (unsigned long i = 0; i < w * h; ++i, px += 4)
            px[0] = px[1] = px[2] = 128, px[3] = 255;
        magnifier.SetViewSize(120, 120);
        preview.SetPicture(&picture);
        preview.SetViewSize(vw, vh);
        preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, 0.1);
    }
    // The view point of a picture point.
    double VX(double x) const { return preview.GetOriginX() + x * preview.GetZoom(); }
    double VY(double y) const { return preview.GetOriginY() + y * preview.GetZoom(); }
};

TEST(ScanCutPreview, FitZoomAndOrigin)
{
    Fixture f(1000, 500, 620, 600);
    const double zoom = 620.0 / 1020.0 - 0.02;
    EXPECT_DOUBLE_EQ(f.preview.GetZoom(), zoom);
    const double s = std::trunc(620 - (1000 * zoom - 20));
    ASSERT_GT(s, 0);
    EXPECT_DOUBLE_EQ(f.preview.GetOriginX(), s / 2);
    double w = 0, h = 0;
    f.preview.GetContentSize(&w, &h);
    EXPECT_EQ(w, std::trunc(20 + 1000 * zoom));
    EXPECT_EQ(h, std::trunc(20 + 500 * zoom));

    // Without a picture the fit zoom is 0.98.
    MIVO_SCANCUT_HANDLES none;
    CQV_MivoControlScanCutPreview empty(&none, nullptr);
    empty.SetViewSize(300, 200);
    empty.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, 0.1);
    EXPECT_DOUBLE_EQ(empty.GetZoom(), 0.98);
}

TEST(ScanCutPreview, ZoomSteps)
{
    struct Case
    {
        double start;
        int mode;
        double expected;
    };
    const Case cases[] = {{0.15, CQV_MivoControlScanCutPreview::kZoomOut, 0.1},
                          {0.5, CQV_MivoControlScanCutPreview::kZoomOut, 0.4},
                          {0.1, CQV_MivoControlScanCutPreview::kZoomOut, 0.1},
                          {0.5, CQV_MivoControlScanCutPreview::kZoomIn, 0.6}};
    for (const Case& c : cases) {
        Fixture f(1000, 500, 620, 600);
        // Reach the start zoom by steps of the difference from the fit zoom.
        const double d = f.preview.GetZoom() - c.start;
        f.preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomOut, false, d);
        ASSERT_NEAR(f.preview.GetZoom(), std::max(0.1, c.start), 1e-12);
        f.preview.SetZoom(c.mode, true, 0.1);
        EXPECT_NEAR(f.preview.GetZoom(), c.expected, 1e-12) << c.start;
    }
}

TEST(ScanCutPreview, HandleOrderJitterAndShiftDrag)
{
    Fixture f(1000, 500, 620, 600);
    // Top-left and top-right 4 picture units apart: a press between them takes top-left.
    double start[4][2] = {{100, 100}, {104, 100}, {100, 400}, {900, 400}};
    std::copy(&start[0][0], &start[0][0] + 8, &f.handles.setA[0][0]);
    f.preview.OnMouseDown(f.VX(102), f.VY(100));
    EXPECT_EQ(f.preview.GetDraggedHandle(), 1);
    f.preview.OnMouseUp();
    // Bottom-right (4) is tried before bottom-left (3).
    f.handles.setA[2][0] = 902, f.handles.setA[2][1] = 400;
    f.preview.OnMouseDown(f.VX(901), f.VY(400));
    EXPECT_EQ(f.preview.GetDraggedHandle(), 4);
    f.preview.OnMouseUp();
    // Nowhere near a handle: nothing dragged, and drags do nothing.
    f.preview.OnMouseDown(f.VX(500), f.VY(250));
    EXPECT_EQ(f.preview.GetDraggedHandle(), 0);
    f.preview.OnMouseDragged(f.VX(500) + 50, f.VY(250) + 50, false);
    EXPECT_EQ(f.handles.setA[3][0], 900);
    f.preview.OnMouseUp();

    // A one-pixel jitter right after the press does not move the handle.
    f.handles.setA[2][0] = 100;
    f.preview.OnMouseDown(f.VX(100), f.VY(400) + 0.3);
    ASSERT_EQ(f.preview.GetDraggedHandle(), 3);
    const double a = f.VX(100), b = f.VY(400) + 0.3;
    f.preview.OnMouseDragged(a + 1.9, b - 1.5, false);
    EXPECT_EQ(f.handles.setA[2][0], 100);
    // Two pixels do.
    f.preview.OnMouseDragged(a + 2, b, false);
    EXPECT_NEAR(f.handles.setA[2][0], 100 + 2 / f.preview.GetZoom(), 1e-9);
    f.preview.OnMouseUp();
}

TEST(ScanCutPreview, ShiftDragMovesPicturePixels)
{
    Fixture f(1000, 500, 620, 600);
    // Zoom 0.25 exactly.
    f.preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomOut, true, f.preview.GetZoom() - 0.25);
    ASSERT_NEAR(f.preview.GetZoom(), 0.25, 1e-12);
    f.handles.setA[1][0] = 800, f.handles.setA[1][1] = 50;
    const double a = f.VX(800), b = f.VY(50);
    f.preview.OnMouseDown(a, b);
    ASSERT_EQ(f.preview.GetDraggedHandle(), 2);
    f.preview.OnMouseDragged(a + 4, b, true);
    EXPECT_NEAR(f.handles.setA[1][0], 804, 1e-9);
    EXPECT_NEAR(f.handles.setA[1][1], 50, 1e-9);
    // Without Shift the same 4 pixels are 16 picture pixels.
    f.preview.OnMouseUp();
    f.preview.OnMouseDown(f.VX(804), f.VY(50));
    f.preview.OnMouseDragged(f.VX(804) + 4, f.VY(50), false);
    EXPECT_NEAR(f.handles.setA[1][0], 820, 1e-9);
}

// The drawn preview: white around the picture, the green outline and red handle squares
// of step 0, and the step-1 crosses in their corner colours in the magnifier.
TEST(ScanCutPreview, DrawsPictureAndHandles)
{
    Fixture f(400, 300, 500, 400);
    double set[4][2] = {{50, 50}, {350, 50}, {50, 250}, {350, 250}};
    std::copy(&set[0][0], &set[0][0] + 8, &f.handles.setA[0][0]);
    f.preview.Redraw(CQV_MivoControlScanCutPreview::kRedrawKeepZoom);
    CQV_MivoGfxContext* gc = f.preview.GetSurface();
    ASSERT_NE(gc, nullptr);
    mivora_test::TempDir dir;
    const char* shots = std::getenv("MIVORA_SCREENSHOT_DIR");
    const std::string folder = shots ? shots : dir.path;
    ASSERT_TRUE(gc->SavePngScaled(CQV_Path(folder + "/scancut-preview.png"), gc->GetWidth(), gc->GetHeight()));
    bool flag = false;
    const uint8_t* px = gc->GetPixels(&flag);
    ASSERT_NE(px, nullptr);
    const long stride = gc->GetWidth() * 4;
    auto at = [&](double x, double y) {
        const uint8_t* p = px + long(y) * stride + long(x) * 4; // B, G, R, A
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    };
    EXPECT_EQ(at(2, 2), 0xffffffu); // background
    EXPECT_EQ(at(f.VX(200), f.VY(150)), 0x808080u); // picture
    // Red handle square 7 view pixels right of the corner, green outline along the top.
    const uint32_t square = at(f.VX(50) + 7, f.VY(50) + 3), outline = at(f.VX(200), f.VY(50));
    EXPECT_GT(int(square >> 16), int((square >> 8) & 0xff) + 40);
    EXPECT_GT(int((outline >> 8) & 0xff), 200);
    EXPECT_LT(int(outline >> 16), 60);

    f.handles.nStep = 1;
    double marks[4][2] = {{60, 60}, {300, 60}, {60, 200}, {300, 200}};
    std::copy(&marks[0][0], &marks[0][0] + 8, &f.handles.setB[0][0]);
    f.preview.OnMouseDown(f.VX(60), f.VY(60));
    EXPECT_EQ(f.preview.GetDraggedHandle(), 1);
    CQV_MivoGfxContext* zoom = f.magnifier.GetSurface();
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->SavePngScaled(CQV_Path(folder + "/scancut-magnifier.png"), zoom->GetWidth(), zoom->GetHeight()));
    const uint8_t* zp = zoom->GetPixels(&flag);
    // On the horizontal arm of the top-left mark's red cross, half a pixel each side of y 60.
    const uint8_t* arm = zp + 60 * zoom->GetWidth() * 4 + 65 * 4;
    const uint8_t* away = zp + 30 * zoom->GetWidth() * 4 + 30 * 4;
    EXPECT_GT(arm[2], arm[1] + 40);
    EXPECT_EQ(away[2], 128); // the picture at one pixel per pixel
    EXPECT_EQ(away[1], 128);
}

} // namespace mivo_control_scan_cut_preview_test
