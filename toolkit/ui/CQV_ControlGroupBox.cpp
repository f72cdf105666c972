#include "toolkit/ui/CQV_ControlGroupBox.h"

#include <QGroupBox>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

namespace {
class CQVNS_ControlGroupBox_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        return pView != nullptr;
    }
    void SetTitle(const char* pText)
    {
        if (auto* box = qobject_cast<QGroupBox*>(m_pView.data()))
            box->setTitle(QString::fromUtf8(pText ? pText : ""));
    }
};
} // namespace

bool CQV_ControlGroupBox::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    auto* impl = new CQVNS_ControlGroupBox_Impl(this);
    m_pImpl = impl;
    return impl->Attach(static_cast<QWidget*>(view));
}

bool CQV_ControlGroupBox::SetTitle(const char* pText)
{
    auto* impl = dynamic_cast<CQVNS_ControlGroupBox_Impl*>(m_pImpl);
    if (!impl)
        return false;
    impl->SetTitle(pText);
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
