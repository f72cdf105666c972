/*
 * Runs a modal progress window over values that a worker reports from its own thread. The setters
 * store a value in the progress object and then ask for a refresh, which is drawn at once on the
 * main thread and otherwise queued there through a small shared link that may outlive the window.
 * Cancel and Pause travel the other way, as flags. A press on Cancel does not close the window:
 * the timer polls the done flag and ends the run with a code chosen by the cancelled flag. The
 * second window adds three ticked lines, kept under a mutex.
 */
#include "app/ui/cutter/CQV_MivoProgressDialog.h"

#include <atomic>

#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

#include "toolkit/ui/CQVNS_MainThread.h"
#include "app/bridges/CQV_MivoProgressWindow.h"

namespace {
constexpr unsigned long kPauseButtonText = 1141;
constexpr unsigned long kResumeButtonText = 1142;
} // namespace

// What a queued refresh holds: the window may be gone by the time it runs.
struct CQV_MivoProgressDialog::ViewLink {
    CQV_MivoProgressDialog* pOwner = nullptr;  // cleared on the main thread
    // True from the moment a refresh is posted until it starts to run, so reports in between post
    // nothing more.
    std::atomic<bool> bQueued{false};
};

CQV_MivoProgressDialog::CQV_MivoProgressDialog() : m_pLink(std::make_shared<ViewLink>())
{
    m_pLink->pOwner = this;
}

CQV_MivoProgressDialog::CQV_MivoProgressDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutFlow* pCutUI)
    : CQV_MivoProgressDialog()
{
    m_pWorkspace = pWorkspace;
    m_pCutUI = pCutUI;
    // The controller runs the window itself, once per job.
    QV_InstallProgressWindow(this, [this] { return CQV_MivoProgress::GetPos(); });
}

CQV_MivoProgressDialog::~CQV_MivoProgressDialog()
{
    QV_KillProgressTimer(this);
    // A refresh that is still queued keeps the link alive, finds no owner in it and draws nothing.
    m_pLink->pOwner = nullptr;
}

int64_t CQV_MivoProgressDialog::Run(void* pParent)
{
    // The default constructor installs no bridge, so a window built with it is tied to its
    // controller here, before the modal loop starts.
    QV_InstallProgressWindow(this, [this] { return CQV_MivoProgress::GetPos(); });
    const int64_t code = DoModal(QV_GetAppInstance(), kQV_ProgressWindowController, pParent, 0, nullptr);
    m_bShown = false;
    return code;
}

bool CQV_MivoProgressDialog::AttachControls()
{
    AttachControl(QV_FourCC("sSta"), &m_textStatus);
    AttachControl(QV_FourCC("pbCt"), &m_barProgress);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("bPau"), &m_buttonPause);
    return true;
}

bool CQV_MivoProgressDialog::InitControls()
{
    // Set before RefreshViews, which returns at once for a window that is not shown.
    m_bShown = true;
    m_bPaused = false;
    m_bPausePressed = false;
    m_textStatus.Clear();
    m_barProgress.SetPos(0, true);
    m_buttonPause.SetTextId(kPauseButtonText);
    m_buttonPause.Show(!m_bNoPause);
    RefreshViews();
    ResetDisplay();
    return true;
}

bool CQV_MivoProgressDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    // Has to come last: InitControls clears the done flag, so work that started and ended before
    // it would lose its end, and the timer would go on waiting.
    StartWork();
    return true;
}

void CQV_MivoProgressDialog::ResetDisplay()
{
    m_bCancelled = false;
    m_bDone = false;
    ClearSpareFlag();
    RestartTimer();
}

void CQV_MivoProgressDialog::ClearSpareFlag()
{
    m_bPauseAck = false;
}

void CQV_MivoProgressDialog::RestartTimer()
{
    QV_KillProgressTimer(this);
    QV_StartProgressTimer(this);
}

void CQV_MivoProgressDialog::StartWork()
{
    if (m_pCutUI) {
        // Each job of a send starts from an empty status and bar; Cancel works from
        // the first byte to the last, the driver's waits included.
        CQV_MivoProgress::SetStatus(CQV_String());
        // The qualified call goes past this window's own SetPos and its refresh request; the
        // single RefreshViews below draws all the start values together.
        CQV_MivoProgress::SetPos(0);
        m_bCanCancel = true;
        RefreshViews();
        // The thread starts after the values are emptied, so its first reports are not
        // overwritten.
        m_pCutUI->StartCutThread();
    } else if (m_pWorkspace) {
        m_pWorkspace->OnProgressWindowOpened();
    }
}

void CQV_MivoProgressDialog::EndWithResult(int64_t code)
{
    QV_KillProgressTimer(this);
    m_bShown = false;
    EndDialog(code);
}

// Main thread only, because it touches the window. Pause is offered when the job allows it, Cancel
// is offered too, and no earlier press still waits: with can-pause true but can-cancel false the
// button stays off.
void CQV_MivoProgressDialog::RefreshViews()
{
    if (!m_bShown)
        return;
    // Through the window bridge, with the values the worker last reported.
    QV_SetProgressStatus(this, GetStatus().GetString());
    QV_SetProgressRange(this, m_nLow, m_nHigh);
    QV_SetProgress(this, m_nPos);
    // Pause needs Cancel too: a paused job must be stoppable.
    QV_SetProgressButtons(this, m_bCanCancel, m_bCanPause && m_bCanCancel && !m_bPausePressed);
}

void CQV_MivoProgressDialog::RequestRefresh()
{
    if (QV_IsMainThread()) {
        RefreshViews();
        return;
    }
    // The exchange returns the old value, so true means that a refresh is already on its way. It
    // reads the values when it runs: ten SetPos calls made before the main thread gets to it cost
    // one refresh, which shows the tenth position.
    if (m_pLink->bQueued.exchange(true))
        return;
    // The queued call captures the link and not the window, which may be destroyed first.
    std::shared_ptr<ViewLink> link = m_pLink;
    QV_RunOnMainThread(
        [link] {
            // Cleared before the values are read, so a report that arrives during the drawing
            // queues another refresh. Cleared afterwards, that report could stay undrawn until the
            // next one.
            link->bQueued = false;
            if (link->pOwner)
                link->pOwner->RefreshViews();
        },
        false);
}

void CQV_MivoProgressDialog::Reset()
{
    CQV_MivoProgress::Reset();
    m_bPausePressed = false;
    RestartTimer();
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetStatusText(const CQV_String& text)
{
    CQV_MivoProgress::SetStatus(text);
    RequestRefresh();
}

void CQV_MivoProgressDialog::SetStatusTextId(unsigned long textId)
{
    // The progress object keeps the id and looks the words up; the view follows.
    CQV_MivoProgress::SetStatusId(textId);
}

void CQV_MivoProgressDialog::SetRange(long low, long high)
{
    // The value is stored before the refresh is asked for, here and in the other setters, because
    // on the main thread the refresh reads it immediately.
    CQV_MivoProgress::SetRange(low, high);
    RequestRefresh();
}

long CQV_MivoProgressDialog::GetPos()
{
    return CQV_MivoProgress::GetPos();
}

void CQV_MivoProgressDialog::SetPos(long pos)
{
    CQV_MivoProgress::SetPos(pos);
    RequestRefresh();
}

void CQV_MivoProgressDialog::Step(long amount)
{
    CQV_MivoProgress::Increment(amount);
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
    // A new permission also ends the wait for an answer to an earlier press.
    m_bPausePressed = false;
    RequestRefresh();
}

void CQV_MivoProgressDialog::HidePause()
{
    CQV_MivoProgress::DisablePause();
    if (QV_IsMainThread())
        m_buttonPause.Show(false);
    RequestRefresh();
}

void CQV_MivoProgressDialog::OnPauseAcknowledged()
{
    m_bPausePressed = false;
    RequestRefresh();
}

// Only marks the job as cancelled; the window stays open until the done flag is set and a tick
// sees it. Can-cancel goes off with the button, since a later refresh would otherwise enable
// Cancel and Pause again from the flags.
void CQV_MivoProgressDialog::Cancel()
{
    m_bCanCancel = false;
    m_buttonCancel.Enable(false);
    m_buttonPause.Enable(false);
    m_bCancelled = true;
}

int CQV_MivoProgressDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        Cancel();
        return 1;
    }
    if (command == QV_FourCC("bPau")) {
        if (!m_bCanPause)
            return 1;
        // The button waits for the worker's answer to this press.
        m_bPausePressed = true;
        m_buttonPause.Enable(false);
        const bool paused = !m_bPaused;
        // The pressed flag is already set here, so a worker that answers at once can clear it. Set
        // after this call, it could outlast the answer and leave Pause disabled.
        SetPaused(paused);
        m_buttonPause.SetTextId(paused ? kResumeButtonText : kPauseButtonText);
        RequestRefresh();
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
    // The cancelled flag is read at the tick, not when the work ended: a Cancel pressed after the
    // job finished but before this tick still gives 'not!'.
    EndWithResult(int64_t(m_bCancelled ? QV_FourCC("not!") : QV_FourCC("ok  ")));
}

// ---- cartridge cutter

CQV_MivoProgressCricutDialog::CQV_MivoProgressCricutDialog(CQV_MivoWorkspaceHost* pWorkspace)
{
    m_pWorkspace = pWorkspace;
    QV_InstallProgressWindow(this, [this] { return CQV_MivoProgress::GetPos(); });
}

// Replaces the base opening completely: StartWork is not called, and the workspace's hook is told
// directly. The hook comes after ResetDisplay, so flags it sets are not cleared again.
bool CQV_MivoProgressCricutDialog::OnInitDialog()
{
    m_bCanCancel = true;
    m_bCanPause = false;
    m_bCanRefresh = false;
    m_bPausePressed = false;
    AttachControl(QV_FourCC("sMtk"), &m_textMatTick);
    AttachControl(QV_FourCC("sFrk"), &m_textFirmwareTick);
    AttachControl(QV_FourCC("sCtk"), &m_textCartridgeTick);
    AttachControl(QV_FourCC("sMat"), &m_textMat);
    AttachControl(QV_FourCC("sCrt"), &m_textCartridge);
    AttachControl(QV_FourCC("sFrm"), &m_textFirmware);
    AttachControl(QV_FourCC("bRef"), &m_buttonRefresh);
    AttachControl(QV_FourCC("bCut"), &m_buttonCut);
    // The base controls stay unattached: the status line, the bar, Cancel and Pause
    // are driven through the window bridge.
    m_bShown = true;
    ClearLines();
    RefreshViews();
    ResetDisplay();
    if (m_pWorkspace)
        m_pWorkspace->OnProgressWindowOpened();
    return true;
}

void CQV_MivoProgressCricutDialog::ClearLines()
{
    for (int line = 0; line < 3; ++line)
        SetLine(line, CQV_String(), false);
}

void CQV_MivoProgressCricutDialog::SetLine(int line, const CQV_String& text, bool ticked)
{
    {
        std::lock_guard<std::mutex> lock(m_LinesMutex);
        m_Lines[line] = text;
        m_bTicked[line] = ticked;
    }
    // Called after the lock is released: on the main thread it runs RefreshViews straight away,
    // which takes the same mutex, and a std::mutex locked twice by one thread can deadlock.
    RequestRefresh();
}

void CQV_MivoProgressCricutDialog::SetMatStatus(const CQV_String& text, bool ticked)
{
    SetLine(0, text, ticked);
}

void CQV_MivoProgressCricutDialog::SetCartridgeStatus(const CQV_String& text, bool ticked)
{
    SetLine(1, text, ticked);
}

void CQV_MivoProgressCricutDialog::SetFirmwareStatus(const CQV_String& text, bool ticked)
{
    SetLine(2, text, ticked);
}

void CQV_MivoProgressCricutDialog::SetCanCut(bool can)
{
    CQV_MivoProgress::SetCanCut(can);
    RequestRefresh();
}

void CQV_MivoProgressCricutDialog::SetCanRefresh(bool can)
{
    CQV_MivoProgress::SetCanRefresh(can);
    RequestRefresh();
}

void CQV_MivoProgressCricutDialog::RefreshViews()
{
    if (!m_bShown)
        return;
    CQV_MivoProgressDialog::RefreshViews();
    // The lines are copied under the lock and drawn from the copies, so a reporting thread does
    // not wait while the controls are updated.
    CQV_String lines[3];
    bool ticked[3];
    {
        std::lock_guard<std::mutex> lock(m_LinesMutex);
        for (int i = 0; i < 3; ++i) {
            lines[i] = m_Lines[i];
            ticked[i] = m_bTicked[i];
        }
    }
    // Both arrays follow the line numbers of SetLine: index 1 is the cartridge text and the
    // cartridge tick.
    CQV_ControlStaticText* texts[3] = {&m_textMat, &m_textCartridge, &m_textFirmware};
    CQV_ControlStaticText* ticks[3] = {&m_textMatTick, &m_textCartridgeTick, &m_textFirmwareTick};
    for (int i = 0; i < 3; ++i) {
        texts[i]->SetTextString(lines[i], false);
        ticks[i]->Show(ticked[i]);
    }
    m_buttonCut.Enable(m_bCanCut);
    m_buttonRefresh.Enable(m_bCanRefresh);
}

int CQV_MivoProgressCricutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    switch (command) {
    case QV_FourCC("bCut"):
        m_bCanRefresh = false;
        m_buttonRefresh.Enable(false);
        m_bCanCut = false;
        m_buttonCut.Enable(false);
        if (m_pWorkspace)
            m_pWorkspace->OnCutButtonPressed();
        return 1;
    case QV_FourCC("bRef"):
        m_bCanPause = false;
        m_bCanRefresh = false;
        m_bCanCut = false;
        m_buttonCut.Enable(false);
        m_buttonPause.Enable(false);
        m_buttonRefresh.Enable(false);
        CQV_MivoProgress::SetStatus(CQV_String());
        // The old lines are emptied before the hook runs again, so that what it reports is not
        // wiped. Cancel stays as it was.
        ClearLines();
        if (m_pWorkspace)
            m_pWorkspace->OnProgressWindowOpened();
        return 1;
    case QV_FourCC("not!"):
        // Nothing runs while the user decides: the window may close at the next tick.
        if (!m_bCanPause)
            m_bDone = true;
        // Can-pause was read above as the sign of running work, so it is cleared only now. When it
        // was true, the done flag is left alone and the window waits for the work to end.
        m_bCanCancel = false;
        m_bCanCut = false;
        m_bCanPause = false;
        m_buttonCancel.Enable(false);
        m_buttonPause.Enable(false);
        m_buttonCut.Enable(false);
        m_bCancelled = true;
        // The window's own Cancel and Pause follow through the bridge.
        RequestRefresh();
        return 1;
    default: return CQV_MivoProgressDialog::OnCommand(command, pResult);
    }
}
