#pragma once
// Comparing what the template grid and list show with an entry's own drawing, pixel
// for pixel: a strip slot with the entry's thumbnail in a prepared 100-pixel cell, a
// list icon with the entry's own 32-pixel icon.

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoThumbPicturePool.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace mivora_test {

inline uint32_t SurfacePixel(cairo_surface_t* surface, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                             y * cairo_image_surface_get_stride(surface))[x];
}

// Colour only: the strip has no alpha. -1 when no cell could be made.
inline int DifferingCellPixels(CQV_MivoControlMyCanvasThumbnails* grid, int64_t slot, CQV_MivoFileEntry* entry)
{
    cairo_surface_t* strip = cairo_get_target(grid->m_Strip.GetCGContext());
    cairo_surface_flush(strip);
    CQV_MivoGfxContext cell;
    if (!cell.Create(100, 100, QV_GFX_KIND_VIEW_RGB))
        return -1;
    Mivo_PrepareThumbCell(cell);
    entry->DrawThumbnail(&cell, CQV_Rect<long>(0, 0, 100, 100), 0);
    cairo_surface_t* own = cairo_get_target(cell.GetCGContext());
    cairo_surface_flush(own);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing +=
                (SurfacePixel(strip, int(slot) * 100 + x, y) & 0xffffff) != (SurfacePixel(own, x, y) & 0xffffff);
    return differing;
}

// -1 without either icon, -2 when the shown one is not 32 by 32.
inline int DifferingIconPixels(CQV_MivoControlMyCanvasThumbListView& list, int64_t row)
{
    std::unique_ptr<CQV_Icon> own(list.GetEntry(row)->CreateIcon(32));
    CQV_Icon* shown = list.GetImages().Get(row);
    if (!own || !shown || !own->m_pCGImage || !shown->m_pCGImage)
        return -1;
    cairo_surface_t* a = own->m_pCGImage;
    cairo_surface_t* b = shown->m_pCGImage;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    if (cairo_image_surface_get_width(a) != 32 || cairo_image_surface_get_width(b) != 32 ||
        cairo_image_surface_get_height(b) != 32)
        return -2;
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differing += SurfacePixel(a, x, y) != SurfacePixel(b, x, y);
    return differing;
}

} // namespace mivora_test
