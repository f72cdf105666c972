/*
 * Tests the preview that fits a design into a pixel rectangle, draws it and lays the tile outlines
 * on top. Objects are collected into the list, Draw works out scale and offsets from them or from
 * the tiles and paints, and DrawTiles and the coordinate mapping then reuse that fit. Draw
 * therefore has to run before DrawTiles, while the mapping test writes the fit by hand. Drawing is
 * judged by reading single pixels back from a surface first cleared to white.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoTilingData.h"
#include "MivoTestPixels_p.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Drawn filled in the object's own colours.
constexpr uint64_t kFilled = 0x3;

// The colour value keeps red in its lowest byte, so 0x0000FF is red. Fill and stroke share it,
// which keeps pixels near the outline as red as the inside. The caller owns the result.
CQV_MivoObject* RedSquareInches(double x, double y, double w, double h)
{
    CQV_MivoObject* s = Mivo_TestSquareInches(x, y, w, h);
    s->m_FillColor = CQV_Color(0x0000FFu);
    s->m_StrokeColor = CQV_Color(0x0000FFu);
    s->RecomputeBounds();
    s->RefreshTransform(0);
    return s;
}

// Tiles of the given size in units, row by row.
void AddTiles(CQV_MivoTilingData& tiles, int columns, int rows, int64_t size)
{
    // The index of a tile is row * columns + column, which later tests rely on when they pick
    // m_Tiles[1]. Neighbours share their edge exactly, as one tile's right is the next one's left,
    // and that makes it an inner edge.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            CQV_MivoTilingData_Tile& t = tiles.AppendTile();
            t.left = col * size;
            t.top = row * size;
            t.right = t.left + size;
            t.bottom = t.top + size;
        }
}

bool IsRed(const MivoTestBgra& p) { return p.r > 200 && p.g < 80 && p.b < 80; }
// White is tested tightly, since a spot that nothing was drawn on keeps the exact clear colour.
bool IsWhite(const MivoTestBgra& p) { return p.r > 245 && p.g > 245 && p.b > 245; }
// The overlap lines: blue, possibly half covering a pixel.
bool IsBlue(const MivoTestBgra& p) { return p.b > 200 && p.r < 200 && p.g < 200; }

}  // namespace

TEST(ObjectPreview, MapsViewAndDocumentThroughTheLastFit)
{
    CQV_MivoObjectPreview list;
    // A design at (3, 4) inches drawn at half size with its corner at pixel (10, 60).
    list.m_Scale = 0.5;
    // A pixel is (inches * 96 + offset) * scale. For the corner this gives (288 + 20 - 288) * 0.5
    // = 10 across and (384 + 120 - 384) * 0.5 = 60 down.
    list.m_OffsetX = 20.0 - 3 * 96.0;
    list.m_OffsetY = 120.0 - 4 * 96.0;
    struct Case {
        const char* name;
        double x, y;
        long vx, vy;
    };
    // Five inches across is (480 - 268) * 0.5 = 106. One unit past the corner gives 10.5, which is
    // cut to 10, and a point left of the design gives a negative pixel, (192 - 268) * 0.5 = -38,
    // without being clamped.
    const Case cases[] = {
        {"top-left of the design", 3.0, 4.0, 10, 60},
        {"two inches on", 5.0, 5.0, 106, 108},
        {"half a pixel is cut off", 3.0 + 1.0 / 96.0, 4.0, 10, 60},
        {"left of the design", 2.0, 4.0, -38, 60},
    };
    for (const Case& c : cases) {
        long vx = 0, vy = 0;
        list.DocumentToView(c.x, c.y, &vx, &vy);
        EXPECT_EQ(vx, c.vx) << c.name;
        EXPECT_EQ(vy, c.vy) << c.name;
    }
    double x = 0, y = 0;
    // The way back undoes the scale first and then the offset: 106 / 0.5 + 268 = 480 units, or 5
    // inches.
    list.ViewToDocument(106, 108, &x, &y);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
}

TEST(ObjectPreview, FitsAWideDesignCentredIntoTheRectangle)
{
    // 2 x 1 inches at (1, 3) into 200 x 200 pixels at (10, 10): 200 x 100 pixels, 50 above and below.
    std::unique_ptr<CQV_MivoObject> design(RedSquareInches(1, 3, 2, 1));
    CQV_MivoObjectPreview list;
    Mivo_CollectPreviewObjects(list, design.get(), false);
    CQV_MivoGfxContext c;
    ASSERT_TRUE(c.Create(220, 220, QV_GFX_KIND_ARGB32));
    c.Clear(0xFFFFFF);
    list.Draw(c, CQV_Rect<long>(10, 10, 210, 210), kFilled);
    // The smaller of the two possible scales wins: the width allows 200 / 192, the height would
    // allow 200 / 96.
    EXPECT_DOUBLE_EQ(list.m_Scale, 200.0 / 192.0);
    EXPECT_EQ(list.m_MarginX, 0);
    EXPECT_EQ(list.m_MarginY, 50);
    // The offsets include the rectangle's corner and the margin, so the design's top lands at 10 +
    // 50 = 60.
    EXPECT_NEAR((1 * 96.0 + list.m_OffsetX) * list.m_Scale, 10.0, 1e-9);
    EXPECT_NEAR((3 * 96.0 + list.m_OffsetY) * list.m_Scale, 60.0, 1e-9);
    struct Case {
        const char* name;
        long x, y;
        bool red;
    };
    // The samples keep two to four pixels away from the design's edges, where smoothing could mix
    // the colours.
    const Case cases[] = {
        {"just inside the top-left corner", 12, 62, true},
        {"just inside the bottom-right corner", 207, 157, true},
        {"above the design", 100, 56, false},
        {"below the design", 100, 164, false},
        {"left of the rectangle", 7, 100, false},
    };
    for (const Case& k : cases) {
        const MivoTestBgra p = Mivo_TestPixelAt(c, k.x, k.y);
        EXPECT_EQ(IsRed(p), k.red) << k.name;
        if (!k.red) {
            EXPECT_TRUE(IsWhite(p)) << k.name;
        }
    }
}

TEST(ObjectPreview, CollectsClipGroupsWholeAndLeavesHiddenLayersOut)
{
    CQV_MivoObjectRoot root;
    auto* shown = new CQV_MivoObjectGroupFolder();
    auto* plain = new CQV_MivoObjectGroup();
    CQV_MivoObject* a = Mivo_TestSquareInches(0, 0, 1, 1);
    CQV_MivoObject* b = Mivo_TestSquareInches(1, 0, 1, 1);
    plain->AddChild(a);
    plain->AddChild(b);
    auto* clipped = new CQV_MivoObjectGroup();
    clipped->AddChild(Mivo_TestSquareInches(0, 0, 2, 2));
    clipped->AddChild(Mivo_TestSquareInches(0, 0, 1, 1));
    // Clipping works on the group as a unit, so it is collected as one entry, whereas the plain
    // group is replaced by its children.
    clipped->m_Clip = 1;
    shown->AddChild(plain);
    shown->AddChild(clipped);
    auto* hidden = new CQV_MivoObjectGroupFolder();
    CQV_MivoObject* inHidden = Mivo_TestSquareInches(3, 3, 1, 1);
    hidden->AddChild(inHidden);
    hidden->SetVisible(false);
    root.AddChild(shown);
    root.AddChild(hidden);

    CQV_MivoObjectPreview list, all;
    Mivo_CollectPreviewObjects(list, &root, false);
    Mivo_CollectPreviewObjects(all, &root, true);
    // Comparing whole vectors checks the drawing order as well as the choice of objects.
    const std::vector<CQV_MivoObject*> expected{a, b, clipped};
    EXPECT_EQ(list.m_Objects, expected);
    const std::vector<CQV_MivoObject*> expectedAll{a, b, clipped, inHidden};
    EXPECT_EQ(all.m_Objects, expectedAll);
}

TEST(ObjectPreview, DashesTileOverlapsOnlyAlongInnerEdges)
{
    // Four tiles of 2 x 2 inches over 4 x 4 inches, both overlaps a quarter inch.
    CQV_MivoTilingData tiles;
    AddTiles(tiles, 2, 2, 192);
    // The overlap sizes are in inches, so 0.25 is 24 units.
    tiles.m_bOverlapX = tiles.m_bOverlapY = true;
    tiles.m_fOverlapX = tiles.m_fOverlapY = 0.25;
    CQV_MivoObjectPreview list;
    list.SetTilingData(&tiles);
    CQV_MivoGfxContext c;
    ASSERT_TRUE(c.Create(400, 400, QV_GFX_KIND_ARGB32));
    c.Clear(0xFFFFFF);
    // No objects: the fit covers the tile union.
    list.Draw(c, CQV_Rect<long>(0, 0, 400, 400), kFilled);
    EXPECT_DOUBLE_EQ(list.m_Scale, 400.0 / 384.0);
    // Uses the scale that Draw has just set; at 400 / 384 the 24 units become 25 pixels.
    list.DrawTiles(c);

    // The outlines pushed 24 units (25 pixels) over the inner edges at 200 pixels.
    auto blueIn = [&](long x0, long y0, long x1, long y1) {
        // Both corners belong to the counted area, so a strip from 224 to 225 is two pixels wide.
        int n = 0;
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                n += IsBlue(Mivo_TestPixelAt(c, x, y)) ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        long x0, y0, x1, y1;
        bool dashed;
    };
    // The inner edges lie at pixel 200. The left tiles reach 25 pixels further, to 225, and the
    // right tiles start 25 earlier, at 175. Each strip is two pixels wide because a line on a
    // pixel boundary may touch both neighbours.
    const Case cases[] = {
        {"right overlap of the left tiles", 224, 20, 225, 170, true},
        {"left overlap of the right tiles", 174, 230, 175, 380, true},
        {"bottom overlap of the top tiles", 20, 224, 170, 225, true},
        {"top overlap of the bottom tiles", 230, 174, 380, 175, true},
        // The inner lines end on the outer border; between them it stays plain.
        {"outer left edge, top", 0, 0, 2, 170, false},
        {"outer left edge, bottom", 0, 230, 2, 399, false},
        {"outer right edge, top", 397, 0, 399, 170, false},
        {"outer right edge, bottom", 397, 230, 399, 399, false},
        {"outer top edge, between the lines", 0, 0, 170, 2, false},
        {"outer bottom edge, between the lines", 230, 397, 399, 399, false},
        {"inside a tile", 40, 40, 150, 150, false},
    };
    for (const Case& k : cases) {
        // A dashed strip holds about 300 pixels, and the low bar of 20 allows for the gaps between
        // dashes. Plain areas must hold no blue pixel at all.
        const int n = blueIn(k.x0, k.y0, k.x1, k.y1);
        if (k.dashed)
            EXPECT_GT(n, 20) << k.name;
        else
            EXPECT_EQ(n, 0) << k.name;
    }
    // The tile edges themselves are outlined in red.
    EXPECT_GT(Mivo_TestPixelAt(c, 200, 100).r, 150);
    EXPECT_LT(Mivo_TestPixelAt(c, 200, 100).b, 150);
}

TEST(ObjectPreview, DarkensExcludedTilesAndOutlinesTheHighlightedOne)
{
    CQV_MivoTilingData tiles;
    AddTiles(tiles, 2, 1, 96);
    tiles.m_Tiles[0]->bActive = false;
    // The highlighted tile is a borrowed pointer into m_Tiles, which keeps the ownership.
    tiles.m_pHotTile = tiles.m_Tiles[1].get();
    CQV_MivoObjectPreview list;
    list.SetTilingData(&tiles);
    CQV_MivoGfxContext c;
    ASSERT_TRUE(c.Create(192, 96, QV_GFX_KIND_ARGB32));
    c.Clear(0xFFFFFF);
    // The tiles cover 192 x 96 units and so does the surface in pixels, so the scale is 1 and the
    // samples at (48,48) and (144,48) are the tile centres.
    list.Draw(c, CQV_Rect<long>(0, 0, 192, 96), kFilled);
    list.DrawTiles(c);
    EXPECT_LT(Mivo_TestPixelAt(c, 48, 48).g, 60);   // excluded: darkened
    EXPECT_TRUE(IsWhite(Mivo_TestPixelAt(c, 144, 48)));
    const MivoTestBgra edge = Mivo_TestPixelAt(c, 144, 0);  // the highlighted tile's top edge
    // The outline runs along the surface's border, where part of its width can be cut off, so the
    // limits ask for a green tint and not a full colour.
    EXPECT_GT(edge.g, 100);
    EXPECT_LT(edge.r, 200);
}
