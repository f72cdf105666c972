// The path engine's renderers painting 1,000 anti-aliased circles into a 2,000 x 2,000 block
// beside cairo filling the same polygons into an image surface of that size, in the same run
// (ratio printed; the goal is within 2x), at three radii, with the growth of both times.
// Both pictures are compared pixel by pixel before a ratio is printed.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeRenderers.h"

#include "BenchPixels.h"
#include "BenchRatio.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Fills the same random circles once through a renderer of the path engine and once through cairo,
// timing each side in turn. The engine gets shapes that are normalized beforehand and reused in
// each iteration, while cairo builds its polygons inside its timed call. Both pictures start each
// iteration transparent. The first iteration compares them, and a render failure or a mismatch
// ends the run before any ratio is reported.
constexpr int kSide = 2000;
constexpr int kCircles = 1000;

struct Circle {
    double x, y, r;
};

// The fixed seed gives each radius the same centres and the same relative sizes, so only the scale
// changes between runs. Centres lie anywhere in the picture, so circles may cross its edges. For a
// radius of 8, r runs from 4 up to 12.
std::vector<Circle> Circles(double radius)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Circle> out;
    for (int i = 0; i < kCircles; i++) {
        out.push_back({u(rng) * kSide, u(rng) * kSide, radius * (0.5 + u(rng))});
    }
    return out;
}

// Both sides take their vertex count from here, so their polygons match. Twice the radius keeps
// edges about 3 pixels long: r = 100 gives 200 segments, while r = 4 is raised to 16.
int Segments(double r) { return std::max(16, static_cast<int>(r * 2)); }

// The circles as clean shapes (the renderers' input), made once outside the timing.
std::vector<std::unique_ptr<Shape>> Shapes(const std::vector<Circle>& circles)
{
    std::vector<std::unique_ptr<Shape>> shapes;
    for (const Circle& c : circles) {
        LivarotPath p;
        const int n = Segments(c.r);
        for (int i = 0; i < n; i++) {
            // The angle formula must stay the same as in CairoCircles, or the two sides would fill
            // different polygons.
            const double a = -2 * M_PI * i / n;
            const double x = c.x + c.r * std::cos(a), y = c.y + c.r * std::sin(a);
            if (i == 0) {
                p.MoveTo(x, y);
            } else {
                p.LineTo(x, y);
            }
        }
        p.Close();
        p.FlattenPlain(0.25);
        Shape raw;
        p.Fill(&raw, 0, false, true, false);
        auto s = std::make_unique<Shape>();
        s->Normalize(&raw, 1, false);
        shapes.push_back(std::move(s));
    }
    return shapes;
}

void CairoCircles(const std::vector<Circle>& circles, cairo_t* cr)
{
    // These fractions match the engine's red: 0.8 * 255 is 204, and 0.1 * 255 is 25.5, rounded up
    // to 26.
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    for (const Circle& c : circles) {
        const int n = Segments(c.r);
        for (int i = 0; i < n; i++) {
            const double a = -2 * M_PI * i / n;
            const double x = c.x + c.r * std::cos(a), y = c.y + c.r * std::sin(a);
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
        // Filling also clears the path, so each circle is blended by itself, as the engine's one
        // render call per shape does.
        cairo_fill(cr);
    }
}

// The block's pixels as cairo keeps them: premultiplied by their alpha, rows packed.
std::vector<uint32_t> Premultiplied(const PixelBlock& block)
{
    std::vector<uint32_t> out;
    out.reserve(size_t(block.width) * size_t(block.height));
    for (int y = 0; y < block.height; ++y) {
        const uint32_t* row = block.Row(block.originY + y);
        for (int x = 0; x < block.width; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Adding 127 rounds to the nearest value: 204 at alpha 128 gives 26239 / 255 = 102.
            // The division comes before the shift, and the result never exceeds 255, so no channel
            // spills into the next.
            auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
            out.push_back(a << 24 | channel(16) | channel(8) | channel(0));
        }
    }
    return out;
}

template <typename Render> void CirclesBesideCairo(benchmark::State& state, const char* series, const Render& render)
{
    const double radius = static_cast<double>(state.range(0));
    const std::vector<Circle> circles = Circles(radius);
    std::vector<std::unique_ptr<Shape>> shapes = Shapes(circles);
    PixelBlock block(kSide, kSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    PaintColor red;
    red.red = 204;
    red.green = 26;
    red.blue = 26;
    red.opaquePixel = 0xFFCC1A1Au;
    BenchRatio ratio("engine_ms", "cairo_ms");
    bool compared = false;
    for (auto _ : state) {
        // Without clearing, antialiased edges would build up over the iterations.
        block.Fill(0);
        // Cairo requires a flush before its pixels are written directly and a dirty mark
        // afterwards.
        cairo_surface_flush(surface);
        std::memset(cairo_image_surface_get_data(surface), 0,
                    size_t(cairo_image_surface_get_stride(surface)) * size_t(kSide));
        cairo_surface_mark_dirty(surface);
        bool ok = true;
        ratio.Ours([&] {
            for (auto& s : shapes) {
                // Render stands first so that a failed shape does not stop the remaining ones from
                // being painted.
                ok = render(block, *s, red) && ok;
            }
        });
        ratio.Bare([&] {
            CairoCircles(circles, cr);
            cairo_surface_flush(surface);
        });
        if (!ok) {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            return BenchRatio::Refused(state);
        }
        // Both sides filled the same pixels (their edges' antialiasing may differ by a
        // step or two).
        if (!compared && !bench_pixels::SamePicture(state, Premultiplied(block), bench_pixels::Snapshot(surface), 8,
                                                    0.002, true)) {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            return;
        }
        compared = true;
        // Only the engine's time becomes the iteration time; clearing, cairo and the comparison
        // stay out of it.
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, series, radius);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_RenderShapeCirclesBesideCairo(benchmark::State& state)
{
    CirclesBesideCairo(state, "shape", [](PixelBlock& b, Shape& s, const PaintColor& c) {
        return RenderShape(b, s, c, false);
    });
}
// The arguments are the base radii that Circles scales.
MIVORA_RATIO_BENCHMARK(BM_RenderShapeCirclesBesideCairo)->Arg(8)->Arg(32)->Arg(128);

void BM_RenderShapeAlphaCirclesBesideCairo(benchmark::State& state)
{
    CirclesBesideCairo(state, "alpha", [](PixelBlock& b, Shape& s, const PaintColor& c) {
        return RenderShapeAlpha(b, s, c, true);
    });
}
MIVORA_RATIO_BENCHMARK(BM_RenderShapeAlphaCirclesBesideCairo)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
