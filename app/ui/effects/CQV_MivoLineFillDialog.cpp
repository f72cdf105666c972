/*
 * Edits the line fill of the selected objects while the window is open. LoadFromSettings fills
 * m_Settings from the selection's own fill or the defaults and shows it; SaveToSettings reads the
 * controls back, and UpdatePreview writes the result into the selection and redraws. The preview
 * button, automatic preview and OK all go through UpdatePreview, so they refuse the same input.
 * Spacing is kept free of the document's unit in m_Settings and multiplied by m_dUnitFactor for
 * display, so the factor must be set before the box is filled or read.
 */
#include "app/ui/effects/CQV_MivoLineFillDialog.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

enum : unsigned long {
    kLineFillTextUndoTitle = 4096,
    kLineFillTextOutOfRangeTitle = 10001,
    kLineFillTextSpacing = 24500,
};
constexpr int32_t kLineFillFilterDigits = 4;
constexpr int32_t kLineFillFilterDecimal = 6;

}  // namespace

CQV_MivoLineFillDialog::CQV_MivoLineFillDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionEditWindow(pWorkspace, pSelection, kLineFillTextUndoTitle)
{
}

bool CQV_MivoLineFillDialog::AttachControls()
{
    AttachControl(QV_FourCC("eSpc"), &m_editLineSpacing);
    AttachControl(QV_FourCC("eAng"), &m_editAngle);
    AttachControl(QV_FourCC("eHat"), &m_editCrossHatch);
    AttachControl(QV_FourCC("cAlt"), &m_checkAlternateLineDirection);
    AttachControl(QV_FourCC("cKep"), &m_checkKeepOriginalOutline);
    AttachControl(QV_FourCC("cPrv"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bPrv"), &m_buttonUpdatePreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoLineFillDialog::InitControls()
{
    m_editLineSpacing.SetCharFilter(kLineFillFilterDecimal);
    m_editLineSpacing.AttachArrows(0, 0, 0.001, 99, 0.1);
    m_editAngle.SetCharFilter(kLineFillFilterDigits);
    m_editAngle.AttachArrows(0, 0, 0, 360, 15);
    m_editCrossHatch.SetCharFilter(kLineFillFilterDigits);
    m_editCrossHatch.AttachArrows(0, 0, 0, 10, 1);
    for (CQV_ControlEditBox* box : {static_cast<CQV_ControlEditBox*>(&m_editLineSpacing), &m_editAngle,
                                    &m_editCrossHatch})
        box->SetNotifyDialog(this, 0);
    return true;
}

void CQV_MivoLineFillDialog::ShowSpacing()
{
    m_editLineSpacing.SetDouble(0, 3, false, m_Settings.m_Spacing * m_dUnitFactor);
}

void CQV_MivoLineFillDialog::LoadFromSettings()
{
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    // Starts at 1 and is then set for the document's unit; without a document unit code 0 is used.
    // ShowSpacing below depends on it.
    m_dUnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(document ? document->m_Units : 0, &m_dUnitFactor, &suffix);
    m_editLineSpacing.SetUnits(suffix, false);
    // Reset first, so that a selection without a line fill shows the default settings and nothing
    // left from an earlier load.
    m_Settings = CQV_MivoLineFillSettings();
    if (const CQV_MivoLineFillSettings* own = m_pSelection ? m_pSelection->GetLineFill() : nullptr)
        m_Settings = *own;
    ShowSpacing();
    // The box holds whole degrees: a stored angle of 44.6 is shown as 45, and the next
    // SaveToSettings reads back 45.
    m_editAngle.SetInt(int64_t(std::lround(m_Settings.m_Angle)), false);
    m_editCrossHatch.SetInt(m_Settings.m_Crosshatch, false);
    m_checkAlternateLineDirection.SetCheck(m_Settings.m_Alternate);
    m_checkKeepOriginalOutline.SetCheck(m_Settings.m_KeepOutline);
    m_checkAutoPreview.SetCheck(m_bAutoPreview);
}

bool CQV_MivoLineFillDialog::SaveToSettings()
{
    double spacing = 0;
    // Text that does not parse is no refusal: the spacing used so far stays and the other controls
    // are still read.
    if (m_editLineSpacing.GetDoubleChecked(&spacing)) {
        // Written as !(spacing > 0) so that a NaN is refused too, as it fails every comparison.
        // The factor is checked because it is the divisor below.
        if (!(spacing > 0) || !std::isfinite(spacing) || !(m_dUnitFactor > 0)) {
            Mivo_MessageBoxId(this, kLineFillTextOutOfRangeTitle, kLineFillTextSpacing);
            return false;
        }
        // The reverse of ShowSpacing: with a factor of 2, a box showing 0.5 stores 0.25, which is
        // shown as 0.5 again.
        m_Settings.m_Spacing = spacing / m_dUnitFactor;
    }
    int64_t angle = 0;
    // Brings full turns back below 360: 360 becomes 0 and 725 becomes 365 % 360 = 5. A negative or
    // unreadable angle keeps the former one.
    if (m_editAngle.GetIntChecked(&angle) && angle >= 0)
        m_Settings.m_Angle = double(angle >= 360 ? (angle - 360) % 360 : angle);
    int64_t hatch = 0;
    if (m_editCrossHatch.GetIntChecked(&hatch) && hatch >= 0)
        m_Settings.m_Crosshatch = hatch;
    m_Settings.m_Alternate = m_checkAlternateLineDirection.GetCheck();
    m_Settings.m_KeepOutline = m_checkKeepOriginalOutline.GetCheck();
    // The defaults are written on each accepted read, so a preview sets them as well as OK, and a
    // later Cancel does not take them back here.
    m_Settings.SaveAsDefaults();
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_fLinefillSpacing = m_Settings.m_Spacing;
    settings.m_fLinefillAngle = m_Settings.m_Angle;
    settings.m_nLinefillCrosshatch = m_Settings.m_Crosshatch;
    settings.m_bLinefillAlternate = m_Settings.m_Alternate;
    settings.m_bLinefillOriginal = m_Settings.m_KeepOutline;
    return true;
}

bool CQV_MivoLineFillDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

bool CQV_MivoLineFillDialog::UpdatePreview()
{
    // After the window has ended nothing is read or written any more. A refused spacing stops here
    // too, before the selection is touched.
    if (m_bEnded || !SaveToSettings())
        return false;
    if (m_pSelection)
        m_pSelection->SetLineFill(&m_Settings);
    RedrawMat();
    return true;
}

bool CQV_MivoLineFillDialog::Apply()
{
    return UpdatePreview();
}

int CQV_MivoLineFillDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bPrv")) {
        UpdatePreview();
    } else if (command == QV_FourCC("cKep")) {
        if (m_bAutoPreview)
            UpdatePreview();
    } else if (command == QV_FourCC("cPrv")) {
        // The flag, not the check box, is what the other handlers ask, so it has to follow the box
        // here.
        m_bAutoPreview = m_checkAutoPreview.GetCheck();
        if (m_bAutoPreview)
            UpdatePreview();
    } else if (command == QV_FourCC("ok  ")) {
        // OK writes the controls once more, so edits not yet previewed are included. A refused
        // spacing keeps the window open.
        if (Apply())
            Finish(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        Finish(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

int CQV_MivoLineFillDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl == &m_editLineSpacing) {
        double spacing = 0;
        if (m_editLineSpacing.GetDoubleChecked(&spacing)) {
            // Shows the number as it was understood, in the box's own format. The value is already
            // in display units, so no factor is applied. A spacing of 0 passes here and is refused
            // by SaveToSettings.
            m_editLineSpacing.SetDouble(0, 3, false, spacing);
            if (m_bAutoPreview)
                UpdatePreview();
        }
        return 1;
    }
    if (pControl == &m_editAngle || pControl == &m_editCrossHatch) {
        int64_t value = 0;
        // Both boxes are plain edit boxes, which makes the cast valid. An unreadable value
        // triggers no preview, but the event still counts as handled.
        if (static_cast<CQV_ControlEditBox*>(pControl)->GetIntChecked(&value) && m_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    return 0;
}
