// The Distort tool driven through the mat: the perspective mapping checked against
// OpenCV, corner clamping, handle sizes, undo, and the keys while a distortion is open.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MatShot_p.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/PythonCaseCheck.h"

using namespace mivora_test;

namespace {

// Every node of the page's leaf objects, in inches, in tree order.
std::vector<CQV_Point<double>> PageNodes(CQV_MivoObject* o)
{
    std::vector<CQV_Point<double>> out;
    if (!o)
        return out;
    for (CQV_MivoObject* c : o->m_Children) {
        const auto sub = PageNodes(c);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    if (o->m_Children.empty())
        for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
            for (const CQV_MivoPoint* p : sp->m_Points)
                out.emplace_back(p->x / 96.0, p->y / 96.0);
    return out;
}

int64_t LeafCount(CQV_MivoObject* o)
{
    if (!o)
        return 0;
    if (o->m_Children.empty())
        return o->m_Type == kMivoTypeRoot || o->m_Type == kMivoTypeFolder ? 0 : 1;
    int64_t n = 0;
    for (CQV_MivoObject* c : o->m_Children)
        n += LeafCount(c);
    return n;
}

// A 3 x 2 inch shape at (2, 2): an ellipse with a triangle inside, filled.
CQV_MivoObject* Fixture(MatFixture& f)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddEllipse(CQV_Rect<double>(2 * 96, 2 * 96, 5 * 96, 4 * 96));
    s->m_PathList.MoveTo(0, 3 * 96, 2.5 * 96);
    s->m_PathList.LineTo(4.5 * 96, 3 * 96);
    s->m_PathList.LineTo(3 * 96, 3.5 * 96);
    s->m_PathList.EndPath(1);
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    s->SetFillType(1);
    s->SetFillColor(CQV_Color(0x3060E0u));
    f.page->AddObject(s, 1, nullptr);
    return s;
}

struct DistortSetup {
    MatFixture f;
    CQV_MivoToolUI_Distort& tool;
    explicit DistortSetup(double zoom = 1.0) : f(900, 700), tool(f.mat->GetDistortTool())
    {
        f.mat->SetZoom(zoom);
        CQV_MivoObject* s = Fixture(f);
        f.page->m_Selection.Add(s, false, false);
        f.workspace.SetTool(CQV_MivoToolData::Distort);
    }
    CQV_Point<double> Corner(int k) const
    {
        const CQV_Point<double>* c[4] = {&tool.m_TopLeft, &tool.m_TopRight, &tool.m_BottomRight, &tool.m_BottomLeft};
        return *c[k - 1];
    }
    // Drags corner k by (dx, dy) inches.
    void DragCorner(int k, double dx, double dy)
    {
        const CQV_Point<double> c = Corner(k);
        f.Drag(c.x, c.y, c.x + dx, c.y + dy);
    }
};

// The case file for the OpenCV check; its exit status.
int CheckWithOpenCv(const DistortSetup& d, const std::vector<CQV_Point<double>>& before,
                    const std::vector<CQV_Point<double>>& after, const std::string& tag)
{
    const std::string file = ::testing::TempDir() + "distort_" + tag + "_" + std::to_string(getpid()) + ".txt";
    std::ostringstream out;
    out.precision(17);
    out << "src " << d.tool.m_SrcX << ' ' << d.tool.m_SrcY << ' ' << d.tool.m_SrcWidth << ' ' << d.tool.m_SrcHeight
        << '\n';
    for (int k = 1; k <= 4; ++k)
        out << "corner " << d.Corner(k).x << ' ' << d.Corner(k).y << '\n';
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        out << "node " << before[i].x << ' ' << before[i].y << ' ' << after[i].x << ' ' << after[i].y << '\n';
    return RunPythonCaseCheck("tests/app/ui/check_distort_perspective.py", file, out.str());
}

} // namespace

TEST(DistortTool, NodesFollowFourDraggedCornersAsOpenCvMapsThem)
{
    DistortSetup d;
    const auto before = PageNodes(d.f.page->m_pRoot);
    ASSERT_FALSE(before.empty());
    d.DragCorner(1, 25 / 96.0, 10 / 96.0);
    d.DragCorner(2, 40 / 96.0, -20 / 96.0);
    d.DragCorner(3, -15 / 96.0, 30 / 96.0);
    d.DragCorner(4, 20 / 96.0, 5 / 96.0);
    EXPECT_TRUE(d.tool.m_bDistorting);
    const auto after = PageNodes(d.f.page->m_pRoot);
    ASSERT_EQ(before.size(), after.size());
    const int status = CheckWithOpenCv(d, before, after, "four");
    if (status == 77)
        GTEST_SKIP() << "python3-opencv is not installed";
    EXPECT_EQ(status, 0);
}

TEST(DistortTool, TwoSuccessiveDragsEqualOneToTheFinalCorner)
{
    // One mat at a time: mats share the process-wide view origin.
    std::vector<CQV_Point<double>> a, b;
    CQV_Point<double> cornerA, cornerB;
    {
        DistortSetup twice;
        twice.DragCorner(3, 30 / 96.0, 20 / 96.0);
        twice.DragCorner(3, -10 / 96.0, 25 / 96.0);
        cornerA = twice.Corner(3);
        a = PageNodes(twice.f.page->m_pRoot);
    }
    {
        DistortSetup once;
        once.DragCorner(3, 20 / 96.0, 45 / 96.0);
        cornerB = once.Corner(3);
        b = PageNodes(once.f.page->m_pRoot);
    }
    EXPECT_EQ(cornerA, cornerB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-12) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-12) << i;
    }
}

// The frame starts as (2, 2), (5, 2), (5, 4), (2, 4).
struct ClampCase {
    const char* name;
    int corner;
    double toX, toY;        // where the pointer takes the corner
    double stopX, stopY;    // where the corner must stop
};

class DistortClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(DistortClamp, CornerStopsOnTheLineItWouldCross)
{
    const ClampCase& c = GetParam();
    DistortSetup d;
    const CQV_Point<double> start = d.Corner(c.corner);
    d.DragCorner(c.corner, c.toX - start.x, c.toY - start.y);
    const CQV_Point<double> now = d.Corner(c.corner);
    EXPECT_NEAR(now.x, c.stopX, 1e-5);
    EXPECT_NEAR(now.y, c.stopY, 1e-5);
    EXPECT_TRUE(d.tool.IsConvex());
    for (const CQV_Point<double>& p : PageNodes(d.f.page->m_pRoot)) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(std::fabs(p.x), 20.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DistortTool, DistortClamp,
    ::testing::Values(
        // Corner 1 pulled through the diagonal 2-4: the drag's last step, from the
        // half-way point (3.25, 2.875) along (1.25, 0.875), meets it at t = 0.4375 / 2.5625.
        ClampCase{"Diagonal", 1, 4.5, 3.75, 3.25 + 1.25 * (0.4375 / 2.5625), 2.875 + 0.875 * (0.4375 / 2.5625)},
        // Corner 1 pulled right past corner 2: from (4, 1.5) it stops on the extension
        // of 3-2, x = 5.
        ClampCase{"Extension", 1, 6.0, 1.0, 5.0, 1.25},
        // Corner 3 pulled up-left through the diagonal 2-4: from (4, 3.25) along
        // (-1, -0.75) it meets it at t = 0.875 / 2.125.
        ClampCase{"DiagonalFromBelow", 3, 3.0, 2.5, 4.0 - 0.875 / 2.125, 3.25 - 0.75 * (0.875 / 2.125)}),
    [](const auto& info) { return std::string(info.param.name); });

class DistortHandles : public ::testing::TestWithParam<double> {};

TEST_P(DistortHandles, AreEightViewPixelsWithTheirEdges)
{
    const double zoom = GetParam();
    DistortSetup d(zoom);
    const double px = 1.0 / (96.0 * zoom);  // one view pixel in inches
    for (int k = 1; k <= 4; ++k) {
        const CQV_Point<double> c = d.Corner(k);
        for (double ox : {-4.0, 0.0, 4.0})
            for (double oy : {-4.0, 4.0}) {
                ASSERT_TRUE(d.tool.UpdateHoverHandle(c.x + ox * px, c.y + oy * px)) << k << ' ' << ox << ' ' << oy;
                EXPECT_EQ(d.tool.m_HoverHandle, k);
            }
        EXPECT_FALSE(d.tool.UpdateHoverHandle(c.x + 4.01 * px, c.y)) << k;
        EXPECT_FALSE(d.tool.UpdateHoverHandle(c.x, c.y - 4.01 * px)) << k;
        EXPECT_EQ(d.tool.m_HoverHandle, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(DistortTool, DistortHandles, ::testing::Values(0.5, 1.0, 2.0));

TEST(DistortTool, CornerMovePuttingThreeCornersOnALineIsRefused)
{
    DistortSetup d;
    // Corner 2 onto the diagonal 1-3 (through the half-way point 4.25, 2.5, which is fine).
    d.DragCorner(2, 3.5 - 5.0, 3.0 - 2.0);
    EXPECT_EQ(d.Corner(2), CQV_Point<double>(4.25, 2.5));
    for (const CQV_Point<double>& p : PageNodes(d.f.page->m_pRoot))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    double m[9];
    const CQV_Point<double> line[4] = {{2, 2}, {3.5, 3}, {5, 4}, {2, 4}};
    EXPECT_FALSE(CQV_MivoToolUI_Distort::ComputeMapping(line, 2, 2, 3, 2, m));
    const CQV_Point<double> square[4] = {{2, 2}, {5, 2}, {5, 4}, {2, 4}};
    EXPECT_TRUE(CQV_MivoToolUI_Distort::ComputeMapping(square, 2, 2, 3, 2, m));
    EXPECT_FALSE(CQV_MivoToolUI_Distort::ComputeMapping(square, 2, 2, 0, 2, m));
}

TEST(DistortTool, FlatSelectionOpensNoDistortion)
{
    MatFixture f(900, 700);
    f.mat->SetZoom(1.0);
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 2 * 96, 3 * 96);
    line->m_PathList.LineTo(5 * 96, 3 * 96);
    line->m_PathList.EndPath(0);
    line->m_PathList.UpdateBounds();
    line->RecomputeBounds();
    f.page->AddObject(line, 1, nullptr);
    f.page->m_Selection.Add(line, false, false);
    f.workspace.SetTool(CQV_MivoToolData::Distort);
    CQV_MivoToolUI_Distort& tool = f.mat->GetDistortTool();
    ASSERT_EQ(tool.m_SrcHeight, 0.0);
    const auto before = PageNodes(f.page->m_pRoot);
    f.Drag(5, 3, 5.5, 3.5);
    f.Drag(3, 3, 3.5, 3.5);
    EXPECT_FALSE(tool.m_bDistorting);
    EXPECT_EQ(PageNodes(f.page->m_pRoot), before);
    f.workspace.SetTool(0);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

TEST(DistortTool, AfterAnotherToolOneUndoRestoresThePageAndRedoTheDistortion)
{
    DistortSetup d;
    const auto original = PageNodes(d.f.page->m_pRoot);
    d.DragCorner(3, 30 / 96.0, 20 / 96.0);
    d.DragCorner(1, -10 / 96.0, 15 / 96.0);
    const auto distorted = PageNodes(d.f.page->m_pRoot);
    ASSERT_NE(distorted, original);
    // A drag alone records nothing yet: the distortion is still open.
    EXPECT_FALSE(d.f.doc->m_UndoManager.CanUndo());
    d.f.workspace.SetTool(0);
    EXPECT_FALSE(d.tool.m_bDistorting);
    ASSERT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
    d.f.workspace.Undo();
    EXPECT_EQ(PageNodes(d.f.page->m_pRoot), original);
    d.f.workspace.Redo();
    const auto redone = PageNodes(d.f.page->m_pRoot);
    ASSERT_EQ(redone.size(), distorted.size());
    for (size_t i = 0; i < redone.size(); ++i) {
        EXPECT_NEAR(redone[i].x, distorted[i].x, 1e-9);
        EXPECT_NEAR(redone[i].y, distorted[i].y, 1e-9);
    }
}

struct OpenKeyCase {
    const char* name;
    unsigned short key;
    int64_t leavesAfter;  // leaf objects once the key has acted
};

class DistortOpenKeys : public ::testing::TestWithParam<OpenKeyCase> {};

// Delete or an arrow while the distortion is open: the distortion becomes its own step
// first, so undo takes back the key's step and then the distortion, and nothing comes
// back twice.
TEST_P(DistortOpenKeys, CloseTheDistortionFirstAndKeepUndoInOrder)
{
    const OpenKeyCase& c = GetParam();
    DistortSetup d;
    const auto original = PageNodes(d.f.page->m_pRoot);
    d.DragCorner(3, 30 / 96.0, 20 / 96.0);
    const auto distorted = PageNodes(d.f.page->m_pRoot);
    d.f.mat->DispatchKeyDown(c.key, 0);
    EXPECT_FALSE(d.tool.m_bDistorting);
    const auto afterKey = PageNodes(d.f.page->m_pRoot);
    EXPECT_EQ(LeafCount(d.f.page->m_pRoot), c.leavesAfter);
    ASSERT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 2);
    d.f.workspace.Undo();
    EXPECT_EQ(LeafCount(d.f.page->m_pRoot), 1);
    EXPECT_EQ(PageNodes(d.f.page->m_pRoot).size(), distorted.size());
    d.f.workspace.Undo();
    EXPECT_EQ(LeafCount(d.f.page->m_pRoot), 1);
    EXPECT_EQ(PageNodes(d.f.page->m_pRoot), original);
    d.f.workspace.Redo();
    d.f.workspace.Redo();
    EXPECT_EQ(LeafCount(d.f.page->m_pRoot), c.leavesAfter);
    EXPECT_EQ(PageNodes(d.f.page->m_pRoot).size(), afterKey.size());
}

INSTANTIATE_TEST_SUITE_P(DistortTool, DistortOpenKeys,
                         ::testing::Values(OpenKeyCase{"Delete", 127, 0}, OpenKeyCase{"ForwardDelete", 0xF728, 0},
                                           OpenKeyCase{"RightArrow", 0xF703, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DistortTool, ClickOnEmptyMatClosesTheDistortionAndStartsARubberBand)
{
    DistortSetup d;
    d.DragCorner(2, 20 / 96.0, -10 / 96.0);
    ASSERT_TRUE(d.tool.m_bDistorting);
    long vx = 0, vy = 0;
    d.f.View(7.0, 5.0, &vx, &vy);
    d.f.mat->OnMouseDown(vx, vy, 0);
    EXPECT_FALSE(d.tool.m_bDistorting);
    EXPECT_EQ(d.f.mat->GetDragState(), 1);
    EXPECT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
    // A band round the whole object selects it again and frames it.
    long ex = 0, ey = 0;
    d.f.View(1.0, 1.0, &ex, &ey);
    d.f.mat->OnMouseMove(ex, ey, 0);
    d.f.mat->OnMouseUp(ex, ey, 0);
    EXPECT_EQ(d.f.page->m_Selection.GetCount(), 1);
    EXPECT_GT(d.tool.m_SrcWidth, 0.0);
}

namespace {
// The fixture's fill, as the mat paints it.
bool FillColoured(uint32_t p)
{
    const int r = int((p >> 16) & 0xFF), b = int(p & 0xFF);
    return r > b + 60;
}
} // namespace

// The picture during a corner drag shows the mapped object filled, not only its
// outline, and no copy of it where it was; a picture is left for people to look at.
TEST(DistortTool, LivePreviewShowsTheMappedObjectFilledDuringTheDrag)
{
    DistortSetup d;
    long a = 0, b = 0, c = 0, e = 0;
    d.f.View(5, 4, &a, &b);
    d.f.View(4, 3.3, &c, &e);
    d.f.mat->OnMouseDown(a, b, 0);
    d.f.mat->OnMouseMove((a + c) / 2, (b + e) / 2, 0);
    d.f.mat->OnMouseMove(c, e, 0);
    ASSERT_EQ(d.f.mat->GetDragState(), 6);
    const Shot mid = Take(d.f.mat->GetOffscreenLayer());
    if (cairo_surface_t* image = d.f.mat->CreateViewImage()) {
        const char* dir = std::getenv("MIVORA_TEST_SHOTS");
        const std::string file = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/distort_mid_drag.png";
        cairo_surface_write_to_png(image, file.c_str());
        cairo_surface_destroy(image);
    }
    // A point inside the ellipse and outside the triangle, where the mapping puts it.
    double m[9];
    const CQV_Point<double> corners[4] = {d.Corner(1), d.Corner(2), d.Corner(3), d.Corner(4)};
    ASSERT_TRUE(CQV_MivoToolUI_Distort::ComputeMapping(corners, d.tool.m_SrcX, d.tool.m_SrcY, d.tool.m_SrcWidth,
                                                        d.tool.m_SrcHeight, m));
    const double X = 4.5 * 96, Y = 3.5 * 96, w = X * m[2] + Y * m[5] + m[8];
    long vx = 0, vy = 0;
    d.f.View((X * m[0] + Y * m[3] + m[6]) / w / 96, (X * m[1] + Y * m[4] + m[7]) / w / 96, &vx, &vy);
    EXPECT_TRUE(FillColoured(mid.At(vx, vy))) << std::hex << mid.At(vx, vy);
    // Inside the ellipse's old place but beyond the moved corner the mat shows through.
    long ox = 0, oy = 0;
    d.f.View(4.6, 3.3, &ox, &oy);
    EXPECT_FALSE(FillColoured(mid.At(ox, oy))) << std::hex << mid.At(ox, oy);
    d.f.mat->OnMouseUp(c, e, 0);
    const Shot after = Take(d.f.mat->GetOffscreenLayer());
    EXPECT_TRUE(FillColoured(after.At(vx, vy)));
}

TEST(DistortTool, ShiftClickGrowsTheFramedSelectionAndAPlainClickReplacesIt)
{
    DistortSetup d;
    CQV_MivoObject* other = d.f.Square(6, 1, 1, 1);
    long vx = 0, vy = 0;
    d.f.View(6.5, 1.5, &vx, &vy);
    d.f.mat->OnMouseDown(vx, vy, QV_MOD_SHIFT);
    d.f.mat->OnMouseUp(vx, vy, QV_MOD_SHIFT);
    EXPECT_EQ(d.f.page->m_Selection.GetCount(), 2);
    EXPECT_EQ(d.Corner(1), CQV_Point<double>(2, 1));
    EXPECT_EQ(d.Corner(3), CQV_Point<double>(7, 4));
    d.f.page->m_Selection.Clear();
    d.f.page->m_Selection.Add(d.f.page->m_pRoot->m_Children.front(), false, false);
    d.f.mat->OnMouseDown(vx, vy, 0);
    d.f.mat->OnMouseUp(vx, vy, 0);
    ASSERT_EQ(d.f.page->m_Selection.GetCount(), 1);
    EXPECT_EQ(d.f.page->m_Selection.GetAt(0), other);
    EXPECT_EQ(d.Corner(1), CQV_Point<double>(6, 1));
    EXPECT_FALSE(d.f.doc->m_UndoManager.CanUndo());
}

// A group is distorted child by child and comes back whole with one undo.
TEST(DistortTool, GroupIsMappedAsAWholeAndComesBackWithOneUndo)
{
    MatFixture f(900, 700);
    f.mat->SetZoom(1.0);
    auto* group = new CQV_MivoObjectGroup();
    for (double x : {2.0, 4.0}) {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(x * 96, 2 * 96, (x + 1) * 96, 4 * 96));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        group->AddChild(s);
    }
    group->RecomputeBounds();
    f.page->AddObject(group, 1, nullptr);
    f.page->m_Selection.Add(group, false, false);
    f.workspace.SetTool(CQV_MivoToolData::Distort);
    CQV_MivoToolUI_Distort& tool = f.mat->GetDistortTool();
    ASSERT_EQ(tool.m_BottomRight, CQV_Point<double>(5, 4));
    const auto original = PageNodes(f.page->m_pRoot);
    f.Drag(5, 4, 5.5, 5);
    const auto distorted = PageNodes(f.page->m_pRoot);
    ASSERT_EQ(distorted.size(), original.size());
    EXPECT_NE(distorted, original);
    EXPECT_EQ(LeafCount(f.page->m_pRoot), 2);
    // The corner node of the right square follows the corner exactly.
    bool found = false;
    for (const CQV_Point<double>& p : distorted)
        found = found || (std::fabs(p.x - 5.5) < 1e-9 && std::fabs(p.y - 5) < 1e-9);
    EXPECT_TRUE(found);
    f.workspace.SetTool(0);
    f.workspace.Undo();
    EXPECT_EQ(PageNodes(f.page->m_pRoot), original);
    EXPECT_EQ(LeafCount(f.page->m_pRoot), 2);
}
