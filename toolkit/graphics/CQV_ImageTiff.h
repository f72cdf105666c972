#pragma once
// The raster image read from TIFF files through libtiff's RGBA reading, and the TIFF
// writer of the PDF and picture exports.

#include <cstdint>

#include "toolkit/graphics/CQV_Image.h"

class CQV_Path;

class CQV_ImageTiff : public CQV_Image {
public:
    CQV_ImageTiff();
    ~CQV_ImageTiff() override;

    // Always 32-bit red, green, blue, alpha. A file of width or height 0 reads as true and
    // leaves the image unchanged; a read error is a failure.
    bool LoadFile(const CQV_Path& path) override;
};

bool QV_SaveImageTiff(const CQV_Image& image, const CQV_Path& path);
// Uncompressed RGB (24-bit) or four-sample RGB (32-bit) with the DPI in both directions.
bool QV_WriteTiffFile(long nWidth, long nHeight, int nBitsPerPixel, long nDpi, const uint8_t* pPixels,
                      const CQV_Path& path);
