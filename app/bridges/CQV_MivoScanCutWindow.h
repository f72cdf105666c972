#pragma once
// The scan-and-cut window's controller: it keeps the window's outlets, answers the
// hint view, the scroll view, the preview and the magnifier for their tags, and
// passes a resized window on to the preview's scroll view.

// Registers the controller; idempotent. Its outlets: QV_BoundWindowOutlets.
void QV_RegisterScanCutWindow();
