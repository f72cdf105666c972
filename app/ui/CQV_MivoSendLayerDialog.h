#pragma once
// The window that sends the selected objects to another page of the document. Until
// its view exists it only knows the workspace.

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoSendLayerDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};
