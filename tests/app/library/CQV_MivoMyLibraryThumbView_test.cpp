// The design page's thumbnail pane over the fixture library: the entry commands of
// its context menu, the list form with its pictures, the size slider and the search.
// Favourites are read back with sqlite3, the Trash with trash-list, and what the
// desktop is asked to open through an xdg-open of the test's own on the PATH.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>

#include <fstream>
#include <sstream>

#include "app/library/CQV_MivoControlMyLibraryThumbListView.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/LibraryWindowTest_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"

namespace {

class ThumbPaneTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        // The desktop's opener: records what it was asked to open.
        fs::create_directories(m_Home.File("bin"));
        const std::string opener = m_Home.File("bin/xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_Home.File("opened.txt") << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        m_OldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (m_Home.File("bin") + ":" + m_OldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        LibraryWindowTest::TearDown();
    }

    CQV_MivoMyLibraryThumbView_MyLibrary* Pane() const
    {
        return dynamic_cast<CQV_MivoMyLibraryThumbView_MyLibrary*>(Design()->GetThumbView());
    }
    CQV_MivoControlMyLibraryThumbListView& List() const { return Pane()->GetList(); }
    QAbstractItemView* ListView() const
    {
        return PaneWidget(Pane())->findChild<QAbstractItemView*>("lvTh");
    }
    // The entry of the shown folder with that title.
    CQV_MivoFileEntry* Entry(const std::string& title) const
    {
        for (CQV_MivoFileEntry* e : Pane()->GetFolder()->m_Files)
            if (e->m_Title.GetString() && title == e->m_Title.GetString())
                return e;
        return nullptr;
    }
    // Runs a context-menu command on the entry as the user would: its menu, then the item.
    int Command(CQV_MivoFileEntry* entry, uint64_t code)
    {
        EXPECT_TRUE(List().ShowContextMenu(entry, 10, 10, nullptr));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return List().OnMenuCommand(code);
    }
    // What the desktop was asked to open, one line each, waiting a little for the opener.
    std::vector<std::string> Opened(size_t atLeast) const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 300 && lines.size() < atLeast; ++i) {
            QApplication::processEvents();
            lines.clear();
            std::ifstream in(m_Home.File("opened.txt"));
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() < atLeast)
                usleep(10000);
        }
        return lines;
    }
    std::string FavoriteRows() const
    {
        return Sqlite(FavoritesFile("Library", ".fav"), "SELECT fname, title FROM favorites ORDER BY title;");
    }

    std::string m_OldPath;
};

TEST_F(ThumbPaneTest, TheContextMenuOffersThePartsItems)
{
    Choose(Folder("Flowers"));
    CQV_Menu& items = Design()->GetItemMenu();
    CQV_Menu& favorites = Design()->GetFavoritesMenu();
    ASSERT_TRUE(items.IsLoaded());
    ASSERT_TRUE(favorites.IsLoaded());
    // Tags and names are left alone on the design page.
    EXPECT_LT(items.GetMenuItemIndex(QV_FourCC("mEtg")), 0);
    EXPECT_LT(items.GetMenuItemIndex(QV_FourCC("mRen")), 0);
    for (uint64_t code : {QV_FourCC("mDel"), QV_FourCC("mRvl"), QV_FourCC("mMov"), QV_FourCC("mFav"), QV_FourCC("mHlp")})
        EXPECT_GE(items.GetMenuItemIndex(code), 0) << code;
    EXPECT_GE(favorites.GetMenuItemIndex(QV_FourCC("mFvX")), 0);

    CQV_MivoFileEntry* rose = Entry("Rose");
    ASSERT_NE(rose, nullptr);
    EXPECT_FALSE(List().ShowContextMenu(nullptr, 0, 0, nullptr));
    ASSERT_TRUE(List().ShowContextMenu(rose, 5, 5, nullptr));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title().toStdString(), "IDR_CMENU_SVG_THUMB");
    EXPECT_EQ(List().GetMenuEntry(), rose);
    EXPECT_FALSE(items.IsMenuItemEnabled(QV_FourCC("mHlp"), false)) << "an SVG drawing has no instructions";
    EXPECT_TRUE(items.IsMenuItemEnabled(QV_FourCC("mDel"), false));
    // Choosing the item in the popped-up menu runs its command.
    for (QAction* a : popup->actions())
        if (a->text() == "Add to Favorites")
            a->trigger();
    popup->close();
    EXPECT_NE(FavoriteRows().find("|Rose"), std::string::npos) << FavoriteRows();

    // The program's own designs cannot be put in the Trash.
    Choose(Folder("Basic Shapes"));
    CQV_MivoFileEntry* circle = Entry("Circle");
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(circle->m_bLibraryItem);
    ASSERT_TRUE(List().ShowContextMenu(circle, 5, 5, nullptr));
    QApplication::activePopupWidget()->close();
    EXPECT_FALSE(items.IsMenuItemEnabled(QV_FourCC("mDel"), false));
    EXPECT_FALSE(List().DeleteEntry(circle));
    EXPECT_TRUE(fs::exists(m_Install.File("Library/Basic Shapes.mivo")));

    // The favourites folder shows its own menu.
    Choose(m_pManager->m_pFavoritesFolder);
    ASSERT_NE(Entry("Rose"), nullptr);
    ASSERT_TRUE(List().ShowContextMenu(Entry("Rose"), 5, 5, nullptr));
    popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title().toStdString(), "IDR_CMENU_SVG_THUMB_FAVORITES");
    popup->close();
}

TEST_F(ThumbPaneTest, RenameRefusesUnsafeNamesInWordsAndRenamesTheFile)
{
    Choose(Folder("Flowers"));
    TypeIntoModal({"a/b", "..", "bad\tname", "Daisy"});
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mRen")), 1);
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3241), Text(3241), Text(3241)}));
    EXPECT_FALSE(fs::exists(MyDesigns() + "/Flowers/Rose.svg"));
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Flowers/Daisy.svg"));
    EXPECT_FALSE(fs::exists(MyDesigns() + "/Flowers/a"));
    EXPECT_FALSE(fs::exists(MyDesigns() + "/Daisy.svg"));
    // The folder is shown again from disk: the title is the file's own.
    WaitForFill();
    EXPECT_EQ(Pane()->GetFolder(), Folder("Flowers"));
    EXPECT_EQ(List().GetRowCount(), 2);
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Rose", "Tulip"}));
    EXPECT_TRUE(Folder("Flowers")->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Flowers/Daisy.svg")));

    // A name that is taken is refused and nothing is replaced.
    g_BoxTexts.clear();
    TypeIntoModal({"Tulip", kCancel});
    Command(Entry("Rose"), QV_FourCC("mRen"));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3045)}));
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Flowers/Daisy.svg"));
    EXPECT_NE(FileText(MyDesigns() + "/Flowers/Tulip.svg").find("title=\"Tulip\""), std::string::npos);
}

TEST_F(ThumbPaneTest, RenameShowsTheNameRefusesHiddenNamesAndTheSameNameInOtherCaseRenamesNothing)
{
    Choose(Folder("Flowers"));
    TypeIntoModal({std::string(kShot) + "library-rename-file", ".rose", "/", "..", "ROSE"});
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mRen")), 1);
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3241), Text(3241), Text(3241)}));
    // Rose.svg typed as ROSE is the same file: nothing was renamed.
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Flowers/Rose.svg"));
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(MyDesigns() + "/Flowers"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    EXPECT_EQ(m_ShotName, "Rose");
    EXPECT_EQ(m_ShotTexts.front(), "Rename File");
    for (const std::string& t : m_ShotTexts)
        EXPECT_NE(t.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << t;
    EXPECT_TRUE(fs::exists(m_ShotPath)) << m_ShotPath;
}

// Fault: ROSE.SVG for Rose.svg was given the type once more and renamed the file to
// ROSE.SVG.svg. Every name equal to the file's but for letter case renames nothing.
TEST_F(ThumbPaneTest, NamesEqualButForLetterCaseRenameNothing)
{
    Choose(Folder("Flowers"));
    for (const char* typed : {"ROSE", "rose.svg", "Rose.SVG", "ROSE.SVG"}) {
        SCOPED_TRACE(typed);
        g_BoxTexts.clear();
        TypeIntoModal({typed});
        ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mRen")), 1);
        EXPECT_TRUE(g_BoxTexts.empty());
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(MyDesigns() + "/Flowers"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    }
}

TEST_F(ThumbPaneTest, MoveTakesTheFileToTheChosenFolderWithoutReplacingOne)
{
    static std::string s_Chosen;
    s_Chosen = MyDesigns() + "/Cards";
    QV_SetFileDialogChooser([](int, const CQV_FileDialogSettings&, CQV_FileDialogResult* result) {
        result->m_Path = CQV_Path(s_Chosen);
        result->m_bValid = true;
    });
    Choose(Folder("Flowers"));
    ASSERT_EQ(Command(Entry("Tulip"), QV_FourCC("mMov")), 1);
    WaitForFill();
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Cards/Tulip.svg"));
    EXPECT_FALSE(fs::exists(MyDesigns() + "/Flowers/Tulip.svg"));
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Rose"}));
    EXPECT_EQ(List().GetRowCount(), 1);
    EXPECT_TRUE(g_BoxTexts.empty());

    // A file of that name is there already: refused in words, both files as they were.
    WriteSvg(m_User, "role" + std::to_string(kMivo_FolderMyDesigns) + "/Cards/Rose.svg", "Other rose");
    Command(Entry("Rose"), QV_FourCC("mMov"));
    WaitForFill();
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3240)}));
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Flowers/Rose.svg"));
    EXPECT_NE(FileText(MyDesigns() + "/Cards/Rose.svg").find("Other rose"), std::string::npos);
}

TEST_F(ThumbPaneTest, FavouritesAreAddedAndRemovedInTheDatabase)
{
    Choose(Folder("Flowers"));
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mFav")), 1);
    ASSERT_EQ(Command(Entry("Tulip"), QV_FourCC("mFav")), 1);
    EXPECT_EQ(FavoriteRows(), "Rose.svg|Rose\nTulip.svg|Tulip\n");
    Choose(m_pManager->m_pFavoritesFolder);
    EXPECT_EQ(List().GetRowCount(), 2);
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mFvX")), 1);
    EXPECT_EQ(FavoriteRows(), "Tulip.svg|Tulip\n");
}

TEST_F(ThumbPaneTest, DeletePutsTheFileInTheTrash)
{
    Choose(Folder("Flowers"));
    const std::string rose = MyDesigns() + "/Flowers/Rose.svg";
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mDel")), 1);
    WaitForFill();
    EXPECT_FALSE(fs::exists(rose));
    EXPECT_NE(TrashList().find(rose), std::string::npos);
    // The tree was read again and the folder chosen again.
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), Folder("Flowers"));
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Tulip"}));
    EXPECT_TRUE(g_BoxTexts.empty());
}

TEST_F(ThumbPaneTest, EditTagsOpensTheTagsWindowOnTheEntry)
{
    Choose(Folder("Flowers"));
    std::string shownTitle;
    QTimer::singleShot(0, [&] {
        std::function<void()> look = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, look);
                return;
            }
            for (QLineEdit* e : modal->findChildren<QLineEdit*>())
                if (e->text() == "Tulip")
                    shownTitle = e->text().toStdString();
            for (QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->text() == "Cancel")
                    b->click();
        };
        look();
    });
    ASSERT_EQ(Command(Entry("Tulip"), QV_FourCC("mEtg")), 1);
    EXPECT_EQ(shownTitle, "Tulip");
}

TEST_F(ThumbPaneTest, InstructionsAreExtractedAndOpened)
{
    const std::string page = m_Scratch.Write("index.html", "<html><body>Fold along the lines.</body></html>\n");
    ASSERT_TRUE(WriteDesignPackage(MyDesigns() + "/Cards/Lantern.mivo", "Lantern", 91, page));

    Choose(Folder("Cards"));
    CQV_MivoFileEntry* lantern = Entry("Lantern");
    ASSERT_NE(lantern, nullptr);
    ASSERT_TRUE(List().ShowContextMenu(lantern, 5, 5, nullptr));
    QApplication::activePopupWidget()->close();
    EXPECT_TRUE(Design()->GetItemMenu().IsMenuItemEnabled(QV_FourCC("mHlp"), false));
    ASSERT_EQ(List().OnMenuCommand(QV_FourCC("mHlp")), 1);
    EXPECT_TRUE(g_BoxTexts.empty()) << g_BoxTexts.front();
    const std::vector<std::string> opened = Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    const std::string prefix = "file://" + Mivo_GetMainAppContext()->folders[kMivo_FolderData].GetPathString();
    EXPECT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
    const std::string written = opened[0].substr(7);
    EXPECT_NE(written.find("/Instructions/"), std::string::npos) << written;
    EXPECT_EQ(FileText(written), "<html><body>Fold along the lines.</body></html>\n");
}

TEST_F(ThumbPaneTest, ShowingAFileWithoutAFileManagerOpensItsFolder)
{
    Choose(Folder("Flowers"));
    ASSERT_EQ(Command(Entry("Rose"), QV_FourCC("mRvl")), 1);
    const std::vector<std::string> opened = Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + MyDesigns() + "/Flowers");
}

} // namespace

namespace {

// The picture of a list row as the view shows it, and the entry's own icon, ARGB pixels.
QImage SurfaceImage(cairo_surface_t* surface)
{
    return QV_SurfaceToImage(surface).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ThumbPaneTest, TheListShowsTheFolderWithPicturesThatArriveForTheRowsInSight)
{
    // A title longer than the first column takes is cut at 127 characters.
    const std::string longTitle = std::string(70, 'a') + std::string(70, 'b');
    m_User.Write("role" + std::to_string(kMivo_FolderMyDesigns) + "/Flowers/Long.svg",
                 "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                 "<mivo_meta title=\"" + longTitle + "\" category=\"Trees\"/>"
                 "<circle cx=\"10\" cy=\"10\" r=\"9\"/></svg>\n");
    Choose(Folder("Flowers"));
    // The grid shows first; the switch's list segment shows the list.
    EXPECT_EQ(Pane()->GetShownForm(), 1);
    PaneWidget(Pane())->findChild<QPushButton*>("rVwL")->click();
    EXPECT_EQ(Pane()->GetShownForm(), 0);
    QAbstractItemView* view = ListView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(static_cast<QWidget*>(Pane()->GetGrid().GetNativeView())->isVisible());
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 5);
    const unsigned long titles[] = {1217, 1219, 1220, 1221, 1222};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), Text(titles[c])) << c;
    std::vector<std::string> shown;
    for (int r = 0; r < 3; ++r)
        shown.push_back(model->index(r, 0).data().toString().toStdString());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Rose", "Tulip", longTitle.substr(0, 127)}));
    CQV_MivoFileEntry* rose = Entry("Rose");
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(List().GetEntry(1), Folder("Flowers")->m_Files[1]);
    EXPECT_EQ(List().GetEntry(3), nullptr);
    EXPECT_EQ(List().GetEntry(-1), nullptr);

    // The rows are drawn: each asks once for its picture, which comes from a worker.
    Widget()->grab();
    for (int i = 0; i < 500 && List().GetIconsSet() < 3; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    EXPECT_EQ(List().GetIconsAsked(), 3) << "each row asks once";
    ASSERT_EQ(List().GetIconsSet(), 3);
    // Each row's picture is the entry's own icon.
    for (long r = 0; r < 3; ++r) {
        CQV_MivoFileEntry* entry = List().GetEntry(r);
        // The entry's own drawing at 100 pixels, made small by Qt's scaler.
        entry->LoadPreview(nullptr);
        CQV_MivoGfxContext own;
        ASSERT_TRUE(own.Create(100, 100, QV_GFX_KIND_ARGB32));
        own.Clear(0xFFFFFF);
        ASSERT_TRUE(entry->DrawPreview(&own, CQV_Rect<long>(0, 0, 100, 100)));
        const QImage expected =
            SurfaceImage(own.GetSurface()).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage got = SurfaceImage(List().GetColumnData(r)->m_pCGImage);
        ASSERT_EQ(got.size(), QSize(32, 32));
        int differing = 0, dark = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb a = expected.pixel(x, y), b = got.pixel(x, y);
                differing += std::abs(qGray(a) - qGray(b)) > 40;
                dark += qGray(b) < 128;
            }
        EXPECT_LE(differing, 16) << r << ": at most the edge pixels of 1024 differ";
        EXPECT_GT(dark, 0) << "the drawing shows in row " << r;
    }
    // Return on a row opens its entry: the info line names it.
    view->setFocus();
    view->setCurrentIndex(model->index(0, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    auto* info = PaneWidget(Pane())->findChild<QLabel*>("sInf");
    ASSERT_NE(info, nullptr);
    // The info line names it whole; the row shows its title cut to 127 characters.
    const std::string named = info->text().toStdString();
    const std::string row = model->index(0, 0).data().toString().toStdString();
    EXPECT_FALSE(named.empty());
    EXPECT_EQ(named.substr(0, row.size()), row);
    const QImage shot = Widget()->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-list.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // Asking again costs nothing: the pictures are kept by file and time.
    const int64_t made = List().GetPicturesMade();
    Choose(Folder("Cards"));
    Choose(Folder("Flowers"));
    Widget()->grab();
    QApplication::processEvents();
    for (long r = 0; r < 3; ++r)
        EXPECT_NE(List().GetColumnData(r)->m_pCGImage, nullptr) << "kept picture of row " << r;
    EXPECT_LE(List().GetPicturesMade(), made + 1) << "at most the Cards folder's picture is new";
}

TEST_F(ThumbPaneTest, TheSliderSetsTheCellSizeAndReturnAndTheButtonRunTheSameSearch)
{
    auto* slider = PaneWidget(Pane())->findChild<QSlider*>("sTsz");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 4);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_EQ(slider->value(), 5);
    ASSERT_EQ(Pane()->GetThumbnails(), &Pane()->GetGrid());
    EXPECT_EQ(Pane()->GetCellSize(), 50);
    EXPECT_EQ(Pane()->GetGrid().GetCell(), 50.0);
    slider->setValue(4);
    EXPECT_EQ(Pane()->GetCellSize(), 40);
    EXPECT_EQ(Pane()->GetGrid().GetCell(), 40.0);
    slider->setValue(9);
    EXPECT_EQ(Pane()->GetCellSize(), 90);
    EXPECT_EQ(Pane()->GetGrid().GetCell(), 90.0);
    // The grid never draws cells larger than its 100-pixel pictures.
    slider->setValue(20);
    EXPECT_EQ(Pane()->GetGrid().GetCell(), 90.0);

    auto* box = PaneWidget(Pane())->findChild<QLineEdit*>("eSch");
    QPushButton* button = PaneWidget(Pane())->findChild<QPushButton*>("bSch");
    ASSERT_TRUE(box && button);
    auto results = [&] {
        std::vector<std::string> titles;
        CQV_MivoFileEntry* folder = Pane()->GetFolder();
        if (folder)
            titles = Titles(folder);
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    // The results show in the list form (whose view shows rows only while it is shown).
    PaneWidget(Pane())->findChild<QPushButton*>("rVwL")->click();
    // The files are in the index once their folder was shown.
    Choose(Folder("Flowers"));
    Choose(Folder("Cards"));
    box->setText("Rose");
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QApplication::processEvents();
    mivora_test::WaitForSearchEnd(m_pManager.get());
    const std::vector<std::string> byReturn = results();
    EXPECT_EQ(byReturn, (std::vector<std::string>{"Rose"}));
    EXPECT_EQ(ListView()->model()->rowCount(), 1);
    Choose(Folder("Cards"));
    ASSERT_EQ(results(), (std::vector<std::string>{"Card"}));
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(results(), byReturn);

    // Searching from the folder the found design lies in keeps that design alive.
    Choose(Folder("Flowers"));
    box->setText("Tulip");
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(results(), (std::vector<std::string>{"Tulip"}));
    EXPECT_EQ(ListView()->model()->index(0, 0).data().toString().toStdString(), "Tulip");
    Choose(Folder("Cards"));
    EXPECT_EQ(results(), (std::vector<std::string>{"Card"}));
}

} // namespace

namespace {

class ManyDesignsTest : public ThumbPaneTest {
protected:
    void SetUp() override
    {
        ThumbPaneTest::SetUp();
        const std::string many = "role" + std::to_string(kMivo_FolderMyDesigns) + "/Many";
        for (int i = 0; i < 400; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/m%03d.svg", i);
            WriteSvg(m_User, many + name, "Many " + std::to_string(1000 + i));
        }
        Tree()->ReloadAndReselect();
        Choose(Folder("Many"));
    }
};

TEST_F(ManyDesignsTest, TheGridSetsThePanesScrollBarAndTheScrollBarScrollsTheGrid)
{
    ASSERT_EQ(Pane()->GetShownForm(), 1);
    auto* bar = PaneWidget(Pane())->findChild<QScrollBar*>("sbTh");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    long width = 0, height = 0;
    Pane()->GetGrid().GetContentSize(&width, &height);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->maximum(), height - Pane()->GetGrid().GetVisibleRect().Height());
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(Pane()->GetScrollPos(), bar->maximum() / 2);
    // A new scale lays the grid out again from the top.
    PaneWidget(Pane())->findChild<QSlider*>("sTsz")->setValue(8);
    EXPECT_EQ(Pane()->GetScrollPos(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ManyDesignsTest, PicturesOfRowsScrolledAwayAreDroppedAndAskedForAgainOnTheirReturn)
{
    PaneWidget(Pane())->findChild<QPushButton*>("rVwL")->click();
    QAbstractItemView* view = ListView();
    Widget()->grab();
    const int64_t firstAsked = List().GetIconsAsked();
    ASSERT_GT(firstAsked, 0);
    ASSERT_LT(firstAsked, 100) << "only the rows in sight ask";
    // Straight to the end: what was queued for the top rows is dropped.
    auto* bar = view->findChild<QScrollBar*>();
    QScrollBar* vertical = nullptr;
    for (QScrollBar* b : view->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            vertical = b;
    ASSERT_NE(vertical, nullptr);
    (void)bar;
    vertical->setValue(vertical->maximum());
    Widget()->grab();
    // Queued are at most the rows now in sight, besides what was drawn already.
    EXPECT_LE(List().GetPendingPictures(), 2 * firstAsked + 4);
    for (int i = 0; i < 1000 && List().GetPendingPictures() > 0; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    // Back at the top every row in sight gets its picture.
    vertical->setValue(0);
    Widget()->grab();
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        Widget()->grab();
        bool all = true;
        for (long r = 0; r < 5; ++r)
            all = all && List().GetColumnData(r)->m_pCGImage;
        if (all)
            break;
        usleep(5000);
    }
    for (long r = 0; r < 5; ++r)
        EXPECT_NE(List().GetColumnData(r)->m_pCGImage, nullptr) << r;
    // No picture was drawn twice, and none for the hundreds of rows never in sight.
    EXPECT_LE(List().GetPicturesMade(), 2 * firstAsked + 4);
}

} // namespace

TEST_F(ManyDesignsTest, AFillingFolderKeepsTheGridScrolledAndLeavingItDropsTheRest)
{
    Pane()->ScrollTo(200);
    const int64_t scrolled = Pane()->GetScrollPos();
    ASSERT_GT(scrolled, 0);
    Pane()->FolderGrew();
    EXPECT_EQ(Pane()->GetScrollPos(), scrolled);

    Choose(Folder("Flowers"));
    CQV_MivoFileEntry* many = Folder("Many");
    ASSERT_TRUE(many->m_Files.empty());
    // Chosen and left again before its files are all filed.
    CQV_MivoControlMyLibraryTree* tree = Tree()->GetTreeControl();
    tree->SelectItem(tree->FindItemByFolder(many));
    EXPECT_EQ(m_pManager->GetFolderBeingRead(), many);
    Choose(Folder("Flowers"));
    EXPECT_EQ(m_pManager->GetFolderBeingRead(), nullptr);
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    EXPECT_TRUE(many->m_Files.empty());
    EXPECT_TRUE(many->m_bPartlyRead);
    EXPECT_EQ(Pane()->GetFolder(), Folder("Flowers"));
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Rose", "Tulip"}));
    EXPECT_EQ(List().GetRowCount(), 2);
    // Shown again, it is read whole.
    Choose(many);
    EXPECT_EQ(many->m_Files.size(), 400u);
    EXPECT_EQ(List().GetRowCount(), 400);
}

namespace {

// Runs the loop until the page's search is whole.
void ManyDesignsWaitForSearch(const CQV_MivoMyLibraryManager* manager) { mivora_test::WaitForSearchEnd(manager); }

// Results shown in the grid leave the hidden list without rows until it is shown:
// thousands of rows nobody sees would hold the window for tens of milliseconds.
TEST_F(ManyDesignsTest, SearchResultsShownInTheGridMakeTheListRowsOnlyWhenTheListIsShown)
{
    Choose(Folder("Flowers"));
    PaneWidget(Pane())->findChild<QPushButton*>("rVwI")->click();
    ASSERT_EQ(Pane()->GetShownForm(), 1);
    ASSERT_EQ(Design()->Search(CQV_String("Many")), 1);
    ManyDesignsWaitForSearch(m_pManager.get());
    CQV_MivoFileEntry* results = m_pManager->m_pSearchResults;
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(Pane()->GetFolder(), results);
    EXPECT_EQ(results->m_Files.size(), 400u);
    EXPECT_TRUE(Pane()->IsListBehind());
    PaneWidget(Pane())->findChild<QPushButton*>("rVwL")->click();
    ASSERT_EQ(Pane()->GetShownForm(), 0);
    EXPECT_FALSE(Pane()->IsListBehind());
    EXPECT_EQ(ListView()->model()->rowCount(), 400);
    // Asked for while hidden, the list is made first.
    PaneWidget(Pane())->findChild<QPushButton*>("rVwI")->click();
    Choose(Folder("Flowers"));
    EXPECT_TRUE(Pane()->IsListBehind());
    EXPECT_EQ(List().GetRowCount(), 2);
    EXPECT_FALSE(Pane()->IsListBehind());
}

TEST_F(ManyDesignsTest, APageSearchShowsItsResultsOnceWholeAndFilesNoDesignOfAFillingFolderTwice)
{
    CQV_MivoFileEntry* many = Folder("Many");
    CQV_MivoFileEntry* flowers = Folder("Flowers");
    // Left, the folder's designs are freed: a search has to make all 400 again.
    Choose(flowers);
    ASSERT_TRUE(many->m_Files.empty());
    ASSERT_EQ(Design()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching()) << "400 designs are made in more than one step";
    EXPECT_EQ(Pane()->GetFolder(), flowers);
    ManyDesignsWaitForSearch(m_pManager.get());
    CQV_MivoFileEntry* results = m_pManager->m_pSearchResults;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Pane()->GetFolder(), results);
    EXPECT_EQ(results->m_Files.size(), 400u);

    // Chosen while the search runs, the folder stays and the results never show.
    Choose(many);
    Choose(flowers);
    ASSERT_TRUE(many->m_Files.empty());
    ASSERT_EQ(Design()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    Choose(Folder("Cards"));
    EXPECT_FALSE(m_pManager->IsSearching());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(Pane()->GetFolder(), Folder("Cards"));
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);

    // Searched while it fills: every design is listed once, in the folder and the index.
    CQV_MivoControlMyLibraryTree* tree = Tree()->GetTreeControl();
    tree->SelectItem(tree->FindItemByFolder(many));
    ASSERT_EQ(m_pManager->GetFolderBeingRead(), many);
    QApplication::processEvents();
    ASSERT_EQ(Design()->Search(CQV_String("Many")), 1);
    ManyDesignsWaitForSearch(m_pManager.get());
    WaitForFill();
    results = m_pManager->m_pSearchResults;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Pane()->GetFolder(), results);
    std::vector<std::string> paths;
    for (const CQV_MivoFileEntry* file : many->m_Files)
        paths.push_back(file->m_Path.GetPathString());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end()) << "a design filed twice";
    EXPECT_EQ(paths.size(), 400u);
    std::vector<const CQV_MivoFileEntry*> found(results->m_Files.begin(), results->m_Files.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
    EXPECT_EQ(found.size(), 400u);
    for (const CQV_MivoFileEntry* file : found)
        EXPECT_EQ(file->m_pParent, many);
    EXPECT_EQ(Sqlite(IndexFile("Designs"), "SELECT count(*), count(DISTINCT fname) FROM files WHERE path = '" +
                                               many->m_Path.GetPathString() + "';"),
              "400|400\n");
}

} // namespace
