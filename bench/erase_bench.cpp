// An eraser stroke across a page of many small squares, as the eraser tool rubs it out
// (the touched objects found, each replaced by its difference with the stroke), beside
// bare clipper subtracting the same traced outline from the same squares. The stroke
// crosses one row of a hundred squares whatever the size of the page, so the growth
// over the sizes shows what the squares it misses cost. The ratio and its growth over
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
#include "app/ui/CQV_MivoObjectShapeFreehand.h"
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
    Path out;
    for (const CQV_MivoPoint* p : points)
        out.push_back(IntPoint(std::llround(p->x * kEraseClipperScale), std::llround(p->y * kEraseClipperScale)));
    FreePointList(points);
    return out;
}

void BM_EraseStrokeAcrossPage(benchmark::State& state)
{
    Mivo_InstallGeometryHooks();
    const int count = static_cast<int>(state.range(0));
    const int rows = count / kEraseColumns;
    // A round tip of a quarter inch along the middle row, sampled as a pointer would be.
    const double rowY = (rows / 2) * kErasePitch + kEraseSide / 2;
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
        ratio.Ours([&] { benchmark::DoNotOptimize(page->EraseWithShape(outline.get(), true, nullptr)); });
        ratio.Bare([&] {
            size_t pieces = 0;
            for (size_t i = 0; i < squares.size(); ++i) {
                const CQV_Rect<double>& b = boxes[i];
                if (b.right < ob.left || b.left > ob.right || b.bottom < ob.top || b.top > ob.bottom)
                    continue;
                Clipper c;
                c.AddPath(squares[i], ptSubject, true);
                c.AddPaths(clip, ptClip, true);
                Paths out;
                c.Execute(ctDifference, out, pftNonZero, pftNonZero);
                pieces += out.size();
            }
            benchmark::DoNotOptimize(pieces);
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "erase", double(count));
}
MIVORA_RATIO_BENCHMARK(BM_EraseStrokeAcrossPage)->Arg(1250)->Arg(2500)->Arg(5000);

}  // namespace
