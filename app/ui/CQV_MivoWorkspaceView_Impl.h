#pragma once
// The bridges of the workspace's view and of the main view. The least the
// workspace needs: they know their workspace; the native views are the platform
// layer's, which derives from them.

class CQV_MivoWorkspaceUI;

class CQV_MivoWorkspaceView_Impl {
public:
    explicit CQV_MivoWorkspaceView_Impl(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceView_Impl(const CQV_MivoWorkspaceView_Impl&) = delete;
    CQV_MivoWorkspaceView_Impl& operator=(const CQV_MivoWorkspaceView_Impl&) = delete;
    virtual ~CQV_MivoWorkspaceView_Impl() = default;

    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoMainView_Impl {
public:
    explicit CQV_MivoMainView_Impl(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoMainView_Impl(const CQV_MivoMainView_Impl&) = delete;
    CQV_MivoMainView_Impl& operator=(const CQV_MivoMainView_Impl&) = delete;
    virtual ~CQV_MivoMainView_Impl() = default;

    CQV_MivoWorkspaceUI* m_pWorkspace;
};
