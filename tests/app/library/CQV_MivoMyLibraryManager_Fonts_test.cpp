/*
 * Drives the Fonts library manager over a real font list and a real index database, and checks
 * that the two stay in step. Each test writes font packages to a temporary folder, loads them into
 * a font list, makes that list current and then loads the manager, which reads the current list to
 * build its System Fonts folder. The folder shows the fonts of the list whatever their source,
 * while the index holds rows for the package fonts alone. The index is read back through the
 * sqlite3 program, so the checks rest on what reached the disk. The current font list is shared by
 * the whole program, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiFontPackage.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "tests/app/library/LibraryDataTest_p.h"
#include "tests/support/CommandOutput.h"

#include <QCoreApplication>

namespace {

// The tests need these three fonts installed under these exact paths. The expected index rows are
// built from the names inside the font files, such as "DejaVu Sans Book", so another font at the
// same path would break the comparisons.
const char kFontsTestDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kFontsTestDejaVuMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kFontsTestLiberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Fontconfig keeps its parsed configuration until FcFini; release it when the tests
// end so the leak checker sees only our own allocations. Not while Qt has drawn text in
// this program: its font database still holds fontconfig's caches, and FcFini aborts.
class FontsManagerFontconfigEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!QCoreApplication::instance())
            FcFini();
    }
};

// The initializer runs before main, which registers the environment without a main of our own.
// GoogleTest takes ownership of the object, so it is never deleted here, and the variable exists
// only to force the call.
[[maybe_unused]] const auto* g_FontsManagerFontconfigEnvironment =
    ::testing::AddGlobalTestEnvironment(new FontsManagerFontconfigEnvironment());

// GetString may give null, and building a std::string from a null pointer is undefined, so null is
// turned into an empty string.
std::string FontsTestText(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

// Gives each test its own index databases, two empty package folders "a" and "b", and a saved copy
// of the current font list pointer. A test writes packages, loads a list and makes it current, and
// only then loads a manager.
class FontsManagerTest : public mivora_test::LibraryDataTest {
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        // Taken before any test can replace the list, because TearDown needs the pointer that was
        // current when the test began.
        m_OldFontList = Mivo_GetCurrentFontList();
        // The databases are registered under the address of m_Owner. A manager finds them only
        // when its m_pDatabasesOwner holds the same address.
        m_pDatabases = Mivo_CreateFileDatabases(&m_Owner);
        ASSERT_NE(m_pDatabases, nullptr);
        std::filesystem::create_directories(m_Packages.File("a"));
        std::filesystem::create_directories(m_Packages.File("b"));
    }
    void TearDown() override
    {
        // The lists the tests make current are local variables of the test body and are gone by
        // now. Without this line the global pointer would be left pointing at a destroyed list.
        Mivo_SetCurrentFontList(m_OldFontList);
        LibraryDataTest::TearDown();
    }

    // A font package as the store ships one: the font file and a header.
    void WritePackage(const std::string& folder, const char* name, const char* fontFile, uint32_t id)
    {
        // The name serves as the header title and as the file name, yet neither reaches the index
        // as the font's name: "DejaVu Package" is indexed as "DejaVu Sans Book", taken from the
        // font itself. The category "Sans" and the id do come from here.
        CQV_MivoDigiFont package;
        package.SetKind(3);
        package.m_DesignId = id;
        // The tag, like the header below, is made with new, handed to the package and not deleted
        // here.
        auto* tag = new CQV_MivoDigiFile_TagContentFont();
        ASSERT_TRUE(Mivo_SetFontTagFromFile(*tag, CQV_Path(fontFile)));
        package.SetContentFont(tag);
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(name));
        header->SetCategory(CQV_String("Sans"));
        package.SetHeader(header);
        // A failed ASSERT in a helper leaves only the helper. The test goes on and then fails at a
        // later check, such as the expected rows.
        ASSERT_TRUE(package.Save(CQV_Path(m_Packages.File(folder + "/" + name + ".mivofont")), 0));
    }

    // The rows of the font index as the sqlite3 program reads them, one a line.
    std::string IndexRows()
    {
        std::string out;
        // A separate process sees only rows that were committed, not those of a transaction still
        // open in the test. The columns come joined by "|", so an empty path shows as two bars in
        // a row, as in "DejaVu Sans Book||0|501|Sans|mivofont".
        const std::string command = "sqlite3 -readonly '" + IndexFile("Fonts") +
                                    "' \"SELECT fname, path, flags, file_id, category, type FROM files ORDER BY "
                                    "fname\"";
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a string.
        EXPECT_EQ(mivora_test::RunAndRead(command, out), 0) << command;
        return out;
    }

    // A font list of the packages in the folder, made current.
    void LoadPackageList(CQV_MivoFontList& fonts, const char* folder)
    {
        // The list must be filled before it is made current, and it must outlive its time as the
        // current list, since only its address is passed on.
        ASSERT_TRUE(fonts.LoadFontFiles(CQV_Path(m_Packages.File(folder)), nullptr, 0));
        Mivo_SetCurrentFontList(&fonts);
    }
    // The manager over this test's index databases.
    void LoadManager(CQV_MivoMyLibraryManager_Fonts& manager)
    {
        // The owner has to be set before Load, which looks up the index databases by it. With an
        // unknown owner the manager loads without an index, as the last test shows.
        manager.m_pDatabasesOwner = &m_Owner;
        ASSERT_TRUE(manager.Load());
    }

    // Font entries are filed as folders, since each can show a glyph list, so the titles come from
    // m_Folders and not from m_Files.
    static std::vector<std::string> Titles(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> titles;
        for (const CQV_MivoFileEntry* e : folder->m_Folders)
            titles.push_back(FontsTestText(e->m_Title));
        return titles;
    }
    // Keeps the order of the list, so that comparing it with Titles checks the order of the
    // entries as well as their names.
    static std::vector<std::string> Names(const CQV_MivoFontList& list)
    {
        std::vector<std::string> names;
        for (const CQV_MivoFontRef* f : list.GetList(CQV_MivoFontList::kListAll))
            names.push_back(FontsTestText(f->m_Name));
        return names;
    }

    // Only the address matters, as the key of the databases; the value is not read.
    const char m_Owner = 0;
    MIVO_FILE_DATABASES* m_pDatabases = nullptr;
    CQV_MivoFontList* m_OldFontList = nullptr;
    mivora_test::TempDir m_Packages;
};

}  // namespace

TEST_F(FontsManagerTest, SystemFontsShowTheFontListAndTheIndexItsLibraryFonts)
{
    WritePackage("a", "DejaVu Package", kFontsTestDejaVuSans, 501);
    WritePackage("a", "Liberation Package", kFontsTestLiberation, 502);
    CQV_MivoFontList fonts;
    ASSERT_TRUE(fonts.LoadFontFiles(CQV_Path(m_Packages.File("a")), nullptr, 0));
    // A loose font file, so that the list holds a font that is neither from a package nor a system
    // font.
    ASSERT_TRUE(fonts.AddFontFiles({CQV_Path(kFontsTestDejaVuMono)}, 1));
    ASSERT_TRUE(fonts.LoadSystemFonts(1));
    Mivo_SetCurrentFontList(&fonts);
    // Two packages, one loose file and at least one system font make four. The check guards the
    // test against a machine where fontconfig finds nothing.
    ASSERT_GE(fonts.GetCount(CQV_MivoFontList::kListAll), 4);

    CQV_MivoMyLibraryManager_Fonts manager(nullptr);
    manager.m_pDatabasesOwner = &m_Owner;
    EXPECT_EQ(manager.GetLibraryType(), LIBRARY_FONTS);
    ASSERT_TRUE(manager.Load());
    // Compares addresses: the manager must use the database registered for its owner, not one it
    // opened itself.
    EXPECT_EQ(manager.m_pDatabase, &m_pDatabases->m_Fonts);

    // One folder below the root, one font entry per font of list 0, in list order.
    ASSERT_EQ(manager.m_pRoot->m_Folders.size(), 1u);
    CQV_MivoFileEntryFolder* system = manager.m_pSystemFontsFolder;
    ASSERT_EQ(manager.m_pRoot->m_Folders[0], system);
    EXPECT_EQ(FontsTestText(system->m_Title), "System Fonts");
    EXPECT_EQ(Titles(system), Names(fonts));
    for (CQV_MivoFileEntry* e : system->m_Folders) {
        EXPECT_EQ(e->m_nFolderKind, FOLDER_FONT);
        EXPECT_EQ(e->m_pParent, system);
    }

    // Only the two packages are indexed: by title, without folder, with their ids.
    EXPECT_EQ(IndexRows(), "DejaVu Sans Book||0|501|Sans|mivofont\nLiberation Sans Regular||0|502|Sans|mivofont\n");
    std::vector<long> ids;
    ASSERT_TRUE(manager.GetFileIds(ids));
    // The order in which the ids are returned is not part of the check, so they are sorted before
    // the comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<long>{501, 502}));

    // Building again keeps the folder and adds nothing.
    ASSERT_TRUE(manager.BuildTree());
    EXPECT_EQ(manager.m_pRoot->m_Folders.size(), 1u);
    // The pointer taken before the second build is used again here, so the build has to keep the
    // folder object and not just make an equal one.
    EXPECT_EQ(system->m_Folders.size(), fonts.m_AllFonts.size());
}

TEST_F(FontsManagerTest, ReloadLeavesExactlyTheLibraryFontsOfTheListInTheIndex)
{
    WritePackage("a", "DejaVu Package", kFontsTestDejaVuSans, 501);
    WritePackage("a", "Liberation Package", kFontsTestLiberation, 502);
    CQV_MivoFontList first;
    LoadPackageList(first, "a");
    CQV_MivoMyLibraryManager_Fonts manager(nullptr);
    LoadManager(manager);
    // Rows another program left: a design and a font no list holds any more.
    ASSERT_TRUE(Execute(IndexFile("Fonts"),
                        "INSERT INTO files (fname,path,flags,file_id,title,category,keywords,type) VALUES ('Old Font', '', 0, 77, 'Old Font', '', '', 'mivofont');"
                        "INSERT INTO files (fname,path,flags,file_id,title,category,keywords,type) VALUES ('star.mivo', '<lib>', 2, 78, 'Star', '', '', 'mivo');"));

    // The list now holds one package of before, one new one and a font file.
    WritePackage("b", "DejaVu Package", kFontsTestDejaVuSans, 501);
    // Id 501 is in both lists, 503 is new, and 502 has no package any more. Together with the
    // planted rows 77 and 78 this covers a row kept, a row added and three rows removed by one
    // Reload.
    WritePackage("b", "Mono Package", kFontsTestDejaVuMono, 503);
    CQV_MivoFontList second;
    LoadPackageList(second, "b");
    // Liberation Sans is still in the list, but now as a loose file. Its entry stays in the tree
    // while its old package row 502 must leave the index.
    ASSERT_TRUE(second.AddFontFiles({CQV_Path(kFontsTestLiberation)}, 1));
    ASSERT_TRUE(manager.Reload());

    // Both the font row 77 and the row 78 of type "mivo" are gone, so Reload clears rows of other
    // types too and not only fonts that have left the list.
    EXPECT_EQ(IndexRows(), "DejaVu Sans Book||0|501|Sans|mivofont\nDejaVu Sans Mono Book||0|503|Sans|mivofont\n");
    ASSERT_EQ(manager.m_pRoot->m_Folders.size(), 1u);
    // The tree shows three fonts where the index holds two rows, because the loose file is shown
    // but not indexed.
    EXPECT_EQ(Titles(manager.m_pSystemFontsFolder), Names(second));
    std::vector<long> ids;
    ASSERT_TRUE(manager.GetFileIds(ids));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<long>{501, 503}));
}

TEST_F(FontsManagerTest, ClearEmptiesTheTreeAndKeepsTheIndex)
{
    WritePackage("a", "DejaVu Package", kFontsTestDejaVuSans, 501);
    CQV_MivoFontList fonts;
    LoadPackageList(fonts, "a");
    CQV_MivoMyLibraryManager_Fonts manager(nullptr);
    LoadManager(manager);
    // Makes the folder current so that Clear has a current entry to give up. Were it kept,
    // GetCurrentEntry would return an entry that has left the tree.
    manager.SetCurrentEntry(manager.m_pSystemFontsFolder);
    EXPECT_EQ(manager.GetCurrentEntry(), manager.m_pSystemFontsFolder);
    ASSERT_TRUE(manager.Clear());
    EXPECT_EQ(manager.m_pSystemFontsFolder, nullptr);
    EXPECT_TRUE(manager.m_pRoot->m_Folders.empty());
    EXPECT_EQ(manager.GetCurrentEntry(), manager.m_pRoot);
    // Clear works on the tree alone. The row must still be there, since only a reload matches the
    // index against the font list.
    EXPECT_EQ(IndexRows(), "DejaVu Sans Book||0|501|Sans|mivofont\n");
    // BuildTree on its own is enough after Clear: it makes the folder anew and fills it from the
    // current list, with no second Load.
    ASSERT_TRUE(manager.BuildTree());
    ASSERT_NE(manager.m_pSystemFontsFolder, nullptr);
    EXPECT_EQ(manager.m_pSystemFontsFolder->m_Folders.size(), 1u);
}

TEST_F(FontsManagerTest, EveryKindOfFontEntryShowsItsGlyphList)
{
    WritePackage("a", "DejaVu Package", kFontsTestDejaVuSans, 501);
    CQV_MivoFontList fonts;
    LoadPackageList(fonts, "a");
    ASSERT_TRUE(fonts.AddFontFiles({CQV_Path(kFontsTestDejaVuMono)}, 1));
    ASSERT_TRUE(fonts.LoadSystemFonts(1));
    CQV_MivoMyLibraryManager_Fonts manager(nullptr);
    LoadManager(manager);
    // One entry of each source: package, font file, system font.
    std::map<int, CQV_MivoFileEntryFolderFont*> bySource;
    for (CQV_MivoFileEntry* e : manager.m_pSystemFontsFolder->m_Folders) {
        auto* entry = dynamic_cast<CQV_MivoFileEntryFolderFont*>(e);
        ASSERT_NE(entry, nullptr);
        // emplace keeps the first entry of a source and ignores later ones, so one system font
        // stands for however many the machine has.
        bySource.emplace(entry->m_pFont->m_Source, entry);
    }
    ASSERT_EQ(bySource.size(), 3u);
    for (const auto& [source, entry] : bySource) {
        SCOPED_TRACE(FontsTestText(entry->m_Title));
        EXPECT_EQ(entry->IsLibraryFont(), source == CQV_MivoFontRef::kSourceDigi);
        ASSERT_TRUE(entry->LoadGlyphShapes(nullptr, false));
        CQV_MivoShapeList* glyphs = entry->GetGlyphShapes();
        ASSERT_NE(glyphs, nullptr);
        EXPECT_EQ(FontsTestText(glyphs->m_ListName), FontsTestText(entry->m_pFont->m_Name));
        bool hasA = false;
        // Looks through at most 80 items and stops at the first 'A'. Each item up to there must be
        // a glyph with an outline, so a blank character in the list would fail the sub path check.
        for (long i = 0; i < 80 && !hasA; ++i) {
            auto* g = dynamic_cast<CQV_MivoObjectGlyph*>(glyphs->GetDisplayItem(i));
            ASSERT_NE(g, nullptr) << i;
            EXPECT_GT(g->GetSubPathCount(), 0);
            hasA = g->m_Character == 'A';
        }
        EXPECT_TRUE(hasA);
        EXPECT_TRUE(entry->FreePreview());
        // FreePreview has dropped the list, so the old glyphs pointer must not be used again; it
        // is fetched anew after the next load.
        EXPECT_EQ(entry->GetGlyphShapes(), nullptr);
        // With the font's own characters the list reaches beyond the codes up to 254.
        ASSERT_TRUE(entry->LoadGlyphShapes(nullptr, true));
        glyphs = entry->GetGlyphShapes();
        ASSERT_NE(glyphs, nullptr);
        EXPECT_GT(glyphs->GetSlotCount(), 255);
        // Slot numbers start at zero, so the slot count is one past the end and must give null
        // rather than a read out of range.
        auto* last = dynamic_cast<CQV_MivoObjectGlyph*>(glyphs->GetDisplayItem(glyphs->GetSlotCount()));
        EXPECT_EQ(last, nullptr);
        // Also guards the next line, where the last item is taken at the display count minus one.
        ASSERT_GT(glyphs->GetDisplayCount(), 255);
        last = dynamic_cast<CQV_MivoObjectGlyph*>(glyphs->GetDisplayItem(glyphs->GetDisplayCount() - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_GT(last->m_Character, 255);
        EXPECT_TRUE(entry->FreePreview());
    }
    // Only the package is indexed.
    EXPECT_EQ(IndexRows(), "DejaVu Sans Book||0|501|Sans|mivofont\n");
}

TEST_F(FontsManagerTest, WithoutIndexOrFontListTheFolderStillComes)
{
    // A file that is not an index: the tree is built, nothing is written to the file.
    const std::string junk(2048, 'x');
    // The stream is a temporary and is closed at the end of this statement, so the whole content
    // is on disk before the manager opens the file.
    std::ofstream(IndexFile("Fonts"), std::ios::binary) << junk;
    WritePackage("a", "DejaVu Package", kFontsTestDejaVuSans, 501);
    CQV_MivoFontList fonts;
    ASSERT_TRUE(fonts.LoadFontFiles(CQV_Path(m_Packages.File("a")), nullptr, 0));
    Mivo_SetCurrentFontList(&fonts);
    CQV_MivoMyLibraryManager_Fonts manager(nullptr);
    manager.m_pDatabasesOwner = &m_Owner;
    EXPECT_TRUE(manager.Load());
    EXPECT_EQ(manager.m_pSystemFontsFolder->m_Folders.size(), 1u);
    EXPECT_TRUE(manager.Reload());
    std::vector<long> ids;
    // Load and Reload succeed without a usable index, but asking for the ids has nothing to read
    // from and must report failure instead of an empty list.
    EXPECT_FALSE(manager.GetFileIds(ids));
    // Compares all 2048 bytes, so neither the load nor the reload may have repaired, replaced or
    // extended the file.
    EXPECT_EQ(mivora_test::TempDir::Read(IndexFile("Fonts")), junk);

    // No index databases registered for the owner, and no font list at all.
    static const char nobody = 0;
    // The key "nobody" was never given to Mivo_CreateFileDatabases, so the manager's database
    // stays null. The folder must still be made, only empty.
    Mivo_SetCurrentFontList(nullptr);
    CQV_MivoMyLibraryManager_Fonts bare(nullptr);
    bare.m_pDatabasesOwner = &nobody;
    EXPECT_TRUE(bare.Load());
    EXPECT_EQ(bare.m_pDatabase, nullptr);
    ASSERT_NE(bare.m_pSystemFontsFolder, nullptr);
    EXPECT_TRUE(bare.m_pSystemFontsFolder->m_Folders.empty());
    EXPECT_TRUE(bare.Reload());
}
