// Zip archives: packing read back by python's zipfile and unzip, listing compared
// with theirs, and hostile archives written by python's zipfile and the zip tool
// that must leave the disk outside the target folder as it was.
#include "app/files/common/QV_ZipArchive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::FolderNames;
using mivora_test::RunCommand;
using mivora_test::TempDir;

// Runs the archive script under python. The folder is quoted for the shell but `which` is not, so
// "good hostile" reaches the script as two arguments. A failed run is recorded with the script's
// output as the message, and the folder is returned all the same.
std::string MakeArchives(const std::string& folder, const std::string& which)
{
    int status = 0;
    const std::string out = RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                           "/tests/app/files/zip/make_archives.py' '" + folder + "' " + which,
                                       &status);
    EXPECT_EQ(status, 0) << out;
    return folder;
}

// Lets a test notice an unpack that changes the working folder, which belongs to the whole
// process. Gives an empty string when getcwd fails.
std::string WorkingFolder()
{
    char buffer[PATH_MAX] = {};
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Names python's zipfile reads, one a line.
std::string PythonNames(const std::string& archive)
{
    // print ends its output with a newline, so an archive of no entries gives "\n" and not an
    // empty string.
    return RunCommand("/usr/bin/python3 -c \"import zipfile,sys; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
                      archive + "'");
}

// Puts a newline after each name, the form PythonNames and unzip -Z1 print, so that names and
// their order can be compared as one text.
std::string ListText(const QV_ZipEntryList& list)
{
    std::string text;
    for (const auto& name : list.m_Names)
        text += std::string(name->GetString()) + "\n";
    return text;
}

// The archives are made once for the suite and shared by its tests. The scratch folder belongs to
// the fixture object, which gtest builds anew for each test, so nothing unpacked by one test is
// there for the next.
class ZipArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pArchives = new TempDir;
        MakeArchives(s_pArchives->path, "good hostile");
    }
    static void TearDownTestSuite()
    {
        delete s_pArchives;
        s_pArchives = nullptr;
    }
    static CQV_Path Archive(const std::string& name) { return CQV_Path(s_pArchives->File(name)); }

    // Unpacks into scratch/out and checks that nothing else of the scratch tree
    // changed and that the working folder stayed.
    bool UnpackAlone(const CQV_Path& archive, bool overwrite = true)
    {
        // Does nothing when the folder exists, so a test may put files or links into out first, or
        // unpack twice. It has to come before the snapshot, or out itself would count as a change.
        std::filesystem::create_directories(m_Scratch.File("out"));
        m_Scratch.Write("beside.txt", "beside");
        const std::string cwd = WorkingFolder();
        const std::vector<std::string> before = Outside();
        // The result is kept and returned, not checked here: a failed unpack must pass the same
        // checks of the surroundings as a good one.
        const bool ok = QV_UnzipAll(archive, CQV_Path(m_Scratch.File("out")), overwrite);
        EXPECT_EQ(WorkingFolder(), cwd);
        EXPECT_EQ(Outside(), before);
        EXPECT_EQ(TempDir::Read(m_Scratch.File("beside.txt")), "beside");
        return ok;
    }

    // The scratch tree but for the target folder's content.
    std::vector<std::string> Outside() const
    {
        // Only names starting with "out/" are dropped. The entry "out" has no slash and stays in
        // the list, so its removal would show. Names alone are compared; content needs a check of
        // its own, as for beside.txt.
        std::vector<std::string> outside;
        for (const std::string& name : FolderNames(m_Scratch.path))
            if (name.rfind("out/", 0) != 0)
                outside.push_back(name);
        return outside;
    }

    static TempDir* s_pArchives;
    TempDir m_Scratch;
};

TempDir* ZipArchiveTest::s_pArchives = nullptr;

} // namespace

TEST_F(ZipArchiveTest, ListsWhatPythonAndUnzipList)
{
    QV_ZipEntryList list;
    ASSERT_TRUE(QV_ListZipEntries(Archive("good.zip"), &list));
    // Four entries, though unpacking this archive gives six paths: folders on the way to a file
    // need no entry of their own.
    EXPECT_EQ(list.m_nCount, 4);
    EXPECT_EQ(ListText(list), PythonNames(s_pArchives->File("good.zip")));
    const std::string unzip = RunCommand("unzip -Z1 '" + s_pArchives->File("good.zip") + "'");
    EXPECT_EQ(ListText(list), unzip);
    CQV_String common;
    EXPECT_TRUE(list.GetCommonFolder(&common));
    EXPECT_STREQ(common.GetString(), "pack");
    // Clear must reset the count as well as the names.
    list.Clear();
    EXPECT_EQ(list.m_nCount, 0);
    EXPECT_TRUE(list.m_Names.empty());
    EXPECT_FALSE(QV_ListZipEntries(Archive("truncated.zip"), &list));
}

TEST_F(ZipArchiveTest, CommonFolderCases)
{
    struct Case {
        const char* name;
        std::vector<const char*> entries;
        const char* common; // null: none
    };
    const Case cases[] = {
        {"two entries in a", {"a/x", "a/y"}, "a"},
        {"one at the top level", {"a/x", "a/y", "z"}, nullptr},
        {"another folder", {"a/x", "b/y"}, nullptr},
        {"case differs", {"a/x", "A/y"}, nullptr},
        {"prefix of the other", {"ab/x", "a/y"}, nullptr},
        {"empty list", {}, nullptr},
    };
    for (const Case& c : cases) {
        QV_ZipEntryList list;
        // Only the names are filled in and m_nCount is left alone, so the answer has to come from
        // the names. Whole folder names count: "ab/x" and "a/y" share a first letter but no
        // folder.
        for (const char* entry : c.entries)
            list.m_Names.push_back(std::make_unique<CQV_String>(entry));
        CQV_String common;
        EXPECT_EQ(list.GetCommonFolder(&common), c.common != nullptr) << c.name;
        if (c.common) {
            EXPECT_STREQ(common.GetString(), c.common) << c.name;
        }
        // A null result pointer is allowed and asks only whether there is a common folder.
        EXPECT_EQ(list.GetCommonFolder(nullptr), c.common != nullptr) << c.name;
    }
}

TEST_F(ZipArchiveTest, UnpacksAGoodArchiveAsPythonReadsIt)
{
    ASSERT_TRUE(UnpackAlone(Archive("good.zip")));
    const std::string out = m_Scratch.File("out");
    EXPECT_EQ(FolderNames(out),
              (std::vector<std::string>{"pack", "pack/a.txt", "pack/c.txt", "pack/empty", "pack/sub", "pack/sub/b.bin"}));
    // The name list above does not tell a folder from a file, so the empty folder is checked by
    // itself.
    EXPECT_TRUE(std::filesystem::is_directory(out + "/pack/empty"));
    for (const char* name : {"pack/a.txt", "pack/sub/b.bin", "pack/c.txt"}) {
        // Written through sys.stdout.buffer, so the bytes arrive without text encoding.
        const std::string bytes = RunCommand("/usr/bin/python3 -c \"import zipfile,sys; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\" '" +
                                             s_pArchives->File("good.zip") + "' " + name);
        EXPECT_EQ(TempDir::Read(out + "/" + name), bytes) << name;
    }
}

TEST_F(ZipArchiveTest, OverwriteFlagDecidesAboutExistingFiles)
{
    m_Scratch.Write("out/pack/a.txt", "mine");
    // Keeping an existing file is no failure: the unpack still succeeds and writes the files that
    // were not there.
    ASSERT_TRUE(UnpackAlone(Archive("good.zip"), false));
    EXPECT_EQ(TempDir::Read(m_Scratch.File("out/pack/a.txt")), "mine");
    EXPECT_EQ(TempDir::Read(m_Scratch.File("out/pack/c.txt")), "third");
    ASSERT_TRUE(UnpackAlone(Archive("good.zip"), true));
    EXPECT_EQ(TempDir::Read(m_Scratch.File("out/pack/a.txt")), "first file\n");
}

// A link already in the target is replaced, not written through.
TEST_F(ZipArchiveTest, ALinkInTheTargetIsNotFollowed)
{
    m_Scratch.Write("victim.txt", "victim");
    std::filesystem::create_directories(m_Scratch.File("out/pack"));
    std::filesystem::create_symlink(m_Scratch.File("victim.txt"), m_Scratch.File("out/pack/a.txt"));
    ASSERT_TRUE(UnpackAlone(Archive("good.zip")));
    EXPECT_EQ(TempDir::Read(m_Scratch.File("victim.txt")), "victim");
    EXPECT_FALSE(std::filesystem::is_symlink(m_Scratch.File("out/pack/a.txt")));
    EXPECT_EQ(TempDir::Read(m_Scratch.File("out/pack/a.txt")), "first file\n");
}

// A folder link in the target was walked through: its entries are skipped instead.
TEST_F(ZipArchiveTest, AFolderLinkInTheTargetIsNotWalkedThrough)
{
    std::filesystem::create_directories(m_Scratch.File("victim"));
    std::filesystem::create_directories(m_Scratch.File("out"));
    std::filesystem::create_directory_symlink(m_Scratch.File("victim"), m_Scratch.File("out/pack"));
    // Everything in good.zip lies under pack, so with that link in the way nothing can be written
    // and the unpack reports failure.
    EXPECT_FALSE(UnpackAlone(Archive("good.zip")));
    EXPECT_TRUE(FolderNames(m_Scratch.File("victim")).empty());
}

// Names leaving the folder and link entries were written wherever they pointed.
TEST_F(ZipArchiveTest, HostileEntriesAreSkippedAndTheUnpackIsIncomplete)
{
    struct Case {
        const char* name;
        const char* archive;
        std::vector<std::string> written;
    };
    // `written` is all that out may hold afterwards. In up.zip a skipped entry does not stop the
    // others. In link.zip "l" must end up as a real folder holding through-link, not as a link.
    const Case cases[] = {
        {"dot dot", "up.zip", {"after.txt", "ok.txt"}},
        {"absolute", "abs.zip", {}},
        {"drive name", "drive.zip", {}},
        {"backslash dot dot", "backslash.zip", {}},
        {"link entry", "link.zip", {"l", "l/through-link"}},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        // UnpackAlone works on m_Scratch, so each case lends it a fresh folder. The paths are
        // swapped back at the end of the round so that each object ends with its own; an ASSERT in
        // between would leave the function before that.
        std::swap(m_Scratch.path, scratch.path);
        EXPECT_FALSE(UnpackAlone(Archive(c.archive))) << c.name;
        EXPECT_EQ(FolderNames(m_Scratch.File("out")), c.written) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(m_Scratch.File("out/l"))) << c.name;
        std::swap(m_Scratch.path, scratch.path);
    }
    // This path is outside the scratch tree, where Outside() cannot see it.
    EXPECT_FALSE(std::filesystem::exists("/tmp/mivora-abs-escape"));
}

TEST_F(ZipArchiveTest, ATruncatedOrFlippedArchiveFailsAndWritesNothingOutside)
{
    EXPECT_FALSE(UnpackAlone(Archive("truncated.zip")));
    EXPECT_FALSE(UnpackAlone(Archive("flipped.zip")));
    EXPECT_FALSE(UnpackAlone(CQV_Path(m_Scratch.File("missing.zip"))));
    // Called directly because UnpackAlone would create its target. A target folder that does not
    // exist is a failure.
    EXPECT_FALSE(QV_UnzipAll(Archive("good.zip"), CQV_Path(m_Scratch.File("no-such-folder")), true));
}

TEST_F(ZipArchiveTest, TooManyEntriesOrBytesWriteNothing)
{
    TempDir archives;
    MakeArchives(archives.path, "many bomb");
    EXPECT_FALSE(UnpackAlone(CQV_Path(archives.File("many.zip"))));
    // Unlike skipped entries, which leave the rest written, going over a limit must leave the
    // target empty.
    EXPECT_TRUE(FolderNames(m_Scratch.File("out")).empty());
    EXPECT_FALSE(UnpackAlone(CQV_Path(archives.File("bomb.zip"))));
    EXPECT_TRUE(FolderNames(m_Scratch.File("out")).empty());
}

TEST_F(ZipArchiveTest, ArchivesOfTheZipToolUnpack)
{
    TempDir source;
    source.Write("tree/one.txt", "one");
    source.Write("tree/deep/two.txt", "two");
    std::filesystem::create_symlink("/etc/passwd", source.File("tree/link"));
    int status = 0;
    // --symlinks stores the link as a link instead of the file it points to. That entry is
    // skipped, which makes the unpack below incomplete although two.txt is written.
    RunCommand("cd '" + source.path + "' && zip -q -r --symlinks made.zip tree", &status);
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(UnpackAlone(CQV_Path(source.File("made.zip"))));
    EXPECT_EQ(TempDir::Read(m_Scratch.File("out/tree/deep/two.txt")), "two");
    // symlink_status looks at the link itself; a plain exists would follow it and miss a dangling
    // one.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_Scratch.File("out/tree/link"))));
}

TEST_F(ZipArchiveTest, PackedFilesPassUnzipAndPython)
{
    TempDir source;
    CQV_PathList files;
    files.AddPath(CQV_Path(source.Write("first.svg", "<svg/>")));
    // The file lies in sub but is packed as second.png: entries carry the file name without its
    // folder.
    files.AddPath(CQV_Path(source.Write("sub/second.png", std::string(5000, 'p'))));
    const std::string archive = source.File("packed.zip");
    ASSERT_TRUE(QV_ZipFiles(CQV_Path(archive), files));
    int status = 0;
    const std::string test = RunCommand("unzip -t '" + archive + "'", &status);
    EXPECT_EQ(status, 0) << test;
    EXPECT_EQ(PythonNames(archive), "first.svg\nsecond.png\n");
    const std::string bytes = RunCommand("/usr/bin/python3 -c \"import zipfile,sys; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('second.png'))\" '" + archive + "'");
    EXPECT_EQ(bytes, std::string(5000, 'p'));

    // Packing no files still succeeds and gives an archive python can open.
    CQV_PathList none;
    const std::string empty = source.File("empty.zip");
    ASSERT_TRUE(QV_ZipFiles(CQV_Path(empty), none));
    EXPECT_EQ(PythonNames(empty), "\n");
    EXPECT_FALSE(QV_ZipFiles(CQV_Path(source.File("no/such/folder/x.zip")), files));
}
