#pragma once
// The end of an object dialog's undo action: on OK it becomes one step of the
// document, otherwise it is dropped; either way the mat and the layers list follow.

#include <cstdint>
#include <functional>

class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// mode: the one the action was begun in. The action pointer is null afterwards.
void Mivo_EndObjectDialogAction(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo*& pAction, bool ok,
                                uint64_t mode);

// Writes the action's copy of the whole page, before the change (Begin of a snapshot)
// or after it (End), on the workspace's worker under its progress window, the mat
// drawing nothing of the page meanwhile: at a million points the copy held the window
// for a third of a second. Before the change Cancel drops the copy and answers false,
// and the caller leaves the page as it is; after it the copy has no Cancel, since the
// step could not be redone without it. Without a workspace it is written here.
// alsoThere runs on the worker after the copy: work that only reads the page (an
// effect mapping its copies of the selection), under a window saying so.
bool Mivo_WriteUndoPageCopy(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo* pAction, bool bAfter,
                            const std::function<void()>& alsoThere = {});
