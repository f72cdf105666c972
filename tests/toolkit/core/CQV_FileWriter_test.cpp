/*
 * Checks the text and HTML file writers, the HTML escaping and the encoding that a text stream
 * takes on when opened. The file tests write into a temporary folder and then read the result back
 * as raw bytes. Writers sit in inner blocks so that they are destroyed, and their output is
 * complete, before the file is read. The text and file encodings are settings shared by the whole
 * process, so the test that changes them puts them back.
 */
#include "toolkit/core/CQV_FileWriter.h"

#include "tests/toolkit/core/TempFolderTest_p.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class FileWriterTest : public TempFolderTest
{
protected:
    FileWriterTest() : TempFolderTest("writer") {}
};

} // namespace

TEST_F(FileWriterTest, WritesTextAndNumbers)
{
    {
        CQV_FileWriter writer;
        ASSERT_TRUE(writer.Open(CQV_Path(File("plain.txt")), nullptr, true));
        // Each call returns the writer, which allows chaining. The short is written as the number
        // -3, not as a character.
        writer.WriteText("a=").Write(12L).Write(' ').Write(static_cast<short>(-3)).Write(' ');
        // Floating-point values keep six significant digits, so 1234567.0 turns into 1.23457e+06.
        writer.Write(2.5).Write(' ').Write(1.0f / 3.0f).Write(' ').Write(1234567.0);
        // Returns the underlying stream, so "!" goes through the standard operator.
        writer.WriteToStream(7UL) << "!";
    }
    EXPECT_EQ(Read(File("plain.txt")), "a=12 -3 2.5 0.333333 1.23457e+06" "7!");
}

TEST_F(FileWriterTest, OpenTruncatesOrRefuses)
{
    {
        std::ofstream out(File("old.txt"));
        out << "old content";
    }
    {
        CQV_FileWriter writer;
        // With false as the last argument an existing file is refused and its content stays.
        EXPECT_FALSE(writer.Open(CQV_Path(File("old.txt")), nullptr, false));
    }
    EXPECT_EQ(Read(File("old.txt")), "old content");
    {
        CQV_FileWriter writer;
        // With true the old content is dropped at opening, so the shorter "new" leaves no remains
        // behind it.
        ASSERT_TRUE(writer.Open(CQV_Path(File("old.txt")), nullptr, true));
        writer.WriteText("new");
    }
    EXPECT_EQ(Read(File("old.txt")), "new");
}

TEST_F(FileWriterTest, OpenOnAFolderFailsAndCreatesNothing)
{
    std::filesystem::create_directory(File("folder"));
    CQV_HtmlWriter writer;
    // Permission to overwrite does not extend to a folder, and the HTML writer puts nothing inside
    // it.
    EXPECT_FALSE(writer.Open(CQV_Path(File("folder")), nullptr, true));
    EXPECT_TRUE(std::filesystem::is_directory(File("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(File("folder")));
}

TEST_F(FileWriterTest, ClosedWriterWritesNothing)
{
    CQV_FileWriter writer;
    // Without an open file the text is dropped and the writer is not good, yet Close still reports
    // success.
    writer.WriteText("x");
    EXPECT_FALSE(writer.IsGood());
    EXPECT_TRUE(writer.Close());
}

TEST(HtmlEscapeTest, Table)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* escaped;
    };
    // Carriage return and line feed are replaced one by one, so "\r\n" gives two breaks. A broken
    // UTF-8 sequence becomes one character reference, and the text after it continues.
    const Case cases[] = {
        {"markup", "a<b & \"c\" > 'd'", "a&lt;b &amp; &quot;c&quot; &gt; &apos;d&apos;"},
        {"line breaks", "one\ntwo\r\nthree", "one<br>two<br><br>three"},
        {"control bytes stay", "tab\there\x01", "tab\there\x01"},
        {"empty", "", ""},
        // Pages are UTF-8: characters stay readable instead of per-byte references.
        {"utf-8 kept", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"invalid byte", "a\xFFz", "a&#xfffd;z"},
        {"cut sequence", "a\xC3", "a&#xfffd;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QV_HtmlEscape(c.text), c.escaped);
    }
    // A null pointer is treated like an empty text.
    EXPECT_EQ(QV_HtmlEscape(nullptr), "");
}

TEST_F(FileWriterTest, HtmlWriterOutput)
{
    {
        CQV_HtmlWriter writer;
        ASSERT_TRUE(writer.Open(CQV_Path(File("index.html")), nullptr, true));
        // WriteText passes markup through unchanged; only WriteEscaped replaces special
        // characters.
        writer.WriteText("<p>");
        writer.WriteEscaped("Fish & <Chips>");
        writer.WriteEscaped(L" caf\u00e9");
        writer.WriteText("</p>");
        // Red is in the lowest byte: 153, 102 and 51 are 0x99, 0x66 and 0x33, written in that
        // order as #996633.
        writer.WriteColor(153 | (102 << 8) | (51 << 16));
        writer.WriteBool(true);
        writer.WriteBool(false);
    }
    EXPECT_EQ(Read(File("index.html")), "<p>Fish &amp; &lt;Chips&gt; caf\xC3\xA9</p>#996633truefalse");
}

TEST_F(FileWriterTest, EncodingSettersStayApartAndOpenStreamsKeepTheirs)
{
    // Kept so that both settings can be restored at the end, since later tests in the same process
    // would see the changes.
    const QV_StringEncoding text = QV_GetTextEncoding(), file = QV_GetFileTextEncoding();
    CQV_OFStream before;
    // Opened before the change; it must keep reporting the old encoding afterwards.
    ASSERT_TRUE(QV_OpenTextStream(before, CQV_Path(File("before.txt")), std::ios_base::out));
    // An unknown code is accepted and returned as is, while the encoding name stays "UTF-8".
    EXPECT_TRUE(QV_SetTextEncoding(0x12345));
    EXPECT_EQ(QV_GetTextEncoding(), 0x12345u);
    EXPECT_EQ(QV_GetFileTextEncoding(), file);
    QV_SetFileTextEncoding(kQV_EncodingUTF16LE);
    EXPECT_EQ(QV_GetFileTextEncoding(), kQV_EncodingUTF16LE);
    EXPECT_EQ(QV_GetTextEncoding(), 0x12345u);
    EXPECT_STREQ(QV_GetTextEncodingName(), L"UTF-8");
    CQV_OFStream after;
    ASSERT_TRUE(QV_OpenTextStream(after, CQV_Path(File("after.txt")), std::ios_base::out));
    EXPECT_EQ(before.GetEncoding(), static_cast<int>(file));
    EXPECT_EQ(after.GetEncoding(), static_cast<int>(kQV_EncodingUTF16LE));
    QV_SetTextEncoding(text);
    QV_SetFileTextEncoding(file);
}

TEST_F(FileWriterTest, TextStreamRemembersItsEncoding)
{
    CQV_OFStream stream;
    ASSERT_TRUE(QV_OpenTextStream(stream, CQV_Path(File("stream.txt")), std::ios_base::out));
    EXPECT_EQ(stream.GetEncoding(), static_cast<int>(QV_GetFileTextEncoding()));
    stream << "text";
    // Closing pushes buffered text to disk, which the comparison below relies on.
    stream.close();
    EXPECT_EQ(Read(File("stream.txt")), "text");

    CQV_OFStream failing;
    // The parent folder does not exist, so opening fails, but the stream still records the
    // encoding 5 it was given.
    EXPECT_FALSE(failing.Open((File("no/such/folder.txt")).c_str(), std::ios_base::out, 5));
    EXPECT_TRUE(failing.fail());
    EXPECT_EQ(failing.GetEncoding(), 5);
}
