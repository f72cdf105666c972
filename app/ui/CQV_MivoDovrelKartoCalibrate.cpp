/*
 * Lets the user type the laser offset and converts it between the unit of the boxes and whole
 * device units. Stored device values reach the boxes through the From conversions; what is typed
 * comes back through the To conversions, on a unit change and on OK. The member m_nUnit tells
 * which unit the boxes hold at the moment, so it may change only after they have been read and
 * before they are filled again. The settings stay untouched until SaveControls has accepted both
 * axes.
 */
#include "app/ui/CQV_MivoDovrelKartoCalibrate.h"

#include <cmath>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/ui/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr unsigned long kKartoEditRangeTitle = 10001;
constexpr unsigned long kKartoEditBadX = 3116;
constexpr unsigned long kKartoEditBadY = 3117;
constexpr double kKartoEditMmPerInch = 25.4;

// The hint page of a window, or an empty view where it is missing.
void KartoEditShowHint(CQV_WebBrowserControl& view, const char* pFolder, const char* pPage)
{
    CQV_Path resources;
    if (!QV_GetBundleResourcePath(&resources))
        return;
    view.NavigateFile(CQV_Path(resources.GetPathString() + "/Hints/" + pFolder + "/" + pPage));
}

// Half away from zero, as the device units are counted.
double KartoEditRoundHalfAway(double v)
{
    // Only the half is added here; truncation by the caller completes the rounding. 12.4 becomes
    // 12.9 and then 12, 12.5 becomes 13, and -12.5 becomes -13.
    return v > 0 ? v + 0.5 : v - 0.5;
}

// Units 0 inch, 1 mm, 2 HP-GL (device units, rounded on the way in).
double KartoEditToDevice(int64_t unit, double value, double perInch)
{
    // At 1016 units per inch, 1 inch and 25.4 mm both give 1016. Inch and mm results keep their
    // fraction, which SaveControls cuts off.
    switch (unit) {
    case 0: return value * perInch;
    case 1: return value / kKartoEditMmPerInch * perInch;
    case 2: return KartoEditRoundHalfAway(value);
    default: return value;
    }
}

double KartoEditFromDevice(int64_t unit, double value, double perInch)
{
    // HP-GL takes the default branch, since its values are device units already.
    switch (unit) {
    case 0: return value / perInch;
    case 1: return value / perInch * kKartoEditMmPerInch;
    default: return value;
    }
}

} // namespace

// A null cutter leaves m_pSettings null. The conversions then count 1016 units per inch, which is
// 40 per mm, and LoadControls leaves the boxes alone.
CQV_MivoDovrelKartoCalibrateEditDialog::CQV_MivoDovrelKartoCalibrateEditDialog(CQV_MivoCutter* pCutter,
                                                                               bool swapBoxes)
    : CQV_MivoCutterWindow(pCutter), m_pSettings(pCutter ? pCutter->GetSettings() : nullptr), m_bSwapBoxes(swapBoxes)
{
}

bool CQV_MivoDovrelKartoCalibrateEditDialog::OnInitDialog()
{
    // Swapping at binding time keeps X in m_editX for both layouts, so no other method has to look
    // at m_bSwapBoxes.
    AttachControl(QV_FourCC("eOfx"), m_bSwapBoxes ? &m_editY : &m_editX);
    AttachControl(QV_FourCC("eOfy"), m_bSwapBoxes ? &m_editX : &m_editY);
    AttachControl(QV_FourCC("mUni"), &m_comboUnit);
    AttachControl(QV_FourCC("uHlp"), &m_hint);
    m_comboUnit.ResetContent();
    // Same order as the kUnit values, because the list index is used directly as the unit.
    for (const char* unit : {"inch", "mm", "HP-GL"})
        m_comboUnit.AddString(unit);
    m_nUnit = kUnitInch;
    m_comboUnit.SetCurSel(m_nUnit);
    m_editX.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    m_editY.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    LoadControls();
    KartoEditShowHint(m_hint, "karto/CalibrateEdit", "intro.html");
    return true;
}

double CQV_MivoDovrelKartoCalibrateEditDialog::ToDeviceX(int64_t unit, double value) const
{
    return KartoEditToDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchX) : 1016.0);
}

double CQV_MivoDovrelKartoCalibrateEditDialog::ToDeviceY(int64_t unit, double value) const
{
    return KartoEditToDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchY) : 1016.0);
}

double CQV_MivoDovrelKartoCalibrateEditDialog::FromDeviceX(int64_t unit, double value) const
{
    return KartoEditFromDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchX) : 1016.0);
}

double CQV_MivoDovrelKartoCalibrateEditDialog::FromDeviceY(int64_t unit, double value) const
{
    return KartoEditFromDevice(unit, value, m_pSettings ? double(m_pSettings->m_nUnitsPerInchY) : 1016.0);
}

void CQV_MivoDovrelKartoCalibrateEditDialog::ShowValue(CQV_ControlEditBox& box, double value) const
{
    // Truncation undoes the half added on the way in: a typed 100 is read as 100.5 and shown as
    // 100 again.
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
    const double x = ToDeviceX(m_nUnit, m_editX.GetDouble());
    const double y = ToDeviceY(m_nUnit, m_editY.GetDouble());
    // The limit is tested on the truncated value. A typed HP-GL 2000 arrives as 2000.5 and must
    // still pass, while 2001 arrives as 2001.5 and is refused.
    auto inRange = [](double v) { return std::isfinite(v) && std::trunc(v) >= -kMaxOffset && std::trunc(v) <= kMaxOffset; };
    if (!inRange(x)) {
        Mivo_MessageBoxId(this, kKartoEditRangeTitle, kKartoEditBadX, int(-kMaxOffset), int(kMaxOffset));
        return false;
    }
    if (!inRange(y)) {
        Mivo_MessageBoxId(this, kKartoEditRangeTitle, kKartoEditBadY, int(-kMaxOffset), int(kMaxOffset));
        return false;
    }
    // Both axes have passed by now, so a bad Y cannot leave a new X stored beside the old Y.
    const int64_t offsetX = int64_t(std::trunc(x));
    const int64_t offsetY = int64_t(std::trunc(y));
    if (m_pSettings) {
        m_pSettings->m_nLaserOffsetX = offsetX;
        m_pSettings->m_nLaserOffsetY = offsetY;
    }
    // The pointer offsets are set even when there are no settings to store into.
    Mivo_SetPointerOffsetX(offsetX);
    Mivo_SetPointerOffsetY(offsetY);
    return true;
}

int CQV_MivoDovrelKartoCalibrateEditDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("mUni"): {
        // Read in the old unit before m_nUnit changes: 1 inch becomes 1016 device units and is
        // then shown as 25.4 mm. An index outside the three units leaves everything as it was.
        const double x = ToDeviceX(m_nUnit, m_editX.GetDouble());
        const double y = ToDeviceY(m_nUnit, m_editY.GetDouble());
        const int64_t unit = m_comboUnit.GetCurSel();
        if (unit < kUnitInch || unit > kUnitHpgl)
            return 1;
        m_nUnit = unit;
        ShowOffset(x, y);
        return 1;
    }
    case QV_FourCC("bDef"):
        if (m_pSettings) {
            const double x = double(m_pSettings->m_nLaserOffsetDefaultX);
            const double y = double(m_pSettings->m_nLaserOffsetDefaultY);
            // ShowValue truncates in HP-GL, so any fraction is rounded to the nearest unit first.
            // Only the boxes change here; the default is stored on OK.
            ShowValue(m_editX, m_nUnit == kUnitHpgl ? std::round(x) : FromDeviceX(m_nUnit, x));
            ShowValue(m_editY, m_nUnit == kUnitHpgl ? std::round(y) : FromDeviceY(m_nUnit, y));
        }
        return 1;
    case QV_FourCC("ok  "):
        if (SaveControls())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("not!"):
        EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}
