/*
 * Edits the size of new text in the document's unit, while the text properties keep it in inches.
 * UpdateControls multiplies by m_UnitFactor to show the size and ReadControls divides by the same
 * factor to store it. OK closes the window only when ReadControls succeeds; otherwise the user can
 * correct the entry.
 */
#include "app/ui/CQV_MivoFontSizeDialog.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr int64_t kFontSizeParameter = 2122;

}  // namespace

int64_t CQV_MivoFontSizeDialog::Run(void* pParent)
{
    return DoModal(QV_GetAppInstance(), kController, pParent, kFontSizeParameter, nullptr);
}

bool CQV_MivoFontSizeDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eSiz"), &m_editSize);
    m_editSize.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editSize.SetNotifyDialog(this, 0);
    UpdateControls(0, 0);
    return true;
}

void CQV_MivoFontSizeDialog::SetUnits(int unit)
{
    // A stored size of 0.5 shows as 12.7 for unit 1 and as 1.27 for unit 2. Other unit values are
    // treated as inches.
    m_UnitFactor = unit == 1 ? 25.4 : unit == 2 ? 2.54 : 1.0;
    m_editSize.SetUnits(unit == 1 ? QV_MeasureUnit::Mm : unit == 2 ? QV_MeasureUnit::Cm : QV_MeasureUnit::Inch, false);
}

void CQV_MivoFontSizeDialog::UpdateControls(int64_t, int64_t)
{
    // The unit is set first because the size below is scaled by its factor. Without a workspace or
    // document the unit is inches.
    SetUnits(m_pWorkspace && m_pWorkspace->GetCurrentData() ? m_pWorkspace->GetCurrentData()->m_Units : 0);
    const double size = m_pWorkspace ? m_pWorkspace->GetTextProperties().m_FontSize : 1.0;
    m_editSize.SetDouble(0, 3, false, size * m_UnitFactor);
}

int CQV_MivoFontSizeDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    double value = 0.0;
    // A number is shown again in the box's own form; anything else is left for OK to refuse.
    if (pControl == &m_editSize && m_editSize.GetDoubleChecked(&value))
        m_editSize.SetDouble(0, 3, false, value);
    return 0;
}

bool CQV_MivoFontSizeDialog::ReadControls()
{
    double value = 0.0;
    // Written as !(value > 0.0), the test refuses NaN as well as zero and negative sizes.
    if (!m_pWorkspace || !m_editSize.GetDoubleChecked(&value) || !(value > 0.0))
        return false;
    return m_pWorkspace->GetTextProperties().SetFontSize(value / m_UnitFactor);
}

int CQV_MivoFontSizeDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (ReadControls())
            EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}
