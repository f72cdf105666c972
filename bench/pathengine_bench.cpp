// Union and offset of 1,000 overlapping circles through the path engine.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// 1,000 circles of cubic arcs scattered so that most overlap several others.
void BuildCircles(LivarotPath& path)
{
    std::mt19937 rng(1000);
    std::uniform_real_distribution<double> pos(0, 600);
    std::uniform_real_distribution<double> radius(10, 40);
    for (int i = 0; i < 1000; i++) {
        const double cx = pos(rng), cy = pos(rng), r = radius(rng);
        const double k = 0.5522847498 * r * 3;
        path.MoveTo(cx + r, cy);
        path.CubicTo(cx, cy - r, 0, -k, -k, 0);
        path.CubicTo(cx - r, cy, -k, 0, 0, k);
        path.CubicTo(cx, cy + r, 0, k, k, 0);
        path.CubicTo(cx + r, cy, k, 0, 0, -k);
        path.Close();
    }
}

void BM_UnionOfCircles(benchmark::State& state)
{
    LivarotPath path;
    BuildCircles(path);
    path.FlattenPlain(0.5);
    for (auto _ : state) {
        Shape raw, clean;
        path.Fill(&raw, 0, false, true, false);
        benchmark::DoNotOptimize(clean.Normalize(&raw, 1, false));
        benchmark::DoNotOptimize(clean.EdgeCount());
    }
}
BENCHMARK(BM_UnionOfCircles)->Unit(benchmark::kMillisecond);

void BM_OffsetOfCircleUnion(benchmark::State& state)
{
    LivarotPath path;
    BuildCircles(path);
    path.FlattenPlain(0.5);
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
    BuildCircles(path);
    path.FlattenPlain(0.5);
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
