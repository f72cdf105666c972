#pragma once
// The window that asks for a picture file in place of one a project names but that is
// not on disk. The least the workspace needs: the missing name and, after 'ok  ', the
// chosen replacement; its views are the platform layer's.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoImageMissingDialog : public CQV_Dialog {
public:
    CQV_MivoImageMissingDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_String& name)
        : m_pWorkspace(pWorkspace), m_Name(name)
    {
        GetStateRecord()->bSecondFlag = true;
    }

    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_String m_Name;
    // Empty until the user chose a file.
    CQV_Path m_Replacement;
};
