#pragma once
// Flattens a GIF file into one picture: every frame painted in file order onto the
// logical screen, then converted through one colour table to 24- or 32-bit RGB.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CQV_Image;
class CQV_Path;

class CQV_GifDecoder {
public:
    CQV_GifDecoder();
    ~CQV_GifDecoder();
    CQV_GifDecoder(const CQV_GifDecoder&) = delete;
    CQV_GifDecoder& operator=(const CQV_GifDecoder&) = delete;

    void Close();
    // The file starts with "GIF" and its screen descriptor (and global table) can be read.
    bool IsGifFile(const CQV_Path& path);
    // nBitsPerPixel is 24 or 32; on failure the image is left untouched.
    bool DecodeFile(const CQV_Path& path, CQV_Image* pImage, long nBitsPerPixel);
    bool DecodeMemory(const uint8_t* pBytes, long nSize, CQV_Image* pImage, long nBitsPerPixel);

    unsigned long GetScreenWidth() const { return m_nScreenWidth; }
    unsigned long GetScreenHeight() const { return m_nScreenHeight; }
    // Why the last decode failed, in words for the user.
    const std::string& GetFailure() const { return m_Failure; }

private:
    struct FileRecord;

    bool Decode(CQV_Image* pImage);
    bool ReadBytes(void* pOut, size_t nCount);
    bool ReadByte(uint8_t* pOut);
    bool ReadColorTable(uint8_t nFlags, uint8_t* pTable, int* pCount);
    bool SkipSubBlocks();
    bool ReadFrame(FileRecord& record, uint8_t* pCanvas);
    void ResetLzw(int nMinCodeSize);
    void ClearTable();
    bool ReadCode(int* pCode);
    bool NextDataByte(uint8_t* pOut);
    bool ReadRow(uint8_t* pRow, long nWidth);
    bool DecodeLine(uint8_t* pRow, long nWidth);
    int FirstChar(int nCode) const;

    // LZW state.
    int m_nMinCodeSize = 0;
    int m_nClearCode = 0;
    int m_nEndCode = 0;
    int m_nRunningCode = 0;
    int m_nCodeWidth = 0;
    int m_nCodeLimit = 0;
    int m_nPrevCode = 0;
    int m_nStackDepth = 0;
    uint32_t m_nAccumulator = 0;
    int m_nAccumulatorBits = 0;
    int64_t m_nPixelsLeft = 0;

    // Current data sub-block.
    int m_nBlockLeft = 0;
    int m_nBlockIndex = 0;
    uint8_t m_aBlock[256] = {};

    uint8_t m_aStack[4095] = {};
    uint8_t m_aSuffix[4096] = {};
    uint16_t m_aPrefix[4096] = {};

    // Source: a file while decoding, or a memory block.
    FILE* m_pFile = nullptr;
    const uint8_t* m_pMemBase = nullptr;
    size_t m_nMemSize = 0;
    size_t m_nMemPos = 0;

    unsigned long m_nScreenWidth = 0;
    unsigned long m_nScreenHeight = 0;
    long m_nOutputBitsPerPixel = 24;
    int m_nBackground = 0;
    const uint8_t* m_pColorTable = nullptr;
    bool m_bCutShort = false;  // a read ran past the end of the data
    std::string m_Failure;
};
