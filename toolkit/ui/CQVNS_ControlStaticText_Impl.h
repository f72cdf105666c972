/*
 * Sets the text of labels and text boxes and turns presses on link labels into OnClick calls. A
 * label either comes from a layout through Attach or is built by CreateWithText. Both ways tie a
 * link label to its control, which the label needs to answer a press.
 */
#pragma once
// Native side of labels, links and text views.

#include <QLabel>
#include <QMouseEvent>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQV_ControlStaticLink;

class CQVNS_ControlStaticText_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
    bool CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle, const QV_RECT& rect) override;
    virtual void SetText(const char* pText);

protected:
    // CreateWithText uses the result unchecked, so an override must return a label.
    virtual QLabel* NewLabel() { return new QLabel; }
};

// A blue, underlined label that runs its link's OnClick when pressed.
class CQVNS_NSTextFieldLink : public QLabel, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSTextFieldLink(QWidget* pParent = nullptr);
    // Also sets the link's colour and underline; with null the label keeps that look but ignores
    // presses.
    void SetLinkControl(CQV_ControlStaticLink* pLink);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
};

class CQVNS_ControlStaticLink_Impl : public CQVNS_ControlStaticText_Impl {
public:
    using CQVNS_ControlStaticText_Impl::CQVNS_ControlStaticText_Impl;
    bool Attach(QWidget* pView) override;

protected:
    QLabel* NewLabel() override { return new CQVNS_NSTextFieldLink; }
};

// Works on a QTextEdit or a QPlainTextEdit; with any other widget, setting does nothing and
// GetText answers false.
class CQVNS_ControlTextViewBox_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
    void Show(bool show) override;
    void Enable(bool enable) override;
    virtual void SetText(const char* pText);
    virtual bool GetText(CQV_String* pText);
};
