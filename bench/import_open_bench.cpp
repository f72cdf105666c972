// Opening a drawing of 10,000 to 100,000 shapes as the program does (the file read on a
// worker behind the progress window, the design put on the page as one undo step, the
// mat's first drawing in slices between events until it is whole), against the bare
// SVG reader reading the same file in the same run. The shapes come as one group (as
// an exported design holds them) or each on its own. Printed: the whole open over the
// reader's time (ratio), the open's longest pause of the UI thread between ticks of a
// 5 ms timer (ui_gap_ms), and the growth of both over the sizes, once both sides gave
// the same shapes with the same bounds. Undo then takes the design off the page again.
// The auto-save the step asks for is part of the open: its serializing runs between
// events too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/ui/Mivo_StartupHooks.h"
#include "bench/BenchQtApp.h"
#include "bench/BenchRatio.h"
#include "bench/BenchUiGaps.h"
#include "bench/MatScene.h"
#include "platform/QV_System.h"

namespace import_open_bench {

using namespace mat_scene;

// The page the Xvfb timing run opens: rectangles, ellipses and small polygons of 0.05 to
// 0.3 inch over a 12-inch mat, filled and stroked.
std::string WritePage(int count, bool grouped)
{
    const std::string path = "/tmp/mivora_import_open_bench_" + std::to_string(getpid()) + "_" +
                             std::to_string(count) + (grouped ? "_g" : "_s") + ".svg";
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> pos(0.0, 11.7 * 96), size(0.05 * 96, 0.3 * 96);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "width=\"12in\" height=\"12in\" viewBox=\"0 0 1152 1152\">\n";
    if (grouped)
        text += "<g>\n";
    char line[512];
    for (int i = 0; i < count; ++i) {
        const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        const unsigned fill = unsigned(rng()) & 0xFFFFFFu;
        const char* style = "stroke=\"#000\" stroke-width=\"1\"";
        if (i % 3 == 0) {
            std::snprintf(line, sizeof line, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"#%06x\" %s/>\n",
                          x, y, w, h, fill, style);
            text += line;
        } else if (i % 3 == 1) {
            std::snprintf(line, sizeof line,
                          "<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"#%06x\" %s/>\n", x + w / 2,
                          y + h / 2, w / 2, h / 2, fill, style);
            text += line;
        } else {
            const int n = 5 + int(rng() % 3);
            text += "<polygon points=\"";
            for (int c = 0; c < n; ++c) {
                std::snprintf(line, sizeof line, "%s%.2f,%.2f", c ? " " : "", x + w / 2 + std::cos(2 * M_PI * c / n) * w / 2,
                              y + h / 2 + std::sin(2 * M_PI * c / n) * h / 2);
                text += line;
            }
            std::snprintf(line, sizeof line, "\" fill=\"#%06x\" %s/>\n", fill, style);
            text += line;
        }
    }
    if (grouped)
        text += "</g>\n";
    text += "</svg>\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The leaves of a tree, and the sum of their bounds' corners taken from the top left of
// them all (the open places the design at the mat's placement point): the same shapes
// read by both sides give the same figures.
void Measure(const CQV_MivoObject* root, double& leaves, double& corners)
{
    std::vector<CQV_Rect<double>> boxes;
    std::vector<const CQV_MivoObject*> pending{root};
    while (!pending.empty()) {
        const CQV_MivoObject* o = pending.back();
        pending.pop_back();
        if (o->m_Children.empty())
            boxes.push_back(o->m_Bounds);
        pending.insert(pending.end(), o->m_Children.begin(), o->m_Children.end());
    }
    double left = 1e300, top = 1e300;
    for (const CQV_Rect<double>& b : boxes) {
        left = std::min(left, b.left);
        top = std::min(top, b.top);
    }
    leaves += double(boxes.size());
    for (const CQV_Rect<double>& b : boxes)
        corners += (b.left - left) + (b.top - top) + (b.right - left) + (b.bottom - top);
}

// Both sides gave the file's shapes with the same bounds.
bool SameShapes(benchmark::State& state, double oursLeaves, double oursCorners, double bareLeaves, double bareCorners,
                int n)
{
    return BenchRatio::SameResult(state, "shapes", oursLeaves, bareLeaves) &&
           BenchRatio::SameResult(state, "bounds", oursCorners, bareCorners, 1e-9) &&
           BenchRatio::SameResult(state, "shapes of the file", oursLeaves, double(n));
}

// The medians of the open and of the bare reader, the open's longest pause, their ratio,
// and the growth of each over the sizes.
void ReportOpen(benchmark::State& state, const std::string& series, double n, const std::vector<double>& opens,
                const std::vector<double>& reads, const std::vector<double>& gaps)
{
    const double open = BenchRatio::Median(opens), read = BenchRatio::Median(reads), gap = BenchRatio::Median(gaps);
    state.counters["open_ms"] = open * 1000.0;
    state.counters["reader_ms"] = read * 1000.0;
    state.counters["ui_gap_ms"] = gap * 1000.0;
    state.counters["ratio"] = read > 0 ? open / read : 0.0;
    BenchRatio::ReportGrowth(state, series, n, open);
    BenchRatio::ReportGrowth(state, series + "/bare", n, read, "bare_growth");
    BenchRatio::ReportGrowth(state, series + "/gap", n, gap, "gap_growth");
}

// Both opens at 10,000, 50,000 and 100,000 shapes, as one group and each on its own.
void OpenSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"shapes", "group"});
    for (int grouped : {1, 0})
        for (int n : {10000, 50000, 100000})
            b->Args({n, grouped});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

void BM_ImportOpen(benchmark::State& state)
{
    // The program's start: its allocator settings and hooks, the auto-save among them,
    // queued for its worker.
    QV_KeepFreedMemoryForReuse();
    BenchQtApp(MIVORA_SOURCE_DIR "/resources");
    Mivo_InstallHooks();
    const int n = static_cast<int>(state.range(0));
    const bool grouped = state.range(1) != 0;
    const std::string path = WritePage(n, grouped);
    std::vector<double> gaps, opens, reads, placings;
    for (auto _ : state) {
        // A document of its own each time, as the program has when it opens the file.
        RedrawScene scene(std::vector<RedrawShape>{});
        CQV_MivoData* document = scene.workspace.GetCurrentData();
        BenchUiGaps ui;
        ui.Start();
        const bool imported = scene.workspace.ImportSvg(CQV_Path(path.c_str()));
        placings.push_back(ui.Elapsed());
        // Open until the mat shows the whole design and the auto-save that the new step
        // asks for has serialized it between events.
        CQV_MivoAutoSave& autoSave = document->m_UndoManager.m_AutoSave;
        while (scene.mat->HasPendingRedraw() || autoSave.m_nSlicedFlags != 0)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double end = ui.Stop(), longest = ui.Longest();
        gaps.push_back(longest);
        opens.push_back(end);
        double oursLeaves = 0, oursCorners = 0;
        if (imported)
            Measure(scene.page->m_pRoot, oursLeaves, oursCorners);
        // Undo takes it off again (and must: the next open starts from an empty page).
        const bool undone = document->m_UndoManager.Undo() && scene.page->m_pRoot->m_Children.empty();
        Mivo_AutoSaveWaitForWrites();
        double bareLeaves = 0, bareCorners = 0;
        {
            CQV_MivoObjectImporterSvg reader;
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<CQV_MivoObject> tree(reader.ImportFile(CQV_Path(path.c_str()), 0));
            reads.push_back(double(clock.nsecsElapsed()) / 1e9);
            if (tree)
                Measure(tree.get(), bareLeaves, bareCorners);
        }
        if (!undone) {
            state.SkipWithError("Undo did not take the opened design off the page");
            break;
        }
        if (!SameShapes(state, oursLeaves, oursCorners, bareLeaves, bareCorners, n))
            break;
        state.SetIterationTime(end);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (state.error_occurred())
        return;
    state.counters["placed_ms"] = BenchRatio::Median(placings) * 1000.0;
    ReportOpen(state, grouped ? "group" : "separate", double(n), opens, reads, gaps);
}
BENCHMARK(BM_ImportOpen)->Apply(OpenSizes);

// File > Open of the same design saved as a project, against the bare project reader
// reading the file into a document of its own: the read on a worker, the page drawn once
// in slices; an open writes no auto-save copy (the file just read is the copy), which
// the benchmark checks along with the shapes and their bounds. placed_ms: until the
// window has the document, before its first drawing.
void BM_ProjectOpen(benchmark::State& state)
{
    QV_KeepFreedMemoryForReuse();
    BenchQtApp(MIVORA_SOURCE_DIR "/resources");
    Mivo_InstallHooks();
    const int n = static_cast<int>(state.range(0));
    const bool grouped = state.range(1) != 0;
    const std::string svg = WritePage(n, grouped);
    const std::string project = svg + ".vesk5";
    {
        RedrawScene maker(std::vector<RedrawShape>{});
        const bool imported = maker.workspace.ImportSvg(CQV_Path(svg.c_str()));
        CQV_MivoVeskV5 format;
        if (!imported || !format.Save(CQV_Path(project.c_str()), maker.workspace.GetCurrentData(),
                                      kMivoVeskSaveBare | kMivoVeskSaveNoPreview)) {
            state.SkipWithError("the design could not be imported and saved as a project");
            return;
        }
        Mivo_AutoSaveWaitForWrites();
    }
    std::vector<double> gaps, opens, reads, placings;
    for (auto _ : state) {
        RedrawScene scene(std::vector<RedrawShape>{});
        BenchUiGaps ui;
        ui.Start();
        const bool opened = scene.workspace.OpenProject(CQV_Path(project.c_str()), 0);
        placings.push_back(ui.Elapsed());
        CQV_MivoData* document = scene.workspace.GetCurrentData();
        while (scene.mat->HasPendingRedraw() || (document && document->m_UndoManager.m_AutoSave.m_nSlicedFlags != 0))
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double end = ui.Stop();
        gaps.push_back(ui.Longest());
        opens.push_back(end);
        double oursLeaves = 0, oursCorners = 0;
        CQV_MivoPage* page = scene.workspace.GetCurrentPage();
        if (opened && page)
            Measure(page->m_pRoot, oursLeaves, oursCorners);
        const bool copyStarted = document && (document->m_UndoManager.m_AutoSave.m_nSlicedFlags != 0 ||
                                              document->m_UndoManager.m_AutoSave.m_IndexPath.FileExists());
        double bareLeaves = 0, bareCorners = 0;
        {
            CQV_MivoData bare(nullptr);
            CQV_MivoVeskReader reader;
            QElapsedTimer clock;
            clock.start();
            const bool read = reader.Load(CQV_Path(project.c_str()), &bare, 0);
            reads.push_back(double(clock.nsecsElapsed()) / 1e9);
            if (read && bare.GetPageCount() > 0)
                Measure(bare.GetPage(0)->m_pRoot, bareLeaves, bareCorners);
        }
        if (copyStarted) {
            state.SkipWithError("the open wrote an auto-save copy");
            break;
        }
        if (!SameShapes(state, oursLeaves, oursCorners, bareLeaves, bareCorners, n))
            break;
        state.SetIterationTime(end);
    }
    std::error_code ec;
    std::filesystem::remove(svg, ec);
    std::filesystem::remove(project, ec);
    if (state.error_occurred())
        return;
    state.counters["placed_ms"] = BenchRatio::Median(placings) * 1000.0;
    ReportOpen(state, grouped ? "project/group" : "project/separate", double(n), opens, reads, gaps);
}
BENCHMARK(BM_ProjectOpen)->Apply(OpenSizes);

}  // namespace import_open_bench
