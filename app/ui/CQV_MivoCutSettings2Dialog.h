#pragma once
// The tabbed cut-settings window as far as the cut controller needs it today: it
// is built for every cutter kind and answers the controller with its result code.
// Its panes come with their own work; until then its run asks the one question
// that matters, whether to send the design now.

#include <cstdint>

#include "app/ui/CQV_MivoCutUI.h"

class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoWorkspaceUI;
struct CUT_JOB_LIST;

class CQV_MivoCutSettings2Dialog : public CQV_MivoCutterWindow {
public:
    CQV_MivoCutSettings2Dialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                               CQV_MivoDevice* pDevice);

    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pResultDelegate) override;
    // Ends the run with the code; the controller hears it first.
    virtual void EndWithResult(int64_t code);

    // ---- stand-in of the tabbed window's pane and button operations (replaced at merge) ----
    virtual class CQV_MivoCutSettings2Pane_General4* CreateGeneralPane();
    virtual bool CreateGeneralPaneView();
    virtual bool SetupLayout() { return true; }
    virtual void OnCancel();
    virtual void OnLoadMat() {}
    virtual void OnUnloadMat() {}
    virtual void OnCutModeChanged(int32_t) {}
    class CQV_MivoCutSettings2Pane_General4* m_pPaneGeneral = nullptr;
    // ---- end of stand-in ----

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoData* m_pData;
    CUT_JOB_LIST* m_pJobList;
    CQV_MivoDevice* m_pDevice;
    int64_t m_nResult = 0;
};
