/*
 * Casts a shadow of the selected objects from a light position and adds it to the page behind
 * them, leaving the sources in place. GetRefusal rejects lights that give no usable projection,
 * and Apply runs the shadow curve only after that test. NewResultGroup cuts and colours the shadow
 * for the preview, and Commit inserts a group made by the same method, so both show the same
 * shape. The dialog writes the light, view, colour and cut-out choices straight into the effect's
 * settings.
 */
#include "app/ui/effects/CQV_MivoFxCastShadow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

// Keeps the selection's own list beside the entries the base class makes, because Commit needs the
// selected objects themselves to find the page, the stacking position and what to reselect. A null
// selection leaves the list empty.
bool CQV_MivoFxCastShadow::SetObjects(CQV_MivoSelection* pSelection, int flags)
{
    m_Selected.clear();
    if (pSelection)
        m_Selected = pSelection->m_Objects;
    return CQV_MivoFx::SetObjects(pSelection, flags);
}

bool CQV_MivoFxCastShadow::Apply()
{
    ClearResults();
    // Comes after ClearResults, so a refused light leaves no shadow from earlier settings behind.
    if (GetRefusal() != 0)
        return false;
    m_Curve.m_pLight = m_Settings.m_Light;
    return ApplyCurve(m_Curve);
}

unsigned long CQV_MivoFxCastShadow::GetRefusal() const
{
    const double U = Mivo_UnitsPerInch;
    const double h = (m_Bounds[3] - m_Bounds[1]) * U;
    const double* light = m_Settings.m_Light;
    if (!(h > 0) || !std::isfinite(h))
        return QV_FX_TEXT_NO_WIDTH_OR_HEIGHT;
    // The checks below only use the second and third values, so a bad first one would otherwise
    // get through to the curve.
    for (double v : {light[0], light[1], light[2]})
        if (!std::isfinite(v))
            return QV_FX_TEXT_OUT_OF_RANGE;
    // The light's height above the ground; the selection's points lie at 0 to h.
    const double lightHeight = light[1] * U + h;
    const double margin = 1e-6 * h;
    // A point level with the light would make the divisor below zero, so the whole band from
    // ground to top is refused, with a small margin relative to the height. For a selection 2
    // inches high, a second light value from -2 to 0 is refused, while 1 (above the top) and -3
    // (below the ground) pass this test.
    if (lightHeight >= -margin && lightHeight <= h + margin)
        return QV_FX_TEXT_LIGHT_REFUSED;
    // Depth of a point's shadow, lz * height / (light height - height), runs from 0
    // at the ground to its value at the top without a turn between them.
    const double F = 0.9 * h + 0.5 * h;
    const double topDepth = light[2] * U * h / (lightHeight - h);
    // As depth has no turn, its smallest value is at one of the two ends, 0 or topDepth. With the
    // light one selection height above the top, a third value of minus one height gives a depth of
    // -h, and -h + 1.4h passes; minus one and a half heights gives -0.1h and is refused. The
    // negated comparison refuses NaN too.
    if (!(std::min(0.0, topDepth) + F > 1e-9 * F))
        return QV_FX_TEXT_LIGHT_REFUSED;
    return 0;
}

CQV_MivoObjectGroup* CQV_MivoFxCastShadow::NewResultGroup()
{
    // The preview is the shadow OK adds: cut where the objects lie when asked, in its colour.
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    RecentreGroup(group);
    if (m_Settings.m_bRemoveForeground && group) {
        std::vector<CQV_MivoObject*> leaves;
        for (auto& entry : m_Objects)
            leaves.push_back(entry.first);
        // One source is cut out as it is; several as their union.
        std::unique_ptr<CQV_MivoObjectShape> united(leaves.size() > 1 ? QV_ClipperUnionAll(leaves, false) : nullptr);
        // A single source is only borrowed, while a union is owned by the smart pointer and freed
        // at the end of this block. With no sources, or when the union fails, this is null and the
        // shadow stays uncut.
        CQV_MivoObject* front = leaves.size() == 1 ? leaves[0] : united.get();
        if (front) {
            // Iterates over a copy, since the loop inserts into and removes from the group's own
            // child list.
            const std::vector<CQV_MivoObject*> parts = group->m_Children;
            for (CQV_MivoObject* part : parts) {
                CQV_MivoObjectShape* cut = QV_ClipperBoolean(part, front, kQvClipAMinusB, true);
                // A clipper failure keeps the part whole rather than lose it.
                if (!cut)
                    continue;
                const bool empty = cut->m_PathList.GetSubPathCount() == 0;
                // The cut piece goes in at the part's index before the part is removed, which
                // keeps the stacking order. A part wholly covered by the sources leaves an empty
                // result, and then both are deleted.
                if (!empty)
                    group->InsertChild(cut, group->GetChildIndex(part));
                else
                    delete cut;
                part->RemoveFromParent();
                delete part;
            }
        }
    }
    // Done after the cutting so that the new pieces are coloured as well. A null group yields an
    // empty list here.
    for (CQV_MivoObject* part : group ? group->m_Children : std::vector<CQV_MivoObject*>()) {
        part->SetFillType(1);
        part->SetFillColor(m_Settings.m_Color);
        part->SetStrokeColor(m_Settings.m_Color);
    }
    if (group)
        group->RecomputeBounds();
    return group;
}

bool CQV_MivoFxCastShadow::Commit(CQV_UndoAction_Mivo*)
{
    CQV_MivoPage* page = nullptr;
    for (CQV_MivoObject* o : m_Selected)
        if (o && o->m_pPage) {
            page = o->m_pPage;
            break;
        }
    CQV_MivoObjectGroup* group = NewResultGroup();

    // Directly behind the backmost selected object (or the outermost group holding it).
    CQV_MivoObject* reference = nullptr;
    if (page) {
        // The order numbers must be current before they are compared; the lowest one marks the
        // backmost object.
        page->NumberObjects();
        for (CQV_MivoObject* o : m_Selected)
            if (o && o->m_pParent && (!reference || o->m_OrderNumber < reference->m_OrderNumber))
                reference = o;
    }
    // Climbs out of nested groups so that the shadow does not become a member of one, and stops
    // below a folder or the root, so it stays in the same folder as the object.
    while (reference && reference->m_pParent && reference->m_pParent->m_pParent &&
           reference->m_pParent->m_Type != kMivoTypeFolder && reference->m_pParent->m_Type != kMivoTypeRoot)
        reference = reference->m_pParent;
    bool inserted = false;
    // A shadow that was cut away completely has no children left and is not inserted.
    if (group && !group->m_Children.empty() && reference) {
        group->RecomputeBounds();
        CQV_MivoObject* parent = reference->m_pParent;
        group->SetPageRecursive(page);
        // Taking the reference's own index places the shadow just behind it; the lower limit of 0
        // covers an index of -1.
        inserted = parent->InsertChild(group, std::max<int64_t>(parent->GetChildIndex(reference), 0));
        if (inserted)
            page->NoteObjectInserted(group);
    }
    // Once inserted, the group belongs to the page's tree. In every other case it is still owned
    // here, and deleting a null group does nothing.
    if (!inserted)
        delete group;
    // The sources stay on the page and stay selected.
    if (page)
        for (CQV_MivoObject* o : m_Selected)
            if (o && o->m_pPage == page)
                page->m_Selection.Add(o, false, false);
    m_Objects.clear();
    return true;
}

// ---- dialog

namespace {

// Index i in these two tables must match index i of the edit box arrays and of the light and view
// settings.
constexpr uint64_t kCastShadowLightTags[3] = {QV_FourCC("eOfx"), QV_FourCC("eOfy"), QV_FourCC("eOfz")};
constexpr uint64_t kCastShadowViewTags[3] = {QV_FourCC("eOvx"), QV_FourCC("eOvy"), QV_FourCC("eOvz")};

} // namespace

CQV_MivoFxDialog_CastShadow::CQV_MivoFxDialog_CastShadow(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 6;
}

bool CQV_MivoFxDialog_CastShadow::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    for (int i = 0; i < 3; ++i) {
        AttachControl(kCastShadowLightTags[i], m_editLight[i]);
        AttachControl(kCastShadowViewTags[i], m_editView[i]);
    }
    AttachControl(QV_FourCC("bCol"), &m_buttonColor);
    AttachControl(QV_FourCC("cRmf"), &m_checkRemoveForeground);
    return true;
}

bool CQV_MivoFxDialog_CastShadow::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    // The objects' own geometry: the shadow keeps their curves.
    delete m_pFx;
    // Replaces whatever effect the base class set up, so the objects have to be handed over again
    // with this effect's own flags.
    m_pFx = new CQV_MivoFxCastShadow();
    m_pFx->SetObjects(m_pSelection, 0);
    for (int i = 0; i < 3; ++i) {
        SetupEditBox(*m_editLight[i], QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
        SetupEditBox(*m_editView[i], QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    }
    return true;
}

// The numbers go out unconverted, with three decimals: light values are inches whatever units the
// document uses.
void CQV_MivoFxDialog_CastShadow::ShowValues()
{
    const CQV_MivoFxCastShadowSettings& s = CastShadow()->m_Settings;
    for (int i = 0; i < 3; ++i) {
        m_editLight[i]->SetDouble(0, 3, false, s.m_Light[i]);
        m_editView[i]->SetDouble(0, 3, false, s.m_View[i]);
    }
}

void CQV_MivoFxDialog_CastShadow::LoadFromSettings()
{
    if (!m_pFx)
        return;
    ShowValues();
    m_buttonColor.SetColor(CastShadow()->m_Settings.m_Color, true);
    m_checkRemoveForeground.SetCheck(CastShadow()->m_Settings.m_bRemoveForeground);
    if (g_bAutoPreview)
        UpdatePreview();
}

// Ties each box to its field, so saving and editing share one mapping. Null means the control is
// not one of the six value boxes.
double* CQV_MivoFxDialog_CastShadow::ValueOf(CQV_Control* pControl)
{
    CQV_MivoFxCastShadowSettings& s = CastShadow()->m_Settings;
    for (int i = 0; i < 3; ++i) {
        if (pControl == m_editLight[i])
            return &s.m_Light[i];
        if (pControl == m_editView[i])
            return &s.m_View[i];
    }
    return nullptr;
}

bool CQV_MivoFxDialog_CastShadow::SaveToSettings()
{
    if (!m_pFx)
        return false;
    for (int i = 0; i < 3; ++i)
        for (CQV_ControlEditBox* box : {m_editLight[i], m_editView[i]}) {
            double v = 0;
            // ValueOf cannot return null here, because the boxes come from the same arrays it
            // searches. Unreadable or infinite input keeps the stored value.
            if (box->GetDoubleChecked(&v) && std::isfinite(v))
                *ValueOf(box) = v;
        }
    CQV_MivoFxCastShadowSettings& s = CastShadow()->m_Settings;
    m_buttonColor.GetColor(&s.m_Color);
    s.m_bRemoveForeground = m_checkRemoveForeground.GetCheck();
    return true;
}

int CQV_MivoFxDialog_CastShadow::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    double* value = ValueOf(pControl);
    if (!value)
        return 0;
    // The cast is valid because ValueOf has already matched the control to one of the edit boxes.
    auto* box = static_cast<CQV_ControlEditBox*>(pControl);
    double v = 0;
    if (box->GetDoubleChecked(&v) && std::isfinite(v))
        *value = v;
    // Written back in either case: accepted input is shown in the standard format, and rejected
    // text is replaced by the value still in force.
    box->SetDouble(0, 3, false, *value);
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

int CQV_MivoFxDialog_CastShadow::OnCommand(uint64_t command, int64_t* pResult)
{
    // The base class goes first, and a command it handles ends here; only the colour button and
    // the cut-out box are left for this dialog.
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    if (!m_pFx)
        return 0;
    if (command == QV_FourCC("bCol")) {
        m_buttonColor.GetColor(&CastShadow()->m_Settings.m_Color);
    } else if (command == QV_FourCC("cRmf")) {
        CastShadow()->m_Settings.m_bRemoveForeground = m_checkRemoveForeground.GetCheck();
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}
