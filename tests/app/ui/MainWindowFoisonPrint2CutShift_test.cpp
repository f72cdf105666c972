// Print and cut with a Foison (an HPGL cutter with a laser pointer) in the running program
// on a fake cutter on a pseudo-terminal: the correction the reading computes (here a
// shift of more than six inches, as the sheet's marks lie far from the mat origin) reaches
// the cut bytes. The cut is compared with a plain cut of the same page: its pen-down
// points, read back from the "D<x>,<y>;" words, are the plain cut's moved by the
// correction (head and design axes crossed and turned for an upright page), and the
// drag blade's offset is compensated in both alike.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <regex>
#include <string>

#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_foison_print2cut_shift {

// The extent and the number of the pen-down points of a stretch of Foison bytes.
struct PenDownBox {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    int points = 0;
};
PenDownBox PenDown(const std::string& bytes)
{
    PenDownBox b;
    const std::regex down("D(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), down); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1].str()), y = std::stod((*it)[2].str());
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        ++b.points;
    }
    return b;
}

// The correction is the program's one for the next cut: none before the test, none left.
struct NoCorrectionAround {
    NoCorrectionAround() { Mivo_ResetRegMarksTransform(); }
    ~NoCorrectionAround() { Mivo_ResetRegMarksTransform(); }
};

class MainWindowFoisonPrint2CutShift : public mivora_test::CutterOnLineTestOn<FakeGpglCutter> {
protected:
    NoCorrectionAround m_NoCorrection;
};

TEST_F(MainWindowFoisonPrint2CutShift, TheReadingsShiftMovesTheCutBytes)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Foison());
    m_pCutter->GetSettings()->m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    WindowSteps plain;
    plain.Add("cut window", VisibleCutWindow, [&](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(CutThroughTheMenu(plain));
    const std::string first = m_Line.ReceivedWhenQuiet();
    ASSERT_GT(m_pCutter->GetSettings()->m_Tool0.m_dBladeOffset, 0.0) << "the window's blade has an offset";

    // Cutter > Print and Cut...: Next through the reading with the pointer left where the
    // window puts it, then Cut.
    const char* window = "CQVNS_MivoHpglPrint2CutWindowController";
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        for (int i = 0; i < 8 && w->isVisible(); ++i) {
            const size_t sent = m_Line.Received().size();
            mivora_test::ClickShown(w, "bNxt");
            PumpUntil([&] { return m_Line.Received().size() > sent || !w->isVisible(); });
            PumpUntil([&] { return false; }, 300);
        }
    });
    QV_SendMainMenuCommand(QV_FourCC("mP2c"));
    EXPECT_TRUE(PumpUntil([&] {
        return steps.AllDone() && !QApplication::activeModalWidget() &&
               !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
    }));
    steps.Stop();
    ASSERT_TRUE(steps.AllDone()) << steps.Waiting();
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    const std::string second = m_Line.ReceivedWhenQuiet().substr(first.size());
    const size_t cut = second.find(":H", 2);
    ASSERT_NE(cut, std::string::npos) << second;
    const PenDownBox a = PenDown(first), b = PenDown(second.substr(cut));
    ASSERT_GT(a.points, 0) << first;

    // Design to head for an upright page, in device units: x runs down the head's y from
    // the cut area's far edge, y down its x. The correction works on design inches.
    const QV_REGMARKS_TRANSFORM& t = g_MivoRegMarksTransform;
    EXPECT_GT(std::max(std::abs(t.offsetX), std::abs(t.offsetY)), 6.0) << "the reading found the sheet moved";
    const double u = 1016.0, W = g_MivoCutOrientation.areaWidth * u, H = g_MivoCutOrientation.areaHeight * u;
    ASSERT_EQ(g_MivoCutOrientation.angle, 90) << "a new project's page stands upright";
    auto corrected = [&](double hx, double hy, double& ox, double& oy) {
        const double x = H - hy, y = W - hx;
        const double cx = (x - u * t.originX) * t.scaleX + u * (t.originX + t.offsetX);
        const double cy = (y - u * t.originY) * t.scaleY + u * (t.originY + t.offsetY);
        ox = W - cy;
        oy = H - cx;
    };
    ASSERT_NEAR(t.rotation, 0.0, 1e-9) << "the extent maps as a box only without a turn";
    double x0, y0, x1, y1;
    corrected(a.x0, a.y0, x0, y0);
    corrected(a.x1, a.y1, x1, y1);
    EXPECT_NEAR(b.x0, std::min(x0, x1), 2.0);
    EXPECT_NEAR(b.x1, std::max(x0, x1), 2.0);
    EXPECT_NEAR(b.y0, std::min(y0, y1), 2.0);
    EXPECT_NEAR(b.y1, std::max(y0, y1), 2.0);
    // The blade's offset shapes the corners of both cuts alike.
    EXPECT_EQ(b.points, a.points);
}

} // namespace main_window_foison_print2cut_shift
