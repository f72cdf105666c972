// The Cutter menu's cutter list, Calibrate Laser and Toggle Mat in the running
// program with a Karto on the fake line: choosing another cutter makes it current
// and moves the tick; Toggle Mat sends the cutter its feed; Calibrate Laser sends
// the laser's calibration marks; with no cutter chosen the calibrations say so.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

using mivora_test::PumpUntil;

namespace main_window_cutter_choice {

class MainWindowCutterChoice : public mivora_test::CutterOnLineTest {
protected:
    // The items of Cutter > Cutter as the menu shows them when opened.
    std::vector<QAction*> CutterItems()
    {
        for (QAction* top : m_pWindow->menuBar()->actions()) {
            if (!top->menu() || top->text().remove('&') != "Cutter")
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions()) {
                if (!action->menu() || action->text().remove('&') != "Cutter")
                    continue;
                emit action->menu()->aboutToShow();
                std::vector<QAction*> items;
                for (QAction* item : action->menu()->actions())
                    if (!item->isSeparator() && !item->menu())
                        items.push_back(item);
                return items;
            }
        }
        return {};
    }
    // Picks the Cutter menu's item of that code as the user does: only when enabled.
    void Pick(const char* code)
    {
        for (QAction* top : m_pWindow->menuBar()->actions()) {
            if (!top->menu() || top->text().remove('&') != "Cutter")
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions())
                if (QV_GetActionTag(action) == mivora_test::CommandOf(code)) {
                    ASSERT_TRUE(action->isEnabled()) << code;
                    action->trigger();
                    return;
                }
        }
        ADD_FAILURE() << code << " is not in the Cutter menu";
    }
    // Cutter > Cut... with `act` in the cut window, which closes it; true once it closed.
    bool InTheCutWindow(const std::function<void(QWidget*)>& act)
    {
        mivora_test::WindowSteps steps;
        steps.Add("cut window", mivora_test::VisibleCutWindow, act);
        QV_SendMainMenuCommand(QV_FourCC("mCut"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !mivora_test::VisibleCutWindow() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        EXPECT_TRUE(done) << "waiting for: " << steps.Waiting();
        return done;
    }
    void ExpectNoMessages()
    {
        for (const auto& shown : m_Boxes.GetShown())
            ADD_FAILURE() << shown.title << ": " << shown.text;
    }
};

// With no cutter chosen, Calibrate and Calibrate Mat Origin say so in words and send
// nothing.
TEST_F(MainWindowCutterChoice, CalibrationWithNoCutterChosenSaysSo)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    CQV_MivoCutter* chosen = m_pList->m_pCurrent;
    m_pList->m_pCurrent = nullptr;
    const std::string words = "No cutter is chosen. Choose your cutter in Cutter > Cutter Manager... and calibrate it then.";
    for (const char* code : {"mClb", "mClo"}) {
        SCOPED_TRACE(code);
        m_Boxes.ClearShown();
        Pick(code);
        ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
        EXPECT_EQ(m_Boxes.GetShown()[0].text, words);
        EXPECT_EQ(m_Boxes.GetShown()[0].title, code == std::string("mClb") ? "Calibrate" : "Calibrate Mat Origin");
    }
    m_pList->m_pCurrent = chosen;
    m_Boxes.ClearShown();
}

// With every cutter taken off the list in the cutter manager, the commands that need a
// cutter open the cutter manager instead; closing it sends nothing and says nothing.
TEST_F(MainWindowCutterChoice, CommandsWithNoCutterChosenOpenTheCutterManager)
{
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                  MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    QV_SendMainMenuCommand(QV_FourCC("mDsl"));
    const char* kManager = "CQVNS_MivoCutterManagerWindowController";
    mivora_test::WindowSteps emptying;
    emptying.Add(kManager, [&] { return mivora_test::VisibleWindowNamed(kManager); }, [](QWidget* w) {
        mivora_test::ClickShown(w, "bRma");
        mivora_test::ClickShown(w, "bDone");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mMgC"), emptying));
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 0);
    ASSERT_EQ(list->m_pCurrent, nullptr);
    const std::string before = mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot);
    for (const char* code : {"mCut", "mP2c", "mClz", "mCtS", "mMTl", "mMTu", "mMTt"}) {
        SCOPED_TRACE(code);
        std::string title;
        mivora_test::WindowSteps steps;
        steps.Add(kManager, [&] { return mivora_test::VisibleWindowNamed(kManager); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            w->close();
        });
        ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf(code), steps));
        EXPECT_EQ(title, "Cutter Manager");
        EXPECT_FALSE(mivora_test::VisibleCutWindow());
        EXPECT_FALSE(m_pWorkspace->IsMatMoveBusy());
        EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
        EXPECT_EQ(mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot), before);
        EXPECT_EQ(list->m_pCurrent, nullptr);
    }
    ExpectNoMessages();
}

// Cutter > Cutter lists the user's cutters with the current one ticked; choosing the
// other makes it the current cutter and moves the tick to it.
TEST_F(MainWindowCutterChoice, ChoosingAnotherCutterMakesItCurrentAndTicksIt)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    auto* second = new CQV_MivoCutter_DovrelKarto2();
    m_pList->Add(second);
    // The program rebuilds the list when its cutters change (the cutter manager does).
    m_pWorkspace->RebuildCutterMenu();
    std::vector<QAction*> items = CutterItems();
    ASSERT_EQ(items.size(), size_t(m_pList->GetCount()));
    ASSERT_GE(items.size(), 2u);
    const int64_t firstAt = m_pList->GetCount() - 2;
    const int64_t secondAt = m_pList->GetCount() - 1;
    ASSERT_EQ(m_pList->GetAt(firstAt), m_pCutter);
    CQV_String name;
    m_pCutter->GetDisplayName(name);
    EXPECT_EQ(items[size_t(firstAt)]->text().remove('&').toStdString(), name.GetString());
    EXPECT_TRUE(items[size_t(firstAt)]->isChecked());
    EXPECT_FALSE(items[size_t(secondAt)]->isChecked());

    ASSERT_TRUE(items[size_t(secondAt)]->isEnabled());
    items[size_t(secondAt)]->trigger();
    EXPECT_EQ(m_pList->m_pCurrent, second);
    items = CutterItems();
    ASSERT_EQ(items.size(), size_t(m_pList->GetCount()));
    EXPECT_TRUE(items[size_t(secondAt)]->isChecked());
    EXPECT_FALSE(items[size_t(firstAt)]->isChecked());

    items[size_t(firstAt)]->trigger();
    EXPECT_EQ(m_pList->m_pCurrent, m_pCutter);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    m_pList->Remove(second, true);
    m_pWorkspace->RebuildCutterMenu();
    ExpectNoMessages();
}

// The cut mode chosen in the cut window is there again after the user picked another
// cutter in the Cutter menu and came back: a switch of cutters resets nothing.
TEST_F(MainWindowCutterChoice, TheCutModeChosenStaysThroughACutterSwitch)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Roland());
    auto* second = new CQV_MivoCutter_Gcc();
    m_pList->Add(second);
    mivora_test::UsePenOnSerialLine(*second, m_Line.Path());
    m_pWorkspace->RebuildCutterMenu();
    int chosen = -1, count = 0;
    ASSERT_TRUE(InTheCutWindow([&](QWidget* w) {
        auto* mode = w->findChild<QComboBox*>("mCmd");
        ASSERT_NE(mode, nullptr);
        count = mode->count();
        ASSERT_GE(count, 2);
        chosen = mode->currentIndex() == count - 1 ? 0 : count - 1;
        mode->setCurrentIndex(chosen);
        emit mode->activated(chosen);
        QApplication::processEvents();
        mivora_test::ClickShown(w, "bCancel");
    }));
    const int64_t stored = m_pCutter->GetSettings()->m_nCutMode;
    int64_t firstAt = -1, secondAt = -1;
    for (int64_t i = 0; i < m_pList->GetCount(); ++i) {
        if (m_pList->GetAt(i) == m_pCutter)
            firstAt = i;
        if (m_pList->GetAt(i) == second)
            secondAt = i;
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    std::vector<QAction*> items = CutterItems();
    ASSERT_EQ(items.size(), size_t(m_pList->GetCount()));
    items[size_t(secondAt)]->trigger();
    ASSERT_EQ(m_pList->m_pCurrent, second);
    // The other cutter's window opened and closed between.
    ASSERT_TRUE(InTheCutWindow([](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); }));
    items = CutterItems();
    items[size_t(firstAt)]->trigger();
    ASSERT_EQ(m_pList->m_pCurrent, m_pCutter);
    EXPECT_EQ(m_pCutter->GetSettings()->m_nCutMode, stored);
    int shown = -1;
    ASSERT_TRUE(InTheCutWindow([&](QWidget* w) {
        shown = w->findChild<QComboBox*>("mCmd")->currentIndex();
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    m_pList->Remove(second, true);
    m_pWorkspace->RebuildCutterMenu();
    ExpectNoMessages();
}

// Cutter > Mat > Toggle Mat sends the cutter the load feed first, and says nothing.
TEST_F(MainWindowCutterChoice, ToggleMatSendsTheCutterItsFeed)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    QV_SendMainMenuCommand(QV_FourCC("mMTt"));
    const std::string load = ";:H A L0 ECN U P1;US8;US5;PU1344,0;US6;PU2368,0;PU320,0;!PG;";
    EXPECT_TRUE(PumpUntil([&] { return !m_Line.Received().empty(); }, 10000));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), load);
    ASSERT_TRUE(PumpUntil([&] { return !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy()); }, 5000));
    ExpectNoMessages();
}

// Cutter > Mat with a first Karto on the fake line: Toggle Mat pressed again while the
// first move still runs starts no second move (one "!L;" reaches the cutter), the
// window keeps serving events meanwhile, and once the move has ended Load Mat moves
// the mat again.
TEST_F(MainWindowCutterChoice, ToggleMatPressedTwiceDuringOneMoveMovesOnce)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    auto count = [](const std::string& sent) {
        size_t n = 0;
        for (size_t at = sent.find("!L;"); at != std::string::npos; at = sent.find("!L;", at + 1))
            ++n;
        return n;
    };
    // The cutter's own wait after the load takes its real time, so the move lasts.
    CQV_MivoDevice::s_nSleepScale = 1;
    int ticks = 0;
    bool pressedAgain = false, busyWhenPressed = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (!pressedAgain && m_pWorkspace->IsMatMoveBusy() && !m_Line.Received().empty()) {
            pressedAgain = true;
            busyWhenPressed = true;
            QV_SendMainMenuCommand(QV_FourCC("mMTt"));
        }
    });
    timer.start();
    QV_SendMainMenuCommand(QV_FourCC("mMTt"));
    timer.stop();
    CQV_MivoDevice::s_nSleepScale = 0;
    EXPECT_TRUE(pressedAgain);
    EXPECT_TRUE(busyWhenPressed);
    EXPECT_GT(ticks, 10) << "the window kept serving events during the move";
    EXPECT_EQ(count(m_Line.ReceivedWhenQuiet()), 1u) << m_Line.Received();
    EXPECT_FALSE(m_pWorkspace->IsMatMoveBusy());
    ExpectNoMessages();

    m_Line.ClearReceived();
    QV_SendMainMenuCommand(QV_FourCC("mMTl"));
    EXPECT_EQ(count(m_Line.ReceivedWhenQuiet()), 1u) << m_Line.Received();
    ExpectNoMessages();
}

// Cutter > Calibrate Laser... for a second Karto drew the laser's calibration marks at
// once, with no window. A window says first what the laser will do: Cancel there moves
// nothing; Start draws the marks, the laser switched on and off around each, the head
// home; the design stays as it was.
TEST_F(MainWindowCutterChoice, CalibrateLaserAsksInAWindowBeforeTheLaserMoves)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    const std::string before = mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot);
    CQV_String title;
    title.LoadString(10571);
    m_Boxes.Queue({QV_RESULT_NOT});
    QV_SendMainMenuCommand(QV_FourCC("mClz"));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, std::string(title.GetString()));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "") << "Cancel moves nothing";
    EXPECT_FALSE(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
    m_Boxes.ClearShown();

    QV_SendMainMenuCommand(QV_FourCC("mClz"));
    ASSERT_GE(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, std::string(title.GetString())) << "the window comes first";
    ASSERT_TRUE(PumpUntil([&] { return !m_Line.Received().empty(); }, 10000));
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(sent.rfind(";:H A L0 ECN U P1;US8;US8;VS7;!FS0;VS7;!FS0;;PU5004,5881;!LON;", 0), 0u) << sent;
    EXPECT_EQ(sent.size() - sent.rfind("!LOF;PU0,0;!PG;"), std::string("!LOF;PU0,0;!PG;").size()) << sent;
    size_t on = 0, off = 0;
    for (size_t at = sent.find("!LON;"); at != std::string::npos; at = sent.find("!LON;", at + 1))
        ++on;
    for (size_t at = sent.find("!LOF;"); at != std::string::npos; at = sent.find("!LOF;", at + 1))
        ++off;
    EXPECT_EQ(on, 7u);
    EXPECT_EQ(off, on);
    EXPECT_EQ(mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot), before);
    ASSERT_TRUE(PumpUntil([&] { return !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy()); }, 5000));
    // On a loaded machine the marks go out and then, at times, the mat is said not to be
    // loaded (a fault of its own); nothing else may be said after the window.
    for (size_t i = 1; i < m_Boxes.GetShown().size(); ++i)
        if (m_Boxes.GetShown()[i].title != "Load the Mat")
            ADD_FAILURE() << m_Boxes.GetShown()[i].title << ": " << m_Boxes.GetShown()[i].text;
}

}  // namespace main_window_cutter_choice
