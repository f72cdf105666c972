/*
 * Edits the program's settings through two tabbed pages whose controls hold a working copy.
 * Opening the window creates both pages, adds them to the tab and loads the record into their
 * controls. OK runs both SaveData methods, then lets the workspace apply the record; Cancel ends
 * the window without touching it. Lengths are stored in inches and shown in the current document's
 * unit, so the Edit page's LoadData must set the unit factor before SaveData divides by it.
 * Restoring defaults goes through the same LoadData path with a default-constructed record.
 */
#include "app/ui/CQV_MivoOptionsDialog.h"

#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

// The SVG resolutions, in the order of the setting's index.
constexpr const char* kSvgDpiTexts[] = {"72 (Adobe Illustrator)", "90 (Inkscape)", "96 (Corel Draw)", "100",
                                        "300 (Corel Draw)"};
// Taken from the array, so a resolution added to the list widens the range checks in LoadData and
// SaveData with it.
constexpr int64_t kSvgDpiCount = int64_t(sizeof kSvgDpiTexts / sizeof kSvgDpiTexts[0]);

constexpr unsigned long kGeneralTitle = 1192;
constexpr unsigned long kEditTitle = 1193;
constexpr unsigned long kDefaultsTitle = 1019;
constexpr unsigned long kDefaultsQuestion = 1020;
// No and Yes, as a warning.
constexpr uint64_t kDefaultsQuestionFlags = QV_MB_NO_YES | QV_MB_WARNING;

// What the three length boxes show per document unit; any other code keeps the factor.
struct LengthBoxUnit {
    double fMax;
    double fStep;
};

// The range is in the shown unit, not in inches: a millimetre box goes to 200 in steps of 1, a
// centimetre box to 200 in steps of 0.1, and inches or an unlisted code to 20 in steps of 0.1.
LengthBoxUnit LengthBoxRange(int32_t unitCode)
{
    switch (unitCode) {
    case int32_t(CQV_MivoDocUnit::Mm): return {200.0, 1.0};
    case int32_t(CQV_MivoDocUnit::Cm): return {200.0, 0.1};
    default: return {20.0, 0.1};
    }
}

// A number at the head of the box's text; the unit after it does not count.
bool ParseLeadingNumber(CQV_ControlEditBox& box, double* pValue)
{
    // This copy must outlive the parse, because begin and end both point into it.
    const std::string text = box.GetTextStdString();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number, and then the caller's value stays
    // untouched. With 45 deg it stops after the 5 and gives 45; with deg 45 it fails.
    if (end == begin)
        return false;
    *pValue = value;
    return true;
}

} // namespace

// ---- both pages

bool CQV_MivoOptionsPane::OnInitDialog()
{
    // The controls must be attached first, since InitControls fills and configures them.
    AttachControls();
    InitControls();
    return true;
}

// Asks the owner at each use rather than keeping a pointer: the dialog constructs its pages before
// it has set its own settings pointer.
CQV_MivoAppSettings* CQV_MivoOptionsPane::Settings() const
{
    return m_pOwner->GetSettings();
}

void CQV_MivoOptionsPane::LoadData()
{
    // Without a record the controls keep what they show, and SaveData likewise does nothing.
    if (Settings())
        LoadData(*Settings());
}

// ---- the General page

bool CQV_MivoOptionsGeneralPane::AttachControls()
{
    AttachControl(QV_FourCC("mDpi"), &m_comboSvgDpi);
    AttachControl(QV_FourCC("cMsz"), &m_checkRememberLastMatSize);
    AttachControl(QV_FourCC("cAft"), &m_checkAutoScaleMatToWindow);
    AttachControl(QV_FourCC("cMvs"), &m_checkKeepMatVisible);
    AttachControl(QV_FourCC("cAsw"), &m_checkAutoSwitchPropTabs);
    AttachControl(QV_FourCC("cFnt"), &m_checkTooManyFonts);
    AttachControl(QV_FourCC("cEmI"), &m_checkEmbedImagesInVesk);
    AttachControl(QV_FourCC("cSfs"), &m_checkShowFontMenuSample);
    return true;
}

bool CQV_MivoOptionsGeneralPane::InitControls()
{
    // Emptied first, so that a second initialisation does not list the resolutions twice and break
    // the match between position and setting index.
    m_comboSvgDpi.ResetContent();
    for (const char* text : kSvgDpiTexts)
        m_comboSvgDpi.AddString(text);
    return true;
}

void CQV_MivoOptionsGeneralPane::LoadData(const CQV_MivoAppSettings& s)
{
    // An index outside the list shows the first entry: with five texts, 4 selects the last and 5
    // falls back to 0.
    m_comboSvgDpi.SetCurSel(s.m_nSvgDpi >= 0 && s.m_nSvgDpi < kSvgDpiCount ? s.m_nSvgDpi : 0);
    m_checkRememberLastMatSize.SetCheck(s.m_bRememberLastMatSize);
    m_checkAutoScaleMatToWindow.SetCheck(s.m_bAutoScaleMatToFitWindow);
    m_checkKeepMatVisible.SetCheck(s.m_bKeepMatVisible);
    m_checkAutoSwitchPropTabs.SetCheck(s.m_bAutoPropTabs);
    m_checkTooManyFonts.SetCheck(s.m_bWarnTooManyFonts);
    m_checkEmbedImagesInVesk.SetCheck(s.m_bEmbedImageVesk);
    m_checkShowFontMenuSample.SetCheck(s.m_bShowFontMenuSample);
}

bool CQV_MivoOptionsGeneralPane::SaveData()
{
    CQV_MivoAppSettings* s = Settings();
    if (!s)
        return true;
    s->m_bRememberLastMatSize = m_checkRememberLastMatSize.GetCheck();
    s->m_bAutoScaleMatToFitWindow = m_checkAutoScaleMatToWindow.GetCheck();
    s->m_bKeepMatVisible = m_checkKeepMatVisible.GetCheck();
    s->m_bAutoPropTabs = m_checkAutoSwitchPropTabs.GetCheck();
    s->m_bWarnTooManyFonts = m_checkTooManyFonts.GetCheck();
    s->m_bEmbedImageVesk = m_checkEmbedImagesInVesk.GetCheck();
    s->m_bShowFontMenuSample = m_checkShowFontMenuSample.GetCheck();
    const int64_t dpi = m_comboSvgDpi.GetCurSel();
    // With no valid selection the stored index is kept, which also keeps a negative position out
    // of the record.
    if (dpi >= 0 && dpi < kSvgDpiCount)
        s->m_nSvgDpi = long(dpi);
    return true;
}

// ---- the Edit page

bool CQV_MivoOptionsEditPane::AttachControls()
{
    AttachControl(QV_FourCC("cDrg"), &m_checkKeepDragObjectsOnMat);
    AttachControl(QV_FourCC("cKpr"), &m_checkKeepProportions);
    AttachControl(QV_FourCC("cFpr"), &m_checkKeepProportionsFreeTransform);
    AttachControl(QV_FourCC("eAng"), &m_editAngleConstrain);
    AttachControl(QV_FourCC("eNud"), &m_editNudge);
    AttachControl(QV_FourCC("eArr"), &m_editArrowKeyIncrement);
    AttachControl(QV_FourCC("eShz"), &m_editDefaultShadowSize);
    AttachControl(QV_FourCC("cSmp"), &m_checkAutoSimplify);
    AttachControl(QV_FourCC("eSmp"), &m_editAutoSimplify);
    AttachControl(QV_FourCC("cFop"), &m_checkNeverFillOpenPaths);
    AttachControl(QV_FourCC("cFsh"), &m_checkHiddenFlag);
    return true;
}

// Plain-function bridge for the end-edit handler; pContext must be the pane that InitControls
// registered along with it.
void CQV_MivoOptionsEditPane::OnBoxEvent(CQV_ControlEditBox* pBox, void* pContext)
{
    static_cast<CQV_MivoOptionsEditPane*>(pContext)->OnEditEnd(nullptr, nullptr, pBox);
}

bool CQV_MivoOptionsEditPane::InitControls()
{
    CQV_ControlEditBoxMeasure* lengths[] = {&m_editNudge, &m_editArrowKeyIncrement, &m_editDefaultShadowSize};
    m_editAngleConstrain.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_checkHiddenFlag.Show(false);
    // The angle box steps by 5 between 0 and 360, whatever the document's unit.
    m_editAngleConstrain.AttachArrows(0, 0, 0, 360, 5);
    m_editAngleConstrain.SetStepDecimals(3);
    for (CQV_ControlEditBoxMeasure* box : lengths) {
        box->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        // A starting range that fits inches; LoadData replaces it once the document's unit is
        // known.
        box->AttachArrows(0, 0, 0, 20, 0.1);
        box->SetStepDecimals(3);
    }
    CQV_ControlEditBox* stepped[] = {&m_editAngleConstrain, &m_editNudge, &m_editArrowKeyIncrement,
                                     &m_editDefaultShadowSize};
    for (CQV_ControlEditBox* box : stepped) {
        box->SetEndEditHandler(&CQV_MivoOptionsEditPane::OnBoxEvent, this);
        // Old handlers go first, so a repeated initialisation does not run OnStepped twice per
        // step. Typing and arrow steps both end in OnEditEnd.
        box->m_OnChange.RemoveAllHandlers();
        box->m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoOptionsEditPane::OnStepped));
    }
    return true;
}

void CQV_MivoOptionsEditPane::OnStepped(CQV_ControlEditBox* pBox)
{
    OnEditEnd(nullptr, nullptr, pBox);
}

void CQV_MivoOptionsEditPane::LoadData(const CQV_MivoAppSettings& s)
{
    // Lengths show in the current document's unit; no document shows inches.
    CQV_MivoWorkspaceHost* workspace = m_pOwner->GetWorkspace();
    const CQV_MivoData* document = workspace ? workspace->GetCurrentData() : nullptr;
    const int32_t unitCode = document ? document->m_Units : int32_t(CQV_MivoDocUnit::Inch);
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    // A known code sets the factor and the box unit together, and the range follows from the same
    // code. This has to come before the SetDouble calls below, which multiply by the factor.
    if (mivo_doc_unit::ScaleOfCode(unitCode, &m_fUnitFactor, &boxUnit)) {
        const LengthBoxUnit range = LengthBoxRange(unitCode);
        for (CQV_ControlEditBoxMeasure* box : {&m_editNudge, &m_editArrowKeyIncrement, &m_editDefaultShadowSize})
            box->SetRange(0, range.fMax, range.fStep);
    }
    for (CQV_ControlEditBoxMeasure* box : {&m_editNudge, &m_editArrowKeyIncrement, &m_editDefaultShadowSize})
        box->SetUnits(boxUnit, false);

    m_checkKeepDragObjectsOnMat.SetCheck(s.m_bKeepDragObjectsOnMat);
    m_checkKeepProportions.SetCheck(s.m_bKeepProportionsByDefault);
    // The tick means the opposite of the setting, so it is negated here and again in SaveData;
    // changing one side alone would flip the setting on each OK.
    m_checkKeepProportionsFreeTransform.SetCheck(!s.m_bKeepProportionsFreeTransform);
    m_checkAutoSimplify.SetCheck(s.m_bAutoSimplify);
    m_checkNeverFillOpenPaths.SetCheck(s.m_bFillClosedOnly);
    m_checkHiddenFlag.SetCheck(s.m_bDocumentSectionFlag);

    // Stored inches become shown units: 0.5 with a millimetre factor of 25.4 shows 12.7. The angle
    // below has no unit and is not scaled.
    m_editDefaultShadowSize.SetDouble(0, 3, false, s.m_fDefaultShadowSize * m_fUnitFactor);
    m_editNudge.SetDouble(0, 3, false, s.m_fNudgeIncrement * m_fUnitFactor);
    m_editArrowKeyIncrement.SetDouble(0, 3, false, s.m_fArrowKeyIncrement * m_fUnitFactor);
    m_editAngleConstrain.SetDouble(0, 3, false, s.m_fAngleConstrain);
    m_editAutoSimplify.SetInt(s.m_nAutoSimplifyThresh, false);
}

int CQV_MivoOptionsEditPane::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // The control is recognised by its address. The two focus arguments are not used, which is why
    // the handlers above can pass null for them.
    CQV_ControlEditBoxMeasure* box = pControl == &m_editNudge                ? &m_editNudge
                                     : pControl == &m_editArrowKeyIncrement  ? &m_editArrowKeyIncrement
                                     : pControl == &m_editDefaultShadowSize ? &m_editDefaultShadowSize
                                                                             : nullptr;
    // The angle box counts as handled but keeps its text as typed; a control that is none of the
    // four returns 0.
    if (!box)
        return pControl == &m_editAngleConstrain ? 1 : 0;
    double value = 0;
    // Text that does not read as a number is left in the box for the user to correct.
    if (box->GetDoubleChecked(&value))
        box->SetDouble(0, 3, false, value);
    return 1;
}

bool CQV_MivoOptionsEditPane::SaveData()
{
    CQV_MivoAppSettings* s = Settings();
    if (!s)
        return true;
    s->m_bKeepDragObjectsOnMat = m_checkKeepDragObjectsOnMat.GetCheck();
    s->m_bKeepProportionsByDefault = m_checkKeepProportions.GetCheck();
    s->m_bKeepProportionsFreeTransform = !m_checkKeepProportionsFreeTransform.GetCheck();
    // Written as false whatever the record held; the hidden check box is loaded but not read back.
    s->m_bDocumentSectionFlag = false;
    // A length that does not read as a number keeps its setting.
    struct LengthRow {
        CQV_ControlEditBoxMeasure* box;
        double* value;
    } rows[] = {{&m_editDefaultShadowSize, &s->m_fDefaultShadowSize},
                {&m_editNudge, &s->m_fNudgeIncrement},
                {&m_editArrowKeyIncrement, &s->m_fArrowKeyIncrement}};
    for (const LengthRow& row : rows) {
        double shown = 0;
        // The reverse of LoadData: 12.7 shown with a factor of 25.4 stores 0.5. The factor test
        // keeps a zero from being divided by.
        if (row.box->GetDoubleChecked(&shown) && m_fUnitFactor > 0)
            *row.value = shown / m_fUnitFactor;
    }
    double angle = 0;
    if (ParseLeadingNumber(m_editAngleConstrain, &angle))
        s->m_fAngleConstrain = angle;
    s->m_bAutoSimplify = m_checkAutoSimplify.GetCheck();
    int64_t threshold = 0;
    // Unlike the lengths and the angle, an unreadable threshold does not keep its setting but
    // stores 0.
    s->m_nAutoSimplifyThresh = m_editAutoSimplify.GetIntChecked(&threshold) ? long(threshold) : 0;
    s->m_bFillClosedOnly = m_checkNeverFillOpenPaths.GetCheck();
    return true;
}

// ---- the window

CQV_MivoOptionsDialog::CQV_MivoOptionsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoAppSettings* pSettings,
                                             int64_t firstPage)
    : m_General(this), m_Edit(this), m_pWorkspace(pWorkspace), m_pSettings(pSettings),
      m_nFirstPage(firstPage == kPageEdit ? kPageEdit : kPageGeneral)
{
}

bool CQV_MivoOptionsDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("tbPf"), &m_Tab);
    // Both pages are created before they join the tab, and LoadData comes last because it writes
    // into their controls.
    m_General.CreateChild(QV_GetAppInstance(), CQV_MivoOptionsGeneralPane::kControllerClass,
                          int64_t(QV_FourCC("vGen")), nullptr, this, 0, false);
    m_Edit.CreateChild(QV_GetAppInstance(), CQV_MivoOptionsEditPane::kControllerClass, int64_t(QV_FourCC("vEdt")),
                       nullptr, this, 0, false);
    m_Tab.AddPage(&m_General, "general", kGeneralTitle);
    m_Tab.AddPage(&m_Edit, "edit", kEditTitle);
    m_Tab.SelectPage(m_nFirstPage);
    LoadData();
    return true;
}

void CQV_MivoOptionsDialog::LoadData()
{
    m_General.LoadData();
    m_Edit.LoadData();
}

bool CQV_MivoOptionsDialog::SaveData()
{
    m_General.SaveData();
    m_Edit.SaveData();
    return true;
}

void CQV_MivoOptionsDialog::RestoreDefaults()
{
    CQV_MessageBoxOptions options(this, kDefaultsQuestionFlags, nullptr, nullptr);
    // A box that could not be shown counts as a refusal, the same as any answer but OK.
    if (!Mivo_ShowMessageBoxId(&options, kDefaultsTitle, kDefaultsQuestion) || options.m_Result != QV_RESULT_OK)
        return;
    // The defaults are whatever the settings class gives a new object, so there is no second list
    // to keep in step here.
    const CQV_MivoAppSettings defaults;
    m_General.LoadData(defaults);
    m_Edit.LoadData(defaults);
}

int CQV_MivoOptionsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // Saved before ApplySettings, so that the workspace works from the new values. Without a
        // workspace the record is still written.
        SaveData();
        if (m_pWorkspace) {
            m_pWorkspace->ApplySettings(false);
            // The mat control may be absent, and then there is nothing to redraw.
            if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
                mat->UpdateView(0);
        }
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    // Handled without EndDialog, so the window stays open and the user can still cancel the
    // defaults.
    if (command == QV_FourCC("bDef")) {
        RestoreDefaults();
        return 1;
    }
    return 0;
}
