#pragma once
// The progress bar of dialogs and please-wait windows; attached from layouts only.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlProgressBar : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override;
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }

    bool SetPos(int64_t value, bool redraw);
    int64_t GetPos();
    void StepIt();
    void StepBack();
    bool SetRange(int64_t minimum, int64_t maximum, bool redraw);
    bool GetRange(int64_t* pMinimum, int64_t* pMaximum);
    int64_t GetMin();
    int64_t GetMax();
    void Complete();
};
