/*
 * Runs the dialog that finds the printed registration marks with a Silhouette cutter before the
 * cut. Opening the dialog connects to the device; a search then runs as a posted job, and its
 * callback records in m_bFlag1 whether the marks were found. OnHeadPosition reads that flag: it
 * starts a search while the flag is clear and ends the dialog with 'ok  ' once it is set. The Next
 * button first saves the material settings and rebuilds the job list. Leaving through EndReading
 * closes the device's job before the dialog ends.
 */
#include "app/ui/printcut/CQV_MivoSilhouettePrint2Cut.h"

#include <vector>

#include "app/bridges/CQV_MivoSilhouetteWindows.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"

namespace {

constexpr unsigned long kSilReadCutText = 1060;
constexpr unsigned long kSilReadNotFound = 1205;
constexpr unsigned long kSilReadFound = 1206;
constexpr unsigned long kSilReadDetecting = 1298;
constexpr unsigned long kSilReadErrorTitle = 10000;
constexpr unsigned long kSilReadNotFoundText = 24900;
constexpr unsigned long kSilReadNothingToCut = 3093;
constexpr unsigned long kSilReadConnecting = 3277;
constexpr unsigned long kSilReadScanning = 24901;
constexpr int64_t kSilReadSettleMs = 500;
constexpr int64_t kSilReadCutterKind = 54;

} // namespace

// The device may be null, and so may its cutter; the marks pointer is then null too, and later
// uses test for it.
CQV_MivoSilhouettePrint2CutDialog::CQV_MivoSilhouettePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                     CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                     CQV_MivoDevice* pDevice,
                                                                     PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoSilhouetteControllerDialogBase(pWorkspace, pDevice),
      CQV_MivoCutSettingsMaterialControls4(this, pData, pDevice ? pDevice->GetCutter() : nullptr),
      m_pData(pData),
      m_pMarks(pDevice && pDevice->GetCutter() ? pDevice->GetCutter()->GetRegMarks() : nullptr),
      m_pReading(pReading),
      m_pJobs(pJobs)
{
    QV_RegisterSilhouetteWindows();
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    if (CQV_MivoCutterSettings* s = cutter ? cutter->GetSettings() : nullptr)
        if (CQV_MivoCutMaterialPresetManager* manager = s->GetMaterialPresetManager())
            manager->SetListMode(1);
    if (cutter) {
        cutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        cutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
}

bool CQV_MivoSilhouettePrint2CutDialog::OnInitControls()
{
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    if (m_nFeatures & QV_MATCTL_HOLDER)
        AttachHolderControls();
    AttachOptionalGroups();
    // The passes the job cuts come from this list: without it the stored passes would be lost.
    if (m_nFeatures & QV_MATCTL_PASSES)
        AttachPassesList();
    m_bFlag1 = false;
    AttachControl(QV_FourCC("sDet"), &m_staticDetecting);
    m_staticDetecting.Show(false);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bPrn"), &m_buttonPrint);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("bScn"), &m_buttonScan);
    // Stays hidden until a search succeeds. From then on OnHeadPosition ends the dialog instead of
    // searching, so this button is the way to search again.
    m_buttonScan.Show(false);
    if (m_pMarks)
        m_pMarks->SetShow(true);
    CQV_Path folder;
    Mivo_GetKartoHintFolder("silhouette", "PrintCut", &folder);
    m_HintFolder = folder.GetPathString();
    AttachHintView();
    ShowHintPage("intro.html");
    m_buttonNext.Enable(true);
    m_pJogPad->SetCenterMode(1);
    m_pJogPad->SetEnabled(true);
    LoadControls();
    CQV_MivoDeviceSilhouette* device = m_pDevice;
    // Without a device the dialog still opens and its settings can be edited, but Scan does
    // nothing.
    if (!device)
        return true;
    CQV_MivoData* document = m_pData;
    // The job captures the two pointers by value and reads no member of the dialog; the dialog is
    // used in the callback, which shows the device's error if the connection failed.
    Post(kSilReadConnecting, [device, document](CQV_MivoProgress* p) { return device->OpenForControl(document, p); },
         [this](bool ok) {
             if (!ok && m_pWorkspace)
                 m_pWorkspace->ShowCutterError(kSilReadCutterKind, m_pDevice->GetError(), this);
         });
    return true;
}

// With no jogs recorded, the first search uses mode 2 and later ones mode 6. Once the device has
// counted a jog, the mode is 1 whatever the number of searches.
int CQV_MivoSilhouettePrint2CutDialog::NextScanMode() const
{
    if (m_pDevice && m_pDevice->GetJogCount() > 0)
        return 1;
    return m_nScans == 0 ? 2 : 6;
}

void CQV_MivoSilhouettePrint2CutDialog::EnableControls(bool enable)
{
    for (CQV_ControlButton* button : {&m_buttonNext, &m_buttonPrint, &m_buttonCancel, &m_buttonScan})
        button->Enable(enable);
    m_pJogPad->SetEnabled(enable);
}

// Does nothing without a device or while m_bWaiting is set. The buttons and the jog pad are
// disabled before the job is posted, and its callback enables them again whether or not the marks
// were found.
void CQV_MivoSilhouettePrint2CutDialog::Scan()
{
    CQV_MivoDeviceSilhouette* device = m_pDevice;
    if (!device || m_bWaiting)
        return;
    // Cleared first, so that a success from an earlier search cannot end the dialog if this one
    // fails.
    m_bFlag1 = false;
    EnableControls(false);
    m_staticDetecting.SetTextId(kSilReadDetecting);
    m_staticDetecting.Show(true);
    const int mode = NextScanMode();
    CQV_MivoData* document = m_pData;
    Post(kSilReadScanning,
         [device, document, mode](CQV_MivoProgress* p) {
             // The device is opened again for each search. A failure here reaches the callback as
             // false, so the user sees the same message as for marks that were not found.
             if (!device->OpenForControl(document, p))
                 return false;
             CQV_MivoDevice::SleepMs(kSilReadSettleMs);
             return device->SearchRegMarks(mode);
         },
         [this](bool found) {
             m_bFlag1 = found;
             if (found) {
                 m_buttonScan.Show(true);
                 m_staticDetecting.SetTextId(kSilReadFound);
                 m_buttonNext.SetTextId(kSilReadCutText);
             } else {
                 Mivo_MessageBoxId(this, kSilReadErrorTitle, kSilReadNotFoundText);
                 m_staticDetecting.SetTextId(kSilReadNotFound);
             }
             EnableControls(true);
             // Failed searches count as well, so the mode moves from 2 to 6 after the first
             // finished attempt. The count goes up after the result is handled, not when the job
             // is posted.
             ++m_nScans;
         });
}

void CQV_MivoSilhouettePrint2CutDialog::OnHeadPosition(int64_t, int64_t)
{
    if (m_bWaiting)
        return;
    if (m_bFlag1)
        EndDialog(int64_t(QV_FourCC("ok  ")));
    else
        Scan();
}

void CQV_MivoSilhouettePrint2CutDialog::OnCancelCommand()
{
    // The worker is told to cancel before EndReading posts the closing job; in the other order the
    // cancel could hit the closing job itself.
    m_pWorker->Cancel();
    if (m_pMarks)
        m_pMarks->SetShow(false);
    EndReading(QV_FourCC("not!"));
}

// Ends the dialog with the given code, at once without a device, otherwise from the callback of
// the closing job. The job's result is ignored, so a device that fails to close does not keep the
// dialog open.
void CQV_MivoSilhouettePrint2CutDialog::EndReading(uint64_t code)
{
    CQV_MivoDeviceSilhouette* device = m_pDevice;
    if (!device) {
        EndDialog(int64_t(code));
        return;
    }
    // While this is set, Scan, OnHeadPosition and the Next button do nothing, so no search can
    // start behind the closing job.
    m_bWaiting = true;
    m_pWorker->Post(device, kSilReadConnecting, [device](CQV_MivoProgress*) { return device->CloseJob(); },
                    [this, alive = m_pAlive, code](bool, bool) {
                        // The flag is captured on its own because the dialog may be gone when the
                        // callback runs; it must be tested before any member is touched.
                        if (!*alive)
                            return;
                        m_bWaiting = false;
                        EndDialog(int64_t(code));
                    });
}

int CQV_MivoSilhouettePrint2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // Commands that arrive after the end are reported as handled and dropped. The material
    // controls then get the first look at the rest, before the dialog's own buttons.
    if (IsEnded())
        return 1;
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    switch (command) {
    case QV_FourCC("bCal"): EndReading(command); return 1;
    case QV_FourCC("bNxt"):
        // SaveControls returning false keeps the dialog where it is: the jog pad is notified only
        // after settings and jobs were accepted.
        if (!m_bWaiting && SaveControls())
            m_pJogPad->NotifyMove();
        return 1;
    case QV_FourCC("bPrn"):
        if (m_pWorkspace)
            m_pWorkspace->PrintPage(nullptr);
        return 1;
    case QV_FourCC("bScn"): Scan(); return 1;
    default: return CQV_MivoSilhouetteControllerDialogBase::OnCommand(command, pResult);
    }
}

int CQV_MivoSilhouettePrint2CutDialog::OnStepper(uint64_t controlId, int step)
{
    StepSlider(controlId, step);
    return 1;
}

int CQV_MivoSilhouettePrint2CutDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditChanged(pControl ? pControl->GetNativeView() : nullptr) ? 1 : 0;
}

void CQV_MivoSilhouettePrint2CutDialog::LoadControls()
{
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
}

// Saves the material settings first, then rebuilds the jobs from the colour groups marked as
// included. Without a job list, saving the settings is enough for success.
bool CQV_MivoSilhouettePrint2CutDialog::SaveControls()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
        return false;
    if (!m_pJobs)
        return true;
    // Tested before Clear, so a refusal leaves the existing jobs in place; the material settings
    // have already been saved by then.
    if (m_pJobs->m_CutByColor.m_ColorGroups.CountIncluded() == 0) {
        Mivo_MessageBoxId(this, kSilReadErrorTitle, kSilReadNothingToCut);
        return false;
    }
    m_pJobs->Clear();
    std::vector<CQV_MivoObject*> objects;
    m_pJobs->m_CutByColor.m_ColorGroups.CollectIncluded(objects);
    m_pJobs->Build(objects, 0);
    return true;
}
