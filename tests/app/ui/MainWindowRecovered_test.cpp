// After a run that ended without closing its changed project, the next start of the
// main window offers the recovered project in the recovered documents window: the
// window lists every recovered project file of the recovery folder (a damaged one with
// words that say so, a stray text file not at all), a click reopens the project with
// the changes it had, and Remove All asks first and moves the files to the Trash.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/ui/CQV_MivoRecoveredDocsUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

namespace main_window_recovered {

namespace fs = std::filesystem;
using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = "CQVNS_MivoRecoveredDocsWindowController";
// A process number no system hands out: the run that left it has ended.
constexpr const char* kEndedRun = "4194303";

class MainWindowRecovered : public mivora_test::MainWindowDesignTest {
protected:
    static std::string AutoSaveRoot()
    {
        CQV_Path root;
        EXPECT_TRUE(QV_GetTempFilePath(&root, "ru", true));
        return root.GetPathString();
    }
    static std::string RecoveryFolder()
    {
        return Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery].GetPathString();
    }
    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // This run's document folders that hold an auto-save index.
    static std::vector<fs::path> AutoSavedFolders()
    {
        std::vector<fs::path> folders;
        std::error_code ec;
        for (const auto& doc : fs::directory_iterator(AutoSaveRoot() + "/" + std::to_string(::getpid()), ec))
            if (doc.is_directory())
                for (const auto& file : fs::directory_iterator(doc.path(), ec))
                    if (file.path().filename().string().rfind("_mivoauto_", 0) == 0)
                        folders.push_back(doc.path());
        return folders;
    }
    // What a killed run leaves: its document folders as they are on disk, under a
    // process that no longer runs.
    static void LeaveAsKilledRun(const std::vector<fs::path>& folders)
    {
        const fs::path ended = fs::path(AutoSaveRoot()) / kEndedRun;
        fs::create_directories(ended);
        std::ofstream(ended / "owner.pid") << kEndedRun;
        for (const fs::path& folder : folders)
            fs::copy(folder, ended / folder.filename(), fs::copy_options::recursive);
    }
    // Ends this run without closing anything and starts the program again, the steps
    // answering the windows its start opens.
    void StartAgain(WindowSteps& steps)
    {
        m_pApp.reset();
        m_pDelegate.reset();
        Mivo_DeleteDataList(nullptr);
        Mivo_GetAppSettings().SetDefaults();
        StartRunningApp();
        EXPECT_TRUE(PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 15000))
            << "waiting for: " << steps.Waiting();
        steps.Stop();
    }
    static CQV_MivoControlRecoveredDocsThumbs* Grid(QWidget* window)
    {
        QWidget* view = window ? window->findChild<QWidget*>("m_RecentNSView") : nullptr;
        auto* native = dynamic_cast<CQVNS_CPPControlView*>(view);
        return native ? dynamic_cast<CQV_MivoControlRecoveredDocsThumbs*>(native->GetCPPControl()) : nullptr;
    }
    static QPoint CellCentre(const CQV_MivoControlRecoveredDocsThumbs* grid, int64_t cell)
    {
        const int64_t c = cell % grid->GetColumns(), r = cell / grid->GetColumns();
        return QPoint(int(16 + 116 * c + 50), int(16 + 116 * r + 50));
    }
    static void Mouse(QWidget* window, QEvent::Type type, QPoint at)
    {
        QWidget* view = window->findChild<QWidget*>("m_RecentNSView");
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    static std::string Shown(QWidget* window)
    {
        auto* label = window->findChild<QLabel*>("m_staticRecentFilename");
        return label ? label->text().toStdString() : std::string("(no label)");
    }
    // The cell of the file with that name, -1 when not listed.
    static int64_t CellOf(const CQV_MivoControlRecoveredDocsThumbs* grid, const std::string& name)
    {
        for (long i = 0; i < grid->GetFiles().GetCount(); ++i)
            if (grid->GetFiles().GetAt(i)->GetFilenameString(false) == name)
                return i;
        return -1;
    }
    static void Shot(QWidget* window, const char* name)
    {
        const fs::path path = fs::read_symlink("/proc/self/exe").parent_path() / name;
        EXPECT_TRUE(window->grab().save(QString::fromStdString(path.string())));
    }
    static void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

// The run is ended with a changed project and its auto-save on disk; the next start
// offers it with a damaged recovery file beside it, and a click brings the project back
// as it was, still counted as changed.
TEST_F(MainWindowRecovered, AKilledRunsProjectIsOfferedAndReopensWithItsChanges)
{
    StartWithShapes(false);
    const std::string before = Design();
    ASSERT_FALSE(before.empty());
    std::vector<fs::path> saved;
    ASSERT_TRUE(PumpUntil([&] { return !(saved = AutoSavedFolders()).empty(); }, 10000))
        << "the changed project has an auto-save";
    LeaveAsKilledRun(saved);
    // Left by an earlier crash: a file cut short, and a note that is no project.
    fs::create_directories(RecoveryFolder());
    const std::string damaged = "2026_01_02_03_04_05";
    WriteText(RecoveryFolder() + "/" + damaged + ".vesk5", "<xml version=\"1.0\"><mivora version_major=\"3\"><mivo5_da");
    WriteText(RecoveryFolder() + "/notes.txt", "not a project");

    WindowSteps steps;
    std::string recovered;
    std::vector<std::string> hovered;
    int64_t listed = -1;
    steps.Add("recovered documents window", [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* window) {
        CQV_MivoControlRecoveredDocsThumbs* grid = Grid(window);
        ASSERT_NE(grid, nullptr);
        listed = grid->GetFiles().GetCount();
        for (long i = 0; i < grid->GetFiles().GetCount(); ++i)
            if (grid->GetFiles().GetAt(i)->GetFilenameString(true) != damaged)
                recovered = grid->GetFiles().GetAt(i)->GetFilenameString(false);
        for (const std::string& name : {damaged + ".vesk5", recovered}) {
            Mouse(window, QEvent::MouseMove, CellCentre(grid, CellOf(grid, name)));
            hovered.push_back(Shown(window));
        }
        Shot(window, "recovered_documents.png");
        const QPoint at = CellCentre(grid, CellOf(grid, recovered));
        Mouse(window, QEvent::MouseButtonPress, at);
        Mouse(window, QEvent::MouseButtonRelease, at);
    });
    StartAgain(steps);

    EXPECT_EQ(listed, 2) << "the project and the damaged file; not the note";
    ASSERT_FALSE(recovered.empty());
    ASSERT_EQ(hovered.size(), 2u);
    EXPECT_EQ(hovered[0], damaged + ": this file is damaged and may not open.");
    EXPECT_EQ(hovered[1], fs::path(recovered).stem().string());
    // Opened as the recovered copy: the changes are there and count as unsaved.
    ASSERT_TRUE(PumpUntil([&] { return Document() != nullptr; }, 10000));
    EXPECT_EQ(Design(), before);
    EXPECT_TRUE(Document()->m_UndoManager.IsChanged());
    EXPECT_TRUE(Document()->m_FilePath.GetPathString().empty()) << "saving asks where";
    EXPECT_TRUE(fs::exists(RecoveryFolder() + "/" + recovered)) << "kept until the project is saved";
    ExpectNoMessages();
}

// From the welcome window's Recover button: a damaged file opened tells so in words and
// opens nothing; Remove All answered No keeps the files, answered Yes moves them to the
// Trash and ends the window.
TEST_F(MainWindowRecovered, RecoverButtonDamagedFileAndRemoveAll)
{
    StartRunningApp();
    fs::create_directories(RecoveryFolder());
    const std::string good = RecoveryFolder() + "/2026_03_04_05_06_07.vesk5";
    fs::copy_file(MivoraTestPath("tests/fuzz/corpus/vesk/seed-bare.vesk5"), good);
    const std::string damaged = RecoveryFolder() + "/2026_03_04_05_06_08.vesk5";
    WriteText(damaged, "\x89PNG garbage, no project");
    auto* recover = m_pWindow->findChild<QPushButton*>("bRec");
    ASSERT_NE(recover, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return recover->isVisible(); }, 5000));
    ASSERT_TRUE(recover->isEnabled());

    {
        WindowSteps steps;
        steps.Add("window, damaged file clicked", [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* window) {
            CQV_MivoControlRecoveredDocsThumbs* grid = Grid(window);
            ASSERT_NE(grid, nullptr);
            Mouse(window, QEvent::MouseButtonPress, CellCentre(grid, CellOf(grid, "2026_03_04_05_06_08.vesk5")));
        });
        recover->click();
        ASSERT_TRUE(PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 15000));
        steps.Stop();
    }
    ASSERT_FALSE(m_Boxes.GetShown().empty()) << "the damaged file is refused in words";
    EXPECT_EQ(Document(), nullptr);
    m_Boxes.ClearShown();

    m_Boxes.Queue({QV_RESULT_NO, QV_RESULT_OK});
    int64_t afterNo = -1;
    {
        WindowSteps steps;
        steps.Add("window, Remove All twice", [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* window) {
            auto* remove = window->findChild<QPushButton*>("m_buttonRemoveAll");
            ASSERT_NE(remove, nullptr);
            ASSERT_TRUE(remove->isEnabled());
            remove->click();
            afterNo = int64_t(Names(RecoveryFolder()).size());
            Shot(window, "recovered_documents_two.png");
            remove->click();
        });
        recover->click();
        ASSERT_TRUE(PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 15000));
        steps.Stop();
    }
    EXPECT_EQ(afterNo, 2) << "No keeps them";
    ASSERT_EQ(m_Boxes.GetShown().size(), 2u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("Move all 2 recovered documents to the Trash?"), std::string::npos)
        << m_Boxes.GetShown()[0].text;
    EXPECT_TRUE(Names(RecoveryFolder()).empty());
    const std::vector<std::string> trashed = Names(m_Home.path + "/.local/share/Trash/files");
    EXPECT_EQ(trashed, (std::vector<std::string>{"2026_03_04_05_06_07.vesk5", "2026_03_04_05_06_08.vesk5"}));
    EXPECT_EQ(VisibleWindowNamed(kWindow), nullptr);
}

} // namespace main_window_recovered
