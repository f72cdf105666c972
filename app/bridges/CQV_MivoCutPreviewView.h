#pragma once
// The cut preview's native view as the preview control sees it: a view of the
// cut windows' layouts that paints its control through cairo and hands it its
// presses and drags (a QV_PaintedControl).

#include "toolkit/ui/CQV_Control.h"

// Makes the view class known to the layout loader before a cut window loads.
void QV_RegisterCutPreviewView();
// Binds a control that paints itself to the preview view; false for any other view.
bool QV_AttachCutPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
