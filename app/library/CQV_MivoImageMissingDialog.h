#pragma once
// The window that asks for a picture file in place of one a project names but that is
// not on disk: it names the picture; Replace chooses a picture file and ends with
// 'ok  ', Cancel leaves the picture missing.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoImageMissingDialog : public CQV_Dialog {
public:
    CQV_MivoImageMissingDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_String& name)
        : m_pWorkspace(pWorkspace), m_Name(name)
    {
        GetStateRecord()->bSecondFlag = true;
    }

    bool OnInitDialog() override;
    // Cancel ends the run; Replace asks for the file. Answers 0 for every code.
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // An open panel of pictures; a chosen file is the replacement and ends the run.
    void ChooseFile();

    CQV_ControlStaticText m_staticName; // 'sFnt'
    CQV_ControlButton m_buttonReplace;  // 'bRep'
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_String m_Name;
    // Empty until the user chose a file.
    CQV_Path m_Replacement;
};
