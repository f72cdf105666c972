#pragma once
// The native cut order window as its dialog sees it: the dialog installs the
// window bridge, then starts and stops the play timer through it; the preview
// control paints through the preview view of the window's layout.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_Dialog;

constexpr const char* kQV_CutOrderWindowController = "CQVNS_MivoCutOrderWindowController";
// The id the play timer hands to the dialog's OnTimer.
constexpr uint64_t kQV_CutOrderPlayTimerId = 0x706C6179;  // 'play'

// Milliseconds between play steps: 0 "Slow" 1000, 1 "Normal" 500, 2 "Fast" 300,
// anything else 1000.
int QV_CutOrderPlayInterval(int64_t speed);
// Makes the dialog's bridge the cut order window bridge.
void QV_InstallCutOrderWindow(CQV_Dialog* pDialog);
// The repeating play timer; it fires inside the window's modal run. False
// without a loaded window. A running timer is replaced.
bool QV_StartCutOrderPlayTimer(CQV_Dialog* pDialog, int64_t speed);
void QV_StopCutOrderPlayTimer(CQV_Dialog* pDialog);
bool QV_IsCutOrderPlayTimerRunning(CQV_Dialog* pDialog);
// Milliseconds between the steps of the running timer; 0 when none runs.
int QV_CutOrderPlayTimerInterval(CQV_Dialog* pDialog);
// Binds a control that paints itself (a QV_PaintedControl) to the preview view.
bool QV_AttachCutOrderPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
