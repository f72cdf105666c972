#pragma once
// The toolkit's own heap string (UTF-8 by convention, bytes to the class), the
// platform-string holder CQV_CFString and the free text and number helpers.

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Text encodings; the numbers are the values stored in settings and files.
typedef uint32_t QV_StringEncoding;
constexpr QV_StringEncoding kQV_EncodingISOLatin1 = 0x0201;
constexpr QV_StringEncoding kQV_EncodingASCII = 0x0600;
constexpr QV_StringEncoding kQV_EncodingUTF8 = 0x08000100;
constexpr QV_StringEncoding kQV_EncodingUTF16LE = 0x14000100;

// An immutable, reference-counted UTF-16 text: the string value handed between
// the toolkit and the platform layer. Create with QV_CreateCFString*, release
// with QV_ReleaseStringRef.
struct CQV_StringValue
{
    std::u16string m_Units;
    mutable std::atomic<int> m_nRefs{1};
};
typedef const CQV_StringValue* QV_StringRef;

QV_StringRef QV_CreateStringRefFromUtf16(const char16_t* pUnits, size_t nUnits);
QV_StringRef QV_RetainStringRef(QV_StringRef ref);
void QV_ReleaseStringRef(QV_StringRef ref);

// Process-wide encodings; both stay UTF-8.
QV_StringEncoding QV_GetTextEncoding();
// Stores any value unchecked; always true.
bool QV_SetTextEncoding(QV_StringEncoding enc);
QV_StringEncoding QV_GetFileTextEncoding();
void QV_SetFileTextEncoding(QV_StringEncoding enc);
// Always "UTF-8", whatever the settings hold; the caller does not free it.
const wchar_t* QV_GetTextEncodingName();

class CQV_String
{
public:
    CQV_String();
    CQV_String(const char* pText);
    CQV_String(const wchar_t* pText);
    // The localized text of a numeric text id.
    explicit CQV_String(unsigned long nTextId);
    CQV_String(const CQV_String& other);
    ~CQV_String();
    CQV_String& operator=(const CQV_String& other);

    bool SetString(const char* pText);
    bool SetStringOrEmpty(const char* pText);
    bool SetString(const char* pBytes, unsigned long nCount);
    bool SetWideString(const wchar_t* pText);
    bool SetUniChars(const char16_t* pText);
    bool SetCFString(QV_StringRef ref, QV_StringEncoding enc = kQV_EncodingUTF8);
    void Empty();
    bool SetInt(int nValue);
    bool SetUInt(unsigned int nValue);
    bool SetDouble(double dValue, int nWidth = 0, int nPrecision = 0);
    bool Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    bool FormatV(const char* pFormat, va_list args);

    const char* GetString() const { return m_pBuffer; }
    char* GetBuffer() { return m_pBuffer; }
    const char* GetBuffer() const { return m_pBuffer; }
    size_t GetLength() const;
    // Bytes of content including NULs embedded by AppendBytes (lists of
    // NUL-separated texts); equals GetLength() for ordinary texts.
    size_t GetByteCount() const;
    uint64_t GetCapacity() const { return m_nCapacity; }

    bool IsEqual(const CQV_String& other, bool bCaseSensitive = true) const;
    bool IsEqual(const char* pText, bool bCaseSensitive = true) const;
    bool IsEqual(const wchar_t* pText, bool bCaseSensitive = true) const;
    bool IsTrue() const;

    bool Append(const char* pText);
    bool Append(const CQV_String& other);
    bool AppendBytes(const void* pBytes, size_t nCount);
    bool RemoveSuffix(const char* pSuffix);
    void DeleteLeft(size_t nCount);
    void DeleteRight(size_t nCount);
    void Trim();
    void MakeLower();
    void MakeUpper();
    void ReplaceNonPrintable(char cReplacement);

    long ToLong() const;
    unsigned long ToULong() const;
    double ToDouble() const;
    double ToFloat() const;
    QV_StringRef CreateCFString() const;
    char16_t* CreateUniChars() const;
    std::wstring GetWString() const;
    char* DupValidUtf8() const;

    // Localized text of a numeric id (language table, then English; an id known
    // to neither gives its decimal text).
    bool LoadString(unsigned long nTextId);

private:
    bool Reserve(uint64_t nNeed);
    void FreeBuffer();
    // The bytes and a terminating NUL; the content length is the caller's to set.
    void CopyIn(const char* pBytes, size_t nCount);

    // Short texts (and every empty one) live in the object itself: a document holds
    // many names and labels, and allocating for each cost more than the text.
    // m_nCapacity stays the size asked for, whichever storage holds it.
    static constexpr uint64_t kInlineSize = 16;

    char* m_pBuffer = m_Inline;
    uint64_t m_nCapacity = 1;
    // Content length as last written by this class (see GetByteCount).
    uint64_t m_nByteCount = 0;
    char m_Inline[kInlineSize] = {};
};

// Holder of one owned platform string value.
class CQV_CFString
{
public:
    CQV_CFString(QV_StringRef ref, QV_StringEncoding enc = kQV_EncodingUTF8);
    CQV_CFString(const char* pUtf8, QV_StringEncoding enc = kQV_EncodingUTF8);
    CQV_CFString(const wchar_t* pWide, QV_StringEncoding enc = kQV_EncodingUTF8);
    CQV_CFString(const unsigned char* pLengthPrefixed, QV_StringEncoding enc = kQV_EncodingUTF8);
    explicit CQV_CFString(unsigned long nTextId, QV_StringEncoding enc = kQV_EncodingUTF8);
    CQV_CFString(const CQV_CFString&) = delete;
    CQV_CFString& operator=(const CQV_CFString&) = delete;
    ~CQV_CFString();

    bool LoadLocalized(unsigned long nTextId);
    void Release();
    bool SetString(const char* pUtf8);
    bool SetUtf8(const char* pUtf8);
    bool SetWideString(const wchar_t* pWide);
    bool SetUniChars(const char16_t* pUnits);

    QV_StringRef GetRef() const { return m_Ref; }
    size_t GetLength() const;
    bool IsEmpty() const;
    bool GetCString(char* pBuffer, size_t nSize) const;
    bool GetCString(char* pBuffer, size_t nSize, QV_StringEncoding enc) const;
    std::string GetStdString() const;
    std::string GetStdString(QV_StringEncoding enc) const;
    std::string GetUtf8String() const;
    std::wstring GetWString() const;
    char16_t* CreateUniChars() const;
    unsigned char* CreateUTF16Copy() const;
    bool GetLengthPrefixedString(unsigned char* pBuffer256) const;

private:
    QV_StringRef m_Ref = nullptr;
    QV_StringEncoding m_Encoding = kQV_EncodingUTF8;
};

// Platform string values.
QV_StringRef QV_CreateCFString(const char* pUtf8);
QV_StringRef QV_CreateCFStringFromWide(const wchar_t* pWide);
bool QV_CFStringToUtf8(QV_StringRef ref, char* pBuffer, size_t nSize);
bool QV_CFStringToWide(QV_StringRef ref, wchar_t* pBuffer, size_t nMaxUnits);
std::wstring QV_Utf8ToWString(const std::string& text);
std::string QV_WCharToString(const wchar_t* pWide);
std::string QV_WStringToString(const std::wstring& text);

// Text helpers. Every function that writes into a caller buffer takes its size
// and never writes past it; false when the text did not fit.
std::string QV_TrimToStdString(const char* pText);
bool QV_IsTrueText(const char* pText);
bool QV_FormatToBuffer(char* pBuffer, size_t nSize, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
bool QV_FormatDouble(char* pBuffer, size_t nSize, double dValue, int nWidth = 0, int nPrecision = 0);
bool QV_FormatMilliseconds(char* pBuffer, size_t nSize, long nMilliseconds);
bool QV_LoadStringToBuffer(unsigned long nTextId, char* pBuffer, size_t nSize);
// strtod that always reads "." as the decimal separator, whatever the locale.
double QV_StrToDoubleC(const char* pText, char** ppEnd = nullptr);

// Number parsers and printers; all read and write "." as the decimal separator
// whatever the process locale. A null text gives 0.
long QV_StrToLong(const char* pText);
unsigned long QV_StrToULong(const char* pText);
long QV_StrToLongAuto(const char* pText);
unsigned long QV_StrToULongAuto(const char* pText);
long QV_HexToLong(const char* pText);
unsigned long QV_HexToULong(const char* pText);
long QV_AToL(const char* pText);
long QV_AToL(const char* pText, long* pOut);
long QV_WStrToLong(const wchar_t* pText);
long QV_WStrToLong(const wchar_t* pText, long* pOut);
unsigned long QV_WStrToULong(const wchar_t* pText);
double QV_StrToDouble(const char* pText);
double QV_WStrToDouble(const wchar_t* pText);
double QV_StrToDoubleOut(const char* pText, double* pOut);
float QV_StrToFloat(const char* pText);
float QV_WStrToFloat(const wchar_t* pText);
int QV_IntToString(int nValue, char* pBuffer, size_t nSize);
int QV_UIntToString(unsigned int nValue, char* pBuffer, size_t nSize);
int QV_IntToString256(int nValue, char* pBuffer256);

// ASCII-only helpers, no locale.
int QV_AsciiToLower(int c);
int QV_AsciiToUpper(int c);
int QV_AsciiDigitValue(int c);
int QV_AsciiHexDigitValue(int c);
int QV_AsciiStrCaseCmp(const char* pA, const char* pB);
int QV_AsciiStrNCaseCmp(const char* pA, const char* pB, size_t n);
