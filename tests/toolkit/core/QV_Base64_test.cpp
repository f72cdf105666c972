/*
 * Checks the Base64 functions and the SHA-1 and SHA-256 helpers against published vectors and
 * short texts with known results. Two small helpers wrap the vector-based encoder and decoder and
 * report a failed call themselves, so tests that use them compare only the bytes. Other tests send
 * data through C strings, wide strings, blocks with carried state and files, sometimes using the
 * vector encoder as reference. Arrays returned by the library are held in a unique_ptr to an
 * array, which frees them with delete[].
 */
#include "toolkit/core/QV_Base64.h"

#include "XmlTestDir_p.h"
#include "toolkit/core/CQV_Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string AsString(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

std::string Encode(const std::string& s)
{
    // The size is passed separately, so zero bytes inside the text are encoded like others.
    std::vector<unsigned char> out;
    EXPECT_TRUE(QV_Base64Encode(out, s.data(), static_cast<long>(s.size())));
    return AsString(out);
}

std::string Decode(const std::string& s)
{
    std::vector<unsigned char> out;
    // Expects success, so input that should be refused has to call the function directly.
    EXPECT_TRUE(QV_Base64Decode(out, s.data(), static_cast<long>(s.size())));
    return AsString(out);
}

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10.
const Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(QV_Base64, Rfc4648VectorsBothWays)
{
    for (const auto& v : kRfc4648) {
        EXPECT_EQ(Encode(v.plain), v.encoded) << v.plain;
        EXPECT_EQ(Decode(v.encoded), v.plain) << v.encoded;
        // Filled beforehand to show that decoding replaces the content and does not append. For
        // the empty text the vector must end up empty.
        std::vector<unsigned char> out{1, 2, 3};
        EXPECT_TRUE(QV_Base64DecodeString(out, v.encoded));
        EXPECT_EQ(AsString(out), v.plain);
    }
}

TEST(QV_Base64, EncodePadsTheLastGroup)
{
    EXPECT_EQ(Encode("abc"), "YWJj");
    // One byte is 8 bits: six go into Y, the other two are filled up to Q, and two padding
    // characters complete the group.
    EXPECT_EQ(Encode("a"), "YQ==");
    EXPECT_EQ(Encode("ab"), "YWI=");
}

TEST(QV_Base64, EncodeAllByteValuesRoundTrip)
{
    std::string all;
    // The counter is an int because an unsigned char would never reach 256.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string enc = Encode(all);
    // The 256 bytes give 344 characters. Since a line feed is not in this set, the check also
    // shows that this encoder inserts no line breaks.
    EXPECT_EQ(enc.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Decode(enc), all);
}

TEST(QV_Base64, DecodeCases)
{
    // A lone character carries 6 bits, too few for a byte, so it yields nothing but still counts
    // as success. The alphabet case uses the values 62, 63, 62, 63, whose bits regroup to fb ff
    // bf.
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"line break between groups", "YWJj\r\nYQ==", "abca"},
        {"missing padding, two characters", "YQ", "a"},
        {"missing padding, three characters", "YWI", "ab"},
        {"trailing line feed", "YWJj\n", "abc"},
        {"blanks and tabs anywhere", " Y W\tJ j ", "abc"},
        {"padding ends decoding", "YQ==YWJj", "a"},
        {"single character yields nothing", "Y", ""},
        {"empty", "", ""},
        {"RFC 4648 base64 alphabet", "+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.name;
}

TEST(QV_Base64, NullInputsFail)
{
    // Holds a byte at first, so the check below shows that a failed call clears the output.
    std::vector<unsigned char> out{9};
    EXPECT_FALSE(QV_Base64Encode(out, nullptr, 3));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(QV_Base64Decode(out, nullptr, 3));
    EXPECT_FALSE(QV_Base64DecodeString(out, nullptr));
    EXPECT_FALSE(QV_Base64DecodeWideString(out, nullptr));
    // The digest functions answer null text with null, unlike the empty text, which has a digest
    // of its own.
    EXPECT_EQ(QV_Sha256Hex(nullptr), nullptr);
    EXPECT_EQ(QV_Sha1Hex(nullptr), nullptr);
}

TEST(QV_Base64, WideStringStrictGroups)
{
    std::vector<unsigned char> out;
    EXPECT_TRUE(QV_Base64DecodeWideString(out, L"YWJjYQ=="));
    EXPECT_EQ(AsString(out), "abca");
    // A line break is not skipped here.
    EXPECT_FALSE(QV_Base64DecodeWideString(out, L"YWJj\nYQ=="));
}

TEST(QV_Base64, ByteVectorToCString)
{
    std::vector<unsigned char> bytes{'a', 'b', 'c'};
    char small[3] = {'x', 'x', 'x'};
    // Three characters need four places with the terminator. A buffer that is too small becomes an
    // empty string, not a shortened one.
    EXPECT_FALSE(QV_ByteVectorToCString(bytes, small, 3));
    EXPECT_EQ(small[0], '\0');
    char fits[4];
    EXPECT_TRUE(QV_ByteVectorToCString(bytes, fits, 4));
    EXPECT_STREQ(fits, "abc");

    std::unique_ptr<char[]> copy(QV_VectorToNewCString(bytes));
    EXPECT_STREQ(copy.get(), "abc");
}

TEST(QV_Base64, StreamingDecodeAcrossBlocks)
{
    EXPECT_EQ(QV_Base64DecodeValue('A'), 0);
    EXPECT_EQ(QV_Base64DecodeValue('/'), 63);
    // Padding and foreign characters get different negative values, so a caller can tell them
    // apart, and both from the values 0 to 63.
    EXPECT_EQ(QV_Base64DecodeValue('='), -2);
    EXPECT_EQ(QV_Base64DecodeValue('*'), -1);

    QV_BASE64_DECODE_STATE st;
    QV_Base64InitDecodeState(st);
    char out[16] = {};
    // Two characters hold 12 bits: one byte comes out and the remaining 4 bits wait in the state.
    int n = QV_Base64DecodeBlock("Zm9v", 2, out, st);
    EXPECT_EQ(n, 1);
    // Continues in the middle of the group with the same state. The seven characters start at the
    // 9, and the line feed among them is skipped, giving five more bytes.
    n += QV_Base64DecodeBlock(&"Zm9v\nYmFy"[2], 7, out + n, st);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(out, 6), "foobar");

    // Starts at 99 so that the count must really be set, here and in the failing call further
    // down.
    unsigned long count = 99;
    std::unique_ptr<char[]> buf(QV_Base64DecodeToBuffer("Zm9vYg==", 8, &count));
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(count, 4u);
    // The buffer has a terminating zero that the count of 4 does not include.
    EXPECT_STREQ(buf.get(), "foob");

    count = 99;
    // Nothing in this text can be decoded, so there is no buffer and the count is 0.
    EXPECT_EQ(QV_Base64DecodeToBuffer("*** ==\n", 7, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(QV_Base64, StreamingEncodeBreaksLinesAfter72)
{
    unsigned char data[60];
    for (int i = 0; i < 60; ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    QV_BASE64_ENCODE_STATE st;
    QV_Base64InitEncodeState(st);
    char out[200];
    int n = QV_Base64EncodeBlock(data, 60, out, st);
    // 60 bytes make 80 characters: 72 on the first line, the line feed, then the remaining 8.
    ASSERT_EQ(n, 72 + 1 + 8);
    EXPECT_EQ(out[72], '\n');
    // The end call is needed after the last block: it completes a started group with padding and
    // adds the final line feed.
    n += QV_Base64EncodeBlockEnd(out + n, st);
    EXPECT_EQ(out[n - 1], '\n');
    std::string whole(out, static_cast<size_t>(n));
    std::string ref = Encode(std::string(reinterpret_cast<char*>(data), 60));
    // The reference has no line breaks, so they are removed before comparing.
    whole.erase(std::remove(whole.begin(), whole.end(), '\n'), whole.end());
    EXPECT_EQ(whole, ref);

    // Each new stream needs a fresh state, since the old one still holds what the previous stream
    // left.
    QV_Base64InitEncodeState(st);
    n = QV_Base64EncodeBlock(reinterpret_cast<const unsigned char*>("a"), 1, out, st);
    n += QV_Base64EncodeBlockEnd(out + n, st);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), "YQ==\n");
    QV_Base64InitEncodeState(st);
    n = QV_Base64EncodeBlock(reinterpret_cast<const unsigned char*>("ab"), 2, out, st);
    n += QV_Base64EncodeBlockEnd(out + n, st);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), "YWI=\n");
    // The index just past the 64 characters of the alphabet gives the padding character.
    EXPECT_EQ(QV_Base64EncodeValue(64), '=');
}

TEST(QV_Base64, FileFunctions)
{
    XmlTestDir dir;
    std::string data;
    // The values wrap beyond 255 and include zero bytes, so the file must be handled as binary.
    for (int i = 0; i < 100; ++i)
        data += static_cast<char>(i * 5);
    std::string plain = dir.File("plain.bin");
    XmlTestDir::Write(plain, data);

    std::vector<unsigned char> enc;
    ASSERT_TRUE(QV_Base64EncodeFileToVector(enc, CQV_Path(plain.c_str())));
    EXPECT_EQ(AsString(enc), Encode(data));
    // The break falls after 20 characters, which is five whole groups. It and the leading blanks
    // must be skipped.
    XmlTestDir::Write(dir.File("text.b64"), "  " + AsString(enc).substr(0, 20) + "\r\n" + AsString(enc).substr(20));
    std::vector<unsigned char> dec;
    ASSERT_TRUE(QV_Base64DecodeFileToVector(dec, CQV_Path(dir.File("text.b64").c_str())));
    EXPECT_EQ(AsString(dec), data);

    EXPECT_FALSE(QV_Base64EncodeFileToVector(enc, CQV_Path(dir.File("missing").c_str())));
    // The vector still held the earlier result, so a missing file must clear it.
    EXPECT_TRUE(enc.empty());
    EXPECT_FALSE(QV_Base64DecodeFileToVector(dec, CQV_Path(dir.File("missing").c_str())));
}

TEST(QV_Base64, FileToFile)
{
    XmlTestDir dir;
    std::string plain = dir.File("plain.bin");
    XmlTestDir::Write(plain, "foobarfoob");
    std::string encoded = dir.File("enc.txt");
    // 8 characters a line: two groups, then a break.
    ASSERT_TRUE(QV_Base64EncodeFileToFile(CQV_Path(plain.c_str()), CQV_Path(encoded.c_str()), 8));
    // Ten bytes give 16 characters. The last line also ends with a carriage return and line feed.
    EXPECT_EQ(XmlTestDir::Read(encoded), "Zm9vYmFy\r\nZm9vYg==\r\n");
    ASSERT_TRUE(QV_Base64EncodeFileToFile(CQV_Path(plain.c_str()), CQV_Path(encoded.c_str()), 12));
    // With 12 characters a line the same text splits into 12 and 4.
    EXPECT_EQ(XmlTestDir::Read(encoded), "Zm9vYmFyZm9v\r\nYg==\r\n");

    std::string back = dir.File("back.bin");
    ASSERT_TRUE(QV_Base64DecodeFileToFile(CQV_Path(encoded.c_str()), CQV_Path(back.c_str())));
    EXPECT_EQ(XmlTestDir::Read(back), "foobarfoob");

    // Text without its padding still decodes: two leftover characters give one byte, three give
    // two, and a single one is dropped.
    struct Case {
        const char* name;
        const char* text;
        std::string bytes;
    } cases[] = {
        {"cut after two characters", "Zm9vYg", "foob"},
        {"cut after three characters", "Zm9vYmE", "fooba"},
        {"cut after one character", "Zm9vY", "foo"},
        {"padding and breaks skipped", "Zm9v\nYg==\n", "foob"},
    };
    for (const auto& c : cases) {
        XmlTestDir::Write(encoded, c.text);
        ASSERT_TRUE(QV_Base64DecodeFileToFile(CQV_Path(encoded.c_str()), CQV_Path(back.c_str()))) << c.name;
        EXPECT_EQ(XmlTestDir::Read(back), c.bytes) << c.name;
    }

    // A missing source leaves the target as it was.
    XmlTestDir::Write(back, "keep");
    EXPECT_FALSE(QV_Base64DecodeFileToFile(CQV_Path(dir.File("missing").c_str()), CQV_Path(back.c_str())));
    EXPECT_FALSE(QV_Base64EncodeFileToFile(CQV_Path(dir.File("missing").c_str()), CQV_Path(back.c_str()), 76));
    EXPECT_EQ(XmlTestDir::Read(back), "keep");
}

// The digests are written in capital letters, and the comparison below is case-sensitive, so the
// functions must return capitals.
struct DigestVector {
    const char* text;
    const char* sha1;
    const char* sha256;
};

// FIPS 180 examples and the empty message.
const DigestVector kDigests[] = {
    {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D",
     "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
     "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1",
     "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
};

TEST(QV_Digest, PublishedVectors)
{
    for (const auto& v : kDigests) {
        std::unique_ptr<char[]> h1(QV_Sha1Hex(v.text));
        std::unique_ptr<char[]> h256(QV_Sha256Hex(v.text));
        ASSERT_NE(h1, nullptr);
        ASSERT_NE(h256, nullptr);
        EXPECT_STREQ(h1.get(), v.sha1) << v.text;
        EXPECT_STREQ(h256.get(), v.sha256) << v.text;
        EXPECT_EQ(std::strlen(h256.get()), 64u);
    }
}

TEST(QV_Digest, Sha1DigestBytes)
{
    std::unique_ptr<unsigned char[]> d(QV_Sha1Digest("abc", 3));
    const unsigned char expect[20] = {0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81, 0x6A, 0xBA, 0x3E,
                                      0x25, 0x71, 0x78, 0x50, 0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
    EXPECT_EQ(std::memcmp(d.get(), expect, 20), 0);
    // The returned array has to be at least 33 bytes long, with zeros after the 20 digest bytes.
    for (int i = 20; i < 33; ++i)
        EXPECT_EQ(d[i], 0) << i;
}

} // namespace
