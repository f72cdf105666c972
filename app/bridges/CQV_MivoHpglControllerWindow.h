#pragma once
// The native windows of the HPGL controller dialogs (set origin, tool change) as the
// dialogs see them: registering the window controllers gives each window a
// one-second keep-alive timer that fires inside the modal run, and puts the keyboard
// on the jog pad once the window is loaded.

#include <cstdint>

class CQV_Dialog;

constexpr const char* kQV_HpglSetOriginWindowController = "CQVNS_MivoHpglSetOriginWindowController";
constexpr const char* kQV_HpglReplaceToolWindowController = "CQVNS_MivoHpglReplaceToolWindowController";
constexpr const char* kQV_HpglCalibrateWindowController = "CQVNS_MivoHpglCalibrateWindowController";
constexpr const char* kQV_HpglPrint2CutWindowController = "CQVNS_MivoHpglPrint2CutWindowController";
constexpr const char* kQV_HpglAutoPrint2CutWindowController = "CQVNS_MivoHpglAutoPrint2CutWindowController";
// The id the keep-alive timer hands to the dialog's OnTimer.
constexpr uint64_t kQV_HpglKeepAliveTimerId = 0;

// Registers the window controllers of the HPGL controller windows; idempotent.
void QV_RegisterHpglControllerWindows();
// The repeating one-second keep-alive timer of the dialog's loaded window; it calls
// the dialog's OnTimer with kQV_HpglKeepAliveTimerId. A running one is replaced.
void QV_StartHpglKeepAliveTimer(CQV_Dialog* pDialog);
void QV_StopHpglKeepAliveTimer(CQV_Dialog* pDialog);
// Keep-alive timers running in the dialog's loaded window (tests).
int QV_HpglKeepAliveTimerCount(CQV_Dialog* pDialog);
