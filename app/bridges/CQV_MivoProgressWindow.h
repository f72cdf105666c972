#pragma once
// The native progress window as its dialog sees it: the dialog installs the
// window bridge, then drives the window's 1-second timer and its views through it.
// The view setters may be called from any thread (the views change on the main
// thread); the timer calls belong on the main thread.

#include <cstdint>
#include <functional>

class CQV_Dialog;

constexpr const char* kQV_ProgressWindowController = "CQVNS_MivoProgressWindowController";
// The cartridge cutter's window: the same bridge with three status lines more.
constexpr const char* kQV_ProgressCricutWindowController = "CQVNS_MivoProgressCricutWindowController";
constexpr uint64_t kQV_ProgressTimerId = 1;

// Makes the dialog's bridge the progress window bridge; position reads the
// progress object's counter.
void QV_InstallProgressWindow(CQV_Dialog* pDialog, std::function<long()> position);
// The repeating timer that calls the dialog's OnTimer (kQV_ProgressTimerId) once a
// second while the window runs; false without a window.
bool QV_StartProgressTimer(CQV_Dialog* pDialog);
void QV_KillProgressTimer(CQV_Dialog* pDialog);

// The status line, the bar and the buttons; nothing happens without a window.
void QV_SetProgressStatus(CQV_Dialog* pDialog, const char* pUtf8);
void QV_SetProgressRange(CQV_Dialog* pDialog, long minimum, long maximum);
void QV_SetProgress(CQV_Dialog* pDialog, long value);
void QV_IncrementProgress(CQV_Dialog* pDialog, long delta);
void QV_SetProgressButtons(CQV_Dialog* pDialog, bool canCancel, bool canPause);
// The worker's last position, read from the progress object, not from the bar.
long QV_GetProgress(CQV_Dialog* pDialog);
