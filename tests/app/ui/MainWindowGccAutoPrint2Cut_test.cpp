// Print and Cut in the running program for a GCC cutter on a fake line: the GCC reads
// the marks itself while it cuts, so its reading window only adds the mark layout to
// the job and hands on to the cut, which follows on the same line.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTextBrowser>

#include <string>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "tests/app/ui/CutterOnLineTest_p.h"

namespace main_window_gcc_auto_print2cut {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kGccWindow = "CQVNS_MivoHpglAutoPrint2CutWindowController";

class MainWindowGccAutoPrint2Cut : public mivora_test::CutterOnLineTest {
protected:
    bool PrintAndCutThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mP2c"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting();
        return done;
    }
    static std::string Next(QWidget* w)
    {
        auto* b = w->findChild<QAbstractButton*>("bNxt");
        return b ? b->text().toStdString() : "";
    }
    static QWidget* ReadingOnTop()
    {
        QWidget* w = VisibleWindowNamed(kGccWindow);
        auto* next = w ? w->findChild<QAbstractButton*>("bNxt") : nullptr;
        return w && QApplication::activeModalWidget() == w && next && next->isEnabled() ? w : nullptr;
    }
};

// The scan page says Read and Cut and hides Calibrate; its press sends the cut with the
// mark layout in front of it and computes no correction on the host.
TEST_F(MainWindowGccAutoPrint2Cut, ReadAndCutSendsTheMarkLayoutWithTheJob)
{
    StartWithDesignAndCutter();
    m_pCutter->GetSettings()->m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    ASSERT_NE(dynamic_cast<CQV_MivoRegMarks_AutoScan*>(m_pCutter->GetRegMarks()), nullptr);
    std::string scanNext, hint;
    bool calibrateShown = true;
    const std::string shot = ::testing::TempDir() + "gcc_auto_print2cut.png";
    WindowSteps steps;
    steps.Add(kGccWindow, [&] { return ReadingOnTop(); }, [&](QWidget* w) {
        if (Next(w) == "Next")
            mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return Next(w) == "Read and Cut" && ReadingOnTop(); }, 4000);
        scanNext = Next(w);
        if (auto* browser = w->findChild<QTextBrowser*>("uHlp"))
            hint = browser->source().fileName().toStdString();
        if (auto* calibrate = w->findChild<QAbstractButton*>("bCal"))
            calibrateShown = calibrate->isVisible();
        w->grab().save(QString::fromStdString(shot));
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(scanNext, "Read and Cut");
    EXPECT_EQ(hint, "scan_icraft.html");
    EXPECT_FALSE(calibrateShown);
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    PumpUntil([&] { return m_Line.Received().find("PD") != std::string::npos; }, 8000);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    // The layout (the distances between the marks) goes before the first cut.
    const size_t layout = sent.find("\x1b.D1;");
    ASSERT_NE(layout, std::string::npos) << sent;
    EXPECT_LT(layout, sent.find("PD")) << sent;
    EXPECT_NE(sent.find("\x1b.D4;"), std::string::npos) << sent;
    // The cutter corrects the cut itself: the host keeps no correction.
    EXPECT_EQ(g_MivoRegMarksTransform.scaleX, 1.0);
    EXPECT_EQ(g_MivoRegMarksTransform.rotation, 0.0);
}

}  // namespace main_window_gcc_auto_print2cut
