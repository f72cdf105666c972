// Weld of many overlapping letter-sized outlines followed by an offset of the result,
// through the object operations and through bare clipper calls on the same polygons,
// so that the overhead of the document layer shows as the ratio of the two.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/geometry/operations/CQV_MivoObjectUtilsOffset.h"

namespace {

// An "O" of 36 x 48 units (about half an inch tall) with a rectangular counter, placed
// on a grid whose pitch is smaller than the letter so that neighbours overlap.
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

void OurLayer(benchmark::State& state)
{
    const std::vector<Letter> letters = Letters(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<CQV_MivoObjectRoot>();
        std::vector<CQV_MivoObject*> objects;
        for (const Letter& g : letters) {
            auto* s = new CQV_MivoObjectShape();
            s->m_PathList.AddRect(CQV_Rect<double>(g.l, g.t, g.r, g.b));
            s->m_PathList.AddRect(CQV_Rect<double>(g.l + 8, g.t + 8, g.r - 8, g.b - 8));
            root->AddChild(s);
            objects.push_back(s);
        }
        state.ResumeTiming();
        CQV_MivoObjectUtilsBoolOp weld;
        weld.AddObjects(objects, 0);
        std::unique_ptr<CQV_MivoObject> united(weld.Union(0, 0.1));
        CQV_MivoObjectUtilsOffset offset;
        offset.AddObject(united.get(), 0);
        QV_OFFSET_SETTINGS settings;
        settings.bRefit = 0;
        settings.fDistance = 2.0;
        std::unique_ptr<CQV_MivoObject> outline(offset.OutlineAll(settings));
        benchmark::DoNotOptimize(outline.get());
    }
}

void BareClipper(benchmark::State& state)
{
    using namespace ClipperLib;
    const std::vector<Letter> letters = Letters(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Paths all;
        for (const Letter& g : letters) {
            auto rect = [](double l, double t, double r, double b) {
                return Path{IntPoint(static_cast<cInt>(l * 100), static_cast<cInt>(t * 100)),
                            IntPoint(static_cast<cInt>(r * 100), static_cast<cInt>(t * 100)),
                            IntPoint(static_cast<cInt>(r * 100), static_cast<cInt>(b * 100)),
                            IntPoint(static_cast<cInt>(l * 100), static_cast<cInt>(b * 100))};
            };
            Paths letter{rect(g.l, g.t, g.r, g.b), rect(g.l + 8, g.t + 8, g.r - 8, g.b - 8)};
            SimplifyPolygons(letter, pftEvenOdd);
            all.insert(all.end(), letter.begin(), letter.end());
        }
        // Each letter is even-odd on its own; the weld is their non-zero union.
        Clipper c;
        c.AddPaths(all, ptSubject, true);
        Paths united;
        c.Execute(ctUnion, united, pftNonZero, pftNonZero);
        CleanPolygons(united, 1.415);
        ClipperOffset offset(8.0, 0.25);
        offset.AddPaths(united, jtMiter, etClosedPolygon);
        PolyTree tree;
        offset.Execute(tree, 200.0);
        benchmark::DoNotOptimize(tree.Total());
    }
}

}  // namespace

BENCHMARK(OurLayer)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareClipper)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
