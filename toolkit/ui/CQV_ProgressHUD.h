#pragma once
// The progress window shown while a worker thread runs, the record handed to it
// before the worker starts, and the worker's wait until it is on screen.

#include <cstdint>

#include "toolkit/ui/CQV_Dialog.h"

class CQV_ProgressHUDSettings {
public:
    CQV_ProgressHUDSettings() = default;

    int64_t m_Value = 0;
    CQV_AppInstance* m_pAppInstance = nullptr;
    void* m_pParentWindow = nullptr;
};

class CQV_ProgressHUD {
public:
    // True once the embedded please-wait window exists natively and is shown.
    bool IsVisible();

    CQV_Dialog m_PleaseWait;
};

// Runs on the main thread for a worker (context: its CQV_DialogWorkerThreadParams)
// and returns once the worker's progress window is visible. Events keep being
// served meanwhile; a window that never appears ends the wait after a time-out.
void Mivo_WaitUntilProgressVisible(void* pContext);

// The wait itself: true when the window became visible within the time.
bool QV_WaitUntilProgressVisible(CQV_ProgressHUD* pProgress, int nTimeoutMs);
