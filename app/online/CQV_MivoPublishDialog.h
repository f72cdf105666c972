#pragma once
// The publish windows: publishing a project to the store, its help window and the
// sign-in window that comes first. The first two are the least the workspace needs:
// constructed with the workspace, their content the platform layer's.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoPublishDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};

class CQV_MivoPublishHelpDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};

// Asks for the store account's user name and password. Sign In ends the window only
// once both are typed; the workspace then signs in on a worker. The password lives
// only here and is wiped when the window goes.
class CQV_MivoPublishLoginDialog : public CQV_MivoOnlineWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoPublishLoginWindowController";
    static constexpr int64_t kDialogId = 2174;

    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
    ~CQV_MivoPublishLoginDialog() override;

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Wipes the password once the sign-in no longer needs it.
    void ForgetPassword();

    // Shown when the window opens: the last user name and why the last try failed.
    CQV_String m_strUserName;
    CQV_String m_strProblem;
    // Read on Sign In.
    std::string m_strPassword;

    CQV_ControlEditBox m_editUser;
    CQV_ControlEditBox m_editPassword;
    CQV_ControlStaticText m_staticProblem;
    CQV_ControlButton m_buttonSignIn;
    CQV_ControlButton m_buttonCancel;
};
