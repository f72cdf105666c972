#pragma once
// Drawing steps the preview controls share: the 16-pixel grid and the copy of the
// off-screen surface into the view's context.

#include <cairo.h>

#include <cstdint>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

// Lines every 16 pixels across the surface's width x height, stroked once.
inline void Mivo_PreviewDrawGrid(CQV_MivoGfxContext& surface, long width, long height, uint32_t color)
{
    constexpr long kStep = 16;
    surface.SetColor(color);
    for (long k = 1; k <= width / kStep; ++k) {
        surface.MoveTo(double(kStep * k), 0);
        surface.LineTo(double(kStep * k), double(height));
    }
    for (long k = 1; k <= height / kStep; ++k) {
        surface.MoveTo(0, double(kStep * k));
        surface.LineTo(double(width), double(kStep * k));
    }
    surface.Stroke();
}

// The whole surface at (0, 0) of the view's context; false without either.
inline bool Mivo_PreviewPaint(CQV_MivoGfxContext& surface, cairo_t* view)
{
    if (!view || !surface.GetSurface())
        return false;
    surface.Flush();
    cairo_save(view);
    cairo_set_source_surface(view, surface.GetSurface(), 0, 0);
    cairo_paint(view);
    cairo_restore(view);
    return true;
}

// Whether a view of the client size needs the surface drawn anew (a surface is at
// least 1 x 1, so an empty view does not count).
inline bool Mivo_PreviewSizeDiffers(const CQV_MivoGfxContext& surface, long width, long height)
{
    return (width < 1 ? 1 : width) != surface.GetWidth() || (height < 1 ? 1 : height) != surface.GetHeight();
}
