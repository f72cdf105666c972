#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"

#include <cmath>

#include "app/bridges/CQV_MivoCalibrateEditWindows.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace mivo_calibrate_edit {

namespace {

constexpr unsigned long kRangeTitle = 10001;
constexpr unsigned long kBadX = 3116;
constexpr unsigned long kBadY = 3117;
constexpr unsigned long kEmptyTitle = 10000;
constexpr unsigned long kEmptyX = 24800;
constexpr unsigned long kEmptyY = 24801;
// Kind codes whose laser offset has a hint page of its own.
constexpr int64_t kKindKnkOrbit = 30;
constexpr int64_t kKindKnkForce = 29;
constexpr int64_t kKindGazelle = 12;

double PerInch(int64_t unitsPerInch)
{
    return unitsPerInch > 0 ? double(unitsPerInch) : double(kMivoHpglStepsPerInch);
}

} // namespace

int64_t ToDevice(int64_t unit, double value, int64_t unitsPerInch)
{
    const double upi = PerInch(unitsPerInch);
    double u = value;
    if (unit == kUnitInch)
        u = value * upi;
    else if (unit == kUnitMm)
        u = upi * (value / kMivoMmPerInch);
    u += value >= 0 ? 0.5 : -0.5;
    // What no integer holds is out of every range.
    if (!std::isfinite(u) || std::fabs(u) > 1e15)
        return kMaxOffset * 1000;
    return int64_t(u);
}

double FromDevice(int64_t device, int64_t unit, int64_t unitsPerInch)
{
    const double upi = PerInch(unitsPerInch);
    if (unit == kUnitInch)
        return double(device) / upi;
    if (unit == kUnitMm)
        return double(device) / upi * kMivoMmPerInch;
    return double(device);
}

namespace {

void ShowIn(CQV_ControlEditBox& box, double value, int64_t unit)
{
    if (unit == kUnitDevice)
        box.SetInt(int64_t(std::llround(value)), false);
    else
        box.SetDouble(0, 3, false, value);
}

void FillUnitList(CQV_ControlDropList& list, const char* pDeviceUnit)
{
    list.ResetContent();
    for (const char* unit : {"inch", "mm", pDeviceUnit})
        list.AddString(unit);
}

CQV_Path HintFolder(const char* pFamily, const char* pDialog)
{
    CQV_Path hints, family, folder;
    QV_GetApplicationFolderPath(&hints, "Hints");
    family.SetPathInFolder(hints, pFamily);
    folder.SetPathInFolder(family, pDialog);
    return folder;
}

} // namespace

} // namespace mivo_calibrate_edit

using namespace mivo_calibrate_edit;

// ---- what both editors share

CQV_MivoOffsetEditorBase::CQV_MivoOffsetEditorBase(CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice)
    : CQV_MivoCutterWindow(pCutter), m_pSettings(pCutter ? pCutter->GetSettings() : nullptr), m_pDevice(pDevice)
{
    QV_RegisterCalibrateEditWindows();
}

int64_t CQV_MivoOffsetEditorBase::ToDeviceX(int64_t unit, double value)
{
    return ToDevice(unit, value, m_pSettings ? m_pSettings->m_nUnitsPerInchX : 0);
}

int64_t CQV_MivoOffsetEditorBase::ToDeviceY(int64_t unit, double value)
{
    return ToDevice(unit, value, m_pSettings ? m_pSettings->m_nUnitsPerInchY : 0);
}

double CQV_MivoOffsetEditorBase::FromDeviceX(int64_t device, int64_t unit)
{
    return FromDevice(device, unit, m_pSettings ? m_pSettings->m_nUnitsPerInchX : 0);
}

double CQV_MivoOffsetEditorBase::FromDeviceY(int64_t device, int64_t unit)
{
    return FromDevice(device, unit, m_pSettings ? m_pSettings->m_nUnitsPerInchY : 0);
}

void CQV_MivoOffsetEditorBase::AttachBoxes()
{
    AttachControl(QV_FourCC("mUni"), &m_listUnits);
    AttachControl(QV_FourCC("eOfx"), &m_editX);
    AttachControl(QV_FourCC("eOfy"), &m_editY);
    m_editX.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    m_editY.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    AttachControl(QV_FourCC("uHlp"), &m_webHelp);
}

void CQV_MivoOffsetEditorBase::ShowPair(int64_t x, int64_t y)
{
    ShowIn(m_editX, FromDeviceX(x, m_nUnit), m_nUnit);
    ShowIn(m_editY, FromDeviceY(y, m_nUnit), m_nUnit);
}

bool CQV_MivoOffsetEditorBase::ReadPair(int64_t unit, bool refuseEmpty, int64_t* pX, int64_t* pY)
{
    double x = 0, y = 0;
    const bool hasX = m_editX.GetDoubleChecked(&x);
    if (!hasX && refuseEmpty && m_editX.GetTextStdString().empty()) {
        Mivo_MessageBoxId(this, kEmptyTitle, kEmptyX);
        return false;
    }
    const bool hasY = m_editY.GetDoubleChecked(&y);
    if (!hasY && refuseEmpty && m_editY.GetTextStdString().empty()) {
        Mivo_MessageBoxId(this, kEmptyTitle, kEmptyY);
        return false;
    }
    *pX = ToDeviceX(unit, hasX ? x : 0.0);
    *pY = ToDeviceY(unit, hasY ? y : 0.0);
    return true;
}

bool CQV_MivoOffsetEditorBase::InRange(int64_t x, int64_t y)
{
    if (x < -kMaxOffset || x > kMaxOffset) {
        Mivo_MessageBoxId(this, kRangeTitle, kBadX, int(-kMaxOffset), int(kMaxOffset));
        return false;
    }
    if (y < -kMaxOffset || y > kMaxOffset) {
        Mivo_MessageBoxId(this, kRangeTitle, kBadY, int(-kMaxOffset), int(kMaxOffset));
        return false;
    }
    return true;
}

void CQV_MivoOffsetEditorBase::OnUnitChanged()
{
    int64_t x = 0, y = 0;
    ReadPair(m_nUnit, false, &x, &y);
    const int64_t unit = m_listUnits.GetCurSel();
    if (unit < kUnitInch || unit > kUnitDevice)
        return;
    m_nUnit = unit;
    ShowPair(x, y);
}

void CQV_MivoOffsetEditorBase::ShowHelp(const char* pFamily, const char* pDialog, const char* pPage)
{
    m_pathHints = HintFolder(pFamily, pDialog);
    CQV_Path page;
    Mivo_GetHelpFilePath(&Mivo_GetAppSettings(), pPage, m_pathHints, &page);
    m_webHelp.NavigateFile(page);
}

int CQV_MivoOffsetEditorBase::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bDef"): OnSetDefaults(); return 1;
    case QV_FourCC("mUni"): OnUnitChanged(); return 1;
    case QV_FourCC("not!"): EndDialog(int64_t(command)); return 1;
    case QV_FourCC("ok  "):
        if (SaveControls())
            EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}

// ---- the laser offset editor

CQV_MivoHpglCalibrateEditDialog::CQV_MivoHpglCalibrateEditDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice,
                                                                 CQV_MivoData* pDocument)
    : CQV_MivoOffsetEditorBase(pCutter, pDevice), m_pDocument(pDocument), m_pWorkspace(pWorkspace)
{
}

bool CQV_MivoHpglCalibrateEditDialog::AttachControls()
{
    AttachBoxes();
    return true;
}

bool CQV_MivoHpglCalibrateEditDialog::InitControls()
{
    FillUnitList(m_listUnits, "HP-GL");
    m_listUnits.SetCurSel(m_nUnit);
    return true;
}

bool CQV_MivoHpglCalibrateEditDialog::LoadControls()
{
    if (m_pSettings)
        ShowPair(m_pSettings->m_nLaserOffsetX, m_pSettings->m_nLaserOffsetY);
    return true;
}

bool CQV_MivoHpglCalibrateEditDialog::OnInitDialog()
{
    AttachControls();
    m_nUnit = kUnitInch;
    InitControls();
    LoadControls();
    const int64_t kind = m_pCutter ? m_pCutter->m_Kind : 0;
    const char* page = kind == kKindKnkOrbit  ? "intro_knkorbit"
                       : kind == kKindKnkForce ? "intro_knkforce"
                       : kind == kKindGazelle  ? "intro_gazelle"
                                               : "intro";
    ShowHelp("hpgl", "CalibrateEdit", page);
    return true;
}

void CQV_MivoHpglCalibrateEditDialog::OnSetDefaults()
{
    if (m_pSettings)
        ShowPair(m_pSettings->m_nLaserOffsetDefaultX, m_pSettings->m_nLaserOffsetDefaultY);
}

bool CQV_MivoHpglCalibrateEditDialog::SaveControls()
{
    int64_t x = 0, y = 0;
    if (!ReadPair(m_nUnit, true, &x, &y) || !InRange(x, y))
        return false;
    if (m_pSettings) {
        m_pSettings->m_nLaserOffsetX = x;
        m_pSettings->m_nLaserOffsetY = y;
    }
    Mivo_SetLaserOffsetX(x);
    Mivo_SetLaserOffsetY(y);
    return true;
}

// ---- the sensor-offset editors

CQV_MivoAutoMarkCalibrateEditDialog::CQV_MivoAutoMarkCalibrateEditDialog(CQV_MivoCutter* pCutter,
                                                                         CQV_MivoDevice* pDevice)
    : CQV_MivoOffsetEditorBase(pCutter, pDevice)
{
}

bool CQV_MivoAutoMarkCalibrateEditDialog::OnInitDialog()
{
    AttachBoxes();
    FillUnits();
    m_nUnit = kUnitInch;
    m_listUnits.SetCurSel(m_nUnit);
    LoadControls();
    ShowHint();
    return true;
}

void CQV_MivoAutoMarkCalibrateEditDialog::FillUnits()
{
    FillUnitList(m_listUnits, "HP-GL");
}

void CQV_MivoAutoMarkCalibrateEditDialog::ShowHint()
{
    ShowHelp("silhouette", "CalibrateEdit", "intro");
}

bool CQV_MivoAutoMarkCalibrateEditDialog::LoadControls()
{
    if (m_pSettings)
        ShowValues(m_pSettings->m_nOriginOffsetX, m_pSettings->m_nOriginOffsetY);
    return true;
}

void CQV_MivoAutoMarkCalibrateEditDialog::OnSetDefaults()
{
    if (m_pSettings)
        ShowValues(m_pSettings->m_nLaserOffsetDefaultX, m_pSettings->m_nLaserOffsetDefaultY);
}

bool CQV_MivoAutoMarkCalibrateEditDialog::SaveControls()
{
    int64_t x = 0, y = 0;
    if (!ReadPair(m_nUnit, true, &x, &y) || !InRange(x, y))
        return false;
    StoreValues(x, y);
    return true;
}

bool CQV_MivoFoisonAutoMarkCalibrateEditDialog::LoadControls()
{
    if (m_pSettings)
        ShowValues(m_pSettings->m_nLaserOffsetX, m_pSettings->m_nLaserOffsetY);
    return true;
}

void CQV_MivoFoisonAutoMarkCalibrateEditDialog::ShowHint()
{
    ShowHelp("hpgl", "AutoMarkCalibrateEdit", "intro");
}

void CQV_MivoFoisonAutoMarkCalibrateEditDialog::StoreValues(int64_t x, int64_t y)
{
    if (m_pSettings) {
        m_pSettings->m_nLaserOffsetX = x;
        m_pSettings->m_nLaserOffsetY = y;
    }
}

bool CQV_MivoSilhouetteCalibrateEditDialog::LoadControls()
{
    return CQV_MivoAutoMarkCalibrateEditDialog::LoadControls();
}

void CQV_MivoSilhouetteCalibrateEditDialog::FillUnits()
{
    FillUnitList(m_listUnits, "GP-GL");
}

void CQV_MivoSilhouetteCalibrateEditDialog::ShowHint()
{
    // This page has no language variants.
    m_pathHints = HintFolder("silhouette", "CalibrateEdit");
    CQV_Path page;
    page.SetPathInFolder(m_pathHints, "intro.html");
    m_webHelp.NavigateFile(page);
}

void CQV_MivoSilhouetteCalibrateEditDialog::StoreValues(int64_t x, int64_t y)
{
    if (m_pSettings) {
        m_pSettings->m_nOriginOffsetX = x;
        m_pSettings->m_nOriginOffsetY = y;
    }
}
