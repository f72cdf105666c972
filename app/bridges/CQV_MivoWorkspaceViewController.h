#pragma once
// The main window's content as the application sees it. This layer cannot see
// the workspace's class, so the application registers a factory that makes the
// workspace (as a dialog); everything else goes through the dialog's virtuals
// or the hooks below.

#include <cstdint>

class CQV_Dialog;

typedef CQV_Dialog* (*QV_WorkspaceFactory)();
void QV_SetWorkspaceFactory(QV_WorkspaceFactory factory);
// Where mat scrolling goes: the scroll position of the mat view.
typedef void (*QV_MatScrollHook)(CQV_Dialog* pWorkspace, long x, long y);
void QV_SetMatScrollHook(QV_MatScrollHook hook);

// Fills the platform's main window: its menu bar becomes the main menu, then
// the view controller is made from its layout, makes and initialises the
// workspace and takes the window's content. Answers the workspace; null when
// there is no window, no layout or no factory.
CQV_Dialog* QV_InstallMainWindowContent(void* pNativeWindow);
// The workspace of the main window, or null.
CQV_Dialog* QV_GetMainWorkspace();
// The desktop's modified mark in the title of the workspace's window.
void QV_SetWorkspaceWindowModified(CQV_Dialog* pWorkspace, bool modified);
// A main-menu command, as the menu bar sends it.
void QV_SendMainMenuCommand(uint64_t command);
// Deletes the controller and its workspace (the window is the platform's).
void QV_ReleaseMainWindowContent();
