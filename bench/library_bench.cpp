// The library window over one folder of 1,000 and of 10,000 SVG designs, written here
// with the library's index of them: opening the folder, scrolling its grid from top to
// bottom a row at a time while the pictures arrive, and a search matching half of the
// designs. Each is timed beside the bare SQLite query that returns the same rows from
// the same index file in the same run; the ratios and their growth with the size are
// printed, and gui_max_ms is the longest the GUI thread was held at a time: a call the
// benchmark makes as a user's action would, or one event the loop hands out (the goal
// is 50 ms at most); loop_max_ms is the longest single call of processEvents, which may
// hand out several events; list_ms and grid_ms are the thumbnail pane's shares of
// opening a folder (its list, as the form shown, and its grid taking a folder already
// read; the grid is the form shown otherwise), list_open_max_ms the longest hold of
// opening the folder with the list form shown, and direct_ms
// is the folder read and shown in one GUI step instead of on a worker.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoDigiObjects.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The longest time one step held the GUI thread.
struct GuiHold {
    double most = 0;
    template <class F>
    void Step(F&& f)
    {
        const auto start = Clock::now();
        f();
        most = std::max(most, std::chrono::duration<double>(Clock::now() - start).count());
    }
};

// Times every event the loop hands out (not those sent from inside another) into the
// hold being measured.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_nDepth > 0 || !s_pHold)
            return QApplication::notify(receiver, event);
        ++m_nDepth;
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        s_pHold->most = std::max(s_pHold->most, std::chrono::duration<double>(Clock::now() - start).count());
        --m_nDepth;
        return handled;
    }
    static inline GuiHold* s_pHold = nullptr;

private:
    int m_nDepth = 0;
};

// While it lives, the events the loop hands out count into the hold.
struct TimedEvents {
    explicit TimedEvents(GuiHold& hold) { TimedApplication::s_pHold = &hold; }
    ~TimedEvents() { TimedApplication::s_pHold = nullptr; }
};

QApplication* App()
{
    static QApplication* s_pApp = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("MIVORA_RESOURCES", MIVORA_SOURCE_DIR "/resources", 0);
        static int argc = 1;
        static char name[] = "library_bench";
        static char* argv[] = {name, nullptr};
        auto* app = new TimedApplication(argc, argv);
        QV_LoadDefaultStringBundle();
        Mivo_InstallDigiObjectCodec();
        return app;
    }();
    return s_pApp;
}

// A library of n designs in one folder, its index filled, shown in the window.
struct Library {
    explicit Library(int n) : count(n)
    {
        char pattern[] = "/tmp/mivora-library-bench-XXXXXX";
        root = mkdtemp(pattern);
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        for (int role : {kMivo_FolderMyDesigns, kMivo_FolderDesignDownloads, kMivo_FolderFavorites, kMivo_FolderData,
                         kMivo_FolderApplication, kMivo_FolderPartnerDownloads1, kMivo_FolderPartnerDownloads2,
                         kMivo_FolderDeviceTest}) {
            const std::string folder = root + "/role" + std::to_string(role);
            fs::create_directories(folder);
            folders[role] = CQV_Path(folder);
        }
        for (const char* name : {"Library", "Patterns", "Mats"})
            fs::create_directories(root + "/role" + std::to_string(kMivo_FolderApplication) + "/" + name);
        folder = root + "/role" + std::to_string(kMivo_FolderMyDesigns) + "/Big";
        fs::create_directories(folder);
        fs::create_directories(root + "/role" + std::to_string(kMivo_FolderMyDesigns) + "/Small");
        // Every other design's title holds "Rose": the search matches half of them.
        for (int i = 0; i < n; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/d%05d.svg", i);
            std::ofstream(folder + name) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "width=\"20\" height=\"20\"><mivo_meta title=\""
                                         << (i % 2 ? "Leaf " : "Rose ") << i
                                         << "\" category=\"\"/><circle cx=\"10\" cy=\"10\" r=\"" << 2 + i % 8
                                         << "\"/></svg>\n";
        }
        Mivo_CreateFileDatabases(this);
        manager = std::make_unique<CQV_MivoMyLibraryManager_MyLibrary>(nullptr);
        manager->m_pDatabasesOwner = this;
        manager->Load();
        manager->IndexFolder(CQV_Path(folder), false);
        window = std::make_unique<CQV_MivoMyLibraryDialog>(nullptr);
        window->ShowManager(manager.get());
        window->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr, 2165);
        window->ShowWindow(true);
        window->GetDialogImpl()->GetWidget()->resize(900, 600);
        QApplication::processEvents();
        CQV_Path file;
        manager->m_pDatabase->GetFilePath(&file);
        indexFile = file.GetPathString();
        sqlite3_open_v2(indexFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The path column of the folder's rows, as the index wrote it.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT path FROM files WHERE fname = 'd00000.svg'", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            pathColumn = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    ~Library()
    {
        window.reset();
        manager.reset();
        sqlite3_close(db);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    CQV_MivoMyLibraryView_MyLibrary* Design() const { return window->GetDesignView(); }
    CQV_MivoMyLibraryThumbView_MyLibrary* Pane() const
    {
        return static_cast<CQV_MivoMyLibraryThumbView_MyLibrary*>(Design()->GetThumbView());
    }
    CQV_MivoFileEntry* FolderNamed(const char* name) const
    {
        for (CQV_MivoFileEntry* f : manager->m_pMyFolder->m_Folders)
            if (f->m_Name.GetString() && std::string(f->m_Name.GetString()) == name)
                return f;
        return nullptr;
    }
    // The bare query: the rows of the folder (a window of them with a limit), or of a search.
    long Query(const char* sql, const std::string& bind, long limit = -1, long offset = 0)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, bind.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(st) >= 3) {
            sqlite3_bind_int64(st, 2, limit);
            sqlite3_bind_int64(st, 3, offset);
        }
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }

    int count;
    std::string root, folder, indexFile, pathColumn;
    std::unique_ptr<CQV_MivoMyLibraryManager_MyLibrary> manager;
    std::unique_ptr<CQV_MivoMyLibraryDialog> window;
    sqlite3* db = nullptr;
};

std::map<int, std::unique_ptr<Library>>& Libraries()
{
    static auto* s_pLibraries = new std::map<int, std::unique_ptr<Library>>();
    return *s_pLibraries;
}

Library& Shared(int n)
{
    App();
    auto& slot = Libraries()[n];
    if (!slot) {
        slot = std::make_unique<Library>(n);
        // Gone before the toolkit's own statics are: registered after they were made.
        static const bool s_Registered = [] { return std::atexit([] { Libraries().clear(); }) == 0; }();
        (void)s_Registered;
    }
    return *slot;
}

constexpr const char* kFolderRows = "SELECT fname,path,title,flags FROM files WHERE path = ?";
constexpr const char* kWindowRows = "SELECT fname,path,title,flags FROM files WHERE path = ? LIMIT ? OFFSET ?";
constexpr const char* kSearchRows = "SELECT fname,path,title,flags FROM files WHERE title LIKE ? OR keywords LIKE ?";

void Report(benchmark::State& state, BenchRatio& ratio, const char* series, const GuiHold& hold,
            const GuiHold& loop, long rows)
{
    ratio.Report(state, series, double(state.range(0)));
    state.counters["gui_max_ms"] = hold.most * 1000.0;
    state.counters["loop_max_ms"] = loop.most * 1000.0;
    state.counters["rows"] = double(rows);
}

void BM_OpenFolder(benchmark::State& state)
{
    Library& lib = Shared(int(state.range(0)));
    CQV_MivoFileEntry* big = lib.FolderNamed("Big");
    CQV_MivoFileEntry* small = lib.FolderNamed("Small");
    BenchRatio ratio;
    GuiHold hold, loop, listForm;
    long rows = 0;
    double list = 0, grid = 0, whole = 0;
    for (auto _ : state) {
        lib.Design()->OnFolderSelected(small);
        // Read in full by the step below in the last round: to be read again.
        big->DeleteChildren(1);
        // The folder is read on a worker: every turn of the loop until it is filled is a
        // step the GUI thread makes.
        ratio.Ours([&] {
            TimedEvents timed(hold);
            hold.Step([&] { lib.Design()->OnFolderSelected(big); });
            while (lib.manager->GetFolderBeingRead())
                loop.Step([] { QApplication::processEvents(); });
            loop.Step([] { QApplication::processEvents(); });
        });
        ratio.Bare([&] { rows = lib.Query(kFolderRows, lib.pathColumn); });
        state.SetIterationTime(ratio.LastOurs());
        // The same opening with the list form shown (list_open_max_ms).
        lib.Pane()->OnCommand(QV_FourCC("rVwL"), nullptr);
        lib.Design()->OnFolderSelected(small);
        while (lib.manager->GetFolderBeingRead())
            QApplication::processEvents();
        big->DeleteChildren(1);
        {
            TimedEvents timed(listForm);
            listForm.Step([&] { lib.Design()->OnFolderSelected(big); });
            while (lib.manager->GetFolderBeingRead())
                QApplication::processEvents();
            QApplication::processEvents();
        }
        lib.Pane()->OnCommand(QV_FourCC("rVwI"), nullptr);
        // The same folder read and shown in one step on the GUI thread, for comparison
        // (once the small folder is filled: its last turn shows the pane's folder again).
        lib.Design()->OnFolderSelected(small);
        while (lib.manager->GetFolderBeingRead())
            QApplication::processEvents();
        auto direct = Clock::now();
        lib.manager->LoadFolderFiles(big->m_Path, big, nullptr, nullptr);
        lib.Pane()->SetFolder(big);
        whole = std::max(whole, std::chrono::duration<double>(Clock::now() - direct).count());
        // The pane's part alone: the list (as when it is the form shown) and the grid
        // take the folder already read.
        lib.Pane()->OnCommand(QV_FourCC("rVwL"), nullptr);
        QApplication::processEvents();
        auto start = Clock::now();
        lib.Pane()->GetList().SetFolder(big);
        // The view lays out its rows when it next shows them.
        QApplication::processEvents();
        list = std::max(list, std::chrono::duration<double>(Clock::now() - start).count());
        lib.Pane()->OnCommand(QV_FourCC("rVwI"), nullptr);
        start = Clock::now();
        lib.Pane()->GetGrid().SetFolder(big);
        grid = std::max(grid, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["direct_ms"] = whole * 1000.0;
    state.counters["list_open_max_ms"] = listForm.most * 1000.0;
    state.counters["list_ms"] = list * 1000.0;
    state.counters["grid_ms"] = grid * 1000.0;
    if (rows != long(big->m_Files.size()))
        state.SkipWithError("the query and the folder hold different rows");
    Report(state, ratio, "open", hold, loop, rows);
}

void BM_ScrollGrid(benchmark::State& state)
{
    Library& lib = Shared(int(state.range(0)));
    CQV_MivoFileEntry* big = lib.FolderNamed("Big");
    lib.Design()->OnFolderSelected(big);
    while (lib.manager->GetFolderBeingRead())
        QApplication::processEvents();
    CQV_MivoControlMyLibraryThumbnails_MyLibrary& grid = lib.Pane()->GetGrid();
    BenchRatio ratio;
    GuiHold hold, loop;
    long steps = 0;
    for (auto _ : state) {
        const long cell = long(grid.GetCell());
        const long columns = std::max(grid.GetColumns(), 1L);
        const long rowsInView = std::max(grid.GetGridHeight() / std::max(cell, 1L), 1L);
        long contentWidth = 0, contentHeight = 0;
        grid.GetContentSize(&contentWidth, &contentHeight);
        const long lastRow = std::max(contentHeight / std::max(cell, 1L), 1L);
        grid.ScrollTo(0);
        steps = 0;
        ratio.Ours([&] {
            TimedEvents timed(hold);
            for (long row = 0; row <= lastRow; ++row, ++steps) {
                hold.Step([&] { grid.ScrollTo(row * cell); });
                loop.Step([] { QApplication::processEvents(); });
            }
        });
        ratio.Bare([&] {
            for (long row = 0; row <= lastRow; ++row)
                lib.Query(kWindowRows, lib.pathColumn, columns * rowsInView, row * columns);
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    Report(state, ratio, "scroll", hold, loop, steps);
}

void BM_Search(benchmark::State& state)
{
    Library& lib = Shared(int(state.range(0)));
    // The folder is read, as after opening it: the search finds its entries.
    lib.Design()->OnFolderSelected(lib.FolderNamed("Big"));
    while (lib.manager->GetFolderBeingRead())
        QApplication::processEvents();
    BenchRatio ratio;
    GuiHold hold, loop;
    long rows = 0, shown = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            TimedEvents timed(hold);
            hold.Step([&] { lib.Design()->Search(CQV_String("Rose")); });
            // The results are made in steps of the loop.
            while (lib.manager->IsSearching())
                loop.Step([] { QApplication::processEvents(); });
            loop.Step([] { QApplication::processEvents(); });
        });
        ratio.Bare([&] { rows = lib.Query(kSearchRows, "%Rose%"); });
        shown = lib.Pane()->GetFolder() ? long(lib.Pane()->GetFolder()->m_Files.size()) : 0;
        state.SetIterationTime(ratio.LastOurs());
    }
    if (rows != shown || rows != state.range(0) / 2)
        state.SkipWithError("the search and the query found different rows");
    Report(state, ratio, "search", hold, loop, rows);
}

} // namespace

BENCHMARK(BM_OpenFolder)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollGrid)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
