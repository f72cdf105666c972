#pragma once
// The raster image read from PNG data, and the PNG writers for any raster image.

#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/CQV_Image.h"

class CQV_Path;

class CQV_ImagePng : public CQV_Image {
public:
    CQV_ImagePng();
    ~CQV_ImagePng() override;

    void Reset() override;
    // A cairo ARGB32 context over a copy of a 32-bit image (already premultiplied).

    bool LoadFromFile(const CQV_Path& path);
    bool LoadFromFile(const char* pszPath);
    bool LoadResource(const char* pszName);
    // Decodes a complete PNG stream of nLength bytes; nDepth is 0 (the file's own) or 32.
    bool LoadFromMemory(const uint8_t* pData, size_t nLength, long nDepth);
    uint8_t GetAlphaAt(long x, long y) const;

    const uint8_t* GetBackgroundColor() const { return m_pBackgroundColor; }

    int m_nColorType = 0;
    int m_nInterlaceType = 0;
    int m_nCompressionType = 0;
    int m_nFilterType = 0;
    int m_nChannels = 0;
    uint8_t* m_pBackgroundColor = nullptr;  // red, green, blue of the file's bKGD
    long m_nRequestedDepth = 0;
    uint8_t* m_pAlphaMask = nullptr;        // width x height, four-channel files only

private:
    void FreeExtras();
};

bool QV_SaveImagePng(const CQV_Image& image, const CQV_Path& path);
bool QV_SaveImagePng(const CQV_Image& image, const char* pszPath);
// Palette entries are 4 bytes: blue, green, red and an ignored byte; with a palette the
// pixels are 8-bit indices.
bool QV_WritePngFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path,
                     const uint8_t* pPalette, long nPaletteCount);
bool QV_WritePngFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const char* pszPath,
                     const uint8_t* pPalette, long nPaletteCount);
// PNG bytes with a pHYs chunk in a new[] buffer the caller frees; null on failure.
uint8_t* QV_EncodeImagePng(const CQV_Image& image, size_t* pByteCount);
bool QV_WriteRawRgb(const CQV_Image& image, const CQV_Path& path);
