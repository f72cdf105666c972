/*
 * Tests pattern fills in three stages: the arithmetic that lays out the tiles, the painting of a
 * tile image onto a surface, and the companion object that carries the fill record on a shape. The
 * layout tests need no pixels and compare tile positions as text. The painting tests use an image
 * that is red on the left and blue on the right, so a flipped tile shows in one pixel. Sizes are
 * given in inches and become pixels through a resolution, 96 per inch in most cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Writes each tile as its position plus h or v where its scale factor is negative, so a whole
// layout, order included, is compared as one string. The longest entry is 47 characters, two
// 20-digit numbers with their marks, which fits the buffer.
std::string Tiles(const QV_PATTERN_GRID& g, size_t limit = 100)
{
    std::string out;
    char buf[64];
    for (size_t i = 0; i < g.tiles.size() && i < limit; ++i) {
        const QV_PATTERN_TILE& t = g.tiles[i];
        std::snprintf(buf, sizeof buf, "(%lld,%lld%s%s)", static_cast<long long>(t.x), static_cast<long long>(t.y),
                      t.xf < 0 ? " h" : "", t.yf < 0 ? " v" : "");
        out += buf;
    }
    return out;
}

// A tile image of 96 x 96 pixels: red on the left half, blue on the right.
void HalfAndHalf(CQV_Image& image)
{
    // A failed ASSERT leaves just this helper, and it can be used here because the function
    // returns void.
    ASSERT_TRUE(image.Create(96, 96, 32));
    for (long y = 0; y < 96; ++y)
        for (long x = 0; x < 96; ++x) {
            uint8_t* p = image.GetPixelPtr(x, y);
            const bool left = x < 48;
            // The image keeps red in byte 0 and blue in byte 2, the reverse of the surface that
            // IsRedAt reads.
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
            p[3] = 255;
        }
}

// Red in the surface's byte order (blue, green, red, alpha in memory).
bool IsRedAt(CQV_MivoGfxContext& ctx, long x, long y)
{
    // Rows are found through the stride, which need not equal width * 4. The thresholds leave room
    // for blending when a tile is drawn.
    const uint8_t* p = ctx.GetPixels(nullptr) + y * ctx.GetStride() + x * 4;
    return p[2] > 200 && p[0] < 50;
}

}  // namespace

TEST(PatternGrid, TilingByHand)
{
    struct Case {
        const char* name;
        double originX, offset;
        int offsetType;
        bool mirrorH, mirrorV;
        const char* tiles;
    };
    // The object measures 288 x 192 pixels and a default tile 96 x 96. An origin of 0.25 inch is
    // 24 pixels, so each row starts one tile earlier, at 24 - 96 = -72, to cover the gap on the
    // left. Offset type 1 shifts every second row, here to 48 - 96 = -48. Type 2 shifts every
    // second column and lists the tiles column by column.
    const Case cases[] = {
        {"plain 3 x 2", 0, 0, 0, false, false, "(0,0)(96,0)(192,0)(0,96)(96,96)(192,96)"},
        {"origin a quarter inch in", 0.25, 0, 0, false, false,
         "(-72,0)(24,0)(120,0)(216,0)(-72,96)(24,96)(120,96)(216,96)"},
        {"mirror left to right", 0, 0, 0, true, false, "(0,0)(96,0 h)(192,0)(0,96)(96,96 h)(192,96)"},
        {"mirror both ways", 0, 0, 0, true, true, "(0,0)(96,0 h)(192,0)(0,96 v)(96,96 h v)(192,96 v)"},
        {"rows shifted by half a tile", 0, 0.5, 1, false, true,
         "(0,0)(96,0)(192,0)(-48,96 v)(48,96 v)(144,96 v)(240,96 v)"},
        {"columns shifted by a quarter", 0, 0.25, 2, true, false,
         "(0,0)(0,96)(96,-72 h)(96,24 h)(96,120 h)(192,0)(192,96)"},
        {"unknown offset type has no tiles", 0, 0, 7, false, false, ""},
    };
    for (const Case& c : cases) {
        CQV_MivoPatternFill record;
        record.m_OriginX = c.originX;
        record.m_Offset = c.offset;
        record.m_OffsetType = c.offsetType;
        record.m_MirrorH = c.mirrorH;
        record.m_MirrorV = c.mirrorV;
        QV_PATTERN_GRID g;
        // An unknown offset type still succeeds and still gets its surface size; it just yields an
        // empty tile list.
        ASSERT_TRUE(Mivo_ComputePatternGrid(record, 3, 2, 96, 96, g)) << c.name;
        EXPECT_EQ(g.surfaceWidth, 288) << c.name;
        EXPECT_EQ(g.surfaceHeight, 192) << c.name;
        EXPECT_FALSE(g.turned) << c.name;
        EXPECT_EQ(Tiles(g), c.tiles) << c.name;
    }
}

TEST(PatternGrid, TurnedGridsArePadded)
{
    struct Case {
        const char* name;
        double rotation, skew;
        bool turned;
    };
    // Rotation 360 and -360 are not treated alike: the first keeps the padded layout, the second
    // is brought to 0 and gets the plain one.
    const Case cases[] = {
        {"a full turn still counts as turned", 360, 0, true},
        {"skew alone turns", 0, 30, true},
        {"minus 360 comes back to 0", -360, 0, false},
    };
    for (const Case& c : cases) {
        CQV_MivoPatternFill record;
        record.m_Rotation = c.rotation;
        record.m_Skew = c.skew;
        QV_PATTERN_GRID g;
        ASSERT_TRUE(Mivo_ComputePatternGrid(record, 3, 2, 96, 96, g)) << c.name;
        EXPECT_EQ(g.turned, c.turned) << c.name;
        // d = trunc(sqrt(288^2 + 192^2)) = 346
        EXPECT_EQ(g.padX, c.turned ? 192 : 0) << c.name;
        // The pads are whole tiles, 2 across and 4 down, and are added to the object's size: 288 +
        // 192 = 480 and 192 + 384 = 576.
        EXPECT_EQ(g.padY, c.turned ? 384 : 0) << c.name;
        EXPECT_EQ(g.surfaceWidth, c.turned ? 480 : 288) << c.name;
        EXPECT_EQ(g.surfaceHeight, c.turned ? 576 : 192) << c.name;
    }
}

TEST(PatternGrid, SmallObjectsAndTinyTiles)
{
    CQV_MivoPatternFill record;
    QV_PATTERN_GRID g;
    // The object covers 0.96 x 1.92 pixels, yet the surface does not shrink below 9 on either
    // side.
    ASSERT_TRUE(Mivo_ComputePatternGrid(record, 0.01, 0.02, 96, 96, g));
    EXPECT_EQ(g.surfaceWidth, 9);
    EXPECT_EQ(g.surfaceHeight, 9);
    // a tile under one pixel would never end a row
    record.m_TileWidth = 0.001;
    EXPECT_FALSE(Mivo_ComputePatternGrid(record, 1, 1, 96, 96, g));
}

TEST(PatternTiles, MirroredTilesArePaintedFlipped)
{
    CQV_Image tile;
    HalfAndHalf(tile);
    CQV_MivoPatternFill record;
    record.m_MirrorH = true;
    std::unique_ptr<CQV_MivoObjectShape> shape(Mivo_TestSquareInches(0, 0, 3, 2));
    CQV_MivoGfxContext surface;
    // No resolution is passed, so the global one applies, and the expected 288 x 192 holds while
    // that is 96.
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(record, surface, shape.get(), tile, 0));
    ASSERT_EQ(surface.GetWidth(), 288);
    ASSERT_EQ(surface.GetHeight(), 192);
    EXPECT_TRUE(IsRedAt(surface, 10, 10));
    EXPECT_FALSE(IsRedAt(surface, 96 + 10, 10));  // flipped: blue on the left
    // Pixel 90 of the flipped second tile shows column 5 of the image, which is red.
    EXPECT_TRUE(IsRedAt(surface, 96 + 90, 10));
    EXPECT_TRUE(IsRedAt(surface, 192 + 10, 100));
}

TEST(PatternTiles, AnUnchangedFillIsBuiltOnce)
{
    CQV_Image tile;
    HalfAndHalf(tile);
    CQV_MivoPatternFill record;
    std::unique_ptr<CQV_MivoObjectShape> shape(Mivo_TestSquareInches(0, 0, 1, 1));
    CQV_MivoGfxContext surface;
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(record, surface, shape.get(), tile, 0));
    // A successful build sets the change count back to 0, which is how the next call knows that
    // nothing is new.
    EXPECT_EQ(record.m_ChangeCount, 0u);
    // Wiping the surface to green makes a repaint visible: red comes back only if the tiles are
    // painted again.
    surface.Clear(0x00FF00);
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(record, surface, shape.get(), tile, 0));
    EXPECT_FALSE(IsRedAt(surface, 10, 10));  // nothing painted again
    // A last argument of 2 forces the build although the record is unchanged.
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(record, surface, shape.get(), tile, 2));
    EXPECT_TRUE(IsRedAt(surface, 10, 10));
    // the object's fill opacity reaches the record and counts as a change
    shape->m_FillAlpha = 0.5;
    surface.Clear(0x00FF00);
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(record, surface, shape.get(), tile, 0));
    EXPECT_EQ(record.m_Opacity, 0.5);
    EXPECT_EQ(record.m_ChangeCount, 0u);
}

TEST(PatternCompanion, SetPatternFillBuildsTheTileRectangle)
{
    std::unique_ptr<CQV_MivoObjectShape> shape(Mivo_TestSquareInches(0, 0, 2, 2));
    CQV_MivoPatternFill record;
    record.m_TileWidth = 0.5;
    record.m_TileHeight = 0.25;
    ASSERT_TRUE(shape->SetPatternFill(&record, true));
    CQV_MivoObjectPattern* companion = shape->GetPatternFill();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->m_pFilledObject, shape.get());
    EXPECT_FALSE(companion->HasGeometry());
    // The companion's path is one tile in units of 1/96 inch: 0.5 x 96 = 48 wide and 0.25 x 96 =
    // 24 high.
    EXPECT_EQ(companion->m_PathList.m_ControlBounds.right, 48);
    EXPECT_EQ(companion->m_PathList.m_ControlBounds.bottom, 24);
    EXPECT_EQ(companion->m_PatternFill.m_TileWidth, 0.5);
    // Passing null takes the fill off again, companion included.
    ASSERT_TRUE(shape->SetPatternFill(nullptr, true));
    EXPECT_EQ(shape->GetPatternFill(), nullptr);
}

// Copies of a pattern-filled object lost their pattern: the fill side now carries it.
TEST(PatternCompanion, CopiesKeepThePattern)
{
    std::unique_ptr<CQV_MivoObjectShape> shape(Mivo_TestSquareInches(0, 0, 1, 1));
    CQV_MivoPatternFill record;
    record.m_Rotation = 15;
    shape->m_FillType = 2;
    shape->SetPatternFill(&record, true);
    std::unique_ptr<CQV_MivoObjectShape> target(Mivo_TestSquareInches(0, 0, 1, 1));
    // The 2 selects the fill side of the attributes.
    shape->CopyAttributesTo(target.get(), 2);
    ASSERT_NE(target->GetPatternFill(), nullptr);
    EXPECT_EQ(target->GetPatternFill()->m_PatternFill.m_Rotation, 15);
    // The copy has to name its new owner; a pointer to the source shape would dangle once that
    // shape is deleted.
    EXPECT_EQ(target->GetPatternFill()->m_pFilledObject, target.get());
    std::unique_ptr<CQV_MivoObjectShape> other(Mivo_TestSquareInches(0, 0, 1, 1));
    // The second way of copying an appearance must carry the pattern too.
    shape->ApplyAppearanceTo(other.get());
    EXPECT_NE(other->GetPatternFill(), nullptr);
}

// The tiles used to be built at the one process-wide export resolution only.
TEST(PatternTiles, TheDrawingsResolutionWinsOverTheGlobalOne)
{
    CQV_Image tile;
    HalfAndHalf(tile);
    std::unique_ptr<CQV_MivoObjectShape> shape(Mivo_TestSquareInches(0, 0, 3, 2));
    const double savedX = g_MivoExportResolutionX, savedY = g_MivoExportResolutionY;
    Mivo_SetExportResolution(96, 96);
    CQV_MivoPatternFill own, fallback;
    CQV_MivoGfxContext ownSurface, fallbackSurface;
    // Different values for x and y would expose swapped axes: 3 x 192 = 576 and 2 x 144 = 288. The
    // call below passes no resolution and falls back to the global 96, giving 288 x 192.
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(own, ownSurface, shape.get(), tile, 0, 192, 144));
    ASSERT_TRUE(Mivo_BuildPatternTilesFromImage(fallback, fallbackSurface, shape.get(), tile, 0));
    // The global resolution is shared by the whole process, so it is put back before the checks.
    Mivo_SetExportResolution(savedX, savedY);
    EXPECT_EQ(ownSurface.GetWidth(), 576);
    EXPECT_EQ(ownSurface.GetHeight(), 288);
    EXPECT_EQ(fallbackSurface.GetWidth(), 288);
    EXPECT_EQ(fallbackSurface.GetHeight(), 192);
}
