#include "app/ui/CQV_MivoWorkspaceUI.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MediaImporterManager.h"

CQV_MivoWorkspaceUI::CQV_MivoWorkspaceUI()
{
    // Every workspace of the process shares the one document list of the application.
    m_pDataList = Mivo_FindDataList(nullptr);
    if (!m_pDataList)
        m_pDataList = Mivo_CreateDataList(nullptr);
}

void CQV_MivoWorkspaceUI::ReleaseRegistries()
{
    if (m_pMediaImporters) {
        Mivo_RemoveImporterRegistry(nullptr);
        m_pMediaImporters = nullptr;
    }
    if (m_pMatSizeList) {
        CQV_MivoMatSizeList::Destroy(nullptr);
        m_pMatSizeList = nullptr;
    }
}

CQV_MivoData* CQV_MivoWorkspaceUI::GetCurrentData() const
{
    return m_pDataList ? m_pDataList->m_pCurrentDocument : nullptr;
}

CQV_MivoPage* CQV_MivoWorkspaceUI::GetCurrentPage() const
{
    CQV_MivoData* document = GetCurrentData();
    return document ? document->GetCurrentPage() : nullptr;
}

CQV_UndoManager_Mivo* CQV_MivoWorkspaceUI::GetCurrentUndoManager() const
{
    CQV_MivoData* document = GetCurrentData();
    return document ? &document->m_UndoManager : nullptr;
}

bool CQV_MivoWorkspaceUI::AddTreeToCurrentPage(CQV_MivoObject* pTree, uint32_t flags, double x, double y)
{
    (void)flags;
    (void)x;
    (void)y;
    CQV_MivoPage* page = GetCurrentPage();
    if (!pTree || !page)
        return false;
    return page->AddObject(pTree, 0, nullptr) != 0;
}

bool CQV_MivoWorkspaceUI::RegisterImporters()
{
    if (!m_pMediaImporters)
        m_pMediaImporters = Mivo_GetImporterRegistry(nullptr);
    if (m_pMediaImporters)
        return true;
    m_pMediaImporters = Mivo_CreateImporterRegistry(nullptr);
    Mivo_RegisterImageImporters(m_pMediaImporters);
    return m_pMediaImporters != nullptr;
}
