// The pattern library page of the My Patterns window on a fixture library: its five
// roots in order, pattern packages added to the downloads with the rows' counts, and
// a click on a cell handing the pattern to the window. The image page filling from a
// folder of ImageMagick pictures on its worker.

#include "app/library/CQV_MivoMyPatternsViews.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QColor>
#include <QImage>
#include <QTreeView>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/FolderFillWait_p.h"
#include "tests/app/library/PatternLibraryTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

namespace fs = std::filesystem;

// The window's half as the page sees it, hosting one page (0 the library, 1 the image
// patterns) in a plain window of the My Patterns window's layout: the page itself is
// the one the window ships.
class PatternsHost : public CQV_MivoMyPatternsUI, public CQV_Dialog {
public:
    explicit PatternsHost(int64_t page = 0) : CQV_MivoMyPatternsUI(nullptr), m_nPage(page) {}
    void SetSelectedEntry(CQV_MivoFileEntry* pEntry) override { m_pTemplate = pEntry; }
    bool SelectView(int64_t index) override { return index == m_nPage; }
    bool ReloadAll() override { return m_pLibraryView && m_pLibraryView->Reload(); }
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    bool OnInitDialog() override
    {
        CreateViews("Pattern Library", "Image Patterns");
        QV_RECT client;
        GetClientRect(&client);
        const QV_RECT band(0, 266, client.Width(), 490);
        CQV_MivoMyPatternsViewUI* view = m_nPage == 0 ? static_cast<CQV_MivoMyPatternsViewUI*>(m_pLibraryView.get())
                                                      : m_pImageView.get();
        view->CreateChild(QV_GetAppInstance(),
                          m_nPage == 0 ? CQV_MivoMyPatternsView_MyLibrary::kControllerClass
                                       : CQV_MivoMyPatternsView_Image::kControllerClass,
                          int64_t(QV_FourCC("vVew")), &band, this, 2926 + m_nPage, true);
        view->SetWindowRect(band);
        view->OnSize(band.Width(), band.Height());
        m_pCurView = view;
        QV_ShowLibraryPage(view, true);
        return true;
    }

private:
    int64_t m_nPage;
};

class PatternLibraryPageTest : public mivora_test::PatternLibraryTest {
protected:
    void SetUp() override
    {
        PatternLibraryTest::SetUp();
        fs::create_directories(m_User.File("My Patterns/Stripes"));
        WritePackage(m_Install.File("Patterns/Dots.mivopat"), "Dots");
        LoadManager();
        m_pWindow = std::make_unique<PatternsHost>();
        m_pWindow->SetManager(m_pManager.get());
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), "CQVNS_MivoMyPatternsWindowController", nullptr, 2923));
        m_pWindow->ShowWindow(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        PatternLibraryTest::TearDown();
    }
    CQV_MivoMyPatternsView_MyLibrary* Page() const { return m_pWindow->GetLibraryView(); }
    std::vector<std::string> Rows() const
    {
        auto* tree = Page()->GetPatternTree().GetDialogImpl()->GetWidget()->findChild<QTreeView*>();
        std::vector<std::string> rows;
        if (!tree)
            return rows;
        for (int i = 0; i < tree->model()->rowCount(); ++i)
            rows.push_back(tree->model()->index(i, 0).data().toString().toStdString());
        return rows;
    }

    std::unique_ptr<PatternsHost> m_pWindow;
};

TEST_F(PatternLibraryPageTest, FiveRootsInOrderWithTheInstalledPatternsShown)
{
    ASSERT_NE(Page(), nullptr);
    const std::vector<CQV_MivoFileEntry*> roots = {m_pManager->m_pFavoritesFolder, m_pManager->m_pProgramLibraryFolder,
                                                   m_pManager->m_pMyFolder, m_pManager->m_pDownloadsFolder,
                                                   m_pManager->m_pRecentDownloadsFolder};
    std::vector<std::string> names;
    for (CQV_MivoFileEntry* root : roots) {
        ASSERT_NE(root, nullptr);
        // A folder that holds files counts them: the installed one, "MIVO Library (1)".
        const std::string name = root->m_Name.GetString();
        names.push_back(root->m_Files.empty() ? name : name + " (" + std::to_string(root->m_Files.size()) + ")");
    }
    EXPECT_EQ(names[1], std::string(m_pManager->m_pProgramLibraryFolder->m_Name.GetString()) + " (1)");
    EXPECT_EQ(Rows(), names);
    EXPECT_EQ(Page()->GetPatternThumbs().GetFolder(), m_pManager->m_pProgramLibraryFolder);
    ASSERT_EQ(m_pManager->m_pProgramLibraryFolder->m_Files.size(), 1u);
    CQV_MivoFileEntry* dots = m_pManager->m_pProgramLibraryFolder->m_Files[0];
    EXPECT_STREQ(dots->m_Title.GetString(), "Dots");
    // Choosing "My Patterns" allows a new folder and adding pictures, not deleting it.
    Page()->SelectFolder(m_pManager->m_pMyFolder);
    EXPECT_TRUE(Page()->GetPatternTree().IsButtonEnabled(0));
    EXPECT_FALSE(Page()->GetPatternTree().IsButtonEnabled(1));
    EXPECT_TRUE(Page()->GetPatternTree().IsButtonEnabled(2));
    // The pane's controller holds the tree and the buttons the user sees as outlets.
    QV_NATIVE_VIEW tree = nullptr;
    QV_NATIVE_VIEW buttons[4] = {};
    ASSERT_TRUE(QV_MyPatternsTreeOutlets(&Page()->GetPatternTree(), &tree, buttons));
    EXPECT_EQ(static_cast<QWidget*>(tree), Page()->GetPatternTree().GetDialogImpl()->GetWidget()->findChild<QTreeView*>());
    const char* buttonNames[] = {"bFad", "bFdl", "bAdd", "bRel"};
    const bool enabled[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        auto* button = static_cast<QWidget*>(buttons[i]);
        ASSERT_NE(button, nullptr) << buttonNames[i];
        EXPECT_EQ(button->objectName().toStdString(), buttonNames[i]);
        EXPECT_EQ(button->isEnabled(), enabled[i]) << buttonNames[i];
    }
    // A plain folder is read from the disk again each time it is chosen.
    ASSERT_EQ(m_pManager->m_pMyFolder->m_Folders.size(), 1u);
    CQV_MivoFileEntry* stripes = m_pManager->m_pMyFolder->m_Folders[0];
    Page()->SelectFolder(stripes);
    EXPECT_TRUE(stripes->m_Files.empty());
    WritePackage(m_User.File("My Patterns/Stripes/Lines.mivopat"), "Lines");
    Page()->SelectFolder(stripes);
    ASSERT_EQ(stripes->m_Files.size(), 1u);
    EXPECT_STREQ(stripes->m_Files[0]->m_Title.GetString(), "Lines");
    // A press on a cell hands its pattern to the window.
    Page()->SelectLibraryFolder();
    Page()->GetPatternThumbs().OpenEntry(dots);
    EXPECT_EQ(m_pWindow->GetChosenEntry(), dots);
    QApplication::processEvents();
    const char* shots = std::getenv("MIVORA_TEST_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : fs::temp_directory_path()) / "my_patterns_library.png";
    m_pWindow->GetDialogImpl()->GetWidget()->grab().save(QString::fromStdString(shot.string()));
}

TEST_F(PatternLibraryPageTest, DownloadedPackagesJoinTheDownloadsAndTheRowCountsThem)
{
    const char* names[3] = {"A.MIVOPAT", "B.mivopat", "C.MivoPat"};
    for (const char* name : names) {
        WritePackage(m_Data.File(name), name);
        EXPECT_TRUE(Page()->AddDownloadedPattern(CQV_Path(m_Data.File(name).c_str()))) << name;
    }
    EXPECT_FALSE(Page()->AddDownloadedPattern(CQV_Path(m_Data.File("missing.mivopat").c_str())));
    EXPECT_EQ(m_pManager->m_pDownloadsFolder->m_Files.size(), 3u);
    EXPECT_EQ(m_pManager->m_pRecentDownloadsFolder->m_Files.size(), 3u);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], std::string(m_pManager->m_pDownloadsFolder->m_Name.GetString()) + " (3)");
    EXPECT_EQ(rows[4], std::string(m_pManager->m_pRecentDownloadsFolder->m_Name.GetString()) + " (3)");
    // The favourites row has no files: its name alone.
    EXPECT_EQ(rows[0], std::string(m_pManager->m_pFavoritesFolder->m_Name.GetString()));
}

// The page's search runs in short steps on the loop: the call itself shows none of its
// results, and a folder chosen, a reload or the window closed meanwhile drops it.
TEST_F(PatternLibraryPageTest, ThePagesSearchShowsItsResultsOverLaterTurnsAndChoosingAFolderDropsIt)
{
    fs::create_directories(m_User.File("My Patterns/Many"));
    WritePackage(m_Data.File("Many.mivopat"), "Many");
    for (int i = 0; i < 500; ++i)
        fs::copy_file(m_Data.File("Many.mivopat"), m_User.File("My Patterns/Many/Many " + std::to_string(i) + ".mivopat"));
    ASSERT_TRUE(Page()->Reload());
    CQV_MivoFileEntry* many = nullptr;
    CQV_MivoFileEntry* stripes = nullptr;
    for (CQV_MivoFileEntry* folder : m_pManager->m_pMyFolder->m_Folders)
        (std::string(folder->m_Name.GetString()) == "Many" ? many : stripes) = folder;
    ASSERT_NE(many, nullptr);
    ASSERT_NE(stripes, nullptr);
    Page()->SelectFolder(many);
    ASSERT_EQ(many->m_Files.size(), 500u);
    Page()->SelectFolder(stripes);
    CQV_MivoMyPatternsThumbView_MyPatterns& pane = Page()->GetPatternThumbs();
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching()) << "500 patterns are made in more than one step";
    EXPECT_EQ(pane.GetFolder(), stripes);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    mivora_test::WaitForSearchEnd(m_pManager.get());
    ASSERT_NE(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
    EXPECT_EQ(m_pManager->m_pSearchResults->m_Files.size(), 500u);
    // Shown again, the pane lets go of the last results before the new search frees them.
    ASSERT_EQ(mivora_test::SearchAndWait(Page(), m_pManager.get(), "Many"), 1);
    EXPECT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
    m_pWindow->GetDialogImpl()->GetWidget()->grab();

    // Chosen while the search runs, the folder stays and the results never show.
    Page()->SelectFolder(stripes);
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    EXPECT_EQ(pane.GetFolder(), stripes);
    Page()->SelectFolder(m_pManager->m_pMyFolder);
    EXPECT_FALSE(m_pManager->IsSearching());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(pane.GetFolder(), m_pManager->m_pMyFolder);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);

    // A reload drops it, and so does closing the window (the sanitizers see any late call).
    ASSERT_EQ(Page()->Search(CQV_String("Many")), 1);
    ASSERT_TRUE(m_pManager->IsSearching());
    ASSERT_TRUE(Page()->Reload());
    EXPECT_FALSE(m_pManager->IsSearching());
    EXPECT_EQ(pane.GetFolder(), nullptr);
    mivora_test::CloseWhileSearching(m_pWindow, Page(), m_pManager.get(), "Many");
}

TEST_F(PatternLibraryPageTest, ASearchThatCannotReadTheIndexLeavesThePaneOnNoFreedFolder)
{
    WritePackage(m_User.File("My Patterns/Stripes/Lines.mivopat"), "Lines");
    ASSERT_EQ(m_pManager->m_pMyFolder->m_Folders.size(), 1u);
    CQV_MivoFileEntry* stripes = m_pManager->m_pMyFolder->m_Folders[0];
    Page()->SelectFolder(stripes);
    ASSERT_EQ(stripes->m_Files.size(), 1u);
    CQV_MivoMyPatternsThumbView_MyPatterns& pane = Page()->GetPatternThumbs();
    ASSERT_EQ(mivora_test::SearchAndWait(Page(), m_pManager.get(), "Lines"), 1);
    ASSERT_EQ(pane.GetFolder(), m_pManager->m_pSearchResults);
    ASSERT_EQ(pane.GetFolder()->m_Files.size(), 1u);
    // Another program takes the index's table away: a search or two later the index
    // cannot be read at all.
    CQV_Path index;
    ASSERT_TRUE(m_pManager->m_pDatabase->GetFilePath(&index));
    ASSERT_EQ(std::system(("sqlite3 '" + index.GetPathString() + "' 'DROP TABLE files'").c_str()), 0);
    int searches = 0;
    while (searches < 3 && mivora_test::SearchAndWait(Page(), m_pManager.get(), "Lines") == 1)
        ++searches;
    ASSERT_LT(searches, 3);
    EXPECT_EQ(m_pManager->m_pSearchResults, nullptr);
    EXPECT_EQ(pane.GetFolder(), nullptr);
    // Drawn in both forms: nothing of the freed results is read.
    for (int mode : {CQV_MivoMyPatternsThumbView_MyPatterns::kDisplayList,
                     CQV_MivoMyPatternsThumbView_MyPatterns::kDisplayGrid}) {
        pane.SetDisplayMode(mode, true);
        m_pWindow->GetDialogImpl()->GetWidget()->grab();
    }
    // A folder chosen afterwards shows as before.
    Page()->SelectFolder(stripes);
    EXPECT_EQ(pane.GetFolder(), stripes);
    ASSERT_EQ(stripes->m_Files.size(), 1u);
    EXPECT_STREQ(stripes->m_Files[0]->m_Title.GetString(), "Lines");
}

class ImagePageFillTest : public mivora_test::LibraryTreeTest {
protected:
    static constexpr size_t kBatch = 25;  // the most one turn of the loop files

    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        QV_TestQtApp();
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        ASSERT_TRUE(s_TextsLoaded);
        m_Folder = m_User.File("Pictures");
        fs::create_directories(m_Folder);
        // 180 PNG pictures, each of its own colour, and 20 JPEG ones, in two ImageMagick runs.
        std::string colours;
        for (int i = 0; i < 180; ++i)
            colours += " xc:'rgb(" + std::to_string(i) + ",90," + std::to_string(255 - i) + ")'";
        int status = -1;
        mivora_test::RunCommand("cd '" + m_Folder + "' && convert -size 40x64" + colours + " +adjoin -scene 0 'p_%03d.png'",
                                &status);
        ASSERT_EQ(status, 0);
        mivora_test::RunCommand("cd '" + m_Folder + "' && convert -size 50x50 pattern:checkerboard -duplicate 19 " +
                                    "+adjoin -scene 0 'q_%03d.jpg'",
                                &status);
        ASSERT_EQ(status, 0);
        // A picture that does not read, a truncated one, and a file that is no picture.
        std::ofstream(m_Folder + "/m_broken.png") << "not a picture at all";
        {
            std::ifstream whole(m_Folder + "/p_000.png", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
            std::ofstream(m_Folder + "/m_cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
        }
        std::ofstream(m_Folder + "/notes.txt") << "notes";
        m_pWindow = std::make_unique<PatternsHost>(1);
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), "CQVNS_MivoMyPatternsWindowController", nullptr, 2923));
        m_pWindow->ShowWindow(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        QApplication::processEvents();
        LibraryTreeTest::TearDown();
    }
    CQV_MivoMyPatternsView_Image* Page() const { return m_pWindow->GetImageView(); }
    const std::vector<CQV_MivoFileEntry*>& Shown() const { return Page()->GetImages()->m_Files; }
    // The pictures that read, by name, as the folder's own listing gives them.
    std::vector<std::string> Expected() const
    {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(m_Folder)) {
            const std::string name = item.path().filename().string();
            if (name[0] == 'p' || name[0] == 'q')
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> ShownNames() const
    {
        std::vector<std::string> names;
        for (CQV_MivoFileEntry* entry : Shown())
            names.push_back(fs::path(entry->m_Path.GetPathString()).filename().string());
        return names;
    }
    // Turns of the loop until the page has filed everything; the counts after each turn.
    std::vector<size_t> RunUntilFilled()
    {
        std::vector<size_t> counts;
        // A loaded machine under the sanitizers reads 200 pictures in well over 6 s.
        QElapsedTimer clock;
        clock.start();
        while (Page()->IsLoading() && clock.elapsed() < 60000) {
            QApplication::processEvents();
            if (counts.empty() || counts.back() != Shown().size())
                counts.push_back(Shown().size());
            usleep(2000);
        }
        EXPECT_FALSE(Page()->IsLoading()) << "the pictures were not filed within a minute";
        return counts;
    }

    std::string m_Folder;
    std::unique_ptr<PatternsHost> m_pWindow;
};

TEST_F(ImagePageFillTest, AFolderFillsInBatchesInTheOrderOfTheFolder)
{
    ASSERT_EQ(Expected().size(), 200u);
    Page()->LoadFolder(CQV_Path(m_Folder.c_str()));
    // Nothing is read on the GUI thread: the page shows at once and fills.
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Page()->IsLoading());
    const std::vector<size_t> counts = RunUntilFilled();
    // One batch a turn at most, so the 200 pictures come in several steps.
    size_t before = 0;
    for (size_t count : counts) {
        EXPECT_LE(count - before, kBatch);
        before = count;
    }
    EXPECT_GE(counts.size(), 200 / kBatch);
    // The broken pictures and the text file are skipped; the rest in name order, each once.
    EXPECT_EQ(ShownNames(), Expected());
    for (CQV_MivoFileEntry* entry : Shown()) {
        EXPECT_EQ(entry->m_pParent, Page()->GetImages());
        auto* picture = dynamic_cast<CQV_MivoFileEntryPattern*>(entry);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(fs::exists(picture->m_ThumbPath.GetPathString()));
    }
    // The small picture the worker wrote, as ImageMagick reads it: a JPEG of the picture's
    // own colour.
    auto* last = dynamic_cast<CQV_MivoFileEntryPattern*>(Shown()[179]);
    ASSERT_NE(last, nullptr);
    int status = -1;
    const std::string seen = mivora_test::RunCommand(
        "identify -format '%m %[fx:int(255*p{5,5}.r+0.5)] %[fx:int(255*p{5,5}.b+0.5)]' '" +
            last->m_ThumbPath.GetPathString() + "'",
        &status);
    ASSERT_EQ(status, 0) << seen;
    int red = -1, blueLevel = -1;
    char kind[8] = {};
    ASSERT_EQ(std::sscanf(seen.c_str(), "%7s %d %d", kind, &red, &blueLevel), 3) << seen;
    EXPECT_STREQ(kind, "JPEG");
    EXPECT_NEAR(red, 179, 6);
    EXPECT_NEAR(blueLevel, 76, 6);
    // The grid shows the pictures filed.
    EXPECT_EQ(Page()->GetPatternThumbs().GetFolder(), Page()->GetImages());
    const char* shots = std::getenv("MIVORA_TEST_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : fs::temp_directory_path()) / "my_patterns_image_fill.png";
    // The cells' pictures are drawn on the grid's workers from the small JPEGs.
    CQV_MivoControlMyCanvasThumbnails* grid = Page()->GetPatternThumbs().GetThumbnails();
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 500 && (i < 5 || grid->GetPendingPictures() > 0); ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    EXPECT_EQ(grid->GetPendingPictures(), 0);
    const QImage image = m_pWindow->GetDialogImpl()->GetWidget()->grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(shot.string())));
    // The first cell shows the first picture's blue, rgb(0, 90, 255).
    bool blue = false;
    for (int y = 0; y < image.height() && !blue; ++y)
        for (int x = 0; x < image.width() && !blue; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue = c.red() < 12 && std::abs(c.green() - 90) < 12 && c.blue() > 240;
        }
    EXPECT_TRUE(blue) << "no cell shows the first picture";
}

TEST_F(ImagePageFillTest, TwoFoldersFillOneAfterTheOther)
{
    const std::string second = m_User.File("More");
    fs::create_directories(second);
    fs::copy_file(m_Folder + "/q_000.jpg", second + "/a_first.jpg");
    Page()->LoadFolder(CQV_Path(m_Folder.c_str()));
    Page()->LoadFolder(CQV_Path(second.c_str()));
    RunUntilFilled();
    std::vector<std::string> expected = Expected();
    expected.push_back("a_first.jpg");
    EXPECT_EQ(ShownNames(), expected);
    // A folder asked for after the worker ended starts another.
    Page()->LoadFolder(CQV_Path(second.c_str()));
    RunUntilFilled();
    expected.push_back("a_first.jpg");
    EXPECT_EQ(ShownNames(), expected);
}

TEST_F(ImagePageFillTest, APictureShownAheadOfTheFillKeepsItsEntryAndTakesItsPlace)
{
    Page()->LoadFolder(CQV_Path(m_Folder.c_str()));
    // As the window does for a fill whose picture is not shown yet.
    const std::string chosenPath = m_Folder + "/p_100.png";
    CQV_MivoFileEntry* chosen = Page()->LoadImageFile(CQV_Path(chosenPath.c_str()));
    ASSERT_NE(chosen, nullptr);
    // As the window does for a picture copied into the folder, spelt another way.
    ASSERT_TRUE(Page()->AddPictureFile(CQV_Path((m_Folder + "/./q_005.jpg").c_str())));
    CQV_MivoFileEntry* copied = Shown().back();
    ASSERT_EQ(Shown().size(), 2u);
    RunUntilFilled();
    EXPECT_EQ(ShownNames(), Expected());
    for (auto [entry, name] : {std::pair{chosen, "p_100.png"}, std::pair{copied, "q_005.jpg"}}) {
        const auto at = std::find(Shown().begin(), Shown().end(), entry);
        ASSERT_NE(at, Shown().end()) << name;
        EXPECT_EQ(ShownNames()[size_t(at - Shown().begin())], name);
    }
}

TEST_F(ImagePageFillTest, StoppingOrClosingDuringTheFillEndsTheWorkerAtOnce)
{
    Page()->LoadFolder(CQV_Path(m_Folder.c_str()));
    for (int i = 0; i < 3000 && Shown().empty(); ++i) {
        QApplication::processEvents();
        usleep(2000);
    }
    ASSERT_FALSE(Shown().empty());
    const auto start = std::chrono::steady_clock::now();
    Page()->StopLoading();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(Page()->IsLoading());
    // Batches still on their way are dropped.
    const size_t filed = Shown().size();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    EXPECT_EQ(Shown().size(), filed);
    EXPECT_LT(filed, 200u);
    // Closing the window while a fill runs and its calls are queued: nothing is filed
    // into the page that is gone (ASan), and what was made is freed.
    Page()->LoadFolder(CQV_Path(m_Folder.c_str()));
    usleep(50000);
    const auto close = std::chrono::steady_clock::now();
    m_pWindow.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - close, std::chrono::seconds(1));
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
}

} // namespace
