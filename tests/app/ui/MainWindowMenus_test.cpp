// The main window's menus follow the project: opened, made current or closed, the
// Edit items and the quick bar show what can be done now, Select All takes the
// objects out of the layer folder an import made so that the object commands reach
// them, and an align that moves nothing adds no step.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <functional>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/shell/CQV_MivoQuickbarUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestTempDir.h"

using mivora_test::CommandOf;
using mivora_test::PumpUntil;

namespace main_window_menus {

class MainWindowMenus : public mivora_test::MainWindowDesignTest {
protected:
    // The item as the menu holds it now, without opening the menu: what the project's
    // opening or change left there.
    QAction* Held(const char* code)
    {
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            for (QAction* action : menu->actions()) {
                if (QMenu* sub = action->menu()) {
                    if (QAction* found = find(sub))
                        return found;
                } else if (QV_GetActionTag(action) == CommandOf(code)) {
                    return action;
                }
            }
            return nullptr;
        };
        for (QAction* top : m_pWindow->menuBar()->actions())
            if (QMenu* menu = top->menu())
                if (QAction* found = find(menu))
                    return found;
        return nullptr;
    }
    // Enabled as held and as shown when the menu opens, and the quick bar's button alike.
    void ExpectEditState(bool cut, bool paste, const char* where)
    {
        SCOPED_TRACE(where);
        for (const char* code : {"cut ", "copy"}) {
            ASSERT_NE(Held(code), nullptr) << code;
            EXPECT_EQ(Held(code)->isEnabled(), cut) << code << " as held";
            EXPECT_EQ(Item(code)->isEnabled(), cut) << code << " as shown";
        }
        for (const char* code : {"past", "mPst", "mPsf"}) {
            EXPECT_EQ(Held(code)->isEnabled(), paste) << code << " as held";
            EXPECT_EQ(Item(code)->isEnabled(), paste) << code << " as shown";
        }
        CQV_MivoQuickbarUI* bar = m_pWorkspace->GetQuickbar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetButtonCut()->IsEnabled(), cut);
        EXPECT_EQ(bar->GetButtonCopy()->IsEnabled(), cut);
        EXPECT_EQ(bar->GetButtonPaste()->IsEnabled(), paste);
    }
    size_t Steps() { return size_t(Document()->m_UndoManager.GetActionCount()); }

    mivora_test::TempDir m_Files;
};

// A project saved with its drawing selected opens with Cut and Copy offered, and Paste
// grey while nothing was copied; an empty project made current greys them; the first
// made current again offers them.
TEST_F(MainWindowMenus, OpenedAndCurrentProjectsBringTheirEditItems)
{
    StartWithShapes(false);
    QApplication::clipboard()->clear();
    Pump(20);
    ASSERT_GT(Page()->m_Selection.GetCount(), 0);
    const std::string project = m_Files.path + "/Selected";
    m_Panels.Queue({project});
    Send("svas");
    ASSERT_TRUE(std::filesystem::exists(project + ".vesk5"));
    Send("clos");
    ASSERT_TRUE(PumpUntil([&] { return Document() == nullptr; }, 5000));
    ExpectEditState(false, false, "no project");

    m_Panels.Queue({project + ".vesk5"});
    Send("open");
    ASSERT_TRUE(PumpUntil([&] { return Document() != nullptr; }, 5000));
    ASSERT_GT(Page()->m_Selection.GetCount(), 0) << "the saved selection is back";
    ExpectEditState(true, false, "opened with a selection");

    Send("new ");
    ASSERT_TRUE(PumpUntil([&] { return Page() && Page()->m_Selection.GetCount() == 0; }, 5000));
    ExpectEditState(false, false, "a new empty project");

    // Window lists the open projects; the saved one made current brings its selection.
    QAction* selected = nullptr;
    for (QAction* action : MenuItems({"Window"}))
        if (action->text().remove('&').toStdString() == "Selected")
            selected = action;
    ASSERT_NE(selected, nullptr);
    selected->trigger();
    ASSERT_EQ(Document()->m_FilePath.GetPathString(), project + ".vesk5");
    ExpectEditState(true, false, "made current again");

    Send("copy");
    ExpectEditState(true, true, "after Copy");
    ExpectNoMessages();
}

// Select All on an imported drawing selects the shapes inside the layer folder the
// import made; align, distribute, group and clip then act on them as one step each.
// Aligning again would move nothing: the item is grey and the command adds no step.
TEST_F(MainWindowMenus, SelectAllTakesTheObjectsInsideTheLayerFolder)
{
    StartWithShapes(false);
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* folder = Page()->m_pRoot->m_Children[0];
    ASSERT_TRUE(folder->IsFolder());
    const size_t shapes = folder->m_Children.size();
    ASSERT_GE(shapes, 3u);
    Send("mDsl");
    Pick("sall");
    CQV_MivoSelection& selection = Page()->m_Selection;
    ASSERT_EQ(size_t(selection.GetCount()), shapes);
    for (int64_t i = 0; i < selection.GetCount(); ++i)
        EXPECT_EQ(selection.GetAt(i)->m_pParent, folder);

    const std::string design = Design();
    const struct {
        const char* code;
        const char* step;
    } commands[] = {{"mOlL", "Undo (Move)"}, {"mOlB", "Undo (Move)"}, {"mODl", "Undo (Move)"},
                    {"mObg", "Undo (Group)"}, {"mCPm", "Undo (Group)"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.code);
        Send("mDsl");
        Pick("sall");
        const auto* last = Document()->m_UndoManager.GetUndoAction();
        Pick(c.code);
        EXPECT_NE(Design(), design);
        EXPECT_NE(Document()->m_UndoManager.GetUndoAction(), last) << "one new step";
        EXPECT_EQ(UndoWords(), c.step);
        Pick("undV");
        EXPECT_EQ(Design(), design);
    }

    Send("mDsl");
    Pick("sall");
    Pick("mOlL");
    const std::string aligned = Design();
    const size_t steps = Steps();
    const auto* last = Document()->m_UndoManager.GetUndoAction();
    // Lined up already: Left is grey, the others still move something; sent anyway,
    // it changes nothing and adds no step.
    EXPECT_FALSE(Item("mOlL")->isEnabled());
    EXPECT_TRUE(Item("mOlR")->isEnabled());
    Send("mOlL");
    EXPECT_EQ(Design(), aligned);
    EXPECT_EQ(Steps(), steps) << "an align that moved nothing is no step";
    EXPECT_EQ(Document()->m_UndoManager.GetUndoAction(), last);

    // One object: nothing to align or distribute it with. (Undo of a snapshot step
    // brought back new objects.)
    Send("mDsl");
    folder = Page()->m_pRoot->m_Children[0];
    selection.Add(folder->m_Children[0], false, false);
    m_pWorkspace->OnSelectionEdited(&selection, 0);
    for (const char* code : {"mOlL", "mOlC", "mODl", "mODy", "mObg", "mCPm", "mCMm", "mNin"})
        EXPECT_FALSE(Item(code)->isEnabled()) << code;
    ExpectNoMessages();
}

// The orientation and units ticks come from the project as the menu opens, also when
// the project changed them behind the menu's back.
TEST_F(MainWindowMenus, OrientationAndUnitsTicksReadTheProject)
{
    StartWithShapes(false);
    CQV_MivoData* document = Document();
    document->SetOrientation(1, false);
    document->SetUnits(2);
    EXPECT_TRUE(Ticked("mMoV"));
    EXPECT_FALSE(Ticked("mMoH"));
    EXPECT_TRUE(Ticked("mRu2"));
    EXPECT_FALSE(Ticked("mRu1"));
    document->SetOrientation(0, false);
    document->SetUnits(0);
    EXPECT_TRUE(Ticked("mMoH"));
    EXPECT_FALSE(Ticked("mMoV"));
    EXPECT_TRUE(Ticked("mRu1"));
    EXPECT_FALSE(Ticked("mRu2"));
    ExpectNoMessages();
}

}  // namespace main_window_menus
