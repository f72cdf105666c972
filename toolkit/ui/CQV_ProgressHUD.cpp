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

void CQV_PleaseWaitDialog::End(int64_t code)
{
    QV_RunOnMainThread([this, code] { EndDialog(code); }, true);
}

void CQV_PleaseWaitDialog::Finish()
{
    End(int64_t(QV_FourCC("ok  ")));
}

void CQV_PleaseWaitDialog::SetCanCancel(bool canCancel)
{
    m_bCanCancel = canCancel;
    QV_RunOnMainThread([this, canCancel] { m_Cancel.Enable(canCancel); }, true);
}

void CQV_PleaseWaitDialog::SetStatus(const CQV_String& text)
{
    CQV_String copy(text);
    QV_RunOnMainThread([this, copy] { m_Status.SetText(copy.GetString(), false); }, true);
}

void CQV_PleaseWaitDialog::SetStatusId(unsigned long textId)
{
    CQV_String text;
    text.LoadString(textId);
    SetStatus(text);
}

// ---- the window of the core's worker jobs ----

namespace {
class CQV_ThreadPleaseWaitDialog : public CQV_PleaseWaitDialog, public CQV_PleaseWaitWindow {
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
        if (command == QV_FourCC("not!") && m_pOwner)
            m_pOwner->SetResult(1);
        return CQV_PleaseWaitDialog::OnCommand(command, pResult);
    }
    long DoModal(const char* controllerName, void* parentWindow, long parameter) override
    {
        m_bCanCancel = true;
        return long(CQV_Dialog::DoModal(QV_GetAppInstance(), controllerName, parentWindow, parameter, nullptr));
    }
    void EndFromWorker() override { Finish(); }
    void StepProgress() override
    {
        QV_RunOnMainThread([this] { m_Progress.StepIt(); }, true);
    }
    void SetMessage(long textId) override { SetStatusId((unsigned long)textId); }

private:
    CQV_ThreadPleaseWaitUI* m_pOwner;
};

CQV_PleaseWaitWindow* MakePleaseWait(CQV_ThreadPleaseWaitUI* pOwner)
{
    return new CQV_ThreadPleaseWaitDialog(pOwner);
}
} // namespace

void QV_InstallPleaseWaitWindow()
{
    QV_SetPleaseWaitWindowFactory(&MakePleaseWait);
}

// ---- progress owner ----

bool CQV_ProgressHUD::Show(const CQV_ProgressHUDSettings& settings)
{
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
    auto* pParams = static_cast<CQV_DialogWorkerThreadParams*>(pContext);
    if (pParams && pParams->m_pProgress)
        QV_WaitUntilProgressVisible(pParams->m_pProgress, kWaitLimitMs);
}
