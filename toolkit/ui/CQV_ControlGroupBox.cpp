/*
 * Hands a group box's view and title to its native bridge, and keeps a link's address as text
 * until OpenUrl passes it on.
 */
#include "toolkit/ui/CQV_ControlGroupBox.h"

#include "toolkit/ui/CQVNS_ControlGroupBox_Impl.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

bool CQV_ControlGroupBox::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlGroupBox_Impl>(this, view);
}

bool CQV_ControlGroupBox::SetTitle(const char* pText)
{
    // The cast gives null while no view is attached, and the title is then refused.
    auto* bridge = dynamic_cast<CQVNS_ControlGroupBox_Impl*>(m_pImpl);
    return bridge && bridge->SetTitle(pText);
}

bool CQV_ControlUrl::SetUrl(const char* pUrl)
{
    if (!pUrl)
        return false;
    m_Url = pUrl;
    return true;
}

bool CQV_ControlUrl::OpenUrl()
{
    return !m_Url.empty() && QV_OpenWebAddress(m_Url.c_str());
}
