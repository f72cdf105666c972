// Process-level start of the desktop application: owns the Qt application
// object and the main window so that nothing above this layer sees Qt. The
// application's own start-up steps come through a delegate.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class QV_ApplicationDelegate {
public:
    virtual ~QV_ApplicationDelegate() = default;
    // Before anything is shown.
    virtual void WillFinishLaunching() {}
    // Folders, settings and the splash screen; the main window does not exist yet.
    virtual void DidFinishLaunching() {}
    // Fills the hidden main window (a native window handle); false leaves it empty.
    virtual bool LoadMainWindow(void* pNativeWindow)
    {
        (void)pNativeWindow;
        return false;
    }
    virtual void HideSplashScreen() {}
    // The main window is on screen: the workspace starts.
    virtual void StartWorkspace() {}
    // A file the system asked to open, once the workspace runs.
    virtual void OpenFile(const CQV_Path& path) { (void)path; }
    // The user closes the main window or quits: true lets the application end.
    virtual bool ShouldClose() { return true; }
    // The event loop has ended.
    virtual void WillTerminate() {}
};

// What the application delegate does on the platform's side: launching, the
// start-up operation, the main window and files handed over by the system.
class QV_Application {
public:
    // The Qt application must exist; the delegate is not owned.
    explicit QV_Application(QV_ApplicationDelegate* pDelegate);
    QV_Application(const QV_Application&) = delete;
    QV_Application& operator=(const QV_Application&) = delete;
    ~QV_Application();

    void WillFinishLaunching();
    // Runs the delegate's launching steps, then the start-up operation off the
    // main thread; its completion builds and shows the main window.
    void DidFinishLaunching();
    // Files from the system: kept until the workspace runs, then opened in order.
    void OpenFiles(const std::vector<CQV_Path>& paths);
    bool IsWorkspaceRunning() const;
    // The main window (a native handle), null before the start-up completion.
    void* GetMainWindow() const;
    // The same as the user closing the main window; true when it closed.
    bool RequestClose();
    // Listens on the socket for the files of later starts of the program: they open as
    // files from the system do; a start without files brings the main window to the
    // front. Only a peer of the same user is heard.
    bool ListenForOtherStarts(const CQV_Path& socket);

    // The application delegate's own state on this side.
    struct AppDelegate;

private:
    std::unique_ptr<AppDelegate> d;
};

// Where the running program of this user and display listens: in the private
// runtime folder.
CQV_Path QV_InstanceSocketPath();
// A later start: hands the files to the program listening on the socket and answers
// true once they were sent; false when none listens there.
bool QV_PassToRunningInstance(const CQV_Path& socket, const std::vector<CQV_Path>& files);

// Runs the event loop with the main window until the user quits; returns the
// exit code. Arguments that are not options are files to open.
int QV_RunApplication(int argc, char** argv, QV_ApplicationDelegate* pDelegate);
// Ends the event loop once control returns to it.
void QV_TerminateApplication();
// Log to the system log and to a daily file in the folder (seven files kept).
bool QV_ConfigureLogging(const CQV_Path& folder);
