/*
 * Checks that TIFF files written from raw pixels or from a CQV_Image carry the expected tags, and
 * that the reader returns the right pixels or refuses a damaged file. Written files are examined
 * twice: through libtiff directly for the tags, then through CQV_ImageTiff for the pixels. The
 * failure tests damage a good file's bytes and load the result into an object that already holds a
 * 1 x 1 picture, which must still be there afterwards.
 */
#include "toolkit/graphics/CQV_ImageTiff.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <tiffio.h>

#include "PictureTestUtil_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// The zeros stand for a tag that was not found or a file that did not open, since libtiff leaves
// the target alone when a tag is absent. TIFFGetField takes untyped arguments, so the width of
// each field must match its tag.
struct TiffTags {
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, fillOrder = 0, unit = 0, extraCount = 0;
    float xres = 0, yres = 0;
    bool hasExtra = false;
};

TiffTags ReadTags(const std::string& path)
{
    TiffTags t;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return t;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
    TIFFGetField(tif, TIFFTAG_FILLORDER, &t.fillOrder);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &t.unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &t.yres);
    // The array belongs to libtiff and goes away with TIFFClose, so only its count is kept.
    uint16_t* extra = nullptr;
    t.hasExtra = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &t.extraCount, &extra) && t.extraCount > 0;
    TIFFClose(tif);
    return t;
}

} // namespace

TEST(CQV_ImageTiff, WritesTheTagsAndReadsBack)
{
    PictureTestDir dir;
    // Two rows: red over blue, 3 pixels wide.
    const uint8_t rgb[2 * 3 * 3] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    const std::string path = dir / "rgb.tiff";
    ASSERT_TRUE(QV_WriteTiffFile(3, 2, 24, 300, rgb, CQV_Path(path)));
    const TiffTags t = ReadTags(path);
    EXPECT_EQ(t.samples, 3);
    EXPECT_EQ(t.fillOrder, FILLORDER_LSB2MSB);
    EXPECT_EQ(t.unit, RESUNIT_INCH);
    EXPECT_EQ(t.xres, 300.0f);
    EXPECT_EQ(t.yres, 300.0f);
    CQV_ImageTiff image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(path)));
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    EXPECT_EQ(image.GetDpiX(), 72u); // the file's resolution is not taken
    const uint8_t* top = image.GetPixelPtr(1, 0);
    const uint8_t* bottom = image.GetPixelPtr(1, 1);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[3], 255);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
}

TEST(CQV_ImageTiff, ThirtyTwoBitsWithoutExtraSamples)
{
    PictureTestDir dir;
    const uint8_t rgba[4] = {10, 20, 30, 40};
    const std::string path = dir / "rgba.tiff";
    ASSERT_TRUE(QV_WriteTiffFile(1, 1, 32, 72, rgba, CQV_Path(path)));
    const TiffTags t = ReadTags(path);
    EXPECT_EQ(t.samples, 4);
    // The fourth sample is written without a tag saying what it means.
    EXPECT_FALSE(t.hasExtra);
    CQV_ImageTiff image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(path)));
    // Colours are not scaled by the fourth sample: 10 x 40 / 255 would be below 2. These values
    // also show the bit order, as 10 and 30 with their bits reversed would read 80 and 120, while
    // 255 and 0 look the same either way.
    EXPECT_EQ(image.GetPixels()[0], 10);
    EXPECT_EQ(image.GetPixels()[2], 30);

    CQV_Image source;
    source.Create(2, 2, 24);
    source.SetDpi(150, 150);
    ASSERT_TRUE(QV_SaveImageTiff(source, CQV_Path(path)));
    EXPECT_EQ(ReadTags(path).xres, 150.0f);
    // Eight bits per pixel is refused in a writable place, and the next call fails for its missing
    // folder alone.
    EXPECT_FALSE(QV_WriteTiffFile(1, 1, 8, 72, rgba, CQV_Path(path)));
    EXPECT_FALSE(QV_WriteTiffFile(1, 1, 24, 72, rgba, CQV_Path(dir / "no/folder/x.tiff")));
}

TEST(CQV_ImageTiff, BrokenFilesFail)
{
    // Fault pinned: libtiff read errors were reported as a successful load.
    PictureTestDir dir;
    std::vector<uint8_t> rgb(40 * 30 * 3, 99);
    const std::string path = dir / "good.tiff";
    ASSERT_TRUE(QV_WriteTiffFile(40, 30, 24, 72, rgb.data(), CQV_Path(path)));
    const QV_Bytes good = ReadBytes(path);
    auto cases = BrokenVariants(good);
    QV_Bytes junk = good;
    junk[0] = 'X';
    cases.push_back({"byte-order mark destroyed", junk});
    // Strip data moved past the end of the file: the header opens, the pixels cannot be read.
    QV_Bytes lost = good;
    // Bytes 4 to 7 of the header give the position of the directory, low byte first. The directory
    // starts with a 2-byte count, followed by entries of 12 bytes: tag, type, count, and the value
    // at offset 8.
    const uint32_t ifd = lost[4] | lost[5] << 8 | lost[6] << 16 | (uint32_t)lost[7] << 24;
    const int entries = lost[ifd] | lost[ifd + 1] << 8;
    for (int i = 0; i < entries; ++i) {
        const size_t e = ifd + 2 + 12 * (size_t)i;
        if ((lost[e] | lost[e + 1] << 8) == TIFFTAG_STRIPOFFSETS) {
            // The value becomes 0x7FFFFF00, far beyond this small file. That holds whether the
            // entry stores the strip position itself or the position of a list of them.
            lost[e + 8] = 0x00;
            lost[e + 9] = 0xFF;
            lost[e + 10] = 0xFF;
            lost[e + 11] = 0x7F;
        }
    }
    cases.push_back({"strip past the end", lost});
    for (const auto& c : cases) {
        CQV_ImageTiff image;
        // The good file is 40 pixels wide, so a width of 1 after the call shows that the failed
        // load left the old picture in place.
        image.Create(1, 1, 24);
        EXPECT_FALSE(image.LoadFile(CQV_Path(dir.Write("bad.tiff", c.second)))) << c.first;
        EXPECT_EQ(image.GetWidth(), 1u) << c.first;
    }
}

// Regression: a file with its directory first and several strips, cut short,
// loaded as a success with black rows.
TEST(CQV_ImageTiff, FileCutShortInItsStripsFails)
{
    PictureTestDir dir;
    const QV_Bytes whole = MakeStripsFirstTiff(8, 16, 2, 200);
    CQV_ImageTiff image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("whole.tiff", whole))));
    EXPECT_EQ(image.GetHeight(), 16u);
    // This pixel is in the last row, so the intact file is shown to load down to its end.
    EXPECT_EQ(image.GetPixelPtr(7, 15)[0], 200);
    // Drops the last 64 bytes. The directory at the front stays readable, so the failure has to
    // come from the strips.
    const QV_Bytes cut(whole.begin(), whole.end() - 8 * 8);
    CQV_ImageTiff cutImage;
    cutImage.Create(1, 1, 24);
    EXPECT_FALSE(cutImage.LoadFile(CQV_Path(dir.Write("cut.tiff", cut))));
    EXPECT_EQ(cutImage.GetWidth(), 1u);
}

// Regression: TIFF pictures had no alpha-first drawing context.
TEST(CQV_ImageTiff, ArgbContextOfAThirtyTwoBitPicture)
{
    PictureTestDir dir;
    CQV_ImageTiff image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("g.tiff", MakeStripsFirstTiff(2, 2, 1, 60)))));
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    uint8_t* buffer = nullptr;
    cairo_t* cr = image.CreateArgbContext(&buffer);
    ASSERT_NE(cr, nullptr);
    ASSERT_NE(buffer, nullptr);
    // On a little-endian machine the word's lowest byte comes first, which puts blue at 0 and
    // alpha at 3.
    EXPECT_EQ(buffer[0], 60); // blue of a native A R G B word
    EXPECT_EQ(buffer[3], 255);
    cairo_destroy(cr);
    delete[] buffer;
    // A picture that was never loaded gives no context.
    CQV_ImageTiff none;
    EXPECT_EQ(none.CreateArgbContext(&buffer), nullptr);
}
