/*
 * Joins the plain pen prompt with the speed and pressure controls, which are given fixed ranges,
 * then attached and loaded before the base shows the pen.
 */
#include "app/ui/cutter/CQV_MivoInsertPenDovrelKartoDialog.h"

CQV_MivoInsertPenDovrelKartoDialog::CQV_MivoInsertPenDovrelKartoDialog(const CQV_MivoPen* pPen,
                                                                       CQV_MivoData* pDocument,
                                                                       CQV_MivoCutter* pCutter)
    : CQV_MivoInsertPenDialog(pPen), CQV_MivoCutSettingsMaterialControls(this, pDocument, pCutter)
{
    SetSpeedRange(kSpeedMin, kSpeedMax);
    SetPressureRange(kPressureMin, kPressureMax);
}

bool CQV_MivoInsertPenDovrelKartoDialog::OnInitDialog()
{
    CQV_MivoCutSettingsMaterialControls::AttachControls();
    InitPresetButtons();
    LoadControls();
    return CQV_MivoInsertPenDialog::OnInitDialog();
}

int CQV_MivoInsertPenDovrelKartoDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    // The controls see a command first; an ok they leave alone reaches the base, which calls
    // SaveControls and so SaveToSettings.
    if (CQV_MivoCutSettingsMaterialControls::OnCommand(command))
        return 1;
    return CQV_MivoInsertPenDialog::OnCommand(command, pResult);
}
