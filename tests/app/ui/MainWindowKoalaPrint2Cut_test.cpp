// Print and Cut in the running program for a KOALA, on a fake sensor cutter on a
// pseudo-terminal (tests/support/fake_mark_sensor.py) that finds the printed marks
// moved by a known shift, a 1 degree turn and a 0.3 per cent scale. The cut that
// follows the reading, decoded from the bytes sent, is the plain cut of the same
// design under that map: numpy's least-squares fit of the two finds the map's scale
// and turn, and no point is off the map by more than 0.05 mm.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/Print2CutMapCheck_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_koala_print2cut {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kKoalaWindow = "CQVNS_MivoHpglAutoPrint2CutWindowController";
constexpr const char* kKoalaScanWindow = "CQVNS_MivoProgressScanMarksWindowController";
constexpr double kKoalaTurn = 1.0, kKoalaScale = 1.003;
constexpr double kKoalaShiftX = 30.0, kKoalaShiftY = -20.0;  // device units
// 0.05 mm in the cutter's 1016 units an inch.
constexpr double kKoalaPointError = 0.05 / 25.4 * 1016.0;

// The KOALA driver's sheet extents, which the fake counts its replies back from.
class KoalaExtents : public CQV_MivoDeviceKoala {
public:
    using CQV_MivoDeviceHpglGeneric::MarkSheetExtents;
};

using KoalaPoint = mivora_test::CutPoint;

// The pen-down points of the KOALA's cut text: "D x,y ,x,y ..." after each "U x,y;".
std::vector<KoalaPoint> KoalaPenDownPoints(const std::string& text)
{
    std::vector<KoalaPoint> points;
    size_t at = 0;
    while ((at = text.find('D', at)) != std::string::npos) {
        const char* p = text.c_str() + at + 1;
        for (;;) {
            char* end = nullptr;
            const long x = std::strtol(p, &end, 10);
            if (end == p || *end != ',')
                break;
            const char* q = end + 1;
            const long y = std::strtol(q, &end, 10);
            if (end == q)
                break;
            points.push_back({double(x), double(y)});
            p = end;
            while (*p == ' ')
                ++p;
            if (*p != ',')
                break;
            ++p;
        }
        ++at;
    }
    return points;
}


class MainWindowKoalaPrint2Cut : public mivora_test::RunningAppTest {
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
        m_pCutter = new CQV_MivoCutter_FoisonKoala();
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        auto* set = dynamic_cast<CQV_MivoRegMarks*>(m_pCutter->GetRegMarks());
        ASSERT_NE(set, nullptr);
        CQV_MivoData* data = m_pWorkspace->GetCurrentData();
        ASSERT_TRUE(set->BuildMarks(data, data->GetCurrentPage()));
        const KoalaPoint designed[4] = {{set->m_fTopLeftX, set->m_fTopLeftY},
                                        {set->m_fTopRightX, set->m_fTopRightY},
                                        {set->m_fBottomRightX, set->m_fBottomRightY},
                                        {set->m_fBottomLeftX, set->m_fBottomLeftY}};
        m_Centre = {(designed[0].x + designed[2].x) / 2, (designed[0].y + designed[2].y) / 2};
        double ex = 0, ey = 0;
        KoalaExtents sensor;
        sensor.BindCutter(m_pCutter);
        sensor.BindJob(data, nullptr, nullptr);
        sensor.MarkSheetExtents(&ex, &ey);
        char script[2048];
        std::snprintf(script, sizeof script,
                      "{\"mode\": \"answer\", \"vertical\": %s, \"ex\": %.6f, \"ey\": %.6f, \"ox\": 0, \"oy\": 0,"
                      " \"noise\": 0, \"designed\": [[%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f]],"
                      " \"map\": {\"centre\": [%.6f, %.6f], \"scale\": %.6f, \"turn\": %.6f, \"shift\": [%.3f, %.3f]}}",
                      data->m_Orientation == 1 ? "true" : "false", ex, ey, designed[0].x, designed[0].y,
                      designed[1].x, designed[1].y, designed[2].x, designed[2].y, designed[3].x, designed[3].y,
                      m_Centre.x, m_Centre.y, kKoalaScale, kKoalaTurn, kKoalaShiftX, kKoalaShiftY);
        const std::string scriptPath = m_Dir.path + "/script.json";
        std::ofstream(scriptPath) << script;
        m_pLine = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/support/fake_mark_sensor.py"), "serve", scriptPath, m_Dir.path + "/received.bin"});
        ASSERT_TRUE(m_pLine->IsReady());
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_pLine->Path());
        mivora_test::UseStandardBlade(s);
        s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        s.m_Serial.nFlowControl = 0;
        // No blade-offset swivels, so that both cuts hold the design's own points.
        if (!m_bKeepBladeOffset) {
            s.m_Tool0.m_dBladeOffset = 0;
            s.m_Tool0.m_nBladeOffsetIndex = 0;
            if (CQV_MivoBladePreset* blade = s.m_Tool0.GetBladePreset())
                blade->m_nBladeOffset = blade->m_nBladeOffsetIndex = 0;
        }
    }
    std::string Received() const
    {
        std::string last;
        for (int i = 0; i < 60; ++i) {
            PumpUntil([] { return false; }, 100);
            std::ifstream in(m_Dir.path + "/received.bin", std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!now.empty() && now == last)
                return now;
            last = now;
        }
        return last;
    }
    bool RunThroughTheMenu(uint64_t command, WindowSteps& steps)
    {
        QV_SendMainMenuCommand(command);
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting() << "; messages: " << m_Boxes.GetCount()
                          << (m_Boxes.GetCount() ? " " + m_Boxes.GetShown()[0].text : std::string());
        return done;
    }
    static std::string Next(QWidget* w)
    {
        auto* b = w->findChild<QAbstractButton*>("bNxt");
        return b ? b->text().toStdString() : "";
    }
    static QWidget* ReadingOnTop()
    {
        QWidget* w = VisibleWindowNamed(kKoalaWindow);
        auto* next = w ? w->findChild<QAbstractButton*>("bNxt") : nullptr;
        return w && QApplication::activeModalWidget() == w && next && next->isEnabled() ? w : nullptr;
    }

    // The reading: Next, Scan, Done in the scan window, then Cut on the done page.
    static void AddReading(WindowSteps& steps, std::string* introNext, std::string* scanNext, std::string* doneNext)
    {
        steps.Add(kKoalaWindow, [] { return ReadingOnTop(); }, [introNext, scanNext](QWidget* w) {
            *introNext = Next(w);
            mivora_test::ClickShown(w, "bNxt");
            PumpUntil([&] { return Next(w) == "Scan" && ReadingOnTop(); }, 4000);
            *scanNext = Next(w);
            mivora_test::ClickShown(w, "bNxt");
        });
        steps.Add(kKoalaScanWindow, [] { return VisibleWindowNamed(kKoalaScanWindow); },
                  [](QWidget* w) { mivora_test::ClickShown(w, "bDon"); });
        steps.Add("done page", []() -> QWidget* {
            QWidget* w = ReadingOnTop();
            return w && Next(w) == "Cut" ? w : nullptr;
        }, [doneNext](QWidget* w) {
            *doneNext = Next(w);
            mivora_test::ClickShown(w, "bNxt");
        });
    }

    bool m_bKeepBladeOffset = false;
    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pLine;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the list
    KoalaPoint m_Centre = {};
};

TEST_F(MainWindowKoalaPrint2Cut, TheCutFollowsTheTurnedScaledAndShiftedMarks)
{
    Start();
    std::string introNext, scanNext, doneNext;
    WindowSteps steps;
    AddReading(steps, &introNext, &scanNext, &doneNext);
    ASSERT_TRUE(RunThroughTheMenu(QV_FourCC("mP2c"), steps));
    EXPECT_EQ(introNext, "Next");
    EXPECT_EQ(scanNext, "Scan");
    EXPECT_EQ(doneNext, "Cut");
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, kKoalaScale, 2e-4);
    EXPECT_NEAR(g_MivoRegMarksTransform.rotation, kKoalaTurn, 0.02);

    const std::string corrected = Received();
    const std::vector<KoalaPoint> cut = KoalaPenDownPoints(corrected.substr(corrected.find(":OZ;")));
    ASSERT_GE(cut.size(), 8u) << corrected;

    // Then the plain cut with the settings the reading kept: the design where no marks
    // move it (the correction ends with the print-and-cut job).
    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(RunThroughTheMenu(QV_FourCC("mCut"), plain));
    const std::string all = Received();
    ASSERT_GT(all.size(), corrected.size());
    const std::string plainSent = all.substr(corrected.size());
    const std::vector<KoalaPoint> designed = KoalaPenDownPoints(plainSent);
    ASSERT_EQ(cut.size(), designed.size()) << corrected << "\n---\n" << plainSent;

    // The corrected cut is the plain one under the marks' turn and scale, within 0.05 mm.
    mivora_test::ExpectCutFollowsMap(designed, cut, kKoalaScale, kKoalaTurn, kKoalaPointError, m_Dir.path);
}

// The reading shows the speed beside its slider in the KOALA's millimetres a second,
// 50 for each step, and follows every change; the pressure text stays empty.
TEST_F(MainWindowKoalaPrint2Cut, TheSpeedTextFollowsTheSpeedInMillimetresASecond)
{
    Start();
    std::string before, after, pressure;
    int position = -1;
    WindowSteps steps;
    steps.Add(kKoalaWindow, [&] { return ReadingOnTop(); }, [&](QWidget* w) {
        auto* speed = w->findChild<QLabel*>("sSpl");
        auto* slider = w->findChild<QSlider*>("slSp");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(slider, nullptr);
        before = speed->text().toStdString();
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        PumpUntil([&] { return speed->text().toStdString() != before; }, 2000);
        position = slider->value();
        after = speed->text().toStdString();
        pressure = w->findChild<QLabel*>("sPrl")->text().toStdString();
        w->grab().save(QString::fromStdString(::testing::TempDir() + "koala_print2cut_speed.png"));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(RunThroughTheMenu(QV_FourCC("mP2c"), steps));
    EXPECT_EQ(after, std::to_string(position * 50) + "mm/s") << "before: " << before;
    EXPECT_NE(after, before);
    EXPECT_EQ(pressure, "");
}

// The blade's offset is compensated in the print-and-cut cut as in the plain one: every
// path of the corrected cut carries the swivel arcs of the plain cut's (a point of an
// arc may fall under the three-unit step limit once the marks turn it).
TEST_F(MainWindowKoalaPrint2Cut, ThePrintAndCutCutKeepsTheBladeOffsetOfThePlainCut)
{
    m_bKeepBladeOffset = true;
    Start();
    const CQV_MivoBladePreset* blade = m_pCutter->GetSettings()->m_Tool0.GetBladePreset();
    ASSERT_TRUE(blade && blade->m_nBladeOffset > 0) << "the standard blade has an offset";
    std::string introNext, scanNext, doneNext;
    WindowSteps steps;
    AddReading(steps, &introNext, &scanNext, &doneNext);
    ASSERT_TRUE(RunThroughTheMenu(QV_FourCC("mP2c"), steps));
    const std::string corrected = Received();
    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(RunThroughTheMenu(QV_FourCC("mCut"), plain));
    const std::string all = Received();
    ASSERT_GT(all.size(), corrected.size());
    // The pen-down points of each path ("U x,y;D ..."), path by path.
    auto paths = [](const std::string& text) {
        std::vector<size_t> sizes;
        for (size_t at = text.find('U'); at != std::string::npos;) {
            const size_t next = text.find('U', at + 1);
            const size_t n = KoalaPenDownPoints(text.substr(at, next == std::string::npos ? next : next - at)).size();
            if (n)
                sizes.push_back(n);
            at = next;
        }
        return sizes;
    };
    const std::vector<size_t> cut = paths(corrected.substr(corrected.find(":OZ;")));
    const std::vector<size_t> designed = paths(all.substr(corrected.size()));
    ASSERT_EQ(cut.size(), designed.size());
    ASSERT_GE(cut.size(), 3u);
    for (size_t i = 0; i < cut.size(); ++i)
        EXPECT_LE(std::max(cut[i], designed[i]) - std::min(cut[i], designed[i]), 1u) << "path " << i;
}

}  // namespace main_window_koala_print2cut
