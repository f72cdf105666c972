#pragma once
// The page window and the object move, scale and rotate windows that the
// workspace's factories create. The least the workspace needs: each is constructed
// with the workspace (and the page window with its page); their controls are the
// platform layer's.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoPage;
class CQV_MivoWorkspaceUI;

class CQV_MivoPageDialog : public CQV_Dialog {
public:
    CQV_MivoPageDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoPage* pPage) : m_pWorkspace(pWorkspace), m_pPage(pPage)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoPage* m_pPage;
};

class CQV_MivoObjectMoveDialog : public CQV_Dialog {
public:
    explicit CQV_MivoObjectMoveDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoObjectScaleDialog : public CQV_Dialog {
public:
    explicit CQV_MivoObjectScaleDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoObjectRotateDialog : public CQV_Dialog {
public:
    explicit CQV_MivoObjectRotateDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
