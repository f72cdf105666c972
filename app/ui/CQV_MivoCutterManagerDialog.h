#pragma once
// The cutter manager window. The least the workspace needs: constructed with the
// workspace; the platform layer runs it.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoCutterManagerDialog : public CQV_Dialog {
public:
    explicit CQV_MivoCutterManagerDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
