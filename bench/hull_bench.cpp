// The concave hull of a pixel blob (the tracer's outline mode) beside GEOS's concave
// hull of the same points (Delaunay triangulation, border triangles peeled while their
// outer edge is long). Both hulls must enclose the same area within a percent before
// the medians, their ratio and the growth over three sizes are printed.

#include <benchmark/benchmark.h>
#include <geos_c.h>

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

// The area of a closed ring of points.
double RingArea(const std::vector<Pt*>& ring)
{
    double twice = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        twice += ring[i]->x * ring[i + 1]->y - ring[i + 1]->x * ring[i]->y;
    if (ring.size() > 2 && (ring.front()->x != ring.back()->x || ring.front()->y != ring.back()->y))
        twice += ring.back()->x * ring.front()->y - ring.front()->x * ring.back()->y;
    return std::fabs(twice) / 2;
}

// The longest edge of the points' convex hull (a sort and one monotone chain).
double LongestConvexEdge(std::vector<Pt> pts)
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
    double longest = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        const Pt& a = chain[i];
        const Pt& b = chain[(i + 1) % chain.size()];
        longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
    }
    return longest;
}

// GEOS's concave hull of the points as a multipoint, peeled while a border edge is
// longer than the concavity: GEOS takes the length as a share of its triangles' range
// of edge lengths, from the grid's one unit to the longest, the convex hull's. Answers
// the hull's area, or -1 when GEOS failed.
double GeosConcaveHullArea(GEOSContextHandle_t geos, const std::vector<Pt>& pts, double concavity)
{
    const double longest = LongestConvexEdge(pts);
    const double share = longest > 1 ? std::clamp((concavity - 1) / (longest - 1), 0.0, 1.0) : 1.0;
    std::vector<GEOSGeometry*> points;
    points.reserve(pts.size());
    for (const Pt& p : pts)
        points.push_back(GEOSGeom_createPointFromXY_r(geos, p.x, p.y));
    GEOSGeometry* cloud =
        GEOSGeom_createCollection_r(geos, GEOS_MULTIPOINT, points.data(), static_cast<unsigned>(points.size()));
    GEOSGeometry* hull = cloud ? GEOSConcaveHull_r(geos, cloud, share, 0) : nullptr;
    double area = -1;
    if (!hull || !GEOSArea_r(geos, hull, &area))
        area = -1;
    if (hull)
        GEOSGeom_destroy_r(geos, hull);
    if (cloud)
        GEOSGeom_destroy_r(geos, cloud);
    return area;
}

void BM_ConcaveHullPixelBlob(benchmark::State& state)
{
    const std::vector<Pt> blob = Blob(state.range(0));
    BenchRatio ratio("hull_ms", "geos_ms");
    GEOSContextHandle_t geos = GEOS_init_r();
    size_t vertices = 0;
    double oursArea = 0, bareArea = 0;
    for (auto _ : state) {
        std::vector<Pt*> pts;
        pts.reserve(blob.size());
        for (const Pt& p : blob)
            QV_PushNewPoint(pts, p.x, p.y);
        std::vector<Pt*> hull;
        ratio.Ours([&] { QV_CONCAVE_HULL().Compute(pts, 5, hull); });
        vertices = hull.size();
        oursArea = RingArea(hull);
        QV_DeletePoints(pts);
        QV_DeletePoints(hull);
        ratio.Bare([&] { bareArea = GeosConcaveHullArea(geos, blob, 5); });
        if (vertices < 4) {
            BenchRatio::Refused(state);
            break;
        }
        if (!BenchRatio::SameResult(state, "hull area", oursArea, bareArea, 0.01))
            break;
        state.SetIterationTime(ratio.LastOurs());
    }
    GEOS_finish_r(geos);
    ratio.Report(state, "concave_hull", double(blob.size()));
    state.counters["area"] = oursArea;
    state.counters["geos_area"] = bareArea;
    state.counters["points"] = static_cast<double>(blob.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}

}  // namespace

BENCHMARK(BM_ConcaveHullPixelBlob)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(12500)
    ->Arg(50000)
    ->Arg(200000);
