// The library window over one folder of 1,000 and of 10,000 SVG designs, written here
// with the library's index of them: opening the folder, scrolling its grid from top to
// bottom a row at a time while the pictures arrive, and a search matching half of the
// designs. Each is timed beside the bare SQLite query that returns the same rows from
// the same index file in the same run; the ratios and their growth with the size are
// printed, and gui_max_ms is the longest single step the GUI thread was held (the
// goal is 50 ms at most); list_ms and grid_ms are the thumbnail pane's shares of
// opening a folder (its list and its grid taking a folder already read), and direct_ms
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

#include "app/cutting/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoDigiObjects.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "bench/BenchQtApp.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

QApplication* App()
{
    static QApplication* s_pApp = [] {
        QApplication* app = BenchQtApp(MIVORA_SOURCE_DIR "/resources");
        Mivo_InstallDigiObjectCodec();
        return app;
    }();
    return s_pApp;
}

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

void Report(benchmark::State& state, BenchRatio& ratio, const char* series, const GuiHold& hold, long rows)
{
    ratio.Report(state, series, double(state.range(0)));
    state.counters["gui_max_ms"] = hold.most * 1000.0;
    state.counters["rows"] = double(rows);
}

void BM_OpenFolder(benchmark::State& state)
{
    Library& lib = Shared(int(state.range(0)));
    CQV_MivoFileEntry* big = lib.FolderNamed("Big");
    CQV_MivoFileEntry* small = lib.FolderNamed("Small");
    BenchRatio ratio;
    GuiHold hold;
    long rows = 0;
    double list = 0, grid = 0, whole = 0;
    for (auto _ : state) {
        lib.Design()->OnFolderSelected(small);
        // Read in full by the step below in the last round: to be read again.
        big->DeleteChildren(1);
        // The folder is read on a worker: every turn of the loop until it is filled is a
        // step the GUI thread makes.
        ratio.Ours([&] {
            hold.Step([&] { lib.Design()->OnFolderSelected(big); });
            while (lib.manager->GetFolderBeingRead())
                hold.Step([&] { QApplication::processEvents(); });
            hold.Step([&] { QApplication::processEvents(); });
        });
        ratio.Bare([&] { rows = lib.Query(kFolderRows, lib.pathColumn); });
        state.SetIterationTime(ratio.LastOurs());
        // The same folder read and shown in one step on the GUI thread, for comparison.
        lib.Design()->OnFolderSelected(small);
        auto direct = Clock::now();
        lib.manager->LoadFolderFiles(big->m_Path, big, nullptr, nullptr);
        lib.Pane()->SetFolder(big);
        whole = std::max(whole, std::chrono::duration<double>(Clock::now() - direct).count());
        // The pane's part alone: the list and the grid take the folder already read.
        auto start = Clock::now();
        lib.Pane()->GetList().SetFolder(big);
        list = std::max(list, std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        lib.Pane()->GetGrid().SetFolder(big);
        grid = std::max(grid, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["direct_ms"] = whole * 1000.0;
    state.counters["list_ms"] = list * 1000.0;
    state.counters["grid_ms"] = grid * 1000.0;
    if (rows != long(big->m_Files.size()))
        state.SkipWithError("the query and the folder hold different rows");
    Report(state, ratio, "open", hold, rows);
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
    GuiHold hold;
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
            for (long row = 0; row <= lastRow; ++row, ++steps) {
                hold.Step([&] { grid.ScrollTo(row * cell); });
                hold.Step([&] { QApplication::processEvents(); });
            }
        });
        ratio.Bare([&] {
            for (long row = 0; row <= lastRow; ++row)
                lib.Query(kWindowRows, lib.pathColumn, columns * rowsInView, row * columns);
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    Report(state, ratio, "scroll", hold, steps);
}

void BM_Search(benchmark::State& state)
{
    Library& lib = Shared(int(state.range(0)));
    BenchRatio ratio;
    GuiHold hold;
    long rows = 0, shown = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            hold.Step([&] { lib.Design()->Search(CQV_String("Rose")); });
            hold.Step([&] { QApplication::processEvents(); });
        });
        ratio.Bare([&] { rows = lib.Query(kSearchRows, "%Rose%"); });
        shown = lib.Pane()->GetFolder() ? long(lib.Pane()->GetFolder()->m_Files.size()) : 0;
        state.SetIterationTime(ratio.LastOurs());
    }
    if (rows != shown || rows != state.range(0) / 2)
        state.SkipWithError("the search and the query found different rows");
    Report(state, ratio, "search", hold, rows);
}

} // namespace

BENCHMARK(BM_OpenFolder)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollGrid)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Arg(1000)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
