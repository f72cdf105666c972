// Effect companions on large designs: rhinestone fill of a 10-inch star against the
// same rows and stones with the clipper and a hash grid alone (the stone counts must
// agree), stones along a long outline with the
// spacing adjustment, and the dash pieces of a long polyline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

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

ClipperLib::cInt Grid(double v)
{
    return static_cast<ClipperLib::cInt>(std::llround(v * 100));
}

// The same fill written with the clipper and a hash grid alone: rows spread evenly
// over the outline's height, each clipped by the outline, stones spread evenly along
// each piece and kept when no stone nearer than the pitch is there already. Returns
// the number of stones.
size_t BareFill(const CQV_MivoObjectShape& star, double pitch)
{
    ClipperLib::Paths polygons(1);
    for (const CQV_MivoPoint* p : star.m_PathList.GetSubPath(0)->m_Points)
        polygons[0].push_back(ClipperLib::IntPoint(Grid(p->x), Grid(p->y)));
    ClipperLib::CleanPolygons(polygons, 1.415);
    const CQV_Rect<double>& b = star.m_Bounds;
    const int64_t rows = static_cast<int64_t>((b.bottom - b.top) / pitch);
    const double rowStep = rows > 0 ? (b.bottom - b.top - 4.0 - pitch * rows) / rows + pitch : 0.0;
    std::unordered_map<int64_t, std::vector<std::pair<double, double>>> cells;
    auto cellOf = [pitch](double x, double y) {
        return (static_cast<int64_t>(std::floor(x / pitch)) << 32) + static_cast<int64_t>(std::floor(y / pitch));
    };
    size_t stones = 0;
    for (int64_t k = 0; k <= rows; ++k) {
        const double y = b.top + 2.0 + k * rowStep;
        ClipperLib::Clipper clipper;
        ClipperLib::Path line{ClipperLib::IntPoint(Grid(b.right + 48), Grid(y)),
                              ClipperLib::IntPoint(Grid(b.left - 48), Grid(y))};
        clipper.AddPath(line, ClipperLib::ptSubject, false);
        clipper.AddPaths(polygons, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ClipperLib::Paths open;
        ClipperLib::OpenPathsFromPolyTree(tree, open);
        for (const ClipperLib::Path& seg : open) {
            if (seg.size() < 2)
                continue;
            const double rowY = seg.front().Y / 100.0;
            const double x0 = std::min(seg.front().X, seg.back().X) / 100.0;
            const double d = std::max(seg.front().X, seg.back().X) / 100.0 - x0;
            const int64_t m = static_cast<int64_t>(d / pitch);
            const double step = m > 0 ? (d - pitch * m) / m + pitch : 0.0;
            for (int64_t j = 0; j <= m; ++j) {
                const double x = x0 + j * step;
                bool crowded = false;
                for (int64_t dx = -1; dx <= 1 && !crowded; ++dx)
                    for (int64_t dy = -1; dy <= 1 && !crowded; ++dy) {
                        auto it = cells.find(cellOf(x + dx * pitch, rowY + dy * pitch));
                        if (it != cells.end())
                            for (const auto& [sx, sy] : it->second)
                                crowded = crowded || std::hypot(sx - x, sy - rowY) < pitch - 0.01;
                    }
                if (!crowded) {
                    cells[cellOf(x, rowY)].emplace_back(x, rowY);
                    ++stones;
                }
            }
        }
    }
    return stones;
}

// Stone sizes in tenths of a millimetre: the smaller the stones, the more of them.
void BM_RhinestoneFill(benchmark::State& state)
{
    auto star = Star(12, 480.0);
    CQV_MivoRhinestoneSettings settings;
    settings.m_Fill = true;
    settings.m_Size = static_cast<double>(state.range(0)) / 10.0;
    BenchRatio ratio;
    int64_t ours = 0;
    size_t bare = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_MivoObjectRhinestone stones;
            stones.BuildFrom(star.get(), &settings);
            ours = stones.GetStoneCount();
        });
        ratio.Bare([&] { bare = BareFill(*star, settings.GetPitch()); });
        if (ours == 0) {
            BenchRatio::Refused(state);
            return;
        }
        if (!BenchRatio::SameResult(state, "stones", double(ours), double(bare)))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "rhinestone_fill", double(ours));
    state.counters["stones"] = double(ours);
}
MIVORA_RATIO_BENCHMARK(BM_RhinestoneFill)->Arg(60)->Arg(30)->Arg(15);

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
