#pragma once
// The publish windows: publishing a project to the store, its help window and the
// sign-in window that comes first. The least the workspace needs: constructed with
// the workspace; their content is the platform layer's.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoPublishDialog : public CQV_Dialog {
public:
    explicit CQV_MivoPublishDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoPublishHelpDialog : public CQV_Dialog {
public:
    explicit CQV_MivoPublishHelpDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoPublishLoginDialog : public CQV_Dialog {
public:
    explicit CQV_MivoPublishLoginDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
