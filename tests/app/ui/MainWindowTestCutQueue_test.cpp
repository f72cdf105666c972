// An HPGL-family cutter on a print queue, from the cut window of the running program:
// the test-cut window's Cut writes the pattern into the queue's spool file, and the
// print service that should take it is not there. The test cut is told as not sent,
// with the queue's reason and what to do, instead of passing as sent.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_test_cut_queue {

constexpr const char* kTestCutWindow = "CQVNS_MivoCutterTestCutWindowController";

class MainWindowTestCutQueue : public mivora_test::CutterOnLineTest {
protected:
    void SetUp() override
    {
        mivora_test::CutterOnLineTest::SetUp();
        // The print service is asked on a socket nobody listens on.
        const char* old = std::getenv("CUPS_SERVER");
        m_bHadServer = old != nullptr;
        if (old)
            m_OldServer = old;
        setenv("CUPS_SERVER", (m_Dir.path + "/no-print-service.sock").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_bHadServer)
            setenv("CUPS_SERVER", m_OldServer.c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        mivora_test::CutterOnLineTest::TearDown();
    }
    mivora_test::TempDir m_Dir;
    bool m_bHadServer = false;
    std::string m_OldServer;
};

TEST_F(MainWindowTestCutQueue, ATestCutThePrintQueueDidNotTakeIsToldNotSent)
{
    StartWithDesignAndCutter();
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    s.m_ConnectionMask |= QV_CONN_PRINTER;
    s.m_nConnectionKind = QV_PORT_PRINTER;
    QV_DEVICE_PORT* queue = s.GetPortOfKind(QV_PORT_PRINTER);
    queue->strPath = "Cutter queue";
    queue->nParam = CQV_MivoDevice_GenericPrinterRaw::kQueueParam;
    bool stayedOpen = false;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bTct"); });
    steps.Add(kTestCutWindow, [] { return VisibleWindowNamed(kTestCutWindow); },
              [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add("told", [this]() -> QWidget* {
        QWidget* w = VisibleWindowNamed(kTestCutWindow);
        auto* ok = w ? w->findChild<QPushButton*>("bOk") : nullptr;
        return m_Boxes.GetCount() > 0 && ok && ok->isEnabled() ? w : nullptr;
    }, [&](QWidget* w) {
        stayedOpen = true;
        mivora_test::ClickShown(w, "bCancel");
    });
    steps.Add("cut window again", mivora_test::CutWindowInFront, [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_TRUE(stayedOpen) << "the window stays for another try";
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    const std::string text = m_Boxes.GetShown()[0].text;
    EXPECT_EQ(text.rfind("The test cut was not sent: ", 0), 0u) << text;
    EXPECT_NE(text.find("\"Cutter queue\" is not known to the print service"), std::string::npos) << text;
    EXPECT_NE(text.find("Then press Cut again."), std::string::npos) << text;
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "") << "nothing went to the serial line";
}

}  // namespace main_window_test_cut_queue
