// The GCC test-cut window on a fake cutter on a pseudo-terminal: the bytes of a test
// cut for each tool mode and blade-offset choice, the pattern drawn by hp2xx, Cancel
// putting back the settings of the opening after two cuts, OK keeping them, a cutter
// that cannot be reached said in words, Cancel of the progress window during the
// cut's wait, and a picture of the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/cutter/CQV_MivoCutterTestCutDialog.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Draws the cross first and the outline second. Each arm runs from 86 to 314, so it is 228 units
// long and centred on 200, the middle of the 0 to 400 square. The hp2xx test checks these same
// figures, so a change here needs a change there.
constexpr const char* kPattern =
    "PU86,200;PD314,200;PU200,86;PD200,314;PU0,0;PD0,400;PD400,400;PD400,0;PD0,0;PU;PG;";

// Choices 1 to 7 pick their own entry, for example 3 gives "TO0.275;". Anything else, such as 0, 8
// or a negative number, falls back to "TO0.000;", so the table is not read out of bounds.
const char* OffsetCommand(int64_t choice)
{
    static const char* const table[] = {"TO0.000;", "TO0.175;", "TO0.250;", "TO0.275;",
                                        "TO0.300;", "TO0.500;", "TO0.750;", "TO1.000;"};
    return choice >= 1 && choice <= 7 ? table[choice] : table[0];
}

// An empty condition means the step is ready as soon as the window exists. Both functions receive
// the test-cut window itself, not a message box or progress window lying over it.
struct Step {
    std::function<bool(QWidget*)> when;
    std::function<void(QWidget*)> then;
};

// Runs the steps inside the modal run, each once its condition holds.
int64_t RunWindow(CQV_MivoCutterTestCutDialog& dialog, std::vector<Step> steps)
{
    // The steps and the index of the next one are shared between the timer's lambda and this
    // function, which reads the index again after the modal run to see whether every step was
    // reached.
    auto state = std::make_shared<std::pair<std::vector<Step>, size_t>>(std::move(steps), 0);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto* timer = new QTimer;
    timer->setInterval(10);
    // DoModal blocks this function, so the script has to be driven from the event loop: each tick
    // looks at one step and runs it if its condition holds. The lambda refers to the caller's
    // dialog, so the timer must not outlive this call.
    QObject::connect(timer, &QTimer::timeout, [state, clock, timer, &dialog] {
        if (state->second >= state->first.size()) {
            timer->stop();
            return;
        }
        // No widget exists until the dialog has built its implementation, so early ticks see null
        // and simply wait for a later one.
        QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        // The ten seconds cover the whole script, not each step, because the clock is started
        // once. Without this limit a condition that stays false would leave the test hanging in
        // DoModal.
        if (clock->elapsed() > 10000) {
            ADD_FAILURE() << "step " << state->second << " never became ready";
            // Marking all steps as done stops further ticks from acting and keeps the check after
            // DoModal from reporting the same failure twice.
            state->second = state->first.size();
            // A modal window lying over the dialog is closed first, so that its own event loop
            // does not hold up the end of the dialog.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
                modal->close();
            dialog.EndDialog(-2);
            return;
        }
        Step& step = state->first[state->second];
        if (!w || (step.when && !step.when(w)))
            return;
        // The step counts as done before its action runs, so a tick arriving during a long action
        // could not start it a second time.
        ++state->second;
        step.then(w);
    });
    timer->start();
    // Returns only when the window ends, with the code it ended with: 'ok  ' after OK, 'not!'
    // after Cancel, or -2 when the time limit above ended it.
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutterTestCutDialog::kController, nullptr,
                                        CQV_MivoCutterTestCutDialog::kDialogNumber, nullptr);
    // Steps left when the window ended must not reach it after it is gone.
    if (state->second < state->first.size())
        ADD_FAILURE() << "the window ended before step " << state->second;
    delete timer;
    return code;
}

// Finds the button by its Qt object name. A missing button is a fatal failure, but that leaves
// only this helper: the calling step carries on with its next statement.
void Click(QWidget* w, const char* name)
{
    QAbstractButton* b = w->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Gives each test its own fake serial line, cutter and device, with the cutter made current in the
// user's cutter list. The members are destroyed in reverse order, so the line outlives the cutter
// and the device that use its path.
class TestCutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        // Zero takes the device's waits out of the tests. The value is static and would leak into
        // later tests, so TearDown sets it back to 1.
        CQV_MivoDevice::s_nSleepScale = 0;
        // The list is looked up before it is created, so one that already exists is reused.
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Cutter);
        m_pList->SetCurrent(&m_Cutter);
        // The port is pointed at the fake line before the device is created from the cutter.
        mivora_test::UsePenOnSerialLine(m_Cutter, m_Line.Path());
        m_pDevice.reset(m_Cutter.CreateDevice());
        ASSERT_NE(m_pDevice, nullptr);
    }
    void TearDown() override
    {
        // The device goes first, while its cutter is still whole and listed. The cutter is a
        // member of the fixture, so it must leave the list before the fixture is destroyed.
        m_pDevice.reset();
        m_pList->Remove(&m_Cutter, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    // Hands out the cutter's live settings, so a test that writes through it changes what the
    // window opens with and what the next cut uses.
    CQV_MivoCutterSettings& Settings() { return *m_Cutter.GetSettings(); }
    // Builds the bytes of one cut from the tool data as stored now. Speed is sent times 3 and
    // pressure times 5, so a stored speed of 4 gives "VS12;". Quality 1 gives "AS0.7;" and any
    // other value "AS0.2;".
    std::string Expected(const CQV_MivoCutterSettingsToolData& t) const
    {
        return std::string("IN;PA;SP0;") + (t.m_nQuality == 1 ? "AS0.7;" : "AS0.2;") +
               OffsetCommand(t.m_nBladeOffsetIndex) + "VS" + std::to_string(t.m_nSpeed * 3) + ";FS" +
               std::to_string(t.m_nPressure * 5) + ";" + kPattern;
    }
    // A blade in its holder, so that the window offers the offset choices.
    void UseBlade() { mivora_test::UseStandardBlade(Settings()); }
    // Both must hold: the dialog no longer counts itself as cutting and its worker has finished.
    // Steps after a cut wait for this before they read settings or click again.
    static bool Idle(CQV_MivoCutterTestCutDialog& d) { return !d.IsCutting() && !d.GetWorker().IsBusy(); }

    FakeKartoCutter m_Line;
    CQV_MivoCutter_Gcc m_Cutter;
    CQV_MivoCutterList* m_pList = nullptr;
    std::unique_ptr<CQV_MivoDevice> m_pDevice;
};

} // namespace

TEST_F(TestCutWindowTest, CutSendsTheToolCommandsThenThePatternForEachModeAndOffsetChoice)
{
    mivora_test::ScriptedMessageBoxes boxes;
    UseBlade();
    // Two modes times eight choices make sixteen windows, each with a single cut.
    for (int64_t mode = 0; mode <= 1; ++mode)
        for (int64_t choice = 0; choice <= 7; ++choice) {
            // Mode and choice are stored before the window opens, so a choice the list does not
            // offer is still in the settings and has to survive the cut and OK.
            Settings().m_Tool0.m_nQuality = mode;
            Settings().m_Tool0.m_nBladeOffsetIndex = choice;
            // Bytes of the previous round are dropped, so the comparison below covers exactly one
            // cut.
            m_Line.ClearReceived();
            CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
            int listed = 0;
            const int64_t code = RunWindow(dialog, {{nullptr,
                                                     [&](QWidget* w) {
                                                         // The choice as the user makes it in the window.
                                                         auto* list = w->findChild<QComboBox*>("mBof");
                                                         ASSERT_NE(list, nullptr);
                                                         listed = list->count();
                                                         if (choice < listed) {
                                                             list->setCurrentIndex(int(choice));
                                                             // QComboBox sends activated only for a choice made
                                                             // by the user, not for setCurrentIndex, so the
                                                             // signal is sent by hand.
                                                             emit list->activated(int(choice));
                                                         }
                                                         Click(w, "bCut");
                                                     }},
                                                    {[&](QWidget*) { return Idle(dialog); },
                                                     [](QWidget* w) { Click(w, "bOk"); }}});
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
            const CQV_MivoCutterSettingsToolData& t = Settings().m_Tool0;
            EXPECT_EQ(m_Line.ReceivedWhenQuiet(), Expected(t)) << "mode " << mode << " choice " << choice;
            EXPECT_EQ(t.m_nQuality, mode);
            EXPECT_EQ(t.m_nBladeOffsetIndex, choice) << listed << " choices listed";
        }
    // A stored choice past the list (none the window offers) sends no offset.
    Settings().m_Tool0.m_nBladeOffsetIndex = 8;
    m_Line.ClearReceived();
    // The device is asked directly, without a window, so the stored 8 reaches it as it is.
    EXPECT_TRUE(m_pDevice->TestCut(nullptr));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), Expected(Settings().m_Tool0));
    // Expected() has the same fallback built in, so the zero offset is also looked for by its
    // literal text.
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("TO0.000;"), std::string::npos);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(TestCutWindowTest, PatternIsASquareWithACentredCrossAsHp2xxDrawsIt)
{
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    RunWindow(dialog, {{nullptr, [](QWidget* w) { Click(w, "bCut"); }},
                       {[&](QWidget*) { return Idle(dialog); }, [](QWidget* w) { Click(w, "bOk"); }}});
    mivora_test::TempDir dir;
    const std::string plt = dir.path + "/test.plt", out = dir.path + "/test.svg";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before hp2xx reads it.
    std::ofstream(plt, std::ios::binary) << m_Line.ReceivedWhenQuiet();
    // hp2xx draws the bytes; the check reads its picture back in plotter units.
    ASSERT_EQ(mivora_test::RunCommand("hp2xx -q -m svg -f '" + out + "' '" + plt + "' 2>&1"), "");
    // The script prints measured sizes and how far each arm lies off centre. 228.0 is 314 minus 86
    // from the pattern, and 0.0 means the arm is centred.
    EXPECT_EQ(mivora_test::RunCommand("/usr/bin/python3 '" +
                                      std::string(MivoraTestPath("tests/app/ui/hp2xx_test_cut_check.py")) + "' '" +
                                      out + "'"),
              "square 400.0 x 400.0; across 228.0 off 0.0; down 228.0 off 0.0\n");
}

TEST_F(TestCutWindowTest, CancelAfterTwoCutsPutsBackTheSettingsOfTheOpening)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // A known starting speed, different from both slider values used below, so that each cut has a
    // change to store.
    Settings().m_Tool0.m_nSpeed = 4;
    const int64_t speedAtOpening = Settings().m_Tool0.m_nSpeed;
    int64_t afterFirst = 0, afterSecond = 0;
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    auto setSpeed = [](QWidget* w, int value) {
        QSlider* s = w->findChild<QSlider*>("slSp");
        ASSERT_NE(s, nullptr);
        s->setValue(value);
    };
    // The slider is moved and a cut made twice, and the stored speed is read once each cut is
    // idle. Cancel must then go back past both cuts, not just to the values of the first.
    const int64_t code = RunWindow(
        dialog, {{nullptr, [&](QWidget* w) { setSpeed(w, 6); Click(w, "bCut"); }},
                 {[&](QWidget*) { return Idle(dialog); },
                  [&](QWidget* w) { afterFirst = Settings().m_Tool0.m_nSpeed; setSpeed(w, 7); Click(w, "bCut"); }},
                 {[&](QWidget*) { return Idle(dialog); },
                  [&](QWidget* w) { afterSecond = Settings().m_Tool0.m_nSpeed; Click(w, "bCancel"); }}});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    // The stored speeds are compared with each other and not with 6 and 7, so the test does not
    // depend on how slider positions map to speeds.
    EXPECT_NE(afterFirst, speedAtOpening) << "each cut stores what the window shows";
    EXPECT_NE(afterSecond, afterFirst);
    EXPECT_EQ(Settings().m_Tool0.m_nSpeed, speedAtOpening);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    // Shows that both cuts really went out with their own speed: a stored speed of 6, for
    // instance, would appear as "VS18;".
    EXPECT_NE(bytes.find("VS" + std::to_string(afterFirst * 3) + ";"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("VS" + std::to_string(afterSecond * 3) + ";"), std::string::npos) << bytes;
}

TEST_F(TestCutWindowTest, OkAfterACutKeepsTheValuesLastShown)
{
    mivora_test::ScriptedMessageBoxes boxes;
    Settings().m_Tool0.m_nSpeed = 4;
    int64_t shown = 0;
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    RunWindow(dialog, {{nullptr,
                        [&](QWidget* w) {
                            w->findChild<QSlider*>("slSp")->setValue(6);
                            Click(w, "bCut");
                        }},
                       {[&](QWidget*) { return Idle(dialog); },
                        [&](QWidget* w) {
                            w->findChild<QSlider*>("slSp")->setValue(5);
                            Click(w, "bOk");
                            // Read right after the click, while the modal run has not yet
                            // returned. The last check then proves that closing the window does
                            // not alter the value.
                            shown = Settings().m_Tool0.m_nSpeed;
                        }}});
    EXPECT_NE(shown, 4);
    EXPECT_EQ(Settings().m_Tool0.m_nSpeed, shown);
}

TEST_F(TestCutWindowTest, UnreachableCutterIsSaidInWordsAndTheWindowStays)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // The path is changed after the device was created, so the cut has to fail on the port as the
    // settings now name it.
    Settings().GetPortOfKind(QV_PORT_SERIAL)->strPath = "/nonexistent/tty-mivora-test";
    // Starts as true so that the test also fails if the second step is not reached.
    bool endedEarly = true;
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    const int64_t code =
        RunWindow(dialog, {{nullptr, [](QWidget* w) { Click(w, "bCut"); }},
                           {[&](QWidget*) { return Idle(dialog) && boxes.GetCount() > 0; },
                            [&](QWidget* w) {
                                endedEarly = !w->isVisible();
                                Click(w, "bCancel");
                            }}});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_FALSE(endedEarly);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, "No Cutter");
    EXPECT_NE(boxes.GetShown()[0].text.find("No cutter is connected"), std::string::npos);
}

TEST_F(TestCutWindowTest, ProgressWindowCancelEndsTheCutsWaitWithinASecond)
{
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDevice::s_nSleepScale = 5;  // the cut's wait after the pattern: five seconds
    // Stays at -1 if the last step does not run, which the check for at least 0 catches.
    qint64 took = -1;
    QElapsedTimer clock;
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    // Without a delay the progress window comes up at once, well inside the five-second wait.
    dialog.GetWorker().SetProgressDelayMs(0);
    RunWindow(dialog, {{nullptr, [](QWidget* w) { Click(w, "bCut"); }},
                       {[&](QWidget* w) {
                            QWidget* modal = QApplication::activeModalWidget();
                            return dialog.GetWorker().GetProgressShownCount() > 0 && modal && modal != w;
                        },
                        [&](QWidget*) {
                            QWidget* modal = QApplication::activeModalWidget();
                            // Timing starts just before the click, so it covers only the time from
                            // Cancel to idle. Less than 1000 ms cannot be the full five-second
                            // wait.
                            clock.start();
                            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                                if (b->isVisible())
                                    b->click();
                        }},
                       {[&](QWidget*) { return Idle(dialog); },
                        [&](QWidget* w) {
                            took = clock.elapsed();
                            Click(w, "bCancel");
                        }}});
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 1000) << "Cancel ended the wait";
    EXPECT_EQ(boxes.GetCount(), 0u) << "a cancel is not reported as a fault";
}

namespace {

// The shipped window whose controls refuse what they show, as the controls do for
// values they cannot store.
class RefusingTestCutDialog : public CQV_MivoCutterTestCutDialog {
public:
    using CQV_MivoCutterTestCutDialog::CQV_MivoCutterTestCutDialog;
    // Counts each request to store the values and refuses it, leaving the settings untouched.
    bool SaveToSettings() override
    {
        ++m_nAsked;
        return false;
    }
    int m_nAsked = 0;
};

} // namespace

TEST_F(TestCutWindowTest, RefusedValuesKeepTheWindowOpenAndCutNothing)
{
    mivora_test::ScriptedMessageBoxes boxes;
    RefusingTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    bool openAfter = false;
    // Cut and OK are both clicked in the first step. Whether the window is still open is checked
    // in a later tick, after the event loop has had the chance to close it.
    const int64_t code = RunWindow(dialog, {{nullptr,
                                             [&](QWidget* w) {
                                                 Click(w, "bCut");
                                                 Click(w, "bOk");
                                             }},
                                            {nullptr,
                                             [&](QWidget* w) {
                                                 openAfter = w->isVisible() && !dialog.IsCutting();
                                                 Click(w, "bCancel");
                                             }}});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_TRUE(openAfter);
    // One request from Cut and one from OK. Cancel must not ask, or the count would be 3.
    EXPECT_EQ(dialog.m_nAsked, 2);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
}

// Only the GCC line has the window: for another kind the workspace answers at once.
TEST_F(TestCutWindowTest, OtherKindsNeverShowTheWindow)
{
    mivora_test::TestWorkspace workspace;
    // The fixture's cutter is turned into another kind for this test only, and 13 is put back at
    // the end.
    m_Cutter.m_Kind = 2;
    auto* dialog = new CQV_MivoCutterTestCutDialog(&workspace, &m_Cutter, m_pDevice.get(), nullptr);
    std::string shown;
    // Fires only inside a modal run; gone with the guard once the call returned.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName().toStdString();
            modal->close();
        }
    });
    EXPECT_TRUE(workspace.ShowCutterTestCutWindow(dialog));
    // Still empty means the timer found no modal window, so the true result above came without one
    // being shown.
    EXPECT_EQ(shown, "");
    m_Cutter.m_Kind = 13;
}

// Always checks that the window has its cut button. The picture is saved only when
// MIVORA_SCREENSHOT_DIR is set, so an ordinary run writes no file.
TEST_F(TestCutWindowTest, WindowPicture)
{
    CQV_MivoCutterTestCutDialog dialog(nullptr, &m_Cutter, m_pDevice.get(), nullptr);
    bool hasCut = false;
    RunWindow(dialog, {{nullptr, [&](QWidget* w) {
                            hasCut = w->findChild<QAbstractButton*>("bCut") != nullptr;
                            if (const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR"))
                                w->grab().save(QString::fromStdString(std::string(folder) + "/test_cut_window.png"));
                            Click(w, "bCancel");
                        }}});
    EXPECT_TRUE(hasCut);
}
