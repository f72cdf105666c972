/*
 * Checks the converter that turns resource string tables and translation lists into XML on
 * standard output. Cases with a file write their input to a temporary one, run the converter and
 * compare the map or the captured output with literal text. A string table takes two steps,
 * parsing into m_mapStrings and then printing from it, while a translation list is read and
 * printed in a single call.
 */
#include "toolkit/core/CQV_ResourceStringConverter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string WriteTemp(const std::string& bytes)
{
    // mkstemp overwrites the six X's in place, so this must be a writable array. It also creates
    // the file, which the caller has to unlink; the descriptor isn't needed because the stream
    // reopens the file by name.
    char path[] = "/tmp/qvrcXXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// UTF-16 little-endian with a byte-order mark, as the translation lists are saved.
std::string Utf16(const std::string& ascii)
{
    // Each character is followed by a zero byte, so "A" becomes 41 00. This is correct for ASCII
    // input only.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

} // namespace

TEST(CQV_ResourceStringConverter, StringTableToXml)
{
    // Covers a value on the line after its key, a doubled quote inside a value, and an entry after
    // END that must be ignored, which leaves four strings.
    std::string rc = "// header\n"
                     "STRINGTABLE\n"
                     "BEGIN\n"
                     "    IDS_OPEN \"Open\"\n"
                     "    IDS_LONG\n"
                     "        \"Value on the next line\"\n"
                     "\n"
                     "    IDS_QUOTE \"Say \"\"hi\"\"\"\n"
                     "    IDS_RND \"R&D <b> 50% it's\"\n"
                     "END\n"
                     "IDS_OUTSIDE \"ignored\"\n";
    std::string path = WriteTemp(rc);
    CQV_ResourceStringConverter conv;
    ASSERT_TRUE(conv.ParseResourceFile(path.c_str()));
    // Printing works from the map, so the file can go as soon as it is parsed.
    unlink(path.c_str());
    EXPECT_EQ(conv.m_nState, 0);
    ASSERT_EQ(conv.m_mapStrings.size(), 4u);
    EXPECT_EQ(conv.m_mapStrings["IDS_OPEN"], "Open");
    EXPECT_EQ(conv.m_mapStrings["IDS_LONG"], "Value on the next line");

    testing::internal::CaptureStdout();
    EXPECT_TRUE(conv.PrintStringsXml());
    std::string out = testing::internal::GetCapturedStdout();
    // The output is ordered by key, not by place in the file: IDS_LONG comes before IDS_OPEN.
    EXPECT_EQ(out, "\t<string name=\"IDS_LONG\">\"Value on the next line\"</string>\n"
                   "\t<string name=\"IDS_OPEN\">\"Open\"</string>\n"
                   "\t<string name=\"IDS_QUOTE\">\"Say \\\"hi\\\"\"</string>\n"
                   "\t<string name=\"IDS_RND\">\"R&amp;D &lt;b&gt; 50%% it\\'s\"</string>\n");
}

// Entries count only after BEGIN. Skipping them is still a successful parse; false is the answer
// for a file that can't be opened.
TEST(CQV_ResourceStringConverter, TableWithoutBeginIsSkipped)
{
    std::string path = WriteTemp("STRINGTABLE\nIDS_A \"a\"\nEND\n");
    CQV_ResourceStringConverter conv;
    EXPECT_TRUE(conv.ParseResourceFile(path.c_str()));
    unlink(path.c_str());
    EXPECT_TRUE(conv.m_mapStrings.empty());
    EXPECT_FALSE(conv.ParseResourceFile("/nonexistent/file.rc"));
}

TEST(CQV_ResourceStringConverter, KeyValueLine)
{
    CQV_ResourceStringConverter conv;
    // The line is passed as a writable array, not as a literal.
    char line1[] = "  IDS_SAVE   \"Save As...\"";
    EXPECT_TRUE(conv.ParseKeyValueLine(line1));
    EXPECT_EQ(conv.m_mapStrings["IDS_SAVE"], "Save As...");
    // A key alone is no pair, so the line is reported as false.
    char line2[] = "IDS_NOTHING";
    EXPECT_FALSE(conv.ParseKeyValueLine(line2));
}

TEST(CQV_ResourceStringConverter, Escaping)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // A doubled quote and a single one both give one escaped quote.
    const Case cases[] = {
        {"doubled quote gives one escaped quote", "a\"\"b", "a\\\"b"},
        {"single quote", "\"x", "\\\"x"},
        {"percent doubled", "5%", "5%%"},
        {"ampersand", "R&D", "R&amp;D"},
        {"apostrophe", "it's", "it\\'s"},
        {"angle brackets", "<a>", "&lt;a&gt;"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQV_ResourceStringConverter::EscapeXmlText(c.in), c.out) << c.name;
}

TEST(CQV_ResourceStringConverter, TranslationListSections)
{
    // The header and "other line" are neither sections nor pairs, so they leave no trace in the
    // output.
    std::string list = Utf16("header line\r\n"
                             "[Dialogs]\r\n"
                             "\"Open file\"=\"Abrir\"\r\n"
                             "\"Say \"\"hi\"\"\"=\"x\"\r\n"
                             "other line\r\n"
                             "[Menu]\r\n"
                             "\"&Save\\tCtrl+S\"=\"Guardar\"\r\n");
    std::string path = WriteTemp(list);
    CQV_ResourceStringConverter conv;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(conv.ConvertTranslationList(path.c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    unlink(path.c_str());
    // Numbering runs on across sections, so Menu starts at 3, and a new section closes the one
    // before it. The menu text loses its "&" and everything from the "\t" on, leaving "Save".
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<resources>\n"
                   "<Dialogs>\n"
                   "<string i=\"1\">\n\t<en>Open file</en>\n\t<tr>Open file</tr>\n</string>\n"
                   "<string i=\"2\">\n\t<en>Say \\\"hi\\\"</en>\n\t<tr>Say \\\"hi\\\"</tr>\n</string>\n"
                   "</Dialogs>\n"
                   "<Menu>\n"
                   "<string i=\"3\">\n\t<en>Save</en>\n\t<tr>Save</tr>\n</string>\n"
                   "</Menu>\n"
                   "</resources>\n");
    EXPECT_FALSE(conv.ConvertTranslationList("/nonexistent/list.txt"));
}
