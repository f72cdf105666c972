/*
 * Implements two string holders and the free functions around them. CQV_String owns a byte buffer,
 * inline or on the heap, whose assignments go through CopyIn and Reserve; CQV_CFString holds one
 * reference to a counted value of UTF-16 units. Text moves between the two through the qv_text
 * converters, EncodeUnits and the NewValue helpers, which hand out a reference that the receiver
 * must release. Most text functions treat the content as C text ending at the first NUL, while
 * AppendBytes and GetByteCount also track bytes beyond one. Floating-point text is parsed in a
 * fixed "C" locale, so the decimal separator does not follow the user's settings.
 */
#include "toolkit/core/CQV_String.h"

#include "toolkit/core/QV_Text_p.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <vector>

// ---------------------------------------------------------------------------
// Private helpers

namespace qv_text {

// Created on the first call and never freed, so the handle can be used for the life of the
// process.
locale_t CLocale()
{
    static locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return s_Locale;
}

// On failure out is empty, never half converted. The check up front rejects bad input, and the
// catch clears whatever was written before an exception.
bool Utf8ToUtf16(const char* pBytes, size_t nBytes, std::u16string& out)
{
    out.clear();
    if (!utf8::is_valid(pBytes, pBytes + nBytes))
        return false;
    try {
        utf8::utf8to16(pBytes, pBytes + nBytes, std::back_inserter(out));
    } catch (...) {
        out.clear();
        return false;
    }
    return true;
}

bool Utf16ToUtf8(const std::u16string& units, std::string& out)
{
    out.clear();
    try {
        // The checked converter throws on an unpaired surrogate, which ends up as false with an
        // empty result.
        utf8::utf16to8(units.begin(), units.end(), std::back_inserter(out));
    } catch (...) {
        out.clear();
        return false;
    }
    return true;
}

std::string WideToUtf8(const wchar_t* pWide)
{
    std::string out;
    if (!pWide)
        return out;
    for (; *pWide; ++pWide) {
        uint32_t cp = static_cast<uint32_t>(*pWide);
        // The unchecked append below does no test of its own, so surrogates and values above
        // 10FFFF have to stop here. The text before such a value is kept, unlike in
        // NewValueFromWide, which then gives null.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            break;
        utf8::unchecked::append(cp, std::back_inserter(out));
    }
    return out;
}

} // namespace qv_text

namespace {

// The text encoding is the default for CQV_CFString's GetCString and GetStdString when no encoding
// is passed.
QV_StringEncoding g_TextEncoding = kQV_EncodingUTF8;
QV_StringEncoding g_FileEncoding = kQV_EncodingUTF8;

// Independent of the locale. Bytes of multi-byte UTF-8 characters are 80 hex or higher and never
// match, so Trim cannot split a character.
bool IsAsciiSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Converts UTF-16 units into bytes of the given encoding; false when a unit
// can't be represented there.
bool EncodeUnits(const std::u16string& units, QV_StringEncoding enc, std::string& out)
{
    out.clear();
    switch (enc) {
    case kQV_EncodingUTF8:
        return qv_text::Utf16ToUtf8(units, out);
    case kQV_EncodingASCII:
        for (char16_t u : units) {
            if (u > 0x7F) {
                out.clear();
                return false;
            }
            out.push_back(static_cast<char>(u));
        }
        return true;
    // Latin-1 codes equal the first 256 Unicode code points, so the unit's low byte is the
    // character: U+00E9 becomes E9.
    case kQV_EncodingISOLatin1:
        for (char16_t u : units) {
            if (u > 0xFF) {
                out.clear();
                return false;
            }
            out.push_back(static_cast<char>(u));
        }
        return true;
    // Low byte first and no byte order mark: "A" becomes 41 00. The result holds zero bytes, so
    // its length must come from size().
    case kQV_EncodingUTF16LE:
        for (char16_t u : units) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
        return true;
    default:
        return false;
    }
}

// The caller owns the reference returned. CQV_CFString stores it in m_Ref without a further retain
// and releases it once.
QV_StringRef NewValue(std::u16string&& units)
{
    CQV_StringValue* pValue = new CQV_StringValue;
    pValue->m_Units = std::move(units);
    return pValue;
}

// Invalid UTF-8 gives null, while an empty text gives a real value with no units.
QV_StringRef NewValueFromUtf8(const char* pBytes, size_t nBytes)
{
    std::u16string units;
    if (!qv_text::Utf8ToUtf16(pBytes, nBytes, units))
        return nullptr;
    return NewValue(std::move(units));
}

QV_StringRef NewValueFromWide(const wchar_t* pWide)
{
    std::u16string units;
    for (; *pWide; ++pWide) {
        uint32_t cp = static_cast<uint32_t>(*pWide);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return nullptr;
        if (cp >= 0x10000) {
            // Values above FFFF need a surrogate pair. U+1F600 minus 10000 hex is F600, whose
            // upper part 3D gives D83D and whose lower ten bits 200 give DE00.
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return NewValue(std::move(units));
}

// Formats into a growing heap buffer that is never cut; false (and "") when
// the C library reports a conversion error.
bool FormatToStd(const char* pFormat, va_list args, std::string& out)
{
    out.clear();
    if (!pFormat)
        return false;
    qv_text::CLocaleScope cLocale;
    size_t nSize = 256;
    for (;;) {
        std::vector<char> work(nSize);
        work[0] = 0;
        // vsnprintf uses up its argument list, so each pass needs a fresh copy of args.
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(work.data(), nSize, pFormat, copy);
        va_end(copy);
        if (n < 0)
            return false;
        // n leaves out the terminator, so n equal to nSize already means that the text was cut.
        if (static_cast<size_t>(n) < nSize) {
            out.assign(work.data(), static_cast<size_t>(n));
            return true;
        }
        // Doubles, or jumps straight to the size needed. A text of 300 characters gets 512 bytes,
        // one of 1000 gets 1001, so the second pass fits.
        nSize *= 2;
        if (nSize <= static_cast<size_t>(n))
            nSize = static_cast<size_t>(n) + 1;
    }
}

// Zero means "not given" for both numbers. 8 and 2 give "%8.2f", a width alone gives "%8.f" with
// no decimals, and neither gives "%f" with six. The longest result, with two negative ints, still
// fits 32 bytes.
void DoubleFormat(char (&fmt)[32], int nWidth, int nPrecision)
{
    if (nWidth && nPrecision)
        snprintf(fmt, sizeof fmt, "%%%d.%df", nWidth, nPrecision);
    else if (nWidth)
        snprintf(fmt, sizeof fmt, "%%%d.f", nWidth);
    else if (nPrecision)
        snprintf(fmt, sizeof fmt, "%%.%df", nPrecision);
    else
        snprintf(fmt, sizeof fmt, "%%f");
}

// All or nothing: a text that does not fit with its terminator leaves "" in the buffer and answers
// false.
bool CopyToBuffer(const std::string& text, char* pBuffer, size_t nSize)
{
    if (!pBuffer || nSize == 0)
        return false;
    if (text.size() + 1 > nSize) {
        pBuffer[0] = 0;
        return false;
    }
    memcpy(pBuffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// String values and encodings

QV_StringRef QV_CreateStringRefFromUtf16(const char16_t* pUnits, size_t nUnits)
{
    // Null is accepted only with a count of zero and then gives an empty value, not null.
    if (!pUnits && nUnits)
        return nullptr;
    return NewValue(std::u16string(pUnits ? pUnits : u"", nUnits));
}

QV_StringRef QV_RetainStringRef(QV_StringRef ref)
{
    // Relaxed order is enough, because the caller already holds a reference that keeps the value
    // alive. Null passes through.
    if (ref)
        ref->m_nRefs.fetch_add(1, std::memory_order_relaxed);
    return ref;
}

void QV_ReleaseStringRef(QV_StringRef ref)
{
    // Whoever drops the last reference deletes the value. The acquire-release order makes the
    // other threads' earlier use of it finish before the delete.
    if (ref && ref->m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete ref;
}

QV_StringEncoding QV_GetTextEncoding() { return g_TextEncoding; }
// Accepts any value; an encoding that EncodeUnits does not handle shows up later as a failed
// conversion.
bool QV_SetTextEncoding(QV_StringEncoding enc)
{
    g_TextEncoding = enc;
    return true;
}
QV_StringEncoding QV_GetFileTextEncoding() { return g_FileEncoding; }
void QV_SetFileTextEncoding(QV_StringEncoding enc) { g_FileEncoding = enc; }
const wchar_t* QV_GetTextEncodingName() { return L"UTF-8"; }

// ---------------------------------------------------------------------------
// CQV_String

CQV_String::CQV_String() = default;

// Delegating first gives the members their initial values, which SetString reads through Reserve
// and CopyIn.
CQV_String::CQV_String(const char* pText) : CQV_String()
{
    SetString(pText);
}

CQV_String::CQV_String(const wchar_t* pText) : CQV_String()
{
    SetWideString(pText);
}

CQV_String::CQV_String(unsigned long nTextId) : CQV_String()
{
    if (!LoadString(nTextId))
        Empty();
}

CQV_String::CQV_String(const CQV_String& other) : CQV_String()
{
    SetString(other.m_pBuffer);
}

CQV_String::~CQV_String()
{
    FreeBuffer();
}

// Leaves m_nCapacity as it was, so the caller must set the capacity that matches the new buffer
// straight afterwards.
void CQV_String::FreeBuffer()
{
    if (m_pBuffer != m_Inline)
        delete[] m_pBuffer;
    m_pBuffer = m_Inline;
}

CQV_String& CQV_String::operator=(const CQV_String& other)
{
    if (this != &other)
        SetString(other.m_pBuffer);
    return *this;
}

// Makes room for nNeed bytes, terminator included. Growing throws the old content away, so code
// that still needs it must copy it first, as AppendBytes does. The capacity records the amount
// asked for, even if the inline storage is larger.
bool CQV_String::Reserve(uint64_t nNeed)
{
    if (m_nCapacity >= nNeed)
        return true;
    FreeBuffer();
    if (nNeed > kInlineSize)
        m_pBuffer = new char[nNeed];
    m_pBuffer[0] = 0;
    m_nCapacity = nNeed;
    m_nByteCount = 0;
    return true;
}

// Null leaves the present content alone, whereas SetStringOrEmpty clears it.
bool CQV_String::SetString(const char* pText)
{
    if (!pText)
        return false;
    // A C text has no NUL before its end: its length is the content length.
    const size_t nCount = strlen(pText);
    CopyIn(pText, nCount);
    m_nByteCount = nCount;
    return true;
}

bool CQV_String::SetStringOrEmpty(const char* pText)
{
    if (!pText) {
        Empty();
        return false;
    }
    return SetString(pText);
}

bool CQV_String::SetString(const char* pBytes, unsigned long nCount)
{
    if (!pBytes)
        return false;
    CopyIn(pBytes, nCount);
    // The content ends at the first NUL even if more bytes were copied: "ab", a NUL and "cd" with
    // a count of 5 give a length of 2.
    m_nByteCount = strlen(m_pBuffer);
    return true;
}

// Allows a source inside this string, such as its own text from the third byte on. Going through
// Reserve could free that source before it is read.
void CQV_String::CopyIn(const char* pBytes, size_t nCount)
{
    if (pBytes >= m_pBuffer && pBytes < m_pBuffer + m_nCapacity) {
        // Source inside our own buffer: it already fits, so move in place.
        memmove(m_pBuffer, pBytes, nCount);
    } else {
        Reserve(static_cast<uint64_t>(nCount) + 1);
        memcpy(m_pBuffer, pBytes, nCount);
    }
    m_pBuffer[nCount] = 0;
}

// Null changes nothing. Text after a value that is no valid code point is dropped.
bool CQV_String::SetWideString(const wchar_t* pText)
{
    if (!pText)
        return false;
    std::string utf8 = qv_text::WideToUtf8(pText);
    // Only a first estimate of one byte per character. Two "é" reserve 3 bytes but need 5, and
    // CopyIn then grows the buffer.
    Reserve(wcslen(pText) + 1);
    return SetString(utf8.c_str(), utf8.size());
}

bool CQV_String::SetUniChars(const char16_t* pText)
{
    if (!pText) {
        Empty();
        return true;
    }
    // The cast picks the constructor for a string value, since a bare null would fit several
    // pointer overloads.
    CQV_CFString holder(static_cast<QV_StringRef>(nullptr));
    holder.SetUniChars(pText);
    std::string utf8 = holder.GetUtf8String();
    // Units with an unpaired surrogate convert to an empty text, so the string ends up empty and
    // the answer is still true.
    SetString(utf8.c_str(), utf8.size());
    return true;
}

// A null value leaves the content alone, but a failed conversion empties the string.
bool CQV_String::SetCFString(QV_StringRef ref, QV_StringEncoding enc)
{
    if (!ref)
        return false;
    const uint64_t n = ref->m_Units.size();
    std::string bytes;
    Reserve(n + 1);
    if (!EncodeUnits(ref->m_Units, enc, bytes)) {
        Empty();
        return false;
    }
    // One unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 for its two units. So
    // "€", one unit, needs 4 bytes with the terminator where 2 were reserved.
    if (bytes.size() + 1 > n + 1)
        Reserve(3 * n + 1);
    if (bytes.size() + 1 > m_nCapacity) {
        Empty();
        return false;
    }
    return SetString(bytes.data(), bytes.size());
}

void CQV_String::Empty()
{
    // Keeps the buffer and its capacity for the next assignment.
    SetString("", 0);
}

bool CQV_String::SetInt(int nValue)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%d", nValue);
    return SetString(buf);
}

bool CQV_String::SetUInt(unsigned int nValue)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%u", nValue);
    return SetString(buf);
}

bool CQV_String::SetDouble(double dValue, int nWidth, int nPrecision)
{
    // The format is built at run time, which is why the warning about non-literal formats is
    // turned off around the call.
    char fmt[32];
    DoubleFormat(fmt, nWidth, nPrecision);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return Format(fmt, dValue);
#pragma GCC diagnostic pop
}

bool CQV_String::Format(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    bool bOk = FormatV(pFormat, args);
    va_end(args);
    return bOk;
}

bool CQV_String::FormatV(const char* pFormat, va_list args)
{
    // Formatting into a separate text first lets an argument point into this same string, as in
    // appending to itself with "%s!". A conversion error empties the string.
    std::string text;
    if (!FormatToStd(pFormat, args, text)) {
        Empty();
        return false;
    }
    return SetString(text.data(), text.size());
}

// Counts bytes up to the first NUL, not characters: "é" counts 2.
size_t CQV_String::GetLength() const
{
    return strlen(m_pBuffer);
}

size_t CQV_String::GetByteCount() const
{
    // A caller may have written a longer text through GetBuffer().
    size_t nLen = strlen(m_pBuffer);
    // The recorded count matters when the content holds a NUL: after appending "a", NUL, "b" to an
    // empty string the length is 1 but the byte count 3. It is capped so that the terminator stays
    // inside the buffer.
    size_t nCount = static_cast<size_t>(m_nByteCount);
    if (nCount > m_nCapacity - 1)
        nCount = static_cast<size_t>(m_nCapacity - 1);
    return nLen > nCount ? nLen : nCount;
}

bool CQV_String::IsEqual(const CQV_String& other, bool bCaseSensitive) const
{
    return IsEqual(other.m_pBuffer, bCaseSensitive);
}

bool CQV_String::IsEqual(const char* pText, bool bCaseSensitive) const
{
    // Null compares like an empty text. Without case, only ASCII letters are folded.
    if (!pText)
        pText = "";
    return bCaseSensitive ? strcmp(m_pBuffer, pText) == 0
                          : QV_AsciiStrCaseCmp(m_pBuffer, pText) == 0;
}

bool CQV_String::IsEqual(const wchar_t* pText, bool bCaseSensitive) const
{
    CQV_String other;
    other.SetWideString(pText);
    return IsEqual(other, bCaseSensitive);
}

bool CQV_String::IsTrue() const
{
    return QV_IsTrueText(m_pBuffer);
}

bool CQV_String::Append(const char* pText)
{
    if (!pText)
        return true;
    // Joining in a separate text keeps pText valid even if it points into this string. Null adds
    // nothing and counts as success.
    std::string joined(m_pBuffer);
    joined += pText;
    return SetString(joined.data(), joined.size());
}

bool CQV_String::Append(const CQV_String& other)
{
    return Append(other.m_pBuffer);
}

bool CQV_String::AppendBytes(const void* pBytes, size_t nCount)
{
    if (!pBytes)
        return false;
    // Append after the content this string actually holds, never after stale
    // bytes that a shorter assignment left in a larger buffer.
    const size_t nOld = GetByteCount();
    const uint64_t nNeed = static_cast<uint64_t>(nOld) + nCount + 1;
    // A new block is needed only when the bytes exceed the capacity and the inline storage can't
    // take them either.
    if (nNeed > m_nCapacity && (m_pBuffer != m_Inline || nNeed > kInlineSize)) {
        char* pNew = new char[nNeed];
        memcpy(pNew, m_pBuffer, nOld);
        memcpy(pNew + nOld, pBytes, nCount);
        // The old buffer goes only after both copies, because pBytes may point into it.
        FreeBuffer();
        m_pBuffer = pNew;
        m_nCapacity = nNeed;
    } else {
        // Still fits the inline storage.
        if (nNeed > m_nCapacity)
            m_nCapacity = nNeed;
        memmove(m_pBuffer + nOld, pBytes, nCount);
    }
    m_pBuffer[nOld + nCount] = 0;
    m_nByteCount = nOld + nCount;
    return true;
}

bool CQV_String::RemoveSuffix(const char* pSuffix)
{
    if (!pSuffix)
        return false;
    const size_t nLen = GetLength();
    const size_t nSuffix = strlen(pSuffix);
    // A string that consists of the suffix alone is left as it is, so removal never empties it:
    // "a.txt" becomes "a", but ".txt" stays. The comparison is case-sensitive.
    if (nLen <= nSuffix || memcmp(m_pBuffer + nLen - nSuffix, pSuffix, nSuffix) != 0)
        return false;
    m_pBuffer[nLen - nSuffix] = 0;
    m_nByteCount = nLen - nSuffix;
    return true;
}

// Counts bytes, so with UTF-8 the caller must cut between characters. A count of the whole length
// or more empties the string.
void CQV_String::DeleteLeft(size_t nCount)
{
    const size_t nLen = GetLength();
    if (nCount >= nLen) {
        Empty();
        return;
    }
    // The extra byte moves the terminator along.
    memmove(m_pBuffer, m_pBuffer + nCount, nLen - nCount + 1);
    m_nByteCount = nLen - nCount;
}

void CQV_String::DeleteRight(size_t nCount)
{
    const size_t nLen = GetLength();
    if (nCount >= nLen) {
        Empty();
        return;
    }
    m_pBuffer[nLen - nCount] = 0;
    m_nByteCount = nLen - nCount;
}

void CQV_String::Trim()
{
    const size_t nLen = GetLength();
    size_t nLead = 0;
    while (nLead < nLen && IsAsciiSpace(static_cast<unsigned char>(m_pBuffer[nLead])))
        ++nLead;
    size_t nTrail = 0;
    // Stopping at the leading blanks keeps them from being counted twice: three spaces give a lead
    // of 3 and a trail of 0, so nothing is kept and the subtraction below can't wrap.
    while (nTrail < nLen - nLead &&
           IsAsciiSpace(static_cast<unsigned char>(m_pBuffer[nLen - 1 - nTrail])))
        ++nTrail;
    if (nLead || nTrail) {
        const size_t nKeep = nLen - nLead - nTrail;
        memmove(m_pBuffer, m_pBuffer + nLead, nKeep);
        m_pBuffer[nKeep] = 0;
        m_nByteCount = nKeep;
    }
}

// Changes ASCII letters in place. Other bytes stay, so UTF-8 characters remain whole and the
// length does not change.
void CQV_String::MakeLower()
{
    for (char* p = m_pBuffer; *p; ++p)
        *p = static_cast<char>(QV_AsciiToLower(static_cast<unsigned char>(*p)));
}

void CQV_String::MakeUpper()
{
    for (char* p = m_pBuffer; *p; ++p)
        *p = static_cast<char>(QV_AsciiToUpper(static_cast<unsigned char>(*p)));
}

void CQV_String::ReplaceNonPrintable(char cReplacement)
{
    for (char* p = m_pBuffer; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // The range also excludes the space and "~", and it works on bytes: "a b" becomes "a_b"
        // with "_", while "é" turns into two replacements.
        if (c < 33 || c > 125)
            *p = cReplacement;
    }
}

long CQV_String::ToLong() const
{
    return QV_StrToLongAuto(m_pBuffer);
}

unsigned long CQV_String::ToULong() const
{
    return QV_StrToULongAuto(m_pBuffer);
}

double CQV_String::ToDouble() const
{
    return QV_StrToDouble(m_pBuffer);
}

double CQV_String::ToFloat() const
{
    return QV_StrToDouble(m_pBuffer);
}

QV_StringRef CQV_String::CreateCFString() const
{
    // Gives null if the buffer is not valid UTF-8; otherwise the caller must release the value.
    return NewValueFromUtf8(m_pBuffer, GetLength());
}

char16_t* CQV_String::CreateUniChars() const
{
    CQV_CFString holder(m_pBuffer);
    char16_t* pUnits = holder.CreateUniChars();
    // Unlike CQV_CFString's method of this name, this one answers invalid UTF-8 with an empty text
    // instead of null. The caller delete[]s the result.
    if (!pUnits)
        pUnits = new char16_t[1]{0};
    return pUnits;
}

std::wstring CQV_String::GetWString() const
{
    CQV_CFString holder(m_pBuffer);
    return holder.GetWString();
}

// Returns a new[]ed copy that the caller delete[]s. Valid text is copied unchanged; otherwise
// U+FFFD takes the place of what is invalid, so a stray FF between "a" and "b" becomes EF BF BD.
char* CQV_String::DupValidUtf8() const
{
    std::string text(m_pBuffer);
    std::string out;
    if (utf8::find_invalid(text.begin(), text.end()) == text.end()) {
        out = std::move(text);
    } else {
        // A sequence cut short by the end of the text becomes one U+FFFD like
        // any other invalid sequence, rather than losing the whole text.
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out), 0xFFFDu);
    }
    char* pCopy = new char[out.size() + 1];
    memcpy(pCopy, out.c_str(), out.size() + 1);
    return pCopy;
}

// ---------------------------------------------------------------------------
// CQV_CFString

CQV_CFString::CQV_CFString(QV_StringRef ref, QV_StringEncoding enc)
    : m_Ref(QV_RetainStringRef(ref)), m_Encoding(enc)
{
}

CQV_CFString::CQV_CFString(const char* pUtf8, QV_StringEncoding enc) : m_Encoding(enc)
{
    SetString(pUtf8);
}

CQV_CFString::CQV_CFString(const wchar_t* pWide, QV_StringEncoding enc) : m_Encoding(enc)
{
    SetWideString(pWide);
}

CQV_CFString::CQV_CFString(const unsigned char* pLengthPrefixed, QV_StringEncoding enc)
    : m_Encoding(enc)
{
    // The first byte is the length and the text follows without needing a terminator: 3, "a", "b",
    // "c" gives "abc". Up to 255 bytes are possible.
    if (pLengthPrefixed)
        m_Ref = NewValueFromUtf8(reinterpret_cast<const char*>(pLengthPrefixed + 1), pLengthPrefixed[0]);
}

CQV_CFString::CQV_CFString(unsigned long nTextId, QV_StringEncoding enc) : m_Encoding(enc)
{
    LoadLocalized(nTextId);
}

CQV_CFString::~CQV_CFString()
{
    Release();
}

void CQV_CFString::Release()
{
    QV_ReleaseStringRef(m_Ref);
    // Clearing the pointer keeps a second call, or the destructor, from releasing the same
    // reference twice.
    m_Ref = nullptr;
}

// The old value is gone whatever happens: after null or invalid UTF-8 the object holds no value.
bool CQV_CFString::SetString(const char* pUtf8)
{
    Release();
    if (!pUtf8)
        return false;
    m_Ref = NewValueFromUtf8(pUtf8, strlen(pUtf8));
    return m_Ref != nullptr;
}

bool CQV_CFString::SetUtf8(const char* pUtf8)
{
    return SetString(pUtf8);
}

bool CQV_CFString::SetWideString(const wchar_t* pWide)
{
    Release();
    if (!pWide)
        return false;
    m_Ref = NewValueFromWide(pWide);
    return m_Ref != nullptr;
}

bool CQV_CFString::SetUniChars(const char16_t* pUnits)
{
    // The release comes before the copy, so pUnits must not point into the value held here.
    Release();
    if (!pUnits)
        return false;
    m_Ref = NewValue(std::u16string(pUnits));
    return true;
}

// Counts UTF-16 units, so a character above U+FFFF counts 2.
size_t CQV_CFString::GetLength() const
{
    return m_Ref ? m_Ref->m_Units.size() : 0;
}

bool CQV_CFString::IsEmpty() const
{
    return !m_Ref || m_Ref->m_Units.empty();
}

bool CQV_CFString::GetCString(char* pBuffer, size_t nSize) const
{
    return GetCString(pBuffer, nSize, QV_GetTextEncoding());
}

// Without a value, or if a unit can't be encoded, the buffer is left untouched; if it is merely
// too small it becomes "".
bool CQV_CFString::GetCString(char* pBuffer, size_t nSize, QV_StringEncoding enc) const
{
    std::string bytes;
    if (!m_Ref || !EncodeUnits(m_Ref->m_Units, enc, bytes))
        return false;
    return CopyToBuffer(bytes, pBuffer, nSize);
}

std::string CQV_CFString::GetStdString() const
{
    return GetStdString(QV_GetTextEncoding());
}

std::string CQV_CFString::GetStdString(QV_StringEncoding enc) const
{
    std::string bytes;
    // An empty result can mean an empty value, no value or a failed encoding.
    if (!m_Ref || !EncodeUnits(m_Ref->m_Units, enc, bytes))
        return std::string();
    return bytes;
}

std::string CQV_CFString::GetUtf8String() const
{
    return GetStdString(kQV_EncodingUTF8);
}

std::wstring CQV_CFString::GetWString() const
{
    std::wstring out;
    if (m_Ref)
        for (char16_t u : m_Ref->m_Units)
            out.push_back(static_cast<wchar_t>(u));
    return out;
}

// The caller delete[]s the result. Null means that there is no value; an empty value gives just a
// terminator.
char16_t* CQV_CFString::CreateUniChars() const
{
    if (!m_Ref)
        return nullptr;
    const size_t n = m_Ref->m_Units.size();
    char16_t* pOut = new char16_t[n + 1];
    memcpy(pOut, m_Ref->m_Units.data(), n * sizeof(char16_t));
    pOut[n] = 0;
    return pOut;
}

unsigned char* CQV_CFString::CreateUTF16Copy() const
{
    const size_t n = m_Ref ? m_Ref->m_Units.size() : 0;
    // Four extra zero bytes end the text with two zero units, so "A" gives 41 00 00 00 00 00.
    // Without a value the result is those four bytes, never null.
    const size_t nBytes = n * 2 + 4;
    unsigned char* pOut = new unsigned char[nBytes]();
    for (size_t i = 0; i < n; ++i) {
        pOut[2 * i] = static_cast<unsigned char>(m_Ref->m_Units[i] & 0xFF);
        pOut[2 * i + 1] = static_cast<unsigned char>(m_Ref->m_Units[i] >> 8);
    }
    return pOut;
}

bool CQV_CFString::GetLengthPrefixedString(unsigned char* pBuffer256) const
{
    std::string bytes;
    // The length has to fit the single byte in front, hence the limit of 255. No terminator is
    // written, and on failure the buffer is unchanged.
    if (!m_Ref || !pBuffer256 || !qv_text::Utf16ToUtf8(m_Ref->m_Units, bytes) || bytes.size() > 255)
        return false;
    pBuffer256[0] = static_cast<unsigned char>(bytes.size());
    memcpy(pBuffer256 + 1, bytes.data(), bytes.size());
    return true;
}

// ---------------------------------------------------------------------------
// Free functions

QV_StringRef QV_CreateCFString(const char* pUtf8)
{
    return pUtf8 ? NewValueFromUtf8(pUtf8, strlen(pUtf8)) : nullptr;
}

QV_StringRef QV_CreateCFStringFromWide(const wchar_t* pWide)
{
    return pWide ? NewValueFromWide(pWide) : nullptr;
}

bool QV_CFStringToUtf8(QV_StringRef ref, char* pBuffer, size_t nSize)
{
    std::string bytes;
    if (!ref || !qv_text::Utf16ToUtf8(ref->m_Units, bytes))
        return false;
    return CopyToBuffer(bytes, pBuffer, nSize);
}

bool QV_CFStringToWide(QV_StringRef ref, wchar_t* pBuffer, size_t nMaxUnits)
{
    if (!ref || !pBuffer)
        return false;
    // A longer text is cut and still counts as success. The terminator comes after the units, so
    // the buffer needs nMaxUnits + 1 elements: with 4, "abcdef" fills four and ends in the fifth.
    const size_t n = std::min(nMaxUnits, ref->m_Units.size());
    for (size_t i = 0; i < n; ++i)
        pBuffer[i] = static_cast<wchar_t>(ref->m_Units[i]);
    pBuffer[n] = 0;
    return true;
}

std::wstring QV_Utf8ToWString(const std::string& text)
{
    CQV_CFString holder(text.c_str());
    return holder.GetWString();
}

std::string QV_WCharToString(const wchar_t* pWide)
{
    // Null, or any invalid code point, gives an empty text.
    CQV_CFString holder(pWide);
    return holder.GetUtf8String();
}

std::string QV_WStringToString(const std::wstring& text)
{
    CQV_CFString holder(text.c_str());
    // Encodes with the current text encoding, whereas QV_WCharToString always produces UTF-8.
    return holder.GetStdString();
}

std::string QV_TrimToStdString(const char* pText)
{
    if (!pText || !*pText)
        return std::string();
    CQV_String s(pText);
    s.Trim();
    return std::string(s.GetString());
}

bool QV_IsTrueText(const char* pText)
{
    // Accepts only the word "true", in any case; "1" or "yes" is false.
    return pText && QV_AsciiStrCaseCmp(pText, "true") == 0;
}

// Unlike snprintf, it never leaves a cut text: a result that does not fit gives "" and false.
bool QV_FormatToBuffer(char* pBuffer, size_t nSize, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::string text;
    bool bOk = FormatToStd(pFormat, args, text);
    va_end(args);
    if (!bOk) {
        if (pBuffer && nSize)
            pBuffer[0] = 0;
        return false;
    }
    return CopyToBuffer(text, pBuffer, nSize);
}

bool QV_FormatDouble(char* pBuffer, size_t nSize, double dValue, int nWidth, int nPrecision)
{
    char fmt[32];
    DoubleFormat(fmt, nWidth, nPrecision);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return QV_FormatToBuffer(pBuffer, nSize, fmt, dValue);
#pragma GCC diagnostic pop
}

bool QV_FormatMilliseconds(char* pBuffer, size_t nSize, long t)
{
    if (t < 0)
        t = 0;
    // Hundredths are cut, not rounded. 83456 leaves 456, so 45, and the last branch prints
    // "01:23.45".
    const long nHundredths = (t % 1000) / 10;
    if (t == 0)
        return QV_FormatToBuffer(pBuffer, nSize, "00:00.00");
    if (t < 1000)
        return QV_FormatToBuffer(pBuffer, nSize, "00:00.%02ld", t / 10);
    if (t < 60000)
        return QV_FormatToBuffer(pBuffer, nSize, "00:%02ld.%02ld", t / 1000, nHundredths);
    // Minutes do not roll over into hours: 3600000 prints "60:00.00".
    return QV_FormatToBuffer(pBuffer, nSize, "%02ld:%02ld.%02ld", t / 60000, (t / 1000) % 60, nHundredths);
}

double QV_StrToDoubleC(const char* pText, char** ppEnd)
{
    // With a null text *ppEnd is not written, so the caller must not rely on it then.
    if (!pText)
        return 0.0;
    // Parsing in a fixed "C" locale gives what the separator swap did.
    return strtod_l(pText, ppEnd, qv_text::CLocale());
}

// In this family null and text without a number give 0, and values out of range stop at the limit
// of the type.
long QV_StrToLong(const char* pText) { return pText ? strtol(pText, nullptr, 10) : 0; }
unsigned long QV_StrToULong(const char* pText) { return pText ? strtoul(pText, nullptr, 10) : 0; }
// Base 0 reads the prefix: "0x1F" is 31, "010" is octal and gives 8, and "10" is 10.
long QV_StrToLongAuto(const char* pText) { return pText ? strtol(pText, nullptr, 0) : 0; }
unsigned long QV_StrToULongAuto(const char* pText) { return pText ? strtoul(pText, nullptr, 0) : 0; }
// The "0x" prefix is optional: "ff" and "0xff" both give 255.
long QV_HexToLong(const char* pText) { return pText ? strtol(pText, nullptr, 16) : 0; }
unsigned long QV_HexToULong(const char* pText) { return pText ? strtoul(pText, nullptr, 16) : 0; }
long QV_AToL(const char* pText) { return pText ? strtol(pText, nullptr, 10) : 0; }

long QV_AToL(const char* pText, long* pOut)
{
    long n = QV_AToL(pText);
    if (pOut)
        *pOut = n;
    return n;
}

long QV_WStrToLong(const wchar_t* pText) { return pText ? wcstol(pText, nullptr, 10) : 0; }

long QV_WStrToLong(const wchar_t* pText, long* pOut)
{
    long n = QV_WStrToLong(pText);
    if (pOut)
        *pOut = n;
    return n;
}

unsigned long QV_WStrToULong(const wchar_t* pText) { return pText ? wcstoul(pText, nullptr, 10) : 0; }

double QV_StrToDouble(const char* pText)
{
    return QV_StrToDoubleC(pText, nullptr);
}

double QV_WStrToDouble(const wchar_t* pText)
{
    return pText ? wcstod_l(pText, nullptr, qv_text::CLocale()) : 0.0;
}

double QV_StrToDoubleOut(const char* pText, double* pOut)
{
    double d = QV_StrToDouble(pText);
    if (pOut)
        *pOut = d;
    return d;
}

float QV_StrToFloat(const char* pText) { return static_cast<float>(QV_StrToDouble(pText)); }
float QV_WStrToFloat(const wchar_t* pText) { return static_cast<float>(QV_WStrToDouble(pText)); }

int QV_IntToString(int nValue, char* pBuffer, size_t nSize)
{
    if (!pBuffer || nSize == 0)
        return -1;
    // Returns the length the full text needs, so a result of nSize or more means that it was cut:
    // 12345 in 4 bytes leaves "123" and returns 5.
    return snprintf(pBuffer, nSize, "%d", nValue);
}

int QV_UIntToString(unsigned int nValue, char* pBuffer, size_t nSize)
{
    if (!pBuffer || nSize == 0)
        return -1;
    return snprintf(pBuffer, nSize, "%u", nValue);
}

int QV_IntToString256(int nValue, char* pBuffer256)
{
    // The size is taken on trust, so the buffer must really have 256 bytes.
    return QV_IntToString(nValue, pBuffer256, 256);
}

int QV_AsciiToLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

int QV_AsciiToUpper(int c)
{
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

int QV_AsciiDigitValue(int c)
{
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}

// Takes either case, so "b" and "B" both give 11; -1 marks anything that is not a hex digit.
int QV_AsciiHexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int QV_AsciiStrCaseCmp(const char* pA, const char* pB)
{
    // A null on either side compares as equal, so callers for whom null matters must test it
    // first, as QV_IsTrueText does.
    if (!pA || !pB)
        return 0;
    for (;; ++pA, ++pB) {
        int a = QV_AsciiToLower(static_cast<unsigned char>(*pA));
        int b = QV_AsciiToLower(static_cast<unsigned char>(*pB));
        // Equal zeros end both texts together. The unsigned bytes put non-ASCII text after ASCII.
        if (a != b || a == 0)
            return a - b;
    }
}

int QV_AsciiStrNCaseCmp(const char* pA, const char* pB, size_t n)
{
    if (!pA || !pB)
        return 0;
    // Compares at most n bytes and stops early at a common end: "ABC" and "abd" are equal for 2
    // but not for 3, and n of 0 always gives 0.
    for (size_t i = 0; i < n; ++i) {
        int a = QV_AsciiToLower(static_cast<unsigned char>(pA[i]));
        int b = QV_AsciiToLower(static_cast<unsigned char>(pB[i]));
        if (a != b || a == 0)
            return a - b;
    }
    return 0;
}
