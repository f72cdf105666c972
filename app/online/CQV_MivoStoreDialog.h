#pragma once
// The store window. The least the workspace needs: it keeps the home address and
// the address asked for; the page itself is shown by the platform layer.

#include "toolkit/core/CQV_String.h"
#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoStoreDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;

    void SetHomeAddress(const CQV_String& address) { m_HomeAddress = address; }
    void Navigate(const CQV_String& address) { m_Address = address; }
    void NavigateHome() { m_Address = m_HomeAddress; }

    CQV_String m_HomeAddress;
    CQV_String m_Address;
};
