/*
 * Drives a QAbstractSlider with long positions that are narrowed to int, and lets the caller
 * supply the position to report while there is no slider.
 */
#include "toolkit/ui/CQVNS_ControlSlider_Impl.h"

bool CQVNS_ControlSlider_Impl::Attach(void* pView, long position)
{
    if (!AttachView(pView))
        return false;
    // The slider clamps to the range it has at this moment: 150 on a slider of 0 to 99 becomes 99.
    Widget()->setValue(int(position));
    return true;
}

void CQVNS_ControlSlider_Impl::SetPos(long position)
{
    if (QAbstractSlider* slider = Widget())
        slider->setValue(int(position));
}

long CQVNS_ControlSlider_Impl::GetPos(long fallback) const
{
    QAbstractSlider* slider = Widget();
    return slider ? long(slider->value()) : fallback;
}

bool CQVNS_ControlSlider_Impl::SetRange(long minimum, long maximum)
{
    QAbstractSlider* slider = Widget();
    if (slider)
        slider->setRange(int(minimum), int(maximum));
    return slider != nullptr;
}

void CQVNS_ControlSlider_Impl::GetRange(long* pMinimum, long* pMaximum) const
{
    if (QAbstractSlider* slider = Widget()) {
        // Either output may be null when only one bound is wanted.
        if (pMinimum)
            *pMinimum = slider->minimum();
        if (pMaximum)
            *pMaximum = slider->maximum();
    }
}
