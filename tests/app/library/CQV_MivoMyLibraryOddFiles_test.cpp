// Odd things in design folders: a named pipe, broken and foreign files, links. The
// design page lists regular files that read as designs, never blocks on one that is not
// a file, and lets a reading go without waiting for its worker.

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/app/library/LibraryWindowTest_p.h"
#include "tests/support/Watchdog.h"

namespace {

using mivora_test::Watchdog;

std::vector<std::string> FileNames(const CQV_MivoFileEntry* folder)
{
    std::vector<std::string> names;
    for (const CQV_MivoFileEntry* file : folder->m_Files)
        names.push_back(fs::path(file->m_Path.GetPathString()).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OddFilesTest : public LibraryWindowTest {
protected:
    std::string Flowers() const { return MyDesigns() + "/Flowers"; }
};

TEST_F(OddFilesTest, ANamedPipeIsNoDesignAndChoosingAnotherFolderDoesNotWaitForIt)
{
    Watchdog watchdog("choosing a folder with a named pipe, then another");
    ASSERT_EQ(mkfifo((Flowers() + "/Pipe.svg").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((Flowers() + "/Pipe.mivo").c_str(), 0600), 0);
    CQV_MivoFileEntry* flowers = Folder("Flowers");
    CQV_MivoFileEntry* cards = Folder("Cards");
    ASSERT_TRUE(flowers && cards);
    Choose(flowers);
    EXPECT_EQ(FileNames(flowers), (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    Choose(cards);
    EXPECT_EQ(Titles(cards), std::vector<std::string>{"Card"});
    // The same folder read at once (no worker) skips them too.
    ASSERT_TRUE(flowers->m_Files.empty());
    ASSERT_TRUE(m_pManager->LoadFolderFiles(flowers->m_Path, flowers, nullptr, nullptr));
    EXPECT_EQ(FileNames(flowers), (std::vector<std::string>{"Rose.svg", "Tulip.svg"}));
    EXPECT_TRUE(g_BoxTexts.empty());
}

// A file that does not read as a design is no design: not one listed with an empty
// picture. Links are followed: one to a drawing lists it, one that leads nowhere and one
// to a folder do not.
TEST_F(OddFilesTest, BrokenAndForeignFilesAreLeftOutAndLinksToDrawingsAreListed)
{
    // A drawing cairo wrote (through rsvg-convert), whole and cut short.
    const std::string drawn = Flowers() + "/Drawn.svg";
    const std::string command = "rsvg-convert -f svg -o '" + drawn + "' '" +
                                MivoraTestPath("tests/app/files/data/svg/shapes.svg") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string whole = FileText(drawn);
    ASSERT_GT(whole.size(), 200u);
    std::ofstream(Flowers() + "/Cut Short.svg") << whole.substr(0, whole.size() / 2);
    std::ofstream(Flowers() + "/Noise.svg") << "\x01\x02 not a drawing \xff\xfe";
    std::ofstream(Flowers() + "/Empty.svg");
    std::ofstream(Flowers() + "/Page.svg") << "<?xml version=\"1.0\"?>\n<html><body>Hello</body></html>\n";
    std::ofstream(Flowers() + "/Noise.mivo") << "MIVO but not really a package";
    fs::create_symlink(Flowers() + "/Rose.svg", Flowers() + "/Linked Rose.svg");
    fs::create_symlink(Flowers() + "/Gone.svg", Flowers() + "/Nowhere.svg");
    fs::create_directory(m_Home.File("Elsewhere.svg"));
    fs::create_symlink(m_Home.File("Elsewhere.svg"), Flowers() + "/Folder Link.svg");

    CQV_MivoFileEntry* flowers = Folder("Flowers");
    ASSERT_NE(flowers, nullptr);
    Choose(flowers);
    const std::vector<std::string> listed{"Drawn.svg", "Linked Rose.svg", "Rose.svg", "Tulip.svg"};
    EXPECT_EQ(FileNames(flowers), listed);
    for (const CQV_MivoFileEntry* file : flowers->m_Files)
        EXPECT_EQ(file->m_nKind, FILEENTRY_SVG) << file->m_Path.GetPathString();
    // Read at once, and indexed, the same.
    Choose(Folder("Cards"));
    ASSERT_TRUE(m_pManager->LoadFolderFiles(flowers->m_Path, flowers, nullptr, nullptr));
    EXPECT_EQ(FileNames(flowers), listed);
    ASSERT_TRUE(Design()->Search(CQV_String("Noise")));
    mivora_test::WaitForSearchEnd(m_pManager.get());
    ASSERT_NE(m_pManager->m_pSearchResults, nullptr);
    EXPECT_TRUE(m_pManager->m_pSearchResults->m_Files.empty());
    EXPECT_TRUE(g_BoxTexts.empty());
}

// The two design sites' root folders are told apart in the tree.
TEST_F(OddFilesTest, TheTwoDesignSiteFoldersHaveNamesOfTheirOwn)
{
    ASSERT_TRUE(m_pManager->m_pSvgCutsFolder && m_pManager->m_pSvgCuts3DFolder);
    const std::string first = m_pManager->m_pSvgCutsFolder->m_Name.GetString();
    const std::string second = m_pManager->m_pSvgCuts3DFolder->m_Name.GetString();
    EXPECT_NE(first, second);
    const auto* context = Mivo_GetMainAppContext();
    EXPECT_EQ(first, context->folders[kMivo_FolderPartnerDownloads1].GetFilenameString(false));
    EXPECT_EQ(second, context->folders[kMivo_FolderPartnerDownloads2].GetFilenameString(false));
    // As the tree shows them, and still after its folders are read again.
    CQV_MivoControlMyLibraryTree* tree = Tree()->GetTreeControl();
    ASSERT_NE(tree->FindItemByFolder(m_pManager->m_pSvgCutsFolder), nullptr);
    Choose(m_pManager->m_pSvgCuts3DFolder);
    EXPECT_EQ(std::string(m_pManager->m_pSvgCuts3DFolder->m_Name.GetString()), second);
    EXPECT_EQ(std::string(m_pManager->m_pSvgCutsFolder->m_Name.GetString()), first);
}

// A design page whose worker is held in a read (a slow disk, a file that blocks): the
// user moves on at once and the worker, let go, ends on its own when the read returns.
class HeldReaderManager : public CQV_MivoMyLibraryManager_MyLibrary {
public:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool armed = false;  // reads are held only once armed: loading the library is not
        bool open = false;
        std::atomic<int> entered{0};
        std::atomic<int> ended{0};
    };
    HeldReaderManager() : CQV_MivoMyLibraryManager_MyLibrary(nullptr) {}
    DetachedMaker GetDetachedMaker() const override
    {
        return [gate = m_pGate, made = CQV_MivoMyLibraryManager_MyLibrary::GetDetachedMaker()](const CQV_Path& path) {
            std::unique_lock<std::mutex> lock(gate->mutex);
            if (!gate->armed) {
                lock.unlock();
                return made(path);
            }
            ++gate->entered;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
            lock.unlock();
            CQV_MivoFileEntry* entry = made(path);
            ++gate->ended;
            return entry;
        };
    }
    std::shared_ptr<Gate> m_pGate = std::make_shared<Gate>();
};

TEST_F(OddFilesTest, StoppingAReadingDoesNotWaitForAWorkerHeldInARead)
{
    HeldReaderManager manager;
    manager.m_pDatabasesOwner = m_pManager->m_pDatabasesOwner;
    ASSERT_TRUE(manager.Load());
    CQV_MivoFileEntry* flowers = FolderNamed(manager.m_pRoot, "Flowers");
    ASSERT_NE(flowers, nullptr);
    std::shared_ptr<HeldReaderManager::Gate> gate = manager.m_pGate;
    gate->armed = true;
    {
        Watchdog watchdog("stopping a reading whose worker is held");
        ASSERT_TRUE(manager.ReadFolderFilesInBackground(flowers->m_Path, flowers, nullptr));
        {
            std::unique_lock<std::mutex> lock(gate->mutex);
            ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->entered > 0; }));
        }
        manager.StopFolderReading();
        EXPECT_EQ(manager.GetFolderBeingRead(), nullptr);
        // Another folder is read at once meanwhile, by a new worker of its own.
        CQV_MivoFileEntry* cards = FolderNamed(manager.m_pRoot, "Cards");
        ASSERT_NE(cards, nullptr);
        ASSERT_TRUE(manager.ReadFolderFilesInBackground(cards->m_Path, cards, nullptr));
        manager.StopFolderReading();
    }
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    // Each held worker makes its one entry, finds the reading stopped and ends; nothing
    // it made reaches the folder.
    for (int i = 0; i < 2000 && gate->ended < gate->entered; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    EXPECT_EQ(gate->ended.load(), gate->entered.load());
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        usleep(5000);
    }
    EXPECT_TRUE(flowers->m_Files.empty());
}

} // namespace
