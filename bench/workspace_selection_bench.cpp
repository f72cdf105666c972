// The longest stretch the UI thread is held by Select All, Deselect All, a zoom step,
// Group of all the objects and Ungroup, their Undo and their Redo (of a group as it stands and of one moved, as an
// import places it), and a move of the pointer over the mat in the real main window
// (the side bar, the menus and the mat all follow) on a page of n objects (10,000,
// 50,000 and 100,000 rectangles, ellipses and polygons over a 12-inch mat), standing
// apart or in one group: a command itself, then each slice of the drawing it leaves
// between events (the hover's outline of the group included). Beside it, the bare cost
// in the same run; the ratio and its growth over the sizes are printed.
// The bare side of Select All counts the objects and measures their box by hand, that of
// the hover finds by hand the object under each place (both sides must agree, and the
// hover's outline must be the one drawn at once, before a ratio is printed); that of the
// zoom and of Ungroup is one cairo drawing of the page, what a redraw of the whole view
// costs.
// Goal: every gap under 100 ms at 50,000 objects.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchPixels.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"
#include "platform/QV_Application.h"
#include "platform/QV_UiGapMeter.h"
#include "toolkit/core/CQV_String.h"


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
        workspace = BenchStartWithNewProject(delegate, app);
        CQV_MivoPage* page = workspace ? workspace->GetCurrentPage() : nullptr;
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
    ~Program() { BenchQuitProgram(workspace, delegate, app, home); }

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
// The UI thread's processor time in the longest command call since the last reset: on a
// shared machine a gap also holds the time the thread waited for a processor.
double& LongestCallProcessorSeconds()
{
    static double s_Longest = 0;
    return s_Longest;
}

double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double HeldSeconds(uint64_t command)
{
    QV_UiGapMeter meter(10);
    const auto start = Clock::now();
    const double processorStart = ThreadProcessorSeconds();
    QV_SendMainMenuCommand(command);
    LongestCallProcessorSeconds() = std::max(LongestCallProcessorSeconds(), ThreadProcessorSeconds() - processorStart);
    const double call = std::chrono::duration<double>(Clock::now() - start).count();
    meter.Reset();
    BenchPumpUntil([] { return false; }, 400);
    return std::max(call, meter.GetLargestGapMs() / 1000.0);
}

// The width the side bar's field shows, in inches as the user reads it (-1 without one).
double ShownWidth()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* field = top->findChild<QLineEdit*>("ePsw")) {
            bool ok = false;
            const double value = field->text().remove(" in").toDouble(&ok);
            return ok ? value : -1;
        }
    return -1;
}

// The objects on the page outside its layer folders (a folder's objects counted one by one).
size_t CountPageObjects(const CQV_MivoPage* page)
{
    size_t n = 0;
    for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
        n += o->IsFolder() ? o->m_Children.size() : 1;
    return n;
}

// What Select All shows, found by hand: how many objects there are to select and the
// width (inches) of the box round all their points.
struct BareSelection {
    int64_t count = 0;
    double width = 0;
};

BareSelection BareSelect(const Program& program)
{
    double left = 1e300, right = -1e300;
    for (const mat_scene::RedrawShape& s : program.shapes)
        for (size_t i = 0; i + 1 < s.xy.size(); i += 2) {
            left = std::min(left, s.xy[i]);
            right = std::max(right, s.xy[i]);
        }
    return {program.asOneGroup ? 1 : int64_t(program.shapes.size()), (right - left) / 96.0};
}

// Whether a place (1/96 inch) lies inside one of the objects, found by hand: each
// object's box, then its points as a polygon (a ray crossing count).
bool BareFind(const Program& program, double x, double y)
{
    for (const mat_scene::RedrawShape& s : program.shapes) {
        const size_t n = s.xy.size() / 2;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = s.xy[2 * i], yi = s.xy[2 * i + 1], xj = s.xy[2 * j], yj = s.xy[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        if (inside)
            return true;
    }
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

// Whether the mat, once its pending drawing is done, shows what a full redraw of the same
// view shows (up to one pixel in 10,000 off by antialiasing); when not, the state says so.
bool ShowsFullRedraw(benchmark::State& state, CQV_MivoControlMatUI& mat)
{
    mat.FinishPendingRedraw();
    mat.GetOffscreenLayer().Flush();
    const std::vector<uint32_t> shown = bench_pixels::Snapshot(mat.GetOffscreenLayer().GetSurface());
    mat.UpdateView(QV_MAT_UPDATE_MAT);
    mat.GetOffscreenLayer().Flush();
    const std::vector<uint32_t> full = bench_pixels::Snapshot(mat.GetOffscreenLayer().GetSurface());
    return bench_pixels::SamePicture(state, shown, full, 16, 1e-4);
}

// Each command in turn; the bare side is one cairo drawing of the page, what a redraw of
// the whole view costs. The mat's picture afterwards is checked against a full redraw.
void RunCommands(benchmark::State& state, const char* series, const std::vector<uint64_t>& commands,
                 bool group = false)
{
    Program& program = Shared(int(state.range(0)), group);
    if (!program.workspace || !program.workspace->GetCurrentPage()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    BenchRatio ratio;
    LongestCallProcessorSeconds() = 0;
    for (auto _ : state) {
        double held = 0;
        for (uint64_t code : commands)
            held = std::max(held, HeldSeconds(code));
        ratio.RecordOurs(held);
        ratio.Bare([&] { BareDraw(program); });
        state.SetIterationTime(held);
    }
    CQV_MivoControlMatUI* mat = program.workspace->GetMatControl();
    if (!mat) {
        state.SkipWithError("the main window has no mat");
        return;
    }
    if (!ShowsFullRedraw(state, *mat))
        return;
    state.counters["gap_max_ms"] = ratio.LastOurs() * 1000.0;
    state.counters["call_cpu_max_ms"] = LongestCallProcessorSeconds() * 1000.0;
    ratio.Report(state, series, double(state.range(0)));
}

// Select All then Deselect All; the bare side counts the objects and measures their
// box, and both give the same count and the width the side bar shows.
void RunSelection(benchmark::State& state, const char* series, bool group)
{
    Program& program = Shared(int(state.range(0)), group);
    if (!program.workspace || !program.workspace->GetCurrentPage()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    CQV_MivoPage* page = program.workspace->GetCurrentPage();
    BenchRatio ratio;
    int64_t selected = 0;
    double shown = 0;
    bool cleared = true;
    BareSelection bare;
    LongestCallProcessorSeconds() = 0;
    for (auto _ : state) {
        double held = HeldSeconds(QV_FourCC("sall"));
        selected = page->m_Selection.GetCount();
        shown = ShownWidth();
        held = std::max(held, HeldSeconds(QV_FourCC("mDsl")));
        cleared = cleared && page->m_Selection.GetCount() == 0;
        ratio.RecordOurs(held);
        ratio.Bare([&] { bare = BareSelect(program); });
        state.SetIterationTime(held);
    }
    if (!cleared) {
        state.SkipWithError("Deselect All left objects selected");
        return;
    }
    if (!BenchRatio::SameResult(state, "objects selected", double(selected), double(bare.count)) ||
        !BenchRatio::SameResult(state, "the width shown (inches)", shown, bare.width, 1e-3))
        return;
    state.counters["gap_max_ms"] = ratio.LastOurs() * 1000.0;
    state.counters["call_cpu_max_ms"] = LongestCallProcessorSeconds() * 1000.0;
    ratio.Report(state, series, double(state.range(0)));
}

void BM_SelectAllAndDeselectAll(benchmark::State& state) { RunSelection(state, "select", false); }

void BM_SelectAllOfOneGroup(benchmark::State& state) { RunSelection(state, "select group", true); }

// The main window made smaller and larger again as a user drags its corner: each resize
// and the events it leaves (the mat's slices), the longest gap of them; the bare side is
// one cairo drawing of the page. Afterwards the mat must show what a full redraw of the
// same view shows, pixel for pixel (up to one pixel in 10,000 off by antialiasing).
void BM_ResizeMainWindow(benchmark::State& state)
{
    Program& program = Shared(int(state.range(0)), state.range(1) != 0);
    auto* window = program.app ? static_cast<QWidget*>(program.app->GetMainWindow()) : nullptr;
    CQV_MivoControlMatUI* mat = program.workspace ? program.workspace->GetMatControl() : nullptr;
    if (!window || !mat || !program.workspace->GetCurrentPage()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    // Both above the window's least size (its height is 695 at least).
    const QSize large(1280, 900), small(1160, 810);
    auto resizeTo = [&](const QSize& size) {
        QV_UiGapMeter meter(10);
        const auto start = Clock::now();
        window->resize(size);
        const double call = std::chrono::duration<double>(Clock::now() - start).count();
        meter.Reset();
        BenchPumpUntil([] { return false; }, 400);
        return std::max(call, meter.GetLargestGapMs() / 1000.0);
    };
    resizeTo(large);
    BenchRatio ratio;
    for (auto _ : state) {
        const double smaller = resizeTo(small);
        const double held = std::max(smaller, resizeTo(large));
        ratio.RecordOurs(held);
        ratio.Bare([&] { BareDraw(program); });
        state.SetIterationTime(held);
    }
    if (window->size() != large) {
        state.SkipWithError("the main window did not take the size asked for");
        return;
    }
    if (!ShowsFullRedraw(state, *mat))
        return;
    state.counters["gap_max_ms"] = ratio.LastOurs() * 1000.0;
    ratio.Report(state, state.range(1) ? "resize group" : "resize", double(state.range(0)));
}
BENCHMARK(BM_ResizeMainWindow)
    ->ArgsProduct({{10000, 50000, 100000}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The outline the mat shows while the pointer is over the group, drawn at once on the
// shown layer as one loop over the group's children: what the hover picture must be.
std::vector<uint32_t> DirectHoverPicture(CQV_MivoControlMatUI& mat, CQV_MivoObject* group)
{
    CQV_MivoGfxContext& offscreen = mat.GetOffscreenLayer();
    mat.GetObjectsLayer().DrawContext(offscreen, 0, 0);
    mat.DrawSelectionFrame(offscreen);
    offscreen.SaveState();
    mat.ApplyViewTransform(offscreen);
    const CQV_Color colour = group->m_LayerColor;
    group->Draw(offscreen, 0x5015, nullptr, &colour);
    offscreen.RestoreState();
    mat.DrawRulerOverlay(false);
    offscreen.Flush();
    return bench_pixels::Snapshot(offscreen.GetSurface());
}

// The pointer over the group, from one of its objects to another and off it: each move
// finds what is under the pointer and shows the hover, its outline drawn in slices
// between events (the gaps those leave count); the first iteration draws the outline,
// the others show the one kept. Once drawn, the picture must be the outline drawn at once.
void BM_HoverOverOneGroup(benchmark::State& state)
{
    Program& program = Shared(int(state.range(0)), true);
    CQV_MivoControlMatUI* mat = program.workspace ? program.workspace->GetMatControl() : nullptr;
    CQV_MivoPage* page = program.workspace ? program.workspace->GetCurrentPage() : nullptr;
    if (!mat || !page || page->m_pRoot->m_Children.empty()) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    CQV_MivoObject* group = page->m_pRoot->m_Children.back();
    auto moveTo = [&](double ux, double uy) {
        double vx = 0, vy = 0;
        mat->DocumentToView(&vx, &vy, ux / 96.0, uy / 96.0);
        QV_UiGapMeter meter(10);
        const auto start = Clock::now();
        mat->OnViewMouseMove(long(vx), long(vy), 0);
        const double call = std::chrono::duration<double>(Clock::now() - start).count();
        meter.Reset();
        BenchPumpUntil([&] { return !mat->IsHoverOutlinePending(); }, 20000);
        return std::max(call, meter.GetLargestGapMs() / 1000.0);
    };
    // The middle of an object's points (inside it, the shapes being convex), then a place
    // off the page, six times.
    std::vector<std::pair<double, double>> places;
    for (size_t k = 0; k < 6; ++k) {
        const mat_scene::RedrawShape& s = program.shapes[(k * 7919) % program.shapes.size()];
        double mx = 0, my = 0;
        for (size_t i = 0; i + 1 < s.xy.size(); i += 2) {
            mx += s.xy[i];
            my += s.xy[i + 1];
        }
        const double points = double(s.xy.size() / 2);
        places.emplace_back(mx / points, my / points);
        places.emplace_back(-2000, -2000);
    }
    BenchRatio ratio;
    int ours = 0, bare = 0;
    double worst = 0;
    std::vector<uint32_t> shown, direct;
    for (auto _ : state) {
        double held = 0;
        ours = 0;
        for (const auto& [x, y] : places) {
            held = std::max(held, moveTo(x, y));
            ours += mat->GetHoverObject() == group;
            if (shown.empty() && mat->GetHoverObject() == group) {
                mat->GetOffscreenLayer().Flush();
                shown = bench_pixels::Snapshot(mat->GetOffscreenLayer().GetSurface());
                direct = DirectHoverPicture(*mat, group);
            }
        }
        worst = std::max(worst, held);
        ratio.RecordOurs(held);
        ratio.Bare([&] {
            bare = 0;
            for (const auto& [x, y] : places)
                bare += BareFind(program, x, y);
        });
        state.SetIterationTime(held);
    }
    if (!BenchRatio::SameResult(state, "places over an object", ours, bare) ||
        !bench_pixels::SamePicture(state, shown, direct, 2, 1e-4))
        return;
    state.counters["gap_max_ms"] = worst * 1000.0;
    ratio.Report(state, "hover", double(state.range(0)));
}

// What one round of a command, its Undo and its Redo held the UI thread for, and the
// page's objects after each; shown is the width the side bar shows of the page's one
// object (selected by Select All) after whichever step leaves one.
struct Round {
    std::array<double, 3> held{};
    std::array<size_t, 3> count{};
    double shown = -1;
};

// Select All, the command, then Undo and Redo with nothing selected; an Undo after it,
// untimed, gives the page back for the next round.
Round RunRound(CQV_MivoPage* page, uint64_t command)
{
    Round round;
    HeldSeconds(QV_FourCC("sall"));
    int k = 0;
    for (uint64_t step : {command, QV_FourCC("undV"), QV_FourCC("redV")}) {
        round.held[k] = HeldSeconds(step);
        round.count[k] = CountPageObjects(page);
        if (round.count[k] == 1) {
            HeldSeconds(QV_FourCC("sall"));
            round.shown = ShownWidth();
        }
        HeldSeconds(QV_FourCC("mDsl"));
        ++k;
    }
    HeldSeconds(QV_FourCC("undV"));
    HeldSeconds(QV_FourCC("mDsl"));
    return round;
}

// One round's command, undo and redo times, each beside one cairo drawing of the page.
void RecordRound(benchmark::State& state, const Program& program, const std::array<BenchRatio*, 3>& ratios,
                 const std::array<double, 3>& held)
{
    for (size_t k = 0; k < ratios.size(); ++k) {
        ratios[k]->RecordOurs(held[k]);
        ratios[k]->Bare([&] { BareDraw(program); });
    }
    state.SetIterationTime(std::max({held[0], held[1], held[2]}));
}

// The medians of the undo and the redo, their ratios to the bare side and their growth.
void ReportUndoAndRedo(benchmark::State& state, const std::string& series, BenchRatio& undo, BenchRatio& redo)
{
    for (auto [name, times] : {std::pair{"undo", &undo}, {"redo", &redo}}) {
        const std::string key = name;
        state.counters[key + "_ms"] = times->MedianOurs() * 1000.0;
        state.counters[key + "_ratio"] = times->MedianOurs() / BenchRatio::Median(times->BareTimes());
        BenchRatio::ReportGrowth(state, series + key, state.range(0), times->MedianOurs(), (key + "_growth").c_str());
    }
}

// Rounds of the command (Group or Ungroup), its Undo and its Redo, timed beside one
// cairo drawing of the page each; the page must hold the objects expected after each,
// and the one object left by one of them must show as wide as the box of all the
// shapes' points.
void RunRegroupRounds(benchmark::State& state, const Program& program, uint64_t command,
                      const std::array<double, 3>& expected, const std::string& series)
{
    CQV_MivoPage* page = program.workspace->GetCurrentPage();
    const std::string oursName = series.substr(series.rfind(' ') + 1) + "_ms";  // the ratio keeps the pointer
    BenchRatio ours(oursName.c_str(), "bare_ms");
    BenchRatio undo("undo_ms", "bare_ms"), redo("redo_ms", "bare_ms");
    Round round;
    LongestCallProcessorSeconds() = 0;
    for (auto _ : state) {
        round = RunRound(page, command);
        RecordRound(state, program, {&ours, &undo, &redo}, round.held);
    }
    const char* after[] = {"objects after the command", "objects after its undo", "objects after its redo"};
    for (size_t k = 0; k < expected.size(); ++k)
        if (!BenchRatio::SameResult(state, after[k], double(round.count[k]), expected[k]))
            return;
    if (!BenchRatio::SameResult(state, "the width of the group (inches)", round.shown, BareSelect(program).width, 1e-3))
        return;
    ReportUndoAndRedo(state, series.substr(0, series.rfind(' ') + 1), undo, redo);
    state.counters["call_cpu_max_ms"] = LongestCallProcessorSeconds() * 1000.0;
    ours.Report(state, series.c_str(), double(state.range(0)));
}

// Select All of the imported group, then Ungroup (the objects join the page one by one),
// then Undo, which gives the group back, and Redo, which takes it apart again (an Undo
// after it, untimed, gives the group back for the next round); the bare side is one
// cairo drawing of the page, what a redraw of the whole view costs. All must leave the
// page as the count says: n objects after the ungroup and the redo, one after the undo,
// whose group the side bar shows as wide as the box of all the shapes' points. Moved,
// the group holds a move of 3 inches each way not yet handed down to its shapes, as an
// import places it.
void RunUngroupOneGroup(benchmark::State& state, bool moved)
{
    Program& program = Shared(int(state.range(0)), true);
    CQV_MivoPage* page = program.workspace ? program.workspace->GetCurrentPage() : nullptr;
    CQV_MivoObject* group = nullptr;
    for (CQV_MivoObject* o : page ? page->m_pRoot->m_Children : std::vector<CQV_MivoObject*>{})
        for (CQV_MivoObject* c : o->IsFolder() ? o->m_Children : std::vector<CQV_MivoObject*>{o})
            if (!group && c->IsGroup())
                group = c;
    if (!group) {
        state.SkipWithError("the main window or its group is not there");
        return;
    }
    struct Moved {
        CQV_MivoObject* group;
        double by;
        Moved(CQV_MivoObject* g, double inches) : group(g), by(inches) { Move(by); }
        ~Moved() { Move(-by); }
        void Move(double d) const
        {
            if (d != 0) {
                group->Translate(kMivoXfStore, d, d);
                group->UpdateBounds();
            }
        }
    } place(group, moved ? 3.0 : 0.0);
    const double n = double(program.shapes.size());
    RunRegroupRounds(state, program, QV_FourCC("mObu"), {n, 1, n}, moved ? "moved ungroup" : "ungroup");
}

// Select All of the separate objects, then Group, its Undo, which gives the objects back
// in their places, and its Redo, which makes the same group of them (an Undo after it,
// untimed, gives the objects back for the next round); the bare side is one cairo
// drawing of the page. The page must hold one object after the group and its redo, n
// after the undo, and the group given back must be as wide as the box of all the
// shapes' points.
void BM_GroupAllObjects(benchmark::State& state)
{
    Program& program = Shared(int(state.range(0)), false);
    CQV_MivoPage* page = program.workspace ? program.workspace->GetCurrentPage() : nullptr;
    if (!page) {
        state.SkipWithError("the main window or its page is not there");
        return;
    }
    const double n = double(program.shapes.size());
    RunRegroupRounds(state, program, QV_FourCC("mObg"), {1, n, 1}, "group");
}

void BM_UngroupOneGroup(benchmark::State& state) { RunUngroupOneGroup(state, false); }
void BM_UngroupOneMovedGroup(benchmark::State& state) { RunUngroupOneGroup(state, true); }

void BM_ZoomInAndOut(benchmark::State& state)
{
    RunCommands(state, "zoom", {QV_FourCC("mZmi"), QV_FourCC("mZmi"), QV_FourCC("mZmo"), QV_FourCC("mZmo")});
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
BENCHMARK(BM_HoverOverOneGroup)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UngroupOneGroup)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UngroupOneMovedGroup)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupAllObjects)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomInAndOut)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
