// The preview and the palette shown in their native views inside a window: what
// the user sees on the screen, and the mouse reaching the controls through them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/ui/trace/CQV_MivoControlAutotrace4Palette.h"
#include "app/ui/trace/CQV_MivoControlAutotrace4Preview.h"
#include "app/ui/printcut/CQV_MivoControlScanCutPreview.h"
#include "app/ui/printcut/CQV_MivoScanCutMarks.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "app/bridges/CQVNS_MivoAutotraceViews_Impl.h"

namespace {

// A window with one scroll view, attached to its control as a dialog would.
struct ScrollWindow {
    // Members are built in declaration order, so the application exists before the QWidget below
    // it. Moved further down, a widget would be constructed first, and Qt aborts on a widget
    // without a QApplication.
    QApplication* app = QV_TestQtApp();  // before any widget
    QWidget window;
    // A child of window, so Qt deletes it together with the window. Members go in reverse order,
    // so scroll is destroyed before the window and this view.
    CQVNS_NSScrollView* area = nullptr;
    CQV_ControlScrollView scroll;

    // The size is that of the scroll view; the window is 20 pixels larger both ways, which leaves
    // a border of 10 on each side. A 420 x 320 view sits in a 440 x 340 window.
    ScrollWindow(int w, int h)
    {
        window.resize(w + 20, h + 20);
        area = new CQVNS_NSScrollView(&window);
        // This offset of 10 is why the tests add 10 when they turn a position in the view into a
        // pixel of the window picture.
        area->setGeometry(10, 10, w, h);
        scroll.Attach(area);
        scroll.SetOwnsImpl();
        area->SetCPPControl(&scroll);
    }
    // The window as drawn on the screen; kept as a PNG where MIVORA_TEST_SHOTS points.
    QImage Shot(const char* name)
    {
        // Showing the window and draining the event queue lets pending layout and paint requests
        // finish before the window is grabbed.
        window.show();
        QApplication::processEvents();
        // One fixed 32-bit format without alpha makes the pixel comparisons independent of what
        // grab() returns on a platform.
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Without the variable nothing is written, and a failed save does not fail the test.
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            shot.save(QString::fromUtf8((std::string(folder) + "/" + name + ".png").c_str()));
        return shot;
    }
    // Sends a left-button event straight to the view, in the view's own coordinates. sendEvent is
    // synchronous, so the control has handled the event when this returns.
    void Mouse(QEvent::Type type, QWidget* view, int x, int y)
    {
        const QPointF local(x, y);
        // Qt gives in buttons() the state after the event: a release therefore carries NoButton,
        // while a press or a drag still has the left button down.
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
};

// Compares the three colour channels one by one and ignores alpha. The tolerance is inclusive:
// with 8, a channel of 247 still matches 255 and 246 does not.
bool Near(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(MivoAutotraceViews, PreviewShowsPictureOverlayAndCrop)
{
    ScrollWindow w(420, 320);
    // A 200 x 150 picture: left half blue, right half light grey; the trace input
    // has ink in a band across the middle.
    CQV_Image source;
    ASSERT_TRUE(source.Create(200, 150, 24));
    for (long y = 0; y < 150; ++y)
        for (long x = 0; x < 200; ++x) {
            // The bytes of a pixel run red, green, blue, so (0, 0, 255) on the left is blue. On
            // the right the three channels are equal, and a tint seen there must come from
            // something drawn on top.
            uint8_t* p = source.GetPixelPtr(x, y);
            p[0] = x < 100 ? 0 : 210;
            p[1] = x < 100 ? 0 : 210;
            p[2] = x < 100 ? 255 : 210;
        }
    CQV_Image input;
    ASSERT_TRUE(input.Create(200, 150, 8));
    // Rows 60 to 89 are ink (0) and the others blank (255). The rows are filled one at a time
    // through their own pointers, so the test does not rely on how they are spaced in memory.
    for (long y = 0; y < 150; ++y)
        std::memset(input.GetPixelPtr(0, y), (y >= 60 && y < 90) ? 0 : 255, 200);
    CQV_TraceBitmapSettings settings;
    CQV_MivoAutotrace4Dialog dialog;
    // The dialog holds plain pointers to locals of the test. They are declared before the dialog
    // and the preview, so they outlive both.
    dialog.m_pSourceImage = &source;
    dialog.m_pTraceInput = &input;
    dialog.m_pSettings = &settings;
    // Leaves 20 picture pixels outside the crop on all four sides. The dimming check below samples
    // y = 10 there and y = 40 inside.
    dialog.m_rcCrop = CQV_Rect<long>(20, 20, 180, 130);
    dialog.m_nEditMode = 1;
    dialog.m_nMaskBrushSize = 6;

    CQV_MivoControlAutotrace4Preview preview(&dialog);
    ASSERT_TRUE(preview.Attach(w.area));
    EXPECT_FALSE(preview.Attach(w.area)) << "a bound control is not bound again";
    preview.SetScrollView(&w.scroll);
    // Attach is expected to have put the native preview view into the scroll view; the cast gives
    // null if another kind of widget is there.
    auto* view = dynamic_cast<CQVNS_MivoAutotracePreviewNSView*>(w.area->widget());
    ASSERT_NE(view, nullptr);
    // The first show delivers Qt's pending resize events, so the scroll view has its real size
    // before pictures and zoom are set.
    w.window.show();
    QApplication::processEvents();
    preview.SetSourceImage(&source);
    preview.SetFilteredImage(&input);
    preview.SetImageAlpha(0.5);
    preview.Zoom(2, true, 0.1);
    w.scroll.UpdateDocumentSize();
    preview.Refresh(0);
    const QImage shot = w.Shot("autotrace_preview");

    // Window point of an image pixel.
    auto at = [&](double ix, double iy) {
        // Adds the scroll view's offset of 10 and the picture's origin to the zoomed coordinate,
        // then cuts to a whole pixel. With an origin of 20 and a zoom of 2, ix = 50 gives 10 + 20
        // + 100 = 130. Zoom and origin are read at the call, so a result is good for the current
        // layout alone.
        return QPoint(10 + static_cast<int>(preview.GetOrigin().x + ix * preview.GetZoom()),
                      10 + static_cast<int>(preview.GetOrigin().y + iy * preview.GetZoom()));
    };
    // Blank input is a white overlay, drawn here at alpha 0.5. Over blue (0, 0, 255) that gives
    // about (128, 128, 255), hence a high blue limit and a red limit of 160.
    const QRgb blueHalf = shot.pixel(at(50, 40));
    EXPECT_GT(qBlue(blueHalf), 150) << "the picture shows through";
    EXPECT_LT(qRed(blueHalf), 160);
    // Row 75 lies in the ink band and column 150 in the grey half, where picture red and green are
    // equal. A surplus of green can therefore come from the overlay alone.
    const QRgb inkBand = shot.pixel(at(150, 75));
    EXPECT_GT(qGreen(inkBand), qRed(inkBand) + 10) << "ink shows as the green overlay";
    // Both points lie in the grey half and outside the ink band, so the crop edge at y = 20 is
    // what sets them apart.
    const QRgb outsideCrop = shot.pixel(at(150, 10));
    const QRgb insideCrop = shot.pixel(at(150, 40));
    EXPECT_LT(qGreen(outsideCrop) + 20, qGreen(insideCrop)) << "outside the crop the picture is dimmed";
    EXPECT_TRUE(Near(shot.pixel(12, 12), qRgb(255, 255, 255))) << "the margin is white";
    // The wide tolerance accepts channels up to 17 + 40 = 57, still far darker than the blue half
    // under its white overlay.
    EXPECT_TRUE(Near(shot.pixel(at(20, 20)), qRgb(17, 17, 17), 40)) << "a crop handle at the top left corner";

    // A mask stroke painted through the view reaches the trace input.
    preview.SetTool(CQV_MivoControlAutotrace4Preview::kToolMask);
    const QPoint press = view->mapFrom(&w.window, at(40, 30));
    w.Mouse(QEvent::MouseButtonPress, view, press.x(), press.y());
    w.Mouse(QEvent::MouseMove, view, press.x() + 20, press.y());
    w.Mouse(QEvent::MouseButtonRelease, view, press.x() + 20, press.y());
    // Pixel (40, 30) started at 255, being above the ink band, so 50 can only come from the
    // stroke.
    EXPECT_EQ(input.GetPixelPtr(40, 30)[0], 50);
    EXPECT_EQ(preview.GetDragState(), CQV_MivoControlAutotrace4Preview::kDragNone);
    // The zoom has not changed since the first picture, so at() names the same window pixel in
    // both and the two can be compared directly.
    const QImage painted = w.Shot("autotrace_preview_masked");
    // The overlay turns from white to green there: half of it shows over the blue.
    EXPECT_LT(qBlue(painted.pixel(at(42, 30))) + 40, qBlue(shot.pixel(at(42, 30)))) << "the stroke is drawn";
}

TEST(MivoAutotraceViews, PaletteShowsSwatchesAndTogglesOnClick)
{
    // 300 pixels hold nine 32-pixel columns, so the 20 colours fill two rows and put entries 18
    // and 19 in a third.
    ScrollWindow w(300, 120);
    CQV_Image input;
    ASSERT_TRUE(input.Create(4, 4, 8));
    const long colours = 20;
    std::vector<uint8_t> entries(static_cast<size_t>(colours) * 4);
    for (long i = 0; i < colours; ++i) {
        // No channel wraps: entry 19, the last, is (228, 48, 155). Neighbours differ by 12 in red,
        // more than the tolerance of Near, so a swatch drawn one place off is noticed.
        entries[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(i * 12);
        entries[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(200 - i * 8);
        entries[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(60 + i * 5);
    }
    auto* palette = new CQV_ImagePalette();
    palette->SetColors(entries.data(), colours);
    input.SetPalette(palette);
    CQV_TraceBitmapSettings settings;
    settings.EnableAllColors();
    CQV_MivoAutotrace4Dialog dialog;
    dialog.m_pTraceInput = &input;
    dialog.m_pSettings = &settings;

    CQV_MivoControlAutotrace4Palette control(&dialog);
    ASSERT_TRUE(control.Attach(w.area));
    control.SetScrollView(&w.scroll);
    auto* view = dynamic_cast<CQVNS_MivoAutotracePaletteNSView*>(w.area->widget());
    ASSERT_NE(view, nullptr);
    w.window.show();
    QApplication::processEvents();
    control.OnCreate(0, 0, 0);
    control.Refresh();
    w.scroll.UpdateDocumentSize();
    control.Redraw();
    // Whole division: 300 / 32 is 9, and the 12 pixels left over take no swatch.
    EXPECT_EQ(control.GetColumns(), 300 / 32);
    const QImage shot = w.Shot("autotrace_palette");

    // The swatch of entry i sits in column i % 9, row i / 9.
    auto swatch = [&](long i) { return QPoint(10 + (i % 9) * 32 + 16, 10 + (i / 9) * 32 + 8); };
    // Entry 10 tests the wrap to the second row: column 1, row 1, sampled at window point (58,
    // 50).
    for (long i : {0L, 4L, 10L}) {
        const QRgb seen = shot.pixel(swatch(i));
        const uint8_t* e = &entries[static_cast<size_t>(i) * 4];
        EXPECT_TRUE(Near(seen, qRgb(e[0], e[1], e[2]))) << "swatch " << i;
    }
    // Column 3 of row 2 would be entry 21, and the last one is 19.
    EXPECT_TRUE(Near(shot.pixel(10 + 3 * 32 + 16, 10 + 2 * 32 + 16), qRgb(255, 255, 255))) << "past the last swatch";

    // A click on the second swatch switches its colour off: it is struck through.
    const QPoint click = view->mapFrom(&w.window, QPoint(10 + 32 + 5, 10 + 5));
    // The click is at (37, 5) in the scroll view: 37 / 32 is column 1 and 5 / 32 is row 0, which
    // makes entry 1.
    w.Mouse(QEvent::MouseButtonPress, view, click.x(), click.y());
    w.Mouse(QEvent::MouseButtonRelease, view, click.x(), click.y());
    EXPECT_FALSE(settings.bColorEnabled[1]);
    EXPECT_TRUE(settings.bColorEnabled[0]);
    const QImage off = w.Shot("autotrace_palette_off");
    // The middle of the 32-pixel cell lies on both of its diagonals, so the strike crosses it in
    // either direction. The swatch's own colour is (12, 192, 65), which would fail both limits
    // below.
    const QRgb diagonal = off.pixel(10 + 32 + 16, 10 + 16);
    EXPECT_GT(qRed(diagonal), 200) << "the red strike";
    EXPECT_LT(qGreen(diagonal), 80);
}

} // namespace

// The scan-and-cut preview in the same view: the photograph and handles on the screen,
// and a Shift drag through the view moving a handle by picture pixels.
TEST(MivoAutotraceViews, ScanCutPreviewShowsHandlesAndTakesShiftDrags)
{
    // The photograph is 1000 wide and the view 620, so a fitted zoom is below 1. That makes the
    // Shift drag below meaningful: an ordinary drag of 4 screen pixels would cover more than 4
    // picture pixels.
    ScrollWindow w(620, 600);
    CQV_Image photo;
    ASSERT_TRUE(photo.Create(1000, 500, 24));
    // 3000 bytes are one row of 1000 pixels at three bytes each.
    for (long y = 0; y < 500; ++y)
        std::memset(photo.GetPixelPtr(0, y), 128, 3000);
    // The preview gets a pointer to these handles and moves them in place, which is how the drag
    // is checked at the end.
    MIVO_SCANCUT_HANDLES handles;
    CQV_MivoControlScanCutPreview preview(&handles, nullptr);
    ASSERT_TRUE(preview.Attach(w.area));
    preview.AttachToScrollView(&w.scroll);
    auto* view = dynamic_cast<CQVNS_MivoAutotracePreviewNSView*>(w.area->widget());
    ASSERT_NE(view, nullptr);
    w.window.show();
    QApplication::processEvents();
    preview.SetPicture(&photo);
    // The checks below count on the top-left handle starting at (125, 125) and on the outline's
    // top edge at y = 125.
    Mivo_ScanCutStartHandles(1000, 500, handles.setA);
    preview.OnSizeChanged();
    preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, 0.1);
    w.scroll.UpdateDocumentSize();
    const QImage shot = w.Shot("scancut_preview");
    auto at = [&](double ix, double iy) {
        return QPoint(10 + int(preview.GetOriginX() + ix * preview.GetZoom()),
                      10 + int(preview.GetOriginY() + iy * preview.GetZoom()));
    };
    EXPECT_TRUE(Near(shot.pixel(at(500, 250)), qRgb(128, 128, 128))) << "the photograph";
    EXPECT_TRUE(Near(shot.pixel(12, 12), qRgb(255, 255, 255))) << "white around it";
    // The outline is thin and at() cuts to whole pixels, so the line may fall one row beside the
    // computed one. The strongest green of three rows is taken; plain grey has a surplus of 0.
    int greenest = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const QRgb edge = shot.pixel(at(500, 125) + QPoint(0, dy));
        greenest = std::max(greenest, qGreen(edge) - qRed(edge));
    }
    EXPECT_GT(greenest, 40) << "the green outline along the top";

    // Shift held: 4 mouse pixels move the top-left handle 4 picture pixels.
    const QPoint press = view->mapFrom(&w.window, at(125, 125));
    // ScrollWindow::Mouse sends no modifiers, so this drag needs its own sender.
    auto send = [&](QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods) {
        const QPointF local(p);
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::ShiftModifier);
    EXPECT_EQ(preview.GetDraggedHandle(), 1);
    // The first move only sets a base. Measuring from an offset of 4 to one of 8 gives exactly 4,
    // whatever small offset the press itself brought in.
    send(QEvent::MouseMove, press + QPoint(4, 0), Qt::ShiftModifier);
    const double first = handles.setA[0][0];
    send(QEvent::MouseMove, press + QPoint(8, 0), Qt::ShiftModifier);
    EXPECT_NEAR(handles.setA[0][0] - first, 4, 1e-9);
    send(QEvent::MouseButtonRelease, press + QPoint(8, 0), Qt::ShiftModifier);
    EXPECT_EQ(preview.GetDraggedHandle(), 0);
}
