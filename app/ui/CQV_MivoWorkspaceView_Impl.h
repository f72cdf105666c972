#pragma once
// The bridges of the workspace's view and of the main view. The least the
// workspace needs: they know their workspace; the native views are the platform
// layer's, which derives from them.

#include "toolkit/ui/CQV_MivoWorkspaceView.h"

class CQV_MivoWorkspaceUI;

// Owns the native view of the workspace area (made in a parent view, or alone).
class CQV_MivoWorkspaceView_Impl {
public:
    CQV_MivoWorkspaceView_Impl(CQV_MivoWorkspaceUI* pWorkspace, QV_NATIVE_VIEW parent = nullptr)
        : m_pWorkspace(pWorkspace), m_View(QV_CreateWorkspaceView(parent))
    {
    }
    CQV_MivoWorkspaceView_Impl(const CQV_MivoWorkspaceView_Impl&) = delete;
    CQV_MivoWorkspaceView_Impl& operator=(const CQV_MivoWorkspaceView_Impl&) = delete;
    virtual ~CQV_MivoWorkspaceView_Impl() { QV_DestroyWorkspaceView(m_View); }

    // The view; null once its window deleted it.
    QV_NATIVE_VIEW GetView() const { return QV_IsLiveWorkspaceView(m_View) ? m_View : nullptr; }

    CQV_MivoWorkspaceUI* m_pWorkspace;

private:
    QV_NATIVE_VIEW m_View;
};

class CQV_MivoMainView_Impl {
public:
    explicit CQV_MivoMainView_Impl(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoMainView_Impl(const CQV_MivoMainView_Impl&) = delete;
    CQV_MivoMainView_Impl& operator=(const CQV_MivoMainView_Impl&) = delete;
    virtual ~CQV_MivoMainView_Impl() = default;

    CQV_MivoWorkspaceUI* m_pWorkspace;
};
