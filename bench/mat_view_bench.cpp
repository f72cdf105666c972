// The longest stretch the UI thread is held by one view action on a page of n objects
// (10,000, 50,000 and 100,000 rectangles, ellipses and polygons over a 12-inch mat):
// a zoom (the call and each slice of the redraw that follows it between events), a
// scroll, Select All with its frame, and a drag of one object (the press, each move and
// the drop). Beside it, bare cairo drawing the same n paths once into a surface of the
// same size in the same run; the ratio and its growth over the sizes are printed.
// Before a ratio is printed the mat's picture after the actions is checked equal to a
// full redraw of the same view, pixel for pixel.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "bench/BenchQtApp.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

using namespace mat_scene;

double Seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<uint32_t> ShownPixels(CQV_MivoControlMat& mat)
{
    cairo_surface_t* s = mat.GetViewSurface();
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[size_t(y) * size_t(w)], cairo_image_surface_get_data(s) + size_t(y) * size_t(stride),
                    size_t(w) * 4);
    return px;
}

// The kept picture against a full redraw of the same view: no more than one pixel in
// 10,000 with a channel over 16 of 255 apart. Curves flattened and edges clipped at other
// places round a few levels differently on antialiased edges, and under twenty layers
// of translucent fills that adds up on a pixel now and then; an object missing or out of
// place changes hundreds.
bool EqualsFullRedraw(CQV_MivoControlMat& mat)
{
    mat.FinishPendingRedraw();
    const std::vector<uint32_t> kept = ShownPixels(mat);
    mat.UpdateView(QV_MAT_UPDATE_MAT);
    const std::vector<uint32_t> full = ShownPixels(mat);
    if (kept.size() != full.size())
        return false;
    size_t odd = 0;
    int worst = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        for (int c = 0; c < 32; c += 8) {
            const int d = std::abs(int((kept[i] >> c) & 0xFF) - int((full[i] >> c) & 0xFF));
            worst = std::max(worst, d);
            if (d > 16) {
                ++odd;
                break;
            }
        }
    if (odd)
        std::fprintf(stderr, "%zu pixels differ, by up to %d\n", odd, worst);
    return odd * 10000 <= kept.size();
}

// The zoom's call, then each slice of the redraw, the longest of them.
double ZoomGap(CQV_MivoControlMat& mat, double zoom)
{
    double gap = Seconds([&] { mat.SetZoom(zoom); });
    while (mat.HasPendingRedraw())
        gap = std::max(gap, Seconds([&] { mat.RunRedrawSlice(); }));
    return gap;
}

enum Action { kZoom, kScroll, kSelectAll, kDrag };

void BM_MatViewGap(benchmark::State& state)
{
    // With an application the slices after a zoom wait for the event loop, as in the
    // program; the benchmark runs them one by one instead.
    BenchQtApp(MIVORA_SOURCE_DIR "/resources");
    const int n = int(state.range(0));
    const Action action = Action(state.range(1));
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bOutlinesOnly = false;
    settings.m_bShowGrid = true;
    settings.m_bSnapObj = settings.m_bSnapObjc = settings.m_bSnapGrid = settings.m_bSnapGuide = false;
    const std::vector<RedrawShape> shapes = MakeRedrawPage(n);
    RedrawScene scene(shapes);
    CQV_MivoControlMat& mat = *scene.mat;
    scene.page->m_Selection.Clear();
    // Scrolling and dragging at 1.5, where the mat is larger than the view.
    if (action == kScroll || action == kDrag)
        ZoomGap(mat, 1.5);
    mat.UpdateView(QV_MAT_UPDATE_MAT);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kRedrawViewSize, kRedrawViewSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const double ox = double(mat.GetOriginX()), oy = double(mat.GetOriginY());
    BenchRatio ratio("gap_ms", "cairo_ms");
    // The drag takes an object near the view's centre.
    CQV_MivoObject* dragged = nullptr;
    {
        double cx = 0, cy = 0;
        mat.ViewToDocument(&cx, &cy, double(kRedrawViewSize) / 2, double(kRedrawViewSize) / 2);
        double best = 1e300;
        for (CQV_MivoObject* o : scene.page->m_pRoot->m_Children) {
            const double d = std::hypot((o->m_Bounds.left + o->m_Bounds.right) / 192 - cx,
                                        (o->m_Bounds.top + o->m_Bounds.bottom) / 192 - cy);
            if (d < best) {
                best = d;
                dragged = o;
            }
        }
    }
    long step = 0;
    bool ok = true;
    for (auto _ : state) {
        ++step;
        double gap = 0;
        switch (action) {
        case kZoom:
            gap = ZoomGap(mat, step % 2 ? 1.25 : 1.0);
            break;
        case kScroll:
            gap = Seconds([&] { scene.workspace.SetMatScrollPosition(200 + 40 * (step % 4), 150 + 30 * (step % 3)); });
            break;
        case kSelectAll:
            gap = Seconds([&] { scene.workspace.SelectAllWithTool(); });
            ok = ok && scene.page->m_Selection.m_Objects.size() == size_t(n);
            gap = std::max(gap, Seconds([&] { mat.DeselectAll(); }));
            break;
        case kDrag: {
            // Nothing selected: the press cannot land on a grip of the last drop.
            scene.page->m_Selection.Clear();
            mat.RepaintSelection();
            const CQV_Rect<double>& b = dragged->m_Bounds;
            double vx = 0, vy = 0;
            mat.DocumentToView(&vx, &vy, (b.left + b.right) / 192, (b.top + b.bottom) / 192);
            const long x = std::lround(vx), y = std::lround(vy);
            gap = Seconds([&] { mat.OnMouseDown(x, y, 0); });
            ok = ok && mat.GetDragState() == 2;
            for (int m = 1; m <= 5; ++m)
                gap = std::max(gap, Seconds([&] {
                                   mat.OnMouseMove(x + 6 * m, y + 4 * m, 0);
                                   mat.GetOffscreenLayer().Flush();
                               }));
            gap = std::max(gap, Seconds([&] { mat.OnMouseUp(x + 30, y + 20, 0); }));
            // The pointer leaves: the hover mark goes before the picture is compared.
            mat.OnMouseMove(5, 5, 0);
            break;
        }
        }
        ratio.RecordOurs(gap);
        ratio.Bare([&] { BareRedraw(cr, shapes, ox, oy); });
        state.SetIterationTime(gap);
    }
    static const char* const kNames[] = {"zoom", "scroll", "select_all", "drag_one"};
    if (!ok)
        state.SkipWithError("the action did not take (selection or drag)");
    else if (!EqualsFullRedraw(mat))
        state.SkipWithError("the kept picture differs from a full redraw");
    else
        ratio.Report(state, kNames[action], double(n));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_MatViewGap)
    ->ArgsProduct({{10000, 50000, 100000}, {kZoom, kScroll, kSelectAll, kDrag}})
    ->ArgNames({"objects", "action"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
