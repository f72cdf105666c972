/*
 * Feeds small SVG texts to the parser and checks what comes out, either as callback events or as
 * the element tree it builds. ParseEvents installs callbacks that write groups, elements, fills
 * and text into a log in calling order, and the SvgParser tests look for words in that log. The
 * SvgDocument tests mostly work a level lower: they create a document, take it through begin,
 * chunks and end, and compare the numeric statuses and the string that Describe makes of the tree.
 * A document takes one parse at a time, so the order of those steps is itself under test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/files/svg/CQV_SvgParser.h"
#include "tests/support/TestPaths.h"

using namespace qvsvgparser;

namespace {

// Records the callbacks as short words.
struct ParserLog {
    // Kept in calling order and with repeats, so a test can count how often a fill was set as well
    // as look for it.
    std::vector<std::string> events;
};

ParserLog* Log(void* u)
{
    return static_cast<ParserLog*>(u);
}

// Parses one text with a fresh parser and returns what the callbacks logged. The lambdas capture
// nothing and reach the log through the user pointer, so m_pUserData has to be set before the
// parse. A parse that fails marks the test as failed but still returns the events gathered up to
// then.
std::vector<std::string> ParseEvents(const std::string& svg)
{
    ParserLog log;
    CQV_SvgParser parser;
    parser.m_pUserData = &log;
    parser.m_Engine.begin_group = [](void* u, const char* id, const QV_SVG_STYLE*, double) {
        // A null id leaves the bare prefix, so "g:" or "e:" alone stands for a group or element
        // without a name.
        Log(u)->events.push_back(std::string("g:") + (id ? id : ""));
        return 0;
    };
    parser.m_Engine.begin_element = [](void* u, const char* id, const QV_SVG_STYLE*) {
        Log(u)->events.push_back(std::string("e:") + (id ? id : ""));
        return 0;
    };
    parser.m_Engine.set_fill_paint = [](void* u, const QV_SVG_PAINT* p) {
        char text[32];
        // Kind first, then six padded hex digits: a plain blue fill reads "fill:1:0000FF", and
        // without the padding its leading zeros would be lost.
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

// Compares whole words, not parts of them: "e:" is found only if an element without an id was
// logged, not because "e:ok" begins that way.
bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

// Links and switches let their children through, while a rect inside a clipPath is not reported as
// a drawn element. The tspan's words join those of its parent, so one render_text call carries
// "Hello world" although the fill changes in between.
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

// Each colour can come from one place only: red from the .a rule, blue from the style attribute of
// b, and lime, which is 00FF00, from the CDATA rule applied to c.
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

// The stray stop, the negative radius and the odd point list must not fail the parse, which
// ParseEvents expects to succeed, nor keep the sound rect after them from being drawn.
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

// Content of defs is not drawn where it stands, so a fill in the log can only come through the use
// element. Red without blue therefore shows that the id led to the first rect and that the second
// did not replace it.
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
    // Stands after all the closing tags, so it is found only if the parser keeps count of the
    // levels it skips and comes back to the root level.
    svg += "<rect id=\"shallow\"/></svg>";
    const auto ev = ParseEvents(svg);
    EXPECT_FALSE(Contains(ev, "e:deep"));
    EXPECT_TRUE(Contains(ev, "e:shallow"));
}

namespace {

// The element tree as words: kind, id, lengths and path size of each element, nested.
void DescribeElement(const QV_SVG_ELEMENT* e, std::string& out)
{
    char text[160];
    // The write is bounded, so a very long id is cut at the buffer's end. The style and text can
    // be longer and are appended to the string separately, uncut.
    std::snprintf(text, sizeof text, "(%d %s %zu %.3f %.3f", e->kind, e->id ? e->id->c_str() : "-",
                  e->path.args.size(), e->lengths[0].value, e->lengths[2].value);
    out += text;
    out += " " + e->styleText + " " + e->text;
    for (const auto& child : e->children)
        DescribeElement(child.get(), out);
    out += ")";
}

// A null document or one without a root still gives a string, " ids " and a count, so a failed
// parse shows up as a difference in the comparison and not as a crash.
std::string Describe(const QV_SVG_DOCUMENT* d)
{
    std::string out;
    if (d && d->root)
        DescribeElement(d->root.get(), out);
    return out + " ids " + std::to_string(d ? d->ids.size() : 0);
}

// Feeds the text in pieces of the given size, which must be above zero or the loop would not
// advance. The last piece is shortened to what remains: 10 bytes in chunks of 4 go in as 4, 4 and
// 2. Only the end's status is handed back, which is enough because an error in a chunk is answered
// again by the end.
std::unique_ptr<QV_SVG_DOCUMENT> ParseInChunks(const std::string& text, size_t chunk, int* pStatus)
{
    std::unique_ptr<QV_SVG_DOCUMENT> d;
    EXPECT_EQ(QV_SvgCreate(&d), 0);
    EXPECT_EQ(QV_SvgParseBegin(d.get()), 0);
    for (size_t at = 0; at < text.size(); at += chunk)
        QV_SvgParseChunk(d.get(), text.data() + at, std::min(chunk, text.size() - at));
    *pStatus = QV_SvgParseEnd(d.get());
    return d;
}

} // namespace

// Uses of an element defined later reach it through the look-ahead document, which is
// parsed once however many uses ask for it.
TEST(SvgDocument, LaterElementsResolveThroughOneLookAheadParse)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
        <use xlink:href="#later" x="10"/><use xlink:href="#later" x="40"/><use xlink:href="#later" x="70"/>
        <use xlink:href="#nowhere"/>
        <defs><rect id="later" width="5" height="5" fill="#00ff00"/></defs></svg>)";
    const auto ev = ParseEvents(svg);
    // Three uses of the green rect give three fills. The definition adds none of its own, and the
    // use of an unknown id draws nothing and does not stop the others.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "fill:1:00FF00"), 3);

    // The parser inside ParseEvents is gone by now, so the text is parsed again to look at the
    // document itself.
    CQV_SvgParser parser;
    ASSERT_TRUE(parser.ParseMemory(svg.data(), svg.size()));
    const QV_SVG_DOCUMENT* d = parser.GetDocument();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->lookAheadParsed);
    EXPECT_EQ(d->lookAheadParses, 1);
    ASSERT_NE(d->lookAhead, nullptr);
    EXPECT_NE(QV_SvgFetchElementById(d->lookAhead.get(), "later"), nullptr);
    // The lookup takes a document it may change, hence the cast. An id that neither the document
    // nor its look-ahead has answers null.
    EXPECT_EQ(QV_SvgFetchElementById(const_cast<QV_SVG_DOCUMENT*>(d), "nowhere"), nullptr);
    EXPECT_EQ(QV_SvgParseLookAhead(const_cast<QV_SVG_DOCUMENT*>(d)), 0) << "parsed before: nothing to do";
    EXPECT_EQ(d->lookAheadParses, 1);
}

// After a syntax error every further chunk answers 6 without reaching the XML parser,
// and so does the end; a begin during a parse answers 5, as do chunk and end without one.
TEST(SvgDocument, AChunkAfterAParseErrorKeepsAnsweringSix)
{
    // Holds the three steps as function pointers, so that one sequence of calls can run against
    // both layers.
    struct Steps {
        const char* name;
        int (*begin)(QV_SVG_DOCUMENT*);
        int (*chunk)(QV_SVG_DOCUMENT*, const char*, size_t);
        int (*end)(QV_SVG_DOCUMENT*);
    };
    // The reading's steps and the parser's steps under them answer alike.
    const Steps steps[] = {{"reading", &QV_SvgParseBegin, &QV_SvgParseChunk, &QV_SvgParseEnd},
                           {"parser", &QV_SvgParserBegin, &QV_SvgParserChunk, &QV_SvgParserEnd}};
    std::unique_ptr<QV_SVG_DOCUMENT> d;
    for (const Steps& step : steps) {
        SCOPED_TRACE(step.name);
        std::unique_ptr<QV_SVG_DOCUMENT> one;
        ASSERT_EQ(QV_SvgCreate(&one), 0);
        EXPECT_EQ(step.chunk(one.get(), "<svg>", 5), 5);
        EXPECT_EQ(step.end(one.get()), 5);
        ASSERT_EQ(step.begin(one.get()), 0);
        // The refused second begin leaves the running parse intact: the chunk after it is still
        // accepted.
        EXPECT_EQ(step.begin(one.get()), 5);
        EXPECT_EQ(step.chunk(one.get(), "<svg><rect width='1'/>", 22), 0);
        EXPECT_EQ(step.chunk(one.get(), "<<>", 3), 6);
        EXPECT_EQ(step.chunk(one.get(), "<rect/></svg>", 13), 6);
        // Even an empty chunk answers 6, so the status depends on the earlier error and not on the
        // bytes handed in.
        EXPECT_EQ(step.chunk(one.get(), nullptr, 0), 6);
        EXPECT_EQ(step.end(one.get()), 6);
        // The end releases the XML parser after a failed parse too, leaving no handle behind.
        EXPECT_EQ(one->expat, nullptr);
        // Keeps the document of the first round, the one that failed through the reading's steps,
        // to be set up again below.
        if (!d)
            d = std::move(one);
    }
    ASSERT_NE(d, nullptr);
    // Set up again, the same document reads a sound text.
    QV_SvgInit(d.get());
    QV_SvgParserInit(d.get(), nullptr);
    ASSERT_EQ(QV_SvgParseBegin(d.get()), 0);
    EXPECT_EQ(QV_SvgParseChunk(d.get(), "<svg><rect id='a' width='1'/></svg>", 35), 0);
    EXPECT_EQ(QV_SvgParseEnd(d.get()), 0);
    EXPECT_NE(QV_SvgFetchElementById(d.get(), "a"), nullptr);
    QV_SvgDeinit(d.get());
    // The id lookup must not hold on to elements that the deinit dropped.
    EXPECT_EQ(QV_SvgFetchElementById(d.get(), "a"), nullptr);
    EXPECT_EQ(QV_SvgParserDeinit(d.get()), 0);
    // Without a root group the size is two zero lengths and there is no view box.
    std::unique_ptr<QV_SVG_DOCUMENT> empty;
    QV_SvgCreate(&empty);
    // Starts at 5 pixels, so the zeros expected below prove that both lengths were written and not
    // just left alone.
    svgtk::CQV_SvgLength w(5, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_HORIZONTAL), h = w;
    QV_SvgGetSize(empty.get(), &w, &h);
    EXPECT_EQ(w.value, 0.0);
    EXPECT_EQ(h.value, 0.0);
    QV_SVG_VIEW_BOX box{};
    EXPECT_FALSE(QV_SvgGetViewBox(empty.get(), &box));
    QV_SvgDestroy(&empty);
    EXPECT_EQ(empty, nullptr);

}

// The same text fed one byte at a time and whole gives the same document.
TEST(SvgDocument, OneByteChunksGiveTheSameDocumentAsTheWhole)
{
    // The raw string needs its own delimiter, because the transform attribute contains a closing
    // bracket followed by a quote, which would end a plain one. Fed byte by byte, the text splits
    // tags, attribute values, the CDATA marks and the character references across chunks.
    const std::string svg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <style><![CDATA[ .hot { fill: #e00000 } ]]></style>
  <g id="layer" transform="translate(5 5)">
    <rect id="r" class="hot" x="1" y="2" width="30" height="40"/>
    <circle id="c" cx="50" cy="50" r="20" style="fill:#0000ff"/>
    <path id="p" d="M 10 10 C 20 0 40 0 50 10 L 60 60 Z"/>
    <text id="t" x="5" y="90">Caf&#233; &amp; b&#xE4;r</text>
  </g>
</svg>)svg";
    // Neither status starts at 0, so a success must have been written by the parse.
    int wholeStatus = -1, byteStatus = -1;
    const auto whole = ParseInChunks(svg, svg.size(), &wholeStatus);
    const auto bytes = ParseInChunks(svg, 1, &byteStatus);
    EXPECT_EQ(wholeStatus, 0);
    EXPECT_EQ(byteStatus, 0);
    const std::string shown = Describe(whole.get());
    EXPECT_NE(shown.find("layer"), std::string::npos) << shown;
    // References are resolved to UTF-8: number 233 becomes the bytes C3 A9 and hexadecimal E4
    // becomes C3 A4.
    EXPECT_NE(shown.find("Caf\xC3\xA9 & b\xC3\xA4r"), std::string::npos) << shown;
    EXPECT_EQ(Describe(bytes.get()), shown);
    svgtk::CQV_SvgLength w, h;
    QV_SvgGetSize(bytes.get(), &w, &h);
    EXPECT_EQ(w.value, 200.0);
    EXPECT_EQ(h.value, 100.0);
    QV_SVG_VIEW_BOX box{};
    ASSERT_TRUE(QV_SvgGetViewBox(bytes.get(), &box));
}

// A file cairo wrote reads by path, as the gzip tool's copy of it does, to the same
// document; a missing file answers 3 and a text cut inside an element 6.
TEST(SvgDocument, ReadPathTakesPlainAndGzipFiles)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that share the temporary folder out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("mivora-svg-read-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path plain = folder / "cairo transforms.svg";
    fs::copy_file(MivoraTestPath("tests/app/files/data/corpus/svg/cairo_transforms.svg"), plain);
    // The quotes hold the file name with its space together as one shell word. The k option keeps
    // the plain file, which is read afterwards, and f overwrites a copy left from an earlier run.
    const std::string gzip = "gzip -kf '" + plain.string() + "'";
    ASSERT_EQ(std::system(gzip.c_str()), 0);
    const fs::path zipped = folder / "cairo transforms.svg.gz";
    ASSERT_TRUE(fs::exists(zipped));
    std::string text;
    {
        std::ifstream in(plain, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t cut = text.find("<path");
    ASSERT_NE(cut, std::string::npos);
    const fs::path broken = folder / "cut.svg";
    // Eight characters from "<path" on reach three past the name's last letter, so the text ends
    // inside the start tag. The stream is a temporary that closes at the end of the statement, so
    // the file is complete before it is read.
    std::ofstream(broken, std::ios::binary) << text.substr(0, cut + 8);

    struct Case {
        const char* name;
        fs::path path;
        int status;
    };
    // The plain file has to come first: its description is what the gzip copy is compared with.
    const Case cases[] = {{"plain", plain, 0},
                          {"gzip", zipped, 0},
                          {"missing", folder / "none.svg", 3},
                          {"cut mid-element", broken, 6}};
    std::string plainDocument;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_SvgParser parser;
        std::unique_ptr<QV_SVG_DOCUMENT> d;
        ASSERT_EQ(QV_SvgCreate(&d), 0);
        EXPECT_EQ(QV_SvgReadPath(&parser, d.get(), c.path.string().c_str()), c.status);
        if (c.status != 0)
            continue;
        EXPECT_EQ(parser.m_BaseFolder, folder.string());
        EXPECT_EQ(d->file, nullptr) << "closed after reading";
        const std::string described = Describe(d.get());
        // Describe opens an element with a bracket and its kind number, so this finds elements of
        // kind 5.
        EXPECT_NE(described.find("(5 "), std::string::npos) << "the paths were read";
        if (plainDocument.empty())
            plainDocument = described;
        else
            EXPECT_EQ(described, plainDocument);
    }
    fs::remove_all(folder);
}
