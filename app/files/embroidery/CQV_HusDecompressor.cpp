/*
 * Expands one compressed stream into an output buffer of fixed size. Decompress fills a 16-bit
 * look-ahead and then decodes code by code; DecodeLiteral reads new code tables whenever the
 * current block has run out. Literals and copied matches both go through Put into the sliding
 * window, which is flushed to the output each time it fills. The decoding methods share the
 * look-ahead and the tables, so they work only in the order in which the stream was written.
 */
#include "app/files/embroidery/CQV_HusDecompressor.h"

#include <algorithm>
#include <cstring>

void CQV_HusDecompressor::Consume(int n)
{
    // The bit buffer shows the next 16 bits; past the input's end zero bytes
    // come in and each is counted.
    while (n > 0) {
        if (m_SubCount == 0) {
            if (m_InputPos < m_InputLength) {
                m_SubBits = m_pInput[m_InputPos++];
            } else {
                m_SubBits = 0;
                // The cap keeps the counter from overflowing; the decoding loop needs to tell only
                // small values apart.
                if (m_EndCount < 0x7FFF)
                    ++m_EndCount;
            }
            m_SubCount = 8;
        }
        const int take = std::min(n, m_SubCount);
        m_SubCount -= take;
        m_BitsTaken += uint64_t(take);
        // The next bits come from the top of what is left of the byte. With 0xA5 freshly loaded
        // and take 3, five bits remain and 0xA5 >> 5 = 5 (binary 101) enters at the low end of the
        // buffer.
        m_BitBuf = uint16_t((uint32_t(m_BitBuf) << take) | ((m_SubBits >> m_SubCount) & ((1u << take) - 1)));
        n -= take;
    }
}

// Returns the next n bits, at most 16, first bit highest. Zero bits give 0 and consume nothing,
// which distance code 1 relies on.
uint32_t CQV_HusDecompressor::TakeBits(int n)
{
    if (n <= 0)
        return 0;
    const uint32_t v = uint32_t(m_BitBuf) >> (16 - n);
    Consume(n);
    return v;
}

// Builds a canonical prefix code from its lengths. A slot, indexed by the next tableBits bits,
// holds a symbol (below count) or a tree node (count and up). Lengths 1, 2, 2 with an 8-bit table
// give symbol 0 the slots 0 to 127, symbol 1 the slots 128 to 191 and symbol 2 the slots 192 to
// 255.
bool CQV_HusDecompressor::MakeTable(int count, const uint8_t* lengths, int tableBits, uint16_t* table)
{
    uint32_t perLength[18] = {}, start[18] = {}, weight[18] = {};
    for (int i = 0; i < count; ++i) {
        if (lengths[i] > 16)
            return false;
        ++perLength[lengths[i]];
    }
    start[1] = 0;
    // Start codes are left-aligned in 16 bits. Length 0 means an unused symbol and takes no part
    // in the sum.
    for (int i = 1; i <= 16; ++i)
        start[i + 1] = start[i] + (perLength[i] << (16 - i));
    // The code lengths must make a complete prefix code.
    if (start[17] != (1u << 16))
        return false;
    const int jut = 16 - tableBits;
    // Lengths that fit the table now count in slots, while longer ones keep their 16-bit form for
    // the walk through the tree.
    for (int i = 1; i <= tableBits; ++i) {
        start[i] >>= jut;
        weight[i] = 1u << (tableBits - i);
    }
    for (int i = tableBits + 1; i <= 16; ++i)
        weight[i] = 1u << (16 - i);
    const uint32_t tableSize = 1u << tableBits;
    // Slots shared by longer codes are cleared, because 0 means "no node yet" below. Node numbers
    // start at count, so 0 cannot be a real node.
    for (uint32_t i = start[tableBits + 1] >> jut; i < tableSize; ++i)
        table[i] = 0;
    // The literal tree's nodes start at 511 and the distance tree's at 15. The few distance nodes
    // stay far below 511, so both trees can live in m_Left and m_Right at once.
    uint32_t avail = uint32_t(count);
    // Selects the first code bit after the table index: 0x80 for 8 bits, 0x08 for 12. The callers
    // of WalkTree pass the same masks.
    const uint32_t mask = 1u << (15 - tableBits);
    for (int ch = 0; ch < count; ++ch) {
        const int len = lengths[ch];
        if (len == 0)
            continue;
        const uint32_t next = start[len] + weight[len];
        if (len <= tableBits) {
            if (next > tableSize)
                return false;
            for (uint32_t i = start[len]; i < next; ++i)
                table[i] = uint16_t(ch);
        } else {
            uint32_t k = start[len];
            if ((k >> jut) >= tableSize)
                return false;
            uint16_t* p = &table[k >> jut];
            for (int i = len - tableBits; i > 0; --i) {
                if (*p == 0) {
                    if (avail >= uint32_t(kTreeSize))
                        return false;
                    m_Left[avail] = m_Right[avail] = 0;
                    *p = uint16_t(avail++);
                }
                if (*p >= kTreeSize)
                    return false;
                p = (k & mask) ? &m_Right[*p] : &m_Left[*p];
                k <<= 1;
            }
            *p = uint16_t(ch);
        }
        // The next symbol of this length gets the code that follows.
        start[len] = next;
    }
    return true;
}

// A value below limit is a symbol and ends the walk. The step count stops a walk that finds no
// symbol and sets the error, which callers must check because the 0 returned is also a valid
// symbol.
int CQV_HusDecompressor::WalkTree(int node, uint16_t mask, int limit)
{
    // Codes longer than the table go on through the tree, one bit at a time.
    for (int steps = 0; node >= limit; ++steps) {
        if (steps > 16 || node >= kTreeSize) {
            m_bError = true;
            return 0;
        }
        node = (m_BitBuf & mask) ? m_Right[node] : m_Left[node];
        mask >>= 1;
    }
    return node;
}

bool CQV_HusDecompressor::ReadSmallCode(int count, int countBits, int special)
{
    const int m = int(TakeBits(countBits));
    // A count of 0 means that a single symbol fills the whole table. Its length is 0, so decoding
    // it consumes no bits.
    if (m == 0) {
        const int symbol = int(TakeBits(countBits));
        if (symbol >= count)
            return false;
        std::fill(m_SmallLengths, m_SmallLengths + kNT, 0);
        std::fill(m_SmallTable, m_SmallTable + 256, uint16_t(symbol));
        return true;
    }
    if (m > count)
        return false;
    int i = 0;
    while (i < m) {
        // Three bits give a length of 0 to 6; the value 7 is continued by one 1 bit for each
        // further step and closed by a 0. The bits 111110 mean 9 and take 9 - 3 = 6 bits.
        int len = m_BitBuf >> 13;
        if (len == 7) {
            for (uint16_t mask = 1u << 12; mask && (m_BitBuf & mask); mask >>= 1)
                ++len;
        }
        Consume(len < 7 ? 3 : len - 3);
        if (len > 16)
            return false;
        m_SmallLengths[i++] = uint8_t(len);
        // After the length at this place, two bits tell how many zero lengths follow. A special of
        // -1 never matches, as i is at least 1 here.
        if (i == special) {
            int zeros = int(TakeBits(2));
            if (i + zeros > count)
                return false;
            while (zeros-- > 0)
                m_SmallLengths[i++] = 0;
        }
    }
    while (i < count)
        m_SmallLengths[i++] = 0;
    return MakeTable(count, m_SmallLengths, 8, m_SmallTable);
}

bool CQV_HusDecompressor::ReadLiteralLengths()
{
    const int m = int(TakeBits(9));
    if (m == 0) {
        const int symbol = int(TakeBits(9));
        if (symbol >= kNC)
            return false;
        std::fill(m_LiteralLengths, m_LiteralLengths + kNC, 0);
        std::fill(m_LiteralTable, m_LiteralTable + 4096, uint16_t(symbol));
        return true;
    }
    if (m > kNC)
        return false;
    int i = 0;
    while (i < m) {
        // Decodes with the small table, which ReadSmallCode must have filled with the code-length
        // code just before.
        int c = WalkTree(m_SmallTable[m_BitBuf >> 8], 1u << 7, kNT);
        if (m_bError || c >= kNT)
            return false;
        Consume(m_SmallLengths[c]);
        if (c <= 2) {
            // Symbols 0 to 2 stand for runs of unused literals: one, 3 to 18, or 20 to 531. The
            // longest could overrun the array, hence the check. Symbol 3 and up mean length c - 2,
            // at most 16.
            int zeros = c == 0 ? 1 : c == 1 ? int(TakeBits(4)) + 3 : int(TakeBits(9)) + 20;
            if (i + zeros > kNC)
                return false;
            while (zeros-- > 0)
                m_LiteralLengths[i++] = 0;
        } else {
            m_LiteralLengths[i++] = uint8_t(c - 2);
        }
    }
    while (i < kNC)
        m_LiteralLengths[i++] = 0;
    return MakeTable(kNC, m_LiteralLengths, 12, m_LiteralTable);
}

int CQV_HusDecompressor::DecodeLiteral()
{
    if (m_BlockRemaining == 0) {
        m_BlockRemaining = TakeBits(16);
        // No writer makes a block without codes: one ends the data, so that a run of
        // them cannot rebuild the code tables without end.
        if (m_BlockRemaining == 0)
            return kNC - 1;
        // The code-length code is needed only until the literal lengths are read; after that the
        // distance code may overwrite it.
        if (!ReadSmallCode(kNT, 5, 3) || !ReadLiteralLengths()) {
            m_bError = true;
            return -1;
        }
        // The distance code shares the small table.
        if (!ReadSmallCode(kNP, 5, -1)) {
            m_bError = true;
            return -1;
        }
    }
    --m_BlockRemaining;
    const int c = WalkTree(m_LiteralTable[m_BitBuf >> 4], 1u << 3, kNC);
    if (m_bError)
        return -1;
    Consume(m_LiteralLengths[c]);
    return c;
}

int CQV_HusDecompressor::DecodeDistance()
{
    int j = WalkTree(m_SmallTable[m_BitBuf >> 8], 1u << 7, kNP);
    if (m_bError || j >= kNP) {
        m_bError = true;
        return 0;
    }
    Consume(m_SmallLengths[j]);
    // The symbol is the bit count of the distance, whose leading 1 is implied: 0 and 1 stand for
    // themselves, 5 reads four more bits and gives 16 to 31, and 14 reaches 16383, the span of the
    // largest window.
    if (j != 0)
        j = int((1u << (j - 1)) + TakeBits(j - 1));
    return j;
}

void CQV_HusDecompressor::Put(uint8_t byte)
{
    m_Window[m_WindowPos++] = byte;
    // The vector is two bytes longer than the window, so this is the window's true size. The
    // flushed bytes stay in place, since later matches still copy from them.
    if (m_WindowPos == m_Window.size() - 2) {
        const size_t n = std::min(m_WindowPos, m_OutputLength - m_OutputPos);
        std::memcpy(m_pOutput + m_OutputPos, m_Window.data(), n);
        m_OutputPos += n;
        m_WindowPos = 0;
    }
}

void CQV_HusDecompressor::Decompress(const uint8_t* pInput, size_t inputLength, uint8_t* pOutput,
                                     size_t outputLength, int windowBits)
{
    m_bError = false;
    m_BitsTaken = 0;
    m_Decoded = 0;
    if (pOutput && outputLength)
        std::memset(pOutput, 0, outputLength);
    if (windowBits < 10 || windowBits > 14 || !pOutput) {
        m_bError = true;
        return;
    }
    m_pInput = pInput;
    m_InputLength = pInput ? inputLength : 0;
    m_InputPos = 0;
    m_pOutput = pOutput;
    m_OutputLength = outputLength;
    m_OutputPos = 0;
    m_BitBuf = 0;
    m_SubBits = 0;
    m_SubCount = 0;
    m_EndCount = 0;
    m_BlockRemaining = 0;
    const size_t size = size_t(1) << windowBits;
    m_Window.assign(size + 2, 0);
    m_WindowPos = 0;
    // Fills the look-ahead, so m_BitsTaken runs 16 ahead of the bits decoded; held() subtracts
    // them again.
    Consume(16);
    // Whole-window flushes land in the output; decoding stops once the output is
    // full, so a stream of zero-bit codes cannot run on.
    auto full = [&] { return m_OutputPos + m_WindowPos >= m_OutputLength; };
    // A code counts as the stream's when all its bits were in the input; the zero
    // bits supplied past its end decode into nothing the file holds.
    const uint64_t inputBits = uint64_t(m_InputLength) * 8;
    auto held = [&] {
        if (m_BitsTaken - 16 <= inputBits)
            m_Decoded = std::min(m_OutputPos + m_WindowPos, m_OutputLength);
    };
    // The look-ahead draws zero bytes before the last real codes are decoded, so a few must be
    // allowed before the loop gives up.
    while (m_EndCount < 5 && !full()) {
        const int c = DecodeLiteral();
        if (c < 0)
            break;
        if (c < 256) {
            Put(uint8_t(c));
            held();
            continue;
        }
        if (c == kNC - 1)
            break;
        // Codes 256 to 509 are match lengths 3 to 256.
        int length = c - 253;
        const int distance = DecodeDistance();
        if (m_bError)
            break;
        // Distance 0 is the byte written last. The mask wraps the index: at window position 0 of a
        // 1024-byte window it gives 1023.
        size_t from = (m_WindowPos - size_t(distance) - 1) & (size - 1);
        // Copying has to go byte by byte, as a match may overlap its own output: distance 0 with
        // length 5 repeats the last byte five times.
        while (length-- > 0 && !full()) {
            Put(m_Window[from]);
            from = (from + 1) & (size - 1);
        }
        held();
    }
    // Writes out the part of the window not yet flushed; errors inside the loop also end here,
    // which keeps what was decoded before them.
    const size_t n = std::min(m_WindowPos, m_OutputLength - m_OutputPos);
    std::memcpy(m_pOutput + m_OutputPos, m_Window.data(), n);
    m_OutputPos += n;
    m_Window.clear();
}
