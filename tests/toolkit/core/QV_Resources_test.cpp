/*
 * Checks the toolkit's folder, string table, nib and resource lookups by steering them with
 * environment variables. Tests on Texts read a fixed tree of test data through MIVORA_RESOURCES,
 * and tests on Folders get a scratch home with XDG folders inside it. Both fixtures change the
 * environment through ScopedEnv, which puts it back when the fixture object is destroyed. String
 * bundles stay loaded between calls, so a test loads what it needs and the fixture unloads it on
 * both sides. Lookups answer with a bool and fill a path argument, and the tests check both.
 */
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/CQVNS_Path.h"

#include "PathTestDir_p.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kTree = std::string(MIVORA_TEST_DATA) + "/texts";

// Sets environment variables for one test and puts the old values back.
class ScopedEnv
{
public:
    // Copies the old value before setenv runs, because the pointer from getenv may not survive the
    // change. A name set twice gets two records.
    void Set(const char* pName, const std::string& value)
    {
        const char* pOld = getenv(pName);
        m_Saved.push_back({pName, pOld ? pOld : "", pOld != nullptr});
        setenv(pName, value.c_str(), 1);
    }
    void Unset(const char* pName)
    {
        const char* pOld = getenv(pName);
        m_Saved.push_back({pName, pOld ? pOld : "", pOld != nullptr});
        unsetenv(pName);
    }
    ~ScopedEnv()
    {
        // Runs newest first, so the oldest record of a name is applied last. When Texts sets
        // MIVORA_RESOURCES and the test sets it again, the first step brings back kTree and the
        // second the value from before the test.
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->bHad)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved
    {
        std::string name;
        std::string value;
        // Tells a variable that was set to an empty string from one that was absent, since value
        // is empty in both cases.
        bool bHad;
    };
    std::vector<Saved> m_Saved;
};

// The bundles are loaded and unloaded through free functions without a handle, so a table left by
// one test would answer in the next one.
class Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.Set("MIVORA_RESOURCES", kTree);
        QV_UnloadLanguageBundle();
        QV_UnloadDefaultStringBundle();
    }
    void TearDown() override
    {
        // Runs before m_Env is destroyed, so MIVORA_RESOURCES still has the test's value while the
        // bundles are unloaded.
        QV_UnloadLanguageBundle();
        QV_UnloadDefaultStringBundle();
    }
    ScopedEnv m_Env;
};

// A fresh home with its own XDG folders for each test.
class Folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.Set("HOME", m_Dir / "home");
        m_Env.Set("XDG_CACHE_HOME", m_Dir / "cache");
        m_Env.Set("XDG_DATA_HOME", m_Dir / "data");
        m_Env.Set("XDG_CONFIG_HOME", m_Dir / "config");
        // Only the home folder is made here. The data and cache folders are left out so that tests
        // can see the lookups create them.
        fs::create_directories(m_Dir / "home");
    }
    // Must stay above m_Env: members are destroyed in reverse order, so the variables are restored
    // before this object goes.
    PathTestDir m_Dir;
    ScopedEnv m_Env;
};

std::string Text(unsigned long nId)
{
    return CQV_String(nId).GetString();
}

} // namespace

// The codes do not follow the order of the indexes: 2 gives -32763 and 3 gives -32764. Indexes
// outside 0 to 4, here 7 and -1, get the code of index 2.
TEST(QV_Resources, DomainCodes)
{
    struct Case
    {
        int index;
        int code;
    } cases[] = {{0, -32766}, {1, -32765}, {2, -32763}, {3, -32764}, {4, -32762}, {7, -32763}, {-1, -32763}};
    for (const Case& c : cases)
        EXPECT_EQ(QV_GetDomainCode(c.index), c.code) << c.index;
}

TEST_F(Folders, AppSupportIsTheDataFolderOfTheApplication)
{
    CQV_Path p;
    EXPECT_TRUE(QV_GetAppSupportFilePath(&p, "Folder/x.xml", 2));
    EXPECT_EQ(p.GetPathString(), m_Dir / "data/Mivora/Folder/x.xml");
    // The folder did not exist before, so the path lookup itself has to create it.
    EXPECT_TRUE(fs::is_directory(m_Dir / "data/Mivora"));
    EXPECT_EQ(QV_GetTempFolderStatus(), 0);
    EXPECT_TRUE(QV_GetAppSupportFolderPath(&p, 9)); // unknown domains are the user's
    EXPECT_EQ(p.GetPathString(), m_Dir / "data/Mivora");
}

TEST_F(Folders, DesktopAndDocumentsFollowUserDirs)
{
    // Names only the desktop, so one file covers both cases: the desktop comes from the entry with
    // $HOME expanded, and the documents folder, which has no entry, falls back to Documents in the
    // home folder.
    m_Dir.Write("config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    CQV_Path p;
    EXPECT_TRUE(QV_GetDesktopFilePath(&p, "a.svg"));
    EXPECT_EQ(p.GetPathString(), m_Dir / "home/Schreibtisch/a.svg");
    EXPECT_TRUE(QV_GetDesktopFolderPath(&p));
    EXPECT_EQ(p.GetPathString(), m_Dir / "home/Schreibtisch");
    EXPECT_TRUE(QV_GetDocumentsFolderPath(&p));
    EXPECT_EQ(p.GetPathString(), m_Dir / "home/Documents");
    EXPECT_TRUE(fs::is_directory(m_Dir / "home/Documents"));
    EXPECT_TRUE(QV_GetDocumentsFilePath(&p, "d.vesk"));
    EXPECT_EQ(p.GetPathString(), m_Dir / "home/Documents/d.vesk");
    // The general lookup with the documents code must agree with the named documents call above.
    EXPECT_TRUE(QV_GetSpecialFolderFilePath(&p, "x", kQV_FolderDocuments, kQV_DomainUser));
    EXPECT_EQ(p.GetPathString(), m_Dir / "home/Documents/x");
    CQVNS_Path object;
    EXPECT_EQ(object.GetDocumentsPathString(), m_Dir / "home/Documents");
}

TEST_F(Folders, TemporaryFolderIsPrivate)
{
    CQV_Path p;
    EXPECT_TRUE(QV_GetTempFolderPath(&p));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp");
    struct stat st;
    ASSERT_EQ(stat(p.GetPathText(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder left readable by others is closed again.
    chmod(p.GetPathText(), 0755);
    EXPECT_TRUE(QV_GetTempFolderPath(&p));
    ASSERT_EQ(stat(p.GetPathText(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_TRUE(QV_CreateAppTempFolder("run"));
    EXPECT_TRUE(fs::is_directory(m_Dir / "cache/Mivora/temp/run"));
    // A folder that is already there counts as success.
    EXPECT_TRUE(QV_CreateAppTempFolder("run"));
    // The last argument picks the folder: true puts the name into the sub-folder run, false
    // directly into temp.
    EXPECT_TRUE(QV_GetTempFilePath(&p, "undo1", true));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp/run/undo1");
    EXPECT_TRUE(QV_GetTempFilePath(&p, "x", false));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp/x");
    EXPECT_TRUE(QV_GetAppTempFolderPath(&p));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp/run");
    // Makes the folder non-empty, so the delete has to remove contents as well as the folder.
    m_Dir.Write("cache/Mivora/temp/run/f", "1");
    EXPECT_TRUE(QV_DeleteAppTempFolder());
    EXPECT_FALSE(fs::exists(m_Dir / "cache/Mivora/temp/run"));
    EXPECT_TRUE(fs::exists(m_Dir / "cache/Mivora/temp"));
    EXPECT_EQ(CQVNS_Path().GetTempPathString(), m_Dir / "cache/Mivora/temp");
}

// Regression: with no sub-folder name recorded, deleting the application's
// temporary folder removed the whole temporary folder.
TEST_F(Folders, DeleteAppTempFolderWithoutNameDeletesNothing)
{
    QV_CreateAppTempFolder("");
    m_Dir.Write("cache/Mivora/temp/keep", "1");
    // Having no sub-folder to delete is a success, not an error.
    EXPECT_TRUE(QV_DeleteAppTempFolder());
    EXPECT_TRUE(fs::exists(m_Dir / "cache/Mivora/temp/keep"));
    CQV_Path p;
    // Asks for the application's sub-folder, but with no name recorded the file lands directly in
    // temp.
    EXPECT_TRUE(QV_GetTempFilePath(&p, "x", true));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp/x");
}

// Regression: QV_CreateAppTempFolder("..") then QV_DeleteAppTempFolder() deleted
// the whole application cache folder, and file names could point outside.
TEST_F(Folders, TempNamesStayInsideTheTemporaryFolder)
{
    // One file guards each level: resolving ".." on delete would lose the first, and resolving "."
    // would lose the second.
    m_Dir.Write("cache/Mivora/keep", "1");
    m_Dir.Write("cache/Mivora/temp/keep", "1");
    for (const char* name : {"..", ".", "a/b", "../x", "/abs"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QV_CreateAppTempFolder(name));
        // Succeeds because the refused name was not recorded, which leaves nothing to delete.
        EXPECT_TRUE(QV_DeleteAppTempFolder());
        EXPECT_TRUE(fs::exists(m_Dir / "cache/Mivora/keep"));
        EXPECT_TRUE(fs::exists(m_Dir / "cache/Mivora/temp/keep"));
        CQV_Path p;
        EXPECT_FALSE(QV_GetTempFilePath(&p, name, false));
        // A refused name is not put into the path at all, unlike the bare name that stays after a
        // failed folder lookup.
        EXPECT_EQ(p.GetPathString(), "");
    }
    CQV_Path p;
    EXPECT_FALSE(QV_GetTempFilePath(&p, "", true));
    EXPECT_FALSE(QV_GetTempFilePath(&p, nullptr, true));
    // Two leading dots are fine in a longer name, so the check cannot be a simple prefix test.
    EXPECT_TRUE(QV_GetTempFilePath(&p, "..name", false));
    EXPECT_EQ(p.GetPathString(), m_Dir / "cache/Mivora/temp/..name");
}

TEST_F(Folders, FailedLookupLeavesOnlyTheNameAndAStatus)
{
    // A regular file in place of the cache root makes creating folders below it fail whatever
    // rights the test runs with.
    m_Dir.Write("blocked", "a file where a folder should be");
    m_Env.Set("XDG_CACHE_HOME", m_Dir / "blocked");
    // Starts with other text, so the check below shows that the old path is replaced even on
    // failure.
    CQV_Path p("/old");
    EXPECT_FALSE(QV_GetTempFilePath(&p, "name", false));
    EXPECT_EQ(p.GetPathString(), "name");
    EXPECT_NE(QV_GetTempFolderStatus(), 0);

    EXPECT_FALSE(QV_GetSpecialFolderFilePath(&p, "n", QV_FourCharCode('z', 'z', 'z', 'z'), 2));
    EXPECT_EQ(p.GetPathString(), "n");
    EXPECT_NE(QV_GetTempFolderStatus(), 0);
}

TEST_F(Texts, NothingLoadedGivesNoText)
{
    EXPECT_EQ(Text(100), "");
    CQV_String s("was");
    EXPECT_FALSE(s.LoadString(100));
    // A failed load leaves the string's earlier text alone.
    EXPECT_STREQ(s.GetString(), "was");
    EXPECT_EQ(QV_GetResourceLocation(), nullptr);
    CQV_Path nib;
    // The location is null at this point, so this also covers a nib search without any location.
    EXPECT_FALSE(QV_FindNibFile(QV_GetResourceLocation(), "Sample", &nib));
}

TEST_F(Texts, EnglishTableAndUnknownIds)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    EXPECT_EQ(Text(100), "Hello");
    // Once a table is loaded, an unknown id reads as its own digits. Without a table the text is
    // empty, as NothingLoadedGivesNoText checks.
    EXPECT_EQ(Text(1234), "1234");
    EXPECT_EQ(Text(104), "Line\nTwo \"q\" \xC3\xA9\\");
    EXPECT_EQ(Text(0xFFFFFFFFul), "Minus one"); // the id's low 32 bits, signed
    // The English table is kept apart from the language bundle, so loading it does not set a
    // language.
    EXPECT_EQ(QV_GetLanguageBundle(), nullptr);
}

TEST_F(Texts, LanguageTableFallsBackToEnglish)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(kTree + "/ui/fr")));
    ASSERT_NE(QV_GetLanguageBundle(), nullptr);
    EXPECT_STREQ(QV_GetLanguageBundle(), "fr");
    // Lookup goes from the language table to the English one and then to the digits of the id. A
    // translation that merely repeats its key counts as missing, so id 102 gives the English
    // "Case".
    struct Case
    {
        const char* name;
        unsigned long id;
        // The text for id 103 is written as two literals because a hex escape takes every hex
        // digit after it: in one piece, the escape for A7 would swallow the "a" of "ais".
        const char* expected;
    } cases[] = {
        {"translated", 100, "Bonjour"},
        {"only in the language", 103, "Seulement en fran\xC3\xA7" "ais"},
        {"missing from the language", 101, "Only English"},
        {"the key itself: English", 102, "Case"},
        {"unknown to both", 1234, "1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.id), c.expected) << c.name;

    EXPECT_TRUE(QV_UnloadLanguageBundle());
    EXPECT_EQ(Text(100), "Hello");
    EXPECT_EQ(QV_GetLanguageBundle(), nullptr);
}

TEST_F(Texts, LanguageFolderByItsBundleName)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    EXPECT_TRUE(QV_LoadLanguageBundle(CQV_Path(kTree + "/fr.lproj")));
    EXPECT_EQ(Text(100), "Bonjour");
    ASSERT_NE(QV_GetResourceLocation(), nullptr);
    // The path passed in ended in fr.lproj, yet the location is ui/fr: the language comes from the
    // bundle's name and the folder from the resource tree.
    EXPECT_EQ(QV_GetResourceLocation()->m_pFolder->GetPathString(), kTree + "/ui/fr");
    // A language that is not there changes nothing.
    EXPECT_FALSE(QV_LoadLanguageBundle(CQV_Path(kTree + "/xx.lproj")));
    EXPECT_FALSE(QV_LoadLanguageBundle(CQV_Path(kTree + "/ui/missing")));
    EXPECT_EQ(Text(100), "Bonjour");
}

TEST_F(Texts, LocalizedHolderAndBuffer)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    CQV_CFString hello(100ul);
    EXPECT_EQ(hello.GetStdString(), "Hello");
    // The holder stays empty for an unknown id, where CQV_String gives the digits. The comparison
    // with the key is by number, so the text "0200" for id 200 counts as no text too.
    CQV_CFString unknown(1234ul);
    EXPECT_TRUE(unknown.IsEmpty());
    CQV_CFString sameNumber(200ul); // "0200" equals its key numerically
    EXPECT_TRUE(sameNumber.IsEmpty());

    char buf[16];
    EXPECT_TRUE(QV_LoadStringToBuffer(100, buf, sizeof buf));
    EXPECT_STREQ(buf, "Hello");
    // "Hello" takes six bytes with its terminating zero, so a buffer of five is refused instead of
    // getting a shortened text.
    EXPECT_FALSE(QV_LoadStringToBuffer(100, buf, 5));
    // The buffer form follows CQV_String, not the holder: an unknown id succeeds and gives the
    // digits.
    EXPECT_TRUE(QV_LoadStringToBuffer(1234, buf, sizeof buf));
    EXPECT_STREQ(buf, "1234");
}

TEST_F(Texts, BrokenTableIsRefusedAndKeepsTheLoadedOne)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    PathTestDir dir;
    dir.Write("strings/en.strings", "\"1\" = \"unterminated;\n");
    m_Env.Set("MIVORA_RESOURCES", dir.Root());
    EXPECT_FALSE(QV_LoadDefaultStringBundle());
    // The loaded table may be replaced only after the new one has been read without error.
    EXPECT_EQ(Text(100), "Hello");
    // The first entry lacks its semicolon.
    dir.Write("strings/en.strings", "\"1\" = \"a\" \"2\" = \"b\";\n");
    EXPECT_FALSE(QV_LoadDefaultStringBundle());
    // The byte FF cannot occur in UTF-8, so the table is refused for its encoding although its
    // syntax is right.
    dir.Write("strings/en.strings", "\"1\" = \"\xFF\";\n");
    EXPECT_FALSE(QV_LoadDefaultStringBundle());
    dir.Write("strings/en.strings", "/* never closed");
    EXPECT_FALSE(QV_LoadDefaultStringBundle());
}

// A start of the program reads its table again: a table whose text changed between
// two loads gives the new texts, and the old text written back gives the old ones.
TEST_F(Texts, ReloadedTableGivesTheTextsTheFileHoldsNow)
{
    PathTestDir dir;
    m_Env.Set("MIVORA_RESOURCES", dir.Root());
    // "Hello" and "Jello" give files of equal size, written in quick succession, so a reload that
    // judged a change by size alone would return the old text.
    const struct {
        const char* name;
        const char* file;
        unsigned long id;
        const char* text;
    } loads[] = {{"first", "\"1\" = \"Hello\";\n", 1, "Hello"},
                 {"same size", "\"1\" = \"Jello\";\n", 1, "Jello"},
                 {"first again", "\"1\" = \"Hello\";\n", 1, "Hello"},
                 {"a second id", "\"1\" = \"Hello\";\n\"2\" = \"World\";\n", 2, "World"}};
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        dir.Write("strings/en.strings", load.file);
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        EXPECT_EQ(Text(load.id), load.text);
    }
}

TEST_F(Texts, NibFilesWithEnglishFallback)
{
    ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(kTree + "/ui/fr")));
    CQV_Path nib;
    // The .nib ending is replaced by .ui, and a name without an ending, as in the next search,
    // works as well.
    EXPECT_TRUE(QV_FindNibFile(QV_GetResourceLocation(), "Translated.nib", &nib));
    EXPECT_EQ(nib.GetPathString(), kTree + "/ui/fr/Translated.ui");
    EXPECT_TRUE(QV_FindNibFile(QV_GetResourceLocation(), "Sample", &nib));
    // The French folder has no such file, so the search goes on to ui/en.
    EXPECT_EQ(nib.GetPathString(), kTree + "/ui/en/Sample.ui");
    EXPECT_FALSE(QV_FindNibFile(QV_GetResourceLocation(), "Missing", &nib));
    // A location without a folder finds nothing, not even the English Sample that the search above
    // reached.
    QV_RESOURCE_LOCATION empty;
    EXPECT_FALSE(QV_FindNibFile(&empty, "Sample", &nib));
}

TEST_F(Texts, BundlePaths)
{
    CQV_Path p("unchanged");
    EXPECT_TRUE(QV_GetBundleResourcePath(&p));
    EXPECT_EQ(p.GetPathString(), kTree);
    // The bundle and its resource folder are the same folder here, and the bundle's parent is the
    // test data folder.
    EXPECT_TRUE(QV_GetBundlePath(&p));
    EXPECT_EQ(p.GetPathString(), kTree);
    EXPECT_TRUE(QV_GetBundleFolderPath(&p));
    EXPECT_EQ(p.GetPathString(), std::string(MIVORA_TEST_DATA));
    EXPECT_TRUE(QV_GetApplicationFolderPath(&p, "x"));
    EXPECT_EQ(p.GetPathString(), std::string(MIVORA_TEST_DATA) + "/x");
    EXPECT_TRUE(QV_GetBundleResourceURLPath(&p, "nested.txt"));
    // The bare name is found inside the images folder.
    EXPECT_EQ(p.GetPathString(), kTree + "/images/nested.txt");
    EXPECT_TRUE(QV_GetBundleResourceURLPath(&p, "ui"));
    // A folder is answered with a slash at its end, a file without one.
    EXPECT_EQ(p.GetPathString(), kTree + "/ui/");
    EXPECT_FALSE(QV_GetBundleResourceURLPath(&p, "absent.png"));
    CQVNS_Path object;
    EXPECT_EQ(object.GetResourcePathString(), kTree);
}

TEST_F(Texts, SourceTreeResourcesWithoutTheVariable)
{
    m_Env.Unset("MIVORA_RESOURCES");
    CQV_Path p;
    QV_GetBundleResourcePath(&p);
    EXPECT_EQ(p.GetPathString(), std::string(MIVORA_SOURCE_DIR) + "/resources");
    // Also proves that the English table in the source tree can be read.
    EXPECT_TRUE(QV_LoadDefaultStringBundle());
}

TEST_F(Texts, ResourceFiles)
{
    // No folder is set in this location, so the files are found through MIVORA_RESOURCES.
    QV_RESOURCE_LOCATION location;
    QV_RESOURCE_DATA data;
    EXPECT_TRUE(QV_LoadResource(&location, "svg", "zing_left.svg", &data));
    ASSERT_NE(QV_GetResourceData(&data), nullptr);
    // Built from pointer and size, so the check does not rely on a terminating zero. The text is
    // six characters and a line feed, hence the 7 below.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.m_pData), data.m_nSize), "<svg/>\n");
    EXPECT_FALSE(QV_LoadResource(&location, "svg", "missing.svg", &data));
    EXPECT_EQ(data.m_nSize, 7u); // the earlier bytes stay
    EXPECT_FALSE(QV_LoadResource(&location, "txt", "../texts/zing_left.svg", &data));
    // The frame pictures' loader reads the same files the same way.
    QV_RESOURCE_FILE loader;
    EXPECT_EQ(loader.m_pPath, nullptr);
    QV_RESOURCE_DATA picture;
    EXPECT_TRUE(QV_LoadResourceFile(&loader, "svg", "zing_left.svg", &picture));
    EXPECT_EQ(picture.m_nSize, 7u);
    EXPECT_FALSE(QV_LoadResourceFile(&loader, "svg", "missing.svg", &picture));
    EXPECT_EQ(picture.m_nSize, 7u);
    EXPECT_FALSE(QV_LoadResourceFile(&loader, "svg", "../texts/zing_left.svg", &picture));
    EXPECT_TRUE(QV_LockResource(&data));
    EXPECT_TRUE(QV_UnlockResource(&data));
    EXPECT_TRUE(QV_FreeResource(&data));
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(data.m_nSize, 0u);
    // The test keeps no pointer to this array, so from here on only data refers to it.
    QV_SetResourceData(&data, new unsigned char[3]{1, 2, 3}, 3);
    EXPECT_EQ(data.m_nSize, 3u);
    location.m_pFolder = new CQV_Path("/x");
    EXPECT_TRUE(QV_CloseResourceLocation(&location));
    EXPECT_EQ(location.m_pFolder, nullptr);
    EXPECT_EQ(QV_LoadMainResourceFile(), 0);
    void* pHandle = nullptr;
    EXPECT_EQ(QV_GetResource("PICT", 1, &pHandle), 0); // no such picture
    EXPECT_EQ(pHandle, nullptr);
    // A failed lookup leaves null, and releasing null is accepted, so a caller can release without
    // checking.
    EXPECT_TRUE(QV_ReleaseResource(pHandle));
    EXPECT_EQ(QV_GetDefaultResourceLocation(), nullptr);
}

TEST_F(Texts, ResourceStorePictures)
{
    // The pictures are looked up in the source tree's resources, not in the test data.
    m_Env.Unset("MIVORA_RESOURCES");
    struct Case
    {
        const char* name;
        const char* type;
        long id;
        bool found;
    };
    const Case cases[] = {
        {"splash fallback picture", "GfXX", 130, true},
        {"unknown id", "GfXX", 131, false},
        {"unknown type", "PICT", 130, false},
        {"type naming another folder", "../x", 130, false},
        {"type of the wrong length", "GfX", 130, false},
        {"negative id", "GfXX", -130, false},
        {"no type", nullptr, 130, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that is never dereferenced. Since it is not null, a null afterwards proves that
        // the failing call wrote to the handle.
        void* pHandle = reinterpret_cast<void*>(1);
        const long size = QV_GetResource(c.type, c.id, &pHandle);
        if (c.found) {
            ASSERT_NE(pHandle, nullptr);
            // The handle points to a QV_RESOURCE_DATA, and the returned size must match the one
            // stored in it.
            auto* pData = static_cast<QV_RESOURCE_DATA*>(pHandle);
            EXPECT_EQ(size_t(size), pData->m_nSize);
            // Stops the test before the comparison below could read past a short block. A PNG
            // signature is eight bytes long, and the first four are compared.
            ASSERT_GE(pData->m_nSize, 8u);
            EXPECT_EQ(std::memcmp(QV_GetResourceData(pData), "\x89PNG", 4), 0);
        } else {
            EXPECT_EQ(size, 0);
            EXPECT_EQ(pHandle, nullptr);
        }
        EXPECT_TRUE(QV_ReleaseResource(pHandle));
    }
    // Without a place for the handle the call returns 0, even for a picture that exists.
    EXPECT_EQ(QV_GetResource("GfXX", 130, nullptr), 0);
}
