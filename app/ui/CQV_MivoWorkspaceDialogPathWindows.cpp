// The path windows the logic hands to the main window.

#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"

int64_t CQV_MivoWorkspaceDialog::RunSimplifyDialog(CQV_MivoSimplifyDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_SIMPLIFY);
}
