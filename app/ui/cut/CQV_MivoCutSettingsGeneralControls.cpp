/*
 * Moves values between a cutter's settings record and the dialog controls that show them, with the
 * bits of m_nFeatures deciding which rows take part. InitGeneralControls binds the controls and
 * fills their lists, LoadFromSettings then shows the stored values, OnCommand routes clicks and
 * selections to their handlers, and SaveToSettings writes the rows back. The record is reached
 * through Settings(), and without a cutter loading and saving do nothing. A change of cut mode
 * travels further, through the device, the preview data and the job list, before the preview is
 * refreshed. Rows of the mode, holder and end action lists are stored by number, so their order is
 * part of the stored data.
 */
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls.h"

#include <algorithm>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"

namespace {

// CreateCutModeList compares these with the cutter's m_Kind: for either kind the second cut mode
// is called "Scrap" instead of text 1108.
constexpr int32_t kDovrelKartoKind = 58, kDovrelKarto2Kind = 59;

}  // namespace

// The base gets the device's cutter. A null device gives a null cutter, which Settings() and the
// range getters below accept.
CQV_MivoCutSettingsGeneralControls::CQV_MivoCutSettingsGeneralControls(CQV_Dialog* pOwner, CQV_MivoData* pDocument,
                                                                       CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettingsMaterialControls(pOwner, pDocument, pDevice ? pDevice->GetCutter() : nullptr),
      m_pDevice(pDevice), m_pOwnerDialog(pOwner)
{
    // Without a cutter neither call writes anything, so the four limits keep the values they had.
    GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
    GetPressureRange(&m_nPressureMin, &m_nPressureMax);
}

CQV_MivoCutSettingsGeneralControls::~CQV_MivoCutSettingsGeneralControls()
{
    // m_TestBlock, which the worker is handed, is a member of this object, so the worker must be
    // joined before the members go.
    WaitForConnectionTest();
    // StopScanning is virtual, but a call from a destructor reaches this class's version, not an
    // override in a derived class whose part is already gone.
    StopScanning();
    for (QV_DEVICE_PORT_LIST& list : m_PortLists)
        QV_DevicePortListFree(&list);
}

// The answer is null when there is no cutter, so callers test it before use.
CQV_MivoCutterSettings* CQV_MivoCutSettingsGeneralControls::Settings() const
{
    return m_pCutter ? m_pCutter->GetSettings() : nullptr;
}

// Both outputs stay untouched without a cutter, so a caller must have given them a value
// beforehand.
void CQV_MivoCutSettingsGeneralControls::GetSpeedRange(int64_t* min, int64_t* max)
{
    if (m_pCutter)
        m_pCutter->GetSpeedRange(min, max);
}

// What the controls call pressure is the cutter's force range.
void CQV_MivoCutSettingsGeneralControls::GetPressureRange(int64_t* min, int64_t* max)
{
    if (m_pCutter)
        m_pCutter->GetForceRange(min, max);
}

double CQV_MivoCutSettingsGeneralControls::GetBladeOffset(int64_t tool)
{
    CQV_MivoCutterSettings* s = Settings();
    return s ? s->GetBladeOffsetMm(tool) : 0.0;
}

void CQV_MivoCutSettingsGeneralControls::SetBladeOffset(int64_t tool, double value)
{
    if (CQV_MivoCutterSettings* s = Settings())
        s->SetBladeOffsetMm(tool, value);
}

// The 0.0 given without settings also makes IsOvercutOn answer false, as it tests for a value
// above zero.
double CQV_MivoCutSettingsGeneralControls::GetOvercut(int64_t tool)
{
    CQV_MivoCutterSettings* s = Settings();
    return s ? s->GetOvercutMm(tool) : 0.0;
}

void CQV_MivoCutSettingsGeneralControls::SetOvercut(int64_t tool, double value)
{
    if (CQV_MivoCutterSettings* s = Settings())
        s->SetOvercutMm(tool, value);
}

bool CQV_MivoCutSettingsGeneralControls::OnCommand(uint64_t id)
{
    // The material base is asked first, and an id it handles does not reach the switch below. With
    // kMaterial clear its controls are not in use, so it is not asked.
    if ((m_nFeatures & kMaterial) && CQV_MivoCutSettingsMaterialControls::OnCommand(id))
        return true;
    // The tags are case labels, so two equal ones would not compile. True means the id was handled
    // here, false that it belongs to none of these controls.
    switch (id) {
    case QV_FourCC("bRfh"): RefreshPorts(); return true;
    case QV_FourCC("bSet"): OnSettingsButton(); return true;
    case QV_FourCC("bTct"): OnTestCut(); return true;
    case QV_FourCC("bTst"): StartConnectionTest(); return true;
    case QV_FourCC("cFSp"): OnSoftwareSpeedCheck(); return true;
    case QV_FourCC("cOvr"): OnOvercutCheck(); return true;
    case QV_FourCC("cSel"): OnCutSelectionChanged(); return true;
    case QV_FourCC("mAft"): OnEndActionChanged(); return true;
    case QV_FourCC("mCmd"): OnCutModeChanged(); return true;
    case QV_FourCC("mCnT"): OnConnectionChanged(); return true;
    case QV_FourCC("mHol"): OnHolderChanged(); return true;
    case QV_FourCC("mMod"): OnModelChanged(); return true;
    case QV_FourCC("mPrt"): OnPortChanged(); return true;
    default: return false;
    }
}

bool CQV_MivoCutSettingsGeneralControls::InitGeneralControls()
{
    CQV_Dialog* host = m_pOwnerDialog;
    // Having no host is not an error: there is nothing to bind, and the answer is still true.
    if (!host)
        return true;
    // The software speed box belongs to the material rows and is bound only when both bits are
    // set. HideAbsentRows tests the same pair.
    if (m_nFeatures & kMaterial) {
        AttachControls();
        InitPresetButtons();
        if (m_nFeatures & kSoftSpeed)
            host->AttachControl(QV_FourCC("cFSp"), &m_checkSoftSpeed);
    }
    // FillModelList and CreateEndActionControls test their own feature bit, so both are called
    // without a condition here.
    FillModelList();
    if (m_nFeatures & kConnectionList)
        CreateConnectionList();
    if (m_nFeatures & kPorts)
        CreatePortControls();
    if (m_nFeatures & kCutMode)
        CreateCutModeList();
    // The force check depends on the holder list: with kForce set but kHolder clear it is not
    // bound here, and HideAbsentRows hides it.
    if (m_nFeatures & kHolder) {
        CreateHolderList();
        if (m_nFeatures & kForce)
            CreateForceCheck();
    }
    if (m_nFeatures & kMultiCut)
        CreateMultiCutList();
    if (m_nFeatures & kBladeOffset)
        CreateBladeOffsetEdit();
    if (m_nFeatures & kOvercut)
        CreateOvercutControls();
    CreateEndActionControls();
    if (m_nFeatures & kCutSelection)
        CreateCutSelectionCheck();
    // Hiding comes last because several Create methods set their own feature bit, and the hidden
    // rows must be chosen from the final bits.
    HideAbsentRows();
    return true;
}

void CQV_MivoCutSettingsGeneralControls::HideRow(std::initializer_list<std::pair<uint64_t, CQV_Control*>> views)
{
    for (const auto& [tag, control] : views) {
        CQV_Control* c = control;
        if (!c) {
            // The vector holds pointers, so the address handed to AttachControl stays valid when
            // the vector grows. Plain objects in the vector would move and leave the host with a
            // stale address.
            m_HiddenLabels.push_back(std::make_unique<CQV_ControlStaticText>());
            c = m_HiddenLabels.back().get();
        }
        m_pOwnerDialog->AttachControl(tag, c);
        c->Show(false);
    }
}

// The conditions here are the reverse of those in InitGeneralControls, so a row is either bound
// for use or bound to be hidden. A new feature needs its branch in both places, or its row stays
// visible with no control behind it.
void CQV_MivoCutSettingsGeneralControls::HideAbsentRows()
{
    const uint64_t f = m_nFeatures;
    if (!(f & kModelList))
        HideRow({{QV_FourCC("lMod"), nullptr}, {QV_FourCC("mMod"), &m_comboModel}});
    if (!(f & kConnectionList))
        HideRow({{QV_FourCC("lCnT"), nullptr}, {QV_FourCC("mCnT"), &m_comboConnection}});
    if (!(f & kPorts))
        HideRow({{QV_FourCC("sPrt"), &m_staticPort}, {QV_FourCC("mPrt"), &m_comboPort}, {QV_FourCC("ePrt"), &m_editAddress},
                 {QV_FourCC("bRfh"), &m_buttonPortReload}, {QV_FourCC("bTst"), &m_buttonTestConnection}});
    if (!(f & kCutMode))
        HideRow({{QV_FourCC("lCmd"), nullptr}, {QV_FourCC("mCmd"), &m_comboCutMode}});
    if (!(f & kHolder))
        HideRow({{QV_FourCC("lHol"), nullptr}, {QV_FourCC("mHol"), &m_comboHolder}});
    // The check needs both bits. With kHolder set and kForce clear the holder list is in use while
    // this box is hidden.
    if (!(f & kHolder) || !(f & kForce))
        HideRow({{QV_FourCC("cFrc"), &m_checkForce}});
    if (!(f & kMultiCut))
        HideRow({{QV_FourCC("lMul"), nullptr}, {QV_FourCC("mMul"), &m_comboMultiCut}});
    if (!(f & kBladeOffset))
        HideRow({{QV_FourCC("sBof"), &m_staticBladeOffset}, {QV_FourCC("eBof"), &m_editBladeOffset}});
    if (!(f & kOvercut))
        HideRow({{QV_FourCC("sOvr"), &m_staticOvercut}, {QV_FourCC("cOvr"), &m_checkOvercut}, {QV_FourCC("eOvr"), &m_editOvercut},
                 {QV_FourCC("sOvv"), &m_staticOvercutValue}});
    if (!(f & kMaterial))
        HideRow({{QV_FourCC("lMat"), nullptr}, {QV_FourCC("mMat"), &m_listMaterial}, {QV_FourCC("bAdd"), &m_buttonAddPreset},
                 {QV_FourCC("bRem"), &m_buttonRemovePreset}, {QV_FourCC("sSpL"), nullptr}, {QV_FourCC("slSp"), &m_sliderSpeed}, {QV_FourCC("sSpd"), &m_staticSpeed},
                 {QV_FourCC("sPsL"), nullptr}, {QV_FourCC("slPr"), &m_sliderPressure}, {QV_FourCC("sPrs"), &m_staticPressure}});
    if (!(f & kMaterial) || !(f & kSoftSpeed))
        HideRow({{QV_FourCC("cFSp"), &m_checkSoftSpeed}});
    if (!(f & kEndAction))
        HideRow({{QV_FourCC("lAft"), nullptr}, {QV_FourCC("mAft"), &m_comboEndAction}, {QV_FourCC("eAft"), &m_editAdvance}, {QV_FourCC("sAft"), &m_staticAdvance}});
    if (!(f & kCutSelection))
        HideRow({{QV_FourCC("cSel"), &m_checkCutSelection}});
}

void CQV_MivoCutSettingsGeneralControls::FillModelList()
{
    if (!(m_nFeatures & kModelList) || !m_pOwnerDialog)
        return;
    m_pOwnerDialog->AttachControl(QV_FourCC("mMod"), &m_comboModel);
    // Emptying the list first lets the method run again without doubling the rows.
    m_comboModel.ResetContent();
    if (m_pCutter)
        m_pCutter->FillModelList(m_comboModel);
}

// The row number is the cut mode itself: LoadCutMode selects the row by m_nCutMode, and
// SaveToSettings casts the row back. Adding or reordering rows would change the meaning of stored
// settings.
void CQV_MivoCutSettingsGeneralControls::CreateCutModeList()
{
    // Setting the bit here makes LoadFromSettings and SaveToSettings include the list even when a
    // caller creates it directly.
    m_nFeatures |= kCutMode;
    m_pOwnerDialog->AttachControl(QV_FourCC("mCmd"), &m_comboCutMode);
    m_comboCutMode.ResetContent();
    m_comboCutMode.AddStringId(1107);
    if (m_pCutter && (m_pCutter->m_Kind == kDovrelKartoKind || m_pCutter->m_Kind == kDovrelKarto2Kind))
        m_comboCutMode.AddString("Scrap");
    else
        m_comboCutMode.AddStringId(1108);
    // Row 2 exists only with this bit. Without it the list ends at row 1.
    if (m_nFeatures & kThirdCutMode)
        m_comboCutMode.AddStringId(1114);
}

// The selected row is stored as the tool's m_nHolder and is what ApplyHolderRule receives, so row
// order decides which rows each holder shows.
void CQV_MivoCutSettingsGeneralControls::CreateHolderList()
{
    m_nFeatures |= kHolder;
    m_pOwnerDialog->AttachControl(QV_FourCC("mHol"), &m_comboHolder);
    m_comboHolder.ResetContent();
    if (m_pCutter)
        m_pCutter->FillHolderList(m_comboHolder);
    // A cutter that names no holders of its own offers the three the settings know.
    if (m_comboHolder.GetCount() == 0)
        for (const char* holder : {"Blade", "Pen", "Automatic"})
            m_comboHolder.AddString(holder);
}

void CQV_MivoCutSettingsGeneralControls::CreateMultiCutList()
{
    m_nFeatures |= kMultiCut;
    m_pOwnerDialog->AttachControl(QV_FourCC("mMul"), &m_comboMultiCut);
    m_comboMultiCut.ResetContent();
    // Five rows for one to five passes. Row 0 means one pass and row 4 means five, which is why
    // loading subtracts one and saving adds one.
    for (unsigned long id = 1101; id <= 1105; ++id)
        m_comboMultiCut.AddStringId(id);
}

void CQV_MivoCutSettingsGeneralControls::CreateForceCheck()
{
    m_nFeatures |= kForce;
    m_pOwnerDialog->AttachControl(QV_FourCC("cFrc"), &m_checkForce);
}

void CQV_MivoCutSettingsGeneralControls::CreateBladeOffsetEdit()
{
    m_nFeatures |= kBladeOffset;
    m_pOwnerDialog->AttachControl(QV_FourCC("sBof"), &m_staticBladeOffset);
    m_pOwnerDialog->AttachControl(QV_FourCC("eBof"), &m_editBladeOffset);
}

void CQV_MivoCutSettingsGeneralControls::CreateOvercutControls()
{
    m_nFeatures |= kOvercut;
    m_pOwnerDialog->AttachControl(QV_FourCC("sOvr"), &m_staticOvercut);
    m_pOwnerDialog->AttachControl(QV_FourCC("cOvr"), &m_checkOvercut);
    m_pOwnerDialog->AttachControl(QV_FourCC("eOvr"), &m_editOvercut);
    m_pOwnerDialog->AttachControl(QV_FourCC("sOvv"), &m_staticOvercutValue);
}

void CQV_MivoCutSettingsGeneralControls::CreateEndActionControls()
{
    if (!(m_nFeatures & kEndAction))
        return;
    m_pOwnerDialog->AttachControl(QV_FourCC("mAft"), &m_comboEndAction);
    m_pOwnerDialog->AttachControl(QV_FourCC("eAft"), &m_editAdvance);
    m_pOwnerDialog->AttachControl(QV_FourCC("sAft"), &m_staticAdvance);
    m_comboEndAction.ResetContent();
    // Texts 1115 to 1117 become rows 0 to 2, and the row number is stored as m_nAfterCut. Row 1 is
    // the one that uses the advance box.
    for (unsigned long id = 1115; id <= 1117; ++id)
        m_comboEndAction.AddStringId(id);
}

void CQV_MivoCutSettingsGeneralControls::CreateCutSelectionCheck()
{
    m_pOwnerDialog->AttachControl(QV_FourCC("cSel"), &m_checkCutSelection);
}

void CQV_MivoCutSettingsGeneralControls::LoadFromSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    // The tool record may be null, so the holder and passes rows below test it, while the rest of
    // the load goes on without it.
    CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0);
    if (m_nFeatures & kModelList)
        SelectCurrentModel();
    if (m_nFeatures & kMaterial)
        CQV_MivoCutSettingsMaterialControls::LoadFromSettings();
    // The connection kind decides which port controls are visible. Without the connection list the
    // kind cannot be chosen, and the controls for USB are shown.
    if (m_nFeatures & kConnectionList) {
        m_editAddress.SetText(s->GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), false);
        ShowPortControls(s->m_nConnectionKind);
        m_comboConnection.SetCurSel(FindConnectionIndex(s->m_nConnectionKind));
    } else {
        ShowPortControls(QV_PORT_USB);
    }
    if (m_nFeatures & kPorts) {
        RefreshPorts();
        m_editAddress.SetText(s->GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), false);
    }
    if (m_nFeatures & kCutMode)
        LoadCutMode();
    // The rule runs after the row is selected, so blade offset, overcut and force match the stored
    // holder from the start. OnHolderApplied is an empty hook for derived classes.
    if ((m_nFeatures & kHolder) && tool) {
        m_comboHolder.SetCurSel(tool->m_nHolder);
        ApplyHolderRule(tool->m_nHolder);
        OnHolderApplied(tool->m_nHolder);
    }
    if (m_nFeatures & kCutSelection)
        m_checkCutSelection.SetCheck(s->m_bCutSelection);
    if (m_nFeatures & kBladeOffset)
        m_editBladeOffset.SetDouble(0, 2, false, GetBladeOffset(0));
    // Overcut has no switch of its own in the record: a value above zero counts as on. A stored
    // 0.3 ticks the box and enables the edit, while 0 leaves it unticked and disabled.
    if (m_nFeatures & kOvercut) {
        m_checkOvercut.SetCheck(IsOvercutOn(0));
        m_editOvercut.SetDouble(0, 2, false, GetOvercut(0));
        m_editOvercut.Enable(IsOvercutOn(0));
    }
    // Passes count from one and rows from zero, so three passes select row 2.
    if ((m_nFeatures & kMultiCut) && tool)
        m_comboMultiCut.SetCurSel(tool->m_nPasses - 1);
    if (m_nFeatures & kMaterial) {
        UpdateSpeedLabel();
        // Without the check box the user has no means to turn the switch on, so loading sets it in
        // the record itself. EnableControls below then gets true and the material controls are
        // usable.
        if (m_nFeatures & kSoftSpeed)
            m_checkSoftSpeed.SetCheck(s->m_bUseSoftwareSpeedForce);
        else
            s->m_bUseSoftwareSpeedForce = true;
        EnableControls(s->m_bUseSoftwareSpeedForce);
    }
    if (m_nFeatures & kEndAction) {
        m_comboEndAction.SetCurSel(s->m_nAfterCut);
        m_editAdvance.SetDouble(0, 2, false, s->m_dAfterCutAdvance);
        // The advance applies to end action 1 only, so its box and text are hidden for the others.
        // OnEndActionChanged keeps the same rule while the user chooses.
        m_editAdvance.Show(s->m_nAfterCut == 1);
        m_staticAdvance.Show(s->m_nAfterCut == 1);
    }
    if (m_nFeatures & kCutSelection)
        m_checkCutSelection.SetCheck(s->m_bCutSelection);
}

void CQV_MivoCutSettingsGeneralControls::ApplyHolderRule(int32_t holder)
{
    CQV_MivoCutterSettings* s = Settings();
    CQV_MivoCutterSettingsToolData* tool = s ? s->GetToolData(0) : nullptr;
    const bool force = (m_nFeatures & kForce) != 0;
    // A blade shows the blade offset and overcut rows and holder 1 hides them. Holder 2 shows both
    // but hides the force check. Any other value, such as -1 for no selection, changes nothing.
    if (holder == QV_HOLDER_BLADE || holder == 1) {
        const bool blade = holder == QV_HOLDER_BLADE;
        ShowBladeOffset(blade);
        ShowOvercut(blade);
        if (force) {
            // One stored flag, m_bForceCutDraw, serves both holders, and only the caption differs:
            // text 1076 for the blade, 1077 for holder 1. Without a tool record the box is
            // unticked.
            m_checkForce.SetCheck(tool && tool->m_bForceCutDraw);
            m_checkForce.SetTextId(blade ? 1076 : 1077);
            m_checkForce.Show(true);
        }
    } else if (holder == 2) {
        ShowBladeOffset(true);
        ShowOvercut(true);
        if (force)
            m_checkForce.Show(false);
    }
}

void CQV_MivoCutSettingsGeneralControls::ShowBladeOffset(bool show)
{
    // Rows the flags leave out stay hidden whatever the holder.
    if (m_nFeatures & kBladeOffset) {
        m_staticBladeOffset.Show(show);
        m_editBladeOffset.Show(show);
    }
    // The two overcut texts are shown and hidden here, while ShowOvercut handles the check box and
    // the edit box. Call both with the same value, as ApplyHolderRule does, or half of the overcut
    // row stays behind.
    if (m_nFeatures & kOvercut) {
        m_staticOvercut.Show(show);
        m_staticOvercutValue.Show(show);
    }
}

void CQV_MivoCutSettingsGeneralControls::ShowOvercut(bool show)
{
    if (!(m_nFeatures & kOvercut))
        return;
    m_checkOvercut.Show(show);
    m_editOvercut.Show(show);
}

bool CQV_MivoCutSettingsGeneralControls::SaveToSettings()
{
    // Nothing to save into is not a failure, so the answer is true and a caller may go on.
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return true;
    CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0);
    if (m_nFeatures & kMaterial) {
        // A refusal by the base ends the save before this method has stored any field of its own.
        if (!CQV_MivoCutSettingsMaterialControls::SaveToSettings())
            return false;
        if (m_nFeatures & kSoftSpeed)
            s->m_bUseSoftwareSpeedForce = m_checkSoftSpeed.GetCheck();
    }
    if (m_nFeatures & kModelList)
        SaveModelSelection();
    if (m_nFeatures & kCutMode) {
        // With no selection the row is -1 and fails the test, so the stored mode is kept.
        const int64_t mode = m_comboCutMode.GetCurSel();
        if (mode >= 0 && mode <= 2)
            s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    }
    if (m_nFeatures & kCutSelection)
        s->m_bCutSelection = m_checkCutSelection.GetCheck();
    // This variable is shared by three boxes below. It is passed on only right after
    // GetDoubleChecked succeeded, so a value read from one box does not end up in another field.
    double value = 0.0;
    if ((m_nFeatures & kBladeOffset) && m_editBladeOffset.GetDoubleChecked(&value))
        SetBladeOffset(0, value);
    if ((m_nFeatures & kOvercut) && m_editOvercut.GetDoubleChecked(&value))
        SetOvercut(0, value);
    if ((m_nFeatures & kHolder) && tool) {
        if (m_comboHolder.GetCurSel() >= 0)
            tool->m_nHolder = int32_t(m_comboHolder.GetCurSel());
        if (m_nFeatures & kForce)
            tool->m_bForceCutDraw = m_checkForce.GetCheck();
    }
    if (m_nFeatures & kConnectionList) {
        // The row is a position in m_vecConnectionKinds, not the kind itself, because the list may
        // offer only some kinds. The bounds test also covers -1 for no selection.
        const int64_t row = m_comboConnection.GetCurSel();
        if (row >= 0 && row < int64_t(m_vecConnectionKinds.size()))
            s->m_nConnectionKind = int32_t(m_vecConnectionKinds[size_t(row)]);
    }
    if (m_nFeatures & kPorts)
        SavePortSelection();
    // Row 2 is stored as three passes, the reverse of the load.
    if ((m_nFeatures & kMultiCut) && tool && m_comboMultiCut.GetCurSel() >= 0)
        tool->m_nPasses = m_comboMultiCut.GetCurSel() + 1;
    if (m_nFeatures & kEndAction) {
        if (m_comboEndAction.GetCurSel() >= 0)
            s->m_nAfterCut = int32_t(m_comboEndAction.GetCurSel());
        if (m_editAdvance.GetDoubleChecked(&value))
            s->m_dAfterCutAdvance = value;
    } else {
        // Without the row the user could not see or change a stored end action, so it is set to 0.
        s->m_nAfterCut = 0;
    }
    if (m_nFeatures & kCutSelection)
        s->m_bCutSelection = m_checkCutSelection.GetCheck();
    return true;
}

void CQV_MivoCutSettingsGeneralControls::LoadCutMode()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    // The row must be selected before the record is reset below, because from then on the list
    // holds the only copy of the stored mode.
    m_comboCutMode.SetCurSel(s->m_nCutMode);
    if (m_nFeatures & kPreview)
        if (CQV_MivoControlCutPreviewData* data = GetPreviewData())
            data->SetPlacementMode(s->m_nCutMode);
    // With a stored mode 1 the list is on row 1, the record goes to CUTMODE_WYSIWYG, and
    // OnCutModeChanged then applies row 1 like a choice by the user. Device, preview and job list
    // so take the mode along one path.
    s->m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    OnCutModeChanged();
}

void CQV_MivoCutSettingsGeneralControls::OnCutModeChanged()
{
    const int32_t mode = int32_t(m_comboCutMode.GetCurSel());
    // When the device refuses the mode, neither the preview nor the job list is changed, so they
    // stay in step with each other.
    if (!ApplyCutMode(mode))
        return;
    if (CQV_MivoControlCutPreviewData* data = GetPreviewData())
        data->SetPlacementMode(mode);
    CUT_JOB_LIST* jobs = GetJobList();
    if (mode != 0 && mode != 1 && mode != 2)
        return;
    // Only mode 1 turns on the job list's cut mode by color. Modes 0 and 2 both pass 0.
    if (jobs)
        jobs->m_CutByColor.SetCutMode(mode == 1 ? 1 : 0);
    RefreshPreview();
}

// For a mode set by the program rather than from the list: the mode is stored and passed on as in
// OnCutModeChanged, but the selected row is not moved.
void CQV_MivoCutSettingsGeneralControls::SetCutMode(int32_t mode)
{
    if (!ApplyCutMode(mode))
        return;
    if (CQV_MivoCutterSettings* s = Settings())
        if (mode >= 0 && mode <= 2)
            s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    if (CQV_MivoControlCutPreviewData* data = GetPreviewData())
        data->SetPlacementMode(mode);
    if (mode != 0 && mode != 1 && mode != 2)
        return;
    if (CUT_JOB_LIST* jobs = GetJobList())
        jobs->m_CutByColor.SetCutMode(mode == 1 ? 1 : 0);
    RefreshPreview();
}

// A value outside 0 to 2 is ignored and answers true, so callers go on and make their own range
// test. With a device the answer is the device's. Without one the mode is stored in the settings
// directly.
bool CQV_MivoCutSettingsGeneralControls::ApplyCutMode(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return true;
    if (m_pDevice)
        return m_pDevice->SetSettingsMode(mode);
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    return true;
}

void CQV_MivoCutSettingsGeneralControls::ResetCutMode()
{
    m_comboCutMode.SetCurSel(0);
    // The handler is called directly, as in LoadCutMode, so that mode 0 is applied and not merely
    // shown.
    OnCutModeChanged();
}

void CQV_MivoCutSettingsGeneralControls::OnHolderChanged()
{
    CQV_MivoCutterSettings* s = Settings();
    CQV_MivoCutterSettingsToolData* tool = s ? s->GetToolData(0) : nullptr;
    const int32_t holder = int32_t(m_comboHolder.GetCurSel());
    // The holder goes into the record at once and does not wait for SaveToSettings. With no row
    // selected the stored holder is kept.
    if (tool && holder >= 0)
        tool->m_nHolder = holder;
    ApplyHolderRule(holder);
    OnHolderApplied(holder);
}

// The tick only enables or disables the value controls. The overcut in the record does not change
// here.
void CQV_MivoCutSettingsGeneralControls::OnOvercutCheck()
{
    const bool on = m_checkOvercut.GetCheck();
    m_editOvercut.Enable(on);
    m_staticOvercutValue.Enable(on);
}

void CQV_MivoCutSettingsGeneralControls::OnSoftwareSpeedCheck()
{
    const bool on = m_checkSoftSpeed.GetCheck();
    EnableControls(on);
    // Written at once, so code that reads the record before the next save already sees the new
    // switch.
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_bUseSoftwareSpeedForce = on;
}

void CQV_MivoCutSettingsGeneralControls::OnEndActionChanged()
{
    const int64_t action = m_comboEndAction.GetCurSel();
    // Only visibility follows the selection here. The action itself is stored by SaveToSettings,
    // and with no row selected the advance controls stay as they are.
    if (action == 0 || action == 2 || action == 1) {
        m_editAdvance.Show(action == 1);
        m_staticAdvance.Show(action == 1);
    }
}

void CQV_MivoCutSettingsGeneralControls::OnMaterialSelected()
{
    // The base runs first because it may move the speed slider, whose position UpdateSpeedLabel
    // reads next.
    CQV_MivoCutSettingsMaterialControls::OnMaterialSelected();
    UpdateSpeedLabel();
    if (m_nFeatures & kMultiCut) {
        if (CQV_MivoCutterSettings* s = Settings())
            if (CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0))
                tool->m_nPasses = 1;
        m_comboMultiCut.SetCurSel(0);
    }
}

void CQV_MivoCutSettingsGeneralControls::OnModelChanged()
{
    const int64_t index = m_comboModel.GetCurSel();
    // The model must be set first, since the ranges and presets asked for below are those of the
    // cutter's current model. SetModelIndex is empty in this class and is left to derived ones.
    SetModelIndex(index);
    if (m_nFeatures & kMaterial) {
        UpdateSpeedPressureRanges(index);
        // Preset values are shown after the ranges are updated, so the sliders receive them with
        // the new model's limits in place.
        if (m_pCutter)
            ShowPresetValues(m_pCutter->GetCurrentMaterialPreset());
        FillPresetList(m_pCutter ? m_pCutter->GetMaterialPresetManager() : nullptr);
        m_nLastModel = index;
        UpdateSpeedLabel();
        return;
    }
    m_nLastModel = index;
}

void CQV_MivoCutSettingsGeneralControls::SaveModelSelection()
{
    // With fewer than two rows there is no choice to store, and the model index is left alone.
    if (m_comboModel.GetCount() >= 2)
        SetModelIndex(m_comboModel.GetCurSel());
}

void CQV_MivoCutSettingsGeneralControls::UpdateSpeedPressureRanges(int64_t)
{
    // The cutter answers for its current model, which the caller has set.
    GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
    GetPressureRange(&m_nPressureMin, &m_nPressureMax);
    if (!(m_nFeatures & kMaterial) || !m_pCutter)
        return;
    // The former value is kept and put back at the end, rather than false, so a caller that had
    // already set m_bUpdating still finds it set afterwards.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    for (bool force : {false, true}) {
        CQV_ControlSlider& slider = force ? m_sliderPressure : m_sliderSpeed;
        const int64_t max = force ? m_nPressureMax : m_nSpeedMax;
        // The position is read before the range changes and cut to the new maximum: a slider at 80
        // with a new maximum of 60 goes to 60.
        const long pos = std::min<long>(slider.GetPos(), long(max));
        slider.SetRange(long(force ? m_nPressureMin : m_nSpeedMin), long(max), false);
        slider.SetPos(pos, true);
        CQV_String text;
        if (force)
            FormatPressure(pos, text);
        else
            m_pCutter->FormatSpeed(pos, text);
        (force ? m_staticPressure : m_staticSpeed).SetText(text.GetString(), false);
    }
    m_bUpdating = updating;
    UpdateSpeedLabel();
}

void CQV_MivoCutSettingsGeneralControls::UpdateSpeedLabel()
{
    if (!(m_nFeatures & kMaterial) || !m_pCutter)
        return;
    CQV_String text;
    m_pCutter->FormatSpeed(m_sliderSpeed.GetPos(), text);
    m_staticSpeed.SetText(text.GetString(), false);
}

void CQV_MivoCutSettingsGeneralControls::LoadSerialSpeed()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    // Row 1 is used for a baud rate with no case below, such as 9600. The rows follow rising
    // speed, so 19200 gives row 3, and whoever fills m_comboSerialSpeed must keep this order.
    int64_t entry = 1;
    switch (s->m_Serial.nBaudRate) {
    case 4800: entry = 0; break;
    case 14400: entry = 2; break;
    case 19200: entry = 3; break;
    case 28800: entry = 4; break;
    case 38400: entry = 5; break;
    case 57600: entry = 6; break;
    default: break;
    }
    m_comboSerialSpeed.SetCurSel(entry);
}
