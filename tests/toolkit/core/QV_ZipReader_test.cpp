#include "toolkit/core/QV_ZipReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolderTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "toolkit/core/CQV_Path.h"

namespace {

class ZipReaderTest : public TempFolderTest {
protected:
    ZipReaderTest() : TempFolderTest("unzip") {}
    static CQV_Path Fixture(const char* name)
    {
        return CQV_Path((std::string(MIVORA_TEST_DATA) + "/zip/" + name).c_str());
    }
    static bool Always(uint64_t) { return true; }
    // An archive that Python's zipfile writes: the script gets its path as sys.argv[1].
    std::string PythonArchive(const char* name, const std::string& script)
    {
        const std::string archive = File(name);
        int status = -1;
        const std::string out = mivora_test::RunCommand("python3 -c \"import zipfile,sys\n" + script + "\" " + archive, &status);
        EXPECT_EQ(status, 0) << out;
        return archive;
    }
};

// The bytes this process has read through read calls so far.
uint64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

} // namespace

// Fault pinned: the archive was read through stdio, and each of the reader's seeks
// between the directory and the entries threw the buffer away: listing and unpacking
// an archive of 400 small entries read its 47 KB 77 times over (now twice).
TEST_F(ZipReaderTest, AnArchiveIsReadAboutOnce)
{
    const std::string archive =
        PythonArchive("many.zip", "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                  "    [z.writestr('set/%03d.svg' % i, '<svg>%d</svg>' % i * 40) for i in range(400)]");
    ASSERT_FALSE(HasFailure());
    const uint64_t size = std::filesystem::file_size(archive);
    const uint64_t before = BytesRead();
    std::vector<QV_ZipEntry> entries;
    ASSERT_TRUE(QV_ListZipEntries(CQV_Path(archive.c_str()), &entries));
    EXPECT_EQ(entries.size(), 400u);
    ASSERT_TRUE(QV_UnzipInto(CQV_Path(archive.c_str()), m_Folder + "/out", 1 << 24, &Always));
    EXPECT_EQ(Read(m_Folder + "/out/set/399.svg").size(), std::string("<svg>399</svg>").size() * 40);
    // Listed once and unpacked once, with a block of slack each time.
    EXPECT_LE(BytesRead() - before, 2 * size + 4 * 65536) << "archive of " << size << " bytes";
}

// A damaged directory entry that claims 64 KB of extra fields past the end of the
// archive: the reader walks them a field at a time, every read past the end, and
// the fields are only notes about the entry, whose bytes come out whole.
TEST_F(ZipReaderTest, ExtraFieldsPastTheEndLeaveTheEntryWhole)
{
    const std::string archive = PythonArchive("long-extra.zip",
                                              "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                              "    z.writestr('a.svg', '<svg/>')\n"
                                              "d = bytearray(open(sys.argv[1], 'rb').read())\n"
                                              "i = d.find(b'PK\\x01\\x02')\n"
                                              "d[i + 30:i + 32] = b'\\xff\\xff'\n"
                                              "open(sys.argv[1], 'wb').write(d)");
    ASSERT_FALSE(HasFailure());
    std::vector<QV_ZipEntry> entries;
    ASSERT_TRUE(QV_ListZipEntries(CQV_Path(archive.c_str()), &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.svg");
    ASSERT_TRUE(QV_UnzipInto(CQV_Path(archive.c_str()), m_Folder + "/out", 1 << 20, &Always));
    EXPECT_EQ(Read(m_Folder + "/out/a.svg"), "<svg/>");
}

TEST_F(ZipReaderTest, ListsAndUnpacksACollection)
{
    std::vector<QV_ZipEntry> entries;
    ASSERT_TRUE(QV_ListZipEntries(Fixture("collection.zip"), &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].name, "svgcuts_set/a.svg");
    EXPECT_EQ(entries[1].size, 6u);
    EXPECT_FALSE(entries[1].isLink);
    ASSERT_TRUE(QV_UnzipInto(Fixture("collection.zip"), m_Folder, 1 << 20, &Always));
    EXPECT_EQ(Read(m_Folder + "/svgcuts_set/sub/b.svg"), "<svg>b</svg>");
}

// Names that would land outside the folder stop the unpack before anything of theirs
// is written.
TEST_F(ZipReaderTest, NamesLeavingTheFolderAreRefused)
{
    struct Case {
        const char* name;
        const char* archive;
    };
    const Case cases[] = {
        {"dot dot", "up.zip"},
        {"drive name", "drive.zip"},
        {"dot dot with backslashes", "backslash-up.zip"},
    };
    for (const Case& c : cases) {
        const std::string root = m_Folder + "/" + c.archive + "/in";
        std::filesystem::create_directories(root);
        EXPECT_FALSE(QV_UnzipInto(Fixture(c.archive), root, 1 << 20, &Always)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(m_Folder + "/" + c.archive + "/up.svg")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(m_Folder + "/x.svg")) << c.name;
    }
    for (const char* name : {"../a", "a/../../b", "C:/x", "/abs", "\\abs", "a\\..\\b", ""})
        EXPECT_FALSE(QV_ZipEntryNameIsSafe(name)) << name;
    for (const char* name : {"a/b.svg", "a..b/c..svg", "dir/"})
        EXPECT_TRUE(QV_ZipEntryNameIsSafe(name)) << name;
}

TEST_F(ZipReaderTest, TheCapCountsTheBytesUnpacked)
{
    EXPECT_FALSE(QV_UnzipInto(Fixture("bomb.zip"), m_Folder, 1 << 20, &Always));
    EXPECT_TRUE(QV_UnzipInto(Fixture("bomb.zip"), m_Folder, 8 << 20, &Always));
}

TEST_F(ZipReaderTest, ProgressMayStopTheUnpack)
{
    int calls = 0;
    EXPECT_FALSE(QV_UnzipInto(Fixture("collection.zip"), m_Folder, 1 << 20, [&calls](uint64_t) { return ++calls < 2; }));
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/svgcuts_set/sub/b.svg"));
    std::vector<QV_ZipEntry> entries;
    const std::string notZip = File("not.zip");
    std::ofstream(notZip) << "plain text";
    EXPECT_FALSE(QV_ListZipEntries(CQV_Path(notZip.c_str()), &entries));
}

TEST_F(ZipReaderTest, TheSharedEntryCheck)
{
    struct Case {
        const char* name;
        bool isLink;
        bool accepted;
    };
    const Case cases[] = {
        {"a/b.svg", false, true}, {"a/b.svg", true, false}, {"../x", false, false},
        {"/abs", false, false},   {"C:/x", false, false},   {"a\\..\\..\\b", false, false},
    };
    for (const Case& c : cases) {
        QV_ZipEntry entry;
        entry.name = c.name;
        entry.isLink = c.isLink;
        EXPECT_EQ(QV_ZipEntryMayBeUnpacked(entry), c.accepted) << c.name << " " << c.isLink;
    }
    std::vector<std::string> parts;
    bool isFolder = false;
    ASSERT_TRUE(QV_SplitZipEntryName("./a//b\\c.svg", &parts, &isFolder));
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c.svg"}));
    EXPECT_FALSE(isFolder);
    ASSERT_TRUE(QV_SplitZipEntryName("dir/sub/", &parts, &isFolder));
    EXPECT_EQ(parts, (std::vector<std::string>{"dir", "sub"}));
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(QV_SplitZipEntryName("a/../../b", &parts, &isFolder));
}

TEST_F(ZipReaderTest, LimitsOnTheListing)
{
    std::vector<QV_ZipEntry> entries(2);
    entries[0].size = 600;
    entries[1].size = 400;
    EXPECT_TRUE(QV_ZipEntriesWithinLimits(entries, 1000));
    EXPECT_FALSE(QV_ZipEntriesWithinLimits(entries, 999));
    // Sizes that would wrap around a 64-bit sum are over the cap too.
    entries[1].size = UINT64_MAX;
    EXPECT_FALSE(QV_ZipEntriesWithinLimits(entries));
    std::vector<QV_ZipEntry> many(kQV_ZipMaxEntries + 1);
    EXPECT_FALSE(QV_ZipEntriesWithinLimits(many));
    many.pop_back();
    EXPECT_TRUE(QV_ZipEntriesWithinLimits(many));
}
