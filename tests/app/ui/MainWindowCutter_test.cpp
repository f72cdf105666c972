// The Cutter menu's own windows and mat moves in the running program, with a Karto
// cutter on a fake line: Cutter Settings, Calibrate and Calibrate Mat Origin show
// their windows and Cancel sends nothing; Load Mat and Unload Mat send the cutter
// its moves; Controller asks the cutter where it is.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <string>

#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_cutter {

class MainWindowCutter : public mivora_test::CutterOnLineTest {};

struct CutterWindow {
    const char* code;
    const char* window;
    const char* title;
};

// Each window shows under its title over the design; Cancel sends the cutter nothing.
TEST_F(MainWindowCutter, SettingsAndCalibrationWindowsShowAndCancelSendsNothing)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    const std::string before = mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot);
    const CutterWindow windows[] = {
        {"mCtS", "CQVNS_MivoCutterSettingsWindowController_Karto2", "Cutter Settings"},
        {"mClb", "CQVNS_MivoCalibrateWindowController_Karto2", "Calibrate the Laser"},
        {"mClo", "CQVNS_MivoCalibrateMatOriginWindowController_Karto2", "Calibrate the Mat Origin"},
    };
    for (const CutterWindow& c : windows) {
        std::string title;
        WindowSteps steps;
        steps.Add(c.window, [&] { return mivora_test::VisibleWindowNamed(c.window); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            mivora_test::ClickShown(w, "bCancel");
        });
        ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf(c.code), steps));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "") << c.title;
        EXPECT_EQ(mivora_test::DescribeTree(m_pWorkspace->GetCurrentPage()->m_pRoot), before) << c.title;
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

struct MatMove {
    const char* code;
    const char* sent;
};

// Load Mat and Unload Mat each send the cutter its feed, and say nothing.
TEST_F(MainWindowCutter, LoadAndUnloadMatSendTheCutterItsMoves)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    const MatMove moves[] = {
        {"mMTl", ";:H A L0 ECN U P1;US8;US5;PU1344,0;US6;PU2368,0;PU320,0;!PG;"},
        {"mMTu", ";:H A L0 ECN U P1;US8;US10;PU-13312,0;!PG;"},
    };
    for (const MatMove& move : moves) {
        QV_SendMainMenuCommand(mivora_test::CommandOf(move.code));
        EXPECT_TRUE(PumpUntil([&] { return m_Line.Received() == move.sent; }, 10000))
            << move.code << " sent " << m_Line.Received();
        m_Line.ClearReceived();
        // The next move waits for this one to end.
        ASSERT_TRUE(PumpUntil([&] { return !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy()); }, 5000));
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// With the cutter's port gone (unplugged), Load Mat, Unload Mat and Toggle Mat each say
// that the cutter did not move the mat, instead of passing over it.
TEST_F(MainWindowCutter, MatMovesWithTheCutterUnpluggedSaySo)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path() + ".gone");
    for (const char* code : {"mMTl", "mMTu", "mMTt"}) {
        SCOPED_TRACE(code);
        m_Boxes.ClearShown();
        QV_SendMainMenuCommand(mivora_test::CommandOf(code));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 10000));
        EXPECT_EQ(m_Boxes.GetShown()[0].text,
                  "The cutter did not move the mat. Check that it is switched on, connected and ready, then try again.");
        EXPECT_FALSE(m_pWorkspace->IsMatMoveBusy());
    }
    EXPECT_EQ(m_Line.Received(), "");
}

// Controller... for a first Karto asks the cutter where its head is and shows the
// controller window; closing it sends nothing more.
TEST_F(MainWindowCutter, ControllerAsksTheCutterWhereItIsAndShowsItsWindow)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    const char* window = "IDD_CONTROLLER_DOVRELKARTO";
    std::string title;
    WindowSteps steps;
    steps.Add(window, [&] { return mivora_test::VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        // The window asks on a worker; closed before the answer, it stops the head instead.
        EXPECT_TRUE(PumpUntil([&] { return m_Line.Received().find("!GBY;") != std::string::npos; }, 10000))
            << m_Line.Received();
        w->close();
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mCon"), steps));
    EXPECT_EQ(title, "Cutter Controller");
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "!GBX;!GBY;");
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

}  // namespace main_window_cutter

namespace main_window_cutter {

// Calibrate Mat Origin with a first-generation Karto says in words that only the
// second generation has it, and opens no window.
TEST_F(MainWindowCutter, MatOriginOfTheFirstKartoIsRefusedInWords)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    ASSERT_EQ(m_pCutter->m_Kind, 58);
    m_Boxes.ClearShown();
    QV_SendMainMenuCommand(mivora_test::CommandOf("mClo"));
    PumpUntil([] { return !QApplication::activeModalWidget(); }, 2000);
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Calibrate Origin");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "This option is for the Dovrel karto2 only");
    EXPECT_EQ(mivora_test::VisibleWindowNamed("CQVNS_MivoCalibrateMatOriginWindowController_Karto2"), nullptr);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
}

}  // namespace main_window_cutter

namespace main_window_cutter {

// The cut window of a first Karto offers no Test Cut (only the GCC family has a test-cut
// window), and no test-cut window shows while it is open; Cancel sends nothing.
TEST_F(MainWindowCutter, TheCutWindowOfAKartoOffersNoTestCut)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    ASSERT_EQ(m_pCutter->m_Kind, 58);
    bool testCutOffered = true, testCutSeen = true;
    WindowSteps steps;
    steps.Add("cut window", mivora_test::VisibleCutWindow, [&](QWidget* w) {
        testCutOffered = false;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>("bTct"))
            testCutOffered = testCutOffered || (b->isVisible() && b->isEnabled());
        testCutSeen = mivora_test::VisibleWindowNamed("CQVNS_MivoCutterTestCutWindowController") != nullptr;
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_FALSE(testCutOffered);
    EXPECT_FALSE(testCutSeen);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

}  // namespace main_window_cutter
