#pragma once
// The automatic print-and-cut reading of HPGL cutters with a mark sensor: instead of
// one pointer position per mark, the window hands the whole mark set to the cutter,
// lets it scan and fetches the positions it found. Three pages: introduction, scan
// (the user may first jog the sensor over the first mark) and done. While the cutter
// scans a small window waits for the user's Done or Stop.

#include "app/ui/printcut/CQV_MivoHpglReadingBase.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

#include <thread>

// Waits while the cutter scans: Done when it has finished, Stop to give up.
class CQV_MivoProgressScanMarksDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoProgressScanMarksWindowController";
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonDone;  // 'bDon'
    CQV_ControlButton m_buttonStop;  // 'bStp'
};

class CQV_MivoHpglAutoPrint2CutDialog : public CQV_MivoHpglReadingDialogBase {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglAutoPrint2CutWindowController";
    enum { kStepIntro = 0, kStepScan = 1, kStepDone = 2 };

    using CQV_MivoHpglReadingDialogBase::CQV_MivoHpglReadingDialogBase;

    const char* GetOwnController() const override { return kController; }
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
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

    CQV_ControlButton m_buttonCalibrate;  // 'bCal'
    CQV_ControlButton m_buttonNext;       // 'bNxt'
    CQV_ControlButton m_buttonPrevious;   // 'bPrv'
    int64_t m_nStep = 0;
    bool m_bAutoAdvance = false;
    bool m_bJobOpen = false;
    bool m_bReadOk = false;

protected:
    // The scan: the mark layout to the cutter, the scan window, then the positions.
    void ScanRegMarks();
    void ReadScannedMarks();
    // Stop in the scan window tells the cutter to stop scanning first.
    virtual bool CancelsScanOnStop() const { return true; }
    void Finish();
    // Driver work on the pad's worker; `answer` runs on the main thread unless the
    // window went or the user cancelled the wait.
    void Post(unsigned long textId, std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool ok)> answer);
    std::function<bool(CQV_MivoProgress*)> EnsureOpen() const;
    bool JogToFirst() const;
    int ReadMode() const;
    // The cutter settings' mark-reading flags.
    static constexpr int64_t kReadsDuringCut = 0x1, kFinishAfterReading = 0x2, kNoHostCorrection = 0x4;
    int64_t ReadingFlags() const;
    virtual bool UsesReadingFlags() const { return true; }

};

class CQV_MivoFoisonAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
};

// The GCC cutters read the marks while they cut: the reading only adds the mark
// commands to the job and hands on with 'bNxt', the job left open.
class CQV_MivoGccAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
    bool OnInitControls() override;
    void ShowStep(int64_t step) override;
    void OnNext() override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    void EndReading(int64_t code) override;
};

class CQV_MivoGraphtecAutoPrint2CutDialog;

// The Graphtec scan's progress window: opening it starts the scan; the scan's end,
// handed to the main thread, ends it.
class CQV_MivoHpglAutoScanProgressDialog : public CQV_MivoProgressDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoProgressWindowController";
    explicit CQV_MivoHpglAutoScanProgressDialog(CQV_MivoGraphtecAutoPrint2CutDialog* pOwner) : m_pOwner(pOwner) {}
    void StartWork() override;
    void SetStatusText(const CQV_String&) override {}
    void SetPos(long) override {}
    // Main thread: the scan is over.
    void Finish() { EndWithResult(int64_t(QV_FourCC("ok  "))); }

private:
    CQV_MivoGraphtecAutoPrint2CutDialog* m_pOwner;
};

// The Graphtec cutters search the marks themselves, on a worker behind a progress window.
class CQV_MivoGraphtecAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
    ~CQV_MivoGraphtecAutoPrint2CutDialog() override;
    void ShowStep(int64_t step) override;
    void OnNext() override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    void StartScanWorker() override;

    // The scan worker's parameter block; the result is read once the window ended.
    struct SCAN_WORK {
        CQV_MivoDeviceHpgl* pDevice = nullptr;
        CQV_MivoRegMarksBase* pMarks = nullptr;
        CQV_MivoProgress* pProgress = nullptr;
        CQV_MivoWorkspaceHost* pWorkspace = nullptr;
        bool bResult = false;
    };
    SCAN_WORK m_ScanWork;
    CQV_MivoHpglAutoScanProgressDialog* m_pScanWindow = nullptr;

private:
    void RunScan();
    std::thread m_ScanThread;
};

// The Pazzles reading is one page: the cutter finds the marks itself during the cut.
class CQV_MivoPazzlesAutoPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoPazzlesPrint2CutWindowController";
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
    const char* GetOwnController() const override { return kController; }
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnHeadPosition(int64_t*, int64_t*) override {}
    void ShowStep(int64_t step) override;
    void OnNext() override;
    void OnPrevious() override;
    void EndReading(int64_t code) override;
    bool SaveControls() override;
};

// The KOALA reading: the HPGL scan without the settings' reading flags; Calibrate
// opens the sensor-offset editor and stays.
class CQV_MivoKoalaPrint2CutDialog : public CQV_MivoHpglAutoPrint2CutDialog {
public:
    using CQV_MivoHpglAutoPrint2CutDialog::CQV_MivoHpglAutoPrint2CutDialog;
    bool OnInitControls() override;
    void ShowStep(int64_t step) override;
    void OnCalibrate() override;
    void LoadControls() override;
    bool SaveControls() override;
    // The speed text follows every change of the speed.
    void OnSpeedSlider() override;
    void ApplyPresetSpeed(const CQV_MivoCutMaterialPreset* pPreset) override;
    void UpdateSpeedText();

    CQV_ControlStaticText m_textSpeed;     // 'sSpl'
    CQV_ControlStaticText m_textPressure;  // 'sPrl'

protected:
    bool CancelsScanOnStop() const override { return false; }
    // The KOALA reads the HPGL way whatever the settings' reading flags say.
    bool UsesReadingFlags() const override { return false; }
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
