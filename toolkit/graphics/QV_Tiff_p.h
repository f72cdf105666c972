#pragma once
// libtiff reading shared by the TIFF image and the TIFF media importer.

#include <cstdint>

#include <tiffio.h>

// The whole picture as red, green, blue, alpha bytes, top row first, in a new[] buffer of
// width x height x 4 bytes; null when the size is refused or libtiff reports an error.
// Colours are not premultiplied; fully transparent pixels are white.
uint8_t* QV_TiffReadRgba(TIFF* pTiff, uint32_t nWidth, uint32_t nHeight);
// Whether the picture has an alpha channel (an extra sample marked as alpha).
bool QV_TiffHasAlpha(TIFF* pTiff);
