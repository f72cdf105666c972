/*
 * Extends the base cut settings pane and window for four cutter families: lists, boxes and buttons
 * of their own, and the commands that go with them. A window creates its family's pane and then
 * the view for it. A pane override calls the base version first and then adds its own part, and a
 * nonzero OnCommand result means the command has been dealt with. Family settings are reached by a
 * dynamic_cast of the current settings object, so with another settings class those fields are
 * skipped and the base part still works.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Brands.h"

#include <cmath>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/CQV_MivoSilhouetteTestCutDialog.h"

namespace {

constexpr int32_t kBrandPaneDecimalFilter = 6;

// Called from the panes' constructor initializer lists, before any constructor body could test the
// pointer, so a null dialog has to turn into a null document here.
CQV_MivoData* BrandPaneDocument(CQV_MivoCutSettings2Dialog* pDialog)
{
    return pDialog ? pDialog->m_pData : nullptr;
}

CQV_MivoDevice* BrandPaneDriver(CQV_MivoCutSettings2Dialog* pDialog)
{
    return pDialog ? pDialog->m_pDevice : nullptr;
}

// A stored index outside the list shows its first row.
void BrandPaneSelectStored(CQV_ControlDropList& list, int64_t index)
{
    // With the two firmware rows, a stored 1 selects the second row, while 2 or -1 selects row 0.
    // The list must be filled before this runs, since an empty one counts 0 rows and sends any
    // index to 0.
    list.SetCurSel(index >= 0 && index < list.GetCount() ? index : 0);
}

// A negative row means nothing is selected; the field then keeps its earlier value instead of
// taking -1 as a mode.
void BrandPaneStoreSelection(CQV_ControlDropList& list, int32_t* pField)
{
    const int64_t row = list.GetCurSel();
    if (row >= 0)
        *pField = int32_t(row);
}

// The General pane's view from the family's layout, as the base window places it.
void BrandWindowCreatePaneView(CQV_MivoCutSettings2Dialog& dialog, const char* pController)
{
    // The pane object must already have been made by CreateGeneralPane; without one no view is
    // created.
    if (dialog.m_pPaneGeneral)
        dialog.m_pPaneGeneral->CreateChild(dialog.GetAppInstance(), pController, 0, nullptr, &dialog,
                                           CQV_MivoCutSettings2Dialog::kGeneralPaneNumber, true);
}

} // namespace

// ---- Wendo

CQV_MivoCutSettings2Pane_General4_Wendo::CQV_MivoCutSettings2Pane_General4_Wendo(CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General4(pDialog, BrandPaneDocument(pDialog), BrandPaneDriver(pDialog))
{
}

bool CQV_MivoCutSettings2Pane_General4_Wendo::AttachControls()
{
    // The base pane binds its controls first. The ids below must match the layout, and 'mVer' is
    // also the command that OnCommand tests.
    CQV_MivoCutSettings2Pane_General4::AttachControls();
    AttachControl(QV_FourCC("mVer"), &m_comboFirmware);
    AttachControl(QV_FourCC("mCdm"), &m_comboCutDraw);
    AttachControl(QV_FourCC("mPap"), &m_comboPaper);
    return true;
}

bool CQV_MivoCutSettings2Pane_General4_Wendo::InitControls()
{
    CQV_MivoCutSettings2Pane_General4::InitControls();
    // Emptying the lists first keeps rows from doubling when the pane is set up again. This list
    // gets no selection here; LoadFromSettings makes it from the stored version.
    m_comboFirmware.ResetContent();
    m_comboFirmware.AddString("1.x");
    m_comboFirmware.AddString("2.x");
    m_comboCutDraw.ResetContent();
    // The settings store the row number, not the string id: choosing 1111 stores 2. Reordering
    // these ids or inserting one in the middle would change what already saved settings mean.
    for (unsigned long id : {1109ul, 1110ul, 1111ul})
        m_comboCutDraw.AddStringId(id);
    m_comboCutDraw.SetCurSel(0);
    m_comboPaper.ResetContent();
    for (unsigned long id : {1112ul, 1113ul})
        m_comboPaper.AddStringId(id);
    m_comboPaper.SetCurSel(0);

    m_editOvercut.SetCharFilter(kBrandPaneDecimalFilter);
    m_editOvercut.SetNotifyDialog(this, 0xffff);
    // The arrows work with the same limits, 0 and kOvercutMaxMm, that SaveToSettings checks, so
    // the two places have to change together.
    m_editOvercut.AttachArrows(0, 0, 0.0, kOvercutMaxMm, 0.05);
    // One binding however often the pane is set up.
    m_editOvercut.m_OnChange.RemoveAllHandlers();
    m_editOvercut.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoCutSettings2Pane_General4_Wendo::OnEditChange));
    return true;
}

void CQV_MivoCutSettings2Pane_General4_Wendo::OnEditChange(CQV_ControlEditBox* pBox)
{
    // A change is passed on as a finished edit with no next control, so it takes the same path as
    // leaving the box.
    if (pBox)
        OnEditEnd(nullptr, pBox->GetImpl(), pBox);
}

bool CQV_MivoCutSettings2Pane_General4_Wendo::LoadFromSettings()
{
    const bool loaded = CQV_MivoCutSettings2Pane_General4::LoadFromSettings();
    CQV_MivoCutterSettings* s = Settings();
    if (auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(s)) {
        BrandPaneSelectStored(m_comboFirmware, wendo->m_nFirmwareVersion);
        BrandPaneSelectStored(m_comboCutDraw, wendo->m_nCutDrawMode);
        BrandPaneSelectStored(m_comboPaper, wendo->m_nPaperMode);
    }
    // The overcut comes through the general settings class and therefore stands outside the cast;
    // it depends only on settings being present and on the feature bit.
    if (s && (m_nFeatures & kFeatureOvercut))
        m_editOvercut.SetDouble(0, 2, false, s->GetOvercutMm(0));
    return loaded;
}

bool CQV_MivoCutSettings2Pane_General4_Wendo::SaveToSettings()
{
    // When the base pane refuses to save, none of the family's fields are written.
    if (!CQV_MivoCutSettings2Pane_General4::SaveToSettings())
        return false;
    CQV_MivoCutterSettings* s = Settings();
    if (auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(s)) {
        BrandPaneStoreSelection(m_comboFirmware, &wendo->m_nFirmwareVersion);
        BrandPaneStoreSelection(m_comboCutDraw, &wendo->m_nCutDrawMode);
        BrandPaneStoreSelection(m_comboPaper, &wendo->m_nPaperMode);
    }
    double mm = 0.0;
    // Text that gives no number, or a value outside 0 to kOvercutMaxMm, leaves the stored overcut
    // as it was, and the save still reports success. Both limits themselves are accepted.
    if (s && (m_nFeatures & kFeatureOvercut) && m_editOvercut.GetDoubleChecked(&mm) && std::isfinite(mm) &&
        mm >= 0.0 && mm <= kOvercutMaxMm)
        s->SetOvercutMm(0, mm);
    return true;
}

int CQV_MivoCutSettings2Pane_General4_Wendo::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettings2Pane_General4::OnCommand(command, pResult))
        return 1;
    // The other two lists are not handled here; their rows reach the settings in SaveToSettings.
    if (command != QV_FourCC("mVer"))
        return 0;
    // The firmware decides how the driver talks to the cutter: kept at once.
    if (auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(Settings()))
        BrandPaneStoreSelection(m_comboFirmware, &wendo->m_nFirmwareVersion);
    return 1;
}

// ---- Graphtec

CQV_MivoCutSettings2Pane_General4_Graphtec::CQV_MivoCutSettings2Pane_General4_Graphtec(
    CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General4(pDialog, BrandPaneDocument(pDialog), BrandPaneDriver(pDialog))
{
}

bool CQV_MivoCutSettings2Pane_General4_Graphtec::AttachControls()
{
    CQV_MivoCutSettings2Pane_General4::AttachControls();
    AttachControl(QV_FourCC("mCmd"), &m_comboCommandLanguage);
    AttachControl(QV_FourCC("mStp"), &m_comboStepSize);
    AttachControl(QV_FourCC("cCar"), &m_checkCarrier);
    AttachControl(QV_FourCC("cTrk"), &m_checkTrack);
    return true;
}

bool CQV_MivoCutSettings2Pane_General4_Graphtec::InitControls()
{
    CQV_MivoCutSettings2Pane_General4::InitControls();
    // Hidden after the base set-up, so that nothing done there can bring the two boxes back.
    m_checkCarrier.Show(false);
    m_checkTrack.Show(false);
    return true;
}

// ---- KNK Force

CQV_MivoCutSettings2Pane_General4_KnkForce::CQV_MivoCutSettings2Pane_General4_KnkForce(
    CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General4(pDialog, BrandPaneDocument(pDialog), BrandPaneDriver(pDialog))
{
}

bool CQV_MivoCutSettings2Pane_General4_KnkForce::AttachControls()
{
    CQV_MivoCutSettings2Pane_General4::AttachControls();
    AttachControl(QV_FourCC("bTlr"), &m_buttonToolReplace);
    return true;
}

int CQV_MivoCutSettings2Pane_General4_KnkForce::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettings2Pane_General4::OnCommand(command, pResult))
        return 1;
    // The tool change and the depth and speed lists go to the tool and material
    // controls even where the base left them.
    static const uint64_t kKnkForceCommands[] = {QV_FourCC("bTlr"), QV_FourCC("mLfs"), QV_FourCC("mPd1"),
                                                 QV_FourCC("mPd2"), QV_FourCC("mPls"), QV_FourCC("mSpd"),
                                                 QV_FourCC("mSpu")};
    // Reached only for commands the base pane returned 0 for. The qualified call goes straight to
    // the material controls' one-argument handler, without virtual dispatch, and any nonzero
    // answer becomes 1.
    for (uint64_t id : kKnkForceCommands)
        if (id == command)
            return CQV_MivoCutSettingsMaterialControls4::OnCommand(command) ? 1 : 0;
    return 0;
}

int64_t CQV_MivoCutSettings2Pane_General4_KnkForce::OnToolReplace()
{
    // The window ends with the button's own id as its result, which tells the caller that a tool
    // change was asked for. The tool row is read after that, so the pane has to outlive the call.
    if (m_pCutDialog)
        m_pCutDialog->EndWithResult(QV_FourCC("bTlr"));
    return m_comboTool.GetCurSel();
}

// ---- Silhouette

CQV_MivoCutSettings2Pane_General_Silhouette4::CQV_MivoCutSettings2Pane_General_Silhouette4(
    CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General4(pDialog, BrandPaneDocument(pDialog), BrandPaneDriver(pDialog))
{
}

bool CQV_MivoCutSettings2Pane_General_Silhouette4::AttachControls()
{
    CQV_MivoCutSettings2Pane_General4::AttachControls();
    // The same 'cCar' id that the Graphtec pane binds to its carrier box and hides serves here as
    // the cutting mat box.
    AttachControl(QV_FourCC("cCar"), &m_checkUseCuttingMat);
    return true;
}

bool CQV_MivoCutSettings2Pane_General_Silhouette4::InitControls()
{
    CQV_MivoCutSettings2Pane_General4::InitControls();
    // Done after the base set-up, so the box ends up visible and usable whatever state the base
    // left it in.
    m_checkUseCuttingMat.Show(true);
    m_checkUseCuttingMat.Enable(true);
    return true;
}

bool CQV_MivoCutSettings2Pane_General_Silhouette4::LoadFromSettings()
{
    const bool loaded = CQV_MivoCutSettings2Pane_General4::LoadFromSettings();
    // With settings of another class the box stays as the base pane left it.
    if (auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(Settings()))
        m_checkUseCuttingMat.SetCheck(s->m_bUseCuttingMat);
    return loaded;
}

bool CQV_MivoCutSettings2Pane_General_Silhouette4::SaveToSettings()
{
    if (!CQV_MivoCutSettings2Pane_General4::SaveToSettings())
        return false;
    if (auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(Settings()))
        s->m_bUseCuttingMat = m_checkUseCuttingMat.GetCheck();
    return true;
}

int CQV_MivoCutSettings2Pane_General_Silhouette4::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettings2Pane_General4::OnCommand(command, pResult))
        return 1;
    if (command != QV_FourCC("cCar"))
        return 0;
    // The click is written at once, so the settings follow the box before the pane is saved;
    // SaveToSettings writes the same field again.
    if (auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(Settings()))
        s->m_bUseCuttingMat = m_checkUseCuttingMat.GetCheck();
    return 1;
}

void CQV_MivoCutSettings2Pane_General_Silhouette4::OnTestCut()
{
    // Only the family's own driver can open its port outside a job.
    auto* driver = dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pDevice);
    if (!driver)
        return;
    // The values come from the sliders, not the stored settings, so the test cut uses what the
    // user sees even if it has not been saved.
    const int64_t speed = m_sliderSpeed.GetPos();
    const int64_t pressure = m_sliderPressure.GetPos();
    if (!driver->IsPortOpen()) {
        CQV_MivoCutterSettings* s = Settings();
        // The order matters: the driver opens first, and the settings are tested before their port
        // is read. Any failure shows the message and ends before speed or pressure is set.
        if (!driver->Open() || !s || !driver->OpenPort(s->GetConnectionPort())) {
            ShowCutterNotFound();
            return;
        }
    }
    driver->SetSpeed(speed);
    driver->SetPressure(pressure);
    RunTestCutWindow(driver);
    // The test window is a local object of RunTestCutWindow, so it is gone before the port it
    // works through is closed.
    driver->ClosePort();
}

void CQV_MivoCutSettings2Pane_General_Silhouette4::ShowCutterNotFound()
{
    CQV_MivoCutterNotFoundDialog window(m_pCutDialog ? m_pCutDialog->m_pWorkspace : nullptr, kNotFoundKind);
    window.DoModal(GetAppInstance(), kNotFoundController, this, kNotFoundDialogNumber, nullptr);
}

void CQV_MivoCutSettings2Pane_General_Silhouette4::RunTestCutWindow(CQV_MivoDeviceSilhouette* pDriver)
{
    CQV_MivoSilhouetteTestCutDialog window(m_pCutDialog ? m_pCutDialog->m_pWorkspace : nullptr, pDriver);
    window.DoModal(GetAppInstance(), CQV_MivoSilhouetteTestCutDialog::kController, this,
                   CQV_MivoSilhouetteTestCutDialog::kDialogNumber, nullptr);
}

// ---- windows

void CQV_MivoCutWendo2Dialog::CreateGeneralPane()
{
    // The pane's constructor takes document and driver from this window at once, so both must be
    // set before this runs.
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_Wendo(this);
}

void CQV_MivoCutWendo2Dialog::CreateGeneralPaneView()
{
    BrandWindowCreatePaneView(*this, kWendoGeneralPaneController);
}

void CQV_MivoCutKnkForce2Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_KnkForce(this);
}

void CQV_MivoCutKnkForce2Dialog::CreateGeneralPaneView()
{
    BrandWindowCreatePaneView(*this, kKnkForceGeneralPaneController);
}

void CQV_MivoCutSilhouette2Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General_Silhouette4(this);
}

bool CQV_MivoCutSilhouette2Dialog::AttachControls()
{
    CQV_MivoCutSettings2Dialog::AttachControls();
    AttachControl(QV_FourCC("bCal"), &m_buttonCalibrate);
    return true;
}

bool CQV_MivoCutSilhouette2Dialog::InitControls()
{
    CQV_MivoCutSettings2Dialog::InitControls();
    // Shown after the base set-up, which therefore cannot hide the button again.
    m_buttonCalibrate.Show(true);
    return true;
}

int CQV_MivoCutSilhouette2Dialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettings2Dialog::OnCommand(command, pResult))
        return 1;
    if (command != QV_FourCC("bCal"))
        return 0;
    // The controller runs the calibration; nothing of this window is kept.
    EndWithResult(QV_FourCC("bCal"));
    return 1;
}

void CQV_MivoCutSettings2PrintAndCutEndDialog::OnPrintAndCut()
{
    // As the base window: the controller hears 'bPct' and runs the print and cut.
    CQV_MivoCutSettings2Dialog::OnPrintAndCut();
}

int CQV_MivoCutSettings2PrintAndCutEndDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // The base window gets the command first, so OnPrintAndCut runs below only if the base did not
    // take 'bPct', and one click is not carried out twice.
    if (CQV_MivoCutSettings2Dialog::OnCommand(command, pResult))
        return 1;
    if (command != QV_FourCC("bPct"))
        return 0;
    OnPrintAndCut();
    return 1;
}
