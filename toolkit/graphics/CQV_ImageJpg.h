#pragma once
// The raster image decoded from JPEG files or bytes, and the JPEG writers, the ICC
// profile reader and the stream finder that other formats use.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/QV_JPEG_SAVE_OPTIONS.h"

class CQV_Path;

class CQV_ImageJpg : public CQV_Image {
public:
    CQV_ImageJpg();
    ~CQV_ImageJpg() override;

    // Grey and RGB files give 24-bit pixels, CMYK files 32-bit ones (alpha 255).
    bool LoadFile(const CQV_Path& path) override;
    bool LoadFromMemory(const uint8_t* pData, size_t nLength);
    void SetQuality(long nQuality);
    long GetQuality() const { return m_nQuality; }
    long GetLastError() const { return m_nLastError; }

    long m_nQuality = 80;
    long m_nLastError = 0;

private:
    bool Decode(FILE* pFile, const uint8_t* pData, size_t nLength);
};

// The writers take 24- and 32-bit pixels (alpha dropped); false on any failure, and the
// target file is replaced only by a complete one.
bool QV_SaveImageJpg(const QV_JPEG_SAVE_OPTIONS& options, const CQV_Image& image, const CQV_Path& path);
bool QV_WriteJpegFile(const QV_JPEG_SAVE_OPTIONS& options, long nWidth, long nHeight, int nBitsPerPixel,
                      const uint8_t* pPixels, const CQV_Path& path);
// JPEG bytes of a 24-bit image in a new[] buffer; null on failure.
uint8_t* QV_EncodeImageJpg(const CQV_Image& image, long nQuality, size_t* pLength);

constexpr unsigned kQV_MaxIccMarkers = 255;
// Writes the profile as APP2 markers; call between jpeg_start_compress and the first scan line.
// An empty profile writes nothing; one that would need more than kQV_MaxIccMarkers markers is
// refused (false) and nothing is written.
bool QV_WriteIccProfile(j_compress_ptr cinfo, const JOCTET* pProfile, unsigned int nLength);
// An APP2 marker that starts with "ICC_PROFILE" and its zero byte and holds at least the
// 14-byte header; sequence and count are not looked at.
bool QV_IsIccMarker(jpeg_saved_marker_ptr pMarker);
// Call before the header is read so the APP2 markers are kept.
void QV_SetupReadIccProfile(j_decompress_ptr cinfo);
// The embedded ICC profile joined from its APP2 segments; the caller frees it with free().
// Duplicate, missing or out-of-range sequence numbers and disagreeing counts give false.
bool QV_ReadIccProfile(j_decompress_ptr cinfo, uint8_t** ppProfile, unsigned int* pLength);
// The first complete FF D8 ... FF D9 stream inside a buffer, or null.
const uint8_t* QV_FindJpegStream(const uint8_t* pBytes, size_t nLength, size_t* pStreamLength);
