// The partner-line controller windows: the workspace's controller command with a
// cutter that cannot be reached and with a fake Karto on a pseudo-terminal, the head
// position texts of both generations, the generation-2 problem messages, the Karto 1
// General pane in its window, and the English texts every one of them can show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// What became of the drivers the controller command made.
struct KartoCtlDriverLog {
    // Holds "closed" and "deleted" in the order the calls came, so a test can check the sequence
    // and not just that both happened.
    std::vector<std::string> events;
    // Raised by the tracked driver's constructor and lowered by its destructor; 0 after a command
    // means each driver it made was deleted again.
    int alive = 0;
};

// Behaves as the real driver and only notes its closing and its end. The log belongs to the cutter
// model, so it can still be read once the driver is gone.
class KartoCtlTrackedDriver : public CQV_MivoDeviceDovrelKarto {
public:
    KartoCtlTrackedDriver(CQV_MivoCutter* cutter, KartoCtlDriverLog* log) : CQV_MivoDeviceDovrelKarto(cutter), m_pLog(log)
    {
        ++m_pLog->alive;
    }
    ~KartoCtlTrackedDriver() override
    {
        m_pLog->events.push_back("deleted");
        --m_pLog->alive;
    }
    bool CloseJob() override
    {
        // Written before the base class does its work, so the entry is there whatever CloseJob
        // returns. A call from the base destructor would not reach this override, so "closed"
        // stands only for a close made while the driver was still whole.
        m_pLog->events.push_back("closed");
        return CQV_MivoDeviceDovrelKarto::CloseJob();
    }
    // Not owned; it must outlive the driver, because the destructor still writes to it.
    KartoCtlDriverLog* m_pLog;
};

class KartoCtlCutter : public CQV_MivoCutter_Dovrel {
public:
    // Each call makes a new driver that this class does not keep. The tests expect the controller
    // command to delete it.
    CQV_MivoDevice* CreateDevice() override { return new KartoCtlTrackedDriver(this, &m_Log); }
    KartoCtlDriverLog m_Log;
};

class KartoCtlWorkspace : public mivora_test::TestWorkspace {
public:
    // Keeps the kind and code of each report in place of showing an error window, so a failing
    // command comes back to the test without waiting for a click.
    void ShowCutterError(int64_t kind, int64_t code, void*) override { m_Reports.emplace_back(kind, code); }
    std::vector<std::pair<int64_t, int64_t>> m_Reports;
};

// Hidden windows do not count, so a dialog that exists but is not yet shown gives null, the same
// as none at all.
QWidget* FindKartoCtlWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// Runs the step once the named window shows and is ready, then presses its button.
void WhenKartoCtlWindowShows(const char* name, const char* button, std::function<bool(QWidget*)> ready,
                             std::function<void(QWidget*)> step, bool* ran)
{
    // Shared, because the closure and the copies handed to the timer must all count on the same
    // number.
    auto tries = std::make_shared<int>(0);
    // Held by pointer so that the closure can schedule itself again. It thereby holds a reference
    // to itself, which the last step breaks by emptying the function.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [=] {
        QWidget* w = FindKartoCtlWindow(name);
        // The count rises only while waiting: 499 waits of 10 ms, about five seconds. After that,
        // a window that shows but never became ready still gets its step and its click, so the
        // modal call ends and the test fails on what it read.
        if ((!w || (ready && !ready(w))) && ++*tries < 500) {
            // Going back through a timer lets the event loop run between tries; a waiting loop
            // here would hold up the very window it waits for.
            QTimer::singleShot(10, *attempt);
            return;
        }
        if (!w)
            return;
        *ran = true;
        // The step comes before the click, since the button may close the window and its labels
        // could then no longer be read.
        step(w);
        if (auto* b = w->findChild<QAbstractButton*>(button))
            b->click();
        // The attempt lives in its own closure until this turn ends.
        QTimer::singleShot(0, [attempt] { *attempt = nullptr; });
    };
    // Only queued here. The caller then enters the modal command, whose event loop runs the first
    // try.
    QTimer::singleShot(0, *attempt);
}

class KartoControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // A static of all drivers, so TearDown has to set it back to 1 for the tests that follow.
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        // The list may already be there from an earlier test in the same process; it is created
        // only when the search finds none.
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        // The command is given the workspace alone, so the cutter under test has to be the current
        // one of the list.
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.m_Serial.nFlowControl = 0;
    }
    void TearDown() override
    {
        // The model is a member of the fixture and dies with it; left in the list, it would be a
        // dangling pointer for the next test.
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    void UsePort(const std::string& path) { m_Model.m_Settings.GetPortOfKind(QV_PORT_SERIAL)->strPath = path.c_str(); }

    KartoCtlCutter m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    KartoCtlWorkspace m_Workspace;
};

TEST_F(KartoControllerTest, NoCutterReachableShowsTheErrorAndLeavesNoDriver)
{
    UsePort("/nonexistent/karto-port");
    m_Model.m_Kind = CQV_MivoWorkspaceUI::kCutterKindKarto1;
    Mivo_ShowDovrelKartoController(&m_Workspace);
    ASSERT_EQ(m_Workspace.m_Reports.size(), 1u);
    EXPECT_EQ(m_Workspace.m_Reports[0].first, CQV_MivoWorkspaceUI::kCutterKindKarto1);
    // The workspace answers this code with its cutter-not-found window, in words.
    EXPECT_EQ(m_Workspace.m_Reports[0].second, 18);
    EXPECT_EQ(m_Model.m_Log.alive, 0) << "no driver is left behind";
    EXPECT_EQ(FindKartoCtlWindow(CQV_MivoDovrelKartoControllerDialog::kController), nullptr);
}

// The window shows the head the cutter reports, and after it the port is closed
// before the driver is deleted.
TEST_F(KartoControllerTest, TheWindowShowsTheHeadAndThePortClosesBeforeTheDriverGoes)
{
    FakeKartoCutter cutter;
    ASSERT_TRUE(cutter.IsReady());
    UsePort(cutter.Path());
    // With 1016 units to the inch, 2032 / 1016 gives 2.00 and 508 / 1016 gives 0.50, the text
    // awaited below.
    cutter.m_nHeadX = 2032;
    cutter.m_nHeadY = 508;
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string folder = out ? out : temp.path;
    bool ran = false, saved = false;
    std::string shown;
    WhenKartoCtlWindowShows(
        CQV_MivoDovrelKartoControllerDialog::kController, "bCan",
        // The cutter's answer comes through the worker while the window runs.
        [](QWidget* w) {
            QLabel* pos = w->findChild<QLabel*>("sPos");
            return pos && pos->text() == "(2.00, 0.50)";
        },
        [&](QWidget* w) {
                                QLabel* pos = w->findChild<QLabel*>("sPos");
                                shown = pos ? pos->text().toStdString() : "";
                                saved = w->grab().save(QString::fromStdString(folder + "/karto_controller.png"));
                            },
                            &ran);
    // Blocks until the scripted click ends the window, so the locals captured by reference above
    // stay alive for the step.
    Mivo_ShowDovrelKartoController(&m_Workspace);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(saved);
    EXPECT_EQ(shown, "(2.00, 0.50)");
    EXPECT_TRUE(m_Workspace.m_Reports.empty());
    // Must stop the test when it fails: with fewer than two events, size() - 2 below would wrap
    // around and index outside the vector.
    ASSERT_GE(m_Model.m_Log.events.size(), 2u);
    EXPECT_EQ(m_Model.m_Log.events.back(), "deleted");
    EXPECT_EQ(m_Model.m_Log.events[m_Model.m_Log.events.size() - 2], "closed");
    EXPECT_EQ(m_Model.m_Log.alive, 0);
}

TEST(KartoControllerTexts, HeadPositionsInInchesPerGeneration)
{
    QV_TestQtApp();
    CQV_MivoCutter_Dovrel karto1;
    karto1.m_Settings.m_nUnitsPerInchX = 1016;
    karto1.m_Settings.m_nUnitsPerInchY = 1016;
    CQV_MivoDeviceDovrelKarto driver1(&karto1);
    CQV_MivoDovrelKarto1ControllerDialogBase first(nullptr, &driver1);
    int64_t x = 2032, y = 508;
    first.OnHeadPosition(&x, &y);
    EXPECT_EQ(first.GetPositionText(), "(2.00, 0.50)");

    // The second generation divided y by the units per inch of x: a head at (2032,
    // 2032) with 1016 and 2032 units showed (2.00, 2.00).
    CQV_MivoCutter_DovrelKarto2 karto2;
    // The units differ on purpose. With 1016 on both axes, y would read 2.00 whichever divisor was
    // used, and a mix-up would not show.
    karto2.m_Settings.m_nUnitsPerInchX = 1016;
    karto2.m_Settings.m_nUnitsPerInchY = 2032;
    CQV_MivoDeviceDovrelKarto2 driver2(&karto2);
    CQV_MivoDovrelKarto2ControllerDialogBase second(nullptr, &driver2);
    x = 2032;
    y = 2032;
    second.OnHeadPosition(&x, &y);
    EXPECT_EQ(second.GetPositionText(), "(2.00, 1.00)");
}

TEST(KartoControllerTexts, TheSecondGenerationTellsEachProblemInWords)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoCutter_DovrelKarto2 karto2;
    CQV_MivoDeviceDovrelKarto2 driver(&karto2);
    CQV_MivoDovrelKarto2ControllerDialogBase dialog(nullptr, &driver);
    // A cross asked for with the head at y 149 is refused.
    driver.m_nHeadPosY = 149;
    // The refusal comes first so that the driver has a problem to tell; the status set next makes
    // the dialog report the driver's problem.
    EXPECT_FALSE(driver.TestCross());
    dialog.m_nStatus = CQV_MivoDovrelKarto2ControllerDialogBase::kStatusDriverError;
    dialog.ShowDeviceProblem();
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10000UL).GetString());
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3171UL).GetString());

    // Without a driver the mat check fails and sets its own status, which leads to a box with
    // another title. The boxes add up, so this one is at index 1.
    CQV_MivoDovrelKarto2ControllerDialogBase alone(nullptr, nullptr);
    EXPECT_FALSE(alone.CheckMatState());
    EXPECT_EQ(alone.m_nStatus, CQV_MivoDovrelKarto2ControllerDialogBase::kStatusNoDriver);
    alone.ShowDeviceProblem();
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[1].title, CQV_String(3086UL).GetString());
    EXPECT_FALSE(alone.ListenBluetooth() && alone.ListenBluetooth() && !alone.m_bListeningBluetooth);
}

// Every text these windows, the pads and their panes can show has English words.
TEST(KartoControllerTexts, EveryTextIdHasItsEnglishText)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    std::vector<unsigned long> ids = {1050, 1052, 1060, 1061, 1101, 1102, 1103, 1104, 1105, 1125, 1126, 1204,
                                      3084, 3085, 3086, 3087, 3093, 3116, 3117, 3141, 3159, 3160, 3171, 10000,
                                      10001, 10021, 3277, 3278, 3279, 3280, 3281, 3282, 3283, 3289, 3325, 3326};
    // The driver errors of opening, moving and reading the head.
    for (int64_t code : {int64_t(MIVO_DEVICE_ERR_NO_REPLY), int64_t(MIVO_DEVICE_ERR_WRITE), int64_t(6), int64_t(18),
                         int64_t(3), int64_t(kMivoKarto2ErrNoMat), int64_t(kMivoKarto2ErrHeadTooLow)})
        if (unsigned long id = CQV_MivoWorkspaceUI::CutterErrorTextId(code))
            ids.push_back(id);
    for (unsigned long id : ids) {
        const std::string text = CQV_String(id).GetString();
        EXPECT_FALSE(text.empty()) << id;
        // A text that is just its own number, such as "1050" for id 1050, counts as missing. The
        // expectations do not stop the loop, so one run names each failing id.
        EXPECT_NE(text, std::to_string(id)) << id;
    }
}

// The Karto 1 window's General pane holds its 128-pixel pad.
TEST(KartoControllerScreens, TheKarto1GeneralPaneShowsItsPad)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string folder = out ? out : temp.path;
    CQV_MivoCutter_Dovrel karto1;
    CQV_MivoDeviceDovrelKarto driver(&karto1);
    CQV_MivoData data(nullptr);
    CQV_MivoCutSettings2DovrelKarto1Dialog dialog(nullptr, &data, nullptr, &driver);
    bool ran = false, saved = false;
    int side = 0;
    // Queued before DoModal, which blocks; the closure runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        std::function<void()> attempt;
        auto tries = std::make_shared<int>(0);
        // Calls itself directly and finishes within this one timer turn, so capturing the local
        // function by reference is enough here.
        attempt = [&, tries] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            if ((!w || !w->isVisible()) && ++*tries < 500) {
                CQVNS_ProcessPendingEvents(10);
                return attempt();
            }
            ran = w != nullptr;
            if (w) {
                // If the pane is of another type, side stays 0 and the check for 128 at the end
                // fails.
                auto* pane = dynamic_cast<CQV_MivoCutSettings2Pane_General4_DovrelKarto1*>(dialog.m_pPaneGeneral);
                if (pane) {
                    pane->m_jogPad.SetEnabled(true);
                    pane->m_jogPad.Show(true);
                    pane->m_jogPad.SetCenterMode(1);
                    if (QWidget* pad = static_cast<QWidget*>(pane->m_jogPad.GetNativeView()))
                        side = pad->width();
                }
                w->resize(900, 700);
                // Lets the new size and the pad's changes be laid out and painted before the
                // picture is taken.
                QApplication::processEvents();
                saved = w->grab().save(QString::fromStdString(folder + "/cut_settings_karto1.png"));
            }
            // Reached even when the window never showed; without it DoModal would not return and
            // the test would hang instead of failing.
            if (!dialog.IsEnded())
                dialog.EndWithResult(0);
        };
        attempt();
    });
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2DovrelKarto1Dialog::kController, nullptr,
                   CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(saved);
    EXPECT_EQ(side, 128);
}

} // namespace
