/*
 * Keeps a distance, a corner index and a miter limit, and runs m_Offset with them when one
 * changes. Control events store the new value and call Rebuild, which puts the shapes in
 * m_Offset's cache on the mat as previews. OK builds once more in the final form, has the undo
 * copy of the page written and only then applies the cache. m_dDistance stays in inches whatever
 * unit the box shows, and BuildOffset converts it to document units. Once m_bEnded is set, late
 * edit events rebuild nothing.
 */
#include "app/ui/effects/CQV_MivoPathOffsetDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "toolkit/core/CQV_String.h"

namespace {

// The title of the message that a work budget refused the result.
constexpr unsigned long kOffsetRefusedTitleText = 24319;

enum : unsigned long {
    kOffsetTextUndoTitle = 4098,
    kOffsetTextMiter = 1306,
    kOffsetTextRound = 1307,
    kOffsetTextSquare = 1308,
};

constexpr int kOffsetFilterDecimal = 6;
// The operation measures in document units, 96 to the inch.
constexpr double kOffsetUnitsPerInch = 96.0;
// The slider reaches 3 inches.
constexpr long kOffsetSliderMax = 288;
// The largest miter limit the box offers.
constexpr double kOffsetMaxMiter = 10;

// Corner index of the list to the operation's join type: miter, round, square.
int32_t OffsetJoinType(int64_t index)
{
    // Miter at index 0 becomes 2, round stays 1 and square at index 2 becomes 0. An index outside
    // the list falls to 2, as miter does.
    return index == 1 ? 1 : index == 2 ? 0 : 2;
}

} // namespace

CQV_MivoPathOffsetDialog::CQV_MivoPathOffsetDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoPageWindow(pWorkspace, pPage)
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->DeactivateTools();
    Mivo_ResetModifyCount();
    if (m_pWorkspace && m_pPage)
        m_pUndoAction = m_pWorkspace->NewUndoAction(kOffsetTextUndoTitle, 0);
    // The copy of the page before the offset is written by OK, which alone changes the
    // page: a page of many points held the window for seconds before it showed.
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    if (m_pPage)
        m_pPage->NumberObjects();
}

CQV_MivoPathOffsetDialog::~CQV_MivoPathOffsetDialog()
{
    // The shapes on the mat belong to m_Offset, so they have to come off before that member is
    // destroyed.
    ClearOverlays();
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoPathOffsetDialog::AttachControls()
{
    AttachControl(QV_FourCC("slSz"), &m_sliderOffset);
    AttachControl(QV_FourCC("eSiz"), &m_editOffset);
    AttachControl(QV_FourCC("cIns"), &m_checkInset);
    AttachControl(QV_FourCC("mTyp"), &m_comboType);
    AttachControl(QV_FourCC("sMit"), &m_staticMiter);
    AttachControl(QV_FourCC("eMit"), &m_editMiter);
    // Both boxes report to OnBoxChanged. Older handlers are removed first, so attaching twice
    // still leaves one handler on each box.
    for (CQV_ControlEditBox* box : {static_cast<CQV_ControlEditBox*>(&m_editOffset), &m_editMiter}) {
        box->SetNotifyDialog(this, 0);
        box->m_OnChange.RemoveAllHandlers();
        box->m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoPathOffsetDialog::OnBoxChanged));
    }
    return true;
}

bool CQV_MivoPathOffsetDialog::InitControls()
{
    m_editOffset.SetCharFilter(kOffsetFilterDecimal);
    // This range holds when there is no document or its unit code is not 0 to 2; the known codes
    // get kOffsetSliderMax further down.
    m_sliderOffset.SetRange(0, 20, false);
    m_comboType.ResetContent();
    m_comboType.AddStringId(kOffsetTextMiter);
    m_comboType.AddStringId(kOffsetTextRound);
    m_comboType.AddStringId(kOffsetTextSquare);
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    if (!document)
        return false;
    // Limit and step are in the shown unit, with code 1 for millimetres and 2 for centimetres;
    // other codes keep the inch values. 200 mm and 20 cm are the same length, about 7.87 inches,
    // so the limit in inches differs from the metric one. The text must be kept equal to the
    // number, because TakeDistance tests the number and quotes the text.
    double max = 10, step = 0.1;
    m_strMaxDistance = "10 in";
    if (document->m_Units == 1) {
        max = 200;
        step = 5;
        m_strMaxDistance = "200 mm";
    } else if (document->m_Units == 2) {
        max = 20;
        step = 0.2;
        m_strMaxDistance = "20 cm";
    }
    m_dMaxShown = max;
    if (document->m_Units >= 0 && document->m_Units <= 2)
        m_sliderOffset.SetRange(0, kOffsetSliderMax, false);
    m_editOffset.AttachArrows(0, 0, 0.001, max, step);
    m_editMiter.SetCharFilter(kOffsetFilterDecimal);
    m_editMiter.AttachArrows(0, 0, 0, 10, 1);
    return true;
}

bool CQV_MivoPathOffsetDialog::UpdateControls()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    if (!document)
        return false;
    // Has to come before ShowDistance, which multiplies by the factor set here.
    SetUnits(document->m_Units);
    // The selection is handed to m_Offset once, and each later build works from what m_Offset then
    // holds.
    if (m_pPage)
        m_Offset.AddObjects(m_pPage->m_Selection.m_Objects, 0);
    m_dDistance = 0.1;
    PlaceSlider(m_dDistance);
    ShowDistance(m_dDistance, 2);
    m_comboType.SetCurSel(m_nCornerIndex);
    ShowMiterControls();
    m_editMiter.SetDouble(0, 2, false, m_dMiterLimit);
    Rebuild();
    return true;
}

bool CQV_MivoPathOffsetDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

int CQV_MivoPathOffsetDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("cIns"))
        OnInsetChanged();
    else if (command == QV_FourCC("mTyp"))
        OnTypeChanged();
    else if (command == QV_FourCC("slSz"))
        OnSliderChanged();
    else if (command == QV_FourCC("ok  "))
        OnOK();
    else if (command == QV_FourCC("not!"))
        Close(int64_t(QV_FourCC("not!")));
    else
        return 0;
    return 1;
}

int CQV_MivoPathOffsetDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // The same edit can arrive here and through m_OnChange. The handlers compare with the value in
    // force, so a repeat of the same number causes no second rebuild.
    return OnEditEnd(pControl) ? 1 : 0;
}

bool CQV_MivoPathOffsetDialog::OnEditEnd(CQV_Control* pControl)
{
    if (pControl == &m_editOffset) {
        OnSizeEdited();
        return true;
    }
    if (pControl == &m_editMiter) {
        OnMiterEdited();
        return true;
    }
    return false;
}

void CQV_MivoPathOffsetDialog::OnBoxChanged(CQV_ControlEditBox* pBox)
{
    OnEditEnd(pBox);
}

bool CQV_MivoPathOffsetDialog::OnClose()
{
    // The close box is Cancel: the previews go, the page stays as it was, and the
    // end of editing that closing reports rebuilds nothing.
    m_bEnded = true;
    ClearOverlays();
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
    return CQV_Dialog::OnClose();
}

void CQV_MivoPathOffsetDialog::SetUnits(int32_t units)
{
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    // The factor is the number of shown units in an inch: with 25.4 for millimetres, 0.1 inch is
    // shown as 2.54. ShowDistance multiplies by it, and what the user types is divided by it.
    mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &suffix);
    m_editOffset.SetUnits(suffix, false);
}

bool CQV_MivoPathOffsetDialog::BuildOffset(bool final)
{
    QV_OFFSET_SETTINGS settings;
    settings.nJoinType = OffsetJoinType(m_nCornerIndex);
    settings.fMiterLimit = std::max(0.0, m_dMiterLimit);
    // An inset is the same distance with its sign turned: 0.1 inch gives 9.6 units, or -9.6 with
    // the box ticked. m_dDistance itself stays at zero or above.
    settings.fDistance = m_dDistance * kOffsetUnitsPerInch * (m_checkInset.GetCheck() ? -1.0 : 1.0);
    // Refitting is left out of previews, so OK has to build again and cannot simply apply the last
    // preview.
    settings.bRefit = final ? 1 : 0;
    return m_Offset.OffsetEach(settings);
}

bool CQV_MivoPathOffsetDialog::TakeDistance(double shown)
{
    // Both ends are allowed. The comparison is in the shown unit, so callers pass the number as
    // typed, before dividing by m_dUnitFactor.
    if (shown >= 0 && shown <= m_dMaxShown)
        return true;
    Mivo_MessageBox(this, "Path Offset", "The offset must be from 0 to %s.", m_strMaxDistance.c_str());
    // The box shows the offset that stays in force.
    ShowDistance(m_dDistance, 3);
    return false;
}

bool CQV_MivoPathOffsetDialog::TakeMiter(double v)
{
    if (v >= 0 && v <= kOffsetMaxMiter)
        return true;
    Mivo_MessageBox(this, "Path Offset", "The miter limit must be from 0 to %g.", kOffsetMaxMiter);
    m_editMiter.SetDouble(0, 2, false, m_dMiterLimit);
    return false;
}

void CQV_MivoPathOffsetDialog::TellRefusal(bool again)
{
    const std::string& why = m_Offset.m_strRefusal;
    // Rebuild passes false, so dragging the slider through many refused distances with the same
    // reason shows one message. OK passes true and is told again; a new reason is told either way.
    if (why.empty() || (!again && why == m_strToldRefusal))
        return;
    m_strToldRefusal = why;
    Mivo_MessageBox(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, CQV_String(kOffsetRefusedTitleText).GetString(),
                    "%s", why.c_str());
}

void CQV_MivoPathOffsetDialog::Rebuild()
{
    if (m_bEnded)
        return;
    if (!BuildOffset(false)) {
        // Nothing is previewed: the previous distance's preview would mislead.
        if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr) {
            mat->ClearPreviewObjects(false);
            m_pWorkspace->UpdateMatView(0);
        }
        TellRefusal(false);
        return;
    }
    // Counts successful builds, including those with no mat to draw on.
    ++m_nRebuilds;
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat)
        return;
    // The operation keeps owning its results.
    mat->ClearPreviewObjects(false);
    // Entries without a result or a shape are skipped. The old previews are cleared before this
    // loop and the view is updated after it, so shapes of two builds are not shown together.
    for (auto& item : m_Offset.m_Cache)
        if (item.second && item.second->pShape)
            mat->AddPreviewObject(item.second->pShape, 0);
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoPathOffsetDialog::OnInsetChanged()
{
    // Switching between inset and outset starts again from a default distance, 0.05 or 0.1 inch,
    // in place of the one set before.
    m_dDistance = m_checkInset.GetCheck() ? 0.05 : 0.1;
    PlaceSlider(m_dDistance);
    ShowDistance(m_dDistance, 2);
    Rebuild();
}

void CQV_MivoPathOffsetDialog::OnTypeChanged()
{
    // A negative index, as for no selection, is taken as 0, the miter style. The miter controls
    // are shown for that style alone.
    const int64_t index = std::max<int64_t>(m_comboType.GetCurSel(), 0);
    m_staticMiter.Show(index == 0);
    m_editMiter.Show(index == 0);
    if (index == m_nCornerIndex)
        return;
    m_nCornerIndex = index;
    Rebuild();
}

void CQV_MivoPathOffsetDialog::PlaceSlider(double inches)
{
    // The slider reports every move, the dialog's own too: those are not the user's.
    m_bPlacingSlider = true;
    // The cast drops the fraction: 0.1 inch is 9.6 and lands on 9, which reads back as 0.09375.
    // Without the flag around this call, OnSliderChanged would store that in place of the exact
    // distance. The flag also covers a typed 5 inches, which asks for 480 on a slider that ends at
    // 288.
    m_sliderOffset.SetPos(long(inches * kOffsetUnitsPerInch), false);
    m_bPlacingSlider = false;
}

void CQV_MivoPathOffsetDialog::OnSliderChanged()
{
    if (m_bPlacingSlider)
        return;
    // Position 48 stands for 0.5 inch. The box is rewritten even if the distance is unchanged, but
    // the rebuild is saved.
    const double candidate = double(m_sliderOffset.GetPos()) / kOffsetUnitsPerInch;
    ShowDistance(candidate, 2);
    if (candidate == m_dDistance)
        return;
    m_dDistance = candidate;
    Rebuild();
}

void CQV_MivoPathOffsetDialog::OnSizeEdited()
{
    double v = 0;
    // Unreadable and non-finite input ends here without a message from this dialog; a readable
    // number out of range gets the one in TakeDistance.
    if (!m_editOffset.GetDoubleChecked(&v) || !std::isfinite(v) || !TakeDistance(v))
        return;
    // A typed 5 mm becomes about 0.19685 inch and puts the slider on 18, while m_dDistance keeps
    // the unrounded value.
    const double inches = v / m_dUnitFactor;
    PlaceSlider(inches);
    ShowDistance(inches, 3);
    if (inches == m_dDistance)
        return;
    m_dDistance = inches;
    Rebuild();
}

void CQV_MivoPathOffsetDialog::OnMiterEdited()
{
    double v = 0;
    if (!m_editMiter.GetDoubleChecked(&v) || !std::isfinite(v) || v == m_dMiterLimit || !TakeMiter(v))
        return;
    m_dMiterLimit = v;
    Rebuild();
}

void CQV_MivoPathOffsetDialog::OnOK()
{
    // The boxes are read again, so a number typed just before OK counts even if no edit event has
    // brought it in. Both must pass before either is stored.
    double size = 0, miter = 0;
    if (!m_editOffset.GetDoubleChecked(&size) || !std::isfinite(size))
        return;
    if (!m_editMiter.GetDoubleChecked(&miter) || !std::isfinite(miter))
        return;
    if (!TakeDistance(size) || !TakeMiter(miter))
        return;
    m_dMiterLimit = miter;
    m_dDistance = size / m_dUnitFactor;
    if (!BuildOffset(true)) {
        // Refused by its budget: the page stays as it was and the window open.
        TellRefusal(true);
        return;
    }
    bool any = false;
    // The cache can hold entries without a shape, so its size alone does not tell whether there is
    // something to apply.
    for (auto& item : m_Offset.m_Cache)
        any = any || (item.second && item.second->pShape);
    if (!any) {
        // Nothing to offset (no selection, or only pictures): no empty undo step.
        ClearOverlays();
        // The action goes before Close, which gets the ok code here and would otherwise pass on an
        // action for a page that did not change.
        delete m_pUndoAction;
        m_pUndoAction = nullptr;
        Close(int64_t(QV_FourCC("ok  ")));
        return;
    }
    // Cancelled while the copy was written: the page and the window stay as they are.
    if (!Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, false))
        return;
    ClearOverlays();
    // ApplyEach can delete source objects, so the selection lets go of them first. m_Offset does
    // not need it any more, having its own cache.
    if (m_pPage) {
        m_pPage->m_Selection.UpdateLayers(2);
        m_pPage->m_Selection.Clear();
    }
    // Glyphs go into new groups and their texts are deleted; the other sources keep
    // their place and get their companions rebuilt.
    std::vector<CQV_MivoObject*> kept;
    // Owners are picked before ApplyEach because a deleted one could no longer be asked for its
    // type. Glyphs are left out, and so are owners whose result has no subpaths, since
    // UpdateEffects below must meet only objects that still exist.
    for (auto& item : m_Offset.m_Cache)
        if (item.second && item.second->pOwner && item.second->pOwner->m_Type != kMivoTypeGlyph &&
            item.second->pShape && item.second->pShape->m_PathList.GetSubPathCount() > 0)
            kept.push_back(item.second->pOwner);  // an erased one is deleted by ApplyEach
    m_Offset.ApplyEach();
    for (CQV_MivoObject* owner : kept)
        owner->UpdateEffects();
    // The constructor reset this count; the ways out that leave the page unchanged do not add to
    // it.
    Mivo_AddModifyCount(1);
    Close(int64_t(QV_FourCC("ok  ")));
}

void CQV_MivoPathOffsetDialog::Close(int64_t code)
{
    m_bEnded = true;
    ClearOverlays();
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, code == int64_t(QV_FourCC("ok  ")),
                               CQV_UndoAction_Mivo::kModeSnapshot);
    EndDialog(code);
}

void CQV_MivoPathOffsetDialog::ClearOverlays()
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ClearPreviewObjects(false);
}

void CQV_MivoPathOffsetDialog::ShowDistance(double inches, int64_t decimals)
{
    m_editOffset.SetDouble(0, decimals, false, inches * m_dUnitFactor);
}

void CQV_MivoPathOffsetDialog::ShowMiterControls()
{
    m_staticMiter.Show(m_nCornerIndex == 0);
    m_editMiter.Show(m_nCornerIndex == 0);
}
