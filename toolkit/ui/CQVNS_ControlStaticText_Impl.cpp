// The bridges of labels, links and text views.
#include "toolkit/ui/CQVNS_ControlStaticText_Impl.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/core/QV_Launch.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

bool CQVNS_ControlStaticText_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return pView != nullptr;
}

bool CQVNS_ControlStaticText_Impl::CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                                                  const QV_RECT& rect)
{
    // NewLabel is virtual, so a link gets its own kind of label through this same method.
    QLabel* label = NewLabel();
    label->setWordWrap(true);
    // The edges become a position and a size: left 10, top 20, right 110, bottom 40 give a label
    // of 100 by 20 at (10, 20).
    label->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    label->setText(QV_ControlText(pTitle));
    if (pOwner)
        label->setProperty("tag", QV_TagToName(pOwner->GetId()));
    m_pView = label;
    // This path does not go through Attach, so the link is connected here. An owner that is no
    // link gives null, and the label then looks like a link but ignores presses.
    if (auto* link = dynamic_cast<CQVNS_NSTextFieldLink*>(label))
        link->SetLinkControl(dynamic_cast<CQV_ControlStaticLink*>(pOwner));
    if (pParent)
        pParent->AddSubview(pOwner);
    return true;
}

void CQVNS_ControlStaticText_Impl::SetText(const char* pText)
{
    if (auto* label = qobject_cast<QLabel*>(m_pView.data()))
        label->setText(QV_ControlText(pText));
    else if (m_pView)
        m_pView->setProperty("text", QV_ControlText(pText));
}

CQVNS_NSTextFieldLink::CQVNS_NSTextFieldLink(QWidget* pParent) : QLabel(pParent)
{
    setCursor(Qt::PointingHandCursor);
}

void CQVNS_NSTextFieldLink::SetLinkControl(CQV_ControlStaticLink* pLink)
{
    // mousePressEvent finds the link again through this pointer.
    SetCPPControl(pLink);
    // Palette and font are copied, changed and set back, so their other colours and attributes
    // stay as they were.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void CQVNS_NSTextFieldLink::mousePressEvent(QMouseEvent* pEvent)
{
    QLabel::mousePressEvent(pEvent);
    // The link runs on the press, not the release, and for any mouse button.
    if (auto* link = dynamic_cast<CQV_ControlStaticLink*>(GetCPPControl()))
        link->OnClick();
}

bool CQVNS_ControlStaticLink_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    // A link label that comes from a layout gets its control and its look here. The owner is cast
    // unchecked and must be a CQV_ControlStaticLink.
    if (auto* link = dynamic_cast<CQVNS_NSTextFieldLink*>(pView))
        link->SetLinkControl(static_cast<CQV_ControlStaticLink*>(static_cast<CQV_Control*>(m_pOwner)));
    return pView != nullptr;
}

bool CQVNS_ControlTextViewBox_Impl::Attach(QWidget* pView)
{
    // Any widget is accepted here; the methods below try QTextEdit and then QPlainTextEdit, as
    // neither class derives from the other.
    m_pView = pView;
    return pView != nullptr;
}

void CQVNS_ControlTextViewBox_Impl::Show(bool show)
{
    if (m_pView)
        m_pView->setHidden(!show);
}

void CQVNS_ControlTextViewBox_Impl::Enable(bool enable)
{
    // Only the interaction changes, so a disabled box is not greyed out but its text can be
    // neither selected nor edited. Enabling makes the text editable, even in a view that was
    // read-only.
    if (auto* edit = qobject_cast<QTextEdit*>(m_pView.data()))
        edit->setTextInteractionFlags(enable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pView.data()))
        plain->setTextInteractionFlags(enable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

void CQVNS_ControlTextViewBox_Impl::SetText(const char* pText)
{
    // Plain text is set, so markup such as <b> shows as typed.
    if (auto* edit = qobject_cast<QTextEdit*>(m_pView.data()))
        edit->setPlainText(QV_ControlText(pText));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pView.data()))
        plain->setPlainText(QV_ControlText(pText));
}

bool CQVNS_ControlTextViewBox_Impl::GetText(CQV_String* pText)
{
    QString text;
    if (auto* edit = qobject_cast<QTextEdit*>(m_pView.data()))
        text = edit->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pView.data()))
        text = plain->toPlainText();
    else
        return false;
    // A null pText still tells the caller whether the view is a text box. When the answer is
    // false, pText is left untouched.
    if (pText)
        pText->SetString(text.toUtf8().constData());
    return true;
}
