#pragma once
// The send-to-cutter controller. One per workspace: it creates the current
// cutter's driver, opens the cutter family's windows in the order its handler
// table fixes, runs each job on a worker behind the progress window and frees
// everything when the last job ends.
//
// Windows answer with a result code while they close. The answer only queues the
// next step; the controller's step loop runs it once the window's run has
// returned, so a send of any number of jobs and windows keeps a flat call stack.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_LogFile.h"

class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoLocalNetworkCommand_CutJob;
class CQV_MivoPage;
class CQV_MivoProgress;
class CQV_MivoProgressDialog;
class CQV_MivoWorkspaceHost;

// True while a cut settings window's connection test runs.
bool Mivo_IsConnectionTestRunning();
// True while a cut window's device work (mat moves, head moves) holds the driver.
bool Mivo_IsDeviceWorkRunning();

// State of a cut kept between its steps; its layout is the controller's.
struct CUT_WORKSPACE_STATE {
    int64_t nStep = 0;
    uint64_t nMode = 0;
};

// What the print-and-cut windows keep between passes of one job; all zero when new.
// The mark positions are device units, x and y pairs in the order top-left,
// top-right, bottom-left, bottom-right; measured ones in the frame of the designed.
struct PRINT2CUT_PASS_STATE {
    uint8_t bRead = 0;  // a complete reading exists: the job has been cut with it
    double designed[8] = {};
    double measured[8] = {};
};
// The registration-mark positions of one print-and-cut run, under the name the mark
// dialogs know them by.
using PRINT2CUT_MARKS = PRINT2CUT_PASS_STATE;
using PRINT2CUT_READING = PRINT2CUT_PASS_STATE;

// The block handed to the cut worker. The worker writes only the result, before
// it tells the progress sink it has finished; the main thread joins it.
struct CUT_THREAD_PARAMS {
    CQV_MivoDevice* pDevice = nullptr;
    CQV_MivoData* pData = nullptr;
    CQV_MivoPage* pPage = nullptr;
    CQV_MivoCutterSettings* pSettings = nullptr;
    CQV_MivoProgress* pProgress = nullptr;
    class CQV_MivoCutUI* pOwner = nullptr;
    uint8_t nResult = 0;
    std::thread hThread;
};

// Where a cut message from the network came from, as the receiver established it.
struct CUT_MESSAGE_ORIGIN {
    bool bThisMachine = false;  // sent from this computer
    bool bPaired = false;       // from a peer the user paired and that authenticated
};

class CQV_MivoCutUI : public CQV_MivoCutFlow {
public:
    using ShowHandler = bool (CQV_MivoCutUI::*)(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*, CQV_MivoDevice*);
    using BeginHandler = bool (CQV_MivoCutUI::*)(CQV_MivoCutter*, uint64_t);
    using BeginJobsHandler = void (CQV_MivoCutUI::*)(CUT_JOB_LIST*);
    using NextJobHandler = void (CQV_MivoCutUI::*)();

    // Mode bits of a send.
    static constexpr uint64_t kModePrintAndCut = 0x001;
    static constexpr uint64_t kModeLaser = 0x002;
    static constexpr uint64_t kModeCalibrate = 0x100;
    static constexpr uint64_t kModeMatOrigin = 0x200;
    static constexpr uint64_t kModeMatOriginLaser = 0x400;
    static constexpr uint64_t kModeCutterSettings = 0x800;
    static constexpr uint64_t kModePreparedJob = 0x1000;
    // m_NextJob past every job: the next step ends the send.
    static constexpr int64_t kNoMoreJobs = 0xFFFF;
    // A cut message from the network larger than this is refused.
    static constexpr int64_t kMaxPreparedJobBytes = int64_t(64) << 20;

    explicit CQV_MivoCutUI(CQV_MivoWorkspaceHost* pWorkspace);
    CQV_MivoCutUI(const CQV_MivoCutUI&) = delete;
    CQV_MivoCutUI& operator=(const CQV_MivoCutUI&) = delete;
    virtual ~CQV_MivoCutUI();

    // Entries of the workspace's cut commands.
    virtual bool Cut(CQV_MivoCutter* pCutter, uint64_t mode);
    virtual void Calibrate(CQV_MivoCutter* pCutter);
    virtual void CalibrateMatOrigin(CQV_MivoCutter* pCutter);
    // A cut recorded elsewhere: only from this machine or a paired peer, within the
    // size limit, and only after the user agreed. On true the driver takes the
    // message over when it runs; on false the caller keeps it.
    bool CutPreparedJob(CQV_MivoCutter* pCutter, CQV_MivoLocalNetworkCommand_CutJob* pMessage, uint64_t mode,
                        const CUT_MESSAGE_ORIGIN& origin);
    // Fills the handler table for the cutter's kind and resets the job list.
    void InitJobContext(CQV_MivoCutter* pCutter);

    virtual bool StartCut(CQV_MivoCutter* pCutter, uint64_t mode);

    // Factories: the window of a step for the current kind, owned by the caller, or none.
    virtual CQV_MivoCutterWindow* CreateCutSettingsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                         CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice);
    virtual CQV_MivoCutterWindow* CreateCutterSettingsDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                            CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateTestCutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                     CQV_MivoDevice*);
    // The HPGL family's manual reading window of the current kind.
    virtual CQV_MivoCutterWindow* CreateManualPrint2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                             CQV_MivoDevice*);
    // True for a mark set the cutter's own sensor reads.
    bool ReadsItsOwnMarks() const;
    virtual CQV_MivoCutterWindow* CreatePrint2CutSpDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                         CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreatePazzlesVuePrint2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                 CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateSpareDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                   CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateSilhouettePrint2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                 CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto1Print2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                    CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto2Print2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                    CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                               CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateKnkForcePrint2CutAltDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                  CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateHpglPrint2CutDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                           CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateCalibrateDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                       CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto1CalibrateDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                    CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto2CalibrateDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                    CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateCalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                           CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateSilhouetteCalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                     CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto1CalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                        CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto2CalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                        CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateDovrelKarto2CalibrateMatOriginDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                             CUT_JOB_LIST*, CQV_MivoDevice*);
    virtual CQV_MivoCutterWindow* CreateCalibrateEditAltDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                              CQV_MivoDevice*);

    // Show operations: factory, then the workspace runs the window; false for none.
#define MIVO_CUT_SHOW(name) \
    virtual bool name(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice);
    MIVO_CUT_SHOW(ShowCutSettings)
    MIVO_CUT_SHOW(ShowCutterSettings)
    MIVO_CUT_SHOW(ShowTestCut)
    MIVO_CUT_SHOW(ShowPrint2CutSp)
    MIVO_CUT_SHOW(ShowKarto1Print2Cut)
    MIVO_CUT_SHOW(ShowKarto2Print2Cut)
    MIVO_CUT_SHOW(ShowKnkForcePrint2Cut)
    MIVO_CUT_SHOW(ShowHpglPrint2Cut)
    MIVO_CUT_SHOW(ShowKnkForcePrint2CutAlt)
    MIVO_CUT_SHOW(ShowHpglPrint2CutAlt)
    MIVO_CUT_SHOW(ShowPazzlesVuePrint2Cut)
    MIVO_CUT_SHOW(ShowSparePrint2Cut)
    MIVO_CUT_SHOW(ShowSilhouettePrint2Cut)
    MIVO_CUT_SHOW(ShowCalibrate)
    MIVO_CUT_SHOW(ShowKarto1Calibrate)
    MIVO_CUT_SHOW(ShowKarto2Calibrate)
    MIVO_CUT_SHOW(ShowCalibrateEdit)
    MIVO_CUT_SHOW(ShowKnkOrbitCalibrateEdit)
    MIVO_CUT_SHOW(ShowSilhouetteCalibrateEdit)
    MIVO_CUT_SHOW(ShowKarto1CalibrateEdit)
    MIVO_CUT_SHOW(ShowKarto2CalibrateEdit)
    MIVO_CUT_SHOW(ShowSetOrigin)
    MIVO_CUT_SHOW(ShowReplaceTool)
    MIVO_CUT_SHOW(ShowCalibrateEditAlt)
    MIVO_CUT_SHOW(ShowKarto2MatOrigin)
    MIVO_CUT_SHOW(ShowCutSettingsKind10)
    MIVO_CUT_SHOW(ShowCutSettingsGraphtec)
    MIVO_CUT_SHOW(ShowCutSettingsRoland)
    MIVO_CUT_SHOW(ShowCutSettingsSilhouette)
    MIVO_CUT_SHOW(ShowCutSettingsKarto1)
    MIVO_CUT_SHOW(ShowCutSettingsKarto2)
    MIVO_CUT_SHOW(ShowCutSettingsSpare)
#undef MIVO_CUT_SHOW

    virtual void SetCutOrientation();
    virtual bool RunCut(uint64_t mode);

    // Answers of the windows of a send (their result codes).
    void OnCutSettingsResult(int64_t code) override;
    virtual void OnCutterSettingsClosed(int64_t code);
    virtual void OnTestCutClosed(int64_t code);
    virtual void OnPrint2CutResult(int64_t code);
    virtual void OnControllerDialogResult(int64_t code);
    virtual void OnCalibrateEditClosed(int64_t code);
    virtual void OnCalibrateEdit2Closed(int64_t code);
    virtual void OnMatOriginResult(int64_t code);
    virtual void OnSettingsDialogResult(int64_t code);
    virtual void OnOtherDialogResult(int64_t code);
    // The set-origin and tool-change windows ended: a step of the cutter settings
    // ends the flow, otherwise the cut window shows again.
    void OnSetOriginDone(int64_t code) override;
    void OnReplaceToolDone(int64_t code) override;
    virtual void OnColorJobResult(int64_t code);
    virtual void OnWarnMatOriginClosed(int64_t code);

    void StartCutThread() override;

    // The windows the controller runs itself; tests hand in their own.
    virtual CQV_MivoProgressDialog* CreateProgressDialog();
    virtual CQV_Dialog* CreateColorJobDialog(int64_t jobIndex);
    virtual CQV_Dialog* CreateColorJobDialog4(int64_t jobIndex);
    virtual CQV_Dialog* CreateWarnMatOriginDialog();

    // Job sequences.
    void BeginJobs(CUT_JOB_LIST* pJobs);
    void NextJob();
    void RunJob();
    void BeginToolJobs(CUT_JOB_LIST* pJobs);
    void NextToolJob();
    void RunToolJob();
    void RunProgress();
    bool OnJobDone(int64_t result);
    void OnMatAnswer(uint64_t answer);
    void OnDataSentAnswer(uint64_t answer);
    // A job that went out is told: the sent box, or the status bar without it.
    void TellJobSent();

    // True while a send holds the step loop or a worker, or a connection test runs
    // (two writers on one port would interleave commands to the machine).
    bool IsBusy() const
    {
        return m_nStepDepth > 0 || m_Thread.hThread.joinable() || m_nConnectionTests > 0 ||
               Mivo_IsConnectionTestRunning() || Mivo_IsDeviceWorkRunning();
    }
    // Connection tests count themselves in and out here; no send starts meanwhile.
    std::atomic<int> m_nConnectionTests{0};

    // The handler table.
    BeginHandler m_pfnBegin = nullptr;
    ShowHandler m_pfnShowCutSettings = nullptr;
    ShowHandler m_pfnShowCutterSettings = nullptr;
    ShowHandler m_pfnShowTestCut = nullptr;
    ShowHandler m_pfnShowPrintAndCut = nullptr;
    ShowHandler m_pfnShowPrintAndCutAlt = nullptr;
    ShowHandler m_pfnShowCalibrate = nullptr;
    ShowHandler m_pfnShowCalibrateEdit = nullptr;
    ShowHandler m_pfnShowCalibrateAlt = nullptr;
    ShowHandler m_pfnShowMatOrigin = nullptr;
    ShowHandler m_pfnShowSetOrigin = nullptr;
    ShowHandler m_pfnShowReplaceTool = nullptr;
    BeginJobsHandler m_pfnBeginJobs = nullptr;
    NextJobHandler m_pfnNextJob = nullptr;

    CUT_THREAD_PARAMS m_Thread;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoData* m_pData = nullptr;
    CQV_MivoDevice* m_pDevice = nullptr;  // owned
    CQV_MivoCutter* m_pCutter = nullptr;
    uint64_t m_Mode = 0;
    PRINT2CUT_PASS_STATE* m_pPrint2CutState = nullptr;  // owned
    // The controller a reading window drives when the cutter's driver is not an HPGL one.
    std::unique_ptr<CQV_MivoDeviceHpgl> m_pReadingAdapter;
    CUT_JOB_LIST m_JobList;
    CUT_JOB* m_pCurrentJob = nullptr;
    double m_CutArea[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
    int64_t m_JobCount = 0;
    int64_t m_NextJob = 0;
    int64_t m_pToolChangeJob = 0;
    bool m_bSaveToFile = false;
    CQV_LogFile m_LogFile;

protected:
    // Queues a step; runs the queue at once unless a step is already running.
    void Then(std::function<void()> step);
    // Calls a dialog handler as a step; an empty handler or a window that cannot
    // open ends the send with a word to the user.
    void CallShow(ShowHandler handler);
    void CallNextJob();
    void CallBeginJobs();
    // A due step has no window for this cutter: say so, end the send.
    void ReportNoWindow();
    // A step opened from the cutter settings ends the flow; otherwise the cut window shows again.
    void EndOrShowCutWindowAgain();
    void DeleteDevice();
    // An empty job list: says why nothing goes to the cutter and ends the send.
    void ReportNothingToSend(CUT_JOB_LIST* pJobs, bool hadObjects);
    // Cutter, mode, document and a new driver (with the log) for a send; false without one.
    bool NewDriver(CQV_MivoCutter* pCutter, uint64_t mode);
    void JoinCutThread();
    void EndSend();
    int64_t Kind() const;
    CQV_MivoCutterSettings* Settings() const;
    // Runs a window the controller owns: modal, no parent, then deleted.
    int64_t RunOwnWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber);
    // The colour-job window of the job due, as a step; its answer decides the job.
    void AskColorJob(CQV_Dialog* (CQV_MivoCutUI::*factory)(int64_t));

private:
    std::deque<std::function<void()>> m_Steps;
    int m_nStepDepth = 0;
};


