// The workspace in the real main window: the welcome view while no project is
// open, a new project drawn on the mat, and a project saved, closed and opened
// again through the (scripted) file panels.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

using mivora_test::ScriptedFileDialogs;
using mivora_test::ScriptedMessageBoxes;

namespace {

class MainWindowProjects : public mivora_test::AppStartupTest {
protected:
    static QWidget* WelcomeView(CQV_MivoWorkspaceUI* workspace)
    {
        CQV_Dialog* welcome = workspace->m_pWelcome;
        return welcome && welcome->GetDialogImpl() ? welcome->GetDialogImpl()->GetWidget() : nullptr;
    }
    // Distinct colours of the mat view as the screen shows it.
    static size_t MatColours(CQV_MivoWorkspaceDialog5* workspace)
    {
        QCoreApplication::processEvents();
        auto* view = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        return colours.size();
    }
};

TEST_F(MainWindowProjects, WelcomeNewSaveCloseOpen)
{
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    ScriptedFileDialogs panels;

    // No project: the welcome view covers the main view; the mat sits in its place.
    ASSERT_EQ(workspace->GetCurrentData(), nullptr);
    QWidget* welcome = WelcomeView(workspace);
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->size(), window->centralWidget()->size());
    auto* placeholder =
        static_cast<QWidget*>(workspace->GetDialogImpl()->GetNativeControl(QV_FourCC("uPgv"), nullptr));
    ASSERT_NE(workspace->GetMat()->GetViewBridge(), nullptr);
    auto* matView = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
    EXPECT_EQ(matView->parentWidget(), placeholder);

    // 'new ': the new project is on the mat, the welcome view gone.
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(workspace->GetCurrentData(), nullptr);
    EXPECT_EQ(workspace->m_pWelcome, nullptr);
    EXPECT_NE(window->windowTitle().toStdString().find("Untitled-1"), std::string::npos)
        << window->windowTitle().toStdString();
    EXPECT_TRUE(matView->isVisible());
    EXPECT_GT(matView->width(), 100);
    EXPECT_GE(MatColours(workspace), 3u);
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "main_window_new_project_offscreen.png";
    window->grab().save(QString::fromStdString(shot.string()));

    // A cancelled save panel writes nothing and keeps the project.
    const std::string saved = m_Home.path + "/Shapes.vesk5";
    panels.Queue({""});
    QV_SendMainMenuCommand(QV_FourCC("save"));
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(workspace->m_nSavePromptAnswer, QV_RESULT_NOT);

    // Saved through the panel (the name without extension becomes a project).
    panels.Queue({m_Home.path + "/Shapes"});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(workspace->m_nSavePromptAnswer, QV_RESULT_OK);
    ASSERT_EQ(panels.GetAsked().size(), 2u);
    const ScriptedFileDialogs::Asked& asked = panels.GetAsked().back();
    EXPECT_EQ(asked.mode, CQV_FileDialog::kModeSave);
    EXPECT_EQ(asked.filterNames.size(), 1u);
    EXPECT_NE(asked.folder.find("My Projects"), std::string::npos) << asked.folder;
    EXPECT_EQ(workspace->GetCurrentData()->m_FilePath.GetPathString(), saved);

    // Closed: no prompt for a saved project, the welcome view is back.
    QV_SendMainMenuCommand(QV_FourCC("clos"));
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(workspace->GetCurrentData(), nullptr);
    ASSERT_NE(WelcomeView(workspace), nullptr);
    EXPECT_TRUE(WelcomeView(workspace)->isVisible());

    // Opened again through the open panel, which offers every readable type first and
    // the project formats among its filters.
    panels.Queue({saved});
    QV_SendMainMenuCommand(QV_FourCC("open"));
    ASSERT_NE(workspace->GetCurrentData(), nullptr);
    EXPECT_EQ(workspace->GetCurrentData()->m_FilePath.GetPathString(), saved);
    EXPECT_EQ(workspace->m_pWelcome, nullptr);
    const ScriptedFileDialogs::Asked& opened = panels.GetAsked().back();
    EXPECT_EQ(opened.mode, CQV_FileDialog::kModeOpen);
    ASSERT_GE(opened.filterNames.size(), 2u);
    EXPECT_EQ(opened.filterNames.front(), "All Readable Files");
    EXPECT_NE(std::find(opened.filterNames.begin(), opened.filterNames.end(),
                        "Mivora Project (*.vesk, *.vesk2, *.vesk3, *.vesk4, *.vesk5)"),
              opened.filterNames.end());
    EXPECT_EQ(opened.filterNames.back(), "Singer (*.xxx)");
    EXPECT_GE(MatColours(workspace), 3u);

    // A cancelled open panel changes nothing.
    QV_SendMainMenuCommand(QV_FourCC("open"));
    EXPECT_EQ(workspace->GetCurrentData()->m_FilePath.GetPathString(), saved);
    EXPECT_EQ(boxes.GetCount(), 0u);
    app.RequestClose();
}

// The running program's Help > Language menu was empty, and its title kept a
// dangling separator with no project and never marked unsaved changes.
TEST_F(MainWindowProjects, LanguageMenuAndTitleOfTheRunningProgram)
{
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    ScriptedFileDialogs panels;

    QMenu* language = nullptr;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        if (menu->title().remove('&') == "Language")
            language = menu;
    ASSERT_NE(language, nullptr);
    // One item per language folder of the resources, under its own name.
    CQV_Path resources;
    ASSERT_TRUE(QV_GetBundlePath(&resources));
    const std::pair<const char*, const char*> folders[] = {
        {"de", "&Deutsch"}, {"en", "&English"}, {"es", "E&spañol"}, {"fr", "&Français"},
        {"it", "&Italiano"}, {"nl", "&Nederlands"}, {"pt-PT", "&Português"}, {"zh-Hans", "中文(&Z)"}};
    std::vector<std::string> expected;
    for (const auto& [folder, name] : folders)
        if (std::filesystem::is_directory(resources.GetPathString() + "/ui/" + folder))
            expected.push_back(name);
    std::vector<std::string> shown;
    for (QAction* action : language->actions()) {
        shown.push_back(action->text().toStdString());
        // No language was chosen: English is the current one.
        EXPECT_EQ(action->isChecked(), action->text() == "&English") << shown.back();
    }
    EXPECT_EQ(shown, expected);

    // The program's name alone with no project; the mark follows unsaved changes.
    EXPECT_EQ(window->windowTitle().toStdString(), "Mivora");
    QV_SendMainMenuCommand(QV_FourCC("new "));
    EXPECT_FALSE(window->isWindowModified());
    workspace->GetCurrentData()->SetMatSizeRaw(12000, 6000);
    workspace->AddUndoAction(workspace->NewUndoAction(4010, 0), 0);
    workspace->RefreshSelectionMenus();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().toStdString(), "Mivora - Untitled-1[*]");
    panels.Queue({m_Home.path + "/Marked"});
    QV_SendMainMenuCommand(QV_FourCC("save"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().toStdString(), "Mivora - Marked");
    app.RequestClose();
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
}

} // namespace
