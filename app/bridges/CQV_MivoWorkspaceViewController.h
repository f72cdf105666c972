#pragma once
// The main window's content as the application sees it. This layer cannot see
// the workspace's class, so the application registers a factory that makes the
// workspace (as a dialog); everything else goes through the dialog's virtuals
// or the hooks below.

#include <cstdint>

class CQV_Dialog;

typedef CQV_Dialog* (*QV_WorkspaceFactory)();
void QV_SetWorkspaceFactory(QV_WorkspaceFactory factory);
QV_WorkspaceFactory QV_GetWorkspaceFactory();
// Where mat scrolling goes: the scroll position of the mat view.
typedef void (*QV_MatScrollHook)(CQV_Dialog* pWorkspace, long x, long y);
void QV_SetMatScrollHook(QV_MatScrollHook hook);
QV_MatScrollHook QV_GetMatScrollHook();

// The panels around the mat, in the order their controllers are made.
enum QV_WORKSPACE_PANEL { kQV_PanelQuickbar, kQV_PanelTools, kQV_PanelStatusBar, kQV_PanelFooter };
// The workspace's dialog that drives a panel, or null while that panel is not
// built: its placeholder then stays in the window.
typedef CQV_Dialog* (*QV_WorkspacePanelHook)(CQV_Dialog* pWorkspace, QV_WORKSPACE_PANEL panel);
void QV_SetWorkspacePanelHook(QV_WorkspacePanelHook hook);
QV_WorkspacePanelHook QV_GetWorkspacePanelHook();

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
