#pragma once
// Bases of the workspace's own parts and windows that, until their views exist,
// only need to know their workspace (and the page or selection they work on).

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

class CQV_MivoWorkspacePart {
public:
    explicit CQV_MivoWorkspacePart(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspacePart(const CQV_MivoWorkspacePart&) = delete;
    CQV_MivoWorkspacePart& operator=(const CQV_MivoWorkspacePart&) = delete;
    virtual ~CQV_MivoWorkspacePart() = default;

    CQV_MivoWorkspaceHost* m_pWorkspace;
};

class CQV_MivoWorkspaceWindow : public CQV_Dialog {
public:
    explicit CQV_MivoWorkspaceWindow(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceHost* m_pWorkspace;
};

// A window on one page; the page may be null where the window allows it.
class CQV_MivoPageWindow : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoPageWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_pPage(pPage)
    {
    }
    CQV_MivoPage* m_pPage;
};

// A window on a page's selection.
class CQV_MivoSelectionWindow : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoSelectionWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_pSelection(pSelection)
    {
    }
    CQV_MivoSelection* m_pSelection;
};
