/*
 * Connects the footer boxes, lists and check marks of the drawing, shape and text tools with the
 * values behind them. The tool sections read and write the application settings, while the text
 * path and arch sections change the selected texts through ChangeSelectedTexts, which wraps the
 * change in one undo step. Lengths are kept in inches and shown multiplied by m_fUnitScale, so the
 * scale has to be taken before a length is shown or read. Typed values are taken when editing of a
 * box ends, and a number that cannot be read leaves the stored value alone.
 */
#include "app/ui/shell/CQV_MivoFooterToolSections.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

// Titles of the eraser shapes.
constexpr unsigned long kEraseRoundTextId = 1299;
constexpr unsigned long kEraseSquareTextId = 1300;

// Is the bridge the one of this box?
bool IsBoxOf(CQVNS_Control_Impl* pBridge, CQV_ControlEditBox& box)
{
    // The null test is needed because a box without a bridge would otherwise match a null pBridge.
    return pBridge && pBridge == box.GetImpl();
}

} // namespace

// ---------------------------------------------------------------- width boxes

bool CQV_MivoFooterLengthSection::AttachControls()
{
    AttachControl(QV_FourCC("eRad"), &m_editRadius);
    return true;
}

bool CQV_MivoFooterLengthSection::InitControls()
{
    m_editRadius.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    WatchEditBox(m_editRadius, QV_NewDelegate(this, &CQV_MivoFooterLengthSection::OnControlChanged));
    // The limits bind the arrows; a typed width is judged by TakesWidth when editing ends.
    m_editRadius.AttachArrows(0, 0, 0.1, 99999, 0.25);
    return true;
}

void CQV_MivoFooterLengthSection::UpdateControls()
{
    // The scale comes first, since ShowWidth multiplies by it; the other way round the box would
    // show the number of the previous unit.
    TakeUnitScale();
    m_editRadius.SetUnits(BoxUnit(), true);
    ShowWidth();
}

void CQV_MivoFooterLengthSection::ShowWidth()
{
    // A width of 0.25 inch with a scale of 25.4 is shown as 6.35.
    m_editRadius.SetDouble(0, 3, true, Width() * m_fUnitScale);
}

int CQV_MivoFooterLengthSection::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    double typed = 0.0;
    if (!IsBoxOf(pOld, m_editRadius) || !ReadNumber(m_editRadius, &typed))
        return 0;
    const double inches = typed / m_fUnitScale;
    // Width returns a reference into the settings, so the assignment stores the value. A refused
    // width puts the stored one back into the box.
    if (TakesWidth(inches))
        Width() = inches;
    else
        ShowWidth();
    return 1;
}

// Gives the base class the setting itself, not a copy: it reads and assigns through this
// reference.
double& CQV_MivoFooterSectionUI_ToolBrush::Width()
{
    return Mivo_GetAppSettings().m_fBrushThick;
}

double& CQV_MivoFooterSectionUI_ToolErase::Width()
{
    return Mivo_GetAppSettings().m_fEraseThick;
}

bool CQV_MivoFooterSectionUI_ToolErase::AttachControls()
{
    // The width box belongs to the base class and has to be bound there as well, or the base's
    // handlers would work on an unbound box.
    CQV_MivoFooterLengthSection::AttachControls();
    AttachControl(QV_FourCC("mShp"), &m_comboShape);
    AttachControl(QV_FourCC("cCls"), &m_checkKeepClosedPaths);
    AttachControl(QV_FourCC("cInv"), &m_checkInverse);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolErase::InitControls()
{
    // Row 0 is round and row 1 square; the row number is stored as m_nEraseShape, so the order
    // must not change.
    m_comboShape.ResetContent();
    m_comboShape.AddStringId(kEraseRoundTextId);
    m_comboShape.AddStringId(kEraseSquareTextId);
    return CQV_MivoFooterLengthSection::InitControls();
}

void CQV_MivoFooterSectionUI_ToolErase::UpdateControls()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_comboShape.SetCurSel(settings.m_nEraseShape);
    CQV_MivoFooterLengthSection::UpdateControls();
    m_checkKeepClosedPaths.SetCheck(settings.m_bEraseKeepClosed);
    m_checkInverse.SetCheck(settings.m_bEraseInvert);
}

// The check marks are read from the controls rather than toggled in the settings, so a setting
// cannot drift from what its box shows.
int CQV_MivoFooterSectionUI_ToolErase::OnCommand(uint64_t command, int64_t*)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    switch (command) {
    case QV_FourCC("cCls"):
        settings.m_bEraseKeepClosed = m_checkKeepClosedPaths.GetCheck();
        return 1;
    case QV_FourCC("cInv"):
        settings.m_bEraseInvert = m_checkInverse.GetCheck();
        return 1;
    case QV_FourCC("mShp"): {
        const int64_t index = m_comboShape.GetCurSel();
        // With no row chosen the index is negative and the stored shape stays.
        if (index >= 0)
            settings.m_nEraseShape = index;
        return 1;
    }
    default:
        return 0;
    }
}

double& CQV_MivoFooterSectionUI_ToolStencilBridge::Width()
{
    return Mivo_GetAppSettings().m_fStencilWidth;
}

bool CQV_MivoFooterSectionUI_ToolStencilBridge::AttachControls()
{
    CQV_MivoFooterLengthSection::AttachControls();
    // The option is kept but not offered.
    if (AttachControl(QV_FourCC("cNeg"), &m_checkNegative))
        m_checkNegative.Show(false);
    return true;
}

void CQV_MivoFooterSectionUI_ToolStencilBridge::UpdateControls()
{
    CQV_MivoFooterLengthSection::UpdateControls();
    // The hidden box still has to carry the stored option, because OnCommand reads the option back
    // from it.
    m_checkNegative.SetCheck(Mivo_GetAppSettings().m_bStencilNeg);
}

int CQV_MivoFooterSectionUI_ToolStencilBridge::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("cNeg"))
        return 0;
    Mivo_GetAppSettings().m_bStencilNeg = m_checkNegative.GetCheck();
    return 1;
}

// ---------------------------------------------------------------- freehand

bool CQV_MivoFooterSectionUI_ToolFreehand::AttachControls()
{
    AttachControl(QV_FourCC("eSmt"), &m_editSmooth);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolFreehand::InitControls()
{
    m_editSmooth.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    WatchEditBox(m_editSmooth, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolFreehand::OnControlChanged));
    // Arrows go from 0 to 100 in steps of 1.
    m_editSmooth.AttachArrows(0, 0, 0, 100, 1);
    return true;
}

void CQV_MivoFooterSectionUI_ToolFreehand::UpdateControls()
{
    const double smooth = Mivo_GetAppSettings().m_fFreehandSmooth;
    // The setting is a double but is shown whole: 37.9 appears as 37. A value that is not finite
    // becomes 0, since converting it to an integer has no defined result.
    m_editSmooth.SetInt(std::isfinite(smooth) ? int64_t(smooth) : 0, true);
}

int CQV_MivoFooterSectionUI_ToolFreehand::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    if (!IsBoxOf(pOld, m_editSmooth))
        return 0;
    // Typed values are stored as typed: only the stepper keeps to 0 to 100.
    int64_t smooth = 0;
    // Text that gives no number leaves the setting as it was, and the edit still counts as
    // handled.
    if (m_editSmooth.GetIntChecked(&smooth))
        Mivo_GetAppSettings().m_fFreehandSmooth = double(smooth);
    return 1;
}

// ---------------------------------------------------------------- eyedropper and crop

bool CQV_MivoFooterSectionUI_ToolEyeDropper::AttachControls()
{
    AttachControl(QV_FourCC("mSmp"), &m_comboSample);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolEyeDropper::InitControls()
{
    // The row number is the stored sample mode: 0 for fill and stroke, 1 for fill, 2 for stroke.
    // Another order would change the meaning of values already stored.
    m_comboSample.ResetContent();
    m_comboSample.AddString("Fill and Stroke");
    m_comboSample.AddString("Fill");
    m_comboSample.AddString("Stroke");
    return true;
}

void CQV_MivoFooterSectionUI_ToolEyeDropper::UpdateControls()
{
    m_comboSample.SetCurSel(Mivo_GetAppSettings().m_nDropperSample);
}

int CQV_MivoFooterSectionUI_ToolEyeDropper::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("mSmp"))
        return 0;
    const int64_t index = m_comboSample.GetCurSel();
    // A negative index means no choice and must not reach the setting.
    if (index >= 0)
        Mivo_GetAppSettings().m_nDropperSample = int32_t(index);
    return 1;
}

bool CQV_MivoFooterSectionUI_ToolCrop::AttachControls()
{
    AttachControl(QV_FourCC("cSel"), &m_checkSelectionOnly);
    return true;
}

void CQV_MivoFooterSectionUI_ToolCrop::UpdateControls()
{
    m_checkSelectionOnly.SetCheck(Mivo_GetAppSettings().m_bCropSelection);
}

int CQV_MivoFooterSectionUI_ToolCrop::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("cSel"))
        return 0;
    // Takes the state the box has after the click, the same value UpdateControls puts there.
    Mivo_GetAppSettings().m_bCropSelection = m_checkSelectionOnly.GetCheck();
    return 1;
}

// ---------------------------------------------------------------- star

bool CQV_MivoFooterSectionUI_ToolShapeStar::AttachControls()
{
    AttachControl(QV_FourCC("eCrn"), &m_editPoints);
    AttachControl(QV_FourCC("slIr"), &m_sliderInnerRadius);
    AttachControl(QV_FourCC("eIrd"), &m_editInnerRadius);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolShapeStar::InitControls()
{
    m_editPoints.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    WatchEditBox(m_editPoints, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolShapeStar::OnControlChanged));
    // These limits hold for the arrows; OnEditEnd stores a typed count as it is read.
    m_editPoints.AttachArrows(0, 0, 1, 50, 1);
    m_editInnerRadius.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    WatchEditBox(m_editInnerRadius, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolShapeStar::OnControlChanged));
    m_editInnerRadius.AttachArrows(0, 0, 1, 100, 1);
    // Starts at 0 while the box's arrows stop at 1, so the slider can reach a radius the arrows
    // cannot.
    m_sliderInnerRadius.SetRange(0, 100, true);
    return true;
}

void CQV_MivoFooterSectionUI_ToolShapeStar::MoveSlider(double percent)
{
    // Moving it here is no user's choice: it must not store the value again.
    m_bMovingSlider = true;
    // The slider has whole steps, so 38.2 moves it to 38. The finite test avoids converting NaN or
    // infinity to an integer, which is undefined.
    m_sliderInnerRadius.SetPos(std::isfinite(percent) ? long(percent) : 0, true);
    m_bMovingSlider = false;
}

void CQV_MivoFooterSectionUI_ToolShapeStar::UpdateControls()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_editPoints.SetInt(settings.m_nShapeStarPts, true);
    m_editInnerRadius.SetUnits(QV_UNIT_PERCENT, false);
    // The setting is a fraction and the controls show percent: 0.5 is shown as 50.
    const double percent = settings.m_fShapeStarRadius * 100.0;
    m_editInnerRadius.SetDouble(0, 2, true, percent);
    MoveSlider(percent);
}

int CQV_MivoFooterSectionUI_ToolShapeStar::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("slIr"))
        return 0;
    // The slider is being moved by MoveSlider; claiming the command without storing keeps the
    // finer value of the setting.
    if (m_bMovingSlider)
        return 1;
    // The box is updated, the fraction stored, and ToolSettingsChanged comes last so that it meets
    // the new value. Position 40 stores 0.4.
    const long percent = m_sliderInnerRadius.GetPos();
    m_editInnerRadius.SetDouble(0, 2, true, double(percent));
    Mivo_GetAppSettings().m_fShapeStarRadius = double(percent) / 100.0;
    ToolSettingsChanged();
    return 1;
}

int CQV_MivoFooterSectionUI_ToolShapeStar::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    if (IsBoxOf(pOld, m_editPoints)) {
        int64_t points = 0;
        // The change is announced only after a number was really read and stored.
        if (m_editPoints.GetIntChecked(&points)) {
            settings.m_nShapeStarPts = points;
            ToolSettingsChanged();
        }
        return 1;
    }
    if (IsBoxOf(pOld, m_editInnerRadius)) {
        double percent = 0.0;
        if (ReadNumber(m_editInnerRadius, &percent)) {
            settings.m_fShapeStarRadius = percent / 100.0;
            // A typed 38.25 stores 0.3825, but the slider can only stand at 38. MoveSlider's guard
            // keeps that rounded position from coming back as 0.38.
            MoveSlider(percent);
            ToolSettingsChanged();
        }
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- polygon

bool CQV_MivoFooterSectionUI_ToolShapePolygon::AttachControls()
{
    AttachControl(QV_FourCC("eCrn"), &m_editCorners);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolShapePolygon::InitControls()
{
    m_editCorners.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    WatchEditBox(m_editCorners, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolShapePolygon::OnControlChanged));
    // Corners step singly from 1 to 50 with the arrows.
    m_editCorners.AttachArrows(0, 0, 1, 50, 1);
    return true;
}

void CQV_MivoFooterSectionUI_ToolShapePolygon::UpdateControls()
{
    m_editCorners.SetInt(Mivo_GetAppSettings().m_nShapePolyCorners, true);
}

int CQV_MivoFooterSectionUI_ToolShapePolygon::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    if (!IsBoxOf(pOld, m_editCorners))
        return 0;
    int64_t corners = 0;
    // On unreadable text the old corner count stays and no change is announced, but the edit is
    // still claimed.
    if (m_editCorners.GetIntChecked(&corners)) {
        Mivo_GetAppSettings().m_nShapePolyCorners = corners;
        ToolSettingsChanged();
    }
    return 1;
}

// ---------------------------------------------------------------- rounded rectangle

bool CQV_MivoFooterSectionUI_ToolShapeRoundRect::AttachControls()
{
    AttachControl(QV_FourCC("eRad"), &m_editRadius);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolShapeRoundRect::InitControls()
{
    m_editRadius.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    WatchEditBox(m_editRadius, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolShapeRoundRect::OnControlChanged));
    m_editRadius.AttachArrows(0, 0, 0.01, 100, 0.1);
    return true;
}

void CQV_MivoFooterSectionUI_ToolShapeRoundRect::UpdateControls()
{
    // Taken before the radius is written below, which is multiplied by it; OnEditEnd later divides
    // by the same scale.
    TakeUnitScale();
    m_editRadius.SetUnits(BoxUnit(), true);
    m_editRadius.SetDouble(0, 3, true, Mivo_GetAppSettings().m_fShapeRrectRadius * m_fUnitScale);
}

int CQV_MivoFooterSectionUI_ToolShapeRoundRect::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld,
                                                           CQV_Control*)
{
    double typed = 0.0;
    if (!IsBoxOf(pOld, m_editRadius) || !ReadNumber(m_editRadius, &typed))
        return 0;
    // Back to inches: 50.8 typed with a scale of 25.4 is stored as 2.
    Mivo_GetAppSettings().m_fShapeRrectRadius = typed / m_fUnitScale;
    ToolSettingsChanged();
    return 1;
}

// ---------------------------------------------------------------- spiral

bool CQV_MivoFooterSectionUI_ToolShapeSpiral::AttachControls()
{
    AttachControl(QV_FourCC("eTrn"), &m_editTurns);
    AttachControl(QV_FourCC("eDiv"), &m_editDivergence);
    AttachControl(QV_FourCC("eIrd"), &m_editInnerRadius);
    AttachControl(QV_FourCC("cClk"), &m_checkClockwise);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolShapeSpiral::InitControls()
{
    struct Box {
        CQV_ControlEditBox* pBox;
        double min, max, step;
    };
    // Lists minimum, maximum and step of the arrows for the three boxes, which otherwise share
    // filter and delegate. Only the inner radius may step down to 0, matching the test in
    // OnEditEnd.
    const Box boxes[] = {
        {&m_editTurns, 1, 50, 1},
        {&m_editDivergence, 0.1, 100, 0.1},
        {&m_editInnerRadius, 0, 100, 0.1},
    };
    for (const Box& b : boxes) {
        b.pBox->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        WatchEditBox(*b.pBox, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolShapeSpiral::OnControlChanged));
        b.pBox->AttachArrows(0, 0, b.min, b.max, b.step);
    }
    // Fills the boxes right after setting them up; without a document this call returns early and
    // leaves them as they are.
    UpdateControls();
    return true;
}

// Only the inner radius is a length, so it alone gets a unit; turns and divergence are shown as
// plain numbers.
void CQV_MivoFooterSectionUI_ToolShapeSpiral::SetUnits(int32_t unit)
{
    SetUnitScale(unit);
    m_editInnerRadius.SetUnits(BoxUnit(), true);
}

void CQV_MivoFooterSectionUI_ToolShapeSpiral::UpdateControls()
{
    CQV_MivoData* document = GetDocument();
    if (!document)
        return;
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_editTurns.SetDouble(0, 2, true, settings.m_fSpiralTurns);
    // Must precede the inner radius below, because it sets the scale that value is multiplied by.
    SetUnits(document->m_Units);
    m_editInnerRadius.SetDouble(0, 3, true, settings.m_fSpiralInnerRadius * m_fUnitScale);
    m_editDivergence.SetDouble(0, 2, true, settings.m_fSpiralSpacing);
    m_checkClockwise.SetCheck(settings.m_bSpiralFlag);
}

int CQV_MivoFooterSectionUI_ToolShapeSpiral::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("cClk"))
        return 0;
    // The setting is written before ToolSettingsChanged, so whatever reacts to the change finds
    // the new direction.
    Mivo_GetAppSettings().m_bSpiralFlag = m_checkClockwise.GetCheck();
    ToolSettingsChanged();
    return 1;
}

// The branches store their value and fall through to the common ToolSettingsChanged at the end.
// Unreadable or refused input returns 1 before that, so the change is not announced; a box of
// another section is answered with 0.
int CQV_MivoFooterSectionUI_ToolShapeSpiral::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    double value = 0.0;
    if (IsBoxOf(pOld, m_editTurns)) {
        if (!ReadNumber(m_editTurns, &value))
            return 1;
        // Written as a negated comparison so that NaN is refused too; value <= 0 would let it
        // pass. The box then shows the stored number of turns again.
        if (!(value > 0)) {
            m_editTurns.SetDouble(0, 2, true, settings.m_fSpiralTurns);
            return 1;
        }
        settings.m_fSpiralTurns = value;
    } else if (IsBoxOf(pOld, m_editInnerRadius)) {
        if (!ReadNumber(m_editInnerRadius, &value))
            return 1;
        // Unlike the turns, an inner radius of 0 is accepted; only negative input is turned back.
        if (value < 0) {
            m_editInnerRadius.SetDouble(0, 3, true, settings.m_fSpiralInnerRadius * m_fUnitScale);
            return 1;
        }
        settings.m_fSpiralInnerRadius = value / m_fUnitScale;
    } else if (IsBoxOf(pOld, m_editDivergence)) {
        if (!ReadNumber(m_editDivergence, &value))
            return 1;
        // A spacing of 0 is refused together with negative values and NaN, and the stored one is
        // shown again.
        if (!(value > 0)) {
            m_editDivergence.SetDouble(0, 2, true, settings.m_fSpiralSpacing);
            return 1;
        }
        settings.m_fSpiralSpacing = value;
    } else {
        return 0;
    }
    ToolSettingsChanged();
    return 1;
}

// ---------------------------------------------------------------- texts on paths and arches

namespace {

constexpr unsigned long kTextPathOffsetTextId = 4073;
constexpr unsigned long kArchRadiusTextId = 4083;
constexpr unsigned long kArchAngleTextId = 4084;
constexpr unsigned long kArchPositionTextId = 4085;
constexpr unsigned long kArchOutsideTextId = 1264;
constexpr unsigned long kArchInsideTextId = 1265;
constexpr unsigned long kValueRangeTitleId = 10001;
constexpr unsigned long kNoTextOnPathTextId = 3032;
// Start offsets of texts on paths are kept in 96ths of an inch, so half an inch is 48.
constexpr double kUnitsPerInch = 96.0;

// Answers null both without a workspace and without a current page, so callers have a single case
// to test.
CQV_MivoSelection* PageSelection(CQV_MivoWorkspaceHost* pWorkspace)
{
    CQV_MivoPage* page = pWorkspace ? pWorkspace->GetCurrentPage() : nullptr;
    return page ? &page->m_Selection : nullptr;
}

// One undo step around a change of the selected texts: kept only when the change
// succeeded and modified something. Answers whether the change succeeded.
template <class Change>
bool ChangeSelectedTexts(CQV_MivoWorkspaceHost* pWorkspace, unsigned long textId, Change change)
{
    // Without a page the change still runs, with null for both arguments, so that it can set
    // defaults for new texts. Nothing is recorded or redrawn then.
    CQV_MivoSelection* selection = PageSelection(pWorkspace);
    if (!selection)
        return change(nullptr, nullptr);
    // The counter is reset before the change, so the test below counts only what this change
    // modified.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = pWorkspace->NewUndoAction(textId, 0);
    // Without an action the change still runs and receives null; it then ends in the else branch,
    // where deleting null does nothing.
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    const bool changed = change(selection, action);
    // All three must hold. A change that succeeds but modifies nothing, such as setting the value
    // already there, leaves no undo step.
    if (changed && Mivo_GetModifyCount(true) != 0 && action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        pWorkspace->AddUndoAction(action, 0);
        pWorkspace->RedrawMat(0);
        pWorkspace->RefreshLayersPanel(false);
    } else {
        delete action;
    }
    // Reports the change's own success, not whether a step was kept, so an unchanged value is not
    // taken for a failure.
    return changed;
}

} // namespace

bool CQV_MivoFooterSectionUI_ToolTextPath::AttachControls()
{
    AttachControl(QV_FourCC("eOff"), &m_editStartOffset);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolTextPath::InitControls()
{
    m_editStartOffset.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    WatchEditBox(m_editStartOffset, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolTextPath::OnControlChanged));
    // The arrows stop at 0, while the filter also lets a negative offset be typed.
    m_editStartOffset.AttachArrows(0, 0, 0, 99999, 0.25);
    return true;
}

void CQV_MivoFooterSectionUI_ToolTextPath::UpdateControls()
{
    // Unit and scale are settled first, because UpdateFromSelection relies on them.
    TakeUnitScale();
    m_editStartOffset.SetUnits(BoxUnit(), true);
    UpdateFromSelection(PageSelection(GetWorkspace()));
}

void CQV_MivoFooterSectionUI_ToolTextPath::UpdateFromSelection(CQV_MivoSelection* pSelection)
{
    // From 96ths of an inch to the shown unit: a start of 48 is 0.5 inch, or 12.7 with a scale of
    // 25.4. Without a selection 0 is shown.
    const double offset = pSelection ? pSelection->GetTextPathStart() / kUnitsPerInch * m_fUnitScale : 0.0;
    m_editStartOffset.SetDouble(0, 3, true, offset);
}

int CQV_MivoFooterSectionUI_ToolTextPath::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    double typed = 0.0;
    if (!IsBoxOf(pOld, m_editStartOffset) || !ReadNumber(m_editStartOffset, &typed))
        return 0;
    const double inches = typed / m_fUnitScale;
    const bool changed = ChangeSelectedTexts(GetWorkspace(), kTextPathOffsetTextId,
                                             [inches](CQV_MivoSelection* selection, CQV_UndoAction_Mivo* action) {
                                                 // A missing selection counts as failure here, unlike
                                                 // in the arch section, because an offset has no
                                                 // default to set for new texts.
                                                 return selection &&
                                                        selection->SetTextPathStart(action, inches * kUnitsPerInch);
                                             });
    // Reached when there is no selection or when SetTextPathStart answers false; the edit is still
    // claimed after the message.
    if (!changed)
        Mivo_MessageBoxId(nullptr, kValueRangeTitleId, kNoTextOnPathTextId);
    return 1;
}

bool CQV_MivoFooterSectionUI_ToolTextArch::AttachControls()
{
    AttachControl(QV_FourCC("eRad"), &m_editRadius);
    AttachControl(QV_FourCC("eAng"), &m_editStartAngle);
    AttachControl(QV_FourCC("mPos"), &m_comboTextPosition);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolTextArch::InitControls()
{
    m_editRadius.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    WatchEditBox(m_editRadius, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolTextArch::OnControlChanged));
    m_editRadius.AttachArrows(0, 0, 0.1, 99999, 0.25);
    m_editStartAngle.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    WatchEditBox(m_editStartAngle, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolTextArch::OnControlChanged));
    m_editStartAngle.AttachArrows(0, 0, -360, 360, 15);
    m_comboTextPosition.ResetContent();
    // Row 0 is outside and row 1 inside; the row number goes straight to SetArchType.
    m_comboTextPosition.AddStringId(kArchOutsideTextId);
    m_comboTextPosition.AddStringId(kArchInsideTextId);
    return true;
}

void CQV_MivoFooterSectionUI_ToolTextArch::UpdateControls()
{
    TakeUnitScale();
    m_editRadius.SetUnits(BoxUnit(), true);
    UpdateFromSelection(PageSelection(GetWorkspace()));
}

void CQV_MivoFooterSectionUI_ToolTextArch::UpdateFromSelection(CQV_MivoSelection* pSelection)
{
    // Without an arch text selected the values are those new arch texts start with.
    const double radius = pSelection ? pSelection->GetArchRadius() : g_MivoArchRadius;
    m_editRadius.SetDouble(0, 3, true, radius * m_fUnitScale);
    // Without a selection the angle shows 0 and the position shows row 0.
    m_editStartAngle.SetInt(pSelection ? pSelection->GetArchAngle() : 0, true);
    m_comboTextPosition.SetCurSel(pSelection ? pSelection->GetArchType() : 0);
}

int CQV_MivoFooterSectionUI_ToolTextArch::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("mPos"))
        return 0;
    const int64_t index = m_comboTextPosition.GetCurSel();
    if (index < 0)
        return 1;
    const int32_t position = int32_t(index);
    ChangeSelectedTexts(GetWorkspace(), kArchPositionTextId,
                        [position](CQV_MivoSelection* selection, CQV_UndoAction_Mivo* action) {
                            // Set inside the change, so the choice becomes the default for new
                            // arch texts even without a selection and even when SetArchType
                            // answers false.
                            g_MivoArchType = position;
                            // No selection counts as success: storing the default was all there
                            // was to do.
                            return !selection || selection->SetArchType(position, action);
                        });
    return 1;
}

int CQV_MivoFooterSectionUI_ToolTextArch::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    if (IsBoxOf(pOld, m_editRadius)) {
        double typed = 0.0;
        if (!ReadNumber(m_editRadius, &typed))
            return 1;
        // Inches, as g_MivoArchRadius is too: UpdateFromSelection multiplies both by the scale.
        const double radius = typed / m_fUnitScale;
        const bool changed = ChangeSelectedTexts(GetWorkspace(), kArchRadiusTextId,
                                                 [radius](CQV_MivoSelection* selection, CQV_UndoAction_Mivo* action) {
                                                     // Succeeds without a selection, so that a typed
                                                     // radius can still become the default below.
                                                     return !selection || selection->SetArchRadius(action, radius);
                                                 });
        // New arch texts take only a radius an arch text can have: the layout divides by it.
        if (changed && radius > 0)
            g_MivoArchRadius = radius;
        return 1;
    }
    if (IsBoxOf(pOld, m_editStartAngle)) {
        int64_t angle = 0;
        // An unreadable angle ends here, before any undo action is created.
        if (!m_editStartAngle.GetIntChecked(&angle))
            return 1;
        ChangeSelectedTexts(GetWorkspace(), kArchAngleTextId,
                            [angle](CQV_MivoSelection* selection, CQV_UndoAction_Mivo* action) {
                                // The angle has no default for new texts, so without a selection a
                                // typed angle changes nothing.
                                return !selection || selection->SetArchAngle(angle, action);
                            });
        return 1;
    }
    return 0;
}
