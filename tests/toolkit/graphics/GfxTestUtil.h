#pragma once
// Pixel probes shared by the graphics tests.

#include <cairo.h>
#include <cstdint>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

struct QV_TestPixel {
    int b, g, r, a;
};

// The premultiplied bytes of the surface pixel (x, y) of an ARGB32/RGB24 context.
inline QV_TestPixel ProbePixel(CQV_MivoGfxContext& gc, long x, long y)
{
    gc.Flush();
    bool flag = true;
    const uint8_t* p = gc.GetPixels(&flag) + y * gc.GetStride() + x * 4;
    return QV_TestPixel{p[0], p[1], p[2], p[3]};
}

inline int ProbeAlpha8(CQV_MivoGfxContext& gc, long x, long y)
{
    gc.Flush();
    bool flag = true;
    return gc.GetPixels(&flag)[y * gc.GetStride() + x];
}
