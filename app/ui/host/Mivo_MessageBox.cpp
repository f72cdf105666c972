/*
 * Formats printf-style messages and shows them in message boxes. The variadic functions differ in
 * where title, format and options come from, and they meet in Mivo_FormatMessageBox, which formats
 * the text and shows the box. Text ids are first turned into strings, with a substitute for an id
 * that has no words.
 */
#include "app/ui/host/Mivo_MessageBox.h"

#include <string>

#include "toolkit/core/CQV_LogFile.h"

namespace {
constexpr uint64_t kPlainNotice = QV_MB_OK | QV_MB_CRITICAL; // 257
constexpr unsigned long kNoTextSentenceText = 3275;
constexpr unsigned long kNoTextTitleText = 3276;

// A text counts as missing when it is null, empty or just the id in digits, such as "3275" for id
// 3275.
bool MessageTextHasWords(const CQV_String& text, unsigned long id)
{
    const char* p = text.GetString();
    return p && *p && std::string(p) != std::to_string(id);
}

// The text of an id for a box. An id the language file has no words for reads as a
// sentence naming the number, never as the bare number; ids 0 stay empty.
CQV_String MessageBoxText(unsigned long id, bool title)
{
    CQV_String text(id);
    if (id == 0 || MessageTextHasWords(text, id))
        return text;
    CQV_String fallback(title ? kNoTextTitleText : kNoTextSentenceText);
    // The substitute text can be missing as well, so built-in English stands in for it.
    if (!MessageTextHasWords(fallback, title ? kNoTextTitleText : kNoTextSentenceText))
        fallback = CQV_String(title ? "Message" : "Message %lu has no text in this language.");
    if (title)
        return fallback;
    CQV_String sentence;
    // Id 9000 with the built-in sentence becomes "Message 9000 has no text in this language."
    sentence.Format(fallback.GetString(), id);
    return sentence;
}
} // namespace

bool Mivo_FormatMessageBox(CQV_MessageBoxOptions* pOptions, const char* pTitle, const char* pFormat, va_list args)
{
    if (!pOptions)
        return false;
    // A missing or failing format shows an empty message.
    std::string text;
    QV_FormatLogText(text, pFormat, args);
    // Only the text has been formatted; a percent sign in the title stays as it is.
    pOptions->Show(pTitle, text.c_str());
    return true;
}

bool Mivo_ShowMessageBox(CQV_MessageBoxOptions* pOptions, const char* pTitle, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    Mivo_FormatMessageBox(pOptions, pTitle, pFormat, args);
    va_end(args);
    return true;
}

bool Mivo_ShowMessageBoxId(CQV_MessageBoxOptions* pOptions, unsigned long titleId, unsigned long formatId, ...)
{
    const CQV_String title = MessageBoxText(titleId, true);
    const CQV_String format = MessageBoxText(formatId, false);
    va_list args;
    // The arguments begin after the id, the last named parameter. Their types must match the
    // looked-up text, which the compiler cannot check.
    va_start(args, formatId);
    Mivo_FormatMessageBox(pOptions, title.GetString(), format.GetString(), args);
    va_end(args);
    return true;
}

bool Mivo_MessageBox(void* pParent, const char* pTitle, const char* pFormat, ...)
{
    // The options live on the stack, so they last just for this one call.
    CQV_MessageBoxOptions options(pParent, kPlainNotice, nullptr, nullptr);
    va_list args;
    va_start(args, pFormat);
    Mivo_FormatMessageBox(&options, pTitle, pFormat, args);
    va_end(args);
    return true;
}

bool Mivo_MessageBoxId(void* pParent, unsigned long titleId, unsigned long textId, ...)
{
    CQV_MessageBoxOptions options(pParent, kPlainNotice, nullptr, nullptr);
    const CQV_String title = MessageBoxText(titleId, true);
    const CQV_String format = MessageBoxText(textId, false);
    va_list args;
    va_start(args, textId);
    Mivo_FormatMessageBox(&options, title.GetString(), format.GetString(), args);
    va_end(args);
    return true;
}

bool Mivo_ReportError(void* pParent, int code)
{
    CQV_String title;
    // The title is formatted here because the box functions pass titles on unformatted.
    title.Format("Err: %d", code);
    return Mivo_MessageBox(pParent, title.GetString(), "Type: %d", code);
}
