#pragma once
// The store window. The least the workspace needs: it keeps the home address and
// the address asked for; the page itself is shown by the platform layer.

#include "toolkit/core/CQV_String.h"
#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoStoreDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;

    void SetHomeAddress(const CQV_String& address) { m_HomeAddress = address; }
    void Navigate(const CQV_String& address)
    {
        m_Address = address;
        m_PostBody = CQV_String();
    }
    // Loads the address with the body sent as a form post (sign-in texts never go
    // into an address, where logs and histories would keep them).
    void NavigatePost(const CQV_String& address, const CQV_String& body)
    {
        m_Address = address;
        m_PostBody = body;
    }
    void NavigateHome() { m_Address = m_HomeAddress; }

    CQV_String m_HomeAddress;
    CQV_String m_Address;
    CQV_String m_PostBody;
};
