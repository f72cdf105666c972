// The opening of the cut window in the real program for the cutters whose preview draws
// the cutter around the mat (a Graphtec roll cutter and the Karto 2) and three others
// (a plain GCC, a CAMEO, an i-Craft), the first time in the process and again: Cutter > Cut... is sent right after the start-up, the
// window is left open for a second (what its preview does once the frame pictures are
// there included) and cancelled. gap_max_ms is the largest gap between the ticks of a
// 10 ms timer on the UI thread from the command to the close, shown_ms the time until
// the window is visible. Goal: no gap over 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"
#include "bench/BenchMainWindow.h"
#include "platform/QV_Application.h"
#include "platform/QV_UiGapMeter.h"


namespace {

using Clock = std::chrono::steady_clock;

QWidget* VisibleCutWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QTabWidget*>("tbCt") && w->findChild<QPushButton*>("bCut"))
            return w;
    return nullptr;
}

// The program with a new project, started in a home folder of its own.
struct CutProgram {
    CutProgram()
    {
        BenchMainWindowApp<QApplication>(MIVORA_SOURCE_DIR "/resources");
        home = BenchTempHome("mivora-cut-open-bench");
        workspace = BenchStartWithNewProject(delegate, app);
    }
    ~CutProgram() { BenchQuitProgram(workspace, delegate, app, home); }
    std::string home;
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
};

CutProgram& Shared()
{
    static auto* s_pProgram = new CutProgram();
    return *s_pProgram;
}

template <class Cutter>
void BM_OpenCutWindow(benchmark::State& state)
{
    CutProgram& program = Shared();
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    if (!program.workspace || !list) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto* cutter = new Cutter();
    list->Add(cutter);
    list->SetCurrent(cutter);
    QV_UiGapMeter meter(10);
    double gap = 0, shownMs = 0;
    bool shown = false;
    for (auto _ : state) {
        meter.Reset();
        const Clock::time_point start = Clock::now();
        Clock::time_point seen{};
        // The window runs its own loop: it is looked for, left open a second and
        // cancelled from a timer.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* window = VisibleCutWindow();
            if (!window)
                return;
            if (seen == Clock::time_point{})
                seen = Clock::now();
            if (Clock::now() - seen < std::chrono::seconds(1))
                return;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == "Cancel" && button->isVisible()) {
                    button->click();
                    break;
                }
        });
        watch.start();
        QV_SendMainMenuCommand(QV_FourCC("mCut"));
        BenchPumpUntil([&] { return seen != Clock::time_point{} && !VisibleCutWindow(); }, 20000);
        watch.stop();
        gap = std::max(gap, meter.GetLargestGapMs());
        shown = seen != Clock::time_point{};
        shownMs = std::max(shownMs, std::chrono::duration<double, std::milli>(seen - start).count());
        state.SetIterationTime(std::chrono::duration<double>(seen - start).count());
    }
    if (!shown) {
        state.SkipWithError("the cut window did not show");
        return;
    }
    state.counters["gap_max_ms"] = gap;
    state.counters["shown_ms"] = shownMs;
    state.counters["pictures_ready"] = CQV_MivoControlCutPreview_Cutter::PicturesReady() ? 1 : 0;
}

} // namespace

// The first opening of each, then three more.
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_Graphtec)->Name("first/graphtec")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_DovrelKarto2)->Name("first/karto2")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_Gcc)->Name("first/gcc")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_SilhouetteCameo)->Name("first/cameo")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_GccICraft)->Name("first/icraft")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_Graphtec)->Name("again/graphtec")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCutWindow, CQV_MivoCutter_DovrelKarto2)->Name("again/karto2")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
