/*
 * Creates the SQLite file of mat sizes in a test install tree and reads it back, both through the
 * database class and through raw SQL. Reading takes a fixed order: the file has to exist, Open has
 * to succeed, and GetSizes then fills an entry from its title and a view name. SizesOf turns that
 * entry into a list, so names, extents and order are compared together. Byte comparisons of the
 * file show that reading and a refused second creation leave it unchanged. The last tests cover a
 * missing file and an empty one.
 */
#include "app/library/CQV_MivoCanvasDb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "toolkit/core/CQV_Path.h"
#include "tests/app/library/LibraryTreeTest_p.h"

namespace {

// Compares doubles exactly, which works because the sizes used here, whole numbers and 1.5, have
// exact binary forms.
struct MatsDbSize {
    std::string name;
    double width;
    double height;
    bool operator==(const MatsDbSize& other) const
    {
        return name == other.name && width == other.width && height == other.height;
    }
};

// googletest finds this by the argument's type and uses it to print readable sizes when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const MatsDbSize& size)
{
    return out << size.name << " " << size.width << " x " << size.height;
}

// Walks the indices from 0 until GetMatSize returns null, which marks the end of the list. Name
// and extent come from separate calls with the same index, so an entry whose two lists had drifted
// apart would show up here.
std::vector<MatsDbSize> SizesOf(const CQV_MivoFileEntryMivoCanvas& entry)
{
    std::vector<MatsDbSize> sizes;
    for (long i = 0; entry.GetMatSize(i); ++i) {
        MatsDbSize size{entry.GetMatSize(i)->GetString(), 0, 0};
        EXPECT_TRUE(entry.GetMatSizeExtent(i, &size.width, &size.height));
        sizes.push_back(size);
    }
    return sizes;
}

class MatsDatabaseTest : public mivora_test::LibraryTreeTest {
protected:
    std::string MatsFile() const { return m_Install.File("Mats/Mats.dat"); }
};

TEST_F(MatsDatabaseTest, CreateTablesWritesTheInstalledFile)
{
    CQV_MivoCanvasDb maker;
    ASSERT_TRUE(maker.CreateTables());
    EXPECT_EQ(Sqlite(MatsFile(), "PRAGMA integrity_check;"), "ok\n");
    // The schema is compared as literal text, so even a change of quoting or spacing in the CREATE
    // statements fails this check.
    EXPECT_EQ(Sqlite(MatsFile(), ".schema"),
              "CREATE TABLE mats ('mat_id' INTEGER NOT NULL, 'name' VARCHAR(255) NOT NULL, 'vsz' INTEGER (255) NOT "
              "NULL, PRIMARY KEY(mat_id,name));\n"
              "CREATE TABLE mat_sz ('mat_id' INTEGER NOT NULL, 'v' VARCHAR(255) NOT NULL, 'sz' VARCHAR(255) NOT NULL, "
              "'w' REAL NOT NULL, 'h' REAL NOT NULL, PRIMARY KEY(mat_id,sz));\n");
    EXPECT_EQ(Sqlite(MatsFile(), "SELECT * FROM mats;"), "0|Shorts|1\n1|Sneakers|3\n2|T-shirt|1\n");
    EXPECT_EQ(Sqlite(MatsFile(), "SELECT count(*) FROM mat_sz;"), "7\n");
    // The tables are there now: a second run fails.
    EXPECT_FALSE(maker.CreateTables());
}

// Pins the order fault: the sizes came back sorted by name (Large, Medium, Small).
TEST_F(MatsDatabaseTest, SizesOfATemplateAndViewInStoredOrder)
{
    ASSERT_TRUE(CQV_MivoCanvasDb().CreateTables());
    const std::string before = mivora_test::TempDir::Read(MatsFile());
    CQV_MivoCanvasDb mats;
    ASSERT_TRUE(mats.Open());
    // Stored order differs from alphabetical order on purpose. The key (mat_id, sz) has an index
    // sorted by size name, and a query answered from it would give Large, Medium, Small.
    const std::vector<MatsDbSize> shorts = {{"Small", 8, 11}, {"Medium", 10, 12}, {"Large", 12, 14}};
    struct Case {
        const char* name;
        const char* title;
        const char* view;
        std::vector<MatsDbSize> sizes;
    };
    // The key allows one "Small" row per template, so "Front/Back" and "Back" must both be
    // answered by the same rows. The last two cases find nothing and still return true: the result
    // tells that the query ran, not that sizes exist.
    const Case cases[] = {
        {"whole view", "Shorts", "Front/Back", shorts},
        {"part of the view", "Shorts", "Back", shorts},
        {"view of another template", "Sneakers", "Top", {{"8", 10, 12}}},
        {"template without a row", "Hat", "Front/Back", {}},
        {"view the template lacks", "T-shirt", "Side", {}},
    };
    for (const Case& c : cases) {
        CQV_MivoFileEntryMivoCanvas entry;
        entry.m_Title.SetString(c.title);
        // A size left from before must be gone afterwards, also when the query finds no rows.
        entry.AddMatSize(new CQV_String("stale"));
        EXPECT_TRUE(mats.GetSizes(&entry, CQV_String(c.view))) << c.name;
        EXPECT_EQ(SizesOf(entry), c.sizes) << c.name;
    }
    // Reading never writes to the installed file.
    EXPECT_EQ(mivora_test::TempDir::Read(MatsFile()), before);
}

// The sizes of further templates follow the tables' own rows: a new title gets the next
// number, a known one keeps its own, and each is read back in the order given.
TEST_F(MatsDatabaseTest, FurtherSizesFollowTheTablesOwnRows)
{
    // Bookmark appears twice but gets one number, 3; Shorts keeps its 0; Coaster takes the next,
    // 4.
    const std::vector<CQV_MivoCanvasDb::TemplateSize> more = {
        {"Bookmark", "Bookmark", "Standard", 2, 7},
        {"Bookmark", "Bookmark", "Narrow", 1.5, 6},
        {"Shorts", "Side", "Kids", 6, 8},
        {"Coaster", "Coaster", "4 inch", 4, 4},
    };
    // SQLite creates a database file but not the directories above it.
    std::filesystem::create_directories(m_Install.File("Mats"));
    ASSERT_TRUE(CQV_MivoCanvasDb::CreateTables(CQV_Path(MatsFile().c_str()), more));
    EXPECT_EQ(Sqlite(MatsFile(), "SELECT * FROM mats ORDER BY mat_id;"),
              "0|Shorts|1\n1|Sneakers|3\n2|T-shirt|1\n3|Bookmark|1\n4|Coaster|1\n");
    CQV_MivoCanvasDb mats;
    ASSERT_TRUE(mats.Open());
    const struct {
        const char* title;
        const char* view;
        std::vector<MatsDbSize> sizes;
    } cases[] = {
        {"Bookmark", "Bookmark", {{"Standard", 2, 7}, {"Narrow", 1.5, 6}}},
        {"Shorts", "Side", {{"Kids", 6, 8}}},
        {"Coaster", "Coaster", {{"4 inch", 4, 4}}},
    };
    for (const auto& c : cases) {
        CQV_MivoFileEntryMivoCanvas entry;
        entry.m_Title.SetString(c.title);
        EXPECT_TRUE(mats.GetSizes(&entry, CQV_String(c.view))) << c.title;
        EXPECT_EQ(SizesOf(entry), c.sizes) << c.title;
    }
    // Written whole or not at all: a second run changes nothing.
    const std::string before = mivora_test::TempDir::Read(MatsFile());
    EXPECT_FALSE(CQV_MivoCanvasDb::CreateTables(CQV_Path(MatsFile().c_str()), more));
    EXPECT_EQ(mivora_test::TempDir::Read(MatsFile()), before);
    // The 7 rows of the standard tables plus the 4 given above; a second run that added rows would
    // raise the count.
    EXPECT_EQ(Sqlite(MatsFile(), "SELECT count(*) FROM mat_sz;"), "11\n");
}

// SQLite's plain open call creates a missing file, so its absence is checked both after Open and
// after GetSizes.
TEST_F(MatsDatabaseTest, MissingFileIsNeverCreated)
{
    CQV_MivoCanvasDb mats;
    EXPECT_FALSE(mats.Open());
    EXPECT_FALSE(mats.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(MatsFile()));
    CQV_MivoFileEntryMivoCanvas entry;
    entry.m_Title.SetString("Shorts");
    entry.AddMatSize(new CQV_String("stale"));
    EXPECT_FALSE(mats.GetSizes(&entry, CQV_String("Front/Back")));
    // Even a failed read empties the entry, so sizes of an earlier template cannot remain.
    EXPECT_EQ(entry.GetMatSize(0), nullptr);
    EXPECT_FALSE(mats.GetSizes(nullptr, CQV_String("Front/Back")));
    EXPECT_FALSE(std::filesystem::exists(MatsFile()));
}

TEST_F(MatsDatabaseTest, FileWithoutTheTablesGivesNoSizes)
{
    // A file of zero bytes is a valid empty database to SQLite. Open therefore succeeds, and only
    // the query fails, for want of the tables.
    m_Install.Write("Mats/Mats.dat", "");
    CQV_MivoCanvasDb mats;
    ASSERT_TRUE(mats.Open());
    CQV_MivoFileEntryMivoCanvas entry;
    entry.m_Title.SetString("Shorts");
    // False here, unlike the true with an empty list that a template without a row gives.
    EXPECT_FALSE(mats.GetSizes(&entry, CQV_String("Back")));
    EXPECT_EQ(entry.GetMatSize(0), nullptr);
    EXPECT_EQ(mivora_test::TempDir::Read(MatsFile()), "");
}

} // namespace
