// The mat driven by real X input: a window on an X server (Xvfb in the tests), the
// pointer moved and pressed by xdotool. A drag with the selection tool must move the
// object by the drag distance. Exit code 0 on success, 1 on a wrong result, 2 when the
// events never arrived.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "MatTestFixture_p.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("mat");
    window.resize(900, 700);
    mivora_test::MatFixture f(900, 700, false);
    if (!f.mat->Attach(&window)) {
        std::fprintf(stderr, "the mat view could not be made\n");
        return 1;
    }
    auto* view = static_cast<QWidget*>(f.mat->GetViewBridge()->GetNativeView());
    view->setGeometry(0, 0, 900, 700);
    f.Start();
    CQV_MivoObject* square = f.Square(2, 2, 1, 1);
    f.mat->UpdateView(0);
    window.show();

    long x = 0, y = 0;
    f.View(2.5, 2.5, &x, &y);
    // xdotool runs beside the event loop, which must keep serving the X events. The
    // command is built without Qt strings: this program also loads an older Qt through
    // other libraries, and inline Qt string code here would stand in for that one's.
    std::atomic<int> done{0};
    std::thread driver;
    int result = 2;
    QTimer::singleShot(700, &app, [&] {
        const unsigned long id = static_cast<unsigned long>(window.winId());
        auto at = [id](long px, long py) {
            return " mousemove --sync --window " + std::to_string(id) + " " + std::to_string(px) + " " +
                   std::to_string(py);
        };
        const std::string command = "xdotool" + at(x, y) + " sleep 0.2 mousedown 1 sleep 0.2" + at(x + 48, y + 24) +
                                    " sleep 0.2" + at(x + 96, y + 48) + " sleep 0.2 mouseup 1";
        driver = std::thread([command, &done] { done = std::system(command.c_str()) == 0 ? 1 : 2; });
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (done == 0)
            return;
        poll.stop();
        QTimer::singleShot(500, &app, [&] {
            const CQV_Rect<double> b = mivora_test::MatFixture::Inches(square);
            const bool moved = std::fabs(b.left - 3.0) < 1e-9 && std::fabs(b.top - 2.5) < 1e-9;
            std::printf("square at %.4f, %.4f (expected 3.0000, 2.5000)\n", b.left, b.top);
            result = moved ? 0 : (b.left == 2.0 && b.top == 2.0 ? 2 : 1);
            app.quit();
        });
    });
    poll.start(100);
    QTimer::singleShot(20000, &app, [&] { app.quit(); });
    app.exec();
    if (driver.joinable())
        driver.join();
    return result;
}
