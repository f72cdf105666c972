// The nesting engine: one no-fit polygon between two grown 2-inch circles, as the
// outline comes from the flattening and thinned before its pairs; the inner polygon of
// an L-shaped and a round sheet by the orbit and by the clipper's sweep; and whole pages of
// mixed parts nested beside a bare nest of the same grown outlines at the same rotations
// in the same order on the same sheet, written with the clipper alone. Both must place
// every part, the same area; prints both processor times (medians of eleven runs) and
// their ratio, both utilisations, and the growth of the nest's processor time over 20,
// 50, 100 and 200 parts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/operations/CQV_MivoObjectUtilsNest.h"
#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"
#include "bench/BenchRatio.h"

namespace {

using Part = CQV_MivoObjectUtilsNest_ObjectClipper;

CQV_MivoObjectShape* Rect(double l, double t, double r, double b)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
    s->RecomputeBounds();
    return s;
}

CQV_MivoObjectShape* Circle(double cx, double cy, double r)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddCircle(CQV_Rect<double>(cx - r, cy - r, cx + r, cy + r));
    s->RecomputeBounds();
    return s;
}

CQV_MivoObjectShape* LShape(double x, double y, double w, double h)
{
    auto* s = new CQV_MivoObjectShape();
    CQV_MivoPathList& p = s->m_PathList;
    p.BeginPath();
    p.MoveTo(2, x, y);
    p.LineTo(x + w / 2, y);
    p.LineTo(x + w / 2, y + h / 2);
    p.LineTo(x + w, y + h / 2);
    p.LineTo(x + w, y + h);
    p.LineTo(x, y + h);
    p.EndPath(1);
    s->RecomputeBounds();
    return s;
}

// A layer of n mixed parts: rectangles, L shapes, 2-inch circles, rings and groups.
std::unique_ptr<CQV_MivoObject> Layer(int n)
{
    auto layer = std::make_unique<CQV_MivoObjectGroupFolder>();
    const double u = 96;
    for (int i = 0; i < n; ++i) {
        const double x = 3000 + 300 * (i % 10), y = 3000 + 300 * (i / 10);
        switch (i % 5) {
        case 0: layer->AddChild(Rect(x, y, x + u * (1 + 0.1 * (i % 7)), y + u * 0.6)); break;
        case 1: layer->AddChild(LShape(x, y, 1.5 * u, 1.2 * u)); break;
        case 2: layer->AddChild(Circle(x + u, y + u, u)); break;
        case 3: {
            auto* ring = Circle(x + 60, y + 60, 60);
            ring->m_PathList.AddCircle(CQV_Rect<double>(x + 30, y + 30, x + 90, y + 90));
            ring->RecomputeBounds();
            layer->AddChild(ring);
            break;
        }
        default: {
            auto* g = new CQV_MivoObjectGroup();
            g->AddChild(Rect(x, y, x + 40, y + 40));
            g->AddChild(Circle(x + 70, y + 20, 20));
            layer->AddChild(g);
        }
        }
    }
    return layer;
}

void BM_NestPairOfCircles(benchmark::State& state)
{
    std::unique_ptr<CQV_MivoObjectShape> a(Circle(100, 100, 96)), b(Circle(400, 100, 96));
    Part pa, pb, ta, tb;
    pa.BuildFromObject(a.get(), 0.05);
    pb.BuildFromObject(b.get(), 0.05);
    ta.BuildFromObject(a.get(), 0.05);
    tb.BuildFromObject(b.get(), 0.05);
    const QV_NEST_SETTINGS settings;
    ta.Thin(settings.fCurveTolerance);
    tb.Thin(settings.fCurveTolerance);
    BenchRatio ratio("thinned_ms", "as_flattened_ms");
    QV_NEST_PAIR_KEY key{0, 1, 0, 0, 90};
    for (auto _ : state) {
        // A pair whose sum is not kept is refused: no time is printed for it.
        bool keptThinned = false, keptFlattened = false;
        ratio.Ours([&] {
            CQV_MivoObjectUtilsNest nest;
            QV_NEST_PAIR_REQUEST r{&ta, &tb, &key};
            nest.ComputePair(&r);
            keptThinned = !nest.m_NfpCache.empty();
        });
        ratio.Bare([&] {
            CQV_MivoObjectUtilsNest nest;
            QV_NEST_PAIR_REQUEST r{&pa, &pb, &key};
            nest.ComputePair(&r);
            keptFlattened = !nest.m_NfpCache.empty();
        });
        if (!keptThinned || !keptFlattened)
            return BenchRatio::Refused(state);
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    state.counters["points_as_flattened"] = static_cast<double>(pa.GetPointCount());
    state.counters["points_thinned"] = static_cast<double>(ta.GetPointCount());
}

// The inner polygon of a sheet for a grown 2-inch circle: an L-shaped sheet with the
// circle as flattened (argument 0) or thinned (1), and a round sheet 10 inches across,
// thinned as the run thins parts (2). The sliding orbit beside the clipper's sweep of
// the sheet's border, on the same outlines.
void BM_NestInnerOfSheet(benchmark::State& state)
{
    const double u = 96;
    std::unique_ptr<CQV_MivoObjectShape> sheet(state.range(0) == 2 ? Circle(5 * u, 5 * u, 5 * u)
                                                                   : LShape(0, 0, 10 * u, 8 * u));
    std::unique_ptr<CQV_MivoObjectShape> circle(Circle(400, 100, u));
    Part a, b;
    a.BuildFromObject(sheet.get(), 0);
    b.BuildFromObject(circle.get(), 0.05);
    if (state.range(0) == 2)
        a.Thin(QV_NEST_SETTINGS().fCurveTolerance);
    if (state.range(0))
        b.Thin(QV_NEST_SETTINGS().fCurveTolerance);
    BenchRatio ratio("orbit_ms", "clipper_sweep_ms");
    for (auto _ : state) {
        // An orbit that finds no start or does not close, or a sweep that leaves no room,
        // is a refusal: no time is printed for it.
        size_t traced = 0, swept = 0;
        ratio.Ours([&] {
            for (Part* p : Part::OrbitNfp(&a, &b, true, false)) {
                ++traced;
                delete p;
            }
        });
        ratio.Bare([&] {
            for (Part* p : Part::SweptInnerNfp(&a, &b)) {
                ++swept;
                delete p;
            }
        });
        if (!traced || !swept)
            return BenchRatio::Refused(state);
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    auto traced = Part::OrbitNfp(&a, &b, true, false);
    state.counters["orbit_points"] = traced.empty() ? 0.0 : static_cast<double>(traced[0]->GetPointCount());
    for (Part* p : traced)
        delete p;
    state.counters["points_of_sheet"] = static_cast<double>(a.GetPointCount());
    state.counters["points_of_b"] = static_cast<double>(b.GetPointCount());
}

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void Add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    double Area() const { return maxX > minX ? (maxX - minX) * (maxY - minY) : 0; }
};

// The same nest written with the clipper alone: the same grown outlines at the same
// turns, in the same order, on the same sheet. Each part goes to the vertex of the sheet
// less the no-fit polygons of the placed parts (Minkowski sums of the placed outlines
// with the part reflected, one per pair of outlines, moved) that keeps 2 x width +
// height of the placed parts' box smallest, leftmost on a tie, never strictly inside a
// no-fit polygon. Returns the summed area of the placed outlines; counts them and gives
// the area of their box.
double BareNest(const std::vector<Part*>& parts, double w, double h, size_t& count, double& boxArea)
{
    using namespace ClipperLib;
    const double k = kNestClipperScale;
    struct Outline {
        Path rel;  // points less the first one
        IntPoint first;
        cInt minX = 0, minY = 0, maxX = 0, maxY = 0;
        double area = 0;
        size_t kind = 0;
    };
    std::vector<Outline> outlines;
    std::map<std::vector<cInt>, size_t> kinds;
    for (const Part* part : parts) {
        Outline o;
        if (!part->m_pPolygon || part->m_pPolygon->size() < 3) {
            outlines.push_back(o);
            continue;
        }
        Path abs;
        for (const QV_NEST_POINT* q : *part->m_pPolygon)
            abs.push_back(IntPoint(cInt(std::llround(q->x * k)), cInt(std::llround(q->y * k))));
        o.first = abs.front();
        for (const IntPoint& q : abs)
            o.rel.push_back(IntPoint(q.X - o.first.X, q.Y - o.first.Y));
        o.minX = o.maxX = 0;
        o.minY = o.maxY = 0;
        for (const IntPoint& q : o.rel) {
            o.minX = std::min(o.minX, q.X), o.maxX = std::max(o.maxX, q.X);
            o.minY = std::min(o.minY, q.Y), o.maxY = std::max(o.maxY, q.Y);
        }
        o.area = std::fabs(Area(o.rel)) / (k * k);
        std::vector<cInt> key;
        for (const IntPoint& q : o.rel)
            key.insert(key.end(), {q.X, q.Y});
        o.kind = kinds.emplace(std::move(key), kinds.size()).first->second;
        outlines.push_back(o);
    }
    // The no-fit polygon of a placed outline of kind a (first point at the origin) for a
    // part of kind b: a swept by b reflected, its inside filled by a moved once.
    std::map<std::pair<size_t, size_t>, Paths> nfps;
    auto nfpOf = [&](const Outline& a, const Outline& b) -> const Paths& {
        auto [it, added] = nfps.try_emplace({a.kind, b.kind});
        if (added) {
            Path reflected;
            for (const IntPoint& q : b.rel)
                reflected.push_back(IntPoint(-q.X, -q.Y));
            Paths swept;
            MinkowskiSum(reflected, a.rel, swept, true);
            Clipper c;
            c.AddPaths(swept, ptSubject, true);
            c.AddPath(a.rel, ptClip, true);
            c.Execute(ctUnion, it->second, pftNonZero, pftNonZero);
        }
        return it->second;
    };
    const cInt W = cInt(std::llround(w * k)), H = cInt(std::llround(h * k));
    std::vector<std::pair<size_t, IntPoint>> placed;  // outline and its first point
    cInt boxMinX = 0, boxMinY = 0, boxMaxX = 0, boxMaxY = 0;
    double used = 0;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const Outline& b = outlines[i];
        if (b.rel.empty() || b.maxX - b.minX > W || b.maxY - b.minY > H)
            continue;
        Path inner{IntPoint(-b.minX, -b.minY), IntPoint(W - b.maxX, -b.minY), IntPoint(W - b.maxX, H - b.maxY),
                   IntPoint(-b.minX, H - b.maxY)};
        Clipper c;
        c.AddPath(inner, ptSubject, true);
        std::vector<Path> moved;
        for (const auto& [a, at] : placed)
            for (const Path& p : nfpOf(outlines[a], b)) {
                Path m;
                for (const IntPoint& q : p)
                    m.push_back(IntPoint(q.X + at.X, q.Y + at.Y));
                c.AddPath(m, ptClip, true);
                moved.push_back(std::move(m));
            }
        Paths free;
        c.Execute(ctDifference, free, pftNonZero, pftNonZero);
        bool found = false;
        IntPoint best;
        double bestValue = 0;
        for (const Path& path : free)
            for (const IntPoint& q : path) {
                const cInt x0 = placed.empty() ? q.X + b.minX : std::min(boxMinX, q.X + b.minX);
                const cInt x1 = placed.empty() ? q.X + b.maxX : std::max(boxMaxX, q.X + b.maxX);
                const cInt y0 = placed.empty() ? q.Y + b.minY : std::min(boxMinY, q.Y + b.minY);
                const cInt y1 = placed.empty() ? q.Y + b.maxY : std::max(boxMaxY, q.Y + b.maxY);
                const double value = 2.0 * double(x1 - x0) + double(y1 - y0);
                if (found && (value > bestValue || (value == bestValue && q.X >= best.X)))
                    continue;
                bool inside = false;
                for (const Path& m : moved)
                    if (PointInPolygon(q, m) == 1) {
                        inside = true;
                        break;
                    }
                if (inside)
                    continue;
                found = true;
                best = q;
                bestValue = value;
            }
        if (!found)
            continue;
        if (placed.empty()) {
            boxMinX = best.X + b.minX, boxMaxX = best.X + b.maxX;
            boxMinY = best.Y + b.minY, boxMaxY = best.Y + b.maxY;
        } else {
            boxMinX = std::min(boxMinX, best.X + b.minX), boxMaxX = std::max(boxMaxX, best.X + b.maxX);
            boxMinY = std::min(boxMinY, best.Y + b.minY), boxMaxY = std::max(boxMaxY, best.Y + b.maxY);
        }
        placed.emplace_back(i, best);
        used += b.area;
    }
    count = placed.size();
    boxArea = placed.empty() ? 0.0 : double(boxMaxX - boxMinX) * double(boxMaxY - boxMinY) / (k * k);
    return used;
}

// Processor time of this thread in seconds: the nest runs on the calling thread, and
// on a shared machine its wall time is mostly the other processes' load.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class F>
double ProcessorTime(F&& f)
{
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

// The growth exponent of the median processor time from the smallest size and from the
// size before, over the sizes run so far.
void ReportNestGrowth(benchmark::State& state, double n, double seconds)
{
    static std::vector<std::pair<double, double>> sizes;
    if (!sizes.empty() && n <= sizes.back().first)
        sizes.clear();  // a second run of the series (--benchmark_repetitions)
    sizes.emplace_back(n, seconds);
    auto exponent = [&](const std::pair<double, double>& from) {
        return std::log(seconds / from.second) / std::log(n / from.first);
    };
    if (sizes.size() >= 2 && sizes.front().second > 0 && seconds > 0) {
        state.counters["growth"] = exponent(sizes.front());
        state.counters["growth_from_last"] = exponent(sizes[sizes.size() - 2]);
        char line[120];
        std::snprintf(line, sizeof line, "nest growth %g -> %g parts: %.3f (from %g: %.3f)\n", sizes.front().first, n,
                      exponent(sizes.front()), sizes[sizes.size() - 2].first, exponent(sizes[sizes.size() - 2]));
        std::fputs(line, stderr);
    }
}

void BM_NestMixedPage(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double sheet = 24;
    std::vector<double> nestTimes, nestWall, bareTimes;
    double nestUse = 0, bareUse = 0;
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoObject> layer = Layer(n);
        CQV_MivoObjectUtilsNest nest;
        nest.SetSeed(3);
        nest.AddObject(layer.get(), 0);
        QV_NEST_SETTINGS s;
        s.SetBinWidth(sheet);
        s.SetBinHeight(sheet);
        nest.Prepare(s);
        const auto wallStart = std::chrono::steady_clock::now();
        nestTimes.push_back(ProcessorTime([&] { nest.Run(s); }));
        nestWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        // An outline the nest refused, or a run that placed nothing, prints no time.
        if (!nest.m_strRefusal.empty() || nest.m_nPartsPlaced.load() == 0)
            return BenchRatio::Refused(state);
        // The placed grown outlines, rotated as the nest turned them, and their box.
        Box all;
        double used = 0;
        std::map<const CQV_MivoObjectUtilsNest_ObjectClipper*, const QV_NEST_OBJECT_PLACEMENT*> placedParts;
        for (auto& [nestShape, rec] : nest.m_Placements)
            placedParts[nest.m_PartsByShape[nestShape]] = &rec;
        for (Part* part : nest.m_Population.m_vParts) {
            double x0, y0, x1, y1;
            part->GetBounds(x0, y0, x1, y1);
            const auto placed = placedParts.find(part);
            if (nest.m_ShapesById.count(part->m_nId) || placed == placedParts.end())
                continue;  // left where it was
            all.Add(x0 + placed->second->fX, y0 + placed->second->fY);
            all.Add(x1 + placed->second->fX, y1 + placed->second->fY);
            used += std::fabs(part->GetArea());
        }
        nestUse = all.Area() > 0 ? used / all.Area() : 0;
        size_t barePlaced = 0;
        double bareUsed = 0, bareBox = 0;
        bareTimes.push_back(ProcessorTime(
            [&] { bareUsed = BareNest(nest.m_Population.m_vParts, sheet * 96, sheet * 96, barePlaced, bareBox); }));
        bareUse = bareBox > 0 ? bareUsed / bareBox : 0;
        // Both must have placed every part (the sheet holds them all), the same outlines.
        if (!BenchRatio::SameResult(state, "parts placed", double(nest.m_nPartsPlaced.load()), double(barePlaced)) ||
            !BenchRatio::SameResult(state, "parts placed of all parts", double(barePlaced), double(n)) ||
            !BenchRatio::SameResult(state, "area of the placed outlines", used, bareUsed, 1e-3))
            return;
        state.SetIterationTime(nestTimes.back());
    }
    // Goal: 100 parts under a second, growth at most 1.3 (processor time).
    const double ours = BenchRatio::Median(nestTimes), bare = BenchRatio::Median(bareTimes);
    state.counters["nest_ms"] = ours * 1000.0;
    state.counters["nest_wall_ms"] = BenchRatio::Median(nestWall) * 1000.0;
    state.counters["bare_nest_ms"] = bare * 1000.0;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0.0;
    ReportNestGrowth(state, n, BenchRatio::Median(nestTimes));
    state.counters["nest_utilisation"] = nestUse;
    state.counters["bare_utilisation"] = bareUse;
    state.counters["utilisation_ratio"] = bareUse > 0 ? nestUse / bareUse : 0;
}

}  // namespace

BENCHMARK(BM_NestPairOfCircles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NestInnerOfSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1)->Arg(2);
// Eleven runs a size, the median of their processor times taken.
BENCHMARK(BM_NestMixedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11)->Arg(20)->Arg(50)->Arg(100)->Arg(200);
