#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "tests/app/document/TestNodeText.h"

namespace {

// One shape whose single sub-path runs through the given anchors.
struct NodeSelShape {
    explicit NodeSelShape(std::initializer_list<std::pair<double, double>> pts, bool closed = false)
    {
        auto* sp = new CQV_MivoSubPath(0);
        for (const auto& p : pts)
            sp->LineTo(p.first, p.second);
        if (closed)
            sp->Close();
        shape.m_PathList.AddSubPath(sp);
    }
    CQV_MivoSubPath* sp() { return shape.m_PathList.GetSubPath(0); }
    CQV_MivoPoint* at(size_t i) { return sp()->m_Points[i]; }
    void Pick(CQV_MivoNodeSelection& nodes, size_t i, int flags = 0) { Mivo_SelectNode(&nodes, &shape, at(i), sp(), flags); }

    CQV_MivoObjectShape shape;
};

TEST(NodeSelection, PickingTogglesAndMapsHandlesToTheirAnchor)
{
    CQV_MivoObjectShape shape;
    auto* sp = new CQV_MivoSubPath(0);
    sp->MoveTo(0, 0);
    sp->CurveTo(2, 2, 8, 2, 10, 0);
    sp->LineTo(20, 0);
    shape.m_PathList.AddSubPath(sp);
    CQV_MivoPoint* start = sp->m_Points[0];
    CQV_MivoPoint* c2 = sp->m_Points[2];
    CQV_MivoPoint* mid = sp->m_Points[3];
    CQV_MivoNodeSelection nodes;

    Mivo_SelectNode(&nodes, &shape, c2, sp, 2);  // flag 2: control nodes are ignored
    EXPECT_TRUE(nodes.IsEmpty());
    Mivo_SelectNode(&nodes, &shape, mid, sp, 0);
    Mivo_SelectNode(&nodes, &shape, c2, sp, 0);  // its handle: still one entry, now with the handle
    ASSERT_EQ(nodes.GetCount(), 1);
    EXPECT_EQ(nodes.m_Entries[0].anchor, mid);
    EXPECT_EQ(nodes.m_Entries[0].handle, c2);
    EXPECT_TRUE(mid->selected);

    Mivo_SelectNode(&nodes, &shape, start, sp, 1);  // Shift on an unpicked node adds it
    EXPECT_EQ(nodes.GetCount(), 2);
    Mivo_SelectNode(&nodes, &shape, mid, sp, 1);  // Shift on a picked node removes it
    EXPECT_EQ(nodes.GetCount(), 1);
    EXPECT_FALSE(mid->selected);
    Mivo_SelectNode(&nodes, &shape, start, sp, 0);  // no Shift: a picked node stays picked
    EXPECT_EQ(nodes.GetCount(), 1);

    Mivo_ClearSelectedNodes(&nodes);
    EXPECT_TRUE(nodes.IsEmpty());
    EXPECT_FALSE(start->selected);
}

TEST(NodeSelection, ConversionsOfACornerBetweenTwoLines)
{
    struct Case {
        int type;
        const char* nodes;
    };
    // P(0,0) N(10,0) Q(20,10): smooth and symmetric lay the handles along D = unit(Q - P),
    // the in handle a third of |P - N| from N, the out handle a third of |Q - N| (smooth)
    // or of |P - N| (symmetric).
    const double dx = 2 / std::sqrt(5.0), dy = 1 / std::sqrt(5.0);
    const double in = 10.0 / 3, outSmooth = std::sqrt(200.0) / 3;
    char smooth[200], symmetric[200];
    std::snprintf(smooth, sizeof smooth, "A(0,0)c(0,0)c(%g,%g)A(10,0)c(%g,%g)c(20,10)A(20,10)", 10 - in * dx,
                  -in * dy, 10 + outSmooth * dx, outSmooth * dy);
    std::snprintf(symmetric, sizeof symmetric, "A(0,0)c(0,0)c(%g,%g)A(10,0)c(%g,%g)c(20,10)A(20,10)", 10 - in * dx,
                  -in * dy, 10 + in * dx, in * dy);
    const Case cases[] = {
        {0, "A(0,0)c(2.5,0)c(7.5,0)A(10,0)c(12.5,2.5)c(17.5,7.5)A(20,10)"},
        {2, smooth},
        {3, symmetric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NodeSelShape s({{0, 0}, {10, 0}, {20, 10}});
        CQV_MivoNodeSelection nodes;
        s.Pick(nodes, 1);
        EXPECT_EQ(Mivo_ApplyNodeOperation(&nodes, c.type), 1);
        EXPECT_EQ(mivora_test::NodeText(*s.sp()), c.nodes);
        EXPECT_EQ(nodes.m_Entries[0].anchor->nodeType, c.type);
    }
}

TEST(NodeSelection, ConversionsThatChangeNothingAreNotCounted)
{
    NodeSelShape three({{0, 0}, {10, 0}, {20, 10}});
    NodeSelShape two({{0, 0}, {10, 0}});
    CQV_MivoNodeSelection nodes;
    three.Pick(nodes, 1);
    two.Pick(nodes, 0);  // fewer than three nodes: skipped
    // Corner on a corner between two lines: nothing to retract, the type is already 1.
    three.at(1)->nodeType = 1;
    EXPECT_EQ(Mivo_ApplyNodeOperation(&nodes, 1), 0);
    EXPECT_EQ(mivora_test::NodeText(*three.sp()), "A(0,0)A(10,0)A(20,10)");
    EXPECT_EQ(Mivo_ApplyNodeOperation(&nodes, 0), 1);
    CQV_MivoNodeSelection none;
    EXPECT_EQ(Mivo_ApplyNodeOperation(&none, 2), 0);
}

TEST(NodeSelection, MovingTheFirstNodeOfAClosedPathMovesItsClosingNode)
{
    NodeSelShape square({{0, 0}, {96, 0}, {96, 96}, {0, 96}}, true);
    ASSERT_TRUE(square.sp()->IsClosed());
    CQV_MivoNodeSelection nodes;
    square.Pick(nodes, 0);
    square.Pick(nodes, square.sp()->m_Points.size() - 1);  // the closing node picked too: moved once
    Mivo_MoveSelectedNodes(&nodes, 0.5, 0.25);
    EXPECT_EQ(mivora_test::NodeText(*square.sp()), "A(48,24)A(96,0)A(96,96)A(0,96)A(48,24)");
    const CQV_MivoPoint* last = square.sp()->m_Points.back();
    EXPECT_EQ(last->savedX, 48);
    EXPECT_EQ(last->savedY, 24);
}

TEST(NodeSelection, DraggingAHandleKeepsSmoothAndSymmetricNodesInLine)
{
    struct Case {
        int type;
        double oppositeX, oppositeY;
    };
    // N(10,0) with handles in (7,0) and out (15,0); the in handle moves to (10,-4).
    const Case cases[] = {
        {0, 15, 0},  // cusp: the other handle stays
        {2, 10, 5},  // smooth: in line, its own length 5
        {3, 10, 4},  // symmetric: the mirror image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CQV_MivoSubPath sp(0);
        sp.MoveTo(0, 0);
        sp.CurveTo(2, 0, 7, 0, 10, 0);
        sp.CurveTo(15, 0, 18, 0, 20, 0);
        sp.m_Points[3]->nodeType = c.type;
        Mivo_MoveNode(sp.m_Points[2], 3, -4);
        EXPECT_NEAR(sp.m_Points[4]->x, c.oppositeX, 1e-9);
        EXPECT_NEAR(sp.m_Points[4]->y, c.oppositeY, 1e-9);
        EXPECT_NEAR(sp.m_Points[4]->savedY, c.oppositeY, 1e-9);
    }
    // An anchor between curves takes its handles along.
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.CurveTo(2, 0, 7, 0, 10, 0);
    sp.CurveTo(15, 0, 18, 0, 20, 0);
    Mivo_MoveNode(sp.m_Points[3], 0, 2);
    EXPECT_EQ(mivora_test::NodeText(sp), "A(0,0)c(2,0)c(7,2)A(10,2)c(15,2)c(18,0)A(20,0)");
}

TEST(NodeSelection, DeletingNodesDropsSubPathsLeftWithOneAnchor)
{
    struct Case {
        std::vector<size_t> picked;
        const char* left;  // nodes of the sub-path afterwards, "" when it went
        bool objectEmptied;
    };
    const Case cases[] = {
        {{1}, "A(0,0)A(20,10)", false},
        {{0, 1}, "", true},  // all but one node
        {{0, 1, 2}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.size());
        NodeSelShape s({{0, 0}, {10, 0}, {20, 10}});
        CQV_MivoSubPath* sp = s.sp();
        CQV_MivoNodeSelection nodes;
        for (size_t i : c.picked)
            s.Pick(nodes, i);
        std::vector<CQV_MivoObject*> emptied;
        std::map<CQV_MivoSubPath*, CQV_MivoObject*> kept;
        Mivo_DeleteSelectedNodes(&nodes, &emptied, &kept);
        EXPECT_TRUE(nodes.IsEmpty());
        EXPECT_EQ(emptied, c.objectEmptied ? std::vector<CQV_MivoObject*>{&s.shape} : std::vector<CQV_MivoObject*>{});
        if (*c.left) {
            ASSERT_EQ(s.shape.GetSubPathCount(), 1);
            EXPECT_EQ(mivora_test::NodeText(*s.sp()), c.left);
            EXPECT_EQ(kept, (std::map<CQV_MivoSubPath*, CQV_MivoObject*>{{sp, &s.shape}}));
        } else {
            EXPECT_EQ(s.shape.GetSubPathCount(), 0);
            EXPECT_TRUE(kept.empty());
        }
    }
}

TEST(NodeSelection, MakingCuspsRetypesBothEndsAndMovesNothing)
{
    NodeSelShape square({{0, 0}, {10, 0}, {10, 10}}, true);
    for (CQV_MivoPoint* p : square.sp()->m_Points)
        p->nodeType = 2;
    const std::string before = mivora_test::NodeText(*square.sp());
    CQV_MivoNodeSelection nodes;
    square.Pick(nodes, 0);
    square.Pick(nodes, 1);
    Mivo_MakeSelectedNodesCusp(&nodes);
    EXPECT_EQ(mivora_test::NodeText(*square.sp()), before);
    std::vector<int> types;
    for (const CQV_MivoPoint* p : square.sp()->m_Points)
        types.push_back(p->nodeType);
    EXPECT_EQ(types, (std::vector<int>{0, 0, 2, 0}));
}

} // namespace
