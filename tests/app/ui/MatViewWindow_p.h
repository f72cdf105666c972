#pragma once
// The mat control attached to a native view in a window of 900 x 700 pixels, with
// mouse events and screenshots as a user makes and sees them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "MatTestFixture_p.h"
#include "app/bridges/CQVNS_MivoMatView.h"
#include "tests/support/ui/TestQtApp.h"

namespace mivora_test {

struct MatViewWindow {
    QApplication* app = QV_TestQtApp();  // before any widget
    QWidget window;
    MatFixture f{900, 700, false};
    QWidget* view = nullptr;

    MatViewWindow()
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

}  // namespace mivora_test
