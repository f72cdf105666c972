// Which window each cutter kind reaches, how the runners pair with the factories,
// and that every word a send can show is a sentence, never a bare number.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/ui/cut/CQV_MivoCutSettings2Brands.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// A cutter of a chosen kind that carries its own settings. Without a device, CreateDevice returns
// null and a send stops there, after the handler table has been filled.
class HandlersTestCutter : public CQV_MivoCutter {
public:
    explicit HandlersTestCutter(int32_t kind, bool withDevice = true) : m_Settings(this, "Test"), m_bDevice(withDevice)
    {
        m_Kind = kind;
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 0; }
    // A new driver for each call, handed over to the caller; the cutter keeps no pointer to it.
    CQV_MivoDevice* CreateDevice() override { return m_bDevice ? new CQV_MivoDevice : nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
    bool m_bDevice;
};

// Records which runner the controller chose for which window, and runs nothing.
class HandlersTestWorkspace : public mivora_test::TestWorkspace {
public:
    // The common end of the Show overrides below. A null window is logged with " (none)" and
    // answered with false, as when nothing could be shown; a real one is logged, deleted and
    // answered with true.
    bool Record(const char* pRunner, CQV_MivoCutterWindow* pDialog)
    {
        m_Runs.push_back(std::string(pRunner) + (pDialog ? "" : " (none)"));
        if (!pDialog)
            return false;
        // Dereferencing gives the type of the object itself and not of the pointer, so it has to
        // be read before the window is deleted.
        m_Types.push_back(typeid(*pDialog).name());
        QV_DeleteDialog(pDialog);
        return true;
    }
    bool ShowCutSettingsWindow(CQV_MivoCutterWindow* p) override { return Record("cut settings", p); }
    bool ShowSpareCutSettingsDialog(CQV_MivoCutterWindow* p) override { return Record("spare cut settings", p); }
    bool ShowCutSettingsWindowKarto1(CQV_MivoCutterWindow* p) override { return Record("karto1 cut settings", p); }
    bool ShowCutSettingsWindowKarto2(CQV_MivoCutterWindow* p) override { return Record("karto2 cut settings", p); }
    bool ShowSparePrint2CutDialog(CQV_MivoCutterWindow* p) override { return Record("spare print and cut", p); }
    bool ShowSpareCalibrateEditDialog(CQV_MivoCutterWindow* p) override { return Record("spare calibrate edit", p); }
    bool ShowHpglCalibrateWindow(CQV_MivoCutterWindow* p) override { return Record("calibrate", p); }
    // One entry per call, while m_Types grows only when there was a window; the two lists need not
    // line up by index.
    std::vector<std::string> m_Runs;
    std::vector<std::string> m_Types;
};

class CutHandlersTest : public ::testing::Test {
protected:
    // The tests compare texts looked up by id, so the strings have to be loaded first. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
    }
    // Ten ASCII letters are the least that passes. "3270" has none and "Error 3001" has five, so
    // neither a bare number nor a short label with one counts as a sentence.
    static bool HasWords(const std::string& text)
    {
        int letters = 0;
        for (char c : text)
            letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return letters >= 10;
    }
};

TEST_F(CutHandlersTest, EachKindOpensItsOwnItsFamilysOrTheBaseWindow)
{
    // A type_info cannot be copied, so a row refers to it; the objects behind typeid last for the
    // whole program. The last row lists kinds that get the base window.
    const struct {
        std::vector<int32_t> kinds;
        const std::type_info& window;
    } rows[] = {
        {{58}, typeid(CQV_MivoCutSettings2DovrelKarto1Dialog)},
        {{59, 60}, typeid(CQV_MivoCutSettings2DovrelKarto2Dialog)},
        {{18}, typeid(CQV_MivoCutGraphtec2Dialog)},
        {{48}, typeid(CQV_MivoCutRoland2Dialog)},
        {{21}, typeid(CQV_MivoCutFoison2Dialog)},
        {{29}, typeid(CQV_MivoCutKnkForce2Dialog)},
        {{33}, typeid(CQV_MivoCutMasterVinylCutter2Dialog)},
        {{54, 55, 56, 57, 68}, typeid(CQV_MivoCutSilhouette2Dialog)},
        {{61}, typeid(CQV_MivoCutSilverBullet2Dialog)},
        {{65}, typeid(CQV_MivoCutUSCutter2Dialog)},
        {{2, 4, 10, 13, 30, 37, 41, 71}, typeid(CQV_MivoCutSettings2Dialog)},
    };
    // One controller and one device serve all the kinds in turn, so a choice carried over from the
    // kind before would show up as a wrong window type.
    HandlersTestWorkspace workspace;
    CQV_MivoCutUI controller(&workspace);
    CQV_MivoDevice device;
    for (const auto& row : rows) {
        for (int32_t kind : row.kinds) {
            SCOPED_TRACE(kind);
            HandlersTestCutter cutter(kind);
            // The cutter lives for one pass only, while the device and the controller outlive it.
            // Both are pointed at the new one before they are used.
            device.BindCutter(&cutter);
            controller.m_pCutter = &cutter;
            controller.InitJobContext(&cutter);
            CQV_MivoCutterWindow* window =
                controller.CreateCutSettingsDialog(&workspace, nullptr, &controller.m_JobList, &device);
            ASSERT_NE(window, nullptr);
            // Compares the exact type: a window derived from the base dialog does not satisfy the
            // base row.
            EXPECT_EQ(typeid(*window), row.window);
            EXPECT_EQ(window->m_pCutUI, &controller);
            EXPECT_EQ(window->m_pCutter, &cutter);
            // The window was created but not run, so no runner disposes of it.
            QV_DeleteDialog(window);
        }
    }
    // The last cutter went out of scope with its loop, and the controller must not enter its
    // destructor still pointing to it.
    controller.m_pCutter = nullptr;
}

TEST_F(CutHandlersTest, CutSettingsStepsRunTheirWindowThroughTheirRunner)
{
    using C = CQV_MivoCutUI;
    const struct {
        int32_t kind;
        // A pointer to member function, so that a row can name a step and call it directly,
        // without a send around it.
        C::ShowHandler show;
        const char* runner;
    } rows[] = {
        {2, &C::ShowCutSettings, "cut settings"},
        {54, &C::ShowCutSettingsSilhouette, "cut settings"},
        {58, &C::ShowCutSettingsKarto1, "karto1 cut settings"},
        {59, &C::ShowCutSettingsKarto2, "karto2 cut settings"},
        // The spare runners once showed nothing, and the send stopped without a word.
        {10, &C::ShowCutSettingsKind10, "spare cut settings"},
        {18, &C::ShowCutSettingsGraphtec, "spare cut settings"},
        {48, &C::ShowCutSettingsRoland, "spare cut settings"},
        {13, &C::ShowCutSettingsSpare, "spare cut settings"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        HandlersTestWorkspace workspace;
        CQV_MivoCutUI controller(&workspace);
        HandlersTestCutter cutter(row.kind);
        CQV_MivoDevice device;
        device.BindCutter(&cutter);
        controller.m_pCutter = &cutter;
        // The true comes from Record and travels back through the step, so it also proves that a
        // window was created.
        EXPECT_TRUE((controller.*row.show)(&workspace, nullptr, &controller.m_JobList, &device));
        // Compares the whole list: a second runner called after the right one would fail too.
        EXPECT_EQ(workspace.m_Runs, std::vector<std::string>{row.runner});
        // The cutter is declared after the controller and so destroyed first; the pointer is
        // cleared before that happens.
        controller.m_pCutter = nullptr;
    }
}

TEST_F(CutHandlersTest, StepsWithoutAWindowSaySoInWords)
{
    using C = CQV_MivoCutUI;
    // These steps hand a null window to their runner. Record notes it and answers false, which the
    // step has to pass on.
    const struct {
        C::ShowHandler show;
        const char* runner;
    } rows[] = {
        {&C::ShowKnkForcePrint2Cut, "spare print and cut (none)"},
        {&C::ShowKnkForcePrint2CutAlt, "spare print and cut (none)"},
        {&C::ShowPazzlesVuePrint2Cut, "spare print and cut (none)"},
        {&C::ShowSparePrint2Cut, "spare print and cut (none)"},
        {&C::ShowSilhouettePrint2Cut, "spare print and cut (none)"},
        {&C::ShowSilhouetteCalibrateEdit, "spare calibrate edit (none)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.runner);
        HandlersTestWorkspace workspace;
        CQV_MivoCutUI controller(&workspace);
        // No cutter is set and no device given, so these steps must get by without either.
        EXPECT_FALSE((controller.*row.show)(&workspace, nullptr, &controller.m_JobList, nullptr));
        EXPECT_EQ(workspace.m_Runs, std::vector<std::string>{row.runner});
    }

    // Through a send: the calibration of a kind whose window is not built yet ends
    // with a sentence, where it once stopped without one.
    mivora_test::ScriptedMessageBoxes boxes;
    HandlersTestWorkspace workspace;
    CQV_MivoCutUI controller(&workspace);
    // This cutter does supply a device, so the send gets past the driver and as far as the
    // calibration window.
    HandlersTestCutter cutter(13);
    controller.Calibrate(&cutter);
    EXPECT_EQ(workspace.m_Runs, std::vector<std::string>{"calibrate (none)"});
    ASSERT_EQ(boxes.GetCount(), 1u);
    CQV_String expected(3270ul);
    EXPECT_EQ(boxes.GetShown()[0].text, expected.GetString());
    EXPECT_TRUE(HasWords(boxes.GetShown()[0].text));
    EXPECT_EQ(boxes.GetShown()[0].title, "Cut");
    // A send that ends without a window has to give up the busy state as well.
    EXPECT_FALSE(controller.IsBusy());
}

// Two controllers hold the same table, field by field.
bool HandlersSameTable(const CQV_MivoCutUI& a, const CQV_MivoCutUI& b)
{
    // Pointers to member functions are not tied to an object, so they compare equal across
    // controllers. The state at the end is compared only for presence, as two controllers need not
    // share one object. A handler added to the table has to be added here too, or a stale one
    // would pass unseen.
    return a.m_pfnBegin == b.m_pfnBegin && a.m_pfnShowCutSettings == b.m_pfnShowCutSettings &&
           a.m_pfnShowCutterSettings == b.m_pfnShowCutterSettings && a.m_pfnShowTestCut == b.m_pfnShowTestCut &&
           a.m_pfnShowPrintAndCut == b.m_pfnShowPrintAndCut &&
           a.m_pfnShowPrintAndCutAlt == b.m_pfnShowPrintAndCutAlt && a.m_pfnShowCalibrate == b.m_pfnShowCalibrate &&
           a.m_pfnShowCalibrateEdit == b.m_pfnShowCalibrateEdit &&
           a.m_pfnShowCalibrateAlt == b.m_pfnShowCalibrateAlt && a.m_pfnShowMatOrigin == b.m_pfnShowMatOrigin &&
           a.m_pfnShowSetOrigin == b.m_pfnShowSetOrigin && a.m_pfnShowReplaceTool == b.m_pfnShowReplaceTool &&
           a.m_pfnBeginJobs == b.m_pfnBeginJobs && a.m_pfnNextJob == b.m_pfnNextJob &&
           (a.m_pPrint2CutState != nullptr) == (b.m_pPrint2CutState != nullptr);
}

TEST_F(CutHandlersTest, ASendWithAnotherKindKeepsNoHandlerOfTheEarlierOne)
{
    // Each pair is an earlier and a later kind. With 58 then 10, for example, the karto1 step of
    // the first send must give way to the spare one.
    const std::pair<int32_t, int32_t> sends[] = {{58, 10}, {59, 1},  {54, 48}, {29, 30},
                                                 {37, 18}, {10, 60}, {72, 2},  {18, 0}};
    for (const auto& [first, second] : sends) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        mivora_test::ScriptedMessageBoxes boxes;
        HandlersTestWorkspace workspace;
        CQV_MivoCutUI controller(&workspace);
        // Cutters without a driver: each send fills the table and stops at the driver.
        HandlersTestCutter earlier(first, false), later(second, false);
        // With no driver to run, no window opens; what stays behind is the table, which the second
        // send has to replace completely.
        controller.Cut(&earlier, 0);
        controller.Cut(&later, 0);
        // The measure is a controller that has seen only the second cutter. Whatever the first
        // send left in the other one shows as a difference.
        CQV_MivoCutUI fresh(&workspace);
        fresh.InitJobContext(&later);
        EXPECT_TRUE(HandlersSameTable(controller, fresh));
        EXPECT_FALSE(controller.IsBusy());
    }
}

TEST_F(CutHandlersTest, ErrorBoxesOfTheCutFlowHoldWords)
{
    mivora_test::ScriptedMessageBoxes boxes;
    HandlersTestWorkspace workspace;
    // A silent cutter and a pulled cable.
    workspace.ShowCutterError(58, 13, nullptr);
    workspace.ShowCutterError(58, 20, nullptr);
    // The cancelled cut, as the controller says it.
    CQV_MessageBoxOptions box(nullptr, 1025, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&box, 3005, 3000);
    // One box per call, in the order of the calls; the indexes used further down depend on both.
    ASSERT_EQ(boxes.GetCount(), 3u);
    for (const auto& shown : boxes.GetShown()) {
        SCOPED_TRACE(shown.text);
        EXPECT_TRUE(HasWords(shown.text));
        EXPECT_TRUE(shown.title == "Cut" || shown.title == "Error");
    }
    // Looks for a part of the sentence, so the rest of the wording may change.
    EXPECT_NE(boxes.GetShown()[0].text.find("did not answer"), std::string::npos);
    EXPECT_NE(boxes.GetShown()[1].text.find("connection"), std::string::npos);
    // A missing cutter has its own window, whose message has words too.
    std::string message;
    // ShowCutterError blocks while its window is open, so the window has to be read and closed
    // from a timer that fires within its modal loop.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        auto* label = w ? w->findChild<QLabel*>("sMsg") : nullptr;
        auto* ok = w ? w->findChild<QPushButton*>("bOk") : nullptr;
        // The window may not be up yet, or may lack these two controls; the next tick looks again.
        if (!label || !ok)
            return;
        // Stopped before the click, so that no later tick finds the window again while it closes.
        poll.stop();
        // Read before the click, which closes the window.
        message = label->text().toStdString();
        ok->click();
    });
    poll.start();
    workspace.ShowCutterError(58, 19, nullptr);
    // Covers the case that no window came up. The message is then still empty and the searches
    // below fail.
    poll.stop();
    EXPECT_NE(message.find("could not be found"), std::string::npos);
    EXPECT_TRUE(HasWords(message));
    // Still three: this error uses its own window and adds no message box.
    EXPECT_EQ(boxes.GetCount(), 3u);
}

TEST_F(CutHandlersTest, ARefusedNetworkCutLeavesTheTableOfTheSendBefore)
{
    // The gate stands in front of the table's refill: a refused message changes nothing.
    mivora_test::ScriptedMessageBoxes boxes;
    HandlersTestWorkspace workspace;
    CQV_MivoCutUI controller(&workspace);
    // Neither has a driver, so the first send fills the table for kind 58 and goes no further.
    HandlersTestCutter karto(58, false), other(10, false);
    controller.Cut(&karto, 0);
    CQV_MivoLocalNetworkCommand_CutJob message;
    CUT_MESSAGE_ORIGIN stranger;
    // The origin is left as constructed, and the gate refuses it. Had the refill come before the
    // gate, the table would now be that of kind 10 and differ from the fresh one for kind 58.
    EXPECT_FALSE(controller.CutPreparedJob(&other, &message, CQV_MivoCutUI::kModePreparedJob, stranger));
    CQV_MivoCutUI fresh(&workspace);
    fresh.InitJobContext(&karto);
    EXPECT_TRUE(HandlersSameTable(controller, fresh));
    // Counts for the whole test: neither the driverless send nor the refusal raises a box.
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(CutHandlersTest, AnIdWithoutTextReadsAsASentenceNamingIt)
{
    // Pins the boxes that showed a bare number for an id the language file lacks.
    mivora_test::ScriptedMessageBoxes boxes;
    // Two routes to a box are tried, one without options and one with them. In both the last
    // argument is the id without a text, which the box then has to name.
    Mivo_MessageBoxId(nullptr, 10000, 3001);
    CQV_MessageBoxOptions box(nullptr, 1025, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&box, 3009, 3010);
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Error");
    EXPECT_NE(boxes.GetShown()[0].text.find("3001"), std::string::npos);
    EXPECT_TRUE(HasWords(boxes.GetShown()[0].text));
    EXPECT_EQ(boxes.GetShown()[1].title, "Message");
    EXPECT_NE(boxes.GetShown()[1].text.find("3010"), std::string::npos);
    EXPECT_TRUE(HasWords(boxes.GetShown()[1].text));
}

TEST_F(CutHandlersTest, OneDeviceTaskAtATimeAndASecondIsRefusedInWords)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // Written on the main thread and read by the task's worker, hence atomic.
    std::atomic<bool> release{false};
    // secondAnswer starts as true and busyDuring as false, the opposite of what is expected, so a
    // callback that did not run cannot pass.
    bool secondRan = false, secondAnswer = true, busyDuring = false;
    // The second task is asked for while the first holds the driver.
    QTimer::singleShot(100, [&] {
        // Runs on the main thread, in the events handled while the first call waits for its
        // worker. That call has not returned yet.
        busyDuring = Mivo_IsDeviceWorkRunning();
        secondAnswer = Mivo_RunKartoDeviceWork(nullptr, 3279, nullptr, [&](CQV_MivoProgress*) { secondRan = true; });
        // Set last, so the first task still holds the driver through both checks above.
        release = true;
    });
    // The task spins until the callback releases it. On the main thread it would hold up the very
    // timer it waits for and not end.
    const bool first = Mivo_RunKartoDeviceWork(nullptr, 3279, nullptr, [&](CQV_MivoProgress*) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_TRUE(first);
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(secondAnswer);
    EXPECT_FALSE(secondRan);
    // The running state must be cleared by the time the call returns, not some time later.
    EXPECT_FALSE(Mivo_IsDeviceWorkRunning());
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3283ul).GetString());
    EXPECT_TRUE(HasWords(boxes.GetShown()[0].text));
    // Free again once the first has ended.
    EXPECT_TRUE(Mivo_RunKartoDeviceWork(nullptr, 3279, nullptr, nullptr));
}

// A driver whose mat load waits on the cutter as a real one does, looking at the
// cancel flag; it notes the thread it ran on (the send deletes it at its end).
struct HandlersMatRecord {
    // Kept outside the device, which is gone by the time the test reads the results. The fields
    // are atomic because the mat load runs on a worker thread.
    std::atomic<bool> onWorker{false};
    std::atomic<bool> loaded{false};
};

class HandlersMatDevice : public CQV_MivoDevice {
public:
    explicit HandlersMatDevice(HandlersMatRecord* pRecord) : m_pRecord(pRecord) {}
    // Lets the open succeed without a cutter, so that the flow reaches the mat load.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override { return true; }
    bool LoadMat() override
    {
        m_pRecord->onWorker = !QV_IsMainThread();
        // True when the whole wait has passed and false when a cancel cut it short. The wait has
        // to be long enough for the progress window to appear and its button to be pressed.
        m_pRecord->loaded = SleepUnlessCancelled(1500);
        return m_pRecord->loaded;
    }
    HandlersMatRecord* m_pRecord;
};

TEST_F(CutHandlersTest, TheMatAnswerLoadsOnAWorkerBehindTheProgressWindow)
{
    // Built inside the test and not as a static table, because the text of the first row is looked
    // up by id and needs the strings that SetUp loads.
    const struct {
        const char* name;
        bool cancel;
        std::vector<std::string> boxes;
    } cases[] = {
        // Loaded: the send goes on to its cut window (this kind has none, said in words).
        {"loaded", false, {CQV_String(3270ul).GetString()}},
        // Cancelled: one box says so, and the send ends.
        {"cancelled", true, {"Loading the mat was cancelled. Check the cutter before you go on."}},
    };
    // The scale is static and shared by the devices, so it is put back at the end for the tests
    // that follow.
    const int64_t scale = CQV_MivoDevice::s_nSleepScale;
    CQV_MivoDevice::s_nSleepScale = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::ScriptedMessageBoxes boxes;
        HandlersTestWorkspace workspace;
        CQV_MivoCutUI controller(&workspace);
        HandlersTestCutter cutter(1);
        // This and the next lines set up what the earlier part of a send would have left, so that
        // the test can start right at the mat answer.
        controller.InitJobContext(&cutter);
        controller.m_pCutter = &cutter;
        HandlersMatRecord record;
        // Handed to the controller: the send deletes the device, so the test does not, and reads
        // the record instead.
        controller.m_pDevice = new HandlersMatDevice(&record);
        // The longest pause between two ticks of a 10 ms timer on the main thread. If the mat load
        // ran there, its wait would appear as a gap of about 1.5 s, far above the half second
        // allowed below.
        double longestGap = 0;
        auto last = std::chrono::steady_clock::now();
        bool sawWindow = false;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
            // Takes a visible window holding both a pbCt and a bCancel child for the progress
            // window. A disabled button is passed over until a later tick.
            for (QWidget* t : QApplication::topLevelWidgets()) {
                auto* cancel = t->isVisible() && t->findChild<QWidget*>("pbCt") ? t->findChild<QPushButton*>("bCancel")
                                                                                 : nullptr;
                if (!cancel || !cancel->isEnabled())
                    continue;
                sawWindow = true;
                if (c.cancel)
                    cancel->click();
            }
        });
        tick.start();
        // Blocks until the send has ended; the ticks arrive from the event loop that runs
        // meanwhile.
        controller.OnMatAnswer(QV_RESULT_NO);
        tick.stop();
        EXPECT_TRUE(record.onWorker.load());
        EXPECT_TRUE(sawWindow);
        // Held by the mat wait, the window would miss its events for seconds; how smooth
        // they come is for the benchmarks.
        EXPECT_LT(longestGap, 0.5);
        EXPECT_EQ(record.loaded.load(), !c.cancel);
        // The whole list is compared, so a box too many fails as much as a missing one.
        std::vector<std::string> texts;
        for (const auto& shown : boxes.GetShown())
            texts.push_back(shown.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_FALSE(Mivo_IsDeviceWorkRunning());
        controller.m_pCutter = nullptr;
    }
    CQV_MivoDevice::s_nSleepScale = scale;
}

} // namespace
