/*
 * Adds head-positioning modes, mat handling and click-to-move on the preview to the cut settings
 * windows of two cutters. Picking mode 1 or 2 in the Karto 2 pane opens the driver, checks the
 * mat, sets the driver's mode and enables the jog pad at the head's position; mode 0 undoes this
 * and ends the driver's job. Waits on the cutter go through Mivo_RunKartoDeviceWork, which runs a
 * closure on a thread behind a please-wait window and returns once it has finished. The mat
 * commands of both windows take that road too.
 */
#include "app/ui/CQV_MivoCutSettings2DovrelKarto.h"

#include <functional>
#include <future>
#include <utility>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoDeviceHpgl.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Thread.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kKartoThreeButtonBox = 528;
constexpr double kKartoInternalPerInch = 96.0;

// What the device worker runs; the window waits for the promise before it goes on.
struct KARTO_DEVICE_WORK_BLOCK {
    std::function<void()> work;
    std::promise<void> done;
};

} // namespace

// ---- General pane of the Karto 2 window ----

CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CQV_MivoCutSettings2Pane_General4_DovrelKarto2(
    CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData, CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettings2Pane_General4(pDialog, pData, pDevice), m_jogPad(this, pDevice, pData, 100)
{
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::AttachControls()
{
    // The jog pad ('uDir') draws itself in the pane's layout; the pane only drives it.
    return CQV_MivoCutSettings2Pane_General4::AttachControls();
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::OnCutModeChanged(int32_t mode)
{
    // Stored before any check, because the failure paths read it: ResetCutMode looks for a mode
    // other than 0 to undo, and OnMatQuestionAnswered repeats the change with it.
    m_nCutMode = mode;
    if (mode == 1 || mode == 2) {
        // The head moves wait on the cutter: on the device worker, so that the window
        // keeps drawing.
        bool opened = false;
        if (CQV_MivoDevice* device = m_pDevice)
            Mivo_RunKartoDeviceWork([device, this, &opened] { opened = device->OpenForControl(m_pDocument, nullptr); });
        // Without a device no work is run and the flag stays false, so a null driver also ends
        // here.
        if (!opened) {
            ReportOpenFailure();
            ResetCutMode();
            return false;
        }
        if (!CheckMatLoaded())
            return false;
        double x = 0, y = 0;
        Mivo_RunKartoDeviceWork([device = m_pDevice, mode, &x, &y] {
            if (mode == 2)
                device->BeginJob();
            device->SetSettingsMode(mode);
            device->GetHeadPosition(&x, &y);
        });
        // The pad starts from the position the driver has just reported, so this has to follow the
        // worker call.
        m_jogPad.EnableAt(x, y);
        m_jogPad.Show(true);
        m_eventCutMode.Fire(static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode));
        return true;
    }
    if (mode == 0) {
        m_jogPad.Disable();
        m_jogPad.Show(false);
        if (m_pDevice) {
            m_pDevice->SetSettingsMode(0);
            double x = 0, y = 0;
            m_pDevice->GetHeadPosition(&x, &y);
            m_pDevice->EndJob(1);
        }
    }
    m_eventCutMode.Fire(static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode));
    return true;
}

// Reached when the driver does not open and when the mat question is refused. The nested call
// stores mode 0, and its branch has no call back to this method, so the recursion ends there.
void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::ResetCutMode()
{
    CQV_MivoCutSettings2Pane_General4::ResetCutMode();
    // A list without its view has no row to pick: WYSIWYG is applied directly.
    if (m_nCutMode != 0)
        OnCutModeChanged(0);
}

bool CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CheckMatLoaded()
{
    if (!m_pDevice) {
        CQV_MessageBoxOptions box(this, QV_MB_OK, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&box, 3086, 3087);
        return false;
    }
    if (m_pDevice->IsMatLoaded())
        return true;
    // The answer is acted on at once: if it allows the change, OnMatQuestionAnswered runs
    // OnCutModeChanged again. The false below then stops the outer call, so that the mode is not
    // set up twice.
    OnMatQuestionAnswered(AskMatQuestion());
    return false;
}

uint64_t CQV_MivoCutSettings2Pane_General4_DovrelKarto2::AskMatQuestion()
{
    CQV_MessageBoxOptions box(this, kKartoThreeButtonBox, nullptr, nullptr);
    box.m_bFirstCustom = true;
    box.m_FirstText.LoadString(1126);
    box.m_bThirdCustom = true;
    box.m_ThirdText.LoadString(1125);
    Mivo_ShowMessageBoxId(&box, 3159, 3160);
    return box.m_Result;
}

void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::ReportOpenFailure()
{
    CQV_MivoWorkspaceUI* workspace = m_pCutDialog ? m_pCutDialog->m_pWorkspace : nullptr;
    if (!workspace || !m_pDevice)
        return;
    const CQV_MivoCutter* cutter = m_pCutDialog->GetCutterModel();
    const int64_t kind = cutter ? cutter->m_Kind : CQV_MivoWorkspaceUI::kCutterKindKarto2;
    workspace->ShowCutterError(kind, m_pDevice->GetError(), this);
}

// Example: mode 2 is picked with no mat loaded. OnCutModeChanged stores 2 and the question is
// asked; OK marks the mat as loaded without a load command, NO runs the load, and once the mat
// counts as loaded the change to 2 is repeated. Another answer goes back to mode 0. CheckMatLoaded
// has ruled out a null device before asking.
void CQV_MivoCutSettings2Pane_General4_DovrelKarto2::OnMatQuestionAnswered(uint64_t code)
{
    if (code == QV_RESULT_OK) {
        m_pDevice->SetMatLoaded(true);
    } else if (code == QV_RESULT_NO) {
        // Loading waits seconds for the cutter: on the mat worker, behind the please-wait
        // window, as the window's own mat button does.
        Mivo_RunKartoMatWork(m_pDevice, m_pDocument, 0);
        if (!m_pDevice->IsMatLoaded())
            return;
    } else {
        ResetCutMode();
        return;
    }
    // The driver now holds the mat as loaded: the change goes through this time.
    if (OnCutModeChanged(m_nCutMode)) {
        m_comboCutMode.SetCurSel(m_nCutMode);
        if (CQV_MivoCutterSettings* s = Settings())
            if (m_nCutMode >= 0 && m_nCutMode <= 2)
                s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(m_nCutMode);
    }
}

// ---- Karto 1 window ----

void CQV_MivoCutSettings2DovrelKarto1Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_DovrelKarto1(this, m_pData, m_pDevice);
}

void CQV_MivoCutSettings2DovrelKarto1Dialog::CreateGeneralPaneView()
{
    // CreateGeneralPane has to run first; without a pane object no view is made. Both Karto
    // windows pass the same controller name and pane number here and differ in the pane class.
    if (m_pPaneGeneral)
        m_pPaneGeneral->CreateChild(GetAppInstance(), kKartoGeneralPaneController, 0, nullptr, this,
                                    kGeneralPaneNumber, true);
}

void CQV_MivoCutSettings2DovrelKarto1Dialog::OnLoadMat()
{
    // The mat command waits seconds for the cutter: on a worker, behind the please-wait
    // window, so that the window keeps drawing.
    Mivo_RunKartoMatWork(m_pDevice, m_pData, 0);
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

void CQV_MivoCutSettings2DovrelKarto2Dialog::OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_TYPE mode)
{
    CQV_MivoCutSettings2Dialog::OnCutModeChanged(mode);
    const int32_t value = int32_t(mode);
    // Mode 0 switches target mode off in the preview and clears the button. Modes 1 and 2 only
    // show the button and leave target mode as it is.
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
    // The point is scaled by 96 and then converted by the cutter: 2.5 becomes 240 internal units
    // before the device conversion.
    const double x = cutter->InternalToDeviceX(point.x * kKartoInternalPerInch);
    const double y = cutter->InternalToDeviceY(point.y * kKartoInternalPerInch);
    // Clicks off the mat are dropped before the driver is opened; one exactly on an edge still
    // counts.
    if (x < 0 || y < 0)
        return;
    double matWidth = 0, matHeight = 0;
    m_pData->GetMatSize(&matWidth, &matHeight);
    if (x > cutter->InternalToDeviceX(matWidth * kKartoInternalPerInch) ||
        y > cutter->InternalToDeviceY(matHeight * kKartoInternalPerInch))
        return;
    const CQV_MivoCutterSettings* settings = GetCutterSettings();
    const int32_t mode = settings ? int32_t(settings->m_nCutMode) : 0;
    bool opened = false;
    // The head move waits on the cutter: on the device worker.
    Mivo_RunKartoDeviceWork([device = m_pDevice, data = m_pData, mode, x, y, &opened] {
        opened = device->OpenForControl(data, nullptr);
        // Only the HPGL-family drivers move the laser pointer by hand.
        auto* driver = opened ? dynamic_cast<CQV_MivoDeviceHpgl*>(device) : nullptr;
        if (!driver)
            return;
        // The cast drops the fraction, so 1016.7 becomes 1016; negative values were turned away
        // above.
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
    Mivo_RunKartoMatWork(m_pDevice, m_pData, operation);
}

// Operation 0 loads, 1 unloads, and other values toggle: a loaded mat is unloaded, otherwise one
// is loaded. The toggle is decided on the worker after the open call, so it goes by the mat state
// at that moment. With a null device the worker does nothing.
void Mivo_RunKartoMatWork(CQV_MivoDevice* pDevice, CQV_MivoData* pData, int32_t operation)
{
    Mivo_RunKartoDeviceWork([pDevice, pData, operation] {
        if (!pDevice)
            return;
        pDevice->OpenForControl(pData, nullptr);
        if (operation == 0)
            pDevice->LoadMat();
        else if (operation == 1)
            pDevice->UnloadMat();
        else if (pDevice->IsMatLoaded())
            pDevice->UnloadMat();
        else
            pDevice->LoadMat();
    });
}

// Returns only when the work is over, which is why callers can capture locals by reference and
// read them afterwards. If the thread cannot start, the work is never run and those locals keep
// their starting values.
void Mivo_RunKartoDeviceWork(std::function<void()> work)
{
    auto* block = new KARTO_DEVICE_WORK_BLOCK;
    block->work = std::move(work);
    // Taken before the thread starts, because the worker deletes the block and its promise as its
    // last step.
    std::future<void> finished = block->done.get_future();
    auto* params = new CQV_ThreadParams;
    params->m_pData = block;
    params->m_pPleaseWait = new CQV_ThreadPleaseWaitUI(params);
    CQV_Thread thread;
    // Only a failed start leaves these objects to be freed here. After a good start params and
    // block belong to the worker, and this function must not touch them again.
    if (!thread.Start(&Mivo_KartoDeviceWorkThread, params)) {
        delete params->m_pPleaseWait;
        delete params;
        delete block;
        return;
    }
    thread.ShowPleaseWait(new QV_PLEASE_WAIT_REQUEST);
    // The driver is the window's: the worker must be done with it before anything goes on.
    finished.wait();
}

void* Mivo_KartoDeviceWorkThread(void* pParams)
{
    auto* params = static_cast<CQV_ThreadParams*>(pParams);
    params->WaitForPleaseWait();
    auto* block = static_cast<KARTO_DEVICE_WORK_BLOCK*>(params->m_pData);
    if (block->work)
        block->work();
    params->ClosePleaseWait();
    delete params;
    // This releases the waiting caller, so it comes after the work and the closing of the
    // please-wait window. The block can be deleted right after, since the caller's future keeps
    // the shared state alive without the promise.
    block->done.set_value();
    delete block;
    return nullptr;
}
