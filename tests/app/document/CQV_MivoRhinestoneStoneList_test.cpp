/*
 * Draws a stone picture into a cell of a bitmap and samples pixels to see where it landed. The
 * first test probes inside and around a 2:1 stone in the right half of the bitmap; the second
 * checks that a null stone and one without a picture paint nothing.
 */
#include <gtest/gtest.h>

#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "MivoTestPixels_p.h"
#include "MivoTestShapes_p.h"

namespace {

// White must match exactly, since untouched background is expected; red has some slack for blended
// pixels.
bool StoneIsWhite(const MivoTestBgra& p) { return p.r == 255 && p.g == 255 && p.b == 255; }
bool StoneIsRed(const MivoTestBgra& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

// A red stone twice as wide as high.
CQV_MivoRhinestoneStone* WideRedStone(CQV_MivoRhinestoneStoneList& list)
{
    // Fill and stroke are both red, so probes close to the stone's edge meet the same colour as
    // its middle.
    CQV_MivoObject* shape = Mivo_TestSquareInches(3, 5, 2, 1);
    shape->m_FillColor = CQV_Color(0x0000FFu);
    shape->m_StrokeColor = CQV_Color(0x0000FFu);
    return list.AddPicture(shape);
}

TEST(StoneListDraw, StoneFillsItsCellCentredAndKeepsItsShape)
{
    CQV_MivoRhinestoneStoneList list(nullptr);
    CQV_MivoRhinestoneStone* stone = WideRedStone(list);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(80, 40, QV_GFX_KIND_ARGB32));
    ctx.Clear(0xFFFFFF);
    // The right-hand cell: the stone lands there whatever its place on the page.
    list.DrawItem(stone, ctx, CQV_Rect<long>(40, 0, 80, 40));
    struct Probe {
        const char* name;
        long x, y;
        bool red;
    };
    // In the 40 by 40 cell a 2:1 stone is 40 wide and 20 high, covering y 10 to 30. So x 42 and 77
    // are red at mid height, while y 4 and 36 stay white.
    const Probe probes[] = {
        {"cell centre", 60, 20, true},
        {"near the cell's left edge, mid height", 42, 20, true},
        {"near the cell's right edge, mid height", 77, 20, true},
        {"above the stone: a 2:1 stone leaves the top quarter", 60, 4, false},
        {"below the stone", 60, 36, false},
        {"the other cell", 20, 20, false},
    };
    for (const Probe& p : probes) {
        const MivoTestBgra pixel = Mivo_TestPixelAt(ctx, p.x, p.y);
        if (p.red)
            EXPECT_TRUE(StoneIsRed(pixel)) << p.name << " r" << pixel.r << " g" << pixel.g << " b" << pixel.b;
        else
            EXPECT_TRUE(StoneIsWhite(pixel)) << p.name << " r" << pixel.r << " g" << pixel.g << " b" << pixel.b;
    }
}

TEST(StoneListDraw, NothingToDrawLeavesTheCellAlone)
{
    CQV_MivoRhinestoneStoneList list(nullptr);
    CQV_MivoRhinestoneStone empty(nullptr);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(20, 20, QV_GFX_KIND_ARGB32));
    ctx.Clear(0xFFFFFF);
    list.DrawItem(nullptr, ctx, CQV_Rect<long>(0, 0, 20, 20));
    list.DrawItem(&empty, ctx, CQV_Rect<long>(0, 0, 20, 20));
    // Samples every fourth pixel in both directions, 25 in all.
    for (long y = 0; y < 20; y += 4)
        for (long x = 0; x < 20; x += 4)
            EXPECT_TRUE(StoneIsWhite(Mivo_TestPixelAt(ctx, x, y))) << x << "," << y;
}

} // namespace
