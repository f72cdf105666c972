#include <fstream>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "tests/fuzz/FuzzInput_p.h"

// The undo files as undo and redo read them: the bytes as an action's items file (undone,
// then redone) and as a page snapshot, applied to a small document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo_RegisterUndoFormat();
    g_MivoUndoAutoSave = nullptr;
    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    document.AddPage(page);
    auto* group = new CQV_MivoObjectGroup();
    page->m_pRoot->AddChild(group);
    group->AddChild(new CQV_MivoObjectShape());
    page->m_pRoot->AddChild(new CQV_MivoObjectShape());
    page->m_pRoot->SetPageRecursive(page);

    const CQV_Path folder(mivora_fuzz::PrivateFolder());
    CQV_UndoAction_Mivo action(&document, CQV_String("fuzz"), folder, 0);
    auto put = [&](const CQV_Path& file) {
        std::ofstream out(file.GetPathString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    };
    put(action.m_CopyFile);
    action.Undo();
    action.Redo();
    action.m_nMode = CQV_UndoAction_Mivo::kModeSnapshot;
    action.m_UndoFile = action.m_CopyFile;
    action.Undo();
    return 0;
}
