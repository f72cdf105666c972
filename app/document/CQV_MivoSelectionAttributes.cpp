// The appearance of the selected objects: common values for the panels, setters that
// reach every entry, and the undo recording of the entries before they change.

#include <cmath>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionCommon_p.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

using mivo_selection_common::PatternOf;
using mivo_selection_common::ValuesDiffer;

// The common value of one attribute over the entries; `mixed` (when given) replaces the
// out value on a difference.
template <typename T, typename Getter>
int CommonValue(const std::vector<CQV_MivoObject*>& entries, T& out, const T* mixed, Getter&& get)
{
    // With no entries, `out` is left as the caller set it, so a value assigned before the call
    // survives. CaptureAppearance relies on this for its starting values.
    if (entries.empty())
        return 1;
    // Without a `mixed` value a difference leaves the first entry's value in `out`. Stroke widths
    // 1.0 and 2.0 answer 2 with 1.0 in `out`, so a caller has to read the answer before it treats
    // `out` as common.
    auto differ = [&] {
        if (mixed)
            out = *mixed;
        return 2;
    };
    // An entry can itself answer 2, which makes the result mixed even when it is the only one
    // selected. Any other answer is taken as a usable value.
    if (get(entries[0], out) == 2)
        return differ();
    for (size_t k = 1; k < entries.size(); ++k) {
        // The probe starts from the first entry's value and not from an empty one, so a getter
        // that leaves its argument alone counts as agreeing.
        T value = out;
        if (get(entries[k], value) == 2 || ValuesDiffer(value, out))
            return differ();
    }
    return 0;
}

// Wraps a const member getter as a callable for CommonValue and passes its answer through, so an
// entry's own 2 reaches the comparison.
template <typename T>
auto Getter(int (CQV_MivoObject::*method)(T&) const)
{
    return [method](const CQV_MivoObject* o, T& v) { return (o->*method)(v); };
}

// Adapts getters that return nothing and write through a pointer. The answer is a fixed 0, so for
// these attributes a difference is found only by comparing entries with each other, never reported
// by a single entry.
template <typename T>
auto PointerGetter(void (CQV_MivoObject::*method)(T*) const)
{
    return [method](const CQV_MivoObject* o, T& v) {
        (o->*method)(&v);
        return 0;
    };
}

// Common reference (pen, gradient): a first reference is kept; one entry with and one
// without, or two that differ, is a difference.
template <typename T>
int CommonReference(const std::vector<CQV_MivoObject*>& entries, T*& out, int (CQV_MivoObject::*get)(T*&) const)
{
    // Unlike CommonValue, this resets `out` first, so an empty selection gives back null and not
    // the caller's earlier pointer.
    out = nullptr;
    if (entries.empty())
        return 1;
    if ((entries[0]->*get)(out) == 2)
        return 2;
    int result = 0;
    // The loop runs on after a difference because a later entry may still supply the first
    // reference. With entries holding none, A and A, the second puts A in `out` and sets 2; the
    // third matches A, but the result stays 2.
    for (size_t k = 1; k < entries.size(); ++k) {
        T* value = nullptr;
        const int answer = (entries[k]->*get)(value);
        // The contents are compared, not the addresses, so two separate objects that compare equal
        // count as the same. When no entry has a reference, no branch is taken and the result is 0
        // with `out` null.
        if (!out && value) {
            out = value;
            result = 2;
        } else if (answer == 2 || (out && !value) || (out && value && *out != *value)) {
            result = 2;
        }
    }
    return result;
}

void RecordSimpleTree(CQV_UndoAction_Mivo* undo, CQV_MivoObject* object, uint64_t mode)
{
    // The parent's item is added before those of its children, and groups are followed to any
    // depth. A group holding two plain shapes gives three items.
    undo->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(object, mode));
    if (object->IsGroup())
        for (CQV_MivoObject* child : object->m_Children)
            RecordSimpleTree(undo, child, mode);
}

}  // namespace

// ---------------------------------------------------------------- common values

int CQV_MivoSelection::GetCommonStyle(int32_t& out) const
{
    const int32_t mixed = 4;
    // Differing styles put 4 into `out` along with the answer 2, so a caller that ignores the
    // answer still receives a value that marks the mix.
    return CommonValue(m_Objects, out, &mixed, Getter(&CQV_MivoObject::GetStyle));
}

int CQV_MivoSelection::GetCommonShadowType(int32_t& out) const
{
    const int32_t mixed = 3;
    return CommonValue(m_Objects, out, &mixed, Getter(&CQV_MivoObject::GetShadowType));
}

int CQV_MivoSelection::GetCommonShadowSize(double& out) const
{
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce `const
    // T*` from. The queries that pass `&mixed` don't need it.
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetShadowSize));
}

int CQV_MivoSelection::GetCommonShadowMiter(double& out) const
{
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetShadowMiter));
}

int CQV_MivoSelection::GetCommonCutDrawType(int32_t& out) const
{
    const int32_t mixed = 7;
    return CommonValue(m_Objects, out, &mixed, Getter(&CQV_MivoObject::GetCutDrawType));
}

int CQV_MivoSelection::GetCommonFillType(int32_t& out)
{
    // Resetting this member is what keeps the fill and stroke queries from being const, unlike the
    // style and shadow queries above.
    m_bMixed = false;
    const int32_t mixed = 4;
    return CommonValue(m_Objects, out, &mixed, Getter(&CQV_MivoObject::GetFillType));
}

int CQV_MivoSelection::GetCommonFillColor(CQV_Color& out)
{
    m_bMixed = false;
    return CommonValue<CQV_Color>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetFillColor));
}

int CQV_MivoSelection::GetCommonFillAlpha(double& out)
{
    m_bMixed = false;
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetFillAlpha));
}

int CQV_MivoSelection::GetCommonStrokeType(int32_t& out)
{
    m_bMixed = false;
    const int32_t mixed = 3;
    return CommonValue(m_Objects, out, &mixed, Getter(&CQV_MivoObject::GetStrokeType));
}

int CQV_MivoSelection::GetCommonStrokeColor(CQV_Color& out)
{
    m_bMixed = false;
    return CommonValue<CQV_Color>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeColor));
}

int CQV_MivoSelection::GetCommonStrokeAlpha(double& out)
{
    m_bMixed = false;
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeAlpha));
}

int CQV_MivoSelection::GetCommonStrokeWidth(double& out)
{
    m_bMixed = false;
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeWidth));
}

int CQV_MivoSelection::GetCommonStrokeCap(int32_t& out)
{
    m_bMixed = false;
    return CommonValue<int32_t>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeCap));
}

int CQV_MivoSelection::GetCommonStrokeJoin(int32_t& out)
{
    m_bMixed = false;
    return CommonValue<int32_t>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeJoin));
}

int CQV_MivoSelection::GetCommonStrokeMiter(double& out)
{
    m_bMixed = false;
    return CommonValue<double>(m_Objects, out, nullptr, Getter(&CQV_MivoObject::GetStrokeMiter));
}

int CQV_MivoSelection::GetCommonWeld(bool& out) const
{
    return CommonValue<bool>(m_Objects, out, nullptr, PointerGetter(&CQV_MivoObject::GetWeld));
}

int CQV_MivoSelection::GetCommonTool(int64_t& out) const
{
    return CommonValue<int64_t>(m_Objects, out, nullptr, PointerGetter(&CQV_MivoObject::GetTool));
}

int CQV_MivoSelection::GetCommonClip(int32_t& out) const
{
    // One entry that is not a group ends the query before any clip value is read, so a group
    // selected with a text answers 1, not 2, and `out` is untouched. An empty selection passes
    // this loop and gets its 1 from CommonValue.
    for (const CQV_MivoObject* o : m_Objects)
        if (o->m_Type != kMivoTypeGroup)
            return 1;
    return CommonValue<int32_t>(m_Objects, out, nullptr, PointerGetter(&CQV_MivoObject::GetClip));
}

int CQV_MivoSelection::GetCommonPen(CQV_MivoPen*& out) const
{
    // An answer of 0 can come with a null `out`, when the entries agree on having no pen, so the
    // pointer needs its own check before use.
    return CommonReference(m_Objects, out, &CQV_MivoObject::GetPen);
}

int CQV_MivoSelection::GetCommonGradient(CQV_MivoGradient*& out) const
{
    return CommonReference(m_Objects, out, &CQV_MivoObject::GetGradient);
}

int CQV_MivoSelection::GetCommonPatternFill(const CQV_MivoPatternFill*& out) const
{
    out = nullptr;
    if (m_Objects.empty())
        return 1;
    out = PatternOf(m_Objects[0]);
    int result = 0;
    for (size_t k = 1; k < m_Objects.size(); ++k) {
        const CQV_MivoPatternFill* pattern = PatternOf(m_Objects[k]);
        // An entry without a pattern fill never counts as a difference.
        if (!pattern)
            continue;
        if (!out) {
            out = pattern;
            result = 2;
        } else if (*pattern != *out) {
            // The loop goes on and `out` keeps the first pattern found, so a mixed answer still
            // hands back a pattern to show.
            result = 2;
        }
    }
    return result;
}

CQV_MivoStroke* CQV_MivoSelection::GetCommonLineStyle() const
{
    if (m_Objects.empty())
        return nullptr;
    // Styles are compared by address here, so two equal but separate styles count as different.
    // Null has three meanings that the caller can't tell apart: nothing selected, no entry has a
    // style, or the styles differ.
    CQV_MivoStroke* first = m_Objects[0]->GetLineStyle();
    for (const CQV_MivoObject* o : m_Objects)
        if (o->GetLineStyle() != first)
            return nullptr;
    return first;
}

int CQV_MivoSelection::GetCommonMaterialPreset(CQV_MivoCutMaterialPreset& out) const
{
    if (m_Objects.empty())
        return 1;
    m_Objects[0]->GetMaterialPreset(out);
    for (size_t k = 1; k < m_Objects.size(); ++k) {
        CQV_MivoCutMaterialPreset value;
        m_Objects[k]->GetMaterialPreset(value);
        // On a difference `out` still holds the first entry's preset, since there is no mixed
        // value for presets.
        if (value != out)
            return 2;
    }
    return 0;
}

// ---------------------------------------------------------------- setters

void CQV_MivoSelection::SetStyle(int32_t style, bool bRebuild)
{
    // For styles 1 and 3 the layers are updated once, before the first entry changes its style.
    if (style == 1 || style == 3)
        UpdateLayers(2);
    for (CQV_MivoObject* o : m_Objects)
        o->SetStyle(style, bRebuild);
}

void CQV_MivoSelection::SetShadowType(int32_t type, bool bRebuild)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetShadowType(type, bRebuild);
}

void CQV_MivoSelection::SetShadowSize(double size)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetShadowSize(size);
}

void CQV_MivoSelection::SetShadowMiter(double limit)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetShadowMiter(limit);
}

void CQV_MivoSelection::SetCutDrawType(int32_t type)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetCutDrawType(type);
}

void CQV_MivoSelection::SetFillType(int32_t type)
{
    // Like the other setters here, this takes no undo action and records nothing, so a caller that
    // wants undo has to record the entries before calling it. It addresses the entries alone;
    // whether a group hands the value down is decided by the object's own setter.
    for (CQV_MivoObject* o : m_Objects)
        o->SetFillType(type);
}

void CQV_MivoSelection::SetFillColor(const CQV_Color& colour)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetFillColor(colour);
}

void CQV_MivoSelection::SetFillAlpha(double alpha)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetFillAlpha(alpha);
}

void CQV_MivoSelection::SetStrokeType(int32_t type)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeType(type);
}

void CQV_MivoSelection::SetStrokeColor(const CQV_Color& colour)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeColor(colour);
}

void CQV_MivoSelection::SetStrokeAlpha(double alpha)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeAlpha(alpha);
}

void CQV_MivoSelection::SetStrokeWidth(double width)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeWidth(width);
}

void CQV_MivoSelection::SetStrokeCap(int32_t cap)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeCap(cap);
}

void CQV_MivoSelection::SetStrokeJoin(int32_t join)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeJoin(join);
}

void CQV_MivoSelection::SetStrokeMiter(double limit)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetStrokeMiter(limit);
}

void CQV_MivoSelection::SetWeld(bool weld)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetWeld(weld);
}

void CQV_MivoSelection::SetTool(int64_t tool)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetTool(tool);
}

void CQV_MivoSelection::SetPen(const CQV_MivoPen* pen)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetPen(pen);
}

void CQV_MivoSelection::SetGradient(const CQV_MivoGradient* gradient)
{
    if (m_Objects.empty())
        return;
    // The bounds are computed once and shared by the entries, so each shows its part of a single
    // gradient. Two shapes spanning x 0 to 2 and 4 to 6 both receive 0 to 6.
    CQV_Rect<double> bounds{};
    ComputeBounds(bounds, 0);
    for (CQV_MivoObject* o : m_Objects)
        o->SetGradient(gradient, &bounds);
}

void CQV_MivoSelection::SetGradientPoints(double x1, double y1, double x2, double y2)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetGradientPoints(x1, y1, x2, y2);
}

void CQV_MivoSelection::SetPatternFill(const CQV_MivoPatternFill* pattern)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetPatternFill(pattern, true);
}

void CQV_MivoSelection::SetLineStyle(CQV_MivoStroke* style)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetLineStyle(style, false);
}

void CQV_MivoSelection::SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    for (CQV_MivoObject* o : m_Objects)
        o->SetMaterialPreset(preset);
}

void CQV_MivoSelection::ReverseAllPaths()
{
    for (CQV_MivoObject* o : m_Objects)
        o->ReverseAllPaths();
}

void CQV_MivoSelection::CloseAllPaths()
{
    for (CQV_MivoObject* o : m_Objects)
        o->CloseAllPaths();
}

// ---------------------------------------------------------------- undo recording

void CQV_MivoSelection::RecordTransforms(CQV_UndoAction_Mivo* undo)
{
    if (undo)
        for (CQV_MivoObject* o : m_Objects)
            undo->AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
}

void CQV_MivoSelection::RecordAppearances(CQV_UndoAction_Mivo* undo)
{
    // Adds one item per entry and does not descend into groups itself, unlike
    // RecordSimpleAppearances. A null undo action makes the recording methods do nothing.
    if (undo)
        for (CQV_MivoObject* o : m_Objects)
            undo->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearance(o, 0));
}

void CQV_MivoSelection::RecordSimpleAppearances(CQV_UndoAction_Mivo* undo, uint64_t mode)
{
    if (undo)
        for (CQV_MivoObject* o : m_Objects)
            RecordSimpleTree(undo, o, mode);
}

bool CQV_MivoSelection::DeleteEmptyTexts(CQV_MivoPage* page, CQV_UndoAction_Mivo* undo)
{
    std::vector<CQV_MivoObject*> empty;
    // Counting down with `k-- > 0` tests before it decrements, so the unsigned index ends cleanly
    // after 0: three entries are visited as 2, 1, 0. Only entries themselves are examined, so an
    // empty text inside a selected group is not found.
    for (size_t k = m_Objects.size(); k-- > 0;) {
        CQV_MivoObject* o = m_Objects[k];
        if (o->m_Type == kMivoTypeText && o->m_Children.empty()) {
            o->SetSelected(false, true);
            empty.push_back(o);
        }
    }
    if (empty.empty() || !page)
        return false;
    // The texts leave the selection before the page deletes any of them, so m_Objects holds no
    // pointer to a deleted layer. The separate `empty` list is needed because Remove changes the
    // entries being walked.
    for (CQV_MivoObject* text : empty)
        Remove(text);
    for (CQV_MivoObject* text : empty)
        page->DeleteLayer(text, nullptr, undo);
    return true;
}

bool CQV_MivoSelection::MoveToPage(CQV_MivoPage* target, bool bCopyOnly, CQV_UndoAction_Mivo* undo)
{
    if (!target || !m_pPage || m_Objects.empty())
        return false;
    // The copies are made before the target's selection is cleared. If the target is the page this
    // selection belongs to, clearing first could empty m_Objects and leave nothing to clone.
    std::vector<CQV_MivoObject*> copies;
    copies.reserve(m_Objects.size());
    for (CQV_MivoObject* o : m_Objects)
        copies.push_back(o->Clone(1, 0xffff));
    target->ClearSelection();
    for (CQV_MivoObject* copy : copies) {
        target->AddObject(copy, 0, undo);
        target->m_Selection.Add(copy, false, false);
    }
    // The originals are deleted last, after every copy has been placed, so the undo action is
    // handed the additions before the removals. The deletion goes through the page and its
    // selected layers, not through the list walked above.
    if (!bCopyOnly)
        m_pPage->DeleteSelectedLayers(nullptr, undo);
    return true;
}

void CQV_MivoSelection::CaptureAppearance()
{
    // This is a reference to the shared record, so each setter below takes effect there at once.
    CQV_MivoAppearance& a = Mivo_GetCurrentAppearance();
    // The starting values here and below matter when nothing is selected: the queries then write
    // nothing, and these values go into the record. Their answers are ignored, so they do not hold
    // back the update.
    int32_t style = 0;
    GetCommonStyle(style);
    a.SetStyle(style);
    int32_t shadow = 2;
    GetCommonShadowType(shadow);
    a.SetShadowType(shadow);
    int32_t cutDraw = 0;
    GetCommonCutDrawType(cutDraw);
    a.SetCutDrawType(cutDraw);
    int32_t fillType = 1;
    GetCommonFillType(fillType);
    a.SetFillType(fillType);
    CQV_Color fill;
    GetCommonFillColor(fill);
    a.SetFillColor(fill);
    // Pattern and pen only when every entry agrees.
    const CQV_MivoPatternFill* pattern = nullptr;
    // An empty selection answers 1, so the record keeps its earlier pattern, while style, types
    // and colours are overwritten. Agreement on having no pattern answers 0 and passes null on.
    if (GetCommonPatternFill(pattern) == 0)
        a.SetFillPattern(pattern);
    int32_t strokeType = 1;
    GetCommonStrokeType(strokeType);
    a.SetStrokeType(strokeType);
    CQV_Color stroke;
    GetCommonStrokeColor(stroke);
    a.SetStrokeColor(stroke);
    CQV_MivoPen* pen = nullptr;
    if (GetCommonPen(pen) == 0)
        a.SetPen(pen);
}
