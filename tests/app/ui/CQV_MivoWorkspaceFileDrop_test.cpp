// Files dropped on the real main window reach the workspace's import dispatch.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

class MainWindowFileDrop : public mivora_test::AppStartupTest {
protected:
    // Drag enter, then drop, of the files on the widget; answers whether the drop was taken.
    static bool DropFiles(QWidget* pTarget, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(pTarget->width() / 2, pTarget->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &drop);
        return drop.isAccepted();
    }
};

TEST_F(MainWindowFileDrop, DroppedFilesAreImportedOrRefused)
{
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    QV_SendMainMenuCommand(QV_FourCC("new "));
    CQV_MivoPage* page = workspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);

    const QUrl svg = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/shapes.svg"));
    const QUrl eps = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/eps/cairo_shapes.eps"));
    ASSERT_TRUE(DropFiles(window->centralWidget(), {svg, eps}));
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(boxes.GetCount(), 0u);

    // A file of no kind the program reads: a message, and the page as it was.
    const QUrl other = QUrl::fromLocalFile(MivoraTestPath("tests/app/ui/data/TestMainMenu.xml"));
    EXPECT_TRUE(DropFiles(window->centralWidget(), {other}));
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(boxes.GetCount(), 1u);

    // Text without files is not taken.
    QMimeData text;
    text.setText("hello");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->centralWidget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
