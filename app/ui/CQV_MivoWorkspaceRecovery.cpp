// The recovered documents window as the workspace opens it.
#include "app/ui/CQV_MivoRecoveredDocsUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "toolkit/ui/CQVNS_MainThread.h"

void CQV_MivoWorkspaceUI::ShowRecoveredDocuments()
{
    CQV_MivoRecoveredDocsUI window(this);
    window.Run();
}

void CQV_MivoWorkspaceUI::OfferRecoveredDocuments()
{
    // Only a workspace on screen offers them, and not inside its own start.
    if (m_nRecoverableDocuments <= 0 || !GetController())
        return;
    CQV_MivoWorkspaceUI* workspace = this;
    QV_PostToMainThread([workspace] {
        if (!QV_IsLiveDialog(static_cast<CQV_Dialog*>(workspace)) || workspace->m_nRecoverableDocuments <= 0)
            return;
        workspace->m_nRecoverableDocuments = 0;
        workspace->ShowRecoveredDocuments();
    });
}
