#pragma once
// In-memory output buffer of the binary formats: bits, bytes, integers, floats and
// length-prefixed strings appended in file order, then taken out or saved.

#include <cstdint>
#include <vector>

class CQV_String;
class CQV_Path;

class CQV_BitStream {
public:
    CQV_BitStream();
    CQV_BitStream(const CQV_BitStream&) = default;
    CQV_BitStream& operator=(const CQV_BitStream&) = default;
    virtual ~CQV_BitStream();

    // Appends (bytes already in the buffer) mod nModulus pseudo-random bytes; nModulus >= 1.
    virtual void WriteRandomBytes(unsigned long nModulus);
    virtual void Write(char c);
    virtual void Write(signed char c);
    virtual void Write(unsigned char c);
    virtual void Write(short n);
    virtual void Write(unsigned short n);
    // The two 64-bit writers store the low 32 bits.
    virtual void Write(long n);
    virtual void Write(unsigned long n);
    virtual void WriteBits(unsigned long nValue, long nCount);
    virtual void Write(float f);
    virtual void Write(double f);
    virtual void Write(const CQV_BitStream& source);
    virtual void Write(const CQV_BitStream& source, unsigned long nBitCount);
    virtual void Write(int n);
    virtual void WriteBits(unsigned char nValue, long nCount);
    virtual void WriteUInt8(unsigned char n);
    virtual void WriteUInt16(unsigned short n);
    virtual void WriteUInt32(unsigned long n);
    virtual void WriteDouble(double f);
    virtual void WriteFloat(float f);

    void Clear();
    long GetSize() const;
    long GetBitCount() const;
    unsigned char* GetData();
    std::vector<unsigned char>& GetBuffer(bool bFlush, unsigned char* pPendingByte);
    void FlushBits();
    void WriteBytes(const void* pData, long nLength);
    void WriteString8(const CQV_String& text);
    void WriteString16(const CQV_String& text);
    void WriteString16(const wchar_t* pText);
    void WriteCountedString(const unsigned char* pText);
    void WriteStream(const CQV_BitStream& source);

    // Overwrite bytes already in the buffer, least significant byte first in every class.
    void PutUInt8At(unsigned char n, unsigned long nOffset);
    void PutUInt8At(char n, unsigned long nOffset);
    void PutUInt8At(signed char n, unsigned long nOffset);
    void PutUInt16At(unsigned short n, unsigned long nOffset);
    void PutUInt16At(short n, unsigned long nOffset);
    void PutUInt32At(unsigned long n, unsigned long nOffset);
    void PutUInt32At(long n, unsigned long nOffset);

    // Whole bytes only (pending bits are not written), through a temporary file.
    void SaveToFile(const CQV_Path& path);
    void SaveToAppFolderFile(const char* pName);

    bool m_bBigEndian = false;
    int64_t m_nBitPos = 0;
    int64_t m_nByteCount = 0;
    std::vector<unsigned char> m_vBuffer;
    uint8_t m_nPendingByte = 0;

protected:
    // Flushes, then appends the low nBytes bytes of nValue in the given order.
    void AppendOrdered(uint64_t nValue, int nBytes, bool bBigEndian);
    void AppendByte(unsigned char n);
    void WriteBit(bool bSet);
    void PutAt(uint64_t nValue, int nBytes, unsigned long nOffset);
};

// Least significant byte first: the order nearly every binary format of the system uses.
class CQV_BitStreamLittleEndian : public CQV_BitStream {
public:
    using CQV_BitStream::Write;
    void Write(short n) override;
    void Write(unsigned short n) override;
    void Write(long n) override;
    void Write(unsigned long n) override;
    void Write(float f) override;
    void Write(double f) override;
    void Write(int n) override;
    void WriteUInt16(unsigned short n) override;
    void WriteUInt32(unsigned long n) override;
};

// Most significant byte first.
class CQV_BitStreamBigEndian : public CQV_BitStream {
public:
    using CQV_BitStream::Write;
    void Write(short n) override;
    void Write(unsigned short n) override;
    void Write(long n) override;
    void Write(unsigned long n) override;
    void Write(float f) override;
    void Write(double f) override;
    void Write(int n) override;
    void WriteUInt16(unsigned short n) override;
    void WriteUInt32(unsigned long n) override;
};
