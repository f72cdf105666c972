#pragma once
// The cutter manager window. The least the workspace needs: constructed with the
// workspace; the platform layer runs it.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoCutterManagerDialog : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};

// The window shown when the cutter of a kind cannot be found on any port: its
// message says what to check; OK closes it.
class CQV_MivoCutterNotFoundDialog : public CQV_MivoWorkspaceWindow {
public:
    // The reason code of a cutter looked for on the network.
    static constexpr int64_t kNetworkReason = 58;

    CQV_MivoCutterNotFoundDialog(CQV_MivoWorkspaceUI* pWorkspace, int64_t kind)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_nKind(kind)
    {
    }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlStaticText m_staticMessage;  // 'sMsg'
    int64_t m_nKind;
};
