// The editors the appearance section opens through the workspace.

#include "app/ui/CQV_MivoGradientDialog.h"
#include "app/ui/CQV_MivoWorkspacePropertiesHost.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "toolkit/ui/CQV_Dialog.h"

bool CQV_MivoWorkspacePropertiesHost::EditGradient(CQV_MivoPropertiesSectionUI4Appearance* pSection,
                                                   const CQV_MivoGradient* pGradient)
{
    CQV_MivoGradientDialog dialog(pGradient, pSection);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoGradientDialog::kControllerClass, m_pWorkspace->GetParentWindow(),
                   CQV_MivoGradientDialog::kDialogNumber, nullptr);
    return true;
}
