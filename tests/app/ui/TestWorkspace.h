#pragma once
// A workspace without a window for tests: the platform operations answer
// nothing, and imported trees are kept for the test to look at.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace mivora_test {

class TestWorkspace : public CQV_MivoWorkspaceUI {
public:
    // The application's document list outlives a real workspace; a test drops it.
    ~TestWorkspace() override { Mivo_DeleteDataList(nullptr); }

    void* GetParentWindow() override { return nullptr; }
    bool ForwardTextCommand(uint64_t) override { return false; }
    CQV_MivoControlMatUI* GetMatControl() override { return nullptr; }
    CQV_MivoControlPageBar* GetPageBar() override { return nullptr; }
    CQV_MivoMyLibraryDialog* GetLibraryWindow() override { return m_pLibraryWindow; }
    bool BuildMenus() override { return true; }
    // No window to ask in: a new project takes the remembered mat as the dialog would offer it.
    void ShowNewProjectDialog() override { AddProjectWithLastMat(); }

    bool AddImportedObjects(CQV_MivoObject* pTree, uint32_t flags, double x = 0, double y = 0) override
    {
        (void)x;
        (void)y;
        if (!pTree || !m_bKeepImports)
            return CQV_MivoWorkspaceUI::AddImportedObjects(pTree, flags, x, y);
        m_Imported.emplace_back(pTree);
        m_LastFlags = flags;
        return true;
    }

    bool InsertDroppedItems(std::vector<CQV_MivoFileEntry*>* pItems, int64_t data, int64_t context) override
    {
        ++m_nDropInsertions;
        m_pDroppedItems = pItems;
        m_nDropData = data;
        m_nDropContext = context;
        return m_bDropAnswer;
    }
    // The mat's answer for a tool, so that a test sees it reach the footer.
    int64_t SwitchMatTool(int32_t tool) override { return 100 + tool; }

    // Not owned: a test that wants a library window keeps it.
    CQV_MivoMyLibraryDialog* m_pLibraryWindow = nullptr;
    int64_t m_nDropInsertions = 0;
    std::vector<CQV_MivoFileEntry*>* m_pDroppedItems = nullptr;
    int64_t m_nDropData = 0;
    int64_t m_nDropContext = 0;
    bool m_bDropAnswer = true;
    bool m_bKeepImports = true;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Imported;
    uint32_t m_LastFlags = 0;
};

// A new document with one page becomes the workspace's current one; its page, or null.
inline CQV_MivoPage* AddCurrentDocument(CQV_MivoWorkspaceUI& workspace)
{
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* document = new CQV_MivoData(list);
    if (!document->GetCurrentPage())
        document->AddPage(new CQV_MivoPage(document));
    if (!list->AddDocument(document, true))
        return nullptr;
    list->SetCurrentDocument(list->GetDocumentCount() - 1);
    return workspace.GetCurrentPage();
}

} // namespace mivora_test
