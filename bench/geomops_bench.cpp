// The object operations against bare clipper calls on the same polygons, in the same
// run: the weld of many overlapping letter-sized outlines and of many overlapping circles,
// a round offset of such a weld, and the union of two very large outlines. Each checks
// that both sides made the same area and prints the ratio of the two; a weld the
// operation refuses prints "refused".

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/QV_Clipper.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "bench/BenchAreas.h"
#include "bench/BenchRatio.h"

namespace {

using namespace ClipperLib;

// An "O" of 36 x 48 units (about half an inch tall) with a rectangular counter drawn in
// the same direction, placed on a grid whose pitch is smaller than the letter so that
// neighbours overlap.
struct Letter {
    double l, t, r, b;
};

std::vector<Letter> Letters(int count)
{
    std::vector<Letter> out;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 50) * 30.0, y = (i / 50) * 40.0;
        out.push_back({x, y, x + 36, y + 48});
    }
    return out;
}

struct LetterObjects {
    std::unique_ptr<CQV_MivoObjectRoot> root = std::make_unique<CQV_MivoObjectRoot>();
    std::vector<CQV_MivoObject*> objects;

    explicit LetterObjects(const std::vector<Letter>& letters)
    {
        for (const Letter& g : letters) {
            auto* s = new CQV_MivoObjectShape();
            s->m_PathList.AddRect(CQV_Rect<double>(g.l, g.t, g.r, g.b));
            s->m_PathList.AddRect(CQV_Rect<double>(g.l + 8, g.t + 8, g.r - 8, g.b - 8));
            root->AddChild(s);
            objects.push_back(s);
        }
    }
};

Path ScaledRect(double l, double t, double r, double b)
{
    auto p = [](double x, double y) { return IntPoint(std::llround(x * 100), std::llround(y * 100)); };
    return Path{p(l, t), p(r, t), p(r, b), p(l, b)};
}

// What the weld needs of the clipper: each letter's even-odd area, then their union.
Paths BareUnion(const std::vector<Letter>& letters)
{
    Clipper c;
    for (const Letter& g : letters) {
        Paths letter{ScaledRect(g.l, g.t, g.r, g.b), ScaledRect(g.l + 8, g.t + 8, g.r - 8, g.b - 8)};
        SimplifyPolygons(letter, pftEvenOdd);
        c.AddPaths(letter, ptSubject, true);
    }
    PolyTree tree;
    c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
    Paths united;
    ClosedPathsFromPolyTree(tree, united);
    return united;
}

// Areas agree to a part in a million: both sides round to the same grid.
bool SameArea(benchmark::State& state, const CQV_MivoObject* ours, const Paths& bare, double scale)
{
    return BenchRatio::SameResult(state, "area", bench_areas::ObjectArea(ours), bench_areas::PathsArea(bare, scale), 1e-6);
}

// Times the weld of the objects beside the bare clipper's union that `bare` returns, until
// the state ends; false (the state told why) when the weld refused or the areas differ.
template <class Bare>
bool WeldBesideClipper(benchmark::State& state, const std::vector<CQV_MivoObject*>& objects, const Bare& bare,
                       BenchRatio& ratio)
{
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoObject> united;
        Paths out;
        ratio.Ours([&] {
            CQV_MivoObjectUtilsBoolOp weld;
            weld.AddObjects(objects, 0);
            united.reset(weld.Union(0, 0.1));
        });
        ratio.Bare([&] { out = bare(); });
        if (!united) {
            BenchRatio::Refused(state);
            return false;
        }
        if (!SameArea(state, united.get(), out, kQvClipperScale))
            return false;
        state.SetIterationTime(ratio.LastOurs());
    }
    return true;
}

void BM_UnionLetters(benchmark::State& state)
{
    const std::vector<Letter> letters = Letters(static_cast<int>(state.range(0)));
    // The operations leave their sources as they are: one document serves every run.
    LetterObjects input(letters);
    BenchRatio ratio;
    if (WeldBesideClipper(state, input.objects, [&] { return BareUnion(letters); }, ratio))
        ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_UnionLetters)->Arg(2000);

void BM_RoundOffsetOfUnion(benchmark::State& state)
{
    const std::vector<Letter> letters = Letters(static_cast<int>(state.range(0)));
    LetterObjects input(letters);
    BenchRatio ratio;
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoObject> outline;
        Paths out;
        ratio.Ours([&] {
            CQV_MivoObjectUtilsOffset offset;
            for (CQV_MivoObject* o : input.objects)
                offset.AddObject(o, 0);
            QV_OFFSET_SETTINGS settings;
            settings.bRefit = 0;
            settings.nJoinType = 1;
            settings.fDistance = 2.0;
            outline.reset(offset.OutlineAll(settings));
        });
        ratio.Bare([&] {
            Paths united = BareUnion(letters);
            CleanPolygons(united, 1.415);
            ClipperOffset offset(8.0, 0.25);
            offset.AddPaths(united, jtRound, etClosedPolygon);
            PolyTree tree;
            offset.Execute(tree, 200.0);
            out.clear();
            ClosedPathsFromPolyTree(tree, out);
        });
        if (!outline)
            return BenchRatio::Refused(state);
        if (!SameArea(state, outline.get(), out, 100))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_RoundOffsetOfUnion)->Arg(2000);

// A circle of n vertices around (cx, cy), in document units: one long outline whose
// own simplification is what used to take the time. The radius keeps neighbouring
// vertices more than half a unit apart, so that the conversion keeps every one of them.
constexpr double kLargeRadius = 20000.0;

std::vector<CQV_Point<double>> Circle(int n, double cx, double cy)
{
    std::vector<CQV_Point<double>> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        out.emplace_back(cx + kLargeRadius * std::cos(a), cy + kLargeRadius * std::sin(a));
    }
    return out;
}

void BM_UnionTwoLargePolygons(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<CQV_Point<double>> circleA = Circle(n, 0, 0), circleB = Circle(n, kLargeRadius, 2000);
    Paths bareA(1), bareB(1);
    for (const auto& p : circleA)
        bareA[0].push_back(IntPoint(std::llround(p.x * 100), std::llround(p.y * 100)));
    for (const auto& p : circleB)
        bareB[0].push_back(IntPoint(std::llround(p.x * 100), std::llround(p.y * 100)));
    auto root = std::make_unique<CQV_MivoObjectRoot>();
    std::vector<CQV_MivoObject*> objects;
    for (const auto* circle : {&circleA, &circleB}) {
        auto* s = new CQV_MivoObjectShape();
        auto* sp = new CQV_MivoSubPath(0);
        sp->MoveTo((*circle)[0].x, (*circle)[0].y);
        for (size_t i = 1; i < circle->size(); ++i)
            sp->LineTo((*circle)[i].x, (*circle)[i].y);
        sp->Close();
        s->m_PathList.AddSubPath(sp);
        root->AddChild(s);
        objects.push_back(s);
    }
    BenchRatio ratio;
    auto bare = [&] {
        Clipper c;
        c.AddPaths(bareA, ptSubject, true);
        c.AddPaths(bareB, ptClip, true);
        PolyTree tree;
        c.Execute(ctUnion, tree, pftEvenOdd, pftEvenOdd);
        Paths out;
        ClosedPathsFromPolyTree(tree, out);
        return out;
    };
    if (WeldBesideClipper(state, objects, bare, ratio))
        ratio.Report(state, "two_large", n);
}
MIVORA_RATIO_BENCHMARK(BM_UnionTwoLargePolygons)->Arg(25000)->Arg(50000)->Arg(100000);

// The weld of n overlapping circles of half an inch across (each a path of four
// curves, as the circle tool draws it) scattered at random over a square that they cover
// about twice over, beside bare clipper uniting the same circles as the weld flattens
// them. Goal: 16,000 within 2x.
void BM_WeldCircles(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr double r = 24.0;
    const double side = std::sqrt(n * M_PI * r * r / 2);
    std::mt19937 random(17);
    std::uniform_real_distribution<double> at(0, side);
    auto root = std::make_unique<CQV_MivoObjectRoot>();
    std::vector<CQV_MivoObject*> objects;
    Paths circles;
    for (int i = 0; i < n; ++i) {
        const double x = at(random), y = at(random);
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddCircle(CQV_Rect<double>(x - r, y - r, x + r, y + r));
        s->RecomputeBounds();
        root->AddChild(s);
        objects.push_back(s);
        QV_CLIPPER_OPTIONS options;
        Paths open;
        QV_ClipperObjectToPaths(s, circles, open, options);
    }
    BenchRatio ratio("weld_ms", "clipper_ms");
    auto bare = [&] {
        Clipper c;
        c.AddPaths(circles, ptSubject, true);
        PolyTree tree;
        c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
        Paths out;
        ClosedPathsFromPolyTree(tree, out);
        return out;
    };
    if (!WeldBesideClipper(state, objects, bare, ratio))
        return;
    ratio.Report(state, "weld_circles", n);
    // The size guard's measure of the job, and its budget.
    state.counters["sweep_work"] = static_cast<double>(QV_ClipperSweepWork({&circles}));
    state.counters["sweep_budget"] = static_cast<double>(kQvClipperWorkBudget);
    state.counters["vertices"] = static_cast<double>([&] {
        size_t v = 0;
        for (const Path& p : circles)
            v += p.size();
        return v;
    }());
}
BENCHMARK(BM_WeldCircles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(4000)->Arg(8000)->Arg(16000);

}  // namespace
