#pragma once
// The effect windows that the workspace's factories create: lattice, rhinestone,
// shadow layer, duplicate and simplify. The least the workspace needs: each is
// constructed with the workspace and the selection, page or object list it edits.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObjectRoot;
class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_MivoWorkspaceUI;

class CQV_MivoLatticeDialog : public CQV_Dialog {
public:
    CQV_MivoLatticeDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoSelection* pSelection)
        : m_pWorkspace(pWorkspace), m_pSelection(pSelection)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoSelection* m_pSelection;
};

class CQV_MivoRhinestoneDialog : public CQV_Dialog {
public:
    CQV_MivoRhinestoneDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoSelection* pSelection)
        : m_pWorkspace(pWorkspace), m_pSelection(pSelection)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoSelection* m_pSelection;
};

class CQV_MivoShadowLayerDialog : public CQV_Dialog {
public:
    CQV_MivoShadowLayerDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoPage* pPage)
        : m_pWorkspace(pWorkspace), m_pPage(pPage)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoPage* m_pPage;
};

// Without a page it is still made (the page stays null).
class CQV_MivoDuplicateDialog : public CQV_Dialog {
public:
    CQV_MivoDuplicateDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoPage* pPage)
        : m_pWorkspace(pWorkspace), m_pPage(pPage)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoPage* m_pPage;
};

class CQV_MivoSimplifyDialog : public CQV_Dialog {
public:
    CQV_MivoSimplifyDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoObjectRoot* pObjects)
        : m_pWorkspace(pWorkspace), m_pObjects(pObjects)
    {
    }
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoObjectRoot* m_pObjects;
};
