#pragma once
// Windows bitmaps: the image read from BMP files (every depth, run-length and bit-field
// forms), the general plane reader beneath it, and the 24-bit, one-bit and plane writers
// of the tracer and the exports.

#include <cstdint>
#include <string>

#include "toolkit/graphics/CQV_Image.h"

class CQV_Path;

class CQV_ImageBmp : public CQV_Image {
public:
    CQV_ImageBmp();
    ~CQV_ImageBmp() override;

    // Also clears width, height and depth.
    void Reset() override;
    // Files of 1, 2, 4, 8, 16, 24 and 32 bits, run-length (4 and 8 bits) and bit-field
    // forms, bottom-up or top-down; always a 24-bit image, rows top first, with the
    // file's resolution. False, with GetFailure() saying why, for a broken file.
    bool LoadFile(const CQV_Path& path) override;
    // The same, but a bit-field picture with an alpha channel becomes a 32-bit image
    // with its alpha (fully transparent pixels white).
    bool LoadFileKeepingAlpha(const CQV_Path& path);
    const std::string& GetFailure() const { return m_Failure; }

private:
    bool Load(const CQV_Path& path, bool keepAlpha);
    std::string m_Failure;
};

bool QV_SaveImageBmp(const CQV_Image& image, const CQV_Path& path);
// A 24-bit file from 8-, 24- or 32-bit pixels, with the density when one is given (dots
// per inch, written as pixels per metre); false when it cannot be written.
bool QV_WriteBmpFile(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path,
                     double fDpiX = 0, double fDpiY = 0);
bool QV_SaveImageBmp1(const CQV_Image& image, const CQV_Path& path);
// A one-bit file: white where a pixel reaches 180 in any channel, else black.
bool QV_WriteBmp1File(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, const CQV_Path& path);
// The same file's bytes in memory (rows bottom-up, palette black then white).
bool QV_EncodeBmpMono(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels, std::string& out);
// A two-colour picture file; false when it cannot be written.
bool QV_SaveImageBmpMono(const CQV_Image& image, const CQV_Path& path);

// The plane reader and writers answer true on FAILURE. Planes are width x abs(height)
// bytes in file row order, new[]ed for the caller; an 8-bit file without palette gives
// one grey plane returned through all three pointers.
bool QV_BmpRead(const char* pszFileName, unsigned long* pWidth, long* pHeight, int* pBitsPerPixel,
                uint8_t** ppRed, uint8_t** ppGreen, uint8_t** ppBlue);
bool QV_BmpWrite8(const char* pszFileName, unsigned long nWidth, long nHeight, const uint8_t* pIndex);
bool QV_BmpWrite24(const char* pszFileName, unsigned long nWidth, long nHeight, const uint8_t* pRed,
                   const uint8_t* pGreen, const uint8_t* pBlue);
// Frees planes from QV_BmpRead (the grey case shares one buffer).
void QV_BmpFreePlanes(uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue);

// Developer aids.
bool QV_BmpPrintInfo(const char* pszFileName);
bool QV_BmpReadTest(const char* pszFileName);
bool QV_BmpWrite8Test(const char* pszFileName);
bool QV_BmpWrite24Test(const char* pszFileName);
