// Helpers shared by the raster chain's tests: solid colours, run sampling and cairo's
// coverage of what a drawing function fills or strokes.
#pragma once

#include "app/geometry/SpanPainters.h"

#include <cairo.h>

#include <functional>
#include <vector>

namespace rastertest {

inline PaintColor Solid(int r, int g, int b, double opacity = 1.0)
{
    PaintColor c;
    c.red = static_cast<uint16_t>(r);
    c.green = static_cast<uint16_t>(g);
    c.blue = static_cast<uint16_t>(b);
    c.opacity = opacity;
    c.opaquePixel = 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    return c;
}

// The value of a real or integer line's runs at x (start included, end excluded); in tells
// whether a run covers x.
template <typename Line> double SampleRuns(const Line& l, double x, bool& in)
{
    for (int i = 0; i < l.runCount; i++) {
        const auto& r = l.runs[i];
        if (x >= r.startX && x < r.endX) {
            in = true;
            return r.startValue + (x - r.startX) * (r.endValue - r.startValue) / (r.endX - r.startX);
        }
    }
    in = false;
    return 0.0;
}

// Coverage in [0, 1] per pixel of what draw paints into a w x h A8 surface.
inline std::vector<double> CairoA8(int w, int h, const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_surface_flush(s);
    std::vector<double> cov(static_cast<size_t>(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            cov[static_cast<size_t>(y) * w + x] = data[y * stride + x] / 255.0;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return cov;
}

}  // namespace rastertest
