/*
 * Drags, scales, rotates and zooms on a test mat and checks where objects land and which guide
 * line caught them. The snap switches sit in the application settings, so a test sets those it
 * relies on before the drag, then reads the object's bounds back in inches. A drag collects the
 * guides of the page's other objects first and then looks for a line near the moving sides or
 * centres. The search for the nearest line is also tested alone, on a plain sorted list without a
 * mat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/canvas/CQV_MivoSnapContext.h"

using mivora_test::MatFixture;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The positions are in inches.
struct MatSnapCase {
    const char* name;
    bool grid;
    bool guides;
    bool objects;
    double dropLeft;      // where the drag puts the left side
    double expectedLeft;  // where it lands
};

class MoveSnapping : public ::testing::TestWithParam<MatSnapCase> {};

TEST_P(MoveSnapping, LandsOnTheSnapPointWithinTheDistance)
{
    const MatSnapCase& c = GetParam();
    MatFixture f;
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    // All three switches are set in every case, so nothing carries over from the case before.
    s.m_bSnapGrid = c.grid;
    s.m_bSnapGuide = c.guides;
    s.m_bSnapObj = c.objects;
    // One inch with a single subdivision puts the grid lines on whole inches, which is why 3 +
    // 4/96 is expected to land on 3.
    s.m_fUserGridHdistance = 1.0;
    s.m_nUserGridHsubdivisions = 1;
    ASSERT_NE(f.page->m_pGuides, nullptr);
    CQV_MivoGuideline guide;
    guide.m_nType = 1;
    guide.m_fX = 5.0;
    f.page->m_pGuides->Add(new CQV_MivoGuideline(guide));
    CQV_MivoObject* a = f.Square(1, 1.25, 1, 1);
    // Another object whose left side stands at 7.0 far below.
    f.Square(7, 6, 1, 1);
    // The pointer takes the square at its centre, 1.5, and moves by the distance its left side has
    // to go from 1. For a drop at 5 + 8/96 it ends at 5.5 + 8/96, and the guide then pulls the
    // left side to 5. The height stays the same throughout.
    f.Drag(1.5, 1.75, 1.5 + (c.dropLeft - 1), 1.75);
    EXPECT_NEAR(MatFixture::Inches(a).left, c.expectedLeft, 1e-9);
    // A snap has to shift both sides together; moving only the caught side would change the width.
    EXPECT_NEAR(MatFixture::Inches(a).Width(), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Snap, MoveSnapping,
    ::testing::Values(MatSnapCase{"GridPullsASideJustPastALineBack", true, false, false, 3 + 4.0 / 96, 3.0},
                      MatSnapCase{"GridLeavesASideJustBeforeTheNextLine", true, false, false, 4 - 4.0 / 96,
                               4 - 4.0 / 96},
                      MatSnapCase{"GuideWithinTheDistance", false, true, false, 5 + 8.0 / 96, 5.0},
                      MatSnapCase{"GuideBeyondTheDistance", false, true, false, 5 + 12.0 / 96, 5 + 12.0 / 96},
                      MatSnapCase{"ObjectSideWithinTheDistance", false, false, true, 7 - 7.0 / 96, 7.0},
                      MatSnapCase{"NothingOnMovesFreely", false, false, false, 3 + 4.0 / 96, 3 + 4.0 / 96}),
    [](const ::testing::TestParamInfo<MatSnapCase>& info) { return info.param.name; });

TEST(Snap, NearestLineIsFoundByBinarySearchWithinTheTolerance)
{
    CQV_MivoSnapContext context;
    SNAP_GUIDES guides;
    // Inserted out of order on purpose: the list must come out sorted, or the binary search would
    // miss lines.
    for (int64_t p : {40, 10, 100, 70})
        guides.InsertVerticalGuide({p, 0, 0, nullptr, false});
    ASSERT_EQ(guides.GetVerticalGuides().front().nPos, 10);
    ASSERT_EQ(guides.GetVerticalGuides().back().nPos, 100);
    // 66 is 4 away from 70 and so within 10. 55 is 15 away from both 40 and 70, so it finds
    // nothing.
    const SNAP_GUIDE* line = context.FindNearestLine(guides.GetVerticalGuides(), 66, 10);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->nPos, 70);
    EXPECT_EQ(context.FindNearestLine(guides.GetVerticalGuides(), 55, 10), nullptr);
    EXPECT_EQ(context.FindNearestLine(guides.GetVerticalGuides(), 55, 0), nullptr);
}

TEST(Snap, ScaleSnapsTheMovingSideOnly)
{
    MatFixture f;
    Mivo_GetAppSettings().m_bSnapObj = true;
    Mivo_GetAppSettings().m_bSnapObjc = false;
    CQV_MivoObject* a = f.Square(2, 2, 2, 1);
    f.Square(5, 6, 1, 1);
    f.page->m_Selection.Add(a, false, false);
    // With the object selected and this handle style, a drag from its corner at (4, 3) scales it
    // instead of moving it.
    f.mat->SetHandleStyle(1);
    // The right side goes to 4.95 and snaps onto the other object's left side at 5.
    f.Drag(4, 3, 4.95, 3);
    const CQV_Rect<double> b = MatFixture::Inches(a);
    // The left side is the fixed one; a snap that moved the whole object would shift it as well.
    EXPECT_NEAR(b.left, 2, 1e-9);
    EXPECT_NEAR(b.right, 5, 1e-9);
}

struct MatRotateCase {
    const char* name;
    double pointerAngle;  // degrees of the pointer around the centre, y down
    bool shift;
    const char* status;
};

class RotateReadout : public ::testing::TestWithParam<MatRotateCase> {};

TEST_P(RotateReadout, AngleAndStatusText)
{
    const MatRotateCase& c = GetParam();
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 2);
    f.page->m_Selection.Add(a, false, false);
    // Saved before the rotation and ended after the check, so the rotation starts from the stored
    // transforms.
    f.page->m_Selection.SaveTransforms();
    // With a start angle of 0 the readout depends on the pointer's angle alone.
    f.mat->GetTrackState().m_StartAngle = 0;
    if (c.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    const double rad = c.pointerAngle * M_PI / 180.0;
    f.mat->DragRotateSelection(1, 100 * std::cos(rad), 100 * std::sin(rad));
    EXPECT_STREQ(f.workspace.m_StatusFields[1].GetString(), c.status);
    f.page->m_Selection.EndTransforms();
}

// The readout runs from 0 to 360, so -90 shows as 270. With Shift, -37.9 goes toward zero to -30
// and shows as 330, and 37.9 becomes 30.
INSTANTIATE_TEST_SUITE_P(Snap, RotateReadout,
                         ::testing::Values(MatRotateCase{"Ninety", -90, false, "Rotate (270.00)"},
                                           MatRotateCase{"MinusNinety", 90, false, "Rotate (90.00)"},
                                           MatRotateCase{"ShiftStepsTowardZero", -37.9, true, "Rotate (330.00)"},
                                           MatRotateCase{"ShiftStepsNegativeTowardZero", 37.9, true,
                                                      "Rotate (30.00)"}),
                         [](const ::testing::TestParamInfo<MatRotateCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST(Snap, CentresSnapWhenCentreSnappingIsOn)
{
    MatFixture f;
    Mivo_GetAppSettings().m_bSnapObj = true;
    Mivo_GetAppSettings().m_bSnapObjc = true;
    CQV_MivoObject* a = f.Square(1, 1, 2, 1);
    // The other object's centre line stands at x = 6.5, far below.
    f.Square(6, 6, 1, 1);
    // The moved centre comes to 6.5 + 6/96: its sides are far from every line.
    f.Drag(2, 1.5, 6.5 + 6.0 / 96, 1.5);
    // The centre snaps from 6.5 + 6/96 to 6.5, and half the width of 2 puts the left side at 5.5.
    EXPECT_NEAR(MatFixture::Inches(a).left, 5.5, 1e-9);
    EXPECT_EQ(f.mat->GetLastSnap().left, nullptr);
    EXPECT_NE(f.mat->GetLastSnap().centerX, nullptr);
}

TEST(Snap, ZoomAroundBringsThePointToTheViewCentre)
{
    MatFixture f;
    f.workspace.SetMatScrollRange(0, 0);
    f.mat->ZoomAround(2.0, 6.0, 6.0);
    double vx = 0, vy = 0;
    f.mat->DocumentToView(&vx, &vy, 6.0, 6.0);
    EXPECT_NEAR(vx, 400, 1.0);
    EXPECT_NEAR(vy, 300, 1.0);
}

} // namespace

namespace {

TEST(Snap, ADragRebuildsThePageGuidesWithoutTheMovingObjects)
{
    MatFixture f;
    Mivo_GetAppSettings().m_bSnapObj = true;
    Mivo_GetAppSettings().m_bSnapObjc = false;
    CQV_MivoObject* moving = f.Square(1, 1, 1, 1);
    CQV_MivoObject* still = f.Square(6, 6, 1, 1);
    // Left from an earlier drag: the new one starts afresh.
    f.page->m_SnapGuides.InsertVerticalGuide({5000, 0, 0, nullptr, false});
    f.Drag(1.5, 1.5, 2.5, 1.5);
    const SNAP_GUIDES& guides = f.page->m_SnapGuides;
    // Only the left and right sides of the still square remain. The old guide at 5000 or the
    // moving square's own sides would raise the count, and centre lines are off.
    ASSERT_EQ(guides.GetVerticalGuides().size(), 2u);
    ASSERT_EQ(guides.GetHorizontalGuides().size(), 2u);
    for (const auto& g : guides.GetVerticalGuides())
        EXPECT_EQ(g.pObject, still);
    EXPECT_NE(MatFixture::Inches(moving).left, 1.0);
}

} // namespace
