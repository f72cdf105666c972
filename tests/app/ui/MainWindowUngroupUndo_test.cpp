// Ungroup in the running program of groups whose move is not yet handed down to their
// shapes: an imported group (the import places it) and a group moved, flipped or
// nudged after it was made. Object > Ungroup records the groups and the matrices, not
// two pictures of the page; Edit > Undo gives back the page byte for byte as its file
// has it, and Redo the page the ungroup left, twice over. Steps that only regroup a
// large page keep the mat's picture and draw it again in slices; once drawn it is the
// picture a full redraw gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cairo.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WholeFile.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace main_window_ungroup_undo {

// One group of a square, a circle filled with a gradient and a star; beside it a
// loose rectangle.
constexpr const char* kGroupSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
  <defs>
    <linearGradient id="lin" x1="0%" y1="0%" x2="100%" y2="0%">
      <stop offset="0%" stop-color="red"/><stop offset="100%" stop-color="blue"/>
    </linearGradient>
  </defs>
  <g>
    <rect x="10" y="10" width="60" height="60" fill="#3080c0"/>
    <circle cx="120" cy="50" r="40" fill="url(#lin)"/>
    <polygon points="200,10 215,45 250,50 220,70 230,110 200,85 170,110 180,70 150,50 185,45" fill="#c03030"/>
  </g>
</svg>
)svg";

class MainWindowUngroupUndo : public mivora_test::RunningAppTest {
public:
    // The cases' arrangements reach the program through the fixture.
    using RunningAppTest::m_pWorkspace;

    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // The page as its file has it, byte for byte.
    std::string PageBytes() const { return mivora_test::PageBytes(*m_pWorkspace); }
    // The objects under the root and in its folders that hold a move of their own not
    // yet handed down to their shapes.
    static int PendingGroups(const CQV_MivoObject* object)
    {
        int n = object->IsContainer() && object->m_Type != kMivoTypeRoot && !Mivo_MatrixIsIdentity(object->m_Transform);
        for (const CQV_MivoObject* child : object->m_Children)
            n += PendingGroups(child);
        return n;
    }
    void Select(const std::vector<CQV_MivoObject*>& objects)
    {
        Page()->m_Selection.Clear();
        for (CQV_MivoObject* object : objects)
            Page()->m_Selection.Add(object, false, false);
        m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    }
    // The only group of the import (inside the import's folder).
    CQV_MivoObject* ImportedGroup() const
    {
        for (CQV_MivoObject* layer : Page()->m_pRoot->m_Children)
            for (CQV_MivoObject* child : layer->m_Children)
                if (child->IsGroup())
                    return child;
        return nullptr;
    }
    void Key(int key)
    {
        auto* view = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        QCoreApplication::processEvents();
    }

    // File > New Project, then File > Import of the drawing, waited for under the
    // sanitizers however long it takes.
    void ImportInNewProject(const std::string& drawing)
    {
        QV_SendMainMenuCommand(QV_FourCC("new "));
        ASSERT_NE(Page(), nullptr);
        m_Panels.Queue({drawing});
        QV_SendMainMenuCommand(QV_FourCC("mImp"));
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page()->m_Selection.GetCount() > 0; }, 300000));
    }
    // The drawing's group out of its folder and taken apart, its objects all selected.
    void SelectImportedObjectsApart(const std::string& drawing)
    {
        ImportInNewProject(drawing);
        if (HasFatalFailure())
            return;
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        QV_SendMainMenuCommand(QV_FourCC("mObu"));
        QV_SendMainMenuCommand(QV_FourCC("sall"));
    }
    // The running program, the squares' group imported into a new project and selected.
    void StartWithImportedSquaresSelected();
    // The menu command, which must add one undo step of records, not two pictures of
    // the page.
    void SendRecordedCommand(uint64_t command)
    {
        CQV_UndoManager_Mivo* undo = m_pWorkspace->GetCurrentUndoManager();
        const CQV_UndoAction* last = undo->GetUndoAction();
        QV_SendMainMenuCommand(command);
        auto* step = static_cast<CQV_UndoAction_Mivo*>(undo->GetUndoAction());
        ASSERT_NE(step, last) << "the command made no undo step";
        EXPECT_FALSE(step->IsSnapshot()) << "two pictures of the page, not records";
    }
    // Edit > Undo, then Edit > Redo, twice: each gives the page's bytes and tree given,
    // and check(undone) looks at the rest.
    void UndoAndRedoTwice(const std::string& before, const std::string& treeBefore, const std::string& after,
                          const std::string& treeAfter, const std::function<void(bool undone)>& check)
    {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QV_SendMainMenuCommand(QV_FourCC("undV"));
            EXPECT_EQ(PageBytes(), before);
            EXPECT_EQ(mivora_test::DescribeTree(Page()->m_pRoot), treeBefore);
            check(true);
            QV_SendMainMenuCommand(QV_FourCC("redV"));
            EXPECT_EQ(PageBytes(), after);
            EXPECT_EQ(mivora_test::DescribeTree(Page()->m_pRoot), treeAfter);
            check(false);
        }
    }

    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    std::string Tree() const { return mivora_test::DescribeTree(Page()->m_pRoot); }
    // The ids of the selected objects, in the selection's order.
    std::vector<uint64_t> Selected() const
    {
        std::vector<uint64_t> ids;
        for (const CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            ids.push_back(o->m_UniqueId);
        return ids;
    }
    // The mat's objects layer, pixel for pixel.
    std::string ObjectsPicture() const
    {
        cairo_surface_t* s = Mat()->GetObjectsLayer().GetSurface();
        cairo_surface_flush(s);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
        return std::string(data, size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s)));
    }
    // Runs the event loop until the mat has no slices left to draw.
    void Settle()
    {
        Pump(50);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
    }
    // The picture the mat shows once settled, and then the one a full redraw of the page
    // gives: the two must be the same.
    void ExpectFullRedrawPicture(const char* step)
    {
        SCOPED_TRACE(step);
        Settle();
        const std::string shown = ObjectsPicture();
        m_pWorkspace->UpdateMatView(0);
        Settle();
        EXPECT_TRUE(shown == ObjectsPicture()) << "the mat shows what a full redraw of the page shows";
    }
    // The menu command; the mat draws no more than a few slices' parts before the loop
    // turns, not every one of the objects.
    void SendDrawnInSlices(uint64_t command, size_t objects)
    {
        Settle();
        const size_t drawn = Mat()->GetDrawnUnitCount();
        QV_SendMainMenuCommand(command);
        EXPECT_LT(Mat()->GetDrawnUnitCount() - drawn, objects / 4) << "the whole page drawn at once";
    }

    CQV_MivoAutoSave& AutoSave() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.m_AutoSave; }
    // The page's file of the auto-save copy, once the slices and the writes have ended.
    std::string AutoSavedPage() const
    {
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return AutoSave().m_nSlicedFlags == 0; }, 300000));
        Mivo_AutoSaveWaitForWrites();
        if (AutoSave().m_PageFiles.GetCount() < 1)
            return std::string();
        return mivora_test::WholeFile(AutoSave().m_PageFiles.GetAt(0)->GetPathString());
    }
    // The copy written at once, every object serialized afresh.
    std::string AutoSavedAfresh() const
    {
        AutoSave().NoteAllChanged();
        EXPECT_TRUE(Mivo_WriteAutoSaveIndex(&AutoSave(), m_pWorkspace->GetCurrentData(), 1));
        return AutoSavedPage();
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

TEST_F(MainWindowUngroupUndo, UndoAndRedoGiveBackThePagesByteForByte)
{
    const std::string drawing = m_Files.Write("group.svg", kGroupSvg);
    struct Case {
        const char* name;
        // Imports what the case needs and selects what Ungroup takes apart.
        std::function<void(MainWindowUngroupUndo&)> arrange;
    };
    const Case cases[] = {
        {"the imported group as the import left it",
         [&](MainWindowUngroupUndo& t) {
             ASSERT_TRUE(mivora_test::NewProjectWithImport(*t.m_pWorkspace, t.m_Panels, drawing));
             QV_SendMainMenuCommand(QV_FourCC("sall"));
         }},
        {"the import's folder and the group inside it",
         [&](MainWindowUngroupUndo& t) {
             ASSERT_TRUE(mivora_test::NewProjectWithImport(*t.m_pWorkspace, t.m_Panels, drawing));
             t.Select({t.Page()->m_pRoot->m_Children.back(), t.ImportedGroup()});
         }},
        {"the imported group nudged and flipped",
         [&](MainWindowUngroupUndo& t) {
             ASSERT_TRUE(mivora_test::NewProjectWithImport(*t.m_pWorkspace, t.m_Panels, drawing));
             QV_SendMainMenuCommand(QV_FourCC("sall"));
             t.Key(Qt::Key_Right);
             t.Key(Qt::Key_Down);
             QV_SendMainMenuCommand(QV_FourCC("mOth"));
         }},
        {"a group made of the shapes, moved by Align",
         [&](MainWindowUngroupUndo& t) {
             ASSERT_TRUE(mivora_test::NewProjectWithImport(*t.m_pWorkspace, t.m_Panels,
                                                           MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
             mivora_test::UnfoldLayerFolders(*t.m_pWorkspace);
             std::vector<CQV_MivoObject*>& top = t.Page()->m_pRoot->m_Children;
             t.Select({top.at(1), top.at(2)});
             QV_SendMainMenuCommand(QV_FourCC("mObg"));
             CQV_MivoObject* group = t.Page()->m_Selection.m_Objects.at(0);
             // Aligned to the left of the red rectangle, bottom of the stack.
             t.Select({top.at(0), group});
             QV_SendMainMenuCommand(QV_FourCC("mOlS"));
             QV_SendMainMenuCommand(QV_FourCC("mOlL"));
             t.Select({group});
         }},
    };
    StartRunningApp();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        item.arrange(*this);
        if (HasFatalFailure())
            return;
        ASSERT_GT(Page()->m_Selection.GetCount(), 0);
        ASSERT_GT(PendingGroups(Page()->m_pRoot), 0) << "the case has no move left to hand down";
        const std::string before = PageBytes(), shown = mivora_test::DescribeTree(Page()->m_pRoot);
        const int selected = int(Page()->m_Selection.GetCount());
        CQV_UndoManager_Mivo* undo = m_pWorkspace->GetCurrentUndoManager();
        const CQV_UndoAction* last = undo->GetUndoAction();
        QV_SendMainMenuCommand(QV_FourCC("mObu"));
        auto* step = static_cast<CQV_UndoAction_Mivo*>(undo->GetUndoAction());
        ASSERT_NE(step, last) << "Ungroup made no undo step";
        EXPECT_FALSE(step->IsSnapshot()) << "two pictures of the page, not records";
        EXPECT_EQ(PendingGroups(Page()->m_pRoot), 0);
        const std::string after = PageBytes();
        EXPECT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QV_SendMainMenuCommand(QV_FourCC("undV"));
            EXPECT_EQ(PageBytes(), before);
            EXPECT_EQ(int(Page()->m_Selection.GetCount()), selected) << "the groups are selected again";
            QV_SendMainMenuCommand(QV_FourCC("redV"));
            EXPECT_EQ(PageBytes(), after);
        }
        // The shapes stand where they stood, in their groups again.
        QV_SendMainMenuCommand(QV_FourCC("undV"));
        EXPECT_EQ(mivora_test::DescribeTree(Page()->m_pRoot), shown);
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Enough shapes that undoing the ungroup one object at a time held the window.
constexpr int kManySquares = 10000;

// Squares of 0.1 inch on a grid in one group, as a drawing program exports them.
std::string GroupOfSquaresSvg()
{
    std::string text = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10in\" "
                       "height=\"10in\" viewBox=\"0 0 960 960\">\n<g id=\"squares\">\n";
    for (int i = 0; i < kManySquares; ++i) {
        const int x = 9 * (i % 100), y = 9 * (i / 100);
        text += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" width=\"7\" height=\"7\" fill=\"#" + (i % 2 ? std::string("3070c0") : std::string("c07030")) +
                "\"/>\n";
    }
    return text + "</g>\n</svg>\n";
}

void MainWindowUngroupUndo::StartWithImportedSquaresSelected()
{
    const std::string drawing = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    StartRunningApp();
    ImportInNewProject(drawing);
    if (HasFatalFailure())
        return;
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
}

// Object > Ungroup of one group of 10,000 squares, by its menu command, then Edit > Undo
// and Edit > Redo twice: each undo gives back the page's bytes before the ungroup and
// the group selected, each redo the bytes the ungroup left. Undo finds the children the
// ungroup appended by their places, and redo puts back the matrices the ungroup's
// refresh gave instead of refreshing again: the bytes show both give what the plain
// ways gave.
TEST_F(MainWindowUngroupUndo, UndoAndRedoOfALargeGroupGiveBackThePagesByteForByte)
{
    const std::string drawing = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    // The group of the page (under the root or in a folder).
    auto groupOf = [](CQV_MivoPage* page) -> CQV_MivoObject* {
        for (CQV_MivoObject* o : page->m_pRoot->m_Children)
            for (CQV_MivoObject* c : o->IsFolder() ? o->m_Children : std::vector<CQV_MivoObject*>{o})
                if (c->IsGroup())
                    return c;
        return nullptr;
    };
    struct Case {
        const char* name;
        bool pendingMove;  // the group holds a move not yet handed down to its squares
        std::function<void(MainWindowUngroupUndo&)> arrange;
    };
    const Case cases[] = {
        {"the imported group as the import placed it", true,
         [&](MainWindowUngroupUndo& t) {
             t.ImportInNewProject(drawing);
             QV_SendMainMenuCommand(QV_FourCC("sall"));
         }},
        {"the imported group nudged right and down", true,
         [&](MainWindowUngroupUndo& t) {
             t.ImportInNewProject(drawing);
             QV_SendMainMenuCommand(QV_FourCC("sall"));
             t.Key(Qt::Key_Right);
             t.Key(Qt::Key_Down);
         }},
        {"the squares grouped again by Object > Group", false,
         [&](MainWindowUngroupUndo& t) {
             t.SelectImportedObjectsApart(drawing);
             QV_SendMainMenuCommand(QV_FourCC("mObg"));
             ASSERT_EQ(t.Page()->m_Selection.GetCount(), 1);
         }},
    };
    StartRunningApp();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        item.arrange(*this);
        if (HasFatalFailure())
            return;
        CQV_MivoObject* group = groupOf(Page());
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->m_Children.size(), size_t(kManySquares));
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        EXPECT_EQ(PendingGroups(Page()->m_pRoot) > 0, item.pendingMove);
        const std::string before = PageBytes(), shown = mivora_test::DescribeTree(Page()->m_pRoot);
        SendRecordedCommand(QV_FourCC("mObu"));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(groupOf(Page()), nullptr);
        EXPECT_EQ(PendingGroups(Page()->m_pRoot), 0);
        const std::string after = PageBytes(), apart = mivora_test::DescribeTree(Page()->m_pRoot);
        ASSERT_NE(after, before);
        UndoAndRedoTwice(before, shown, after, apart, [&](bool undone) {
            if (!undone)
                return;
            ASSERT_EQ(Page()->m_Selection.GetCount(), 1) << "the group is selected again";
            EXPECT_EQ(Page()->m_Selection.m_Objects.at(0), groupOf(Page()));
        });
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Object > Group, by its menu command, of objects whose parents hold no move: recorded
// as the group and the places its objects left, not two pictures of the page. Edit >
// Undo gives back the page's bytes before and the objects selected, Edit > Redo the
// bytes the group left, twice over: 10,000 squares all selected, and two shapes of
// several in the middle of the page's list (one of them of another layer colour).
TEST_F(MainWindowUngroupUndo, UndoAndRedoOfGroupGiveBackThePagesByteForByte)
{
    const std::string squares = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    struct Case {
        const char* name;
        std::function<void(MainWindowUngroupUndo&)> arrange;
        size_t grouped;
    };
    const Case cases[] = {
        {"10,000 squares, all selected",
         [&](MainWindowUngroupUndo& t) {
             t.SelectImportedObjectsApart(squares);
         },
         size_t(kManySquares)},
        {"two shapes in the middle of the page",
         [&](MainWindowUngroupUndo& t) {
             ASSERT_TRUE(mivora_test::NewProjectWithImport(*t.m_pWorkspace, t.m_Panels,
                                                           MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
             mivora_test::UnfoldLayerFolders(*t.m_pWorkspace);
             std::vector<CQV_MivoObject*>& top = t.Page()->m_pRoot->m_Children;
             ASSERT_GE(top.size(), 4u);
             top.at(2)->SetLayerColor(CQV_Color(0.2, 0.6, 0.3));
             t.Select({top.at(2), top.at(1)});
         },
         2},
    };
    StartRunningApp();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        item.arrange(*this);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(size_t(Page()->m_Selection.GetCount()), item.grouped);
        const std::string before = PageBytes(), shown = mivora_test::DescribeTree(Page()->m_pRoot);
        SendRecordedCommand(QV_FourCC("mObg"));
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        CQV_MivoObject* group = Page()->m_Selection.m_Objects.at(0);
        ASSERT_TRUE(group->IsGroup());
        EXPECT_EQ(group->m_Children.size(), item.grouped);
        const std::string after = PageBytes(), together = mivora_test::DescribeTree(Page()->m_pRoot);
        ASSERT_NE(after, before);
        UndoAndRedoTwice(before, shown, after, together, [&](bool undone) {
            if (undone) {
                EXPECT_EQ(size_t(Page()->m_Selection.GetCount()), item.grouped) << "the objects are selected again";
                return;
            }
            ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
            EXPECT_EQ(Page()->m_Selection.m_Objects.at(0), group) << "the same group, selected";
        });
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// The imported group holds the import's move: its ungroup hands the move down to every
// square, so every square's box reads as changed although none looks different.
TEST_F(MainWindowUngroupUndo, UngroupOfAnImportedGroupDrawsInSlicesAndAsThePlainWay)
{
    StartWithImportedSquaresSelected();
    if (HasFatalFailure())
        return;
    ExpectFullRedrawPicture("imported");
    const std::string before = PageBytes(), treeBefore = Tree();
    SendDrawnInSlices(QV_FourCC("mObu"), size_t(kManySquares));
    ExpectFullRedrawPicture("ungrouped");
    const std::string after = PageBytes(), treeAfter = Tree();
    const std::vector<uint64_t> selectedAfter = Selected();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SendDrawnInSlices(QV_FourCC("undV"), size_t(kManySquares));
        EXPECT_EQ(PageBytes(), before);
        EXPECT_EQ(Tree(), treeBefore);
        ExpectFullRedrawPicture("undone");
        SendDrawnInSlices(QV_FourCC("redV"), size_t(kManySquares));
        EXPECT_EQ(PageBytes(), after);
        EXPECT_EQ(Tree(), treeAfter);
        ExpectFullRedrawPicture("redone");
    }
    // The plain way, from the page as the undo gave it back: the group selected and taken
    // apart without records, and the whole view drawn.
    QV_SendMainMenuCommand(QV_FourCC("undV"));
    ASSERT_EQ(PageBytes(), before);
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    Page()->UngroupSelection();
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    m_pWorkspace->UpdateMatView(0);
    Settle();
    EXPECT_EQ(PageBytes(), after);
    EXPECT_EQ(Tree(), treeAfter);
    EXPECT_EQ(Selected(), selectedAfter);
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Object > Group of the 10,000 squares standing apart, its undo and its redo: the page's
// bytes and tree of each step, the selection (the objects again after the undo, the same
// group after the redo) and the picture of a full redraw.
TEST_F(MainWindowUngroupUndo, GroupOfManyObjectsAndItsUndoShowTheFullRedrawPicture)
{
    const std::string drawing = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    StartRunningApp();
    SelectImportedObjectsApart(drawing);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Page()->m_Selection.GetCount(), size_t(kManySquares));
    ExpectFullRedrawPicture("apart");
    const std::string before = PageBytes(), treeBefore = Tree();
    const std::vector<uint64_t> selectedBefore = Selected();
    QV_SendMainMenuCommand(QV_FourCC("mObg"));
    ExpectFullRedrawPicture("grouped");
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    const std::vector<uint64_t> selectedAfter = Selected();
    const std::string after = PageBytes(), treeAfter = Tree();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QV_SendMainMenuCommand(QV_FourCC("undV"));
        EXPECT_EQ(PageBytes(), before);
        EXPECT_EQ(Tree(), treeBefore);
        EXPECT_EQ(Selected(), selectedBefore) << "the objects are selected again, in their order";
        ExpectFullRedrawPicture("undone");
        QV_SendMainMenuCommand(QV_FourCC("redV"));
        EXPECT_EQ(PageBytes(), after);
        EXPECT_EQ(Tree(), treeAfter);
        EXPECT_EQ(Selected(), selectedAfter) << "the same group, selected";
        ExpectFullRedrawPicture("redone");
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Object > Ungroup of the imported 10,000 squares, all of them nudged, and Edit > Undo
// and Redo of both, each noting its objects one by one for the auto-save copy: the copy
// of the page the program writes every few steps, which serializes again only the
// objects noted, is after each step the copy written afresh, byte for byte (a square
// whose bytes were kept from before the nudge would differ).
TEST_F(MainWindowUngroupUndo, AutoSaveCopyAfterUngroupUndoAndRedoIsTheCopyWrittenAfresh)
{
    StartWithImportedSquaresSelected();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(AutoSave().m_IndexPath.GetPathString().empty());
    AutoSavedPage();
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"ungroup", [] { QV_SendMainMenuCommand(QV_FourCC("mObu")); }},
        {"nudge",
         [&] {
             QV_SendMainMenuCommand(QV_FourCC("sall"));
             Key(Qt::Key_Right);
         }},
        {"undo of the nudge", [] { QV_SendMainMenuCommand(QV_FourCC("undV")); }},
        {"undo of the ungroup", [] { QV_SendMainMenuCommand(QV_FourCC("undV")); }},
        {"redo of the ungroup", [] { QV_SendMainMenuCommand(QV_FourCC("redV")); }},
        {"redo of the nudge", [] { QV_SendMainMenuCommand(QV_FourCC("redV")); }},
    };
    std::string last = AutoSavedAfresh();
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_FALSE(AutoSave().m_bAllChanged);
        EXPECT_GE(AutoSave().m_vChangedIds.size(), size_t(kManySquares)) << "the step noted its objects one by one";
        // The copy the program writes of the current page every few steps.
        ASSERT_TRUE(m_pWorkspace->GetCurrentData()->m_UndoManager.AutoSave(2));
        const std::string sliced = AutoSavedPage();
        EXPECT_TRUE(sliced != last) << "the step changed nothing in the copy";
        last = AutoSavedAfresh();
        EXPECT_TRUE(sliced == last) << "the copy written between events is the copy written afresh";
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

}  // namespace main_window_ungroup_undo
