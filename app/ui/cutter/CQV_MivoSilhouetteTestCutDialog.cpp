#include "app/ui/cutter/CQV_MivoSilhouetteTestCutDialog.h"

#include "app/bridges/CQV_MivoSilhouetteTestCutWindow.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

CQV_MivoSilhouetteTestCutDialog::CQV_MivoSilhouetteTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoDevice* pDevice)
    : CQV_MivoSilhouetteControllerDialogBase(pWorkspace, pDevice)
{
    QV_RegisterSilhouetteTestCutWindow();
}

bool CQV_MivoSilhouetteTestCutDialog::OnInitControls()
{
    m_pJogPad->SetCenterMode(1);
    return true;
}

bool CQV_MivoSilhouetteTestCutDialog::EndOk()
{
    if (m_bSending)
        return true;
    m_bSending = true;
    CQV_MivoDeviceSilhouette* driver = m_pDevice;
    // A closed port sends nothing: the window just closes.
    Post(
        kMivoStatusSending, [driver](CQV_MivoProgress*) { return !driver || driver->SendTestCut(); },
        [this](bool) { EndDialog(int64_t(QV_FourCC("ok  "))); });
    return true;
}
