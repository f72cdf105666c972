// The held-string conversions: each form read back, and a holder without a
// string giving every empty result.

#include "app/ui/properties/Mivo_CFString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace mivo_cfstring_test {

// "Grüße €" with a character outside the basic plane (U+1F600).
const char* const kText = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\xF0\x9F\x98\x80";
// Seven characters take one unit each and the last one takes the pair 0xD83D 0xDE00, so nine units
// stand before the closing zero, which kUnitCount leaves out.
const char16_t kUnits[] = {u'G', u'r', 0x00FC, 0x00DF, u'e', u' ', 0x20AC, 0xD83D, 0xDE00, 0};
constexpr size_t kUnitCount = 9;

TEST(Mivo_CFString, EveryFormOfOneString)
{
    CQV_CFString s(kText);
    char utf8[64];
    ASSERT_TRUE(mivo_cfstring::GetUTF8(s, utf8, sizeof utf8));
    EXPECT_STREQ(utf8, kText);
    ASSERT_TRUE(mivo_cfstring::GetUTF8(s.GetRef(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, kText);
    // kText is 15 bytes in UTF-8, so five bytes cannot hold it and the call fails instead of
    // giving a cut string.
    EXPECT_FALSE(mivo_cfstring::GetUTF8(s, utf8, 5)) << "a buffer too small is refused";
    EXPECT_EQ(Mivo_CFStringToStdString(s), kText);

    // The unique_ptr frees the copy with delete[]; building a u16string from the bare pointer
    // relies on the closing zero.
    std::unique_ptr<char16_t[]> copy(mivo_cfstring::CopyUTF16(s));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::u16string(copy.get()), std::u16string(kUnits));

    // Each element holds one UTF-16 unit, not one code point, so the pair stays as two elements.
    // The loop runs to kUnitCount inclusive to check the closing zero as well.
    uint32_t wide[16];
    ASSERT_TRUE(mivo_cfstring::GetCharacters32(s, wide, 16));
    for (size_t i = 0; i <= kUnitCount; ++i)
        EXPECT_EQ(wide[i], uint32_t(kUnits[i])) << i;
    // Unlike GetUTF8, this form cuts: room for four gives three units and a zero, and still
    // returns true.
    ASSERT_TRUE(mivo_cfstring::GetCharacters32(s, wide, 4));
    EXPECT_EQ(wide[2], uint32_t(0x00FC));
    EXPECT_EQ(wide[3], 0u);

    // The fill makes each unit 0x5555, so the zero after the fourth unit has to come from the
    // call.
    char16_t units[5];
    std::memset(units, 0x55, sizeof units);
    mivo_cfstring::GetCharacters(s, units, 5);
    EXPECT_EQ(std::u16string(units), std::u16string(kUnits, 4));

    // The wide string also keeps one element per unit, hence nine and not eight; the euro sign is
    // at index 6.
    const std::wstring w = mivo_cfstring::ToWString(s);
    ASSERT_EQ(w.size(), kUnitCount);
    EXPECT_EQ(w[6], wchar_t(0x20AC));

    // The low byte comes first: unit 2 (0x00FC) lies at bytes 4 and 5, unit 6 (0x20AC) at 12 and
    // 13. Four zero bytes follow at 18 to 21.
    std::unique_ptr<unsigned char[]> le(mivo_cfstring::CopyUTF16LE(s));
    ASSERT_TRUE(le);
    EXPECT_EQ(le[4], 0xFC);
    EXPECT_EQ(le[5], 0x00);
    EXPECT_EQ(le[12], 0xAC);
    EXPECT_EQ(le[13], 0x20);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(le[kUnitCount * 2 + i], 0) << "room after the string";

    CQV_CFString back("");
    ASSERT_TRUE(mivo_cfstring::SetUTF16(back, kUnits));
    EXPECT_EQ(Mivo_CFStringToStdString(back), kText);
    ASSERT_TRUE(mivo_cfstring::SetUTF8(back, "abc"));
    EXPECT_EQ(Mivo_CFStringToStdString(back), "abc");

    // One length byte counts at most 255, so 256 bytes hold the longest form. Here it is 15, a
    // count of bytes and not of characters.
    unsigned char pascal[256];
    ASSERT_TRUE(mivo_cfstring::GetLengthPrefixedUTF8(s, pascal));
    EXPECT_EQ(size_t(pascal[0]), std::strlen(kText));
    EXPECT_EQ(std::memcmp(pascal + 1, kText, pascal[0]), 0);
}

TEST(Mivo_CFString, NoStringGivesEmptyResults)
{
    CQV_CFString s("x");
    s.Release();
    // The old contents serve as a marker: a refused call has to leave the buffer as it was. The 7s
    // and the 9 below do the same.
    char utf8[8] = "keep";
    EXPECT_FALSE(mivo_cfstring::GetUTF8(s, utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "keep");
    EXPECT_EQ(mivo_cfstring::CopyUTF16(s), nullptr);
    uint32_t wide[2] = {7, 7};
    EXPECT_FALSE(mivo_cfstring::GetCharacters32(s, wide, 2));
    EXPECT_EQ(wide[0], 7u);
    char16_t units[2] = {7, 7};
    mivo_cfstring::GetCharacters(s, units, 2);
    EXPECT_EQ(units[0], 7);
    EXPECT_TRUE(mivo_cfstring::ToWString(s).empty());
    EXPECT_TRUE(Mivo_CFStringToStdString(s).empty());
    // This copy differs from CopyUTF16: without a string it is not null but an empty string of one
    // zero unit.
    std::unique_ptr<unsigned char[]> le(mivo_cfstring::CopyUTF16LE(s));
    ASSERT_TRUE(le);
    EXPECT_EQ(le[0], 0);
    EXPECT_EQ(le[1], 0);
    unsigned char pascal[256] = {9};
    EXPECT_FALSE(mivo_cfstring::GetLengthPrefixedUTF8(s, pascal));
    EXPECT_FALSE(mivo_cfstring::GetLengthPrefixedUTF16(s, pascal));
    EXPECT_EQ(pascal[0], 9);
    EXPECT_FALSE(mivo_cfstring::SetUTF16(s, nullptr));
    EXPECT_FALSE(mivo_cfstring::SetUTF8(s, nullptr));
}

// The UTF-16 length-prefixed form holds what fits into 255 bytes.
TEST(Mivo_CFString, LengthPrefixedUTF16Fits)
{
    // A two-byte count and 127 units of two bytes fill the 256-byte buffer exactly. In the pair
    // case, 126 letters leave room for one more unit, which would split the pair, so the count
    // stays at 126.
    const struct {
        const char* name;
        std::u16string units;
        uint16_t count;
    } cases[] = {
        {"short", u"abc", 3},
        {"200 characters", std::u16string(200, u'a'), 127},
        {"pair across the end", std::u16string(126, u'a') + u"\U0001F600", 126},
        {"empty", u"", 0},
    };
    for (const auto& c : cases) {
        CQV_CFString s("");
        ASSERT_TRUE(mivo_cfstring::SetUTF16(s, c.units.c_str())) << c.name;
        unsigned char buffer[256] = {};
        // An empty string is reported as false, the same answer as for no string.
        EXPECT_EQ(mivo_cfstring::GetLengthPrefixedUTF16(s, buffer), c.count != 0) << c.name;
        uint16_t count = 0;
        std::memcpy(&count, buffer, sizeof count);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(std::memcmp(buffer + 2, c.units.data(), count * 2), 0) << c.name;
    }
}

} // namespace mivo_cfstring_test
