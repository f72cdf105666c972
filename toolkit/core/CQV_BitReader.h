#pragma once
// Input side of the binary formats: bytes, bits, ordered integers, floats and
// length-prefixed strings served from a buffer filled from a file, a stream or memory.

#include <cstdint>
#include <cstdio>
#include <fstream>

class CQV_String;
class CQV_Path;

// Open flags.
constexpr uint64_t kQV_BitReaderCopyMemory = 1;   // OpenMemory copies the bytes
constexpr uint64_t kQV_BitReaderWholeFile = 2;    // read the whole file at opening
constexpr uint64_t kQV_BitReaderBorrowed = 4;     // the buffer is not freed by the reader

class CQV_BitReader {
public:
    CQV_BitReader();
    CQV_BitReader(const CQV_BitReader&) = delete;
    CQV_BitReader& operator=(const CQV_BitReader&) = delete;
    virtual ~CQV_BitReader();

    virtual void Noop() {}
    virtual bool Seek(uint64_t nPos);
    virtual bool Skip(int64_t nCount);
    // A new[] copy of up to nCount bytes (plus a zero byte when bTerminate); null for 0.
    virtual uint8_t* ReadBytes(int64_t nCount, int64_t* pRead, bool bTerminate);
    virtual uint8_t* DetachBuffer(int64_t* pSize);
    virtual void AlignToByte();
    virtual int64_t ReadBits(uint16_t nCount, bool bSigned);
    virtual uint8_t PeekByte();
    virtual uint8_t ReadUInt8();
    virtual int64_t ReadUInt32() = 0;
    virtual uint16_t ReadUInt16() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual uint16_t ReadString16(CQV_String& text);
    virtual uint8_t ReadString8(CQV_String& text);
    virtual void Close();
    virtual bool OpenFile(const CQV_Path& path, uint64_t nFlags);
    virtual bool OpenStdFile(FILE* pFile, int64_t nLength, uint64_t nFlags);
    virtual bool OpenMemory(uint8_t* pData, int64_t nLength, uint64_t nFlags);
    virtual bool AppendData(const uint8_t* pData, int64_t nLength);
    virtual int64_t ReadNextBlock();
    virtual int64_t ReadFromFile(int64_t nCount);

    int64_t GetSize() const { return m_nSize; }
    int64_t GetBytesLeft() const { return m_nSize - m_nPos; }

    uint8_t* m_pData = nullptr;
    uint8_t* m_pCur = nullptr;
    bool m_bExternalFile = false;
    FILE* m_pFile = nullptr;
    int64_t m_nBlockSize = 10240;
    int64_t m_nCapacity = 0;
    int64_t m_nSize = 0;
    int64_t m_nPos = 0;
    uint8_t m_nBitPos = 0;
    uint64_t m_nFlags = 0;
    int64_t m_nFileLength = 0;

protected:
    // Aligns, makes sure nCount bytes are there (one refill at most), copies them out
    // and advances; false (position unchanged) when they are not.
    bool TakeBytes(int nCount, uint8_t* pOut);
    bool HaveBytes(int64_t nCount);
    void ResetState(uint64_t nFlags);
    void FreeBuffer();
    int64_t GrowFromFile(int64_t nCount);
    void SetPos(int64_t nPos);

private:
    bool m_bOwnBuffer = false;
};

class CQV_BitReaderLittleEndian : public CQV_BitReader {
public:
    int64_t ReadUInt32() override;
    uint16_t ReadUInt16() override;
    float ReadFloat() override;
    double ReadDouble() override;
};

class CQV_BitReaderBigEndian : public CQV_BitReader {
public:
    int64_t ReadUInt32() override;
    uint16_t ReadUInt16() override;
    float ReadFloat() override;
    double ReadDouble() override;
};

// Reads through a binary file stream instead of the buffer.
class CQV_BitFileReader : public CQV_BitReader {
public:
    bool Seek(uint64_t nPos) override;
    bool Skip(int64_t nCount) override;
    void AlignToByte() override;
    int64_t ReadBits(uint16_t nCount, bool bSigned) override;
    uint8_t ReadUInt8() override;
    int64_t ReadUInt32() override;
    uint16_t ReadUInt16() override;
    float ReadFloat() override { return 0; }
    double ReadDouble() override { return 0; }
    void Close() override;
    virtual bool Open(const CQV_Path& path);

private:
    std::fstream m_Stream;
};
