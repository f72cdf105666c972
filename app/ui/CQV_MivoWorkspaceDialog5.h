#pragma once
// The workspace the main window creates: the window layer with the start-up
// sequence that brings it from construction to a working main window.

#include "app/ui/CQV_MivoWorkspaceDialog.h"

class CQV_MivoWorkspaceDialog5 : public CQV_MivoWorkspaceDialog {
public:
    CQV_MivoWorkspaceDialog5();
    ~CQV_MivoWorkspaceDialog5() override;

    // Called once by the main window's controller right after it made the workspace.
    bool OnInitDialog() override;
};
