// The file index over entries of a tree: rows made from entries, the finders and the
// search, read back with the sqlite3 command-line tool.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "tests/app/library/LibraryTreeTest_p.h"

namespace {

// Spells bytes the way SQLite's hex() does, with upper-case digits, so both sides compare as text.
// The byte 0x27 gives 2 and 7, thus "27". Reading the text as unsigned char matters: a signed byte
// above 0x7F would shift to a negative index.
std::string HexOf(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Keeps the order of m_Files, which the test of the search order relies on; tests that don't care
// about order sort the result themselves.
std::vector<std::string> TitlesOf(const CQV_MivoFileEntry* folder)
{
    std::vector<std::string> titles;
    for (const CQV_MivoFileEntry* file : folder->m_Files)
        titles.push_back(file->m_Title.GetString());
    return titles;
}

// Gives each test an open index and a folder of the user's files in the tree. AddSvg feeds both at
// once, and SearchTitles reads back through the index and checks the hits against the tree.
class FileIndexTreeTest : public mivora_test::LibraryTreeTest {
protected:
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        // A fatal failure here ends the set-up, and gtest then skips the test body, so no test
        // runs on an index that did not open.
        ASSERT_TRUE(m_Index.Open());
        m_pMyFolder = m_Manager.AddFolder(new CQV_MivoFileEntryFolderMyLibrary(), m_User.path);
    }
    // The SVG file's entry, filed in the user folder and recorded in the index.
    CQV_MivoFileEntry* AddSvg(const std::string& name, const std::string& title, const std::string& keywords = "",
                              const std::string& category = "")
    {
        // The file has to be on disk before its entry is made, since the entry's title and
        // keywords are those written into the SVG.
        WriteSvg(m_User, name, title, keywords, category);
        CQV_MivoFileEntry* entry = m_Manager.CreateFileEntry(CQV_Path(m_User.File(name)));
        EXPECT_NE(entry, nullptr) << name;
        // The entry now belongs to the tree. The returned pointer lets tests check that a finder
        // answers this very entry and not a second one for the same file.
        m_pMyFolder->AddChild(entry, 2);
        EXPECT_TRUE(m_Index.AddFile(entry, 0)) << name;
        return entry;
    }
    // The search's folder lists references: its files stay with the tree.
    std::vector<std::string> SearchTitles(const char* text, CQV_MivoFileEntryDatabase* index = nullptr)
    {
        CQV_MivoFileEntryFolder* results = (index ? *index : m_Index).Search(CQV_String(text), &m_Manager);
        EXPECT_NE(results, nullptr) << text;
        if (!results)
            return {};
        std::vector<std::string> titles = TitlesOf(results);
        // Each hit must already have a parent under the root; an entry made just for the result
        // would have none.
        for (CQV_MivoFileEntry* file : results->m_Files)
            EXPECT_NE(m_Manager.m_pRoot->FindParentOf(file), nullptr) << text;
        // Emptied before the delete, so that removing the result folder cannot reach entries the
        // tree still uses.
        results->m_Files.clear();
        delete results;
        return titles;
    }

    CQV_MivoFileEntryDatabase m_Index{"Designs"};
    CQV_MivoFileEntry* m_pMyFolder = nullptr;
};

TEST_F(FileIndexTreeTest, FilesAreValidDatabasesWithTheirTable)
{
    AddSvg("heart.svg", "Heart", "love red");
    const std::string file = IndexFile("Designs");
    EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(Sqlite(file, ".schema"),
              "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT "
              "NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' "
              "CHAR(8), 'title_folded' TEXT, 'keywords_folded' TEXT, PRIMARY KEY(fname, path,title));\n");
    // The keywords share one column, separated by a blank. The flags are the 0 passed to AddFile,
    // and a file without an id is stored with 0.
    EXPECT_EQ(Sqlite(file, "SELECT fname,path,flags,file_id,title,keywords,type FROM files;"),
              "heart.svg|" + m_User.path + "|0|0|Heart|love red|svg\n");
}

TEST_F(FileIndexTreeTest, CaseIsFoldedAsUnicodeFoldsIt)
{
    AddSvg("u.svg", "\xC3\x9C" "BER ALLES");             // "ÜBER" with a composed Ü
    AddSvg("d.svg", "U\xCC\x88" "berzug");               // "Überzug" with U and a combining diaeresis
    AddSvg("s.svg", "Stra\xC3\x9F" "e", "Gru\xC3\x9F");     // "Straße", keyword "Gruß"
    AddSvg("g.svg", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91");  // "ΣΟΦΊΑ"
    AddSvg("p.svg", "100% _pure_");
    // The composed "über" must also find the title written with U and a combining mark, so text is
    // normalised as well as folded. "Straße" folds to "strasse", which is why STRASSE finds it. As
    // wildcards, "%e" would match that title and "u_e" the "ure" in "_pure_"; both must stay
    // empty.
    const struct {
        const char* text;
        std::vector<std::string> titles;
    } cases[] = {
        {"\xC3\xBC" "ber", {"U\xCC\x88" "berzug", "\xC3\x9C" "BER ALLES"}},  // "über" (sorted by bytes)
        {"\xC3\x9C" "BERZUG", {"U\xCC\x88" "berzug"}},
        {"STRASSE", {"Stra\xC3\x9F" "e"}},
        {"gruss", {"Stra\xC3\x9F" "e"}},  // found by its keyword
        {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91"}},  // "σοφία"
        {"0%", {"100% _pure_"}},
        {"_PURE", {"100% _pure_"}},
        {"%e", {}},  // wildcards match only themselves
        {"u_e", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> titles = SearchTitles(c.text);
        // By bytes, 'U' (0x55) comes before 0xC3, so the decomposed title is expected first.
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, c.titles) << c.text;
    }
}

TEST_F(FileIndexTreeTest, AnIndexOfTheOlderFormGainsItsFoldedColumnsAndLosesNothing)
{
    // Written as the older program wrote it, by the sqlite3 tool.
    const std::string file = IndexFile("Older");
    // The files themselves are needed as well as the rows, because a search leaves out rows whose
    // file does not exist.
    WriteSvg(m_User, "a.svg", "\xC3\x9C" "BERALL", "K\xC3\x84SE");
    WriteSvg(m_User, "b.svg", "Plain");
    // The second row has NULL as file id and category, which the tool prints as nothing. The 7 and
    // "Cat" exist only in the index, so they would be lost if opening rebuilt the rows from the
    // files.
    const std::string oldRows =
        "a.svg|" + m_User.path + "|0|7|\xC3\x9C" "BERALL|Cat|K\xC3\x84SE|svg\n"
        "b.svg|" + m_User.path + "|0||Plain||x|svg\n";
    Sqlite(file, "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER "
                 "NOT NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), "
                 "'type' CHAR(8), PRIMARY KEY(fname, path,title));"
                 "INSERT INTO files VALUES ('a.svg','" + m_User.path + "',0,7,'\xC3\x9C" "BERALL','Cat','K\xC3\x84SE','svg');"
                 "INSERT INTO files VALUES ('b.svg','" + m_User.path + "',0,NULL,'Plain',NULL,'x','svg');");
    auto older = std::make_unique<CQV_MivoFileEntryDatabase>("Older");
    ASSERT_TRUE(older->Open());
    const std::string oldColumns = "SELECT fname,path,flags,file_id,title,category,keywords,type FROM files ORDER BY fname;";
    EXPECT_EQ(Sqlite(file, oldColumns), oldRows);
    // Opening alone fills the new columns: "ÜBERALL" becomes "überall" and "KÄSE" becomes "käse",
    // while the original spelling stays in title and keywords.
    EXPECT_EQ(Sqlite(file, "SELECT fname,title_folded,keywords_folded FROM files ORDER BY fname;"),
              "a.svg|\xC3\xBC" "berall|k\xC3\xA4se\nb.svg|plain|x\n");
    EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(SearchTitles("\xC3\xBC" "ber", older.get()), std::vector<std::string>{"\xC3\x9C" "BERALL"});
    EXPECT_EQ(SearchTitles("k\xC3\xA4se", older.get()), std::vector<std::string>{"\xC3\x9C" "BERALL"});

    // A row the older program adds later is folded at the next opening.
    Sqlite(file, "INSERT INTO files (fname,path,flags,title,keywords,type) VALUES ('c.svg','" + m_User.path +
                     "',0,'\xC3\x89T\xC3\x89','','svg');");
    WriteSvg(m_User, "c.svg", "\xC3\x89T\xC3\x89");  // "ÉTÉ"
    // The assignment destroys the previous object before Open is called on the new one, so this is
    // a true reopening of the file.
    older = std::make_unique<CQV_MivoFileEntryDatabase>("Older");
    ASSERT_TRUE(older->Open());
    EXPECT_EQ(Sqlite(file, "SELECT title_folded FROM files WHERE fname='c.svg';"), "\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(SearchTitles("\xC3\xA9t\xC3\xA9", older.get()), std::vector<std::string>{"\xC3\x89T\xC3\x89"});
    // Folding the late row must neither drop nor double any of the three.
    EXPECT_EQ(Sqlite(file, "SELECT count(*) FROM files;"), "3\n");
}

TEST_F(FileIndexTreeTest, AddingTheSameFileTwiceReplacesItsRow)
{
    // AddSvg has already recorded the file once. Only the category changes before the second call,
    // so the key of fname, path and title stays the same and the one row is overwritten.
    CQV_MivoFileEntry* entry = AddSvg("heart.svg", "Heart", "love");
    entry->m_Category.SetString("Hearts");
    ASSERT_TRUE(m_Index.AddFile(entry, 0));
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT fname,title,category FROM files;"), "heart.svg|Heart|Hearts\n");
}

TEST_F(FileIndexTreeTest, UntrustedTextIsStoredAsDataAndFoundAgain)
{
    // Each text holds quotes, semicolons or comment signs that would end a literal if it were
    // pasted into a statement. They have to come through unchanged in all four columns.
    const std::string name = "it's; a'); DROP TABLE files; --.svg";
    const std::string title = "O'Brien \"x\"; '); DROP TABLE files; --";
    const std::string keyword = "k');DELETE/**/FROM/**/files;--";
    const std::string category = "c\"; DROP TABLE files; --'";
    CQV_MivoFileEntry* entry = AddSvg(name, title, keyword, category);
    AddSvg("plain.svg", "Plain");
    const std::string file = IndexFile("Designs");
    // Read as hex so that quotes and separators in the data cannot be confused with the tool's own
    // output.
    EXPECT_EQ(Sqlite(file, "SELECT hex(fname),hex(title),hex(category),hex(keywords) FROM files "
                           "WHERE fname<>'plain.svg';"),
              HexOf(name) + "|" + HexOf(title) + "|" + HexOf(category) + "|" + HexOf(keyword) + "\n");
    EXPECT_EQ(Sqlite(file, "SELECT name FROM sqlite_master WHERE type='table';"), "files\n");
    EXPECT_EQ(Sqlite(file, "SELECT count(*) FROM files;"), "2\n");

    EXPECT_EQ(SearchTitles("'); DROP TABLE files; --"), std::vector<std::string>{title});
    EXPECT_EQ(SearchTitles("DELETE/**/FROM"), std::vector<std::string>{title});
    const CQV_String titleText(title.c_str());
    const CQV_String nameText(name.c_str());
    // The optional second argument narrows the search: a file name when finding by title, a title
    // when finding by path. Null leaves that condition out, and all four calls must reach the same
    // entry.
    EXPECT_EQ(m_Index.FindByTitle(&titleText, nullptr, &m_Manager, false), entry);
    EXPECT_EQ(m_Index.FindByTitle(&titleText, &nameText, &m_Manager, false), entry);
    EXPECT_EQ(m_Index.FindByPath(CQV_Path(m_User.File(name)), nullptr, &m_Manager, false), entry);
    EXPECT_EQ(m_Index.FindByPath(CQV_Path(m_User.File(name)), &titleText, &m_Manager, false), entry);
    // Asked again because the searches and finders above also carried these texts to the database,
    // not just the inserts.
    EXPECT_EQ(Sqlite(file, "SELECT name FROM sqlite_master WHERE type='table';"), "files\n");
    EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check;"), "ok\n");
}

// Pins the wildcard fault: "%" and "_" in the search text used to match any text.
TEST_F(FileIndexTreeTest, PercentAndUnderscoreMatchOnlyThemselves)
{
    // Each special title has a neighbour that only a wildcard would match. With "%" as a wildcard,
    // "0% c" would also find "1000 cotton"; with "_" as one, "e_c" would also find "snakeXcase".
    AddSvg("cotton.svg", "100% cotton");
    AddSvg("plain.svg", "1000 cotton");
    AddSvg("snake.svg", "snake_case");
    AddSvg("camel.svg", "snakeXcase");
    AddSvg("slash.svg", "back\\slash");
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"percent", "%", {"100% cotton"}},
        {"percent inside", "0% c", {"100% cotton"}},
        {"underscore", "_", {"snake_case"}},
        {"underscore inside", "e_c", {"snake_case"}},
        {"escape character", "\\", {"back\\slash"}},
        {"plain text", "cotton", {"100% cotton", "1000 cotton"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles = SearchTitles(c.text);
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

TEST_F(FileIndexTreeTest, TitleHitsComeBeforeKeywordHitsAsTheStatementOrdersThem)
{
    // Reef goes in first and matches only through its keyword "starfish", so plain insertion order
    // would put it at the front. Moon and Sea match in neither column.
    AddSvg("reef.svg", "Reef", "coral starfish");
    AddSvg("moon.svg", "Moon", "night");
    AddSvg("stars.svg", "Stars", "sky");
    AddSvg("star.svg", "Star", "");
    AddSvg("sea.svg", "Sea", "wave");
    const std::vector<std::string> titles = SearchTitles("star");
    // Fatal, because the lines below index up to titles[2].
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[2], "Reef");
    // Star and Stars both match by title and not by keyword, so the ordering leaves them tied;
    // their order between themselves is not fixed here.
    std::vector<std::string> firstTwo(titles.begin(), titles.begin() + 2);
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"Star", "Stars"}));
    // The plain statement run by another program on the same file gives the same rows in the same order.
    const std::string byHand = Sqlite(IndexFile("Designs"),
                                      "SELECT title FROM files WHERE title LIKE '%star%' OR keywords LIKE '%star%' "
                                      "ORDER BY ((title LIKE '%star%')) DESC, ((keywords LIKE '%star%')) DESC ;");
    EXPECT_EQ(byHand, titles[0] + "\n" + titles[1] + "\n" + titles[2] + "\n");
    // Case of ASCII letters is ignored.
    EXPECT_EQ(SearchTitles("STAR"), titles);
    EXPECT_TRUE(SearchTitles("comet").empty());
}

TEST_F(FileIndexTreeTest, SearchMakesTheEntriesOfFilesTheTreeDoesNotShowYet)
{
    AddSvg("star.svg", "Star");
    WriteSvg(m_User, "later.svg", "Starling");
    // This entry serves only to write the row. It is never filed in the tree and is deleted at
    // once, so the index knows a file that the tree does not.
    CQV_MivoFileEntry* later = m_Manager.CreateFileEntry(CQV_Path(m_User.File("later.svg")));
    ASSERT_TRUE(m_Index.AddFile(later, 0));
    delete later;
    std::vector<std::string> titles = SearchTitles("star");
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Star", "Starling"}));
    // The search not only returned the new entry but also filed it in the user folder, beside the
    // one already there.
    EXPECT_EQ(TitlesOf(m_pMyFolder), (std::vector<std::string>{"Star", "Starling"}));
    // A row whose file is gone is left out.
    std::filesystem::remove(m_User.File("star.svg"));
    // Nothing but the disk changed between the two searches; the row of star.svg was not removed,
    // so the hit depends on the file being there.
    EXPECT_EQ(SearchTitles("star"), std::vector<std::string>{"Starling"});
}

// Pins the file-id fault: a later row that no longer resolves hid the one that did.
TEST_F(FileIndexTreeTest, FindByFileIdAnswersTheFirstRowThatResolves)
{
    CQV_MivoFileEntry* entry = AddSvg("kept.svg", "Kept");
    MIVO_FILE_ROW row;
    row.path = m_User.path;
    row.fileId = 4711;
    row.type = "mivo";
    // Three rows share one id, and only the middle one names an existing file. A finder that
    // stopped at the first row, or kept the last, would answer null.
    for (const char* name : {"gone-before.mivo", "kept.svg", "gone-after.mivo"}) {
        row.fname = name;
        // The title is part of the key. With "Kept" this row replaces the one AddSvg wrote, giving
        // it the id 4711, instead of adding a second row for the file.
        row.title = name == std::string("kept.svg") ? "Kept" : "Gone";
        ASSERT_TRUE(m_Index.AddRow(row));
    }
    EXPECT_EQ(m_Index.FindByFileId(4711, &m_Manager, false), entry);
    EXPECT_EQ(m_Index.FindByFileId(0, &m_Manager, false), nullptr);
    EXPECT_EQ(m_Index.FindByFileId(99, &m_Manager, false), nullptr);
    // Without a manager there is no tree to take the entry from, so even a known id answers null.
    EXPECT_EQ(m_Index.FindByFileId(4711, nullptr, false), nullptr);
}

TEST_F(FileIndexTreeTest, RowsThatLeaveTheirFolderNameNoEntry)
{
    // The file really exists, so a refusal below comes from the row's names and not from a missing
    // file.
    WriteSvg(m_User, "inside.svg", "Inside");
    MIVO_FILE_ROW row;
    row.type = "svg";
    row.title = "Inside";
    // The first case would lead back to the existing file: from "sub" one step up, then into the
    // user folder by name. It is refused all the same, since an fname must not leave its folder.
    const struct {
        const char* name;
        std::string fname;
        std::string path;
    } cases[] = {
        {"parent step", "../" + std::filesystem::path(m_User.path).filename().string() + "/inside.svg",
         m_User.path + "/sub"},
        {"relative folder", "inside.svg", "relative/folder"},
        {"dot dot", "..", m_User.path},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQV_MivoFileEntryDatabase::CreateEntryFromRow(c.fname, c.path, "Inside", 0, &m_Manager, true),
                  nullptr)
            << c.name;
    }
    // Counts what the manager made: refused rows must be turned away before any entry is built,
    // not built and then thrown away.
    EXPECT_EQ(m_Manager.m_nMade, 0);
}

TEST_F(FileIndexTreeTest, SetFileInfoAndRemoveFileChangeOnlyTheirRow)
{
    CQV_MivoFileEntry* entry = AddSvg("heart.svg", "Heart", "love");
    AddSvg("moon.svg", "Moon");
    entry->m_Category.SetString("Valentine's");
    // The entry now has two keywords, which the row stores as "love red". The title stays as it
    // was, so SetFileInfo still finds the row.
    entry->AddKeyword(new CQV_String("red"));
    ASSERT_TRUE(m_Index.SetFileInfo(entry));
    const std::string file = IndexFile("Designs");
    EXPECT_EQ(Sqlite(file, "SELECT title,category,keywords FROM files ORDER BY title;"),
              "Heart|Valentine's|love red\nMoon||\n");
    ASSERT_TRUE(m_Index.RemoveFile(entry));
    // Only the row goes. The other file's row must survive, and the null calls below fail without
    // touching the index.
    EXPECT_EQ(Sqlite(file, "SELECT fname FROM files;"), "moon.svg\n");
    EXPECT_FALSE(m_Index.AddFile(nullptr, 0));
    EXPECT_FALSE(m_Index.SetFileInfo(nullptr));
    EXPECT_FALSE(m_Index.RemoveFile(nullptr));
}

TEST_F(FileIndexTreeTest, BundlePartsAndFontsAreRecordedByTheirKind)
{
    CQV_MivoFileEntry* folder = AddInstalledBundle(m_Manager);
    const std::string bundlePath = m_Install.File("Library/Basic Shapes.mivo");
    // Fatal because m_Files[1] is used below; the order is Circle, then Square.
    ASSERT_EQ(folder->m_Files.size(), 2u);
    for (CQV_MivoFileEntry* part : folder->m_Files)
        ASSERT_TRUE(m_Index.AddFile(part, 0));

    // A font has no file path here, so its title serves as the fname and the path stays empty. The
    // quote and semicolon must pass through this route as well.
    CQV_MivoFileEntryFolderFont font;
    font.m_Title.SetString("Serif's; Bold");
    ASSERT_TRUE(m_Index.AddFile(&font, 0));

    // Both parts have the same fname and path, and only the title in the key keeps them as two
    // rows. Their flags read 3 although 0 was passed, because the bundle folder adds its own bits.
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT fname,path,flags,title,type FROM files ORDER BY title;"),
              "Basic Shapes.mivo|<lib>|3|Circle|mivo\nSerif's; Bold||0|Serif's; Bold|mivofont\n"
              "Basic Shapes.mivo|<lib>|3|Square|mivo\n");
    // A part is found again inside its bundle by its title.
    const CQV_String square("Square");
    EXPECT_EQ(m_Index.FindByTitle(&square, nullptr, &m_Manager, false), folder->m_Files[1]);
    EXPECT_EQ(m_Index.FindByPath(CQV_Path(bundlePath), &square, &m_Manager, false), folder->m_Files[1]);
    // The folder is given in upper case and still gets its marker, so the comparison ignores case.
    // A folder that is not an installed one is returned as its plain path.
    EXPECT_EQ(CQV_MivoFileEntryDatabase::GetFolderText(CQV_Path(m_Install.File("LIBRARY"))), "<lib>");
    EXPECT_EQ(CQV_MivoFileEntryDatabase::GetFolderText(CQV_Path(m_Install.File("Patterns"))), "<pat>");
    EXPECT_EQ(CQV_MivoFileEntryDatabase::GetFolderText(CQV_Path(m_Install.File("Mats"))), "<mat>");
    EXPECT_EQ(CQV_MivoFileEntryDatabase::GetFolderText(CQV_Path(m_User.path)), m_User.path);
}

TEST_F(FileIndexTreeTest, LibraryItemsAreStoredUnderTheirKindMarker)
{
    const std::string installedPattern = m_Install.Write("Patterns/dots.mivopat", "p");
    const std::string myPattern = m_User.Write("My Patterns/stripes.mivopat", "p");
    const std::string mats = m_Install.Write("Mats/garments.mivomat", "m");
    const std::string drawing = m_Install.Write("Library/leaf.svg", "s");
    CQV_MivoFileEntryMivoPattern installed;
    // The qualified call runs the base class's SetPath and not an override, so the entry only
    // takes the path; the file behind it holds just "p", which is no real package.
    installed.CQV_MivoFileEntry::SetPath(CQV_Path(installedPattern), 0);
    CQV_MivoFileEntryMivoPattern mine;
    mine.CQV_MivoFileEntry::SetPath(CQV_Path(myPattern), 0);
    CQV_MivoFileEntryFolderMivoBundleCanvas matBundle;
    // Made on the heap because it becomes a child of the bundle folder, which must be its parent
    // for the flags below.
    auto* shirt = new CQV_MivoFileEntryMivoBundleCanvasPart();
    shirt->CQV_MivoFileEntry::SetPath(CQV_Path(mats), 0);
    shirt->m_Title.SetString("Shirt");
    matBundle.AddChild(shirt, 0);
    CQV_MivoFileEntrySvg svg;
    svg.SetPath(CQV_Path(drawing), 0);
    struct Case {
        const char* name;
        CQV_MivoFileEntry* entry;
        int64_t flags;
        std::string row;
    };
    // Only installed packages get a marker: the user's pattern and the drawing keep their full
    // folder, even though the drawing lies in the installed library. For the mat, 9 is binary
    // 1001, and setting bits 0 and 1 gives 1011, or 11.
    const Case cases[] = {
        {"installed pattern", &installed, 4, "dots.mivopat|<pat>|4|mivopat"},
        {"pattern of My Patterns", &mine, 0, "stripes.mivopat|" + m_User.File("My Patterns") + "|0|mivopat"},
        // The bundle folder adds bits 0 and 1 to the manager's 9.
        {"mat bundle part", shirt, 9, "garments.mivomat|<mat>|11|mivomat"},
        {"drawing of the installed library", &svg, 2, "leaf.svg|" + m_Install.File("Library") + "|2|svg"},
    };
    for (const Case& c : cases) {
        MIVO_FILE_ROW row;
        // MakeRow is checked by itself first, so a wrong value shows up before the database is
        // involved.
        ASSERT_TRUE(CQV_MivoFileEntryDatabase::MakeRow(c.entry, c.flags, &row)) << c.name;
        EXPECT_EQ(row.fname + "|" + row.path + "|" + std::to_string(row.flags) + "|" + row.type, c.row) << c.name;
        EXPECT_TRUE(m_Index.AddFile(c.entry, c.flags)) << c.name;
    }
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*) FROM files;"), "4\n");
    const CQV_String title("Shirt");
    // The row for the shirt exists, so the null answer is due to the missing manager alone.
    EXPECT_EQ(m_Index.FindByPath(CQV_Path(mats), &title, nullptr, false), nullptr);
}

TEST_F(FileIndexTreeTest, TypeTextByKind)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t folderKind;
        const char* type;
    };
    // The folder kind decides the type only for folders; the other entries pass 0 there. A kind
    // without a type of its own, such as the root or a plain folder, falls back to "bin".
    const Case cases[] = {
        {"design bundle", FILEENTRY_FOLDER, FOLDER_MIVO_BUNDLE, "mivo"},
        {"font", FILEENTRY_FOLDER, FOLDER_FONT, "mivofont"},
        {"plain folder", FILEENTRY_FOLDER, FOLDER_PLAIN, "bin"},
        {"svg", FILEENTRY_SVG, 0, "svg"},
        {"project", FILEENTRY_VESK, 0, "vesk"},
        {"design", FILEENTRY_MIVO, 0, "mivo"},
        {"picture pattern", FILEENTRY_PATTERN, 0, "mivopat"},
        {"pattern package", FILEENTRY_MIVOPATTERN, 0, "mivopat"},
        {"mat template", FILEENTRY_MIVOCANVAS, 0, "mivomat"},
        {"root", FILEENTRY_ROOT, 0, "bin"},
    };
    for (const Case& c : cases) {
        CQV_MivoFileEntry entry;
        // The kinds are set directly on a plain entry, so the type must follow from these two
        // fields and not from the entry's class or path.
        entry.m_nKind = c.kind;
        entry.m_nFolderKind = c.folderKind;
        EXPECT_STREQ(CQV_MivoFileEntryDatabase::GetTypeText(&entry), c.type) << c.name;
    }
}

} // namespace
