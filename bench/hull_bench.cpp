// The concave hull of a pixel blob (the tracer's outline mode) beside the bare
// convex hull of the same points (a sort and one monotone chain), the n log n floor
// any hull pays. Prints both medians, their ratio and a fitted growth over three sizes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/geometry/QV_ConcaveHull.h"
#include "app/geometry/QV_PointList.h"
#include "bench/BenchRatio.h"

namespace {

using Pt = CQV_Point<double>;

// Every pixel of a five-lobed blob holding about n pixels.
std::vector<Pt> Blob(int64_t n)
{
    const double scale = std::sqrt(static_cast<double>(n) / 73000.0);
    const int w = static_cast<int>(500 * scale), h = static_cast<int>(400 * scale);
    std::vector<Pt> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            if (std::hypot(dx, dy) < scale * (150 + 40 * std::sin(5 * std::atan2(dy, dx))))
                out.emplace_back(x, y);
        }
    return out;
}

size_t BareConvexHull(std::vector<Pt> pts)
{
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Pt> chain;
    auto cross = [](const Pt& o, const Pt& a, const Pt& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = chain.size();
        for (const Pt& p : pts) {
            while (chain.size() >= start + 2 && cross(chain[chain.size() - 2], chain.back(), p) <= 0)
                chain.pop_back();
            chain.push_back(p);
        }
        chain.pop_back();
        std::reverse(pts.begin(), pts.end());
    }
    return chain.size();
}

void BM_ConcaveHullPixelBlob(benchmark::State& state)
{
    const std::vector<Pt> blob = Blob(state.range(0));
    BenchRatio ratio("hull_ms", "convex_ms");
    size_t vertices = 0;
    for (auto _ : state) {
        std::vector<Pt*> pts;
        pts.reserve(blob.size());
        for (const Pt& p : blob)
            QV_PushNewPoint(pts, p.x, p.y);
        std::vector<Pt*> hull;
        ratio.Ours([&] { QV_CONCAVE_HULL().Compute(pts, 5, hull); });
        vertices = hull.size();
        QV_DeletePoints(pts);
        QV_DeletePoints(hull);
        ratio.Bare([&] { benchmark::DoNotOptimize(BareConvexHull(blob)); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    state.counters["points"] = static_cast<double>(blob.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetComplexityN(static_cast<int64_t>(blob.size()));
}

}  // namespace

BENCHMARK(BM_ConcaveHullPixelBlob)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(800000)
    ->Complexity();
