#pragma once
// Decoder of the compressed streams of HUS and VIP files: a sliding-window
// (LZSS) scheme whose literals, match lengths and distances are coded with
// static Huffman codes sent at the start of each block.

#include <cstddef>
#include <cstdint>
#include <vector>

class CQV_HusDecompressor {
public:
    // Decodes the stream into output[0, outputLength); the output is zero-filled
    // first and nothing is written past its end. Window bits outside 10 to 14, or a
    // broken code table, set the error; what was decoded until then stays.
    void Decompress(const uint8_t* pInput, size_t inputLength, uint8_t* pOutput, size_t outputLength,
                    int windowBits);
    bool HasError() const { return m_bError; }
    // How many bytes of the output the stream's own bits gave before it ended (its
    // end code, or the last of its bits): less than the output's length when the
    // stream holds fewer bytes than asked for. What follows are zeros.
    size_t GetDecodedLength() const { return m_Decoded; }
    // True when decoding went on past the input's last bit: the stream ended there,
    // whatever the zero bits after it made of the code tables.
    bool ReadPastInput() const { return m_BitsTaken > 16 && m_BitsTaken - 16 > uint64_t(m_InputLength) * 8; }

private:
    static constexpr int kNC = 511; // literals, match lengths 3 to 256, end of data
    static constexpr int kNP = 15;  // distance codes
    static constexpr int kNT = 19;  // code-length codes
    static constexpr int kTreeSize = 2 * kNC - 1;

    uint16_t Peek() const { return m_BitBuf; }
    void Consume(int n);
    uint32_t TakeBits(int n);
    bool MakeTable(int count, const uint8_t* lengths, int tableBits, uint16_t* table);
    bool ReadSmallCode(int count, int countBits, int special);
    bool ReadLiteralLengths();
    int DecodeLiteral();
    int DecodeDistance();
    int WalkTree(int node, uint16_t mask, int limit);
    void Put(uint8_t byte);

    const uint8_t* m_pInput = nullptr;
    size_t m_InputLength = 0, m_InputPos = 0;
    uint8_t* m_pOutput = nullptr;
    size_t m_OutputLength = 0, m_OutputPos = 0;
    uint16_t m_BitBuf = 0;
    uint32_t m_SubBits = 0; // bits read from the input, not yet in the bit buffer
    int m_SubCount = 0;     // how many
    int m_EndCount = 0;
    uint64_t m_BitsTaken = 0; // into the bit buffer, the first 16 among them
    size_t m_Decoded = 0;
    uint32_t m_BlockRemaining = 0;
    bool m_bError = false;
    std::vector<uint8_t> m_Window;
    size_t m_WindowPos = 0;
    uint16_t m_LiteralTable[4096] = {};
    uint16_t m_SmallTable[256] = {};
    uint16_t m_Left[kTreeSize] = {};
    uint16_t m_Right[kTreeSize] = {};
    uint8_t m_LiteralLengths[kNC] = {};
    uint8_t m_SmallLengths[kNT] = {};
};
