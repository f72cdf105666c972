// The cut preview in the real main window on an X server (Xvfb in the tests), driven
// by xdotool as a user drives it: the quick bar's Preview button shows the preview and
// its options window; the tools panel and the footer ignore clicks meanwhile;
// unticking Cut takes the cut lines off the mat at once; Done gives the panels back;
// and the next preview opens its window where the last one was left. Pictures of the
// screen during and after the preview are left where MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoToolData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoPreviewOptionsDialog4.h"
#include "tests/app/ui/MatShot_p.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

class PreviewX : public mivora_test::MatWindowXTest {
protected:
    // "mousemove" to the middle of a widget, in its window's pixels, then a click.
    static std::string ClickOn(QWidget* w) { return ClickOn(w, w->rect().center()); }
    static std::string ClickOn(QWidget* w, QPoint at)
    {
        QWidget* window = w->window();
        const QPoint p = w->mapTo(window, at);
        return " mousemove --sync --window " + std::to_string(window->winId()) + " " + std::to_string(p.x()) + " " +
               std::to_string(p.y()) + " click 1";
    }
    QWidget* Panel(const char* pName) const { return m_pWindow->findChild<QWidget*>(pName); }
    QWidget* OptionsWindow() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(CQV_MivoPreviewOptionsDialog4::kController))
                return w;
        return nullptr;
    }
    static void ShootScreen(const char* pName)
    {
        QCoreApplication::processEvents();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        if (folder)
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromUtf8((std::string(folder) + "/" + pName).c_str()));
    }
    // Pixels of the square at (1, 1) inch, 2 inches wide, that changed between two copies
    // of the mat's offscreen layer.
    int SquareChange(const mivora_test::Shot& a, const mivora_test::Shot& b) const
    {
        double l = 0, t = 0, r = 0, bt = 0;
        m_pMat->DocumentToView(&l, &t, 1, 1);
        m_pMat->DocumentToView(&r, &bt, 3, 3);
        return mivora_test::ChangedPixels(a, b, long(l) - 3, long(t) - 3, long(r) + 3, long(bt) + 3);
    }
};

TEST_F(PreviewX, PreviewButtonOptionsWindowAndDone)
{
    Start();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bShowPreviewCut = true;
    s.m_bShowPreviewPrint = false;
    s.m_nPreviewWindowX = s.m_nPreviewWindowY = -1;
    mivora_test::AddSquare(m_pPage, 1, 1, 2, 2);
    m_pMat->UpdateView(0);
    Pump(100);
    const mivora_test::Shot editing = mivora_test::Take(m_pMat->GetOffscreenLayer());

    // The quick bar's Preview button.
    QWidget* preview = Panel("m_buttonPreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    ASSERT_TRUE(X(ClickOn(preview)));
    Pump(300);
    ASSERT_TRUE(m_pMat->IsCutPreview());
    QWidget* options = OptionsWindow();
    ASSERT_NE(options, nullptr);
    ShootScreen("preview_x_during.png");
    // What the view shows is the preview: the square's outline without its fill.
    const mivora_test::Shot shown = mivora_test::Take(m_pMat->GetOffscreenLayer());
    const mivora_test::Shot previewLayer = mivora_test::Take(m_pMat->GetPreviewLayer());
    EXPECT_EQ(mivora_test::ChangedPixels(previewLayer, shown, 40, 40, shown.width - 100, shown.height - 70), 0);
    EXPECT_GT(SquareChange(editing, shown), 1000);

    // The tools panel and the footer ignore clicks while the preview is on.
    const int32_t tool = m_pMat->GetToolId();
    QWidget* rectangle = Panel("m_ViewTools")->findChild<QPushButton*>("m_buttonShapeRect");
    ASSERT_NE(rectangle, nullptr);
    ASSERT_TRUE(X(ClickOn(rectangle)));
    EXPECT_EQ(m_pMat->GetToolId(), tool);
    EXPECT_TRUE(m_pMat->IsCutPreview());
    QComboBox* footerBox = nullptr;
    for (QComboBox* box : Panel("m_ViewFooter")->findChildren<QComboBox*>())
        if (box->isVisible())
            footerBox = box;
    ASSERT_NE(footerBox, nullptr);
    ASSERT_TRUE(X(ClickOn(footerBox)));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(m_pMat->IsCutPreview());

    // Unticking Cut takes the cut lines off at once, without Done.
    auto* cut = options->findChild<QCheckBox*>("cShc");
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->isChecked());
    // On its box: a check box takes clicks on its box and words only.
    ASSERT_TRUE(X(ClickOn(cut, QPoint(8, cut->height() / 2))));
    EXPECT_FALSE(cut->isChecked());
    EXPECT_FALSE(s.m_bShowPreviewCut);
    const mivora_test::Shot unticked = mivora_test::Take(m_pMat->GetOffscreenLayer());
    EXPECT_GT(SquareChange(shown, unticked), 200);
    ShootScreen("preview_x_no_cut.png");

    // The window moved aside, then Done: the panels come back and take clicks again.
    ASSERT_TRUE(X("windowmove --sync " + std::to_string(options->winId()) + " 700 420"));
    Pump(200);
    QWidget* done = options->findChild<QPushButton*>("bOk");
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(X(ClickOn(done)));
    Pump(200);
    EXPECT_FALSE(m_pMat->IsCutPreview());
    EXPECT_EQ(OptionsWindow(), nullptr);
    EXPECT_EQ(m_pWorkspace->GetPreviewOptionsDialog(), nullptr);
    EXPECT_TRUE(Panel("m_ViewTools")->isEnabled());
    EXPECT_TRUE(Panel("m_ViewFooter")->isEnabled());
    EXPECT_EQ(s.m_nPreviewWindowX, 700);
    EXPECT_EQ(s.m_nPreviewWindowY, 420);
    const mivora_test::Shot after = mivora_test::Take(m_pMat->GetOffscreenLayer());
    EXPECT_EQ(SquareChange(editing, after), 0);
    ShootScreen("preview_x_after.png");
    ASSERT_TRUE(X(ClickOn(rectangle)));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::ShapeRect);

    // The next preview opens its window where it was left.
    s.m_bShowPreviewCut = true;
    ASSERT_TRUE(X(ClickOn(preview)));
    Pump(300);
    options = OptionsWindow();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->geometry().x(), 700);
    EXPECT_EQ(options->geometry().y(), 420);
    ShootScreen("preview_x_again.png");
    ASSERT_TRUE(X(ClickOn(options->findChild<QPushButton*>("bOk"))));
    EXPECT_FALSE(m_pMat->IsCutPreview());
}

// The preview's outlines are hairlines of the screen at every zoom: the widest run of
// the cut colour across a square's left side stays within two pixels, and so does the
// faint line of a welded square's side that the weld leaves inside.
TEST_F(PreviewX, OutlinesStayHairlinesAtEveryZoom)
{
    Start();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bShowPreviewCut = true;
    s.m_bShowPreviewPrint = false;
    CQV_MivoObject* a = mivora_test::AddSquare(m_pPage, 0.3, 0.3, 0.5, 0.5);
    CQV_MivoObject* b = mivora_test::AddSquare(m_pPage, 0.6, 0.6, 0.5, 0.5);
    a->SetWeld(true);
    b->SetWeld(true);
    m_pMat->UpdateView(0);
    Pump(100);
    QWidget* preview = Panel("m_buttonPreview");
    ASSERT_NE(preview, nullptr);
    for (const double zoom : {1.0, 2.5, 4.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        m_pWorkspace->SetZoom(zoom, 0, 0);
        m_pWorkspace->ScrollMatTo(0, 0);
        Pump(100);
        ASSERT_TRUE(X(ClickOn(preview)));
        Pump(300);
        ASSERT_TRUE(m_pMat->IsCutPreview());
        const mivora_test::Shot shown = mivora_test::Take(m_pMat->GetOffscreenLayer());
        double l = 0, t = 0, r = 0, b = 0;
        m_pMat->DocumentToView(&l, &t, 0.3, 0.3);
        m_pMat->DocumentToView(&r, &b, 0.8, 0.8);
        long widest = 0;
        for (long y = long(t) + 3; y < std::min(long(b) - 3, shown.height); ++y) {
            long run = 0;
            for (long x = std::max(0L, long(l) - 30); x < std::min(long(l) + 30, shown.width); ++x) {
                const uint32_t p = shown.At(x, y);
                if (((p >> 16) & 0xFF) > 0x90 && (p & 0xFF) < 0x70 && ((p >> 8) & 0xFF) < 0x70)
                    ++run;
            }
            widest = std::max(widest, run);
        }
        EXPECT_GE(widest, 1);
        EXPECT_LE(widest, 2);
        double gx = 0, gy = 0;
        m_pMat->DocumentToView(&gx, &gy, 0.6, 0.7);
        ASSERT_TRUE(gx > 8 && gx + 12 < shown.width && gy > 0 && gy < shown.height) << gx << "," << gy;
        long faint = 0;
        for (long x = long(gx) - 8; x <= long(gx) + 8; ++x)
            faint += shown.At(x, long(gy)) != shown.At(long(gx) + 12, long(gy));
        EXPECT_GE(faint, 1);
        EXPECT_LE(faint, 2);
        ShootScreen(("preview_x_zoom_" + std::to_string(int(zoom)) + ".png").c_str());
        QWidget* options = OptionsWindow();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(X(ClickOn(options->findChild<QPushButton*>("bOk"))));
        ASSERT_FALSE(m_pMat->IsCutPreview());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
