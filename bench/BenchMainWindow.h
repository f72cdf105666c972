#pragma once
// What the benchmarks that run the real program's main window share: a user who takes
// what the new project window offers, the application's set-up, and a wait that keeps
// the event loop turning.

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/Mivo_StartupHooks.h"
#include "platform/QV_Application.h"

// OK in the new project window, as a user who takes what it offers.
class BenchNewProjectOk : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            object->objectName() == QLatin1String("CQVNS_MivoNewProjectWindowController")) {
            auto* window = static_cast<QWidget*>(object);
            QTimer::singleShot(0, window, [window] {
                if (auto* ok = window->findChild<QPushButton*>("bOk"))
                    ok->click();
            });
        }
        return false;
    }
};

// Offscreen, with the shipped resources; call before the application is made.
inline void BenchMainWindowEnvironment(const char* resources)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("MIVORA_RESOURCES", resources, 0);
}

// The application as the program sets it up: it stays with no window, new projects are
// taken as offered, the start-up hooks are installed.
inline void BenchMainWindowSetUp(QApplication* app)
{
    QApplication::setQuitOnLastWindowClosed(false);
    app->installEventFilter(new BenchNewProjectOk(app));
    Mivo_InstallHooks();
}

// The application, of the given class, made once on first use.
template <class App = QApplication>
QApplication* BenchMainWindowApp(const char* resources)
{
    static QApplication* s_pApp = [resources] {
        BenchMainWindowEnvironment(resources);
        static int argc = 1;
        static char name[] = "mivora_bench";
        static char* argv[] = {name, nullptr};
        auto* app = new App(argc, argv);
        BenchMainWindowSetUp(app);
        return app;
    }();
    return s_pApp;
}

// A new home folder in /tmp for the program's settings and the user's folders; the
// caller removes it.
inline std::string BenchTempHome(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    const std::string home = made ? made : "/tmp";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    return home;
}

template <class F>
bool BenchPumpUntil(F&& done, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Starts the program as it starts for a user and opens a new project in it; the
// workspace, or null when the program did not start.
inline CQV_MivoWorkspaceDialog5* BenchStartWithNewProject(std::unique_ptr<CQV_MivoAppDelegate>& delegate,
                                                         std::unique_ptr<QV_Application>& app)
{
    delegate = std::make_unique<CQV_MivoAppDelegate>();
    app = std::make_unique<QV_Application>(delegate.get());
    app->DidFinishLaunching();
    BenchPumpUntil([&] { return app->IsWorkspaceRunning(); }, 60000);
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate->GetWorkspace());
    if (!workspace)
        return nullptr;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    BenchPumpUntil([&] { return workspace->GetCurrentPage() != nullptr; }, 10000);
    return workspace;
}

// Quits the program as the user does and removes its home folder.
inline void BenchQuitProgram(CQV_MivoWorkspaceDialog5* workspace, std::unique_ptr<CQV_MivoAppDelegate>& delegate,
                             std::unique_ptr<QV_Application>& app, const std::string& home)
{
    if (workspace)
        workspace->RunExitSequence();
    app.reset();
    delegate.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}
