// Undoing and redoing recorded edits on a page of 2,500 to 10,000 objects (one edit per
// ten objects), against a bare libxml2 parse of the same undo files in the same run,
// with the ratio and its growth over the sizes printed: the parse is the floor every
// undo pays to read its records back. And recording 1,000 edits on 10,000 objects,
// against writing the same bytes as durable files (flushed, renamed, folder flushed):
// the price a step would pay if its scratch files were kept like the user's files.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"

#include "bench/BenchRatio.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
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
        const std::string folder = doc->m_UndoManager.GetFolder().GetPathString() + "/durable";
        std::filesystem::create_directory(folder);
        bool ok = true;
        ratio.Bare([&] {
            for (size_t i = 0; i < bytes.size(); ++i) {
                std::error_code ec;
                ok = qv_safe::WriteFileAtomically(folder + "/" + std::to_string(i), bytes[i].data(), bytes[i].size(),
                                                  ec) && ok;
            }
        });
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!ok) {
            state.SkipWithError("a durable write failed");
            return;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_RecordThousandEdits);

}  // namespace
