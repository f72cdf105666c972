/*
 * Reads BMP files into images and writes images or colour planes out as BMP files. On reading,
 * ReadPlanes loads the whole file into memory, DecodeBmp checks the headers and unpacks the rows
 * into separate red, green and blue planes in file order, and Load or QV_BmpRead hands the result
 * on. Load interleaves the planes into a top-first image, while QV_BmpRead gives the planes
 * themselves to the caller, who must free them. The writers fill a header with MakeHeader, send
 * rows through a QV_SafeFile and commit it only when the writes succeeded. The image functions
 * return true on success, but the QV_Bmp functions that take a file name return true on failure.
 */
#include "toolkit/graphics/CQV_ImageBmp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"
#include "toolkit/graphics/QV_SafeFile_p.h"

namespace {

// Header values in host form. They are filled field by field from bytes, because the compiler may
// pad this struct and its layout would then not match the file's. The height is signed: a negative
// one means the rows run top first.
struct BmpHeader {
    char fileType[2] = {0, 0};
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0, reserved2 = 0;
    uint32_t bitmapOffset = 0;
    uint32_t headerSize = 0;
    uint32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0, bitsPerPixel = 0;
    uint32_t compression = 0, sizeOfBitmap = 0, hres = 0, vres = 0, colorsUsed = 0, colorsImportant = 0;
};

// The bytes are put together by hand, so the result depends on neither the host's byte order nor
// the alignment of p: the bytes 0x36 0x01 give 0x0136.
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// The reader's reports go to the program's log: a picture import must never
// write to the terminal or to the output of whoever started the program.
void Fatal(const char* pszWho, const char* pszDetail)
{
    // Callers pass the detail with leading blanks; strspn counts them so that the log line has a
    // single space between the two parts.
    spdlog::warn("{} {}", pszWho, pszDetail + std::strspn(pszDetail, " "));
}

// Serves QV_BmpPrintInfo only; picture decoding parses its headers in DecodeBmp. On success the
// file stands at byte 54, and the palette listing relies on that position. On failure h may be
// partly filled.
bool ReadHeader(FILE* f, BmpHeader& h)
{
    uint8_t b[14];
    if (std::fread(b, 1, 14, f) != 14) {
        Fatal("BMP_READ: Fatal error!", "  BMP_HEADER1_READ failed.");
        return false;
    }
    h.fileType[0] = (char)b[0];
    h.fileType[1] = (char)b[1];
    h.fileSize = Le32(b + 2);
    h.reserved1 = Le16(b + 6);
    h.reserved2 = Le16(b + 8);
    h.bitmapOffset = Le32(b + 10);
    if (h.fileType[0] != 'B' || h.fileType[1] != 'M') {
        spdlog::warn("BMP_READ: Fatal error! The file's internal magic number is not \"BM\" (16973) but {}.",
                     b[0] << 8 | b[1]);
        return false;
    }
    uint8_t i[40];
    // The block starts with the header's own size. Below 40 the fields used here would not all
    // exist, so such files are refused rather than misread.
    if (std::fread(i, 1, 40, f) != 40 || Le32(i) < 40) {
        Fatal("BMP_READ: Fatal error!", "  BMP_HEADER2_READ failed.");
        return false;
    }
    h.headerSize = Le32(i);
    h.width = Le32(i + 4);
    h.height = (int32_t)Le32(i + 8);
    h.planes = Le16(i + 12);
    h.bitsPerPixel = Le16(i + 14);
    h.compression = Le32(i + 16);
    h.sizeOfBitmap = Le32(i + 20);
    h.hres = Le32(i + 24);
    h.vres = Le32(i + 28);
    h.colorsUsed = Le32(i + 32);
    h.colorsImportant = Le32(i + 36);
    return true;
}

// Puts the read position back where it was, so the caller can go on reading. A failure shows as a
// negative result, which callers must test before using it as a size.
int64_t FileLength(FILE* f)
{
    const long pos = std::ftell(f);
    if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(f);
    std::fseek(f, pos, SEEK_SET);
    return end;
}

// The result of one decode. The three planes are raw new[] buffers that no destructor frees, so
// whoever ends up with them calls QV_BmpFreePlanes. For a grey picture green and blue are the same
// pointer as red.
struct BmpPlanes {
    BmpHeader header;
    // The height without its sign. The sign stays in header.height, which is what tells the row
    // order of the planes.
    uint64_t rows = 0;
    uint8_t* red = nullptr;
    uint8_t* green = nullptr;
    uint8_t* blue = nullptr;
    int bitsPerPixel = 0; // as reported: 24 once a palette has been applied
    // Bit-field pictures with an alpha mask: one byte a pixel, else empty.
    std::vector<uint8_t> alpha;
    // Why the file was refused, in words for the user.
    std::string failure;
};

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6 };

// One channel of a bit-field pixel: its mask's shift and largest value.
struct BmpChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    static BmpChannel Of(uint32_t mask)
    {
        BmpChannel c;
        c.mask = mask;
        // A zero mask has no set bit to find, so the shift loop below would never stop on it. The
        // channel keeps max 0 and Take then yields 0.
        if (!mask)
            return c;
        while (!((mask >> c.shift) & 1))
            ++c.shift;
        // For a run of bits the shifted mask is also the channel's largest value: 0x07E0 gives
        // shift 5 and max 63.
        c.max = mask >> c.shift;
        return c;
    }
    uint8_t Take(uint32_t pixel) const
    {
        if (!max)
            return 0;
        const uint64_t v = (pixel & mask) >> shift;
        // Scales to 0..255 with rounding: 16 in a five-bit channel gives (16 * 255 + 15) / 31 =
        // 132. The sum is done in 64 bits because a wide mask times 255 would overflow 32.
        return (uint8_t)((v * 255 + max / 2) / max);
    }
};

// A mask must be one run of bits: a gap would need a table we do not build.
bool ContiguousMask(uint32_t mask)
{
    // An absent mask is acceptable; its channel simply reads as 0.
    if (!mask)
        return true;
    while (!(mask & 1))
        mask >>= 1;
    // With the low zeros gone, a single run plus one shares no bit with itself: 0111 & 1000 is 0,
    // whereas the gapped 0101 & 0110 leaves 0100. A full 32-bit mask wraps to 0 and passes too.
    return (mask & (mask + 1)) == 0;
}

// The file's rows decoded into palette indices (up to 8 bits) or red, green and blue,
// each row in file order. Returns false with the reason in out.failure.
bool DecodeBmp(const std::vector<uint8_t>& file, BmpPlanes& out)
{
    // Stores the reason, logs it and returns false, so each check can end the decode in one
    // statement. Planes already allocated stay in out; ReadPlanes frees them.
    auto fail = [&](const char* why) {
        out.failure = why;
        spdlog::warn("BMP_READ: {}", why);
        return false;
    };
    BmpHeader& h = out.header;
    const size_t size = file.size();
    const uint8_t* b = file.data();
    // The 14-byte file header and the 4-byte size of the next header must be present before the
    // fields below can be read.
    if (size < 18)
        return fail("The file is too short to be a BMP picture.");
    h.fileType[0] = (char)b[0];
    h.fileType[1] = (char)b[1];
    if (b[0] != 'B' || b[1] != 'M') {
        spdlog::warn("BMP_READ: Fatal error! The file's internal magic number is not \"BM\" (16973) but {}.",
                     b[0] << 8 | b[1]);
        return fail("The file is not a BMP picture.");
    }
    h.fileSize = Le32(b + 2);
    h.reserved1 = Le16(b + 6);
    h.reserved2 = Le16(b + 8);
    h.bitmapOffset = Le32(b + 10);
    h.headerSize = Le32(b + 14);
    const uint64_t headerSize = h.headerSize;
    // The information header: 12 bytes in the oldest form, 16 to 64 in the two-byte
    // sized variant, 40 and up (52, 56, 108, 124) in the later ones.
    if (headerSize < 12 || (headerSize > 12 && headerSize < 16) || headerSize > 4096 || 14 + headerSize > size)
        return fail("The picture's header is damaged or cut short.");
    // Field offsets from here on count from the start of the information header, not from the
    // start of the file.
    const uint8_t* i = b + 14;
    const bool core = headerSize == 12;
    int64_t width, height;
    // The 12-byte header has two-byte sizes and no compression or colour count, so those fields
    // keep their 0 defaults, meaning plain rows and a full palette.
    if (core) {
        width = Le16(i + 4);
        height = (int16_t)Le16(i + 6);
        h.planes = Le16(i + 8);
        h.bitsPerPixel = Le16(i + 10);
    } else {
        width = (int32_t)Le32(i + 4);
        height = (int32_t)Le32(i + 8);
        h.planes = Le16(i + 12);
        h.bitsPerPixel = Le16(i + 14);
        // A field beyond the declared header size reads as 0, so the bytes that follow a short
        // header are not mistaken for fields. With a 16-byte header field(16) needs 20 bytes and
        // gives 0, which is uncompressed.
        auto field = [&](size_t at) { return at + 4 <= headerSize ? Le32(i + at) : 0u; };
        h.compression = field(16);
        h.sizeOfBitmap = field(20);
        h.hres = field(24);
        h.vres = field(28);
        h.colorsUsed = field(32);
        h.colorsImportant = field(36);
    }
    // The stored width is clamped for an unsigned field, but the signed local keeps a negative
    // value so that the test for an empty picture still sees it.
    h.width = (uint32_t)std::max<int64_t>(width, 0);
    h.height = (int32_t)height;
    const int bpp = h.bitsPerPixel;
    // The two-byte sized variant of 64 bytes gives 3 and 4 other meanings (Huffman, 24-bit runs).
    if (headerSize == 64 && (h.compression == 3 || h.compression == 4))
        return fail("The picture is compressed in a way this program does not read (Huffman or 24-bit runs).");
    if (h.compression == 4 || h.compression == 5)
        return fail("The picture holds a JPEG or PNG inside the BMP file, which this program does not read.");
    if (h.compression != kBiRgb && h.compression != kBiRle8 && h.compression != kBiRle4 &&
        h.compression != kBiBitfields && h.compression != kBiAlphaBitfields)
        return fail("The picture's compression is not one of the BMP format's.");
    const bool validDepth = bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    if (!validDepth) {
        spdlog::warn("BMP_READ: Fatal error! Unrecognized value of BITSPERPIXEL = {}", bpp);
        return fail("The picture's bits per pixel are not a depth the BMP format has.");
    }
    // Each compression implies a depth: eight-bit runs, four-bit runs, or masks over 16 or 32
    // bits. The run decoder and the mask code below count on this pairing.
    if ((h.compression == kBiRle8 && bpp != 8) || (h.compression == kBiRle4 && bpp != 4) ||
        ((h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) && bpp != 16 && bpp != 32))
        return fail("The picture's compression does not fit its bits per pixel.");
    // The most negative height has no positive counterpart in 32 bits, so it is refused along with
    // the empty sizes.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return fail("The picture has no pixels.");
    const uint64_t rows = (uint64_t)(height < 0 ? -height : height);
    const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
    if (rle && height < 0)
        return fail("The picture's compressed rows run top-down, which the BMP format does not allow.");
    // Comes before width and rows are multiplied for buffer sizes, so the arithmetic below works
    // on dimensions that have passed the limit.
    if (!QV_DecodeSizeAllowed((uint64_t)width, rows))
        return fail("The picture is larger than this program opens.");

    // Bit fields: in the later headers, or in 12 or 16 bytes after the 40-byte one.
    size_t at = 14 + (size_t)headerSize;
    uint32_t masks[4] = {0, 0, 0, 0};
    const bool fields = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    if (fields) {
        // Headers of 52 bytes and up hold the masks at offsets 40, 44, 48 and 52. The alpha mask
        // needs 56 bytes, so a 52-byte header yields three colours and no alpha.
        if (headerSize >= 52) {
            for (int k = 0; k < 4; ++k)
                masks[k] = 40 + 4 * (size_t)k + 4 <= headerSize ? Le32(i + 40 + 4 * k) : 0;
        } else {
            const size_t n = h.compression == kBiAlphaBitfields ? 4 : 3;
            if (at + 4 * n > size)
                return fail("The picture's colour masks are cut short.");
            for (size_t k = 0; k < n; ++k)
                masks[k] = Le32(b + at + 4 * k);
            // Moves past the masks, so that the palette or pixels are not looked for on top of
            // them.
            at += 4 * n;
        }
    } else if (bpp == 16) {
        // Without masks a 16-bit pixel has five bits per channel and its top bit is ignored.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        // Without masks the fourth byte of a 32-bit pixel is left out; masks[3] stays 0 and no
        // alpha is reported.
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    // A 16-bit pixel can never reach higher mask bits. Leaving them in would inflate the channel's
    // max and darken the colours.
    if (bpp == 16)
        for (uint32_t& m : masks)
            m &= 0xFFFF;
    for (uint32_t m : masks)
        if (!ContiguousMask(m))
            return fail("The picture's colour masks are not runs of bits.");

    // The palette of an indexed picture: three bytes an entry in the oldest header, else four.
    std::vector<uint8_t> palette; // red, green, blue per entry
    if (bpp <= 8) {
        const size_t entryBytes = core ? 3 : 4;
        const uint64_t most = uint64_t(1) << bpp;
        // A count beyond any palette is a damaged header, not a palette to look for.
        if (h.colorsUsed > 65536)
            return fail("The picture's palette size is damaged.");
        // A count of 0, or one above what the depth can index, means the full palette: 16 entries
        // at 4 bits.
        uint64_t count = h.colorsUsed && h.colorsUsed < most ? h.colorsUsed : most;
        // A palette ends where the pixels start (some files give more colours than they hold).
        const uint64_t room = h.bitmapOffset >= at && h.bitmapOffset < size ? (h.bitmapOffset - at) / entryBytes
                                                                             : (size - at) / entryBytes;
        // Trims the count to the room before the pixels. With 54 header bytes and pixels at 118,
        // (118 - 54) / 4 leaves 16 entries; with pixels at 54 it leaves none and the picture is
        // read as grey.
        count = std::min(count, room);
        for (uint64_t k = 0; k < count; ++k) {
            const uint8_t* e = b + at + k * entryBytes;
            // Entries are stored blue first and kept here red first. The unused fourth byte of the
            // longer form is skipped by the entryBytes step.
            palette.push_back(e[2]);
            palette.push_back(e[1]);
            palette.push_back(e[0]);
        }
        at += (size_t)(count * entryBytes);
    }
    // The pixels start at the offset the file gives; a file that gives none (or one
    // inside the headers) has them right after the palette.
    if (h.bitmapOffset >= size)
        return fail("The picture's pixels lie past the end of the file.");
    const size_t pixelsAt = h.bitmapOffset >= at ? h.bitmapOffset : at;
    const uint8_t* data = b + pixelsAt;
    // Cannot wrap: the given offset is below size, and at never passes size because the header,
    // masks and palette were each bounded by it.
    const size_t dataBytes = size - pixelsAt;

    const uint64_t n = (uint64_t)width * rows;
    // The size the header claims is checked against the bytes the file holds before
    // anything of that size is allocated: a header of a few bytes must not cost gigabytes.
    const uint64_t rowBytes = ((uint64_t)width * bpp + 7) / 8;
    // Rows are padded to four bytes. Five pixels at 24 bits fill 15 bytes, and (120 + 31) / 32 * 4
    // makes the stride 16.
    const uint64_t stride = ((uint64_t)width * bpp + 31) / 32 * 4;
    if (rle) {
        // Runs cannot give more than 255 pixels for two bytes, nor skip more than
        // 255 x 255 for four: a header far beyond that is refused before decoding.
        if (n > ((uint64_t)dataBytes + 4) * 16384)
            return fail("The picture's compressed data is cut short.");
    } else if (stride * (rows - 1) + rowBytes > dataBytes) {
        // The last row's padding may be missing; anything short of that is a cut file.
        spdlog::warn("BMP_READ: the pixel rows need {} bytes, the file holds {}",
                     (unsigned long long)(stride * (rows - 1) + rowBytes), (unsigned long long)dataBytes);
        return fail("The picture's pixel rows are cut short.");
    }
    std::vector<uint8_t> index; // palette indices for indexed pictures
    const bool indexed = bpp <= 8;
    if (indexed) {
        // The zero fill matters for compressed pictures: pixels that an early end of row, a move
        // or an early end of picture skips keep index 0.
        index.assign((size_t)n, 0);
    }
    // A failed allocation gives null here instead of throwing, so it can be reported as a failure.
    // Planes that did succeed are freed by ReadPlanes.
    out.red = new (std::nothrow) uint8_t[n + 1];
    out.green = new (std::nothrow) uint8_t[n + 1];
    out.blue = new (std::nothrow) uint8_t[n + 1];
    if (!out.red || !out.green || !out.blue)
        return fail("There is not enough memory for the picture.");

    if (rle) {
        const bool four = h.compression == kBiRle4;
        uint64_t x = 0, y = 0; // y counts rows in file order (bottom first)
        size_t p = 0;
        bool ended = false;
        // Pixels outside the picture are dropped while x still advances, so a run that is too long
        // cannot spill into the next row. The check after the loop also needs x to know whether
        // the last row was filled.
        auto put = [&](uint8_t v) {
            if (x < (uint64_t)width && y < rows)
                index[(size_t)(y * (uint64_t)width + x)] = v;
            ++x;
        };
        while (!ended && y < rows) {
            if (p + 2 > dataBytes)
                break;
            const uint8_t count = data[p], value = data[p + 1];
            p += 2;
            // A run repeats one byte. In the four-bit form the byte holds two pixels that
            // alternate, high half first: count 3 with 0x4A gives 4, 10, 4.
            if (count > 0) {
                for (unsigned k = 0; k < count; ++k)
                    put(four ? (uint8_t)((k & 1) ? value & 15 : value >> 4) : value);
                continue;
            }
            if (value == 0) { // end of row
                x = 0;
                ++y;
            } else if (value == 1) { // end of picture
                ended = true;
            } else if (value == 2) { // move right and up
                // The skipped pixels are not written. If the two distances are missing, the break
                // leaves ended false, so the check after the loop refuses the picture.
                if (p + 2 > dataBytes)
                    break;
                x += data[p];
                y += data[p + 1];
                p += 2;
            } else { // that many pixels as they stand, padded to two bytes
                // Five literal four-bit pixels take (5 + 1) / 2 = 3 bytes, and the position then
                // moves on by 4 because of the padding.
                const size_t bytes = four ? ((size_t)value + 1) / 2 : value;
                if (p + bytes > dataBytes)
                    return fail("The picture's compressed data is cut short.");
                for (unsigned k = 0; k < value; ++k)
                    put(four ? (uint8_t)((k & 1) ? data[p + k / 2] & 15 : data[p + k / 2] >> 4) : data[p + k]);
                p += bytes + (bytes & 1);
            }
        }
        // A whole last row may go without its end-of-row or end-of-picture mark, when
        // the data ends with it.
        if (!ended && y < rows && !(y + 1 == rows && x >= (uint64_t)width && p == dataBytes))
            return fail("The picture's compressed data is cut short.");
    } else {
        // These are used for 16- and 32-bit pixels only; for other depths the masks are 0 and the
        // channels stay empty.
        const BmpChannel red = BmpChannel::Of(masks[0]), green = BmpChannel::Of(masks[1]),
                         blue = BmpChannel::Of(masks[2]), alpha = BmpChannel::Of(masks[3]);
        // Filled only when the file itself gives an alpha mask. Elsewhere the vector stays empty,
        // which is how the loop below and Load know that there is no alpha.
        if (fields && masks[3] && bpp >= 16)
            out.alpha.assign((size_t)n, 0);
        for (uint64_t r = 0; r < rows; ++r) {
            const uint8_t* row = data + r * stride;
            const uint64_t o = r * (uint64_t)width;
            for (uint64_t x = 0; x < (uint64_t)width; ++x) {
                if (indexed) {
                    // The leftmost pixel sits in the highest bits. At 2 bits a pixel, x = 5 starts
                    // at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4. Depths of 8 bits and
                    // below never cross a byte.
                    const uint64_t bit = x * bpp;
                    const unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                    index[(size_t)(o + x)] = (uint8_t)v;
                } else if (bpp == 24) {
                    out.blue[o + x] = row[3 * x];
                    out.green[o + x] = row[3 * x + 1];
                    out.red[o + x] = row[3 * x + 2];
                } else {
                    const uint32_t px = bpp == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
                    out.red[o + x] = red.Take(px);
                    out.green[o + x] = green.Take(px);
                    out.blue[o + x] = blue.Take(px);
                    if (!out.alpha.empty())
                        out.alpha[o + x] = alpha.Take(px);
                }
            }
        }
    }
    // Writers that give an alpha mask but leave every alpha 0 mean an opaque picture.
    if (std::all_of(out.alpha.begin(), out.alpha.end(), [](uint8_t a) { return a == 0; }))
        out.alpha.clear();
    out.rows = rows;
    out.bitsPerPixel = 24;
    if (indexed) {
        // Three bytes an entry, so this is the number of colours really read from the file, not
        // the number the header claims.
        const size_t count = palette.size() / 3;
        if (count) {
            for (uint64_t k = 0; k < n; ++k) {
                // An index past the palette takes its last entry rather than reading beyond it.
                const size_t e = index[(size_t)k] < count ? index[(size_t)k] : count - 1;
                out.red[k] = palette[3 * e];
                out.green[k] = palette[3 * e + 1];
                out.blue[k] = palette[3 * e + 2];
            }
        } else {
            // No palette: the indices are grey levels, one plane given through all three.
            const unsigned top = (1u << bpp) - 1;
            // Spreads the index over the full range: index 10 of a 4-bit picture gives 10 * 255 /
            // 15 = 170.
            for (uint64_t k = 0; k < n; ++k)
                out.red[k] = (uint8_t)(index[(size_t)k] * 255u / top);
            // The spare planes must be freed before the pointers are redirected, or they would
            // leak. From here on all three point to one buffer, and the depth of 8 tells
            // QV_BmpRead's caller so.
            delete[] out.green;
            delete[] out.blue;
            out.green = out.blue = out.red;
            out.bitsPerPixel = 8;
        }
    }
    return true;
}

// The reader behind QV_BmpRead; true on success (the opposite of the public answer).
bool ReadPlanes(const char* pszFileName, BmpPlanes& out)
{
    // A null name is handled like a file that cannot be opened.
    FILE* f = pszFileName ? std::fopen(pszFileName, "rb") : nullptr;
    if (!f) {
        Fatal("BMP_READ - Fatal error!", "  Could not open the input file.");
        out.failure = "The file could not be opened.";
        return false;
    }
    const int64_t fileLength = FileLength(f);
    // The largest picture allowed at four bytes a pixel, with room for headers.
    constexpr int64_t kMaxFile = (int64_t)(kQV_DecodeMaxPixels * 4 + (1u << 20));
    std::vector<uint8_t> bytes;
    bool ok = fileLength >= 0 && fileLength <= kMaxFile;
    if (!ok)
        out.failure = "The file is larger than this program opens.";
    if (ok) {
        bytes.resize((size_t)fileLength);
        // An empty vector may have a null data pointer, so fread is skipped for an empty file.
        // DecodeBmp then refuses it as too short.
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (!ok)
            out.failure = "The file could not be read.";
    }
    std::fclose(f);
    if (ok)
        ok = DecodeBmp(bytes, out);
    if (!ok) {
        // The decode may have stopped with some planes allocated. Freeing and clearing them here
        // means that a false return leaves the caller nothing to free.
        QV_BmpFreePlanes(out.red, out.green, out.blue);
        out.red = out.green = out.blue = nullptr;
    }
    return ok;
}

// Writes low byte first, the counterpart of Le16.
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

// The 54-byte file and information headers.
void MakeHeader(uint8_t* h, uint32_t fileSize, uint32_t offset, uint32_t width, int32_t height, uint16_t bpp,
                uint32_t colors)
{
    // The zero fill also settles the fields not set below: reserved words, compression (plain
    // rows), image size and resolution. QV_WriteBmpFile puts its resolution in afterwards.
    std::memset(h, 0, 54);
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, fileSize);
    Put32(h + 10, offset);
    Put32(h + 14, 40);
    Put32(h + 18, width);
    // The cast keeps the bits of a negative height, which marks rows stored top first.
    Put32(h + 22, (uint32_t)height);
    Put16(h + 26, 1);
    Put16(h + 28, bpp);
    Put32(h + 46, colors);
    Put32(h + 50, colors);
}

// The upper limits keep both sizes within the header's signed 32-bit fields, since long is wider
// than that on some platforms.
bool ValidPixels(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels)
{
    return pPixels && nWidth > 0 && nHeight > 0 && nWidth <= 0x7FFFFFFF && nHeight <= 0x7FFFFFFF &&
           (nBitsPerPixel == 8 || nBitsPerPixel == 24 || nBitsPerPixel == 32);
}

} // namespace

CQV_ImageBmp::CQV_ImageBmp() = default;
CQV_ImageBmp::~CQV_ImageBmp() = default;

// Once the base class has let go of the pixels, size and depth go to 0, so the object does not
// describe a picture it no longer holds.
void CQV_ImageBmp::Reset()
{
    CQV_Image::Reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerPixel = 0;
}

// Any alpha in the file is dropped and the image becomes 24-bit.
bool CQV_ImageBmp::LoadFile(const CQV_Path& path)
{
    return Load(path, false);
}

// The image becomes 32-bit only if the file has an alpha mask and at least one pixel that is not
// fully transparent; otherwise it is 24-bit, as with LoadFile.
bool CQV_ImageBmp::LoadFileKeepingAlpha(const CQV_Path& path)
{
    return Load(path, true);
}

// Decodes into planes, then interleaves them into a fresh buffer. The current picture is touched
// only after both have succeeded, so a failed load leaves it in place and puts the reason in
// m_Failure.
bool CQV_ImageBmp::Load(const CQV_Path& path, bool keepAlpha)
{
    const std::string name = path.GetPathString();
    BmpPlanes planes;
    m_Failure.clear();
    if (!ReadPlanes(name.c_str(), planes)) {
        m_Failure = planes.failure;
        return false;
    }
    const BmpHeader& h = planes.header;
    const uint64_t width = h.width, height = planes.rows;
    const bool alpha = keepAlpha && !planes.alpha.empty();
    const int depth = alpha ? 32 : 24;
    const uint64_t length = QV_ImageByteLength(width, height, depth);
    uint8_t* pixels = length ? new (std::nothrow) uint8_t[length] : nullptr;
    if (!pixels) {
        // The image keeps what it had.
        QV_BmpFreePlanes(planes.red, planes.green, planes.blue);
        m_Failure = "There is not enough memory for the picture.";
        return false;
    }
    // The planes are in file order, so a positive height needs turning over: with three rows, file
    // row 0 goes to image row 2.
    const bool bottomUp = h.height > 0;
    for (uint64_t r = 0; r < height; ++r) {
        const uint64_t y = bottomUp ? height - 1 - r : r;
        const uint64_t bytes = (uint64_t)depth / 8;
        uint8_t* d = pixels + y * width * bytes;
        const uint64_t s = r * width;
        for (uint64_t x = 0; x < width; ++x, d += bytes) {
            // Fully transparent pixels show white, as in the other pictures.
            const bool clear = alpha && planes.alpha[s + x] == 0;
            d[0] = clear ? 255 : planes.red[s + x];
            d[1] = clear ? 255 : planes.green[s + x];
            d[2] = clear ? 255 : planes.blue[s + x];
            if (alpha)
                d[3] = planes.alpha[s + x];
        }
    }
    QV_BmpFreePlanes(planes.red, planes.green, planes.blue);
    // Reset sets size and depth to 0, so it has to run before the new values are assigned.
    Reset();
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = depth;
    SetHasAlpha(alpha);
    ReplacePixels(pixels, length);
    // The header gives pixels per metre; none (or an absurd figure) leaves 72 dpi.
    auto dpi = [](uint32_t perMetre) {
        // 2835 pixels per metre give 72.009, which rounds to 72 dpi. A negative figure in the file
        // is read as a huge unsigned one and ends at the 72 default too.
        const double d = perMetre * 0.0254;
        return d >= 1 && d <= 100000 ? (unsigned long)std::lround(d) : 72ul;
    };
    SetDpi(dpi(h.hres), dpi(h.vres));
    return true;
}

// The file is 24-bit whatever the image's depth, so alpha is not saved.
bool QV_SaveImageBmp(const CQV_Image& image, const CQV_Path& path)
{
    return QV_WriteBmpFile((long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                           image.GetPixels(), path);
}

bool QV_WriteBmpFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path,
                     double fDpiX, double fDpiY)
{
    if (!ValidPixels(nWidth, nHeight, nBitsPerPixel, pPixels))
        return false;
    QV_SafeFile file;
    if (!file.Open(path.GetPathText()))
        return false;
    // Bytes that bring a row to a multiple of four: for width 5, 119 / 32 * 4 + 4 is 16, less 15
    // leaves 1.
    const size_t padding = (size_t)((((nWidth * 24 - 1) / 32) * 4 + 4) - 3 * nWidth);
    const uint64_t total = 54 + ((uint64_t)nWidth * 3 + padding) * (uint64_t)nHeight;
    uint8_t header[54];
    // The size field holds the length when it fits; readers take 0 as "not given".
    MakeHeader(header, total <= 0xFFFFFFFFu ? (uint32_t)total : 0, 54, (uint32_t)nWidth, (int32_t)nHeight, 24, 0);
    auto perMetre = [](double dpi) {
        // 72 dpi become 2835 pixels per metre. A resolution that is zero, negative or too large
        // for a signed 32-bit field is stored as 0.
        return dpi > 0 && dpi / 0.0254 < 2147483647.0 ? (uint32_t)std::lround(dpi / 0.0254) : 0u;
    };
    // Bytes 38 and 42 of the file are offsets 24 and 28 of the information header, where DecodeBmp
    // finds hres and vres.
    Put32(header + 38, perMetre(fDpiX));
    Put32(header + 42, perMetre(fDpiY));
    const size_t srcBytes = (size_t)nBitsPerPixel / 8;
    // One buffer serves all rows. The loop never writes the padding at its end, so those bytes
    // stay 0.
    std::vector<uint8_t> row((size_t)nWidth * 3 + padding, 0);
    bool ok = std::fwrite(header, 1, 54, file.File()) == 54;
    // The header's positive height promises the bottom row first, so the top-first pixels are
    // walked backwards.
    for (long y = nHeight - 1; ok && y >= 0; --y) {
        const uint8_t* s = pPixels + (size_t)y * (size_t)nWidth * srcBytes;
        for (long x = 0; x < nWidth; ++x, s += srcBytes) {
            // A grey byte is repeated in all three channels. Colour pixels go from red first in
            // memory to blue first in the file, and the srcBytes step passes over an alpha byte.
            if (srcBytes == 1) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = s[0];
            } else {
                row[3 * x] = s[2];
                row[3 * x + 1] = s[1];
                row[3 * x + 2] = s[0];
            }
        }
        ok = std::fwrite(row.data(), 1, row.size(), file.File()) == row.size();
    }
    // Commit is reached only if the header and all rows were written in full.
    return ok && file.Commit();
}

bool QV_SaveImageBmp1(const CQV_Image& image, const CQV_Path& path)
{
    return QV_WriteBmp1File((long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                            image.GetPixels(), path);
}

// Builds a complete one-bit file in memory. The output is cleared first, so it is empty after a
// refusal.
bool QV_EncodeBmpMono(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, std::string& out)
{
    out.clear();
    if (!ValidPixels(nWidth, nHeight, nBitsPerPixel, pPixels))
        return false;
    // One bit a pixel, padded to four bytes: 33 pixels need 8 bytes.
    const size_t rowBytes = ((size_t)nWidth + 31) / 32 * 4;
    const size_t total = 62 + rowBytes * (size_t)nHeight;
    // The total goes into a 32-bit header field, so a larger picture is refused here, whereas
    // QV_WriteBmpFile stores 0 for the size and carries on.
    if (total > 0xFFFFFFFFu)
        return false;
    uint8_t header[62];
    MakeHeader(header, (uint32_t)total, 62, (uint32_t)nWidth, (int32_t)nHeight, 1, 2);
    // Entry 0 is black and entry 1 white, so a set bit in the rows below means white.
    const uint8_t palette[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(header + 54, palette, 8);
    out.reserve(total);
    out.append(reinterpret_cast<const char*>(header), 62);
    const size_t srcBytes = (size_t)nBitsPerPixel / 8;
    for (long y = nHeight - 1; y >= 0; --y) {
        const uint8_t* s = pPixels + (size_t)y * (size_t)nWidth * srcBytes;
        // Bits are only ever set below, so each row has to start from zeros; that also supplies
        // the padding.
        std::string row(rowBytes, '\0');
        for (long x = 0; x < nWidth; ++x, s += srcBytes) {
            // One bright channel is enough for white: pure red (255, 0, 0) turns white, while grey
            // 179 turns black.
            const bool white = srcBytes == 1 ? s[0] >= 180 : (s[0] >= 180 || s[1] >= 180 || s[2] >= 180);
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (white)
                row[(size_t)x / 8] = char((unsigned char)row[(size_t)x / 8] | (0x80u >> (x % 8)));
        }
        out += row;
    }
    return true;
}

// Encoding comes before the file is opened, so a picture that is refused never reaches the output
// path.
bool QV_WriteBmp1File(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path)
{
    std::string bytes;
    if (!QV_EncodeBmpMono(nWidth, nHeight, nBitsPerPixel, pPixels, bytes))
        return false;
    QV_SafeFile file;
    if (!file.Open(path.GetPathText()))
        return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file.File()) == bytes.size() && file.Commit();
}

bool QV_SaveImageBmpMono(const CQV_Image& image, const CQV_Path& path)
{
    return QV_SaveImageBmp1(image, path);
}

// Returns true on failure and leaves the outputs untouched then. On success the caller owns the
// planes and frees them with QV_BmpFreePlanes. Rows are in file order, bottom first unless the
// height is negative; a depth of 8 means one grey plane returned through all three pointers. Alpha
// is not passed on.
bool QV_BmpRead(const char* pszFileName, unsigned long* pWidth, long* pHeight, int* pBitsPerPixel,
                uint8_t** ppRed, uint8_t** ppGreen, uint8_t** ppBlue)
{
    BmpPlanes planes;
    if (!ReadPlanes(pszFileName, planes))
        return true;
    *pWidth = planes.header.width;
    *pHeight = planes.header.height;
    *pBitsPerPixel = planes.bitsPerPixel;
    *ppRed = planes.red;
    *ppGreen = planes.green;
    *ppBlue = planes.blue;
    return false;
}

// Grey pictures share one buffer among the planes, so each pointer is compared with the earlier
// ones to avoid deleting it twice. Null pointers are fine.
void QV_BmpFreePlanes(uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue)
{
    delete[] pRed;
    if (pGreen != pRed)
        delete[] pGreen;
    if (pBlue != pRed && pBlue != pGreen)
        delete[] pBlue;
}

namespace {

// Returns true on failure, like its public callers. Rows are written in the order given and the
// sign of nHeight goes into the header, so the caller's planes must already match it: bottom first
// for a positive height.
bool WritePlanes(const char* pszFileName, const char* pszWho, unsigned long nWidth, long nHeight, int nBits,
                 const uint8_t* pRed, const uint8_t* pGreen, const uint8_t* pBlue)
{
    const uint64_t rows = nHeight < 0 ? (uint64_t)(-(int64_t)nHeight) : (uint64_t)nHeight;
    // Three bytes a pixel plus width % 4 always makes a multiple of four: width 5 gives 15 + 1. At
    // 8 bits width 5 needs 3.
    const uint64_t padding = nBits == 8 ? (4 - nWidth % 4) % 4 : nWidth % 4;
    const uint64_t rowBytes = (uint64_t)nWidth * (nBits / 8) + padding;
    // The limits on width and rows are tested before the product, which keeps rowBytes * rows
    // within 64 bits.
    if (!pszFileName || !pRed || nWidth > 0x7FFFFFFF || rows > 0x7FFFFFFF || rowBytes * rows + 54 > 0xFFFFFFFFu)
        return true;
    QV_SafeFile file;
    if (!file.Open(pszFileName)) {
        Fatal(pszWho, "  Could not open the output file.");
        return true;
    }
    uint8_t header[54];
    // Pixels start right after the headers even at 8 bits, so no palette is stored; DecodeBmp
    // finds no room for one and reads the values back as grey levels.
    MakeHeader(header, (uint32_t)(rowBytes * rows + 54), 54, (uint32_t)nWidth, (int32_t)nHeight, (uint16_t)nBits, 0);
    std::vector<uint8_t> row((size_t)rowBytes, 0);
    bool ok = std::fwrite(header, 1, 54, file.File()) == 54;
    for (uint64_t r = 0; ok && r < rows; ++r) {
        const uint64_t s = r * nWidth;
        for (uint64_t x = 0; x < nWidth; ++x) {
            if (nBits == 8) {
                row[x] = pRed[s + x];
            } else {
                row[3 * x] = pBlue[s + x];
                row[3 * x + 1] = pGreen[s + x];
                row[3 * x + 2] = pRed[s + x];
            }
        }
        ok = std::fwrite(row.data(), 1, row.size(), file.File()) == row.size();
    }
    return !(ok && file.Commit());
}

} // namespace

bool QV_BmpWrite8(const char* pszFileName, unsigned long nWidth, long nHeight, const uint8_t* pIndex)
{
    // At 8 bits only the first plane is read; the other two arguments just fill the signature.
    return WritePlanes(pszFileName, "BMP_08_WRITE - Fatal error!", nWidth, nHeight, 8, pIndex, pIndex, pIndex);
}

bool QV_BmpWrite24(const char* pszFileName, unsigned long nWidth, long nHeight, const uint8_t* pRed,
                   const uint8_t* pGreen, const uint8_t* pBlue)
{
    // WritePlanes checks the name and the red plane itself, but not these two, which it reads for
    // each pixel.
    if (!pGreen || !pBlue)
        return true;
    return WritePlanes(pszFileName, "BMP_24_WRITE - Fatal error!", nWidth, nHeight, 24, pRed, pGreen, pBlue);
}

// Lists the header and any palette on standard output without decoding pixels. Returns true on
// failure.
bool QV_BmpPrintInfo(const char* pszFileName)
{
    FILE* f = pszFileName ? std::fopen(pszFileName, "rb") : nullptr;
    if (!f) {
        Fatal("BMP_READ - Fatal error!", "  Could not open the input file.");
        return true;
    }
    BmpHeader h;
    const bool ok = ReadHeader(f, h);
    if (ok) {
        std::printf("\n  Contents of BMP file header:\n\n");
        std::printf("    FILETYPE =     %c%c\n", h.fileType[0], h.fileType[1]);
        std::printf("    FILESIZE =     %u\n", h.fileSize);
        std::printf("    RESERVED1 =    %u\n", h.reserved1);
        std::printf("    RESERVED2 =    %u\n", h.reserved2);
        std::printf("    BITMAPOFFSET = %u\n", h.bitmapOffset);
        std::printf("\n  Contents of BMP file bitmap header:\n\n");
        std::printf("    SIZE =            %u\n", h.headerSize);
        std::printf("    WIDTH =           %u\n", h.width);
        std::printf("    HEIGHT =          %d\n", h.height);
        std::printf("    PLANES =          %u\n", h.planes);
        std::printf("    BITSPERPIXEL =    %u\n", h.bitsPerPixel);
        std::printf("    COMPRESSION =     %u\n", h.compression);
        std::printf("    SIZEOFBITMAP =    %u\n", h.sizeOfBitmap);
        std::printf("    HORZRESOLUTION =  %u\n", h.hres);
        std::printf("    VERTRESOLUTION =  %u\n", h.vres);
        std::printf("    COLORSUSED =      %u\n", h.colorsUsed);
        std::printf("    COLORSIMPORTANT = %u\n", h.colorsImportant);
        if (h.colorsUsed) {
            std::printf("\n  Color    Blue   Green     Red   Trans\n\n");
            uint8_t e[4];
            // ReadHeader stops 40 bytes into the information header, so the rest of a longer one
            // is skipped to reach what follows: 84 bytes for a 124-byte header.
            if (h.headerSize > 40)
                std::fseek(f, (long)(h.headerSize - 40), SEEK_CUR);
            // Stops at the first entry the file cannot supply, so an inflated colour count does
            // not keep the loop going past the end.
            for (uint32_t i = 0; i < h.colorsUsed && std::fread(e, 1, 4, f) == 4; ++i)
                std::printf("  %5u  %6u  %6u  %6u  %6u\n", i, e[0], e[1], e[2], e[3]);
        }
    }
    std::fclose(f);
    return !ok;
}

// Decodes the file and throws the planes away; the answer, true on failure, is all that is kept.
bool QV_BmpReadTest(const char* pszFileName)
{
    unsigned long width = 0;
    long height = 0;
    int bits = 0;
    uint8_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (QV_BmpRead(pszFileName, &width, &height, &bits, &r, &g, &b))
        return true;
    QV_BmpFreePlanes(r, g, b);
    return false;
}

// Row i repeats the values 0 to i, so row 2 runs 0, 1, 2, 0. The side of 255 keeps the values
// within a byte and makes each row need one byte of padding.
bool QV_BmpWrite8Test(const char* pszFileName)
{
    const unsigned long size = 255;
    std::vector<uint8_t> index(size * size);
    for (unsigned long i = 0; i < size; ++i)
        for (unsigned long j = 0; j < size; ++j)
            index[i * size + j] = (uint8_t)(j % (i + 1));
    return QV_BmpWrite8(pszFileName, size, (long)size, index.data());
}

// Red grows from 0 to 255 along a row and green from row to row, while blue follows the diagonal
// and starts again at 256. The height is positive, so the first row is the bottom of the picture.
bool QV_BmpWrite24Test(const char* pszFileName)
{
    const unsigned long size = 200;
    std::vector<uint8_t> r(size * size), g(size * size), b(size * size);
    for (unsigned long i = 0; i < size; ++i) {
        for (unsigned long j = 0; j < size; ++j) {
            r[i * size + j] = (uint8_t)(j * 255 / (size - 1));
            g[i * size + j] = (uint8_t)(i * 255 / (size - 1));
            b[i * size + j] = (uint8_t)((i + j) % 256);
        }
    }
    return QV_BmpWrite24(pszFileName, size, (long)size, r.data(), g.data(), b.data());
}
