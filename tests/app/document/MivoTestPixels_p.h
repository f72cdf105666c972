#pragma once
// Reading back what a drawing context holds.

#include <cstdint>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

struct MivoTestBgra {
    int b, g, r, a;
};

// One pixel of an image-surface context (premultiplied BGRA in memory).
inline MivoTestBgra Mivo_TestPixelAt(CQV_MivoGfxContext& c, long x, long y)
{
    c.Flush();
    const uint8_t* p = c.GetPixels(nullptr) + y * c.GetStride() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
