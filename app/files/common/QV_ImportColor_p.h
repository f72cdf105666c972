#pragma once
// Colour packing shared by the vector importers.

#include <cstdint>

// One component 0..1 as a byte: NaN and values out of range clamp, the rest
// truncate toward zero.
inline uint32_t QV_PackImportComponent(double f)
{
    const double v = f * 255.0;
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<uint32_t>(v);
}

// Opaque packed colour, red in the low byte.
inline uint32_t QV_PackImportRgb(double r, double g, double b)
{
    return 0xFF000000u | (QV_PackImportComponent(b) << 16) | (QV_PackImportComponent(g) << 8) |
           QV_PackImportComponent(r);
}
