#pragma once
// Checks and helpers shared by the threshold, dithering and colour filters.

#include "toolkit/core/CQV_Point.h"

#include <cstdint>

class CQV_Image;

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
