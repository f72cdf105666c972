#pragma once
// Conversions between a held platform string and the program's character
// buffers and standard strings. Every conversion of a holder without a string
// answers its empty result (null, false, empty) and writes nothing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"

namespace mivo_cfstring {

// The string in UTF-8 into the buffer of size bytes, NUL-terminated; false when
// there is none or it does not fit.
bool GetUTF8(const CQV_CFString& string, char* pBuffer, size_t size);
bool GetUTF8(QV_StringRef ref, char* pBuffer, size_t size);
// A new zero-terminated copy of the UTF-16 units (delete[] it); null without a string.
char16_t* CopyUTF16(const CQV_CFString& string);
// Up to count - 1 units, each widened to 32 bits, then a zero, into count slots.
bool GetCharacters32(const CQV_CFString& string, uint32_t* pBuffer, size_t count);
// Up to count - 1 units into count slots; the slots after them are zero.
void GetCharacters(const CQV_CFString& string, char16_t* pBuffer, size_t count);
// One wide character per UTF-16 unit.
std::wstring ToWString(const CQV_CFString& string);
// The holder takes a string made of the zero-terminated units.
bool SetUTF16(CQV_CFString& string, const char16_t* pUnits);
// A new buffer (delete[] it) of the string in UTF-16LE with four zero bytes after
// it; without a string, four zero bytes.
unsigned char* CopyUTF16LE(const CQV_CFString& string);
bool SetUTF8(CQV_CFString& string, const char* pText);
// A count byte, then the UTF-8 bytes; false when there is no string or it needs
// more than 255 bytes.
bool GetLengthPrefixedUTF8(const CQV_CFString& string, unsigned char* pBuffer256);
// A 16-bit count, then at most 127 units in host byte order (255 bytes of room);
// a surrogate pair is never split. The count is the number of units; true when
// it is not 0. The buffer holds 256 bytes.
bool GetLengthPrefixedUTF16(const CQV_CFString& string, unsigned char* pBuffer256);

} // namespace mivo_cfstring

// The held string in UTF-8; empty without one.
std::string Mivo_CFStringToStdString(const CQV_CFString& string);
