/*
 * Fills the text controls from the host's current text properties and turns each control change
 * into an edit of the selected text objects. Buttons and lists arrive through OnCommand, edit
 * boxes through OnEditEnd, and both pass the work to a method for that setting. An edit of the
 * selected texts runs inside RunTextEdit, which keeps an undo action only if the texts look
 * different afterwards. Lengths are stored in inches and percentages as fractions, so values are
 * multiplied when shown and divided when read, with m_Factor holding the units per inch. While
 * m_nPlaceholder is 1, an extra row stands before the fonts and must be subtracted from a list
 * position to get a font index.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Text.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

namespace {

// Row shown in front of the fonts when there is no single font to show, as with a mixed selection.
constexpr const char* kTextFontPlaceholder = "----------------";
// Extra last row of the size mode and rotation mode lists, present while the selected texts
// disagree. Choosing it changes no text.
constexpr const char* kTextMixedItem = "-- mixed --";
constexpr unsigned long kTextUndoSize = 4069, kTextUndoWidth = 4070, kTextUndoSpacing = 4071,
                        kTextUndoOffset = 4072, kTextUndoAngle = 4074, kTextUndoAngle2 = 4075,
                        kTextUndoBold = 4076, kTextUndoItalic = 4077, kTextUndoJustify = 4076;
// Every kind of text the selection holds: plain, vertical, on a path, arch.
constexpr int kTextKindsAll = 1 | 2 | 4 | 8;

// What the selected texts look like, to tell whether an edit changed anything:
// the glyph settings do not count modifications.
std::string TextSectionSignature(const CQV_MivoSelection& selection)
{
    // Each text adds one bracketed group for itself and one group in parentheses per glyph. A text
    // with justification 1 and line spacing 0.5 starts with "[1 0.5]".
    std::vector<CQV_MivoObjectGroupText*> texts;
    selection.CollectTexts(texts, kTextKindsAll);
    std::string out;
    char buffer[256];
    for (CQV_MivoObjectGroupText* text : texts) {
        int justification = 0;
        double spacing = 0;
        text->GetJustification(justification);
        text->GetLineSpacing(spacing);
        // Nine significant digits are compared, so a smaller numeric difference does not count as
        // an edit.
        std::snprintf(buffer, sizeof buffer, "[%d %.9g]", justification, spacing);
        out += buffer;
        for (int64_t i = 0; i < text->GetGlyphCount(); ++i) {
            const CQV_MivoObjectGlyph* g = text->GetGlyph(i);
            if (!g)
                continue;
            const CQV_MivoFontRef& f = g->Font();
            // A null font name becomes an empty string, because a null pointer must not be printed
            // with %s.
            std::snprintf(buffer, sizeof buffer, "(%s %d %d %d %.9g %.9g %.9g %.9g %.9g %.9g %d %d %d)",
                          f.m_Name.GetString() ? f.m_Name.GetString() : "", int(f.m_Source), f.m_Bold, f.m_Italic,
                          g->m_FontSize, g->m_Tracking, g->m_VerticalOffset, g->m_FontWidth, g->m_Rotate, g->m_Skew,
                          g->m_IndependentSkew ? 1 : 0, g->m_FixScaleMode, int(g->m_RotateType));
            out += buffer;
        }
    }
    return out;
}

} // namespace

// The measure boxes are created here and kept until destruction, since the other methods work with
// the raw pointers that get() returns.
CQV_MivoPropertiesSectionUI4Text::CQV_MivoPropertiesSectionUI4Text(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropTextViewController", 320, 5),
      m_pSize(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_editVOffset(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_editTracking(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_pWidth(std::make_unique<CQV_ControlEditBoxMeasure>()),
      m_editLeading(std::make_unique<CQV_ControlEditBoxMeasure>())
{
}

// Defined here, where CQV_ControlEditBoxMeasure is a complete type, because unique_ptr needs that
// to delete the boxes.
CQV_MivoPropertiesSectionUI4Text::~CQV_MivoPropertiesSectionUI4Text() = default;

CQV_MivoTextProperties* CQV_MivoPropertiesSectionUI4Text::Properties() const
{
    CQV_MivoPropertiesHost* host = GetHost();
    // Null without a host, so a caller must test the result before reading a setting.
    return host ? host->GetTextProperties() : nullptr;
}

CQV_MivoFontList* CQV_MivoPropertiesSectionUI4Text::Fonts() const
{
    CQV_MivoPropertiesHost* host = GetHost();
    return host ? host->GetFontList() : nullptr;
}

bool CQV_MivoPropertiesSectionUI4Text::AttachSectionControls()
{
    // Ties each four-character code to its control. OnCommand and the notify calls in
    // InitSectionControls use the same codes, so a code changed here has to change there too.
    const MIVO_SECTION_CONTROL controls[] = {
        {"mTvw", &m_comboView, 2121},   {"mTfn", &m_comboFonts, 2122},        {"bTfv", &m_buttonAddFavorite, 2123},
        {"bTbl", &m_buttonBold, 2125},          {"bTit", &m_buttonItalic, 2126},          {"bTrf", &m_buttonReload, 2127},
        {"bFld", &m_buttonLoadFont, 2134},      {"bJsl", &m_Justify[0], 2210},      {"bJsc", &m_Justify[1], 2211},
        {"bJsr", &m_Justify[2], 2212},    {"bJsf", &m_Justify[3], 0},         {"bJsS", &m_JustifySettings, 0},
        {"mTfz", &m_SizeMode, 0},         {"eTsz", m_pSize.get(), 2124},      {"eTtk", m_editTracking.get(), 2128},
        {"eLed", m_editLeading.get(), 2213}, {"eTvo", m_editVOffset.get(), 2129},   {"eTwd", m_pWidth.get(), 2130},
        {"eTro", &m_RotationMode, 2131},  {"eTra", &m_Angle1, 2132},          {"eTrs", &m_Angle2, 2133},
    };
    return AttachControls(controls, sizeof controls / sizeof controls[0]);
}

bool CQV_MivoPropertiesSectionUI4Text::InitSectionControls()
{
    // The lambda captures nothing so that it can serve as a plain callback; the section travels
    // beside it as an untyped pointer and is cast back inside.
    m_comboFonts.SetDrawHandler(
        [](QV_MENU_ITEM_DRAW_INFO* pInfo, void* pThis) {
            static_cast<CQV_MivoPropertiesSectionUI4Text*>(pThis)->DrawFontMenuItem(pInfo);
        },
        this);
    // Runs before the view list gets its rows. ShownList turns a position outside 0 to 2 into list
    // 0, which agrees with the argument here.
    FillFontList(0);
    m_buttonAddFavorite.SetImage("addfavorite.icns", 0);
    m_buttonReload.SetImage("reload.icns", 0);
    m_JustifySettings.SetImage("settings.icns", 0);
    m_comboView.ResetContent();
    for (unsigned long id : {1143ul, 1144ul, 1145ul})
        m_comboView.AddStringId(id);
    m_comboView.SetCurSel(0);
    const struct {
        CQV_ControlEditBoxMeasure* pBox;
        uint64_t code;
        double min, step;
    } boxes[] = {
        {m_pSize.get(), QV_FourCC("eTsz"), 0.1, 0.1},         {m_editTracking.get(), QV_FourCC("eTtk"), -99999, 5},
        {m_editLeading.get(), QV_FourCC("eLed"), -99999, 0.1},   {m_editVOffset.get(), QV_FourCC("eTvo"), -99999, 0.1},
        {m_pWidth.get(), QV_FourCC("eTwd"), -99999, 5},
    };
    for (const auto& b : boxes) {
        // The lower limit also selects the character filter: the text size starts at 0.1 and takes
        // no sign, while the other four boxes may go negative.
        b.pBox->SetCharFilter(b.min < 0 ? QV_EDIT_FILTER_SIGNED_DECIMAL : QV_EDIT_FILTER_DECIMAL);
        b.pBox->SetStepDecimals(2);
        b.pBox->SetNotifyDialog(this, int64_t(b.code));
        b.pBox->AttachArrows(0, 0, b.min, 99999, b.step);
        auto* changed = new TQV_Delegate1<CQV_ControlEditBox*>;
        changed->Bind(this, &CQV_MivoPropertiesSectionUI4Text::OnBoxChanged);
        b.pBox->m_OnChange.AddHandler(changed);
    }
    // These two show percent whatever the document's units are, so SetUnits leaves them out and
    // their reading methods divide by 100.
    m_editTracking->SetUnits(QV_UNIT_PERCENT, false);
    m_pWidth->SetUnits(QV_UNIT_PERCENT, false);
    m_SizeMode.ResetContent();
    for (const char* item : {"Standard", "Fixed Height", "Fixed Height Proportional"})
        m_SizeMode.AddString(item);
    m_RotationMode.ResetContent();
    m_RotationMode.AddStringId(1171);
    m_RotationMode.AddStringId(1172);
    m_RotationMode.SetCurSel(0);
    // Angles are used as typed, with no unit conversion; the arrows move them by 10 between -360
    // and 360.
    for (CQV_ControlEditBox* box : {&m_Angle1, &m_Angle2}) {
        box->SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
        box->SetNotifyDialog(this, int64_t(box == &m_Angle1 ? QV_FourCC("eTra") : QV_FourCC("eTrs")));
        box->AttachArrows(0, 0, -360, 360, 10);
        auto* changed = new TQV_Delegate1<CQV_ControlEditBox*>;
        changed->Bind(this, &CQV_MivoPropertiesSectionUI4Text::OnBoxChanged);
        box->m_OnChange.AddHandler(changed);
    }
    CQV_MivoTextProperties* props = Properties();
    ShowFont(props && !props->IsMixed(CQV_MivoTextProperties::kMixedFont) ? props : nullptr, false);
    return true;
}

int64_t CQV_MivoPropertiesSectionUI4Text::ShownList()
{
    // A position outside 0 to 2, such as -1 for no selection, counts as list 0, so the result can
    // be used as a list number without another test.
    const int64_t list = m_comboView.GetCurSel();
    return list >= 0 && list <= 2 ? list : 0;
}

void CQV_MivoPropertiesSectionUI4Text::RemovePlaceholder()
{
    if (m_nPlaceholder == 0)
        return;
    // Deleting row 0 moves each font up by one row, so a selection that should stay on the same
    // font has to be set again afterwards.
    m_comboFonts.DeleteString(0);
    m_nPlaceholder = 0;
}

void CQV_MivoPropertiesSectionUI4Text::FillFontItems(int64_t list)
{
    m_comboFonts.ResetContent();
    // The row is added back from m_nPlaceholder, so the flag must be set before the list is
    // filled, as ShowFont does.
    if (m_nPlaceholder == 1)
        m_comboFonts.AddString(kTextFontPlaceholder);
    CQV_MivoFontList* fonts = Fonts();
    if (!fonts) {
        m_Previews.Clear();
        return;
    }
    // Previews and rows come from the same list in the same order, so font i has preview i. A null
    // font still gets an empty row; skipping it would shift the fonts after it.
    m_Previews.Build(fonts->GetList(int(list)));
    // Each font's row is drawn by DrawFontMenuItem: its name, then a sample.
    for (CQV_MivoFontRef* font : fonts->GetList(int(list)))
        m_comboFonts.AddString(font && font->m_Name.GetString() ? font->m_Name.GetString() : "", true);
}

void CQV_MivoPropertiesSectionUI4Text::DrawFontMenuItem(QV_MENU_ITEM_DRAW_INFO* pInfo)
{
    // The placeholder is plain text: the index counts the drawn items, the fonts.
    CQV_MivoFontPreviewEntry* entry = pInfo ? m_Previews.GetAt(pInfo->index) : nullptr;
    // Draws nothing when the index has no preview or the entry has no font, for example after the
    // previews were cleared for lack of a font list.
    if (!entry || !entry->m_pFont || !pInfo->pContext)
        return;
    cairo_t* cr = pInfo->pContext;
    const int64_t* r = pInfo->rect;
    // The returned width of the drawn name places the sample to its right.
    const double name = CQV_MivoFontPreviewList::DrawMenuName(*entry, cr, r, pInfo->highlighted);
    CQV_MivoPropertiesHost* host = GetHost();
    if (host && !host->ShowsFontSamples())
        return;
    // The sample starts 8 units in, after the rounded name width and a gap of 16. With a left edge
    // of 0 and a name 52.4 wide, that is 0 + 8 + 52 + 16 = 76.
    const int64_t sample[4] = {r[0] + 8 + int64_t(name + 0.5) + 16, r[1] + 6, r[2], r[3] - 2};
    m_Previews.DrawPreview(entry, cr, sample,
                           CQV_MivoFontPreviewList::kPreviewMarker |
                               (pInfo->highlighted ? CQV_MivoFontPreviewList::kPreviewHighlight : 0),
                           nullptr);
}

void CQV_MivoPropertiesSectionUI4Text::FillFontList(int64_t list)
{
    // List 1 holds the favorites, where the button removes a font instead of adding one, so its
    // picture changes with the list.
    m_buttonAddFavorite.SetImage(list == 1 ? "addfavorite2.icns" : "addfavorite.icns", 0);
    FillFontItems(list);
    // The text properties object serves as the font reference itself. Missing properties or mixed
    // fonts give null, which makes ShowFont display the placeholder.
    CQV_MivoTextProperties* props = Properties();
    ShowFont(props && !props->IsMixed(CQV_MivoTextProperties::kMixedFont) ? props : nullptr, false);
}

void CQV_MivoPropertiesSectionUI4Text::ShowFont(const CQV_MivoFontRef* pFont, bool apply)
{
    // Null means there is no single font to show. Otherwise the font is looked up in the shown
    // list, and the first font of that list stands in if it is absent. Refreshes pass apply as
    // false, so that showing a font does not edit any text.
    if (!pFont) {
        if (m_nPlaceholder == 0) {
            // Inserted in front: the items are filled again with the placeholder first.
            m_nPlaceholder = 1;
            FillFontItems(ShownList());
        }
        // Set after the refill, which empties the list and its selection with it.
        m_comboFonts.SetCurSel(0);
        return;
    }
    CQV_MivoFontList* fonts = Fonts();
    const int64_t list = ShownList();
    // This is a position in the font list, which does not count the placeholder row.
    const long index = fonts ? fonts->IndexOf(pFont, int(list)) : -1;
    CQV_MivoPropertiesHost* host = GetHost();
    if (index >= 0) {
        // The placeholder must go before the selection is set. With it still present, row 3 would
        // be font 2 and the wrong font would be selected.
        RemovePlaceholder();
        m_comboFonts.SetCurSel(index);
        if (apply && host)
            host->ApplyFont(fonts->GetAt(index, int(list)), index, 2);
    } else if (CQV_MivoFontRef* first = fonts ? fonts->GetAt(0, int(list)) : nullptr) {
        RemovePlaceholder();
        m_comboFonts.SetCurSel(0);
        if (apply && host)
            host->ApplyFont(first, 0, 2);
    } else {
        m_comboFonts.SetCurSel(-1);
    }
    RemovePlaceholder();
}

void CQV_MivoPropertiesSectionUI4Text::SetUnits(int32_t unitKind)
{
    // An unknown code shows inches.
    const CQV_MivoDocUnit unit = mivo_doc_unit::IsUnit(unitKind) ? CQV_MivoDocUnit(unitKind) : CQV_MivoDocUnit::Inch;
    // Only lengths follow the document's units; tracking and width stay in percent and the angles
    // are plain numbers.
    for (CQV_ControlEditBoxMeasure* box : {m_pSize.get(), m_editVOffset.get(), m_editLeading.get()})
        box->SetUnits(mivo_doc_unit::BoxUnit(unit), true);
    // Both directions of the conversion use this factor: with 25.4 units per inch, a stored 0.5 is
    // shown as 12.7, and a typed 12.7 is read back as 0.5.
    m_Factor = mivo_doc_unit::PerInch(unit);
}

void CQV_MivoPropertiesSectionUI4Text::OnUnitsChanged()
{
    if (CQV_MivoData* document = GetDocument())
        SetUnits(document->m_Units);
}

void CQV_MivoPropertiesSectionUI4Text::ShowJustificationButtons(int justification)
{
    // At most one button ends up checked; a value outside 0 to 3 clears all four.
    for (int i = 0; i < 4; ++i)
        m_Justify[i].SetCheck(i == justification);
    // The extra settings belong to justification 3, so their button is hidden for the others.
    m_JustifySettings.Show(justification == 3);
}

void CQV_MivoPropertiesSectionUI4Text::UpdateControls()
{
    CQV_MivoData* document = GetDocument();
    CQV_MivoTextProperties* props = Properties();
    if (!document || !props)
        return;
    using P = CQV_MivoTextProperties;
    // Must come before the boxes are filled, because their values are multiplied by the m_Factor
    // set here.
    SetUnits(document->m_Units);
    if (props->IsMixed(P::kMixedFitMode)) {
        // The count test keeps repeated refreshes from adding the mixed row again; with three
        // modes, that row has index 3.
        if (m_SizeMode.GetCount() != 4)
            m_SizeMode.AddString(kTextMixedItem);
        m_SizeMode.SetCurSel(3);
    } else {
        // Takes away a mixed row left by an earlier refresh, so that only the three real modes can
        // be chosen.
        while (m_SizeMode.GetCount() > 3)
            m_SizeMode.DeleteString(3);
        m_SizeMode.SetCurSel(props->m_FixScaleMode);
    }
    ShowJustificationButtons(props->m_Justification);
    m_buttonBold.SetCheck(props->m_Bold);
    m_buttonItalic.SetCheck(props->m_Italic);
    ShowFont(props->IsMixed(P::kMixedFont) ? nullptr : props, false);
    // Lengths are scaled by m_Factor and fractions by 100, the inverse of the reading methods: a
    // tracking of 0.05 is shown as 5.
    const struct {
        CQV_ControlEditBoxMeasure* pBox;
        P::Mixed mixed;
        double value;
    } boxes[] = {
        {m_pSize.get(), P::kMixedSize, props->m_FontSize * m_Factor},
        {m_editTracking.get(), P::kMixedTracking, props->m_Tracking * 100},
        {m_editLeading.get(), P::kMixedLineSpacing, props->m_LineSpacing * m_Factor},
        {m_editVOffset.get(), P::kMixedVerticalOffset, props->m_VerticalOffset * m_Factor},
        {m_pWidth.get(), P::kMixedWidth, props->m_FontWidth * 100},
    };
    // A box whose value is mixed is not written and keeps its previous content.
    for (const auto& b : boxes)
        if (!props->IsMixed(b.mixed))
            b.pBox->SetDouble(0, 2, false, b.value);
    if (props->IsMixed(P::kMixedIndependentSkew)) {
        if (m_RotationMode.GetCount() != 3) {
            m_RotationMode.AddString(kTextMixedItem);
            m_Angle2.Show(false);
        }
        m_RotationMode.SetCurSel(2);
    } else {
        // Drops the mixed row before a real mode is selected. The second angle is then shown only
        // for mode 1, where it has a value of its own.
        while (m_RotationMode.GetCount() > 2)
            m_RotationMode.DeleteString(2);
        m_RotationMode.SetCurSel(props->m_IndependentSkew);
        m_Angle2.Show(props->m_IndependentSkew == 1);
    }
    if (!props->IsMixed(P::kMixedRotate))
        m_Angle1.SetDouble(0, 2, false, props->m_Rotate);
    if (!props->IsMixed(P::kMixedSkew))
        m_Angle2.SetDouble(0, 2, false, props->m_Skew);
}

// ---- reading the boxes

bool CQV_MivoPropertiesSectionUI4Text::ReadBox(CQV_ControlEditBoxMeasure& box, double divisor, double* pValue)
{
    double value = 0;
    // Input that is not a valid number is reformatted by the box and reported as false. The target
    // stays untouched, and the calling method stops without an edit.
    if (!box.GetDoubleChecked(&value)) {
        box.ReformatValue(false);
        return false;
    }
    *pValue = value / divisor;
    return true;
}

bool CQV_MivoPropertiesSectionUI4Text::ReadTextSize(double* pValue)
{
    if (!ReadBox(*m_pSize, m_Factor, pValue))
        return false;
    // The smallest size is 0.05 inch. With a factor of 25.4, a typed 1 gives about 0.039 and is
    // raised to 0.05.
    if (*pValue < 0.05)
        *pValue = 0.05;
    return true;
}

bool CQV_MivoPropertiesSectionUI4Text::ReadVOffset(double* pValue) { return ReadBox(*m_editVOffset, m_Factor, pValue); }
bool CQV_MivoPropertiesSectionUI4Text::ReadLeading(double* pValue) { return ReadBox(*m_editLeading, m_Factor, pValue); }
// Percent to fraction: a typed 5 is returned as 0.05.
bool CQV_MivoPropertiesSectionUI4Text::ReadTracking(double* pValue) { return ReadBox(*m_editTracking, 100, pValue); }
bool CQV_MivoPropertiesSectionUI4Text::ReadTextWidth(double* pValue) { return ReadBox(*m_pWidth, 100, pValue); }

// ---- the edit frame

bool CQV_MivoPropertiesSectionUI4Text::IsAllTextSelected() const
{
    CQV_MivoSelection* selection = GetSelection();
    // The count is tested as well, so an empty selection does not pass as all text.
    return selection && selection->GetCount() > 0 && selection->IsAllText();
}

// Runs one edit and returns whether the selected texts changed. The edit receives the selection,
// the whole flag and the undo action, which may be null; in that case the change still happens but
// no undo step is added. The callable is used before this method returns, so it may capture locals
// by reference.
template <typename Edit>
bool CQV_MivoPropertiesSectionUI4Text::RunTextEdit(unsigned long title, bool arrowOnly, bool effects, Edit&& edit)
{
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoData* document = GetDocument();
    CQV_MivoSelection* selection = GetSelection();
    if (!host || !document || !selection || !IsAllTextSelected())
        return false;
    const int32_t tool = document->m_ToolData.m_nTool;
    // True for tool 0, and for tool 1 unless the caller sets arrowOnly. With tool 1, a size edit
    // gets true and a bold edit gets false.
    const bool whole = tool == 0 || (!arrowOnly && tool == 1);
    CQV_UndoAction_Mivo* action = host->NewUndoAction(title, 0);
    // The action has to be open before the edit runs, because the edit adds its items to it.
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Taken before the edit, as the comparison below needs the old state.
    const std::string before = TextSectionSignature(*selection);
    Mivo_ResetModifyCount();
    edit(*selection, whole, action);
    // Effects are refreshed inside the open action and before the comparison, so the texts are
    // complete when they are judged.
    if (effects)
        selection->UpdateEffects();
    // Rebuilding the glyphs counts modifications even when no setting changed.
    Mivo_GetModifyCount(true);
    const bool changed = TextSectionSignature(*selection) != before;
    if (!changed) {
        // An unchanged action was not handed to the host, so it is deleted here; otherwise it
        // would leak.
        delete action;
        return false;
    }
    if (action) {
        // The action is committed and closed before the host gets it, and it is not used here
        // afterwards.
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        host->AddUndoAction(action, 0);
    }
    return true;
}

void CQV_MivoPropertiesSectionUI4Text::Redrawn(bool layers, bool sections)
{
    if (CQV_MivoPropertiesHost* host = GetHost()) {
        host->RedrawMat(0);
        if (layers)
            host->RefreshLayersPanel(false);
    }
    // UpdateControls reads the text properties, so ApplyValue stores its new value there before it
    // asks for this refresh.
    if (sections && GetOwner())
        GetOwner()->UpdateAllSections();
}

// ---- the edits

void CQV_MivoPropertiesSectionUI4Text::ApplyTextSize()
{
    CQV_MivoTextProperties* props = Properties();
    double size = 0;
    if (!GetDocument() || !props || !ReadTextSize(&size))
        return;
    // When the properties report false, the method ends and neither the selection nor the host
    // receives the size.
    if (!props->SetFontSize(size))
        return;
    if (RunTextEdit(kTextUndoSize, false, true, [size](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a) {
            s.SetFontSize(whole, a, size);
        }))
        Redrawn(true, false);
    // Outside the test above, so the host learns the new size even when no text is selected.
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->SetTextSize(size);
}

void CQV_MivoPropertiesSectionUI4Text::ApplySizeMode()
{
    CQV_MivoTextProperties* props = Properties();
    const int64_t mode = m_SizeMode.GetCurSel();
    double size = 0;
    // The limit of 2 rejects the mixed row at index 3. An unreadable size also stops the change,
    // as the size is passed on together with the mode.
    if (!GetDocument() || !props || mode < 0 || mode > 2 || !ReadTextSize(&size))
        return;
    // The result is ignored here, unlike in ApplyTextSize, because the mode may change while the
    // size stays the same.
    props->SetFontSize(size);
    props->SetFixScaleMode(int(mode));
    if (RunTextEdit(kTextUndoSize, false, true, [mode](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a) {
            s.SetSizeMode(int(mode), whole, a);
        }))
        Redrawn(true, false);
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->SetTextSize(size);
}

// Shared path for the settings that go both to the selected texts and to the current properties.
// The first callable changes the selection within an undo action, the second stores the value.
template <typename Edit, typename Store>
void CQV_MivoPropertiesSectionUI4Text::ApplyValue(unsigned long title, double value, Edit&& edit, Store&& store)
{
    CQV_MivoTextProperties* props = Properties();
    if (!props)
        return;
    // Asked before the edit, so the answer describes the selection that the edit works on.
    const bool all = IsAllTextSelected();
    const bool recorded = RunTextEdit(title, false, true, [&](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a) {
        edit(s, whole, a, value);
    });
    // The current settings follow only an edit of selected text.
    if (all)
        store(*props, value);
    if (recorded)
        Redrawn(true, true);
}

void CQV_MivoPropertiesSectionUI4Text::ApplyTextWidth()
{
    double width = 0;
    // Zero and negative widths end here without an edit. The negated comparison also rejects a
    // NaN, which width <= 0 would let through.
    if (!GetDocument() || !ReadTextWidth(&width) || !(width > 0))
        return;
    ApplyValue(
        kTextUndoWidth, width,
        [](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a, double v) { s.SetFontWidth(whole, a, v); },
        [](CQV_MivoTextProperties& p, double v) { p.SetFontWidth(v); });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyTracking()
{
    double value = 0;
    if (!GetDocument() || !ReadTracking(&value))
        return;
    ApplyValue(
        kTextUndoSpacing, value,
        [](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a, double v) { s.SetTracking(whole, a, v); },
        [](CQV_MivoTextProperties& p, double v) { p.SetTracking(v); });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyLeading()
{
    double value = 0;
    if (!GetDocument() || !ReadLeading(&value))
        return;
    // Line spacing is a property of the text and not of a glyph, so the whole flag is left unnamed
    // and unused.
    ApplyValue(
        kTextUndoSpacing, value,
        [](CQV_MivoSelection& s, bool, CQV_UndoAction_Mivo* a, double v) { s.SetLineSpacing(a, v); },
        [](CQV_MivoTextProperties& p, double v) { p.SetLineSpacing(v); });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyVOffset()
{
    double value = 0;
    if (!GetDocument() || !ReadVOffset(&value))
        return;
    ApplyValue(
        kTextUndoOffset, value,
        [](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a, double v) { s.SetVerticalOffset(whole, a, v); },
        [](CQV_MivoTextProperties& p, double v) { p.SetVerticalOffset(v); });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyAngle()
{
    CQV_MivoTextProperties* props = Properties();
    double angle = 0;
    if (!GetDocument() || !props || !m_Angle1.GetDoubleChecked(&angle))
        return;
    if (props->IsMixed(CQV_MivoTextProperties::kMixedRotate))
        angle = props->m_Rotate;
    // In mode 0 the second angle follows the first in the stored settings: an angle of 30 is kept
    // as both rotation and skew. In the other modes the skew keeps its own value.
    const bool both = m_RotationMode.GetCurSel() == 0;
    ApplyValue(
        kTextUndoAngle, angle,
        [](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a, double v) { s.SetGlyphRotate(whole, a, v); },
        [both](CQV_MivoTextProperties& p, double v) {
            p.SetRotate(v);
            if (both)
                p.SetSkew(v);
        });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyAngle2()
{
    double angle = 0;
    if (!GetDocument() || !m_Angle2.GetDoubleChecked(&angle))
        return;
    // Changes the skew alone; the rotation stays as it is in the texts and in the properties.
    ApplyValue(
        kTextUndoAngle2, angle,
        [](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a, double v) { s.SetGlyphSkew(whole, a, v); },
        [](CQV_MivoTextProperties& p, double v) { p.SetSkew(v); });
}

void CQV_MivoPropertiesSectionUI4Text::ApplyRotationMode()
{
    CQV_MivoTextProperties* props = Properties();
    const int64_t mode = m_RotationMode.GetCurSel();
    if (!GetDocument() || !props || mode < 0)
        return;
    // Done ahead of the mixed test, so choosing the mixed row still hides the second angle
    // although it edits nothing.
    m_Angle2.Show(mode == 1);
    if (mode > 1)
        return;
    const bool all = IsAllTextSelected();
    RunTextEdit(kTextUndoAngle, true, false, [mode](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a) {
        s.SetGlyphRotateType(int32_t(mode), whole, a);
    });
    // Follows the selection test made before the edit, so the mode is stored even if the texts
    // already had it.
    if (all)
        props->SetIndependentSkew(int(mode));
}

void CQV_MivoPropertiesSectionUI4Text::ApplyFontStyle(bool italic)
{
    CQV_MivoTextProperties* props = Properties();
    if (!GetDocument() || !props || !IsAllTextSelected())
        return;
    // Bold and italic are part of the font. The button state goes into the properties first,
    // because the edit below applies the complete font read from them.
    if (italic)
        props->SetItalic(m_buttonItalic.GetCheck());
    else
        props->SetBold(m_buttonBold.GetCheck());
    CQV_MivoFontList* fonts = Fonts();
    RunTextEdit(italic ? kTextUndoItalic : kTextUndoBold, true, true,
                [props, fonts](CQV_MivoSelection& s, bool whole, CQV_UndoAction_Mivo* a) {
                    s.SetFont(props->Font(), nullptr, fonts, whole, a);
                });
    Redrawn(false, false);
}

void CQV_MivoPropertiesSectionUI4Text::ApplyBold() { ApplyFontStyle(false); }
void CQV_MivoPropertiesSectionUI4Text::ApplyItalic() { ApplyFontStyle(true); }

void CQV_MivoPropertiesSectionUI4Text::ApplyJustification(int justification)
{
    CQV_MivoTextProperties* props = Properties();
    // The buttons are set first, so they follow the click even when there are no properties or no
    // selected text.
    ShowJustificationButtons(justification);
    if (!props)
        return;
    // Stored before the selection is tested, so the choice becomes the current setting without any
    // text selected.
    props->SetJustification(justification);
    if (!IsAllTextSelected())
        return;
    RunTextEdit(kTextUndoJustify, false, false,
                [justification](CQV_MivoSelection& s, bool, CQV_UndoAction_Mivo* a) {
                    // The selection's justification records nothing itself.
                    std::vector<CQV_MivoObjectGroupText*> texts;
                    s.CollectTexts(texts, 1);
                    // The items are created while the texts still have their old justification, so
                    // this loop has to stay ahead of the change. Without an action there is
                    // nothing to add them to.
                    if (a)
                        for (CQV_MivoObjectGroupText* t : texts)
                            a->AddItem(new CQV_UndoActionItem_Mivo_EditText(t));
                    s.SetJustification(justification);
                });
    Redrawn(true, false);
}

void CQV_MivoPropertiesSectionUI4Text::ShowJustifySettings()
{
    if (!GetPage())
        return;
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->ShowJustifySettings();
}

// ---- the fonts

void CQV_MivoPropertiesSectionUI4Text::OnFontChosen()
{
    CQV_MivoFontList* fonts = Fonts();
    CQV_MivoPropertiesHost* host = GetHost();
    // With the placeholder present, row 3 is font 2, and row 0 gives -1, which finds no font and
    // ends the method.
    const int64_t index = m_comboFonts.GetCurSel() - m_nPlaceholder;
    CQV_MivoFontRef* font = fonts && index >= 0 ? fonts->GetAt(long(index), int(ShownList())) : nullptr;
    if (!font || !host)
        return;
    host->ApplyFont(font, index, 10);
    // Once a real font is chosen the placeholder has no use. Its removal shifts the rows, so the
    // font is selected again by its plain index.
    if (m_nPlaceholder) {
        RemovePlaceholder();
        m_comboFonts.SetCurSel(index);
    }
}

void CQV_MivoPropertiesSectionUI4Text::OnFontListChosen()
{
    const int64_t list = m_comboView.GetCurSel();
    // Without a selection the list shown so far stays as it is.
    if (list >= 0)
        FillFontList(list);
}

void CQV_MivoPropertiesSectionUI4Text::ToggleFavoriteFont()
{
    CQV_MivoFontList* fonts = Fonts();
    CQV_MivoPropertiesHost* host = GetHost();
    const int64_t index = m_comboFonts.GetCurSel() - m_nPlaceholder;
    const int64_t list = ShownList();
    CQV_MivoFontRef* font = fonts && index >= 0 ? fonts->GetAt(long(index), int(list)) : nullptr;
    if (!font || !host)
        return;
    // The same button works both ways: it removes the font while the favorites are shown and adds
    // it from the other lists.
    if (list == 1)
        host->RemoveFavoriteFont(font);
    else
        host->AddFavoriteFont(font);
}

void CQV_MivoPropertiesSectionUI4Text::OnFontListChanged(int64_t list, int64_t entry, bool added)
{
    // A change in a list that is not on display needs no work, since choosing a list fills it
    // afresh.
    if (ShownList() != list)
        return;
    if (!added)
        m_Previews.RemoveAt(entry);
    CQV_MivoFontList* fonts = Fonts();
    const int64_t index = m_comboFonts.GetCurSel() - m_nPlaceholder;
    CQV_MivoFontRef* selected = fonts && index >= 0 ? fonts->GetAt(long(index), int(list)) : nullptr;
    // The entry may go with the list; keep a copy of the font shown.
    std::unique_ptr<CQV_MivoFontRef> kept(selected ? new CQV_MivoFontRef(*selected) : nullptr);
    // The refill selects the font of the text properties, so the copied font has to be shown again
    // after it.
    FillFontList(list);
    if (kept)
        ShowFont(kept.get(), false);
}

void CQV_MivoPropertiesSectionUI4Text::ReloadFonts()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->ReloadFonts();
    FillFontList(0);
}

void CQV_MivoPropertiesSectionUI4Text::LoadFontFile()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->LoadFontFile();
}

// ---- events

void CQV_MivoPropertiesSectionUI4Text::OnBoxEvent(CQV_ControlEditBox* pBox)
{
    // A change event takes the same path as leaving the box. If both arrive for one value, the
    // second edit finds the texts unchanged and adds no undo step.
    OnEditEnd(nullptr, nullptr, pBox);
}

int CQV_MivoPropertiesSectionUI4Text::OnCommand(uint64_t command, int64_t*)
{
    // Commands that need no argument are matched by code here; the justification buttons follow
    // separately because they pass their index.
    static const MIVO_SECTION_COMMAND<CQV_MivoPropertiesSectionUI4Text> commands[] = {
        {"mTvw", &CQV_MivoPropertiesSectionUI4Text::OnFontListChosen},
        {"mTfn", &CQV_MivoPropertiesSectionUI4Text::OnFontChosen},
        {"bTfv", &CQV_MivoPropertiesSectionUI4Text::ToggleFavoriteFont},
        {"bTbl", &CQV_MivoPropertiesSectionUI4Text::ApplyBold},
        {"bTit", &CQV_MivoPropertiesSectionUI4Text::ApplyItalic},
        {"bTrf", &CQV_MivoPropertiesSectionUI4Text::ReloadFonts},
        {"bFld", &CQV_MivoPropertiesSectionUI4Text::LoadFontFile},
        {"bJsS", &CQV_MivoPropertiesSectionUI4Text::ShowJustifySettings},
        {"mTfz", &CQV_MivoPropertiesSectionUI4Text::ApplySizeMode},
        {"eTro", &CQV_MivoPropertiesSectionUI4Text::ApplyRotationMode},
    };
    if (Mivo_RunSectionCommand(this, commands, command))
        return 1;
    // The order matters: the position of a code is the justification value passed on, so "bJsf"
    // stands for 3, the one with extra settings. Each entry has room for four characters and the
    // terminator.
    const char justify[4][5] = {"bJsl", "bJsc", "bJsr", "bJsf"};
    for (int i = 0; i < 4; ++i)
        if (command == QV_FourCC(justify[i])) {
            ApplyJustification(i);
            return 1;
        }
    // Zero reports that the command was not handled here.
    return 0;
}

int CQV_MivoPropertiesSectionUI4Text::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // The control is recognised by its address. Any other control, null included, returns 0 and
    // leaves the texts alone.
    if (pControl == m_pSize.get())
        ApplyTextSize();
    else if (pControl == m_editTracking.get())
        ApplyTracking();
    else if (pControl == m_editLeading.get())
        ApplyLeading();
    else if (pControl == m_editVOffset.get())
        ApplyVOffset();
    else if (pControl == m_pWidth.get())
        ApplyTextWidth();
    else if (pControl == &m_Angle1)
        ApplyAngle();
    else if (pControl == &m_Angle2)
        ApplyAngle2();
    else
        return 0;
    return 1;
}
