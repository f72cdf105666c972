#pragma once
// The Pazzles print-and-cut window's controller: it keeps the window's outlets,
// answers the hint view and the jog pad for their tags and puts the keyboard on the
// pad once the window is loaded.

// Registers the controller; idempotent. Its outlets: QV_BoundWindowOutlets.
void QV_RegisterPazzlesPrint2CutWindow();
