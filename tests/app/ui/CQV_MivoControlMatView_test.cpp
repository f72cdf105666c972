// The mat in its native view: what the screen shows is the mat's frame, and mouse
// events on the view reach the selection tool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "MatTestFixture_p.h"
#include "tests/support/TestQtApp.h"

using mivora_test::MatFixture;

namespace {

struct MatWindow {
    QApplication* app = QV_TestQtApp();  // before any widget
    QWidget window;
    MatFixture f{900, 700, false};
    QWidget* view = nullptr;

    MatWindow()
    {
        window.resize(900, 700);
        EXPECT_TRUE(f.mat->Attach(&window));
        view = static_cast<QWidget*>(f.mat->GetViewBridge()->GetNativeView());
        view->setGeometry(0, 0, 900, 700);
        f.Start();
        window.show();
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, long x, long y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local{double(x), double(y)};
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(view, &event);
    }
    QImage Shot(const char* name)
    {
        QApplication::processEvents();
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            shot.save(QString::fromUtf8((std::string(folder) + "/" + name + ".png").c_str()));
        return shot;
    }
};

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
