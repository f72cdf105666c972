#pragma once
// The page window and the object move, scale and rotate windows that the
// workspace's factories create. The least the workspace needs: each is constructed
// with the workspace (and the page window with its page); their controls are the
// platform layer's.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoPageDialog : public CQV_MivoPageWindow {
public:
    using CQV_MivoPageWindow::CQV_MivoPageWindow;
};

class CQV_MivoObjectMoveDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};

class CQV_MivoObjectScaleDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};

class CQV_MivoObjectRotateDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};
