#pragma once
// The native simplify window as its dialog sees it: the dialog installs the window
// bridge, whose controller keeps the two preview views of the layout as outlets.

class CQV_Dialog;

constexpr const char* kQV_SimplifyWindowController = "CQVNS_MivoSimplifyWindowController";

// Makes the dialog's bridge the simplify window bridge.
void QV_InstallSimplifyWindow(CQV_Dialog* pDialog);
