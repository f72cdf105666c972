// The library window over a fixture library made here: the installed "Library" with
// a bundle, "My Designs" with sub-folders and SVG files. The window's tabs, pages,
// split bar and folder tree are driven through their widgets under the offscreen
// platform; the Trash is read back with trash-list under a HOME of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <unordered_set>

#include <QCheckBox>
#include <QImage>

#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "tests/app/library/LibraryWindowTest_p.h"

namespace {


TEST_F(LibraryWindowTest, TabsAreTitledPackedAndSwitchAsTheirBordersSay)
{
    CQV_MivoControlMyLibraryTabs& tabs = m_pWindow->GetTabBar();
    const std::vector<CQV_MivoMyLibraryViewUI*>& views = *m_pWindow->GetViews();
    ASSERT_EQ(views.size(), 3u);
    const unsigned long ids[3] = {1241, 1242, 1243};
    const std::vector<int64_t> borders = tabs.LayoutTabs();
    int64_t left = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(views[i]->GetTitle()->GetString()), Text(ids[i]));
        EXPECT_EQ(borders[i] - left, int64_t(tabs.TitleWidth(Text(ids[i]).c_str())) + 44) << i;
        left = borders[i];
    }
    EXPECT_EQ(m_pWindow->GetCurrentView(), views[0]);
    QWidget* strip = Widget()->findChild<QWidget*>("uMyb");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 900);
    struct Click {
        const char* name;
        int x;
        size_t expected;
    };
    const Click clicks[] = {
        {"inside the second tab", int(borders[0] + 5), 1},
        {"on the first tab's right border", int(borders[0]), 1},
        {"on the second tab's right border", int(borders[1]), 2},
        {"inside the first tab", 3, 0},
        {"right of the last tab", int(borders[2] + 20), 0},
        {"in the menu button's band", 900 - 25, 0},
    };
    for (const Click& c : clicks) {
        Mouse(strip, QEvent::MouseButtonPress, QPoint(c.x, 11), Qt::LeftButton);
        Mouse(strip, QEvent::MouseButtonRelease, QPoint(c.x, 11), Qt::NoButton);
        EXPECT_EQ(m_pWindow->GetCurrentView(), views[c.expected]) << c.name;
    }
    // Narrower than the tabs: the band over the last tab still never switches.
    Widget()->resize(int(borders[1]) + 10, 400);
    QApplication::processEvents();
    m_pWindow->SelectView(0);
    Mouse(strip, QEvent::MouseButtonPress, QPoint(strip->width() - 5, 11), Qt::LeftButton);
    EXPECT_EQ(m_pWindow->GetCurrentView(), views[0]);
    ASSERT_EQ(strip->width(), int(borders[1]) + 10);
    Mouse(strip, QEvent::MouseButtonPress, QPoint(strip->width() - 60, 11), Qt::LeftButton);
    EXPECT_EQ(m_pWindow->GetCurrentView(), views[1]) << borders[0] << " " << borders[1] << " " << strip->width();
}

TEST_F(LibraryWindowTest, SelectViewOutsideTheTabsKeepsTheCurrentPage)
{
    CQV_MivoMyLibraryViewUI* fonts = (*m_pWindow->GetViews())[1];
    ASSERT_TRUE(m_pWindow->SelectView(1));
    for (int64_t index : {int64_t(-1), int64_t(3)}) {
        EXPECT_FALSE(m_pWindow->SelectView(index)) << index;
        EXPECT_EQ(m_pWindow->GetCurrentView(), fonts);
    }
    EXPECT_TRUE(PaneWidget(fonts)->isVisible());
    EXPECT_FALSE(PaneWidget(Design())->isVisible());
    // Every page shows its panes.
    for (size_t i : {size_t(1), size_t(2)}) {
        m_pWindow->SelectView(int64_t(i));
        EXPECT_EQ(PaneWidget((*m_pWindow->GetViews())[i])->findChild<QLabel*>("tNot"), nullptr) << i;
        EXPECT_NE(PaneWidget((*m_pWindow->GetViews())[i])->findChild<QWidget*>("uTre"), nullptr) << i;
    }
    m_pWindow->SelectView(0);
    auto* grid = PaneWidget(Design()->GetThumbView())->findChild<QLabel*>("tNot");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text().toStdString(), Text(3197));
}

TEST_F(LibraryWindowTest, AddFileFilesDesignPackagesOnlyAndReloadAllEndsWithUpdateFlagsAtOne)
{
    const std::string downloads = Mivo_GetMainAppContext()->folders[kMivo_FolderDesignDownloads].GetPathString();
    fs::create_directories(downloads + "/Shop");
    const std::string kite = downloads + "/Shop/Kite.MIVO";
    ASSERT_TRUE(WriteDesignPackage(kite, "Kite", 77, ""));

    EXPECT_EQ(m_pWindow->AddFile(kite.c_str(), 0), 0);
    EXPECT_EQ(Design()->m_nAddedFiles, 1);
    CQV_MivoFileEntry* shop = FolderNamed(m_pManager->m_pDownloadsFolder, "Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Titles(shop), (std::vector<std::string>{"Kite"}));
    EXPECT_NE(Tree()->GetTreeControl()->FindItemByFolder(shop), nullptr);
    EXPECT_EQ(m_pWindow->AddFile((downloads + "/Old.vesk2").c_str(), 0), 0);
    EXPECT_EQ(Design()->m_nAddedFiles, 1);

    int before = 0;
    for (CQV_MivoMyLibraryViewUI* view : *m_pWindow->GetViews())
        view->SetUpdateFlag(before++ * 7);
    EXPECT_TRUE(m_pWindow->ReloadAll(1));
    for (CQV_MivoMyLibraryViewUI* view : *m_pWindow->GetViews())
        EXPECT_EQ(view->GetUpdateFlag(), 1);
}

TEST_F(LibraryWindowTest, DraggingTheSplitBarMovesTheBorderAndTheSideBandsAndDoubleClicksDoNothing)
{
    QWidget* bar = Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(TreeWidth(), 212);
    EXPECT_EQ(bar->x(), 212);
    EXPECT_EQ(bar->width(), 7);
    EXPECT_EQ(PaneWidget(Design()->GetThumbView())->x(), 219);
    m_BarStartX = bar->x();
    DragBar(30);
    EXPECT_EQ(TreeWidth(), 242);
    EXPECT_EQ(bar->x(), 242);
    QWidget* thumbs = PaneWidget(Design()->GetThumbView());
    EXPECT_EQ(thumbs->x(), 249);
    EXPECT_EQ(thumbs->x() + thumbs->width(), PaneWidget(Design())->width());

    // A double click: the first press and release move nothing, the second press is ignored.
    const QPoint middle(3, bar->height() / 2);
    Mouse(bar, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    Mouse(bar, QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, middle + QPoint(25, 0), Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_EQ(TreeWidth(), 242);

    // Presses within 20 pixels of either side of the page start no drag.
    const int width = PaneWidget(Design())->width();
    for (int target : {10, width - 12}) {
        Design()->SetSplitPosition(target - bar->x());
        ASSERT_EQ(bar->x(), target);
        m_BarStartX = bar->x();
        DragBar(30);
        EXPECT_EQ(bar->x(), target) << "bar at " << target;
    }
}

// The bar shows its background picture stretched over its height and the grip
// picture at its own size in the middle, as another reader of the pictures sees them.
TEST_F(LibraryWindowTest, TheSplitBarDrawsItsBackgroundStretchedAndItsGripInTheMiddle)
{
    QWidget* bar = Bar();
    ASSERT_NE(bar, nullptr);
    const std::string images = std::string(getenv("MIVORA_RESOURCES") ? getenv("MIVORA_RESOURCES") : "resources") + "/images/";
    const QImage background = QImage(QString::fromStdString(images + "VSplitter.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage grip = QImage(QString::fromStdString(images + "VRidges.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(background.isNull() || grip.isNull());
    ASSERT_GT(bar->height(), grip.height() + 20);
    const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.width(), bar->width());
    // Near the top the background shows, stretched to the bar's width.
    for (int x = 0; x < shown.width(); ++x) {
        const int from = x * background.width() / shown.width();
        EXPECT_EQ(QColor(shown.pixel(x, 2)).rgb(), QColor(background.pixel(from, 0)).rgb()) << "x " << x;
    }
    // The grip's opaque pixels stand where a centred grip puts them.
    const int left = (bar->width() - grip.width()) / 2, top = (bar->height() - grip.height()) / 2;
    int compared = 0;
    for (int y = 0; y < grip.height(); ++y)
        for (int x = 0; x < grip.width(); ++x)
            if (qAlpha(grip.pixel(x, y)) == 255) {
                EXPECT_EQ(QColor(shown.pixel(left + x, top + y)).rgb(), QColor(grip.pixel(x, y)).rgb()) << x << "," << y;
                ++compared;
            }
    EXPECT_GT(compared, 0);
}

TEST_F(LibraryWindowTest, TheTreeShowsTheManagersFoldersAndChoosingOneFillsItAndFreesTheLast)
{
    CQV_MivoControlMyLibraryTree* tree = Tree()->GetTreeControl();
    ASSERT_EQ(tree->m_Items.size(), m_pManager->m_pRoot->m_Folders.size());
    for (size_t i = 0; i < tree->m_Items.size(); ++i)
        EXPECT_EQ(tree->GetFolder(tree->m_Items[i]), m_pManager->m_pRoot->m_Folders[i]) << i;
    auto* view = PaneWidget(Tree())->findChild<QTreeView*>("tvFd");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), int(m_pManager->m_pRoot->m_Folders.size()));
    EXPECT_FALSE(view->model()->index(0, 0).data(Qt::DecorationRole).isNull());

    CQV_MivoFileEntry* flowers = Folder("Flowers");
    CQV_MivoFileEntry* cards = Folder("Cards");
    CQV_MivoFileEntry* bundle = Folder("Basic Shapes");
    ASSERT_TRUE(flowers && cards && bundle);
    Choose(flowers);
    EXPECT_EQ(Titles(flowers), (std::vector<std::string>{"Rose", "Tulip"}));
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), flowers);
    Choose(cards);
    EXPECT_TRUE(flowers->m_Files.empty());
    EXPECT_EQ(Titles(cards), (std::vector<std::string>{"Card"}));
    // A bundle keeps its parts when the user moves on.
    Choose(bundle);
    EXPECT_TRUE(cards->m_Files.empty());
    ASSERT_EQ(bundle->m_Files.size(), 2u);
    Choose(flowers);
    EXPECT_EQ(bundle->m_Files.size(), 2u);
    Choose(cards);
    EXPECT_TRUE(flowers->m_Files.empty());
}

// A search files the designs it finds into folders not read yet; opening such a
// folder afterwards once showed only those designs.
TEST_F(LibraryWindowTest, OpeningAFolderASearchFiledIntoShowsAllItsDesigns)
{
    CQV_MivoFileEntry* flowers = Folder("Flowers");
    CQV_MivoFileEntry* cards = Folder("Cards");
    ASSERT_TRUE(flowers && cards);
    Choose(flowers);  // the index learns both designs
    Choose(cards);
    ASSERT_TRUE(flowers->m_Files.empty());
    ASSERT_TRUE(Design()->Search(CQV_String("Rose")));
    mivora_test::WaitForSearchEnd(m_pManager.get());
    const CQV_MivoFileEntry* results = Design()->GetThumbView()->GetFolder();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(Titles(results), std::vector<std::string>{"Rose"});
    const CQV_MivoFileEntry* found = results->m_Files[0];
    EXPECT_EQ(found->m_pParent, flowers);
    Choose(flowers);
    EXPECT_EQ(Titles(flowers), (std::vector<std::string>{"Rose", "Tulip"}));
    EXPECT_EQ(flowers->m_Files[0], found);  // the entry the search found, not a second one
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), flowers);
    // Read whole now: leaving and opening it again reads it afresh, as any folder.
    Choose(cards);
    Choose(flowers);
    EXPECT_EQ(Titles(flowers), (std::vector<std::string>{"Rose", "Tulip"}));
}

// On a fresh start the index fills from the library's folders on a worker, the most
// recently changed first: a search typed into the window finds the designs of folders
// never opened, and its info line says so while the indexing is not done.
TEST_F(LibraryWindowTest, ASearchFindsDesignsOfFoldersNeverOpenedAndSaysWhileTheLibraryIsIndexed)
{
    const std::string mine = MyDesigns();
    WriteSvg(m_User, "role" + std::to_string(kMivo_FolderMyDesigns) + "/Flowers/Wild.svg", "WILD ROSE");
    // Flowers changed last; every other folder an hour before.
    const auto now = fs::file_time_type::clock::now();
    for (const char* folder : {"", "/Cards", "/Cards/Birthday"})
        fs::last_write_time(mine + folder, now - std::chrono::hours(1));
    fs::last_write_time(mine + "/Flowers", now);
    CQV_MivoFileEntry* flowers = Folder("Flowers");
    CQV_MivoFileEntry* birthday = Folder("Birthday");
    ASSERT_TRUE(flowers && birthday);
    ASSERT_TRUE(flowers->m_Files.empty() && birthday->m_Files.empty());

    // The worker is held before its second folder until the test lets it go.
    static std::atomic<int> s_Folders;
    static std::atomic<bool> s_Go;
    s_Folders = 0;
    s_Go = false;
    ASSERT_TRUE(m_pManager->StartLibraryIndexing([] {
        if (s_Folders++ == 1)
            while (!s_Go)
                usleep(1000);
    }));
    EXPECT_TRUE(m_pManager->IsIndexingLibrary());
    long done = 0, total = 0;
    for (int i = 0; i < 1000 && done < 1; ++i) {
        m_pManager->GetIndexingProgress(&done, &total);
        usleep(5000);
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(total, 8) << "the installed Library, My Designs with Cards, Birthday and Flowers, the two design "
                           "sites' folders and the downloads";
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();

    auto* box = PaneWidget(Design()->GetThumbView())->findChild<QLineEdit*>("eSch");
    auto* button = PaneWidget(Design()->GetThumbView())->findChild<QPushButton*>("bSch");
    auto* info = PaneWidget(Design()->GetThumbView())->findChild<QLabel*>("sInf");
    ASSERT_TRUE(box && button && info);
    auto search = [&](const char* text) {
        box->setText(QString::fromUtf8(text));
        button->click();
        mivora_test::WaitForSearchEnd(m_pManager.get());
        QApplication::processEvents();
        std::vector<std::string> titles;
        if (const CQV_MivoFileEntry* results = Design()->GetThumbView()->GetFolder())
            titles = Titles(results);
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    EXPECT_EQ(search("rose"), (std::vector<std::string>{"Rose", "WILD ROSE"}));
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), m_pManager->m_pSearchResults);
    EXPECT_EQ(info->text().toStdString(),
              "2 designs found. The library is still being indexed (1 of 8 folders): search again later to find "
              "more.");
    // Birthday is not indexed yet.
    EXPECT_EQ(search("cake"), std::vector<std::string>{});

    s_Go = true;
    for (int i = 0; i < 2000 && m_pManager->IsIndexingLibrary(); ++i) {
        QApplication::processEvents();
        usleep(1000);
    }
    ASSERT_FALSE(m_pManager->IsIndexingLibrary());
    EXPECT_EQ(info->text().toStdString(),
              "0 designs found. The library is indexed now: search again to find every match.");
    EXPECT_EQ(search("CAKE"), std::vector<std::string>{"Cake"});
    EXPECT_EQ(info->text().toStdString(), "1 design found.");
    // Pointing at a result names it; leaving it shows the outcome again.
    Design()->GetThumbView()->ShowEntryInfo(m_pManager->m_pSearchResults->m_Files[0]);
    EXPECT_EQ(info->text().toStdString(), "Cake");
    Design()->GetThumbView()->ShowEntryInfo(nullptr);
    EXPECT_EQ(info->text().toStdString(), "1 design found.");
    // The next start finds the rows there: nothing is read again.
    std::unordered_set<std::string> keys;
    CQV_Path index;
    ASSERT_TRUE(m_pManager->m_pDatabase->GetFilePath(&index));
    ASSERT_TRUE(CQV_MivoFileEntryDatabase::ReadIndexedFiles(index, &keys));
    for (const char* file : {"/Leaf.svg", "/Cards/Card.svg", "/Cards/Birthday/Cake.svg", "/Flowers/Rose.svg",
                             "/Flowers/Wild.svg"}) {
        const CQV_Path path((mine + file).c_str());
        EXPECT_EQ(keys.count(path.GetDirectoryString() + "\n" + path.GetFilenameString(false)), 1u) << file;
    }
    // Choosing a folder leaves the search's words behind.
    Choose(flowers);
    EXPECT_EQ(info->text().toStdString(), "");
}

// The folders that list designs of other folders (favourites, recent downloads, the
// last search's results) hold none of the entries a folder freed when another one was
// chosen: each entry they list is read here at once (the sanitizer sees a freed one),
// and the favourites and recent downloads show the design again when chosen.
TEST_F(LibraryWindowTest, NoListingFolderKeepsAnEntryItsOwnFolderFreed)
{
    enum Lister { kFavourites, kRecent, kResults };
    for (Lister lister : {kFavourites, kRecent, kResults}) {
        SCOPED_TRACE(int(lister));
        CQV_MivoFileEntry* flowers = Folder("Flowers");
        CQV_MivoFileEntry* cards = Folder("Cards");
        ASSERT_TRUE(flowers && cards);
        Choose(flowers);
        ASSERT_EQ(Titles(flowers), (std::vector<std::string>{"Rose", "Tulip"}));
        CQV_MivoFileEntry* rose = flowers->m_Files[0];
        CQV_MivoFileEntry* listing = nullptr;
        switch (lister) {
        case kFavourites:
            ASSERT_EQ(Design()->AddFavorite(rose, true), 1);
            listing = m_pManager->m_pFavoritesFolder;
            break;
        case kRecent:
            ASSERT_TRUE(m_pManager->m_RecentDownloads.AddFile(rose));
            ASSERT_TRUE(m_pManager->LoadRecentDownloads());
            listing = m_pManager->m_pRecentDownloadsFolder;
            break;
        case kResults:
            ASSERT_TRUE(Design()->Search(CQV_String("Rose")));
            mivora_test::WaitForSearchEnd(m_pManager.get());
            listing = m_pManager->m_pSearchResults;
            ASSERT_EQ(Design()->GetThumbView()->GetFolder(), listing);
            Choose(cards);  // the results are left: nothing is freed for them
            Choose(flowers);
            break;
        }
        ASSERT_NE(listing, nullptr);
        ASSERT_EQ(listing->m_Files, std::vector<CQV_MivoFileEntry*>{rose});
        Choose(cards);
        ASSERT_TRUE(flowers->m_Files.empty());
        for (const CQV_MivoFileEntry* e : listing->m_Files) {
            EXPECT_TRUE(e->m_Path.FileExists());
            EXPECT_NE(m_pManager->FindParent(e), nullptr);
        }
        if (lister != kResults) {
            Choose(listing);
            ASSERT_EQ(Titles(listing), std::vector<std::string>{"Rose"});
            EXPECT_TRUE(listing->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Flowers/Rose.svg")));
            EXPECT_EQ(listing->m_Files[0]->m_pParent, flowers);
            EXPECT_EQ(Design()->GetThumbView()->GetFolder(), listing);
        }
        if (lister == kFavourites) {
            ASSERT_EQ(Design()->RemoveFavorite(listing->m_Files[0]), 1);
        } else if (lister == kRecent) {
            ASSERT_TRUE(m_pManager->m_RecentDownloads.RemoveFile(listing->m_Files[0]));
        }
        Choose(cards);
    }
}

TEST_F(LibraryWindowTest, DeletingAFolderAsksAndPutsItInTheTrash)
{
    CQV_MivoFileEntry* cards = Folder("Cards");
    ASSERT_NE(cards, nullptr);
    const std::string path = MyDesigns() + "/Cards";
    Choose(cards);
    g_BoxAnswer = QV_RESULT_NOT;
    EXPECT_FALSE(Tree()->DeleteFolder(nullptr));
    ASSERT_EQ(g_BoxTexts.size(), 1u) << g_BoxTexts.front();
    EXPECT_NE(g_BoxTexts[0].find("Cards"), std::string::npos) << "[" << g_BoxTexts[0] << "]";
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Folder("Cards"), cards);

    g_BoxAnswer = QV_RESULT_OK;
    EXPECT_TRUE(Tree()->DeleteFolder(nullptr));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Folder("Cards"), nullptr);
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), nullptr);
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), nullptr);
    EXPECT_NE(TrashList().find(path), std::string::npos);

    // Nothing chosen: the user is told, nothing else happens.
    g_BoxTexts.clear();
    EXPECT_FALSE(Tree()->DeleteFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3190)}));
}

TEST_F(LibraryWindowTest, ReloadAndReselectOfAVanishedFolderSelectsNothingAndEmptiesThePane)
{
    Choose(Folder("Flowers"));
    Tree()->ReloadAndReselect();
    WaitForFill();
    CQV_MivoFileEntry* again = Folder("Flowers");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), again);
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), again);
    EXPECT_EQ(Titles(again), (std::vector<std::string>{"Rose", "Tulip"}));

    fs::remove_all(MyDesigns() + "/Flowers");
    Tree()->ReloadAndReselect();
    EXPECT_EQ(Folder("Flowers"), nullptr);
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), nullptr);
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), nullptr);
}

TEST(LibraryFolderNames, UnsafeNamesAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        bool safe;
    };
    const Case cases[] = {
        {"plain", "Cards", true},   {"spaces and dots", "My. Cards", true}, {"empty", "", false},
        {"dot", ".", false},        {"dot dot", "..", false},               {"slash", "a/b", false},
        {"leading slash", "/etc", false}, {"tab", "a\tb", false},           {"newline", "a\nb", false},
        {"delete", "a\x7f", false}, {"unicode", "Blümchen", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mivo_IsSafeFolderName(c.text), c.safe) << c.name;
}

TEST_F(LibraryWindowTest, TypedFolderNamesWithSlashOrDotsAreRefusedInWords)
{
    CQV_MivoFileEntry* mine = m_pManager->m_pMyFolder;
    Choose(mine);
    TypeIntoModal({"a/b", "..", "New Cards"});
    EXPECT_TRUE(Tree()->AddFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3194), Text(3194)}));
    EXPECT_TRUE(fs::is_directory(MyDesigns() + "/New Cards"));
    EXPECT_FALSE(fs::exists(MyDesigns() + "/a"));
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(MyDesigns()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Cards", "Flowers", "Leaf.svg", "New Cards"}));
    EXPECT_NE(Folder("New Cards"), nullptr);
    EXPECT_NE(Tree()->GetTreeControl()->FindItemByFolder(Folder("New Cards")), nullptr);
}

// One answer to the add-folder window: the name typed, the shortcut box as it is left,
// whether the link folder is chosen, OK (else Cancel), and whether the box is unticked
// again after choosing.
struct AddFolderAnswer {
    std::string name;
    bool shortcut = false;
    bool choose = false;
    bool ok = true;
    bool untick = false;
};

// Answers the add-folder windows as the user does, one answer a time the window opens
// or stays open after a refusal.
void AnswerAddFolder(std::vector<AddFolderAnswer> answers)
{
    static std::vector<AddFolderAnswer> s_Left;
    s_Left = std::move(answers);
    static std::function<void()> s_Next;
    s_Next = [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (s_Left.empty())
            return;
        if (!modal || !modal->findChild<QCheckBox*>("cLnk")) {
            QTimer::singleShot(10, s_Next);
            return;
        }
        const AddFolderAnswer a = s_Left.front();
        s_Left.erase(s_Left.begin());
        auto* box = modal->findChild<QCheckBox*>("cLnk");
        auto* choose = modal->findChild<QPushButton*>("bLnk");
        if (box->isChecked() != a.shortcut)
            box->click();
        // The choose button follows the box.
        EXPECT_EQ(choose->isEnabled(), a.shortcut);
        if (a.choose)
            choose->click();
        if (a.untick) {
            box->click();
            EXPECT_FALSE(choose->isEnabled());
        }
        modal->findChild<QLineEdit*>("eNam")->setText(QString::fromStdString(a.name));
        modal->findChild<QPushButton*>(a.ok ? "bOk" : "bCancel")->click();
        QTimer::singleShot(10, s_Next);
    };
    QTimer::singleShot(0, s_Next);
}

TEST_F(LibraryWindowTest, TheAddFolderWindowMakesAFolderOrAShortcutAndRefusesInWords)
{
    static std::string s_Chosen;
    s_Chosen = m_Scratch.path;
    QV_SetFileDialogChooser([](int, const CQV_FileDialogSettings&, CQV_FileDialogResult* result) {
        result->m_Path = CQV_Path(s_Chosen);
        result->m_bValid = true;
    });
    CQV_MivoFileEntry* mine = m_pManager->m_pMyFolder;
    Choose(mine);
    auto* pane = dynamic_cast<CQV_MivoMyLibraryTreeView_MyLib*>(Tree());
    ASSERT_NE(pane, nullptr);
    const auto namesOnDisk = [this] {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(MyDesigns()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = namesOnDisk();

    // Refusals keep the window open; Cancel then makes nothing.
    g_BoxTexts.clear();
    AnswerAddFolder({{"../x"}, {"a/b"}, {"."}, {".."}, {""}, {"Cards"}, {"Linked", true, false}, {"Kept", false, false, false}});
    EXPECT_FALSE(pane->AddChosenFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3194), Text(3194), Text(3194), Text(3194), Text(3035),
                                                    Text(3036), Text(3152)}));
    EXPECT_EQ(namesOnDisk(), before);
    EXPECT_FALSE(fs::exists(fs::path(MyDesigns()).parent_path() / "x"));

    // A plain folder: the chosen link folder is ignored once the box is unticked.
    g_BoxTexts.clear();
    AnswerAddFolder({{"Plain", true, true, true, true}});
    ASSERT_TRUE(pane->AddChosenFolder(nullptr));
    EXPECT_TRUE(g_BoxTexts.empty());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(MyDesigns() + "/Plain")));
    ASSERT_NE(Folder("Plain"), nullptr);
    EXPECT_NE(Tree()->GetTreeControl()->FindItemByFolder(Folder("Plain")), nullptr);

    // A shortcut: a symbolic link to the chosen folder, listed as a folder under its name.
    AnswerAddFolder({{"Elsewhere", true, true}});
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), mine);
    ASSERT_TRUE(pane->AddChosenFolder(nullptr)) << (g_BoxTexts.empty() ? "" : g_BoxTexts.front());
    EXPECT_TRUE(g_BoxTexts.empty()) << g_BoxTexts.front();
    const std::string link = MyDesigns() + "/Elsewhere";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), s_Chosen);
    // The tree shows the shortcut by its own name, not its folder's.
    CQV_MivoFileEntry* added = nullptr;
    for (CQV_MivoFileEntry* folder : mine->m_Folders)
        if (folder->m_Title.GetString() && std::string(folder->m_Title.GetString()) == "Elsewhere")
            added = folder;
    ASSERT_NE(added, nullptr);
    ASSERT_NE(dynamic_cast<CQV_MivoFileEntryFolderShortcut*>(added), nullptr);
    EXPECT_TRUE(added->m_Path.ComparePaths(CQV_Path(s_Chosen)));
    EXPECT_NE(Tree()->GetTreeControl()->FindItemByFolder(added), nullptr);
    // The same name again is taken, shortcut or not.
    AnswerAddFolder({{"Elsewhere", true, true}, {"Elsewhere"}, {"", false, false, false}});
    EXPECT_FALSE(pane->AddChosenFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3036), Text(3036)}));
}

TEST_F(LibraryWindowTest, ScreenshotOfTheDesignPage)
{
    Choose(Folder("Flowers"));
    // The pictures come from the workers: the shot shows them, not empty holders.
    auto* pane = dynamic_cast<CQV_MivoMyLibraryThumbView_MyLibrary*>(Design()->GetThumbView());
    ASSERT_NE(pane, nullptr);
    for (int i = 0; i < 1000 && pane->GetGrid().GetPendingPictures() > 0; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    QApplication::processEvents();
    ASSERT_EQ(pane->GetGrid().GetPendingPictures(), 0);
    const QImage shot = Widget()->grab().toImage();
    // Each of the two cells shows its drawing's black square inside the holder.
    const QPoint grid = static_cast<QWidget*>(pane->GetGrid().GetNativeView())->mapTo(Widget(), QPoint(0, 0));
    const int cell = int(pane->GetGrid().GetCell());
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(qGray(shot.pixel(grid + QPoint(i * cell + cell / 2, cell / 2))), 60) << "cell " << i;
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-window.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // The active tab is drawn light, the strip below it darker.
    EXPECT_EQ(qGray(shot.pixel(5, 4)), 235);
    EXPECT_LT(qGray(shot.pixel(899 - 60, 18)), 160);
    m_pWindow->SelectView(1);
    QApplication::processEvents();
    const std::string fonts = out.substr(0, out.size() - 4) + "-fonts.png";
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(fonts)));
}

TEST_F(LibraryWindowTest, AddFilesCopiesTheChosenFileWithoutReplacingOne)
{
    static std::string s_Chosen;
    s_Chosen = WriteSvg(m_Scratch, "Daisy.svg", "Daisy");
    QV_SetFileDialogChooser([](int, const CQV_FileDialogSettings&, CQV_FileDialogResult* result) {
        result->m_Path = CQV_Path(s_Chosen);
        result->m_bValid = true;
    });
    Choose(Folder("Flowers"));
    EXPECT_TRUE(Tree()->AddFiles(nullptr));
    WaitForFill();
    EXPECT_TRUE(fs::exists(MyDesigns() + "/Flowers/Daisy.svg"));
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Daisy", "Rose", "Tulip"}));
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), Folder("Flowers"));
    // The same name again replaces nothing.
    s_Chosen = WriteSvg(m_Scratch, "Rose.svg", "Other rose");
    EXPECT_FALSE(Tree()->AddFiles(nullptr));
    WaitForFill();
    EXPECT_EQ(Titles(Folder("Flowers")), (std::vector<std::string>{"Daisy", "Rose", "Tulip"}));
}

} // namespace

namespace {

std::vector<uint64_t> g_WorkspaceCodes;

TEST_F(LibraryWindowTest, BarMenuCommandsReachTheDesignPageThroughTheWindow)
{
    m_pWindow->SetWorkspaceCommand([](uint64_t code) {
        g_WorkspaceCodes.push_back(code);
        return true;
    });
    g_WorkspaceCodes.clear();
    CQV_Menu* menu = *Design()->GetBarMenuSlot();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsLoaded());
    for (uint64_t code : {QV_FourCC("mDWM"), QV_FourCC("mLIm"), QV_FourCC("mLRl"), QV_FourCC("mLgI"), QV_FourCC("mSMy")})
        EXPECT_GE(menu->GetMenuItemIndex(code), 0) << code;
    m_pWindow->OnMenuCommand(QV_FourCC("mDWM"));
    m_pWindow->OnMenuCommand(QV_FourCC("mSMy"));
    EXPECT_EQ(g_WorkspaceCodes, (std::vector<uint64_t>{QV_FourCC("mDWM"), QV_FourCC("mSMy")}));
    // Reloading the library is the page's own: the tree is rebuilt from the manager.
    Choose(Folder("Flowers"));
    m_pWindow->OnMenuCommand(QV_FourCC("mLRl"));
    EXPECT_EQ(g_WorkspaceCodes.size(), 2u);
    EXPECT_EQ(Tree()->GetTreeControl()->m_Items.size(), m_pManager->m_pRoot->m_Folders.size());
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), nullptr);
    // The fonts page has no bar menu commands yet.
    m_pWindow->SelectView(1);
    m_pWindow->OnMenuCommand(QV_FourCC("mDWM"));
    EXPECT_EQ(g_WorkspaceCodes.size(), 2u);
}

} // namespace
