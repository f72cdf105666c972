/*
 * Writes zip archives through a handle and checks them with the unzip command as an independent
 * reader. Each test works in its own temporary folder: it makes source files, adds them under
 * entry names, closes the handle and then lists or unpacks the result. The close has to come
 * before any look at the archive, because nothing stands at its path until then. A refused add is
 * remembered by the handle: the entries already taken stay, but the close returns nonzero.
 */
#include "toolkit/core/QV_Zip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and removes it with everything inside, so the tests never delete
// their sources or archives themselves. It needs a writable /tmp and the unzip command.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array, and
        // m_Dir is set only after the call.
        char tmpl[] = "/tmp/qvzipXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string Make(const std::string& name, const std::string& content)
    {
        std::string path = m_Dir + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the path is returned. Using the same name again overwrites the file.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Output of a command run over the archive, with its exit status.
    static std::string Run(const std::string& cmd, int* status)
    {
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        size_t n;
        // The pipe is read to its end before pclose waits for the command, since closing early
        // could break off a command that is still writing. Reading blocks rather than lines keeps
        // any bytes intact.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        *status = pclose(p);
        return out;
    }
    // Entry name to method column ("stor" or "defX") from the archive listing.
    static std::vector<std::pair<std::string, std::string>> Entries(const std::string& zip)
    {
        int status = 0;
        // The listing also has header and summary lines. Rows of entries are picked out by the
        // first character of the permissions column, '-' or '?'.
        std::string text = Run("unzip -Z '" + zip + "' 2>/dev/null", &status);
        std::vector<std::pair<std::string, std::string>> out;
        size_t pos = 0;
        while (pos < text.size()) {
            // The last line may lack a newline. Then end is npos, substr stops at the end of the
            // text, and pos is set to the size to finish the loop.
            size_t end = text.find('\n', pos);
            std::string line = text.substr(pos, end - pos);
            pos = end == std::string::npos ? text.size() : end + 1;
            if (line.empty() || (line[0] != '-' && line[0] != '?'))
                continue;
            // Each width in the format is one less than its buffer, such as 2047 for name[2048],
            // to leave room for the terminator. The name is read up to the newline, so blanks in
            // it survive, and a row counts only if all nine columns were read.
            char perm[32], ver[16], os[16], kind[16], method[16], date[32], time[16], name[2048];
            unsigned long size;
            if (sscanf(line.c_str(), "%31s %15s %15s %lu %15s %15s %31s %15s %2047[^\n]", perm, ver, os, &size, kind,
                       method, date, time, name) == 9)
                out.emplace_back(name, method);
        }
        return out;
    }
    // unzip -t unpacks the entries without writing them and checks their checksums. It exits
    // nonzero for mere warnings too, so this is a strict test.
    static bool UnzipAccepts(const std::string& zip)
    {
        int status = 0;
        Run("unzip -t '" + zip + "' 2>&1", &status);
        return status == 0;
    }

    std::string m_Dir;
};

} // namespace

TEST_F(ZipTest, MethodByNameAndOrderOfEntries)
{
    // 5000 equal bytes shrink very well, so an entry that is merely stored shows that the name
    // made the choice and not the content. BUNDLE.ZIP shows that case is ignored.
    std::string text(5000, 'a');
    std::string zip = m_Dir + "/out.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(QV_ZipAddFile(h, "scene.gz", Make("a", text).c_str()));
    EXPECT_TRUE(QV_ZipAddFile(h, "scene.svg", Make("b", text).c_str()));
    EXPECT_TRUE(QV_ZipAddFile(h, "BUNDLE.ZIP", Make("c", text).c_str()));
    // Backslashes in the entry name are stored as forward slashes, so this one is listed as
    // art/parts/cut.svg.
    EXPECT_TRUE(QV_ZipAddFile(h, "art\\parts\\cut.svg", Make("d", "<svg/>").c_str()));
    EXPECT_EQ(QV_CloseZip(h), 0);
    EXPECT_TRUE(UnzipAccepts(zip));

    auto entries = Entries(zip);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("scene.gz"), std::string("stor")));
    EXPECT_EQ(entries[1].first, "scene.svg");
    // The listing adds a fourth letter for the compression level, so only the first three are
    // compared.
    EXPECT_EQ(entries[1].second.substr(0, 3), "def");
    EXPECT_EQ(entries[2], std::make_pair(std::string("BUNDLE.ZIP"), std::string("stor")));
    EXPECT_EQ(entries[3].first, "art/parts/cut.svg");

    int status = 0;
    EXPECT_EQ(Run("unzip -p '" + zip + "' scene.svg", &status), text);
    EXPECT_EQ(Run("unzip -p '" + zip + "' art/parts/cut.svg", &status), "<svg/>");
}

// Pins the fault where a file that could not be added still gave a successful close,
// so an upload went out without it.
TEST_F(ZipTest, MissingSourceKeepsOtherEntriesButFailsTheClose)
{
    std::string zip = m_Dir + "/out.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(QV_ZipAddFile(h, "one.txt", Make("one", "1").c_str()));
    EXPECT_FALSE(QV_ZipAddFile(h, "gone.txt", (m_Dir + "/no-such-file").c_str()));
    EXPECT_TRUE(QV_ZipAddFile(h, "two.txt", Make("two", "2").c_str()));
    // The handle still knows of the failed add two calls earlier. The archive is written and
    // readable all the same, with the two good entries in order.
    EXPECT_NE(QV_CloseZip(h), 0);
    EXPECT_TRUE(UnzipAccepts(zip));
    auto entries = Entries(zip);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "one.txt");
    EXPECT_EQ(entries[1].first, "two.txt");
}

TEST_F(ZipTest, EmptyNameAddsNothing)
{
    std::string zip = m_Dir + "/out.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    EXPECT_FALSE(QV_ZipAddFile(h, "", Make("x", "x").c_str()));
    EXPECT_NE(QV_CloseZip(h), 0);
    // Entries gives an empty list for an archive without entries and also for a path with no
    // archive, so this holds either way.
    EXPECT_TRUE(Entries(zip).empty());
}

// Regression: absolute and ".." entry names were stored, and unpack outside the
// folder they are unpacked into.
TEST_F(ZipTest, NamesLeavingTheFolderAreRefused)
{
    std::string zip = m_Dir + "/out.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    for (const char* name : {"/etc/cron.d/job", "\\abs", "../up.txt", "a/../../up.txt", "a\\..\\..\\x",
                             "a//b", "./a", "dir/", ".."}) {
        EXPECT_FALSE(QV_ZipAddFile(h, name, Make("x", "x").c_str())) << name;
    }
    // Two dots inside a longer part are fine. The rule looks at whole path parts, and neither
    // "..b" nor "c..txt" equals "..".
    EXPECT_TRUE(QV_ZipAddFile(h, "a/..b/c..txt", Make("y", "y").c_str()));
    EXPECT_NE(QV_CloseZip(h), 0);
    auto entries = Entries(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "a/..b/c..txt");
}

// Regression: a drive name was stored, which unpacks to the root of a drive.
TEST_F(ZipTest, DriveNamesAreRefused)
{
    std::string zip = m_Dir + "/drive.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    for (const char* name : {"C:/x", "c:\\windows\\x.dll", "Z:x", "d:"})
        EXPECT_FALSE(QV_ZipAddFile(h, name, Make("x", "x").c_str())) << name;
    // The colon is the third character here, so "ab:" is no drive prefix, whereas "d:" alone is
    // already refused above.
    EXPECT_TRUE(QV_ZipAddFile(h, "ab:c.txt", Make("y", "y").c_str()));
    EXPECT_NE(QV_CloseZip(h), 0);
    auto entries = Entries(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "ab:c.txt");
}

TEST_F(ZipTest, CloseRightAfterCreateGivesEmptyArchive)
{
    std::string zip = m_Dir + "/empty.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QV_CloseZip(h), 0);
    EXPECT_EQ(fs::file_size(zip), 22u); // end-of-central-directory record only
}

TEST_F(ZipTest, UncreatableArchiveGivesNull)
{
    // The missing folders are not created for the caller, and the failure shows at once as a null
    // handle. The calls below accept that null and report failure.
    EXPECT_EQ(QV_CreateZip((m_Dir + "/missing/dir/out.zip").c_str(), nullptr), nullptr);
    EXPECT_EQ(QV_CreateZip(nullptr, nullptr), nullptr);
    EXPECT_NE(QV_CloseZip(nullptr), 0);
    EXPECT_FALSE(QV_ZipAddFile(nullptr, "a", "b"));
}

TEST_F(ZipTest, ArchiveAppearsOnlyWhenClosed)
{
    std::string zip = m_Dir + "/late.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    QV_ZipAddFile(h, "a.txt", Make("a", "abc").c_str());
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_EQ(QV_CloseZip(h), 0);
    EXPECT_TRUE(fs::exists(zip));
    // The temporary name next to the archive must be gone as well once the close has succeeded.
    EXPECT_FALSE(fs::exists(zip + ".part"));
}

TEST_F(ZipTest, EntryNameIsCutAt1024Bytes)
{
    std::string zip = m_Dir + "/long.zip";
    QV_ZipHandle h = QV_CreateZip(zip.c_str(), nullptr);
    // 1500 characters come out as the first 1024. Cutting is no failure, so both the add and the
    // close report success.
    std::string longName(1500, 'n');
    EXPECT_TRUE(QV_ZipAddFile(h, longName.c_str(), Make("x", "x").c_str()));
    EXPECT_EQ(QV_CloseZip(h), 0);
    EXPECT_TRUE(UnzipAccepts(zip));
    auto entries = Entries(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, std::string(1024, 'n'));
}
