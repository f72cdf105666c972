/*
 * Tests reordering and clearing the tile list, and that the pointer to the current tile keeps up
 * with both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/CQV_MivoTileLayout.h"

namespace tile_layout_test {

std::vector<int64_t> Lefts(const CQV_MivoTileLayout& layout)
{
    std::vector<int64_t> out;
    for (const auto& t : layout.m_Tiles)
        out.push_back(t->left);
    return out;
}

// A tile put at a place lands before the tile that stood there; the end is the last place.
TEST(MivoTileLayout, AMovedTileLandsBeforeTheTileAtItsNewPlace)
{
    // The target place is counted before the tile is taken out. Moving 0 to 2 puts it before tile
    // 2 and gives 1, 0, 2, 3, while 0 to 1 changes nothing. With four tiles, 4 means the end and 5
    // is refused.
    struct Case {
        int64_t from, to;
        bool ok;
        std::vector<int64_t> order;
    } cases[] = {
        {0, 0, true, {0, 1, 2, 3}},  {0, 1, true, {0, 1, 2, 3}},  {0, 2, true, {1, 0, 2, 3}},
        {0, 4, true, {1, 2, 3, 0}},  {3, 0, true, {3, 0, 1, 2}},  {3, 4, true, {0, 1, 2, 3}},
        {2, 1, true, {0, 2, 1, 3}},  {-1, 0, false, {0, 1, 2, 3}}, {4, 0, false, {0, 1, 2, 3}},
        {0, 5, false, {0, 1, 2, 3}}, {0, -1, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CQV_MivoTileLayout layout;
        for (int64_t i = 0; i < 4; ++i)
            layout.AppendTile().left = i;
        const QV_TILE* moved = c.ok ? layout.GetTile(c.from) : nullptr;
        // The current tile is held by address, so a move has to reorder the tiles without
        // recreating them.
        layout.m_pHotTile = moved;
        EXPECT_EQ(layout.MoveTile(c.from, c.to), c.ok);
        EXPECT_EQ(Lefts(layout), c.order);
        EXPECT_EQ(layout.m_pHotTile, moved) << "the current tile is still the same tile";
    }
    CQV_MivoTileLayout empty;
    // An empty list has no tile 0 to move, even though place 0 would be its end.
    EXPECT_FALSE(empty.MoveTile(0, 0));
}

TEST(MivoTileLayout, ClearingTheTilesLeavesNoCurrentTile)
{
    CQV_MivoTileLayout layout;
    layout.m_pHotTile = &layout.AppendTile();
    layout.ClearTiles();
    // Clearing destroys the tile, so a pointer left behind would dangle.
    EXPECT_EQ(layout.m_pHotTile, nullptr);
}

} // namespace tile_layout_test
