#include "app/ui/CQV_MivoWorkspaceUI.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "app/ui/CQV_MivoControlMatUI.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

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

CQV_UndoAction_Mivo* CQV_MivoWorkspaceUI::CreateUndoAction(unsigned long textId, uint64_t flags)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return nullptr;
    CQV_String title;
    if (!title.LoadString(textId))
        title = CQV_String("");
    return document->m_UndoManager.NewAction(document, title, flags);
}

void CQV_MivoWorkspaceUI::PushUndoAction(CQV_UndoAction_Mivo* action)
{
    CQV_UndoManager_Mivo* manager = GetCurrentUndoManager();
    if (!action)
        return;
    if (!manager) {
        delete action;
        return;
    }
    manager->Add(action);
}

void CQV_MivoWorkspaceUI::UpdateMatView(uint64_t flags)
{
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->UpdateView(flags);
}

bool CQV_MivoWorkspaceUI::DeleteSelection()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return false;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = CreateUndoAction(4010, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    page->DeleteSelectedLayers(nullptr, action);
    if (action) {
        if (Mivo_GetModifyCount(true) > 0) {
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            PushUndoAction(action);
        } else {
            delete action;
        }
    }
    page->ClearSelection();
    OnSelectionEdited(&page->m_Selection, 0);
    UpdateMatView(0);
    return true;
}

void CQV_MivoWorkspaceUI::SetStatusFormat(const char* format, ...)
{
    char text[512] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    m_StatusFields[1] = CQV_String(text);
}

void CQV_MivoWorkspaceUI::ShowPointerPosition(double x, double y)
{
    char text[96];
    std::snprintf(text, sizeof(text), " %.2f, %.2f", x, y);
    SetStatusText(text);
}

void CQV_MivoWorkspaceUI::SetMatScrollPosition(long x, long y)
{
    m_MatScrollX = x;
    m_MatScrollY = y;
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->OnScroll();
}

void CQV_MivoWorkspaceUI::ScrollMatTo(long x, long y)
{
    x = std::clamp<long>(x, 0, std::max<long>(0, m_MatScrollRangeW));
    y = std::clamp<long>(y, 0, std::max<long>(0, m_MatScrollRangeH));
    SetMatScrollPosition(x, y);
}
