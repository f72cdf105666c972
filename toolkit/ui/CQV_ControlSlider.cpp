#include "toolkit/ui/CQV_ControlSlider.h"

#include <QAbstractSlider>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

namespace {
using CQVNS_ControlSlider_Impl = TQVNS_WidgetControl_Impl<QAbstractSlider>;
using CQVNS_ControlStepper_Impl = TQVNS_WidgetControl_Impl<QWidget>;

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

bool CQV_ControlSlider::GetRange(long* pMin, long* pMax)
{
    if (QAbstractSlider* slider = SliderOf(m_pImpl)) {
        if (pMin)
            *pMin = slider->minimum();
        if (pMax)
            *pMax = slider->maximum();
    }
    return true;
}

long CQV_ControlSlider::OffsetPos(long delta)
{
    SetPos(GetPos() + delta, false);
    Redraw();
    return GetPos();
}

void CQV_ControlSlider::SetBuddyText(const char* pText)
{
    if (m_pBuddyEdit)
        m_pBuddyEdit->SetText(pText, true);
}

void CQV_ControlSlider::SetBuddyStoredText(const char* pText)
{
    if (m_pBuddyEdit)
        m_pBuddyEdit->SetStoredText(pText);
}

bool CQV_ControlSlider::GetBuddyText(CQV_String* pText)
{
    if (m_pBuddyEdit) {
        CQV_String text;
        m_pBuddyEdit->GetTextString(&text);
        if (pText)
            *pText = text;
        return text.GetLength() > 0;
    }
    return m_pBuddyLabel == nullptr;
}

bool CQV_ControlSlider::AttachBuddy(QV_NATIVE_VIEW view)
{
    if (m_pBuddyEdit)
        return m_pBuddyEdit->Attach(view);
    if (m_pBuddyLabel)
        return m_pBuddyLabel->Attach(view);
    return false;
}

bool CQV_ControlStepper::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlStepper_Impl>(this, view);
}

void CQV_ControlStepper::Step(intptr_t step)
{
    m_LastStep = step;
    m_OnStep.Fire(this);
}
