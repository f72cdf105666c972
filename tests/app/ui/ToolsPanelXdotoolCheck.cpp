// The tools panel in the real main window on an X server (Xvfb in the tests), driven
// by xdotool as a user drives it: a click on each of the seventeen buttons makes
// its tool current and highlights it (the disabled ones take no click); holding the
// Shapes button for a second opens its 200 x 196 pop-up 12 points right of the
// button, and releasing on the star's row chooses the star, with which a drag on the
// mat draws a star; a click shorter than a second never opens the pop-up; an undo
// that restores another tool moves the highlight. Pictures of the panel and of the
// open pop-up, taken from the X server, are left where MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/app/ui/ToolsPanelButtons_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using mivora_test::ToolsPanelButtonCase;

class ToolsPanelX : public mivora_test::MatWindowXTest {
protected:
    void StartWithPanel()
    {
        Start();
        m_pWindow->move(0, 0);
        m_pWindow->raise();
        m_pWindow->activateWindow();
        Pump(300);
        m_pPanel = m_pWorkspace->GetToolsPanel();
        ASSERT_NE(m_pPanel, nullptr);
        m_pPanelView = m_pWindow->findChild<QWidget*>("m_ViewTools");
        ASSERT_NE(m_pPanelView, nullptr);
        ASSERT_TRUE(m_pPanelView->isVisible());
    }
    QWidget* Button(const char* name) const { return m_pPanelView->findChild<QWidget*>(name); }
    // "mousemove" to a point of a widget, in the window's pixels.
    std::string OnWidget(QWidget* w, int x, int y) const
    {
        const QPoint p = w->mapTo(m_pWindow, QPoint(x, y));
        return " mousemove --sync --window " + std::to_string(m_pWindow->winId()) + " " + std::to_string(p.x()) + " " +
               std::to_string(p.y());
    }
    std::string OnCentre(QWidget* w) const { return OnWidget(w, w->width() / 2, w->height() / 2); }
    bool Highlighted(QWidget* w) const
    {
        bool selected = false;
        EXPECT_TRUE(QV_GetToolButtonLook(w, &selected, nullptr, nullptr, nullptr));
        return selected;
    }
    // The buttons shown highlighted now.
    std::vector<std::string> HighlightedButtons() const
    {
        std::vector<std::string> names;
        for (const ToolsPanelButtonCase& c : mivora_test::ToolsPanelButtons())
            if (Highlighted(Button(c.name)))
                names.push_back(c.name);
        return names;
    }
    int32_t MatTool() const { return m_pMat->GetToolId(); }
    // What the X server shows in a rectangle of the screen.
    static QImage ScreenPicture(const QRect& r, const char* name)
    {
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromUtf8((std::string(folder) + "/" + name).c_str()));
        return image;
    }
    QRect GlobalRect(QWidget* w) const { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    CQV_MivoToolsExtrasDialog* ShapesPopup() const
    {
        CQV_MivoToolsButton* shapes = m_pPanel->GetButtonForTool(21);
        return shapes ? shapes->GetPopup() : nullptr;
    }

    CQV_MivoToolsPanel* m_pPanel = nullptr;
    QWidget* m_pPanelView = nullptr;
};

TEST_F(ToolsPanelX, EachButtonClickedChoosesItsToolAndLightsItself)
{
    StartWithPanel();
    ASSERT_EQ(mivora_test::ToolsPanelButtons().size(), 17u);
    // The last built tool before each disabled button, which a click on it keeps.
    int32_t current = MatTool();
    std::string lit = HighlightedButtons().empty() ? "" : HighlightedButtons()[0];
    for (const ToolsPanelButtonCase& c : mivora_test::ToolsPanelButtons()) {
        QWidget* view = Button(c.name);
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->isEnabled(), c.built) << c.name;
        ASSERT_TRUE(X(OnCentre(view) + " click 1")) << c.name;
        if (c.built) {
            current = c.tool;
            lit = c.name;
        }
        EXPECT_EQ(MatTool(), current) << c.name;
        EXPECT_EQ(HighlightedButtons(), std::vector<std::string>{lit}) << c.name;
    }
    ScreenPicture(GlobalRect(m_pPanelView), "toolspanel_x.png");
}

TEST_F(ToolsPanelX, HoldingShapesOpensThePopupAndTheStarRowDrawsStars)
{
    StartWithPanel();
    Mivo_GetAppSettings().m_nShapeStarPts = 5;
    Mivo_GetAppSettings().m_fShapeStarRadius = 0.5;
    QWidget* shapes = Button("m_buttonShapeRect");
    ASSERT_NE(shapes, nullptr);
    CQV_MivoToolsExtrasDialog* popup = ShapesPopup();
    ASSERT_NE(popup, nullptr);

    // A click shorter than a second chooses the button's tool and opens nothing,
    // even after the second has passed.
    ASSERT_TRUE(X(OnCentre(shapes) + " mousedown 1 sleep 0.3 mouseup 1"));
    Pump(1100);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(MatTool(), 21);

    // Held for a second, the pop-up opens beside the button.
    ASSERT_TRUE(X(OnCentre(shapes) + " mousedown 1 sleep 1.3"));
    ASSERT_TRUE(popup->IsWindowVisible());
    QWidget* window = popup->GetDialogImpl() ? popup->GetDialogImpl()->GetWidget() : nullptr;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 196));
    EXPECT_EQ(window->geometry().topLeft(), shapes->mapToGlobal(QPoint(shapes->width(), 0)) + QPoint(12, 0));
    // The pointer, still pressed, over the sixth row: the star's.
    const QPoint star = window->mapToGlobal(QPoint(100, 5 * 28 + 14));
    ASSERT_TRUE(X(" mousemove --sync " + std::to_string(star.x()) + " " + std::to_string(star.y()) +
                  " sleep 0.2 mousemove --sync " + std::to_string(star.x() + 1) + " " + std::to_string(star.y())));
    EXPECT_EQ(popup->m_HotToolId, 23);
    const QImage open = ScreenPicture(window->geometry(), "toolgroup_popup_x.png");
    // The highlighted row is grey 120, as the X server shows it.
    EXPECT_EQ(open.pixel(100, 5 * 28 + 2) & 0xFFFFFF, qRgb(120, 120, 120) & 0xFFFFFF);
    ASSERT_TRUE(X(" mouseup 1"));
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(MatTool(), 23);
    EXPECT_EQ(HighlightedButtons(), std::vector<std::string>{"m_buttonShapeRect"});

    // A drag on the mat draws a star: one closed outline of ten corners, one step.
    const size_t before = m_pPage->m_pRoot->m_Children.size();
    const int64_t steps = m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount();
    ASSERT_TRUE(X(At(3, 3) + " mousedown 1 sleep 0.1" + At(3.5, 3.5) + " sleep 0.05" + At(4, 4) +
                  " sleep 0.05 mouseup 1"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), before + 1);
    auto* shape = dynamic_cast<CQV_MivoObjectShape*>(m_pPage->m_pRoot->m_Children.back());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    EXPECT_TRUE(shape->m_PathList.GetSubPath(0)->IsClosed());
    EXPECT_EQ(shape->m_PathList.GetSubPath(0)->GetAnchorCount(), 10);
    EXPECT_EQ(m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(), steps + 1);
    ScreenPicture(GlobalRect(m_pPanelView), "toolspanel_star_x.png");
    ScreenPicture(GlobalRect(m_pView), "toolspanel_star_mat_x.png");
}

// Undo makes the document's tool current again and tells the panel: when that tool
// is another one than the panel shows, the highlight moves to its button.
TEST_F(ToolsPanelX, AnUndoThatRestoresAnotherToolMovesTheHighlight)
{
    StartWithPanel();
    ASSERT_TRUE(X(OnCentre(Button("m_buttonShapeRect")) + " click 1"));
    ASSERT_EQ(MatTool(), 21);
    ASSERT_TRUE(X(At(3, 3) + " mousedown 1 sleep 0.1" + At(3.5, 3.5) + " sleep 0.05" + At(4, 4) +
                  " sleep 0.05 mouseup 1"));
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    ASSERT_TRUE(document->m_UndoManager.CanUndo());
    const size_t drawn = m_pPage->m_pRoot->m_Children.size();
    ASSERT_TRUE(X(OnCentre(Button("m_buttonEyeDropper")) + " click 1"));
    ASSERT_EQ(HighlightedButtons(), std::vector<std::string>{"m_buttonEyeDropper"});
    // The document's tool as the step being undone left it.
    document->m_ToolData.m_nTool = 15;
    ASSERT_TRUE(X(OnWidget(m_pView, 5, 5) + " key ctrl+z"));
    EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), drawn - 1);
    EXPECT_EQ(document->m_ToolData.m_nTool, 15);
    EXPECT_EQ(MatTool(), 15);
    EXPECT_EQ(HighlightedButtons(), std::vector<std::string>{"m_buttonSelectLasso"});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
