#pragma once
// The Wi-Fi manager window of the cutters: the least the workspace needs, a
// window it can run modally and destroy.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoWifiManagerDialog : public CQV_Dialog {
public:
    explicit CQV_MivoWifiManagerDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}

    CQV_MivoWorkspaceUI* m_pWorkspace;
};
