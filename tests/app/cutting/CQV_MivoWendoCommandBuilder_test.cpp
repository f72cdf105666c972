// The Wendo command list: the overcut that cuts the start of a closed path again,
// short curves kept as points, long ones fitted with arcs, and the settings each
// builder keeps for itself.
#include "app/cutting/commands/CQV_MivoWendoCommandBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/geometry/CQV_BezierCurve.h"

namespace {

// One letter per command: M move, L line, C curve, A arc, d draw, c cut.
std::string WendoKinds(const CQV_MivoWendoCommandBuilder& b)
{
    std::string out;
    for (const auto& c : b.m_Commands)
        out += "?MLCA?dc"[c->GetKind()];
    return out;
}

const CQV_MivoWendoCommandCutLine& WendoLineAt(const CQV_MivoWendoCommandBuilder& b, size_t i)
{
    return static_cast<const CQV_MivoWendoCommandCutLine&>(*b.m_Commands.at(i));
}

// A closed square of `side` units from (x, y), A B C D A.
void WendoSquare(CQV_MivoWendoCommandBuilder& b, double x, double y, double side, int closed = 1)
{
    b.MoveTo(x, y);
    b.CutLine(x, y, x + side, y);
    b.CutLine(x + side, y, x + side, y + side);
    b.CutLine(x + side, y + side, x, y + side);
    b.CutLine(x, y + side, x, y);
    b.EndPath(closed);
}

TEST(WendoCommandBuilder, OvercutOfClosedPaths)
{
    struct Case {
        const char* name;
        double overcut;
        int closed;
        const char* kinds;
        double lastX, lastY;  // the end of the last line
    };
    const Case cases[] = {
        {"overcut 30: one line 30 units along A-B", 30.0, 1, "MLLLLL", 30.0, 0.0},
        {"overcut 450: once round, then 50 units along A-B", 450.0, 1, "MLLLLLLLLL", 50.0, 0.0},
        {"exactly once round: ends at A", 400.0, 1, "MLLLLLLLL", 0.0, 0.0},
        {"an open path gets none", 30.0, 0, "MLLLL", 0.0, 0.0},
        {"overcut 0 gets none", 0.0, 1, "MLLLL", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoWendoCommandBuilder b;
        b.Begin();
        b.SetOvercut(c.overcut);
        WendoSquare(b, 0, 0, 100, c.closed);
        EXPECT_EQ(WendoKinds(b), c.kinds);
        const auto& last = WendoLineAt(b, b.m_Commands.size() - 1);
        EXPECT_DOUBLE_EQ(last.x, c.lastX);
        EXPECT_DOUBLE_EQ(last.y, c.lastY);
        EXPECT_EQ(b.m_bReplaying, 0);
        EXPECT_EQ(b.m_PathRecord.GetPointCount(), 0);
    }
}

TEST(WendoCommandBuilder, TwoNodePathAndSecondSquareOvercuts)
{
    CQV_MivoWendoCommandBuilder b;
    b.Begin();
    b.SetOvercut(30.0);
    b.MoveTo(0, 0);
    b.CutLine(0, 0, 50, 0);
    b.EndPath(1);
    EXPECT_EQ(WendoKinds(b), "ML") << "a move and one line get no overcut";

    WendoSquare(b, 0, 0, 100);
    WendoSquare(b, 200, 200, 100);
    ASSERT_EQ(WendoKinds(b), "ML" "MLLLLL" "MLLLLL");
    // The second square's overcut retraces the second square.
    EXPECT_DOUBLE_EQ(WendoLineAt(b, b.m_Commands.size() - 1).x, 230.0);
    EXPECT_DOUBLE_EQ(WendoLineAt(b, b.m_Commands.size() - 1).y, 200.0);
}

// The replay of a closed path whose nodes all coincide never shortened what remained
// and ran for ever.
TEST(WendoCommandBuilder, OvercutOfAPathOfOnePointEnds)
{
    CQV_MivoWendoCommandBuilder b;
    b.Begin();
    b.SetOvercut(30.0);
    b.MoveTo(5, 5);
    b.CutLine(5, 5, 5, 5);
    b.CutLine(5, 5, 5, 5);
    b.CutLine(5, 5, 5, 5);
    b.EndPath(1);
    EXPECT_EQ(WendoKinds(b), "MLLL" "LLL");
}

TEST(WendoCommandBuilder, ReplayReadsNodesAsWholeUnits)
{
    CQV_MivoWendoCommandBuilder b;
    b.Begin();
    b.SetOvercut(10.0);
    b.MoveTo(0.7, 0.0);
    b.CutLine(0.7, 0, 100.9, 0);
    b.CutLine(100.9, 0, 100.9, 100.5);
    b.CutLine(100.9, 100.5, 0.7, 0);
    b.EndPath(1);
    // From (0, 0) towards (100, 0).
    EXPECT_DOUBLE_EQ(WendoLineAt(b, b.m_Commands.size() - 1).x, 10.0);
}

TEST(WendoCommandBuilder, ShortCurvesBecomePoints)
{
    struct Case {
        const char* name;
        double length;
        size_t points;
    };
    const Case cases[] = {
        {"24.0 units: not fitted, 12 points", 24.0, 12},
        {"1.5 units: no point", 1.5, 0},
        {"10.5 units: 5 points", 10.5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_BezierCurve probe;
        probe.Set(0, 0, c.length / 3, 0, 2 * c.length / 3, 0, c.length, 0);
        if (c.points == 12) {
            ASSERT_EQ(probe.ComputeLength(), 24.0) << "the threshold case must measure exactly 24";
        }
        CQV_MivoWendoCommandBuilder b;
        b.Begin();
        b.MoveTo(0, 0);
        b.CutCurve(0, 0, c.length / 3, 0, 2 * c.length / 3, 0, c.length, 0);
        ASSERT_EQ(WendoKinds(b), "MC");
        const auto& curve = static_cast<const CQV_MivoWendoCommandCutCurve&>(*b.m_Commands[1]);
        ASSERT_EQ(curve.m_Flattened.size(), c.points);
        if (c.points) {
            EXPECT_NEAR(curve.m_Flattened.front().x, c.length / static_cast<double>(c.points), 1e-6);
            EXPECT_NEAR(curve.m_Flattened.back().x, c.length, 1e-6);
        }
        EXPECT_DOUBLE_EQ(curve.m_Points[3].x, c.length);
    }
}

TEST(WendoCommandBuilder, LongCurveBecomesArcsWhoseEndsMeet)
{
    // A quarter circle of radius 200 from (200, 0) to (0, 200).
    const double k = 0.5522847498 * 200.0;
    CQV_MivoWendoCommandBuilder b;
    b.Begin();
    b.MoveTo(200, 0);
    b.CutCurve(200, 0, 200, k, k, 200, 0, 200);
    const std::string kinds = WendoKinds(b);
    ASSERT_GE(kinds.size(), 3u) << kinds;
    EXPECT_EQ(kinds.find_first_not_of("MAL"), std::string::npos) << kinds;
    EXPECT_NE(kinds.find('A'), std::string::npos) << kinds;
    double x = 200.0, y = 0.0;
    for (size_t i = 1; i < b.m_Commands.size(); ++i) {
        SCOPED_TRACE(i);
        if (b.m_Commands[i]->GetKind() == kWendoCutArc) {
            const auto& arc = static_cast<const CQV_MivoWendoCommandCutArc&>(*b.m_Commands[i]);
            EXPECT_NEAR(arc.m_Start.x, x, 1e-6);
            EXPECT_NEAR(arc.m_Start.y, y, 1e-6);
            // Counter-clockwise in these axes: the sweep is positive.
            EXPECT_EQ(arc.m_nClockwise, 0);
            const double r0 = std::hypot(arc.m_Start.x - arc.m_Centre.x, arc.m_Start.y - arc.m_Centre.y);
            const double r1 = std::hypot(arc.m_End.x - arc.m_Centre.x, arc.m_End.y - arc.m_Centre.y);
            EXPECT_NEAR(r0, r1, 1e-6);
            x = arc.m_End.x;
            y = arc.m_End.y;
        } else {
            x = WendoLineAt(b, i).x;
            y = WendoLineAt(b, i).y;
        }
    }
    EXPECT_NEAR(x, 0.0, 1e-6);
    EXPECT_NEAR(y, 200.0, 1e-6);
}

TEST(WendoCommandBuilder, ActionsAppendAndOtherCallsLeaveTheListAlone)
{
    CQV_MivoWendoCommandBuilder b;
    b.Begin();
    b.CutActionDraw();
    b.CutActionCut();
    b.CutActionScore();
    b.CutActionFlexCut();
    b.BeginPierce();
    b.EndPierce();
    b.BeginBlackout();
    b.EndBlackout();
    b.SetColor(0xff0000);
    b.ToolIndex(1);
    b.MaterialPreset(nullptr);
    b.MultiCutPass(2);
    EXPECT_FALSE(b.SetPathOption(1));
    EXPECT_EQ(WendoKinds(b), "dc");
    EXPECT_TRUE(b.Begin());
    EXPECT_EQ(b.GetCommandCount(), 0);
}

// The threshold, the fitting tolerances and the overcut were process-wide: a second
// builder's construction or another job's settings changed the first one's cut.
TEST(WendoCommandBuilder, EachBuilderKeepsItsOwnSettings)
{
    CQV_MivoWendoCommandBuilder first;
    first.SetOvercut(30.0);
    first.m_fCurveThreshold = 1000.0;
    first.m_ArcFit.errorTolerance = 5.0;
    CQV_MivoWendoCommandBuilder second;
    EXPECT_FALSE(second.m_bOvercut);
    EXPECT_EQ(second.m_fCurveThreshold, 24.0);
    EXPECT_TRUE(first.m_bOvercut);
    EXPECT_EQ(first.m_fOvercutLength, 30.0);
    EXPECT_EQ(first.m_fCurveThreshold, 1000.0);
    EXPECT_EQ(first.m_ArcFit.errorTolerance, 5.0);
    // With its own threshold the first builder keeps a long curve as points.
    first.Begin();
    first.MoveTo(0, 0);
    first.CutCurve(0, 0, 100, 0, 200, 0, 300, 0);
    EXPECT_EQ(WendoKinds(first), "MC");
}

}  // namespace
