/*
 * Drives the mat's selection tool with presses, moves, releases and keys, and checks where the
 * objects end up, what is selected and how many undo steps are left. A test builds a fresh
 * MatFixture, puts shapes on its page and plays a gesture through Drag, or sends the mouse events
 * one by one when a key or a check has to fall in the middle. Positions are given and read back in
 * inches, while path data is in units of 1/96 inch. The hit tests skip the mouse and query the
 * page directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MatTestFixture_p.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoHitTest.h"

using mivora_test::MatFixture;

namespace {

TEST(SelectionTool, DragMovesTheObjectByTheDragDistance)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 2, 1);
    f.Square(6, 6, 1, 1);
    // The press is at the square's centre. The drag covers 4.25 - 2 = 2.25 across and 3 - 1.5 =
    // 1.5 down, so the left edge goes from 1 to 3.25 and the top from 1 to 2.5.
    f.Drag(2, 1.5, 4.25, 3.0);
    ASSERT_TRUE(a->IsSelected());
    const CQV_Rect<double> b = MatFixture::Inches(a);
    EXPECT_NEAR(b.left, 3.25, 1e-9);
    EXPECT_NEAR(b.top, 2.5, 1e-9);
    EXPECT_NEAR(b.Width(), 2.0, 1e-9);
    EXPECT_NEAR(b.Height(), 1.0, 1e-9);
    EXPECT_EQ(f.mat->GetDragState(), 0);
    // One undo step for the move, which takes the object back.
    ASSERT_TRUE(f.doc->m_UndoManager.CanUndo());
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    // Look the object up on the page again, so the check does not depend on the old pointer
    // surviving the undo.
    CQV_MivoObject* restored = f.page->m_pRoot->m_Children.front();
    EXPECT_NEAR(MatFixture::Inches(restored).left, 1.0, 1e-9);
    EXPECT_NEAR(MatFixture::Inches(restored).top, 1.0, 1e-9);
}

TEST(SelectionTool, ClickWithoutMovingLeavesNoUndoStep)
{
    MatFixture f;
    f.Square(1, 1, 2, 1);
    f.Drag(2, 1.5, 2, 1.5);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

TEST(SelectionTool, ShiftClickAddsAndClickOnEmptyMatDeselects)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(4, 1, 1, 1);
    f.Drag(1.5, 1.5, 1.5, 1.5);
    f.Drag(4.5, 1.5, 4.5, 1.5, QV_MOD_SHIFT);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // Nothing lies at (9, 9). A click there clears the selection even though Shift is held.
    f.Drag(9, 9, 9, 9, QV_MOD_SHIFT);
    EXPECT_EQ(f.page->m_Selection.GetCount(), 0);
}

struct MatMarqueeCase {
    const char* name;
    bool shift;
    int selectedMask;  // bit i: square i
};

class Marquee : public ::testing::TestWithParam<MatMarqueeCase> {};

TEST_P(Marquee, SelectsExactlyTheObjectsInside)
{
    const MatMarqueeCase& c = GetParam();
    MatFixture f;
    // The marquee ends at (4, 3.5). Square 1 ends at x = 3.5 and still fits, while the third
    // starts at (3.5, 3) and overlaps it by just half an inch each way.
    CQV_MivoObject* squares[3] = {f.Square(1, 1, 1, 1), f.Square(2.5, 1, 1, 1), f.Square(3.5, 3, 2, 2)};
    // The marquee holds the first two entirely and touches the third.
    if (c.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    // The drag starts on empty mat, which makes it a marquee and not a move. It is given no
    // modifier, so the tool has to take Shift from the live key state.
    f.Drag(0.5, 0.5, 4.0, 3.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(squares[i]->IsSelected(), ((c.selectedMask >> i) & 1) != 0) << "square " << i;
}

// Mask 3 (binary 011) expects squares 0 and 1, and 7 (binary 111) expects the third as well.
INSTANTIATE_TEST_SUITE_P(SelectionTool, Marquee,
                         ::testing::Values(MatMarqueeCase{"InsideOnly", false, 3}, MatMarqueeCase{"ShiftTakesTouched", true, 7}),
                         [](const ::testing::TestParamInfo<MatMarqueeCase>& info) { return info.param.name; });

TEST(HitTest, TopMostObjectIsFound)
{
    MatFixture f;
    f.Square(1, 1, 2, 2);
    CQV_MivoObject* top = f.Square(2, 2, 2, 2);
    // The point lies in both squares, so the stacking order decides, and the one added later is on
    // top.
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, 2.5, 2.5), top);
}

TEST(HitTest, SelectedObjectUnderAnotherIsFoundFirst)
{
    MatFixture f;
    CQV_MivoObject* below = f.Square(1, 1, 2, 2);
    f.Square(2, 2, 2, 2);
    // Being selected puts the lower square ahead of the stacking order, so it can be grabbed
    // through what covers it.
    f.page->m_Selection.Add(below, false, false);
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, 2.5, 2.5), below);
}

struct MatLayerCase {
    const char* name;
    bool hidden;
    bool locked;
};

class HitLayers : public ::testing::TestWithParam<MatLayerCase> {};

TEST_P(HitLayers, HiddenOrLockedLayersAreNeverSearched)
{
    const MatLayerCase& c = GetParam();
    MatFixture f;
    CQV_MivoObject* below = f.Square(1, 1, 2, 2);
    auto* folder = new CQV_MivoObjectGroup();
    folder->m_Type = kMivoTypeFolder;
    auto* inside = new CQV_MivoObjectShape();
    inside->m_PathList.AddRect(CQV_Rect<double>(96, 96, 288, 288));
    // Bounds are worked out from the inside out: path, shape, then folder. The folder needs its
    // child, with that child's bounds ready, before it can take its own from it.
    inside->m_PathList.UpdateBounds();
    inside->RecomputeBounds();
    folder->AddChild(inside);
    folder->UpdateBoundsFromChildren();
    f.page->AddObject(folder, 0, nullptr);
    // Proves first that the shape in the folder covers the square. Otherwise the last check could
    // pass just because the folder was never on top.
    ASSERT_EQ(Mivo_FindObjectAt(f.page, 100, 2, 2), inside);
    if (c.hidden)
        folder->SetVisible(false);
    if (c.locked)
        folder->SetLocked(true);
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, 2, 2), below);
}

INSTANTIATE_TEST_SUITE_P(HitTest, HitLayers,
                         ::testing::Values(MatLayerCase{"Hidden", true, false}, MatLayerCase{"Locked", false, true}),
                         [](const ::testing::TestParamInfo<MatLayerCase>& info) { return info.param.name; });

TEST(HitTest, SelectedObjectIsFoundInsideItsBoundsOffItsGeometry)
{
    MatFixture f;
    // An open V: its bounds hold (2, 1.2), its line does not pass there.
    auto* v = new CQV_MivoObjectShape();
    // The line runs from (1, 1) to (2, 3) and on to (3, 1). At a height of 1.2 its arms are at x =
    // 1.1 and 2.9, so the point tested is 0.9 inch from each, measured sideways.
    v->m_PathList.MoveTo(0, 96, 96);
    v->m_PathList.LineTo(192, 288);
    v->m_PathList.LineTo(288, 96);
    v->m_PathList.EndPath(0);
    v->m_PathList.UpdateBounds();
    v->RecomputeBounds();
    f.page->AddObject(v, 0, nullptr);
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, 2, 1.2), nullptr);
    f.page->m_Selection.Add(v, false, false);
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, 2, 1.2), v);
}

struct MatCornerCase {
    const char* name;
    int handle;
    double px, py;      // the corner pressed
    double toX, toY;    // where it is dropped
    bool shift;
    CQV_Rect<double> expected;
};

class CornerScale : public ::testing::TestWithParam<MatCornerCase> {};

TEST_P(CornerScale, KeepsTheOppositeCorner)
{
    const MatCornerCase& c = GetParam();
    MatFixture f;
    // The box spans 2 to 4 by 2 to 3. Pulling one of its corners must leave the corner diagonally
    // across where it is.
    CQV_MivoObject* a = f.Square(2, 2, 2, 1);
    f.page->m_Selection.Add(a, false, false);
    f.mat->SetHandleStyle(1);
    if (c.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    f.Drag(c.px, c.py, c.toX, c.toY);
    const CQV_Rect<double> b = MatFixture::Inches(a);
    EXPECT_NEAR(b.left, c.expected.left, 1e-6);
    EXPECT_NEAR(b.top, c.expected.top, 1e-6);
    EXPECT_NEAR(b.right, c.expected.right, 1e-6);
    EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-6);
    EXPECT_EQ(f.mat->GetHandleStyle(), 1);
}

// A free drag puts the corner on the drop point, so (5, 5) gives a box of 3 by 3. With Shift the
// 2:1 shape is kept: the width grows from 2 to 3, a factor of 1.5, and the height from 1 to 1.5.
// That puts the bottom at 2 + 1.5 = 3.5, or the top at 3 - 1.5 = 1.5 for the top-left corner.
INSTANTIATE_TEST_SUITE_P(
    SelectionTool, CornerScale,
    ::testing::Values(MatCornerCase{"BottomRight", QV_HANDLE_BR, 4, 3, 5, 5, false, {2, 2, 5, 5}},
                      MatCornerCase{"TopLeft", QV_HANDLE_TL, 2, 2, 1, 0, false, {1, 0, 4, 3}},
                      MatCornerCase{"BottomRightWithShiftKeepsAspect", QV_HANDLE_BR, 4, 3, 5, 5, true, {2, 2, 5, 3.5}},
                      MatCornerCase{"TopLeftWithShiftKeepsAspect", QV_HANDLE_TL, 2, 2, 1, 0, true, {1, 1.5, 4, 3}}),
    [](const ::testing::TestParamInfo<MatCornerCase>& info) { return info.param.name; });

TEST(SelectionTool, EscapeDuringAHandleDragRestoresAndRecordsNothing)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 1);
    f.page->m_Selection.Add(a, false, false);
    f.mat->SetHandleStyle(1);
    long x = 0, y = 0, x2 = 0, y2 = 0;
    f.View(4, 3, &x, &y);
    f.View(6, 6, &x2, &y2);
    f.mat->OnMouseDown(x, y, 0);
    f.mat->OnMouseMove(x2, y2, 0);
    // 27 is Escape, and it has to arrive while the button is still down. No release follows, so
    // the cancel alone must bring the edges back from the pointer at (6, 6).
    f.mat->OnKeyChar(27, 0);
    const CQV_Rect<double> b = MatFixture::Inches(a);
    EXPECT_NEAR(b.right, 4, 1e-9);
    EXPECT_NEAR(b.bottom, 3, 1e-9);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

TEST(SelectionTool, ArrowKeyNudgesByTheIncrement)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 1, 1);
    f.page->m_Selection.Add(a, false, false);
    // The increment is in inches: one key takes the left edge from 2 to 2.25, the other does the
    // same for the top.
    Mivo_GetAppSettings().m_fArrowKeyIncrement = 0.25;
    f.mat->OnKeyChar(0xF703, 0);
    f.mat->OnKeyChar(0xF701, 0);
    const CQV_Rect<double> b = MatFixture::Inches(a);
    EXPECT_NEAR(b.left, 2.25, 1e-9);
    EXPECT_NEAR(b.top, 2.25, 1e-9);
    EXPECT_TRUE(f.doc->m_UndoManager.CanUndo());
}

TEST(SelectionTool, DeleteKeyDeletesTheSelection)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 1, 1);
    f.Square(5, 5, 1, 1);
    f.page->m_Selection.Add(a, false, false);
    f.mat->OnKeyChar(0xF728, 0);
    EXPECT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(f.page->m_Selection.GetCount(), 0);
}

} // namespace

namespace {

struct PathHitCase {
    const char* name;
    double x, y;          // inches
    bool expectNode;
    bool expectSegment;
};

class PathHit : public ::testing::TestWithParam<PathHitCase> {};

TEST_P(PathHit, NodeOrPathPositionNearThePointer)
{
    const PathHitCase& c = GetParam();
    MatFixture f;
    // A 2-inch square with nodes at its corners.
    CQV_MivoObject* a = f.Square(1, 1, 2, 2);
    f.page->m_Selection.Add(a, false, false);
    QV_PATH_HIT hit;
    const bool found = Mivo_HitTestPathPoint(f.page, &hit, c.x, c.y);
    EXPECT_EQ(found, c.expectNode || c.expectSegment);
    EXPECT_EQ(hit.node != nullptr, c.expectNode);
    EXPECT_EQ(hit.segment != nullptr, c.expectSegment);
    if (found) {
        EXPECT_EQ(hit.object, a);
    }
    // A copy carries its own segment.
    const QV_PATH_HIT copy = hit;
    // The segment pointer has to aim at the segmentCopy of its own struct. A plain memberwise copy
    // would carry over the original's address, which may dangle once the original is gone.
    if (hit.segment) {
        EXPECT_EQ(copy.segment, &copy.segmentCopy);
    }
}

// At 3 units the node wins although the pointer is right on the top edge, at distance 0. In the
// third case the node is about 5.1 units away and the edge 1, and the path wins, so the reach of a
// node ends somewhere between the two.
INSTANTIATE_TEST_SUITE_P(
    HitTest, PathHit,
    ::testing::Values(PathHitCase{"NodeThreeUnitsAwayWins", 1 + 3.0 / 96, 1, true, false},
                      PathHitCase{"PathPositionOnAnEdge", 2, 1 + 2.0 / 96, false, true},
                      PathHitCase{"NodeFiveUnitsAwayLosesToACloserPath", 1 + 5.0 / 96, 1 + 1.0 / 96, false, true},
                      PathHitCase{"NothingInTheMiddle", 2, 2, false, false}),
    [](const ::testing::TestParamInfo<PathHitCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST(SelectionTool, OptionAtTheDropLeavesTheObjectAndAddsACopy)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    a->SetName(CQV_String("Box"));
    long x = 0, y = 0, x2 = 0, y2 = 0;
    f.View(1.5, 1.5, &x, &y);
    f.View(3.5, 2.5, &x2, &y2);
    f.mat->OnMouseDown(x, y, 0);
    f.mat->OnMouseMove(x2, y2, 0);
    // Option goes down after the last move and before the release, so it is the drop that decides
    // between moving and copying.
    QV_SetLiveKeyDown(QV_KEY_OPTION, true);
    f.mat->OnMouseUp(x2, y2, 0);
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 2u);
    EXPECT_NEAR(MatFixture::Inches(a).left, 1.0, 1e-9);
    CQV_MivoObject* copy = f.page->m_pRoot->m_Children.back();
    // The drag covers 2 across and 1 down, so the copy lands at (3, 2). It is last in the child
    // list and takes over the selection.
    EXPECT_NEAR(MatFixture::Inches(copy).left, 3.0, 1e-9);
    EXPECT_NEAR(MatFixture::Inches(copy).top, 2.0, 1e-9);
    EXPECT_STREQ(copy->m_Name.GetString(), "Box (1)");
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 1);
}

struct MatMoveCase {
    const char* name;
    bool shift;
    bool keepOnMat;
    double toX, toY;            // where the pointer drops (the square's centre starts at 2.5, 2.5)
    double expectX, expectY;    // the square's left and top afterwards
};

class ConstrainedMove : public ::testing::TestWithParam<MatMoveCase> {};

TEST_P(ConstrainedMove, LandsWhereTheRulesSay)
{
    const MatMoveCase& c = GetParam();
    MatFixture f;
    Mivo_GetAppSettings().m_bKeepDragObjectsOnMat = c.keepOnMat;
    CQV_MivoObject* a = f.Square(2, 2, 1, 1);
    if (c.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    f.Drag(2.5, 2.5, c.toX, c.toY);
    EXPECT_NEAR(MatFixture::Inches(a).left, c.expectX, 1e-6);
    EXPECT_NEAR(MatFixture::Inches(a).top, c.expectY, 1e-6);
}

// Shift turns the offset but keeps its length. (3, 0.25) is 3.01 long and becomes a flat move, so
// left is 5.01 and top stays 2. (2, 1.75) is 2.66 long and becomes 1.88 each way, landing at 3.88.
// A drop at x = -5 is an offset of -7.5, which takes the left edge to -5.5 when free, but it stops
// at -1 when objects are kept on the mat.
INSTANTIATE_TEST_SUITE_P(
    SelectionTool, ConstrainedMove,
    ::testing::Values(MatMoveCase{"ShiftKeepsTheMoveHorizontal", true, true, 5.5, 2.75, std::hypot(3.0, 0.25) + 2, 2.0},
                      MatMoveCase{"ShiftSnapsToTheDiagonal", true, true, 4.5, 4.25, 2 + std::hypot(2.0, 1.75) / std::sqrt(2.0),
                                  2 + std::hypot(2.0, 1.75) / std::sqrt(2.0)},
                      MatMoveCase{"KeptOnTheMatStopsAtItsLeftEdge", false, true, -5, 2.5, -1.0, 2.0},
                      MatMoveCase{"FreeWithoutKeepingOnTheMat", false, false, -5, 2.5, -5.5, 2.0}),
    [](const ::testing::TestParamInfo<MatMoveCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST(SelectionTool, RingOutsideACornerRotatesAndTheScaleHandlesReturn)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 1);
    f.page->m_Selection.Add(a, false, false);
    f.mat->SetHandleStyle(1);
    long x = 0, y = 0;
    f.View(4, 3, &x, &y);
    // 6 pixels beyond the bottom-right corner: its ring, not the handle.
    f.mat->OnMouseDown(x + 6, y + 6, 0);
    // The press on the ring switches the handles to style 2 and starts drag state 6, the rotation.
    // Style 1 has to come back at the release.
    EXPECT_EQ(f.mat->GetHandleStyle(), 2);
    EXPECT_EQ(f.mat->GetDragState(), 6);
    // Seen from the box's centre at (3, 2.5), at 96 pixels an inch, the pointer swings from about
    // 28 to about 63 degrees, enough to change the box's height clearly.
    f.mat->OnMouseMove(x - 40, y + 60, 0);
    EXPECT_NE(f.mat->GetCurrentAngle(), 0.0);
    f.mat->OnMouseUp(x - 40, y + 60, 0);
    EXPECT_EQ(f.mat->GetHandleStyle(), 1);
    // Turned, the square's box is no longer 2 x 1.
    EXPECT_GT(std::fabs(MatFixture::Inches(a).Height() - 1.0), 0.1);
}

TEST(SelectionTool, FlatSelectionDoesNotScaleAlongItsFlatSide)
{
    MatFixture f;
    // A vertical line: no width.
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 192, 192);
    line->m_PathList.LineTo(192, 384);
    line->m_PathList.EndPath(0);
    line->m_PathList.UpdateBounds();
    line->RecomputeBounds();
    f.page->AddObject(line, 0, nullptr);
    f.page->m_Selection.Add(line, false, false);
    f.mat->SetHandleStyle(1);
    long x = 0, y = 0;
    f.View(2, 3, &x, &y);
    // The left and right sides of the box coincide at x = 2. Scaling across would divide the new
    // width by 0, so the press has to start no drag.
    f.mat->OnMouseDown(x + 1, y, 0);
    EXPECT_EQ(f.mat->GetDragState(), 0);
    f.mat->OnMouseUp(x + 1, y, 0);
    EXPECT_NEAR(MatFixture::Inches(line).Width(), 0.0, 1e-9);
}

TEST(SelectionTool, SpaceMovesTheWholeMarquee)
{
    MatFixture f;
    long x = 0, y = 0;
    f.View(1, 1, &x, &y);
    f.mat->OnMouseDown(x, y, 0);
    f.mat->OnMouseMove(x + 96, y + 96, 0);
    QV_SetLiveKeyDown(QV_KEY_SPACE, true);
    // With Space held, the pointer's inch to the right takes the start corner along from 1 to 2,
    // while the current one goes from 2 to 3, so the size is kept.
    f.mat->OnMouseMove(x + 192, y + 96, 0);
    const CQV_MivoMouseTrackState& ts = f.mat->GetTrackState();
    EXPECT_NEAR(ts.m_StartX, 2.0, 1e-9);
    EXPECT_NEAR(ts.m_StartY, 1.0, 1e-9);
    EXPECT_NEAR(ts.m_CurrentX, 3.0, 1e-9);
    EXPECT_EQ(ts.m_nSteps, 1);
    QV_SetLiveKeyDown(QV_KEY_SPACE, false);
    f.mat->OnMouseUp(x + 192, y + 96, 0);
}

} // namespace

namespace {

// Press, drag and release on a 2 x 1 square at (2, 2): how many undo steps it leaves
// and that undoing one puts the square back.
struct MatGestureCase {
    const char* name;
    bool preselect;           // selected with the small grips before the press
    double px, py;            // press, inches ...
    long pdx, pdy;            // ... plus pixels
    double rx, ry;            // release, inches ...
    long rdx, rdy;            // ... plus pixels
    int64_t steps;
};

class GestureUndo : public ::testing::TestWithParam<MatGestureCase> {};

TEST_P(GestureUndo, LeavesOneStepPerTransform)
{
    const MatGestureCase& c = GetParam();
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 1);
    if (c.preselect) {
        f.page->m_Selection.Add(a, false, false);
        f.mat->SetHandleStyle(1);
    }
    long x = 0, y = 0, x2 = 0, y2 = 0;
    f.View(c.px, c.py, &x, &y);
    f.View(c.rx, c.ry, &x2, &y2);
    x += c.pdx, y += c.pdy, x2 += c.rdx, y2 += c.rdy;
    f.mat->OnMouseDown(x, y, 0);
    // The extra move halfway makes the drag more than one event, so a step recorded per move would
    // show up in the count.
    f.mat->OnMouseMove((x + x2) / 2, (y + y2) / 2, 0);
    f.mat->OnMouseMove(x2, y2, 0);
    f.mat->OnMouseUp(x2, y2, 0);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(f.mat->GetDragState(), 0);
    const CQV_Rect<double> after = MatFixture::Inches(a);
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), c.steps);
    if (c.steps == 0) {
        EXPECT_NEAR(after.left, 2, 1e-9);
        EXPECT_NEAR(after.bottom, 3, 1e-9);
        return;
    }
    // Guards against a gesture that records a step but changes nothing. Scaling the corner to (5,
    // 5) gives 0 + 1 + 2 = 3, far above the limit.
    EXPECT_GT(std::fabs(after.left - 2) + std::fabs(after.right - 4) + std::fabs(after.bottom - 3), 0.1);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    const CQV_Rect<double> back = MatFixture::Inches(f.page->m_pRoot->m_Children.front());
    EXPECT_NEAR(back.left, 2, 1e-6);
    EXPECT_NEAR(back.top, 2, 1e-6);
    EXPECT_NEAR(back.right, 4, 1e-6);
    EXPECT_NEAR(back.bottom, 3, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionTool, GestureUndo,
    ::testing::Values(MatGestureCase{"MarqueeSelectsWithoutAStep", false, 1, 1, 0, 0, 5, 4, 0, 0, 0},
                      MatGestureCase{"PressOnAnObjectSelectsAndMoves", false, 3, 2.5, 0, 0, 4, 3.5, 0, 0, 1},
                      MatGestureCase{"CornerHandleScales", true, 4, 3, 0, 0, 5, 5, 0, 0, 1},
                      MatGestureCase{"RingOutsideTheCornerRotates", true, 4, 3, 6, 6, 4, 3, -40, 60, 1}),
    [](const ::testing::TestParamInfo<MatGestureCase>& info) { return info.param.name; });

} // namespace

namespace {

// What the selection tool finds (flags 100) at the edges of a filled ring, inside its
// hole, and along thin open lines. One unit is 1/96 inch.
constexpr double kHitUnit = 1.0 / 96;

// The values index the objects array in the test, so both must keep the same order. kHitNothing is
// 0 and picks the null entry.
enum HitWhat { kHitNothing, kHitRing, kHitBehind, kHitFlatLine, kHitSlantLine };

struct EdgeHitCase {
    const char* name;
    double x, y;  // inches
    HitWhat expected;
};

class EdgeHits : public ::testing::TestWithParam<EdgeHitCase> {};

TEST_P(EdgeHits, ThinStrokesAndHoles)
{
    const EdgeHitCase& c = GetParam();
    MatFixture f;
    // Behind the ring's hole, smaller than it.
    CQV_MivoObject* behind = f.Square(2.25, 2.25, 0.5, 0.5);
    auto* ring = new CQV_MivoObjectShape();
    // Two nested rectangles in one path, 1 to 4 inches and 2 to 3. The inner one cuts the hole
    // through which the square behind is found.
    ring->m_PathList.AddRect(CQV_Rect<double>(96, 96, 4 * 96, 4 * 96));
    ring->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 2 * 96, 3 * 96, 3 * 96));
    auto* flat = new CQV_MivoObjectShape();
    flat->m_PathList.MoveTo(0, 5 * 96, 96);
    flat->m_PathList.LineTo(8 * 96, 96);
    flat->m_PathList.EndPath(0);
    auto* slant = new CQV_MivoObjectShape();
    slant->m_PathList.MoveTo(0, 5 * 96, 2 * 96);
    slant->m_PathList.LineTo(8 * 96, 5 * 96);
    slant->m_PathList.EndPath(0);
    for (CQV_MivoObjectShape* s : {ring, flat, slant}) {
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        f.page->AddObject(s, 1, nullptr);
    }
    CQV_MivoObject* const objects[] = {nullptr, ring, behind, flat, slant};
    EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, c.x, c.y), objects[c.expected]);
}

// A point d units off the slanted line, across it from (6.5, 3.5).
EdgeHitCase SlantCase(const char* name, double d, HitWhat expected)
{
    // Going d / sqrt(2) right and as much up is a step of length d at right angles to the line,
    // which rises by one for one. For d = 4 that is about 0.0295 inch on each axis, and a negative
    // d lands on the other side.
    const double off = d * kHitUnit / std::sqrt(2.0);
    return EdgeHitCase{name, 6.5 + off, 3.5 - off, expected};
}

// The filled ring has no slack: half a unit outside its edge already misses. The open lines do,
// and by different amounts: the flat one is hit at 0.9 units and missed at 3, the slanted one hit
// at 4 and missed at 7.
INSTANTIATE_TEST_SUITE_P(
    HitTest, EdgeHits,
    ::testing::Values(EdgeHitCase{"RingBand", 1.5, 1.5, kHitRing},
                      EdgeHitCase{"JustInsideTheOuterEdge", 1 + 0.5 * kHitUnit, 2.5, kHitRing},
                      EdgeHitCase{"JustOutsideTheOuterEdge", 1 - 0.5 * kHitUnit, 2.5, kHitNothing},
                      EdgeHitCase{"JustOutsideTheHole", 2 - 0.5 * kHitUnit, 2.5, kHitRing},
                      EdgeHitCase{"JustInsideTheHole", 2 + 0.5 * kHitUnit, 2.5, kHitNothing},
                      EdgeHitCase{"HoleShowsTheObjectBehind", 2.5, 2.5, kHitBehind},
                      EdgeHitCase{"OnAFlatLine", 6, 1, kHitFlatLine},
                      EdgeHitCase{"WithinAUnitOfAFlatLine", 6, 1 + 0.9 * kHitUnit, kHitFlatLine},
                      EdgeHitCase{"ThreeUnitsOffAFlatLine", 6, 1 + 3 * kHitUnit, kHitNothing},
                      EdgeHitCase{"JustPastAFlatLinesEnd", 8 + 0.5 * kHitUnit, 1, kHitFlatLine},
                      SlantCase("OnASlantedLine", 0, kHitSlantLine),
                      SlantCase("FourUnitsOffASlantedLine", 4, kHitSlantLine),
                      SlantCase("SevenUnitsOffASlantedLine", 7, kHitNothing),
                      SlantCase("FourUnitsOffTheOtherSide", -4, kHitSlantLine)),
    [](const ::testing::TestParamInfo<EdgeHitCase>& info) { return info.param.name; });

} // namespace
