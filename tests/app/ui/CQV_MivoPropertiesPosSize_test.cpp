// The position-and-size section in a workspace without a window: its layout
// loaded under the offscreen platform, edits typed into its boxes and buttons
// clicked as a user would, the selection and the undo list read back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cctype>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Drives the position-and-size controls through their four-letter tags and checks three results:
// the selection's bounds in inches, the texts in the boxes and the undo steps added. SetUp builds
// a page and the section's view first, because every tag lookup starts at that view. A test then
// places a rectangle, types, clicks or sends events to the widgets, and compares step counts
// before and after the edit. Application settings and undo hooks live outside the fixture, so
// SetUp gives them known values and TearDown resets the hooks.
class PosSizeTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        Mivo_RegisterUndoFormat();
        // Kept before the first assertion, so TearDown restores the right pointer even when SetUp
        // stops early; then cleared so that no edit here runs the auto-save.
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        // These settings outlast one test. Alignment must start as object to object, and 0.01 is
        // the inch step that the nudge test counts on.
        Mivo_GetAppSettings().m_bAlignRelative = false;
        Mivo_GetAppSettings().m_fNudgeIncrement = 0.01;
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        // No test makes more than four edits, so the limit stays well above the steps being
        // counted.
        workspace.GetCurrentUndoManager()->SetLimit(50);
        workspace.m_PropertiesHost.SetReferencePoint(0);
        ASSERT_TRUE(workspace.m_Properties.AttachToSideBar());
        workspace.m_SideBar.OnCreate(0, 0, 0);
        section = workspace.m_Properties.GetPosSize();
        ASSERT_NE(section, nullptr);
        // The view exists once the section is attached. Without it Widget would have no place to
        // search from.
        root = static_cast<QWidget*>(QV_GetDialogView(section));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }

    // A rectangle in inches, selected alone.
    CQV_MivoObject* Select(double l, double t, double r, double b)
    {
        auto* shape = new CQV_MivoObjectShape();
        // Path coordinates are 96 to the inch, so an edge at 3 is stored as 288, while Bounds
        // gives inches again.
        shape->m_PathList.AddRect(CQV_Rect<double>(l * 96, t * 96, r * 96, b * 96));
        // The path was filled directly, so the bounds are worked out before the page and selection
        // use the shape.
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        page->m_Selection.Clear();
        page->m_Selection.Add(shape, false, false);
        // The selection was changed behind the workspace's back, so it has to be told before the
        // controls can match.
        workspace.OnSelectionChanged(&page->m_Selection, false);
        return shape;
    }
    QWidget* Widget(const char* tag) { return QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))); }
    QLineEdit* Box(const char* tag) { return qobject_cast<QLineEdit*>(Widget(tag)); }
    // A missing box gives a text that fails the comparison instead of a null dereference.
    std::string Shown(const char* tag) { return Box(tag) ? Box(tag)->text().toStdString() : "<no box>"; }
    // Typed and left with Return, as a user ends an edit.
    void Type(const char* tag, const char* text)
    {
        QLineEdit* box = Box(tag);
        // A failed assertion leaves only this helper; the calling test runs on to its own checks.
        ASSERT_NE(box, nullptr) << tag;
        box->setText(QString::fromUtf8(text));
        // setText does not emit editingFinished, so the signal that ends an edit is sent by hand.
        emit box->editingFinished();
    }
    void Click(const char* tag)
    {
        auto* button = qobject_cast<QAbstractButton*>(Widget(tag));
        ASSERT_NE(button, nullptr) << tag;
        // QAbstractButton::click does nothing on a disabled button, so a selection must come
        // first.
        button->click();
    }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }
    std::string LastTitle()
    {
        CQV_UndoAction* action = workspace.GetCurrentUndoManager()->GetUndoAction();
        // An empty undo list or an untitled action both read as an empty string.
        return action && action->m_Title.GetString() ? action->m_Title.GetString() : "";
    }
    CQV_Rect<double> Bounds()
    {
        CQV_Rect<double> b;
        page->m_Selection.GetBounds(b, 0);
        return b;
    }
    bool Undo() { return workspace.GetCurrentUndoManager()->Undo(); }

    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoPropertiesSectionUI4PosSize* section = nullptr;
    QWidget* root = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

// Point 4 is the centre: 1 to 3 across and 1 to 2 down show 2 and 1.5. Typing 5 moves the centre
// there, and with half the width being 1 the left edge lands on 4. Top must not move.
TEST_F(PosSizeTest, CentrePointShowsTheMiddleAndTypedXPlacesTheLeft)
{
    Select(1, 1, 3, 2);
    workspace.m_PropertiesHost.SetReferencePoint(4);
    section->UpdateControls();
    EXPECT_EQ(Shown("ePsx"), "2.000 in");
    EXPECT_EQ(Shown("ePsy"), "1.500 in");
    const int64_t before = Steps();
    Type("ePsx", "5");
    EXPECT_NEAR(Bounds().left, 4.0, 1e-6);
    EXPECT_NEAR(Bounds().top, 1.0, 1e-6);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Move");
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(Bounds().left, 1.0, 1e-6);
}

// With millimetres set, 2 in shows as 2 x 25.4 = 50.8. A unit typed with the number wins over the
// document's, so "1 in" puts the left edge at 1 inch and is shown back as 25.4 mm.
TEST_F(PosSizeTest, MillimetresShowAndInchesTypedIntoThemConvert)
{
    Select(2, 1, 3, 2);
    page->m_pDocument->SetUnits(1);
    workspace.NotifyUnitsChanged();
    section->UpdateControls();
    EXPECT_EQ(Shown("ePsx"), "50.800 mm");
    EXPECT_EQ(Shown("ePsw"), "25.400 mm");
    Type("ePsx", "1 in");
    EXPECT_NEAR(Bounds().left, 1.0, 1e-6);
    EXPECT_EQ(Shown("ePsx"), "25.400 mm");
}

// One resize: the starting rectangle in inches, the state of the aspect box, the box typed into,
// then the size expected and whether an undo step is expected.
struct SizeCase {
    const char* name;
    double l, t, r, b;
    bool keep;
    const char* box;
    const char* typed;
    double width, height;
    bool recorded;
};

// With the ratio kept, 2 x 1 widened to 4 is scaled by 2, so the height becomes 2. A flat line has
// height 0, which no factor can bring to 5, so that row expects the old size and no step.
const SizeCase kSizeCases[] = {
    {"keep on: width 4 of 2 x 1 gives height 2", 1, 1, 3, 2, true, "ePsw", "4", 4, 2, true},
    {"keep off: height stays", 1, 1, 3, 2, false, "ePsw", "4", 4, 1, true},
    {"flat line, keep on: width scales x only", 1, 1, 3, 1, true, "ePsw", "4", 4, 0, true},
    {"flat line, keep on: height changes nothing", 1, 1, 3, 1, true, "ePsh", "5", 2, 0, false},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class PosSizeSizes : public PosSizeTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PosSizeSizes, ResizeKeepsTheTopLeftCorner)
{
    const SizeCase& c = GetParam();
    Select(c.l, c.t, c.r, c.b);
    auto* keep = qobject_cast<QCheckBox*>(Widget("cRat"));
    ASSERT_NE(keep, nullptr);
    // A click toggles the box, so it is made only when the state differs. Clicking, unlike setting
    // the selection's flag, also proves that the box reaches the selection.
    if (keep->isChecked() != c.keep)
        keep->click();
    ASSERT_EQ(page->m_Selection.GetKeepAspectRatio(), c.keep);
    const int64_t before = Steps();
    Type(c.box, c.typed);
    const CQV_Rect<double> b = Bounds();
    EXPECT_NEAR(b.right - b.left, c.width, 1e-6);
    EXPECT_NEAR(b.bottom - b.top, c.height, 1e-6);
    EXPECT_NEAR(b.left, c.l, 1e-6);
    EXPECT_NEAR(b.top, c.t, 1e-6);
    EXPECT_EQ(Steps(), before + (c.recorded ? 1 : 0));
    // Without a new step, the last title and Undo would concern something other than this resize.
    if (!c.recorded)
        return;
    EXPECT_EQ(LastTitle(), "Resize");
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(Bounds().right - Bounds().left, c.r - c.l, 1e-6);
}

// GoogleTest allows only letters, digits and underscores in these names, and they must differ.
// "keep off: height stays" becomes "keep_off__height_stays".
INSTANTIATE_TEST_SUITE_P(Cases, PosSizeSizes, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The nudge stays in inches although the document shows millimetres: 1 - 4 x 0.01 = 0.96. Clicks
// are not merged, so one Undo gives back just the last, 0.97.
TEST_F(PosSizeTest, FourNudgesAreFourStepsOfAHundredthOfAnInch)
{
    Select(1, 1, 2, 2);
    page->m_pDocument->SetUnits(1);
    section->UpdateControls();
    const int64_t before = Steps();
    for (int i = 0; i < 4; ++i)
        Click("bNdl");
    EXPECT_NEAR(Bounds().left, 0.96, 1e-9);
    EXPECT_EQ(Steps(), before + 4);
    EXPECT_EQ(LastTitle(), "Move");
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(Bounds().left, 0.97, 1e-9);
}

// With page alignment off, a lone object is aligned to its own bounds; the move is zero and must
// not reach the undo list.
TEST_F(PosSizeTest, AligningOneObjectToItselfLeavesNoStep)
{
    Select(1, 1, 2, 2);
    const int64_t before = Steps();
    Click("sHLf");
    EXPECT_EQ(Steps(), before);
    EXPECT_NEAR(Bounds().left, 1.0, 1e-9);
}

// On this orientation the area's sides swap axes: the left edge meets m_CutAreaTop, 0.25, and the
// bottom edge meets m_CutAreaRight, 11.5. Four different values make a mix-up visible; an
// unswapped left would give 0.5.
TEST_F(PosSizeTest, AlignToPageOnAVerticalDocumentUsesTheAreaAcross)
{
    Select(3, 3, 4, 5);
    CQV_MivoData* document = page->m_pDocument;
    document->m_Orientation = 1;
    document->m_CutAreaLeft = 0.5;
    document->m_CutAreaRight = 11.5;
    document->m_CutAreaTop = 0.25;
    document->m_CutAreaBottom = 23.75;
    // The list's first item is the cutting area.
    auto* list = qobject_cast<QComboBox*>(Widget("mAlp"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(0);
    // setCurrentIndex does not emit activated as a user's choice does, so the command is sent by
    // hand.
    section->OnCommand(QV_FourCC("mAlp"), nullptr);
    ASSERT_TRUE(Mivo_GetAppSettings().m_bAlignRelative);
    Click("sHLf");
    EXPECT_NEAR(Bounds().left, 0.25, 1e-9);
    Click("sVBt");
    EXPECT_NEAR(Bounds().bottom, 11.5, 1e-9);
    Mivo_GetAppSettings().m_bAlignRelative = false;
}

// Two turns of 45 degrees make 90 about the centre (2, 1.5), so 2 x 1 becomes 1 x 2, from 1.5 to
// 2.5 across and 0.5 to 2.5 down. Each turn is its own step.
TEST_F(PosSizeTest, TwoClockwiseTurnsMakeMinusNinetyAboutTheCentre)
{
    Select(1, 1, 3, 2);
    const int64_t before = Steps();
    Click("bRcw");
    Click("bRcw");
    const CQV_Rect<double> b = Bounds();
    EXPECT_NEAR(b.left, 1.5, 1e-6);
    EXPECT_NEAR(b.top, 0.5, 1e-6);
    EXPECT_NEAR(b.right, 2.5, 1e-6);
    EXPECT_NEAR(b.bottom, 2.5, 1e-6);
    EXPECT_EQ(Shown("ePsw"), "1.000 in");
    EXPECT_EQ(Shown("ePsh"), "2.000 in");
    EXPECT_EQ(Steps(), before + 2);
    EXPECT_EQ(LastTitle(), "Rotate");
}

TEST_F(PosSizeTest, AClickInTheLowerRightThirdChoosesPointEight)
{
    Select(1, 1, 3, 2);
    QWidget* control = Widget("uPsa");
    ASSERT_NE(control, nullptr);
    // Five sixths is the middle of the last third both ways: column 2, row 2, counted by rows from
    // 0, gives 2 x 3 + 2 = 8.
    const QPointF at(control->width() * 5 / 6.0, control->height() * 5 / 6.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once and does not take the event over, so one on the stack will do.
    QApplication::sendEvent(control, &press);
    EXPECT_EQ(workspace.m_PropertiesHost.GetReferencePoint(), 8);
    EXPECT_EQ(Shown("ePsx"), "3.000 in");
    EXPECT_EQ(Shown("ePsy"), "2.000 in");
}

// Clearing the selection disables the edits but leaves the last X text standing. The reference
// point belongs to the panel, not to a selected object, so it stays usable.
TEST_F(PosSizeTest, NothingSelectedDisablesAllButTheReferencePoint)
{
    Select(1, 1, 3, 2);
    const std::string x = Shown("ePsx");
    page->m_Selection.Clear();
    workspace.OnSelectionChanged(&page->m_Selection, false);
    for (const char* tag : {"ePsx", "ePsy", "ePsw", "ePsh", "bNdl", "bNdr", "bNdu", "bNdd", "sHLf", "sHCn", "sHRt",
                            "sVTp", "sVCn", "sVBt", "mAlp", "cRat", "bRcw", "bRcc", "bFlh", "bFlv"}) {
        ASSERT_NE(Widget(tag), nullptr) << tag;
        EXPECT_FALSE(Widget(tag)->isEnabled()) << tag;
    }
    EXPECT_EQ(Shown("ePsx"), x);
    EXPECT_TRUE(Widget("uPsa")->isEnabled());
    EXPECT_TRUE(section->PositionControl().IsEnabled());
}

TEST_F(PosSizeTest, TheWidthStepperResizesByAQuarterAsOneStep)
{
    Select(1, 1, 3, 2);
    QWidget* width = Widget("ePsw");
    CQVNS_EditNSStepper* stepper = nullptr;
    for (auto* s : root->findChildren<CQVNS_EditNSStepper*>())
        if (s->geometry().center().y() / 4 == width->geometry().center().y() / 4)
            stepper = s;
    ASSERT_NE(stepper, nullptr);
    const int64_t before = Steps();
    stepper->Click(+1);
    EXPECT_NEAR(Bounds().right - Bounds().left, 2.25, 1e-6);
    EXPECT_EQ(Shown("ePsw"), "2.250 in");
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Resize");
}

TEST_F(PosSizeTest, ControlsShowTheirToolTipsAndButtonsTheirPictures)
{
    EXPECT_EQ(Widget("ePsx")->toolTip().toStdString(), "Horizontal position of the chosen point of the selection");
    EXPECT_EQ(Widget("bRcw")->toolTip().toStdString(), "Rotate the selection 45 degrees clockwise");
    EXPECT_EQ(Widget("uPsa")->toolTip().toStdString(), "The point of the selection that X and Y describe: click one of the nine");
    for (const char* tag : {"bNdl", "sHLf", "bRcc", "bFlv"})
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(Widget(tag))->icon().isNull()) << tag;
    auto* list = qobject_cast<QComboBox*>(Widget("mAlp"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0).toStdString(), "Cutting Area");
    // Item 1 is current because SetUp turned alignment to the page off; item 0 turns it on.
    EXPECT_EQ(list->currentIndex(), 1);
}

// The tab order closes into a ring: forward from the last box, height, to X, and back again.
TEST_F(PosSizeTest, TabInHeightGoesToXAndBacktabInXToHeight)
{
    Select(1, 1, 3, 2);
    root->show();
    root->activateWindow();
    Box("ePsh")->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(Box("ePsh"), &tab);
    // Lets any focus change still waiting in the event queue happen before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(root->focusWidget(), Box("ePsx"));
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(Box("ePsx"), &backtab);
    QApplication::processEvents();
    EXPECT_EQ(root->focusWidget(), Box("ePsh"));
    root->hide();
}

} // namespace
