/*
 * Writes the whole-page copies an undo step needs and closes an object dialog's step. Both copies
 * go through one function, which runs the work on the workspace's worker, or directly when there
 * is no workspace. The ending function makes the copy after the change where the mode needs one,
 * then hands the action to the workspace or deletes it, and has the mat and the layers list
 * refreshed.
 */
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"

namespace {

// The progress window's words while the copy is written, and while an effect is
// applied after it.
constexpr unsigned long kUndoCopyStatusText = 28280;
constexpr unsigned long kEffectAndCopyStatusText = 28281;

} // namespace

bool Mivo_WriteUndoPageCopy(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo* pAction, bool bAfter,
                            const std::function<void()>& alsoThere)
{
    if (!pAction && !alsoThere)
        return true;
    // The snapshot is started here on the calling thread; only the writing goes to the worker.
    if (pAction)
        pAction->StartSnapshot(bAfter);
    auto work = [&] {
        if (pAction)
            pAction->WriteStartedSnapshot(bAfter);
        if (alsoThere)
            alsoThere();
    };
    if (!pWorkspace) {
        work();
        return true;
    }
    auto write = [&work, bAfter](CQV_MivoProgress& progress) {
        progress.SetCanCancel(!bAfter);
        work();
    };
    CQV_String status;
    status.LoadString(alsoThere ? kEffectAndCopyStatusText : kUndoCopyStatusText);
    CQV_MivoControlMatUI* mat = pWorkspace->GetMatControl();
    // Drawing is held before the worker starts and released as soon as it returns, whatever the
    // outcome, so a cancelled copy doesn't leave the mat blocked.
    if (mat)
        mat->HoldDrawing(true);
    const bool finished = pWorkspace->RunOnWorker(status, write);
    if (mat)
        mat->HoldDrawing(false);
    if (finished || bAfter)
        return true;
    if (pAction)
        pAction->DropStartedSnapshot();
    return false;
}

void Mivo_EndObjectDialogAction(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo*& pAction, bool ok,
                                uint64_t mode)
{
    if (ok && pAction && pWorkspace) {
        // Item mode closes with the action's own Commit and End; any other mode takes a second
        // copy of the whole page.
        if (mode == CQV_UndoAction_Mivo::kModeItems) {
            pAction->Commit();
            pAction->End(mode);
        } else {
            pAction->m_nMode = mode;
            Mivo_WriteUndoPageCopy(pWorkspace, pAction, true);
        }
        // The workspace has the action from here on, so the pointer is cleared below without a
        // delete.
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
