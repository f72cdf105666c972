#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "tests/support/TestTempDir.h"

namespace {

bool IsFolder(const CQV_Path& path)
{
    return std::filesystem::is_directory(path.GetPathString());
}

TEST(AppContextTest, RegistryFindsAndReusesContexts)
{
    // The first registration answers for the null owner from then on.
    static const char ownerA = 0, ownerB = 0;
    MIVO_APP_CONTEXT* a = Mivo_CreateAppContext(&ownerA);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(Mivo_GetAppContext(nullptr), nullptr);
    MIVO_APP_CONTEXT* b = Mivo_CreateAppContext(&ownerB);
    EXPECT_NE(a, b);
    EXPECT_EQ(Mivo_GetCurrentAppContext(), b);
    EXPECT_EQ(Mivo_CreateAppContext(&ownerA), a);
    EXPECT_EQ(Mivo_GetCurrentAppContext(), a);
    EXPECT_EQ(Mivo_GetAppContext(&ownerB), b);
    static const char stranger = 0;
    EXPECT_EQ(Mivo_GetAppContext(&stranger), nullptr);
    EXPECT_EQ(Mivo_GetMainAppContext(), Mivo_GetMainAppContext());
    EXPECT_NE(a->folders[kMivo_FolderAssets].GetPathString().find("Assets"), std::string::npos);
}

TEST(AppContextTest, FoldersAreCreatedUnderTheUserFolder)
{
    mivora_test::TempDir home;
    MIVO_APP_CONTEXT context;
    const CQV_Path user(home.File("data/Orvane"));
    Mivo_FillAppContext(&context, user, CQV_Path(home.File("tmp")), CQV_Path("/opt/mivora"), user);
    ASSERT_TRUE(Mivo_CreateAppFolders(&context));
    const struct {
        int number;
        const char* relative;
    } cases[] = {{kMivo_FolderAssets, "data/Orvane/Assets"},
                 {kMivo_FolderLogs, "data/Orvane/Logs"},
                 {kMivo_FolderMyProjects, "data/Orvane/My Projects"},
                 {kMivo_FolderRecovery, "data/Orvane/Recovery"},
                 {kMivo_FolderPrefs, "data/Orvane/Data/PEXA3/Prefs"},
                 {kMivo_FolderFavorites, "data/Orvane/Data/Favorites"},
                 {kMivo_FolderDeviceTest, "tmp/dtest"},
                 {kMivo_FolderCutPlugins, "data/Orvane/CutPlugins"}};
    for (const auto& c : cases) {
        EXPECT_EQ(context.folders[c.number].GetPathString(), home.File(c.relative)) << c.relative;
        EXPECT_TRUE(IsFolder(context.folders[c.number])) << c.relative;
    }
    // Palettes and mats are only named, never made here.
    EXPECT_FALSE(IsFolder(context.folders[kMivo_FolderPalettes]));
    CQV_Path library;
    ASSERT_TRUE(Mivo_GetLibraryFolder(&context, &library));
    EXPECT_EQ(library.GetPathString(), "/opt/mivora/Library");
}

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(AppContextTest, DatabasesLiveInTheDataHomeAndAnOldLibraryIsMovedThere)
{
    const struct {
        const char* name;
        bool newHasDesigns;  // the data home holds a Designs.dat of its own already
    } cases[] = {{"data home empty", false}, {"data home in use", true}};
    for (const auto& c : cases) {
        mivora_test::TempDir home;
        const std::string documents = home.File("Documents/Orvane");
        const std::string dataHome = home.File("share/Orvane");
        std::filesystem::create_directories(documents + "/Data/Favorites");
        std::ofstream(documents + "/Data/Designs.dat") << "old designs";
        std::ofstream(documents + "/Data/Favorites/Library.dat") << "old favourites";
        if (c.newHasDesigns) {
            std::filesystem::create_directories(dataHome + "/Data");
            std::ofstream(dataHome + "/Data/Designs.dat") << "new designs";
        }
        MIVO_APP_CONTEXT context;
        Mivo_FillAppContext(&context, CQV_Path(documents), CQV_Path(home.File("tmp")), CQV_Path("/opt/mivora"),
                            CQV_Path(dataHome));
        EXPECT_EQ(context.folders[kMivo_FolderData].GetPathString(), dataHome + "/Data") << c.name;
        EXPECT_EQ(context.folders[kMivo_FolderFavorites].GetPathString(), dataHome + "/Data/Favorites") << c.name;
        ASSERT_TRUE(Mivo_CreateAppFolders(&context)) << c.name;
        EXPECT_EQ(ReadAll(dataHome + "/Data/Favorites/Library.dat"), "old favourites") << c.name;
        if (c.newHasDesigns) {
            // Neither file is overwritten: the old one stays where it was.
            EXPECT_EQ(ReadAll(dataHome + "/Data/Designs.dat"), "new designs") << c.name;
            EXPECT_EQ(ReadAll(documents + "/Data/Designs.dat"), "old designs") << c.name;
            EXPECT_FALSE(std::filesystem::exists(documents + "/Data/Favorites")) << c.name;
        } else {
            EXPECT_EQ(ReadAll(dataHome + "/Data/Designs.dat"), "old designs") << c.name;
            EXPECT_FALSE(std::filesystem::exists(documents + "/Data")) << c.name;
        }
    }
}

TEST(AppContextTest, UserFolderThatCannotExistStopsAtOnce)
{
    mivora_test::TempDir home;
    std::ofstream(home.File("plain")) << "x";
    MIVO_APP_CONTEXT context;
    const CQV_Path user(home.File("plain/Orvane"));
    Mivo_FillAppContext(&context, CQV_Path(home.File("plain/Orvane")), CQV_Path(home.File("tmp")), CQV_Path(""), user);
    context.folders[kMivo_FolderAssets].SetPath(home.File("assets"));
    EXPECT_FALSE(Mivo_CreateAppFolders(&context));
    EXPECT_TRUE(IsFolder(CQV_Path(home.File("tmp/dtest"))));
    EXPECT_EQ(context.folders[kMivo_FolderLogs].GetPathString(), "");
}

TEST(AppContextTest, EmptyingAssetsKeepsSubFolders)
{
    mivora_test::TempDir assets;
    std::ofstream(assets.File("a.png")) << "x";
    std::filesystem::create_directory(assets.File("keep"));
    std::ofstream(assets.File("keep/b.png")) << "x";
    Mivo_EmptyAssetsFolder(CQV_Path(assets.path));
    EXPECT_FALSE(std::filesystem::exists(assets.File("a.png")));
    EXPECT_TRUE(std::filesystem::exists(assets.File("keep/b.png")));
}

} // namespace
