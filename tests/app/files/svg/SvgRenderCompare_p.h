#pragma once
// Compares two renderings pixel by pixel over the area they share.

#include <algorithm>
#include <cstdlib>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace mivora_svg_test {

// Draws an imported tree as page renderers do: clipping groups through their clip outline.
inline void DrawTree(CQV_MivoObject* o, CQV_MivoGfxContext& ctx)
{
    Mivo_DrawImportedTree(o, ctx);
}

// The share of pixels whose red, green or blue differ by more than the threshold.
inline double ShareOfDifferentPixels(const CQV_Image& a, const CQV_Image& b, int threshold)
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

} // namespace mivora_svg_test
