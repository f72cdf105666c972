#pragma once
// The undo frame shared by the object and path commands: an action reaches the undo
// list only when the edit changed something.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

// Hands a finished action to the document (items mode writes its items first), or
// deletes it when the edit changed nothing.
inline bool ObjCmdFinishAction(CQV_MivoWorkspaceUI& workspace, CQV_UndoAction_Mivo* action, uint64_t mode,
                               bool changed)
{
    if (!action)
        return changed;
    if (!changed) {
        delete action;
        return false;
    }
    if (mode == CQV_UndoAction_Mivo::kModeItems)
        action->Commit();
    action->End(mode);
    workspace.AddUndoAction(action, 0);
    return true;
}

// The snapshot frame: the whole page is written before and after. The edit answers
// whether something changed (null: the modification counter decides).
template <typename Edit>
inline bool ObjCmdSnapshotFrame(CQV_MivoWorkspaceUI& workspace, unsigned long title, Edit&& edit)
{
    CQV_MivoData* document = workspace.GetCurrentData();
    CQV_MivoPage* page = workspace.GetCurrentPage();
    if (!document || !page)
        return false;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = workspace.NewUndoAction(title, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    const int answer = edit(*page);
    const bool changed = answer < 0 ? Mivo_GetModifyCount(true) > 0 : answer > 0;
    Mivo_GetModifyCount(true);
    return ObjCmdFinishAction(workspace, action, CQV_UndoAction_Mivo::kModeSnapshot, changed);
}

// An edit answer for the snapshot frame: the counter decides.
constexpr int kObjCmdByCounter = -1;
