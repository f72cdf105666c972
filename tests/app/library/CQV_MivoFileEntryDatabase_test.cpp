/*
 * Runs the SQLite index of library files against real files in a temporary data folder. A test
 * names an index, opens it, adds rows and asks for file ids by a bit mask of kinds, while Execute
 * and QueryText from the base fixture reach the same file beside the index object. Opening comes
 * first: it creates the file and its table, and until it succeeds the other calls answer false.
 * The remaining tests cover files that are no usable database, a data folder that does not exist,
 * replaced rows and text with quotes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "tests/app/library/LibraryDataTest_p.h"

namespace {

// Adds nothing to the shared library fixture; the derived name gives these tests a suite of their
// own.
class FileEntryDatabaseTest : public mivora_test::LibraryDataTest {};

// The path is the same for all rows made here, so within the primary key of fname, path and title
// two rows can differ just in fname and title. Fields not set here keep what MIVO_FILE_ROW starts
// with.
MIVO_FILE_ROW Row(const char* fname, const char* type, long fileId, const char* title = "")
{
    MIVO_FILE_ROW row;
    row.fname = fname;
    row.path = "/home/user/My Designs";
    row.fileId = fileId;
    row.title = title;
    row.type = type;
    return row;
}

TEST_F(FileEntryDatabaseTest, OpenCreatesTheIndexWithItsTable)
{
    CQV_MivoFileEntryDatabase index("Designs");
    EXPECT_FALSE(index.IsOpen());
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(index.IsOpen());
    // Opening an index that is already open answers true again.
    EXPECT_TRUE(index.Open());
    // SQLite keeps the statement text that created the table, so this compares column order,
    // spacing and quoting literally. A harmless looking edit to the CREATE statement fails here.
    EXPECT_EQ(QueryText(IndexFile("Designs"), "SELECT sql FROM sqlite_master WHERE name='files'"),
              "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT "
              "NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' "
              "CHAR(8), 'title_folded' TEXT, 'keywords_folded' TEXT, PRIMARY KEY(fname, path,title))");
}

TEST_F(FileEntryDatabaseTest, IndexWithoutTheTableGetsItAndKeepsTheRest)
{
    // The file is a valid database before the index sees it, but lacks the files table. Open has
    // to add the table rather than start the file afresh, or the note would be lost.
    ASSERT_TRUE(Execute(IndexFile("Fonts"), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept')"));
    CQV_MivoFileEntryDatabase index("Fonts");
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(QueryText(IndexFile("Fonts"), "SELECT name FROM sqlite_master WHERE name='files'"), "files");
    EXPECT_EQ(QueryText(IndexFile("Fonts"), "SELECT text FROM notes"), "kept");
}

TEST_F(FileEntryDatabaseTest, FileThatCannotBeAnIndexIsRefusedUntouched)
{
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing; what they need must come in as arguments.
        void (*spoil)(const mivora_test::LibraryDataTest& test, const std::string& file);
    };
    const Case cases[] = {
        {"corrupt bytes",
         [](const mivora_test::LibraryDataTest&, const std::string& file) {
             std::string junk;
             // 64 times 25 characters make 1600 bytes, well past the 100 bytes of an SQLite
             // header, so the file is refused for its content and not for being short.
             for (int i = 0; i < 64; ++i)
                 junk += "this is no index at all; ";
             std::ofstream(file, std::ios::binary) << junk;
         }},
        {"truncated index",
         [](const mivora_test::LibraryDataTest&, const std::string& file) {
             // The explicit length 16 keeps the zero byte that ends the SQLite signature. With 40
             // filler bytes the file has 56, so the signature is right but the header is cut
             // short.
             std::ofstream(file, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(40, '\x7f');
         }},
        {"folder in its place",
         [](const mivora_test::LibraryDataTest&, const std::string& file) { std::filesystem::create_directory(file); }},
    };
    for (const Case& c : cases) {
        mivora_test::TempDir folder;
        // The index looks for its file in the data folder of the application context, so each case
        // points that at a fresh folder before the index is made.
        Mivo_GetMainAppContext()->folders[kMivo_FolderData] = CQV_Path(folder.path);
        const std::string file = folder.File("Patterns.dat");
        c.spoil(*this, file);
        // A folder has no bytes to read; the empty text makes the comparison at the end skip that
        // case.
        const std::string before = std::filesystem::is_directory(file) ? "" : mivora_test::TempDir::Read(file);
        CQV_MivoFileEntryDatabase index("Patterns");
        EXPECT_FALSE(index.Open()) << c.name;
        EXPECT_FALSE(index.IsOpen()) << c.name;
        std::vector<long> ids;
        EXPECT_FALSE(index.GetDesignFileIds(ids, kMivo_FileKindPattern)) << c.name;
        if (!before.empty()) {
            // A refused file must keep its bytes, as it may hold something other than an index.
            EXPECT_EQ(mivora_test::TempDir::Read(file), before) << c.name;
        }
    }
}

TEST_F(FileEntryDatabaseTest, DataFolderMissingOrUnknownFails)
{
    const CQV_Path folders[] = {CQV_Path(m_Data.File("gone")), CQV_Path("")};
    for (const CQV_Path& folder : folders) {
        Mivo_GetMainAppContext()->folders[kMivo_FolderData] = folder;
        CQV_MivoFileEntryDatabase index("Designs");
        EXPECT_FALSE(index.Open()) << folder.GetPathString();
        // A failed Open must not create the missing data folder on its way.
        EXPECT_FALSE(std::filesystem::exists(m_Data.File("gone"))) << folder.GetPathString();
    }
}

TEST_F(FileEntryDatabaseTest, DesignFileIdsByKind)
{
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    ASSERT_TRUE(index.AddRow(Row("heart.mivo", "mivo", 11)));
    ASSERT_TRUE(index.AddRow(Row("serif", "mivofont", 22)));
    ASSERT_TRUE(index.AddRow(Row("dots.mivopat", "mivopat", 33)));
    // File id 0 stands for no library id, so this row shows up in no expected list although its
    // type is a design.
    ASSERT_TRUE(index.AddRow(Row("own.mivo", "mivo", 0)));
    ASSERT_TRUE(index.AddRow(Row("drawing.svg", "svg", 44)));
    ASSERT_TRUE(index.AddRow(Row("shirt.mivomat", "mivomat", 55)));
    struct Case {
        const char* name;
        int kinds;
        bool ok;
        std::vector<long> ids;
    };
    // The kinds are bits: 1 for mivo, 2 for mivofont, 4 for mivopat. An unknown bit is ignored
    // beside known ones, so 15 gives 11, 22 and 33, but 8 alone or 0 selects nothing and answers
    // false. The svg and mivomat rows belong to no kind.
    const Case cases[] = {
        {"designs", 1, true, {11}},
        {"fonts", 2, true, {22}},
        {"patterns", 4, true, {33}},
        {"designs and patterns", 1 | 4, true, {11, 33}},
        {"every kind", 1 | 2 | 4 | 8, true, {11, 22, 33}},
        {"unknown kind alone", 8, false, {}},
        {"no kind", 0, false, {}},
    };
    for (const Case& c : cases) {
        // The 7 is there beforehand to show that ids are appended and that a refused query leaves
        // the list as it was.
        std::vector<long> ids{7};
        EXPECT_EQ(index.GetDesignFileIds(ids, c.kinds), c.ok) << c.name;
        std::vector<long> expected{7};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        // Row order is not part of the contract, so the ids are sorted, but from the second on,
        // which keeps the 7 checked in first place.
        std::sort(ids.begin() + 1, ids.end());
        EXPECT_EQ(ids, expected) << c.name;
    }
}

TEST_F(FileEntryDatabaseTest, SameFileAddedTwiceReplacesItsRow)
{
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    ASSERT_TRUE(index.AddRow(Row("heart.mivo", "mivo", 11, "Heart")));
    // Same fname, path and title as the row before, so id 12 replaces 11. The next row differs in
    // title alone and that is enough for a row of its own, which leaves 12 and 13.
    ASSERT_TRUE(index.AddRow(Row("heart.mivo", "mivo", 12, "Heart")));
    ASSERT_TRUE(index.AddRow(Row("heart.mivo", "mivo", 13, "Heart, small part")));
    std::vector<long> ids;
    ASSERT_TRUE(index.GetDesignFileIds(ids, kMivo_FileKindDesign));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<long>{12, 13}));
    ASSERT_TRUE(index.DeleteAll());
    ids.clear();
    // An open index without rows still answers true; an empty list is not a failure.
    ASSERT_TRUE(index.GetDesignFileIds(ids, kMivo_FileKindDesign));
    EXPECT_TRUE(ids.empty());
}

TEST_F(FileEntryDatabaseTest, TextWithQuotesIsStoredAsIs)
{
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    // Pasted into a statement as text, this title would end the string early and run a DELETE. It
    // has to come back character for character.
    MIVO_FILE_ROW row = Row("it's.mivo", "mivo", 5, "x'); DELETE FROM files; --");
    row.keywords = "a' OR '1'='1";
    ASSERT_TRUE(index.AddRow(row));
    // The doubled quote is the SQL way to write one quote inside a literal; the stored name has a
    // single one.
    EXPECT_EQ(QueryText(IndexFile("Designs"), "SELECT title FROM files WHERE fname='it''s.mivo'"), row.title);
    EXPECT_EQ(QueryText(IndexFile("Designs"), "SELECT keywords FROM files"), row.keywords);
}

TEST_F(FileEntryDatabaseTest, ClosedIndexAnswersFalse)
{
    CQV_MivoFileEntryDatabase index("Designs");
    std::vector<long> ids;
    EXPECT_FALSE(index.GetDesignFileIds(ids, kMivo_FileKindDesign));
    EXPECT_FALSE(index.AddRow(Row("heart.mivo", "mivo", 11)));
    EXPECT_FALSE(index.DeleteAll());
    // Calls on an index that was never opened must not create its file either.
    EXPECT_FALSE(std::filesystem::exists(IndexFile("Designs")));
}

} // namespace
