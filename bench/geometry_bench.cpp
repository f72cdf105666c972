// Speed of the curve queries that the document model and the operations call in
// tight loops: nearest point on a cubic, curve-segment crossings, segment crossings.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/geometry/CQV_BezierCurve.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

using Pt = CQV_Point<double>;

// Four different cases: a near-circular quarter arc of radius 100, an S whose tangent turns
// vertical at t = 0.5, a curve that crosses itself, and a straight line with evenly spaced control
// points.
std::vector<CQV_BezierCurve> Curves()
{
    return {
        CQV_BezierCurve(Pt(100, 0), Pt(100, 55.2), Pt(55.2, 100), Pt(0, 100)),
        CQV_BezierCurve(Pt(0, 0), Pt(100, 0), Pt(0, 100), Pt(100, 100)),
        CQV_BezierCurve(Pt(0, 0), Pt(200, 100), Pt(-100, 100), Pt(100, 0)),
        CQV_BezierCurve(Pt(0, 0), Pt(10, 10), Pt(20, 20), Pt(30, 30)),
    };
}

// Repeatable points spread over the square from -50 up to 150, so they fall both around and among
// the curves. Point 0 is (-50, -50) and point 1 about (73.6, 101). The callers take indexes modulo
// the size, so n must be above zero.
std::vector<Pt> Probes(int n)
{
    std::vector<Pt> probes;
    for (int i = 0; i < n; ++i)
        probes.emplace_back(-50 + 200.0 * std::fmod(i * 0.6180339887, 1.0),
                            -50 + 200.0 * std::fmod(i * 0.7548776662, 1.0));
    return probes;
}

void BM_NearestPoint(benchmark::State& state)
{
    const auto curves = Curves();
    // 256 is a multiple of the four curves, so each probe always meets the same curve and the
    // inputs repeat after 256 calls.
    const auto probes = Probes(256);
    size_t i = 0;
    for (auto _ : state) {
        const CQV_BezierCurve& c = curves[i % curves.size()];
        Pt out;
        double t = 0;
        c.NearestPoint(probes[i % probes.size()], out, &t);
        benchmark::DoNotOptimize(t);
        ++i;
    }
}
BENCHMARK(BM_NearestPoint);

void BM_IntersectLine(benchmark::State& state)
{
    const auto curves = Curves();
    // 257 shares no factor with the four curves, so every probe meets every curve in turn: 1028
    // different calls before a repeat.
    const auto probes = Probes(257);
    // Kept outside the loop so that storage the vectors gain in one call can serve the next.
    std::vector<Pt> points;
    std::vector<double> params;
    size_t i = 0;
    for (auto _ : state) {
        const CQV_BezierCurve& c = curves[i % curves.size()];
        // The second end lies seven probes further on and wraps round: probe 250 is joined to
        // probe 0.
        const int n = c.IntersectLine(probes[i % probes.size()], probes[(i + 7) % probes.size()], points, params);
        benchmark::DoNotOptimize(n);
        ++i;
    }
}
BENCHMARK(BM_IntersectLine);

void BM_SegmentIntersection(benchmark::State& state)
{
    const auto probes = Probes(1021);
    size_t i = 0;
    for (auto _ : state) {
        const Pt& a = probes[i % probes.size()];
        const Pt& b = probes[(i + 1) % probes.size()];
        const Pt& c = probes[(i + 2) % probes.size()];
        const Pt& d = probes[(i + 3) % probes.size()];
        double x = 0, y = 0;
        benchmark::DoNotOptimize(Mivo_SegmentIntersection(x, y, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y));
        ++i;
    }
}
BENCHMARK(BM_SegmentIntersection);

void BM_DistancePointToSegment(benchmark::State& state)
{
    const auto probes = Probes(1021);
    size_t i = 0;
    for (auto _ : state) {
        Pt out;
        // Three consecutive probes serve as the point and the segment's two ends; at i = 1020 they
        // are probes 1020, 0 and 1.
        benchmark::DoNotOptimize(Mivo_DistancePointToSegment(probes[i % probes.size()], probes[(i + 1) % probes.size()],
                                                             probes[(i + 2) % probes.size()], &out));
        ++i;
    }
}
BENCHMARK(BM_DistancePointToSegment);

}  // namespace
