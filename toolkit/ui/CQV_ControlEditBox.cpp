/*
 * Drives the dialog text field and its stepper arrows through a native bridge held in m_pImpl. The
 * native field holds the live text: reads go through GetTextStdString and writes through the
 * virtual SetText, so the number, format and append calls end there too. m_Text is a separate copy
 * that StoreText fills and that reading the field does not consult. StepBy reads the value, steps
 * it, clamps it and writes it back before it fires m_OnChange. A bridge must be in place, from
 * Attach, CreateField or AttachImpl, before text can be read or shown.
 */
#include "toolkit/ui/CQV_ControlEditBox.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cwctype>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

bool IsDigitUnit(char16_t unit)
{
    // isdigit is defined only for unsigned char values and EOF, so the range test has to come
    // first.
    return unit <= 255 && std::isdigit(int(unit));
}

bool IsLetterUnit(char16_t unit)
{
    if (unit <= 127)
        return std::isalpha(int(unit));
    // Beyond ASCII the answer depends on the C locale in force.
    return std::iswalpha(wint_t(unit));
}

// End-of-editing callback that SetNotifyDialog installs. It takes the dialog from the box at call
// time, so a dialog cleared later is simply not called.
void NotifyDialogEndEdit(CQV_ControlEditBox* pBox, void*)
{
    if (pBox && pBox->m_pNotifyDialog)
        pBox->m_pNotifyDialog->OnEditEnd(nullptr, pBox->GetImpl(), pBox);
}

} // namespace

// Zero means "not given" for either number. Width 8 with 2 decimals gives "%8.2f"; width 8 alone
// gives "%8.f", whose bare point means precision zero, so 2.7 prints as 3 padded to eight
// characters.
void QV_BuildNumberFormat(char* pBuffer, size_t size, int64_t width, int64_t decimals)
{
    if (width && decimals)
        std::snprintf(pBuffer, size, "%%%lld.%lldf", (long long)width, (long long)decimals);
    else if (width)
        std::snprintf(pBuffer, size, "%%%lld.f", (long long)width);
    else if (decimals)
        std::snprintf(pBuffer, size, "%%.%lldf", (long long)decimals);
    else
        std::snprintf(pBuffer, size, "%%f");
}

CQV_ControlEditBox::CQV_ControlEditBox() = default;

CQV_ControlEditBox::~CQV_ControlEditBox()
{
    // The arrows belong to this box and point back at it, so they go first, while the box is still
    // whole.
    delete m_pArrows;
    m_pArrows = nullptr;
    m_OnChange.RemoveAllHandlers();
}

// Null when there is no bridge or when it is of another type; callers must test the result.
CQVNS_ControlEditBox_Impl* CQV_ControlEditBox::EditImpl() const
{
    return dynamic_cast<CQVNS_ControlEditBox_Impl*>(m_pImpl);
}

bool CQV_ControlEditBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlEditBox_Impl>(this, view);
}

bool CQV_ControlEditBox::OnCreate(uint64_t, int64_t, int64_t)
{
    return true;
}

void CQV_ControlEditBox::Enable(bool enable)
{
    CQV_Control::Enable(enable);
    if (m_pArrows)
        m_pArrows->Enable(enable);
}

bool CQV_ControlEditBox::Show(bool show)
{
    CQV_Control::Show(show);
    if (m_pArrows)
        m_pArrows->Show(show);
    return true;
}

bool CQV_ControlEditBox::ReformatValue(bool)
{
    return true;
}

void CQV_ControlEditBox::SetUnits(int64_t, bool) {}

void CQV_ControlEditBox::SetCharFilter(int32_t kind)
{
    m_CharFilter = kind;
}

bool CQV_ControlEditBox::SetText(const char* pText, bool)
{
    if (CQVNS_ControlEditBox_Impl* impl = EditImpl())
        impl->SetText(pText);
    return true;
}

// The virtual SetText does the final write, so a derived box that overrides it also sees numbers
// set here.
void CQV_ControlEditBox::SetInt(int64_t value, bool notify)
{
    SetTextFormat(notify, "%lld", (long long)value);
}

void CQV_ControlEditBox::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    char format[32];
    QV_BuildNumberFormat(format, sizeof format, width, decimals);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    SetTextFormat(notify, format, value);
#pragma GCC diagnostic pop
}

// Answers 0 for an empty field as well as for a typed 0; GetIntChecked tells the two apart.
int64_t CQV_ControlEditBox::GetInt()
{
    int64_t v = 0;
    GetIntChecked(&v);
    return v;
}

double CQV_ControlEditBox::GetDouble()
{
    double v = 0.0;
    GetDoubleChecked(&v);
    return v;
}

// False means that no text could be read, and *pValue is then left as it was. A null pValue just
// asks whether there is text.
bool CQV_ControlEditBox::GetIntChecked(int64_t* pValue)
{
    std::string text = GetTextStdString();
    if (text.empty())
        return false;
    if (pValue)
        *pValue = QV_StrToLong(text.c_str());
    return true;
}

bool CQV_ControlEditBox::GetDoubleChecked(double* pValue)
{
    std::string text = GetTextStdString();
    if (text.empty())
        return false;
    if (pValue)
        *pValue = QV_StrToDouble(text.c_str());
    return true;
}

// Judges one UTF-16 unit by itself, without its position or the text around it. Kinds without a
// case, QV_EDIT_FILTER_ANY among them, let everything through.
bool CQV_ControlEditBox::IsCharAllowed(char16_t unit) const
{
    switch (m_CharFilter) {
    case QV_EDIT_FILTER_LETTERS:
        return IsLetterUnit(unit);
    case QV_EDIT_FILTER_SIGNED_INTEGER:
        return IsDigitUnit(unit) || unit == u'-';
    case QV_EDIT_FILTER_DIGITS:
        return IsDigitUnit(unit);
    case QV_EDIT_FILTER_SIGNED_DECIMAL:
        return IsDigitUnit(unit) || unit == u'-' || unit == u'.';
    case QV_EDIT_FILTER_DECIMAL:
        return IsDigitUnit(unit) || unit == u'.';
    case QV_EDIT_FILTER_IDENTIFIER:
        return IsLetterUnit(unit) || IsDigitUnit(unit) || unit == u'_';
    default:
        return true;
    }
}

void CQV_ControlEditBox::SetRange(double min, double max, double step)
{
    // The range is kept twice because StepBy works in integers or decimals according to the
    // filter. The integer copies drop the fraction: a step of 2.5 is stored as 2 and 2.5.
    m_IntMin = int64_t(min);
    m_IntMax = int64_t(max);
    m_DecimalMin = min;
    m_DecimalMax = max;
    // A step of zero keeps the step already set.
    if (step != 0.0) {
        m_IntStep = int64_t(step);
        m_DecimalStep = step;
    }
}

bool CQV_ControlEditBox::AttachArrows(int, int, double min, double max, double step)
{
    // A second call reuses the arrows and only replaces the range; CreateStepper does nothing once
    // a native stepper exists.
    if (!m_pArrows)
        m_pArrows = new CQV_ControlLittleArrows(this);
    m_pArrows->CreateStepper();
    m_IntMin = int64_t(min);
    m_IntMax = int64_t(max);
    m_DecimalMin = min;
    m_DecimalMax = max;
    m_IntStep = int64_t(step);
    m_DecimalStep = step;
    return true;
}

void CQV_ControlEditBox::SetNotifyDialog(CQV_Dialog* pDialog, int64_t code)
{
    m_NotifyCode = code;
    m_pNotifyDialog = pDialog;
    // Shares one slot with SetEndEditHandler, so whichever is called last decides who hears of the
    // end of editing.
    m_pEndEdit = &NotifyDialogEndEdit;
    m_pEndEditContext = this;
}

void CQV_ControlEditBox::SetEndEditHandler(QV_EditBoxCallback function, void* pContext)
{
    m_pEndEdit = function;
    m_pEndEditContext = pContext;
}

void CQV_ControlEditBox::OnEndEditing()
{
    if (m_pEndEdit)
        m_pEndEdit(this, m_pEndEditContext);
}

void CQV_ControlEditBox::SetCallback(QV_EditBoxCallback function, void* pContext)
{
    m_pCallback = function;
    m_pCallbackContext = pContext;
}

bool CQV_ControlEditBox::SetTextString(const CQV_String& text, bool notify)
{
    return SetText(text.GetString(), notify);
}

bool CQV_ControlEditBox::SetTextId(unsigned long textId, bool notify)
{
    CQV_String text(textId);
    return SetText(text.GetString(), notify);
}

bool CQV_ControlEditBox::SetTextFormat(bool notify, const char* pFormat, ...)
{
    std::string text;
    va_list args;
    va_start(args, pFormat);
    const bool formatted = QV_FormatLogText(text, pFormat, args);
    va_end(args);
    // A format that fails leaves the field's text as it was.
    if (!formatted)
        return false;
    return SetText(text.c_str(), notify);
}

bool CQV_ControlEditBox::AppendText(const char* pText, bool notify)
{
    std::string text = GetTextStdString();
    if (pText)
        text += pText;
    return SetText(text.c_str(), notify);
}

size_t CQV_ControlEditBox::GetText(char* pBuffer, size_t size)
{
    std::string text = GetTextStdString();
    if (pBuffer && size > 0) {
        // One byte is kept for the terminator: "12345" into a buffer of 4 stores "123" and answers
        // 5, so a result of size or more tells the caller that the text was cut.
        size_t n = std::min(text.size(), size - 1);
        text.copy(pBuffer, n);
        pBuffer[n] = '\0';
    }
    return text.size();
}

size_t CQV_ControlEditBox::GetTextString(CQV_String* pText)
{
    std::string text = GetTextStdString();
    if (pText) {
        // At most 511 bytes are handed over, while the result is still the full length. If byte
        // 511 is a continuation byte, the cut moves back to the start of that character.
        size_t n = std::min<size_t>(text.size(), 511);
        // Never cut a UTF-8 sequence in half.
        while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80)
            --n;
        pText->SetString(text.substr(0, n).c_str());
    }
    return text.size();
}

// A missing bridge, a failed read and an empty field all give an empty string.
std::string CQV_ControlEditBox::GetTextStdString()
{
    CQV_String text;
    CQVNS_ControlEditBox_Impl* impl = EditImpl();
    if (!impl || !impl->GetText(&text))
        return std::string();
    return std::string(text.GetString());
}

bool CQV_ControlEditBox::StoreText(QV_StringRef text)
{
    return m_Text.SetCFString(text, kQV_EncodingUTF8);
}

bool CQV_ControlEditBox::CreateField(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pText)
{
    if (m_pImpl)
        return false;
    m_Id = id;
    auto* impl = new CQVNS_ControlEditBox_Impl(this);
    // The bridge is set before the native field is created, so it can be reached through this box
    // meanwhile. On failure the pointer is cleared before the delete and CreateField can be tried
    // again.
    m_pImpl = impl;
    if (!impl->CreateWithText(this, pParent, pText, rect)) {
        m_pImpl = nullptr;
        delete impl;
        return false;
    }
    return true;
}

bool CQV_ControlEditBox::AttachImpl(CQVNS_ControlEditBox_Impl* pImpl)
{
    if (!pImpl)
        return false;
    m_pImpl = pImpl;
    // Calls the base class by name, because this class's own OnCreate only answers true.
    return CQV_Control::OnCreate(m_Id, 0, m_OwnerParam);
}

void CQV_ControlEditBox::StepBy(int direction)
{
    if (direction != 0) {
        // The filter picks the arithmetic; with any other filter the text stays and only the event
        // fires.
        if (m_CharFilter == QV_EDIT_FILTER_SIGNED_DECIMAL || m_CharFilter == QV_EDIT_FILTER_DECIMAL) {
            double v = 0.0;
            if (GetDoubleChecked(&v)) {
                if (direction > 0) {
                    v += m_DecimalStep;
                    // With a maximum of 100 and a step of 1, 99.5 goes to 100.5 and is pulled back
                    // to 100, shown as "100.00" with 2 step decimals.
                    if (v > m_DecimalMax)
                        v = m_DecimalMax;
                } else {
                    v -= m_DecimalStep;
                    if (v < m_DecimalMin)
                        v = m_DecimalMin;
                }
                SetDouble(0, m_StepDecimals, true, v);
            }
        } else if (m_CharFilter == QV_EDIT_FILTER_SIGNED_INTEGER || m_CharFilter == QV_EDIT_FILTER_DIGITS) {
            int64_t v = 0;
            if (GetIntChecked(&v)) {
                if (direction > 0) {
                    v += m_IntStep;
                    if (v > m_IntMax)
                        v = m_IntMax;
                } else {
                    v -= m_IntStep;
                    if (v < m_IntMin)
                        v = m_IntMin;
                }
                SetInt(v, true);
            }
        }
    }
    // Fires for direction 0 and for an empty field too, so handlers cannot take it as proof that
    // the value changed.
    m_OnChange.Fire(this);
}

void CQV_ControlEditBox::GetDecimalRange(double* pMin, double* pMax, double* pStep) const
{
    if (pMin)
        *pMin = m_DecimalMin;
    if (pMax)
        *pMax = m_DecimalMax;
    if (pStep)
        *pStep = m_DecimalStep;
}

void CQV_ControlEditBox::GetIntegerRange(int64_t* pMin, int64_t* pMax, int64_t* pStep) const
{
    if (pMin)
        *pMin = m_IntMin;
    if (pMax)
        *pMax = m_IntMax;
    if (pStep)
        *pStep = m_IntStep;
}

// ---- arrows ----

CQV_ControlLittleArrows::~CQV_ControlLittleArrows() = default;

bool CQV_ControlLittleArrows::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlLittleArrows_Impl>(this, view);
}

bool CQV_ControlLittleArrows::CreateStepper()
{
    // Needs a box to sit beside, and makes at most one native stepper.
    if (!m_pEditBox || m_pImpl)
        return false;
    QV_RECT box;
    m_pEditBox->GetWindowRect(&box);
    QV_RECT r;
    // Leaves a gap of 6 and a width of 15, centred for a height of 22: a box with right 200, top
    // 40 and bottom 62 puts the stepper at 206 to 221 and 40 to 62.
    r.left = box.right + 6;
    r.right = box.right + 21;
    r.top = int64_t(double(box.top) + double(box.bottom - box.top) * 0.5 - 11.0);
    r.bottom = box.top + 22;
    auto* impl = new CQVNS_ControlLittleArrows_Impl(this);
    if (!impl->Create(this, nullptr, r)) {
        delete impl;
        return false;
    }
    // Stored only after success, so a failed creation leaves nothing behind and can be repeated.
    m_pImpl = impl;
    SetOwnsImpl();
    return true;
}
