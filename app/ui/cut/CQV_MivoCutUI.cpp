// The road of a send: entries, the first window, the answers of the windows, the
// job sequences, the worker and what happens after each job.

#include "app/ui/cut/CQV_MivoCutUI.h"

#include <system_error>
#include <utility>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/shell/CQV_MivoStatusBarUI.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// The parameter takes exactly four characters and the terminator, so shorter tags are padded with
// blanks: "ok  " compiles and "ok" does not.
constexpr int64_t Code(const char (&text)[5])
{
    return int64_t(QV_FourCC(text));
}

constexpr const char* kColorJobController = "CQVNS_MivoCutColorJobWindowController";
constexpr int64_t kColorJobDialogNumber = 2918;
constexpr int64_t kProgressDialogNumber = 2116;
constexpr uint64_t kBoxOkNoParent = 1025;
constexpr uint64_t kBoxTwoButtonsNoParent = 1026;
constexpr uint64_t kBoxThreeButtons = 528;
constexpr unsigned long kCalibrateLaserTitleId = 10571;
constexpr unsigned long kCalibrateLaserTextId = 10572;
constexpr unsigned long kCalibrateLaserStartId = 10573;
constexpr unsigned long kCutTitleText = 3005;
constexpr unsigned long kNoWindowText = 3270;
constexpr unsigned long kTileCropRefusedText = 3264;
constexpr unsigned long kCannotCutHereText = 3271;
constexpr unsigned long kNetworkCutQuestionText = 3272;
constexpr unsigned long kThisComputerText = 3273;
constexpr unsigned long kPairedComputerText = 3274;

// The worker: one job through the driver, then the finished flag for the window.
void Mivo_CutThreadMain(CUT_THREAD_PARAMS* pParams)
{
    // Stays false when the driver or the settings are absent, so such a run ends as a failed job
    // and the window is still told that it is over.
    bool ok = false;
    if (pParams->pDevice && pParams->pSettings) {
        // A prepared job left in the settings would win over the current one, which is why RunJob
        // and OnJobDone clear the pointer.
        if (pParams->pSettings->m_pPreparedJob)
            ok = pParams->pDevice->CutPreparedJob(pParams->pSettings, pParams->pProgress);
        else
            ok = pParams->pDevice->CutJob(pParams->pSettings, pParams->pProgress);
    }
    // The result is stored before the finished flag, because that flag lets the window close and
    // the main thread go on to read the result.
    pParams->nResult = ok ? 1 : 0;
    if (pParams->pProgress)
        pParams->pProgress->SetDone(true);
}

int64_t CutUIPreparedJobBytes(const CQV_MivoLocalNetworkCommand_CutJob* pMessage)
{
    int64_t total = 0;
    // Null blocks and lengths of zero or less add nothing: lengths 100, -5 and 50 give 150. A
    // message without data therefore totals 0, which CutPreparedJob refuses.
    for (const CUT_SESSION_DATA* block : pMessage->m_DataBlocks)
        if (block && block->nLength > 0)
            total += block->nLength;
    return total;
}

// The tool-change value of a job: its tool asks for the holder at each job, by its
// holder or by its ask-each-time flag.
int64_t CutUIToolChangeValue(CUT_JOB* pJob)
{
    if (!pJob)
        return 0;
    const CQV_MivoCutterSettingsToolData& tool = pJob->GetToolData(pJob->m_nToolIndex);
    // The index is raised by one so that 0 can mean no change: tool 0 that asks for its holder
    // gives 1, tool 1 gives 2.
    return tool.m_nHolder == QV_HOLDER_ASK || tool.m_bBladePrompt ? pJob->m_nToolIndex + 1 : 0;
}

// What the cut window left in the cutter's settings outlives the program: the port
// chosen, speeds and cut mode come back at the next start.
void CutUISaveCutterSettings(CQV_MivoCutter* pCutter)
{
    if (!pCutter)
        return;
    QV_PREFS prefs;
    if (!QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER))
        return;
    pCutter->SaveSettingsPrefs(&prefs);
    QV_PrefsClose(&prefs);
}

} // namespace

CQV_MivoCutUI::CQV_MivoCutUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

// The worker uses the driver, so it is joined before anything is deleted; the second join inside
// DeleteDevice then finds nothing to wait for. The workspace is only borrowed and is not deleted
// here.
CQV_MivoCutUI::~CQV_MivoCutUI()
{
    JoinCutThread();
    DeleteDevice();
    delete m_pPrint2CutState;
}

// ---- step loop

void CQV_MivoCutUI::Then(std::function<void()> step)
{
    // Steps run one after another and never inside each other. The outermost call drains the queue
    // before it returns; a call made from within a running step only appends. A window answer that
    // queues the next window thus returns first, and a long send does not pile up the stack.
    m_Steps.push_back(std::move(step));
    if (m_nStepDepth > 0)
        return;
    ++m_nStepDepth;
    while (!m_Steps.empty()) {
        // The step is taken off the queue before it runs, since it may append further steps while
        // it is running.
        std::function<void()> next = std::move(m_Steps.front());
        m_Steps.pop_front();
        next();
    }
    --m_nStepDepth;
}

void CQV_MivoCutUI::CallShow(ShowHandler handler)
{
    // The handler is fixed when the step is queued, but the document and driver are read when it
    // runs, so a driver replaced in between is the one the window gets. A null handler or one that
    // returns false ends in the no-window message.
    Then([this, handler] {
        if (!handler || !(this->*handler)(m_pWorkspace, m_pData, &m_JobList, m_pDevice))
            ReportNoWindow();
    });
}

void CQV_MivoCutUI::CallNextJob()
{
    // The table stays as it is for the whole send.
    Then([this, next = m_pfnNextJob] {
        if (next)
            (this->*next)();
    });
}

void CQV_MivoCutUI::CallBeginJobs()
{
    Then([this, begin = m_pfnBeginJobs] {
        if (begin)
            (this->*begin)(&m_JobList);
    });
}

void CQV_MivoCutUI::ReportNoWindow()
{
    Mivo_MessageBoxId(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, kCutTitleText, kNoWindowText);
    // The driver's job is closed but the driver object stays; DeleteDevice removes it later.
    if (m_pDevice)
        m_pDevice->CloseJob();
}

// ---- helpers

int64_t CQV_MivoCutUI::Kind() const
{
    return m_pCutter ? m_pCutter->m_Kind : 0;
}

CQV_MivoCutterSettings* CQV_MivoCutUI::Settings() const
{
    return m_pCutter ? m_pCutter->GetSettings() : nullptr;
}

void CQV_MivoCutUI::DeleteDevice()
{
    // The worker may still hold the driver; it goes only after the join.
    JoinCutThread();
    m_pReadingAdapter.reset();
    // Clearing the pointer makes a repeated call harmless: EndSend, NewDriver and the destructor
    // can each come here without knowing whether a driver is left.
    if (m_pDevice) {
        m_pDevice->CloseJob();
        delete m_pDevice;
        m_pDevice = nullptr;
    }
}

// The cutter and mode are stored and the old driver is deleted before the new one is made. On
// false there is no driver, but m_pCutter, m_Mode and m_pData already belong to the new request.
// The document is fetched afresh each time.
bool CQV_MivoCutUI::NewDriver(CQV_MivoCutter* pCutter, uint64_t mode)
{
    m_pCutter = pCutter;
    m_Mode = mode;
    DeleteDevice();
    m_pData = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    m_pDevice = pCutter ? pCutter->CreateDevice() : nullptr;
    if (!m_pDevice)
        return false;
    m_pDevice->SetLog(&m_LogFile);
    return true;
}

void CQV_MivoCutUI::JoinCutThread()
{
    // Joining a thread that was not started or is already joined would throw, so this test lets
    // every caller join without keeping track. It must run on a thread other than the worker,
    // which cannot join itself.
    if (m_Thread.hThread.joinable())
        m_Thread.hThread.join();
}

// Takes over the dialog and deletes it after the modal run, so callers pass a new one and forget
// it. A null dialog gives 0, which matches none of the answer tags.
int64_t CQV_MivoCutUI::RunOwnWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber)
{
    if (!pDialog)
        return 0;
    const int64_t code =
        pDialog->DoModal(m_pWorkspace ? m_pWorkspace->GetAppInstance() : nullptr, pController, nullptr, dialogNumber,
                         nullptr);
    QV_DeleteDialog(pDialog);
    return code;
}

// ---- entries

bool CQV_MivoCutUI::Cut(CQV_MivoCutter* pCutter, uint64_t mode)
{
    // A second send while one is busy would replace the driver and the job list under it, so it is
    // refused before anything is changed.
    if (!pCutter || IsBusy())
        return false;
    m_Mode = mode;
    InitJobContext(pCutter);
    // A prepared job only needs its context here; CutPreparedJob makes the driver and starts the
    // work itself.
    if (mode == kModePreparedJob)
        return true;
    if (mode == kModeCutterSettings) {
        if (!NewDriver(pCutter, mode))
            return false;
        // A cutter without a settings window goes on to m_pfnBegin below, with the driver already
        // made.
        if (m_pfnShowCutterSettings) {
            CallShow(m_pfnShowCutterSettings);
            return true;
        }
    }
    if (!m_pfnBegin) {
        Mivo_MessageBoxId(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, kCutTitleText,
                          kCannotCutHereText);
        return false;
    }
    return (this->*m_pfnBegin)(pCutter, mode);
}

void CQV_MivoCutUI::Calibrate(CQV_MivoCutter* pCutter)
{
    if (!pCutter || IsBusy())
        return;
    InitJobContext(pCutter);
    if (!NewDriver(pCutter, kModeCalibrate))
        return;
    CQV_MivoCutterSettings* pSettings = Settings();
    // Read mode 2 of the registration marks has its own calibration window; without settings the
    // ordinary one is shown.
    CallShow(pSettings && pSettings->GetRegMarksReadMode() == 2 ? m_pfnShowCalibrateAlt : m_pfnShowCalibrate);
}

void CQV_MivoCutUI::CalibrateMatOrigin(CQV_MivoCutter* pCutter)
{
    if (!pCutter || IsBusy())
        return;
    InitJobContext(pCutter);
    if (!NewDriver(pCutter, kModeMatOrigin))
        return;
    CallShow(m_pfnShowMatOrigin);
}

bool CQV_MivoCutUI::StartCut(CQV_MivoCutter* pCutter, uint64_t mode)
{
    // The laser pass of the Calibrate Laser command moves the head and switches the
    // laser on: a window says so first, and nothing moves unless the user starts it.
    if ((mode & kModeLaser) && !(mode & kModePrintAndCut)) {
        CQV_MessageBoxOptions box(nullptr, kBoxTwoButtonsNoParent, nullptr, nullptr);
        box.m_bFirstCustom = true;
        box.m_FirstText.LoadString(kCalibrateLaserStartId);
        Mivo_ShowMessageBoxId(&box, kCalibrateLaserTitleId, kCalibrateLaserTextId);
        // Declining counts as handled, so true is returned although no driver was made and nothing
        // moved.
        if (box.m_Result != QV_RESULT_OK)
            return true;
    }
    // The driver reads the laser and origin offsets from the cutter's settings.
    if (!NewDriver(pCutter, mode))
        return false;
    // The cut area must be set first, as FillCutJobs gets its four edges on the next step.
    SetCutOrientation();
    if (m_pWorkspace) {
        m_pWorkspace->FillCutJobs(pCutter, &m_JobList, 0, 0, m_CutArea[0], m_CutArea[1], m_CutArea[2], m_CutArea[3]);
        // The workspace's pointer is cleared right after the old window is deleted, so that it
        // does not point at freed memory if no new window can be made.
        delete m_pWorkspace->GetCutProgress();
        m_pWorkspace->SetCutProgress(nullptr);
        if (CQV_MivoProgressDialog* pWindow = CreateProgressDialog())
            m_pWorkspace->SetCutProgress(pWindow);
    }
    return RunCut(mode);
}

void CQV_MivoCutUI::SetCutOrientation()
{
    if (!m_pData)
        return;
    m_CutArea[0] = m_pData->GetCutAreaLeft();
    m_CutArea[1] = m_pData->GetCutAreaTop();
    m_CutArea[2] = m_pData->GetCutAreaRight();
    m_CutArea[3] = m_pData->GetCutAreaBottom();
    // These four kinds have their turn the other way round: they rotate by 90 degrees when the
    // page is not turned, the rest when it is. The edges are exchanged for a turned page in both
    // cases, so kind 10 on a turned page gets 0 degrees and exchanged edges.
    const bool turned = m_pData->m_Orientation == 1;
    int64_t degrees = 0;
    bool exchange = false;
    switch (Kind()) {
    case 10:
    case 36:
    case 37:
    case 58:
        degrees = turned ? 0 : 90;
        exchange = turned;
        break;
    default:
        degrees = turned ? 90 : 0;
        exchange = turned;
        break;
    }
    // Left trades with top and right with bottom: an area of 1, 2, 8, 11 becomes 2, 1, 11, 8.
    if (exchange) {
        std::swap(m_CutArea[0], m_CutArea[1]);
        std::swap(m_CutArea[2], m_CutArea[3]);
    }
    double width = 0, height = 0;
    m_pData->GetMatSizeInches(&width, &height);
    Mivo_SetCutRotation(degrees, width, height);
}

// Chooses one of three roads by the mode bits. Print and cut is tested first, so it wins when the
// laser bit is set too; the laser alone skips the window; everything else opens the cut window. A
// false return means that print and cut lacked its settings, driver or marks.
bool CQV_MivoCutUI::RunCut(uint64_t mode)
{
    CQV_MivoCutterSettings* pSettings = Settings();
    if (mode & kModePrintAndCut) {
        if (!pSettings || !m_pDevice)
            return false;
        m_pDevice->SetSettingsMode(0);
        CQV_MivoRegMarksBase* pMarks = pSettings->GetRegMarks();
        if (!pMarks)
            return false;
        // The marks are built from the current page before the window is queued, so the window and
        // the later reading start from the page as it is now.
        if (m_pData)
            pMarks->BuildMarks(m_pData, m_pData->GetCurrentPage());
        if (CQV_MivoCutMaterialPresetManager* pManager = pSettings->GetMaterialPresetManager())
            pManager->SetListMode(1);
        if (CQV_MivoCutterSettingsToolData* pTool = pSettings->GetToolData(0)) {
            // A first tool set to the pen holder is changed in the settings to ask for its holder.
            // Both fields that CutUIToolChangeValue tests are set, so a job that copies this tool
            // counts as a tool change.
            if (pTool->m_nHolder == QV_HOLDER_PEN) {
                pTool->m_nHolder = QV_HOLDER_ASK;
                pTool->m_bBladePrompt = true;
            }
        }
        m_Mode = mode;
        CallShow(pSettings->GetRegMarksReadMode() == 2 ? m_pfnShowPrintAndCutAlt : m_pfnShowPrintAndCut);
        return true;
    }
    if (mode & kModeLaser) {
        m_Mode = kModeLaser;
        // The laser pass replaces the list with a single job that holds the included objects of
        // the colour groups, then enters the answer handler as if the window had been closed with
        // its laser button.
        m_JobList.Clear();
        CUT_JOB* pJob = CUT_JOB::Init(0);
        m_JobList.m_CutByColor.m_ColorGroups.CollectIncluded(pJob->m_Objects);
        m_JobList.Add(pJob);
        OnCutSettingsResult(Code("bLzr"));
        return true;
    }
    m_Mode = mode & ~(kModePrintAndCut | kModeLaser);
    // The same driver may come back here after print and cut, so the flag is taken off before the
    // ordinary window opens.
    if (m_pDevice)
        m_pDevice->SetPrintAndCut(false);
    CallShow(m_pfnShowCutSettings);
    return true;
}

// ---- answers of the windows

void CQV_MivoCutUI::OnCutSettingsResult(int64_t code)
{
    if (m_pWorkspace && m_pWorkspace->TakeRefreshPropertiesBeforeCut())
        m_pWorkspace->UpdatePropertiesPanel();
    m_bSaveToFile = false;
    CQV_MivoCutterSettings* pSettings = Settings();
    // Only answers that lead to output save the settings here; a cancel or a side trip to another
    // window writes nothing at this point.
    if (code == Code("ok  ") || code == Code("bLzr") || code == Code("bSav") || code == Code("bPct"))
        CutUISaveCutterSettings(m_pCutter);
    if (code == Code("ok  ")) {
        if (m_pDevice)
            m_pDevice->SetPrintAndCut(false);
        // A transform left from marks read earlier must not shift a cut that does not use marks.
        Mivo_ResetRegMarksTransform();
        // For this kind an offset of 0 on both axes is taken as a mat origin that was not set. The
        // user is warned first, and the jobs begin only from OnWarnMatOriginClosed.
        if (Kind() == 59 && pSettings && pSettings->m_nOriginOffsetX == 0 &&
            pSettings->m_nOriginOffsetY == 0) {
            Then([this] {
                CQV_Dialog* pDialog = CreateWarnMatOriginDialog();
                if (!m_pWorkspace) {
                    // Without a workspace nobody takes the dialog over, so it is deleted here.
                    QV_DeleteDialog(pDialog);
                    return;
                }
                if (!m_pWorkspace->ShowWarnMatOriginNotSetWindow(pDialog))
                    ReportNoWindow();
            });
            return;
        }
        CallBeginJobs();
    } else if (code == Code("bLzr")) {
        m_Mode = kModeLaser;
        if (m_pDevice) {
            m_pDevice->SetLaserMode(true);
            m_pDevice->SetPrintAndCut(false);
        }
        Mivo_ResetRegMarksTransform();
        CallBeginJobs();
    } else if (code == Code("bSav")) {
        // The flag follows the whole send: BeginJobs removes objects with ids, BeginToolJobs does
        // not split by tool, the question before an ordinary job is left out and TellJobSent stays
        // silent.
        m_bSaveToFile = true;
        if (pSettings && m_pData)
            if (CQV_MivoRegMarksBase* pMarks = pSettings->GetRegMarks())
                pMarks->BuildMarks(m_pData, m_pData->GetCurrentPage());
        Mivo_ResetRegMarksTransform();
        CallBeginJobs();
    } else if (code == Code("bPct")) {
        // The repeat count starts again at 1 for each print and cut; OnJobDone raises it after
        // each cut for the kinds that repeat.
        if (pSettings)
            pSettings->m_nCurrentRepeat = 1;
        const uint64_t mode = m_Mode | kModePrintAndCut;
        Then([this, mode] { RunCut(mode); });
    } else if (code == Code("bSet")) {
        CallShow(m_pfnShowCutterSettings);
    } else if (code == Code("bCal")) {
        CallShow(m_pfnShowCalibrateEdit);
    } else if (code == Code("bOrg")) {
        CallShow(m_pfnShowSetOrigin);
    } else if (code == Code("bTlr")) {
        CallShow(m_pfnShowReplaceTool);
    } else if (code == Code("bTct")) {
        if (m_pfnShowTestCut)
            CallShow(m_pfnShowTestCut);
        else
            CallBeginJobs();
    } else {
        // Any other answer ends the send by the normal route: the next-job method finds no job at
        // this index and cleans up.
        m_NextJob = kNoMoreJobs;
        CallNextJob();
    }
}

void CQV_MivoCutUI::OnPrint2CutResult(int64_t code)
{
    if (code == Code("ok  ") || code == Code("bNxt")) {
        if (m_pDevice) {
            m_pDevice->SetSettingsMode(0);
            m_pDevice->SetPrintAndCut(true);
        }
        // The sequence follows the cutter's feature bit here and not m_pfnBeginJobs, so print and
        // cut may run the plain sequence on a cutter whose next-job method is another one;
        // BeginJobs allows for that.
        const bool toolJobs = m_pCutter && (m_pCutter->m_Features & 0x200);
        Then([this, toolJobs] {
            if (toolJobs)
                BeginToolJobs(&m_JobList);
            else
                BeginJobs(&m_JobList);
        });
        return;
    }
    if (code == Code("bCal")) {
        CQV_MivoCutterSettings* pSettings = Settings();
        switch (Kind()) {
        case 30:
            if (m_pfnShowCalibrateEdit)
                CallShow(m_pfnShowCalibrate);
            break;
        case 29:
            if (m_pfnShowCalibrateEdit)
                CallShow(m_pfnShowCalibrateEdit);
            break;
        default:
            CallShow(pSettings && pSettings->GetRegMarksReadMode() == 2 ? m_pfnShowCalibrateAlt : m_pfnShowCalibrate);
            break;
        }
        return;
    }
    // Any other answer gives the print and cut up: the worker is joined, the job closed and the
    // driver deleted.
    DeleteDevice();
}

void CQV_MivoCutUI::OnCutterSettingsClosed(int64_t)
{
    CutUISaveCutterSettings(m_pCutter);
    EndOrShowCutWindowAgain();
}

void CQV_MivoCutUI::EndOrShowCutWindowAgain()
{
    // A settings window opened by itself has no cut window behind it, so only the mode is cleared.
    // Otherwise the cut window comes back in mode 0, without print and cut.
    if (m_Mode & kModeCutterSettings) {
        m_Mode = 0;
        return;
    }
    Then([this] { RunCut(0); });
}

void CQV_MivoCutUI::OnTestCutClosed(int64_t code)
{
    OnCutterSettingsClosed(code);
}

void CQV_MivoCutUI::OnSettingsDialogResult(int64_t code)
{
    OnCutterSettingsClosed(code);
}

void CQV_MivoCutUI::OnOtherDialogResult(int64_t code)
{
    OnCutterSettingsClosed(code);
}

void CQV_MivoCutUI::OnSetOriginDone(int64_t)
{
    EndOrShowCutWindowAgain();
}

void CQV_MivoCutUI::OnReplaceToolDone(int64_t)
{
    EndOrShowCutWindowAgain();
}

void CQV_MivoCutUI::OnControllerDialogResult(int64_t code)
{
    if (code == Code("bEdt")) {
        CallShow(m_pfnShowCalibrateEdit);
        return;
    }
    // A calibration started as its own command ends here. One started from the mat origin goes
    // back to that window, and the rest return to print and cut.
    if (m_Mode & kModeCalibrate)
        return;
    if (m_Mode & kModeMatOriginLaser) {
        CallShow(m_pfnShowMatOrigin);
        return;
    }
    const uint64_t mode = m_Mode | kModePrintAndCut;
    Then([this, mode] { RunCut(mode); });
}

void CQV_MivoCutUI::OnCalibrateEditClosed(int64_t)
{
    // Kind 54 returns to the window it came from, with its mode unchanged; for other kinds the
    // print and cut bit is added.
    const uint64_t mode = Kind() == 54 ? m_Mode : (m_Mode | kModePrintAndCut);
    Then([this, mode] { RunCut(mode); });
}

void CQV_MivoCutUI::OnCalibrateEdit2Closed(int64_t)
{
    if (m_Mode & kModeCalibrate)
        return;
    const uint64_t mode = m_Mode | kModePrintAndCut;
    Then([this, mode] { RunCut(mode); });
}

void CQV_MivoCutUI::OnMatOriginResult(int64_t code)
{
    if (code != Code("bLzr"))
        return;
    // This mode is what OnControllerDialogResult tests to come back to the mat origin window after
    // the laser calibration.
    m_Mode = kModeMatOriginLaser;
    CallShow(m_pfnShowCalibrate);
}

void CQV_MivoCutUI::OnWarnMatOriginClosed(int64_t code)
{
    if (code == Code("bCon"))
        CallBeginJobs();
    else if (code == Code("bCal"))
        CallShow(m_pfnShowMatOrigin);
}

void CQV_MivoCutUI::OnColorJobResult(int64_t code)
{
    if (code == Code("bStp")) {
        m_NextJob = kNoMoreJobs;
        CallNextJob();
    } else if (code == Code("bCut")) {
        Then([this] { RunToolJob(); });
    } else {
        // Skipped: on with the job after it, in the sequence this send uses.
        CallNextJob();
    }
}

// ---- job sequences

void CQV_MivoCutUI::BeginJobs(CUT_JOB_LIST* pJobs)
{
    if (!pJobs)
        return;
    if (pJobs->m_bCutSelectedOnly)
        pJobs->RemoveUnselected();
    if (m_bSaveToFile)
        pJobs->RemoveObjectsWithIds();
    // Cutting in tiles: the plain sequence splits its jobs by the page's active tiles
    // as the tool sequence does when it prepares them.
    pJobs->m_strTileRefusal.clear();
    // There are three outcomes. Tiles applied: jobs left empty by the split are dropped. Refused
    // with a text: the user is told and nothing goes out. Neither: the jobs stay as they were and
    // are cut whole.
    if (pJobs->ApplyPageTiles(m_pData ? m_pData->GetCurrentPage() : nullptr)) {
        pJobs->RemoveEmptyJobs();
    } else if (!pJobs->m_strTileRefusal.empty()) {
        // Cut whole, the object would be cut again in every tile: nothing is sent.
        Mivo_MessageBoxId(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, kCutTitleText,
                          kTileCropRefusedText, pJobs->m_strTileRefusal.c_str());
        return;
    }
    // Each job of the plain sequence is cut with the tools the window left in the
    // settings (the tool sequence prepares its jobs itself): a driver reads the
    // holder, offset and overcut from the job. When print and cut begins the plain jobs
    // of a cutter that otherwise cuts tool by tool, its jobs keep their holders, but the
    // blade's offset and overcut are the window's, not 0.
    const bool plain = m_pfnNextJob == &CQV_MivoCutUI::NextJob;
    // At most the first two tools are copied, and fewer if the settings have fewer: with three
    // tools, tools 0 and 1 are taken.
    if (CQV_MivoCutterSettings* pSettings = Settings())
        for (int64_t i = 0; i < pJobs->GetCount(); ++i)
            if (CUT_JOB* pJob = pJobs->GetAt(i))
                for (int64_t t = 0; t < pSettings->m_nToolCount && t < 2; ++t)
                    if (const CQV_MivoCutterSettingsToolData* pTool = pSettings->GetToolData(t)) {
                        CQV_MivoCutterSettingsToolData& jobTool = pJob->GetToolData(t);
                        if (plain) {
                            jobTool.CopyFrom(*pTool);
                            continue;
                        }
                        jobTool.m_dBladeOffset = pTool->m_dBladeOffset;
                        jobTool.m_dOvercut = pTool->m_dOvercut;
                        jobTool.m_nBladeOffsetIndex = pTool->m_nBladeOffsetIndex;
                        jobTool.m_nOvercutIndex = pTool->m_nOvercutIndex;
                    }
    m_NextJob = 0;
    // Counted only after the selection, id and tile steps, since each of them can change the
    // number of jobs, and this count decides whether the user is asked before each job.
    m_JobCount = pJobs->GetCount();
    if (m_JobCount > 0)
        CallNextJob();
    else
        ReportNothingToSend(pJobs, pJobs->HasOutput());
}

void CQV_MivoCutUI::ReportNothingToSend(CUT_JOB_LIST* pJobs, bool hadObjects)
{
    // Most often a pen job on a page of cut lines (or the reverse): the user hears
    // why before anything goes to the cutter. Only when nothing was there to begin
    // with (nothing selected to cut) is there nothing to cut.
    const bool nothingThere = pJobs->m_bCutSelectedOnly && !hadObjects;
    if (m_pWorkspace)
        m_pWorkspace->ShowCutterError(Kind(), nothingThere ? 22 : static_cast<int>(MIVO_DEVICE_ERR_NOTHING_FOR_TOOL),
                                      nullptr);
    // The clean-up runs even without a workspace to show the error, so the driver does not stay
    // open.
    EndSend();
}

void CQV_MivoCutUI::EndSend()
{
    // The driver goes first because deleting it joins the worker, which may still read the current
    // job through the settings; only then can the list be emptied. The workspace hears of the end
    // last, when nothing of the send is left.
    DeleteDevice();
    m_JobList.Reset();
    m_pCurrentJob = nullptr;
    if (m_pWorkspace)
        m_pWorkspace->OnCutFinished();
}

void CQV_MivoCutUI::NextJob()
{
    m_pCurrentJob = m_NextJob < kNoMoreJobs ? m_JobList.GetAt(m_NextJob) : nullptr;
    // The index moves on before the job runs, so during job 0 it is 1. RunJob passes it on as a
    // number counted from 1, and a step back by one makes the same job come again.
    ++m_NextJob;
    if (!m_pCurrentJob) {
        EndSend();
        return;
    }
    // A single job goes straight to the cutter; with two or more the user is asked before each
    // one.
    if (m_JobCount < 2) {
        Then([this] { RunJob(); });
        return;
    }
    AskColorJob(&CQV_MivoCutUI::CreateColorJobDialog);
}

void CQV_MivoCutUI::AskColorJob(CQV_Dialog* (CQV_MivoCutUI::*factory)(int64_t))
{
    Then([this, factory] {
        const int64_t answer =
            RunOwnWindow((this->*factory)(m_NextJob - 1), kColorJobController, kColorJobDialogNumber);
        OnColorJobResult(answer);
    });
}

void CQV_MivoCutUI::RunJob()
{
    CQV_MivoCutterSettings* pSettings = Settings();
    // The driver receives its job through the settings, so they are filled before the progress
    // window opens. Clearing the prepared job makes the worker take the ordinary CutJob branch.
    if (pSettings) {
        pSettings->m_pJobDocument = m_pData;
        pSettings->m_pJob = m_pCurrentJob;
        pSettings->m_pJobList = &m_JobList;
        pSettings->m_nJobIndex = m_NextJob;
        pSettings->m_nJobCount = m_JobCount;
        pSettings->m_pPreparedJob = nullptr;
    }
    m_Thread.pDevice = m_pDevice;
    m_Thread.pData = m_pData;
    // The page and settings are set only here and in CutPreparedJob; StartCutThread refreshes the
    // driver, document and progress but leaves these two as they are.
    m_Thread.pPage = m_pData ? m_pData->GetCurrentPage() : nullptr;
    m_Thread.pSettings = pSettings;
    m_Thread.nResult = 0;
    RunProgress();
}

void CQV_MivoCutUI::BeginToolJobs(CUT_JOB_LIST* pJobs)
{
    if (!pJobs)
        return;
    CUT_PREPARE_OPTIONS options;
    options.pPage = m_pData ? m_pData->GetCurrentPage() : nullptr;
    options.bNoToolSplit = m_bSaveToFile;
    // Asked before the preparation, which may leave no job at all: ReportNothingToSend needs to
    // know whether there was anything to cut at the start.
    const bool hadObjects = pJobs->HasOutput();
    pJobs->PrepareForCutter(m_pCutter, options);
    m_NextJob = 0;
    // The number of passes is used, not the number of jobs, so the later tests on m_JobCount can
    // differ from the length of the list.
    m_JobCount = pJobs->CountPasses();
    if (pJobs->GetCount() == 0) {
        ReportNothingToSend(pJobs, hadObjects);
        return;
    }
    CallNextJob();
}

void CQV_MivoCutUI::NextToolJob()
{
    CQV_MivoCutterSettings* pSettings = Settings();
    CQV_MivoCutMaterialPresetManager* pManager = pSettings ? pSettings->GetMaterialPresetManager() : nullptr;
    // The state is saved once, before the first job touches the tool index. It is put back after a
    // tool change and again at the end, so the user's own settings outlast the send.
    if (m_NextJob == 0 && pSettings)
        pSettings->SaveState();
    m_pCurrentJob = m_NextJob < kNoMoreJobs ? m_JobList.GetAt(m_NextJob) : nullptr;
    ++m_NextJob;
    if (!m_pCurrentJob) {
        if (pManager)
            pManager->SetListMode(0);
        if (pSettings && pSettings->HasSavedState())
            pSettings->RestoreState();
        m_pToolChangeJob = 0;
        EndSend();
        return;
    }
    // Joined jobs are part of this pass and must not come again by themselves: job 0 with two
    // joined jobs moves the index from 1 to 3.
    m_NextJob += m_pCurrentJob->CountJoined();
    if (pSettings)
        pSettings->SetToolIndex(m_pCurrentJob->m_nToolIndex);
    if (pManager)
        pManager->SetListMode(1);
    if (m_JobCount <= 0) {
        Then([this] { RunToolJob(); });
        return;
    }
    bool ask = false;
    // A job whose tool asks for its holder prompts the user unless the driver writes to a file.
    // The value is kept, so the next job without such a tool knows that a change came before it.
    const int64_t change = CutUIToolChangeValue(m_pCurrentJob);
    if (change != 0) {
        if (pManager)
            pManager->SetListMode(2);
        m_pToolChangeJob = change;
        ask = !(m_pDevice && m_pDevice->GetSaveFilePath());
    } else if (m_pToolChangeJob != 0) {
        if (pManager)
            pManager->SetListMode(1);
        if (pSettings && pSettings->HasSavedState())
            pSettings->RestoreState();
        m_pToolChangeJob = 0;
        ask = true;
    } else if (m_JobCount >= 2) {
        ask = !m_bSaveToFile;
    }
    if (!ask) {
        Then([this] { RunToolJob(); });
        return;
    }
    if (Kind() == 29) {
        Then([this] { OnColorJobResult(0); });
        return;
    }
    AskColorJob(&CQV_MivoCutUI::CreateColorJobDialog4);
}

void CQV_MivoCutUI::RunToolJob()
{
    // The list mode is set again right before the run, because the window shown in between is a
    // separate step.
    if (CutUIToolChangeValue(m_pCurrentJob) != 0)
        if (CQV_MivoCutterSettings* pSettings = Settings())
            if (CQV_MivoCutMaterialPresetManager* pManager = pSettings->GetMaterialPresetManager())
                pManager->SetListMode(2);
    RunJob();
}

// ---- the worker and its window

void CQV_MivoCutUI::RunProgress()
{
    auto* pWindow = m_pWorkspace ? dynamic_cast<CQV_MivoProgressDialog*>(m_pWorkspace->GetCutProgress()) : nullptr;
    // Starts as a cancel, so that a missing window, or one of another type, ends the send in
    // OnJobDone and does not pass for a finished cut.
    int64_t result = Code("not!");
    if (pWindow) {
        result = pWindow->DoModal(m_pWorkspace->GetAppInstance(), "CQVNS_MivoProgressWindowController", nullptr,
                                  kProgressDialogNumber, nullptr);
    }
    // The window ends once the worker said it finished; the join is short.
    JoinCutThread();
    OnJobDone(result);
}

void CQV_MivoCutUI::StartCutThread()
{
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // previous worker is joined first.
    JoinCutThread();
    m_Thread.pOwner = this;
    m_Thread.pDevice = m_pDevice;
    m_Thread.pData = m_pData;
    m_Thread.pProgress = m_pWorkspace ? m_pWorkspace->GetCutProgress() : nullptr;
    // All fields are written before the thread starts, as the worker reads them without a lock.
    m_Thread.nResult = 0;
    try {
        m_Thread.hThread = std::thread(&Mivo_CutThreadMain, &m_Thread);
    } catch (const std::system_error&) {
        // No worker: the job fails like a driver that could not start.
        if (m_pDevice)
            m_pDevice->SetError(MIVO_DEVICE_ERR_OPEN);
        // With no worker to raise the finished flag, it is raised here; otherwise the window would
        // go on waiting. The result stays 0, so OnJobDone reports a failure.
        if (m_Thread.pProgress)
            m_Thread.pProgress->SetDone(true);
    }
}

// Decides what follows a job, in this order: prepared job, cancel, mat question, failure, success.
// The order matters, because a cancelled job may also carry a driver error and must not be
// reported as one. Whatever comes next is queued as a step, not called directly.
bool CQV_MivoCutUI::OnJobDone(int64_t result)
{
    if (m_Mode == kModePreparedJob) {
        // The driver owns the message now; the settings must not name it again.
        if (CQV_MivoCutterSettings* pSettings = Settings())
            pSettings->m_pPreparedJob = nullptr;
        if (m_pCutter)
            m_pCutter->RestoreModelIndex();
        // The window has returned from its modal run by now. Removing it also lifts the test in
        // CutPreparedJob that refuses a new job while a progress window exists.
        if (m_pWorkspace) {
            delete m_pWorkspace->GetCutProgress();
            m_pWorkspace->SetCutProgress(nullptr);
        }
        // A cancel is told as a cancel: a write the cancel cut short, or a park the
        // stalled cutter did not take, is its consequence, not a lost connection.
        if (result == Code("not!")) {
            CQV_MessageBoxOptions box(nullptr, kBoxOkNoParent, nullptr, nullptr);
            Mivo_ShowMessageBoxId(&box, 3005, 3000);
            return false;
        }
        const int64_t error = m_pDevice ? m_pDevice->GetError() : 0;
        if (!m_Thread.nResult && m_pWorkspace)
            m_pWorkspace->ShowCutterError(Kind(), error, nullptr);
        return true;
    }

    // Read before the flag is cleared on the driver, because the branches after a successful job
    // still need to know that it was a laser pass.
    const bool laser = m_pDevice && m_pDevice->IsLaserMode();
    if (m_pDevice)
        m_pDevice->SetLaserMode(false);
    const int64_t error = m_pDevice ? m_pDevice->GetError() : 0;

    if (result == Code("not!")) {
        CQV_MessageBoxOptions box(nullptr, kBoxOkNoParent, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&box, 3005, 3000);
        // A cancel drops the remaining jobs too: the next-job method finds nothing at this index
        // and ends the send.
        m_NextJob = kNoMoreJobs;
        CallNextJob();
        return false;
    }
    if (result != Code("not!") && error == 4) {
        CQV_MessageBoxOptions box(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, kBoxThreeButtons, nullptr,
                                  nullptr);
        box.m_bFirstCustom = true;
        box.m_FirstText.LoadString(1126);
        box.m_bThirdCustom = true;
        box.m_ThirdText.LoadString(1125);
        Mivo_ShowMessageBoxId(&box, 3159, 3160);
        // The answer is copied into the step, since the box is gone by the time the step runs.
        const uint64_t answer = box.m_Result;
        Then([this, answer] { OnMatAnswer(answer); });
        return false;
    }
    if (!m_Thread.nResult) {
        // The driver's error is shown, then the rest of the jobs are dropped, so one failed job
        // stops the whole send.
        if (m_pWorkspace)
            m_pWorkspace->ShowCutterError(Kind(), error, nullptr);
        m_NextJob = kNoMoreJobs;
        CallNextJob();
        return true;
    }
    // Success. After a laser pass that placed the head (origin or centre cut mode),
    // back to the cut window.
    if (laser) {
        const CQV_MivoCutterSettings* pSettings = Settings();
        if (pSettings && (pSettings->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_ORIGIN ||
                          pSettings->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_CENTER)) {
            // The job list and driver are not ended here, because the send goes on: the user
            // places the head with the laser and then cuts from the window.
            m_Mode = 0;
            Then([this] { RunCut(0); });
            return true;
        }
    }
    if (m_JobCount < 2) {
        CQV_MivoCutterSettings* pSettings = Settings();
        const int64_t kind = Kind();
        if (kind == 17 || kind == 22) {
            if (pSettings) {
                // The old value is compared and the raised one kept. With a repeat count of 3 and
                // a start at 1, the window returns after the first and second cut, when 1 and 2
                // are below 3, and not after the third.
                const int64_t old = pSettings->m_nCurrentRepeat++;
                if (old < pSettings->m_nRepeatCount)
                    Then([this] { RunCut(kModePrintAndCut); });
            }
            return true;
        }
        if (kind == 35) {
            if (m_pDevice && m_pDevice->IsPrintAndCut()) {
                CQV_MessageBoxOptions box(nullptr, kBoxTwoButtonsNoParent, nullptr, nullptr);
                box.m_bSecondCustom = true;
                box.m_SecondText.LoadString(1196);
                Mivo_ShowMessageBoxId(&box, 3005, 3081);
                const uint64_t answer = box.m_Result;
                Then([this, answer] { OnDataSentAnswer(answer); });
                return true;
            }
        } else if (laser && (m_Mode & kModePrintAndCut)) {
            // The state is marked as read before the window returns in the same mode, so it opens
            // with the laser pass already behind it.
            if (m_pPrint2CutState)
                m_pPrint2CutState->bRead = 1;
            const uint64_t mode = m_Mode;
            Then([this, mode] { RunCut(mode); });
            return true;
        }
    }
    // The message comes before the next job is queued, because that step may end the send.
    TellJobSent();
    CallNextJob();
    return true;
}

void CQV_MivoCutUI::TellJobSent()
{
    // Two kinds say nothing, and neither does saving to a file, since no data went to a cutter.
    if (Kind() == 58 || Kind() == 59 || m_bSaveToFile)
        return;
    // Every cut that went out says so, one job as much as several: in the box when the
    // setting asks for it, else in the status bar.
    if (Mivo_GetAppSettings().m_bShowCutDataSentWindow) {
        CQV_MessageBoxOptions box(nullptr, kBoxOkNoParent, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&box, 3005, 3081);
        return;
    }
    CQV_MivoStatusBarUI* bar = m_pWorkspace ? m_pWorkspace->GetStatusBar() : nullptr;
    if (bar)
        bar->SetStatusString(0, CQV_String(3081ul));
}

void CQV_MivoCutUI::OnMatAnswer(uint64_t answer)
{
    // The error is cleared first, or the repeated job would find the old one and ask the same
    // question again.
    if (m_pDevice)
        m_pDevice->SetError(0);
    if (answer == QV_RESULT_NO) {
        // Loading takes the cutter seconds: on a worker behind the progress window. A
        // cancelled load (told in words) ends the send.
        bool loaded = true;
        if (m_pDevice) {
            loaded = Mivo_RunKartoMatWork(m_pDevice, m_pData, 0, nullptr);
            // The job is closed whether or not the mat was loaded, so the driver is free for the
            // window that follows or for the end of the send.
            m_pDevice->CloseJob();
        }
        if (!loaded) {
            // The cancel has been told already; the send ends without a second box.
            m_NextJob = kNoMoreJobs;
            CallNextJob();
            return;
        }
        const uint64_t mode = m_Mode;
        Then([this, mode] { RunCut(mode); });
    } else if (answer == QV_RESULT_OK) {
        // OnJobDone has switched the laser off, so a laser pass that is repeated needs it on
        // again; otherwise the same job would be cut.
        if (m_Mode == kModeLaser && m_pDevice)
            m_pDevice->SetLaserMode(true);
        if (m_pDevice)
            m_pDevice->SetMatLoaded(true);
        // Steps back so that the next-job method takes the stopped job once more: with job 1
        // stopped the index is 2, becomes 1, and job 1 is fetched again.
        --m_NextJob;
        CallNextJob();
    } else {
        // The remaining answer is handled as a cancel, which tells the user and ends the send.
        OnJobDone(Code("not!"));
    }
}

void CQV_MivoCutUI::OnDataSentAnswer(uint64_t answer)
{
    // This question is asked only when there are fewer than two jobs. Stepping back takes the
    // index from 1 to 0, so the same job is sent again; without it the next-job method finds no
    // job and ends the send.
    if (answer == QV_RESULT_NOT)
        --m_NextJob;
    CallNextJob();
}

// ---- a cut recorded elsewhere

bool CQV_MivoCutUI::CutPreparedJob(CQV_MivoCutter* pCutter, CQV_MivoLocalNetworkCommand_CutJob* pMessage,
                                   uint64_t mode, const CUT_MESSAGE_ORIGIN& origin)
{
    if (!pCutter || !pMessage || mode != kModePreparedJob || !m_pWorkspace)
        return false;
    if (m_pWorkspace->GetCutProgress() || IsBusy())
        return false;
    // Anyone on the network could otherwise move the machine.
    if (!origin.bThisMachine && !origin.bPaired)
        return false;
    // The size is checked before the user is asked, so an empty or oversized message is turned
    // down without a question.
    const int64_t bytes = CutUIPreparedJobBytes(pMessage);
    if (bytes <= 0 || bytes > kMaxPreparedJobBytes)
        return false;
    {
        // The user must agree before the driver is made, and the question names the size and
        // whether the sender is this computer or a paired one. Refusing leaves the driver, the
        // settings and the message untouched.
        CQV_MessageBoxOptions box(m_pWorkspace->GetParentWindow(), QV_MB_OK_CANCEL | QV_MB_WARNING, nullptr, nullptr);
        const CQV_String sender(origin.bThisMachine ? kThisComputerText : kPairedComputerText);
        Mivo_ShowMessageBoxId(&box, kCutTitleText, kNetworkCutQuestionText, static_cast<long long>(bytes),
                              sender.GetString());
        if (box.m_Result != QV_RESULT_OK)
            return false;
    }
    if (!NewDriver(pCutter, mode))
        return false;
    CQV_MivoProgressDialog* pWindow = CreateProgressDialog();
    m_pWorkspace->SetCutProgress(pWindow);
    InitJobContext(pCutter);
    CQV_MivoCutterSettings* pSettings = Settings();
    if (pSettings) {
        pSettings->m_pJobDocument = m_pData;
        pSettings->m_nJobIndex = 0;
        // There is no job list behind a prepared job, so both job pointers are cleared and the
        // count is set to 1. The message in the settings is what sends the worker to
        // CutPreparedJob on the driver.
        pSettings->m_pJobList = nullptr;
        pSettings->m_pJob = nullptr;
        pSettings->m_nJobCount = 1;
        pSettings->m_pPreparedJob = pMessage;
    }
    m_Thread.pDevice = m_pDevice;
    m_Thread.pData = m_pData;
    m_Thread.pPage = m_pData ? m_pData->GetCurrentPage() : nullptr;
    m_Thread.pSettings = pSettings;
    m_Thread.nResult = 0;
    // Outside a running step the progress window runs here and has closed before this returns;
    // inside one it is only queued. True therefore means that the job was accepted, not that it
    // was cut.
    Then([this] { RunProgress(); });
    return true;
}
