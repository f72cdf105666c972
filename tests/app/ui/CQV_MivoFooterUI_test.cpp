// The footer of the real main window: the section each tool shows, the attach
// and detach rules, the zoom and ruler sections and the selection sections, and
// pictures of several sections.

#include <gtest/gtest.h>

#include "app/bridges/CQVNS_MivoFooterViews.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/shell/CQV_MivoFooterSections.h"
#include "app/ui/shell/CQV_MivoFooterToolSections.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "tests/app/ui/FooterWindowTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A zoom section that counts how often the footer refreshes and shows it.
class CountingZoomSection : public CQV_MivoFooterSectionUI_ToolZoom {
public:
    using CQV_MivoFooterSectionUI_ToolZoom::CQV_MivoFooterSectionUI_ToolZoom;
    // Counts first and then runs the base version, so the section still fills its controls and the
    // test sees the real behaviour plus a counter.
    void UpdateControls() override
    {
        ++m_nUpdates;
        CQV_MivoFooterSectionUI_ToolZoom::UpdateControls();
    }
    // The conditional picks one of the two counters as an lvalue and increments it. The base
    // version is not called.
    void OnShowSection(bool shown) override { ++(shown ? m_nShown : m_nHidden); }
    int m_nUpdates = 0, m_nShown = 0, m_nHidden = 0;
};

} // namespace

using mivora_test::FooterWindowTest;

// Each tool's code chooses its section; the section's own layout is the view shown
// inside the footer's view, and codes without a section of their own leave it empty.
TEST_F(FooterWindowTest, EachToolShowsItsSectionInTheFooter)
{
    StartWithFooter();
    QWidget* footer = FooterView();
    ASSERT_NE(footer, nullptr);
    struct Case {
        int32_t tool;
        // The footer's own number for the section, which is not the tool number: tool 0 gives code
        // 1, tool 4 gives code 27.
        int32_t code;
        const char* layout; // null: the empty section
    };
    // Rows with and without a layout are mixed, so that the walk also covers going from a filled
    // footer to an empty one and back.
    const Case cases[] = {
        {0, 1, "CQVNS_MivoFooterSectionArrowViewController"},
        {1, 2, "CQVNS_MivoFooterSectionArrowNodeViewController"},
        {2, 3, nullptr},
        {6, 4, "CQVNS_MivoFooterSectionZoomViewController"},
        {8, 6, nullptr},
        {9, 5, "CQVNS_MivoFooterSectionDrawViewController"},
        {10, 12, nullptr},
        {11, 11, nullptr},
        {15, 14, nullptr},
        {18, 10, nullptr},
        {19, 15, "CQVNS_MivoFooterSectionRulerViewController"},
        {21, 16, nullptr},
        {22, 18, nullptr},
        {25, 21, nullptr},
        {13, 13, "CQVNS_MivoFooterSectionEyeDropperViewController"},
        {14, 7, "CQVNS_MivoFooterSectionFreehandViewController"},
        {16, 8, "CQVNS_MivoFooterSectionBrushViewController"},
        {17, 9, "CQVNS_MivoFooterSectionEraseViewController"},
        {20, 25, "CQVNS_MivoFooterSectionCropViewController"},
        {23, 19, "CQVNS_MivoFooterSectionShapeStarViewController"},
        {26, 17, "CQVNS_MivoFooterSectionShapeRoundRectViewController"},
        {27, 20, "CQVNS_MivoFooterSectionShapePolygonViewController"},
        {28, 24, "CQVNS_MivoFooterSectionStencilViewController"},
        {30, 23, "CQVNS_MivoFooterSectionShapeSpiralViewController"},
        {4, 27, "CQVNS_MivoFooterSectionTextPathViewController"},
        {29, 26, "CQVNS_MivoFooterSectionTextArchViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        m_pWorkspace->SetTool(c.tool, false);
        EXPECT_EQ(m_pFooter->m_nSectionCode, c.code);
        CQV_MivoFooterSectionUI* current = m_pFooter->m_pCurrentSection;
        ASSERT_NE(current, nullptr);
        if (!c.layout) {
            // The empty section is a real object, so m_pCurrentSection is non-null even when the
            // footer shows no view.
            EXPECT_EQ(current, m_pFooter->m_pEmptySection);
            EXPECT_EQ(SectionView(), nullptr);
            continue;
        }
        EXPECT_STREQ(current->GetControllerClass(), c.layout);
        QWidget* view = SectionView();
        ASSERT_NE(view, nullptr);
        // The footer's controller keeps the section's controller under the section's name.
        auto* footerController = dynamic_cast<CQVNS_MivoFooterViewController*>(m_pFooter->GetDialogImpl()->GetController());
        ASSERT_NE(footerController, nullptr);
        // SlotFor answers the address of the member that keeps the controller, so there are two
        // things to check: that a slot exists for the name, and that it is filled.
        CQVNS_MivoFooterSectionViewController** kept = footerController->SlotFor(c.layout);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(*kept, nullptr);
        EXPECT_EQ((*kept)->m_pView.data(), view);
        EXPECT_EQ(view->objectName().toStdString(), c.layout);
        EXPECT_EQ(view->parentWidget(), footer);
        EXPECT_TRUE(view->isVisible());
        // Only one section view is in the footer at a time.
        int shown = 0;
        // Only direct children are counted; the controls inside the section view would otherwise
        // be counted too.
        for (QWidget* child : footer->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shown += child->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(FooterWindowTest, SectionsAreRefreshedOnlyWhenTheyAreAttached)
{
    StartWithFooter();
    auto* counting = new CountingZoomSection(m_pFooter);
    // Set before the first attach, since this name decides which layout the section gets.
    counting->SetControllerClass("CQVNS_MivoFooterSectionZoomViewController");
    // The footer's section is replaced before this test chooses the zoom tool, so the first attach
    // already goes to the counting one.
    delete m_pFooter->m_pSectionZoom;
    m_pFooter->m_pSectionZoom = counting;

    m_pWorkspace->SetTool(6, false);
    m_pWorkspace->SetTool(6, false);
    // The second choice of the same tool finds the section attached and neither refreshes nor
    // shows it again.
    EXPECT_EQ(counting->m_nUpdates, 1);
    EXPECT_EQ(counting->m_nShown, 1);
    // The hand leaves the footer empty; back on the zoom the section is attached again.
    m_pWorkspace->SetTool(8, false);
    EXPECT_EQ(counting->m_nHidden, 1);
    EXPECT_EQ(m_pFooter->m_pCurrentSection, m_pFooter->m_pEmptySection);
    EXPECT_EQ(SectionView(), nullptr);
    m_pWorkspace->SetTool(6, false);
    EXPECT_EQ(counting->m_nUpdates, 2);
    EXPECT_EQ(counting->m_nShown, 2);
    // Vertical text and zoom out send no code: the zoom section stays.
    for (int32_t tool : {3, 7}) {
        m_pWorkspace->SetTool(tool, false);
        EXPECT_EQ(m_pFooter->m_pCurrentSection, counting) << tool;
    }
    EXPECT_EQ(counting->m_nUpdates, 2);
    // Code 0 hides the section and attaches nothing.
    m_pFooter->ShowSection(0);
    EXPECT_EQ(m_pFooter->m_pCurrentSection, nullptr);
    EXPECT_EQ(counting->m_nHidden, 2);
    EXPECT_EQ(SectionView(), nullptr);
    EXPECT_FALSE(counting->GetDialogImpl()->GetWidget()->isVisible());
}

// The plain footer has no Bezier draw section: code 5 shows nothing.
TEST_F(FooterWindowTest, ThePlainFooterShowsNothingForTheDrawCode)
{
    StartWithFooter();
    // A second footer of the plain class, beside the window's own, loaded by hand because the
    // window makes the kind that has a draw section.
    CQV_MivoFooterUI footer(m_pWorkspace);
    std::string path;
    ASSERT_TRUE(QV_FindEnglishNib("CQVNS_MivoFooterViewController", &path));
    auto* controller = new CQVNS_DialogViewController;
    ASSERT_TRUE(controller->LoadNib(path, nullptr));
    footer.SetController(controller);
    controller->LoadView();
    EXPECT_EQ(footer.m_pSectionDraw, nullptr);
    // A visible section comes first, so that code 5 has something to take away; without it a null
    // current section would prove little.
    footer.ShowSection(1);
    EXPECT_EQ(footer.m_pCurrentSection, footer.m_pSectionArrow);
    footer.ShowSection(5);
    EXPECT_EQ(footer.m_nSectionCode, 5);
    EXPECT_EQ(footer.m_pCurrentSection, nullptr);
    // The test made this controller with new and deletes it itself; the local footer is destroyed
    // after it, at the end of the test.
    delete controller;
}

TEST_F(FooterWindowTest, TheZoomBoxAndSliderZoomAndShowTheRealZoom)
{
    StartWithFooter();
    m_pWorkspace->SetTool(6, false);
    auto* box = Control<QLineEdit>("eZmm");
    auto* slider = Control<QSlider>("slZm");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(slider, nullptr);
    // The slider counts whole percent, 10 to 1000, where the document's zoom is a factor, 0.1 to
    // 10.
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 1000);

    struct Typed {
        const char* text;
        double zoom;
        const char* shown;
    };
    // Each row starts from the zoom the row before left: 150 / 100 = 1.5, the percent sign is
    // optional, and an empty entry keeps 0.8 and brings 80 % back.
    const Typed typed[] = {{"150", 1.5, "150 %"}, {"80 %", 0.8, "80 %"}, {"", 0.8, "80 %"}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        EndTyping(box, t.text);
        EXPECT_DOUBLE_EQ(m_pDocument->m_Zoom, t.zoom);
        EXPECT_EQ(box->text().toStdString(), t.shown);
        // Rounded before the cast, since a product just below a whole number would lose one when
        // cut to int.
        EXPECT_EQ(slider->value(), int(std::lround(t.zoom * 100)));
    }

    // The slider zooms about the centre of the visible area (kept where the mat is
    // larger than the view), down to its 10 %.
    CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
    EndTyping(box, "300");
    double cx = 0, cy = 0;
    // Taken at 300 %, before the slider moves, as the reference for the centre after zooming to
    // 400 %.
    mat->GetViewCenterPoint(&cx, &cy);
    slider->setValue(400);
    Pump(10);
    EXPECT_DOUBLE_EQ(m_pDocument->m_Zoom, 4.0);
    double ax = 0, ay = 0;
    mat->GetViewCenterPoint(&ax, &ay);
    EXPECT_NEAR(ax, cx, 0.05);
    EXPECT_NEAR(ay, cy, 0.05);
    slider->setValue(10);
    Pump(10);
    EXPECT_DOUBLE_EQ(m_pDocument->m_Zoom, 0.1);
    EXPECT_EQ(box->text().toStdString(), "10 %");

    // Zooms made elsewhere reach the box and the slider, the fraction dropped.
    m_pWorkspace->SetZoom(0.333, cx, cy);
    EXPECT_EQ(box->text().toStdString(), "33 %");
    EXPECT_EQ(slider->value(), 33);

    // The buttons are the workspace's zoom commands.
    m_pWorkspace->SetZoom(1.0, cx, cy);
    auto* zoomIn = Control<QPushButton>("bFZi");
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_FALSE(zoomIn->icon().isNull());
    zoomIn->click();
    // One click adds 0.1 and two clicks back take off 0.2, from 1.0 over 1.1 to 0.9; the tolerance
    // is there because tenths have no exact binary form.
    EXPECT_NEAR(m_pDocument->m_Zoom, 1.1, 1e-9);
    EXPECT_EQ(box->text().toStdString(), "110 %");
    Control<QPushButton>("bFZo")->click();
    Control<QPushButton>("bFZo")->click();
    EXPECT_NEAR(m_pDocument->m_Zoom, 0.9, 1e-9);
    Shoot("footer_zoom.png");
}

TEST_F(FooterWindowTest, TheRulerShowsPositionSizeDistanceAndAngle)
{
    StartWithFooter();
    m_pWorkspace->SetTool(19, false);
    CQV_MivoFooterSectionUI_ToolRuler* ruler = m_pFooter->m_pSectionRuler;
    ASSERT_EQ(m_pFooter->m_pCurrentSection, ruler);
    struct Case {
        const char* name;
        int32_t units;
        double x1, y1, x2, y2;
        const char *pos, *size, *distance, *angle;
    };
    // From (1, 1) to (4, 5) is 3 by 4, so the distance is 5 and the angle atan2(4, 3) = 53.13
    // degrees; millimetres multiply by 25.4, which leaves the angle alone. Sizes carry no sign,
    // the direction shows in the angle only: right to left is 180, and towards the top is -90
    // because y grows downwards.
    const Case cases[] = {
        {"inches", 0, 1, 1, 4, 5, "1.00, 1.00 in.", "3.00 x 4.00 in.", "5.00 in.", "53.13"},
        {"millimetres", 1, 1, 1, 4, 5, "25.40, 25.40 mm", "76.20 x 101.60 mm", "127.00 mm", "53.13"},
        {"centimetres", 2, 1, 1, 4, 5, "2.54, 2.54 cm", "7.62 x 10.16 cm", "12.70 cm", "53.13"},
        {"right to left", 0, 4, 1, 1, 1, "4.00, 1.00 in.", "3.00 x 0.00 in.", "3.00 in.", "180.00"},
        {"towards the top", 0, 1, 2, 1, 1, "1.00, 2.00 in.", "0.00 x 1.00 in.", "1.00 in.", "-90.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDocument->SetUnits(c.units);
        // The measurement is handed to the section directly, in inches, with no drag on the mat;
        // the labels show it in the document's unit.
        ruler->ShowMeasurement(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Control<QLabel>("sPos")->text().toStdString(), c.pos);
        EXPECT_EQ(Control<QLabel>("sSiz")->text().toStdString(), c.size);
        EXPECT_EQ(Control<QLabel>("sDis")->text().toStdString(), c.distance);
        EXPECT_EQ(Control<QLabel>("sAng")->text().toStdString(), c.angle);
    }
    m_pDocument->SetUnits(0);
    ruler->ShowMeasurement(1, 1, 4, 5);
    Shoot("footer_ruler.png");
    // Attaching again clears the last measurement.
    m_pWorkspace->SetTool(0, false);
    // The way over tool 0 is needed, as choosing the ruler again while it is attached would not
    // attach it anew.
    m_pWorkspace->SetTool(19, false);
    EXPECT_TRUE(Control<QLabel>("sPos")->text().isEmpty());
}

TEST_F(FooterWindowTest, TheGripStyleChangesTheHandlesAtOnceAndIsKept)
{
    StartWithFooter();
    m_pWorkspace->SetTool(0, false);
    auto* combo = Control<QComboBox>("mHnd");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), CQV_String(1301).GetString());
    EXPECT_EQ(combo->itemText(1).toStdString(), CQV_String(1302).GetString());
    // Kept to put the setting back at the end, since the grip style belongs to the application and
    // not to this window.
    const int32_t before = Mivo_GetAppSettings().m_nGripMode;
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(Mivo_GetAppSettings().m_nGripMode, 1);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetHandleStyle(), 1);
    Shoot("footer_arrow.png");
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetHandleStyle(), 0);
    // The arrow section the footer makes takes no option buttons.
    int64_t result = 0;
    // 0 means the section did not take the command, and the flag in the tool data stays 0.
    EXPECT_EQ(m_pFooter->m_pSectionArrow->OnCommand(QV_FourCC("bFAp"), &result), 0);
    EXPECT_EQ(m_pDocument->m_ToolData.m_nArrowFooterFlag, 0);
    Mivo_GetAppSettings().m_nGripMode = before;
}

TEST_F(FooterWindowTest, NodeAndDrawButtonsWithNothingToConvertLeaveNoUndoStep)
{
    StartWithFooter();
    m_pWorkspace->SetTool(1, false);
    for (const char* name : {"bFEc", "bFEu", "bFEs", "bFEy"}) {
        auto* button = Control<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    // Taken once for both tools: the node button, the bFEp command and the four draw buttons
    // together must leave the count as it is.
    const int64_t steps = m_pDocument->m_UndoManager.GetActionCount();
    Control<QPushButton>("bFEs")->click();
    int64_t result = 0;
    // The node section does take its option command, answering 1 and setting its flag, unlike the
    // arrow section.
    EXPECT_EQ(m_pFooter->m_pSectionArrowNode->OnCommand(QV_FourCC("bFEp"), &result), 1);
    EXPECT_EQ(m_pDocument->m_ToolData.m_nNodeFooterFlag, 1);
    Shoot("footer_node.png");
    m_pWorkspace->SetTool(9, false);
    for (const char* name : {"bFDc", "bFDu", "bFDs", "bFDy"})
        Control<QPushButton>(name)->click();
    EXPECT_EQ(m_pDocument->m_UndoManager.GetActionCount(), steps);
}

// While the pen draws a path, a conversion button changes the node being placed only,
// and leaves the undo history alone.
TEST_F(FooterWindowTest, ADrawButtonWhileAPathIsDrawnChangesOnlyTheNodeBeingPlaced)
{
    StartWithFooter();
    m_pWorkspace->SetTool(9, false);
    // The click at (1, 1) places the first node; the press at (3, 1) with the drag to (4, 1.5)
    // adds to the same path, which is still being built afterwards.
    MatPress(1, 1);
    MatRelease(1, 1);
    MatPress(3, 1);
    MatMove(3.5, 1.5);
    MatMove(4, 1.5);
    MatRelease(4, 1.5);
    CQV_MivoObject* path = m_pDocument->m_ToolData.m_pDrawObject;
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->m_PathList.GetBuilding());
    CQV_MivoSubPath* sub = path->m_PathList.GetSubPath(0);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->m_pDrawingNode, nullptr);
    const int64_t steps = m_pDocument->m_UndoManager.GetActionCount();
    // Reads the node types anew at every call, leaving out the node being placed, so the lists
    // before and after a click can be compared.
    auto otherTypes = [sub] {
        std::vector<int> types;
        for (const CQV_MivoPoint* p : sub->m_Points)
            if (p != sub->m_pDrawingNode)
                types.push_back(p->nodeType);
        return types;
    };
    const std::vector<int> others = otherTypes();
    struct Case {
        const char* button;
        int type;
    };
    // Each type differs from the one before it, so a button that did nothing would be caught from
    // the second click on.
    for (const Case& c : {Case{"bFDu", 0}, Case{"bFDs", 2}, Case{"bFDy", 3}, Case{"bFDc", 1}}) {
        SCOPED_TRACE(c.button);
        Control<QPushButton>(c.button)->click();
        EXPECT_EQ(sub->m_pDrawingNode->nodeType, c.type);
        EXPECT_EQ(m_pDocument->m_UndoManager.GetActionCount(), steps);
        EXPECT_EQ(otherTypes(), others);
    }
    Shoot("footer_draw.png");
    // The path is still unfinished here, so the mat is sent Escape before the fixture takes the
    // window down.
    m_pWorkspace->GetMatControl()->OnEscapeKey();
}

// The workspace turns the footer off while the cutter head moves: the whole strip,
// the attached section's controls with it.
TEST_F(FooterWindowTest, DisablingTheFooterDisablesTheAttachedSection)
{
    StartWithFooter();
    m_pWorkspace->SetTool(6, false);
    auto* box = Control<QLineEdit>("eZmm");
    ASSERT_NE(box, nullptr);
    m_pFooter->EnableWindow(false);
    EXPECT_FALSE(FooterView()->isEnabled());
    // Only the footer was disabled; Qt reports a child as disabled when its parent is, so the box
    // needs no call of its own.
    EXPECT_FALSE(box->isEnabled());
    m_pFooter->EnableWindow(true);
    EXPECT_TRUE(box->isEnabled());
}

// The grip style is kept for the next start: the mat begins with the handles the
// arrow section's pop-up shows.
TEST_F(FooterWindowTest, TheGripStyleOfAnEarlierRunIsTheMatsFromTheStart)
{
    CQV_MivoAppSettings stored;
    stored.m_nGripMode = 1;
    // The store has to be written before StartWithFooter, for the mat must have the saved grip
    // style as soon as the window is up.
    ASSERT_TRUE(Mivo_SaveSettings(&stored));
    StartWithFooter();
    EXPECT_EQ(Mivo_GetAppSettings().m_nGripMode, 1);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetHandleStyle(), 1);
    m_pWorkspace->SetTool(0, false);
    EXPECT_EQ(Control<QComboBox>("mHnd")->currentIndex(), 1);
    Mivo_GetAppSettings().m_nGripMode = 0;
}

TEST(FooterPlaceholder, BindsToAnyView)
{
    // Needs no window, so it is a plain TEST: the placeholder is created by hand, with zero for
    // both other arguments, and must still answer true.
    CQV_MivoControlPlaceholder placeholder;
    EXPECT_TRUE(placeholder.OnCreate(QV_FourCC("uFtr"), 0, 0));
}
