/*
 * Shows the fill, stroke and line style of the selected objects, and turns each change in the
 * section's controls into an edit of the selection. UpdateControls fills the controls from a
 * selection summary or, with nothing selected, from the program's one current appearance, which
 * most edits also write to. OnCommand and OnEditEnd lead to small handlers, and most of these go
 * through RunAppearanceEdit, which takes a text signature before and after and keeps an undo step
 * just when the two differ. Pens, gradients and patterns are chosen in editors the host opens, and
 * their results come back through ApplyPen, ApplyGradient or the pattern's restore path.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionSummary.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr const char* kAppearanceMixedItem = "---------";
// Each count is also the index of the mixed row, since that row is appended after the real types:
// 4 in the fill list, 3 in the stroke list. Adding a type means changing the count together with
// the list filled in InitSectionControls.
constexpr int64_t kAppearanceFillTypes = 4, kAppearanceStrokeTypes = 3;
// Text ids that name the undo steps; they are handed to the host's NewUndoAction.
constexpr unsigned long kAppearanceUndoStrokeColour = 4027, kAppearanceUndoFillColour = 4028,
                        kAppearanceUndoFill = 4029, kAppearanceUndoStroke = 4030, kAppearanceUndoLineStyle = 4079,
                        kAppearanceUndoGradient = 4068, kAppearanceUndoPen = 4095;

// Writes the mode and all channels, not just those the mode uses, so a switch of colour mode
// counts as a change too. Nine significant digits are kept: 1 and 1.0000000001 both print as 1 and
// compare as equal.
void AppearanceColourSignature(std::string& out, const CQV_Color& c)
{
    char buffer[240];
    std::snprintf(buffer, sizeof buffer, "%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g|", c.nColorMode, c.fRed, c.fGreen,
                  c.fBlue, c.fCyan, c.fMagenta, c.fYellow, c.fBlack, c.fAlpha);
    out += buffer;
}

// What the selected objects' fill and stroke are, to tell whether an edit changed any.
void AppearanceSignature(std::string& out, const CQV_MivoObject* o)
{
    // The getters may leave a value alone, so each starts from a fixed default; otherwise two
    // signatures of the same object could differ by chance.
    int32_t fillType = 0, strokeType = 0, cap = 0, join = 0;
    double fillAlpha = 0, strokeAlpha = 0, width = 0, miter = 0;
    CQV_Color fill, stroke;
    CQV_MivoGradient* gradient = nullptr;
    CQV_MivoPen* pen = nullptr;
    const CQV_MivoPatternFill* pattern = nullptr;
    o->GetFillType(fillType);
    o->GetStrokeType(strokeType);
    o->GetStrokeCap(cap);
    o->GetStrokeJoin(join);
    o->GetFillAlpha(fillAlpha);
    o->GetStrokeAlpha(strokeAlpha);
    o->GetStrokeWidth(width);
    o->GetStrokeMiter(miter);
    o->GetFillColor(fill);
    o->GetStrokeColor(stroke);
    o->GetGradient(gradient);
    o->GetPen(pen);
    o->GetPatternFillState(&pattern);
    char buffer[200];
    // The line style goes in by address, so another style in its place shows up as a change, while
    // a style altered in place does not.
    std::snprintf(buffer, sizeof buffer, "(%d %d %d %d %.9g %.9g %.9g %.9g %p ", fillType, strokeType, cap, join,
                  fillAlpha, strokeAlpha, width, miter, static_cast<const void*>(o->GetLineStyle()));
    out += buffer;
    AppearanceColourSignature(out, fill);
    AppearanceColourSignature(out, stroke);
    // Kind, stops and both end points are written out by value, so a gradient replaced by an equal
    // one gives the same text and no undo step.
    if (gradient) {
        out += "g" + std::to_string(gradient->m_nKind);
        for (const auto* stop : gradient->m_Stops) {
            AppearanceColourSignature(out, stop->color);
            out += std::to_string(stop->fOffset) + "," + std::to_string(stop->fOpacity) + ";";
        }
        char points[120];
        std::snprintf(points, sizeof points, "%.6g %.6g %.6g %.6g", gradient->m_ptStart.x, gradient->m_ptStart.y,
                      gradient->m_ptEnd.x, gradient->m_ptEnd.y);
        out += points;
    }
    // A pen is compared by colour and name, not by address: exchanging it for another pen with the
    // same two is no change.
    if (pen) {
        out += "p";
        AppearanceColourSignature(out, pen->m_Color);
        out += pen->m_Name.GetString() ? pen->m_Name.GetString() : "";
    }
    // Patterns go by address alone, marked with a t so that the text can't be taken for a pen or
    // gradient part.
    if (pattern) {
        std::snprintf(buffer, sizeof buffer, "t%p", static_cast<const void*>(pattern));
        out += buffer;
    }
    out += ")";
    // Children are written after the parent's closing bracket, so a change deep inside a group
    // still alters the signature of the selected group.
    for (const CQV_MivoObject* child : o->m_Children)
        AppearanceSignature(out, child);
}

// Joins the signatures in selection order and skips null entries. An empty selection gives an
// empty text both before and after, so an edit on it never leaves an undo step.
std::string AppearanceSignature(const CQV_MivoSelection& selection)
{
    std::string out;
    for (int64_t i = 0; i < selection.GetCount(); ++i)
        if (const CQV_MivoObject* o = selection.GetAt(i))
            AppearanceSignature(out, o);
    return out;
}

// Adds or removes the extra row for differing values. With count 4, a list of 4 rows grows to 5
// and the new row has index 4; a second call with mixed finds 5 rows and adds nothing. Going back
// removes the last row only when there are more than 4, so the real types stay.
void AppearanceShowMixedItem(CQV_ControlDropList& list, int64_t count, bool mixed)
{
    if (mixed) {
        if (list.GetCount() <= count)
            list.AddString(kAppearanceMixedItem);
    } else if (list.GetCount() > count) {
        list.DeleteString(list.GetCount() - 1);
    }
}

// The default gradient: linear, black to white.
void AppearanceDefaultGradient(CQV_MivoGradient& g)
{
    g.SetKind(0);
    g.SetTwoStops(CQV_Color(0.0, 0.0, 0.0), CQV_Color(1.0, 1.0, 1.0), 1.0f, 1.0f);
}

// The box text can carry the percent sign that ShowOpacity and ApplyOpacity write, as in "50 %".
int64_t AppearanceBoxPercent(CQV_ControlEditBox& box)
{
    return QV_StrToLong(box.GetTextStdString().c_str());
}

} // namespace

CQV_MivoPropertiesSectionUI4Appearance::CQV_MivoPropertiesSectionUI4Appearance(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropAppearanceViewController", 218, 3), m_buttonFill(this),
      m_buttonStroke(this)
{
}

CQV_MivoPropertiesSectionUI4Appearance::~CQV_MivoPropertiesSectionUI4Appearance() = default;

// The result can be null, and the callers here check it before use.
CQV_MivoStrokeList* CQV_MivoPropertiesSectionUI4Appearance::GetStrokeList()
{
    return Mivo_FindStrokeList(nullptr);
}

bool CQV_MivoPropertiesSectionUI4Appearance::AttachSectionControls()
{
    // The four-letter codes tie each control to its place in the section's layout; OnCommand and
    // the edit box table in InitSectionControls use the same codes, so a code has to change in all
    // these places at once.
    const MIVO_SECTION_CONTROL controls[] = {
        {"bLns", &m_buttonLineStyle, 2169}, {"mLns", &m_comboLineStyle, 2168},   {"uLns", &m_LineStylePreview, 0},
        {"mFil", &m_comboFill, 2164},    {"mSil", &m_comboStroke, 2166},  {"bFco", &m_buttonFill, 2165},
        {"bSco", &m_buttonStroke, 2167},    {"bEnb", &m_CapButt, 2205},         {"bEnr", &m_CapRound, 2206},
        {"bEns", &m_CapSquare, 2207},       {"bJnm", &m_JoinMiter, 2201},       {"bJnr", &m_JoinRound, 2202},
        {"bJnb", &m_JoinBevel, 2203},       {"eJmt", &m_editStrokeMiter, 2204},           {"eStw", &m_editStrokeWidth, 2200},
        {"slFa", &m_sliderFillOpacity, 2208}, {"eFla", &m_editFillOpacity, 2208},   {"slSa", &m_sliderStrokeOpacity, 2199},
        {"eSta", &m_editStrokeOpacity, 2199},
    };
    return AttachControls(controls, sizeof controls / sizeof controls[0]);
}

bool CQV_MivoPropertiesSectionUI4Appearance::InitSectionControls()
{
    m_FillTypePicker.SetList(&m_comboFill);
    m_StrokeTypePicker.SetList(&m_comboStroke);
    m_comboFill.ResetContent();
    // The order of the ids fixes the fill type numbers, as the handlers use the row index as the
    // type: 0 none, 1 colour, 2 pattern, 3 gradient.
    for (unsigned long id : {1131ul, 1147ul, 1173ul, 1212ul})
        m_comboFill.AddStringId(id);
    m_comboFill.SetCurSel(0);
    m_comboStroke.ResetContent();
    // The same holds for strokes: 0 none, 1 colour, 2 pen.
    for (unsigned long id : {1131ul, 1147ul, 1174ul})
        m_comboStroke.AddStringId(id);
    m_comboStroke.SetCurSel(0);
    // Sliders work in whole percent; ApplyOpacity divides by 100 to get the 0 to 1 alpha the
    // objects store.
    m_sliderFillOpacity.SetRange(0, 100, false);
    m_sliderStrokeOpacity.SetRange(0, 100, false);
    const struct {
        CQV_ControlButtonSticky* button;
        const char* image;
    } images[] = {{&m_JoinMiter, "join_miter.icns"}, {&m_JoinRound, "join_round.icns"},
                  {&m_JoinBevel, "join_bevel.icns"}, {&m_CapButt, "cap_butt.icns"},
                  {&m_CapRound, "cap_round.icns"},   {&m_CapSquare, "cap_square.icns"}};
    for (const auto& i : images)
        i.button->SetImage(i.image, 0);
    const struct {
        CQV_ControlEditBox* box;
        // Four letters and the terminating zero that QV_FourCC's argument carries as a string.
        char code[5];
        // Opacities accept digits only, while width and miter need a decimal point because their
        // lower bound is 0.1.
        int32_t filter;
        double min, max;
    } boxes[] = {{&m_editFillOpacity, "eFla", QV_EDIT_FILTER_DIGITS, 0, 100},
                 {&m_editStrokeOpacity, "eSta", QV_EDIT_FILTER_DIGITS, 0, 100},
                 {&m_editStrokeWidth, "eStw", QV_EDIT_FILTER_DECIMAL, 0.1, 100},
                 {&m_editStrokeMiter, "eJmt", QV_EDIT_FILTER_DECIMAL, 0.1, 10}};
    for (const auto& b : boxes) {
        b.box->SetCharFilter(b.filter);
        b.box->AttachArrows(0, 0, b.min, b.max, 1);
        b.box->SetNotifyDialog(this, int64_t(QV_FourCC(b.code)));
        auto* changed = new TQV_Delegate1<CQV_ControlEditBox*>;
        changed->Bind(this, &CQV_MivoPropertiesSectionUI4Appearance::OnBoxChanged);
        b.box->m_OnChange.AddHandler(changed);
    }
    return true;
}

// ---- the line styles

void CQV_MivoPropertiesSectionUI4Appearance::FillLineStyleList()
{
    // The list is emptied before the null check, so without a stroke list it shows no rows rather
    // than stale ones. Row i must stay style i of the stroke list, because OnLineStyleChosen and
    // EditLineStyle look the style up by row.
    m_comboLineStyle.ResetContent();
    CQV_MivoStrokeList* list = GetStrokeList();
    if (!list)
        return;
    const int64_t count = list->GetCount();
    for (int64_t i = 0; i < count; ++i) {
        cairo_surface_t* picture = list->GetAt(i)->CreatePreviewImage(100, 20);
        char title[48];
        // Numbers run downwards: with 3 styles the rows are titled 2, 1 and 0. Twenty characters
        // at most for the number, 25 for the padded field and the ending zero make 46, which fits
        // the 48 of the buffer.
        std::snprintf(title, sizeof title, "%lld%25s", static_cast<long long>(count - 1 - i), "");
        m_comboLineStyle.AddImageItem(picture, title);
        // The surface reference from CreatePreviewImage is released here once the row has been
        // added; a null picture is passed on but not destroyed.
        if (picture)
            cairo_surface_destroy(picture);
    }
}

void CQV_MivoPropertiesSectionUI4Appearance::OnLineStyleChosen()
{
    const int64_t index = m_comboLineStyle.GetCurSel();
    CQV_MivoStrokeList* list = GetStrokeList();
    CQV_MivoStroke* style = list ? list->GetAt(index) : nullptr;
    if (!style || !GetSelection())
        return;
    m_LineStylePreview.SetStroke(style);
    RunAppearanceEdit(kAppearanceUndoLineStyle, [style](CQV_MivoSelection& s) { s.SetLineStyle(style); });
    // Redraws even when RunAppearanceEdit found no change. A style altered in place keeps its
    // address, so the signature stays equal although the objects using it look different.
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->RedrawMat(0);
}

void CQV_MivoPropertiesSectionUI4Appearance::EditLineStyle()
{
    CQV_MivoStrokeList* list = GetStrokeList();
    CQV_MivoStroke* style = list ? list->GetAt(m_comboLineStyle.GetCurSel()) : nullptr;
    if (!style)
        return;
    CQV_MivoEditLineStyleDialog dialog(list, style);
    dialog.DoModal(GetAppInstance(), CQV_MivoEditLineStyleDialog::kControllerClass, this,
                   CQV_MivoEditLineStyleDialog::kDialogNumber, nullptr);
    // The message comes before the list is refilled, and a failed save doesn't stop the steps
    // below.
    if (dialog.SaveFailed())
        ShowUnavailable(3864);
    // The dialog worked on the list itself, so the rows are rebuilt before the style is looked up.
    // OnLineStyleChosen reads the current row, which is why the row has to be set first; a style
    // no longer in the list falls back to row 0.
    FillLineStyleList();
    const int64_t at = list->IndexOf(dialog.GetEditedStyle());
    m_comboLineStyle.SetCurSel(at < 0 ? 0 : at);
    OnLineStyleChosen();
}

// ---- showing the selection

void CQV_MivoPropertiesSectionUI4Appearance::SetFillMixed(bool mixed)
{
    AppearanceShowMixedItem(m_comboFill, kAppearanceFillTypes, mixed);
}

void CQV_MivoPropertiesSectionUI4Appearance::SetStrokeMixed(bool mixed)
{
    AppearanceShowMixedItem(m_comboStroke, kAppearanceStrokeTypes, mixed);
}

void CQV_MivoPropertiesSectionUI4Appearance::ShowOpacity(CQV_ControlSlider& slider, CQV_ControlEditBox& box,
                                                         double alpha)
{
    // Adding 0.5 rounds to the nearest percent. An alpha of 0.29 times 100 comes out just under 29
    // in a double, and a plain cut would show 28; with the half added it gives 29.
    const long percent = long(alpha * 100 + 0.5);
    slider.SetPos(percent, true);
    box.SetTextFormat(false, "%ld %%", percent);
}

// Makes the three buttons act as one choice. A value outside 0 to 2 clears them all, which
// RefreshStroke uses with -1 when the selected objects differ.
void CQV_MivoPropertiesSectionUI4Appearance::CheckCap(int32_t cap)
{
    m_CapButt.SetCheck(cap == 0);
    m_CapRound.SetCheck(cap == 1);
    m_CapSquare.SetCheck(cap == 2);
}

// Works like CheckCap, and also enables the miter box only for join 0. For -1, the mixed case, all
// buttons are cleared and the box is off.
void CQV_MivoPropertiesSectionUI4Appearance::CheckJoin(int32_t join)
{
    m_JoinMiter.SetCheck(join == 0);
    m_JoinRound.SetCheck(join == 1);
    m_JoinBevel.SetCheck(join == 2);
    m_editStrokeMiter.Enable(join == 0);
}

// The fill swatch for a type the selection has in common; the colour (and the
// pattern or gradient found) go into the current appearance when storeColour.
void CQV_MivoPropertiesSectionUI4Appearance::ShowFillOf(const CQV_MivoSelectionSummary& selection, int32_t type,
                                                        bool storeColour)
{
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    if (type == 0) {
        m_buttonFill.ShowNone(false, true);
    } else if (type == 1) {
        // The current colour is the starting value, so there is something to show should the
        // summary give none. The answer 2 means the objects differ, here and in the other
        // GetCommon calls.
        CQV_Color colour = current.m_FillColor;
        const bool mixed = selection.GetCommonFillColor(colour) == 2;
        m_buttonFill.ShowColor(mixed, true, colour);
        if (storeColour)
            current.SetFillColor(colour);
    } else if (type == 2) {
        const CQV_MivoPatternFill* pattern = nullptr;
        const int answer = selection.GetCommonPatternFill(pattern);
        CQV_Image image;
        // Without a pattern, or when its picture can't be loaded, the swatch falls back to a plain
        // colour and the list moves to row 1 to match; the current pattern is then cleared.
        if (pattern && pattern->LoadImage(image)) {
            m_buttonFill.ShowImage(image, answer == 2, true);
        } else {
            CQV_Color colour = current.m_FillColor;
            selection.GetCommonFillColor(colour);
            m_comboFill.SetCurSel(1);
            m_buttonFill.ShowColor(false, true, colour);
            pattern = nullptr;
        }
        current.SetFillPattern(pattern);
    } else if (type == 3) {
        CQV_MivoGradient* gradient = nullptr;
        const int answer = selection.GetCommonGradient(gradient);
        if (gradient) {
            m_buttonFill.ShowGradient(gradient, answer == 2, true);
            // Assign fills the current appearance's own gradient object, so m_pGradient has to
            // exist before this method runs.
            current.m_pGradient->Assign(*gradient);
        } else {
            CQV_MivoGradient fresh;
            AppearanceDefaultGradient(fresh);
            m_buttonFill.ShowGradient(&fresh, false, true);
            current.m_pGradient->Assign(fresh);
        }
    }
}

void CQV_MivoPropertiesSectionUI4Appearance::RefreshFill(const CQV_MivoSelectionSummary& selection)
{
    // With differing types the list goes to the extra row, the swatch is hidden and the current
    // type is left alone, as there is no single type to take over. The row has to be added before
    // it can be selected, hence SetFillMixed first.
    int32_t type = 1;
    const bool mixed = selection.GetCommonFillType(type) == 2;
    SetFillMixed(mixed);
    m_comboFill.SetCurSel(mixed ? kAppearanceFillTypes : type);
    if (mixed) {
        m_buttonFill.Show(false);
    } else {
        Mivo_GetCurrentAppearance().SetFillType(type);
        ShowFillOf(selection, type, true);
        m_buttonFill.Show(true);
    }
    double alpha = 1.0;
    // When the alphas differ, slider, box and current alpha keep their earlier values.
    if (selection.GetCommonFillAlpha(alpha) != 2) {
        ShowOpacity(m_sliderFillOpacity, m_editFillOpacity, alpha);
        Mivo_GetCurrentAppearance().m_FillAlpha = alpha;
    }
}

// Follows the same pattern as RefreshFill. Each number is handled on its own: objects with equal
// widths but different miters update the width box and leave the miter box unchanged.
void CQV_MivoPropertiesSectionUI4Appearance::RefreshStroke(const CQV_MivoSelectionSummary& selection)
{
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    int32_t type = 1;
    const bool mixed = selection.GetCommonStrokeType(type) == 2;
    SetStrokeMixed(mixed);
    m_comboStroke.SetCurSel(mixed ? kAppearanceStrokeTypes : type);
    if (mixed) {
        m_buttonStroke.Show(false);
    } else {
        current.SetStrokeType(type);
        if (type == 0) {
            m_buttonStroke.ShowNone(false, true);
        } else if (type == 1) {
            CQV_Color colour = current.m_StrokeColor;
            const bool differ = selection.GetCommonStrokeColor(colour) == 2;
            m_buttonStroke.ShowColor(differ, true, colour);
            current.SetStrokeColor(colour);
        } else {
            CQV_MivoPen* pen = nullptr;
            const int answer = selection.GetCommonPen(pen);
            m_buttonStroke.ShowPen(pen, answer == 2, true);
            current.SetPen(pen);
        }
        m_buttonStroke.Show(true);
    }
    double alpha = 1.0, width = 1.0, miter = 10.0;
    if (selection.GetCommonStrokeAlpha(alpha) != 2) {
        ShowOpacity(m_sliderStrokeOpacity, m_editStrokeOpacity, alpha);
        current.m_StrokeAlpha = alpha;
    }
    if (selection.GetCommonStrokeWidth(width) != 2) {
        m_editStrokeWidth.SetDouble(0, 2, false, width);
        current.m_StrokeWidth = width;
    }
    if (selection.GetCommonStrokeMiter(miter) != 2) {
        m_editStrokeMiter.SetDouble(0, 1, false, miter);
        current.m_StrokeMiter = miter;
    }
    // Cap and join set only the buttons here; the current appearance gets them from OnCapButton
    // and OnJoinButton.
    int32_t cap = 0, join = 0;
    if (selection.GetCommonStrokeCap(cap) != 2)
        CheckCap(cap);
    else
        CheckCap(-1);
    if (selection.GetCommonStrokeJoin(join) != 2)
        CheckJoin(join);
    else
        CheckJoin(-1);
}

// Only the two line style controls depend on a selection. The others stay usable without one,
// since their handlers also store the choice in the current appearance.
void CQV_MivoPropertiesSectionUI4Appearance::EnableControls(bool enable)
{
    m_comboLineStyle.Enable(enable);
    m_buttonLineStyle.Enable(enable);
}

void CQV_MivoPropertiesSectionUI4Appearance::UpdateControls()
{
    // The rows are rebuilt before anything is selected in them, and also when there is no
    // document.
    FillLineStyleList();
    if (!GetDocument())
        return;
    CQV_MivoSelection* selection = GetSelection();
    // Declared outside the call because a summary that GetSummary places in it has to live as long
    // as the pointer taken from it.
    std::optional<CQV_MivoSelectionSummary> local;
    const CQV_MivoSelectionSummary* summary = GetPage() && selection ? &GetSummary(*selection, local) : nullptr;
    if (summary && summary->GetObjectCount() > 0) {
        CQV_MivoStrokeList* list = GetStrokeList();
        CQV_MivoStroke* style = summary->GetCommonLineStyle();
        // -1 stands for no common style or one that isn't in the list; the list then shows row 0
        // while the preview is emptied.
        const int64_t at = list && style ? list->IndexOf(style) : -1;
        m_comboLineStyle.SetCurSel(at < 0 ? 0 : at);
        m_LineStylePreview.SetStroke(at < 0 ? nullptr : style);
        RefreshFill(*summary);
        RefreshStroke(*summary);
        EnableControls(true);
        return;
    }
    // Nothing is selected from here on, so the controls show the current appearance. The mixed
    // rows go first, because a single appearance can't be mixed.
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    SetFillMixed(false);
    SetStrokeMixed(false);
    m_comboFill.SetCurSel(current.m_FillType);
    CQV_Image image;
    if (current.m_FillType == 0)
        m_buttonFill.ShowNone(false, true);
    else if (current.m_FillType == 2 && current.m_pPatternFill && current.m_pPatternFill->LoadImage(image))
        m_buttonFill.ShowImage(image, false, true);
    else if (current.m_FillType != 3)
        m_buttonFill.ShowColor(false, true, current.m_FillColor);
    m_buttonFill.Show(true);
    m_comboStroke.SetCurSel(current.m_StrokeType);
    if (current.m_StrokeType == 0)
        m_buttonStroke.ShowNone(false, true);
    else if (current.m_StrokeType == 2 && current.m_pPen)
        m_buttonStroke.ShowPen(current.m_pPen, false, true);
    else
        m_buttonStroke.ShowColor(false, true, current.m_StrokeColor);
    m_buttonStroke.Show(true);
    CheckCap(current.m_StrokeCap);
    CheckJoin(current.m_StrokeJoin);
    m_editStrokeMiter.SetDouble(0, 2, false, current.m_StrokeMiter);
    m_editStrokeWidth.SetDouble(0, 2, false, current.m_StrokeWidth);
    ShowOpacity(m_sliderFillOpacity, m_editFillOpacity, current.m_FillAlpha);
    ShowOpacity(m_sliderStrokeOpacity, m_editStrokeOpacity, current.m_StrokeAlpha);
    EnableControls(false);
}

// ---- the edits

template <typename Edit>
bool CQV_MivoPropertiesSectionUI4Appearance::RunAppearanceEdit(unsigned long title, Edit&& edit)
{
    // The shared frame of the simple edits. Without host, page or selection nothing is edited and
    // the answer is false. A null action doesn't stop the edit; it then runs without an undo step.
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoSelection* selection = GetSelection();
    if (!host || !GetPage() || !selection)
        return false;
    CQV_UndoAction_Mivo* action = host->NewUndoAction(title, 0);
    if (action) {
        // Appearances are recorded before the edit runs, since the action needs the old values to
        // go back to.
        selection->RecordAppearances(action);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    }
    // Taken just before the edit so that the comparison covers the edit alone. The edit runs at
    // once inside this call, which is why callers may capture locals by reference.
    const std::string before = AppearanceSignature(*selection);
    Mivo_ResetModifyCount();
    edit(*selection);
    return FinishAppearanceEdit(action, before);
}

// Takes over the action in every case: it is deleted when nothing changed, or goes to the host's
// undo list. Setting a width of 2 on objects that already have 2 gives equal signatures, so the
// action is dropped, nothing is redrawn and the answer is false.
bool CQV_MivoPropertiesSectionUI4Appearance::FinishAppearanceEdit(CQV_UndoAction_Mivo* action,
                                                                  const std::string& before)
{
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoSelection* selection = GetSelection();
    Mivo_GetModifyCount(true);
    if (!host || !selection || AppearanceSignature(*selection) == before) {
        delete action;
        return false;
    }
    if (action) {
        // The action is committed and ended, in the mode it was begun with, before the undo list
        // receives it.
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        host->AddUndoAction(action, 0);
    }
    host->RedrawMat(0);
    host->RefreshLayersPanel(false);
    return true;
}

// The buttons are set before the page check, so a click on one always clears the other two. The
// current appearance takes the cap even if the selection is empty.
void CQV_MivoPropertiesSectionUI4Appearance::OnCapButton(int32_t cap)
{
    CheckCap(cap);
    if (!GetPage())
        return;
    Mivo_GetCurrentAppearance().m_StrokeCap = cap;
    RunAppearanceEdit(kAppearanceUndoStroke, [cap](CQV_MivoSelection& s) { s.SetStrokeCap(cap); });
}

void CQV_MivoPropertiesSectionUI4Appearance::OnJoinButton(int32_t join)
{
    CheckJoin(join);
    if (!GetPage())
        return;
    Mivo_GetCurrentAppearance().m_StrokeJoin = join;
    RunAppearanceEdit(kAppearanceUndoStroke, [join](CQV_MivoSelection& s) { s.SetStrokeJoin(join); });
}

void CQV_MivoPropertiesSectionUI4Appearance::ApplyOpacity(CQV_ControlSlider& slider, CQV_ControlEditBox& box, bool fill)
{
    // The slider is the one source of the value. Typed text reaches it through OnEditEnd first,
    // then the box is rewritten from it, so a typed 50 becomes "50 %" and is stored as alpha 0.5.
    const long pos = slider.GetPos();
    box.SetTextFormat(false, "%ld %%", pos);
    if (!GetPage())
        return;
    const double alpha = double(pos) / 100.0;
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    (fill ? current.m_FillAlpha : current.m_StrokeAlpha) = alpha;
    RunAppearanceEdit(fill ? kAppearanceUndoFill : kAppearanceUndoStroke, [alpha, fill](CQV_MivoSelection& s) {
        if (fill)
            s.SetFillAlpha(alpha);
        else
            s.SetStrokeAlpha(alpha);
    });
}

void CQV_MivoPropertiesSectionUI4Appearance::OnFillOpacity()
{
    ApplyOpacity(m_sliderFillOpacity, m_editFillOpacity, true);
}

void CQV_MivoPropertiesSectionUI4Appearance::OnStrokeOpacity()
{
    ApplyOpacity(m_sliderStrokeOpacity, m_editStrokeOpacity, false);
}

// Serves both width and miter: current refers to the matching field of the current appearance, and
// setter is the selection's method for it. Text that GetDoubleChecked refuses changes neither of
// them.
void CQV_MivoPropertiesSectionUI4Appearance::ApplyStrokeNumber(CQV_ControlEditBox& box, double& current,
                                                               void (CQV_MivoSelection::*setter)(double))
{
    double value = 0;
    if (!box.GetDoubleChecked(&value) || !GetPage())
        return;
    current = value;
    RunAppearanceEdit(kAppearanceUndoStroke, [value, setter](CQV_MivoSelection& s) { (s.*setter)(value); });
}

void CQV_MivoPropertiesSectionUI4Appearance::OnStrokeWidth()
{
    ApplyStrokeNumber(m_editStrokeWidth, Mivo_GetCurrentAppearance().m_StrokeWidth, &CQV_MivoSelection::SetStrokeWidth);
}

void CQV_MivoPropertiesSectionUI4Appearance::OnStrokeMiter()
{
    ApplyStrokeNumber(m_editStrokeMiter, Mivo_GetCurrentAppearance().m_StrokeMiter, &CQV_MivoSelection::SetStrokeMiter);
}

void CQV_MivoPropertiesSectionUI4Appearance::OnFillButton()
{
    // Kind 1 is a plain colour. For the other kinds the swatch holds no colour to apply, so the
    // command does nothing here.
    if (m_buttonFill.GetKind() != 1 || !GetPage())
        return;
    const CQV_Color colour = m_buttonFill.GetColor();
    Mivo_GetCurrentAppearance().SetFillColor(colour);
    RunAppearanceEdit(kAppearanceUndoFillColour, [&colour](CQV_MivoSelection& s) { s.SetFillColor(colour); });
}

void CQV_MivoPropertiesSectionUI4Appearance::OnStrokeButton()
{
    if (m_buttonStroke.GetKind() != 1 || !GetPage())
        return;
    const CQV_Color colour = m_buttonStroke.GetColor();
    Mivo_GetCurrentAppearance().SetStrokeColor(colour);
    RunAppearanceEdit(kAppearanceUndoStrokeColour, [&colour](CQV_MivoSelection& s) { s.SetStrokeColor(colour); });
}

// Does the steps of RunAppearanceEdit itself, because the pattern case may have to hand the still
// open action to the pattern chooser and leave before the edit is finished.
void CQV_MivoPropertiesSectionUI4Appearance::OnFillTypeChosen()
{
    const int64_t index = m_comboFill.GetCurSel();
    CQV_MivoPropertiesHost* host = GetHost();
    CQV_MivoSelection* selection = GetSelection();
    if (index < 0 || !GetPage() || !selection || !host)
        return;
    const int32_t type = int32_t(index);
    // Read before SetFillType overwrites it; a cancelled pattern choice goes back to this type.
    int32_t previous = 1;
    const bool wasMixed = selection->GetCommonFillType(previous) == 2;
    CQV_UndoAction_Mivo* action = host->NewUndoAction(kAppearanceUndoFill, 0);
    if (action) {
        selection->RecordAppearances(action);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    }
    const std::string before = AppearanceSignature(*selection);
    Mivo_ResetModifyCount();
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    selection->SetFillType(type);
    current.SetFillType(type);
    // Choosing a real type drops the mixed row, and the row is selected again afterwards because
    // the list may have changed.
    SetFillMixed(type == kAppearanceFillTypes);
    m_comboFill.SetCurSel(index);
    if (type == kAppearanceFillTypes) {
        m_buttonFill.Show(false);
    } else {
        if (type == 2) {
            const CQV_MivoPatternFill* pattern = nullptr;
            selection->GetCommonPatternFill(pattern);
            CQV_Image image;
            // The selection has no usable pattern yet, so the chooser has to supply one. The
            // earlier type is kept for a cancel, as 4 if the objects differed. The return skips
            // FinishAppearanceEdit on purpose: OpenPatternChooser now answers for the action, and
            // finishing it here as well would end it twice.
            if (!pattern || !pattern->LoadImage(image)) {
                m_bRestoreWasMixed = wasMixed;
                m_nRestoreFillType = wasMixed ? int32_t(kAppearanceFillTypes) : previous;
                OpenPatternChooser(action, true);
                return;
            }
            m_buttonFill.ShowImage(image, false, true);
            current.SetFillPattern(pattern);
        } else if (type == 3) {
            CQV_MivoGradient* gradient = nullptr;
            selection->GetCommonGradient(gradient);
            if (gradient) {
                m_buttonFill.ShowGradient(gradient, false, true);
                current.m_pGradient->Assign(*gradient);
            } else {
                // Objects turned to gradient without having one get the default, so selection,
                // swatch and current appearance all hold the same gradient.
                CQV_MivoGradient fresh;
                AppearanceDefaultGradient(fresh);
                m_buttonFill.ShowGradient(&fresh, false, true);
                selection->SetGradient(&fresh);
                current.m_pGradient->Assign(fresh);
            }
        } else {
            // A new summary is built because one made before SetFillType would still describe the
            // old fill.
            ShowFillOf(CQV_MivoSelectionSummary(*selection), type, true);
        }
        m_buttonFill.Show(true);
    }
    FinishAppearanceEdit(action, before);
}

void CQV_MivoPropertiesSectionUI4Appearance::OnStrokeTypeChosen()
{
    const int64_t index = m_comboStroke.GetCurSel();
    CQV_MivoSelection* selection = GetSelection();
    if (index < 0 || !GetPage() || !selection)
        return;
    const int32_t type = int32_t(index);
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    // Stored before the edit, which reads the current stroke colour to find a colour or pen to
    // show.
    current.SetStrokeType(type);
    RunAppearanceEdit(kAppearanceUndoStroke, [&](CQV_MivoSelection& s) {
        s.SetStrokeType(type);
        SetStrokeMixed(type == kAppearanceStrokeTypes);
        m_comboStroke.SetCurSel(index);
        if (type == kAppearanceStrokeTypes) {
            m_buttonStroke.Show(false);
            // Leaves only the lambda; RunAppearanceEdit still compares the signatures and finishes
            // or drops the action.
            return;
        }
        if (type == 0) {
            m_buttonStroke.ShowNone(false, true);
        } else if (type == 1) {
            CQV_Color colour = current.m_StrokeColor;
            const bool differ = s.GetCommonStrokeColor(colour) == 2;
            m_buttonStroke.ShowColor(differ, true, colour);
            current.SetStrokeColor(colour);
        } else {
            CQV_MivoPen* pen = nullptr;
            s.GetCommonPen(pen);
            bool differ = false;
            // With no common pen, one is looked up in the pen sets by the stroke colour. It may
            // still be null, and the swatch's mixed mark then tells whether the colours differed,
            // not the pens.
            if (!pen) {
                CQV_Color colour = current.m_StrokeColor;
                differ = s.GetCommonStrokeColor(colour) == 2;
                if (CQV_MivoPenSetList* sets = Mivo_FindPenSetList(nullptr))
                    pen = sets->FindPenByColor(colour);
            }
            m_buttonStroke.ShowPen(pen, differ, true);
            current.SetPen(pen);
        }
        m_buttonStroke.Show(true);
    });
}

// ---- the editors

void CQV_MivoPropertiesSectionUI4Appearance::ShowUnavailable(unsigned long textId)
{
    CQV_String title(3863ul), text(textId);
    CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_INFORMATIONAL, nullptr, nullptr);
    box.Show(title.GetString(), text.GetString());
}

void CQV_MivoPropertiesSectionUI4Appearance::OpenPenColorDialog()
{
    // Without pen sets the command ends silently; the message below is for a host that is missing
    // or has no window to show.
    if (!Mivo_FindPenSetList(nullptr))
        return;
    CQV_MivoPen* pen = nullptr;
    if (CQV_MivoSelection* selection = GetPage() ? GetSelection() : nullptr)
        selection->GetCommonPen(pen);
    CQV_MivoPropertiesHost* host = GetHost();
    if (!host || !host->EditPen(this, pen))
        ShowUnavailable(3865);
}

// Swatch and current appearance take the pen even without a page; the answer tells only whether
// selected objects changed. Whether the pens differ is asked after the edit, so the swatch shows
// the result and not the state before it.
bool CQV_MivoPropertiesSectionUI4Appearance::ApplyPen(const CQV_MivoPen& pen)
{
    const bool changed =
        GetPage() && RunAppearanceEdit(kAppearanceUndoPen, [&pen](CQV_MivoSelection& s) { s.SetPen(&pen); });
    CQV_MivoPen* common = nullptr;
    CQV_MivoSelection* selection = GetPage() ? GetSelection() : nullptr;
    const bool mixed = selection && selection->GetCommonPen(common) == 2;
    m_buttonStroke.ShowPen(&pen, mixed, true);
    Mivo_GetCurrentAppearance().SetPen(&pen);
    return changed;
}

void CQV_MivoPropertiesSectionUI4Appearance::OpenGradientEditor()
{
    CQV_MivoSelection* selection = GetSelection();
    if (!GetPage() || !selection)
        return;
    CQV_MivoGradient* gradient = nullptr;
    selection->GetCommonGradient(gradient);
    CQV_MivoPropertiesHost* host = GetHost();
    if (!host || !host->EditGradient(this, gradient))
        ShowUnavailable(3866);
}

bool CQV_MivoPropertiesSectionUI4Appearance::ApplyGradient(const CQV_MivoGradient& gradient)
{
    // Swatch and current appearance are updated first, so a gradient chosen without a page still
    // becomes the current one, although the answer is then false.
    m_buttonFill.SetGradient(&gradient, true);
    Mivo_GetCurrentAppearance().m_pGradient->Assign(gradient);
    if (!GetPage())
        return false;
    return RunAppearanceEdit(kAppearanceUndoGradient, [&gradient](CQV_MivoSelection& s) { s.SetGradient(&gradient); });
}

// Passes the open action on to the host's chooser; a null action means that none is open. restore
// tells whether a cancel must also put the fill controls back, which OnFillTypeChosen needs as it
// has already changed the type. The flag is set before the chooser starts.
void CQV_MivoPropertiesSectionUI4Appearance::OpenPatternChooser(CQV_UndoAction_Mivo* pAction, bool restore)
{
    m_bRestore = restore;
    CQV_MivoPropertiesHost* host = GetHost();
    if (GetPage() && GetSelection() && host && host->EditPattern(this, pAction))
        return;
    // Without a chooser to show, it ends as a cancel does.
    if (GetPage())
        ShowUnavailable(3867);
    // The chooser didn't take the action, so it is still owned here. Undoing it takes back the
    // type OnFillTypeChosen set on the objects; it never reaches the undo list and is deleted.
    if (pAction) {
        pAction->Commit();
        pAction->Undo();
        delete pAction;
    }
    if (m_bRestore)
        RestoreFillAfterCancel();
}

// Puts back the controls and the current type, not the objects, which the undone action restores.
// From a mixed selection the stored type is 4: the swatch gets kind 1, the mixed row returns and
// is selected, the swatch is hidden and the current type becomes 1, since 4 is no real type. From
// a gradient, 3 is used throughout.
void CQV_MivoPropertiesSectionUI4Appearance::RestoreFillAfterCancel()
{
    m_buttonFill.SetKind(m_nRestoreFillType == kAppearanceFillTypes ? 1 : m_nRestoreFillType);
    SetFillMixed(m_bRestoreWasMixed);
    m_comboFill.SetCurSel(m_nRestoreFillType);
    if (m_nRestoreFillType == kAppearanceFillTypes)
        m_buttonFill.Show(false);
    Mivo_GetCurrentAppearance().SetFillType(m_nRestoreFillType == kAppearanceFillTypes ? 1 : m_nRestoreFillType);
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->RedrawMat(0);
}

// ---- the eyedropper

void CQV_MivoPropertiesSectionUI4Appearance::PickFillFrom(CQV_MivoObject* pObject, uint64_t flags,
                                                          CQV_UndoAction_Mivo* pAction)
{
    // The flags select one of three uses: 2 shows the selection's own fill again, 1 shows the
    // object's fill and applies it, and other values only show it. With 2 the object isn't looked
    // at and may be null.
    if (flags == 2) {
        if (CQV_MivoSelection* selection = GetPage() ? GetSelection() : nullptr)
            RefreshFill(CQV_MivoSelectionSummary(*selection));
        return;
    }
    if (!pObject)
        return;
    int32_t type = 1;
    pObject->GetFillType(type);
    SetFillMixed(false);
    m_FillTypePicker.SetType(type);
    CQV_Color colour;
    pObject->GetFillColor(colour);
    CQV_MivoGradient* gradient = nullptr;
    pObject->GetGradient(gradient);
    const CQV_MivoPatternFill* pattern = nullptr;
    pObject->GetPatternFillState(&pattern);
    if (type == 1) {
        m_buttonFill.ShowColor(false, true, colour);
    } else if (type == 2) {
        CQV_Image image;
        // A pattern whose picture can't be loaded is shown as black.
        if (pattern && pattern->LoadImage(image))
            m_buttonFill.ShowImage(image, false, true);
        else
            m_buttonFill.ShowColor(false, true, CQV_Color(0.0, 0.0, 0.0));
    } else if (type == 3) {
        m_buttonFill.ShowGradient(gradient, false, true);
    } else {
        m_buttonFill.ShowNone(false, true);
    }
    m_buttonFill.Show(true);
    if (flags != 1)
        return;
    CQV_MivoSelection* selection = GetSelection();
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    // Recorded before the first setter below, so the action holds the old fill. Beginning and
    // finishing it is left to the caller, who can gather several changes into one step.
    if (selection && pAction)
        selection->RecordAppearances(pAction);
    if (selection)
        selection->SetFillType(type);
    current.SetFillType(type);
    // The type has been set above; here follows the value that belongs to it. A gradient or
    // pattern fill whose object gives no gradient or pattern passes on the type alone, and type 0
    // needs no value.
    if (type == 3 && gradient) {
        if (selection)
            selection->SetGradient(gradient);
        current.m_pGradient->Assign(*gradient);
    } else if (type == 2 && pattern) {
        if (selection)
            selection->SetPatternFill(pattern);
        current.SetFillPattern(pattern);
    } else if (type == 1) {
        if (selection)
            selection->SetFillColor(colour);
        current.SetFillColor(colour);
    }
}

// The stroke's counterpart of PickFillFrom, with the same meaning of flags and the same duty of
// the caller for the action.
void CQV_MivoPropertiesSectionUI4Appearance::PickStrokeFrom(CQV_MivoObject* pObject, uint64_t flags,
                                                            CQV_UndoAction_Mivo* pAction)
{
    if (flags == 2) {
        if (CQV_MivoSelection* selection = GetPage() ? GetSelection() : nullptr)
            RefreshStroke(CQV_MivoSelectionSummary(*selection));
        return;
    }
    if (!pObject)
        return;
    int32_t type = 1;
    pObject->GetStrokeType(type);
    SetStrokeMixed(false);
    m_StrokeTypePicker.SetType(type);
    CQV_Color colour;
    pObject->GetStrokeColor(colour);
    CQV_MivoPen* pen = nullptr;
    pObject->GetPen(pen);
    // A pen stroke without a pen matches none of the cases, so the swatch keeps what it showed
    // before.
    if (type == 2 && pen)
        m_buttonStroke.ShowPen(pen, false, true);
    else if (type == 1)
        m_buttonStroke.ShowColor(false, true, colour);
    else if (type == 0)
        m_buttonStroke.ShowNone(false, true);
    m_buttonStroke.Show(true);
    if (flags != 1)
        return;
    CQV_MivoSelection* selection = GetSelection();
    CQV_MivoAppearance& current = Mivo_GetCurrentAppearance();
    if (selection && pAction)
        selection->RecordAppearances(pAction);
    if (selection)
        selection->SetStrokeType(type);
    current.SetStrokeType(type);
    if (type == 2 && pen) {
        if (selection)
            selection->SetPen(pen);
        current.SetPen(pen);
    } else if (type == 1) {
        if (selection)
            selection->SetStrokeColor(colour);
        current.SetStrokeColor(colour);
    }
}

// ---- events

void CQV_MivoPropertiesSectionUI4Appearance::OnCapCommand(uint64_t code)
{
    // Every code but the first two counts as square; OnCommand lets only the three cap codes
    // through.
    OnCapButton(code == QV_FourCC("bEnb") ? 0 : code == QV_FourCC("bEnr") ? 1 : 2);
}

void CQV_MivoPropertiesSectionUI4Appearance::OnJoinCommand(uint64_t code)
{
    OnJoinButton(code == QV_FourCC("bJnm") ? 0 : code == QV_FourCC("bJnr") ? 1 : 2);
}

int CQV_MivoPropertiesSectionUI4Appearance::OnCommand(uint64_t command, int64_t*)
{
    // Cap and join codes are handled ahead of the table, because their handlers need the code
    // itself while the table's methods take no argument.
    if (command == QV_FourCC("bEnb") || command == QV_FourCC("bEnr") || command == QV_FourCC("bEns")) {
        OnCapCommand(command);
        return 1;
    }
    if (command == QV_FourCC("bJnm") || command == QV_FourCC("bJnr") || command == QV_FourCC("bJnb")) {
        OnJoinCommand(command);
        return 1;
    }
    static const MIVO_SECTION_COMMAND<CQV_MivoPropertiesSectionUI4Appearance> commands[] = {
        {"bFco", &CQV_MivoPropertiesSectionUI4Appearance::OnFillButton},
        {"bLns", &CQV_MivoPropertiesSectionUI4Appearance::EditLineStyle},
        {"bSco", &CQV_MivoPropertiesSectionUI4Appearance::OnStrokeButton},
        {"mFil", &CQV_MivoPropertiesSectionUI4Appearance::OnFillCommand},
        {"mLns", &CQV_MivoPropertiesSectionUI4Appearance::OnLineStyleChosen},
        {"mSil", &CQV_MivoPropertiesSectionUI4Appearance::OnStrokeCommand},
        {"slFa", &CQV_MivoPropertiesSectionUI4Appearance::OnFillOpacity},
        {"slSa", &CQV_MivoPropertiesSectionUI4Appearance::OnStrokeOpacity},
    };
    // 1 tells the caller that the command was handled here, 0 that no entry matched.
    return Mivo_RunSectionCommand(this, commands, command) ? 1 : 0;
}

void CQV_MivoPropertiesSectionUI4Appearance::OnEditBoxChanged(CQV_ControlEditBox* pBox)
{
    // The two native controls can be null because OnEditEnd looks only at the third argument.
    OnEditEnd(nullptr, nullptr, pBox);
}

int CQV_MivoPropertiesSectionUI4Appearance::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // A typed opacity is moved to the slider first, as OnFillOpacity and OnStrokeOpacity read the
    // slider and not the box. Calling them without this step would overwrite the typed number with
    // the old position.
    if (pControl == &m_editFillOpacity) {
        m_sliderFillOpacity.SetPos(long(AppearanceBoxPercent(m_editFillOpacity)), true);
        OnFillOpacity();
    } else if (pControl == &m_editStrokeOpacity) {
        m_sliderStrokeOpacity.SetPos(long(AppearanceBoxPercent(m_editStrokeOpacity)), true);
        OnStrokeOpacity();
    } else if (pControl == &m_editStrokeWidth) {
        OnStrokeWidth();
    } else if (pControl == &m_editStrokeMiter) {
        OnStrokeMiter();
    } else {
        return 0;
    }
    return 1;
}
