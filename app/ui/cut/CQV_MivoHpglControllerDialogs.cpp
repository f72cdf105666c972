/*
 * Runs the dialogs that drive a connected cutter by hand: a shared base, a set-origin dialog and a
 * two-step tool change. The base builds the jog pad, whose worker queue carries the driver calls,
 * and OnInitDialog wires the pad before handing over to OnInitControls. There the two dialogs lock
 * pad and OK, queue OpenCutter, and unlock them only when its answer says the cutter opened. Both
 * of their ways out, OK and Cancel, pass through CloseCutter, which queues the end of the job and
 * ends the window from the answer. m_bJobStarted tells the close whether there is a job to end,
 * and m_bClosing makes the first close the only one.
 */
#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"

#include <cstdio>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr unsigned long kHpglCtlConnectingText = 3277;
constexpr unsigned long kHpglCtlMovingHeadText = 3278;
constexpr int64_t kHpglCtlUnreachableReason = 54;
constexpr int64_t kHpglCtlNotFoundDialogNumber = 2163;
// End flags for EndJob: set origin passes the keep-position one on OK and the return one on
// Cancel, while the tool change passes the return one either way.
constexpr int64_t kHpglCtlEndReturn = 1;
constexpr int64_t kHpglCtlEndKeepPosition = 512;
// X of the tool change position, in the units MoveHeadTo takes; its Y is 0.
constexpr int64_t kHpglCtlChangeX = 2000;

} // namespace

// ---- base

CQV_MivoHpglControllerDialogBase::CQV_MivoHpglControllerDialogBase(CQV_MivoWorkspaceHost* pWorkspace,
                                                                   CQV_MivoDeviceHpgl* pDevice)
    : CQV_MivoCutterWindow(pDevice ? pDevice->GetCutter() : nullptr), m_pWorkspace(pWorkspace), m_pDevice(pDevice)
{
    QV_RegisterHpglControllerWindows();
    // A virtual call made in a constructor cannot reach a derived class, and the qualified name
    // shows it: an override of CreateBladeMover is not used here.
    m_pBladeMover = CQV_MivoHpglControllerDialogBase::CreateBladeMover();
}

CQV_MivoHpglControllerDialogBase::~CQV_MivoHpglControllerDialogBase()
{
    // The timer goes first, so that no tick is asked for while the pad and its worker are being
    // torn down.
    StopKeepAliveTimer();
    // The pad's worker goes with it: what still runs is cancelled and joined first.
    delete m_pBladeMover;
}

CQV_MivoControlBladeMoverHpgl* CQV_MivoHpglControllerDialogBase::CreateBladeMover()
{
    return new CQV_MivoControlBladeMoverHpgl(this, m_pDevice, 160);
}

CQV_MivoJogDeviceWorker* CQV_MivoHpglControllerDialogBase::Worker() const
{
    return m_pBladeMover->GetDeviceWorker();
}

// The device's own cutter wins, and the window's cutter serves only when there is no device. The
// result can be null, so callers test it and fall back to defaults such as 0.
CQV_MivoCutterSettings* CQV_MivoHpglControllerDialogBase::GetSettings() const
{
    CQV_MivoCutter* cutter = m_pDevice ? m_pDevice->GetCutter() : m_pCutter;
    return cutter ? cutter->GetSettings() : nullptr;
}

bool CQV_MivoHpglControllerDialogBase::OnInitDialog()
{
    AttachControl(QV_FourCC("uDir"), m_pBladeMover);
    // The pad reports two things: this callback is the user's confirmation and reaches the virtual
    // OnHeadPosition, while the one below only reports movement.
    m_pBladeMover->SetPositionCallback(&CQV_MivoHpglControllerDialogBase::OnPadPosition, this);
    // The position text follows the head as the arrows move it.
    m_pBladeMover->SetMovedCallback(
        [](int64_t* pX, int64_t* pY, void* pUser) {
            // Calls the text update directly, because OnHeadPosition counts as OK in the
            // set-origin and tool change dialogs and the first arrow press would end them.
            static_cast<CQV_MivoHpglControllerDialogBase*>(pUser)->ShowHeadPosition(*pX, *pY);
        },
        this);
    AttachControl(QV_FourCC("sPos"), &m_textPosition);
    m_textPosition.SetTextId(10021);
    // Comes last, since the derived dialogs disable the pad and open the cutter in here and need
    // the pad attached with its callbacks set.
    return OnInitControls();
}

void CQV_MivoHpglControllerDialogBase::OnPadPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    static_cast<CQV_MivoHpglControllerDialogBase*>(pUser)->OnHeadPosition(pX, pY);
}

// Returns 1 for a command that was handled and 0 otherwise; a refused EndOk also gives 0.
int CQV_MivoHpglControllerDialogBase::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndCancel();
        return 1;
    }
    if (command == QV_FourCC("ok  "))
        return EndOk() ? 1 : 0;
    return 0;
}

void CQV_MivoHpglControllerDialogBase::OnTimer(uint64_t, void*)
{
    OnKeepAlive();
}

bool CQV_MivoHpglControllerDialogBase::OnClose()
{
    // Goes through the virtual EndCancel, so in a dialog that closes its cutter there the window
    // may end only later, when the worker answers.
    OnCancelCommand();
    return true;
}

void CQV_MivoHpglControllerDialogBase::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    // A missing coordinate is shown as 0.
    ShowHeadPosition(pX ? *pX : 0, pY ? *pY : 0);
}

void CQV_MivoHpglControllerDialogBase::ShowHeadPosition(int64_t x, int64_t y)
{
    // Without a device the standard step count stands in. The division is done in double, so at
    // 1016 units per inch a head at (2032, 508) reads "(2.00, 0.50)".
    const double unitsPerInch = m_pDevice ? m_pDevice->GetUnitsPerInch() : double(kMivoHpglStepsPerInch);
    char text[32];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", x / unitsPerInch, y / unitsPerInch);
    m_textPosition.SetText(text, false);
}

void CQV_MivoHpglControllerDialogBase::OnCancelCommand()
{
    EndCancel();
}

void CQV_MivoHpglControllerDialogBase::OnOkCommand()
{
    EndOk();
}

bool CQV_MivoHpglControllerDialogBase::StartKeepAliveTimer()
{
    if (!m_bTimerStarted) {
        QV_StartHpglKeepAliveTimer(this);
        m_bTimerStarted = true;
    }
    return true;
}

// Can be called when no timer was started. m_bTimerStarted stays set, so a later
// StartKeepAliveTimer does not start it again.
bool CQV_MivoHpglControllerDialogBase::StopKeepAliveTimer()
{
    QV_StopHpglKeepAliveTimer(this);
    return true;
}

bool CQV_MivoHpglControllerDialogBase::EndOk()
{
    EndDialog(QV_FourCC("ok  "));
    return true;
}

void CQV_MivoHpglControllerDialogBase::EndCancel()
{
    EndDialog(QV_FourCC("not!"));
}

void CQV_MivoHpglControllerDialogBase::AttachHintView()
{
    AttachControl(QV_FourCC("uHlp"), &m_webHelp);
}

// Only fills m_pathHints, for example Hints/hpgl/SetOrigin, so it has to run before the first
// ShowHintPage, which looks the page up there.
void CQV_MivoHpglControllerDialogBase::SetHintFolder(const char* pFamily, const char* pDialog)
{
    CQV_Path hints;
    QV_GetApplicationFolderPath(&hints, "Hints");
    CQV_Path family;
    family.SetPathInFolder(hints, pFamily);
    m_pathHints.SetPathInFolder(family, pDialog);
}

void CQV_MivoHpglControllerDialogBase::ShowHintPage(const char* pName)
{
    CQV_Path page;
    Mivo_GetHelpFilePath(&Mivo_GetAppSettings(), pName, m_pathHints, &page);
    ShowHintFile(page);
}

void CQV_MivoHpglControllerDialogBase::ShowHintFile(const CQV_Path& path)
{
    m_ShownHint = path;
    m_webHelp.NavigateFile(path);
}

// With a device the answer comes later, from the queue; without one it is called with false before
// this method returns, so callers must have their controls ready first.
void CQV_MivoHpglControllerDialogBase::OpenCutter(std::function<void(bool opened)> answer)
{
    CQV_MivoDeviceHpgl* device = m_pDevice;
    if (!device) {
        answer(false);
        return;
    }
    // Fetched here, before the task is queued, so the worker does not ask the workspace for it; it
    // may be null.
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    Worker()->Post(
        device, kHpglCtlConnectingText,
        [this, device, document](CQV_MivoProgress* progress) {
            if (!device->OpenForControl(document, progress))
                return false;
            // Begins the job once, even if the cutter is opened again. A failed open returns
            // before this and leaves the flag false, so the close will not end a job that never
            // began.
            if (!m_bJobStarted) {
                device->BeginJob();
                m_bJobStarted = true;
            }
            return true;
        },
        [answer = std::move(answer)](bool ok, bool) { answer(ok); });
}

void CQV_MivoHpglControllerDialogBase::CloseCutter(int64_t endFlag, int64_t result,
                                                   std::function<void(CQV_MivoDeviceHpgl*)> before,
                                                   std::function<void()> then)
{
    // m_bClosing is not reset, so a second request, such as the close box after OK, is dropped
    // together with its `then`.
    if (m_bClosing)
        return;
    m_bClosing = true;
    CQV_MivoDeviceHpgl* device = m_pDevice;
    if (!device) {
        EndDialog(result);
        if (then)
            then();
        return;
    }
    // An open or a move still running is stopped: the user asked to leave.
    if (result != QV_FourCC("ok  "))
        Worker()->Cancel();
    // Posted after the cancel, so the cancel is aimed at earlier work and not at this task. On OK
    // nothing is cancelled, and moves already queued come before the close.
    Worker()->Post(
        device, kHpglCtlMovingHeadText,
        [this, device, endFlag, before = std::move(before)](CQV_MivoProgress*) {
            // `before` needs a running job and may still move the head, so it comes ahead of
            // EndJob. CloseJob below runs even when no job was begun, which covers a failed open.
            if (m_bJobStarted) {
                if (before)
                    before(device);
                device->EndJob(endFlag);
                m_bJobStarted = false;
            }
            device->CloseJob();
            return true;
        },
        [this, result, then = std::move(then)](bool, bool) {
            // The worker's result is ignored: the window ends even if the close failed. `then`
            // runs after EndDialog and the callers' versions read m_pCutUI, so the dialog object
            // must outlive its modal run.
            EndDialog(result);
            if (then)
                then();
        });
}

void CQV_MivoHpglControllerDialogBase::ShowCutterNotFound()
{
    CQV_MivoCutterNotFoundDialog notFound(m_pWorkspace, kHpglCtlUnreachableReason);
    notFound.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(), "CQVNS_MivoCutterNotFoundWindowController",
                     m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, kHpglCtlNotFoundDialogNumber, nullptr);
}

// ---- set origin

bool CQV_MivoHpglSetOriginDialog::OnInitControls()
{
    // Attaching comes first, because InitControls fills, hides and disables these controls.
    AttachControls();
    return InitControls();
}

bool CQV_MivoHpglSetOriginDialog::AttachControls()
{
    AttachControl(QV_FourCC("sMvx"), &m_textX);
    AttachControl(QV_FourCC("sMvy"), &m_textY);
    AttachControl(QV_FourCC("bRes"), &m_buttonReset);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachHintView();
    return true;
}

bool CQV_MivoHpglSetOriginDialog::InitControls()
{
    SetHintFolder("hpgl", "SetOrigin");
    // Hidden unless the settings say the cutter can reset its origin; the same setting makes
    // StartJob reset it at the start.
    m_buttonReset.Show(false);
    if (CQV_MivoCutterSettings* settings = GetSettings()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", settings->m_dOriginPositionX);
        m_textX.SetText(text, false);
        std::snprintf(text, sizeof text, "%.3f", settings->m_dOriginPositionY);
        m_textY.SetText(text, false);
        if (settings->m_bCanResetOrigin)
            m_buttonReset.Show(true);
    }
    ShowIntroPage();
    // The pad waits for the cutter; OK waits too, so nothing is confirmed unopened.
    m_pBladeMover->SetEnabled(false);
    m_buttonOk.Enable(false);
    OpenCutter([this](bool opened) {
        // Cancel during the connection also brings an answer here; without this return the
        // not-found window would appear over a dialog the user has already left.
        if (m_bClosing)
            return;
        if (opened) {
            // Queued before the pad is enabled, so a reset at the start comes ahead of the user's
            // first move.
            StartJob();
            m_pBladeMover->SetEnabled(true);
            m_pBladeMover->SetCenterMode(2);
            m_buttonOk.Enable(true);
            return;
        }
        // Pad and OK stay off, which leaves Cancel as the way out, and EndOk refuses as well.
        m_pBladeMover->SetEnabled(false);
        ShowCutterNotFound();
        m_buttonOk.Enable(false);
    });
    return true;
}

bool CQV_MivoHpglSetOriginDialog::StartJob()
{
    // The job itself was begun with the open on the worker; models that reset their
    // origin at the start do that next, in the same order.
    CQV_MivoCutterSettings* settings = GetSettings();
    if (settings && settings->m_bCanResetOrigin && m_pDevice) {
        CQV_MivoDeviceHpgl* device = m_pDevice;
        // The task captures the device and not the dialog, so the worker touches no window state.
        Worker()->Post(device, kHpglCtlMovingHeadText, [device](CQV_MivoProgress*) {
            device->ResetOrigin();
            return true;
        });
    }
    return true;
}

void CQV_MivoHpglSetOriginDialog::ResetOrigin()
{
    if (!m_pDevice)
        return;
    CQV_MivoDeviceHpgl* device = m_pDevice;
    Worker()->Post(device, kHpglCtlMovingHeadText, [device](CQV_MivoProgress*) {
        device->ResetOrigin();
        return true;
    });
}

int CQV_MivoHpglSetOriginDialog::OnCommand(uint64_t command, int64_t*)
{
    // Reports OK as handled even when EndOk refuses it, unlike the base.
    if (command == QV_FourCC("ok  ")) {
        EndOk();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        Close(QV_FourCC("not!"));
        return 1;
    }
    if (command == QV_FourCC("bRes")) {
        ResetOrigin();
        return 1;
    }
    return 0;
}

// Confirming on the pad is the same as OK. The coordinates are not needed, since Close works from
// the head position the device holds.
void CQV_MivoHpglSetOriginDialog::OnHeadPosition(int64_t*, int64_t*)
{
    EndOk();
}

// The state of the OK button is the gate for every route here, including the pad's confirmation,
// which does not pass through the button.
bool CQV_MivoHpglSetOriginDialog::EndOk()
{
    // An unopened cutter has no origin to set.
    if (!m_buttonOk.IsEnabled())
        return false;
    Close(QV_FourCC("ok  "));
    return true;
}

void CQV_MivoHpglSetOriginDialog::Close(int64_t result)
{
    const bool ok = result == QV_FourCC("ok  ");
    CQV_MivoCutterSettings* settings = GetSettings();
    // Settings are read here and handed over as copies, so the worker does not read them. The
    // laser shift applies on OK only; Cancel sets no origin.
    const bool laser = ok && settings && settings->m_bLaserPointedOrigin;
    const int64_t offsetX = settings ? settings->m_nLaserOffsetX : 0;
    const int64_t offsetY = settings ? settings->m_nLaserOffsetY : 0;
    // The shift subtracts in X and adds in Y: with the head at (1000, 500) and offsets 40 and 10,
    // the blade moves to (960, 510), and EndJob then keeps that position.
    CloseCutter(
        ok ? kHpglCtlEndKeepPosition : kHpglCtlEndReturn, result,
        [laser, offsetX, offsetY](CQV_MivoDeviceHpgl* device) {
            // The blade goes where the laser points before that point becomes the origin.
            if (laser)
                device->MoveHeadTo(device->m_nHeadX - offsetX, device->m_nHeadY + offsetY);
        },
        [this, result] {
            if (m_pCutUI)
                m_pCutUI->OnSetOriginDone(result);
        });
}

// ---- tool change

bool CQV_MivoHpglReplaceToolDialog::OnInitControls()
{
    AttachControl(QV_FourCC("ok  "), &m_buttonNext);
    AttachHintView();
    SetHintFolder("hpgl", "ReplaceTool");
    CQV_MivoCutterSettings* settings = GetSettings();
    // Read once, so both steps work on the same side even if the setting changes meanwhile. 1 is
    // the right side; other values, and missing settings, show the left page.
    m_ToolSide = settings ? settings->m_nCurrentTool : 0;
    ShowHintPage(m_ToolSide == 1 ? "intro_right" : "intro_left");
    m_buttonNext.SetTextId(1050);
    m_pBladeMover->SetEnabled(false);
    m_buttonNext.Enable(false);
    OpenCutter([this](bool opened) {
        if (m_bClosing)
            return;
        if (opened) {
            // Must be set before SetStep, which sends driver calls only to an opened cutter. The
            // page and button text were already shown above; SetStep(0) now adds the head move.
            m_bOpened = true;
            m_pBladeMover->SetEnabled(true);
            m_pBladeMover->SetCenterMode(2);
            m_buttonNext.Enable(true);
            SetStep(0);
            return;
        }
        m_pBladeMover->SetEnabled(false);
        ShowCutterNotFound();
        m_buttonNext.Enable(false);
    });
    return true;
}

void CQV_MivoHpglReplaceToolDialog::SetStep(int64_t step)
{
    // Clamps the step to 0 or 1: -3 becomes 0 and 5 becomes 1.
    m_nStep = step < 0 ? 0 : (step > 1 ? 1 : step);
    CQV_MivoDeviceHpgl* device = m_pDevice;
    CQV_MivoCutterSettings* settings = GetSettings();
    if (m_nStep == 0) {
        ShowHintPage(m_ToolSide == 1 ? "intro_right" : "intro_left");
        m_buttonNext.SetTextId(1050);
        if (device && m_bOpened) {
            const int64_t tool = m_ToolSide;
            Worker()->Post(device, kHpglCtlMovingHeadText, [device, tool](CQV_MivoProgress*) {
                // The tool is selected before the head travels to the change position, and the
                // flush ends the batch.
                device->SendToolIndex(tool);
                device->MoveHeadTo(kHpglCtlChangeX, 0);
                device->Flush();
                return true;
            });
        }
        return;
    }
    ShowHintPage("add_tool");
    m_buttonNext.SetTextId(10026);
    if (device && m_bOpened) {
        // Copied before posting, so the worker does not read the settings; 0 when there are none.
        const int64_t depth = settings ? settings->m_nToolSurfaceHeight : 0;
        Worker()->Post(device, kHpglCtlMovingHeadText, [device, depth](CQV_MivoProgress*) {
            device->LowerToolHolder(depth);
            device->Flush();
            return true;
        });
    }
}

int CQV_MivoHpglReplaceToolDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        EndOk();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        End(QV_FourCC("not!"));
        return 1;
    }
    return 0;
}

// The same button serves both steps: the first OK moves on to step 1, the second closes with
// success. Before the cutter has opened it does nothing, and a confirmation on the pad counts as a
// press.
bool CQV_MivoHpglReplaceToolDialog::EndOk()
{
    if (!m_bOpened)
        return false;
    if (m_nStep == 0) {
        SetStep(1);
        return true;
    }
    // Stops further jogging while the close waits in the queue.
    m_pBladeMover->SetEnabled(false);
    End(QV_FourCC("ok  "));
    return true;
}

void CQV_MivoHpglReplaceToolDialog::End(int64_t result)
{
    // Passes no `before`, as the head needs no correction here, and tells the cut UI the result
    // after the window has ended.
    CloseCutter(kHpglCtlEndReturn, result, nullptr, [this, result] {
        if (m_pCutUI)
            m_pCutUI->OnReplaceToolDone(result);
    });
}
