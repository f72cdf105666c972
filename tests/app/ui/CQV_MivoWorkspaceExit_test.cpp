/*
 * Runs the workspace's exit sequence and checks what it leaves behind: the settings it stores, the
 * open documents, the temporary and undo folders, and the private assets folder. Most tests
 * prepare state, call Exit() and then load the settings into a fresh object or look at the disk,
 * so they see what was written and not what is still in memory. The application settings and the
 * app context are shared by the whole process, so a test that depends on a value there sets it
 * first. Exit() returns false when the user cancels the save prompt and true otherwise, even when
 * called again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

namespace {

class WorkspaceExit : public ::testing::Test {
protected:
    // Runs before each test. The settings object outlives a single test, so the values that exit
    // reads or changes are put back to a known start here.
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        if (!std::getenv("MIVORA_RESOURCES")) {
            // The resources folder is derived from the test data path by cutting at the last
            // "/tests/": "/src/tests/data" gives "/src/resources". A value already in the
            // environment wins, so this happens at most once per process.
            const std::string data = MIVORA_TEST_DATA;
            setenv("MIVORA_RESOURCES", (data.substr(0, data.rfind("/tests/")) + "/resources").c_str(), 1);
        }
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        settings.m_bRecoverCrash = true;
        settings.m_nLastMatUnits = 0;
        settings.m_bLastMatOrientation = true;
        settings.m_RecentProjects.Clear();
    }
    // A new project in the units and orientation, modified once.
    CQV_MivoData* NewProject(int units, int orientation)
    {
        m_Workspace.ShowNewProjectDialog();
        CQV_MivoData* document = m_Workspace.GetCurrentData();
        document->m_Units = units;
        document->m_Orientation = orientation;
        document->SetMatSizeRaw(12000, 24000);
        // The added undo action is what makes the project count as modified; exit then asks
        // whether to save it.
        m_Workspace.AddUndoAction(m_Workspace.NewUndoAction(4010, 0), 0);
        return document;
    }

    // Members are destroyed in reverse order, so the workspace is gone before the user folders
    // object it ran under.
    mivora_test::ScopedUserFolders m_UserFolders;
    mivora_test::TestWorkspace m_Workspace;
    mivora_test::ScriptedMessageBoxes m_Boxes;
};

TEST_F(WorkspaceExit, StoresTheSessionAndWritesTheSettings)
{
    struct Case {
        const char* name;
        int units;
        int orientation;
        long storedUnits;
        // The stored flag is the inverse of the document's number: orientation 0 is stored as
        // true, 1 as false.
        bool storedOrientation;
    };
    const Case cases[] = {
        {"centimetres, vertical", 2, 1, 2, false},
        {"millimetres, horizontal", 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own workspace, because the exit sequence runs only once per
        // workspace.
        mivora_test::TestWorkspace workspace;
        workspace.ShowNewProjectDialog();
        CQV_MivoData* document = workspace.GetCurrentData();
        document->m_Units = c.units;
        document->m_Orientation = c.orientation;
        document->SetMatSizeRaw(12000, 24000);
        workspace.AddUndoAction(workspace.NewUndoAction(4010, 0), 0);
        Mivo_GetCurrentAppearance().m_FillColor = CQV_Color(1.0, 0.0, 1.0);
        // Set again for every case, so that the false read back below comes from this exit and not
        // from the previous case.
        Mivo_GetAppSettings().m_bRecoverCrash = true;

        // One answer for the one save prompt: No drops the changes and lets the exit go on.
        m_Boxes.Queue({QV_RESULT_NO});
        ASSERT_TRUE(workspace.Exit());
        EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 0);

        CQV_MivoAppSettings stored;
        ASSERT_TRUE(Mivo_LoadSettings(&stored));
        EXPECT_FALSE(stored.m_bRecoverCrash);
        EXPECT_EQ(stored.m_nLastMatUnits, c.storedUnits);
        EXPECT_EQ(stored.m_bLastMatOrientation, c.storedOrientation);
        // The mat size is stored at a tenth of the raw value: 12000 becomes 1200 and 24000 becomes
        // 2400.
        EXPECT_EQ(stored.m_nLastMatXu, 1200);
        EXPECT_EQ(stored.m_nLastMatYu, 2400);
        EXPECT_EQ(stored.m_clrLastFillcolor, CQV_Color(1.0, 0.0, 1.0));
        // The sequence runs once; a second quit has nothing left to do.
        EXPECT_TRUE(workspace.Exit());
    }
}

TEST_F(WorkspaceExit, CancelledSavePromptStoresNothing)
{
    NewProject(2, 1);
    m_Boxes.Queue({QV_RESULT_NOT});
    EXPECT_FALSE(m_Workspace.Exit());
    EXPECT_EQ(m_Workspace.GetDataList()->GetDocumentCount(), 1);
    EXPECT_TRUE(Mivo_GetAppSettings().m_bRecoverCrash);
    EXPECT_EQ(Mivo_GetAppSettings().m_nLastMatUnits, 0);
    CQV_MivoAppSettings stored;
    // Preset to true and loaded without checking the result, since there may be nothing to load.
    // Only a false written by the exit can make the check fail.
    stored.m_bRecoverCrash = true;
    Mivo_LoadSettings(&stored);
    EXPECT_TRUE(stored.m_bRecoverCrash) << "no settings were written";
}

TEST_F(WorkspaceExit, NoOpenProjectKeepsTheStoredMatValues)
{
    // Values that differ from the fixture's start, so finding them again shows that exit wrote the
    // settings without replacing the mat values.
    Mivo_GetAppSettings().m_nLastMatUnits = 2;
    Mivo_GetAppSettings().m_nLastMatXu = 777;
    EXPECT_TRUE(m_Workspace.Exit());
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    CQV_MivoAppSettings stored;
    ASSERT_TRUE(Mivo_LoadSettings(&stored));
    EXPECT_EQ(stored.m_nLastMatUnits, 2);
    EXPECT_EQ(stored.m_nLastMatXu, 777);
}

TEST_F(WorkspaceExit, StoresTheTraceModeAndTheLibraryWindowState)
{
    struct Case {
        const char* name;
        int mode;
        long stored;
    };
    // Mode 3 (the pixel hull) is not one the trace window offers: the setting stays.
    const Case cases[] = {{"colours", 1, 1}, {"one colour", 2, 2}, {"pixel hull", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TestWorkspace workspace;
        CQV_MivoMyLibraryDialog library(&workspace);
        workspace.m_pLibraryWindow = &library;
        workspace.m_TraceSettings.SetMode(c.mode);
        // The baseline for the third case: mode 3 is not taken over, so this 0 is what must be
        // read back.
        Mivo_GetAppSettings().m_nTraceM = 0;
        ASSERT_TRUE(workspace.Exit());
        EXPECT_EQ(library.m_nStateStores, 1);
        CQV_MivoAppSettings stored;
        ASSERT_TRUE(Mivo_LoadSettings(&stored));
        EXPECT_EQ(stored.m_nTraceM, c.stored);
    }
}

TEST_F(WorkspaceExit, KeepsTheUndoFolderOfARunningInstance)
{
    // Each subfolder here stands for one instance, with its process id in owner.pid. Exit removes
    // a folder whose owner no longer runs.
    CQV_Path root;
    ASSERT_TRUE(QV_GetTempFilePath(&root, "ru", true));
    namespace fs = std::filesystem;
    const fs::path live = fs::path(root.GetPathString()) / "live";
    const fs::path dead = fs::path(root.GetPathString()) / "dead";
    fs::create_directories(live);
    fs::create_directories(dead);
    // The parent of this test is alive and not this process; no process has a huge id.
    FILE* f = std::fopen((live / "owner.pid").c_str(), "w");
    std::fprintf(f, "%d", int(getppid()));
    std::fclose(f);
    f = std::fopen((dead / "owner.pid").c_str(), "w");
    std::fprintf(f, "%d", 0x3ffffff0);
    std::fclose(f);
    CQV_Path tempFile;
    ASSERT_TRUE(QV_GetAppTempFolderPath(&tempFile));
    const fs::path stray = fs::path(tempFile.GetPathString()) / "stray.png";
    std::fclose(std::fopen(stray.c_str(), "w"));

    EXPECT_TRUE(m_Workspace.Exit());
    EXPECT_TRUE(fs::exists(live / "owner.pid"));
    EXPECT_FALSE(fs::exists(dead));
    // Another instance runs, so the shared temporary files stay as well.
    EXPECT_TRUE(fs::exists(stray));
}

// Fault pinned: the picture and pattern copies of every session piled up in the
// private assets folder; the exit never emptied it.
TEST_F(WorkspaceExit, EmptiesTheAssetsFolderOfItsFiles)
{
    namespace fs = std::filesystem;
    CQV_Path root;
    ASSERT_TRUE(QV_GetTempFilePath(&root, "ru", true));
    // No other instance: its live folder would keep the shared files.
    std::error_code ec;
    fs::remove_all(fs::path(root.GetPathString()) / "live", ec);
    CQV_Path assets;
    ASSERT_TRUE(QV_GetTempFilePath(&assets, "assets-under-test", true));
    const fs::path folder = assets.GetPathString();
    fs::create_directories(folder / "kept");
    std::fclose(std::fopen((folder / "picture_1.png").c_str(), "w"));
    std::fclose(std::fopen((folder / "pattern_2.dat").c_str(), "w"));
    std::fclose(std::fopen((folder / "kept" / "inside.png").c_str(), "w"));
    MIVO_APP_CONTEXT* context = Mivo_GetCurrentAppContext();
    ASSERT_NE(context, nullptr);
    // The context is shared, so the real assets folder is put back right after the exit. The exit
    // is checked with EXPECT, not ASSERT, so that a failure still reaches that line.
    const CQV_Path saved = context->folders[kMivo_FolderAssets];
    context->folders[kMivo_FolderAssets] = assets;

    EXPECT_TRUE(m_Workspace.Exit());
    context->folders[kMivo_FolderAssets] = saved;
    EXPECT_FALSE(fs::exists(folder / "picture_1.png"));
    EXPECT_FALSE(fs::exists(folder / "pattern_2.dat"));
    // Folders are not the assets' own files: they stay.
    EXPECT_TRUE(fs::exists(folder / "kept" / "inside.png"));
    fs::remove_all(folder, ec);
}

TEST_F(WorkspaceExit, WritesNothingIntoTheWorkingFolderWithoutAPreferencesFolder)
{
    namespace fs = std::filesystem;
    CQV_Path root;
    ASSERT_TRUE(QV_GetTempFilePath(&root, "wd", true));
    fs::create_directories(root.GetPathString());
    const fs::path before = fs::current_path();
    // With an empty preferences path, a file name joined to it would be relative and land in the
    // working folder. An empty folder is made current so that any such file shows up.
    fs::current_path(root.GetPathString());
    Mivo_GetMainAppContext()->folders[kMivo_FolderPrefs] = CQV_Path();
    const bool exited = m_Workspace.Exit();
    // Restored before the checks, because the working folder belongs to the whole process.
    fs::current_path(before);
    EXPECT_TRUE(exited);
    EXPECT_TRUE(fs::is_empty(root.GetPathString()));
}

} // namespace
