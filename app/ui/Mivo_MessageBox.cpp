/*
 * Formats a printf-style text and shows it in a message box. The variadic functions all end in
 * Mivo_FormatMessageBox, either with the caller's options or with a plain notice built on the
 * spot; the Id variants load title and format from string resources first.
 */
#include "app/ui/Mivo_MessageBox.h"

#include <string>

#include "toolkit/core/CQV_LogFile.h"

namespace {
constexpr uint64_t kPlainNotice = QV_MB_OK | QV_MB_CRITICAL; // 257
}

// Uses up args, so a caller must not read from the list afterwards; va_end stays with the caller.
bool Mivo_FormatMessageBox(CQV_MessageBoxOptions* pOptions, const char* pTitle, const char* pFormat, va_list args)
{
    if (!pOptions)
        return false;
    // A missing or failing format shows an empty message.
    std::string text;
    QV_FormatLogText(text, pFormat, args);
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
    // Title and format are locals because the pointers from GetString() must last until the box
    // has been shown. The arguments must fit the resource's format, which the compiler cannot
    // check.
    CQV_String title(titleId);
    CQV_String format(formatId);
    va_list args;
    va_start(args, formatId);
    Mivo_FormatMessageBox(pOptions, title.GetString(), format.GetString(), args);
    va_end(args);
    return true;
}

bool Mivo_MessageBox(void* pParent, const char* pTitle, const char* pFormat, ...)
{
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
    CQV_String title(titleId);
    CQV_String format(textId);
    va_list args;
    va_start(args, textId);
    Mivo_FormatMessageBox(&options, title.GetString(), format.GetString(), args);
    va_end(args);
    return true;
}

bool Mivo_ReportError(void* pParent, int code)
{
    CQV_String title;
    // Code 7 gives the title "Err: 7" and the text "Type: 7".
    title.Format("Err: %d", code);
    return Mivo_MessageBox(pParent, title.GetString(), "Type: %d", code);
}
