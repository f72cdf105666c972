#pragma once
// The slider control of settings views. Until a native slider is attached the position
// is kept here, so a view's protocol works the same with and without a window.

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlSlider : public CQV_Control {
public:
    CQV_ControlSlider() = default;

    virtual bool SetPos(long nPos, bool bRedraw)
    {
        m_nPos = nPos;
        if (bRedraw)
            Redraw();
        return true;
    }
    virtual long GetPos() { return m_nPos; }

protected:
    long m_nPos = 0;
};
