#pragma once
// The KNK Force's print-and-cut window as its dialog sees it: the camera view shows
// its control's surface and hands it the mouse presses; the window's controller keeps
// its outlets and answers the camera, the progress bar, the hint view and the jog pad
// for their tags.

#include "toolkit/ui/CQV_Control.h"

// Binds a control that is also a CQV_MivoAutotraceViewClient to a camera view of the
// layout; false for any other view or a control already bound.
bool QV_AttachKnkForceCameraView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// Registers the camera view's class and the window's controller; idempotent. Its
// outlets: QV_BoundWindowOutlets.
void QV_RegisterKnkForceWindows();
