#pragma once
// The bridges of the workspace's view and of the main view. The least the
// workspace needs: they know their workspace; the workspace view also owns the
// plain native view of the workspace area.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "app/bridges/CQV_MivoWorkspaceView.h"

// Owns the native view of the workspace area (made in a parent view, or alone).
class CQV_MivoWorkspaceView_Impl : public CQV_MivoWorkspacePart {
public:
    explicit CQV_MivoWorkspaceView_Impl(CQV_MivoWorkspaceUI* pWorkspace, QV_NATIVE_VIEW parent = nullptr)
        : CQV_MivoWorkspacePart(pWorkspace), m_View(QV_CreateWorkspaceView(parent))
    {
    }
    ~CQV_MivoWorkspaceView_Impl() override { QV_DestroyWorkspaceView(m_View); }

    // The view; null once its window deleted it.
    QV_NATIVE_VIEW GetView() const { return QV_IsLiveWorkspaceView(m_View) ? m_View : nullptr; }

private:
    QV_NATIVE_VIEW m_View;
};

class CQV_MivoMainView_Impl : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};
