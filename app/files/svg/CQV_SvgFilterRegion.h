#pragma once
// The region of an SVG "filter" element. Filters are not applied: the parser keeps
// the region with the element and draws neither the filter nor its content.

#include <cstdint>

#include "app/files/svg/CQV_SvgLength.h"

namespace svgtk {

class CQV_SvgFilterRegion {
public:
    // Reads "x" and "y" (default "-10%") and "width" and "height" (default "120%").
    int ReadAttributes(const char** ppAttributes);
    // The element's other callbacks: the context passes through, nothing is drawn.
    static void CopyContext(void** ppTarget, void* const* ppSource) { *ppTarget = *ppSource; }
    static int Render(void*) { return 0; }
    static int EndRender(void*) { return 0; }

    int64_t m_nFilterUnits = 0;
    int64_t m_nPrimitiveUnits = 1;
    CQV_SvgLength x{0, QV_SVG_UNIT_PX, QV_SVG_HORIZONTAL};
    CQV_SvgLength y{0, QV_SVG_UNIT_PX, QV_SVG_VERTICAL};
    CQV_SvgLength width{0, QV_SVG_UNIT_PX, QV_SVG_HORIZONTAL};
    CQV_SvgLength height{0, QV_SVG_UNIT_PX, QV_SVG_VERTICAL};
};

} // namespace svgtk
