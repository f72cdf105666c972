#pragma once
// The native windows of the offset editors and of the firmware window as their
// dialogs see them: registering gives each its window controller, which takes the
// window's outlets by their tags.

// Registers the window controllers; idempotent.
void QV_RegisterCalibrateEditWindows();
