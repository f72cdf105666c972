/*
 * Checks two median filters, the sharpen filter and the helpers for kernel width, convolution and
 * pixel blocks. The fast median is compared with the slow but plain ReferenceMedian on repeatable
 * Noise, while the other tests use small images with results worked out by hand. The filters
 * overwrite the image they get, so each test keeps its input bytes in a vector and compares them
 * with the copy that Pixels takes afterwards. CQV_ImageFilterMedian2 has its radius in whole
 * pixels, CQV_ImageFilterMedian in tenths of a pixel.
 */
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "toolkit/graphics/CQV_Image.h"

namespace {

// The bytes must hold w * h * bpp / 8 values. ASSERT_TRUE needs a function returning void and
// leaves only this helper, so after a failed Create the calling test still runs on.
void MakeImage(CQV_Image& image, long w, long h, int bpp, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(image.Create((unsigned long)w, (unsigned long)h, bpp, const_cast<uint8_t*>(bytes.data()), true));
}

std::vector<uint8_t> Pixels(const CQV_Image& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteLength());
}

// Plain median of the clamped (2r + 1) square window, the reference for the fast filter.
std::vector<uint8_t> ReferenceMedian(const std::vector<uint8_t>& src, long w, long h, long c, long r)
{
    // Results go to a separate buffer; written into the source, filtered pixels would enter the
    // windows of later ones.
    std::vector<uint8_t> out(src.size());
    std::vector<uint8_t> window;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            for (long ch = 0; ch < c; ++ch) {
                // Each channel has its own window, the fourth byte of 32-bit pixels included.
                window.clear();
                for (long dy = -r; dy <= r; ++dy)
                    for (long dx = -r; dx <= r; ++dx) {
                        // Clamping repeats the border pixels, so the window has (2r + 1) squared
                        // values everywhere. That number is odd, which makes index size / 2 the
                        // true middle: index 4 of 9 for r = 1.
                        const long sx = std::clamp(x + dx, 0L, w - 1), sy = std::clamp(y + dy, 0L, h - 1);
                        window.push_back(src[(size_t)((sy * w + sx) * c + ch)]);
                    }
                // Only the middle element has to be in its sorted place, which costs less than a
                // full sort.
                std::nth_element(window.begin(), window.begin() + (long)(window.size() / 2), window.end());
                out[(size_t)((y * w + x) * c + ch)] = window[window.size() / 2];
            }
    return out;
}

// A linear congruential generator with a fixed seed, so a failing case can be repeated exactly.
// Unsigned arithmetic wraps without undefined behaviour, and the byte comes from bits 16 to 23
// because the lowest bits of such a generator repeat after few steps.
std::vector<uint8_t> Noise(size_t n, unsigned seed)
{
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) {
        seed = seed * 1103515245u + 12345u;
        b = (uint8_t)(seed >> 16);
    }
    return v;
}

TEST(ImageFilterMedian, KernelWidth)
{
    // For a first argument above zero the width is 2 * ceil(radius) + 1: 1.1 rounds up to 2 and
    // gives 5. By that formula 0.0 would give 1, yet 3 is expected, so zero is handled
    // differently.
    EXPECT_EQ(QV_GetOptimalKernelWidth1D(2.0, 1.0), 5);
    EXPECT_EQ(QV_GetOptimalKernelWidth1D(0.0, 0.5), 3);
    EXPECT_EQ(QV_GetOptimalKernelWidth1D(1.0, 0.5), 3);
    EXPECT_EQ(QV_GetOptimalKernelWidth1D(1.1, 0.5), 5);
    EXPECT_EQ(QV_GetOptimalKernelWidth1D(2.5, 0.5), 7);
}

TEST(ImageFilterMedian, NamesAndDefaults)
{
    CQV_ImageFilterMedian2 median2;
    CQV_ImageFilterMedian median;
    CQV_ImageFilterSharpen sharpen;
    EXPECT_EQ(median2.GetName(), "Median");
    EXPECT_EQ(median.GetName(), "Median");
    EXPECT_EQ(sharpen.GetName(), "Sharpen");
    EXPECT_EQ(median2.m_nRadius, 2);
    EXPECT_EQ(median.m_nRadiusTenths, 20);
    median2.m_nRadius = 7;
    // Clone hands over a new object that the caller must delete, and here the changed radius goes
    // with it.
    CQV_ImageFilterMedian2* clone = static_cast<CQV_ImageFilterMedian2*>(median2.Clone());
    EXPECT_EQ(clone->m_nRadius, 7);
    delete clone;
}

TEST(ImageFilterMedian, RadiusZeroLeavesImage)
{
    CQV_Image image;
    const std::vector<uint8_t> px = Noise(5 * 4 * 3, 1);
    MakeImage(image, 5, 4, 24, px);
    CQV_ImageFilterMedian2 filter;
    filter.SetRadius(0);
    EXPECT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(Pixels(image), px);
}

TEST(ImageFilterMedian, SpeckleAndBlock)
{
    // A single white pixel on black disappears.
    std::vector<uint8_t> px(7 * 7, 0);
    px[3 * 7 + 3] = 255;
    CQV_Image image;
    MakeImage(image, 7, 7, 8, px);
    CQV_ImageFilterMedian2 filter;
    filter.SetRadius(1);
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(Pixels(image), std::vector<uint8_t>(49, 0));

    // A white 3 x 3 block keeps its centre and edge midpoints, loses its corners.
    std::fill(px.begin(), px.end(), 0);
    // A pixel turns white when at least 5 of its 9 window values are white. The centre sees 9, an
    // edge midpoint 6 and a corner only 4.
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            px[(size_t)(y * 7 + x)] = 255;
    MakeImage(image, 7, 7, 8, px);
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    const uint8_t* p = image.GetPixels();
    EXPECT_EQ(p[3 * 7 + 3], 255);
    EXPECT_EQ(p[2 * 7 + 3], 255);
    EXPECT_EQ(p[3 * 7 + 2], 255);
    EXPECT_EQ(p[2 * 7 + 2], 0);
    EXPECT_EQ(p[4 * 7 + 4], 0);
}

TEST(ImageFilterMedian, CornerPixelCountsFourTimes)
{
    // 3 x 3 grey: with r = 1 the corner window holds the corner pixel four times.
    const std::vector<uint8_t> px = {200, 0, 0, 0, 0, 0, 0, 0, 0};
    CQV_Image image;
    MakeImage(image, 3, 3, 8, px);
    CQV_ImageFilterMedian2 filter;
    filter.SetRadius(1);
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(image.GetPixels()[0], 0); // 4 of 9 values are 200: the median is 0
    // In the corner window pixel (0, 0) counts four times, (1, 0) and (0, 1) twice each and (1, 1)
    // once.
    const std::vector<uint8_t> five = {200, 200, 0, 200, 0, 0, 0, 0, 0};
    MakeImage(image, 3, 3, 8, five);
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(image.GetPixels()[0], 200); // 4 + 2 + 2 = 8 of 9
}

TEST(ImageFilterMedian, MatchesReferenceOnNoise)
{
    // A 5 x 5 image with r = 2 is exactly as large as its window and must still be filtered; one
    // pixel less in either direction is refused, as the next test shows.
    struct Case {
        const char* name;
        long w, h;
        int bpp;
        long r;
    } cases[] = {
        {"grey r1", 17, 9, 8, 1},      {"rgb r2", 23, 15, 24, 2},     {"rgba r3", 12, 12, 32, 3},
        {"exactly 2r+1", 5, 5, 24, 2}, {"wide, several stripes", 2100, 6, 8, 2},
        {"two stripes, larger radius", 1000, 17, 8, 8},
    };
    for (const Case& c : cases) {
        const long channels = c.bpp / 8;
        // The seed is made from width and radius, so each case gets different noise.
        const std::vector<uint8_t> px = Noise((size_t)(c.w * c.h * channels), (unsigned)(c.w * 31 + c.r));
        CQV_Image image;
        MakeImage(image, c.w, c.h, c.bpp, px);
        CQV_ImageFilterMedian2 filter;
        filter.SetRadius(c.r);
        ASSERT_TRUE(filter.ApplyInPlace(&image)) << c.name;
        EXPECT_EQ(Pixels(image), ReferenceMedian(px, c.w, c.h, channels, c.r)) << c.name;
    }
}

// Fault pinned: the constant-time median read outside the image when it was smaller than the window.
TEST(ImageFilterMedian, RefusesImagesSmallerThanTheWindow)
{
    // Radius 2 needs 5 pixels each way, so 4 is too few. The 300 x 300 image is larger than the
    // 257 x 257 window of radius 128, so its refusal is due to the radius: that window has 66049
    // values, more than 16 bits can count.
    struct Case {
        const char* name;
        long w, h, r;
        int bpp;
    } cases[] = {
        {"too narrow", 4, 10, 2, 24}, {"too low", 10, 4, 2, 24}, {"negative radius", 10, 10, -1, 24},
        {"depth 16", 10, 10, 1, 16},  {"radius beyond counters", 300, 300, 128, 8},
    };
    for (const Case& c : cases) {
        CQV_Image image;
        if (c.bpp == 16) {
            CQV_ImageFilterMedian2 filter;
            EXPECT_FALSE(filter.ApplyInPlace(&image)) << c.name; // no pixels at all
            continue;
        }
        const std::vector<uint8_t> px = Noise((size_t)(c.w * c.h * c.bpp / 8), 3);
        MakeImage(image, c.w, c.h, c.bpp, px);
        CQV_ImageFilterMedian2 filter;
        // Set on the member directly, so that -1 and 128 reach ApplyInPlace whatever SetRadius
        // does with them.
        filter.m_nRadius = c.r;
        EXPECT_FALSE(filter.ApplyInPlace(&image)) << c.name;
        // A refusal must come before the first write, leaving the pixels as they were.
        EXPECT_EQ(Pixels(image), px) << c.name;
    }
}

TEST(ImageFilterMedian, ShiftedWindowMedian)
{
    CQV_ImageFilterMedian filter; // default 20 tenths: 5 x 5
    CQV_Image small;
    const std::vector<uint8_t> px = Noise(4 * 10 * 3, 9);
    MakeImage(small, 4, 10, 24, px);
    EXPECT_FALSE(filter.ApplyInPlace(&small));
    EXPECT_EQ(Pixels(small), px);

    // 5 x 5 image: every output pixel sees the whole image, so each channel is its median.
    const std::vector<uint8_t> all = Noise(5 * 5 * 3, 11);
    CQV_Image image;
    MakeImage(image, 5, 5, 24, all);
    // At the border this filter moves its window inward instead of repeating edge pixels. With
    // repeated pixels, as in CQV_ImageFilterMedian2, the corners could have another median than
    // the centre.
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    for (int ch = 0; ch < 3; ++ch) {
        std::vector<uint8_t> values;
        for (int i = 0; i < 25; ++i)
            values.push_back(all[(size_t)(i * 3 + ch)]);
        std::sort(values.begin(), values.end());
        // Index 12 is the middle of the 25 sorted values.
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(image.GetPixels()[i * 3 + ch], values[12]) << "pixel " << i << " channel " << ch;
    }

    CQV_Image rgba;
    MakeImage(rgba, 6, 6, 32, std::vector<uint8_t>(144, 1));
    EXPECT_FALSE(filter.ApplyInPlace(&rgba)); // three-byte pixels only
}

TEST(ImageFilterMedian, SharpenUniformGreyIsUnchanged)
{
    CQV_Image image;
    const std::vector<uint8_t> grey(12 * 9 * 3, 120);
    MakeImage(image, 12, 9, 24, grey);
    CQV_ImageFilterSharpen filter;
    EXPECT_TRUE(filter.ApplyInPlace(&image));
    EXPECT_EQ(Pixels(image), grey);
}

TEST(ImageFilterMedian, SharpenSmallImages)
{
    struct Case {
        const char* name;
        long w, h;
        bool changes;
    } cases[] = {
        {"1 wide", 1, 8, false}, {"2 wide", 2, 8, false}, {"4 high", 8, 4, false}, {"3 x 3", 3, 3, true},
    };
    // Sharpening reports success even where it leaves the image alone. The limit is not simply a
    // smallest size: 8 x 4 stays unchanged while 3 x 3 is altered.
    for (const Case& c : cases) {
        CQV_Image image;
        std::vector<uint8_t> px((size_t)(c.w * c.h * 3), 100);
        px[0] = 250; // one bright corner channel
        MakeImage(image, c.w, c.h, 24, px);
        CQV_ImageFilterSharpen filter;
        EXPECT_TRUE(filter.ApplyInPlace(&image)) << c.name;
        EXPECT_EQ(Pixels(image) != px, c.changes) << c.name;
    }
}

TEST(ImageFilterMedian, SharpenKernelWeights)
{
    // A single bright pixel in flat grey shows the normalised kernel: centre 1.517068,
    // edge neighbours -0.088830, diagonals -0.032679.
    CQV_Image image;
    std::vector<uint8_t> px(9 * 9 * 3, 100);
    px[(4 * 9 + 4) * 3] = 200;
    MakeImage(image, 9, 9, 24, px);
    CQV_ImageFilterSharpen filter;
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    const auto red = [&](int x, int y) { return image.GetPixels()[(y * 9 + x) * 3]; };
    // The flat 100 passes through a kernel of sum 1 unchanged, and the extra 100 of the bright
    // pixel adds its weight. That gives 251.7, 91.1 and 96.7, which become 252, 91 and 97 after
    // adding 0.5 and cutting.
    EXPECT_EQ(red(4, 4), (int)(100 + 100 * 1.517068 + 0.5));
    EXPECT_EQ(red(5, 4), (int)(100 - 100 * 0.088830 + 0.5));
    EXPECT_EQ(red(5, 5), (int)(100 - 100 * 0.032679 + 0.5));
    // Only the first channel was raised, so the second must not pick up anything from it.
    EXPECT_EQ(image.GetPixels()[(4 * 9 + 4) * 3 + 1], 100);
}

TEST(ImageFilterMedian, ConvolveRules)
{
    CQV_Image image;
    MakeImage(image, 3, 3, 24, std::vector<uint8_t>(27, 10));
    const double even[4] = {1, 1, 1, 1};
    // The kernel width must be odd, and below, a width of 5 does not fit an image of 3 x 3.
    EXPECT_FALSE(QV_ConvolveImage(&image, 2, even));
    const double big[25] = {};
    EXPECT_FALSE(QV_ConvolveImage(&image, 5, big));
    // A kernel summing below 1 is not normalised; positive weights are not limited.
    const double box[9] = {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    // The weights sum to 0.9; with normalising the result would stay 10. Byte 13 is the second
    // channel of the centre pixel, 4 * 3 + 1.
    ASSERT_TRUE(QV_ConvolveImage(&image, 3, box));
    EXPECT_EQ(image.GetPixels()[13], 9); // 10 x 0.9 + 0.5
    CQV_Image grey;
    MakeImage(grey, 3, 3, 8, std::vector<uint8_t>(9, 1));
    EXPECT_FALSE(QV_ConvolveImage(&grey, 3, box)); // depth refused
}

TEST(ImageFilterMedian, CopyPixelBlockClampsOutside)
{
    CQV_Image image;
    MakeImage(image, 2, 1, 24, {1, 2, 3, 4, 5, 6});
    // The block has four bytes per pixel although the image has three, and the added byte is 0. It
    // starts at (-1, -1), so image pixel (0, 0) itself lies in block row 1, column 1, at byte 4 *
    // 4 + 4.
    uint8_t* block = QV_CopyPixelBlock(&image, -1, -1, 4, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 1);       // (-1, -1) takes the nearest pixel (0, 0)
    EXPECT_EQ(block[3 * 4], 4);   // (2, -1) takes (1, 0)
    EXPECT_EQ(block[4 * 4 + 4 + 2], 3);
    EXPECT_EQ(block[3], 0);
    // The block is allocated for the caller, who frees it with delete[]. A width of zero gives a
    // null pointer instead.
    delete[] block;
    EXPECT_EQ(QV_CopyPixelBlock(&image, 0, 0, 0, 1), nullptr);
}

} // namespace
