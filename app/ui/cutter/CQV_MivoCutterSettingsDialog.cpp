/*
 * Lets the user edit a cutter's settings in a modal dialog, showing the controls that a capability
 * mask selects. Opening it attaches the controls, fills lists and ranges, then loads values from
 * the cutter's settings and its registration marks. Stored values are mostly device steps,
 * converted to inches, mm or cm for display and back again on save. Mark values, mark layout,
 * sensitivity and the defaults button act on the settings at once, while the other boxes wait for
 * "ok". A refused value shows a message, puts the stored value back in its box and keeps the
 * dialog open.
 */
#include "app/ui/cutter/CQV_MivoCutterSettingsDialog.h"

#include <memory>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cutter/CQV_MivoHpglFirmwareUpdateDialog.h"
#include "toolkit/core/QV_Resources.h"

#include <algorithm>
#include <cmath>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Text ids handed to Mivo_MessageBoxId as title and body; the range messages also receive the
// lower and upper limit as arguments.
constexpr unsigned long kCutterSettingsErrorTitle = 10000;
constexpr unsigned long kCutterSettingsRangeTitle = 10001;
constexpr unsigned long kCutterSettingsBadX = 3116;
constexpr unsigned long kCutterSettingsBadY = 3117;
constexpr unsigned long kCutterSettingsBadOriginX = 3125;
constexpr unsigned long kCutterSettingsBadOriginY = 3126;
constexpr unsigned long kCutterSettingsBadMarkOffset = 3134;
constexpr unsigned long kCutterSettingsBadMarkSize = 3135;
constexpr unsigned long kCutterSettingsBadMarkThickness = 3136;
constexpr unsigned long kCutterSettingsNoMarks = 10021;
// The position in this table is what gets stored in m_nCurveResolution, so reordering the entries
// would change the meaning of settings already saved.
constexpr unsigned long kCutterSettingsCurveTexts[] = {1017, 1009, 1015};
// Same rule as the curve texts: the list position itself is stored, here in m_nCommSpeed.
constexpr unsigned long kCutterSettingsCommTexts[] = {1197, 1009, 1198};
// Unlike the two text tables, the rate itself is stored rather than its position, so this table
// can grow as long as the default item below still points at its rate.
constexpr int64_t kCutterSettingsBauds[] = {4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
constexpr int64_t kCutterSettingsDefaultBaudItem = 1;  // "9600"
// Limits for X and Y in device units. They are checked after conversion from the shown unit and
// after scaling to a new step size.
constexpr int64_t kCutterSettingsMinXY = 10;
constexpr int64_t kCutterSettingsMaxXY = 3000;
// Upper limit for the tool surface height; larger entries are cut down to it without a message.
constexpr int64_t kCutterSettingsMaxSurface = 670;
// Limit in mm for the blade origin, applied to both signs: -40 and 40 are accepted, 40.5 is
// refused.
constexpr double kCutterSettingsMaxOrigin = 40.0;
// Arrow step of the three mark boxes, in the unit each box shows.
constexpr double kCutterSettingsMarkStep = 0.05;
// Character filters of the boxes.
constexpr int32_t kCutterSettingsFilterDigits = 4;
// Admits a minus sign but no fraction; used for the mark sensitivity, which runs from -24 to 24.
constexpr int32_t kCutterSettingsFilterSigned = 3;
constexpr int32_t kCutterSettingsFilterSignedDecimal = 5;
constexpr int32_t kCutterSettingsFilterDecimal = 6;

// Ties a list text to the option bit that offers it and to the layout number that the marks and
// settings work with.
struct CutterSettingsLayout {
    const char* text;
    // Tested against m_ExtraOptions; the layout is listed when this bit is set there.
    int64_t bit;
    int64_t index;  // -1: listed, but selecting it changes nothing
};
// Row order is the order in the list. The layout number can't be computed from the bit: up to
// 0x100 it equals the bit position, 0x200 has no number, and from 0x400 on it is one less than the
// position, so 0x400 (position 10) is layout 9.
constexpr CutterSettingsLayout kCutterSettingsLayouts[] = {
    {"2 (TL,BR)", 0x1, 0},          {"2 (TL,TR)", 0x400, 9},      {"2 (BL,BR)", 0x800, 10},
    {"3 (TL,TR,BR)", 0x2, 1},       {"3 (TL,BL,BR)", 0x4, 2},     {"3 (TL,BL,TR)", 0x200, -1},
    {"4 (TL,TR,BL,BR)", 0x8, 3},    {"4 (OPOS XY)", 0x2000, 12},  {"1 (TL)", 0x10, 4},
    {"1 (TR)", 0x20, 5},            {"1 (BL)", 0x40, 6},          {"1 (BR)", 0x80, 7},
    {"Paper Edge", 0x100, 8},       {"3 Auto PNC (TL,TR,BR)", 0x1000, 11},
};

// Converts device steps to the unit shown. With 1000 steps per inch, a stored 500 gives 0.5 in
// inches, 12.7 in mm and stays 500 in device units.
double CutterSettingsFromStored(double stored, int64_t units, int64_t steps)
{
    // A step count of zero or less counts as 1, which avoids a division by zero when the settings
    // hold no usable resolution.
    const double perInch = steps > 0 ? double(steps) : 1.0;
    switch (units) {
    case CQV_MivoCutterSettingsDialog::kUnitsInch: return stored / perInch;
    case CQV_MivoCutterSettingsDialog::kUnitsMm: return stored / perInch * kMivoMmPerInch;
    default: return stored;
    }
}

// Inverse of CutterSettingsFromStored: 0.5 inch at 1000 steps per inch gives 500. The result isn't
// rounded, and there is no guard on steps here, so callers pass a positive count, using 1 when the
// settings have none.
double CutterSettingsToStored(double shown, int64_t units, int64_t steps)
{
    switch (units) {
    case CQV_MivoCutterSettingsDialog::kUnitsInch: return shown * double(steps);
    case CQV_MivoCutterSettingsDialog::kUnitsMm: return shown / kMivoMmPerInch * double(steps);
    default: return shown;
    }
}

} // namespace

// Accepts a null cutter; the settings pointer is then null too, and the methods test for that. The
// settings pointer is taken once here and kept for the life of the dialog, whereas the marks are
// looked up again on each use.
CQV_MivoCutterSettingsDialog::CQV_MivoCutterSettingsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter,
                                                           uint64_t capabilities)
    : CQV_MivoCutterWindow(pCutter), m_pSettings(pCutter ? pCutter->GetSettings() : nullptr),
      m_nCapabilities(capabilities), m_pWorkspace(pWorkspace)
{
}

// Asks the cutter each time instead of caching, because choosing another layout goes through
// SetRegMarkSet and a pointer kept from before might not be the current one. Returns null without
// a cutter, so callers test the result.
CQV_MivoRegMarksBase* CQV_MivoCutterSettingsDialog::GetMarks() const
{
    return m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
}

// The order matters: controls must be attached before they are filled, and lists and slider ranges
// must exist before LoadFromSettings selects items and sets positions. The unit starts as inches
// each time the dialog opens.
bool CQV_MivoCutterSettingsDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_nUnits = kUnitsInch;
    LoadFromSettings();
    return true;
}

// Walks one table that pairs a four-character tag with a member control and the capability it
// belongs to. Controls whose capability is missing stay unattached, which is why the other methods
// repeat the same Has test before touching them.
bool CQV_MivoCutterSettingsDialog::AttachControls()
{
    // One table row; the capability bits here have to match the ones InitControls,
    // LoadFromSettings and SaveToSettings test for the same control.
    struct Bound {
        uint64_t bits;  // 0: always
        uint64_t tag;
        CQV_Control* control;
    };
    const Bound bound[] = {
        {kCapUnits, QV_FourCC("sUni"), &m_staticUnits},
        {kCapUnits, QV_FourCC("mUni"), &m_comboUnits},
        {kCapUnits, QV_FourCC("sRsx"), &m_staticX},
        {kCapUnits, QV_FourCC("eRsx"), &m_editX},
        {kCapUnits, QV_FourCC("sRsy"), &m_staticY},
        {kCapUnits, QV_FourCC("eRsy"), &m_editY},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("sMko"), &m_staticMarkOffset},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("eMko"), &m_editMarkOffset},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("sMks"), &m_staticMarkSize},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("eMks"), &m_editMarkSize},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("sMkt"), &m_staticMarkThickness},
        {kCapMarkOffset | kCapMarkSize, QV_FourCC("eMkt"), &m_editMarkThickness},
        {0, QV_FourCC("mP2m"), &m_comboMarkType},
        {kCapSegments, QV_FourCC("cSgs"), &m_checkUseSegmentMarks},
        {kCapSegments, QV_FourCC("eSgx"), &m_editSegmentXStep},
        {kCapSegments, QV_FourCC("eSgy"), &m_editSegmentYStep},
        {kCapBaud, QV_FourCC("sBrt"), &m_staticBaudrate},
        {kCapBaud, QV_FourCC("mBrt"), &m_comboBaudrate},
        {kCapSensitivity, QV_FourCC("sMka"), &m_staticMarkSensitivity},
        {kCapSensitivity, QV_FourCC("eMka"), &m_editMarkSensitivity},
        {kCapLanguage, QV_FourCC("sLng"), &m_staticLanguage},
        {kCapLanguage, QV_FourCC("mLng"), &m_comboLanguage},
        {kCapStepSize, QV_FourCC("sStp"), &m_staticStepSize},
        {kCapStepSize, QV_FourCC("mStp"), &m_comboStepSize},
        {kCapBladeOffset, QV_FourCC("sBlW"), &m_staticBladeOffset},
        {kCapBladeOffset, QV_FourCC("eBlW"), &m_editBladeOffset},
        {kCapOvercut, QV_FourCC("sOvr"), &m_staticOvercut},
        {kCapOvercut, QV_FourCC("eOvr"), &m_editOvercut},
        {kCapBladeOrigin, QV_FourCC("sBlX"), &m_staticBladeOriginOffsetX},
        {kCapBladeOrigin, QV_FourCC("eBlX"), &m_editBladeOriginOffsetX},
        {kCapBladeOrigin, QV_FourCC("sBlY"), &m_staticBladeOriginOffsetY},
        {kCapBladeOrigin, QV_FourCC("eBlY"), &m_editBladeOriginOffsetY},
        {kCapCurve, QV_FourCC("sCrv"), &m_staticCurveResolution},
        {kCapCurve, QV_FourCC("mCrv"), &m_comboCurveResolution},
        {kCapJog, QV_FourCC("sJog"), &m_boxJogSpeed},
        {kCapJog, QV_FourCC("sJg1"), &m_staticJogNormal},
        {kCapJog, QV_FourCC("eJg1"), &m_editJogSpeedNormal},
        {kCapJog, QV_FourCC("sJg2"), &m_staticJogFast},
        {kCapJog, QV_FourCC("eJg2"), &m_editJogSpeedFast},
        {kCapCommSpeed, QV_FourCC("sSpd"), &m_staticCommSpeed},
        {kCapCommSpeed, QV_FourCC("mSpd"), &m_comboCommSpeed},
        {kCapScoring, QV_FourCC("sScl"), &m_staticScoringLabel},
        {kCapScoring, QV_FourCC("lScr"), &m_sliderScoring},
        {kCapScoring, QV_FourCC("sScr"), &m_staticScoring},
        {kCapLaserPreview, QV_FourCC("sLzl"), &m_staticLaserPreviewLabel},
        {kCapLaserPreview, QV_FourCC("lLzs"), &m_sliderLaserPreviewSpeed},
        {kCapLaserPreview, QV_FourCC("sLzs"), &m_staticLaserPreviewSpeed},
        {kCapMoveSpeed, QV_FourCC("cMVs"), &m_checkConstantMoveSpeed},
        {kCapMoveSpeed, QV_FourCC("lMVs"), &m_sliderMoveSpeed},
        {kCapMoveSpeed, QV_FourCC("sMVs"), &m_staticMoveSpeed},
        {kCapSimpleSpeed, QV_FourCC("cSPs"), &m_checkUseSimpleSpeedPressure},
        {kCapFirmware, QV_FourCC("bFrw"), &m_buttonFirmware},
        {kCapToolOffset, QV_FourCC("sTox"), &m_staticToolOffsetX},
        {kCapToolOffset, QV_FourCC("eTox"), &m_editToolOffsetX},
        {kCapToolOffset, QV_FourCC("sToy"), &m_staticToolOffsetY},
        {kCapToolOffset, QV_FourCC("eToy"), &m_editToolOffsetY},
        {kCapToolOffset, QV_FourCC("sSfh"), &m_staticToolSurfaceHeight},
        {kCapToolOffset, QV_FourCC("eSfh"), &m_editToolSurfaceHeight},
        {0, QV_FourCC("bDef"), &m_buttonSetDefaults},
    };
    for (const Bound& b : bound) {
        // Zero bits skip the capability test, so the mark layout list and the defaults button are
        // attached for every cutter.
        if (b.bits && !Has(b.bits))
            continue;
        AttachControl(b.tag, b.control);
        b.control->Show(true);
    }
    return true;
}

// Fills the lists and sets character filters, arrow ranges and slider ranges, but leaves the
// current values to LoadFromSettings. Lists that the settings object fills itself are skipped when
// there is none.
bool CQV_MivoCutterSettingsDialog::InitControls()
{
    CQV_MivoCutterSettings* s = m_pSettings;
    CQV_MivoRegMarksBase* marks = GetMarks();
    if (Has(kCapUnits)) {
        m_comboUnits.ResetContent();
        // The list position is used directly as the unit number when the user picks an entry, so
        // this order has to follow kUnitsInch, kUnitsMm and kUnitsDevice.
        for (const char* unit : {"inch", "mm", "HP-GL"})
            m_comboUnits.AddString(unit);
        m_comboUnits.SetCurSel(m_nUnits);
        m_editX.SetCharFilter(kCutterSettingsFilterDecimal);
        m_editY.SetCharFilter(kCutterSettingsFilterDecimal);
    }
    m_comboMarkType.ResetContent();
    // Runs parallel to the list: entry i holds the layout number of list item i. Both are cleared
    // together, or a selection would map to the wrong layout.
    m_MarkLayouts.clear();
    if (Has(kCapMarkOffset | kCapMarkSize)) {
        // Offers just the layouts whose bits are set. A value of 0x9, for instance, lists "2
        // (TL,BR)" and "4 (TL,TR,BL,BR)" and leaves m_MarkLayouts as {0, 3}. Without settings the
        // mask is 0 and nothing is listed.
        const int64_t word = s ? s->m_ExtraOptions : 0;
        for (const CutterSettingsLayout& l : kCutterSettingsLayouts)
            if (word & l.bit) {
                m_comboMarkType.AddString(l.text);
                m_MarkLayouts.push_back(l.index);
            }
        for (CQV_ControlEditBox* box : {&m_editMarkOffset, &m_editMarkSize, &m_editMarkThickness})
            box->SetCharFilter(kCutterSettingsFilterDecimal);
        if (marks) {
            // Registers this dialog for the three boxes so that OnEditEnd can check and apply a
            // mark value as soon as its editing ends.
            for (CQV_ControlEditBox* box : {&m_editMarkOffset, &m_editMarkSize, &m_editMarkThickness})
                box->SetNotifyDialog(this, 0);
            // Limits are converted with the same factors as the values in ShowMarkValues: offset
            // times cm per inch, size divided by 10, thickness unchanged. A factor changed in one
            // place must change in the other, and in SetMarkValue.
            m_editMarkOffset.AttachArrows(0, 0, marks->m_fMinOffset * qv_measure_unit::kCmPerInch,
                                          marks->m_fMaxOffset * qv_measure_unit::kCmPerInch, kCutterSettingsMarkStep);
            m_editMarkSize.AttachArrows(0, 0, marks->m_fMinSize / 10.0, marks->m_fMaxSize / 10.0,
                                        kCutterSettingsMarkStep);
            m_editMarkThickness.AttachArrows(0, 0, marks->m_fMinThickness, marks->m_fMaxThickness,
                                             kCutterSettingsMarkStep);
        }
    }
    // Adds a single placeholder text with no partner in m_MarkLayouts. The bounds tests on that
    // vector then keep the placeholder from being taken for a layout.
    if (m_MarkLayouts.empty())
        m_comboMarkType.AddStringId(kCutterSettingsNoMarks);
    if (Has(kCapSegments)) {
        m_editSegmentXStep.SetCharFilter(kCutterSettingsFilterDecimal);
        m_editSegmentYStep.SetCharFilter(kCutterSettingsFilterDecimal);
    }
    if (Has(kCapSensitivity)) {
        m_editMarkSensitivity.SetCharFilter(kCutterSettingsFilterSigned);
        m_editMarkSensitivity.AttachArrows(0, 0, -24, 24, 1);
        m_editMarkSensitivity.SetNotifyDialog(this, 0);
    }
    if (Has(kCapBaud)) {
        m_comboBaudrate.ResetContent();
        for (int64_t baud : kCutterSettingsBauds)
            m_comboBaudrate.AddString(std::to_string(baud).c_str());
    }
    if (Has(kCapLanguage) && s) {
        m_comboLanguage.ResetContent();
        s->FillCommandLanguageList(m_comboLanguage);
    }
    if (Has(kCapStepSize) && s) {
        m_comboStepSize.ResetContent();
        s->FillStepSizeList(m_comboStepSize);
    }
    if (Has(kCapBladeOffset))
        m_editBladeOffset.SetCharFilter(kCutterSettingsFilterDecimal);
    if (Has(kCapOvercut))
        m_editOvercut.SetCharFilter(kCutterSettingsFilterDecimal);
    if (Has(kCapBladeOrigin)) {
        m_editBladeOriginOffsetX.SetCharFilter(kCutterSettingsFilterSignedDecimal);
        m_editBladeOriginOffsetY.SetCharFilter(kCutterSettingsFilterSignedDecimal);
    }
    if (Has(kCapJog)) {
        m_editJogSpeedNormal.SetCharFilter(kCutterSettingsFilterDecimal);
        m_editJogSpeedFast.SetCharFilter(kCutterSettingsFilterDecimal);
    }
    if (Has(kCapCurve)) {
        m_comboCurveResolution.ResetContent();
        for (unsigned long id : kCutterSettingsCurveTexts)
            m_comboCurveResolution.AddStringId(id);
    }
    if (Has(kCapCommSpeed)) {
        m_comboCommSpeed.ResetContent();
        for (unsigned long id : kCutterSettingsCommTexts)
            m_comboCommSpeed.AddStringId(id);
    }
    int64_t low = 1, high = 10;
    if (Has(kCapScoring) && m_pCutter) {
        // The pressure range in the cutter's own steps, not the simple scale.
        const bool simple = s && s->m_bUseSimpleSpeedForce;
        // The simple-scale flag is switched off just for the range query and put back right after
        // it, so opening the dialog doesn't alter the setting.
        if (s)
            s->m_bUseSimpleSpeedForce = false;
        m_pCutter->GetForceRange(&low, &high);
        if (s)
            s->m_bUseSimpleSpeedForce = simple;
        m_sliderScoring.SetRange(long(low), long(high), false);
    }
    if (Has(kCapLaserPreview | kCapMoveSpeed) && m_pCutter) {
        // Both sliders share one speed range, so it is fetched once if either capability may need
        // it and then applied to the sliders that are present.
        m_pCutter->GetSpeedRange(&low, &high);
        if (Has(kCapLaserPreview))
            m_sliderLaserPreviewSpeed.SetRange(long(low), long(high), false);
        if (Has(kCapMoveSpeed))
            m_sliderMoveSpeed.SetRange(long(low), long(high), false);
    }
    if (Has(kCapToolOffset)) {
        m_editToolOffsetX.SetCharFilter(kCutterSettingsFilterSignedDecimal);
        m_editToolOffsetY.SetCharFilter(kCutterSettingsFilterSignedDecimal);
        m_editToolSurfaceHeight.SetCharFilter(kCutterSettingsFilterDigits);
    }
    return true;
}

// Writes both boxes from stored values without changing the settings. It takes the values as
// arguments so that a unit change can pass on what the user has typed but not yet saved.
void CQV_MivoCutterSettingsDialog::ShowXY(int64_t units, double storedX, double storedY)
{
    const int64_t steps = m_pSettings ? m_pSettings->m_nUnitsPerInch : 1;
    for (auto [box, stored] : {std::pair{&m_editX, storedX}, std::pair{&m_editY, storedY}}) {
        // Device units are whole steps and are shown as integers; inches and mm get three
        // decimals.
        if (units == kUnitsDevice)
            box->SetInt(std::lround(stored), false);
        else
            box->SetDouble(0, 3, false, CutterSettingsFromStored(stored, units, steps));
    }
}

// Returns -1 when the box holds no readable number. SaveToSettings relies on this: a negative
// value falls below the lower limit and is refused like any other value out of range.
double CQV_MivoCutterSettingsDialog::StoredFromBox(CQV_ControlEditBox& box, int64_t units, int64_t steps) const
{
    double shown = 0;
    if (!box.GetDoubleChecked(&shown))
        return -1;
    return CutterSettingsToStored(shown, units, steps);
}

// Refreshes all three mark boxes from the marks, so it also serves to undo a refused entry. A size
// of 5 in the marks shows as 0.50.
void CQV_MivoCutterSettingsDialog::ShowMarkValues()
{
    CQV_MivoRegMarksBase* marks = GetMarks();
    if (!marks || !Has(kCapMarkOffset | kCapMarkSize))
        return;
    m_editMarkOffset.SetDouble(0, 2, false, marks->GetOffset() * qv_measure_unit::kCmPerInch);
    m_editMarkSize.SetDouble(0, 2, false, marks->GetSize() / 10.0);
    m_editMarkThickness.SetDouble(0, 2, false, marks->GetThickness());
}

// Formats the slider's present position, not the stored setting, so the slider must be positioned
// before this is called. The cutter does the formatting, as the text depends on its units. The tag
// is that of the slider, not of the label.
void CQV_MivoCutterSettingsDialog::ShowSliderLabel(uint64_t tag)
{
    if (!m_pCutter)
        return;
    CQV_String text;
    switch (tag) {
    case QV_FourCC("lScr"):
        m_pCutter->FormatForce(m_sliderScoring.GetPos(), text);
        m_staticScoring.SetTextString(text, false);
        break;
    case QV_FourCC("lLzs"):
        m_pCutter->FormatSpeed(m_sliderLaserPreviewSpeed.GetPos(), text);
        m_staticLaserPreviewSpeed.SetTextString(text, false);
        break;
    case QV_FourCC("lMVs"):
        m_pCutter->FormatSpeed(m_sliderMoveSpeed.GetPos(), text);
        m_staticMoveSpeed.SetTextString(text, false);
        break;
    default: break;
    }
}

// Copies settings and marks into the controls; runs on opening and again after a reset to
// defaults. It expects InitControls to have filled the lists, since it selects by position.
void CQV_MivoCutterSettingsDialog::LoadFromSettings()
{
    CQV_MivoCutterSettings* s = m_pSettings;
    if (!s)
        return;
    // Divisor for the tool offsets and jog distances, kept at 1 or more.
    const int64_t steps = s->m_nUnitsPerInch > 0 ? s->m_nUnitsPerInch : 1;
    if (Has(kCapStepSize))
        s->ShowStepSize(m_comboStepSize);
    if (Has(kCapUnits)) {
        m_comboUnits.SetCurSel(m_nUnits);
        ShowXY(m_nUnits, double(s->m_nUnitsPerInchX), double(s->m_nUnitsPerInchY));
    }
    if (Has(kCapToolOffset)) {
        m_editToolOffsetX.SetDouble(0, 4, false, double(s->m_nToolOffsetX) / double(steps));
        m_editToolOffsetY.SetDouble(0, 4, false, double(s->m_nToolOffsetY) / double(steps));
        m_editToolSurfaceHeight.SetInt(s->m_nToolSurfaceHeight, false);
    }
    CQV_MivoRegMarksBase* marks = GetMarks();
    if (Has(kCapMarkOffset | kCapMarkSize)) {
        if (marks && !m_MarkLayouts.empty()) {
            // Turns the layout number into a list position. With m_MarkLayouts {0, 3}, type 3
            // selects item 1. A type that isn't offered leaves the selection as it is.
            const auto it = std::find(m_MarkLayouts.begin(), m_MarkLayouts.end(), int64_t(marks->GetType()));
            if (it != m_MarkLayouts.end())
                m_comboMarkType.SetCurSel(it - m_MarkLayouts.begin());
            ShowMarkValues();
        } else {
            // Reached when there are no marks or no layout is offered: the list shrinks to the
            // placeholder, and the mark boxes and their labels are hidden because they would have
            // nothing to show.
            m_comboMarkType.ResetContent();
            m_comboMarkType.AddStringId(kCutterSettingsNoMarks);
            m_comboMarkType.SetCurSel(0);
            for (CQV_Control* c : std::initializer_list<CQV_Control*>{
                     &m_editMarkOffset, &m_editMarkSize, &m_editMarkThickness, &m_staticMarkOffset,
                     &m_staticMarkSize, &m_staticMarkThickness})
                c->Show(false);
        }
    } else {
        // Without mark capabilities InitControls has left just the placeholder in the list, so
        // item 0 is that text.
        m_comboMarkType.SetCurSel(0);
    }
    if (Has(kCapSegments)) {
        if (marks) {
            m_checkUseSegmentMarks.SetCheck(marks->m_bSegmentMarks);
            m_editSegmentXStep.SetDouble(0, 2, false, marks->m_fSegmentSpacingX);
            m_editSegmentYStep.SetDouble(0, 2, false, marks->m_fSegmentSpacingY);
            // The step boxes follow the check box; OnCommand repeats this when the user toggles
            // it.
            m_editSegmentXStep.Enable(marks->m_bSegmentMarks);
            m_editSegmentYStep.Enable(marks->m_bSegmentMarks);
        } else {
            m_checkUseSegmentMarks.SetCheck(false);
            m_editSegmentXStep.SetText("", false);
            m_editSegmentYStep.SetText("", false);
            for (CQV_Control* c : std::initializer_list<CQV_Control*>{&m_checkUseSegmentMarks, &m_editSegmentXStep,
                                                                      &m_editSegmentYStep})
                c->Enable(false);
        }
    }
    if (Has(kCapSensitivity) && marks)
        m_editMarkSensitivity.SetInt(marks->GetSensitivity(), false);
    if (Has(kCapBaud)) {
        // A stored rate that isn't in the table shows as the default item. Saving with that item
        // still selected stores 9600.
        int64_t item = kCutterSettingsDefaultBaudItem;
        for (size_t i = 0; i < std::size(kCutterSettingsBauds); ++i)
            if (int64_t(s->m_Serial.nBaudRate) == kCutterSettingsBauds[i])
                item = int64_t(i);
        m_comboBaudrate.SetCurSel(item);
    }
    if (Has(kCapLanguage))
        s->ShowCommandLanguage(m_comboLanguage);
    if (Has(kCapBladeOffset))
        m_editBladeOffset.SetDouble(0, 2, false, s->GetBladeOffsetMm(0));
    if (Has(kCapOvercut))
        m_editOvercut.SetDouble(0, 2, false, s->GetOvercutMm(0));
    if (Has(kCapJog)) {
        // Slots 3 and 4 of m_nJogSteps hold the normal and fast distances in device steps, shown
        // in inches: 500 steps at 1000 per inch reads 0.50.
        m_editJogSpeedNormal.SetDouble(0, 2, false, double(s->m_nJogSteps[3]) / double(steps));
        m_editJogSpeedFast.SetDouble(0, 2, false, double(s->m_nJogSteps[4]) / double(steps));
    }
    if (Has(kCapBladeOrigin)) {
        double x = 0, y = 0;
        s->GetBladeOriginOffset(&x, &y, CQV_MivoCutterUnit::Mm);
        m_editBladeOriginOffsetX.SetDouble(0, 2, false, x);
        m_editBladeOriginOffsetY.SetDouble(0, 2, false, y);
    }
    if (Has(kCapCurve))
        m_comboCurveResolution.SetCurSel(s->m_nCurveResolution);
    if (Has(kCapCommSpeed))
        m_comboCommSpeed.SetCurSel(s->m_nCommSpeed);
    if (Has(kCapScoring)) {
        // Position first, then label, because ShowSliderLabel reads the slider back.
        m_sliderScoring.SetPos(long(s->m_nScoringPressure), true);
        ShowSliderLabel(QV_FourCC("lScr"));
    }
    if (Has(kCapLaserPreview)) {
        m_sliderLaserPreviewSpeed.SetPos(long(s->m_nPreviewSpeed), true);
        ShowSliderLabel(QV_FourCC("lLzs"));
    }
    if (Has(kCapMoveSpeed)) {
        m_checkConstantMoveSpeed.SetCheck(s->m_bUseMoveSpeed);
        m_sliderMoveSpeed.SetPos(long(s->m_nMoveSpeed), true);
        m_sliderMoveSpeed.Enable(s->m_bUseMoveSpeed);
        ShowSliderLabel(QV_FourCC("lMVs"));
    }
    if (Has(kCapSimpleSpeed))
        m_checkUseSimpleSpeedPressure.SetCheck(s->m_bUseSimpleSpeedForce);
}

// Applies one mark box to the marks and returns false only if the marks refuse the value. An
// empty, unreadable, zero or negative entry counts as not given: it returns true and the marks
// keep what they have. The box is recognised by its address, so just the three mark boxes have an
// effect.
bool CQV_MivoCutterSettingsDialog::SetMarkValue(CQV_ControlEditBox& box, bool report)
{
    CQV_MivoRegMarksBase* marks = GetMarks();
    double shown = 0;
    if (!marks || !box.GetDoubleChecked(&shown) || shown <= 0)
        return true;
    bool ok = true;
    if (&box == &m_editMarkOffset) {
        // Reverses the display factor: 2.54 cm in the box goes to the marks as 1 inch.
        ok = marks->SetOffset(shown / qv_measure_unit::kCmPerInch);
        if (!ok && report)
            Mivo_MessageBoxId(this, kCutterSettingsRangeTitle, kCutterSettingsBadMarkOffset,
                              marks->m_fMinOffset * qv_measure_unit::kCmPerInch,
                              marks->m_fMaxOffset * qv_measure_unit::kCmPerInch);
    } else if (&box == &m_editMarkSize) {
        // A typed 0.6 goes to the marks as 6, the reverse of the division by 10 in ShowMarkValues.
        ok = marks->SetSize(shown * 10.0);
        if (!ok && report)
            Mivo_MessageBoxId(this, kCutterSettingsRangeTitle, kCutterSettingsBadMarkSize, marks->m_fMinSize / 10.0,
                              marks->m_fMaxSize / 10.0);
    } else if (&box == &m_editMarkThickness) {
        ok = marks->SetThickness(shown);
        if (!ok && report)
            Mivo_MessageBoxId(this, kCutterSettingsRangeTitle, kCutterSettingsBadMarkThickness,
                              marks->m_fMinThickness, marks->m_fMaxThickness);
    }
    // After a refusal the boxes return to the values the marks hold; this rewrites all three, not
    // just the refused one.
    if (!ok)
        ShowMarkValues();
    return ok;
}

// Writes the controls to the settings in numbered steps and returns false as soon as a value is
// refused, which keeps the dialog open. The order matters because a new step size changes how
// other values are converted. Without settings there is nothing to write and it returns true, so
// "ok" still closes the dialog.
bool CQV_MivoCutterSettingsDialog::SaveToSettings()
{
    CQV_MivoCutterSettings* s = m_pSettings;
    if (!s)
        return true;
    // 1. The new step size; the conversions of this save still use the old one.
    const int64_t oldSteps = s->m_nUnitsPerInch > 0 ? s->m_nUnitsPerInch : 1;
    int64_t newSteps = oldSteps;
    if (Has(kCapStepSize)) {
        // Reading the list sets the resolution; nothing of it stays until this
        // save has got past its checks.
        const int64_t oldX = s->m_nUnitsPerInchX, oldY = s->m_nUnitsPerInchY;
        // ReadStepSize writes into the settings, so the new count is read from there and the three
        // resolution fields are then put back. X and Y must still be converted with the old count,
        // which is the one their boxes were filled with.
        s->ReadStepSize(m_comboStepSize);
        newSteps = s->m_nUnitsPerInch > 0 ? s->m_nUnitsPerInch : oldSteps;
        s->m_nUnitsPerInch = oldSteps;
        s->m_nUnitsPerInchX = oldX;
        s->m_nUnitsPerInchY = oldY;
    }
    // 2. X and Y in stored units, carried over to the new step size.
    if (Has(kCapUnits)) {
        int64_t stored[2] = {0, 0};
        CQV_ControlEditBox* boxes[2] = {&m_editX, &m_editY};
        // Converts both boxes before testing either, so X and Y are stored together or not at all.
        // Example: 0.5 inch at 1000 steps gives 500; with a new step size of 2000 it becomes 1000.
        for (int i = 0; i < 2; ++i) {
            const double value = StoredFromBox(*boxes[i], m_nUnits, oldSteps);
            // -1 marks an unusable entry; it skips the scaling below and then fails the range
            // test.
            stored[i] = value < 0 ? -1 : std::lround(value);
            if (stored[i] >= 0 && Has(kCapStepSize))
                stored[i] = std::lround(double(stored[i]) * double(newSteps) / double(oldSteps));
        }
        for (int i = 0; i < 2; ++i)
            if (stored[i] < kCutterSettingsMinXY || stored[i] > kCutterSettingsMaxXY) {
                Mivo_MessageBoxId(this, kCutterSettingsRangeTitle, i == 0 ? kCutterSettingsBadX : kCutterSettingsBadY,
                                  int(kCutterSettingsMinXY), int(kCutterSettingsMaxXY));
                // Restores both boxes from the settings, which still hold the previous X and Y at
                // this point.
                ShowXY(m_nUnits, double(s->m_nUnitsPerInchX), double(s->m_nUnitsPerInchY));
                return false;
            }
        s->m_nUnitsPerInchX = stored[0];
        s->m_nUnitsPerInchY = stored[1];
    }
    // 3. Tool offsets and surface height; then the new step size takes effect.
    if (Has(kCapToolOffset)) {
        double x = 0, y = 0;
        if (m_editToolOffsetX.GetDoubleChecked(&x))
            s->m_nToolOffsetX = std::lround(x * double(oldSteps));
        if (m_editToolOffsetY.GetDoubleChecked(&y))
            s->m_nToolOffsetY = std::lround(y * double(oldSteps));
        int64_t height = 0;
        // Empty, unreadable, zero or negative heights become 1, and an entry of 900 is stored as
        // 670; neither case shows a message.
        if (!m_editToolSurfaceHeight.GetIntChecked(&height) || height <= 0)
            height = 1;
        s->m_nToolSurfaceHeight = std::min<int64_t>(height, kCutterSettingsMaxSurface);
    }
    // With X and Y boxes the scaled values were stored in step 2, so SetResolution is called only
    // for cutters that lack those boxes.
    if (newSteps != oldSteps && !Has(kCapUnits))
        s->SetResolution(newSteps);
    s->m_nUnitsPerInch = newSteps;
    // 4. Marks: the layout, then each value the user gave.
    if (Has(kCapMarkOffset | kCapMarkSize) && GetMarks()) {
        // Three tests guard the lookup: something is selected, the item has a partner in
        // m_MarkLayouts (the placeholder has none), and its layout number isn't -1.
        const int64_t item = m_comboMarkType.GetCurSel();
        if (item >= 0 && item < int64_t(m_MarkLayouts.size()) && m_MarkLayouts[size_t(item)] >= 0) {
            s->SetRegMarkSet(int32_t(m_MarkLayouts[size_t(item)]));
            if (CQV_MivoRegMarksBase* marks = GetMarks())
                marks->SetType(int32_t(m_MarkLayouts[size_t(item)]));
        }
        for (CQV_ControlEditBox* box : {&m_editMarkOffset, &m_editMarkSize, &m_editMarkThickness})
            if (!SetMarkValue(*box, true))
                return false;
    }
    // 5. Segment marks and sensitivity.
    if (CQV_MivoRegMarksBase* marks = GetMarks()) {
        if (Has(kCapSegments)) {
            // The switch is set before the spacings, since those are stored only while
            // m_bSegmentMarks reads true. With segment marks off, the old spacings stay.
            marks->SetSegmentMarks(m_checkUseSegmentMarks.GetCheck());
            double x = 0, y = 0;
            if (marks->m_bSegmentMarks && m_editSegmentXStep.GetDoubleChecked(&x))
                marks->SetSegmentSpacingX(x);
            if (marks->m_bSegmentMarks && m_editSegmentYStep.GetDoubleChecked(&y))
                marks->SetSegmentSpacingY(y);
        }
        int64_t sensitivity = 0;
        if (Has(kCapSensitivity) && m_editMarkSensitivity.GetIntChecked(&sensitivity))
            marks->SetSensitivity(int(sensitivity));
    }
    // 6. Serial speed.
    if (Has(kCapBaud)) {
        const int64_t item = m_comboBaudrate.GetCurSel();
        // With nothing selected the stored rate is kept.
        if (item >= 0 && item < int64_t(std::size(kCutterSettingsBauds)))
            s->m_Serial.nBaudRate = decltype(s->m_Serial.nBaudRate)(kCutterSettingsBauds[item]);
    }
    // 7. Language, blade values and the blade origin.
    if (Has(kCapLanguage))
        s->ReadCommandLanguage(m_comboLanguage);
    // Shared by the blade and jog boxes; each use follows a successful read, so a value left from
    // an earlier box isn't stored by mistake.
    double value = 0;
    if (Has(kCapBladeOffset) && m_editBladeOffset.GetDoubleChecked(&value))
        s->SetBladeOffsetMm(0, value);
    if (Has(kCapOvercut) && m_editOvercut.GetDoubleChecked(&value))
        s->SetOvercutMm(0, value);
    if (Has(kCapBladeOrigin)) {
        double xy[2] = {0, 0};
        CQV_ControlEditBox* boxes[2] = {&m_editBladeOriginOffsetX, &m_editBladeOriginOffsetY};
        for (int i = 0; i < 2; ++i) {
            // An unreadable origin box counts as 0 here, unlike X and Y, where it is refused.
            if (!boxes[i]->GetDoubleChecked(&xy[i]))
                xy[i] = 0;
            if (std::fabs(xy[i]) > kCutterSettingsMaxOrigin) {
                Mivo_MessageBoxId(this, kCutterSettingsErrorTitle,
                                  i == 0 ? kCutterSettingsBadOriginX : kCutterSettingsBadOriginY,
                                  -int(kCutterSettingsMaxOrigin), int(kCutterSettingsMaxOrigin));
                // Only the offending box is restored, from the stored offset in mm. Both axes are
                // written together after the loop, so a bad Y doesn't leave a new X behind.
                double stored[2] = {0, 0};
                s->GetBladeOriginOffset(&stored[0], &stored[1], CQV_MivoCutterUnit::Mm);
                boxes[i]->SetDouble(0, 2, false, stored[i]);
                return false;
            }
        }
        s->SetBladeOriginOffset(CQV_MivoCutterUnit::Mm, xy[0], xy[1]);
    }
    // 8. Jog distances, curve resolution, communication speed.
    if (Has(kCapJog)) {
        // Uses the new step count, unlike the X and Y conversion, because LoadFromSettings will
        // divide by it: 0.5 inch with a new count of 2000 is stored as 1000 and reads back as
        // 0.50.
        if (m_editJogSpeedNormal.GetDoubleChecked(&value))
            s->m_nJogSteps[3] = std::lround(value * double(newSteps));
        if (m_editJogSpeedFast.GetDoubleChecked(&value))
            s->m_nJogSteps[4] = std::lround(value * double(newSteps));
    }
    // A negative selection means no item is chosen, and the stored value then stays.
    if (Has(kCapCurve) && m_comboCurveResolution.GetCurSel() >= 0)
        s->m_nCurveResolution = m_comboCurveResolution.GetCurSel();
    if (Has(kCapCommSpeed) && m_comboCommSpeed.GetCurSel() >= 0)
        s->m_nCommSpeed = m_comboCommSpeed.GetCurSel();
    // 9. Sliders and switches.
    if (Has(kCapScoring))
        s->m_nScoringPressure = m_sliderScoring.GetPos();
    if (Has(kCapLaserPreview))
        s->m_nPreviewSpeed = m_sliderLaserPreviewSpeed.GetPos();
    if (Has(kCapMoveSpeed)) {
        s->m_nMoveSpeed = m_sliderMoveSpeed.GetPos();
        s->m_bUseMoveSpeed = m_checkConstantMoveSpeed.GetCheck();
    }
    if (Has(kCapSimpleSpeed))
        s->m_bUseSimpleSpeedForce = m_checkUseSimpleSpeedPressure.GetCheck();
    return true;
}

// Applies mark values as soon as editing of their box ends, ahead of "ok". Returns 1 for the boxes
// handled here and 0 for others.
int CQV_MivoCutterSettingsDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl == &m_editMarkOffset || pControl == &m_editMarkSize || pControl == &m_editMarkThickness) {
        SetMarkValue(*static_cast<CQV_ControlEditBox*>(pControl), true);
        return 1;
    }
    if (pControl == &m_editMarkSensitivity) {
        int64_t sensitivity = 0;
        CQV_MivoRegMarksBase* marks = GetMarks();
        if (marks && m_editMarkSensitivity.GetIntChecked(&sensitivity))
            marks->SetSensitivity(int(sensitivity));
        // Reads the value back from the marks, so the box shows what they hold after the call; an
        // unreadable entry is replaced by the earlier sensitivity.
        if (marks)
            m_editMarkSensitivity.SetInt(marks->GetSensitivity(), false);
        return 1;
    }
    return 0;
}

// Runs the firmware window modally on top of this dialog's parent, with a device created just for
// it. Does nothing without a cutter.
void CQV_MivoCutterSettingsDialog::ShowFirmwareUpdate()
{
    if (!m_pCutter)
        return;
    // A driver of the window's own: the window opens and lets go of the cutter itself.
    std::unique_ptr<CQV_MivoDevice> device(m_pCutter->CreateDevice());
    // The window gets a plain pointer while this method keeps ownership. Because the device is
    // declared first, it is destroyed after the window that uses it.
    CQV_MivoHpglFirmwareUpdateDialog dialog(m_pWorkspace, m_pCutter, device.get(), nullptr);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoHpglFirmwareUpdateDialog::kController, GetParent(),
                   CQV_MivoHpglFirmwareUpdateDialog::kDialogNumber, nullptr);
}

// Dispatches on the same four-character tags used to attach the controls. Returns 1 for a handled
// command, also when a save was refused, and 0 for unknown ones.
int CQV_MivoCutterSettingsDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bFrw"): ShowFirmwareUpdate(); return 1;
    case QV_FourCC("bDef"):
        if (m_pSettings)
            m_pSettings->ResetDefaults(QV_RESET_DIALOG);
        if (CQV_MivoRegMarksBase* marks = GetMarks())
            marks->ResetDefaults();
        // Back to inches before loading, so that the unit list and the X and Y boxes agree.
        m_nUnits = kUnitsInch;
        LoadFromSettings();
        return 1;
    // Only enables or disables the slider; the switch and the speed are stored on save.
    case QV_FourCC("cMVs"): m_sliderMoveSpeed.Enable(m_checkConstantMoveSpeed.GetCheck()); return 1;
    case QV_FourCC("cSgs"): {
        const bool on = m_checkUseSegmentMarks.GetCheck();
        m_editSegmentXStep.Enable(on);
        m_editSegmentYStep.Enable(on);
        return 1;
    }
    case QV_FourCC("lLzs"):
    case QV_FourCC("lMVs"):
    case QV_FourCC("lScr"): ShowSliderLabel(command); return 1;
    // Applies a new layout immediately, then refreshes the mark boxes because the marks now in use
    // may hold other values. Items without a layout number change nothing.
    case QV_FourCC("mP2m"): {
        const int64_t item = m_comboMarkType.GetCurSel();
        if (m_pSettings && item >= 0 && item < int64_t(m_MarkLayouts.size()) && m_MarkLayouts[size_t(item)] >= 0) {
            m_pSettings->SetRegMarkSet(int32_t(m_MarkLayouts[size_t(item)]));
            if (CQV_MivoRegMarksBase* marks = GetMarks())
                marks->SetType(int32_t(m_MarkLayouts[size_t(item)]));
        }
        ShowMarkValues();
        return 1;
    }
    case QV_FourCC("mUni"): {
        const int64_t steps = m_pSettings && m_pSettings->m_nUnitsPerInch > 0 ? m_pSettings->m_nUnitsPerInch : 1;
        // The boxes must be read with the old unit before m_nUnits changes. At 1000 steps per
        // inch, a typed 0.5 inch becomes 500 steps and then shows as 12.700 mm, so unsaved edits
        // survive the switch.
        const double x = StoredFromBox(m_editX, m_nUnits, steps);
        const double y = StoredFromBox(m_editY, m_nUnits, steps);
        const int64_t units = m_comboUnits.GetCurSel();
        // A selection outside the known units, such as none at all, falls back to inches.
        m_nUnits = units >= kUnitsInch && units <= kUnitsDevice ? units : kUnitsInch;
        ShowXY(m_nUnits, x, y);
        return 1;
    }
    case QV_FourCC("ok  "):
        // Closes only when every check in the save has passed; otherwise the user can correct the
        // value and try again.
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("not!"): EndDialog(int64_t(command)); return 1;
    default: return 0;
    }
}
