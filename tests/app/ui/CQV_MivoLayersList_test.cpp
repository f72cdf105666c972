// The layers list against the real page, selection and undo list: rows by
// depth, where drops land, and the layer commands of the workspace's menu.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/properties/CQV_MivoLayersUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQV_Control.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// The page, bottom first: A, F (an expanded folder of F1 and F2), G (a collapsed
// folder of G1), T. The list shows it front first: T G F F2 F1 A.
class LayersListTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        // The global auto-save hook is kept and switched off for the test; TearDown restores it.
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        workspace.GetCurrentUndoManager()->SetLimit(50);
        A = LayersTestShape(page, "A", nullptr, 0);
        F = Folder("F", true, {{"F1", 1}, {"F2", 2}});
        G = Folder("G", false, {{"G1", 3}});
        T = LayersTestShape(page, "T", nullptr, 4);
        // Children are stored bottom first, so index 0 is F1 although the list shows F2 above it.
        F1 = F->m_Children[0];
        F2 = F->m_Children[1];
        G1 = G->m_Children[0];
        // The tree was built behind the control's back, so its rows are marked stale before a test
        // reads them.
        Layers()->GetLayersControl()->InvalidateRows();
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }

    // The folder joins the page before its children are made, because each shape is given the
    // folder as its parent. The children keep the order of the list passed in, so the last one is
    // the topmost row.
    CQV_MivoObject* Folder(const char* name, bool expanded, std::vector<std::pair<const char*, int>> children)
    {
        auto* folder = new CQV_MivoObjectGroupFolder();
        folder->SetName(CQV_String(name));
        folder->m_Expanded = expanded;
        page->AddObject(folder, 0, nullptr);
        for (const auto& [child, offset] : children)
            LayersTestShape(page, child, folder, offset);
        return folder;
    }

    CQV_MivoPropertiesSectionUI4Layers* Layers()
    {
        return dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(workspace.GetPropertiesUI()->GetLayers());
    }
    CQV_MivoControlLayersUI& List() { return *Layers()->GetLayersControl(); }

    // The rows as "name.depth", front first.
    std::string Rows()
    {
        // Tests change the tree and m_Expanded directly, so the rows are invalidated on each call
        // and the text shows the present state.
        List().InvalidateRows();
        std::string out;
        for (int64_t i = 0; i < List().GetRowCount(); ++i) {
            const CQV_MivoObject* o = List().GetRowObject(i);
            // F1 inside F comes out as "F1.1" and the top-level A as "A.0", with a blank between
            // entries but none in front.
            out += (out.empty() ? "" : " ") + std::string(o->m_Name.GetString()) + "." +
                   std::to_string(o->GetDepth());
        }
        return out;
    }
    // The whole tree with each object's flags, bottom first.
    std::string Tree()
    {
        std::string out;
        // The lambda calls itself through the std::function, which it captures by reference; an
        // auto lambda could not name itself that way.
        std::function<void(const CQV_MivoObject*, int)> walk = [&](const CQV_MivoObject* o, int depth) {
            char line[160];
            // Depth, type, name and the three flags go into one entry, so two equal texts mean the
            // same order, nesting and flags. The size limit makes snprintf cut an overlong name
            // instead of writing past the buffer.
            std::snprintf(line, sizeof line, "%d:%d %s v%d l%d e%d;", depth, static_cast<int>(o->m_Type),
                          o->m_Name.GetString(), o->IsVisible() ? 1 : 0, o->IsLocked() ? 1 : 0, o->m_Expanded ? 1 : 0);
            out += line;
            for (const CQV_MivoObject* child : o->m_Children)
                walk(child, depth + 1);
        };
        // The walk starts at the root's children, so top-level objects have depth 0, as in the
        // rows.
        for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
            walk(o, 0);
        return out;
    }
    // The objects are added in the order given, and the drop tests rely on that order.
    void Select(std::vector<CQV_MivoObject*> objects)
    {
        page->m_Selection.Clear();
        for (CQV_MivoObject* o : objects)
            page->m_Selection.Add(o, false, false);
    }
    // The expected title is loaded from the string resources, so a check compares ids and does not
    // depend on the wording.
    static std::string Title(unsigned long id)
    {
        CQV_String text;
        text.LoadString(id);
        return text.GetString();
    }
    // Needs at least one step that can be undone, so it is called only after the step count has
    // been checked.
    std::string LastTitle() { return workspace.GetCurrentUndoManager()->GetUndoAction()->m_Title.GetString(); }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }
    // Looks at every container below the root but not at the root itself, so a page without
    // objects passes.
    bool NoEmptyContainer()
    {
        bool ok = true;
        std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
            for (const CQV_MivoObject* c : o->m_Children) {
                if (c->IsContainer() && c->m_Children.empty())
                    ok = false;
                walk(c);
            }
        };
        walk(page->m_pRoot);
        return ok;
    }

    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject *A = nullptr, *F = nullptr, *F1 = nullptr, *F2 = nullptr, *G = nullptr, *G1 = nullptr,
                   *T = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

TEST_F(LayersListTest, RowsFollowDepthUnderExpandedFoldersOnly)
{
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 F1.1 A.0");
    // Opening G adds one row, G1, which makes seven; the numbers below count on it.
    G->m_Expanded = true;
    EXPECT_EQ(Rows(), "T.0 G.0 G1.1 F.0 F2.1 F1.1 A.0");
    // Indexes on both sides of the valid range 0 to 6 give null.
    EXPECT_EQ(List().GetRowObject(-1), nullptr);
    EXPECT_EQ(List().GetRowObject(7), nullptr);
    EXPECT_EQ(List().GetContentHeight(), 7 * 32);
    // The seven rows end at 224. From 193 only 31 units are left, less than a full row, and the
    // true flag counts that partial row.
    EXPECT_EQ(List().CountRowsFrom(32 * 6 + 1, true), 1);
    // 224 is exactly the end of the content, so nothing is left to count.
    EXPECT_EQ(List().CountRowsFrom(32 * 7, false), 0);
}

// The slot under the pointer: rows of 32, the first column 56 and 16 per level.
TEST_F(LayersListTest, PointerGivesTheSlotAndItsDepthRange)
{
    struct Case {
        const char* name;
        int64_t x, y, index, depth;
    };
    // The rows are T, G, F, F2, F1, A. In the second case y is 52, the lower half of row 1, so the
    // slot is 2, and x of 104 asks for a place inside G; x of 0 stays at G's level. Between F2 and
    // F1 depth 1 is the only choice, even at x 0. Below A the depth stays 0 however far right the
    // pointer is.
    const Case cases[] = {
        {"above the first row", 300, 5, 0, 0},
        {"lower half of the collapsed folder, one deeper", 56 + 32 + 16, 32 + 20, 2, 1},
        {"lower half of the collapsed folder, its own level", 0, 32 + 20, 2, 0},
        {"between two children", 0, 3 * 32 + 20, 4, 1},
        {"below the last row, deep", 400, 6 * 32 + 10, 6, 0},
    };
    for (const Case& c : cases) {
        const QV_LAYER_DROP_SLOT slot = List().FindDropSlot(c.x, c.y, 0);
        EXPECT_EQ(slot.index, c.index) << c.name;
        EXPECT_EQ(slot.depth, c.depth) << c.name;
    }
}

struct DropCase {
    const char* name;
    // Names stand in for pointers because the table is built before any fixture has created its
    // objects.
    std::vector<const char*> selected;
    // The slot counts the rows as they stand before the drop, with the dragged ones still in
    // place: 0 is above the first row and 6 below the last.
    int64_t index, depth;
    const char* rows;  // after the drop; null: refused
};

// Joins the page built by the fixture with one table row per test, so each drop starts from a
// fresh page.
class LayersDropTable : public LayersListTest, public ::testing::WithParamInterface<DropCase> {};

// Slot 3 at depth 1 lies between F and F2; T and A land there in the order they were selected,
// although T is taken from above the slot. A dropped into the collapsed G is missing from the
// expected rows because G stays closed. Moving both F1 and F2 out empties F, which then
// disappears.
const DropCase kDropCases[] = {
    {"AboveTheFirstRowGoesToTheTop", {"A"}, 0, 0, "A.0 T.0 G.0 F.0 F2.1 F1.1"},
    {"IntoCollapsedFolderOnTopOfItsChildren", {"A"}, 2, 1, "T.0 G.0 F.0 F2.1 F1.1"},
    {"CollapsedFolderOwnLevelGoesDirectlyBelowIt", {"A"}, 2, 0, "T.0 G.0 A.0 F.0 F2.1 F1.1"},
    {"SelectedFolderOnItsOwnChildIsRefused", {"F"}, 4, 1, nullptr},
    {"EverySelectedObjectMovesInSelectionOrder", {"T", "A"}, 3, 1, "G.0 F.0 T.1 A.1 F2.1 F1.1"},
    {"EmptiedFolderIsDeleted", {"F1", "F2"}, 0, 0, "F1.0 F2.0 T.0 G.0 A.0"},
    {"NothingSelectedDoesNothing", {}, 0, 0, nullptr},
};

TEST_P(LayersDropTable, OneStepWhoseUndoGivesThePageBack)
{
    const DropCase& row = GetParam();
    std::vector<CQV_MivoObject*> objects;
    // The outer loop runs over the table's names, so the selection keeps the table's order and not
    // that of the fixture's members.
    for (const char* name : row.selected)
        for (CQV_MivoObject* o : {A, F, F1, F2, G, G1, T})
            if (std::string(o->m_Name.GetString()) == name)
                objects.push_back(o);
    Select(objects);
    // Called for its side effect: the rows are rebuilt from the tree before the slot is applied to
    // them.
    Rows();
    const std::string before = Tree();
    const int64_t steps = Steps();
    const bool moved = List().ApplyDrop(row.index, row.depth);
    // A refused drop must leave no trace, neither an undo step nor any change in the tree.
    if (!row.rows) {
        EXPECT_FALSE(moved);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(Tree(), before);
        return;
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(Rows(), row.rows);
    EXPECT_TRUE(NoEmptyContainer());
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastTitle(), Title(4064));
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    // The page is fetched again from the workspace, so the comparison does not lean on the pointer
    // held before the undo.
    page = workspace.GetCurrentPage();
    EXPECT_EQ(Tree(), before);
}

// The name of each table row becomes part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Drops, LayersDropTable, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// The collapsed folder's child after a drop into it: the dropped object on top.
TEST_F(LayersListTest, DropIntoCollapsedFolderPutsTheSelectionOnTop)
{
    Select({A});
    ASSERT_TRUE(List().ApplyDrop(2, 1));
    // G1 was there already, so two children mean that A joined it and did not replace it.
    ASSERT_EQ(G->m_Children.size(), 2u);
    EXPECT_EQ(G->m_Children.back(), A);
}

// A drop between rows two levels apart lands at the depth the indicator shows.
TEST_F(LayersListTest, DropTwoLevelsUpLandsAtTheShownDepth)
{
    auto* inner = new CQV_MivoObjectGroupFolder();
    inner->SetName(CQV_String("I"));
    inner->m_Expanded = true;
    // F1 is taken out of F before it goes into the inner folder, so it never has two parents.
    F->RemoveChild(F1, false, nullptr);
    inner->SetPageRecursive(page);
    inner->AddChild(F1);
    // Index 0 is the bottom of F, which puts the inner folder below F2 in the rows.
    F->InsertChild(inner, 0);
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 I.1 F1.2 A.0");
    Select({T});
    // Slot 6 lies between F1 at depth 2 and A at depth 0. Depth 1 asks for the level between them,
    // so T becomes a child of F, directly below the inner folder.
    ASSERT_TRUE(List().ApplyDrop(6, 1));
    EXPECT_EQ(Rows(), "G.0 F.0 F2.1 I.1 F1.2 T.1 A.0");
}

// A fresh empty folder goes with the next drop.
TEST_F(LayersListTest, FreshEmptyFolderIsGoneAfterADrop)
{
    workspace.AddLayerFolder();
    EXPECT_EQ(Rows(), "<Folder>.0 T.0 G.0 F.0 F2.1 F1.1 A.0");
    Select({A});
    // The drop only concerns A, yet the untouched empty folder is gone from the rows afterwards.
    ASSERT_TRUE(List().ApplyDrop(0, 0));
    EXPECT_EQ(Rows(), "A.0 T.0 G.0 F.0 F2.1 F1.1");
}

TEST_F(LayersListTest, NewFolderIsTheTopRowAsOneStep)
{
    const int64_t steps = Steps();
    workspace.AddLayerFolder();
    EXPECT_EQ(List().GetRowObject(0)->m_Type, kMivoTypeFolder);
    // Eleven characters cover the name, the depth and the blank, and the blank shows that other
    // rows follow.
    EXPECT_EQ(Rows().substr(0, 11), "<Folder>.0 ");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastTitle(), Title(4066));
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    page = workspace.GetCurrentPage();
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 F1.1 A.0");
}

TEST_F(LayersListTest, DuplicateSitsAboveItsSiblingsInTheSameParent)
{
    Select({F1});
    const int64_t steps = Steps();
    workspace.DuplicateLayers();
    // The copy keeps its source's name, so F1 appears twice. The new one is on top of F, above F2,
    // and not next to its source.
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F1.1 F2.1 F1.1 A.0");
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    page = workspace.GetCurrentPage();
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 F1.1 A.0");
}

// Duplicating nothing once left an empty step on the undo list.
TEST_F(LayersListTest, DuplicateWithNothingSelectedLeavesNoStep)
{
    page->m_Selection.Clear();
    const int64_t steps = Steps();
    workspace.DuplicateLayers();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 F1.1 A.0");
}

TEST_F(LayersListTest, HidingClearsTheSelectionAndShowingKeepsIt)
{
    Select({T});
    // Everything is visible already, and T stays selected.
    workspace.ShowAllLayers();
    EXPECT_EQ(page->m_Selection.GetCount(), 1);
    workspace.HideAllLayers();
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    // The list includes nested objects and G1, whose folder is collapsed, so hiding reaches
    // objects that have no row.
    for (CQV_MivoObject* o : {A, F, F1, G1, T})
        EXPECT_FALSE(o->IsVisible()) << o->m_Name.GetString();
    workspace.ShowAllLayers();
    EXPECT_TRUE(G1->IsVisible());
    Select({T});
    workspace.ShowAllLayers();
    EXPECT_EQ(page->m_Selection.GetCount(), 1);
    // With all layers shown, the toggle hides them and therefore clears the selection just as
    // hiding does.
    workspace.ToggleLayersVisible();
    EXPECT_FALSE(T->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
}

TEST_F(LayersListTest, UnlockingClearsTheSelectionAndLockingKeepsIt)
{
    Select({T});
    const int64_t steps = Steps();
    workspace.LockAllLayers();
    EXPECT_EQ(page->m_Selection.GetCount(), 1);
    EXPECT_TRUE(G1->IsLocked());
    workspace.UnlockAllLayers();
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    EXPECT_FALSE(G1->IsLocked());
    // The selection is empty by now, so A being locked shows that the toggle is not limited to
    // selected objects.
    workspace.ToggleLayersLocked();
    EXPECT_TRUE(A->IsLocked());
    // Locking, unlocking and toggling give three steps; changes to the selection add none.
    EXPECT_EQ(Steps(), steps + 3) << "each is one undo step";
}

TEST_F(LayersListTest, EmptyFoldersGoAsOneStepAndOnlyThoseEmptyNow)
{
    // No folder is empty yet, so the first call must not add a step.
    const int64_t none = Steps();
    workspace.RemoveEmptyLayers();
    EXPECT_EQ(Steps(), none);
    // H holds only the empty folder E: E goes, H stays.
    auto* h = new CQV_MivoObjectGroupFolder();
    h->SetName(CQV_String("H"));
    h->m_Expanded = true;
    page->AddObject(h, 0, nullptr);
    auto* e = new CQV_MivoObjectGroupFolder();
    e->SetName(CQV_String("E"));
    // The empty folder is attached to its parent directly and not through the page's AddObject, so
    // it is told its page by hand.
    e->SetPageRecursive(page);
    h->AddChild(e);
    EXPECT_EQ(Rows(), "H.0 E.1 T.0 G.0 F.0 F2.1 F1.1 A.0");
    // Removing the inner folder leaves H empty, but H was not empty when the command started, so
    // one call does not take it.
    workspace.RemoveEmptyLayers();
    EXPECT_EQ(Rows(), "H.0 T.0 G.0 F.0 F2.1 F1.1 A.0");
    EXPECT_EQ(Steps(), none + 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    page = workspace.GetCurrentPage();
    EXPECT_EQ(Rows(), "H.0 E.1 T.0 G.0 F.0 F2.1 F1.1 A.0");
}

// Keeps the last state given for each code, so the same recorder can be asked again after a second
// update.
class MenuRecorder : public CQV_MivoLayerMenuTarget {
public:
    void EnableItem(uint64_t code, bool enable) override { m_Enabled[code] = enable; }
    std::map<uint64_t, bool> m_Enabled;
};

TEST_F(LayersListTest, MenuItemsAreEnabledFromTheSelectionEachTime)
{
    MenuRecorder menu;
    page->m_Selection.Clear();
    Layers()->UpdateLayerMenu(&menu);
    EXPECT_TRUE(menu.m_Enabled[QV_FourCC("mLyf")]);
    EXPECT_TRUE(menu.m_Enabled[QV_FourCC("mLsw")]);
    EXPECT_FALSE(menu.m_Enabled[QV_FourCC("mLyc")]);
    EXPECT_FALSE(menu.m_Enabled[QV_FourCC("mLyp")]);
    Select({A});
    // The second update writes into the same recorder and has to turn the earlier false values
    // into true.
    Layers()->UpdateLayerMenu(&menu);
    EXPECT_TRUE(menu.m_Enabled[QV_FourCC("mLyc")]);
    EXPECT_TRUE(menu.m_Enabled[QV_FourCC("mLyp")]);
    // One page only: nowhere to move the layers to.
    EXPECT_FALSE(menu.m_Enabled[QV_FourCC("mLyv")]);
}

TEST_F(LayersListTest, ClickingARowSelectsItsObjectOnlyWhenVisible)
{
    // Brings the rows up to date, because the indexes below depend on them: row 0 is T and row 5
    // is A.
    Rows();
    List().SelectRow(5);
    ASSERT_EQ(page->m_Selection.GetCount(), 1);
    EXPECT_EQ(page->m_Selection.m_Objects[0], A);
    A->SetVisible(false);
    // A row whose object is hidden does not keep the former selection; it leaves nothing selected.
    List().SelectRow(5);
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    List().SelectRowOnly(0);
    EXPECT_EQ(page->m_Selection.m_Objects[0], T);
    // An index beyond the last row is ignored, so T stays selected.
    List().SelectRow(99);
    EXPECT_EQ(page->m_Selection.m_Objects[0], T);
}

// The layer commands of the workspace's menu reach the section.
TEST_F(LayersListTest, MenuCodesRunTheSectionsOperations)
{
    workspace.OnCommand(QV_FourCC("mLyf"), nullptr);
    EXPECT_EQ(List().GetRowObject(0)->m_Type, kMivoTypeFolder);
    Select({T});
    workspace.OnCommand(QV_FourCC("mLhd"), nullptr);
    EXPECT_FALSE(T->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    // The selection was cleared by hiding, so this command brings T back without T being selected.
    workspace.OnCommand(QV_FourCC("mLsw"), nullptr);
    EXPECT_TRUE(T->IsVisible());
    workspace.OnCommand(QV_FourCC("mLlk"), nullptr);
    EXPECT_TRUE(T->IsLocked());
    // Removes the empty folder made by the first command, so the rows end up as the fixture built
    // them.
    workspace.OnCommand(QV_FourCC("mLxE"), nullptr);
    EXPECT_EQ(Rows(), "T.0 G.0 F.0 F2.1 F1.1 A.0");
}

} // namespace
