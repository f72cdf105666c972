/*
 * Runs the design, pattern, mat and project library managers over real folders and checks the
 * tree, the index databases and the favourites and downloads files they leave behind. The fixtures
 * point the user folders of the application context at temporary ones, write packages, drawings
 * and bundles there, and then load a manager. Loading builds the folders and reads the installed
 * collection; the user's files follow on request, either directly or through a worker whose
 * entries arrive while the Qt event loop runs. Tests that use the worker must therefore pump the
 * loop before they look at the result. The databases are read with the sqlite3 program, so the
 * checks see what another process would see.
 */
#include "app/library/CQV_MivoMyLibraryManager.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/library/LibraryTreeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

namespace fs = std::filesystem;

// Each manager gets index databases of its own: the registry never forgets an owner.
const void* ManagersTestNewOwner()
{
    // Only the addresses are used, as keys, so a byte for each owner is enough. The array is
    // static because a key must stay unique for the life of the process. After 256 calls the count
    // wraps: call 257 gets the first address again, and with it an owner that already has
    // databases.
    static char s_Owners[256];
    static int s_Next = 0;
    return &s_Owners[s_Next++ % 256];
}

// A null string becomes an empty one, since std::string must not be built from null.
std::string ManagersTestText(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

// A shape holding one square from the origin, for example 30 by 30 for a design. The caller gets a
// raw pointer and passes it on to a package's contents.
CQV_MivoObjectShape* ManagersTestSquare(double size)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, size, size));
    // The path list's bounds come first and the shape's own after them, so that the shape does not
    // work from bounds older than the rectangle just added.
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    return shape;
}


// Swaps the user folders of the application context for empty temporary ones and offers writers
// for each package type. Files have to be written before the load that is meant to find them.
class ManagersTest : public mivora_test::LibraryTreeTest {
protected:
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        Mivo_InstallDigiObjectCodec();
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        for (int role : kUserRoles) {
            // Saved in the order of kUserRoles. TearDown pairs the two by position, so nothing
            // else may be added to m_OldUser.
            m_OldUser.push_back(folders[role]);
            const std::string folder = m_User.File("role" + std::to_string(role));
            fs::create_directory(folder);
            folders[role] = CQV_Path(folder);
        }
    }
    void TearDown() override
    {
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        // The context is shared by the whole program, so a folder left pointing into this test's
        // temporary directory would mislead the tests that follow.
        for (size_t i = 0; i < std::size(kUserRoles); ++i)
            folders[kUserRoles[i]] = m_OldUser[i];
        LibraryTreeTest::TearDown();
    }

    // Makes a manager with new databases objects but does not load it, so that a test can still
    // set a log or a listener. The files behind the databases belong to the test and not to the
    // owner: a second manager made in the same test reads what the first one wrote, which is how a
    // restart is played.
    template <class Manager>
    std::unique_ptr<Manager> Make()
    {
        auto manager = std::make_unique<Manager>(nullptr);
        const void* owner = ManagersTestNewOwner();
        EXPECT_NE(Mivo_CreateFileDatabases(owner), nullptr);
        manager->m_pDatabasesOwner = owner;
        return manager;
    }

    static std::string UserFolder(int role)
    {
        // Reads the context as it is now, so this gives the temporary folder only after SetUp has
        // run.
        return Mivo_GetMainAppContext()->folders[role].GetPathString();
    }

    static CQV_MivoDigiFile_TagHeader* Header(const char* title, const char* keyword = nullptr)
    {
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        header->SetCategory(CQV_String("Tests"));
        if (keyword) {
            const CQV_String word(keyword);
            header->AddKeyword(&word);
        }
        return header;
    }

    // A design package from the package writer.
    static std::string WriteDesign(const std::string& path, const char* title, uint32_t id,
                                   const char* keyword = nullptr)
    {
        // The id decides whether two files count as the same design; tests that need a duplicate
        // pass the same id with another path or title.
        CQV_MivoDigiFile package;
        package.m_DesignId = id;
        package.SetHeader(Header(title, keyword));
        auto* contents = new CQV_MivoDigiFile_TagContents();
        contents->SetObject(ManagersTestSquare(30));
        package.SetContents(contents);
        EXPECT_TRUE(package.Save(CQV_Path(path), 0)) << package.GetErrorText();
        return path;
    }

    // A design bundle of the named parts.
    static std::string WriteBundle(const std::string& path, std::vector<const char*> titles)
    {
        // Ids count up from 100 within a bundle, and every bundle starts at 100 again. So
        // {"Circle", "Square"} gets 100 and 101, and a second bundle {"Oval"} gets 100 as well.
        CQV_MivoDigiBundle bundle(2);
        uint32_t id = 100;
        for (const char* title : titles) {
            auto* package = new CQV_MivoDigiFile();
            package->m_DesignId = id++;
            package->SetHeader(Header(title));
            auto* contents = new CQV_MivoDigiFile_TagContents();
            contents->SetObject(ManagersTestSquare(20));
            package->SetContents(contents);
            bundle.AddPackage(package);
        }
        EXPECT_TRUE(bundle.Save(CQV_Path(path), 0)) << bundle.GetErrorText();
        return path;
    }

    // Makes the checkerboard picture with ImageMagick's convert on the first call and uses it
    // again afterwards, so the tests for patterns need that program installed.
    std::string WritePattern(const std::string& path, const char* title, uint32_t id)
    {
        const std::string picture = m_Scratch.File("pattern.png");
        if (!fs::exists(picture)) {
            int status = -1;
            mivora_test::RunCommand("convert -size 40x30 pattern:checkerboard '" + picture + "'", &status);
            EXPECT_EQ(status, 0);
        }
        CQV_MivoDigiPattern package;
        package.m_DesignId = id;
        package.SetHeader(Header(title));
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        EXPECT_TRUE(tag->SetImageFile(CQV_Path(picture)));
        package.SetContentPattern(tag);
        EXPECT_TRUE(package.Save(CQV_Path(path), 0)) << package.GetErrorText();
        return path;
    }

    // Returns a new package that the caller must place: the tests either give it to a bundle or
    // hold it in a unique_ptr.
    static CQV_MivoDigiCanvas* Mat(const char* title, uint32_t id)
    {
        auto* package = new CQV_MivoDigiCanvas();
        package->SetKind(5);
        package->m_DesignId = id;
        package->SetHeader(Header(title));
        auto* canvas = new CQV_MivoDigiFile_TagContentsCanvas();
        canvas->SetObject(ManagersTestSquare(1152));
        package->SetContents(canvas);
        return package;
    }

    // Projects are plain XML, and their title is read from project_notes. The title goes in
    // without escaping, so it must not hold quotes, "&" or "<".
    static void WriteProject(const std::string& path, const char* title)
    {
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mivora version_major=\"5\" version_minor=\"0\" product=\"mivora\">\n"
                               "<project_notes title=\""
                            << title << "\" help=\"none\" />\n</mivora>\n";
    }

    // The kinds in tree order, so that a single comparison checks both which folders exist and how
    // they are sorted.
    static std::vector<int> FolderKinds(const CQV_MivoFileEntry* root)
    {
        std::vector<int> kinds;
        for (const CQV_MivoFileEntry* folder : root->m_Folders)
            kinds.push_back(folder->m_nFolderKind);
        return kinds;
    }
    // Lists files only. Bundles are filed as folders and do not show up here.
    static std::vector<std::string> Titles(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> titles;
        for (const CQV_MivoFileEntry* file : folder->m_Files)
            titles.push_back(ManagersTestText(file->m_Title));
        return titles;
    }

    // The order is free, but it must not change while a test runs, because m_OldUser is matched to
    // it by position.
    static constexpr int kUserRoles[] = {kMivo_FolderMyProjects,      kMivo_FolderMyDesigns,
                                         kMivo_FolderMyPatterns,      kMivo_FolderMyMats,
                                         kMivo_FolderDesignDownloads, kMivo_FolderPatternDownloads,
                                         kMivo_FolderProjectDownloads, kMivo_FolderPartnerDownloads1,
                                         kMivo_FolderPartnerDownloads2, kMivo_FolderDeviceTest};
    std::vector<CQV_Path> m_OldUser;
};

TEST_F(ManagersTest, EachRootKeepsItsFolderOrder)
{
    auto designs = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    auto patterns = Make<CQV_MivoMyLibraryManager_Patterns>();
    auto mats = Make<CQV_MivoMyLibraryManager_Canvas>();
    auto projects = Make<CQV_MivoMyLibraryManager_Projects>();
    for (CQV_MivoMyLibraryManager* manager :
         std::initializer_list<CQV_MivoMyLibraryManager*>{designs.get(), patterns.get(), mats.get(), projects.get()})
        EXPECT_TRUE(manager->Load());
    // FOLDER_SVGCUTS stands twice because the root has two folders of that kind next to each
    // other.
    EXPECT_EQ(FolderKinds(designs->m_pRoot),
              (std::vector<int>{FOLDER_FAVORITES, FOLDER_MIVO_LIBRARY, FOLDER_MY_LIBRARY, FOLDER_SVGCUTS, FOLDER_SVGCUTS,
                                FOLDER_DOWNLOADS, FOLDER_RECENT_DOWNLOADS}));
    EXPECT_EQ(FolderKinds(patterns->m_pRoot), (std::vector<int>{FOLDER_FAVORITES, FOLDER_MIVO_LIBRARY,
                                                                FOLDER_MY_PATTERNS, FOLDER_DOWNLOADS,
                                                                FOLDER_RECENT_DOWNLOADS}));
    EXPECT_EQ(FolderKinds(mats->m_pRoot),
              (std::vector<int>{FOLDER_FAVORITES, FOLDER_MIVO_LIBRARY, FOLDER_MY_CANVAS}));
    EXPECT_EQ(FolderKinds(projects->m_pRoot), (std::vector<int>{FOLDER_FAVORITES, FOLDER_MY_LIBRARY,
                                                                FOLDER_DOWNLOADS, FOLDER_RECENT_DOWNLOADS}));
    EXPECT_EQ(ManagersTestText(designs->m_pDownloadsFolder->m_Name), "My Downloads");
    EXPECT_EQ(designs->GetLibraryType(), LIBRARY_DESIGNS);
    EXPECT_EQ(patterns->GetLibraryType(), LIBRARY_PATTERNS);
    EXPECT_EQ(mats->GetLibraryType(), LIBRARY_MATS);
    EXPECT_EQ(projects->GetLibraryType(), LIBRARY_PROJECTS);
    // A rebuild gives the same order again.
    EXPECT_TRUE(designs->Reload());
    // Seven again and not fourteen: a reload has to empty the root before it builds the folders.
    EXPECT_EQ(designs->m_pRoot->m_Folders.size(), 7u);
}

TEST_F(ManagersTest, StartUpReadsOnlyTheInstalledCollection)
{
    WriteDesign(m_Install.File("Library/Heart.mivo"), "Heart", 11);
    // The extension is in capitals on purpose; the drawing must be found all the same, and its row
    // must keep the name as it is written on disk.
    WriteSvg(m_Install, "Library/Star.SVG", "Star");
    const std::string mine = UserFolder(kMivo_FolderMyDesigns);
    WriteDesign(mine + "/Rose.mivo", "Rose", 12);
    // WriteSvg takes a path relative to the temporary directory, so the role folder is spelled
    // out. It is the same folder as "mine" above.
    WriteSvg(m_User, "role" + std::to_string(kMivo_FolderMyDesigns) + "/Leaf.svg", "Leaf");
    fs::create_directory(mine + "/Cards");
    WriteDesign(mine + "/Cards/Card.mivo", "Card", 13);

    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    EXPECT_EQ(Titles(manager->m_pProgramLibraryFolder), (std::vector<std::string>{"Heart", "Star"}));
    // The user's folder shows its structure but no file until a view opens it.
    EXPECT_TRUE(manager->m_pMyFolder->m_Files.empty());
    ASSERT_EQ(manager->m_pMyFolder->m_Folders.size(), 1u);
    EXPECT_EQ(ManagersTestText(manager->m_pMyFolder->m_Folders[0]->m_Name), "Cards");
    const std::string index = IndexFile("Designs");
    const std::string installed = m_Install.File("Library");
    // Single files of the installed collection are recorded under their real folder with flags 0.
    // Nothing from the user's folder may be in the index at this point.
    EXPECT_EQ(Sqlite(index, "SELECT fname, path, flags FROM files ORDER BY fname;"),
              "Heart.mivo|" + installed + "|0\nStar.SVG|" + installed + "|0\n");

    ASSERT_TRUE(manager->LoadMyLibrary());
    EXPECT_EQ(Titles(manager->m_pMyFolder), (std::vector<std::string>{"Leaf", "Rose"}));
    // Card.mivo is missing from the rows because loading the folder reads its own files and not
    // those of its subfolder "Cards".
    EXPECT_EQ(Sqlite(index, ("SELECT fname, path FROM files WHERE path<>'" + installed + "' ORDER BY fname;")),
              "Leaf.svg|" + mine + "\nRose.mivo|" + mine + "\n");
}

TEST_F(ManagersTest, TheLastBasicShapesBundleBecomesTheDefaultAndItsPartsAreIndexedAsParts)
{
    WriteBundle(m_Install.File("Library/Basic Shapes.mivo"), {"Circle", "Square"});
    // The two names differ only in the case of the extension, so on a case-sensitive file system
    // they are two files with the same base name.
    WriteBundle(m_Install.File("Library/Basic Shapes.MIVO"), {"Oval"});
    WriteBundle(m_Install.File("Library/Other Shapes.mivo"), {"Hexagon"});
    CQV_PathList listed;
    // Which of the two comes last depends on the order the directory is listed in, which is not
    // fixed. The test takes the same listing and works out the expected path instead of naming
    // one.
    CQV_Path(m_Install.File("Library")).GetChildPaths(&listed);
    std::string lastBasic;
    for (long i = 0; i < listed.GetCount(); ++i)
        if (listed.GetAt(i)->GetFilenameString(true) == "Basic Shapes")
            lastBasic = listed.GetAt(i)->GetPathString();

    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_NE(manager->m_pDefaultEntry, nullptr);
    EXPECT_TRUE(manager->m_pDefaultEntry->IsBundleFolder());
    EXPECT_EQ(manager->m_pDefaultEntry->m_Path.GetPathString(), lastBasic);
    // Flags 3 is bit 0 plus bit 1, and the path is the marker "<lib>" instead of a folder. Circle,
    // Hexagon and Oval all have id 100 yet keep a row each, so parts of different bundles do not
    // replace one another by id.
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT title, path, flags FROM files ORDER BY title;"),
              "Circle|<lib>|3\nHexagon|<lib>|3\nOval|<lib>|3\nSquare|<lib>|3\n");
    // Cleared by every rebuild, found again by the installed folder's load.
    EXPECT_TRUE(manager->Reload());
    EXPECT_NE(manager->m_pDefaultEntry, nullptr);
}

TEST_F(ManagersTest, AnEmptyInstalledLibraryLeavesNoDefault)
{
    // The folder itself is removed, not just its files, and Load must still succeed.
    fs::remove_all(m_Install.File("Library"));
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    EXPECT_EQ(manager->m_pDefaultEntry, nullptr);
    EXPECT_TRUE(manager->m_pProgramLibraryFolder->m_Files.empty());
}

TEST_F(ManagersTest, InstalledPatternsAreRecordedUnderTheirMarkerAndTheUsersUnderTheirFolder)
{
    WritePattern(m_Install.File("Patterns/Dots.mivopat"), "Dots", 31);
    const std::string mine = UserFolder(kMivo_FolderMyPatterns);
    WritePattern(mine + "/Waves.MIVOPAT", "Waves", 32);
    // A file with another extension must be passed over without an entry or a row.
    std::ofstream(mine + "/notes.txt") << "not a pattern";

    auto manager = Make<CQV_MivoMyLibraryManager_Patterns>();
    ASSERT_TRUE(manager->Load());
    const std::string index = IndexFile("Patterns");
    // An installed pattern is recorded under the marker "<pat>" with flags 4, so its row does not
    // depend on where the program is installed. The user's pattern below keeps its real folder and
    // flags 0.
    EXPECT_EQ(Sqlite(index, "SELECT fname, path, flags, type FROM files ORDER BY fname;"),
              "Dots.mivopat|<pat>|4|mivopat\n");
    ASSERT_TRUE(manager->LoadMyLibrary());
    EXPECT_EQ(Titles(manager->m_pMyFolder), (std::vector<std::string>{"Waves"}));
    EXPECT_EQ(Sqlite(index, "SELECT fname, path, flags FROM files WHERE fname='Waves.MIVOPAT';"),
              "Waves.MIVOPAT|" + mine + "|0\n");
}

TEST_F(ManagersTest, MatBundlePartsAreRecordedAsInstalledParts)
{
    {
        // The inner block destroys the bundle, with the two mats handed to it, before a manager
        // reads the file.
        CQV_MivoDigiBundleCanvas bundle(2);
        bundle.AddPackage(Mat("Shorts", 41));
        bundle.AddPackage(Mat("T-shirt", 42));
        ASSERT_TRUE(bundle.Save(CQV_Path(m_Install.File("Mats/Clothes.mivomat")), 0)) << bundle.GetErrorText();
    }
    {
        std::unique_ptr<CQV_MivoDigiCanvas> single(Mat("Sneakers", 43));
        ASSERT_TRUE(single->Save(CQV_Path(UserFolder(kMivo_FolderMyMats) + "/Shoe.MIVOMAT"), 0));
    }
    auto manager = Make<CQV_MivoMyLibraryManager_Canvas>();
    ASSERT_TRUE(manager->Load());
    // Adds both lists so that the check holds whether a bundle is filed as a folder or as a file;
    // either way the two mats inside give a single entry.
    ASSERT_EQ(manager->m_pProgramLibraryFolder->m_Folders.size() + manager->m_pProgramLibraryFolder->m_Files.size(),
              1u);
    // The bundle has no row of its own; a part is a bundle part and a library item (bits 0, 1, 3).
    const std::string index = IndexFile("Mats");
    // Flags 11 is 8 + 2 + 1, which are the bits 3, 1 and 0.
    EXPECT_EQ(Sqlite(index, "SELECT title, path, flags, type FROM files ORDER BY title;"),
              "Shorts|<mat>|11|mivomat\nT-shirt|<mat>|11|mivomat\n");
    ASSERT_TRUE(manager->LoadMyLibrary());
    // The title comes from the header inside the package and not from the file name, which is
    // Shoe.MIVOMAT.
    EXPECT_EQ(Titles(manager->m_pMyFolder), (std::vector<std::string>{"Sneakers"}));
    EXPECT_EQ(Sqlite(index, "SELECT flags FROM files WHERE title='Sneakers';"), "0\n");
    // Nothing is created in the install folder when its sizes file is missing.
    EXPECT_FALSE(fs::exists(m_Install.File("Mats/Mats.dat")));
}

TEST_F(ManagersTest, ProjectExtensionsAreMatchedWithoutCaseAndOthersRefused)
{
    const std::string mine = UserFolder(kMivo_FolderMyProjects);
    WriteProject(mine + "/Box.VESK5", "Box");
    WriteProject(mine + "/Card.Lumo4", "Card");
    WriteProject(mine + "/Tag.vesk", "Tag");
    // The only extension here that is not accepted. It must leave neither an entry nor a row,
    // although its content is a valid project like the others.
    WriteProject(mine + "/Old.vesk6", "Old");
    auto manager = Make<CQV_MivoMyLibraryManager_Projects>();
    ASSERT_TRUE(manager->Load());
    // Start-up builds the folders only.
    EXPECT_TRUE(manager->m_pMyFolder->m_Files.empty());
    EXPECT_EQ(Sqlite(IndexFile("Projects"), "SELECT count(*) FROM files;"), "0\n");
    ASSERT_TRUE(manager->LoadMyLibrary());
    EXPECT_EQ(Titles(manager->m_pMyFolder), (std::vector<std::string>{"Box", "Card", "Tag"}));
    EXPECT_EQ(Sqlite(IndexFile("Projects"), "SELECT fname FROM files ORDER BY fname;"),
              "Box.VESK5\nCard.Lumo4\nTag.vesk\n");
}

// Loading once deleted the older copy of a package from the disk and moved the newer
// one onto its path; now both files stay and only the tree and the rows follow.
TEST_F(ManagersTest, TheSamePackageAtTwoPathsKeepsBothFiles)
{
    // Both packages have the id 900, which makes them the same design to the manager although path
    // and file name differ.
    const std::string older = WriteDesign(UserFolder(kMivo_FolderMyDesigns) + "/Rose.mivo", "Rose", 900);
    const std::string newer = WriteDesign(UserFolder(kMivo_FolderDesignDownloads) + "/Rose copy.mivo", "Rose", 900);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadMyLibrary());
    ASSERT_EQ(manager->m_pMyFolder->m_Files.size(), 1u);
    CQV_MivoFileEntry* old = manager->m_pMyFolder->m_Files[0];
    // Filed in both lists before the second copy is read, so that the later checks can show
    // whether the rows follow the design to its new path.
    ASSERT_TRUE(manager->m_Favorites.AddFile(old));
    ASSERT_TRUE(manager->m_RecentDownloads.AddFile(old));
    ASSERT_TRUE(manager->LoadFavorites());
    ASSERT_TRUE(manager->LoadRecentDownloads());
    ASSERT_EQ(manager->m_pFavoritesFolder->m_Files.size(), 1u);

    // Reading the downloads folder finds id 900 again and lets the newer file take over. The entry
    // behind "old" leaves the tree here, so the pointer is not used after this call.
    ASSERT_TRUE(manager->LoadDownloads());
    EXPECT_TRUE(fs::exists(older));
    EXPECT_TRUE(fs::exists(newer));
    EXPECT_TRUE(manager->m_pMyFolder->m_Files.empty());
    ASSERT_EQ(manager->m_pDownloadsFolder->m_Files.size(), 1u);
    EXPECT_EQ(manager->m_pDownloadsFolder->m_Files[0]->m_Path.GetPathString(), newer);
    // The shown folder only loses the replaced entry; it is not filled again. The favourite itself
    // is not lost, as its row below now names the newer file.
    EXPECT_TRUE(manager->m_pFavoritesFolder->m_Files.empty());
    const std::string downloads = UserFolder(kMivo_FolderDesignDownloads);
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT fname, path FROM files WHERE file_id=900;"),
              "Rose copy.mivo|" + downloads + "\n");
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT fname, path FROM favorites;"),
              "Rose copy.mivo|" + downloads + "\n");
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".down"), "SELECT fname, path FROM recent_downloads;"),
              "Rose copy.mivo|" + downloads + "\n");
}

TEST_F(ManagersTest, AFavouriteSurvivesARestartAndGoesWithItsFile)
{
    // Each manager made below stands for one start of the program. The first adds the favourite,
    // the second must find it again, and the third starts after the file has gone.
    const std::string rose = WriteDesign(UserFolder(kMivo_FolderMyDesigns) + "/Rose.mivo", "Rose", 901);
    {
        auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
        ASSERT_TRUE(manager->Load());
        ASSERT_TRUE(manager->LoadMyLibrary());
        ASSERT_EQ(manager->m_pMyFolder->m_Files.size(), 1u);
        ASSERT_TRUE(manager->m_Favorites.AddFile(manager->m_pMyFolder->m_Files[0]));
    }
    {
        auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
        ASSERT_TRUE(manager->Load());
        ASSERT_TRUE(manager->LoadFavorites());
        // The second start has not read My Designs, so the favourite's entry is not in the tree
        // yet and is made by the worker. Without the wait the list could still be empty.
        mivora_test::WaitForReferences(manager.get());
        EXPECT_EQ(Titles(manager->m_pFavoritesFolder), (std::vector<std::string>{"Rose"}));
        // The favourite is a reference: the entry lives in its own folder.
        ASSERT_EQ(manager->m_pMyFolder->m_Files.size(), 1u);
        EXPECT_EQ(manager->m_pFavoritesFolder->m_Files[0], manager->m_pMyFolder->m_Files[0]);
    }
    fs::remove(rose);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadFavorites());
    mivora_test::WaitForReferences(manager.get());
    EXPECT_TRUE(manager->m_pFavoritesFolder->m_Files.empty());
    // A favourite whose file no longer exists also loses its row, so the next start does not look
    // for it again.
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT count(*) FROM favorites;"), "0\n");
}

// The favourites and recent downloads the tree does not hold are made by a worker: a
// favourite whose file is a named pipe (whose open would block for good) holds nothing,
// the list comes back at once with what the tree shows, and the rest comes later.
TEST_F(ManagersTest, FavouritesTheTreeLacksComeLaterAndAPipeNeverBlocks)
{
    // The worker's results are delivered through the Qt event loop, so an application object has
    // to exist first.
    QV_TestQtApp();
    const std::string mine = UserFolder(kMivo_FolderMyDesigns);
    const std::string pipe = WriteDesign(mine + "/Pipe.mivo", "Pipe", 906);
    WriteDesign(mine + "/Kite.mivo", "Kite", 907);
    {
        auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
        ASSERT_TRUE(manager->Load());
        ASSERT_TRUE(manager->LoadMyLibrary());
        ASSERT_EQ(manager->m_pMyFolder->m_Files.size(), 2u);
        for (CQV_MivoFileEntry* design : manager->m_pMyFolder->m_Files) {
            ASSERT_TRUE(manager->m_Favorites.AddFile(design));
            ASSERT_TRUE(manager->m_RecentDownloads.AddFile(design));
        }
    }
    fs::remove(pipe);
    // The pipe takes the path of the deleted package, so the rows written above still point at it.
    // Opening a pipe for reading normally waits until somebody opens it for writing, and here
    // nobody does.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    std::vector<CQV_MivoFileEntry*> told;
    // The listener is registered under the address of this test and captures a local vector, so it
    // is taken off again before the test ends.
    manager->SetReferencesListener(this, [&](CQV_MivoFileEntry* folder) { told.push_back(folder); });
    ASSERT_TRUE(manager->LoadFavorites());
    ASSERT_TRUE(manager->LoadRecentDownloads());
    // Neither folder of My Designs was read: nothing is shown yet and nothing was read.
    EXPECT_TRUE(manager->m_pFavoritesFolder->m_Files.empty());
    EXPECT_TRUE(manager->m_pRecentDownloadsFolder->m_Files.empty());
    EXPECT_TRUE(manager->m_pMyFolder->m_Files.empty());
    // Both calls have returned while the work still goes on, which shows that the pipe did not
    // hold up the main thread.
    EXPECT_TRUE(manager->IsFillingReferences());
    mivora_test::WaitForReferences(manager.get());
    EXPECT_EQ(Titles(manager->m_pFavoritesFolder), (std::vector<std::string>{"Kite"}));
    EXPECT_EQ(Titles(manager->m_pRecentDownloadsFolder), (std::vector<std::string>{"Kite"}));
    // Each folder is told once, in the order its worker ends.
    std::sort(told.begin(), told.end());
    std::vector<CQV_MivoFileEntry*> both{manager->m_pFavoritesFolder, manager->m_pRecentDownloadsFolder};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(told, both);
    // A reference, made once, filed in its own folder.
    ASSERT_EQ(manager->m_pMyFolder->m_Files.size(), 1u);
    EXPECT_EQ(manager->m_pFavoritesFolder->m_Files[0], manager->m_pMyFolder->m_Files[0]);
    EXPECT_EQ(manager->m_pRecentDownloadsFolder->m_Files[0], manager->m_pMyFolder->m_Files[0]);
    // The pipe is there, only no design: its row stays.
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT count(*) FROM favorites;"), "2\n");

    // What the tree holds is listed at once; the pipe is asked about again on the worker.
    ASSERT_TRUE(manager->LoadFavorites());
    EXPECT_EQ(Titles(manager->m_pFavoritesFolder), (std::vector<std::string>{"Kite"}));
    mivora_test::WaitForReferences(manager.get());
    EXPECT_EQ(Titles(manager->m_pFavoritesFolder), (std::vector<std::string>{"Kite"}));

    // A fill stopped by emptying the tree drops what its worker made.
    ASSERT_TRUE(manager->Reload());
    ASSERT_TRUE(manager->LoadFavorites());
    ASSERT_TRUE(manager->IsFillingReferences());
    EXPECT_TRUE(manager->Clear());
    EXPECT_FALSE(manager->IsFillingReferences());
    // About 50 ms of event loop, which gives a late delivery the chance to arrive. If the stopped
    // fill still filed something, the root would no longer be empty.
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
        usleep(1000);
    }
    EXPECT_TRUE(manager->m_pRoot->m_Folders.empty());
    // Without this the manager would keep a listener that refers to the vector "told", which is
    // destroyed before the manager because it was declared later.
    manager->SetReferencesListener(this, nullptr);
    fs::remove(pipe);
}

TEST_F(ManagersTest, TheFilesOfAStartAreSoundDatabases)
{
    auto designs = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    auto patterns = Make<CQV_MivoMyLibraryManager_Patterns>();
    auto mats = Make<CQV_MivoMyLibraryManager_Canvas>();
    auto projects = Make<CQV_MivoMyLibraryManager_Projects>();
    auto fonts = Make<CQV_MivoMyLibraryManager_Fonts>();
    // The managers are loaded one after another, with the fonts manager among them, so that each
    // index and list file has been made before it is examined.
    for (CQV_MivoMyLibraryManager* manager : std::initializer_list<CQV_MivoMyLibraryManager*>{
             patterns.get(), mats.get(), designs.get(), projects.get(), fonts.get()})
        manager->Load();
    // Five indexes, four favourites files and three downloads files, twelve databases in all.
    std::vector<std::string> files;
    for (const char* name : {"Designs", "Projects", "Fonts", "Patterns", "Mats"})
        files.push_back(IndexFile(name));
    for (const char* name : {"Library", "Patterns", "Projects", "MatTemplate"})
        files.push_back(FavoritesFile(name, ".fav"));
    for (const char* name : {"Library", "Patterns", "Projects"})
        files.push_back(FavoritesFile(name, ".down"));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(file));
        // The integrity check of SQLite prints the single word "ok" when it finds no damage and a
        // list of problems otherwise.
        EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check;"), "ok\n");
    }
    EXPECT_NE(Sqlite(IndexFile("Designs"), ".schema").find("CREATE TABLE files ("), std::string::npos);
    EXPECT_NE(Sqlite(FavoritesFile("Library", ".fav"), ".schema").find("CREATE TABLE favorites ("),
              std::string::npos);
    // The mat library keeps no recent downloads.
    EXPECT_FALSE(fs::exists(FavoritesFile("MatTemplate", ".down")));
}

// Two packages of one design in a folder: the one read later replaces the other, in
// the folder and in the index, however many the folder holds.
TEST_F(ManagersTest, ReadingAFolderKeepsOneOfTwoPackagesOfTheSameDesign)
{
    const std::string mine = UserFolder(kMivo_FolderMyDesigns);
    WriteDesign(mine + "/Kite.mivo", "Kite", 91);
    WriteDesign(mine + "/Copy of Kite.mivo", "Kite again", 91);
    WriteDesign(mine + "/Boat.mivo", "Boat", 92);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    CQV_MivoFileEntry* folder = manager->m_pMyFolder;
    ASSERT_NE(folder, nullptr);
    // Empties the folder first, so that the direct reading below starts from nothing.
    folder->DeleteChildren(1);
    ASSERT_TRUE(manager->LoadFolderFiles(folder->m_Path, folder, nullptr, nullptr));
    const std::vector<std::string> titles = Titles(folder);
    ASSERT_EQ(titles.size(), 2u);
    // "Boat" sorts before both "Kite" and "Kite again", so it is first whichever of the two was
    // read last.
    EXPECT_EQ(titles[0], "Boat");
    // Which Kite wins depends on the listing order of the directory, so the test does not name it.
    // It asks only that the folder and the index agree on the same one.
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT title FROM files WHERE file_id = 91;"), titles[1] + "\n");
}

TEST_F(ManagersTest, SearchResultsReplaceEachOtherAndMayBeEmpty)
{
    WriteDesign(m_Install.File("Library/Star.mivo"), "Star", 51);
    // "star" is not in this title but in the keyword "starfish", so the design is found only if
    // keywords are searched, and by part of a word.
    WriteDesign(m_Install.File("Library/Fish.mivo"), "Fish", 52, "starfish");
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    CQV_MivoFileEntryFolder* found = manager->Search(CQV_String("star"));
    ASSERT_NE(found, nullptr);
    // Star comes before Fish although the alphabet would put Fish first, so the results are not
    // simply sorted by title.
    EXPECT_EQ(Titles(found), (std::vector<std::string>{"Star", "Fish"}));
    EXPECT_EQ(manager->m_pSearchResults, found);
    // The second search replaces the results of the first, so "found" is not used from here on. A
    // search without a hit gives an empty folder and not null.
    CQV_MivoFileEntryFolder* none = manager->Search(CQV_String("zebra"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->m_Files.empty());
    // The tree still owns the entries the first search listed.
    EXPECT_EQ(manager->m_pProgramLibraryFolder->m_Files.size(), 2u);
}

TEST_F(ManagersTest, IndexingAFolderRecordsItsFilesWithoutChangingTheTree)
{
    const std::string site = UserFolder(kMivo_FolderPartnerDownloads1) + "/Collection";
    fs::create_directories(site + "/Inner");
    WriteDesign(site + "/Kite.mivo", "Kite", 61);
    WriteDesign(site + "/Inner/Boat.mivo", "Boat", 62);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    // The second argument asks for the subfolders too; with it Boat in "Inner" gets a row as well
    // as Kite.
    EXPECT_TRUE(manager->IndexFolder(CQV_Path(site), true));
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT title FROM files ORDER BY title;"), "Boat\nKite\n");
    // A folder that does not exist is reported as a failure and not as a folder with nothing to
    // index.
    EXPECT_FALSE(manager->IndexFolder(CQV_Path(site + "/missing"), true));
}

// The start-up log once listed the installed folder through a shell command, so a
// folder name holding "$(...)" ran that command.
TEST_F(ManagersTest, TheStartUpLogListsTheInstalledFolderWithoutAShell)
{
    // If the path ever went through a shell, the part in brackets would run and leave a file
    // "pwned" in the working directory.
    const std::string install = m_Scratch.File("app $(touch pwned)");
    fs::create_directories(install + "/Library");
    WriteDesign(install + "/Library/Heart.mivo", "Heart", 71);
    CQV_Path* folders = Mivo_GetMainAppContext()->folders;
    const CQV_Path oldInstall = folders[kMivo_FolderApplication];
    folders[kMivo_FolderApplication] = CQV_Path(install);
    const std::string logFile = m_Scratch.File("start.log");
    {
        // The block closes the log before it is read back below; lines still buffered could
        // otherwise be missing from the text.
        CQV_LogFile log;
        ASSERT_TRUE(log.Open(CQV_Path(logFile), true));
        auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
        manager->m_pLog = &log;
        EXPECT_TRUE(manager->Load());
        manager->m_pLog = nullptr;
    }
    // Put back by hand, because the fixture restores the user folders in kUserRoles and this is
    // not one of them.
    folders[kMivo_FolderApplication] = oldInstall;
    std::ifstream in(logFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Load MIVO Lib"), std::string::npos);
    EXPECT_NE(text.find("Heart.mivo"), std::string::npos);
    EXPECT_NE(text.find("Load MIVO Lib Done"), std::string::npos);
    // Looks in the working directory, where the command would have put its file, and below in the
    // scratch folder as well.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(m_Scratch.File("pwned")));
}

} // namespace

namespace {

// Opening a folder a second time listed its drawings twice.
TEST_F(ManagersTest, AFolderOpenedAgainKeepsOneEntryPerFile)
{
    const std::string rose = WriteDesign(UserFolder(kMivo_FolderMyDesigns) + "/Rose.mivo", "Rose", 902);
    WriteSvg(m_User, "role" + std::to_string(kMivo_FolderMyDesigns) + "/Leaf.svg", "Leaf");
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadMyLibrary());
    // The first entry is Leaf, as the files are sorted by title. A drawing is used here because
    // drawings were what got listed twice.
    CQV_MivoFileEntry* first = manager->m_pMyFolder->m_Files.at(0);
    ASSERT_TRUE(manager->LoadMyLibrary());
    EXPECT_EQ(Titles(manager->m_pMyFolder), (std::vector<std::string>{"Leaf", "Rose"}));
    // Compares pointers: the second reading must keep the entry it finds and not make an equal one
    // in its place, since others may hold the old pointer.
    EXPECT_EQ(manager->m_pMyFolder->m_Files.at(0), first);
    EXPECT_TRUE(fs::exists(rose));
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*) FROM files WHERE file_id=902;"), "1\n");
}

TEST_F(ManagersTest, RemovingADesignFromTheIndexTakesItsFavouriteAndDownloadRowsToo)
{
    WriteDesign(UserFolder(kMivo_FolderMyDesigns) + "/Rose.mivo", "Rose", 903);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadMyLibrary());
    CQV_MivoFileEntry* rose = manager->m_pMyFolder->m_Files.at(0);
    ASSERT_TRUE(manager->m_Favorites.AddFile(rose));
    ASSERT_TRUE(manager->m_RecentDownloads.AddFile(rose));
    // One call has to clear three database files. A favourite or download row left behind would
    // point at a design the index no longer knows.
    EXPECT_TRUE(manager->RemoveFromIndex(rose));
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*) FROM files;"), "0\n");
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".fav"), "SELECT count(*) FROM favorites;"), "0\n");
    EXPECT_EQ(Sqlite(FavoritesFile("Library", ".down"), "SELECT count(*) FROM recent_downloads;"), "0\n");
}

TEST_F(ManagersTest, FavouritesAreFilledOnlyByTheBuildThatMadeTheirFolder)
{
    WriteDesign(UserFolder(kMivo_FolderMyDesigns) + "/Rose.mivo", "Rose", 904);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadMyLibrary());
    ASSERT_TRUE(manager->m_Favorites.AddFile(manager->m_pMyFolder->m_Files.at(0)));
    // With 8 alone the favourites folder is made but left empty. Adding 2 in the second build also
    // fills it, and Rose then shows although Clear has emptied the tree in between.
    EXPECT_TRUE(manager->BuildTree(8));
    EXPECT_TRUE(manager->m_pFavoritesFolder->m_Files.empty());
    EXPECT_TRUE(manager->Clear());
    EXPECT_TRUE(manager->m_pRoot->m_Folders.empty());
    EXPECT_TRUE(manager->BuildTree(8 | 2));
    EXPECT_EQ(Titles(manager->m_pFavoritesFolder), (std::vector<std::string>{"Rose"}));
    EXPECT_TRUE(manager->DeleteDownloadFolders());
    // A loaded design tree has seven folders below the root, and five are left here. The manager's
    // pointer to the downloads folder must be cleared too, or it would refer to a deleted folder.
    EXPECT_EQ(manager->m_pRoot->m_Folders.size(), 5u);
    EXPECT_EQ(manager->m_pDownloadsFolder, nullptr);
}

TEST_F(ManagersTest, TheTestFolderIsReadButNeverShownInTheTree)
{
    WriteDesign(UserFolder(kMivo_FolderDeviceTest) + "/Probe.mivo", "Probe", 905);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->LoadTestFolder());
    ASSERT_NE(manager->m_pTestFolder, nullptr);
    EXPECT_EQ(Titles(manager->m_pTestFolder), (std::vector<std::string>{"Probe"}));
    // The folder is held by the manager and not by the root, so looking for its parent in the tree
    // finds none.
    EXPECT_EQ(manager->FindParent(manager->m_pTestFolder), nullptr);
}

} // namespace

// Folders read on a worker: the entries arrive in batches on the main thread.
class FolderReadingTest : public ManagersTest {
protected:
    // Fills My Designs with enough files that a reading cannot end in one batch. The drawings,
    // packages and bundle count as entries, while notes.txt and the content of Sub do not.
    void SetUp() override
    {
        ManagersTest::SetUp();
        QV_TestQtApp();
        const std::string mine = UserFolder(kMivo_FolderMyDesigns);
        for (int i = 0; i < 450; ++i) {
            char name[32];
            // Three digits keep the names in number order when compared as text, which a later
            // test relies on when it deletes every row from "d200.svg" on.
            std::snprintf(name, sizeof name, "/d%03d.svg", i);
            // Titles out of file order, some alike, so that filing by title shows.
            WriteSvg(m_User, "role" + std::to_string(kMivo_FolderMyDesigns) + name,
                     "Design " + std::to_string((i * 37) % 200));
        }
        WriteDesign(mine + "/Kite.mivo", "Kite", 91);
        // The same id as the Kite above, so only one of the two may remain. That makes 450
        // drawings, one Kite, Boat and the bundle, which gives 453.
        WriteDesign(mine + "/Copy of Kite.mivo", "Kite again", 91);
        WriteDesign(mine + "/Boat.mivo", "Boat", 92);
        WriteBundle(mine + "/Shapes.mivo", {"Square", "Circle"});
        std::ofstream(mine + "/notes.txt") << "not a design";
        fs::create_directory(mine + "/Sub");
        WriteDesign(mine + "/Sub/Hidden.mivo", "Hidden", 93);
        m_pManager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
        ASSERT_TRUE(m_pManager->Load());
        // Points into the manager's tree, so it is valid only until the tree is cleared or
        // reloaded and must then be fetched again.
        m_pFolder = m_pManager->m_pMyFolder;
        ASSERT_NE(m_pFolder, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first, while its folders and databases still exist, so that a worker
        // still reading is stopped before the fixture takes them away.
        m_pManager.reset();
        ManagersTest::TearDown();
    }
    void WaitForFill() const { mivora_test::WaitForFolderFill(m_pManager.get()); }
    // Title and file of every entry, in the folder's order; bundles are filed as folders.
    static std::vector<std::string> Listing(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> lines;
        // Goes through the files first and then the folders, keeping only bundles from the latter.
        // The plain folder "Sub" is left out that way and does not disturb the counts.
        for (const auto* list : {&folder->m_Files, &folder->m_Folders})
            for (const CQV_MivoFileEntry* file : *list)
                if (list == &folder->m_Files || file->IsBundleFolder())
                    lines.push_back(ManagersTestText(file->m_Title) + "|" + file->m_Path.GetPathString());
        return lines;
    }
    size_t Count() const { return Listing(m_pFolder).size(); }
    std::unique_ptr<CQV_MivoMyLibraryManager_MyLibrary> m_pManager;
    CQV_MivoFileEntry* m_pFolder = nullptr;
};

TEST_F(FolderReadingTest, AFolderFillsInBatchesAndEndsAsTheDirectReadingDoes)
{
    std::vector<size_t> counts;
    // The callback runs after a batch has been filed, so each count is the size of the folder at
    // that moment. The call itself returns at once with the folder marked as partly read.
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder,
                                                        [&] { counts.push_back(Count()); }));
    EXPECT_EQ(m_pManager->GetFolderBeingRead(), m_pFolder);
    EXPECT_TRUE(m_pFolder->m_bPartlyRead);
    WaitForFill();
    EXPECT_FALSE(m_pFolder->m_bPartlyRead);
    ASSERT_GE(counts.size(), 2u);
    // Sorted counts mean that no batch made the folder smaller, and the check below means that it
    // really grew between the first batch and the last.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_LT(counts.front(), counts.back());
    const std::vector<std::string> filled = Listing(m_pFolder);
    // 450 drawings, one of the two Kites, the boat and the bundle.
    EXPECT_EQ(filled.size(), 453u);
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*) FROM files WHERE file_id = 91;"), "1\n");

    m_pFolder->DeleteChildren(1);
    ASSERT_TRUE(m_pManager->LoadFolderFiles(m_pFolder->m_Path, m_pFolder, nullptr, nullptr));
    // Compares titles, paths and order, so the worker must sort as the direct reading does and
    // must also settle on the same one of the two Kites.
    EXPECT_EQ(Listing(m_pFolder), filled);
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*) FROM files WHERE file_id = 91;"), "1\n");
}

TEST_F(FolderReadingTest, StoppingOrFreeingTheFolderWhileItIsReadDropsWhatTheWorkerMade)
{
    // Stopped after the first batch: no more arrive, and reading again adds only the rest.
    size_t arrived = 0;
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; }));
    // Waits a little over two seconds at most and stops at the first batch, while most of the
    // files are still to come.
    for (int i = 0; i < 1000 && arrived == 0; ++i) {
        QApplication::processEvents();
        usleep(2000);
    }
    ASSERT_GE(arrived, 1u);
    m_pManager->StopFolderReading();
    EXPECT_EQ(m_pManager->GetFolderBeingRead(), nullptr);
    const size_t kept = Count();
    const size_t calls = arrived;
    // Runs the loop for about 300 ms more. A batch already queued when the reading was stopped
    // would be delivered here and change one of the two numbers.
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    EXPECT_EQ(Count(), kept);
    EXPECT_EQ(arrived, calls);
    // The mark stays, since the folder does not hold all its files yet; a view can tell from it
    // that reading has to go on.
    EXPECT_TRUE(m_pFolder->m_bPartlyRead);
    // The callback may be left out. The entries already filed must be recognised, or the total
    // would go beyond 453.
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, nullptr));
    WaitForFill();
    EXPECT_EQ(Count(), 453u);

    // The tree freed while the worker reads: what is still on its way is dropped.
    m_pFolder->DeleteChildren(1);
    arrived = 0;
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; }));
    // The loop does not run between the start and the reload, so no batch can have been filed and
    // "arrived" has to stay 0 from here on.
    EXPECT_TRUE(m_pManager->Reload());
    EXPECT_EQ(m_pManager->GetFolderBeingRead(), nullptr);
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    EXPECT_EQ(arrived, 0u);
    // The reload made new folders, so the old pointer is dead and has to be replaced before Count
    // is called.
    m_pFolder = m_pManager->m_pMyFolder;
    ASSERT_NE(m_pFolder, nullptr);
    EXPECT_EQ(Count(), 0u);

    // And the manager destroyed while its worker reads.
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; }));
    // After this m_pFolder points to freed memory and is not used again. The reset in TearDown
    // then finds an empty pointer and does nothing.
    m_pManager.reset();
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    EXPECT_EQ(arrived, 0u);
}

namespace {

// Every file path the folder lists twice or more.
std::vector<std::string> FolderReadingTwice(const CQV_MivoFileEntry* folder)
{
    std::vector<std::string> paths, twice;
    for (const auto* list : {&folder->m_Files, &folder->m_Folders})
        for (const CQV_MivoFileEntry* entry : *list)
            paths.push_back(entry->m_Path.GetPathString());
    // Sorting puts equal paths next to each other, so comparing neighbours is enough. The look at
    // twice.back() reports a path once however often it occurs: a, a, a, b gives just a.
    std::sort(paths.begin(), paths.end());
    for (size_t i = 1; i < paths.size(); ++i)
        if (paths[i] == paths[i - 1] && (twice.empty() || twice.back() != paths[i]))
            twice.push_back(paths[i]);
    return twice;
}

// Runs the loop until the fill has filed some entries (and is not done yet).
void FolderReadingUntilArrived(const size_t& arrived)
{
    // Gives up silently after 2000 rounds, which is about two seconds or more, so the caller has
    // to check the count itself.
    for (int i = 0; i < 2000 && arrived == 0; ++i) {
        QApplication::processEvents();
        usleep(1000);
    }
}

// The results of a search made in steps of the loop; null when it does not end.
CQV_MivoFileEntryFolder* FolderReadingSearchInSteps(CQV_MivoMyLibraryManager& manager, const char* text)
{
    // Stays null if the search does not end within the 10000 rounds below. The caller gets the
    // manager's own results folder and must not delete it.
    CQV_MivoFileEntryFolder* results = nullptr;
    bool done = false;
    manager.StartSearch(CQV_String(text), [&](CQV_MivoFileEntryFolder* found) {
        results = found;
        done = true;
    });
    // The designs the tree lacks are made on a worker: the loop gives it time.
    for (int i = 0; i < 10000 && !done; ++i) {
        QApplication::processEvents();
        if (!done)
            usleep(1000);
    }
    EXPECT_TRUE(done) << "the search did not end";
    return results;
}

} // namespace

TEST_F(FolderReadingTest, AFillStoppedHalfwayLeavesTheRowsOfWhatItFiledWrittenAndTheIndexFree)
{
    size_t arrived = 0;
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; }));
    FolderReadingUntilArrived(arrived);
    ASSERT_GE(arrived, 1u);
    m_pManager->StopFolderReading();
    size_t drawings = 0;
    for (const CQV_MivoFileEntry* entry : m_pFolder->m_Files)
        drawings += entry->m_nKind == FILEENTRY_SVG;
    ASSERT_GT(drawings, 0u);
    // Another program sees exactly the rows of the drawings filed, and may write at once.
    const std::string folder = m_pFolder->m_Path.GetPathString();
    // BEGIN IMMEDIATE asks for the write lock at once and fails while another connection holds it,
    // so an answer shows that the stopped fill has closed its transaction. The count shows that
    // the rows were committed and not rolled back. ROLLBACK leaves the index as it was.
    EXPECT_EQ(Sqlite(IndexFile("Designs"),
                     "BEGIN IMMEDIATE; SELECT count(*) FROM files WHERE type = 'svg' AND path = '" + folder +
                         "'; ROLLBACK;"),
              std::to_string(drawings) + "\n");
}

TEST_F(FolderReadingTest, AProcessKilledInTheMiddleOfAFillLeavesASoundIndex)
{
    // Rows already written before the fill stay; the fill's own rows are written whole or not at all.
    const std::string folder = m_pFolder->m_Path.GetPathString();
    // Writes rows for all 450 drawings without making entries. The next line deletes d200 to d449,
    // which leaves the 200 rows d000 to d199 as the state before the fill.
    ASSERT_TRUE(m_pManager->IndexFolder(m_pFolder->m_Path, false));
    ASSERT_EQ(Sqlite(IndexFile("Designs"), "DELETE FROM files WHERE fname >= 'd200.svg' AND type = 'svg';"), "");
    // The child goes on from this state (the fixture's folders and index) and dies with the fill open.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The fast style only forks, so the child inherits this fixture with its folders and the
    // trimmed index. The threadsafe style would run the test again from the start in a new
    // process. The old value is put back after the check.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child kills itself only when a batch has been filed and the reading is still under way.
    // In any other case it exits with 1, which the expected signal does not match, so the test
    // fails instead of passing without having tested anything.
    EXPECT_EXIT(
        {
            size_t arrived = 0;
            m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; });
            FolderReadingUntilArrived(arrived);
            // Filed entries whose rows are not written yet.
            if (arrived >= 1 && m_pManager->GetFolderBeingRead())
                raise(SIGKILL);
            std::_Exit(1);
        },
        testing::KilledBySignal(SIGKILL), "");
    GTEST_FLAG_SET(death_test_style, style);
    const std::string index = IndexFile("Designs");
    EXPECT_EQ(Sqlite(index, "PRAGMA integrity_check;"), "ok\n");
    // Exactly the 200 rows from before: the killed fill had filed entries, but none of its rows
    // may have been written in part.
    EXPECT_EQ(Sqlite(index, "SELECT count(*) FROM files WHERE type = 'svg' AND path = '" + folder + "';"), "200\n");
    // Filled again, each drawing has one row and one entry.
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, nullptr));
    WaitForFill();
    EXPECT_EQ(Count(), 453u);
    // The total and the number of different names must both be 450. A total above the second
    // number would mean that a drawing got two rows.
    EXPECT_EQ(Sqlite(index, "SELECT count(*), count(DISTINCT fname) FROM files WHERE type = 'svg' AND path = '" +
                                folder + "';"),
              "450|450\n");
}

TEST_F(FolderReadingTest, ASearchWhileTheFolderFillsFilesNoDesignTwice)
{
    // The index knows every design of the folder, so the search finds those not filed yet.
    ASSERT_TRUE(m_pManager->IndexFolder(m_pFolder->m_Path, false));
    size_t arrived = 0;
    ASSERT_TRUE(m_pManager->ReadFolderFilesInBackground(m_pFolder->m_Path, m_pFolder, [&] { ++arrived; }));
    FolderReadingUntilArrived(arrived);
    // The rest of the test says something only if the fill is still going on when the search
    // starts, so a fill that has already ended fails here.
    ASSERT_EQ(m_pManager->GetFolderBeingRead(), m_pFolder);
    CQV_MivoFileEntryFolder* results = FolderReadingSearchInSteps(*m_pManager, "Design 1");
    ASSERT_NE(results, nullptr);
    // "Design 1", "Design 10".."Design 19", "Design 100".."Design 199": 111 titles, some twice.
    EXPECT_GE(results->m_Files.size(), 111u);
    WaitForFill();
    // The search and the fill may both want to file the same drawing. Whichever comes second has
    // to use the entry that is there, so no path may be listed twice.
    EXPECT_EQ(FolderReadingTwice(m_pFolder), std::vector<std::string>{});
    EXPECT_EQ(Count(), 453u);
    const std::string folder = m_pFolder->m_Path.GetPathString();
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*), count(DISTINCT fname) FROM files WHERE type = 'svg' "
                                           "AND path = '" + folder + "';"),
              "450|450\n");
    // The results only refer to entries; each of them must be filed in the folder its file lies
    // in, also those the search made before the fill reached them.
    for (const CQV_MivoFileEntry* entry : results->m_Files)
        EXPECT_EQ(entry->m_pParent, m_pFolder);
}

TEST_F(FolderReadingTest, ChoosingAnotherSearchOrReloadingDropsTheRunningSearch)
{
    ASSERT_TRUE(m_pManager->IndexFolder(m_pFolder->m_Path, false));
    int calls = 0;
    m_pManager->StartSearch(CQV_String("Design"), [&](CQV_MivoFileEntryFolder*) { ++calls; });
    // 450 designs are not made in one step of the loop.
    ASSERT_TRUE(m_pManager->IsSearching());
    // The second search takes the place of the first. The callbacks add 1 and 10, so a wrong total
    // would also tell which of the two was called.
    m_pManager->StartSearch(CQV_String("Design"), [&](CQV_MivoFileEntryFolder*) { calls += 10; });
    ASSERT_TRUE(m_pManager->IsSearching());
    QApplication::processEvents();
    EXPECT_EQ(calls, 0);
    // Dropping a search does not call its callback, neither at once nor in the 50 rounds of the
    // loop below.
    EXPECT_TRUE(m_pManager->Reload());
    EXPECT_FALSE(m_pManager->IsSearching());
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
}

// A design the search makes may take the place of one of the same id it listed
// already: that entry is freed, and the results hold only live entries (sanitizers).
TEST_F(ManagersTest, ADesignASearchMakesInPlaceOfOneItListedLeavesNoFreedEntryInTheResults)
{
    const std::string mine = UserFolder(kMivo_FolderMyDesigns);
    fs::create_directories(mine + "/Read");
    fs::create_directories(mine + "/Unread");
    // Both packages have the id 91, so only one of them can be in the tree. One folder is read and
    // the other only indexed, which makes the search build the second design itself.
    WriteDesign(mine + "/Read/Kite.mivo", "Kite", 91);
    WriteDesign(mine + "/Unread/Kite copy.mivo", "Kite again", 91);
    auto manager = Make<CQV_MivoMyLibraryManager_MyLibrary>();
    ASSERT_TRUE(manager->Load());
    CQV_MivoFileEntry* read = manager->m_pRoot->FindFolderByPath(CQV_Path(mine + "/Read"));
    CQV_MivoFileEntry* unread = manager->m_pRoot->FindFolderByPath(CQV_Path(mine + "/Unread"));
    ASSERT_TRUE(read && unread);
    ASSERT_TRUE(manager->LoadFolderFiles(read->m_Path, read, nullptr, nullptr));
    ASSERT_EQ(read->m_Files.size(), 1u);
    // The unread folder's row comes after the read one's.
    ASSERT_TRUE(manager->IndexFolder(unread->m_Path, false));
    for (bool inSteps : {false, true}) {
        SCOPED_TRACE(inSteps ? "in steps" : "at once");
        if (inSteps) {
            QV_TestQtApp();
            // The first round left the design in the unread folder. Emptying that folder, reading
            // the other again and indexing once more restores the starting state for the search in
            // steps.
            unread->DeleteChildren(1);
            ASSERT_TRUE(manager->LoadFolderFiles(read->m_Path, read, nullptr, nullptr));
            ASSERT_TRUE(manager->IndexFolder(unread->m_Path, false));
        }
        ASSERT_EQ(read->m_Files.size(), 1u);
        CQV_MivoFileEntryFolder* results =
            inSteps ? FolderReadingSearchInSteps(*manager, "Kite") : manager->Search(CQV_String("Kite"));
        ASSERT_NE(results, nullptr);
        // The design of the read folder gave way to the one made.
        EXPECT_TRUE(read->m_Files.empty());
        ASSERT_EQ(unread->m_Files.size(), 1u);
        // One result and not two: the entry listed first was freed when the other took its place,
        // so it must also have been taken out of the results.
        ASSERT_EQ(results->m_Files.size(), 1u);
        EXPECT_EQ(results->m_Files[0], unread->m_Files[0]);
        for (const CQV_MivoFileEntry* entry : results->m_Files)
            EXPECT_EQ(ManagersTestText(entry->m_Title), "Kite again");
    }
}
