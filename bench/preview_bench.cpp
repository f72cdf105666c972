// The path preview's highlight repaints from its backing copy instead of drawing every
// object again. Both steps run on the same objects in the same run: the highlight
// (copy plus one command) against the full drawing of the object list and the same
// command, whose time grows with the number of objects while the highlight's stays
// flat. Both must leave the same picture before the ratio is printed.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchPixels.h"
#include "bench/BenchRatio.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathCommand.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

void HighlightAgainstRedraw(benchmark::State& state)
{
    const int64_t n = state.range(0);
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> shapes;
    CQV_MivoObjectPreview list;
    for (int64_t i = 0; i < n; ++i) {
        auto s = std::make_unique<CQV_MivoObjectShape>();
        const double x = double(i % 40) * 12, y = double(i / 40) * 12;
        s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 10, y + 10));
        s->RecomputeBounds();
        list.m_Objects.push_back(s.get());
        shapes.push_back(std::move(s));
    }
    CQV_MivoGfxContext surface, backing;
    surface.Create(400, 300, QV_GFX_KIND_VIEW_RGB);
    backing.Create(400, 300, QV_GFX_KIND_VIEW_RGB);
    const CQV_Rect<long> rect(20, 20, 380, 280);
    surface.Clear(0xFFFFFF);
    list.Draw(surface, rect, 0x1C5 | 0x20200);
    surface.DrawContext(backing, 0, 0);
    const CQV_MivoPathCommandLine command(0, 0, 100, 100);
    BenchRatio ratio("highlight_ms", "redraw_ms");
    for (auto _ : state) {
        ratio.Ours([&] {
            backing.DrawContext(surface, 0, 0);
            list.DrawPathCommand(&command, surface, rect);
            surface.Flush();
        });
        const std::vector<uint32_t> highlighted = bench_pixels::Snapshot(surface.GetSurface());
        ratio.Bare([&] {
            surface.Clear(0xFFFFFF);
            list.Draw(surface, rect, 0x1C5 | 0x20200);
            list.DrawPathCommand(&command, surface, rect);
            surface.Flush();
        });
        if (!bench_pixels::SamePicture(state, highlighted, bench_pixels::Snapshot(surface.GetSurface()), 2, 0))
            return;
    }
    ratio.Report(state, "highlight", double(n));
}

}  // namespace

BENCHMARK(HighlightAgainstRedraw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
