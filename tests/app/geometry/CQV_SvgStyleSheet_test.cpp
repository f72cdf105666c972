/*
 * Feeds CSS text to a style sheet, parses it and looks the declarations up again by class name.
 * Text is collected with Begin and Append, and Parse turns it into entries of m_Classes and
 * releases the buffer. Lookup returns one class's declarations as written, or an empty string if
 * there are none. LookupClasses takes a space-separated list and returns the joined declarations,
 * or null if no name matches.
 */
#include "app/geometry/CQV_SvgStyleSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qvsvgparser::CQV_SvgStyleSheet;

// A failed assertion in here returns from this helper only, so the calling test goes on with text
// that was never parsed.
void Feed(CQV_SvgStyleSheet& sheet, const std::string& text)
{
    sheet.Begin();
    ASSERT_EQ(sheet.Append(text.data(), int64_t(text.size())), 0);
    sheet.Parse();
}

TEST(SvgStyleSheet, Rules)
{
    struct Case {
        std::string name;
        std::string css;
        std::string cls;
        std::string expected;
    };
    // A selector's first dot is not part of its key, while element names are stored as they are:
    // ".a" is found as "a", "rect" as "rect", and "..h" as ".h".
    const std::vector<Case> cases = {
        {"plain rule", ".red{fill:#ff0000;stroke:none}", "red", "fill:#ff0000;stroke:none"},
        {"declarations keep their spaces", ".a { stroke-width : 2 }", "a", " stroke-width : 2 "},
        {"comment between name and brace", ".b/* note */{fill:blue}", "b", "fill:blue"},
        {"comment after whitespace", ".b /* note */ {fill:blue}", "b", "fill:blue"},
        {"comment inside the declarations", ".c{fill:/*x*/red}", "c", "fill:red"},
        {"single slash kept once", ".d{font:12px/1.5 serif}", "d", "font:12px/1.5 serif"},
        {"later rule replaces", ".e{fill:red}.e{fill:green}", "e", "fill:green"},
        // Fault: the comma stayed with the word it touched, so ".f, .g" styled only g
        // and ".f,.g" nothing.
        {"selector list, last", ".f, .g{fill:red}", "g", "fill:red"},
        {"selector list, first", ".f, .g{fill:red}", "f", "fill:red"},
        {"selector list without spaces", ".f,.g{fill:red}", "f", "fill:red"},
        {"selector list without spaces, last", ".f,.g{fill:red}", "g", "fill:red"},
        {"doubled dot loses only the first", "..h{fill:red}", ".h", "fill:red"},
        {"element selector kept as it stands", "rect{fill:red}", "rect", "fill:red"},
        {"unfinished rule stores nothing", ".i{fill:red", "i", ""},
        {"unterminated comment keeps earlier rules", ".j{fill:red} /* .k{fill:blue}", "j", "fill:red"},
        {"unterminated comment drops later text", ".j{fill:red} /* .k{fill:blue}", "k", ""},
        {"newlines and tabs end the selector", ".l\n{\n\tfill : red ;\n}", "l", "\n\tfill : red ;\n"},
    };
    for (const Case& c : cases) {
        // A new sheet for each case keeps rules of one row from answering the lookup of another.
        CQV_SvgStyleSheet sheet(nullptr);
        Feed(sheet, c.css);
        EXPECT_EQ(sheet.Lookup(c.cls.c_str()), c.expected) << c.name;
    }
}

TEST(SvgStyleSheet, BraceInsideDeclarationsIsText)
{
    CQV_SvgStyleSheet sheet(nullptr);
    Feed(sheet, "rect{stroke-width:0.5 {fill:red}}");
    // The first "}" ends the rule; the "." of 0.5 starts no name.
    EXPECT_EQ(sheet.Lookup("rect"), "stroke-width:0.5 {fill:red");
    EXPECT_EQ(sheet.Lookup("5"), "");
    // One entry in total shows that the second closing brace, left over after the rule, stores
    // nothing.
    EXPECT_EQ(sheet.m_Classes.size(), 1u);
}

TEST(SvgStyleSheet, LookupClassesJoinsEveryNamedClass)
{
    CQV_SvgStyleSheet sheet(nullptr);
    Feed(sheet, ".cut{stroke:red} .draw{ fill : blue }");
    // Each class adds its declarations plus a semicolon. The space after the first semicolon is
    // the one that opens the declarations of "draw".
    EXPECT_STREQ(sheet.LookupClasses("cut draw"), "stroke:red; fill : blue ;");
    EXPECT_STREQ(sheet.LookupClasses("  cut  "), "stroke:red;");
    EXPECT_EQ(sheet.LookupClasses("none"), nullptr);
    EXPECT_EQ(sheet.LookupClasses(""), nullptr);
    EXPECT_EQ(sheet.LookupClasses(nullptr), nullptr);
    // A second style element's rule for the same class replaces the first.
    Feed(sheet, ".cut{stroke:green}");
    EXPECT_STREQ(sheet.LookupClasses("cut"), "stroke:green;");
}

TEST(SvgStyleSheet, UnterminatedCommentReleasesTheText)
{
    // Fault: the text stayed allocated after a comment that never ended.
    CQV_SvgStyleSheet sheet(nullptr);
    Feed(sheet, ".a{fill:red} /* never closed .b{fill:blue}");
    EXPECT_EQ(sheet.m_pText, nullptr);
    EXPECT_EQ(sheet.m_nCapacity, 0);
    EXPECT_EQ(sheet.m_nStatus, 1);
    // The rule for "b" lies inside the open comment, so that name adds neither text nor a stray
    // semicolon.
    EXPECT_STREQ(sheet.LookupClasses("a b"), "fill:red;");
    // A data URL's "/" opens no comment.
    Feed(sheet, ".p{fill:url(data:image/png;base64,\\/*AAA)} .q{fill:red}");
    // Had the slash and star in the URL opened a comment, it would have run to the end of the text
    // and swallowed the rule for "q".
    EXPECT_NE(sheet.LookupClasses("q"), nullptr);
}

TEST(SvgStyleSheet, LookupMissingOrNull)
{
    CQV_SvgStyleSheet sheet(nullptr);
    Feed(sheet, ".a{fill:red}");
    EXPECT_EQ(sheet.Lookup("zzz"), "");
    EXPECT_EQ(sheet.Lookup(nullptr), "");
}

TEST(SvgStyleSheet, AppendGrowsAndParseReleases)
{
    int owner = 0;
    CQV_SvgStyleSheet sheet(&owner);
    EXPECT_EQ(sheet.m_pOwner, &owner);
    EXPECT_EQ(sheet.m_pText, nullptr);
    sheet.Begin();
    EXPECT_EQ(sheet.m_nCapacity, 512);
    std::string rules;
    // Ten rules of 17 characters and ninety of 18 make 1790 in all, well past the initial capacity
    // of 512.
    for (int i = 0; i < 100; ++i)
        rules += ".c" + std::to_string(i) + "{fill:#" + std::to_string(100000 + i) + "}";
    // Feed in pieces so that the buffer has to grow several times.
    for (size_t pos = 0; pos < rules.size(); pos += 300) {
        const std::string piece = rules.substr(pos, 300);
        ASSERT_EQ(sheet.Append(piece.data(), int64_t(piece.size())), 0);
    }
    EXPECT_EQ(sheet.m_nLength, int64_t(rules.size()));
    EXPECT_GE(sheet.m_nCapacity, sheet.m_nLength);
    // The text must stay null-terminated after growing, which takes one byte beyond m_nLength.
    EXPECT_EQ(std::strlen(sheet.m_pText.get()), rules.size());
    sheet.Parse();
    EXPECT_EQ(sheet.m_pText, nullptr);
    EXPECT_EQ(sheet.m_nCapacity, 0);
    EXPECT_EQ(sheet.m_Classes.size(), 100u);
    EXPECT_EQ(sheet.Lookup("c42"), "fill:#100042");
}

TEST(SvgStyleSheet, AppendWithoutBeginAndBadArguments)
{
    CQV_SvgStyleSheet sheet(nullptr);
    EXPECT_EQ(sheet.Append(".a{x:y}", 7), 0);
    // Null text and a negative length count as nothing to add and report success. Only a length
    // too large to hold gives -1, and it has to be refused before any copying, since ".b" is far
    // shorter than the length claimed.
    EXPECT_EQ(sheet.Append(nullptr, 5), 0);
    EXPECT_EQ(sheet.Append(".b", -3), 0);
    EXPECT_EQ(sheet.Append(".b", INT64_MAX), -1);
    sheet.Parse();
    // The rule collected before the three odd calls is still there, so none of them disturbed the
    // buffer.
    EXPECT_EQ(sheet.Lookup("a"), "x:y");
    sheet.Parse();  // nothing collected: nothing changes
    EXPECT_EQ(sheet.Lookup("a"), "x:y");
}

}  // namespace
