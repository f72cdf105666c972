/*
 * Deletes and moves picked path nodes through the mat and checks the page's geometry, selection
 * and undo history. Each test builds open paths from plain points, picks nodes by index, calls the
 * mat, and compares a text dump of the whole page with the expected one. Deleting has to add one
 * undo step, while moving or a call with nothing to act on has to add none. Because the dump
 * covers every object, a change to the wrong object shows up too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/app/document/TestNodeText.h"

namespace {

using mivora_test::MatFixture;
using MatNodesTestPoints = std::vector<std::pair<double, double>>;

// An open-path object of the given sub-paths (internal units), on the page and selected.
CQV_MivoObject* MatNodesTestPath(MatFixture& f, const std::vector<MatNodesTestPoints>& subPaths)
{
    auto* shape = new CQV_MivoObjectShape();
    for (const MatNodesTestPoints& points : subPaths) {
        auto* sp = new CQV_MivoSubPath(0);
        for (const auto& [x, y] : points)
            sp->LineTo(x, y);
        shape->m_PathList.AddSubPath(sp);
    }
    // The bounds derive from the points, so they are computed after the last sub-path is in and
    // before the page gets the shape.
    shape->RecomputeBounds();
    f.page->AddObject(shape, 1, nullptr);
    f.page->m_Selection.Add(shape, false, false);
    return shape;
}

// Indices count within the one given sub-path, not across the object.
void MatNodesTestPick(MatFixture& f, CQV_MivoObject* o, int64_t subPath, std::vector<size_t> nodes)
{
    CQV_MivoSubPath* sp = o->m_PathList.GetSubPath(subPath);
    for (size_t i : nodes)
        Mivo_SelectNode(&f.page->m_Selection.m_Nodes, o, sp->m_Points.at(i), sp, 0);
}

// Every object of the page: its sub-paths' nodes, "|" after each sub-path, ";" after each object.
std::string MatNodesTestPage(MatFixture& f)
{
    // Objects appear in child order, so the text also shows order and number. An object left
    // without sub-paths would still print ";", which tells it apart from a removed one.
    std::string out;
    for (CQV_MivoObject* o : f.page->m_pRoot->m_Children) {
        for (int64_t i = 0; i < o->GetSubPathCount(); ++i)
            out += mivora_test::NodeText(*o->m_PathList.GetSubPath(i)) + "|";
        out += ";";
    }
    return out;
}

// Building a path adds no step, so tests can compare this count with 0 or 1 directly.
int64_t MatNodesTestSteps(MatFixture& f) { return f.doc->m_UndoManager.GetActionCount(); }

TEST(MatNodes, DeleteIsOneNamedUndoStepThatRestoresTheNodes)
{
    MatFixture f;
    CQV_MivoObject* o = MatNodesTestPath(f, {{{0, 0}, {96, 0}, {192, 96}, {288, 96}}});
    MatNodesTestPick(f, o, 0, {1});
    const std::string before = MatNodesTestPage(f);

    f.mat->DeleteSelectedNodes();
    EXPECT_EQ(MatNodesTestPage(f), "A(0,0)A(192,96)A(288,96)|;");
    // This must stop the test on failure, since the title check dereferences the undo action.
    ASSERT_EQ(MatNodesTestSteps(f), 1);
    CQV_String title;
    title.LoadString(4058);
    EXPECT_EQ(std::string(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString()), title.GetString());
    // The edited object stays selected with the nodes of its path picked again.
    EXPECT_TRUE(f.page->m_Selection.Contains(o));
    // One of four nodes went, so all three that remain are picked, though only one was before.
    EXPECT_EQ(f.page->m_Selection.m_Nodes.GetCount(), 3);

    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(MatNodesTestPage(f), before);
    ASSERT_TRUE(f.doc->m_UndoManager.Redo());
    EXPECT_EQ(MatNodesTestPage(f), "A(0,0)A(192,96)A(288,96)|;");
}

// The object itself is selected here, yet without picked nodes the delete must not fall back to
// removing it.
TEST(MatNodes, NothingPickedLeavesNoStep)
{
    MatFixture f;
    MatNodesTestPath(f, {{{0, 0}, {96, 0}, {192, 96}}});
    f.mat->DeleteSelectedNodes();
    EXPECT_EQ(MatNodesTestSteps(f), 0);
    EXPECT_EQ(MatNodesTestPage(f), "A(0,0)A(96,0)A(192,96)|;");
}

// A sub-path left with fewer than two nodes is removed, and an object left without sub-paths goes
// with it. Picking 0 and 2 of three nodes leaves one, so that sub-path disappears while its
// two-node neighbour keeps the object alive.
TEST(MatNodes, SubPathsAndObjectsWithTooFewNodesGo)
{
    struct Case {
        const char* name;
        std::vector<MatNodesTestPoints> paths;
        int64_t subPath;
        std::vector<size_t> picked;
        const char* after;
        bool objectStays;
    } cases[] = {
        {"all but one node of one of two sub-paths: that sub-path goes",
         {{{0, 0}, {96, 0}, {192, 0}}, {{0, 96}, {96, 96}}},
         0,
         {0, 2},
         "A(0,96)A(96,96)|;",
         true},
        {"all but one node of the only sub-path: the object goes",
         {{{0, 0}, {96, 0}, {192, 0}}},
         0,
         {1, 2},
         "A(480,480)A(576,480)|;",
         false},
        {"every node of the only sub-path: the object goes",
         {{{0, 0}, {96, 0}}},
         0,
         {0, 1},
         "A(480,480)A(576,480)|;",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatFixture f;
        // A bystander that no delete touches.
        CQV_MivoObject* other = MatNodesTestPath(f, {{{480, 480}, {576, 480}}});
        // The helper selects what it builds, so the bystander is deselected before the edited
        // object is added.
        f.page->m_Selection.Clear();
        CQV_MivoObject* o = MatNodesTestPath(f, c.paths);
        MatNodesTestPick(f, o, c.subPath, c.picked);
        const std::string before = MatNodesTestPage(f);

        f.mat->DeleteSelectedNodes();
        std::string expected = c.after;
        // The bystander was added first and so leads the dump. When the object goes, the expected
        // text is already the bystander's alone.
        if (c.objectStays)
            expected = "A(480,480)A(576,480)|;" + expected;
        EXPECT_EQ(MatNodesTestPage(f), expected);
        EXPECT_EQ(f.page->m_Selection.Contains(o), c.objectStays);
        EXPECT_FALSE(f.page->m_Selection.Contains(other));
        EXPECT_EQ(MatNodesTestSteps(f), 1);
        ASSERT_TRUE(f.doc->m_UndoManager.Undo());
        EXPECT_EQ(MatNodesTestPage(f), before);
    }
}

// One inch is 96 internal units: 0.5 and -0.25 become 48 and -24, taking (96,0) to (144,-24). The
// unpicked first node stays at the origin.
TEST(MatNodes, MoveShiftsThePickedNodesByInches)
{
    MatFixture f;
    CQV_MivoObject* o = MatNodesTestPath(f, {{{0, 0}, {96, 0}, {192, 96}}});
    MatNodesTestPick(f, o, 0, {1, 2});
    const int redraws = f.view.m_nRedraws;
    f.mat->MoveSelectedNodes(0.5, -0.25);
    EXPECT_EQ(MatNodesTestPage(f), "A(0,0)A(144,-24)A(240,72)|;");
    EXPECT_GT(f.view.m_nRedraws, redraws);
    // Moving is the tool drag's business: no undo step here.
    EXPECT_EQ(MatNodesTestSteps(f), 0);

    // Without a page nothing moves.
    f.doc->SetCurrentPageObject(nullptr);
    f.mat->MoveSelectedNodes(1, 1);
    EXPECT_EQ(MatNodesTestPage(f), "A(0,0)A(144,-24)A(240,72)|;");
    // Deleting needs a current page as well. The nodes are still picked, so only the missing page
    // keeps the step count at 0.
    f.mat->DeleteSelectedNodes();
    EXPECT_EQ(MatNodesTestSteps(f), 0);
}

} // namespace
