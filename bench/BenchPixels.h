#pragma once
// The pictures both sides of a drawing benchmark made, compared pixel by pixel, so that
// a ratio is printed only for the same picture.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench_pixels {

// A copy of an image surface's pixels (four bytes each, rows packed).
inline std::vector<uint32_t> Snapshot(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    if (!data)
        return {};
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(w), data + size_t(y) * size_t(stride), size_t(w) * 4);
    return out;
}

// The pixels of a snapshot `width` wide inside the rectangle [x0, x1) x [y0, y1).
inline std::vector<uint32_t> Crop(const std::vector<uint32_t>& pixels, int width, int x0, int y0, int x1, int y1)
{
    std::vector<uint32_t> out;
    const int height = width > 0 ? int(pixels.size() / size_t(width)) : 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            out.push_back(pixels[size_t(y) * size_t(width) + size_t(x)]);
    return out;
}

// The share of pixels whose colour differs in any channel by more than `tolerance`
// (0-255) between two snapshots of one size; 1 when the sizes differ. Alpha counts only
// where the surfaces carry it (`alpha`).
inline double DifferentShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance,
                             bool alpha = false)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > tolerance) {
                ++differ;
                break;
            }
    }
    return double(differ) / double(a.size());
}

// Whether two pictures are the same within a share of pixels (antialiasing of the two
// sides' edges); when not, the benchmark stops with the share in words.
inline bool SamePicture(benchmark::State& state, const std::vector<uint32_t>& ours,
                        const std::vector<uint32_t>& bare, int tolerance, double allowedShare, bool alpha = false)
{
    const double share = DifferentShare(ours, bare, tolerance, alpha);
    state.counters["pixels_differing"] = share;
    if (share <= allowedShare)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "the two sides drew different pictures: %.4g%% of pixels differ (%.4g%% allowed)",
                  share * 100, allowedShare * 100);
    state.SkipWithError(text);
    return false;
}

}  // namespace bench_pixels
