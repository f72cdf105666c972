#pragma once
// Checks and helpers shared by the threshold, dithering and colour filters.

#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_Image.h"

#include <cstdint>


// The region a filter converts: the whole source or a rectangle inside it.
struct QV_FILTER_REGION
{
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
};

// False when the source has no pixels or the rectangle does not lie inside it.
bool QV_GetFilterRegion(const CQV_Image* source, const CQV_Rect<long>* rect, QV_FILTER_REGION& region);
// True when the destination has pixels for the whole region at its own depth.
bool QV_DestinationFits(const CQV_Image* destination, const QV_FILTER_REGION& region);
// Loads a diffusion kernel (2 Floyd-Steinberg, 3 Jarvis-Judice-Ninke, 4 Stucki);
// false, fields unchanged, for any other method.
bool QV_LoadDiffusionKernel(int method, long& left, long& right, long& down, double (&weights)[16][16]);
// 24-bit images: a pixel whose average is above the threshold becomes white, any
// other black. False, unchanged, for other depths.
bool QV_ThresholdInPlace(CQV_Image* image, long threshold);
// Runs fn on every pixel (three bytes) of a 24-bit image in place. False, unchanged, for
// other depths; true with nothing done when the image has no pixels.
template <typename Fn> bool QV_ForEachPixel24(CQV_Image* image, Fn fn)
{
    if (image == nullptr || image->GetBitsPerPixel() != 24)
        return false;
    uint8_t* p = image->GetPixels();
    if (p == nullptr)
        return true;
    const uint64_t count = static_cast<uint64_t>(image->GetWidth()) * image->GetHeight();
    for (uint64_t i = 0; i < count; ++i, p += 3)
        fn(p);
    return true;
}
// Writes one grey level at an 8-, 24- or 32-bit destination (fourth byte 0) and advances.
inline void QV_PutGrey(uint8_t*& out, int destinationBits, uint8_t level)
{
    if (destinationBits == 8) {
        *out++ = level;
    } else if (destinationBits == 24) {
        out[0] = out[1] = out[2] = level;
        out += 3;
    } else {
        out[0] = out[1] = out[2] = level;
        out[3] = 0;
        out += 4;
    }
}
