/*
 * Drives the cutter while a Karto cut settings window is open: it switches the cut mode, loads and
 * unloads the mat and sends the head to a point clicked on the preview. Slow device work goes
 * through Mivo_RunKartoDeviceWork or Mivo_RunKartoMatWork, which hold the caller until the work is
 * over, so the lambdas can write to the caller's locals by reference. The General panes open the
 * driver first, then move the head, and turn the jog pad on last. A false answer from their
 * OnCutModeChanged tells the caller that the chosen mode was not taken over.
 */
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kKartoThreeButtonBox = 528;
// What the progress window says the driver is doing.
constexpr unsigned long kKartoConnecting = 3277;
constexpr unsigned long kKartoMovingHead = 3278;
// Preview points and mat sizes come in inches, while the cutter's conversions take internal units:
// 2.5 inches become 240.
constexpr double kKartoInternalPerInch = 96.0;

// While device work holds the driver, the window's Cut and device buttons are off;
// each comes back as it was.
class KartoButtonsOff {
public:
    // A null window leaves the list empty, so the destructor then has nothing to turn on.
    explicit KartoButtonsOff(CQV_MivoCutSettings2Dialog* pDialog)
    {
        if (!pDialog)
            return;
        Add(&pDialog->m_buttonCut);
        Add(&pDialog->m_buttonPrintAndCut);
        Add(&pDialog->m_buttonSave);
        Add(&pDialog->m_buttonSetOrigin);
        Add(&pDialog->m_buttonCutOrder);
        // The mat and laser buttons belong to the derived windows, so the real type is looked up
        // here. The Karto 1 window has no unload button.
        if (auto* karto1 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto1Dialog*>(pDialog)) {
            Add(&karto1->m_buttonLoadMat);
            Add(&karto1->m_buttonLaserPreview);
        }
        if (auto* karto2 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto2Dialog*>(pDialog)) {
            Add(&karto2->m_buttonLoadMat);
            Add(&karto2->m_buttonUnloadMat);
            Add(&karto2->m_buttonLaserPreview);
        }
    }
    ~KartoButtonsOff()
    {
        for (CQV_ControlButton* button : m_Off)
            button->Enable(true);
    }
    // A copy would hold the same buttons and turn them on when the first of the two ends, with the
    // device work perhaps still running.
    KartoButtonsOff(const KartoButtonsOff&) = delete;
    KartoButtonsOff& operator=(const KartoButtonsOff&) = delete;

private:
    void Add(CQV_ControlButton* pButton)
    {
        // Buttons that are already off are left out, which makes nested guards work. When a mode
        // change asks about the mat and the answer starts a second guard, that one finds the
        // buttons off, records none and leaves them off at its end; the outer guard turns them on.
        if (pButton->IsNotAttached() || !pButton->IsEnabled())
            return;
        pButton->Enable(false);
        m_Off.push_back(pButton);
    }
    std::vector<CQV_ControlButton*> m_Off;
};

} // namespace

// ---- General pane of the Karto 2 window ----

CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CQV_MivoCutSettings2Pane_General4_DovrelKarto2(
    CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData, CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettings2Pane_General4(pDialog, pData, pDevice), m_jogPad(this, pDevice, pData, 100)
{
    // In WYSIWYG the pad takes no input.
    m_jogPad.SetEnabled(false);
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::AttachControls()
{
    const bool ok = CQV_MivoCutSettings2Pane_General4::AttachControls();
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    // The constructor set the pad's state before there was a view, so it is applied again now that
    // the control is attached.
    m_jogPad.SetEnabled(m_jogPad.IsPadEnabled());
    return ok;
}

// Opens the driver, checks the mat, moves the head and then turns the pad on, in that order. The
// call can re-enter itself: a failure goes through ResetCutMode to mode 0, and an answered mat
// question retries the same mode from inside CheckMatLoaded.
bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::OnCutModeChanged(int32_t mode)
{
    // Stored before a step can fail: ResetCutMode tests it to see whether WYSIWYG still has to be
    // applied, and OnMatQuestionAnswered retries the mode it finds here.
    m_nCutMode = mode;
    KartoButtonsOff off(m_pCutDialog);
    if (mode == 1 || mode == 2) {
        // The head moves wait on the cutter: on the device worker, so that the window
        // keeps drawing and its Cancel stops them.
        bool opened = false;
        CQV_MivoDevice* device = m_pDevice;
        // Without a device nothing runs: finished is true and opened stays false, which leads into
        // the failure branch below.
        const bool finished =
            !device || Mivo_RunKartoDeviceWork(device, kKartoConnecting, this, [device, this, &opened](CQV_MivoProgress* p) {
                opened = device->OpenForControl(m_pDocument, p);
            });
        // Once set, the flag survives a failed reopening. If "origin" took the head and the switch
        // to "center" then fails, the reset to WYSIWYG still has to end the head-control job.
        m_bHeadControl = m_bHeadControl || opened;
        // The driver's error is read before ResetCutMode, which may give the driver more work.
        if (!opened) {
            // A cancel has been reported in words already.
            if (finished)
                ReportOpenFailure();
            ResetCutMode();
            return false;
        }
        // No reset here: CheckMatLoaded has dealt with the answer by the time it returns, and a
        // retry may already have put the new mode in place.
        if (!CheckMatLoaded())
            return false;
        double x = 0, y = 0;
        if (!Mivo_RunKartoDeviceWork(device, kKartoMovingHead, this, [device, mode, &x, &y](CQV_MivoProgress*) {
                if (mode == 2)
                    device->BeginJob();
                device->SetSettingsMode(mode);
                device->GetHeadPosition(&x, &y);
            })) {
            ResetCutMode();
            return false;
        }
        // The pad and the event come after the head work, so the user cannot jog during the switch
        // and the handlers run with the cutter already in the new mode.
        m_jogPad.SetEnabled(true);
        m_jogPad.Show(true);
        m_eventCutMode.Fire(static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode));
        return true;
    }
    if (mode == 0) {
        // The pad goes off before the job is ended, so no jog can come in between.
        m_jogPad.SetEnabled(false);
        m_jogPad.Show(false);
        // Ending the head-control job waits on the cutter too; a pane that never took
        // the head (the window opening in WYSIWYG) has nothing to end.
        CQV_MivoDevice* device = m_bHeadControl ? m_pDevice : nullptr;
        // Cleared before the work starts, so another switch to WYSIWYG does not end the same job
        // twice. The result of the work is not looked at: a cancelled wait still leaves the pane
        // in WYSIWYG.
        m_bHeadControl = false;
        if (device)
            Mivo_RunKartoDeviceWork(device, kKartoMovingHead, this, [device](CQV_MivoProgress*) {
                device->SetSettingsMode(0);
                double x = 0, y = 0;
                device->GetHeadPosition(&x, &y);
                device->EndJob(1);
            });
    }
    m_eventCutMode.Fire(static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode));
    return true;
}

// Safe to call from a failing OnCutModeChanged: mode 0 has no failing path, so the nested call
// does not come back here. If the common reset has already brought the mode to 0, the second call
// is skipped.
void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::ResetCutMode()
{
    CQV_MivoCutSettings2Pane_General4::ResetCutMode();
    // A list without its view has no row to pick: WYSIWYG is applied directly.
    if (m_nCutMode != 0)
        OnCutModeChanged(0);
}

// True means that the driver already held the mat as loaded. Otherwise the question is asked and
// its answer carried out before false is returned, so the caller must stop even if the retry
// inside succeeded.
bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CheckMatLoaded()
{
    if (!m_pDevice) {
        CQV_MessageBoxOptions box(this, QV_MB_OK, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&box, 3086, 3087);
        return false;
    }
    if (m_pDevice->IsMatLoaded())
        return true;
    OnMatQuestionAnswered(AskMatQuestion());
    return false;
}

uint64_t CQV_MivoCutSettings2Pane_General4_DovrelKarto2::AskMatQuestion()
{
    CQV_MessageBoxOptions box(this, kKartoThreeButtonBox, nullptr, nullptr);
    // The first and third buttons get labels of their own; the second keeps what the box style
    // gives it.
    box.m_bFirstCustom = true;
    box.m_FirstText.LoadString(1126);
    box.m_bThirdCustom = true;
    box.m_ThirdText.LoadString(1125);
    Mivo_ShowMessageBoxId(&box, 3159, 3160);
    return box.m_Result;
}

void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::ReportOpenFailure()
{
    CQV_MivoWorkspaceHost* workspace = m_pCutDialog ? m_pCutDialog->m_pWorkspace : nullptr;
    if (!workspace || !m_pDevice)
        return;
    // Without a cutter model the error is reported as for a Karto 2, the family this pane belongs
    // to.
    const CQV_MivoCutter* cutter = m_pCutDialog->GetCutterModel();
    const int64_t kind = cutter ? cutter->m_Kind : CQV_MivoWorkspaceHost::kCutterKindKarto2;
    workspace->ShowCutterError(kind, m_pDevice->GetError(), this);
}

// QV_RESULT_OK takes the user's word that the mat is in, QV_RESULT_NO loads it now, and another
// code goes back to WYSIWYG. The first two end in a retry of the stored mode.
void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::OnMatQuestionAnswered(uint64_t code)
{
    if (code == QV_RESULT_OK) {
        m_pDevice->SetMatLoaded(true);
    } else if (code == QV_RESULT_NO) {
        // Loading waits seconds for the cutter: on the mat worker, behind the progress
        // window, as the window's own mat button does; a cancel leaves the mode as it was.
        KartoButtonsOff off(m_pCutDialog);
        // Work that ran to its end may still not have loaded the mat. Without the second test the
        // retry would fail its mat check and ask the same question again.
        if (!Mivo_RunKartoMatWork(m_pDevice, m_pDocument, 0, this) || !m_pDevice->IsMatLoaded())
            return;
    } else {
        ResetCutMode();
        return;
    }
    // The driver now holds the mat as loaded: the change goes through this time.
    if (OnCutModeChanged(m_nCutMode)) {
        // The OnCutModeChanged call that led to the question still returns false, so its caller
        // does not take the mode over. The list and the settings are therefore brought up to date
        // here.
        m_comboCutMode.SetCurSel(m_nCutMode);
        if (CQV_MivoCutterSettings* s = Settings())
            if (m_nCutMode >= 0 && m_nCutMode <= 2)
                s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(m_nCutMode);
    }
}

// ---- General pane of the Karto 1 window ----

CQV_MivoCutSettings2Pane_General4_DovrelKarto1::CQV_MivoCutSettings2Pane_General4_DovrelKarto1(
    CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData, CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettings2Pane_General4(pDialog, pData, pDevice),
      m_jogPad(this, dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice), 128)
{
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto1::AttachControls()
{
    const bool ok = CQV_MivoCutSettings2Pane_General4::AttachControls();
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    m_jogPad.SetEnabled(m_jogPad.IsPadEnabled());
    m_jogPad.Show(m_jogPad.IsVisible());
    return ok;
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto1::LoadFromSettings()
{
    // The settings of the device's own cutter come first; the pane's are used when there is no
    // device or it has no cutter. With no settings at all the remembered mode stays as it was.
    CQV_MivoCutter* cutter = m_pDevice ? m_pDevice->GetCutter() : nullptr;
    if (CQV_MivoCutterSettings* s = cutter ? cutter->GetSettings() : Settings())
        m_nRememberedCutMode = static_cast<int32_t>(s->m_nCutMode);
    // The pad shows in "origin" and "center"; it moves the head once the cutter is open.
    m_jogPad.SetEnabled(m_nRememberedCutMode != 0 && m_pDevice && m_pDevice->m_bOpened);
    m_jogPad.Show(m_nRememberedCutMode != 0);
    // The common load comes last, so a mode applied during it is compared with the stored one: a
    // stored "center" that is applied again causes no second laser move.
    return CQV_MivoCutSettings2Pane_General4::LoadFromSettings();
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto1::RunDeviceCall(unsigned long taskTextId,
                                                                   std::function<bool(CQV_MivoProgress*)> call)
{
    // Starts as false, so work that ended before the call was made counts as failed.
    bool ok = false;
    const bool finished = Mivo_RunKartoDeviceWork(m_pDevice, taskTextId, this,
                                                  [&ok, &call](CQV_MivoProgress* p) { ok = call(p); });
    return finished && ok;
}

// The head moves depend on the old and the new mode: 1 to 2 runs OnPathStart, 2 to 1 or 0 runs
// OnPathEnd, and 2 to 2 just opens the driver again. Doing one of them twice would shift the head
// by the distance between blade and laser once more.
bool CQV_MivoCutSettings2Pane_General4_DovrelKarto1::OnCutModeChanged(int32_t mode)
{
    // Null when the device is of another type. Modes 1 and 2 are then refused, while 0 still goes
    // through.
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(m_pDevice);
    KartoButtonsOff off(m_pCutDialog);
    // Leaving "center" moves the head back so the blade stands where the spot was.
    const bool laserOff = m_nRememberedCutMode == 2 && mode != 2;
    if (mode == 0) {
        // The result is ignored: WYSIWYG is entered even if the head could not be moved back.
        if (laserOff && karto)
            RunDeviceCall(kKartoMovingHead, [karto](CQV_MivoProgress*) { return karto->OnPathEnd(true); });
        m_jogPad.SetEnabled(false);
        m_jogPad.Show(false);
    } else if (mode == 1 || mode == 2) {
        if (!karto || !RunDeviceCall(kKartoConnecting, [karto, this](CQV_MivoProgress* p) {
                return karto->OpenForControl(m_pDocument, p);
            }))
            return false;
        if (laserOff &&
            !RunDeviceCall(kKartoMovingHead, [karto](CQV_MivoProgress*) { return karto->OnPathEnd(true); }))
            return false;
        // Entering "center" puts the spot where the blade was.
        if (mode == 2 && m_nRememberedCutMode != 2 &&
            !RunDeviceCall(kKartoMovingHead, [karto](CQV_MivoProgress*) { return karto->OnPathStart(true); }))
            return false;
        m_jogPad.SetEnabled(true);
        m_jogPad.Show(true);
    }
    // Reached after the needed moves have succeeded. The early returns above keep the old mode, so
    // the next change still knows whether the head stands at the laser's offset.
    m_nRememberedCutMode = mode;
    return true;
}

// ---- Karto 1 window ----

void CQV_MivoCutSettings2DovrelKarto1Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_DovrelKarto1(this, m_pData, m_pDevice);
}

void CQV_MivoCutSettings2DovrelKarto1Dialog::CreateGeneralPaneView()
{
    // CreateGeneralPane must have run before; without a pane no view is made.
    if (m_pPaneGeneral)
        m_pPaneGeneral->CreateChild(GetAppInstance(), kKartoGeneralPaneController, 0, nullptr, this,
                                    kGeneralPaneNumber, true);
}

bool CQV_MivoCutSettings2DovrelKarto1Dialog::AttachControls()
{
    CQV_MivoCutSettings2Dialog::AttachControls();
    // KartoButtonsOff skips buttons that are not attached, so it can hold these two off only after
    // this step.
    AttachControl(QV_FourCC("bLod"), &m_buttonLoadMat);
    AttachControl(QV_FourCC("bLzr"), &m_buttonLaserPreview);
    return true;
}

void CQV_MivoCutSettings2DovrelKarto1Dialog::OnLoadMat()
{
    // The mat command waits seconds for the cutter: on a worker, behind the progress
    // window, so that the window keeps drawing and its Cancel ends the wait.
    KartoButtonsOff off(this);
    Mivo_RunKartoMatWork(m_pDevice, m_pData, 0, this);
}

// ---- Karto 2 window ----

void CQV_MivoCutSettings2DovrelKarto2Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_DovrelKarto2(this, m_pData, m_pDevice);
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::CreateGeneralPaneView()
{
    if (m_pPaneGeneral)
        m_pPaneGeneral->CreateChild(GetAppInstance(), kKartoGeneralPaneController, 0, nullptr, this,
                                    kGeneralPaneNumber, true);
}

bool CQV_MivoCutSettings2DovrelKarto2Dialog::AttachControls()
{
    CQV_MivoCutSettings2Dialog::AttachControls();
    AttachControl(QV_FourCC("bLod"), &m_buttonLoadMat);
    AttachControl(QV_FourCC("bUod"), &m_buttonUnloadMat);
    AttachControl(QV_FourCC("bLzr"), &m_buttonLaserPreview);
    AttachControl(QV_FourCC("bTgt"), &m_buttonTargetMode);
    // One binding however often the window is set up.
    m_preview.m_eventPoint.RemoveAllHandlers();
    m_preview.m_eventPoint.AddHandler(QV_NewDelegate(this, &CQV_MivoCutSettings2DovrelKarto2Dialog::OnPreviewClick));
    return true;
}

bool CQV_MivoCutSettings2DovrelKarto2Dialog::InitControls()
{
    CQV_MivoCutSettings2Dialog::InitControls();
    m_buttonTargetMode.SetImage("targetmode.icns", 0);
    return true;
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::SetupLayout()
{
    CQV_MivoCutSettings2Dialog::SetupLayout();
    // The buttons along the bottom keep to it as the window grows.
    CQV_Control* const bottom[] = {&m_buttonPrintAndCut, &m_buttonCut,       &m_buttonCancel,
                                   &m_buttonLoadMat,     &m_buttonUnloadMat, &m_buttonLaserPreview};
    for (CQV_Control* button : bottom)
        m_anchors.AddControl(button, false, true, false, false);
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::OnLoadMat()
{
    RunMatThread(0);
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::OnUnloadMat()
{
    RunMatThread(1);
}

// WYSIWYG ends target mode in the preview even when the window has no target button. The other two
// modes just show the button and do not start target mode themselves.
void CQV_MivoCutSettings2DovrelKarto2Dialog::OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_TYPE mode)
{
    CQV_MivoCutSettings2Dialog::OnCutModeChanged(mode);
    const int32_t value = int32_t(mode);
    if (value == 0) {
        m_preview.SetTargetMode(false);
        if (!m_buttonTargetMode.IsNotAttached()) {
            m_buttonTargetMode.SetCheck(false);
            m_buttonTargetMode.Show(false);
        }
    } else if ((value == 1 || value == 2) && !m_buttonTargetMode.IsNotAttached()) {
        m_buttonTargetMode.Show(true);
    }
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::OnPreviewClick(CQV_Point<double> point)
{
    CQV_MivoCutter* cutter = GetCutterModel();
    if (!cutter || !m_pDevice || !m_pData)
        return;
    const double x = cutter->InternalToDeviceX(point.x * kKartoInternalPerInch);
    const double y = cutter->InternalToDeviceY(point.y * kKartoInternalPerInch);
    if (x < 0 || y < 0)
        return;
    double matWidth = 0, matHeight = 0;
    m_pData->GetMatSize(&matWidth, &matHeight);
    if (x > cutter->InternalToDeviceX(matWidth * kKartoInternalPerInch) ||
        y > cutter->InternalToDeviceY(matHeight * kKartoInternalPerInch))
        return;
    const CQV_MivoCutterSettings* settings = GetCutterSettings();
    // Read before the work starts and handed over by value, so the worker does not touch the
    // settings. Without settings the mode is 0: the driver is opened but the head stays where it
    // is.
    const int32_t mode = settings ? int32_t(settings->m_nCutMode) : 0;
    bool opened = false;
    // The head move waits on the cutter: on the device worker.
    KartoButtonsOff off(this);
    Mivo_RunKartoDeviceWork(m_pDevice, kKartoMovingHead, this, [device = m_pDevice, data = m_pData, mode, x, y,
                                                                &opened](CQV_MivoProgress* p) {
        opened = device->OpenForControl(data, p);
        // Only the HPGL-family drivers move the laser pointer by hand.
        auto* driver = opened ? dynamic_cast<CQV_MivoDeviceHpgl*>(device) : nullptr;
        if (!driver)
            return;
        // The fraction is cut off: 1016.8 becomes 1016. Both values are known to be zero or more
        // here.
        const auto cx = static_cast<int64_t>(x), cy = static_cast<int64_t>(y);
        if (mode == CQV_MivoCutterSettings::CUTMODE_CENTER)
            driver->MoveHeadToPointer(cx, cy);
        else if (mode == CQV_MivoCutterSettings::CUTMODE_ORIGIN)
            driver->MoveHeadTo(cx, cy);
    });
    if (!opened)
        return;
    m_preview.Update(0);
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::OnCancel()
{
    CQV_MivoCutSettings2Dialog::OnCancel();
}

void CQV_MivoCutSettings2DovrelKarto2Dialog::RunMatThread(int32_t operation)
{
    m_MatThread.pDevice = m_pDevice;
    m_MatThread.pData = m_pData;
    m_MatThread.nOperation = operation;
    // The guard lasts until the function ends, and so covers the whole mat operation.
    KartoButtonsOff off(this);
    Mivo_RunKartoMatWork(m_pDevice, m_pData, operation, this);
}
