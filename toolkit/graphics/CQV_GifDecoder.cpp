/*
 * Decodes a GIF from a file or from memory into one still image. Decode reads the header and walks
 * the blocks; each frame is painted over the last on a canvas of colour indexes, which is turned
 * into RGB at the end. For a frame, ReadFrame asks ReadRow for one row at a time, and DecodeLine
 * expands LZW codes that ReadCode gathers from the data blocks. The LZW state lives in members and
 * carries over from row to row, so rows have to be read in stored order after ResetLzw. Failures
 * leave a text in m_Failure.
 */
#include "toolkit/graphics/CQV_GifDecoder.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <new>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"

namespace {

// Lies above the largest 12-bit code, so it can mark both an undefined table entry and the lack of
// a previous code.
constexpr int kNoCode = 4098;
constexpr int kMaxCode = 4095;

} // namespace

// Header and frame values of the picture being decoded. A table holds up to 256 colours of 3
// bytes, hence 768. The local fields are overwritten by each frame, so after the block loop they
// describe the last one.
struct CQV_GifDecoder::FileRecord {
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    int background = 0;
    uint8_t globalTable[768] = {};
    int globalCount = 0; // 0: none
    uint16_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    uint8_t localTable[768] = {};
    int localCount = 0;
};

CQV_GifDecoder::CQV_GifDecoder() = default;

CQV_GifDecoder::~CQV_GifDecoder()
{
    Close();
}

// Memory given to DecodeMemory is borrowed: it is forgotten here, not freed. The entry points call
// this first and last, so no source outlives a call.
void CQV_GifDecoder::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_pMemBase = nullptr;
    m_nMemSize = m_nMemPos = 0;
}

// Succeeds only with all nCount bytes. A failure sets m_bCutShort, which stays set until the next
// Decode and later selects the error text.
bool CQV_GifDecoder::ReadBytes(void* pOut, size_t nCount)
{
    if (m_pFile) {
        const bool read = std::fread(pOut, 1, nCount, m_pFile) == nCount;
        m_bCutShort = m_bCutShort || !read;
        return read;
    }
    // The position never passes the size, so this subtraction cannot wrap, as adding nCount to the
    // position could.
    if (!m_pMemBase || nCount > m_nMemSize - m_nMemPos) {
        m_bCutShort = true;
        return false;
    }
    std::memcpy(pOut, m_pMemBase + m_nMemPos, nCount);
    m_nMemPos += nCount;
    return true;
}

bool CQV_GifDecoder::ReadByte(uint8_t* pOut)
{
    return ReadBytes(pOut, 1);
}

// The low three bits n stand for 2^(n+1) colours: 0 gives 2 colours in 6 bytes, 7 gives 256 in 768
// bytes, which just fills the caller's table.
bool CQV_GifDecoder::ReadColorTable(uint8_t nFlags, uint8_t* pTable, int* pCount)
{
    *pCount = 1 << ((nFlags & 7) + 1);
    return ReadBytes(pTable, (size_t)*pCount * 3);
}

bool CQV_GifDecoder::SkipSubBlocks()
{
    uint8_t length = 0;
    uint8_t data[255];
    for (;;) {
        if (!ReadByte(&length))
            return false;
        if (length == 0)
            return true;
        if (!ReadBytes(data, length))
            return false;
    }
}

// Checks only the first three letters and that the header and a global table, if announced, are
// complete. No frame is decoded, so a true answer does not promise that decoding succeeds.
bool CQV_GifDecoder::IsGifFile(const CQV_Path& path)
{
    Close();
    m_pFile = QV_FileOpen(path, "rb");
    if (!m_pFile)
        return false;
    uint8_t head[13];
    uint8_t table[768];
    int count = 0;
    bool ok = ReadBytes(head, 13) && std::memcmp(head, "GIF", 3) == 0;
    if (ok && (head[10] & 0x80))
        ok = ReadColorTable(head[10], table, &count);
    Close();
    return ok;
}

bool CQV_GifDecoder::DecodeFile(const CQV_Path& path, CQV_Image* pImage, long nBitsPerPixel)
{
    Close();
    m_pFile = QV_FileOpen(path, "rb");
    if (!m_pFile)
        return false;
    m_nOutputBitsPerPixel = nBitsPerPixel;
    const bool ok = Decode(pImage);
    Close();
    return ok;
}

bool CQV_GifDecoder::DecodeMemory(const uint8_t* pBytes, long nSize, CQV_Image* pImage, long nBitsPerPixel)
{
    Close();
    if (!pBytes)
        return false;
    m_pMemBase = pBytes;
    // A negative size counts as empty, and Decode then fails at the header.
    m_nMemSize = nSize > 0 ? (size_t)nSize : 0;
    m_nMemPos = 0;
    m_nOutputBitsPerPixel = nBitsPerPixel;
    const bool ok = Decode(pImage);
    Close();
    return ok;
}

bool CQV_GifDecoder::Decode(CQV_Image* pImage)
{
    m_bCutShort = false;
    m_Failure.clear();
    if (!pImage || (m_nOutputBitsPerPixel != 24 && m_nOutputBitsPerPixel != 32))
        return false;
    FileRecord* record = new (std::nothrow) FileRecord;
    if (!record) {
        m_Failure = "There is not enough memory for the picture.";
        return false;
    }
    uint8_t* canvas = nullptr;
    bool ok = false;
    // Runs once; it lets each failing step break to the common cleanup below.
    do {
        uint8_t head[13];
        if (!ReadBytes(head, 6) || std::memcmp(head, "GIF", 3) != 0) {
            m_Failure = m_bCutShort ? "The file is too short to be a GIF picture." : "The file is not a GIF picture.";
            break;
        }
        if (!ReadBytes(head + 6, 7))
            break;
        // Low byte first: 0x40 0x01 is 0x0140, or 320.
        record->screenWidth = (uint16_t)(head[6] | head[7] << 8);
        record->screenHeight = (uint16_t)(head[8] | head[9] << 8);
        record->background = head[11];
        if ((head[10] & 0x80) && !ReadColorTable(head[10], record->globalTable, &record->globalCount))
            break;
        const size_t pixels = (size_t)record->screenWidth * record->screenHeight;
        if (!QV_DecodeSizeAllowed(record->screenWidth, record->screenHeight)) {
            m_Failure = "The picture is larger than this program opens.";
            break;
        }
        // The picture must be one the remaining data could fill: a few bytes never
        // stand for hundreds of megapixels.
        uint64_t dataLeft = m_nMemSize - m_nMemPos;
        if (m_pFile) {
            struct stat st;
            const long here = std::ftell(m_pFile);
            dataLeft = fstat(fileno(m_pFile), &st) == 0 && here >= 0 && st.st_size >= here
                           ? (uint64_t)(st.st_size - here)
                           : 0;
        }
        // Dividing the pixels, instead of multiplying the bytes left, keeps the comparison free of
        // overflow.
        if (pixels / kQV_GifMaxPixelsPerByte > dataLeft) {
            m_Failure = "The picture's data is cut short.";
            break;
        }
        canvas = new (std::nothrow) uint8_t[pixels];
        if (!canvas)
            break;
        // The canvas holds indexes, not colours; places that no frame covers keep the background
        // index.
        std::memset(canvas, record->background, pixels);
        m_nBackground = record->background;

        bool done = false, failed = false;
        while (!done && !failed) {
            uint8_t kind = 0;
            // The trailer is required: data that ends between two blocks fails the decode even
            // after complete frames.
            if (!ReadByte(&kind)) {
                failed = true;
            } else if (kind == 0x2C) {
                failed = !ReadFrame(*record, canvas);
            } else if (kind == 0x21) {
                // The contents of an extension are passed over, so a frame simply replaces what
                // its rectangle held before.
                uint8_t label = 0;
                failed = !ReadByte(&label) || !SkipSubBlocks();
            } else if (kind == 0x3B) {
                done = true;
            } else {
                failed = true;
                m_Failure = "The picture's data is damaged (a block of an unknown kind).";
            }
        }
        if (failed)
            break;
        // One table colours the entire canvas: the last frame's own if it has one, otherwise the
        // global one.
        const uint8_t* table = record->localCount ? record->localTable : record->globalCount ? record->globalTable : nullptr;
        const int count = record->localCount ? record->localCount : record->globalCount;
        if (!table) {
            m_Failure = "The picture has no colour table.";
            break;
        }
        m_pColorTable = table;
        const int outBytes = (int)(m_nOutputBitsPerPixel / 8);
        uint8_t* out = new (std::nothrow) uint8_t[pixels * (size_t)outBytes];
        if (!out)
            break;
        uint8_t* d = out;
        for (size_t i = 0; i < pixels; ++i, d += outBytes) {
            // Indexes past the table's entries show black instead of reading beyond it.
            const int index = canvas[i];
            if (index < count) {
                d[0] = table[3 * index];
                d[1] = table[3 * index + 1];
                d[2] = table[3 * index + 2];
            } else {
                d[0] = d[1] = d[2] = 0;
            }
            if (outBytes == 4)
                d[3] = 255;
        }
        m_nScreenWidth = record->screenWidth;
        m_nScreenHeight = record->screenHeight;
        ok = pImage->Create(m_nScreenWidth, m_nScreenHeight, (int)m_nOutputBitsPerPixel, out, false);
    } while (false);
    // The pointer leads into the record, so it is cleared before the record is deleted.
    m_pColorTable = nullptr;
    delete[] canvas;
    delete record;
    // What went wrong where no step said: data that ends too soon, or codes that do not decode.
    if (!ok && m_Failure.empty())
        m_Failure = m_bCutShort ? "The picture's data is cut short." : "The picture's data is damaged.";
    return ok;
}

// Expects the separator byte to be read already. On success the frame's data is consumed through
// its terminator, so the caller can go on with the next block's kind byte.
bool CQV_GifDecoder::ReadFrame(FileRecord& record, uint8_t* pCanvas)
{
    uint8_t d[9];
    if (!ReadBytes(d, 9))
        return false;
    record.left = (uint16_t)(d[0] | d[1] << 8);
    record.top = (uint16_t)(d[2] | d[3] << 8);
    record.width = (uint16_t)(d[4] | d[5] << 8);
    record.height = (uint16_t)(d[6] | d[7] << 8);
    record.interlaced = (d[8] & 0x40) != 0;
    if (d[8] & 0x80) {
        if (!ReadColorTable(d[8], record.localTable, &record.localCount))
            return false;
    } else {
        record.localCount = 0;
    }
    // ReadRow counts this down to recognise the last row, so it has to be set before any row is
    // read.
    m_nPixelsLeft = (int64_t)record.width * record.height;
    uint8_t minCodeSize = 0;
    if (!ReadByte(&minCodeSize))
        return false;
    // Codes are at most 12 bits wide, so a larger start size can never decode.
    if (minCodeSize > 11) {
        m_Failure = "The picture's compressed data is damaged.";
        return false;
    }
    // Each frame starts afresh; codes and leftover bits of an earlier one would spoil its
    // decoding.
    ResetLzw(minCodeSize);
    // This check keeps the row pointers below inside the canvas, so it has to come before the
    // first row.
    if ((size_t)record.left + record.width > record.screenWidth ||
        (size_t)record.top + record.height > record.screenHeight) {
        m_Failure = "A frame of the picture lies outside its screen.";
        return false;
    }
    // No row would be read here, and so ReadRow could not pass over the data blocks.
    if (record.width == 0 || record.height == 0)
        return SkipSubBlocks(); // an empty frame paints nothing
    const size_t stride = record.screenWidth;
    auto row = [&](size_t y) { return pCanvas + (record.top + y) * stride + record.left; };
    // Interlaced rows arrive in four passes. For a height of 10 these are 0, 8; then 4; then 2, 6;
    // then 1, 3, 5, 7, 9.
    if (record.interlaced) {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t y = (size_t)kStart[pass]; y < record.height; y += (size_t)kStep[pass]) {
                if (!ReadRow(row(y), record.width))
                    return false;
            }
        }
    } else {
        for (size_t y = 0; y < record.height; ++y) {
            if (!ReadRow(row(y), record.width))
                return false;
        }
    }
    return true;
}

// An entry counts as defined once its prefix is set, so the suffixes can keep their old bytes.
void CQV_GifDecoder::ClearTable()
{
    for (uint16_t& p : m_aPrefix)
        p = (uint16_t)kNoCode;
}

// A minimum size of 2 gives clear code 4, end code 5, first free entry 6, codes 3 bits wide and a
// limit of 8. The empty block state makes the first read fetch a new data block.
void CQV_GifDecoder::ResetLzw(int nMinCodeSize)
{
    m_nMinCodeSize = nMinCodeSize;
    m_nClearCode = 1 << nMinCodeSize;
    m_nEndCode = m_nClearCode + 1;
    m_nRunningCode = m_nClearCode + 2;
    m_nCodeWidth = nMinCodeSize + 1;
    m_nCodeLimit = 1 << (nMinCodeSize + 1);
    m_nPrevCode = kNoCode;
    m_nStackDepth = 0;
    m_nAccumulator = 0;
    m_nAccumulatorBits = 0;
    m_nBlockLeft = 0;
    m_nBlockIndex = 0;
    ClearTable();
}

bool CQV_GifDecoder::NextDataByte(uint8_t* pOut)
{
    // m_nBlockLeft holds the length of the current block and m_nBlockIndex the position in it. A
    // block of length 0 ends the frame's data, so running into it here is a failure.
    if (m_nBlockIndex >= m_nBlockLeft) {
        uint8_t length = 0;
        if (!ReadByte(&length) || length == 0 || !ReadBytes(m_aBlock, length))
            return false;
        m_nBlockLeft = length;
        m_nBlockIndex = 0;
    }
    *pOut = m_aBlock[m_nBlockIndex++];
    return true;
}

// Codes are packed from the low bit up. With 3-bit codes, the byte 0x8C (10001100) gives 100 = 4,
// then 001 = 1, and the two bits left over wait for the next byte.
bool CQV_GifDecoder::ReadCode(int* pCode)
{
    if (m_nCodeWidth > 12)
        return false;
    while (m_nAccumulatorBits < m_nCodeWidth) {
        uint8_t byte = 0;
        if (!NextDataByte(&byte))
            return false;
        m_nAccumulator |= (uint32_t)byte << m_nAccumulatorBits;
        m_nAccumulatorBits += 8;
    }
    *pCode = (int)(m_nAccumulator & ((1u << m_nCodeWidth) - 1));
    m_nAccumulator >>= m_nCodeWidth;
    m_nAccumulatorBits -= m_nCodeWidth;
    // Counts each code read. With a minimum size of 2, the third code after a clear raises the
    // counter from 8 to 9, past the limit, so the next code has 4 bits. The counter stops at 4097,
    // which keeps the slot two below it at 4095 or less.
    if (m_nRunningCode <= kMaxCode + 1) {
        ++m_nRunningCode;
        if (m_nRunningCode > m_nCodeLimit && m_nCodeWidth < 12) {
            m_nCodeLimit <<= 1;
            ++m_nCodeWidth;
        }
    }
    return true;
}

// Follows the prefixes down to a plain colour index: if 7 extends 6 and 6 extends 1, the answer is
// 1. The step count ends the walk even when damaged data forms a loop.
int CQV_GifDecoder::FirstChar(int nCode) const
{
    int steps = 0;
    while (nCode > m_nClearCode && steps++ <= kMaxCode) {
        if (nCode > kMaxCode)
            return kNoCode;
        nCode = m_aPrefix[nCode];
    }
    return nCode;
}

bool CQV_GifDecoder::ReadRow(uint8_t* pRow, long nWidth)
{
    // Subtracted before decoding, so DecodeLine sees 0 during the frame's last row and can tell
    // whether an end code is acceptable.
    m_nPixelsLeft -= nWidth;
    if (m_nPixelsLeft < 0)
        return false;
    if (!DecodeLine(pRow, nWidth))
        return false;
    // The frame is complete: pass over the rest of its data up to the terminator.
    if (m_nPixelsLeft == 0)
        return SkipSubBlocks();
    return true;
}

bool CQV_GifDecoder::DecodeLine(uint8_t* pRow, long nWidth)
{
    long i = 0;
    // A code's string can run past the end of a row; its remaining pixels wait on the stack and
    // open the next one.
    while (m_nStackDepth > 0 && i < nWidth)
        pRow[i++] = m_aStack[--m_nStackDepth];
    while (i < nWidth) {
        int code = 0;
        if (!ReadCode(&code))
            return false;
        if (code == m_nEndCode) {
            // An end code is accepted only where the frame's very last pixel would come; that
            // pixel keeps its canvas value.
            if (i != nWidth - 1 || m_nPixelsLeft != 0)
                return false;
            ++i;
            continue;
        }
        // No previous code remains, so the code after a clear defines no entry.
        if (code == m_nClearCode) {
            ClearTable();
            m_nRunningCode = m_nEndCode + 1;
            m_nCodeWidth = m_nMinCodeSize + 1;
            m_nCodeLimit = 1 << m_nCodeWidth;
            m_nPrevCode = kNoCode;
            continue;
        }
        if (code < m_nClearCode) {
            pRow[i++] = (uint8_t)code;
        } else {
            int prefix = code;
            if (m_aPrefix[code] == kNoCode) {
                // Only the code about to be defined may be used before it exists.
                if (code != m_nRunningCode - 2 || m_nPrevCode == kNoCode)
                    return false;
                // The string is then the previous one followed by its own first pixel. With a
                // minimum size of 2, codes 1 and 6 after a clear give 1, then 1 1. The repeated
                // pixel is pushed first because it comes out last.
                prefix = m_nPrevCode;
                const uint8_t first = (uint8_t)FirstChar(m_nPrevCode);
                m_aSuffix[m_nRunningCode - 2] = first;
                m_aStack[m_nStackDepth++] = first;
            }
            int steps = 0;
            // A chain yields its pixels from last to first, and the stack turns them round. If 6
            // means 1 followed by 2, then 2 is pushed before 1 and the row receives 1 2.
            while (steps++ <= kMaxCode && prefix > m_nClearCode && prefix <= kMaxCode) {
                if (m_nStackDepth >= (int)sizeof m_aStack)
                    return false;
                m_aStack[m_nStackDepth++] = m_aSuffix[prefix];
                prefix = m_aPrefix[prefix];
            }
            // Refuses a chain that is too long, ends in an undefined entry or would overfill the
            // stack.
            if (steps >= kMaxCode || prefix > kMaxCode || m_nStackDepth >= (int)sizeof m_aStack)
                return false;
            m_aStack[m_nStackDepth++] = (uint8_t)prefix;
            while (m_nStackDepth > 0 && i < nWidth)
                pRow[i++] = m_aStack[--m_nStackDepth];
        }
        // Each code after the first defines the next table entry, until the table is full.
        const int slot = m_nRunningCode - 2;
        // The new entry is the previous string plus the first pixel of the present one: codes 1
        // and 2 make entry 6 with prefix 1 and suffix 2. Once the table is full the slot stays at
        // 4095, and the last test protects its entry.
        if (m_nPrevCode != kNoCode && slot <= kMaxCode && m_aPrefix[slot] == kNoCode) {
            m_aPrefix[slot] = (uint16_t)m_nPrevCode;
            m_aSuffix[slot] = (uint8_t)(code == slot ? FirstChar(m_nPrevCode) : FirstChar(code));
        }
        m_nPrevCode = code;
    }
    return true;
}
