/*
 * Passes position and range straight to a QProgressBar and keeps no copy, so a value set while
 * there is no bar is lost.
 */
#include "toolkit/ui/CQVNS_ControlProgressBar_Impl.h"

void CQVNS_ControlProgressBar_Impl::SetPos(int64_t value)
{
    // QProgressBar ignores a value outside its range, so the range has to be set first: 150 on a
    // bar of 0 to 100 changes nothing.
    if (QProgressBar* bar = Widget())
        bar->setValue(int(value));
}

int64_t CQVNS_ControlProgressBar_Impl::GetPos() const
{
    QProgressBar* bar = Widget();
    return bar ? bar->value() : 0;
}

void CQVNS_ControlProgressBar_Impl::SetRange(int64_t minimum, int64_t maximum)
{
    if (QProgressBar* bar = Widget())
        bar->setRange(int(minimum), int(maximum));
}

void CQVNS_ControlProgressBar_Impl::GetRange(int64_t* pMinimum, int64_t* pMaximum) const
{
    // Either pointer may be null when only one bound is wanted.
    if (pMinimum)
        *pMinimum = GetMin();
    if (pMaximum)
        *pMaximum = GetMax();
}

int64_t CQVNS_ControlProgressBar_Impl::GetMin() const
{
    QProgressBar* bar = Widget();
    return bar ? bar->minimum() : 0;
}

int64_t CQVNS_ControlProgressBar_Impl::GetMax() const
{
    QProgressBar* bar = Widget();
    return bar ? bar->maximum() : 0;
}
