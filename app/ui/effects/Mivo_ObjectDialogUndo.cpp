#include "app/ui/effects/Mivo_ObjectDialogUndo.h"

#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

void Mivo_EndObjectDialogAction(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo*& pAction, bool ok,
                                uint64_t mode)
{
    if (ok && pAction && pWorkspace) {
        if (mode == CQV_UndoAction_Mivo::kModeItems)
            pAction->Commit();
        pAction->End(mode);
        pWorkspace->PushUndoAction(pAction, 0);
    } else {
        delete pAction;
    }
    pAction = nullptr;
    if (pWorkspace) {
        pWorkspace->UpdateMatView(0);
        pWorkspace->RefreshLayersPanel(false);
    }
}
