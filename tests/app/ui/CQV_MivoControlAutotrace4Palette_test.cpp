/*
 * Checks how the palette control arranges its 32-pixel swatches, turns clicks into colour switches
 * and draws with or without a trace input. The fixture hangs an 8-bit image with a chosen number
 * of palette colours, and the settings, on a dialog. A subclass of the control answers for the
 * visible area and scroll position, so no native view is needed. The tests render before they read
 * the layout or click.
 */
#include "app/ui/trace/CQV_MivoControlAutotrace4Palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// The palette with a visible area and scroll row of the test's choosing.
class SizedPalette : public CQV_MivoControlAutotrace4Palette {
public:
    using CQV_MivoControlAutotrace4Palette::CQV_MivoControlAutotrace4Palette;
    // The scroll position counts rows of swatches, not pixels: with row = 1 and nine columns, a
    // click at the very top meets entry 9.
    int64_t width = 400, height = 200, row = 0;
    void GetVisibleRect(QV_RECT* pRect) override { *pRect = QV_RECT(0, 0, width, height); }
    void GetScrollPos(int64_t* pX, int64_t* pY) override
    {
        *pX = 0;
        *pY = row;
    }
};

struct PaletteFixture {
    CQV_Image input;
    CQV_TraceBitmapSettings settings;
    CQV_MivoAutotrace4Dialog dialog;

    explicit PaletteFixture(long colours)
    {
        input.Create(4, 4, 8);
        std::vector<uint8_t> entries(static_cast<size_t>(colours) * 4);
        // Only the first byte of an entry is set, the rest stay 0. With 30 colours the largest is
        // 29 * 8 = 232, which still fits.
        for (long i = 0; i < colours; ++i) entries[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i * 8);
        auto* palette = new CQV_ImagePalette();
        palette->SetColors(entries.data(), colours);
        input.SetPalette(palette);
        dialog.m_pTraceInput = &input;
        dialog.m_pSettings = &settings;
    }
};

struct LayoutCase {
    const char* name;
    long colours;
    int64_t width;
    int64_t columns;
    int64_t rows;
};

class PaletteLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PaletteLayout, ColumnsAndRows)
{
    const LayoutCase& c = GetParam();
    PaletteFixture f(c.colours);
    SizedPalette palette(&f.dialog);
    // The width must be set before Render, which works out the columns from it.
    palette.width = c.width;
    palette.Render();
    EXPECT_EQ(palette.GetColumns(), c.columns);
    EXPECT_EQ(palette.GetRows(), c.rows);
    double w = 0, h = 0;
    palette.GetContentSize(&w, &h);
    // The content height is in rows: 30 colours in 9 columns give 4, not 4 * 32.
    EXPECT_EQ(h, static_cast<double>(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Swatches, PaletteLayout,
                         ::testing::Values(LayoutCase{"FiveInOneRow", 5, 400, 12, 1},
                                           LayoutCase{"ThirtyInFourRows", 30, 300, 9, 4}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(MivoControlAutotrace4Palette, ClicksToggleColours)
{
    PaletteFixture f(30);
    SizedPalette palette(&f.dialog);
    palette.width = 300;
    palette.Render();
    // With 30 colours in 9 columns the last swatch is column 2 of row 3. Column 5 there would be
    // entry 32 and hits nothing. x = 293 is column 9, outside the grid, and must not count as
    // entry 9 of the next row.
    struct Case {
        const char* name;
        int64_t row, x, y;
        int toggled;  // -1: nothing changes
    } cases[] = {
        {"FirstSwatch", 0, 5, 5, 0},
        {"RightOfLastSwatch", 0, 5 * 32 + 5, 3 * 32 + 5, -1},
        {"ScrolledOneRow", 1, 5, 5, 9},
        {"PastColumns", 0, 9 * 32 + 5, 5, -1},
    };
    for (const Case& c : cases) {
        f.settings.EnableAllColors();
        palette.row = c.row;
        palette.OnClick(c.x, c.y);
        // Looks at the whole table of 256 flags, so a click that also switched another colour
        // would fail. For -1 they must all still be on.
        for (int i = 0; i < 256; ++i) EXPECT_EQ(f.settings.bColorEnabled[i], i != c.toggled) << c.name << " " << i;
    }
    f.settings.EnableAllColors();
    palette.row = 0;
    // x = 40 falls in column 1, so entry 1 goes off with the first click and on again with the
    // second.
    palette.OnClick(40, 5);
    palette.OnClick(40, 5);
    EXPECT_TRUE(f.settings.bColorEnabled[1]);
}

TEST(MivoControlAutotrace4Palette, RendersWithAndWithoutTraceInput)
{
    PaletteFixture f(3);
    SizedPalette palette(&f.dialog);
    palette.Render();
    ASSERT_NE(palette.GetBackSurface(), nullptr);
    f.settings.bColorEnabled[0] = false;
    palette.Render();
    // Nothing of the palette without a trace input: the control stays blank.
    CQV_MivoAutotrace4Dialog empty;
    SizedPalette blank(&empty);
    blank.Render();
    blank.OnClick(5, 5);
    // Without a trace input the row count is still 1, not 0.
    EXPECT_EQ(blank.GetRows(), 1);
}

}  // namespace
