/*
 * Checks the XML writers by comparing the exact bytes they produce, in a file or in a memory
 * buffer. Many tests hand a lambda to one helper, which runs it on a memory writer without a
 * declaration and returns the buffer before any Close, so no end text shows in those expectations.
 * Tests that go through a file read it back after Close or the destructor, because an existing
 * target keeps its old content until then. Some tests change process-wide state such as the umask,
 * the numeric locale or the file-size limit, and restore it after the part that needs it.
 */
#include "toolkit/core/CQV_XmlWriter.h"

#include "XmlTestDir_p.h"
#include "toolkit/core/CQV_Color.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The file writer's start text when bStandardDeclaration is off. It opens an ordinary element,
// which is why Close has to add </xml>.
const std::string kWrapper = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
// The start text when bStandardDeclaration is on. Nothing is left open by it, so Close adds just a
// line feed.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// What a memory writer holds after Close.
std::string Bytes(const CQV_XmlWriterMemory& w)
{
    // The length comes from GetLength, not from a search for a zero byte. This also works on a
    // writer that is still open, which Fragment relies on.
    return std::string(reinterpret_cast<const char*>(w.m_pBuffer), static_cast<size_t>(w.GetLength()));
}

// Writes a fragment with a memory writer that has no declaration, and returns it.
std::string Fragment(const std::function<void(CQV_XmlWriter&)>& write)
{
    CQV_FileWriterSettings s;
    s.bWriteDeclaration = false;
    CQV_XmlWriterMemory w;
    w.Open(s);
    write(w);
    // Taken before any Close: even without a declaration Close appends a line feed, which would
    // then show up in each expected text.
    std::string all = Bytes(w);
    return all;
}

TEST(CQV_XmlWriter, SettingsDefaults)
{
    // Tests that pass a plain CQV_FileWriterSettings() build on these defaults: they expect the
    // wrapper element around their content.
    CQV_FileWriterSettings s;
    EXPECT_EQ(s.nFileType, 0x3F3F3F3Fu);
    EXPECT_EQ(s.nCreator, 0x3F3F3F3Fu);
    EXPECT_EQ(s.fVersion, 1.0f);
    EXPECT_FALSE(s.bRelativePaths);
    EXPECT_FALSE(s.bStandardDeclaration);
    EXPECT_TRUE(s.bWriteDeclaration);
}

TEST(CQV_XmlWriter, OpenCloseWritesDeclarationAndEnd)
{
    // The file and memory columns hold whole documents. Where a declaration is written, the two
    // differ in one point: the memory writer leaves out the encoding attribute.
    struct Case {
        const char* name;
        bool standard, declaration;
        std::string file, memory;
    } cases[] = {
        {"wrapper element", false, true, kWrapper + "\n</xml>\n", "<xml version=\"1.0\">\n\n</xml>\n"},
        {"standard declaration", true, true, kDeclaration + "\n", "<?xml version=\"1.0\" ?>\n\n"},
        {"no declaration", false, false, "\n", "\n"},
    };
    XmlTestDir dir;
    for (const auto& c : cases) {
        CQV_FileWriterSettings s;
        s.bStandardDeclaration = c.standard;
        s.bWriteDeclaration = c.declaration;
        std::string file = dir.File(std::string(c.name) + ".xml");
        {
            CQV_XmlWriter w;
            ASSERT_TRUE(w.Open(CQV_Path(file.c_str()), s, false)) << c.name;
            EXPECT_TRUE(w.Close());
            EXPECT_TRUE(w.Close()); // the second Close writes nothing
        }
        EXPECT_EQ(XmlTestDir::Read(file), c.file) << c.name;

        CQV_XmlWriterMemory m;
        EXPECT_TRUE(m.Open(s));
        EXPECT_TRUE(m.Close());
        EXPECT_EQ(Bytes(m), c.memory) << c.name;
        EXPECT_EQ(m.GetLength(), static_cast<int64_t>(c.memory.size())) << c.name;
        // A zero byte follows the content and is not counted in GetLength, so the buffer can also
        // be read as a C string.
        EXPECT_EQ(m.m_pBuffer[m.GetLength()], 0) << c.name;
    }
    EXPECT_EQ(kWrapper.size(), 37u);
    EXPECT_EQ(kDeclaration.size(), 40u);
}

// Close followed by SaveToFile used to append the end text twice.
TEST(CQV_XmlWriter, MemoryCloseTwiceWritesEndOnce)
{
    XmlTestDir dir;
    CQV_XmlWriterMemory m;
    m.Open(CQV_FileWriterSettings());
    m.WriteText("<a />");
    m.Close();
    // SaveToFile works on a writer that is already closed and must save the buffer as it stands,
    // with </xml> appearing once.
    ASSERT_TRUE(m.SaveToFile(CQV_Path(dir.File("m.xml").c_str())));
    EXPECT_EQ(XmlTestDir::Read(dir.File("m.xml")), "<xml version=\"1.0\">\n<a />\n</xml>\n");
}

TEST(CQV_XmlWriter, DestructorClosesAnOpenFile)
{
    XmlTestDir dir;
    std::string file = dir.File("d.xml");
    {
        // The inner scope matters: there is no Close call, so leaving the scope must write the end
        // text and put the document in place before the file is read.
        CQV_XmlWriter w;
        ASSERT_TRUE(w.Open(CQV_Path(file.c_str()), CQV_FileWriterSettings(), false));
        w.WriteText("<mivora />");
    }
    EXPECT_EQ(XmlTestDir::Read(file), kWrapper + "<mivora />\n</xml>\n");
}

TEST(CQV_XmlWriter, OpenRefusesFoldersExistingFilesAndSecondOpen)
{
    XmlTestDir dir;
    std::string file = dir.File("old.xml");
    XmlTestDir::Write(file, "old");
    CQV_FileWriterSettings s;

    // One writer goes through all the refused attempts, so a refused Open must leave it closed and
    // still usable for the Open that succeeds further down.
    CQV_XmlWriter w;
    // The last argument permits replacing an existing file. With false the call is refused and the
    // old content must stay untouched.
    EXPECT_FALSE(w.Open(CQV_Path(file.c_str()), s, false));
    EXPECT_EQ(XmlTestDir::Read(file), "old");
    // Permission to replace does not extend to a folder, and a missing parent folder is not
    // created.
    EXPECT_FALSE(w.Open(CQV_Path(dir.Dir().c_str()), s, true));
    EXPECT_FALSE(w.Open(CQV_Path(dir.File("missing/x.xml").c_str()), s, true));

    ASSERT_TRUE(w.Open(CQV_Path(file.c_str()), s, true));
    // A second Open used to retarget the open document, which Close then wrote elsewhere.
    EXPECT_FALSE(w.Open(CQV_Path(dir.File("other.xml").c_str()), s, true));
    // The old document stays whole until the new one is complete.
    w.WriteText("<mivora />");
    EXPECT_EQ(XmlTestDir::Read(file), "old");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(XmlTestDir::Read(file), kWrapper + "<mivora />\n</xml>\n");
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Dir())) {
        (void)e;
        ++entries;
    }
    // The one entry is old.xml itself, so a file created by the refused Open of other.xml would be
    // noticed here as well.
    EXPECT_EQ(entries, 1);
}

// The temporary file's private mode used to end up on the written document.
TEST(CQV_XmlWriter, WrittenFilesGetTheUsualMode)
{
    XmlTestDir dir;
    // With this mask a new file gets 0666 & ~027 = 0640, a value that differs from both a private
    // 0600 and the common 0644.
    mode_t old = umask(027);
    std::string fresh = dir.File("fresh.xml");
    {
        CQV_XmlWriter w;
        ASSERT_TRUE(w.Open(CQV_Path(fresh.c_str()), CQV_FileWriterSettings(), false));
    }
    // The mask is restored only after the writer's scope has ended, because the destructor
    // completes the file and must do so under 027.
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // The 0777 mask removes the file type bits that stat reports along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    std::string kept = dir.File("kept.xml");
    XmlTestDir::Write(kept, "old");
    // An unusual mode, so that it can hardly come from the umask by chance. A document that
    // replaces another must take over the mode of the file it replaces.
    chmod(kept.c_str(), 0604);
    {
        CQV_XmlWriter w;
        ASSERT_TRUE(w.Open(CQV_Path(kept.c_str()), CQV_FileWriterSettings(), true));
    }
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

TEST(CQV_XmlWriter, EscapingCases)
{
    // The text with control bytes is joined from two literals because "\x1fb" would be read as a
    // single longer hex escape. The texts are passed on through c_str(), so a case cannot contain
    // a zero byte.
    struct Case {
        const char* name;
        std::string text, escaped;
    } cases[] = {
        {"markup characters", "a<b&c\"d'e>f", "a&lt;b&amp;c&quot;d&apos;e&gt;f"},
        // Tabs and line breaks were dropped, so multi-line values lost their breaks.
        {"tab", "a\tb", "a&#x9;b"},
        {"line feed and carriage return", "one\r\ntwo\n", "one&#xD;&#xA;two&#xA;"},
        {"other control bytes dropped", std::string("a\x01\x1f") + "b", "ab"},
        // UTF-8 was written one reference per byte, which readers return as mojibake.
        {"UTF-8 kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"lone byte above 0x7F becomes its reference", "caf\xE9!", "caf&#xE9;!"},
        {"cut sequence", "x\xC3", "x&#xC3;"},
        {"plain ASCII", "Hello 123 ~", "Hello 123 ~"},
    };
    XmlTestDir dir;
    for (const auto& c : cases) {
        // The flag must make no difference for these texts: both values are held to the same
        // expected result.
        for (bool utf8 : {true, false}) {
            EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteEscaped(c.text.c_str(), utf8); }), c.escaped)
                << c.name << " utf8 " << utf8;
        }
        EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteEscapedText(CQV_String(c.text.c_str())); }), c.escaped)
            << c.name;
        // The file writer escapes the same way.
        std::string file = dir.File("e.xml");
        CQV_FileWriterSettings s;
        s.bWriteDeclaration = false;
        CQV_XmlWriter w;
        // Each case reuses e.xml, so replacing must be permitted from the second case on.
        ASSERT_TRUE(w.Open(CQV_Path(file.c_str()), s, true));
        w.WriteEscapedText(CQV_String(c.text.c_str()));
        w.Close();
        EXPECT_EQ(XmlTestDir::Read(file), c.escaped + "\n") << c.name;
    }
    // Null text writes nothing, in the narrow and the wide form alike.
    EXPECT_EQ(Fragment([](CQV_XmlWriter& w) { w.WriteEscaped(nullptr, true); }), "");
    // The wide character becomes its two UTF-8 bytes, while the markup character after it is still
    // escaped.
    EXPECT_EQ(Fragment([](CQV_XmlWriter& w) { w.WriteEscapedWide(L"\u00e9<"); }), "\xC3\xA9&lt;");
    EXPECT_EQ(Fragment([](CQV_XmlWriter& w) { w.WriteEscapedWide(nullptr); }), "");
}

TEST(CQV_XmlWriter, TypedValues)
{
    // Doubles come out with up to six significant digits and no trailing zeros: 1234567.0 gives
    // 1.23457e+06 and 2.0 gives 2. Both char types are written as characters, whereas short is
    // written as a number. Wide text sent through << is not escaped, so text that may hold markup
    // belongs in WriteEscapedWide. WriteTagOpen with false ends in a blank, ready for attributes;
    // with true it closes the tag and adds a line feed.
    struct Case {
        const char* name;
        std::function<void(CQV_XmlWriter&)> write;
        std::string text;
    } cases[] = {
        {"double 0.1", [](CQV_XmlWriter& w) { w << 0.1; }, "0.1"},
        {"double 1e20", [](CQV_XmlWriter& w) { w << 1e20; }, "1e+20"},
        {"double 0.5", [](CQV_XmlWriter& w) { w << 0.5; }, "0.5"},
        {"double 2", [](CQV_XmlWriter& w) { w << 2.0; }, "2"},
        {"double 1234567", [](CQV_XmlWriter& w) { w << 1234567.0; }, "1.23457e+06"},
        {"double 1e-5", [](CQV_XmlWriter& w) { w << 0.00001; }, "1e-05"},
        {"negative double", [](CQV_XmlWriter& w) { w << -2.25; }, "-2.25"},
        {"float", [](CQV_XmlWriter& w) { w << 0.25f; }, "0.25"},
        {"bool true", [](CQV_XmlWriter& w) { w << true; }, "true"},
        {"bool false", [](CQV_XmlWriter& w) { w << false; }, "false"},
        {"long", [](CQV_XmlWriter& w) { w << -42L; }, "-42"},
        {"int", [](CQV_XmlWriter& w) { w << 7; }, "7"},
        {"unsigned long", [](CQV_XmlWriter& w) { w << 4000000000UL; }, "4000000000"},
        {"short", [](CQV_XmlWriter& w) { w << static_cast<short>(-3); }, "-3"},
        {"unsigned short", [](CQV_XmlWriter& w) { w << static_cast<unsigned short>(65535); }, "65535"},
        {"unsigned int", [](CQV_XmlWriter& w) { w << 5u; }, "5"},
        {"long long", [](CQV_XmlWriter& w) { w << -9000000000LL; }, "-9000000000"},
        {"char", [](CQV_XmlWriter& w) { w << 'x'; }, "x"},
        {"unsigned char", [](CQV_XmlWriter& w) { w << static_cast<unsigned char>('y'); }, "y"},
        {"chained", [](CQV_XmlWriter& w) { (w.WriteText("<a v=\"") << 1L << '"').WriteText(" />"); }, "<a v=\"1\" />"},
        {"Write long", [](CQV_XmlWriter& w) { w.Write(12L); }, "12"},
        {"Write double", [](CQV_XmlWriter& w) { w.Write(0.125); }, "0.125"},
        {"wide text not escaped", [](CQV_XmlWriter& w) { w << L"<\u00e9>"; }, "<\xC3\xA9>"},
        {"null wide text", [](CQV_XmlWriter& w) { w << static_cast<const wchar_t*>(nullptr); }, ""},
        {"tag left open", [](CQV_XmlWriter& w) { w.WriteTagOpen("cut", false); }, "<cut "},
        {"empty tag closed", [](CQV_XmlWriter& w) { w.WriteTagOpen("cut", true); }, "<cut />\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fragment(c.write), c.text) << c.name;
}

// Numbers were formatted through the process locale, which writes "0,5" under many.
TEST(CQV_XmlWriter, NumbersIgnoreTheLocale)
{
    // Passing null only asks for the current locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string saved = old ? old : "C";
    // The second locale is tried only when the first is not installed. Both use a decimal comma.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    CQV_Color c(0.5, 0.25, 1.0);
    EXPECT_EQ(Fragment([](CQV_XmlWriter& w) { w << 0.5; }), "0.5");
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteColor(c); }), "rgb;0.5000;0.2500;1.0000");
    // Must come before the skip below, which returns from the test.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The expectations have already run by now. The skip reports that they ran without a comma
    // locale and so proved little.
    if (!switched)
        GTEST_SKIP() << "no comma locale installed";
}

TEST(CQV_XmlWriter, ColoursByMode)
{
    CQV_Color rgb(1.0, 0.5, 0.0);
    // The alpha value is set to show that it is not written: the expected text has just the three
    // colour components.
    rgb.fAlpha = 0.3;
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteColor(rgb); }), "rgb;1.0000;0.5000;0.0000");
    CQV_Color cmyk;
    cmyk.SetColorMode(QV_COLOR_MODE_CMYK);
    // The last component has five decimals to show rounding to four: 0.45678 becomes 0.4568.
    cmyk.SetCMYK(0.1, 0.2, 0.3, 0.45678);
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteColor(cmyk); }), "cmyk;0.1000;0.2000;0.3000;0.4568");
    // Colours in these modes write nothing at all, not even a prefix, so a caller ends up with an
    // empty value.
    for (int mode : {QV_COLOR_MODE_HSB, QV_COLOR_MODE_GRAY}) {
        CQV_Color other;
        other.SetColorMode(mode);
        EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w.WriteColor(other); }), "") << mode;
    }
}

TEST(CQV_XmlWriter, Base64)
{
    // Starts at a value none of the calls returns, so a result that was never assigned would be
    // noticed.
    long n = -1;
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { n = w.WriteBase64("abcd", 4); }), "YWJjZA==");
    // The return value counts characters written, not input bytes: 4 bytes need two groups, hence
    // 8.
    EXPECT_EQ(n, 8);
    // Null data writes nothing and returns 0 even though the length given is 4.
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { n = w.WriteBase64(nullptr, 4); }), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { n = w.WriteBase64("x", 0); }), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Fragment([](CQV_XmlWriter& w) { w.WriteBase64Text("abc"); }), "YWJj");
}

TEST(CQV_XmlWriter, PathValues)
{
    XmlTestDir dir;
    std::string doc = dir.File("doc.xml");
    // The image is never created, so writing its path must not depend on the file being there. The
    // name holds a blank, which stays, and an ampersand, which must be escaped.
    CQV_Path image((dir.Dir() + "/img/p & q.png").c_str());

    CQV_FileWriterSettings s;
    s.bWriteDeclaration = false;
    s.bRelativePaths = true;
    {
        CQV_XmlWriter w;
        ASSERT_TRUE(w.Open(CQV_Path(doc.c_str()), s, true));
        w << image;
        w.Close();
    }
    // Relative means relative to the document's own folder: the leading part shared with doc.xml
    // is replaced by a dot.
    EXPECT_EQ(XmlTestDir::Read(doc), "./img/p &amp; q.png\n");

    s.bRelativePaths = false;
    {
        CQV_XmlWriter w;
        ASSERT_TRUE(w.Open(CQV_Path(doc.c_str()), s, true));
        // Write and << treat a path alike apart from the setting, so this call also covers the
        // named form.
        w.Write(image);
        w.Close();
    }
    EXPECT_EQ(XmlTestDir::Read(doc), dir.Dir() + "/img/p &amp; q.png\n");

    // A memory writer has no document to be relative to; its relative texts resolved
    // against whatever folder the reader was given.
    CQV_FileWriterSettings relative;
    relative.bWriteDeclaration = false;
    relative.bRelativePaths = true;
    CQV_XmlWriterMemory m;
    m.Open(relative);
    m << image;
    EXPECT_EQ(Bytes(m), dir.Dir() + "/img/p &amp; q.png");

    // The accented letter is given as UTF-8 bytes, which must pass through without becoming
    // character references.
    CQV_Path accented("/tmp/caf\xC3\xA9/x.png");
    EXPECT_EQ(Fragment([&](CQV_XmlWriter& w) { w << accented; }), "/tmp/caf\xC3\xA9/x.png");
}

// Fault pinned: the buffer grew by one fixed step at a time, copying everything written
// so far on each step; it now at least doubles, and a large piece still fits at once.
TEST(CQV_XmlWriter, MemoryGrowsByTheMissingLengthPlusOneStepOrDoubles)
{
    CQV_FileWriterSettings s;
    s.bWriteDeclaration = false;
    CQV_XmlWriterMemory m;
    m.Open(s);
    // 1024000 is the size of the buffer after Open and also the step added when it grows.
    EXPECT_EQ(m.m_nBufferSize, 1024000);
    std::vector<unsigned char> data(2000000);
    // Adding i / 256 keeps the pattern from repeating every 256 bytes, so a block copied to a
    // neighbouring position would fail the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + i / 256);
    m.Append(data.data(), static_cast<int64_t>(data.size()));
    // Old size plus piece plus one step gives 4048000, which is more than the doubled size of
    // 2048000, so the larger one applies.
    EXPECT_EQ(m.m_nBufferSize, 1024000 + 2000000 + 1024000);
    EXPECT_EQ(m.GetLength(), 2000000);
    EXPECT_EQ(std::memcmp(m.m_pBuffer, data.data(), data.size()), 0);
    m.AppendText("<");
    m.AppendWide(L"\u00e9");
    // One byte for the markup character and two for the UTF-8 form of the accented letter.
    EXPECT_EQ(m.GetLength(), 2000003);
    EXPECT_EQ(m.m_pBuffer[2000000], '<');

    // Small pieces past the end: the buffer doubles instead of growing by one step.
    const std::string piece(1000, 'x');
    // Fills the buffer while a whole piece still fits. From 2000003 bytes it adds 2047 pieces and
    // stops at 4047003, leaving 997 bytes free, so the next piece must cause growth.
    while (m.GetLength() + static_cast<int64_t>(piece.size()) <= 1024000 + 2000000 + 1024000)
        m.AppendText(piece.c_str());
    m.AppendText(piece.c_str());
    // Here doubling wins: 8096000 against 4048000 + 1000 + 1024000 = 5073000.
    EXPECT_EQ(m.m_nBufferSize, 2 * (1024000 + 2000000 + 1024000));
    // The first bytes have now been through two enlargements and must still be intact.
    EXPECT_EQ(std::memcmp(m.m_pBuffer, data.data(), data.size()), 0);
    EXPECT_EQ(m.m_pBuffer[m.GetLength() - 1], 'x');
    m.Close();
    // After Close the write position stands on a zero byte, and the unused end of the buffer is
    // zero too.
    EXPECT_EQ(m.m_pWritePos[0], 0);
    EXPECT_EQ(m.m_pBuffer[m.m_nBufferSize - 1], 0);

    // Pointer, size and length must be reset together, or a later read would use a length without
    // a buffer.
    m.ReleaseBuffer();
    EXPECT_EQ(m.m_pBuffer, nullptr);
    EXPECT_EQ(m.m_nBufferSize, 0);
    EXPECT_EQ(m.GetLength(), 0);
}

} // namespace

// The file writer holds its output back and writes it in large pieces: pieces smaller
// than, as large as and larger than what it holds, mixed with values and escaped
// text, must reach the file in order and whole, the same bytes a memory writer holds.
TEST(CQV_XmlWriter, FileAndMemoryWritersWriteTheSameBytesAtAnySize)
{
    const std::string big(200000, 'x');
    const std::string held(64 * 1024, 'y');
    // The same lambda runs on both writers through their common base, so any difference in the
    // bytes comes from how each one stores its output.
    auto write = [&](CQV_XmlWriter& w) {
        for (int i = 0; i < 20000; ++i) {
            w.WriteText("<p v=\"");
            w << i << ' ' << 0.1 * i;
            w.WriteEscaped("a<b & \"c\"\n", true);
            w.WriteText("\" />\n");
        }
        w.WriteText(big.c_str());
        w.WriteText(held.c_str());
        // 200000 bytes become 266668 characters, another piece well above 64 KiB, this time
        // produced by the encoder.
        w.WriteBase64(big.data(), static_cast<long>(big.size()));
        w.WriteText("<end />");
    };
    XmlTestDir dir;
    const std::string file = dir.File("big.xml");
    CQV_XmlWriter w;
    CQV_FileWriterSettings s;
    s.bWriteDeclaration = false;
    ASSERT_TRUE(w.Open(CQV_Path(file.c_str()), s, false));
    write(w);
    ASSERT_TRUE(w.Close());
    // Fragment returns the text as it was before Close, so the line feed that Close added to the
    // file is appended by hand.
    const std::string memory = Fragment(write) + "\n";
    EXPECT_EQ(XmlTestDir::Read(file).size(), memory.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts. The size
    // check above gives the first hint instead.
    EXPECT_TRUE(XmlTestDir::Read(file) == memory);
}

// A write that the system refuses (here the file-size limit, as a full disk would) must
// fail the Close and keep the earlier document, though the bytes were held back first.
TEST(CQV_XmlWriter, RefusedWriteFailsTheCloseAndKeepsTheOldFile)
{
    XmlTestDir dir;
    const std::string file = dir.File("limited.xml");
    XmlTestDir::Write(file, "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
    // limit fails with an error the writer can report.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, since an ordinary process may raise it again up to the hard
    // limit. The 300 chunks of 1000 bytes go well past 100000.
    limited.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Starts as true so that a failed Open, which skips the block below, makes the test fail too.
    bool closed = true;
    {
        CQV_XmlWriter w;
        // A plain if instead of an ASSERT: returning here would leave the lowered limit and the
        // ignored signal in place for later tests.
        if (w.Open(CQV_Path(file.c_str()), CQV_FileWriterSettings(), true)) {
            const std::string chunk(1000, 'z');
            for (int i = 0; i < 300; ++i)
                w.WriteText(chunk.c_str());
            closed = w.Close();
        }
    }
    // Restored before the expectations but after the writer is gone, so its destructor also runs
    // under the limit and must not replace the old file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(XmlTestDir::Read(file), "old");
}
