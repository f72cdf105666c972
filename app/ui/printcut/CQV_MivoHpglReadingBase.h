#pragma once
// What the HPGL family's mark readings share: the controller window with its jog pad,
// the material controls of the cut that follows, the cutter's mark set, the job's
// reading record and the job list the reading rebuilds.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoData;
class CQV_MivoDeviceHpgl;
class CQV_MivoRegMarksBase;
struct CUT_JOB_LIST;
struct PRINT2CUT_PASS_STATE;

class CQV_MivoHpglReadingDialogBase : public CQV_MivoHpglControllerDialogBase,
                                      public CQV_MivoCutSettingsMaterialControls4 {
public:
    CQV_MivoHpglReadingDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                  CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading);
    ~CQV_MivoHpglReadingDialogBase() override;

    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    bool IsWaiting() const { return m_bWaiting; }

    CQV_MivoData* m_pData;
    CQV_MivoRegMarksBase* m_pMarks;            // the cutter's set, not owned
    CQV_ControlCheckBox m_checkSoftwareSpeed;  // 'cFSp'
    PRINT2CUT_PASS_STATE* m_pReading;          // the controller's, not owned
    CUT_JOB_LIST* m_pJobs;                     // the controller's, may be null

protected:
    static constexpr uint64_t kFeatureSoftwareSpeed = 0x1000;
    // Binds the material controls, the software-speed box and the hint view; shows the
    // marks and copies their designed positions into the reading record.
    void AttachReadingControls(const char* pHintDialog, double* pDesigned);
    // One job of every included colour group; false, said in words, when none is.
    bool RebuildJobList();
    void LoadSoftwareSpeed();
    void SaveSoftwareSpeed();
    // The driver's error in words over the window.
    void ShowDeviceError();
    void PrintCurrentPage();
    // The answer of a driver call that only has to say when it failed.
    std::function<void(bool ok, bool cancelled)> ErrorAnswer();
    // Drops the calls still queued, lets `end` end the driver's job on the worker, then
    // ends the modal run with the code.
    void EndDriverThenDialog(int64_t code, unsigned long textId, std::function<void(CQV_MivoDeviceHpgl*)> end);

    bool m_bWaiting = false;
    bool m_bEnded = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
