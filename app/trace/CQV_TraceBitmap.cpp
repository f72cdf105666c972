/*
 * Traces an image into an SVG by way of a temporary BMP. Trace writes that BMP, ReadBmp turns it
 * into a one-bit picture of ink and background, and m_Steps makes paths from the picture and
 * writes them out. The Bmp helpers share two counters in the bitmap: nFilePos, the place in the
 * file, which header skips rely on, and nRowBytes, the bytes read since the last reset, which row
 * padding relies on. A read that bypasses the helpers must therefore correct the counters itself.
 * The last function installs the tracer for the PNG cut importer.
 */
#include "app/trace/CQV_TraceBitmap.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include <sys/stat.h>

#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"

namespace {

// Closes the file on each way out of ReadBmp, which has many early returns.
struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

// One first-generation trace at a time: they share the intermediate file's name.
std::mutex g_FirstGenerationTraceLock;

// Run-length codes write at most this many pixels per byte pair; the file
// cannot describe a larger picture, so none is allocated for it.
int64_t MaxPixelsFor(int64_t fileBytes, int bitsPerPixel, uint32_t compression)
{
    if (compression != 0)
        return CQV_TraceBitmap4::kMaxTracePixels;
    // Uncompressed rows: bitsPerPixel bits each; a file cut short keeps half.
    const int64_t described = fileBytes * 8 / std::max(bitsPerPixel, 1);
    // The constant lets tiny files through and the factor 2 allows for missing data. A 1000-byte
    // file at 24 bits describes 333 pixels, so up to 4762 are accepted.
    return std::min<int64_t>(CQV_TraceBitmap4::kMaxTracePixels, described * 2 + 4096);
}

} // namespace

CQV_TraceBitmap::~CQV_TraceBitmap() = default;

bool CQV_TraceBitmap::GetTempBmpPath(CQV_Path& path)
{
    return QV_GetProcessTempFilePath(&path, "tmp_bmp.bmp");
}

// Returns kTraceOk only once the SVG is written. An image without pixels, a temporary file that
// cannot be written and a failed SVG give kTraceShort; a failure in path building gives
// kTraceNoFile; reading errors pass through unchanged.
int CQV_TraceBitmap::Trace(const CQV_Image& image, const CQV_Path& svgPath, const CQV_TraceBitmapSettings& settings)
{
    if (image.GetPixels() == nullptr || image.GetWidth() == 0 || image.GetHeight() == 0)
        return kTraceShort;
    m_fResolution = settings.fResolution;
    // Held until the return, so no other trace can overwrite the BMP between its writing and its
    // reading.
    std::lock_guard<std::mutex> lock(g_FirstGenerationTraceLock);
    CQV_Path bmp;
    if (!GetTempBmpPath(bmp))
        return kTraceShort;
    if (!QV_WriteBmpFile(static_cast<long>(image.GetWidth()), static_cast<long>(image.GetHeight()),
                         image.GetBitsPerPixel(), image.GetPixels(), bmp))
        return kTraceShort;
    BITMAP_TYPE bitmap;
    const int read = ReadBmp(bitmap, bmp, settings.fThreshold);
    if (read != 0)
        return read;

    m_Steps.m_fResolution = m_fResolution;
    // Starts as null and lives outside the try block, so that the handler can free whatever part
    // of the list was built when memory ran out.
    PATH_TYPE* tree = nullptr;
    try {
        if (m_Steps.BitmapToPathList(bitmap, &tree, settings) != 0)
            return kTraceNoFile;
        m_Steps.ProcessPathList(tree, settings);
    } catch (const std::bad_alloc&) {
        CQV_TraceBitmap4::FreePathList(tree);
        return kTraceNoFile;
    }
    CQV_Path target(svgPath);
    // The old SVG goes first, so a failed write cannot leave an earlier trace there to be taken
    // for this one.
    target.DeleteFile();
    // The callers import the file next: an SVG that could not be written is a
    // failed trace, not a success with nothing to import.
    const int written = m_Steps.WriteSvg(target, tree, bitmap.w, bitmap.h, true);
    CQV_TraceBitmap4::FreePathList(tree);
    CQV_TraceBitmap4::FreeBitmap(bitmap);
    return written == 0 ? kTraceOk : kTraceShort;
}

// Reads n bytes, lowest first: 0x34 0x12 gives 0x1234. n may be at most 4, the width of out.
// Returns 1 at the end of the file, and then the counters are not advanced.
int CQV_TraceBitmap::BmpReadInt(FILE* file, BITMAP_TYPE& bitmap, int n, uint32_t& out)
{
    out = 0;
    for (int i = 0; i < n; ++i) {
        const int c = std::getc(file);
        if (c == EOF)
            return 1;
        out |= static_cast<uint32_t>(c) << (8 * i);
    }
    bitmap.nRowBytes += n;
    bitmap.nFilePos += n;
    return 0;
}

// Skips forward to an absolute position, counted from the "B" of the signature. It cannot go back:
// a position already passed leaves the file where it is and counts as success.
int CQV_TraceBitmap::BmpForward(FILE* file, BITMAP_TYPE& bitmap, int64_t position)
{
    while (bitmap.nFilePos < position) {
        if (std::getc(file) == EOF)
            return 1;
        ++bitmap.nFilePos;
        ++bitmap.nRowBytes;
    }
    return 0;
}

int CQV_TraceBitmap::BmpPad(FILE* file, BITMAP_TYPE& bitmap)
{
    // Rows are filled up to a multiple of 4 bytes. Three 24-bit pixels take 9 bytes: -9 % 4 is -1,
    // plus 4 gives 3 pad bytes. The second % 4 turns a result of 4 into 0 for rows that are
    // already whole.
    const int64_t count = ((-bitmap.nRowBytes) % 4 + 4) % 4;
    for (int64_t i = 0; i < count; ++i) {
        if (std::getc(file) == EOF)
            return 1;
        ++bitmap.nFilePos;
    }
    bitmap.nRowBytes = 0;
    return 0;
}

// Returns the first character that is neither white space nor in a "#" comment, which runs to the
// line's end. That character is consumed, and nFilePos is not advanced.
int CQV_TraceBitmap::SkipWhitespace(FILE* file)
{
    for (;;) {
        int c = std::getc(file);
        if (c == '#') {
            while (c != '\n' && c != EOF)
                c = std::getc(file);
            if (c == EOF)
                return EOF;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            continue;
        return c;
    }
}

namespace {

using BmpTracer = CQV_TraceBitmap;

// Pixel data after the headers; 1 when the file ends inside it, -2 when a row's
// pad bytes are missing or the form is not one we read.
int ReadBmpPixels(FILE* f, BmpTracer::BITMAP_TYPE& bm, int bits, uint32_t compression, const int ink[256], bool invert,
                  double limit)
{
    const int w = bm.w, h = bm.h;
    uint32_t v = 0;
    if (bits == 1 && compression == 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; x += 8) {
                if (BmpTracer::BmpReadInt(f, bm, 1, v))
                    return 1;
                // Set bits become ink, so the byte is flipped when palette entry 0 is the darker
                // one. The threshold plays no part in two-colour pictures.
                if (invert)
                    v = ~v & 0xFF;
                for (int i = 0; i < 8 && x + i < w; ++i)
                    if (v & (0x80u >> i))
                        CQV_TraceBitmap4::SetPixel(bm, x + i, y, true);
            }
            if (BmpTracer::BmpPad(f, bm))
                return -2;
        }
        return 0;
    }
    if (bits >= 2 && bits <= 8 && compression == 0) {
        // Indexes are packed from the high bit down and may straddle bytes. At 4 bits the byte
        // 0x3A gives 3, then 10. Setting left to 0 for each row drops unused bits, so a new row
        // starts on a fresh byte.
        for (int y = 0; y < h; ++y) {
            uint32_t byte = 0;
            int left = 0;  // bits of byte not yet used
            for (int x = 0; x < w; ++x) {
                uint32_t index = 0;
                for (int b = 0; b < bits; ++b) {
                    if (left == 0) {
                        if (BmpTracer::BmpReadInt(f, bm, 1, byte))
                            return 1;
                        left = 8;
                    }
                    --left;
                    index = (index << 1) | ((byte >> left) & 1);
                }
                if (ink[index & 0xFF])
                    CQV_TraceBitmap4::SetPixel(bm, x, y, true);
            }
            if (BmpTracer::BmpPad(f, bm))
                return -2;
        }
        return 0;
    }
    if ((bits == 24 || bits == 32) && compression == 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (BmpTracer::BmpReadInt(f, bm, bits / 8, v))
                    return 1;
                // The three low bytes are the colour channels; a fourth byte at 32 bits is
                // ignored. Their order does not matter to a sum.
                const double sum = (v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF);
                if (sum <= limit)
                    CQV_TraceBitmap4::SetPixel(bm, x, y, true);
            }
            if (BmpTracer::BmpPad(f, bm))
                return -2;
        }
        return 0;
    }
    const bool rle8 = bits == 8 && compression == 1;
    const bool rle4 = bits == 4 && compression == 2;
    if (!rle8 && !rle4)
        return -2;
    int64_t x = 0, y = 0;
    // One pixel of a run or literal; wraps to the next row at the row end.
    auto put = [&](int value, bool wrap) {
        // The wrap waits for the next pixel instead of happening when the row fills. In a row 4
        // wide, a run of 4 leaves x at 4, and an end-of-row code then moves down one row; an early
        // wrap would make it two.
        if (x >= w && wrap) {
            x = 0;
            ++y;
        }
        // Offset codes can move the position outside the picture, so pixels there are dropped, but
        // x still advances.
        if (x < w && y < h && ink[value & 0xFF])
            CQV_TraceBitmap4::SetPixel(bm, x, y, true);
        ++x;
    };
    for (;;) {
        uint32_t count = 0, value = 0;
        if (BmpTracer::BmpReadInt(f, bm, 1, count) || BmpTracer::BmpReadInt(f, bm, 1, value))
            return 1;
        // A count above 0 is a run of one value; a 0 introduces a code: 0 ends the row, 1 ends the
        // picture, 2 moves the position, and 3 or more is that many literal pixels.
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                if (rle8) {
                    if (x >= w) {
                        x = 0;
                        ++y;
                    }
                    if (y >= h)
                        break;
                    put(static_cast<int>(value), true);
                } else {
                    // Past the row end a 4-bit run stops.
                    if (x >= w)
                        break;
                    // A 4-bit run alternates the two halves of its byte: count 5 with 0x3A gives
                    // 3, 10, 3, 10, 3.
                    put(static_cast<int>(i % 2 == 0 ? value >> 4 : value & 0x0F), false);
                }
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return 0;
        } else if (value == 2) {
            uint32_t dx = 0, dy = 0;
            if (BmpTracer::BmpReadInt(f, bm, 1, dx) || BmpTracer::BmpReadInt(f, bm, 1, dy))
                return 1;
            x += dx;
            y += dy;
        } else if (rle8) {
            for (uint32_t i = 0; i < value; ++i) {
                uint32_t pixel = 0;
                if (BmpTracer::BmpReadInt(f, bm, 1, pixel))
                    return 1;
                put(static_cast<int>(pixel), true);
            }
            // Literals are padded to an even number of bytes, so 3 pixels are followed by one
            // filler byte. Leaving it unread would shift all later codes by one.
            if ((value & 1) && BmpTracer::BmpReadInt(f, bm, 1, v))
                return 1;
        } else {
            // Two pixels share a byte: 5 pixels take 3 bytes, the low half of the last is unused,
            // and a filler byte follows.
            const uint32_t bytes = (value + 1) / 2;
            uint32_t done = 0;
            for (uint32_t i = 0; i < bytes; ++i) {
                uint32_t pair = 0;
                if (BmpTracer::BmpReadInt(f, bm, 1, pair))
                    return 1;
                for (int half = 0; half < 2 && done < value; ++half, ++done)
                    put(static_cast<int>(half == 0 ? pair >> 4 : pair & 0x0F), true);
            }
            if ((bytes & 1) && BmpTracer::BmpReadInt(f, bm, 1, v))
                return 1;
        }
    }
}

} // namespace

int CQV_TraceBitmap::ReadBmp(BITMAP_TYPE& bitmap, const CQV_Path& bmpPath, double threshold)
{
    CQV_TraceBitmap4::FreeBitmap(bitmap);
    bitmap.w = bitmap.h = bitmap.dy = 0;
    bitmap.nRowBytes = 0;
    bitmap.nFilePos = 0;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(bmpPath.GetPathText(), "rb"));
    if (!file)
        return kTraceNoFile;
    FILE* f = file.get();
    struct stat st;
    // Only a regular file has a size that the limits below can be measured against.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
        return kTraceNoFile;
    const int64_t fileBytes = static_cast<int64_t>(st.st_size);

    const int first = SkipWhitespace(f);
    if (first == EOF)
        return kTraceEmptyFile;
    if (first != 'B' || std::getc(f) != 'M')
        return kTraceNotBmp;
    // Set by hand because the signature was read without BmpReadInt. Anything skipped before the
    // "B" is not counted.
    bitmap.nFilePos = 2;

    uint32_t fileSize = 0, reserved = 0, dataOffset = 0, headerSize = 0;
    if (BmpReadInt(f, bitmap, 4, fileSize) || BmpReadInt(f, bitmap, 4, reserved) ||
        BmpReadInt(f, bitmap, 4, dataOffset) || BmpReadInt(f, bitmap, 4, headerSize))
        return kTraceBadFormat;
    uint32_t width = 0, height = 0, planes = 0, bits = 0, compression = 0, colors = 0, value = 0;
    int entryBytes = 4;
    if (headerSize == 12) {
        if (BmpReadInt(f, bitmap, 2, width) || BmpReadInt(f, bitmap, 2, height) ||
            BmpReadInt(f, bitmap, 2, planes) || BmpReadInt(f, bitmap, 2, bits))
            return kTraceBadFormat;
        entryBytes = 3;
    } else if (headerSize == 40 || headerSize == 64) {
        if (BmpReadInt(f, bitmap, 4, width) || BmpReadInt(f, bitmap, 4, height) ||
            BmpReadInt(f, bitmap, 2, planes) || BmpReadInt(f, bitmap, 2, bits) ||
            BmpReadInt(f, bitmap, 4, compression) || BmpReadInt(f, bitmap, 4, value) ||
            BmpReadInt(f, bitmap, 4, value) || BmpReadInt(f, bitmap, 4, value) ||
            BmpReadInt(f, bitmap, 4, colors) || BmpReadInt(f, bitmap, 4, value))
            return kTraceBadFormat;
    } else {
        return kTraceBadFormat;
    }
    // A 40-byte header has already been read to position 54, so nothing is skipped; a 64-byte one
    // has 24 bytes left to pass over.
    if (BmpForward(f, bitmap, int64_t(headerSize) + 14) || planes != 1)
        return kTraceBadFormat;
    // Nothing past 32 bits per pixel is a BMP; a palette larger than the file cannot be read.
    if (bits == 0 || bits > 32)
        return kTraceBadFormat;

    // The threshold is a share of full white, 765. At 0.5 the limit is 382.5, so grey 127 (sum
    // 381) is ink and grey 128 (sum 384) is not.
    const double limit = 3.0 * 255.0 * threshold;
    int ink[256] = {};
    bool invert = false;
    if (bits <= 8) {
        // A colour count of 0 stands for the full palette, 256 entries at 8 bits. Entries past 256
        // are still read, to keep the position right, but not stored.
        uint64_t count = colors == 0 ? (uint64_t(1) << bits) : colors;
        if (count * static_cast<uint64_t>(entryBytes) > static_cast<uint64_t>(fileBytes))
            return kTraceBadFormat;
        double sums[2] = {0.0, 0.0};
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t entry = 0;
            if (BmpReadInt(f, bitmap, entryBytes, entry))
                return kTraceBadFormat;
            const double sum = (entry & 0xFF) + ((entry >> 8) & 0xFF) + ((entry >> 16) & 0xFF);
            if (i < 256)
                ink[i] = sum <= limit ? 1 : 0;
            if (i < 2)
                sums[i] = sum;
        }
        invert = sums[0] < sums[1];
    }
    if (headerSize != 12 && BmpForward(f, bitmap, dataOffset))
        return kTraceBadFormat;

    // The size the headers claim must be one the file can hold before memory is
    // taken for it.
    if (width > uint32_t(std::numeric_limits<int>::max() / 2) || height > uint32_t(std::numeric_limits<int>::max() / 2))
        return kTraceBadFormat;
    // Both sides are below 2^30 here, so the 64-bit product cannot overflow. A negative height,
    // which marks rows stored from the top, reads as a huge unsigned number and has been refused
    // above.
    const int64_t pixels = int64_t(width) * int64_t(height);
    if (pixels > MaxPixelsFor(fileBytes, static_cast<int>(bits), compression))
        return kTraceBadFormat;
    // Every row takes whole words of 64 pixels: a few run-length bytes claiming a picture
    // one pixel wide and a hundred million rows high took 800 MB. The rows' words may take
    // twice the pixel budget, which no picture of ordinary shape comes near.
    if ((int64_t(width) + 63) / 64 * 64 * int64_t(height) > 2 * CQV_TraceBitmap4::kMaxTracePixels)
        return kTraceBadFormat;
    if (!CQV_TraceBitmap4::NewBitmap(bitmap, static_cast<int>(width), static_cast<int>(height)))
        return kTraceNoFile;
    // The header and palette bytes were counted too; without this reset the first row's padding
    // would come out wrong.
    bitmap.nRowBytes = 0;

    const int result = ReadBmpPixels(f, bitmap, static_cast<int>(bits), compression, ink, invert, limit);
    if (result != 0)
        return result;
    // The result is ignored: all pixels are in, so a file shorter than its stated size still
    // counts as read.
    BmpForward(f, bitmap, fileSize);
    return kTraceOk;
}

namespace {

// Runs with the default options and narrows the outcome to what the importer's hook gets: 0 for
// success, 1 for kTraceShort and -1 for any other failure.
int TraceForPngCut(const CQV_Image& image, const CQV_Path& svgPath)
{
    QV_TRACE_OPTIONS options;
    options.Reset();
    CQV_TraceBitmap tracer;
    const int result = tracer.Trace(image, svgPath, options);
    return result == CQV_TraceBitmap::kTraceOk ? 0 : result == CQV_TraceBitmap::kTraceShort ? 1 : -1;
}

} // namespace

void Mivo_InstallPngCutTracer() { Mivo_SetPngCutTracer(&TraceForPngCut); }
