// The Text menu's font preview: a window on the current page's selection.

#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoFontPreviewDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

constexpr const char* kTextCmdFontPreviewController = "CQVNS_MivoFontPreviewWindowController";
constexpr int64_t kTextCmdFontPreviewDialogNumber = 2995;

} // namespace

void CQV_MivoWorkspaceUI::OpenFontPreview()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!GetCurrentData() || !page)
        return;
    // The dialog is handed the address of the page's own selection, so the page has to stay alive
    // while the dialog uses it. The guard above ensures there is a document and a page to take it
    // from.
    RunFontPreview(new CQV_MivoFontPreviewDialog(this, &page->m_Selection));
}

int64_t CQV_MivoWorkspaceUI::RunFontPreviewWindow(CQV_MivoFontPreviewDialog* pDialog)
{
    return RunObjectWindow(pDialog, kTextCmdFontPreviewController, kTextCmdFontPreviewDialogNumber);
}
