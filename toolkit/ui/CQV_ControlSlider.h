#pragma once
// The slider control of settings views. Until a native slider is attached the
// position is kept here, so a view's protocol works the same with and without
// a window; once attached the native slider holds it.

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlSlider : public CQV_Control {
public:
    CQV_ControlSlider() = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    virtual bool SetPos(long nPos, bool bRedraw);
    virtual long GetPos();
    virtual bool SetRange(long nMin, long nMax, bool bRedraw);

protected:
    long m_nPos = 0;
};
