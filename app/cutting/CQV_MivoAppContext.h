#pragma once
// The application context the drivers read: the folder the debug logs of a send go to.
// The application shell owns it; until the shell fills it, the logs go to the private
// per-user temporary folder.
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

struct MIVO_APP_FOLDERS {
    CQV_Path logFolder;
};

struct MIVO_APP_CONTEXT {
    MIVO_APP_FOLDERS folders;
};

// The process-wide context; the owner argument is not used yet.
inline MIVO_APP_CONTEXT* Mivo_GetAppContext(void* /*owner*/)
{
    static MIVO_APP_CONTEXT context = [] {
        MIVO_APP_CONTEXT c;
        QV_GetAppTempFolderPath(&c.folders.logFolder);
        return c;
    }();
    return &context;
}
