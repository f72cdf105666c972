#include "toolkit/ui/CQV_ControlSlider.h"

#include <QAbstractSlider>

#include "toolkit/ui/CQVNS_Control_Impl.h"

namespace {
using CQVNS_ControlSlider_Impl = TQVNS_WidgetControl_Impl<QAbstractSlider>;

QAbstractSlider* SliderOf(CQVNS_Control_Impl* pImpl)
{
    return QV_BridgeWidget<QAbstractSlider>(pImpl);
}
} // namespace

bool CQV_ControlSlider::Attach(QV_NATIVE_VIEW view)
{
    auto* impl = new CQVNS_ControlSlider_Impl(this);
    m_pImpl = impl;
    if (!impl->Attach(static_cast<QWidget*>(view)))
        return false;
    // The position set before the window existed carries over.
    impl->Widget()->setValue(int(m_nPos));
    return true;
}

bool CQV_ControlSlider::SetPos(long nPos, bool bRedraw)
{
    m_nPos = nPos;
    if (QAbstractSlider* slider = SliderOf(m_pImpl))
        slider->setValue(int(nPos));
    if (bRedraw)
        Redraw();
    return true;
}

long CQV_ControlSlider::GetPos()
{
    QAbstractSlider* slider = SliderOf(m_pImpl);
    return slider ? long(slider->value()) : m_nPos;
}

bool CQV_ControlSlider::SetRange(long nMin, long nMax, bool bRedraw)
{
    QAbstractSlider* slider = SliderOf(m_pImpl);
    if (slider)
        slider->setRange(int(nMin), int(nMax));
    if (bRedraw)
        Redraw();
    return slider != nullptr;
}
