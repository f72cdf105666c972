#include "app/geometry/CQV_SvgStyleSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qvsvgparser::CQV_SvgStyleSheet;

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
    const std::vector<Case> cases = {
        {"plain rule", ".red{fill:#ff0000;stroke:none}", "red", "fill:#ff0000;stroke:none"},
        {"spaces around the colon dropped", ".a { stroke-width : 2 }", "a", "stroke-width:2"},
        {"comment between name and brace", ".b/* note */{fill:blue}", "b", "fill:blue"},
        {"comment after whitespace", ".b /* note */ {fill:blue}", "b", "fill:blue"},
        {"comment inside the declarations", ".c{fill:/*x*/red}", "c", "fill:red"},
        {"single slash kept once", ".d{font:12px/1.5 serif}", "d", "font:12px/1.5serif"},
        {"later rule replaces", ".e{fill:red}.e{fill:green}", "e", "fill:green"},
        {"only the last of a selector list", ".f, .g{fill:red}", "g", "fill:red"},
        {"first of a selector list gets nothing", ".f, .g{fill:red}", "f", ""},
        {"doubled dot loses one", "..h{fill:red}", "h", "fill:red"},
        {"element selector stores nothing", "rect{fill:red}", "rect", ""},
        {"unfinished rule stores nothing", ".i{fill:red", "i", ""},
        {"unterminated comment keeps earlier rules", ".j{fill:red} /* .k{fill:blue}", "j", "fill:red"},
        {"unterminated comment drops later text", ".j{fill:red} /* .k{fill:blue}", "k", ""},
        {"newlines and tabs are whitespace", ".l\n{\n\tfill : red ;\n}", "l", "fill:red;"},
    };
    for (const Case& c : cases) {
        CQV_SvgStyleSheet sheet(nullptr);
        Feed(sheet, c.css);
        EXPECT_EQ(sheet.Lookup(c.cls.c_str()), c.expected) << c.name;
    }
}

TEST(SvgStyleSheet, DecimalInAnElementRuleStartsAName)
{
    CQV_SvgStyleSheet sheet(nullptr);
    Feed(sheet, "rect{stroke-width:0.5 {fill:red}}");
    // The "." of 0.5 starts the name "5", which then receives the braces after it.
    EXPECT_EQ(sheet.Lookup("5"), "fill:red");
    EXPECT_EQ(sheet.m_Classes.size(), 1u);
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
    for (int i = 0; i < 100; ++i)
        rules += ".c" + std::to_string(i) + "{fill:#" + std::to_string(100000 + i) + "}";
    // Feed in pieces so that the buffer has to grow several times.
    for (size_t pos = 0; pos < rules.size(); pos += 300) {
        const std::string piece = rules.substr(pos, 300);
        ASSERT_EQ(sheet.Append(piece.data(), int64_t(piece.size())), 0);
    }
    EXPECT_EQ(sheet.m_nLength, int64_t(rules.size()));
    EXPECT_GE(sheet.m_nCapacity, sheet.m_nLength);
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
    EXPECT_EQ(sheet.Append(nullptr, 5), 0);
    EXPECT_EQ(sheet.Append(".b", -3), 0);
    EXPECT_EQ(sheet.Append(".b", INT64_MAX), -1);
    sheet.Parse();
    EXPECT_EQ(sheet.Lookup("a"), "x:y");
    sheet.Parse();  // nothing collected: nothing changes
    EXPECT_EQ(sheet.Lookup("a"), "x:y");
}

}  // namespace
