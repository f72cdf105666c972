/*
 * Checks how the workspace routes cut, mat and calibration commands to a cutter, its driver and
 * the surrounding windows, without any hardware. A fake cutter registered in list 0 creates fake
 * drivers, while a fake cut controller and fake windows write to one shared log, so the order of
 * events across objects can be compared. Mat moves run on a worker thread and leave their word in
 * a static string instead, which is read after the join. A test that needs a current cutter has to
 * call MakeCurrent first; without one, the commands are expected to lead to the cutter manager or
 * a message. SetUp clears the shared records, since they outlive each test.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "toolkit/core/QV_Resources.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_String.h"

namespace {

// What reached the fake controller and the fake driver, in order.
std::vector<std::string>& CutterCalls()
{
    // Has no lock, so it is for the test's own thread; the driver's moves, which run on the
    // worker, go to s_Last instead.
    static std::vector<std::string> calls;
    return calls;
}

// Counts living drivers. It is atomic because a driver may be created on one thread and deleted on
// another; zero after a command shows that the driver was not leaked.
std::atomic<int> g_CutterTestDevices{0};
std::atomic<bool> g_CutterTestDeviceOnMainThread{false};
// Written in SetUp before any worker starts and merely read afterwards, so it needs no atomic.
pthread_t g_CutterTestMainThread;

class CutterTestDevice : public CQV_MivoDevice {
public:
    CutterTestDevice() { ++g_CutterTestDevices; }
    ~CutterTestDevice() override { --g_CutterTestDevices; }
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        // pthread_t is opaque, so the ids are compared with pthread_equal and not with ==. The
        // flag is set and never cleared here, so one opening on the test's thread is enough to
        // fail the mat test at its end.
        if (pthread_equal(pthread_self(), g_CutterTestMainThread))
            g_CutterTestDeviceOnMainThread = true;
        return false;
    }
    bool LoadMat() override { return Note("load"); }
    bool UnloadMat() override { return Note("unload"); }
    bool ToggleMat() override { return Note("toggle"); }

private:
    // The worker writes; the test reads after the join.
    bool Note(const char* what)
    {
        // The word is copied into the static string because the driver, and m_Last with it, is
        // deleted before the test gets to read it.
        m_Last = what;
        s_Last = m_Last;
        return true;
    }
    std::string m_Last;

public:
    static std::string s_Last;
};
std::string CutterTestDevice::s_Last;

// A cutter with nothing but a kind and a driver. The kind is what the workspace goes by when it
// picks a window, a layout or a refusal.
class CutterTestCutter : public CQV_MivoCutter {
public:
    explicit CutterTestCutter(int32_t kind) { m_Kind = kind; }
    ~CutterTestCutter() override
    {
        // The cutters are locals of the tests, so the list must let go of the pointer before the
        // storage ends. A cutter that was never added has a null m_pList and skips this.
        if (m_pList)
            m_pList->Remove(this, false);
    }
    int GetOriginCorner() const override { return 0; }
    // Hands out a new driver at every call and keeps no pointer to it; the receiver has to delete
    // it, which the driver count verifies.
    CQV_MivoDevice* CreateDevice() override { return new CutterTestDevice; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
    // Uses list 0 and creates it if there is none yet. Returns false if there is no list, or if
    // adding or selecting the cutter fails.
    bool MakeCurrent()
    {
        CQV_MivoCutterList* list = Mivo_FindCutterList(0);
        if (!list)
            list = Mivo_CreateCutterList(0);
        if (!list || !list->Add(this))
            return false;
        // Noted before SetCurrent, so that the destructor takes the cutter off the list even if
        // selecting it fails.
        m_pList = list;
        return list->SetCurrent(this);
    }

private:
    CQV_MivoCutterList* m_pList = nullptr;
};

class CutterTestCutUI : public CQV_MivoCutUI {
public:
    using CQV_MivoCutUI::CQV_MivoCutUI;
    // Logs the mode together with the kind of the cutter it was given, for example "run 2048 kind
    // 13", so a test sees which cutter the workspace picked as well as how it was asked to cut.
    bool Cut(CQV_MivoCutter* pCutter, uint64_t mode) override
    {
        CutterCalls().push_back("run " + std::to_string(mode) + " kind " + std::to_string(pCutter->m_Kind));
        return true;
    }
    void Calibrate(CQV_MivoCutter*) override { CutterCalls().push_back("calibrate"); }
    void CalibrateMatOrigin(CQV_MivoCutter*) override { CutterCalls().push_back("mat origin"); }
    void OnPrint2CutResult(int64_t code) override { Answer("print2cut", code); }
    void OnCalibrateEdit2Closed(int64_t code) override { Answer("calibrate edit 2", code); }
    void OnCutterSettingsClosed(int64_t code) override { Answer("settings", code); }
    void OnTestCutClosed(int64_t code) override { Answer("test cut", code); }

private:
    // The four result handlers share this and differ in the name they log, so a code that went to
    // the wrong handler shows up as the wrong word.
    static void Answer(const char* receiver, int64_t code)
    {
        CutterCalls().push_back(std::string(receiver) + " " + std::to_string(code));
    }
};

// A window that records its run instead of showing itself.
class CutterTestWindow : public CQV_MivoCutterManagerDialog {
public:
    explicit CutterTestWindow(CQV_MivoWorkspaceUI* pWorkspace, std::string name)
        : CQV_MivoCutterManagerDialog(pWorkspace), m_Name(std::move(name))
    {
    }
    // Returns at once instead of entering a modal loop, which would wait for a user. The entry
    // joins the name given at construction, the controller and the number, as in "manager
    // CQVNS_MivoCutterManagerWindowController 2941".
    int64_t DoModal(CQV_AppInstance*, const char* pController, void*, int64_t number, TQV_Delegate1<long>*) override
    {
        CutterCalls().push_back(m_Name + " " + pController + " " + std::to_string(number));
        return 0;
    }
    std::string m_Name;
};

// A cutter window that ends with a known code and notes its run and its deletion.
class CutterTestFamilyWindow : public CQV_MivoCutterWindow {
public:
    using CQV_MivoCutterWindow::CQV_MivoCutterWindow;
    // Null unless a test sets the field, which means that the window has no layout of its own and
    // runs under the common controller name.
    const char* GetOwnController() const override { return m_pOwnController; }
    const char* m_pOwnController = nullptr;
    // Logging the deletion lets a test check that the window is gone before its result is passed
    // on.
    ~CutterTestFamilyWindow() override { CutterCalls().push_back("deleted"); }
    int64_t DoModal(CQV_AppInstance*, const char* pController, void*, int64_t number, TQV_Delegate1<long>*) override
    {
        CutterCalls().push_back(std::string(pController) + " " + std::to_string(number));
        // A recognisable code: when it reappears as "settings 7", the modal result has reached the
        // handler unchanged.
        return 7;
    }
};

class CutterWorkspace : public mivora_test::TestWorkspace {
public:
    CutterWorkspace()
    {
        // The base constructor has already run, so the controller it left in m_pCutUI is released
        // before the fake takes its place.
        delete m_pCutUI;
        m_pCutUI = new CutterTestCutUI(this);
    }
    CQV_MivoCutterManagerDialog* NewCutterManagerDialog() override { return new CutterTestWindow(this, "manager"); }
    // The requested kind goes into the window's name, so the log shows which cutter was reported
    // as not found even though the same window class serves the manager.
    CQV_Dialog* NewCutterNotFoundDialog(int64_t kind) override
    {
        return new CutterTestWindow(this, "not found " + std::to_string(kind));
    }
    void OnCutEnding() override { CutterCalls().push_back("ending"); }
};

// The counter lives outside the object, because it is read after the object has been deleted.
class CountedProgress : public CQV_MivoProgress {
public:
    explicit CountedProgress(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CountedProgress() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

class WorkspaceCutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        // The boxes read their words from the language file.
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // The workspace is a member of the fixture and is built before SetUp runs, so this also
        // drops anything its construction may have logged.
        CutterCalls().clear();
        CutterTestDevice::s_Last.clear();
        g_CutterTestMainThread = pthread_self();
        g_CutterTestDeviceOnMainThread = false;
        // The list belongs to the process and not to the test. It is emptied so that a test starts
        // without a current cutter, which the cases about a missing cutter depend on.
        if (CQV_MivoCutterList* list = Mivo_FindCutterList(0))
            list->Clear(false);
    }
    // Codes as the menu sends them.
    static uint64_t Code(const char* code)
    {
        // The first letter lands in the top byte: "mCut" becomes 0x6D437574. Going through uint8_t
        // keeps a char with its high bit set from being sign-extended over the other letters.
        return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
               (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
    }
    bool Run(const char* code) { return Run(Code(code)); }
    bool Run(uint64_t command)
    {
        int64_t param = 0;
        return m_Workspace.OnCommand(command, &param) != 0;
    }
    CutterWorkspace m_Workspace;
};

TEST_F(WorkspaceCutterTest, CutCommandsReachTheControllerWithTheirModeWords)
{
    CutterTestCutter cutter(13);
    ASSERT_TRUE(cutter.MakeCurrent());
    // The four cut codes end in the same Cut call and differ in the mode word alone: 0, 1, 2 and
    // 2048.
    const struct {
        const char* code;
        const char* call;
    } cases[] = {
        {"mCut", "run 0 kind 13"},
        {"mP2c", "run 1 kind 13"},
        {"mClz", "run 2 kind 13"},
        {"mCtS", "run 2048 kind 13"},
        {"mClb", "calibrate"},
        {"mMgC", "manager CQVNS_MivoCutterManagerWindowController 2941"},
    };
    for (const auto& c : cases) {
        CutterCalls().clear();
        EXPECT_TRUE(Run(c.code)) << c.code;
        EXPECT_EQ(CutterCalls(), std::vector<std::string>{c.call}) << c.code;
    }
    EXPECT_TRUE(m_Workspace.Cut());
    // Not registered in the list, while the cutter of kind 13 stays current. The log must say 58,
    // so the cutter passed in is used and not the current one.
    CutterTestCutter other(58);
    CutterCalls().clear();
    EXPECT_TRUE(m_Workspace.CutWithCutter(&other));
    EXPECT_EQ(CutterCalls(), std::vector<std::string>{"run 0 kind 58"});
}

TEST_F(WorkspaceCutterTest, WithoutACutterTheCommandsOpenTheCutterManager)
{
    const char* opening[] = {"mCut", "mP2c", "mClz", "mCtS", "mMTl", "mMTu", "mMTt"};
    for (const char* code : opening) {
        CutterCalls().clear();
        // The result is left unchecked, because what counts here is that the manager was opened
        // exactly once and nothing else was reached.
        Run(code);
        EXPECT_EQ(CutterCalls(), std::vector<std::string>{"manager CQVNS_MivoCutterManagerWindowController 2941"})
            << code;
    }
    CutterCalls().clear();
    // With no cutter Cut reports false and opens the manager once. The log is not cleared again,
    // so its size of 1 further down proves that the two calibrations opened no window.
    EXPECT_FALSE(m_Workspace.Cut());
    // The calibrations have no cutter to calibrate and say so.
    mivora_test::ScriptedMessageBoxes boxes;
    EXPECT_EQ(m_Workspace.Calibrate(), 0);
    EXPECT_EQ(m_Workspace.CalibrateMatOrigin(), 0);
    EXPECT_EQ(CutterCalls().size(), 1u); // only the manager of Cut
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Calibrate");
    EXPECT_EQ(boxes.GetShown()[1].title, "Calibrate Mat Origin");
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means that the text begins with this sentence; whatever follows it is not compared.
    for (const auto& shown : boxes.GetShown())
        EXPECT_EQ(shown.text.rfind("No cutter is chosen.", 0), 0u) << shown.text;
}

TEST_F(WorkspaceCutterTest, MatOriginCalibrationIsForTheSecondKartoOnly)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // Kinds 58 and 60 are the direct neighbours of the accepted 59, so a check written as a range
    // would be caught. Each cutter leaves the list at the end of its pass, before the next one
    // registers.
    for (int32_t kind : {58, 60}) {
        CutterTestCutter cutter(kind);
        ASSERT_TRUE(cutter.MakeCurrent());
        CutterCalls().clear();
        EXPECT_EQ(m_Workspace.CalibrateMatOrigin(), 0);
        EXPECT_TRUE(CutterCalls().empty());
    }
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Calibrate Origin");
    EXPECT_EQ(boxes.GetShown()[0].text, "This option is for the Dovrel karto2 only");

    CutterTestCutter karto2(59);
    ASSERT_TRUE(karto2.MakeCurrent());
    EXPECT_EQ(m_Workspace.CalibrateMatOrigin(), 1);
    EXPECT_EQ(CutterCalls(), std::vector<std::string>{"mat origin"});
    // The count is still the 2 from the refused kinds, so the accepted one showed no box.
    EXPECT_EQ(boxes.GetCount(), 2u);
}

TEST_F(WorkspaceCutterTest, MatMovesRunOnAWorkerThatIsJoinedWithTheWindowClosed)
{
    CutterTestCutter cutter(58);
    ASSERT_TRUE(cutter.MakeCurrent());
    const struct {
        const char* code;
        const char* move;
        int64_t mode;
    } cases[] = {{"mMTl", "load", 0}, {"mMTu", "unload", 1}, {"mMTt", "toggle", 2}};
    for (const auto& c : cases) {
        // Cleared for every case, so a move that never ran cannot pass on the word left by the one
        // before.
        CutterTestDevice::s_Last.clear();
        EXPECT_TRUE(Run(c.code)) << c.code;
        // Back here only after the join: the driver is gone, the record idle.
        EXPECT_EQ(CutterTestDevice::s_Last, c.move);
        EXPECT_EQ(g_CutterTestDevices.load(), 0);
        EXPECT_EQ(m_Workspace.m_LoadMatThread.pDriver, nullptr);
        EXPECT_EQ(m_Workspace.m_LoadMatThread.pProgress, nullptr);
        // The mode keeps its last value after the move, unlike the two pointers, which go back to
        // null. A non-zero mode therefore does not mean that a move is running; the busy state has
        // to be asked for separately.
        EXPECT_EQ(m_Workspace.m_LoadMatThread.nMode, c.mode);
        EXPECT_FALSE(m_Workspace.IsMatMoveBusy());
    }
    EXPECT_FALSE(g_CutterTestDeviceOnMainThread.load());
}

TEST_F(WorkspaceCutterTest, ToggleWhileAMoveHoldsTheDriverStartsNothing)
{
    CutterTestCutter cutter(58);
    ASSERT_TRUE(cutter.MakeCurrent());
    CutterTestDevice busy;
    // A set driver pointer is what marks a move as under way, so pointing it at a local is enough
    // to play one without a thread.
    m_Workspace.m_LoadMatThread.pDriver = &busy;
    EXPECT_EQ(m_Workspace.ToggleMat(), 0);
    // Taken back before the local driver goes out of scope, because the workspace is a member of
    // the fixture and outlives it.
    m_Workspace.m_LoadMatThread.pDriver = nullptr;
    EXPECT_TRUE(CutterTestDevice::s_Last.empty());
}

TEST_F(WorkspaceCutterTest, CutFinishedDeletesTheProgressOnce)
{
    int deleted = 0;
    // Ownership passes to the workspace. The first call deletes the object and nulls the pointer;
    // the second finds null, deletes nothing and still announces the ending.
    m_Workspace.m_pProgress = new CountedProgress(&deleted);
    EXPECT_TRUE(m_Workspace.OnCutFinished());
    EXPECT_TRUE(m_Workspace.OnCutFinished());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
    EXPECT_EQ(CutterCalls(), (std::vector<std::string>{"ending", "ending"}));
}

TEST_F(WorkspaceCutterTest, CutterErrorTextsByCode)
{
    // Several codes share a text: 1, 5 and 12 give 3002, while 4, 21, 27 and even the negative -3
    // give 3083. Zero as a text means that there is no message: code 0 has nothing to report, and
    // 18 and 19 are answered with the not-found window.
    const struct {
        int64_t code;
        unsigned long textId;
    } cases[] = {{0, 0},     {1, 3002},  {5, 3002},  {12, 3002}, {2, 3004},  {3, 3003},  {4, 3083},
                 {6, 3000},  {7, 3006},  {8, 3007},  {9, 3012},  {10, 3013}, {11, 3011}, {13, 3069},
                 {17, 3073}, {18, 0},    {19, 0},    {20, 3082}, {21, 3083}, {22, 3093}, {23, 3094},
                 {24, 3092}, {25, 3095}, {26, 3153}, {27, 3083}, {-3, 3083}};
    for (const auto& c : cases)
        EXPECT_EQ(CQV_MivoWorkspaceUI::CutterErrorTextId(c.code), c.textId) << c.code;
}

TEST_F(WorkspaceCutterTest, CutterErrorsShowTheirMessageOrTheNotFoundWindow)
{
    mivora_test::ScriptedMessageBoxes boxes;
    m_Workspace.ShowCutterError(58, 0, nullptr);
    EXPECT_EQ(boxes.GetCount(), 0u);

    m_Workspace.ShowCutterError(58, 2, nullptr);
    m_Workspace.ShowCutterError(58, 6, nullptr);
    ASSERT_EQ(boxes.GetCount(), 2u);
    // The expected text is loaded by its id and not spelled out, so the check holds when the
    // wording in the language file changes. Code 2 leads to text 3004, as in the table of codes.
    CQV_String text;
    text.LoadString(3004);
    EXPECT_EQ(boxes.GetShown()[0].text, text.GetString());
    EXPECT_EQ(boxes.GetShown()[1].flags, 0x401u);

    // An unplugged Silhouette (SD, CAMEO, Portrait) and a KNK Force that were not found
    // once said nothing at all: their drivers show no window. They hear of it in their
    // family's own window, every other kind in the common one.
    m_Workspace.ShowCutterError(54, 19, nullptr);
    m_Workspace.ShowCutterError(29, 19, nullptr);
    m_Workspace.ShowCutterError(13, 19, nullptr);
    // Code 18 replaces the kind it is given: 54 goes in, yet the last entry in the log is "not
    // found 58" under the common controller. With code 19 the same 54 keeps its kind and gets its
    // family's window.
    m_Workspace.ShowCutterError(54, 18, nullptr);
    EXPECT_EQ(CutterCalls(), (std::vector<std::string>{
                                 "not found 54 CQVNS_MivoCutterNotFoundSilhouetteWindowController 2163",
                                 "not found 29 CQVNS_MivoCutterNotFoundSilhouetteWindowController 2163",
                                 "not found 13 CQVNS_MivoCutterNotFoundWindowController 2163",
                                 "not found 58 CQVNS_MivoCutterNotFoundWindowController 2163",
                             }));
    // Still the two boxes from before, so a not-found window comes in place of a message and not
    // in addition to it.
    EXPECT_EQ(boxes.GetCount(), 2u);
}

// Marks the KNK Force's camera did not find end the cut with their own words.
TEST_F(WorkspaceCutterTest, MarksTheCameraDidNotFindAreSaidInWords)
{
    mivora_test::ScriptedMessageBoxes boxes;
    m_Workspace.ShowCutterError(29, 28, nullptr);
    ASSERT_EQ(boxes.GetCount(), 1u);
    // The text is looked up by id 3473, which ties code 28 to its own entry and not to a
    // particular wording.
    CQV_String text;
    text.LoadString(3473);
    EXPECT_EQ(boxes.GetShown()[0].text, text.GetString());
}

TEST_F(WorkspaceCutterTest, CutJobsAreLaidOutWithTheSimplifyAndColourSettings)
{
    CUT_JOB_LIST jobs;
    // Without a document the call refuses and must leave the job list empty.
    EXPECT_FALSE(m_Workspace.FillCutJobs(nullptr, &jobs, 0, 0, 1, 2, 3, 4)); // no document yet
    EXPECT_EQ(jobs.GetCount(), 0);

    CQV_MivoDataList* list = m_Workspace.GetDataList();
    auto* document = new CQV_MivoData(list);
    // A page is added just when the new document came without one, so the test works whether or
    // not the constructor makes a page.
    if (!document->GetCurrentPage())
        document->AddPage(new CQV_MivoPage(document));
    ASSERT_TRUE(list->AddDocument(document, true));
    // The document was added last, so its index is the count minus one; it is made current
    // explicitly, without relying on what AddDocument does about that.
    list->SetCurrentDocument(list->GetDocumentCount() - 1);

    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The threshold is stored in hundredths: 35 becomes a tolerance of 0.35 and 10 becomes 0.10.
    // It is passed on even when simplifying is off, as the first row shows. A cut colour setting
    // of 1 means by stroke, and 0 means not by stroke.
    const struct {
        bool simplify;
        int64_t thresh;
        int64_t cutcolor;
        uint8_t option;
        double tolerance;
        bool byStroke;
    } cases[] = {{false, 35, 1, 0, 0.35, true}, {true, 10, 0, 1, 0.10, false}};
    for (const auto& c : cases) {
        settings.m_bAutoSimplify = c.simplify;
        settings.m_nAutoSimplifyThresh = c.thresh;
        settings.m_nCutcolorC = c.cutcolor;
        // The same job list is filled again in the second pass, so its settings have to be
        // overwritten and not kept. Four different edge values make a swap of two sides visible.
        EXPECT_TRUE(m_Workspace.FillCutJobs(nullptr, &jobs, 0, 0, 1.0, 2.0, 3.0, 4.0));
        const CQV_MivoCutJobObjects::SETTINGS& layout = jobs.m_MatLayout.m_Settings;
        EXPECT_EQ(layout.bSimplifyWelds, c.option != 0);
        EXPECT_DOUBLE_EQ(layout.fSimplifyThreshold, c.tolerance);
        EXPECT_EQ(jobs.m_CutByColor.m_bByStroke, c.byStroke);
        EXPECT_DOUBLE_EQ(layout.fSheetLeft, 1.0);
        EXPECT_DOUBLE_EQ(layout.fSheetTop, 2.0);
        EXPECT_DOUBLE_EQ(layout.fSheetRight, 3.0);
        EXPECT_DOUBLE_EQ(layout.fSheetBottom, 4.0);
    }
    // The settings are shared by the process and this fixture has no TearDown, so the test resets
    // them itself.
    settings.Reset();
}

TEST_F(WorkspaceCutterTest, CutterWindowsRunUnderTheirControllersAndAnswerTheCutController)
{
    using Show = bool (CQV_MivoWorkspaceUI::*)(CQV_MivoCutterWindow*);
    // Every row calls another member function through a pointer and lists the whole expected log.
    // The deletion comes before the result, so the code has to be saved before the window is
    // deleted. For cutter settings the kind picks the controller: 13 and 58 have their own, 4 gets
    // the plain one. The test cut for kind 59 never runs its window; it is just deleted and 0 is
    // reported.
    const struct {
        Show show;
        int32_t kind;
        std::vector<std::string> calls;
        const char* own = nullptr;  // the window's own layout
    } cases[] = {
        {&CQV_MivoWorkspaceUI::ShowCutSettingsWindow, 54, {"CQVNS_MivoCutSettingsWindowController 2914", "deleted"}},
        // A family window with a layout of its own (the Silhouette's calibrate button) runs under it.
        {&CQV_MivoWorkspaceUI::ShowCutSettingsWindow, 54,
         {"CQVNS_MivoCutSettingsWindowController_Silhouette 2914", "deleted"},
         "CQVNS_MivoCutSettingsWindowController_Silhouette"},
        {&CQV_MivoWorkspaceUI::ShowSpareCutSettingsDialog, 18, {"CQVNS_MivoCutSettingsWindowController 2914", "deleted"}},
        {&CQV_MivoWorkspaceUI::RunDovrelKarto2Print2CutDialog, 59,
         {"CQVNS_MivoDovrelKarto2Print2CutWindowController 2152", "deleted", "print2cut 7"}},
        {&CQV_MivoWorkspaceUI::ShowHpglSetOriginWindow, 13, {"CQVNS_MivoHpglSetOriginWindowController 2206", "deleted"}},
        {&CQV_MivoWorkspaceUI::ShowHpglCalibrateEditWindow4, 13,
         {"CQVNS_MivoHpglCalibrateEditWindowController 2175", "deleted", "calibrate edit 2 7"}},
        {&CQV_MivoWorkspaceUI::ShowCutterSettingsWindow, 13,
         {"CQVNS_MivoCutterSettingsWindowController_Gcc 2948", "deleted", "settings 7"}},
        {&CQV_MivoWorkspaceUI::ShowCutterSettingsWindow, 58,
         {"CQVNS_MivoCutterSettingsWindowController_Karto1 2948", "deleted", "settings 7"}},
        {&CQV_MivoWorkspaceUI::ShowCutterSettingsWindow, 4,
         {"CQVNS_MivoCutterSettingsWindowController 2948", "deleted", "settings 7"}},
        {&CQV_MivoWorkspaceUI::ShowCutterTestCutWindow, 13,
         {"CQVNS_MivoCutterTestCutWindowController 2971", "deleted", "test cut 7"}},
        {&CQV_MivoWorkspaceUI::ShowCutterTestCutWindow, 59, {"deleted", "test cut 0"}},
    };
    for (const auto& c : cases) {
        // Not registered as current, so the kind can reach the workspace through the window alone.
        CutterTestCutter cutter(c.kind);
        CutterCalls().clear();
        // Never deleted here, because the called function takes ownership; the "deleted" entry in
        // each expected log confirms it.
        auto* window = new CutterTestFamilyWindow(&cutter);
        window->m_pOwnController = c.own;
        EXPECT_TRUE((m_Workspace.*c.show)(window));
        EXPECT_EQ(CutterCalls(), c.calls) << c.calls.front();
        CutterCalls().clear();
        // A null window gives false and leaves the log empty, so no result handler is told about a
        // window that did not exist.
        EXPECT_FALSE((m_Workspace.*c.show)(nullptr));
        EXPECT_TRUE(CutterCalls().empty());
    }
}

} // namespace
