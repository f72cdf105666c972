// The first drag of one object on a page of n separate objects with snapping to the
// other objects' sides and centres on: the press, the move that starts the drag (which
// collects the snap lines) and one more move, timed as the user waits for them, and a
// later move of the same drag beside it (ratio: the first over the later), and the
// gathering of the snap lines alone (guides_ms). The growth of both over three sizes is printed;
// the goal is a first drag under 100 ms at 50,000 objects.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

using namespace mat_scene;

void BM_MatSnapFirstDrag(benchmark::State& state)
{
    const int n = int(state.range(0));
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bOutlinesOnly = false;
    settings.m_bShowGrid = true;
    settings.m_bSnapObj = settings.m_bSnapObjc = true;
    settings.m_bSnapObjl = settings.m_bSnapGrid = settings.m_bSnapGuide = false;
    const std::vector<RedrawShape> shapes = MakeRedrawPage(n);
    RedrawScene scene(shapes, false);
    scene.mat->UpdateView(0);
    CQV_MivoSelection& sel = scene.page->m_Selection;
    BenchRatio first("first_drag_ms", "later_move_ms");
    for (auto _ : state) {
        // The press lands on the selected object's centre.
        const CQV_Rect<double> b = sel.m_Objects.front()->m_Bounds;
        double vx = 0, vy = 0;
        scene.mat->DocumentToView(&vx, &vy, (b.left + b.right) / 2 / 96, (b.top + b.bottom) / 2 / 96);
        const long x = long(std::lround(vx)), y = long(std::lround(vy));
        first.Ours([&] {
            scene.mat->OnMouseDown(x, y, 0);
            scene.mat->OnMouseMove(x + 3, y + 2, 0);
            scene.mat->OnMouseMove(x + 6, y + 4, 0);
            scene.mat->GetOffscreenLayer().Flush();
        });
        if (scene.mat->GetDragState() != 2) {
            state.SkipWithError("the press did not start a move drag");
            break;
        }
        first.Bare([&] {
            scene.mat->OnMouseMove(x + 9, y + 5, 0);
            scene.mat->GetOffscreenLayer().Flush();
        });
        state.SetIterationTime(first.LastOurs());
        // Back to where it started, then the drop.
        scene.mat->OnMouseMove(x, y, 0);
        scene.mat->OnMouseUp(x, y, 0);
    }
    first.Report(state, "first_drag", double(n));
    // Of the first drag, what the gathering of the snap lines alone takes.
    BenchRatio guides("guides_ms", "unused_ms");
    for (int i = 0; i < 3; ++i)
        guides.Ours([&] {
            SNAP_GUIDES g;
            g.Build(scene.page, true);
        });
    state.counters["guides_ms"] = guides.MedianOurs() * 1000.0;
}

BENCHMARK(BM_MatSnapFirstDrag)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
