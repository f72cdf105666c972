#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/QV_Hmac.h"

namespace {

// Reference values from Python's hmac module (hmac.new(key, data, hashlib.sha256)).
TEST(QV_Hmac, DigestsMatchAnIndependentImplementation)
{
    const struct {
        const char* name;
        std::string key, data, hex;
    } cases[] = {
        {"pangram", "key", "The quick brown fox jumps over the lazy dog",
         "F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8"},
        {"empty key and data", "", "", "B613679A0814D9EC772F95D778C35FC5FF1697C493715653C6C712144292C5AD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QV_HmacSha256Hex(c.key, c.data.data(), c.data.size()), c.hex);
    }
    EXPECT_EQ(QV_HmacSha256Hex("k", nullptr, 3), "");
}

TEST(QV_Hmac, ChallengesAreFreshHexText)
{
    const std::string a = QV_RandomHex(16), b = QV_RandomHex(16);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(QV_Hmac, EqualityNeedsTheSameLengthAndBytes)
{
    EXPECT_TRUE(QV_EqualInConstantTime("ABC", "ABC"));
    EXPECT_FALSE(QV_EqualInConstantTime("ABC", "ABD"));
    EXPECT_FALSE(QV_EqualInConstantTime("ABC", "ABCD"));
    EXPECT_TRUE(QV_EqualInConstantTime("", ""));
}

} // namespace
