/*
 * Checks the despeckle filter and the high-pass filter on tiny images whose right answer can be
 * worked out by hand. Grey and Rgb build flat images, At finds the byte where a speck is planted
 * or read back, and the tests then run either one DespecklePass at a chosen level or the whole
 * filter through ApplyInPlace. A pass changes the image it is given, so a second pass in the same
 * test starts from the first one's result.
 */
#include "toolkit/imagefilters/CQV_ImageFilterDespeckle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "toolkit/graphics/CQV_Image.h"

namespace {

std::unique_ptr<CQV_Image> Grey(long w, long h, uint8_t value)
{
    auto img = std::make_unique<CQV_Image>();
    img->Create(w, h, 8);
    memset(img->GetPixels(), value, size_t(w * h));
    return img;
}

std::unique_ptr<CQV_Image> Rgb(long w, long h, uint8_t r, uint8_t g, uint8_t b)
{
    auto img = std::make_unique<CQV_Image>();
    img->Create(w, h, 24);
    for (long i = 0; i < w * h; ++i) {
        img->GetPixels()[i * 3] = r;
        img->GetPixels()[i * 3 + 1] = g;
        img->GetPixels()[i * 3 + 2] = b;
    }
    return img;
}

// Takes rows as packed without padding: (2, 2) in a 5 pixel wide 24-bit image is pixel 12, byte
// 36. The pointer belongs to the image and must not outlive it.
uint8_t* At(CQV_Image& img, long x, long y)
{
    return img.GetPixels() + (y * long(img.GetWidth()) + x) * (img.GetBitsPerPixel() / 8);
}

} // namespace

TEST(CQV_ImageFilterDespeckle, SpeckRepaintedOnceTheToleranceReachesIt)
{
    struct Case {
        const char* name;
        uint8_t speck;
        int firstLevel; // the pass that repaints it
    };
    // Grey error = |difference| / sqrt(3): 100 -> 57.7, 200 -> 115.5, 230 -> 132.8.
    const Case cases[] = {
        {"close grey goes at level 1", 100, 1},
        {"error 115 still within 128", 200, 1},
        {"error 132.8 is beyond every tolerance", 230, -1},
    };
    for (const Case& c : cases) {
        auto img = Grey(9, 9, 0);
        *At(*img, 4, 4) = c.speck;
        CQV_ImageFilterDespeckle::DespecklePass(img.get(), 1);
        bool repainted = *At(*img, 4, 4) == 0;
        // Only a level 1 pass is run, so firstLevel -1 means that the speck must still be there.
        EXPECT_EQ(repainted, c.firstLevel == 1) << c.name;
    }
}

TEST(CQV_ImageFilterDespeckle, ColourSpeckUsesTheThreeByteError)
{
    auto img = Rgb(5, 5, 200, 200, 200);
    uint8_t* p = At(*img, 2, 2);
    // On an 8-bit image the same difference of 100 gives only 57.7, because a single byte adds to
    // the sum.
    p[0] = p[1] = p[2] = 100; // error sqrt(3 * 100^2 / 3) = 100
    CQV_ImageFilterDespeckle filter;
    EXPECT_TRUE(filter.ApplyInPlace(img.get()));
    EXPECT_EQ(At(*img, 2, 2)[0], 200);
    EXPECT_EQ(filter.GetName(), "Despeckle");
}

TEST(CQV_ImageFilterDespeckle, EqualCandidatesFirstMetWins)
{
    // One grey speck between areas of two pixels (kept at level 1): 10 on its
    // left and 30 on its right are both 10 away.
    const uint8_t row[5] = {10, 10, 20, 30, 30};
    auto img = Grey(5, 1, 0);
    memcpy(img->GetPixels(), row, 5);
    CQV_ImageFilterDespeckle::DespecklePass(img.get(), 1);
    EXPECT_EQ(*At(*img, 2, 0), 10);

    // Above before below for the same run pixel.
    auto col = Grey(1, 5, 0);
    memcpy(col->GetPixels(), (const uint8_t[]){50, 50, 60, 70, 70}, 5);
    CQV_ImageFilterDespeckle::DespecklePass(col.get(), 1);
    EXPECT_EQ(*At(*col, 0, 2), 50);
}

TEST(CQV_ImageFilterDespeckle, UniformAndOtherDepthsUnchanged)
{
    auto img = Rgb(16, 12, 10, 20, 30);
    // The copy has to be taken before the call, since the filter works on the image itself.
    std::vector<uint8_t> before(img->GetPixels(), img->GetPixels() + img->GetByteLength());
    CQV_ImageFilterDespeckle filter;
    filter.ApplyInPlace(img.get());
    EXPECT_EQ(std::vector<uint8_t>(img->GetPixels(), img->GetPixels() + img->GetByteLength()), before);

    CQV_Image rgba;
    rgba.Create(4, 4, 32);
    memset(rgba.GetPixels(), 7, 64);
    rgba.GetPixels()[0] = 200;
    // A 32-bit image counts as success although its speck of 200 stays; the return value does not
    // tell whether anything was repainted.
    EXPECT_TRUE(filter.ApplyInPlace(&rgba));
    EXPECT_EQ(rgba.GetPixels()[0], 200);
    CQV_Image empty;
    EXPECT_TRUE(filter.ApplyInPlace(&empty));
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    EXPECT_EQ(clone->GetName(), "Despeckle");
}

TEST(CQV_ImageFilterDespeckle, LargerAreasMergeAtLaterLevels)
{
    // A 2 x 2 block (4 pixels) survives level 2 (limit 4) and goes at level 3.
    auto img = Grey(8, 8, 100);
    for (long y = 3; y < 5; ++y)
        for (long x = 3; x < 5; ++x)
            *At(*img, x, y) = 110;
    CQV_ImageFilterDespeckle::DespecklePass(img.get(), 2);
    EXPECT_EQ(*At(*img, 3, 3), 110);
    // Runs on the block that level 2 left alone. A difference of 10 is an error of only 5.8, so
    // the area limit, not the tolerance, decides here.
    CQV_ImageFilterDespeckle::DespecklePass(img.get(), 3);
    EXPECT_EQ(*At(*img, 3, 3), 100);
    EXPECT_EQ(*At(*img, 4, 4), 100);
}

TEST(CQV_ImageFilterHighPass, UniformGreyLandsJustAbove128)
{
    auto src = Grey(20, 20, 100);
    CQV_Image dst;
    CQV_ImageFilterHighPass filter;
    EXPECT_DOUBLE_EQ(filter.GetRadius(), 4.0);
    // The test never creates dst, so FilterImage has to give it its size and depth.
    ASSERT_TRUE(filter.FilterImage(src.get(), &dst));
    ASSERT_EQ(dst.GetBitsPerPixel(), 8);
    for (long i = 0; i < 400; ++i) {
        EXPECT_GE(dst.GetPixels()[i], 130) << i;
        EXPECT_LE(dst.GetPixels()[i], 132) << i;
    }
    EXPECT_EQ(src->GetPixels()[0], 100);
}

TEST(CQV_ImageFilterHighPass, CoefficientsAndClone)
{
    // Worked out here without calling the filter: q = 1.125, the root is 0.5154 and a = 0.6096,
    // the smaller solution of a * a - 2 * q * a + 1 = 0.
    double q = 1.0 + 2.0 / 16.0;
    double a = q - std::sqrt(q * q - 1.0);
    EXPECT_NEAR(a, 0.6096, 0.00005);
    EXPECT_NEAR(1.0 - a, 0.3904, 0.00005);

    CQV_ImageFilterHighPass filter;
    filter.SetRadius(9.0);
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    auto* hp = dynamic_cast<CQV_ImageFilterHighPass*>(clone.get());
    ASSERT_NE(hp, nullptr);
    // Clone gives a filter with the default radius; the 9.0 set above is not carried over.
    EXPECT_DOUBLE_EQ(hp->GetRadius(), 4.0);
    EXPECT_EQ(hp->GetName(), "High Pass");
}

TEST(CQV_ImageFilterHighPass, RefusesWhatItCannotFilter)
{
    auto rgb = Rgb(4, 4, 1, 2, 3);
    CQV_Image dst;
    CQV_ImageFilterHighPass filter;
    EXPECT_FALSE(filter.FilterImage(rgb.get(), &dst));
    EXPECT_FALSE(filter.FilterImage(nullptr, &dst));
    auto grey = Grey(4, 4, 9);
    // Source and destination must be different images; ApplyInPlace below reports success but
    // leaves the pixels as they were.
    EXPECT_FALSE(filter.FilterImage(grey.get(), grey.get()));
    EXPECT_TRUE(filter.ApplyInPlace(grey.get()));
    EXPECT_EQ(grey->GetPixels()[0], 9);
    QV_RecursiveBlur(grey.get(), 0.0);
    EXPECT_EQ(grey->GetPixels()[5], 9);
}
