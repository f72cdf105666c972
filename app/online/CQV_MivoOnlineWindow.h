#pragma once
// Base of the online windows: they know the workspace whose account they use.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoOnlineWindow : public CQV_Dialog {
public:
    explicit CQV_MivoOnlineWindow(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
