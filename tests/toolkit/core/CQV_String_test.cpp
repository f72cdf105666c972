/*
 * Drives CQV_String and the free QV_ text functions through small calls and compares the resulting
 * bytes, lengths, capacities and return values with fixed expectations. Non-ASCII text is written
 * as hex escapes, so the checks work on exact UTF-8 bytes. Several tests use table loops in which
 * a case name or input is streamed into the failure message. The tests hold no common objects, but
 * the last one switches the locale of the whole process and has to switch it back before it ends.
 */
#include "toolkit/core/CQV_String.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <string>
#include <unistd.h>

namespace {

// Turns both sides of a comparison into std::string, so EXPECT_EQ compares contents instead of
// pointers. It stops at the first NUL, and p must not be null.
std::string Bytes(const char* p)
{
    return std::string(p);
}

} // namespace

TEST(CQV_String, NullInputsGiveEmptyStringWithOneByteBuffer)
{
    CQV_String fromNull(static_cast<const char*>(nullptr));
    CQV_String fromNullWide(static_cast<const wchar_t*>(nullptr));
    CQV_String plain;
    // The list holds pointers because a list of CQV_String values would copy the strings, and the
    // checks would then look at the copies.
    for (const CQV_String* p : {&fromNull, &fromNullWide, &plain}) {
        ASSERT_NE(p->GetString(), nullptr);
        EXPECT_STREQ(p->GetString(), "");
        EXPECT_EQ(p->GetCapacity(), 1u);
    }
}

TEST(CQV_String, AssignmentReusesLargerBuffer)
{
    // Capacity counts the terminator: 6 characters need 7 bytes. The shorter "abc" leaves the 7
    // alone, and the 10 digits raise it to 11.
    CQV_String s("abcdef");
    EXPECT_EQ(s.GetCapacity(), 7u);
    EXPECT_TRUE(s.SetString("abc"));
    EXPECT_EQ(s.GetCapacity(), 7u);
    EXPECT_STREQ(s.GetString(), "abc");
    EXPECT_TRUE(s.SetString("0123456789"));
    EXPECT_EQ(s.GetCapacity(), 11u);
}

TEST(CQV_String, NullAssignmentsKeepOrEmpty)
{
    // A null source is reported as false in two ways: SetString leaves the old text in place,
    // while SetStringOrEmpty clears it. Callers that ignore the result therefore end up with
    // different contents.
    CQV_String s("keep");
    EXPECT_FALSE(s.SetString(nullptr));
    EXPECT_STREQ(s.GetString(), "keep");
    EXPECT_FALSE(s.SetString(nullptr, 3));
    EXPECT_STREQ(s.GetString(), "keep");
    EXPECT_FALSE(s.SetStringOrEmpty(nullptr));
    EXPECT_STREQ(s.GetString(), "");
    // The second argument limits how many bytes are taken, so 3 of the 6 characters arrive and a
    // terminator is added after them.
    EXPECT_TRUE(s.SetString("abcdef", 3));
    EXPECT_STREQ(s.GetString(), "abc");
}

TEST(CQV_String, SelfAssignmentAndCopiesAreDeep)
{
    CQV_String a("text");
    // Source and target are one object here. An assignment that let go of its buffer before
    // copying would lose the text.
    const CQV_String& same = a;
    a = same;
    EXPECT_STREQ(a.GetString(), "text");
    CQV_String b(a);
    b.MakeUpper();
    EXPECT_STREQ(a.GetString(), "text");
    EXPECT_STREQ(b.GetString(), "TEXT");
    // Assigning a tail of the string's own buffer.
    EXPECT_TRUE(a.SetString(a.GetString() + 2));
    // Source and target overlap: the text starts 2 bytes into the buffer being overwritten, so
    // "text" has to become "xt" without the source being freed or clobbered first.
    EXPECT_STREQ(a.GetString(), "xt");
}

// Regression: appending after a shorter assignment brought back the stale
// bytes of the old, longer text.
TEST(CQV_String, AppendBytesAppendsAfterTheRealContent)
{
    // After "abc" the capacity is still that of "abcdef", so old bytes may remain behind the new
    // terminator. The append has to start at offset 3, not 6, which gives 3 + 2 = 5 bytes.
    CQV_String s("abcdef");
    s.SetString("abc");
    EXPECT_TRUE(s.AppendBytes("xy", 2));
    EXPECT_EQ(s.GetByteCount(), 5u);
    EXPECT_EQ(std::string(s.GetString(), s.GetByteCount()), "abcxy");
    EXPECT_FALSE(s.AppendBytes(nullptr, 1));
}

// Short texts are kept in the object and longer ones on the heap: moving across that
// line, by assignment, appending or copying, keeps the text and the reported capacity.
TEST(CQV_String, TextsAcrossTheInlineLimitKeepContentAndCapacity)
{
    // Lengths 14 to 17 go one byte at a time so that neither side of the storage change is
    // skipped; 0 and 1 cover the smallest texts and 40 a clearly long one.
    for (size_t n : {0u, 1u, 14u, 15u, 16u, 17u, 40u}) {
        const std::string text(n, 'a');
        CQV_String s;
        ASSERT_TRUE(s.SetString(text.c_str()));
        EXPECT_EQ(std::string(s.GetString()), text) << n;
        EXPECT_EQ(s.GetCapacity(), n > 0 ? n + 1 : 1u) << n;
        const CQV_String copy(s);
        EXPECT_EQ(std::string(copy.GetString()), text) << n;
        // Different addresses show that the copy has its own storage. The last check of the loop
        // relies on this: the copy must still hold the first text after s has been rewritten.
        EXPECT_NE(copy.GetString(), s.GetString()) << n;

        // Growing by appending, from this length to well past the limit.
        std::string expected = text;
        for (int i = 0; i < 30; ++i) {
            // The appended letters run from 'b' to 'u' and then repeat, so they differ from the
            // 'a' filling and a lost or misplaced byte shows.
            const char c = static_cast<char>('b' + i % 20);
            ASSERT_TRUE(s.AppendBytes(&c, 1));
            expected += c;
        }
        EXPECT_EQ(std::string(s.GetString(), s.GetByteCount()), expected) << n;
        // Only a lower bound is checked, because appending may reserve more than it needs at the
        // moment, unlike the exact capacity after SetString above.
        EXPECT_GE(s.GetCapacity(), expected.size() + 1) << n;

        // A tail of the own text, then a short text after a long one.
        ASSERT_TRUE(s.SetString(s.GetString() + 20));
        // Offset 20 lies inside the text even for n = 0, since 30 bytes were appended by then.
        EXPECT_EQ(std::string(s.GetString()), expected.substr(20)) << n;
        ASSERT_TRUE(s.SetString("xy"));
        EXPECT_STREQ(s.GetString(), "xy");
        EXPECT_STREQ(copy.GetString(), text.c_str());
    }
}

TEST(CQV_String, AppendBytesBuildsNulSeparatedLists)
{
    CQV_String list("Images");
    // The count of 1 takes the terminator of the empty literal as data, which ends "Images". The
    // counts 6 and 5 below likewise include the terminators of "*.png" and "Text".
    list.AppendBytes("", 1);
    list.AppendBytes("*.png", 6);
    list.AppendBytes("Text", 5);
    const char expected[] = "Images\0*.png\0Text\0";
    // The list holds 6+1 + 5+1 + 4+1 = 18 bytes. The array has one more, the literal's own
    // terminator, and the memcmp covers that too, so the list must be terminated behind its last
    // entry.
    ASSERT_EQ(list.GetByteCount(), sizeof expected - 1);
    EXPECT_EQ(memcmp(list.GetString(), expected, sizeof expected), 0);
    // GetLength stops at the first NUL and sees only "Images", while GetByteCount covers the whole
    // list. Code that handles such lists must use the byte count.
    EXPECT_EQ(list.GetLength(), 6u);
}

TEST(CQV_String, FormatNeverCutsLongTexts)
{
    CQV_String s;
    std::string longText(300, 'x');
    EXPECT_TRUE(s.Format("%s", longText.c_str()));
    EXPECT_EQ(s.GetLength(), 300u);
    EXPECT_EQ(std::string(s.GetString()), longText);
    // Format replaces the text instead of adding to it: nothing of the 300 characters is left.
    EXPECT_TRUE(s.Format("%d-%s", 7, "a"));
    EXPECT_STREQ(s.GetString(), "7-a");
}

TEST(CQV_String, SetNumbers)
{
    // A width or precision of 0 counts as not given, but the pair decides the format. With a width
    // alone the value is rounded to no decimals, so 3.14159 in 6 columns is five blanks and a 3.
    // With neither, six decimals come out.
    struct Case
    {
        const char* name;
        double value;
        int width;
        int precision;
        const char* expected;
    } cases[] = {
        {"precision only", 3.14159, 0, 2, "3.14"},
        {"width only means no decimals", 3.14159, 6, 0, "     3"},
        {"both", 3.14159, 6, 2, "  3.14"},
        {"neither", 2.5, 0, 0, "2.500000"},
    };
    for (const Case& c : cases) {
        CQV_String s;
        EXPECT_TRUE(s.SetDouble(c.value, c.width, c.precision)) << c.name;
        EXPECT_STREQ(s.GetString(), c.expected) << c.name;
        // The buffer version must give the same text as the member function for the same
        // arguments.
        char buf[32];
        EXPECT_TRUE(QV_FormatDouble(buf, sizeof buf, c.value, c.width, c.precision)) << c.name;
        EXPECT_STREQ(buf, c.expected) << c.name;
    }
    CQV_String s;
    s.SetInt(-42);
    EXPECT_STREQ(s.GetString(), "-42");
    // This value is above 2147483647, so passing it through a signed 32-bit integer would print a
    // negative number.
    s.SetUInt(4000000000u);
    EXPECT_STREQ(s.GetString(), "4000000000");
}

// Regression: the buffer formatters wrote past a caller buffer that was too small.
TEST(CQV_String, BufferFormattersRespectTheCallerSize)
{
    char buf[8];
    // The 'Z' bytes are markers. The calls are told the size is 4 although the array has 8 bytes,
    // so a write past the stated size changes buf[4] without leaving the array.
    memset(buf, 'Z', sizeof buf);
    EXPECT_FALSE(QV_FormatToBuffer(buf, 4, "%s", "too long"));
    EXPECT_EQ(buf[4], 'Z');
    // Seven digits and the terminator fill the 8 bytes exactly, so a size check that is off by one
    // would refuse this call.
    EXPECT_TRUE(QV_FormatToBuffer(buf, sizeof buf, "%d", 1234567));
    EXPECT_STREQ(buf, "1234567");
    memset(buf, 'Z', sizeof buf);
    EXPECT_FALSE(QV_FormatDouble(buf, 4, 123.456, 0, 2));
    EXPECT_EQ(buf[4], 'Z');
    EXPECT_FALSE(QV_FormatMilliseconds(buf, 4, 999));
    // The result is the length of the whole number, not of what was stored: 6 is returned while
    // only "123" and a terminator fit. A result equal to or above the buffer size thus means the
    // text was cut.
    EXPECT_EQ(QV_IntToString(123456, buf, 4), 6);
    EXPECT_STREQ(buf, "123");
}

TEST(CQV_String, FormatMilliseconds)
{
    // Hundredths are cut, not rounded: 999 ms gives 00.99, where rounding would carry into the
    // next second. 61234 ms is 1 min, 1 s and 234 ms, shown as 01:01.23. Minutes are not turned
    // into hours, so 6000000 ms gives 100:00.00.
    struct Case
    {
        long t;
        const char* expected;
    } cases[] = {
        {0, "00:00.00"},      {999, "00:00.99"},      {59999, "00:59.99"},
        {60000, "01:00.00"},  {61234, "01:01.23"},    {6000000, "100:00.00"},
    };
    for (const Case& c : cases) {
        char buf[32];
        EXPECT_TRUE(QV_FormatMilliseconds(buf, sizeof buf, c.t)) << c.t;
        EXPECT_STREQ(buf, c.expected) << c.t;
    }
}

TEST(CQV_String, CompareAndTruth)
{
    CQV_String s("abc");
    // The second argument asks for a case-sensitive comparison when true.
    EXPECT_TRUE(s.IsEqual("ABC", false));
    EXPECT_FALSE(s.IsEqual("ABC", true));
    EXPECT_TRUE(s.IsEqual(CQV_String("abc")));
    EXPECT_TRUE(s.IsEqual(L"ABC", false));
    CQV_String empty;
    // A null pointer counts as equal to an empty string.
    EXPECT_TRUE(empty.IsEqual(static_cast<const char*>(nullptr)));
    // Only the word "true" is tried here, in mixed case; other affirmative words such as "yes" do
    // not count, and null is false.
    EXPECT_TRUE(CQV_String("TrUe").IsTrue());
    EXPECT_FALSE(CQV_String("yes").IsTrue());
    EXPECT_FALSE(QV_IsTrueText(nullptr));
}

TEST(CQV_String, Editing)
{
    CQV_String s("name.txt");
    EXPECT_FALSE(s.RemoveSuffix("name.txt")); // must be longer than the suffix
    EXPECT_STREQ(s.GetString(), "name.txt");
    EXPECT_TRUE(s.RemoveSuffix(".txt"));
    EXPECT_STREQ(s.GetString(), "name");
    EXPECT_FALSE(s.RemoveSuffix(".txt"));

    s.SetString("abcdef");
    s.DeleteLeft(2);
    EXPECT_STREQ(s.GetString(), "cdef");
    s.DeleteRight(1);
    EXPECT_STREQ(s.GetString(), "cde");
    // Deleting more than is there empties the string; the count is limited to the 3 characters
    // left.
    s.DeleteRight(10);
    EXPECT_STREQ(s.GetString(), "");
    s.SetString("abc");
    s.DeleteLeft(3);
    EXPECT_STREQ(s.GetString(), "");

    s.SetString("ab");
    s.Append("cd");
    s.Append(CQV_String("ef"));
    EXPECT_STREQ(s.GetString(), "abcdef");
    // The source is the string that grows. Its length and bytes must be settled before the buffer
    // changes, or the copy would read moved or already extended text.
    s.Append(s);
    EXPECT_STREQ(s.GetString(), "abcdefabcdef");

    // The last two bytes are one UTF-8 letter with an accent. Case changes touch ASCII letters
    // only, so these bytes must come through both calls unchanged; altering them singly could
    // break the sequence.
    s.SetString("MiXed \xC3\x84");
    s.MakeLower();
    EXPECT_EQ(Bytes(s.GetString()), "mixed \xC3\x84");
    s.MakeUpper();
    EXPECT_EQ(Bytes(s.GetString()), "MIXED \xC3\x84");
}

TEST(CQV_String, Trim)
{
    struct Case
    {
        const char* input;
        const char* expected;
    } cases[] = {
        {"   ", ""}, {"", ""}, {" \t a b \r\n", "a b"}, {"x", "x"}, {"x  ", "x"}, {"\n\vx", "x"},
    };
    for (const Case& c : cases) {
        CQV_String s(c.input);
        s.Trim();
        // The quotes around the input make blanks visible in a failure message.
        EXPECT_STREQ(s.GetString(), c.expected) << '"' << c.input << '"';
        EXPECT_EQ(QV_TrimToStdString(c.input), c.expected);
    }
    EXPECT_EQ(QV_TrimToStdString(nullptr), "");
}

TEST(CQV_String, ReplaceNonPrintable)
{
    // The input probes both ends of the kept range: '!' and '}' stay, while the blank just below
    // and '~' just above are replaced. Replacement goes byte by byte, so the two-byte letter gives
    // two underscores, and with 0x7F and 0x01 that makes four in a row.
    CQV_String s("a b~c\x7f\x01\xC3\xA9}!");
    s.ReplaceNonPrintable('_');
    EXPECT_STREQ(s.GetString(), "a_b_c____}!");
}

TEST(CQV_String, DupValidUtf8)
{
    // The bytes EF BF BD are U+FFFD, the replacement character. One of them stands for a whole bad
    // sequence, not for each byte: the four bytes from F4 on give a single one. Literals are split
    // before "b" because a hex escape would otherwise take the b as another digit.
    struct Case
    {
        const char* name;
        const char* input;
        const char* expected;
    } cases[] = {
        {"valid text unchanged", "a\xC3\xA9z", "a\xC3\xA9z"},
        {"invalid lead byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"overlong form", "a\xC0\xAF" "b", "a\xEF\xBF\xBD" "b"},
        {"surrogate", "a\xED\xA0\x80" "b", "a\xEF\xBF\xBD" "b"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", "a\xEF\xBF\xBD" "b"},
        // Regression: a sequence cut by the end of the text emptied the whole result.
        {"cut at the end", "a\xE2\x82", "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        CQV_String s(c.input);
        char* p = s.DupValidUtf8();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Bytes(p), Bytes(c.expected)) << c.name;
        // The caller owns the returned array, which has to be released with delete[].
        delete[] p;
    }
}

TEST(CQV_String, WideAndUtf16Conversions)
{
    // On Linux a wchar_t has 32 bits, so the emoji is one element here. GetWString still returns
    // UTF-16 units, one in each wchar_t: six for the letters and the blank, two for the emoji. Its
    // size can therefore differ from that of the source literal.
    CQV_String s(L"Gr\u00FC\u00DFe \U0001F600");
    EXPECT_EQ(Bytes(s.GetString()), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    std::wstring w = s.GetWString();
    ASSERT_EQ(w.size(), 8u); // the emoji is two UTF-16 units
    EXPECT_EQ(w[2], L'\u00FC');
    EXPECT_EQ(static_cast<unsigned>(w[6]), 0xD83Du);

    char16_t* pUnits = s.CreateUniChars();
    EXPECT_EQ(std::u16string(pUnits), u"Gr\u00FC\u00DFe \U0001F600");
    delete[] pUnits;

    CQV_String back;
    EXPECT_TRUE(back.SetUniChars(u"\u00E9t\u00E9"));
    EXPECT_EQ(Bytes(back.GetString()), "\xC3\xA9t\xC3\xA9");
    // Null is a valid way to empty the string here and gives true, unlike SetString and
    // SetCFString, which return false for it.
    EXPECT_TRUE(back.SetUniChars(nullptr));
    EXPECT_STREQ(back.GetString(), "");

    EXPECT_EQ(QV_Utf8ToWString("\xC3\xA9"), std::wstring(L"\u00E9"));
    EXPECT_EQ(QV_WCharToString(L"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(QV_WStringToString(L"ok"), "ok");
}

TEST(CQV_String, PlatformStringValues)
{
    // The caller holds a reference of its own: ref is used again after the holder is gone and
    // released at the end, so the holder must not use up that reference.
    QV_StringRef ref = QV_CreateCFString("h\xC3\xA9llo");
    ASSERT_NE(ref, nullptr);
    {
        CQV_CFString holder(ref);
        // The length is 5 although the UTF-8 form has 6 bytes, so it must not be used to size a
        // UTF-8 buffer.
        EXPECT_EQ(holder.GetLength(), 5u);
        EXPECT_EQ(holder.GetUtf8String(), "h\xC3\xA9llo");
        char small[4];
        EXPECT_FALSE(holder.GetCString(small, sizeof small));
        char ascii[16];
        // The accented letter has no ASCII form, so the conversion fails although the buffer is
        // large enough. In Latin-1 it is the single byte E9.
        EXPECT_FALSE(holder.GetCString(ascii, sizeof ascii, kQV_EncodingASCII));
        char latin[16];
        EXPECT_TRUE(holder.GetCString(latin, sizeof latin, kQV_EncodingISOLatin1));
        EXPECT_EQ(Bytes(latin), "h\xE9llo");
        // One length byte and at most 255 bytes of text make 256. The length counts encoded bytes,
        // hence 6 for this text.
        unsigned char pascal[256];
        EXPECT_TRUE(holder.GetLengthPrefixedString(pascal));
        EXPECT_EQ(pascal[0], 6);
    }
    CQV_String s;
    EXPECT_TRUE(s.SetCFString(ref));
    EXPECT_EQ(Bytes(s.GetString()), "h\xC3\xA9llo");
    EXPECT_FALSE(s.SetCFString(nullptr));
    QV_ReleaseStringRef(ref);

    // Invalid UTF-8 makes no value.
    EXPECT_EQ(QV_CreateCFString("a\xFF"), nullptr);
    CQV_CFString empty(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetStdString(), "");
    // The two copying calls treat an empty value differently: CreateUniChars gives null, while
    // CreateUTF16Copy gives an array holding just a two-byte terminator, which still has to be
    // freed.
    EXPECT_EQ(empty.CreateUniChars(), nullptr);
    unsigned char* pCopy = empty.CreateUTF16Copy();
    EXPECT_EQ(pCopy[0], 0);
    EXPECT_EQ(pCopy[1], 0);
    delete[] pCopy;

    // The first byte says how many follow, so the 'x' after "abc" must be ignored; there is no
    // terminator to stop at.
    const unsigned char prefixed[] = {3, 'a', 'b', 'c', 'x'};
    CQV_CFString fromPascal(prefixed);
    EXPECT_EQ(fromPascal.GetStdString(), "abc");

    wchar_t wide[4];
    QV_StringRef two = QV_CreateCFStringFromWide(L"xyz");
    // The 2 counts characters without the terminator: "xy" is stored plus a closing zero, so the
    // array needs at least 3 elements. Text that does not fit is cut and the call still returns
    // true.
    EXPECT_TRUE(QV_CFStringToWide(two, wide, 2));
    EXPECT_EQ(std::wstring(wide), L"xy");
    char utf8[8];
    EXPECT_TRUE(QV_CFStringToUtf8(two, utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "xyz");
    EXPECT_FALSE(QV_CFStringToUtf8(nullptr, utf8, sizeof utf8));
    QV_ReleaseStringRef(two);
    EXPECT_STREQ(QV_GetTextEncodingName(), L"UTF-8");
    EXPECT_EQ(QV_GetTextEncoding(), kQV_EncodingUTF8);
    EXPECT_EQ(QV_GetFileTextEncoding(), kQV_EncodingUTF8);
}

TEST(CQV_String, NumberParsers)
{
    EXPECT_EQ(QV_StrToLong("42abc"), 42);
    // The plain parser reads decimal only and stops at the 'x', leaving 0. The Auto versions
    // choose the base by prefix, so "010" is octal and gives 8.
    EXPECT_EQ(QV_StrToLong("0x10"), 0);
    EXPECT_EQ(QV_StrToLongAuto("0x10"), 16);
    EXPECT_EQ(QV_StrToLongAuto("010"), 8);
    EXPECT_EQ(QV_StrToULong("7"), 7u);
    EXPECT_EQ(QV_StrToULongAuto("0X1f"), 31u);
    EXPECT_EQ(QV_HexToLong("ff"), 255);
    EXPECT_EQ(QV_HexToULong("FF"), 255u);
    long out = 0;
    EXPECT_EQ(QV_AToL("-12", &out), -12);
    EXPECT_EQ(out, -12);
    EXPECT_EQ(QV_WStrToLong(L"33", &out), 33);
    EXPECT_EQ(out, 33);
    EXPECT_EQ(QV_WStrToULong(L"9"), 9u);
    EXPECT_EQ(QV_StrToLong(nullptr), 0);
    EXPECT_DOUBLE_EQ(QV_StrToDouble("1.5e2"), 150.0);
    double d = 0;
    EXPECT_DOUBLE_EQ(QV_StrToDoubleOut("-0.25", &d), -0.25);
    EXPECT_DOUBLE_EQ(d, -0.25);
    EXPECT_FLOAT_EQ(QV_StrToFloat("2.5"), 2.5f);
    EXPECT_DOUBLE_EQ(QV_WStrToDouble(L"3.75"), 3.75);
    EXPECT_FLOAT_EQ(QV_WStrToFloat(L"0.5"), 0.5f);
    // The member function picks the base by prefix as the Auto parsers do; the plain decimal
    // parser would give 0 here.
    EXPECT_EQ(CQV_String("0x20").ToLong(), 32);
    EXPECT_EQ(CQV_String("12").ToULong(), 12u);
    EXPECT_DOUBLE_EQ(CQV_String("6.25").ToDouble(), 6.25);
    char* pEnd = nullptr;
    const char* text = "  -1.25e1mm";
    EXPECT_DOUBLE_EQ(QV_StrToDoubleC(text, &pEnd), -12.5);
    // Two blanks and the seven characters of "-1.25e1" are consumed, so the end pointer rests on
    // the unit "mm" at offset 9.
    EXPECT_EQ(pEnd, text + 9);
    EXPECT_DOUBLE_EQ(QV_StrToDoubleC(nullptr, &pEnd), 0.0);
    // Hexadecimal floating point is understood: 1.5 times 2 to the power 1 is 3.
    EXPECT_DOUBLE_EQ(QV_StrToDoubleC("0x1.8p1"), 3.0);
    char buf[256];
    EXPECT_EQ(QV_IntToString256(-7, buf), 2);
    EXPECT_STREQ(buf, "-7");
    EXPECT_EQ(QV_UIntToString(7u, buf, sizeof buf), 1);
}

TEST(CQV_String, AsciiHelpers)
{
    EXPECT_EQ(QV_AsciiToLower('Q'), 'q');
    // Codes outside ASCII pass through unchanged, whatever letter they mean in some 8-bit
    // encoding.
    EXPECT_EQ(QV_AsciiToLower(0xC4), 0xC4);
    EXPECT_EQ(QV_AsciiToUpper('q'), 'Q');
    EXPECT_EQ(QV_AsciiDigitValue('7'), 7);
    EXPECT_EQ(QV_AsciiDigitValue('a'), -1);
    EXPECT_EQ(QV_AsciiHexDigitValue('b'), 11);
    EXPECT_EQ(QV_AsciiHexDigitValue('F'), 15);
    EXPECT_EQ(QV_AsciiHexDigitValue('g'), -1);
    EXPECT_EQ(QV_AsciiStrCaseCmp("Hello", "hELLO"), 0);
    EXPECT_LT(QV_AsciiStrCaseCmp("abc", "abd"), 0);
    EXPECT_GT(QV_AsciiStrCaseCmp("b", "A"), 0);
    // With a null argument the result is 0, the same as for equal texts, so callers that must tell
    // the two apart have to test for null themselves.
    EXPECT_EQ(QV_AsciiStrCaseCmp(nullptr, "x"), 0);
    EXPECT_EQ(QV_AsciiStrNCaseCmp("abcX", "ABCy", 3), 0);
    EXPECT_NE(QV_AsciiStrNCaseCmp("abcX", "ABCy", 4), 0);
}

// Number texts must not follow the user's locale: project files written under
// a comma-decimal locale would otherwise not read back.
TEST(CQV_String, NumbersIgnoreACommaDecimalLocale)
{
    // The install script generates the locale; building one here is the slow
    // fallback for machines set up otherwise.
    std::string dir;
    // A null result means the locale is not installed. When it is installed, dir stays empty and
    // the cleanup at the end has nothing to remove.
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) {
        // mkdtemp writes the final name into its argument, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/mivora-locale-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        const std::string out = dir + "/de_DE.UTF-8";
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
        if (system(cmd.c_str()) != 0 || !std::filesystem::exists(out)) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "no comma-decimal locale can be made here";
        }
        // glibc looks for locales in the directory named by LOCPATH, so it must be set before
        // setlocale is tried again.
        setenv("LOCPATH", dir.c_str(), 1);
        if (!setlocale(LC_ALL, "de_DE.UTF-8")) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "the comma-decimal locale did not load";
        }
    }
    char check[32];
    snprintf(check, sizeof check, "%.1f", 1.5);
    EXPECT_STREQ(check, "1,5"); // the locale really is in force

    CQV_String s;
    s.SetDouble(3.14159, 0, 2);
    EXPECT_STREQ(s.GetString(), "3.14");
    s.Format("%.3f", 0.5);
    EXPECT_STREQ(s.GetString(), "0.500");
    char buf[32];
    QV_FormatDouble(buf, sizeof buf, 2.25, 0, 2);
    EXPECT_STREQ(buf, "2.25");
    EXPECT_DOUBLE_EQ(QV_StrToDouble("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(QV_StrToDoubleC("2.75"), 2.75);
    EXPECT_DOUBLE_EQ(QV_WStrToDouble(L"4.5"), 4.5);
    EXPECT_DOUBLE_EQ(CQV_String("0.125").ToDouble(), 0.125);

    // The locale belongs to the process, so later tests would otherwise run with decimal commas.
    // Since the locale took effect only EXPECT checks were used, which do not leave the test on
    // failure, so this line is reached.
    setlocale(LC_ALL, "C");
    if (!dir.empty()) {
        unsetenv("LOCPATH");
        std::filesystem::remove_all(dir);
    }
}
