#pragma once
// Controls that follow a window's growth: each keeps the frame it had when recorded
// and, per side, how much of the growth it takes (0 stays, 1 follows it whole).

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlAnchorList {
public:
    // moveX, moveY: share of the growth the control moves by; growX, growY: share it
    // grows by. False for a null control.
    bool AddControl(CQV_Control* pControl, double moveX, double moveY, double growX, double growY);
    // The window grew by (dx, dy) over its first size.
    void OnSize(int64_t dx, int64_t dy);
    void Clear() { m_Anchors.clear(); }
    size_t GetCount() const { return m_Anchors.size(); }

private:
    struct Anchor {
        CQV_Control* pControl;
        QV_RECT initial;
        double moveX, moveY, growX, growY;
    };
    std::vector<Anchor> m_Anchors;
};
