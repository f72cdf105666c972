#include "toolkit/ui/CQV_ControlStaticText.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "toolkit/core/QV_Launch.h"
#include "toolkit/ui/CQVNS_ControlStaticText_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {
QString Utf8(const char* pText)
{
    return QString::fromUtf8(pText ? pText : "");
}
} // namespace

bool QV_IsWebAddress(const char* pUrl)
{
    return QV_IsLaunchableUrl(pUrl);
}

bool QV_OpenWebAddress(const char* pUrl)
{
    return QV_LaunchUrl(pUrl);
}

// ---- bridges ----

bool CQVNS_ControlStaticText_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return pView != nullptr;
}

bool CQVNS_ControlStaticText_Impl::CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                                                  const QV_RECT& rect)
{
    QLabel* label = NewLabel();
    label->setWordWrap(true);
    label->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    label->setText(Utf8(pTitle));
    if (pOwner)
        label->setProperty("tag", QV_TagToName(pOwner->GetId()));
    m_pView = label;
    if (auto* link = dynamic_cast<CQVNS_NSTextFieldLink*>(label))
        link->SetLinkControl(dynamic_cast<CQV_ControlStaticLink*>(pOwner));
    if (pParent)
        pParent->AddSubview(pOwner);
    return true;
}

void CQVNS_ControlStaticText_Impl::SetText(const char* pText)
{
    if (auto* label = qobject_cast<QLabel*>(m_pView.data()))
        label->setText(Utf8(pText));
    else if (m_pView)
        m_pView->setProperty("text", Utf8(pText));
}

CQVNS_NSTextFieldLink::CQVNS_NSTextFieldLink(QWidget* pParent) : QLabel(pParent)
{
    setCursor(Qt::PointingHandCursor);
}

void CQVNS_NSTextFieldLink::SetLinkControl(CQV_ControlStaticLink* pLink)
{
    SetCPPControl(pLink);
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
    if (auto* link = dynamic_cast<CQV_ControlStaticLink*>(GetCPPControl()))
        link->OnClick();
}

bool CQVNS_ControlStaticLink_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    if (auto* link = dynamic_cast<CQVNS_NSTextFieldLink*>(pView))
        link->SetLinkControl(static_cast<CQV_ControlStaticLink*>(static_cast<CQV_Control*>(m_pOwner)));
    return pView != nullptr;
}

bool CQVNS_ControlTextViewBox_Impl::Attach(QWidget* pView)
{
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
    if (auto* edit = qobject_cast<QTextEdit*>(m_pView.data()))
        edit->setTextInteractionFlags(enable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pView.data()))
        plain->setTextInteractionFlags(enable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

void CQVNS_ControlTextViewBox_Impl::SetText(const char* pText)
{
    if (auto* edit = qobject_cast<QTextEdit*>(m_pView.data()))
        edit->setPlainText(Utf8(pText));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pView.data()))
        plain->setPlainText(Utf8(pText));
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
    if (pText)
        pText->SetString(text.toUtf8().constData());
    return true;
}

// ---- label ----

CQVNS_ControlStaticText_Impl* CQV_ControlStaticText::NewImpl()
{
    return new CQVNS_ControlStaticText_Impl(this);
}

CQVNS_ControlStaticText_Impl* CQV_ControlStaticText::TextImpl() const
{
    return dynamic_cast<CQVNS_ControlStaticText_Impl*>(m_pImpl);
}

bool CQV_ControlStaticText::CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect,
                                             unsigned long textId)
{
    return !m_pImpl && QV_CreateNativeControl(this, NewImpl(), pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlStaticText::Attach(QV_NATIVE_VIEW view)
{
    CQVNS_ControlStaticText_Impl* impl = NewImpl();
    m_pImpl = impl;
    return impl->AttachView(view);
}

bool CQV_ControlStaticText::SetText(const char* pText, bool)
{
    CQVNS_ControlStaticText_Impl* impl = TextImpl();
    if (!impl)
        return false;
    impl->SetText(pText);
    return true;
}

bool CQV_ControlStaticText::SetTextString(const CQV_String& text, bool notify)
{
    return SetText(text.GetString(), notify);
}

bool CQV_ControlStaticText::SetTextId(unsigned long textId)
{
    return SetText(CQV_String(textId).GetString(), false);
}

bool CQV_ControlStaticText::Clear()
{
    SetText("", false);
    return true;
}

bool CQV_ControlStaticText::SetTextFormat(bool notify, const char* pFormat, ...)
{
    if (!pFormat)
        return false;
    CQV_String text;
    va_list args;
    va_start(args, pFormat);
    const bool formatted = text.FormatV(pFormat, args);
    va_end(args);
    return formatted && SetText(text.GetString(), notify);
}

bool CQV_ControlStaticText::SetInt(int64_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lld", (long long)value);
    SetText(text, false);
    return true;
}

bool CQV_ControlStaticText::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    char format[32];
    QV_BuildNumberFormat(format, sizeof format, width, decimals);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return SetTextFormat(notify, format, value);
#pragma GCC diagnostic pop
}

// ---- link ----

CQV_ControlStaticLink::~CQV_ControlStaticLink()
{
    m_OnClick.RemoveAllHandlers();
}

CQVNS_ControlStaticText_Impl* CQV_ControlStaticLink::NewImpl()
{
    return new CQVNS_ControlStaticLink_Impl(this);
}

bool CQV_ControlStaticLink::Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle)
{
    return !m_pImpl && QV_CreateNativeControl(this, NewImpl(), pParent, id, rect, pTitle);
}

bool CQV_ControlStaticLink::CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect,
                                             unsigned long textId)
{
    return Create(pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlStaticLink::SetUrl(const char* pUrl)
{
    if (!pUrl)
        return false;
    m_Url = pUrl;
    return true;
}

bool CQV_ControlStaticLink::SetUrlId(unsigned long textId)
{
    return SetUrl(CQV_String(textId).GetString());
}

void CQV_ControlStaticLink::SetHover(bool hover)
{
    // The pointing cursor is the link widget's own; nothing else to change.
    m_bHover = hover;
}

void CQV_ControlStaticLink::OnClick()
{
    if (!m_Url.empty()) {
        QV_OpenWebAddress(m_Url.c_str());
        return;
    }
    m_OnClick.Fire(this);
}

// ---- text view ----

CQV_ControlTextViewBox::~CQV_ControlTextViewBox()
{
    delete m_pCompanion;
}

bool CQV_ControlTextViewBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlTextViewBox_Impl>(this, view);
}

void CQV_ControlTextViewBox::Enable(bool enable)
{
    CQV_Control::Enable(enable);
    if (m_pCompanion)
        m_pCompanion->Enable(enable);
}

bool CQV_ControlTextViewBox::Show(bool show)
{
    CQV_Control::Show(show);
    if (m_pCompanion)
        m_pCompanion->Show(show);
    return true;
}

bool CQV_ControlTextViewBox::SetText(const char* pText, bool)
{
    auto* impl = dynamic_cast<CQVNS_ControlTextViewBox_Impl*>(m_pImpl);
    if (!impl)
        return false;
    impl->SetText(pText);
    return true;
}

bool CQV_ControlTextViewBox::Clear()
{
    return SetText("", false);
}

bool CQV_ControlTextViewBox::GetText(CQV_String* pText)
{
    auto* impl = dynamic_cast<CQVNS_ControlTextViewBox_Impl*>(m_pImpl);
    return impl && impl->GetText(pText);
}
