// The nesting engine: one no-fit polygon between two grown 2-inch circles, as the
// outline comes from the flattening and thinned before its pairs; the inner polygon of
// an L-shaped and a round sheet by the orbit and by the clipper's sweep; and whole pages of
// mixed parts nested beside a bare bottom-left drop of the same grown outlines' boxes
// at the same rotations on the same sheet, written with the clipper alone. Both must place
// every part; prints both processor times (medians of eleven runs), both utilisations and
// their ratio, and the growth of the nest's processor time over 20, 50, 100 and 200 parts.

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
        ratio.Ours([&] {
            CQV_MivoObjectUtilsNest nest;
            QV_NEST_PAIR_REQUEST r{&ta, &tb, &key};
            nest.ComputePair(&r);
        });
        ratio.Bare([&] {
            CQV_MivoObjectUtilsNest nest;
            QV_NEST_PAIR_REQUEST r{&pa, &pb, &key};
            nest.ComputePair(&r);
        });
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
        ratio.Ours([&] {
            for (Part* p : Part::OrbitNfp(&a, &b, true, false))
                delete p;
        });
        ratio.Bare([&] {
            for (Part* p : Part::SweptInnerNfp(&a, &b))
                delete p;
        });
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

// Bottom-left drop of boxes (w, h) on a sheet: each at the lowest, then leftmost vertex
// of the sheet's positions less every placed box grown by the new one. Returns the
// utilisation of the boxes' outlines (areas given) over the placed bounding box, and
// counts the boxes placed.
double BottomLeft(const std::vector<std::pair<double, double>>& sizes, const std::vector<double>& areas, double w,
                  double h, size_t& count)
{
    using namespace ClipperLib;
    const double k = 10;
    std::vector<Box> placed;
    double used = 0;
    Box all;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [bw, bh] = sizes[i];
        if (bw > w || bh > h)
            continue;
        Path inner{IntPoint(0, 0), IntPoint(cInt((w - bw) * k), 0), IntPoint(cInt((w - bw) * k), cInt((h - bh) * k)),
                   IntPoint(0, cInt((h - bh) * k))};
        Clipper c;
        c.AddPath(inner, ptSubject, true);
        for (const Box& p : placed) {
            Path f{IntPoint(cInt((p.minX - bw) * k), cInt((p.minY - bh) * k)), IntPoint(cInt(p.maxX * k), cInt((p.minY - bh) * k)),
                   IntPoint(cInt(p.maxX * k), cInt(p.maxY * k)), IntPoint(cInt((p.minX - bw) * k), cInt(p.maxY * k))};
            c.AddPath(f, ptClip, true);
        }
        Paths free;
        c.Execute(ctDifference, free, pftNonZero, pftNonZero);
        bool found = false;
        IntPoint best;
        for (const Path& path : free)
            for (const IntPoint& q : path)
                if (!found || q.Y > best.Y || (q.Y == best.Y && q.X < best.X)) {
                    best = q;
                    found = true;
                }
        if (!found)
            continue;
        Box b;
        b.Add(best.X / k, best.Y / k);
        b.Add(best.X / k + bw, best.Y / k + bh);
        placed.push_back(b);
        all.Add(b.minX, b.minY);
        all.Add(b.maxX, b.maxY);
        used += areas[i];
    }
    count = placed.size();
    return all.Area() > 0 ? used / all.Area() : 0;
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
        // The placed grown outlines, rotated as the nest turned them, and their boxes: the
        // bare side drops the same parts' boxes at the same turns on the same sheet.
        Box all;
        double used = 0;
        std::vector<std::pair<double, double>> sizes;
        std::vector<double> areas;
        std::map<const CQV_MivoObjectUtilsNest_ObjectClipper*, const QV_NEST_OBJECT_PLACEMENT*> placedParts;
        for (auto& [nestShape, rec] : nest.m_Placements)
            placedParts[nest.m_PartsByShape[nestShape]] = &rec;
        for (Part* part : nest.m_Population.m_vParts) {
            const double area = std::fabs(part->GetArea());
            double x0, y0, x1, y1;
            part->GetBounds(x0, y0, x1, y1);
            sizes.emplace_back(x1 - x0, y1 - y0);
            areas.push_back(area);
            const auto placed = placedParts.find(part);
            if (nest.m_ShapesById.count(part->m_nId) || placed == placedParts.end())
                continue;  // left where it was
            all.Add(x0 + placed->second->fX, y0 + placed->second->fY);
            all.Add(x1 + placed->second->fX, y1 + placed->second->fY);
            used += area;
        }
        nestUse = all.Area() > 0 ? used / all.Area() : 0;
        size_t barePlaced = 0;
        bareTimes.push_back(ProcessorTime([&] { bareUse = BottomLeft(sizes, areas, sheet * 96, sheet * 96, barePlaced); }));
        // Both must have found room for every part (the sheet holds them all).
        if (!BenchRatio::SameResult(state, "parts placed", double(nest.m_nPartsPlaced.load()), double(barePlaced)) ||
            !BenchRatio::SameResult(state, "parts placed of all parts", double(barePlaced), double(n)))
            return;
        state.SetIterationTime(nestTimes.back());
    }
    // The drop of boxes is not a nest of the outlines: its time is printed for scale, not
    // as a ratio. Goal: 100 parts under a second, growth at most 1.3 (processor time).
    state.counters["nest_ms"] = BenchRatio::Median(nestTimes) * 1000.0;
    state.counters["nest_wall_ms"] = BenchRatio::Median(nestWall) * 1000.0;
    state.counters["bottom_left_ms"] = BenchRatio::Median(bareTimes) * 1000.0;
    ReportNestGrowth(state, n, BenchRatio::Median(nestTimes));
    state.counters["nest_utilisation"] = nestUse;
    state.counters["bottom_left_utilisation"] = bareUse;
    state.counters["utilisation_ratio"] = bareUse > 0 ? nestUse / bareUse : 0;
}

}  // namespace

BENCHMARK(BM_NestPairOfCircles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NestInnerOfSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1)->Arg(2);
// Eleven runs a size, the median of their processor times taken.
BENCHMARK(BM_NestMixedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11)->Arg(20)->Arg(50)->Arg(100)->Arg(200);
