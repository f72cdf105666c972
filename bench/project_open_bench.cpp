// Opening a saved project of 10,000 to 100,000 objects in the workspace as File > Open
// does (the read on a worker behind the progress window, then the page shown), against
// the bare reader reading the same file in the same run: the open's longest pause of
// the UI thread (between ticks of a 5 ms timer, from the call to its return) over the
// reader's whole time. Saving the project, against writing the same bytes as the same
// durable file (temporary file, flushed, renamed, folder flushed). And the auto-save
// after a drop. Each prints the ratio and its growth over the sizes, once the two sides
// gave the same objects or bytes. File > Save through the workspace, against the
// writer alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "bench/BenchQtApp.h"
#include "bench/BenchRatio.h"
#include "bench/BenchUiGaps.h"
#include "bench/MatScene.h"
#include "toolkit/core/QV_SafeWrite.h"

namespace {

using namespace mat_scene;

int64_t CountObjects(const CQV_MivoObject* object)
{
    int64_t n = 1;
    for (const CQV_MivoObject* child : object->m_Children)
        n += CountObjects(child);
    return n;
}

int64_t CountObjects(const CQV_MivoData& document)
{
    int64_t n = 0;
    for (const CQV_MivoPage* page : document.m_Pages)
        n += CountObjects(page->m_pRoot);
    return n;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProjectPath(int n) { return "/tmp/mivora_open_bench_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".vesk5"; }

std::string SaveProject(int n, RedrawScene& scene)
{
    const std::string path = ProjectPath(n);
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), scene.workspace.GetCurrentData(), kMivoVeskSaveNoPreview) ? path : "";
}

void BM_OpenProject(benchmark::State& state)
{
    BenchQtApp(MIVORA_SOURCE_DIR "/resources");
    Mivo_RegisterUndoFormat();
    const int n = static_cast<int>(state.range(0));
    RedrawScene scene(MakeRedrawPage(n));
    const std::string path = SaveProject(n, scene);
    const int64_t objects = CountObjects(*scene.workspace.GetCurrentData());
    // The pauses are not the calls' times: the two medians are taken here.
    std::vector<double> gaps, reads, opens;
    for (auto _ : state) {
        // The UI thread's ticks: the longest time between two, the call's start and end included.
        BenchUiGaps ui;
        ui.Start();
        const bool opened = scene.workspace.OpenProject(CQV_Path(path), 0);
        const double end = ui.Stop(), longest = ui.Longest();
        gaps.push_back(longest);
        opens.push_back(end);
        CQV_MivoData* document = scene.workspace.GetCurrentData();
        const int64_t openedObjects = opened && document ? CountObjects(*document) : -1;
        if (document && opened)
            scene.workspace.GetDataList()->CloseDocument(document->m_SerialNumber);
        int64_t bareObjects = -1;
        {
            CQV_MivoData bare(nullptr);
            CQV_MivoVeskReader reader;
            QElapsedTimer clock;
            clock.start();
            const bool read = reader.Load(CQV_Path(path), &bare, 0);
            reads.push_back(double(clock.nsecsElapsed()) / 1e9);
            if (read)
                bareObjects = CountObjects(bare);
        }
        if (openedObjects != objects || bareObjects != objects) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            state.SkipWithError("the open and the bare reader did not give the saved objects");
            return;
        }
        // The ratio is of the pause, not of the whole open.
        state.SetIterationTime(longest);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const double gap = BenchRatio::Median(gaps), read = BenchRatio::Median(reads);
    state.counters["objects"] = double(objects);
    state.counters["ui_gap_ms"] = gap * 1000.0;
    state.counters["reader_ms"] = read * 1000.0;
    state.counters["open_ms"] = BenchRatio::Median(opens) * 1000.0;
    state.counters["ratio"] = read > 0 ? gap / read : 0.0;
    BenchRatio::ReportGrowth(state, "open", double(n), gap);
    BenchRatio::ReportGrowth(state, "open/bare", double(n), read, "bare_growth");
}
BENCHMARK(BM_OpenProject)->Arg(10000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveProject(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    RedrawScene scene(MakeRedrawPage(n));
    const std::string path = ProjectPath(n) + ".saved.vesk5", barePath = ProjectPath(n) + ".bare";
    BenchRatio ratio;
    for (auto _ : state) {
        bool saved = false;
        ratio.Ours([&] {
            CQV_MivoVeskWriter writer;
            saved = writer.Save(CQV_Path(path), scene.workspace.GetCurrentData(), kMivoVeskSaveNoPreview);
        });
        const std::string bytes = Slurp(path);
        bool bareSaved = false;
        ratio.Bare([&] {
            std::error_code ec;
            bareSaved = qv_safe::WriteFileAtomically(barePath, bytes.data(), bytes.size(), ec);
        });
        const bool same = saved && bareSaved && !bytes.empty() && Slurp(barePath) == bytes;
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(barePath, ec);
        if (!same) {
            state.SkipWithError("the save and the bare write did not give the same bytes");
            return;
        }
        state.counters["bytes"] = double(bytes.size());
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "save", double(n));
}
MIVORA_RATIO_BENCHMARK(BM_SaveProject)->Arg(10000)->Arg(50000)->Arg(100000);

// Whether both files were written and hold the same bytes; both are removed.
bool SameFilesThenRemoved(const std::string& ours, const std::string& bare, bool bothWritten)
{
    const std::string bytes = Slurp(ours);
    const bool same = bothWritten && !bytes.empty() && Slurp(bare) == bytes;
    std::error_code ec;
    std::filesystem::remove(ours, ec);
    std::filesystem::remove(bare, ec);
    return same;
}

// File > Save of a project that has its file (no panel): the write on the worker
// behind the progress window, then the window's bars and menus, against the writer
// alone writing the same document with the same options. Printed: the whole save over
// the writer's time (ratio), and the UI thread's longest pause between ticks of a 5 ms
// timer (ui_gap_ms), once both files hold the same bytes.
void BM_SaveCommand(benchmark::State& state)
{
    BenchQtApp(MIVORA_SOURCE_DIR "/resources");
    const int n = static_cast<int>(state.range(0));
    RedrawScene scene(MakeRedrawPage(n));
    CQV_MivoData* document = scene.workspace.GetCurrentData();
    const std::string path = ProjectPath(n) + ".command.vesk5", barePath = ProjectPath(n) + ".writer.vesk5";
    const uint32_t writerFlags = Mivo_GetAppSettings().m_bEmbedImageVesk ? 1u : 9u;
    std::vector<double> saves, writes, gaps;
    for (auto _ : state) {
        BenchUiGaps ui;
        ui.Start();
        const bool saved = scene.workspace.SaveToPath(CQV_Path(path.c_str()), 0);
        while (scene.mat->HasPendingRedraw())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        saves.push_back(ui.Stop());
        gaps.push_back(ui.Longest());
        bool written = false;
        {
            QElapsedTimer clock;
            clock.start();
            CQV_MivoVeskWriter writer;
            written = writer.Save(CQV_Path(barePath.c_str()), document, writerFlags);
            writes.push_back(double(clock.nsecsElapsed()) / 1e9);
        }
        if (!SameFilesThenRemoved(path, barePath, saved && written)) {
            state.SkipWithError("File > Save and the writer did not write the same bytes");
            return;
        }
        state.SetIterationTime(saves.back());
    }
    const double save = BenchRatio::Median(saves), write = BenchRatio::Median(writes);
    const std::pair<const char*, double> shown[] = {
        {"save_ms", save}, {"writer_ms", write}, {"ui_gap_ms", BenchRatio::Median(gaps)}};
    for (const auto& [name, seconds] : shown)
        state.counters[name] = seconds * 1000.0;
    state.counters["ratio"] = write > 0 ? save / write : 0.0;
    BenchRatio::ReportGrowth(state, "save command", double(n), save);
    BenchRatio::ReportGrowth(state, "save command/bare", double(n), write, "bare_growth");
}
BENCHMARK(BM_SaveCommand)->Arg(10000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The auto-save after a drop of 10 objects of a page of 10,000 to 100,000 (its UI-thread
// part: the changed objects serialized, the page put together from the kept bytes, the
// files queued for the worker), against the bare serialization of the 10 objects alone.
// The copy the worker then writes must be byte for byte the fully serialized page.
void BM_AutoSaveAfterMove(benchmark::State& state)
{
    Mivo_RegisterUndoFormat();
    g_MivoUndoAutoSave = nullptr;
    const int n = static_cast<int>(state.range(0));
    RedrawScene scene(MakeRedrawPage(n));
    CQV_MivoData* document = scene.workspace.GetCurrentData();
    CQV_MivoAutoSave& autoSave = document->m_UndoManager.m_AutoSave;
    Mivo_AutoSaveKeepObjects(&autoSave, document);
    // The objects on the page and in its folders.
    std::vector<CQV_MivoObject*> objects;
    for (CQV_MivoObject* o : scene.page->m_pRoot->m_Children) {
        if (o->IsFolder())
            objects.insert(objects.end(), o->m_Children.begin(), o->m_Children.end());
        else
            objects.push_back(o);
    }
    if (objects.size() < 10 || !Mivo_QueueAutoSave(&autoSave, document, 1)) {
        state.SkipWithError("no page to save");
        return;
    }
    Mivo_AutoSaveWaitForWrites();
    BenchRatio ratio("ui_ms", "serialize_ms");
    size_t step = 0;
    for (auto _ : state) {
        std::vector<CQV_MivoObject*> moved;
        CQV_UndoAction_Mivo* action = document->m_UndoManager.NewAction(document, CQV_String("move"), 0);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
        for (size_t k = 0; k < 10; ++k) {
            CQV_MivoObject* o = objects[(step * 7919 + k * 104729) % objects.size()];
            o->SaveTransform();
            o->Translate(kMivoXfStore, 0.125, 0.0);
            action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
            moved.push_back(o);
        }
        ++step;
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        document->m_UndoManager.Add(action);
        bool queued = false;
        ratio.Ours([&] { queued = Mivo_QueueAutoSave(&autoSave, document, 2); });
        size_t bytes = 0;
        ratio.Bare([&] {
            CQV_MivoVeskV5 format;
            format.m_State.m_pDocument = document;
            format.m_State.m_SaveFlags = kMivoAutoSavePageOptions;
            for (CQV_MivoObject* o : moved) {
                CQV_XmlWriterMemory writer;
                CQV_FileWriterSettings settings;
                settings.bWriteDeclaration = false;
                writer.Open(settings);
                format.WriteObject(o, writer);
                bytes += size_t(writer.GetLength());
            }
        });
        Mivo_AutoSaveWaitForWrites();
        const std::string full = ProjectPath(n) + ".page";
        const CQV_Path* copy = autoSave.m_PageFiles.GetAt(0);
        const bool same = queued && bytes > 0 && copy && Mivo_AutoSaveWritePageFile(scene.page, document, CQV_Path(full)) &&
                          Slurp(copy->GetPathString()) == Slurp(full);
        std::error_code ec;
        std::filesystem::remove(full, ec);
        if (!same) {
            state.SkipWithError("the copy is not the fully serialized page");
            return;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "autosave", double(n));
}
MIVORA_RATIO_BENCHMARK(BM_AutoSaveAfterMove)->Arg(10000)->Arg(50000)->Arg(100000);

}  // namespace
