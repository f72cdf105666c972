/*
 * Exercises reading XML documents into a libxml2 tree and walking it through small handles, then
 * writing a project-shaped document and reading it back. The usual path is OpenFile or OpenMemory,
 * GetRootElement, GetChildElements, GetElement by index and GetAttribute, after which a typed
 * getter converts the text. A handle can stand for an element or an attribute, and CopyTo passes a
 * node between the two handle types. Getters report absence by return value or a caller's default,
 * while an ordinary open refuses malformed documents. WriteProject and CheckProject form a pair
 * and must change together.
 */
#include "toolkit/core/CQV_XmlReader.h"

#include "XmlTestDir_p.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/CQV_Color.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

namespace {

// The build has to define this macro as a string literal naming the folder that holds the xml
// fixtures.
const std::string kData = MIVORA_TEST_DATA;

// A reader over a memory document with one element <e .../> inside the root.
struct OneElement {
    // The reader is kept beside the element so that the document stays open while a test uses the
    // handle. Members are destroyed in reverse order, so the element goes first.
    CQV_XmlReader reader;
    CQV_XmlElement element;
    explicit OneElement(const std::string& attributes, const std::string& content = "")
    {
        // Attributes and content go in as raw XML, so a test must escape them itself. With no
        // content the element is still there, just without a text node.
        std::string doc = "<xml><e " + attributes + ">" + content + "</e></xml>";
        ok = reader.OpenMemory(doc.data(), static_cast<int>(doc.size()));
        CQV_XmlAttribute root;
        CQV_XmlElementList list;
        // Each step needs the one before it, and the chain stops at the first failure. A test
        // should check ok before it trusts element.
        ok = ok && reader.GetRootElement(root) && root.GetChildElements(list) && list.GetElement(0, element);
    }
    bool ok = false;
};

// Opens a memory document and lists the element children of its root.
bool ListRootChildren(CQV_XmlReader& r, const std::string& doc, CQV_XmlElementList& list)
{
    // The root handle is local, yet the list stays usable after the return. The reader comes from
    // the caller, so that its document is still open when the list is walked.
    CQV_XmlAttribute root;
    return r.OpenMemory(doc.data(), static_cast<int>(doc.size())) && r.GetRootElement(root) &&
           root.GetChildElements(list);
}

// Fault pinned: every look-up stepped from the first child again. The list must still
// give each element child in document order, text and comments skipped, and nothing
// past the end, also when it was filled by hand.
TEST(CQV_XmlReader, ElementListGivesEveryChildInOrder)
{
    std::string doc = "<xml>";
    for (int i = 0; i < 500; ++i)
        doc += " text <!-- c --><e n=\"" + std::to_string(i) + "\"/>\n";
    doc += "</xml>";
    CQV_XmlReader r;
    CQV_XmlElementList filled;
    ASSERT_TRUE(ListRootChildren(r, doc, filled));
    CQV_XmlElementList byHand;
    // Just the parent and the count are copied; whatever else the list may hold keeps its default
    // value. This shows that a look-up needs no more than these two.
    byHand.m_pParent = filled.m_pParent;
    byHand.m_nCount = filled.GetCount();
    struct Case {
        const char* name;
        const CQV_XmlElementList* list;
    };
    for (const Case& c : {Case{"filled", &filled}, Case{"by hand", &byHand}}) {
        ASSERT_EQ(c.list->GetCount(), 500) << c.name;
        // The order matters: 0 and 1 are neighbours, 250 and 499 jump ahead, and 3 then goes back.
        // A look-up that remembers its last place must cope with all three moves.
        for (int64_t i : {int64_t(0), int64_t(1), int64_t(250), int64_t(499), int64_t(3)}) {
            CQV_XmlAttribute e, n;
            ASSERT_TRUE(c.list->GetElement(i, e)) << c.name << " " << i;
            ASSERT_TRUE(e.GetAttribute("n", n));
            EXPECT_EQ(n.GetValueLong(-1), i) << c.name;
        }
        CQV_XmlAttribute past;
        // With 500 children the valid indexes are 0 to 499, so 500 is the first one past the end.
        EXPECT_FALSE(c.list->GetElement(500, past)) << c.name;
        EXPECT_FALSE(c.list->GetElement(-1, past)) << c.name;
    }
}

TEST(CQV_XmlReader, WrapperFileOpens)
{
    CQV_XmlReader r;
    ASSERT_TRUE(r.OpenFile(CQV_Path((kData + "/xml/wrapper.xml").c_str())));
    EXPECT_TRUE(r.HasRootElement());
    CQV_XmlAttribute root;
    ASSERT_TRUE(r.GetRootElement(root));
    CQV_String name;
    ASSERT_TRUE(root.GetName(name));
    EXPECT_STREQ(name.GetString(), "xml");
    CQV_XmlElementList list;
    ASSERT_TRUE(root.GetChildElements(list));
    EXPECT_EQ(list.GetCount(), 1);
    CQV_XmlAttribute first;
    ASSERT_TRUE(list.GetElement(0, first));
    // The list hands the node over in one handle type and CopyTo gives the same node to the other,
    // whose name and attributes can then be read.
    CQV_XmlElement mivora;
    ASSERT_TRUE(first.CopyTo(mivora));
    ASSERT_TRUE(mivora.GetName(name));
    EXPECT_STREQ(name.GetString(), "mivora");
    CQV_XmlAttribute major;
    ASSERT_TRUE(mivora.GetAttribute("version_major", major));
    EXPECT_EQ(major.GetValueLong(0), 5);
    EXPECT_FALSE(list.GetElement(1, first));
    // This gives access to the bare libxml2 node behind the root handle.
    _xmlNode* node = nullptr;
    EXPECT_TRUE(r.GetRootNode(&node));
    EXPECT_NE(node, nullptr);
}

TEST(CQV_XmlReader, BrokenInputFailsToOpen)
{
    // Every file case must fail the same way: the open returns false, and the reader then reports
    // no root element, so a caller that goes on by mistake gets no node.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"unclosed tag", kData + "/xml/unclosed.xml"},
        {"missing file", kData + "/xml/does-not-exist.xml"},
        {"folder", kData + "/xml"},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        CQV_XmlReader r;
        EXPECT_FALSE(r.OpenFile(CQV_Path(c.file.c_str()))) << c.name;
        EXPECT_FALSE(r.HasRootElement()) << c.name;
        CQV_XmlAttribute root;
        EXPECT_FALSE(r.GetRootElement(root)) << c.name;
    }
    // The last text has a valid declaration but no element, and a document without a root element
    // does not open.
    const char* bad[] = {"", "<a>", "<a></b>", "not xml", "<?xml version=\"1.0\"?>"};
    for (const char* text : bad) {
        CQV_XmlReader r;
        EXPECT_FALSE(r.OpenMemory(text, static_cast<int>(std::strlen(text)))) << text;
    }
    CQV_XmlReader r;
    // A null buffer is refused even with a positive length, and a negative length is refused even
    // though the text itself is well formed.
    EXPECT_FALSE(r.OpenMemory(nullptr, 10));
    EXPECT_FALSE(r.OpenMemory("<a/>", -1));
}

TEST(CQV_XmlReader, EmptyHandlesFailWithoutTouchingOutputs)
{
    CQV_XmlElement empty;
    // The text put in beforehand shows that a failed GetName leaves its output alone.
    CQV_String name("keep");
    EXPECT_FALSE(empty.GetName(name));
    EXPECT_STREQ(name.GetString(), "keep");
    CQV_XmlElementList list;
    EXPECT_FALSE(empty.GetChildElements(list));
    CQV_XmlAttribute a;
    EXPECT_FALSE(empty.GetAttribute("x", a));
    EXPECT_FALSE(empty.CopyTo(a));
    EXPECT_FALSE(list.GetElement(0, a));
}

TEST(CQV_XmlReader, MissingAndEmptyAttributesGiveDefaults)
{
    OneElement e("present=\"12\" empty=\"\"");
    ASSERT_TRUE(e.ok);
    // A failed look-up leaves this handle empty, and the number getters then return the default
    // they are given, here -7, 2.5 and 9.
    CQV_XmlAttribute missing;
    EXPECT_FALSE(e.element.GetAttribute("absent", missing));
    EXPECT_EQ(missing.GetValueLong(-7), -7);
    EXPECT_EQ(missing.GetValueDouble(2.5), 2.5);
    EXPECT_EQ(missing.GetValueULong(9), 9u);
    EXPECT_FALSE(missing.GetValueBool());
    CQV_String s("old");
    // False here means absent, not untouched: the default has been written to the output. With a
    // null default the output keeps its earlier text, so it still reads def on the second call.
    EXPECT_FALSE(missing.GetValue(s, "def"));
    EXPECT_STREQ(s.GetString(), "def");
    EXPECT_FALSE(missing.GetValue(s, nullptr));
    EXPECT_STREQ(s.GetString(), "def");
    // Unlike GetValue with a null default, GetText empties its output when the handle is empty.
    EXPECT_FALSE(missing.GetText(s));
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_EQ(missing.GetValueStdString("unused"), "");
    // The length is left as it was when there is no value, so a caller must test the returned
    // pointer before using it.
    long len = 99;
    EXPECT_EQ(missing.GetValueBase64(&len, true), nullptr);
    EXPECT_EQ(len, 99);

    CQV_XmlAttribute empty;
    // An attribute that is present but empty is found, yet the number getters still fall back to
    // the default, as there is no text to convert.
    EXPECT_TRUE(e.element.GetAttribute("empty", empty));
    EXPECT_EQ(empty.GetValueLong(-7), -7);
    EXPECT_EQ(empty.GetTextLong(-8), -8);
}

TEST(CQV_XmlReader, NumbersAndBools)
{
    // Integers follow the C prefixes, so 010 is octal 8 while the double reading gives 10.
    // Conversion stops at the first character that does not fit: 42xyz gives 42, and 2.75 gives 2
    // as an integer. Text without digits gives 0, not the default. For a bool the word true counts
    // in either case shown, and 1 does not.
    struct Case {
        const char* text;
        long asLong;
        double asDouble;
        bool asBool;
    } cases[] = {
        {"010", 8, 10.0, false},
        {"0x10", 16, 16.0, false},
        {"abc", 0, 0.0, false},
        {"-5", -5, -5.0, false},
        {" 42xyz", 42, 42.0, false},
        {"2.75", 2, 2.75, false},
        {"TRUE", 0, 0.0, true},
        {"true", 0, 0.0, true},
        {"1", 1, 1.0, false},
    };
    for (const auto& c : cases) {
        OneElement e(std::string("v=\"") + c.text + "\"");
        ASSERT_TRUE(e.ok) << c.text;
        CQV_XmlAttribute a;
        ASSERT_TRUE(e.element.GetAttribute("v", a));
        EXPECT_EQ(a.GetValueLong(-1), c.asLong) << c.text;
        EXPECT_EQ(a.GetTextLong(-1), c.asLong) << c.text;
        // The cast matters for -5, which wraps to the largest unsigned long minus 4; the getter
        // must wrap the same way.
        EXPECT_EQ(a.GetValueULong(99), static_cast<unsigned long>(c.asLong)) << c.text;
        EXPECT_EQ(a.GetValueDouble(-1), c.asDouble) << c.text;
        EXPECT_EQ(a.GetTextDouble(-1), c.asDouble) << c.text;
        EXPECT_EQ(a.GetValueBool(), c.asBool) << c.text;
        EXPECT_EQ(a.GetTextBool(), c.asBool) << c.text;
    }
}

// Doubles were read through the process locale, which stops at "." under many.
TEST(CQV_XmlReader, DoublesIgnoreTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the first
    // one returned.
    std::string saved = old ? old : "C";
    // Both locales write a decimal comma, under which a locale-bound conversion of 2.75 would stop
    // at 2. The second is tried when the first is not installed.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    OneElement e("v=\"2.75\" c=\"rgb;0.5;0.25;1\"");
    CQV_XmlAttribute a, c;
    ASSERT_TRUE(e.element.GetAttribute("v", a));
    EXPECT_EQ(a.GetValueDouble(0), 2.75);
    ASSERT_TRUE(e.element.GetAttribute("c", c));
    CQV_Color col;
    EXPECT_TRUE(c.GetValueColor(col));
    EXPECT_EQ(col.fGreen, 0.25);
    // The locale belongs to the whole process, so it is put back before the skip below leaves the
    // test. The checks have run by then; the skip just tells that no comma locale was in force.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no comma locale installed";
}

TEST(CQV_XmlReader, Colours)
{
    // The colour starts as grey mode with 0.7 in each channel, so the table shows what a call
    // leaves alone. A known model with too few fields returns false and sets the mode, but keeps
    // the channels. An unknown model returns true and changes nothing. Empty fields are passed
    // over, and out-of-range values are clamped, so 2 becomes 1 and -1 becomes 0.
    struct Case {
        const char* name;
        const char* text;
        bool result;
        int mode;
        double r, g, b;
    } cases[] = {
        {"rgb", "rgb;0.1000;0.2000;0.3000", true, QV_COLOR_MODE_RGB, 0.1, 0.2, 0.3},
        {"rgb with empty fields", ";;rgb;;0.5;;0.25;1;", true, QV_COLOR_MODE_RGB, 0.5, 0.25, 1.0},
        {"rgb clamps", "rgb;2;-1;0.5", true, QV_COLOR_MODE_RGB, 1.0, 0.0, 0.5},
        {"rgb missing a field", "rgb;0.1;0.2", false, QV_COLOR_MODE_RGB, 0.7, 0.7, 0.7},
        {"cmyk black", "cmyk;0;0;0;1", true, QV_COLOR_MODE_CMYK, 0.1373, 0.1216, 0.1255},
        {"cmyk missing a field", "cmyk;0.1;0.2;0.3", false, QV_COLOR_MODE_CMYK, 0.7, 0.7, 0.7},
        {"unknown model", "hsb;1;2;3", true, QV_COLOR_MODE_GRAY, 0.7, 0.7, 0.7},
        {"upper case is unknown", "RGB;0;0;0", true, QV_COLOR_MODE_GRAY, 0.7, 0.7, 0.7},
        {"only separators", ";;;", true, QV_COLOR_MODE_GRAY, 0.7, 0.7, 0.7},
    };
    for (const auto& c : cases) {
        OneElement e(std::string("c=\"") + c.text + "\"");
        CQV_XmlAttribute a;
        ASSERT_TRUE(e.element.GetAttribute("c", a)) << c.name;
        CQV_Color col(0.7, 0.7, 0.7);
        col.SetColorMode(QV_COLOR_MODE_GRAY);
        EXPECT_EQ(a.GetValueColor(col), c.result) << c.name;
        EXPECT_EQ(col.nColorMode, c.mode) << c.name;
        // The tolerance is far below four decimals, so the converted black must be 0.1373, 0.1216
        // and 0.1255 as rounded, not merely close to them.
        EXPECT_NEAR(col.fRed, c.r, 1e-12) << c.name;
        EXPECT_NEAR(col.fGreen, c.g, 1e-12) << c.name;
        EXPECT_NEAR(col.fBlue, c.b, 1e-12) << c.name;
    }
    CQV_XmlAttribute absent;
    CQV_Color col;
    EXPECT_FALSE(absent.GetValueColor(col));
}

TEST(CQV_XmlReader, WalkingCountsOnlyElements)
{
    // The root also holds white space, a comment, loose text and a processing instruction, none of
    // which counts. The element d is a grandchild and is left out too, which leaves 3.
    const std::string doc = "<xml>\n  <!-- c -->\n  <a/>text<b/><?pi x?>\n  <c><d/></c>\n</xml>";
    CQV_XmlReader r;
    CQV_XmlElementList list;
    ASSERT_TRUE(ListRootChildren(r, doc, list));
    ASSERT_EQ(list.GetCount(), 3);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        CQV_XmlAttribute item;
        ASSERT_TRUE(list.GetElement(i, item));
        CQV_String n;
        item.GetName(n);
        EXPECT_STREQ(n.GetString(), names[i]);
    }
    CQV_XmlAttribute item;
    EXPECT_FALSE(list.GetElement(3, item));
    EXPECT_FALSE(list.GetElement(-1, item));
}

TEST(CQV_XmlReader, ElementTextIsTheNodesValue)
{
    OneElement e("", "one &amp; two");
    CQV_XmlAttribute holder;
    ASSERT_TRUE(e.element.CopyTo(holder));
    CQV_String s;
    // The handle stands for an element here, and its value is the text inside it, with the
    // reference already resolved by the parser.
    EXPECT_TRUE(holder.GetValue(s, "def"));
    EXPECT_STREQ(s.GetString(), "one & two");

    OneElement bare("");
    CQV_XmlAttribute node;
    ASSERT_TRUE(bare.element.CopyTo(node));
    CQV_String kept("kept");
    EXPECT_TRUE(node.GetValue(kept, "def")); // present without text: output unchanged
    EXPECT_STREQ(kept.GetString(), "kept");
}

TEST(CQV_XmlReader, DecodedValues)
{
    // Two layers of escaping are at work. The parser turns the stored form into the plain one, and
    // GetValueDecoded then resolves a second layer: &amp;lt; becomes &lt; and then a less-than
    // sign. Character references come out as UTF-8, so U+20AC gives the three bytes E2 82 AC. A
    // reference that is incomplete, unknown or above U+10FFFF stays as written.
    struct Case {
        const char* name;
        std::string attribute; // as stored in the document
        std::string plain;     // through GetValue
        std::string decoded;   // through GetValueDecoded
    } cases[] = {
        {"escaped ampersand then lt", "&amp;lt;", "&lt;", "<"},
        {"all named", "&amp;quot;&amp;apos;&amp;amp;&amp;gt;", "&quot;&apos;&amp;&gt;", "\"'&>"},
        // Character references kept only their low byte, corrupting non-Latin text.
        {"latin reference", "caf&amp;#xE9;", "caf&#xE9;", "caf\xC3\xA9"},
        {"euro reference", "&amp;#x20AC;", "&#x20AC;", "\xE2\x82\xAC"},
        {"astral reference", "&amp;#x1F600;", "&#x1F600;", "\xF0\x9F\x98\x80"},
        {"reference without semicolon", "&amp;#x41 b", "&#x41 b", "&#x41 b"},
        {"reference without digits", "&amp;#x;", "&#x;", "&#x;"},
        {"out of range reference", "&amp;#x110000;", "&#x110000;", "&#x110000;"},
        {"unknown entity", "&amp;foo;", "&foo;", "&foo;"},
        {"lone ampersand", "a &amp; b", "a & b", "a & b"},
    };
    for (const auto& c : cases) {
        OneElement e("v=\"" + c.attribute + "\"");
        ASSERT_TRUE(e.ok) << c.name;
        CQV_XmlAttribute a;
        ASSERT_TRUE(e.element.GetAttribute("v", a)) << c.name;
        CQV_String plain, decoded;
        EXPECT_TRUE(a.GetValue(plain));
        EXPECT_TRUE(a.GetValueDecoded(decoded));
        EXPECT_EQ(std::string(plain.GetString()), c.plain) << c.name;
        EXPECT_EQ(std::string(decoded.GetString()), c.decoded) << c.name;
    }
}

TEST(CQV_XmlReader, Base64Values)
{
    // YWJj decodes to abc and ZA== to d, 4 bytes in all. XML parsers turn a line break inside an
    // attribute into a space, so the decoder has to pass over white space between the groups.
    OneElement e("d=\"YWJj\nZA==\"");
    CQV_XmlAttribute a;
    ASSERT_TRUE(e.element.GetAttribute("d", a));
    long len = 0;
    // The array belongs to the caller, and the array form of unique_ptr releases it with delete[].
    // The comparison below also needs a zero byte after the 4 decoded ones.
    std::unique_ptr<unsigned char[]> bytes(a.GetValueBase64(&len, true));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get())), "abcd");
}

// Entities are never expanded and no external resource is read.
TEST(CQV_XmlReader, ExternalEntitiesAreNotLoaded)
{
    XmlTestDir dir;
    std::string secret = dir.File("secret.txt");
    XmlTestDir::Write(secret, "SECRET");
    // The entity is used in both an attribute and the element text, because the two take different
    // ways through a parser. The test accepts a refused document or an opened one, provided that
    // the file's content does not show up.
    std::string doc = "<!DOCTYPE xml [<!ENTITY s SYSTEM \"file://" + secret
        + "\">]><xml><e v=\"&s;\">&s;</e></xml>";
    XmlTestDir::Write(dir.File("doc.xml"), doc);
    for (bool fromFile : {true, false}) {
        CQV_XmlReader r;
        bool opened = fromFile ? r.OpenFile(CQV_Path(dir.File("doc.xml").c_str()))
                               : r.OpenMemory(doc.data(), static_cast<int>(doc.size()));
        if (!opened)
            continue; // refusing the document is fine too
        CQV_XmlAttribute root, item, v;
        CQV_XmlElementList list;
        ASSERT_TRUE(r.GetRootElement(root));
        ASSERT_TRUE(root.GetChildElements(list));
        ASSERT_TRUE(list.GetElement(0, item));
        std::string text = item.GetValueStdString();
        EXPECT_EQ(text.find("SECRET"), std::string::npos);
        if (item.GetAttribute("v", v)) {
            EXPECT_EQ(v.GetValueStdString().find("SECRET"), std::string::npos);
        }
    }
}

// Size limits stay on for bytes from the network and are lifted for local documents.
TEST(CQV_XmlReader, HugeValuesOnlyFromLocalData)
{
    // By default libxml2 caps a single value at 10,000,000 bytes, and 12,000,000 is above that.
    // OpenMemory keeps the cap unless its third argument is true, while OpenFile lifts it without
    // being asked.
    std::string doc = "<xml><e d=\"" + std::string(12 * 1000 * 1000, 'A') + "\"/></xml>";
    XmlTestDir dir;
    XmlTestDir::Write(dir.File("big.xml"), doc);
    CQV_XmlReader network;
    EXPECT_FALSE(network.OpenMemory(doc.data(), static_cast<int>(doc.size())));
    CQV_XmlReader local;
    EXPECT_TRUE(local.OpenMemory(doc.data(), static_cast<int>(doc.size()), true));
    CQV_XmlReader file;
    EXPECT_TRUE(file.OpenFile(CQV_Path(dir.File("big.xml").c_str())));
}

TEST(CQV_XmlReader, ManyReadersInSequence)
{
    // The parser state is set up once and must survive readers coming and going.
    for (int i = 0; i < 50; ++i) {
        CQV_XmlReader r;
        // The length is given by hand: 5 + 4 + 6 = 15 characters.
        ASSERT_TRUE(r.OpenMemory("<xml><a/></xml>", 15));
    }
}

// The document shape of a project file, through writer and reader.
void WriteProject(CQV_XmlWriter& w, const CQV_Path& image, const std::vector<unsigned char>& blob)
{
    // The channels have at most four decimals, which is what the writer puts out, so CheckProject
    // can compare them for exact equality.
    CQV_Color rgb(0.1234, 0.5, 1.0);
    CQV_Color cmyk;
    cmyk.SetColorMode(QV_COLOR_MODE_CMYK);
    cmyk.SetCMYK(0.25, 0.5, 0.75, 0.125);

    // The tag is left open here, and the attributes follow as raw text. Each WriteText call closes
    // the quote of the value before it and opens the next one, so leaving one out or moving it
    // breaks the markup.
    w.WriteTagOpen("mivora", false);
    w.WriteText("version_major=\"") << 5L;
    w.WriteText("\" version_minor=\"") << 2L;
    w.WriteText("\" product=\"");
    // The angle brackets, the ampersand and the quotes would end the attribute or the document
    // early if they were written raw.
    w.WriteEscapedText(CQV_String("Mivora <Studio> & \"Co\""));
    w.WriteText("\" />\n");

    w.WriteTagOpen("object", false);
    w.WriteText("id=\"") << -17L;
    w.WriteText("\" width=\"") << 12.5;
    w.WriteText("\" visible=\"") << true;
    w.WriteText("\" fill=\"");
    w.WriteColor(rgb);
    w.WriteText("\" stroke=\"");
    w.WriteColor(cmyk);
    w.WriteText("\" image=\"") << image;
    w.WriteText("\" data=\"");
    w.WriteBase64(blob.data(), static_cast<long>(blob.size()));
    w.WriteText("\" note=\"");
    // A parser turns raw line breaks and tabs in an attribute into spaces, so the writer has to
    // store them as character references for this text to come back unchanged.
    w.WriteEscapedText(CQV_String("line one\n\tline two \xC3\xA9\xE2\x82\xAC\r\nend"));
    w.WriteText("\" />\n");
}

void CheckProject(CQV_XmlReader& r, const CQV_Path& documentPath, const CQV_Path& image,
                  const std::vector<unsigned char>& blob)
{
    // A failed ASSERT leaves just this helper, so the calling test still runs on after it.
    CQV_XmlAttribute root;
    ASSERT_TRUE(r.GetRootElement(root));
    CQV_String name;
    root.GetName(name);
    EXPECT_STREQ(name.GetString(), "xml");
    CQV_XmlElementList list;
    ASSERT_TRUE(root.GetChildElements(list));
    ASSERT_EQ(list.GetCount(), 2);

    CQV_XmlAttribute first;
    ASSERT_TRUE(list.GetElement(0, first));
    CQV_XmlElement mivora;
    first.CopyTo(mivora);
    mivora.GetName(name);
    EXPECT_STREQ(name.GetString(), "mivora");
    CQV_XmlAttribute major, minor, product;
    ASSERT_TRUE(mivora.GetAttribute("version_major", major));
    ASSERT_TRUE(mivora.GetAttribute("version_minor", minor));
    ASSERT_TRUE(mivora.GetAttribute("product", product));
    EXPECT_EQ(major.GetValueLong(0), 5);
    EXPECT_EQ(minor.GetValueLong(0), 2);
    EXPECT_EQ(product.GetValueStdString(), "Mivora <Studio> & \"Co\"");

    CQV_XmlAttribute second;
    ASSERT_TRUE(list.GetElement(1, second));
    CQV_XmlElement object;
    second.CopyTo(object);
    CQV_XmlAttribute id, width, visible, fill, stroke, path, data, note;
    ASSERT_TRUE(object.GetAttribute("id", id));
    ASSERT_TRUE(object.GetAttribute("width", width));
    ASSERT_TRUE(object.GetAttribute("visible", visible));
    ASSERT_TRUE(object.GetAttribute("fill", fill));
    ASSERT_TRUE(object.GetAttribute("stroke", stroke));
    ASSERT_TRUE(object.GetAttribute("image", path));
    ASSERT_TRUE(object.GetAttribute("data", data));
    ASSERT_TRUE(object.GetAttribute("note", note));
    EXPECT_EQ(id.GetValueLong(0), -17);
    EXPECT_EQ(width.GetValueDouble(0), 12.5);
    EXPECT_TRUE(visible.GetValueBool());

    // One colour object takes both values in turn, so the second read also has to switch it from
    // RGB to CMYK.
    CQV_Color c;
    ASSERT_TRUE(fill.GetValueColor(c));
    EXPECT_EQ(c.nColorMode, QV_COLOR_MODE_RGB);
    EXPECT_EQ(c.fRed, 0.1234);
    EXPECT_EQ(c.fGreen, 0.5);
    EXPECT_EQ(c.fBlue, 1.0);
    ASSERT_TRUE(stroke.GetValueColor(c));
    EXPECT_EQ(c.nColorMode, QV_COLOR_MODE_CMYK);
    EXPECT_EQ(c.fCyan, 0.25);
    EXPECT_EQ(c.fMagenta, 0.5);
    EXPECT_EQ(c.fYellow, 0.75);
    EXPECT_EQ(c.fBlack, 0.125);

    // The base path is set by hand because a document opened from memory was given none.
    // GetValuePath needs it to turn a relative value such as ./images/photo 1.png back into the
    // full path.
    path.m_DocumentPath = documentPath;
    CQV_Path resolved;
    ASSERT_TRUE(path.GetValuePath(resolved));
    EXPECT_EQ(resolved.GetPathString(), image.GetPathString());

    long len = 0;
    std::unique_ptr<unsigned char[]> bytes(data.GetValueBase64(&len, false));
    ASSERT_NE(bytes, nullptr);
    // This must come before memcmp, which would otherwise read past the end of a shorter result.
    ASSERT_EQ(len, static_cast<long>(blob.size()));
    EXPECT_EQ(std::memcmp(bytes.get(), blob.data(), blob.size()), 0);

    // Line breaks, tabs and non-ASCII text come back as they were written.
    EXPECT_EQ(note.GetValueStdString(), "line one\n\tline two \xC3\xA9\xE2\x82\xAC\r\nend");
}

TEST(CQV_XmlRoundTrip, FileWriterToReader)
{
    XmlTestDir dir;
    std::string docText = dir.File("project.xml");
    CQV_Path doc(docText.c_str());
    CQV_Path image((dir.Dir() + "/images/photo 1.png").c_str());
    std::vector<unsigned char> blob;
    // The factor 7 is odd, so the first 256 steps already produce each byte value once. The size
    // of 1000 is not a multiple of 3, so the base64 text ends in padding.
    for (int i = 0; i < 1000; ++i)
        blob.push_back(static_cast<unsigned char>(i * 7 + 3));

    CQV_FileWriterSettings s;
    // Makes the writer store the image relative to the document's folder, which the check for
    // ./images below depends on.
    s.bRelativePaths = true;
    CQV_XmlWriter w;
    ASSERT_TRUE(w.Open(doc, s, false));
    WriteProject(w, image, blob);
    // Close comes before the first read, so that the text examined is the finished document.
    ASSERT_TRUE(w.Close());
    std::string written = XmlTestDir::Read(docText);
    // Searching backwards from position 0 tests for a prefix. The header is an ordinary element
    // named xml and not a declaration, which is why CheckProject expects a root of that name.
    EXPECT_EQ(written.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora ", 0), 0u);
    EXPECT_NE(written.find("image=\"./images/photo 1.png\""), std::string::npos);
    EXPECT_NE(written.find("fill=\"rgb;0.1234;0.5000;1.0000\""), std::string::npos);
    EXPECT_NE(written.find("stroke=\"cmyk;0.2500;0.5000;0.7500;0.1250\""), std::string::npos);

    CQV_XmlReader r;
    ASSERT_TRUE(r.OpenFile(doc));
    // A reader opened from a file keeps that file's path.
    EXPECT_EQ(r.GetDocumentPath().GetPathString(), docText);
    CheckProject(r, doc, image, blob);
}

// Non-ASCII paths written by the memory writer came back as one character per UTF-8 byte.
TEST(CQV_XmlRoundTrip, MemoryWriterToReader)
{
    XmlTestDir dir;
    CQV_Path doc(dir.File("project.xml").c_str());
    CQV_Path image((dir.Dir() + "/caf\xC3\xA9/p.png").c_str());
    // The zero bytes show that the length, not a terminator, decides how much is written; 10 and
    // 13 would suffer from any line-break conversion.
    std::vector<unsigned char> blob = {0, 1, 2, 255, 254, 0, 10, 13};

    CQV_XmlWriterMemory w;
    w.Open(CQV_FileWriterSettings());
    WriteProject(w, image, blob);
    w.Close();
    CQV_XmlReader r;
    // The text is read straight from the writer's buffer, so the writer has to stay alive and
    // closed during the open.
    ASSERT_TRUE(r.OpenMemory(w.m_pBuffer, static_cast<int>(w.GetLength())));
    CheckProject(r, doc, image, blob);

    // Saving is still possible after Close, and the saved file must read back just like the
    // buffer.
    ASSERT_TRUE(w.SaveToFile(doc));
    CQV_XmlReader fromFile;
    ASSERT_TRUE(fromFile.OpenFile(doc));
    CheckProject(fromFile, doc, image, blob);
}

} // namespace

// Regression: nested entity declarations (a "billion laughs" document) were
// expanded when read, six levels giving a 29 MB value.
TEST(CQV_XmlReader, DocumentsDeclaringEntitiesAreRefused)
{
    // Each level names the one below ten times, so a6 stands for 1,000,000 copies of a two-letter
    // text, 2,000,000 bytes per use, from a document of well under a kilobyte.
    std::string bomb = "<!DOCTYPE xml [<!ENTITY a0 \"ha\">";
    for (int level = 1; level <= 6; ++level) {
        bomb += "<!ENTITY a" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&a" + std::to_string(level - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><xml><e v=\"&a6;\">&a6;</e></xml>";
    // A single small entity is refused as well: the declaration itself decides, not the size it
    // would expand to.
    std::string plain = "<!DOCTYPE xml [<!ENTITY n \"name\">]><xml><e>&n;</e></xml>";
    XmlTestDir dir;
    for (std::string* doc : {&bomb, &plain}) {
        XmlTestDir::Write(dir.File("doc.xml"), *doc);
        // Source 0 is the file, 1 is memory with the size limits on, and 2 is memory with them
        // lifted. Lifting the limits must not let entities in.
        for (int source = 0; source < 3; ++source) {
            SCOPED_TRACE(source);
            CQV_XmlReader r;
            const bool opened = source == 0 ? r.OpenFile(CQV_Path(dir.File("doc.xml").c_str()))
                                            : r.OpenMemory(doc->data(), static_cast<int>(doc->size()), source == 2);
            EXPECT_FALSE(opened);
            CQV_XmlAttribute root;
            EXPECT_FALSE(r.GetRootElement(root));
        }
    }
    // The predefined references still read.
    const std::string ok = "<xml><e v=\"&lt;&amp;\">&gt;&#65;</e></xml>";
    CQV_XmlReader r;
    ASSERT_TRUE(r.OpenMemory(ok.data(), static_cast<int>(ok.size())));
    CQV_XmlAttribute root, item, v;
    CQV_XmlElementList list;
    ASSERT_TRUE(r.GetRootElement(root));
    ASSERT_TRUE(root.GetChildElements(list));
    ASSERT_TRUE(list.GetElement(0, item));
    // The named reference gives the bracket and character 65 gives A. Neither needs a declaration,
    // so refusing declared entities does not affect them.
    EXPECT_EQ(item.GetValueStdString(), ">A");
    ASSERT_TRUE(item.GetAttribute("v", v));
    EXPECT_EQ(v.GetValueStdString(), "<&");
}

// Files are read whole and parsed from memory: a pipe in the file's place is refused at
// once instead of stalling the open, an empty file fails, and a gzip-compressed file is
// still inflated by libxml2's own input as before.
TEST(CQV_XmlReader, FilesReadWholeKeepTheirSpecialCases)
{
    XmlTestDir dir;
    const std::string pipe = dir.File("pipe.xml");
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does so here, so an open that waited would hang the whole test run.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string empty = dir.File("empty.xml");
    XmlTestDir::Write(empty, "");
    const std::string packed = dir.File("packed.xml");
    const std::string text = "<?xml version=\"1.0\"?>\n<root><item v=\"7\"/></root>\n";
    gzFile out = gzopen(packed.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    // Closing writes out the remaining compressed data; before that the file may be incomplete.
    gzclose(out);
    const std::string plain = dir.File("plain.xml");
    XmlTestDir::Write(plain, text);

    struct Case {
        const char* name;
        std::string file;
        bool opens;
    } cases[] = {
        {"pipe", pipe, false},
        {"empty file", empty, false},
        {"gzip-compressed", packed, true},
        {"plain", plain, true},
    };
    for (const auto& c : cases) {
        CQV_XmlReader r;
        // The compressed and the plain file hold the same text, so both must give one child below
        // the root.
        EXPECT_EQ(r.OpenFile(CQV_Path(c.file.c_str())), c.opens) << c.name;
        if (!c.opens)
            continue;
        CQV_XmlElement root;
        ASSERT_TRUE(r.GetRootElement(root)) << c.name;
        CQV_XmlElementList children;
        root.GetChildElements(children);
        EXPECT_EQ(children.GetCount(), 1) << c.name;
    }
}

// A parse without recovery stops at the first fault that refuses the document: such a
// document is still refused from memory and from a file, whatever follows the fault,
// while namespace faults and warnings still open as before, and the recovering open
// still reads on past the fault and names its line.
TEST(CQV_XmlReader, TheFirstFaultRefusesTheDocumentAndOnlyThat)
{
    std::string tail;
    // At 11 bytes a line this adds 22,000 bytes, so that plenty of well-formed input follows an
    // early fault or precedes a late one.
    for (int i = 0; i < 2000; ++i)
        tail += "<c x=\"1\"/>\n";
    // The refused cases break the basic XML grammar. An undeclared prefix breaks just the
    // namespace rules, and version 1.7 brings a warning, so both of those still open.
    const struct Case {
        const char* name;
        std::string text;
        bool opens;
    } cases[] = {
        {"mismatched end tag, much after it", "<xml>\n<a></b>\n" + tail + "</xml>", false},
        {"attribute given twice", "<xml a=\"1\" a=\"2\">\n" + tail + "</xml>", false},
        {"fault at the very end", "<xml>\n" + tail + "</xml><", false},
        {"undeclared prefix", "<xml><x:e y:v=\"1\"/></xml>", true},
        {"unknown version", "<?xml version=\"1.7\"?><xml><e/></xml>", true},
        {"well formed", "<xml>\n" + tail + "</xml>", true},
    };
    XmlTestDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_XmlReader memory;
        EXPECT_EQ(memory.OpenMemory(c.text.data(), static_cast<int>(c.text.size())), c.opens);
        // A refused document must not leave a partly built tree behind, so the root is there
        // exactly when the open succeeded.
        EXPECT_EQ(memory.HasRootElement(), c.opens);
        XmlTestDir::Write(dir.File("doc.xml"), c.text);
        CQV_XmlReader file;
        EXPECT_EQ(file.OpenFile(CQV_Path(dir.File("doc.xml").c_str())), c.opens);
        // Reading the same reader again after a refusal gives the same answer.
        EXPECT_EQ(file.OpenFile(CQV_Path(dir.File("doc.xml").c_str())), c.opens);
    }
    XmlTestDir::Write(dir.File("broken.xml"), "<xml>\n<a></b>\n" + tail + "</xml>");
    CQV_XmlReader recovering;
    // Starting from 0 shows that the call fills this in. The open returns true although the
    // document is damaged, so the line number is what tells a caller about the fault.
    long damageLine = 0;
    ASSERT_TRUE(recovering.OpenFileRecovering(CQV_Path(dir.File("broken.xml").c_str()), &damageLine));
    EXPECT_GT(damageLine, 0);
    CQV_XmlAttribute root;
    CQV_XmlElementList list;
    ASSERT_TRUE(recovering.GetRootElement(root));
    ASSERT_TRUE(root.GetChildElements(list));
    CQV_XmlElement first;
    // The element a starts before the wrong end tag on the second line, and recovery has to keep
    // it in the tree.
    EXPECT_TRUE(list.GetElement(0, first));
}
