/*
 * Builds a drop shadow from a selection and runs the dialog that edits it. SetObjects reduces the
 * selection to one source silhouette, and Apply derives a moved, cut and coloured shadow from it
 * as often as the settings change, without altering the source. The gap outline is kept between
 * runs because it depends on the source and the inset alone. The dialog writes its boxes into the
 * effect's settings, shows a copy of the result on the mat, and on OK takes the shadow out of the
 * effect and inserts it into the page. SetObjects therefore has to come before Apply, and Apply
 * before TakeShadow or NewResultGroup.
 */
#include "app/ui/effects/CQV_MivoFxDropShadow.h"

#include <cmath>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/effects/CQV_MivoFxPlacement.h"

namespace {

// The order index that makes the gap outline count as lying in front of everything.
constexpr int64_t kDropShadowFrontOrder = 9999999;

// The copy belongs to the caller; a null object gives null.
CQV_MivoObjectShape* DropShadowCopyOf(CQV_MivoObject* pObject)
{
    if (!pObject)
        return nullptr;
    auto* copy = static_cast<CQV_MivoObjectShape*>(pObject->CopyAsShape(0));
    copy->RecomputeBounds();
    return copy;
}

} // namespace

CQV_MivoFxDropShadow::~CQV_MivoFxDropShadow()
{
    delete m_pShadow;
    delete m_pSource;
    delete m_pInsetOutline;
}

// Takes ownership of the shape and deletes the one before it; null just drops the shadow. Passing
// the shape already held has to do nothing, or it would be deleted and then kept.
void CQV_MivoFxDropShadow::ReplaceShadow(CQV_MivoObjectShape* pShadow)
{
    if (pShadow == m_pShadow)
        return;
    delete m_pShadow;
    m_pShadow = pShadow;
}

bool CQV_MivoFxDropShadow::SetObjects(CQV_MivoSelection* pSelection, int flags)
{
    // Apply compares this only with insets above 0, so -10 never matches and the first gap after a
    // change of objects is built from the new source.
    m_LastInset = -10.0;
    CQV_MivoFx::SetObjects(pSelection, flags);
    delete m_pSource;
    m_pSource = nullptr;
    delete m_pInsetOutline;
    m_pInsetOutline = nullptr;
    if (!pSelection)
        return false;
    // A copy of the list, because expanding a group below rewrites it and the selection itself
    // must stay as it is.
    std::vector<CQV_MivoObject*> objects = pSelection->m_Objects;
    // A single group or text has no geometry of its own: the union of its leaves is
    // its silhouette.
    if (objects.size() == 1 && !objects[0]->m_Children.empty()) {
        // The pointer is saved before the list is cleared to receive the leaves. A group with
        // three leaves goes on to the union, one with a single leaf to the plain copy, and one
        // with none leaves no source, so the result is false.
        CQV_MivoObject* only = objects[0];
        objects.clear();
        CQV_MivoObjectUtilsBase::CollectObjectsWithPathsFrom(only, objects);
    }
    if (objects.size() >= 2)
        m_pSource = QV_ClipperUnionAll(objects, true);
    else if (objects.size() == 1)
        m_pSource = DropShadowCopyOf(objects[0]);
    if (m_pSource)
        m_pSource->RecomputeBounds();
    return m_pSource != nullptr;
}

bool CQV_MivoFxDropShadow::Apply()
{
    ClearResults();
    m_strBudgetRefusal.clear();
    if (!m_pSource)
        return false;
    const CQV_MivoFxDropShadowSettings& s = m_Settings;
    // Each run moves a fresh copy, so offsets don't add up: two runs at 0.1 still give a shadow
    // 0.1 from the source.
    CQV_MivoObjectShape* shadow = DropShadowCopyOf(m_pSource);
    // Moved from the silhouette's own place: the shadow is the union shifted by the
    // offset, whatever strokes widen the selection's box.
    shadow->Translate(kMivoXfStore | kMivoXfNoParentBounds, s.m_XOffset, s.m_YOffset);
    shadow->UpdateBounds();
    ReplaceShadow(shadow);

    // The part under the silhouette is taken out of the shadow. When the cut gives no shape, the
    // whole shadow stays.
    if (!s.m_bPreview && s.m_bRemoveForeground) {
        if (CQV_MivoObjectShape* cut = QV_ClipperBoolean(m_pSource, m_pShadow, kQvClipBMinusA, true))
            ReplaceShadow(cut);
    }
    m_pShadow->SetFillType(1);
    m_pShadow->SetFillColor(s.m_Color);

    if (s.m_Inset > 0) {
        // Only a new inset costs an offset run. Going from 0.2 to 0 and back to 0.2, or changing
        // the colour at 0.2, reuses the outline and leaves m_nOutlineRuns unchanged.
        if (s.m_Inset != m_LastInset) {
            delete m_pInsetOutline;
            QV_OFFSET_SETTINGS offset;
            offset.fDistance = s.m_Inset * Mivo_UnitsPerInch;
            CQV_MivoObjectUtilsOffset outliner;
            m_pInsetOutline = outliner.OffsetObject(m_pSource, offset);
            m_strInsetRefusal = outliner.m_strRefusal;
            ++m_nOutlineRuns;
            if (m_pInsetOutline)
                m_pInsetOutline->m_OrderNumber = kDropShadowFrontOrder;
        }
        // Recorded even after a refusal: the same inset is then refused again from the stored text
        // without repeating the work.
        m_LastInset = s.m_Inset;
        // An inset outline its work budget refused: no shadow, and the window says why.
        if (!m_strInsetRefusal.empty()) {
            ReplaceShadow(nullptr);
            m_strBudgetRefusal = m_strInsetRefusal;
            return false;
        }
        // Without an outline the silhouette itself does the cutting, so the shadow ends at the
        // objects' edge with no gap.
        CQV_MivoObject* front = m_pInsetOutline ? static_cast<CQV_MivoObject*>(m_pInsetOutline) : m_pSource;
        // The preview skips the refit of the cut outline.
        if (CQV_MivoObjectShape* cut = QV_ClipperBoolean(front, m_pShadow, kQvClipBMinusA, !s.m_bPreview)) {
            // The cut is a new shape that replaces the coloured one, so it needs its own fill.
            cut->SetFillType(1);
            cut->SetFillColor(s.m_Color);
            ReplaceShadow(cut);
        }
    }
    m_pShadow->RecomputeBounds();
    return true;
}

// The group gets a copy, so a preview still on the mat is unaffected when the next Apply deletes
// m_pShadow.
CQV_MivoObjectGroup* CQV_MivoFxDropShadow::NewResultGroup()
{
    auto* group = new CQV_MivoObjectGroup();
    if (m_pShadow) {
        group->AddChild(DropShadowCopyOf(m_pShadow));
        CQV_MivoObject* copy = group->m_Children.back();
        copy->SetFillType(1);
        copy->SetFillColor(m_Settings.m_Color);
        group->RecomputeBounds();
    }
    return group;
}

// Clearing the member passes ownership on: neither the destructor nor a later Apply deletes the
// shape, and a second call returns null.
CQV_MivoObjectShape* CQV_MivoFxDropShadow::TakeShadow()
{
    CQV_MivoObjectShape* shadow = m_pShadow;
    m_pShadow = nullptr;
    return shadow;
}

// ---- dialog

CQV_MivoFxDialog_DropShadow::CQV_MivoFxDialog_DropShadow(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 7;
}

bool CQV_MivoFxDialog_DropShadow::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eOfx"), &m_editXOffset);
    AttachControl(QV_FourCC("eOfy"), &m_editYOffset);
    AttachControl(QV_FourCC("eIns"), &m_editInset);
    AttachControl(QV_FourCC("bCol"), &m_buttonColor);
    AttachControl(QV_FourCC("cRmf"), &m_checkRemoveForeground);
    return true;
}

bool CQV_MivoFxDialog_DropShadow::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    // The silhouette is built from the objects themselves, not flattened copies.
    delete m_pFx;
    // Shadow() casts m_pFx without a check, so this type has to be in place before settings are
    // loaded, saved or previewed.
    m_pFx = new CQV_MivoFxDropShadow();
    m_pFx->SetObjects(m_pSelection, 0);
    SetupEditBox(m_editXOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    SetupEditBox(m_editYOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    SetupEditBox(m_editInset, QV_EDIT_FILTER_DECIMAL, 0, 100, 0.1);
    return true;
}

void CQV_MivoFxDialog_DropShadow::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editXOffset, &m_editYOffset, &m_editInset})
        box->SetUnits(suffix, false);
}

void CQV_MivoFxDialog_DropShadow::LoadFromSettings()
{
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxDropShadowSettings& s = Shadow()->m_Settings;
    ShowLength(m_editXOffset, s.m_XOffset, 3);
    ShowLength(m_editYOffset, s.m_YOffset, 3);
    ShowLength(m_editInset, s.m_Inset, 3);
    m_buttonColor.SetColor(s.m_Color, true);
    m_checkRemoveForeground.SetCheck(s.m_bRemoveForeground);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_DropShadow::SaveToSettings()
{
    CQV_MivoFxDropShadowSettings& s = Shadow()->m_Settings;
    double v = 0;
    // An empty box keeps the value before it.
    if (ReadLength(m_editXOffset, &v))
        s.m_XOffset = v;
    if (ReadLength(m_editYOffset, &v))
        s.m_YOffset = v;
    if (ReadLength(m_editInset, &v) && v >= 0)
        s.m_Inset = v;
    m_buttonColor.GetColor(&s.m_Color);
    s.m_bRemoveForeground = m_checkRemoveForeground.GetCheck();
    return true;
}

int CQV_MivoFxDialog_DropShadow::OnEditEnd(CQV_Control* pControl)
{
    CQV_ControlEditBoxMeasure* box = nullptr;
    double* field = nullptr;
    CQV_MivoFxDropShadowSettings& s = Shadow()->m_Settings;
    if (pControl == &m_editXOffset)
        box = &m_editXOffset, field = &s.m_XOffset;
    else if (pControl == &m_editYOffset)
        box = &m_editYOffset, field = &s.m_YOffset;
    else if (pControl == &m_editInset)
        box = &m_editInset, field = &s.m_Inset;
    if (!box)
        return 0;
    double v = 0;
    if (ReadLength(*box, &v) && (box != &m_editInset || v >= 0)) {
        *field = v;
        ShowLength(*box, v, 3);
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

int CQV_MivoFxDialog_DropShadow::OnCommand(uint64_t command, int64_t* pResult)
{
    // The base gets the command first, and what it handles isn't looked at again here.
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    if (command == QV_FourCC("bCol")) {
        OnColorChanged();
        return 1;
    }
    if (command == QV_FourCC("cRmf")) {
        Shadow()->m_Settings.m_bRemoveForeground = m_checkRemoveForeground.GetCheck();
        if (g_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    return 0;
}

void CQV_MivoFxDialog_DropShadow::OnColorChanged()
{
    m_buttonColor.GetColor(&Shadow()->m_Settings.m_Color);
    if (g_bAutoPreview)
        UpdatePreview();
}

void CQV_MivoFxDialog_DropShadow::UpdatePreview()
{
    CQV_MivoFxDropShadow* fx = Shadow();
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!fx || !mat)
        return;
    // Built as OK builds it, the foreground removed and the gap refitted: the preview is
    // the shadow OK adds.
    fx->m_Settings.m_bPreview = false;
    const bool built = fx->Apply();
    // The old preview goes whatever the build gave, so a refused or empty result doesn't leave the
    // previous shadow on the mat.
    mat->ClearPreviewObjects(true);
    if (!CheckBudget(false)) {
        m_pWorkspace->UpdateMatView(2);
        return;
    }
    // Beneath the page's objects, as the shadow will lie.
    if (built && fx->GetShadow())
        mat->AddPreviewObject(fx->NewResultGroup(), 1);
    m_pWorkspace->UpdateMatView(2);
}

bool CQV_MivoFxDialog_DropShadow::OnOK()
{
    // Reads the boxes again, so a value typed without ending the edit still counts.
    if (!SaveToSettings())
        return false;
    CQV_MivoFxDropShadow* fx = Shadow();
    fx->m_Settings.m_bPreview = false;
    ClearPreviewObjects();
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    // Held by a smart pointer until the page has it: the early returns below, or a missing page,
    // delete the shape. It is released only after the insertion succeeded.
    std::unique_ptr<CQV_MivoObjectShape> shadow(fx->Apply() ? fx->TakeShadow() : nullptr);
    // Refused by its work budget: the page stays as it was and the window open.
    if (!CheckBudget(true))
        return false;
    if (shadow && page) {
        shadow->SetName(CQV_String("Shadow"));
        if (!Mivo_InsertBehindSelection(page, m_pSelection, shadow.get(), m_pUndoAction))
            return false;
        shadow.release();
    } else {
        // Nothing to add: no empty step.
        delete m_pUndoAction;
        // Nulled after the delete so that nothing later uses the discarded undo action.
        m_pUndoAction = nullptr;
    }
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->UpdatePropertiesPanel();
    }
    return true;
}
