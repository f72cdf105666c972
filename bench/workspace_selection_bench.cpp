// The longest stretch the UI thread is held by Select All, Deselect All and a zoom step
// in the real main window (the side bar, the menus and the mat all follow) on a page of
// n separate objects (10,000, 50,000 and 100,000 rectangles, ellipses and polygons over
// a 12-inch mat): the command itself, then each slice of the redraw it leaves between
// events. Beside it, bare cairo drawing the same n paths once into a surface of the
// mat's size in the same run; the ratio and its growth over the sizes are printed.
// Before a ratio is printed the selection is checked: every object after Select All,
// none after Deselect All, and the side bar's width field showing the selection's. The
// objects stand apart, or in one group as an import leaves them.
// Goal: every gap under 100 ms at 50,000 objects.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"
#include "platform/QV_Application.h"
#include "platform/QV_UiGapMeter.h"
#include "toolkit/core/CQV_String.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

QApplication* App() { return BenchMainWindowApp<QApplication>(MIVORA_SOURCE_DIR "/resources"); }

// The program with a new project whose page holds the objects (or one group of them, as
// an import leaves them), its window shown.
struct Program {
    Program(int n, bool group) : count(n), asOneGroup(group), shapes(mat_scene::MakeRedrawPage(n))
    {
        App();
        home = BenchTempHome("mivora-selection-bench");
        delegate = std::make_unique<CQV_MivoAppDelegate>();
        app = std::make_unique<QV_Application>(delegate.get());
        app->DidFinishLaunching();
        BenchPumpUntil([&] { return app->IsWorkspaceRunning(); }, 60000);
        workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate->GetWorkspace());
        if (!workspace)
            return;
        QV_SendMainMenuCommand(QV_FourCC("new "));
        BenchPumpUntil([&] { return workspace->GetCurrentPage() != nullptr; }, 10000);
        CQV_MivoPage* page = workspace->GetCurrentPage();
        if (!page)
            return;
        if (asOneGroup) {
            auto* group = new CQV_MivoObjectGroup();
            for (const mat_scene::RedrawShape& s : shapes)
                group->AddChild(mat_scene::MakeRedrawObject(s));
            group->UpdateBounds();
            page->AddObject(group, 0, nullptr);
        } else {
            for (const mat_scene::RedrawShape& s : shapes)
                page->AddObject(mat_scene::MakeRedrawObject(s), 0, nullptr);
        }
        workspace->UpdateMatView(0);
        BenchPumpUntil([] { return false; }, 500);
    }
    ~Program()
    {
        if (workspace)
            workspace->RunExitSequence();
        app.reset();
        delegate.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    int count;
    bool asOneGroup;
    std::vector<mat_scene::RedrawShape> shapes;
    std::string home;
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
};

// One program at a time: the workspace is one per process.
Program& Shared(int n, bool group)
{
    static std::unique_ptr<Program> s_pProgram;
    if (!s_pProgram || s_pProgram->count != n || s_pProgram->asOneGroup != group) {
        s_pProgram.reset();
        s_pProgram = std::make_unique<Program>(n, group);
        static const bool s_Registered = [] { return std::atexit([] { s_pProgram.reset(); }) == 0; }();
        (void)s_Registered;
    }
    return *s_pProgram;
}

// The command, then the events it leaves (the redraw's slices) until the loop is quiet;
// the largest of the command's own time and the gaps that follow.
double HeldSeconds(uint64_t command)
{
    QV_UiGapMeter meter(10);
    const auto start = Clock::now();
    QV_SendMainMenuCommand(command);
    const double call = std::chrono::duration<double>(Clock::now() - start).count();
    meter.Reset();
    BenchPumpUntil([] { return false; }, 400);
    return std::max(call, meter.GetLargestGapMs() / 1000.0);
}

// The side bar's width field shows the selection's width as the user reads it.
bool WidthShown(CQV_MivoWorkspaceDialog5& workspace)
{
    CQV_Rect<double> bounds;
    workspace.GetCurrentPage()->m_Selection.GetBounds(bounds, 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* field = top->findChild<QLineEdit*>("ePsw"))
            return field->text() == QString::number(bounds.Width(), 'f', 3) + " in";
    return false;
}

void BareDraw(const Program& program)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1152, 1152);
    cairo_t* cr = cairo_create(s);
    mat_scene::BareRedraw(cr, program.shapes, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void RunCommands(benchmark::State& state, const char* series, const std::vector<uint64_t>& commands,
                 bool checkSelection, bool group = false)
{
    Program& program = Shared(int(state.range(0)), group);
    if (!program.workspace || !program.workspace->GetCurrentPage()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    CQV_MivoPage* page = program.workspace->GetCurrentPage();
    BenchRatio ratio;
    bool right = true;
    for (auto _ : state) {
        double held = 0;
        for (uint64_t code : commands) {
            held = std::max(held, HeldSeconds(code));
            if (!checkSelection)
                continue;
            const bool all = code == QV_FourCC("sall");
            const int64_t selectable = program.asOneGroup ? 1 : int64_t(program.count);
            right = right && page->m_Selection.GetCount() == (all ? selectable : 0) &&
                    (!all || WidthShown(*program.workspace));
        }
        ratio.RecordOurs(held);
        ratio.Bare([&] { BareDraw(program); });
        state.SetIterationTime(held);
    }
    if (!right) {
        state.SkipWithError("the selection or the side bar is not what the commands leave");
        return;
    }
    state.counters["gap_max_ms"] = ratio.LastOurs() * 1000.0;
    ratio.Report(state, series, double(state.range(0)));
}

void BM_SelectAllAndDeselectAll(benchmark::State& state)
{
    RunCommands(state, "select", {QV_FourCC("sall"), QV_FourCC("mDsl")}, true);
}

void BM_SelectAllOfOneGroup(benchmark::State& state)
{
    RunCommands(state, "select group", {QV_FourCC("sall"), QV_FourCC("mDsl")}, true, true);
}

void BM_ZoomInAndOut(benchmark::State& state)
{
    RunCommands(state, "zoom", {QV_FourCC("mZmi"), QV_FourCC("mZmi"), QV_FourCC("mZmo"), QV_FourCC("mZmo")}, false);
}

} // namespace

BENCHMARK(BM_SelectAllAndDeselectAll)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllOfOneGroup)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomInAndOut)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
