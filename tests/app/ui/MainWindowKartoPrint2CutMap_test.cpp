// Print and Cut in the running program for the partner line's two generations, each on
// a fake cutter on a pseudo-terminal, the printed sheet lying moved by a known shift,
// turned by 1 degree and printed 0.3 per cent large: the user stands the laser spot on
// each mark (the first generation's fake reports the head there; on the second the
// user jogs it there with the window's pad): the correction is that map's scale and
// turn, it takes each mark read onto where the sheet put it within 0.05 mm, and the
// cut decoded from the bytes sent is the plain cut of the same design under that map
// within 0.05 mm.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/JogPadKeys_p.h"
#include "tests/app/ui/Print2CutMapCheck_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace main_window_karto_print2cut_map {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kKartoWindow = "CQVNS_MivoDovrelKarto1Print2CutWindowController";
constexpr double kKartoTurn = 1.0, kKartoScale = 1.003, kKartoShiftX = 30.0, kKartoShiftY = -20.0;

using MainWindowKartoPrint2CutMap = mivora_test::CutterOnLineTest;

// Where the sheet put a designed mark (device units): turned and scaled about the
// designed marks' centre, then shifted.
void SheetPoint(const double* designed, int slot, double* x, double* y)
{
    const double cx = (designed[0] + designed[6]) / 2, cy = (designed[1] + designed[7]) / 2;
    const double r = kKartoTurn * M_PI / 180.0;
    const double px = designed[2 * slot] - cx, py = designed[2 * slot + 1] - cy;
    *x = cx + kKartoScale * (std::cos(r) * px - std::sin(r) * py) + kKartoShiftX;
    *y = cy + kKartoScale * (std::sin(r) * px + std::cos(r) * py) + kKartoShiftY;
}

// The designed marks of the reading the cut controller holds (device units).
const double* DesignedMarks(CQV_MivoWorkspaceDialog5& workspace)
{
    const PRINT2CUT_PASS_STATE* reading = workspace.m_pCutUI ? workspace.m_pCutUI->m_pPrint2CutState : nullptr;
    return reading ? reading->designed : nullptr;
}

// The steps a mark set of this type reads: the first mark, the second of a three-mark
// type, the last.
std::vector<int> ReadSteps(CQV_MivoCutter& cutter)
{
    const int type = cutter.GetRegMarks()->GetType();
    std::vector<int> steps = {1};
    if (type != 0)
        steps.push_back(type + 1);
    steps.push_back(4);
    return steps;
}

// The marks read land, under the correction, where the sheet put them: within 0.05 mm.
void ExpectReadMarksOnTheSheet(const PRINT2CUT_PASS_STATE* reading, const std::vector<int>& readSteps,
                               int orientation)
{
    ASSERT_NE(reading, nullptr);
    const double* d = reading->designed;
    for (int step : readSteps) {
        const int slot = Mivo_KartoMeasuredSlot(step, orientation);
        double x = d[2 * slot], y = d[2 * slot + 1];
        Mivo_ApplyRegMarksTransform(x, y, 1016.0, 1016.0);
        double mx = 0, my = 0;
        SheetPoint(d, slot, &mx, &my);
        EXPECT_LT(std::hypot(x - mx, y - my), 0.05 / 25.4 * 1016.0) << "slot " << slot;
    }
}

// The pen-down points of a cut, without the holder's swivels about gentle corners. The
// blade compensation takes the turn at a corner as the plain difference of the two
// directions, so a turn of a few degrees across the half-turn direction gets the swivel
// arc of a sharp corner; the sheet's 1 degree turn moves that crossing from one corner
// to its neighbour (from one end of a straight edge to the other). The swivel of a turn
// of 25 degrees or less has no step longer than its chord about the blade offset, so
// the steps within that chord (and a unit for the whole-unit rounding) of the last point
// kept are left out of both cuts; every other point of the two cuts pairs up.
std::vector<mivora_test::CutPoint> PointsWithoutGentleSwivels(const std::string& bytes)
{
    const double chord = 2.0 * g_HpglBladeParams[0].fOffset * std::sin(12.5 * M_PI / 180.0) + 1.0;
    std::vector<mivora_test::CutPoint> points;
    for (const std::vector<mivora_test::CutPoint>& path : mivora_test::PenPathsOf(bytes)) {
        mivora_test::CutPoint last = path.front();
        for (size_t i = 1; i < path.size(); ++i)
            if (std::hypot(path[i].x - last.x, path[i].y - last.y) > chord) {
                points.push_back(path[i]);
                last = path[i];
            }
    }
    return points;
}

// The tool's own blade offset off; the driver's compensation still runs on its own
// offset, whose swivels the comparisons allow for.
void ToolBladeOffsetOff(CQV_MivoCutterSettings& s)
{
    s.m_Tool0.m_dBladeOffset = 0;
    s.m_Tool0.m_nBladeOffsetIndex = 0;
    if (CQV_MivoBladePreset* blade = s.m_Tool0.GetBladePreset())
        blade->m_nBladeOffset = blade->m_nBladeOffsetIndex = 0;
}

TEST_F(MainWindowKartoPrint2CutMap, TheCorrectionIsTheMapOfTheTurnedScaledAndShiftedSheet)
{
    Mivo_ResetRegMarksTransform();
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    ToolBladeOffsetOff(*m_pCutter->GetSettings());
    const std::vector<int> readSteps = ReadSteps(*m_pCutter);
    int reads = 0;
    WindowSteps steps;
    steps.Add(kKartoWindow, [&] { return VisibleWindowNamed(kKartoWindow); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bNxt");
        const double* d = DesignedMarks(*m_pWorkspace);
        ASSERT_NE(d, nullptr);
        const std::regex aim("!SBP(-?[0-9]+),(-?[0-9]+);!LON;");
        size_t seen = 0;
        for (int step : readSteps) {
            // The program aims the laser; the user then moves the head until the spot
            // stands on the mark where the sheet put it.
            std::smatch m;
            std::string sent;
            ASSERT_TRUE(mivora_test::WaitForNewMatch(m_Line, aim, &seen, &sent, &m)) << "no aim at step " << step;
            double mx = 0, my = 0;
            SheetPoint(d, Mivo_KartoMeasuredSlot(step, 1), &mx, &my);
            double hx = 0, hy = 0;
            Mivo_KartoHeadFromPage(1, 1, Mivo_KartoHeadFrameWidth(m_pCutter), mx, my, &hx, &hy);
            m_Line.m_nHeadX = std::lround(hx) + Mivo_GetPointerOffsetX();
            m_Line.m_nHeadY = std::lround(hy) + Mivo_GetPointerOffsetY();
            PumpUntil([&] { return false; }, 300);
            mivora_test::ClickShown(w, "bNxt");
            ++reads;
            PumpUntil([&] { return !w->isVisible(); }, 1500);
        }
    });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, steps, m_Boxes));
    PumpUntil([&] { return m_Line.Received().find("PD") != std::string::npos; }, 8000);
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_EQ(reads, int(readSteps.size()));
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, kKartoScale, 5e-4);
    EXPECT_NEAR(std::fabs(std::remainder(g_MivoRegMarksTransform.rotation, 360.0)), kKartoTurn, 0.03);
    // The cutter reports whole units.
    ExpectReadMarksOnTheSheet(m_pWorkspace->m_pCutUI->m_pPrint2CutState, readSteps, 1);
    const std::string corrected = m_Line.ReceivedWhenQuiet();
    EXPECT_NE(corrected.find("PD"), std::string::npos) << "the job was cut";
    const size_t cutAt = corrected.find("!POF;");
    ASSERT_NE(cutAt, std::string::npos) << corrected;
    const std::vector<mivora_test::CutPoint> cut = PointsWithoutGentleSwivels(corrected.substr(cutAt));

    // Then the plain cut of the same design (the correction ends with its job).
    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, plain, m_Boxes, QV_FourCC("mCut")));
    const std::string all = m_Line.ReceivedWhenQuiet();
    ASSERT_GT(all.size(), corrected.size());
    const std::vector<mivora_test::CutPoint> designedCut = PointsWithoutGentleSwivels(all.substr(corrected.size()));
    mivora_test::TempDir dir;
    mivora_test::ExpectCutFollowsMap(designedCut, cut, kKartoScale, kKartoTurn, 0.05 / 25.4 * 1016.0, dir.path);
    Mivo_ResetRegMarksTransform();
}

// ---- the second generation

constexpr const char* kKarto2Window = "CQVNS_MivoDovrelKarto2Print2CutWindowController";

// The second generation's fake on a pseudo-terminal: it answers nothing (the driver
// tracks the head itself) and keeps every byte in a file.
class Karto2Line {
public:
    bool IsReady() const { return m_Fake.IsReady(); }
    const std::string& Path() const { return m_Fake.Path(); }
    std::string Received() const
    {
        std::ifstream in(m_Dir.File("received.bin"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }

private:
    mivora_test::TempDir m_Dir;
    mivora_test::PythonPtyFake m_Fake{
        std::vector<std::string>{MivoraTestPath("tests/app/ui/fake_karto2_line.py"), m_Dir.File("received.bin")}};
};

// The mark sets a Karto 2 reads: two marks, or three with the corner left out filled in.
struct Karto2Marks {
    const char* name;
    int type;
};

class MainWindowKarto2Print2CutMap : public mivora_test::CutterOnLineTestOn<Karto2Line>,
                                     public ::testing::WithParamInterface<Karto2Marks> {
protected:
    void SetUp() override
    {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CutterOnLineTestOn<Karto2Line>::SetUp();
    }
    void TearDown() override
    {
        CutterOnLineTestOn<Karto2Line>::TearDown();
        CQV_MivoDeviceDovrelKarto2::ResetShared();
    }
};

// Where the head last went (";PU x,y;", the driver's frame with every offset).
bool LastHeadMove(const std::string& bytes, int64_t* x, int64_t* y)
{
    const std::regex move("PU(-?[0-9]+),(-?[0-9]+);");
    bool found = false;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it) {
        *x = std::stoll((*it)[1].str());
        *y = std::stoll((*it)[2].str());
        found = true;
    }
    return found;
}

// Jogs the head by (dx, dy) driver units with the pad's keys, largest steps first (the
// pad's steps by modifier: Ctrl+Shift, Ctrl, none, Shift, Alt); what is left is less
// than the smallest step. Down and Up move x, Right and Left y.
void JogKarto2By(QWidget* w, const int64_t* jogSteps, int64_t dx, int64_t dy)
{
    const Qt::KeyboardModifiers modifiers[5] = {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier,
                                                Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier};
    std::vector<int> order = {0, 1, 2, 3, 4};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return jogSteps[a] > jogSteps[b]; });
    auto along = [&](int64_t d, int plus, int minus) {
        for (int i : order)
            for (; jogSteps[i] > 0 && std::llabs(d) >= jogSteps[i]; d += d > 0 ? -jogSteps[i] : jogSteps[i])
                mivora_test::PressJogPadKey(w, d > 0 ? plus : minus, modifiers[i]);
        return d;
    };
    along(dx, Qt::Key_Down, Qt::Key_Up);
    along(dy, Qt::Key_Right, Qt::Key_Left);
}

// The same sheet on a Karto 2: the program aims the laser at each mark's designed
// place, the user jogs the spot with the window's pad onto the mark where the sheet
// put it and confirms with Next. The driver drops steps of two units or less, so the
// cuts are compared path by path.
TEST_P(MainWindowKarto2Print2CutMap, TheCorrectionIsTheMapOfTheTurnedScaledAndShiftedSheet)
{
    Mivo_ResetRegMarksTransform();
    StartWithDesignAndCutter(new CQV_MivoCutter_DovrelKarto2());
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    m_pCutter->GetRegMarks()->SetType(GetParam().type);
    ToolBladeOffsetOff(s);
    const std::vector<int> readSteps = ReadSteps(*m_pCutter);
    const int orientation = m_pWorkspace->GetCurrentData()->m_Orientation;
    // The mat is in: the reading's question is answered so.
    m_Boxes.Queue({QV_FourCC("ok  ")});
    int reads = 0;
    size_t readingEnd = 0;
    WindowSteps steps;
    steps.Add(kKarto2Window, [&] { return VisibleWindowNamed(kKarto2Window); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bNxt");
        const double* d = DesignedMarks(*m_pWorkspace);
        ASSERT_NE(d, nullptr);
        const double W = Mivo_KartoHeadFrameWidth(m_pCutter);
        const std::regex aim("PU(-?[0-9]+),(-?[0-9]+);");
        size_t seen = 0;
        int64_t offsetX = 0, offsetY = 0;
        for (int step : readSteps) {
            std::smatch m;
            std::string sent;
            ASSERT_TRUE(mivora_test::WaitForNewMatch(m_Line, aim, &seen, &sent, &m)) << "no aim at step " << step;
            int64_t aimX = 0, aimY = 0;
            ASSERT_TRUE(LastHeadMove(m_Line.ReceivedWhenQuiet(), &aimX, &aimY));
            const int slot = Mivo_KartoMeasuredSlot(step, orientation);
            if (step == 1) {
                // The first aim is the designed first mark: what the driver adds to a
                // head point (laser and origin offsets) is the aim less that point.
                double hx = 0, hy = 0;
                Mivo_KartoHeadFromPage(2, orientation, W, d[2 * slot], d[2 * slot + 1], &hx, &hy);
                offsetX = aimX - int64_t(std::trunc(hx));
                offsetY = aimY - int64_t(std::trunc(hy));
            }
            double mx = 0, my = 0, hx = 0, hy = 0;
            SheetPoint(d, slot, &mx, &my);
            Mivo_KartoHeadFromPage(2, orientation, W, mx, my, &hx, &hy);
            const int64_t toX = std::lround(hx) + offsetX, toY = std::lround(hy) + offsetY;
            JogKarto2By(w, s.m_nJogSteps, toX - aimX, toY - aimY);
            int64_t atX = 0, atY = 0;
            ASSERT_TRUE(LastHeadMove(m_Line.ReceivedWhenQuiet(), &atX, &atY));
            EXPECT_LE(std::llabs(atX - toX), 1) << "step " << step;
            EXPECT_LE(std::llabs(atY - toY), 1) << "step " << step;
            seen = m_Line.Received().size();
            // Next is off while a jog is still under way and comes back on with the
            // cutter's answer; one press then goes on (the cutter is sent the next aim,
            // or the laser's end at the last mark).
            auto* next = w->findChild<QAbstractButton*>("bNxt");
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(PumpUntil([&] { return next->isEnabled(); }, 20000)) << "Next stayed off at step " << step;
            const auto wentOn = [&] { return m_Line.Received().size() > seen || !w->isVisible(); };
            mivora_test::ClickShown(w, "bNxt");
            PumpUntil(wentOn, 20000);
            ASSERT_TRUE(wentOn()) << "Next at step " << step;
            ++reads;
            if (step == 1) {
                // The reading shows where the laser stands, in inches of the head's axes.
                const std::string shown = Mivo_KartoReadingText(double(atX - offsetX), double(atY - offsetY),
                                                                double(s.m_nUnitsPerInchX), double(s.m_nUnitsPerInchY));
                auto* text = w->findChild<QLabel*>("sRg1");
                ASSERT_NE(text, nullptr);
                PumpUntil([&] { return text->text().toStdString() == shown; }, 20000);
                EXPECT_EQ(text->text().toStdString(), shown);
            }
            PumpUntil([&] { return !w->isVisible(); }, 1500);
        }
        readingEnd = m_Line.ReceivedWhenQuiet().size();
    });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, steps, m_Boxes));
    PumpUntil([&] { return m_Line.Received().find("PD", readingEnd) != std::string::npos; }, 30000);
    ASSERT_EQ(m_Boxes.GetCount(), 1u) << "only the mat question";
    EXPECT_EQ(m_Boxes.GetShown()[0].text, CQV_String(3160UL).GetString());
    EXPECT_EQ(reads, int(readSteps.size()));
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, kKartoScale, 5e-4);
    EXPECT_NEAR(std::fabs(std::remainder(g_MivoRegMarksTransform.rotation, 360.0)), kKartoTurn, 0.03);
    // The head stands within a unit of each mark (the pad's smallest step is two).
    ExpectReadMarksOnTheSheet(m_pWorkspace->m_pCutUI->m_pPrint2CutState, readSteps, orientation);
    const std::string corrected = m_Line.ReceivedWhenQuiet();
    ASSERT_GT(corrected.size(), readingEnd);
    const std::string cut = corrected.substr(readingEnd);
    EXPECT_NE(cut.find("PD"), std::string::npos) << "the job was cut";

    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, plain, m_Boxes, QV_FourCC("mCut")));
    const std::string all = m_Line.ReceivedWhenQuiet();
    ASSERT_GT(all.size(), corrected.size());
    mivora_test::TempDir dir;
    mivora_test::ExpectCutPathsFollowMap(all.substr(corrected.size()), cut, kKartoScale, kKartoTurn,
                                         0.05 / 25.4 * 1016.0, dir.path);
    Mivo_ResetRegMarksTransform();
}

INSTANTIATE_TEST_SUITE_P(Marks, MainWindowKarto2Print2CutMap,
                         ::testing::Values(Karto2Marks{"TwoMarks", 0}, Karto2Marks{"ThreeMarksTopRight", 1},
                                           Karto2Marks{"ThreeMarksBottomLeft", 2}),
                         [](const ::testing::TestParamInfo<Karto2Marks>& info) { return info.param.name; });

}  // namespace main_window_karto_print2cut_map
