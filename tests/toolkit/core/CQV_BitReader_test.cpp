/*
 * Pins down how the binary readers treat byte order, sign extension, bit fields, strings, seeking
 * and buffer ownership. A test lays out a known byte pattern, opens it from memory through
 * OpenCopy or from a file in a PathTestDir, and then reads on from wherever the previous call left
 * the position, so the order of calls inside a test matters. Reads past the data are expected to
 * give zeros or a shortened result. The block-mode tests depend on a block of 10,240 bytes;
 * another block size would need new offsets and sizes here.
 */
#include "toolkit/core/CQV_BitReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PathTestDir_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace {

// A memory reader over a copy of the given bytes.
void OpenCopy(CQV_BitReader& r, const std::string& bytes)
{
    // The copy flag is needed because callers pass literals, whose temporary string is gone once
    // OpenCopy returns. The cast only satisfies the non-const parameter.
    r.OpenMemory(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())), (int64_t)bytes.size(),
                 kQV_BitReaderCopyMemory);
}

// Gives 4 * nValues bytes. The multiplier is odd, so the products modulo 2^32 differ for different
// i, and a block loaded from the wrong offset shows up as a wrong value.
std::string Counting(int nValues)
{
    std::string s;
    for (int i = 0; i < nValues; ++i) {
        uint32_t v = (uint32_t)i * 2654435761u;
        s.append(reinterpret_cast<const char*>(&v), 4); // little-endian host
    }
    return s;
}

} // namespace

TEST(CQV_BitReader, ThirtyTwoBitReadsSignExtend)
{
    CQV_BitReaderLittleEndian le;
    OpenCopy(le, "\x01\x02\x03\x04\xFF\xFF\xFF\xFF");
    // Despite its name the call yields a signed value: four FF bytes compare equal to -1, not
    // 4294967295.
    EXPECT_EQ(le.ReadUInt32(), 0x04030201);
    EXPECT_EQ(le.ReadUInt32(), -1);
    CQV_BitReaderBigEndian be;
    OpenCopy(be, "\x01\x02\x03\x04");
    EXPECT_EQ(be.ReadUInt32(), 0x01020304);
}

TEST(CQV_BitReader, ShortReadLeavesPosition)
{
    CQV_BitReaderLittleEndian r;
    OpenCopy(r, "\x7A");
    // Two bytes are asked for and one is there: the result is 0 and nothing is consumed, so the
    // 8-bit read below still finds 7A.
    EXPECT_EQ(r.ReadUInt16(), 0);
    EXPECT_EQ(r.m_nPos, 0);
    EXPECT_EQ(r.ReadUInt8(), 0x7A);
    EXPECT_EQ(r.ReadUInt8(), 0);
    EXPECT_EQ(r.GetBytesLeft(), 0);
}

TEST(CQV_BitReader, FloatsInBothOrders)
{
    CQV_BitReaderLittleEndian le;
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first one and be empty.
    OpenCopy(le, std::string("\x00\x00\x80\x3F\x00\x00\x00\x00\x00\x00\xF0\x3F", 12));
    EXPECT_EQ(le.ReadFloat(), 1.0f);
    EXPECT_EQ(le.ReadDouble(), 1.0);
    CQV_BitReaderBigEndian be;
    OpenCopy(be, std::string("\x3F\x80\x00\x00\x3F\xF0\x00\x00\x00\x00\x00\x00", 12));
    EXPECT_EQ(be.ReadFloat(), 1.0f);
    EXPECT_EQ(be.ReadDouble(), 1.0);
}

// Bits are taken from the top of each byte: A5 is 1010 0101, so three bits give 101, which is 5. A
// signed field extends its own top bit, so 1111 becomes -1. Twelve bits over a lone FF give FF
// followed by four zero bits, FF0.
TEST(CQV_BitReader, Bits)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint16_t count;
        bool bSigned;
        int64_t expected;
    };
    const Case cases[] = {
        {"3 bits of A5", "\xA5", 3, false, 5},
        {"4 signed bits of F0", "\xF0", 4, true, -1},
        {"1 signed bit", "\x80", 1, true, -1},
        {"12 bits across bytes", "\xAB\xCD", 12, false, 0xABC},
        {"32 bits sign-extend", "\xFF\xFF\xFF\xFF", 32, false, -1},
        {"past the data reads zeros", "\xFF", 12, false, 0xFF0},
    };
    for (const Case& c : cases) {
        CQV_BitReaderLittleEndian r;
        OpenCopy(r, c.bytes);
        EXPECT_EQ(r.ReadBits(c.count, c.bSigned), c.expected) << c.name;
    }
    CQV_BitReaderLittleEndian r;
    OpenCopy(r, "\xA5\x42");
    EXPECT_EQ(r.ReadBits(3, false), 5);
    // Three bits of A5 are used; the byte-wise calls drop the other five and go on at the next
    // whole byte.
    EXPECT_EQ(r.PeekByte(), 0x42);
    EXPECT_EQ(r.ReadUInt8(), 0x42);
}

TEST(CQV_BitReader, ReadBytesCutsToWhatRemains)
{
    CQV_BitReaderLittleEndian r;
    OpenCopy(r, "0123456789");
    ASSERT_TRUE(r.Seek(6));
    int64_t got = -1;
    // From position 6 of 10 only four bytes remain, and got reports that. The buffer belongs to
    // the caller, and the string comparison below relies on a zero after the last byte.
    uint8_t* p = r.ReadBytes(10, &got, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(got, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p)), "6789");
    delete[] p;
    got = -1;
    EXPECT_EQ(r.ReadBytes(0, &got, false), nullptr);
    // A request for no bytes returns null and leaves the count untouched, so a caller can't rely
    // on it being set to 0.
    EXPECT_EQ(got, -1);
}

TEST(CQV_BitReader, Strings)
{
    CQV_BitReaderLittleEndian r;
    // The literals are split because a hex escape takes in all hex digits that follow: "\x03ABC"
    // would be one escape. The 11 bytes are 1+3, 2+2 and 1+2.
    OpenCopy(r, std::string("\x03" "ABC" "\x02\x00" "hi" "\x05" "ab", 11));
    CQV_String text;
    EXPECT_EQ(r.ReadString8(text), 3);
    EXPECT_STREQ(text.GetString(), "ABC");
    EXPECT_EQ(r.ReadString16(text), 2);
    EXPECT_STREQ(text.GetString(), "hi");
    // A length beyond the data gives the bytes there are, then zeros (which end the text).
    EXPECT_EQ(r.ReadString8(text), 5);
    EXPECT_STREQ(text.GetString(), "ab");
}

// Strings come out alike from memory, from a file read in blocks (across a block's end)
// and from the stream reader; one whose length points past the end takes what is there
// and leaves the reader at the end.
TEST(CQV_BitReader, StringsAcrossBlocksAndPastTheEnd)
{
    PathTestDir dir;
    // The 16-bit length takes up bytes 10238 and 10239, the last two of the first block, so
    // "abcdef" starts exactly at the second block.
    std::string data(10238, 'x');
    data += std::string("\x06\x00" "abcdef" "\x04" "wxyz" "\xFF\xFF" "tail", 19);
    const std::string path = dir.Write("strings.bin", data);
    CQV_BitReaderLittleEndian memory, blocks;
    OpenCopy(memory, data);
    ASSERT_TRUE(blocks.OpenFile(CQV_Path(path), 0));
    CQV_BitFileReader stream;
    ASSERT_TRUE(stream.Open(CQV_Path(path)));
    CQV_BitReader* const readers[] = {&memory, &blocks, &stream};
    const char* const names[] = {"memory", "blocks", "stream"};
    for (int i = 0; i < 3; ++i) {
        CQV_BitReader& r = *readers[i];
        ASSERT_TRUE(r.Seek(10238)) << names[i];
        CQV_String text;
        EXPECT_EQ(r.ReadString16(text), 6) << names[i];
        EXPECT_STREQ(text.GetString(), "abcdef") << names[i];
        EXPECT_EQ(r.ReadString8(text), 4) << names[i];
        EXPECT_STREQ(text.GetString(), "wxyz") << names[i];
        // The return value is the length stored in the data, 65535, not the four characters
        // actually found.
        EXPECT_EQ(r.ReadString16(text), 0xFFFF) << names[i];
        EXPECT_STREQ(text.GetString(), "tail") << names[i];
        EXPECT_EQ(r.m_nPos, (int64_t)data.size()) << names[i];
        EXPECT_EQ(r.ReadUInt8(), 0) << names[i];
    }
    // After a few bits the string starts at the next whole byte.
    CQV_BitReaderLittleEndian bits;
    OpenCopy(bits, std::string("\xA0\x02" "ok", 4));
    EXPECT_EQ(bits.ReadBits(3, false), 5);
    CQV_String text;
    EXPECT_EQ(bits.ReadString8(text), 2);
    EXPECT_STREQ(text.GetString(), "ok");
}

TEST(CQV_BitReader, MemoryOwnership)
{
    // Has to come from new[], since the reader takes it over and frees it.
    uint8_t* owned = new uint8_t[2]{1, 2};
    {
        CQV_BitReaderLittleEndian r;
        r.OpenMemory(owned, 2, 0); // handed over, freed by the reader
        EXPECT_EQ(r.ReadUInt16(), 0x0201);
    }
    uint8_t borrowed[3] = {9, 8, 7};
    {
        CQV_BitReaderLittleEndian r;
        r.OpenMemory(borrowed, 3, kQV_BitReaderBorrowed);
        EXPECT_EQ(r.ReadUInt8(), 9);
        // Six bytes can't fit in the borrowed array of three, so the joined data has to live
        // elsewhere. Position 5 is the last appended byte, 7, and the caller's array must stay
        // unchanged.
        r.AppendData(borrowed, 3);
        EXPECT_EQ(r.GetSize(), 6);
        EXPECT_TRUE(r.Seek(5));
        EXPECT_EQ(r.ReadUInt8(), 7);
    }
    EXPECT_EQ(borrowed[0], 9);
}

TEST(CQV_BitReader, BlockReadingRefillsAtTheBoundary)
{
    PathTestDir dir;
    const std::string data = Counting(6250); // 25,000 bytes
    const std::string path = dir.Write("blocks.bin", data);
    CQV_BitReaderLittleEndian r;
    ASSERT_TRUE(r.OpenFile(CQV_Path(path), 0));
    // In block mode the size counts what has been loaded so far, not the file's length; it reaches
    // 25000 only after the loop has read through the last block.
    EXPECT_EQ(r.GetSize(), 10240);
    for (int i = 0; i < 6250; ++i) {
        uint32_t expected;
        std::memcpy(&expected, data.data() + 4 * i, 4);
        ASSERT_EQ((uint32_t)r.ReadUInt32(), expected) << "value " << i;
    }
    EXPECT_EQ(r.GetSize(), 25000);
    EXPECT_EQ(r.ReadUInt32(), 0);
}

TEST(CQV_BitReader, SeekInBlockMode)
{
    PathTestDir dir;
    const std::string path = dir.Write("blocks.bin", Counting(6250));
    CQV_BitReaderLittleEndian r;
    ASSERT_TRUE(r.OpenFile(CQV_Path(path), 0));
    // A seek beyond the file fails and keeps the old position, while one to exactly its end,
    // 25000, succeeds.
    EXPECT_FALSE(r.Seek(30000));
    EXPECT_EQ(r.m_nPos, 0);
    EXPECT_TRUE(r.Seek(25000));
    EXPECT_EQ(r.GetBytesLeft(), 0);
    EXPECT_TRUE(r.Skip(-4));
    EXPECT_EQ(r.GetBytesLeft(), 4);
}

TEST(CQV_BitReader, WholeFileAndDetach)
{
    PathTestDir dir;
    const std::string path = dir.Write("small.bin", Counting(4000));
    CQV_BitReaderLittleEndian whole;
    ASSERT_TRUE(whole.OpenFile(CQV_Path(path), kQV_BitReaderWholeFile));
    EXPECT_EQ(whole.GetSize(), 16000);

    CQV_BitReaderLittleEndian block;
    ASSERT_TRUE(block.OpenFile(CQV_Path(path), 0));
    int64_t size = 0;
    // Hands over just the loaded block, 10240 of the file's 16000 bytes, for the caller to free;
    // the reader is empty afterwards.
    uint8_t* p = block.DetachBuffer(&size);
    EXPECT_EQ(size, 10240);
    delete[] p;
    EXPECT_EQ(block.ReadUInt8(), 0);
    EXPECT_EQ(block.GetSize(), 0);

    CQV_BitReaderLittleEndian missing;
    EXPECT_FALSE(missing.OpenFile(CQV_Path(dir / "nope.bin"), 0));
}

TEST(CQV_BitReader, StdFileIsNotClosedAndRespectsItsLength)
{
    PathTestDir dir;
    const std::string path = dir.Write("embedded.bin", "headerPAYLOADtrailer");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Reading starts at the stream's current position, here just past "header", and the length of
    // 7 keeps "trailer" out even though 20 bytes are asked for.
    std::fseek(f, 6, SEEK_SET);
    {
        CQV_BitReaderLittleEndian r;
        EXPECT_FALSE(r.OpenStdFile(nullptr, 7, 0));
        ASSERT_TRUE(r.OpenStdFile(f, 7, 0));
        int64_t got = 0;
        uint8_t* p = r.ReadBytes(20, &got, true);
        EXPECT_STREQ(reinterpret_cast<char*>(p), "PAYLOAD");
        delete[] p;
    }
    EXPECT_EQ(std::fclose(f), 0); // still open: the reader did not close it
}

TEST(CQV_BitFileReader, ReadsThroughTheStream)
{
    PathTestDir dir;
    const std::string path = dir.Write("f.bin", std::string("\xA5\x01\x02\x03\x04\x05\x06\xFF", 8));
    CQV_BitFileReader r;
    EXPECT_FALSE(r.Open(CQV_Path(dir / "none.bin")));
    ASSERT_TRUE(r.Open(CQV_Path(path)));
    EXPECT_EQ(r.GetSize(), 8);
    EXPECT_EQ(r.ReadBits(3, false), 5);
    // The five unused bits of A5 are skipped, so this reads bytes 1 and 2, low byte first. With
    // the 32-bit read after it the position becomes 7, leaving one byte, too few for the next
    // 16-bit read.
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    EXPECT_EQ(r.ReadUInt32(), 0x06050403);
    EXPECT_EQ(r.ReadUInt16(), 0); // one byte left
    EXPECT_EQ(r.ReadUInt8(), 0xFF);
    EXPECT_EQ(r.ReadUInt8(), 0);
    EXPECT_EQ(r.m_nPos, 8);
    EXPECT_TRUE(r.Seek(1));
    EXPECT_EQ(r.ReadUInt8(), 1);
    EXPECT_EQ(r.ReadFloat(), 0.0f);
}
