/*
 * Runs a modal please-wait window on the main thread and lets a worker change or end it from
 * outside. The worker's calls pass through m_Gate, which the window's DoModal opens for the length
 * of the run. Worker jobs of the core reach the window through a proxy made by an installed
 * factory, while CQV_ProgressHUD embeds the window itself: its Show blocks until Hide or a cancel
 * ends the run. The wait functions at the end poll for the window's visibility and keep serving
 * events meanwhile.
 */
#include "toolkit/ui/CQV_ProgressHUD.h"

#include <chrono>

#include "toolkit/core/CQV_Thread.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {
// Long enough for any window to appear, short enough that a lost window does
// not freeze the program.
constexpr int kWaitLimitMs = 10000;
} // namespace

namespace {
constexpr const char* kController = "CQVNS_PleaseWaitWindowController";
constexpr int64_t kParameter = 2219;
} // namespace

// ---- window ----

CQV_PleaseWaitDialog::~CQV_PleaseWaitDialog()
{
    // The destructor body runs before the members are destroyed, so the gate closes while the
    // controls used by the gated lambdas still exist.
    m_Gate.Close();
}

int64_t CQV_PleaseWaitDialog::DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent,
                                      int64_t param, TQV_Delegate1<long>* pResultDelegate)
{
    m_Gate.Open();
    const int64_t code = CQV_Dialog::DoModal(pInstance, pControllerClass, pParent, param, pResultDelegate);
    m_Gate.Close();
    return code;
}

bool CQV_PleaseWaitDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

bool CQV_PleaseWaitDialog::AttachControls()
{
    AttachControl(QV_FourCC("sSta"), &m_Status);
    AttachControl(QV_FourCC("pbCt"), &m_Progress);
    AttachControl(QV_FourCC("not!"), &m_Cancel);
    return true;
}

bool CQV_PleaseWaitDialog::InitControls()
{
    m_Status.Clear();
    // Applies a flag that was set before the controls were attached, as the proxy's DoModal does.
    m_Cancel.Enable(m_bCanCancel);
    return true;
}

int CQV_PleaseWaitDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("not!"))
        return 0;
    End(int64_t(QV_FourCC("not!")));
    return 1;
}

bool CQV_PleaseWaitDialog::OnClose()
{
    if (m_bCanCancel)
        End(int64_t(QV_FourCC("not!")));
    // The window stays until the job or Cancel ends it.
    return true;
}

void CQV_PleaseWaitDialog::End(int64_t code)
{
    m_Gate.Run([this, code] { EndDialog(code); });
}

void CQV_PleaseWaitDialog::Finish()
{
    End(int64_t(QV_FourCC("ok  ")));
}

void CQV_PleaseWaitDialog::SetCanCancel(bool canCancel)
{
    // Stored outside the gate, so InitControls and OnClose see the value even when the gate drops
    // the call below.
    m_bCanCancel = canCancel;
    m_Gate.Run([this, canCancel] { m_Cancel.Enable(canCancel); });
}

void CQV_PleaseWaitDialog::SetStatus(const CQV_String& text)
{
    // The lambda holds its own copy of the text and does not rely on the caller's string.
    CQV_String copy(text);
    m_Gate.Run([this, copy] { m_Status.SetText(copy.GetString(), false); });
}

void CQV_PleaseWaitDialog::SetStatusId(unsigned long textId)
{
    CQV_String text;
    text.LoadString(textId);
    SetStatus(text);
}

// ---- the window of the core's worker jobs ----

namespace {
class CQV_ThreadPleaseWaitDialog : public CQV_PleaseWaitDialog {
public:
    explicit CQV_ThreadPleaseWaitDialog(CQV_ThreadPleaseWaitUI* pOwner) : m_pOwner(pOwner) {}

    bool InitControls() override
    {
        CQV_PleaseWaitDialog::InitControls();
        if (m_pOwner)
            m_pOwner->SignalShown();
        return true;
    }
    int OnCommand(uint64_t command, int64_t* pResult) override
    {
        // The owner gets its result before the base class ends the window, so the 1 is in place by
        // the time the modal run returns.
        if (command == QV_FourCC("not!") && m_pOwner)
            m_pOwner->SetResult(1);
        return CQV_PleaseWaitDialog::OnCommand(command, pResult);
    }
    void StepProgress()
    {
        m_Gate.Run([this] { m_Progress.StepIt(); });
    }

private:
    CQV_ThreadPleaseWaitUI* m_pOwner;
};

// What the core holds. The core deletes it on the worker thread, so the
// window itself goes on the main thread, after any work still queued for it.
class CQV_PleaseWaitWindowProxy : public CQV_PleaseWaitWindow {
public:
    explicit CQV_PleaseWaitWindowProxy(CQV_ThreadPleaseWaitUI* pOwner) : m_pDialog(new CQV_ThreadPleaseWaitDialog(pOwner))
    {
    }
    ~CQV_PleaseWaitWindowProxy() override
    {
        // The lambda captures the dialog pointer and not this, because the proxy may already be
        // gone when the deletion runs on the main thread.
        CQV_ThreadPleaseWaitDialog* dialog = m_pDialog;
        QV_RunOnMainThread([dialog] { delete dialog; }, false);
    }
    long DoModal(const char* controllerName, void* parentWindow, long parameter) override
    {
        // Jobs of the core can always be cancelled; the worker reads the result.
        m_pDialog->SetCanCancel(true);
        return long(m_pDialog->DoModal(QV_GetAppInstance(), controllerName, parentWindow, parameter, nullptr));
    }
    void EndFromWorker() override { m_pDialog->Finish(); }
    void StepProgress() override { m_pDialog->StepProgress(); }
    void SetMessage(long textId) override { m_pDialog->SetStatusId((unsigned long)textId); }

private:
    CQV_ThreadPleaseWaitDialog* m_pDialog;
};

CQV_PleaseWaitWindow* MakePleaseWait(CQV_ThreadPleaseWaitUI* pOwner)
{
    return new CQV_PleaseWaitWindowProxy(pOwner);
}
} // namespace

void QV_InstallPleaseWaitWindow()
{
    QV_SetPleaseWaitWindowFactory(&MakePleaseWait);
}

// ---- progress owner ----

bool CQV_ProgressHUD::Show(const CQV_ProgressHUDSettings& settings)
{
    // The run's code is dropped, so the true below does not tell a finished job from a cancelled
    // one.
    m_PleaseWait.DoModal(QV_GetAppInstance(), kController, settings.m_pParentWindow, kParameter, nullptr);
    return true;
}

bool CQV_ProgressHUD::Hide()
{
    m_PleaseWait.Finish();
    return true;
}

bool CQV_ProgressHUD::IsVisible()
{
    return m_PleaseWait.GetDialogImpl() != nullptr && m_PleaseWait.IsWindowVisible();
}

bool QV_WaitUntilProgressVisible(CQV_ProgressHUD* pProgress, int nTimeoutMs)
{
    if (!pProgress)
        return false;
    // Visibility is tested before the deadline: with a time-out of 0, a window already shown gives
    // true and a hidden one gives false without serving events. steady_clock keeps changes of the
    // system time out of the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!pProgress->IsVisible()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Without serving events nothing could ever show the window.
        CQVNS_ProcessPendingEvents(20);
    }
    return true;
}

void Mivo_WaitUntilProgressVisible(void* pContext)
{
    // A time-out is not reported to the caller, and a null context or progress returns at once.
    auto* pParams = static_cast<CQV_DialogWorkerThreadParams*>(pContext);
    if (pParams && pParams->m_pProgress)
        QV_WaitUntilProgressVisible(pParams->m_pProgress, kWaitLimitMs);
}
