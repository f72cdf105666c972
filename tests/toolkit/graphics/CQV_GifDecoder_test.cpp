/*
 * Feeds GIF data to the decoder, from disk and from memory, and checks the pixels or the refusal.
 * The tests expect frames to be painted as table indices over a screen filled with the background
 * index, and colours to be looked up at the end through the last table seen. The output has 24 or
 * 32 bits a pixel, with the fourth byte at 255 in the latter. On failure the image passed in must
 * stay as it was.
 */
#include "toolkit/graphics/CQV_GifDecoder.h"

#include <gtest/gtest.h>

#include "PictureTestUtil_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

// The 4 x 3 picture the GIF fixtures were made from.
const uint8_t kSmall[12][3] = {{255, 0, 0}, {0, 255, 0},  {0, 0, 255},     {255, 255, 255},
                               {0, 0, 0},   {255, 0, 0},  {0, 255, 0},     {0, 0, 255},
                               {10, 20, 30}, {10, 20, 30}, {255, 255, 255}, {0, 0, 0}};

void ExpectSmall(const CQV_Image& image, const char* pszName)
{
    ASSERT_EQ(image.GetWidth(), 4u) << pszName;
    ASSERT_EQ(image.GetHeight(), 3u) << pszName;
    const int bytes = image.GetBitsPerPixel() / 8;
    for (int i = 0; i < 12; ++i) {
        // Steps through the rows as one run, which relies on rows having no padding: 4 pixels are
        // 12 bytes at 24 bits.
        const uint8_t* p = image.GetPixels() + i * bytes;
        EXPECT_EQ(p[0], kSmall[i][0]) << pszName << " pixel " << i;
        EXPECT_EQ(p[1], kSmall[i][1]) << pszName << " pixel " << i;
        EXPECT_EQ(p[2], kSmall[i][2]) << pszName << " pixel " << i;
        if (bytes == 4) {
            EXPECT_EQ(p[3], 255) << pszName << " pixel " << i;
        }
    }
}

// A 3 x 2 screen, a two-entry table (red, blue), background index 1, and one frame of
// the given size at (0, 0) whose LZW data is `data` (min code size 2).
QV_Bytes HandMade(uint8_t frameWidth, uint8_t frameHeight, const QV_Bytes& data)
{
    // Sizes are 16 bits, low byte first. In 0x80 the top bit announces a global table and the zero
    // low bits give it 2 entries.
    QV_Bytes b = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x80, 1, 0, 255, 0, 0, 0, 0, 255};
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, frameWidth, 0, frameHeight, 0, 0, 2});
    // One length byte introduces the data, so it can hold at most 255 bytes; the 0 after it ends
    // the chain of blocks and 0x3B ends the file.
    b.push_back((uint8_t)data.size());
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), {0, 0x3B});
    return b;
}

} // namespace

TEST(CQV_GifDecoder, DecodesFixturesAtBothDepths)
{
    for (const char* name : {"small.gif"}) {
        for (long bits : {24L, 32L}) {
            CQV_GifDecoder decoder;
            CQV_Image image;
            ASSERT_TRUE(decoder.DecodeFile(CQV_Path(PictureFixture(name)), &image, bits)) << name;
            EXPECT_EQ(image.GetBitsPerPixel(), bits);
            ExpectSmall(image, name);
        }
    }
}

TEST(CQV_GifDecoder, InterlacedRowsLandInPlace)
{
    CQV_GifDecoder decoder;
    CQV_Image image;
    ASSERT_TRUE(decoder.DecodeFile(CQV_Path(PictureFixture("rows_interlaced.gif")), &image, 24));
    ASSERT_EQ(image.GetHeight(), 10u);
    for (long y = 0; y < 10; ++y) {
        const uint8_t* p = image.GetPixelPtr(2, y);
        // Each row has its own colour, so a row put in the wrong place shows. Row 9, stored in the
        // last interlace pass, must read 225, 30 and 450 % 256 = 194.
        EXPECT_EQ(p[0], 25 * y) << "row " << y;
        EXPECT_EQ(p[1], 255 - 25 * y) << "row " << y;
        EXPECT_EQ(p[2], (50 * y) % 256) << "row " << y;
    }
}

TEST(CQV_GifDecoder, LongCodesAndFullTables)
{
    const QV_Bytes expected = ReadBytes(PictureFixture("noise.rgb"));
    const QV_Bytes file = ReadBytes(PictureFixture("noise.gif"));
    CQV_GifDecoder decoder;
    CQV_Image image;
    ASSERT_TRUE(decoder.DecodeMemory(file.data(), (long)file.size(), &image, 24));
    ASSERT_EQ(image.GetByteLength(), expected.size());
    // Later LZW codes build on earlier ones, so one misread code would upset the pixels after it;
    // comparing the whole buffer catches that.
    EXPECT_EQ(QV_Bytes(image.GetPixels(), image.GetPixels() + image.GetByteLength()), expected);
    EXPECT_EQ(decoder.GetScreenWidth(), 96u);
}

TEST(CQV_GifDecoder, TransparentEntryIsAnOrdinaryColour)
{
    CQV_GifDecoder decoder;
    CQV_Image image;
    ASSERT_TRUE(decoder.DecodeFile(CQV_Path(PictureFixture("transparent.gif")), &image, 32));
    ASSERT_EQ(image.GetWidth(), 4u);
    // The red pixels use the transparent entry, whose colour is black: shown black, opaque.
    for (long x : {0L, 1L}) {
        const uint8_t* p = image.GetPixelPtr(x, x);
        EXPECT_EQ(p[0] | p[1] | p[2], 0) << x;
        EXPECT_EQ(p[3], 255) << x;
    }
    EXPECT_EQ(image.GetPixelPtr(1, 0)[1], 255);
    EXPECT_EQ(image.GetPixelPtr(1, 0)[3], 255);
}

TEST(CQV_GifDecoder, FramesArePaintedOverEachOtherWithTheLastTable)
{
    CQV_GifDecoder decoder;
    CQV_Image image;
    ASSERT_TRUE(decoder.DecodeFile(CQV_Path(PictureFixture("anim.gif")), &image, 24));
    ASSERT_EQ(image.GetWidth(), 4u);
    // The second frame's own two-entry table applies to every pixel.
    const uint8_t* yellow = image.GetPixelPtr(1, 1);
    EXPECT_EQ(yellow[0], 255);
    EXPECT_EQ(yellow[1], 255);
    EXPECT_EQ(yellow[2], 0);
    const uint8_t* magenta = image.GetPixelPtr(2, 1);
    EXPECT_EQ(magenta[0], 255);
    EXPECT_EQ(magenta[1], 0);
    EXPECT_EQ(magenta[2], 255);
    // (0, 1) holds global index 0, which the last table maps to yellow.
    EXPECT_EQ(image.GetPixelPtr(0, 1)[1], 255);
    // Fault pinned: (0, 0) holds index 2, past the last table's two entries; it shows black
    // instead of being read beyond the table.
    const uint8_t* past = image.GetPixelPtr(0, 0);
    EXPECT_EQ(past[0] | past[1] | past[2], 0);
}

TEST(CQV_GifDecoder, UncoveredPixelsShowTheBackground)
{
    // Codes (3 bits): clear 4, pixel 0, then the frame is complete.
    CQV_GifDecoder decoder;
    CQV_Image image;
    // Codes are packed from the low bit up: 0x04 is 100 then 000 in binary, clear and pixel 0. No
    // end code follows, and the one-pixel frame needs none.
    const QV_Bytes file = HandMade(1, 1, {0x04, 0x00});
    ASSERT_TRUE(decoder.DecodeMemory(file.data(), (long)file.size(), &image, 24));
    EXPECT_EQ(image.GetPixelPtr(0, 0)[0], 255); // the frame's red pixel
    EXPECT_EQ(image.GetPixelPtr(2, 1)[2], 255); // background entry 1, blue
    EXPECT_EQ(image.GetPixelPtr(2, 1)[0], 0);
}

TEST(CQV_GifDecoder, VersionIsIgnoredSignatureIsNot)
{
    QV_Bytes file = ReadBytes(PictureFixture("small.gif"));
    file[3] = 'x';
    file[4] = 'y';
    file[5] = 'z';
    CQV_GifDecoder decoder;
    CQV_Image image;
    EXPECT_TRUE(decoder.DecodeMemory(file.data(), (long)file.size(), &image, 24));
    file[2] = 'X';
    EXPECT_FALSE(decoder.DecodeMemory(file.data(), (long)file.size(), &image, 24));
}

TEST(CQV_GifDecoder, BrokenFilesFailAndLeaveTheImage)
{
    const QV_Bytes good = ReadBytes(PictureFixture("noise.gif"));
    const QV_Bytes small = ReadBytes(PictureFixture("small.gif"));
    std::vector<std::pair<std::string, QV_Bytes>> cases = BrokenVariants(good);
    QV_Bytes wide = small;
    // The offsets here and below depend on the layout of small.gif: its image record starts at
    // 0x2D, which puts the width at 0x32 and the minimum code size at 0x37. Remaking the fixture
    // with another table size would move them.
    wide[0x32] = 5; // frame width 5 on a 4-pixel screen
    cases.push_back({"frame one pixel past the right edge", wide});
    cases.push_back({"no trailer", QV_Bytes(small.begin(), small.end() - 1)});
    QV_Bytes record = small;
    record[0x2D] = 0x99;
    cases.push_back({"unknown record byte", record});
    // With a minimum code size of 2, codes 0 to 3 are pixels, 4 is clear, 5 is end and 6 is the
    // first free one. 0x3C unpacks to 4 then 7, which nothing has defined; 0x2C unpacks to 4 then
    // 5, an end before any of the 3 pixels.
    cases.push_back({"code not yet defined", HandMade(2, 1, {0x3C, 0x00})}); // clear, 7
    cases.push_back({"end code too early", HandMade(3, 1, {0x2C, 0x00})});   // clear, 5
    QV_Bytes noTable = HandMade(1, 1, {0x04, 0x00});
    noTable[10] = 0;
    // The six table bytes have to go along with the flag, or they would be read as records and the
    // file would fail for another reason.
    noTable.erase(noTable.begin() + 13, noTable.begin() + 19);
    cases.push_back({"no colour table", noTable});
    QV_Bytes bigCodes = small;
    // GIF codes are at most 12 bits, and a minimum size of 12 would start them at 13.
    bigCodes[0x37] = 12;
    cases.push_back({"minimum code size 12", bigCodes});
    for (const auto& c : cases) {
        CQV_GifDecoder decoder;
        CQV_Image image;
        image.Create(1, 1, 24);
        EXPECT_FALSE(decoder.DecodeMemory(c.second.data(), (long)c.second.size(), &image, 24)) << c.first;
        EXPECT_EQ(image.GetWidth(), 1u) << c.first;
    }
    CQV_GifDecoder decoder;
    CQV_Image image;
    EXPECT_FALSE(decoder.DecodeMemory(nullptr, 10, &image, 24));
    EXPECT_FALSE(decoder.DecodeFile(CQV_Path("/nonexistent/x.gif"), &image, 24));
    EXPECT_FALSE(decoder.DecodeMemory(small.data(), (long)small.size(), &image, 16));
}

// Regression: a 20-byte file decoded to a 268-megapixel picture (2.2 GB).
TEST(CQV_GifDecoder, ScreenLargerThanTheDataCanFillIsRefused)
{
    // The screen is 0xFFFF by 0x1000, or 65535 x 4096 = 268,431,360 pixels, and no frame follows
    // to fill it.
    QV_Bytes tiny = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0x00, 0x10, 0x80, 0, 0, 255, 0, 0, 0, 0, 255, 0x3B};
    ASSERT_EQ(tiny.size(), 20u);
    CQV_GifDecoder decoder;
    CQV_Image image;
    EXPECT_FALSE(decoder.DecodeMemory(tiny.data(), (long)tiny.size(), &image, 24));
    PictureTestDir dir;
    EXPECT_FALSE(decoder.DecodeFile(CQV_Path(dir.Write("tiny.gif", tiny)), &image, 24));
    EXPECT_EQ(image.GetWidth(), 0u);
    // A background-only screen the data could hold still reads.
    QV_Bytes small = tiny;
    small[6] = 4;
    small[7] = 0;
    small[8] = 4;
    small[9] = 0;
    // The same 20 bytes with a 4 x 4 screen decode, so it is the size that is refused, not the
    // absence of a frame.
    EXPECT_TRUE(decoder.DecodeMemory(small.data(), (long)small.size(), &image, 24));
    EXPECT_EQ(image.GetWidth(), 4u);
}

TEST(CQV_GifDecoder, IsGifFile)
{
    CQV_GifDecoder decoder;
    EXPECT_TRUE(decoder.IsGifFile(CQV_Path(PictureFixture("small.gif"))));
    EXPECT_FALSE(decoder.IsGifFile(CQV_Path(PictureFixture("dpcm.jpg"))));
    PictureTestDir dir;
    const QV_Bytes small = ReadBytes(PictureFixture("small.gif"));
    // The first 20 bytes keep the signature intact, so matching it alone is not enough.
    EXPECT_FALSE(decoder.IsGifFile(CQV_Path(dir.Write("short.gif", QV_Bytes(small.begin(), small.begin() + 20)))));
    EXPECT_FALSE(decoder.IsGifFile(CQV_Path(dir / "none.gif")));
}
