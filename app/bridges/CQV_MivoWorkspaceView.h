#pragma once
// The native view of the workspace area, made and removed without Qt types:
// a plain view that the main window's layout places and the workspace's parts
// are added to.

#include "toolkit/ui/CQV_Control.h"

// A new view, inside the parent view when one is given.
QV_NATIVE_VIEW QV_CreateWorkspaceView(QV_NATIVE_VIEW parent);
// Deletes the view unless its window deleted it already; null is ignored.
void QV_DestroyWorkspaceView(QV_NATIVE_VIEW view);
// Whether the view still exists.
bool QV_IsLiveWorkspaceView(QV_NATIVE_VIEW view);
