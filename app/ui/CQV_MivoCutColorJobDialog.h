#pragma once
// The window shown before each job of a send of several jobs: cut this job
// ('bCut'), skip it ('bSkp') or stop the send ('bStp'). Its layout comes with its
// own work; until then a run without a window cuts the job, so that no job of the
// send is lost unseen.

#include <cstdint>

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
struct CUT_JOB_LIST;

class CQV_MivoCutColorJobDialog : public CQV_Dialog {
public:
    CQV_MivoCutColorJobDialog(CQV_MivoData* pData, CQV_MivoDevice* pDevice, CUT_JOB_LIST* pJobs, int64_t jobIndex,
                              CQV_MivoCutterSettings* pSettings)
        : m_pData(pData), m_pDevice(pDevice), m_pJobList(pJobs), m_nJobIndex(jobIndex), m_pSettings(pSettings)
    {
    }

    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pResultDelegate) override
    {
        const int64_t code = CQV_Dialog::DoModal(pInstance, pControllerClass, pParent, param, pResultDelegate);
        return code == -1 ? int64_t(QV_FourCC("bCut")) : code;
    }

    CQV_MivoData* m_pData;
    CQV_MivoDevice* m_pDevice;
    CUT_JOB_LIST* m_pJobList;
    int64_t m_nJobIndex;
    CQV_MivoCutterSettings* m_pSettings;
};

// The same window with the tool and material controls, for the tool sequence.
class CQV_MivoCutColorJobDialog4 : public CQV_MivoCutColorJobDialog {
public:
    using CQV_MivoCutColorJobDialog::CQV_MivoCutColorJobDialog;
};
