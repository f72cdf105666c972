/*
 * Builds binary data in memory, from single bits up to numbers and length-prefixed strings. Bits
 * gather in m_nPendingByte, highest first, with m_nBitPos counting them; complete bytes go to
 * m_vBuffer, whose length m_nByteCount repeats. The numeric writers end in AppendOrdered, which
 * first flushes the pending bits, so a number starts on a byte boundary, while WriteBits packs
 * without gaps. Bytes already written can be patched with the PutUInt functions. Flush before
 * taking the data or saving it, because pending bits are not in the buffer.
 */
#include "toolkit/core/CQV_BitStream.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {

uint32_t FloatBits(float f)
{
    uint32_t n;
    std::memcpy(&n, &f, sizeof n);
    return n;
}

uint64_t DoubleBits(double f)
{
    uint64_t n;
    std::memcpy(&n, &f, sizeof n);
    return n;
}

} // namespace

CQV_BitStream::CQV_BitStream() = default;
CQV_BitStream::~CQV_BitStream() = default;

// Keeps m_nByteCount equal to the buffer's size. GetBitCount works from the count and GetSize from
// the vector, so code that adds bytes must update both.
void CQV_BitStream::AppendByte(unsigned char n)
{
    m_vBuffer.push_back(n); // vector growth is geometric
    ++m_nByteCount;
}

void CQV_BitStream::AppendOrdered(uint64_t nValue, int nBytes, bool bBigEndian)
{
    FlushBits();
    for (int i = 0; i < nBytes; ++i) {
        // For 0x1234 in two bytes the shifts are 8 and 0 in big-endian order, giving 12 34, and 0
        // and 8 otherwise, giving 34 12.
        const int shift = bBigEndian ? 8 * (nBytes - 1 - i) : 8 * i;
        AppendByte((unsigned char)(nValue >> shift));
    }
}

void CQV_BitStream::WriteBit(bool bSet)
{
    // A full byte stays pending until the next bit or a flush, so m_nBitPos runs from 0 to 8, not
    // to 7.
    if (m_nBitPos == 8) {
        AppendByte(m_nPendingByte);
        m_nPendingByte = 0;
        m_nBitPos = 0;
    }
    // The first bit lands in the highest place: 1, 0, 1 make the pending byte A0.
    if (bSet)
        m_nPendingByte |= (uint8_t)(1u << (7 - m_nBitPos));
    ++m_nBitPos;
}

void CQV_BitStream::WriteRandomBytes(unsigned long nModulus)
{
    FlushBits();
    if (nModulus == 0)
        return;
    unsigned long remaining = (unsigned long)m_vBuffer.size() % nModulus;
    while (remaining > 4) {
        WriteUInt32((unsigned long)(unsigned)rand());
        remaining -= 4;
    }
    while (remaining > 2) {
        WriteUInt16((unsigned short)rand());
        remaining -= 2;
    }
    while (remaining > 0) {
        WriteUInt8((unsigned char)rand());
        --remaining;
    }
}

void CQV_BitStream::Write(char c) { AppendOrdered((unsigned char)c, 1, false); }
void CQV_BitStream::Write(signed char c) { AppendOrdered((unsigned char)c, 1, false); }
void CQV_BitStream::Write(unsigned char c) { AppendOrdered(c, 1, false); }
void CQV_BitStream::Write(short n) { AppendOrdered((uint16_t)n, 2, m_bBigEndian); }
void CQV_BitStream::Write(unsigned short n) { AppendOrdered(n, 2, m_bBigEndian); }
// long has 8 bytes on some platforms; the cast keeps the low 32 bits, so four bytes are written
// everywhere.
void CQV_BitStream::Write(long n) { AppendOrdered((uint32_t)n, 4, m_bBigEndian); }
void CQV_BitStream::Write(unsigned long n) { AppendOrdered((uint32_t)n, 4, m_bBigEndian); }
// Floats and doubles do not follow m_bBigEndian here: they go out high byte first, 1.0f as 3F 80
// 00 00.
void CQV_BitStream::Write(float f) { AppendOrdered(FloatBits(f), 4, true); }
void CQV_BitStream::Write(double f) { AppendOrdered(DoubleBits(f), 8, true); }
void CQV_BitStream::Write(int n) { AppendOrdered((uint32_t)n, 4, m_bBigEndian); }
void CQV_BitStream::WriteUInt8(unsigned char n) { AppendOrdered(n, 1, false); }
void CQV_BitStream::WriteUInt16(unsigned short n) { AppendOrdered(n, 2, m_bBigEndian); }
void CQV_BitStream::WriteUInt32(unsigned long n) { AppendOrdered((uint32_t)n, 4, m_bBigEndian); }
void CQV_BitStream::WriteDouble(double f) { Write(f); }
void CQV_BitStream::WriteFloat(float f) { Write(f); }

// Writes the lowest nCount bits, the highest of them first, without flushing, so calls join up.
// WriteBits(5, 3) adds 101; with 0x1F and 3 the upper bits are dropped and 111 is added. Counts
// above 32 become 32.
void CQV_BitStream::WriteBits(unsigned long nValue, long nCount)
{
    if (nCount <= 0)
        return;
    if (nCount > 32)
        nCount = 32;
    const uint32_t value = (uint32_t)nValue;
    for (long bit = nCount - 1; bit >= 0; --bit)
        WriteBit((value >> bit) & 1u);
}

// A count above 8 puts zeros in front: 12 bits of a byte start with four of them.
void CQV_BitStream::WriteBits(unsigned char nValue, long nCount)
{
    WriteBits((unsigned long)nValue, nCount);
}

void CQV_BitStream::Write(const CQV_BitStream& source)
{
    Write(source, (unsigned long)source.GetBitCount());
}

void CQV_BitStream::Write(const CQV_BitStream& source, unsigned long nBitCount)
{
    // Copy first: the source may be this stream. A full pending byte counts as a whole byte.
    std::vector<unsigned char> bytes = source.m_vBuffer;
    const uint8_t pending = source.m_nPendingByte;
    if (source.m_nBitPos == 8)
        bytes.push_back(pending);
    unsigned long whole = nBitCount / 8;
    if (whole > bytes.size())
        whole = (unsigned long)bytes.size();
    for (unsigned long i = 0; i < whole; ++i)
        WriteBits((unsigned long)bytes[i], 8);
    const long rest = (long)(nBitCount % 8);
    // The used bits sit at the top of the pending byte, while WriteBits takes them from the
    // bottom. Three bits 101 are held as A0, and A0 >> 5 is 5.
    if (rest != 0)
        WriteBits((unsigned long)(pending >> (8 - rest)), rest);
}

// Appends the source bit for bit, so 20 bits go over as two whole bytes and four single bits.
void CQV_BitStream::WriteStream(const CQV_BitStream& source)
{
    const int64_t total = source.GetBitCount();
    const int64_t whole = total / 8;
    const long rest = (long)(total % 8);
    const std::vector<unsigned char> bytes = source.m_vBuffer;
    // The source's bytes, then its pending byte when that one is full.
    auto byteAt = [&](int64_t i) -> unsigned char {
        return i < (int64_t)bytes.size() ? bytes[(size_t)i] : source.m_nPendingByte;
    };
    const uint8_t pending = source.m_nPendingByte;
    // Whole bytes can be copied directly when both sides are on a byte boundary. WriteUInt8
    // flushes, so with a half-filled byte here this path would put zero bits between the two
    // parts.
    if (rest == 0 && m_nBitPos == 0) {
        for (int64_t i = 0; i < whole; ++i)
            WriteUInt8(byteAt(i));
        return;
    }
    for (int64_t i = 0; i < whole; ++i)
        WriteBits(byteAt(i), 8);
    if (rest != 0)
        WriteBits((unsigned char)(pending >> (8 - rest)), rest);
}

void CQV_BitStream::Clear()
{
    m_vBuffer.clear();
    m_nBitPos = 0;
    m_nByteCount = 0;
    m_nPendingByte = 0;
}

// A started byte counts as a whole one: two bytes and three bits give 3, where GetBitCount gives
// 19.
long CQV_BitStream::GetSize() const
{
    return (long)m_vBuffer.size() + (m_nBitPos != 0 ? 1 : 0);
}

long CQV_BitStream::GetBitCount() const
{
    return (long)(8 * m_nByteCount + m_nBitPos);
}

// Pending bits are not in this memory, so without a flush GetSize can be one more than the bytes
// that may be read. Any later write can move the vector and leave the pointer dangling; an empty
// stream may give null.
unsigned char* CQV_BitStream::GetData()
{
    return m_vBuffer.data();
}

// Returns the live vector, not a copy. With bFlush false the unfinished bits stay outside it and
// can be fetched through pPendingByte.
std::vector<unsigned char>& CQV_BitStream::GetBuffer(bool bFlush, unsigned char* pPendingByte)
{
    if (bFlush)
        FlushBits();
    if (pPendingByte)
        *pPendingByte = m_nPendingByte;
    return m_vBuffer;
}

// Completes the byte with zero bits on the low side, so 101 is stored as A0. On a byte boundary it
// adds nothing, which is why writers can call it freely.
void CQV_BitStream::FlushBits()
{
    if (m_nBitPos == 0)
        return;
    AppendByte(m_nPendingByte);
    m_nPendingByte = 0;
    m_nBitPos = 0;
}

// Does not flush, so callers must: otherwise these bytes would land ahead of bits written earlier.
// pData must not point into this stream's buffer, since reserve can move it.
void CQV_BitStream::WriteBytes(const void* pData, long nLength)
{
    if (!pData || nLength <= 0)
        return;
    m_vBuffer.reserve(m_vBuffer.size() + (size_t)nLength);
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    m_vBuffer.insert(m_vBuffer.end(), p, p + nLength);
    m_nByteCount += nLength;
}

// Writes one length byte and then the text without a terminator, the form ReadString8 reads. The
// length counts UTF-8 bytes, not characters, and is cut at 255. A null copy gives length 0, and
// WriteBytes ignores the null pointer.
void CQV_BitStream::WriteString8(const CQV_String& text)
{
    FlushBits();
    char* pCopy = text.DupValidUtf8();
    size_t n = pCopy ? std::strlen(pCopy) : 0;
    if (n > 255)
        n = 255;
    Write((char)n);
    WriteBytes(pCopy, (long)n);
    delete[] pCopy;
}

void CQV_BitStream::WriteString16(const CQV_String& text)
{
    FlushBits();
    char* pCopy = text.DupValidUtf8();
    size_t n = pCopy ? std::strlen(pCopy) : 0;
    if (n > 0xFFFF)
        n = 0xFFFF;
    // The detour through short keeps the 16 bits: 40000 goes out as 0x9C40.
    Write((short)(unsigned short)n);
    WriteBytes(pCopy, (long)n);
    delete[] pCopy;
}

// A null pointer is written as an empty string, so the length field is still there for the reader.
void CQV_BitStream::WriteString16(const wchar_t* pText)
{
    FlushBits();
    const std::string narrow = pText ? QV_WCharToString(pText) : std::string();
    size_t n = narrow.size();
    if (n > 0xFFFF)
        n = 0xFFFF;
    Write((short)(unsigned short)n);
    WriteBytes(narrow.data(), (long)n);
}

void CQV_BitStream::WriteCountedString(const unsigned char* pText)
{
    FlushBits();
    if (!pText)
        return;
    // The first byte holds the length and is written too: 3, a, b, c adds four bytes.
    const long n = pText[0];
    WriteBytes(pText, n + 1);
}

// Overwrites bytes already in the buffer, for instance a length that is known only after its data,
// and leaves the counts alone. The low byte goes first whatever m_bBigEndian says: 0x1234 at
// offset 4 puts 34 at 4 and 12 at 5. The bounds test subtracts, because adding nBytes to a huge
// offset could wrap around.
void CQV_BitStream::PutAt(uint64_t nValue, int nBytes, unsigned long nOffset)
{
    // Out-of-range offsets are ignored rather than written past the buffer.
    if (nOffset > m_vBuffer.size() || m_vBuffer.size() - nOffset < (size_t)nBytes)
        return;
    for (int i = 0; i < nBytes; ++i)
        m_vBuffer[nOffset + (size_t)i] = (unsigned char)(nValue >> (8 * i));
}

void CQV_BitStream::PutUInt8At(unsigned char n, unsigned long nOffset) { PutAt(n, 1, nOffset); }
void CQV_BitStream::PutUInt8At(char n, unsigned long nOffset) { PutAt((unsigned char)n, 1, nOffset); }
void CQV_BitStream::PutUInt8At(signed char n, unsigned long nOffset) { PutAt((unsigned char)n, 1, nOffset); }
void CQV_BitStream::PutUInt16At(unsigned short n, unsigned long nOffset) { PutAt(n, 2, nOffset); }
void CQV_BitStream::PutUInt16At(short n, unsigned long nOffset) { PutAt((uint16_t)n, 2, nOffset); }
void CQV_BitStream::PutUInt32At(unsigned long n, unsigned long nOffset) { PutAt((uint32_t)n, 4, nOffset); }
void CQV_BitStream::PutUInt32At(long n, unsigned long nOffset) { PutAt((uint32_t)n, 4, nOffset); }

// Saves the complete bytes; bits still pending are left out unless FlushBits has run.
void CQV_BitStream::SaveToFile(const CQV_Path& path)
{
    // No delete-then-create beforehand: the temporary file replaces the old one only once
    // it is complete, so a failed save keeps the previous file.
    QV_WriteWholeFile(path, m_vBuffer.data(), m_vBuffer.size(), true);
}

void CQV_BitStream::SaveToAppFolderFile(const char* pName)
{
    CQV_Path path;
    // Without a name, or when no path in the application folder can be had, nothing is saved.
    if (!pName || !QV_GetApplicationFolderPath(&path, pName))
        return;
    SaveToFile(path);
}

// Little-endian class.
void CQV_BitStreamLittleEndian::Write(short n) { AppendOrdered((uint16_t)n, 2, false); }
// The order is passed as a constant in this class, so m_bBigEndian has no influence on these
// writers.
void CQV_BitStreamLittleEndian::Write(unsigned short n) { AppendOrdered(n, 2, false); }
void CQV_BitStreamLittleEndian::Write(long n) { AppendOrdered((uint32_t)n, 4, false); }
void CQV_BitStreamLittleEndian::Write(unsigned long n) { AppendOrdered((uint32_t)n, 4, false); }
// Unlike the base class, floats go low byte first here: 1.0f is 00 00 80 3F, which
// CQV_BitReaderLittleEndian reads back.
void CQV_BitStreamLittleEndian::Write(float f) { AppendOrdered(FloatBits(f), 4, false); }
void CQV_BitStreamLittleEndian::Write(double f) { AppendOrdered(DoubleBits(f), 8, false); }
void CQV_BitStreamLittleEndian::Write(int n) { AppendOrdered((uint32_t)n, 4, false); }
void CQV_BitStreamLittleEndian::WriteUInt16(unsigned short n) { AppendOrdered(n, 2, false); }
void CQV_BitStreamLittleEndian::WriteUInt32(unsigned long n) { AppendOrdered((uint32_t)n, 4, false); }

// Big-endian class.
void CQV_BitStreamBigEndian::Write(short n) { AppendOrdered((uint16_t)n, 2, true); }
// Here too the order is fixed, high byte first, to match CQV_BitReaderBigEndian.
void CQV_BitStreamBigEndian::Write(unsigned short n) { AppendOrdered(n, 2, true); }
void CQV_BitStreamBigEndian::Write(long n) { AppendOrdered((uint32_t)n, 4, true); }
void CQV_BitStreamBigEndian::Write(unsigned long n) { AppendOrdered((uint32_t)n, 4, true); }
void CQV_BitStreamBigEndian::Write(float f) { AppendOrdered(FloatBits(f), 4, true); }
void CQV_BitStreamBigEndian::Write(double f) { AppendOrdered(DoubleBits(f), 8, true); }
void CQV_BitStreamBigEndian::Write(int n) { AppendOrdered((uint32_t)n, 4, true); }
void CQV_BitStreamBigEndian::WriteUInt16(unsigned short n) { AppendOrdered(n, 2, true); }
void CQV_BitStreamBigEndian::WriteUInt32(unsigned long n) { AppendOrdered((uint32_t)n, 4, true); }
