/*
 * Guides the user through measuring the offset between blade and laser spot, and the mat origin,
 * for two generations of cutter. In the guided windows ShowStep sets up buttons, pad and hint
 * page, OnNext posts the step's driver work to the worker, and the answer shows the next step or
 * an error. m_bWaiting holds off Next and Previous until that answer. The first generation
 * subtracts two carriage positions, the second uses the head travel its driver tracks. Results go
 * to the cutter's settings, the laser offset also to the running program; an editor for typed
 * offsets and a laser warning complete the set.
 */
#include "app/ui/cutter/CQV_MivoDovrelKartoCalibrate.h"

#include "app/bridges/CQV_MivoDovrelKartoWindows.h"

#include <algorithm>
#include <cmath>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr unsigned long kKartoEditRangeTitle = 10001;
constexpr unsigned long kKartoEditBadX = 3116;
constexpr unsigned long kKartoEditBadY = 3117;
constexpr unsigned long kKartoCalNextText = 1050;
constexpr unsigned long kKartoCalDoneText = 1052;
constexpr unsigned long kKartoCalNoMatTitle = 3084;
constexpr unsigned long kKartoCalNoMatText = 3085;
constexpr unsigned long kKartoCalNoCutterTitle = 3086;
constexpr unsigned long kKartoCalNoCutterText = 3087;
// What the progress window says the driver is doing.
constexpr unsigned long kKartoCalConnecting = 3277;
constexpr unsigned long kKartoCalMovingHead = 3278;
constexpr unsigned long kKartoCalLoadingMat = 3279;
constexpr int64_t kKartoCalPadSide = 128;
constexpr int64_t kKartoCalNoMatError = 3;
constexpr unsigned long kKartoCalErrorTitle = 10000;
constexpr unsigned long kKartoCalHeadTooLowText = 3171;
constexpr unsigned long kKartoCalBadOriginX = 3325;
constexpr unsigned long kKartoCalBadOriginY = 3326;
constexpr unsigned long kKartoCalUnloadingMat = 3280;
constexpr int64_t kKartoCalUnloadPauseMs = 2000;
constexpr int64_t kKartoCalReturnToStart = 256;

// The hint page of a window, or an empty view where it is missing.
void KartoEditShowHint(CQV_WebBrowserControl& view, const char* pFolder, const char* pPage)
{
    CQV_Path resources;
    if (!QV_GetBundleResourcePath(&resources))
        return;
    // Folder "karto/Calibrate" and page "intro.html" give Hints/karto/Calibrate/intro.html below
    // the resource folder.
    view.NavigateFile(CQV_Path(resources.GetPathString() + "/Hints/" + pFolder + "/" + pPage));
}

// Half away from zero, as the device units are counted.
double KartoEditRoundHalfAway(double v)
{
    // The result still has a fraction, and the caller cuts it off toward zero: 2.5 gives 3.0 and
    // then 3, -2.4 gives -2.9 and then -2. Zero takes the second branch as -0.5, which is cut to
    // 0.
    return v > 0 ? v + 0.5 : v - 0.5;
}

// Units 0 inch, 1 mm, 2 HP-GL (device units, rounded on the way in).
double KartoEditToDevice(int64_t unit, double value, double perInch)
{
    // Inch and mm results keep their fraction here, and SaveControls cuts it off later. With 1000
    // units per inch, 0.0129 inch becomes 12.9 and is stored as 12.
    switch (unit) {
    case 0: return value * perInch;
    case 1: return value / kMivoMmPerInch * perInch;
    case 2: return KartoEditRoundHalfAway(value);
    default: return value;
    }
}

double KartoEditFromDevice(int64_t unit, double value, double perInch)
{
    // Device units fall to the default and pass through unrounded; ShowValue makes them whole for
    // display.
    switch (unit) {
    case 0: return value / perInch;
    case 1: return value / perInch * kMivoMmPerInch;
    default: return value;
    }
}

// A step's driver call on the window's worker; the window waits until the answer,
// which a cancel drops.
void KartoPostStep(CQV_MivoJogDeviceWorker& worker, CQV_MivoDevice* pDevice, bool& waiting, unsigned long taskTextId,
                   std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool)> answer)
{
    // The flag is captured by reference, so it must live as long as the worker can answer. The
    // windows pass their m_bWaiting member and join the worker in their destructors, before that
    // member goes.
    waiting = true;
    worker.Post(pDevice, taskTextId, std::move(work), [&waiting, answer = std::move(answer)](bool ok, bool cancelled) {
        // Cleared before the answer runs, because an answer may post the next step at once and set
        // the flag again; clearing it afterwards would open the window to presses during that new
        // wait.
        waiting = false;
        // The answer may be empty, for work whose result changes nothing in the window.
        if (!cancelled && answer)
            answer(ok);
    });
}

// A laser offset measured or typed: held to the range the drivers take, then stored
// in the settings and for the running program. False (the axis named in words) keeps
// the old offset.
bool KartoCalStoreLaserOffset(CQV_Dialog* pOwner, CQV_MivoCutterSettings* pSettings, int64_t x, int64_t y,
                              int64_t limit)
{
    // Both axes are tested before either is written, so a bad Y does not leave a new X beside an
    // old Y. The limits themselves are allowed: with a limit of 500, 500 passes and 501 is
    // refused.
    if (x < -limit || x > limit) {
        Mivo_MessageBoxId(pOwner, kKartoEditRangeTitle, kKartoEditBadX, int(-limit), int(limit));
        return false;
    }
    if (y < -limit || y > limit) {
        Mivo_MessageBoxId(pOwner, kKartoEditRangeTitle, kKartoEditBadY, int(-limit), int(limit));
        return false;
    }
    // Without settings the offset still reaches the running program through the two calls below.
    if (pSettings) {
        pSettings->m_nLaserOffsetX = x;
        pSettings->m_nLaserOffsetY = y;
    }
    QV_SetKartoCalibrationX(x);
    QV_SetKartoCalibrationY(y);
    return true;
}

// The buttons and the pad's centre of the laser calibrations' three steps, alike in
// both generations: introduction, blade, laser.
void KartoCalShowStepButtons(int64_t step, CQV_ControlButton& laser, CQV_ControlButton& previous,
                             CQV_ControlButton& next, CQV_MivoControlBladeMoverPictures& pad)
{
    if (step < 0 || step > 2)
        return;
    laser.Show(step == 2);
    previous.Enable(step > 0);
    next.Enable(true);
    // Needed when the user comes back from the laser step, where the button was given the text for
    // finishing. The introduction sets no text of its own.
    if (step == 1)
        next.SetTextId(kKartoCalNextText);
    if (step == 2)
        next.SetTextId(kKartoCalDoneText);
    pad.SetCenterMode(step);
}

// Previous in the laser calibrations: back one step, held at the first; leaving the
// laser step puts the laser out first, and a laser that does not go out keeps the step.
void KartoCalStepBack(CQV_MivoJogDeviceWorker& worker, CQV_MivoDevice* pDevice, bool& waiting, int64_t step,
                      std::function<void(int64_t)> show, std::function<void()> failed)
{
    if (waiting)
        return;
    const int64_t back = std::max<int64_t>(step - 1, 0);
    // Only the laser step has a laser to put out; other steps, or a window without a driver, go
    // back at once without the worker.
    if (step != 2 || !pDevice) {
        show(back);
        return;
    }
    KartoPostStep(worker, pDevice, waiting, kKartoCalMovingHead,
                  [pDevice](CQV_MivoProgress*) {
                      // Clears an error left by an earlier call, so that the test after LaserOff
                      // sees what this call produced.
                      pDevice->SetError(0);
                      return pDevice->LaserOff(false) && pDevice->GetError() == 0;
                  },
                  [show = std::move(show), failed = std::move(failed)](bool ok) {
                      if (ok)
                          show(1);
                      else
                          failed();
                  });
}

} // namespace

// A null cutter is accepted: m_pSettings is then null, the conversions fall back to
// kMivoHpglStepsPerInch, and LoadControls leaves the boxes as they are.
CQV_MivoDovrelKartoCalibrateEditDialog::CQV_MivoDovrelKartoCalibrateEditDialog(CQV_MivoCutter* pCutter,
                                                                               bool swapBoxes)
    : CQV_MivoCutterWindow(pCutter), m_pSettings(pCutter ? pCutter->GetSettings() : nullptr), m_bSwapBoxes(swapBoxes)
{
}

bool CQV_MivoDovrelKartoCalibrateEditDialog::OnInitDialog()
{
    // Swapping changes just which control tag an edit is bound to. m_editX still holds the device
    // X value, so loading, converting and saving need no case for it.
    AttachControl(QV_FourCC("eOfx"), m_bSwapBoxes ? &m_editY : &m_editX);
    AttachControl(QV_FourCC("eOfy"), m_bSwapBoxes ? &m_editX : &m_editY);
    AttachControl(QV_FourCC("mUni"), &m_comboUnit);
    AttachControl(QV_FourCC("uHlp"), &m_hint);
    // The order of the strings is fixed: the list index is used directly as the unit number the
    // conversions switch on, 0 for inch, 1 for mm and 2 for HP-GL.
    m_comboUnit.ResetContent();
    for (const char* unit : {"inch", "mm", "HP-GL"})
        m_comboUnit.AddString(unit);
    m_nUnit = kUnitInch;
    m_comboUnit.SetCurSel(m_nUnit);
    m_editX.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    m_editY.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    // Must follow the setting of m_nUnit, which ShowOffset uses to convert the stored device units
    // for display.
    LoadControls();
    KartoEditShowHint(m_hint, "karto/CalibrateEdit", "intro.html");
    return true;
}

// X and Y are converted apart, because the settings keep a separate number of units per inch for
// each axis.
double CQV_MivoDovrelKartoCalibrateEditDialog::ToDeviceX(int64_t unit, double value) const
{
    return KartoEditToDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchX) : double(kMivoHpglStepsPerInch));
}

double CQV_MivoDovrelKartoCalibrateEditDialog::ToDeviceY(int64_t unit, double value) const
{
    return KartoEditToDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchY) : double(kMivoHpglStepsPerInch));
}

double CQV_MivoDovrelKartoCalibrateEditDialog::FromDeviceX(int64_t unit, double value) const
{
    return KartoEditFromDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchX) : double(kMivoHpglStepsPerInch));
}

double CQV_MivoDovrelKartoCalibrateEditDialog::FromDeviceY(int64_t unit, double value) const
{
    return KartoEditFromDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchY) : double(kMivoHpglStepsPerInch));
}

void CQV_MivoDovrelKartoCalibrateEditDialog::ShowValue(CQV_ControlEditBox& box, double value) const
{
    // HP-GL is shown as whole units with the fraction cut off toward zero: an offset of 12.7 units
    // appears as 12.
    if (m_nUnit == kUnitHpgl)
        box.SetInt(int64_t(std::trunc(value)), false);
    else
        box.SetDouble(0, 3, false, value);
}

void CQV_MivoDovrelKartoCalibrateEditDialog::ShowOffset(double deviceX, double deviceY)
{
    ShowValue(m_editX, FromDeviceX(m_nUnit, deviceX));
    ShowValue(m_editY, FromDeviceY(m_nUnit, deviceY));
}

void CQV_MivoDovrelKartoCalibrateEditDialog::LoadControls()
{
    if (m_pSettings)
        ShowOffset(double(m_pSettings->m_nLaserOffsetX), double(m_pSettings->m_nLaserOffsetY));
}

bool CQV_MivoDovrelKartoCalibrateEditDialog::SaveControls()
{
    // Truncated toward zero; what no integer holds counts as out of range.
    auto units = [](double v) {
        // Converting a NaN or a double too large for int64_t is undefined in C++, so such input
        // becomes kMaxOffset + 1. That is one past the limit, and the store function refuses it
        // with its usual range message. A typed HP-GL value of -12 arrives as -12.5 and is cut to
        // -12.
        return std::isfinite(v) && std::fabs(v) < 1e15 ? int64_t(std::trunc(v)) : kMaxOffset + 1;
    };
    return KartoCalStoreLaserOffset(this, m_pSettings, units(ToDeviceX(m_nUnit, m_editX.GetDouble())),
                                    units(ToDeviceY(m_nUnit, m_editY.GetDouble())), kMaxOffset);
}

int CQV_MivoDovrelKartoCalibrateEditDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("mUni"): {
        // The boxes are read in the old unit before m_nUnit changes. With 1000 units per inch, 0.5
        // inch is held as 500 device units and then shown as 12.7 mm; changing the unit first
        // would read the same 0.5 as millimetres.
        const double x = ToDeviceX(m_nUnit, m_editX.GetDouble());
        const double y = ToDeviceY(m_nUnit, m_editY.GetDouble());
        const int64_t unit = m_comboUnit.GetCurSel();
        // A list without a valid selection leaves both the unit and the boxes as they were.
        if (unit < kUnitInch || unit > kUnitHpgl)
            return 1;
        m_nUnit = unit;
        ShowOffset(x, y);
        return 1;
    }
    case QV_FourCC("bDef"):
        if (m_pSettings) {
            // The defaults only fill the boxes; the settings change when OK stores them. For HP-GL
            // the value is rounded first, so that the cut in ShowValue cannot lower it by one
            // unit.
            const double x = double(m_pSettings->m_nLaserOffsetDefaultX);
            const double y = double(m_pSettings->m_nLaserOffsetDefaultY);
            ShowValue(m_editX, m_nUnit == kUnitHpgl ? std::round(x) : FromDeviceX(m_nUnit, x));
            ShowValue(m_editY, m_nUnit == kUnitHpgl ? std::round(y) : FromDeviceY(m_nUnit, y));
        }
        return 1;
    case QV_FourCC("ok  "):
        // A refused offset keeps the window open with the typed values, ready to be corrected.
        if (SaveControls())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("not!"):
        EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}

// ---- the first generation's guided calibration

namespace {

void KartoCal1PadPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    // The pointer must be the one the constructor registers, of exactly this class, since a cast
    // from void* adjusts nothing.
    static_cast<CQV_MivoDovrelKarto1CalibrateDialog*>(pUser)->OnHeadPosition(*pX, *pY);
}

} // namespace

// A device of another kind leaves m_pDriver null. The window can still open then: Next shows the
// no-cutter message, and Finish ends the dialog without using the worker.
CQV_MivoDovrelKarto1CalibrateDialog::CQV_MivoDovrelKarto1CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                         CQV_MivoDevice* pDevice,
                                                                         CQV_MivoCutter* pCutter)
    : CQV_MivoCutterWindow(pCutter),
      m_pWorkspace(pWorkspace),
      m_pDriver(dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice)),
      m_jogPad(this, m_pDriver, kKartoCalPadSide),
      m_pWorker(std::make_unique<CQV_MivoJogDeviceWorker>(this))
{
    QV_RegisterDovrelKartoWindows();
    // A cancelled wait stops a held move and puts the laser out.
    m_pWorker->SetCancelHook([](CQV_MivoDevice* pDevice) {
        // The hook gets the general device pointer, so the type is tested again before the calls
        // of this generation are made.
        if (auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice)) {
            karto->SetProgress(nullptr);
            karto->StopMove();
            karto->LaserOff(false);
        }
    });
    m_jogPad.SetDeviceWorker(m_pWorker.get());
    m_jogPad.SetPositionCallback(&KartoCal1PadPosition, this);
}

CQV_MivoDovrelKarto1CalibrateDialog::~CQV_MivoDovrelKarto1CalibrateDialog()
{
    // The worker is joined before the pad and the driver go.
    m_pWorker.reset();
    // The pad would otherwise keep a pointer to the worker that was just deleted.
    m_jogPad.SetDeviceWorker(nullptr);
}

bool CQV_MivoDovrelKarto1CalibrateDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("uHlp"), &m_hint);
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bLaz"), &m_buttonLaser);
    ShowStep(0);
    return true;
}

void CQV_MivoDovrelKarto1CalibrateDialog::ShowStep(int64_t step)
{
    // Stored here for the rest of the window: OnNext picks its work by m_nStep, and the pad's
    // callback acts only when it is above 0.
    m_nStep = step;
    static const char* const kPages[] = {"intro.html", "moveblade.html", "movelaser.html"};
    if (step < 0 || step > 2)
        return;
    KartoEditShowHint(m_hint, "karto/Calibrate", kPages[step]);
    KartoCalShowStepButtons(step, m_buttonLaser, m_buttonPrevious, m_buttonNext, m_jogPad);
    // At the introduction the cutter is not open yet: the pad has nothing to move.
    m_jogPad.SetEnabled(step > 0);
}

void CQV_MivoDovrelKarto1CalibrateDialog::Post(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> work,
                                               std::function<void(bool)> answer)
{
    KartoPostStep(*m_pWorker, m_pDriver, m_bWaiting, taskTextId, std::move(work), std::move(answer));
}

void CQV_MivoDovrelKarto1CalibrateDialog::ShowDeviceError()
{
    // A missing mat has its own words. Other codes go to the workspace, with the first
    // generation's kind standing in when there is no cutter.
    const int64_t error = m_pDriver ? m_pDriver->GetError() : 0;
    if (error == kKartoCalNoMatError)
        Mivo_MessageBoxId(this, kKartoCalNoMatTitle, kKartoCalNoMatText);
    // A failure without a code has no words of its own: it must not go unsaid.
    else if (m_pWorkspace && m_pDriver && error != 0)
        m_pWorkspace->ShowCutterError(m_pCutter ? m_pCutter->m_Kind : CQV_MivoWorkspaceHost::kCutterKindKarto1, error,
                                      this);
    else
        Mivo_MessageBoxId(this, kKartoCalNoCutterTitle, kKartoCalNoCutterText);
}

void CQV_MivoDovrelKarto1CalibrateDialog::OnNext()
{
    // During a wait m_nStep still names the old step, so a second press would post the same work
    // twice.
    if (m_bWaiting)
        return;
    CQV_MivoDeviceDovrelKarto* karto = m_pDriver;
    if (!karto) {
        Mivo_MessageBoxId(this, kKartoCalNoCutterTitle, kKartoCalNoCutterText);
        return;
    }
    if (m_nStep == 0) {
        // Shared between the work and its answer, because the step has two results: the returned
        // bool tells whether the driver opened, this flag whether a mat is ready. Without a mat
        // the window stays at the introduction and the user can press Next again.
        auto mat = std::make_shared<bool>(false);
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
        Post(kKartoCalConnecting,
             [karto, document, mat, open = OpensDriver()](CQV_MivoProgress* p) {
                 // OpensDriver is asked when the lambda is built, not on the worker. Where it
                 // returns false, opening is skipped and only the mat is checked.
                 if (open && !karto->OpenForControl(document, p))
                     return false;
                 *mat = karto->CheckReady();
                 return true;
             },
             [this, mat](bool opened) {
                 if (!opened)
                     ShowDeviceError();
                 else if (!*mat)
                     Mivo_MessageBoxId(this, kKartoCalNoMatTitle, kKartoCalNoMatText);
                 else
                     ShowStep(1);
             });
        return;
    }
    if (m_nStep == 1) {
        // The cross is cut where the blade stands; its centre is the reference.
        auto head = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
        Post(kKartoCalMovingHead,
             [karto, head](CQV_MivoProgress*) {
                 if (!karto->TestCross())
                     return false;
                 if (!karto->GetCarriagePosition(&head->first, &head->second)) {
                     // Sets a code by hand because ShowDeviceError treats zero as no cutter found;
                     // a failed position query should go to the workspace's error text instead.
                     karto->SetError(5);
                     return false;
                 }
                 return true;
             },
             [this, head](bool ok) {
                 if (!ok) {
                     ShowDeviceError();
                     return;
                 }
                 // Kept until the laser step, which subtracts this reference from the position
                 // where the spot covers the cross.
                 m_nReferenceX = head->first;
                 m_nReferenceY = head->second;
                 ShowStep(2);
             });
        return;
    }
    if (m_nStep != 2)
        return;
    // The head must not move while its position is being read. The failing paths below switch the
    // pad on again, since the window stays open at this step.
    m_jogPad.SetEnabled(false);
    auto head = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    Post(kKartoCalMovingHead,
         [karto, head](CQV_MivoProgress*) {
             if (karto->GetCarriagePosition(&head->first, &head->second))
                 return true;
             karto->SetError(5);
             return false;
         },
         [this, head](bool ok) {
             if (!ok) {
                 ShowDeviceError();
                 m_jogPad.SetEnabled(true);
                 return;
             }
             CQV_MivoCutterSettings* settings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
             // The head's travel since the cross is added to the stored offset. With an offset of
             // 100, a reference of 2000 and the head now at 2030, the new offset is 130. Without
             // settings the sum starts from 0.
             const int64_t x = (settings ? settings->m_nLaserOffsetX : 0) + head->first - m_nReferenceX;
             const int64_t y = (settings ? settings->m_nLaserOffsetY : 0) + head->second - m_nReferenceY;
             // A measured offset is held to the range a typed one is.
             if (!KartoCalStoreLaserOffset(this, settings, x, y, kMaxOffset)) {
                 m_jogPad.SetEnabled(true);
                 return;
             }
             Finish(QV_FourCC("ok  "));
         });
}

void CQV_MivoDovrelKarto1CalibrateDialog::Finish(uint64_t code)
{
    CQV_MivoDeviceDovrelKarto* karto = m_pDriver;
    CQV_MivoCutterSettings* settings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    // In the centre cut mode LaserOff is not called below, and the laser stays as it is.
    const bool keepLaser = settings && settings->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_CENTER;
    if (!karto) {
        EndDialog(int64_t(code));
        return;
    }
    m_bWaiting = true;
    // Posted directly rather than through Post, which drops the answer of a cancelled wait. Here
    // the answer ignores both results, so the dialog ends even when the laser or the job gave
    // trouble.
    m_pWorker->Post(karto, kKartoCalMovingHead,
                    [karto, keepLaser, endJob = OpensDriver()](CQV_MivoProgress*) {
                        const bool laserOff = keepLaser || karto->LaserOff(false);
                        // The job is ended and closed only by a window that opens the driver
                        // itself; otherwise the driver's session is left as it was found.
                        if (endJob) {
                            karto->EndJob(1);
                            karto->CloseJob();
                        }
                        return laserOff;
                    },
                    [this, code](bool, bool) {
                        m_bWaiting = false;
                        // Cleared on Cancel as well as on OK, since both ends pass through here.
                        g_bMivoShowLaserWarning = false;
                        EndDialog(int64_t(code));
                    });
}

void CQV_MivoDovrelKarto1CalibrateDialog::OnPrevious()
{
    KartoCalStepBack(*m_pWorker, m_pDriver, m_bWaiting, m_nStep, [this](int64_t step) { ShowStep(step); },
                     [this] { ShowDeviceError(); });
}

void CQV_MivoDovrelKarto1CalibrateDialog::OnHeadPosition(int64_t, int64_t)
{
    // The pad's report serves as a press of Next. Its coordinates go unused, because OnNext asks
    // the driver for the carriage position itself.
    if (m_nStep > 0)
        OnNext();
}

int CQV_MivoDovrelKarto1CalibrateDialog::OnCommand(uint64_t command, int64_t*)
{
    CQV_MivoDeviceDovrelKarto* karto = m_pDriver;
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bLaz"):
        if (karto)
            Post(kKartoCalMovingHead, [karto](CQV_MivoProgress*) { return karto->LaserOn(false); },
                 [this](bool ok) {
                     if (!ok)
                         ShowDeviceError();
                 });
        return 1;
    case QV_FourCC("bMat"): {
        if (!karto)
            return 1;
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
        // The driver may not be open yet at the introduction, so opening and loading form one
        // piece of work, and a failed opening skips the load.
        Post(kKartoCalLoadingMat,
             [karto, document](CQV_MivoProgress* p) { return karto->OpenForControl(document, p) && karto->LoadMat(); },
             [this](bool ok) {
                 if (!ok)
                     ShowDeviceError();
             });
        return 1;
    }
    case QV_FourCC("bEdt"):
        m_pWorker->Cancel();
        if (karto) {
            m_bWaiting = true;
            // The job is closed before the dialog ends with its own code, which the caller can
            // tell from OK and Cancel. The results are ignored, so a failed close does not keep
            // the window open.
            m_pWorker->Post(karto, kKartoCalMovingHead,
                            [karto](CQV_MivoProgress*) {
                                karto->EndJob(1);
                                return karto->CloseJob();
                            },
                            [this](bool, bool) {
                                m_bWaiting = false;
                                ShowStep(0);
                                EndDialog(int64_t(QV_FourCC("bEdt")));
                            });
        } else {
            EndDialog(int64_t(command));
        }
        return 1;
    case QV_FourCC("not!"):
        // A wait still running ends first.
        m_pWorker->Cancel();
        Finish(command);
        return 1;
    default: return 0;
    }
}

// ---- the oldest line's calibration

bool CQV_MivoDovrelKartoCalibrateDialog::OnInitDialog()
{
    CQV_MivoDovrelKarto1CalibrateDialog::OnInitDialog();
    // The oldest line has no offset editor to ask for.
    AttachControl(QV_FourCC("bEdt"), &m_buttonEdit);
    m_buttonEdit.Show(false);
    return true;
}

int CQV_MivoDovrelKartoCalibrateDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    CQV_MivoDeviceDovrelKarto* karto = m_pDriver;
    switch (command) {
    case QV_FourCC("bMat"):
        // Loads without opening the driver first, unlike the base window's handling of the same
        // command.
        if (karto)
            Post(kKartoCalLoadingMat, [karto](CQV_MivoProgress*) { return karto->LoadMat(); },
                 [this](bool ok) {
                     if (!ok)
                         ShowDeviceError();
                 });
        return 1;
    // Returns 0 so that the command counts as not taken and does not reach the base, which would
    // close the job and end the dialog.
    case QV_FourCC("bEdt"): return 0;
    default: return CQV_MivoDovrelKarto1CalibrateDialog::OnCommand(command, pResult);
    }
}

// ---- the laser warning

bool g_bMivoShowLaserWarning = true;

bool CQV_MivoCalibrateLaserWarningDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("cDwm"), &m_checkDontWarn);
    LoadControls();
    return true;
}

bool CQV_MivoCalibrateLaserWarningDialog::SaveControls()
{
    g_bMivoShowLaserWarning = !m_checkDontWarn.GetCheck();
    return true;
}

int CQV_MivoCalibrateLaserWarningDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("ok  ") && command != QV_FourCC("not!"))
        return 0;
    // Runs for both buttons, so the tick counts even when the warning is dismissed with Cancel.
    SaveControls();
    EndDialog(int64_t(command));
    return 1;
}

// ---- what the second generation's calibrations share

namespace {

void Karto2StepPadPosition(int64_t* pX, int64_t* pY, void* pUser)
{
    // The constructor registers its own pointer as a step window, so the cast gets back the type
    // that went in; the derived windows' OnNext is then reached from OnHeadPosition.
    static_cast<CQV_MivoDovrelKarto2StepWindow*>(pUser)->OnHeadPosition(*pX, *pY);
}


} // namespace

bool CQV_MivoDovrelKarto2StepWindow::EnsureOpen(CQV_MivoDeviceDovrelKarto2* karto, CQV_MivoData* document,
                                                CQV_MivoProgress* p)
{
    // An open driver is not opened a second time, and a null driver gives false. Work that follows
    // a mat load can therefore call this without knowing whether the port was closed.
    return karto && (karto->m_bOpened || karto->OpenForControl(document, p));
}

// lastStep is the highest step OnMatAnswer may advance to: 2 for the laser calibration, 4 for the
// mat origin. A device of another kind leaves m_pDriver null, which the steps report when they
// need it.
CQV_MivoDovrelKarto2StepWindow::CQV_MivoDovrelKarto2StepWindow(CQV_MivoWorkspaceHost* pWorkspace,
                                                               CQV_MivoDevice* pDevice, CQV_MivoCutter* pCutter,
                                                               int64_t lastStep)
    : CQV_MivoCutterWindow(pCutter),
      m_pWorkspace(pWorkspace),
      m_pDriver(dynamic_cast<CQV_MivoDeviceDovrelKarto2*>(pDevice)),
      m_jogPad(this, pDevice, pWorkspace ? pWorkspace->GetCurrentData() : nullptr, kKartoCalPadSide),
      m_nLastStep(lastStep),
      m_pWorker(std::make_unique<CQV_MivoJogDeviceWorker>(this))
{
    QV_RegisterDovrelKartoWindows();
    // The window counts the jobs it begins from none.
    if (m_pDriver)
        m_pDriver->m_bJobBegun = false;
    // A cancelled wait leaves the laser out.
    m_pWorker->SetCancelHook([](CQV_MivoDevice* pDevice) {
        auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto2*>(pDevice);
        // A cancel can come before the connection stands, so the laser is addressed only through
        // an open port.
        if (karto && karto->m_bOpened && karto->GetPort() && karto->GetPort()->IsOpen())
            karto->LaserOff(false);
    });
    m_jogPad.SetDeviceWorker(m_pWorker.get());
    m_jogPad.SetPositionCallback(&Karto2StepPadPosition, this);
}

CQV_MivoDovrelKarto2StepWindow::~CQV_MivoDovrelKarto2StepWindow()
{
    // The worker is joined before the pad and the driver go.
    m_pWorker.reset();
    m_jogPad.SetDeviceWorker(nullptr);
}

// The laser button's tag is passed in because its command differs: bLaz lights the laser in the
// laser calibration, while bLzr ends the mat origin window with that code.
void CQV_MivoDovrelKarto2StepWindow::AttachStepControls(uint64_t laserTag)
{
    AttachControl(QV_FourCC("uHlp"), &m_hint);
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(laserTag, &m_buttonLaser);
    AttachControl(QV_FourCC("bMat"), &m_buttonLoadMat);
    AttachControl(QV_FourCC("bUnm"), &m_buttonUnloadMat);
}

void CQV_MivoDovrelKarto2StepWindow::ShowHintPage(const char* pPage)
{
    KartoEditShowHint(m_hint, m_pHintFolder, pPage);
}

void CQV_MivoDovrelKarto2StepWindow::Post(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> work,
                                          std::function<void(bool)> answer)
{
    KartoPostStep(*m_pWorker, m_pDriver, m_bWaiting, taskTextId, std::move(work), std::move(answer));
}

void CQV_MivoDovrelKarto2StepWindow::ShowDriverProblem()
{
    // The status picks the branch in ShowDeviceProblem; the driver's own error code is looked at
    // there only for kStatusDriverError.
    m_nStatus = m_pDriver ? kStatusDriverError : kStatusNoDriver;
    ShowDeviceProblem();
}

void CQV_MivoDovrelKarto2StepWindow::ShowDeviceProblem()
{
    switch (m_nStatus) {
    case kStatusNoDriver: Mivo_MessageBoxId(this, kKartoCalNoCutterTitle, kKartoCalNoCutterText); return;
    // This status asks a question rather than showing a message, and the answer can load a mat or
    // move the window on to the next step.
    case kStatusNoMat: OnMatAnswer(Mivo_AskKartoMatQuestion(this)); return;
    case kStatusDriverError: break;
    default: return;
    }
    // Both no-mat codes and the low head have fixed texts. What remains goes to the workspace, and
    // a failure with a zero code ends at the no-cutter text so that it does not pass in silence.
    const int64_t error = m_pDriver ? m_pDriver->GetError() : 0;
    if (!m_pDriver)
        Mivo_MessageBoxId(this, kKartoCalNoCutterTitle, kKartoCalNoCutterText);
    else if (error == kKartoCalNoMatError || error == kMivoKarto2ErrNoMat)
        Mivo_MessageBoxId(this, kKartoCalNoMatTitle, kKartoCalNoMatText);
    else if (error == kMivoKarto2ErrHeadTooLow)
        Mivo_MessageBoxId(this, kKartoCalErrorTitle, kKartoCalHeadTooLowText);
    else if (m_pWorkspace && error != 0)
        m_pWorkspace->ShowCutterError(m_pCutter ? m_pCutter->m_Kind : CQV_MivoWorkspaceHost::kCutterKindKarto2, error,
                                      this);
    else
        Mivo_MessageBoxId(this, kKartoCalNoCutterTitle, kKartoCalNoCutterText);
}

void CQV_MivoDovrelKarto2StepWindow::OnMatAnswer(uint64_t code)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    auto advance = [this] { ShowStep(std::min<int64_t>(m_nStep + 1, m_nLastStep)); };
    // No means the driver shall load the mat now, and the step advances only after that succeeds.
    // OK is taken as the user's word that a mat is already in, so the driver's flag is set and the
    // window moves on without the worker.
    if (code == QV_FourCC("No!!") && karto) {
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
        Post(kKartoCalLoadingMat,
             [karto, document](CQV_MivoProgress* p) {
                 karto->SetError(0);
                 return karto->OpenForControl(document, p) && karto->LoadMat();
             },
             [this, advance](bool ok) {
                 if (!ok) {
                     ShowDriverProblem();
                     return;
                 }
                 // A load done while no question is pending changes the mat but not the step.
                 if (!m_bMatQuestion)
                     return;
                 m_bMatQuestion = false;
                 advance();
             });
        return;
    }
    if (code == QV_FourCC("ok  ") && m_bMatQuestion && karto) {
        m_bMatQuestion = false;
        karto->SetMatLoaded(true);
        advance();
        return;
    }
    // Another answer, or one without a driver, withdraws the question and leaves the window at its
    // step.
    m_bMatQuestion = false;
}

void CQV_MivoDovrelKarto2StepWindow::OnPrevious()
{
    if (!m_bWaiting)
        ShowStep(std::max<int64_t>(m_nStep - 1, 0));
}

void CQV_MivoDovrelKarto2StepWindow::OnHeadPosition(int64_t, int64_t)
{
    if (m_nStep > 0)
        OnNext();
}

void CQV_MivoDovrelKarto2StepWindow::OpenThen(std::function<void()> then)
{
    // The continuation runs in the answer, after a successful opening only; a failed or cancelled
    // one leaves the window at its step.
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    if (!karto) {
        ShowDriverProblem();
        return;
    }
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    Post(kKartoCalConnecting,
         [karto, document](CQV_MivoProgress* p) {
             karto->SetError(0);
             return karto->OpenForControl(document, p);
         },
         [this, then = std::move(then)](bool ok) {
             if (!ok)
                 ShowDriverProblem();
             else
                 then();
         });
}

void CQV_MivoDovrelKarto2StepWindow::UseTrackedHead(std::function<bool(int64_t, int64_t)> use)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    m_jogPad.SetEnabled(false);
    // Filled on the worker and read in the answer; being shared, it lives until both are done with
    // it.
    auto head = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    // The tracked position is the worker's: read it there, after the moves. A move
    // that failed, or a port that closed, leaves it unknown: nothing is computed.
    Post(0,
         [karto, head](CQV_MivoProgress*) {
             if (!karto || karto->GetError() != 0 || !karto->GetPort() || !karto->GetPort()->IsOpen())
                 return false;
             *head = {karto->m_nHeadPosX, karto->m_nHeadPosY};
             return true;
         },
         [this, head, use = std::move(use)](bool ok) {
             if (!ok)
                 ShowDriverProblem();
             // A failed read skips the use function, so the zeros the pair starts with are not
             // taken for a position. When the function refuses the value, the pad is released for
             // another try; when it accepts, the session ends with OK.
             if (!ok || !use(head->first, head->second)) {
                 m_jogPad.SetEnabled(true);
                 return;
             }
             EndSession(QV_FourCC("ok  "));
         });
}

void CQV_MivoDovrelKarto2StepWindow::EndSession(uint64_t code)
{
    m_nResult = code;
    g_bMivoShowLaserWarning = false;
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    if (!karto) {
        EndDialog(int64_t(code));
        return;
    }
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    m_bWaiting = true;
    // Posted directly so that the dialog ends even if this last wait is cancelled or fails.
    m_pWorker->Post(karto, kKartoCalMovingHead,
                    [karto, document](CQV_MivoProgress* p) {
                        // Without a begun job there is just the port to close. Otherwise the port
                        // may have to be opened again first, because putting the laser out and
                        // sending the head back both need it; EndJob comes after LaserOff for the
                        // same reason.
                        if (karto->m_bJobBegun && EnsureOpen(karto, document, p)) {
                            karto->BeginJob();
                            karto->LaserOff(false);
                            karto->EndJob(kKartoCalReturnToStart);
                        }
                        return karto->CloseJob();
                    },
                    [this, code](bool, bool) {
                        m_bWaiting = false;
                        EndDialog(int64_t(code));
                    });
}

void CQV_MivoDovrelKarto2StepWindow::MatCommand(bool load)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    CQV_ControlButton& button = load ? m_buttonLoadMat : m_buttonUnloadMat;
    if (!karto) {
        ShowDriverProblem();
        return;
    }
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // Asked here, before the work is posted, so that the worker does not call into the window.
    const bool reopen = load && ReopenAfterLoad();
    button.Enable(false);
    // The flag is set by hand, because Post would drop the answer of a cancelled wait and the
    // button disabled above would then stay disabled.
    m_bWaiting = true;
    m_pWorker->Post(karto, load ? kKartoCalLoadingMat : kKartoCalUnloadingMat,
                    [karto, document, load, reopen](CQV_MivoProgress* p) {
                        karto->SetError(0);
                        if (!EnsureOpen(karto, document, p))
                            return false;
                        if (load)
                            // Loading closes the port; the pad needs it open again.
                            return karto->LoadMat() && (!reopen || EnsureOpen(karto, document, p));
                        // The result is kept before the pause, so the 2000 ms pass after a failed
                        // unload too, and the worker's next job starts only afterwards.
                        const bool ok = karto->UnloadMat();
                        karto->PauseMs(kKartoCalUnloadPauseMs);
                        return ok;
                    },
                    // A cancelled wait gives the button back too.
                    [this, &button](bool ok, bool cancelled) {
                        m_bWaiting = false;
                        if (!ok && !cancelled)
                            ShowDriverProblem();
                        button.Enable(true);
                    });
}

int CQV_MivoDovrelKarto2StepWindow::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bMat"): MatCommand(true); return 1;
    case QV_FourCC("bUnm"): MatCommand(false); return 1;
    case QV_FourCC("not!"):
        // A wait still running ends first.
        m_pWorker->Cancel();
        EndSession(command);
        return 1;
    default: return 0;
    }
}

// ---- the second generation's laser calibration

CQV_MivoDovrelKarto2CalibrateDialog::CQV_MivoDovrelKarto2CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                         CQV_MivoDevice* pDevice,
                                                                         CQV_MivoCutter* pCutter)
    : CQV_MivoDovrelKarto2StepWindow(pWorkspace, pDevice, pCutter, 2)
{
    m_pHintFolder = "karto2/Calibrate";
}

bool CQV_MivoDovrelKarto2CalibrateDialog::OnInitDialog()
{
    AttachStepControls(QV_FourCC("bLaz"));
    ShowStep(0);
    return true;
}

void CQV_MivoDovrelKarto2CalibrateDialog::ShowStep(int64_t step)
{
    m_nStep = step;
    static const char* const kPages[] = {"intro.html", "moveblade.html", "movelaser.html"};
    if (step < 0 || step > 2)
        return;
    // The pad moves the head from the blade step on; each step starts a fresh session
    // whose first key opens the driver and begins a job.
    m_jogPad.Show(step > 0);
    // The introduction hides and disables the pad, because the driver is not opened until Next is
    // pressed there.
    m_jogPad.SetEnabled(step > 0);
    if (step > 0)
        m_jogPad.EndJogSession(true);
    ShowHintPage(kPages[step]);
    KartoCalShowStepButtons(step, m_buttonLaser, m_buttonPrevious, m_buttonNext, m_jogPad);
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    // On the way forward this step is entered from the answer to the cross, when m_bWaiting is
    // already clear; this post sets it again until the laser has answered.
    if (step == 2 && karto) {
        // Ending the session at the cross puts the laser out: the spot must show to be
        // brought onto the cross.
        Post(kKartoCalMovingHead,
             [karto](CQV_MivoProgress*) {
                 karto->SetError(0);
                 return karto->LaserOn(false) && karto->GetError() == 0;
             },
             [this](bool ok) {
                 if (!ok)
                     ShowDriverProblem();
             });
    }
}

void CQV_MivoDovrelKarto2CalibrateDialog::OnNext()
{
    if (m_bWaiting)
        return;
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    if (!karto) {
        ShowDriverProblem();
        return;
    }
    if (m_nStep == 2) {
        // The spot's travel from where the cross left it corrects the offset.
        UseTrackedHead([this](int64_t headX, int64_t headY) {
            CQV_MivoCutterSettings* settings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
            // No reference is subtracted as in the first generation, since the tracked position is
            // itself the travel. An offset of 100 with a travel of -12 gives 88.
            const int64_t x = (settings ? settings->m_nLaserOffsetX : 0) + headX;
            const int64_t y = (settings ? settings->m_nLaserOffsetY : 0) + headY;
            return KartoCalStoreLaserOffset(this, settings, x, y, kMaxOffset);
        });
        return;
    }
    if (m_nStep == 1) {
        // Loading the mat closed the port; the cross needs it open.
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
        Post(kKartoCalMovingHead,
             [karto, document](CQV_MivoProgress* p) {
                 karto->SetError(0);
                 // The three conditions run in order: no cross is cut on a closed port, and an
                 // error code left by the cut counts as failure even if TestCross returned true.
                 return EnsureOpen(karto, document, p) && karto->TestCross() && karto->GetError() == 0;
             },
             [this](bool ok) {
                 if (!ok) {
                     ShowDriverProblem();
                     return;
                 }
                 ShowStep(2);
             });
        return;
    }
    if (m_nStep != 0)
        return;
    OpenThen([this, karto] {
        // Set before the question is shown, because ShowDeviceProblem handles the answer before it
        // returns, and OnMatAnswer advances only while this flag is true.
        m_bMatQuestion = true;
        if (!karto->IsMatLoaded()) {
            // The answer goes on to the next step.
            m_nStatus = kStatusNoMat;
            ShowDeviceProblem();
            return;
        }
        m_bMatQuestion = false;
        m_nStatus = kStatusNone;
        ShowStep(1);
    });
}

void CQV_MivoDovrelKarto2CalibrateDialog::OnPrevious()
{
    // Replaces the base's plain step back, since leaving step 2 has to put the laser out first and
    // may fail.
    KartoCalStepBack(*m_pWorker, m_pDriver, m_bWaiting, m_nStep, [this](int64_t step) { ShowStep(step); },
                     [this] { ShowDriverProblem(); });
}

int CQV_MivoDovrelKarto2CalibrateDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    switch (command) {
    case QV_FourCC("bLaz"):
        // The laser is meant to be on in the laser step; the button lights it where
        // it is should it have gone out.
        if (karto && m_nStep == 2)
            Post(kKartoCalMovingHead, [karto](CQV_MivoProgress*) { return karto->LaserOn(false); },
                 [this](bool ok) {
                     if (!ok)
                         ShowDriverProblem();
                 });
        return 1;
    case QV_FourCC("bEdt"):
        // Ends a running wait so that EndSession can post its closing work; the dialog then
        // returns this command as its code.
        m_pWorker->Cancel();
        EndSession(command);
        return 1;
    default: return CQV_MivoDovrelKarto2StepWindow::OnCommand(command, pResult);
    }
}

// ---- the second generation's mat origin

CQV_MivoDovrelKarto2CalibrateMatOriginDialog::CQV_MivoDovrelKarto2CalibrateMatOriginDialog(
    CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice, CQV_MivoCutter* pCutter)
    : CQV_MivoDovrelKarto2StepWindow(pWorkspace, pDevice, pCutter, 4)
{
    m_pHintFolder = "karto2/CalibrateOrigin";
}

bool CQV_MivoDovrelKarto2CalibrateMatOriginDialog::OnInitDialog()
{
    AttachStepControls(QV_FourCC("bLzr"));
    ShowStep(0);
    return true;
}

void CQV_MivoDovrelKarto2CalibrateMatOriginDialog::ShowStep(int64_t step)
{
    m_nStep = step;
    static const char* const kPages[] = {"intro.html", "calibrate_laser.html", "unloadmat.html", "loadmat.html",
                                         "movelaser.html"};
    if (step < 0 || step > 4)
        return;
    // Steps 0 to 3 only explain and unlock buttons one after another: laser from step 1, unload
    // from step 2, load from step 3. The pad stays hidden until the driver is open in step 4.
    if (step < 4) {
        ShowHintPage(kPages[step]);
        m_buttonLaser.Enable(step >= 1);
        m_buttonLoadMat.Enable(step >= 3);
        m_buttonUnloadMat.Enable(step >= 2);
        m_jogPad.Show(false);
        if (step == 0) {
            m_buttonPrevious.Enable(false);
            m_buttonNext.Enable(true);
            m_jogPad.SetCenterMode(0);
            m_jogPad.SetEnabled(false);
        }
        // The text is set again for a user coming back from step 4, where it announced the end.
        // Ending the job sends the head back to its start before a mat is loaded; the step does
        // not depend on the result, so there is no answer.
        if (step == 3) {
            m_buttonNext.SetTextId(kKartoCalNextText);
            if (CQV_MivoDeviceDovrelKarto2* karto = m_pDriver)
                Post(kKartoCalMovingHead, [karto](CQV_MivoProgress*) { return karto->EndJob(kKartoCalReturnToStart); },
                     nullptr);
        }
        return;
    }
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    if (!karto) {
        // Going back to step 3 also resets m_nStep. If it stayed at 4, the next press of Next
        // would try to read a head position without a driver.
        ShowDriverProblem();
        ShowStep(3);
        return;
    }
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // Tells a failed opening from a later failure. Without a connection the window returns to step
    // 3; if only the job, the laser or the move failed, the pad is shown all the same and the user
    // can steer the spot by hand.
    auto opened = std::make_shared<bool>(false);
    // Open, begin a job, laser on (the spot where the blade was), then the spot to
    // the origin stored so far.
    Post(kKartoCalConnecting,
         [karto, document, opened](CQV_MivoProgress* p) {
             karto->SetError(0);
             if (!EnsureOpen(karto, document, p))
                 return false;
             *opened = true;
             if (!karto->BeginJob() || !karto->LaserOn(true))
                 return false;
             karto->MoveToLaserOrigin();
             // The result of the move is taken from the driver's error code, which was cleared at
             // the start of this work.
             return karto->GetError() == 0;
         },
         [this, opened](bool ok) {
             if (!*opened) {
                 ShowDriverProblem();
                 ShowStep(3);
                 return;
             }
             if (!ok)
                 ShowDriverProblem();
             m_jogPad.EndJogSession(false);
             // Until this answer the window still shows the controls of the step before, so the
             // pad cannot be used ahead of the connection.
             ShowHintPage("movelaser.html");
             m_buttonLaser.Enable(true);
             m_buttonLoadMat.Enable(true);
             m_buttonUnloadMat.Enable(true);
             m_jogPad.Show(true);
             m_jogPad.SetEnabled(true);
             m_buttonPrevious.Enable(true);
             m_buttonNext.Enable(true);
             m_buttonNext.SetTextId(kKartoCalDoneText);
             m_jogPad.SetCenterMode(2);
         });
}

bool CQV_MivoDovrelKarto2CalibrateMatOriginDialog::StoreOrigin(int64_t headX, int64_t headY)
{
    CQV_MivoCutterSettings* settings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    // Without settings there is nowhere to store an origin; false keeps the window open and gives
    // the pad back.
    if (!settings)
        return false;
    // The tracked head position includes the laser offset, which is taken off to get the origin: a
    // head X of 500 with an offset of 120 stores 380. Y is held at zero from below, so a head Y of
    // 50 with an offset of 80 stores 0 and not -30.
    const int64_t x = headX - settings->m_nLaserOffsetX;
    const int64_t y = std::max<int64_t>(0, headY - settings->m_nLaserOffsetY);
    // Y needs no lower test because it was held at zero above. If both axes are out of range, the
    // message names X.
    if (x < -kMaxOrigin || x > kMaxOrigin || y > kMaxOrigin) {
        Mivo_MessageBoxId(this, kKartoEditRangeTitle, x < -kMaxOrigin || x > kMaxOrigin ? kKartoCalBadOriginX
                                                                                          : kKartoCalBadOriginY,
                          int(-kMaxOrigin), int(kMaxOrigin));
        return false;
    }
    // Written after both axes have passed, so a refused origin leaves the stored pair unchanged.
    settings->m_nOriginOffsetX = x;
    settings->m_nOriginOffsetY = y;
    return true;
}

void CQV_MivoDovrelKarto2CalibrateMatOriginDialog::OnNext()
{
    if (m_bWaiting)
        return;
    CQV_MivoDeviceDovrelKarto2* karto = m_pDriver;
    if (m_nStep == 4) {
        UseTrackedHead([this](int64_t x, int64_t y) { return StoreOrigin(x, y); });
        return;
    }
    // Switches the pad on ahead of step 4; it stays hidden until that step has opened the driver.
    if (m_nStep == 3)
        m_jogPad.SetEnabled(true);
    // The driver is opened before step 2, where the unload button becomes usable. If that fails,
    // the window stays at step 1.
    if (m_nStep == 1) {
        if (!karto) {
            ShowDriverProblem();
            return;
        }
        OpenThen([this] { ShowStep(2); });
        return;
    }
    // Steps 0, 2 and 3 move on without driver work here; for step 4 ShowStep does the opening
    // itself.
    ShowStep(std::min<int64_t>(m_nStep + 1, 4));
}

int CQV_MivoDovrelKarto2CalibrateMatOriginDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // In this window the laser button leaves the mat origin altogether: the session is closed and
    // the dialog returns bLzr, so the caller can tell this end from OK and Cancel.
    if (command == QV_FourCC("bLzr")) {
        m_pWorker->Cancel();
        EndSession(command);
        return 1;
    }
    return CQV_MivoDovrelKarto2StepWindow::OnCommand(command, pResult);
}
