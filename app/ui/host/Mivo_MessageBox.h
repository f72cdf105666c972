#pragma once
// The application's ways of putting a message box in front of the user: a
// prepared request, or the plain OK-only notice built on the spot.

#include <cstdarg>

#include "toolkit/ui/CQV_MessageBoxOptions.h"

// OK only (flags 257), title and text from two text ids; the text id's text is
// the format of the arguments.
bool Mivo_MessageBoxId(void* pParent, unsigned long titleId, unsigned long textId, ...);
// OK only (flags 257), with a title and a printf-style text.
bool Mivo_MessageBox(void* pParent, const char* pTitle, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
// A prepared request whose title and format come from text ids.
bool Mivo_ShowMessageBoxId(CQV_MessageBoxOptions* pOptions, unsigned long titleId, unsigned long formatId, ...);
// A prepared request with a title and a printf-style text.
bool Mivo_ShowMessageBox(CQV_MessageBoxOptions* pOptions, const char* pTitle, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
// Formats the whole text, however long, and shows the request.
bool Mivo_FormatMessageBox(CQV_MessageBoxOptions* pOptions, const char* pTitle, const char* pFormat, va_list args);
// OK only: "Err: <code>" over "Type: <code>".
bool Mivo_ReportError(void* pParent, int code);
