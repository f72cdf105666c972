#pragma once
// The cutter manager's window as its dialog sees it: the dialog installs the window
// bridge when it is made and asks it to reload the list of the user's cutters.

class CQV_Dialog;
class CQV_MivoCutterList;

constexpr const char* kQV_CutterManagerWindowController = "CQVNS_MivoCutterManagerWindowController";

// Makes the dialog's bridge the cutter manager's window bridge; the window shows the
// user's cutter list given.
void QV_InstallCutterManagerWindow(CQV_Dialog* pDialog, CQV_MivoCutterList* pUserList);
// Has the list view show the user's list (list 0) again; false without a window.
bool QV_ReloadCutterManagerList(CQV_Dialog* pDialog);
// How often the list was reloaded since the window loaded (for the checks of the
// window's behaviour); -1 without a window.
int QV_CutterManagerReloadCount(CQV_Dialog* pDialog);
