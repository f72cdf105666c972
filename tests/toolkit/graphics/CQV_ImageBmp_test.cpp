#include "toolkit/graphics/CQV_ImageBmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/resource.h>

#include "PictureTestUtil_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

void Put16(QV_Bytes& b, size_t at, uint16_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

void Put32(QV_Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

// A 54-byte header for a hand-made file; the palette and rows are appended by the caller.
QV_Bytes BmpHeader(uint32_t width, int32_t height, uint16_t bits, uint32_t colors)
{
    QV_Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 54 + colors * 4);
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, (uint32_t)height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 46, colors);
    return b;
}

const uint8_t* Pixel(const CQV_Image& image, long x, long y)
{
    return image.GetPixelPtr(x, y);
}

} // namespace

TEST(CQV_ImageBmp, PaletteEntryGivesTheColour)
{
    PictureTestDir dir;
    QV_Bytes counted = BmpHeader(1, 1, 8, 6);
    for (int i = 0; i < 6; ++i)
        counted.insert(counted.end(), {0, 0, 0, 0});
    counted[54 + 5 * 4] = 10; // blue
    counted[54 + 5 * 4 + 1] = 20;
    counted[54 + 5 * 4 + 2] = 30;
    counted.insert(counted.end(), {5, 0, 0, 0});
    // Regression: an 8-bit file whose colour count is 0 (a full palette of 256)
    // had its palette skipped and showed grey.
    QV_Bytes full = BmpHeader(1, 1, 8, 256);
    Put32(full, 46, 0);
    for (int i = 0; i < 256; ++i)
        full.insert(full.end(), {(uint8_t)i, (uint8_t)(255 - i), 7, 0});
    full.insert(full.end(), {200, 0, 0, 0});
    struct Case {
        const char* name;
        const QV_Bytes& bytes;
        uint8_t red, green, blue;
    } cases[] = {
        {"counted palette", counted, 30, 20, 10},
        {"colour count 0", full, 7, 55, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_ImageBmp image;
        ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("p.bmp", c.bytes))));
        EXPECT_EQ(image.GetBitsPerPixel(), 24);
        const uint8_t* p = Pixel(image, 0, 0);
        EXPECT_EQ(p[0], c.red);
        EXPECT_EQ(p[1], c.green);
        EXPECT_EQ(p[2], c.blue);
    }
}

TEST(CQV_ImageBmp, IndexPastThePaletteTakesTheLastEntry)
{
    // Fault pinned: an index beyond the palette was read past the palette's end.
    PictureTestDir dir;
    QV_Bytes b = BmpHeader(2, 1, 8, 2);
    b.insert(b.end(), {1, 2, 3, 0, 40, 50, 60, 0});
    b.insert(b.end(), {0, 200, 0, 0});
    CQV_ImageBmp image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("p.bmp", b))));
    EXPECT_EQ(Pixel(image, 1, 0)[0], 60);
    EXPECT_EQ(Pixel(image, 1, 0)[2], 40);
}

TEST(CQV_ImageBmp, EightBitWithoutPaletteIsGrey)
{
    PictureTestDir dir;
    const uint8_t index[6] = {1, 2, 3, 4, 5, 6};
    const std::string path = dir / "g.bmp";
    ASSERT_FALSE(QV_BmpWrite8(path.c_str(), 3, 2, index));
    EXPECT_EQ(ReadBytes(path).size(), 54u + 2 * 4); // 3 wide: 1 padding byte per row
    CQV_ImageBmp image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(path)));
    // Plane row 0 is the bottom row of the file.
    const uint8_t* p = Pixel(image, 2, 1);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 3);
}

TEST(CQV_ImageBmp, RowPaddingOfTheWriters)
{
    PictureTestDir dir;
    struct Case {
        const char* name;
        long width;
        size_t rowBytes;
    };
    const Case cases[] = {{"3 wide", 3, 12}, {"4 wide", 4, 12}, {"5 wide", 5, 16}};
    for (const Case& c : cases) {
        std::vector<uint8_t> px((size_t)c.width * 2 * 3, 7);
        const std::string path = dir / (std::string(c.name) + ".bmp");
        ASSERT_TRUE(QV_WriteBmpFile(c.width, 2, 24, px.data(), CQV_Path(path))) << c.name;
        EXPECT_EQ(ReadBytes(path).size(), 54 + 2 * c.rowBytes) << c.name;
        std::vector<uint8_t> r((size_t)c.width * 2, 1);
        ASSERT_FALSE(QV_BmpWrite24(path.c_str(), (unsigned long)c.width, 2, r.data(), r.data(), r.data()));
        const QV_Bytes b = ReadBytes(path);
        EXPECT_EQ(b.size(), 54 + 2 * c.rowBytes) << c.name;
        EXPECT_EQ(b[2] | b[3] << 8, (int)(54 + 2 * c.rowBytes)) << c.name;
    }
}

TEST(CQV_ImageBmp, RoundTripOfEveryWriterDepth)
{
    PictureTestDir dir;
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    const uint8_t rgba[2 * 2 * 4] = {255, 0, 0, 1, 0, 255, 0, 2, 0, 0, 255, 3, 9, 8, 7, 4};
    const uint8_t grey[4] = {10, 20, 30, 40};
    struct Case {
        const char* name;
        int bits;
        const uint8_t* pixels;
    };
    for (const Case& c : {Case{"24", 24, rgb}, Case{"32", 32, rgba}, Case{"8", 8, grey}}) {
        const std::string path = dir / (std::string(c.name) + ".bmp");
        ASSERT_TRUE(QV_WriteBmpFile(2, 2, c.bits, c.pixels, CQV_Path(path))) << c.name;
        CQV_ImageBmp image;
        ASSERT_TRUE(image.LoadFile(CQV_Path(path))) << c.name;
        const int bytes = c.bits / 8;
        for (int i = 0; i < 4; ++i) {
            const uint8_t* p = Pixel(image, i % 2, i / 2);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(p[k], c.pixels[i * bytes + (bytes == 1 ? 0 : k)]) << c.name << " pixel " << i;
        }
    }
}

TEST(CQV_ImageBmp, BottomUpAndTopDownRows)
{
    PictureTestDir dir;
    // 2 x 2, 24 bits: first file row blue, second red (padding 2 bytes per row).
    QV_Bytes up = BmpHeader(2, 2, 24, 0);
    up.insert(up.end(), {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    CQV_ImageBmp image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("up.bmp", up))));
    EXPECT_EQ(Pixel(image, 0, 0)[0], 255); // the file's second row is at the top
    EXPECT_EQ(Pixel(image, 0, 1)[2], 255);

    // Fault pinned: a negative (top-down) height indexed rows before the buffer.
    QV_Bytes down = up;
    Put32(down, 22, (uint32_t)-2);
    CQV_ImageBmp topDown;
    ASSERT_TRUE(topDown.LoadFile(CQV_Path(dir.Write("down.bmp", down))));
    EXPECT_EQ(topDown.GetHeight(), 2u);
    EXPECT_EQ(Pixel(topDown, 0, 0)[2], 255);
    EXPECT_EQ(Pixel(topDown, 0, 1)[0], 255);
}

TEST(CQV_ImageBmp, RefusedFiles)
{
    PictureTestDir dir;
    QV_Bytes good = BmpHeader(2, 2, 24, 0);
    good.resize(54 + 16, 0x55);
    struct Case {
        const char* name;
        QV_Bytes bytes;
    };
    std::vector<Case> cases;
    // 16 and 32 bits are read now; depths the format does not have are not.
    QV_Bytes b12 = good;
    Put16(b12, 28, 12);
    cases.push_back({"12 bits", b12});
    QV_Bytes b32 = good;
    Put16(b32, 28, 32);
    b32.resize(54 + 12);
    cases.push_back({"32 bits, rows cut short", b32});
    QV_Bytes jpeg = good;
    Put32(jpeg, 30, 4);
    cases.push_back({"JPEG inside", jpeg});
    QV_Bytes gap = BmpHeader(2, 2, 16, 0);
    Put32(gap, 30, 3);
    gap.insert(gap.end(), {0x0F, 0xF0, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
    gap.resize(gap.size() + 8, 0);
    cases.push_back({"bit-field mask with a gap", gap});
    QV_Bytes mb = good;
    mb[0] = 'M';
    mb[1] = 'B';
    cases.push_back({"magic MB", mb});
    QV_Bytes rle = good;
    Put32(rle, 30, 1);
    cases.push_back({"run-length at 24 bits", rle});
    // Fault pinned: sizes from the header were allocated unchecked.
    QV_Bytes huge = good;
    Put32(huge, 18, 0x7FFFFFFF);
    Put32(huge, 22, 0x7FFFFFFF);
    cases.push_back({"huge size, little data", huge});
    // A 24-bit picture has no palette to read: the colour count matters in an 8-bit one.
    QV_Bytes palette = good;
    Put16(palette, 28, 8);
    Put32(palette, 46, 0xFFFFFFFF);
    cases.push_back({"palette beyond the file", palette});
    // Regression: an information header longer than the file made the reader seek
    // past its end, and the palette check then let a huge palette be allocated.
    QV_Bytes longHeader = BmpHeader(2, 2, 8, 0xFFFFFFFF);
    Put32(longHeader, 14, 0x10000);
    longHeader.resize(106, 0);
    cases.push_back({"information header past the end", longHeader});
    QV_Bytes longHeaderGiB = longHeader;
    Put32(longHeaderGiB, 46, 1u << 28);
    cases.push_back({"information header past the end, 1 GiB palette", longHeaderGiB});
    QV_Bytes empty = BmpHeader(0, 0, 24, 0);
    cases.push_back({"no pixels", empty});
    for (auto& v : BrokenVariants(good))
        cases.push_back({v.first.c_str(), v.second});
    for (const Case& c : cases) {
        CQV_ImageBmp image;
        image.Create(1, 1, 24);
        EXPECT_FALSE(image.LoadFile(CQV_Path(dir.Write("bad.bmp", c.bytes)))) << c.name;
        EXPECT_EQ(image.GetWidth(), 1u) << c.name << ": the image keeps what it held";
        EXPECT_FALSE(image.GetFailure().empty()) << c.name << ": the reason is told";
    }
    CQV_ImageBmp image;
    EXPECT_FALSE(image.LoadFile(CQV_Path(dir / "missing.bmp")));
}

// Fault pinned: a header claiming the largest picture allowed over a few bytes of
// pixels had its planes allocated and cleared (over a gigabyte) before the rows were
// found missing. The claim is checked against the file's bytes first.
TEST(CQV_ImageBmp, ClaimedSizeCheckedBeforeAllocating)
{
    PictureTestDir dir;
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
    };
    for (const Case& c : {Case{"8 bits", 8, 0}, Case{"24 bits", 24, 0}, Case{"8-bit runs", 8, 1}}) {
        QV_Bytes b = BmpHeader(16384, 16384, c.bits, 0);
        Put32(b, 30, c.compression);
        b.resize(b.size() + 16, 0);
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        CQV_ImageBmp image;
        EXPECT_FALSE(image.LoadFile(CQV_Path(dir.Write("claim.bmp", b)))) << c.name;
        EXPECT_NE(image.GetFailure().find("cut short"), std::string::npos) << c.name << ": " << image.GetFailure();
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << c.name << ": kilobytes of peak memory grown";
    }
}

TEST(CQV_ImageBmp, ShortPaddingOnlyWarns)
{
    PictureTestDir dir;
    QV_Bytes b = BmpHeader(3, 1, 24, 0);
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9}); // padding bytes missing
    CQV_ImageBmp image;
    ASSERT_TRUE(image.LoadFile(CQV_Path(dir.Write("p.bmp", b))));
    EXPECT_EQ(Pixel(image, 2, 0)[0], 9);
}

TEST(CQV_ImageBmp, OneBitFile)
{
    PictureTestDir dir;
    std::vector<uint8_t> px(92 * 100 * 3, 255);
    const std::string wide = dir / "wide.bmp";
    ASSERT_TRUE(QV_WriteBmp1File(92, 100, 24, px.data(), CQV_Path(wide)));
    EXPECT_EQ(ReadBytes(wide).size(), 62u + 12 * 100);

    // 10 x 1: 179-grey black, (0, 0, 180) white, the rest black.
    std::vector<uint8_t> row(10 * 3, 0);
    row[0] = row[1] = row[2] = 179;
    row[3 * 1 + 2] = 180;
    const std::string narrow = dir / "narrow.bmp";
    ASSERT_TRUE(QV_WriteBmp1File(10, 1, 24, row.data(), CQV_Path(narrow)));
    const QV_Bytes b = ReadBytes(narrow);
    ASSERT_EQ(b.size(), 62u + 4);
    EXPECT_EQ(b[28], 1);                        // bits per pixel
    EXPECT_EQ(b[58], 0xFF);                     // second palette entry is white
    EXPECT_EQ(b[62], 0x40);                     // pixel 1 white only
    EXPECT_EQ(b[63], 0x00);
    EXPECT_EQ(b[64] | b[65], 0);                // padding

    EXPECT_FALSE(QV_WriteBmp1File(10, 1, 16, row.data(), CQV_Path(narrow)));
    EXPECT_FALSE(QV_WriteBmpFile(10, 1, 24, row.data(), CQV_Path(dir / "no/such/folder.bmp")));
}

TEST(CQV_ImageBmp, PlaneReader)
{
    PictureTestDir dir;
    const std::string path = dir / "t24.bmp";
    ASSERT_FALSE(QV_BmpWrite24Test(path.c_str()));
    unsigned long width = 0;
    long height = 0;
    int bits = 0;
    uint8_t *r = nullptr, *g = nullptr, *b = nullptr;
    ASSERT_FALSE(QV_BmpRead(path.c_str(), &width, &height, &bits, &r, &g, &b));
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(r[199], 255);
    QV_BmpFreePlanes(r, g, b);
    const std::string path8 = dir / "t8.bmp";
    ASSERT_FALSE(QV_BmpWrite8Test(path8.c_str()));
    EXPECT_FALSE(QV_BmpReadTest(path8.c_str()));
    EXPECT_FALSE(QV_BmpPrintInfo(path8.c_str()));
    EXPECT_TRUE(QV_BmpRead((dir / "none.bmp").c_str(), &width, &height, &bits, &r, &g, &b));
}
