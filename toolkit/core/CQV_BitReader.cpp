/*
 * Serves bytes, bits, ordered integers, floats and length-prefixed strings from one growing
 * buffer, in which m_nPos marks the current byte and m_nBitPos how many of its bits are used. An
 * opener must run first: it takes memory, or loads a file whole or by its first block. Byte reads
 * then go through TakeBytes, which aligns, lets HaveBytes load one more block through
 * GrowFromFile, copies and advances. Bit reads go through GatherBits. The two endian classes
 * differ in how they join the bytes, while CQV_BitFileReader goes to a stream and keeps m_nPos in
 * step with it.
 */
#include "toolkit/core/CQV_BitReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace {

// Most significant bit first, at most 32 bits; byteAt gives the byte under the bit
// position (0 past the end). Signed values are sign-extended from their top bit.
template <typename ByteAt> int64_t GatherBits(CQV_BitReader& reader, uint16_t nCount, bool bSigned, ByteAt byteAt)
{
    if (nCount == 0)
        return 0;
    const int count = std::min<int>(nCount, 32);
    uint32_t value = 0;
    for (int bit = count - 1; bit >= 0; --bit) {
        // A used-up byte is left with m_nBitPos at 8 and stepped over here, when a further bit is
        // wanted. AlignToByte thus moves on by one byte whether 3 or 8 bits were taken.
        if (reader.m_nBitPos == 8)
            reader.AlignToByte();
        const uint8_t byte = byteAt();
        if ((byte >> (7 - reader.m_nBitPos)) & 1)
            value |= 1u << bit;
        ++reader.m_nBitPos;
    }
    int64_t result = (int32_t)value;
    // The top bit counts as minus its weight. Bits 101 with a count of 3 give 5; without the top
    // bit 1 is left, and 1 - 4 is -3. A count of 32 needs no such step, as the int32_t cast has
    // done it.
    if (bSigned && count < 32 && ((value >> (count - 1)) & 1))
        result = (int64_t)(value & ~(1u << (count - 1))) - ((int64_t)1 << (count - 1));
    return result;
}

// n bytes read into text, which ends at the first zero byte; past the end of the data
// they are zeros. The buffer's readers take them at once: one by one, a length that
// points far past a short file's end cost a call per byte.
void ReadChars(CQV_BitReader& reader, int n, CQV_String& text)
{
    std::string buffer((size_t)std::max(n, 0), '\0');
    // The stream reader keeps no buffer and inherits ReadBytes, which copies from m_pCur, so its
    // bytes are taken through its own ReadUInt8.
    if (n > 0 && !dynamic_cast<CQV_BitFileReader*>(&reader)) {
        int64_t got = 0;
        std::unique_ptr<uint8_t[]> bytes(reader.ReadBytes(n, &got, false));
        if (bytes && got > 0)
            std::memcpy(buffer.data(), bytes.get(), (size_t)got);
    } else {
        for (char& c : buffer)
            c = (char)reader.ReadUInt8();
    }
    text.SetString(buffer.c_str());
}

// The casts come before the shifts because a byte is promoted to int, where a shift by 24 could
// reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
uint32_t LittleEndian32(const uint8_t* b)
{
    return b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

uint32_t BigEndian32(const uint8_t* b)
{
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

// Reinterprets the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f. A
// pointer cast would break the aliasing rules, memcpy does not.
template <typename Float, typename Bits> Float FromBits(Bits v)
{
    static_assert(sizeof(Float) == sizeof(Bits));
    Float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

}  // namespace

CQV_BitReader::CQV_BitReader() = default;

CQV_BitReader::~CQV_BitReader()
{
    // In a destructor the call reaches this class's own Close, not an override.
    Close();
    FreeBuffer();
}

// The one place that moves the read position. m_pCur points into the buffer, so SetPos also has to
// run after the buffer is replaced, even when nPos stays the same.
void CQV_BitReader::SetPos(int64_t nPos)
{
    m_nPos = nPos;
    m_pCur = m_pData ? m_pData + nPos : nullptr;
}

// Resets the counters but releases nothing. Openers also call Close and FreeBuffer before they
// install a new source.
void CQV_BitReader::ResetState(uint64_t nFlags)
{
    m_nFlags = nFlags;
    m_nPos = 0;
    m_nBitPos = 0;
    m_nSize = 0;
    m_nCapacity = 0;
}

// Leaves m_nSize and m_nPos alone, which GrowFromFile and AppendData rely on when they swap in a
// larger copy of the same data.
void CQV_BitReader::FreeBuffer()
{
    if (m_bOwnBuffer)
        delete[] m_pData;
    m_pData = nullptr;
    m_pCur = nullptr;
    m_bOwnBuffer = false;
}

// Appends to the buffer and drops nothing, so earlier positions stay readable. A file of 25000
// bytes read in blocks of 10240 arrives as 10240, 10240 and 4520 bytes. Returns the number of
// bytes added, 0 at the end or when memory runs out; the old buffer then stays in use.
int64_t CQV_BitReader::GrowFromFile(int64_t nCount)
{
    if (!m_pFile || nCount <= 0)
        return 0;
    // Never read past the length the file was opened with (a stream may hold more).
    if (m_nFileLength > 0) {
        const int64_t remaining = m_nFileLength - m_nSize;
        if (remaining <= 0)
            return 0;
        nCount = std::min(nCount, remaining);
    }
    uint8_t* pNew = new (std::nothrow) uint8_t[(size_t)(m_nSize + nCount)];
    if (!pNew)
        return 0;
    if (m_nSize > 0)
        std::memcpy(pNew, m_pData, (size_t)m_nSize);
    const size_t got = std::fread(pNew + m_nSize, 1, (size_t)nCount, m_pFile);
    if (got == 0) {
        delete[] pNew;
        return 0;
    }
    FreeBuffer();
    m_pData = pNew;
    m_bOwnBuffer = true;
    // Capacity is worked out before m_nSize grows; fread may have delivered fewer than nCount
    // bytes, so the two can differ.
    m_nCapacity = m_nSize + nCount;
    m_nSize += (int64_t)got;
    SetPos(m_nPos);
    return (int64_t)got;
}

int64_t CQV_BitReader::ReadNextBlock()
{
    return GrowFromFile(m_nBlockSize);
}

int64_t CQV_BitReader::ReadFromFile(int64_t nCount)
{
    return GrowFromFile(nCount);
}

// May replace the buffer, so a pointer into it must not be kept across this call. A file length of
// 0 stands for no file to refill from, as after OpenMemory, Close or a whole-file OpenFile.
bool CQV_BitReader::HaveBytes(int64_t nCount)
{
    if (m_nSize - m_nPos >= nCount)
        return true;
    if (m_nFileLength != 0)
        ReadNextBlock();
    return m_nSize - m_nPos >= nCount;
}

bool CQV_BitReader::TakeBytes(int nCount, uint8_t* pOut)
{
    AlignToByte();
    if (!HaveBytes(nCount))
        return false;
    std::memcpy(pOut, m_pCur, (size_t)nCount);
    SetPos(m_nPos + nCount);
    return true;
}

bool CQV_BitReader::Seek(uint64_t nPos)
{
    // A larger value would turn negative in the cast below.
    if (nPos > (uint64_t)INT64_MAX)
        return false;
    const int64_t target = (int64_t)nPos;
    // Everything up to the target is loaded, not jumped over: with 10240 bytes in the buffer, a
    // seek to 12000 reads 1760 more. The end itself is a valid target.
    if (target > m_nSize) {
        const int64_t missing = target - m_nSize;
        if (m_nFileLength == 0 || missing > m_nFileLength)
            return false;
        // A partial load fails the seek and leaves the position, though the bytes that did arrive
        // stay in the buffer.
        if (ReadFromFile(missing) != missing)
            return false;
    }
    SetPos(target);
    return true;
}

// A negative count moves back; a target before the start is refused here, one past the end by
// Seek.
bool CQV_BitReader::Skip(int64_t nCount)
{
    const int64_t target = m_nPos + nCount;
    if (target < 0)
        return false;
    return Seek((uint64_t)target);
}

// The caller frees the result with delete[]. At the end of the data it is a non-null array with a
// count of 0. For nCount of 0 or less *pRead is not written, so it should be set beforehand.
uint8_t* CQV_BitReader::ReadBytes(int64_t nCount, int64_t* pRead, bool bTerminate)
{
    if (nCount <= 0)
        return nullptr;
    AlignToByte();
    // Loads just the missing part: with 10 bytes left and 100 wanted, it asks for 90.
    if (m_nSize - m_nPos < nCount && m_pFile)
        ReadFromFile(nCount - (m_nSize - m_nPos));
    const int64_t n = std::max<int64_t>(0, std::min(nCount, m_nSize - m_nPos));
    uint8_t* pOut = new (std::nothrow) uint8_t[(size_t)n + (bTerminate ? 1 : 0)];
    if (!pOut) {
        if (pRead)
            *pRead = 0;
        return nullptr;
    }
    if (n > 0)
        std::memcpy(pOut, m_pCur, (size_t)n);
    if (bTerminate)
        pOut[n] = 0;
    if (pRead)
        *pRead = n;
    SetPos(m_nPos + n);
    return pOut;
}

// Passes the buffer to the caller, with the bytes loaded so far as its size. A buffer the reader
// owned must then be freed with delete[]; a borrowed one still belongs to its lender.
uint8_t* CQV_BitReader::DetachBuffer(int64_t* pSize)
{
    if (pSize)
        *pSize = m_nSize;
    uint8_t* pData = m_pData;
    m_pData = nullptr;
    m_pCur = nullptr;
    // Without this the destructor would free memory the caller now holds.
    m_bOwnBuffer = false;
    m_nPos = 0;
    m_nBitPos = 0;
    m_nCapacity = 0;
    m_nSize = 0;
    Close();
    return pData;
}

void CQV_BitReader::AlignToByte()
{
    if (m_nBitPos == 0)
        return;
    // At the end of the data the position stays, so it does not run past m_nSize.
    if (m_nPos < m_nSize)
        SetPos(m_nPos + 1);
    m_nBitPos = 0;
}

int64_t CQV_BitReader::ReadBits(uint16_t nCount, bool bSigned)
{
    // Bits beyond the data read as 0.
    return GatherBits(*this, nCount, bSigned, [this] { return m_nPos < m_nSize ? m_pData[m_nPos] : (uint8_t)0; });
}

// Shows the byte ReadUInt8 would return, without moving. With some bits of byte 5 used, that is
// byte 6, so two bytes must be there. At the end the result is 0, just like a real zero byte.
uint8_t CQV_BitReader::PeekByte()
{
    const int64_t skip = m_nBitPos != 0 ? 1 : 0;
    if (!HaveBytes(skip + 1))
        return 0;
    return m_pData[m_nPos + skip];
}

uint8_t CQV_BitReader::ReadUInt8()
{
    uint8_t b = 0;
    return TakeBytes(1, &b) ? b : 0;
}

// Returns the stored length, not that of the text. Length 5 followed by a, b, 0, c, d hands "ab"
// to text, returns 5 and moves past all five bytes.
uint8_t CQV_BitReader::ReadString8(CQV_String& text)
{
    const uint8_t n = ReadUInt8();
    ReadChars(*this, n, text);
    return n;
}

// The length comes through the virtual ReadUInt16, so it follows the byte order of the derived
// class.
uint16_t CQV_BitReader::ReadString16(CQV_String& text)
{
    const uint16_t n = ReadUInt16();
    ReadChars(*this, n, text);
    return n;
}

// Loaded bytes stay readable, since the buffer is kept. A FILE given to OpenStdFile is left open
// for its owner.
void CQV_BitReader::Close()
{
    if (m_pFile && !m_bExternalFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bExternalFile = false;
    m_nFileLength = 0;
}

bool CQV_BitReader::OpenFile(const CQV_Path& path, uint64_t nFlags)
{
    ResetState(nFlags);
    FILE* pFile = QV_FileOpen(path, "rb");
    if (!pFile)
        return false;
    int64_t length = -1;
    if (fseeko(pFile, 0, SEEK_END) == 0)
        length = (int64_t)ftello(pFile);
    if (length < 0 || fseeko(pFile, 0, SEEK_SET) != 0) {
        std::fclose(pFile);
        return false;
    }
    // Close has to come before the assignments below, because it clears m_pFile and m_nFileLength.
    Close();
    FreeBuffer();
    if (nFlags & kQV_BitReaderWholeFile) {
        // The extra byte keeps the allocation non-empty for an empty file; it is not counted in
        // the size.
        uint8_t* pData = new (std::nothrow) uint8_t[(size_t)length + 1];
        if (!pData) {
            std::fclose(pFile);
            return false;
        }
        const size_t got = std::fread(pData, 1, (size_t)length, pFile);
        std::fclose(pFile);
        m_pData = pData;
        m_bOwnBuffer = true;
        m_nSize = m_nCapacity = (int64_t)got;
        SetPos(0);
        return true;
    }
    // An empty file also opens with success, but with a null buffer.
    m_pFile = pFile;
    m_bExternalFile = false;
    m_nFileLength = length;
    GrowFromFile(std::min(length, m_nBlockSize));
    SetPos(0);
    return true;
}

// Reads from where pFile stands, without a seek, so position 0 is that place. The caller must keep
// pFile open until Close or until the data is loaded.
bool CQV_BitReader::OpenStdFile(FILE* pFile, int64_t nLength, uint64_t nFlags)
{
    ResetState(nFlags);
    if (!pFile)
        return false;
    // Closes the previous file while m_bExternalFile still describes that one.
    Close();
    FreeBuffer();
    m_pFile = pFile;
    m_bExternalFile = true;
    m_nFileLength = std::max<int64_t>(0, nLength);
    if (nFlags & kQV_BitReaderWholeFile)
        GrowFromFile(m_nFileLength);
    else
        GrowFromFile(std::min(m_nFileLength, m_nBlockSize));
    SetPos(0);
    return true;
}

// Ownership follows the flags. With CopyMemory the reader owns a copy, and this flag wins over
// Borrowed. With Borrowed the caller keeps pData and must keep it alive. With neither the reader
// takes pData over and frees it with delete[], so it must come from new[]. Null data opens as
// empty.
bool CQV_BitReader::OpenMemory(uint8_t* pData, int64_t nLength, uint64_t nFlags)
{
    ResetState(nFlags);
    if (!pData || nLength < 0)
        nLength = 0;
    Close();
    FreeBuffer();
    if (nFlags & kQV_BitReaderCopyMemory) {
        m_pData = new uint8_t[(size_t)nLength + 1];
        if (nLength > 0)
            std::memcpy(m_pData, pData, (size_t)nLength);
        m_bOwnBuffer = true;
    } else {
        m_pData = pData;
        m_bOwnBuffer = pData && !(nFlags & kQV_BitReaderBorrowed);
    }
    m_nSize = m_nCapacity = nLength;
    SetPos(0);
    return true;
}

// The position is kept, so a reader that had reached the end can go on with the new bytes. All
// earlier data is copied at each call, which makes many small appends costly.
bool CQV_BitReader::AppendData(const uint8_t* pData, int64_t nLength)
{
    if (!pData || nLength <= 0)
        return true;
    uint8_t* pNew = new uint8_t[(size_t)(m_nSize + nLength)];
    if (m_nSize > 0)
        std::memcpy(pNew, m_pData, (size_t)m_nSize);
    std::memcpy(pNew + m_nSize, pData, (size_t)nLength);
    FreeBuffer();
    m_pData = pNew;
    m_bOwnBuffer = true; // the new buffer is ours even when the old one was borrowed
    m_nSize += nLength;
    m_nCapacity = m_nSize;
    SetPos(m_nPos);
    return true;
}

// Fixed byte orders.
int64_t CQV_BitReaderLittleEndian::ReadUInt32()
{
    uint8_t b[4];
    // With fewer than four bytes left the result is 0, and those bytes are not consumed.
    if (!TakeBytes(4, b))
        return 0;
    return (int32_t)LittleEndian32(b);
}

uint16_t CQV_BitReaderLittleEndian::ReadUInt16()
{
    uint8_t b[2];
    if (!TakeBytes(2, b))
        return 0;
    // Bytes 34 12 give 0x1234; the big-endian class gets that from 12 34.
    return (uint16_t)(b[0] | b[1] << 8);
}

float CQV_BitReaderLittleEndian::ReadFloat()
{
    uint8_t b[4];
    if (!TakeBytes(4, b))
        return 0;
    return FromBits<float>(LittleEndian32(b));
}

double CQV_BitReaderLittleEndian::ReadDouble()
{
    uint8_t b[8];
    if (!TakeBytes(8, b))
        return 0;
    uint64_t v = 0;
    // Starts at the last byte, the most significant one, so that b[0] ends up lowest.
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[i];
    return FromBits<double>(v);
}

int64_t CQV_BitReaderBigEndian::ReadUInt32()
{
    uint8_t b[4];
    if (!TakeBytes(4, b))
        return 0;
    return (int32_t)BigEndian32(b);
}

uint16_t CQV_BitReaderBigEndian::ReadUInt16()
{
    uint8_t b[2];
    if (!TakeBytes(2, b))
        return 0;
    return (uint16_t)(b[0] << 8 | b[1]);
}

float CQV_BitReaderBigEndian::ReadFloat()
{
    uint8_t b[4];
    if (!TakeBytes(4, b))
        return 0;
    return FromBits<float>(BigEndian32(b));
}

double CQV_BitReaderBigEndian::ReadDouble()
{
    uint8_t b[8];
    if (!TakeBytes(8, b))
        return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | b[i];
    return FromBits<double>(v);
}

// Stream-backed reader.
bool CQV_BitFileReader::Open(const CQV_Path& path)
{
    Close();
    if (!QV_OpenFileStream(m_Stream, path, std::ios::in | std::ios::binary))
        return false;
    // The size is taken by seeking to the end; if tellg fails with -1 it becomes 0, and the byte
    // readers then return 0.
    m_Stream.seekg(0, std::ios::end);
    const std::streamoff size = m_Stream.tellg();
    m_Stream.seekg(0, std::ios::beg);
    m_nSize = size < 0 ? 0 : (int64_t)size;
    m_nPos = 0;
    m_nBitPos = 0;
    return true;
}

bool CQV_BitFileReader::Seek(uint64_t nPos)
{
    // seekg does nothing while the fail bit is set, so errors of an earlier read are cleared
    // first.
    m_Stream.clear();
    m_Stream.seekg((std::streamoff)nPos, std::ios::beg);
    m_nPos = (int64_t)nPos;
    return true;
}

bool CQV_BitFileReader::Skip(int64_t nCount)
{
    m_Stream.clear();
    m_Stream.seekg((std::streamoff)nCount, std::ios::cur);
    // The stream and m_nPos have to move together, because the end checks use m_nPos alone.
    m_nPos += nCount;
    return true;
}

void CQV_BitFileReader::AlignToByte()
{
    if (m_nBitPos == 0)
        return;
    // The bits were taken with peek, so the stream still stands on the half-used byte and has to
    // be moved past it.
    m_Stream.clear();
    m_Stream.seekg(1, std::ios::cur);
    ++m_nPos;
    m_nBitPos = 0;
}

int64_t CQV_BitFileReader::ReadBits(uint16_t nCount, bool bSigned)
{
    if (nCount == 0)
        return 0;
    const int64_t result = GatherBits(*this, nCount, bSigned, [this] {
        const int c = m_Stream.peek();
        return c == std::char_traits<char>::eof() ? (uint8_t)0 : (uint8_t)c;
    });
    // A peek at the end sets the eof bit, which would make the next read fail.
    m_Stream.clear();
    return result;
}

uint8_t CQV_BitFileReader::ReadUInt8()
{
    AlignToByte();
    if (m_nPos >= m_nSize)
        return 0;
    const int c = m_Stream.get();
    if (c == std::char_traits<char>::eof()) {
        m_Stream.clear();
        return 0;
    }
    ++m_nPos;
    return (uint8_t)c;
}

uint16_t CQV_BitFileReader::ReadUInt16()
{
    AlignToByte();
    // Checked up front so that a lone last byte is not consumed as half a value.
    if (m_nSize - m_nPos < 2)
        return 0;
    // Two statements, because the operands of | have no fixed order of evaluation.
    const uint16_t lo = ReadUInt8();
    const uint16_t hi = ReadUInt8();
    return (uint16_t)(lo | hi << 8);
}

int64_t CQV_BitFileReader::ReadUInt32()
{
    AlignToByte();
    if (m_nSize - m_nPos < 4)
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (uint32_t)ReadUInt8() << (8 * i);
    return (int32_t)v;
}

void CQV_BitFileReader::Close()
{
    if (m_Stream.is_open())
        m_Stream.close();
    // The base part resets the file fields it keeps itself.
    CQV_BitReader::Close();
}
