#pragma once
// The cutter manager window. The least the workspace needs: constructed with the
// workspace; the platform layer runs it.

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoCutterManagerDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};
