// The project page of the library window over project folders made here: "My
// Projects" with a sub-folder, a folder shortcut (a link to a folder outside) and
// project files, and the project downloads. The tree, the buttons and the list are
// driven through their widgets under the offscreen platform; the Trash is read back
// with trash-list under a HOME of the test's own, the recent downloads with sqlite3.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryView_Projects.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/library/LibraryTreeTest_p.h"
#include "tests/app/library/LibraryUserHome_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

// AnswerProjectBox() returns this for a message box. It is global because the answerer is
// installed as a plain function and can carry no state of its own. SetUp() puts it back to
// QV_RESULT_OK, so an answer changed by one test does not reach the next.
uint64_t g_ProjectBoxAnswer = QV_RESULT_OK;
// Texts of the answered boxes in the order they came, emptied by SetUp() before each test.
std::vector<std::string> g_ProjectBoxes;

// Stands in for the user at a message box: it records the text and answers at once, so a test does
// not block on a box. A null text is stored as an empty string, since building a std::string from
// a null pointer is undefined.
uint64_t AnswerProjectBox(const CQV_MessageBoxOptions&, const char*, const char* pText)
{
    g_ProjectBoxes.emplace_back(pText ? pText : "");
    return g_ProjectBoxAnswer;
}

// Gives out an address to serve as the owner of a set of file databases; only the address matters,
// the bytes are not read here. Successive calls differ until the array wraps: calls 1 to 64 give
// slots 0 to 63, and call 65 gives slot 0 again.
const void* ProjectTestOwner()
{
    static char s_Owners[64];
    static int s_Next = 0;
    return &s_Owners[s_Next++ % 64];
}

// What the page asked of the workspace.
class ProjectHost : public CQV_MivoLibraryHost {
public:
    // Records the request and reports success without opening anything, so a test can tell from
    // m_Opened which path was asked for and with which flags.
    bool OpenFile(const CQV_Path& path, int64_t flags) override
    {
        m_Opened.push_back({path.GetPathString(), flags});
        return true;
    }
    bool AddObject(CQV_MivoObject*, uint64_t flags) override
    {
        m_Calls.push_back("AddObject " + std::to_string(flags));
        return true;
    }
    bool InsertGlyph(unsigned short) override { return false; }
    void ApplyFontToSelection(const CQV_MivoFontRef*, int64_t, int64_t) override {}
    void AddFavoriteFont(const CQV_MivoFontRef*) override {}
    void RemoveFavoriteFont(const CQV_MivoFontRef*) override {}
    CQV_MivoFontList* GetFontList() override { return nullptr; }
    CQV_MivoLibraryContext* GetLibraryContext() override { return nullptr; }
    // Plays the file chooser with the paths a test put in m_ToChoose. The paths are appended to
    // what the caller's list already holds, and an empty choice returns false.
    bool ChooseProjectFiles(std::vector<CQV_Path>* pPaths) override
    {
        for (const std::string& p : m_ToChoose)
            pPaths->emplace_back(p);
        return !m_ToChoose.empty();
    }
    void ShowDownloadManager(int64_t flags) override { m_Calls.push_back("Downloads " + std::to_string(flags)); }
    void Login(int64_t flags) override { m_Calls.push_back("Login " + std::to_string(flags)); }
    void Logout() override { m_Calls.push_back("Logout"); }
    void ShowMissingDesigns() override { m_Calls.push_back("Missing"); }
    // The name is written even when nobody is signed in; only the return value tells whether it
    // counts. A test therefore sets m_bSignedIn and m_User together.
    bool GetSignedInUser(std::string* pName) override
    {
        *pName = m_User;
        return m_bSignedIn;
    }

    struct Opened {
        std::string path;
        int64_t flags;
    };
    std::vector<Opened> m_Opened;
    // Calls of different kinds share one list, so that a single comparison checks their order as
    // well as their arguments.
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_ToChoose;
    bool m_bSignedIn = false;
    std::string m_User;
};

// Builds the smallest project text the tests use. The title goes into an XML attribute unescaped,
// so it must not hold a quote, an ampersand or a less-than sign.
std::string ProjectText(const std::string& title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mivora version_major=\"5\" version_minor=\"0\" product=\"mivora\">\n<project_notes title=\"" +
           title + "\" help=\"none\" />\n</mivora>\n";
}

class ProjectPageTest : public mivora_test::LibraryTreeTest {
protected:
    // Builds the folders on disk first, then the manager that reads them, then the window that
    // shows the manager. Files a test writes later are not in the loaded tree until the test
    // reloads, adds them through the page or chooses their folder.
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        QV_TestQtApp();
        // A static local, so the texts are loaded once per process and later tests reuse the
        // result. If the load failed, each test stops at the assertion below.
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        ASSERT_TRUE(s_TextsLoaded);
        // The two folder numbers are the ones Mine() and Downloads() look up in the application
        // context, so this comes before any path is built from them.
        m_UserHome.Enter(m_User, {kMivo_FolderMyProjects, kMivo_FolderProjectDownloads});
        g_ProjectBoxes.clear();
        g_ProjectBoxAnswer = QV_RESULT_OK;
        // Installed before the window exists, so that a box shown while it loads is answered too.
        // TearDown() takes it out again.
        QV_SetMessageBoxAnswerer(AnswerProjectBox);
        // My Projects: a sub-folder, two projects, and a link to a folder outside.
        fs::create_directories(Mine() + "/Cards");
        Write(Mine() + "/Garden.vesk5", "Garden");
        Write(Mine() + "/Cards/Birthday.vesk5", "Birthday");
        fs::create_directories(m_Outside.File("Linked"));
        Write(m_Outside.File("Linked/Kept.vesk5"), "Kept");
        // The link lives in My Projects but its target lies outside, which lets the deletion test
        // tell the removal of the link from the removal of the folder behind it.
        fs::create_directory_symlink(m_Outside.File("Linked"), Mine() + "/Linked");
        m_pManager = std::make_unique<CQV_MivoMyLibraryManager_Projects>(nullptr);
        // The same address is given to the databases and to the manager, which ties the two
        // together; it has to be set before Load().
        const void* owner = ProjectTestOwner();
        ASSERT_NE(Mivo_CreateFileDatabases(owner), nullptr);
        m_pManager->m_pDatabasesOwner = owner;
        ASSERT_TRUE(m_pManager->Load());
        m_pWindow = std::make_unique<CQV_MivoMyLibraryDialog>(nullptr);
        // The host and the manager are handed over before LoadDialog(), so the pages have both
        // when they are created. The window gets plain pointers, and the fixture stays the owner
        // of both objects.
        m_pWindow->SetLibraryHost(&m_Host);
        m_pWindow->SetProjectManager(m_pManager.get());
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr,
                                          2165));
        m_pWindow->ShowWindow(true);
        // A fixed size keeps the layout, and with it the strips of the grid and the screenshots,
        // independent of the dialog's default size.
        Widget()->resize(900, 600);
        ASSERT_TRUE(m_pWindow->SelectView(2));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first because it was given a bare pointer to the manager. The answerer
        // is removed only afterwards, so a box shown while closing still gets its answer.
        m_pWindow.reset();
        m_pManager.reset();
        QV_SetMessageBoxAnswerer(nullptr);
        m_UserHome.Leave();
        LibraryTreeTest::TearDown();
    }

    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // can be read at once. It makes no directories: the parent folder must exist.
    static void Write(const std::string& path, const std::string& title) { std::ofstream(path) << ProjectText(title); }
    // Looked up on each call instead of being kept, so it follows the folder table of the
    // application context.
    std::string Mine() const { return Mivo_GetMainAppContext()->folders[kMivo_FolderMyProjects].GetPathString(); }
    std::string Downloads() const
    {
        return Mivo_GetMainAppContext()->folders[kMivo_FolderProjectDownloads].GetPathString();
    }
    QWidget* Widget() const { return m_pWindow->GetDialogImpl()->GetWidget(); }
    CQV_MivoMyLibraryView_Projects* Page() const { return m_pWindow->GetProjectsPage(); }
    QWidget* PageWidget() const { return Page()->GetDialogImpl()->GetWidget(); }
    CQV_MivoControlMyLibraryTree* Tree() const { return Page()->GetProjectTree().GetTreeControl(); }
    // Finds a button by its Qt object name, such as "bFad"; the result is null when the page has
    // no button of that name.
    QPushButton* Button(const char* tag) const { return PageWidget()->findChild<QPushButton*>(tag); }
    static CQV_MivoFileEntry* Named(CQV_MivoFileEntry* folder, const std::string& name)
    {
        return mivora_test::FolderNamed(folder, name);
    }
    // Searches from the manager's root. The pointer belongs to the manager's tree, so the tests
    // look a folder up again after a reload instead of keeping the old pointer.
    CQV_MivoFileEntry* Folder(const std::string& name) const { return Named(m_pManager->m_pRoot, name); }
    // Selects the folder's tree item as a user would and lets the page react before returning. A
    // missing item fails the test, but the assertion leaves only this function, so the calling
    // test goes on.
    void Choose(CQV_MivoFileEntry* folder)
    {
        QV_TVITEM* item = Tree()->FindItemByFolder(folder);
        ASSERT_NE(item, nullptr);
        Tree()->SelectItem(item);
        QApplication::processEvents();
    }
    // Gives the titles in the order of m_Files, so comparisons with it check order too. An entry
    // without a title counts as an empty string.
    static std::vector<std::string> Titles(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> titles;
        for (const CQV_MivoFileEntry* file : folder->m_Files)
            titles.emplace_back(file->m_Title.GetString() ? file->m_Title.GetString() : "");
        return titles;
    }
    std::string TrashList() const { return m_UserHome.TrashList(); }
    void WaitForSearch() { mivora_test::WaitForSearchEnd(m_pManager.get()); }
    // Starts the search through the page and waits for its end. The tests take 1 as the sign that
    // the search worked.
    int SearchAndWait(const char* text) { return mivora_test::SearchAndWait(Page(), m_pManager.get(), text); }

    mivora_test::LibraryUserHome m_UserHome;
    mivora_test::TempDir m_Outside;
    ProjectHost m_Host;
    // Declared before the window, so that it outlives the window in the reverse order of
    // destruction even where TearDown() did not reset them.
    std::unique_ptr<CQV_MivoMyLibraryManager_Projects> m_pManager;
    std::unique_ptr<CQV_MivoMyLibraryDialog> m_pWindow;
};

TEST_F(ProjectPageTest, TheFourRootsComeInTheirFixedOrderAndAnInstalledLibraryShowsNoInside)
{
    // The favourites are empty here, yet their root is still expected as the first of the four
    // below.
    ASSERT_TRUE(m_pManager->m_pFavoritesFolder->m_Files.empty());
    // An installed library inside the user's folder, with a folder of its own.
    auto* installed = new CQV_MivoFileEntryFolderMivoLibrary();
    installed->SetPath(CQV_Path(m_Install.File("Library")), 255);
    installed->AddChild(new CQV_MivoFileEntryFolder("Inside"), 2);
    m_pManager->m_pMyFolder->AddChild(installed, 2);
    // The installed library was added in memory after the tree was filled, so the tree has to be
    // filled again to show it.
    Page()->FillTree();
    const CQV_MivoFileEntry* roots[4] = {m_pManager->m_pFavoritesFolder, m_pManager->m_pMyFolder,
                                         m_pManager->m_pDownloadsFolder, m_pManager->m_pRecentDownloadsFolder};
    // An assertion and not an expectation, because the loop below indexes m_Items from 0 to 3.
    ASSERT_EQ(Tree()->GetRootCount(), 4);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Tree()->GetFolder(Tree()->m_Items[i]), roots[i]) << i;
        EXPECT_EQ(Page()->GetRootItem(i), Tree()->m_Items[i]) << i;
    }
    EXPECT_NE(Tree()->FindItemByFolder(Folder("Cards")), nullptr);
    EXPECT_NE(Tree()->FindItemByFolder(installed), nullptr);
    // The inner folder exists in the model, since Named() finds it, but it has no tree item: the
    // tree stops at the installed library itself.
    EXPECT_EQ(Tree()->FindItemByFolder(Named(installed, "Inside")), nullptr);
    EXPECT_EQ(Page()->GetLibraryName(), "Projects");
    EXPECT_EQ(Page()->GetViewKind(), 4);
}

TEST_F(ProjectPageTest, ANewRowOpensTheProjectBesideAndPlacingReplacesItThroughTheSavePrompt)
{
    Choose(m_pManager->m_pMyFolder);
    // Only the folder's own files are listed; Birthday lies in the sub-folder Cards and does not
    // appear.
    ASSERT_EQ(Titles(m_pManager->m_pMyFolder), (std::vector<std::string>{"Garden"}));
    auto* list = PageWidget()->findChild<QTreeView*>("lvTh");
    ASSERT_NE(list, nullptr);
    // The pane starts as a grid, so the list has to be switched on before its rows can be used.
    Page()->GetProjectThumbs().SetViewMode(CQV_MivoMyLibraryThumbView_Projects::kModeList, true);
    ASSERT_TRUE(list->isVisible());
    // Filling the list opens nothing; the user's new row does.
    EXPECT_TRUE(m_Host.m_Opened.empty());
    // Moving the current row is what a click or an arrow key does to the list. Row 0 is Garden,
    // the one project in this folder.
    list->setCurrentIndex(list->model()->index(0, 0));
    QApplication::processEvents();
    ASSERT_EQ(m_Host.m_Opened.size(), 1u);
    EXPECT_EQ(m_Host.m_Opened[0].path, Mine() + "/Garden.vesk5");
    EXPECT_EQ(m_Host.m_Opened[0].flags, 0);
    EXPECT_EQ(PageWidget()->findChild<QLabel*>("sInf")->text().toStdString(), "Garden");
    // Placing passes flags 4 where a new row passed 0; that number is how the host tells replacing
    // the open project from opening beside it.
    Page()->PlaceEntryOnMat(m_pManager->m_pMyFolder->m_Files[0]);
    ASSERT_EQ(m_Host.m_Opened.size(), 2u);
    EXPECT_EQ(m_Host.m_Opened[1].flags, 4);
    // Only projects open; a folder or nothing is ignored.
    Page()->PlaceEntryOnMat(Folder("Cards"));
    Page()->PlaceEntryOnMat(nullptr);
    EXPECT_EQ(m_Host.m_Opened.size(), 2u);
}

TEST_F(ProjectPageTest, AStoreProjectIsListedUnderTheDownloadsAndRecentUnlessItIsTheUsersOwn)
{
    fs::create_directories(Downloads() + "/Shop");
    Write(Downloads() + "/Shop/Bought.vesk5", "Bought");
    // Shop was made after the manager had loaded, so AddFile() itself has to bring the folder into
    // the tree as well as the project. The second argument is 0 for a store project and 1 for the
    // user's own further down.
    ASSERT_TRUE(Page()->AddFile(CQV_Path(Downloads() + "/Shop/Bought.vesk5"), 0));
    CQV_MivoFileEntry* shop = Folder("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_pParent, m_pManager->m_pDownloadsFolder);
    EXPECT_EQ(Titles(shop), (std::vector<std::string>{"Bought"}));
    EXPECT_EQ(Titles(m_pManager->m_pRecentDownloadsFolder), (std::vector<std::string>{"Bought"}));
    EXPECT_NE(Tree()->FindItemByFolder(shop), nullptr);
    // The recent downloads file holds the project, as another program reads it.
    const std::string recent = m_Data.File("Favorites/Projects.down");
    ASSERT_TRUE(fs::exists(recent)) << recent;
    // The count is compared as text, so any number of rows other than none passes.
    EXPECT_NE(QueryText(recent, "SELECT count(*) FROM recent_downloads"), "0");

    Write(Mine() + "/Cards/Made.vesk5", "Made");
    ASSERT_TRUE(Page()->AddFile(CQV_Path(Mine() + "/Cards/Made.vesk5"), 1));
    // Birthday is on disk in Cards too, but the folder has not been chosen yet and its files have
    // not been read. The list therefore holds just the project that was added.
    EXPECT_EQ(Titles(Folder("Cards")), (std::vector<std::string>{"Made"}));
    // The user's own project leaves the recent downloads as they were.
    EXPECT_EQ(Titles(m_pManager->m_pRecentDownloadsFolder), (std::vector<std::string>{"Bought"}));
    // Not a project, or outside both roots: nothing is filed.
    EXPECT_FALSE(Page()->AddFile(CQV_Path(m_Outside.File("Linked/Kept.vesk5")), 0));
    // The folder is a valid one here, so it is the file's kind that makes the call fail.
    EXPECT_FALSE(Page()->AddFile(CQV_Path(Downloads() + "/Shop/notes.txt"), 0));
}

TEST_F(ProjectPageTest, TheButtonsFollowTheChosenFolder)
{
    // One chosen folder and the expected state of three buttons: add is bFad, remove is bFdl and
    // files is bAdd.
    struct Case {
        const char* name;
        CQV_MivoFileEntry* folder;
        bool add, remove, files;
    };
    fs::create_directories(Downloads() + "/Shop");
    // Brings the new Shop folder into the tree. It must run before the table below, which keeps
    // pointers to the folders.
    ASSERT_TRUE(Page()->Reload());
    const Case cases[] = {
        {"a plain folder", Folder("Cards"), true, true, true},
        {"the user's project folder", m_pManager->m_pMyFolder, true, false, true},
        {"the downloads", m_pManager->m_pDownloadsFolder, true, false, false},
        {"a folder in the downloads", Folder("Shop"), true, true, false},
        {"the favourites", m_pManager->m_pFavoritesFolder, false, false, false},
        {"the recent downloads", m_pManager->m_pRecentDownloadsFolder, false, false, false},
        {"a folder shortcut", Folder("Linked"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder() gives null for a name it does not find, so this tells a missing folder from a
        // wrong button state.
        ASSERT_NE(c.folder, nullptr);
        Choose(c.folder);
        EXPECT_EQ(Button("bFad")->isEnabled(), c.add);
        EXPECT_EQ(Button("bFdl")->isEnabled(), c.remove);
        EXPECT_EQ(Button("bAdd")->isEnabled(), c.files);
    }
}

TEST_F(ProjectPageTest, DeletingAFolderShortcutPutsOnlyTheLinkInTheTrash)
{
    CQV_MivoFileEntry* linked = Folder("Linked");
    ASSERT_NE(linked, nullptr);
    ASSERT_EQ(linked->m_nFolderKind, FOLDER_SHORTCUT);
    Choose(linked);
    // First the question is refused, and the link must still be there; then the same click is
    // accepted.
    g_ProjectBoxAnswer = QV_RESULT_NOT;
    Button("bFdl")->click();
    EXPECT_TRUE(fs::is_symlink(Mine() + "/Linked"));
    g_ProjectBoxAnswer = QV_RESULT_OK;
    Button("bFdl")->click();
    // symlink_status looks at the link itself. A plain exists() follows the link, and would answer
    // for the folder outside while the link was still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Mine() + "/Linked")));
    EXPECT_TRUE(fs::exists(m_Outside.File("Linked/Kept.vesk5")));
    const std::string trash = TrashList();
    EXPECT_NE(trash.find(Mine() + "/Linked"), std::string::npos) << trash;
    // The outside path must be absent from the listing, which shows that the link was trashed
    // under its own path and was not resolved first.
    EXPECT_EQ(trash.find(m_Outside.File("Linked")), std::string::npos) << trash;
    EXPECT_EQ(Folder("Linked"), nullptr);
    // The deleted folder was the selected one, so the tree must end with no selection rather than
    // one on a removed entry.
    EXPECT_EQ(Tree()->GetSelectedFolder(), nullptr);
}

TEST_F(ProjectPageTest, AddFilesCopiesTheChosenProjectsWithoutReplacingOne)
{
    const std::string other = m_Outside.File("Other.vesk5");
    Write(other, "Other");
    // The second path is not written anywhere. It must not keep the first file from being copied.
    m_Host.m_ToChoose = {other, m_Outside.File("missing.vesk5")};
    Choose(Folder("Cards"));
    Button("bAdd")->click();
    EXPECT_TRUE(fs::exists(Mine() + "/Cards/Other.vesk5"));
    // The folder is chosen again after the reload, with the copy listed.
    ASSERT_NE(Tree()->GetSelectedFolder(), nullptr);
    EXPECT_EQ(Titles(Tree()->GetSelectedFolder()), (std::vector<std::string>{"Birthday", "Other"}));
    // The source now has another title under the same file name, so a second copy would show if it
    // replaced the first.
    Write(other, "Changed");
    Button("bAdd")->click();
    std::ifstream copied(Mine() + "/Cards/Other.vesk5");
    const std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    // The quotes belong to the title attribute written by ProjectText(). Finding "Other" in them
    // proves the first copy was kept; a replaced file would hold "Changed".
    EXPECT_NE(text.find("\"Other\""), std::string::npos);
}

TEST_F(ProjectPageTest, TheLoginItemReadsLoginWithoutATokenAndCutsALongNameOnACharacter)
{
    EXPECT_EQ(Mivo_LoginItemText(false, "ann"), "Login");
    EXPECT_EQ(Mivo_LoginItemText(true, "ann"), "Logout (ann)");
    // The name is 40 characters of two bytes, 80 bytes in all, well past the limit of 63 bytes for
    // the item text.
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "\xC3\xA9";  // é, two bytes each
    const std::string cut = Mivo_LoginItemText(true, longName);
    EXPECT_LE(cut.size(), 63u);
    // "Logout (" takes 8 bytes and leaves 55 of the 63. That would split a character, so the cut
    // falls back to 54 bytes, 27 whole characters, for a total of 62.
    EXPECT_EQ(cut.size(), 62u);
    EXPECT_EQ(cut.substr(0, 8), "Logout (");
    // An odd remainder would mean half a character at the end, which is not valid UTF-8.
    EXPECT_EQ((cut.size() - 8) % 2, 0u);
    CQV_String shown;
    CQV_Menu* menu = *Page()->GetBarMenuSlot();
    ASSERT_NE(menu, nullptr);
    // Shows the menu, closes the popup if one opened, and reads the login item. The text is read
    // after each showing because it depends on the sign-in state at that time.
    const auto showMenu = [this, menu, &shown] {
        Page()->ShowBarMenu(nullptr);
        QApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        menu->GetItemText(&shown, QV_FourCC("mLgI"), false);
    };
    showMenu();
    EXPECT_STREQ(shown.GetString(), "Login");
    // The same command is sent again after signing in: here it must ask the host for a login,
    // later for a logout.
    m_pWindow->OnMenuCommand(QV_FourCC("mLgI"));
    m_Host.m_bSignedIn = true;
    m_Host.m_User = longName;
    showMenu();
    EXPECT_EQ(std::string(shown.GetString()), cut);
    m_pWindow->OnMenuCommand(QV_FourCC("mLgI"));
    m_pWindow->OnMenuCommand(QV_FourCC("mSMy"));
    m_pWindow->OnMenuCommand(QV_FourCC("mDWM"));
    m_pWindow->OnMenuCommand(QV_FourCC("mLRl"));
    // Five commands were sent but four calls are expected, so one of the last three does not reach
    // the host.
    EXPECT_EQ(m_Host.m_Calls, (std::vector<std::string>{"Login 2", "Logout", "Missing", "Downloads 0"}));
    EXPECT_EQ(Page()->OnBarMenuCommand(QV_FourCC("mLIm")), 0);
}

TEST_F(ProjectPageTest, ScreenshotsOfTheProjectPageInGridAndListForm)
{
    // Written after the manager loaded; choosing Cards reads the folder from disk, which is how
    // the second project gets into the grid.
    Write(Mine() + "/Cards/Wedding.vesk5", "Wedding");
    Choose(Folder("Cards"));
    const std::string folder = getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp";
    // The grid first: the pane starts with it.
    EXPECT_EQ(Page()->GetProjectThumbs().GetViewMode(), CQV_MivoMyLibraryThumbView_Projects::kModeIcons);
    CQV_MivoControlMyLibraryThumbnails& grid = Page()->GetProjectThumbs().GetGrid();
    // Gives the pictures up to 200 turns of 10 ms, about two seconds plus the time for events.
    // Running out does not fail the test; the screenshot then shows what is ready.
    for (int i = 0; i < 200 && grid.GetPendingPictures() > 0; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    QApplication::processEvents();
    // One strip for each project in the folder, Birthday and Wedding.
    EXPECT_EQ(grid.GetStripCount(), 2);
    // Saving fails when the target folder does not exist, so the variable must name an existing
    // one.
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(folder + "/library-projects-grid.png")));
    Page()->GetProjectThumbs().SetViewMode(CQV_MivoMyLibraryThumbView_Projects::kModeList, true);
    QApplication::processEvents();
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(folder + "/library-projects-list.png")));
}

TEST_F(ProjectPageTest, APressAndReleaseOnAProjectCellOpensItBeside)
{
    Choose(Folder("Cards"));
    // value(0) gives null for an empty list of children instead of reading past it, and the
    // assertion below then reports it.
    QWidget* view = PageWidget()->findChild<QWidget*>("uThs")->findChildren<QWidget*>().value(0);
    ASSERT_NE(view, nullptr);
    CQV_MivoControlMyLibraryThumbnails& grid = Page()->GetProjectThumbs().GetGrid();
    const long cell = long(grid.GetCell());
    // Makes sure the grid has been laid out, so that half a cell is a point well inside the first
    // one: a cell of 120 is pressed at 60, 60.
    ASSERT_GT(cell, 10);
    // The middle of the first cell.
    grid.OnLButtonDown(cell / 2, cell / 2, 0);
    // The press and the release together must open the project once, not once each.
    grid.OnLButtonUp(cell / 2, cell / 2, 0);
    ASSERT_EQ(m_Host.m_Opened.size(), 1u);
    EXPECT_EQ(m_Host.m_Opened[0].path, Mine() + "/Cards/Birthday.vesk5");
    EXPECT_EQ(m_Host.m_Opened[0].flags, 0);
    // A double click does nothing more.
    grid.OnLButtonDblClk(cell / 2, cell / 2, 0);
    EXPECT_EQ(m_Host.m_Opened.size(), 1u);
    // Drags carry ids of this process only: the grid takes no drop from outside.
    EXPECT_FALSE(view->acceptDrops());
    // The entries' menus are the page's, without tags (projects have none).
    EXPECT_GE(Page()->GetItemMenu().GetMenuItemIndex(QV_FourCC("mDel")), 0);
    // A negative index means that the menu has no such item; zero or more is its position.
    EXPECT_LT(Page()->GetItemMenu().GetMenuItemIndex(QV_FourCC("mEtg")), 0);
    EXPECT_GE(Page()->GetFavoritesMenu().GetMenuItemIndex(QV_FourCC("mFvX")), 0);
}

// Each search replaces the folder of the last one: the pane, in either form, is never
// left on a freed folder, and a folder chosen after a search still shows whole.
TEST_F(ProjectPageTest, SearchingAgainInEitherFormNeverLeavesThePaneOnTheFreedResults)
{
    // A second title containing "Garden", so that the first search finds two projects and the
    // search for "Two" narrows them to one.
    Write(Mine() + "/Garden Two.vesk5", "Garden Two");
    Choose(m_pManager->m_pMyFolder);
    Choose(Folder("Cards"));
    CQV_MivoMyLibraryThumbView_Projects& pane = Page()->GetProjectThumbs();
    CQV_MivoControlMyLibraryThumbnails& grid = pane.GetGrid();
    auto* list = PageWidget()->findChild<QTreeView*>("lvTh");
    ASSERT_NE(list, nullptr);
    // Painting and pressing both make the pane read the entries it holds, so a pane left on a
    // freed folder would be caught here and not merely by comparing pointers.
    const auto drawAndClick = [&] {
        // Draws the shown form and presses on its first cell or row.
        Widget()->grab();
        QApplication::processEvents();
        if (pane.GetViewMode() == CQV_MivoMyLibraryThumbView_Projects::kModeIcons) {
            const long cell = long(grid.GetCell());
            grid.OnLButtonDown(cell / 2, cell / 2, 0);
            grid.OnLButtonUp(cell / 2, cell / 2, 0);
        } else if (list->model()->rowCount() > 0) {
            list->setCurrentIndex(list->model()->index(0, 0));
        }
        QApplication::processEvents();
    };
    for (const int64_t mode :
         {CQV_MivoMyLibraryThumbView_Projects::kModeIcons, CQV_MivoMyLibraryThumbView_Projects::kModeList}) {
        SCOPED_TRACE(mode);
        pane.SetViewMode(mode, true);
        ASSERT_EQ(SearchAndWait("Garden"), 1);
        ASSERT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
        EXPECT_EQ(pane.GetFolder()->m_Files.size(), 2u);
        drawAndClick();
        // Replaces the results while the pane still shows the first ones, which is the moment when
        // it could be left on the old folder.
        ASSERT_EQ(SearchAndWait("Two"), 1);
        ASSERT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
        EXPECT_EQ(Titles(pane.GetFolder()), (std::vector<std::string>{"Garden Two"}));
        drawAndClick();
        // Sets the form that is already shown, so that the pane goes through the switch with
        // results in it.
        pane.SetViewMode(mode, true);
        drawAndClick();
        // A folder chosen now, then a search again.
        Choose(Folder("Cards"));
        // Reached by way of Cards, so the selection really changes here. The case where it does
        // not change comes at the end of the round.
        Choose(m_pManager->m_pMyFolder);
        ASSERT_EQ(pane.GetFolder(), m_pManager->m_pMyFolder);
        EXPECT_EQ(pane.GetFolder()->m_Files.size(), 2u);
        drawAndClick();
        ASSERT_EQ(SearchAndWait("Birthday"), 1);
        EXPECT_EQ(Titles(pane.GetFolder()), (std::vector<std::string>{"Birthday"}));
        drawAndClick();
        // The folder still selected in the tree is shown again when chosen.
        Choose(m_pManager->m_pMyFolder);
        // The search moved the pane away but not the tree's selection, so choosing the same item
        // must still bring the folder back.
        EXPECT_EQ(pane.GetFolder(), m_pManager->m_pMyFolder);
        drawAndClick();
    }
}

TEST_F(ProjectPageTest, ASearchThatCannotReadTheIndexLeavesThePaneOnNoFreedFolder)
{
    Choose(m_pManager->m_pMyFolder);
    CQV_MivoMyLibraryThumbView_Projects& pane = Page()->GetProjectThumbs();
    pane.SetViewMode(CQV_MivoMyLibraryThumbView_Projects::kModeList, true);
    ASSERT_EQ(SearchAndWait("Garden"), 1);
    ASSERT_EQ(Titles(pane.GetFolder()), (std::vector<std::string>{"Garden"}));
    // Another program takes the index's table away: a search or two later the index
    // cannot be read at all.
    CQV_Path index;
    ASSERT_TRUE(m_pManager->m_pDatabase->GetFilePath(&index));
    // Run by the command-line tool to act as a separate process on the same file. The path is
    // quoted for the shell, and a result other than 0 would mean the table is still there.
    ASSERT_EQ(std::system(("sqlite3 '" + index.GetPathString() + "' 'DROP TABLE files'").c_str()), 0);
    int searches = 0;
    // Counts the searches that still succeed. If the second one fails, the count stops at 1; three
    // successes in a row end the loop at 3, and the assertion below fails.
    while (searches < 3 && SearchAndWait("Garden") == 1)
        ++searches;
    ASSERT_LT(searches, 3);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    // With the results gone the pane must hold no folder at all, not a pointer to the last one.
    EXPECT_EQ(pane.GetFolder(), nullptr);
    // Drawn and pressed on in both forms: nothing of the freed results is read.
    Widget()->grab();
    pane.SetViewMode(CQV_MivoMyLibraryThumbView_Projects::kModeIcons, true);
    Widget()->grab();
    const long cell = long(pane.GetGrid().GetCell());
    pane.GetGrid().OnLButtonDown(cell / 2, cell / 2, 0);
    pane.GetGrid().OnLButtonUp(cell / 2, cell / 2, 0);
    QApplication::processEvents();
    // No row was chosen in this test and the press met an empty grid, so the host must not have
    // been asked for anything.
    EXPECT_TRUE(m_Host.m_Opened.empty());
    // A folder chosen afterwards shows as before.
    Choose(Folder("Cards"));
    EXPECT_EQ(Titles(pane.GetFolder()), (std::vector<std::string>{"Birthday"}));
}

// The search runs in short steps on the loop: the call itself files none of its
// results, and a folder chosen, a reload or the window closed meanwhile drops it.
TEST_F(ProjectPageTest, ThePagesSearchShowsItsResultsOverLaterTurnsAndChoosingAFolderDropsIt)
{
    fs::create_directories(Mine() + "/Many");
    // Enough projects that the search cannot finish within its first step; with a handful, the
    // checks on the running search would have nothing to observe.
    for (int i = 0; i < 500; ++i)
        Write(Mine() + "/Many/Many " + std::to_string(i) + ".vesk5", "Many " + std::to_string(i));
    ASSERT_TRUE(Page()->Reload());
    CQV_MivoFileEntry* many = Folder("Many");
    ASSERT_NE(many, nullptr);
    // Reads the 500 files once, so that they are known before the search for them starts.
    Choose(many);
    ASSERT_EQ(many->m_Files.size(), 500u);
    CQV_MivoFileEntry* cards = Folder("Cards");
    Choose(cards);
    CQV_MivoMyLibraryThumbView_Projects& pane = Page()->GetProjectThumbs();
    // Calls the page directly instead of SearchAndWait(), because the state between the start and
    // the end is what is checked next.
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching()) << "500 projects are made in more than one step";
    // Until the search ends, the pane keeps the folder it had and no results folder exists.
    EXPECT_EQ(pane.GetFolder(), cards);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    WaitForSearch();
    ASSERT_NE(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
    EXPECT_EQ(m_pManager->m_pSearchResults->m_Files.size(), 500u);

    // Chosen while the search runs, the folder stays and the results never show (the
    // projects are freed again first, so that the search has to make them again).
    Choose(many);
    Choose(cards);
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    EXPECT_EQ(pane.GetFolder(), cards);
    Choose(m_pManager->m_pMyFolder);
    // Checked before any further events run: choosing the folder itself must stop the search.
    EXPECT_FALSE(m_pManager->IsSearching());
    // Gives a step left over in the event queue the chance to run, so that late results would show
    // up in the checks below.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(pane.GetFolder(), m_pManager->m_pMyFolder);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(Titles(pane.GetFolder()), (std::vector<std::string>{"Garden"}));

    // A reload drops it, and so does closing the window.
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    ASSERT_TRUE(Page()->Reload());
    EXPECT_FALSE(m_pManager->IsSearching());
    // The reload replaces the entries, so the pane is left on no folder until one is chosen again.
    EXPECT_EQ(pane.GetFolder(), nullptr);
    // Takes the window's own pointer, since it is the window that gets closed. The reset in
    // TearDown() does no harm if the pointer is already empty.
    mivora_test::CloseWhileSearching(m_pWindow, Page(), m_pManager.get(), "Many");
}

} // namespace
