/*
 * Shows settings of the document, its page and the workspace in one panel, and passes the user's
 * changes to whichever of them holds the setting. UpdateControls copies the values into the
 * controls; OnCommand sends a control's four-letter code through a table to its handler, and
 * OnEditEnd takes the two grid boxes. Grid distances are held in inches and multiplied by m_Factor
 * for display, so SetUnitsDisplay has to run before a distance is shown. The mat size list mixes
 * fixed and custom rows, and a row number is decoded with m_nFixedItems and m_nCustomItems.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Document.h"

#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Id sent to the host for the first custom row; the rows after it count up from here, so the third
// custom row sends 6902.
constexpr int64_t kDocumentCustomMatFirstId = 6900;
// Raw mat sides in thousandths of an inch, the unit GetMatSizeRawHW is compared in.
constexpr int64_t kDocumentMatInches12 = 12000, kDocumentMatInches24 = 24000;

} // namespace

CQV_MivoPropertiesSectionUI4Document::CQV_MivoPropertiesSectionUI4Document(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropDocumentViewController", 220, 1),
      m_editGridLines(std::make_unique<CQV_ControlEditBoxMeasure>())
{
}

// Defined here because the unique_ptr to the measure box needs the complete type to delete it, and
// the header only declares that type.
CQV_MivoPropertiesSectionUI4Document::~CQV_MivoPropertiesSectionUI4Document() = default;

// Looked up anew on each call and not cached; both callers test the result for null.
CQV_MivoMatSizeList* CQV_MivoPropertiesSectionUI4Document::MatSizes() const
{
    return CQV_MivoMatSizeList::Find(nullptr);
}

bool CQV_MivoPropertiesSectionUI4Document::AttachSectionControls()
{
    // The first column is the code that ties a control to its view. For the controls that send
    // commands, the same code must stand in the table of OnCommand, or a click finds no handler.
    const MIVO_SECTION_CONTROL controls[] = {
        {"mDsz", &m_comboSize, 2100},         {"mDor", &m_comboOrientation, 2103},   {"mDun", &m_comboUnits, 2101},
        {"cGrd", &m_checkShowGrid, 2192},        {"eGrd", m_editGridLines.get(), 2193}, {"eGrs", &m_editGridDivisions, 2194},
        {"slWa", &m_sliderAlpha, 2195},     {"sWsa", &m_staticAlpha, 0}, {"cOut", &m_checkShowOutlines, 2196},
        {"cSrm", &m_checkShowRegMarks, 0},           {"cSpm", &m_checkShowPrintMargin, 0},     {"bBgc", &m_buttonBgColor, 0},
        {"cBgc", &m_checkBgColor, 0},      {"cCvs", &m_checkShowCanvas, 0},       {"bCvs", &m_buttonSetCanvas, 0},
        {"sCvs", &m_staticCanvas, 0},         {"cGid", &m_checkShowGuidelines, 0},   {"bGid", &m_buttonEditGuidelines, 0},
    };
    return AttachControls(controls, sizeof controls / sizeof controls[0]);
}

bool CQV_MivoPropertiesSectionUI4Document::InitSectionControls()
{
    m_comboSize.ResetContent();
    m_comboSize.AddString("12\" x 12\"");
    m_comboSize.AddString("12\" x 24\"");
    m_comboSize.AddSeparator();
    // The separator counts as a row: 0 and 1 are the two sizes, 2 is the separator, and custom
    // sizes start at 3. Adding a fixed row means changing this number and the row tests in
    // OnMatSizeChosen and UpdateControls.
    m_nFixedItems = 3;
    m_nCustomItems = 0;
    // This closing row is taken off and added again by the fill that follows, which expects the
    // list to end with it.
    m_comboSize.AddStringId(1128);
    FillCustomMatSizes();
    m_comboSize.SetCurSel(0);
    m_comboOrientation.ResetContent();
    m_comboOrientation.AddStringId(1054);
    m_comboOrientation.AddStringId(1055);
    m_comboOrientation.SetCurSel(0);
    m_comboUnits.ResetContent();
    // The order is that of the document's unit codes, 0 inches, 1 mm and 2 cm, because the row
    // number is used directly as m_Units.
    for (const char* unit : {"Inches", "Mm", "Cm"})
        m_comboUnits.AddString(unit);
    // The distance may have a fraction, while the number of subdivisions below is a whole number
    // and takes digits only.
    m_editGridLines->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editGridLines->SetNotifyDialog(this, int64_t(QV_FourCC("eGrd")));
    m_editGridLines->AttachArrows(0, 0, 0, 20, 1);
    m_editGridDivisions.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_editGridDivisions.SetNotifyDialog(this, int64_t(QV_FourCC("eGrs")));
    m_editGridDivisions.AttachArrows(0, 0, 0, 20, 1);
    // Opacity is shown and sent without scaling, so the slider position, the text beside it and
    // the option are the same number from 0 to 100.
    m_sliderAlpha.SetRange(0, 100, false);
    m_staticCanvas.SetText("", false);
    return true;
}

// Rebuilds the rows after the fixed ones from the custom size list and ends with the closing row.
// It can be called again at any time after the fixed rows are in place, since it first removes
// what the previous call added.
void CQV_MivoPropertiesSectionUI4Document::FillCustomMatSizes()
{
    // Removes the old custom rows and the closing row from the end. With 2 custom sizes the list
    // has 3 + 2 + 1 = 6 rows and three deletions leave 3; the count test keeps the fixed rows even
    // if fewer rows are there.
    for (int64_t i = 0; i < m_nCustomItems + 1 && m_comboSize.GetCount() > m_nFixedItems; ++i)
        m_comboSize.DeleteString(m_comboSize.GetCount() - 1);
    // Reset before the list is looked up, so a missing list leaves a count of zero and
    // OnMatSizeChosen takes row 3 for the closing row.
    m_nCustomItems = 0;
    if (CQV_MivoMatSizeList* sizes = MatSizes())
        for (int64_t i = 0; i < sizes->GetCount(); ++i) {
            const CQV_MivoMatSize* entry = sizes->GetAt(i);
            if (!entry)
                continue;
            // An entry has its own unit code, in which 1 is cm and 2 is mm. That is the reverse of
            // the document's m_Units, so the two codes must not be exchanged.
            const double factor = mivo_doc_unit::PerInch(CQV_MivoMatSizeUnit(entry->nUnit));
            const char* format = entry->nUnit == 1   ? "%s (%.2f x %.2f cm)"
                                 : entry->nUnit == 2 ? "%s (%.2f x %.2f mm)"
                                                     : "%s (%.2f x %.2f\")";
            char title[512];
            // Stored sides are in thousandths of an inch whatever the entry's unit: 12000 gives 12
            // inches, which a cm entry shows as 30.48. A name too long for the buffer is cut by
            // snprintf and stays terminated.
            std::snprintf(title, sizeof title, format, entry->strName.GetString() ? entry->strName.GetString() : "",
                          double(entry->nWidth) / mivo_doc_unit::kMilsPerInch * factor,
                          double(entry->nHeight) / mivo_doc_unit::kMilsPerInch * factor);
            // Counts a row only if the list took it, because the count marks where the closing row
            // begins.
            if (m_comboSize.AddString(title) >= 0)
                ++m_nCustomItems;
        }
    m_comboSize.AddStringId(1128);
}

// Sets the grid box's range and unit, and the factor that turns inches into the displayed unit.
// The number in the box is not rewritten here, so callers follow with ShowGridDistance. Any code
// other than 1 and 2 is treated as inches.
void CQV_MivoPropertiesSectionUI4Document::SetUnitsDisplay(int32_t units)
{
    if (units == 1) {
        m_editGridLines->SetRange(0, 800, qv_measure_unit::kMmPerInch);
        m_Factor = qv_measure_unit::kMmPerInch;
        m_editGridLines->SetUnits(QV_UNIT_MM, false);
    } else if (units == 2) {
        m_editGridLines->SetRange(0, 40, qv_measure_unit::kCmPerInch);
        m_Factor = qv_measure_unit::kCmPerInch;
        m_editGridLines->SetUnits(QV_UNIT_CM, false);
    } else {
        m_editGridLines->SetRange(0, 20, 1);
        m_Factor = 1.0;
        m_editGridLines->SetUnits(QV_UNIT_INCH, false);
    }
}

void CQV_MivoPropertiesSectionUI4Document::OnUnitsChanged()
{
    CQV_MivoData* document = GetDocument();
    if (!document)
        return;
    // The factor has to change before ShowGridDistance below multiplies by it; in the other order
    // the old unit's number would stand beside the new unit.
    SetUnitsDisplay(document->m_Units);
    m_comboUnits.SetCurSel(document->m_Units);
    MIVO_DOCUMENT_VIEW_OPTIONS options;
    if (GetHost() && GetHost()->GetViewOptions(&options))
        ShowGridDistance(options.fGridDistance);
}

// Takes inches whatever the display unit: 0.5 is shown as 12.7 in mm and as 1.27 in cm.
void CQV_MivoPropertiesSectionUI4Document::ShowGridDistance(double inches)
{
    m_editGridLines->SetDouble(0, 2, false, inches * m_Factor);
}

// Brings just the check box up to date; the two grid boxes are enabled or disabled in
// UpdateControls and OnGridCheck.
void CQV_MivoPropertiesSectionUI4Document::RefreshGridCheck()
{
    MIVO_DOCUMENT_VIEW_OPTIONS options;
    if (GetHost() && GetHost()->GetViewOptions(&options))
        m_checkShowGrid.SetCheck(options.bShowGrid);
}

void CQV_MivoPropertiesSectionUI4Document::RefreshGuidelines()
{
    if (CQV_MivoPage* page = GetPage())
        m_checkShowGuidelines.SetCheck(page->m_ShowGuides);
}

void CQV_MivoPropertiesSectionUI4Document::RefreshBackgroundColor()
{
    if (CQV_MivoPage* page = GetPage())
        m_buttonBgColor.SetColor(page->m_Color, true);
}

// Reloads every value the section shows. Without a document or a host it returns before touching a
// control, so the old values stay.
void CQV_MivoPropertiesSectionUI4Document::UpdateControls()
{
    CQV_MivoData* document = GetDocument();
    CQV_MivoPropertiesHost* host = GetHost();
    if (!document || !host)
        return;
    // Showing a value moves the slider, whose move must not write the option back.
    m_bShowing = true;
    SetUnitsDisplay(document->m_Units);
    int64_t h = 0, w = 0;
    // Height comes first in this call, but FindSize below takes the width first.
    document->GetMatSizeRawHW(&h, &w);
    if (h == kDocumentMatInches12 && w == kDocumentMatInches12) {
        // A 12 by 24 mat matches row 1 whichever side is the height, so turning the document does
        // not make its size look custom.
        m_comboSize.SetCurSel(0);
    } else if ((h == kDocumentMatInches12 && w == kDocumentMatInches24) ||
               (h == kDocumentMatInches24 && w == kDocumentMatInches12)) {
        m_comboSize.SetCurSel(1);
    } else {
        CQV_String last;
        // The name last chosen is passed along with the sides, so that FindSize has more than the
        // measurements to go by when picking an entry.
        host->GetLastCustomMatName(&last);
        int64_t index = -1;
        CQV_MivoMatSizeList* sizes = MatSizes();
        // The index is checked against the rows actually added before it becomes a row number:
        // entry 1 selects row 1 + 3 = 4. Anything not found falls to the closing row.
        if (sizes && sizes->FindSize(last, w, h, &index) && index >= 0 && index < m_nCustomItems)
            m_comboSize.SetCurSel(index + m_nFixedItems);
        else
            m_comboSize.SetCurSel(m_comboSize.GetCount() - 1);
    }
    m_comboOrientation.SetCurSel(document->m_Orientation);
    m_comboUnits.SetCurSel(document->m_Units);
    MIVO_DOCUMENT_VIEW_OPTIONS options;
    host->GetViewOptions(&options);
    m_checkShowGrid.SetCheck(options.bShowGrid);
    ShowGridDistance(options.fGridDistance);
    m_editGridDivisions.SetInt(options.nGridSubdivisions, false);
    m_editGridLines->Enable(options.bShowGrid);
    m_editGridDivisions.Enable(options.bShowGrid);
    m_sliderAlpha.SetPos(long(options.nFillOpacity), true);
    m_staticAlpha.SetTextFormat(false, "%lld", static_cast<long long>(options.nFillOpacity));
    m_checkShowOutlines.SetCheck(options.bOutlinesOnly);
    m_checkShowPrintMargin.SetCheck(options.bPrintMargins);
    m_checkShowRegMarks.SetCheck(options.bRegMarks);
    m_checkBgColor.SetCheck(options.bUseBackground);
    m_buttonBgColor.Enable(options.bUseBackground);
    // Without a page the canvas controls are cleared and disabled, while the colour button and the
    // guides box keep what they last showed.
    if (CQV_MivoPage* page = GetPage()) {
        m_buttonBgColor.SetColor(page->m_Color, true);
        m_checkShowCanvas.SetCheck(page->m_ShowCanvas);
        m_buttonSetCanvas.Enable(page->m_ShowCanvas);
        m_staticCanvas.SetText(page->m_pCanvas && page->m_pCanvas->m_Name.GetString() ? page->m_pCanvas->m_Name.GetString()
                                                                                    : "",
                             false);
        RefreshGuidelines();
    } else {
        m_checkShowCanvas.SetCheck(false);
        m_buttonSetCanvas.Enable(false);
        m_staticCanvas.SetText("", false);
    }
    // Every path from where the flag was set leads here. A return added in between would leave it
    // set, and OnCommand would then ignore all later commands.
    m_bShowing = false;
}

// ---- the commands

void CQV_MivoPropertiesSectionUI4Document::OnMatSizeChosen()
{
    CQV_MivoPropertiesHost* host = GetHost();
    const int64_t item = m_comboSize.GetCurSel();
    if (!host || item < 0)
        return;
    // The separator's row is handled like row 0, so landing on it still gives a defined size.
    if (item == 0 || item == 2)
        host->SetMatSizeCommand(QV_FourCC("mSz2"));
    else if (item == 1)
        host->SetMatSizeCommand(QV_FourCC("mSz3"));
    else if (item < m_nFixedItems + m_nCustomItems)
        host->SelectCustomMatSize(kDocumentCustomMatFirstId + item - m_nFixedItems);
    else
        host->SetMatSizeCommand(QV_FourCC("mSz5"));
}

// Changes the orientation at once when the page is empty or the choice is the current one, and
// asks first when a page with objects would be turned.
void CQV_MivoPropertiesSectionUI4Document::OnOrientationChosen()
{
    CQV_MivoData* document = GetDocument();
    CQV_MivoPropertiesHost* host = GetHost();
    const int64_t chosen = m_comboOrientation.GetCurSel();
    if (!document || !host || chosen < 0 || chosen > 1)
        return;
    CQV_MivoPage* page = GetPage();
    // Each pointer is tested in turn, so a missing page or root counts as an empty page.
    const bool holdsObjects = page && page->m_pRoot && !page->m_pRoot->m_Children.empty();
    if (chosen != document->m_Orientation && holdsObjects)
        host->AskOrientation(int32_t(chosen));
    else
        host->ChangeOrientation(int32_t(chosen));
    // A question answered "not!" leaves the document as it was.
    m_comboOrientation.SetCurSel(document->m_Orientation);
}

// Stores the unit in the document first and then tells the host, so whoever reacts to the notice
// reads the new unit. The controls are not rescaled here; OnUnitsChanged does that.
void CQV_MivoPropertiesSectionUI4Document::OnUnitsChosen()
{
    CQV_MivoData* document = GetDocument();
    const int64_t units = m_comboUnits.GetCurSel();
    if (!document || units < 0 || units > 2)
        return;
    document->SetUnits(int32_t(units));
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->NotifyUnitsChanged();
}

// The host flips its own option and is not told the box's state, so the box must agree with the
// option before the click. UpdateControls and RefreshGridCheck bring them together.
void CQV_MivoPropertiesSectionUI4Document::OnGridCheck()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->ToggleGrid();
    const bool on = m_checkShowGrid.GetCheck();
    m_editGridLines->Enable(on);
    m_editGridDivisions.Enable(on);
}

// Also runs for moves made by code, unless m_bShowing makes OnCommand drop them.
void CQV_MivoPropertiesSectionUI4Document::OnFillOpacity()
{
    const long value = m_sliderAlpha.GetPos();
    m_staticAlpha.SetTextFormat(false, "%ld", value);
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->SetFillOpacity(value);
}

void CQV_MivoPropertiesSectionUI4Document::OnOutlines()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->SetOutlinesOnly(m_checkShowOutlines.GetCheck());
}

// A toggle, like the grid and the print margins: the host gets no state, whereas the outline and
// guide handlers pass the box's value.
void CQV_MivoPropertiesSectionUI4Document::OnRegMarks()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->ToggleRegMarks();
}

void CQV_MivoPropertiesSectionUI4Document::OnPrintMargins()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->TogglePrintMargins();
}

// The colour belongs to the page and not to the view options, so it is written there and both the
// mat and the page bar are redrawn to show it.
void CQV_MivoPropertiesSectionUI4Document::OnBackgroundColour()
{
    CQV_MivoPage* page = GetPage();
    CQV_MivoPropertiesHost* host = GetHost();
    if (!page || !host)
        return;
    CQV_Color colour;
    m_buttonBgColor.GetColor(&colour);
    page->SetColor(colour);
    host->RedrawMat(1);
    host->RedrawPageBar();
}

// The colour button can be used only while the background is on; UpdateControls applies the same
// rule.
void CQV_MivoPropertiesSectionUI4Document::OnUseBackground()
{
    const bool on = m_checkBgColor.GetCheck();
    m_buttonBgColor.Enable(on);
    if (CQV_MivoPropertiesHost* host = GetHost()) {
        host->SetUseBackgroundColour(on);
        host->RedrawMat(1);
    }
}

void CQV_MivoPropertiesSectionUI4Document::OnShowCanvas()
{
    const bool on = m_checkShowCanvas.GetCheck();
    m_buttonSetCanvas.Enable(on);
    if (CQV_MivoPage* page = GetPage()) {
        // The page's flag and the canvas object's visibility are set together so that they agree.
        // A page may have no canvas yet, and then the flag alone is kept.
        page->SetShowCanvas(on);
        if (page->m_pCanvas)
            page->m_pCanvas->SetVisible(on);
    }
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->RedrawMat(1);
}

// Refreshes the section only when the host reports that a canvas was chosen; a cancelled choice
// leaves the controls alone.
void CQV_MivoPropertiesSectionUI4Document::OnChooseCanvas()
{
    // The canvas name shows the template the window laid under the design.
    if (CQV_MivoPropertiesHost* host = GetHost(); host && host->ChooseCanvas())
        UpdateControls();
}

void CQV_MivoPropertiesSectionUI4Document::OnShowGuidelines()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->SetShowGuidelines(m_checkShowGuidelines.GetCheck());
}

void CQV_MivoPropertiesSectionUI4Document::OnEditGuidelines()
{
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->ShowGuidelinesDialog();
}

// Looks the code up in the table and runs the handler on this section. Returns 1 if a handler was
// found, and 0 for an unknown code or while UpdateControls is filling the controls.
int CQV_MivoPropertiesSectionUI4Document::OnCommand(uint64_t command, int64_t*)
{
    static const MIVO_SECTION_COMMAND<CQV_MivoPropertiesSectionUI4Document> commands[] = {
        {"mDsz", &CQV_MivoPropertiesSectionUI4Document::OnMatSizeChosen},
        {"mDor", &CQV_MivoPropertiesSectionUI4Document::OnOrientationChosen},
        {"mDun", &CQV_MivoPropertiesSectionUI4Document::OnUnitsChosen},
        {"cGrd", &CQV_MivoPropertiesSectionUI4Document::OnGridCheck},
        {"slWa", &CQV_MivoPropertiesSectionUI4Document::OnFillOpacity},
        {"cOut", &CQV_MivoPropertiesSectionUI4Document::OnOutlines},
        {"cSrm", &CQV_MivoPropertiesSectionUI4Document::OnRegMarks},
        {"cSpm", &CQV_MivoPropertiesSectionUI4Document::OnPrintMargins},
        {"bBgc", &CQV_MivoPropertiesSectionUI4Document::OnBackgroundColour},
        {"cBgc", &CQV_MivoPropertiesSectionUI4Document::OnUseBackground},
        {"cCvs", &CQV_MivoPropertiesSectionUI4Document::OnShowCanvas},
        {"bCvs", &CQV_MivoPropertiesSectionUI4Document::OnChooseCanvas},
        {"cGid", &CQV_MivoPropertiesSectionUI4Document::OnShowGuidelines},
        {"bGid", &CQV_MivoPropertiesSectionUI4Document::OnEditGuidelines},
    };
    if (m_bShowing)
        return 0;
    return Mivo_RunSectionCommand(this, commands, command) ? 1 : 0;
}

// Handles the end of typing in the two grid boxes and returns 1 for those, 0 for any other
// control. SetGrid takes distance and subdivisions together, so the one not edited is passed on
// from the options just read.
int CQV_MivoPropertiesSectionUI4Document::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    CQV_MivoPropertiesHost* host = GetHost();
    MIVO_DOCUMENT_VIEW_OPTIONS options;
    if (!host || !host->GetViewOptions(&options))
        return 0;
    if (pControl == m_editGridLines.get()) {
        double value = 0;
        // Typed values are in the display unit and the host wants inches: 25.4 typed in mm is sent
        // as 1. The local copy changes only if the host accepts, so the line below shows the new
        // or the old distance accordingly.
        if (m_editGridLines->GetDoubleChecked(&value) && host->SetGrid(value / m_Factor, options.nGridSubdivisions))
            options.fGridDistance = value / m_Factor;
        // The box shows the option again, whether it took the value or not.
        ShowGridDistance(options.fGridDistance);
        return 1;
    }
    if (pControl == &m_editGridDivisions) {
        int64_t value = 0;
        // Text that is no number is not sent at all; in that case, and when the host refuses the
        // value, the box goes back to the option's number.
        if (!m_editGridDivisions.GetIntChecked(&value) || !host->SetGrid(options.fGridDistance, value))
            m_editGridDivisions.SetInt(options.nGridSubdivisions, false);
        return 1;
    }
    return 0;
}
