// Window > Library in the running program: the design page shows the library the
// program loaded at start (its folder tree, a folder's pictures, a search, a design put
// on the mat by a click) and a favourite is still there when the program starts again
// on the same home folder. Named pipes in the user's folders hold neither the start nor
// the library. New and Rename refuse unsafe folder names in words.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoControlMyLibraryThumbListView.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/library/DesignBundle_p.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/Watchdog.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_library {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A drawing as another program writes it: a filled square, titled in its file name.
void WriteDrawing(const std::string& path, const char* colour)
{
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40mm\" height=\"40mm\" "
                           "viewBox=\"0 0 40 40\">\n  <rect x=\"2\" y=\"2\" width=\"36\" height=\"36\" fill=\""
                        << colour << "\"/>\n</svg>\n";
}

// A drawing that names its own title, as the program's designs do.
void WriteTitled(const std::string& path, const std::string& title)
{
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "width=\"20mm\" height=\"20mm\" viewBox=\"0 0 20 20\"><mivo_meta title=\""
                        << title << "\" category=\"\"/><circle cx=\"10\" cy=\"10\" r=\"8\"/></svg>\n";
}

// What the sqlite3 program prints for the query on the index file, one row a line.
std::vector<std::string> SqliteLines(const std::string& indexFile, const std::string& query)
{
    const std::string command = "sqlite3 -separator ' ' '" + indexFile + "' \"" + query + "\" 2>&1";
    std::vector<std::string> rows;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, pipe)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            rows.push_back(text);
        }
        pclose(pipe);
    }
    return rows;
}

// What the sqlite3 program reads from the index file: "<file name> <title>" per row of
// the folder, in name order.
std::vector<std::string> IndexRows(const std::string& indexFile, const std::string& folder)
{
    return SqliteLines(indexFile, "SELECT fname, title FROM files WHERE path = '" + folder + "' ORDER BY fname");
}

class MainWindowLibrary : public mivora_test::MainWindowDesignTest {
protected:
    // A second home folder a test moves to; gone after the program is.
    std::unique_ptr<mivora_test::TempDir> m_pSecondHome;
    CQV_MivoMyLibraryDialog* Window() const { return m_pWorkspace->GetLibraryWindow(); }
    CQV_MivoMyLibraryView_MyLibrary* DesignPage() const { return Window()->GetDesignView(); }
    CQV_MivoMyLibraryThumbView_MyLibrary* Pane() const
    {
        return dynamic_cast<CQV_MivoMyLibraryThumbView_MyLibrary*>(DesignPage()->GetThumbView());
    }
    CQV_MivoMyLibraryManager_MyLibrary& Manager() const { return m_pWorkspace->m_LibraryManager; }
    static QWidget* WidgetOf(CQV_Dialog* dialog) { return dialog->GetDialogImpl()->GetWidget(); }
    QTreeView* TreeView() const
    {
        return WidgetOf(DesignPage()->GetTreeView())->findChild<QTreeView*>("tvFd");
    }
    std::string MyDesigns() const { return Mivo_GetMainAppContext()->folders[kMivo_FolderMyDesigns].GetPathString(); }

    // Window > Library, as the user picks it.
    void OpenLibrary()
    {
        Pick("mWlb");
        QApplication::processEvents();
        ASSERT_TRUE(Window()->IsWindowVisible());
    }
    // The names of the tree's top rows, as shown.
    std::vector<std::string> TreeRows() const
    {
        std::vector<std::string> rows;
        QAbstractItemModel* model = TreeView()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows.push_back(model->index(r, 0).data().toString().toStdString());
        return rows;
    }
    // Clicks the tree's top row of that name and waits until its files are read.
    void ChooseRow(const std::string& name)
    {
        QAbstractItemModel* model = TreeView()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString().toStdString() == name) {
                TreeView()->setCurrentIndex(model->index(r, 0));
                QApplication::processEvents();
                mivora_test::WaitForFolderFill(&Manager());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no row " << name;
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> titles;
        if (const CQV_MivoFileEntry* folder = Pane()->GetFolder())
            for (const CQV_MivoFileEntry* file : folder->m_Files)
                titles.emplace_back(file->m_Title.GetString() ? file->m_Title.GetString() : "");
        return titles;
    }
    CQV_MivoFileEntry* ShownEntry(const std::string& title) const
    {
        for (CQV_MivoFileEntry* file : Pane()->GetFolder()->m_Files)
            if (file->m_Title.GetString() && title == file->m_Title.GetString())
                return file;
        return nullptr;
    }
    void WaitForPictures() const
    {
        mivora_test::WaitForEventsUntil([&] { return Pane()->GetGrid().GetPendingPictures() == 0; }, 5000);
        QApplication::processEvents();
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        const QPointF local(at);
        QMouseEvent event(type, local, local, QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Types the text into the page's search box with Return, as the user does, and waits
    // until the results are whole: the search, the looking over of the library it
    // starts, and the search made again when that found changes.
    std::vector<std::string> SearchFor(const char* text)
    {
        auto* box = WidgetOf(Pane())->findChild<QLineEdit*>("eSch");
        EXPECT_NE(box, nullptr);
        if (!box)
            return {};
        box->setText(text);
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        mivora_test::WaitForSearchEnd(&Manager());
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
        QApplication::processEvents();
        mivora_test::WaitForSearchEnd(&Manager());
        QApplication::processEvents();
        if (Pane()->GetFolder() != Manager().m_pSearchResults)
            return {"(not the search results)"};
        std::vector<std::string> shown = Shown();
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    // Add to Favorites from the picture's menu; false when the menu or its item is missing.
    bool AddToFavorites(CQV_MivoFileEntry* entry)
    {
        if (!Pane()->GetList().ShowContextMenu(entry, 5, 5, nullptr))
            return false;
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return false;
        bool added = false;
        for (QAction* a : popup->actions())
            if (a->text() == "Add to Favorites") {
                a->trigger();
                added = true;
            }
        popup->close();
        return added;
    }
    std::string IndexFile() const
    {
        return Mivo_GetMainAppContext()->folders[kMivo_FolderData].GetPathString() + "/Designs.dat";
    }
    void Restart() { RestartRunningApp(); }
};

TEST_F(MainWindowLibrary, TheDesignPageShowsTheProgramsLibraryAndAFavouriteOutlivesARestart)
{
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(Page()->m_pRoot->m_Children.empty());
    ASSERT_FALSE(MyDesigns().empty());
    WriteDrawing(MyDesigns() + "/Rose.svg", "#c00000");
    WriteDrawing(MyDesigns() + "/Tulip.svg", "#000000");
    fs::copy_file(MivoraTestPath("tests/app/files/data/svg/shapes.svg"), MyDesigns() + "/Shapes.svg");

    OpenLibrary();
    ASSERT_EQ(Window()->GetCurrentView(), DesignPage());
    // The tree is the manager's, its rows the folders the user reads.
    const std::vector<std::string> rows = TreeRows();
    ASSERT_EQ(rows.size(), Manager().m_pRoot->m_Folders.size());
    ASSERT_GE(rows.size(), 5u);
    const std::string mine = Manager().m_pMyFolder->m_Name.GetString();
    EXPECT_NE(std::find(rows.begin(), rows.end(), mine), rows.end());

    ChooseRow(mine);
    ASSERT_EQ(Pane()->GetFolder(), Manager().m_pMyFolder);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Rose.svg", "Shapes.svg", "Tulip.svg"}));
    WaitForPictures();
    ASSERT_EQ(Pane()->GetGrid().GetPendingPictures(), 0);
    QWidget* grid = static_cast<QWidget*>(Pane()->GetGrid().GetNativeView());
    ASSERT_NE(grid, nullptr);
    const QImage shot = WidgetOf(Window())->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/main-window-library.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // Each picture shows its square: red in the first cell, black in the third.
    const QPoint origin = grid->mapTo(WidgetOf(Window()), QPoint(0, 0));
    const int cell = int(Pane()->GetGrid().GetCell());
    const QRgb rose = shot.pixel(origin + QPoint(cell / 2, cell / 2));
    EXPECT_GT(qRed(rose), 150);
    EXPECT_LT(qGreen(rose), 80);
    EXPECT_LT(qGray(shot.pixel(origin + QPoint(2 * cell + cell / 2, cell / 2))), 60);

    // A click on the first picture puts a copy of the drawing on the mat.
    Mouse(grid, QEvent::MouseButtonPress, QPoint(cell / 2, cell / 2));
    Mouse(grid, QEvent::MouseButtonRelease, QPoint(cell / 2, cell / 2));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Page()->m_pRoot->m_Children.empty(); }, 5000));
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design(true);
    EXPECT_NE(UndoWords(), "Undo");

    // The search box, with Return, shows what the library holds of the word.
    auto* box = WidgetOf(Pane())->findChild<QLineEdit*>("eSch");
    ASSERT_NE(box, nullptr);
    box->setText("Tulip");
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    mivora_test::WaitForSearchEnd(&Manager());
    QApplication::processEvents();
    EXPECT_EQ(Pane()->GetFolder(), Manager().m_pSearchResults);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Tulip.svg"});

    // Add to Favorites from the picture's menu.
    ChooseRow(mine);
    CQV_MivoFileEntry* tulip = ShownEntry("Tulip.svg");
    ASSERT_NE(tulip, nullptr);
    ASSERT_TRUE(AddToFavorites(tulip));

    Restart();
    Send("new ");
    OpenLibrary();
    const std::string favourites = Manager().m_pFavoritesFolder->m_Name.GetString();
    ChooseRow(favourites);
    ASSERT_EQ(Pane()->GetFolder(), Manager().m_pFavoritesFolder);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Tulip.svg"});
    ASSERT_EQ(Manager().m_pFavoritesFolder->m_Files.size(), 1u);
    EXPECT_EQ(Manager().m_pFavoritesFolder->m_Files[0]->m_Path.GetPathString(), MyDesigns() + "/Tulip.svg");
}

// The bundles in the user's designs are read as folders of their designs when the
// folder is opened, each a row of the tree under it. Once one's file is deleted outside
// the program its row goes when it is chosen, or when the folder holding it is read
// again; its designs are shown nowhere, the search finds none and the index drops its
// rows; the other bundle stays whole.
TEST_F(MainWindowLibrary, ABundleShowsItsDesignsAndAMissingOneShowsNone)
{
    StartRunningApp();
    mivora_test::WriteDesignBundle(MyDesigns() + "/Shapes.mivo", {"Star", "Heart"});
    mivora_test::WriteDesignBundle(MyDesigns() + "/Gone.mivo", {"Moon"});
    mivora_test::WriteDesignBundle(MyDesigns() + "/Old.mivo", {"Sun"});
    Restart();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    const std::string mine = Manager().m_pMyFolder->m_Name.GetString();
    // The bundle folders the design folder holds, "name: design titles" each, sorted.
    auto bundles = [&] {
        std::vector<std::string> held;
        for (const CQV_MivoFileEntry* folder : Manager().m_pMyFolder->m_Folders) {
            if (!folder->IsBundleFolder())
                continue;
            std::vector<std::string> titles;
            for (const CQV_MivoFileEntry* part : folder->m_Files)
                titles.emplace_back(part->m_Title.GetString() ? part->m_Title.GetString() : "");
            std::sort(titles.begin(), titles.end());
            std::string line = std::string(folder->m_Name.GetString()) + ":";
            for (const std::string& t : titles)
                line += " " + t;
            held.push_back(line);
        }
        std::sort(held.begin(), held.end());
        return held;
    };
    ChooseRow(mine);
    EXPECT_EQ(bundles(), (std::vector<std::string>{"Gone: Moon", "Old: Sun", "Shapes: Heart Star"}));
    // Each is a row under the folder's; chosen, the page shows its designs.
    QAbstractItemModel* model = TreeView()->model();
    QModelIndex top;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString().toStdString() == mine)
            top = model->index(r, 0);
    TreeView()->expand(top);
    QApplication::processEvents();
    auto rowsUnder = [&] {
        std::vector<std::string> rows;
        for (int r = 0; r < model->rowCount(top); ++r)
            rows.push_back(model->index(r, 0, top).data().toString().toStdString());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    ASSERT_EQ(rowsUnder(), (std::vector<std::string>{"Gone", "Old", "Shapes"}));
    for (int r = 0; r < model->rowCount(top); ++r)
        if (model->index(r, 0, top).data().toString() == "Shapes") {
            EXPECT_EQ(model->rowCount(model->index(r, 0, top)), 0) << "a bundle's designs are no rows";
            TreeView()->setCurrentIndex(model->index(r, 0, top));
            QApplication::processEvents();
        }
    std::vector<std::string> shown = Shown();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Heart", "Star"}));
    WaitForPictures();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/main-window-library-bundle.png";
    EXPECT_TRUE(WidgetOf(Window())->grab().toImage().save(QString::fromStdString(out)));
    EXPECT_EQ(SearchFor("Moon"), std::vector<std::string>{"Moon"});

    // The file goes outside the program; its row, chosen, shows no designs and goes.
    fs::remove(MyDesigns() + "/Gone.mivo");
    bool chosen = false;
    for (int r = 0; r < model->rowCount(top); ++r)
        if (model->index(r, 0, top).data().toString() == "Gone") {
            TreeView()->setCurrentIndex(model->index(r, 0, top));
            QApplication::processEvents();
            chosen = true;
            EXPECT_EQ(Shown(), std::vector<std::string>{}) << "the designs of a file that is gone";
            break;
        }
    ASSERT_TRUE(chosen) << "the row of the bundle whose file is gone";
    EXPECT_TRUE(mivora_test::PumpUntil([&] { return rowsUnder() == std::vector<std::string>{"Old", "Shapes"}; }, 5000))
        << "the row of the bundle that is gone stays";
    mivora_test::WaitForFolderFill(&Manager());
    QApplication::processEvents();
    EXPECT_EQ(TreeView()->currentIndex().data().toString().toStdString(), mine) << "its folder is chosen instead";
    EXPECT_EQ(bundles(), (std::vector<std::string>{"Old: Sun", "Shapes: Heart Star"}));
    // Another goes while its folder is not shown; reading the folder again drops its row.
    fs::remove(MyDesigns() + "/Old.mivo");
    ChooseRow(Manager().m_pFavoritesFolder->m_Name.GetString());
    ChooseRow(mine);
    EXPECT_EQ(rowsUnder(), std::vector<std::string>{"Shapes"});
    EXPECT_EQ(bundles(), std::vector<std::string>{"Shapes: Heart Star"});
    EXPECT_EQ(SearchFor("Moon"), std::vector<std::string>{});
    EXPECT_EQ(SearchFor("Sun"), std::vector<std::string>{});
    EXPECT_EQ(SearchFor("Heart"), std::vector<std::string>{"Heart"});
    EXPECT_EQ(SqliteLines(IndexFile(), "SELECT count(*) FROM files WHERE fname IN ('Gone.mivo', 'Old.mivo')"),
              std::vector<std::string>{"0"});
    // After a restart the tree is the same.
    Restart();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    EXPECT_EQ(bundles(), std::vector<std::string>{"Shapes: Heart Star"});
}

// A design of the user's own bundle made a favourite from its menu is there after a
// restart, kept under the bundle's folder; a favourite an older program wrote under the
// installed library's marker comes back too, and is written under the folder.
TEST_F(MainWindowLibrary, AFavouriteFromTheUsersOwnBundleOutlivesARestart)
{
    StartRunningApp();
    const std::string sets = MyDesigns() + "/Sets";
    fs::create_directories(sets);
    const std::string bundlePath = sets + "/Shapes.mivo";
    mivora_test::WriteDesignBundle(bundlePath, {"Star", "Heart"});
    Restart();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    // The bundle's designs, as a search shows them; Add to Favorites from the menu of one.
    ASSERT_EQ(SearchFor("Heart"), std::vector<std::string>{"Heart"});
    CQV_MivoFileEntry* heart = ShownEntry("Heart");
    ASSERT_NE(heart, nullptr);
    ASSERT_EQ(heart->m_Path.GetPathString(), bundlePath);
    ASSERT_TRUE(AddToFavorites(heart));
    const std::string list = Mivo_GetMainAppContext()->folders[kMivo_FolderFavorites].GetPathString() + "/Library.fav";
    const std::string query = "SELECT fname, path, title FROM favorites";
    EXPECT_EQ(SqliteLines(list, query), std::vector<std::string>{"Shapes.mivo " + sets + " Heart"});

    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "a row of an older program" : "the row as written");
        ASSERT_TRUE(m_pWorkspace->RunExitSequence());
        m_pApp.reset();
        m_pDelegate.reset();
        if (older)
            SqliteLines(list, "UPDATE favorites SET path = '<lib>'");
        Mivo_GetAppSettings().SetDefaults();
        StartRunningApp();
        Send("new ");
        OpenLibrary();
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
        ChooseRow(Manager().m_pFavoritesFolder->m_Name.GetString());
        ASSERT_EQ(Pane()->GetFolder(), Manager().m_pFavoritesFolder);
        // A favourite the tree lacks is made on a worker and shown when it arrives.
        mivora_test::PumpUntil([&] { return Shown().size() == 1; }, 10000);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Heart"});
        ASSERT_EQ(Manager().m_pFavoritesFolder->m_Files.size(), 1u);
        EXPECT_EQ(Manager().m_pFavoritesFolder->m_Files[0]->m_Path.GetPathString(), bundlePath);
        EXPECT_EQ(SqliteLines(list, query), std::vector<std::string>{"Shapes.mivo " + sets + " Heart"});
    }
    // The favourite's picture is drawn in the grid as the other designs' are.
    WaitForPictures();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/main-window-library-bundle-favourite.png";
    EXPECT_TRUE(WidgetOf(Window())->grab().toImage().save(QString::fromStdString(out)));
}

// With no project open, Window > Library and a click on a design: the design goes
// into a new project, which the Window menu lists.
TEST_F(MainWindowLibrary, ADesignChosenWithNoProjectOpensOne)
{
    StartRunningApp();
    ASSERT_EQ(Document(), nullptr);
    WriteDrawing(MyDesigns() + "/Rose.svg", "#c00000");
    OpenLibrary();
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    ASSERT_EQ(Shown(), std::vector<std::string>{"Rose.svg"});
    WaitForPictures();
    QWidget* grid = static_cast<QWidget*>(Pane()->GetGrid().GetNativeView());
    ASSERT_NE(grid, nullptr);
    const int cell = int(Pane()->GetGrid().GetCell());
    Mouse(grid, QEvent::MouseButtonPress, QPoint(cell / 2, cell / 2));
    Mouse(grid, QEvent::MouseButtonRelease, QPoint(cell / 2, cell / 2));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && !Page()->m_pRoot->m_Children.empty(); }, 5000));
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design(true);
    std::vector<std::string> listed;
    for (QAction* a : MenuItems({"Window"}))
        if (a->text().startsWith("Untitled-"))
            listed.push_back(a->text().toStdString());
    EXPECT_EQ(listed, std::vector<std::string>{Document()->GetTitle().GetString()});
    ExpectNoMessages();
}

// A pipe named like each folder's files: the program starts, and the design page reads
// the user's designs, without waiting on any of them.
TEST_F(MainWindowLibrary, NamedPipesInTheUsersFoldersHoldNeitherTheStartNorTheLibrary)
{
    StartRunningApp();
    const struct {
        int role;
        const char* name;
    } pipes[] = {
        {kMivo_FolderMyDesigns, "Pipe.svg"},   {kMivo_FolderMyDesigns, "Pipe.mivo"},
        {kMivo_FolderMyFonts, "Pipe.ttf"},     {kMivo_FolderFontDownloads, "Pipe.otf"},
        {kMivo_FolderPens, "Pipe.pens"},       {kMivo_FolderPalettes, "Pipe.pal"},
        {kMivo_FolderGradients, "Pipe.grad"},  {kMivo_FolderMyPatterns, "Pipe.mivopat"},
        {kMivo_FolderMyPatterns, "Pipe.jpg"},  {kMivo_FolderMyProjects, "Pipe.vesk5"},
        {kMivo_FolderMyMats, "Pipe.mivomat"},  {kMivo_FolderDesignDownloads, "Pipe.svg"},
    };
    for (const auto& pipe : pipes) {
        const std::string folder = Mivo_GetMainAppContext()->folders[pipe.role].GetPathString();
        ASSERT_FALSE(folder.empty()) << pipe.role;
        fs::create_directories(folder);
        ASSERT_EQ(mkfifo((folder + "/" + pipe.name).c_str(), 0600), 0) << folder << "/" << pipe.name;
    }
    WriteDrawing(MyDesigns() + "/Rose.svg", "#c00000");
    mivora_test::Watchdog watchdog("a start and the library over named pipes");
    Restart();
    Send("new ");
    OpenLibrary();
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Rose.svg"});
    ChooseRow(Manager().m_pDownloadsFolder->m_Name.GetString());
    EXPECT_TRUE(Shown().empty());
}

// Designs edited, added and removed outside the program, between two runs and while it
// runs, are what the search finds, and what the index file holds, in a folder never opened.
TEST_F(MainWindowLibrary, TheSearchSeesDesignsChangedOutsideTheProgram)
{
    StartRunningApp();
    const std::string garden = MyDesigns() + "/Garden";
    fs::create_directories(garden);
    WriteTitled(garden + "/a.svg", "Rose");
    WriteTitled(garden + "/b.svg", "Daisy");
    Restart();
    Send("new ");
    OpenLibrary();
    EXPECT_EQ(SearchFor("Rose"), std::vector<std::string>{"Rose"});
    EXPECT_EQ(IndexRows(IndexFile(), garden), (std::vector<std::string>{"a.svg Rose", "b.svg Daisy"}));

    // Between runs: one file rewritten with another title, one added, one removed.
    const struct {
        const char* name;
        const char* title;  // null: removed
    } between[] = {{"b.svg", "Sunflower"}, {"c.svg", "Lily"}, {"a.svg", nullptr}};
    for (const auto& change : between) {
        if (change.title)
            WriteTitled(garden + "/" + change.name, change.title);
        else
            fs::remove(garden + "/" + change.name);
    }
    // The rewritten file keeps its size: its time alone tells it changed.
    fs::last_write_time(garden + "/b.svg", fs::last_write_time(garden + "/b.svg") + std::chrono::seconds(2));
    Restart();
    Send("new ");
    OpenLibrary();
    struct Found {
        const char* word;
        std::vector<std::string> titles;
    };
    const Found afterRestart[] = {{"Sunflower", {"Sunflower"}}, {"Daisy", {}}, {"Lily", {"Lily"}}, {"Rose", {}}};
    for (const auto& search : afterRestart)
        EXPECT_EQ(SearchFor(search.word), search.titles) << search.word;
    EXPECT_EQ(IndexRows(IndexFile(), garden), (std::vector<std::string>{"b.svg Sunflower", "c.svg Lily"}));

    // While it runs: the same three kinds of change, seen by the next search.
    WriteTitled(garden + "/c.svg", "Orchid");
    fs::last_write_time(garden + "/c.svg", fs::last_write_time(garden + "/c.svg") + std::chrono::seconds(4));
    WriteTitled(garden + "/d.svg", "Poppy");
    fs::remove(garden + "/b.svg");
    const Found whileRunning[] = {{"Orchid", {"Orchid"}}, {"Lily", {}}, {"Poppy", {"Poppy"}}, {"Sunflower", {}}};
    for (const auto& search : whileRunning)
        EXPECT_EQ(SearchFor(search.word), search.titles) << search.word;
    EXPECT_EQ(IndexRows(IndexFile(), garden), (std::vector<std::string>{"c.svg Orchid", "d.svg Poppy"}));
}

// A drawing changed outside the program while its folder is shown: once the program's
// look-over of the library has read it again, the grid shows its new picture and title,
// without the folder being chosen again, and the rest of the folder stays as it was.
TEST_F(MainWindowLibrary, AGridShowsADrawingChangedOutsideTheProgramAsItIsNow)
{
    StartRunningApp();
    WriteDrawing(MyDesigns() + "/Rose.svg", "#c00000");
    WriteDrawing(MyDesigns() + "/Tulip.svg", "#000000");
    Restart();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    ASSERT_EQ(Shown(), (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    WaitForPictures();
    QWidget* grid = static_cast<QWidget*>(Pane()->GetGrid().GetNativeView());
    ASSERT_NE(grid, nullptr);
    const int cell = int(Pane()->GetGrid().GetCell());
    // The middle of a cell's picture, as the window shows it.
    auto colourOf = [&](int index) {
        const QImage shot = WidgetOf(Window())->grab().toImage();
        const QPoint origin = grid->mapTo(WidgetOf(Window()), QPoint(0, 0));
        return shot.pixel(origin + QPoint(index * cell + cell / 2, cell / 2));
    };
    const QRgb before = colourOf(0);
    ASSERT_GT(qRed(before), 150);
    ASSERT_LT(qBlue(before), 80);
    CQV_MivoFileEntry* rose = ShownEntry("Rose.svg");
    ASSERT_NE(rose, nullptr);

    // Another program makes the rose blue and names it.
    std::ofstream(MyDesigns() + "/Rose.svg")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40mm\" "
           "height=\"40mm\" viewBox=\"0 0 40 40\"><mivo_meta title=\"Blue Rose\" category=\"\"/>\n  <rect x=\"2\" "
           "y=\"2\" width=\"36\" height=\"36\" fill=\"#0000c0\"/>\n</svg>\n";
    fs::last_write_time(MyDesigns() + "/Rose.svg", fs::last_write_time(MyDesigns() + "/Rose.svg") + std::chrono::seconds(2));
    ASSERT_TRUE(Manager().StartLibraryIndexing());
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    WaitForPictures();
    EXPECT_EQ(Pane()->GetFolder(), Manager().m_pMyFolder);
    EXPECT_EQ(ShownEntry("Blue Rose"), rose);
    const QRgb after = colourOf(0);
    EXPECT_LT(qRed(after), 80) << std::hex << after;
    EXPECT_GT(qBlue(after), 150) << std::hex << after;
    EXPECT_LT(qGray(colourOf(1)), 60);
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/main-window-library-changed.png";
    EXPECT_TRUE(WidgetOf(Window())->grab().toImage().save(QString::fromStdString(out)));
}

// Two bundles of one file name in two folders are two files to the index: each keeps
// its parts' rows under its own folder when the other is read again, and a search finds
// the parts of both, in folders never opened.
TEST_F(MainWindowLibrary, BundlesOfOneNameInTwoFoldersKeepTheirOwnRows)
{
    StartRunningApp();
    const std::string first = MyDesigns() + "/First", second = MyDesigns() + "/Second";
    fs::create_directories(first);
    fs::create_directories(second);
    mivora_test::WriteDesignBundle(first + "/Shapes.mivo", {"Square", "Circle"});
    mivora_test::WriteDesignBundle(second + "/Shapes.mivo", {"Star", "Heart"});
    Restart();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    const std::string query = "SELECT path, title FROM files WHERE fname = 'Shapes.mivo' ORDER BY path, title";
    EXPECT_EQ(SqliteLines(IndexFile(), query),
              (std::vector<std::string>{first + " Circle", first + " Square", second + " Heart", second + " Star"}));
    EXPECT_EQ(SearchFor("Star"), std::vector<std::string>{"Star"});
    EXPECT_EQ(SearchFor("Square"), std::vector<std::string>{"Square"});

    // The first bundle rewritten outside the program: read again, it leaves the second's rows.
    mivora_test::WriteDesignBundle(first + "/Shapes.mivo", {"Square", "Oval"});
    fs::last_write_time(first + "/Shapes.mivo", fs::last_write_time(first + "/Shapes.mivo") + std::chrono::seconds(2));
    EXPECT_EQ(SearchFor("Oval"), std::vector<std::string>{"Oval"});
    EXPECT_EQ(SqliteLines(IndexFile(), query),
              (std::vector<std::string>{first + " Oval", first + " Square", second + " Heart", second + " Star"}));
    EXPECT_EQ(SearchFor("Heart"), std::vector<std::string>{"Heart"});
    EXPECT_EQ(SearchFor("Circle"), std::vector<std::string>{});

    // An older program kept every bundle's parts under the installed library's marker:
    // the next start reads such a bundle again, once, and keys its parts by its folder.
    const std::string index = IndexFile();
    ASSERT_TRUE(m_pWorkspace->RunExitSequence());
    m_pApp.reset();
    m_pDelegate.reset();
    SqliteLines(index, "UPDATE files SET path = '<lib>' WHERE path = '" + first + "'");
    ASSERT_EQ(SqliteLines(index, "SELECT count(*) FROM files WHERE path = '<lib>'"), std::vector<std::string>{"2"});
    Mivo_GetAppSettings().SetDefaults();
    StartRunningApp();
    Send("new ");
    OpenLibrary();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Manager().IsIndexingLibrary(); }, 10000));
    EXPECT_EQ(SqliteLines(IndexFile(), query),
              (std::vector<std::string>{first + " Oval", first + " Square", second + " Heart", second + " Star"}));
    EXPECT_EQ(SqliteLines(index, "SELECT count(*) FROM files WHERE path = '<lib>'"), std::vector<std::string>{"0"});
    EXPECT_EQ(SearchFor("Oval"), std::vector<std::string>{"Oval"});
}

// A second start in the same process on another home folder, the first one deleted
// meanwhile (as one test after another does): the library's index is the new home's,
// written and searched, not the deleted file the first start had open.
TEST_F(MainWindowLibrary, ASecondStartOnAnotherHomeWritesItsOwnIndex)
{
    StartRunningApp();
    WriteTitled(MyDesigns() + "/first.svg", "Rose");
    Send("new ");
    OpenLibrary();
    EXPECT_EQ(SearchFor("Rose"), std::vector<std::string>{"Rose"});
    const std::string firstIndex = IndexFile();
    ASSERT_TRUE(m_pWorkspace->RunExitSequence());
    m_pApp.reset();
    m_pDelegate.reset();

    m_pSecondHome = std::make_unique<mivora_test::TempDir>();
    const std::string home = m_pSecondHome->path;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    std::error_code ec;
    fs::remove_all(m_Home.path, ec);
    fs::create_directories(m_Home.path);
    Mivo_GetAppSettings().SetDefaults();

    StartRunningApp();
    ASSERT_NE(IndexFile(), firstIndex);
    ASSERT_EQ(MyDesigns().rfind(home, 0), 0u) << MyDesigns();
    WriteTitled(MyDesigns() + "/second.svg", "Tulip");
    Send("new ");
    OpenLibrary();
    EXPECT_EQ(SearchFor("Tulip"), std::vector<std::string>{"Tulip"});
    EXPECT_EQ(SearchFor("Rose"), std::vector<std::string>{});
    EXPECT_EQ(IndexRows(IndexFile(), MyDesigns()), std::vector<std::string>{"second.svg Tulip"});
}

// The tree pane's add-folder button: a refused name is told in words, the shortcut box
// warns once (its don't-show-again box turns the warning off), and the shortcut made is
// a symbolic link to the chosen folder that the tree shows under the user's folder.
TEST_F(MainWindowLibrary, TheAddFolderButtonMakesAShortcutAfterTheWarning)
{
    StartRunningApp();
    Send("new ");
    OpenLibrary();
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    mivora_test::TempDir elsewhere;
    const std::string linked = elsewhere.path + "/Patterns";
    fs::create_directories(linked);
    WriteDrawing(linked + "/Star.svg", "#000000");
    m_Panels.Queue({linked});
    ASSERT_TRUE(Mivo_GetAppSettings().m_bShortcutWarn);

    auto* add = WidgetOf(DesignPage()->GetTreeView())->findChild<QPushButton*>("bFad");
    ASSERT_NE(add, nullptr);
    mivora_test::WindowSteps steps;
    std::vector<std::string> texts;
    std::string proposed;
    bool chooseBefore = true, chooseAfter = false;
    steps.Add("add-folder window", [] { return mivora_test::VisibleWindowNamed("CQVNS_MivoMyLibraryAddFolderWindowController"); },
              [&](QWidget* window) {
                  texts.push_back(window->windowTitle().toStdString());
                  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                      texts.push_back(b->text().toStdString());
                  const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                                          "/library-add-folder.png";
                  window->grab().save(QString::fromStdString(out));
                  auto* name = window->findChild<QLineEdit*>("eNam");
                  auto* choose = window->findChild<QPushButton*>("bLnk");
                  name->setText("../x");
                  window->findChild<QPushButton*>("bOk")->click();
                  chooseBefore = choose->isEnabled();
                  window->findChild<QAbstractButton*>("cLnk")->click();  // the warning runs here
                  chooseAfter = choose->isEnabled();
                  choose->click();
                  proposed = name->text().toStdString();
                  window->findChild<QPushButton*>("bOk")->click();
              });
    steps.Add("shortcut warning", [] { return mivora_test::VisibleWindowNamed("CQVNS_MivoShortcutWarningWindowController"); },
              [](QWidget* window) {
                  window->findChild<QAbstractButton*>("cDon")->click();
                  window->findChild<QPushButton*>("bOk")->click();
              });
    add->click();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000))
        << steps.Waiting();
    steps.Stop();

    EXPECT_EQ(texts, (std::vector<std::string>{"New Folder", "Make a shortcut to another folder", "Choose Folder...",
                                               "Cancel", "OK"}));
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, CQV_String(3194).GetString());
    EXPECT_FALSE(fs::exists(fs::path(MyDesigns()).parent_path() / "x"));
    EXPECT_FALSE(chooseBefore);
    EXPECT_TRUE(chooseAfter);
    EXPECT_EQ(proposed, "Patterns");
    EXPECT_FALSE(Mivo_GetAppSettings().m_bShortcutWarn);
    const std::string link = MyDesigns() + "/Patterns";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), linked);
    ASSERT_FALSE(Manager().m_pMyFolder->m_Folders.empty());
    CQV_MivoFileEntry* added = Manager().m_pMyFolder->m_Folders.back();
    EXPECT_NE(dynamic_cast<CQV_MivoFileEntryFolderShortcut*>(added), nullptr);
    EXPECT_NE(DesignPage()->GetTreeView()->GetTreeControl()->FindItemByFolder(added), nullptr);

    // The box again: no warning now.
    m_Boxes.ClearShown();
    mivora_test::WindowSteps again;
    bool warned = false;
    again.Add("add-folder window", [] { return mivora_test::VisibleWindowNamed("CQVNS_MivoMyLibraryAddFolderWindowController"); },
              [&](QWidget* window) {
                  window->findChild<QAbstractButton*>("cLnk")->click();
                  warned = mivora_test::VisibleWindowNamed("CQVNS_MivoShortcutWarningWindowController") != nullptr;
                  window->findChild<QPushButton*>("bCancel")->click();
              });
    add->click();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return again.AllDone() && !QApplication::activeModalWidget(); }, 10000));
    again.Stop();
    EXPECT_FALSE(warned);
    EXPECT_TRUE(m_Boxes.GetShown().empty());
}

// The tree pane's add-folder button: unsafe names, a taken name and a ticked shortcut
// box with no folder chosen are each told in words while the window stays open, and
// Cancel then leaves the user's folder as it was.
TEST_F(MainWindowLibrary, TheAddFolderButtonRefusesBadNamesAndAShortcutWithNoFolderInWords)
{
    StartRunningApp();
    Send("new ");
    fs::create_directories(MyDesigns() + "/Cards");
    OpenLibrary();
    ChooseRow(Manager().m_pMyFolder->m_Name.GetString());
    Mivo_GetAppSettings().m_bShortcutWarn = false;
    const std::vector<std::string> before = NamesIn(MyDesigns());
    const std::vector<std::string> aboveBefore = NamesIn(fs::path(MyDesigns()).parent_path().string());
    struct Refused {
        const char* name;
        bool shortcut;
        int64_t text;
    };
    const Refused refused[] = {
        {"../x", false, 3194}, {"a/b", false, 3194}, {".", false, 3194},
        {"..", false, 3194},   {"Cards", false, 3036}, {"Linked", true, 3152},
    };
    std::vector<std::string> told;
    bool stayedOpen = true;
    mivora_test::WindowSteps steps;
    steps.Add("add-folder window", [] { return mivora_test::VisibleWindowNamed("CQVNS_MivoMyLibraryAddFolderWindowController"); },
              [&](QWidget* window) {
                  auto* name = window->findChild<QLineEdit*>("eNam");
                  auto* shortcut = window->findChild<QAbstractButton*>("cLnk");
                  ASSERT_TRUE(name && shortcut);
                  for (const Refused& r : refused) {
                      if (shortcut->isChecked() != r.shortcut)
                          shortcut->click();
                      name->setText(r.name);
                      m_Boxes.ClearShown();
                      window->findChild<QPushButton*>("bOk")->click();
                      told.push_back(m_Boxes.GetShown().empty() ? "<nothing told>" : m_Boxes.GetShown()[0].text);
                      stayedOpen = stayedOpen && window->isVisible();
                  }
                  window->findChild<QPushButton*>("bCancel")->click();
              });
    WidgetOf(DesignPage()->GetTreeView())->findChild<QPushButton*>("bFad")->click();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000))
        << steps.Waiting();
    steps.Stop();

    ASSERT_EQ(told.size(), std::size(refused));
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], CQV_String(refused[i].text).GetString()) << refused[i].name;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(NamesIn(MyDesigns()), before);
    EXPECT_EQ(NamesIn(fs::path(MyDesigns()).parent_path().string()), aboveBefore);
    EXPECT_TRUE(NamesIn(MyDesigns() + "/Cards").empty());
}

// The design page's New and Rename buttons in the running program: names that are
// empty, "/", ".", "..", hidden, hold control characters or are taken are refused in
// words while the window stays open; a name equal but for letter case renames nothing.
TEST_F(MainWindowLibrary, NewAndRenameFolderRefuseUnsafeAndTakenNamesInWordsAndLetterCaseRenamesNothing)
{
    StartRunningApp();
    Send("new ");
    WriteDrawing(MyDesigns() + "/heart.svg", "#c00000");
    WriteDrawing(MyDesigns() + "/Tulip.svg", "#000000");
    fs::create_directories(MyDesigns() + "/Cards");
    OpenLibrary();
    const std::string mine = Manager().m_pMyFolder->m_Name.GetString();
    ChooseRow(mine);
    const char* shots = getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp";
    // Types each name with OK in the window of that name, noting the refusals it told.
    struct Typed {
        std::string title, shown;
        std::vector<size_t> told;  // messages shown after each name
        bool stayedOpen = true;
    };
    auto typeInto = [&](const char* windowName, const std::string& shot, const std::vector<std::string>& names,
                        const std::function<void()>& open) {
        Typed typed;
        m_Boxes.ClearShown();
        mivora_test::WindowSteps steps;
        steps.Add(windowName, [windowName] { return mivora_test::VisibleWindowNamed(windowName); }, [&](QWidget* w) {
            typed.title = w->windowTitle().toStdString();
            auto* edit = w->findChild<QLineEdit*>("eNam");
            typed.shown = edit->text().toStdString();
            w->grab().save(QString::fromStdString(std::string(shots) + "/" + shot + ".png"));
            for (size_t i = 0; i < names.size(); ++i) {
                edit->setText(QString::fromStdString(names[i]));
                w->findChild<QPushButton*>("bOk")->click();
                typed.told.push_back(m_Boxes.GetCount());
                if (i + 1 < names.size())
                    typed.stayedOpen = typed.stayedOpen && w->isVisible();
            }
        });
        open();
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); },
                                           10000))
            << steps.Waiting();
        steps.Stop();
        return typed;
    };
    auto texts = [&] {
        std::vector<std::string> shown;
        for (const auto& box : m_Boxes.GetShown())
            shown.push_back(box.text);
        return shown;
    };
    QWidget* tree = WidgetOf(DesignPage()->GetTreeView());
    const std::string folderRefused = CQV_String(3194).GetString(), taken = CQV_String(3036).GetString();

    // New: every unsafe name, an empty one and a taken one are told; then "Party" is made.
    const Typed made = typeInto("IDD_SVG_ADD_FOLDER", "library-svg-new-folder",
                                {"/", ".", "..", ".hidden", "a\x01" "b", "a/b", "", "Cards", "Party"},
                                [&] { tree->findChild<QPushButton*>("bFnw")->click(); });
    EXPECT_EQ(made.title, "Add Folder");
    EXPECT_EQ(made.shown, "");
    EXPECT_TRUE(made.stayedOpen);
    EXPECT_EQ(texts(), (std::vector<std::string>{folderRefused, folderRefused, folderRefused, folderRefused,
                                                 folderRefused, folderRefused, CQV_String(3035).GetString(), taken}));
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Cards", "Party", "Tulip.svg", "heart.svg"}));
    EXPECT_FALSE(fs::exists(fs::path(MyDesigns()).parent_path() / "b"));

    // Rename on the new folder: it shows its name; a taken name is told, PARTY renames nothing.
    QAbstractItemModel* model = TreeView()->model();
    QModelIndex party;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString().toStdString() == mine)
            for (int c = 0; c < model->rowCount(model->index(r, 0)); ++c)
                if (model->index(c, 0, model->index(r, 0)).data().toString() == "Party")
                    party = model->index(c, 0, model->index(r, 0));
    ASSERT_TRUE(party.isValid());
    TreeView()->setCurrentIndex(party);
    QApplication::processEvents();
    mivora_test::WaitForFolderFill(&Manager());
    const Typed renamed = typeInto("IDD_SVG_ADD_FOLDER", "library-svg-rename-folder", {"..", "Cards", "PARTY"},
                                   [&] { tree->findChild<QPushButton*>("bFrn")->click(); });
    EXPECT_EQ(renamed.title, "Rename Folder");
    EXPECT_EQ(renamed.shown, "Party");
    EXPECT_EQ(texts(), (std::vector<std::string>{folderRefused, taken}));
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Cards", "Party", "Tulip.svg", "heart.svg"}));
    // A good name renames it on disk.
    typeInto("IDD_SVG_ADD_FOLDER", "library-svg-rename-folder-again", {"Birthday"},
             [&] { tree->findChild<QPushButton*>("bFrn")->click(); });
    EXPECT_TRUE(m_Boxes.GetShown().empty());
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Birthday", "Cards", "Tulip.svg", "heart.svg"}));
}

}  // namespace main_window_library
