#pragma once
// The lattice preview's native view as its control sees it: a view of the lattice
// window's layout that paints its control through cairo (a QV_PaintedControl).

#include "toolkit/ui/CQV_Control.h"

// Makes the view class known to the layout loader before the lattice window loads.
void QV_RegisterLatticePreviewView();
// Binds a control that paints itself to the preview view; false without a view.
bool QV_AttachLatticePreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
