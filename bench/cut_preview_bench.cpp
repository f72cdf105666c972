// The cut preview rendering a job of 12,500, 25,000 and 50,000 paths (rectangles,
// ellipses and small polygons over a 12-inch mat) at the fitted zoom, against bare
// cairo drawing the same paths with the same transform, fills and outlines
// into a surface of the same size in the same run; the mat's pictures must be the
// same before the ratio and its growth with the job's size are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "bench/BenchPixels.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

constexpr int64_t kPreviewViewSize = 800;

// The preview in a view of a fixed size, with no window around it.
class BenchPreview : public CQV_MivoControlCutPreview {
public:
    BenchPreview(CQV_MivoData* pDocument, CQV_MivoControlCutPreviewScrollView* pScroll)
        : CQV_MivoControlCutPreview(pDocument, pScroll)
    {
    }
    void GetSize(int64_t* pWidth, int64_t* pHeight) override
    {
        *pWidth = *pHeight = kPreviewViewSize;
    }
};

struct PreviewJob {
    explicit PreviewJob(int count) : shapes(mat_scene::MakeRedrawPage(count))
    {
        document.SetMatSize(12, 12);
        for (const mat_scene::RedrawShape& s : shapes) {
            auto o = std::make_unique<CQV_MivoObjectShape>();
            CQV_MivoPathList& list = o->m_PathList;
            list.BeginPath();
            list.MoveTo(0, s.xy[0], s.xy[1]);
            if (s.curves) {
                for (size_t i = 2; i + 5 < s.xy.size() + 0; i += 6)
                    list.CurveTo(s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
            } else {
                for (size_t i = 2; i + 1 < s.xy.size(); i += 2)
                    list.LineTo(s.xy[i], s.xy[i + 1]);
            }
            list.EndPath(1);
            o->SetFillColor(CQV_Color(s.fill));
            o->UpdateBounds();
            data.AddObject(o.get());
            objects.push_back(std::move(o));
        }
        data.SetJobList(&jobs);
        preview = std::make_unique<BenchPreview>(&document, &scroll);
        preview->OnCreate(0, 0, 0);
        preview->SetData(&data, false);
        preview->Zoom(CQV_MivoControlCutPreview::kZoomFit, 0, 0.1);
    }

    std::vector<mat_scene::RedrawShape> shapes;
    CQV_MivoData document{nullptr};
    CQV_MivoControlCutPreviewScrollView scroll;
    CUT_JOB_LIST jobs;
    CQV_MivoControlCutPreviewData data;
    std::vector<std::unique_ptr<CQV_MivoObjectShape> > objects;
    std::unique_ptr<BenchPreview> preview;
};

// The same picture with cairo alone: the canvas, the mat, each path filled in its
// colour and outlined in grey one design unit wide (as the preview outlines them at
// any zoom), and the two ruler bands.
void BarePreview(cairo_t* cr, const std::vector<mat_scene::RedrawShape>& shapes, double scale, double matX,
                 double matY)
{
    cairo_set_source_rgb(cr, 0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, matX, matY);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, 1152, 1152);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    for (const mat_scene::RedrawShape& s : shapes) {
        cairo_move_to(cr, s.xy[0], s.xy[1]);
        if (s.curves) {
            for (size_t i = 2; i + 5 < s.xy.size(); i += 6)
                cairo_curve_to(cr, s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
        } else {
            for (size_t i = 2; i + 1 < s.xy.size(); i += 2)
                cairo_line_to(cr, s.xy[i], s.xy[i + 1]);
        }
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, (s.fill & 0xFF) / 255.0, ((s.fill >> 8) & 0xFF) / 255.0,
                             ((s.fill >> 16) & 0xFF) / 255.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0xDD / 255.0, 0xDD / 255.0, 0xDD / 255.0);
    cairo_rectangle(cr, 0, 0, kPreviewViewSize, 16);
    cairo_rectangle(cr, 0, 0, 16, kPreviewViewSize);
    cairo_fill(cr);
}

void BM_CutPreviewRender(benchmark::State& state)
{
    PreviewJob job(int(state.range(0)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPreviewViewSize, kPreviewViewSize);
    cairo_t* cr = cairo_create(surface);
    const double scale = job.preview->GetZoom();
    // The mat's corner in the view, where the design's origin is drawn.
    double matX = 0, matY = 0, matRight = 0, matBottom = 0;
    job.preview->MatToView(0, 0, &matX, &matY);
    job.preview->MatToView(12, 12, &matRight, &matBottom);
    cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPreviewViewSize, kPreviewViewSize);
    cairo_t* shownCr = cairo_create(shown);
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] { job.preview->Render(2); });
        job.preview->Draw(shownCr);
        ratio.Bare([&] {
            BarePreview(cr, job.shapes, scale, matX, matY);
            cairo_surface_flush(surface);
        });
        // The mat inside its edges and below the rulers: the objects' picture, the same on
        // both sides.
        auto mat = [&](cairo_surface_t* s) {
            const int top = int(CQV_MivoControlCutPreview::kRulerBand) + 1;
            return bench_pixels::Crop(bench_pixels::Snapshot(s), int(kPreviewViewSize), std::max(top, int(matX) + 2),
                                      std::max(top, int(matY) + 2), int(matRight) - 2, int(matBottom) - 2);
        };
        if (!bench_pixels::SamePicture(state, mat(shown), mat(surface), 2, 0.001))
            break;
        state.SetIterationTime(ratio.LastOurs());
        benchmark::ClobberMemory();
    }
    ratio.Report(state, "cut_preview", double(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    cairo_destroy(shownCr);
    cairo_surface_destroy(shown);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CutPreviewRender)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace
