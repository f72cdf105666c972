/*
 * Drives the Karto cut windows without a cutter and compares what reaches the driver. Some tests
 * call a pane or dialog directly and check an ordered list of driver calls; others run the real
 * window in its modal loop, over a driver whose port is a recorder, and check the text sent. The
 * modal run blocks the test, so the steps are queued as timers before it starts and close the
 * window when they finish. Sleep scale and shared driver state are static, so the fixture sets
 * them before a test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "tests/support/ui/TestMouse.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// A driver that records what the Karto windows ask of it.
class RecordingKartoDriver : public CQV_MivoDevice {
public:
    // The call is recorded before the answer is given, so a refused open shows in the list as
    // well.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        m_Calls.push_back("open");
        return m_bCanOpen;
    }
    bool BeginJob() override
    {
        m_Calls.push_back("begin");
        return true;
    }
    bool EndJob(int64_t flags) override
    {
        // The flags become part of the entry, so EndJob(1) reads "end1" and a job ended with other
        // flags fails the comparison.
        m_Calls.push_back("end" + std::to_string(flags));
        return true;
    }
    bool SetSettingsMode(int mode) override
    {
        m_Calls.push_back("mode" + std::to_string(mode));
        return true;
    }
    bool IsMatLoaded() override { return m_bMatLoaded; }
    void SetMatLoaded(bool on) override
    {
        // LoadMat() and UnloadMat() change the flag directly, so "matflag" in the list means that
        // the mat was declared present without being moved.
        m_Calls.push_back("matflag");
        m_bMatLoaded = on;
    }
    bool LoadMat() override
    {
        m_Calls.push_back("load");
        m_bMatLoaded = true;
        return true;
    }
    bool UnloadMat() override
    {
        m_Calls.push_back("unload");
        m_bMatLoaded = false;
        return true;
    }
    std::vector<std::string> m_Calls;
    bool m_bCanOpen = true;
    bool m_bMatLoaded = false;
};

class ScriptedKartoPane : public CQV_MivoCutSettings2Pane_General4_DovrelKarto2 {
public:
    using CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CQV_MivoCutSettings2Pane_General4_DovrelKarto2;
    // Set this before changing the mode: the question is answered inside OnCutModeChanged(),
    // before the test gets control back.
    uint64_t m_Answer = 0;
    int m_nAsked = 0;
    int m_nReported = 0;

protected:
    // Answers at once instead of showing a question, which would block the test, and counts how
    // often the pane asked.
    uint64_t AskMatQuestion() override
    {
        ++m_nAsked;
        return m_Answer;
    }
    void ReportOpenFailure() override { ++m_nReported; }
};

TEST(KartoPane, CentreModeAsksForTheMatAndEachAnswerEndsAsItShould)
{
    QV_TestQtApp();
    struct Case {
        const char* name;
        uint64_t answer;
        bool applied;
        std::vector<std::string> calls;
    };
    // Each row lists the complete call sequence. With the mat declared present it is flagged and
    // the cutter is opened again for mode 2. With "load it first" the load has an open of its own,
    // so three opens appear. Going back to WYSIWYG begins no job: mode 0 is set and the job is
    // ended with flag 1.
    const Case cases[] = {
        {"first button: the mat is there", QV_RESULT_OK, true,
         {"open", "matflag", "open", "begin", "mode2"}},
        {"third button: load it first", QV_RESULT_NO, true, {"open", "open", "load", "open", "begin", "mode2"}},
        {"second button: back to WYSIWYG", QV_RESULT_NOT, false, {"open", "mode0", "end1"}},
    };
    for (const Case& c : cases) {
        // New objects for each row keep the call list and counters at zero. The pane is declared
        // last because it holds pointers to the other two and must be destroyed before them.
        CQV_MivoData data(nullptr);
        RecordingKartoDriver driver;
        ScriptedKartoPane pane(nullptr, &data, &driver);
        pane.m_Answer = c.answer;
        // The return value is false even in the rows where mode 2 ends up applied, so it can't
        // tell the outcomes apart; the call list and the jog pad do that.
        EXPECT_FALSE(pane.OnCutModeChanged(2)) << c.name << ": the first try waits for the answer";
        EXPECT_EQ(pane.m_nAsked, 1) << c.name;
        EXPECT_EQ(driver.m_Calls, c.calls) << c.name;
        EXPECT_EQ(pane.m_jogPad.IsPadEnabled(), c.applied) << c.name;
    }
}

TEST(KartoPane, WysiwygSucceedsWithoutADriverAndAnUnreachableCutterRevertsTheMode)
{
    QV_TestQtApp();
    CQV_MivoData data(nullptr);
    // A null driver is allowed for mode 0, which has nothing to ask of the cutter here.
    ScriptedKartoPane alone(nullptr, &data, nullptr);
    EXPECT_TRUE(alone.OnCutModeChanged(0));
    EXPECT_FALSE(alone.m_jogPad.IsVisible());

    RecordingKartoDriver driver;
    driver.m_bCanOpen = false;
    ScriptedKartoPane pane(nullptr, &data, &driver);
    // The open fails before the mat matters, so the failure is reported once and no question is
    // asked, although the mat flag is false as well.
    EXPECT_FALSE(pane.OnCutModeChanged(1));
    EXPECT_EQ(pane.m_nReported, 1);
    EXPECT_EQ(pane.m_nAsked, 0);
    EXPECT_EQ(pane.m_nCutMode, 0) << "the reset applied WYSIWYG again";
}

// The pane's "load it first" answer loaded the mat on the UI thread, which the Karto 2
// holds for seconds, and the cut mode's head moves ran there too; both now run on the
// device worker, done before the pane goes on.
TEST(KartoPane, LoadingTheMatAndTheHeadMovesRunOnTheDeviceWorker)
{
    QV_TestQtApp();
    // Notes the calling thread and then forwards to the recorder, so that the order of the calls
    // can still be compared.
    class ThreadNotingDriver : public RecordingKartoDriver {
    public:
        bool LoadMat() override
        {
            m_LoadThread = std::this_thread::get_id();
            return RecordingKartoDriver::LoadMat();
        }
        bool SetSettingsMode(int mode) override
        {
            m_ModeThread = std::this_thread::get_id();
            return RecordingKartoDriver::SetSettingsMode(mode);
        }
        // A default-constructed id belongs to no thread, which makes it usable as "not called
        // yet".
        std::thread::id m_LoadThread, m_ModeThread;
    };
    CQV_MivoData data(nullptr);
    ThreadNotingDriver driver;
    ScriptedKartoPane pane(nullptr, &data, &driver);
    pane.m_Answer = QV_RESULT_NO;
    pane.OnCutModeChanged(2);
    // Both checks are needed. A call that was never made would leave the default id, which also
    // differs from the test's thread and would pass the second check alone.
    EXPECT_NE(driver.m_LoadThread, std::thread::id());
    EXPECT_NE(driver.m_LoadThread, std::this_thread::get_id());
    EXPECT_NE(driver.m_ModeThread, std::thread::id());
    EXPECT_NE(driver.m_ModeThread, std::this_thread::get_id());
    // The worker fills this plain vector without a lock. Reading it here relies on the worker
    // having finished before OnCutModeChanged() returned.
    EXPECT_EQ(driver.m_Calls, (std::vector<std::string>{"open", "open", "load", "open", "begin", "mode2"}));
    EXPECT_TRUE(pane.m_jogPad.IsPadEnabled());
    // Back to WYSIWYG ended the head control on the UI thread, where it waits for the
    // cutter's page end.
    driver.m_ModeThread = std::thread::id();
    // The noted id was cleared just above, so a non-default value now can only come from this
    // switch and not from the earlier change to mode 2.
    EXPECT_TRUE(pane.OnCutModeChanged(0));
    EXPECT_NE(driver.m_ModeThread, std::thread::id());
    EXPECT_NE(driver.m_ModeThread, std::this_thread::get_id());
    EXPECT_EQ(driver.m_Calls.back(), "end1");
    // A window opening in WYSIWYG has no head control to end: nothing reaches the driver.
    const size_t calls = driver.m_Calls.size();
    // The mode is already 0, and the unchanged call count shows that not even an open is tried.
    EXPECT_TRUE(pane.OnCutModeChanged(0));
    EXPECT_EQ(driver.m_Calls.size(), calls);
}

// The second load happens although the first one set the mat flag, so OnLoadMat() doesn't skip a
// mat that is already in. Each action opens the cutter again, which gives three open and action
// pairs.
TEST(KartoWindow, LoadMatTwiceLoadsTwiceAndTheWorkerIsDoneOnReturn)
{
    QV_TestQtApp();
    CQV_MivoData data(nullptr);
    RecordingKartoDriver driver;
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &data, nullptr, &driver);
    dialog.OnLoadMat();
    dialog.OnLoadMat();
    dialog.OnUnloadMat();
    EXPECT_EQ(driver.m_Calls, (std::vector<std::string>{"open", "load", "open", "load", "open", "unload"}));
}

// Only the kind matters to the window factory.
class KindOnlyCutter : public CQV_MivoCutter {
public:
    // The kind is a plain member of the base, set here so that a cutter of any kind can be made
    // without its real class.
    explicit KindOnlyCutter(int32_t kind) { m_Kind = kind; }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
};

TEST(KartoWindow, TheControllerBuildsTheWindowOfTheCuttersKind)
{
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    CQV_MivoData data(nullptr);
    enum Window { kBase, kKarto1, kKarto2 };
    // Kind 58 gives the first Karto window, 59 and 60 share the second, and kinds outside the
    // family, here 48 and 0, must fall back to the common window.
    const std::pair<int32_t, Window> cases[] = {{58, kKarto1}, {59, kKarto2}, {60, kKarto2}, {48, kBase}, {0, kBase}};
    for (const auto& [kind, expected] : cases) {
        KindOnlyCutter cutter(kind);
        CQV_MivoCutUI controller(&workspace);
        // The kind is read through this pointer, so it has to be set before the window is created.
        controller.m_pCutter = &cutter;
        CQV_MivoCutterWindow* window = controller.CreateCutSettingsDialog(&workspace, &data, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << kind;
        // Both casts are checked for each kind: a common window must fail both, and a Karto window
        // must match its own class without matching the other.
        const bool karto1 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto1Dialog*>(window) != nullptr;
        const bool karto2 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto2Dialog*>(window) != nullptr;
        EXPECT_EQ(karto1, expected == kKarto1) << kind;
        EXPECT_EQ(karto2, expected == kKarto2) << kind;
        auto* dialog = dynamic_cast<CQV_MivoCutSettings2Dialog*>(window);
        ASSERT_NE(dialog, nullptr) << kind;
        EXPECT_EQ(dialog->m_pCutUI, &controller) << kind;
        // The caller owns the created window. It is deleted before the controller leaves scope,
        // because the window keeps a pointer to it in m_pCutUI.
        delete dialog;
    }
}

// A connection that keeps what the driver writes, open from the start.
class KartoRecordingConnection : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        return true;
    }
    bool IsOpen() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        // Successive writes are joined into one string, so a test compares the whole output no
        // matter how the driver splits it. The explicit length keeps zero bytes too.
        m_Sent.append(static_cast<const char*>(data), length);
        // The count is optional. When asked for, it is the full length, so the driver never sees a
        // partial write.
        if (written)
            *written = length;
        return true;
    }
    std::string m_Sent;
};

// The Karto 2 driver with a cutter that always answers, or never; what it sends is kept.
class KartoLaserDriver : public CQV_MivoDeviceDovrelKarto2 {
public:
    // The constructor body runs after the members are built, so the port points at a finished
    // recorder.
    explicit KartoLaserDriver(CQV_MivoCutter* cutter) : CQV_MivoDeviceDovrelKarto2(cutter) { m_pPort = &m_Recording; }
    // The job is closed first, while the recorder is still alive to take anything that closing
    // sends.
    ~KartoLaserDriver() override
    {
        CloseJob();
        m_pPort = nullptr;  // the connection is a member and goes before the bases
    }
    // Nothing is searched for or opened, since the port is in place from construction. A refusal
    // also sets the error code, which is what the workspace is later given to report.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        ++m_nOpened;
        if (!m_bCanOpen)
            SetError(MIVO_DEVICE_ERR_OPEN);
        return m_bCanOpen;
    }
    int m_nOpened = 0;
    bool m_bCanOpen = true;
    KartoRecordingConnection m_Recording;
};

class KartoErrorWorkspace : public mivora_test::TestWorkspace {
public:
    void ShowCutterError(int64_t kind, int64_t code, void*) override { m_Reports.emplace_back(kind, code); }
    std::vector<std::pair<int64_t, int64_t>> m_Reports;
};

// Holds a cutter with round numbers, its recording driver and an empty document, and runs the real
// window on them.
class Karto2WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // With 1000 units to the inch the expected output can be read off the press: 1.5 inches
        // becomes 1500. The laser offsets are in the same units.
        m_Cutter.m_Settings.m_nUnitsPerInchX = 1000;
        m_Cutter.m_Settings.m_nUnitsPerInchY = 1000;
        m_Cutter.m_Settings.m_nLaserOffsetX = 300;
        m_Cutter.m_Settings.m_nLaserOffsetY = -200;
        m_Data.SetMatSize(12, 24);
        // Turns the driver's waits into none, so that the tests don't take a real cutter's time.
        CQV_MivoDevice::s_nSleepScale = 0;
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        // With the mat flagged as loaded, OnCutModeChanged(2) can succeed on the first try.
        // Otherwise it would ask about the mat, and nothing in the modal run answers that.
        m_Driver.SetMatLoaded(true);
    }
    void TearDown() override
    {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    // Opens the window and runs the step inside its modal run, once the window shows.
    // The step waits for the window: under load, work the window starts with can spin
    // the event loop before the window is bound, and the first turn came too early.
    // A retry still queued when the run has ended must not run: it fired in the next
    // test, against this test's dead fixture.
    void Run(CQV_MivoCutSettings2DovrelKarto2Dialog& dialog, const std::function<void(QWidget*)>& step)
    {
        // Shared rather than local, because the retries run from copies of the lambda and must
        // count together.
        auto tries = std::make_shared<int>(0);
        auto attempt = std::make_shared<std::function<void()>>();
        // The lambda refers to itself weakly. A shared pointer captured in its own target would
        // form a cycle and never be released, and the expiry test below would never succeed.
        std::weak_ptr<std::function<void()>> again = attempt;  // alive for the whole run below
        bool ran = false;
        *attempt = [&dialog, &ran, step, tries, again] {
            // This must come first: dialog and ran are captured by reference and may be gone when
            // a late copy fires.
            if (again.expired())
                return;
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            // Waits in turns of 10 ms, at most 499 of them, so about five seconds. The counter
            // moves only while the window is missing or hidden.
            if ((!w || !w->isVisible()) && ++*tries < 500) {
                if (auto next = again.lock())
                    QTimer::singleShot(10, *next);
                return;
            }
            ASSERT_NE(w, nullptr);
            ran = true;
            step(w);
            // A failed ASSERT inside the step returns from the step alone, so the window is still
            // closed here and the modal run ends. The test for an ended window allows a step to
            // close it itself.
            if (!dialog.IsEnded())
                dialog.EndWithResult(0);
        };
        QTimer::singleShot(0, *attempt);
        dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2DovrelKarto2Dialog::kController, nullptr,
                       CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
        // Drops the last lasting reference, so that a copy still queued finds the weak pointer
        // expired.
        attempt.reset();
        EXPECT_TRUE(ran) << "the window ended before the test's step ran";
    }

    // The driver is built on the cutter, so the cutter has to be declared before it.
    CQV_MivoCutter_DovrelKarto2 m_Cutter;
    KartoLaserDriver m_Driver{&m_Cutter};
    CQV_MivoData m_Data{nullptr};
};

TEST_F(Karto2WindowTest, TargetButtonOutsideWysiwygAndPreviewPressesMoveTheLaser)
{
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &m_Data, nullptr, &m_Driver);
    Run(dialog, [&](QWidget* w) {
        auto* pane = dynamic_cast<CQV_MivoCutSettings2Pane_General4_DovrelKarto2*>(dialog.m_pPaneGeneral);
        auto* target = w->findChild<QPushButton*>("bTgt");
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_FALSE(target->icon().isNull()) << "the target mode picture is found";
        // isHidden() reports whether the button itself was hidden, whatever its parents' state, so
        // the result doesn't depend on which tab is in front.
        EXPECT_TRUE(target->isHidden()) << "WYSIWYG";

        struct Press {
            const char* name;
            int32_t mode;
            CQV_Point<double> at;
            bool canOpen;
            const char* output;  // what the driver was given to send, "" for nothing
        };
        // In origin mode (1.5, 2.25) gives 1500 and 2250 + 812 = 3062. Centre mode adds the laser
        // offset (300, -200): 1800 and 2862. The limits apply to the pressed point and not to the
        // result: x -0.25 in centre mode is refused although -250 + 300 would be positive. The far
        // corner (12, 24) still counts as on the mat.
        const Press presses[] = {
            // The driver adds the model's blade origin (0, 812) to every head move.
            {"origin: the point itself", 1, {1.5, 2.25}, true, ";PU1500,3062;"},
            {"centre: with the laser offset", 2, {1.5, 2.25}, true, ";PU1800,2862;"},
            {"negative x", 2, {-0.25, 2.0}, true, ""},
            {"negative y", 1, {2.0, -0.25}, true, ""},
            {"beyond the mat's width", 1, {12.5, 2.0}, true, ""},
            {"beyond the mat's height", 1, {2.0, 24.5}, true, ""},
            {"on the mat's far corner", 1, {12.0, 24.0}, true, ";PU12000,24812;"},
            {"a cutter that does not answer", 2, {1.0, 1.0}, false, ""},
        };
        bool targetOn = false;
        for (const Press& p : presses) {
            ASSERT_TRUE(pane->OnCutModeChanged(p.mode)) << p.name;
            EXPECT_FALSE(target->isHidden()) << p.name;
            // The button is a toggle, so it is clicked once. Going between modes 1 and 2 must
            // leave target mode on, which the assertion below checks in each turn.
            if (!targetOn) {
                target->click();
                targetOn = true;
            }
            ASSERT_TRUE(dialog.m_preview.IsTargetMode()) << p.name;
            // Set after the mode change, because the mode change needs the cutter too and would
            // fail with an unreachable one. The counters are also read here, so they cover the
            // press alone.
            m_Driver.m_bCanOpen = p.canOpen;
            m_Driver.m_Recording.m_Sent.clear();
            const int opened = m_Driver.m_nOpened;
            const int64_t updates = dialog.m_preview.GetUpdateCount();
            dialog.m_preview.OnMatPress(p.at);
            EXPECT_EQ(m_Driver.m_Recording.m_Sent, p.output) << p.name;
            // A press on the mat either sends a move or meets a cutter that can't be opened. The
            // remaining rows are off the mat and must not even try to open it.
            const bool onMat = std::string(p.output) != "" || !p.canOpen;
            EXPECT_EQ(m_Driver.m_nOpened - opened, onMat ? 1 : 0) << p.name;
            // The preview is redrawn once when a move was sent, and not at all after a refused
            // press or a failed open.
            EXPECT_EQ(dialog.m_preview.GetUpdateCount() - updates, *p.output ? 1 : 0) << p.name;
        }
        m_Driver.m_bCanOpen = true;

        // Back to WYSIWYG: the button goes, and presses no longer reach the driver.
        ASSERT_TRUE(pane->OnCutModeChanged(0));
        EXPECT_TRUE(target->isHidden());
        EXPECT_FALSE(target->isChecked());
        EXPECT_FALSE(dialog.m_preview.IsTargetMode());
        m_Driver.m_Recording.m_Sent.clear();
        EXPECT_FALSE(dialog.m_preview.OnMatPress({1.0, 1.0}));
        EXPECT_EQ(m_Driver.m_Recording.m_Sent, "");
    });
}

TEST_F(Karto2WindowTest, BottomButtonsKeepToTheBottomAsTheWindowGrows)
{
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &m_Data, nullptr, &m_Driver);
    Run(dialog, [&](QWidget* w) {
        // Preview and scroll view grow; the six buttons move down only.
        ASSERT_EQ(dialog.m_anchors.GetCount(), 8u);
        // Items 0 and 1 take up the growth in both directions; items 2 to 7 keep their size and
        // have only the vertical move set.
        for (size_t i = 0; i < 8; ++i) {
            const auto* item = dialog.m_anchors.GetItem(i);
            const bool grows = i < 2;
            EXPECT_EQ(item->bMoveX, false) << i;
            EXPECT_EQ(item->bMoveY, !grows) << i;
            EXPECT_EQ(item->bSizeX, grows) << i;
            EXPECT_EQ(item->bSizeY, grows) << i;
        }
        // The window's layout places the buttons; the anchors must not pull them back.
        w->resize(900, 640);
        // Resizing only queues layout work; it has to be processed before the geometry is read.
        QApplication::processEvents();
        auto* cut = w->findChild<QPushButton*>("bCut");
        ASSERT_NE(cut, nullptr);
        const QRect before = cut->geometry();
        w->resize(1000, 720);
        QApplication::processEvents();
        // The window grew by 100 by 80, and the button has to travel exactly that far. Its anchor
        // has no horizontal move, so the shift in x has to come from the layout.
        EXPECT_EQ(cut->geometry().translated(-100, -80), before);
    });
}

TEST_F(Karto2WindowTest, ScreenshotOfTheWindowInOriginMode)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    // Without the variable the picture goes to a temporary folder, so the test runs the same way
    // and still proves that the window can be drawn and saved.
    const std::string dir = folder ? std::string(folder) : temp.path;
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &m_Data, nullptr, &m_Driver);
    bool saved = false;
    Run(dialog, [&](QWidget* w) {
        auto* pane = dynamic_cast<CQV_MivoCutSettings2Pane_General4_DovrelKarto2*>(dialog.m_pPaneGeneral);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->OnCutModeChanged(1));
        // The mode was set by calling the pane and not through the list, so the list is brought in
        // line for the picture.
        pane->m_comboCutMode.SetCurSel(1);
        w->resize(900, 640);
        QApplication::processEvents();
        saved = w->grab().save(QString::fromStdString(dir + "/cut_settings_karto2.png"));
    });
    EXPECT_TRUE(saved);
}

TEST(KartoPane, AnUnreachableCutterIsReportedByTheWorkspaceForItsKind)
{
    QV_TestQtApp();
    KartoErrorWorkspace workspace;
    CQV_MivoData data(nullptr);
    CQV_MivoCutter_DovrelKarto2 cutter;
    cutter.m_Kind = 60;
    KartoLaserDriver driver(&cutter);
    driver.m_bCanOpen = false;
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(&workspace, &data, nullptr, &driver);
    // The unscripted pane is used here, so that a failed open takes the real route through the
    // dialog to the workspace. The dialog is never run; it only links the two.
    CQV_MivoCutSettings2Pane_General4_DovrelKarto2 pane(&dialog, &data, &driver);
    EXPECT_FALSE(pane.OnCutModeChanged(2));
    // Exactly one report is expected: the cutter's kind 60 paired with the error code that
    // OpenForControl() set.
    EXPECT_EQ(workspace.m_Reports, (std::vector<std::pair<int64_t, int64_t>>{{60, MIVO_DEVICE_ERR_OPEN}}));
}

TEST(KartoWindow, PicturesOfThePictureButtonsAreInTheBundle)
{
    QV_TestQtApp();
    for (const char* name : {"targetmode.icns", "play.icns", "pause.icns"})
        EXPECT_FALSE(QV_BundleIcon(name).isNull()) << name;
}

} // namespace

// A real press on the preview in target mode reaches the laser: the view's point is
// turned into the mat position the press hit.
TEST_F(Karto2WindowTest, PressOnThePreviewInTargetModeMovesTheLaserThere)
{
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &m_Data, nullptr, &m_Driver);
    Run(dialog, [&](QWidget* w) {
        auto* pane = dynamic_cast<CQV_MivoCutSettings2Pane_General4_DovrelKarto2*>(dialog.m_pPaneGeneral);
        auto* target = w->findChild<QPushButton*>("bTgt");
        auto* view = w->findChild<QWidget*>("uPrv");
        ASSERT_TRUE(pane && target && view);
        w->resize(900, 640);
        QApplication::processEvents();
        ASSERT_TRUE(pane->OnCutModeChanged(1));
        target->click();
        ASSERT_TRUE(dialog.m_preview.IsTargetMode());
        double vx = 0, vy = 0;
        // Converted after the resize was processed, so that the view point belongs to the layout
        // the click will meet.
        dialog.m_preview.MatToView(1.5, 2.25, &vx, &vy);
        m_Driver.m_Recording.m_Sent.clear();
        mivora_test::ClickAt(view, QPointF(vx, vy));
        // Within a pixel of the point (1000 units an inch): the press lands on a whole pixel.
        const double pixel = 1000.0 / (96.0 * dialog.m_preview.GetZoom());
        // Origin mode: the point itself, with the model's blade origin (0, 812) added.
        const std::regex move(";PU([0-9]+),([0-9]+);");
        // The match object refers into m_Sent, so both numbers are read before the string is
        // cleared. regex_match() needs the whole string to fit, which also proves that a single
        // move was sent.
        std::smatch m;
        ASSERT_TRUE(std::regex_match(m_Driver.m_Recording.m_Sent, m, move)) << m_Driver.m_Recording.m_Sent;
        // At zoom 1 a pixel is 1000 / 96, about 10.4 units; the extra unit allows for rounding to
        // whole units.
        EXPECT_NEAR(std::stod(m[1].str()), 1500, pixel + 1);
        EXPECT_NEAR(std::stod(m[2].str()), 2250 + 812, pixel + 1);
        // Out of target mode a press moves nothing.
        target->click();
        ASSERT_FALSE(dialog.m_preview.IsTargetMode());
        m_Driver.m_Recording.m_Sent.clear();
        mivora_test::ClickAt(view, QPointF(vx, vy));
        EXPECT_EQ(m_Driver.m_Recording.m_Sent, "");
    });
}
