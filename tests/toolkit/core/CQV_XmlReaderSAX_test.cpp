/*
 * Checks a forward-only walk over the start tags of an XML document. A test opens a memory buffer
 * or a file, then pulls elements with NextElement or skips ahead with FindElement. Both move the
 * same position, and a null result stands for a parse error as well as the end of the document.
 * Attribute look-ups work on the element record just returned, so the tests read them before
 * pulling the next one.
 */
#include "toolkit/core/CQV_XmlReaderSAX.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drains the reader from its current position. Names are copied into strings because a record may
// be released once the walk moves on.
std::vector<std::string> AllNames(CQV_XmlReaderSAX& reader)
{
    std::vector<std::string> names;
    // A parse error ends the loop too, so a caller gets the names read up to the fault.
    while (QV_SAX_ELEMENT* element = reader.NextElement())
        names.push_back(element->strName.GetString());
    return names;
}

} // namespace

TEST(XmlReaderSAXTest, ElementsComeInDocumentOrder)
{
    const std::string xml = "<?xml version=\"1.0\"?><root><a/><b><c/></b>text<d></d></root>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    EXPECT_EQ(AllNames(reader), (std::vector<std::string>{"root", "a", "b", "c", "d"}));
    EXPECT_EQ(reader.NextElement(), nullptr);
}

TEST(XmlReaderSAXTest, FindElementStopsAtTheFirstMatch)
{
    const std::string xml = "<root><x n=\"1\"/><help type=\"2\"/><help type=\"3\"/></root>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    QV_SAX_ELEMENT* help = reader.FindElement("help");
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(QV_SaxGetAttribute(help, "type"), "2");
    // The second search goes on from behind the first match, which is why it gives type 3; the
    // third one runs off the end.
    help = reader.FindElement("help");
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(QV_SaxGetAttribute(help, "type"), "3");
    EXPECT_EQ(reader.FindElement("help"), nullptr);
}

TEST(XmlReaderSAXTest, FindElementIsCaseSensitive)
{
    const std::string xml = "<root><Help/></root>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    EXPECT_EQ(reader.FindElement("help"), nullptr);
    // The failed search has read through to the end, so nothing is left to pull, not even Help.
    EXPECT_EQ(reader.NextElement(), nullptr);
}

TEST(XmlReaderSAXTest, Attributes)
{
    const std::string xml = "<root empty=\"\" Name=\"upper\" name=\"lower\"/>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    QV_SAX_ELEMENT* root = reader.NextElement();
    ASSERT_NE(root, nullptr);
    // A missing attribute gives null and an empty one gives a zero-length string, so callers can
    // tell them apart.
    EXPECT_EQ(QV_SaxGetAttribute(root, "missing"), nullptr);
    ASSERT_NE(QV_SaxGetAttribute(root, "empty"), nullptr);
    EXPECT_STREQ(QV_SaxGetAttribute(root, "empty"), "");
    EXPECT_STREQ(QV_SaxGetAttribute(root, "name"), "lower");
    EXPECT_STREQ(QV_SaxGetAttribute(root, "Name"), "upper");
}

TEST(XmlReaderSAXTest, Base64Attribute)
{
    const std::string xml = "<help type=\"1\" data=\"aGVsbG8=\" nothing=\"\"/>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    QV_SAX_ELEMENT* help = reader.NextElement();
    ASSERT_NE(help, nullptr);
    // The 99 shows whether the call writes the length. Eight characters with one padding sign
    // decode to 6 - 1 = 5 bytes, and the string comparison relies on a zero byte after them.
    unsigned long length = 99;
    char* bytes = QV_SaxGetAttributeBase64(help, "data", &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(bytes, "hello");
    // The caller owns the decoded array and releases it with delete[].
    delete[] bytes;
    length = 99;
    EXPECT_EQ(QV_SaxGetAttributeBase64(help, "nothing", &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(QV_SaxGetAttributeBase64(help, "absent", &length), nullptr);
}

TEST(XmlReaderSAXTest, StartTagAcrossABlockBoundaryComesWhole)
{
    // Place the tag so that it starts before byte 1024 and ends after it.
    std::string xml = "<root>";
    // The item tag starts at offset 6 + 5 + 1000 + 6 = 1017, so byte 1024 falls inside the name of
    // its first attribute.
    xml += "<pad>" + std::string(1000, 'x') + "</pad>";
    xml += "<item first=\"one\" second=\"" + std::string(100, 'y') + "\" third=\"three\"/>";
    xml += "</root>";
    ASSERT_LT(xml.find("<item"), 1024u);
    ASSERT_GT(xml.find("third"), 1024u);
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    QV_SAX_ELEMENT* item = reader.FindElement("item");
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(QV_SaxGetAttribute(item, "first"), "one");
    EXPECT_EQ(std::strlen(QV_SaxGetAttribute(item, "second")), 100u);
    EXPECT_STREQ(QV_SaxGetAttribute(item, "third"), "three");
}

TEST(XmlReaderSAXTest, NestedEndTagsReleaseRecordsSafely)
{
    // Runs under the address sanitizer: a released record must never be touched.
    const std::string xml = "<a><b><c><d/></c></b><e><f/></e></a>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    EXPECT_EQ(AllNames(reader), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST(XmlReaderSAXTest, ParseErrorEndsTheWalkForGood)
{
    // The start tag of b is reported before the wrong end tag is met, hence b in the expected
    // names.
    const std::string xml = "<root><a/><b></c></root>";
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), xml.size()));
    EXPECT_EQ(AllNames(reader), (std::vector<std::string>{"root", "a", "b"}));
    EXPECT_EQ(reader.NextElement(), nullptr);
    EXPECT_EQ(reader.NextElement(), nullptr);
    // Opening again starts afresh.
    const std::string good = "<ok/>";
    ASSERT_TRUE(reader.OpenMemory(good.data(), good.size()));
    EXPECT_EQ(AllNames(reader), std::vector<std::string>{"ok"});
}

TEST(XmlReaderSAXTest, EmptyAndUnterminatedInput)
{
    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.OpenMemory("", 0));
    EXPECT_EQ(reader.NextElement(), nullptr);
    // The tag of a is cut off before its closing bracket, so a is not reported, while the complete
    // root tag is.
    const std::string cut = "<root><a ";
    ASSERT_TRUE(reader.OpenMemory(cut.data(), cut.size()));
    EXPECT_EQ(AllNames(reader), std::vector<std::string>{"root"});
}

TEST(XmlReaderSAXTest, ReadsFromAFile)
{
    char name[] = "/tmp/mivora-sax-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::string xml = "<project>";
    // These objects put about 5300 bytes before help, so the search has to cross several blocks of
    // 1024.
    for (int i = 0; i < 300; ++i)
        xml += "<object id=\"" + std::to_string(i) + "\"/>";
    xml += "<help type=\"7\"/></project>";
    ASSERT_EQ(write(fd, xml.data(), xml.size()), static_cast<ssize_t>(xml.size()));
    close(fd);

    CQV_XmlReaderSAX reader;
    ASSERT_TRUE(reader.Open(CQV_Path(name)));
    QV_SAX_ELEMENT* help = reader.FindElement("help");
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(QV_SaxGetAttribute(help, "type"), "7");
    reader.Close();
    EXPECT_EQ(reader.NextElement(), nullptr);
    unlink(name);

    EXPECT_FALSE(reader.Open(CQV_Path("/nonexistent/folder/file.xml")));
}
