// Tracing a 3000 x 3000 picture of 300 overlapping discs, against cairo filling
// the same discs into a mask of the same size in the same run (no tracing library
// is used anywhere, so the bare figure is the cost of drawing the input once).
// Reports the time per megapixel and the number of curve segments.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <random>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "bench/BenchRatio.h"

namespace {

struct DiscPlace {
    double x, y, r;
};

std::vector<DiscPlace> Discs(int count, int size)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, size), rad(20, 160);
    std::vector<DiscPlace> out;
    for (int i = 0; i < count; ++i) out.push_back({pos(rng), pos(rng), rad(rng)});
    return out;
}

// Draws the discs; returns an 8-bit grey picture (0 ink) when wanted.
std::vector<uint8_t> DrawDiscs(const std::vector<DiscPlace>& discs, int size, bool keep)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(surface);
    for (const DiscPlace& d : discs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, d.x, d.y, d.r, 0, 6.283185307179586);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint8_t> px;
    if (keep) {
        px.assign(static_cast<size_t>(size) * size, 255);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (data[y * stride + x] >= 128) px[static_cast<size_t>(y) * size + x] = 0;
    }
    cairo_surface_destroy(surface);
    return px;
}

void BM_TraceDiscs(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const std::vector<DiscPlace> discs = Discs(300, size);
    const std::vector<uint8_t> px = DrawDiscs(discs, size, true);
    CQV_TraceBitmapSettings settings;
    settings.rcCrop = CQV_Rect<long>(0, 0, size, size);
    BenchRatio ratio;
    int64_t segments = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_TraceBitmap4 tracer;
            tracer.Trace(px.data(), size, size, 8, size, CQV_Path(), settings);
            std::unique_ptr<CQV_MivoObject> shape(tracer.m_pResult);
            segments = 0;
            // Each drawn segment ends at one anchor; every sub-path adds its start.
            for (const CQV_MivoSubPath* sub : shape->m_PathList.SubPaths()) {
                for (const CQV_MivoPoint* p : sub->m_Points) segments += p->IsAnchor() ? 1 : 0;
                segments -= 1;
            }
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(DrawDiscs(discs, size, false).size()); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    const double megapixels = static_cast<double>(size) * size / 1e6;
    state.counters["ms_per_megapixel"] = ratio.LastOurs() * 1000.0 / megapixels;
    state.counters["segments"] = static_cast<double>(segments);
}
MIVORA_RATIO_BENCHMARK(BM_TraceDiscs)->Arg(3000);

}  // namespace
