// The cut road: ordering 1,250, 2,500 and 5,000 paths (goal 5,000 under 200 ms; the
// growth over the three is printed) and on a growing page up to 50,000, single paths and
// grouped letters (goal n log n, the growth printed; also with the sizes timed in turn);
// the pen-up travel of the order of 5,000 paths against a 2-opt tour of the same paths
// computed here (goal within 1.1x); and
// the blade offset of a path of 100,000 segments.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "bench/BenchRatio.h"

namespace {

class BenchCutter : public CQV_MivoCutter {
public:
    BenchCutter() : m_Settings(this, "Bench") { AddModelObject(&m_Settings); }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

struct Pt {
    double x, y;
};

// Small shapes scattered over a 12 x 12 inch mat (1/96 inch units), none inside another;
// with `side` the square they are scattered over instead.
std::vector<std::unique_ptr<CQV_MivoObject>> Scatter(int count, double side = 1152.0)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, side - 12.0);
    std::vector<std::unique_ptr<CQV_MivoObject>> page;
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        const double x = at(random), y = at(random);
        shape->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 6 + i % 5, y + 6 + i % 3));
        page.push_back(std::move(shape));
    }
    return page;
}

// Letters: the same scattered shapes, each with a counter inside, one object (a group
// of two paths) each; `count` paths in all.
std::vector<std::unique_ptr<CQV_MivoObject>> ScatterLetters(int count, double side = 1152.0)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0.0, side - 12.0);
    std::vector<std::unique_ptr<CQV_MivoObject>> page;
    for (int i = 0; i < count / 2; ++i) {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        const double x = at(random), y = at(random), w = 6 + i % 5, h = 6 + i % 3;
        shape->m_PathList.AddRect(CQV_Rect<double>(x, y, x + w, y + h));
        shape->m_PathList.AddRect(CQV_Rect<double>(x + 2, y + 2, x + w - 2, y + h - 2));
        page.push_back(std::move(shape));
    }
    return page;
}

void Order(CUT_PATH_LIST& list, const std::vector<std::unique_ptr<CQV_MivoObject>>& page, CQV_MivoCutter& cutter,
           bool grouped = false)
{
    std::vector<CQV_MivoObject*> objects;
    for (const auto& o : page)
        objects.push_back(o.get());
    list.Init(nullptr, &cutter);
    list.SetObjects(objects, true);
    CUT_ORDER_OPTIONS options;
    options.bGroupSubPaths = grouped;
    list.BuildFromOptions(options);
}

// The processor time f takes on this thread: the ordering runs on the calling thread
// alone, and on a shared machine the wall time swung the growth by 0.2 from run to run.
template <class F>
double ProcessorSeconds(F&& f)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

double Dist(const Pt& a, const Pt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Pen-up travel from the origin through the start points in the given order.
double Travel(const std::vector<Pt>& tour)
{
    double total = 0.0;
    Pt at{0, 0};
    for (const Pt& p : tour) {
        total += Dist(at, p);
        at = p;
    }
    return total;
}

// The greedy tour from the origin: always the nearest start point left.
std::vector<Pt> NearestNeighbour(const std::vector<Pt>& points)
{
    std::vector<Pt> tour;
    tour.push_back({0, 0});
    std::vector<bool> used(points.size(), false);
    for (size_t k = 0; k < points.size(); ++k) {
        size_t best = 0;
        double bestD = 1e300;
        for (size_t i = 0; i < points.size(); ++i)
            if (!used[i] && Dist(tour.back(), points[i]) < bestD) {
                bestD = Dist(tour.back(), points[i]);
                best = i;
            }
        used[best] = true;
        tour.push_back(points[best]);
    }
    tour.erase(tour.begin());
    return tour;
}

// 2-opt on an open tour that starts at the origin, from the nearest-neighbour tour.
std::vector<Pt> TwoOpt(const std::vector<Pt>& points)
{
    std::vector<Pt> tour = NearestNeighbour(points);
    tour.insert(tour.begin(), Pt{0, 0});
    const size_t n = tour.size();
    for (bool improved = true; improved;) {
        improved = false;
        for (size_t i = 1; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const double before = Dist(tour[i - 1], tour[i]) + (j + 1 < n ? Dist(tour[j], tour[j + 1]) : 0.0);
                const double after = Dist(tour[i - 1], tour[j]) + (j + 1 < n ? Dist(tour[i], tour[j + 1]) : 0.0);
                if (after < before - 1e-9) {
                    std::reverse(tour.begin() + i, tour.begin() + j + 1);
                    improved = true;
                }
            }
    }
    tour.erase(tour.begin());
    return tour;
}

void BM_OrderPaths(benchmark::State& state)
{
    BenchCutter cutter;
    auto page = Scatter(static_cast<int>(state.range(0)));
    BenchRatio timing;
    for (auto _ : state) {
        timing.Ours([&] {
            CUT_PATH_LIST list;
            Order(list, page, cutter);
            benchmark::DoNotOptimize(list.m_Paths.m_Entries.data());
        });
        state.SetIterationTime(timing.LastOurs());
    }
    state.counters["order_ms"] = timing.MedianOurs() * 1000.0;
    BenchRatio::ReportGrowth(state, "order", double(state.range(0)), timing.MedianOurs());
}
BENCHMARK(BM_OrderPaths)->Arg(1250)->Arg(2500)->Arg(5000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The growth of the ordering with the number of paths: the fitted curve is printed
// beside the n log n fit, and each size reports its time per n log2 n, from the median
// of five runs (one run swung the growth by 0.1 on a busy machine), in processor time. The page grows
// with the count (5,000 shapes a 12-inch square), so that more paths are more shapes
// side by side, not the same mat piled ever thicker.
void OrderGrowth(benchmark::State& state, bool grouped)
{
    BenchCutter cutter;
    const int count = static_cast<int>(state.range(0));
    const double side = 1152.0 * std::sqrt(count / 5000.0);
    auto page = grouped ? ScatterLetters(count, side) : Scatter(count, side);
    BenchRatio timing;
    for (auto _ : state) {
        timing.RecordOurs(ProcessorSeconds([&] {
            CUT_PATH_LIST list;
            Order(list, page, cutter, grouped);
            benchmark::DoNotOptimize(list.m_Paths.m_Entries.data());
        }));
        state.SetIterationTime(timing.LastOurs());
    }
    state.SetComplexityN(count);
    const double nlogn = count * std::log2(static_cast<double>(count));
    // Nanoseconds per unit of n log2 n: flat when the growth is n log n.
    state.counters["ns_per_nlogn"] = timing.MedianOurs() * 1e9 / nlogn;
    // The exponent of the time over the paths from the first size on (n log n from
    // 5,000 to 50,000 is about 1.1; the quadratic walk was 2).
    BenchRatio::ReportGrowth(state, grouped ? "order_grouped" : "order_growth", double(count), timing.MedianOurs());
}

void BM_OrderGrowth(benchmark::State& state) { OrderGrowth(state, false); }
BENCHMARK(BM_OrderGrowth)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The same with every shape a letter of two paths kept together (grouped sub-paths).
void BM_OrderGrowthGrouped(benchmark::State& state) { OrderGrowth(state, true); }
BENCHMARK(BM_OrderGrowthGrouped)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The same three sizes timed in turn within each round, so that a busy spell of the
// machine falls on all of them alike: the growth exponents from 5,000 to 20,000 and to
// 50,000 paths from the medians of seven rounds (processor time), beside those of
// n log n itself (1.11 and 1.10).
void OrderGrowthInTurn(benchmark::State& state, bool grouped)
{
    BenchCutter cutter;
    const int counts[] = {5000, 20000, 50000};
    std::vector<std::vector<std::unique_ptr<CQV_MivoObject>>> pages;
    for (int count : counts) {
        const double side = 1152.0 * std::sqrt(count / 5000.0);
        pages.push_back(grouped ? ScatterLetters(count, side) : Scatter(count, side));
    }
    std::vector<BenchRatio> timings(pages.size());
    for (auto _ : state) {
        double total = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            timings[i].RecordOurs(ProcessorSeconds([&] {
                CUT_PATH_LIST list;
                Order(list, pages[i], cutter, grouped);
                benchmark::DoNotOptimize(list.m_Paths.m_Entries.data());
            }));
            total += timings[i].LastOurs();
        }
        state.SetIterationTime(total);
    }
    auto exponent = [](double t0, double t1, double n0, double n1) { return std::log(t1 / t0) / std::log(n1 / n0); };
    auto nlogn = [](double n) { return n * std::log2(n); };
    for (size_t i = 0; i < pages.size(); ++i)
        state.counters["ms_" + std::to_string(counts[i] / 1000) + "k"] = timings[i].MedianOurs() * 1000.0;
    for (size_t i = 1; i < pages.size(); ++i) {
        const std::string to = std::to_string(counts[i] / 1000) + "k";
        state.counters["growth_" + to] = exponent(timings[0].MedianOurs(), timings[i].MedianOurs(), counts[0], counts[i]);
        state.counters["nlogn_" + to] = exponent(nlogn(counts[0]), nlogn(counts[i]), counts[0], counts[i]);
    }
}

void BM_OrderGrowthInTurn(benchmark::State& state) { OrderGrowthInTurn(state, false); }
BENCHMARK(BM_OrderGrowthInTurn)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_OrderGrowthGroupedInTurn(benchmark::State& state) { OrderGrowthInTurn(state, true); }
BENCHMARK(BM_OrderGrowthGroupedInTurn)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_TravelAgainstTwoOpt(benchmark::State& state)
{
    BenchCutter cutter;
    const int count = static_cast<int>(state.range(0));
    auto page = Scatter(count);
    double ours = 0.0, optimum = 0.0, greedy = 0.0;
    for (auto _ : state) {
        CUT_PATH_LIST list;
        Order(list, page, cutter);
        std::vector<Pt> order;
        for (const CQV_MivoCutObjectSorterEntry* e : list.m_Paths.m_Entries) {
            const CQV_MivoPoint* p = e->m_pSubPath->GetFirstPoint();
            order.push_back({p->x, p->y});
        }
        ours = Travel(order);
        state.PauseTiming();
        optimum = Travel(TwoOpt(order));
        greedy = Travel(NearestNeighbour(order));
        state.ResumeTiming();
    }
    state.counters["ours_travel"] = ours;
    state.counters["two_opt_travel"] = optimum;
    state.counters["ratio"] = optimum > 0 ? ours / optimum : 0.0;
    // Any walk that only ever steps to a near path lands about here; the sorter's
    // rows bring it back to the row start, which costs a little more.
    state.counters["greedy_ratio"] = optimum > 0 ? greedy / optimum : 0.0;
}
BENCHMARK(BM_TravelAgainstTwoOpt)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BladeOffset100kSegments(benchmark::State& state)
{
    Mivo_HpglResetParams();
    CQV_MivoHpglCommandCutPath path;
    // A closed wavy ring: gentle turns with a sharp corner every 50 segments.
    const int n = 100000;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        const double r = 20000.0 + ((i % 50) == 0 ? 300.0 : 0.0);
        QV_HPGL_POINT p;
        p.x = r * std::cos(a);
        p.y = r * std::sin(a);
        path.m_Input.push_back(p);
    }
    path.m_Input.back() = path.m_Input.front();
    path.m_bClosed = true;
    QV_HPGL_POINT s, e;
    e.y = 1.0;
    for (auto _ : state) {
        Mivo_HpglProcessPath(&path, true, true, s, e, 28.0, 56.0);
        benchmark::DoNotOptimize(path.m_Output.data());
    }
    state.counters["output_points"] = static_cast<double>(path.m_Output.size());
}
BENCHMARK(BM_BladeOffset100kSegments)->Unit(benchmark::kMillisecond);

} // namespace
