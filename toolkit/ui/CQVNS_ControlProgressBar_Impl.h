#pragma once
// Native side of the progress bar.

#include <QProgressBar>

#include <cstdint>

#include "toolkit/ui/CQVNS_Control_Impl.h"

// Without a bar, setting does nothing and reading answers 0.
class CQVNS_ControlProgressBar_Impl : public TQVNS_WidgetControl_Impl<QProgressBar> {
public:
    using TQVNS_WidgetControl_Impl<QProgressBar>::TQVNS_WidgetControl_Impl;
    void SetPos(int64_t value);
    int64_t GetPos() const;
    void SetRange(int64_t minimum, int64_t maximum);
    void GetRange(int64_t* pMinimum, int64_t* pMaximum) const;
    int64_t GetMin() const;
    int64_t GetMax() const;
};
