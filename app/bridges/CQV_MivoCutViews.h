#pragma once
// The native views of the cut window's drawn lists and previews as their controls
// see them: the tile list, the tile preview, the cut-colours and cut-layers lists. Each control
// draws itself (QV_PaintedControl) into the cairo context its view hands it and
// gets the mouse back: the two lists in the pixels of the visible part of their
// scroll view, the preview in its own pixels, each with the modifier flags of the
// event (Shift 1 << 17, Control 1 << 18, Option 1 << 19, Command 1 << 20).

#include "toolkit/ui/CQV_Control.h"

// Binds the control, which must also be a QV_PaintedControl, to its view through
// a bridge the control owns. The view given is a view of the matching class (from
// a layout) or, for the lists, the scroll view that is to show the control, which
// then gets a new view of that class as its document. False for any other view or
// for a control that is bound already.
bool QV_AttachCutTilesView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachCutTilesPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachCutColorsView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// The layers list's view passes the mouse on only while the control is enabled;
// otherwise the events take the ordinary way of the window.
bool QV_AttachCutLayersView(CQV_Control* pControl, QV_NATIVE_VIEW view);
