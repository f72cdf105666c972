// Line styles as records and pictures: the count a pattern normalises to, the
// dashes the preview walk draws (read back pixel by pixel), and the custom file
// read by xmllint and read back with unusable lengths left out.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoStroke.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::TempDir;

// Which columns of the preview a pattern's walk covers: dashes from x = 4 while x
// is below width - 4, each ending at the integer part of its end.
std::vector<bool> StrokeDrawingExpectedColumns(const std::vector<double>& pattern, int width)
{
    std::vector<bool> drawn(size_t(width), false);
    double x = 4;
    size_t index = 0;
    bool dash = true;
    while (x < width - 4) {
        const double start = x;
        x = double(long(x + pattern[index]));
        if (dash)
            for (int c = int(start); c < int(x) && c < width; ++c)
                drawn[size_t(c)] = true;
        index = (index + 1) % pattern.size();
        dash = !dash;
    }
    return drawn;
}

uint8_t StrokeDrawingAlpha(cairo_surface_t* s, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint32_t pixel;
    std::memcpy(&pixel, data + y * stride + x * 4, 4);
    return uint8_t(pixel >> 24);
}

void StrokeDrawingWrite(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

} // namespace

TEST(StrokeNormalize, CountsUpToTheFirstZeroAndEndsWithAGap)
{
    struct Case {
        const char* name;
        std::vector<double> lengths;
        int64_t count;
        std::vector<double> used;
    } cases[] = {
        {"one dash repeats as its gap", {5}, 2, {5, 5}},
        {"a first length of 0 is a solid line", {0, 3, 4}, 0, {}},
        {"three lengths close with the third again", {6, 3, 2}, 4, {6, 3, 2, 2}},
        {"ten lengths use all ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a zero in the middle ends the pattern", {4, 4, 0, 7}, 2, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double lengths[10] = {};
        for (size_t i = 0; i < c.lengths.size(); ++i)
            lengths[i] = c.lengths[i];
        CQV_MivoStroke style(lengths);
        EXPECT_EQ(style.m_Count, c.count);
        for (size_t i = 0; i < c.used.size(); ++i)
            EXPECT_EQ(style.m_Lengths[i], c.used[i]) << i;
        // Normalising again changes nothing.
        style.Normalize();
        EXPECT_EQ(style.m_Count, c.count);
    }
}

TEST(StrokeNormalize, AssignCopiesTheFlagCountAndLengths)
{
    double lengths[10] = {6, 3, 2};
    CQV_MivoStroke a(lengths), b;
    a.m_Custom = true;
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_TRUE(b.m_Custom);
    EXPECT_EQ(b.m_Lengths[3], 2);
    // Two solid lines are equal whatever their unused lengths hold.
    double solid1[10] = {0, 5}, solid2[10] = {0, 9};
    EXPECT_TRUE(CQV_MivoStroke(solid1).IsEqual(CQV_MivoStroke(solid2)));
}

TEST(StrokePreview, SixThreeIsDrawnAsTheWalkGivesItPixelByPixel)
{
    double lengths[10] = {6, 3};
    CQV_MivoStroke style(lengths);
    cairo_surface_t* picture = style.CreatePreviewImage(100, 20);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(cairo_image_surface_get_format(picture), CAIRO_FORMAT_ARGB32);
    ASSERT_EQ(cairo_image_surface_get_width(picture), 100);
    const std::vector<bool> drawn = StrokeDrawingExpectedColumns({6, 3}, 100);
    // The walk by hand for the first dashes: 4-10, 13-19, 22-28.
    EXPECT_TRUE(drawn[4] && drawn[9] && !drawn[10] && !drawn[12] && drawn[13] && drawn[18] && !drawn[19]);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y) {
            // A one-point line along y = 10 covers half of rows 9 and 10.
            const bool onLine = (y == 9 || y == 10) && drawn[size_t(x)];
            const uint8_t alpha = StrokeDrawingAlpha(picture, x, y);
            if (onLine)
                EXPECT_GT(alpha, 100) << x << "," << y;
            else
                EXPECT_EQ(alpha, 0) << x << "," << y;
        }
    cairo_surface_destroy(picture);
}

TEST(StrokePreview, ASolidStyleIsOneLineFromFourInToFourIn)
{
    CQV_MivoStroke solid;
    cairo_surface_t* picture = solid.CreatePreviewImage(100, 20);
    ASSERT_NE(picture, nullptr);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(StrokeDrawingAlpha(picture, x, 10) > 0, x >= 4 && x < 96) << x;
    cairo_surface_destroy(picture);
}

// Lengths below 1 never moved the integer walk on, and the preview hung.
TEST(StrokePreview, LengthsBelowOneStillEndTheDrawing)
{
    CQV_MivoStroke tiny;
    tiny.m_Lengths[0] = 0.5;
    tiny.m_Lengths[1] = 0.25;
    tiny.m_Count = 2;
    cairo_surface_t* picture = tiny.CreatePreviewImage(100, 20);
    ASSERT_NE(picture, nullptr);
    cairo_surface_destroy(picture);
    EXPECT_FALSE(tiny.HasDrawableLengths());
}

// Styles with a length below 1 or negative came back from the file and stalled the preview.
TEST(StrokeListFile, StylesWithLengthsBelowOneAreSkippedWhenTheFileLoads)
{
    TempDir dir;
    StrokeDrawingWrite(dir.path + "/custom_strokes.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<custom_strokes>\n"
                       "<custom_stroke sz=\"2\" p0=\"0.5\" p1=\"2\" p2=\"0\" />\n"
                       "<custom_stroke sz=\"2\" p0=\"-3\" p1=\"2\" p2=\"0\" />\n"
                       "<custom_stroke sz=\"2\" p0=\"4\" p1=\"0.5\" p2=\"0\" />\n"
                       "<custom_stroke sz=\"4\" p0=\"7\" p1=\"2\" p2=\"1\" p3=\"2\" p4=\"0\" />\n"
                       "</custom_strokes>\n");
    CQV_MivoStrokeList list;
    list.SetFolder(CQV_Path(dir.path.c_str()));
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->m_Count, 4);
    EXPECT_EQ(list.GetAt(0)->m_Lengths[0], 7);
    EXPECT_TRUE(list.GetAt(0)->m_Custom);
}

TEST(StrokeListFile, TheWrittenFileIsWellFormedXml)
{
    TempDir dir;
    CQV_MivoStrokeList list;
    list.SetFolder(CQV_Path(dir.path.c_str()));
    list.AddDefaults();
    for (double a : {3.0, 9.0}) {
        double lengths[10] = {a, 2, 1};
        auto* s = new CQV_MivoStroke(lengths);
        s->m_Custom = true;
        list.Add(s);
    }
    ASSERT_TRUE(list.Save());
    const std::string file = dir.path + "/custom_strokes.xml";
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "'").c_str()), 0);
    CQV_MivoStrokeList back;
    back.SetFolder(CQV_Path(dir.path.c_str()));
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.GetAt(1)->IsEqual(*list.GetAt(7)));
}
