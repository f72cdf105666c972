/*
 * Exercises the path object, its text helpers, the path list and the cloud data record as
 * GoogleTest cases. Text cases compare strings, while disk cases build files in a PathTestDir, act
 * through a path object and then look at the disk with std::filesystem or PathTestDir::Read, so
 * that a return value and its effect are checked apart. Many cases are sequences: a step starts
 * from the files and path text that the step before it left, so reordering lines changes what is
 * tested. The failure cases lower the file size limit inside a scope and inspect the result after
 * it ends.
 */
#include "toolkit/core/CQV_GoogleDriveFileData.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQVNS_Path.h"

#include "PathTestDir_p.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The last dot alone marks the extension: "archive.tar.gz" gives "gz", and the name without it is
// "archive.tar". The flag means something different in each query: keep the dot, drop the
// extension, or keep the trailing slash.
TEST(CQV_Path, TextQueries)
{
    CQV_Path p("/x/archive.tar.gz");
    EXPECT_EQ(p.GetExtension(), "gz");
    EXPECT_EQ(p.GetExtension(true), ".gz");
    CQV_String ext;
    EXPECT_TRUE(p.GetExtension(&ext));
    EXPECT_STREQ(ext.GetString(), "gz");
    EXPECT_EQ(p.GetFilenameString(), "archive.tar.gz");
    EXPECT_EQ(p.GetFilenameString(true), "archive.tar");
    EXPECT_EQ(p.GetDirectoryString(), "/x");
    EXPECT_EQ(p.GetDirectoryString(true), "/x/");
    CQV_String dir;
    EXPECT_TRUE(p.GetDirectory(&dir));
    EXPECT_STREQ(dir.GetString(), "/x");

    CQV_Path readme("/x/README");
    EXPECT_EQ(readme.GetExtension(), "");
    // ext still holds "gz" from the first path, so the empty text below shows that a failed query
    // clears its output.
    EXPECT_FALSE(readme.GetExtension(&ext));
    EXPECT_STREQ(ext.GetString(), "");

    CQV_Path empty("");
    EXPECT_EQ(empty.GetPathString(), "");
    EXPECT_EQ(empty.GetFilenameString(), "");
    EXPECT_EQ(empty.GetDirectoryString(), "");
}

TEST(CQV_Path, EditingTheText)
{
    // The extension is passed with its dot, and the name field labels a failing row.
    struct Case
    {
        const char* name;
        const char* path;
        const char* ext;
        const char* expected;
    } replace[] = {
        {"replaces", "/x/a.svg", ".png", "/x/a.png"},
        {"appends", "/x/a", ".png", "/x/a.png"},
        {"empty stays empty", "", ".png", ""},
        {"last dot only", "/x.y/a.b.c", ".d", "/x.y/a.b.d"},
    };
    // In "/x.y/a.b.c" neither the folder's dot nor the first dot of the name is touched, giving
    // "/x.y/a.b.d". An empty path gains no extension, as ".png" alone would name a file that
    // nobody asked for.
    for (const Case& c : replace) {
        CQV_Path p(c.path);
        p.ReplaceExtension(c.ext);
        EXPECT_EQ(p.GetPathString(), c.expected) << c.name;
    }

    // What follows the last slash is replaced. "/x/dir/" has nothing after it and so acts as the
    // folder itself, and a path without a slash becomes just the new name.
    struct Sibling
    {
        const char* path;
        const char* expected;
    } siblings[] = {{"/x/a.txt", "/x/b.txt"}, {"/x/dir/", "/x/dir/b.txt"}, {"", "b.txt"}, {"/a.txt", "/b.txt"}};
    for (const Sibling& c : siblings) {
        CQV_Path p(c.path);
        p.SetSiblingPath("b.txt");
        EXPECT_EQ(p.GetPathString(), c.expected) << c.path;
    }

    CQV_Path inFolder;
    // The two trailing slashes collapse to one before the name is added.
    inFolder.SetPathInFolder(CQV_Path("/a/b//"), "c.txt");
    EXPECT_EQ(inFolder.GetPathString(), "/a/b/c.txt");
    inFolder.SetPathInFolderString("/a", "d");
    EXPECT_EQ(inFolder.GetPathString(), "/a/d");

    // Adding a slash also tidies: "/x//" shrinks to "/x/" instead of growing to "/x///".
    CQV_Path slash("/x//");
    slash.AddTrailingSlash();
    EXPECT_EQ(slash.GetPathString(), "/x/");
    slash.RemoveTrailingSeparator();
    EXPECT_EQ(slash.GetPathString(), "/x");
}

// These helpers edit a std::string in place or return a new text, without a path object. The
// results set out here are what the path methods' own cases rely on when they expect one slash
// between folder and name.
TEST(CQV_Path, TextHelpers)
{
    std::string t = "/x//";
    EXPECT_TRUE(QV_AddTrailingSlash(t));
    EXPECT_EQ(t, "/x/");
    t = "/";
    QV_AddTrailingSlash(t);
    EXPECT_EQ(t, "/");
    // A text made of nothing but separators, of either kind, becomes the single root slash.
    t = "\\/\\";
    QV_AddTrailingSlash(t);
    EXPECT_EQ(t, "/");
    // Empty text must stay empty and report false, since a slash added to it would turn "no path"
    // into the root folder.
    t = "";
    EXPECT_FALSE(QV_AddTrailingSlash(t));
    EXPECT_EQ(t, "");

    // A colon counts as a separator here. The second call finds none left, so it returns false and
    // "a" stays.
    t = "a:";
    EXPECT_TRUE(QV_RemoveTrailingSeparator(t));
    EXPECT_EQ(t, "a");
    EXPECT_FALSE(QV_RemoveTrailingSeparator(t));
    // Takes off one slash and leaves the other, unlike QV_AddTrailingSlash, which collapses the
    // whole run.
    t = "a//";
    EXPECT_TRUE(QV_RemoveOneTrailingSlash(t));
    EXPECT_EQ(t, "a/");

    EXPECT_EQ(QV_GetPathStyle("Disk:Folder:File"), kQV_PathStyleHFS);
    EXPECT_EQ(QV_GetPathStyle("file://x:y"), kQV_PathStylePOSIX);
    EXPECT_EQ(QV_GetPathStyle("/a:b"), kQV_PathStylePOSIX);
    EXPECT_EQ(QV_GetPathStyle(""), kQV_PathStylePOSIX);

    // A trailing slash is ignored, so the last component is "b" and not an empty name.
    EXPECT_EQ(QV_GetLastPathComponent("/a/b/"), "b");
    EXPECT_EQ(QV_GetLastPathComponent(""), "");
    EXPECT_EQ(QV_GetParentPathText("/a/b/c", false), "/a/b");
    EXPECT_EQ(QV_GetParentPathText("/a/b/c", true), "/a/b/");
    // The parent of a top-level item is the root, whose own slash is the trailing one; it must not
    // come out as "//".
    EXPECT_EQ(QV_GetParentPathText("/a", true), "/");
    EXPECT_EQ(QV_GetExtensionOfText("/a/b.TXT", true), ".TXT");
    std::string r = "/a/b.c";
    QV_ReplaceExtensionOfText(r, ".d");
    EXPECT_EQ(r, "/a/b.d");

    // Both foreign separators are converted in one pass: the backslash and the colon of the input
    // each become a slash.
    EXPECT_EQ(QV_ToPosixSeparators("a\\b:c"), "a/b/c");
    EXPECT_EQ(QV_ToHfsSeparators("a\\b/c"), "a:b:c");
    EXPECT_EQ(QV_ToWindowsSeparators("a:b/c"), "a\\b\\c");
    EXPECT_TRUE(QV_IsDotOrDotDot("."));
    EXPECT_TRUE(QV_IsDotOrDotDot(".."));
    // Just one or two dots match; three dots make an ordinary name, and a null pointer is answered
    // with false.
    EXPECT_FALSE(QV_IsDotOrDotDot("..."));
    EXPECT_FALSE(QV_IsDotOrDotDot(nullptr));
}

TEST(CQV_Path, CompareIgnoresCaseAndOneTrailingSlash)
{
    CQV_Path a("/A/B/");
    CQV_Path b("/a/b");
    EXPECT_TRUE(a.ComparePaths(b));
    EXPECT_TRUE(b.ComparePaths(a));
    // CompareNoCase can't serve as an equality test: it is false for the pair that ComparePaths
    // accepts and true for "/a/c" against "/a/b".
    EXPECT_FALSE(a.CompareNoCase(b));
    EXPECT_FALSE(CQV_Path("/a/c").ComparePaths(b));
    EXPECT_TRUE(CQV_Path("/a/c").CompareNoCase(b));
}

// The base names a file, so steps are counted from its folder. From "/a/b/c/doc.vesk" to
// "/a/x/img.png" the shared part is "/a"; leaving "c" and "b" takes two "../", and "x/img.png"
// follows.
TEST(CQV_Path, RelativePathExamples)
{
    // A target below the base's folder starts with "./", the folder itself gives ".", and an empty
    // target gives empty text.
    struct Case
    {
        const char* base;
        const char* target;
        const char* expected;
    } cases[] = {
        {"/a/b/doc.vesk", "/a/b/img.png", "./img.png"},
        {"/a/b/c/doc.vesk", "/a/x/img.png", "../../x/img.png"},
        {"/a/bob/doc", "/a/bill/f", "../bill/f"},
        {"/a/doc", "/file", "../file"},
        {"/Users/u/docs/a.vesk", "/Users/u/docs/img/p.png", "./img/p.png"},
        {"/a/b/doc", "", ""},
        {"/a/b/doc", "/a/b/", "."},
        {"/doc.vesk", "/imgs/p.png", "./imgs/p.png"},
        // Regression: a folder name that merely starts like the other's was
        // taken as shared, giving paths into the wrong folder.
        {"/a/b/c/doc", "/a/b/f", "../f"},
        {"/a/bc/doc", "/a/b/f", "../b/f"},
        {"/a/b/doc", "/a/bc/f", "../bc/f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQV_Path::GetRelativePath(CQV_Path(c.base), CQV_Path(c.target)), c.expected)
            << c.base << " -> " << c.target;
}

// The inverse of GetRelativePath, again starting at the folder that holds the base file:
// "../img/p.png" against "/a/b/doc.vesk" starts in "/a/b", steps up to "/a" and ends at
// "/a/img/p.png".
TEST(CQV_Path, ResolveRelativePathExamples)
{
    // Climbing past the root stops at "/", an absolute text ignores the base, backslashes work as
    // separators, and a doubled slash counts as one.
    struct Case
    {
        const char* relative;
        const char* base;
        const char* expected;
    } cases[] = {
        {"../img/p.png", "/a/b/doc.vesk", "/a/img/p.png"},
        {"./p.png", "/a/b/doc.vesk", "/a/b/p.png"},
        {"../../..", "/a/doc.vesk", "/"},
        {"/abs/p.png", "/a/b/doc.vesk", "/abs/p.png"},
        {"..\\win\\p.png", "/a/b/doc.vesk", "/a/win/p.png"},
        {"x//y", "/a/doc", "/a/x/y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQV_Path::ResolveRelativePath(CQV_Path(c.relative), CQV_Path(c.base)), c.expected)
            << c.relative << " against " << c.base;
}

// Regression: relative texts of 512 bytes or more overflowed fixed buffers.
TEST(CQV_Path, ResolveRelativePathHandlesLongTexts)
{
    // The name and the base folder each pass 512 bytes by themselves, and the relative text
    // reaches 2 + 600 + 1 + 600 = 1203 bytes, so both the pieces and the joined text are tested
    // for length.
    std::string longName(600, 'n');
    std::string base = "/" + std::string(700, 'b') + "/doc.vesk";
    std::string expected = "/" + std::string(700, 'b') + "/" + longName + "/" + longName;
    EXPECT_EQ(CQV_Path::ResolveRelativePath(CQV_Path("./" + longName + "/" + longName), CQV_Path(base)), expected);
}

TEST(CQV_Path, RelativeRoundTrips)
{
    PathTestDir dir;
    const std::string doc = dir.Write("proj/docs/design.vesk", "x");
    // The targets lie beside the document, below it, in a sister folder and above it. "proj/docs2"
    // begins like "proj/docs" but is a different folder, so it must be reached through "../".
    const char* targets[] = {"proj/docs/img.png", "proj/docs/sub/deeper/p.png", "proj/other/q.png", "r.png",
                             "proj/docs2/s.png"};
    for (const char* t : targets) {
        const std::string target = dir.Write(t, "y");
        std::string rel = CQV_Path::GetRelativePath(CQV_Path(doc), CQV_Path(target));
        // Resolving against the same document must give back the exact absolute text, whichever
        // relative form was chosen.
        EXPECT_EQ(CQV_Path::ResolveRelativePath(CQV_Path(rel), CQV_Path(doc)), target) << t << " via " << rel;
    }
    // A folder target resolves with its trailing slash.
    EXPECT_EQ(CQV_Path::ResolveRelativePath(CQV_Path(".."), CQV_Path(doc)), dir / "proj/");
}

// FileExists is true for a folder as well; FolderExists and IsDirectory are what tell the two
// apart.
TEST(CQV_Path, ExistenceTests)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.txt", "1");
    CQV_Path folder(dir.Root());
    CQV_Path f(file);
    EXPECT_TRUE(folder.FileExists());
    EXPECT_TRUE(folder.FolderExists());
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_TRUE(f.FileExists());
    EXPECT_FALSE(f.FolderExists());
    EXPECT_FALSE(f.IsDirectory());
    EXPECT_FALSE(CQV_Path(dir / "missing").FileExists());
    // An empty path isn't relative, and a leading backslash makes a path absolute just as a slash
    // does.
    EXPECT_FALSE(CQV_Path("").IsRelative());
    EXPECT_FALSE(CQV_Path("\\x").IsRelative());
    EXPECT_FALSE(CQV_Path("/x").IsRelative());
    EXPECT_TRUE(CQV_Path("x/y").IsRelative());

    CQV_Path parent;
    EXPECT_TRUE(f.GetParentFolder(&parent));
    EXPECT_EQ(parent.GetPathString(), dir.Root());
}

// True means that something is at the path, not that it is a folder. A caller that needs a folder
// must still ask FolderExists, because here the path stays a plain file.
TEST(CQV_Path, CreateFolderAnswersTrueForAnythingExisting)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.txt", "1");
    CQV_Path onFile(file);
    EXPECT_TRUE(onFile.CreateFolder());
    EXPECT_FALSE(fs::is_directory(file));
    CQV_Path fresh(dir / "new");
    EXPECT_TRUE(fresh.CreateFolder());
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    CQV_Path deep(dir / "a/b/c");
    EXPECT_FALSE(deep.CreateFolder()); // no intermediate folders
}

// CanCreateFile is more than a query: when overwriting is allowed it empties the existing file, so
// "old" becomes "". Asked without overwriting, it refuses and leaves the content alone.
TEST(CQV_Path, CanCreateFileAndPrepareOverwrite)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.txt", "old");
    CQV_Path f(file);
    EXPECT_FALSE(f.CanCreateFile(false));
    EXPECT_EQ(PathTestDir::Read(file), "old");
    EXPECT_TRUE(f.CanCreateFile(true));
    EXPECT_EQ(PathTestDir::Read(file), "");
    CQV_Path folder(dir.Root());
    // Permission to overwrite doesn't extend to a folder.
    EXPECT_FALSE(folder.CanCreateFile(true));

    // PrepareOverwrite removes the file, where CanCreateFile leaves an empty one. A missing file
    // needs no permission, and the refusal is checked first because the later call deletes the
    // file.
    CQV_Path missing(dir / "m.txt");
    EXPECT_TRUE(missing.PrepareOverwrite(false));
    EXPECT_FALSE(f.PrepareOverwrite(false));
    EXPECT_TRUE(f.FileExists());
    EXPECT_TRUE(f.PrepareOverwrite(true));
    EXPECT_FALSE(f.FileExists());
}

TEST(CQV_Path, WholeFileWriteAndRead)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.bin", "original");
    CQV_Path f(file);
    // The zero byte shows that the given size, not a terminator, decides what is written and read
    // back; a C string comparison would stop after the "n".
    const char data[] = {'n', 0, 'e', 'w'};
    EXPECT_FALSE(QV_WriteWholeFile(f, data, sizeof data, false));
    EXPECT_EQ(PathTestDir::Read(file), "original");
    EXPECT_TRUE(QV_WriteWholeFile(f, data, sizeof data, true));
    EXPECT_EQ(PathTestDir::Read(file), std::string(data, sizeof data));

    // Starts at a value that neither a good read (4) nor a failed one (0) gives, so an untouched
    // size would be noticed.
    size_t nSize = 99;
    char* p = QV_ReadWholeFile(f, &nSize);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, nSize), std::string(data, sizeof data));
    // The caller owns the returned buffer and must free it with the array form of delete.
    delete[] p;

    // nSize still holds 4 from the successful read, so the zero shows that a failure resets it.
    EXPECT_EQ(QV_ReadWholeFile(CQV_Path(dir / "missing"), &nSize), nullptr);
    EXPECT_EQ(nSize, 0u);
    EXPECT_EQ(QV_ReadWholeFile(CQV_Path(dir.Root()), &nSize), nullptr); // a folder has no contents
    EXPECT_FALSE(QV_WriteWholeFile(CQV_Path(dir.Root()), data, sizeof data, true));
    // A replaced file keeps its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // One byte replaces four, and the mode set just above must outlast the change of content; a
    // replacement file would otherwise start with a mode of its own.
    EXPECT_TRUE(QV_WriteWholeFile(f, "x", 1, true));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // No temporary files are left beside the written file.
    size_t nEntries = 0;
    // The iterator leaves out "." and ".." but does list hidden names, so a leftover temporary
    // file with a leading dot would be counted too.
    for (auto& e : fs::directory_iterator(dir.Root())) {
        (void)e;
        ++nEntries;
    }
    EXPECT_EQ(nEntries, 1u);
}

// Regression: overwriting deleted the old file before the new bytes were
// written, so a failed write lost it.
TEST(CQV_Path, FailedOverwriteKeepsTheOldFile)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.txt", "keep me");
    const std::string big(100, 'x');
    bool bWritten = false;
    {
        // A limit of 4 against 100 bytes of data makes the write fail part way. The braces lift
        // the limit before the checks run, so it can't affect them, and the result variable lives
        // outside so that it survives.
        mivora_test::ScopedFileSizeLimit limit(4);
        bWritten = QV_WriteWholeFile(CQV_Path(file), big.data(), big.size(), true);
    }
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(PathTestDir::Read(file), "keep me");
    // One entry means that the old file is there and that the failed attempt cleaned up after
    // itself.
    EXPECT_EQ(mivora_test::CountEntries(dir.Root()), 1u);
}

// Copies replace their target through the write-then-rename helper: a copy that fails
// part way leaves the earlier file and no temporary file.
TEST(CQV_Path, FailedCopyKeepsTheEarlierFile)
{
    PathTestDir dir;
    // The source is written before the limit applies, since its own 5000 bytes would not fit into
    // 1000.
    const std::string source = dir.Write("big.txt", std::string(5000, 'b'));
    fs::create_directory(dir / "library");
    const std::string earlier = dir.Write("library/big.txt", "earlier");
    // Starts as true, so the later check passes only if the copy itself reported failure.
    bool copied = true;
    {
        mivora_test::ScopedFileSizeLimit limit(1000);
        copied = CQV_Path(source).CopyFileTo(CQV_Path(dir / "library"), nullptr, true);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(PathTestDir::Read(earlier), "earlier");
    EXPECT_EQ(mivora_test::CountEntries(dir / "library"), 1u);
    // The same copy without the limit must succeed, which ties the earlier failure to the limit
    // and not to the arguments.
    ASSERT_TRUE(CQV_Path(source).CopyFileTo(CQV_Path(dir / "library"), nullptr, true));
    EXPECT_EQ(PathTestDir::Read(earlier), std::string(5000, 'b'));
    EXPECT_EQ(mivora_test::CountEntries(dir / "library"), 1u);
}

// The C-array dump goes through the same helper.
TEST(CQV_Path, FailedDumpKeepsTheEarlierFile)
{
    PathTestDir dir;
    // Each input byte turns into about five characters of text, such as "0x61,", so 3000 bytes
    // give some 15000 characters and run well past the limit of 1000.
    const std::string input = dir.Write("blob.bin", std::string(3000, 'z'));
    const std::string out = dir.Write("out.c", "earlier");
    bool dumped = true;
    {
        mivora_test::ScopedFileSizeLimit limit(1000);
        dumped = QV_DumpFileAsCArray(CQV_Path(input), CQV_Path(out), "blob");
    }
    EXPECT_FALSE(dumped);
    EXPECT_EQ(PathTestDir::Read(out), "earlier");
    // The two entries are the input and the earlier output, with no temporary file beside them.
    EXPECT_EQ(mivora_test::CountEntries(dir.Root()), 2u);
}

TEST(CQV_Path, FileOpeners)
{
    PathTestDir dir;
    const std::string file = dir.Write("f.txt", "abc");
    // The caller closes what the FILE and descriptor openers return.
    FILE* pFile = QV_FileOpen(CQV_Path(file), "rb");
    ASSERT_NE(pFile, nullptr);
    fclose(pFile);
    std::fstream stream;
    EXPECT_TRUE(QV_OpenFileStream(stream, CQV_Path(file), std::ios::in));
    int fd = QV_OpenFileDescriptor(CQV_Path(file), O_RDONLY);
    // Zero is a valid descriptor, so the test is for zero or more. This check doesn't stop the
    // case on failure, hence the guard before close.
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);

    // The name passed in forms both the array name and the size name with "_sz". The bytes of
    // "abc" are joined by commas with none after the last, and no newline follows the closing
    // brace.
    EXPECT_TRUE(QV_DumpFileAsCArray(CQV_Path(file), CQV_Path(dir / "out.c"), "blob"));
    EXPECT_EQ(PathTestDir::Read(dir / "out.c"),
              "unsigned long blob_sz = 3;\nunsigned char blob[] = {\n0x61,0x62,0x63\n};");
}

// The steps go from the mildest deletion to the strongest, and each needs what the one before left
// behind.
TEST(CQV_Path, DeleteAndFolderContents)
{
    PathTestDir dir;
    dir.Write("box/a.txt", "1");
    dir.Write("box/.hidden", "1");
    dir.Write("box/sub/b.txt", "1");
    CQV_Path box(dir / "box");
    EXPECT_FALSE(box.DeleteFolder(false)); // not empty
    // Without the flag the files directly inside go, hidden ones included, while subfolders keep
    // their content. With the flag the subfolders go too, and only then can DeleteFolder(false)
    // remove the box.
    EXPECT_TRUE(box.DeleteFolderContents(false));
    EXPECT_FALSE(fs::exists(dir / "box/a.txt"));
    EXPECT_FALSE(fs::exists(dir / "box/.hidden"));
    EXPECT_TRUE(fs::exists(dir / "box/sub/b.txt"));
    EXPECT_TRUE(box.DeleteFolderContents(true));
    EXPECT_FALSE(fs::exists(dir / "box/sub"));
    EXPECT_TRUE(box.DeleteFolder(false));
    EXPECT_FALSE(fs::exists(dir / "box"));
    // Deleting a missing file counts as success because nothing is left to remove, but emptying a
    // folder that doesn't exist is a failure.
    EXPECT_TRUE(CQV_Path(dir / "gone").DeleteFile());
    EXPECT_FALSE(CQV_Path(dir / "x.txt").DeleteFolderContents(true));
}

// Regression: emptying a folder followed links to other folders and emptied
// their targets too.
TEST(CQV_Path, DeleteFolderContentsLeavesLinkedFoldersAlone)
{
    PathTestDir dir;
    dir.Write("outside/keep.txt", "1");
    dir.Write("box/a.txt", "1");
    // The link sits inside the folder being emptied and leads out of it; the link has to go while
    // its target keeps its file.
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "box/link").c_str()), 0);
    EXPECT_TRUE(CQV_Path(dir / "box").DeleteFolderContents(true));
    EXPECT_TRUE(fs::exists(dir / "outside/keep.txt"));
    // is_symlink looks at the link itself, where exists would follow it to the folder that is
    // still there.
    EXPECT_FALSE(fs::is_symlink(dir / "box/link"));
}

TEST(CQV_Path, FolderObjectEdgeCases)
{
    PathTestDir dir;
    dir.Write("box/.hidden", "1");
    CQVNS_Path box;
    box.SetPathWithNSString(dir / "box");
    // A hidden file counts as content, so the folder isn't empty and the plain delete refuses.
    EXPECT_FALSE(box.DeleteFolder(false));
    EXPECT_TRUE(fs::exists(dir / "box/.hidden"));
    CQVNS_Path noExt;
    noExt.SetPathWithNSString("/x/README");
    // Asked for the dot, a name without an extension gives a lone ".", so that form can't be
    // tested for emptiness.
    EXPECT_EQ(noExt.GetExtensionString(true), ".");
    EXPECT_EQ(noExt.GetExtensionString(false), "");
    CQVNS_Path invalid;
    // The byte 0xFF never occurs in valid UTF-8; such a path must answer that no file exists.
    invalid.SetPathWithCString("/tmp/\xFF");
    EXPECT_FALSE(invalid.FileExists());
    CQVNS_Path url;
    // The scheme is dropped and "%20" is decoded to a space.
    url.SetPathWithNSURL("file:///a%20b/c");
    EXPECT_EQ(url.GetFullPathString(), "/a b/c");
}

TEST(CQV_Path, MoveFiles)
{
    PathTestDir dir;
    dir.Write("a.txt", "A");
    dir.Write("b.txt", "B");
    fs::create_directory(dir / "into");
    CQV_Path a(dir / "a.txt");
    // A refused move must leave both files as they were, which the next two lines check.
    EXPECT_FALSE(a.MoveFileTo(CQV_Path(dir / "b.txt"), false));
    EXPECT_EQ(PathTestDir::Read(dir / "a.txt"), "A");
    EXPECT_EQ(PathTestDir::Read(dir / "b.txt"), "B");
    // A folder as destination means "into it under the same name". The path object follows its
    // file, so the next move starts from "into/a.txt".
    EXPECT_TRUE(a.MoveFileTo(CQV_Path(dir / "into"), false));
    EXPECT_EQ(a.GetPathString(), dir / "into/a.txt");
    EXPECT_EQ(PathTestDir::Read(dir / "into/a.txt"), "A");
    EXPECT_TRUE(a.MoveFileTo(CQV_Path(dir / "b.txt"), true));
    EXPECT_EQ(a.GetPathString(), dir / "b.txt");
    EXPECT_EQ(PathTestDir::Read(dir / "b.txt"), "A");
    // Regression: moving an item onto itself with overwrite deleted it.
    EXPECT_TRUE(a.MoveFileTo(CQV_Path(dir / "b.txt"), true));
    EXPECT_EQ(PathTestDir::Read(dir / "b.txt"), "A");
}

TEST(CQV_Path, RenameFiles)
{
    PathTestDir dir;
    dir.Write("a.txt", "A");
    dir.Write("taken.txt", "T");
    CQV_Path a(dir / "a.txt");
    // Renaming has no overwrite option: a name already in use is refused and its file keeps its
    // content.
    EXPECT_FALSE(a.RenameFile("taken.txt"));
    EXPECT_EQ(PathTestDir::Read(dir / "taken.txt"), "T");
    // A new name is one file-name component: it can't move the file elsewhere.
    EXPECT_FALSE(a.RenameFile("../escape.txt"));
    EXPECT_FALSE(a.RenameFile(".."));
    // The refused names left the path text unchanged, so this call still finds a.txt; on success
    // the text follows the file.
    EXPECT_TRUE(a.RenameFile("c.txt"));
    EXPECT_EQ(a.GetPathString(), dir / "c.txt");
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
}

TEST(CQV_Path, CopyFiles)
{
    PathTestDir dir;
    dir.Write("a.txt", "A");
    dir.Write("tree/x/y.txt", "Y");
    fs::create_directory(dir / "into");
    CQV_Path a(dir / "a.txt");
    CQV_Path result;
    // The new location comes back through the last argument. Unlike a move, a copy leaves the
    // source path unchanged, so it can be used again below.
    EXPECT_TRUE(a.CopyFileTo(CQV_Path(dir / "into"), "renamed.txt", false, &result));
    EXPECT_EQ(result.GetPathString(), dir / "into/renamed.txt");
    EXPECT_EQ(PathTestDir::Read(dir / "into/renamed.txt"), "A");
    // A null name keeps the source's own file name.
    EXPECT_TRUE(a.CopyFileTo(CQV_Path(dir / "into"), nullptr, false));
    EXPECT_EQ(PathTestDir::Read(dir / "into/a.txt"), "A");
    EXPECT_FALSE(a.CopyFileTo(CQV_Path(dir / "into/a.txt"), nullptr, false));
    dir.Write("b.txt", "B");
    // With an existing file as destination and no new name, that file itself is replaced, so "A"
    // becomes "B".
    EXPECT_TRUE(CQV_Path(dir / "b.txt").CopyFileTo(CQV_Path(dir / "into/a.txt"), nullptr, true));
    EXPECT_EQ(PathTestDir::Read(dir / "into/a.txt"), "B");
    // Not a folder and a new name: the copy goes beside the destination.
    EXPECT_TRUE(a.CopyFileTo(CQV_Path(dir / "into/a.txt"), "side.txt", false));
    EXPECT_EQ(PathTestDir::Read(dir / "into/side.txt"), "A");
    // Folders copy with their contents.
    EXPECT_TRUE(CQV_Path(dir / "tree").CopyFileTo(CQV_Path(dir / "into"), nullptr, false));
    EXPECT_EQ(PathTestDir::Read(dir / "into/tree/x/y.txt"), "Y");
    // Regression: copying a folder into itself never ended.
    EXPECT_FALSE(CQV_Path(dir / "tree").CopyFileTo(CQV_Path(dir / "tree/x"), nullptr, false));
    // As with renaming, the new name must be a single component and can't lead out of the
    // destination folder.
    EXPECT_FALSE(a.CopyFileTo(CQV_Path(dir / "into"), "../out.txt", false));
}

TEST(CQV_Path, ShortcutsAreLinks)
{
    PathTestDir dir;
    dir.Write("target/t.txt", "T");
    CQV_Path target(dir / "target");
    CQV_Path link(dir / "link");
    // The object called is the target, and the argument says where the link is placed.
    EXPECT_TRUE(target.CreateShortcut(link));
    EXPECT_TRUE(link.IsShortcut());
    EXPECT_FALSE(target.IsShortcut());
    CQV_Path resolved;
    EXPECT_TRUE(link.ResolveShortcut(&resolved));
    EXPECT_EQ(resolved.GetPathString(), dir / "target");
    EXPECT_FALSE(target.ResolveShortcut(&resolved));

    CQV_PathList children;
    // Listing through a link works, but the children are named by the real folder: "target/t.txt",
    // not "link/t.txt".
    EXPECT_TRUE(link.GetChildPaths(&children));
    ASSERT_EQ(children.GetCount(), 1);
    EXPECT_EQ(children.GetAt(0)->GetPathString(), dir / "target/t.txt");
}

TEST(CQV_Path, ChildPathsIncludeHiddenEntries)
{
    PathTestDir dir;
    dir.Write("f/b.txt", "");
    dir.Write("f/.h", "");
    fs::create_directory(dir / "f/sub");
    CQV_PathList list;
    // The trailing slash must not show up doubled in the child paths.
    EXPECT_TRUE(CQV_Path(dir / "f/").GetChildPaths(&list));
    // A directory listing has no dependable order, so the names are compared as a set.
    std::set<std::string> names;
    for (long i = 0; i < list.GetCount(); ++i)
        names.insert(list.GetAt(i)->GetPathString());
    EXPECT_EQ(names, (std::set<std::string>{dir / "f/.h", dir / "f/b.txt", dir / "f/sub"}));
    CQV_PathList none;
    EXPECT_FALSE(CQV_Path(dir / "f/b.txt").GetChildPaths(&none));
}

// Two underscores go in before the extension; if that name is taken, a number counted from 0
// follows them. With "pic__.png" and "pic__0.png" on disk the answer is "pic__1.png". Names count
// as taken once a file exists, which is why the case writes them between the calls.
TEST(CQV_Path, MakeUniqueCopyName)
{
    PathTestDir dir;
    dir.Write("pic.png", "");
    CQV_Path copy;
    EXPECT_TRUE(copy.MakeUniqueCopyName(CQV_Path(dir / "pic.png")));
    EXPECT_EQ(copy.GetPathString(), dir / "pic__.png");
    dir.Write("pic__.png", "");
    dir.Write("pic__0.png", "");
    EXPECT_TRUE(copy.MakeUniqueCopyName(CQV_Path(dir / "pic.png")));
    EXPECT_EQ(copy.GetPathString(), dir / "pic__1.png");
}

TEST(CQV_Path, MoveToTrashFollowsTheDesktopTrashLayout)
{
    PathTestDir dir;
    const std::string file = dir.Write("home/doc.txt", "D");
    const std::string data = dir / "data";
    const char* pOld = getenv("XDG_DATA_HOME");
    // Copied because the setenv call below may invalidate the text that getenv returned.
    std::string old = pOld ? pOld : "";
    // Points the trash into the test folder so that the user's own trash isn't touched.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    CQV_Path f(file);
    EXPECT_TRUE(f.MoveFileToTrash());
    // Unlike MoveFileTo, trashing leaves the path text at the old location, which lets the same
    // object trash the second file below.
    EXPECT_EQ(f.GetPathString(), file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(PathTestDir::Read(data + "/Trash/files/doc.txt"), "D");
    std::string info = PathTestDir::Read(data + "/Trash/info/doc.txt.trashinfo");
    // Searching backwards from position 0 tests for a prefix, so the changing date after it isn't
    // compared.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + file + "\nDeletionDate=", 0), 0u) << info;
    // A second item of the same name gets its own entry.
    dir.Write("home/doc.txt", "E");
    EXPECT_TRUE(f.MoveFileToTrash());
    // The number goes after the whole name, extension included.
    EXPECT_EQ(PathTestDir::Read(data + "/Trash/files/doc.txt.2"), "E");
    EXPECT_EQ(fs::status(data + "/Trash").permissions() & fs::perms::all, fs::perms::owner_all);
    // The environment belongs to the whole process, so later cases need the old value back, or no
    // variable if there was none.
    if (pOld)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(CQV_PathList, AddRemoveSort)
{
    CQV_PathList list;
    list.AddPath(CQV_Path("/a/b/"));
    // Uniqueness ignores case and a trailing slash, so "/a/B" is the same entry as "/a/b/".
    EXPECT_FALSE(list.AddUniquePath(CQV_Path("/a/B")));
    EXPECT_TRUE(list.AddUniquePath(CQV_Path("/z/alpha.txt")));
    list.AddPath(CQV_Path("/y/Zeta.txt"));
    ASSERT_EQ(list.GetCount(), 3);
    // An index below zero or equal to the count gives null.
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    // Sorting goes by the last component without regard to case: alpha.txt, b, Zeta.txt. Whole
    // paths would put "/a/b/" first, and a byte comparison would put the capital Z first.
    list.Sort();
    EXPECT_EQ(list.GetAt(0)->GetPathString(), "/z/alpha.txt");
    EXPECT_EQ(list.GetAt(1)->GetPathString(), "/a/b/");
    EXPECT_EQ(list.GetAt(2)->GetPathString(), "/y/Zeta.txt");
    list.SortDescending();
    EXPECT_EQ(list.GetAt(0)->GetPathString(), "/y/Zeta.txt");
    CQV_Path outsider("/q");
    EXPECT_FALSE(list.RemovePath(&outsider));
    EXPECT_TRUE(list.RemovePath(list.GetAt(0)));
    EXPECT_EQ(list.GetCount(), 2);
    // Two entries remain after the removal, so index 2 is one past the end and index 1 is the
    // last.
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_TRUE(list.RemoveAt(1));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CQV_PathList, DeleteAllFilesKeepsFullFolders)
{
    PathTestDir dir;
    dir.Write("a.txt", "");
    dir.Write("full/x", "");
    fs::create_directory(dir / "empty");
    CQV_PathList list;
    list.AddPath(CQV_Path(dir / "a.txt"));
    list.AddPath(CQV_Path(dir / "full"));
    list.AddPath(CQV_Path(dir / "empty"));
    // Files and empty folders go, while a folder with content is left whole instead of being
    // emptied.
    list.DeleteAllFiles();
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(fs::exists(dir / "full/x"));
    EXPECT_FALSE(fs::exists(dir / "empty"));
}

TEST(CQV_Path, CopiesCarryCloudMembers)
{
    CQV_Path cloud("/local/file");
    cloud.SetStorageKind(2, "/cache/file");
    cloud.SetCloudName("Name");
    cloud.SetCloudText("id-1");
    EXPECT_TRUE(cloud.IsCloudItem());
    ASSERT_NE(cloud.GetDriveData(), nullptr);
    // Setting the name again replaces the earlier one, and the copy made below must carry this
    // later value.
    cloud.SetCloudName("Renamed");
    ASSERT_NE(cloud.GetCloudName(), nullptr);
    EXPECT_STREQ(cloud.GetCloudName()->GetString(), "Renamed");

    CQV_Path copy(cloud);
    EXPECT_TRUE(copy.IsCloudItem());
    ASSERT_NE(copy.GetCloudName(), nullptr);
    EXPECT_STREQ(copy.GetCloudName()->GetString(), "Renamed");

    // Kind 0 turns the copy back into a plain path and drops its drive data. Passing true to
    // GetDriveData still yields a record, so a caller that merely wants to look should leave the
    // flag out.
    copy.SetStorageKind(0);
    EXPECT_FALSE(copy.IsCloudItem());
    EXPECT_EQ(copy.GetDriveData(), nullptr);
    EXPECT_NE(copy.GetDriveData(true), nullptr);

    CQV_PathList list;
    list.AddPath(cloud);
    EXPECT_FALSE(list.GetAt(0)->IsCloudItem()); // only the text is carried
    EXPECT_FALSE(CQV_Path("/plain").IsCloudItem());
}

TEST(CQV_GoogleDriveFileData, AssignCopiesDeeply)
{
    CQV_GoogleDriveFileData a;
    EXPECT_EQ(a.m_pName, nullptr);
    a.m_nValue = 5;
    a.SetName(CQV_String("n"));
    a.m_pEntries = new std::vector<CQV_GoogleDriveFileData*>{new CQV_GoogleDriveFileData};
    a.m_pEntries->front()->SetName(CQV_String("child"));
    CQV_GoogleDriveFileData b;
    b.Assign(a);
    EXPECT_EQ(b.m_nValue, 5);
    ASSERT_NE(b.m_pName, nullptr);
    EXPECT_STREQ(b.m_pName->GetString(), "n");
    ASSERT_NE(b.m_pEntries, nullptr);
    ASSERT_EQ(b.m_pEntries->size(), 1u);
    // The child must be a separate object with equal content; a shared pointer would let a change
    // in one record show in the other.
    EXPECT_NE(b.m_pEntries->front(), a.m_pEntries->front());
    EXPECT_STREQ(b.m_pEntries->front()->m_pName->GetString(), "child");
    // A null name leaves the stored one in place instead of clearing it.
    b.SetName(static_cast<QV_StringRef>(nullptr));
    EXPECT_STREQ(b.m_pName->GetString(), "n");
}

// A path in a folder is the folder without its trailing separators, one slash and the
// name, as adding a trailing slash and the name gives (a folder's text ends at a null);
// also when the folder is the path itself, and the object form agrees with the text.
TEST(CQV_Path, PathInFolderMatchesSlashAndName)
{
    // The folder is a std::string so that a row can hold a null inside its text.
    const struct {
        const char* name;
        std::string folder;
        const char* child;
    } cases[] = {
        {"plain", "/a/b", "c.txt"},
        {"trailing slashes", "/a/b//", "c"},
        {"backslashes", "/a/b\\\\", "c"},
        {"root", "/", "etc"},
        {"only separators", "//\\", "x"},
        {"empty folder", "", "name"},
        {"no name", "/a", nullptr},
        {"empty name", "/a/", ""},
        {"text past a null", std::string("/a\0/b", 5), "c"},
        {"not ASCII", "/d\xC3\xA9j\xC3\xA0", "\xE2\x82\xAC.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the expected text with QV_AddTrailingSlash, whose results are checked against
        // literals in the helper case. An empty folder gains no slash, so the result there is just
        // "name".
        auto join = [&](std::string folder) {
            QV_AddTrailingSlash(folder);
            folder += c.child ? c.child : "";
            // A path's text ends at its first null.
            return std::string(folder.c_str());
        };
        const std::string expected = join(c.folder);
        CQV_Path path;
        path.SetPathInFolderString(c.folder, c.child);
        EXPECT_EQ(path.GetPathString(), expected);
        CQV_Path viaPath;
        // c_str cuts the folder at its null before the join, so the two forms differ in that row:
        // the string form ends as "/a" with the child hidden behind the null, while this one gives
        // "/a/c".
        viaPath.SetPathInFolder(CQV_Path(c.folder.c_str()), c.child);
        EXPECT_EQ(viaPath.GetPathString(), join(c.folder.c_str()));
        EXPECT_EQ(path.GetObject()->GetFullPathString(), expected);
    }
    CQV_Path self("/a/b/");
    // Source and result are the same object, so the folder text must be read before it is
    // overwritten. The next call passes the path's own text and builds on this result.
    self.SetPathInFolder(self, "c");
    EXPECT_EQ(self.GetPathString(), "/a/b/c");
    self.SetPathInFolderString(self.GetPathString(), "d");
    EXPECT_EQ(self.GetPathString(), "/a/b/c/d");
}
