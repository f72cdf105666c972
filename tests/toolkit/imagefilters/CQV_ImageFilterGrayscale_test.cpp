/*
 * Checks how the greyscale filter turns pixels into grey: the rule chosen by the mode, the table
 * that limits the number of grey levels, dithering, and the depths and rectangles it takes. A test
 * sets up the filter through its setters, then Apply reads the source and writes into a
 * destination that the test has already created. Building the level table also corrects the level
 * count stored in the filter, so a conversion can change the filter's own settings.
 */
#include "toolkit/imagefilters/CQV_ImageFilterGrayscale.h"

#include <gtest/gtest.h>

#include <memory>

#include "FilterTestUtil.h"

namespace {

// Each call uses a new filter, whose default 255 levels form an identity table and whose dithering
// is off, so the byte returned is the bare result of the rule.
uint8_t GreyOf(int mode, std::vector<uint8_t> pixel)
{
    CQV_Image source, destination;
    MakeRow24(source, {pixel});
    destination.Create(1, 1, 8);
    CQV_ImageFilterGrayscale filter;
    filter.SetMode(mode);
    EXPECT_TRUE(filter.Apply(&source, &destination));
    return destination.GetPixels()[0];
}

} // namespace

TEST(GrayscaleFilter, Rules)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<uint8_t> pixel;
        int grey;
    };
    // Fractions are cut off: the average is 61 / 3 = 20.3 and the desaturation (10 + 31) / 2 =
    // 20.5, both giving 20. Pure green at the usual luma weight 0.587 is 149.7 and gives 149.
    const Case cases[] = {
        {"average", 0, {10, 20, 31}, 20},
        {"maximum", 1, {10, 20, 31}, 31},
        {"minimum", 2, {10, 20, 31}, 10},
        {"desaturation", 3, {10, 20, 31}, 20},
        {"luma of white", 4, {255, 255, 255}, 255},
        {"luma of green", 4, {0, 255, 0}, 149},
        {"red", 5, {10, 20, 31}, 10},
        {"green", 6, {10, 20, 31}, 20},
        {"blue", 7, {10, 20, 31}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GreyOf(c.mode, c.pixel), c.grey);
    }
}

TEST(GrayscaleFilter, UnknownRuleFailsWithoutWriting)
{
    CQV_Image source, destination;
    MakeRow24(source, {{1, 2, 3}});
    destination.Create(1, 1, 8);
    // A marker value that shows whether a refused conversion wrote anything. Modes 0 to 7 are
    // valid, so -1 and 8 are the nearest values on either side.
    destination.GetPixels()[0] = 42;
    CQV_ImageFilterGrayscale filter;
    for (int mode : {-1, 8}) {
        filter.SetMode(mode);
        EXPECT_FALSE(filter.Apply(&source, &destination));
        EXPECT_EQ(destination.GetPixels()[0], 42);
    }
}

TEST(GrayscaleFilter, LevelTables)
{
    struct Case {
        const char* name;
        long levels;
        long corrected;
        std::vector<std::pair<int, int>> samples;
    };
    // The expected outputs are multiples of the whole-number step 255 / (levels - 1), each input
    // going to the nearest one. Three levels give step 127: 190 / 127 = 1.496 goes to 127 and 191
    // / 127 = 1.504 to 254. Because the step is cut to a whole number, white ends at 254 with
    // three levels and at 252 with five.
    const Case cases[] = {
        {"identity", 255, 255, {{0, 0}, {77, 77}, {255, 255}}},
        {"two", 2, 2, {{127, 0}, {128, 255}}},
        {"three", 3, 3, {{63, 0}, {64, 127}, {190, 127}, {191, 254}, {255, 254}}},
        {"four", 4, 4, {{42, 0}, {43, 85}, {127, 85}, {128, 170}, {212, 170}, {213, 255}}},
        {"five", 5, 5, {{255, 252}, {100, 126}}},
        {"zero", 0, 2, {{128, 255}}},
        {"one", 1, 2, {{127, 0}}},
        {"too many", 300, 255, {{200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_ImageFilterGrayscale filter;
        filter.SetLevels(c.levels);
        filter.BuildLevelTable();
        // The corrected count is written back to the filter: 0 and 1 become 2, and 300 becomes
        // 255.
        EXPECT_EQ(filter.m_nLevels, c.corrected);
        for (const auto& [in, out] : c.samples)
            EXPECT_EQ(filter.m_LevelTable[in], out) << in;
    }
}

TEST(GrayscaleFilter, CorrectedLevelsStayAfterTheConversion)
{
    CQV_Image source, destination;
    MakeRow24(source, {{1, 2, 3}});
    destination.Create(1, 1, 8);
    CQV_ImageFilterGrayscale filter;
    filter.SetLevels(300);
    // BuildLevelTable is not called here, so the correction checked below must come from Apply
    // itself.
    ASSERT_TRUE(filter.Apply(&source, &destination));
    EXPECT_EQ(filter.m_nLevels, 255);
}

TEST(GrayscaleFilter, SourceAndDestinationDepths)
{
    CQV_Image grey;
    MakeUniform(grey, 2, 1, 8, {90});
    CQV_Image destination;
    destination.Create(2, 1, 8);
    destination.GetPixels()[0] = 1;
    CQV_ImageFilterGrayscale filter;
    // The average rule takes an 8-bit pixel's byte as its grey value.
    ASSERT_TRUE(filter.Apply(&grey, &destination));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{90, 90}));
    // The other rules need colour pixels: nothing written, still success.
    destination.GetPixels()[0] = 1;
    filter.SetMode(4);
    // A caller cannot learn from the return value that the destination was left alone.
    EXPECT_TRUE(filter.Apply(&grey, &destination));
    EXPECT_EQ(destination.GetPixels()[0], 1);

    CQV_Image colour, d32;
    MakeRow24(colour, {{30, 60, 90}});
    d32.Create(1, 1, 32);
    filter.SetMode(0);
    ASSERT_TRUE(filter.Apply(&colour, &d32));
    // The fourth byte depends on the rule: the average writes 255 there, the maximum below writes
    // 0.
    EXPECT_EQ(Bytes(d32), (std::vector<uint8_t>{60, 60, 60, 255}));
    filter.SetMode(1);
    ASSERT_TRUE(filter.Apply(&colour, &d32));
    EXPECT_EQ(Bytes(d32), (std::vector<uint8_t>{90, 90, 90, 0}));
}

TEST(GrayscaleFilter, RectangleOfA32BitSource)
{
    CQV_Image source;
    source.Create(3, 2, 32);
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = source.GetPixels() + 4 * i;
        // Pixel i holds 10 * i, so a result byte tells which source pixel it came from.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(10 * i);
        p[3] = 255;
    }
    CQV_Image destination;
    destination.Create(2, 1, 24);
    CQV_ImageFilterGrayscale filter;
    filter.SetMode(5);
    // Right and bottom are exclusive: this covers x 1 to 2 in row 1, which are pixels 4 and 5 with
    // the values 40 and 50.
    const CQV_Rect<long> rect(1, 1, 3, 2);
    ASSERT_TRUE(filter.Apply(&source, &destination, &rect));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{40, 40, 40, 50, 50, 50}));
    // The right edge 4 is past the width of 3; such a rectangle is refused, not clipped.
    const CQV_Rect<long> outside(2, 1, 4, 2);
    EXPECT_FALSE(filter.Apply(&source, &destination, &outside));
}

TEST(GrayscaleFilter, DitheredAverageUsesTheLevelTable)
{
    CQV_Image source, destination;
    MakeUniform(source, 8, 8, 8, {64});
    destination.Create(8, 8, 8);
    CQV_ImageFilterGrayscale filter;
    filter.SetLevels(2);
    filter.SetDitherMethod(2);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // Without dithering the two-level table would send every 64 to 0. Dithering should turn about
    // 64 / 255 of the 64 pixels white, which is 16, and the bounds allow 9 to 23.
    int white = 0;
    for (uint8_t v : Bytes(destination)) {
        EXPECT_TRUE(v == 0 || v == 255);
        white += v == 255;
    }
    EXPECT_GT(white, 8);
    EXPECT_LT(white, 24);
}

TEST(GrayscaleFilter, ApplyInPlace)
{
    CQV_Image image;
    MakeRow24(image, {{90, 45, 9}, {255, 255, 255}});
    CQV_ImageFilterGrayscale filter;
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    // The plain average of the first pixel is (90 + 45 + 9) / 3 = 48, not 52, so ApplyInPlace does
    // not give the same grey as Apply in the default mode.
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{52, 52, 52, 255, 255, 255}));
    CQV_Image other;
    MakeUniform(other, 1, 1, 32, {90, 45, 9, 1});
    EXPECT_FALSE(filter.ApplyInPlace(&other));
    EXPECT_EQ(Bytes(other), (std::vector<uint8_t>{90, 45, 9, 1}));
}

TEST(GrayscaleFilter, CloneHasTheDefaults)
{
    CQV_ImageFilterGrayscale filter;
    // All three settings are moved off their defaults, so the checks below show that Clone copies
    // none of them. The XML holds only the name as well.
    filter.SetMode(4);
    filter.SetLevels(3);
    filter.SetDitherMethod(2);
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    auto* copy = dynamic_cast<CQV_ImageFilterGrayscale*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nMode, 0);
    EXPECT_EQ(copy->m_nLevels, 255);
    EXPECT_EQ(copy->m_nMethod, 0);
    EXPECT_EQ(FilterXml(filter), "<filter name=\"Grayscale\" />\n");
}
