/*
 * Checks the PNG reader, the in-memory encoder and the file writers against small fixture pictures
 * and against one another. Data goes two ways: fixtures and hand-made streams are loaded into a
 * CQV_ImagePng and compared with known bytes, and pictures built in memory are written out and
 * loaded again. A loaded 32-bit picture holds R, G, B, A with the colours premultiplied by alpha,
 * so expected values are given in that form. Several tests load twice into one object, which also
 * shows that the second load replaces what the first one left.
 */
#include "toolkit/graphics/CQV_ImagePng.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "tests/support/TestTempDir.h"

namespace {

std::string Fixture(const char* name) { return std::string(MIVORA_TEST_DATA) + "/" + name; }

// A file that cannot be opened gives an empty vector and no error, so a missing fixture shows up
// only in what the caller does with the bytes.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder per test, removed with its files.
using mivora_test::TempDir;

// Takes the whole buffer, so a comparison covers its length too: row padding would show up as
// extra bytes.
std::vector<uint8_t> PngPixels(const CQV_Image& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteLength());
}

TEST(ImagePng, SixteenBitRgbaLoadsPremultiplied)
{
    CQV_ImagePng image;
    ASSERT_TRUE(image.LoadFromFile(Fixture("rgba16.png").c_str()));
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    // The first pixel has alpha 128, so its colours are already scaled by about a half: a stored
    // red of 200, for instance, gives 200 x 128 / 255 = 100. The second is opaque and keeps its
    // colours.
    EXPECT_EQ(PngPixels(image), (std::vector<uint8_t>{100, 50, 25, 128, 10, 20, 30, 255}));
    EXPECT_EQ(image.GetAlphaAt(0, 0), 128);
    EXPECT_EQ(image.GetAlphaAt(1, 0), 255);
    // The picture is two pixels wide, so x = 2 and x = -1 lie just outside it. Alpha there reads
    // as 0.
    EXPECT_EQ(image.GetAlphaAt(2, 0), 0);
    EXPECT_EQ(image.GetAlphaAt(-1, 0), 0);
    EXPECT_EQ(image.m_nRequestedDepth, 32);
    EXPECT_TRUE(image.HasAlpha());
}

TEST(ImagePng, ColourTypesTable)
{
    // depth is what the caller asks for, with 0 leaving the choice to the reader; bits is what
    // must come out. grey.png is listed twice for that reason: 24 bits when nothing is asked, and
    // 32 bits with alpha filled in as 255 when 32 is asked.
    struct Case {
        const char* name;
        long depth;
        int bits;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"palette_trns.png", 0, 32, {128, 0, 0, 128, 0, 255, 0, 255}},
        {"palette.png", 0, 24, {255, 0, 0, 0, 255, 0}},
        {"grey.png", 0, 24, {0x40, 0x40, 0x40, 0xC0, 0xC0, 0xC0}},
        {"grey.png", 32, 32, {0x40, 0x40, 0x40, 255, 0xC0, 0xC0, 0xC0, 255}},
        {"bkgd.png", 0, 24, {255, 255, 255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = ReadAll(Fixture(c.name));
        CQV_ImagePng image;
        ASSERT_TRUE(image.LoadFromMemory(bytes.data(), bytes.size(), c.depth)) << c.name;
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(PngPixels(image), c.pixels) << c.name;
        // After a load the field holds the depth that resulted, even where 0 was passed in, hence
        // the comparison with bits and not with depth.
        EXPECT_EQ(image.m_nRequestedDepth, c.bits) << c.name;
    }
}

TEST(ImagePng, BackgroundColourIsKept)
{
    CQV_ImagePng image;
    ASSERT_TRUE(image.LoadFromFile(Fixture("bkgd.png").c_str()));
    ASSERT_NE(image.GetBackgroundColor(), nullptr);
    EXPECT_EQ(image.GetBackgroundColor()[0], 255);
    EXPECT_EQ(image.GetBackgroundColor()[2], 255);
    // This file carries no background colour, so the pointer must go back to null; otherwise the
    // previous picture's colour would be reported for this one.
    ASSERT_TRUE(image.LoadFromFile(Fixture("grey.png").c_str()));
    EXPECT_EQ(image.GetBackgroundColor(), nullptr);
}

TEST(ImagePng, ResolutionFromPhys)
{
    CQV_ImagePng image;
    ASSERT_TRUE(image.LoadFromFile(Fixture("phys300.png").c_str()));
    EXPECT_EQ(image.GetDpiX(), 300u);
    EXPECT_EQ(image.GetDpiY(), 72u);
    // A pHYs chunk without a unit gives only the pixel shape, so both axes fall back to 72. The
    // 300 left by the first load must not survive.
    ASSERT_TRUE(image.LoadFromFile(Fixture("phys_nounit.png").c_str()));
    EXPECT_EQ(image.GetDpiX(), 72u);
    EXPECT_EQ(image.GetDpiY(), 72u);
}

TEST(ImagePng, RoundTripKeepsPixelsAndResolution)
{
    // The file stores whole pixels per metre, so the reader has to round on the way back: 300 dpi
    // is stored as 11811, which is 299.9994 dpi, and cutting off the fraction would give 299.
    for (unsigned long dpi : {72ul, 96ul, 300ul, 600ul}) {
        CQV_Image image;
        const std::vector<uint8_t> px = {1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 255, 0, 0, 0, 0};
        ASSERT_TRUE(image.Create(2, 2, 32, const_cast<uint8_t*>(px.data()), true));
        image.SetDpi(dpi, dpi);
        size_t count = 0;
        // The caller owns the returned array and releases it with delete[]. That happens before
        // the checks below, so the loaded picture must not depend on the encoded bytes.
        uint8_t* bytes = QV_EncodeImagePng(image, &count);
        ASSERT_NE(bytes, nullptr);

        CQV_ImagePng back;
        ASSERT_TRUE(back.LoadFromMemory(bytes, count, 0));
        delete[] bytes;
        EXPECT_EQ(back.GetDpiX(), dpi);
        EXPECT_EQ(back.GetDpiY(), dpi);
        ASSERT_EQ(back.GetBitsPerPixel(), 32);
        // Opaque pixels come back as they were; others premultiplied by the reader.
        EXPECT_EQ(back.GetPixels()[8], 9);
        EXPECT_EQ(back.GetPixels()[11], 255);
        EXPECT_EQ(back.GetPixels()[3], 4);
        EXPECT_EQ(back.GetPixels()[0], 0); // 1 x 4 / 255
        EXPECT_EQ(back.GetPixels()[15], 0);
    }
}

TEST(ImagePng, PhysValuesPerMetre)
{
    // One inch is 0.0254 m and the result is rounded to the nearest whole number: 72 / 0.0254 =
    // 2834.6 becomes 2835, while 300 / 0.0254 = 11811.02 becomes 11811.
    struct Case {
        unsigned long dpi;
        png_uint_32 perMetre;
    } cases[] = {{72, 2835}, {96, 3780}, {300, 11811}, {600, 23622}};
    for (const Case& c : cases) {
        CQV_Image image;
        ASSERT_TRUE(image.Create(1, 1, 24));
        image.SetDpi(c.dpi, c.dpi);
        size_t count = 0;
        uint8_t* bytes = QV_EncodeImagePng(image, &count);
        ASSERT_NE(bytes, nullptr);
        const std::string data(reinterpret_cast<char*>(bytes), count);
        delete[] bytes;
        const size_t at = data.find("pHYs");
        ASSERT_NE(at, std::string::npos);
        // The horizontal value follows the four letters of the chunk type, high byte first. For 72
        // dpi the bytes are 0, 0, 11, 19, and 11 x 256 + 19 = 2835.
        const uint8_t* v = reinterpret_cast<const uint8_t*>(data.data() + at + 4);
        const png_uint_32 x = (png_uint_32)v[0] << 24 | v[1] << 16 | v[2] << 8 | v[3];
        EXPECT_EQ(x, c.perMetre) << c.dpi;
    }
}

TEST(ImagePng, FileWriterWritesGreyAsRgbWithoutPhys)
{
    TempDir dir;
    const std::string path = dir.File("grey.png");
    const uint8_t grey[2] = {10, 200};
    // Eight bits without a palette means grey, and the writer repeats the value in three channels,
    // so 10 becomes 10, 10, 10. The call takes no resolution, so there is none to store.
    ASSERT_TRUE(QV_WritePngFile(2, 1, 8, grey, path.c_str(), nullptr, 0));
    const std::vector<uint8_t> bytes = ReadAll(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("pHYs"), std::string::npos);
    CQV_ImagePng back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), bytes.size(), 0));
    EXPECT_EQ(back.m_nColorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(PngPixels(back), (std::vector<uint8_t>{10, 10, 10, 200, 200, 200}));
}

TEST(ImagePng, FileWriterPaletteUsesBgrEntries)
{
    TempDir dir;
    const std::string path = dir.File("pal.png");
    const uint8_t palette[8] = {0, 0, 255, 0, 255, 0, 0, 0}; // red, then blue
    // Entries are four bytes apart with blue first. Index 1 picks blue and index 0 red, which the
    // reader returns in R, G, B order as 0, 0, 255 and 255, 0, 0.
    const uint8_t indices[2] = {1, 0};
    ASSERT_TRUE(QV_WritePngFile(2, 1, 8, indices, path.c_str(), palette, 2));
    CQV_ImagePng back;
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    EXPECT_EQ(back.m_nColorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(PngPixels(back), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST(ImagePng, SaveImageThenLoad)
{
    TempDir dir;
    CQV_Image image;
    // Six different values make a swapped channel or row visible. With one pixel per row, the full
    // comparison also shows that the 3-byte rows are not padded.
    const std::vector<uint8_t> px = {5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(image.Create(1, 2, 24, const_cast<uint8_t*>(px.data()), true));
    const std::string path = dir.File("rgb.png");
    ASSERT_TRUE(QV_SaveImagePng(image, path.c_str()));
    CQV_ImagePng back;
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    EXPECT_EQ(PngPixels(back), px);
}

TEST(ImagePng, RefusedInput)
{
    const std::vector<uint8_t> truncated = ReadAll(Fixture("truncated.png"));
    const std::vector<uint8_t> huge = ReadAll(Fixture("huge_header.png"));
    const std::vector<uint8_t> good = ReadAll(Fixture("grey.png"));
    const uint8_t notPng[12] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    // Each entry is meant to fail for its own reason. The null pointer comes with a non-zero
    // length, 7 is one byte short of the PNG signature, and 33 bytes are the 8-byte signature plus
    // the 25-byte IHDR chunk, so the header is whole but no pixel data follows.
    struct Case {
        const char* name;
        const uint8_t* data;
        size_t length;
    } cases[] = {
        {"null", nullptr, 10},
        {"fewer than 8 bytes", good.data(), 7},
        {"not a signature", notPng, sizeof notPng},
        {"truncated stream", truncated.data(), truncated.size()},
        {"header only", good.data(), 33},
        {"size beyond the cap", huge.data(), huge.size()},
    };
    for (const Case& c : cases) {
        CQV_ImagePng image;
        EXPECT_FALSE(image.LoadFromMemory(c.data, c.length, 0)) << c.name;
    }
}

namespace {

// libpng calls this for each piece of output; the io pointer is the vector handed to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A complete, blank 1-bit grey picture: a few kilobytes for many megapixels.
std::vector<uint8_t> BlankBilevelPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The empty result tells the caller that no
    // picture was made.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    // One bit per pixel, rounded up to whole bytes: a width of 16385 needs 2049. The same row is
    // written for the full height, so the unpacked picture is never held in memory.
    std::vector<uint8_t> row((width + 7) / 8, 0);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

// Regression: the PNG reader allowed 2^30 pixels where every other decoder stops
// at 2^28.
TEST(ImagePng, SameSizeCapAsEveryOtherDecoder)
{
    // 16384 x 16384 is exactly 2^28, so one more column goes 16384 pixels over. The small picture
    // below shows that the 1-bit format itself is accepted.
    const std::vector<uint8_t> over = BlankBilevelPng(16385, 16384);
    ASSERT_FALSE(over.empty());
    CQV_ImagePng image;
    EXPECT_FALSE(image.LoadFromMemory(over.data(), over.size(), 0));
    const std::vector<uint8_t> fits = BlankBilevelPng(64, 64);
    EXPECT_TRUE(image.LoadFromMemory(fits.data(), fits.size(), 0));
}

// Fault pinned: the memory decoder had no length and read past the end of embedded data.
TEST(ImagePng, MemoryDecoderStopsAtTheGivenLength)
{
    const std::vector<uint8_t> good = ReadAll(Fixture("grey.png"));
    // The stream cut before IEND, inside a buffer that goes on with other bytes.
    std::vector<uint8_t> buffer(good.begin(), good.end() - 12);
    const size_t length = buffer.size();
    // Puts the 12-byte IEND chunk back, so the buffer is the whole file again. The first load is
    // told of 32 bytes fewer, though the rest lies right behind them: a reader that ran on would
    // find a valid stream and succeed.
    buffer.insert(buffer.end(), good.end() - 12, good.end());
    CQV_ImagePng image;
    EXPECT_FALSE(image.LoadFromMemory(buffer.data(), length - 20, 0));
    EXPECT_TRUE(image.LoadFromMemory(buffer.data(), buffer.size(), 0));
}

TEST(ImagePng, MissingFileAndEmptyImage)
{
    CQV_ImagePng image;
    EXPECT_FALSE(image.LoadFromFile("/nonexistent/x.png"));
    CQV_Image empty;
    size_t count = 7;
    EXPECT_EQ(QV_EncodeImagePng(empty, &count), nullptr);
    EXPECT_FALSE(QV_SaveImagePng(empty, "/tmp/never-written.png"));
}

// Fault pinned: a failed write left a half-written file in place of the old one.
TEST(ImagePng, FailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("keep.png");
    {
        // The inner block closes the stream, so the old content is on disk before the writer runs.
        std::ofstream out(path);
        out << "old";
    }
    const uint8_t indices[1] = {0};
    const uint8_t palette[4] = {0, 0, 0, 0};
    EXPECT_FALSE(QV_WritePngFile(1, 1, 24, indices, path.c_str(), palette, 1)); // palette needs 8-bit
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(QV_WritePngFile(1, 1, 24, indices, (dir.path + "/no/such/folder.png").c_str(), nullptr, 0));
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path + "' | wc -l) -eq 1").c_str()), 0);
}

TEST(ImagePng, ArgbContextOnlyForThirtyTwoBits)
{
    CQV_ImagePng image;
    ASSERT_TRUE(image.LoadFromFile(Fixture("grey.png").c_str()));
    uint8_t* buffer = nullptr;
    // grey.png loads as 24 bits, which gives no context.
    EXPECT_EQ(image.CreateArgbContext(&buffer), nullptr);
    ASSERT_TRUE(image.LoadFromFile(Fixture("rgba16.png").c_str()));
    cairo_t* cr = image.CreateArgbContext(&buffer);
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(buffer[2], 100); // red of the premultiplied pixel, in cairo's order
    // The context goes first and the pixels after it, so that it is never left pointing at freed
    // memory. The caller releases both.
    cairo_destroy(cr);
    delete[] buffer;
}

} // namespace
