#pragma once
// Copies of a mat layer's pixels and counts over their regions, for tests that look
// at what the mat drew.

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace mivora_test {

// A copy of a layer's pixels (0x00RRGGBB), to compare regions before and after.
struct Shot {
    long width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(long x, long y) const { return pixels[size_t(y * width + x)] & 0xFFFFFF; }
};

inline Shot Take(CQV_MivoGfxContext& layer)
{
    layer.Flush();
    cairo_surface_t* s = layer.GetSurface();
    Shot shot;
    shot.width = cairo_image_surface_get_width(s);
    shot.height = cairo_image_surface_get_height(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    const long stride = cairo_image_surface_get_stride(s);
    shot.pixels.resize(size_t(shot.width * shot.height));
    for (long y = 0; y < shot.height; ++y)
        std::memcpy(&shot.pixels[size_t(y * shot.width)], data + y * stride, size_t(shot.width) * 4);
    return shot;
}

// Writes a layer as a PNG for people to look at (MIVORA_TEST_SHOTS, else the temporary
// folder) and answers its path.
inline std::string SaveShot(CQV_MivoGfxContext& layer, const char* name)
{
    layer.Flush();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::filesystem::path dir =
        folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_mat_shots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    cairo_surface_write_to_png(layer.GetSurface(), path.c_str());
    return path;
}

// Pixels of a region (view pixels, right and bottom excluded) darker than mid-grey.
inline int DarkPixels(const Shot& shot, long left, long top, long right, long bottom)
{
    int n = 0;
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x) {
            const uint32_t p = shot.At(x, y);
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80)
                ++n;
        }
    return n;
}

// Pixels of a region that differ between two shots.
inline int ChangedPixels(const Shot& a, const Shot& b, long left, long top, long right, long bottom)
{
    int n = 0;
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x)
            if (a.At(x, y) != b.At(x, y))
                ++n;
    return n;
}

} // namespace mivora_test
