// Unions, offsets and booleans through the path engine: unions of overlapping circles,
// of nested squares sharing a corner and of left-aligned bars, and a round offset, each
// beside bare Clipper on the same polygons in the same run, checked to enclose the same
// area, printing the ratio of the median times and its growth over three sizes. A job the
// engine refuses for its size prints "refused".
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"
#include "bench/BenchRatio.h"
#include "bench/PathEngineClipper.h"
#include "bench/PathEngineInputs.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using pathengine_inputs::AddRings;
using pathengine_inputs::ClipperRings;
using pathengine_inputs::CircleRings;
using pathengine_inputs::LeftAlignedBars;
using pathengine_inputs::NestedCornerSquares;
using pathengine_inputs::Ring;

// Pages the process has touched for the first time so far.
long FreshPages()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The area the engine's outline encloses: the shoelace over its edges (the insides lie
// on the left with y down).
double EngineArea(const Shape& shape)
{
    double area = 0;
    for (int e = 0; e < shape.EdgeCount(); e++) {
        const SHAPE_POINT& a = shape.Point(shape.Edge(e).tail);
        const SHAPE_POINT& b = shape.Point(shape.Edge(e).head);
        area += (b.x * a.y - a.x * b.y) / 2;
    }
    return area;
}

double ClipperArea(const ClipperLib::Paths& paths)
{
    double area = 0;
    for (const ClipperLib::Path& p : paths)
        area += ClipperLib::Area(p) / (32.0 * 32.0);
    return area;
}

// Non-zero union of the engine's path: fill and normalise. The area it encloses, or
// NaN when the engine refused the job.
double EngineUnion(LivarotPath& path)
{
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    if (clean.Normalize(&raw, 1, false) != Shape::kDone)
        return std::nan("");
    return std::fabs(EngineArea(clean));
}

double ClipperUnion(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return std::fabs(ClipperArea(united));
}

// The union of the rings through the engine and through bare Clipper on the same
// polygons, alternately; medians, their ratio and its growth under the series name.
void UnionBesideClipper(benchmark::State& state, const std::vector<Ring>& rings, const char* series)
{
    LivarotPath path;
    AddRings(path, rings);
    const ClipperLib::Paths paths = ClipperRings(rings);
    // One untimed round each first: both then run on a heap that has seen the job once.
    // A job the engine refuses prints that, never a time; and both sides must enclose the
    // same area (to a part in ten thousand: the engine rounds its crossings to its grid).
    if (std::isnan(EngineUnion(path)))
        return BenchRatio::Refused(state);
    if (!BenchRatio::SameResult(state, "area", EngineUnion(path), ClipperUnion(paths), 1e-4))
        return;
    BenchRatio ratio("engine_ms", "clipper_ms");
    long enginePages = 0;
    for (auto _ : state) {
        const long pages = FreshPages();
        double engineArea = 0;
        ratio.Ours([&] { engineArea = EngineUnion(path); });
        enginePages += FreshPages() - pages;
        ratio.Bare([&] { benchmark::DoNotOptimize(ClipperUnion(paths)); });
        if (std::isnan(engineArea))
            return BenchRatio::Refused(state);
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, series, double(state.range(0)));
    // Memory the engine's union touched afresh, in megabytes.
    state.counters["engine_fresh_MB"] =
        enginePages * (sysconf(_SC_PAGESIZE) / 1048576.0) / static_cast<double>(state.iterations());
}

void BM_UnionOfCirclesBesideClipper(benchmark::State& state)
{
    UnionBesideClipper(state, CircleRings(static_cast<int>(state.range(0))), "circles");
}
MIVORA_RATIO_BENCHMARK(BM_UnionOfCirclesBesideClipper)->Arg(1000)->Arg(2000)->Arg(4000);

void BM_NestedCornerSquaresBesideClipper(benchmark::State& state)
{
    UnionBesideClipper(state, NestedCornerSquares(static_cast<int>(state.range(0))), "nested_squares");
}
MIVORA_RATIO_BENCHMARK(BM_NestedCornerSquaresBesideClipper)->Arg(250)->Arg(500)->Arg(1000);

void BM_LeftAlignedBarsBesideClipper(benchmark::State& state)
{
    UnionBesideClipper(state, LeftAlignedBars(static_cast<int>(state.range(0))), "bars");
}
MIVORA_RATIO_BENCHMARK(BM_LeftAlignedBarsBesideClipper)->Arg(1000)->Arg(2000)->Arg(4000);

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
        if (clean.Normalize(&raw, 1, false) != Shape::kDone)
            return BenchRatio::Refused(state);
        benchmark::DoNotOptimize(clean.EdgeCount());
    }
}
BENCHMARK(BM_CoincidentSquares)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A round offset of the union of the circles by 4 units (the engine's outline
// normalised), beside ClipperOffset of Clipper's union of the same circles with round
// joins of the same tolerance on the same grid.
void BM_OffsetOfCircleUnionBesideClipper(benchmark::State& state)
{
    const std::vector<Ring> rings = CircleRings(static_cast<int>(state.range(0)));
    LivarotPath path;
    AddRings(path, rings);
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    if (clean.Normalize(&raw, 1, false) != Shape::kDone)
        return BenchRatio::Refused(state);
    ClipperLib::Paths united;
    {
        ClipperLib::Clipper c;
        c.AddPaths(ClipperRings(rings), ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    BenchRatio ratio("engine_ms", "clipper_ms");
    for (auto _ : state) {
        int done = Shape::kDone;
        ratio.Ours([&] {
            Shape offset, outline;
            done = offset.Offset(&clean, 1, 4.0, 90);
            if (done == Shape::kDone)
                done = outline.Normalize(&offset, 2, false);
            benchmark::DoNotOptimize(outline.EdgeCount());
        });
        if (done != Shape::kDone)
            return BenchRatio::Refused(state);
        ratio.Bare([&] {
            ClipperLib::ClipperOffset offset(2.0, 0.25 * 32);
            offset.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            offset.Execute(out, 4.0 * 32);
            benchmark::DoNotOptimize(out.size());
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "offset", double(state.range(0)));
    // What each side offset and what it made, so that a change on one side shows: the corners
    // of the two unions and of the two outlines, and how far the outlines' areas differ.
    Shape offset, outline;
    offset.Offset(&clean, 1, 4.0, 90);
    outline.Normalize(&offset, 2, false);
    ClipperLib::ClipperOffset bare(2.0, 0.25 * 32);
    bare.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    bare.Execute(out, 4.0 * 32);
    auto corners = [](const ClipperLib::Paths& paths) {
        size_t n = 0;
        for (const ClipperLib::Path& p : paths) {
            n += p.size();
        }
        return static_cast<double>(n);
    };
    const double bareArea = ClipperArea(out), engineArea = EngineArea(outline);
    state.counters["engine_in"] = clean.EdgeCount();
    state.counters["clipper_in"] = corners(united);
    state.counters["engine_out"] = outline.EdgeCount();
    state.counters["clipper_out"] = corners(out);
    state.counters["area_diff"] = bareArea != 0 ? std::fabs(engineArea - bareArea) / std::fabs(bareArea) : 0;
    // The round joins of the two sides take their points alike but not at the same places.
    BenchRatio::SameResult(state, "area of the outline", std::fabs(engineArea), std::fabs(bareArea), 2e-3);
}
MIVORA_RATIO_BENCHMARK(BM_OffsetOfCircleUnionBesideClipper)->Arg(1000)->Arg(2000)->Arg(4000);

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
        if (r.Boolean(&a, &b, Shape::kSymmetricDifference) != Shape::kDone)
            return BenchRatio::Refused(state);
    }
}
BENCHMARK(BM_BooleanOfCircleHalves)->Unit(benchmark::kMillisecond);

}  // namespace
