#include "platform/QV_Application.h"
#include "platform/QV_UiGapMeter.h"

#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/syslog_sink.h>
#include <spdlog/spdlog.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "toolkit/core/QV_Resources.h"

namespace {

// Qt warns and falls back to a shared folder when the session has no runtime
// folder (a root shell, a container): give it our private temporary folder.
void EnsureRuntimeFolder()
{
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime && *pszRuntime)
        return;
    CQV_Path folder;
    if (QV_GetTempFolderPath(&folder))
        setenv("XDG_RUNTIME_DIR", folder.GetPathText(), 1);
}

// Qt's and the toolkit's messages go to the program's log, not to the terminal.
void LogQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const std::string text = message.toStdString();
    switch (type) {
    case QtDebugMsg: spdlog::debug("{}", text); break;
    case QtInfoMsg: spdlog::info("{}", text); break;
    case QtWarningMsg: spdlog::warn("{}", text); break;
    case QtCriticalMsg: spdlog::error("{}", text); break;
    case QtFatalMsg:
        spdlog::critical("{}", text);
        spdlog::default_logger()->flush();
        std::abort();
    }
}

const char* YesNo(bool yes)
{
    return yes ? "YES" : "NO";
}

bool OnMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The logs live with the user's other state, not in the data folders.
CQV_Path DefaultLogFolder()
{
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/state";
    }
    return CQV_Path((base + "/Orvane/Logs").c_str());
}

// The main window never closes by itself: the delegate decides.
class QV_MainWindow : public QMainWindow {
public:
    explicit QV_MainWindow(QV_ApplicationDelegate* pDelegate) : m_pDelegate(pDelegate)
    {
        setWindowTitle("Mivora");
        // Made before the workspace so that its menus have a bar to go into.
        (void)menuBar();
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        if (m_bMayClose) {
            pEvent->accept();
            return;
        }
        // The prompts of the workspace run inside ShouldClose; until it agrees the window stays.
        pEvent->ignore();
        if (m_pDelegate && !m_pDelegate->ShouldClose())
            return;
        m_bMayClose = true;
        pEvent->accept();
        QV_TerminateApplication();
    }

private:
    QV_ApplicationDelegate* m_pDelegate;
    bool m_bMayClose = false;
};

// Files the desktop hands over while the program runs.
class QV_FileOpenFilter : public QObject {
public:
    explicit QV_FileOpenFilter(QV_Application* pApp) : m_pApp(pApp) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::FileOpen) {
            const QString file = static_cast<QFileOpenEvent*>(pEvent)->file();
            if (!file.isEmpty())
                m_pApp->OpenFiles({CQV_Path(file.toUtf8().constData())});
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QV_Application* m_pApp;
};

} // namespace

struct QV_Application::AppDelegate {
    QV_ApplicationDelegate* pDelegate = nullptr;
    std::vector<CQV_Path> m_PendingOpenPaths;
    bool m_bWorkspaceRunning = false;
    QPointer<QV_MainWindow> window;
    // The workspace's view in the main window, once loaded.
    QPointer<QWidget> m_WorkspaceViewController;
    // Listens for later starts of the program.
    std::unique_ptr<QLocalServer> instanceServer;
    // Queued completions go to this object: gone with the application, they are dropped.
    std::unique_ptr<QObject> completionTarget;
    std::unique_ptr<QV_FileOpenFilter> fileOpenFilter;
    QThreadPool startupPool;

    void CompleteStartUp();
    void Open(const CQV_Path& path);
};

QV_Application::QV_Application(QV_ApplicationDelegate* pDelegate) : d(std::make_unique<AppDelegate>())
{
    d->pDelegate = pDelegate;
    d->completionTarget = std::make_unique<QObject>();
    d->fileOpenFilter = std::make_unique<QV_FileOpenFilter>(this);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(d->fileOpenFilter.get());
}

QV_Application::~QV_Application()
{
    d->startupPool.waitForDone();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(d->fileOpenFilter.get());
    delete d->window.data();
}

void QV_Application::WillFinishLaunching()
{
    d->m_bWorkspaceRunning = false;
    QV_ConfigureLogging(DefaultLogFolder());
    if (d->pDelegate)
        d->pDelegate->WillFinishLaunching();
}

void QV_Application::DidFinishLaunching()
{
    if (d->pDelegate)
        d->pDelegate->DidFinishLaunching();
    // The start-up operation runs off the main thread; its completion comes back
    // through the event loop, so the splash screen is drawn before the workspace is built.
    QObject* target = d->completionTarget.get();
    AppDelegate* priv = d.get();
    d->startupPool.start([target, priv] {
        spdlog::info("loadStartUpObjects running on main thread? ANS - {}", YesNo(OnMainThread()));
        QMetaObject::invokeMethod(target, [priv] { priv->CompleteStartUp(); }, Qt::QueuedConnection);
    });
}

void QV_Application::AppDelegate::CompleteStartUp()
{
    spdlog::info("startUpCompletionOperation main thread? ANS - {}", YesNo(OnMainThread()));
    window = new QV_MainWindow(pDelegate);
    if (pDelegate)
        pDelegate->LoadMainWindow(window.data());
    m_WorkspaceViewController = window->centralWidget();
    // Keeps its origin, takes the start-up size.
    window->resize(900, 700);
    if (pDelegate)
        pDelegate->HideSplashScreen();
    spdlog::info("Now you can open/show the application main screen");
    window->show();
    window->raise();
    window->activateWindow();
    window->update();
    if (pDelegate)
        pDelegate->StartWorkspace();
    m_bWorkspaceRunning = true;
    const std::vector<CQV_Path> paths = std::move(m_PendingOpenPaths);
    m_PendingOpenPaths.clear();
    for (const CQV_Path& path : paths)
        Open(path);
}

void QV_Application::AppDelegate::Open(const CQV_Path& path)
{
    if (pDelegate)
        pDelegate->OpenFile(path);
}

void QV_Application::OpenFiles(const std::vector<CQV_Path>& paths)
{
    for (const CQV_Path& path : paths) {
        if (d->m_bWorkspaceRunning)
            d->Open(path);
        else
            d->m_PendingOpenPaths.push_back(path);
    }
}

bool QV_Application::IsWorkspaceRunning() const
{
    return d->m_bWorkspaceRunning;
}

void* QV_Application::GetMainWindow() const
{
    return d->window.data();
}

bool QV_Application::RequestClose()
{
    return d->window && d->window->close();
}

namespace {

// The paths a later start sends, each ended by a NUL (no path holds one); more than
// this is no start of ours.
constexpr qint64 kMaxHandOverBytes = 1 << 20;

bool PeerIsThisUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

std::vector<CQV_Path> HandedOverPaths(const QByteArray& bytes)
{
    std::vector<CQV_Path> paths;
    for (const QByteArray& part : bytes.split('\0')) {
        // Only whole absolute paths: the sender made them so.
        if (!part.isEmpty() && part.startsWith('/'))
            paths.emplace_back(part.constData());
    }
    return paths;
}

} // namespace

bool QV_Application::ListenForOtherStarts(const CQV_Path& socket)
{
    if (socket.GetPathString().empty())
        return false;
    const QString name = QString::fromStdString(socket.GetPathString());
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nothing answered on it (the caller asked first): a socket left by a crash.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        spdlog::warn("later starts cannot reach this one: {}", server->errorString().toStdString());
        return false;
    }
    QLocalServer* listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [this, listening] {
        while (QLocalSocket* peer = listening->nextPendingConnection()) {
            if (!PeerIsThisUser(*peer)) {
                spdlog::warn("a start of another user was refused");
                peer->abort();
                peer->deleteLater();
                continue;
            }
            auto received = std::make_shared<QByteArray>();
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, received] {
                received->append(peer->readAll());
                if (received->size() > kMaxHandOverBytes)
                    peer->abort();
            });
            QObject::connect(peer, &QLocalSocket::disconnected, peer, [this, peer, received] {
                received->append(peer->readAll());
                const std::vector<CQV_Path> paths =
                    received->size() <= kMaxHandOverBytes ? HandedOverPaths(*received) : std::vector<CQV_Path>();
                peer->deleteLater();
                if (!paths.empty()) {
                    OpenFiles(paths);
                } else if (d->window) {
                    d->window->showNormal();
                    d->window->raise();
                    d->window->activateWindow();
                }
            });
        }
    });
    d->instanceServer = std::move(server);
    return true;
}

CQV_Path QV_InstanceSocketPath()
{
    EnsureRuntimeFolder();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return CQV_Path();
    // One per display: a start on another display opens its own window.
    std::string display;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            display = value;
            break;
        }
    }
    std::string name = "mivora";
    for (char c : display)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return CQV_Path((std::string(runtime) + "/" + name + ".socket").c_str());
}

bool QV_PassToRunningInstance(const CQV_Path& socket, const std::vector<CQV_Path>& files)
{
    if (socket.GetPathString().empty())
        return false;
    QLocalSocket peer;
    peer.connectToServer(QString::fromStdString(socket.GetPathString()));
    if (!peer.waitForConnected(1000))
        return false;
    QByteArray bytes;
    for (const CQV_Path& file : files) {
        bytes.append(file.GetPathString().c_str());
        bytes.append('\0');
    }
    if (!bytes.isEmpty())
        peer.write(bytes);
    bool sent = bytes.isEmpty() || peer.waitForBytesWritten(3000);
    while (sent && peer.bytesToWrite() > 0)
        sent = peer.waitForBytesWritten(3000);
    peer.disconnectFromServer();
    if (peer.state() != QLocalSocket::UnconnectedState)
        peer.waitForDisconnected(1000);
    return sent;
}


int QV_RunApplication(int argc, char** argv, QV_ApplicationDelegate* pDelegate)
{
    EnsureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mivora");
    QApplication::setOrganizationName("Mivora");
    QApplication::setDesktopFileName("mivora");
    // Only the workspace ends the program (after its save prompts).
    QApplication::setQuitOnLastWindowClosed(false);
    // For runs that look at how smooth the window stays (MIVORA_UI_GAPS_LOG).
    QV_StartUiGapLogFromEnvironment();
    QV_StartUiLateTickLogFromEnvironment();

    QV_Application application(pDelegate);

    // What is left after Qt took its own options: the files to open ("--" ends the options).
    std::vector<CQV_Path> files;
    bool bOptionsEnded = false;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!bOptionsEnded && arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (!bOptionsEnded && arg.startsWith('-'))
            continue;
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(arg.toStdString(), ec);
        files.emplace_back(ec ? arg.toUtf8().constData() : absolute.c_str());
    }
    // One program per user and display: a later start hands its files over and ends.
    const CQV_Path socket = QV_InstanceSocketPath();
    if (QV_PassToRunningInstance(socket, files))
        return 0;
    application.WillFinishLaunching();
    application.ListenForOtherStarts(socket);
    application.OpenFiles(files);

    application.DidFinishLaunching();
    const int status = app.exec();
    if (pDelegate)
        pDelegate->WillTerminate();
    return status;
}

void QV_TerminateApplication()
{
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool QV_ConfigureLogging(const CQV_Path& folder)
{
    try {
        std::vector<spdlog::sink_ptr> sinks;
        sinks.push_back(std::make_shared<spdlog::sinks::syslog_sink_mt>("mivora", LOG_PID, LOG_USER, false));
        std::error_code ec;
        std::filesystem::create_directories(folder.GetPathString(), ec);
        // A new file each day at midnight; the seven newest are kept.
        if (!ec)
            sinks.push_back(std::make_shared<spdlog::sinks::daily_file_sink_mt>(
                folder.GetPathString() + "/mivora.log", 0, 0, false, 7));
        auto logger = std::make_shared<spdlog::logger>("mivora", sinks.begin(), sinks.end());
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
        spdlog::set_default_logger(logger);
        qInstallMessageHandler(&LogQtMessage);
        return !ec;
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("logging to {} failed: {}", folder.GetPathString(), e.what());
        return false;
    }
}
