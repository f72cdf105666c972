#pragma once
// The cutter manager window. The least the workspace needs: constructed with the
// workspace; the platform layer runs it.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoCutterManagerDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};

// The window shown when the cutter of a kind cannot be found on any port. The
// least the workspace needs: constructed for the kind; the workspace runs it.
class CQV_MivoCutterNotFoundDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoCutterNotFoundDialog(CQV_MivoWorkspaceUI* pWorkspace, int64_t kind)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_nKind(kind)
    {
    }
    int64_t m_nKind;
};
