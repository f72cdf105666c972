/*
 * Reads picture files into one packed RGB or RGBA buffer and serves it, whole or by region, to
 * images and caller buffers. QV_FindMediaImporter chooses an importer by asking the formats'
 * CanImport in turn; the caller then runs Load, which fills m_pPixels, the size and the depth, or
 * m_Failure on an error. The shared part works from those fields. GetImage may give the buffer
 * itself away instead of copying it; EnsurePixels then loads the file again from m_ReloadPath when
 * pixels are next needed, so the file has to stay readable.
 */
#include "toolkit/graphics/CQV_MediaImporter.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <png.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ColorProfile.h"
#include "toolkit/graphics/CQV_ExifReader.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"
#include "toolkit/graphics/QV_Jpeg_p.h"
#include "toolkit/graphics/QV_PictureKind_p.h"
#include "toolkit/graphics/QV_Tiff_p.h"

// Shared part.

CQV_MediaImporter::CQV_MediaImporter() = default;

CQV_MediaImporter::~CQV_MediaImporter()
{
    FreePixels();
}

// Clearing m_bHandedOver matters as much as the delete: the Load methods call this early, so when
// a reload from EnsurePixels fails, later calls report no pixels instead of trying the file again.
// m_ReloadPath is left alone.
void CQV_MediaImporter::FreePixels()
{
    delete[] m_pPixels;
    m_pPixels = nullptr;
    m_nPixelCapacity = 0;
    m_bHandedOver = false;
}

bool CQV_MediaImporter::EnsurePixels()
{
    if (!m_pPixels && m_bHandedOver) {
        // Load receives a reference and assigns m_ReloadPath, so it is given a copy and not the
        // member itself.
        const CQV_Path path = m_ReloadPath;
        Load(path);
    }
    return m_pPixels != nullptr;
}

// Moves the buffer into the image without a second allocation. It needs a path to reload from,
// which the JPEG and PNG loads set, and either the same depth or 24 bits with room for 32. When
// these tests refuse, nothing has changed and GetImage copies instead.
bool CQV_MediaImporter::HandOverPixels(CQV_Image* pImage, long nBitsPerPixel)
{
    const uint64_t pixels = (uint64_t)m_nWidth * (uint64_t)m_nHeight;
    const bool expand = m_nBitsPerPixel == 24 && nBitsPerPixel == 32 && m_nPixelCapacity >= pixels * 4;
    if (!m_pPixels || m_ReloadPath.GetPathString().empty() || (nBitsPerPixel != m_nBitsPerPixel && !expand) ||
        QV_ImageByteLength((uint64_t)m_nWidth, (uint64_t)m_nHeight, (int)nBitsPerPixel) != pixels * (nBitsPerPixel / 8))
        return false;
    if (expand) {
        // From the last pixel back, so no source byte is overwritten before it is read.
        for (uint64_t i = pixels; i-- > 0;) {
            // All three are read first because the two places overlap: pixel 1 moves from bytes
            // 3-5 to 4-7, so writing its red would destroy its green.
            const uint8_t r = m_pPixels[3 * i], g = m_pPixels[3 * i + 1], b = m_pPixels[3 * i + 2];
            uint8_t* d = m_pPixels + 4 * i;
            d[0] = r;
            d[1] = g;
            d[2] = b;
            d[3] = 255;
        }
    }
    // The importer lets go before Create, which adopts the buffer, so the destructor cannot free
    // it a second time; the flag makes EnsurePixels reload later.
    uint8_t* buffer = m_pPixels;
    m_pPixels = nullptr;
    m_nPixelCapacity = 0;
    m_bHandedOver = true;
    return pImage->Create((unsigned long)m_nWidth, (unsigned long)m_nHeight, (int)nBitsPerPixel, buffer, false);
}

bool CQV_MediaImporter::GetResolution(long* pDpiX, long* pDpiY)
{
    *pDpiX = 72;
    *pDpiY = 72;
    return true;
}

void CQV_MediaImporter::GetSize(long* pWidth, long* pHeight)
{
    *pWidth = m_nWidth;
    *pHeight = m_nHeight;
}

long CQV_MediaImporter::TimeToFrame(unsigned long nMilliseconds)
{
    // The fraction is cut off: 1500 ms at 25 frames a second is 37.5, so frame 37.
    return (long)((double)GetFrameRate() * (nMilliseconds / 1000.0));
}

unsigned long CQV_MediaImporter::GetDuration()
{
    const long rate = GetFrameRate();
    // A rate of 0 or less gives 0 and avoids the division. 30 frames at 20 a second give 1500 ms.
    return rate > 0 ? (unsigned long)((double)GetFrameCount() / rate * 1000.0) : 0;
}

unsigned long CQV_MediaImporter::GetPosition()
{
    const long rate = GetFrameRate();
    return rate > 0 ? (unsigned long)((double)GetCurrentFrame() / rate * 1000.0) : 0;
}

bool CQV_MediaImporter::DetachImage(CQV_Image*)
{
    return false;
}

// Turns an optional rectangle into a checked origin and size; null means the whole picture. right
// and bottom lie just outside, so left 10 and right 30 give width 20. An empty rectangle or one
// reaching past the picture is refused, not clipped, and the outputs are then left unset.
bool CQV_MediaImporter::Region(const CQV_Rect<long>* pRect, long nBitsPerPixel, long* pLeft, long* pTop,
                               long* pWidth, long* pHeight) const
{
    if (!m_pPixels || (nBitsPerPixel != 24 && nBitsPerPixel != 32))
        return false;
    if (!pRect) {
        *pLeft = *pTop = 0;
        *pWidth = m_nWidth;
        *pHeight = m_nHeight;
        return true;
    }
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > m_nWidth || pRect->bottom > m_nHeight ||
        pRect->right <= pRect->left || pRect->bottom <= pRect->top)
        return false;
    *pLeft = pRect->left;
    *pTop = pRect->top;
    *pWidth = pRect->right - pRect->left;
    *pHeight = pRect->bottom - pRect->top;
    return true;
}

// Relies on Region for the bounds and on pOut holding nWidth * nHeight pixels at the output depth.
// Output rows follow one another without padding, whatever the width of the source picture.
void CQV_MediaImporter::ConvertRegion(uint8_t* pOut, long nLeft, long nTop, long nWidth, long nHeight,
                                      long nBitsPerPixel) const
{
    const size_t srcBytes = (size_t)m_nBitsPerPixel / 8, outBytes = (size_t)nBitsPerPixel / 8;
    const size_t width = (size_t)nWidth;
    for (long y = 0; y < nHeight; ++y) {
        // In an RGB picture 100 pixels wide, with left 10 and top 2, the first row starts at (10 +
        // 100 * 2) * 3 = byte 630.
        const uint8_t* s = m_pPixels + ((size_t)nLeft + (size_t)m_nWidth * (size_t)(nTop + y)) * srcBytes;
        uint8_t* d = pOut + (size_t)y * width * outBytes;
        // Whole pictures pass through here: each depth pair has its own plain loop.
        if (srcBytes == outBytes) {
            std::memcpy(d, s, width * outBytes);
        } else if (srcBytes == 3) {
            for (size_t x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 255;
            }
        } else {
            // Going from 32 to 24 bits drops the alpha byte; the colours are not blended with a
            // background.
            for (size_t x = 0; x < width; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
}

long CQV_MediaImporter::CopyPixels(long, uint8_t* pBuffer, const CQV_Rect<long>* pRect, long nBitsPerPixel)
{
    EnsurePixels();
    long left, top, width, height;
    if (pBuffer && Region(pRect, nBitsPerPixel, &left, &top, &width, &height))
        ConvertRegion(pBuffer, left, top, width, height, nBitsPerPixel);
    return 0;
}

bool CQV_MediaImporter::GetImage(long, CQV_Image* pImage, const CQV_Rect<long>* pRect, long nBitsPerPixel)
{
    if (!pImage)
        return false;
    EnsurePixels();
    pImage->SetHasAlpha(HasAlphaMask());
    long left, top, width, height;
    if (!Region(pRect, nBitsPerPixel, &left, &top, &width, &height))
        return false;
    // A request for the whole picture tries to move the buffer; parts of it, or a picture that
    // cannot be handed over, are converted into a new block.
    if (left == 0 && top == 0 && width == m_nWidth && height == m_nHeight && HandOverPixels(pImage, nBitsPerPixel)) {
        SetImageDpi(pImage);
        return true;
    }
    const uint64_t length = QV_ImageByteLength((uint64_t)width, (uint64_t)height, (int)nBitsPerPixel);
    uint8_t* buffer = length ? new (std::nothrow) uint8_t[length] : nullptr;
    if (!buffer)
        return false;
    ConvertRegion(buffer, left, top, width, height, nBitsPerPixel);
    // Create takes the buffer over, or frees it when it refuses the size, so it is not deleted
    // here after a failure.
    if (!pImage->Create((unsigned long)width, (unsigned long)height, (int)nBitsPerPixel, buffer, false))
        return false;
    SetImageDpi(pImage);
    return true;
}

void CQV_MediaImporter::SetImageDpi(CQV_Image* pImage)
{
    if (SetsImageDpi()) {
        long dpiX = 72, dpiY = 72;
        GetResolution(&dpiX, &dpiY);
        pImage->SetDpi((unsigned long)dpiX, (unsigned long)dpiY);
    }
}

bool CQV_MediaImporter::GetSourceRect(CQV_Rect<long>* pRect)
{
    *pRect = m_rcSource;
    return true;
}

bool CQV_MediaImporter::GetInfo(QV_MEDIA_INFO* pInfo)
{
    // Needs loaded pixels, so this may read the file again after a handover. snprintf shortens a
    // long format name to fit and keeps the terminating zero.
    if (!EnsurePixels() || !pInfo)
        return false;
    *pInfo = QV_MEDIA_INFO();
    pInfo->nWidth = m_nWidth;
    pInfo->nHeight = m_nHeight;
    pInfo->nBitsPerPixel = m_nBitsPerPixel;
    std::snprintf(pInfo->szFormat, sizeof pInfo->szFormat, "%s", FormatName());
    return true;
}

// BMP.

bool CQV_MediaImporterBmp::Load(const CQV_Path& path)
{
    // Old pixels go first, so a failed load leaves none behind. m_ReloadPath is not set for BMP,
    // so HandOverPixels declines and GetImage copies the pixels.
    FreePixels();
    m_bAlpha = false;
    m_Failure.clear();
    CQV_ImageBmp image;
    if (!image.LoadFileKeepingAlpha(path)) {
        m_Failure = image.GetFailure();
        return false;
    }
    m_bAlpha = image.GetBitsPerPixel() == 32;
    m_nWidth = (long)image.GetWidth();
    m_nHeight = (long)image.GetHeight();
    m_nBitsPerPixel = image.GetBitsPerPixel();
    m_nDpiX = (long)image.GetDpiX();
    m_nDpiY = (long)image.GetDpiY();
    // DetachPixels moves ownership here, so the local image does not free the block when it goes
    // out of scope.
    m_pPixels = image.DetachPixels();
    return true;
}

bool CQV_MediaImporterBmp::GetResolution(long* pDpiX, long* pDpiY)
{
    *pDpiX = m_nDpiX > 0 ? m_nDpiX : 72;
    *pDpiY = m_nDpiY > 0 ? m_nDpiY : 72;
    return true;
}

// GIF.

CQV_MediaImporterGif::~CQV_MediaImporterGif()
{
    m_Decoder.Close();
}

bool CQV_MediaImporterGif::Load(const CQV_Path& path)
{
    FreePixels();
    m_Failure.clear();
    CQV_Image image;
    if (!m_Decoder.DecodeFile(path, &image, 24)) {
        m_Failure = m_Decoder.GetFailure();
        return false;
    }
    m_nWidth = (long)image.GetWidth();
    m_nHeight = (long)image.GetHeight();
    m_nBitsPerPixel = 24;
    m_pPixels = image.DetachPixels();
    return true;
}

bool CQV_MediaImporterGif::CanImport(const CQV_Path& path)
{
    // A file that starts as GIF does is this reader's: when it cannot be read, Load says why.
    return QV_PictureKindOfFile(path) == QV_PictureKind::kGif;
}

// JPEG.

bool CQV_MediaImporterJpg::Load(const CQV_Path& path)
{
    m_nDpiX = m_nDpiY = m_nDensityUnit = m_nLastError = 0;
    FreePixels();
    m_Failure.clear();
    FILE* pFile = QV_FileOpen(path, "rb");
    if (!pFile) {
        m_Failure = "The file could not be opened.";
        return false;
    }
    CQV_ColorProfile profile;
    QV_JpegDecodeJob job;
    job.pFile = pFile;
    // RGB output and spare room for a fourth byte per pixel let HandOverPixels widen the picture
    // to 32 bits in place.
    job.bAlwaysRgb = true;
    job.bRoomFor32 = true;
    job.pProfile = &profile;
    const bool ok = QV_JpegDecode(&job);
    std::fclose(pFile);
    m_nLastError = job.nErrorCode;
    if (!ok) {
        m_Failure = job.pFailure ? job.pFailure : "The picture's data is damaged.";
        return false;
    }

    m_nDensityUnit = job.nDensityUnit;
    if (m_nDensityUnit == 1) {
        m_nDpiX = job.nDensityX;
        m_nDpiY = job.nDensityY;
    } else if (m_nDensityUnit == 2) {
        // Dots per centimetre: every caller expects dots per inch.
        m_nDpiX = std::lround(job.nDensityX * 2.54);
        // 118 dots per centimetre * 2.54 = 299.72, rounded to 300.
        m_nDpiY = std::lround(job.nDensityY * 2.54);
    } else {
        // The JPEG density has no physical unit, so the Exif resolution is tried. If that is
        // missing too, m_nDensityUnit stays as it is, and a 0 makes GetResolution return false
        // with 72.
        CQV_ExifReader exif;
        double x = 0, y = 0;
        if (exif.Open(path) && exif.GetResolution(&x, &y)) {
            m_nDensityUnit = 1;
            m_nDpiX = (long)x;
            m_nDpiY = (long)y;
        }
        exif.Close();
    }
    if (m_nDpiX == 0)
        m_nDpiX = 72;
    if (m_nDpiY == 0)
        m_nDpiY = 72;
    m_nWidth = (long)job.nWidth;
    m_nHeight = (long)job.nHeight;
    m_nBitsPerPixel = 24;
    // Overrides what the file says: a picture 2001 pixels wide counts as 300 dots per inch, one of
    // 2000 keeps the values found above.
    if (m_nWidth > 2000) {
        m_nDensityUnit = 1;
        m_nDpiX = m_nDpiY = 300;
    }
    // From here the importer owns the decoded block. The path is recorded only once decoding has
    // worked, since it is what allows HandOverPixels to give the block away.
    m_pPixels = job.pPixels;
    m_nPixelCapacity = job.nCapacity;
    m_ReloadPath = path;
    return true;
}

bool CQV_MediaImporterJpg::GetResolution(long* pDpiX, long* pDpiY)
{
    if (m_nDensityUnit <= 0) {
        *pDpiX = 72;
        *pDpiY = 72;
        return false;
    }
    *pDpiX = m_nDpiX;
    *pDpiY = m_nDpiY;
    return true;
}

bool CQV_MediaImporterJpg::CanImport(const CQV_Path& path)
{
    // A file that starts as JPEG does is this reader's, whatever follows: when it
    // cannot be read, Load says why. (libjpeg is never asked about other pictures.)
    return QV_PictureKindOfFile(path) == QV_PictureKind::kJpeg;
}

bool CQV_MediaImporterJpg::DetachImage(CQV_Image* pImage)
{
    // Unlike HandOverPixels this does not set m_bHandedOver, so the importer stays without pixels
    // until Load is called again.
    if (!EnsurePixels() || !pImage)
        return false;
    pImage->Reset();
    // The image adopts the buffer (or frees it when it refuses the size).
    pImage->Create((unsigned long)m_nWidth, (unsigned long)m_nHeight, (int)m_nBitsPerPixel, m_pPixels, false);
    m_pPixels = nullptr;
    m_nPixelCapacity = 0;
    return true;
}

// PNG.

namespace {

// Has no destructor: after a successful PngDecode the caller must end with PngFree or PngTakeRows,
// while a failed one has cleaned up already. It lives outside PngDecode, so its members keep their
// values across a libpng jump. data is borrowed from the importer.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t cursor = 0;
    uint8_t* rows = nullptr;   // the decoded rows, one block
    png_bytep* rowPointers = nullptr;
    uint8_t* taken = nullptr;  // rows handed to the caller by PngTakeRows
    std::string error;         // libpng's words for an error
    const char* failure = nullptr;  // why the decode failed, for the user
};

// libpng's error in the words the user gets.
const char* PngFailureText(const std::string& error)
{
    // The first match wins, so the order of the groups decides the text. The message raised by
    // PngReadFromBuffer has to keep the words "beyond the end", which put it in the first group as
    // a file cut short.
    auto has = [&](const char* words) { return error.find(words) != std::string::npos; };
    if (has("beyond the end") || has("Not enough image data") || has("Read Error") || has("unexpected end") ||
        has("Unexpected end"))
        return "The picture's data is cut short.";
    if (has("CRC"))
        return "The picture's data is damaged (a checksum does not match).";
    if (has("IHDR") || has("Invalid") || has("invalid") || has("bad"))
        return "The picture's header or data is damaged.";
    return "The picture's data is damaged.";
}

void PngReadFromBuffer(png_structp png, png_bytep pOut, png_size_t nCount)
{
    PngReadState* st = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (nCount > st->size - st->cursor)
        png_error(png, "Read beyond the end of the data");
    std::memcpy(pOut, st->data + st->cursor, nCount);
    st->cursor += nCount;
}

void PngFree(PngReadState* st)
{
    png_destroy_read_struct(&st->png, &st->info, nullptr);
    delete[] st->rows;
    delete[] st->rowPointers;
    st->rows = nullptr;
    st->rowPointers = nullptr;
}

// Frees the reader but hands the decoded rows over in taken.
void PngTakeRows(PngReadState* st)
{
    // rows must be null before PngFree, which would otherwise delete the block just handed over.
    st->taken = st->rows;
    st->rows = nullptr;
    PngFree(st);
}

struct PngResult {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0, channels = 0;
    long dpiX = 72, dpiY = 72;
    bool hasKey = false;
    uint8_t key[3] = {0, 0, 0};
    size_t rowBytes = 0;
    size_t capacity = 0;  // bytes allocated for the rows
};

// libpng jumps back here on errors; everything to release lives in the state.
bool PngDecode(PngReadState* st, PngResult* r)
{
    st->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st->error, &QV_PngLogError, &QV_PngLogWarning);
    if (!st->png)
        return false;
    st->info = png_create_info_struct(st->png);
    if (!st->info) {
        PngFree(st);
        return false;
    }
    if (setjmp(png_jmpbuf(st->png))) {
        st->failure = PngFailureText(st->error);
        PngFree(st);
        return false;
    }
    png_set_read_fn(st->png, st, PngReadFromBuffer);
    png_set_sig_bytes(st->png, 8);
    png_read_info(st->png, st->info);
    png_uint_32 w = 0, h = 0;
    png_get_IHDR(st->png, st->info, &w, &h, &r->bitDepth, &r->colorType, &r->interlace, &r->compression,
                 &r->filter);
    // Checked on the file's own row size, before the transformations and the allocation. These
    // refusals return directly instead of raising a libpng error, so that the user gets the exact
    // reason.
    if (!QV_DecodeSizeAllowed(w, h) || !QV_PngRowsFitData(png_get_rowbytes(st->png, st->info), h, st->size)) {
        st->failure = !QV_DecodeSizeAllowed(w, h) ? "The picture is larger than this program opens."
                                                  : "The picture's data is cut short.";
        PngFree(st);
        return false;
    }
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(st->png, st->info, &resX, &resY, &unit)) {
        // Pixels per metre are converted and rounded: 3780 * 0.0254 + 0.5 = 96.512 gives 96.
        // Another unit is taken as it stands, and a result of 0 keeps the default of 72.
        const long x = unit == PNG_RESOLUTION_METER ? (long)(resX * 0.0254 + 0.5) : (long)resX;
        const long y = unit == PNG_RESOLUTION_METER ? (long)(resY * 0.0254 + 0.5) : (long)resY;
        if (x)
            r->dpiX = x;
        if (y)
            r->dpiY = y;
    }
    png_color_16p background = nullptr;
    if (png_get_bKGD(st->png, st->info, &background) && background) {
        // The background is kept as a key colour and not blended in: Load makes the pixels of an
        // RGB picture that equal it transparent.
        r->hasKey = true;
        r->key[0] = (uint8_t)background->red;
        r->key[1] = (uint8_t)background->green;
        r->key[2] = (uint8_t)background->blue;
    }
    // The transformations aim at 8-bit RGB or RGBA. Depth and colour type are tested as the file
    // gives them, since r is refreshed only after png_read_update_info.
    if (r->bitDepth == 16)
        png_set_strip_16(st->png);
    if (r->colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(st->png);
    if (r->bitDepth < 8)
        png_set_expand(st->png);
    if (png_get_valid(st->png, st->info, PNG_INFO_tRNS))
        png_set_expand(st->png);
    if (r->colorType == PNG_COLOR_TYPE_GRAY || r->colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(st->png);
    double gamma = 0;
    if (png_get_gAMA(st->png, st->info, &gamma))
        png_set_gamma(st->png, 2.2, gamma);
    // Has to be requested before png_read_update_info; png_read_image then runs the passes of an
    // interlaced file into the same rows.
    png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);
    // Replaces depth and colour type with those of the output rows. The null arguments leave
    // interlace, compression and filter as the file had them.
    png_get_IHDR(st->png, st->info, &w, &h, &r->bitDepth, &r->colorType, nullptr, nullptr, nullptr);
    r->width = w;
    r->height = h;
    r->rowBytes = png_get_rowbytes(st->png, st->info);
    r->channels = png_get_channels(st->png, st->info);
    if ((r->channels != 3 && r->channels != 4) || r->rowBytes < (size_t)w * r->channels || w == 0 || h == 0) {
        st->failure = w == 0 || h == 0 ? "The picture has no pixels."
                                       : "The picture's colour type is not one this program reads.";
        PngFree(st);
        return false;
    }
    // Plain RGB rows get room for a fourth byte per pixel, which the picture at 32 bits
    // then takes without a second buffer.
    r->capacity = r->rowBytes * h + (r->channels == 3 ? (size_t)w * h : 0);
    // For 100 x 50 RGB pixels with 300-byte rows the capacity is 15000 + 5000 = 20000 bytes, the 4
    // per pixel that HandOverPixels asks for. The rows themselves still lie 300 bytes apart.
    st->rows = new (std::nothrow) uint8_t[r->capacity];
    st->rowPointers = new (std::nothrow) png_bytep[h];
    if (!st->rows || !st->rowPointers) {
        st->failure = "There is not enough memory for the picture.";
        PngFree(st);
        return false;
    }
    for (png_uint_32 y = 0; y < h; ++y)
        st->rowPointers[y] = st->rows + (size_t)y * r->rowBytes;
    png_read_image(st->png, st->rowPointers);
    png_read_end(st->png, nullptr);
    return true;
}

} // namespace

CQV_MediaImporterPng::~CQV_MediaImporterPng()
{
    FreeExtras();
}

void CQV_MediaImporterPng::FreeExtras()
{
    delete[] m_pFileBytes;
    m_pFileBytes = nullptr;
    m_nFileSize = 0;
    delete[] m_pKeyColor;
    m_pKeyColor = nullptr;
    delete[] m_pAlphaMask;
    m_pAlphaMask = nullptr;
}

bool CQV_MediaImporterPng::Load(const CQV_Path& path)
{
    FreePixels();
    FreeExtras();
    m_Failure.clear();
    m_nDpiX = m_nDpiY = 72;
    size_t size = 0;
    char* bytes = QV_ReadWholeFile(path, &size);
    if (!bytes) {
        m_Failure = "The file could not be read.";
        return false;
    }
    m_pFileBytes = reinterpret_cast<uint8_t*>(bytes);
    m_nFileSize = size;
    if (size < 8 || png_sig_cmp(m_pFileBytes, 0, 8) != 0) {
        m_Failure = size < 8 ? "The file is too short to be a PNG picture." : "The file is not a PNG picture.";
        return false;
    }

    PngReadState st;
    st.data = m_pFileBytes;
    st.size = size;
    st.cursor = 8;
    PngResult r;
    if (!PngDecode(&st, &r)) {
        m_Failure = st.failure ? st.failure : "The picture's data is damaged.";
        return false;
    }
    m_nBitDepth = r.bitDepth;
    m_nColorType = r.colorType;
    m_nInterlace = r.interlace;
    m_nCompression = r.compression;
    m_nFilter = r.filter;
    m_nChannels = r.channels;
    m_nDpiX = r.dpiX;
    m_nDpiY = r.dpiY;
    if (r.hasKey) {
        m_pKeyColor = new uint8_t[3];
        std::memcpy(m_pKeyColor, r.key, 3);
    }

    const size_t pixels = (size_t)r.width * r.height;
    // A mask is needed for a real alpha channel or a key colour, and both give 32 bits. Other
    // pictures come out as 24 bits.
    const bool needMask = r.channels == 4 || m_pKeyColor;
    if (!needMask && r.rowBytes == (size_t)r.width * 3) {
        // Plain RGB rows are already the pixel layout: keep the decoded block.
        PngTakeRows(&st);
        m_nWidth = (long)r.width;
        m_nHeight = (long)r.height;
        m_nBitsPerPixel = 24;
        m_pPixels = st.taken;
        m_nPixelCapacity = r.capacity;
        m_ReloadPath = path;
        return true;
    }
    uint8_t* out = new (std::nothrow) uint8_t[pixels * (needMask ? 4 : 3)];
    uint8_t* mask = needMask ? new (std::nothrow) uint8_t[pixels] : nullptr;
    if (!out || (needMask && !mask)) {
        delete[] out;
        delete[] mask;
        PngFree(&st);
        m_Failure = "There is not enough memory for the picture.";
        return false;
    }
    const int outBytes = needMask ? 4 : 3;
    for (uint32_t y = 0; y < r.height; ++y) {
        const uint8_t* s = st.rows + (size_t)y * r.rowBytes;
        uint8_t* d = out + (size_t)y * r.width * outBytes;
        for (uint32_t x = 0; x < r.width; ++x, s += r.channels, d += outBytes) {
            const size_t i = (size_t)y * r.width + x;
            if (r.channels == 4) {
                const uint8_t alpha = s[3];
                // Colours stay straight here, not multiplied by alpha as in
                // CQV_ImagePng::LoadFromMemory. The alpha is kept twice, in the mask and in the
                // pixel.
                mask[i] = alpha;
                // Fully transparent pixels show white.
                d[0] = alpha ? s[0] : 255;
                d[1] = alpha ? s[1] : 255;
                d[2] = alpha ? s[2] : 255;
                d[3] = alpha;
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (mask) {
                    // With a white key, a white pixel gets mask and alpha 0 while its colour bytes
                    // stay; other pixels get 255.
                    const bool key = s[0] == m_pKeyColor[0] && s[1] == m_pKeyColor[1] && s[2] == m_pKeyColor[2];
                    mask[i] = d[3] = key ? 0 : 255;
                }
            }
        }
    }
    PngFree(&st);
    m_pAlphaMask = mask;
    m_nWidth = (long)r.width;
    m_nHeight = (long)r.height;
    m_nBitsPerPixel = outBytes * 8;
    m_pPixels = out;
    m_nPixelCapacity = pixels * outBytes;
    m_ReloadPath = path;
    return true;
}

bool CQV_MediaImporterPng::GetResolution(long* pDpiX, long* pDpiY)
{
    *pDpiX = m_nDpiX;
    *pDpiY = m_nDpiY;
    return true;
}

bool CQV_MediaImporterPng::CanImport(const CQV_Path& path)
{
    FILE* pFile = QV_FileOpen(path, "rb");
    if (!pFile)
        return false;
    uint8_t sig[8];
    const bool ok = std::fread(sig, 1, 8, pFile) == 8 && png_sig_cmp(sig, 0, 8) == 0;
    std::fclose(pFile);
    return ok;
}

// TIFF.

namespace {

// Why libtiff could not give the pixels, in the words the user gets.
std::string TiffFailureText(TIFF* tif, uint32_t width, uint32_t height, const std::string& error)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFIsCODECConfigured(compression))
        return "The picture is compressed in a way this program does not read (TIFF compression " +
               std::to_string(compression) + ").";
    if (!QV_DecodeSizeAllowed(width, height))
        return "The picture is larger than this program opens.";
    auto has = [&](const char* words) { return error.find(words) != std::string::npos; };
    if (has("Sorry") || has("not supported") || has("Not supported") || has("unsupported"))
        return "The picture is a kind of TIFF this program does not read.";
    // QV_TiffReadRgba can refuse a short uncompressed file without a libtiff message, so for that
    // compression no wording is required to call the data cut short.
    if (compression == COMPRESSION_NONE || has("Read error") || has("Seek error") || has("past end") ||
        has("Unexpected end") || has("Cannot read"))
        return "The picture's pixel data is cut short.";
    return "The picture's pixel data is damaged.";
}

} // namespace

bool CQV_MediaImporterTiff::Load(const CQV_Path& path)
{
    FreePixels();
    m_Failure.clear();
    QV_RouteTiffMessagesToLog();
    // Drops a message left from an earlier file, so the one taken after a failed read belongs to
    // this picture.
    QV_TakeLastTiffError();
    TIFF* tif = TIFFOpen(path.GetPathString().c_str(), "r");
    if (!tif) {
        m_Failure = "The picture's header is damaged or cut short.";
        return false;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    uint16_t unit = 1;
    // A missing unit counts as 1, which is neither inch nor centimetre, so GetResolution falls
    // back to 72.
    if (!TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit))
        unit = 1;
    float x = 0, y = 0;
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x))
        x = 0;
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y))
        y = 0;
    m_nResolutionUnit = unit;
    m_fResolutionX = x;
    m_fResolutionY = y;
    m_bAlpha = QV_TiffHasAlpha(tif);
    m_nBitsPerPixel = 32;
    bool ok = true;
    // A file of width or height 0 loads as true without pixels; requests for an image then fail in
    // Region.
    if (width > 0 && height > 0) {
        m_pPixels = QV_TiffReadRgba(tif, width, height);
        ok = m_pPixels != nullptr; // a read error is a failed load, not a picture
        if (!ok)
            m_Failure = TiffFailureText(tif, width, height, QV_TakeLastTiffError());
        m_nWidth = ok ? (long)width : 0;
        m_nHeight = ok ? (long)height : 0;
    } else {
        m_nWidth = m_nHeight = 0;
    }
    TIFFClose(tif);
    return ok;
}

bool CQV_MediaImporterTiff::GetResolution(long* pDpiX, long* pDpiY)
{
    const double perInch = m_nResolutionUnit == RESUNIT_INCH ? 1.0 : m_nResolutionUnit == RESUNIT_CENTIMETER ? 2.54 : 0;
    auto dpi = [&](float r) {
        // 118.11 per centimetre * 2.54 gives 300. Values outside 1 to 100000, and an unknown unit
        // with factor 0, become 0; if either direction is 0, both report 72.
        const double d = r * perInch;
        return d >= 1 && d <= 100000 ? std::lround(d) : 0l;
    };
    const long x = dpi(m_fResolutionX), y = dpi(m_fResolutionY);
    if (!x || !y) {
        *pDpiX = 72;
        *pDpiY = 72;
        return false;
    }
    *pDpiX = x;
    *pDpiY = y;
    return true;
}

bool CQV_MediaImporterTiff::CanImport(const CQV_Path& path)
{
    // A file that starts as TIFF does is this reader's: when it cannot be read, Load says why.
    return QV_PictureKindOfFile(path) == QV_PictureKind::kTiff;
}

std::unique_ptr<CQV_MediaImporter> QV_FindMediaImporter(const CQV_Path& path)
{
    // Builds one importer per format and returns the first, in this order, that accepts the file;
    // the rest are destroyed with the array. The result has not been loaded yet, and null means
    // that no format matched.
    std::unique_ptr<CQV_MediaImporter> all[] = {
        std::make_unique<CQV_MediaImporterPng>(), std::make_unique<CQV_MediaImporterJpg>(),
        std::make_unique<CQV_MediaImporterGif>(), std::make_unique<CQV_MediaImporterTiff>(),
        std::make_unique<CQV_MediaImporterBmp>()};
    for (auto& importer : all)
        if (importer->CanImport(path))
            return std::move(importer);
    return nullptr;
}
