// Font samples drawn into a cairo surface from fonts installed on this system.

#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "app/document/CQV_MivoFontPreviewList.h"

namespace {

struct PreviewInk {
    int left = -1, top = -1, right = -1, bottom = -1;
    int count = 0;
};

// The box of every pixel darker than mid grey on the white surface.
PreviewInk InkOf(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    PreviewInk ink;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            if (((px >> 8) & 0xff) >= 128)
                continue;
            if (ink.count++ == 0) {
                ink.left = ink.right = x;
                ink.top = ink.bottom = y;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class FontPreviewListTest : public ::testing::Test {
public:
    void SetUp() override
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 60);
        cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    void TearDown() override
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

TEST_F(FontPreviewListTest, AFontFileRowShowsItsSampleInsideTheRow)
{
    CQV_MivoFontRef font;
    ASSERT_TRUE(font.SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    CQV_MivoFontPreviewList list;
    list.Build({&font});
    ASSERT_EQ(list.GetCount(), 1);
    const int64_t row[4] = {20, 10, 380, 50};
    EXPECT_TRUE(list.DrawPreview(list.GetAt(0), cr, row, 0, nullptr));
    const PreviewInk ink = InkOf(surface);
    ASSERT_GT(ink.count, 100);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 24) << "the sample starts at the row's left";
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 50);
    // PIL draws the same sample at a 28-pixel em 182 pixels wide
    // (fontpreview/sample_widths.py).
    EXPECT_NEAR(ink.right - ink.left + 1, 182, 3);
    EXPECT_EQ(list.m_FaceCache.GetCount(), 1u) << "the list's own cache holds the face";
}

TEST_F(FontPreviewListTest, ASystemFontRowSitsOnTheBaselineFourAboveTheBottom)
{
    CQV_MivoFontRef font;
    ASSERT_TRUE(font.SetSystemFont(CQV_String("DejaVu Sans")));
    CQV_MivoFontPreviewList list;
    list.Build({&font});
    const int64_t row[4] = {0, 0, 400, 40};
    EXPECT_TRUE(list.DrawPreview(list.GetAt(0), cr, row, 0, nullptr));
    const PreviewInk ink = InkOf(surface);
    ASSERT_GT(ink.count, 50);
    // Upper case first, no descenders: the ink ends on the baseline.
    EXPECT_NEAR(ink.bottom, 36, 1);
    // A 24-pixel em (0.6 of the row): PIL's width of the sample is 156.
    EXPECT_NEAR(ink.right - ink.left + 1, 156, 3);
}

TEST_F(FontPreviewListTest, EmptyRowsAndUnreadableFilesDrawNothing)
{
    CQV_MivoFontRef good, missing;
    ASSERT_TRUE(good.SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    missing.SetFontFile(CQV_Path("/nonexistent/NoSuchFont.ttf"));
    CQV_MivoFontPreviewList list;
    list.Build({&good, &missing});
    const int64_t empty[4] = {50, 0, 50, 40};
    EXPECT_TRUE(list.DrawPreview(list.GetAt(0), cr, empty, 0, nullptr)) << "a row of zero width";
    const int64_t row[4] = {0, 0, 400, 40};
    EXPECT_TRUE(list.DrawPreview(list.GetAt(1), cr, row, 0, nullptr));
    EXPECT_EQ(InkOf(surface).count, 0);
    EXPECT_FALSE(list.DrawPreview(nullptr, cr, row, 0, nullptr));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_FALSE(list.RemoveAt(1));
    EXPECT_EQ(list.GetAt(0)->m_pFont, &missing);
}

} // namespace
