#pragma once
// Helpers private to toolkit/core: the fixed "C" locale for number texts and
// the UTF-8 / UTF-16 conversions behind the platform string values.

#include <clocale>
#include <locale.h>
#include <string>

namespace qv_text {

// A "C" locale made once, so number texts never follow the user's locale.
locale_t CLocale();

// Switches the calling thread to the "C" locale for the scope's lifetime.
class CLocaleScope
{
public:
    CLocaleScope() : m_Old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_Old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_Old;
};

// false for invalid UTF-8 (the text is then left empty).
bool Utf8ToUtf16(const char* pBytes, size_t nBytes, std::u16string& out);
// false for unpaired surrogates.
bool Utf16ToUtf8(const std::u16string& units, std::string& out);
// UTF-32 code points to UTF-8; stops before the first value that is no
// Unicode scalar value.
std::string WideToUtf8(const wchar_t* pWide);

} // namespace qv_text
