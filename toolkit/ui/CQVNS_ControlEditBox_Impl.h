#pragma once
// Native side of the edit box and its stepper arrows: the text field widgets
// that ask the toolkit box about every typed character, and the arrow widget.

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

class QToolButton;

// Text field placed in layouts; refuses a change when the box's filter refuses
// any of its characters (typing and pasting alike).
class CQVNS_NSTextField : public QLineEdit, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSTextField(QWidget* pParent = nullptr);
    void SetFilter() {}
    // Whether the box accepts every UTF-16 unit of the text.
    bool AcceptsText(const QString& text) const;
};

class CQVNS_NSSecureTextField : public CQVNS_NSTextField {
public:
    explicit CQVNS_NSSecureTextField(QWidget* pParent = nullptr);
};

// Two small arrows whose value only counts clicks; the box's text is the value.
class CQVNS_EditNSStepper : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_EditNSStepper(QWidget* pParent = nullptr);

    void Init(CQV_ControlLittleArrows* pArrows);
    void OnClickStepper();
    // One click: up (+1) or down (-1) by the increment, within the limits.
    void Click(int direction);

    int IntValue() const { return m_Value; }
    void SetIntValue(int value) { m_Value = value; }
    void SetMinValue(double v) { m_Min = v; }
    void SetMaxValue(double v) { m_Max = v; }
    void SetIncrement(double v) { m_Increment = v; }

    CQV_ControlLittleArrows* m_pControlLittleArrows = nullptr;
    int m_OldValue = 0;

private:
    int m_Value = 0;
    double m_Min = 0.0;
    double m_Max = 59.0;
    double m_Increment = 1.0;
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
};

class CQVNS_ControlEditBox_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;

    bool Attach(QWidget* pView) override;
    bool CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle, const QV_RECT& rect) override;

    virtual size_t GetTextLength();
    virtual bool GetText(CQV_String* pText);
    virtual void SetTextNS(const QString& text);
    virtual void SetTextString(const CQV_String& text);
    virtual void SetText(const char* pText);
    virtual void Unused() {}

    QLineEdit* GetField() const;
    // Says why the field refused what was typed, in a tip under the field that goes by
    // itself: no window stops the user.
    void ShowRefusal(const char* pText);

protected:
    void* m_pCFString = nullptr; // declared by the platform form, not used
};

class CQVNS_ControlLittleArrows_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    ~CQVNS_ControlLittleArrows_Impl() override;

    bool Attach(QWidget* pView) override;
    bool Create(CQV_Control* pOwner, CQV_Dialog* pParent, const QV_RECT& rect) override;
    void SetRange(double min, double max);
    void SetIncrement(double step);

private:
    QPointer<QWidget> m_pMadeView; // the stepper this bridge made, deleted with it
};
