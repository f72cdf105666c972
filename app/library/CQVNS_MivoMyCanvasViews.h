#pragma once
// The native views of the My Canvas window's own controls: the template grid (its
// scroll bar beside it) and the preview, both painting through cairo.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlMyCanvasThumbnails;
class CQV_MivoControlMyCanvasPreview;
class CQV_MivoControlMyCanvasThumbListView;
class CQV_Dialog;

// Makes the view classes known to the layout loader; repeated calls do nothing.
void QV_RegisterMyCanvasViews();
bool QV_AttachMyCanvasGridView(CQV_MivoControlMyCanvasThumbnails* pGrid, QV_NATIVE_VIEW view);
// A pattern grid to its page's view (the image page's with image set).
bool QV_AttachMyPatternsGridView(CQV_MivoControlMyCanvasThumbnails* pGrid, QV_NATIVE_VIEW view, bool image);
bool QV_AttachMyCanvasPreviewView(CQV_MivoControlMyCanvasPreview* pPreview, QV_NATIVE_VIEW view);
// The control's view paints again.
void QV_RedrawMyCanvasView(CQV_Control* pControl);
// The grid's scroll bar covers a content of that height and moves to y.
void QV_SetMyCanvasGridContent(CQV_MivoControlMyCanvasThumbnails* pGrid, int64_t contentHeight, int64_t y);
// The grid's vertical scroll position; 0 without its scroll bar.
int64_t QV_GetMyCanvasGridScroll(const CQV_MivoControlMyCanvasThumbnails* pGrid);
// The thumbnail pane's list and grid fill the pane between its search row and its
// info line.
void QV_ResizeMyCanvasPaneViews(CQV_Dialog* pPane, int64_t width, int64_t height);
// Shows or hides a control's view (for the grid, with its scroll bar).
void QV_ShowMyCanvasPaneView(CQV_Control* pControl, bool show);
// Binds the template list to its item view: a newly selected row and a right click
// on a row reach the list.
bool QV_AttachMyCanvasListView(CQV_MivoControlMyCanvasThumbListView* pList, QV_NATIVE_VIEW view);
