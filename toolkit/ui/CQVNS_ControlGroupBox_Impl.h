#pragma once
// Native side of the group box: a framed box with a title.

#include <QGroupBox>

#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_ControlGroupBox_Impl : public TQVNS_WidgetControl_Impl<QGroupBox> {
public:
    using TQVNS_WidgetControl_Impl<QGroupBox>::TQVNS_WidgetControl_Impl;
    // False without a box.
    bool SetTitle(const char* pText);
};
