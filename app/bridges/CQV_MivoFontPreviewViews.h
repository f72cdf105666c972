#pragma once
// The native view of the font preview window's grid, as its control sees it: the
// control draws the visible part into a back surface, the view copies it into the
// scroll view and hands clicks back (positions in the visible area's coordinates).

#include "toolkit/ui/CQV_Control.h"

// Binds the control, which must be a CQV_MivoAutotraceViewClient, to a view of the
// grid's class from a layout, or to a new one made the document of the scroll view given.
bool QV_AttachFontPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// Makes the grid's view class known to the layout loader (once).
void QV_RegisterFontPreviewViews();
