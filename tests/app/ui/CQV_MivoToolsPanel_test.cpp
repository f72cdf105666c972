// The tools panel of the real main window: its buttons in place of the
// placeholder, a press selecting the tool and moving the highlight, the disabled
// buttons of unbuilt tools, and the tool-group pop-up with its rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "tests/app/ui/ShownAppTest_p.h"
#include "tests/app/ui/ToolsPanelButtons_p.h"

namespace {

using ButtonCase = mivora_test::ToolsPanelButtonCase;
// Every button with a view, its tool and whether that tool's behaviour exists.
const std::vector<ButtonCase>& kButtons = mivora_test::ToolsPanelButtons();

std::filesystem::path ShotPath(const char* pName)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / pName;
}

class ToolsPanelWindowTest : public mivora_test::ShownAppTest {
protected:
    void StartWithPanel()
    {
        StartShownApp();
        m_pPanel = m_pWorkspace->GetToolsPanel();
        ASSERT_NE(m_pPanel, nullptr);
    }
    // The quick bar has a button of one of the same names: look in the panel only.
    QPushButton* View(const char* pName)
    {
        QWidget* panel = m_pWindow->findChild<QWidget*>("m_ViewTools");
        return panel ? panel->findChild<QPushButton*>(pName) : nullptr;
    }
    static void Press(QWidget* w, QPoint at = QPoint(10, 10))
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Move(QWidget* w, QPoint at)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Release(QWidget* w, QPoint at = QPoint(10, 10))
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static bool Highlighted(QWidget* w)
    {
        bool selected = false;
        EXPECT_TRUE(QV_GetToolButtonLook(w, &selected, nullptr, nullptr, nullptr));
        return selected;
    }
    int32_t MatTool() { return m_pWorkspace->GetMatControl()->GetToolId(); }
    // Holds the Shapes button until the pop-up is up.
    CQV_MivoToolsExtrasDialog* OpenShapes()
    {
        QWidget* shapes = View("m_buttonShapeRect");
        Press(shapes);
        Pump(1150);
        CQV_MivoToolsButton* button = m_pPanel->GetButtonForTool(21);
        return button ? button->GetPopup() : nullptr;
    }

    CQV_MivoToolsPanel* m_pPanel = nullptr;
};

} // namespace

TEST_F(ToolsPanelWindowTest, ThePanelTakesThePlaceholdersPlaceWithItsButtons)
{
    StartWithPanel();
    QWidget* panel = m_pWindow->findChild<QWidget*>("m_ViewTools");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 44);
    for (const ButtonCase& c : kButtons) {
        QPushButton* view = View(c.name);
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->parentWidget(), panel) << c.name;
        bool image = false, badge = false;
        ASSERT_TRUE(QV_GetToolButtonLook(view, nullptr, nullptr, &image, &badge));
        EXPECT_TRUE(image) << c.name;
        // The knife's button stands for crop, its member that works.
        EXPECT_EQ(badge, c.tool == 2 || c.tool == 21 || c.tool == 20) << c.name;
        EXPECT_FALSE(view->toolTip().isEmpty()) << c.name;
        EXPECT_EQ(view->isEnabled(), c.built) << c.name;
    }
    // Zoom out and crop take part in the panel's logic without a view.
    EXPECT_TRUE(m_pPanel->GetButton(4)->IsNotAttached());
    EXPECT_TRUE(m_pPanel->GetButton(16)->IsNotAttached());
    // The panel starts on the arrow.
    EXPECT_TRUE(Highlighted(View("m_buttonArrow")));
}

TEST_F(ToolsPanelWindowTest, APressMakesTheButtonsToolCurrentAndHighlightsIt)
{
    StartWithPanel();
    for (const ButtonCase& c : kButtons) {
        if (!c.built)
            continue;
        QPushButton* view = View(c.name);
        Press(view);
        Release(view);
        Pump(20);
        EXPECT_EQ(MatTool(), c.tool) << c.name;
        // Crop has no view of its own: the knife's button shows it.
        EXPECT_EQ(m_pPanel->GetCurrentButton(), m_pPanel->GetButtonForTool(c.tool == 20 ? 11 : c.tool)) << c.name;
        for (const ButtonCase& other : kButtons)
            EXPECT_EQ(Highlighted(View(other.name)), other.name == c.name) << c.name << " / " << other.name;
    }
    // A disabled button takes no press.
    Press(View("m_buttonRuler"));
    Release(View("m_buttonRuler"));
    EXPECT_EQ(MatTool(), 8);
}

// While the cut preview is up the workspace disables the whole panel: no button
// takes a press or shows the hover picture. Enabled again, the buttons of tools
// that do not exist yet stay disabled.
TEST_F(ToolsPanelWindowTest, EnableButtonsSwitchesTheWholePanelButKeepsMissingToolsOff)
{
    StartWithPanel();
    QWidget* hand = View("m_buttonHand");
    ASSERT_NE(hand, nullptr);
    auto enter = [](QWidget* w) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    };
    auto hover = [](QWidget* w) {
        bool over = false;
        EXPECT_TRUE(QV_GetToolButtonLook(w, nullptr, &over, nullptr, nullptr));
        return over;
    };
    enter(hand);
    EXPECT_TRUE(hover(hand));
    m_pPanel->EnableButtons(false);
    for (const ButtonCase& c : kButtons)
        EXPECT_FALSE(View(c.name)->isEnabled()) << c.name;
    // The buttons without a view go the same way.
    EXPECT_FALSE(m_pPanel->GetButtonForTool(7)->IsEnabled());
    EXPECT_FALSE(m_pPanel->GetButtonForTool(20)->IsEnabled());
    EXPECT_FALSE(hover(hand));
    enter(hand);
    EXPECT_FALSE(hover(hand));
    Press(hand);
    Release(hand);
    Pump(20);
    EXPECT_EQ(MatTool(), 0);
    EXPECT_TRUE(Highlighted(View("m_buttonArrow")));
    m_pPanel->EnableButtons(true);
    for (const ButtonCase& c : kButtons)
        EXPECT_EQ(View(c.name)->isEnabled(), c.built) << c.name;
    Press(hand);
    Release(hand);
    Pump(20);
    EXPECT_EQ(MatTool(), 8);
    EXPECT_TRUE(Highlighted(hand));
}

TEST_F(ToolsPanelWindowTest, AToolChosenElsewhereMovesTheHighlight)
{
    StartWithPanel();
    struct Case {
        int32_t tool;
        const char* button;
    };
    // Crop lights the knife button and zoom out the zoom button; vertical text the text button.
    for (const Case& c : {Case{23, "m_buttonShapeRect"}, Case{3, "m_buttonText"}, Case{20, "m_buttonCut"},
                          Case{7, "m_buttonZoomIn"}, Case{15, "m_buttonSelectLasso"}, Case{0, "m_buttonArrow"}}) {
        m_pWorkspace->SetTool(c.tool);
        Pump(10);
        for (const ButtonCase& other : kButtons)
            EXPECT_EQ(Highlighted(View(other.name)), std::string(other.name) == c.button) << c.tool << " " << other.name;
    }
    // The Shapes button keeps the star it was last given.
    m_pWorkspace->SetTool(23);
    m_pWorkspace->SetTool(0);
    Press(View("m_buttonShapeRect"));
    Release(View("m_buttonShapeRect"));
    EXPECT_EQ(MatTool(), 23);
}

TEST_F(ToolsPanelWindowTest, AShortClickNeverOpensThePopup)
{
    StartWithPanel();
    QWidget* shapes = View("m_buttonShapeRect");
    Press(shapes);
    Pump(200);
    Release(shapes);
    Pump(1100);
    EXPECT_FALSE(m_pPanel->GetButtonForTool(21)->GetPopup()->IsWindowVisible());
    EXPECT_EQ(MatTool(), 21);
    // A single-tool button held for a second opens nothing.
    QWidget* hand = View("m_buttonHand");
    Press(hand);
    Pump(1100);
    Release(hand);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CQVNS_MivoToolExtrasWindowController")) {
            EXPECT_FALSE(w->isVisible());
        }
}

TEST_F(ToolsPanelWindowTest, HoldingShapesOpensItsRowsBesideTheButtonAndAReleasePicksTheRow)
{
    StartWithPanel();
    QWidget* shapes = View("m_buttonShapeRect");
    CQV_MivoToolsExtrasDialog* popup = OpenShapes();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsWindowVisible());
    QWidget* window = popup->GetDialogImpl()->GetWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 196));
    const QPoint buttonTopRight = shapes->mapToGlobal(QPoint(shapes->width(), 0));
    EXPECT_EQ(window->geometry().topLeft(), buttonTopRight + QPoint(12, 0));
    // The pointer over the button, at the height of the sixth row: the star.
    Move(shapes, QPoint(10, 5 * 28 + 10));
    Pump(30);
    EXPECT_EQ(popup->m_HotToolId, 23);
    const QImage open = window->grab().toImage();
    EXPECT_TRUE(open.save(QString::fromStdString(ShotPath("toolgroup_popup_offscreen.png").string())));
    // Highlighted row grey 120; the current tool's (the rectangle's) row has the black square.
    EXPECT_EQ(open.pixel(100, 5 * 28 + 2), qRgb(120, 120, 120));
    EXPECT_EQ(open.pixel(3, 13), qRgb(0, 0, 0));
    EXPECT_NE(open.pixel(3, 28 + 13), qRgb(0, 0, 0));
    Release(shapes, QPoint(10, 5 * 28 + 10));
    Pump(30);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(MatTool(), 23);
    EXPECT_TRUE(Highlighted(shapes));
    // A picture of the panel as the user sees it now.
    QWidget* panel = m_pWindow->findChild<QWidget*>("m_ViewTools");
    EXPECT_TRUE(panel->grab().save(QString::fromStdString(ShotPath("toolspanel_offscreen.png").string())));
}

TEST_F(ToolsPanelWindowTest, ReleasingOffTheRowsOnlyHidesThePopup)
{
    StartWithPanel();
    QWidget* shapes = View("m_buttonShapeRect");
    CQV_MivoToolsExtrasDialog* popup = OpenShapes();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    Release(shapes, QPoint(10, 7 * 28 + 3));
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(MatTool(), 21);
}

TEST_F(ToolsPanelWindowTest, TheRowsFollowTheTwentyEightPointRule)
{
    StartWithPanel();
    CQV_MivoToolsExtrasDialog* shapes = m_pPanel->GetButtonForTool(21)->GetPopup();
    CQV_MivoToolsExtrasDialog* knife = m_pPanel->GetButtonForTool(11)->GetPopup();
    CQV_MivoToolsExtrasDialog* text = m_pPanel->GetButtonForTool(2)->GetPopup();
    ASSERT_TRUE(shapes && knife && text);
    EXPECT_EQ(shapes->m_Height, 196);
    EXPECT_EQ(knife->m_Width, 200);
    EXPECT_EQ(knife->m_Height, 56);
    EXPECT_EQ(text->m_Height, 112);
    int64_t w = 0, h = 0;
    knife->GetWindowSize(&w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 56);
    struct Case {
        long y;
        int32_t tool; // -1: no row
    };
    for (const Case& c : {Case{-28, -1}, Case{-27, 21}, Case{0, 21}, Case{27, 21}, Case{28, 26}, Case{56, 22},
                          Case{167, 23}, Case{168, 30}, Case{195, 30}, Case{196, -1}}) {
        const auto* entry = shapes->EntryAtY(c.y);
        EXPECT_EQ(entry ? entry->m_ToolId : -1, c.tool) << c.y;
    }
    // A pointer off the rows leaves the highlight as it was.
    shapes->OnTrackPointer(0, 60);
    shapes->OnTrackPointer(0, 400);
    EXPECT_EQ(shapes->m_HotToolId, 22);
    // The labels the rows show.
    std::vector<std::string> labels;
    for (const auto& entry : m_pPanel->GetButtonForTool(21)->GetEntries())
        labels.push_back(entry->m_Label.GetString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Rectangle", "Rounded rectangle", "Circle", "Triangle", "Polygon",
                                                "Star", "Spiral"}));
}
