/*
 * Fills the style section from the selection and turns each change of a list, check box or edit
 * box into an edit of the selected objects. UpdateControls carries data from the selection to the
 * controls, while OnCommand and OnEditEnd dispatch to the Apply methods, most of which run through
 * RunStyleEdit for undo, change detection and refusals. The list positions are a contract between
 * filling, showing and applying: the entry just past the regular ones stands for a mixed
 * selection. Shadow sizes are kept in inches and multiplied by m_Factor for display, so SetUnits
 * has to run before a size is shown or read. The item counts set by OnCutterChanged and
 * FillPresetList decide which list positions are real tools and presets.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Style.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionSummary.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/Mivo_WorkBudget.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

constexpr const char* kStyleMixedItem = "---------";
constexpr unsigned long kStyleUndoStyle = 4031, kStyleUndoShadow = 4026, kStyleUndoLayer = 4025,
                        kStyleUndoCutType = 4094, kStyleUndoPreset = 4104;
// Numbers of regular entries in the two fixed lists. They have to match the string ids added in
// InitSectionControls, because an index equal to the count is taken as the mixed entry.
constexpr int64_t kStyleItems = 8, kCutTypeItems = 5;
// Shadow type 1 lies between these two and is written as a plain number where the list index is
// converted.
constexpr int32_t kStyleShadowStraight = 0, kStyleShadowPointed = 2;

// Records the layer attributes (weld, cut type, tool) with the stroke and the preset,
// which the cut type and preset rules change together: the whole appearance item
// keeps all of them, where the layer item keeps no cut type of its own.
void StyleRecordLayerAttributes(CQV_MivoSelection& selection, CQV_UndoAction_Mivo* action)
{
    if (action)
        selection.RecordAppearances(action);
}

// What the selected objects' style settings are, to tell whether an edit changed
// any: not every setter counts its modifications.
std::string StyleSignature(const CQV_MivoObject* o)
{
    // Everything starts at zero so that a getter that leaves its argument alone still gives the
    // same text before and after an edit.
    int32_t style = 0, type = 0, cut = 0, stroke = 0, clip = 0;
    double size = 0, miter = 0;
    bool weld = false;
    int64_t tool = 0;
    o->GetStyle(style);
    o->GetShadowType(type);
    o->GetShadowSize(size);
    o->GetShadowMiter(miter);
    o->GetCutDrawType(cut);
    o->GetStrokeType(stroke);
    o->GetWeld(&weld);
    o->GetClip(&clip);
    o->GetTool(&tool);
    const CQV_MivoCutMaterialPreset* preset = o->GetMaterialPresetPointer();
    char buffer[200];
    // Sizes are compared at nine significant digits, so a smaller difference counts as no change.
    // The preset goes in by address: another preset object counts as a change, altered contents of
    // the same object do not.
    std::snprintf(buffer, sizeof buffer, "(%d %d %.9g %.9g %d %d %d %d %lld %p)", style, type, size, miter, cut, stroke,
                  weld, clip, static_cast<long long>(tool), static_cast<const void*>(preset));
    std::string out = buffer;
    // Children are added recursively, so an edit that reaches only the members of a group still
    // changes the group's signature.
    for (const CQV_MivoObject* child : o->m_Children)
        out += StyleSignature(child);
    return out;
}

std::string StyleSignature(const CQV_MivoSelection& selection)
{
    // The order of the selection is part of the text, so the two signatures being compared must
    // come from the same, unreordered selection. Null entries are skipped.
    std::string out;
    for (int64_t i = 0; i < selection.GetCount(); ++i)
        if (const CQV_MivoObject* o = selection.GetAt(i))
            out += StyleSignature(o);
    return out;
}

} // namespace

CQV_MivoPropertiesSectionUI4Style::CQV_MivoPropertiesSectionUI4Style(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropStyleViewController", 218, 4),
      m_editShadowSize(std::make_unique<CQV_ControlEditBoxMeasure>())
{
}

// Defaulted here, where the measure box's full type is included, because the unique_ptr needs the
// complete type to delete it.
CQV_MivoPropertiesSectionUI4Style::~CQV_MivoPropertiesSectionUI4Style() = default;

bool CQV_MivoPropertiesSectionUI4Style::AttachSectionControls()
{
    // The four-character codes are the same ones the command table in OnCommand uses; a code
    // changed here but not there leaves that control without its action.
    const MIVO_SECTION_CONTROL controls[] = {
        {"mSty", &m_comboStyle, 2116},  {"sStz", &m_staticShadowSize, 0}, {"eStz", m_editShadowSize.get(), 2117},
        {"sStm", &m_staticShadowMiter, 0},   {"eStm", &m_editShadowMiter, 2209},         {"cWld", &m_Weld, 2118},
        {"mEcd", &m_comboCutLineType, 2170}, {"sTol", &m_ToolLabel, 0},        {"mTol", &m_ToolList, 0},
        {"sClp", &m_staticClip, 0},     {"mClp", &m_comboClip, 0},          {"sPrs", &m_PresetLabel, 0},
        {"mPrs", &m_PresetList, 0},    {"bPrs", &m_buttonPresetEdit, 0},
    };
    return AttachControls(controls, sizeof controls / sizeof controls[0]);
}

bool CQV_MivoPropertiesSectionUI4Style::InitSectionControls()
{
    // The order of these eight entries is what ApplyStyle and UpdateControls compute with: 0 is
    // style 0, 1 to 3 are style 1 with shadow types 2, 1 and 0, 4 is style 2, and 5 to 7 are style
    // 3 with the same three types.
    m_comboStyle.ResetContent();
    for (unsigned long id : {1009ul, 1010ul, 1175ul, 1176ul, 1011ul, 1023ul, 1177ul, 1178ul})
        m_comboStyle.AddStringId(id);
    m_comboStyle.SetCurSel(0);
    m_ToolList.ResetContent();
    // The positions 0 to 2 are passed on unchanged as the clip value, both when showing it and in
    // ApplyClip, so the order must stay.
    m_comboClip.ResetContent();
    m_comboClip.AddStringId(1131);
    m_comboClip.AddString("Path");
    m_comboClip.AddString("Mask");
    m_comboClip.SetCurSel(0);
    m_PresetList.ResetContent();
    for (CQV_Control* c : {static_cast<CQV_Control*>(&m_PresetLabel), static_cast<CQV_Control*>(&m_PresetList),
                           static_cast<CQV_Control*>(&m_buttonPresetEdit)})
        c->Show(false);
    CQV_MivoData* document = GetDocument();
    // Without a document the units count as 0, which gives a maximum of 10 and a step of 0.05.
    // SetUnits replaces the range as soon as UpdateControls runs with a document.
    const int32_t units = document ? document->m_Units : 0;
    const double max = units == 2 ? 20 : units == 1 ? 200 : 10;
    const double step = units == 2 ? 0.2 : units == 1 ? 5 : (document && units != 0) ? 0.1 : 0.05;
    m_editShadowSize->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editShadowSize->SetStepDecimals(3);
    m_editShadowSize->SetNotifyDialog(this, int64_t(QV_FourCC("eStz")));
    m_editShadowSize->AttachArrows(0, 0, 0, max, step);
    m_editShadowMiter.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    m_editShadowMiter.SetNotifyDialog(this, int64_t(QV_FourCC("eStm")));
    m_editShadowMiter.AttachArrows(0, 0, 0, 10, 1);
    // Both boxes share one change handler; OnEditEnd later tells them apart by comparing the
    // control's address.
    for (CQV_ControlEditBox* box : {static_cast<CQV_ControlEditBox*>(m_editShadowSize.get()), &m_editShadowMiter}) {
        auto* changed = new TQV_Delegate1<CQV_ControlEditBox*>;
        changed->Bind(this, &CQV_MivoPropertiesSectionUI4Style::OnBoxChanged);
        box->m_OnChange.AddHandler(changed);
    }
    m_comboCutLineType.ResetContent();
    for (unsigned long id : {1060ul, 1181ul, 1154ul, 1183ul, 1184ul})
        m_comboCutLineType.AddStringId(id);
    m_comboCutLineType.SetCurSel(0);
    return true;
}

void CQV_MivoPropertiesSectionUI4Style::SetUnits(int32_t unitKind)
{
    // The range, the factor and the box's unit have to change together. With kind 1 a stored size
    // of 0.1 inch is shown as 2.54 and the box accepts 0 to 200; with kind 2 the same size is
    // shown as 0.254 and the limit is 20.
    int32_t unit = QV_UNIT_INCH;
    if (unitKind == 2) {
        m_editShadowSize->SetRange(0, 20, 0.2);
        m_Factor = qv_measure_unit::kCmPerInch;
        unit = QV_UNIT_CM;
    } else if (unitKind == 1) {
        m_editShadowSize->SetRange(0, 200, 5);
        m_Factor = qv_measure_unit::kMmPerInch;
        unit = QV_UNIT_MM;
    } else if (unitKind == 0) {
        m_editShadowSize->SetRange(0, 10, 0.05);
        m_Factor = 1.0;
    }
    m_editShadowSize->SetUnits(unit, true);
}

void CQV_MivoPropertiesSectionUI4Style::OnUnitsChanged()
{
    if (CQV_MivoData* document = GetDocument())
        SetUnits(document->m_Units);
}

void CQV_MivoPropertiesSectionUI4Style::OnCutterChanged()
{
    CQV_MivoPropertiesHost* host = GetHost();
    const int64_t tools = host ? host->GetCutterToolCount() : 0;
    // With no host or no tools the earlier count and the list stay as they are. With a single tool
    // there is nothing to choose, so the label and list are hidden and the list is not filled.
    if (tools > 0) {
        m_nToolCount = tools;
        const bool several = tools >= 2;
        if (several) {
            host->FillCutterToolList(m_ToolList);
            m_ToolList.SetCurSel(0);
        }
        m_ToolLabel.Show(several);
        m_ToolList.Show(several);
    }
    FillPresetList();
}

void CQV_MivoPropertiesSectionUI4Style::FillPresetList()
{
    // Set to 1 before anything can fail: if the host is absent or reports a negative count,
    // PresetAt then returns null for every index, whatever text the list still holds.
    m_nPresetItems = 1;
    CQV_MivoPropertiesHost* host = GetHost();
    const int64_t count = host ? host->GetCutterPresetCount() : -1;
    if (count < 0)
        return;
    m_PresetList.ResetContent();
    m_PresetList.AddStringId(1131);
    // The host's preset i lands at list position i + 1, since position 0 means no preset. A null
    // or nameless preset still gets an empty entry, because leaving it out would shift all the
    // positions after it.
    for (int64_t i = 0; i < count; ++i) {
        const CQV_MivoCutMaterialPreset* preset = host->GetCutterPreset(i);
        m_PresetList.AddString(preset && preset->m_Name.GetString() ? preset->m_Name.GetString() : "");
    }
    // Counted before a mixed entry can be appended, so this is also the position such an entry
    // will take.
    m_nPresetItems = m_PresetList.GetCount();
}

const CQV_MivoCutMaterialPreset* CQV_MivoPropertiesSectionUI4Style::PresetAt(int64_t index)
{
    // Returns null for position 0 (no preset), for the mixed entry at m_nPresetItems and for a
    // negative index. Callers rely on this instead of checking the range first. Position 3, for
    // example, is the host's preset 2.
    CQV_MivoPropertiesHost* host = GetHost();
    if (!host || index <= 0 || index >= m_nPresetItems)
        return nullptr;
    return host->GetCutterPreset(index - 1);
}

int64_t CQV_MivoPropertiesSectionUI4Style::PresetIndexOf(const CQV_MivoCutMaterialPreset& preset)
{
    // Compares by name and type, not by address, because the preset passed in may be a separate
    // object from the host's. The first match wins; an unnamed or unlisted preset gives 0, the
    // entry for no preset.
    if (preset.m_Name.GetLength() == 0)
        return 0;
    for (int64_t i = 1; i < m_nPresetItems; ++i)
        if (const CQV_MivoCutMaterialPreset* p = PresetAt(i))
            if (p->IsSameName(preset) && p->m_nType == preset.m_nType)
                return i;
    return 0;
}

const CQV_MivoCutMaterialPreset* CQV_MivoPropertiesSectionUI4Style::DrawingPreset(int64_t* pItem)
{
    // Finds the first listed preset of type 1. When there is none, the item is 0, so the caller
    // can select it in the list without a further check.
    for (int64_t i = 1; i < m_nPresetItems; ++i)
        if (const CQV_MivoCutMaterialPreset* p = PresetAt(i))
            if (p->m_nType == 1) {
                *pItem = i;
                return p;
            }
    *pItem = 0;
    return nullptr;
}

// ---- showing the selection

void CQV_MivoPropertiesSectionUI4Style::ShowMixedItem(CQV_ControlDropList& list, int64_t count, bool mixed)
{
    // Count is the number of regular entries. For the style list with 8, the first mixed call
    // appends a ninth entry at index 8, a repeated call sees 9 entries and adds nothing, and a
    // call with false deletes it again. Call this before selecting index count, which does not
    // exist until then.
    if (mixed) {
        if (list.GetCount() <= count)
            list.AddString(kStyleMixedItem);
    } else if (list.GetCount() > count) {
        list.DeleteString(list.GetCount() - 1);
    }
}

void CQV_MivoPropertiesSectionUI4Style::ShowStyleMixed(bool mixed) { ShowMixedItem(m_comboStyle, kStyleItems, mixed); }
void CQV_MivoPropertiesSectionUI4Style::ShowCutTypeMixed(bool mixed)
{
    ShowMixedItem(m_comboCutLineType, kCutTypeItems, mixed);
}
// The count comes from OnCutterChanged, so it follows the cutter and not a fixed number as in the
// two lists above.
void CQV_MivoPropertiesSectionUI4Style::ShowToolMixed(bool mixed) { ShowMixedItem(m_ToolList, m_nToolCount, mixed); }
void CQV_MivoPropertiesSectionUI4Style::ShowPresetMixed(bool mixed)
{
    ShowMixedItem(m_PresetList, m_nPresetItems, mixed);
}

void CQV_MivoPropertiesSectionUI4Style::ShowShadowControls(int32_t style, int32_t shadowType)
{
    // Only styles 1 and 3 have a shadow. The miter matters for the pointed type alone, so its box
    // stays hidden for the other types even when the size box is visible.
    const bool shadow = style == 1 || style == 3;
    m_staticShadowSize.Show(shadow);
    m_editShadowSize->Show(shadow);
    m_staticShadowMiter.Show(shadow && shadowType == kStyleShadowPointed);
    m_editShadowMiter.Show(shadow && shadowType == kStyleShadowPointed);
}

bool CQV_MivoPropertiesSectionUI4Style::CanClip(const CQV_MivoSelectionSummary& summary)
{
    // Clipping needs at least two objects to work on: either two or more in the selection, or a
    // single selected group with two or more children, so that an existing group can be switched
    // or released.
    if (summary.GetObjectCount() >= 2)
        return true;
    CQV_MivoObject* only = summary.GetCount() == 1 ? summary.GetSelection().GetAt(0) : nullptr;
    return only && only->IsGroup() && only->m_Children.size() >= 2;
}

void CQV_MivoPropertiesSectionUI4Style::EnableControls(bool enable)
{
    CQV_MivoSelection* selection = GetSelection();
    // Declared outside the call so that a summary placed in it is still alive while the other
    // overload uses the reference.
    std::optional<CQV_MivoSelectionSummary> local;
    EnableControls(enable, selection ? &GetSummary(*selection, local) : nullptr);
}

void CQV_MivoPropertiesSectionUI4Style::EnableControls(bool enable, const CQV_MivoSelectionSummary* summary)
{
    m_comboStyle.Enable(enable);
    m_editShadowSize->Enable(enable);
    m_Weld.Enable(enable);
    m_comboCutLineType.Enable(enable);
    m_ToolList.Enable(enable);
    // The one control that needs more than the flag: it also requires a summary, and one that
    // CanClip accepts. A null summary therefore disables it.
    m_comboClip.Enable(enable && summary && CanClip(*summary));
    m_PresetList.Enable(enable);
    m_buttonPresetEdit.Enable(enable);
}

void CQV_MivoPropertiesSectionUI4Style::UpdateControls()
{
    CQV_MivoData* document = GetDocument();
    if (!document)
        return;
    // Has to come first, since the size shown further down is multiplied by the factor set here.
    SetUnits(document->m_Units);
    CQV_MivoSelection* selected = GetSelection();
    std::optional<CQV_MivoSelectionSummary> local;
    const CQV_MivoSelectionSummary* selection = selected ? &GetSummary(*selected, local) : nullptr;
    // With nothing selected the cut type list shows the host's value for new objects, the shadow
    // boxes are hidden and the controls are disabled. The mixed entry is removed first so that
    // none is left from the previous selection.
    if (!selection || selection->GetObjectCount() == 0) {
        CQV_MivoPropertiesHost* host = GetHost();
        ShowCutTypeMixed(false);
        m_comboCutLineType.SetCurSel(IndexFromCutType(host ? host->GetNewObjectCutType() : 0));
        ShowShadowControls(0, 0);
        EnableControls(false, selection);
        return;
    }
    // These values are what the controls show when a getter finds no common value to report and
    // leaves its argument untouched.
    int32_t style = 0, shadowType = kStyleShadowPointed, cutType = 0, clip = 0;
    double size = 0.1, corner = 1.0;
    bool weld = false;
    int64_t tool = 0;
    CQV_MivoCutMaterialPreset preset;
    // An answer of 2 means that the selected objects differ; the value is then ignored and the
    // control shows its mixed state.
    const bool styleMixed = selection->GetCommonStyle(style) == 2;
    const bool typeMixed = selection->GetCommonShadowType(shadowType) == 2;
    const bool sizeMixed = selection->GetCommonShadowSize(size) == 2;
    const bool cornerMixed = selection->GetCommonShadowMiter(corner) == 2;
    const bool weldMixed = selection->GetCommonWeld(weld) == 2;
    const bool cutMixed = selection->GetCommonCutDrawType(cutType) == 2;
    const bool toolMixed = selection->GetCommonTool(tool) == 2;
    const int clipAnswer = selection->GetCommonClip(clip);
    const bool presetMixed = selection->GetCommonMaterialPreset(preset) == 2;

    // One list entry stands for a style and a shadow type together, so a difference in either
    // makes the whole entry mixed.
    const bool mixed = styleMixed || typeMixed;
    ShowStyleMixed(mixed);
    // Index 8 is the mixed entry that ShowStyleMixed has just added. Otherwise style 3 with shadow
    // type 1 gives byType 1 and index 5 + 1 = 6, which ApplyStyle turns back into the same pair.
    int64_t index = 8;
    if (!mixed) {
        const int64_t byType = shadowType == kStyleShadowPointed ? 0 : shadowType == kStyleShadowStraight ? 2 : 1;
        index = style == 0 ? 0 : style == 2 ? 4 : style == 1 ? 1 + byType : style == 3 ? 5 + byType : 0;
    }
    m_comboStyle.SetCurSel(index);
    // The question mark is also a signal: ApplyShadowSize and ApplyCornerValue return without an
    // edit when they read it, so leaving a mixed box untouched does not overwrite the differing
    // values.
    if (sizeMixed)
        m_editShadowSize->SetTextRaw("?");
    else
        m_editShadowSize->SetDouble(0, 3, false, size * m_Factor);
    if (cornerMixed)
        m_editShadowMiter.SetText("?", false);
    else
        m_editShadowMiter.SetDouble(0, 3, false, corner);
    // A mixed selection is passed as style 0, which hides the shadow boxes, as no single style
    // says whether they apply.
    ShowShadowControls(mixed ? 0 : style, shadowType);
    if (weldMixed)
        m_Weld.SetCheck3(2);
    else
        m_Weld.SetCheck3(weld ? 1 : 0);
    ShowCutTypeMixed(cutMixed);
    m_comboCutLineType.SetCurSel(cutMixed ? kCutTypeItems : IndexFromCutType(cutType));
    ShowToolMixed(toolMixed);
    m_ToolList.SetCurSel(toolMixed ? m_nToolCount : tool);
    // The clip list has no mixed entry. Answer 0 shows the common value, 2 leaves the current
    // entry selected, and other answers select the first entry.
    if (clipAnswer != 2)
        m_comboClip.SetCurSel(clipAnswer == 0 ? clip : 0);
    ShowPresetMixed(presetMixed);
    m_PresetList.SetCurSel(presetMixed ? m_nPresetItems : PresetIndexOf(preset));
    EnableControls(true, selection);
}

// ---- the edits

template <typename Record, typename Edit>
bool CQV_MivoPropertiesSectionUI4Style::RunStyleEdit(unsigned long title, Record&& record, Edit&& edit)
{
    // The frame shared by the style edits. Record saves the old state into the undo action, edit
    // changes the selection, and the result is true only when the edit was kept and changed
    // something, which callers use to decide whether to redraw.
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoSelection* selection = GetSelection();
    if (!host || !GetDocument() || !selection)
        return false;
    // The action may be null; the edit then still runs, but without an undo step.
    CQV_UndoAction_Mivo* action = host->NewUndoAction(title, 0);
    // Recording comes before the edit, because the undo step needs the state as it was.
    record(*selection, action);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    const std::string before = StyleSignature(*selection);
    // Both are cleared right before the edit, so that the count its lambda reads and any refusal
    // found afterwards belong to this edit and not to an earlier one.
    Mivo_ResetModifyCount();
    Mivo_WorkBudgetResetRefusal();
    edit(*selection);
    Mivo_GetModifyCount(true);
    // Copied, because the refusal is reset before the message box shows its text.
    const std::string refusal = Mivo_WorkBudgetRefusal();
    if (!refusal.empty()) {
        // A shadow outline its work budget refused: the style goes back as it was, and
        // the user hears why.
        Mivo_WorkBudgetResetRefusal();
        // The action is completed first and then undone to bring the recorded state back. It is
        // deleted here and never reaches the host, so no undo step appears for the refused edit.
        if (action) {
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            action->Undo();
            delete action;
        }
        CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_INFORMATIONAL, nullptr, nullptr);
        box.Show("Shadow", refusal.c_str());
        return false;
    }
    // An edit that set the values already there leaves no empty undo step: the action is dropped
    // and the caller skips its redraw.
    if (StyleSignature(*selection) == before) {
        delete action;
        return false;
    }
    // From here the action belongs to the host's undo list, so it must not be deleted in this
    // method.
    if (action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        host->AddUndoAction(action, 0);
    }
    return true;
}

namespace {

void StyleRecordAppearances(CQV_MivoSelection& s, CQV_UndoAction_Mivo* a)
{
    if (a)
        s.RecordAppearances(a);
}

} // namespace

void CQV_MivoPropertiesSectionUI4Style::ApplyStyle()
{
    const int64_t index = m_comboStyle.GetCurSel();
    if (index < 0 || !GetSelection())
        return;
    int32_t style = 0, shadowType = kStyleShadowPointed;
    if (index == 4)
        style = 2;
    else if (index >= 1 && index <= 7 && index != 4) {
        // The reverse of the index computed in UpdateControls. Index 6 gives style 3 and within =
        // 6 - 5 = 1, so shadow type 1; index 1 gives style 1 and within 0, the pointed type.
        style = index < 4 ? 1 : 3;
        const int64_t within = index < 4 ? index - 1 : index - 5;
        shadowType = within == 0 ? kStyleShadowPointed : within == 1 ? 1 : kStyleShadowStraight;
    }
    const bool recorded = RunStyleEdit(kStyleUndoStyle, StyleRecordAppearances, [&](CQV_MivoSelection& s) {
        if (style == 1 || style == 3) {
            s.SetStyle(style, false);
            s.SetShadowType(shadowType, true);
        } else {
            s.SetStyle(style, true);
        }
        // Effects are rebuilt only if the setters counted a change. RunStyleEdit cleared the
        // counter just before, so a nonzero value comes from the calls above.
        if (Mivo_GetModifyCount(false) != 0)
            s.UpdateEffects();
    });
    ShowStyleMixed(index == 8);
    if (recorded)
        if (CQV_MivoPropertiesHost* host = GetHost()) {
            host->RedrawMat(0);
            host->RefreshLayersPanel(false);
        }
    ShowShadowControls(style, shadowType);
}

void CQV_MivoPropertiesSectionUI4Style::ApplyShadowSize()
{
    double value = 0;
    if (!GetSelection() || m_editShadowSize->GetTextStdString() == "?" || !m_editShadowSize->GetDoubleChecked(&value))
        return;
    // The typed value is in the shown unit and is stored in inches: 5 with the millimetre factor
    // becomes 5 / 25.4, about 0.197. The box is then rewritten from the stored value, which evens
    // out the way the number was typed.
    value /= m_Factor;
    m_editShadowSize->SetDouble(0, 3, false, value * m_Factor);
    if (RunStyleEdit(kStyleUndoShadow, StyleRecordAppearances, [value](CQV_MivoSelection& s) {
            s.SetShadowSize(value);
            if (Mivo_GetModifyCount(false) != 0)
                s.UpdateEffects();
        }))
        if (CQV_MivoPropertiesHost* host = GetHost()) {
            host->RedrawMat(0);
            host->RefreshLayersPanel(false);
        }
}

void CQV_MivoPropertiesSectionUI4Style::ApplyCornerValue()
{
    double value = 0;
    // Unlike the shadow size, the miter has no unit, so it goes to the selection without the
    // factor.
    if (!GetSelection() || m_editShadowMiter.GetTextStdString() == "?" || !m_editShadowMiter.GetDoubleChecked(&value))
        return;
    if (RunStyleEdit(kStyleUndoShadow, StyleRecordAppearances, [value](CQV_MivoSelection& s) {
            s.SetShadowMiter(value);
            if (Mivo_GetModifyCount(false) != 0)
                s.UpdateEffects();
        }))
        if (CQV_MivoPropertiesHost* host = GetHost())
            host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4Style::ApplyWeld()
{
    // Only state 1 turns welding on; the mixed state 2 shown by UpdateControls reads as off, just
    // like 0.
    const bool weld = m_Weld.GetCheck3() == 1;
    RunStyleEdit(kStyleUndoLayer, StyleRecordLayerAttributes, [weld](CQV_MivoSelection& s) { s.SetWeld(weld); });
}

void CQV_MivoPropertiesSectionUI4Style::ApplyTool()
{
    const int64_t tool = m_ToolList.GetCurSel();
    // The upper limit also rejects the mixed entry, which sits exactly at m_nToolCount.
    if (tool < 0 || tool >= m_nToolCount)
        return;
    RunStyleEdit(kStyleUndoLayer, StyleRecordLayerAttributes, [tool](CQV_MivoSelection& s) { s.SetTool(tool); });
}

void CQV_MivoPropertiesSectionUI4Style::ApplyCutType()
{
    const int64_t index = m_comboCutLineType.GetCurSel();
    if (index < 0 || !GetSelection())
        return;
    const int32_t type = CutTypeFromIndex(index);
    // Looked up before the edit, because the edit itself moves the list's selection. It is null
    // both for the entry without a preset and for the mixed entry.
    const CQV_MivoCutMaterialPreset* chosen = PresetAt(m_PresetList.GetCurSel());
    const bool recorded = RunStyleEdit(kStyleUndoCutType, StyleRecordLayerAttributes, [&](CQV_MivoSelection& s) {
        s.SetCutDrawType(type);
        if (type == 1) {
            // Cut type 1 needs a preset of type 1. A chosen preset of type 0 is replaced by the
            // first one of type 1, or cleared if none is listed, since drawing is then null and
            // item is 0. With nothing chosen and none listed, the presets stay untouched. A chosen
            // preset of type 1 is kept.
            if (!chosen || chosen->m_nType == 0) {
                int64_t item = 0;
                const CQV_MivoCutMaterialPreset* drawing = DrawingPreset(&item);
                if (chosen || drawing) {
                    ShowPresetMixed(false);
                    m_PresetList.SetCurSel(item);
                    s.SetMaterialPreset(drawing);
                }
            }
            // Done for cut type 1 whichever preset was found, and recorded in the same undo step
            // as the cut type.
            s.SetStrokeType(2);
        } else if (type == 0 && chosen && chosen->m_nType == 1) {
            ShowPresetMixed(false);
            m_PresetList.SetCurSel(0);
            s.SetMaterialPreset(nullptr);
        }
    });
    if (recorded)
        if (CQV_MivoPropertiesHost* host = GetHost())
            host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4Style::ApplyPreset()
{
    const int64_t index = m_PresetList.GetCurSel();
    // The mixed entry is turned away here; PresetAt alone would return null for it, and the edit
    // would clear the presets of all selected objects.
    if (index < 0 || index >= m_nPresetItems || !GetSelection())
        return;
    const CQV_MivoCutMaterialPreset* preset = PresetAt(index);
    const int64_t shown = m_comboCutLineType.GetCurSel();
    // Keeps the cut type in step with the preset; -1 means leave it alone. A preset of type 1
    // while the list is at 3 switches to 1, but a preset of type 0 at 3 changes nothing, because
    // only entry 1 conflicts with it. Entries 0 and 1 are used directly as cut types here.
    int32_t newType = -1;
    if (preset && preset->m_nType == 1 && shown != 1)
        newType = 1;
    else if (preset && preset->m_nType == 0 && shown == 1)
        newType = 0;
    const bool recorded = RunStyleEdit(kStyleUndoPreset, StyleRecordLayerAttributes, [&](CQV_MivoSelection& s) {
        s.SetMaterialPreset(preset);
        if (newType >= 0)
            s.SetCutDrawType(newType);
    });
    if (newType >= 0) {
        ShowCutTypeMixed(false);
        m_comboCutLineType.SetCurSel(newType);
    }
    if (recorded)
        if (CQV_MivoPropertiesHost* host = GetHost())
            host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4Style::ApplyClip()
{
    const int64_t index = m_comboClip.GetCurSel();
    CQV_MivoPropertiesHost* host = GetHost();
    // Clipping regroups objects, which the signature comparison of RunStyleEdit is not made for,
    // so the host carries it out and this method only passes on the list position.
    if (index < 0 || index > 2 || !host || !GetSelection())
        return;
    host->ClipSelection(index);
    // The selection is the new group now (or its objects again).
    host->NotifySelectionChanged(GetSelection(), true);
}

void CQV_MivoPropertiesSectionUI4Style::EditPresets()
{
    CQV_MivoPropertiesHost* host = GetHost();
    if (!GetDocument() || !host || !host->EditMaterialPresets())
        return;
    // Refilling drops the list's selection and any mixed entry, so both are restored below from
    // the selected objects. If the host's dialog reports no change, the list is left alone.
    FillPresetList();
    CQV_MivoSelection* selection = GetSelection();
    CQV_MivoCutMaterialPreset preset;
    const bool mixed = selection && selection->GetCommonMaterialPreset(preset) == 2;
    ShowPresetMixed(mixed);
    m_PresetList.SetCurSel(mixed ? m_nPresetItems : PresetIndexOf(preset));
}

// ---- events

void CQV_MivoPropertiesSectionUI4Style::OnBoxEvent(CQV_ControlEditBox* pBox)
{
    // Takes the same path as leaving the box, so both events apply the value by the same rules;
    // the two null controls are not used there.
    OnEditEnd(nullptr, nullptr, pBox);
}

int CQV_MivoPropertiesSectionUI4Style::OnCommand(uint64_t command, int64_t*)
{
    // The result is 1 when the code was found and its method called, even if that method then
    // changed nothing, and 0 lets the caller go on with an unknown command.
    static const MIVO_SECTION_COMMAND<CQV_MivoPropertiesSectionUI4Style> commands[] = {
        {"mSty", &CQV_MivoPropertiesSectionUI4Style::ApplyStyle},   {"cWld", &CQV_MivoPropertiesSectionUI4Style::ApplyWeld},
        {"mEcd", &CQV_MivoPropertiesSectionUI4Style::ApplyCutType}, {"mTol", &CQV_MivoPropertiesSectionUI4Style::ApplyTool},
        {"mClp", &CQV_MivoPropertiesSectionUI4Style::ApplyClip},    {"mPrs", &CQV_MivoPropertiesSectionUI4Style::ApplyPreset},
        {"bPrs", &CQV_MivoPropertiesSectionUI4Style::EditPresets},
    };
    if (Mivo_RunSectionCommand(this, commands, command))
        return 1;
    return 0;
}

int CQV_MivoPropertiesSectionUI4Style::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // Goes by the address of the box. Returning 1 means the box belongs to this section, not that
    // its value was valid or applied.
    if (pControl == m_editShadowSize.get())
        ApplyShadowSize();
    else if (pControl == &m_editShadowMiter)
        ApplyCornerValue();
    else
        return 0;
    return 1;
}
