#pragma once
// The automatic print-and-cut reading of HPGL cutters with a mark sensor: instead of
// one pointer position per mark, the window hands the whole mark set to the cutter,
// lets it scan and fetches the positions it found. Three pages: introduction, scan
// (the user may first jog the sensor over the first mark) and done. While the cutter
// scans a small window waits for the user's Done or Stop.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoData;
class CQV_MivoDeviceHpgl;
class CQV_MivoRegMarksBase;
struct CUT_JOB_LIST;
struct PRINT2CUT_PASS_STATE;

// Waits while the cutter scans: Done when it has finished, Stop to give up.
class CQV_MivoProgressScanMarksDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoProgressScanMarksWindowController";
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonDone;  // 'bDon'
    CQV_ControlButton m_buttonStop;  // 'bStp'
};

class CQV_MivoHpglAutoPrint2CutDialog : public CQV_MivoHpglControllerDialogBase,
                                        public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglAutoPrint2CutWindowController";
    enum { kStepIntro = 0, kStepScan = 1, kStepDone = 2 };

    CQV_MivoHpglAutoPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                    CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading);
    ~CQV_MivoHpglAutoPrint2CutDialog() override;

    const char* GetOwnController() const override { return kController; }
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    bool EndOk() override;
    void EndCancel() override;

    virtual void StartScanWorker() {}
    virtual void OnCalibrate();
    virtual void EndReading(int64_t code);
    virtual void ShowStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnPrint();
    virtual void OnSoftwareSpeed();
    virtual void StepBy(int64_t delta);
    virtual void LoadControls();
    virtual bool SaveControls();

    int64_t GetStep() const { return m_nStep; }
    bool IsWaiting() const { return m_bWaiting; }

    CQV_MivoData* m_pData;
    CQV_MivoRegMarksBase* m_pMarks;
    CQV_ControlButton m_buttonCalibrate;  // 'bCal'
    CQV_ControlButton m_buttonNext;       // 'bNxt'
    CQV_ControlButton m_buttonPrevious;   // 'bPrv'
    CQV_ControlCheckBox m_checkSoftwareSpeed;  // 'cFSp'
    int64_t m_nStep = 0;
    bool m_bAutoAdvance = false;
    bool m_bJobOpen = false;
    bool m_bReadOk = false;
    PRINT2CUT_PASS_STATE* m_pReading;
    CUT_JOB_LIST* m_pJobs;

protected:
    // The scan: the mark layout to the cutter, the scan window, then the positions.
    void ScanRegMarks();
    void ReadScannedMarks();
    void Finish();
    // Driver work on the pad's worker; `answer` runs on the main thread unless the
    // window went or the user cancelled the wait.
    void Post(unsigned long textId, std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool ok)> answer);
    std::function<bool(CQV_MivoProgress*)> EnsureOpen() const;
    void ShowDeviceError();
    bool JogToFirst() const;
    int ReadMode() const;

    bool m_bWaiting = false;
    bool m_bEnded = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

class CQV_MivoFoisonAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
};
class CQV_MivoSilverBulletAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
};

// The automatic reading window of a cutter kind.
CQV_MivoHpglAutoPrint2CutDialog* Mivo_NewAutoPrint2CutDialog(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace,
                                                             CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                             CQV_MivoDeviceHpgl* pDevice,
                                                             PRINT2CUT_PASS_STATE* pReading);
