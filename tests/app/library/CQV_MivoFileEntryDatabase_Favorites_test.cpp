/*
 * Drives the favourites and recent-downloads lists against SQLite files on disk, checking them
 * both through the lists' own calls and by SQL run directly on the list file. The usual path is a
 * drawing written to the user's folder, an entry made for it by a manager and hung in that
 * manager's tree, AddFile storing its key as a row, and LoadEntries turning rows back into entry
 * pointers. LoadEntries works on the manager it is given, so the restart tests pass a second one
 * that has only the folder. Lists are opened before rows go in.
 */
#include "app/library/CQV_MivoFileEntryDatabase_Favorites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "tests/app/library/LibraryTreeTest_p.h"

namespace {

// Compared character for character with the .schema output, so quoting, spacing and the final
// newline all count. Title is part of the key because parts of one bundle share fname and path and
// differ only by title.
const char kFavoritesCreate[] =
    "CREATE TABLE favorites ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, 'title' "
    "VARCHAR(64), 'type' CHAR(8), PRIMARY KEY(fname,path,title));\n";
// SQLite fills date_added itself when an insert leaves it out. The date is outside the primary
// key, so the same file added on a later day meets its old row instead of making a second one.
const char kRecentDownloadsCreate[] =
    "CREATE TABLE recent_downloads ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, 'title' "
    "VARCHAR(64), 'type' CHAR(8), date_added DATE DEFAULT current_date, PRIMARY KEY(fname,path,title));\n";

// A design manager that reads design bundles as well as drawings.
class BundleLibraryManager : public mivora_test::SvgLibraryManager {
public:
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override
    {
        // The extension is compared without its dot: Shapes.mivo is loaded as a bundle, while
        // heart.svg goes on to the base manager.
        if (path.GetExtension(false) != "mivo")
            return SvgLibraryManager::CreateFileEntry(path);
        auto bundle = std::make_unique<CQV_MivoFileEntryFolderMivoBundle>();
        // On success release() hands ownership to the caller; on failure the unique_ptr frees the
        // half-loaded bundle and the caller gets null.
        return bundle->LoadPackage(path, 1, nullptr) ? bundle.release() : nullptr;
    }
};

// Gives each test its own My Library folder at the user's path in m_Manager's tree, since
// GoogleTest builds a new fixture object per test.
class ReferenceListsTest : public mivora_test::LibraryTreeTest {
protected:
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        m_pMyFolder = m_Manager.AddFolder(new CQV_MivoFileEntryFolderMyLibrary(), m_User.path);
    }
    // Writes the file before asking the manager for an entry, because the entry is made from that
    // path. The returned pointer is also held by the folder, so a test that deletes it must detach
    // it first.
    CQV_MivoFileEntry* AddSvg(mivora_test::SvgLibraryManager& manager, CQV_MivoFileEntry* folder,
                              const std::string& name, const std::string& title)
    {
        WriteSvg(m_User, name, title);
        CQV_MivoFileEntry* entry = manager.CreateFileEntry(CQV_Path(m_User.File(name)));
        folder->AddChild(entry, 2);
        return entry;
    }
    CQV_MivoFileEntry* m_pMyFolder = nullptr;
};

TEST_F(ReferenceListsTest, ListsAreValidDatabasesWithTheirTables)
{
    struct Case {
        const char* name;
        CQV_MivoFileEntryDatabase_References* list;
        const char* extension;
        const char* schema;
    };
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Library");
    const Case cases[] = {{"favourites", &favorites, ".fav", kFavoritesCreate},
                          {"recent downloads", &downloads, ".down", kRecentDownloadsCreate}};
    CQV_MivoFileEntry* entry = AddSvg(m_Manager, m_pMyFolder, "heart.svg", "Heart");
    for (const Case& c : cases) {
        ASSERT_TRUE(c.list->Open()) << c.name;
        // Opening a list that is already open must succeed too, not only the first call.
        EXPECT_TRUE(c.list->Open()) << c.name;
        ASSERT_TRUE(c.list->AddFile(entry)) << c.name;
        const std::string file = FavoritesFile("Library", c.extension);
        EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check;"), "ok\n") << c.name;
        EXPECT_EQ(Sqlite(file, ".schema"), c.schema) << c.name;
        // The columns are named instead of using * because recent_downloads has a sixth one,
        // date_added, whose value changes from day to day.
        EXPECT_EQ(Sqlite(file, "SELECT fname,path,flags,title,type FROM " +
                                   std::string(c.list == &favorites ? "favorites" : "recent_downloads") + ";"),
                  "heart.svg|" + m_User.path + "|0|Heart|svg\n")
            << c.name;
    }
}

TEST_F(ReferenceListsTest, ListFileWithoutItsTableGetsItAndKeepsTheRest)
{
    const std::string file = FavoritesFile("Library", ".down");
    // Creates the list file ahead of the list, with a foreign table in it, so Open meets a valid
    // database that merely lacks its own table.
    Sqlite(file, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept');");
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Library");
    ASSERT_TRUE(downloads.Open());
    EXPECT_EQ(Sqlite(file, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
              "notes\nrecent_downloads\n");
    EXPECT_EQ(Sqlite(file, "SELECT text FROM notes;"), "kept\n");
}

TEST_F(ReferenceListsTest, FileThatIsNoListIsRefusedUntouched)
{
    const std::string file = FavoritesFile("Patterns", ".fav");
    std::string junk;
    // 40 copies of 26 characters make 1040 bytes, well past SQLite's 100-byte header. The content
    // is thus what gets refused; an empty file would count as a new database.
    for (int i = 0; i < 40; ++i)
        junk += "not a list of favourites; ";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(file, std::ios::binary) << junk;
    CQV_MivoFileEntryDatabase_Favorites favorites("Patterns");
    EXPECT_FALSE(favorites.Open());
    // Starts with one null element so that the empty check below proves LoadEntries clears its
    // output even when it fails.
    std::vector<CQV_MivoFileEntry*> entries{nullptr};
    EXPECT_FALSE(favorites.LoadEntries(nullptr, entries, &m_Manager));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(mivora_test::TempDir::Read(file), junk);
    // No favourites folder known: nothing is opened or made.
    Mivo_GetMainAppContext()->folders[kMivo_FolderFavorites] = CQV_Path("");
    // Uses another list name, so the refusal comes from the emptied folder path and not from the
    // junk file above.
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Projects");
    EXPECT_FALSE(downloads.Open());
}

TEST_F(ReferenceListsTest, FavouriteSurvivesARestartOfItsManager)
{
    {
        CQV_MivoFileEntryDatabase_Favorites favorites("Library");
        ASSERT_TRUE(favorites.Open());
        ASSERT_TRUE(favorites.AddFile(AddSvg(m_Manager, m_pMyFolder, "heart.svg", "Heart")));
        // Moon is on disk and in the tree but never added to the list, so the single result below
        // shows that rows are loaded, not the folder's contents.
        AddSvg(m_Manager, m_pMyFolder, "moon.svg", "Moon");
    }
    // A new manager whose tree shows the folder but has not read its files.
    mivora_test::SvgLibraryManager restarted;
    CQV_MivoFileEntry* folder = restarted.AddFolder(new CQV_MivoFileEntryFolderMyLibrary(), m_User.path);
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    ASSERT_TRUE(favorites.Open());
    std::vector<CQV_MivoFileEntry*> entries;
    ASSERT_TRUE(favorites.LoadEntries(nullptr, entries, &restarted));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->m_Title.GetString(), "Heart");
    // The parent must be the new manager's folder, which rules out an entry left over from
    // m_Manager.
    EXPECT_EQ(entries[0]->m_pParent, folder);
}

TEST_F(ReferenceListsTest, FavouriteOfADeletedFileLeavesTheListWhenItIsFilled)
{
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    ASSERT_TRUE(favorites.Open());
    CQV_MivoFileEntry* heart = AddSvg(m_Manager, m_pMyFolder, "heart.svg", "Heart");
    ASSERT_TRUE(favorites.AddFile(heart));
    ASSERT_TRUE(favorites.AddFile(AddSvg(m_Manager, m_pMyFolder, "moon.svg", "Moon")));
    // Detaching comes before the delete so that the folder does not keep a dangling pointer. The
    // file goes as well, since a drawing still on disk can be found again, as the restart test
    // shows.
    heart->Detach();
    delete heart;
    std::filesystem::remove(m_User.File("heart.svg"));
    std::vector<CQV_MivoFileEntry*> entries;
    ASSERT_TRUE(favorites.LoadEntries(nullptr, entries, &m_Manager));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->m_Title.GetString(), "Moon");
    // Filling the list also changes the database: the row itself is gone, not just left out of the
    // result.
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT fname FROM favorites;"), "moon.svg\n");
}

// Pins the lost-favourite fault: a favourite whose folder the tree had not built yet
// was deleted as if its file were gone.
TEST_F(ReferenceListsTest, FavouriteTheTreeCannotShowYetIsKept)
{
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    ASSERT_TRUE(favorites.Open());
    ASSERT_TRUE(favorites.AddFile(AddSvg(m_Manager, m_pMyFolder, "heart.svg", "Heart")));
    // Has no folders at all, so the row cannot be resolved although heart.svg still exists on
    // disk. An unresolved row alone is no reason to delete it.
    mivora_test::SvgLibraryManager bare;
    std::vector<CQV_MivoFileEntry*> entries;
    ASSERT_TRUE(favorites.LoadEntries(nullptr, entries, &bare));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT fname FROM favorites;"), "heart.svg\n");
    ASSERT_TRUE(favorites.LoadEntries(nullptr, entries, &m_Manager));
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(ReferenceListsTest, BundlePartFavouriteIsFoundAgainByItsTitle)
{
    CQV_MivoFileEntry* bundle = AddInstalledBundle(m_Manager);
    ASSERT_EQ(bundle->m_Files.size(), 2u);
    CQV_MivoFileEntry* square = bundle->m_Files[1];
    // The index records the part first, which marks it as an installed item.
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    ASSERT_TRUE(index.AddFile(square, 0));
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    ASSERT_TRUE(favorites.Open());
    ASSERT_TRUE(favorites.AddFile(square));
    // A part is stored under its bundle's file name, with its own title telling it from its
    // siblings. Path holds the marker <lib> instead of a real folder, and flags is 1 where a plain
    // drawing has 0.
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT fname,path,flags,title,type FROM favorites;"),
              "Basic Shapes.mivo|<lib>|1|Square|mivo\n");
    std::vector<CQV_MivoFileEntry*> entries;
    ASSERT_TRUE(favorites.LoadEntries(&index, entries, &m_Manager));
    // Compares pointers, so the list must return the very part already in the tree and not an
    // equal copy.
    EXPECT_EQ(entries, std::vector<CQV_MivoFileEntry*>{square});
    ASSERT_TRUE(favorites.RemoveEntry(square));
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT count(*) FROM favorites;"), "0\n");
}

// Pins the lost-favourite fault: a part of the user's own bundle was kept under the
// installed library's marker, where no such bundle is, and was gone at the next start.
// Both lists key it by its bundle's folder and find it again in a new manager; a row an
// older program wrote under the marker is found through the index and written again.
TEST_F(ReferenceListsTest, UserBundlePartIsKeptUnderItsOwnFolderAndComesBackAfterARestart)
{
    const std::string bundlePath = m_User.File("Shapes.mivo");
    mivora_test::WriteDesignBundle(bundlePath, {"Star", "Heart"});
    auto* bundle = new CQV_MivoFileEntryFolderMivoBundle();
    ASSERT_TRUE(bundle->LoadPackage(CQV_Path(bundlePath), 1, nullptr));
    m_pMyFolder->AddChild(bundle, 2);
    ASSERT_EQ(bundle->m_Files.size(), 2u);
    CQV_MivoFileEntry* heart = bundle->m_Files[1];
    ASSERT_STREQ(heart->m_Title.GetString(), "Heart");
    // The index records the parts first, as a folder's reading does.
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    // Star is indexed along with Heart, so a lookup by bundle name alone would have two candidates
    // and the title must decide.
    for (CQV_MivoFileEntry* part : bundle->m_Files)
        ASSERT_TRUE(index.AddFile(part, 0));

    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Library");
    struct Case {
        const char* name;
        CQV_MivoFileEntryDatabase_References* list;
        const char* extension;
        const char* table;
    };
    const Case cases[] = {{"favourites", &favorites, ".fav", "favorites"},
                          {"recent downloads", &downloads, ".down", "recent_downloads"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.list->Open()) << c.name;
        ASSERT_TRUE(c.list->AddFile(heart)) << c.name;
        const std::string file = FavoritesFile("Library", c.extension);
        const std::string query = std::string("SELECT fname,path,flags,title FROM ") + c.table + ";";
        EXPECT_EQ(Sqlite(file, query), "Shapes.mivo|" + m_User.path + "|1|Heart\n") << c.name;

        // The first pass loads the row as AddFile wrote it, the second after its path was set to
        // <lib>. Both expect the same final row, so the second proves that loading puts the user's
        // folder back.
        for (const bool older : {false, true}) {
            if (older)
                Sqlite(file, std::string("UPDATE ") + c.table + " SET path='<lib>';");
            // A new manager whose tree shows the user's folder without its files.
            BundleLibraryManager restarted;
            restarted.AddFolder(new CQV_MivoFileEntryFolderMyLibrary(), m_User.path);
            std::vector<CQV_MivoFileEntry*> entries;
            ASSERT_TRUE(c.list->LoadEntries(&index, entries, &restarted)) << c.name;
            ASSERT_EQ(entries.size(), 1u) << c.name << (older ? " (older row)" : "");
            EXPECT_STREQ(entries[0]->m_Title.GetString(), "Heart") << c.name;
            EXPECT_EQ(entries[0]->m_Path.GetPathString(), bundlePath) << c.name;
            EXPECT_EQ(Sqlite(file, query), "Shapes.mivo|" + m_User.path + "|1|Heart\n") << c.name;
        }
        // An older row of a bundle the index does not know (its file gone) is dropped.
        Sqlite(file, std::string("UPDATE ") + c.table + " SET fname='Gone.mivo', path='<lib>';");
        std::vector<CQV_MivoFileEntry*> entries;
        // The row's title is still Heart and m_Manager still holds that part, so the empty result
        // shows that a matching title under another bundle name is not enough.
        ASSERT_TRUE(c.list->LoadEntries(&index, entries, &m_Manager)) << c.name;
        EXPECT_TRUE(entries.empty()) << c.name;
        EXPECT_EQ(Sqlite(file, std::string("SELECT count(*) FROM ") + c.table + ";"), "0\n") << c.name;
    }
}

TEST_F(ReferenceListsTest, MatTemplateFavouriteIsStoredAsBin)
{
    const std::string path = m_User.Write("shirt.mivomat", "mat");
    CQV_MivoFileEntryMivoCanvas mat;
    // The qualified call runs the base class's SetPath even if the canvas class has its own. The
    // file holds just the text "mat", and the title is set by hand.
    mat.CQV_MivoFileEntry::SetPath(CQV_Path(path), 0);
    mat.m_Title.SetString("T-shirt");
    CQV_MivoFileEntryDatabase_Favorites favorites("MatTemplate");
    ASSERT_TRUE(favorites.Open());
    ASSERT_TRUE(favorites.AddFile(&mat));
    EXPECT_EQ(Sqlite(FavoritesFile("MatTemplate", ".fav"), "SELECT fname,flags,title,type FROM favorites;"),
              "shirt.mivomat|0|T-shirt|bin\n");
}

TEST_F(ReferenceListsTest, RecentDownloadAddedTwiceKeepsOneRowDatedToday)
{
    CQV_MivoFileEntry* heart = AddSvg(m_Manager, m_pMyFolder, "heart.svg", "Heart");
    const std::string file = FavoritesFile("Projects", ".down");
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Projects");
    ASSERT_TRUE(downloads.Open());
    ASSERT_TRUE(downloads.AddFile(heart));
    // Back-dates the row, because otherwise it would already carry today's date and a second
    // AddFile that changed nothing would still pass.
    Sqlite(file, "UPDATE recent_downloads SET date_added='2001-02-03';");
    ASSERT_TRUE(downloads.AddFile(heart));
    // Today is taken from SQLite, whose current_date is in UTC, so the local time zone cannot
    // upset the comparison. Its output ends in a newline, which is why the expected text adds
    // none.
    const std::string today = Sqlite(file, "SELECT current_date;");
    EXPECT_EQ(Sqlite(file, "SELECT fname,date_added FROM recent_downloads;"), "heart.svg|" + today);
    ASSERT_TRUE(downloads.RemoveFile(heart));
    EXPECT_EQ(Sqlite(file, "SELECT count(*) FROM recent_downloads;"), "0\n");
}

TEST_F(ReferenceListsTest, PruneDropsOnlyOlderDownloads)
{
    CQV_MivoFileEntryDatabase_RecentDownloads downloads("Library");
    ASSERT_TRUE(downloads.Open());
    ASSERT_TRUE(downloads.AddFile(AddSvg(m_Manager, m_pMyFolder, "old.svg", "Old")));
    ASSERT_TRUE(downloads.AddFile(AddSvg(m_Manager, m_pMyFolder, "new.svg", "New")));
    const std::string file = FavoritesFile("Library", ".down");
    // Only old.svg is moved back; new.svg keeps the date of its insert. The test pins that 2001 is
    // too old and today is not, leaving the exact cut-off open.
    Sqlite(file, "UPDATE recent_downloads SET date_added='2001-02-03' WHERE fname='old.svg';");
    ASSERT_TRUE(downloads.Prune());
    EXPECT_EQ(Sqlite(file, "SELECT fname FROM recent_downloads;"), "new.svg\n");
}

TEST_F(ReferenceListsTest, UntrustedNamesAreDataAndDeleteRowNeedsAllThree)
{
    // The single quote would end an SQL string literal if the name were pasted into a statement;
    // the title does the same with a double quote.
    const std::string name = "a'); DROP TABLE favorites; --.svg";
    CQV_MivoFileEntry* entry = AddSvg(m_Manager, m_pMyFolder, name, "t\"; DELETE FROM favorites; --");
    CQV_MivoFileEntryDatabase_Favorites favorites("Library");
    ASSERT_TRUE(favorites.Open());
    ASSERT_TRUE(favorites.AddFile(entry));
    const std::string file = FavoritesFile("Library", ".fav");
    // Doubling the quote is SQL's way to write one inside a literal, so this matches the name
    // exactly as given.
    EXPECT_EQ(Sqlite(file, "SELECT count(*) FROM favorites WHERE fname='a''); DROP TABLE favorites; --.svg';"), "1\n");
    // A null path is refused even though the name belongs to an existing row, and the load below
    // still finds that row.
    EXPECT_FALSE(favorites.DeleteRow(name.c_str(), nullptr, "x"));
    EXPECT_FALSE(favorites.AddFile(nullptr));
    std::vector<CQV_MivoFileEntry*> entries;
    ASSERT_TRUE(favorites.LoadEntries(nullptr, entries, &m_Manager));
    EXPECT_EQ(entries, std::vector<CQV_MivoFileEntry*>{entry});
    EXPECT_EQ(Sqlite(file, "SELECT name FROM sqlite_master WHERE type='table';"), "favorites\n");
}

} // namespace
