// Start-up and shutdown of the application: install configuration, language
// hand-over, the splash screen, the main window with its workspace and menus,
// files handed over at start and closing through the workspace.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

using mivora_test::AppHomeTest;
using mivora_test::TempDir;

namespace {

// ---- install configuration

struct InstallCase {
    // One installer file and what reading it must give: the return value, then the bundle and
    // units codes left behind the two getters.
    const char* name;
    const char* xml; // null: no file
    bool read;
    int32_t bundle;
    int32_t units;
};

// Only a missing file or text that is not XML counts as unread; an unknown name is still a
// successful read and leaves its code at 0. In the last row the units come from the first
// mivo_install and the bundle from the second, while the other element between them is ignored:
// its kestrel would have given 1 instead of 6.
const InstallCase kInstallCases[] = {
    {"no file", nullptr, false, 0, 0},
    {"not XML", "bundle=cardinal", false, 0, 0},
    {"partner 6 in centimetres", "<c><mivo_install bundle=\"cardinal\" units=\"cm\"/></c>", true, 6, 2},
    {"partner 1 in millimetres", "<c><mivo_install bundle=\"kestrel\" units=\"mm\"/></c>", true, 1, 1},
    {"unknown bundle name", "<c><mivo_install bundle=\"someone\" units=\"in\"/></c>", true, 0, 0},
    {"unknown units leave the code", "<c><mivo_install bundle=\"plotwerk\" units=\"ft\"/></c>", true, 4, 0},
    {"several elements in order", "<c><mivo_install units=\"mm\"/><other bundle=\"kestrel\"/><mivo_install bundle=\"cardinal\"/></c>",
     true, 6, 1},
};

// The codes outlive the call that reads them, so each case resets them first, and the final reset
// keeps the last bundle from reaching later tests.
TEST(InstallConfig, ReadsBundleAndUnits)
{
    for (const InstallCase& c : kInstallCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Mivo_ResetInstallConfig();
        // Without XML the path is only named and nothing is written, so the reader meets a missing
        // file.
        const std::string file = c.xml ? dir.Write("Installer.xml", c.xml) : dir.File("Installer.xml");
        EXPECT_EQ(Mivo_ReadInstallConfig(CQV_Path(file.c_str())), c.read);
        EXPECT_EQ(Mivo_GetInstallBundleCode(), c.bundle);
        EXPECT_EQ(Mivo_GetInstallUnitsCode(), c.units);
    }
    Mivo_ResetInstallConfig();
}

// The settings and size limits expected after the presets. Where a bundle leaves a value alone,
// the row takes it from a default object instead of repeating the number.
struct PresetCase {
    const char* name;
    const char* bundle;
    int64_t matX, matY;
    long units;
    double grid;
    int64_t maxW, maxH;
};

// Every case writes units="cm", yet the unknown bundle must keep the default units: the attribute
// alone changes no setting, only a known bundle does.
TEST(InstallConfig, FirstRunPresetsByBundle)
{
    const CQV_MivoAppSettings defaults;
    const PresetCase cases[] = {
        {"partner 6: common presets, mat limits kept", "cardinal", 1654, 1169, 2, 3.937007874015748, 72000, 72000},
        {"partner 4: long mats and the common presets", "plotwerk", 1654, 1169, 2, 3.937007874015748, 72000, 196850},
        {"partner 1: units and limits only", "kestrel", defaults.m_nLastMatXu, defaults.m_nLastMatYu, 2,
         defaults.m_fUserGridHdistance, 72050, 590560},
        {"other partner: nothing", "saltmarsh", defaults.m_nLastMatXu, defaults.m_nLastMatYu, defaults.m_nLastMatUnits,
         defaults.m_fUserGridHdistance, 72000, 72000},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Mivo_ResetInstallConfig();
        const std::string xml = std::string("<c><mivo_install bundle=\"") + c.bundle + "\" units=\"cm\"/></c>";
        ASSERT_TRUE(Mivo_ReadInstallConfig(CQV_Path(dir.Write("Installer.xml", xml).c_str())));
        CQV_MivoAppSettings settings;
        // The settings object is new in each case, but the size limits are static and carry over.
        // The last row expects 72000 by 72000 right after partner 1 has set 72050 by 590560, so it
        // passes only if the limits are put back between cases.
        Mivo_ApplyInstallPresets(&settings);
        EXPECT_EQ(settings.m_nLastMatXu, c.matX);
        EXPECT_EQ(settings.m_nLastMatYu, c.matY);
        // The material width has no column of its own: it is preset to 1654 in the same rows as
        // the mat width and keeps its default in the others.
        EXPECT_EQ(settings.m_nLastMaterialWu, c.matX == 1654 ? 1654 : defaults.m_nLastMaterialWu);
        EXPECT_EQ(settings.m_nLastMatUnits, c.units);
        EXPECT_DOUBLE_EQ(settings.m_fUserGridHdistance, c.grid);
        EXPECT_EQ(CQV_MivoMatSizeLimits::s_MaxWidth, c.maxW);
        EXPECT_EQ(CQV_MivoMatSizeLimits::s_MaxHeight, c.maxH);
    }
    Mivo_ResetInstallConfig();
}

// ---- start-up

// The workspace the main window makes, with what the shell hands it recorded.
class RecordingWorkspace : public CQV_MivoWorkspaceDialog5 {
public:
    // The shell makes the workspace through a factory, so the object publishes itself here for the
    // test to find.
    RecordingWorkspace() { s_pLast = this; }
    ~RecordingWorkspace() override
    {
        // Cleared only while it still points here, so that a workspace destroyed late cannot wipe
        // the pointer to a newer one.
        if (s_pLast == this)
            s_pLast = nullptr;
    }
    int OnCommand(uint64_t command, int64_t* pResult) override
    {
        // Commands are noted and then handled as usual. Opening, importing and exiting below are
        // only noted and never reach the base class, so the files named in the tests need not
        // exist.
        m_Commands.push_back(command);
        return CQV_MivoWorkspaceDialog5::OnCommand(command, pResult);
    }
    bool OpenFile(const CQV_Path& path, int64_t flags) override
    {
        // The flags go into the entry as well, as in "open /tmp/a.vesk5 0", so one comparison
        // covers order, path and flags.
        m_Opened.push_back("open " + path.GetPathString() + " " + std::to_string(flags));
        return true;
    }
    bool ImportSvgFile(const CQV_Path& path) override
    {
        m_Opened.push_back("import " + path.GetPathString());
        return true;
    }
    bool Exit() override
    {
        ++m_nExitCalls;
        // The test sets the answer beforehand; until it does, closing is refused.
        return m_bExitAnswer;
    }
    long MatScrollX() const
    {
        long x = 0, y = 0;
        GetMatScrollPosition(&x, &y);
        return x;
    }

    std::vector<uint64_t> m_Commands;
    std::vector<std::string> m_Opened;
    int m_nExitCalls = 0;
    bool m_bExitAnswer = false;
    static inline RecordingWorkspace* s_pLast = nullptr;
};

CQV_Dialog* MakeRecordingWorkspace()
{
    return new RecordingWorkspace;
}

std::string TestMenuFile()
{
    // Built from __FILE__, so the source tree must still be where it was compiled when the test
    // runs.
    return (std::filesystem::path(__FILE__).parent_path() / "data" / "TestMainMenu.xml").string();
}

// Delegate that notes the state of the splash screen at two start-up steps and then runs the real
// step. The path of the installer file comes from the test, which decides whether such a file
// exists.
class TestDelegate : public CQV_MivoAppDelegate {
public:
    explicit TestDelegate(std::string installConfig) : m_InstallConfig(std::move(installConfig))
    {
        SetWorkspaceFactory(&MakeRecordingWorkspace);
    }
    CQV_Path InstallConfigPath() const override { return CQV_Path(m_InstallConfig.c_str()); }
    bool LoadMainWindow(void* pNativeWindow) override
    {
        // Taken before the base class loads the window, so it shows whether the splash screen was
        // still up at that moment.
        m_bSplashShownAtMainWindow = GetSplashScreen() && GetSplashScreen()->IsWindowVisible();
        // Until the application's own menu file is there, a small one stands for it.
        auto* window = static_cast<QMainWindow*>(pNativeWindow);
        QV_LoadMenuFile(TestMenuFile(), window->menuBar(), "MainMenu");
        // A QMenu that is merely a child of the bar does not appear in it; addMenu puts it there.
        // Looking at direct children only keeps submenus from becoming top-level menus.
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            window->menuBar()->addMenu(menu);
        return CQV_MivoAppDelegate::LoadMainWindow(pNativeWindow);
    }
    void StartWorkspace() override
    {
        // By this step the splash screen must be gone entirely, not just hidden, hence the test
        // for null.
        m_bSplashGoneAtStart = GetSplashScreen() == nullptr;
        CQV_MivoAppDelegate::StartWorkspace();
    }

    std::string m_InstallConfig;
    bool m_bSplashShownAtMainWindow = false;
    bool m_bSplashGoneAtStart = false;
};

class AppStartup : public mivora_test::AppStartupTest {
protected:
    std::string DataFolder() const { return m_Home.path + "/.local/share/Orvane"; }
};

TEST_F(AppStartup, SplashThenMainWindowWithWorkspaceAndMenus)
{
    TestDelegate delegate(m_Home.File("Installer.xml"));
    QV_Application app(&delegate);
    app.OpenFiles({CQV_Path("/tmp/a.vesk5"), CQV_Path("/tmp/b.svg"), CQV_Path("/tmp/c.SVG")});
    app.DidFinishLaunching();
    ASSERT_NE(delegate.GetSplashScreen(), nullptr);
    EXPECT_TRUE(delegate.GetSplashScreen()->IsWindowVisible());
    // DidFinishLaunching returns with only the splash screen up; the workspace starts later,
    // during the wait below.
    EXPECT_FALSE(app.IsWorkspaceRunning());
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + "/Import"));

    ASSERT_TRUE(WaitUntilRunning(app));
    EXPECT_TRUE(delegate.m_bSplashShownAtMainWindow);
    EXPECT_TRUE(delegate.m_bSplashGoneAtStart);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(900, 700));
    RecordingWorkspace* workspace = RecordingWorkspace::s_pLast;
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(QV_GetMainWorkspace(), workspace);
    EXPECT_EQ(delegate.GetWorkspace(), workspace);

    // Files handed over before the workspace ran open after it, in order; a drawing is
    // imported whatever the case of its name (".SVG" was read as a project).
    const std::vector<std::string> opened = {"open /tmp/a.vesk5 0", "import /tmp/b.svg", "import /tmp/c.SVG"};
    EXPECT_EQ(workspace->m_Opened, opened);
    // An SVG with no project open once had no page to go to and was dropped without
    // a word: a new project takes it.
    EXPECT_EQ(workspace->GetDataList()->GetDocumentCount(), 1);
    // With the workspace running the same call opens the file at once, so no wait is needed before
    // the check.
    app.OpenFiles({CQV_Path("/tmp/d.vesk5")});
    EXPECT_EQ(workspace->m_Opened.back(), "open /tmp/d.vesk5 0");

    // The menus are in the bar and their items reach the workspace's command handler.
    QMenuBar* bar = window->menuBar();
    // The count and the index below follow TestMainMenu.xml: two menus, with the open command as
    // the second action of the first. A change to that file has to keep this order or change these
    // lines too.
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    QAction* open = file->actions()[1];
    ASSERT_EQ(QV_GetActionTag(open), QV_FourCC("open"));
    // The open panel is answered (cancelled) by the script, not waited for.
    mivora_test::ScriptedFileDialogs panels;
    // trigger runs the handler before it returns, and the recording workspace passes the command
    // on to the real one. The scripted panels must therefore exist before this line, or a real
    // file dialog would hold up the test.
    open->trigger();
    ASSERT_FALSE(workspace->m_Commands.empty());
    EXPECT_EQ(workspace->m_Commands.back(), QV_FourCC("open"));

    // The workspace sets the window's title through its bridge.
    workspace->SetWindowText("Untitled-1");
    EXPECT_EQ(window->windowTitle().toStdString(), "Untitled-1");
    // Unsaved changes show the desktop's mark; a save takes it away again.
    workspace->SetWindowModified(true);
    EXPECT_TRUE(window->isWindowModified());
    // Qt replaces [*] with the modified mark only on screen; windowTitle returns the text with the
    // placeholder still in it.
    EXPECT_EQ(window->windowTitle().toStdString(), "Untitled-1[*]");
    // A new title given while changes are unsaved must get the placeholder too, or the mark would
    // vanish with the rename.
    workspace->SetWindowText("Untitled-1");
    EXPECT_EQ(window->windowTitle().toStdString(), "Untitled-1[*]");
    workspace->SetWindowModified(false);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().toStdString(), "Untitled-1");

    // A picture of the window for people to look at.
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "main_window_offscreen.png";
    EXPECT_TRUE(window->grab().save(QString::fromStdString(shot.string())));
}

TEST_F(AppStartup, ViewsByTagAndMatScrolling)
{
    TestDelegate delegate(m_Home.File("Installer.xml"));
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    RecordingWorkspace* workspace = RecordingWorkspace::s_pLast;
    ASSERT_NE(workspace, nullptr);
    CQVNS_Dialog_Impl* impl = workspace->GetDialogImpl();
    ASSERT_NE(impl, nullptr);

    auto* project = static_cast<QWidget*>(impl->GetNativeControl(QV_FourCC("uPjb"), nullptr));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->objectName().toStdString(), "uPjb");
    // A tag that no view carries gives null, so callers have to check the result.
    EXPECT_EQ(impl->GetNativeControl(QV_FourCC("uPgx"), nullptr), nullptr);

    auto* scroll = static_cast<QAbstractScrollArea*>(impl->GetNativeControl(QV_FourCC("uPgs"), nullptr));
    auto* mat = static_cast<QWidget*>(impl->GetNativeControl(QV_FourCC("uPgv"), nullptr));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(mat, nullptr);
    // No mat control here gives the bars their range: the test does.
    scroll->horizontalScrollBar()->setRange(0, 400);
    // Lets events left by the range change run first, so that the position read next is a settled
    // one.
    QCoreApplication::processEvents();
    const long before = workspace->MatScrollX();
    // Moved relative to the current value, so the starting position does not matter as long as 10
    // more still fits below 400; a scroll bar clamps its value to its range.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + 10);
    EXPECT_EQ(workspace->MatScrollX(), before + 10);
}

// RequestClose leaves the decision to the workspace's Exit and returns its answer. A refusal must
// leave the window visible, and a second request must ask again, which the call count shows.
TEST_F(AppStartup, ClosingAsksTheWorkspace)
{
    TestDelegate delegate(m_Home.File("Installer.xml"));
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    RecordingWorkspace* workspace = RecordingWorkspace::s_pLast;
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QWidget*>(app.GetMainWindow());

    // Cancelled at a save prompt: everything stays open.
    workspace->m_bExitAnswer = false;
    EXPECT_FALSE(app.RequestClose());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(workspace->m_nExitCalls, 1);

    workspace->m_bExitAnswer = true;
    EXPECT_TRUE(app.RequestClose());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(workspace->m_nExitCalls, 2);
    // The quit it posted must not end the next test's loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
}

TEST_F(AppStartup, InstallPresetsOnlyOnTheFirstRun)
{
    m_Home.Write("Installer.xml", "<c><mivo_install bundle=\"cardinal\" units=\"cm\"/></c>");
    {
        // Deleted at the end of the block, so the first run's delegate is gone before the second
        // run starts in the same process.
        CQV_MivoAppDelegate* delegate = new TestDelegate(m_Home.File("Installer.xml"));
        delegate->DidFinishLaunching();
        EXPECT_TRUE(delegate->HasInstallConfig());
        const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        EXPECT_EQ(settings.m_nLastMatXu, 1654);
        EXPECT_EQ(settings.m_nLastMatYu, 1169);
        EXPECT_EQ(settings.m_nLastMatUnits, 2);
        EXPECT_EQ(CQV_MivoMatSizeLimits::s_MaxWidth, 72000);
        delete delegate;
    }
    // A later run: what is stored stays.
    CQV_MivoAppSettings& stored = Mivo_GetAppSettings();
    stored.m_bFirstRun = false;
    stored.m_nLastMatXu = 500;
    ASSERT_TRUE(Mivo_SaveSettings(&stored));
    // The settings object is shared by the whole process. Wiping it here means the 500 checked
    // below can only come from the saved file; had the presets run again, the width would be 1654.
    stored.SetDefaults();
    TestDelegate later(m_Home.File("Installer.xml"));
    later.DidFinishLaunching();
    EXPECT_FALSE(Mivo_GetAppSettings().m_bFirstRun);
    EXPECT_EQ(Mivo_GetAppSettings().m_nLastMatXu, 500);
}

TEST_F(AppStartup, LanguageHandOverReadAndDeleted)
{
    const std::string setup = DataFolder() + "/Setup";
    std::filesystem::create_directories(setup);
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is written and
        // the file closed before the delegate looks for it.
        std::ofstream(setup + "/Setup_Lang.xml") << "fr;";
    }
    TestDelegate delegate(m_Home.File("Installer.xml"));
    delegate.DidFinishLaunching();
    // The code is the text before the semicolon in upper case.
    EXPECT_STREQ(Mivo_GetAppSettings().m_strLangCode.GetString(), "FR");
    EXPECT_FALSE(std::filesystem::exists(setup + "/Setup_Lang.xml"));
}

} // namespace
