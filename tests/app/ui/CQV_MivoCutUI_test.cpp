/*
 * Runs the cut controller through whole sends, with fakes in place of the cutter, its driver and
 * most windows. A test calls an entry such as Cut on the controller inside the fake workspace; the
 * workspace supplies the jobs, the controller's factory methods hand out scripted windows, and a
 * progress window starts the worker on which the recording driver gets each job. Drivers, windows
 * and workspace note what happened in one CutRecord, reached through a global pointer that SetUp
 * fills before a test body runs. Message boxes are answered from a queue, so a test queues its
 * answers before it starts the send. The last tests cover jobs that come in over the local
 * network, up to the user's confirmation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "toolkit/core/CQV_Path.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Hmac.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/devices/CQV_LocalNetworkServer.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using Clock = std::chrono::steady_clock;

// The array type admits exactly four characters and the terminator, so a shorter code is padded
// with blanks: "ok  " compiles and "ok" does not.
int64_t Code(const char (&text)[5])
{
    return int64_t(QV_FourCC(text));
}

// What one send did, as the fakes saw it.
struct CutRecord {
    // CutJob holds this while it appends, because it runs on the worker and not on the test's
    // thread.
    std::mutex mutex;
    std::vector<std::string> jobsCut;  // names of the jobs the driver got
    std::vector<int64_t> colorWindows;  // job index of each colour-job window
    std::vector<std::string> events;
    std::vector<uintptr_t> frames;      // main-thread frame address at each worker start
    // Answers of the scripted cutter windows, by controller name; 0 when none is left.
    std::map<std::string, std::deque<int64_t>> windowAnswers;
    // Goes up in the driver's constructor and down in its destructor, so 0 after a send means that
    // the controller let go of its driver, while devicesMade never goes down.
    int devicesAlive = 0;
    int devicesMade = 0;
    int preparedCuts = 0;
    void* pLastPreparedJob = nullptr;  // the message the driver got last
    // Driver script by job name: an error code, or -1 to act as a user's Cancel.
    std::string failJob;
    int64_t failError = 0;
    Clock::time_point lastJobEnd;
};
// The controller creates the fakes itself and has no way to pass them the fixture's record, hence
// a global. The fixture builds its workspace before SetUp sets this pointer, so the constructors
// of the workspace and the controller must not use it.
CutRecord* g_pCutRecord = nullptr;

class CutRecordingDevice : public CQV_MivoDevice {
public:
    CutRecordingDevice()
    {
        ++g_pCutRecord->devicesAlive;
        ++g_pCutRecord->devicesMade;
    }
    ~CutRecordingDevice() override { --g_pCutRecord->devicesAlive; }
    // Notes the job before it decides the outcome, so a job that fails or is cancelled still
    // appears in jobsCut. With failJob "job 1" and three jobs the list ends as job 0, job 1.
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override
    {
        CutRecord& record = *g_pCutRecord;
        // Missing settings or a missing job give "?", a null name gives an empty one. The laser
        // pass runs with a nameless job, which is why its event reads "cut  laser" with two
        // blanks.
        const char* pName = settings && settings->m_pJob ? settings->m_pJob->m_Name.GetString() : "?";
        const std::string name = pName ? pName : "";
        std::lock_guard<std::mutex> lock(record.mutex);
        record.jobsCut.push_back(name);
        record.events.push_back("cut " + name + (IsPrintAndCut() ? " p2c" : "") + (IsLaserMode() ? " laser" : ""));
        record.lastJobEnd = Clock::now();
        // The test for an empty script comes first: without it a nameless job would equal the
        // unset failJob and fail.
        if (record.failJob.empty() || name != record.failJob)
            return true;
        // A cancel is told through the progress object and sets no driver error; the two ways of
        // returning false lead the controller to different messages.
        if (record.failError < 0) {
            progress->SetCancelled(true);
            return false;
        }
        SetError(record.failError);
        return false;
    }
    // Counts a call only when a message is attached, yet succeeds either way, so preparedCuts
    // shows that the message really got as far as the driver.
    bool CutPreparedJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress*) override
    {
        // The test keeps the message.
        if (settings && settings->m_pPreparedJob) {
            ++g_pCutRecord->preparedCuts;
            g_pCutRecord->pLastPreparedJob = settings->m_pPreparedJob;
        }
        return true;
    }
};

// Settings whose registration marks and their kind a test chooses.
class CutTestSettings : public CQV_MivoCutterSettings {
public:
    using CQV_MivoCutterSettings::CQV_MivoCutterSettings;
    int GetRegMarksReadMode() const override { return m_nMarksKind; }
    // Null until a test sets m_pMarks, which is how the print-and-cut case without marks is made.
    // The settings keep ownership; callers get a plain pointer.
    CQV_MivoRegMarksBase* GetRegMarks() override { return m_pMarks.get(); }
    std::unique_ptr<CQV_MivoRegMarksBase> m_pMarks;
    int m_nMarksKind = 0;
};

class CutTestCutter : public CQV_MivoCutter {
public:
    // The kind is what InitJobContext selects the handlers by, so this one number decides which
    // family of windows a test runs through.
    explicit CutTestCutter(int32_t kind) : m_Settings(this, "Test")
    {
        m_Kind = kind;
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 0; }
    // Each call makes a new driver that the caller must delete; devicesAlive shows whether it did.
    CQV_MivoDevice* CreateDevice() override { return new CutRecordingDevice; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CutTestSettings m_Settings;
};

// The progress window without its one-second wait: it starts the worker as the
// real one does and ends as soon as the worker says it finished.
class QuickProgressWindow : public CQV_MivoProgressDialog {
public:
    using CQV_MivoProgressDialog::CQV_MivoProgressDialog;
    // Both flags are cleared before StartWork: a worker that finishes at once would otherwise have
    // its m_bDone wiped, and the loop would wait for ever. The loop runs no event processing, so
    // the main thread stays blocked until the worker is through.
    int64_t DoModal(CQV_AppInstance*, const char*, void*, int64_t, TQV_Delegate1<long>*) override
    {
        m_bDone = false;
        m_bCancelled = false;
        StartWork();
        while (!m_bDone)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return m_bCancelled ? Code("not!") : Code("ok  ");
    }
};

// The colour-job window answering from a script.
class ScriptedColorJobWindow : public CQV_Dialog {
public:
    explicit ScriptedColorJobWindow(int64_t answer) : m_nAnswer(answer) {}
    // Records the controller name and the number with one blank between them, for example
    // "CQVNS_MivoCutColorJobWindowController 2918", and returns the answer fixed when the window
    // was made.
    int64_t DoModal(CQV_AppInstance*, const char* pController, void*, int64_t number, TQV_Delegate1<long>*) override
    {
        g_pCutRecord->events.push_back(std::string(pController) + " " + std::to_string(number));
        return m_nAnswer;
    }
    int64_t m_nAnswer;
};

// The cut settings window reduced to its answer: one question, whose OK cuts.
class QuestionCutSettingsWindow : public CQV_MivoCutterWindow {
public:
    using CQV_MivoCutterWindow::CQV_MivoCutterWindow;
    // The answer goes to the controller through OnCutSettingsResult as well as back to the caller.
    // Anything but OK counts as a cancel, so a test that queues QV_RESULT_NOT gets "not!" here.
    int64_t DoModal(CQV_AppInstance*, const char*, void* pParent, int64_t, TQV_Delegate1<long>*) override
    {
        CQV_MessageBoxOptions box(pParent, QV_MB_OK_CANCEL, nullptr, nullptr);
        Mivo_ShowMessageBox(&box, "Cut", "%s", "Send the design to the cutter now?");
        const int64_t code = box.m_Result == QV_RESULT_OK ? Code("ok  ") : Code("not!");
        if (m_pCutUI)
            m_pCutUI->OnCutSettingsResult(code);
        return code;
    }
};

// A family window of a send: records its run and answers from the script.
class ScriptedCutterWindow : public CQV_MivoCutterWindow {
public:
    using CQV_MivoCutterWindow::CQV_MivoCutterWindow;
    int64_t DoModal(CQV_AppInstance*, const char* pController, void*, int64_t number, TQV_Delegate1<long>*) override
    {
        g_pCutRecord->events.push_back(std::string(pController) + " " + std::to_string(number));
        // Indexing the map creates an empty queue for a window without a script; such a window
        // returns 0 and still passes the later check that all answers were used.
        std::deque<int64_t>& answers = g_pCutRecord->windowAnswers[pController];
        if (answers.empty())
            return 0;
        const int64_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Replaces the factory methods, so the sequence logic under test is the real one and only the
// windows it asks for differ. Two switches, both off at first, choose between scripted and real
// family windows and between the quick and the real progress window.
class CutTestController : public CQV_MivoCutUI {
public:
    using CQV_MivoCutUI::CQV_MivoCutUI;
    CQV_MivoCutterWindow* CreateCutSettingsDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*,
                                                 CQV_MivoDevice*) override
    {
        auto* pWindow = new QuestionCutSettingsWindow(m_pCutter);
        // Without this link the window would return its answer but never call OnCutSettingsResult.
        pWindow->m_pCutUI = this;
        return pWindow;
    }
// Defines one factory override per family window, all with the same four parameters. With
// m_bScriptedWindows off, each falls through to the base method of the same name and so gives the
// real window.
#define CUT_TEST_SCRIPTED(name)                                                                                    \
    CQV_MivoCutterWindow* name(CQV_MivoWorkspaceHost* w, CQV_MivoData* d, CUT_JOB_LIST* j, CQV_MivoDevice* v) override \
    {                                                                                                              \
        return m_bScriptedWindows ? new ScriptedCutterWindow(m_pCutter) : CQV_MivoCutUI::name(w, d, j, v);         \
    }
    CUT_TEST_SCRIPTED(CreatePrint2CutSpDialog)
    CUT_TEST_SCRIPTED(CreateHpglPrint2CutDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto1Print2CutDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto2Print2CutDialog)
    CUT_TEST_SCRIPTED(CreateCalibrateDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto1CalibrateDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto2CalibrateDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto2CalibrateEditDialog)
    CUT_TEST_SCRIPTED(CreateCalibrateEditAltDialog)
    CUT_TEST_SCRIPTED(CreateDovrelKarto2CalibrateMatOriginDialog)
#undef CUT_TEST_SCRIPTED
    CQV_Dialog* CreateWarnMatOriginDialog() override
    {
        // The real window is made even when the others are scripted; the pointer is kept so that a
        // timer can find its buttons while Cut is blocked inside it.
        m_pWarnWindow = CQV_MivoCutUI::CreateWarnMatOriginDialog();
        return m_pWarnWindow;
    }
    bool m_bScriptedWindows = false;
    CQV_Dialog* m_pWarnWindow = nullptr;  // the last one made; gone after its run
    CQV_MivoProgressDialog* CreateProgressDialog() override
    {
        if (m_bRealProgressWindow)
            return CQV_MivoCutUI::CreateProgressDialog();
        return new QuickProgressWindow(m_pWorkspace, this);
    }
    // Called once for each job that asks. Answers are taken from the front of m_ColorAnswers, and
    // when none is left the window says "bCut", so tests that set no answers cut every job.
    CQV_Dialog* CreateColorJobDialog(int64_t jobIndex) override
    {
        g_pCutRecord->colorWindows.push_back(jobIndex);
        int64_t answer = Code("bCut");
        if (!m_ColorAnswers.empty()) {
            answer = m_ColorAnswers.front();
            m_ColorAnswers.erase(m_ColorAnswers.begin());
        }
        return new ScriptedColorJobWindow(answer);
    }
    // The tool sequence asks through this second factory. Adding 100 keeps the two apart in one
    // list: job 2 is recorded as 102 here and as 2 above.
    CQV_Dialog* CreateColorJobDialog4(int64_t jobIndex) override
    {
        g_pCutRecord->colorWindows.push_back(100 + jobIndex);
        return new ScriptedColorJobWindow(Code("bCut"));
    }
    void StartCutThread() override
    {
        // Level 0 is the frame of this very override, so the stored number tells how deep the main
        // thread's stack is when a worker starts.
        g_pCutRecord->frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        CQV_MivoCutUI::StartCutThread();
    }
    bool m_bRealProgressWindow = false;
    std::vector<int64_t> m_ColorAnswers;
};

class CutTestWorkspace : public mivora_test::TestWorkspace {
public:
    CutTestWorkspace()
    {
        // The base workspace has already made a controller of its own; it is deleted before the
        // pointer is replaced. m_pCutUI and m_pController then name the same object, the second
        // only with the test's type.
        delete m_pCutUI;
        m_pCutUI = m_pController = new CutTestController(this);
    }
    // Ignores the cutter and the sizes and adds m_nJobs jobs named "job 0", "job 1" and so on.
    // They hold no shapes, which matters for the kinds with a tool sequence: that sequence drops
    // them as empty.
    bool FillCutJobs(CQV_MivoCutter*, CUT_JOB_LIST* pJobs, int64_t, int64_t, double, double, double,
                     double) override
    {
        for (int i = 0; i < m_nJobs; ++i) {
            CUT_JOB* job = CUT_JOB::Init(0);
            job->m_Name = CQV_String(("job " + std::to_string(i)).c_str());
            pJobs->Add(job);
        }
        return true;
    }
    // Returning null means that no window opens, so the controller has to carry on to the end of
    // the send without one.
    CQV_Dialog* NewCutterNotFoundDialog(int64_t kind) override
    {
        g_pCutRecord->events.push_back("not found " + std::to_string(kind));
        return nullptr;
    }
    void OnCutEnding() override { g_pCutRecord->events.push_back("finished"); }

    CutTestController* m_pController;
    int m_nJobs = 1;
};

class CutControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        // The words of the boxes checked here, also when this suite runs alone.
        QV_LoadDefaultStringBundle();
        g_pCutRecord = &m_Record;
        // The application settings are shared by the whole process, so the old value is kept for
        // TearDown to put back.
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
    }
    void TearDown() override
    {
        // The record outlives the workspace, whose controller may still hold a driver.
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }
    static std::string Text(unsigned long id)
    {
        CQV_String text;
        text.LoadString(id);
        return text.GetString();
    }
    // Compares whole texts, so it can pick one message out of a run in which the cut window's
    // question was shown too.
    size_t CountBoxes(mivora_test::ScriptedMessageBoxes& boxes, const std::string& text) const
    {
        return size_t(std::count_if(boxes.GetShown().begin(), boxes.GetShown().end(),
                                    [&](const auto& shown) { return shown.text == text; }));
    }
    std::vector<std::string> Jobs(std::initializer_list<int> indexes) const
    {
        std::vector<std::string> names;
        for (int i : indexes)
            names.push_back("job " + std::to_string(i));
        return names;
    }

    // The order of these two members matters: members are destroyed in reverse, so the workspace
    // goes first and the destructor of a driver it still holds can count down in the record.
    CutRecord m_Record;
    CutTestWorkspace m_Workspace;
    bool m_bSentWindow = true;
};

using ShowHandler = CQV_MivoCutUI::ShowHandler;

// Calls InitJobContext for each kind and compares every handler it sets with a table. A null entry
// means that the kind has no such window, so the test fixes what is absent as much as what is
// present.
TEST_F(CutControllerTest, HandlerTableFollowsTheCutterKind)
{
    using C = CQV_MivoCutUI;
    struct Row {
        std::vector<int32_t> kinds;
        bool begin;
        ShowHandler cutSettings, cutterSettings, testCut, printAndCut, printAndCutAlt, calibrate, calibrateEdit,
            calibrateAlt, matOrigin, setOrigin, replaceTool;
        // The first flag selects the pair NextToolJob and BeginToolJobs over NextJob and
        // BeginJobs; the second says whether print-and-cut state is made. They are separate: kinds
        // 18 and 48 have the state but use the plain pair, and kind 10 begins a send with neither.
        bool toolSequence, state;
    };
    const Row rows[] = {
        {{1, 9, 14, 19, 69, 0, 72}, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, false, false},
        {{10}, true, &C::ShowCutSettingsKind10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, false, false},
        {{18}, true, &C::ShowCutSettingsGraphtec, &C::ShowCutterSettings, nullptr, nullptr, &C::ShowHpglPrint2Cut,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, true},
        {{48}, true, &C::ShowCutSettingsRoland, &C::ShowCutterSettings, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, false, true},
        {{54, 55, 56, 57, 68}, true, &C::ShowCutSettingsSilhouette, nullptr, nullptr, nullptr,
         &C::ShowSilhouettePrint2Cut, nullptr, &C::ShowSilhouetteCalibrateEdit, nullptr, nullptr, nullptr, nullptr,
         true, true},
        {{58}, true, &C::ShowCutSettingsKarto1, &C::ShowCutterSettings, nullptr, &C::ShowKarto1Print2Cut, nullptr,
         &C::ShowKarto1Calibrate, &C::ShowKarto1CalibrateEdit, nullptr, nullptr, nullptr, nullptr, true, true},
        {{59, 60}, true, &C::ShowCutSettingsKarto2, &C::ShowCutterSettings, nullptr, &C::ShowKarto2Print2Cut, nullptr,
         &C::ShowKarto2Calibrate, &C::ShowKarto2CalibrateEdit, nullptr, &C::ShowKarto2MatOrigin, nullptr, nullptr,
         true, true},
        {{2, 13, 71}, true, &C::ShowCutSettings, &C::ShowCutterSettings, &C::ShowTestCut, &C::ShowPrint2CutSp,
         &C::ShowHpglPrint2Cut, &C::ShowCalibrate, &C::ShowCalibrateEdit, &C::ShowCalibrateEditAlt, nullptr,
         &C::ShowSetOrigin, &C::ShowReplaceTool, true, true},
        {{29}, true, &C::ShowCutSettings, &C::ShowCutterSettings, &C::ShowTestCut, &C::ShowKnkForcePrint2Cut,
         &C::ShowKnkForcePrint2CutAlt, &C::ShowCalibrate, &C::ShowCalibrateEdit, &C::ShowCalibrateEditAlt, nullptr,
         &C::ShowSetOrigin, &C::ShowReplaceTool, true, true},
        {{30}, true, &C::ShowCutSettings, &C::ShowCutterSettings, &C::ShowTestCut, &C::ShowPrint2CutSp,
         &C::ShowHpglPrint2CutAlt, &C::ShowCalibrate, &C::ShowKnkOrbitCalibrateEdit, &C::ShowCalibrateEditAlt,
         nullptr, &C::ShowSetOrigin, &C::ShowReplaceTool, true, true},
        {{37}, true, &C::ShowCutSettings, &C::ShowCutterSettings, &C::ShowTestCut, &C::ShowPrint2CutSp,
         &C::ShowPazzlesVuePrint2Cut, &C::ShowCalibrate, &C::ShowCalibrateEdit, &C::ShowCalibrateEditAlt, nullptr,
         &C::ShowSetOrigin, &C::ShowReplaceTool, true, true},
    };
    CQV_MivoCutUI& ui = *m_Workspace.m_pController;
    // One controller for every row: nothing of an earlier kind may survive.
    for (const Row& row : rows) {
        for (int32_t kind : row.kinds) {
            CutTestCutter cutter(kind);
            ui.InitJobContext(&cutter);
            // The handlers are compared inside EXPECT_TRUE, which prints no values, so this trace
            // is what tells which kind failed.
            SCOPED_TRACE(kind);
            EXPECT_EQ(ui.m_pfnBegin != nullptr, row.begin);
            EXPECT_TRUE(ui.m_pfnShowCutSettings == row.cutSettings);
            EXPECT_TRUE(ui.m_pfnShowCutterSettings == row.cutterSettings);
            EXPECT_TRUE(ui.m_pfnShowTestCut == row.testCut);
            EXPECT_TRUE(ui.m_pfnShowPrintAndCut == row.printAndCut);
            EXPECT_TRUE(ui.m_pfnShowPrintAndCutAlt == row.printAndCutAlt);
            EXPECT_TRUE(ui.m_pfnShowCalibrate == row.calibrate);
            EXPECT_TRUE(ui.m_pfnShowCalibrateEdit == row.calibrateEdit);
            EXPECT_TRUE(ui.m_pfnShowCalibrateAlt == row.calibrateAlt);
            EXPECT_TRUE(ui.m_pfnShowMatOrigin == row.matOrigin);
            EXPECT_TRUE(ui.m_pfnShowSetOrigin == row.setOrigin);
            EXPECT_TRUE(ui.m_pfnShowReplaceTool == row.replaceTool);
            EXPECT_TRUE(ui.m_pfnNextJob == (row.toolSequence ? &C::NextToolJob : &C::NextJob));
            EXPECT_TRUE(ui.m_pfnBeginJobs == (row.toolSequence ? &C::BeginToolJobs : &C::BeginJobs));
            EXPECT_EQ(ui.m_pPrint2CutState != nullptr, row.state);
        }
    }
}

TEST_F(CutControllerTest, KindsWithoutATableSayNoAndMakeNoDriver)
{
    mivora_test::ScriptedMessageBoxes boxes;
    for (int32_t kind : {1, 9, 14, 19, 69}) {
        CutTestCutter cutter(kind);
        EXPECT_FALSE(m_Workspace.m_pController->Cut(&cutter, 0)) << kind;
    }
    // No driver was even made, so the refusal comes before CreateDevice; the five boxes are one
    // for each kind.
    EXPECT_EQ(m_Record.devicesMade, 0);
    EXPECT_EQ(boxes.GetCount(), 5u);
}

TEST_F(CutControllerTest, EveryKindWithATableReachesACutWindow)
{
    for (int32_t kind : {2, 10, 13, 18, 29, 48, 54, 58, 60}) {
        // Made anew for each kind, so the count below starts at 0 and an answer left over cannot
        // reach the next send.
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.Queue({QV_RESULT_NOT});
        CutTestCutter cutter(kind);
        m_Workspace.m_pController->m_bRealProgressWindow = false;
        // True although the user cancels: the result tells that the send got under way, not that
        // anything was cut.
        EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0)) << kind;
        ASSERT_EQ(boxes.GetCount(), 1u) << kind;
        EXPECT_NE(boxes.GetShown()[0].text.find("Send the design"), std::string::npos) << kind;
        // Cancel there ends the send: driver and progress window gone, nothing cut.
        EXPECT_EQ(m_Record.devicesAlive, 0) << kind;
        EXPECT_EQ(m_Workspace.m_pProgress, nullptr) << kind;
    }
    EXPECT_TRUE(m_Record.jobsCut.empty());
}

// Checks which window comes first for an entry, from the boxes shown and from whether a cutter
// settings window appeared. Kind 59 with an X offset of 25 goes straight to the cut window; with
// both offsets at 0 it would stop at the mat-origin warning, which has its own test below.
TEST_F(CutControllerTest, FirstWindowsOfTheEntries)
{
    const uint64_t ok = QV_RESULT_OK, no = QV_RESULT_NOT;
    const struct {
        int32_t kind;
        uint64_t mode;
        int64_t originOffset;
        std::vector<uint64_t> answers;
        std::vector<std::string> boxStarts;  // the boxes shown, by their first words
        // Whether OnCutEnding must have run. Opening the cutter settings alone is no send, so kind
        // 13 expects none, while the cancelled send of kind 10 does end through it.
        bool finished;
    } cases[] = {
        // A calibrated mat origin, or the other model of the family: no warning.
        // The fake's job is empty for the tool sequence of these kinds: the send says
        // there is nothing for the tool.
        {59, 0, 25, {ok}, {"Send the design", "Nothing on this page"}, true},
        {60, 0, 0, {ok}, {"Send the design", "Nothing on this page"}, true},
        // Cutter settings alone: kind 10 has no such window and starts a cut instead.
        {10, CQV_MivoCutUI::kModeCutterSettings, 0, {no}, {"Send the design"}, true},
        // Kind 13 opens its cutter settings window (cancelled below) and sends nothing.
        {13, CQV_MivoCutUI::kModeCutterSettings, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        mivora_test::ScriptedMessageBoxes boxes;
        for (uint64_t answer : c.answers)
            boxes.Queue({answer});
        m_Record.events.clear();
        CutTestCutter cutter(c.kind);
        cutter.m_Settings.m_nOriginOffsetX = c.originOffset;
        cutter.m_Settings.m_nOriginOffsetY = 0;
        bool settingsWindow = false;
        // The settings window blocks inside Cut, so only something running in its own event loop
        // can close it. Every 20 ms the timer looks for a visible window that has both a "bDef"
        // and a "bCancel" button and clicks the latter.
        QTimer cancelSettings;
        cancelSettings.setInterval(20);
        QObject::connect(&cancelSettings, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->findChild<QPushButton*>("bDef"))
                    if (auto* cancel = w->findChild<QPushButton*>("bCancel")) {
                        settingsWindow = true;
                        cancel->click();
                    }
        });
        cancelSettings.start();
        EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, c.mode));
        cancelSettings.stop();
        // The window must appear in the one case that expects it and stay away in the others,
        // where the timer runs too.
        EXPECT_EQ(settingsWindow, c.kind == 13 && c.mode == CQV_MivoCutUI::kModeCutterSettings);
        // An assertion, not an expectation, because the loop below indexes the shown boxes by the
        // expected count.
        ASSERT_EQ(boxes.GetCount(), c.boxStarts.size());
        for (size_t i = 0; i < c.boxStarts.size(); ++i)
            EXPECT_EQ(boxes.GetShown()[i].text.rfind(c.boxStarts[i], 0), 0u) << boxes.GetShown()[i].text;
        EXPECT_EQ(std::count(m_Record.events.begin(), m_Record.events.end(), "finished"), c.finished ? 1 : 0);
        EXPECT_FALSE(m_Workspace.m_pController->IsBusy());
    }
}

// Presses a button of the controller's mat-origin warning once its window shows.
struct CutWarnClick {
    CutTestController* pController;
    std::string button;
    // With 10 ms between tries this allows about five seconds for the window to show; after that
    // the polling ends by itself.
    int triesLeft = 500;
};

// Looks once and, if the window is not visible yet, queues itself again; the captured shared
// pointer keeps the request alive between tries. It ends after the first visible window, whether
// or not the button was found, so it clicks at most once.
void CutWarnClickTick(std::shared_ptr<CutWarnClick> click)
{
    CQV_Dialog* pWindow = click->pController->m_pWarnWindow;
    QWidget* pWidget = pWindow && pWindow->GetDialogImpl() ? pWindow->GetDialogImpl()->GetWidget() : nullptr;
    if (pWidget && pWidget->isVisible()) {
        if (auto* pButton = pWidget->findChild<QPushButton*>(QString::fromStdString(click->button)))
            pButton->click();
        return;
    }
    if (--click->triesLeft > 0)
        QTimer::singleShot(10, [click] { CutWarnClickTick(click); });
}

// Kind 59 with its offsets left as they are must open the warning before anything else. Continuing
// leads to the cut window and the end of the send, calibrating opens the mat-origin window, and
// cancelling leaves no event at all, not even "finished".
TEST_F(CutControllerTest, UncalibratedMatOriginOpensTheWarningWindow)
{
    const std::string matOrigin = "CQVNS_MivoCalibrateMatOriginWindowController_Karto2 2958";
    const struct {
        const char* button;
        std::vector<std::string> after;  // events after the warning, in order
    } cases[] = {
        // The tool sequence of this family drops the fake's empty job: nothing to cut.
        {"bCon", {"finished"}},
        {"bCal", {matOrigin}},
        {"bCancel", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.Queue({QV_RESULT_OK});
        m_Record.events.clear();
        CutTestController& ui = *m_Workspace.m_pController;
        ui.m_bScriptedWindows = true;
        // The window of the previous case is gone, so the old pointer must be cleared before the
        // timer may look at it.
        ui.m_pWarnWindow = nullptr;
        CutTestCutter cutter(59);
        auto click = std::make_shared<CutWarnClick>();
        click->pController = &ui;
        click->button = c.button;
        // Queued before Cut, because Cut does not return while the warning is open; the timer
        // fires inside that window's event loop.
        QTimer::singleShot(0, [click] { CutWarnClickTick(click); });
        EXPECT_TRUE(ui.Cut(&cutter, 0));
        EXPECT_NE(ui.m_pWarnWindow, nullptr);
        EXPECT_EQ(m_Record.events, c.after);
        // Only the cut window's question was a box, and after "Cut Anyway" the word that
        // the fake's empty job leaves nothing for the tool.
        ASSERT_EQ(boxes.GetCount(), c.button == std::string("bCon") ? 2u : 1u);
        if (boxes.GetCount() == 2) {
            EXPECT_EQ(boxes.GetShown()[1].text.rfind("Nothing on this page", 0), 0u);
        }
        EXPECT_FALSE(ui.IsBusy());
    }
}

// Runs the three entries over scripted windows and compares the full order of events. An event
// holds the controller name and its window number, so a wrong window, a missing one or a swapped
// order all show as a difference in one list.
TEST_F(CutControllerTest, PrintAndCutCalibrationAndLaserBranches)
{
    enum Entry { kCut, kCalibrate, kMatOrigin };
    const int64_t ok = Code("ok  "), no = Code("not!");
    const std::string k1Print = "CQVNS_MivoDovrelKarto1Print2CutWindowController 2152",
                      k1Calibrate = "CQVNS_MivoCalibrateWindowController_Karto1 2155",
                      k2Print = "CQVNS_MivoDovrelKarto2Print2CutWindowController 2152",
                      k2Calibrate = "CQVNS_MivoCalibrateWindowController_Karto2 2155",
                      k2MatOrigin = "CQVNS_MivoCalibrateMatOriginWindowController_Karto2 2958",
                      hpglPrint = "CQVNS_MivoHpglPrint2CutWindowController 2152",
                      hpglEdit = "CQVNS_MivoHpglCalibrateEditWindowController 2175";
    // Cuts the number off at the last blank, "CQVNS_MivoHpglCalibrateEditWindowController 2175"
    // becoming the bare name, because the scripted windows look their answers up by controller
    // name alone.
    auto Name = [](const std::string& event) { return event.substr(0, event.rfind(' ')); };
    // Each row gives the state before the send, the answers and the expected trace. In the row
    // that calibrates from print and cut, the print window answers "bCal", the calibration window
    // returns 0, the print window opens again and "not!" ends it: three windows, no cut and no
    // "finished". With two passes the print window comes back before the second cut.
    const struct {
        const char* what;
        int32_t kind;
        Entry entry;
        uint64_t mode;
        bool marks;
        int marksKind;
        int32_t holder;    // tool 0's holder before the send
        int32_t cutMode;   // 1 and 2 place the head: back to the cut window after a laser pass
        int64_t repeats;   // print-and-cut passes
        std::vector<std::pair<std::string, int64_t>> answers;
        std::vector<uint64_t> boxAnswers;
        std::vector<std::string> events;
        // A 1 here means that the controller still holds its driver when the entry returns, as
        // after a calibration on its own; the clean-up at the end of the loop removes it.
        int devicesAlive;
        // The second mark kind turns a pen holder into QV_HOLDER_ASK; in the other rows the holder
        // must come out as it went in.
        int32_t holderAfter;
    } cases[] = {
        {"print and cut", 58, kCut, 0x001, true, 0, QV_HOLDER_BLADE, 0, 1, {{k1Print, ok}}, {},
         {k1Print, "cut job 0 p2c", "finished"}, 0, QV_HOLDER_BLADE},
        {"print and cut without marks", 58, kCut, 0x001, false, 0, QV_HOLDER_BLADE, 0, 1, {}, {}, {}, 1,
         QV_HOLDER_BLADE},
        {"calibrate from print and cut, then stop", 58, kCut, 0x001, true, 0, QV_HOLDER_BLADE, 0, 1,
         {{k1Print, Code("bCal")}, {k1Calibrate, 0}, {k1Print, no}}, {}, {k1Print, k1Calibrate, k1Print}, 0,
         QV_HOLDER_BLADE},
        // The second mark kind takes the other window; a pen holder is asked for at each job.
        {"print and cut, second mark kind", 13, kCut, 0x001, true, 2, QV_HOLDER_PEN, 0, 1, {{hpglPrint, Code("bNxt")}},
         {}, {hpglPrint, "cut job 0 p2c", "finished"}, 0, QV_HOLDER_ASK},
        {"print and cut twice", 22, kCut, 0x001, true, 0, QV_HOLDER_BLADE, 0, 2, {{hpglPrint, ok}, {hpglPrint, ok}},
         {}, {hpglPrint, "cut job 0 p2c", hpglPrint, "cut job 0 p2c"}, 1, QV_HOLDER_BLADE},
        {"calibrate, edit, then print and cut", 59, kCalibrate, 0, true, 0, QV_HOLDER_BLADE, 0, 1,
         {{k2Calibrate, Code("bEdt")}, {hpglEdit, ok}, {k2Print, no}}, {}, {k2Calibrate, hpglEdit, k2Print}, 0,
         QV_HOLDER_BLADE},
        {"calibrate alone", 59, kCalibrate, 0, true, 0, QV_HOLDER_BLADE, 0, 1, {{k2Calibrate, ok}}, {}, {k2Calibrate},
         1, QV_HOLDER_BLADE},
        {"calibrate, second mark kind", 13, kCalibrate, 0, true, 2, QV_HOLDER_BLADE, 0, 1, {{hpglEdit, ok}}, {},
         {hpglEdit}, 1, QV_HOLDER_BLADE},
        {"mat origin by laser", 59, kMatOrigin, 0, true, 0, QV_HOLDER_BLADE, 0, 1,
         {{k2MatOrigin, Code("bLzr")}, {k2Calibrate, ok}, {k2MatOrigin, no}}, {}, {k2MatOrigin, k2Calibrate, k2MatOrigin},
         1, QV_HOLDER_BLADE},
        // The laser pass asks in its window before anything moves; Cancel there starts nothing.
        {"laser pass", 48, kCut, 0x002, false, 0, QV_HOLDER_BLADE, 0, 1, {}, {QV_RESULT_OK},
         {"cut  laser", "finished"}, 0, QV_HOLDER_BLADE},
        {"laser pass cancelled in its window", 48, kCut, 0x002, false, 0, QV_HOLDER_BLADE, 0, 1, {}, {QV_RESULT_NOT},
         {}, 0, QV_HOLDER_BLADE},
        {"laser pass placing the head", 48, kCut, 0x002, false, 0, QV_HOLDER_BLADE, 1, 1, {},
         {QV_RESULT_OK, QV_RESULT_NOT}, {"cut  laser", "finished"}, 0, QV_HOLDER_BLADE},
    };
    CutTestController& ui = *m_Workspace.m_pController;
    ui.m_bScriptedWindows = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mivora_test::ScriptedMessageBoxes boxes;
        for (uint64_t answer : c.boxAnswers)
            boxes.Queue({answer});
        m_Record.events.clear();
        m_Record.windowAnswers.clear();
        // Answers for the same window queue up in table order, so a window that opens twice gets
        // its first answer first.
        for (const auto& [window, answer] : c.answers)
            m_Record.windowAnswers[Name(window)].push_back(answer);
        CutTestCutter cutter(c.kind);
        cutter.m_Features = 0;
        // Marks are added only on request: without them the print-and-cut mode opens no window and
        // cuts nothing.
        if (c.marks)
            cutter.m_Settings.m_pMarks = std::make_unique<CQV_MivoRegMarksBase>(&cutter);
        cutter.m_Settings.m_nMarksKind = c.marksKind;
        cutter.m_Settings.GetToolData(0)->m_nHolder = c.holder;
        cutter.m_Settings.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_TYPE(c.cutMode);
        cutter.m_Settings.m_nRepeatCount = c.repeats;
        switch (c.entry) {
        case kCut: ui.Cut(&cutter, c.mode); break;
        case kCalibrate: ui.Calibrate(&cutter); break;
        case kMatOrigin: ui.CalibrateMatOrigin(&cutter); break;
        }
        EXPECT_EQ(m_Record.events, c.events);
        EXPECT_EQ(boxes.GetCount(), c.boxAnswers.size());
        EXPECT_EQ(m_Record.devicesAlive, c.devicesAlive);
        EXPECT_EQ(cutter.m_Settings.GetToolData(0)->m_nHolder, c.holderAfter);
        // An answer left over means that a window the row expects was never opened, or was opened
        // too few times.
        for (const auto& [window, answers] : m_Record.windowAnswers)
            EXPECT_TRUE(answers.empty()) << window;
        // The next send must not find this cutter's driver.
        ui.InitJobContext(nullptr);
        delete ui.m_pDevice;
        ui.m_pDevice = nullptr;
        delete m_Workspace.m_pProgress;
        m_Workspace.m_pProgress = nullptr;
    }
}

// Kind 48 asks before each job. With the answers skip, cut, stop, three windows open but only job
// 1 is cut. With cut, stop, cut, the window for job 2 never opens and its answer stays unused.
TEST_F(CutControllerTest, ColourJobWindowCutsSkipsAndStops)
{
    const int64_t cut = Code("bCut"), skip = Code("bSkp"), stop = Code("bStp");
    const struct {
        std::vector<int64_t> answers;
        std::vector<int64_t> windows;
        std::vector<std::string> cutJobs;
    } cases[] = {
        {{cut, cut, cut}, {0, 1, 2}, Jobs({0, 1, 2})},
        {{skip, cut, stop}, {0, 1, 2}, Jobs({1})},
        {{cut, stop, cut}, {0, 1}, Jobs({0})},
        {{0, skip, cut}, {0, 1, 2}, Jobs({2})},  // closed by its close button: skipped
    };
    m_Workspace.m_nJobs = 3;
    for (const auto& c : cases) {
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.Queue({QV_RESULT_OK});
        m_Record.jobsCut.clear();
        m_Record.colorWindows.clear();
        m_Record.events.clear();
        // Assigned and not appended, so answers that a stopped send left over are dropped here.
        m_Workspace.m_pController->m_ColorAnswers = c.answers;
        CutTestCutter cutter(48);
        EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0));
        EXPECT_EQ(m_Record.colorWindows, c.windows);
        EXPECT_EQ(m_Record.jobsCut, c.cutJobs);
        ASSERT_FALSE(m_Record.events.empty());
        // The colour window must come before the first cut, and the end of the send is told once,
        // after everything else.
        EXPECT_EQ(m_Record.events.front(), "CQVNS_MivoCutColorJobWindowController 2918");
        EXPECT_EQ(m_Record.events.back(), "finished");
        EXPECT_EQ(std::count(m_Record.events.begin(), m_Record.events.end(), "finished"), 1);
        EXPECT_EQ(m_Record.devicesAlive, 0);
        EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
        EXPECT_FALSE(m_Workspace.m_pController->IsBusy());
    }
}

// Sets up by hand the state that Cut would prepare and calls NextToolJob itself, because the tool
// sequence would drop the fake's empty jobs on the normal way in. Saving to a file suppresses the
// question, except after a tool change: with the change in job 0, job 0 goes out unasked, job 1
// asks as 101, and job 2 goes out unasked again.
TEST_F(CutControllerTest, ToolSequenceAsksBeforeJobsUnlessSavingSaysCut)
{
    // Colour-job windows of the tool sequence are recorded as 100 + job index.
    const struct {
        int32_t kind;
        bool saveToFile;
        bool toolChangeFirst;
        std::vector<int64_t> windows;
        std::vector<std::string> cutJobs;
    } cases[] = {
        {13, false, false, {100, 101, 102}, Jobs({0, 1, 2})},
        {13, true, false, {}, Jobs({0, 1, 2})},
        // The tool-change job goes out unasked to a file; the job after it still asks.
        {13, true, true, {101}, Jobs({0, 1, 2})},
        {13, false, true, {100, 101, 102}, Jobs({0, 1, 2})},
        // This kind has no colour-job window: its answer skips the jobs.
        {29, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.saveToFile ? " save" : "") + (c.toolChangeFirst ? " change" : ""));
        m_Record.jobsCut.clear();
        m_Record.colorWindows.clear();
        CutTestCutter cutter(c.kind);
        CutTestController& ui = *m_Workspace.m_pController;
        ui.InitJobContext(&cutter);
        ui.m_pCutter = &cutter;
        ui.m_pDevice = cutter.CreateDevice();
        ui.m_bSaveToFile = c.saveToFile;
        if (c.saveToFile) {
            // The path need not exist, since the recording driver opens no file; it only has to be
            // set for the send to count as a save.
            const CQV_Path path("/nonexistent/cut.plt");
            ui.m_pDevice->SetSaveFilePath(&path);
        }
        m_Workspace.m_pProgress = new QuickProgressWindow(&m_Workspace, &ui);
        for (int i = 0; i < 3; ++i) {
            CUT_JOB* job = CUT_JOB::Init(0);
            job->m_Name = CQV_String(("job " + std::to_string(i)).c_str());
            // A holder of QV_HOLDER_ASK on tool 0 is what makes job 0 the tool-change job.
            if (i == 0 && c.toolChangeFirst)
                job->GetToolData(0).m_nHolder = QV_HOLDER_ASK;
            ui.m_JobList.Add(job);
        }
        ui.m_JobCount = 3;
        ui.m_NextJob = 0;
        // One call is enough: the end of each job leads on to the next until the list is done, so
        // driver and progress window must be gone when it returns.
        ui.NextToolJob();
        EXPECT_EQ(m_Record.colorWindows, c.windows);
        EXPECT_EQ(m_Record.jobsCut, c.cutJobs);
        EXPECT_EQ(m_Record.devicesAlive, 0);
        EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
        // Whatever state the sequence stored in the settings must have been used up by the end, or
        // it would carry over into a later send.
        EXPECT_FALSE(cutter.m_Settings.HasSavedState());
    }
}

TEST_F(CutControllerTest, CancelShowsItsMessageOnceAndCutsNothingFurther)
{
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_OK});
    m_Workspace.m_nJobs = 3;
    m_Record.failJob = "job 1";
    // Any negative value makes the driver act as a cancelling user. Job 1 still appears among the
    // jobs cut, since it is noted before it stops, while job 2 gets neither a window nor a cut.
    m_Record.failError = -1;
    CutTestCutter cutter(48);
    EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0));
    EXPECT_EQ(m_Record.jobsCut, Jobs({0, 1}));
    // Counted by text, because the cut window's question is among the boxes shown as well.
    EXPECT_EQ(CountBoxes(boxes, Text(3000)), 1u);
    EXPECT_EQ(m_Record.colorWindows, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(m_Record.devicesAlive, 0);
}

TEST_F(CutControllerTest, CutterNotFoundOpensTheNotFoundWindowAndDropsTheRest)
{
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_OK});
    m_Workspace.m_nJobs = 2;
    m_Record.failJob = "job 0";
    // This error from the driver must lead to NewCutterNotFoundDialog with the cutter's kind,
    // which the fake workspace records as "not found 48"; job 1 is then dropped without being
    // tried.
    m_Record.failError = 19;
    CutTestCutter cutter(48);
    EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0));
    EXPECT_EQ(m_Record.jobsCut, Jobs({0}));
    EXPECT_EQ(std::count(m_Record.events.begin(), m_Record.events.end(), "not found 48"), 1);
    EXPECT_EQ(m_Record.events.back(), "finished");
}

TEST_F(CutControllerTest, ProgressWindowClosesOnItsTick)
{
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_OK});
    m_Workspace.m_pController->m_bRealProgressWindow = true;
    CutTestCutter cutter(48);
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0));
    const Clock::time_point end = Clock::now();
    EXPECT_EQ(m_Record.jobsCut, Jobs({0}));
    // The window learns of the end from its one-second timer only.
    EXPECT_GE(end - start, std::chrono::milliseconds(500));
    EXPECT_LT(end - m_Record.lastJobEnd, std::chrono::milliseconds(1500));
    EXPECT_EQ(CountBoxes(boxes, Text(3000)), 0u);
    EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
}

// Guards against each job being started from inside the end of the one before, which would make
// the main thread's stack grow with the number of jobs.
TEST_F(CutControllerTest, HundredJobsKeepAFlatStack)
{
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_OK});
    m_Workspace.m_nJobs = 100;
    CutTestCutter cutter(48);
    EXPECT_TRUE(m_Workspace.m_pController->Cut(&cutter, 0));
    ASSERT_EQ(m_Record.jobsCut.size(), 100u);
    // Checked first because the extremes below are dereferenced, which needs a list that is not
    // empty.
    ASSERT_EQ(m_Record.frames.size(), 100u);
    const auto [low, high] = std::minmax_element(m_Record.frames.begin(), m_Record.frames.end());
    // Equal lowest and highest addresses mean that all 100 workers were started at the same stack
    // depth. Nested starts would have moved the address a little further with every job.
    EXPECT_EQ(*high - *low, 0u);
}

// Goes through the ways a prepared job can be refused and the one in which it is cut. A sender
// with neither origin flag is turned away without a question; with either flag set the user is
// asked, and only OK starts the cut.
TEST_F(CutControllerTest, NetworkCutsNeedAKnownSenderASizeLimitAndAYes)
{
    auto message = std::make_unique<CQV_MivoLocalNetworkCommand_CutJob>();
    auto* block = new CUT_SESSION_DATA;
    // Three characters and the terminator make the four bytes. The pointer stays at hand because
    // the length is changed further down.
    block->nLength = 4;
    block->pBytes = new unsigned char[5];
    std::memcpy(block->pBytes, "PU;", 4);
    message->m_DataBlocks.push_back(block);
    CutTestCutter cutter(48);
    CQV_MivoCutUI& ui = *m_Workspace.m_pController;
    const uint64_t mode = CQV_MivoCutUI::kModePreparedJob;

    const struct {
        CUT_MESSAGE_ORIGIN origin;
        std::vector<uint64_t> answers;
        bool started;
        size_t boxes;
    } cases[] = {
        {{false, false}, {}, false, 0},
        {{true, false}, {QV_RESULT_NOT}, false, 1},
        {{false, true}, {QV_RESULT_OK}, true, 1},
        {{true, false}, {QV_RESULT_OK}, true, 1},
    };
    for (const auto& c : cases) {
        mivora_test::ScriptedMessageBoxes boxes;
        for (uint64_t a : c.answers)
            boxes.Queue({a});
        m_Record.preparedCuts = 0;
        EXPECT_EQ(ui.CutPreparedJob(&cutter, message.get(), mode, c.origin), c.started);
        EXPECT_EQ(boxes.GetCount(), c.boxes);
        // The driver must be reached exactly when the call says it started, so a refusal cannot
        // still let bytes through.
        EXPECT_EQ(m_Record.preparedCuts, c.started ? 1 : 0);
        EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
        // The message belongs to the test, so the settings must not go on pointing to it, after a
        // refusal as after a cut.
        EXPECT_EQ(cutter.m_Settings.m_pPreparedJob, nullptr);
    }

    // Too large, or sent while a connection test holds the port: refused unasked.
    mivora_test::ScriptedMessageBoxes boxes;
    // Only the stated length grows, the buffer does not, so the size has to be refused before any
    // of the bytes are read. Both origin flags are set in these calls, which leaves the size or
    // the connection test as the sole reason to refuse.
    block->nLength = CQV_MivoCutUI::kMaxPreparedJobBytes + 1;
    EXPECT_FALSE(ui.CutPreparedJob(&cutter, message.get(), mode, {true, true}));
    block->nLength = 4;
    // A count above 0 blocks ordinary sends too, which the call of Cut below checks.
    ui.m_nConnectionTests = 1;
    EXPECT_FALSE(ui.CutPreparedJob(&cutter, message.get(), mode, {true, true}));
    EXPECT_FALSE(ui.Cut(&cutter, 0));
    ui.m_nConnectionTests = 0;
    // No answers were queued and none may be needed: all three refusals happen before the user is
    // asked.
    EXPECT_EQ(boxes.GetCount(), 0u);
}


// A peer on the link, as the first browser sees it: what the workspace sends is kept,
// and a drop is counted.
class LinkRecorder : public CQV_LocalNetworkServer {
public:
    int32_t Publish(const char*, int32_t) override { return ++m_nPublished, 1; }
    int32_t Stop() override { return 1; }
    bool Resolve(CQV_LocalNetworkService*, QV_HOST_AND_PORT*) override { return false; }
    bool Connect(CQV_LocalNetworkService*) override { return false; }
    bool Disconnect(CQV_LocalNetworkService*) override
    {
        ++m_nDropped;
        return true;
    }
    int64_t Send(const void* data, size_t length) override
    {
        m_Sent.append(static_cast<const char*>(data), length);
        return static_cast<int64_t>(length);
    }
    // The challenge of the connection just made, read from what the workspace sent.
    std::string Connect()
    {
        m_Sent.clear();
        OnConnected();
        // The search starts at 10 to get past the first semicolon. In "cmd:nonce;32;" the
        // semicolons are at 9 and 12, so the one at 12 is found and the rest from 13 on is the
        // challenge. Without a second semicolon the result is empty.
        const size_t at = m_Sent.find(';', 10);
        return at == std::string::npos ? std::string() : m_Sent.substr(at + 1);
    }
    void Receive(const std::string& bytes) { OnDataReceived(bytes.data(), bytes.size()); }
    int m_nPublished = 0;
    int m_nDropped = 0;
    std::string m_Sent;
};

// Follows one peer over three connections, each with its own challenge. A job is looked at only
// after the peer has returned the keyed digest of the current challenge, and even then the user
// has to agree.
TEST_F(CutControllerTest, ALinkPeerProvesThePasswordBeforeItsJobReachesTheConfirmation)
{
    CutTestCutter cutter(48);
    cutter.m_Key.SetString("LinkCutter");
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!catalogue)
        catalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
    // Comes before any shared setting is changed, so stopping here leaves nothing to put back.
    ASSERT_NE(catalogue, nullptr);
    // The session text below names its cutter by the same key, so the workspace can find this one
    // in the catalogue.
    catalogue->Add(&cutter);
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    // A running program earlier in this process may have left its browser: it comes back after.
    CQV_LocalNetworkServer* const earlier = browsers->pBrowser1;
    auto* link = new LinkRecorder;
    browsers->pBrowser1 = link;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const bool wasRequired = settings.m_bServerPass;
    const CQV_String oldPassword = settings.m_strServerPassword;
    settings.m_bServerPass = true;
    settings.m_strServerPassword.SetString("s3cret");

    const std::string session =
        "<?xml version=\"1.0\"?>\n<xml><mivo_cut_session>\n<cutter company=\"LinkCutter\" model=\"Test\" >\n"
        "</cutter>\n<data c=\"SU47UEEwLDA7\" />\n</mivo_cut_session>\n</xml>\n";
    const std::string job = QV_LocalNetworkHeader("cutjob", session.size()) + session;
    // Computes what an honest peer would send: the HMAC-SHA256 of the challenge with the password
    // as key, written as 64 hex digits behind an "auth" header that carries that length.
    auto auth = [](const std::string& nonce) {
        const std::string digest = QV_HmacSha256Hex("s3cret", nonce.data(), nonce.size());
        return QV_LocalNetworkHeader("auth", digest.size()) + digest;
    };

    EXPECT_TRUE(m_Workspace.StartLocalNetwork(false));
    // The argument false must start the link without announcing it, while the workspace still
    // registers itself as the receiver of its data.
    EXPECT_EQ(link->m_nPublished, 0);
    EXPECT_EQ(link->m_pUser, &m_Workspace);
    {
        // A job before the proof: refused, the peer dropped, nothing asked.
        mivora_test::ScriptedMessageBoxes boxes;
        const std::string nonce = link->Connect();
        EXPECT_EQ(link->m_Sent.rfind("cmd:nonce;32;", 0), 0u) << link->m_Sent;
        EXPECT_EQ(nonce.size(), 32u);
        link->Receive(job);
        EXPECT_EQ(link->m_nDropped, 1);
        EXPECT_EQ(boxes.GetCount(), 0u);
    }
    {
        // The proof of an earlier connection is worth nothing on this one.
        mivora_test::ScriptedMessageBoxes boxes;
        const std::string first = link->Connect();
        link->Connect();
        // The second connection made a new challenge, so the digest of the first no longer fits.
        // Digest and job arrive in one piece here, and the job behind the failed proof must not be
        // handled either.
        link->Receive(auth(first) + job);
        EXPECT_EQ(link->m_nDropped, 2);
        EXPECT_EQ(boxes.GetCount(), 0u);
    }
    {
        // The right proof, then the job: the user is asked, says yes, and it is cut.
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.Queue({QV_RESULT_OK});
        m_Record.preparedCuts = 0;
        const std::string nonce = link->Connect();
        link->Receive(auth(nonce));
        link->Receive(job);
        // The count runs over all three connections: still 2 means that the good peer was not
        // dropped.
        EXPECT_EQ(link->m_nDropped, 2);
        EXPECT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(m_Record.preparedCuts, 1);
        // A real driver takes the message over; this one leaves it to the test.
        delete static_cast<CQV_MivoLocalNetworkCommand_CutJob*>(m_Record.pLastPreparedJob);
    }

    // Settings, browser and catalogue are shared by the process and are all put back for the tests
    // that follow.
    settings.m_bServerPass = wasRequired;
    settings.m_strServerPassword = oldPassword;
    // Restored before the recorder is deleted, so the shared browser entry never points to a
    // deleted object.
    browsers->pBrowser1 = earlier;
    delete link;
    // The cutter lives on this function's stack, so it has to leave the catalogue before the
    // function returns.
    catalogue->Remove(&cutter, false);
    cutter.RestoreModelIndex();
}

} // namespace

