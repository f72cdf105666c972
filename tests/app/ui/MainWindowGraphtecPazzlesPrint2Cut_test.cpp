// Print and Cut in the running program for the two sensor cutters whose drivers speak
// no HPGL: a Graphtec on a fake GP-GL cutter and a Pazzles Vue on a fake packet cutter,
// both on pseudo-terminals. Cutter > Print and Cut... opens each one's automatic
// reading; the Graphtec's scan runs through its own driver (the mark-search commands
// and the sensor queries reach the line) and the cut follows; the Pazzles window hands
// the marks to the cut, whose packets carry the mat and the first mark.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace main_window_graphtec_pazzles_print2cut {

using mivora_test::NextTitle;
using mivora_test::PumpUntil;
using mivora_test::ReadingOnTop;
using mivora_test::WindowSteps;

constexpr const char* kGraphtecWindow = "CQVNS_MivoHpglAutoPrint2CutWindowController";
constexpr const char* kGraphtecScanWindow = "CQVNS_MivoProgressWindowController";
constexpr const char* kPazzlesWindow = "CQVNS_MivoPazzlesPrint2CutWindowController";

// The fake packet cutter, answering each job's end as a cutter that cut it.
class PazzlesLine {
public:
    PazzlesLine()
        : m_Fake({MivoraTestPath("tests/app/cutting/fake_pazzles.py"), "serve", m_Dir.path + "/received.bin", "ok"})
    {
    }
    bool IsReady() const { return m_Fake.IsReady(); }
    std::string Path() const { return m_Fake.Path(); }
    // The packets received, one a line, as the fake's decoder reads them.
    std::string Decoded() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string out;
        const int status = mivora_test::RunAndRead(std::string("/usr/bin/python3 '") +
                                                       MivoraTestPath("tests/app/cutting/fake_pazzles.py") +
                                                       "' decode '" + m_Dir.path + "/received.bin' 2>&1",
                                                   out);
        return status == 0 ? out : "not decoded: " + out;
    }
    std::string Received() const { return Decoded(); }

private:
    mivora_test::TempDir m_Dir;
    mivora_test::PythonPtyFake m_Fake;
};

template <typename Line>
class Print2CutOnLine : public mivora_test::CutterOnLineTestOn<Line> {
protected:
    void SetUp() override
    {
        mivora_test::CutterOnLineTestOn<Line>::SetUp();
        Mivo_ResetRegMarksTransform();
    }
    void TearDown() override
    {
        mivora_test::CutterOnLineTestOn<Line>::TearDown();
        Mivo_ResetRegMarksTransform();
    }
    bool PrintAndCut(WindowSteps& steps)
    {
        return mivora_test::RunPrint2CutThroughTheMenu(*this->m_pWorkspace, steps, this->m_Boxes);
    }
};

class MainWindowGraphtecPrint2Cut : public Print2CutOnLine<FakeGpglCutter> {
protected:
    void Start()
    {
        auto* graphtec = new CQV_MivoCutter_Graphtec();
        graphtec->SetModelIndex(5);
        StartWithDesignAndCutter(graphtec);
        m_pCutter->GetSettings()->m_nCommandLanguage = 3;
        m_pCutter->GetSettings()->m_Serial.nFlowControl = 0;
    }
    // The introduction's Next, then the scan page's Scan.
    static void AddScan(WindowSteps& steps, std::string* introNext, std::string* scanNext)
    {
        steps.Add(kGraphtecWindow, [] { return ReadingOnTop(kGraphtecWindow); }, [introNext, scanNext](QWidget* w) {
            *introNext = NextTitle(w);
            mivora_test::ClickShown(w, "bNxt");
            PumpUntil([&] { return NextTitle(w) == "Scan" && ReadingOnTop(kGraphtecWindow); }, 6000);
            *scanNext = NextTitle(w);
            w->grab().save(QString::fromStdString(::testing::TempDir() + "graphtec_print2cut_scan.png"));
            mivora_test::ClickShown(w, "bNxt");
        });
    }
};

using MainWindowPazzlesPrint2Cut = Print2CutOnLine<PazzlesLine>;

// The scan goes through the GP-GL driver: the mark search and its sensor queries reach
// the cutter, the sensor's "found" ends the progress window, and the cut follows on the
// same line. The cutter corrects the cut itself: the host keeps no correction.
TEST_F(MainWindowGraphtecPrint2Cut, TheGraphtecScansThroughItsOwnDriverAndCuts)
{
    Start();
    // Sensor answers: an 8, a 2 (marks found), then the 0 that ends the search.
    m_Line.Script({" 8\x03", " 2\x03", " 0\x03"});
    std::string introNext, scanNext;
    mivora_test::ShownWindowCount progress(kGraphtecScanWindow);
    WindowSteps steps;
    AddScan(steps, &introNext, &scanNext);
    ASSERT_TRUE(PrintAndCut(steps));
    EXPECT_EQ(introNext, "Next");
    EXPECT_EQ(scanNext, "Scan");
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_EQ(progress.m_nCount, 2) << "one progress window for the scan, one for the cut";
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const size_t search = sent.find("TB124,");
    ASSERT_NE(search, std::string::npos) << "the mark search reached the cutter";
    EXPECT_NE(sent.find("\x1b.C1:", search), std::string::npos) << "the sensor was asked what it found";
    // The cut comes after the search, blade down on the design's paths.
    const size_t cut = sent.find("\x03" "D", search);
    EXPECT_NE(cut, std::string::npos) << "the cut followed the reading";
    EXPECT_EQ(g_MivoRegMarksTransform.rotation, 0.0);
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
}

// The sensor reports no marks: the reading says so in words and stays on its scan
// page; Cancel then cuts nothing and keeps no correction.
TEST_F(MainWindowGraphtecPrint2Cut, AGraphtecThatFindsNoMarksSaysSoAndCutsNothing)
{
    Start();
    m_Line.Script({" 8\x03", " 0\x03", " 0\x03"});
    std::string introNext, scanNext, afterFailure;
    WindowSteps steps;
    AddScan(steps, &introNext, &scanNext);
    steps.Add("scan page again", [&]() -> QWidget* {
        QWidget* w = ReadingOnTop(kGraphtecWindow);
        return w && m_Boxes.GetCount() > 0 && NextTitle(w) == "Scan" ? w : nullptr;
    }, [&](QWidget* w) {
        afterFailure = NextTitle(w);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCut(steps));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find(' '), std::string::npos) << m_Boxes.GetShown()[0].text;
    EXPECT_EQ(afterFailure, "Scan");
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const size_t search = sent.find("TB124,");
    ASSERT_NE(search, std::string::npos);
    EXPECT_EQ(sent.find("\x03" "D", search), std::string::npos) << "nothing was cut";
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
    EXPECT_FALSE(m_pCutter->GetRegMarks()->GetShow());
}

// The Pazzles window is one page; Scan hands on to the cut, which the packet driver
// sends with the mat's corner and the first mark, then the design's lines.
TEST_F(MainWindowPazzlesPrint2Cut, ThePazzlesReadingHandsTheMarksToItsCut)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_PazzlesVue());
    m_pCutter->GetSettings()->m_Serial.nFlowControl = 0;
    m_pCutter->GetSettings()->m_Tool0.m_dOvercut = 0.0;
    std::string next;
    bool previousOn = true, padOn = true;
    WindowSteps steps;
    steps.Add(kPazzlesWindow, [] { return ReadingOnTop(kPazzlesWindow); }, [&](QWidget* w) {
        next = NextTitle(w);
        previousOn = w->findChild<QAbstractButton*>("bPrv")->isEnabled();
        QWidget* pad = w->findChild<QWidget*>("uDir");
        padOn = pad && pad->isEnabled();
        w->grab().save(QString::fromStdString(::testing::TempDir() + "pazzles_print2cut_main.png"));
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCut(steps));
    EXPECT_EQ(next, "Scan");
    EXPECT_FALSE(previousOn);
    EXPECT_FALSE(padOn) << "the packet driver moves no head outside a job";
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    const std::string decoded = "\n" + m_Line.Decoded();
    const size_t mat = decoded.find("\nmat ");
    const size_t mark = decoded.find("\nmark ");
    const size_t cut = decoded.find("\nline ");
    ASSERT_NE(mat, std::string::npos) << decoded;
    ASSERT_NE(mark, std::string::npos) << decoded;
    ASSERT_NE(cut, std::string::npos) << decoded;
    EXPECT_LT(mat, mark);
    EXPECT_LT(mark, cut) << "the marks go before the design";
    EXPECT_NE(decoded.find("\nend"), std::string::npos) << decoded;
}

}  // namespace main_window_graphtec_pazzles_print2cut
