// Unions, offsets and booleans of many overlapping circles through the path engine; the
// circle unions also run bare Clipper on the same polygons in the same iteration and report
// the ratio of the two times.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Ring = std::vector<std::pair<double, double>>;

// Circles of 64 segments scattered so that most overlap several others; the field grows
// with the count so that the overlap stays alike.
std::vector<Ring> CircleRings(int count)
{
    std::mt19937 rng(1000);
    const double side = 600 * std::sqrt(count / 1000.0);
    std::uniform_real_distribution<double> pos(0, side);
    std::uniform_real_distribution<double> radius(10, 40);
    std::vector<Ring> rings;
    for (int i = 0; i < count; i++) {
        const double cx = pos(rng), cy = pos(rng), r = radius(rng);
        Ring ring;
        for (int k = 0; k < 64; k++) {
            const double a = -2 * M_PI * k / 64;
            ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        rings.push_back(ring);
    }
    return rings;
}

void AddRings(LivarotPath& path, const std::vector<Ring>& rings)
{
    for (const Ring& ring : rings) {
        path.MoveTo(ring[0].first, ring[0].second);
        for (size_t k = 1; k < ring.size(); k++) {
            path.LineTo(ring[k].first, ring[k].second);
        }
        path.Close();
    }
    path.FlattenPlain(0.5);
}

// The same rings on the engine's 1/32 grid for Clipper.
ClipperLib::Paths ClipperRings(const std::vector<Ring>& rings)
{
    ClipperLib::Paths paths;
    for (const Ring& ring : rings) {
        ClipperLib::Path p;
        for (const auto& [x, y] : ring) {
            p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * 32)),
                           static_cast<ClipperLib::cInt>(std::llround(y * 32)));
        }
        paths.push_back(p);
    }
    return paths;
}

// Pages the process has touched for the first time so far.
long FreshPages()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double Milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Non-zero union of the circles: fill and normalise, then bare Clipper on the same polygons.
void BM_UnionOfCirclesBesideClipper(benchmark::State& state)
{
    const std::vector<Ring> rings = CircleRings(static_cast<int>(state.range(0)));
    LivarotPath path;
    AddRings(path, rings);
    const ClipperLib::Paths paths = ClipperRings(rings);
    auto engineUnion = [&]() {
        Shape raw, clean;
        path.Fill(&raw, 0, false, true, false);
        benchmark::DoNotOptimize(clean.Normalize(&raw, 1, false));
        benchmark::DoNotOptimize(clean.EdgeCount());
    };
    auto clipperUnion = [&]() {
        ClipperLib::Clipper c;
        c.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(united.size());
    };
    // One untimed round each first: both then run on a heap that has seen the job once.
    engineUnion();
    clipperUnion();
    double engineMs = 0, clipperMs = 0;
    long enginePages = 0;
    for (auto _ : state) {
        const long pages = FreshPages();
        auto start = std::chrono::steady_clock::now();
        engineUnion();
        const double engine = Milliseconds(start);
        enginePages += FreshPages() - pages;
        engineMs += engine;
        start = std::chrono::steady_clock::now();
        clipperUnion();
        const double clipper = Milliseconds(start);
        clipperMs += clipper;
        state.SetIterationTime((engine + clipper) / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineMs / n;
    state.counters["clipper_ms"] = clipperMs / n;
    state.counters["ratio"] = clipperMs > 0 ? engineMs / clipperMs : 0;
    // Memory the engine's union touched afresh, in megabytes.
    state.counters["engine_fresh_MB"] = enginePages * (sysconf(_SC_PAGESIZE) / 1048576.0) / n;
}
BENCHMARK(BM_UnionOfCirclesBesideClipper)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// Copies of one square: every edge coincides with as many others.
void BM_CoincidentSquares(benchmark::State& state)
{
    LivarotPath path;
    for (int i = 0; i < state.range(0); i++) {
        path.MoveTo(0, 0);
        path.LineTo(0, 10);
        path.LineTo(10, 10);
        path.LineTo(10, 0);
        path.Close();
    }
    path.FlattenPlain(0.5);
    for (auto _ : state) {
        Shape raw, clean;
        path.Fill(&raw, 0, false, true, false);
        benchmark::DoNotOptimize(clean.Normalize(&raw, 1, false));
        benchmark::DoNotOptimize(clean.EdgeCount());
    }
}
BENCHMARK(BM_CoincidentSquares)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_OffsetOfCircleUnion(benchmark::State& state)
{
    LivarotPath path;
    AddRings(path, CircleRings(1000));
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    clean.Normalize(&raw, 1, false);
    for (auto _ : state) {
        Shape offset, outline;
        offset.Offset(&clean, 1, 4.0, 90);
        benchmark::DoNotOptimize(outline.Normalize(&offset, 2, false));
        benchmark::DoNotOptimize(outline.EdgeCount());
    }
}
BENCHMARK(BM_OffsetOfCircleUnion)->Unit(benchmark::kMillisecond);

void BM_BooleanOfCircleHalves(benchmark::State& state)
{
    LivarotPath path;
    AddRings(path, CircleRings(1000));
    Shape raw, a, b;
    path.Fill(&raw, 0, false, true, false);
    a.Normalize(&raw, 1, false);
    Shape moved;
    for (int i = 0; i < a.PointCount(); i++) {
        moved.NewPoint(a.Point(i).x + 7.3, a.Point(i).y + 3.1);
    }
    for (int e = 0; e < a.EdgeCount(); e++) {
        moved.NewEdge(a.Edge(e).tail, a.Edge(e).head);
    }
    b.Normalize(&moved, 1, false);
    for (auto _ : state) {
        Shape r;
        benchmark::DoNotOptimize(r.Boolean(&a, &b, Shape::kSymmetricDifference));
    }
}
BENCHMARK(BM_BooleanOfCircleHalves)->Unit(benchmark::kMillisecond);

}  // namespace
