#pragma once
// The slider control of settings views, with an optional buddy edit box that
// mirrors its value as text, and the stepper with its step event. Until a
// native slider is attached the position is kept here, so a view's protocol
// works the same with and without a window; once attached the native slider
// holds it.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlEditBox;
class CQV_ControlStaticText;

class CQV_ControlSlider : public CQV_Control {
public:
    CQV_ControlSlider() = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    // Sliders come from layouts only.
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    virtual bool SetPos(long nPos, bool bRedraw);
    virtual long GetPos();
    virtual bool SetRange(long nMin, long nMax, bool bRedraw);
    // Outs untouched without a native slider.
    bool GetRange(long* pMin, long* pMax);
    // Moves by delta and answers the position the native slider kept.
    long OffsetPos(long delta);

    void SetBuddyText(const char* pText);
    void SetBuddyStoredText(const char* pText);
    // Buddy box: its text, true when not empty. Only a label: false. Neither: true.
    bool GetBuddyText(CQV_String* pText);
    bool AttachBuddy(QV_NATIVE_VIEW view);

    CQV_ControlEditBox* m_pBuddyEdit = nullptr;   // not owned
    CQV_ControlStaticText* m_pBuddyLabel = nullptr; // not owned

protected:
    long m_nPos = 0;
};

class CQV_ControlStepper : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    virtual bool StepperHook() { return true; }

    // Keeps the step and tells the step event's delegates.
    void Step(intptr_t step);

    TQV_Event<CQV_ControlStepper*> m_OnStep;
    intptr_t m_LastStep = 0;
};
