// The mat's Space hand driven by real X input: with the Space bar held down by
// xdotool, a drag scrolls the mat by the drag, and releasing Space brings back the
// selection tool. Exit code 0 on success, 1 on a wrong result, 2 when the events
// never arrived.

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
    window.setWindowTitle("mat keys");
    window.resize(900, 700);
    mivora_test::MatFixture f(900, 700, false);
    if (!f.mat->Attach(&window)) {
        std::fprintf(stderr, "the mat view could not be made\n");
        return 1;
    }
    auto* view = static_cast<QWidget*>(f.mat->GetViewBridge()->GetNativeView());
    view->setGeometry(0, 0, 900, 700);
    f.Start();
    f.workspace.SetMatScrollRange(3000, 3000);
    f.workspace.ScrollMatTo(400, 300);
    window.show();

    // xdotool runs beside the event loop, which must keep serving the X events; the
    // command is built without Qt strings (see the other xdotool check).
    std::atomic<int> done{0};
    std::thread driver;
    int result = 2;
    QTimer::singleShot(700, &app, [&] {
        const std::string id = std::to_string(static_cast<unsigned long>(window.winId()));
        auto at = [&id](long px, long py) {
            return " mousemove --sync --window " + id + " " + std::to_string(px) + " " + std::to_string(py);
        };
        const std::string command = "xdotool" + at(300, 300) + " click 1 windowfocus --sync " + id +
                                    " sleep 0.3 keydown space sleep 0.3 mousedown 1 sleep 0.2" + at(315, 310) +
                                    " sleep 0.2" + at(330, 320) + " sleep 0.2 mouseup 1 sleep 0.2 keyup space";
        driver = std::thread([command, &done] { done = std::system(command.c_str()) == 0 ? 1 : 2; });
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (done == 0)
            return;
        poll.stop();
        QTimer::singleShot(500, &app, [&] {
            long x = 0, y = 0;
            f.mat->GetScrollPosition(&x, &y);
            std::printf("scroll %ld, %ld (expected 370, 280), tool %d (expected 0)\n", x, y, int(f.mat->GetToolId()));
            const bool ok = x == 370 && y == 280 && f.mat->GetToolId() == 0 && !f.mat->HasTemporaryTool();
            result = ok ? 0 : (x == 400 && y == 300 ? 2 : 1);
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
