/*
 * Tests a filter that turns an image into a mask: 0 where a pixel is close to a reference colour,
 * 255 where it is farther away than the threshold. FilterImage takes the source, a destination
 * created beforehand and an optional rectangle, while ApplyInPlace overwrites the image. The
 * defaults are black as reference and a threshold of 100, and several tests rely on them without
 * setting either.
 */
#include "toolkit/imagefilters/CQV_ImageFilterClosestColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FilterTestUtil.h"

TEST(ClosestColorFilter, MaskAgainstTheReferenceColour)
{
    struct Case {
        const char* name;
        long threshold;
        uint32_t colour;
        std::vector<uint8_t> pixel;
        int mask;
    };
    // A distance equal to the threshold still counts as close. The channels are weighted: green
    // 171 alone exceeds 100, while a full blue of 255 does not. With threshold 0 a blue difference
    // of 1 is enough for 255, so small distances are not rounded away. The reference holds its
    // first channel in the lowest byte, so 0x00302010 matches the pixel 16, 32, 48.
    const Case cases[] = {
        {"near black", 100, 0, {40, 50, 60}, 0},
        {"white is far", 100, 0, {255, 255, 255}, 255},
        {"green weighs most", 100, 0, {0, 171, 0}, 255},
        {"blue weighs least", 100, 0, {0, 0, 255}, 0},
        {"threshold 0 exact", 0, 0x00302010, {16, 32, 48}, 0},
        {"threshold 0 off by one", 0, 0x00302010, {16, 32, 49}, 255},
        {"reference red", 20, 0x000000FF, {250, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_Image source, destination;
        MakeRow24(source, {c.pixel});
        destination.Create(1, 1, 8);
        CQV_ImageFilterClosestColor filter;
        filter.SetThreshold(c.threshold);
        filter.SetColor(c.colour);
        ASSERT_TRUE(filter.FilterImage(&source, &destination));
        EXPECT_EQ(destination.GetPixels()[0], c.mask);
    }
}

TEST(ClosestColorFilter, DestinationDepthsAndRectangle)
{
    CQV_Image source;
    source.Create(2, 2, 32);
    const uint8_t pixels[] = {0, 0, 0, 9, 255, 255, 255, 9, 255, 255, 255, 9, 10, 10, 10, 9};
    std::copy(pixels, pixels + 16, source.GetPixels());
    CQV_ImageFilterClosestColor filter;
    CQV_Image d24, d32;
    d24.Create(2, 2, 24);
    d32.Create(1, 1, 32);
    ASSERT_TRUE(filter.FilterImage(&source, &d24));
    // The last pixel, 10, 10, 10, is near enough to black to be masked as 0.
    EXPECT_EQ(Bytes(d24), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}));
    const CQV_Rect<long> corner(1, 1, 2, 2);
    ASSERT_TRUE(filter.FilterImage(&source, &d32, &corner));
    // In a 32-bit destination the fourth byte comes out as 0 here; the source's 9 is not carried
    // over.
    EXPECT_EQ(Bytes(d32), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Regression: a destination smaller than the region was written past its end.
TEST(ClosestColorFilter, RefusesSmallDestinationsAndOutsideRectangles)
{
    CQV_Image source, destination;
    MakeUniform(source, 4, 4, 24, {0, 0, 0});
    destination.Create(2, 2, 8);
    destination.GetPixels()[0] = 5;
    CQV_ImageFilterClosestColor filter;
    EXPECT_FALSE(filter.FilterImage(&source, &destination));
    // Two by two pixels would fit the destination, so this is refused only because the right edge,
    // 5, lies beyond the source width of 4.
    const CQV_Rect<long> outside(3, 0, 5, 2);
    EXPECT_FALSE(filter.FilterImage(&source, &destination, &outside));
    EXPECT_EQ(destination.GetPixels()[0], 5);
}

TEST(ClosestColorFilter, ApplyInPlaceIsABrightnessThreshold)
{
    CQV_Image image;
    MakeRow24(image, {{100, 100, 100}, {101, 101, 101}});
    CQV_ImageFilterClosestColor filter;
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
}

TEST(ClosestColorFilter, CloneAndXml)
{
    CQV_ImageFilterClosestColor filter;
    EXPECT_EQ(FilterXml(filter), "<filter name=\"Closest Color\" threshold=\"100\" />\n");
    filter.SetThreshold(40);
    filter.SetColor(0x123456);
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    auto* copy = dynamic_cast<CQV_ImageFilterClosestColor*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nThreshold, 40);
    // The reference colour is left behind when cloning and is missing from the XML too, so the
    // copy compares against black until it is given a colour.
    EXPECT_EQ(copy->m_nColor, 0u);
    const std::vector<QV_IMAGE_FILTER_PARAM> params = filter.GetParams();
    ASSERT_EQ(params.size(), 1u);
    // Only the threshold is offered as a parameter, and the pointer leads to the filter's own
    // field, so the filter has to outlive the list.
    EXPECT_EQ(params[0].pValue, &filter.m_nThreshold);
    EXPECT_EQ(params[0].nMax, 255);
}
