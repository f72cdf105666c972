// The Layers section in the real main window under the offscreen platform: the
// mat's selection shows as the highlighted row, a click on a row selects its
// object on the mat, and a picture of the list for people to look at.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QAbstractButton>
#include <QImage>
#include <QMainWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

// Starts the whole application, builds a small page and checks that the list and the page's
// selection follow each other in both directions. Input goes in as Qt events sent to the list
// widget, and highlighting is read from the pixels of a grabbed image. The steps build on each
// other: the click leaves Label selected, the Delete key removes it, and the folder button then
// adds a new top object. Events are processed after each action so that its effects are in place
// before the checks.
class LayersMainWindow : public mivora_test::AppStartupTest {
protected:
    void TearDown() override
    {
        // The workspace pointer is dropped first, then the application is destroyed, and only then
        // does the base fixture clean up.
        workspace = nullptr;
        app.reset();
        mivora_test::AppStartupTest::TearDown();
    }
    void Mouse(QWidget* view, QEvent::Type type, QPoint at)
    {
        const QPointF local(at);
        // Qt's buttons argument gives the state after the event, so a release reports none while a
        // press reports the left button.
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    }

    // Declared before the application, which holds its address; members are destroyed in reverse
    // order, so the delegate outlives it.
    CQV_MivoAppDelegate delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
};

TEST_F(LayersMainWindow, RowsFollowTheSelectionAndAClickSelects)
{
    app = std::make_unique<QV_Application>(&delegate);
    app->DidFinishLaunching();
    // Launching goes on after the call above returns, so the workspace is asked for only once the
    // application is running.
    ASSERT_TRUE(WaitUntilRunning(*app));
    workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app->GetMainWindow());
    window->resize(1200, 800);
    window->show();
    // The command code has four characters, and the trailing blank is one of them.
    QV_SendMainMenuCommand(QV_FourCC("new "));
    QCoreApplication::processEvents();
    CQV_MivoPage* page = workspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);

    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->SetName(CQV_String("Flowers"));
    folder->m_Expanded = true;
    page->AddObject(folder, 0, nullptr);
    LayersTestShape(page, "Stem", folder, 0);
    CQV_MivoObject* petal = LayersTestShape(page, "Petal", folder, 2);
    CQV_MivoObject* label = LayersTestShape(page, "Label", nullptr, 6);
    page->m_Selection.Add(petal, false, true);
    // The selection was changed directly on the page, so the workspace is told by hand, and the
    // panel is refreshed to pick up the new objects.
    workspace->OnSelectionChanged(&page->m_Selection, true);
    workspace->RefreshLayersPanel(false);
    workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryLayers);
    QCoreApplication::processEvents();

    auto* section = dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(workspace->GetPropertiesUI()->GetLayers());
    ASSERT_NE(section, nullptr);
    auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Rows: Label, Flowers, Petal, Stem; Petal (row 2) is the highlighted one.
    QImage before = list->grab().toImage();
    // Guards the pixel reads below, which go down to y 68 in row 2.
    ASSERT_GE(before.height(), 3 * 32) << "the list is too low to show its rows";
    // The sample is taken four pixels below the row's top edge. The mask drops the alpha byte, so
    // only red, green and blue are compared.
    EXPECT_EQ(before.pixelColor(150, 2 * 32 + 4).rgb() & 0xffffff, 0xb5d5ffu);
    EXPECT_EQ(before.pixelColor(150, 0 * 32 + 4).rgb() & 0xffffff, 0xc8c8c8u);

    // A click on Label's name selects it alone.
    Mouse(list, QEvent::MouseButtonPress, QPoint(150, 16));
    Mouse(list, QEvent::MouseButtonRelease, QPoint(150, 16));
    // Petal was selected before, so a count of one shows that a plain click replaces the
    // selection.
    ASSERT_EQ(page->m_Selection.GetCount(), 1);
    EXPECT_EQ(page->m_Selection.m_Objects[0], label);
    QImage after = list->grab().toImage();
    EXPECT_EQ(after.pixelColor(150, 4).rgb() & 0xffffff, 0xb5d5ffu);

    // The environment variable chooses where the pictures go; without it they land in a folder
    // under the system's temporary directory.
    const char* dirEnv = std::getenv("MIVORA_TEST_SHOTS");
    const std::filesystem::path dir =
        dirEnv ? std::filesystem::path(dirEnv) : std::filesystem::temp_directory_path() / "mivora_sidebar_shots";
    std::filesystem::create_directories(dir);
    window->grab().save(QString::fromStdString((dir / "layers_main_window.png").string()));
    list->grab().save(QString::fromStdString((dir / "layers_list.png").string()));
    std::printf("layers pictures in %s\n", dir.string().c_str());

    // Delete typed in the list acts as on the mat: the selected object goes, as one step.
    const size_t layers = page->m_pRoot->m_Children.size();
    // The key goes straight to the list widget, so the test does not depend on which widget has
    // the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    QCoreApplication::processEvents();
    // Label sits at the top level, so its removal shows in the root's count; a nested object would
    // leave that count as it was.
    EXPECT_EQ(page->m_pRoot->m_Children.size(), layers - 1);
    EXPECT_EQ(page->m_Selection.GetCount(), 0);

    // The section's new-folder button puts "<Folder>" on top.
    QWidget* root = static_cast<QWidget*>(QV_GetDialogView(section));
    ASSERT_NE(root, nullptr);
    // The button is looked up by its four-character tag and not by an object name.
    auto* newFolder = qobject_cast<QAbstractButton*>(QV_FindTaggedWidget(root, QV_FourCC("bLfl")));
    ASSERT_NE(newFolder, nullptr);
    newFolder->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(page->m_pRoot->m_Children.empty());
    // Children are stored bottom first, so the last one is the top row.
    EXPECT_EQ(std::string(page->m_pRoot->m_Children.back()->m_Name.GetString()), "<Folder>");
}

} // namespace
