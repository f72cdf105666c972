// A page of 2,500, 5,000 and 10,000 cubic Bézier paths drawn through the drawing context into a
// 2000 x 2000 surface, stroked and filled as the mat view draws documents, against the
// same drawing with bare cairo calls in the same run; both pictures must agree before
// the ratio is printed.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <vector>

#include "bench/BenchPixels.h"
#include "bench/BenchRatio.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

struct Curve {
    double x0, y0, x1, y1, x2, y2, x3, y3;
    uint32_t colour;
};

std::vector<Curve> MakePage(int64_t n)
{
    std::vector<Curve> curves;
    curves.reserve(size_t(n));
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (double)((seed >> 8) % 2000);
    };
    for (int64_t i = 0; i < n; ++i) {
        const double x = next(), y = next();
        curves.push_back(Curve{x, y, x + 40, y - 30, x + 80, y + 60, x + 120, y + 10,
                               (uint32_t)(seed & 0x00FFFFFF)});
    }
    return curves;
}

void DrawPage(CQV_MivoGfxContext& gc, const std::vector<Curve>& page)
{
    gc.Clear(0x00FFFFFF);
    gc.SetLineWidth(1.5);
    for (const Curve& c : page) {
        gc.MoveTo(c.x0, c.y0);
        gc.CurveTo(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        gc.CurveTo(c.x2, c.y2 + 40, c.x1, c.y1 + 40, c.x0, c.y0);
        gc.ClosePath();
        gc.SetColorAlpha(c.colour, 0.5);
        gc.Fill(true);
        gc.SetColor(0);
        gc.Stroke(false);
    }
    gc.Flush();
}

// The same page with cairo alone, on the same kind of surface.
void BareDrawPage(cairo_t* cr, const std::vector<Curve>& page)
{
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.5);
    for (const Curve& c : page) {
        cairo_move_to(cr, c.x0, c.y0);
        cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        cairo_curve_to(cr, c.x2, c.y2 + 40, c.x1, c.y1 + 40, c.x0, c.y0);
        cairo_close_path(cr);
        // Packed colours hold red in the low byte.
        cairo_set_source_rgba(cr, (c.colour & 0xFF) / 255.0, ((c.colour >> 8) & 0xFF) / 255.0,
                              ((c.colour >> 16) & 0xFF) / 255.0, 0.5);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_stroke(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
}

void BM_PageOfBezierPaths(benchmark::State& state)
{
    const std::vector<Curve> page = MakePage(state.range(0));
    CQV_MivoGfxContext gc;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2000, 2000);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (!gc.Create(2000, 2000, 1) || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        state.SkipWithError("no surface");
    } else {
        BenchRatio ratio;
        for (auto _ : state) {
            ratio.Ours([&] { DrawPage(gc, page); });
            ratio.Bare([&] { BareDrawPage(cr, page); });
            if (!bench_pixels::SamePicture(state, bench_pixels::Snapshot(gc.GetSurface()),
                                           bench_pixels::Snapshot(surface), 2, 0.001, true))
                break;
            state.SetIterationTime(ratio.LastOurs());
            benchmark::ClobberMemory();
        }
        ratio.Report(state, "bezier_page", double(page.size()));
        state.SetItemsProcessed(state.iterations() * (int64_t)page.size());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
MIVORA_RATIO_BENCHMARK(BM_PageOfBezierPaths)->Arg(2500)->Arg(5000)->Arg(10000);

} // namespace
