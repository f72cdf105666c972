#pragma once
// The image effect preview's native view as the preview control sees it: a view of
// the image effect windows' layouts that paints its control through cairo (a
// QV_PaintedControl).

#include "toolkit/ui/CQV_Control.h"

// Makes the view class known to the layout loader before an image effect window loads.
void QV_RegisterImageFxPreviewView();
// Binds a control that paints itself to the preview view; false for any other view.
bool QV_AttachImageFxPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
