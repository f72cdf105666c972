#pragma once
// The native windows of the partner line's laser windows (the print-and-cut reading
// of both generations, the laser calibrations and the mat origin) as the dialogs see
// them: each controller keeps its outlets, answers the hint view and the jog pad for
// their tags and puts the keyboard on the jog pad once the window is loaded.

// Registers the window controllers; idempotent. Their outlets: QV_BoundWindowOutlets.
void QV_RegisterDovrelKartoWindows();
