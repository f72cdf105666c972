// Pattern pictures in the My Patterns pages come from the picture workers: pattern
// packages read again from their files, pattern pictures from the small copy their
// entries made. Each grid cell and list icon is the entry's own drawing, none is drawn
// on the GUI thread, and a broken file leaves an empty holder.

#include "app/library/CQV_MivoThumbPicturePool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTreeView>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoMyPatternsViews.h"
#include "tests/app/library/CanvasGridPixels_p.h"
#include "tests/app/library/PatternLibraryTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

namespace fs = std::filesystem;

// Both pages of the My Patterns window in the window's view band, the library page
// shown first; the pages are the ones the window ships.
class TwoPageHost : public CQV_MivoMyPatternsUI, public CQV_Dialog {
public:
    TwoPageHost() : CQV_MivoMyPatternsUI(nullptr) {}
    void SetSelectedEntry(CQV_MivoFileEntry* pEntry) override { m_pTemplate = pEntry; }
    bool SelectView(int64_t index) override
    {
        if (index < 0 || index >= int64_t(m_Views.size()))
            return false;
        for (size_t i = 0; i < m_Views.size(); ++i)
            QV_ShowLibraryPage(m_Views[i], int64_t(i) == index);
        m_pCurView = m_Views[size_t(index)];
        return true;
    }
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    // The window's reload: the library page reads its folders again.
    bool ReloadAll() override { return m_pLibraryView && m_pLibraryView->Reload(); }
    bool OnInitDialog() override
    {
        CreateViews("Pattern Library", "Image Patterns");
        m_pImageView->LoadFolder(m_PictureFolder);
        QV_RECT client;
        GetClientRect(&client);
        const QV_RECT band(0, 266, client.Width(), 490);
        const struct {
            CQV_MivoMyPatternsViewUI* view;
            const char* controller;
            int64_t id;
        } pages[] = {{m_pLibraryView.get(), CQV_MivoMyPatternsView_MyLibrary::kControllerClass, 2926},
                     {m_pImageView.get(), CQV_MivoMyPatternsView_Image::kControllerClass, 2930}};
        for (const auto& page : pages) {
            page.view->CreateChild(QV_GetAppInstance(), page.controller, int64_t(QV_FourCC("vVew")), &band, this,
                                   page.id, true);
            page.view->SetWindowRect(band);
            page.view->OnSize(band.Width(), band.Height());
        }
        return SelectView(0);
    }
    CQV_Path m_PictureFolder;
};

class PatternPicturesTest : public mivora_test::PatternLibraryTest {
protected:
    static constexpr int kPackages = 6;
    static constexpr int kPictures = 5;

    void SetUp() override
    {
        PatternLibraryTest::SetUp();
        fs::create_directories(m_User.File("Pictures"));
        // ImageMagick draws every picture, each of its own size and look.
        for (int i = 0; i < kPackages; ++i)
            WritePackage(m_User.File("My Patterns/P" + std::to_string(i) + ".mivopat"),
                         ("Pattern " + std::to_string(i)).c_str(), Look(i));
        for (int i = 0; i < kPictures; ++i)
            Convert(Look(i + 3), m_User.File("Pictures/Q" + std::to_string(i) + (i % 2 ? ".jpg" : ".png")));
        WritePackage(m_Install.File("Patterns/Dots.mivopat"), "Dots", Look(9));
        LoadManager();
        m_pWindow = std::make_unique<TwoPageHost>();
        m_pWindow->SetManager(m_pManager.get());
        m_pWindow->m_PictureFolder = CQV_Path(m_User.File("Pictures"));
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), "CQVNS_MivoMyPatternsWindowController", nullptr, 2923));
        m_pWindow->ShowWindow(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        PatternLibraryTest::TearDown();
    }

    // ImageMagick arguments of the i-th picture: sizes and patterns that tell it apart,
    // above 80 pixels, so that packages store a small picture.
    static std::string Look(int i)
    {
        static const char* const kinds[] = {"pattern:checkerboard", "pattern:hs_diagcross", "gradient:red-blue",
                                            "pattern:bricks", "gradient:yellow-green", "pattern:hexagons"};
        const int w = 100 + (i * 37) % 180, h = 90 + (i * 53) % 200;
        return "-size " + std::to_string(w) + "x" + std::to_string(h) + " " + kinds[i % 6];
    }

    CQV_MivoMyPatternsView_MyLibrary* Library() const { return m_pWindow->GetLibraryView(); }
    CQV_MivoMyPatternsView_Image* Images() const { return m_pWindow->GetImageView(); }
    QWidget* Widget() const { return m_pWindow->GetDialogImpl()->GetWidget(); }

    // Runs the event loop until the test holds or about four seconds passed.
    static void WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 800 && !done(); ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        QApplication::processEvents();
    }
    static std::string ShotPath(const char* name)
    {
        const char* shots = std::getenv("MIVORA_TEST_SHOTS");
        return ((shots ? fs::path(shots) : fs::temp_directory_path()) / name).string();
    }

    // The grid of a page shows the folder: every cell from the workers, each the
    // entry's own thumbnail and not its neighbour's; then the list form, whose icons of
    // the rows drawn are the entries' own icons, none made on this thread.
    void ExpectWorkersDrawEveryPicture(CQV_MivoMyPatternsThumbView& thumbs, CQV_MivoFileEntry* folder,
                                       size_t count, const char* shot)
    {
        ASSERT_EQ(folder->m_Files.size(), count);
        CQV_MivoControlMyCanvasThumbnails* grid = thumbs.GetThumbnails();
        ASSERT_EQ(thumbs.GetFolder(), folder);
        WaitFor([grid] { return grid->GetPendingPictures() == 0; });
        EXPECT_EQ(grid->m_nCellsRendered, 0);
        EXPECT_GE(grid->m_nCellsRequested, int64_t(count));
        ASSERT_EQ(grid->m_nStripCount, int64_t(count));
        for (size_t slot = 0; slot < count; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            EXPECT_EQ(mivora_test::DifferingCellPixels(grid, int64_t(slot), folder->m_Files[slot]), 0);
            EXPECT_GT(mivora_test::DifferingCellPixels(grid, int64_t(slot), folder->m_Files[(slot + 1) % count]), 200);
        }
        (void)Widget()->grab();
        ASSERT_TRUE(Widget()->grab().save(QString::fromStdString(ShotPath(shot))));

        thumbs.OnCommand(QV_FourCC("rVwL"), nullptr);
        CQV_MivoControlMyCanvasThumbListView& list = thumbs.GetList();
        ASSERT_EQ(list.GetRowCount(), int64_t(count));
        const int64_t askedBefore = list.GetIconsAsked();
        (void)Widget()->grab();
        WaitFor([&] { return list.GetIconsAsked() > askedBefore && list.GetPendingIcons() == 0; });
        EXPECT_GT(list.GetIconsAsked(), askedBefore);
        EXPECT_EQ(list.GetIconsDrawnHere(), 0);
        EXPECT_EQ(list.GetIconsMade(), list.GetIconsAsked());
        (void)Widget()->grab();
        // The rows drawn are the first ones.
        for (int64_t row = 0; row < list.GetIconsAsked(); ++row)
            EXPECT_EQ(mivora_test::DifferingIconPixels(list, row), 0) << "row " << row;
        const std::string listShot = std::string("list_") + shot;
        ASSERT_TRUE(Widget()->grab().save(QString::fromStdString(ShotPath(listShot.c_str()))));
        thumbs.OnCommand(QV_FourCC("rVwI"), nullptr);
    }

    std::unique_ptr<TwoPageHost> m_pWindow;
};

TEST_F(PatternPicturesTest, PatternPackagesAreDrawnByTheWorkersAsTheirEntriesDrawThem)
{
    Library()->SelectFolder(m_pManager->m_pMyFolder);
    ExpectWorkersDrawEveryPicture(Library()->GetPatternThumbs(), m_pManager->m_pMyFolder, kPackages,
                                  "pattern_packages_grid.png");
}

TEST_F(PatternPicturesTest, PatternPicturesAreDrawnByTheWorkersAsTheirEntriesDrawThem)
{
    ASSERT_TRUE(m_pWindow->SelectView(1));
    // The folder's pictures are read on a worker and filed in batches.
    WaitFor([this] { return !Images()->IsLoading(); });
    ASSERT_FALSE(Images()->IsLoading()) << "the pictures were not filed within four seconds";
    CQV_MivoFileEntryFolder* pictures = Images()->GetImages();
    for (CQV_MivoFileEntry* entry : pictures->m_Files)
        ASSERT_EQ(entry->m_nKind, FILEENTRY_PATTERN);
    ExpectWorkersDrawEveryPicture(Images()->GetPatternThumbs(), pictures, kPictures, "pattern_pictures_grid.png");
}

// A folder replaced before its pictures came: only the pictures of the entries the
// cells show now land, each in its own cell.
TEST_F(PatternPicturesTest, PicturesOfAFolderNoLongerShownDoNotLand)
{
    CQV_MivoControlMyCanvasThumbnails* grid = Library()->GetPatternThumbs().GetThumbnails();
    CQV_MivoFileEntry* installed = m_pManager->m_pProgramLibraryFolder;
    Library()->SelectFolder(m_pManager->m_pMyFolder);
    Library()->SelectLibraryFolder();
    WaitFor([grid] { return grid->GetPendingPictures() == 0; });
    ASSERT_EQ(installed->m_Files.size(), 1u);
    ASSERT_EQ(grid->m_nStripCount, 1);
    EXPECT_EQ(mivora_test::DifferingCellPixels(grid, 0, installed->m_Files[0]), 0);
    EXPECT_EQ(grid->m_nCellsRendered, 0);
}

// Files that do not read: a package spoilt after it was filed, one cut short, a
// picture whose small copy is spoilt and one that never had a copy. Each cell is the
// empty holder, as the entry itself draws it, and nothing is drawn on this thread.
TEST_F(PatternPicturesTest, BrokenPatternFilesDrawTheEmptyHolder)
{
    auto folder = std::make_unique<CQV_MivoFileEntryFolder>();
    folder->m_Name = CQV_String("Broken");
    const std::string spoilt = m_User.File("My Patterns/P0.mivopat"), cut = m_User.File("My Patterns/P1.mivopat");
    for (const std::string& path : {spoilt, cut}) {
        auto* package = new CQV_MivoFileEntryMivoPattern();
        ASSERT_TRUE(package->LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
        folder->AddChild(package, 0);
    }
    {
        std::ofstream(spoilt, std::ios::binary | std::ios::trunc) << std::string(3000, '\x5a');
        std::string bytes;
        {
            std::ifstream in(cut, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 3);
    }
    const std::string garbage = m_User.File("Pictures/garbage.jpg");
    std::ofstream(garbage, std::ios::binary) << std::string("\xff\xd8\xff\xe0") + std::string(500, '\x11');
    auto* spoiltCopy = new CQV_MivoFileEntryPattern();
    spoiltCopy->SetPath(CQV_Path(m_User.File("Pictures/Q0.png").c_str()), 0);
    ASSERT_FALSE(spoiltCopy->m_ThumbPath.GetPathString().empty());
    std::ofstream(spoiltCopy->m_ThumbPath.GetPathString(), std::ios::binary | std::ios::trunc) << "not a picture";
    folder->AddChild(spoiltCopy, 0);
    auto* unread = new CQV_MivoFileEntryPattern();
    unread->SetPath(CQV_Path(garbage.c_str()), 0);
    folder->AddChild(unread, 0);

    CQV_MivoControlMyCanvasThumbnails* grid = Library()->GetPatternThumbs().GetThumbnails();
    grid->SetFolder(folder.get());
    WaitFor([grid] { return grid->GetPendingPictures() == 0; });
    EXPECT_EQ(grid->m_nCellsRendered, 0);
    ASSERT_EQ(grid->m_nStripCount, 4);
    CQV_MivoFileEntryPattern nothing;  // draws nothing: the white cell
    for (int64_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(mivora_test::DifferingCellPixels(grid, slot, folder->m_Files[size_t(slot)]), 0) << "slot " << slot;
        EXPECT_EQ(mivora_test::DifferingCellPixels(grid, slot, &nothing), 0) << "slot " << slot;
    }
    ASSERT_TRUE(Widget()->grab().save(QString::fromStdString(ShotPath("pattern_broken_grid.png"))));
    grid->SetFolder(nullptr);
}

} // namespace
