/*
 * Exercises the node list of a sub-path: closing, bounds, transforms, cloning, reversing, and the
 * block that several nodes can be allocated from. Most tests build a short outline with LineTo or
 * CurveTo, call one operation and then read the nodes directly, checking positions, saved
 * positions and the prev and next links. Transforms start from the saved positions, so the order
 * of calls matters less than what was last saved. The block tests check that nodes sharing an
 * allocation can still be deleted singly, and that a block changes where nodes live but not what
 * they hold.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/document/CQV_MivoPathList.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

// Uses LineTo for the first point too, which lays down the starting anchor, so n points give n
// nodes. The caller owns the returned sub-path.
CQV_MivoSubPath* Polyline(std::initializer_list<std::pair<double, double>> pts)
{
    auto* sp = new CQV_MivoSubPath(0);
    for (const auto& p : pts)
        sp->LineTo(p.first, p.second);
    return sp;
}

}  // namespace

TEST(SubPathClose, AppendsOrCopiesTheClosingAnchor)
{
    {
        // The last point misses the start by 1e-9, which still counts as open, so Close appends a
        // fourth node.
        std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{0, 0}, {10, 0}, {1e-9, 0}}));
        sp->Close();
        EXPECT_TRUE(sp->m_Closed);
        EXPECT_EQ(sp->GetPointCount(), 4);
    }
    {
        std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{0, 0}, {10, 0}, {0, 0}}));
        // Marks the last node so that the copy shows: its position already equals the start, so
        // Close adds nothing but overwrites it from the first node, and savedX returns to 0.
        sp->m_Points[2]->savedX = 42;
        sp->Close();
        EXPECT_EQ(sp->GetPointCount(), 3);
        EXPECT_EQ(sp->m_Points[2]->savedX, 0);
        EXPECT_TRUE(sp->m_Closed);
    }
    {
        // A single point encloses nothing, so Close leaves the sub-path open.
        std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{3, 3}}));
        sp->Close();
        EXPECT_FALSE(sp->m_Closed);
    }
}

TEST(SubPathClose, CloseIfEndsMeetTidiesTheTail)
{
    // The last two points both lie near the start. The surplus one is removed and (0.2, 0.2) stays
    // as the closing node, so five nodes become four. Its next link must then be null, or it would
    // still lead to the removed node. The anchor count is 3 because the closing node repeats the
    // first.
    std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{0, 0}, {10, 0}, {10, 10}, {0.2, 0.2}, {0.25, 0.22}}));
    EXPECT_TRUE(sp->CloseIfEndsMeet());
    ASSERT_EQ(sp->GetPointCount(), 4);
    EXPECT_EQ(sp->GetLastPoint()->x, 0.2);
    EXPECT_EQ(sp->GetLastPoint()->next, nullptr);
    EXPECT_EQ(sp->GetAnchorCount(), 3);

    // An end 0.5 away from the start is too far to be joined, and the sub-path stays open.
    std::unique_ptr<CQV_MivoSubPath> open(Polyline({{0, 0}, {10, 0}, {0.5, 0}}));
    EXPECT_FALSE(open->CloseIfEndsMeet());
    EXPECT_FALSE(open->m_Closed);
}

TEST(SubPathBounds, CubicCurveAndControlBounds)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.CurveTo(0, 100, 100, 100, 100, 0);
    sp.UpdateBounds();
    EXPECT_EQ(sp.m_ControlBounds, CQV_Rect<double>(0, 0, 100, 100));
    // The curve reaches only part of the way to its handles: at the middle, y is (3 * 100 + 3 *
    // 100) / 8 = 75, while the control bounds go to 100.
    EXPECT_NEAR(sp.m_CurveBounds.bottom, 75, 1e-9);
    EXPECT_NEAR(sp.m_CurveBounds.right, 100, 1e-9);
}

TEST(SubPathBounds, TrailingIncompleteCubicIsIgnored)
{
    CQV_MivoSubPath sp(0);
    sp.MoveTo(0, 0);
    sp.LineTo(10, 0);
    // A control node without a second control and an end anchor forms no curve. Bounds, transform
    // and length must skip it instead of reading past the end of the list.
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, 500, 500));
    sp.UpdateBounds();
    EXPECT_EQ(sp.m_ControlBounds, CQV_Rect<double>(0, 0, 10, 0));
    double m[9];
    Mivo_MatrixIdentity(m);
    // Elements 6 and 7 of the matrix hold the x and y translation.
    m[6] = 5;
    sp.Transform(m);
    EXPECT_EQ(sp.m_Points[2]->x, 500);  // left unchanged
    EXPECT_EQ(sp.m_Points[1]->x, 15);
    EXPECT_DOUBLE_EQ(sp.GetLength(), 10.0);
}

TEST(SubPathTransform, IdentityAfterTranslationRestoresSavedPositions)
{
    std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{1, 2}, {3, 4}}));
    double m[9];
    Mivo_MatrixIdentity(m);
    m[6] = 10;
    m[7] = 20;
    sp->Transform(m);
    EXPECT_EQ(sp->m_Points[0]->x, 11);
    Mivo_MatrixIdentity(m);
    // The transform is applied to the saved positions, not to the current ones. An identity
    // therefore brings 11 back to 1 instead of leaving it at 11.
    sp->Transform(m);
    EXPECT_EQ(sp->m_Points[0]->x, 1);
    EXPECT_EQ(sp->m_Points[1]->y, 4);
}

TEST(SubPathTransform, ProjectiveKeepsSavedPositions)
{
    std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{2, 2}, {4, 2}}));
    // Only the last element differs from an identity, so each point is divided by 2: (4, 2)
    // becomes (2, 1), while savedX keeps 4.
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 2};
    sp->TransformProjective(m);
    EXPECT_EQ(sp->m_Points[1]->x, 2);
    EXPECT_EQ(sp->m_Points[1]->savedX, 4);
    EXPECT_EQ(sp->m_ControlBounds, CQV_Rect<double>(1, 1, 2, 1));
}

TEST(SubPathCopy, CloneFlagsAndCutColour)
{
    std::unique_ptr<CQV_MivoSubPath> sp(Polyline({{0, 0}, {5, 5}}));
    sp->m_State = 2;
    sp->m_CutColor = CQV_Color(0x0000FFu);
    // With the flag set to 1, a sub-path in state 2 is not copied and the result is null, so
    // callers using that flag have to check for it.
    EXPECT_EQ(sp->Clone(1), nullptr);
    std::unique_ptr<CQV_MivoSubPath> copy(sp->Clone(0));
    ASSERT_NE(copy, nullptr);
    // The cut colour is not carried over: the copy is white although the source was given another
    // colour. The state is kept.
    EXPECT_EQ(copy->m_CutColor, CQV_Color(0xFFFFFFu));
    EXPECT_EQ(copy->m_State, 2);
    // The links and the owner must lead into the copy. Pointers still aimed at the source would
    // dangle once the source is deleted.
    EXPECT_EQ(copy->m_Points[1]->prev, copy->m_Points[0]);
    EXPECT_EQ(copy->m_Points[0]->owner, copy.get());
}

TEST(SubPathNodes, AnchorCountsAndLinks)
{
    std::unique_ptr<CQV_MivoSubPath> tri(Polyline({{0, 0}, {10, 0}, {5, 5}}));
    tri->Close();
    // Closing gave the triangle four nodes, but the closing one is not counted as a further
    // anchor. The valid indexes are therefore 0 to 3, and GetPoint answers null on either side of
    // them.
    EXPECT_EQ(tri->GetAnchorCount(), 3);
    EXPECT_FALSE(tri->HasAtMostOneAnchor());
    EXPECT_EQ(tri->GetAnchorFromEnd(0), tri->GetLastPoint());
    EXPECT_EQ(tri->GetPoint(-1), nullptr);
    EXPECT_EQ(tri->GetPoint(4), nullptr);

    CQV_MivoSubPath c(0);
    c.MoveTo(0, 0);
    c.CurveTo(1, 1, 2, 2, 3, 3);
    // Of the two controls of a curve, the first belongs to the anchor before it and the second to
    // the anchor after it.
    EXPECT_EQ(c.m_Points[1]->AnchorOfControl(), c.m_Points[0]);
    EXPECT_EQ(c.m_Points[2]->AnchorOfControl(), c.m_Points[3]);
    EXPECT_TRUE(c.m_Points[0]->HasControlNeighbours());
    // The node type of an anchor decides whether the handle beside it is shown: type 1 hides it
    // and type 2 shows it again.
    c.m_Points[0]->SetNodeType(1);
    EXPECT_FALSE(c.m_Points[1]->handleVisible);
    c.m_Points[0]->SetNodeType(2);
    EXPECT_TRUE(c.m_Points[1]->handleVisible);
    EXPECT_EQ(c.m_Points[1]->NextAnchor(), c.m_Points[3]);
}

TEST(SubPathNodes, ReverseKeepsTheOutline)
{
    CQV_MivoSubPath c(0);
    c.MoveTo(0, 0);
    c.CurveTo(1, 5, 2, 5, 3, 0);
    // Turning the order round also swaps the two controls, so the curve keeps its shape, and the
    // links must be rebuilt so that the new ends have null on their outer side.
    c.Reverse();
    EXPECT_EQ(c.m_Points[0]->x, 3);
    EXPECT_EQ(c.m_Points[1]->x, 2);
    EXPECT_EQ(c.m_Points[0]->prev, nullptr);
    EXPECT_EQ(c.m_Points[3]->next, nullptr);
    EXPECT_EQ(c.m_Points[1]->prev, c.m_Points[0]);
}

TEST(SubPathLeadingControls, AddSubPathStripsThem)
{
    auto* sp = new CQV_MivoSubPath(0);
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, 9, 9));
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 1, 1));
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 2, 2));
    CQV_MivoPathList list(nullptr);
    // The leading control has no anchor before it and is dropped, which leaves two nodes. The new
    // first node must lose its prev link to the removed one. Freeing the sub-path is left to the
    // list.
    list.AddSubPath(sp);
    ASSERT_EQ(sp->GetPointCount(), 2);
    EXPECT_TRUE(sp->GetFirstPoint()->IsAnchor());
    EXPECT_EQ(sp->GetFirstPoint()->prev, nullptr);
}

// Nodes built while a block lives share its one allocation; taken out and freed one by
// one, in any order and after the block's scope ended, each goes without touching
// the others, and the last one frees the block (the sanitizer build checks both).
TEST(PointBlock, NodesShareOneAllocationAndFreeSingly)
{
    std::vector<CQV_MivoPoint*> nodes;
    {
        CQV_MivoPointBlock block(3);
        for (int i = 0; i < 5; ++i)
            nodes.push_back(CQV_MivoPoint::Make(CQV_MivoPoint::kAnchor, 0, i, -i));
    }
    ASSERT_EQ(nodes.size(), 5u);
    // Slots count from 1, since 0 is kept for nodes that have an allocation of their own.
    EXPECT_EQ(nodes[0]->blockSlot, 1u);
    EXPECT_EQ(nodes[2]->blockSlot, 3u);
    EXPECT_EQ(reinterpret_cast<char*>(nodes[1]) - reinterpret_cast<char*>(nodes[0]),
              static_cast<ptrdiff_t>(sizeof(CQV_MivoPoint)));
    // Past the room, nodes are allocated on their own.
    EXPECT_EQ(nodes[3]->blockSlot, 0u);
    EXPECT_EQ(nodes[4]->blockSlot, 0u);
    // A copy never shares.
    std::unique_ptr<CQV_MivoPoint> copy(nodes[1]->Clone(false));
    EXPECT_EQ(copy->blockSlot, 0u);
    EXPECT_EQ(copy->x, 1.0);
    // The order mixes shared nodes (1, 0, 2) with single ones (4, 3), so node 2 is the last of the
    // block and its deletion releases the memory.
    for (int i : {1, 4, 0, 3, 2})
        delete nodes[static_cast<size_t>(i)];
}

// A rectangle's corners and its closing node come from one allocation, in order; the
// list outlives the block it was built in, and a node taken off it still frees alone.
TEST(PointBlock, RectangleNodesShareOneAllocation)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(1, 2, 30, 40));
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->m_Points.size(), 5u);
    EXPECT_TRUE(sp->IsClosed());
    for (size_t i = 0; i < sp->m_Points.size(); ++i) {
        EXPECT_EQ(sp->m_Points[i]->blockSlot, i + 1) << i;
        EXPECT_EQ(reinterpret_cast<char*>(sp->m_Points[i]) - reinterpret_cast<char*>(sp->m_Points[0]),
                  static_cast<ptrdiff_t>(i * sizeof(CQV_MivoPoint)))
            << i;
    }
    EXPECT_EQ(sp->m_Points[4]->x, 1.0);
    EXPECT_EQ(sp->m_Points[4]->y, 2.0);
    EXPECT_EQ(sp->m_Points[4]->savedX, 1.0);
    // Outside a block, the closing node is allocated on its own, as before.
    CQV_MivoSubPath* open = list.MoveTo(0, 0, 0);
    open->LineTo(5, 0);
    open->LineTo(5, 5);
    open->Close();
    ASSERT_EQ(open->m_Points.size(), 4u);
    EXPECT_EQ(open->m_Points[3]->blockSlot, 0u);
    // Takes a node out of the shared allocation while its neighbours are still in use. Clear then
    // frees the rest.
    EXPECT_TRUE(sp->RemoveLastSegment());
    list.Clear();
}

// A sub-path built inside a block and one built outside read the same.
TEST(PointBlock, SubPathsBuiltInABlockEqualThoseBuiltWithout)
{
    auto build = [] {
        auto* sp = new CQV_MivoSubPath(0);
        sp->MoveTo(0, 0);
        sp->LineTo(10, 0);
        sp->CurveTo(12, 2, 12, 8, 10, 10);
        sp->QuadTo(5, 12, 0, 10);
        return std::unique_ptr<CQV_MivoSubPath>(sp);
    };
    std::unique_ptr<CQV_MivoSubPath> inBlock;
    {
        // Room for 16 is more than the outline needs, so each node must get a slot.
        CQV_MivoPointBlock block(16);
        inBlock = build();
    }
    std::unique_ptr<CQV_MivoSubPath> plain = build();
    ASSERT_EQ(inBlock->m_Points.size(), plain->m_Points.size());
    for (size_t i = 0; i < plain->m_Points.size(); ++i) {
        EXPECT_NE(inBlock->m_Points[i]->blockSlot, 0u) << i;
        EXPECT_EQ(plain->m_Points[i]->blockSlot, 0u) << i;
        EXPECT_EQ(inBlock->m_Points[i]->x, plain->m_Points[i]->x) << i;
        EXPECT_EQ(inBlock->m_Points[i]->y, plain->m_Points[i]->y) << i;
        EXPECT_EQ(inBlock->m_Points[i]->kind, plain->m_Points[i]->kind) << i;
    }
}
