/*
 * Puts a real library window on top of files written to disk and lets a test drive it through tree
 * selections, synthetic mouse events and names typed into modal windows. SetUp works from the
 * bottom up: folder table and HOME, files, manager, window. TearDown takes the window and manager
 * down before the folders are put back. The recorder for message boxes shares two globals with the
 * tests, the texts seen and the answer to give, and SetUp resets both. Typed names run from
 * timers, so they have to be queued before the action that opens the modal window.
 */
#pragma once
// The library window over a fixture library the test writes: the installed "Library"
// with a bundle, "My Designs" with sub-folders and SVG files; message boxes answered
// and recorded, the Trash under a HOME of the test's own, read back with trash-list.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/library/LibraryTreeTest_p.h"
#include "tests/app/library/LibraryUserHome_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

// The unnamed namespace gives each source file that includes this header its own list. RecordBox
// appends in the order the boxes come up.
std::vector<std::string> g_BoxTexts;
// A test sets this before the action that raises the box; the value then holds for later boxes
// too, until it is changed or SetUp runs again.
uint64_t g_BoxAnswer = QV_RESULT_OK;

uint64_t RecordBox(const CQV_MessageBoxOptions&, const char*, const char* pText)
{
    // A null text becomes an empty string, because std::string may not be built from a null
    // pointer. The box still counts as one entry.
    g_BoxTexts.emplace_back(pText ? pText : "");
    return g_BoxAnswer;
}

// Marked maybe_unused because the function is local to each including source file, and one that
// does not call it would otherwise draw a compiler warning.
[[maybe_unused]] std::string Text(unsigned long id)
{
    CQV_String s(id);
    return s.GetString() ? s.GetString() : "";
}

// Yields a key for a set of databases: only the address counts, the bytes stay unused. Calls 1 to
// 64 give 64 different addresses, and call 65 gives the first one again.
const void* WindowTestOwner()
{
    static char s_Owners[64];
    static int s_Next = 0;
    return &s_Owners[s_Next++ % 64];
}

class LibraryWindowTest : public mivora_test::LibraryTreeTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the steps below work with the inherited m_User and
        // m_Install folders.
        LibraryTreeTest::SetUp();
        QV_TestQtApp();
        // The texts behind the ids, as the application loads them at start.
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        // The static is initialised once per process, so later tests check the stored result again
        // without loading again. One failed load therefore fails each test that gets here.
        ASSERT_TRUE(s_TextsLoaded);
        Mivo_InstallDigiObjectCodec();
        // Has to precede BuildFixture, which writes into the role folder that Enter creates, and
        // the manager, which is to load from the redirected folders.
        m_UserHome.Enter(m_User, std::vector<int>(std::begin(kRoles), std::end(kRoles)));
        g_BoxTexts.clear();
        g_BoxAnswer = QV_RESULT_OK;
        // Installed before the manager and the window exist, so that a box raised while they load
        // is recorded as well.
        QV_SetMessageBoxAnswerer(RecordBox);
        BuildFixture();
        m_pManager = std::make_unique<CQV_MivoMyLibraryManager_MyLibrary>(nullptr);
        const void* owner = WindowTestOwner();
        ASSERT_NE(Mivo_CreateFileDatabases(owner), nullptr);
        // The manager gets the same key the databases were created under, and gets it before Load.
        m_pManager->m_pDatabasesOwner = owner;
        ASSERT_TRUE(m_pManager->Load());
        m_pWindow = std::make_unique<CQV_MivoMyLibraryDialog>(nullptr);
        // The window receives a plain pointer while m_pManager keeps the ownership, so the manager
        // has to outlive the window.
        m_pWindow->ShowManager(m_pManager.get());
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr,
                                          2165));
        m_pWindow->ShowWindow(true);
        // A fixed size gives the layout tests the same starting widths; the pending events are
        // then handled before the test body measures anything.
        Widget()->resize(900, 600);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window holds a plain pointer to the manager and so goes first. Both are gone before
        // Leave points the folder table back at the old folders.
        m_pWindow.reset();
        m_pManager.reset();
        QV_SetMessageBoxAnswerer(nullptr);
        // SetUp installs no chooser, but a test can; clearing it here keeps it from answering in
        // the next test.
        QV_SetFileDialogChooser(nullptr);
        m_UserHome.Leave();
        LibraryTreeTest::TearDown();
    }

    std::string MyDesigns() const { return Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString(); }

    void BuildFixture()
    {
        WriteBasicShapesBundle(m_Install.File("Library/Basic Shapes.mivo"));
        WriteSvg(m_Install, "Library/Star.svg", "Star");
        // Has to match the name LibraryUserHome::Enter builds, "role" followed by the role's
        // number, or the files would land outside the redirected folder.
        const std::string mine = "role" + std::to_string(kMivo_FolderMyDesigns);
        // Missing parents are created too, so this one call makes Cards and Cards/Birthday.
        fs::create_directories(m_User.File(mine + "/Cards/Birthday"));
        fs::create_directories(m_User.File(mine + "/Flowers"));
        WriteSvg(m_User, mine + "/Leaf.svg", "Leaf");
        WriteSvg(m_User, mine + "/Cards/Card.svg", "Card");
        WriteSvg(m_User, mine + "/Cards/Birthday/Cake.svg", "Cake");
        WriteSvg(m_User, mine + "/Flowers/Rose.svg", "Rose");
        WriteSvg(m_User, mine + "/Flowers/Tulip.svg", "Tulip");
    }

    // A design package of one square, with the page as its instructions when one is given.
    static bool WriteDesignPackage(const std::string& path, const char* title, uint32_t id, const std::string& page)
    {
        Mivo_InstallDigiObjectCodec();
        CQV_MivoDigiFile package;
        package.m_DesignId = id;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        package.SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 5, 5));
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        contents->SetObject(shape);
        package.SetContents(contents);
        // An empty page means a package without an instructions tag. A page that cannot be added
        // ends the function with false before a package file is saved.
        if (!page.empty()) {
            auto* instructions = new CQV_MivoDigiFile_TagInstructions();
            if (!instructions->AddFile(CQV_Path(page)))
                return false;
            package.SetInstructions(instructions);
        }
        return package.Save(CQV_Path(path), 0);
    }
    // A file that cannot be opened gives an empty string, the same as an empty file, so a test
    // that needs to tell them apart has to check for existence itself.
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // This and the accessors below reach through m_pWindow, so they are valid only after
    // LoadDialog and until TearDown. The pointers they return belong to the window.
    QWidget* Widget() const { return m_pWindow->GetDialogImpl()->GetWidget(); }
    CQV_MivoMyLibraryView_MyLibrary* Design() const { return m_pWindow->GetDesignView(); }
    CQV_MivoMyLibraryTreeView* Tree() const { return Design()->GetTreeView(); }
    QWidget* PaneWidget(CQV_Dialog* pane) const { return pane->GetDialogImpl()->GetWidget(); }
    QWidget* Bar() const { return Widget()->findChild<QWidget*>("sbMl"); }
    int TreeWidth() const { return PaneWidget(Tree())->width(); }

    // A folder of the manager's tree by its name, searched depth first.
    static CQV_MivoFileEntry* FolderNamed(CQV_MivoFileEntry* folder, const std::string& name)
    {
        // The qualified name is needed: inside the class a plain FolderNamed would find this
        // member and call itself without end.
        return mivora_test::FolderNamed(folder, name);
    }
    CQV_MivoFileEntry* Folder(const std::string& name) const { return FolderNamed(m_pManager->m_pRoot, name); }
    // Chooses the folder in the tree as the user would: by its row in the view.
    void Choose(CQV_MivoFileEntry* folder)
    {
        CQV_MivoControlMyLibraryTree* tree = Tree()->GetTreeControl();
        QV_TVITEM* item = tree->FindItemByFolder(folder);
        // A failed assertion leaves only Choose; the calling test runs on with the old selection
        // unless it checks for the failure.
        ASSERT_NE(item, nullptr);
        tree->SelectItem(item);
        // Handles the events the selection has queued before waiting for the folder's content.
        QApplication::processEvents();
        WaitForFill();
    }
    // The folder's files, or the favourites a worker makes, are there once it returns.
    void WaitForFill() const
    {
        mivora_test::WaitForFolderFill(m_pManager.get());
        mivora_test::WaitForReferences(m_pManager.get());
    }
    static std::vector<std::string> Titles(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> titles;
        // Keeps one title per file in the folder's order, with an empty string for a null title,
        // so positions in the result match m_Files.
        for (const CQV_MivoFileEntry* file : folder->m_Files)
            titles.emplace_back(file->m_Title.GetString() ? file->m_Title.GetString() : "");
        return titles;
    }
    // Sends a mouse event to the widget at a point of its own.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        const QPointF local(at);
        const QPointF global(w->mapToGlobal(at));
        // Qt expects a move to name no causing button and to carry the held ones in buttons; a
        // press or release names the left button as its cause.
        QMouseEvent event(type, local, local, global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Press at the bar's middle, move right by dx in steps, release.
    void DragBar(int dx)
    {
        QWidget* bar = Bar();
        const QPoint start(bar->width() / 2, bar->height() / 2);
        Mouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Multiplying before dividing makes the last step exactly dx: 100 gives 33, 66, 100.
        // Positions are relative to the bar, which moves along, so its shift so far is taken off.
        // With m_BarStartX 200 and dx 90, a bar now at 230 gets start + 60 - 30 in the second
        // step. m_BarStartX must hold the bar's x from before the drag.
        for (int step = 1; step <= 3; ++step)
            Mouse(bar, QEvent::MouseMove, start + QPoint(dx * step / 3, 0) - QPoint(bar->x() - m_BarStartX, 0),
                  Qt::LeftButton);
        Mouse(bar, QEvent::MouseButtonRelease, start, Qt::NoButton);
    }
    std::string TrashList() const { return m_UserHome.TrashList(); }
    // Types each name into the modal window and presses OK, in turn.
    static constexpr const char* kCancel = "\x1b";
    // Begins with the same character as kCancel but is longer, so the prefix test in TypeNext does
    // not take a plain kCancel for a shot.
    static constexpr const char* kShot = "\x1b:";
    std::string m_ShotPath, m_ShotName;
    std::vector<std::string> m_ShotTexts;
    // Call this before the action that opens the modal window: that window's own event loop runs
    // the timer while the action is still waiting. The list needs at least one entry, since
    // TypeNext reads the first without checking.
    void TypeIntoModal(const std::vector<std::string>& typed)
    {
        m_Typed = typed;
        m_Step = 0;
        QTimer::singleShot(0, [this] { TypeNext(); });
    }
    void TypeNext()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // No modal window is up yet, so the same step is tried again in 10 ms; m_Step stays
            // where it is.
            QTimer::singleShot(10, [this] { TypeNext(); });
            return;
        }
        // kShot + a name saves the window's picture and its texts, and goes on.
        if (m_Typed[m_Step].rfind(kShot, 0) == 0) {
            const char* folder = getenv("MIVORA_SCREENSHOTS");
            // The two characters of kShot are cut off: kShot followed by "box" is saved as
            // /tmp/box.png when the environment names no folder.
            m_ShotPath = std::string(folder ? folder : "/tmp") + "/" + m_Typed[m_Step].substr(2) + ".png";
            modal->grab().save(QString::fromStdString(m_ShotPath));
            // Starts the list afresh, so it describes the latest shot only: title first, then
            // label texts, then button texts.
            m_ShotTexts = {modal->windowTitle().toStdString()};
            for (QLabel* l : modal->findChildren<QLabel*>())
                m_ShotTexts.push_back(l->text().toStdString());
            for (QPushButton* b : modal->findChildren<QPushButton*>())
                m_ShotTexts.push_back(b->text().toStdString());
            m_ShotName = modal->findChild<QLineEdit*>("eNam")->text().toStdString();
            ++m_Step;
            // A shot leaves the window open, so an entry that closes it has to follow in the list.
            QTimer::singleShot(0, [this] { TypeNext(); });
            return;
        }
        // kCancel presses Cancel; anything else is typed and confirmed with OK.
        const bool cancel = m_Typed[m_Step] == kCancel;
        if (!cancel)
            modal->findChild<QLineEdit*>("eNam")->setText(QString::fromStdString(m_Typed[m_Step]));
        QPushButton* ok = nullptr;
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == (cancel ? "Cancel" : "OK"))
                ok = b;
        ASSERT_NE(ok, nullptr);
        ++m_Step;
        // The next step is queued before the click, because click() runs the button's handler at
        // once and that handler may open the next modal window and wait in it.
        if (m_Step < m_Typed.size())
            QTimer::singleShot(0, [this] { TypeNext(); });
        ok->click();
    }

    // The folder roles that Enter redirects and Leave restores. A role missing here would keep
    // pointing at its folder from before the test.
    static constexpr int kRoles[] = {kMivo_FolderMyDesigns, kMivo_FolderDesignDownloads,
                                     kMivo_FolderPartnerDownloads1, kMivo_FolderPartnerDownloads2,
                                     kMivo_FolderDeviceTest};
    mivora_test::LibraryUserHome m_UserHome;
    // Bound to a member of m_UserHome, so it has to be declared after it.
    mivora_test::TempDir& m_Home = m_UserHome.m_Home;
    std::unique_ptr<CQV_MivoMyLibraryManager_MyLibrary> m_pManager;
    // Declared after m_pManager, so that the window is also destroyed first when TearDown did not
    // get to it.
    std::unique_ptr<CQV_MivoMyLibraryDialog> m_pWindow;
    int m_BarStartX = 0;
    std::vector<std::string> m_Typed;
    size_t m_Step = 0;
};

} // namespace
