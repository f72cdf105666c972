// The real program's main window over a design library of 1,000, 3,000 and 10,000
// designs in one folder (odd names and odd files among them): Window > Library, the
// folder chosen and filled into the grid, then a search. gap_max_ms is the largest gap
// between the ticks of a 10 ms timer on the UI thread while each runs, what a user
// feels as a pause (the goal is 50 ms at most). Beside it, the bare cost of the same
// work in the same run: libxml2 reading every file of the folder for the fill, and one
// SQLite query over the program's own index file for the search; the counts of both
// sides are compared before a ratio is printed, and the growth of each with the size.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/Mivo_StartupHooks.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchRatio.h"
#include "platform/QV_Application.h"
#include "platform/QV_UiGapMeter.h"
#include "toolkit/core/CQV_String.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// With MIVORA_GAPS_DIAG set, each gap of over 40 ms between two timer events is
// printed with what ran in it (event type and receiver, how many, how long), to find
// what holds the loop.
class DiagApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_nDepth > 0 || !m_bOn)
            return QApplication::notify(receiver, event);
        ++m_nDepth;
        const auto start = Clock::now();
        const int type = event->type();
        if (type == QEvent::Timer) {
            const double since = std::chrono::duration<double, std::milli>(start - m_LastTimer).count();
            if (since > 40) {
                std::fprintf(stderr, "gap %.1f ms:", since);
                for (const auto& [what, tally] : m_Between)
                    std::fprintf(stderr, " [%s x%d %.1f ms]", what.c_str(), tally.first, tally.second);
                std::fprintf(stderr, "\n");
            }
            m_Between.clear();
            m_LastTimer = start;
        }
        const std::string name = receiver->metaObject()->className();
        const bool handled = QApplication::notify(receiver, event);
        if (type != QEvent::Timer) {
            auto& tally = m_Between[std::to_string(type) + " " + name];
            ++tally.first;
            tally.second += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        --m_nDepth;
        return handled;
    }

private:
    const bool m_bOn = std::getenv("MIVORA_GAPS_DIAG") != nullptr;
    int m_nDepth = 0;
    Clock::time_point m_LastTimer = Clock::now();
    std::map<std::string, std::pair<int, double>> m_Between;
};

QApplication* App() { return BenchMainWindowApp<DiagApplication>(MIVORA_SOURCE_DIR "/resources"); }

// The designs: every other one titled "Rose", some in capitals or with an accent;
// file names with blanks, quotes, per cent signs, other scripts and great length now
// and then; and beside them files that are no designs (a named pipe, a broken and an
// empty drawing, a folder named as a drawing, a text file) and a link to a design.
void WriteDesigns(const std::string& folder, int n)
{
    fs::create_directories(folder);
    const char* odd[] = {"%s %d.svg", "'%s' \"%d\".svg", "%s_100%%_%d.svg", "-%s-%d.svg", "%s \xC3\xBC\xE5\x90\x8D %d.svg",
                         "%s.%d.SVG"};
    for (int i = 0; i < n; ++i) {
        const char* title = i % 2 ? "Leaf" : (i % 10 == 4 ? "ROSE" : (i % 10 == 6 ? "Ros\xC3\xA9" : "Rose"));
        char name[300];
        if (i % 97 == 0) {
            std::snprintf(name, sizeof name, odd[(i / 97) % 6], "design", i);
        } else if (i % 1001 == 500) {
            std::snprintf(name, sizeof name, "%0200d.svg", i);
        } else {
            std::snprintf(name, sizeof name, "d%05d.svg", i);
        }
        std::ofstream(folder + "/" + name) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                              "width=\"20\" height=\"20\"><mivo_meta title=\""
                                           << title << " " << i
                                           << "\" category=\"\"/><circle cx=\"10\" cy=\"10\" r=\"" << 2 + i % 8
                                           << "\"/></svg>\n";
    }
    mkfifo((folder + "/pipe.svg").c_str(), 0600);
    std::ofstream(folder + "/broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=";
    std::ofstream(folder + "/empty.svg");
    std::ofstream(folder + "/notes.txt") << "not a design\n";
    fs::create_directories(folder + "/folder.svg");
    std::error_code ec;
    fs::create_symlink(folder + "/d00001.svg", folder + "/link.svg", ec);
}

// The bare reading of the folder: every regular file (after links) of a drawing's
// name that libxml2 reads as an SVG document.
long BareReadFolder(const std::string& folder)
{
    long designs = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        std::string extension = it->path().extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!it->is_regular_file(kind) || extension != ".svg")
            continue;
        xmlDocPtr doc = xmlReadFile(it->path().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                     XML_PARSE_NOWARNING);
        if (doc) {
            xmlNodePtr root = xmlDocGetRootElement(doc);
            if (root && xmlStrcmp(root->name, BAD_CAST "svg") == 0)
                ++designs;
            xmlFreeDoc(doc);
        }
    }
    return designs;
}

// The bare search: the rows of the program's index whose folded title or keywords
// hold the folded word, as the program compares them.
long BareSearch(const std::string& indexFile, const char* folded)
{
    sqlite3* db = nullptr;
    long rows = -1;
    if (sqlite3_open_v2(indexFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM files WHERE instr(title_folded, ?1) > 0 OR "
                               "instr(keywords_folded, ?1) > 0",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, folded, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                rows = long(sqlite3_column_int64(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// The program started as it starts for a user, in a home folder of its own that holds
// a library of n designs in "My Designs/Big".
struct Program {
    explicit Program(int n) : count(n)
    {
        App();
        home = BenchTempHome("mivora-gaps-bench");
        // The first start makes the user's folders; the library is written into them and
        // read by the second, as by a user's next start.
        Start();
        folder = Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString() + "/Big";
        Quit();
        WriteDesigns(folder, n);
        Start();
        // The start-up indexing of the library ends before anything is timed.
        BenchPumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 300000);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        BenchPumpUntil([&] { return workspace->GetCurrentPage() != nullptr; }, 10000);
        QV_SendMainMenuCommand(QV_FourCC("mWlb"));
        QApplication::processEvents();
        for (CQV_MivoFileEntry* f : Manager().m_pMyFolder->m_Folders)
            if (f->m_Name.GetString() && std::string(f->m_Name.GetString()) == "Big")
                big = f;
        CQV_Path index;
        Manager().m_pDatabase->GetFilePath(&index);
        indexFile = index.GetPathString();
    }
    ~Program()
    {
        Quit();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    void Start()
    {
        delegate = std::make_unique<CQV_MivoAppDelegate>();
        app = std::make_unique<QV_Application>(delegate.get());
        app->DidFinishLaunching();
        BenchPumpUntil([&] { return app->IsWorkspaceRunning(); }, 60000);
        workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate->GetWorkspace());
    }
    void Quit()
    {
        if (workspace)
            workspace->RunExitSequence();
        app.reset();
        delegate.reset();
        workspace = nullptr;
    }
    CQV_MivoMyLibraryManager_MyLibrary& Manager() const { return workspace->m_LibraryManager; }
    CQV_MivoMyLibraryView_MyLibrary* Page() const { return workspace->GetLibraryWindow()->GetDesignView(); }
    CQV_MivoMyLibraryThumbView_MyLibrary* Pane() const
    {
        return static_cast<CQV_MivoMyLibraryThumbView_MyLibrary*>(Page()->GetThumbView());
    }

    int count;
    std::string home, folder, indexFile;
    std::unique_ptr<CQV_MivoAppDelegate> delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
    CQV_MivoFileEntry* big = nullptr;
};

// One program at a time: the workspace is one per process.
Program& Shared(int n)
{
    static std::unique_ptr<Program> s_pProgram;
    if (!s_pProgram || s_pProgram->count != n) {
        s_pProgram.reset();
        s_pProgram = std::make_unique<Program>(n);
        static const bool s_Registered = [] { return std::atexit([] { s_pProgram.reset(); }) == 0; }();
        (void)s_Registered;
    }
    return *s_pProgram;
}

void BM_FillFolder(benchmark::State& state)
{
    Program& program = Shared(int(state.range(0)));
    if (!program.workspace || !program.big || !program.workspace->GetLibraryWindow()->IsWindowVisible()) {
        state.SkipWithError("the library window or its folder is not there");
        return;
    }
    CQV_MivoFileEntry* mine = program.Manager().m_pMyFolder;
    BenchRatio ratio;
    QV_UiGapMeter meter(10);
    double gap = 0, pictures = 0;
    long shown = 0, bare = 0;
    for (auto _ : state) {
        program.Page()->OnFolderSelected(mine);
        BenchPumpUntil([&] { return !program.Manager().GetFolderBeingRead(); }, 60000);
        // Read in full in the round before: to be read again.
        program.big->DeleteChildren(1);
        QApplication::processEvents();
        ratio.Ours([&] {
            meter.Reset();
            program.Page()->OnFolderSelected(program.big);
            BenchPumpUntil([&] { return !program.Manager().GetFolderBeingRead(); }, 120000);
            QApplication::processEvents();
            gap = std::max(gap, meter.GetLargestGapMs());
        });
        // The pictures of the cells in view, drawn after the fill.
        const auto start = Clock::now();
        BenchPumpUntil([&] { return program.Pane()->GetGrid().GetPendingPictures() == 0; }, 60000);
        pictures = std::max(pictures, std::chrono::duration<double>(Clock::now() - start).count());
        gap = std::max(gap, meter.GetLargestGapMs());
        shown = program.Pane()->GetFolder() == program.big ? long(program.big->m_Files.size()) : -1;
        ratio.Bare([&] { bare = BareReadFolder(program.folder); });
        state.SetIterationTime(ratio.LastOurs());
    }
    state.counters["gap_max_ms"] = gap;
    state.counters["pictures_ms"] = pictures * 1000.0;
    state.counters["designs"] = double(shown);
    if (shown != bare) {
        state.SkipWithError(("the grid shows " + std::to_string(shown) + " designs, the bare reading finds " +
                             std::to_string(bare))
                                .c_str());
        return;
    }
    ratio.Report(state, "fill", double(state.range(0)));
}

void BM_Search(benchmark::State& state)
{
    Program& program = Shared(int(state.range(0)));
    if (!program.workspace || !program.big) {
        state.SkipWithError("the library window or its folder is not there");
        return;
    }
    program.Page()->OnFolderSelected(program.big);
    BenchPumpUntil([&] { return !program.Manager().GetFolderBeingRead(); }, 120000);
    // With range(1) set the folder's designs are dropped before each search, as on a
    // start where it was never opened: the search makes their entries (on a worker).
    const bool unread = state.range(1) != 0;
    BenchRatio ratio;
    QV_UiGapMeter meter(10);
    double gap = 0;
    long shown = 0, bare = 0;
    for (auto _ : state) {
        if (unread) {
            // The page lets go of the results first; the next search drops them unread.
            program.Page()->OnFolderSelected(program.Manager().m_pMyFolder);
            program.big->DeleteChildren(1);
            QApplication::processEvents();
        }
        ratio.Ours([&] {
            meter.Reset();
            program.Page()->Search(CQV_String("rose"));
            // The search, the look over the library it starts, and a search again when
            // that found changes.
            BenchPumpUntil([&] { return !program.Manager().IsSearching() && !program.Manager().IsIndexingLibrary(); },
                      120000);
            QApplication::processEvents();
            BenchPumpUntil([&] { return !program.Manager().IsSearching(); }, 120000);
            gap = std::max(gap, meter.GetLargestGapMs());
        });
        const CQV_MivoFileEntry* results = program.Manager().m_pSearchResults;
        shown = results && program.Pane()->GetFolder() == results
                    ? long(results->m_Files.size() + results->m_Folders.size())
                    : -1;
        ratio.Bare([&] { bare = BareSearch(program.indexFile, "rose"); });
        state.SetIterationTime(ratio.LastOurs());
    }
    state.counters["gap_max_ms"] = gap;
    state.counters["found"] = double(shown);
    if (shown != bare) {
        state.SkipWithError(("the search shows " + std::to_string(shown) + " designs, the bare query finds " +
                             std::to_string(bare))
                                .c_str());
        return;
    }
    ratio.Report(state, "search", double(state.range(0)));
}

} // namespace

BENCHMARK(BM_FillFolder)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)
    ->ArgsProduct({{1000, 3000, 10000}, {0, 1}})
    ->ArgNames({"", "unread"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
