/*
 * Checks the brightness and contrast filter through single grey pixels, then its handling of image
 * formats, cloning, XML and dialog parameters. Brightness and contrast work around a pivot, which
 * callers can set but which neither the XML nor a clone carries along. Apply needs a destination
 * that matches the source in size and depth, and only 24 and 32 bit images are accepted.
 */
#include "toolkit/imagefilters/CQV_ImageFilterBrightness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FilterTestUtil.h"

namespace {

// Sends one grey pixel through the filter and returns its first byte; the three channels start out
// equal, so one is enough.
int Adjusted(long brightness, long contrast, long pivot, uint8_t value)
{
    CQV_Image image;
    MakeUniform(image, 1, 1, 24, {value, value, value});
    CQV_ImageFilterBrightness filter;
    filter.SetBrightness(brightness);
    filter.SetContrast(contrast);
    filter.SetPivot(pivot);
    EXPECT_TRUE(filter.ApplyInPlace(&image));
    return image.GetPixels()[0];
}

} // namespace

TEST(BrightnessFilter, Table)
{
    struct Case {
        const char* name;
        long brightness, contrast, pivot;
        int in, out;
    };
    // The expected values follow from adding brightness percent of the pivot, then scaling the
    // distance to the pivot by contrast, and clamping only at the end. Fade white: 255 - 229.5 =
    // 25.5, then 255 - 229.5 * 0.8 = 71.4, stored as 71. Fade black passes through -229.5 and ends
    // at 0; clamping between the steps would give 51. A brightness of 300 is not cut to 100, which
    // would give 127 instead of 255.
    const Case cases[] = {
        {"defaults", 0, 0, 127, 77, 77},
        {"brightness 50", 50, 0, 127, 100, 163},
        {"fade white", -90, -20, 255, 255, 71},
        {"fade black", -90, -20, 255, 0, 0},
        {"contrast 100 high", 0, 100, 127, 200, 255},
        {"contrast 100 low", 0, 100, 127, 50, 0},
        {"contrast -100", 0, -100, 127, 3, 127},
        {"brightness 100", 100, 0, 127, 10, 137},
        {"beyond the view's range", 300, 0, 127, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Adjusted(c.brightness, c.contrast, c.pivot, (uint8_t)c.in), c.out);
    }
}

TEST(BrightnessFilter, ThirtyTwoBitImagesKeepTheFourthByte)
{
    CQV_Image source;
    MakeUniform(source, 2, 1, 32, {100, 100, 100, 33});
    CQV_Image destination;
    MakeUniform(destination, 2, 1, 32, {0, 0, 0, 77});
    CQV_ImageFilterBrightness filter;
    filter.SetBrightness(50);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // The destination keeps its own fourth byte of 77; the source's 33 is not copied over.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{163, 163, 163, 77, 163, 163, 163, 77}));
    ASSERT_TRUE(filter.ApplyInPlace(&source));
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{163, 163, 163, 33, 163, 163, 163, 33}));
}

// Regression: other depths were walked in 3-byte steps past the end of their buffer.
TEST(BrightnessFilter, RefusesOtherDepthsAndMismatchedDestinations)
{
    CQV_Image grey;
    MakeUniform(grey, 3, 3, 8, {100});
    CQV_ImageFilterBrightness filter;
    filter.SetBrightness(50);
    EXPECT_FALSE(filter.ApplyInPlace(&grey));
    EXPECT_EQ(Bytes(grey), std::vector<uint8_t>(9, 100));

    CQV_Image source, smaller, deeper;
    MakeUniform(source, 3, 3, 24, {1, 2, 3});
    MakeUniform(smaller, 2, 3, 24, {0, 0, 0});
    MakeUniform(deeper, 3, 3, 32, {0, 0, 0, 0});
    // One destination is a column too narrow and the other has the right size but a different
    // depth; either is enough to refuse.
    EXPECT_FALSE(filter.Apply(&source, &smaller));
    EXPECT_FALSE(filter.Apply(&source, &deeper));
}

TEST(BrightnessFilter, CloneAndXml)
{
    CQV_ImageFilterBrightness filter;
    EXPECT_EQ(FilterXml(filter), "<filter name=\"Brightness/Contrast\" brightness=\"0\" contrast=\"0\" />\n");
    filter.SetBrightness(-90);
    filter.SetContrast(-20);
    filter.SetPivot(255);
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    auto* copy = dynamic_cast<CQV_ImageFilterBrightness*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nBrightness, -90);
    EXPECT_EQ(copy->m_nContrast, -20);
    // The pivot of the copy is back at the default 127, so a fade with another pivot has to set it
    // again after cloning.
    EXPECT_EQ(copy->m_nPivot, 127);
    EXPECT_EQ(FilterXml(*copy), "<filter name=\"Brightness/Contrast\" brightness=\"-90\" contrast=\"-20\" />\n");
}

TEST(BrightnessFilter, CommandIds)
{
    CQV_ImageFilterBrightness filter;
    const std::vector<QV_IMAGE_FILTER_PARAM> params = filter.GetParams();
    ASSERT_EQ(params.size(), 2u);
    // The parameters point into the filter itself, so writing through them changes it, and they
    // must not outlive it.
    EXPECT_EQ(params[0].pValue, &filter.m_nBrightness);
    EXPECT_EQ(params[0].nSliderId, 1001u);
    EXPECT_EQ(params[0].nEditId, 1002u);
    EXPECT_EQ(params[1].pValue, &filter.m_nContrast);
    EXPECT_EQ(params[1].nSliderId, 1004u);
    EXPECT_EQ(params[1].nEditId, 1005u);
    for (const QV_IMAGE_FILTER_PARAM& p : params) {
        // These limits describe the controls; the setters accept values beyond them.
        EXPECT_EQ(p.nMin, -100);
        EXPECT_EQ(p.nMax, 100);
    }
}
