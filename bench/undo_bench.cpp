// Undoing and redoing recorded edits on a page of 2,500 to 10,000 objects (one edit per
// ten objects), against a bare libxml2 parse of the same undo files in the same run,
// with the ratio and its growth over the sizes printed: the parse is the floor every
// undo pays to read its records back. Undo and redo of a move of every object of 10,000
// to 100,000 objects against the bare apply of the same matrices. And recording 1,000
// edits on 10,000 objects, against writing the same bytes as the same scratch files.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"

#include "bench/BenchRatio.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRecordObjects = 10000;

CQV_MivoObject* Square(double x, double y)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + 0.5, y);
    s->m_PathList.LineTo(x + 0.5, y + 0.5);
    s->m_PathList.LineTo(x, y + 0.5);
    s->m_PathList.EndPath(1);
    s->RefreshTransform(0);
    return s;
}

// A page of 20 layers holding the objects, with room for one kept step per ten objects.
std::unique_ptr<CQV_MivoData> MakeDocument(int count, std::vector<CQV_MivoObject*>& objects)
{
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    doc->m_UndoManager.SetLimit(count / 10);
    auto* page = new CQV_MivoPage(doc.get());
    doc->AddPage(page);
    for (int l = 0; l < 20; ++l) {
        auto* layer = new CQV_MivoObjectGroup();
        page->m_pRoot->AddChild(layer);
        for (int i = 0; i < count / 20; ++i) {
            CQV_MivoObject* s = Square(i % 24, l);
            layer->AddChild(s);
            objects.push_back(s);
        }
    }
    page->m_pRoot->SetPageRecursive(page);
    doc->SetCurrentPage(0);
    return doc;
}

// The edits recorded in item mode: moves, stroke changes, additions and deletions.
void RecordEdits(CQV_MivoData* doc, int edits, std::vector<CQV_MivoObject*>& objects, std::vector<std::string>& files)
{
    CQV_MivoPage* page = doc->GetCurrentPage();
    std::mt19937 random(7);
    for (int e = 0; e < edits; ++e) {
        CQV_UndoAction_Mivo* action = doc->m_UndoManager.NewAction(doc, CQV_String("edit"), 0);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
        CQV_MivoObject* o = objects[random() % objects.size()];
        switch (e % 4) {
        case 0:
            o->SaveTransform();
            o->Translate(kMivoXfStore, 0.25, 0.0);
            action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
            break;
        case 1:
            action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(o, 2));
            o->SetStrokeWidth(2.0 + e % 5);
            break;
        case 2:
            page->AddObject(Square(1, 1), 0, action);
            break;
        default:
            if (o->m_pParent) {
                page->DeleteLayer(o, nullptr, action);
                objects.erase(std::find(objects.begin(), objects.end(), o));
            }
            break;
        }
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        files.push_back(action->m_CopyFile.GetPathString());
        doc->m_UndoManager.Add(action);
    }
}

std::unique_ptr<CQV_MivoData> MakeEditedDocument(int count, std::vector<std::string>& files)
{
    std::vector<CQV_MivoObject*> objects;
    auto doc = MakeDocument(count, objects);
    RecordEdits(doc.get(), count / 10, objects, files);
    return doc;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_UndoRedoEdits(benchmark::State& state)
{
    Mivo_RegisterUndoFormat();
    g_MivoUndoAutoSave = nullptr;
    std::vector<std::string> files;
    const int objects = static_cast<int>(state.range(0));
    auto doc = MakeEditedDocument(objects, files);
    CQV_UndoManager_Mivo& manager = doc->m_UndoManager;
    BenchRatio ratio;
    for (auto _ : state) {
        bool ok = true;
        ratio.Ours([&] {
            while (manager.CanUndo())
                ok = manager.Undo() && ok;
            while (manager.CanRedo())
                ok = manager.Redo() && ok;
        });
        if (!ok) {
            state.SkipWithError("an undo or redo failed");
            return;
        }
        ratio.Bare([&] {
            for (int pass = 0; pass < 2; ++pass)
                for (const std::string& file : files) {
                    xmlDocPtr bare = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
                    benchmark::DoNotOptimize(bare);
                    xmlFreeDoc(bare);
                }
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "undo", double(objects));
}
MIVORA_RATIO_BENCHMARK(BM_UndoRedoEdits)->Arg(2500)->Arg(5000)->Arg(10000);

// The bounds and transforms of every object of the page folded into numbers that differ
// when any one differs: the check that both sides left the page the same.
struct PageState {
    double sum = 0.0;
    double layer[4] = {0, 0, 0, 0};
    bool operator==(const PageState&) const = default;
};

PageState StateOf(CQV_MivoPage* page)
{
    PageState out;
    double k = 1.0;
    for (CQV_MivoObject* layer : page->m_pRoot->m_Children) {
        out.layer[0] += layer->m_Bounds.left;
        out.layer[1] += layer->m_Bounds.top;
        out.layer[2] += layer->m_Bounds.right;
        out.layer[3] += layer->m_Bounds.bottom;
        for (CQV_MivoObject* o : layer->m_Children) {
            k = k * 1.000001 + 1e-9;
            out.sum += k * (o->m_Bounds.left + 3 * o->m_Bounds.top + 5 * o->m_Transform[6] + 7 * o->m_Transform[7]);
        }
    }
    return out;
}

// Undo and redo of one move of every object of a page of 10,000 to 100,000 objects (the
// user's select all and drag), against the bare apply of the same matrices: each object
// given its matrix before the move and then after it, and each layer measured once.
void BM_UndoRedoMove(benchmark::State& state)
{
    Mivo_RegisterUndoFormat();
    g_MivoUndoAutoSave = nullptr;
    const int count = static_cast<int>(state.range(0));
    std::vector<CQV_MivoObject*> objects;
    auto doc = MakeDocument(count, objects);
    CQV_MivoPage* page = doc->GetCurrentPage();
    std::vector<std::array<double, 9>> before(objects.size()), after(objects.size());
    CQV_UndoAction_Mivo* action = doc->m_UndoManager.NewAction(doc.get(), CQV_String("move"), 0);
    action->Begin(CQV_UndoAction_Mivo::kModeItems);
    for (size_t i = 0; i < objects.size(); ++i) {
        CQV_MivoObject* o = objects[i];
        std::copy(o->m_Transform, o->m_Transform + 9, before[i].begin());
        o->SaveTransform();
        o->Translate(kMivoXfStore, 0.5, 0.25);
        std::copy(o->m_Transform, o->m_Transform + 9, after[i].begin());
        action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
    }
    action->Commit();
    action->End(CQV_UndoAction_Mivo::kModeItems);
    doc->m_UndoManager.Add(action);
    CQV_UndoManager_Mivo& manager = doc->m_UndoManager;
    const auto bareApply = [&](const std::vector<std::array<double, 9>>& matrices) {
        // The layers and the page are measured once, when the batch ends.
        Mivo_BoundsBatch batch;
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->SetTransform(matrices[i].data(), kMivoXfStore | kMivoXfNoParentBounds);
    };
    BenchRatio ratio;
    for (auto _ : state) {
        PageState undone, redone, bareUndone, bareRedone;
        bool ok = true;
        ratio.Ours([&] {
            ok = manager.Undo() && ok;
            undone = StateOf(page);
            ok = manager.Redo() && ok;
        });
        redone = StateOf(page);
        ratio.Bare([&] {
            bareApply(before);
            bareUndone = StateOf(page);
            bareApply(after);
        });
        bareRedone = StateOf(page);
        if (!ok || !(undone == bareUndone) || !(redone == bareRedone)) {
            state.SkipWithError(ok ? "the undo and the bare apply left different pages" : "an undo or redo failed");
            return;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    ratio.Report(state, "move", double(count));
}
MIVORA_RATIO_BENCHMARK(BM_UndoRedoMove)->Arg(10000)->Arg(50000)->Arg(100000);

// The bare side writes the same bytes the way the undo files are written: each through
// a temporary file renamed into place, without flushes (they are scratch files that a
// crash never reads back).
bool WriteScratchFile(const std::string& target, const std::string& bytes)
{
    std::error_code ec;
    std::string temp;
    if (!qv_safe::CreateTempBeside(target, temp, ec, 0600))
        return false;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = fd >= 0 && ::close(fd) == 0 && ok;
    if (!ok) {
        qv_safe::DiscardTemp(temp);
        return false;
    }
    return qv_safe::CommitTemp(temp, target, ec, false);
}

void BM_RecordThousandEdits(benchmark::State& state)
{
    Mivo_RegisterUndoFormat();
    g_MivoUndoAutoSave = nullptr;
    BenchRatio ratio;
    for (auto _ : state) {
        std::vector<CQV_MivoObject*> objects;
        auto doc = MakeDocument(kRecordObjects, objects);
        std::vector<std::string> files;
        ratio.Ours([&] { RecordEdits(doc.get(), kRecordObjects / 10, objects, files); });
        std::vector<std::string> bytes;
        for (const std::string& file : files)
            bytes.push_back(Slurp(file));
        const std::string folder = doc->m_UndoManager.GetFolder().GetPathString() + "/bare";
        std::filesystem::create_directory(folder);
        bool ok = true;
        ratio.Bare([&] {
            for (size_t i = 0; i < bytes.size(); ++i)
                ok = WriteScratchFile(folder + "/" + std::to_string(i), bytes[i]) && ok;
        });
        // Both sides wrote the same files.
        for (size_t i = 0; ok && i < bytes.size(); ++i)
            ok = Slurp(folder + "/" + std::to_string(i)) == bytes[i] && !bytes[i].empty();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!ok || bytes.size() != size_t(kRecordObjects / 10)) {
            state.SkipWithError("the bare side did not write the same files");
            return;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_RecordThousandEdits);

}  // namespace
