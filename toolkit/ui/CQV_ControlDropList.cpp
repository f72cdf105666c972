/*
 * Drives two list controls through their native bridges: a drop list and a combo box with editable
 * text. Items and selection live in the bridge, so each call looks it up and falls back to a fixed
 * result when there is none. The combo box's text and number setters all end in SetText, and its
 * getters, GetTextString apart, start from CurrentText. A separate menu object lets a handler draw
 * the drop list's items.
 */
#include "toolkit/ui/CQV_ControlDropList.h"

#include <cairo.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlDropList_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// ---- drop list ----

CQV_ControlDropList::~CQV_ControlDropList()
{
    CQV_Control::DestroyWindow();
    m_Menu.DestroyMenu();
}

CQVNS_ControlDropList_Impl* CQV_ControlDropList::ListImpl() const
{
    return dynamic_cast<CQVNS_ControlDropList_Impl*>(m_pImpl);
}

bool CQV_ControlDropList::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlDropList_Impl>(this, view);
}

int64_t CQV_ControlDropList::AddString(const char* pTitle, bool customDraw)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddItem(pTitle, customDraw);
    // Callers get the item count after the call, not the new item's index; AddImageItem,
    // AddSeparator and DeleteString follow the same rule.
    return impl->GetCount();
}

int64_t CQV_ControlDropList::AddStringId(unsigned long textId, bool customDraw)
{
    return AddString(CQV_String(textId).GetString(), customDraw);
}

int64_t CQV_ControlDropList::AddImageItem(void* pImage, const char* pTitle)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddImageItem(pImage, pTitle);
    return impl->GetCount();
}

int64_t CQV_ControlDropList::AddSeparator()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddSeparatorItem();
    return impl->GetCount();
}

int64_t CQV_ControlDropList::DeleteString(int64_t index)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->RemoveItem(index);
    return impl->GetCount();
}

bool CQV_ControlDropList::SelectLast()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    // Removes the last item: with 4 items, index 3 is passed. The count test keeps an empty list
    // from asking for index -1.
    if (impl && impl->GetCount() > 0)
        impl->RemoveItem(impl->GetCount() - 1);
    return true;
}

int64_t CQV_ControlDropList::ResetContent()
{
    if (CQVNS_ControlDropList_Impl* impl = ListImpl())
        impl->RemoveAll();
    return 0;
}

int64_t CQV_ControlDropList::GetCount()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    return impl ? impl->GetCount() : 0;
}

bool CQV_ControlDropList::SetCurSel(int64_t index)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return false;
    impl->SelectItem(index);
    return true;
}

int64_t CQV_ControlDropList::GetCurSel(CQV_String* pTitle)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    return impl ? impl->GetSelection(pTitle) : -1;
}

void CQV_ControlDropList::SetDrawHandler(QV_MenuDrawHandler handler, void* pContext)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    // The handler needs a native menu to hook, so without one it is dropped, not kept for later;
    // call this after Attach. The menu object gets its owner and native menu before the handler.
    if (!impl || !impl->GetMenu())
        return;
    m_Menu.SetOwnerDropList(this);
    m_Menu.AttachNativeMenu(impl->GetMenu());
    m_Menu.SetDrawHandler(handler, pContext);
}

// ---- combo box ----

CQV_ControlComboBox::~CQV_ControlComboBox()
{
    delete m_pAttached;
    m_pAttached = nullptr;
    CQV_Control::DestroyWindow();
}

bool CQV_ControlComboBox::DestroyWindow()
{
    // Nulling the pointer lets the destructor run the same delete afterwards without harm, as
    // deleting null does nothing.
    delete m_pAttached;
    m_pAttached = nullptr;
    return CQV_Control::DestroyWindow();
}

CQVNS_ControlComboBox_Impl* CQV_ControlComboBox::ComboImpl() const
{
    return dynamic_cast<CQVNS_ControlComboBox_Impl*>(m_pImpl);
}

bool CQV_ControlComboBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlComboBox_Impl>(this, view);
}

int64_t CQV_ControlComboBox::AddString(const char* pText)
{
    if (CQVNS_ControlComboBox_Impl* impl = ComboImpl())
        impl->AddItem(pText);
    return -1;
}

int64_t CQV_ControlComboBox::AddStringId(unsigned long textId)
{
    return AddString(CQV_String(textId).GetString());
}

int64_t CQV_ControlComboBox::AddSeparator()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return -1;
    impl->AddSeparatorItem();
    return impl->GetCount();
}

int64_t CQV_ControlComboBox::DeleteString(int64_t index)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return -1;
    impl->RemoveItem(index);
    return impl->GetCount();
}

bool CQV_ControlComboBox::ResetContent()
{
    if (CQVNS_ControlComboBox_Impl* impl = ComboImpl())
        impl->RemoveAll();
    return true;
}

int64_t CQV_ControlComboBox::GetCount()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    return impl ? impl->GetCount() : 0;
}

bool CQV_ControlComboBox::SetCurSel(int64_t index)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return false;
    impl->SelectItem(index);
    return true;
}

int64_t CQV_ControlComboBox::GetCurSel()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    return impl ? impl->GetSelection() : -1;
}

bool CQV_ControlComboBox::SetText(const char* pText, bool)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return false;
    impl->SetText(pText);
    return true;
}

bool CQV_ControlComboBox::ClearText(bool notify)
{
    return SetText("", notify);
}

bool CQV_ControlComboBox::SetTextFormat(bool notify, const char* pFormat, ...)
{
    if (!pFormat)
        return false;
    CQV_String text;
    va_list args;
    va_start(args, pFormat);
    // va_end must follow on every path, so the result is stored first and tested afterwards; a
    // failed format leaves the box's text as it was.
    const bool formatted = text.FormatV(pFormat, args);
    va_end(args);
    return formatted && SetText(text.GetString(), notify);
}

bool CQV_ControlComboBox::SetInt(int64_t value)
{
    char text[256];
    std::snprintf(text, sizeof text, "%lld", (long long)value);
    return SetText(text, false);
}

bool CQV_ControlComboBox::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    char format[32];
    QV_BuildNumberFormat(format, sizeof format, width, decimals);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is built at run time, so the compiler cannot check it; it must consume exactly
    // one double, the only argument passed.
    return SetTextFormat(notify, format, value);
#pragma GCC diagnostic pop
}

std::string CQV_ControlComboBox::CurrentText()
{
    CQV_String text;
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    // Empty also stands for no bridge or a failed read, so the getters below treat these like an
    // empty box.
    if (!impl || !impl->GetText(&text))
        return std::string();
    return text.GetString();
}

size_t CQV_ControlComboBox::GetText(char* pBuffer, size_t size)
{
    const std::string text = CurrentText();
    // A short buffer gets cut text, still terminated, and the full length is returned: "12345"
    // with size 4 stores "123" and returns 5. A null buffer just asks for the length.
    if (pBuffer && size > 0) {
        size_t n = std::min(text.size(), size - 1);
        std::memcpy(pBuffer, text.data(), n);
        pBuffer[n] = 0;
    }
    return text.size();
}

bool CQV_ControlComboBox::GetIntChecked(int64_t* pValue)
{
    const std::string text = CurrentText();
    // False means no text, not bad text: "12abc" gives 12 and "abc" gives 0, both with true.
    // Values out of range clamp to the int64_t limits. On false, *pValue is untouched.
    if (text.empty())
        return false;
    if (pValue)
        *pValue = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

bool CQV_ControlComboBox::GetDoubleChecked(double* pValue)
{
    const std::string text = CurrentText();
    if (text.empty())
        return false;
    if (pValue)
        *pValue = std::strtod(text.c_str(), nullptr);
    return true;
}

size_t CQV_ControlComboBox::GetTextString(CQV_String* pText)
{
    // The embedded box has no view: its text is always empty.
    if (pText)
        pText->Empty();
    return 0;
}

bool CQV_ControlComboBox::InitEditPart(uint64_t id)
{
    // InitWithOwner expects a record whose first word is the application instance, so the address
    // of this local serves as a one-word record.
    CQV_AppInstance* instance = GetAppInstance();
    return m_EditBox.InitWithOwner(id, &instance, 0);
}

bool CQV_ControlComboBox::IsCharAllowed(char16_t unit) const
{
    // The edit box's filter table, on this box's own kind.
    CQV_ControlEditBox probe;
    probe.SetCharFilter(m_CharFilter);
    return probe.IsCharAllowed(unit);
}

namespace {
void NotifyComboEndEdit(CQV_ControlEditBox*, void* pContext)
{
    auto* combo = static_cast<CQV_ControlComboBox*>(pContext);
    // The dialog is looked up at the time of the event, so it may be set or changed after this
    // function is installed.
    if (combo && combo->GetNotifyDialog())
        combo->GetNotifyDialog()->OnEditEnd(nullptr, combo->GetImpl(), combo);
}
} // namespace

void CQV_ControlComboBox::SetNotifyDialog()
{
    m_pEndEdit = &NotifyComboEndEdit;
    // The context is a raw pointer to this control, so the control must outlive any use of the
    // callback.
    m_pEndEditContext = this;
}

void CQV_ControlComboBox::SetCallback(QV_EditBoxCallback function, void* pContext)
{
    m_pCallback = function;
    m_pCallbackContext = pContext;
}
