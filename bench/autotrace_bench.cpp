// The auto-trace dialog's whole chain on scanned-looking drawings (grey, noisy
// paper with soft dark strokes), 1500 x 1000 and 6000 x 4000 pixels: the filters
// on the worker, the trace, the colouring and the placement in inches, beside the
// bare outline tracer on the same filtered input in the same run. Prints the time
// per megapixel, the node count, the ratio and its growth over the sizes.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "bench/BenchRatio.h"

namespace {

// Writes the drawing as a PNG and answers its path.
std::string WriteScan(int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.89);
    cairo_paint(cr);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, w), y(0, h), r(0.01 * w, 0.08 * w), shade(0.05, 0.3);
    cairo_set_line_width(cr, 0.004 * w);
    for (int i = 0; i < 60; ++i) {
        cairo_set_source_rgb(cr, shade(rng), shade(rng), shade(rng));
        if (i % 3 == 0) {
            cairo_arc(cr, x(rng), y(rng), r(rng), 0, 6.283185307179586);
            cairo_stroke(cr);
        } else if (i % 3 == 1) {
            cairo_move_to(cr, x(rng), y(rng));
            cairo_curve_to(cr, x(rng), y(rng), x(rng), y(rng), x(rng), y(rng));
            cairo_stroke(cr);
        } else {
            cairo_rectangle(cr, x(rng), y(rng), r(rng), r(rng));
            cairo_fill(cr);
        }
    }
    cairo_surface_flush(s);
    // Paper grain: a scanner's noise on every pixel.
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uniform_int_distribution<int> noise(-18, 18);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            for (int c = 0; c < 3; ++c) {
                unsigned char& v = data[yy * stride + xx * 4 + c];
                v = static_cast<unsigned char>(std::clamp(int(v) + noise(rng), 0, 255));
            }
    cairo_surface_mark_dirty(s);
    cairo_destroy(cr);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mivora_autotrace_bench_" + std::to_string(w) + ".png")).string();
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

void BM_AutotraceChain(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string path = WriteScan(w, h);
    CQV_MivoAutotrace4Dialog dialog;
    if (!dialog.LoadImage(CQV_Path(path.c_str()), false)) {
        state.SkipWithError("the drawing could not be read");
        return;
    }
    dialog.m_rcCrop = CQV_Rect<long>(0, 0, w, h);
    CQV_TraceBitmapSettings& s = *dialog.m_pSettings;
    s.bDespeckle = true;
    BenchRatio ratio;
    int64_t nodes = 0, bareNodes = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            dialog.m_bFiltersDirty = true;
            dialog.m_nAcceptedTraces = 0;
            dialog.StartFinalTrace();
            nodes = dialog.m_pResult ? dialog.m_pResult->CountAnchors(true) : 0;
            delete dialog.m_pResult;
            dialog.m_pResult = nullptr;
        });
        ratio.Bare([&] {
            CQV_TraceBitmap4 tracer;
            s.rcCrop = dialog.m_rcCrop;
            tracer.TraceImage(dialog.m_TraceInput, CQV_Path(), s);
            std::unique_ptr<CQV_MivoObject> shape(tracer.m_pResult);
            bareNodes = shape ? shape->CountAnchors(true) : 0;
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    const double megapixels = double(w) * h / 1e6;
    ratio.Report(state, "autotrace", megapixels);
    state.counters["ms_per_megapixel"] = ratio.LastOurs() * 1000.0 / megapixels;
    state.counters["nodes"] = double(nodes);
    state.counters["bare_nodes"] = double(bareNodes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AutotraceChain)->Args({1500, 1000})->Args({6000, 4000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
