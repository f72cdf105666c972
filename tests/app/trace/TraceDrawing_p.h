#pragma once
// Drawing for the tracer tests: pictures drawn with cairo without antialiasing,
// and traced path lists drawn back the same way.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/document/CQV_MivoObject.h"

namespace mivora_trace_test {

// An 8-bit grey picture, w x h bytes: 0 where the drawing covers a pixel, 255 elsewhere.
inline std::vector<uint8_t> DrawInk(int w, int h, const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 255);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x] >= 128) px[static_cast<size_t>(y) * w + x] = 0;
    cairo_surface_destroy(surface);
    return px;
}

// Appends every closed sub-path of the list to cairo's current path.
inline void AddSubPaths(cairo_t* cr, const CQV_MivoPathList& list, bool fillEach)
{
    for (const CQV_MivoSubPath* sub : list.SubPaths()) {
        const auto& pts = sub->m_Points;
        if (pts.empty()) continue;
        cairo_move_to(cr, pts[0]->x, pts[0]->y);
        for (size_t i = 1; i < pts.size();) {
            if (pts[i]->kind == CQV_MivoPoint::kControl && i + 2 < pts.size()) {
                cairo_curve_to(cr, pts[i]->x, pts[i]->y, pts[i + 1]->x, pts[i + 1]->y, pts[i + 2]->x, pts[i + 2]->y);
                i += 3;
            } else {
                cairo_line_to(cr, pts[i]->x, pts[i]->y);
                ++i;
            }
        }
        cairo_close_path(cr);
        if (fillEach) cairo_fill(cr);
    }
}

} // namespace mivora_trace_test
