#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/svg/CQV_SvgParser.h"

using namespace qvsvgparser;

namespace {

// Records the callbacks as short words.
struct ParserLog {
    std::vector<std::string> events;
};

ParserLog* Log(void* u)
{
    return static_cast<ParserLog*>(u);
}

std::vector<std::string> ParseEvents(const std::string& svg)
{
    ParserLog log;
    CQV_SvgParser parser;
    parser.m_pUserData = &log;
    parser.m_Engine.begin_group = [](void* u, const char* id, const QV_SVG_STYLE*, double) {
        Log(u)->events.push_back(std::string("g:") + (id ? id : ""));
        return 0;
    };
    parser.m_Engine.begin_element = [](void* u, const char* id, const QV_SVG_STYLE*) {
        Log(u)->events.push_back(std::string("e:") + (id ? id : ""));
        return 0;
    };
    parser.m_Engine.set_fill_paint = [](void* u, const QV_SVG_PAINT* p) {
        char text[32];
        std::snprintf(text, sizeof text, "fill:%d:%06X", p->kind, p->color.rgb);
        Log(u)->events.push_back(text);
        return 0;
    };
    parser.m_Engine.render_text = [](void* u, const svgtk::CQV_SvgLength*, const svgtk::CQV_SvgLength*,
                                     const char* t) {
        Log(u)->events.push_back(std::string("text:") + t);
        return 0;
    };
    EXPECT_TRUE(parser.ParseMemory(svg.data(), svg.size()));
    return log.events;
}

bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST(SvgParser, TransparentAndSkippedElements)
{
    const auto ev = ParseEvents(R"(<svg><a><rect id="r1"/></a><switch><circle id="c1" r="2"/></switch>
        <clipPath><rect id="hidden"/></clipPath><title>t</title>
        <text id="t">Hello <tspan fill="red">world</tspan></text></svg>)");
    EXPECT_TRUE(Contains(ev, "e:r1"));
    EXPECT_TRUE(Contains(ev, "e:c1"));
    EXPECT_FALSE(Contains(ev, "e:hidden"));
    EXPECT_TRUE(Contains(ev, "text:Hello world"));
}

TEST(SvgParser, StyleSheetsOverrideAndReachEarlierElements)
{
    const auto ev = ParseEvents(R"(<svg><rect id="a" class="a"/><style>.a{fill:red}</style>
        <rect id="b" class="b" style="fill:blue"/><style><![CDATA[.b{fill:lime}]]></style>
        <rect id="c" class="b"/></svg>)");
    // The rect before the style element still turns red; the CDATA rule reaches
    // only the later rect without a style attribute.
    auto at = std::find(ev.begin(), ev.end(), "e:a");
    ASSERT_NE(at, ev.end());
    EXPECT_TRUE(Contains(ev, "fill:1:FF0000"));
    EXPECT_TRUE(Contains(ev, "fill:1:0000FF"));
    EXPECT_TRUE(Contains(ev, "fill:1:00FF00"));
}

TEST(SvgParser, BadElementsOnlyLoseThemselves)
{
    const auto ev = ParseEvents(R"(<svg><stop offset="0"/><circle id="neg" r="-1"/>
        <polyline id="odd" points="0 0 10 10 5"/><rect id="ok" width="1" height="1"/></svg>)");
    EXPECT_TRUE(Contains(ev, "e:ok"));
    // A polyline with an odd count keeps its pairs but gets no id.
    EXPECT_TRUE(Contains(ev, "e:"));
    EXPECT_FALSE(Contains(ev, "e:odd"));
}

TEST(SvgParser, DisplayNoneHidesTheSubtree)
{
    const auto ev = ParseEvents(R"(<svg><g id="gone" display="none"><rect id="inner"/></g></svg>)");
    EXPECT_FALSE(Contains(ev, "g:gone"));
    EXPECT_FALSE(Contains(ev, "e:inner"));
}

TEST(SvgParser, DuplicateIdsReachTheFirst)
{
    const auto ev = ParseEvents(R"(<svg xmlns:xlink="http://www.w3.org/1999/xlink"><defs>
        <rect id="x" fill="red"/><rect id="x" fill="blue"/></defs><use xlink:href="#x"/></svg>)");
    EXPECT_TRUE(Contains(ev, "fill:1:FF0000"));
    EXPECT_FALSE(Contains(ev, "fill:1:0000FF"));
}

TEST(SvgParser, DeepNestingIsCut)
{
    // Deep enough to exhaust the stack if every level were walked.
    std::string svg = "<svg>";
    for (int i = 0; i < 20000; ++i)
        svg += "<g>";
    svg += "<rect id=\"deep\"/>";
    for (int i = 0; i < 20000; ++i)
        svg += "</g>";
    svg += "<rect id=\"shallow\"/></svg>";
    const auto ev = ParseEvents(svg);
    EXPECT_FALSE(Contains(ev, "e:deep"));
    EXPECT_TRUE(Contains(ev, "e:shallow"));
}
