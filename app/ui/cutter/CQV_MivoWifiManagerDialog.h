#pragma once
// The Wi-Fi manager window of the cutters: the least the workspace needs, a
// window it can run modally and destroy.

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoWifiManagerDialog : public CQV_Dialog {
public:
    explicit CQV_MivoWifiManagerDialog(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

    CQV_MivoWorkspaceHost* m_pWorkspace;
    // The network address typed in the window, kept for the process; main thread only.
    static inline CQV_String s_strNetworkAddress;
};
