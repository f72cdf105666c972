/*
 * Checks the records that keep one group of file databases per owner, from creation through
 * opening and collecting ids to deletion. A record is created for an owner's address and can then
 * be found again by it. Its databases are opened together through Mivo_OpenFileDatabases, and rows
 * are added or ids collected only after that, except where a test wants the failure. Results are
 * checked from two sides: through the record's own members, and through the files on disk as the
 * sqlite3 tool or a plain read sees them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "tests/app/library/LibraryDataTest_p.h"
#include "tests/support/RunCommand.h"

namespace {

class FileDatabasesTest : public mivora_test::LibraryDataTest {
protected:
    // Fills a row as an installed package would have it, with the "<lib>" marker in place of a
    // real folder. The title is left as the row type sets it, so rows added to one database need
    // different fnames to keep their keys apart.
    static MIVO_FILE_ROW Package(const char* fname, const char* type, long fileId)
    {
        MIVO_FILE_ROW row;
        row.fname = fname;
        row.path = "<lib>";
        row.flags = 2;
        row.fileId = fileId;
        row.type = type;
        return row;
    }
};

TEST_F(FileDatabasesTest, OneRecordPerOwnerWithTheSixNamedDatabases)
{
    // Only the addresses serve as keys. Both bytes hold 0, yet they are distinct objects, so they
    // stand for two owners. Being static to this test, they also cannot match a record made by
    // another test.
    static const char owner = 0, other = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    // A second creation for the same owner answers null instead of the existing record; a caller
    // that wants that one has to use the find call.
    EXPECT_EQ(Mivo_CreateFileDatabases(&owner), nullptr);
    EXPECT_EQ(Mivo_FindFileDatabases(&owner), record);
    EXPECT_EQ(Mivo_FindFileDatabases(&other), nullptr);
    EXPECT_EQ(record->GetOwner(), &owner);
    const CQV_MivoFileEntryDatabase* in_order[] = {&record->m_Designs, &record->m_Projects, &record->m_Brisquet,
                                                   &record->m_Fonts,   &record->m_Patterns, &record->m_Mats};
    const char* names[] = {"Designs", "Projects", "Brisquet", "Fonts", "Patterns", "Mats"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(in_order[i]->GetName(), names[i]);
        EXPECT_FALSE(in_order[i]->IsOpen()) << names[i];
    }
}

TEST_F(FileDatabasesTest, DeletingARecordClosesItAndLetsTheOwnerStartAgain)
{
    static const char owner = 0, other = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(Mivo_CreateFileDatabases(&other), nullptr);
    // Opened first, so that the deletion below has open files to close; the integrity check
    // afterwards would prove little on a record never opened.
    ASSERT_TRUE(Mivo_OpenFileDatabases(record));
    EXPECT_TRUE(Mivo_DeleteFileDatabases(&owner));
    EXPECT_EQ(Mivo_FindFileDatabases(&owner), nullptr);
    EXPECT_NE(Mivo_FindFileDatabases(&other), nullptr) << "another owner's record stays";
    EXPECT_FALSE(Mivo_DeleteFileDatabases(&owner));
    // The closed file is whole for another reader.
    EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + IndexFile("Designs") + "' 'PRAGMA integrity_check'"), "ok\n");
    MIVO_FILE_DATABASES* fresh = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(fresh, nullptr);
    // The new record starts closed even though the index file of the deleted one is still on disk.
    EXPECT_FALSE(fresh->m_Designs.IsOpen());
    EXPECT_TRUE(Mivo_DeleteFileDatabases(&owner));
    EXPECT_TRUE(Mivo_DeleteFileDatabases(&other));
}

TEST_F(FileDatabasesTest, OpenOpensFiveAndLeavesBrisquet)
{
    static const char owner = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(Mivo_OpenFileDatabases(record));
    for (const char* name : {"Designs", "Projects", "Fonts", "Patterns", "Mats"})
        EXPECT_TRUE(std::filesystem::exists(IndexFile(name))) << name;
    // Brisquet is part of the record but not of the opening: success means five open databases,
    // and no file is made for the sixth.
    EXPECT_FALSE(std::filesystem::exists(IndexFile("Brisquet")));
    EXPECT_FALSE(record->m_Brisquet.IsOpen());
    EXPECT_FALSE(Mivo_OpenFileDatabases(nullptr));
}

TEST_F(FileDatabasesTest, OpenedIndexesAreValidDatabasesWithTheFilesTable)
{
    static const char owner = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Mivo_OpenFileDatabases(record));
    for (const char* name : {"Designs", "Projects", "Fonts", "Patterns", "Mats"}) {
        // Starts at a value that fails the check below, so a status that was never filled in
        // cannot pass for success.
        int status = -1;
        const std::string out = mivora_test::RunCommand(
            "sqlite3 -batch '" + IndexFile(name) + "' 'PRAGMA integrity_check;' '.schema'", &status);
        EXPECT_EQ(status, 0) << name;
        // The "ok" line comes from the integrity check and the rest from .schema. The comparison
        // is exact, so any change to a column, its order or even the spacing of the CREATE
        // statement has to be repeated here.
        EXPECT_EQ(out, "ok\nCREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' "
                       "INTEGER NOT NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' "
                       "VARCHAR(255), 'type' CHAR(8), 'title_folded' TEXT, 'keywords_folded' TEXT, PRIMARY KEY(fname, path,title));\n")
            << name;
    }
}

// A broken first index once stopped nothing but must not stop the others either.
TEST_F(FileDatabasesTest, OpenTriesEveryDatabaseAfterAFailure)
{
    static const char owner = 0;
    // 2048 bytes of 'x' lack the header SQLite expects at the start of a database file, so opening
    // the first index has to fail.
    const std::string junk(2048, 'x');
    std::ofstream(IndexFile("Designs"), std::ios::binary) << junk;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(Mivo_OpenFileDatabases(record));
    EXPECT_FALSE(record->m_Designs.IsOpen());
    EXPECT_TRUE(record->m_Projects.IsOpen());
    EXPECT_TRUE(record->m_Fonts.IsOpen());
    EXPECT_TRUE(record->m_Patterns.IsOpen());
    EXPECT_TRUE(record->m_Mats.IsOpen());
    // The failed opening must leave the unreadable file byte for byte as it was, neither emptied
    // nor replaced by a new index.
    EXPECT_EQ(mivora_test::TempDir::Read(IndexFile("Designs")), junk);
    // The broken index fails the collection of its bit only.
    std::vector<long> ids;
    EXPECT_FALSE(Mivo_CollectFileIds(record, ids, kMivo_CollectDesigns));
    EXPECT_TRUE(Mivo_CollectFileIds(record, ids, kMivo_CollectFonts | kMivo_CollectPatterns));
}

TEST_F(FileDatabasesTest, CollectFileIdsByMask)
{
    static const char owner = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Mivo_OpenFileDatabases(record));
    // The hundreds digit of each id tells which database it was put in, so a wrong id in a result
    // shows where it came from. Id 102 sits among the designs with the type mivopat, and no mask
    // below is expected to return it.
    ASSERT_TRUE(record->m_Designs.AddRow(Package("heart.mivo", "mivo", 101)));
    ASSERT_TRUE(record->m_Designs.AddRow(Package("roses.mivopat", "mivopat", 102)));
    ASSERT_TRUE(record->m_Fonts.AddRow(Package("Serif", "mivofont", 201)));
    ASSERT_TRUE(record->m_Patterns.AddRow(Package("dots.mivopat", "mivopat", 301)));
    ASSERT_TRUE(record->m_Projects.AddRow(Package("card.mivo", "mivo", 401)));
    ASSERT_TRUE(record->m_Mats.AddRow(Package("shirt.mivomat", "mivomat", 501)));
    struct Case {
        const char* name;
        int mask;
        std::vector<long> ids;
    };
    // Bit 1 asks for designs, 2 for fonts, 4 and 8 for patterns. Mask 15 sets all four and still
    // gives only 101, 201 and 301, because projects and mats have no bit here.
    const Case cases[] = {
        {"nothing asked", 0, {}},
        {"designs", 1, {101}},
        {"fonts", 2, {201}},
        {"patterns", 4, {301}},
        // Either pattern bit reads the patterns once.
        {"patterns by the second bit", 8, {301}},
        {"both pattern bits", 12, {301}},
        {"the missing-designs mask", 15, {101, 201, 301}},
    };
    for (const Case& c : cases) {
        // The two nines must be gone afterwards: the call replaces the content of the vector and
        // does not append to it.
        std::vector<long> ids{9, 9};
        EXPECT_TRUE(Mivo_CollectFileIds(record, ids, c.mask)) << c.name;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(FileDatabasesTest, CollectFromUnopenedDatabasesFails)
{
    static const char owner = 0;
    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    std::vector<long> ids{1};
    // With mask 0 no database is asked, so the call succeeds although none is open.
    EXPECT_TRUE(Mivo_CollectFileIds(record, ids, 0));
    EXPECT_TRUE(ids.empty());
    ids = {1};
    EXPECT_FALSE(Mivo_CollectFileIds(record, ids, kMivo_CollectDesigns));
    // The vector is emptied on failure too, so a caller never sees ids left from an earlier call.
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(Mivo_CollectFileIds(nullptr, ids, kMivo_CollectFonts));
}

} // namespace
