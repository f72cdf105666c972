/*
 * Checks the exact bytes that the bit streams produce, by writing values and comparing the buffer
 * with literal bytes. Bits gather in a pending byte, first bit highest, and move to the buffer
 * when a later write needs room or a flush pads them with zeros. Many checks therefore read
 * through a helper that flushes first, while those about pending bits look at the buffer directly.
 * Strings, random padding, appended streams, copies and saving are checked on top of the same
 * buffer.
 */
#include "toolkit/core/CQV_BitStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PathTestDir_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace {

using BitBytes = std::vector<unsigned char>;

// Pads and appends the pending bits before reading, so the call changes the stream. The result is
// a copy, which stays valid after a later Clear.
BitBytes Flushed(CQV_BitStream& s)
{
    return s.GetBuffer(true, nullptr);
}

} // namespace

TEST(CQV_BitStream, NewStreamIsEmpty)
{
    CQV_BitStreamLittleEndian s;
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetBitCount(), 0);
    EXPECT_TRUE(s.GetBuffer(false, nullptr).empty());
}

TEST(CQV_BitStream, SingleBitStaysPendingUntilFlush)
{
    CQV_BitStream s;
    s.WriteBits(1ul, 1);
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s.GetBitCount(), 1);
    EXPECT_TRUE(s.m_vBuffer.empty());
    s.FlushBits();
    EXPECT_EQ(s.m_vBuffer, BitBytes({0x80}));
}

TEST(CQV_BitStream, ByteWriterPadsPendingBits)
{
    CQV_BitStream s;
    // 5 in three bits is 101. Zero padding makes it 1010 0000, or 0xA0, and 0xFF then starts on a
    // byte of its own.
    s.WriteBits(5ul, 3);
    s.WriteUInt8(0xFF);
    EXPECT_EQ(Flushed(s), BitBytes({0xA0, 0xFF}));
}

TEST(CQV_BitStream, FullPendingByteIsCountedButNotAppended)
{
    CQV_BitStream s;
    for (int i = 0; i < 8; ++i)
        s.WriteBits((unsigned char)1, 1);
    // The eighth bit fills the pending byte, which counts towards the size but enters the buffer
    // only when the next bit arrives.
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_TRUE(s.m_vBuffer.empty());
    unsigned char pending = 0;
    s.GetBuffer(false, &pending);
    EXPECT_EQ(pending, 0xFF);
    s.WriteBits(0ul, 1);
    EXPECT_EQ(s.m_vBuffer, BitBytes({0xFF}));
}

TEST(CQV_BitStream, ByteOrderOfEachClass)
{
    struct Case {
        const char* name;
        CQV_BitStream* stream;
        BitBytes u32, f64, f32;
    };
    // 1.0 is 0x3FF0000000000000 as a double and 0x3F800000 as a float. The base class puts
    // integers low byte first but floating-point values high byte first, so it differs from both
    // derived classes.
    CQV_BitStream base;
    CQV_BitStreamLittleEndian le;
    CQV_BitStreamBigEndian be;
    const BitBytes dblBE = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, dblLE = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const Case cases[] = {
        {"base", &base, {0x44, 0x33, 0x22, 0x11}, dblBE, {0x3F, 0x80, 0, 0}},
        {"little endian", &le, {0x44, 0x33, 0x22, 0x11}, dblLE, {0, 0, 0x80, 0x3F}},
        {"big endian", &be, {0x11, 0x22, 0x33, 0x44}, dblBE, {0x3F, 0x80, 0, 0}},
    };
    for (const Case& c : cases) {
        c.stream->WriteUInt32(0x11223344ul);
        EXPECT_EQ(Flushed(*c.stream), c.u32) << c.name;
        // Without this the next comparison would also see the bytes of the integer.
        c.stream->Clear();
        c.stream->Write(1.0);
        EXPECT_EQ(Flushed(*c.stream), c.f64) << c.name;
        c.stream->Clear();
        c.stream->WriteFloat(1.0f);
        EXPECT_EQ(Flushed(*c.stream), c.f32) << c.name;
    }
}

TEST(CQV_BitStream, LongWriterKeepsLow32Bits)
{
    CQV_BitStreamLittleEndian s;
    // 4294967298 is 2^32 + 2, so the low 32 bits hold 2. The literal needs a 64-bit long.
    s.Write(4294967298l);
    EXPECT_EQ(Flushed(s), BitBytes({0x02, 0, 0, 0}));
    EXPECT_EQ(s.m_nByteCount, 4);
}

TEST(CQV_BitStream, SixteenBitPrefixIsCut)
{
    CQV_BitStreamLittleEndian s;
    // 70000 characters exceed a 16-bit count, so 65535 are kept and the prefix reads FF FF.
    s.WriteString16(CQV_String(std::string(70000, 'a').c_str()));
    const BitBytes& b = Flushed(s);
    ASSERT_EQ(b.size(), 2u + 65535u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    s.Clear();
    s.WriteString16(CQV_String(""));
    EXPECT_EQ(Flushed(s), BitBytes({0, 0}));
}

TEST(CQV_BitStream, EightBitPrefixIsCutAndInvalidUtf8Replaced)
{
    CQV_BitStreamLittleEndian s;
    // Cut to 255 characters; with the one-byte prefix that makes 256.
    s.WriteString8(CQV_String(std::string(300, 'x').c_str()));
    EXPECT_EQ(s.GetSize(), 256);
    EXPECT_EQ(s.m_vBuffer[0], 255);
    s.Clear();
    // 0xFF cannot occur in UTF-8 and becomes U+FFFD, which takes three bytes. The prefix counts
    // bytes after the replacement: 1 + 3 = 4.
    s.WriteString8(CQV_String("a\xFF"));
    EXPECT_EQ(Flushed(s), BitBytes({4, 'a', 0xEF, 0xBF, 0xBD}));
}

TEST(CQV_BitStream, WideStringIsConverted)
{
    CQV_BitStreamBigEndian s;
    s.WriteString16(L"ab");
    EXPECT_EQ(Flushed(s), BitBytes({0, 2, 'a', 'b'}));
}

TEST(CQV_BitStream, RandomBytesPadToModulus)
{
    CQV_BitStreamLittleEndian s;
    s.WriteBytes("0123456789", 10);
    s.WriteRandomBytes(4);
    EXPECT_EQ(s.GetSize(), 12);
    // 12 is already a multiple of 4, so nothing is added.
    s.WriteRandomBytes(4);
    EXPECT_EQ(s.GetSize(), 12);
    // The size does not simply rise to the argument: from 12 bytes, 21 leads to 24.
    s.WriteRandomBytes(21);
    EXPECT_EQ(s.GetSize(), 24);
    EXPECT_EQ(s.m_nByteCount, 24);
}

TEST(CQV_BitStream, AppendingStreams)
{
    CQV_BitStream target, source;
    // 111111 followed by 101 gives 1111 1110 1. The appended bits continue inside the pending
    // byte, so the result is 0xFE, then 0x80 after padding.
    target.WriteBits(0x3Ful, 6);
    source.WriteBits(5ul, 3);
    target.WriteStream(source);
    EXPECT_EQ(target.GetBitCount(), 9);
    EXPECT_EQ(Flushed(target), BitBytes({0xFE, 0x80}));

    // Byte-aligned path, and the whole-stream writer giving the same bytes.
    CQV_BitStream a, b, src;
    src.WriteUInt8(0x12);
    src.WriteUInt8(0x34);
    a.WriteStream(src);
    b.Write(src);
    EXPECT_EQ(Flushed(a), BitBytes({0x12, 0x34}));
    EXPECT_EQ(Flushed(b), BitBytes({0x12, 0x34}));

    CQV_BitStream c;
    // The second argument counts bits: 12 of the source's 16 are written.
    c.Write(src, 12);
    EXPECT_EQ(c.GetBitCount(), 12);
}

TEST(CQV_BitStream, CountedStringAndPutAt)
{
    CQV_BitStreamLittleEndian s;
    // The leading 3 is the count, so 'z' lies outside the string and is not written.
    const unsigned char counted[] = {3, 'a', 'b', 'c', 'z'};
    s.WriteCountedString(counted);
    s.WriteUInt32(0ul);
    // Overwrites bytes 4 and 5, low byte first, within the four zeros just written; the size stays
    // 8.
    s.PutUInt16At((unsigned short)0xBEEF, 4);
    s.PutUInt32At(0x11223344ul, 100); // past the end: ignored
    EXPECT_EQ(Flushed(s), BitBytes({3, 'a', 'b', 'c', 0xEF, 0xBE, 0, 0}));
    EXPECT_EQ(s.m_nByteCount, 8);
}

TEST(CQV_BitStream, CopiesAreIndependent)
{
    std::vector<CQV_BitStreamLittleEndian> list(1);
    list[0].WriteBits(1ul, 1);
    CQV_BitStreamLittleEndian copy = list[0];
    // The copy pads its own pending bit to a byte and adds another, while the original still holds
    // one bit.
    copy.WriteUInt8(7);
    EXPECT_EQ(list[0].GetBitCount(), 1);
    EXPECT_EQ(copy.GetSize(), 2);
}

TEST(CQV_BitStream, SaveToFileWritesWholeBytes)
{
    PathTestDir dir;
    CQV_BitStreamLittleEndian s;
    s.WriteUInt16((unsigned short)0x0102);
    // Still pending when the file is saved, so the file gets just the two whole bytes before it.
    s.WriteBits(1ul, 1);
    const std::string target = dir / "out.bin";
    s.SaveToFile(CQV_Path(target));
    EXPECT_EQ(PathTestDir::Read(target), std::string("\x02\x01", 2));
    s.SaveToFile(CQV_Path(dir / "missing/folder/out.bin")); // cannot be made: nothing happens
}
