/*
 * Builds, fills and saves the cut windows whose controls differ from the common template in the
 * header. A window first binds its members to four-character control tags, then copies the cutter
 * settings into them, and writes them back on saving. Commands go to the template base first, and
 * only those it leaves unanswered are handled here. One window departs from this path: it opens
 * its device before it binds a control, and its load and save overrides in the header do no work.
 */
#include "app/ui/cut/CQV_MivoCutBrandDialogs.h"

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "app/ui/cut/Mivo_OlderCutBrands.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "app/ui/cutter/Mivo_KartoDeviceWork.h"

namespace {

// Multi-cut list, material controls, Print and Cut.
constexpr uint64_t kKartoFeatures = 0x2060;
constexpr int64_t kKartoJogSide = 128;
constexpr unsigned long kOlderKartoDialogConnecting = 3277;

}  // namespace

// ---- KNK

bool CQV_MivoCutKnkDialog::InitDialogControls()
{
    TQV_MivoCutBrandDialog::InitDialogControls();
    // The model list is bound outside the flags, which stay 0.
    m_nFeatures |= kModelList;
    // The flag bit is up only around this call. The base has already set up its controls without
    // it, which is why the list is shown explicitly below.
    FillModelList();
    m_nFeatures &= ~uint64_t(kModelList);
    m_comboModel.Show(true);
    return true;
}

// The model is selected first because this family also applies the model's speed and pressure
// ranges, so they are in place when the base load runs. Without a cutter the selection falls to
// index 0.
void CQV_MivoCutKnkDialog::LoadFromSettings()
{
    SelectCurrentModel();
    TQV_MivoCutBrandDialog::LoadFromSettings();
}

// ---- Graphtec

bool CQV_MivoCutGraphtecDialog::InitDialogControls()
{
    TQV_MivoCutSettingsPlain::InitDialogControls();
    AttachControl(QV_FourCC("mCmd"), &m_comboCommandLanguage);
    AttachControl(QV_FourCC("mStp"), &m_comboStepSize);
    m_comboCommandLanguage.Show(true);
    Mivo_FillGraphtecLists(m_comboCommandLanguage, m_comboStepSize);
    AttachControl(QV_FourCC("cCar"), &m_checkCarrier);
    AttachControl(QV_FourCC("cTrk"), &m_checkTracking);
    // Both boxes are bound but kept out of sight, and neither the load nor the save below touches
    // them.
    m_checkCarrier.Show(false);
    m_checkTracking.Show(false);
    return true;
}

void CQV_MivoCutGraphtecDialog::LoadFromSettings()
{
    Mivo_LoadGraphtecLists(Settings(), m_comboCommandLanguage, m_comboStepSize);
    TQV_MivoCutSettingsPlain::LoadFromSettings();
}

bool CQV_MivoCutGraphtecDialog::SaveToSettings()
{
    // When the base refuses the save, the command language and step size are not written either.
    if (!TQV_MivoCutSettingsPlain::SaveToSettings())
        return false;
    Mivo_SaveGraphtecLists(Settings(), m_comboCommandLanguage, m_comboStepSize);
    return true;
}

// ---- Silhouette

bool CQV_MivoCutSilhouetteDialog::InitDialogControls()
{
    TQV_MivoCutBrandDialog::InitDialogControls();
    AttachControl(QV_FourCC("sMod"), &m_staticModel);
    // Blank until LoadFromSettings puts the model's label here.
    m_staticModel.SetText("", false);
    AttachControl(QV_FourCC("cCar"), &m_checkCarrier);
    AttachControl(QV_FourCC("cTrk"), &m_checkTracking);
    AttachControl(QV_FourCC("bTsS"), &m_buttonTestCut);
    m_checkCarrier.Show(false);
    m_checkTracking.Show(false);
    return true;
}

void CQV_MivoCutSilhouetteDialog::LoadFromSettings()
{
    // Without a cutter the label is asked for with -1, which is no real index.
    m_staticModel.SetText(Mivo_SilhouetteModelLabel(m_pCutter ? m_pCutter->GetModelIndex() : -1), false);
    TQV_MivoCutBrandDialog::LoadFromSettings();
}

int CQV_MivoCutSilhouetteDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (TQV_MivoCutBrandDialog::OnCommand(command, pResult))
        return 1;
    if (command == QV_FourCC("bTsS")) {
        RunTestCut();
        return 1;
    }
    if (command == QV_FourCC("bCal")) {
        // The editor lives on the stack, so it exists only for this modal run. Its outcome is not
        // looked at: the command counts as handled either way.
        CQV_MivoSilhouetteCalibrateEditDialog editor(m_pCutter, m_pDevice);
        editor.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(),
                       CQV_MivoSilhouetteCalibrateEditDialog::kController, this,
                       CQV_MivoSilhouetteCalibrateEditDialog::kDialogNumber, nullptr);
        return 1;
    }
    return 0;
}

void CQV_MivoCutSilhouetteDialog::RunTestCut()
{
    if (!m_pDevice)
        return;
    // Speed and pressure come from the sliders as they stand, so a test cut can try values that
    // have not been saved yet. Both the button command and OnTestCut end up here.
    Mivo_RunSilhouetteTestCut(this, m_pWorkspace, m_pDevice, m_sliderSpeed.GetPos(), m_sliderPressure.GetPos(),
                              CQV_MivoCutterNotFoundDialog::kSilhouetteController);
}

// ---- Dovrel Karto

CQV_MivoCutDovrelKartoDialog::CQV_MivoCutDovrelKartoDialog(void* pOwner, CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs,
                                                           CQV_MivoDevice* pDevice)
    : TQV_MivoCutBrandDialog(pOwner, pDocument, pJobs, pDevice),
      m_jogPad(this, dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice), kKartoJogSide)
{
    // A plain assignment, so nothing the base left in the flags survives. The jog pad above
    // receives a null driver when the device is of another class, because of the dynamic_cast.
    m_nFeatures = kKartoFeatures;
}

bool CQV_MivoCutDovrelKartoDialog::InitDialogControls()
{
    // The cutter is opened on a worker behind the progress window.
    bool opened = false;
    CQV_MivoDevice* device = m_pDevice;
    CQV_MivoData* document = m_pDocument;
    // The worker writes its result through a reference to a local, so the work must be over when
    // this call returns. A missing device, a run that fails or a device that does not open ends
    // the setup before any control is bound.
    if (!device || !Mivo_RunKartoDeviceWork(device, kOlderKartoDialogConnecting, this, [&opened, device, document](CQV_MivoProgress* p) {
            opened = device->OpenForControl(document, p);
        }) || !opened)
        return false;
    // Cleared first so that a second setup does not list the objects twice. With no job list the
    // preview data stays empty.
    m_previewData.Clear();
    if (m_pJobList)
        m_pJobList->m_CutByColor.m_ColorGroups.CollectIncluded(m_previewData.GetObjects());
    Mivo_GetKartoHintFolder("karto", "CutSettings", &m_pathHelp);
    // Its own holder list and force check box take the rows of the general ones.
    m_nFeatures |= kHolder | kForce;
    TQV_MivoCutBrandDialog::InitDialogControls();
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    AttachControl(QV_FourCC("mHol"), &m_comboHolder);
    // The order of these rows is a contract with OnToolChanged, which reads 0 as automatic, 1 as
    // blade and 2 as pen.
    m_comboHolder.ResetContent();
    for (const char* holder : {"Auto (Blade/Pen)", "Blade", "Pen"})
        m_comboHolder.AddString(holder);
    AttachControl(QV_FourCC("mCut"), &m_comboCutMode);
    m_comboCutMode.ResetContent();
    for (const char* mode : {"Normal", "Center Point", "Scrap"})
        m_comboCutMode.AddString(mode);
    AttachControl(QV_FourCC("bMod"), &m_buttonCutMode);
    m_buttonCutMode.SetImage("cutmode.icns", 0);
    AttachControl(QV_FourCC("bCor"), &m_buttonCutOrder);
    CreateForceCheck();
    CreateMultiCutList();
    AttachHelpView();
    ShowHelpPage("intro.html");
    return true;
}

int CQV_MivoCutDovrelKartoDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (TQV_MivoCutBrandDialog::OnCommand(command, pResult))
        return 1;
    switch (command) {
    case QV_FourCC("bCor"): OnCutOrder(); return 1;
    case QV_FourCC("bLod"):
    case QV_FourCC("bMod"):
    case QV_FourCC("mCut"): return 1;
    case QV_FourCC("bLsp"):
        // The laser choice travels in the driver, since the result code is just the ordinary ok.
        if (m_pDevice)
            m_pDevice->SetLaserMode(true);
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    default: return 0;
    }
}

// The laser mode is cleared before the base starts the cut, as the driver may still hold it from
// an earlier use of the other button.
void CQV_MivoCutDovrelKartoDialog::OnCut()
{
    if (m_pDevice)
        m_pDevice->SetLaserMode(false);
    TQV_MivoCutBrandDialog::OnCut();
}

// Adapts the button, the force box and the preset values to the holder row. Row 2, for example,
// gives button text 1061 and force text 1077, while row 0 gives 1062 and hides the box. Any other
// row leaves both as they are and takes the first listed preset instead of the cutter's current
// one.
void CQV_MivoCutDovrelKartoDialog::OnToolChanged()
{
    CQV_MivoCutterSettings* s = Settings();
    CQV_MivoCutterSettingsToolData* tool = s ? s->GetToolData(0) : nullptr;
    const int64_t row = m_comboHolder.GetCurSel();
    if (row == 0) {
        m_buttonCut.SetTextId(1062);
        m_checkForce.Show(false);
    } else if (row == 1 || row == 2) {
        m_buttonCut.SetTextId(row == 1 ? 1060 : 1061);
        // Blade and pen share one stored force flag, that of tool 0; without tool data the box is
        // cleared.
        m_checkForce.SetCheck(tool && tool->m_bForceCutDraw);
        m_checkForce.SetTextId(row == 1 ? 1076 : 1077);
        m_checkForce.Show(true);
    }
    CQV_MivoCutMaterialPreset* preset = nullptr;
    if (row >= 0 && row <= 2) {
        FillPresetList(m_pCutter ? m_pCutter->GetMaterialPresetManager() : nullptr);
        preset = m_pCutter ? m_pCutter->GetCurrentMaterialPreset() : nullptr;
    } else {
        preset = GetPresetAt(0);
    }
    if (!preset)
        return;
    // Marks the slider and text changes below as made by code. Keep returns out of this stretch,
    // or the flag would stay on.
    m_bUpdating = true;
    m_sliderSpeed.SetPos(long(preset->m_nSpeed), true);
    m_sliderPressure.SetPos(long(preset->m_nPressure), true);
    m_staticSpeed.SetText(std::to_string(preset->m_nSpeed).c_str(), false);
    m_staticPressure.SetText(std::to_string(preset->m_nPressure).c_str(), false);
    m_bUpdating = false;
}

// ---- Wendo

bool CQV_MivoCutWendoDialog::InitDialogControls()
{
    // The base setup is not called: this window binds its own smaller set, and the rows it lacks
    // are hidden once the binding is done.
    InitPreview();
    CreateCutModeList();
    AttachControl(QV_FourCC("bCut"), &m_buttonCut);
    CreateMultiCutList();
    AttachControl(QV_FourCC("mVer"), &m_comboFirmware);
    AttachControl(QV_FourCC("mCdm"), &m_comboCutDraw);
    AttachControl(QV_FourCC("mPap"), &m_comboPaper);
    Mivo_FillWendoLists(m_comboFirmware, m_comboCutDraw, m_comboPaper);
    HideAbsentRows();
    HideAbsentDialogViews();
    return true;
}

void CQV_MivoCutWendoDialog::LoadFromSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    Mivo_LoadWendoLists(s, m_comboFirmware, m_comboCutDraw, m_comboPaper);
    m_comboCutMode.SetCurSel(s->m_nCutMode);
    m_previewData.SetPlacementMode(s->m_nCutMode);
    // Rows count from 0 and passes from 1, so 3 passes select row 2.
    if (CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0))
        m_comboMultiCut.SetCurSel(tool->m_nPasses - 1);
    // Handed over last, when the placement mode is already set in the data.
    m_preview.SetData(&m_previewData, false);
    m_preview.Update(0);
}

bool CQV_MivoCutWendoDialog::SaveToSettings()
{
    if (!TQV_MivoCutBrandDialog::SaveToSettings())
        return false;
    CQV_MivoCutterSettings* s = Settings();
    // Having no settings to write to counts as a successful save.
    if (!s)
        return true;
    const int64_t mode = m_comboCutMode.GetCurSel();
    // Guards the cast: with no valid row selected the stored mode is kept.
    if (mode >= 0 && mode <= 2)
        s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    if (CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0))
        if (m_comboMultiCut.GetCurSel() >= 0)
            tool->m_nPasses = m_comboMultiCut.GetCurSel() + 1;
    Mivo_SaveWendoLists(s, m_comboFirmware, m_comboCutDraw, m_comboPaper);
    return true;
}

int CQV_MivoCutWendoDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (TQV_MivoCutBrandDialog::OnCommand(command, pResult))
        return 1;
    // The firmware choice is stored as soon as its command arrives, without waiting for the window
    // to be saved.
    if (command == QV_FourCC("mVer")) {
        Mivo_SaveWendoFirmware(Settings(), m_comboFirmware);
        return 1;
    }
    return 0;
}
