#pragma once
// Base of the workspace's own windows that only need to know their workspace until
// their controls exist.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoWorkspaceWindow : public CQV_Dialog {
public:
    explicit CQV_MivoWorkspaceWindow(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
