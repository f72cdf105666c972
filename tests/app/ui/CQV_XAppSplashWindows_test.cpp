/*
 * Runs the splash screen and the about box as real Qt windows and checks what they paint and how
 * they end. Each test first points the resource folder at its pictures and layouts, then fills the
 * settings and loads the dialog by its controller's name; WindowControllerOf leads from the dialog
 * to the widgets. The about box runs modally, so its tests queue their action on a timer before
 * calling DoModal.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "app/bridges/CQVNS_MivoXAppWindowControllers.h"
#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "tests/support/TestResourceFolder.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_XAppWindowControllers.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

std::string SourceResources()
{
    const std::string data = MIVORA_TEST_DATA;
    // Cuts at the last "/tests/", so "/src/tests/data" gives "/src/resources".
    return data.substr(0, data.rfind("/tests/")) + "/resources";
}

using ResourceFolder = mivora_test::ResourceFolderScope;

int Brightness(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    // Ranges from 0 for black to 765 for white; the point must lie inside the image.
    return qRed(p) + qGreen(p) + qBlue(p);
}

// The darkest pixel of a rectangle of the image.
int Darkest(const QImage& image, const QRect& area)
{
    // Starts at white, 3 x 255, which is also the answer for an empty rectangle. QRect's bottom
    // and right are the last row and column inside it, hence the <= in the loops.
    int darkest = 765;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, Brightness(image, x, y));
    return darkest;
}

CQVNS_WindowController* WindowControllerOf(CQV_Dialog& dialog)
{
    // The dialog must be loaded by now, since its implementation is used unchecked. The cast gives
    // null for a controller of another type.
    return dynamic_cast<CQVNS_WindowController*>(dialog.GetDialogImpl()->GetController());
}

TEST(SplashWindow, ShowsThePictureAndTheMessage)
{
    QV_TestQtApp();
    ResourceFolder resources(SourceResources());
    CQV_XAppSplashScreenSettings settings;
    settings.nMajorVersion = 3;
    settings.nMinorVersion = 3;
    settings.nMessageBandCenter = 200;
    settings.strImageName = "splash_pexa.png";
    CQV_XAppSplashScreen splash(settings);
    ASSERT_TRUE(splash.LoadDialog(QV_GetAppInstance(), "CQVNS_MivoSplashScreenWindowController", nullptr, 0));
    auto* controller = dynamic_cast<CQVNS_MivoSplashScreenWindowController*>(WindowControllerOf(splash));
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->m_staticMessage, nullptr);
    // The label already reads this before the test has set any message.
    EXPECT_EQ(controller->m_staticMessage->text().toStdString(), "loading");
    EXPECT_TRUE(controller->GetWindow()->windowFlags() & Qt::FramelessWindowHint);
    splash.ShowWindow(true);
    splash.SetMessage("Reading the font list");
    EXPECT_EQ(controller->m_staticMessage->text().toStdString(), "Reading the font list");

    const QImage shot = controller->GetWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir::currentPath() + "/splash_window.png");
    ASSERT_GE(shot.width(), 480);
    ASSERT_GE(shot.height(), 290);
    // The picture at the top left: a pixel of the composed picture shows unchanged.
    cairo_surface_t* surface = splash.GetContext().CreateCGImage();
    // This QImage only borrows cairo's pixels, so the deep copy has to be made before the surface
    // is destroyed.
    const QImage composed = QImage(cairo_image_surface_get_data(surface), 480, 280,
                                   cairo_image_surface_get_stride(surface), QImage::Format_RGB32)
                                .copy();
    cairo_surface_destroy(surface);
    // The mask leaves out the top byte, so only the colours are compared.
    EXPECT_EQ(shot.pixel(240, 140) & 0xFFFFFF, composed.pixel(240, 140) & 0xFFFFFF);
    // The version line is dark on the picture, and the message line under it too.
    EXPECT_LT(Darkest(shot, QRect(10, 10, 80, 12)), 200);
    // The picture fills rows 0 to 279; this rectangle runs from row 281 to the last but one, so
    // dark pixels here come from the message and not from the picture.
    EXPECT_LT(Darkest(shot, QRect(0, 281, shot.width(), shot.height() - 282)), 200);
    EXPECT_GT(Brightness(shot, 2, shot.height() - 2), 600) << "the band under the picture is white";
}

TEST(SplashWindow, MessagesToAWindowThatIsGoneAreDropped)
{
    QV_TestQtApp();
    ResourceFolder resources(SourceResources());
    CQV_XAppSplashScreenSettings settings;
    settings.strImageName = "splash_pexa.png";
    CQV_XAppSplashScreen splash(settings);
    // Never loaded: nothing to show it in.
    splash.SetMessage("nobody sees this");
    EXPECT_EQ(splash.GetMessage(), "nobody sees this");
    ASSERT_TRUE(splash.LoadDialog(QV_GetAppInstance(), "CQVNS_MivoSplashScreenWindowController", nullptr, 0));
    // Only the window is deleted while the splash object lives on. SetMessage must cope with that,
    // and a direct send must report false.
    delete WindowControllerOf(splash)->GetWindow();
    splash.SetMessage("window gone");
    EXPECT_FALSE(QV_SendMessage(&splash, "window gone"));
}

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        // A 600 x 300 picture beside the about box's layout.
        const QString root = QString::fromStdString(m_Folder.path);
        QDir().mkpath(root + "/ui/en");
        QDir().mkpath(root + "/strings");
        // The resource folder will be this temporary one, so the layout has to be copied in beside
        // the picture.
        QFile::copy(QString::fromStdString(SourceResources() + "/ui/en/CQVNS_MivoAboutBoxWindowController.ui"),
                    root + "/ui/en/CQVNS_MivoAboutBoxWindowController.ui");
        QImage picture(600, 300, QImage::Format_RGB32);
        // A plain fill of brightness 200 + 220 + 255 = 675, which the darkness limits in the tests
        // are measured against.
        picture.fill(QColor(200, 220, 255));
        ASSERT_TRUE(picture.save(root + "/wide.png"));
        m_Settings.nMajorVersion = 3;
        m_Settings.nMinorVersion = 3;
        m_Settings.nTextYOffset = 20;
        m_Settings.strImageName = "wide.png";
    }

    // As a fixture member the folder outlasts the ResourceFolder that each test opens on it as a
    // local.
    mivora_test::TempDir m_Folder;
    CQV_XAppAboutBoxSettings m_Settings;
};

TEST_F(AboutWindow, PictureFitsTheWindowAndAClickEndsTheRun)
{
    ResourceFolder resources(m_Folder.path);
    CQV_XAppAboutBox about(m_Settings);
    QImage shown;
    // DoModal blocks until the box ends, so this is queued first and runs inside its event loop.
    // The captured references stay valid because DoModal returns before the locals go.
    QTimer::singleShot(0, [&] {
        auto* controller = dynamic_cast<CQVNS_XAppAboutBoxWindowController*>(WindowControllerOf(about));
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->m_imageView, nullptr);
        // The picture is taken before the press, which ends the run.
        shown = controller->m_imageView->pixmap().toImage();
        QLabel* view = controller->m_imageView;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    });
    const int64_t code = about.DoModal(QV_GetAppInstance(), "CQVNS_MivoAboutBoxWindowController", nullptr, 0, nullptr);
    EXPECT_EQ(code, static_cast<int64_t>(QV_RESULT_OK));
    long w = 0, h = 0;
    about.GetContext().GetSize(&w, &h);
    // The 600 x 300 picture is scaled to a width of 400, and keeping its proportions gives a
    // height of 200.
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
    ASSERT_EQ(shown.size(), QSize(400, 200));
    // The version baseline lies 20 pixels below the top edge: text just above it, none far below.
    const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
    // Rows 11 to 19, just above the baseline, must hold something well below the fill's 675; rows
    // 80 to 179 must stay above 600, so no text reaches them.
    EXPECT_LT(Darkest(rgb, QRect(10, 11, 80, 9)), 400);
    EXPECT_GT(Darkest(rgb, QRect(10, 80, 200, 100)), 600);
}

TEST_F(AboutWindow, ClosingEndsTheRunWithOk)
{
    ResourceFolder resources(m_Folder.path);
    CQV_XAppAboutBox about(m_Settings);
    // Closing the window without a click must end the modal run with the same OK code.
    QTimer::singleShot(0, [&] { WindowControllerOf(about)->GetWindow()->close(); });
    EXPECT_EQ(about.DoModal(QV_GetAppInstance(), "CQVNS_MivoAboutBoxWindowController", nullptr, 0, nullptr),
              static_cast<int64_t>(QV_RESULT_OK));
}

} // namespace
