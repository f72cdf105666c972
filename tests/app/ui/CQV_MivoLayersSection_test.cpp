// The Layers section in the real main window under the offscreen platform: its
// menu button, enabled anew each time it opens, whose items run the layer
// commands; the scroll view and header over the list; pictures to look at.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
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

TEST_F(LayersSectionWindow, TheListScrollsByRowsUnderItsHeader)
{
    std::vector<CQV_MivoObject*> shapes;
    for (int i = 0; i < 40; ++i)
        shapes.push_back(LayersTestShape(page, ("Shape " + std::to_string(i)).c_str(), nullptr, i % 8));
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();

    auto* list = static_cast<QWidget*>(section->m_List.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_ScrollView.GetNativeHandle()));
    ASSERT_NE(area, nullptr) << "the list has no scroll view";
    EXPECT_EQ(area->widget(), list);
    QWidget* viewport = area->viewport();
    const int fit = viewport->height() / 32;
    ASSERT_GE(fit, 2) << "the list is too low to show rows";
    // One scroll step is one row: the range is the rows that do not fit.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 40 - fit);

    area->verticalScrollBar()->setValue(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->GetFirstVisibleRow(), 10);
    EXPECT_EQ(section->m_List.GetFirstVisibleRow(), 10);
    // Rows run front first: row 10 is the eleventh from the last added.
    CQV_MivoObject* top = shapes[size_t(39 - 10)];
    EXPECT_EQ(section->m_List.GetRowObject(10), top);
    const QImage shown = viewport->grab().toImage();
    EXPECT_EQ(shown.pixelColor(150, 4).rgb() & 0xffffff, 0xc8c8c8u);

    // A click at the top of the visible part selects the row shown there.
    const QPointF at(150, 10 + 16);
    QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    QCoreApplication::processEvents();
    ASSERT_EQ(page->m_Selection.GetCount(), 1);
    EXPECT_EQ(page->m_Selection.m_Objects[0], top);
    EXPECT_EQ(viewport->grab().toImage().pixelColor(150, 4).rgb() & 0xffffff, 0xb5d5ffu);

    // The header strip over the list: its upper half is the darker grey.
    auto* header = static_cast<QWidget*>(section->m_Header.GetNativeHandle());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    const QImage strip = header->grab().toImage();
    ASSERT_GE(strip.height(), 8);
    EXPECT_EQ(strip.pixelColor(100, 3).rgb() & 0xffffff, 0x878787u);
    EXPECT_EQ(strip.pixelColor(150, strip.height() - 3).rgb() & 0xffffff, 0x969696u);

    const std::filesystem::path dir = ShotDir();
    root->grab().save(QString::fromStdString((dir / "layers_section_scrolled.png").string()));
    std::printf("layers pictures in %s\n", dir.string().c_str());

    // Fewer rows afterwards: the list goes back so that its last rows show.
    for (int i = 0; i < 35; ++i) {
        CQV_MivoObject* gone = shapes[size_t(i)];
        page->m_Selection.Clear();
        gone->RemoveFromParent();
        delete gone;
    }
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->GetFirstVisibleRow(), std::max(0, 5 - fit));
}

TEST_F(LayersSectionWindow, ToolKeysTypedInTheListReachTheMat)
{
    LayersTestShape(page, "Leaf", nullptr, 0);
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    auto* list = static_cast<QWidget*>(section->m_List.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    CQV_MivoData* document = workspace->GetCurrentData();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->m_ToolData.m_nTool, int(CQV_MivoToolData::Hand));
    // 'h' is no key of the character handler: it goes on as a tool key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    QApplication::sendEvent(list, &press);
    QCoreApplication::processEvents();
    EXPECT_EQ(document->m_ToolData.m_nTool, int(CQV_MivoToolData::Hand));
}

} // namespace
