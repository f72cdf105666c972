#pragma once
// The native views of the preview controls as their controls see them: each view
// paints its control (a QV_PaintedControl) through cairo, which copies its own
// off-screen surface. The views come from a dialog's layout by control id.

#include "toolkit/ui/CQV_Control.h"

// Make the view classes known to the layout loader before a layout names them.
void QV_RegisterPreviewViews();
// Bind a control that paints itself to its view; false without a view of the
// matching class, or for a control that is bound already. The control owns the bridge.
bool QV_AttachControlPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachObjectPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachObjectPathPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachTilePreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachWeedPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
