// The longest stretch the UI thread is held by File > Export to SVG in the real main
// window, of a page holding one closed outline of n points (250,000, 500,000 and
// 1,000,000): the export copies the page for its worker and lets it go again, and the
// worker writes the file behind the progress window. Beside it, the bare cost in the
// same run: the same writer writing the page itself on this thread, without a copy.
// Both files must hold the same bytes before the ratio and its growth are printed.
// Before each export the mat finishes the outline's picture (its worker's drawing ends
// in a redraw on this thread, which the bare side's writing held back): that redraw is
// the mat's, not the export's. Goal: the gap under 100 ms at 1,000,000 points.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoFileOpenRequest.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchRatio.h"
#include "platform/QV_UiGapMeter.h"

namespace {

QApplication* App() { return BenchMainWindowApp<QApplication>(MIVORA_SOURCE_DIR "/resources"); }

// A star of n points over a 10-inch mat: every node a corner, the outline closed.
CQV_MivoObjectShape* Star(int n)
{
    auto* star = new CQV_MivoObjectShape();
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * double(i) / double(n), r = (i % 2 ? 2.0 : 4.5) * 96;
        const double x = 5 * 96 + r * std::cos(a), y = 5 * 96 + r * std::sin(a);
        if (i == 0)
            star->m_PathList.MoveTo(0, x, y);
        else
            star->m_PathList.LineTo(x, y);
    }
    star->m_PathList.EndPath(1);
    star->m_PathList.UpdateBounds();
    star->RecomputeBounds();
    star->SetFillType(1);
    star->SetFillColor(CQV_Color(0xE06030u));
    return star;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_ExportOfALongOutline(benchmark::State& state)
{
    App();
    const std::string home = BenchTempHome("mivora-export-bench");
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = BenchStartWithNewProject(delegate, app);
    CQV_MivoPage* page = workspace ? workspace->GetCurrentPage() : nullptr;
    if (!page) {
        state.SkipWithError("the main window or its page is not there");
        BenchQuitProgram(workspace, delegate, app, home);
        return;
    }
    page->AddObject(Star(int(state.range(0))), 0, nullptr);
    workspace->UpdateMatView(0);
    CQV_MivoControlMatUI* mat = workspace->GetMatControl();
    auto settle = [mat] {
        BenchPumpUntil([mat] { return !mat || mat->GetPendingStrokeCount() == 0; }, 60000);
        BenchPumpUntil([] { return false; }, 300);
    };
    const std::string ours = home + "/ours.svg", bare = home + "/bare.svg";
    BenchRatio ratio;
    bool written = true;
    for (auto _ : state) {
        settle();
        QV_UiGapMeter meter(10);
        written = workspace->ExportSvgFile(CQV_Path(ours.c_str())) && written;
        const double held = meter.GetLargestGapMs() / 1000.0;
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        ratio.Bare([&] {
            CQV_MivoProgress progress;
            std::string why;
            written = workspace->WriteExportOnWorker(kMivoExportSvg, workspace->GetCurrentData(), page,
                                                     CQV_Path(bare.c_str()), &why, progress) &&
                      written;
        });
    }
    const std::string oursBytes = ReadAll(ours), bareBytes = ReadAll(bare);
    BenchQuitProgram(workspace, delegate, app, home);
    if (!written) {
        state.SkipWithError("an export was not written");
        return;
    }
    if (oursBytes.empty() || oursBytes != bareBytes) {
        char text[160];
        std::snprintf(text, sizeof text, "the two files differ: %zu bytes against %zu", oursBytes.size(),
                      bareBytes.size());
        state.SkipWithError(text);
        return;
    }
    state.counters["file_mb"] = double(oursBytes.size()) / 1e6;
    state.counters["gap_max_ms"] = ratio.LastOurs() * 1000.0;
    ratio.Report(state, "export", double(state.range(0)));
}

} // namespace

BENCHMARK(BM_ExportOfALongOutline)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
