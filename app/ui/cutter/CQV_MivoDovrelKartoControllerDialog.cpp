/*
 * Lets a user steer a Dovrel Karto cutter by hand, from a jog pad that moves the head to a text
 * that shows where it is. Slow driver calls are posted to the window's worker as a pair of
 * functions: the first talks to the cutter and leaves its answer in shared data, the second checks
 * that the window still lives and then updates it or reports a failure. The two generations have
 * separate bases but share the command handling, unit lookup and text formatting. The workspace's
 * entry function owns the driver and keeps it open for as long as its window runs.
 */
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/Mivo_KartoDeviceWork.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// What the progress window says while a call of these windows runs long.
constexpr unsigned long kKartoCtlConnecting = 3277;
constexpr unsigned long kKartoCtlMovingHead = 3278;
constexpr unsigned long kKartoCtlLoadingMat = 3279;
constexpr unsigned long kKartoCtlNoCutterTitle = 3086;
constexpr unsigned long kKartoCtlNoCutterText = 3087;
constexpr unsigned long kKartoCtlNoMatTitle = 3084;
constexpr unsigned long kKartoCtlNoMatText = 3085;
constexpr unsigned long kKartoCtlErrorTitle = 10000;
constexpr unsigned long kKartoCtlHeadTooLowText = 3171;
constexpr unsigned long kKartoCtlMatTitle = 3159;
constexpr unsigned long kKartoCtlMatText = 3160;
constexpr unsigned long kKartoCtlCutAnyway = 1125;
constexpr unsigned long kKartoCtlLoadMat = 1126;
// The controller window moves only the partner line's first cutters.
constexpr unsigned long kKartoCtlWrongCutterText = 3289;
constexpr uint64_t kKartoCtlTwoButtonBox = 528;

// The pad calls back through a plain function and a user pointer. That pointer must have been
// registered as exactly this base type, as OnInitDialog does, because a static_cast from void*
// adjusts nothing. OnHeadPosition is virtual, so an override in a derived window gets the call.
void KartoCtlForwardPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    static_cast<CQV_MivoDovrelKartoControllerDialogBase*>(pUser)->OnHeadPosition(pX, pY);
}

// The second generation's base does not derive from the first one's, so it needs its own pair of
// forwarders; registering the other pair with this window would cast to the wrong class.
void KartoCtl2ForwardPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    static_cast<CQV_MivoDovrelKarto2ControllerDialogBase*>(pUser)->OnHeadPosition(pX, pY);
}

// The position text follows the head as the arrows move it.
void KartoCtlShowMoved(int64_t* pX, int64_t* pY, void* pUser)
{
    // Both pointers are read without a test here, unlike in OnHeadPosition, so the pad has to pass
    // a real pair.
    static_cast<CQV_MivoDovrelKartoControllerDialogBase*>(pUser)->OnHeadMoved(*pX, *pY);
}

void KartoCtl2ShowMoved(int64_t* pX, int64_t* pY, void* pUser)
{
    static_cast<CQV_MivoDovrelKarto2ControllerDialogBase*>(pUser)->OnHeadMoved(*pX, *pY);
}

// A cancelled call leaves no move running and the laser off.
void KartoCtlStopAfterCancel(CQV_MivoDevice* pDevice)
{
    // The hook is handed a general device. A null one, or a driver of another type, fails the cast
    // and is left as it is.
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice);
    if (!karto)
        return;
    // The driver lets go of the progress object first, so the stop commands that follow do not
    // report to it.
    karto->SetProgress(nullptr);
    karto->StopMove();
    // The path is ended only when the driver says the laser is on, so a cancelled plain move sends
    // no needless path end.
    if (karto->IsLaserOn())
        karto->OnPathEnd(false);
}

// Finds the divisor for each axis on its own. Both start at the HPGL default and are replaced only
// by a setting above zero: with 1000 for X and 0 for Y, X becomes 1000 and Y keeps the default. A
// missing driver or missing settings leave the default on both axes.
void KartoCtlUnits(const CQV_MivoDevice* pDevice, int64_t* pX, int64_t* pY)
{
    *pX = *pY = kMivoHpglStepsPerInch;
    if (CQV_MivoCutterSettings* s = pDevice ? pDevice->GetSettings() : nullptr) {
        *pX = s->m_nUnitsPerInchX > 0 ? s->m_nUnitsPerInchX : kMivoHpglStepsPerInch;
        *pY = s->m_nUnitsPerInchY > 0 ? s->m_nUnitsPerInchY : kMivoHpglStepsPerInch;
    }
}

// The commands both bases answer alike. The cutter takes the mat in for seconds: on
// the worker, behind the progress window; a closed port fails without a message and
// the window stays.
template <class Dialog>
int KartoCtlCommand(Dialog& dialog, CQV_MivoJogDeviceWorker& worker, CQV_MivoDevice* pDevice, uint64_t command)
{
    // The function given to the worker holds the bare device pointer, so the driver must outlive
    // the window and its worker.
    if (command == QV_FourCC("bMat")) {
        // Without a driver nothing is posted, yet the command still counts as handled and goes no
        // further.
        if (pDevice)
            worker.Post(pDevice, kKartoCtlLoadingMat, [pDevice](CQV_MivoProgress*) { return pDevice->LoadMat(); });
        return 1;
    }
    // Both closing commands go through the virtual handlers, so a derived window that overrides
    // OnCancel or OnAccept also gets the button.
    if (command == QV_FourCC("not!")) {
        dialog.OnCancel();
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        dialog.OnAccept();
        return 1;
    }
    // Zero tells the caller that the command is not one of the shared ones.
    return 0;
}

} // namespace

// Turns device units into inches for display. For example, x 1500 and y -250 at 1000 units per
// inch give "(1.50, -0.25)".
std::string Mivo_FormatKartoHeadInches(int64_t x, int64_t y, int64_t unitsPerInchX, int64_t unitsPerInchY)
{
    char text[32];
    // The values become doubles before the division; in whole numbers 1500 / 1000 would lose its
    // half inch. Zero units fall back to the HPGL default, so nothing is divided by zero. A text
    // longer than the buffer is cut short but still terminated.
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", double(x) / double(unitsPerInchX ? unitsPerInchX : kMivoHpglStepsPerInch),
                  double(y) / double(unitsPerInchY ? unitsPerInchY : kMivoHpglStepsPerInch));
    return text;
}

// Tries two roots in turn and writes the result to pFolder, which may be null to ask for nothing.
void Mivo_GetKartoHintFolder(const char* pFamily, const char* pDialog, CQV_Path* pFolder)
{
    if (!pFolder)
        return;
    // The application's own "Hints" folder may hold other families' pages only, so the
    // dialog's folder must exist there; otherwise the pages installed with the resources.
    auto inHints = [&](const CQV_Path& hints, CQV_Path* pOut) {
        CQV_Path family;
        family.SetPathInFolder(hints, pFamily);
        pOut->SetPathInFolder(family, pDialog);
    };
    CQV_Path hints;
    if (QV_GetApplicationFolderPath(&hints, "Hints") && hints.FolderExists()) {
        inHints(hints, pFolder);
        // A hints folder without this family and dialog is not enough; the path just written is
        // then replaced by the one below.
        if (pFolder->FolderExists())
            return;
    }
    CQV_Path resources;
    QV_GetBundleResourcePath(&resources);
    hints.SetPathInFolder(resources, "Hints");
    // This last choice is not tested for existence, so the caller can receive a folder that is not
    // there.
    inHints(hints, pFolder);
}

// ---- generations 0 and 1 ----

CQV_MivoDovrelKartoControllerDialogBase::CQV_MivoDovrelKartoControllerDialogBase(CQV_MivoWorkspaceHost* pOwner,
                                                                                 CQV_MivoDeviceDovrelKarto* pDevice)
    : CQV_MivoCutterWindow(pDevice ? pDevice->GetCutter() : nullptr),
      m_jogPad(this, pDevice, 160),
      m_pWorkspace(pOwner),
      m_pDevice(pDevice),
      m_Worker(this)
{
    // Members are built in the order they are declared, the pad before the worker, so the pad is
    // given the worker here, when both exist. Sharing one worker keeps the pad's moves and the
    // window's own questions in a single queue.
    m_jogPad.SetDeviceWorker(&m_Worker);
    m_Worker.SetCancelHook(&KartoCtlStopAfterCancel);
}

// Completion functions hold their own copy of this shared flag, so one that runs after the window
// has gone can still read it and return before touching a member.
CQV_MivoDovrelKartoControllerDialogBase::~CQV_MivoDovrelKartoControllerDialogBase()
{
    *m_pAlive = false;
}

void CQV_MivoDovrelKartoControllerDialogBase::UnitsPerInch(int64_t* pX, int64_t* pY) const
{
    KartoCtlUnits(m_pDevice, pX, pY);
}

// The text is kept in a member as well as in the control, and GetPositionText answers from that
// member.
void CQV_MivoDovrelKartoControllerDialogBase::ShowPosition(int64_t x, int64_t y)
{
    int64_t ux = 0, uy = 0;
    UnitsPerInch(&ux, &uy);
    m_PositionText = Mivo_FormatKartoHeadInches(x, y, ux, uy);
    m_textPosition.SetText(m_PositionText.c_str(), false);
}

void CQV_MivoDovrelKartoControllerDialogBase::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    // If either pointer is null, the last position stays on show.
    if (pX && pY)
        ShowPosition(*pX, *pY);
}

std::string CQV_MivoDovrelKartoControllerDialogBase::GetPositionText() const
{
    return m_PositionText;
}

// Posts the question and returns; the answer arrives in the second function. m_pDevice is used
// without a test, so callers check it first, as OnInitDialog and QueryPosition do.
void CQV_MivoDovrelKartoControllerDialogBase::AskPosition(std::function<void(bool cancelled)> failed)
{
    // The pair is owned jointly by the two functions, because the worker fills it and the window
    // reads it later, when this function's own locals may be gone.
    auto position = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    std::shared_ptr<bool> alive = m_pAlive;
    m_Worker.Post(
        m_pDevice, kKartoCtlMovingHead,
        [device = m_pDevice, position](CQV_MivoProgress*) {
            return device->GetCarriagePosition(&position->first, &position->second);
        },
        [this, alive, position, failed = std::move(failed)](bool ok, bool cancelled) {
            if (!*alive)
                return;
            // The text changes only on success. After a failure the old text stays, and without a
            // handler nothing is said.
            if (ok)
                ShowPosition(position->first, position->second);
            else if (failed)
                failed(cancelled);
        });
}

void CQV_MivoDovrelKartoControllerDialogBase::OnAccept()
{
    EndDialog(QV_FourCC("ok  "));
}

void CQV_MivoDovrelKartoControllerDialogBase::OnCancel()
{
    EndDialog(QV_FourCC("not!"));
}

// Attaches the pad and the text before OnInitControls, so a derived window finds both ready when
// it adds its own controls. The result of that hook becomes the result of the whole start.
bool CQV_MivoDovrelKartoControllerDialogBase::OnInitDialog()
{
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    m_jogPad.SetPositionCallback(&KartoCtlForwardPosition, this);
    m_jogPad.SetMovedCallback(&KartoCtlShowMoved, this);
    AttachControl(QV_FourCC("sPos"), &m_textPosition);
    // The window opens without waiting for the cutter: the text says "none" until
    // the cutter has answered.
    m_PositionText = CQV_String(kNoPositionText).GetString();
    m_textPosition.SetText(m_PositionText.c_str(), false);
    // Asked only when the port is open. The null handler keeps a failed first question silent,
    // with the "none" text still in place.
    if (m_pDevice && m_pDevice->m_bOpened)
        AskPosition(nullptr);
    const bool ok = OnInitControls();
    m_jogPad.SetEnabled(true);
    QV_FocusJogPadView(m_jogPad.GetNativeView());
    return ok;
}

int CQV_MivoDovrelKartoControllerDialogBase::OnCommand(uint64_t command, int64_t*)
{
    return KartoCtlCommand(*this, m_Worker, m_pDevice, command);
}

// OnInitDialog leaves the hint view alone, so a window that has the 'uHlp' control calls this
// before its first ShowHint.
void CQV_MivoDovrelKartoControllerDialogBase::BindHintView()
{
    AttachControl(QV_FourCC("uHlp"), &m_hintView);
}

// The extension is added here: "start" opens "start.html". pPage must not be null, since it is
// made into a std::string, and m_HintFolder has to be filled beforehand.
void CQV_MivoDovrelKartoControllerDialogBase::ShowHint(const char* pPage)
{
    CQV_Path page;
    page.SetPathInFolder(m_HintFolder, (std::string(pPage) + ".html").c_str());
    m_hintView.NavigateFile(page);
}

// Without a driver, the handler is called with false before this returns; otherwise it is called
// later, from the worker's completion. If the window has gone by then, it is not called at all, so
// nothing that must happen may depend on it.
void CQV_MivoDovrelKartoControllerDialogBase::CheckMatLoaded(std::function<void(bool)> then)
{
    if (!m_pDevice) {
        Mivo_MessageBoxId(this, kKartoCtlNoCutterTitle, kKartoCtlNoCutterText);
        if (then)
            then(false);
        return;
    }
    std::shared_ptr<bool> alive = m_pAlive;
    m_Worker.Post(
        m_pDevice, kKartoCtlMovingHead, [device = m_pDevice](CQV_MivoProgress*) { return device->CheckReady(); },
        [this, alive, then = std::move(then)](bool ok, bool cancelled) {
            if (!*alive)
                return;
            // A cancel is passed on as not loaded, but without the message, because the sensor has
            // not said that the mat is missing.
            if (!ok && !cancelled)
                Mivo_MessageBoxId(this, kKartoCtlNoMatTitle, kKartoCtlNoMatText);
            if (then)
                then(ok);
        });
}

uint64_t Mivo_AskKartoMatQuestion(void* pParent)
{
    // Go on as the mat is ('ok  '), load it now ('No!!'), or Cancel.
    CQV_MessageBoxOptions box(pParent, kKartoCtlTwoButtonBox, nullptr, nullptr);
    // The first and third buttons get captions of their own, and the answer is read from the box
    // after it has been shown.
    box.m_bFirstCustom = true;
    box.m_FirstText.LoadString(kKartoCtlCutAnyway);
    box.m_bThirdCustom = true;
    box.m_ThirdText.LoadString(kKartoCtlLoadMat);
    Mivo_ShowMessageBoxId(&box, kKartoCtlMatTitle, kKartoCtlMatText);
    return box.m_Result;
}

// ---- generation 2 ----

CQV_MivoDovrelKarto2ControllerDialogBase::CQV_MivoDovrelKarto2ControllerDialogBase(
    CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDeviceDovrelKarto2* pDevice)
    : CQV_MivoCutterWindow(pDevice ? pDevice->GetCutter() : nullptr),
      m_jogPad(this, pDevice, pWorkspace ? pWorkspace->GetCurrentData() : nullptr, 160),
      m_pWorkspace(pWorkspace),
      m_pDevice(pDevice),
      m_Worker(this)
{
    m_jogPad.SetDeviceWorker(&m_Worker);
}

// The listeners are stubs that start and end nothing.
CQV_MivoDovrelKarto2ControllerDialogBase::~CQV_MivoDovrelKarto2ControllerDialogBase()
{
    *m_pAlive = false;
}

// Sets the flag that marks this listener as asked for and reports success.
bool CQV_MivoDovrelKarto2ControllerDialogBase::ListenBluetooth()
{
    m_bListeningBluetooth = true;
    return true;
}

bool CQV_MivoDovrelKarto2ControllerDialogBase::ListenBluetoothLE()
{
    m_bListeningBluetoothLE = true;
    return true;
}

void CQV_MivoDovrelKarto2ControllerDialogBase::ShowPosition(int64_t x, int64_t y)
{
    int64_t ux = 0, uy = 0;
    KartoCtlUnits(m_pDevice, &ux, &uy);
    m_PositionText = Mivo_FormatKartoHeadInches(x, y, ux, uy);
    m_textPosition.SetText(m_PositionText.c_str(), false);
}

void CQV_MivoDovrelKarto2ControllerDialogBase::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    if (pX && pY)
        ShowPosition(*pX, *pY);
}

std::string CQV_MivoDovrelKarto2ControllerDialogBase::GetPositionText() const
{
    return m_PositionText;
}

void CQV_MivoDovrelKarto2ControllerDialogBase::OnAccept()
{
    EndDialog(QV_FourCC("ok  "));
}

void CQV_MivoDovrelKarto2ControllerDialogBase::OnCancel()
{
    EndDialog(QV_FourCC("not!"));
}

// Follows the same order as the first generation's start, but the position is read directly, not
// posted to the worker, because the driver holds it in memory.
bool CQV_MivoDovrelKarto2ControllerDialogBase::OnInitDialog()
{
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    m_jogPad.SetPositionCallback(&KartoCtl2ForwardPosition, this);
    m_jogPad.SetMovedCallback(&KartoCtl2ShowMoved, this);
    AttachControl(QV_FourCC("sPos"), &m_textPosition);
    m_PositionText = CQV_String(CQV_MivoDovrelKartoControllerDialogBase::kNoPositionText).GetString();
    m_textPosition.SetText(m_PositionText.c_str(), false);
    // The driver tracks the head: no question to the cutter.
    int64_t x = 0, y = 0;
    // The tests run from left to right, so the driver is asked only when it exists and is open. If
    // any of them fails, the "none" text stays.
    if (m_pDevice && m_pDevice->m_bOpened && m_pDevice->GetJobPosition(&x, &y))
        ShowPosition(x, y);
    const bool ok = OnInitControls();
    QV_FocusJogPadView(m_jogPad.GetNativeView());
    return ok;
}

int CQV_MivoDovrelKarto2ControllerDialogBase::OnCommand(uint64_t command, int64_t*)
{
    return KartoCtlCommand(*this, m_Worker, m_pDevice, command);
}

void CQV_MivoDovrelKarto2ControllerDialogBase::BindHintView()
{
    AttachControl(QV_FourCC("uHlp"), &m_hintView);
}

void CQV_MivoDovrelKarto2ControllerDialogBase::ShowHint(const char* pPage)
{
    CQV_Path page;
    Mivo_GetHelpFilePath(&Mivo_GetAppSettings(), pPage, m_HintFolder, &page);
    m_hintView.NavigateFile(page);
}

// Checks the driver first and the mat second, and records the reason in m_nStatus. A caller that
// gets false can go straight to ShowDeviceProblem. The driver-error status is not set here; a
// derived window sets it when a driver step of its own fails.
bool CQV_MivoDovrelKarto2ControllerDialogBase::CheckMatState()
{
    if (!m_pDevice) {
        m_nStatus = kStatusNoDriver;
        return false;
    }
    if (!m_pDevice->IsMatLoaded()) {
        m_nStatus = kStatusNoMat;
        return false;
    }
    // Success clears the status, so an earlier failure is not reported again.
    m_nStatus = kStatusNone;
    return true;
}

// Reads the status without clearing it, so a second call shows the same problem again. With
// kStatusNone it shows nothing.
void CQV_MivoDovrelKarto2ControllerDialogBase::ShowDeviceProblem()
{
    switch (m_nStatus) {
    case kStatusNoDriver:
        Mivo_MessageBoxId(this, kKartoCtlNoCutterTitle, kKartoCtlNoCutterText);
        break;
    // The answer goes to OnMatAnswer, which does nothing in this base; a derived window decides
    // there whether to go on or load the mat.
    case kStatusNoMat: OnMatAnswer(Mivo_AskKartoMatQuestion(this)); break;
    case kStatusDriverError: {
        // Error 3 shows the no-mat message and the head-too-low error has its own text. Any other
        // code, including the 0 used when there is no driver, ends in the no-cutter message.
        const int64_t error = m_pDevice ? m_pDevice->GetError() : 0;
        if (error == 3)
            Mivo_MessageBoxId(this, kKartoCtlNoMatTitle, kKartoCtlNoMatText);
        else if (error == kMivoKarto2ErrHeadTooLow)
            Mivo_MessageBoxId(this, kKartoCtlErrorTitle, kKartoCtlHeadTooLowText);
        else
            Mivo_MessageBoxId(this, kKartoCtlNoCutterTitle, kKartoCtlNoCutterText);
        break;
    }
    default:
        break;
    }
}

// ---- the test window ----

bool CQV_MivoDovrelKartoControllerTestDialog::OnInitControls()
{
    AttachControl(QV_FourCC("ePnx"), &m_editX);
    AttachControl(QV_FourCC("ePny"), &m_editY);
    AttachControl(QV_FourCC("sRep"), &m_textReply);
    // Both fields start with a valid number, so a move sent before anything is typed goes to 0, 0
    // and does not fail the number check.
    m_editX.SetInt(0, false);
    m_editY.SetInt(0, false);
    ShowReply("");
    return true;
}

void CQV_MivoDovrelKartoControllerTestDialog::ShowReply(const std::string& text)
{
    m_ReplyText = text;
    m_textReply.SetText(text.c_str(), false);
}

// A failed step tells the driver's error in words; a cancel has said enough.
static void KartoTestReportFailure(CQV_MivoDovrelKartoControllerTestDialog& dialog, bool cancelled, bool noReply)
{
    if (cancelled)
        return;
    // The workspace words the error only when there is a workspace and the driver has a code to
    // explain. Otherwise the general no-reply text is shown.
    const int64_t error = dialog.m_pDevice ? dialog.m_pDevice->GetError() : 0;
    if (dialog.m_pWorkspace && error && !noReply) {
        dialog.m_pWorkspace->ShowCutterError(CQV_MivoWorkspaceHost::kCutterKindKarto1, error, &dialog);
        return;
    }
    Mivo_MessageBoxId(&dialog, kKartoCtlErrorTitle, CQV_MivoDovrelKartoControllerTestDialog::kNoReplyText);
}

// Sends one move and reads back both the cutter's reply and the head position. The input and the
// driver are checked before anything is posted, so bad input never reaches the cutter.
void CQV_MivoDovrelKartoControllerTestDialog::SendMove(bool penDown)
{
    int64_t x = 0, y = 0;
    if (!m_editX.GetIntChecked(&x) || !m_editY.GetIntChecked(&y)) {
        Mivo_MessageBoxId(this, 10001, kBadNumberText);
        return;
    }
    if (!m_pDevice) {
        Mivo_MessageBoxId(this, kKartoCtlNoCutterTitle, kKartoCtlNoCutterText);
        return;
    }
    struct Outcome {
        std::string reply;
        int64_t x = 0, y = 0;
        bool replied = false;
    };
    // Shared by the worker function, which fills it, and the completion, which reads it. The typed
    // x and y are copied instead, so later edits in the fields do not change a move already
    // waiting.
    auto outcome = std::make_shared<Outcome>();
    std::shared_ptr<bool> alive = m_pAlive;
    m_Worker.Post(
        m_pDevice, kKartoCtlMovingHead,
        [device = m_pDevice, outcome, x, y, penDown](CQV_MivoProgress*) {
            // The order matters: HPGL's IN resets the cutter and SP1 selects pen 1 before the
            // move, and PG follows it. The first step that fails ends the sequence.
            if (!device->SendText("IN;SP1;"))
                return false;
            if (!(penDown ? device->PenDown(x, y) : device->PenUp(x, y)))
                return false;
            if (!device->SendText("PG;") || !device->WaitForReply())
                return false;
            // Marked before the position is asked for, so the reply is shown even when that last
            // question fails.
            outcome->replied = true;
            outcome->reply = device->GetReply();
            return device->GetCarriagePosition(&outcome->x, &outcome->y);
        },
        [this, alive, outcome](bool ok, bool cancelled) {
            if (!*alive)
                return;
            if (outcome->replied)
                ShowReply(outcome->reply);
            if (ok)
                ShowPosition(outcome->x, outcome->y);
            else
                KartoTestReportFailure(*this, cancelled, !outcome->replied && m_pDevice->GetError() == 0);
        });
}

void CQV_MivoDovrelKartoControllerTestDialog::QueryPosition()
{
    if (!m_pDevice)
        return;
    // The handler needs no alive test of its own, because AskPosition makes that test before
    // calling it.
    AskPosition([this](bool cancelled) { KartoTestReportFailure(*this, cancelled, m_pDevice->GetError() == 0); });
}

// Success shows nothing in the window; only a failure is reported.
void CQV_MivoDovrelKartoControllerTestDialog::LaserOn()
{
    if (!m_pDevice)
        return;
    std::shared_ptr<bool> alive = m_pAlive;
    m_Worker.Post(
        m_pDevice, kKartoCtlMovingHead, [device = m_pDevice](CQV_MivoProgress*) { return device->OnPathStart(true); },
        [this, alive](bool ok, bool cancelled) {
            // The alive flag is tested first, since m_pDevice is read through the window.
            if (*alive && !ok)
                KartoTestReportFailure(*this, cancelled, m_pDevice->GetError() == 0);
        });
}

int CQV_MivoDovrelKartoControllerTestDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // One function serves both commands: 'bPdd' moves with the pen down, 'bPuu' with it up.
    if (command == QV_FourCC("bPuu") || command == QV_FourCC("bPdd")) {
        SendMove(command == QV_FourCC("bPdd"));
        return 1;
    }
    if (command == QV_FourCC("bPos")) {
        QueryPosition();
        return 1;
    }
    if (command == QV_FourCC("bLaz")) {
        LaserOn();
        return 1;
    }
    // Loading the mat, OK and Cancel are left to the base.
    return CQV_MivoDovrelKartoControllerDialogBase::OnCommand(command, pResult);
}

// ---- the workspace's controller command ----

void Mivo_ShowDovrelKartoController(CQV_MivoWorkspaceHost* pWorkspace)
{
    if (!pWorkspace)
        return;
    void* parent = pWorkspace->GetParentWindow();
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    if (!cutter) {
        Mivo_MessageBoxId(parent, kKartoCtlNoCutterTitle, kKartoCtlNoCutterText);
        return;
    }
    // This pointer owns the driver until the function ends; karto is only a typed view of the same
    // object.
    std::unique_ptr<CQV_MivoDevice> device(cutter->CreateDevice());
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(device.get());
    // The cast also gives null when no driver was created, so that case shows the wrong-cutter
    // text too.
    if (!karto) {
        Mivo_MessageBoxId(parent, kKartoCtlNoCutterTitle, kKartoCtlWrongCutterText);
        return;
    }
    CQV_MivoData* data = pWorkspace->GetCurrentData();
    // The worker writes this through a reference, which relies on the run call not returning while
    // the work can still touch it.
    bool opened = false;
    // Opening asks the cutter for its status: on a worker, behind the progress window.
    const bool finished = Mivo_RunKartoDeviceWork(
        karto, kKartoCtlConnecting, parent, [karto, data, &opened](CQV_MivoProgress* p) { opened = karto->OpenForControl(data, p); });
    // Not opened has two causes. If the work was cancelled, nothing more is shown; if it finished,
    // the driver's error goes to the workspace, with the general open error standing in for a code
    // of 0. The job is closed either way, before the driver is freed.
    if (!opened) {
        // A cancel has been told in words already.
        if (finished)
            pWorkspace->ShowCutterError(cutter->m_Kind, karto->GetError() ? karto->GetError() : MIVO_DEVICE_ERR_OPEN,
                                        parent);
        karto->CloseJob();
        return;
    }
    {
        // The inner block ends the window, and with it the worker, before CloseJob runs below;
        // otherwise a waiting call could still use the port while it closes.
        CQV_MivoDovrelKartoControllerDialog dialog(pWorkspace, karto);
        dialog.DoModal(pWorkspace->GetAppInstance(), CQV_MivoDovrelKartoControllerDialog::kController, parent, 0,
                       nullptr);
    }
    // The port is closed before the driver goes.
    karto->CloseJob();
}
