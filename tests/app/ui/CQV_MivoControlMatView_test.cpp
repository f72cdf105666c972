// The mat in its native view: what the screen shows is the mat's frame with the text
// cursor over it, mouse and key events reach the tools, the Alt wheel zooms.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MatViewWindow_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "app/bridges/CQVNS_MivoMatView.h"

using mivora_test::MatFixture;

namespace {

using MatWindow = mivora_test::MatViewWindow;

TEST(MatView, ShowsTheMatFrameWithShapesAndASelection)
{
    MatWindow w;
    w.f.Square(1, 1, 2, 1.5);
    CQV_MivoObject* b = w.f.Square(4, 2, 1.5, 1.5);
    w.f.Square(2, 4, 3, 1);
    w.f.page->m_Selection.Add(b, false, false);
    w.f.mat->UpdateView(0);
    const QImage shot = w.Shot("mat_selection");
    // Every pixel on the screen is the frame's pixel at the same place.
    cairo_surface_t* frame = w.f.mat->GetViewSurface();
    ASSERT_NE(frame, nullptr);
    cairo_surface_flush(frame);
    const QImage own(cairo_image_surface_get_data(frame), cairo_image_surface_get_width(frame),
                     cairo_image_surface_get_height(frame), cairo_image_surface_get_stride(frame),
                     QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shot.size(), own.size());
    for (auto [x, y] : {std::pair{10, 10}, {200, 200}, {500, 300}, {450, 650}})
        EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFF, own.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    // A shape is drawn where it stands, the mat around it is white.
    long cx = 0, cy = 0, ex = 0, ey = 0;
    w.f.View(4.75, 2.75, &cx, &cy);
    w.f.View(6.5, 5.5, &ex, &ey);
    EXPECT_NE(shot.pixel(int(cx), int(cy)), shot.pixel(int(ex), int(ey)));
    EXPECT_EQ(shot.pixel(int(ex), int(ey)) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(MatView, MouseDragOnTheViewMovesTheObject)
{
    MatWindow w;
    CQV_MivoObject* a = w.f.Square(2, 2, 1, 1);
    w.f.mat->UpdateView(0);
    long x = 0, y = 0;
    w.f.View(2.5, 2.5, &x, &y);
    w.Mouse(QEvent::MouseButtonPress, x, y);
    w.Mouse(QEvent::MouseMove, x + 50, y + 20);
    w.Mouse(QEvent::MouseMove, x + 96, y + 48);
    w.Mouse(QEvent::MouseButtonRelease, x + 96, y + 48);
    const CQV_Rect<double> b = MatFixture::Inches(a);
    EXPECT_NEAR(b.left, 3.0, 1e-9);
    EXPECT_NEAR(b.top, 2.5, 1e-9);
    w.Shot("mat_after_drag");
}

} // namespace

namespace {

TEST(MatView, KeysReachTheToolInTheMatsCodes)
{
    MatWindow w;
    CQV_MivoObject* a = w.f.Square(2, 2, 1, 1);
    w.f.page->m_Selection.Add(a, false, false);
    Mivo_GetAppSettings().m_fArrowKeyIncrement = 0.5;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w.view, &right);
    EXPECT_NEAR(MatFixture::Inches(a).left, 2.5, 1e-9);
    // The Space bar is tracked by the view itself.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(w.view, &space);
    EXPECT_TRUE(QV_IsLiveKeyDown(QV_KEY_SPACE));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(w.view, &spaceUp);
    EXPECT_FALSE(QV_IsLiveKeyDown(QV_KEY_SPACE));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.view, &del);
    EXPECT_TRUE(w.f.page->m_pRoot->m_Children.empty());
}

} // namespace

namespace {

// Whether any of the three columns about x is dark at row y (the 1-pixel cursor line).
bool DarkNear(const QImage& shot, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        if (qGray(shot.pixel(x + dx, y)) < 80)
            return true;
    return false;
}

TEST(MatViewTextCursor, ShownBlinksOnEachTickAndGoesAway)
{
    MatWindow w;
    w.f.mat->UpdateView(0);
    auto* view = static_cast<CQVNS_MivoMatNSView*>(w.view);
    // A cursor line 3.3 inches in, from 2.2 to 2.6 inches down (in 1/96 inch).
    w.f.mat->SetTextCursorLine(3.3 * 96, 2.2 * 96, 3.3 * 96, 2.6 * 96);
    const CQV_Rect<long>& box = w.f.mat->GetTextCursorBox();
    EXPECT_EQ(box.left, long(3.3 * 96) - 8);
    EXPECT_EQ(box.bottom, long(2.6 * 96) + 8);
    long x = 0, y = 0;
    w.f.View(3.3, 2.4, &x, &y);
    EXPECT_FALSE(DarkNear(w.Shot("caret_none"), int(x), int(y)));

    w.f.mat->ShowTextCursor(true);
    EXPECT_TRUE(view->IsTextCursorTimerRunning());
    EXPECT_TRUE(w.f.page->m_Selection.m_bTextCursor);
    EXPECT_TRUE(DarkNear(w.Shot("caret_on"), int(x), int(y)));
    // Each tick of the timer is one blink (view mode 4): off, on, off.
    for (bool on : {false, true, false}) {
        w.f.mat->OnViewTextCursorTimer();
        EXPECT_EQ(w.f.mat->GetViewMode(), 4);
        const QImage shot = w.Shot(on ? "caret_blink_on" : "caret_blink_off");
        EXPECT_EQ(DarkNear(shot, int(x), int(y)), on);
        EXPECT_EQ(w.f.mat->GetViewMode(), 0);
        EXPECT_EQ(w.f.mat->IsTextCursorDrawn(), !on);
    }
    // Drawn in the view only: the mat's frame never holds the line.
    cairo_surface_t* image = w.f.mat->CreateViewImage();
    ASSERT_NE(image, nullptr);
    const QImage frame(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                       cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image),
                       QImage::Format_RGB32);
    w.f.mat->OnViewTextCursorTimer();
    EXPECT_TRUE(DarkNear(w.Shot("caret_again"), int(x), int(y)));
    EXPECT_FALSE(DarkNear(frame, int(x), int(y)));
    cairo_surface_destroy(image);

    w.f.mat->ShowTextCursor(false);
    EXPECT_FALSE(view->IsTextCursorTimerRunning());
    EXPECT_FALSE(DarkNear(w.Shot("caret_off"), int(x), int(y)));
    // A late tick does not bring it back.
    w.f.mat->OnViewTextCursorTimer();
    EXPECT_FALSE(DarkNear(w.Shot("caret_late_tick"), int(x), int(y)));
}

TEST(MatViewTextCursor, FollowsTheScrollAndTheZoom)
{
    MatWindow w;
    w.f.mat->SetZoom(2.0);
    w.f.mat->SetScrollPosition(100, 40);
    w.f.mat->UpdateView(0);
    w.f.mat->SetTextCursorLine(2.5 * 96, 2.0 * 96, 2.5 * 96, 2.5 * 96);
    w.f.mat->ShowTextCursor(true);
    long x = 0, y = 0;
    w.f.View(2.5, 2.25, &x, &y);
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    EXPECT_TRUE(DarkNear(w.Shot("caret_zoomed"), int(x), int(y)));
    const CQV_Rect<long>& box = w.f.mat->GetTextCursorViewBox();
    EXPECT_NEAR(double(box.left + 8), double(x), 1.0);
    w.f.mat->ShowTextCursor(false);
}

TEST(MatViewImage, IsACopyOfTheOffscreenLayerAsItStands)
{
    MatWindow w;
    w.f.Square(1, 1, 2, 1.5);
    w.f.mat->UpdateView(0);
    cairo_surface_t* layer = w.f.mat->GetOffscreenLayer().GetSurface();
    cairo_surface_t* image = w.f.mat->CreateViewImage();
    ASSERT_NE(image, nullptr);
    cairo_surface_flush(layer);
    const int height = cairo_image_surface_get_height(layer);
    const int bytes = cairo_image_surface_get_width(layer) * 4;
    ASSERT_EQ(cairo_image_surface_get_width(image), cairo_image_surface_get_width(layer));
    ASSERT_EQ(cairo_image_surface_get_height(image), height);
    auto rowsEqual = [&] {
        for (int row = 0; row < height; ++row)
            if (std::memcmp(cairo_image_surface_get_data(image) + row * cairo_image_surface_get_stride(image),
                            cairo_image_surface_get_data(layer) + row * cairo_image_surface_get_stride(layer),
                            size_t(bytes)) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(rowsEqual());
    // Later changes of the layer leave the image as it was.
    w.f.Square(5, 3, 2, 2);
    w.f.mat->UpdateView(0);
    EXPECT_FALSE(rowsEqual());
    cairo_surface_destroy(image);
}

TEST(MatViewWheel, AltWheelZoomsByATenthNotBelowATenth)
{
    struct Case {
        double from;
        int delta;
        double to;
    };
    for (const Case c : {Case{1.0, 120, 1.1}, Case{1.0, -120, 0.9}, Case{0.15, -120, 0.1}, Case{0.1, -120, 0.1}}) {
        MatWindow w;
        // The workspace steps from the document's zoom.
        w.f.doc->SetZoom(c.from);
        w.f.mat->SetZoom(c.from);
        const QPointF at(300, 300);
        QWheelEvent wheel(at, w.view->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          Qt::AltModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view, &wheel);
        EXPECT_TRUE(wheel.isAccepted()) << c.from << " " << c.delta;
        EXPECT_NEAR(w.f.mat->GetZoom(), c.to, 1e-9) << c.from << " " << c.delta;
        // Without Alt the wheel is left to the scroll view.
        QWheelEvent plain(at, w.view->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view, &plain);
        EXPECT_NEAR(w.f.mat->GetZoom(), c.to, 1e-9);
    }
}

} // namespace

namespace {

// The pixels of a box of the view, and whether any of them differ between two shots.
bool BoxDiffers(const QImage& a, const QImage& b, const CQV_Rect<long>& box)
{
    for (long y = std::max(0L, box.top); y < std::min<long>(a.height(), box.bottom); ++y)
        for (long x = std::max(0L, box.left); x < std::min<long>(a.width(), box.right); ++x)
            if (a.pixel(int(x), int(y)) != b.pixel(int(x), int(y)))
                return true;
    return false;
}

// The real 0.5-second timer: the cursor's box is drawn on one tick and erased on the
// next, and nothing outside the box changes.
TEST(MatViewTextCursor, TheTimerDrawsOnOneTickAndErasesOnTheNext)
{
    MatWindow w;
    w.f.mat->UpdateView(0);
    w.f.mat->SetTextCursorLine(3.3 * 96, 2.2 * 96, 3.3 * 96, 2.6 * 96);
    const QImage before = w.Shot("timer_before");
    w.f.mat->ShowTextCursor(true);
    auto* timer = w.view->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 500);
    std::vector<QImage> shots;
    QElapsedTimer clock;
    clock.start();
    // After the view's own handler, which asked the mat to blink.
    QObject::connect(timer, &QTimer::timeout, w.view, [&] {
        shots.push_back(w.view->grab().toImage().convertToFormat(QImage::Format_RGB32));
    });
    while (shots.size() < 4 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(shots.size(), 4u);
    const CQV_Rect<long>& box = w.f.mat->GetTextCursorViewBox();
    ASSERT_GT(box.Width(), 0);
    const CQV_Rect<long> whole(0, 0, before.width(), before.height());
    for (size_t i = 0; i + 1 < shots.size(); ++i) {
        SCOPED_TRACE(i);
        // Drawn, then erased: the box changes on every tick ...
        EXPECT_TRUE(BoxDiffers(shots[i], shots[i + 1], box));
        // ... and nothing else does: outside the box the shots are alike.
        QImage a = shots[i], b = shots[i + 1];
        for (QImage* img : {&a, &b})
            for (long y = box.top; y < box.bottom; ++y)
                for (long x = box.left; x < box.right; ++x)
                    img->setPixel(int(x), int(y), 0);
        EXPECT_FALSE(BoxDiffers(a, b, whole));
    }
    // Every other tick is the picture without the cursor.
    const bool firstErased = !BoxDiffers(shots[0], before, box);
    EXPECT_EQ(!BoxDiffers(shots[2], before, box), firstErased);
    EXPECT_NE(!BoxDiffers(shots[1], before, box), firstErased);
    w.f.mat->ShowTextCursor(false);
}

} // namespace
