/*
 * Copies a held string into UTF-8, UTF-16, 32-bit or wide text and sets a holder from such text.
 * Several conversions forward to the holder's own methods, while the others read its UTF-16 units
 * through UnitsOf, whose null means there is no string. Those that read units cut the text to the
 * room given, whereas GetUTF8 refuses text that does not fit.
 */
#include "app/ui/properties/Mivo_CFString.h"

#include <algorithm>
#include <cstring>

namespace mivo_cfstring {

namespace {

const std::u16string* UnitsOf(QV_StringRef ref)
{
    return ref ? &ref->m_Units : nullptr;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

bool GetUTF8(QV_StringRef ref, char* pBuffer, size_t size)
{
    if (!ref || !pBuffer || size == 0)
        return false;
    CQV_CFString holder(ref);
    const std::string text = holder.GetUtf8String();
    // The terminator needs room too: 8 bytes of text fit a size of 9, while a size of 8 fails and
    // leaves the buffer untouched.
    if (text.size() + 1 > size)
        return false;
    std::memcpy(pBuffer, text.c_str(), text.size() + 1);
    return true;
}

bool GetUTF8(const CQV_CFString& string, char* pBuffer, size_t size)
{
    return GetUTF8(string.GetRef(), pBuffer, size);
}

char16_t* CopyUTF16(const CQV_CFString& string)
{
    return string.CreateUniChars();
}

bool GetCharacters32(const CQV_CFString& string, uint32_t* pBuffer, size_t count)
{
    const std::u16string* units = UnitsOf(string.GetRef());
    if (!units || !pBuffer || count == 0)
        return false;
    // A count of 0 has already been turned away, so count - 1 cannot wrap. Widening goes unit by
    // unit, so a surrogate pair fills two slots.
    const size_t n = std::min(units->size(), count - 1);
    for (size_t i = 0; i < n; ++i)
        pBuffer[i] = (*units)[i];
    pBuffer[n] = 0;
    return true;
}

void GetCharacters(const CQV_CFString& string, char16_t* pBuffer, size_t count)
{
    const std::u16string* units = UnitsOf(string.GetRef());
    if (!units || !pBuffer || count == 0)
        return;
    const size_t n = std::min(units->size(), count - 1);
    std::memcpy(pBuffer, units->data(), n * sizeof(char16_t));
    for (size_t i = n; i < count; ++i)
        pBuffer[i] = 0;
}

std::wstring ToWString(const CQV_CFString& string)
{
    return string.GetWString();
}

bool SetUTF16(CQV_CFString& string, const char16_t* pUnits)
{
    return string.SetUniChars(pUnits);
}

unsigned char* CopyUTF16LE(const CQV_CFString& string)
{
    return string.CreateUTF16Copy();
}

bool SetUTF8(CQV_CFString& string, const char* pText)
{
    return string.SetUtf8(pText);
}

bool GetLengthPrefixedUTF8(const CQV_CFString& string, unsigned char* pBuffer256)
{
    return string.GetLengthPrefixedString(pBuffer256);
}

bool GetLengthPrefixedUTF16(const CQV_CFString& string, unsigned char* pBuffer256)
{
    const std::u16string* units = UnitsOf(string.GetRef());
    if (!units || !pBuffer256)
        return false;
    // 255 / 2 gives 127 units; with the two count bytes they fill exactly 256 bytes.
    constexpr size_t kMaxUnits = 255 / sizeof(char16_t);
    size_t n = std::min(units->size(), kMaxUnits);
    // Half a pair is no character.
    if (n > 0 && n < units->size() && IsHighSurrogate((*units)[n - 1]))
        --n;
    const uint16_t count = static_cast<uint16_t>(n);
    std::memcpy(pBuffer256, &count, sizeof count);
    std::memcpy(pBuffer256 + sizeof count, units->data(), n * sizeof(char16_t));
    // An empty string still writes a count of 0, yet answers false.
    return n != 0;
}

} // namespace mivo_cfstring

std::string Mivo_CFStringToStdString(const CQV_CFString& string)
{
    return string.GetUtf8String();
}
