// The My Canvas window over a fixture mat library made here: installed templates in
// "Mats" with the mats database, an empty "My Mat Templates" and a plain folder below
// it. Driven through its widgets under the offscreen platform; favourites are read back
// with sqlite3.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQV_MivoCanvasDb.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoMyCanvasDialog.h"
#include "app/library/CQV_MivoMyCanvasViews.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/CanvasGridPixels_p.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/library/LibraryTreeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

namespace fs = std::filesystem;

CQV_MivoObject* MatShape(const char* name, double size, uint32_t colour)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_Name = CQV_String(name);
    shape->m_PathList.AddRect(CQV_Rect<double>(size * 0.1, size * 0.1, size * 0.9, size * 0.9));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    (void)colour;
    return shape;
}

class MyCanvasWindowTest : public mivora_test::LibraryTreeTest {
protected:
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        QV_TestQtApp();
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        ASSERT_TRUE(s_TextsLoaded);
        Mivo_InstallDigiObjectCodec();
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        m_OldMyMats = folders[kMivo_FolderMyMats];
        fs::create_directories(m_User.File("My Mat Templates"));
        folders[kMivo_FolderMyMats] = CQV_Path(m_User.File("My Mat Templates"));
        ASSERT_TRUE(CQV_MivoCanvasDb().CreateTables());
        WriteTemplate(m_Install.File("Mats/Shorts.mivomat"), "Shorts", {"Front/Back", "Pocket"});
        WriteTemplate(m_Install.File("Mats/Sneakers.mivomat"), "Sneakers", {"Top"});
        m_pManager = std::make_unique<CQV_MivoMyLibraryManager_Canvas>(nullptr);
        const void* owner = mivora_test::DatabasesTestOwner();
        ASSERT_NE(Mivo_CreateFileDatabases(owner), nullptr);
        m_pManager->m_pDatabasesOwner = owner;
        ASSERT_TRUE(m_pManager->Load());
        OpenWindow();
    }
    void OpenWindow()
    {
        m_pWindow = std::make_unique<CQV_MivoMyCanvasDialog>(nullptr, nullptr);
        m_pWindow->SetManager(m_pManager.get());
        m_pWindow->m_DocumentMatSize = [](double* w, double* h) { *w = 12, *h = 12; };
        m_pWindow->m_DocumentUnits = [this] { return m_nUnits; };
        m_pWindow->m_ImportPatterns = [this](CQV_Dialog* parent) {
            m_ImportParents.push_back(parent);
            return true;
        };
        m_pWindow->m_ApplyCanvas = [this](CQV_MivoObjectCanvas* canvas) {
            m_Applied.reset(canvas);
            return true;
        };
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), CQV_MivoMyCanvasDialog::kControllerClass, nullptr,
                                          CQV_MivoMyCanvasDialog::kDialogNumber));
        m_pWindow->ShowWindow(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        m_pManager.reset();
        m_Applied.reset();
        Mivo_GetMainAppContext()->folders[kMivo_FolderMyMats] = m_OldMyMats;
        LibraryTreeTest::TearDown();
    }

    // A template package with one extra-canvas tag holding a mat per name; the canvas
    // tag's shape (and so the thumbnail) is size page units across.
    static CQV_MivoDigiCanvas* MakeTemplate(const char* title, const std::vector<std::string>& mats,
                                            double size = 1152)
    {
        auto* package = new CQV_MivoDigiCanvas();
        package->SetKind(5);
        package->m_DesignId = 0;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        header->SetArtist(CQV_String("Studio"));
        header->SetCategory(CQV_String("Clothes"));
        package->SetHeader(header);
        auto* canvas = new CQV_MivoDigiFile_TagContentsCanvas();
        canvas->SetObject(MatShape(title, size, 0));
        package->SetContents(canvas);
        auto* tag = new CQV_MivoDigiFile_TagContentsExtraCanvas();
        for (const std::string& mat : mats)
            tag->AddObject(MatShape(mat.c_str(), 1152, 0));
        package->AddContentsExtra(tag);
        return package;
    }
    static void WriteTemplate(const std::string& path, const char* title, const std::vector<std::string>& mats)
    {
        std::unique_ptr<CQV_MivoDigiCanvas> package(MakeTemplate(title, mats));
        ASSERT_TRUE(package->Save(CQV_Path(path.c_str()), 0)) << package->GetErrorText();
    }
    // Runs the event loop until the test holds or about two seconds passed.
    static void WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        QApplication::processEvents();
    }
    void WaitForSearch() { mivora_test::WaitForSearchEnd(m_pManager.get()); }
    int SearchAndWait(const char* text) { return mivora_test::SearchAndWait(Page(), m_pManager.get(), text); }
    std::string ScreenshotPath(const char* name) const
    {
        return std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") + "/" + name;
    }

    CQV_MivoMyCanvasView_MyLibrary* Page() const { return m_pWindow->GetPage(); }
    CQV_MivoMyCanvasTreeView_MyCanvas& Tree() const { return Page()->GetCanvasTree(); }
    CQV_MivoMyCanvasThumbView_MyCanvas* Thumbs() const
    {
        return static_cast<CQV_MivoMyCanvasThumbView_MyCanvas*>(Page()->GetCanvasThumbView());
    }
    QWidget* Widget() const { return m_pWindow->GetDialogImpl()->GetWidget(); }
    static QWidget* PaneWidget(CQV_Dialog* pane) { return pane->GetDialogImpl()->GetWidget(); }
    void Choose(CQV_MivoFileEntry* folder)
    {
        CQV_MivoControlMyLibraryTree* tree = Tree().GetTreeControl();
        QV_TVITEM* item = tree->FindItemByFolder(folder);
        ASSERT_NE(item, nullptr);
        tree->SelectItem(item);
        QApplication::processEvents();
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local(at);
        QMouseEvent event(type, local, local, QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static std::vector<std::string> Titles(const CQV_MivoFileEntry* folder)
    {
        std::vector<std::string> titles;
        for (const CQV_MivoFileEntry* file : folder->m_Files)
            titles.emplace_back(file->m_Title.GetString() ? file->m_Title.GetString() : "");
        return titles;
    }

    std::unique_ptr<CQV_MivoMyLibraryManager_Canvas> m_pManager;
    std::unique_ptr<CQV_MivoMyCanvasDialog> m_pWindow;
    std::unique_ptr<CQV_MivoObjectCanvas> m_Applied;
    CQV_Path m_OldMyMats;
    int m_nUnits = 0;
    std::vector<CQV_Dialog*> m_ImportParents;
};

TEST_F(MyCanvasWindowTest, ThreeRootsWithAnEmptyMyTemplatesAndTheInstalledLibrarySelected)
{
    auto* tree = PaneWidget(&Tree())->findChild<QTreeView*>("lFvl");
    ASSERT_NE(tree, nullptr);
    QAbstractItemModel* model = tree->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(Tree().GetTreeControl()->GetSelectedFolder(), m_pManager->m_pProgramLibraryFolder);
    EXPECT_EQ(Thumbs()->GetFolder(), m_pManager->m_pProgramLibraryFolder);
    EXPECT_EQ(Titles(m_pManager->m_pProgramLibraryFolder), (std::vector<std::string>{"Shorts", "Sneakers"}));
    // The installed library offers no folder commands; the user's folder adds but never deletes.
    EXPECT_FALSE(Tree().IsButtonEnabled(0));
    EXPECT_FALSE(Tree().IsButtonEnabled(1));
    Choose(m_pManager->m_pMyFolder);
    EXPECT_TRUE(Tree().IsButtonEnabled(0));
    EXPECT_FALSE(Tree().IsButtonEnabled(1));
    EXPECT_TRUE(Tree().IsButtonEnabled(2));
}

TEST_F(MyCanvasWindowTest, InstalledLibraryIsReadOnceAPlainFolderEachTime)
{
    WriteTemplate(m_Install.File("Mats/Later.mivomat"), "Later", {"Top"});
    Choose(m_pManager->m_pMyFolder);
    Choose(m_pManager->m_pProgramLibraryFolder);
    EXPECT_EQ(Titles(m_pManager->m_pProgramLibraryFolder), (std::vector<std::string>{"Shorts", "Sneakers"}));

    fs::create_directories(m_User.File("My Mat Templates/Kids"));
    Page()->Reload();
    CQV_MivoFileEntry* kids = nullptr;
    for (CQV_MivoFileEntry* f : m_pManager->m_pMyFolder->m_Folders)
        kids = f;
    ASSERT_NE(kids, nullptr);
    Choose(kids);
    EXPECT_TRUE(Titles(kids).empty());
    WriteTemplate(m_User.File("My Mat Templates/Kids/Bib.mivomat"), "Bib", {"Front/Back"});
    Choose(m_pManager->m_pProgramLibraryFolder);
    Choose(kids);
    EXPECT_EQ(Titles(kids), std::vector<std::string>{"Bib"});
}

TEST_F(MyCanvasWindowTest, SameTemplateAddedToFavouritesTwiceWritesOneRow)
{
    CQV_MivoFileEntry* shorts = m_pManager->m_pProgramLibraryFolder->m_Files.at(0);
    EXPECT_EQ(Page()->AddFavorite(shorts, true), 1);
    EXPECT_EQ(Page()->AddFavorite(shorts, true), 0);
    EXPECT_EQ(Sqlite(FavoritesFile("MatTemplate", ".fav"), "SELECT count(*) FROM favorites;"), "1\n");
    auto* tree = PaneWidget(&Tree())->findChild<QTreeView*>("lFvl");
    EXPECT_EQ(tree->model()->index(0, 0).data().toString().toStdString(),
              std::string(m_pManager->m_pFavoritesFolder->m_Name.GetString()) + " (1)");
    // Read back from the database: the favourites folder lists the template.
    Choose(m_pManager->m_pFavoritesFolder);
    EXPECT_EQ(Titles(m_pManager->m_pFavoritesFolder), std::vector<std::string>{"Shorts"});
}

TEST_F(MyCanvasWindowTest, ThirtyPixelSplitDragWidensTheTreeAndStartsThePaneFourAfter)
{
    QWidget* bar = Widget()->findChild<QWidget*>("sbMl");
    ASSERT_NE(bar, nullptr);
    const int treeWidth = PaneWidget(&Tree())->width();
    EXPECT_EQ(treeWidth, 167);
    const QPoint start(bar->width() / 2, bar->height() / 2);
    Mouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(PaneWidget(&Tree())->width(), treeWidth + 30);
    EXPECT_EQ(PaneWidget(Thumbs())->x(), treeWidth + 30 + 4);
    EXPECT_EQ(PaneWidget(Thumbs())->x() + PaneWidget(Thumbs())->width(), Widget()->width() - 0);
}

TEST_F(MyCanvasWindowTest, ClickOnATemplateHandsItToTheWindowWithItsNamedSizes)
{
    CQV_MivoMyCanvasThumbView_MyCanvas* thumbs = Thumbs();
    QWidget* grid = PaneWidget(thumbs)->findChild<QWidget*>("uThm");
    ASSERT_NE(grid, nullptr);
    const int64_t cell = thumbs->GetThumbnails()->GetCellSize();
    EXPECT_EQ(cell, 50);
    // A press on the cell border hits nothing: the window is told null.
    Mouse(grid, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_pWindow->GetTemplate(), nullptr);
    Mouse(grid, QEvent::MouseButtonPress, QPoint(cell / 2, cell / 2), Qt::LeftButton, Qt::LeftButton);
    CQV_MivoFileEntry* shorts = m_pManager->m_pProgramLibraryFolder->m_Files.at(0);
    EXPECT_EQ(m_pWindow->GetTemplate(), shorts);
    auto* info = PaneWidget(thumbs)->findChild<QLabel*>("sInf");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text().toStdString(), "Shorts");
    auto* mats = Widget()->findChild<QComboBox*>("mMat");
    auto* sizes = Widget()->findChild<QComboBox*>("mSiz");
    ASSERT_EQ(mats->count(), 2);
    EXPECT_EQ(mats->itemText(0).toStdString(), "Front/Back");
    // The sizes of that mat are the mats database's rows for the template, in stored order.
    ASSERT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->itemText(0).toStdString(), "Small");
    EXPECT_EQ(sizes->itemText(2).toStdString(), "Large");
    EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), "8.00");
    EXPECT_EQ(m_pWindow->GetHeightBox().GetTextStdString(), "11.00");
    ASSERT_NE(m_pWindow->GetCanvasObject(), nullptr);
    // Another mat of the template: the database holds no sizes for it.
    // Chosen as the user does: the list's activation.
    const auto choose = [](QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
        QApplication::processEvents();
    };
    choose(mats, 1);
    EXPECT_EQ(sizes->count(), 0);
    // Without named sizes the mat keeps its own: the shape 0.8 of 12 inches across.
    EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), "9.60");
    choose(mats, 0);
    ASSERT_EQ(sizes->count(), 3);
    choose(sizes, 1);
    EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), "10.00");
    EXPECT_EQ(m_pWindow->GetHeightBox().GetTextStdString(), "12.00");
    // A double click does nothing more than its first click did.
    CQV_MivoObjectCanvas* before = m_pWindow->GetCanvasObject();
    Mouse(grid, QEvent::MouseButtonDblClick, QPoint(cell / 2, cell / 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_pWindow->GetCanvasObject(), before);

    const std::string out = ScreenshotPath("my-canvas-window.png");
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(out)));
    // OK lays the object under the document's design.
    m_pWindow->OnCommand(QV_FourCC("ok  "), nullptr);
    EXPECT_EQ(m_Applied.get(), before);
}

TEST_F(MyCanvasWindowTest, VisibleImageAtOffset250With100PixelCellsStarts50PixelsIn)
{
    for (int i = 0; i < 30; ++i)
        WriteTemplate(m_User.File("My Mat Templates/T" + std::to_string(100 + i) + ".mivomat"),
                      ("T" + std::to_string(100 + i)).c_str(), {"Top"});
    Choose(m_pManager->m_pMyFolder);
    CQV_MivoControlMyCanvasThumbnails* grid = Thumbs()->GetThumbnails();
    grid->SetScale(1.0);
    Thumbs()->ScrollTo(250);
    EXPECT_EQ(grid->GetScrollPos(), 250);
    std::unique_ptr<CQV_Image> visible(grid->GetVisibleImage());
    ASSERT_NE(visible, nullptr);
    std::unique_ptr<CQV_Image> screen(grid->m_Screen.CreateImage());
    ASSERT_NE(screen, nullptr);
    int64_t w = 0, h = 0;
    grid->GetVisibleSize(&w, &h);
    EXPECT_EQ(int64_t(visible->GetWidth()), w);
    EXPECT_EQ(int64_t(visible->GetHeight()), h);
    for (long y : {0L, 7L, 49L})
        for (long x : {0L, 50L, 150L}) {
            uint32_t a = 0, b = 0;
            ASSERT_TRUE(visible->GetPixel(x, y, &a));
            ASSERT_TRUE(screen->GetPixel(x, y + 50, &b));
            EXPECT_EQ(a, b) << x << "," << y;
        }
}

TEST_F(MyCanvasWindowTest, ListCellsAreCutTo127BytesWhileExtensionAndDateStayWhole)
{
    const std::string longText(200, 'x');
    CQV_MivoFileEntry* shorts = m_pManager->m_pProgramLibraryFolder->m_Files.at(0);
    shorts->m_Title.SetString(longText.c_str());
    shorts->m_Category.SetString(longText.c_str());
    shorts->m_Artist.SetString(("é" + longText).c_str());
    shorts->m_Date.SetString("2026-12-28");
    Thumbs()->SetViewMode(1);
    CQV_MivoControlMyCanvasThumbListView& list = Thumbs()->GetList();
    ASSERT_TRUE(list.SetFolder(m_pManager->m_pProgramLibraryFolder));
    ASSERT_EQ(list.GetRowCount(), 2);
    CQV_String cell;
    ASSERT_TRUE(list.GetItemText(0, 0, &cell));
    EXPECT_EQ(std::string(cell.GetString()), longText.substr(0, 127));
    ASSERT_TRUE(list.GetItemText(0, 1, &cell));
    EXPECT_EQ(std::string(cell.GetString()).size(), 127u);
    // A two-byte character at the start: the cut never splits one.
    ASSERT_TRUE(list.GetItemText(0, 2, &cell));
    EXPECT_EQ(std::string(cell.GetString()), ("é" + longText).substr(0, 127));
    ASSERT_TRUE(list.GetItemText(0, 3, &cell));
    EXPECT_STREQ(cell.GetString(), "mivomat");
    ASSERT_TRUE(list.GetItemText(0, 4, &cell));
    EXPECT_STREQ(cell.GetString(), "2026-12-28");
    EXPECT_EQ(Mivo_CutUtf8("aé", 2), "a");
    // A newly selected row hands its template to the window.
    auto* view = PaneWidget(Thumbs())->findChild<QTreeView*>("lvTh");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    view->setCurrentIndex(view->model()->index(1, 0));
    QApplication::processEvents();
    EXPECT_EQ(m_pWindow->GetTemplate(), m_pManager->m_pProgramLibraryFolder->m_Files.at(1));
}

// The pictures come from the workers; each strip cell is the entry's own thumbnail
// drawn into a prepared 100-pixel cell.
TEST_F(MyCanvasWindowTest, EveryCellIsTheTemplatesOwnThumbnailDrawnOffTheGuiThread)
{
    CQV_MivoControlMyCanvasThumbnails* grid = Thumbs()->GetThumbnails();
    grid->SetFolder(m_pManager->m_pProgramLibraryFolder);
    WaitFor([grid] { return grid->GetPendingPictures() == 0; });
    EXPECT_EQ(grid->GetPendingPictures(), 0);
    EXPECT_GT(grid->m_nCellsRequested, 0);
    EXPECT_EQ(grid->m_nCellsRendered, 0);
    ASSERT_EQ(grid->m_nStripCount, 2);
    for (int slot = 0; slot < 2; ++slot)
        EXPECT_EQ(mivora_test::DifferingCellPixels(grid, slot,
                                                   m_pManager->m_pProgramLibraryFolder->m_Files.at(size_t(slot))),
                  0)
            << "slot " << slot;
}

// The entry menu of a template: the program's own can be neither renamed, deleted nor
// tagged; the user's can, and its items run the library's commands.
TEST_F(MyCanvasWindowTest, ContextMenuOfTemplatesRunsTheLibraryCommands)
{
    WriteTemplate(m_User.File("My Mat Templates/Apron.mivomat"), "Apron", {"Front/Back"});
    CQV_MivoControlMyCanvasThumbnails* grid = Thumbs()->GetThumbnails();
    CQV_Menu& items = Page()->GetItemMenu();
    ASSERT_TRUE(items.IsLoaded());
    CQV_MivoFileEntry* shorts = m_pManager->m_pProgramLibraryFolder->m_Files.at(0);
    ASSERT_TRUE(grid->ShowContextMenu(shorts, 10, 10, nullptr));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (uint64_t tag : {QV_FourCC("mRen"), QV_FourCC("mDel"), QV_FourCC("mEtg"), QV_FourCC("mHlp")})
        EXPECT_FALSE(items.IsMenuItemEnabled(tag, false)) << tag;
    EXPECT_EQ(grid->OnMenuCommand(QV_FourCC("mFav")), 1);
    EXPECT_NE(Sqlite(FavoritesFile("MatTemplate", ".fav"), "SELECT * FROM favorites;").find("Shorts"),
              std::string::npos);

    Choose(m_pManager->m_pMyFolder);
    ASSERT_EQ(Titles(m_pManager->m_pMyFolder), std::vector<std::string>{"Apron"});
    CQV_MivoFileEntry* apron = m_pManager->m_pMyFolder->m_Files.at(0);
    ASSERT_TRUE(grid->ShowContextMenu(apron, 10, 10, nullptr));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_TRUE(items.IsMenuItemEnabled(QV_FourCC("mRen"), false));
    EXPECT_TRUE(items.IsMenuItemEnabled(QV_FourCC("mDel"), false));
    EXPECT_FALSE(items.IsMenuItemEnabled(QV_FourCC("mEtg"), false));
    EXPECT_EQ(grid->GetMenuEntry(), apron);
}

// The login item reads "Login" without an account and "Logout (name)" with one, cut to
// 63 bytes on a character boundary.
TEST_F(MyCanvasWindowTest, LoginItemFollowsTheAccountAndALongNameIsCut)
{
    std::string user;
    Page()->m_AccountUser = [&user] { return user; };
    CQV_Menu* bar = Page()->GetBarMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsLoaded());
    const auto itemText = [&] {
        Page()->ShowBarMenu(nullptr);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        CQV_String text;
        EXPECT_TRUE(bar->GetItemText(&text, QV_FourCC("mLgI"), false));
        return std::string(text.GetString() ? text.GetString() : "");
    };
    EXPECT_EQ(itemText(), "Login");
    user = "Ann";
    EXPECT_EQ(itemText(), "Logout (Ann)");
    user = std::string(54, 'a') + "é" + std::string(20, 'b');
    const std::string cut = itemText();
    EXPECT_EQ(cut, "Logout (" + std::string(54, 'a'));
    EXPECT_LE(cut.size(), 63u);
}

// A search lists templates of the tree: the folder shown before lets go of its files
// before the search, not under its results; leaving the results or searching again
// frees none of the tree's templates; and neither the results nor the favourites keep
// a template its folder freed (each listed one is read here: the sanitizer sees a freed one).
TEST_F(MyCanvasWindowTest, SearchesAndFavouritesKeepNoTemplateItsFolderFreed)
{
    WriteTemplate(m_User.File("My Mat Templates/Bib.mivomat"), "Bib", {"Front/Back"});
    CQV_MivoFileEntry* mine = m_pManager->m_pMyFolder;
    Choose(mine);
    ASSERT_EQ(Titles(mine), std::vector<std::string>{"Bib"});
    ASSERT_EQ(Page()->AddFavorite(mine->m_Files[0], true), 1);
    ASSERT_EQ(SearchAndWait("Bib"), 1);
    ASSERT_NE(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(Thumbs()->GetFolder(), m_pManager->m_pSearchResults);
    EXPECT_EQ(Titles(m_pManager->m_pSearchResults), std::vector<std::string>{"Bib"});
    ASSERT_EQ(SearchAndWait("Bib"), 1);
    EXPECT_EQ(Titles(m_pManager->m_pSearchResults), std::vector<std::string>{"Bib"});
    Choose(m_pManager->m_pProgramLibraryFolder);
    EXPECT_EQ(Titles(m_pManager->m_pProgramLibraryFolder), (std::vector<std::string>{"Shorts", "Sneakers"}));
    Choose(mine);
    EXPECT_EQ(Titles(mine), std::vector<std::string>{"Bib"});
    Choose(m_pManager->m_pProgramLibraryFolder);
    ASSERT_TRUE(mine->m_Files.empty());
    CQV_MivoFileEntry* results = m_pManager->m_pSearchResults;
    CQV_MivoFileEntry* favourites = m_pManager->m_pFavoritesFolder;
    for (CQV_MivoFileEntry* lister : {results, favourites})
        for (const CQV_MivoFileEntry* e : lister->m_Files) {
            EXPECT_TRUE(e->m_Path.FileExists());
            EXPECT_NE(m_pManager->FindParent(e), nullptr);
        }
    // The favourites item still counts the one whose folder freed it.
    ASSERT_EQ(Page()->AddFavorite(m_pManager->m_pProgramLibraryFolder->m_Files.at(0), true), 1);
    auto* tree = PaneWidget(&Tree())->findChild<QTreeView*>("lFvl");
    EXPECT_EQ(tree->model()->index(0, 0).data().toString().toStdString(),
              std::string(favourites->m_Name.GetString()) + " (2)");
    Choose(favourites);
    std::vector<std::string> titles = Titles(favourites);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Bib", "Shorts"}));
}

TEST_F(MyCanvasWindowTest, MatFileIdsFindNothingAndLeaveTheListAsItWas)
{
    std::vector<long> ids = {5};
    EXPECT_FALSE(m_pWindow->GetMatFileIds(ids));
    EXPECT_EQ(ids, std::vector<long>{5});
}

// The chosen mat and size are the canvas's settings: the object takes that size, the
// boxes show it in the document's unit, a typed size applies, one the settings refuse
// leaves it as it was, and OK hands the object over with its settings.
TEST_F(MyCanvasWindowTest, ChosenMatAndSizeBecomeTheCanvasSettingsShownInTheDocumentsUnit)
{
    m_nUnits = 1;  // millimetres
    CQV_MivoFileEntry* shorts = m_pManager->m_pProgramLibraryFolder->m_Files.at(0);
    Thumbs()->OpenEntry(shorts);
    const CQV_MivoCanvasSettings& settings = m_pWindow->GetSettings();
    EXPECT_STREQ(settings.m_Name.GetString(), "Front/Back");
    EXPECT_STREQ(settings.m_Second.GetString(), "Small");
    CQV_MivoObjectCanvas* canvas = m_pWindow->GetCanvasObject();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->GetWidth(), 8.0, 1e-6);
    EXPECT_NEAR(canvas->GetHeight(), 11.0, 1e-6);
    EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), "203.20");
    EXPECT_EQ(m_pWindow->GetHeightBox().GetTextStdString(), "279.40");

    struct Typed {
        const char* name;
        const char* text;
        double width;  // inches, afterwards
        const char* shown;
    };
    const Typed cases[] = {
        {"ten inches in millimetres", "254", 10.0, "254.00"},
        {"under a tenth of an inch is refused", "1", 10.0, "254.00"},
        {"no number is refused", "abc", 10.0, "254.00"},
        {"a slip of a thousand metres is refused", "1000000000", 10.0, "254.00"},
        {"a decimal", "101.6", 4.0, "101.60"},
    };
    for (const Typed& c : cases) {
        m_pWindow->GetWidthBox().SetText(c.text, false);
        m_pWindow->OnCommand(QV_FourCC("eWid"), nullptr);
        EXPECT_NEAR(canvas->GetWidth(), c.width, 1e-6) << c.name;
        EXPECT_NEAR(canvas->GetHeight(), 11.0, 1e-6) << c.name;
        EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), c.shown) << c.name;
    }
    EXPECT_NEAR(canvas->m_Settings.m_Width, 4.0, 1e-9);

    // The mat without named sizes starts at its own size, under its own name.
    m_pWindow->GetMatList().SetCurSel(1);
    m_pWindow->OnMatChosen();
    EXPECT_STREQ(m_pWindow->GetSettings().m_Name.GetString(), "Pocket");
    EXPECT_STREQ(m_pWindow->GetSettings().m_Second.GetString(), "");
    EXPECT_EQ(m_pWindow->GetWidthBox().GetTextStdString(), "243.84");
    canvas = m_pWindow->GetCanvasObject();
    ASSERT_NE(canvas, nullptr);
    m_pWindow->OnCommand(QV_FourCC("ok  "), nullptr);
    ASSERT_EQ(m_Applied.get(), canvas);
    EXPECT_STREQ(m_Applied->m_Settings.m_Name.GetString(), "Pocket");
    EXPECT_NEAR(m_Applied->GetWidth(), 9.6, 1e-6);
    EXPECT_EQ(m_Applied->m_FilePath.GetPathString(), shorts->m_Path.GetPathString());
}

// Templates packed in a bundle are drawn by the workers from their own bytes in the
// bundle, each cell equal to the part's own thumbnail.
TEST_F(MyCanvasWindowTest, TemplatesInsideABundleAreDrawnOffTheGuiThreadFromTheirPlaceInTheBundle)
{
    const std::string path = m_User.File("My Mat Templates/Pack.mivomat");
    {
        CQV_MivoDigiBundleCanvas bundle(2);
        bundle.AddPackage(MakeTemplate("Left", {"A"}, 1152));
        bundle.AddPackage(MakeTemplate("Right", {"B", "C"}, 400));
        ASSERT_TRUE(bundle.Save(CQV_Path(path.c_str()), 0)) << bundle.GetErrorText();
    }
    std::unique_ptr<CQV_MivoFileEntry> folder(m_pManager->CreateFileEntry(CQV_Path(path.c_str())));
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->m_nFolderKind, FOLDER_MIVO_BUNDLE_CANVAS);
    ASSERT_EQ(folder->m_Files.size(), 2u);
    EXPECT_NE(dynamic_cast<CQV_MivoFileEntryMivoBundleCanvasPart*>(folder->m_Files[1]), nullptr);

    CQV_MivoControlMyCanvasThumbnails* grid = Thumbs()->GetThumbnails();
    WaitFor([grid] { return grid->GetPendingPictures() == 0; });
    const int64_t renderedBefore = grid->m_nCellsRendered, requestedBefore = grid->m_nCellsRequested;
    grid->SetFolder(folder.get());
    WaitFor([grid] { return grid->GetPendingPictures() == 0; });
    EXPECT_EQ(grid->m_nCellsRendered - renderedBefore, 0);
    EXPECT_EQ(grid->m_nCellsRequested - requestedBefore, 2);
    ASSERT_EQ(grid->m_nStripCount, 2);
    EXPECT_EQ(mivora_test::DifferingCellPixels(grid, 0, folder->m_Files[0]), 0);
    EXPECT_EQ(mivora_test::DifferingCellPixels(grid, 1, folder->m_Files[1]), 0);
    // The two parts look different, so each cell shows its own part.
    EXPECT_GT(mivora_test::DifferingCellPixels(grid, 1, folder->m_Files[0]), 100);
    grid->SetFolder(nullptr);
}

// The list form files a large folder without drawing an icon on this thread: the icons
// come from the workers, only for the rows drawn, each equal to the entry's own icon.
TEST_F(MyCanvasWindowTest, ListIconsAreMadeByTheWorkersOnlyForRowsDrawn)
{
    constexpr int kTemplates = 60;
    for (int i = 0; i < kTemplates; ++i) {
        const std::string title = "T" + std::to_string(100 + i);
        std::unique_ptr<CQV_MivoDigiCanvas> package(MakeTemplate(title.c_str(), {"Top"}, 300 + 12 * i));
        ASSERT_TRUE(package->Save(CQV_Path(m_User.File("My Mat Templates/" + title + ".mivomat").c_str()), 0));
    }
    Choose(m_pManager->m_pMyFolder);
    ASSERT_EQ(m_pManager->m_pMyFolder->m_Files.size(), size_t(kTemplates));
    m_pWindow->OnTemplateChosen(m_pManager->m_pMyFolder->m_Files.at(0));
    Thumbs()->OnCommand(QV_FourCC("rVwL"), nullptr);
    CQV_MivoControlMyCanvasThumbListView& list = Thumbs()->GetList();
    ASSERT_EQ(list.GetRowCount(), kTemplates);
    auto* view = PaneWidget(Thumbs())->findChild<QTreeView*>("lvTh");
    ASSERT_NE(view, nullptr);
    // Filing the folder drew nothing.
    EXPECT_EQ(list.GetIconsAsked(), 0);
    (void)Widget()->grab();
    WaitFor([&] { return list.GetIconsAsked() > 0 && list.GetPendingIcons() == 0; });
    const int64_t firstAsked = list.GetIconsAsked();
    EXPECT_GT(firstAsked, 0);
    EXPECT_LT(firstAsked, kTemplates / 2);
    EXPECT_EQ(list.GetIconsDrawnHere(), 0);
    EXPECT_EQ(list.GetIconsMade(), firstAsked);

    const auto sameAsOwnIcon = [&](int64_t row) { return mivora_test::DifferingIconPixels(list, row); };
    EXPECT_EQ(sameAsOwnIcon(0), 0);
    EXPECT_EQ(sameAsOwnIcon(firstAsked - 1), 0);

    view->scrollToBottom();
    (void)Widget()->grab();
    WaitFor([&] { return list.GetIconsAsked() > firstAsked && list.GetPendingIcons() == 0; });
    (void)Widget()->grab();
    EXPECT_EQ(sameAsOwnIcon(kTemplates - 1), 0);
    EXPECT_LT(list.GetIconsAsked(), kTemplates);
    EXPECT_EQ(list.GetIconsDrawnHere(), 0);
    view->scrollToTop();
    (void)Widget()->grab();
    WaitFor([&] { return list.GetPendingIcons() == 0; });
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(ScreenshotPath("my-canvas-list.png"))));
}

// The bar menu's import item opens the pattern import window over the My Canvas
// window; the login item is there but disabled, as no sign-in window exists yet.
TEST_F(MyCanvasWindowTest, BarMenuImportsPatternsOverTheWindowAndKeepsLoginDisabled)
{
    CQV_Menu* bar = Page()->GetBarMenu();
    ASSERT_NE(bar, nullptr);
    Page()->ShowBarMenu(nullptr);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(bar->IsMenuItemEnabled(QV_FourCC("mLgI"), false));
    EXPECT_TRUE(bar->IsMenuItemEnabled(QV_FourCC("mLIm"), false));
    QAction* import = nullptr;
    for (QAction* action : popup->actions())
        if (action->text().startsWith("Import Patterns"))
            import = action;
    ASSERT_NE(import, nullptr);
    import->trigger();
    popup->close();
    QApplication::processEvents();
    EXPECT_EQ(m_ImportParents, std::vector<CQV_Dialog*>{static_cast<CQV_Dialog*>(m_pWindow.get())});
    EXPECT_EQ(Page()->OnBarMenuCommand(QV_FourCC("mLgI")), 0);
    EXPECT_EQ(m_ImportParents.size(), 1u);
}

// A template whose mats lie in two extra-canvas tags: each mat of the list shows its
// own content, also past the first tag, where the index within the tag starts again.
TEST_F(MyCanvasWindowTest, MatsOfALaterExtraCanvasTagShowTheirOwnContent)
{
    std::unique_ptr<CQV_MivoDigiCanvas> package(MakeTemplate("Kids", {"A", "B"}));
    auto* second = new CQV_MivoDigiFile_TagContentsExtraCanvas();
    second->AddObject(MatShape("C", 480, 0));
    package->AddContentsExtra(second);
    // The first tag's second mat is 960 units across.
    package->GetContentsExtra(0)->m_Items.pop_back();
    package->GetContentsExtra(0)->AddObject(MatShape("B", 960, 0));
    const std::string path = m_User.File("My Mat Templates/Kids.mivomat");
    ASSERT_TRUE(package->Save(CQV_Path(path.c_str()), 0)) << package->GetErrorText();
    Choose(m_pManager->m_pMyFolder);
    ASSERT_EQ(m_pManager->m_pMyFolder->m_Files.size(), 1u);
    Thumbs()->OpenEntry(m_pManager->m_pMyFolder->m_Files[0]);
    auto* mats = Widget()->findChild<QComboBox*>("mMat");
    ASSERT_EQ(mats->count(), 3);
    struct Case {
        int row;
        const char* name;
        double inches;  // 0.8 of the shape's size
    };
    for (const Case& c : {Case{0, "A", 9.6}, Case{1, "B", 8.0}, Case{2, "C", 4.0}}) {
        m_pWindow->GetMatList().SetCurSel(c.row);
        m_pWindow->OnMatChosen();
        EXPECT_STREQ(m_pWindow->GetSettings().m_Name.GetString(), c.name);
        ASSERT_NE(m_pWindow->GetCanvasObject(), nullptr) << c.name;
        EXPECT_NEAR(m_pWindow->GetCanvasObject()->GetWidth(), c.inches, 1e-6) << c.name;
    }
}

// The search runs in short steps on the loop: the call itself shows none of its
// results, and a folder chosen or the window closed meanwhile drops it.
TEST_F(MyCanvasWindowTest, ThePagesSearchShowsItsResultsOverLaterTurnsAndChoosingAFolderDropsIt)
{
    CQV_MivoFileEntry* mine = m_pManager->m_pMyFolder;
    for (int i = 0; i < 300; ++i) {
        const std::string title = "Many " + std::to_string(i);
        WriteTemplate(m_User.File("My Mat Templates/" + title + ".mivomat"), title.c_str(), {"Front/Back"});
    }
    Choose(mine);
    ASSERT_EQ(mine->m_Files.size(), 300u);
    CQV_MivoFileEntry* library = m_pManager->m_pProgramLibraryFolder;
    Choose(library);
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching()) << "300 templates are made in more than one step";
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    WaitForSearch();
    ASSERT_NE(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(Thumbs()->GetFolder(), m_pManager->m_pSearchResults);
    EXPECT_EQ(m_pManager->m_pSearchResults->m_Files.size(), 300u);

    // Chosen while the search runs, the folder stays and the results never show (the
    // templates are freed again first, so that the search has to make them again).
    Choose(mine);
    Choose(library);
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    Choose(mine);
    EXPECT_FALSE(m_pManager->IsSearching());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(Thumbs()->GetFolder(), mine);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(mine->m_Files.size(), 300u);

    // Closing the window drops it too.
    mivora_test::CloseWhileSearching(m_pWindow, Page(), m_pManager.get(), "Many");
}

} // namespace
