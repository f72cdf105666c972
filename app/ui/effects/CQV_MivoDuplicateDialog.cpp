/*
 * Replaces the selected objects with copies laid out in rows and columns or turned about a centre.
 * Both windows share one path: a changed box leads to Preview, which reads the controls into
 * m_Settings, has Build make the copies and hands them to the mat as overlays. The ok command runs
 * Apply, which builds afresh, adds the copies to the page and deletes the originals within one
 * undo action. Lengths are kept in inches and converted only at the boxes. Once m_bEnded is set,
 * no more previews are built.
 */
#include "app/ui/effects/CQV_MivoDuplicateDialog.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

enum : unsigned long {
    kDupTextUndoTitle = 4082,
    kDupTextErrorTitle = 10000,
    kDupTextBadCount = 3066,
    kDupTextBadRows = 3067,
    kDupTextByAngle = 1053,
    kDupTextEvenly = 1209,
    kDupTextDirection0 = 1210,
    kDupTextDirection1 = 1211,
};

constexpr int kDupFilterDigits = 4;
constexpr int kDupFilterDecimal = 6;
constexpr int kDupFilterSigned = 5;

// A copy of one object for either layout, before its move or turn.
CQV_MivoObject* DupCloneOf(CQV_MivoObject* source)
{
    // A null source or a failed clone gives null, and both layouts then skip that object and go
    // on.
    CQV_MivoObject* copy = source ? source->Clone(1, 0xffff) : nullptr;
    if (!copy)
        return nullptr;
    CQV_String name(copy->m_Name);
    name.Append(CQV_String(" <dup>"));
    copy->SetName(name);
    return copy;
}

// Into the group when there is one, else into the out list.
void DupStore(CQV_MivoObject* copy, CQV_MivoObject* group, std::vector<CQV_MivoObject*>& out)
{
    // From here the copy belongs to the group or to the out list, or is already deleted because
    // the group refused it. The caller must not touch it afterwards.
    copy->UpdateEffects();
    if (!group)
        out.push_back(copy);
    else if (!group->AddChild(copy))
        delete copy;
}

CQV_MivoObject* DupNewGroup(bool wanted)
{
    // Null stands for no grouping, and DupStore and DupFinishGroup both go by that.
    if (!wanted)
        return nullptr;
    auto* group = new CQV_MivoObjectGroup();
    group->SetName(CQV_String("<duplicate>"));
    return group;
}

void DupFinishGroup(CQV_MivoObject* group, std::vector<CQV_MivoObject*>& out)
{
    if (!group)
        return;
    // Done once all children are in, since the bounds are taken from them. The out list then
    // receives the group as a single entry in place of the separate copies.
    group->UpdateBoundsFromChildren();
    out.push_back(group);
}

} // namespace

void QV_ROTATED_DUPLICATE_SETTINGS::SetRotateMode(int32_t mode)
{
    // Mode 0 derives the step from the count, so nCopies has to be set first: 8 copies give 45
    // degrees. In other modes the step stays as it was.
    nRotateMode = mode;
    if (mode == 0 && nCopies > 0)
        fAngleStep = 360.0 / double(nCopies);
}

bool Mivo_GetObjectsExtent(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& rect)
{
    // The first object sets the rectangle instead of widening it, so whatever rect held before has
    // no influence. Objects at (10, 10) sized 20 by 10 and at (50, 5) sized 10 by 10 give left 10,
    // top 5, right 60, bottom 20. With no object at all the result is false and rect is left
    // alone.
    bool any = false;
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        o->GetPosition(&x, &y);
        o->GetSize(&w, &h);
        if (!any) {
            rect = {x, y, x + w, y + h};
            any = true;
            continue;
        }
        rect.left = std::min(rect.left, x);
        rect.top = std::min(rect.top, y);
        rect.right = std::max(rect.right, x + w);
        rect.bottom = std::max(rect.bottom, y + h);
    }
    return any;
}

namespace {

bool DupCountTaken(int64_t n)
{
    return n >= QV_DUPLICATE_MIN_COUNT && n <= QV_DUPLICATE_MAX_COUNT;
}

} // namespace

// Null means the settings are accepted; otherwise the text says why not. Both layouts run this
// check themselves before they create anything, so a refusal leaves the out list as it was.
const char* Mivo_DuplicateRefusal(const QV_DUPLICATE_SETTINGS& settings)
{
    if (!DupCountTaken(settings.nRows) || !DupCountTaken(settings.nColumns))
        return "The rows and columns must each be from 1 to 1000.";
    // An infinite or undefined spacing would pass straight into the positions of the copies.
    if (!std::isfinite(settings.fHSpacing) || !std::isfinite(settings.fVSpacing))
        return "The spacing is not a number.";
    return nullptr;
}

const char* Mivo_DuplicateRefusal(const QV_ROTATED_DUPLICATE_SETTINGS& settings)
{
    if (!DupCountTaken(settings.nCopies))
        return "The number of copies must be from 1 to 1000.";
    if (!std::isfinite(settings.fAngleStep) || !std::isfinite(settings.fHCentreOffset) ||
        !std::isfinite(settings.fVCentreOffset))
        return "The angle or the centre is not a number.";
    return nullptr;
}

bool Mivo_DuplicateGrid(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out,
                        const QV_DUPLICATE_SETTINGS& settings)
{
    if (Mivo_DuplicateRefusal(settings))
        return false;
    CQV_Rect<double> r;
    if (!Mivo_GetObjectsExtent(objects, r))
        return false;
    // The cell is the extent of all the objects together, so they keep their places relative to
    // one another in each cell.
    const double w = r.right - r.left, h = r.bottom - r.top;
    CQV_MivoObject* group = DupNewGroup(settings.bGroup);
    // Row 0, column 0 is a copy as well, lying exactly on the originals, which is why Apply can
    // delete them. Two objects in 2 rows and 3 columns make 12 copies.
    for (int64_t row = 0; row < settings.nRows; ++row) {
        for (int64_t column = 0; column < settings.nColumns; ++column) {
            for (CQV_MivoObject* source : objects) {
                CQV_MivoObject* copy = DupCloneOf(source);
                if (!copy)
                    continue;
                // With an extent of 4 by 2 and a spacing of 0.5 both ways, the copy in row 1,
                // column 2 moves by 9 and 2.5. A negative spacing makes cells overlap.
                copy->Translate(kMivoXfStore, double(column) * (w + settings.fHSpacing),
                                double(row) * (h + settings.fVSpacing));
                copy->UpdateBounds();
                DupStore(copy, group, out);
            }
        }
    }
    DupFinishGroup(group, out);
    return true;
}

bool Mivo_DuplicateRotated(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out,
                           const QV_ROTATED_DUPLICATE_SETTINGS& settings)
{
    if (Mivo_DuplicateRefusal(settings))
        return false;
    CQV_Rect<double> r;
    if (!Mivo_GetObjectsExtent(objects, r))
        return false;
    // In the even mode the step is worked out again from the count, so a stale fAngleStep does no
    // harm.
    double step = settings.nRotateMode == 1 ? settings.fAngleStep
                                            : 360.0 / double(std::max<int64_t>(settings.nCopies, 1));
    // Four even copies in direction 0 stand at 0, -90, -180 and -270 degrees; in any other
    // direction the angles are positive.
    if (settings.nDirection == 0)
        step = -step;
    // Modes 0 and 2 take an edge and any other value the middle. For an extent from 2 to 6 that is
    // 2, 6 or 4, and an offset of 1.5 then moves the middle to 5.5.
    double cx = settings.nHCentreMode == 0   ? r.left
                : settings.nHCentreMode == 2 ? r.right
                                             : r.left + (r.right - r.left) * 0.5;
    double cy = settings.nVCentreMode == 0   ? r.top
                : settings.nVCentreMode == 2 ? r.bottom
                                             : r.top + (r.bottom - r.top) * 0.5;
    cx += settings.fHCentreOffset;
    cy += settings.fVCentreOffset;
    CQV_MivoObject* group = DupNewGroup(settings.bGroup);
    for (int64_t k = 0; k < settings.nCopies; ++k) {
        for (CQV_MivoObject* source : objects) {
            CQV_MivoObject* copy = DupCloneOf(source);
            if (!copy)
                continue;
            // One centre serves all the objects, so a selection of several turns as a rigid whole.
            // It must be set before RotateBy, which is given only the angle. The first copy turns
            // by 0 and covers the original.
            copy->SetRotationCenter(cx, cy);
            copy->RotateBy(double(k) * step);
            DupStore(copy, group, out);
        }
    }
    DupFinishGroup(group, out);
    return true;
}

// ---------------------------------------------------------------- the shared window

CQV_MivoDuplicateDialogBase::CQV_MivoDuplicateDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoPageWindow(pWorkspace, pPage)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (mat)
        mat->DeactivateTools();
    Mivo_ResetModifyCount();
    // One undo action lasts as long as the window. It stays null without a workspace or a page, so
    // each use has to allow for that.
    if (m_pWorkspace && m_pPage)
        m_pUndoAction = m_pWorkspace->NewUndoAction(kDupTextUndoTitle, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

CQV_MivoDuplicateDialogBase::~CQV_MivoDuplicateDialogBase()
{
    ClearOverlays();
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoDuplicateDialogBase::OnInitDialog()
{
    // The order matters: the controls are connected, then given their filters, handlers and list
    // entries, and only then filled with values. A combo box must have its entries before one is
    // selected.
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

int CQV_MivoDuplicateDialogBase::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        ClearOverlays();
        Close(int64_t(QV_FourCC("not!")));
    } else if (command == QV_FourCC("ok  ")) {
        Apply();
    }
    return 0;
}

int CQV_MivoDuplicateDialogBase::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl) ? 1 : 0;
}

bool CQV_MivoDuplicateDialogBase::OnEditEnd(CQV_Control* pControl)
{
    // The end of editing in a control that is not one of the window's number boxes is reported as
    // not handled and builds no preview.
    if (!pControl || !IsOwnBox(pControl))
        return false;
    Preview();
    return true;
}

bool CQV_MivoDuplicateDialogBase::OnClose()
{
    // The close box is Cancel: the copies shown go with the window, and the end of
    // editing that closing the window reports builds no new ones.
    m_bEnded = true;
    ClearOverlays();
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
    return CQV_Dialog::OnClose();
}

void CQV_MivoDuplicateDialogBase::UpdateControls()
{
    // The derived windows call this first, because it sets the unit factor that their ShowLength
    // calls multiply by. They then set the group box again from their own settings.
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    SetUnits(document ? document->m_Units : 0);
    m_checkGroup.SetCheck(false);
}

void CQV_MivoDuplicateDialogBase::SetUnits(int32_t units)
{
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    // The factor is the number of document units in an inch. For an unknown code the boxes keep
    // the arrows SetupMeasure gave them, -100 to 100 in steps of 0.2.
    const bool known = mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &suffix);
    const double range = suffix == QV_MeasureUnit::Mm ? 400 : suffix == QV_MeasureUnit::Cm ? 200 : 100;
    const double step = suffix == QV_MeasureUnit::Mm ? 5 : suffix == QV_MeasureUnit::Cm ? 1 : 0.2;
    for (CQV_ControlEditBoxMeasure* box : MeasureBoxes()) {
        box->SetUnits(suffix, false);
        if (known)
            box->AttachArrows(0, 0, -range, range, step);
    }
}

void CQV_MivoDuplicateDialogBase::ClearOverlays()
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (mat)
        mat->ClearPreviewObjects(true);
}

std::vector<CQV_MivoObject*> CQV_MivoDuplicateDialogBase::SelectedObjects() const
{
    if (!m_pPage)
        return {};
    // The list is returned by value, and Apply depends on it: it clears the selection while it
    // still needs the originals.
    return m_pPage->m_Selection.m_Objects;
}

void CQV_MivoDuplicateDialogBase::Preview()
{
    // Values are read before the overlays are cleared, so a refused count leaves the last preview
    // standing.
    if (m_bEnded || !ReadValues(true))
        return;
    ClearOverlays();
    std::vector<CQV_MivoObject*> copies;
    if (!Build(SelectedObjects(), copies))
        return;
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    for (CQV_MivoObject* copy : copies) {
        // Each copy is either handed to the mat or deleted here, so none is left without an owner.
        if (mat)
            mat->AddPreviewObject(copy, m_nOverlayKind);
        else
            delete copy;
    }
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoDuplicateDialogBase::Apply()
{
    ClearOverlays();
    // A refused count keeps the window open, with the page and the undo action unchanged, so that
    // the user can correct it.
    if (!ReadValues(false))
        return;
    ClearOverlays();
    const std::vector<CQV_MivoObject*> sources = SelectedObjects();
    std::vector<CQV_MivoObject*> copies;
    if (m_pPage && Build(sources, copies)) {
        m_pPage->m_Selection.Clear();
        for (CQV_MivoObject* copy : copies) {
            // A copy the page does not take is deleted and gets no undo item, so undo lists only
            // objects that were really added.
            if (!m_pPage->AddObject(copy, 0, nullptr)) {
                delete copy;
                continue;
            }
            if (m_pUndoAction)
                m_pUndoAction->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(copy));
        }
        CQV_MivoFontList* fonts = m_pWorkspace ? m_pWorkspace->GetFontList() : nullptr;
        // The originals go last, as Build clones from them. Their removal is given the same undo
        // action as the additions, so both belong to one step.
        for (CQV_MivoObject* source : sources)
            m_pPage->DeleteLayer(source, fonts, m_pUndoAction);
        Mivo_AddModifyCount(1);
        Close(int64_t(QV_FourCC("ok  ")));
        return;
    }
    // Nothing was selected: nothing changed, and no empty step is left behind.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
    Close(int64_t(QV_FourCC("ok  ")));
}

void CQV_MivoDuplicateDialogBase::Close(int64_t code)
{
    // Set before the window ends, so that an end of editing reported while it closes does not put
    // up new overlays. Only the ok code marks the action as one to keep.
    m_bEnded = true;
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, code == int64_t(QV_FourCC("ok  ")),
                               CQV_UndoAction_Mivo::kModeItems);
    EndDialog(code);
}

void CQV_MivoDuplicateDialogBase::SetupCount(CQV_ControlEditBox& box)
{
    box.SetCharFilter(kDupFilterDigits);
    box.AttachArrows(0, 0, double(QV_DUPLICATE_MIN_COUNT), double(QV_DUPLICATE_MAX_COUNT), 1);
    box.SetNotifyDialog(this, 0);
    // Earlier handlers are dropped first, so setting up a box twice still gives one preview per
    // change.
    box.m_OnChange.RemoveAllHandlers();
    box.m_OnChange.AddHandler(
        QV_NewDelegate(static_cast<CQV_MivoDuplicateDialogBase*>(this), &CQV_MivoDuplicateDialogBase::OnBoxChanged));
}

void CQV_MivoDuplicateDialogBase::SetupMeasure(CQV_ControlEditBoxMeasure& box)
{
    // Takes the change handler and the notification from the count setup, then replaces its filter
    // and arrows, since a length may be negative.
    SetupCount(box);
    box.SetCharFilter(kDupFilterSigned);
    box.AttachArrows(0, 0, -100, 100, 0.2);
}

void CQV_MivoDuplicateDialogBase::OnBoxChanged(CQV_ControlEditBox*)
{
    Preview();
}

void CQV_MivoDuplicateDialogBase::ShowLength(CQV_ControlEditBoxMeasure& box, double inches)
{
    // With a factor of 25.4, 2 inches appear as 50.8.
    box.SetDouble(0, 3, false, inches * m_dUnitFactor);
}

double CQV_MivoDuplicateDialogBase::ReadLength(CQV_ControlEditBoxMeasure& box)
{
    double v = 0;
    // Text that is not a finite number counts as 1 in the unit shown, not as 1 inch: with a factor
    // of 25.4 the result is about 0.039 inch.
    if (!box.GetDoubleChecked(&v) || !std::isfinite(v))
        v = 1.0;
    return v / m_dUnitFactor;
}

bool CQV_MivoDuplicateDialogBase::ReadCount(CQV_ControlEditBox& box, unsigned long messageId, int64_t* pCount)
{
    int64_t n = 0;
    // Unreadable text becomes 0, which the range check below refuses like any other bad count. On
    // entry *pCount must hold the count in force, as it is written back to the box: if 3 is in
    // force and 1001 is typed, the message appears and the box shows 3 again.
    if (!box.GetIntChecked(&n))
        n = 0;
    if (n < QV_DUPLICATE_MIN_COUNT || n > QV_DUPLICATE_MAX_COUNT) {
        Mivo_MessageBoxId(this, kDupTextErrorTitle, messageId);
        // The box shows the count that stays in force, not the one refused.
        box.SetInt(*pCount, false);
        return false;
    }
    *pCount = n;
    return true;
}

// ---------------------------------------------------------------- rows and columns

CQV_MivoDuplicateDialog::CQV_MivoDuplicateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoDuplicateDialogBase(pWorkspace, pPage)
{
    m_nOverlayKind = 0;
}

bool CQV_MivoDuplicateDialog::AttachControls()
{
    AttachControl(QV_FourCC("eCol"), &m_editColumns);
    AttachControl(QV_FourCC("eRow"), &m_editRows);
    AttachControl(QV_FourCC("eHsp"), &m_editHSpacing);
    AttachControl(QV_FourCC("eVsp"), &m_editVSpacing);
    AttachControl(QV_FourCC("cGrp"), &m_checkGroup);
    return true;
}

bool CQV_MivoDuplicateDialog::InitControls()
{
    SetupCount(m_editColumns);
    SetupCount(m_editRows);
    SetupMeasure(m_editHSpacing);
    SetupMeasure(m_editVSpacing);
    return true;
}

void CQV_MivoDuplicateDialog::UpdateControls()
{
    // The base goes first: it sets the unit factor for the lengths below and clears the group box,
    // which the last line sets from the settings.
    CQV_MivoDuplicateDialogBase::UpdateControls();
    m_editColumns.SetInt(m_Settings.nColumns, false);
    m_editRows.SetInt(m_Settings.nRows, false);
    ShowLength(m_editHSpacing, m_Settings.fHSpacing);
    ShowLength(m_editVSpacing, m_Settings.fVSpacing);
    m_checkGroup.SetCheck(m_Settings.bGroup);
}

bool CQV_MivoDuplicateDialog::IsOwnBox(CQV_Control* pControl) const
{
    return pControl == &m_editColumns || pControl == &m_editRows || pControl == &m_editHSpacing ||
           pControl == &m_editVSpacing;
}

bool CQV_MivoDuplicateDialog::ReadValues(bool refresh)
{
    // Both counts are read into locals, so if the rows are refused, a valid new column count is
    // not stored either.
    int64_t columns = m_Settings.nColumns, rows = m_Settings.nRows;
    if (!ReadCount(m_editColumns, kDupTextBadCount, &columns))
        return false;
    if (!ReadCount(m_editRows, kDupTextBadRows, &rows))
        return false;
    m_Settings.nColumns = columns;
    m_Settings.nRows = rows;
    m_Settings.fHSpacing = ReadLength(m_editHSpacing);
    m_Settings.fVSpacing = ReadLength(m_editVSpacing);
    m_Settings.bGroup = m_checkGroup.GetCheck();
    // A preview writes the lengths back, so a box with unreadable text shows the 1 that was used
    // for it. Apply skips this because the window is about to close.
    if (refresh) {
        ShowLength(m_editHSpacing, m_Settings.fHSpacing);
        ShowLength(m_editVSpacing, m_Settings.fVSpacing);
    }
    return true;
}

bool CQV_MivoDuplicateDialog::Build(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out)
{
    return Mivo_DuplicateGrid(objects, out, m_Settings);
}

// ---------------------------------------------------------------- about a centre

CQV_MivoRotatedDuplicateDialog::CQV_MivoRotatedDuplicateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoDuplicateDialogBase(pWorkspace, pPage)
{
    m_nOverlayKind = 2;
}

bool CQV_MivoRotatedDuplicateDialog::AttachControls()
{
    AttachControl(QV_FourCC("eDup"), &m_editTotalCopies);
    AttachControl(QV_FourCC("mDir"), &m_comboDirection);
    AttachControl(QV_FourCC("mRot"), &m_comboRotate);
    AttachControl(QV_FourCC("eDeg"), &m_editRotate);
    AttachControl(QV_FourCC("eHsp"), &m_editRotateHOffset);
    AttachControl(QV_FourCC("eVsp"), &m_editRotateVOffset);
    AttachControl(QV_FourCC("cGrp"), &m_checkGroup);
    return true;
}

bool CQV_MivoRotatedDuplicateDialog::InitControls()
{
    // The position of an entry is the value stored in the settings: 0 is evenly spaced and 1 is by
    // angle. The direction list works the same way, so neither order can change on its own.
    m_comboRotate.ResetContent();
    m_comboRotate.AddStringId(kDupTextEvenly);
    m_comboRotate.AddStringId(kDupTextByAngle);
    m_comboRotate.SetCurSel(0);
    m_comboDirection.ResetContent();
    m_comboDirection.AddStringId(kDupTextDirection0);
    m_comboDirection.AddStringId(kDupTextDirection1);
    m_comboDirection.SetCurSel(0);
    SetupCount(m_editTotalCopies);
    // Used for its change handler; the filter and the 1 to 360 arrows that suit an angle replace
    // those of a count right after.
    SetupCount(m_editRotate);
    m_editRotate.SetCharFilter(kDupFilterDecimal);
    m_editRotate.AttachArrows(0, 0, 1, 360, 1);
    SetupMeasure(m_editRotateHOffset);
    SetupMeasure(m_editRotateVOffset);
    return true;
}

void CQV_MivoRotatedDuplicateDialog::UpdateControls()
{
    CQV_MivoDuplicateDialogBase::UpdateControls();
    if (m_pPage) {
        CQV_Rect<double> bounds;
        m_pPage->m_Selection.GetBounds(bounds, 0);
        // The starting offset follows the height of the selection. For a height of 4 it is 3,
        // which, measured from the middle, puts the centre 1 beyond the bottom edge. An empty
        // selection gives 0.
        m_Settings.fVCentreOffset = m_pPage->m_Selection.GetCount() > 0 ? 0.75 * (bounds.bottom - bounds.top) : 0;
    }
    // Setting the mode it already has brings the even step into line with the number of copies
    // before it is shown.
    m_Settings.SetRotateMode(m_Settings.nRotateMode);
    m_editTotalCopies.SetInt(m_Settings.nCopies, false);
    m_editRotate.SetDouble(0, 2, false, m_Settings.fAngleStep);
    m_editRotate.Enable(m_Settings.nRotateMode == 1);
    ShowLength(m_editRotateHOffset, m_Settings.fHCentreOffset);
    ShowLength(m_editRotateVOffset, m_Settings.fVCentreOffset);
    m_checkGroup.SetCheck(m_Settings.bGroup);
    m_comboDirection.SetCurSel(m_Settings.nDirection);
    m_comboRotate.SetCurSel(m_Settings.nRotateMode);
}

int CQV_MivoRotatedDuplicateDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // Choosing a direction or a mode only renews the preview, which reads both lists itself; all
    // other commands go to the base.
    if (command == QV_FourCC("mDir") || command == QV_FourCC("mRot")) {
        Preview();
        return 0;
    }
    return CQV_MivoDuplicateDialogBase::OnCommand(command, pResult);
}

bool CQV_MivoRotatedDuplicateDialog::IsOwnBox(CQV_Control* pControl) const
{
    return pControl == &m_editTotalCopies || pControl == &m_editRotate || pControl == &m_editRotateHOffset ||
           pControl == &m_editRotateVOffset;
}

bool CQV_MivoRotatedDuplicateDialog::ReadValues(bool refresh)
{
    int64_t copies = m_Settings.nCopies;
    if (!ReadCount(m_editTotalCopies, kDupTextBadCount, &copies))
        return false;
    // The count has to be stored before SetRotateMode, which divides by it. With no entry
    // selected, the mode and the direction fall back to 0.
    m_Settings.nCopies = copies;
    m_Settings.SetRotateMode(int32_t(std::max<int64_t>(m_comboRotate.GetCurSel(), 0)));
    m_Settings.nDirection = int32_t(std::max<int64_t>(m_comboDirection.GetCurSel(), 0));
    if (m_Settings.nRotateMode == 0) {
        // The angle box is locked and just shows the result: 6 copies give 60.
        m_editRotate.Enable(false);
        m_editRotate.SetDouble(0, 2, false, 360.0 / double(copies));
    } else {
        m_editRotate.Enable(true);
        double angle = 0;
        // An unreadable angle counts as 0, which puts all the copies in the same place. Above one
        // turn, 725 becomes 5, while 720 becomes 360 and not 0.
        if (!m_editRotate.GetDoubleChecked(&angle) || !std::isfinite(angle))
            angle = 0;
        // A whole number of turns off; fmod keeps a huge typed angle from looping.
        if (angle > 360)
            angle = std::fmod(angle, 360.0) == 0 ? 360.0 : std::fmod(angle, 360.0);
        m_Settings.fAngleStep = angle;
    }
    m_Settings.fHCentreOffset = ReadLength(m_editRotateHOffset);
    m_Settings.fVCentreOffset = ReadLength(m_editRotateVOffset);
    m_Settings.bGroup = m_checkGroup.GetCheck();
    if (refresh) {
        ShowLength(m_editRotateHOffset, m_Settings.fHCentreOffset);
        ShowLength(m_editRotateVOffset, m_Settings.fVCentreOffset);
    }
    return true;
}

bool CQV_MivoRotatedDuplicateDialog::Build(const std::vector<CQV_MivoObject*>& objects,
                                           std::vector<CQV_MivoObject*>& out)
{
    return Mivo_DuplicateRotated(objects, out, m_Settings);
}
