/*
 * Sends one test cut from OK or from the pad's centre button, both of which end in EndOk. The send
 * runs on the worker, and its answer closes the window with 'ok  ' or, after a message, with
 * 'not!'.
 */
#include "app/ui/cutter/CQV_MivoSilhouetteTestCutDialog.h"

#include "app/bridges/CQV_MivoSilhouetteTestCutWindow.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

constexpr unsigned long kNotSentTitle = 28140;
constexpr unsigned long kPortClosedText = 28141;
constexpr unsigned long kConnectionLostText = 28142;

}  // namespace

CQV_MivoSilhouetteTestCutDialog::CQV_MivoSilhouetteTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoDevice* pDevice)
    : CQV_MivoSilhouetteControllerDialogBase(pWorkspace, pDevice)
{
    QV_RegisterSilhouetteTestCutWindow();
}

bool CQV_MivoSilhouetteTestCutDialog::OnInitControls()
{
    m_pJogPad->SetCenterMode(1);
    // The user places the blade with the pad before the test: its arrows take input.
    m_pJogPad->SetEnabled(true);
    return true;
}

bool CQV_MivoSilhouetteTestCutDialog::EndOk()
{
    // A repeated press counts as handled but posts nothing.
    if (m_bSending)
        return true;
    m_bSending = true;
    // The worker gets a copy of the driver pointer and does not read the window. A null driver
    // gives false and takes the not-sent path.
    CQV_MivoDeviceSilhouette* driver = m_pDevice;
    Post(
        kMivoStatusSending, [driver](CQV_MivoProgress*) { return driver && driver->SendTestCut(); },
        [this](bool sent) {
            if (sent) {
                // Ends the dialog directly: EndOk would return at once here, because m_bSending is
                // still true.
                EndDialog(int64_t(QV_FourCC("ok  ")));
                return;
            }
            ReportNotSent();
            // The port cannot be opened again from here: the cut window's Test Cut does it.
            EndDialog(int64_t(QV_FourCC("not!")));
        });
    return true;
}

void CQV_MivoSilhouetteTestCutDialog::ReportNotSent()
{
    // Without a driver the error is taken as MIVO_DEVICE_ERR_OPEN, which gives the closed-port
    // text. Only a write error gives the lost-connection text; any other code falls back to the
    // closed port.
    const int64_t error = m_pDevice ? m_pDevice->GetError() : MIVO_DEVICE_ERR_OPEN;
    Mivo_MessageBoxId(this, kNotSentTitle, error == MIVO_DEVICE_ERR_WRITE ? kConnectionLostText : kPortClosedText);
}
