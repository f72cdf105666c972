// The path list's drawing steps as the pen calls them: where a drag puts the handle
// before the anchor for each node type, and the first placeholder segment dropped.
#include <gtest/gtest.h>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

struct PathListDragHandleCase {
    const char* name;
    int type;
    double hx, hy;  // where the handle before the anchor ends up
};

class PathListDragHandle : public ::testing::TestWithParam<PathListDragHandleCase> {};

} // namespace

TEST_P(PathListDragHandle, TheHandleBeforeTheAnchorFollowsByItsType)
{
    const PathListDragHandleCase& k = GetParam();
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.BeginConstruction(0, 0);
    list.DragConstruction(false, 60, 0);
    // The anchor at (60, 0) with its incoming handle 20 units before it.
    CQV_MivoPoint* handle = sp->m_Points[2];
    handle->x = handle->savedX = 40;
    CQV_MivoPoint* anchor = sp->m_Points[3];
    anchor->nodeType = k.type;
    list.AdvanceConstruction(false, 100, 30);
    ASSERT_TRUE(list.IsConstructionEnd(anchor));
    // Pulling the outgoing handle straight down, 40 units.
    list.DragConstruction(true, 60, 40);
    EXPECT_DOUBLE_EQ(handle->x, k.hx);
    EXPECT_DOUBLE_EQ(handle->y, k.hy);
    EXPECT_DOUBLE_EQ(handle->savedX, k.hx);
    EXPECT_DOUBLE_EQ(handle->savedY, k.hy);
    const auto& pts = sp->m_Points;
    ASSERT_EQ(pts.size(), 7u);
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(pts[i]->x, 60) << i;
        EXPECT_DOUBLE_EQ(pts[i]->y, 40) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PathDrawing, PathListDragHandle,
                         ::testing::Values(PathListDragHandleCase{"SymmetricMirrorsAtTheSameDistance", 3, 60, -40},
                                           PathListDragHandleCase{"SmoothKeepsItsOwnLength", 2, 60, -20},
                                           PathListDragHandleCase{"CornerStays", 1, 40, 0},
                                           PathListDragHandleCase{"CuspStays", 0, 40, 0}),
                         [](const ::testing::TestParamInfo<PathListDragHandleCase>& info) { return info.param.name; });

TEST(PathDrawing, DropFirstSegmentLeavesTheDrawingNodeFirst)
{
    CQV_MivoPathList list;
    CQV_MivoSubPath* sp = list.BeginConstruction(5, 5);
    CQV_MivoPoint* end = sp->m_Points[3];
    list.DropLeadingPlaceholders();
    ASSERT_EQ(sp->m_Points.size(), 1u);
    EXPECT_EQ(sp->m_Points[0], end);
    EXPECT_EQ(end->prev, nullptr);
    EXPECT_TRUE(list.IsConstructionEnd(end));
}
