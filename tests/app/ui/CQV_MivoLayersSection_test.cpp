// The Layers section in the real main window under the offscreen platform: its
// menu button, enabled anew each time it opens, whose items run the layer
// commands; the scroll view and header over the list; pictures to look at.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

namespace {

class LayersSectionWindow : public mivora_test::AppStartupTest {
protected:
    void SetUp() override
    {
        mivora_test::AppStartupTest::SetUp();
        app = std::make_unique<QV_Application>(&delegate);
        app->DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(*app));
        workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
        ASSERT_NE(workspace, nullptr);
        window = static_cast<QMainWindow*>(app->GetMainWindow());
        window->resize(1200, 800);
        window->show();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        QCoreApplication::processEvents();
        page = workspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryLayers);
        QCoreApplication::processEvents();
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(workspace->GetPropertiesUI()->GetLayers());
        ASSERT_NE(section, nullptr);
        root = static_cast<QWidget*>(QV_GetDialogView(section));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        workspace = nullptr;
        app.reset();
        mivora_test::AppStartupTest::TearDown();
    }
    QMenu* LayersMenu()
    {
        auto* button = qobject_cast<QToolButton*>(QV_FindTaggedWidget(root, QV_FourCC("bMnu")));
        return button ? button->menu() : nullptr;
    }
    static QAction* Item(QMenu* menu, const char* code)
    {
        const uint64_t tag = (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
                             (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && QV_GetActionTag(a) == tag)
                return a;
        return nullptr;
    }
    static std::filesystem::path ShotDir()
    {
        const char* dirEnv = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir =
            dirEnv ? std::filesystem::path(dirEnv) : std::filesystem::temp_directory_path() / "mivora_sidebar_shots";
        std::filesystem::create_directories(dir);
        return dir;
    }

    CQV_MivoAppDelegate delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
    QMainWindow* window = nullptr;
    CQV_MivoPage* page = nullptr;
    CQV_MivoPropertiesSectionUI4Layers* section = nullptr;
    QWidget* root = nullptr;
};

TEST_F(LayersSectionWindow, MenuItemsAreEnabledAnewEachTimeItOpens)
{
    QMenu* menu = LayersMenu();
    ASSERT_NE(menu, nullptr) << "the section has no layers menu button";
    ASSERT_NE(section->GetMenuButton(), nullptr);
    const char* codes[] = {"mLyf", "mLyc", "mLyd", "mLxE", "mLy0", "mLy1", "mLy2", "mLy3", "mLsw",
                           "mLhd", "mLvt", "mLlk", "mLun", "mLlt", "mLyv", "mLyp"};
    for (const char* code : codes)
        EXPECT_NE(Item(menu, code), nullptr) << code;

    CQV_MivoObject* shape = LayersTestShape(page, "Leaf", nullptr, 0);
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(Item(menu, "mLyf")->isEnabled());
    EXPECT_TRUE(Item(menu, "mLsw")->isEnabled());
    EXPECT_FALSE(Item(menu, "mLyd")->isEnabled()) << "nothing is selected";
    EXPECT_FALSE(Item(menu, "mLyp")->isEnabled());

    // Selected now, with one page: the selection items open up, 'mLyv' stays off.
    page->m_Selection.Add(shape, false, true);
    Q_EMIT menu->aboutToShow();
    for (const char* code : {"mLyd", "mLyc", "mLy0", "mLy1", "mLy2", "mLy3", "mLyp"})
        EXPECT_TRUE(Item(menu, code)->isEnabled()) << code;
    EXPECT_FALSE(Item(menu, "mLyv")->isEnabled()) << "one page only";

    // Chosen items reach the workspace's handler and come back to the section.
    Item(menu, "mLyf")->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(page->m_pRoot->m_Children.empty());
    EXPECT_EQ(std::string(page->m_pRoot->m_Children.back()->m_Name.GetString()), "<Folder>");
    page->m_Selection.Clear();
    page->m_Selection.Add(shape, false, true);
    Item(menu, "mLhd")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shape->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0) << "hiding all clears the selection";
}

} // namespace
