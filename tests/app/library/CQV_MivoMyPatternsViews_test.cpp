// The pattern library page of the My Patterns window on a fixture library: its five
// roots in order, pattern packages added to the downloads with the rows' counts, and
// a click on a cell handing the pattern to the window.

#include "app/library/CQV_MivoMyPatternsViews.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/PatternLibraryTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

namespace fs = std::filesystem;

// The window's half as the page sees it, hosting the page in a plain window of the
// My Patterns window's layout: the page itself is the one the window ships.
class PatternsHost : public CQV_MivoMyPatternsUI, public CQV_Dialog {
public:
    PatternsHost() : CQV_MivoMyPatternsUI(nullptr) {}
    void SetSelectedEntry(CQV_MivoFileEntry* pEntry) override { m_pTemplate = pEntry; }
    bool SelectView(int64_t index) override { return index == 0; }
    bool ReloadAll() override { return m_pLibraryView && m_pLibraryView->Reload(); }
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    bool OnInitDialog() override
    {
        CreateViews("Pattern Library", "Image Patterns");
        QV_RECT client;
        GetClientRect(&client);
        const QV_RECT band(0, 266, client.Width(), 490);
        m_pLibraryView->CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsView_MyLibrary::kControllerClass,
                                    int64_t(QV_FourCC("vVew")), &band, this, 2926, true);
        m_pLibraryView->SetWindowRect(band);
        m_pLibraryView->OnSize(band.Width(), band.Height());
        m_pCurView = m_pLibraryView.get();
        QV_ShowLibraryPage(m_pLibraryView.get(), true);
        return true;
    }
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

} // namespace
