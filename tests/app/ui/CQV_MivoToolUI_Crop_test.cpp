// The Crop tool driven through the mat: results checked against shapely, the undo
// step, the handles and the keys.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/PythonCaseCheck.h"

using namespace mivora_test;

namespace {

// Walks the tree depth first and keeps what has no children. Root and folder types are left out
// even when empty, so an emptied page gives an empty list and not its root.
void Leaves(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (!o)
        return;
    if (o->m_Children.empty() && o->m_Type != kMivoTypeRoot && o->m_Type != kMivoTypeFolder)
        out.push_back(o);
    for (CQV_MivoObject* c : o->m_Children)
        Leaves(c, out);
}

std::vector<CQV_MivoObject*> PageLeaves(CQV_MivoPage* page)
{
    std::vector<CQV_MivoObject*> out;
    Leaves(page->m_pRoot, out);
    return out;
}

// One line per sub-path: "word id [cropped] x y x y ..." in inches.
void WriteOutlines(std::ostream& out, const char* word, int id, const char* cropped, CQV_MivoObject* o)
{
    // The cropped text brings its own leading space, as " 1" or " 0", and is empty for lines
    // written after the crop. Sub-paths of fewer than 3 points enclose no area and are left out.
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        if (sp->m_Points.size() < 3)
            continue;
        out << word << ' ' << id << cropped;
        for (const CQV_MivoPoint* p : sp->m_Points)
            out << ' ' << p->x / 96.0 << ' ' << p->y / 96.0;
        out << '\n';
    }
}

// The leaf whose bounds start at (x, y) inches, or null.
CQV_MivoObject* FindAt(const std::vector<CQV_MivoObject*>& leaves, double x, double y)
{
    // Compares doubles exactly, which works for positions such as 7 and 5 that become whole units,
    // 672 and 480.
    for (CQV_MivoObject* o : leaves)
        if (o->m_Bounds.left == x * 96 && o->m_Bounds.top == y * 96)
            return o;
    return nullptr;
}

CQV_MivoObject* Polygon(MatFixture& f, std::vector<CQV_Point<double>> inches)
{
    auto* s = new CQV_MivoObjectShape();
    // Needs at least one point, as the first is read without a check.
    s->m_PathList.MoveTo(0, inches[0].x * 96, inches[0].y * 96);
    for (size_t i = 1; i < inches.size(); ++i)
        s->m_PathList.LineTo(inches[i].x * 96, inches[i].y * 96);
    s->m_PathList.EndPath(1);
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    f.page->AddObject(s, 1, nullptr);
    return s;
}

struct CropSetup {
    MatFixture f;
    // The reference is taken from f, so f has to be declared first: members are set up in
    // declaration order.
    CQV_MivoToolUI_Crop& tool;
    bool savedCropSelection;
    CropSetup() : f(900, 700), tool(f.mat->GetCropTool())
    {
        // App settings outlive the fixture, so the old value is kept here and the destructor puts
        // it back, even when an ASSERT ends the test early.
        savedCropSelection = Mivo_GetAppSettings().m_bCropSelection;
        f.mat->SetZoom(1.0);
        f.workspace.SetTool(CQV_MivoToolData::Crop);
    }
    ~CropSetup() { Mivo_GetAppSettings().m_bCropSelection = savedCropSelection; }
    // A crossing square, an L crossing a side, a triangle inside, a square outside.
    std::vector<CQV_MivoObject*> Objects()
    {
        // A braced list is evaluated from left to right, so the objects are created in this order.
        // The selection and the outline ids rely on the indices 0 to 3.
        return {f.Square(1, 1, 2, 2), Polygon(f, {{3, 3}, {6, 3}, {6, 4}, {4, 4}, {4, 6}, {3, 6}}),
                Polygon(f, {{2.5, 2.5}, {3.5, 2.5}, {3, 3.25}}), f.Square(7, 5, 1, 1)};
    }
};

} // namespace

class CropAgainstShapely : public ::testing::TestWithParam<bool> {};

TEST_P(CropAgainstShapely, ObjectsEndAsTheirIntersectionWithTheRectangle)
{
    const bool onlySelected = GetParam();
    CropSetup c;
    Mivo_GetAppSettings().m_bCropSelection = onlySelected;
    std::vector<CQV_MivoObject*> objects = c.Objects();
    // Ids go by pointer, so the crop has to change the objects in place. A replacement object
    // would fail the lookup below.
    std::map<CQV_MivoObject*, int> ids;
    std::ostringstream text;
    // 17 significant digits carry a double through text without loss.
    text.precision(17);
    const CQV_Rect<double> rect(2, 2, 5, 5);
    text << "rect " << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom << '\n';
    if (onlySelected) {
        c.f.page->m_Selection.Add(objects[0], false, false);
        c.f.page->m_Selection.Add(objects[3], false, false);
    }
    // The outlines have to be written before the crop changes the paths. In the selection case
    // squares 0 and 3 are marked as cropped, one crossing the rectangle and one outside it.
    for (size_t i = 0; i < objects.size(); ++i) {
        ids[objects[i]] = int(i);
        const bool cropped = !onlySelected || i == 0 || i == 3;
        WriteOutlines(text, "before", int(i), cropped ? " 1" : " 0", objects[i]);
    }
    c.f.Drag(rect.left, rect.top, rect.right, rect.bottom);
    ASSERT_TRUE(c.tool.m_bHasRect);
    EXPECT_EQ(c.tool.m_CropRect, rect);
    c.f.mat->DispatchKeyDown(13, 0);
    EXPECT_FALSE(c.tool.m_bHasRect);
    EXPECT_EQ(c.f.page->m_Selection.GetCount(), 0);
    // An object that was cropped away writes no "after" line. The square at (7, 5) has to be
    // missing when it is cropped, as the rectangle ends at 5.
    for (CQV_MivoObject* o : PageLeaves(c.f.page)) {
        ASSERT_TRUE(ids.count(o)) << "an object the page did not have";
        WriteOutlines(text, "after", ids[o], "", o);
    }
    EXPECT_EQ(c.f.doc->m_UndoManager.GetActionCount(), 1);
    // The parameter and the process id keep parallel runs from writing to the same file.
    const std::string file = ::testing::TempDir() + "crop_" + std::to_string(onlySelected) + "_" +
                             std::to_string(getpid()) + ".txt";
    const int status = RunPythonCaseCheck("tests/app/ui/check_crop_shapely.py", file, text.str());
    // Status 77 reports the missing Python module. The skip comes after the checks on the tool
    // itself, so those still count without it.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "case file " << file;
}

INSTANTIATE_TEST_SUITE_P(CropTool, CropAgainstShapely, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "SelectionOnly" : "WholePage"); });

struct CropUndoCase {
    const char* name;
    CQV_Rect<double> rect;
};

class CropUndo : public ::testing::TestWithParam<CropUndoCase> {};

// Also a rectangle that meets nothing removes every object, and gets them back.
TEST_P(CropUndo, OneStepRestoresEveryObject)
{
    CropSetup c;
    c.Objects();
    const size_t count = PageLeaves(c.f.page).size();
    const CQV_Rect<double>& r = GetParam().rect;
    c.f.Drag(r.left, r.top, r.right, r.bottom);
    c.f.mat->DispatchKeyDown(3, 0);
    EXPECT_LT(PageLeaves(c.f.page).size(), count);
    ASSERT_EQ(c.f.doc->m_UndoManager.GetActionCount(), 1);
    c.f.workspace.Undo();
    const auto back = PageLeaves(c.f.page);
    ASSERT_EQ(back.size(), count);
    // Stops on null, since the next line reads through the pointer. This square lies outside both
    // rectangles, so finding it proves that the undo brought back a removed object.
    ASSERT_TRUE(FindAt(back, 7, 5));
    EXPECT_EQ(FindAt(back, 7, 5)->m_Bounds, CQV_Rect<double>(7 * 96, 5 * 96, 8 * 96, 6 * 96));
}

INSTANTIATE_TEST_SUITE_P(CropTool, CropUndo,
                         ::testing::Values(CropUndoCase{"MeetsSome", {2, 2, 5, 5}},
                                           CropUndoCase{"MeetsNone", {0.5, 5.5, 0.9, 5.9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CropTool, TopLeftHandleDraggedPastTheOppositeCornerKeepsTheRectangleNormalised)
{
    CropSetup c;
    c.f.Drag(2, 2, 5, 4);
    ASSERT_EQ(c.tool.m_CropRect, CQV_Rect<double>(2, 2, 5, 4));
    // The press lands on the top-left handle. The opposite corner (5, 4) stays fixed, and as the
    // drop at (6, 5) is beyond it, it becomes the new top left.
    c.f.Drag(2, 2, 6, 5);
    EXPECT_EQ(c.tool.m_CropRect, CQV_Rect<double>(5, 4, 6, 5));
    // The handles sit on the new rectangle: its bottom-right one now at (6, 5).
    long vx = 0, vy = 0;
    c.f.View(6, 5, &vx, &vy);
    EXPECT_TRUE(c.tool.UpdateHoverHandle(vx + 4, vy - 4));
    EXPECT_EQ(c.tool.m_HoverHandle, 5);
    // Four pixels off is still on the handle and five is not. The call also returns true when the
    // hovered handle changes to none, 0.
    EXPECT_TRUE(c.tool.UpdateHoverHandle(vx + 5, vy));
    EXPECT_EQ(c.tool.m_HoverHandle, 0);
    // A press inside moves it without changing its size.
    c.f.Drag(5.5, 4.5, 6.5, 5.0);
    // The pointer moves by (1, 0.5), so the edges 5, 4, 6, 5 become 6, 4.5, 7, 5.5.
    EXPECT_EQ(c.tool.m_CropRect, CQV_Rect<double>(6, 4.5, 7, 5.5));
}

class CropKeys : public ::testing::TestWithParam<unsigned short> {};

TEST_P(CropKeys, ApplyTheCropAndDoNothingWithoutARectangle)
{
    CropSetup c;
    c.Objects();
    const size_t count = PageLeaves(c.f.page).size();
    c.f.mat->DispatchKeyDown(GetParam(), 0);
    EXPECT_EQ(PageLeaves(c.f.page).size(), count);
    EXPECT_FALSE(c.f.doc->m_UndoManager.CanUndo());
    c.f.Drag(2, 2, 5, 5);
    c.f.mat->DispatchKeyDown(GetParam(), 0);
    // Just the square at (7, 5) misses the rectangle. The other three are cut or lie inside, and
    // stay on the page.
    EXPECT_EQ(PageLeaves(c.f.page).size(), count - 1);
    EXPECT_EQ(c.f.doc->m_UndoManager.GetActionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(CropTool, CropKeys, ::testing::Values(3, 13),
                         [](const auto& info) { return std::string(info.param == 3 ? "Enter" : "Return"); });

TEST(CropTool, EscapeDuringADragEndsItAndDropsTheRectangle)
{
    CropSetup c;
    c.Objects();
    long a = 0, b = 0, x = 0, y = 0;
    c.f.View(2, 2, &a, &b);
    c.f.View(5, 5, &x, &y);
    c.f.mat->OnMouseDown(a, b, 0);
    c.f.mat->OnMouseMove(x, y, 0);
    // The rectangle is already there during the drag, before a release, so Escape has something to
    // drop.
    ASSERT_TRUE(c.tool.m_bHasRect);
    c.f.mat->DispatchKeyDown(27, 0);
    EXPECT_FALSE(c.tool.m_bHasRect);
    EXPECT_EQ(c.f.mat->GetDragState(), 0);
    // Moving on sets no rectangle again, and Return then cuts nothing.
    c.f.mat->OnMouseMove(x + 20, y + 20, 0);
    c.f.mat->OnMouseUp(x + 20, y + 20, 0);
    EXPECT_FALSE(c.tool.m_bHasRect);
    c.f.mat->DispatchKeyDown(13, 0);
    EXPECT_FALSE(c.f.doc->m_UndoManager.CanUndo());
}

class CropHandles : public ::testing::TestWithParam<double> {};

// Both the press test (inches) and the hover test (view pixels) see 8 view pixels,
// edges included, at every zoom.
TEST_P(CropHandles, AreEightViewPixelsWithTheirEdges)
{
    CropSetup c;
    c.f.mat->SetZoom(GetParam());
    c.tool.m_bHasRect = true;
    c.tool.m_CropRect = CQV_Rect<double>(2, 2, 4, 3);
    // One view pixel in inches: 1/96 at zoom 1 and 1/192 at zoom 2.
    const double px = 1.0 / (96.0 * GetParam());
    // Clockwise from the top-left corner, corners and side middles in turn. Index i goes with drag
    // state i + 2 and hover handle i + 1, so the bottom-right one, i = 4, is state 6 and handle 5.
    const double hx[8] = {2, 3, 4, 4, 4, 3, 2, 2}, hy[8] = {2, 2, 2, 2.5, 3, 3, 3, 2.5};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(c.tool.HitTestHandles(hx[i] + 4 * px, hy[i] - 4 * px));
        EXPECT_EQ(c.f.mat->GetDragState(), i + 2);
        // A hit in HitTestHandles sets the drag state, so it has to be ended before the next
        // probe.
        c.f.mat->EndToolState(false);
        EXPECT_FALSE(c.tool.HitTestHandles(hx[i] + 4.01 * px, hy[i]));
        double vx = 0, vy = 0;
        c.f.mat->DocumentToView(&vx, &vy, hx[i], hy[i]);
        if (vx != std::floor(vx) || vy != std::floor(vy))
            continue;  // the hover test works on whole pixels
        c.tool.UpdateHoverHandle(long(vx) - 4, long(vy) + 4);
        EXPECT_EQ(c.tool.m_HoverHandle, i + 1);
        c.tool.UpdateHoverHandle(long(vx) + 5, long(vy));
        EXPECT_NE(c.tool.m_HoverHandle, i + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CropTool, CropHandles, ::testing::Values(0.5, 1.0, 2.0));
