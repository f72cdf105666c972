#pragma once
// Pixel probes shared by the graphics tests.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "toolkit/graphics/CQV_Image.h"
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

// The share of pixels whose red, green or blue differ by more than the threshold,
// over the area two pictures share.
inline double QV_TestShareOfDifferentPixels(const CQV_Image& a, const CQV_Image& b, int threshold)
{
    const long w = long(std::min(a.GetWidth(), b.GetWidth())), h = long(std::min(a.GetHeight(), b.GetHeight()));
    if (w <= 0 || h <= 0 || !a.GetPixels() || !b.GetPixels())
        return 1.0;
    const int da = a.GetBitsPerPixel() / 8, db = b.GetBitsPerPixel() / 8;
    long differing = 0;
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            const uint8_t* pa = a.GetPixels() + y * a.GetRowBytes() + x * da;
            const uint8_t* pb = b.GetPixels() + y * b.GetRowBytes() + x * db;
            int worst = 0;
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(pa[k]) - int(pb[k])));
            differing += worst > threshold;
        }
    }
    return double(differing) / double(w * h);
}

// The pixels with some channel under 200: the ink of a drawing on white.
inline long QV_TestInkCount(const CQV_Image& image)
{
    long n = 0;
    const int bytes = image.GetBitsPerPixel() / 8;
    for (long y = 0; y < long(image.GetHeight()); ++y) {
        for (long x = 0; x < long(image.GetWidth()); ++x) {
            const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * bytes;
            n += (p[0] < 200 || p[1] < 200 || p[2] < 200) ? 1 : 0;
        }
    }
    return n;
}

// The box of the pixels that are not near white (some channel under 224): left, top,
// right, bottom, the last two exclusive.
inline std::array<long, 4> QV_TestInkBox(const CQV_Image& image)
{
    std::array<long, 4> box{long(image.GetWidth()), long(image.GetHeight()), 0, 0};
    const int step = image.GetBitsPerPixel() / 8;
    for (long y = 0; y < long(image.GetHeight()); ++y) {
        for (long x = 0; x < long(image.GetWidth()); ++x) {
            const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * step;
            if (std::min({p[0], p[1], p[2]}) < 224) {
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1), box[3] = std::max(box[3], y + 1);
            }
        }
    }
    return box;
}
