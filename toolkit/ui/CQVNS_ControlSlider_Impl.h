#pragma once
// Native side of the slider and of the stepper's arrows.

#include <QAbstractSlider>

#include "toolkit/ui/CQVNS_Control_Impl.h"

// Without a slider, setting does nothing and reading leaves the outputs.
class CQVNS_ControlSlider_Impl : public TQVNS_WidgetControl_Impl<QAbstractSlider> {
public:
    using TQVNS_WidgetControl_Impl<QAbstractSlider>::TQVNS_WidgetControl_Impl;
    using TQVNS_WidgetControl_Impl<QAbstractSlider>::Attach;
    // Attaches the view and gives it the position set before it existed.
    bool Attach(void* pView, long position);
    void SetPos(long position);
    // The slider's position, or the fallback without a slider.
    long GetPos(long fallback) const;
    // False without a slider.
    bool SetRange(long minimum, long maximum);
    void GetRange(long* pMinimum, long* pMaximum) const;
};

using CQVNS_ControlStepper_Impl = TQVNS_WidgetControl_Impl<QWidget>;
