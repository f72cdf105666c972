// The simple-dialect command lists: curve flattening, the overcut of closed paths,
// mirroring about the centre of the extents, the extents themselves and the plug-in
// builder that keeps only the commands.
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"

namespace {

// The overcut length is a global, so it is set for one scope and put back even when a failed
// ASSERT leaves the test early. The destructor writes 0, not the earlier value, so nested scopes
// would lose the outer length.
struct OvercutScope {
    explicit OvercutScope(int64_t units) { g_nSilhouetteOvercut = units; }
    ~OvercutScope() { g_nSilhouetteOvercut = 0; }
};

// A straight cubic from (0, 0) along x, its control points at the thirds.
void StraightCurve(CQV_MivoCommandBuilderBase& b, double length)
{
    // With the control points at the thirds, x grows evenly with the curve parameter (x = length *
    // t). Equal parameter steps are then equal distances, which makes the expected points easy to
    // work out.
    b.CutCurve(0, 0, length / 3, 0, 2 * length / 3, 0, length, 0);
}

}  // namespace

TEST(SimpleCommandBuilder, CurveFlattening)
{
    struct Case {
        const char* name;
        double length;
        size_t points;
    };
    // The counts fit one point per full 12 units: 10 / 12 gives 0, 150 / 12 gives 12, and each
    // 125-unit half gives 10.
    const Case cases[] = {
        {"shorter than 12 units: no point, sent as one line", 10.0, 0},
        {"150 units: 12 points", 150.0, 12},
        // Split once: two halves of 125 units, each 10 points.
        {"250 units: halved", 250.0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoGraphtecCommandBuilder b;
        b.Begin();
        StraightCurve(b, c.length);
        ASSERT_EQ(b.m_CommandList.m_Commands.size(), 1u);
        const auto& flat = b.m_CommandList.m_Commands[0]->m_Flattened;
        ASSERT_EQ(flat.size(), c.points);
        if (!flat.empty()) {
            // The flattened list ends exactly on the curve's end point but leaves out its start,
            // as the next check shows.
            EXPECT_NEAR(flat.back().x, c.length, 1e-6);
            EXPECT_GT(flat.front().x, 0.0);
        }
    }
    // The split halves meet at the middle of the curve.
    CQV_MivoSilhouetteCommandBuilder s;
    s.Begin();
    StraightCurve(s, 250.0);
    // Index 9 is the last of the ten points of the first half, so it lies at 250 / 2 = 125.
    EXPECT_NEAR(s.GetCommands()[0]->m_Flattened[9].x, 125.0, 1e-6);
}

TEST(SimpleCommandBuilder, OvercutOfClosedPaths)
{
    OvercutScope overcut(20);
    // A 100-unit square, then a 15-unit one whose first side is shorter than the overcut.
    CQV_MivoSilhouetteCommandBuilder b;
    b.Begin();
    b.MoveTo(0, 0);
    b.CutLine(0, 0, 100, 0);
    b.CutLine(100, 0, 100, 100);
    b.CutLine(100, 100, 0, 100);
    b.CutLine(0, 100, 0, 0);
    b.EndPath(1);
    // One move, four sides, one overcut line and the end command make 7. The overcut runs 20 units
    // along the first side again, from (0, 0) to (20, 0).
    ASSERT_EQ(b.GetCommandCount(), 7);
    // The reference is used again after the second square has been added, so it has to follow the
    // growing list and not be a copy.
    const auto& c = b.GetCommands();
    EXPECT_EQ(c[5]->GetKind(), kSimpleCutLine);
    EXPECT_DOUBLE_EQ(c[5]->m_Points[3].x, 20.0);
    EXPECT_DOUBLE_EQ(c[5]->m_Points[3].y, 0.0);
    EXPECT_EQ(c[6]->GetKind(), kSimpleEndCut);

    b.MoveTo(0, 0);
    b.CutLine(0, 0, 15, 0);
    b.CutLine(15, 0, 15, 15);
    b.CutLine(15, 15, 0, 0);
    b.EndPath(1);
    // The first side whole (15), then 5 units of the second.
    ASSERT_EQ(b.GetCommandCount(), 7 + 1 + 3 + 2 + 1);
    // The second path starts at index 7 with its move, its sides take 8 to 10, and the overcut
    // takes 11 and 12. Of the 20 units, 15 use up the first side and the other 5 go up the second,
    // ending at (15, 5).
    EXPECT_DOUBLE_EQ(c[11]->m_Points[3].x, 15.0);
    EXPECT_DOUBLE_EQ(c[11]->m_Points[3].y, 0.0);
    EXPECT_DOUBLE_EQ(c[12]->m_Points[3].x, 15.0);
    EXPECT_DOUBLE_EQ(c[12]->m_Points[3].y, 5.0);
}

TEST(SimpleCommandBuilder, OvercutSkipsWhatHasNothingToRepeat)
{
    OvercutScope overcut(20);
    struct Case {
        const char* name;
        bool zeroLength;
        int closed;
        int64_t commands;
    };
    // Three commands are the move, the cut and the end, so any overcut line would show as a
    // fourth.
    const Case cases[] = {
        // Pins the endless overcut loop on a path without length.
        {"a closed path of zero length gets no overcut", true, 1, 3},
        {"an open path gets no overcut", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoSilhouetteCommandBuilder b;
        b.Begin();
        b.MoveTo(5, 5);
        b.CutLine(5, 5, c.zeroLength ? 5 : 50, 5);
        b.EndPath(c.closed);
        EXPECT_EQ(b.GetCommandCount(), c.commands);
    }
}

// The extents in x run from 0 to 100, so mirroring maps x to 100 - x. The expected 70 comes from
// 30.7 being cut down to 30 first; unrounded it would be 69.3. The y value is not mirrored, yet
// 5.9 becomes 5, so the fraction is dropped there too.
TEST(SimpleCommandBuilder, MirrorAboutTheCentreOfTheExtents)
{
    CQV_MivoGraphtecCommandBuilder g;
    CQV_MivoSilhouetteCommandBuilder s;
    for (CQV_MivoCommandBuilderBase* b : {static_cast<CQV_MivoCommandBuilderBase*>(&g),
                                          static_cast<CQV_MivoCommandBuilderBase*>(&s)}) {
        b->Begin();
        b->MoveTo(0, 0);
        b->MoveTo(100, 0);
        b->MoveTo(30.7, 5.9);
        b->MirrorAboutCentre(true, false);
    }
    const auto* gm = g.m_CommandList.m_Commands[2];
    const auto* sm = s.GetCommands()[2];
    for (const QV_SIMPLE_POINT& p : {gm->m_Points[0], sm->m_Points[0]}) {
        EXPECT_DOUBLE_EQ(p.x, 70.0);
        EXPECT_DOUBLE_EQ(p.y, 5.0);
    }
}

// Only the end point of a line widens the extents, so minimum and maximum coincide at (10, 20).
// The start counts only if a move or an earlier command has ended there.
TEST(SimpleCommandBuilder, ExtentsIgnoreALineStart)
{
    CQV_MivoGraphtecCommandBuilder b;
    b.Begin();
    b.CutLine(0, 0, 10, 20);
    EXPECT_DOUBLE_EQ(b.m_Bounds.fMinX, 10.0);
    EXPECT_DOUBLE_EQ(b.m_Bounds.fMaxX, 10.0);
    EXPECT_DOUBLE_EQ(b.m_Bounds.fMinY, 20.0);
    EXPECT_DOUBLE_EQ(b.m_Bounds.fMaxY, 20.0);
}

// EndPath looks at whether the list is empty, not at whether a path is open: after a single move,
// two calls in a row add two end commands.
TEST(SimpleCommandBuilder, EndPathOnAnEmptyListAddsNothing)
{
    CQV_MivoGraphtecCommandBuilder g;
    CQV_MivoSilhouetteCommandBuilder s;
    g.Begin();
    s.Begin();
    g.EndPath(1);
    s.EndPath(1);
    EXPECT_EQ(g.GetCommandCount(), 0);
    EXPECT_EQ(s.GetCommandCount(), 0);
    g.MoveTo(1, 1);
    g.EndPath(0);
    g.EndPath(0);
    ASSERT_EQ(g.GetCommandCount(), 3);
    EXPECT_EQ(g.m_CommandList.m_Commands[2]->GetKind(), kSimpleEndCut);
}

// The end of the path adds no command here, leaving the move and the line. The mirror call has no
// effect either: about the centre of 0 to 10 the end x would have become 0, but it stays 10.
TEST(SimpleCommandBuilder, PluginBuilderKeepsOnlyTheCommands)
{
    CQV_MivoLibCutterCommandBuilder b;
    b.Begin();
    b.MoveTo(0, 0);
    b.CutLine(0, 0, 10, 0);
    b.EndPath(1);
    b.MirrorAboutCentre(true, true);
    ASSERT_EQ(b.GetCommandCount(), 2);
    EXPECT_DOUBLE_EQ(b.m_CommandList.m_Commands[1]->m_Points[3].x, 10.0);
}

// The copy keeps its kind and its four points, while the flattened points stay behind, so code
// that needs them cannot take them from a clone.
TEST(SimpleCommandBuilder, CloneKeepsThePointsNotTheFlattening)
{
    CQV_MivoGraphtecCommandBuilder b;
    b.Begin();
    StraightCurve(b, 150.0);
    std::unique_ptr<CQV_MivoGraphtecCommand> copy(b.m_CommandList.m_Commands[0]->Clone());
    EXPECT_EQ(copy->GetKind(), kSimpleCutCurve);
    EXPECT_DOUBLE_EQ(copy->m_Points[3].x, 150.0);
    EXPECT_TRUE(copy->m_Flattened.empty());
}
