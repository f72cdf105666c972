// A page of 10,000 cubic Bézier paths drawn through the drawing context into a
// 2000 x 2000 surface, stroked and filled as the mat view draws documents.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

struct Curve {
    double x0, y0, x1, y1, x2, y2, x3, y3;
    uint32_t colour;
};

std::vector<Curve> MakePage()
{
    std::vector<Curve> curves;
    curves.reserve(10000);
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (double)((seed >> 8) % 2000);
    };
    for (int i = 0; i < 10000; ++i) {
        const double x = next(), y = next();
        curves.push_back(Curve{x, y, x + 40, y - 30, x + 80, y + 60, x + 120, y + 10,
                               (uint32_t)(seed & 0x00FFFFFF)});
    }
    return curves;
}

void BM_PageOfBezierPaths(benchmark::State& state)
{
    const std::vector<Curve> page = MakePage();
    CQV_MivoGfxContext gc;
    if (!gc.Create(2000, 2000, 1)) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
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
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)page.size());
}
BENCHMARK(BM_PageOfBezierPaths)->Unit(benchmark::kMillisecond);

} // namespace
