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

uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// The reader's reports go to the program's log: a picture import must never
// write to the terminal or to the output of whoever started the program.
void Fatal(const char* pszWho, const char* pszDetail)
{
    spdlog::warn("{} {}", pszWho, pszDetail + std::strspn(pszDetail, " "));
}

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

int64_t FileLength(FILE* f)
{
    const long pos = std::ftell(f);
    if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(f);
    std::fseek(f, pos, SEEK_SET);
    return end;
}

struct BmpPlanes {
    BmpHeader header;
    uint64_t rows = 0;
    uint8_t* red = nullptr;
    uint8_t* green = nullptr;
    uint8_t* blue = nullptr;
    int bitsPerPixel = 0; // as reported: 24 once a palette has been applied
};

// The reader behind QV_BmpRead; true on success (the opposite of the public answer).
bool ReadPlanes(const char* pszFileName, BmpPlanes& out)
{
    FILE* f = pszFileName ? std::fopen(pszFileName, "rb") : nullptr;
    if (!f) {
        Fatal("BMP_READ - Fatal error!", "  Could not open the input file.");
        return false;
    }
    const int64_t fileLength = FileLength(f);
    BmpHeader& h = out.header;
    std::vector<uint8_t> palette; // blue, green, red, reserved per entry
    bool ok = ReadHeader(f, h);
    // Larger information headers (v4, v5) carry fields we do not use before the palette.
    // A header longer than the file would seek past its end and defeat the checks below.
    if (ok && h.headerSize > 40 &&
        ((int64_t)h.headerSize > fileLength - 14 || std::fseek(f, (long)(h.headerSize - 40), SEEK_CUR) != 0)) {
        Fatal("BMP_READ: Fatal error!", "  BMP_HEADER2_READ failed.");
        ok = false;
    }
    // No colour count in an 8-bit file means a full palette of 2^8 entries, as far
    // as the pixel rows leave room for one.
    uint64_t colors = h.colorsUsed;
    if (ok && colors == 0 && h.bitsPerPixel == 8 && h.bitmapOffset > std::ftell(f))
        colors = std::min<uint64_t>(256, (h.bitmapOffset - (uint64_t)std::ftell(f)) / 4);
    if (ok && colors) {
        const uint64_t bytes = colors * 4;
        const int64_t here = std::ftell(f);
        if (here >= 0 && here <= fileLength && bytes <= (uint64_t)(fileLength - here))
            palette.resize(bytes);
        const size_t got = palette.empty() ? 0 : std::fread(palette.data(), 1, palette.size(), f);
        if (palette.empty() || got != palette.size()) {
            static const char* kChannel[4] = {"B", "G", "R", "A"};
            spdlog::warn("BMP_PALETTE_READ: Fatal error! Failed reading {} for palette color {}.", kChannel[got % 4],
                         got / 4);
            Fatal("BMP_READ: Fatal error!", "  BMP_PALETTE_READ failed.");
            ok = false;
        }
    }
    if (ok && h.bitsPerPixel != 8 && h.bitsPerPixel != 24) {
        spdlog::warn("BMP_READ: Fatal error! Unrecognized value of BITSPERPIXEL = {}", h.bitsPerPixel);
        ok = false;
    }
    // Pixel rows start at the bitmap offset when it points past the palette.
    if (ok && h.bitmapOffset > std::ftell(f) && (int64_t)h.bitmapOffset <= fileLength)
        std::fseek(f, (long)h.bitmapOffset, SEEK_SET);

    const uint64_t width = h.width;
    const uint64_t rows = h.height < 0 ? (uint64_t)(-(int64_t)h.height) : (uint64_t)h.height;
    const uint64_t bytesPerPixel = h.bitsPerPixel / 8;
    if (ok) {
        // Sizes come from the file: check them against a cap and the bytes really there.
        const uint64_t pixels = width * rows; // both below 2^32: no overflow
        const int64_t remaining = fileLength - std::ftell(f);
        // A picture of no rows still reads a row's worth: the row must fit as well.
        if (pixels > kQV_DecodeMaxPixels || remaining < 0 || pixels * bytesPerPixel > (uint64_t)remaining ||
            width * bytesPerPixel > (uint64_t)remaining) {
            Fatal("BMP_READ: Fatal error!", "  The image size does not fit the file.");
            ok = false;
        }
    }
    if (ok) {
        const size_t n = (size_t)(width * rows);
        out.red = new (std::nothrow) uint8_t[n + 1];
        out.green = new (std::nothrow) uint8_t[n + 1];
        out.blue = new (std::nothrow) uint8_t[n + 1];
        if (!out.red || !out.green || !out.blue) {
            QV_BmpFreePlanes(out.red, out.green, out.blue);
            out.red = out.green = out.blue = nullptr;
            Fatal("BMP_READ: Fatal error!", "  Out of memory.");
            ok = false;
        }
    }
    if (ok) {
        spdlog::debug("The bitmap has {} bits per pixel.", h.bitsPerPixel);
        const char* who = h.bitsPerPixel == 8 ? "BMP_08_DATA_READ" : "BMP_24_DATA_READ";
        const uint64_t padding = h.bitsPerPixel == 8 ? (4 - width % 4) % 4 : width % 4;
        std::vector<uint8_t> row((size_t)(width * bytesPerPixel));
        // Rows of no width hold no bytes: there is nothing to read, however many the
        // header claims (hundreds of millions took minutes).
        for (uint64_t r = 0; ok && width > 0 && r < rows; ++r) {
            const size_t got = row.empty() ? 0 : std::fread(row.data(), 1, row.size(), f);
            if (got != row.size()) {
                static const char* kChannel[3] = {"B", "G", "R"};
                const char* channel = h.bitsPerPixel == 8 ? "R" : kChannel[got % 3];
                spdlog::warn("{}: Fatal error! Failed reading {} for pixel ({},{}). BMP_READ: {} failed.", who, channel,
                             (unsigned long long)(got / bytesPerPixel), (unsigned long long)r, who);
                ok = false;
                break;
            }
            uint8_t* pr = out.red + r * width;
            if (h.bitsPerPixel == 8) {
                // A picture of no width has an empty row, whose data pointer may be null.
                if (!row.empty())
                    std::memcpy(pr, row.data(), row.size());
            } else {
                for (uint64_t x = 0; x < width; ++x) {
                    out.blue[r * width + x] = row[3 * x];
                    out.green[r * width + x] = row[3 * x + 1];
                    pr[x] = row[3 * x + 2];
                }
            }
            for (uint64_t p = 0; p < padding; ++p) {
                if (std::fgetc(f) == EOF) {
                    spdlog::info("{} - Warning! Failed while reading padding character {} of total {} characters at the "
                                 "end of line {}. This is a minor error.",
                                 who, (unsigned long long)p, (unsigned long long)padding, (unsigned long long)r);
                    r = rows; // stop reading; what was read stands
                    break;
                }
            }
        }
    }
    std::fclose(f);
    if (!ok) {
        QV_BmpFreePlanes(out.red, out.green, out.blue);
        out.red = out.green = out.blue = nullptr;
        return false;
    }
    out.rows = rows;
    out.bitsPerPixel = h.bitsPerPixel;
    if (h.bitsPerPixel == 8) {
        const uint64_t count = palette.size() / 4;
        if (count) {
            for (uint64_t i = 0; i < width * rows; ++i) {
                // An index past the palette takes its last entry rather than reading beyond it.
                const uint64_t index = out.red[i] < count ? out.red[i] : count - 1;
                out.blue[i] = palette[4 * index];
                out.green[i] = palette[4 * index + 1];
                out.red[i] = palette[4 * index + 2];
            }
            out.bitsPerPixel = 24;
        } else {
            delete[] out.green;
            delete[] out.blue;
            out.green = out.blue = out.red;
        }
    }
    return true;
}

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
    std::memset(h, 0, 54);
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, fileSize);
    Put32(h + 10, offset);
    Put32(h + 14, 40);
    Put32(h + 18, width);
    Put32(h + 22, (uint32_t)height);
    Put16(h + 26, 1);
    Put16(h + 28, bpp);
    Put32(h + 46, colors);
    Put32(h + 50, colors);
}

bool ValidPixels(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels)
{
    return pPixels && nWidth > 0 && nHeight > 0 && nWidth <= 0x7FFFFFFF && nHeight <= 0x7FFFFFFF &&
           (nBitsPerPixel == 8 || nBitsPerPixel == 24 || nBitsPerPixel == 32);
}

} // namespace

CQV_ImageBmp::CQV_ImageBmp() = default;
CQV_ImageBmp::~CQV_ImageBmp() = default;

void CQV_ImageBmp::Reset()
{
    CQV_Image::Reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerPixel = 0;
}

bool CQV_ImageBmp::LoadFile(const CQV_Path& path)
{
    const std::string name = path.GetPathString();
    BmpPlanes planes;
    if (!ReadPlanes(name.c_str(), planes))
        return false;
    const BmpHeader& h = planes.header;
    const uint64_t width = h.width, height = planes.rows;
    const uint64_t length = h.compression == 0 ? QV_ImageByteLength(width, height, 24) : 0;
    uint8_t* pixels = length ? new (std::nothrow) uint8_t[length] : nullptr;
    if (!pixels) {
        // Compressed and empty files are refused; the image keeps what it had.
        QV_BmpFreePlanes(planes.red, planes.green, planes.blue);
        return false;
    }
    const bool bottomUp = h.height > 0;
    for (uint64_t r = 0; r < height; ++r) {
        const uint64_t y = bottomUp ? height - 1 - r : r;
        uint8_t* d = pixels + y * width * 3;
        const uint64_t s = r * width;
        for (uint64_t x = 0; x < width; ++x) {
            d[3 * x] = planes.red[s + x];
            d[3 * x + 1] = planes.green[s + x];
            d[3 * x + 2] = planes.blue[s + x];
        }
    }
    QV_BmpFreePlanes(planes.red, planes.green, planes.blue);
    Reset();
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = 24;
    ReplacePixels(pixels, length);
    return true;
}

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
    const size_t padding = (size_t)((((nWidth * 24 - 1) / 32) * 4 + 4) - 3 * nWidth);
    const uint64_t total = 54 + ((uint64_t)nWidth * 3 + padding) * (uint64_t)nHeight;
    uint8_t header[54];
    // The size field holds the length when it fits; readers take 0 as "not given".
    MakeHeader(header, total <= 0xFFFFFFFFu ? (uint32_t)total : 0, 54, (uint32_t)nWidth, (int32_t)nHeight, 24, 0);
    auto perMetre = [](double dpi) {
        return dpi > 0 && dpi / 0.0254 < 2147483647.0 ? (uint32_t)std::lround(dpi / 0.0254) : 0u;
    };
    Put32(header + 38, perMetre(fDpiX));
    Put32(header + 42, perMetre(fDpiY));
    const size_t srcBytes = (size_t)nBitsPerPixel / 8;
    std::vector<uint8_t> row((size_t)nWidth * 3 + padding, 0);
    bool ok = std::fwrite(header, 1, 54, file.File()) == 54;
    for (long y = nHeight - 1; ok && y >= 0; --y) {
        const uint8_t* s = pPixels + (size_t)y * (size_t)nWidth * srcBytes;
        for (long x = 0; x < nWidth; ++x, s += srcBytes) {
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
    return ok && file.Commit();
}

bool QV_SaveImageBmp1(const CQV_Image& image, const CQV_Path& path)
{
    return QV_WriteBmp1File((long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                            image.GetPixels(), path);
}

bool QV_EncodeBmpMono(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, std::string& out)
{
    out.clear();
    if (!ValidPixels(nWidth, nHeight, nBitsPerPixel, pPixels))
        return false;
    const size_t rowBytes = ((size_t)nWidth + 31) / 32 * 4;
    const size_t total = 62 + rowBytes * (size_t)nHeight;
    if (total > 0xFFFFFFFFu)
        return false;
    uint8_t header[62];
    MakeHeader(header, (uint32_t)total, 62, (uint32_t)nWidth, (int32_t)nHeight, 1, 2);
    const uint8_t palette[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(header + 54, palette, 8);
    out.reserve(total);
    out.append(reinterpret_cast<const char*>(header), 62);
    const size_t srcBytes = (size_t)nBitsPerPixel / 8;
    for (long y = nHeight - 1; y >= 0; --y) {
        const uint8_t* s = pPixels + (size_t)y * (size_t)nWidth * srcBytes;
        std::string row(rowBytes, '\0');
        for (long x = 0; x < nWidth; ++x, s += srcBytes) {
            const bool white = srcBytes == 1 ? s[0] >= 180 : (s[0] >= 180 || s[1] >= 180 || s[2] >= 180);
            if (white)
                row[(size_t)x / 8] = char((unsigned char)row[(size_t)x / 8] | (0x80u >> (x % 8)));
        }
        out += row;
    }
    return true;
}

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

void QV_BmpFreePlanes(uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue)
{
    delete[] pRed;
    if (pGreen != pRed)
        delete[] pGreen;
    if (pBlue != pRed && pBlue != pGreen)
        delete[] pBlue;
}

namespace {

bool WritePlanes(const char* pszFileName, const char* pszWho, unsigned long nWidth, long nHeight, int nBits,
                 const uint8_t* pRed, const uint8_t* pGreen, const uint8_t* pBlue)
{
    const uint64_t rows = nHeight < 0 ? (uint64_t)(-(int64_t)nHeight) : (uint64_t)nHeight;
    const uint64_t padding = nBits == 8 ? (4 - nWidth % 4) % 4 : nWidth % 4;
    const uint64_t rowBytes = (uint64_t)nWidth * (nBits / 8) + padding;
    if (!pszFileName || !pRed || nWidth > 0x7FFFFFFF || rows > 0x7FFFFFFF || rowBytes * rows + 54 > 0xFFFFFFFFu)
        return true;
    QV_SafeFile file;
    if (!file.Open(pszFileName)) {
        Fatal(pszWho, "  Could not open the output file.");
        return true;
    }
    uint8_t header[54];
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
    return WritePlanes(pszFileName, "BMP_08_WRITE - Fatal error!", nWidth, nHeight, 8, pIndex, pIndex, pIndex);
}

bool QV_BmpWrite24(const char* pszFileName, unsigned long nWidth, long nHeight, const uint8_t* pRed,
                   const uint8_t* pGreen, const uint8_t* pBlue)
{
    if (!pGreen || !pBlue)
        return true;
    return WritePlanes(pszFileName, "BMP_24_WRITE - Fatal error!", nWidth, nHeight, 24, pRed, pGreen, pBlue);
}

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
            if (h.headerSize > 40)
                std::fseek(f, (long)(h.headerSize - 40), SEEK_CUR);
            for (uint32_t i = 0; i < h.colorsUsed && std::fread(e, 1, 4, f) == 4; ++i)
                std::printf("  %5u  %6u  %6u  %6u  %6u\n", i, e[0], e[1], e[2], e[3]);
        }
    }
    std::fclose(f);
    return !ok;
}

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

bool QV_BmpWrite8Test(const char* pszFileName)
{
    const unsigned long size = 255;
    std::vector<uint8_t> index(size * size);
    for (unsigned long i = 0; i < size; ++i)
        for (unsigned long j = 0; j < size; ++j)
            index[i * size + j] = (uint8_t)(j % (i + 1));
    return QV_BmpWrite8(pszFileName, size, (long)size, index.data());
}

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
