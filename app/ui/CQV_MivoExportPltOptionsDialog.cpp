/*
 * Runs a modal window over the caller's option record. Opening it copies the record into five
 * controls, and the 'ok  ' command copies the controls back before the window closes. The record
 * is not written before that, so 'not!' has nothing to undo. Without a record both copies are
 * skipped and the window still opens and closes.
 */
#include "app/ui/CQV_MivoExportPltOptionsDialog.h"

#include <cstdlib>
#include <string>

int64_t CQV_MivoExportPltOptionsDialog::Run(void* pParent)
{
    return DoModal(QV_GetAppInstance(), kController, pParent, kParameter, nullptr);
}

bool CQV_MivoExportPltOptionsDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("mOri"), &m_Origin);
    AttachControl(QV_FourCC("eUni"), &m_PlotterUnits);
    AttachControl(QV_FourCC("mRes"), &m_CurveResolution);
    AttachControl(QV_FourCC("ePnw"), &m_PenWidth);
    AttachControl(QV_FourCC("ePnv"), &m_PenVelocity);
    m_Origin.ResetContent();
    // The position in this list is the value kept in nPlotterOrigin, so "Bottom Left" is stored as
    // 2. Reordering the items would change what existing values mean.
    for (const char* item : {"Top Left", "Top Right", "Bottom Left", "Bottom Right"})
        m_Origin.AddString(item);
    m_CurveResolution.ResetContent();
    for (const char* item : {"Low", "Normal", "High"})
        m_CurveResolution.AddString(item);
    // Loading comes after the lists are filled, because it selects their items by index.
    LoadValues();
    return true;
}

void CQV_MivoExportPltOptionsDialog::LoadValues()
{
    if (!m_pOptions)
        return;
    m_PlotterUnits.SetInt(m_pOptions->nPlotterUnits, false);
    m_PenVelocity.SetInt(m_pOptions->nPenVelocity, false);
    m_PenWidth.SetDouble(0, 3, false, m_pOptions->fPenWidth);
    m_Origin.SetCurSel(m_pOptions->nPlotterOrigin);
    m_CurveResolution.SetCurSel(m_pOptions->nCurveResolution);
}

void CQV_MivoExportPltOptionsDialog::SaveValues()
{
    if (!m_pOptions)
        return;
    // An empty box reads as 0.
    m_pOptions->nPlotterUnits = m_PlotterUnits.GetInt();
    m_pOptions->nPenVelocity = m_PenVelocity.GetInt();
    m_pOptions->fPenWidth = m_PenWidth.GetDouble();
    m_pOptions->nPlotterOrigin = m_Origin.GetCurSel();
    m_pOptions->nCurveResolution = m_CurveResolution.GetCurSel();
}

int CQV_MivoExportPltOptionsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // Values are taken before the dialog ends, so the caller finds them in its record once Run
        // returns.
        SaveValues();
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(QV_FourCC("not!")));
        return 1;
    }
    return 0;
}
