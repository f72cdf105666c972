// Effect companions on large designs: rhinestone fill of a 10-inch star against bare
// clipper row intersections of the same outline, stones along a long outline with the
// spacing adjustment, and the dash pieces of a long polyline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoStroke.h"
#include "bench/BenchRatio.h"

namespace {

// A star of the given number of points and outer radius (units), centred at (r, r).
std::unique_ptr<CQV_MivoObjectShape> Star(int points, double radius)
{
    auto s = std::make_unique<CQV_MivoObjectShape>();
    for (int i = 0; i < 2 * points; ++i) {
        const double a = M_PI * i / points, r = (i % 2) ? radius * 0.6 : radius;
        const double x = radius + r * std::cos(a), y = radius + r * std::sin(a);
        if (i == 0)
            s->m_PathList.MoveTo(0, x, y);
        else
            s->m_PathList.LineTo(x, y);
    }
    s->m_PathList.EndPath(1);
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}

// The clipper work of the fill placement alone: one open row per pitch.
size_t BareRows(const CQV_MivoObjectShape& star, double pitch)
{
    ClipperLib::Paths polygons(1);
    for (const CQV_MivoPoint* p : star.m_PathList.GetSubPath(0)->m_Points)
        polygons[0].push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(p->x * 100),
                                                   static_cast<ClipperLib::cInt>(p->y * 100)));
    size_t segments = 0;
    const CQV_Rect<double>& b = star.m_Bounds;
    for (double y = b.top + 2; y < b.bottom; y += pitch) {
        ClipperLib::Clipper clipper;
        ClipperLib::Path line{ClipperLib::IntPoint(static_cast<ClipperLib::cInt>((b.right + 48) * 100),
                                                   static_cast<ClipperLib::cInt>(y * 100)),
                              ClipperLib::IntPoint(static_cast<ClipperLib::cInt>((b.left - 48) * 100),
                                                   static_cast<ClipperLib::cInt>(y * 100))};
        clipper.AddPath(line, ClipperLib::ptSubject, false);
        clipper.AddPaths(polygons, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ClipperLib::Paths open;
        ClipperLib::OpenPathsFromPolyTree(tree, open);
        segments += open.size();
    }
    return segments;
}

void BM_RhinestoneFill(benchmark::State& state)
{
    auto star = Star(12, 480.0);
    CQV_MivoRhinestoneSettings settings;
    settings.m_Fill = true;
    settings.m_Size = static_cast<double>(state.range(0)) / 10.0;
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_MivoObjectRhinestone stones;
            stones.BuildFrom(star.get(), &settings);
            benchmark::DoNotOptimize(stones.GetStoneCount());
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(BareRows(*star, settings.GetPitch())); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_RhinestoneFill)->Arg(30);

void BM_RhinestoneOutlineAdjusted(benchmark::State& state)
{
    auto star = Star(static_cast<int>(state.range(0)), 480.0);
    CQV_MivoRhinestoneSettings settings;
    settings.m_AutoAdjust = true;
    for (auto _ : state) {
        CQV_MivoObjectRhinestone stones;
        stones.BuildFrom(star.get(), &settings);
        benchmark::DoNotOptimize(stones.GetStoneCount());
    }
}
BENCHMARK(BM_RhinestoneOutlineAdjusted)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_DashLongPolyline(benchmark::State& state)
{
    auto line = std::make_unique<CQV_MivoObjectShape>();
    line->m_PathList.MoveTo(0, 0, 0);
    for (int64_t i = 1; i < state.range(0); ++i)
        line->m_PathList.LineTo(static_cast<double>(i) * 3.0, (i % 2) ? 7.0 : 0.0);
    line->m_PathList.EndPath(0);
    CQV_MivoStroke style;
    const double lengths[10] = {5, 2, 1, 2};
    style.Set(lengths);
    line->m_pLineStyle = &style;
    for (auto _ : state) {
        CQV_MivoObjectDash dash;
        dash.BuildFrom(line.get());
        benchmark::DoNotOptimize(dash.m_PathList.GetSubPathCount());
    }
}
BENCHMARK(BM_DashLongPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
