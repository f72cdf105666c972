#include "platform/QV_Application.h"

#include <cstdlib>

#include <QApplication>
#include <QMainWindow>

#include "toolkit/core/CQV_Path.h"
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

} // namespace

int QV_RunApplication(int argc, char** argv)
{
    EnsureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mivora");
    QApplication::setOrganizationName("Mivora");

    // Until the workspace exists the program shows its empty main window.
    QMainWindow window;
    window.setWindowTitle("Mivora");
    window.resize(900, 700);
    window.show();
    return app.exec();
}
