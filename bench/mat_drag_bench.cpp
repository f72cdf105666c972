// One pointer move while a selection of n objects is dragged on the mat (the
// transforms restored, the move applied, the objects drawn at their new place),
// against bare cairo drawing the same n shapes once into a surface of the same size,
// in the same run. The selection is one group (as an import leaves it) or n objects
// selected one by one; the ratio and its growth over three sizes are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

using namespace mat_scene;

void BM_MatDragMove(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool grouped = state.range(1) != 0;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bOutlinesOnly = false;
    settings.m_bShowGrid = true;
    settings.m_bSnapObj = settings.m_bSnapObjc = settings.m_bSnapGrid = settings.m_bSnapGuide = false;
    const std::vector<RedrawShape> shapes = MakeRedrawPage(n);
    RedrawScene scene(shapes, grouped);
    CQV_MivoSelection& sel = scene.page->m_Selection;
    sel.Clear();
    for (CQV_MivoObject* o : scene.page->m_pRoot->m_Children)
        for (CQV_MivoObject* c : o->m_Type == kMivoTypeFolder ? o->m_Children : std::vector<CQV_MivoObject*>{o})
            sel.Add(c, false, false);
    scene.mat->UpdateView(0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kRedrawViewSize, kRedrawViewSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The press lands on the first object, inside the selection.
    CQV_Rect<double> first = sel.m_Objects.front()->m_Bounds;
    if (grouped)
        first = sel.m_Objects.front()->m_Children.front()->m_Bounds;
    double vx = 0, vy = 0;
    scene.mat->DocumentToView(&vx, &vy, (first.left + first.right) / 2 / 96, (first.top + first.bottom) / 2 / 96);
    const long x = long(std::lround(vx)), y = long(std::lround(vy));
    scene.mat->OnMouseDown(x, y, 0);
    scene.mat->OnMouseMove(x + 3, y + 2, 0);
    if (scene.mat->GetDragState() != 2) {
        state.SkipWithError("the press did not start a move drag");
    } else {
        const double ox = double(scene.mat->GetOriginX()), oy = double(scene.mat->GetOriginY());
        BenchRatio ratio("move_ms", "cairo_ms");
        long step = 0;
        for (auto _ : state) {
            ++step;
            ratio.Ours([&] {
                scene.mat->OnMouseMove(x + 3 + (step % 5), y + 2 + (step % 3), 0);
                scene.mat->GetOffscreenLayer().Flush();
            });
            ratio.Bare([&] { BareRedraw(cr, shapes, ox, oy); });
            state.SetIterationTime(ratio.LastOurs());
        }
        ratio.Report(state, grouped ? "group" : "objects", double(n));
        scene.mat->OnMouseUp(x + 3, y + 2, 0);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_MatDragMove)
    ->ArgsProduct({{10000, 20000, 50000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

} // namespace
