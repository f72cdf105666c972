// An eraser stroke across a page of many small squares, as the eraser tool rubs it out
// (the touched objects found, each replaced by its difference with the stroke), beside
// bare clipper subtracting the same traced outline from the same squares. The stroke
// crosses one row of a hundred squares whatever the size of the page, so the growth
// over the sizes shows what the squares it misses cost. Through the middle of the row
// the stroke, wider than a square, rubs each one out whole; along the row's top edge it
// leaves the lower part of each, which both sides keep as the subtraction made it (the
// squares have no curves to refit). Both sides are checked to have touched and emptied
// the same squares and to have left the same area before the ratio and its growth over
// three page sizes are printed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/ui/canvas/CQV_MivoObjectShapeFreehand.h"
#include "bench/BenchAreas.h"
#include "bench/BenchRatio.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

using namespace ClipperLib;

constexpr double kErasePitch = 30.0;  // units between square corners
constexpr double kEraseSide = 20.0;
constexpr int kEraseColumns = 100;
constexpr double kEraseClipperScale = 100.0;

std::unique_ptr<CQV_MivoPage> ErasePage(int count)
{
    auto page = std::make_unique<CQV_MivoPage>(nullptr);
    for (int i = 0; i < count; ++i) {
        const double x = (i % kEraseColumns) * kErasePitch, y = (i / kEraseColumns) * kErasePitch;
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + kEraseSide, y + kEraseSide));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        page->AddObject(s, 0, nullptr);
    }
    return page;
}

Path EraseClipperPath(const CQV_MivoSubPath* sp)
{
    std::vector<CQV_MivoPoint*> points;
    sp->FlattenToPoints(points, false, 0.4, kEraseClipperScale);
    // The flattening gives the points at the clipper's scale already.
    Path out;
    for (const CQV_MivoPoint* p : points)
        out.push_back(IntPoint(std::llround(p->x), std::llround(p->y)));
    FreePointList(points);
    return out;
}

// rowOffset: the stroke's height in the middle row above the squares' top edge.
void EraseStroke(benchmark::State& state, double rowOffset, const char* series)
{
    Mivo_InstallGeometryHooks();
    const int count = static_cast<int>(state.range(0));
    const int rows = count / kEraseColumns;
    // A round tip of a quarter inch along the middle row, sampled as a pointer would be.
    const double rowY = (rows / 2) * kErasePitch + rowOffset;
    CQV_MivoObjectShapeFreehandErase recorder;
    recorder.SetTip(0, false, 0.25);
    // The stamps count once the mat has drawn them, as while the stroke is dragged.
    CQV_MivoGfxContext scratch;
    scratch.Create(8, 8, 5);
    for (double x = -10; x <= kEraseColumns * kErasePitch + 10; x += 4) {
        recorder.AddPoint(x / 96.0, rowY / 96.0);
        recorder.DrawPending(scratch);
    }
    std::unique_ptr<CQV_MivoObjectShape> outline(recorder.BuildShape());
    if (!outline || !outline->m_PathList.GetSubPath(0)) {
        state.SkipWithError("the stroke traced to nothing");
        return;
    }
    outline->RecomputeBounds();
    Paths clip;
    for (const CQV_MivoSubPath* sp : outline->m_PathList.SubPaths())
        clip.push_back(EraseClipperPath(sp));
    const CQV_Rect<double> ob = outline->m_Bounds;
    std::vector<Path> squares;
    std::vector<CQV_Rect<double>> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = (i % kEraseColumns) * kErasePitch, y = (i / kEraseColumns) * kErasePitch;
        const double s = kEraseClipperScale;
        squares.push_back({IntPoint(std::llround(x * s), std::llround(y * s)),
                           IntPoint(std::llround((x + kEraseSide) * s), std::llround(y * s)),
                           IntPoint(std::llround((x + kEraseSide) * s), std::llround((y + kEraseSide) * s)),
                           IntPoint(std::llround(x * s), std::llround((y + kEraseSide) * s))});
        boxes.emplace_back(x, y, x + kEraseSide, y + kEraseSide);
    }
    BenchRatio ratio;
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoPage> page = ErasePage(count);
        int64_t touched = 0;
        ratio.Ours([&] { touched = page->EraseWithShape(outline.get(), true, nullptr); });
        // The bare side keeps its pieces as the page keeps its shapes.
        std::vector<Paths> kept;
        size_t emptied = 0, met = 0;
        ratio.Bare([&] {
            for (size_t i = 0; i < squares.size(); ++i) {
                const CQV_Rect<double>& b = boxes[i];
                if (b.right < ob.left || b.left > ob.right || b.bottom < ob.top || b.top > ob.bottom)
                    continue;
                Clipper c;
                c.AddPath(squares[i], ptSubject, true);
                c.AddPaths(clip, ptClip, true);
                Paths out;
                c.Execute(ctDifference, out, pftNonZero, pftNonZero);
                ++met;
                if (out.empty())
                    ++emptied;
                else
                    kept.push_back(std::move(out));
            }
        });
        // Both sides did the same work: each square the stroke met was touched, and the
        // squares the library emptied are the ones that left the page.
        const size_t left = page->m_pRoot->m_Children.size();
        if (static_cast<size_t>(touched) != met || static_cast<size_t>(count) - left != emptied) {
            state.SkipWithError("the eraser and the bare library disagree");
            return;
        }
        // The area left on the page: the kept pieces and the squares the stroke missed.
        double ourArea = 0, bareArea = static_cast<double>(squares.size() - met) * kEraseSide * kEraseSide;
        for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
            ourArea += bench_areas::ObjectArea(o);
        for (const Paths& piece : kept)
            bareArea += bench_areas::PathsArea(piece, kEraseClipperScale);
        if (!BenchRatio::SameResult(state, "area left", ourArea, bareArea, 1e-6))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, series, double(count));
}

void BM_EraseStrokeAcrossPage(benchmark::State& state)
{
    EraseStroke(state, kEraseSide / 2, "erase");
}
MIVORA_RATIO_BENCHMARK(BM_EraseStrokeAcrossPage)->Arg(1250)->Arg(2500)->Arg(5000);

void BM_EraseStrokeAlongEdges(benchmark::State& state)
{
    EraseStroke(state, 0.0, "erase_edges");
}
MIVORA_RATIO_BENCHMARK(BM_EraseStrokeAlongEdges)->Arg(1250)->Arg(2500)->Arg(5000);

}  // namespace
