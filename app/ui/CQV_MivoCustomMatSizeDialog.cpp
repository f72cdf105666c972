/*
 * Lets the user type a mat size, applies it on OK and maintains the list of named sizes. Sizes are
 * held in mils (1/1000 inch), while the boxes show them in the unit m_nUnit. On OK the text goes
 * through BoxValue, TypedToMils and CheckRange into m_nWidth and m_nHeight, and OnEnd passes those
 * to the workspace. List edits take effect at once and set m_bListChanged, which makes OnEnd
 * refresh the workspace's menu even on cancel.
 */
#include "app/ui/CQV_MivoCustomMatSizeDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

enum : unsigned long {
    kMatSizeTitle = 10001,
    kMatSizeOutOfRange = 3121,
    kMatSizeNoName = 3169,
    kMatSizeReplace = 3170,
    kMatSizeColumn = 1163,
};
constexpr uint64_t kReplaceQuestionFlags = 66064;
constexpr int64_t kColumnWidth = 400;
constexpr uint64_t kColumnHasTitle = 0x10;

// Inches per dialog unit.
double UnitPerInch(int64_t unit)
{
    // The factor is how many of the unit make one inch: multiply inches by it to show a value,
    // divide a typed value by it to get inches.
    switch (unit) {
    case CQV_MivoCustomMatSizeDialog::kUnitCentimetres: return 2.54;
    case CQV_MivoCustomMatSizeDialog::kUnitMillimetres: return 25.4;
    default: return 1.0;
    }
}

} // namespace

CQV_MivoCustomMatSizeDialog::CQV_MivoCustomMatSizeDialog(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace)
{
    m_lvPresets.m_OnClicked = [this] { OnListSelection(); };
}

CQV_MivoMatSizeList* CQV_MivoCustomMatSizeDialog::List() const
{
    // The list is created on first use. Callers still check for null.
    CQV_MivoMatSizeList* list = CQV_MivoMatSizeList::Find(nullptr);
    return list ? list : CQV_MivoMatSizeList::Create(nullptr);
}

int64_t CQV_MivoCustomMatSizeDialog::TypedToMils(double value, int64_t unit)
{
    // Zero stands for "no usable size" and is left to CheckRange to turn down.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    // 10 cm gives 10 / 2.54 * 1000 = 3937.007..., kept as 3937 mils.
    const double mils = value / UnitPerInch(unit) * 1000.0;
    // Keeps the cast below from overflowing int64_t; up to this size a double still holds whole
    // numbers exactly.
    if (!(mils < 9.0e15))
        return 0;
    // A typed decimal is not exact in binary: 4.35 * 1000 is 4349.9999...; a millionth of
    // a mil of slack keeps the typed mils and still drops real fractions.
    return int64_t(std::floor(mils + 1e-6));
}

bool CQV_MivoCustomMatSizeDialog::AttachControls()
{
    AttachControl(QV_FourCC("eMtw"), &m_editW);
    AttachControl(QV_FourCC("eMth"), &m_editH);
    AttachControl(QV_FourCC("cSav"), &m_checkSavePreset);
    AttachControl(QV_FourCC("eNam"), &m_editName);
    AttachControl(QV_FourCC("lvSz"), &m_lvPresets);
    AttachControl(QV_FourCC("bRem"), &m_buttonRemove);
    AttachControl(QV_FourCC("bRma"), &m_buttonRemoveAll);
    AttachControl(QV_FourCC("mUni"), &m_comboUnits);
    return true;
}

bool CQV_MivoCustomMatSizeDialog::InitControls()
{
    m_editW.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editH.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editW.AttachArrows(0, 0, double(CQV_MivoMatSizeLimits::s_MinWidth) / 1000.0,
                         double(CQV_MivoMatSizeLimits::s_MaxWidth) / 1000.0, 1);
    m_editH.AttachArrows(0, 0, double(CQV_MivoMatSizeLimits::s_MinHeight) / 1000.0,
                         double(CQV_MivoMatSizeLimits::s_MaxHeight) / 1000.0, 1);
    m_comboUnits.ResetContent();
    // The order must match the kUnit values, because the list index is used directly as m_nUnit
    // and the other way round.
    for (const char* unit : {"inches", "cm", "mm"})
        m_comboUnits.AddString(unit);
    m_checkSavePreset.SetCheck(false);
    // The name matters just when the size is to be saved, so this box follows the check box;
    // OnCommand switches it on "cSav".
    m_editName.Enable(false);
    return true;
}

void CQV_MivoCustomMatSizeDialog::ShowValue(CQV_ControlEditBox& box, double value) { box.SetDouble(0, 2, false, value); }

double CQV_MivoCustomMatSizeDialog::BoxValue(CQV_ControlEditBox& box)
{
    const std::string text = box.GetTextStdString();
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "4.5x" or "12 " leaves end short of
    // the terminator and counts as 0.
    const double value = std::strtod(text.c_str(), &end);
    // Only a whole finite number counts; anything else is 0 and out of range.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(value))
        return 0.0;
    return value;
}

// Loads the starting unit and the current mat size into the boxes. An unknown settings code leaves
// m_nUnit as it was, and without a document the stored width and height are shown unchanged.
void CQV_MivoCustomMatSizeDialog::UpdateControls()
{
    // The settings code 0 inch, 1 millimetre, 2 centimetre.
    switch (Mivo_GetAppSettings().m_nLastMatUnits) {
    case 0: m_nUnit = kUnitInches; break;
    case 1: m_nUnit = kUnitMillimetres; break;
    case 2: m_nUnit = kUnitCentimetres; break;
    default: break;
    }
    m_comboUnits.SetCurSel(m_nUnit);
    // By name: width and height, never the height-first pair.
    if (CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr)
        document->GetMatSizeRaw(&m_nWidth, &m_nHeight);
    // 12000 mils in centimetres show as 12000 / 1000 * 2.54 = 30.48.
    ShowValue(m_editW, double(m_nWidth) / 1000.0 * UnitPerInch(m_nUnit));
    ShowValue(m_editH, double(m_nHeight) / 1000.0 * UnitPerInch(m_nUnit));
    m_buttonRemove.Enable(false);
}

bool CQV_MivoCustomMatSizeDialog::OnInitDialog()
{
    // Controls must be attached before they are set up, and the column must exist before FillList
    // adds rows. UpdateControls needs the unit list that InitControls fills.
    AttachControls();
    InitControls();
    m_lvPresets.DeleteAllColumns();
    QV_LVCOLUMN column;
    column.mask = kColumnHasTitle;
    column.title.LoadString(kMatSizeColumn);
    column.width = kColumnWidth;
    m_lvPresets.AddColumn(column, true);
    FillList();
    UpdateControls();
    return true;
}

void CQV_MivoCustomMatSizeDialog::FillList()
{
    m_lvPresets.DeleteAllItems();
    CQV_MivoMatSizeList* list = List();
    // Row numbers equal list positions; RemoveEntry depends on this when it passes the selected
    // row to GetAt.
    for (int64_t i = 0; list && i < list->GetCount(); ++i) {
        const CQV_MivoMatSize* entry = list->GetAt(i);
        double w = 0, h = 0;
        // An entry is shown in the unit it was saved with, whatever unit the window is using now.
        CQV_MivoMatSizeList::GetEntrySize(entry, entry->nUnit, &w, &h);
        const char* unit = entry->nUnit == kUnitCentimetres ? "cm" : entry->nUnit == kUnitMillimetres ? "mm" : "inch";
        char text[320];
        // A very long name is cut to fit the buffer, which can also drop the size after it.
        std::snprintf(text, sizeof text, "%s (%.2f x %.2f %s)", entry->strName.GetString() ? entry->strName.GetString() : "",
                      w, h, unit);
        QV_LVITEM item;
        item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
        item.row = i;
        item.pText = text;
        // The row carries a bare pointer to the entry, so the rows have to be rebuilt whenever
        // entries are deleted, as RemoveEntry and "bRma" do.
        item.data = uint64_t(uintptr_t(entry));
        m_lvPresets.InsertItem(item);
    }
    m_lvPresets.Reload();
    m_lvPresets.DeselectAll();
    // Called by hand so that the Remove button is switched off together with the selection just
    // cleared.
    OnListSelection();
}

void CQV_MivoCustomMatSizeDialog::OnListSelection() { m_buttonRemove.Enable(m_lvPresets.GetSelectedRow() >= 0); }

void CQV_MivoCustomMatSizeDialog::RemoveEntry()
{
    CQV_MivoMatSizeList* list = List();
    CQV_MivoMatSize* entry = list ? list->GetAt(m_lvPresets.GetSelectedRow()) : nullptr;
    if (!entry)
        return;
    list->Remove(entry);  // deletes it
    FillList();
    m_bListChanged = true;
}

void CQV_MivoCustomMatSizeDialog::OnUnitChanged()
{
    // Converts what the boxes show now, not the last accepted size, so unsaved typing survives a
    // change of unit. Text that is not a number becomes 0.
    const int64_t unit = m_comboUnits.GetCurSel();
    if (unit < kUnitInches || unit > kUnitMillimetres)
        return;
    // Must be worked out while m_nUnit still names the old unit. From centimetres to millimetres
    // it is 25.4 / 2.54 = 10, so 30.48 becomes 304.8.
    const double factor = UnitPerInch(unit) / UnitPerInch(m_nUnit);
    const double w = BoxValue(m_editW) * factor, h = BoxValue(m_editH) * factor;
    m_nUnit = unit;
    ShowValue(m_editW, w);
    ShowValue(m_editH, h);
}

bool CQV_MivoCustomMatSizeDialog::CheckRange(int64_t mils, int64_t min, int64_t max)
{
    if (mils >= min && mils <= max)
        return true;
    // The message gives the limits in the unit the user is typing in: a limit of 1000 mils reads
    // 2.54 in centimetres.
    const double per = UnitPerInch(m_nUnit) / 1000.0;
    Mivo_MessageBoxId(this, kMatSizeTitle, kMatSizeOutOfRange, double(min) * per, double(max) * per);
    return false;
}

bool CQV_MivoCustomMatSizeDialog::Validate()
{
    const int64_t w = TypedToMils(BoxValue(m_editW), m_nUnit);
    const int64_t h = TypedToMils(BoxValue(m_editH), m_nUnit);
    // The height is checked after the width has passed, so the user gets one message at a time.
    // The members below are written when both are in range; a refused size leaves them untouched.
    if (!CheckRange(w, CQV_MivoMatSizeLimits::s_MinWidth, CQV_MivoMatSizeLimits::s_MaxWidth) ||
        !CheckRange(h, CQV_MivoMatSizeLimits::s_MinHeight, CQV_MivoMatSizeLimits::s_MaxHeight))
        return false;
    m_nWidth = w;
    m_nHeight = h;
    if (!m_checkSavePreset.GetCheck())
        return true;
    m_editName.GetTextString(&m_strName);
    if (m_strName.GetLength() == 0) {
        Mivo_MessageBoxId(this, kMatSizeTitle, kMatSizeNoName);
        return false;
    }
    CQV_MivoMatSizeList* list = List();
    if (list && list->FindByName(m_strName)) {
        CQV_MessageBoxOptions question(this, kReplaceQuestionFlags, nullptr, nullptr);
        if (Mivo_ShowMessageBoxId(&question, kMatSizeTitle, kMatSizeReplace, m_strName.GetString()) &&
            question.m_Result == QV_RESULT_OK) {
            // This path saves and closes the window itself, then returns false below so that
            // OnCommand does not call OnEnd a second time. Declining the question returns false as
            // well, and the window stays open.
            SaveEntry(true);
            OnEnd(int64_t(QV_FourCC("ok  ")));
        }
        return false;
    }
    SaveEntry(false);
    return true;
}

void CQV_MivoCustomMatSizeDialog::SaveEntry(bool overwrite)
{
    CQV_MivoMatSizeList* list = List();
    if (!list)
        return;
    // Without an entry to overwrite, a new one is added; from then on it belongs to the list,
    // whose Remove deletes it.
    CQV_MivoMatSize* entry = overwrite ? list->FindByName(m_strName) : nullptr;
    if (!entry) {
        entry = new CQV_MivoMatSize();
        entry->strName = m_strName;
        list->Add(entry);
    }
    entry->nWidth = m_nWidth;
    entry->nHeight = m_nHeight;
    // Width and height are mils in any case; the unit is kept for how FillList words the entry.
    entry->nUnit = int32_t(m_nUnit);
    m_bListChanged = true;
    if (m_pWorkspace)
        m_pWorkspace->UpdateCustomMatSizeMenu();
}

void CQV_MivoCustomMatSizeDialog::OnEnd(int64_t code)
{
    // On "ok  " the members must already have passed Validate, as they are not checked again here.
    // Any other code leaves the mat alone.
    if (code == int64_t(QV_FourCC("ok  ")) && m_pWorkspace)
        m_pWorkspace->SetMatSize(m_nWidth, m_nHeight);
    if (m_bListChanged && m_pWorkspace)
        m_pWorkspace->UpdateCustomMatSizeMenu();
    EndDialog(code);
}

int CQV_MivoCustomMatSizeDialog::OnCommand(uint64_t command, int64_t*)
{
    // Answers 1 for a command handled here, even when Validate refuses the size, and 0 for the
    // rest.
    switch (command) {
    case QV_FourCC("bRem"): RemoveEntry(); return 1;
    case QV_FourCC("bRma"):
        if (CQV_MivoMatSizeList* list = List())
            list->Clear();
        FillList();
        m_bListChanged = true;
        return 1;
    case QV_FourCC("cSav"): m_editName.Enable(m_checkSavePreset.GetCheck()); return 1;
    case QV_FourCC("lvSz"): OnListSelection(); return 1;
    case QV_FourCC("mUni"): OnUnitChanged(); return 1;
    case QV_FourCC("not!"): OnEnd(int64_t(command)); return 1;
    case QV_FourCC("ok  "):
        if (Validate())
            OnEnd(int64_t(command));
        return 1;
    default: return 0;
    }
}
