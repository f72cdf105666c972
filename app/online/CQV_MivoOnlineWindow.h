#pragma once
// Base of the online windows: they know the workspace whose account they use.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoOnlineWindow : public CQV_Dialog {
public:
    explicit CQV_MivoOnlineWindow(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceHost* m_pWorkspace;
};
