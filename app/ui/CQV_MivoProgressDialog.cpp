/*
 * Runs a modal progress window for a job that may report from another thread. Opening it clears
 * the state flags, starts the timer and then the work. Each setter stores its value in the
 * progress base and asks for a refresh, which is drawn at once on the main thread or queued to it
 * from elsewhere. Cancel only raises a flag; the window ends on the first timer tick that finds
 * m_bDone set.
 */
#include "app/ui/CQV_MivoProgressDialog.h"

#include <atomic>

#include "app/ui/CQV_MivoCutUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

#include "toolkit/ui/CQVNS_MainThread.h"
#include "app/bridges/CQV_MivoProgressWindow.h"

// What a queued refresh holds: the window may be gone by the time it runs.
struct CQV_MivoProgressDialog::ViewLink {
    CQV_MivoProgressDialog* pOwner = nullptr;  // cleared on the main thread
    // True while a refresh waits on the main thread, so that further reports need not queue their
    // own.
    std::atomic<bool> bQueued{false};
};

CQV_MivoProgressDialog::CQV_MivoProgressDialog() : m_pLink(std::make_shared<ViewLink>())
{
    m_pLink->pOwner = this;
}

CQV_MivoProgressDialog::CQV_MivoProgressDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoCutUI* pCutUI)
    : CQV_MivoProgressDialog()
{
    m_pWorkspace = pWorkspace;
    m_pCutUI = pCutUI;
    // The controller runs the window itself, once per job.
    QV_InstallProgressWindow(this, [this] { return CQV_MivoProgress::GetPos(); });
}

CQV_MivoProgressDialog::~CQV_MivoProgressDialog()
{
    // A refresh still queued shares the link, finds no owner and does nothing.
    m_pLink->pOwner = nullptr;
}

int64_t CQV_MivoProgressDialog::Run(void* pParent)
{
    QV_InstallProgressWindow(this, [this] { return CQV_MivoProgress::GetPos(); });
    const int64_t code = DoModal(QV_GetAppInstance(), kQV_ProgressWindowController, pParent, 0, nullptr);
    // Also covers a window that was ended without EndWithResult.
    m_bShown = false;
    return code;
}

bool CQV_MivoProgressDialog::AttachControls()
{
    AttachControl(QV_FourCC("sSta"), &m_Status);
    AttachControl(QV_FourCC("pbCt"), &m_Bar);
    AttachControl(QV_FourCC("not!"), &m_Cancel);
    AttachControl(QV_FourCC("bPau"), &m_Pause);
    return true;
}

bool CQV_MivoProgressDialog::OnInitDialog()
{
    AttachControls();
    m_bShown = true;
    // The flags are cleared before StartWork; clearing them later could wipe out the m_bDone of a
    // quick job, and the timer would then never end the window.
    m_bCancelled = false;
    m_bPaused = false;
    m_bPauseAck = false;
    m_bDone = false;
    m_Pause.Show(!m_bNoPause);
    RefreshViews();
    QV_StartProgressTimer(this);
    StartWork();
    return true;
}

void CQV_MivoProgressDialog::StartWork()
{
    // A cut job takes precedence over the workspace. Its status and position are reset first, so
    // the window does not open with the values of an earlier job.
    if (m_pCutUI) {
        CQV_MivoProgress::SetStatus(CQV_String());
        CQV_MivoProgress::SetPos(0);
        RefreshViews();
        m_pCutUI->StartCutThread();
    } else if (m_pWorkspace) {
        m_pWorkspace->OnProgressWindowOpened();
    }
}

void CQV_MivoProgressDialog::EndWithResult(int64_t code)
{
    // Stopped first, so no later tick tries to end the window again.
    QV_KillProgressTimer(this);
    m_bShown = false;
    EndDialog(code);
}

void CQV_MivoProgressDialog::RefreshViews()
{
    if (!m_bShown)
        return;
    // Through the window bridge, with the values the worker last reported.
    QV_SetProgressStatus(this, GetStatus().GetString());
    QV_SetProgressRange(this, m_nLow, m_nHigh);
    QV_SetProgress(this, m_nPos);
    // Pause needs Cancel too: a paused job must be stoppable.
    QV_SetProgressButtons(this, m_bCanCancel, m_bCanPause && m_bCanCancel);
}

void CQV_MivoProgressDialog::RequestRefresh()
{
    if (QV_IsMainThread()) {
        RefreshViews();
        return;
    }
    // If 100 reports arrive before the main thread runs, the first queues a refresh and the other
    // 99 return here; that one refresh shows the latest values.
    if (m_pLink->bQueued.exchange(true))
        return;
    std::shared_ptr<ViewLink> link = m_pLink;
    QV_RunOnMainThread(
        [link] {
            // Cleared before drawing: a report that arrives during the redraw then queues another,
            // where clearing afterwards could lose the last value.
            link->bQueued = false;
            if (link->pOwner)
                link->pOwner->RefreshViews();
        },
        false);
}

void CQV_MivoProgressDialog::Reset()
{
    CQV_MivoProgress::Reset();
    QV_KillProgressTimer(this);
    QV_StartProgressTimer(this);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetStatus(const CQV_String& text)
{
    CQV_MivoProgress::SetStatus(text);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetRange(long low, long high)
{
    CQV_MivoProgress::SetRange(low, high);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetPos(long pos)
{
    CQV_MivoProgress::SetPos(pos);
    RequestRefresh();
}

void CQV_MivoProgressDialog::Increment(long delta)
{
    CQV_MivoProgress::Increment(delta);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetCanCancel(bool can)
{
    CQV_MivoProgress::SetCanCancel(can);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetCanPause(bool can)
{
    CQV_MivoProgress::SetCanPause(can);
    RequestRefresh();
}

void CQV_MivoProgressDialog::Cancel()
{
    // The buttons go dead, so a cancel cannot be taken back or the job paused while it winds down.
    m_bCanCancel = false;
    m_Cancel.Enable(false);
    m_Pause.Enable(false);
    m_bCancelled = true;
}

int CQV_MivoProgressDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        Cancel();
        return 1;
    }
    if (command == QV_FourCC("bPau") && m_bCanPause) {
        const bool paused = !m_bPaused;
        SetPaused(paused);
        m_Pause.SetTextId(paused ? 1142ul : 1141ul);
        return 1;
    }
    return 0;
}

bool CQV_MivoProgressDialog::OnClose()
{
    // Closing the window asks the worker to stop; the window stays until it has.
    if (m_bCanCancel)
        Cancel();
    return true;
}

void CQV_MivoProgressDialog::OnTimer(uint64_t timerId, void*)
{
    if (timerId == kQV_ProgressTimerId)
        OnProgressTimer();
}

void CQV_MivoProgressDialog::OnProgressTimer()
{
    if (!m_bDone)
        return;
    // The result depends on the flag alone: a cancel that comes after the work is done but before
    // this tick still ends as cancelled.
    EndWithResult(int64_t(m_bCancelled ? QV_FourCC("not!") : QV_FourCC("ok  ")));
}
