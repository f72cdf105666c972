#pragma once
// The native view of the thumbnail grid: it shows the grid's screen surface, passes
// the mouse on with the keys the event carries, runs the one-second hover timer and
// the drags of library entries, which carry the ids of the entries only.

#include <functional>

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlMyLibraryThumbnails;
class CQV_MivoThumbGridHost;
class CQVNS_Control_Impl;

// Makes the view class known to the layout loader.
void QV_RegisterMyLibraryThumbView();
// Binds the grid to a view of the grid's class; false for any other view.
bool QV_AttachMyLibraryThumbView(CQV_MivoControlMyLibraryThumbnails* pGrid, QV_NATIVE_VIEW view);
// Binds a grid to its view through a bridge that is also the grid's host; the grid owns
// the bridge from then on (deleted here when the view refuses it).
bool QV_BindThumbGridBridge(CQV_MivoControlMyLibraryThumbnails* pGrid, CQVNS_Control_Impl* pBridge,
                            CQV_MivoThumbGridHost* pHost, QV_NATIVE_VIEW view);
// Makes the grid's view inside the parent (null: a window of its own) and binds it.
bool QV_CreateMyLibraryThumbView(CQV_MivoControlMyLibraryThumbnails* pGrid, QV_NATIVE_VIEW parent,
                                 const QV_RECT& rect);
// The mime type of library drags: the decimal ids, one a line.
const char* QV_LibraryDragType();
// Tests run the drag's data through this instead of the desktop's drag loop: it gets
// the drag object (a QDrag) and the view the drag started from.
void QV_SetLibraryDragRunner(std::function<void(void* pDrag, void* pSourceView)> runner);
