#pragma once
// The end of an object dialog's undo action: on OK it becomes one step of the
// document, otherwise it is dropped; either way the mat and the layers list follow.

#include <cstdint>

class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// mode: the one the action was begun in. The action pointer is null afterwards.
void Mivo_EndObjectDialogAction(CQV_MivoWorkspaceHost* pWorkspace, CQV_UndoAction_Mivo*& pAction, bool ok,
                                uint64_t mode);
