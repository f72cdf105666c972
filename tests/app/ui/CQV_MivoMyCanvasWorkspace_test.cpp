// The My Canvas window as the document section's canvas button opens it through the
// workspace: the bar menu's Import Patterns item opens the pattern import window over
// it. Driven through the widgets under the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <string>

#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// A null root gives null, so the callers can pass a window that never appeared and test just the
// result.
QAbstractButton* FindButton(QWidget* root, const char* name)
{
    return root ? root->findChild<QAbstractButton*>(name) : nullptr;
}

// Each window blocks its caller in a modal event loop. The steps are therefore nested zero timers,
// each queued before the call that blocks, so that it runs inside the loop which that call starts.
TEST(MyCanvasWorkspace, BarMenuImportOpensThePatternImportWindowOverTheCanvasWindow)
{
    QV_TestQtApp();
    QV_LoadDefaultStringBundle();
    mivora_test::TestWorkspace workspace;
    ASSERT_NE(mivora_test::AddCurrentDocument(workspace), nullptr);

    QWidget* canvasWindow = nullptr;
    QWidget* importWindow = nullptr;
    QWidget* importOwner = nullptr;
    std::string importTitle;
    QTimer::singleShot(0, [&] {
        canvasWindow = QApplication::activeModalWidget();
        QAbstractButton* menuButton = FindButton(canvasWindow, "bMym");
        // Without the menu button the window is still rejected; otherwise ChooseCanvas would not
        // return and the test would hang instead of failing.
        if (!menuButton) {
            if (auto* dialog = qobject_cast<QDialog*>(canvasWindow))
                dialog->reject();
            return;
        }
        // The import window runs modally inside the menu choice: look at it from there.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* import = nullptr;
            // When no popup is up, the empty list makes the loop run zero times and import stays
            // null.
            for (QAction* action : menu ? menu->actions() : QList<QAction*>())
                if (action->text().startsWith("Import Patterns"))
                    import = action;
            if (menu)
                menu->close();
            // Queued before the trigger below, since triggering the import item does not return
            // until the import window is closed.
            QTimer::singleShot(0, [&] {
                importWindow = QApplication::activeModalWidget();
                importOwner = importWindow ? importWindow->parentWidget() : nullptr;
                importTitle = importWindow ? importWindow->windowTitle().toStdString() : "";
                if (QAbstractButton* cancel = FindButton(importWindow, "bCancel"))
                    cancel->click();
                else if (auto* dialog = qobject_cast<QDialog*>(importWindow))
                    dialog->reject();
                // The canvas window is closed in a further step of its own, after the import
                // window has been told to close. If its button is missing, reject ends it.
                QTimer::singleShot(0, [&] {
                    if (QAbstractButton* cancel = FindButton(canvasWindow, "bCancel"))
                        cancel->click();
                    else if (auto* dialog = qobject_cast<QDialog*>(canvasWindow))
                        dialog->reject();
                });
            });
            if (import)
                import->trigger();
        });
        // The click opens the menu, so the timer that inspects the popup had to be queued first.
        menuButton->click();
    });
    // Returns after the whole nested sequence has run. The pointers are compared afterwards but no
    // longer followed, because the windows may be gone by now.
    EXPECT_TRUE(workspace.m_PropertiesHost.ChooseCanvas());
    ASSERT_NE(canvasWindow, nullptr);
    ASSERT_NE(importWindow, nullptr);
    EXPECT_NE(importWindow, canvasWindow);
    EXPECT_EQ(importTitle, "Import Patterns");
    EXPECT_EQ(importOwner, canvasWindow);
}

} // namespace
