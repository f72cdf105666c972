#pragma once
// The workspace the main window creates: the window layer with the start-up
// sequence that brings it from construction to a working main window.

#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoWorkspaceDialog5 : public CQV_MivoWorkspaceDialog {
public:
    CQV_MivoWorkspaceDialog5();
    ~CQV_MivoWorkspaceDialog5() override;

    // Called once by the main window's controller right after it made the workspace.
    bool OnInitDialog() override;
    // Takes the views of the window's parts by tag (the mat fills 'uPgv'), sets up
    // their resize anchors and shows the current document on the mat.
    bool AttachControls() override;

    // "MIVOLog.txt" on the Desktop, where the start-up log goes when asked for.
    CQV_Path m_StartupLogPath;
};

// The interface language by its upper-case code ("FR", "DE", "ES", "IT", "NL", "PT",
// "ZH"); "EN" and any other code give the English texts, as does a missing folder.
bool Mivo_SelectLanguage(const char* pCode);
