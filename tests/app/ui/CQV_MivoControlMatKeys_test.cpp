// The mat's keyboard: letter shortcuts, the Space hand, arrow nudges, modifier tools
// and the two context menus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <string>

#include "MatTestFixture_p.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

using mivora_test::MatFixture;

namespace {

int64_t UndoCount(MatFixture& f) { return f.doc->m_UndoManager.GetActionCount(); }

// With nothing to undo the title is an empty string, so a comparison against an expected title
// fails plainly instead of reading through a null action.
std::string UndoTitle(MatFixture& f)
{
    CQV_UndoAction* action = f.doc->m_UndoManager.GetUndoAction();
    return action ? std::string(action->m_Title.GetString()) : std::string();
}

} // namespace

// Runs each case on its own fixture, so a tool or stack left by one letter cannot decide the next.
// The lookup is case sensitive: from tool 8, 'v' gives 0 while 'V' leaves 8.
TEST(MatKeys, LetterKeysPickTools)
{
    struct Case {
        const char* name;
        int start;
        unsigned short key;
        int expected;
    } cases[] = {
        {"a: node tool", 0, 'a', 1},
        {"h: hand", 0, 'h', 8},
        {"p: pen", 0, 'p', 9},
        {"t: text", 0, 't', 2},
        {"z: zoom", 0, 'z', 6},
        {"v from the hand: selection", 8, 'v', 0},
        {"V with Shift: nothing", 8, 'V', 8},
        {"v while typing text: nothing", 2, 'v', 2},
        {"z with the arch text tool: nothing", 29, 'z', 29},
        {"unbound letter: nothing", 0, 'q', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatFixture f;
        f.workspace.SetTool(c.start);
        // A shortcut is never reported as handled: the key goes on to the menus. With a
        // text tool the letter is typed instead, which is handled.
        const bool typed = c.start == 2 || c.start == 29;
        EXPECT_EQ(f.mat->DispatchKeyDown(c.key, 0), typed);
        EXPECT_EQ(f.mat->GetToolId(), c.expected);
        // The document keeps its own record of the tool, which has to agree with the mat after a
        // switch and also after an ignored key.
        EXPECT_EQ(f.doc->m_ToolData.m_nTool, c.expected);
        // A letter replaces the base tool; it does not stack a temporary one that a key release
        // would take away again.
        EXPECT_FALSE(f.mat->HasTemporaryTool());
    }
}

TEST(MatKeys, SpecialKeysAreHandledWithoutATool)
{
    MatFixture f;
    f.workspace.SetTool(8);
    // 0xF700 to 0xF703 are up, down, left and right, as in the nudge cases below. Nothing is
    // selected here, so being handled does not depend on having something to move.
    for (unsigned short key : {3, 13, 27, 127, 0xF728, 0xF700, 0xF701, 0xF702, 0xF703})
        EXPECT_TRUE(f.mat->OnKeyChar(key, 0)) << key;
    // A plain letter is refused under the same tool, which shows that true is not simply the
    // answer to every key.
    EXPECT_FALSE(f.mat->OnKeyChar('x', 0));
}

TEST(MatKeys, SpaceDragPansAndReleaseReturnsToTheTool)
{
    MatFixture f;
    // The range is set before the scroll, so that 400, 300 lies inside it and the drag has room on
    // both sides.
    f.workspace.SetMatScrollRange(3000, 3000);
    f.workspace.ScrollMatTo(400, 300);

    ASSERT_TRUE(f.mat->DispatchKeyDown(' ', 0));
    EXPECT_EQ(f.mat->GetToolId(), 8);
    EXPECT_EQ(f.mat->GetBaseToolId(), 0);
    // The key repeats while held; nothing more is pushed.
    f.mat->DispatchKeyDown(' ', 0);
    // The two entries are the base tool 0 and the hand. If a repeat pushed another hand, the
    // single release further down would not get back to tool 0.
    EXPECT_EQ(f.mat->GetToolStack().size(), 2u);

    // The drag goes in two steps, 15, 10 and again 15, 10, to show that steps add up. The pointer
    // ends 30 right and 20 down, so the scroll falls from 400, 300 to 370, 280.
    f.mat->OnMouseDown(300, 300, 0);
    f.mat->OnMouseMove(315, 310, 0);
    f.mat->OnMouseMove(330, 320, 0);
    long x = 0, y = 0;
    f.mat->GetScrollPosition(&x, &y);
    // The content follows the pointer.
    EXPECT_EQ(CQV_Point<long>(x, y), CQV_Point<long>(370, 280));
    f.mat->OnMouseUp(330, 320, 0);
    f.mat->OnKeyUp(' ', 0);
    EXPECT_EQ(f.mat->GetToolId(), 0);
    EXPECT_FALSE(f.mat->HasTemporaryTool());

    // Held and released without a drag: the selection tool comes back too.
    f.mat->DispatchKeyDown(' ', 0);
    EXPECT_EQ(f.mat->GetToolId(), 8);
    f.mat->OnKeyUp(' ', 0);
    EXPECT_EQ(f.mat->GetToolId(), 0);
    EXPECT_EQ(f.doc->m_ToolData.m_nTool, 0);
}

// Checks that overshoot at the edge is dropped, not stored. From scroll 0, 40 pixels to the right
// would ask for -40 and is held at 0; 20 back to the left then gives 20. Measured from the mouse
// press instead, the pointer would still be 20 to the right and the scroll would stay 0.
TEST(MatKeys, SpaceScrollStopsAtTheLimit)
{
    MatFixture f;
    f.workspace.SetMatScrollRange(3000, 3000);
    f.mat->DispatchKeyDown(' ', 0);
    f.mat->OnMouseDown(300, 300, 0);
    f.mat->OnMouseMove(340, 300, 0);
    long x = 0, y = 0;
    f.mat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 0);
    // Back left scrolls at once: the next step starts from the clamped position.
    f.mat->OnMouseMove(320, 300, 0);
    f.mat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 20);
    f.mat->OnMouseUp(320, 300, 0);
}

TEST(MatKeys, SpaceDoesNotPushTheHandOverOtherTools)
{
    struct Case {
        int tool;
        bool pushes;
    } cases[] = {{0, true}, {1, true}, {6, true}, {7, true}, {2, false}, {9, false}, {21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MatFixture f;
        f.workspace.SetTool(c.tool);
        // The return value and the push go together: where the hand is not pushed, Space is
        // reported as not handled and the current tool stays.
        EXPECT_EQ(f.mat->OnKeyChar(' ', 0), c.pushes);
        EXPECT_EQ(f.mat->GetToolId(), c.pushes ? 8 : c.tool);
    }
}

TEST(MatKeys, ModifierChangesPushAndUnwindTools)
{
    MatFixture f;
    f.mat->DispatchKeyDown(' ', 0);
    // Command over the hand held above the selection tool brings the zoom tool.
    f.mat->OnFlagsChanged(QV_MOD_COMMAND);
    EXPECT_EQ(f.mat->GetToolId(), 6);
    EXPECT_EQ(f.mat->GetModifierFlags(), QV_MOD_COMMAND);
    // A change no tool answers returns to the base tool.
    f.mat->OnFlagsChanged(0);
    EXPECT_EQ(f.mat->GetToolId(), 0);
    EXPECT_FALSE(f.mat->HasTemporaryTool());

    // The hand chosen by the user: Command pushes the selection tool.
    f.workspace.SetTool(8);
    // The same modifier gives another result here because the hand is now the base tool, not a
    // temporary one above tool 0.
    f.mat->OnFlagsChanged(QV_MOD_COMMAND);
    EXPECT_EQ(f.mat->GetToolId(), 0);
    EXPECT_EQ(f.mat->GetBaseToolId(), 8);
    // The release carries key 0, not the modifier: ending the temporary tool does not depend on
    // which key came up.
    f.mat->OnKeyUp(0, 0);
    EXPECT_EQ(f.mat->GetToolId(), 8);
    EXPECT_EQ(f.doc->m_ToolData.m_nTool, 8);

    f.mat->OnFlagsChanged(QV_MOD_SHIFT);
    // The stored flags must drop to zero by this call alone, with no flags change sent first.
    f.mat->OnModifiersReleased();
    EXPECT_EQ(f.mat->GetModifierFlags(), 0u);
}

TEST(MatKeys, ArrowKeysNudgeByTheIncrementOneUndoStepEach)
{
    struct Case {
        const char* name;
        unsigned short key;
        uint64_t flags;
        double dx, dy;
    } cases[] = {
        {"right", 0xF703, 0, 0.1, 0},
        {"right with Shift: the same step", 0xF703, QV_MOD_SHIFT, 0.1, 0},
        {"left", 0xF702, 0, -0.1, 0},
        {"up", 0xF700, 0, 0, -0.1},
        {"down", 0xF701, 0, 0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatFixture f;
        // The increment lives in the application-wide settings, so it is set for every case and
        // not assumed from an earlier test.
        Mivo_GetAppSettings().m_fArrowKeyIncrement = 0.1;
        CQV_MivoObject* square = f.Square(2, 2, 1, 1);
        f.page->m_Selection.Add(square, false, false);
        // Counted after the square is placed and selected, so the difference below covers the two
        // key presses alone.
        const int64_t before = UndoCount(f);
        EXPECT_TRUE(f.mat->DispatchKeyDown(c.key, c.flags));
        EXPECT_TRUE(f.mat->DispatchKeyDown(c.key, c.flags));
        const CQV_Rect<double> b = MatFixture::Inches(square);
        // Two presses move twice the increment: right takes the left edge from 2 to 2.2, and up
        // takes the top edge from 2 to 1.8, as y grows downwards.
        EXPECT_NEAR(b.left, 2 + 2 * c.dx, 1e-9);
        EXPECT_NEAR(b.top, 2 + 2 * c.dy, 1e-9);
        EXPECT_EQ(UndoCount(f), before + 2);
    }
}

TEST(MatKeys, NudgeSelectionIsOneNamedUndoStep)
{
    MatFixture f;
    Mivo_GetAppSettings().m_fArrowKeyIncrement = 0.1;
    f.mat->NudgeSelection(1);
    // Nothing selected: no step.
    EXPECT_EQ(UndoCount(f), 0);

    CQV_MivoObject* a = f.Square(2, 2, 1, 1);
    CQV_MivoObject* b = f.Square(5, 2, 1, 1);
    f.page->m_Selection.Add(a, false, false);
    f.page->m_Selection.Add(b, false, false);
    f.mat->NudgeSelection(1);
    // One step covers both objects. The count also shows that placing and selecting the squares
    // recorded nothing.
    EXPECT_EQ(UndoCount(f), 1);
    EXPECT_EQ(UndoTitle(f), "Nudge Object");
    EXPECT_NEAR(MatFixture::Inches(a).left, 2.1, 1e-9);
    EXPECT_NEAR(MatFixture::Inches(b).left, 5.1, 1e-9);
    // An unknown direction moves nothing and leaves no step.
    f.mat->NudgeSelection(7);
    EXPECT_EQ(UndoCount(f), 1);
    // A single undo has to bring the object back from 2.1 to 2.0. It would not if the ignored
    // direction had left a step on top.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_NEAR(MatFixture::Inches(a).left, 2.0, 1e-9);
}

TEST(MatKeys, DeselectAllClearsThePage)
{
    MatFixture f;
    f.page->m_Selection.Add(f.Square(2, 2, 1, 1), false, false);
    f.mat->DeselectAll();
    EXPECT_EQ(f.page->m_Selection.GetCount(), 0);
    EXPECT_EQ(f.mat->GetViewMode(), 0);
}

namespace {

// The menus of the workspace's layout, bound as the workspace's dialog bridge does.
struct MatMenus {
    // Members are built in this order, and Qt needs the application object before the first
    // widget. The fixture comes last, so the mat is destroyed while the root widget still exists.
    QApplication* app = QV_TestQtApp();
    QWidget root;
    MatFixture f;

    MatMenus()
    {
        // Without MIVORA_RESOURCES the path is relative, so the test then has to run from a
        // directory that contains "resources".
        const std::string file = std::string(std::getenv("MIVORA_RESOURCES") ? std::getenv("MIVORA_RESOURCES") : "resources") +
                                 "/ui/en/CQVNS_MivoWorkspaceViewController.menus.xml";
        EXPECT_EQ(QV_LoadMenuFile(file, &root, "CQVNS_MivoWorkspaceViewController"), 2);
        EXPECT_TRUE(QV_BindContextMenu(&f.mat->GetDocumentMenu(), &root, "IDR_CMENU_DOCUMENT"));
        EXPECT_TRUE(QV_BindContextMenu(&f.mat->GetObjectMenu(), &root, "IDR_CMENU_OBJECT"));
        // Must follow both bindings, since it works on the items the two menus have received from
        // the file.
        f.mat->SetupContextMenus();
    }
    // The array reference takes exactly four characters and the terminator, so an id of another
    // length does not compile.
    static bool Checked(CQV_Menu& menu, const char (&id)[5])
    {
        return menu.IsMenuItemChecked(QV_FourCC(id), false);
    }
    static bool Enabled(CQV_Menu& menu, const char (&id)[5])
    {
        return menu.IsMenuItemEnabled(QV_FourCC(id), false);
    }
};

} // namespace

TEST(MatKeys, RightClickWithNothingSelectedShowsTheDocumentMenu)
{
    MatMenus m;
    m.f.doc->m_Orientation = 0;
    m.f.mat->OnRightMouseDown(200, 200, 0);
    CQV_Menu* shown = m.f.mat->GetShownMenu();
    ASSERT_EQ(shown, &m.f.mat->GetDocumentMenu());
    CQV_Menu orientation, sizes, units;
    ASSERT_TRUE(shown->GetSubMenu(1, &orientation));
    EXPECT_TRUE(MatMenus::Checked(orientation, "mMoH"));
    EXPECT_FALSE(MatMenus::Checked(orientation, "mMoV"));
    // Compared with the current setting, not a fixed value, so the check holds whichever way the
    // rulers are switched.
    EXPECT_EQ(MatMenus::Checked(*shown, "mSrl"), Mivo_GetAppSettings().m_bShowRulers);
    // The mat trims its copies of the size and unit lists.
    ASSERT_TRUE(shown->GetSubMenu(0, &sizes));
    EXPECT_EQ(sizes.GetMenuItemIndex(QV_FourCC("mSz1")), -1);
    EXPECT_EQ(sizes.GetMenuItemIndex(QV_FourCC("mSz5")), -1);
    EXPECT_GE(sizes.GetMenuItemIndex(QV_FourCC("mSz2")), 0);
    ASSERT_TRUE(shown->GetSubMenu(15, &units));
    EXPECT_EQ(units.GetMenuItemIndex(QV_FourCC("mRu2")), -1);
    EXPECT_TRUE(MatMenus::Checked(units, "mRu1"));

    // The submenu is not fetched again after the second click: the handle taken earlier must show
    // the moved check mark.
    m.f.doc->m_Orientation = 1;
    m.f.mat->OnRightMouseDown(200, 200, 0);
    EXPECT_FALSE(MatMenus::Checked(orientation, "mMoH"));
    EXPECT_TRUE(MatMenus::Checked(orientation, "mMoV"));
}

TEST(MatKeys, RightClickWithASelectionShowsTheObjectMenu)
{
    struct Case {
        const char* name;
        int selected;
        bool group;
    } cases[] = {{"one object", 1, false}, {"two objects", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatMenus m;
        // The squares start at x = 1 and x = 3 and are one inch wide, so the two stay apart.
        for (int i = 0; i < c.selected; ++i)
            m.f.page->m_Selection.Add(m.f.Square(1 + 2 * i, 1, 1, 1), false, false);
        m.f.mat->OnRightMouseDown(200, 200, 0);
        ASSERT_EQ(m.f.mat->GetShownMenu(), &m.f.mat->GetObjectMenu());
        // The item needs at least two objects: it is disabled for one and enabled for two.
        EXPECT_EQ(MatMenus::Enabled(m.f.mat->GetObjectMenu(), "mObg"), c.group);
        EXPECT_FALSE(MatMenus::Enabled(m.f.mat->GetObjectMenu(), "mObu"));
    }
}

TEST(MatKeys, ChosenContextItemReachesTheWorkspaceCommands)
{
    MatMenus m;
    m.f.page->m_Selection.Add(m.f.Square(2, 2, 1, 1), false, false);
    m.f.mat->OnRightMouseDown(200, 200, 0);
    // What the menu sends when its item is chosen.
    m.f.mat->GetShownMenu()->OnMenuCommand(QV_FourCC("mDsl"));
    EXPECT_EQ(m.f.page->m_Selection.GetCount(), 0);
}

TEST(MatKeys, KeyReleaseInAnotherViewEndsTheTemporaryTool)
{
    QApplication* app = QV_TestQtApp();
    (void)app;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* host = new QWidget(&window);
    host->setLayout(new QVBoxLayout);
    auto* field = new QLineEdit(&window);
    layout->addWidget(host);
    layout->addWidget(field);
    window.resize(900, 700);
    // The false argument leaves attaching and starting to the test, which puts the mat into its
    // own host. Declared after the window, the fixture is destroyed before it.
    MatFixture f(900, 600, false);
    ASSERT_TRUE(f.mat->Attach(host));
    f.Start();
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
    // The test is about events that go to a focused sibling, so without real focus it is skipped,
    // not failed.
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "the platform gives no keyboard focus";

    f.mat->DispatchKeyDown(' ', 0);
    ASSERT_EQ(f.mat->GetToolId(), 8);
    // The release goes to the line edit, never to the mat, so the mat must notice key events
    // outside its own view or the hand would stay on.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(field, &release);
    EXPECT_EQ(f.mat->GetToolId(), 0);

    // A modifier pressed there reaches the mat as a modifier change (the press carries
    // the state from before it, as the window system sends it).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    // The event's own modifiers are empty, so the Shift flag can only have been worked out from
    // the key.
    EXPECT_EQ(f.mat->GetModifierFlags(), QV_MOD_SHIFT);
}
