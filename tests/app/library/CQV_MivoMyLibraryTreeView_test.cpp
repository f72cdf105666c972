// The design page's tree pane renaming a folder of the fixture library: typed names
// that would leave the folder's parent are refused in words, and the renamed folder,
// its files and its sub-folders are read from their new place; its rows show the
// desktop's folder icon.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <QFileIconProvider>
#include <QIcon>
#include <QPixmap>

#include "tests/app/library/LibraryWindowTest_p.h"

namespace {

class TreePaneTest : public LibraryWindowTest {
protected:
    std::vector<std::string> NamesIn(const std::string& dir) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TreePaneTest, UnsafeNamesAreRefusedInWordsAndTheFolderIsRenamedInPlace)
{
    Choose(Folder("Cards"));
    TypeIntoModal({"a/b", "..", ".", "bad\nname", "Greetings"});
    ASSERT_TRUE(Tree()->RenameFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>(4, Text(3194))));
    // Nothing was made or moved outside the folder's parent.
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Flowers", "Greetings", "Leaf.svg"}));
    EXPECT_EQ(NamesIn(MyDesigns() + "/Greetings"), (std::vector<std::string>{"Birthday", "Card.svg"}));
    EXPECT_FALSE(fs::exists(fs::path(MyDesigns()).parent_path() / "Greetings"));
    EXPECT_EQ(Folder("Cards"), nullptr);
    CQV_MivoFileEntry* renamed = Folder("Greetings");
    ASSERT_NE(renamed, nullptr);
    EXPECT_NE(Tree()->GetTreeControl()->FindItemByFolder(renamed), nullptr);
}

TEST_F(TreePaneTest, ARenamedFolderShowsItsFilesAndItsSubFoldersFromTheNewPlace)
{
    Choose(Folder("Cards"));
    TypeIntoModal({"Greetings"});
    ASSERT_TRUE(Tree()->RenameFolder(nullptr));
    WaitForFill();
    ASSERT_NE(Folder("Greetings"), nullptr);
    Choose(Folder("Flowers"));
    Choose(Folder("Greetings"));
    EXPECT_EQ(Titles(Folder("Greetings")), (std::vector<std::string>{"Card"}));
    ASSERT_FALSE(Folder("Greetings")->m_Files.empty());
    EXPECT_TRUE(Folder("Greetings")->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Greetings/Card.svg")));
    CQV_MivoFileEntry* birthday = Folder("Birthday");
    ASSERT_NE(birthday, nullptr);
    EXPECT_TRUE(birthday->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Greetings/Birthday")));
    Choose(birthday);
    EXPECT_EQ(Titles(Folder("Birthday")), (std::vector<std::string>{"Cake"}));
    // A search finds the renamed folder's design at its new path.
    ASSERT_TRUE(Design()->Search(CQV_String("Cake")));
    mivora_test::WaitForSearchEnd(m_pManager.get());
    const CQV_MivoFileEntry* results = Design()->GetThumbView()->GetFolder();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(Titles(results), std::vector<std::string>{"Cake"});
    EXPECT_TRUE(results->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Greetings/Birthday/Cake.svg")));
    // The design the index knew under the old name is found once, at its new place.
    ASSERT_TRUE(Design()->Search(CQV_String("Card")));
    mivora_test::WaitForSearchEnd(m_pManager.get());
    results = Design()->GetThumbView()->GetFolder();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(Titles(results), std::vector<std::string>{"Card"});
    EXPECT_TRUE(results->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Greetings/Card.svg")));
}

TEST_F(TreePaneTest, RenamingTheChosenFolderKeepsItChosenAndShown)
{
    Choose(Folder("Cards"));
    TypeIntoModal({"Greetings"});
    ASSERT_TRUE(Tree()->RenameFolder(nullptr));
    WaitForFill();
    CQV_MivoFileEntry* renamed = Folder("Greetings");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Tree()->GetTreeControl()->GetSelectedFolder(), renamed);
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), renamed);
    EXPECT_EQ(Titles(renamed), (std::vector<std::string>{"Card"}));
}

TEST_F(TreePaneTest, ANameThatIsTakenIsRefusedAndBothFoldersStay)
{
    Choose(Folder("Cards"));
    // The window stays open after the refusal; the user cancels.
    TypeIntoModal({"Flowers", kCancel});
    EXPECT_FALSE(Tree()->RenameFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3036)}));
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Cards", "Flowers", "Leaf.svg"}));
    EXPECT_EQ(NamesIn(MyDesigns() + "/Flowers"), (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    EXPECT_NE(Folder("Cards"), nullptr);
}

} // namespace

namespace {

// Every folder row shows the desktop's folder icon, as the file icon provider gives it.
TEST_F(TreePaneTest, EveryFolderRowShowsTheDesktopsFolderIcon)
{
    auto* view = PaneWidget(Tree())->findChild<QTreeView*>("tvFd");
    ASSERT_NE(view, nullptr);
    const QImage folder = QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16, 16).toImage();
    ASSERT_FALSE(folder.isNull());
    QAbstractItemModel* model = view->model();
    ASSERT_GT(model->rowCount(), 3);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant shown = model->index(row, 0).data(Qt::DecorationRole);
        QImage image = shown.value<QImage>();
        if (image.isNull())
            image = shown.value<QIcon>().pixmap(16, 16).toImage();
        if (image.isNull())
            image = shown.value<QPixmap>().toImage();
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), folder.convertToFormat(QImage::Format_ARGB32))
            << "row " << row;
    }
}

} // namespace

namespace {

// The design a favourite names is still shown after its own folder let go of its
// files, however often other folders were chosen and freed meanwhile.
TEST_F(TreePaneTest, TheFavouritesShowTheirDesignAfterItsFolderWasFreed)
{
    Choose(Folder("Flowers"));
    CQV_MivoFileEntry* rose = nullptr;
    for (CQV_MivoFileEntry* e : Folder("Flowers")->m_Files)
        if (std::string(e->m_Title.GetString()) == "Rose")
            rose = e;
    ASSERT_NE(rose, nullptr);
    ASSERT_EQ(Design()->AddFavorite(rose, true), 1);
    CQV_MivoFileEntry* favourites = m_pManager->m_pFavoritesFolder;
    Choose(favourites);
    ASSERT_EQ(Titles(favourites), std::vector<std::string>{"Rose"});
    for (const char* name : {"Flowers", "Cards", "Birthday", "Flowers", "Cards"})
        Choose(Folder(name));
    EXPECT_TRUE(Folder("Flowers")->m_Files.empty());
    Choose(favourites);
    ASSERT_EQ(Titles(favourites), std::vector<std::string>{"Rose"});
    EXPECT_TRUE(favourites->m_Files[0]->m_Path.ComparePaths(CQV_Path(MyDesigns() + "/Flowers/Rose.svg")));
    EXPECT_EQ(Design()->GetThumbView()->GetFolder(), favourites);
}

} // namespace

namespace {

// Every text a window shows is words: no text id, no object name.
void ExpectWords(const std::vector<std::string>& texts)
{
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts) {
        EXPECT_FALSE(t.empty());
        EXPECT_EQ(t.find_first_not_of("0123456789"), t.empty() ? std::string::npos : size_t(0)) << t;
        EXPECT_NE(t.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << t;
    }
}

} // namespace

TEST_F(TreePaneTest, AddFolderRefusesUnsafeAndTakenNamesInWordsAndMakesTheFolder)
{
    // Fault: a name starting with "." was taken (a hidden folder), and a taken name
    // closed the window with a failure.
    Choose(Folder("Cards"));
    TypeIntoModal({std::string(kShot) + "library-add-folder", "/", ".", "..", ".hidden", "a\x01" "b", "", "Birthday",
                   "Party"});
    ASSERT_TRUE(Tree()->AddFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3194), Text(3194), Text(3194), Text(3194), Text(3194),
                                                    Text(3035), Text(3036)}));
    EXPECT_TRUE(fs::is_directory(MyDesigns() + "/Cards/Party"));
    EXPECT_EQ(NamesIn(MyDesigns() + "/Cards"), (std::vector<std::string>{"Birthday", "Card.svg", "Party"}));
    CQV_MivoFileEntry* party = Folder("Party");
    ASSERT_NE(party, nullptr);
    // Its time is asked on a worker, not in the command: the entry takes it a little later.
    EXPECT_EQ(party->m_nModified, 0);
    for (int i = 0; i < 2000 && party->m_nModified == 0; ++i) {
        QApplication::processEvents();
        usleep(1000);
    }
    struct stat info {};
    ASSERT_EQ(::stat((MyDesigns() + "/Cards/Party").c_str(), &info), 0);
    EXPECT_EQ(party->m_nModified, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&info.st_mtim.tv_sec));
    EXPECT_STREQ(party->m_Date.GetString(), day);
    // The window as the user saw it: its title says what it does and the box is empty.
    EXPECT_EQ(m_ShotTexts.front(), "Add Folder");
    EXPECT_TRUE(m_ShotName.empty());
    ExpectWords(m_ShotTexts);
    EXPECT_TRUE(fs::exists(m_ShotPath)) << m_ShotPath;
}

TEST_F(TreePaneTest, RenameFolderShowsTheNameAndTheSameNameInOtherCaseRenamesNothing)
{
    Choose(Folder("Flowers"));
    TypeIntoModal({std::string(kShot) + "library-rename-folder", "FLOWERS"});
    ASSERT_TRUE(Tree()->RenameFolder(nullptr));
    EXPECT_TRUE(g_BoxTexts.empty());
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Cards", "Flowers", "Leaf.svg"}));
    EXPECT_EQ(m_ShotTexts.front(), "Rename Folder");
    EXPECT_EQ(m_ShotName, "Flowers");
    ExpectWords(m_ShotTexts);
    // A name kept whole, longer than 255 bytes: the file system refuses it, in words,
    // and nothing is cut or renamed.
    g_BoxTexts.clear();
    TypeIntoModal({std::string(300, 'x'), kCancel});
    EXPECT_FALSE(Tree()->RenameFolder(nullptr));
    EXPECT_EQ(g_BoxTexts, (std::vector<std::string>{Text(3037)}));
    EXPECT_EQ(NamesIn(MyDesigns()), (std::vector<std::string>{"Cards", "Flowers", "Leaf.svg"}));
}
