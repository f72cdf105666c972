#pragma once
// The native windows of the splash screen and the about box as their dialogs
// see them: each dialog installs its window bridge, then hands the composed
// picture (and, for the splash, the progress line) to the window controller.
// Messages for a window that is gone are dropped.

#include <cstdint>

class CQV_Dialog;
class CQV_GfxContext;

// Makes the dialog's bridge the splash-screen or about-box window bridge.
void QV_InstallSplashScreenWindow(CQV_Dialog* pDialog);
void QV_InstallAboutBoxWindow(CQV_Dialog* pDialog);
// Shows the picture at its own size; false when no window shows it.
bool QV_SendBgImage(CQV_Dialog* pDialog, const CQV_GfxContext& picture);
// Shows the splash's progress line and lets the window draw it at once; in the about
// box, its version line.
bool QV_SendMessage(CQV_Dialog* pDialog, const char* pText);

// A dialog that wants the clicks on its window.
class CQV_XAppWindowClient {
public:
    virtual ~CQV_XAppWindowClient() = default;
    virtual bool OnMouseDown(int64_t x, int64_t y) = 0;
};
