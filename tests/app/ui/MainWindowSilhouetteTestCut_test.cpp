// The Silhouette family from the cut window of the running program, with a CAMEO on a
// fake cutter on a pseudo-terminal: Test Cut opens the test-cut window, whose Cut sends
// the test pattern with the speed and pressure the cut window's sliders chose (read
// back from the GPGL words "!<speed>,0" and "FX<force>,0"); Cancel sends nothing. A
// CAMEO on a port that does not exist tells the user in its family's not-found window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSlider>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_silhouette_test_cut {

constexpr const char* kTestCutWindow = "CQVNS_MivoSilhouetteTestCutWindowController";

// The value of the first GPGL word that starts with `head` ("!" or "FX"); -1 if none.
int FirstValue(const std::string& bytes, const char* head)
{
    const std::regex word(std::string("(?:^|\\x03)") + head + "([0-9]+),0\\x03");
    std::smatch m;
    return std::regex_search(bytes, m, word) ? std::stoi(m[1].str()) : -1;
}

void SaveShot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + name));
}

class MainWindowSilhouetteTestCut : public mivora_test::CutterOnLineTestOn<FakeGpglCutter> {
protected:
    // Cutter > Cut..., the sliders moved, Test Cut, and `press` in the test-cut window;
    // the cut window is then cancelled.
    void RunTestCut(const char* press, const std::function<void()>& beforePress = {})
    {
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            w->findChild<QSlider*>("slSp")->setValue(7);
            w->findChild<QSlider*>("slPr")->setValue(22);
            QApplication::processEvents();
            mivora_test::ClickShown(w, "bTct");
        });
        steps.Add(kTestCutWindow, [] { return VisibleWindowNamed(kTestCutWindow); }, [&](QWidget* w) {
            m_Title = w->windowTitle().toStdString();
            if (auto* words = w->findChild<QLabel*>("sTxt"))
                m_Words = words->text().toStdString();
            m_bPad = w->findChild<QWidget*>("uDir") != nullptr;
            SaveShot(w, "silhouette_test_cut.png");
            if (beforePress)
                beforePress();
            mivora_test::ClickShown(w, press);
            PumpUntil([&] { return !w->isVisible(); });
        });
        steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
        ASSERT_TRUE(CutThroughTheMenu(steps));
    }
    std::string m_Title, m_Words;
    bool m_bPad = false;
};

TEST_F(MainWindowSilhouetteTestCut, CutSendsTheTestWithTheSlidersSpeedAndPressure)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bOk"));
    EXPECT_EQ(m_Title, "Test Cut");
    EXPECT_TRUE(m_bPad);
    EXPECT_NE(m_Words.find("free spot"), std::string::npos) << m_Words;
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    std::string shown;
    for (char ch : bytes)
        shown += ch == 0x03 ? '|' : ch;
    EXPECT_EQ(FirstValue(bytes, "!"), 7) << shown;
    EXPECT_EQ(FirstValue(bytes, "FX"), 22) << shown;
    // The CAMEO's pattern: a triangle drawn from where the head stands.
    EXPECT_NE(shown.find("|D100,100,200,0,0,0|"), std::string::npos) << shown;
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
}

TEST_F(MainWindowSilhouetteTestCut, CancelSendsNoTest)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bCancel"));
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(FirstValue(bytes, "FX"), -1) << bytes;
    EXPECT_EQ(bytes.find("D100,100"), std::string::npos) << bytes;
}

// The port closed while the test-cut window was open: Cut sends nothing, the user is
// told in words what went wrong and what to do, and the window closes unsent.
TEST_F(MainWindowSilhouetteTestCut, CutOnAClosedPortIsToldAndSendsNothing)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bOk", [this] {
        auto* driver = dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pWorkspace->m_pCutUI->m_pDevice);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->IsPortOpen());
        driver->ClosePort();
    }));
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(bytes.find("D100,100"), std::string::npos) << bytes;
    EXPECT_EQ(FirstValue(bytes, "FX"), -1) << bytes;
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Test Cut Not Sent");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, CQV_String(28141ul).GetString());
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("connected"), std::string::npos);
}

// Cut with the CAMEO's port gone: the family's own not-found window says so in words.
TEST_F(MainWindowSilhouetteTestCut, AMissingCameoIsToldInItsFamilysWindow)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    m_pCutter->GetSettings()->GetPortOfKind(QV_PORT_SERIAL)->strPath = "/dev/mivora-no-such-port";
    const char* notFound = "CQVNS_MivoCutterNotFoundSilhouetteWindowController";
    std::string message;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add(notFound, [notFound] { return VisibleWindowNamed(notFound); }, [&](QWidget* w) {
        if (auto* label = w->findChild<QLabel*>("sMsg"))
            message = label->text().toStdString();
        SaveShot(w, "silhouette_not_found.png");
        mivora_test::ClickShown(w, "bOk");
    });
    const bool done = CutThroughTheMenu(steps);
    ASSERT_TRUE(done) << m_Boxes.GetCount() << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_EQ(message, CQV_String(3107ul).GetString());
}

} // namespace main_window_silhouette_test_cut
