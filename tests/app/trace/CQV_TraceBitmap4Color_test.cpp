/*
 * Traces a small image of four flat colour blocks and checks the group of layers that comes back.
 * The parameterised test varies the enabled palette entries, stacking and dropping of the last
 * colour; the other tests cover the error codes and the SVG file. The tracer hands its result over
 * as a raw pointer in m_pResult, which the tests put in a unique_ptr after a successful trace. The
 * SVG test runs xmllint and rsvg-convert, so both must be installed.
 */
#include "app/trace/CQV_TraceBitmap4Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"

namespace {

// Three colour blocks side by side (red, green, blue, 10 x 10 each) on white; the
// palette lists the three colours and white.
std::unique_ptr<CQV_Image> Blocks()
{
    auto image = std::make_unique<CQV_Image>();
    EXPECT_TRUE(image->Create(40, 10, 24));
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            // Rows are stepped by GetRowBytes rather than by 40 * 3 = 120 bytes, so the fill stays
            // right if rows are padded.
            uint8_t* p = image->GetPixels() + y * image->GetRowBytes() + x * 3;
            const int block = x / 10;
            for (int c = 0; c < 3; ++c) p[c] = colours[block][c];
        }
    // Four bytes an entry, the last of them 0, so 16 bytes make the 4 entries passed to SetColors.
    // Their order matches the colours above, which makes palette index and block number the same.
    const uint8_t entries[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    auto* palette = new CQV_ImagePalette();
    palette->SetColors(entries, 4);
    image->SetPalette(palette);
    return image;
}

struct ColourCase {
    const char* name;
    std::vector<int> enabled;  // palette entries traced
    bool stack;
    bool dropLast;
    int layers;
};

class ColourTrace : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTrace, OneLayerPerEnabledColour)
{
    const ColourCase& c = GetParam();
    auto image = Blocks();
    CQV_TraceBitmapSettings s;
    s.rcCrop = CQV_Rect<long>(0, 0, 40, 10);
    // All switches go off first, so just the entries listed in the case are traced, whatever the
    // settings start with.
    for (bool& e : s.bColorEnabled) e = false;
    for (int j : c.enabled) s.bColorEnabled[j] = true;
    s.bStackColors = c.stack;
    s.bDropLastColor = c.dropLast;
    s.nSpeckleSize = 0;
    CQV_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceImage(*image, CQV_Path(), s), 0);
    std::unique_ptr<CQV_MivoObject> group(tracer.m_pResult);
    ASSERT_TRUE(group);
    ASSERT_EQ(static_cast<int>(group->m_Children.size()), c.layers);
    for (size_t i = 0; i < group->m_Children.size(); ++i) {
        // Layers are named from 1 by their place in the group, not by palette index.
        EXPECT_EQ(std::string(group->m_Children[i]->m_Name.GetString()), std::to_string(i + 1));
        EXPECT_GE(group->m_Children[i]->m_PathList.GetSubPathCount(), 1);
    }
}

// The layer count is the number of enabled entries, less one when the last is dropped: entries 0
// and 2 with dropping give 2 - 1 = 1.
INSTANTIATE_TEST_SUITE_P(
    Palette, ColourTrace,
    ::testing::Values(ColourCase{"ThreeColoursSeparate", {0, 1, 2}, false, false, 3},
                      ColourCase{"LastDropped", {0, 1, 2}, false, true, 2},
                      ColourCase{"TwoEnabledDefaults", {0, 2}, true, true, 1},
                      // White covers the right quarter only; stacked it covers all.
                      ColourCase{"StackedAllFour", {0, 1, 2, 3}, true, false, 4}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(TraceBitmap4Color, NoPaletteAndBadCropFailCleanly)
{
    auto image = Blocks();
    CQV_TraceBitmapSettings s;
    // One column wider than the 40 pixel image, which gives code 2.
    s.rcCrop = CQV_Rect<long>(0, 0, 41, 10);
    CQV_TraceBitmap4Color tracer;
    EXPECT_EQ(tracer.TraceImage(*image, CQV_Path(), s), 2);
    EXPECT_EQ(tracer.m_pResult, nullptr);
    image->SetPalette(nullptr);
    // The crop is made valid again so that the missing palette is the sole reason for code 3.
    s.rcCrop = CQV_Rect<long>(0, 0, 40, 10);
    EXPECT_EQ(tracer.TraceImage(*image, CQV_Path(), s), 3);
    EXPECT_EQ(tracer.m_pResult, nullptr);
}

TEST(TraceBitmap4Color, SvgOutputIsValid)
{
    auto image = Blocks();
    mivora_test::TempDir dir;
    const std::string svg = dir.path + "/colour.svg";
    CQV_TraceBitmapSettings s;
    // The crop stops at column 30 and leaves the white block out.
    s.rcCrop = CQV_Rect<long>(0, 0, 30, 10);
    s.bWriteSvg = true;
    s.bDropLastColor = false;
    s.bStackColors = false;
    CQV_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceImage(*image, CQV_Path(svg), s), 0);
    std::unique_ptr<CQV_MivoObject> group(tracer.m_pResult);
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + svg + "'").c_str()), 0);
    EXPECT_EQ(std::system(("rsvg-convert -o '" + dir.path + "/c.png' '" + svg + "'").c_str()), 0);
}

}  // namespace
