// What the side bar's Appearance section reads of a selection after Select All in the
// real main window, on a page of n objects (10,000, 50,000 and 100,000 rectangles,
// ellipses and polygons, each of its own fill colour and all with the same black
// outline of one width): the summary of the selection the section is filled from.
// Beside it, the bare cost in the same run: a hand loop over the selected objects
// reading the fill colour, the outline's colour and width each, and whether they agree.
// Both must agree (the fill colours differ, the outline is common) before the ratio and
// its growth are printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionSummary.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

QApplication* App() { return BenchMainWindowApp<QApplication>(MIVORA_SOURCE_DIR "/resources"); }

struct BareAppearance {
    bool fillsDiffer = false;
    bool outlineCommon = true;
    double width = 0;
};

BareAppearance BareRead(const CQV_MivoSelection& selection)
{
    BareAppearance bare;
    const CQV_MivoObject* first = selection.m_Objects.empty() ? nullptr : selection.m_Objects.front();
    if (!first)
        return bare;
    bare.width = first->m_StrokeWidth;
    for (const CQV_MivoObject* o : selection.m_Objects) {
        bare.fillsDiffer = bare.fillsDiffer || o->m_FillColor != first->m_FillColor;
        bare.outlineCommon = bare.outlineCommon && o->m_StrokeColor == first->m_StrokeColor &&
                             o->m_StrokeWidth == first->m_StrokeWidth;
    }
    return bare;
}

void BM_AppearanceSummaryAfterSelectAll(benchmark::State& state)
{
    App();
    const std::string home = BenchTempHome("mivora-summary-bench");
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = BenchStartWithNewProject(delegate, app);
    CQV_MivoPage* page = workspace ? workspace->GetCurrentPage() : nullptr;
    if (!page) {
        state.SkipWithError("the main window or its page is not there");
        BenchQuitProgram(workspace, delegate, app, home);
        return;
    }
    for (const mat_scene::RedrawShape& s : mat_scene::MakeRedrawPage(int(state.range(0))))
        page->AddObject(mat_scene::MakeRedrawObject(s), 0, nullptr);
    workspace->UpdateMatView(0);
    BenchPumpUntil([] { return false; }, 500);
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    BenchPumpUntil([] { return false; }, 500);
    BenchRatio ratio;
    int fillAnswer = -1, widthAnswer = -1;
    double width = 0;
    BareAppearance bare;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CQV_MivoSelectionSummary summary(page->m_Selection);
        const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        CQV_Color colour;
        fillAnswer = summary.GetCommonFillColor(colour);
        widthAnswer = summary.GetCommonStrokeWidth(width);
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        ratio.Bare([&] { bare = BareRead(page->m_Selection); });
    }
    const int64_t selected = page->m_Selection.GetCount();
    BenchQuitProgram(workspace, delegate, app, home);
    if (!BenchRatio::SameResult(state, "objects selected", double(selected), double(state.range(0))) ||
        !BenchRatio::SameResult(state, "fill colours differ", fillAnswer == 2, bare.fillsDiffer) ||
        !BenchRatio::SameResult(state, "outline width common", widthAnswer == 0, bare.outlineCommon) ||
        !BenchRatio::SameResult(state, "outline width", width, bare.width))
        return;
    ratio.Report(state, "summary", double(state.range(0)));
}

} // namespace

BENCHMARK(BM_AppearanceSummaryAfterSelectAll)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
