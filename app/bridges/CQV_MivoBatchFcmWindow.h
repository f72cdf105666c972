#pragma once
// The batch FCM window as its dialog sees it: registering its controller makes the
// window take dropped files and hand each to the dialog's OnDropFile.

// Registers the controller and the drop view (once; later calls do nothing).
void QV_RegisterBatchFcmWindow();
