/*
 * Drives the mat through its public calls and checks the numbers and state it reports back. The
 * tests build a fresh MatFixture each, so no zoom, scroll, tool or guide carries over from one
 * test to the next. Mouse input is given in view pixels, in the order press, move, release, and
 * the outcome is read from the tool stack, the track state or the page's guide list. Several
 * expected positions come from the mat's own ViewToDocument, so those checks are only as good as
 * the conversion test, which works its values out independently.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoGuideline.h"

using mivora_test::MatFixture;

namespace {

// One row of the layout table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; origin is checked on both axes.
struct MatLayoutCase {
    const char* name;
    double zoom;
    double matWidth;
    long origin;
    long extentWidth;
    long gridWidth;
};

class MatLayout : public ::testing::TestWithParam<MatLayoutCase> {};

TEST_P(MatLayout, OriginExtentAndGrid)
{
    const MatLayoutCase& c = GetParam();
    MatFixture f;
    f.mat->SetMatSize(1, c.matWidth, 12.0);
    f.mat->SetZoom(c.zoom);
    // The size is given again once the zoom is in place, so the last call before the checks sees
    // both values of the case.
    f.mat->SetMatSize(1, c.matWidth, 12.0);
    EXPECT_EQ(f.mat->GetOriginX(), c.origin);
    EXPECT_EQ(f.mat->GetOriginY(), c.origin);
    EXPECT_EQ(f.mat->GetExtentRect()->Width(), c.extentWidth);
    EXPECT_EQ(f.mat->GetGridWidth(), c.gridWidth);
}

// The extents follow (grid inches x 96 + 104) x zoom: 12 inches give 1256 at zoom 1 and 2512 at
// zoom 2, and 13 inches give 1352. A width of 12.04 still counts as 12 inches, while 12.06 counts
// as 13.
INSTANTIATE_TEST_SUITE_P(
    Mat, MatLayout,
    ::testing::Values(MatLayoutCase{"TwelveInchesAtZoom1", 1.0, 12.0, 88, 1256, 12},
                      MatLayoutCase{"TwelveInchesAtZoom2", 2.0, 12.0, 140, 2512, 12},
                      MatLayoutCase{"JustOverAWholeInchKeepsIt", 1.0, 12.04, 88, 1256, 12},
                      MatLayoutCase{"FiveHundredthsOverShowsTheNextInch", 1.0, 12.06, 88, 1352, 13}),
    [](const ::testing::TestParamInfo<MatLayoutCase>& info) { return info.param.name; });

TEST(Mat, ContentSizeAndFitZoom)
{
    MatFixture f;
    long w = 0, h = 0;
    f.mat->GetContentSize(&w, &h);
    // This is 72 more than the 1256 extent of a 12-inch mat at zoom 1.
    EXPECT_EQ(w, 1328);
    EXPECT_EQ(h, 1328);
    EXPECT_DOUBLE_EQ(f.mat->GetFitZoom(), 564.0 / 1328.0);
}

TEST(Mat, ViewAndDocumentConversionsAreInverse)
{
    MatFixture f;
    for (double zoom : {0.5, 1.0, 2.5}) {
        f.mat->SetZoom(zoom);
        // The range is set before scrolling so that both offsets lie well inside it. They differ,
        // so swapped axes would show. With an origin of 88 at zoom 1, x is 88 + 312 - 37 = 363.
        f.workspace.SetMatScrollRange(5000, 5000);
        f.workspace.ScrollMatTo(37, 120);
        double vx = 0, vy = 0, x = 0, y = 0;
        f.mat->DocumentToView(&vx, &vy, 3.25, 7.5);
        // 96 pixels per inch times the zoom, from the origin, less the scroll.
        EXPECT_NEAR(vx, double(f.mat->GetOriginX()) + 3.25 * 96 * zoom - 37, 1e-9) << zoom;
        EXPECT_NEAR(vy, double(f.mat->GetOriginY()) + 7.5 * 96 * zoom - 120, 1e-9) << zoom;
        f.mat->ViewToDocument(&x, &y, vx, vy);
        EXPECT_NEAR(x, 3.25, 1e-12);
        EXPECT_NEAR(y, 7.5, 1e-12);
    }
}

TEST(Mat, ToolStackPushesOnceAndUnwindsOnMouseUp)
{
    MatFixture f;
    ASSERT_EQ(f.mat->GetToolStack().size(), 1u);
    // Tool 0 is already on top, so the push is refused and its reference count stays at 1.
    EXPECT_FALSE(f.mat->PushTool(0));
    EXPECT_EQ(f.mat->GetTool(0)->GetRefCount(), 1);
    f.mat->PushHandTool();
    EXPECT_EQ(f.mat->GetToolId(), 8);
    // The pop answers with the id of the tool underneath but leaves the entry on the stack. The
    // mouse-up below is what removes it.
    EXPECT_EQ(f.mat->PopTool(false), 0);
    EXPECT_EQ(f.mat->GetToolStack().size(), 2u);
    f.Square(1, 1, 1, 1);
    f.mat->OnMouseUp(400, 300, 0);
    EXPECT_EQ(f.mat->GetToolId(), 0);
    EXPECT_EQ(f.mat->GetToolStack().size(), 1u);
    EXPECT_EQ(f.doc->m_ToolData.m_nTool, 0);
    // Ids that name no tool give none.
    EXPECT_EQ(f.mat->GetTool(5), nullptr);
    EXPECT_EQ(f.mat->GetTool(24), nullptr);
}

TEST(Mat, ToolReferenceCountNeverGoesNegative)
{
    MatFixture f;
    CQV_MivoToolUI* hand = f.mat->GetTool(8);
    hand->Release();
    EXPECT_EQ(hand->GetRefCount(), 0);
    // After a surplus release, one retain and one release must end at 0 again; a count that had
    // slipped to -1 would not.
    hand->Retain();
    hand->Release();
    EXPECT_EQ(hand->GetRefCount(), 0);
}

TEST(Mat, DropperCursorShiftsToolPointsButNotMouseUp)
{
    MatFixture f;
    f.mat->SetCursor(27, false);
    f.Square(1, 1, 1, 1);
    f.mat->OnMouseDown(100, 100, 0);
    long x = 0, y = 0;
    // The last mouse point keeps the raw position, without the cursor's shift of 16 pixels down.
    f.mat->GetLastMousePoint(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    // The selection tool saw (100, 116): the marquee started there.
    double dx = 0, dy = 0;
    f.mat->ViewToDocument(&dx, &dy, 100, 116);
    EXPECT_DOUBLE_EQ(f.mat->GetTrackState().m_StartY, dy);
}

TEST(Mat, DoubleClickOutsideTheExtentReachesNoTool)
{
    MatFixture f;
    f.Square(1, 1, 1, 1);
    EXPECT_FALSE(f.mat->OnDoubleClick(f.mat->GetExtentRect()->right + 1, 10, 0));
}

TEST(Mat, RulerDragMakesAndDropsAGuide)
{
    MatFixture f;
    ASSERT_NE(f.page->m_pGuides, nullptr);
    // Moving up or less than 3 pixels down from the top ruler makes nothing.
    f.mat->OnMouseDown(300, 10, 0);
    // Only 2 pixels below the press, so still short of the 3 that make a guide.
    f.mat->OnMouseMove(300, 12, 0);
    EXPECT_TRUE(f.page->m_pGuides->m_vHorizontal.empty());
    f.mat->OnMouseMove(300, 200, 0);
    // The guide exists during the drag already, before the button is released.
    ASSERT_EQ(f.page->m_pGuides->m_vHorizontal.size(), 1u);
    f.mat->OnMouseUp(300, 200, 0);
    double x = 0, y = 0;
    f.mat->ViewToDocument(&x, &y, 300, 200);
    EXPECT_DOUBLE_EQ(f.page->m_pGuides->m_vHorizontal[0].m_fY, y);
    // Dropped back on its ruler the guide goes.
    long gx = 0, gy = 0;
    // Turns the guide's height back into a view pixel, so that the press on the left ruler at x =
    // 10 hits it.
    f.View(0, y, &gx, &gy);
    f.mat->OnMouseDown(10, gy, 0);
    f.mat->OnMouseMove(200, 10, 0);
    f.mat->OnMouseUp(200, 10, 0);
    EXPECT_TRUE(f.page->m_pGuides->m_vHorizontal.empty());
}

// Pressing the left ruler where two guides lie a pixel apart picks up the one
// added first; a locked guide is not picked up, and the press makes a new guide
// instead only when dragged away.
TEST(Mat, RulerPressPicksTheFirstGuideAndLeavesALockedOne)
{
    MatFixture f;
    CQV_MivoGuidelineList* guides = f.page->m_pGuides;
    ASSERT_NE(guides, nullptr);
    double x0 = 0, y0 = 0;
    f.mat->ViewToDocument(&x0, &y0, 300, 200);
    // One view pixel in inches, about 0.0104 at zoom 1.
    const double pixel = 1.0 / (96.0 * f.mat->GetZoom());
    for (double y : {y0, y0 + pixel}) {
        auto* g = new CQV_MivoGuideline();
        g->m_fY = y;
        guides->Add(g);
    }
    CQV_MivoGuideline* first = guides->GetHorizontal(0);
    CQV_MivoGuideline* second = guides->GetHorizontal(1);
    // The unlocked round comes first because it counts the guides, and the locked round may add
    // one.
    for (const bool locked : {false, true}) {
        // The unlocked round drags the first guide away, so it is put back before each press.
        first->m_fY = y0;
        first->m_bLocked = second->m_bLocked = locked;
        f.mat->OnMouseDown(10, 200, 0);
        f.mat->OnMouseMove(300, 300, 0);
        f.mat->OnMouseUp(300, 300, 0);
        double x = 0, y = 0;
        f.mat->ViewToDocument(&x, &y, 300, 300);
        if (!locked) {
            EXPECT_DOUBLE_EQ(first->m_fY, y);
            EXPECT_DOUBLE_EQ(second->m_fY, y0 + pixel);
            EXPECT_EQ(guides->m_vHorizontal.size(), 2u);
        } else {
            EXPECT_DOUBLE_EQ(first->m_fY, y0);
            EXPECT_DOUBLE_EQ(second->m_fY, y0 + pixel);
        }
    }
}

} // namespace

namespace {

TEST(Mat, TextEntryModeFollowsTheTextTool)
{
    MatFixture f;
    f.mat->SetTextEntryMode(true);
    EXPECT_EQ(f.mat->GetTextMode(), 0);  // no text tool: nothing to type into
    f.mat->SetTool(2, true);
    EXPECT_EQ(f.mat->GetTextMode(), 1);
    f.mat->SetTextEntryMode(true);
    EXPECT_EQ(f.mat->GetTextMode(), 2);
    EXPECT_EQ(f.mat->GetCursorId(), 19);
    // Leaving text entry goes back to mode 1, not 0, because the text tool is still chosen.
    f.mat->SetTextEntryMode(false);
    EXPECT_EQ(f.mat->GetTextMode(), 1);
}

TEST(Mat, PlacementPointIsAQuarterIntoTheVisibleMat)
{
    MatFixture f;
    double x = 0, y = 0;
    f.mat->GetPlacementPoint(&x, &y);
    // The 12-inch mat does not fit 800 x 600: a quarter of the view, converted.
    double ex = 0, ey = 0;
    f.mat->ViewToDocument(&ex, &ey, 200, 150);
    EXPECT_DOUBLE_EQ(x, ex);
    EXPECT_DOUBLE_EQ(y, ey);
    EXPECT_TRUE(f.mat->IsPointVisible(x, y));
    // At zoom 1 with an origin of 88, 11.5 inches lies at pixel 1192, beyond the 800-pixel view.
    EXPECT_FALSE(f.mat->IsPointVisible(11.5, 11.5));
}

} // namespace
