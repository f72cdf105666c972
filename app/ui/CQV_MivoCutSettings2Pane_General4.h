#pragma once
// ---- stand-in of the General pane of the tabbed cut settings window (replaced at merge) ----
// The pane as its brand variants need it: a dialog that carries the general
// controls and answers with the host's document and driver.

#include "app/ui/CQV_MivoCutSettingsGeneralControls4.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutSettings2Dialog;

class CQV_MivoCutSettings2Pane_General4 : public CQV_Dialog, public CQV_MivoCutSettingsGeneralControls4 {
public:
    CQV_MivoCutSettings2Pane_General4(CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData,
                                      CQV_MivoDevice* pDevice)
        : CQV_MivoCutSettingsGeneralControls4(this, pData, pDevice), m_pDialog(pDialog), m_pData(pData)
    {
    }

    virtual bool Create() { return true; }
    CQV_MivoControlCutPreviewData* GetPreviewData() override { return nullptr; }
    CUT_JOB_LIST* GetJobList() override { return nullptr; }
    int OnCommand(uint64_t command, int64_t* pResult) override
    {
        return CQV_MivoCutSettingsGeneralControls4::OnCommand(command) ? 1 : CQV_Dialog::OnCommand(command, pResult);
    }

    CQV_MivoCutSettings2Dialog* m_pDialog;
    CQV_MivoData* m_pData;
};
// ---- end of stand-in ----
