/*
 * Edits the guides of one page directly: adding, modifying and removing change the page's own list
 * at once and repaint the workspace. Copies taken when the dialog is built let a cancel or a plain
 * window close put the opening guides back. m_pCurrent ties the two list views to the entry
 * fields; it points at a guide the page owns, so it is cleared whenever that guide may be deleted.
 * Positions are kept in inches and are multiplied by the unit factor only for the two edit boxes.
 */
#include "app/ui/effects/CQV_MivoGuidelinesDialog.h"

#include <cstdio>
#include <initializer_list>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr unsigned long kGuidesTextHorizontal = 1437;
constexpr unsigned long kGuidesTextVertical = 1438;
constexpr int64_t kGuidesColumnWidth = 300;
constexpr uint64_t kGuidesColumnHasTitle = 0x10;

} // namespace

CQV_MivoGuidelinesDialog::CQV_MivoGuidelinesDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_pPage(pPage)
{
    m_lvGuidelinesH.m_OnClicked = [this] { OnHorizontalRowClicked(); };
    m_lvGuidelinesV.m_OnClicked = [this] { OnVerticalRowClicked(); };
    // The guides are copied by value, so later edits on the page do not reach the saved ones.
    if (CQV_MivoGuidelineList* guides = Guides()) {
        for (const CQV_MivoGuideline& g : guides->m_vHorizontal)
            m_OpeningHorizontal.push_back(g);
        for (const CQV_MivoGuideline& g : guides->m_vVertical)
            m_OpeningVertical.push_back(g);
    }
}

// Null without a page, so the methods that use the guides test the result each time.
CQV_MivoGuidelineList* CQV_MivoGuidelinesDialog::Guides() const { return m_pPage ? m_pPage->GetGuides() : nullptr; }

bool CQV_MivoGuidelinesDialog::AttachControls()
{
    AttachControl(QV_FourCC("mTyp"), &m_comboType);
    AttachControl(QV_FourCC("eGlx"), &m_editX);
    AttachControl(QV_FourCC("eGly"), &m_editY);
    AttachControl(QV_FourCC("cLok"), &m_checkLock);
    AttachControl(QV_FourCC("cVis"), &m_checkVisible);
    AttachControl(QV_FourCC("bCol"), &m_buttonColor);
    AttachControl(QV_FourCC("bAdd"), &m_buttonAdd);
    AttachControl(QV_FourCC("bMod"), &m_buttonModify);
    AttachControl(QV_FourCC("bRem"), &m_buttonRemove);
    AttachControl(QV_FourCC("bRmh"), &m_buttonRemoveAllH);
    AttachControl(QV_FourCC("bRmv"), &m_buttonRemoveAllV);
    AttachControl(QV_FourCC("lvLh"), &m_lvGuidelinesH);
    AttachControl(QV_FourCC("lvLv"), &m_lvGuidelinesV);
    return true;
}

bool CQV_MivoGuidelinesDialog::InitControls()
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editX, &m_editY}) {
        box->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        box->AttachArrows(0, 0, 0, 100, 1);
        box->SetNotifyDialog(this, 0);
        // Old handlers go first, so that running this setup twice does not call OnBoxChanged twice
        // for one change.
        box->m_OnChange.RemoveAllHandlers();
        box->m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoGuidelinesDialog::OnBoxChanged));
    }
    // The order of entries matches the guide type: index 0 is horizontal, 1 is vertical. AddGuide,
    // ModifyGuide and OnRowClicked depend on it.
    m_comboType.ResetContent();
    m_comboType.AddStringId(kGuidesTextHorizontal);
    m_comboType.AddStringId(kGuidesTextVertical);
    for (CQV_MivoGuidelinesListView* list : {&m_lvGuidelinesH, &m_lvGuidelinesV}) {
        list->DeleteAllColumns();
        QV_LVCOLUMN column;
        column.mask = kGuidesColumnHasTitle;
        column.title.LoadString(list == &m_lvGuidelinesH ? kGuidesTextHorizontal : kGuidesTextVertical);
        column.width = kGuidesColumnWidth;
        list->AddColumn(column, true);
    }
    m_buttonColor.SetColor(CQV_Color(0.0, 0.0, 0.0), true);
    return true;
}

void CQV_MivoGuidelinesDialog::UpdateControls()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    if (!document || !Guides()) {
        // Nothing to list or change: adding and removing need a page.
        for (CQV_Control* c : std::initializer_list<CQV_Control*>{
                 &m_comboType, &m_editX, &m_editY, &m_checkLock, &m_checkVisible, &m_buttonColor, &m_buttonAdd,
                 &m_buttonModify, &m_buttonRemove, &m_buttonRemoveAllH, &m_buttonRemoveAllV, &m_lvGuidelinesH,
                 &m_lvGuidelinesV})
            c->Enable(false);
        return;
    }
    m_comboType.SetCurSel(0);
    // Sets the factor and the unit suffix before the boxes get their first numbers.
    SetUnits(document->m_Units);
    ShowCoordinate(m_editX, 0.0);
    ShowCoordinate(m_editY, 0.0);
    FillHorizontalList();
    FillVerticalList();
    // AddGuide reads this box, so new guides are visible unless the user unticks it.
    m_checkVisible.SetCheck(true);
    // No guide is chosen when the dialog opens, so there is nothing to modify or remove.
    EnableEditing(false);
}

bool CQV_MivoGuidelinesDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

// The factor is the number of display units in an inch. With 25.4, a guide stored at 2 shows as
// 50.8, and a typed 50.8 is stored as 2.
void CQV_MivoGuidelinesDialog::SetUnits(int32_t unit)
{
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(unit, &m_fUnitFactor, &suffix);
    m_editX.SetUnits(suffix, true);
    m_editY.SetUnits(suffix, true);
}

// Takes a value already in the display unit; callers that hold inches multiply first.
void CQV_MivoGuidelinesDialog::ShowCoordinate(CQV_ControlEditBoxMeasure& box, double value)
{
    box.SetDouble(0, 3, false, value);
}

int CQV_MivoGuidelinesDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl) ? 1 : 0;
}

bool CQV_MivoGuidelinesDialog::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editX && pControl != &m_editY)
        return false;
    // The cast holds because the test above lets only the two measure boxes through.
    auto* box = static_cast<CQV_ControlEditBoxMeasure*>(pControl);
    double value = 0.0;
    // Only the box is rewritten; the guide itself changes on add or modify. Text that is not a
    // number is left as typed.
    if (box->GetDoubleChecked(&value))
        ShowCoordinate(*box, value / m_fUnitFactor * m_fUnitFactor);
    return true;
}

void CQV_MivoGuidelinesDialog::OnBoxChanged(CQV_ControlEditBox* pBox) { OnEditEnd(pBox); }

// Rebuilds one view from the page and finds the current guide again by its address. If that guide
// is in the other list or there is none, the view ends up with no selection.
void CQV_MivoGuidelinesDialog::FillList(bool horizontal)
{
    CQV_MivoGuidelinesListView& view = horizontal ? m_lvGuidelinesH : m_lvGuidelinesV;
    view.DeleteAllItems();
    CQV_MivoGuidelineList* guides = Guides();
    int64_t currentRow = -1;
    if (guides) {
        const CQV_MivoGuidelineVector& list = horizontal ? guides->m_vHorizontal : guides->m_vVertical;
        for (size_t i = 0; i < list.size(); ++i) {
            // Rows read in inches, whatever the display unit.
            char text[96];
            // A guide at 1.5 and 2 reads "1.50, 2.00". Text longer than the buffer is cut off by
            // snprintf.
            std::snprintf(text, sizeof text, "%.2f, %.2f", list[i].m_fX, list[i].m_fY);
            QV_LVITEM item;
            item.mask = QV_LVIF_TEXT;
            // The row number equals the index in the guide vector, which OnRowClicked uses to get
            // from a row back to its guide.
            item.row = int64_t(i);
            item.pText = text;
            view.InsertItem(item);
            if (&list[i] == m_pCurrent)
                currentRow = int64_t(i);
        }
    }
    // The selection follows the reload, when the new rows are in the view.
    view.Reload();
    if (currentRow >= 0)
        view.SelectRow(currentRow, true);
    else
        view.DeselectAll();
}

void CQV_MivoGuidelinesDialog::FillHorizontalList() { FillList(true); }

void CQV_MivoGuidelinesDialog::FillVerticalList() { FillList(false); }

void CQV_MivoGuidelinesDialog::EnableEditing(bool enable)
{
    m_buttonModify.Enable(enable);
    m_buttonRemove.Enable(enable);
}

void CQV_MivoGuidelinesDialog::AddGuide()
{
    CQV_MivoGuidelineList* guides = Guides();
    if (!guides)
        return;
    auto* guide = new CQV_MivoGuideline();
    // With no entry chosen the index is negative, and the guide becomes horizontal.
    guide->m_nType = m_comboType.GetCurSel() > 0 ? 1 : 0;
    double value = 0.0;
    // A box without a readable number gives 0, since a new guide has no earlier position to keep.
    guide->m_fX = m_editX.GetDoubleChecked(&value) ? value / m_fUnitFactor : 0.0;
    guide->m_fY = m_editY.GetDoubleChecked(&value) ? value / m_fUnitFactor : 0.0;
    m_buttonColor.GetColor(&guide->m_Color);
    guide->m_bLocked = m_checkLock.GetCheck();
    guide->m_bVisible = m_checkVisible.GetCheck();
    // Read before the guide is handed to the list, so that choosing the view to refill does not
    // depend on the pointer afterwards.
    const uint32_t type = guide->m_nType;
    // The new guide becomes the current one, which makes FillList select its row.
    if (guides->Add(guide))
        m_pCurrent = guide;
    FillList(type == 0);
    EnableEditing(m_pCurrent != nullptr);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoGuidelinesDialog::ModifyGuide()
{
    if (!m_pCurrent)
        return;
    const uint32_t type = m_comboType.GetCurSel() > 0 ? 1 : 0;
    // The guide's type is reduced to 0 or 1 for the comparison, as any value but 0 counts as
    // vertical.
    if (type != (m_pCurrent->m_nType == 0 ? 0u : 1u)) {
        // A guide changes its list only by being made anew at the end of the other.
        RemoveGuide();
        // RemoveGuide has left the entry fields alone, so the new guide is built from the same
        // entries and becomes the current one.
        AddGuide();
        return;
    }
    double value = 0.0;
    // An unreadable number keeps the old coordinate here, unlike in AddGuide.
    if (m_editX.GetDoubleChecked(&value))
        m_pCurrent->m_fX = value / m_fUnitFactor;
    if (m_editY.GetDoubleChecked(&value))
        m_pCurrent->m_fY = value / m_fUnitFactor;
    m_buttonColor.GetColor(&m_pCurrent->m_Color);
    m_pCurrent->m_bLocked = m_checkLock.GetCheck();
    m_pCurrent->m_bVisible = m_checkVisible.GetCheck();
    FillList(m_pCurrent->m_nType == 0);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoGuidelinesDialog::RemoveGuide()
{
    CQV_MivoGuidelineList* guides = Guides();
    if (m_pCurrent && guides) {
        // The type has to be read before Delete ends the guide's life; it decides which view is
        // refilled.
        const bool horizontal = m_pCurrent->m_nType == 0;
        guides->Delete(m_pCurrent);
        // Cleared before the refill, which compares addresses with this pointer.
        m_pCurrent = nullptr;
        FillList(horizontal);
        if (m_pWorkspace)
            m_pWorkspace->UpdateMatView(0);
    }
    EnableEditing(false);
}

void CQV_MivoGuidelinesDialog::RemoveAllHorizontal()
{
    // Dropped even if the current guide is vertical, so modify and remove are switched off in both
    // cases.
    m_pCurrent = nullptr;
    if (CQV_MivoGuidelineList* guides = Guides())
        guides->DeleteAllHorizontal();
    FillHorizontalList();
    EnableEditing(false);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoGuidelinesDialog::RemoveAllVertical()
{
    // As in RemoveAllHorizontal, the pointer is dropped before the guides go, whichever list it
    // belongs to.
    m_pCurrent = nullptr;
    if (CQV_MivoGuidelineList* guides = Guides())
        guides->DeleteAllVertical();
    FillVerticalList();
    EnableEditing(false);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

// The two views act as one selection: a click in one clears the other. The chosen guide then fills
// the entry fields, which ModifyGuide later reads back.
void CQV_MivoGuidelinesDialog::OnRowClicked(bool horizontal)
{
    CQV_MivoGuidelinesListView& view = horizontal ? m_lvGuidelinesH : m_lvGuidelinesV;
    (horizontal ? m_lvGuidelinesV : m_lvGuidelinesH).DeselectAll();
    CQV_MivoGuidelineList* guides = Guides();
    const int64_t row = view.GetSelectedRow();
    m_pCurrent = !guides ? nullptr : horizontal ? guides->GetHorizontal(row) : guides->GetVertical(row);
    if (m_pCurrent) {
        m_comboType.SetCurSel(m_pCurrent->m_nType == 0 ? 0 : 1);
        // Stored inches are turned into display units: 2 with a factor of 25.4 shows as 50.8.
        ShowCoordinate(m_editX, m_pCurrent->m_fX * m_fUnitFactor);
        ShowCoordinate(m_editY, m_pCurrent->m_fY * m_fUnitFactor);
        m_buttonColor.SetColor(m_pCurrent->m_Color, true);
        m_checkLock.SetCheck(m_pCurrent->m_bLocked);
        m_checkVisible.SetCheck(m_pCurrent->m_bVisible);
    }
    // Without a guide the fields keep their last values, but modify and remove are switched off.
    EnableEditing(m_pCurrent != nullptr);
}

void CQV_MivoGuidelinesDialog::OnHorizontalRowClicked() { OnRowClicked(true); }

void CQV_MivoGuidelinesDialog::OnVerticalRowClicked() { OnRowClicked(false); }

void CQV_MivoGuidelinesDialog::RestoreOpeningGuides()
{
    CQV_MivoGuidelineList* guides = Guides();
    if (!guides)
        return;
    // DeleteAll ends the guide this points at.
    m_pCurrent = nullptr;
    guides->DeleteAll();
    // The page receives new objects made from the saved copies, horizontal guides first and each
    // group in its opening order. Pointers to guides from before the restore no longer hold.
    for (const auto* list : {&m_OpeningHorizontal, &m_OpeningVertical})
        for (const CQV_MivoGuideline& g : *list)
            guides->Add(new CQV_MivoGuideline(g));
}

void CQV_MivoGuidelinesDialog::Finish(uint64_t command)
{
    if (m_bFinished)
        return;
    // Set before EndDialog, so that an OnClose following it does not undo guides accepted with ok.
    m_bFinished = true;
    // Ok needs no step of its own, since the page already holds the edits.
    if (command == QV_FourCC("not!"))
        RestoreOpeningGuides();
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    EndDialog(int64_t(command));
}

bool CQV_MivoGuidelinesDialog::OnClose()
{
    // Closing the window without ok or cancel counts as a cancel. After Finish this part is
    // skipped, so the guides are not restored a second time.
    if (!m_bFinished) {
        m_bFinished = true;
        RestoreOpeningGuides();
        if (m_pWorkspace)
            m_pWorkspace->UpdateMatView(0);
    }
    return CQV_Dialog::OnClose();
}

int CQV_MivoGuidelinesDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bAdd"): AddGuide(); return 1;
    case QV_FourCC("bMod"): ModifyGuide(); return 1;
    case QV_FourCC("bRem"): RemoveGuide(); return 1;
    case QV_FourCC("bRmh"): RemoveAllHorizontal(); return 1;
    case QV_FourCC("bRmv"): RemoveAllVertical(); return 1;
    // Colour, lock and visibility change no guide by themselves; AddGuide and ModifyGuide read
    // these controls when they run.
    case QV_FourCC("bCol"):
    case QV_FourCC("cLok"):
    case QV_FourCC("cVis"): return 1;
    case QV_FourCC("ok  "):
    case QV_FourCC("not!"): Finish(command); return 1;
    default: return 0;
    }
}
