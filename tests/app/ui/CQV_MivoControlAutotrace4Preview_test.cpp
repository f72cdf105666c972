/*
 * Drives the autotrace preview without a window: fit and zoom steps, crop dragging, mask painting,
 * the colours of the overlay and the handover of a traced object. The fixture puts a source
 * picture, a trace input and settings behind a dialog and renders once, so that zoom and origin
 * are set before a test turns picture points into view positions. Mouse calls go straight to the
 * preview. Their effect is read from the dialog's crop and flags, the bytes of the trace input or
 * the overlay's surface.
 */
#include "app/ui/trace/CQV_MivoControlAutotrace4Preview.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/imagefilters/CQV_ImageFilterQuantize.h"

namespace {

// The preview with a visible area of the test's choosing and no scrolling.
class SizedPreview : public CQV_MivoControlAutotrace4Preview {
public:
    using CQV_MivoControlAutotrace4Preview::CQV_MivoControlAutotrace4Preview;
    int64_t width = 520, height = 340;
    void GetVisibleRect(QV_RECT* pRect) override { *pRect = QV_RECT(0, 0, width, height); }
    void GetScrollPos(int64_t* pX, int64_t* pY) override { *pX = *pY = 0; }
};

struct PreviewFixture {
    CQV_Image source;
    CQV_Image input;
    CQV_TraceBitmapSettings settings;
    CQV_MivoAutotrace4Dialog dialog;
    // Declared last and so destroyed first, while the images, settings and dialog it was given
    // still exist.
    std::unique_ptr<SizedPreview> preview;

    PreviewFixture(int w, int h)
    {
        source.Create(w, h, 24);
        // Filling row bytes times height covers any padding as well. The source becomes an even
        // grey and the input is blank, without ink.
        std::memset(source.GetPixels(), 200, static_cast<size_t>(source.GetRowBytes()) * h);
        input.Create(w, h, 8);
        std::memset(input.GetPixels(), 255, static_cast<size_t>(input.GetRowBytes()) * h);
        dialog.m_pSourceImage = &source;
        dialog.m_pTraceInput = &input;
        dialog.m_pSettings = &settings;
        dialog.m_rcCrop = CQV_Rect<long>(0, 0, w, h);
        dialog.m_nEditMode = 1;
        preview = std::make_unique<SizedPreview>(&dialog);
        preview->SetSourceImage(&source);
        preview->SetFilteredImage(&input);
        preview->Render();
    }
    // View position of an image point.
    int64_t Vx(double x) const { return preview->GetOrigin().x + static_cast<int64_t>(x * preview->GetZoom() + 0.5); }
    // Adding 0.5 before the cut rounds to the nearest pixel. At a zoom of 1.0425, y = 50 is 52.125
    // and lands 52 pixels below the origin.
    int64_t Vy(double y) const { return preview->GetOrigin().y + static_cast<int64_t>(y * preview->GetZoom() + 0.5); }
    // Steps by row bytes rather than width, since rows may be padded. It reads the very image the
    // preview paints its mask into.
    uint8_t Input(int x, int y) const { return input.GetPixels()[y * input.GetRowBytes() + x]; }
};

TEST(MivoControlAutotrace4Preview, FitsAndCentres)
{
    PreviewFixture f(400, 300);
    // At this zoom the picture takes 417 x 312.75 of the 520 x 340 view, so the height is the side
    // that limits the fit.
    EXPECT_NEAR(f.preview->GetZoom(), 1.0425, 1e-9);
    // The free width is 520 - 437 = 83. Half of it, 41.5, is cut to an origin of 41.
    const double free = 520 - (20 + 400 * 1.0425);
    EXPECT_EQ(f.preview->GetOrigin().x, static_cast<int64_t>(free / 2));
}

TEST(MivoControlAutotrace4Preview, EmptyPreviewIgnoresClicks)
{
    CQV_MivoAutotrace4Dialog dialog;
    SizedPreview preview(&dialog);
    preview.Render();
    // With no picture to fit, the zoom still gets a usable value, and the press below starts no
    // drag.
    EXPECT_NEAR(preview.GetZoom(), 0.98, 1e-12);
    preview.OnMouseDown(10, 10);
    EXPECT_EQ(preview.GetDragState(), 0);
}

TEST(MivoControlAutotrace4Preview, ZoomSteps)
{
    PreviewFixture f(400, 300);
    struct Case {
        const char* name;
        int kind;
        double from;
        double expect;
    } cases[] = {{"OutStopsAtTenth", 4, 0.15, 0.1}, {"InHasNoLimit", 3, 9.95, 10.05}};
    for (const Case& c : cases) {
        // Kind 3 adds the step to the zoom. Adding the difference, negative or not, brings the
        // zoom to the case's starting value. Kind 4 then takes 0.1 from 0.15 and is held at 0.1
        // instead of 0.05, while kind 3 goes from 9.95 to 10.05 unhindered.
        f.preview->Zoom(3, false, c.from - f.preview->GetZoom());
        f.preview->Zoom(c.kind, false, 0.1);
        EXPECT_NEAR(f.preview->GetZoom(), c.expect, 1e-9) << c.name;
    }
}

TEST(MivoControlAutotrace4Preview, CropHandleDragIsNormalised)
{
    PreviewFixture f(400, 300);
    f.dialog.m_rcCrop = CQV_Rect<long>(50, 50, 150, 120);
    // A press on the top-left corner of the crop takes that handle, which is drag state 3.
    f.preview->OnMouseDown(f.Vx(50), f.Vy(50));
    ASSERT_EQ(f.preview->GetDragState(), 3);
    // Three pixels or less after the press change nothing.
    f.preview->OnMouseMove(f.Vx(50) + 3, f.Vy(50) + 3);
    EXPECT_EQ(f.dialog.m_rcCrop.left, 50);
    // Pulls the top-left corner past the opposite one at (150, 120), which turns the rectangle
    // inside out. The release puts the sides in order: the old right and bottom become left and
    // top. The release position (0, 0) has no influence on the crop.
    f.preview->OnMouseMove(f.Vx(200), f.Vy(200));
    f.preview->OnMouseUp(0, 0);
    EXPECT_EQ(f.dialog.m_rcCrop.left, 150);
    EXPECT_EQ(f.dialog.m_rcCrop.top, 120);
    // View positions are whole pixels, so the way back to picture pixels may be off by one.
    EXPECT_NEAR(f.dialog.m_rcCrop.right, 200, 1);
    EXPECT_NEAR(f.dialog.m_rcCrop.bottom, 200, 1);
    EXPECT_TRUE(f.dialog.m_bCropMoved);
    EXPECT_EQ(f.preview->GetDragState(), 0);
}

TEST(MivoControlAutotrace4Preview, MovedCropStopsAtRightEdge)
{
    PreviewFixture f(400, 300);
    f.dialog.m_rcCrop = CQV_Rect<long>(100, 100, 200, 150);
    // A press inside the crop, away from its handles, is drag state 11 and moves the whole
    // rectangle.
    f.preview->OnMouseDown(f.Vx(150), f.Vy(125));
    ASSERT_EQ(f.preview->GetDragState(), 11);
    // The drag is 300 picture pixels to the right, which would put the right side at 500. It stops
    // at the picture's edge, 400, and the width of 100 is kept, so left becomes 300.
    f.preview->OnMouseMove(f.Vx(450), f.Vy(125));
    EXPECT_EQ(f.dialog.m_rcCrop.right, 400);
    EXPECT_EQ(f.dialog.m_rcCrop.left, 300);
}

TEST(MivoControlAutotrace4Preview, MaskPainting)
{
    PreviewFixture f(100, 80);
    f.dialog.m_nMaskBrushSize = 4;
    f.preview->SetTool(CQV_MivoControlAutotrace4Preview::kToolMask);
    // A square over the top-left corner paints its part inside the picture.
    f.preview->OnMouseDown(f.Vx(0), f.Vy(0));
    // A brush of 4 around (0, 0) reaches two pixels each way. Pixels 0 and 1 are painted, pixel 2
    // is not, and the half outside the picture is dropped.
    EXPECT_EQ(f.Input(0, 0), 50);
    EXPECT_EQ(f.Input(1, 1), 50);
    EXPECT_EQ(f.Input(2, 2), 255);
    // A fast diagonal stroke leaves no gaps.
    f.preview->OnMouseMove(f.Vx(60), f.Vy(60));
    f.preview->OnMouseUp(0, 0);
    // One move event jumped 60 pixels, so the points in between must be filled in by the preview.
    for (int i = 0; i <= 60; ++i) EXPECT_EQ(f.Input(i, i), 50) << i;
    f.dialog.m_nMaskBrushKind = 1;
    f.preview->OnMouseDown(f.Vx(60), f.Vy(60));
    // Brush kind 1 writes 240, also over a pixel that the first kind had set to 50.
    EXPECT_EQ(f.Input(60, 60), 240);
}

// The overlay's colour at an image pixel, as (red, green, blue) bytes.
std::array<int, 3> OverlayAt(CQV_MivoControlAutotrace4Preview& preview, int x, int y)
{
    // Cairo may hold back drawing; the surface must be flushed before its bytes are read directly.
    cairo_surface_t* surface = preview.GetOverlay()->GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* p =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4;
    // A 32-bit Cairo pixel lies in memory as blue, green, red on a little-endian machine, so the
    // order is turned round here.
    return {p[2], p[1], p[0]};
}

// Colour mode hands the overlay the quantiser's 24-bit picture; reading it as one
// byte a pixel smeared the first third of each row over the whole overlay.
TEST(MivoControlAutotrace4Preview, ColourModeOverlayMarksTheFirstPaletteColour)
{
    const int w = 60, h = 40;
    PreviewFixture f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = f.source.GetPixels() + y * f.source.GetRowBytes() + x * 3;
            // Two flat halves, so that a quantiser asked for two colours gives one palette entry
            // to each.
            const bool left = x < w / 2;
            p[0] = left ? 220 : 20;
            p[1] = 40;
            p[2] = left ? 20 : 220;
        }
    CQV_ImageFilterQuantize2 quantize;
    quantize.SetColors(2);
    CQV_Image quantized;
    ASSERT_TRUE(quantize.QuantizeImage(&f.source, &quantized));
    ASSERT_EQ(quantized.GetBitsPerPixel(), 24);
    ASSERT_NE(quantized.GetPalette(), nullptr);
    // The colour of the first palette entry tells the two paths apart: light green for the whole
    // picture, pure green for the cropped one.
    const std::array<int, 3> lightGreen{90, 255, 90}, green{0, 255, 0}, white{255, 255, 255};
    for (bool cropped : {false, true}) {
        ASSERT_TRUE(cropped ? f.preview->SetFilteredImageCropped(&quantized) : f.preview->SetFilteredImage(&quantized));
        const std::array<int, 3> zero = cropped ? green : lightGreen;
        // One half is the first palette colour and shows green, the other white,
        // right across each row.
        const std::array<int, 3> left = OverlayAt(*f.preview, 2, 2);
        const std::array<int, 3> right = OverlayAt(*f.preview, w - 3, 2);
        // Which half becomes the first palette entry is the quantiser's choice, so both
        // arrangements are accepted. The loop below then holds the rest of the picture to the one
        // found.
        EXPECT_TRUE((left == zero && right == white) || (left == white && right == zero)) << cropped;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Leaves out columns 28 to 31 around the border at 30, where the two colours may
                // mix.
                if (x >= w / 2 - 2 && x < w / 2 + 2) continue;
                ASSERT_EQ(OverlayAt(*f.preview, x, y), x < w / 2 ? left : right) << x << "," << y << " " << cropped;
            }
    }
}

TEST(MivoControlAutotrace4Preview, ShowsTracedObjectAndReplacesIt)
{
    PreviewFixture f(60, 40);
    // An ink block in columns 10 to 39 of rows 10 to 29 gives the tracer a shape to find.
    for (int y = 10; y < 30; ++y) std::memset(f.input.GetPixels() + y * f.input.GetRowBytes() + 10, 0, 30);
    // The second round replaces the object of the first, and switches the nodes on before it does.
    for (int round = 0; round < 2; ++round) {
        CQV_TraceBitmapSettings s;
        s.rcCrop = CQV_Rect<long>(0, 0, 60, 40);
        CQV_TraceBitmap4 tracer;
        ASSERT_EQ(tracer.TraceImage(f.input, CQV_Path(), s), 0);
        f.settings.bShowNodes = round == 1;
        // The preview owns the object and deletes the one it replaces.
        f.preview->SetTracedObject(tracer.m_pResult, true);
    }
    f.preview->SetTool(CQV_MivoControlAutotrace4Preview::kToolPick);
    // With the pick tool, a move alone marks the dialog's pick as hovering; the click that follows
    // clears the mark.
    f.preview->OnMouseMove(f.Vx(5), f.Vy(5));
    EXPECT_TRUE(f.dialog.m_bPickedHover);
    f.preview->OnMouseDown(f.Vx(5), f.Vy(5));
    EXPECT_FALSE(f.dialog.m_bPickedHover);
    // Handing over null takes the last object out of the preview.
    f.preview->SetTracedObject(nullptr, true);
}

}  // namespace
