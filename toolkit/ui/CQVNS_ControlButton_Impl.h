#pragma once
// Native side of buttons and check boxes: a QAbstractButton.

#include <QAbstractButton>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_ControlButton_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;

    bool Attach(QWidget* pView) override;
    bool CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle, const QV_RECT& rect) override;

    virtual void SetTitle(const char* pText);
    // The named picture from the application's resources.
    virtual void SetButtonImage(const char* pName);
    virtual void ToggleState();
    virtual void SetState(bool on);
    virtual bool GetState();

protected:
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(m_pView.data()); }
    // Makes the native button in the parent dialog and wires it like a layout's.
    bool MakeButton(QAbstractButton* pButton, CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                    const QV_RECT& rect);
};

class CQVNS_ControlCheckBox_Impl : public CQVNS_ControlButton_Impl {
public:
    using CQVNS_ControlButton_Impl::CQVNS_ControlButton_Impl;

    bool CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle, const QV_RECT& rect) override;
    // 0 off, 1 on, 2 mixed; other values change nothing.
    virtual void SetState3(int state);
    virtual int GetState3();
};

// Kept for completeness; nothing in the program makes one.
class CQVNS_ControlBarButton_Impl : public CQVNS_ControlButton_Impl {
public:
    using CQVNS_ControlButton_Impl::CQVNS_ControlButton_Impl;
    void SetTitle(const char*) override {}
};
