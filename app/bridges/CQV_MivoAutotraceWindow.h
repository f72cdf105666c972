#pragma once
// The native auto-trace window as its dialog sees it: the dialog installs the window
// bridge, whose controller keeps the layout's controls as outlets, answers the
// preview, palette and thumbnail tags with them and counts the window's activations.

#include <cstdint>
#include <functional>

class CQV_Dialog;

constexpr const char* kQV_AutotraceWindowController = "CQVNS_MivoAutotraceWindowController";

// Makes the dialog's bridge the auto-trace window bridge; onFirstActivation runs the
// first time the window becomes the active one.
void QV_InstallAutotraceWindow(CQV_Dialog* pDialog, std::function<void()> onFirstActivation);
// How often the dialog's window became the active one; 0 without that bridge.
int64_t QV_AutotraceWindowActivations(CQV_Dialog* pDialog);
