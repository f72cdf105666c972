/*
 * Edits sub-paths node by node and then builds them the way a pen tool does. The first tests
 * convert, delete, insert or reverse nodes of a small path and compare the result as text, where A
 * is an anchor and c a control. The PathDrawing tests drive a path list: BeginConstruction lays
 * down the first cubic, DragConstruction shapes it, AdvanceConstruction adds a provisional cubic
 * behind the end anchor, and EndConstruction keeps or drops that cubic. The list remembers the
 * sub-path being built until the drawing ends or closes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/document/CQV_MivoPathList.h"
#include "tests/app/document/TestNodeText.h"

namespace {

std::string Nodes(const CQV_MivoSubPath& sp)
{
    return mivora_test::NodeText(sp);
}

// Every node's links agree with the vector order.
void ExpectLinked(const CQV_MivoSubPath& sp)
{
    for (size_t i = 0; i < sp.m_Points.size(); ++i) {
        // The outer links are null at both ends, on a closed path too: its seam is two nodes at
        // one place, not a ring.
        EXPECT_EQ(sp.m_Points[i]->prev, i ? sp.m_Points[i - 1] : nullptr) << i;
        EXPECT_EQ(sp.m_Points[i]->next, i + 1 < sp.m_Points.size() ? sp.m_Points[i + 1] : nullptr) << i;
        EXPECT_EQ(sp.m_Points[i]->owner, &sp);
    }
}

// Builds straight segments. The first LineTo on an empty sub-path sets its start, so n points give
// n anchors.
std::unique_ptr<CQV_MivoSubPath> Poly(std::initializer_list<std::pair<double, double>> pts)
{
    auto sp = std::make_unique<CQV_MivoSubPath>(0);
    for (const auto& p : pts)
        sp->LineTo(p.first, p.second);
    return sp;
}

// A(0,0) c c N(10,0) c c B(20,0): N joins two cubics.
std::unique_ptr<CQV_MivoSubPath> TwoCubics(double inX, double inY, double outX, double outY)
{
    // The offsets are measured from N, whose y is 0, so inY and outY go in unchanged. Indices used
    // by the tests: 0 is A, 1 and 2 are controls, 3 is N, 4 and 5 are controls, 6 is B.
    auto sp = std::make_unique<CQV_MivoSubPath>(0);
    sp->MoveTo(0, 0);
    sp->CurveTo(2, 2, 10 + inX, inY, 10, 0);
    sp->CurveTo(10 + outX, outY, 18, 2, 20, 0);
    return sp;
}

}  // namespace

TEST(NodeConvert, CornerRetractsBothHandlesAndHidesThem)
{
    auto sp = TwoCubics(-3, 0, 0, 5);
    CQV_MivoPoint* n = sp->m_Points[3];
    // Type 1 is the corner: the handles at (7,0) and (10,5) both move onto N at (10,0).
    ASSERT_TRUE(sp->ConvertNode(n, 1));
    EXPECT_EQ(Nodes(*sp), "A(0,0)c(2,2)c(10,0)A(10,0)c(10,0)c(18,2)A(20,0)");
    EXPECT_EQ(n->nodeType, 1);
    EXPECT_FALSE(sp->m_Points[2]->handleVisible);
    EXPECT_FALSE(sp->m_Points[4]->handleVisible);
    // The saved position has to follow the handle as well, not just x and y.
    EXPECT_EQ(sp->m_Points[2]->savedX, 10);
}

TEST(NodeConvert, HandleRulesByType)
{
    struct Case {
        const char* name;
        int type;
        double inX, inY, outX, outY;
        const char* expected;
    };
    // Symmetric takes over both direction and length of the incoming handle: (-3,1) gives (3,-1),
    // and the old outgoing length of 5 is lost.
    const Case cases[] = {
        // out keeps its length 5 and turns onto the line from in through the node
        {"smooth turns out onto the line", 2, -3, 0, 0, 5, "A(0,0)c(2,2)c(7,0)A(10,0)c(15,0)c(18,2)A(20,0)"},
        {"symmetric mirrors in", 3, -3, 1, 0, 5, "A(0,0)c(2,2)c(7,1)A(10,0)c(13,-1)c(18,2)A(20,0)"},
        // plain: the outgoing curve's first control goes onto the node, in stays
        {"plain retracts only out", 0, -3, 1, 0, 5, "A(0,0)c(2,2)c(7,1)A(10,0)c(10,0)c(18,2)A(20,0)"},
    };
    for (const Case& c : cases) {
        auto sp = TwoCubics(c.inX, c.inY, c.outX, c.outY);
        ASSERT_TRUE(sp->ConvertNode(sp->m_Points[3], c.type)) << c.name;
        EXPECT_EQ(Nodes(*sp), c.expected) << c.name;
        EXPECT_EQ(sp->m_Points[3]->nodeType, c.type) << c.name;
    }
}

TEST(NodeConvert, SymmetricBetweenLinesPutsHandlesOnTheChordDirection)
{
    auto sp = Poly({{0, 0}, {10, 0}, {20, 10}});
    // Each of the two lines becomes a cubic and gains two controls: 3 + 2 + 2 = 7 nodes.
    ASSERT_TRUE(sp->ConvertNode(sp->m_Points[1], 3));
    ASSERT_EQ(sp->GetPointCount(), 7);
    ExpectLinked(*sp);
    // The chord from (0,0) to (20,10) is sqrt(500) long, and the handle length is 10/3, a third of
    // the first line and not of the longer second one. That makes k about 0.149, which puts the
    // incoming handle near (7.02, -1.49).
    const double k = 10.0 / 3.0 / std::sqrt(500.0);
    const CQV_MivoPoint* in = sp->m_Points[2];
    const CQV_MivoPoint* out = sp->m_Points[4];
    EXPECT_NEAR(in->x, 10 - 20 * k, 1e-9);
    EXPECT_NEAR(in->y, -10 * k, 1e-9);
    EXPECT_NEAR(out->x, 10 + 20 * k, 1e-9);
    EXPECT_NEAR(out->y, 10 * k, 1e-9);
    // the outer controls lie on P and Q
    EXPECT_EQ(sp->m_Points[1]->x, 0);
    EXPECT_EQ(sp->m_Points[5]->x, 20);
    EXPECT_EQ(sp->m_Points[5]->y, 10);
    EXPECT_EQ(in->kind, CQV_MivoPoint::kControl);
}

TEST(NodeConvert, PlainTurnsLinesIntoCubicsOnTheLine)
{
    auto sp = Poly({{0, 0}, {8, 0}, {8, 8}});
    // Here the new controls sit a quarter of the way in from each end: at 2 and 6 on a line of
    // length 8.
    ASSERT_TRUE(sp->ConvertNode(sp->m_Points[1], 0));
    EXPECT_EQ(Nodes(*sp), "A(0,0)c(2,0)c(6,0)A(8,0)c(8,2)c(8,6)A(8,8)");
}

TEST(NodeConvert, FirstNodeOfAClosedSquareIsOneNodeWithTheLast)
{
    auto sp = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Close adds a fifth node on top of the first.
    sp->Close();
    ASSERT_EQ(sp->GetPointCount(), 5);
    // Converting one node of the seam pair must give both the same type. The lines on either side
    // become cubics, so 5 nodes grow to 9, with index 1 behind the first node and index 7 ahead of
    // the last.
    ASSERT_TRUE(sp->ConvertNode(sp->m_Points[0], 3));
    EXPECT_EQ(sp->m_Points.front()->nodeType, 3);
    EXPECT_EQ(sp->m_Points.back()->nodeType, 3);
    // a cubic was made on each side of the seam
    EXPECT_EQ(sp->GetPointCount(), 9);
    EXPECT_TRUE(sp->m_Points[1]->IsControlPoint());
    EXPECT_TRUE(sp->m_Points[7]->IsControlPoint());
    ExpectLinked(*sp);
}

TEST(NodeConvert, Refusals)
{
    auto sp = TwoCubics(-3, 0, 0, 5);
    auto other = Poly({{0, 0}, {1, 0}, {2, 0}});
    auto tiny = Poly({{0, 0}, {1, 0}});
    EXPECT_FALSE(sp->ConvertNode(sp->m_Points[1], 1));      // a control node
    EXPECT_FALSE(sp->ConvertNode(other->m_Points[1], 1));   // not in the sub-path
    EXPECT_FALSE(tiny->ConvertNode(tiny->m_Points[0], 1));  // fewer than three nodes
    // Releasing, like converting, refuses a control.
    EXPECT_FALSE(sp->ReleaseHandles(sp->m_Points[2]));
}

TEST(NodeRelease, PlainTypeOnTheSeamPair)
{
    // Close is not called: the two ends merely stand on the same point, and releasing the last
    // must reset the first too.
    auto sp = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    sp->m_Points.front()->SetNodeType(1);
    sp->m_Points.back()->SetNodeType(1);
    ASSERT_TRUE(sp->ReleaseHandles(sp->m_Points.back()));
    EXPECT_EQ(sp->m_Points.front()->nodeType, 0);
    EXPECT_EQ(sp->m_Points.back()->nodeType, 0);
}

TEST(NodeDelete, JoinsNeighbours)
{
    // which is an index into the nodes of TwoCubics.
    struct Case {
        const char* name;
        int which;
        const char* expected;
    };
    const Case cases[] = {
        {"between two cubics keeps outer controls", 3, "A(0,0)c(2,2)c(18,2)A(20,0)"},
        {"first node takes its cubic along", 0, "A(10,0)c(10,5)c(18,2)A(20,0)"},
        {"last node takes its cubic along", 6, "A(0,0)c(2,2)c(7,0)A(10,0)"},
    };
    for (const Case& c : cases) {
        auto sp = TwoCubics(-3, 0, 0, 5);
        // Three nodes go each time. For index 3 they are N and its two handles, so the outer
        // controls (2,2) and (18,2) form the joined cubic; an end node takes the controls of its
        // own cubic instead.
        ASSERT_TRUE(sp->DeleteNode(sp->m_Points[c.which])) << c.name;
        EXPECT_EQ(Nodes(*sp), c.expected) << c.name;
        ExpectLinked(*sp);
    }
    auto line = Poly({{0, 0}, {5, 0}, {10, 0}});
    // Between two lines there are no handles, so one node goes and one line is left.
    ASSERT_TRUE(line->DeleteNode(line->m_Points[1]));
    EXPECT_EQ(Nodes(*line), "A(0,0)A(10,0)");
}

TEST(NodeDelete, FirstAnchorOfClosedPathMovesTheClosingNode)
{
    auto sp = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    // The path already ends on its first point, so setting the flag is enough to close it.
    sp->m_Closed = true;
    // The closing node repeats the first anchor. With (0,0) gone it must move to the new first
    // anchor (10,0), or the path would no longer meet itself.
    ASSERT_TRUE(sp->DeleteNode(sp->m_Points[0]));
    EXPECT_EQ(Nodes(*sp), "A(10,0)A(10,10)A(10,0)");
    EXPECT_EQ(sp->m_Points.back()->savedX, 10);
}

TEST(NodeDelete, Refusals)
{
    auto sp = Poly({{0, 0}, {10, 0}});
    auto single = Poly({{1, 1}});
    EXPECT_FALSE(sp->DeleteNode(nullptr));
    // This node belongs to another sub-path.
    EXPECT_FALSE(sp->DeleteNode(single->m_Points[0]));
    // The last remaining node cannot be deleted.
    EXPECT_FALSE(single->DeleteNode(single->m_Points[0]));
}

TEST(NodeReverse, CubicKeepsItsOutline)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.CurveTo(1, 2, 3, 4, 5, 6);
    // The controls swap places along with the anchors; leaving them in order would bend the curve
    // differently.
    sp.Reverse();
    EXPECT_EQ(Nodes(sp), "A(5,6)c(3,4)c(1,2)A(0,0)");
    ExpectLinked(sp);
}

TEST(NodeRemoveLastSegment, CubicTakesThreeNodesLineOne)
{
    auto curve = TwoCubics(-3, 0, 0, 5);
    ASSERT_TRUE(curve->RemoveLastSegment());
    EXPECT_EQ(curve->GetPointCount(), 4);
    // The new last node must not keep a link to the removed segment.
    EXPECT_EQ(curve->m_Points.back()->next, nullptr);
    auto line = Poly({{0, 0}, {5, 0}, {10, 0}});
    ASSERT_TRUE(line->RemoveLastSegment());
    EXPECT_EQ(Nodes(*line), "A(0,0)A(5,0)");
    // a control before the last anchor without a second control is no cubic
    auto broken = Poly({{0, 0}, {5, 0}, {9, 9}});
    broken->m_Points[1]->kind = CQV_MivoPoint::kControl;
    EXPECT_FALSE(broken->RemoveLastSegment());
}

TEST(NodeInsertBefore, LinksAndWidensBounds)
{
    auto sp = Poly({{0, 0}, {10, 0}});
    sp->UpdateBounds();
    // The sub-path takes over the node, so the test does not delete it.
    auto* n = new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 5, -4);
    EXPECT_EQ(sp->InsertBefore(1, n), 1);
    ExpectLinked(*sp);
    // The bounds grow on insertion, without another UpdateBounds; top is the smallest y.
    EXPECT_EQ(sp->m_ControlBounds.top, -4);
    CQV_MivoSubPath empty(0);
    empty.InsertBefore(0, new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 3, 4));
    // The first node sets the bounds outright. Joining it to a rectangle at zero would give left =
    // 0 instead of 3.
    EXPECT_EQ(empty.m_ControlBounds.left, 3);
    EXPECT_EQ(empty.m_ControlBounds.bottom, 4);
}

// ---------------------------------------------------------------- interactive drawing

TEST(PathDrawing, StartDrawingAddsTheSubPathAtOnce)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.BeginConstruction(10, 10);
    ASSERT_EQ(list.GetSubPathCount(), 1);
    EXPECT_EQ(list.GetSubPath(0), sp);
    // A whole cubic is there from the first click, all four nodes on one point, and the drag then
    // pulls its end anchor away.
    EXPECT_EQ(Nodes(*sp), "A(10,10)c(10,10)c(10,10)A(10,10)");
    EXPECT_TRUE(list.IsConstructionEnd(sp->m_Points[3]));
    EXPECT_TRUE(sp->m_Points[3]->active);
    EXPECT_EQ(sp->m_Points[3]->nodeType, 3);
}

TEST(PathDrawing, CommitAfterSymmetricAnchorMirrorsItsHandle)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.BeginConstruction(0, 0);
    list.DragConstruction(false, 20, 0);
    sp->m_Points[2]->x = 15;  // incoming handle (-5, 0) relative to the end anchor
    // The end anchor is at (20,0) with its handle 5 to the left, so the new cubic starts with a
    // control 5 to the right, at (25,0).
    list.AdvanceConstruction(false, 40, 10);
    ASSERT_EQ(sp->GetPointCount(), 7);
    EXPECT_EQ(sp->m_Points[4]->x, 25);
    EXPECT_EQ(sp->m_Points[4]->y, 0);
    EXPECT_EQ(sp->m_Points[5]->x, 40);
    // The construction end is the anchor the provisional cubic starts from, not the last node of
    // the sub-path.
    EXPECT_TRUE(list.IsConstructionEnd(sp->m_Points[3]));
}

// A recorded pen session: the start click, a drag, a click, a drag that pulls the
// symmetric handle, a move of the pointer, and the end. Replaying it gives these nodes.
TEST(PathDrawing, ReplayOfARecordedPenDrawing)
{
    CQV_MivoPathList list;
    list.BeginDrawing();
    list.BeginConstruction(0, 0);
    list.DragConstruction(false, 50, 0);
    list.FinishConstructionNode(0, true);
    list.AdvanceConstruction(false, 50, 0);
    list.DragConstruction(true, 80, 30);  // the handle before the anchor mirrors the drag
    list.FinishConstructionNode(0, true);
    list.AdvanceConstruction(false, 80, 60);
    list.EndConstruction(0);
    ASSERT_EQ(list.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = list.GetSubPath(0);
    // The drag to (80,30) is (30,30) away from the anchor at (50,0), so the handle before it lands
    // at (20,-30). Nothing of (80,60) shows up: that cubic was still provisional and
    // EndConstruction(0) dropped it.
    EXPECT_EQ(Nodes(*sp), "A(0,0)c(0,0)c(20,-30)A(50,0)c(80,30)c(80,30)A(80,30)");
    ExpectLinked(*sp);
    EXPECT_EQ(list.GetBuilding(), nullptr);
    EXPECT_FALSE(sp->IsClosed());
    EXPECT_EQ(list.m_ControlBounds.right, 80);
    // The control bounds include handles; no anchor lies above 0.
    EXPECT_EQ(list.m_ControlBounds.top, -30);
}

TEST(PathDrawing, ReleaseStraightensADegenerateCubic)
{
    for (int guard : {0, 1}) {
        CQV_MivoPathList list;
        CQV_MivoSubPath* sp = list.BeginConstruction(0, 0);
        list.DragConstruction(false, 50, 0);
        list.AdvanceConstruction(false, 50, 0);
        list.FinishConstructionNode(guard, true);
        // With 0 a cubic whose controls add no bend becomes a line and loses both of them, 7 - 2 =
        // 5 nodes; with 1 it is left alone.
        EXPECT_EQ(sp->GetPointCount(), guard == 1 ? 7 : 5) << guard;
        ExpectLinked(*sp);
    }
}

TEST(PathDrawing, ReleaseClosesNearTheFirstNodeOnlyWithSevenNodes)
{
    struct Case {
        const char* name;
        double endX;
        int nodes;
        bool closes;
    };
    const Case cases[] = {
        {"9 units from the start closes", 9, 7, true},
        {"10 units does not", 10, 7, false},
        {"six nodes never close", 9, 6, false},
    };
    for (const Case& c : cases) {
        CQV_MivoPathList list;
        // MoveTo, the loop and the final LineTo together give c.nodes anchors; the loop's anchors
        // stay at least 100 away from the start in x.
        list.MoveTo(0, 0, 0);
        for (int i = 1; i < c.nodes - 1; ++i)
            list.LineTo(100.0 * i, 100.0 * (i % 2));
        // y is 5 in every case, so the case names give the x offset; the straight distances are
        // about 10.3 and 11.2.
        list.LineTo(c.endX, 5);
        list.EndPath(0);
        CQV_MivoSubPath* sp = list.GetSubPath(0);
        ASSERT_TRUE(list.ResumeConstruction(sp->m_Points.back(), false)) << c.name;
        // The result tells whether the path was closed, which also ends the construction.
        EXPECT_EQ(list.FinishConstructionNode(1, true), c.closes) << c.name;
        EXPECT_EQ(sp->IsClosed(), c.closes) << c.name;
        EXPECT_EQ(list.GetBuilding() == nullptr, c.closes) << c.name;
        if (c.closes) {
            // Closing moves the end node from x = 9 onto the start.
            EXPECT_EQ(sp->m_Points.back()->x, 0) << c.name;
        }
    }
}

TEST(PathDrawing, FinishKeepsOrDropsTheProvisionalSegment)
{
    for (int flags : {0, 8}) {
        CQV_MivoPathList list;
        CQV_MivoSubPath* sp = list.BeginConstruction(0, 0);
        list.AdvanceConstruction(true, 0, 0);
        list.DragConstruction(false, 30, 30);
        // Flag 8 keeps the provisional cubic, 4 + 3 = 7 nodes; 0 removes it and leaves the 4
        // before it.
        list.EndConstruction(flags);
        EXPECT_EQ(sp->GetPointCount(), flags == 8 ? 7 : 4) << flags;
    }
}

TEST(PathDrawing, ResumeAtTheFirstNodeReversesThePath)
{
    CQV_MivoPathList list;
    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    list.LineTo(20, 5);
    list.EndPath(0);
    CQV_MivoSubPath* sp = list.GetSubPath(0);
    // Held as a pointer because reversing changes the node's index but keeps the node itself.
    CQV_MivoPoint* first = sp->m_Points[0];
    ASSERT_TRUE(list.ResumeConstruction(first, true));
    EXPECT_EQ(sp->m_Points[2], first);
    EXPECT_TRUE(list.IsConstructionEnd(first));
    // Drawing goes on from the end of the path, so the chosen first node is turned into the last
    // one. The three nodes behind it are the provisional cubic, still folded onto the anchor.
    EXPECT_EQ(Nodes(*sp), "A(20,5)A(10,0)A(0,0)c(0,0)c(0,0)A(0,0)");
    list.EndConstruction(0);
    EXPECT_EQ(Nodes(*sp), "A(20,5)A(10,0)A(0,0)");
    CQV_MivoPoint loose(CQV_MivoPoint::kAnchor, 0, 0, 0);
    // The node is in no sub-path of this list, so there is nothing to resume.
    EXPECT_FALSE(list.ResumeConstruction(&loose, false));
}

TEST(PathDrawing, TakeLastCurveAndPutCurveStepBackAndForth)
{
    CQV_MivoPathList list;
    list.MoveTo(0, 0, 0);
    list.CurveTo(1, 2, 3, 4, 5, 6);
    list.EndPath(0);
    CQV_Point<double> c1, c2, end;
    // Hands out the two controls and the end while removing them, so the start anchor alone
    // remains.
    ASSERT_TRUE(list.TakeLastCurve(&c1, &c2, &end));
    EXPECT_EQ(list.GetSubPath(0)->GetPointCount(), 1);
    EXPECT_EQ(c2.x, 3);
    EXPECT_EQ(end.y, 6);
    // A lone start anchor has no curve to take.
    EXPECT_FALSE(list.TakeLastCurve(&c1, &c2, &end));
    // The exact reverse of taking: the curve is appended to the anchor that stayed.
    ASSERT_TRUE(list.PutCurve(c1, c2, end));
    EXPECT_EQ(Nodes(*list.GetSubPath(0)), "A(0,0)c(1,2)c(3,4)A(5,6)");
    CQV_MivoPathList empty;
    EXPECT_FALSE(empty.TakeLastCurve(&c1, &c2, &end));
    // Without a sub-path there is no anchor for the curve to start from.
    EXPECT_FALSE(empty.PutCurve(c1, c2, end));
}

TEST(PathDrawing, MoveDrawingNodeCarriesItsHandles)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.BeginConstruction(0, 0);
    list.DragConstruction(false, 10, 0);
    // The arguments are an offset: the anchor goes from (10,0) to (11,2) and takes its incoming
    // handle along, while the start and its control stay put.
    list.MoveDrawingNode(1, 2);
    EXPECT_EQ(Nodes(*sp), "A(0,0)c(0,0)c(11,2)A(11,2)");
    double x = 0, y = 0;
    list.GetConstructionEnd(&x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 2);
    // The start and both controls go, and the old end anchor becomes the first node, so its prev
    // link must be cleared.
    sp->DropFirstSegment();
    EXPECT_EQ(sp->GetPointCount(), 1);
    EXPECT_EQ(sp->m_Points[0]->prev, nullptr);
}
