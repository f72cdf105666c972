/*
 * Drives the workspace's start-up from outside: a subclass of the workspace runs against a
 * temporary home folder, and each test then checks the files, lists, menus or settings that
 * result. The fixture makes the home and clears process-wide state afterwards, because the font,
 * pen, stone, cutter and database lists are reached through free functions and outlive a single
 * test. The usual order is user folders first, then files written into them, then the data files
 * loaded, since the folder table must be filled before a path can be taken from it. Tests that
 * change the environment, the menu bar or a current list put it back themselves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/document/CQV_MivoDigiFontPackage.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "app/document/CQV_MivoFontList.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ColorPickerData.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/CQV_ColorPickerPalette.h"

namespace fs = std::filesystem;

namespace {

// Records what start-up asks of the parts that other code builds.
class StartupWorkspace : public CQV_MivoWorkspaceDialog5 {
public:
    // A derived destructor's body runs before the base destructor, so the document list goes while
    // the base workspace is still whole. The next workspace of the same process then does not meet
    // documents of this one.
    ~StartupWorkspace() override { Mivo_DeleteDataList(nullptr); }

    // A fixed answer keeps the result independent of the keys held on the machine that runs the
    // tests.
    bool IsOptionKeyDown() override { return false; }
    // Notices are dropped, so a start that raises one goes on without a window.
    void ShowNotice(const char*, const char*) override {}
    // The three layout overrides record the call and its number and lay nothing out.
    // ApplyLayoutPreset1(5) leaves "preset1:5", and the tests compare these texts.
    void ApplyLayoutPreset0() override { m_Layouts.push_back("preset0"); }
    void ApplyLayoutPreset1(int64_t number) override { m_Layouts.push_back("preset1:" + std::to_string(number)); }
    void ApplyLayout(int64_t number) override { m_Layouts.push_back("layout:" + std::to_string(number)); }
    // The name comes from the path alone, so the font files named in the tests need not exist:
    // "/fonts/Sans.ttf" gives "Sans".
    bool ReadFontFileName(const CQV_Path& path, CQV_String* pName) override
    {
        *pName = CQV_String(path.GetFilenameString(true).c_str());
        return true;
    }
    // Repeats are kept, so the vector shows how often a font was reported and in which order.
    void ReportFontInstalled(const CQV_String& name) override { m_FontReports.push_back(name.GetString()); }

    std::vector<std::string> m_Layouts;
    std::vector<std::string> m_FontReports;
};

// Each test gets its own home folder from the base fixture, with the Qt application and the two
// user folders added to it.
class WorkspaceStartupTest : public mivora_test::AppHomeTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the paths below are built from m_Home.
        AppHomeTest::SetUp();
        QV_TestQtApp();
        // Desktop must exist even when no log is written: a directory_iterator on a missing folder
        // throws.
        fs::create_directories(m_Home.path + "/Desktop");
        fs::create_directories(m_Home.path + "/Documents");
    }
    void TearDown() override
    {
        // The log, the language bundle and the settings belong to the process, not to the fixture
        // object. Left alone, they would carry over into the next test, for example a first-run
        // flag that is already cleared.
        Mivo_ClearStartupLog();
        QV_UnloadLanguageBundle();
        Mivo_GetAppSettings().Reset();
        AppHomeTest::TearDown();
    }
    // Makes a document on the workspace's own data list and adds it there. A null result means the
    // list refused it, so callers assert on the pointer before they use it.
    static CQV_MivoData* OpenDocument(CQV_MivoWorkspaceUI& workspace)
    {
        auto* document = new CQV_MivoData(workspace.GetDataList());
        if (!workspace.GetDataList()->AddDocument(document, true))
            return nullptr;
        return document;
    }
    std::string Desktop(const char* name) const { return m_Home.path + "/Desktop/" + name; }
};

// A file that can't be opened gives an empty vector. A newline at the end of the file adds no
// empty entry, so back() is the last line of text.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A cutter of the user's list with its own margins and mat code.
class StartupCutter : public CQV_MivoCutter {
public:
    int GetOriginCorner() const override { return 0; }
    // This code differs from the 7 that the cutter test first puts into its document, so a copied
    // value can be told from one left as it was.
    int GetMatBrandCode() const override { return 53; }
    // There is no device behind this cutter. The test that uses it relies on the margins, the mat
    // code and the name only.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
    void GetDisplayName(CQV_String& name) override { name = CQV_String("Karto Test"); }
};

// Looks for a case-sensitive part of a line, not a whole line. Callers pass a one-element vector,
// such as {lines[0]}, to tie the text to a certain line. An empty vector gives false.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(WorkspaceStartupTest, UserFoldersGoUnderDocumentsAndTheDataFolder)
{
    StartupWorkspace workspace;
    // The call does two things that are checked apart below: it fills the context's folder table
    // and makes the directories on disk.
    ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
    // The table is indexed by the kMivo_Folder constants, so each case pairs a slot with the path
    // expected in it.
    const CQV_Path* folders = Mivo_GetMainAppContext()->folders;
    const std::string maker = m_Home.path + "/Documents/Orvane";
    const struct {
        int slot;
        std::string path;
    } cases[] = {
        {kMivo_FolderUser, maker},
        {kMivo_FolderMyProjects, maker + "/My Projects"},
        {kMivo_FolderMyFonts, maker + "/My Fonts"},
        {kMivo_FolderLineStyles, maker + "/Line Styles"},
        // Per user: no folder that everyone may write into.
        {kMivo_FolderShared, m_Home.path + "/.local/share/Orvane"},
        // Recovered documents go to the XDG data home, not among the user's documents.
        {kMivo_FolderRecovery, m_Home.path + "/.local/share/Orvane/Recovery"},
        // So are the library's indexes and favourites.
        {kMivo_FolderData, m_Home.path + "/.local/share/Orvane/Data"},
        {kMivo_FolderFavorites, m_Home.path + "/.local/share/Orvane/Data/Favorites"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Normalising removes doubled separators and "." parts, so the comparison is about the
        // place and not about how the path was joined.
        EXPECT_EQ(fs::path(folders[c.slot].GetPathString()).lexically_normal(), fs::path(c.path));
        EXPECT_TRUE(fs::is_directory(c.path));
    }
}

TEST_F(WorkspaceStartupTest, StartupLogOnlyWithTheMarker)
{
    // The pass without the marker has to come first. The marker file stays on the Desktop once
    // written, so in the other order both passes would find it.
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker);
        if (marker)
            std::ofstream(Desktop("DoMivoLog.txt")) << "x";
        {
            // The inner block ends the workspace before the Desktop is searched, so the log is
            // read after the whole run is over.
            StartupWorkspace workspace;
            ASSERT_TRUE(workspace.OnInitDialog());
            ASSERT_TRUE(workspace.Start());
            // A null log after Start() shows that it was closed there, so the file read below is
            // complete.
            EXPECT_EQ(Mivo_GetStartupLog(), nullptr) << "start-up ends the log";
            EXPECT_FALSE(Mivo_GetAppSettings().m_bFirstRun);
        }
        // The log's time stamps put the date into its name: "MIVOLog_<date>.txt".
        std::vector<std::string> logs;
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test. The marker "DoMivoLog.txt" therefore does not count as a log.
        for (const auto& entry : fs::directory_iterator(m_Home.path + "/Desktop"))
            if (entry.path().filename().string().rfind("MIVOLog", 0) == 0)
                logs.push_back(entry.path().string());
        // This has to be an assertion that stops the test, because logs[0] is read below in the
        // pass with the marker.
        ASSERT_EQ(logs.size(), marker ? 1u : 0u);
        if (!marker)
            continue;
        const std::vector<std::string> lines = ReadLines(logs[0]);
        // Also guards lines[0] and lines.back(), which are undefined on an empty vector.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_TRUE(AnyLineHas({lines[0]}, "MIVO 3;3"));
        EXPECT_TRUE(AnyLineHas(lines, "System: ; "));
        EXPECT_TRUE(AnyLineHas(lines, "HW: "));
        EXPECT_TRUE(AnyLineHas(lines, "---------------------"));
        EXPECT_TRUE(AnyLineHas(lines, "Fonts"));
        // Only the last line is searched: the closing entry must be the final one, not just be
        // present.
        EXPECT_TRUE(AnyLineHas({lines.back()}, "Init Done"));
    }
}

// A run holding two documents is killed right after their auto-saves, while another
// instance still runs; the next start gives back both documents of the killed run.
TEST_F(WorkspaceStartupTest, AKilledRunsDocumentsComeBackAtTheNextStart)
{
    // The folder that holds the auto-saves of all running instances. Each process has a subfolder
    // in it named after its process id.
    CQV_Path root;
    ASSERT_TRUE(QV_GetTempFilePath(&root, "ru", true));
    // Both index files of the killed run carry the same second.
    const std::time_t stamp = std::time(nullptr) - 3600;
    // Runs inside each child process. ready() comes last, after the three documents are on disk,
    // because the parent lists the child's folder as soon as Start() has returned.
    const auto holdDocuments = [stamp](const std::function<void()>& ready) {
        const auto autoSave = [stamp](const std::vector<std::pair<const char*, int64_t>>& pages) {
            // The documents are not deleted, so they are still open when the child is killed, as
            // in a run that ends without its exit sequence.
            auto* document = new CQV_MivoData(nullptr);
            for (const auto& [name, id] : pages) {
                auto* page = new CQV_MivoPage(document);
                page->SetName(CQV_String(name));
                // The ids passed in, such as 9, 4, 6, do not rise with the page order. A recovery
                // that sorted pages by id would give a different sequence and fail below.
                page->m_PageId = id;
                document->AddPage(page);
            }
            // The record lives in the document's undo manager, and its index path is read from it
            // after the index has been written.
            CQV_MivoAutoSave& record = document->m_UndoManager.m_AutoSave;
            // _exit ends the child at once, without the exit handlers and static destructors it
            // took over from the test program.
            if (!Mivo_WriteAutoSaveIndex(&record, document, 1))
                _exit(1);
            // The two entries are the access and the modification time. Whole seconds with no
            // nanoseconds give both intact documents exactly the same stamp, which forces the name
            // clash checked below.
            const timespec times[2] = {{stamp, 0}, {stamp, 0}};
            ::utimensat(AT_FDCWD, record.m_IndexPath.GetPathText(), times, 0);
            return document;
        };
        autoSave({{"first", 9}, {"second", 4}, {"third", 6}});
        autoSave({{"only", 2}});
        // A third document whose index was damaged: not given back, so it stays.
        CQV_MivoData* damaged = autoSave({{"lost", 1}});
        // Opening the stream empties the file, so only this cut-off piece of XML is left of the
        // index.
        std::ofstream(damaged->m_UndoManager.m_AutoSave.m_IndexPath.GetPathString()) << "<xml><mivo_auto";
        ready();
    };
    mivora_test::ForkedChild killed, running;
    ASSERT_TRUE(killed.Start(holdDocuments));
    // Both children run the same function, so the living one holds the same three documents. Only
    // the state of the process tells the two folders apart.
    ASSERT_TRUE(running.Start(holdDocuments));
    const std::string killedFolder = root.GetPathString() + "/" + std::to_string(killed.m_Pid);
    const std::string runningFolder = root.GetPathString() + "/" + std::to_string(running.m_Pid);
    std::vector<std::string> killedDocuments;
    // Only directories stand for documents; the process folder may hold plain files too, such as
    // the owner.pid written in the next test.
    for (const auto& entry : fs::directory_iterator(killedFolder))
        if (entry.is_directory())
            killedDocuments.push_back(entry.path().string());
    ASSERT_EQ(killedDocuments.size(), 3u);
    // The kill must come before the workspace starts. The second child lives on until its object
    // goes at the end of the test.
    killed.Kill();

    StartupWorkspace workspace;
    ASSERT_TRUE(workspace.OnInitDialog());
    ASSERT_TRUE(workspace.Start());
    // Three folders were left behind, and the one with the damaged index does not count.
    EXPECT_EQ(workspace.m_nRecoverableDocuments, 2);

    const std::string recovery = Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery].GetPathString();
    EXPECT_EQ(fs::path(recovery).lexically_normal(), fs::path(m_Home.path + "/.local/share/Orvane/Recovery"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(recovery))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. After sorting, the plain name comes before the "_2"
    // name, because '.' has a lower character code than '_'.
    std::sort(names.begin(), names.end());
    std::tm local{};
    // The file names carry local time, so the expected text is built from the same local
    // conversion.
    localtime_r(&stamp, &local);
    char dated[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: a tm_mon of 4 is
    // written as "05".
    std::snprintf(dated, sizeof(dated), "%04d_%02d_%02d_%02d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Both documents have the same second, so the first file takes the plain date and the other
    // gets "_2" instead of overwriting it.
    ASSERT_EQ(names, (std::vector<std::string>{std::string(dated) + ".vesk5", std::string(dated) + "_2.vesk5"}));

    // Each comes back with its pages in the index's order and their ids.
    std::vector<std::string> reopened;
    for (const std::string& name : names) {
        CQV_MivoData document(nullptr);
        CQV_MivoVeskV5 reader;
        // Each file is read into a new, empty document, so pages of one can't be mistaken for
        // pages of the other.
        ASSERT_TRUE(reader.Load(CQV_Path(recovery + "/" + name), &document, 0)) << name;
        std::string pages;
        for (int64_t i = 0; i < document.GetPageCount(); ++i)
            pages += std::string(document.GetPage(i)->m_Name.GetString()) + ":" +
                     std::to_string(document.GetPage(i)->m_PageId) + " ";
        reopened.push_back(pages);
    }
    // Which document received the plain name is not fixed, so the page texts are sorted too before
    // they are compared.
    std::sort(reopened.begin(), reopened.end());
    EXPECT_EQ(reopened, (std::vector<std::string>{"first:9 second:4 third:6 ", "only:2 "}));

    // Only the two recovered documents' folders went.
    int left = 0;
    // Counts the folders of the killed run that still exist: three at first, two recovered and
    // removed, one left.
    for (const std::string& folder : killedDocuments)
        left += fs::exists(folder) ? 1 : 0;
    EXPECT_EQ(left, 1) << "the damaged copy stays for the next start";
    EXPECT_TRUE(fs::exists(killedFolder));
    int runningDocuments = 0;
    for (const auto& entry : fs::directory_iterator(runningFolder))
        runningDocuments += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(runningDocuments, 3) << "a running instance's copies are never touched";
}

TEST_F(WorkspaceStartupTest, UnreadableAutoSaveStaysInPlace)
{
    StartupWorkspace workspace;
    // The recovery folder has to exist, since is_empty at the end of the test throws on a missing
    // path.
    workspace.CreateUserFolders(nullptr);
    CQV_Path root;
    ASSERT_TRUE(QV_GetTempFilePath(&root, "ru", true));
    // Stands for a run that is over: the folder is named after a process id and owner.pid repeats
    // it. The test counts on no living process having that id.
    const std::string dead = root.GetPathString() + "/4194303";
    fs::create_directories(dead + "/3");
    std::ofstream(dead + "/owner.pid") << 4194303;
    std::ofstream(dead + "/3/_mivoauto_1") << "not a project";
    // A document that can't be read is neither counted nor removed, and it leaves nothing
    // half-written in the recovery folder.
    EXPECT_EQ(workspace.CountRecoverableDocuments(), 0);
    EXPECT_TRUE(fs::exists(dead + "/3/_mivoauto_1"));
    EXPECT_TRUE(fs::is_empty(Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery].GetPathString()));
}

TEST_F(WorkspaceStartupTest, StoredLayoutAndMat)
{
    struct Case {
        const char* name;
        long workspace;
        size_t savedLayouts;
        bool remember;
        std::string layout;
        int32_t units;
    };
    // Stored values from 100 on mean a saved layout, with its index as the value minus 100. So 100
    // with one layout stored applies layout 0, while 105 with none stored falls back to preset 1
    // with number 5. The units become 2 only for presets 0 and 1 with remembering switched on; in
    // the other cases the document keeps its 1.
    const Case cases[] = {
        {"preset 1", 1, 0, true, "preset1:0", 2},
        {"preset 0", 0, 0, true, "preset0", 2},
        {"missing saved layout", 105, 0, true, "preset1:5", 1},
        {"saved layout", 100, 1, true, "layout:0", 1},
        {"not remembered", 1, 0, false, "preset1:0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        // The settings are process-wide, so layouts pushed for one case would still be there for
        // the next without this reset.
        settings.Reset();
        settings.m_nCurrentWorkspace = c.workspace;
        for (size_t i = 0; i < c.savedLayouts; ++i)
            settings.m_Layouts.push_back(std::make_unique<WORKSPACE_LAYOUT>());
        settings.m_bRememberLastMatSize = c.remember;
        // The stored units must differ from the 1 given to the document below, or a restored value
        // would look like an untouched one.
        settings.m_nLastMatUnits = 2;
        StartupWorkspace workspace;
        CQV_MivoData* document = OpenDocument(workspace);
        ASSERT_NE(document, nullptr);
        // Set after the document is opened and before the layout is applied, so a change seen
        // afterwards comes from ApplyStartupLayout.
        document->SetUnits(1);
        workspace.ApplyStartupLayout(false);
        // Comparing the whole vector also shows that exactly one layout was applied.
        EXPECT_EQ(workspace.m_Layouts, std::vector<std::string>{c.layout});
        EXPECT_EQ(document->m_Units, c.units);
    }
}

TEST_F(WorkspaceStartupTest, FontInstallReports)
{
    StartupWorkspace workspace;
    workspace.CreateUserFolders(nullptr);
    // Five installs return true but give four reports. The repeated .ttf path succeeds silently,
    // while the .opf path is reported both times.
    EXPECT_TRUE(workspace.InstallFontFromPath(CQV_Path("/fonts/Sans.ttf")));
    EXPECT_TRUE(workspace.InstallFontFromPath(CQV_Path("/fonts/Sans.ttf")));
    EXPECT_TRUE(workspace.InstallFontFromPath(CQV_Path("/fonts/Script.opf")));
    EXPECT_TRUE(workspace.InstallFontFromPath(CQV_Path("/fonts/Script.opf")));
    // Exact paths: another letter case is another file.
    EXPECT_TRUE(workspace.InstallFontFromPath(CQV_Path("/fonts/sans.ttf")));
    EXPECT_EQ(workspace.m_FontReports, (std::vector<std::string>{"Sans", "Script", "Script", "sans"}));
}

TEST_F(WorkspaceStartupTest, LanguageCodesAreUpperCase)
{
    const std::string resources = m_Home.path + "/res";
    // Sets up a small resource tree with French as its only language, so "FR" is the one code that
    // can find a bundle.
    fs::create_directories(resources + "/ui/fr");
    fs::create_directories(resources + "/strings");
    std::ofstream(resources + "/strings/fr.strings") << "\"1\" = \"Bonjour\";\n";
    // The value is copied because setenv may invalidate the pointer getenv returned. After that,
    // the pointer only tells whether the variable was set at all.
    const char* old = std::getenv("MIVORA_RESOURCES");
    const std::string saved = old ? old : "";
    setenv("MIVORA_RESOURCES", resources.c_str(), 1);
    // The order matters: "EN" follows "FR", so its null result also shows that the French bundle
    // loaded just before is dropped.
    const struct {
        const char* code;
        const char* language;
    } cases[] = {{"fr", nullptr}, {"FR", "fr"}, {"EN", nullptr}, {"DE", nullptr}, {"XX", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The return value is true even for a code without a bundle, so the loaded bundle is what
        // shows the outcome.
        EXPECT_TRUE(Mivo_SelectLanguage(c.code));
        const char* loaded = QV_GetLanguageBundle();
        if (c.language)
            EXPECT_STREQ(loaded, c.language);
        else
            EXPECT_EQ(loaded, nullptr);
    }
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (old)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
}

TEST_F(WorkspaceStartupTest, BuildMenusBindsTheMainMenuFile)
{
    // The bar is declared outside the inner block, so it outlives the workspaces that bind their
    // menus to it.
    QMenuBar bar;
    QV_SetMainMenuBar(&bar);
    {
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.BuildMenus());
        EXPECT_EQ(bar.actions().size(), 13);
        // The application menu comes first; its About item takes its text from the table.
        QMenu* application = bar.actions()[0]->menu();
        ASSERT_NE(application, nullptr);
        // Qt keeps the mnemonic mark '&' in an action's text, so it is taken out before comparing.
        EXPECT_EQ(bar.actions()[0]->text().remove('&').toStdString(), "Mivora");
        EXPECT_EQ(application->actions()[0]->text().remove('&').toStdString(), CQV_String(11189ul).GetString());
        // Each menu object is checked through one item that belongs in it. An index of 0 or more
        // means the item was found, so a menu bound to the wrong submenu shows up by its name.
        const struct {
            const char* name;
            CQV_Menu* menu;
            uint64_t item;
        } bound[] = {
            {"file", workspace.GetFileMenu(), QV_FourCC("open")},
            {"object", workspace.GetObjectMenu(), QV_FourCC("mObg")},
            {"path", workspace.GetPathMenu(), QV_FourCC("mNun")},
            {"page", workspace.GetPageMenu(), QV_FourCC("mPgn")},
            {"view", workspace.GetViewMenu(), QV_FourCC("mGrd")},
            {"cutter", workspace.GetCutterMenu(), QV_FourCC("mCut")},
            {"help", &workspace.m_Menus[9], QV_FourCC("abou")},
            {"align", &workspace.m_Menus[14], QV_FourCC("mOlP")},
            {"clip mask", &workspace.m_Menus[19], QV_FourCC("mCMm")},
            {"mat size", &workspace.m_Menus[10], QV_FourCC("mSz2")},
            {"units", &workspace.m_Menus[27], QV_FourCC("mRu1")},
            {"account", &workspace.m_Menus[33], QV_FourCC("mLgI")},
            {"font size", &workspace.m_Menus[25], QV_FourCC("mTs0")},
        };
        for (const auto& b : bound) {
            SCOPED_TRACE(b.name);
            EXPECT_GE(b.menu->GetMenuItemIndex(b.item), 0);
        }
        // An implementation behind the menu object shows that it was really attached to a submenu.
        EXPECT_NE(workspace.GetRecentMenu()->GetMenu().GetImpl(), nullptr) << "recent menu at item 25";
        EXPECT_EQ(workspace.GetRecentMenu()->GetFirstCommand(), 5000u);
        // The base counts are the numbers of fixed items found when the menus were bound.
        EXPECT_EQ(workspace.m_nPageMenuBaseCount, 4);
        EXPECT_EQ(workspace.m_nCutterSubmenuBaseCount, 0);
        QMenu* path = bar.actions()[9]->menu();
        ASSERT_NE(path, nullptr);
        EXPECT_FALSE(path->actions()[0]->icon().isNull()) << "boolean pictures";
        // A second workspace binds the same bar without filling it twice.
        StartupWorkspace second;
        EXPECT_TRUE(second.BuildMenus());
        EXPECT_EQ(bar.actions().size(), 13);
    }
    // The bar is a local object, so the global pointer to it is cleared before it goes.
    QV_SetMainMenuBar(nullptr);
}

TEST_F(WorkspaceStartupTest, PartnerBundleOneHasNoUsbDriversItem)
{
    const struct {
        const char* name;
        const char* bundle;
        bool hasUsb;
    } cases[] = {
        {"no install file", nullptr, true},
        {"partner 1", "kestrel", false},
        {"partner 4", "plotwerk", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The install configuration is process-wide. Without the reset, a case would start with
        // what an earlier one read.
        Mivo_ResetInstallConfig();
        if (c.bundle) {
            const std::string file = m_Home.path + "/Installer.xml";
            // Opening the stream empties the file, so each case replaces the bundle name left by
            // the one before.
            std::ofstream(file) << "<c><mivo_install bundle=\"" << c.bundle << "\"/></c>";
            ASSERT_TRUE(Mivo_ReadInstallConfig(CQV_Path(file.c_str())));
        }
        QMenuBar bar;
        QV_SetMainMenuBar(&bar);
        {
            StartupWorkspace workspace;
            ASSERT_TRUE(workspace.BuildMenus());
            // SetupMenus works on menus that BuildMenus has bound, so it comes second.
            workspace.SetupMenus();
            // Comparing two truth values covers both outcomes: the item must be there when hasUsb
            // is true and be missing when it is false.
            EXPECT_EQ(workspace.m_Menus[9].GetMenuItemIndex(QV_FourCC("mUsb")) >= 0, c.hasUsb);
            // This item stays in every case, so a missing USB item can't be explained by a help
            // menu that was not bound at all.
            EXPECT_GE(workspace.m_Menus[9].GetMenuItemIndex(QV_FourCC("mSys")), 0);
        }
        QV_SetMainMenuBar(nullptr);
    }
    Mivo_ResetInstallConfig();
}

TEST_F(WorkspaceStartupTest, DocumentViewsFollowFontListChanges)
{
    // Counts the refreshes of the properties section, which stand here for the views being brought
    // up to date.
    struct CountingWorkspace : StartupWorkspace {
        void RefreshPropertiesSection(int64_t) override { ++m_nRefreshes; }
        int m_nRefreshes = 0;
    } workspace;
    CQV_MivoFontList fonts;
    Mivo_SetCurrentFontList(&fonts);
    // Counted after the list is set, so refreshes made while setting up do not matter.
    const int before = workspace.m_nRefreshes;
    // Nothing changed: an unforced refresh does nothing.
    workspace.RefreshDocumentViews(false);
    EXPECT_EQ(workspace.m_nRefreshes, before);
    // A reload of the list counts as a change, once.
    fonts.AddFontFiles({}, 0);
    // Even an empty set of files marks the list as changed. The first unforced refresh takes that
    // mark, and the second one below finds nothing to do.
    workspace.RefreshDocumentViews(false);
    const int afterChange = workspace.m_nRefreshes;
    // Only growth is required, since one refresh may go through several sections.
    EXPECT_GT(afterChange, before);
    workspace.RefreshDocumentViews(false);
    EXPECT_EQ(workspace.m_nRefreshes, afterChange);
    // A forced refresh also takes the flag, so the change is not shown twice.
    fonts.AddFontFiles({}, 1);
    // If the forced refresh left the mark in place, the unforced one after it would raise the
    // count again.
    workspace.RefreshDocumentViews(true);
    const int afterForced = workspace.m_nRefreshes;
    workspace.RefreshDocumentViews(false);
    EXPECT_EQ(workspace.m_nRefreshes, afterForced);
    // The list is a local object, so it stops being the current one before it is destroyed.
    Mivo_SetCurrentFontList(nullptr);
}

TEST_F(WorkspaceStartupTest, DataFilesFillTheProcessWideLists)
{
    // Lists other tests of this program made would be reused as they are.
    Mivo_RemoveStoneList(nullptr);
    // Start-up makes a list only when there is none under the key, so each kind has to be gone for
    // the counts below to hold.
    Mivo_DeletePenSetList(nullptr);
    QV_DeletePaletteSet(nullptr);
    Mivo_DeleteGradientPresetList(nullptr);
    // The data installed with the program.
    const std::string resources = m_Home.path + "/share";
    fs::create_directories(resources + "/Rhinestones");
    fs::create_directories(resources + "/Pens");
    std::ofstream(resources + "/Rhinestones/round.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='1in' viewBox='0 0 72 72'>"
           "<g id='Round'><circle cx='36' cy='36' r='20'/></g></svg>";
    std::ofstream(resources + "/Pens/basic.pens")
        << "<xml><pen_set name=\"Basic\"><pen r=\"255\" g=\"0\" b=\"0\" name=\"Red\"/></pen_set></xml>";
    const char* old = std::getenv("MIVORA_RESOURCES");
    const std::string saved = old ? old : "";
    // Must be set before the workspace loads its data, because the stones and pens of this test
    // are found through it.
    setenv("MIVORA_RESOURCES", resources.c_str(), 1);
    {
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
        // The user's own presets.
        const CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        // Written after CreateUserFolders, which makes the gradients folder and fills its slot in
        // the table.
        std::ofstream(folders[kMivo_FolderGradients].GetPathString() + "/Sunset.grad")
            << "<xml version=\"1.0\" encoding=\"UTF-8\"><gradient name=\"Sunset\" type=\"radial\">"
               "<stop offset=\"0\" opacity=\"1\" color=\"255\"/><stop offset=\"1\" opacity=\"1\" color=\"65280\"/>"
               "</gradient></xml>";
        std::ofstream(folders[kMivo_FolderPrefs].GetPathString() + "/ColorPicker.dat")
            << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<custom><c m=\"rgb\" r=\"0\" g=\"0\" b=\"1\"/></custom>\n</xml>\n";
        ASSERT_TRUE(workspace.LoadDataFiles(nullptr));

        CQV_MivoRhinestoneStoneList* stones = Mivo_GetStoneList(nullptr);
        ASSERT_NE(stones, nullptr);
        EXPECT_EQ(workspace.m_pStoneList, stones);
        // One stone file was installed, so one stone is expected; any more would come from another
        // place.
        EXPECT_EQ(stones->GetCount(), 1u);
        CQV_MivoPenSetList* pens = Mivo_FindPenSetList(nullptr);
        ASSERT_NE(pens, nullptr);
        ASSERT_EQ(pens->GetCount(), 1);
        EXPECT_STREQ(pens->GetAt(0)->m_Name.GetString(), "Basic");
        // The set was read from the program's resources, yet the list's folder is the user's own.
        EXPECT_EQ(pens->m_Folder.GetPathString(), folders[kMivo_FolderPens].GetPathString()) << "new sets go there";
        CQV_MivoGradientPresetList* gradients = Mivo_FindGradientPresetList(nullptr);
        ASSERT_NE(gradients, nullptr);
        // Built-in presets come first, so the user's file is at index 2, and index 0 can be the
        // default whatever the user has stored.
        ASSERT_EQ(gradients->GetCount(), 3) << "two built in, then the user's";
        EXPECT_STREQ(gradients->GetAt(0)->m_Name.GetString(), "BW Linear");
        EXPECT_EQ(gradients->m_pDefault, gradients->GetAt(0));
        EXPECT_STREQ(gradients->GetAt(2)->m_Name.GetString(), "Sunset");
        // The file's type "radial" is held as kind 1.
        EXPECT_EQ(gradients->GetAt(2)->m_nKind, 1);
        // The file's single entry fills the first place in the table of custom colours.
        EXPECT_EQ(QV_GetCustomColors()[0], CQV_Color(0.0, 0.0, 1.0));
        EXPECT_NE(Mivo_FindFileDatabases(nullptr), nullptr);
        EXPECT_EQ(workspace.m_pFileDatabases, Mivo_FindFileDatabases(nullptr));

        // A second run finds the lists and leaves them as they are.
        ASSERT_TRUE(workspace.ReloadStartupData());
        EXPECT_EQ(Mivo_GetStoneList(nullptr)->GetCount(), 1u);
        EXPECT_EQ(Mivo_FindPenSetList(nullptr)->GetCount(), 1);
        EXPECT_EQ(Mivo_FindGradientPresetList(nullptr)->GetCount(), 3);
    }
    // Checked after the inner block, when the workspace's destructor has run.
    EXPECT_EQ(Mivo_GetStoneList(nullptr), nullptr) << "the workspace deletes the lists it made";
    EXPECT_EQ(Mivo_FindPenSetList(nullptr), nullptr);
    if (old)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
}

// On a fresh install the picker's swatch page listed no palette: none shipped.
TEST_F(WorkspaceStartupTest, TheSwatchPageListsTheShippedPalettesOnAFreshSettingsFolder)
{
    // A palette set made earlier in this process would be reused and would hide what a fresh
    // settings folder gives.
    QV_DeletePaletteSet(nullptr);
    // The program's texts, as at start-up (the picker's page titles).
    ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(std::string(std::getenv("MIVORA_RESOURCES")) + "/ui/en")));
    StartupWorkspace workspace;
    ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
    ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
    CQV_ColorPickerDialog picker;
    ASSERT_TRUE(picker.LoadDialog(QV_GetAppInstance(), kQV_ColorPickerController, nullptr, 0));
    picker.ShowWindow(true);
    // The page is chosen after the window is shown, and the palette box is then looked up on that
    // page.
    picker.SelectTab(1);
    // The widget is found by its tag. qobject_cast gives null if the tag belongs to another kind
    // of widget, which the next assertion catches.
    auto* palettes = qobject_cast<QComboBox*>(
        QV_FindTaggedWidget(picker.m_SwatchPane.GetDialogImpl()->GetWidget(), QV_NameToTag("mPal")));
    ASSERT_NE(palettes, nullptr);
    ASSERT_GE(palettes->count(), 2);
    EXPECT_EQ(palettes->currentText().toStdString(), "Standard");
    EXPECT_GE(palettes->findText("Tones of grey"), 0);
    // Beside the test, to look at.
    QWidget* window = picker.GetDialogImpl()->GetWidget();
    window->resize(window->sizeHint());
    // The result of save() is not checked, so a folder that can't be written to does not fail the
    // test.
    window->grab().save(QDir::currentPath() + "/ColorPickerShippedPalettes.png");
    picker.ShowWindow(false);
}

// The custom colours are the workspace's: loaded at start-up, saved at exit, so
// one added in the picker is there in the next run.
TEST_F(WorkspaceStartupTest, ACustomColourAddedInOneRunIsThereInTheNext)
{
    // The variable must be set in the test environment, because a std::string can't be built from
    // the null pointer getenv returns otherwise.
    ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(std::string(std::getenv("MIVORA_RESOURCES")) + "/ui/en")));
    auto widget = [](CQV_Dialog& dialog, const char* tag) {
        return QV_FindTaggedWidget(dialog.GetDialogImpl()->GetWidget(), QV_NameToTag(tag));
    };
    {
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
        ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
        CQV_ColorPickerDialog picker;
        // Set before the dialog is loaded, as the colour the picker starts from. It differs from
        // the colour added below.
        picker.m_ColorOld = CQV_Color(1.0, 0.5, 0.0);
        ASSERT_TRUE(picker.LoadDialog(QV_GetAppInstance(), kQV_ColorPickerController, nullptr, 0));
        picker.ShowWindow(true);
        // The boxes count from 0, so index 4 is the fifth. Pressing it chooses the place the new
        // colour goes to.
        picker.m_CustomBoxes[4].OnMouseDown(1, 1, 0); // box 5
        picker.SetCurrentColor(CQV_Color(0.0, 0.5, 1.0));
        auto* add = qobject_cast<QPushButton*>(widget(picker, "bCus"));
        ASSERT_NE(add, nullptr);
        // click() runs the connected handlers before it returns, so the colour is in place before
        // the exit sequence.
        add->click();
        picker.ShowWindow(false);
        // The exit sequence writes the colours to disk. Without it the second workspace would have
        // nothing to read.
        ASSERT_TRUE(workspace.RunExitSequence());
    }
    // The next process starts with its own table.
    for (int n = 0; n < kQV_CustomColorCount; ++n)
        QV_GetCustomColors()[n] = CQV_Color();
    // The in-memory table has been blanked, so a colour seen from here on must have come from the
    // file.
    StartupWorkspace workspace;
    ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
    ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
    CQV_ColorPickerDialog picker;
    ASSERT_TRUE(picker.LoadDialog(QV_GetAppInstance(), kQV_ColorPickerController, nullptr, 0));
    picker.ShowWindow(true);
    // The packed value has blue in the high byte and red in the low one: blue 1.0 gives FF, green
    // 0.5 gives 80 and red 0 gives 00, so FF8000. The mask drops whatever is above the 24 colour
    // bits.
    EXPECT_EQ(picker.m_CustomBoxes[4].GetColor().GetPackedRgb() & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(picker.m_CustomBoxes[3].GetColor().GetPackedRgb() & 0xFFFFFF, 0xFFFFFFu) << "the others stay white";
    picker.ShowWindow(false);
}

TEST_F(WorkspaceStartupTest, StartUpLoadsTheFiveLibrariesWithoutReadingTheUsersFolders)
{
    StartupWorkspace workspace;
    ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
    const std::string designs = Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString();
    // The design is in place before the load, so an empty file list afterwards shows that the
    // folder was not read, not that it held nothing.
    std::ofstream(designs + "/Startup Leaf.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='4' height='4'/></svg>";
    ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
    // The numbers are the top folders of each library's tree; they are there before any file of
    // the user has been read.
    EXPECT_EQ(workspace.m_LibraryManager.m_pRoot->m_Folders.size(), 7u);
    EXPECT_EQ(workspace.m_PatternManager.m_pRoot->m_Folders.size(), 5u);
    EXPECT_EQ(workspace.m_CanvasManager.m_pRoot->m_Folders.size(), 3u);
    EXPECT_EQ(workspace.m_ProjectManager.m_pRoot->m_Folders.size(), 4u);
    EXPECT_EQ(workspace.m_FontManager.m_pRoot->m_Folders.size(), 1u);
    for (CQV_MivoMyLibraryManager* manager :
         std::initializer_list<CQV_MivoMyLibraryManager*>{&workspace.m_LibraryManager, &workspace.m_PatternManager,
                                                          &workspace.m_CanvasManager, &workspace.m_ProjectManager,
                                                          &workspace.m_FontManager})
        EXPECT_NE(manager->m_pDatabase, nullptr) << manager->GetLibraryType();
    // The user's designs are read when a view opens their folder.
    EXPECT_TRUE(workspace.m_LibraryManager.m_pMyFolder->m_Files.empty());
    // Reading the folder is a separate step, and only after it does the design appear in the list.
    ASSERT_TRUE(workspace.m_LibraryManager.LoadMyLibrary());
    ASSERT_EQ(workspace.m_LibraryManager.m_pMyFolder->m_Files.size(), 1u);
    EXPECT_EQ(workspace.m_LibraryManager.m_pMyFolder->m_Files[0]->m_Path.GetPathString(), designs + "/Startup Leaf.svg");
}

TEST_F(WorkspaceStartupTest, EveryManagerHandsOnTheWorkspacesOneReaderContext)
{
    StartupWorkspace workspace;
    // The context leads back to its workspace, so code that is given only the context can still
    // reach it.
    EXPECT_EQ(workspace.m_ReaderContext.GetWorkspace(), &workspace);
    // The addresses are compared, so a manager holding an equal copy of the context would fail.
    for (CQV_MivoMyLibraryManager* manager :
         std::initializer_list<CQV_MivoMyLibraryManager*>{&workspace.m_LibraryManager, &workspace.m_PatternManager,
                                                          &workspace.m_CanvasManager, &workspace.m_ProjectManager,
                                                          &workspace.m_FontManager})
        EXPECT_EQ(manager->m_pReaderContext, &workspace.m_ReaderContext) << manager->GetLibraryType();

    // A design package read through the design library with that context.
    ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
    const std::string path =
        Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString() + "/Context Square.mivo";
    // Written before the data files are loaded, into the folder made by CreateUserFolders.
    mivora_test::WrittenDesignEntry(path, "Context Square", 20, 20);
    ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
    CQV_MivoFileEntry* entry = workspace.m_LibraryManager.CreateFileEntry(CQV_Path(path.c_str()));
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_Title.GetString(), "Context Square");
    EXPECT_TRUE(entry->LoadPreview(&workspace.m_ReaderContext));
    // This test deletes the entry itself, so the entry leaves the index first, while it still
    // exists.
    workspace.m_LibraryManager.RemoveFromIndex(entry);
    delete entry;
}

// Every index, favourites and recent-downloads file a start leaves behind, read by
// the sqlite3 tool: sound, and holding exactly the one table of its kind.
TEST_F(WorkspaceStartupTest, AStartLeavesSoundLibraryDatabasesReadByTheSqliteTool)
{
    // The record of an earlier test of this program still points at that test's home.
    Mivo_DeleteFileDatabases(nullptr);
    {
        // The inner block ends the workspace before the sqlite3 tool opens the files, so they are
        // read as a finished run leaves them.
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
        const std::string designs = Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString();
        mivora_test::WrittenDesignEntry(designs + "/Start Square.mivo", "Start Square", 20, 20);
        std::ofstream(designs + "/Start Leaf.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='4' height='4'/></svg>";
        ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
        // Reads the two designs into the index, so the index checked below is one that has been
        // written to.
        ASSERT_TRUE(workspace.m_LibraryManager.LoadMyLibrary());
    }
    // The three texts are compared character for character with the tool's output, so spacing,
    // quotes and column order all count. A change to a table's definition has to be repeated here.
    const std::string files =
        "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT "
        "NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' "
        "CHAR(8), 'title_folded' TEXT, 'keywords_folded' TEXT, PRIMARY KEY(fname, path,title));";
    const std::string favorites =
        "CREATE TABLE favorites ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, 'title' "
        "VARCHAR(64), 'type' CHAR(8), PRIMARY KEY(fname,path,title));";
    const std::string downloads =
        "CREATE TABLE recent_downloads ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, "
        "'title' VARCHAR(64), 'type' CHAR(8), date_added DATE DEFAULT current_date, PRIMARY KEY(fname,path,title));";
    std::map<std::string, std::string> found;
    // The whole home is searched, so a database written to an unexpected folder is checked as
    // well.
    for (const auto& item : fs::recursive_directory_iterator(m_Home.path)) {
        const std::string extension = item.path().extension().string();
        if (item.is_regular_file() && (extension == ".dat" || extension == ".fav" || extension == ".down"))
            found[item.path().filename().string()] = item.path().string();
    }
    for (const char* name : {"Designs.dat", "Projects.dat", "Fonts.dat", "Patterns.dat", "Mats.dat", "Library.fav",
                             "Patterns.fav", "Projects.fav", "MatTemplate.fav"})
        EXPECT_EQ(found.count(name), 1u) << name;
    // The test does not depend on the name of the downloads file, only on at least one being
    // there.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const auto& file) { return file.first.ends_with(".down"); }));
    for (const auto& [name, path] : found) {
        SCOPED_TRACE(name);
        int status = -1;
        // The path stands in single quotes for the shell, so it must not contain one itself. On a
        // sound file the check prints the single line "ok".
        EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + path + "' 'PRAGMA integrity_check'", &status), "ok\n");
        EXPECT_EQ(status, 0);
        // The search above let in three extensions only, so a name that is neither .dat nor .fav
        // ends in .down.
        const std::string& table = name.ends_with(".dat") ? files : name.ends_with(".fav") ? favorites : downloads;
        // The schema lists every table and index made by a statement, so a second one would add
        // text and break the equality.
        EXPECT_EQ(mivora_test::RunCommand("sqlite3 '" + path + "' .schema"), table + "\n");
    }
    // Drops the record of this test's home, so a later start does not go on using files from it.
    Mivo_DeleteFileDatabases(nullptr);
}

TEST_F(WorkspaceStartupTest, CutterChangeClampsTheMatAndNamesTheCutter)
{
    QV_LoadDefaultStringBundle();
    QMenuBar bar;
    QV_SetMainMenuBar(&bar);
    // The user's list may already have been made by an earlier test in this process, so it is
    // looked up first and then emptied.
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    list->Clear(true);
    auto* cutter = new StartupCutter;
    // The left margin is what the document should report as the left edge of its cut area: 0.5
    // with this cutter, 0.0 with none.
    cutter->m_MarginLeft = 0.5;
    list->Add(cutter);
    struct Case {
        const char* name;
        bool withCutter;
        std::string title;
        int32_t matCode;
        double cutLeft;
    };
    const Case cases[] = {
        {"cutter", true, "Cut with Karto Test", 53, 0.5},
        {"no cutter", false, "Cut…", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current cutter is chosen before the workspace is built, so the menu and the document
        // both meet the state of this case.
        list->m_pCurrent = c.withCutter ? cutter : nullptr;
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.BuildMenus());
        CQV_MivoData* document = OpenDocument(workspace);
        ASSERT_NE(document, nullptr);
        // A mat larger than any cutter takes, as an older project may hold.
        document->m_MatWidth = CQV_MivoMatSizeLimits::s_MaxWidth + 5000;
        // The material is given the same excess, to show that both widths are cut back and not the
        // mat's alone.
        document->m_MaterialWidth = document->m_MatWidth;
        // 7 is neither the cutter's 53 nor the 0 expected without a cutter, so both cases show a
        // real change.
        document->SetMatTypeCode(7);
        workspace.OnCutterChanged(0);
        EXPECT_EQ(document->m_MatWidth, CQV_MivoMatSizeLimits::s_MaxWidth);
        EXPECT_EQ(document->m_MaterialWidth, CQV_MivoMatSizeLimits::s_MaxWidth);
        EXPECT_EQ(document->m_MatHeight, 12000) << "a size within the limits stays";
        EXPECT_EQ(document->m_MatTypeCode, c.matCode);
        EXPECT_DOUBLE_EQ(document->GetCutAreaLeft(), c.cutLeft);
        CQV_String title;
        // The title is read from the menu item itself, which shows that the change reached the
        // menu bar and not only the document.
        ASSERT_TRUE(workspace.GetCutterMenu()->GetItemText(&title, QV_FourCC("mCut"), false));
        EXPECT_STREQ(title.GetString(), c.title.c_str());
    }
    // The current pointer goes first, so it does not point to a cutter that the list no longer
    // holds.
    list->m_pCurrent = nullptr;
    list->Clear(true);
    QV_SetMainMenuBar(nullptr);
    QV_UnloadDefaultStringBundle();
}

namespace {

// The font library is loaded last, from the font list the start-up filled. (Its index
// rows are checked in the library's own tests: the application's index record stays
// open on the file of the first start-up of this program.)
TEST_F(WorkspaceStartupTest, TheFontLibraryShowsTheFontListAndIndexesItsPackages)
{
    // The current list is process-wide, so the one found here is put back at the end for the tests
    // that follow.
    CQV_MivoFontList* const oldList = Mivo_GetCurrentFontList();
    {
        StartupWorkspace workspace;
        ASSERT_TRUE(workspace.CreateUserFolders(nullptr));
        const CQV_Path& myFonts = Mivo_GetMainAppContext()->folders[kMivo_FolderMyFonts];
        CQV_MivoDigiFont package;
        package.SetKind(3);
        package.m_DesignId = 4711;
        auto* tag = new CQV_MivoDigiFile_TagContentFont();
        // Needs the DejaVu fonts installed under this path; without them the test stops here.
        ASSERT_TRUE(Mivo_SetFontTagFromFile(*tag, CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
        package.SetContentFont(tag);
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("DejaVu"));
        package.SetHeader(header);
        // The package must be saved before the font list reads this folder, as the list takes what
        // it finds there.
        ASSERT_TRUE(package.Save(CQV_Path((myFonts.GetPathString() + "/dejavu.mivofont").c_str()), 0));
        CQV_MivoFontList fonts;
        // The package is loaded first and the plain font is added after it, which fixes their
        // places: index 0 is the package and index 1 the installed font.
        ASSERT_TRUE(fonts.LoadFontFiles(myFonts, nullptr, 0));
        ASSERT_TRUE(fonts.AddFontFiles({CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")}, 1));
        Mivo_SetCurrentFontList(&fonts);
        ASSERT_EQ(fonts.GetCount(CQV_MivoFontList::kListAll), 2);

        // The library takes its fonts from the current list, so that list has to be set and filled
        // before this call.
        ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
        CQV_MivoMyLibraryManager_Fonts& manager = workspace.m_FontManager;
        ASSERT_NE(workspace.m_pFileDatabases, nullptr);
        // The manager uses the font index inside the workspace's database record, not one of its
        // own.
        EXPECT_EQ(manager.m_pDatabase, &workspace.m_pFileDatabases->m_Fonts);
        ASSERT_EQ(manager.m_pRoot->m_Folders.size(), 1u);
        CQV_MivoFileEntryFolder* system = manager.m_pSystemFontsFolder;
        ASSERT_NE(system, nullptr);
        // One folder for each font in the list: the package and the plain font.
        ASSERT_EQ(system->m_Folders.size(), 2u);
        // The pointers are compared, so the folders refer to the list's own fonts, in the list's
        // order. The cast is unchecked and relies on this folder holding font folders only.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(static_cast<CQV_MivoFileEntryFolderFont*>(system->m_Folders[i])->m_pFont, fonts.m_AllFonts[i]);
        EXPECT_TRUE(static_cast<CQV_MivoFileEntryFolderFont*>(system->m_Folders[0])->IsLibraryFont());
        // The design id stored in the package, 4711, comes through as the folder's file id.
        EXPECT_EQ(system->m_Folders[0]->GetFileId(), 4711);
        // Loading again keeps the one folder.
        ASSERT_TRUE(workspace.LoadDataFiles(nullptr));
        EXPECT_EQ(manager.m_pRoot->m_Folders.size(), 1u);
        // The second load fills the folder anew or leaves it alone, but does not double it: still
        // two fonts, not four.
        EXPECT_EQ(manager.m_pSystemFontsFolder->m_Folders.size(), 2u);
    }
    Mivo_SetCurrentFontList(oldList);
}

}  // namespace
