/*
 * Walks the user through calibrating a cutter's laser pointer: an introduction, placing the blade,
 * cutting a test cross, then steering the laser onto it. The laser offset is computed from how far
 * the head was moved in that last step and is stored both as the offset in force and in the cutter
 * settings. Device work is posted to a worker as a task with an optional completion callback, and
 * m_bWaiting holds back Next, Previous and keep-alive while a step's result is pending. The step
 * order is shared by all cutters; the derived dialogs at the end replace the start position, the
 * offset formula, the intro page or the way a job ends.
 */
#include "app/ui/cut/CQV_MivoHpglCalibrateDialog.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr unsigned long kCalNextText = 1050;
constexpr unsigned long kCalDoneText = 1052;
constexpr unsigned long kCalNoMatTitle = 3084;
constexpr unsigned long kCalNoMatText = 3085;
// Shown when the cross fails for a reason other than the no-mat error, and by ShowDeviceError when
// there is no workspace to report through.
constexpr unsigned long kCalNoCutterTitle = 3086;
constexpr unsigned long kCalNoCutterText = 3087;
constexpr unsigned long kCalRangeTitle = 10001;
constexpr unsigned long kCalBadX = 3116;
constexpr unsigned long kCalBadY = 3117;
constexpr unsigned long kCalMovingHeadText = 3278;
constexpr unsigned long kCalCuttingCrossText = 24816;
constexpr int64_t kCalNoMatError = 3;
// End modes: the base Close passes this one to CloseCutter, while the Janome Close and the EndJob
// calls here use kCalEndStay.
constexpr int64_t kCalEndReturn = 1;
constexpr int64_t kCalEndStay = 0;

} // namespace

CQV_MivoHpglCalibrateDialog::CQV_MivoHpglCalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoDeviceHpgl* pDevice)
    : CQV_MivoHpglControllerDialogBase(pWorkspace, pDevice)
{
}

bool CQV_MivoHpglCalibrateDialog::AttachControls()
{
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bEdt"), &m_buttonEditValues);
    AttachHintView();
    return true;
}

bool CQV_MivoHpglCalibrateDialog::InitControls()
{
    SetHintFolder();
    // Set before GoToStep so that its checks for the blade and laser steps both fail and no leave
    // hook runs during initialisation.
    m_nStep = kStepIntro;
    GoToStep(kStepIntro);
    return true;
}

// The order matters: InitControls ends in ShowIntroStep, which already uses the buttons that
// AttachControls binds.
bool CQV_MivoHpglCalibrateDialog::OnInitControls()
{
    AttachControls();
    InitControls();
    return true;
}

int CQV_MivoHpglCalibrateDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bEdt"): OnEditValues(); return 1;
    case QV_FourCC("not!"): Close(QV_FourCC("not!")); return 1;
    default: return 0;
    }
}

void CQV_MivoHpglCalibrateDialog::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    CQV_MivoHpglControllerDialogBase::OnHeadPosition(pX, pY);
    // The pad's centre and Return act as Next once the head moves.
    if (m_nStep > kStepIntro)
        OnNext();
}

// Accepting the dialog does the same as Next, so it does not close by itself. Closing with "ok  "
// happens in StoreLaserOffset once an offset within range has been stored.
bool CQV_MivoHpglCalibrateDialog::EndOk()
{
    OnNext();
    return true;
}

// Without a cutter the result is -1, which matches no case in the ComputeOffset switches and so
// selects their default formula.
int64_t CQV_MivoHpglCalibrateDialog::ModelIndex() const
{
    return m_pCutter ? m_pCutter->GetModelIndex() : -1;
}

MIVO_CAL_POINT CQV_MivoHpglCalibrateDialog::HeadOf(CQV_MivoDeviceHpgl* device)
{
    return device ? MIVO_CAL_POINT{device->m_nCurrentX, device->m_nCurrentY} : MIVO_CAL_POINT{};
}

void CQV_MivoHpglCalibrateDialog::ShowDeviceError()
{
    const int64_t code = m_pDevice ? m_pDevice->GetError() : 0;
    if (m_pWorkspace) {
        m_pWorkspace->ShowDeviceError(m_pCutter ? m_pCutter->m_Kind : 0, code, this);
        return;
    }
    Mivo_MessageBoxId(this, kCalNoCutterTitle, kCalNoCutterText);
}

// The job is begun by a posted task, so m_bJobStarted can still be false when this returns.
// Leaving the introduction shows why the task tests the flag again: StepBy calls StartJob, then
// ShowMoveBladeStep calls it once more, and the second task must find the flag set and not begin
// another job. The keep-alive timer is started before the early return, so it also runs when the
// job is already open.
bool CQV_MivoHpglCalibrateDialog::StartJob()
{
    if (UsesKeepAlive())
        StartKeepAliveTimer();
    if (m_bJobStarted || !m_pDevice)
        return true;
    // A member that ended the job on leaving a step begins it again here, in order.
    CQV_MivoDeviceHpgl* device = m_pDevice;
    Worker()->Post(device, kCalMovingHeadText, [this, device](CQV_MivoProgress*) {
        if (!m_bJobStarted) {
            device->BeginJob();
            m_bJobStarted = true;
        }
        return true;
    });
    return true;
}

// Skipped while a step is pending or the worker is busy, so keep-alives do not pile up behind real
// work. The task checks m_bJobStarted when it runs, since the job may have ended by then; in that
// case it succeeds without touching the device.
void CQV_MivoHpglCalibrateDialog::OnKeepAlive()
{
    if (!m_pDevice || m_bWaiting || m_bClosing || Worker()->IsBusy())
        return;
    CQV_MivoDeviceHpgl* device = m_pDevice;
    Worker()->Post(device, kCalMovingHeadText, [this, device](CQV_MivoProgress*) {
        return !m_bJobStarted || device->KeepAlive();
    });
}

void CQV_MivoHpglCalibrateDialog::ShowIntroStep()
{
    ShowIntroPage();
    m_buttonEditValues.Show(false);
    m_buttonPrevious.Enable(false);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kCalNextText);
    m_pBladeMover->SetEnabled(false);
    m_pBladeMover->SetCenterMode(0);
}

// Also called directly, not through GoToStep, when the cross or the move to the laser start fails;
// it then restores the buttons and the blade mover that were switched off for the wait.
void CQV_MivoHpglCalibrateDialog::ShowMoveBladeStep()
{
    StartJob();
    ShowMoveBladePage();
    m_buttonEditValues.Show(false);
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kCalNextText);
    m_pBladeMover->SetEnabled(true);
    m_pBladeMover->SetCenterMode(1);
}

// The page is shown only after the head has reached its start position. Until then the buttons and
// the blade mover are off, so the user cannot move the head before the reference is read.
void CQV_MivoHpglCalibrateDialog::ShowMoveLaserStep()
{
    StartJob();
    m_buttonPrevious.Enable(false);
    m_buttonNext.Enable(false);
    m_pBladeMover->SetEnabled(false);
    m_bWaiting = true;
    CQV_MivoDeviceHpgl* device = m_pDevice;
    // Shared by both callbacks and kept alive by them, because this function returns before they
    // have run.
    auto head = std::make_shared<MIVO_CAL_POINT>();
    Worker()->Post(
        device, kCalMovingHeadText,
        [this, device, head](CQV_MivoProgress*) {
            if (!device || !MoveToLaserStart(device))
                return false;
            *head = HeadOf(device);
            return true;
        },
        [this, head](bool ok, bool cancelled) {
            m_bWaiting = false;
            if (m_bClosing)
                return;
            if (!ok) {
                // The head is not where the laser step starts: back to the blade.
                if (!cancelled)
                    ShowDeviceError();
                // Assigned directly instead of going through GoToStep, so the laser step's leave
                // hook is not run for a step that was never shown.
                m_nStep = kStepMoveBlade;
                ShowMoveBladeStep();
                return;
            }
            // Replaces the cross position kept by CutTestCross with the place the head really
            // reached. ComputeOffset therefore measures the user's own movement from this point.
            m_ptReference = *head;
            ShowHintPage("movelaser");
            m_buttonEditValues.Show(true);
            m_buttonPrevious.Enable(true);
            m_buttonNext.Enable(true);
            m_buttonNext.SetTextId(kCalDoneText);
            m_pBladeMover->SetEnabled(true);
            m_pBladeMover->SetCenterMode(2);
        });
}

bool CQV_MivoHpglCalibrateDialog::MoveToLaserStart(CQV_MivoDeviceHpgl* device)
{
    // The laser, placed by the current offset, should now be over the cross.
    device->MovePointerTo(device->m_nTestX, device->m_nTestY);
    return device->GetError() == 0;
}

// The leave hook runs while m_nStep still names the old step; only then does the number change and
// the new page appear.
void CQV_MivoHpglCalibrateDialog::GoToStep(int64_t step)
{
    if (m_nStep == kStepMoveBlade)
        LeaveMoveBladeStep();
    else if (m_nStep == kStepMoveLaser)
        LeaveMoveLaserStep();
    m_nStep = step;
    if (step == kStepIntro)
        ShowIntroStep();
    else if (step == kStepMoveBlade)
        ShowMoveBladeStep();
    else if (step == kStepMoveLaser)
        ShowMoveLaserStep();
}

// On the blade and laser steps Next does not advance at once. It starts device work, and the
// completion callback moves on or closes if that work succeeded.
void CQV_MivoHpglCalibrateDialog::OnNext()
{
    if (m_bWaiting || m_bClosing)
        return;
    if (m_nStep == kStepMoveLaser) {
        m_pBladeMover->Enable(false);
        StoreLaserOffset();
        return;
    }
    if (m_nStep == kStepMoveBlade) {
        CutTestCross();
        return;
    }
    StepBy(1);
}

void CQV_MivoHpglCalibrateDialog::OnPrevious()
{
    if (!m_bWaiting && !m_bClosing)
        StepBy(-1);
}

void CQV_MivoHpglCalibrateDialog::OnEditValues()
{
    // Back at the introduction, a late head position report no longer counts as Next, because
    // OnHeadPosition acts only beyond that step.
    m_nStep = kStepIntro;
    Close(QV_FourCC("bEdt"));
}

// The target is clamped to the range from introduction to laser step. From the introduction the
// move is delayed until the cutter has opened, and n is captured so the callback goes to the step
// chosen here.
void CQV_MivoHpglCalibrateDialog::StepBy(int64_t delta)
{
    int64_t n = m_nStep + delta;
    if (delta > 0 && n > kStepMoveLaser)
        n = kStepMoveLaser;
    if (delta < 0 && n < kStepIntro)
        n = kStepIntro;
    if (m_nStep != kStepIntro) {
        GoToStep(n);
        return;
    }
    // Leaving the introduction opens the cutter; one that does not open keeps it.
    m_bWaiting = true;
    m_buttonNext.Enable(false);
    OpenCutter([this, n](bool opened) {
        m_bWaiting = false;
        m_buttonNext.Enable(true);
        if (m_bClosing)
            return;
        if (!opened) {
            ShowDeviceError();
            return;
        }
        StartJob();
        GoToStep(n);
    });
}

void CQV_MivoHpglCalibrateDialog::CutTestCross()
{
    CQV_MivoDeviceHpgl* device = m_pDevice;
    if (!device)
        return;
    m_bWaiting = true;
    m_buttonNext.Enable(false);
    m_buttonPrevious.Enable(false);
    m_pBladeMover->SetEnabled(false);
    auto blade = std::make_shared<MIVO_CAL_POINT>();
    auto cross = std::make_shared<MIVO_CAL_POINT>();
    // The driver waits for the head to come home: the progress window shows meanwhile.
    Worker()->Post(
        device, kCalCuttingCrossText,
        [device, blade, cross](CQV_MivoProgress*) {
            *blade = HeadOf(device);
            // The blade position is read before this call because cutting the cross moves the head
            // away. Success needs both a true result and a zero error code.
            const bool ok = device->TestCross() && device->GetError() == 0;
            *cross = {device->m_nTestX, device->m_nTestY};
            return ok;
        },
        [this, device, blade, cross](bool ok, bool cancelled) {
            m_bWaiting = false;
            if (m_bClosing)
                return;
            if (!ok) {
                // A cross not cut measures nothing: the step stays.
                if (!cancelled) {
                    const bool noMat = device->GetError() == kCalNoMatError;
                    Mivo_MessageBoxId(this, noMat ? kCalNoMatTitle : kCalNoCutterTitle,
                                      noMat ? kCalNoMatText : kCalNoCutterText);
                }
                ShowMoveBladeStep();
                return;
            }
            // Stored only after a successful cut. The Foison dialog sends the head back to this
            // point to start the laser step.
            m_ptBlade = *blade;
            m_ptReference = *cross;
            StepBy(1);
        });
}

// The head's movement is added to the old offset, with Y counted in the opposite direction. With
// old (100, 50), reference (1000, 1000) and head (1030, 980), X is 100 + 1030 - 1000 = 130 and Y
// is 50 + 1000 - 980 = 70.
MIVO_CAL_POINT CQV_MivoHpglCalibrateDialog::ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref,
                                                          MIVO_CAL_POINT old)
{
    return {old.x + head.x - ref.x, old.y + ref.y - head.y};
}

void CQV_MivoHpglCalibrateDialog::StoreLaserOffset()
{
    CQV_MivoDeviceHpgl* device = m_pDevice;
    if (!device)
        return;
    m_bWaiting = true;
    auto head = std::make_shared<MIVO_CAL_POINT>();
    Worker()->Post(
        device, kCalMovingHeadText,
        [device, head](CQV_MivoProgress*) {
            *head = HeadOf(device);
            return device->GetError() == 0;
        },
        [this, head](bool ok, bool cancelled) {
            m_bWaiting = false;
            if (m_bClosing)
                return;
            // Undoes the Enable(false) from OnNext, so the user can move the laser and try again
            // after an error or an offset out of range.
            auto keepStep = [this] { m_pBladeMover->Enable(true); };
            if (!ok) {
                if (!cancelled)
                    ShowDeviceError();
                keepStep();
                return;
            }
            const MIVO_CAL_POINT old{Mivo_GetLaserOffsetX(), Mivo_GetLaserOffsetY()};
            const MIVO_CAL_POINT offset = ComputeOffset(*head, m_ptReference, old);
            // Values of exactly plus or minus kMaxOffset are accepted. If both axes are out of
            // range, the message names X. Nothing has been stored at this point, so the old offset
            // stays in force.
            if (offset.x < -kMaxOffset || offset.x > kMaxOffset || offset.y < -kMaxOffset || offset.y > kMaxOffset) {
                const bool badX = offset.x < -kMaxOffset || offset.x > kMaxOffset;
                Mivo_MessageBoxId(this, kCalRangeTitle, badX ? kCalBadX : kCalBadY, int(-kMaxOffset), int(kMaxOffset));
                keepStep();
                return;
            }
            Mivo_SetLaserOffsetX(offset.x);
            Mivo_SetLaserOffsetY(offset.y);
            // The offset in force is set even when there are no settings to record it in.
            if (CQV_MivoCutterSettings* settings = GetSettings()) {
                settings->m_nLaserOffsetX = offset.x;
                settings->m_nLaserOffsetY = offset.y;
            }
            Close(QV_FourCC("ok  "));
        });
}

void CQV_MivoHpglCalibrateDialog::Close(int64_t result)
{
    // Stopped first so that the timer posts no further keep-alive while the cutter is being
    // closed.
    StopKeepAliveTimer();
    // The workspace hands the result to the cut controller once the run has ended.
    CloseCutter(kCalEndReturn, result, nullptr, nullptr);
}

// ---- members

bool CQV_MivoFoisonCalibrateDialog::MoveToLaserStart(CQV_MivoDeviceHpgl* device)
{
    // The blade returns to the cross; the user then brings the laser onto it.
    device->MoveHeadTo(m_ptBlade.x, m_ptBlade.y);
    return device->GetError() == 0;
}

// Takes the plain distance on each axis and ignores the old offset, so the direction is dropped:
// head (970, 1040) against reference (1000, 1000) gives (30, 40).
MIVO_CAL_POINT CQV_MivoFoisonCalibrateDialog::ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref, MIVO_CAL_POINT)
{
    return {std::llabs(head.x - ref.x), std::llabs(head.y - ref.y)};
}

void CQV_MivoGazelleCalibrateDialog::EditOffsets()
{
    CQV_MivoHpglCalibrateEditDialog editor(m_pWorkspace, m_pCutter, m_pDevice,
                                           m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr);
    const int64_t code = editor.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(),
                                        CQV_MivoHpglCalibrateEditDialog::kController, this,
                                        CQV_MivoHpglCalibrateEditDialog::kDialogNumber, nullptr);
    CQV_MivoCutterSettings* settings = GetSettings();
    // The offsets in force follow the settings only when the editor ends with "ok  "; any other
    // result leaves them as they were.
    if (code == QV_FourCC("ok  ") && settings) {
        Mivo_SetLaserOffsetX(settings->m_nLaserOffsetX);
        Mivo_SetLaserOffsetY(settings->m_nLaserOffsetY);
    }
}

MIVO_CAL_POINT CQV_MivoPlotterGenericCalibrateDialog::ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref,
                                                                    MIVO_CAL_POINT)
{
    return {head.x - ref.x, head.y - ref.y};
}

// The formula depends on the model. With head (1030, 980), reference (1000, 1000) and old (100,
// 50), model 6 gives the movement (30, -20), model 9 the head position (1030, 980) itself, and the
// others (130, 30). Unlike the base version, Y is not reversed.
MIVO_CAL_POINT CQV_MivoRamtinCalibrateDialog::ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref,
                                                            MIVO_CAL_POINT old)
{
    const MIVO_CAL_POINT d{head.x - ref.x, head.y - ref.y};
    switch (ModelIndex()) {
    case 6: return d;
    case 9: return head;
    default: return {d.x + old.x, d.y + old.y};
    }
}

// Uses the same three formulas as the Ramtin dialog but with its own model lists, so a model
// number must be looked up per dialog: model 1 takes the head position here and the sum there.
MIVO_CAL_POINT CQV_MivoUSCutterCalibrateDialog::ComputeOffset(MIVO_CAL_POINT head, MIVO_CAL_POINT ref,
                                                              MIVO_CAL_POINT old)
{
    const MIVO_CAL_POINT d{head.x - ref.x, head.y - ref.y};
    switch (ModelIndex()) {
    case 1:
    case 9: return head;
    case 2:
    case 6:
    case 10:
    case 11: return d;
    default: return {d.x + old.x, d.y + old.y};
    }
}

void CQV_MivoUSCutterCalibrateDialog::ShowIntroPage()
{
    ShowHintPage(ModelIndex() == 9 ? "intro_uscuttertc" : "intro");
}

void CQV_MivoUSCutterCalibrateDialog::EndStartedJob()
{
    if (!m_pDevice)
        return;
    CQV_MivoDeviceHpgl* device = m_pDevice;
    Worker()->Post(device, kCalMovingHeadText, [this, device](CQV_MivoProgress*) {
        // Tested inside the task so that a job is ended at most once; clearing the flag lets a
        // later StartJob begin a new one.
        if (m_bJobStarted) {
            device->EndJob(kCalEndStay);
            m_bJobStarted = false;
        }
        return true;
    });
}

void CQV_MivoJanomeCalibrateDialog::CutTestCross()
{
    CQV_MivoHpglCalibrateDialog::CutTestCross();
    CQV_MivoDeviceHpgl* device = m_pDevice;
    if (!device)
        return;
    // After the cross (queued behind it): the head's place joins the shift, the job
    // ends where it stands, and the cutter gets a second.
    Worker()->Post(device, kCalMovingHeadText, [this, device](CQV_MivoProgress*) {
        const MIVO_CAL_POINT head = HeadOf(device);
        // Adds up over repeated crosses: head positions (200, 100) and (50, 0) leave a shift of
        // (250, 100), which Close undoes with a move to (-250, -100).
        m_ptShift.x += head.x;
        m_ptShift.y += head.y;
        if (m_bJobStarted) {
            device->EndJob(kCalEndStay);
            m_bJobStarted = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return true;
    });
}

void CQV_MivoJanomeCalibrateDialog::Close(int64_t result)
{
    StopKeepAliveTimer();
    // Copied so that the move callback carries its own value and does not depend on the dialog's
    // member.
    const MIVO_CAL_POINT shift = m_ptShift;
    CloseCutter(
        kCalEndStay, result,
        [shift](CQV_MivoDeviceHpgl* device) { device->MoveHeadTo(-shift.x, -shift.y); }, nullptr);
}
