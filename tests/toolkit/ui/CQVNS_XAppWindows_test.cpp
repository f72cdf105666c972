/*
 * Takes a splash dialog through three states: no window, a window with both outlets, and a deleted
 * window. Sending a picture or message returns true only in the middle state, and the labels then
 * show what was sent. The controller needs its window first, then the dialog, and then
 * WindowDidLoad.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_XAppWindowControllers.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_XAppWindows.h"

namespace {

// A splash window built in code with the two outlets a layout would hold.
CQVNS_DialogWindow* SplashWindow()
{
    // The object names match the controller's outlet fields. The labels have the window as parent,
    // so deleting it deletes them too.
    auto* window = new CQVNS_DialogWindow;
    auto* layout = new QVBoxLayout(window);
    auto* image = new QLabel(window);
    image->setObjectName("m_imageView");
    auto* message = new QLabel(window);
    message->setObjectName("m_staticMessage");
    layout->addWidget(image);
    layout->addWidget(message);
    return window;
}

TEST(XAppWindows, PictureAndMessageReachTheOutlets)
{
    QV_TestApp();
    CQV_Dialog dialog;
    QV_InstallSplashScreenWindow(&dialog);
    CQV_GfxContext picture;
    ASSERT_TRUE(picture.Create(120, 80, 32));
    // No window yet: both are dropped.
    EXPECT_FALSE(QV_SendBgImage(&dialog, picture));
    EXPECT_FALSE(QV_SendMessage(&dialog, "early"));

    auto* controller = new CQVNS_XAppSplashScreenWindowController;
    controller->InitWithWindow(SplashWindow());
    ASSERT_TRUE(dialog.SetController(controller));
    controller->WindowDidLoad();
    ASSERT_NE(controller->m_imageView, nullptr);
    ASSERT_NE(controller->m_staticMessage, nullptr);
    EXPECT_TRUE(QV_SendBgImage(&dialog, picture));
    EXPECT_EQ(controller->m_imageView->pixmap().size(), QSize(120, 80));
    EXPECT_TRUE(QV_SendMessage(&dialog, "Loading fonts"));
    EXPECT_EQ(controller->m_staticMessage->text().toStdString(), "Loading fonts");
    // The controller outlives its window here. The next send must notice that the label is gone
    // and answer false, not write to it.
    delete controller->GetWindow();
    EXPECT_FALSE(QV_SendMessage(&dialog, "window gone"));
    delete controller;
}

TEST(XAppWindows, AboutBoxTakesNoMessage)
{
    QV_TestApp();
    CQV_Dialog dialog;
    QV_InstallAboutBoxWindow(&dialog);
    EXPECT_FALSE(QV_SendMessage(&dialog, "not for the about box"));
}

} // namespace
