/*
 * Keeps a slider's position usable with or without a native slider: SetPos stores it in m_nPos and
 * forwards it, and attaching hands the stored value over. The range has no such copy and needs the
 * native slider. Buddy calls go to the edit box or label the owner has set, and the stepper turns
 * native steps into an event.
 */
#include "toolkit/ui/CQV_ControlSlider.h"

#include "toolkit/ui/CQVNS_ControlSlider_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

namespace {
CQVNS_ControlSlider_Impl* SliderOf(CQVNS_Control_Impl* pImpl)
{
    return dynamic_cast<CQVNS_ControlSlider_Impl*>(pImpl);
}
} // namespace

bool CQV_ControlSlider::Attach(QV_NATIVE_VIEW view)
{
    auto* impl = new CQVNS_ControlSlider_Impl(this);
    m_pImpl = impl;
    // The position set before the window existed carries over.
    return impl->Attach(view, m_nPos);
}

bool CQV_ControlSlider::SetPos(long nPos, bool bRedraw)
{
    // Stored even when a native slider exists, since GetPos passes this value along to the bridge
    // as well.
    m_nPos = nPos;
    if (CQVNS_ControlSlider_Impl* slider = SliderOf(m_pImpl))
        slider->SetPos(nPos);
    if (bRedraw)
        Redraw();
    return true;
}

long CQV_ControlSlider::GetPos()
{
    CQVNS_ControlSlider_Impl* slider = SliderOf(m_pImpl);
    return slider ? slider->GetPos(m_nPos) : m_nPos;
}

bool CQV_ControlSlider::SetRange(long nMin, long nMax, bool bRedraw)
{
    CQVNS_ControlSlider_Impl* slider = SliderOf(m_pImpl);
    // False without a native slider, and the range is not remembered for a later Attach.
    const bool set = slider && slider->SetRange(nMin, nMax);
    if (bRedraw)
        Redraw();
    return set;
}

bool CQV_ControlSlider::GetRange(long* pMin, long* pMax)
{
    if (CQVNS_ControlSlider_Impl* slider = SliderOf(m_pImpl))
        slider->GetRange(pMin, pMax);
    return true;
}

long CQV_ControlSlider::OffsetPos(long delta)
{
    SetPos(GetPos() + delta, false);
    Redraw();
    // Reads the position back rather than answering the sum, because an attached slider may hold
    // another value than the one requested.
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
        // The local copy lets a caller pass null and just ask whether the box has text.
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
    // The edit box wins when both buddies are set; the label then stays unattached by this call.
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
    // Stored before the event fires: delegates receive only the control and read the step from
    // m_LastStep.
    m_LastStep = step;
    m_OnStep.Fire(this);
}
