#pragma once
// The label control of settings views; it shows what its host sets on it.

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlStaticText : public CQV_Control {
public:
    CQV_ControlStaticText() = default;
};
