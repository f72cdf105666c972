/*
 * Asks one OK/Cancel question and passes the answer to the cut controller. DoModal and OnCancel
 * both finish through EndWithResult, which stores the code, tells the controller if there is one
 * and then ends the dialog.
 */
#include "app/ui/CQV_MivoCutSettings2Dialog.h"

#include "app/cutting/CQV_MivoCutter.h"
#include "app/ui/Mivo_MessageBox.h"

CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoData* pData,
                                                       CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
    : CQV_MivoCutterWindow(nullptr), m_pWorkspace(pWorkspace), m_pData(pData), m_pJobList(pJobs), m_pDevice(pDevice)
{
}

int64_t CQV_MivoCutSettings2Dialog::DoModal(CQV_AppInstance*, const char*, void* pParent, int64_t,
                                            TQV_Delegate1<long>*)
{
    CQV_String name;
    // The constructor passes no cutter, so the name stays empty unless one is set before the run;
    // the text then reads "cutter now?" with a single space.
    if (m_pCutter)
        name = m_pCutter->m_Brand;
    CQV_MessageBoxOptions box(pParent, QV_MB_OK_CANCEL, nullptr, nullptr);
    Mivo_ShowMessageBox(&box, "Cut", "Send the design to the cutter%s%s now?", name.GetLength() == 0 ? "" : " ",
                        name.GetString());
    // Any answer but OK becomes the NOT code.
    EndWithResult(box.m_Result == QV_RESULT_OK ? int64_t(QV_RESULT_OK) : int64_t(QV_RESULT_NOT));
    return m_nResult;
}

void CQV_MivoCutSettings2Dialog::EndWithResult(int64_t code)
{
    // Stored before the dialog ends, because DoModal returns it after this call.
    m_nResult = code;
    if (m_pCutUI)
        m_pCutUI->OnCutSettingsResult(code);
    EndDialog(code);
}

// ---- stand-in of the tabbed window's pane and button operations (replaced at merge) ----
#include "app/cutting/CQV_MivoDevice.h"
#include "app/ui/CQV_MivoCutSettings2Pane_General4.h"

CQV_MivoCutSettings2Pane_General4* CQV_MivoCutSettings2Dialog::CreateGeneralPane()
{
    return new CQV_MivoCutSettings2Pane_General4(this, m_pData, m_pDevice);
}

bool CQV_MivoCutSettings2Dialog::CreateGeneralPaneView()
{
    return true;
}

void CQV_MivoCutSettings2Dialog::OnCancel()
{
    if (m_pDevice)
        m_pDevice->CloseJob();
    EndWithResult(QV_FourCC("not!"));
}
// ---- end of stand-in ----
