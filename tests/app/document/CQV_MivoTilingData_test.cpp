/*
 * Tests the layout that divides a page into rectangular tiles, in whole units of 96 to the inch.
 * Recompute takes the extent from the present tiles and divides each axis by its mode: evenly by a
 * count, by a fixed size, or as one part. Splitting, removing and dragging boundaries then edit
 * the tiles by hand, and several of these edits switch an axis to custom. Table tests pin down
 * exact rectangles. The last test runs random edits and passes each resulting layout to a Python
 * script that checks the geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "tests/support/PythonCaseCheck.h"

namespace tiling_test {

using Rect = CQV_Rect<int64_t>;

// Copies the rectangles out by value, so the result serves as a snapshot that later edits of the
// layout cannot change.
std::vector<Rect> Rects(const CQV_MivoTilingData& layout)
{
    std::vector<Rect> out;
    for (const auto& t : layout.m_Tiles)
        out.emplace_back(t->left, t->top, t->right, t->bottom);
    return out;
}

// Comparing text also compares the order of the tiles, and a failure prints both lists in readable
// form.
std::string Text(const std::vector<Rect>& rects)
{
    std::ostringstream s;
    for (const Rect& r : rects)
        s << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return s.str();
}

// A layout over the extent with the modes and sizes set, recomputed once.
void Lay(CQV_MivoTilingData& layout, Rect extent, int wMode, int64_t cols, double w, int hMode, int64_t rows, double h)
{
    // The single tile comes first because it supplies the extent that Recompute divides. The
    // fields are then written directly, so the tiles are laid out once, with the modes, counts and
    // sizes already in place.
    layout.SetSingleTile(extent);
    layout.m_nWidthMode = wMode;
    layout.m_nColumns = cols;
    layout.m_fTileWidth = w;
    layout.m_nHeightMode = hMode;
    layout.m_nRows = rows;
    layout.m_fTileHeight = h;
    layout.Recompute();
}

TEST(MivoTilingData, RecomputeDividesTheExtentAsTheModesSay)
{
    // The mode values: 0 divides the axis evenly by the count, 1 cuts pieces of the fixed size,
    // and 2 is custom, where Recompute makes one part of the axis and ignores the count.
    enum { E = 0, F = 1, C = 2 };
    // A fixed-size remainder becomes a tile only when it is over 10 units. 300 is 3 * 96 + 12, so
    // the 12 gets a tile. 298 leaves just 10, so three tiles share the length at 298 / 3 = 99 each
    // and the last unit stays uncovered. Tiles are expected row by row, from the left in each row.
    struct Case {
        const char* name;
        Rect extent;
        int wMode;
        int64_t cols;
        double w;
        int hMode;
        int64_t rows;
        double h;
        std::vector<Rect> tiles;
    } cases[] = {
        {"fixed 1 in over 300 units: three of 96 and a remainder of 12", {0, 0, 300, 50}, F, 1, 1.0, E, 1, 1.0,
         {{0, 0, 96, 50}, {96, 0, 192, 50}, {192, 0, 288, 50}, {288, 0, 300, 50}}},
        {"fixed 1 in over 298 units: a remainder of 10 is dropped, three of 99", {0, 0, 298, 50}, F, 1, 1.0, E, 1, 1.0,
         {{0, 0, 99, 50}, {99, 0, 198, 50}, {198, 0, 297, 50}}},
        {"narrower than the fixed size: one column", {5, 5, 55, 40}, F, 1, 1.0, E, 1, 1.0, {{5, 5, 55, 40}}},
        {"even 3 over 1000 units: 333 each", {0, 0, 1000, 10}, E, 3, 1.0, E, 1, 1.0,
         {{0, 0, 333, 10}, {333, 0, 666, 10}, {666, 0, 999, 10}}},
        {"even with 0 rows: no tiles", {0, 0, 1000, 1000}, E, 3, 1.0, E, 0, 1.0, {}},
        {"even with 0 columns: no tiles", {0, 0, 1000, 1000}, E, 0, 1.0, E, 2, 1.0, {}},
        {"custom: one part on that axis", {0, 0, 400, 300}, C, 4, 1.0, E, 2, 1.0, {{0, 0, 400, 150}, {0, 150, 400, 300}}},
        {"remainders on both axes, the corner tile last", {10, 20, 230, 240}, F, 1, 1.0, F, 1, 1.0,
         {{10, 20, 106, 116},
          {106, 20, 202, 116},
          {202, 20, 230, 116},
          {10, 116, 106, 212},
          {106, 116, 202, 212},
          {202, 116, 230, 212},
          {10, 212, 106, 240},
          {106, 212, 202, 240},
          {202, 212, 230, 240}}},
    };
    for (const Case& c : cases) {
        CQV_MivoTilingData layout;
        Lay(layout, c.extent, c.wMode, c.cols, c.w, c.hMode, c.rows, c.h);
        EXPECT_EQ(Text(Rects(layout)), Text(c.tiles)) << c.name;
        for (const auto& t : layout.m_Tiles)
            EXPECT_TRUE(t->bActive) << c.name;
    }
}

// A fixed size under one unit would divide by zero; a count past the dialog's range
// would make millions of tiles. Both are refused and the stored value stays.
TEST(MivoTilingData, SettersRefuseSizesUnderOneUnitAndCountsPastTheRange)
{
    // The sizes are in inches, so one unit is 1/96. 0.0104 comes to 0.9984 units and is refused.
    // The accepted case adds 1e-12 so that rounding cannot push it below one unit. For the counts,
    // 500 is the last value allowed, and 0 is allowed too.
    struct Case {
        const char* name;
        bool (*set)(CQV_MivoTilingData&);
        bool ok;
    } cases[] = {
        {"width 1e-9 in", [](CQV_MivoTilingData& l) { return l.SetTileWidth(1e-9); }, false},
        {"width 0", [](CQV_MivoTilingData& l) { return l.SetTileWidth(0); }, false},
        {"width -2", [](CQV_MivoTilingData& l) { return l.SetTileWidth(-2); }, false},
        {"width NaN", [](CQV_MivoTilingData& l) { return l.SetTileWidth(std::nan("")); }, false},
        {"width just under 1/96", [](CQV_MivoTilingData& l) { return l.SetTileWidth(0.0104); }, false},
        {"width 1/96", [](CQV_MivoTilingData& l) { return l.SetTileWidth(1.0 / 96 + 1e-12); }, true},
        {"height 1e-9 in", [](CQV_MivoTilingData& l) { return l.SetTileHeight(1e-9); }, false},
        {"height 2.5", [](CQV_MivoTilingData& l) { return l.SetTileHeight(2.5); }, true},
        {"columns 501", [](CQV_MivoTilingData& l) { return l.SetColumns(501); }, false},
        {"columns 10^12", [](CQV_MivoTilingData& l) { return l.SetColumns(1000000000000LL); }, false},
        {"columns 500", [](CQV_MivoTilingData& l) { return l.SetColumns(500); }, true},
        {"rows 501", [](CQV_MivoTilingData& l) { return l.SetRows(501); }, false},
        {"rows 0", [](CQV_MivoTilingData& l) { return l.SetRows(0); }, true},
        {"width mode 3", [](CQV_MivoTilingData& l) { return l.SetWidthMode(3); }, false},
        {"height mode -1", [](CQV_MivoTilingData& l) { return l.SetHeightMode(-1); }, false},
        {"height mode custom", [](CQV_MivoTilingData& l) { return l.SetHeightMode(2); }, true},
    };
    for (const Case& c : cases) {
        CQV_MivoTilingData layout;
        layout.SetSingleTile({0, 0, 960, 960});
        // Fixed size on both axes, so the widths and heights under test are in use: 960 units at 1
        // inch start as 10 by 10 tiles. It also gives the refused mode changes a known value to
        // keep.
        layout.m_nWidthMode = layout.m_nHeightMode = 1;
        layout.Recompute();
        // Taken before the setter runs. A refused value must leave the tiles as well as the stored
        // numbers as they were.
        const std::string before = Text(Rects(layout));
        const double w = layout.m_fTileWidth, h = layout.m_fTileHeight;
        const int64_t cols = layout.m_nColumns, rows = layout.m_nRows;
        EXPECT_EQ(c.set(layout), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(Text(Rects(layout)), before) << c.name;
            EXPECT_EQ(layout.m_fTileWidth, w) << c.name;
            EXPECT_EQ(layout.m_fTileHeight, h) << c.name;
            EXPECT_EQ(layout.m_nColumns, cols) << c.name;
            EXPECT_EQ(layout.m_nRows, rows) << c.name;
            EXPECT_EQ(layout.m_nWidthMode, 1) << c.name;
            EXPECT_EQ(layout.m_nHeightMode, 1) << c.name;
        }
    }
}

TEST(MivoTilingData, TheDefaultsAreTheOnesOfTheLayout)
{
    CQV_MivoTilingData l;
    EXPECT_TRUE(l.m_Tiles.empty());
    EXPECT_DOUBLE_EQ(l.m_fTileWidth, 1.0);
    EXPECT_DOUBLE_EQ(l.m_fTileHeight, 1.0);
    EXPECT_DOUBLE_EQ(l.m_fMargin, 0.1);
    EXPECT_EQ(l.m_nColumns, 1);
    EXPECT_EQ(l.m_nRows, 1);
    EXPECT_EQ(l.m_nWidthMode, 0);
    EXPECT_FALSE(l.m_bOverlapX || l.m_bOverlapY);
    // Filled with other numbers first, so that the zeros for an empty layout are seen to be
    // written by GetBounds.
    Rect b{1, 2, 3, 4};
    l.GetBounds(b);
    EXPECT_EQ(b, Rect(0, 0, 0, 0));
}

// A document with one page whose design bounds can be set at will. The document is declared first
// because the page is constructed with its address. The page goes to the document through AddPage
// and is not deleted here.
struct PageFixture {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;
    PageFixture() : page(new CQV_MivoPage(&doc)) { doc.AddPage(page); }
    void Design(double l, double t, double r, double b) { page->m_pRoot->m_Bounds = CQV_Rect<double>(l, t, r, b); }
};

TEST(MivoTilingData, FitToPageFollowsAMovedDesignAndReplacesTilesWhenItsSizeChanged)
{
    struct Case {
        const char* name;
        // Size changes of 3 and 5 units keep the tiles, while 20 wider or 12 higher replaces them.
        // Kept tiles follow the top left corner of the design: from (100, 100) to (150, 153) they
        // shift by 50 and 53, and growth on the right alone moves nothing.
        CQV_Rect<double> next;  // the design at the second fit
        bool keepsTiles;
        Rect shift;  // how the kept tiles move (left, top used)
    } cases[] = {
        {"moved by 50: the hand-edited tiles only shift", {150, 100, 450, 300}, true, {50, 0, 0, 0}},
        {"moved by 50 and 3 wider: still only shifted", {150, 153, 453, 353}, true, {50, 53, 0, 0}},
        {"grown by 5 on one side: nothing changes", {100, 100, 405, 300}, true, {0, 0, 0, 0}},
        {"moved and 20 wider: one tile over the design", {150, 100, 470, 300}, false, {}},
        {"4 units higher at the bottom, 8 at the top: one tile", {100, 92, 400, 304}, false, {}},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.Design(100, 100, 400, 300);
        CQV_MivoTilingData& l = f.page->m_Tiles;
        ASSERT_TRUE(l.FitToPage(f.page));
        // The first fit gives one tile over the design widened by the margin (0.1 in = 9 units).
        EXPECT_EQ(Text(Rects(l)), Text({{91, 91, 409, 309}})) << c.name;
        // Cuts the tile at x = 200 into 91 to 200 and 200 to 409 and sets the width mode to
        // custom. That mode and the tile switched off next are the marks by which a kept layout is
        // told from a rebuilt one.
        ASSERT_TRUE(l.Split(4, 200 / 96.0, 150 / 96.0));
        l.m_Tiles[1]->bActive = false;
        const std::vector<Rect> before = Rects(l);
        f.Design(c.next.left, c.next.top, c.next.right, c.next.bottom);
        ASSERT_TRUE(l.FitToPage(f.page));
        if (c.keepsTiles) {
            std::vector<Rect> moved = before;
            for (Rect& r : moved)
                r = Rect(r.left + c.shift.left, r.top + c.shift.top, r.right + c.shift.left, r.bottom + c.shift.top);
            EXPECT_EQ(Text(Rects(l)), Text(moved)) << c.name;
            EXPECT_FALSE(l.m_Tiles[1]->bActive) << c.name << ": the on/off states move with the tiles";
            EXPECT_EQ(l.m_nWidthMode, 2) << c.name;
        } else {
            // The margin of 0.1 inch is 9.6 units, cut down to 9, and it is added after the design
            // edges are rounded.
            const Rect want(std::lround(c.next.left) - 9, std::lround(c.next.top) - 9, std::lround(c.next.right) + 9,
                            std::lround(c.next.bottom) + 9);
            EXPECT_EQ(Text(Rects(l)), Text({want})) << c.name;
            EXPECT_TRUE(l.m_Tiles[0]->bActive) << c.name;
        }
    }
}

TEST(MivoTilingData, FitToPageOnAnEmptyPageCoversTheMatPlusTheMargin)
{
    PageFixture f;
    ASSERT_TRUE(f.doc.SetMatSize(12, 24));
    // The size is asked for as oriented, because the width and height set on the document need not
    // be the ones the page shows.
    double w = 0, h = 0;
    f.doc.GetOrientedMatSize(&w, &h);
    CQV_MivoTilingData& l = f.page->m_Tiles;
    ASSERT_TRUE(l.FitToPage(f.page));
    EXPECT_EQ(Text(Rects(l)), Text({{-9, -9, std::lround(w * 96) + 9, std::lround(h * 96) + 9}}));
    EXPECT_FALSE(l.FitToPage(nullptr));
    // Halves of a unit go away from zero.
    f.Design(10.5, -10.5, 100.4, 50.5);
    l.ClearTiles();
    ASSERT_TRUE(l.FitToPage(f.page));
    // Traced: 10.5 rounds to 11 and less 9 gives 2, -10.5 rounds to -11 and gives -20, 100.4 gives
    // 100 + 9 = 109, and 50.5 gives 51 + 9 = 60.
    EXPECT_EQ(Text(Rects(l)), Text({{2, -20, 109, 60}}));
}

TEST(MivoTilingData, TheOverlapWidensEveryTileAlsoAtTheOuterBorder)
{
    CQV_MivoTilingData l;
    Lay(l, {0, 0, 300, 200}, 0, 2, 1.0, 0, 1, 1.0);
    l.SetOverlapX(0.25);
    l.SetOverlapY(0.5);
    l.SetOverlapXOn(true);
    Rect r;
    l.m_Tiles[0]->GetRectWithOverlap(r);
    // 0.25 inch is 24 units, added on both sides: 0 to 150 becomes -24 to 174. Neighbours
    // therefore share a strip of 48 units around their common line.
    EXPECT_EQ(r, Rect(-24, 0, 174, 200)) << "the vertical overlap is off, its value ignored";
    l.m_Tiles[1]->GetRectWithOverlap(r);
    EXPECT_EQ(r, Rect(126, 0, 324, 200));
    l.SetOverlapYOn(true);
    l.m_Tiles[1]->GetRectWithOverlap(r);
    EXPECT_EQ(r, Rect(126, -48, 324, 248));
    EXPECT_EQ(Text(Rects(l)), Text({{0, 0, 150, 200}, {150, 0, 300, 200}})) << "the tiles themselves stay";
}

TEST(MivoTilingData, MoveTilePutsATileBeforeTheOneAtItsNewPlace)
{
    // Places are counted before the tile is taken out, so 0 to 2 lands before tile 2 and gives 1,
    // 0, 2, while 3 is the end of the list.
    struct Case {
        int64_t from, to;
        bool ok;
        std::vector<int64_t> order;
    } cases[] = {
        {2, 0, true, {2, 0, 1}},  {0, 3, true, {1, 2, 0}},   {3, 0, false, {0, 1, 2}}, {1, 1, true, {0, 1, 2}},
        {0, 2, true, {1, 0, 2}},  {-1, 0, false, {0, 1, 2}}, {0, 4, false, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        CQV_MivoTilingData l;
        for (int64_t i = 0; i < 3; ++i)
            l.AppendTile().left = i;
        CQV_MivoTilingData_Tile* hot = l.GetTile(1);
        l.m_pHotTile = hot;
        EXPECT_EQ(l.MoveTile(c.from, c.to), c.ok) << c.from << " to " << c.to;
        std::vector<int64_t> order;
        for (const auto& t : l.m_Tiles)
            order.push_back(t->left);
        EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
        // The pointer taken before the move must still be the current tile, so the tiles are moved
        // as objects and not copied.
        EXPECT_EQ(l.m_pHotTile, hot);
    }
}

TEST(MivoTilingData, LookupsOnSharedLinesAndNearBoundaries)
{
    CQV_MivoTilingData l;
    Lay(l, {0, 0, 192, 192}, 0, 2, 1.0, 0, 2, 1.0);  // four 96-unit tiles
    EXPECT_EQ(l.TileAt(1.0, 0.5), l.GetTile(0)) << "the line shared by two tiles gives the first";
    EXPECT_EQ(l.TileAt(1.5, 1.5), l.GetTile(3));
    EXPECT_EQ(l.TileAt(2.5, 0.5), nullptr);
    EXPECT_EQ(l.GetTile(4), nullptr);
    EXPECT_EQ(l.GetTile(-1), nullptr);

    // A boundary is caught up to 4 units away and no longer at 5. The flag 1 passed below does not
    // fix the direction: a point near a column line still yields kind 4. At a corner both
    // directions match, and the horizontal one is taken.
    struct Case {
        const char* name;
        double x, y;  // units
        bool found;
        int kind;
    } cases[] = {
        {"4 units above the middle line: horizontal", 50, 92, true, 1},
        {"5 units away: nothing", 50, 101, false, 0},
        {"4 units left of the middle column line", 92, 50, true, 4},
        {"at a corner the top and bottom tests win", 96, 96, true, 1},
        {"on the outer left border", 0, 50, true, 4},
        {"far outside", 400, 400, false, 0},
    };
    for (const Case& c : cases) {
        // FindBoundary returns a new object or null, and the caller has to free it.
        std::unique_ptr<QV_TILE_BOUNDARY> b(l.FindBoundary(1, c.x / 96, c.y / 96));
        EXPECT_EQ(b != nullptr, c.found) << c.name;
        if (b) {
            EXPECT_EQ(b->kind, c.kind) << c.name;
        }
    }
    // The whole middle line: the two upper tiles above it, the two lower below.
    std::unique_ptr<QV_TILE_BOUNDARY> line(l.FindBoundary(1, 50 / 96.0, 97 / 96.0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->aboveSide.tiles.size(), 2u);
    EXPECT_EQ(line->belowSide.tiles.size(), 2u);
    // The limits are the far edges of the tiles on either side, 0 and 192, and they mark how far
    // the line can be dragged before a tile is used up.
    EXPECT_EQ(line->aboveSide.limit, 0);
    EXPECT_EQ(line->belowSide.limit, 192);
    EXPECT_TRUE(line->IsValid());
    // A segment: only the left pair.
    std::unique_ptr<QV_TILE_BOUNDARY> seg(l.FindBoundary(2, 50 / 96.0, 97 / 96.0));
    ASSERT_TRUE(seg);
    EXPECT_EQ(seg->kind, 2);
    EXPECT_EQ(seg->aboveSide.tiles.size(), 1u);
    EXPECT_EQ(seg->belowSide.tiles.size(), 1u);
    // The outer border holds only the near side.
    std::unique_ptr<QV_TILE_BOUNDARY> border(l.FindBoundary(4, 0, 50 / 96.0));
    ASSERT_TRUE(border);
    // Nothing lies to the left of the outer border, so that side is empty and the boundary does
    // not count as valid. MoveBoundary treats such a border differently from an inner line.
    EXPECT_FALSE(border->IsValid());
    EXPECT_EQ(border->rightSide.tiles.size(), 2u);
    EXPECT_TRUE(border->leftSide.tiles.empty());
}

TEST(MivoTilingData, SplitsAddLinesAndPiecesAndSwitchTheirAxisToCustom)
{
    CQV_MivoTilingData l;
    Lay(l, {0, 0, 192, 96}, 0, 2, 1.0, 0, 1, 1.0);
    // Only 1, 2, 4 and 8 name a kind of cut. 1 and 4 cut along a whole line, 2 and 8 cut just the
    // tile at the point.
    EXPECT_FALSE(l.Split(3, 0.5, 0.5));
    EXPECT_FALSE(l.Split(2, 5, 5)) << "no tile at the point";
    // A vertical cut at 0.5 inch, which is unit 48, through the tile at that point only. The width
    // mode becomes custom so that it no longer claims even columns, and the height mode stays as
    // it was.
    ASSERT_TRUE(l.Split(8, 0.5, 0.5));
    EXPECT_EQ(Text(Rects(l)), Text({{0, 0, 48, 96}, {48, 0, 96, 96}, {96, 0, 192, 96}}));
    EXPECT_EQ(l.m_nWidthMode, 2);
    EXPECT_EQ(l.m_nHeightMode, 0);
    // A whole line exactly on the tiles' top leaves tiles of zero height.
    ASSERT_TRUE(l.Split(1, 0.5, 0));
    // The line runs through all three tiles and doubles them to six. In each pair the upper part
    // comes first.
    EXPECT_EQ(l.m_Tiles.size(), 6u);
    EXPECT_EQ(Text({Rects(l)[0], Rects(l)[1]}), Text({{0, 0, 48, 0}, {0, 0, 48, 96}}));
    EXPECT_EQ(l.m_nHeightMode, 2);
}

TEST(MivoTilingData, RemoveTileMergesIntoAlignedNeighboursOnly)
{
    CQV_MivoTilingData l;
    Lay(l, {0, 0, 288, 96}, 0, 3, 1.0, 0, 1, 1.0);
    // The left neighbour has the same top and bottom as the removed tile, so it can grow from 96
    // to 192 without overlapping anything. Both axes become custom afterwards.
    ASSERT_TRUE(l.RemoveTile(l.GetTile(1)));
    EXPECT_EQ(Text(Rects(l)), Text({{0, 0, 192, 96}, {192, 0, 288, 96}})) << "merged into the left neighbour";
    EXPECT_EQ(l.m_nWidthMode, 2);
    EXPECT_EQ(l.m_nHeightMode, 2);
    EXPECT_FALSE(l.RemoveTile(nullptr));

    // The middle of a pinwheel: every neighbour reaches beyond it on one end.
    CQV_MivoTilingData b;
    // Places tiles by hand, because no mode of Recompute can produce an arrangement that is not a
    // grid.
    auto add = [&](int64_t l0, int64_t t0, int64_t r0, int64_t b0) {
        auto& t = b.AppendTile();
        t.left = l0, t.top = t0, t.right = r0, t.bottom = b0;
    };
    add(0, 0, 200, 100);
    add(200, 0, 300, 200);
    add(100, 100, 200, 200);
    add(100, 200, 300, 300);
    add(0, 100, 100, 300);
    const std::string before = Text(Rects(b));
    // The middle tile spans 100 to 200 both ways. The tile on its left, for one, runs down to 300,
    // so stretching it would cover part of the tile below. The same holds on each side, so the
    // removal is refused and nothing changes.
    EXPECT_FALSE(b.RemoveTile(b.GetTile(2)));
    EXPECT_EQ(Text(Rects(b)), before);
}

TEST(MivoTilingData, MoveBoundaryOnTheOuterBorderResizesWhileAnAxisIsAutomatic)
{
    CQV_MivoTilingData l;
    Lay(l, {0, 0, 192, 96}, 0, 2, 1.0, 0, 1, 1.0);
    l.m_pBoundary = l.FindBoundary(4, 0, 0.5);
    ASSERT_TRUE(l.m_pBoundary);
    // Dragging the left border to -1 inch makes the extent -96 to 192, 288 units wide. Two even
    // columns are then 144 each, which puts the inner line at 48.
    ASSERT_TRUE(l.MoveBoundary(l.m_pBoundary, -1.0, 0.5));
    // The boundary refers to tiles of the layout, so it is given back before the next lookup
    // replaces it.
    l.ReleaseBoundary();
    EXPECT_EQ(Text(Rects(l)), Text({{-96, 0, 48, 96}, {48, 0, 192, 96}})) << "resized and recomputed";
    EXPECT_EQ(l.m_nWidthMode, 0) << "the modes stay";

    // Custom on both axes: only the border tiles move, and not past their far side.
    l.m_nWidthMode = l.m_nHeightMode = 2;
    l.m_pBoundary = l.FindBoundary(4, -1.0, 0.5);
    ASSERT_TRUE(l.m_pBoundary);
    // 0.5 inch is unit 48, exactly the right side of the border tile. Reaching it is refused
    // already, since the tile would be left without width.
    EXPECT_FALSE(l.MoveBoundary(l.m_pBoundary, 0.5, 0.5)) << "past the tile's right side";
    ASSERT_TRUE(l.MoveBoundary(l.m_pBoundary, -0.5, 0.5));
    l.ReleaseBoundary();
    EXPECT_EQ(Text(Rects(l)), Text({{-48, 0, 48, 96}, {48, 0, 192, 96}}));
    EXPECT_FALSE(l.MoveBoundary(nullptr, 0, 0));

    // An inner boundary moves within its neighbours' limits only.
    std::unique_ptr<QV_TILE_BOUNDARY> inner(l.FindBoundary(4, 0.5, 0.5));
    ASSERT_TRUE(inner && inner->IsValid());
    // 2 inches is 192, the far side of the right tile, and is refused. At 1 inch the line stands
    // at 96, and both neighbours meet there again.
    EXPECT_FALSE(l.MoveBoundary(inner.get(), 2.0, 0.5));
    ASSERT_TRUE(l.MoveBoundary(inner.get(), 1.0, 0.5));
    EXPECT_EQ(Text(Rects(l)), Text({{-48, 0, 96, 96}, {96, 0, 192, 96}}));
}

TEST(MivoTilingData, AssignCopiesTheLayoutWithEveryTileActive)
{
    CQV_MivoTilingData a;
    Lay(a, {0, 0, 300, 300}, 1, 1, 1.5, 0, 2, 1.0);
    a.m_Tiles[1]->bActive = false;
    a.m_pHotTile = a.m_Tiles[0].get();
    a.SetOverlapX(0.2);
    a.SetOverlapXOn(true);
    CQV_MivoTilingData b;
    // The target starts with a current tile of its own. Assign replaces its tiles, so that pointer
    // has to be cleared, and the copies must name the target as their owner.
    b.m_pHotTile = &b.AppendTile();
    b.Assign(a);
    EXPECT_EQ(Text(Rects(b)), Text(Rects(a)));
    for (const auto& t : b.m_Tiles) {
        // The on and off states are not copied: the second tile was switched off in the source and
        // is active here.
        EXPECT_TRUE(t->bActive);
        EXPECT_EQ(t->m_pOwner, &b);
    }
    EXPECT_EQ(b.m_pHotTile, nullptr);
    EXPECT_EQ(b.m_nWidthMode, 1);
    EXPECT_DOUBLE_EQ(b.m_fTileWidth, 1.5);
    EXPECT_TRUE(b.m_bOverlapX);
    EXPECT_DOUBLE_EQ(b.m_fOverlapX, 0.2);
}

// The region the tiles must cover after a recompute: the extent less the strips that
// integer division leaves at the right and the bottom, written from the rules again.
Rect CoveredAfterRecompute(const CQV_MivoTilingData& l, Rect e)
{
    // Works out the covered length of one axis. Custom covers it whole. An even division covers
    // the largest multiple of the piece size, so 1000 units in 3 parts give 999.
    auto covered = [](int mode, int64_t count, double inches, int64_t len) -> int64_t {
        if (mode == 2)
            return len;
        if (mode == 0)
            return count > 0 ? (len / count) * count : 0;
        const int64_t f = int64_t(inches * 96);
        // Shorter than one tile of the fixed size: a single tile takes the whole length. This also
        // keeps the count below from being zero and used as a divisor.
        if (len < f)
            return len;
        const int64_t n = len / f, r = len - n * f;
        // 300 units at 96 leave 12, which gets a tile, so the full length is covered. 298 leave
        // 10, so the three tiles are widened to 99 and cover 297.
        return r > 10 ? n * f + r : (len / n) * n;
    };
    const int64_t w = covered(l.m_nWidthMode, l.m_nColumns, l.m_fTileWidth, e.Width());
    const int64_t h = covered(l.m_nHeightMode, l.m_nRows, l.m_fTileHeight, e.Height());
    // No columns or no rows means no tiles at all, so the expected region is empty on both axes,
    // not just on the one with the zero.
    if (w <= 0 && l.m_nWidthMode == 0)
        return Rect(e.left, e.top, e.left, e.top);
    if ((l.m_nHeightMode == 0 && l.m_nRows < 1))
        return Rect(e.left, e.top, e.left, e.top);
    return Rect(e.left, e.top, e.left + w, e.top + h);
}

// Random edits, each step checked by shapely: no two tiles overlap with positive area,
// every tile lies in the extent, and the tiles cover exactly the region they should.
TEST(MivoTilingData, RandomEditsKeepTheTilesDisjointAndTheCoverWhole)
{
    std::ostringstream cases;
    int steps = 0;
    // Refused edits are not counted here, so the check at the end can tell whether each kind of
    // edit really took place.
    int done[5] = {};  // successful splits, inner moves, resizes, removals, recomputes
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // A fixed seed for each run lets a failing step be repeated with the same standard
        // library.
        std::mt19937 rng(seed);
        auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
        CQV_MivoTilingData l;
        const int64_t left = pick(-200, 200), top = pick(-200, 200);
        Rect extent(left, top, 0, 0);
        extent.right = extent.left + pick(200, 1500);
        extent.bottom = extent.top + pick(200, 1500);
        l.SetSingleTile(extent);
        Rect cover = extent;
        auto recompute = [&]() {
            l.m_nWidthMode = int(pick(0, 2));
            l.m_nHeightMode = int(pick(0, 2));
            l.m_nColumns = pick(1, 6);
            l.m_nRows = pick(1, 6);
            l.m_fTileWidth = double(pick(30, 250)) / 96.0;
            l.m_fTileHeight = double(pick(30, 250)) / 96.0;
            // The bounds must be read before Recompute, because an earlier division may have
            // dropped a strip at the right or bottom and the new one starts from what is left. The
            // expected cover is worked out from those same bounds.
            l.GetBounds(extent);
            cover = CoveredAfterRecompute(l, extent);
            l.Recompute();
        };
        recompute();
        for (int step = 0; step < 30 && !l.m_Tiles.empty(); ++step) {
            // 0 recomputes, 1 and 2 split, 3 and 4 drag a boundary, and 5 removes a tile, so
            // splits and drags come up twice as often.
            const int op = int(pick(0, 5));
            std::string what;
            if (op == 0) {
                recompute();
                ++done[4];
                what = "recompute";
            } else if (op == 1 || op == 2) {
                static const int kinds[] = {1, 2, 4, 8};
                const int kind = kinds[pick(0, 3)];
                // Drawn in sequence: the order of a call's arguments differs between compilers.
                const double sx = double(pick(extent.left, extent.right)) / 96.0;
                const double sy = double(pick(extent.top, extent.bottom)) / 96.0;
                // The point may fall in a strip that no tile covers, where a split can fail. The
                // result then adds 0, and the layout is still written out and checked.
                done[0] += l.Split(kind, sx, sy);
                what = "split " + std::to_string(kind);
            } else if (op == 3 || op == 4) {
                const CQV_MivoTilingData_Tile* t = l.GetTile(pick(0, int64_t(l.m_Tiles.size()) - 1));
                const int side = int(pick(0, 3));
                // One coordinate is put exactly on an edge of a randomly chosen tile and the other
                // anywhere along that tile, so that a boundary is usually found there.
                const double x = double(side == 2 ? t->left : side == 3 ? t->right : pick(t->left, t->right)) / 96.0;
                const double y = double(side == 0 ? t->top : side == 1 ? t->bottom : pick(t->top, t->bottom)) / 96.0;
                static const unsigned flags[] = {1, 2, 4, 8};
                l.m_pBoundary = l.FindBoundary(flags[pick(0, 3)], x, y);
                // While either axis is not custom, dragging an outer border resizes the layout and
                // recomputes it.
                const bool automatic = l.m_nWidthMode < 2 || l.m_nHeightMode < 2;
                // An outer border in custom mode moves its tiles alone; the table covers that.
                if (l.m_pBoundary && (l.m_pBoundary->IsValid() || automatic)) {
                    const double tx = x + double(pick(-120, 120)) / 96.0, ty = y + double(pick(-120, 120)) / 96.0;
                    // Must be read before the move, which may rebuild the tiles that the boundary
                    // refers to.
                    const bool outer = !l.m_pBoundary->IsValid();
                    Rect next = extent;
                    if (outer) {
                        const auto& b = *l.m_pBoundary;
                        // The resize starts from the tiles' union, not from the first extent.
                        l.GetBounds(next);
                        // The empty side tells which border is being dragged: no tiles above means
                        // the top edge, otherwise it is the bottom, and likewise for left and
                        // right. The cast cuts toward zero, as the expected whole-unit edge
                        // requires.
                        if (b.IsHorizontal())
                            (b.aboveSide.tiles.empty() ? next.top : next.bottom) = int64_t(ty * 96);
                        else
                            (b.leftSide.tiles.empty() ? next.left : next.right) = int64_t(tx * 96);
                        // A border dragged beyond the opposite one turns the rectangle inside out,
                        // so the edges are swapped to keep left below right.
                        if (next.left > next.right)
                            std::swap(next.left, next.right);
                        if (next.top > next.bottom)
                            std::swap(next.top, next.bottom);
                    }
                    const bool moved = l.MoveBoundary(l.m_pBoundary, tx, ty);
                    done[outer ? 2 : 1] += moved;
                    // Only a resize changes the region to be covered. An inner line passes area
                    // from one side to the other, and a refused move leaves the former extent and
                    // cover valid.
                    if (moved && outer) {
                        extent = next;
                        cover = CoveredAfterRecompute(l, extent);
                    }
                    what = outer ? "resize" : "move boundary";
                }
                // Done even when the move was skipped or refused, because the next step may delete
                // tiles that the boundary still points to.
                l.ReleaseBoundary();
            } else {
                // The neighbours take over the area of a removed tile, so the expected cover stays
                // as it is.
                done[3] += l.RemoveTile(l.GetTile(pick(0, int64_t(l.m_Tiles.size()) - 1)));
                what = "remove";
            }
            // Each step is written with its seed and number, the extent, the cover and the current
            // tiles, including steps whose edit was refused.
            cases << "step " << seed << "." << step << " " << what << "\n";
            cases << "extent " << extent.left << " " << extent.top << " " << extent.right << " " << extent.bottom << "\n";
            cases << "cover " << cover.left << " " << cover.top << " " << cover.right << " " << cover.bottom << "\n";
            for (const auto& t : l.m_Tiles)
                cases << "tile " << t->left << " " << t->top << " " << t->right << " " << t->bottom << "\n";
            ++steps;
        }
    }
    // A run stops early once no tiles are left, so these two checks make sure that enough steps
    // were made and that no kind of edit was nearly absent. At most 40 * 30 = 1200 steps are
    // possible.
    ASSERT_GT(steps, 400);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(done[i], 20) << "operation " << i << " rarely succeeded: the sequence proves little";
    // The cases are handed over as one text for a single run of the script. Status 77 means that
    // the geometry library is absent and skips the test, and any other value but 0 fails it.
    const int status = mivora_test::RunPythonCaseCheck("tests/app/document/check_tiles_shapely.py",
                                                       testing::TempDir() + "tiles_random.txt", cases.str());
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "shapely found a step that breaks the layout; the case file is kept";
}

} // namespace tiling_test
