// Print and Cut in the running program for a first-generation partner cutter on a fake
// cutter on a pseudo-terminal, the printed sheet lying moved by a known shift, turned
// by 1 degree and printed 0.3 per cent large: the user stands the laser spot on each
// mark (the fake reports the head there): the correction is that map's scale and
// turn, it takes each mark read onto where the sheet put it within 0.05 mm, and the
// cut decoded from the bytes sent is the plain cut of the same design under that map
// within 0.05 mm.

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/Print2CutMapCheck_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace main_window_karto_print2cut_map {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kKartoWindow = "CQVNS_MivoDovrelKarto1Print2CutWindowController";
constexpr double kKartoTurn = 1.0, kKartoScale = 1.003, kKartoShiftX = 30.0, kKartoShiftY = -20.0;

using MainWindowKartoPrint2CutMap = mivora_test::CutterOnLineTest;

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

TEST_F(MainWindowKartoPrint2CutMap, TheCorrectionIsTheMapOfTheTurnedScaledAndShiftedSheet)
{
    Mivo_ResetRegMarksTransform();
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    // The tool's own blade offset off; the driver's compensation still runs on its
    // own offset, whose swivels the comparison below allows for.
    s.m_Tool0.m_dBladeOffset = 0;
    s.m_Tool0.m_nBladeOffsetIndex = 0;
    if (CQV_MivoBladePreset* blade = s.m_Tool0.GetBladePreset())
        blade->m_nBladeOffset = blade->m_nBladeOffsetIndex = 0;
    const int type = m_pCutter->GetRegMarks()->GetType();
    std::vector<int> readSteps = {1};
    if (type != 0)
        readSteps.push_back(type + 1);
    readSteps.push_back(4);
    int reads = 0;
    WindowSteps steps;
    steps.Add(kKartoWindow, [&] { return VisibleWindowNamed(kKartoWindow); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bNxt");
        const PRINT2CUT_PASS_STATE* reading = m_pWorkspace->m_pCutUI->m_pPrint2CutState;
        ASSERT_NE(reading, nullptr);
        const double* d = reading->designed;
        const double cx = (d[0] + d[6]) / 2, cy = (d[1] + d[7]) / 2;
        const double r = kKartoTurn * M_PI / 180.0;
        const std::regex aim("!SBP(-?[0-9]+),(-?[0-9]+);!LON;");
        size_t seen = 0;
        for (int step : readSteps) {
            // The program aims the laser; the user then moves the head until the spot
            // stands on the mark where the sheet put it.
            std::smatch m;
            std::string sent;
            ASSERT_TRUE(mivora_test::WaitForNewMatch(m_Line, aim, &seen, &sent, &m)) << "no aim at step " << step;
            const int slot = Mivo_KartoMeasuredSlot(step, 1);
            const double px = d[2 * slot] - cx, py = d[2 * slot + 1] - cy;
            const double mx = cx + kKartoScale * (std::cos(r) * px - std::sin(r) * py) + kKartoShiftX;
            const double my = cy + kKartoScale * (std::sin(r) * px + std::cos(r) * py) + kKartoShiftY;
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
    // The marks read land, under the correction, where the sheet put them: within
    // 0.05 mm (the cutter reports whole units).
    const PRINT2CUT_PASS_STATE* reading = m_pWorkspace->m_pCutUI->m_pPrint2CutState;
    ASSERT_NE(reading, nullptr);
    const double* d = reading->designed;
    const double cx = (d[0] + d[6]) / 2, cy = (d[1] + d[7]) / 2, r = kKartoTurn * M_PI / 180.0;
    for (int step : readSteps) {
        const int slot = Mivo_KartoMeasuredSlot(step, 1);
        double x = d[2 * slot], y = d[2 * slot + 1];
        Mivo_ApplyRegMarksTransform(x, y, 1016.0, 1016.0);
        const double px = d[2 * slot] - cx, py = d[2 * slot + 1] - cy;
        const double mx = cx + kKartoScale * (std::cos(r) * px - std::sin(r) * py) + kKartoShiftX;
        const double my = cy + kKartoScale * (std::sin(r) * px + std::cos(r) * py) + kKartoShiftY;
        EXPECT_LT(std::hypot(x - mx, y - my), 0.05 / 25.4 * 1016.0) << "slot " << slot;
    }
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

}  // namespace main_window_karto_print2cut_map
