// The program's start and end as the desktop drives them: files given on the command
// line open after the main window shows, in their order (drawings join the current
// page, projects open as projects); a second start
// hands its file to the running window; closing asks about each changed project and
// keeps the window until the last answer, after which the preferences are written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_startup {

using mivora_test::PumpUntil;

// Notes for each file handed over whether the main window was on screen then.
class WatchingDelegate : public CQV_MivoAppDelegate {
public:
    void OpenFile(const CQV_Path& path) override
    {
        auto* window = static_cast<QWidget*>(m_pApp ? m_pApp->GetMainWindow() : nullptr);
        m_Opened.push_back(std::filesystem::path(path.GetPathString()).filename().string() +
                           (window && window->isVisible() ? "" : " (before the window)"));
        CQV_MivoAppDelegate::OpenFile(path);
    }

    QV_Application* m_pApp = nullptr;
    std::vector<std::string> m_Opened;
};

class MainWindowStartup : public mivora_test::MainWindowDesignTest {
protected:
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_Home.path + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // A drawing of one rectangle, `width` user units wide.
    std::string Drawing(const char* name, int width, const char* colour)
    {
        return Write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"" + std::to_string(width) +
                               "\" height=\"36\" fill=\"" + colour + "\"/></svg>");
    }
    // The width in inches of each object on the current page, bottom first.
    std::vector<double> Widths() const
    {
        std::vector<double> widths;
        if (Page())
            for (const CQV_MivoObject* child : Page()->m_pRoot->m_Children)
                widths.push_back((child->m_Bounds.right - child->m_Bounds.left) / 96.0);
        return widths;
    }
    // Starts as the program does, with these files given before launching.
    void StartWith(const std::vector<CQV_Path>& files)
    {
        m_pWatching = new WatchingDelegate;
        m_pDelegate.reset(m_pWatching);
        m_pApp = std::make_unique<QV_Application>(m_pDelegate.get());
        m_pWatching->m_pApp = m_pApp.get();
        m_pApp->OpenFiles(files);
        EXPECT_TRUE(m_pWatching->m_Opened.empty()) << "nothing opens before the workspace runs";
        m_pApp->DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(*m_pApp));
        m_pWorkspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(m_pDelegate->GetWorkspace());
        ASSERT_NE(m_pWorkspace, nullptr);
        m_pWindow = static_cast<QMainWindow*>(m_pApp->GetMainWindow());
    }
    std::vector<std::string> OpenDocuments() const
    {
        std::vector<std::string> names;
        CQV_MivoDataList* list = m_pWorkspace->GetDataList();
        for (int64_t i = 0; list && i < list->GetDocumentCount(); ++i) {
            const std::string path = list->GetDocument(i)->m_FilePath.GetPathString();
            names.push_back(path.empty() ? "(new)" : std::filesystem::path(path).filename().string());
        }
        return names;
    }

    WatchingDelegate* m_pWatching = nullptr;
};

// Two drawings, a project and a drawing named in capitals, given at once: after the main
// window shows they open in that order; the two ".svg" drawings join one page, the
// project opens as a project of its own and the ".SVG" drawing joins its page.
TEST_F(MainWindowStartup, GivenFilesOpenInOrderAfterTheMainWindowShows)
{
    const std::string first = Drawing("first.svg", 144, "#c00000");
    const std::string second = Drawing("second.svg", 72, "#0000c0");
    const std::string project = m_Home.path + "/kept.vesk5";
    std::filesystem::copy_file(MivoraTestPath("tests/fuzz/corpus/vesk/seed-bare.vesk5"), project);
    const std::string capitals = Drawing("CAPITALS.SVG", 216, "#00c000");
    StartWith({CQV_Path(first.c_str()), CQV_Path(second.c_str()), CQV_Path(project.c_str()),
               CQV_Path(capitals.c_str())});
    ASSERT_TRUE(PumpUntil([&] { return OpenDocuments().size() == 2 && Widths().size() == 3; }, 10000));
    EXPECT_EQ(m_pWatching->m_Opened,
              (std::vector<std::string>{"first.svg", "second.svg", "kept.vesk5", "CAPITALS.SVG"}));
    EXPECT_EQ(OpenDocuments(), (std::vector<std::string>{"(new)", "kept.vesk5"}));
    // The drawing in capitals joined the project opened before it.
    EXPECT_NEAR(Widths().back(), 3.0, 1e-6);
    ExpectNoMessages();

    // The first document holds both imported drawings, the first below the second.
    m_pWorkspace->GetDataList()->SetCurrentDocument(0);
    m_pWorkspace->ShowCurrentDocument(2);
    const std::vector<double> widths = Widths();
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 2.0, 1e-6);
    EXPECT_NEAR(widths[1], 1.0, 1e-6);
}

// A second start with a file, while the program runs, hands it over: the running window
// imports it. One without files only brings the window forward; with nothing listening
// the hand-over fails, and the second start would run on its own.
TEST_F(MainWindowStartup, ASecondStartHandsItsFileToTheRunningWindow)
{
    StartWith({});
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    const CQV_Path socket((m_Home.path + "/instance.socket").c_str());
    ASSERT_TRUE(m_pApp->ListenForOtherStarts(socket));
    const std::string drawing = Drawing("handed.svg", 288, "#c00000");

    bool sent = false;
    std::thread second([&] { sent = QV_PassToRunningInstance(socket, {CQV_Path(drawing.c_str())}); });
    const bool imported = PumpUntil([&] { return Widths().size() == 1; }, 10000);
    second.join();
    EXPECT_TRUE(sent);
    ASSERT_TRUE(imported);
    EXPECT_NEAR(Widths()[0], 4.0, 1e-6);
    EXPECT_EQ(m_pWatching->m_Opened, (std::vector<std::string>{"handed.svg"}));

    bool raised = false;
    std::thread bare([&] { raised = QV_PassToRunningInstance(socket, {}); });
    PumpUntil([&] { return false; }, 300);
    bare.join();
    EXPECT_TRUE(raised);
    EXPECT_EQ(m_pWatching->m_Opened.size(), 1u) << "a start without files opens nothing";

    EXPECT_FALSE(QV_PassToRunningInstance(CQV_Path((m_Home.path + "/none.socket").c_str()), {}));
    // The program's own socket lies in the user's private runtime folder.
    const std::string own = QV_InstanceSocketPath().GetPathString();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(own.rfind(std::string(runtime) + "/mivora", 0), 0u) << own;
    ExpectNoMessages();
}

// Closing the window with two changed projects asks about each; Cancel at the first
// keeps the window and both projects and writes nothing; answering both with Don't Save
// closes it, and only then are the preferences written.
TEST_F(MainWindowStartup, ClosingAsksAboutEachChangedProjectBeforeThePreferencesAreWritten)
{
    StartWith({});
    for (int i = 0; i < 2; ++i) {
        Send("new ");
        ASSERT_NE(Page(), nullptr);
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
        shape->RecomputeBounds();
        Page()->AddObject(shape, 0, nullptr);
        Document()->m_UndoManager.SetSaved(false);
    }
    ASSERT_EQ(OpenDocuments().size(), 2u);
    Mivo_GetAppSettings().m_nSvgDpi = 3;
    auto stored = [] {
        CQV_MivoAppSettings read;
        Mivo_LoadSettings(&read);
        return read.m_nSvgDpi;
    };
    ASSERT_EQ(stored(), 0);

    m_Boxes.Queue({QV_RESULT_NOT});
    EXPECT_FALSE(m_pApp->RequestClose());
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_EQ(OpenDocuments().size(), 2u);
    EXPECT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(stored(), 0) << "nothing written while a project is open";

    m_Boxes.ClearShown();
    m_Boxes.Queue({QV_RESULT_NO, QV_RESULT_NO});
    EXPECT_TRUE(m_pApp->RequestClose());
    EXPECT_EQ(m_Boxes.GetCount(), 2u) << "one question for each project";
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(stored(), 3) << "the preferences are written after the last answer";
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
}

} // namespace main_window_startup
