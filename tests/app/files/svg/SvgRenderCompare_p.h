#pragma once
// Compares two renderings pixel by pixel over the area they share.

#include <algorithm>
#include <cstdlib>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"

namespace mivora_svg_test {

// Draws an imported tree as page renderers do: clipping groups through their clip outline.
inline void DrawTree(CQV_MivoObject* o, CQV_MivoGfxContext& ctx)
{
    Mivo_DrawImportedTree(o, ctx);
}

// The share of pixels whose red, green or blue differ by more than the threshold.
inline double ShareOfDifferentPixels(const CQV_Image& a, const CQV_Image& b, int threshold)
{
    return QV_TestShareOfDifferentPixels(a, b, threshold);
}

} // namespace mivora_svg_test
