// Print and Cut in the running program for a Black Cat Cougar Pro, whose sensor finds
// the marks itself, on a fake cutter on a pseudo-terminal that answers the scan with
// the marks moved by a known shift: the automatic reading scans, Done fetches what the
// sensor found, Cut computes the correction and cuts; Stop leaves nothing read.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <signal.h>
#include <sys/types.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_hpgl_auto_print2cut {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = "CQVNS_MivoHpglAutoPrint2CutWindowController";
constexpr const char* kScanWindow = "CQVNS_MivoProgressScanMarksWindowController";

// The sensor fake: answers each scan with the given reply parts.
class SensorLine {
public:
    explicit SensorLine(const std::vector<std::string>& parts)
    {
        std::string command = std::string("exec /usr/bin/python3 '") +
                              MivoraTestPath("tests/app/cutting/fake_mark_sensor.py") + "'";
        for (const std::string& p : parts)
            command += " '" + p + "'";
        m_pOut = popen(command.c_str(), "r");
        char path[256] = {};
        long pid = 0;
        if (m_pOut && fscanf(m_pOut, "%ld %255s", &pid, path) == 2) {
            m_Pid = static_cast<pid_t>(pid);
            m_Path = path;
        }
    }
    ~SensorLine()
    {
        if (m_Pid > 0)
            kill(m_Pid, SIGTERM);
        if (m_pOut)
            pclose(m_pOut);
    }
    bool IsReady() const { return m_Pid > 0 && !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }

private:
    FILE* m_pOut = nullptr;
    pid_t m_Pid = -1;
    std::string m_Path;
};

class MainWindowHpglAutoPrint2Cut : public mivora_test::RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_ResetRegMarksTransform();
    }
    void TearDown() override
    {
        if (m_pList && m_pCutter)
            m_pList->Remove(m_pCutter, true);
        RunningAppTest::TearDown();
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_ResetRegMarksTransform();
    }
    void Start()
    {
        StartRunningApp();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                      MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(m_pList, nullptr);
        m_pCutter = new CQV_MivoCutter_BlackCat();
        m_pCutter->SetModelIndex(CQV_MivoCutter_BlackCat::kCougarPro);
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        ASSERT_NE(dynamic_cast<CQV_MivoRegMarks_AutoScan*>(m_pCutter->GetRegMarks()), nullptr);
    }
    void UseLine(const std::string& path)
    {
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        mivora_test::UsePenOnSerialLine(*m_pCutter, path);
        mivora_test::UseStandardBlade(s);
        s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    }
    // The sensor's five tokens that report the designed marks moved by (dx, dy) device
    // units, told in the cutter's frame for an upright page.
    std::vector<std::string> MovedMarks(double dx, double dy)
    {
        CQV_MivoData* data = m_pWorkspace->GetCurrentData();
        auto* p = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetRegMarks());
        m_pCutter->GetRegMarks()->BuildMarks(data, data->GetCurrentPage());
        double w = 12, h = 12;
        data->GetMaterialSize(&w, &h);
        const double ex = h * 1016.0, ey = w * 1016.0;
        // Token order for an upright page: bottom right, top right, top left, bottom left.
        const double corners[4][2] = {{p->m_fBottomRightX, p->m_fBottomRightY},
                                      {p->m_fTopRightX, p->m_fTopRightY},
                                      {p->m_fTopLeftX, p->m_fTopLeftY},
                                      {p->m_fBottomLeftX, p->m_fBottomLeftY}};
        m_Designed.assign(&corners[0][0], &corners[0][0] + 8);
        std::string reply;
        for (int i = 0; i < 4; ++i) {
            const long y = std::lround(ex - (corners[i][0] + dx)), x = std::lround(ey - (corners[i][1] + dy));
            reply += "!" + std::to_string(i + 1) + ":" + std::to_string(x) + "," + std::to_string(y) + ";";
        }
        return {reply + "!OK;"};
    }
    bool PrintAndCutThroughTheMenu(WindowSteps& steps)
    {
        return mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, steps, m_Boxes);
    }
    static std::string Next(QWidget* w) { return mivora_test::NextTitle(w); }
    // Leaves the introduction when the reading shows it, then presses Scan.
    static void AddScanPress(WindowSteps& steps)
    {
        steps.Add(kWindow, [] { return ReadingOnTop(); }, [](QWidget* w) {
            if (Next(w) == "Next")
                mivora_test::ClickShown(w, "bNxt");
            PumpUntil([&] { return Next(w) == "Scan" && ReadingOnTop(); }, 4000);
            mivora_test::ClickShown(w, "bNxt");
        });
    }
    // The reading in front, ready for a press (Next is usable once the cutter answered).
    static QWidget* ReadingOnTop()
    {
        QWidget* w = VisibleWindowNamed(kWindow);
        auto* next = w ? w->findChild<QAbstractButton*>("bNxt") : nullptr;
        return w && QApplication::activeModalWidget() == w && next && next->isEnabled() ? w : nullptr;
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the list
    std::vector<double> m_Designed;
};

// Next goes to the scan page, Scan hands the layout to the cutter and waits in the scan
// window; Done fetches the marks, and Cut computes the correction they give: the shift
// the sensor reported, no scale, no turn.
TEST_F(MainWindowHpglAutoPrint2Cut, TheSensorsMarksGiveTheirShiftAndTheJobIsCut)
{
    Start();
    SensorLine line(MovedMarks(254.0, -127.0));
    ASSERT_TRUE(line.IsReady());
    UseLine(line.Path());
    std::string scanNext, doneNext, shot = ::testing::TempDir() + "hpgl_auto_print2cut.png";
    WindowSteps steps;
    steps.Add(kWindow, [&] { return ReadingOnTop(); }, [&](QWidget* w) {
        if (Next(w) == "Next")
            mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return Next(w) == "Scan" && ReadingOnTop(); }, 4000);
        scanNext = Next(w);
        w->grab().save(QString::fromStdString(shot));
        mivora_test::ClickShown(w, "bNxt");
    });
    steps.Add(kScanWindow, [&] { return VisibleWindowNamed(kScanWindow); }, [&](QWidget* w) {
        w->grab().save(QString::fromStdString(::testing::TempDir() + "hpgl_scan_marks.png"));
        mivora_test::ClickShown(w, "bDon");
    });
    steps.Add("done page", [&]() -> QWidget* {
        QWidget* w = ReadingOnTop();
        return w && Next(w) == "Cut" ? w : nullptr;
    }, [&](QWidget* w) {
        doneNext = Next(w);
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(scanNext, "Scan");
    EXPECT_EQ(doneNext, "Cut");
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.rotation, 0.0, 0.01);
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 0.25, 2e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetY, -0.125, 2e-3);
}

// Stop in the scan window leaves the reading on its scan page with nothing computed;
// Cancel then cuts nothing.
TEST_F(MainWindowHpglAutoPrint2Cut, StopScansAgainAndKeepsNoCorrection)
{
    Start();
    SensorLine line(MovedMarks(254.0, 0.0));
    ASSERT_TRUE(line.IsReady());
    UseLine(line.Path());
    std::string afterStop;
    int scans = 0;
    WindowSteps steps;
    AddScanPress(steps);
    steps.Add(kScanWindow, [&] { return VisibleWindowNamed(kScanWindow); }, [&](QWidget* w) {
        ++scans;
        mivora_test::ClickShown(w, "bStp");
    });
    steps.Add("scan again", [&]() -> QWidget* {
        QWidget* w = ReadingOnTop();
        return w && Next(w) == "Scan" ? w : nullptr;
    }, [&](QWidget* w) {
        afterStop = Next(w);
        mivora_test::ClickShown(w, "bNxt");
    });
    steps.Add("second scan", [&] { return VisibleWindowNamed(kScanWindow); }, [&](QWidget* w) {
        ++scans;
        mivora_test::ClickShown(w, "bStp");
    });
    steps.Add("cancel", [&]() -> QWidget* {
        QWidget* w = ReadingOnTop();
        return w && Next(w) == "Scan" ? w : nullptr;
    }, [&](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(afterStop, "Scan");
    EXPECT_EQ(scans, 2) << "Stop then Scan scans again";
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
    EXPECT_EQ(g_MivoRegMarksTransform.rotation, 0.0);
    EXPECT_FALSE(m_pCutter->GetRegMarks()->GetShow());
}

// The cutter settings' mark-reading flags: bit 0 hands the marks over without a scan
// window, bit 1 ends the reading right after Done without the done page, bit 2 keeps
// the host from computing a correction. Each reading ends and the job is cut.
TEST_F(MainWindowHpglAutoPrint2Cut, TheSettingsReadingFlagsShapeTheReading)
{
    struct Case {
        const char* name;
        int64_t flags;
        int scanWindows;
        bool corrected;
    };
    const Case cases[] = {
        {"the cutter reads during the cut: no scan window, no correction", 0x1, 0, false},
        {"finish after reading: Done ends the reading with the correction", 0x2, 1, true},
        {"finish after reading, no host correction", 0x6, 1, false},
    };
    Start();
    SensorLine line(MovedMarks(254.0, -127.0));
    ASSERT_TRUE(line.IsReady());
    UseLine(line.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mivo_ResetRegMarksTransform();
        m_pCutter->GetSettings()->m_nP2cReadOptions = c.flags;
        mivora_test::ShownWindowCount scans(kScanWindow);
        WindowSteps steps;
        AddScanPress(steps);
        if (c.scanWindows)
            steps.Add(kScanWindow, [&] { return VisibleWindowNamed(kScanWindow); },
                      [&](QWidget* w) { mivora_test::ClickShown(w, "bDon"); });
        ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
        EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
        EXPECT_EQ(scans.m_nCount, c.scanWindows);
        EXPECT_EQ(VisibleWindowNamed(kWindow), nullptr) << "the reading ended without its done page";
        if (c.corrected)
            EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 0.25, 2e-3);
        else
            EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
    }
}

} // namespace main_window_hpgl_auto_print2cut
