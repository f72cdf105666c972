// The object windows of the Object menu, run modally by the platform layer.

#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"

// The seven methods here share one body and differ only in the MIVO_OPEN_ value that goes to
// RunDialog with the dialog, so a new one needs the value of its own window. RunDialog's result
// comes back unchanged.
int64_t CQV_MivoWorkspaceDialog::RunMoveDialog(CQV_MivoObjectMoveDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_MOVE_OBJECTS);
}

int64_t CQV_MivoWorkspaceDialog::RunRotateDialog(CQV_MivoObjectRotateDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_ROTATE_OBJECTS);
}

int64_t CQV_MivoWorkspaceDialog::RunScaleDialog(CQV_MivoObjectScaleDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_SCALE_OBJECTS);
}

int64_t CQV_MivoWorkspaceDialog::RunDuplicateDialog(CQV_MivoDuplicateDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_DUPLICATE);
}

// As with the others, pDialog goes on to RunDialog without a null test at this level.
int64_t CQV_MivoWorkspaceDialog::RunShadowLayerDialog(CQV_MivoShadowLayerDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_SHADOW_LAYER);
}

int64_t CQV_MivoWorkspaceDialog::RunLatticeDialog(CQV_MivoLatticeDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_LATTICE);
}

int64_t CQV_MivoWorkspaceDialog::RunRhinestoneDialog(CQV_MivoRhinestoneDialog* pDialog)
{
    return RunDialog(pDialog, MIVO_OPEN_RHINESTONE);
}
