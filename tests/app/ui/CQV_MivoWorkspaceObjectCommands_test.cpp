/*
 * Checks the object commands of the workspace (align, distribute, flip, order, group, merge, clip,
 * hide, lock, fit) on a page of three rectangles. The usual pattern is to describe the page as
 * text and count the undo steps, run a command, then compare both and often undo. A table drives
 * the commands that must change the page, and separate tests cover those that must leave it alone.
 * The ungroup test compares the page's serialized bytes instead of the text. Application settings
 * and undo hooks are shared globals, so the fixture sets them before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

// Records which object windows reached their show hooks.
class ObjectCommandWorkspace : public mivora_test::TestWorkspace {
public:
    // These hooks receive a heap-allocated dialog and own it from then on; Seen records the name
    // and frees it, so no window is run.
    int64_t RunMoveDialog(CQV_MivoObjectMoveDialog* p) override { return Seen("move", p); }
    int64_t RunRotateDialog(CQV_MivoObjectRotateDialog* p) override { return Seen("rotate", p); }
    int64_t RunScaleDialog(CQV_MivoObjectScaleDialog* p) override { return Seen("scale", p); }
    int64_t RunDuplicateDialog(CQV_MivoDuplicateDialog* p) override { return Seen("duplicate", p); }
    int64_t RunShadowLayerDialog(CQV_MivoShadowLayerDialog* p) override { return Seen("shadow", p); }
    int64_t RunLatticeDialog(CQV_MivoLatticeDialog* p) override { return Seen("lattice", p); }
    int64_t RunRhinestoneDialog(CQV_MivoRhinestoneDialog* p) override { return Seen("rhinestone", p); }

    std::vector<std::string> m_Shown;

private:
    // Keeps the name and not the pointer, since the dialog is gone when this returns.
    int64_t Seen(const char* name, CQV_Dialog* pDialog)
    {
        m_Shown.push_back(name);
        delete pDialog;
        return 0;
    }
};

// Three rectangles, in inches: A (1,1)-(2,2), B (3,1.5)-(5,3), C (8,4)-(9,6), all selected.
class ObjectCommandsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        // The settings outlive a test and some tests here change them, so both references go back
        // to the selection each time: false for aligning, 1 for distributing.
        Mivo_GetAppSettings().m_bAlignRelative = false;
        Mivo_GetAppSettings().m_nDistributeReference = 1;
        CQV_MivoDataList* list = workspace.GetDataList();
        auto* document = new CQV_MivoData(list);
        // A page is added just when the new document came without one, so the fixture ends up with
        // a current page either way.
        if (!document->GetCurrentPage())
            document->AddPage(new CQV_MivoPage(document));
        ASSERT_TRUE(list->AddDocument(document, true));
        // The document was appended, so its index is the last one. It has to be current before the
        // undo manager and the page are fetched below, as both are looked up through the current
        // document.
        list->SetCurrentDocument(list->GetDocumentCount() - 1);
        workspace.GetCurrentUndoManager()->SetLimit(50);
        page = workspace.GetCurrentPage();
        ASSERT_NE(page, nullptr);
        // Creation order is drawing order: A is the first child of the root and lies at the back,
        // C is the last and lies in front. The ordering cases depend on this.
        a = AddRect("A", 1, 1, 2, 2);
        b = AddRect("B", 3, 1.5, 5, 3);
        c = AddRect("C", 8, 4, 9, 6);
        for (CQV_MivoObject* o : {a, b, c})
            page->m_Selection.Add(o, false, false);
    }
    // Also called in the middle of the ungroup test. After it the undo format factory is null, so
    // PageBytes can't be used until SetUp has run again.
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }

    // Takes edges in inches and stores path units, 96 to the inch: B's (3,1.5)-(5,3) becomes
    // (288,144)-(480,288). Bounds are computed before the object joins the page, and GetPosition
    // later answers in inches again.
    CQV_MivoObject* AddRect(const char* name, double l, double t, double r, double bottom)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(l * 96, t * 96, r * 96, bottom * 96));
        shape->SetName(CQV_String(name));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        return shape;
    }

    // Replaces the selection instead of adding to it, with the objects in the order given.
    void Select(const std::vector<CQV_MivoObject*>& objects)
    {
        page->ClearSelection();
        for (CQV_MivoObject* o : objects)
            page->m_Selection.Add(o, false, false);
    }
    // The objects grouped by the command: the new group.
    CQV_MivoObject* GroupOf(const std::vector<CQV_MivoObject*>& objects)
    {
        Select(objects);
        workspace.GroupSelection();
        // Relies on GroupSelection leaving the new group selected; with an empty selection the
        // answer is null.
        return page->m_Selection.m_Objects.empty() ? nullptr : page->m_Selection.m_Objects.front();
    }

    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }

    // The page as text: every object's kind, name, flags and bounds, depth first.
    std::string Describe()
    {
        std::string out;
        // The lambda calls itself, which needs a named std::function captured by reference; an
        // auto variable couldn't be used inside its own initializer.
        std::function<void(const CQV_MivoObject*, int)> walk = [&](const CQV_MivoObject* o, int depth) {
            double x = 0, y = 0, w = 0, h = 0;
            o->GetPosition(&x, &y);
            o->GetSize(&w, &h);
            char line[200];
            // Three decimals hide rounding noise from an undo, but also any move below about
            // 0.0005 inch. Each line starts with the depth, so regrouping changes the text even
            // where the bounds stay the same.
            std::snprintf(line, sizeof line, "%d:%d %s v%d l%d %.3f %.3f %.3f %.3f\n", depth, static_cast<int>(o->m_Type),
                          o->m_Name.GetString(), o->IsVisible() ? 1 : 0, o->IsLocked() ? 1 : 0, x, y, w, h);
            out += line;
            for (const CQV_MivoObject* child : o->m_Children)
                walk(child, depth + 1);
        };
        // Starts from the page the workspace has now, not from the pointer kept by SetUp.
        for (const CQV_MivoObject* o : workspace.GetCurrentPage()->m_pRoot->m_Children)
            walk(o, 0);
        return out;
    }

    // Left and Top are static so that the capture-free check functions in the table can call them
    // by class name.
    static double Left(const CQV_MivoObject* o)
    {
        double x = 0, y = 0;
        o->GetPosition(&x, &y);
        return x;
    }
    static double Top(const CQV_MivoObject* o)
    {
        double x = 0, y = 0;
        o->GetPosition(&x, &y);
        return y;
    }

    ObjectCommandWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
    CQV_MivoObject* c = nullptr;
    // Stays null except in the ungroup case that adds a fourth rectangle.
    CQV_MivoObject* d = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

struct ObjectCommandCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    // A plain function pointer, so the lambda can't capture anything; a row that needs an object
    // finds it through the workspace's page.
    void (*run)(CQV_MivoWorkspaceUI&);
    // Checks the page after the command (objects of the fixture).
    std::function<void(ObjectCommandsTest&)> check;
};

// Adds access by position to the fixture, for commands that create or reorder objects, where a, b
// and c don't tell the result. Index 0 is the rearmost object, and at() throws on a bad index.
class ObjectCommandTable : public ObjectCommandsTest,
                           public ::testing::WithParamInterface<ObjectCommandCase> {
public:
    using ObjectCommandsTest::a;
    using ObjectCommandsTest::b;
    using ObjectCommandsTest::c;
    using ObjectCommandsTest::page;
    CQV_MivoObject* Child(size_t i) { return workspace.GetCurrentPage()->m_pRoot->m_Children.at(i); }
    size_t ChildCount() { return workspace.GetCurrentPage()->m_pRoot->m_Children.size(); }
};

// Rows start from the fixture's state: A, B and C selected, with aligning and distributing
// relative to the selection. Each row must change what Describe prints, or the shared test fails.
const ObjectCommandCase kObjectCommandCases[] = {
    {"AlignLeft", [](CQV_MivoWorkspaceUI& w) { w.AlignLeft(); },
     [](ObjectCommandsTest& t) {
         // The downcast holds because checks are called from the parameterized test alone, with an
         // ObjectCommandTable as the argument.
         auto& f = static_cast<ObjectCommandTable&>(t);
         for (CQV_MivoObject* o : {f.a, f.b, f.c})
             EXPECT_NEAR(ObjectCommandTable::Left(o), 1.0, 1e-6);
     }},
    {"AlignBottom", [](CQV_MivoWorkspaceUI& w) { w.AlignBottom(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         // All bottoms go to C's bottom at 6, and the top is 6 minus the height: A 6 - 1 = 5, B 6
         // - 1.5 = 4.5, C 6 - 2 = 4.
         EXPECT_NEAR(ObjectCommandTable::Top(f.a), 5.0, 1e-6);
         EXPECT_NEAR(ObjectCommandTable::Top(f.b), 4.5, 1e-6);
         EXPECT_NEAR(ObjectCommandTable::Top(f.c), 4.0, 1e-6);
     }},
    {"AlignCenter", [](CQV_MivoWorkspaceUI& w) { w.AlignCenter(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         // Bounds (1,1)-(9,6): centre (5, 3.5).
         EXPECT_NEAR(ObjectCommandTable::Left(f.b), 4.0, 1e-6);
         // Half the size is taken off the centre: B is 2 wide, so 5 - 1 = 4; C is 2 high, so 3.5 -
         // 1 = 2.5.
         EXPECT_NEAR(ObjectCommandTable::Top(f.c), 2.5, 1e-6);
     }},
    {"DistributeLeftInSelection", [](CQV_MivoWorkspaceUI& w) { w.DistributeLeft(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         // First left at 1, last right at 9 (left 8): the middle left halfway.
         EXPECT_NEAR(ObjectCommandTable::Left(f.a), 1.0, 1e-6);
         // (1 + 8) / 2 = 4.5, so B moves right from 3 while the two outer objects stay put.
         EXPECT_NEAR(ObjectCommandTable::Left(f.b), 4.5, 1e-6);
         EXPECT_NEAR(ObjectCommandTable::Left(f.c), 8.0, 1e-6);
     }},
    {"FlipHorizontal", [](CQV_MivoWorkspaceUI& w) { w.FlipHorizontal(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         // Mirrored about x = 5: A (1..2) goes to (8..9).
         EXPECT_NEAR(ObjectCommandTable::Left(f.a), 8.0, 1e-6);
         // C spans 8..9 and lands on 1..2, so the selection as a whole keeps its bounds.
         EXPECT_NEAR(ObjectCommandTable::Left(f.c), 1.0, 1e-6);
     }},
    {"BringToFront", [](CQV_MivoWorkspaceUI& w) {
         // The fixture selects all three, so the row narrows the selection to A, the rearmost,
         // before raising it. A then ends up at index 2 of three.
         CQV_MivoPage* p = w.GetCurrentPage();
         CQV_MivoObject* first = p->m_pRoot->m_Children.front();
         p->m_Selection.Clear();
         p->m_Selection.Add(first, false, false);
         w.BringObjectsToFront();
     },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         EXPECT_STREQ(f.Child(2)->m_Name.GetString(), "A");
     }},
    {"SendToBack", [](CQV_MivoWorkspaceUI& w) {
         CQV_MivoPage* p = w.GetCurrentPage();
         // The opposite of the row above: C, drawn last, is the one object that has somewhere to
         // go.
         CQV_MivoObject* last = p->m_pRoot->m_Children.back();
         p->m_Selection.Clear();
         p->m_Selection.Add(last, false, false);
         w.SendToBack();
     },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         EXPECT_STREQ(f.Child(0)->m_Name.GetString(), "C");
     }},
    {"Group", [](CQV_MivoWorkspaceUI& w) { w.GroupSelection(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         // An assertion here leaves just this lambda, which protects the Child(0) call after it;
         // the shared test still goes on to its step and undo checks.
         ASSERT_EQ(f.ChildCount(), 1u);
         EXPECT_EQ(f.Child(0)->m_Children.size(), 3u);
         EXPECT_EQ(f.page->m_Selection.GetCount(), 1);
     }},
    {"Merge", [](CQV_MivoWorkspaceUI& w) { w.MergeSelection(); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         ASSERT_EQ(f.ChildCount(), 1u);
         EXPECT_STREQ(f.Child(0)->m_Name.GetString(), "<Merge>");
     }},
    {"MakeClipPath", [](CQV_MivoWorkspaceUI& w) { w.MakeClipPath(1); },
     [](ObjectCommandsTest& t) {
         auto& f = static_cast<ObjectCommandTable&>(t);
         ASSERT_EQ(f.ChildCount(), 1u);
         EXPECT_STREQ(f.Child(0)->m_Name.GetString(), "<ClipPath>");
         ASSERT_EQ(f.page->m_Selection.GetCount(), 1);
         // The clipping object must replace its sources in the selection, so that a following
         // command acts on the result.
         EXPECT_EQ(f.page->m_Selection.GetAt(0), f.Child(0));
     }},
};

// The page has to differ after the command, otherwise the comparison after Undo would pass without
// proving anything. Describe doesn't print the selection, so what Undo does to it isn't covered
// here.
TEST_P(ObjectCommandTable, LeavesOneUndoStepThatBringsThePageBack)
{
    const ObjectCommandCase& row = GetParam();
    const std::string before = Describe();
    const int64_t steps = Steps();
    row.run(workspace);
    row.check(*this);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NE(Describe(), before);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    EXPECT_EQ(Describe(), before);
}

// Names each instance after its row, so a failure shows the command instead of an index.
INSTANTIATE_TEST_SUITE_P(ObjectCommands, ObjectCommandTable, ::testing::ValuesIn(kObjectCommandCases),
                         [](const ::testing::TestParamInfo<ObjectCommandCase>& info) { return info.param.name; });

// With nothing selected no command changes the page or records a step.
TEST_F(ObjectCommandsTest, NothingSelectedLeavesNoStep)
{
    page->m_Selection.Clear();
    const std::string before = Describe();
    const int64_t steps = Steps();
    void (*commands[])(CQV_MivoWorkspaceUI&) = {
        [](CQV_MivoWorkspaceUI& w) { w.AlignLeft(); },           [](CQV_MivoWorkspaceUI& w) { w.AlignCenter(); },
        [](CQV_MivoWorkspaceUI& w) { w.DistributeTop(); },       [](CQV_MivoWorkspaceUI& w) { w.FlipVertical(); },
        [](CQV_MivoWorkspaceUI& w) { w.FitToMat(); },            [](CQV_MivoWorkspaceUI& w) { w.GroupSelection(); },
        [](CQV_MivoWorkspaceUI& w) { w.UngroupSelection(); },    [](CQV_MivoWorkspaceUI& w) { w.BreakApart(); },
        [](CQV_MivoWorkspaceUI& w) { w.MergeSelection(); },      [](CQV_MivoWorkspaceUI& w) { w.BringForward(); },
        [](CQV_MivoWorkspaceUI& w) { w.SendBackward(); },        [](CQV_MivoWorkspaceUI& w) { w.ConvertToPath(); },
        [](CQV_MivoWorkspaceUI& w) { w.RemoveEffects(); },       [](CQV_MivoWorkspaceUI& w) { w.MakeClipMask(1); },
        [](CQV_MivoWorkspaceUI& w) { w.ReleaseClip(); },
    };
    // The commands run one after another on the same page against one starting state, so a single
    // change or step from any of them fails the checks below.
    for (auto run : commands)
        run(workspace);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Describe(), before);
}

// Edits that change nothing record nothing either.
TEST_F(ObjectCommandsTest, UnchangedPageLeavesNoStep)
{
    page->m_Selection.Clear();
    // C is the frontmost object, which is what leaves BringObjectsToFront with nothing to do.
    page->m_Selection.Add(c, false, false);
    const std::string before = Describe();
    const int64_t steps = Steps();
    workspace.BringObjectsToFront();  // already drawn last
    workspace.RemoveEffects();        // no effects
    workspace.ReleaseClip();          // no clipping group
    workspace.MakeClipPath(1);        // one object that is not a group
    workspace.AlignLeft();            // one object is aligned with its own bounds
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Describe(), before);
}

// The same three rectangles move B to 4.5 when distributed within the selection; with reference 2
// the command must find nothing to move and so record nothing.
TEST_F(ObjectCommandsTest, DistributeAgainstTheRearmostObjectMovesNothingWithThree)
{
    Mivo_GetAppSettings().m_nDistributeReference = 2;
    const std::string before = Describe();
    const int64_t steps = Steps();
    workspace.DistributeLeft();
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(Steps(), steps);
}

// Pins the stored values: aligning keeps a flag, true for the page, and distributing keeps 0 for
// the page, 1 for the selection and 2 for the back object. Other tests set these numbers directly,
// so they must stay in step with the commands.
TEST_F(ObjectCommandsTest, ReferenceModesFollowTheirCommands)
{
    workspace.SetAlignToPage();
    EXPECT_TRUE(Mivo_GetAppSettings().m_bAlignRelative);
    workspace.SetAlignToSelection();
    EXPECT_FALSE(Mivo_GetAppSettings().m_bAlignRelative);
    workspace.SetDistributeToBackObject();
    EXPECT_EQ(Mivo_GetAppSettings().m_nDistributeReference, 2);
    workspace.SetDistributeToPage();
    EXPECT_EQ(Mivo_GetAppSettings().m_nDistributeReference, 0);
    workspace.SetDistributeToSelection();
    EXPECT_EQ(Mivo_GetAppSettings().m_nDistributeReference, 1);
}

// Each of them is one undo step, so that undo and redo bring hidden and locked back.
TEST_F(ObjectCommandsTest, VisibilityAndLockingAreOneStepEach)
{
    const int64_t steps = Steps();
    page->m_Selection.Clear();
    page->m_Selection.Add(a, false, false);
    workspace.HideSelection();
    EXPECT_FALSE(a->IsVisible());
    // Hiding takes the object out of the selection, and so does locking below. That is why B can
    // be added later as the sole selected object.
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    workspace.ShowAll();
    EXPECT_TRUE(a->IsVisible());
    page->m_Selection.Add(b, false, false);
    workspace.LockSelection();
    EXPECT_TRUE(b->IsLocked());
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    workspace.UnlockAll();
    EXPECT_FALSE(b->IsLocked());
    workspace.HideAll();
    EXPECT_FALSE(c->IsVisible());
    // Everything is hidden at this point, so this also shows that locking reaches objects that
    // can't be seen.
    workspace.LockAll();
    EXPECT_TRUE(c->IsLocked());
    // One step each for hide, show all, lock, unlock all, hide all and lock all.
    EXPECT_EQ(Steps(), steps + 6);
    // Again: nothing changes, and no step is added.
    workspace.LockAll();
    EXPECT_EQ(Steps(), steps + 6);
}

TEST_F(ObjectCommandsTest, GroupThenUngroupAreTwoSteps)
{
    const std::string before = Describe();
    const int64_t steps = Steps();
    workspace.GroupSelection();
    // Needs no selecting in between, because grouping leaves the new group selected.
    workspace.UngroupSelection();
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_EQ(workspace.GetCurrentPage()->m_pRoot->m_Children.size(), 3u);
    CQV_UndoManager_Mivo* undo = workspace.GetCurrentUndoManager();
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(Describe(), before);
}

// The page as the undo format writes it, byte for byte.
std::string PageBytes(CQV_MivoData* document, CQV_MivoPage* page)
{
    // The factory is a global pointer that TearDown clears, so this works just between SetUp and
    // TearDown. The caller owns the format it returns.
    std::unique_ptr<CQV_MivoUndoFormat> format(g_MivoNewUndoFormat(document));
    CQV_XmlWriterMemory writer;
    writer.Open(CQV_FileWriterSettings());
    format->WritePage(page, writer);
    writer.Close();
    // Read after Close and copied with its length, so zero bytes in the output would be kept and
    // the text outlives the writer.
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

// Ungroup records each group's place and children: its undo gives back the page it
// found, byte for byte as the page's file has it, with the groups selected again, and
// its redo the page it left; undone and redone twice, the same.
TEST_F(ObjectCommandsTest, UngroupUndoAndRedoGiveBackThePagesByteForByte)
{
    struct Case {
        const char* name;
        std::function<void(ObjectCommandsTest&)> arrange;  // selects what is ungrouped
    };
    const Case cases[] = {
        {"one group", [](ObjectCommandsTest& t) { t.workspace.GroupSelection(); }},
        {"a group within a group, with a loose shape",
         [](ObjectCommandsTest& t) {
             // The inner call groups A and B first, then its result is grouped with C, giving two
             // levels. D is drawn afterwards and stays outside, so the selection mixes a group
             // with a plain shape.
             CQV_MivoObject* outer = t.GroupOf({t.GroupOf({t.a, t.b}), t.c});
             t.d = t.AddRect("D", 10, 1, 11, 2);
             t.Select({outer, t.d});
         }},
        {"the group and the group inside it",
         [](ObjectCommandsTest& t) {
             CQV_MivoObject* inner = t.GroupOf({t.b, t.c});
             // GroupOf changes the selection as it goes, so Select comes last and leaves the outer
             // group and its own child selected together.
             t.Select({t.GroupOf({inner, t.a}), inner});
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // TearDown must come before SetUp: SetUp saves the auto-save hook again, and without the
        // restore it would save the null it had set itself. The new SetUp also points page, a, b
        // and c at a fresh document.
        TearDown();
        SetUp();
        item.arrange(*this);
        CQV_MivoData* document = workspace.GetCurrentData();
        // Ids are kept instead of pointers, so the comparison holds even if an undo brings back
        // other instances.
        std::vector<uint64_t> selected;
        for (const CQV_MivoObject* o : page->m_Selection.m_Objects)
            selected.push_back(o->m_UniqueId);
        const std::string before = PageBytes(document, page);
        // Counted after arranging, because the grouping done there adds steps of its own.
        const int64_t steps = Steps();
        workspace.UngroupSelection();
        ASSERT_EQ(Steps(), steps + 1);
        CQV_UndoManager_Mivo* undo = workspace.GetCurrentUndoManager();
        // Recorded, not two pictures of the page.
        EXPECT_FALSE(static_cast<CQV_UndoAction_Mivo*>(undo->GetUndoAction())->IsSnapshot());
        const std::string after = PageBytes(document, page);
        EXPECT_NE(after, before);
        // The second round starts from a redone page, so it catches an action that loses its
        // records after being used once.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(undo->Undo());
            EXPECT_EQ(PageBytes(document, page), before);
            std::vector<uint64_t> back;
            for (const CQV_MivoObject* o : page->m_Selection.m_Objects)
                back.push_back(o->m_UniqueId);
            // Both lists are sorted, so the same objects must be selected but in no particular
            // order.
            std::sort(back.begin(), back.end());
            std::vector<uint64_t> expected = selected;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(back, expected);
            ASSERT_TRUE(undo->Redo());
            EXPECT_EQ(PageBytes(document, page), after);
            EXPECT_TRUE(page->m_Selection.m_Objects.empty());
        }
        // A later step undone first leaves the same page for the ungroup's undo.
        page->m_Selection.Add(page->m_pRoot->m_Children.back(), false, false);
        workspace.GroupSelection();
        // The first undo removes the group just made, the second reverses the ungroup.
        ASSERT_TRUE(undo->Undo());
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(PageBytes(document, page), before);
    }
}

// Each edge lies 0.0625 inch inside the cutting area: 0.5 + 0.0625 = 0.5625 on the left and 11.5 -
// 0.0625 = 11.4375 on the right. The selection goes from 8 by 5 to 10.875 by 11.375, so width and
// height are scaled by different factors.
TEST_F(ObjectCommandsTest, FitToMatFillsTheInsetCuttingArea)
{
    CQV_MivoData* document = workspace.GetCurrentData();
    document->m_Orientation = 0;
    document->m_CutAreaLeft = 0.5;
    document->m_CutAreaRight = 11.5;
    document->m_CutAreaTop = 0.25;
    document->m_CutAreaBottom = 11.75;
    const int64_t steps = Steps();
    workspace.FitToMat();
    CQV_Rect<double> bounds;
    // Measures the selection as a whole, since the fit applies to the common bounds and not to
    // each rectangle.
    page->m_Selection.GetBounds(bounds, 0);
    EXPECT_NEAR(bounds.left, 0.5625, 1e-6);
    EXPECT_NEAR(bounds.right, 11.4375, 1e-6);
    EXPECT_NEAR(bounds.top, 0.3125, 1e-6);
    EXPECT_NEAR(bounds.bottom, 11.6875, 1e-6);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(ObjectCommandsTest, ObjectWindowsReachTheirHooksOnlyWithAPage)
{
    workspace.ShowMoveDialog();
    workspace.ShowRotateDialog();
    workspace.ShowScaleDialog();
    workspace.ShowDuplicateDialog();
    workspace.ShowShadowLayerDialog();
    workspace.ShowLatticeDialog();
    workspace.ShowRhinestoneDialog();
    // Exact list equality also checks that each call reaches one hook, once and in order.
    EXPECT_EQ(workspace.m_Shown, (std::vector<std::string>{"move", "rotate", "scale", "duplicate", "shadow",
                                                           "lattice", "rhinestone"}));
    workspace.m_Shown.clear();
    // From here on there is a document but no current page, and the commands must return without
    // asking for a window.
    workspace.GetCurrentData()->SetCurrentPageObject(nullptr);
    workspace.ShowMoveDialog();
    workspace.ShowLatticeDialog();
    // The recorder has no hook for this window or the next, so these calls, like the two edits
    // after them, check that the command copes with the absent page.
    workspace.ShowLineFillDialog();
    workspace.ShowKnockoutDialog();
    workspace.AlignLeft();
    workspace.GroupSelection();
    EXPECT_TRUE(workspace.m_Shown.empty());
}

} // namespace
