/*
 * Ties a dialog's general cut controls to a cutter's settings record, with feature bits in
 * m_nFeatures and m_nFeatures2 choosing the rows. AttachGeneralControls binds the rows in use and
 * hides others, LoadFromSettings shows the record, OnCommand and OnEditChanged react to the user,
 * and SaveToSettings writes the rows back. A new model goes through OnModelChanged, which refills
 * lists and ranges in an order that matters. Cut modes pass through ApplyCutMode to the device or,
 * without one, to the record, then to the job list, and OnValuesChanged follows.
 */
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/devices/QV_ServiceBrowser.h"

namespace {

// The bits that CQV_MivoCutSettingsGeneralControls also names have the same values there. Changing
// one only here would make the same feature word mean different things to the two classes.
constexpr uint64_t kGeneralModelList = 0x1;
constexpr uint64_t kGeneralPorts = 0x2;
constexpr uint64_t kGeneralCutMode = 0x8;
constexpr uint64_t kGeneralMaterial = 0x40;
constexpr uint64_t kGeneralPreviewCutMode = 0x100;
constexpr uint64_t kGeneralForceCheck = 0x200;
constexpr uint64_t kGeneralSoftSpeed = 0x1000;
constexpr uint64_t kGeneralThirdCutMode = 0x8000;
constexpr uint64_t kGeneralEndAction = 0x10000;
constexpr uint64_t kGeneralCutSelection = 0x20000;
constexpr uint64_t kGeneralSettingsButton = 0x40000;
constexpr uint64_t kGeneralConnectionList = 0x80000;
constexpr uint64_t kGeneralTestCut = 0x100000;
constexpr uint64_t kGeneralMirror = 0x10000000;
// This bit belongs to m_nFeatures2, unlike the ones above. Testing it against m_nFeatures would
// read an unrelated feature.
constexpr uint64_t kGeneralPages2 = 0x10;

// A whole number typed in a box; false for an empty box or any other text.
bool GeneralControlsReadInteger(CQV_ControlEditBox& box, int64_t* pValue)
{
    const std::string text = box.GetTextStdString();
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll stops at the first character it cannot use, and the text counts only if that is its
    // end: "12" gives 12, while "12a" is refused. The output is written only on success, so the
    // caller's value survives a refusal.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0')
        return false;
    *pValue = value;
    return true;
}

bool GeneralControlsReadNumber(CQV_ControlEditBox& box, double* pValue)
{
    const std::string text = box.GetTextStdString();
    if (text.empty())
        return false;
    char* end = nullptr;
    // The same whole-text rule as for integers: "1.5" is accepted in a locale with a decimal point
    // and "1.5 mm" is refused. strtod also takes an exponent, so "1e2" reads as 100.
    const double value = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0')
        return false;
    *pValue = value;
    return true;
}

} // namespace

CQV_MivoCutSettingsGeneralControls4::CQV_MivoCutSettingsGeneralControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument,
                                                                         CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettingsMaterialControls4(pHost, pDocument, pDevice ? pDevice->GetCutter() : nullptr),
      m_pDevice(pDevice), m_pOwner(pHost)
{
    // Without a cutter the ranges keep the base's values and no preset manager is touched.
    if (m_pCutter) {
        m_pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        m_pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
        if (CQV_MivoCutMaterialPresetManager* presets = m_pCutter->GetCurrentMaterialPresetManager())
            presets->SetListMode(0);
    }
}

CQV_MivoCutSettingsGeneralControls4::~CQV_MivoCutSettingsGeneralControls4()
{
    // The worker is joined before anything else, while the members it may use still exist.
    WaitForConnectionTest();
    // The Bluetooth manager is a shared instance, so its callbacks are cleared only while this
    // object owns them. Clearing them without the test would cut off another owner, and leaving
    // them would keep calls aimed at a destroyed object.
    if (CQV_BluetoothManager::GetInstance()->GetOwner() == this)
        CQV_BluetoothManager::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
}

bool CQV_MivoCutSettingsGeneralControls4::AttachGeneralControls()
{
    CQV_Dialog* host = m_pOwner;
    // A missing host is reported as false, because none of the controls can be bound.
    if (!host)
        return false;
    host->AttachControl(QV_FourCC("xCut"), &m_staticBoxCutter);
    if (m_pCutter) {
        CQV_String brand, model;
        // GetNames fills both names, but only the brand becomes the title of the box.
        m_pCutter->GetNames(brand, model);
        m_staticBoxCutter.SetTitle(brand.GetString());
    }
    // The material base binds and prepares its own controls. Without it the tool group box has
    // nothing to frame and is hidden.
    if (m_nFeatures & kGeneralMaterial) {
        CQV_MivoCutSettingsMaterialControls4::AttachControls();
        CQV_MivoCutSettingsMaterialControls4::InitControls();
        if (m_nFeatures & kGeneralSoftSpeed)
            host->AttachControl(QV_FourCC("cFSp"), &m_checkUseSoftwareSpeedPressure);
    } else {
        HideAbsentControls({{QV_FourCC("xTol"), &m_staticBoxTool}});
    }
    if (m_nFeatures & kGeneralModelList)
        AttachModelList();
    else
        HideAbsentControls({{QV_FourCC("lMod"), &m_staticModel},
                            {QV_FourCC("mMod"), &m_comboModel},
                            {QV_FourCC("bSet"), &m_buttonSettings}});
    if (m_nFeatures & kGeneralConnectionList)
        AttachConnectionList();
    else
        HideAbsentControls({{QV_FourCC("lCnT"), &m_staticConnection}, {QV_FourCC("mCnT"), &m_comboConnection}});
    if (m_nFeatures & kGeneralPorts)
        AttachPortControls();
    else
        HideAbsentControls({{QV_FourCC("sPrt"), &m_staticPort},
                            {QV_FourCC("mPrt"), &m_comboPort},
                            {QV_FourCC("ePrt"), &m_editPort},
                            {QV_FourCC("bRfh"), &m_buttonPortReload},
                            {QV_FourCC("bTst"), &m_buttonTestConnection}});
    // Called whatever the features are: the method binds the button in either case and shows it by
    // its own bit, so no hiding branch is needed here.
    AttachTestCutButton();
    if (m_nFeatures & kGeneralCutMode)
        AttachCutModeList();
    else
        HideAbsentControls({{QV_FourCC("lCmd"), &m_staticCutMode}, {QV_FourCC("mCmd"), &m_comboCutMode}});
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        // The force check goes with the holder controls, so its bit has no effect when the holder
        // bit is clear.
        AttachHolderControls();
        if (m_nFeatures & kGeneralForceCheck)
            AttachForceCheck();
    }
    // The pane's layout has every row; rows of features this model lacks stay out of sight.
    AttachOptionalGroups();
    if (m_nFeatures & QV_MATCTL_PASSES)
        AttachPassesList();
    if (m_nFeatures & kGeneralEndAction)
        AttachEndActionControls();
    else
        HideAbsentControls({{QV_FourCC("sAfL"), &m_staticEndAction}, {QV_FourCC("mAft"), &m_comboEndAction},
                                   {QV_FourCC("eAft"), &m_editEndAdvance}});
    if (m_nFeatures & kGeneralCutSelection)
        AttachCutSelectionCheck();
    else
        HideAbsentControls({{QV_FourCC("cSel"), &m_checkCutSelection}});
    if (m_nFeatures & kGeneralMirror)
        AttachMirrorChecks();
    else
        HideAbsentControls({{QV_FourCC("cMrh"), &m_checkMirrorH}, {QV_FourCC("cMrv"), &m_checkMirrorV}});
    if (m_nFeatures & kGeneralSoftSpeed)
        m_checkUseSoftwareSpeedPressure.Show(true);
    else
        HideAbsentControls({{QV_FourCC("cFSp"), &m_checkUseSoftwareSpeedPressure}});
    if (m_nFeatures2 & kGeneralPages2)
        AttachPagesEdit();
    else
        HideAbsentControls({{QV_FourCC("sPag"), &m_staticPages}, {QV_FourCC("ePag"), &m_editPages}});
    return true;
}

void CQV_MivoCutSettingsGeneralControls4::AttachModelList()
{
    if (!(m_nFeatures & kGeneralModelList))
        return;
    m_pOwner->AttachControl(QV_FourCC("mMod"), &m_comboModel);
    m_pOwner->AttachControl(QV_FourCC("bSet"), &m_buttonSettings);
    // The settings button is bound together with the model list but has its own bit, so a window
    // may offer models without the button.
    m_buttonSettings.Show((m_nFeatures & kGeneralSettingsButton) != 0);
    if (m_pCutter)
        m_pCutter->FillModelList(m_comboModel);
}

void CQV_MivoCutSettingsGeneralControls4::AttachTestCutButton()
{
    m_pOwner->AttachControl(QV_FourCC("bTct"), &m_buttonTestCut);
    m_buttonTestCut.Show((m_nFeatures & kGeneralTestCut) != 0);
}

void CQV_MivoCutSettingsGeneralControls4::AttachCutModeList()
{
    m_nFeatures |= kGeneralCutMode;
    m_pOwner->AttachControl(QV_FourCC("mCmd"), &m_comboCutMode);
    m_comboCutMode.ResetContent();
    m_comboCutMode.AddStringId(1107);
    // Without a cutter the kind is 0, which selects the ordinary text 1108 for the second row.
    const int32_t kind = m_pCutter ? m_pCutter->m_Kind : 0;
    // These two kinds call the second mode "Scrap". Only the caption differs: the row is still 1
    // and is stored as mode 1.
    if (kind == 58 || kind == 59)
        m_comboCutMode.AddString("Scrap");
    else
        m_comboCutMode.AddStringId(1108);
    // Without this row the list has two entries, and LoadCutMode then treats a stored mode 2 as
    // not offered.
    if (m_nFeatures & kGeneralThirdCutMode)
        m_comboCutMode.AddStringId(1114);
}

void CQV_MivoCutSettingsGeneralControls4::AttachEndActionControls()
{
    m_pOwner->AttachControl(QV_FourCC("sAfL"), &m_staticEndAction);
    m_pOwner->AttachControl(QV_FourCC("mAft"), &m_comboEndAction);
    m_pOwner->AttachControl(QV_FourCC("eAft"), &m_editEndAdvance);
    // The filter limits typing only. The text is still parsed as a whole by
    // GeneralControlsReadNumber before it is used.
    m_editEndAdvance.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editEndAdvance.SetNotifyDialog(m_pOwner, 0xffff);
    m_comboEndAction.ResetContent();
    // The texts become rows 0 to 2, and the row number is what m_nAfterCut stores, so their order
    // must not change.
    for (unsigned long id : {1115ul, 1116ul, 1117ul})
        m_comboEndAction.AddStringId(id);
    m_staticEndAction.Show(true);
    m_comboEndAction.Show(true);
    // Visible for now: LoadFromSettings hides the box again unless the stored end action is 1.
    m_editEndAdvance.Show(true);
}

void CQV_MivoCutSettingsGeneralControls4::AttachCutSelectionCheck()
{
    m_pOwner->AttachControl(QV_FourCC("cSel"), &m_checkCutSelection);
    m_checkCutSelection.Show(true);
}

void CQV_MivoCutSettingsGeneralControls4::AttachMirrorChecks()
{
    m_pOwner->AttachControl(QV_FourCC("cMrh"), &m_checkMirrorH);
    m_pOwner->AttachControl(QV_FourCC("cMrv"), &m_checkMirrorV);
    m_checkMirrorH.Show(true);
    m_checkMirrorV.Show(true);
}

namespace {
void GeneralControlsPagesChanged(CQV_ControlEditBox* pBox, void* pContext)
{
    // The context must be the pointer given to SetCallback in AttachPagesEdit, of exactly this
    // class. A void pointer made from another base or derived type could come back with the wrong
    // address.
    static_cast<CQV_MivoCutSettingsGeneralControls4*>(pContext)->OnEditBoxChanged(pBox);
}
} // namespace

void CQV_MivoCutSettingsGeneralControls4::AttachPagesEdit()
{
    m_pOwner->AttachControl(QV_FourCC("sPag"), &m_staticPages);
    m_pOwner->AttachControl(QV_FourCC("ePag"), &m_editPages);
    m_editPages.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_editPages.SetNotifyDialog(m_pOwner, 0xffff);
    m_editPages.AttachArrows(0, 0, 0, 100, 1);
    // The box keeps a plain function and a context pointer to this object, so it must not report
    // changes after this object is gone.
    m_editPages.SetCallback(&GeneralControlsPagesChanged, this);
    m_staticPages.Show(true);
    m_editPages.Show(true);
}

bool CQV_MivoCutSettingsGeneralControls4::OnCommand(uint64_t id)
{
    // The material base has first claim on an id, and what it handles does not reach the switch.
    // Ids unknown to both answer false.
    if ((m_nFeatures & kGeneralMaterial) && CQV_MivoCutSettingsMaterialControls4::OnCommand(id))
        return true;
    switch (id) {
    case QV_FourCC("bRfh"): RefreshPorts(); break;
    case QV_FourCC("bSet"): OnSettingsButton(); break;
    case QV_FourCC("bTct"): OnTestCut(); break;
    case QV_FourCC("bTst"): StartConnectionTest(); break;
    case QV_FourCC("cFSp"): OnSoftwareSpeedCheck(); break;
    case QV_FourCC("cMrh"): OnMirrorHChanged(); break;
    case QV_FourCC("cMrv"): OnMirrorVChanged(); break;
    case QV_FourCC("cSel"): OnCutSelectionChanged(); break;
    case QV_FourCC("mAft"): OnEndActionChanged(); break;
    case QV_FourCC("mCmd"): OnCutModeSelected(); break;
    case QV_FourCC("mCnT"): OnConnectionChanged(); break;
    case QV_FourCC("mMod"): OnModelChanged(); break;
    case QV_FourCC("mPrt"): OnPortChanged(); break;
    default: return false;
    }
    return true;
}

bool CQV_MivoCutSettingsGeneralControls4::OnStepper(uint64_t id)
{
    // The steppers come with the material controls, so without that bit the answer is false and
    // the base is not asked.
    return (m_nFeatures & kGeneralMaterial) && CQV_MivoCutSettingsMaterialControls4::OnStepper(id);
}

bool CQV_MivoCutSettingsGeneralControls4::HandleQuery()
{
    return (m_nFeatures & kGeneralMaterial) && CQV_MivoCutSettingsMaterialControls4::HandleQuery();
}

void CQV_MivoCutSettingsGeneralControls4::OnEditBoxChanged(CQV_ControlEditBox* pBox)
{
    // The box's native view is passed on, so changes reported by the callback and those reported
    // by view end in the same handler.
    if (pBox)
        OnEditChanged(pBox->GetNativeView());
}

bool CQV_MivoCutSettingsGeneralControls4::OnEditChanged(QV_NATIVE_VIEW sender)
{
    // True is returned only when the base took the edit. The boxes handled below still answer
    // false after their work is done.
    if (CQV_MivoCutSettingsMaterialControls4::OnEditChanged(sender))
        return true;
    // A null sender is turned away before the comparisons, because a control without a view could
    // also answer null and be taken for the sender.
    if (!sender)
        return false;
    if (sender == m_editEndAdvance.GetNativeView()) {
        double value = 0;
        // The box is rewritten only when its text is a complete number. Unfinished text is left as
        // typed.
        if (GeneralControlsReadNumber(m_editEndAdvance, &value))
            m_editEndAdvance.SetDouble(0, 3, false, value);
    } else if (sender == m_editPort.GetNativeView() || sender == m_comboPort.GetNativeView()) {
        // The address box and the port list share one save, so an edit in either is stored at
        // once.
        SavePortSelection();
    } else if (sender == m_editPages.GetNativeView()) {
        int64_t pages = 0;
        CQV_MivoCutterSettings* s = Settings();
        // A complete number goes into the record while the user types. An empty box or other text
        // keeps the last stored count.
        if (s && GeneralControlsReadInteger(m_editPages, &pages))
            s->m_nPages = pages;
    }
    return false;
}

int64_t CQV_MivoCutSettingsGeneralControls4::SetUnits(int64_t kind)
{
    // The base settles the unit code, and the advance box takes the same code so that it does not
    // differ from the base's boxes.
    const int64_t code = CQV_MivoCutSettingsMaterialControls4::SetUnits(kind);
    if (m_nFeatures & kGeneralEndAction)
        m_editEndAdvance.SetUnits(code, false);
    return code;
}

bool CQV_MivoCutSettingsGeneralControls4::LoadFromSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return false;
    // Units are set before any length is shown, because the end advance further down depends on
    // them. Without a document, unit kind 0 is used.
    SetUnits(m_pDocument ? m_pDocument->m_Units : 0);
    if (m_nFeatures & kGeneralModelList)
        SelectCurrentModel();
    if (m_nFeatures & kGeneralMaterial)
        CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    if (m_nFeatures & kGeneralConnectionList) {
        m_editPort.SetText(s->GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), false);
        ShowPortControls(s->m_nConnectionKind);
        m_comboConnection.SetCurSel(FindConnectionIndex(s->m_nConnectionKind));
    } else if (m_nFeatures & kGeneralPorts) {
        m_staticPort.SetTextId(1358);
        m_editPort.Show(false);
        m_comboPort.Show(true);
        m_pCurrentPorts = &m_PortLists[QV_PORT_USB];
    }
    if (m_nFeatures & kGeneralPorts) {
        RefreshPorts();
        if (m_pCurrentPorts) {
            long position = 0;
            // The stored port is selected only when the refreshed list contains it, for instance
            // not when the cutter is unplugged. Otherwise the selection is left as RefreshPorts
            // made it.
            if (QV_DevicePortListFind(m_pCurrentPorts, s->GetConnectionPort(), &position))
                m_comboPort.SetCurSel(position);
        }
        m_editPort.SetText(s->GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), false);
    }
    if (m_nFeatures & kGeneralCutMode)
        LoadCutMode();
    if (m_nFeatures & kGeneralCutSelection)
        m_checkCutSelection.SetCheck(s->m_bCutSelection);
    if (m_nFeatures & kGeneralMirror) {
        m_checkMirrorH.SetCheck(s->m_bMirrorH);
        m_checkMirrorV.SetCheck(s->m_bMirrorV);
    }
    if (m_nFeatures & kGeneralMaterial) {
        // The label reads the slider, so it is updated after the material base has loaded the
        // stored speed.
        UpdateSpeedLabel();
        UpdateSpeedForceOffer(s);
    }
    if (m_nFeatures & kGeneralEndAction) {
        m_comboEndAction.SetCurSel(s->m_nAfterCut);
        // The record's advance is scaled for display and divided again on saving. With a factor of
        // 0.1 a stored 25 shows as 2.5, and SaveToSettings turns 2.5 back into 25.
        m_editEndAdvance.SetDouble(0, 2, false, s->m_dAfterCutAdvance * m_fUnitFactor);
        m_editEndAdvance.Show(s->m_nAfterCut == 1);
    }
    if (m_nFeatures2 & kGeneralPages2)
        m_editPages.SetInt(s->m_nPages, false);
    return true;
}

namespace {
// "%s" names the stored mode the model lacks.
constexpr unsigned long kCutModeNotOfferedText = 3298;
}  // namespace

void CQV_MivoCutSettingsGeneralControls4::UpdateSpeedForceOffer(CQV_MivoCutterSettings* s)
{
    // Nothing the rows would hold reaches a cutter whose dialect has no such word (a
    // model of a brand that otherwise sends them): they are left out as for the brands
    // without them, and the record keeps its own switch.
    const bool sends = !m_pCutter || m_pCutter->SendsSpeedAndForce();
    // A row needs both the cutter's word and its own bit. If SendsSpeedAndForce answers false,
    // both rows are hidden whatever the bits say, while having no cutter counts as sending.
    const bool speed = sends && (m_nFeatures & QV_MATCTL_SPEED);
    const bool pressure = sends && (m_nFeatures & QV_MATCTL_PRESSURE);
    // The casts give the list one element type. The controls are of different classes, and their
    // pointers would not deduce to a common type by themselves.
    for (CQV_Control* c : {static_cast<CQV_Control*>(&m_staticSpeedLabel), static_cast<CQV_Control*>(&m_sliderSpeed),
                           static_cast<CQV_Control*>(&m_staticSpeed), static_cast<CQV_Control*>(&m_stepperSpeed)})
        c->Show(speed);
    for (CQV_Control* c :
         {static_cast<CQV_Control*>(&m_staticPressureLabel), static_cast<CQV_Control*>(&m_sliderPressure),
          static_cast<CQV_Control*>(&m_staticPressure), static_cast<CQV_Control*>(&m_stepperPressure)})
        c->Show(pressure);
    if (m_nFeatures & kGeneralSoftSpeed)
        m_checkUseSoftwareSpeedPressure.Show(sends);
    // The return comes before the record is touched, so a switch set for another model survives a
    // visit to one that sends no speed or force.
    if (!sends) {
        EnableSliders(false);
        return;
    }
    // With the check box the record decides. Without it, but with at least one slider visible, the
    // switch is turned on, since the user has no other way to make the sliders count.
    if (m_nFeatures & kGeneralSoftSpeed)
        m_checkUseSoftwareSpeedPressure.SetCheck(s->m_bUseSoftwareSpeedForce);
    else if (speed || pressure)
        s->m_bUseSoftwareSpeedForce = true;
    // A window without sliders leaves the record's own switch: turning it on would send
    // the preset's speed and force the user can neither see nor change.
    EnableSliders(s->m_bUseSoftwareSpeedForce);
}

void CQV_MivoCutSettingsGeneralControls4::LoadCutMode()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    // A stored mode this model does not offer (kept from another model or an older
    // file) is not dropped in silence: the cut goes as laid out, and the user is told.
    int64_t mode = s->m_nCutMode;
    // With two rows a stored mode 2 fails the test, as 2 is not below 2. The user is told and mode
    // 0 is used.
    if (mode < 0 || mode >= m_comboCutMode.GetCount()) {
        static const unsigned long kModeNames[] = {1107, 1108, 1114};
        CQV_String name;
        // The names follow the mode numbers, so a stored 2 is reported with text 1114. A number
        // outside 0 to 2 has no entry and borrows that same text, which also keeps the array index
        // in range.
        name.LoadString(mode >= 0 && mode <= 2 ? kModeNames[mode] : 1114);
        CQV_MessageBoxOptions box(m_pOwner, QV_MB_OK, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&box, 3005, kCutModeNotOfferedText, name.GetString());
        mode = 0;
    }
    // The row is selected before the record is reset to CUTMODE_WYSIWYG, because OnCutModeSelected
    // reads the mode back from the list and applies it to the device or the record and to the job
    // list.
    m_comboCutMode.SetCurSel(mode);
    s->m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    OnCutModeSelected();
}

bool CQV_MivoCutSettingsGeneralControls4::SaveToSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    // No settings means nothing was stored, and the caller is told so with false.
    if (!s)
        return false;
    if (m_nFeatures & kGeneralMaterial) {
        // A refusal by the base stops the save before the fields below are written.
        if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
            return false;
        if (m_nFeatures & kGeneralSoftSpeed)
            s->m_bUseSoftwareSpeedForce = m_checkUseSoftwareSpeedPressure.GetCheck();
    }
    if (m_nFeatures & kGeneralModelList)
        SaveModelSelection();
    if (m_nFeatures & kGeneralCutMode) {
        const int64_t row = m_comboCutMode.GetCurSel();
        // No selection gives -1, which fails the test and keeps the stored mode.
        if (row >= 0 && row <= 2)
            s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(row);
    }
    if (m_nFeatures & kGeneralCutSelection)
        s->m_bCutSelection = m_checkCutSelection.GetCheck();
    if (m_nFeatures & kGeneralMirror) {
        s->m_bMirrorH = m_checkMirrorH.GetCheck();
        s->m_bMirrorV = m_checkMirrorV.GetCheck();
    }
    if (m_nFeatures & kGeneralConnectionList) {
        // A stored kind the model does not list shows as the first row only as a
        // fallback; the user's own choice was stored when it was made.
        const int64_t row = m_comboConnection.GetCurSel();
        // For example, with kinds 1 and 3 listed and a stored kind 5, the list may show its first
        // row, but kind 5 stays in the record. The row is an index into m_vecConnectionKinds, not
        // a kind.
        const bool listed = std::find(m_vecConnectionKinds.begin(), m_vecConnectionKinds.end(),
                                      s->m_nConnectionKind) != m_vecConnectionKinds.end();
        if (listed && row >= 0 && row < int64_t(m_vecConnectionKinds.size()))
            s->m_nConnectionKind = int32_t(m_vecConnectionKinds[size_t(row)]);
    }
    if (m_nFeatures & kGeneralPorts)
        SavePortSelection();
    if (m_nFeatures & kGeneralEndAction) {
        const int64_t row = m_comboEndAction.GetCurSel();
        if (row >= 0 && row <= 2)
            s->m_nAfterCut = int32_t(row);
        // The advance is stored only for a complete number and a positive unit factor, which also
        // rules out a division by zero. Otherwise the old advance stays, while the action chosen
        // above is still saved.
        double value = 0;
        // A negative advance would pull the material back into the cutter.
        if (GeneralControlsReadNumber(m_editEndAdvance, &value) && value >= 0 && m_fUnitFactor > 0)
            s->m_dAfterCutAdvance = value / m_fUnitFactor;
    } else {
        // A stored action the user can neither see nor change in this window is set back to 0.
        s->m_nAfterCut = 0;
    }
    if (m_nFeatures2 & kGeneralPages2) {
        int64_t pages = 0;
        // An empty or unfinished box leaves the stored page count as it is.
        if (GeneralControlsReadInteger(m_editPages, &pages))
            s->m_nPages = pages;
    }
    return true;
}

void CQV_MivoCutSettingsGeneralControls4::SaveModelSelection()
{
    // A list of one model or none offers no choice, so the cutter's model index is not touched.
    if (m_comboModel.GetCount() >= 2)
        SetModelIndex(m_comboModel.GetCurSel());
}

void CQV_MivoCutSettingsGeneralControls4::OnModelChanged()
{
    const int64_t row = m_comboModel.GetCurSel();
    // This must come first: the lists, ranges and presets fetched below are asked of the cutter
    // for its current model.
    SetModelIndex(row);
    m_nModelIndex = row;
    FillConnectionList();
    FillToolList();
    // FillConnectionList may have moved the rows, so the stored kind is looked up again.
    // OnConnectionChanged can then work from the matching row.
    if (CQV_MivoCutterSettings* s = Settings())
        m_comboConnection.SetCurSel(FindConnectionIndex(s->m_nConnectionKind));
    OnConnectionChanged();
    if ((m_nFeatures & QV_MATCTL_HOLDER) && m_pCutter)
        m_pCutter->FillHolderList(m_comboHolder);
    if ((m_nFeatures & QV_MATCTL_QUALITY) && Settings())
        Settings()->FillQualityList(m_comboQuality);
    // The slider ranges are renewed before the material values are loaded, so values of the new
    // model are not held to the old model's limits.
    UpdateSpeedPressureRanges();
    // The base's version is named on purpose: only the material part is reloaded, and the ports,
    // mirror checks and end action keep what the user has entered.
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    // Models of one brand may differ in whether their dialect carries speed and force.
    if ((m_nFeatures & kGeneralMaterial) && Settings())
        UpdateSpeedForceOffer(Settings());
    OnModelApplied();
    // The mode in the list is applied once more at the end, when the new model and its values are
    // in place.
    OnCutModeSelected();
}

void CQV_MivoCutSettingsGeneralControls4::UpdateSpeedPressureRanges()
{
    if (!m_pCutter)
        return;
    m_pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
    m_pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    if (m_nFeatures & kGeneralMaterial) {
        // One entry ties a slider to its text, its limits and the choice of force or speed format,
        // so the loop below serves them alike.
        struct Group {
            CQV_ControlSlider* slider;
            CQV_ControlStaticText* text;
            int64_t min, max;
            bool pressure;
        };
        std::vector<Group> groups{{&m_sliderSpeed, &m_staticSpeed, m_nSpeedMin, m_nSpeedMax, false}};
        // The up speed has no limits of its own and shares those of the speed slider. It is
        // included only where the feature bit says the slider is in use.
        if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
            groups.push_back({&m_sliderUpSpeed, &m_staticUpSpeed, m_nSpeedMin, m_nSpeedMax, false});
        groups.push_back({&m_sliderPressure, &m_staticPressure, m_nPressureMin, m_nPressureMax, true});
        for (const Group& g : groups) {
            // Read before the range changes and cut to the new maximum: a slider at 600 with a new
            // maximum of 400 goes to 400, and the text is formatted from that same value.
            const long pos = std::min<long>(g.slider->GetPos(), long(g.max));
            // A new range is not a value the user chose: the handlers store nothing.
            const bool wasLoading = m_bLoading;
            m_bLoading = true;
            g.slider->SetRange(long(g.min), long(g.max), false);
            g.slider->SetPos(pos, true);
            // The earlier value is restored instead of false, so a load in progress around this
            // call stays marked as one.
            m_bLoading = wasLoading;
            CQV_String text;
            if (g.pressure)
                m_pCutter->FormatForce(pos, text);
            else
                m_pCutter->FormatSpeed(pos, text);
            g.text->SetTextString(text, false);
        }
    }
    UpdateSpeedLabel();
}

void CQV_MivoCutSettingsGeneralControls4::UpdateSpeedLabel()
{
    // Formatting is done by the cutter, so without one the text keeps its last content.
    if (!(m_nFeatures & kGeneralMaterial) || !m_pCutter)
        return;
    CQV_String text;
    m_pCutter->FormatSpeed(m_sliderSpeed.GetPos(), text);
    m_staticSpeed.SetTextString(text, false);
}

void CQV_MivoCutSettingsGeneralControls4::OnCutModeSelected()
{
    // With no selection the mode is -1: ApplyCutMode stores nothing, and the last branch returns
    // before the job list or OnValuesChanged is reached.
    const int64_t mode = m_comboCutMode.GetCurSel();
    if (!ApplyCutMode(int32_t(mode)))
        return;
    CUT_JOB_LIST* jobs = GetJobList();
    if (mode == 1) {
        if (jobs)
            jobs->m_CutByColor.SetCutMode(1);
    } else if (mode == 0 || mode == 2) {
        if (jobs)
            jobs->m_CutByColor.SetCutMode(0);
    } else {
        return;
    }
    OnValuesChanged();
}

void CQV_MivoCutSettingsGeneralControls4::SetCutMode(int32_t mode)
{
    if (!ApplyCutMode(mode))
        return;
    // The mode is written into the record here as well, so it is there whether or not a device
    // took it. The selected row of the list is not moved.
    if (CQV_MivoCutterSettings* s = Settings())
        if (mode >= 0 && mode <= 2)
            s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    CUT_JOB_LIST* jobs = GetJobList();
    if (mode != 0 && mode != 1 && mode != 2)
        return;
    if (jobs)
        jobs->m_CutByColor.SetCutMode(mode == 1 ? 1 : 0);
    OnValuesChanged();
}

bool CQV_MivoCutSettingsGeneralControls4::ApplyCutMode(int32_t mode)
{
    // Rows outside the three modes store nothing; without a driver the settings take
    // the mode themselves, as the driver would store it.
    if (mode < 0 || mode > 2)
        return true;
    // The device stores the mode when there is one. The answer is true on this path as well, so
    // callers go on to the job list.
    if (m_pDevice)
        m_pDevice->SetSettingsMode(mode);
    else if (CQV_MivoCutterSettings* s = Settings())
        s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    return true;
}

void CQV_MivoCutSettingsGeneralControls4::ResetCutMode()
{
    m_comboCutMode.SetCurSel(0);
    // Called directly, as in LoadCutMode, so that mode 0 also reaches the device or record and the
    // job list.
    OnCutModeSelected();
}

void CQV_MivoCutSettingsGeneralControls4::OnSoftwareSpeedCheck()
{
    const bool on = m_checkUseSoftwareSpeedPressure.GetCheck();
    EnableSliders(on);
    // The record changes with the click, so the switch is current before the window is saved.
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_bUseSoftwareSpeedForce = on;
}

void CQV_MivoCutSettingsGeneralControls4::OnEndActionChanged()
{
    const int64_t row = m_comboEndAction.GetCurSel();
    // Only row 1 uses an advance. With no row selected neither branch applies and the box keeps
    // its state, and the action itself is stored later by SaveToSettings.
    if (row == 0 || row == 2)
        m_editEndAdvance.Show(false);
    else if (row == 1)
        m_editEndAdvance.Show(true);
}
