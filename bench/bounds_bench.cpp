// The bounds on huge inputs: the curve fitter stays linear in the number of points, the
// B-spline conversion stops at its bound, and round offsets stop at their largest
// distance. Offsets also run through bare clipper calls on the same square, so the
// overhead of the document layer shows as the ratio of the two.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/QV_BSpline.h"
#include "app/geometry/QV_CurveFitter.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

namespace {

using Pt = CQV_Point<double>;

// A gentle wave sampled every 0.03 units, as smoothing samples a contour.
void CurveFitterWave(benchmark::State& state)
{
    std::vector<Pt> points;
    for (int64_t i = 0; i < state.range(0); ++i)
        points.emplace_back(i * 0.03, 20 * std::sin(i * 0.00005));
    for (auto _ : state) {
        QV_CURVE_FITTER fitter;
        std::vector<QV_FIT_SEGMENT> out;
        fitter.FitPoints(points, 0.2, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(state.range(0));
}

// Past the bound the conversion answers at once.
void BSplineToBeziers(benchmark::State& state)
{
    const auto n = static_cast<uint64_t>(state.range(0));
    QV_BSPLINE s;
    QV_BSplineNew(3, 2, n, QV_BSPLINE_CLAMPED, s);
    for (uint64_t i = 0; i < n; ++i) {
        s.points[2 * i] = static_cast<float>(i);
        s.points[2 * i + 1] = static_cast<float>(i % 7);
    }
    for (auto _ : state) {
        QV_BSPLINE bez;
        benchmark::DoNotOptimize(QV_BSplineToBeziers(s, bez));
    }
}

// Round offset of a 10-unit square by the distance (document units); past 1e5 refused.
void OurRoundOffset(benchmark::State& state)
{
    const double distance = static_cast<double>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoObjectShape> square(new CQV_MivoObjectShape());
        square->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
        QV_CLIPPER_OPTIONS options;
        options.bRefit = 0;
        options.nJoinType = 1;
        options.fDistance = distance;
        std::unique_ptr<CQV_MivoObjectShape> r(QV_ClipperOffsetObject(square.get(), options));
        benchmark::DoNotOptimize(r.get());
    }
}

void BareRoundOffset(benchmark::State& state)
{
    using namespace ClipperLib;
    const double delta = static_cast<double>(state.range(0)) * 100.0;
    for (auto _ : state) {
        ClipperOffset offset(2.0, 0.25);
        offset.AddPath(Path{IntPoint(0, 0), IntPoint(1000, 0), IntPoint(1000, 1000), IntPoint(0, 1000)}, jtRound,
                       etClosedPolygon);
        Paths out;
        offset.Execute(out, delta);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(CurveFitterWave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Complexity(benchmark::oN);
BENCHMARK(BSplineToBeziers)->Arg(512)->Arg(1024)->Arg(2048)->Arg(2049)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(OurRoundOffset)->Arg(100)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BareRoundOffset)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
