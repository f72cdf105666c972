#pragma once
// The Wi-Fi manager: starts, announces again and stops this program's own
// local-network service, and keeps whether the workspace starts it by itself and
// whether a peer must prove a password (the password goes to the secret store).

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoWifiManagerDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoWifiManagerWindowController";

    explicit CQV_MivoWifiManagerDialog(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // Application settings to the controls, and back (the back way also saves them).
    void LoadValues();
    bool SaveValues();
    void OnRestart();
    void OnStop();
    // The restart button's title and the words under it, from the service's state.
    void ShowState();

    CQV_ControlButton m_buttonRestart;        // 'bDis'
    CQV_ControlButton m_buttonStop;           // 'bStp'
    CQV_ControlCheckBox m_checkAutoStart;     // 'cAut'
    CQV_ControlCheckBox m_checkRequirePassword;  // 'cPas'
    CQV_ControlEditBox m_editPassword;        // 'ePas'
    CQV_ControlStaticText m_textState;        // 'tSta'
    CQV_MivoWorkspaceHost* m_pWorkspace;
    // The network address typed in the window, kept for the process; main thread only.
    static inline CQV_String s_strNetworkAddress;
};
