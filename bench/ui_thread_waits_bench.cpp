// The longest stretch the UI thread is held, in the real main window, by three things
// that once did file or drawing work on it:
// - File > Import of a PDF of two pages whose cross-reference names an object just
//   under the format's limit, from the command until the page window shows (the page
//   count), and from a click on Cancel during the count until the import has returned;
//   beside both the bare count of the same file on this thread;
// - an effect window (Barrel) opened over one selected outline of n points (250,000,
//   500,000, 1,000,000) until it shows; beside it the bare copy of the page that Undo
//   keeps, written on this thread;
// - OK in the Lattice window over that outline (a distortion refuses so many points),
//   from the click until the window has gone and the page is drawn (with the copies of
//   the page Undo and Redo keep); beside it the bare copy of the page before the effect, written on this thread, whose bytes the
//   copy OK left for Undo must equal;
// - the arrival of the worker's picture of that outline's stroke, from the mat's
//   first drawing of it until the picture shows; beside it one whole redraw of the
//   mat, whose objects layer the mat's must equal, pixel for pixel;
// - a move of the main window with that outline on the mat, the move and the events
//   it leaves; beside it one whole redraw of the mat. The mat's picture after the
//   moves must be the one it had, pixel for pixel.
// Goal: every gap under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchPixels.h"
#include "bench/BenchRatio.h"
#include "platform/QV_UiGapMeter.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication* App() { return BenchMainWindowApp<QApplication>(MIVORA_SOURCE_DIR "/resources"); }

// Height of the wave at t (0 .. 1 across the mat), in units.
double WaveY(double t) { return (4 + 2.5 * std::sin(t * 400 * M_PI) * std::cos(t * 3)) * 96; }

// A wave of n points across an 8-inch mat, open, stroked.
CQV_MivoObjectShape* Wave(int n)
{
    auto* wave = new CQV_MivoObjectShape();
    CQV_MivoPathList& path = wave->m_PathList;
    path.MoveTo(0, 96, WaveY(0));
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / double(n - 1);
        path.LineTo((1 + 7 * t) * 96, WaveY(t));
    }
    path.EndPath(0);
    path.UpdateBounds();
    wave->RecomputeBounds();
    return wave;
}

// A file of two pages, its cross-reference updated with one object numbered 8,388,606.
std::string WriteSlowPdf(const std::string& path)
{
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        "<< /Length 24 >>\nstream\n0 0 1 rg 20 20 60 40 re f\nendstream",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 6 0 R >>",
        "<< /Length 24 >>\nstream\n0 0 1 rg 20 20 70 40 re f\nendstream",
    };
    std::string text = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(text.size());
        text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    char line[32];
    const size_t xref = text.size();
    text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        text += line;
    }
    text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    const size_t stray = text.size();
    text += "8388606 0 obj\n<< /Stray true >>\nendobj\n";
    const size_t update = text.size();
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", stray);
    text += "xref\n8388606 1\n" + std::string(line) + "trailer\n<< /Size 8388607 /Root 1 0 R /Prev " +
            std::to_string(xref) + " >>\nstartxref\n" + std::to_string(update) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The program with a new project, its window shown.
struct Program {
    Program()
    {
        App();
        home = BenchTempHome("mivora-ui-waits-bench");
        workspace = BenchStartWithNewProject(delegate, app);
        if (auto* window = static_cast<QWidget*>(app ? app->GetMainWindow() : nullptr)) {
            window->setGeometry(40, 40, 1280, 860);
            window->show();
        }
        BenchPumpUntil([] { return false; }, 300);
    }
    ~Program() { BenchQuitProgram(workspace, delegate, app, home); }
    CQV_MivoPage* Page() const { return workspace ? workspace->GetCurrentPage() : nullptr; }

    std::string home;
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
};

// The shown dialog with that button, or null.
QPushButton* ShownButton(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* button = w->findChild<QPushButton*>(name); button && button->isVisible())
                return button;
    return nullptr;
}

// Runs `start`; from then until a window shows `button` the largest gap between the
// 10 ms ticks of the loop; then the button is clicked.
double HeldUntilShown(const std::function<void()>& start, const char* button, const char* marker)
{
    QV_UiGapMeter meter(10);
    double held = -1;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (held >= 0)
            return;
        QPushButton* shown = ShownButton(marker);
        if (!shown)
            return;
        held = meter.GetLargestGapMs() / 1000.0;
        if (QPushButton* close = ShownButton(button))
            close->click();
    });
    poll.start();
    meter.Reset();
    start();
    BenchPumpUntil([&] { return held >= 0 && !QApplication::activeModalWidget(); }, 60000);
    return held;
}

void BM_ImportPdfUntilItsPageWindow(benchmark::State& state)
{
    Program program;
    if (!program.Page()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    const std::string path = WriteSlowPdf(program.home + "/slow.pdf");
    BenchRatio ratio("gap_ms", "count_ms");
    int64_t pages = 0;
    for (auto _ : state) {
        const double held = HeldUntilShown(
            [&] { program.workspace->DispatchChosenImport(CQV_Path(path.c_str())); }, "bCancel", "bNxt");
        if (held < 0) {
            state.SkipWithError("the page window did not show");
            return;
        }
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        ratio.Bare([&] { pages = CQV_MivoObjectImporterPdf().CountPages(CQV_Path(path.c_str())); });
    }
    if (pages != 2) {
        state.SkipWithError("the bare count is not 2 pages");
        return;
    }
    ratio.Report(state);
}

// The same import cancelled in its progress window while the pages are counted: the time
// from the click on Cancel until the import has returned.
void BM_CancelPdfPageCount(benchmark::State& state)
{
    Program program;
    if (!program.Page()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    const std::string path = WriteSlowPdf(program.home + "/slow.pdf");
    BenchRatio ratio("cancel_ms", "count_ms");
    for (auto _ : state) {
        Clock::time_point clicked{};
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (clicked != Clock::time_point{})
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName().contains("Progress"))
                    if (auto* cancel = w->findChild<QPushButton*>("bCancel"); cancel && cancel->isVisible()) {
                        clicked = Clock::now();
                        cancel->click();
                        return;
                    }
        });
        poll.start();
        const bool imported = program.workspace->DispatchChosenImport(CQV_Path(path.c_str()));
        const auto returned = Clock::now();
        poll.stop();
        if (imported || clicked == Clock::time_point{}) {
            state.SkipWithError("the count was not cancelled in its progress window");
            return;
        }
        const double took = std::chrono::duration<double>(returned - clicked).count();
        ratio.RecordOurs(took);
        state.SetIterationTime(took);
        ratio.Bare([&] { CQV_MivoObjectImporterPdf().CountPages(CQV_Path(path.c_str())); });
    }
    ratio.Report(state);
}

void BM_OpenEffectWindowOverALongOutline(benchmark::State& state)
{
    Program program;
    CQV_MivoPage* page = program.Page();
    if (!page) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    CQV_MivoObjectShape* wave = Wave(int(state.range(0)));
    page->AddObject(wave, 0, nullptr);
    program.workspace->UpdateMatView(0);
    BenchPumpUntil([] { return false; }, 300);
    BenchRatio ratio("gap_ms", "page_copy_ms");
    for (auto _ : state) {
        page->m_Selection.Clear();
        page->m_Selection.Add(wave, false, false);
        const double held = HeldUntilShown([] { QV_SendMainMenuCommand(QV_FourCC("mOBr")); }, "bCancel", "bUpd");
        if (held < 0) {
            state.SkipWithError("the effect window did not show");
            return;
        }
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        ratio.Bare([&] {
            std::unique_ptr<CQV_UndoAction_Mivo> copy(program.workspace->NewUndoAction(CQV_String("copy"), 0));
            if (copy)
                copy->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
        });
    }
    ratio.Report(state, "effect window", double(state.range(0)));
}

// The bytes of a file, or "(unread)".
std::string FileBytes(const CQV_Path& path)
{
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in)
        return "(unread)";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_EffectOkOverALongOutline(benchmark::State& state)
{
    Program program;
    CQV_MivoPage* page = program.Page();
    CQV_MivoData* document = program.workspace ? program.workspace->GetCurrentData() : nullptr;
    if (!page || !document) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    page->AddObject(Wave(int(state.range(0))), 0, nullptr);
    program.workspace->UpdateMatView(0);
    BenchPumpUntil([] { return false; }, 300);
    BenchRatio ratio("gap_ms", "page_copy_ms");
    for (auto _ : state) {
        // Undo made the page again: the wave is its last leaf.
        CQV_MivoObject* leaf = page->m_pRoot;
        while (!leaf->m_Children.empty())
            leaf = leaf->m_Children.back();
        page->m_Selection.Clear();
        page->m_Selection.Add(leaf, false, false);
        // The bare copy of the page as OK finds it.
        std::string bare;
        ratio.Bare([&] {
            std::unique_ptr<CQV_UndoAction_Mivo> copy(program.workspace->NewUndoAction(CQV_String("copy"), 0));
            if (copy) {
                copy->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
                bare = FileBytes(copy->m_UndoFile);
            }
        });
        QV_UiGapMeter meter(10);
        bool clicked = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (clicked || !ShownButton("bPrv"))
                return;
            if (QPushButton* ok = ShownButton("bOk")) {
                clicked = true;
                meter.Reset();
                ok->click();
            }
        });
        poll.start();
        QV_SendMainMenuCommand(QV_FourCC("mOLt"));
        BenchPumpUntil([&] { return clicked && !QApplication::activeModalWidget(); }, 60000);
        poll.stop();
        BenchPumpUntil([] { return false; }, 300);
        const double held = meter.GetLargestGapMs() / 1000.0;
        auto* step = static_cast<CQV_UndoAction_Mivo*>(document->m_UndoManager.GetUndoAction());
        if (!clicked || !step || !step->IsSnapshot()) {
            state.SkipWithError("OK in the Lattice window left no step");
            return;
        }
        if (FileBytes(step->m_UndoFile) != bare) {
            state.SkipWithError("the copy OK kept for Undo is not the bare copy of the page");
            return;
        }
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        // The wave again, for the next run.
        QV_SendMainMenuCommand(QV_FourCC("undV"));
        BenchPumpUntil([] { return false; }, 300);
    }
    ratio.Report(state, "effect ok", double(state.range(0)));
}

void BM_OutlinePictureArrives(benchmark::State& state)
{
    Program program;
    CQV_MivoPage* page = program.Page();
    CQV_MivoControlMatUI* mat = program.workspace ? program.workspace->GetMatControl() : nullptr;
    if (!page || !mat) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    BenchRatio ratio("gap_ms", "redraw_ms");
    size_t unitsDrawn = 0;  // by the mat from its first drawing until the picture shows
    for (auto _ : state) {
        // A wave of its own each time: its stroke's picture is drawn anew.
        CQV_MivoObjectShape* wave = Wave(int(state.range(0)));
        page->AddObject(wave, 0, nullptr);
        program.workspace->UpdateMatView(0);
        QV_UiGapMeter meter(10);
        meter.Reset();
        const size_t units = mat->GetDrawnUnitCount();
        BenchPumpUntil([&] { return mat->GetPendingStrokeCount() == 0; }, 120000);
        BenchPumpUntil([] { return false; }, 100);
        const double held = meter.GetLargestGapMs() / 1000.0;
        unitsDrawn += mat->GetDrawnUnitCount() - units;
        mat->FinishPendingRedraw();
        const std::vector<uint32_t> shown = bench_pixels::Snapshot(mat->GetObjectsLayer().GetSurface());
        ratio.Bare([&] {
            mat->UpdateView(QV_MAT_UPDATE_MAT);
            mat->GetOffscreenLayer().Flush();
        });
        mat->FinishPendingRedraw();
        const std::vector<uint32_t> whole = bench_pixels::Snapshot(mat->GetObjectsLayer().GetSurface());
        if (!bench_pixels::SamePicture(state, shown, whole, 0, 0))
            return;
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
        page->m_Selection.Clear();
        page->DeleteLayer(wave, nullptr, nullptr);
        program.workspace->UpdateMatView(0);
        BenchPumpUntil([] { return false; }, 100);
    }
    state.counters["units_drawn"] = double(unitsDrawn);
    ratio.Report(state, "picture arrives", double(state.range(0)));
}

void BM_MoveMainWindowOverALongOutline(benchmark::State& state)
{
    Program program;
    CQV_MivoPage* page = program.Page();
    auto* window = static_cast<QWidget*>(program.app ? program.app->GetMainWindow() : nullptr);
    CQV_MivoControlMatUI* mat = program.workspace ? program.workspace->GetMatControl() : nullptr;
    if (!page || !window || !mat) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    page->AddObject(Wave(int(state.range(0))), 0, nullptr);
    program.workspace->UpdateMatView(0);
    BenchPumpUntil([] { return false; }, 300);
    mat->FinishPendingRedraw();
    mat->GetOffscreenLayer().Flush();
    const std::vector<uint32_t> before = bench_pixels::Snapshot(mat->GetOffscreenLayer().GetSurface());
    auto moveTo = [&](const QPoint& to) {
        QV_UiGapMeter meter(10);
        const auto start = Clock::now();
        window->move(to);
        const double call = std::chrono::duration<double>(Clock::now() - start).count();
        meter.Reset();
        BenchPumpUntil([] { return false; }, 300);
        return std::max(call, meter.GetLargestGapMs() / 1000.0);
    };
    BenchRatio ratio("gap_ms", "redraw_ms");
    const uint64_t composed = mat->GetScenesComposed();
    for (auto _ : state) {
        const double held = std::max(moveTo(QPoint(160, 100)), moveTo(QPoint(40, 40)));
        ratio.RecordOurs(held);
        state.SetIterationTime(held);
    }
    state.counters["whole_drawings"] = double(mat->GetScenesComposed() - composed);
    mat->FinishPendingRedraw();
    mat->GetOffscreenLayer().Flush();
    const std::vector<uint32_t> after = bench_pixels::Snapshot(mat->GetOffscreenLayer().GetSurface());
    if (!bench_pixels::SamePicture(state, after, before, 0, 0))
        return;
    ratio.Bare([&] {
        mat->UpdateView(QV_MAT_UPDATE_MAT);
        mat->GetOffscreenLayer().Flush();
    });
    ratio.Report(state, "move", double(state.range(0)));
}

} // namespace

BENCHMARK(BM_ImportPdfUntilItsPageWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelPdfPageCount)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// Outlines of 250,000, 500,000 and 1,000,000 points, three runs each.
void LongOutlines(benchmark::internal::Benchmark* b)
{
    b->Arg(250000)->Arg(500000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_OpenEffectWindowOverALongOutline)->Apply(LongOutlines);
BENCHMARK(BM_EffectOkOverALongOutline)->Apply(LongOutlines);
BENCHMARK(BM_OutlinePictureArrives)->Apply(LongOutlines);
BENCHMARK(BM_MoveMainWindowOverALongOutline)->Apply(LongOutlines);
