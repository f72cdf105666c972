#pragma once
// The native progress window as its dialog sees it: the dialog installs the
// window bridge, then drives the window's 1-second timer through it. Every call
// belongs on the main thread; workers reach the window through their progress
// object, which hands the view updates over.

#include <cstdint>

class CQV_Dialog;

constexpr const char* kQV_ProgressWindowController = "CQVNS_MivoProgressWindowController";
constexpr uint64_t kQV_ProgressTimerId = 1;

// Makes the dialog's bridge the progress window bridge.
void QV_InstallProgressWindow(CQV_Dialog* pDialog);
// The repeating timer that calls the dialog's OnTimer (kQV_ProgressTimerId) once a
// second while the window runs; false without a window.
bool QV_StartProgressTimer(CQV_Dialog* pDialog);
void QV_KillProgressTimer(CQV_Dialog* pDialog);
