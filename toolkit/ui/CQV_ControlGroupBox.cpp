#include "toolkit/ui/CQV_ControlGroupBox.h"

#include <QGroupBox>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

namespace {
using CQVNS_ControlGroupBox_Impl = TQVNS_WidgetControl_Impl<QGroupBox>;
} // namespace

bool CQV_ControlGroupBox::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlGroupBox_Impl>(this, view);
}

bool CQV_ControlGroupBox::SetTitle(const char* pText)
{
    QGroupBox* box = QV_BridgeWidget<QGroupBox>(m_pImpl);
    if (!box)
        return false;
    box->setTitle(QString::fromUtf8(pText ? pText : ""));
    return true;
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
