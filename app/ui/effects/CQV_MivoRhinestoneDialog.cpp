/*
 * Edits the rhinestone settings of the selected objects: stone, size, spacing, fill and spacing
 * adjustment. The constructor copies the settings of each object and opens an undo action before
 * anything changes; Preview and Apply then read the controls through ReadSettings and write
 * straight to the selection. Close either keeps that action as one undo step or undoes it, so OK,
 * Cancel and the close box all go through it. The stones control holds the chosen stone, which
 * ReadSettings picks up from there.
 */
#include "app/ui/effects/CQV_MivoRhinestoneDialog.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Text ids of the dialog.
enum : unsigned long {
    kRhinestoneTextStoneSize = 1169,
    kRhinestoneTextPearlPlate = 1170,
    kRhinestoneTextUndoTitle = 4093,
    kRhinestoneTextSizeRefused = 21970,
    kRhinestoneTextSpacingRefused = 21971,
    kRhinestoneTextNotANumber = 21972,
    kRhinestoneTextNoStones = 21973,
};

// The index is the value kept in m_AdjustMode; the tests for 0 to 2 in ShowSettings and
// ReadSettings match these three entries.
const char* const kRhinestoneAdjustModes[] = {"Decrease/Increase", "Decrease", "Increase"};

// The standard stone sizes: size value (mm), SS name, PP name, millimetre and inch ranges.
const QV_STONE_SIZE kRhinestoneSizeTable[] = {
    {0.9, "SS 000", "PP 1", "0.80 - 0.90", "0.032 - 0.035"},
    {1.0, "SS 00", "PP 2", "0.90 - 1.00", "0.035 - 0.039"},
    {1.1, "SS 00", "PP 3", "1.00 - 1.10", "0.039 - 0.043"},
    {1.2, "SS 1", "PP 4", "1.10 - 1.20", "0.043 - 0.047"},
    {1.3, "SS 2", "PP 5", "1.20 - 1.30", "0.047 - 0.051"},
    {1.35, "SS 2", "PP 6", "1.30 - 1.35", "0.051 - 0.053"},
    {1.4, "SS 3", "PP 7", "1.35 - 1.40", "0.053 - 0.055"},
    {1.5, "SS 3", "PP 8", "1.40 - 1.50", "0.055 - 0.059"},
    {1.6, "SS 4", "PP 9", "1.50 - 1.60", "0.059 - 0.063"},
    {1.7, "SS 4", "PP 10", "1.60 - 1.70", "0.063 - 0.067"},
    {1.8, "SS 5", "PP 11", "1.70 - 1.80", "0.067 - 0.071"},
    {1.9, "SS 5", "PP 12", "1.80 - 1.90", "0.071 - 0.075"},
    {2.0, "SS 6", "PP 13", "1.90 - 2.00", "0.075 - 0.079"},
    {2.1, "SS 6", "PP 14", "2.00 - 2.10", "0.079 - 0.083"},
    {2.2, "SS 7", "PP 15", "2.10 - 2.20", "0.083 - 0.087"},
    {2.3, "SS 7", "PP 16", "2.20 - 2.30", "0.087 - 0.091"},
    {2.4, "SS 8", "PP 17", "2.30 - 2.40", "0.091 - 0.095"},
    {2.5, "SS 8", "PP 18", "2.40 - 2.50", "0.095 - 0.098"},
    {2.6, "SS 9", "PP 19", "2.50 - 2.60", "0.098 - 0.10"},
    {2.7, "SS 9", "PP 20", "2.60 - 2.70", "0.10 - 0.106"},
    {2.8, "SS 10", "PP 21", "2.70 - 2.80", "0.106 - 0.11"},
    {2.9, "SS 10", "PP 22", "2.80 - 2.90", "0.11"},
    {3.0, "SS 11", "PP 23", "2.90 - 3.00", "0.11 - 0.12"},
    {3.2, "SS 12", "PP 24", "3.00 - 3.20", "0.12 - 0.13"},
    {3.3, "SS 13", "PP 25", "3.20 - 3.30", "0.13"},
    {3.4, "SS 13", "PP 26", "3.30 - 3.40", "0.133"},
    {3.5, "SS 14", "PP 27", "3.40 - 3.50", "0.133 - 0.14"},
    {3.6, "SS 14", "PP 28", "3.50 - 3.60", "0.14"},
    {3.7, "SS 15", "PP 29", "3.60 - 3.70", "0.14 - 0.15"},
    {3.8, "SS 15", "PP 30", "3.70 - 3.80", "0.15"},
    {4.0, "SS 16", "PP 31", "3.80 - 4.00", "0.15 - 0.16"},
    {4.1, "SS 17", "PP 32", "4.00 - 4.10", "0.16"},
    {4.2, "SS 17", "PP 33", "4.10 - 4.20", "0.16 - 0.17"},
    {4.4, "SS 18", "", "4.20 - 4.40", "0.17"},
    {4.6, "SS 19", "", "4.40 - 4.60", "0.17 - 0.18"},
    {4.8, "SS 20", "", "4.60 - 4.80", "0.18 - 0.19"},
    {4.9, "SS 21", "", "4.80 - 4.90", "0.19"},
    {5.1, "SS 22", "", "4.90 - 5.10", "0.19 - 0.20"},
    {5.27, "SS 23", "", "5.10 - 5.27", "0.20 - 0.21"},
    {5.44, "SS 24", "", "5.27 - 5.44", "0.21"},
    {5.61, "SS 25", "", "5.44 - 5.61", "0.22"},
    {5.78, "SS 26", "", "5.61 - 5.78", "0.22 - 0.23"},
    {5.96, "SS 27", "", "5.78 - 5.96", "0.23"},
    {6.14, "SS 28", "", "5.96 - 6.14", "0.23 - 0.24"},
    {6.32, "SS 29", "", "6.14 - 6.32", "0.24 - 0.25"},
    {6.5, "SS 30", "", "6.32 - 6.50", "0.25 - 0.26"},
    {6.68, "SS 31", "", "6.50 - 6.68", "0.26"},
    {6.87, "SS 32", "", "6.68 - 6.87", "0.26 - 0.27"},
    {7.07, "SS 33", "", "6.87 - 7.07", "0.27 - 0.28"},
    {7.27, "SS 34", "", "7.07 - 7.27", "0.28 - 0.29"},
    {7.48, "SS 35", "", "7.27 - 7.48", "0.29 - 0.30"},
    {7.7, "SS 36", "", "7.48 - 7.70", "0.30"},
    {7.93, "SS 37", "", "7.70 - 7.93", "0.30 - 0.31"},
    {8.16, "SS 38", "", "7.93 - 8.16", "0.31 - 0.32"},
    {8.41, "SS 39", "", "8.16 - 8.41", "0.32 - 0.33"},
    {8.67, "SS 40", "", "8.41 - 8.67", "0.33 - 0.34"},
    {8.95, "SS 41", "", "8.67 - 8.95", "0.34 - 0.35"},
    {9.23, "SS 42", "", "8.95 - 9.23", "0.35 - 0.36"},
    {9.53, "SS 43", "", "9.23 - 9.53", "0.36 - 0.38"},
    {9.85, "SS 44", "", "9.53 - 9.85", "0.38 - 0.39"},
    {10.19, "SS 45", "", "9.85 - 10.19", "0.39 - 0.40"},
    {10.54, "SS 46", "", "10.19 - 10.54", "0.40 - 0.41"},
    {10.91, "SS 47", "", "10.54 - 10.91", "0.41 - 0.43"},
    {11.3, "SS 48", "", "10.91 - 11.30", "0.43 - 0.45"},
    {11.72, "SS 49", "", "11.30 - 11.72", "0.45 - 0.46"},
    {11.97, "SS 50", "", "11.72 - 11.97", "0.46 - 0.47"},
    {13.22, "SS 55", "", "12.97 - 13.22", "0.51 - 0.52"},
    {14.47, "SS 60", "", "14.22 - 14.47", "0.56 - 0.57"},
    {15.72, "SS 65", "", "15.47 - 15.72", "0.57 - 0.62"},
    {16.97, "SS 70", "", "16.72 - 16.97", "0.66 - 0.67"},
    {18.22, "SS 75", "", "17.97 - 18.22", "0.71 - 0.72"},
};

// Every object of the tree below (and including) object, depth first.
void RhinestoneCollectTree(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out)
{
    if (!object)
        return;
    // A parent is added before its children, so a group and the objects inside it each get an
    // entry of their own in the dialog's copies.
    out.push_back(object);
    for (CQV_MivoObject* child : object->m_Children)
        RhinestoneCollectTree(child, out);
}

// The first stone of the default stone set (the one without a key), or null.
CQV_MivoRhinestoneStone* RhinestoneDefaultStone()
{
    // The fallback when neither the settings nor the user names a stone. Null here makes
    // ReadSettings refuse with the text for no stones.
    CQV_MivoRhinestoneStoneList* list = Mivo_GetStoneList(nullptr);
    return list && list->GetCount() > 0 ? list->GetAt(0) : nullptr;
}

}  // namespace

// ---- the stones control

void CQV_MivoControlRhinestoneStones::AttachToScrollView(CQV_MivoControlRhinestoneStonesScrollView* pScrollView,
                                                         CQV_MivoRhinestoneDialog* pDialog)
{
    // The scroll view is replaced even by null, while a null dialog keeps the one set earlier.
    m_pScrollView = pScrollView;
    if (pDialog)
        m_pDialog = pDialog;
}

void CQV_MivoControlRhinestoneStones::RefreshAndLayout()
{
    // One row for each stone, list after list, with nulls left out so that DrawView can use the
    // entries unchecked. The pointers are borrowed from the stone lists, so a change there calls
    // for another run.
    m_Stones.clear();
    for (CQV_MivoRhinestoneStoneList* list : Mivo_GetAllStoneLists())
        for (CQV_MivoRhinestoneStone* stone : list->m_Stones)
            if (stone)
                m_Stones.push_back(stone);
    // The rows are fitted only once the scroll view has a native handle; before that just the list
    // of rows is renewed.
    if (m_pScrollView && m_pScrollView->GetNativeHandle())
        FitToScrollView(m_pScrollView->GetNativeHandle());
    Refresh(true);
}

bool CQV_MivoControlRhinestoneStones::SelectStone(CQV_MivoRhinestoneStone* pStone, bool redraw)
{
    // Null counts as known and clears the choice. A stone that is in none of the rows is refused,
    // and the earlier choice stays.
    bool known = pStone == nullptr;
    for (CQV_MivoRhinestoneStone* s : m_Stones)
        known = known || s == pStone;
    if (!known)
        return false;
    m_pChosenStone = pStone;
    if (redraw)
        Refresh(true);
    return true;
}

void CQV_MivoControlRhinestoneStones::OnMouseDown(int64_t, int64_t y, uint64_t)
{
    // A click can land outside the rows, for instance below the last one; the choice then stays as
    // it is.
    const int64_t row = RowAt(y);
    if (row >= 0 && row < GetRowCount())
        SelectStone(m_Stones[size_t(row)], true);
}

void CQV_MivoControlRhinestoneStones::DrawView(cairo_t* cr, int64_t width, int64_t height)
{
    cairo_save(cr);
    BeginRows(cr);
    for (size_t i = 0; i < m_Stones.size(); ++i) {
        // Rows are stacked from the top, so the first one that starts at or below the bottom edge
        // ends the loop.
        const double top = double(int64_t(i) * kRowHeight);
        if (top >= double(height))
            break;
        CQV_MivoRhinestoneStone* stone = m_Stones[i];
        DrawRowFrame(cr, top, width, stone == m_pChosenStone);
        // A stone without a picture object gets its frame only, since the name comes from the
        // picture too.
        if (CQV_MivoObject* picture = stone->GetObject()) {
            // The picture is drawn on its own surface, then set into the row.
            CQV_MivoGfxContext cell;
            // If the surface cannot be made, the row still shows the name.
            if (cell.Create(long(kPictureSize), long(kPictureSize), QV_GFX_KIND_ARGB32)) {
                cell.Clear(0x00FFFFFF);
                picture->DrawInRect(cell, CQV_Rect<long>(2, 2, long(kPictureSize) - 2, long(kPictureSize) - 2), 0, 0,
                                    6);
                // Finishes pending drawing on the cell before it serves as the source for another
                // context.
                cairo_surface_flush(cell.GetSurface());
                // Centres the picture in the height of the row; the same distance is used as the
                // left margin.
                const double inset = double(kRowHeight - kPictureSize) / 2;
                cairo_set_source_surface(cr, cell.GetSurface(), inset, top + inset);
                cairo_paint(cr);
            }
            std::string name = picture->m_Name.GetString() ? picture->m_Name.GetString() : "";
            // The extension goes first so that the test for " Sq" sees the real end of the name:
            // "Clear Sq.svg" becomes "Clear Sq" and then "Clear Square". A name that is nothing
            // but ".svg" is kept.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0)
                name.resize(name.size() - 4);
            // The shipped square stone's file name is shortened; the list says it whole.
            if (name.size() > 3 && name.compare(name.size() - 3, 3, " Sq") == 0)
                name += "uare";
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, double(kPictureSize + 16), top + 24);
            cairo_show_text(cr, name.c_str());
        }
    }
    cairo_restore(cr);
}

// ---- the dialog

CQV_MivoRhinestoneDialog::CQV_MivoRhinestoneDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection),
      m_controlStonesScrollView(pWorkspace),
      m_controlStones(pWorkspace, this)
{
    // The layout's stones view is one of the side-bar kinds.
    QV_RegisterPropSideBarViews();
    // Linked here because RefreshAndLayout, called from InitControls, fits the rows to this scroll
    // view.
    m_controlStones.AttachToScrollView(&m_controlStonesScrollView, this);
    // Editing on the mat is ended before the settings are copied and the undo action is opened.
    if (m_pWorkspace)
        if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
            mat->EndEditing();
    Mivo_ResetModifyCount();
    if (m_pSelection) {
        std::vector<CQV_MivoObject*> tree;
        for (CQV_MivoObject* o : m_pSelection->m_Objects)
            RhinestoneCollectTree(o, tree);
        // A null copy records that the object had no settings at all, which ChangedSinceOpening
        // tells apart from settings with default values. The object pointers are borrowed and have
        // to stay valid until Close has compared them.
        for (CQV_MivoObject* o : tree) {
            const CQV_MivoRhinestoneSettings* s = o->GetRhinestone();
            m_Before.emplace_back(o, s ? std::make_unique<CQV_MivoRhinestoneSettings>(*s) : nullptr);
        }
    }
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(kRhinestoneTextUndoTitle, 0);
    // Recording starts before the user can preview, so the action covers the state from before the
    // first change. Without a workspace there is no action, and Close skips the steps that need
    // one.
    if (m_pUndoAction) {
        if (m_pSelection)
            m_pSelection->RecordAppearances(m_pUndoAction);
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction->WriteCopy();
    }
    // The rows are copied because the list, FindSizeRow and OnSizeSelected work on m_SizeRows and
    // not on the table.
    for (const QV_STONE_SIZE& row : kRhinestoneSizeTable)
        m_SizeRows.push_back(row);
}

// After Close the pointer is null, as the action was handed on or deleted there, and the delete
// does nothing.
CQV_MivoRhinestoneDialog::~CQV_MivoRhinestoneDialog()
{
    // Destroyed without Close: the pending action goes, what was applied stays.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoRhinestoneDialog::AttachControls()
{
    AttachControl(QV_FourCC("lvSz"), &m_lvSizes);
    AttachControl(QV_FourCC("eSiz"), &m_editStoneSize);
    AttachControl(QV_FourCC("eSpc"), &m_editStoneSpacing);
    AttachControl(QV_FourCC("cFil"), &m_checkFillShape);
    AttachControl(QV_FourCC("cAsp"), &m_checkAutoAdjustSpacing);
    AttachControl(QV_FourCC("mAsp"), &m_comboAutoAdjustSpacing);
    AttachControl(QV_FourCC("sAsp"), &m_staticAutoAdjustSpacingThreshold);
    AttachControl(QV_FourCC("eAsp"), &m_editAutoAdjustSpacingThreshold);
    AttachControl(QV_FourCC("sCnL"), &m_staticStoneCountLabel);
    AttachControl(QV_FourCC("sCnt"), &m_staticStoneCount);
    AttachControl(QV_FourCC("uSts"), &m_controlStonesScrollView);
    AttachControl(QV_FourCC("uStv"), &m_controlStones);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoRhinestoneDialog::InitControls()
{
    m_staticStoneCountLabel.Show(true);
    m_staticStoneCount.Show(true);
    m_comboAutoAdjustSpacing.ResetContent();
    for (const char* mode : kRhinestoneAdjustModes)
        m_comboAutoAdjustSpacing.AddString(mode);
    m_editAutoAdjustSpacingThreshold.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    // The same range of 0 to 100 to which ReadSettings clamps the threshold.
    m_editAutoAdjustSpacingThreshold.AttachArrows(0, 0, 0, 100, 1);
    for (CQV_ControlEditBoxMeasure* box : {&m_editStoneSize, &m_editStoneSpacing}) {
        box->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        box->SetNotifyDialog(this, 0xffff);
        box->AttachArrows(0, 0, kMinLength, kMaxLength, 0.1);
    }
    // The order matches the cells AddSizeRow fills: SS name, PP name, millimetre range, inch
    // range. A column without its own text loads its title by id.
    const struct {
        unsigned long textId;
        const char* text;
        int64_t width;
    } columns[] = {{kRhinestoneTextStoneSize, nullptr, 80},
                   {kRhinestoneTextPearlPlate, nullptr, 80},
                   {0, "mm", 200},
                   {0, "inch", 250}};
    m_lvSizes.DeleteAllColumns();
    for (const auto& c : columns) {
        QV_LVCOLUMN column;
        column.mask = 0x10;  // the title is the header's
        column.width = c.width;
        if (c.text)
            column.title = CQV_String(c.text);
        else
            column.title.LoadString(c.textId);
        m_lvSizes.AddColumn(column, true);
    }
    // A choice in the list can reach OnSizeSelected through this event and through the 'lvSz'
    // command. Running it twice does no harm, as it writes the same size again.
    m_lvSizes.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoRhinestoneDialog::OnSizeListEvent));
    FillSizeList();
    m_controlStones.RefreshAndLayout();
    return true;
}

void CQV_MivoRhinestoneDialog::OnSizeListEvent(CQV_ControlListView*)
{
    OnSizeSelected();
}

void CQV_MivoRhinestoneDialog::FillSizeList()
{
    // AddSizeRow appends to m_SizeRows, so the rows are copied out and the member is emptied
    // first; looping over the member itself would make it grow with each step and never end.
    const std::vector<QV_STONE_SIZE> rows = m_SizeRows;
    m_SizeRows.clear();
    m_lvSizes.DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i)
        AddSizeRow(int64_t(i), rows[i]);
}

void CQV_MivoRhinestoneDialog::AddSizeRow(int64_t index, const QV_STONE_SIZE& record)
{
    m_SizeRows.push_back(record);
    char first[65];
    // A name longer than 64 bytes is cut to fit the buffer; a null string becomes an empty cell.
    std::snprintf(first, sizeof first, "%s", record.ssName.GetString() ? record.ssName.GetString() : "");
    QV_LVITEM item;
    item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
    item.row = index;
    item.column = 0;
    item.pText = first;
    // The item carries its index in m_SizeRows, which equals the row asked for when FillSizeList
    // starts from an empty list.
    item.data = uint64_t(m_SizeRows.size() - 1);
    const int64_t row = m_lvSizes.InsertItem(item);
    // A negative answer from InsertItem falls back on the row asked for, so the other cells still
    // have a target.
    const int64_t at = row >= 0 ? row : index;
    m_lvSizes.SetItemText(at, 1, record.ppName.GetString() ? record.ppName.GetString() : "");
    m_lvSizes.SetItemText(at, 2, record.mmText.GetString() ? record.mmText.GetString() : "");
    m_lvSizes.SetItemText(at, 3, record.inchText.GetString() ? record.inchText.GetString() : "");
}

// UpdateControls comes last because it selects a size row and a stone, and both lists are filled
// by InitControls.
bool CQV_MivoRhinestoneDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls(0, 0);
    return true;
}

// With no selection, the default settings are shown.
void CQV_MivoRhinestoneDialog::UpdateControls(int64_t, int64_t)
{
    CQV_MivoRhinestoneSettings settings;
    if (m_pSelection) {
        bool mixed = false;
        m_pSelection->GetCommonRhinestone(settings, mixed);
    }
    ShowSettings(settings);
}

void CQV_MivoRhinestoneDialog::SetUnits(int32_t unit)
{
    // An unknown code keeps the factor; the boxes say millimetres.
    QV_MeasureUnit suffix = QV_MeasureUnit::Mm;
    mivo_doc_unit::ScaleOfCode(unit, &m_dUnitFactor, &suffix);
    m_editStoneSize.SetUnits(suffix, false);
    m_editStoneSpacing.SetUnits(suffix, false);
}

// The value is passed on unscaled: the settings, the size table and the boxes share millimetres,
// so no unit factor enters here or in ReadLength.
void CQV_MivoRhinestoneDialog::ShowLength(CQV_ControlEditBoxMeasure& box, double mm)
{
    box.SetDouble(0, 2, false, mm);
}

// On failure mm keeps its old value. Infinity and NaN count as unreadable, so callers only ever
// get a finite number.
bool CQV_MivoRhinestoneDialog::ReadLength(CQV_ControlEditBoxMeasure& box, double& mm)
{
    double value = 0.0;
    if (!box.GetDoubleChecked(&value) || !std::isfinite(value))
        return false;
    mm = value;
    return true;
}

void CQV_MivoRhinestoneDialog::ShowSettings(const CQV_MivoRhinestoneSettings& shown)
{
    // Worked on as a copy, because a missing stone is filled in for display and the caller's
    // settings must not change.
    CQV_MivoRhinestoneSettings settings = shown;
    SetUnits(1);
    m_staticStoneCount.SetText("", false);
    if (!settings.m_pStone)
        settings.m_pStone = RhinestoneDefaultStone();
    // The row is selected before the size is written, because a selection can run OnSizeSelected,
    // which puts the row's size into the box. For 1.37 mm the 1.4 row is selected, yet the box has
    // to end up with 1.37.
    SelectSizeRow(FindSizeRow(settings.m_Size));
    ShowLength(m_editStoneSize, settings.m_Size);
    ShowLength(m_editStoneSpacing, settings.m_Spacing);
    m_checkFillShape.SetCheck(settings.m_Fill);
    m_checkAutoAdjustSpacing.SetCheck(settings.m_AutoAdjust);
    // A mode outside the list shows as the first entry, the same fallback ReadSettings uses.
    m_comboAutoAdjustSpacing.SetCurSel(settings.m_AdjustMode >= 0 && settings.m_AdjustMode <= 2 ? settings.m_AdjustMode : 0);
    m_editAutoAdjustSpacingThreshold.SetInt(settings.m_AdjustRange, false);
    // Shows or hides the three adjustment controls to match the check just set.
    OnAutoAdjustCheck();
    m_controlStones.SelectStone(settings.m_pStone, true);
}

bool CQV_MivoRhinestoneDialog::IsSizeValid(double size) const
{
    // A size of 0 or less would never advance along the outline.
    return std::isfinite(size) && size > 0;
}

bool CQV_MivoRhinestoneDialog::IsSpacingValid(double spacing) const
{
    return std::isfinite(spacing) && spacing > 0;
}

// Checks in turn that the lengths are numbers, that size and spacing are valid and that there is a
// stone. The first failure puts its reason where the stone count is shown and returns false. out
// is written only at the very end, so a failed read leaves the caller's settings untouched.
bool CQV_MivoRhinestoneDialog::ReadSettings(CQV_MivoRhinestoneSettings& out)
{
    CQV_MivoRhinestoneSettings settings;
    double size = 0.0, spacing = 0.0;
    if (!ReadLength(m_editStoneSize, size) || !ReadLength(m_editStoneSpacing, spacing)) {
        m_staticStoneCount.SetTextId(kRhinestoneTextNotANumber);
        return false;
    }
    if (!IsSizeValid(size)) {
        m_staticStoneCount.SetTextId(kRhinestoneTextSizeRefused);
        return false;
    }
    if (!IsSpacingValid(spacing)) {
        m_staticStoneCount.SetTextId(kRhinestoneTextSpacingRefused);
        return false;
    }
    settings.m_Size = size;
    settings.m_Spacing = spacing;
    settings.m_Fill = m_checkFillShape.GetCheck();
    settings.m_AutoAdjust = m_checkAutoAdjustSpacing.GetCheck();
    // With the adjustment off, mode and range keep their defaults and whatever the hidden controls
    // hold is ignored.
    if (settings.m_AutoAdjust) {
        const int64_t mode = m_comboAutoAdjustSpacing.GetCurSel();
        settings.m_AdjustMode = mode >= 0 && mode <= 2 ? int32_t(mode) : 0;
        double threshold = 0.0;
        // Rounded first, then clamped: 33.6 becomes 34, and 120.4 becomes 120 and then 100. The
        // box is rewritten when the value changed. Text that is not a number does not refuse the
        // settings but leaves the default range in place.
        if (m_editAutoAdjustSpacingThreshold.GetDoubleChecked(&threshold) && std::isfinite(threshold)) {
            const double clamped = std::fmin(100.0, std::fmax(0.0, std::round(threshold)));
            if (clamped != threshold)
                m_editAutoAdjustSpacingThreshold.SetInt(int64_t(clamped), false);
            settings.m_AdjustRange = int64_t(clamped);
        }
    }
    settings.m_pStone = m_controlStones.m_pChosenStone ? m_controlStones.m_pChosenStone : RhinestoneDefaultStone();
    if (!settings.m_pStone) {
        m_staticStoneCount.SetTextId(kRhinestoneTextNoStones);
        return false;
    }
    out = settings;
    return true;
}

int64_t CQV_MivoRhinestoneDialog::GetSelectedSizeRow()
{
    return m_lvSizes.GetSelectedRow();
}

// A row outside the list is ignored, which also covers the 0 that FindSizeRow returns for an empty
// list.
void CQV_MivoRhinestoneDialog::SelectSizeRow(int64_t row)
{
    if (row < 0 || row >= int64_t(m_SizeRows.size()))
        return;
    m_lvSizes.SelectRow(row, true);
    m_lvSizes.ScrollToRow(row);
}

// Finds the first row at least as large as the size, so it relies on the rows being in ascending
// order: 4.25 gives the 4.4 row. A size above the last row, such as 20, gives row 0.
int64_t CQV_MivoRhinestoneDialog::FindSizeRow(double size) const
{
    for (size_t i = 0; i < m_SizeRows.size(); ++i)
        if (m_SizeRows[i].size >= size)
            return int64_t(i);
    return 0;
}

// Only fills the size box; the selection is not touched until Preview or OK.
void CQV_MivoRhinestoneDialog::OnSizeSelected()
{
    const int64_t row = GetSelectedSizeRow();
    if (row >= 0 && row < int64_t(m_SizeRows.size()))
        ShowLength(m_editStoneSize, m_SizeRows[size_t(row)].size);
}

// The hidden controls keep their contents, so switching the check back on brings the earlier mode
// and threshold back.
void CQV_MivoRhinestoneDialog::OnAutoAdjustCheck()
{
    const bool on = m_checkAutoAdjustSpacing.GetCheck();
    m_comboAutoAdjustSpacing.Show(on);
    m_staticAutoAdjustSpacingThreshold.Show(on);
    m_editAutoAdjustSpacingThreshold.Show(on);
}

// Writes to the selected objects themselves, not to copies. Previews follow one another without an
// undo in between, and Cancel relies on the action opened in the constructor to put everything
// back.
void CQV_MivoRhinestoneDialog::Preview()
{
    CQV_MivoRhinestoneSettings settings;
    // The controls are read before the selection is tested, so a bad value is reported even when
    // nothing is selected.
    if (!ReadSettings(settings) || !m_pSelection)
        return;
    int64_t count = 0;
    m_pSelection->SetRhinestone(&settings, &count);
    m_nStoneCount = count;
    // Room for the longest int64_t, 20 characters with its sign, and the end byte.
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, count);
    m_staticStoneCount.SetText(text, false);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

// True means the values could be read, even with no selection to write them to, and lets OnCommand
// close the window. The mat is not redrawn here because Close does that.
bool CQV_MivoRhinestoneDialog::Apply()
{
    CQV_MivoRhinestoneSettings settings;
    if (!ReadSettings(settings))
        return false;
    if (m_pSelection)
        m_pSelection->SetRhinestone(&settings, nullptr);
    return true;
}

int CQV_MivoRhinestoneDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("lvSz"):
        OnSizeSelected();
        return 1;
    case QV_FourCC("cAsp"):
        OnAutoAdjustCheck();
        return 1;
    case QV_FourCC("bPrv"):
        Preview();
        return 1;
    case QV_FourCC("ok  "):
        // Values that do not read keep the window open with the reason shown.
        if (Apply())
            Close(QV_FourCC("ok  "));
        return 1;
    case QV_FourCC("not!"):
        Close(QV_FourCC("not!"));
        return 1;
    default:
        return 0;
    }
}

// Rewrites a readable length in the box's own format. Range is not checked here: a size of 0 stays
// in the box until ReadSettings refuses it, and unreadable text is left for it to report.
int CQV_MivoRhinestoneDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editStoneSize, &m_editStoneSpacing})
        if (pControl == box) {
            double mm = 0.0;
            if (ReadLength(*box, mm))
                ShowLength(*box, mm);
            return 1;
        }
    return 0;
}

// Close sets m_bClosed before it ends the dialog, so a close event that arrives afterwards goes to
// the base class and does not start a second Close.
bool CQV_MivoRhinestoneDialog::OnClose()
{
    // The close box puts everything back, as Cancel does.
    if (!m_bClosed) {
        Close(QV_FourCC("not!"));
        return true;
    }
    return CQV_MivoSelectionWindow::OnClose();
}

// Settings changed by a preview and then set back to their first values count as unchanged.
bool CQV_MivoRhinestoneDialog::ChangedSinceOpening() const
{
    for (const auto& [object, before] : m_Before) {
        const CQV_MivoRhinestoneSettings* now = object->GetRhinestone();
        // The first comparison settles the cases where only one side has settings; past it, a
        // non-null now means that before exists too, so both can be dereferenced.
        if (bool(now) != bool(before) || (now && *now != *before))
            return true;
    }
    return false;
}

// The single way out for OK, Cancel and the close box. Only the first call acts, so the undo
// action is settled once.
void CQV_MivoRhinestoneDialog::Close(uint64_t code)
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    if (code == QV_FourCC("ok  ")) {
        if (m_pUndoAction) {
            // The action is completed before it is handed over. From then on the workspace holds
            // it, and if it is not handed over it is deleted; either way the pointer is set to
            // null so that the destructor does not delete it as well.
            m_pUndoAction->Commit();
            m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
            // An OK that changed nothing leaves no step.
            if (m_pWorkspace && ChangedSinceOpening())
                m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
            else
                delete m_pUndoAction;
            m_pUndoAction = nullptr;
        }
    } else {
        if (m_pUndoAction) {
            // Completes the recording begun in the constructor and then undoes it, which also
            // takes back what the previews wrote.
            m_pUndoAction->Commit();
            m_pUndoAction->Undo();
            delete m_pUndoAction;
            m_pUndoAction = nullptr;
        }
        // Set back as in the constructor, now that the changes of this window are undone.
        Mivo_ResetModifyCount();
    }
    if (m_pWorkspace) {
        // Needed after both outcomes, since either the new settings or the undo has changed the
        // objects.
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
    }
    // Comes last and passes the code on as the result, so the caller can tell OK from Cancel.
    EndDialog(int64_t(code));
}
