// Undoing and redoing recorded edits on a page of 2,500 to 10,000 objects (one edit per
// ten objects), against a bare libxml2 parse of the same undo files in the same run,
// with the ratio and its growth over the sizes printed: the parse is the floor every
// undo pays to read its records back.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/CQV_MivoUndoFormatV5.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {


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

// A page of 20 layers holding the objects, then the edits recorded in item mode:
// moves, stroke changes, additions and deletions.
std::unique_ptr<CQV_MivoData> MakeEditedDocument(int count, std::vector<std::string>& files)
{
    const int edits = count / 10;
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    doc->m_UndoManager.SetLimit(edits);
    auto* page = new CQV_MivoPage(doc.get());
    doc->AddPage(page);
    std::vector<CQV_MivoObject*> objects;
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
    std::mt19937 random(7);
    for (int e = 0; e < edits; ++e) {
        CQV_UndoAction_Mivo* action = doc->m_UndoManager.NewAction(doc.get(), CQV_String("edit"), 0);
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
    return doc;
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

}  // namespace
