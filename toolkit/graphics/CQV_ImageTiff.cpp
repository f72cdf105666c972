#include "toolkit/graphics/CQV_ImageTiff.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <new>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"
#include "toolkit/graphics/QV_PictureKind_p.h"
#include "toolkit/graphics/QV_SafeFile_p.h"
#include "toolkit/graphics/QV_Tiff_p.h"

uint8_t* QV_TiffReadRgba(TIFF* pTiff, uint32_t nWidth, uint32_t nHeight)
{
    if (!QV_DecodeSizeAllowed(nWidth, nHeight))
        return nullptr;
    const uint64_t pixels = (uint64_t)nWidth * nHeight;
    // Uncompressed rows are in the file byte for byte: a file too short for them is
    // refused before the picture is allocated.
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_COMPRESSION, &compression);
    struct stat st;
    if (compression == COMPRESSION_NONE && fstat(TIFFFileno(pTiff), &st) == 0 &&
        (uint64_t)TIFFScanlineSize64(pTiff) * nHeight > (uint64_t)st.st_size)
        return nullptr;
    uint32_t* raster = new (std::nothrow) uint32_t[pixels];
    if (!raster)
        return nullptr;
    // A strip or tile that does not read is a failed picture, not black rows.
    if (!TIFFReadRGBAImageOriented(pTiff, nWidth, nHeight, raster, ORIENTATION_TOPLEFT, 1)) {
        delete[] raster;
        return nullptr;
    }
    // libtiff packs each pixel as ABGR in a 32-bit word, its colours multiplied by the
    // alpha of an alpha channel; spell the bytes out as the other pictures have them,
    // straight colours. A fourth sample the file does not call alpha stays as it is.
    const bool alpha = QV_TiffHasAlpha(pTiff);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(raster);
    for (uint64_t i = 0; i < pixels; ++i) {
        const uint32_t v = raster[i];
        const unsigned a = TIFFGetA(v);
        auto straight = [a, alpha](unsigned c) {
            return (uint8_t)(!alpha || a == 255 ? c : a == 0 ? 255 : std::min(255u, (c * 255 + a / 2) / a));
        };
        bytes[4 * i] = straight(TIFFGetR(v));
        bytes[4 * i + 1] = straight(TIFFGetG(v));
        bytes[4 * i + 2] = straight(TIFFGetB(v));
        bytes[4 * i + 3] = (uint8_t)a;
    }
    uint8_t* out = new (std::nothrow) uint8_t[pixels * 4];
    if (out)
        std::memcpy(out, bytes, pixels * 4);
    delete[] raster;
    return out;
}

bool QV_TiffHasAlpha(TIFF* pTiff)
{
    uint16_t extra = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(pTiff, TIFFTAG_EXTRASAMPLES, &extra, &kinds) || !kinds)
        return false;
    for (uint16_t k = 0; k < extra; ++k)
        if (kinds[k] == EXTRASAMPLE_ASSOCALPHA || kinds[k] == EXTRASAMPLE_UNASSALPHA)
            return true;
    return false;
}

CQV_ImageTiff::CQV_ImageTiff() = default;
CQV_ImageTiff::~CQV_ImageTiff() = default;

bool CQV_ImageTiff::LoadFile(const CQV_Path& path)
{
    QV_RouteTiffMessagesToLog();
    TIFF* tif = TIFFOpen(path.GetPathString().c_str(), "r");
    if (!tif)
        return false;
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    bool ok = true;
    if (width > 0 && height > 0) {
        uint8_t* pixels = QV_TiffReadRgba(tif, width, height);
        ok = pixels != nullptr;
        if (ok) {
            Reset();
            m_nWidth = width;
            m_nHeight = height;
            m_nBitsPerPixel = 32;
            ReplacePixels(pixels, (uint64_t)width * height * 4);
            SetHasAlpha(QV_TiffHasAlpha(tif));
        }
    }
    TIFFClose(tif);
    return ok;
}

bool QV_SaveImageTiff(const CQV_Image& image, const CQV_Path& path)
{
    return QV_WriteTiffFile((long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                            (long)image.GetDpiX(), image.GetPixels(), path);
}

bool QV_WriteTiffFile(long nWidth, long nHeight, int nBitsPerPixel, long nDpi, const uint8_t* pPixels,
                      const CQV_Path& path)
{
    if (!pPixels || nWidth <= 0 || nHeight <= 0 || nWidth > 0x7FFFFFFF || nHeight > 0x7FFFFFFF ||
        (nBitsPerPixel != 24 && nBitsPerPixel != 32))
        return false;
    // libtiff writes by name: it fills a temporary file, which replaces the target only when
    // complete (the old file is not deleted first, so a failed write keeps it).
    QV_SafeFile file;
    if (!file.Open(path.GetPathString().c_str()) || !file.CloseFile())
        return false;
    QV_RouteTiffMessagesToLog();
    TIFF* tif = TIFFOpen(file.TempPath().c_str(), "w");
    if (!tif)
        return false;
    const uint16_t samples = (uint16_t)(nBitsPerPixel / 8);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)nWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)nHeight);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, (float)nDpi);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, (float)nDpi);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    const size_t rowBytes = (size_t)nWidth * samples;
    std::vector<uint8_t> row((size_t)nWidth * 4);
    bool ok = true;
    for (long y = 0; ok && y < nHeight; ++y) {
        std::memcpy(row.data(), pPixels + (size_t)y * rowBytes, rowBytes);
        ok = TIFFWriteScanline(tif, row.data(), (uint32_t)y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok && file.Commit();
}
