// The workspace's scan-and-cut command.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/printcut/CQV_MivoScanCutDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

// Null means only that there is no document; without a page the document still comes back, but no
// dialog opens.
CQV_MivoData* CQV_MivoWorkspaceUI::ShowScanAndCut()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return nullptr;
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return document;
    // The objects are numbered before the dialog receives the page's root.
    page->NumberObjects();
    RunScanAndCut(new CQV_MivoScanCutDialog(this, page->m_pRoot));
    return document;
}

// Takes ownership: the dialog must come from new, and is gone on return.
void CQV_MivoWorkspaceUI::RunScanAndCut(CQV_Dialog* pDialog)
{
    if (!pDialog)
        return;
    pDialog->DoModal(QV_GetAppInstance(), CQV_MivoScanCutDialog::kControllerClass, GetParentWindow(),
                     CQV_MivoScanCutDialog::kDialogId, nullptr);
    delete pDialog;
}
