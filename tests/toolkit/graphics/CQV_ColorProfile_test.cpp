/*
 * Checks how pixels become RGB through a colour profile, and what happens when no profile fits.
 * OpenProfile comes first where a profile is wanted, then CreateTransform settles on an lcms
 * transform or a plain fallback function, and Transform converts the pixels. In these tests
 * Transform returns true only when an lcms transform did the work, yet it writes output in the
 * false cases as well. The last two tests run the same choice from end to end on CMYK JPEG
 * fixtures, one with an embedded profile and one without.
 */
#include "toolkit/graphics/CQV_ColorProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <lcms2.h>
#include <string>

#include "PictureTestUtil_p.h"
#include "tests/support/IccProfileBytes.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

// Ghostscript's CMYK output profile, the profile the JPEG fixtures carry.
const char* const kColorProfileTestCmykIcc = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

QV_Bytes ColorProfileTestSrgbBytes()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    return mivora_test::SaveAndCloseProfile(p);
}

struct ColorProfilePlainCase {
    const char* name;
    uint8_t c, m, y, k;
    uint8_t r, g, b;
};

// Each channel comes out as 255 minus its ink minus black, held at zero. In the last row red is
// 255 - 100 - 200 = -45, stored as 0, while green and blue are 255 - 0 - 200 = 55. Multiplying the
// two factors instead would give red 155 * 55 / 255, about 33, so that row tells the two formulas
// apart.
const ColorProfilePlainCase kColorProfilePlainCases[] = {
    {"NoInkIsWhite", 0, 0, 0, 0, 255, 255, 255},
    {"FullCyan", 255, 0, 0, 0, 0, 255, 255},
    {"FullBlackIsBlack", 0, 0, 0, 255, 0, 0, 0},
    {"BlackWithInkIsBlack", 40, 80, 120, 255, 0, 0, 0},
    {"RedClampedAtZero", 100, 0, 0, 200, 0, 55, 55},
};

TEST(CQV_ColorProfile, WithoutAProfileCmykConvertsByThePlainFormula)
{
    CQV_ColorProfile profile;
    ASSERT_TRUE(profile.CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB));
    // Success here does not mean lcms is in use: a CMYK source without a profile leaves the
    // transform null and sets the fallback.
    EXPECT_EQ(profile.m_hTransform, nullptr);
    EXPECT_NE(profile.m_pfnFallback, nullptr);
    for (const auto& c : kColorProfilePlainCases) {
        const uint8_t cmyk[4] = {c.c, c.m, c.y, c.k};
        uint8_t rgb[3] = {9, 9, 9};
        EXPECT_FALSE(profile.Transform(cmyk, rgb, 1)) << c.name;
        EXPECT_EQ(rgb[0], c.r) << c.name;
        EXPECT_EQ(rgb[1], c.g) << c.name;
        EXPECT_EQ(rgb[2], c.b) << c.name;
    }
    // The formula converts the first pixel only; callers pass one at a time.
    const uint8_t two[8] = {255, 0, 0, 0, 0, 0, 0, 0};
    uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    profile.Transform(two, out, 2);
    EXPECT_EQ(out[0], 0);
    // The second pixel has no ink and would give red 255 if converted; it keeps its filler even
    // though the count was 2.
    EXPECT_EQ(out[3], 9);
}

// Fault pinned: without a transform the caller's buffer kept whatever it held.
TEST(CQV_ColorProfile, WithoutATransformTheOutputIsStillDefined)
{
    CQV_ColorProfile none;
    const uint8_t rgbIn[6] = {10, 20, 30, 40, 50, 60};
    uint8_t out[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(none.Transform(rgbIn, out, 2));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(6, 0)) << "nothing asked: black";

    CQV_ColorProfile rgb;
    // The call reports failure but still has an effect: the next Transform copies the pixels,
    // whereas the object above, which skipped the call, writes zeros.
    EXPECT_FALSE(rgb.CreateTransform(COLORPROFILE_RGB, COLORPROFILE_RGB));
    EXPECT_FALSE(rgb.Transform(rgbIn, out, 2));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(rgbIn, rgbIn + 6)) << "RGB is copied";

    CQV_ColorProfile grey;
    EXPECT_FALSE(grey.CreateTransform(COLORPROFILE_GRAY, COLORPROFILE_RGB));
    const uint8_t greyIn[2] = {5, 200};
    EXPECT_FALSE(grey.Transform(greyIn, out, 2));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>({5, 5, 5, 200, 200, 200}))
        << "grey is replicated";
}

TEST(CQV_ColorProfile, AnRgbProfileOnCmykDataFallsBack)
{
    const QV_Bytes srgb = ColorProfileTestSrgbBytes();
    CQV_ColorProfile profile;
    ASSERT_TRUE(profile.OpenProfile(srgb.data(), srgb.size()));
    ASSERT_TRUE(profile.CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB));
    // The opened profile describes three channels and the data has four, so lcms is not used.
    // CreateTransform still succeeds because the plain formula takes over, giving the same 0, 55,
    // 55 as in the table above.
    EXPECT_EQ(profile.m_hTransform, nullptr);
    const uint8_t cmyk[4] = {100, 0, 0, 200};
    uint8_t rgb[3] = {1, 1, 1};
    EXPECT_FALSE(profile.Transform(cmyk, rgb, 1));
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 55);
    EXPECT_EQ(rgb[2], 55);
    // The same profile on RGB data is used.
    CQV_ColorProfile same;
    ASSERT_TRUE(same.OpenProfile(srgb.data(), srgb.size()));
    EXPECT_TRUE(same.CreateTransform(COLORPROFILE_RGB, COLORPROFILE_RGB));
    const uint8_t in[3] = {12, 130, 250};
    EXPECT_TRUE(same.Transform(in, rgb, 1));
    // An sRGB source should come back nearly unchanged; the slack of one level allows for rounding
    // in lcms.
    EXPECT_NEAR(rgb[0], 12, 1);
    EXPECT_NEAR(rgb[1], 130, 1);
    EXPECT_NEAR(rgb[2], 250, 1);
}

TEST(CQV_ColorProfile, UnreadableBytesOpenNothing)
{
    CQV_ColorProfile profile;
    EXPECT_FALSE(profile.OpenProfile("junk", 4));
    EXPECT_FALSE(profile.OpenProfile(nullptr, 10));
    EXPECT_EQ(profile.m_hProfile, nullptr);
    // Failing to open a profile does not block CMYK conversion, which falls back as if none had
    // been given.
    EXPECT_TRUE(profile.CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB));
    EXPECT_EQ(profile.m_hTransform, nullptr);
}

// Fault pinned: opening a second profile leaked the first. The leak checker of the
// sanitizer build fails this program if a handle is left.
TEST(CQV_ColorProfile, CloseTwiceAndOpenTwiceLeaveNothingBehind)
{
    const QV_Bytes cmykIcc = ReadBytes(kColorProfileTestCmykIcc);
    ASSERT_FALSE(cmykIcc.empty()) << kColorProfileTestCmykIcc;
    const QV_Bytes srgb = ColorProfileTestSrgbBytes();
    CQV_ColorProfile profile;
    ASSERT_TRUE(profile.OpenProfile(srgb.data(), srgb.size()));
    ASSERT_TRUE(profile.CreateTransform(COLORPROFILE_RGB, COLORPROFILE_RGB));
    // Reopens without calling Close in between, so OpenProfile itself has to release the earlier
    // profile and its transform.
    ASSERT_TRUE(profile.OpenProfile(cmykIcc.data(), cmykIcc.size()));
    EXPECT_EQ(profile.m_hTransform, nullptr) << "the earlier profile's transform went with it";
    ASSERT_TRUE(profile.CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB));
    EXPECT_NE(profile.m_hTransform, nullptr);
    EXPECT_TRUE(profile.CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB)) << "a second transform replaces the first";
    EXPECT_TRUE(profile.Close());
    EXPECT_EQ(profile.m_hProfile, nullptr);
    EXPECT_EQ(profile.m_hOutputProfile, nullptr);
    EXPECT_EQ(profile.m_hTransform, nullptr);
    // Closing an already closed object succeeds, so a caller need not track whether one is open.
    EXPECT_TRUE(profile.Close());
    // The fallback survives Close, as the plain conversion still applies.
    EXPECT_EQ(profile.m_pfnFallback, nullptr);
}

// Our decode against liblcms2-utils' jpgicc, both from the same ImageMagick file carrying
// Ghostscript's CMYK profile; the fixture script holds how both were made.
TEST(CQV_ColorProfile, CmykJpegWithProfileDecodesAsJpgiccDoes)
{
    const QV_Bytes expected = ReadBytes(PictureFixture("cmyk_profile_jpgicc.rgb"));
    ASSERT_EQ(expected.size(), 64u * 48u * 3u);
    CQV_ImageJpg image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(PictureFixture("cmyk_profile.jpg"))));
    ASSERT_EQ(image.GetWidth(), 64u);
    ASSERT_EQ(image.GetHeight(), 48u);
    CQV_MediaImporterJpg importer;
    ASSERT_TRUE(importer.Load(CQV_Path(PictureFixture("cmyk_profile.jpg"))));
    CQV_Image imported;
    // The importer is asked for 32 bits a pixel, and only the first three bytes are compared
    // because the reference has no fourth channel.
    ASSERT_TRUE(importer.GetImage(0, &imported, nullptr, 32));
    int worst = 0, worstImported = 0;
    for (long y = 0; y < 48; ++y) {
        for (long x = 0; x < 64; ++x) {
            const uint8_t* p = image.GetPixelPtr(x, y);
            const uint8_t* q = imported.GetPixelPtr(x, y);
            const uint8_t* e = &expected[size_t(y * 64 + x) * 3];
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int(p[c]) - int(e[c])));
                worstImported = std::max(worstImported, std::abs(int(q[c]) - int(e[c])));
            }
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_LE(worstImported, 1);
    // The formula would give pure cyan for the second block; the profile's cyan is duller.
    const uint8_t* cyan = image.GetPixelPtr(16 + 8, 8);
    // With no magenta and no black the formula would leave green at 255, so a value under 240
    // shows that the profile was applied.
    EXPECT_LT(cyan[1], 240);
}

// ImageMagick writes CMYK JPEGs inverted with an Adobe segment: read without inverting,
// no ink would come out black.
TEST(CQV_ColorProfile, CmykJpegWithoutProfileIsInvertedThenConvertedPlainly)
{
    CQV_ImageJpg image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(PictureFixture("cmyk_noprofile.jpg"))));
    struct Block {
        const char* name;
        long col, row;
        int r, g, b;
    } blocks[] = {{"NoInkIsWhite", 0, 0, 255, 255, 255},
                  {"FullCyan", 1, 0, 0, 255, 255},
                  {"FullBlackIsBlack", 0, 1, 0, 0, 0},
                  {"RedClampedAtZero", 1, 1, 0, 55, 55}};
    for (const Block& b : blocks) {
        // Blocks are 16 pixels square and sampled at the centre, clear of the blurring JPEG leaves
        // at edges; column 1, row 1 is read at (24, 24).
        const uint8_t* p = image.GetPixelPtr(b.col * 16 + 8, b.row * 16 + 8);
        EXPECT_NEAR(p[0], b.r, 1) << b.name;
        EXPECT_NEAR(p[1], b.g, 1) << b.name;
        EXPECT_NEAR(p[2], b.b, 1) << b.name;
    }
}

} // namespace
