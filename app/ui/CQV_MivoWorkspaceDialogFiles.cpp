// The platform layer's file panels for projects.

#include "app/ui/CQV_MivoWorkspaceDialog.h"

#include "toolkit/ui/CQV_MessageBoxOptions.h"

int64_t CQV_MivoWorkspaceDialog::ShowSaveProjectPanel(CQV_FileDialogSettings* pSettings)
{
    (void)pSettings;
    // Stand-in until the save panel is built: a cancelled panel stores 'not!'.
    m_nSavePromptAnswer = QV_RESULT_NOT;
    return 0;
}
