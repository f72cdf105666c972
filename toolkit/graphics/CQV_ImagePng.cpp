/*
 * Decodes PNG data into a packed 8-bit RGB or RGBA picture with libpng, and encodes raster
 * pictures back to PNG files or memory. The file and resource loaders end in LoadFromMemory, which
 * runs Decode and then copies the rows into the pixels made by Create, multiplying colours by
 * alpha. The PNG writers check the request with WritableRequest, set up their output and share
 * WritePng. libpng reports errors by jumping back to a setjmp point, so its structures and the row
 * buffers belong to objects outside the function that calls setjmp.
 */
#include "toolkit/graphics/CQV_ImagePng.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"
#include "toolkit/graphics/QV_PictureKind_p.h"
#include "toolkit/graphics/QV_SafeFile_p.h"

namespace {
// Largest PNG file read whole into memory.
constexpr long kMaxPngFileBytes = 1L << 30;

struct MemoryReader {
    const uint8_t* data;
    size_t length;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // pos starts at 8 in data of at least 8 bytes and stays at or below length, so the subtraction
    // cannot wrap; a sum pos + count could overflow. png_error does not return.
    if (count > r->length - r->pos)
        png_error(png, "read past the end of the PNG data");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

// The decoded rows of one load; freed by its owner whatever happens.
struct DecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* raw = nullptr;
    png_bytep* rows = nullptr;
    ~DecodeState()
    {
        delete[] rows;
        delete[] raw;
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// Runs the libpng part of a decode; false on any libpng error. Kept free of objects with
// destructors between setjmp and the calls that may jump back.
bool Decode(DecodeState& st, MemoryReader& reader, png_uint_32* pWidth, png_uint_32* pHeight, int header[5],
            size_t* pRowBytes, int* pChannels, png_color_16* pBackground, bool* pHasBackground, double dpi[2])
{
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &QV_PngLogError, &QV_PngLogWarning);
    if (!st.png)
        return false;
    st.info = png_create_info_struct(st.png);
    if (!st.info)
        return false;
    // A libpng error lands here. st, reader and the outputs live in the caller, so pointers stored
    // after this line are still there for ~DecodeState; a plain local changed after setjmp would
    // be indeterminate.
    if (setjmp(png_jmpbuf(st.png)))
        return false;
    png_set_read_fn(st.png, &reader, ReadFromMemory);
    // LoadFromMemory has checked the 8 signature bytes and starts the reader behind them, so
    // libpng must not look for them again.
    png_set_sig_bytes(st.png, 8);
    png_read_info(st.png, st.info);
    int bitDepth, colorType, interlace, compression, filter;
    png_get_IHDR(st.png, st.info, pWidth, pHeight, &bitDepth, &colorType, &interlace, &compression, &filter);
    // Runs before the transformations are set, so the row size is that of the file's own format,
    // and before the rows are allocated. A refusal uses png_error to share the setjmp exit.
    if (!QV_DecodeSizeAllowed(*pWidth, *pHeight) ||
        !QV_PngRowsFitData(png_get_rowbytes(st.png, st.info), *pHeight, reader.length))
        png_error(st.png, "image too large");
    header[0] = colorType;
    header[1] = interlace;
    header[2] = compression;
    header[3] = filter;
    header[4] = bitDepth;

    // The next steps bring the file's formats to 8-bit RGB or RGBA: palette and small grey samples
    // are expanded, tRNS becomes an alpha channel and grey is repeated as three colours. An 8-bit
    // grey file thus gives 3 channels, a palette file with tRNS and no bKGD gives 4.
    if (bitDepth == 16)
        png_set_strip_16(st.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(st.png);
    if (bitDepth <= 7)
        png_set_expand(st.png);
    if (png_get_valid(st.png, st.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(st.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(st.png);
    png_color_16p background = nullptr;
    *pHasBackground = false;
    if (png_get_bKGD(st.png, st.info, &background) && background) {
        // libpng blends transparent pixels over this colour and drops the alpha channel, so a file
        // with bKGD arrives with 3 channels and gets no mask. The 1 says that the colour is in the
        // file's own format and needs the same expansion.
        png_set_background(st.png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        *pBackground = *background;
        *pHasBackground = true;
    }
    double gamma = 0.0;
    if (png_get_gAMA(st.png, st.info, &gamma))
        png_set_gamma(st.png, 2.2, gamma);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(st.png);

    // Applies the settings above to info; the row size and channel count read below describe the
    // output rows only after this call.
    png_read_update_info(st.png, st.info);
    *pWidth = png_get_image_width(st.png, st.info);
    *pHeight = png_get_image_height(st.png, st.info);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(st.png, st.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        // Pixels per metre to dots per inch, rounded: 2835 * 0.0254 + 0.5 = 72.509 gives 72.
        // Without a pHYs in metres dpi stays 0, which LoadFromMemory turns into 72.
        dpi[0] = (double)(unsigned long)(resX * 0.0254 + 0.5);
        dpi[1] = (double)(unsigned long)(resY * 0.0254 + 0.5);
    }
    *pRowBytes = png_get_rowbytes(st.png, st.info);
    *pChannels = png_get_channels(st.png, st.info);
    // The copy loop in LoadFromMemory steps by 3 or 4 bytes through width pixels, so a row must be
    // at least that long.
    if ((*pChannels != 3 && *pChannels != 4) || *pRowBytes < (size_t)*pWidth * (size_t)*pChannels)
        png_error(st.png, "unexpected pixel layout");

    st.raw = new (std::nothrow) uint8_t[*pRowBytes * *pHeight];
    st.rows = new (std::nothrow) png_bytep[*pHeight];
    if (!st.raw || !st.rows)
        png_error(st.png, "out of memory");
    for (png_uint_32 y = 0; y < *pHeight; ++y)
        st.rows[y] = st.raw + (size_t)y * *pRowBytes;
    png_read_image(st.png, st.rows);
    // Reads on to the end of the stream, so data cut off after the last row still fails the load.
    png_read_end(st.png, nullptr);
    return true;
}
} // namespace

CQV_ImagePng::CQV_ImagePng() = default;

CQV_ImagePng::~CQV_ImagePng() { FreeExtras(); }

void CQV_ImagePng::FreeExtras()
{
    delete[] m_pBackgroundColor;
    m_pBackgroundColor = nullptr;
    delete[] m_pAlphaMask;
    m_pAlphaMask = nullptr;
}

void CQV_ImagePng::Reset()
{
    CQV_Image::Reset();
    FreeExtras();
}

bool CQV_ImagePng::LoadFromFile(const CQV_Path& path) { return LoadFromFile(path.GetPathString().c_str()); }

bool CQV_ImagePng::LoadFromFile(const char* pszPath)
{
    if (!pszPath)
        return false;
    FILE* f = std::fopen(pszPath, "rb");
    if (!f)
        return false;
    std::vector<uint8_t> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && size <= kMaxPngFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize((size_t)size);
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok && LoadFromMemory(bytes.data(), bytes.size(), 0);
}

bool CQV_ImagePng::LoadResource(const char* pszName)
{
    if (!pszName || !*pszName || std::strchr(pszName, '/') || std::strcmp(pszName, "..") == 0)
        return false;
    CQV_Path folder, path;
    QV_GetBundleResourcePath(&folder);
    if (folder.GetPathString().empty())
        return false;
    path.SetPathInFolder(folder, pszName);
    return LoadFromFile(path);
}

bool CQV_ImagePng::LoadFromMemory(const uint8_t* pData, size_t nLength, long nDepth)
{
    // Depths other than 32 count as 0, the file's own. Until Create runs below, a failure leaves
    // the present picture as it was.
    m_nRequestedDepth = nDepth == 32 ? 32 : 0;
    if (!pData || nLength < 8 || png_sig_cmp(pData, 0, 8) != 0)
        return false;
    MemoryReader reader{pData, nLength, 8};
    DecodeState st;
    png_uint_32 width = 0, height = 0;
    int header[5] = {};
    size_t rowBytes = 0;
    int channels = 0;
    png_color_16 background{};
    bool hasBackground = false;
    double dpi[2] = {0.0, 0.0};
    if (!Decode(st, reader, &width, &height, header, &rowBytes, &channels, &background, &hasBackground, dpi))
        return false;

    const int depth = m_nRequestedDepth ? (int)m_nRequestedDepth : channels * 8;
    // Four channels need 32 bits whatever was asked. Three channels give 24 bits, or 32 when
    // requested, with the fourth byte set to 255.
    const int fillDepth = channels == 4 ? 32 : depth;
    if (!Create(width, height, fillDepth)) // also releases the background colour and mask
        return false;
    m_nRequestedDepth = fillDepth;
    m_nColorType = header[0];
    m_nInterlaceType = header[1];
    m_nCompressionType = header[2];
    m_nFilterType = header[3];
    m_nChannels = channels;
    m_nDpiX = dpi[0] != 0.0 ? (uint64_t)dpi[0] : 72;
    m_nDpiY = dpi[1] != 0.0 ? (uint64_t)dpi[1] : 72;
    if (hasBackground) {
        m_pBackgroundColor = new uint8_t[3];
        m_pBackgroundColor[0] = background.red & 0xFF;
        m_pBackgroundColor[1] = background.green & 0xFF;
        m_pBackgroundColor[2] = background.blue & 0xFF;
    }
    if (channels == 4) {
        m_pAlphaMask = new (std::nothrow) uint8_t[(size_t)width * height];
        if (!m_pAlphaMask) {
            Reset();
            return false;
        }
        m_bHasAlpha = true;
    }
    const int outBpp = fillDepth / 8;
    for (png_uint_32 y = 0; y < height; ++y) {
        const uint8_t* s = st.rows[y];
        uint8_t* d = m_pPixels + (size_t)y * width * outBpp;
        for (png_uint_32 x = 0; x < width; ++x, s += channels, d += outBpp) {
            if (channels == 4) {
                const uint8_t a = s[3];
                // Colours are stored premultiplied, with fractions cut off: 200 at alpha 128
                // becomes 100. The mask repeats the alpha of the fourth byte.
                const double f = a / 255.0;
                d[0] = a ? (uint8_t)(s[0] * f) : 0;
                d[1] = a ? (uint8_t)(s[1] * f) : 0;
                d[2] = a ? (uint8_t)(s[2] * f) : 0;
                d[3] = a;
                m_pAlphaMask[(size_t)y * width + x] = a;
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (outBpp == 4)
                    d[3] = 255;
            }
        }
    }
    return true;
}

uint8_t CQV_ImagePng::GetAlphaAt(long x, long y) const
{
    // Gives 0 outside the picture and also when there is no mask, so for a three-channel picture 0
    // does not mean transparent. Negative values are tested before the casts, which would make
    // them huge.
    if (x < 0 || y < 0 || (uint64_t)x >= m_nWidth || (uint64_t)y >= m_nHeight || !m_pPixels || !m_pAlphaMask)
        return 0;
    return m_pAlphaMask[(uint64_t)y * m_nWidth + (uint64_t)x];
}

// --- writing ----------------------------------------------------------------

namespace {
// One PNG row as RGB or RGBA bytes from the image's 8-, 24- or 32-bit row.
void ExpandRow(const uint8_t* src, uint8_t* dst, long width, int bpp)
{
    // Grey without a palette is written as RGB, so a sample of 90 becomes 90, 90, 90 and dst needs
    // 3 bytes per pixel.
    if (bpp == 8) {
        for (long x = 0; x < width; ++x)
            dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
    } else {
        std::memcpy(dst, src, (size_t)width * (bpp / 8));
    }
}

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteState()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

struct GrowBuffer {
    std::vector<uint8_t> bytes;
};

void WriteToBuffer(png_structp png, png_bytep data, png_size_t count)
{
    GrowBuffer* out = static_cast<GrowBuffer*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->bytes.insert(out->bytes.end(), data, data + count);
    } catch (const std::bad_alloc&) {
        grown = false; // reported below: libpng's error path must not cross a C++ handler
    }
    if (!grown)
        png_error(png, "out of memory");
}

// Memory needs no flushing, but passing null to png_set_write_fn would select libpng's own flush,
// which treats the GrowBuffer pointer as a FILE.
void FlushNothing(png_structp) {}

// Writes header, optional pHYs and rows; false on any libpng error.
bool WritePng(WriteState& st, long width, long height, int bpp, const uint8_t* pixels, const uint8_t* palette,
              long paletteCount, const unsigned long* dpi, uint8_t* rowBuffer)
{
    // rowBuffer comes from the caller because a jump back here would skip the destructor of a
    // vector declared in this function.
    if (setjmp(png_jmpbuf(st.png)))
        return false;
    png_set_compression_level(st.png, 9);
    int colorType;
    if (palette) {
        // WritableRequest limits the count to 256, the size of this array. An entry of bytes 10,
        // 20, 30, 0 gives red 30, green 20, blue 10.
        png_color entries[256];
        for (long i = 0; i < paletteCount; ++i) {
            entries[i].red = palette[4 * i + 2];
            entries[i].green = palette[4 * i + 1];
            entries[i].blue = palette[4 * i];
        }
        colorType = PNG_COLOR_TYPE_PALETTE;
        png_set_IHDR(st.png, st.info, (png_uint_32)width, (png_uint_32)height, 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(st.png, st.info, entries, (int)paletteCount);
    } else {
        colorType = bpp == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        png_set_compression_mem_level(st.png, 9);
        png_set_IHDR(st.png, st.info, (png_uint_32)width, (png_uint_32)height, 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    // Dots per inch to pixels per metre in whole numbers: (72 * 10000 + 127) / 254 = 2835. Adding
    // 127, half of 254, rounds to the nearest.
    if (dpi)
        png_set_pHYs(st.png, st.info, (png_uint_32)((dpi[0] * 10000 + 127) / 254),
                     (png_uint_32)((dpi[1] * 10000 + 127) / 254), PNG_RESOLUTION_METER);
    png_write_info(st.png, st.info);
    const size_t srcRow = palette ? (size_t)width : (size_t)width * (bpp / 8);
    for (long y = 0; y < height; ++y) {
        const uint8_t* src = pixels + (size_t)y * srcRow;
        if (palette) {
            std::memcpy(rowBuffer, src, (size_t)width);
            png_write_row(st.png, rowBuffer);
            png_write_flush(st.png);
        } else {
            ExpandRow(src, rowBuffer, width, bpp);
            png_write_row(st.png, rowBuffer);
        }
    }
    png_write_end(st.png, nullptr);
    return true;
}

bool WritableRequest(long width, long height, int bpp, const uint8_t* pixels, const uint8_t* palette, long count)
{
    // Negative sizes become 0 before the unsigned cast, where -1 would turn into a huge number.
    // The length is checked at 32 bits whatever the depth, the widest form a row takes here.
    if (!pixels || QV_ImageByteLength((uint64_t)(width > 0 ? width : 0), (uint64_t)(height > 0 ? height : 0), 32) == 0)
        return false;
    if (palette)
        return bpp == 8 && count >= 1 && count <= 256;
    return bpp == 8 || bpp == 24 || bpp == 32;
}
} // namespace

// Writes through a QV_SafeFile and calls Commit last, so that a failure on the way returns without
// replacing the target. No resolution is passed on, so these files carry no pHYs.
bool QV_WritePngFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const char* pszPath,
                     const uint8_t* pPalette, long nPaletteCount)
{
    if (!WritableRequest(nWidth, nHeight, nBitsPerPixel, pPixels, pPalette, nPaletteCount))
        return false;
    QV_SafeFile file;
    if (!file.Open(pszPath))
        return false;
    WriteState st;
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &QV_PngLogError, &QV_PngLogWarning);
    if (!st.png)
        return false;
    st.info = png_create_info_struct(st.png);
    if (!st.info)
        return false;
    std::vector<uint8_t> row((size_t)nWidth * 4);
    png_init_io(st.png, file.File());
    if (!WritePng(st, nWidth, nHeight, nBitsPerPixel, pPixels, pPalette, nPaletteCount, nullptr, row.data()))
        return false;
    return file.Commit();
}

bool QV_WritePngFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path,
                     const uint8_t* pPalette, long nPaletteCount)
{
    return QV_WritePngFile(nWidth, nHeight, nBitsPerPixel, pPixels, path.GetPathString().c_str(), pPalette,
                           nPaletteCount);
}

bool QV_SaveImagePng(const CQV_Image& image, const char* pszPath)
{
    return QV_WritePngFile((long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                           image.GetPixels(), pszPath, nullptr, 0);
}

bool QV_SaveImagePng(const CQV_Image& image, const CQV_Path& path)
{
    return QV_SaveImagePng(image, path.GetPathString().c_str());
}

// Encodes into a growing vector and then copies it to an exactly sized new[] block, since a vector
// cannot give up its storage. The byte count is written on success only, and pByteCount may be
// null.
uint8_t* QV_EncodeImagePng(const CQV_Image& image, size_t* pByteCount)
{
    const long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    if (!WritableRequest(width, height, image.GetBitsPerPixel(), image.GetPixels(), nullptr, 0))
        return nullptr;
    WriteState st;
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &QV_PngLogError, &QV_PngLogWarning);
    if (!st.png)
        return nullptr;
    st.info = png_create_info_struct(st.png);
    if (!st.info)
        return nullptr;
    GrowBuffer out;
    std::vector<uint8_t> row((size_t)width * 4);
    png_set_write_fn(st.png, &out, WriteToBuffer, FlushNothing);
    const unsigned long dpi[2] = {image.GetDpiX(), image.GetDpiY()};
    if (!WritePng(st, width, height, image.GetBitsPerPixel(), image.GetPixels(), nullptr, 0, dpi, row.data()))
        return nullptr;
    uint8_t* buffer = new (std::nothrow) uint8_t[out.bytes.size()];
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, out.bytes.data(), out.bytes.size());
    if (pByteCount)
        *pByteCount = out.bytes.size();
    return buffer;
}

bool QV_WriteRawRgb(const CQV_Image& image, const CQV_Path& path)
{
    // Writes bare samples without a header: a 2 x 1 picture gives 6 bytes, the fourth byte of each
    // pixel being skipped. Whoever reads the file must know its dimensions.
    if (image.GetBitsPerPixel() != 32 || !image.GetPixels())
        return false;
    QV_SafeFile file;
    if (!file.Open(path.GetPathString().c_str()))
        return false;
    const uint64_t count = image.GetWidth() * (uint64_t)image.GetHeight();
    const uint8_t* p = image.GetPixels();
    for (uint64_t i = 0; i < count; ++i)
        if (std::fwrite(p + 4 * i, 1, 3, file.File()) != 3)
            return false;
    return file.Commit();
}
