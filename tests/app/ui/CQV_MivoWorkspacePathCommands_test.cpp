/*
 * Runs the workspace's path commands on small shapes laid out in inches, then checks the geometry
 * left on the page and how many undo steps were recorded. A test adds shapes straight to the
 * current page, selects them, runs one or more commands and walks the page tree to measure the
 * result; many then undo and measure again. The fixture changes process-wide undo and settings
 * values, so it saves them before the test and restores them afterwards. Splitting is also tested
 * as a plain function on shapes outside a page, and the last test checks when the simplify window
 * is offered.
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
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/Mivo_SplitPathAtNodes.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

constexpr double kPathTestUnit = 96.0;  // path units per inch

// Area and node bounds of every leaf on the page, in square inches and inches.
struct PathTestMeasure {
    double area = 0;
    // The bounds start inside out so that the first node replaces all four. A page without nodes
    // keeps left greater than right.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    // Counts objects without children; a group adds its members but not itself.
    int leaves = 0;
};

// Adds one object to the running totals, going down through groups. Areas are summed per sub-path
// without regard to overlap, so the two test squares, which share one square inch, measure 4 + 4 =
// 8 and not 7.
void PathTestMeasureObject(const CQV_MivoObject* o, PathTestMeasure& m)
{
    if (!o->m_Children.empty()) {
        for (const CQV_MivoObject* child : o->m_Children)
            PathTestMeasureObject(child, m);
        return;
    }
    ++m.leaves;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        // Shoelace sum, which gives twice the signed area. Square A runs from 96 to 288 units, so
        // the sum is 2 * 192 * 192 = 73728; half of that over 96 * 96 is 4 square inches. Only the
        // nodes are read, so the result is exact for straight segments alone.
        double twice = 0;
        const auto& pts = sp->m_Points;
        for (size_t i = 0; i < pts.size(); ++i) {
            const CQV_MivoPoint* p = pts[i];
            // The index wraps from the last node to the first, so an open line is measured as if
            // it were closed.
            const CQV_MivoPoint* q = pts[(i + 1) % pts.size()];
            twice += p->x * q->y - q->x * p->y;
            m.left = std::min(m.left, p->x / kPathTestUnit);
            m.right = std::max(m.right, p->x / kPathTestUnit);
            m.top = std::min(m.top, p->y / kPathTestUnit);
            m.bottom = std::max(m.bottom, p->y / kPathTestUnit);
        }
        // The absolute value makes the drawing direction irrelevant. It also means that a hole
        // would add to the area instead of reducing it.
        m.area += std::fabs(twice) / 2 / (kPathTestUnit * kPathTestUnit);
    }
}

// A one-page document made current.
bool PathTestAddDocument(CQV_MivoWorkspaceUI& workspace)
{
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* document = new CQV_MivoData(list);
    // A page is added only if the new document has no current one, so the document ends up with a
    // page in either case.
    if (!document->GetCurrentPage())
        document->AddPage(new CQV_MivoPage(document));
    if (!list->AddDocument(document, true))
        return false;
    // Takes the last index as that of the document just added.
    list->SetCurrentDocument(list->GetDocumentCount() - 1);
    return true;
}

// Two overlapping squares, in inches: A (1,1)-(3,3) behind B (2,2)-(4,4), both selected.
class PathCommandsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        // The old values are saved before the first ASSERT below. GoogleTest calls TearDown even
        // when SetUp fails, and it must find the real values to put back.
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        m_AutoSimplify = Mivo_GetAppSettings().m_bAutoSimplify;
        // Straight results keep the areas exact.
        Mivo_GetAppSettings().m_bAutoSimplify = false;
        ASSERT_TRUE(PathTestAddDocument(workspace));
        // Well above the one or two steps a test records, as the tests compare step counts before
        // and after a command.
        workspace.GetCurrentUndoManager()->SetLimit(50);
        page = workspace.GetCurrentPage();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().m_bAutoSimplify = m_AutoSimplify;
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }

    // B is added after A and therefore lies in front of it; the two "Minus" cases depend on this
    // order.
    void AddSquares()
    {
        a = AddRect("A", 1, 1, 3, 3);
        b = AddRect("B", 2, 2, 4, 4);
        page->m_Selection.Add(a, false, false);
        page->m_Selection.Add(b, false, false);
    }

    // Takes edges in inches and stores path units. The path list is filled directly, so the bounds
    // are recomputed before the page gets the shape.
    CQV_MivoObject* AddRect(const char* name, double l, double t, double r, double bottom)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(l * kPathTestUnit, t * kPathTestUnit, r * kPathTestUnit,
                                                   bottom * kPathTestUnit));
        shape->SetName(CQV_String(name));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        return shape;
    }

    // An open polyline through the points (inches).
    CQV_MivoObject* AddLine(const char* name, const std::vector<std::pair<double, double>>& points)
    {
        auto* shape = new CQV_MivoObjectShape();
        CQV_MivoPathList& list = shape->m_PathList;
        // The first point opens the sub-path and is read without a check, so the list must hold at
        // least one point.
        list.MoveTo(0, points[0].first * kPathTestUnit, points[0].second * kPathTestUnit);
        for (size_t i = 1; i < points.size(); ++i)
            list.LineTo(points[i].first * kPathTestUnit, points[i].second * kPathTestUnit);
        list.EndPath(0);
        shape->SetName(CQV_String(name));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        return shape;
    }

    // Asks the workspace for its current page each time instead of using the page member, so it
    // does not depend on that pointer still being the current page after an Undo.
    PathTestMeasure Measure()
    {
        PathTestMeasure m;
        for (const CQV_MivoObject* o : workspace.GetCurrentPage()->m_pRoot->m_Children)
            PathTestMeasureObject(o, m);
        return m;
    }

    // Counts only the direct children of the root, so a group would count as one.
    size_t TopCount() { return workspace.GetCurrentPage()->m_pRoot->m_Children.size(); }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }

    // A member, so it is built before SetUp and destroyed after TearDown: it is still alive while
    // the globals are changed and restored.
    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
    bool m_AutoSimplify = true;
};

// One boolean command with the area in square inches and the bounds in inches it must leave. The
// command is a plain function pointer, so the lambdas in the table cannot capture anything.
struct PathBooleanCase {
    const char* name;
    void (*run)(CQV_MivoWorkspaceUI&);
    double area;
    double left, top, right, bottom;
};

// Each square covers 4 square inches and they share the 1 from (2,2) to (3,3). Union is 4 + 4 - 1
// = 7, exclude is 3 + 3 = 6, and either subtraction is 4 - 1 = 3. A subtraction only cuts a corner
// notch, so the bounds stay those of the square that was kept.
const PathBooleanCase kPathBooleanCases[] = {
    {"Union", [](CQV_MivoWorkspaceUI& w) { w.UnionSelection(); }, 7, 1, 1, 4, 4},
    {"Intersect", [](CQV_MivoWorkspaceUI& w) { w.IntersectSelection(); }, 1, 2, 2, 3, 3},
    {"Exclude", [](CQV_MivoWorkspaceUI& w) { w.ExcludeSelection(); }, 6, 1, 1, 4, 4},
    {"FrontMinusBack", [](CQV_MivoWorkspaceUI& w) { w.SubtractBackFromFront(); }, 3, 2, 2, 4, 4},
    {"BackMinusFront", [](CQV_MivoWorkspaceUI& w) { w.SubtractFrontFromBack(); }, 3, 1, 1, 3, 3},
};

class PathBooleanTable : public PathCommandsTest, public ::testing::WithParamInterface<PathBooleanCase> {};

TEST_P(PathBooleanTable, ReplacesTheSquaresInOneUndoStep)
{
    const PathBooleanCase& row = GetParam();
    AddSquares();
    const int64_t steps = Steps();
    row.run(workspace);
    const PathTestMeasure m = Measure();
    EXPECT_NEAR(m.area, row.area, 1e-3);
    EXPECT_NEAR(m.left, row.left, 1e-3);
    EXPECT_NEAR(m.top, row.top, 1e-3);
    EXPECT_NEAR(m.right, row.right, 1e-3);
    EXPECT_NEAR(m.bottom, row.bottom, 1e-3);
    EXPECT_EQ(Steps(), steps + 1);
    // The result is a single object and is left selected in place of the two squares.
    EXPECT_EQ(page->m_Selection.GetCount(), 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    const PathTestMeasure back = Measure();
    EXPECT_EQ(back.leaves, 2);
    // Back to 8, the sum of both whole squares with the overlap counted twice.
    EXPECT_NEAR(back.area, 8, 1e-3);
}

// The row names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PathCommands, PathBooleanTable, ::testing::ValuesIn(kPathBooleanCases),
                         [](const ::testing::TestParamInfo<PathBooleanCase>& info) { return info.param.name; });

// A boolean without a result leaves no step, and the selection stays cleared.
TEST_F(PathCommandsTest, ExcludeOfOneSquareLeavesNoStep)
{
    AddSquares();
    page->m_Selection.Remove(b);
    const int64_t steps = Steps();
    workspace.ExcludeSelection();
    EXPECT_EQ(Steps(), steps);
    // The selection is emptied even though the command had nothing to record.
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    EXPECT_EQ(Measure().leaves, 2);
    EXPECT_NEAR(Measure().area, 8, 1e-3);
}

// Squares that do not meet have no intersection: both stay, and no step is recorded.
TEST_F(PathCommandsTest, IntersectionOfSquaresApartKeepsThem)
{
    // Two squares of one square inch each, with a gap of three inches between them on both axes;
    // the area checked below is therefore 1 + 1 = 2.
    a = AddRect("A", 1, 1, 2, 2);
    b = AddRect("B", 5, 5, 6, 6);
    page->m_Selection.Add(a, false, false);
    page->m_Selection.Add(b, false, false);
    const int64_t steps = Steps();
    workspace.IntersectSelection();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Measure().leaves, 2);
    EXPECT_NEAR(Measure().area, 2, 1e-3);
}

TEST_F(PathCommandsTest, JoinChainsMeetingLinesInOneStep)
{
    // The first line ends at (1,0), exactly where the second begins, and this shared point is what
    // lets them become one path.
    CQV_MivoObject* first = AddLine("L1", {{0, 0}, {1, 0}});
    CQV_MivoObject* second = AddLine("L2", {{1, 0}, {1, 1}});
    page->m_Selection.Add(first, false, false);
    page->m_Selection.Add(second, false, false);
    const int64_t steps = Steps();
    workspace.JoinPaths();
    const PathTestMeasure m = Measure();
    EXPECT_EQ(m.leaves, 1);
    EXPECT_NEAR(m.right, 1, 1e-9);
    EXPECT_NEAR(m.bottom, 1, 1e-9);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    EXPECT_EQ(Measure().leaves, 2);
}

TEST_F(PathCommandsTest, StrokeToPathAddsAnOutlineInOneStep)
{
    AddSquares();
    a->SetStrokeType(1);
    // The stroke is 0.2 inch wide, or 19.2 units, so it reaches 0.1 inch to each side of the edge
    // and moves the left bound from 1 to 0.9.
    a->SetStrokeWidth(0.2 * kPathTestUnit);
    // AddSquares selected both squares; only A has been given a stroke and is to be converted.
    page->m_Selection.Clear();
    page->m_Selection.Add(a, false, false);
    const int64_t steps = Steps();
    workspace.StrokeToPath();
    const PathTestMeasure m = Measure();
    // Both squares stay and the outline comes as a third object.
    EXPECT_EQ(m.leaves, 3);
    // The outline reaches half the stroke width past the square.
    EXPECT_NEAR(m.left, 0.9, 1e-2);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    EXPECT_EQ(Measure().leaves, 2);
}

TEST_F(PathCommandsTest, ReverseAndCloseAreOneStepEachOrNone)
{
    CQV_MivoObject* line = AddLine("L", {{0, 0}, {1, 0}, {1, 1}});
    page->m_Selection.Add(line, false, false);
    const int64_t steps = Steps();
    workspace.ReversePaths();
    EXPECT_EQ(Steps(), steps + 1);
    // The line began at (0,0) and ended at (1,1). After the reversal its first node is the old
    // end, whose y is one inch, or 96 units; without it y would still be 0.
    EXPECT_DOUBLE_EQ(line->m_PathList.GetSubPath(0)->GetFirstPoint()->y, kPathTestUnit);
    workspace.ClosePaths();
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_TRUE(line->m_PathList.GetSubPath(0)->IsClosed());
    // Already closed: nothing to record.
    workspace.ClosePaths();
    EXPECT_EQ(Steps(), steps + 2);
}

TEST_F(PathCommandsTest, CommandsWithoutSelectionLeaveNoStep)
{
    AddSquares();
    page->m_Selection.Clear();
    const int64_t steps = Steps();
    // The commands run one after another on the same page, and a step recorded by just one of them
    // would show in the final count. The list has a single element type, so a command with
    // parameters or another return type cannot be added to it.
    for (auto run : {&CQV_MivoWorkspaceUI::UnionSelection, &CQV_MivoWorkspaceUI::JoinPaths,
                     &CQV_MivoWorkspaceUI::StrokeToPath, &CQV_MivoWorkspaceUI::ReversePaths,
                     &CQV_MivoWorkspaceUI::ClosePaths, &CQV_MivoWorkspaceUI::SplitPaths,
                     &CQV_MivoWorkspaceUI::DeselectWithUndo})
        (workspace.*run)();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Measure().leaves, 2);
}

// ---- splitting at selected nodes

// Nodes 1..5 along the x axis at x = 1..5 inches, the given ones selected.
CQV_MivoObjectShape* PathTestFiveNodeLine(std::initializer_list<int> selected)
{
    auto* shape = new CQV_MivoObjectShape();
    CQV_MivoPathList& list = shape->m_PathList;
    list.MoveTo(0, 1 * kPathTestUnit, 0);
    for (int i = 2; i <= 5; ++i)
        list.LineTo(i * kPathTestUnit, 0);
    list.EndPath(0);
    // Node numbers count from 1 and the point array from 0, so node 3 is m_Points[2].
    for (int n : selected)
        list.GetSubPath(0)->m_Points[static_cast<size_t>(n - 1)]->selected = true;
    shape->SetName(CQV_String("P"));
    return shape;
}

// Each sub-path of a shape as "x1-x2-..." in inches, sub-paths joined by "|".
std::string PathTestDescribe(const CQV_MivoObject* o)
{
    // Only x is written, rounded to the nearest inch; y is ignored. A shape with nodes at 1, 2
    // and, in a second sub-path, at 4, 5 gives "1-2|4-5".
    std::string out;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        if (!out.empty())
            out += "|";
        std::string part;
        for (const CQV_MivoPoint* p : sp->m_Points) {
            if (!part.empty())
                part += "-";
            part += std::to_string(static_cast<int>(std::lround(p->x / kPathTestUnit)));
        }
        out += part;
    }
    return out;
}

struct PathSplitCase {
    const char* name;
    // Copying an initializer_list does not copy its elements. The copies GoogleTest makes of the
    // rows still point at the arrays behind the table below, which works because that table has
    // static lifetime; a table local to a function would leave them dangling.
    std::initializer_list<int> selected;
    int result;
    const char* first;
    const char* second;
};

// A cut node ends up in both pieces: cutting at 3 gives 1-2-3 and 3-4-5. With cuts at 2 and 4 the
// part between them becomes the second piece, and the two outer parts stay together as sub-paths
// of the first. The end nodes of an open line do not count as cuts, so selecting 1 and 5 is too
// few, while three separate inner nodes are too many.
const PathSplitCase kPathSplitCases[] = {
    {"NoneSelected", {}, kMivoSplitTooFewAnchors, "", ""},
    {"Middle", {3}, kMivoSplitOk, "1-2-3", "3-4-5"},
    {"Two", {2, 4}, kMivoSplitOk, "1-2|4-5", "2-3-4"},
    {"BothEnds", {1, 5}, kMivoSplitTooFewAnchors, "", ""},
    {"Three", {2, 3, 4}, kMivoSplitTooManySelected, "", ""},
};

class PathSplitTable : public ::testing::TestWithParam<PathSplitCase> {};

TEST_P(PathSplitTable, GivesThePieces)
{
    const PathSplitCase& row = GetParam();
    std::unique_ptr<CQV_MivoObjectShape> source(PathTestFiveNodeLine(row.selected));
    QV_MIVO_SPLIT_RESULT split;
    EXPECT_EQ(Mivo_SplitPathAtNodes(&split, source.get()), row.result);
    // The caller owns both pieces. They are taken over before the result is examined, so they are
    // freed on every way out, and a failed split must have set both pointers to null.
    std::unique_ptr<CQV_MivoObjectShape> first(split.pFirst);
    std::unique_ptr<CQV_MivoObjectShape> second(split.pSecond);
    if (row.result != kMivoSplitOk) {
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        return;
    }
    // Fatal, because both pieces are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(PathTestDescribe(first.get()), row.first);
    EXPECT_EQ(PathTestDescribe(second.get()), row.second);
    EXPECT_STREQ(first->m_Name.GetString(), "P (Split 1)");
    EXPECT_STREQ(second->m_Name.GetString(), "P (Split 2)");
    // The source is untouched.
    EXPECT_EQ(PathTestDescribe(source.get()), "1-2-3-4-5");
}

INSTANTIATE_TEST_SUITE_P(PathCommands, PathSplitTable, ::testing::ValuesIn(kPathSplitCases),
                         [](const ::testing::TestParamInfo<PathSplitCase>& info) { return info.param.name; });

TEST(PathSplitTest, DropsSingleNodeSubPathsAndRepeatedThirdNode)
{
    CQV_MivoObjectShape source;
    CQV_MivoPathList& list = source.m_PathList;
    // Sub-path 0 holds the single node 9, which must turn up in neither piece.
    list.MoveTo(0, 9 * kPathTestUnit, 0);
    list.EndPath(0);
    list.MoveTo(0, 1 * kPathTestUnit, 0);
    // Sub-path 1 gets nodes at 1, 2, 3, 3, 4, with two of them on the same spot.
    for (double x : {2.0, 3.0, 3.0, 4.0})
        list.LineTo(x * kPathTestUnit, 0);
    list.EndPath(0);
    // Selects the nodes at 2, 3 and 3. Three selected nodes are normally refused, but the third
    // repeats the place of the second, so the cuts are at 2 and 3: the outer parts 1-2 and 3-4
    // form the first piece and 2-3 the second.
    for (size_t i : {1u, 2u, 3u})
        list.GetSubPath(1)->m_Points[i]->selected = true;
    QV_MIVO_SPLIT_RESULT split;
    ASSERT_EQ(Mivo_SplitPathAtNodes(&split, &source), kMivoSplitOk);
    std::unique_ptr<CQV_MivoObjectShape> first(split.pFirst);
    std::unique_ptr<CQV_MivoObjectShape> second(split.pSecond);
    EXPECT_EQ(PathTestDescribe(first.get()), "1-2|3-4");
    EXPECT_EQ(PathTestDescribe(second.get()), "2-3");
}

TEST_F(PathCommandsTest, SplitReplacesTheObjectInOneStep)
{
    CQV_MivoObject* line = PathTestFiveNodeLine({3});
    page->AddObject(line, 0, nullptr);
    page->m_Selection.Add(line, false, false);
    workspace.m_bKeepImports = false;
    const int64_t steps = Steps();
    workspace.SplitPaths();
    EXPECT_EQ(Steps(), steps + 1);
    // The original is gone and its two pieces are on the page, the first at the lower index. The
    // check is fatal because both children are read next.
    ASSERT_EQ(TopCount(), 2u);
    EXPECT_EQ(PathTestDescribe(page->m_pRoot->m_Children[0]), "1-2-3");
    EXPECT_EQ(PathTestDescribe(page->m_pRoot->m_Children[1]), "3-4-5");
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    ASSERT_EQ(TopCount(), 1u);
    // The page is fetched again through the workspace, since the check comes after an Undo.
    EXPECT_EQ(PathTestDescribe(workspace.GetCurrentPage()->m_pRoot->m_Children[0]), "1-2-3-4-5");
}

// The second object fails: the first one's pieces go too, and the page is unchanged.
TEST_F(PathCommandsTest, SplitFailureKeepsThePageAndTellsWhy)
{
    CQV_MivoObject* good = PathTestFiveNodeLine({3});
    // No node is selected, so this shape alone makes the split fail with too few anchors.
    CQV_MivoObject* bad = PathTestFiveNodeLine({});
    page->AddObject(good, 0, nullptr);
    page->AddObject(bad, 0, nullptr);
    page->m_Selection.Add(good, false, false);
    page->m_Selection.Add(bad, false, false);
    // Created before the command so that the message it shows is caught and counted here.
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t steps = Steps();
    workspace.SplitPaths();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(TopCount(), 2u);
    // Compares pointers: the very same object must still be in its place, not a copy with equal
    // nodes.
    EXPECT_EQ(page->m_pRoot->m_Children[0], good);
    EXPECT_EQ(boxes.GetCount(), 1u);
}

} // namespace

namespace {

// Stands in for the real window. The hook receives the dialog and becomes its owner, so the
// override deletes it without running it and only remembers that one arrived.
class SimplifyHookWorkspace : public mivora_test::TestWorkspace {
public:
    int64_t RunSimplifyDialog(CQV_MivoSimplifyDialog* pDialog) override
    {
        m_bShown = pDialog != nullptr;
        delete pDialog;
        return 0;
    }
    bool m_bShown = false;
};

// The simplify window goes to the window's hook only when there is a page.
TEST(PathWindowsTest, SimplifyWindowNeedsAPage)
{
    SimplifyHookWorkspace workspace;
    // With no document there is no page, so the hook is not called and the flag keeps its initial
    // false. The same call is repeated once a document exists, which leaves the page as the only
    // difference.
    workspace.ShowSimplifyDialog();
    EXPECT_FALSE(workspace.m_bShown);
    ASSERT_TRUE(PathTestAddDocument(workspace));
    workspace.ShowSimplifyDialog();
    EXPECT_TRUE(workspace.m_bShown);
}

} // namespace
