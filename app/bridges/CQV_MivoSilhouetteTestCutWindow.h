#pragma once
// The Silhouette test-cut window's controller: it answers the jog pad for its tag and
// puts the keyboard on the pad once the window is loaded.

// Registers the controller; idempotent.
void QV_RegisterSilhouetteTestCutWindow();
