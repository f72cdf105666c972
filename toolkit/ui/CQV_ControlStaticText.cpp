/*
 * Implements labels, clickable links and a multi-line text box over native bridges. The label's
 * setters for strings, text ids, formats and numbers all end in SetText, which needs a bridge:
 * text set earlier is not kept. A link either opens its stored address or, without one, fires its
 * click event. The text box passes enabling and showing on to an optional companion control that
 * it owns.
 */
#include "toolkit/ui/CQV_ControlStaticText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "toolkit/core/QV_Launch.h"
#include "toolkit/ui/CQVNS_ControlStaticText_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

bool QV_IsWebAddress(const char* pUrl)
{
    return QV_IsLaunchableUrl(pUrl);
}

bool QV_OpenWebAddress(const char* pUrl)
{
    return QV_LaunchUrl(pUrl);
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
    // The test comes first so that no bridge is allocated for a control that already has one. The
    // temporary string lives until the whole expression ends, so its pointer stays valid during
    // the call.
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
    // The result is dropped: clearing a label without a bridge still answers true, unlike the text
    // box's Clear further down.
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
    // The result is kept so that va_end runs on both outcomes. If formatting fails, the label's
    // old text stays.
    const bool formatted = text.FormatV(pFormat, args);
    va_end(args);
    return formatted && SetText(text.GetString(), notify);
}

bool CQV_ControlStaticText::SetInt(int64_t value)
{
    // Ample room: the longest 64-bit value, with its minus sign, takes 20 characters plus the
    // terminator.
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
    // Goes through Create, so the check for an existing bridge and the choice of the link bridge
    // are made in one place.
    return Create(pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlStaticLink::SetUrl(const char* pUrl)
{
    // Null is refused and the old address stays. An empty string is accepted and makes clicks fire
    // the event again.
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
    // A stored address takes precedence: the click event does not fire then, and whether the
    // address could be opened is not reported.
    if (!m_Url.empty()) {
        QV_OpenWebAddress(m_Url.c_str());
        return;
    }
    m_OnClick.Fire(this);
}

// ---- text view ----

CQV_ControlTextViewBox::~CQV_ControlTextViewBox()
{
    // The companion belongs to this box, so it must be allocated with new and not deleted
    // elsewhere. Null is fine here.
    delete m_pCompanion;
}

bool CQV_ControlTextViewBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlTextViewBox_Impl>(this, view);
}

void CQV_ControlTextViewBox::Enable(bool enable)
{
    // The box changes first, then the companion, so both end up in the same state. A companion set
    // later does not pick up an earlier call.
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
    // Without a text view bridge the text is not stored, and Clear, which goes through here,
    // answers false too.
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
    // Without a bridge the answer is false and the caller's string is left untouched.
    return impl && impl->GetText(pText);
}
