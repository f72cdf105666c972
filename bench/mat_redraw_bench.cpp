// The mat redrawing a page of 50,000 objects (rectangles, ellipses and small polygons
// spread over a 12-inch mat) into its layers, against bare cairo drawing the same
// paths with the same fills and strokes into a surface of the same size in the same
// run; the ratio is printed. Two redraws are timed: after an object edit (the cached
// mat picture, then the objects, frame and rulers) and a full one (the mat picture
// repainted too).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

using namespace mat_scene;

constexpr int kRedrawObjects = 50000;

// Both benchmarks share one page: building 50,000 objects is not what they time.
struct RedrawShared {
    std::vector<RedrawShape> shapes = MakeRedrawPage(kRedrawObjects);
    RedrawScene scene{shapes};
};

RedrawShared& SharedRedrawPage()
{
    static RedrawShared shared;
    return shared;
}

void RunRedraw(benchmark::State& state, uint64_t flags)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bOutlinesOnly = false;
    settings.m_bShowGrid = true;
    RedrawShared& shared = SharedRedrawPage();
    RedrawScene& scene = shared.scene;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kRedrawViewSize, kRedrawViewSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (!scene.mat->GetViewSurface() || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        state.SkipWithError("no surface");
    } else {
        const double ox = double(scene.mat->GetOriginX()), oy = double(scene.mat->GetOriginY());
        BenchRatio ratio;
        for (auto _ : state) {
            ratio.Ours([&] {
                scene.mat->UpdateView(flags);
                cairo_surface_flush(scene.mat->GetViewSurface());
            });
            ratio.Bare([&] { BareRedraw(cr, shared.shapes, ox, oy); });
            state.SetIterationTime(ratio.LastOurs());
            benchmark::ClobberMemory();
        }
        ratio.Report(state);
        state.SetItemsProcessed(state.iterations() * int64_t(shared.shapes.size()));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_MatRedrawAfterEdit(benchmark::State& state) { RunRedraw(state, 0); }
void BM_MatRedrawWithMatPicture(benchmark::State& state) { RunRedraw(state, QV_MAT_UPDATE_MAT); }
MIVORA_RATIO_BENCHMARK(BM_MatRedrawAfterEdit);
MIVORA_RATIO_BENCHMARK(BM_MatRedrawWithMatPicture);

} // namespace
