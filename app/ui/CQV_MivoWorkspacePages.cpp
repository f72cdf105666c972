// The page window, reached from the pages menu (new page, page properties).

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

void CQV_MivoWorkspaceUI::AddPage()
{
    if (GetCurrentData())
        RunPageDialog(nullptr);
}

void CQV_MivoWorkspaceUI::EditPage()
{
    if (CQV_MivoPage* page = GetCurrentPage())
        RunPageDialog(page);
}

void CQV_MivoWorkspaceUI::MovePage(int64_t from, int64_t to)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document || !document->MovePage(from, to))
        return;
    document->m_UndoManager.AutoSave(1);
    RefreshProperties(0);
    RefreshPageBar();
    RebuildPageMenu();
}

void CQV_MivoWorkspaceUI::RunPageDialog(CQV_MivoPage* pPage)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->DeactivateTools();
    CQV_MivoPageDialog* dialog = NewPageDialog(pPage);
    if (!dialog)
        return;
    const int64_t answer =
        dialog->DoModal(GetAppInstance(), "CQVNS_MivoPageWindowController", GetParentWindow(), 2106, nullptr);
    const bool added = dialog->m_pAddedPage != nullptr;
    QV_DeleteDialog(dialog);
    if (answer != int64_t(QV_FourCC("ok  ")))
        return;
    // The dialog refreshed the bars and menus; the crash copy follows the page list at
    // once, not at the next undo step.
    if (added) {
        document->m_UndoManager.AutoSave(1);
        RefreshLayersPanel(false);
    }
}
