#pragma once
// The progress window shown while a worker thread runs, the record handed to it
// before the worker starts, and the worker's wait until it is on screen.

#include <atomic>
#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_ThreadPleaseWaitUI;

// The please-wait window: a status line, a progress bar and Cancel. End,
// Finish, SetStatus and SetCanCancel may be called from the worker; they run
// on the main thread and the worker waits until they have. Once the window's
// run has ended they are dropped.
class CQV_PleaseWaitDialog : public CQV_Dialog {
public:
    ~CQV_PleaseWaitDialog() override;
    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pResultDelegate) override;
    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Closing the window is Cancel, and only possible when Cancel is.
    bool OnClose() override;
    virtual void End(int64_t code);
    virtual void SetCanCancel(bool canCancel);
    void Finish();
    void SetStatus(const CQV_String& text);
    void SetStatusId(unsigned long textId);

    CQV_ControlStaticText m_Status;
    CQV_ControlProgressBar m_Progress;
    CQV_ControlButton m_Cancel;

protected:
    std::atomic<bool> m_bCanCancel{false}; // set by workers, read on the main thread
    CQV_MainThreadGate m_Gate;
};

// Installs the please-wait window of worker jobs run by the toolkit core.
void QV_InstallPleaseWaitWindow();

class CQV_ProgressHUDSettings {
public:
    CQV_ProgressHUDSettings() = default;

    int64_t m_Value = 0;
    CQV_AppInstance* m_pAppInstance = nullptr;
    void* m_pParentWindow = nullptr;
};

class CQV_ProgressHUD {
public:
    CQV_ProgressHUD() = default;
    virtual ~CQV_ProgressHUD() = default;
    // Runs the window modally for one job; true once the run has ended.
    bool Show(const CQV_ProgressHUDSettings& settings);
    // True once the embedded please-wait window exists natively and is shown.
    bool IsVisible();
    // Ends the run with 'ok  ' (callable from the worker).
    bool Hide();

    int64_t m_Value = 0;
    CQV_PleaseWaitDialog m_PleaseWait;
};

// Runs on the main thread for a worker (context: its CQV_DialogWorkerThreadParams)
// and returns once the worker's progress window is visible. Events keep being
// served meanwhile; a window that never appears ends the wait after a time-out.
void Mivo_WaitUntilProgressVisible(void* pContext);

// The wait itself: true when the window became visible within the time.
bool QV_WaitUntilProgressVisible(CQV_ProgressHUD* pProgress, int nTimeoutMs);
