// The freehand line and the lasso driven by pointer events on a real mat: the paths
// they make, the selection they leave and the undo steps they record.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "MatShot_p.h"
#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/ui/canvas/CQV_MivoObjectShapeFreehand.h"
#include "tests/support/TestPaths.h"

using mivora_test::MatFixture;

namespace {

constexpr int kFreehandTool = 14;
constexpr int kLassoTool = 15;

// Presses at the first point (inches), moves through every point and releases at the
// last one (or presses Escape instead of releasing).
void Stroke(MatFixture& f, const std::vector<std::pair<double, double>>& pts, bool escape = false)
{
    // All points are converted before the press, so nothing the gesture does to the view can shift
    // later ones. The list must not be empty, since front and back are read unchecked.
    std::vector<std::pair<long, long>> v;
    for (const auto& p : pts) {
        long x = 0, y = 0;
        f.View(p.first, p.second, &x, &y);
        v.emplace_back(x, y);
    }
    f.mat->OnMouseDown(v.front().first, v.front().second, 0);
    // Starts at the second point; a list of one point gives a press and a release with no move
    // between.
    for (size_t i = 1; i < v.size(); ++i)
        f.mat->OnMouseMove(v[i].first, v[i].second, 0);
    if (escape)
        f.mat->OnEscapeKey();
    else
        f.mat->OnMouseUp(v.back().first, v.back().second, 0);
}

// A loop of straight sides through the corners (inches), sampled every 0.05 inch.
std::vector<std::pair<double, double>> Loop(const std::vector<std::pair<double, double>>& corners)
{
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo joins the last corner to the first, which closes the loop.
        const auto a = corners[i], b = corners[(i + 1) % corners.size()];
        // Rounding up keeps the spacing at 0.05 inch or less: a side of 4 inches gets 80 steps.
        // Two equal corners give 0 steps and add no point.
        const int n = int(std::ceil(std::hypot(b.first - a.first, b.second - a.second) / 0.05));
        for (int k = 0; k < n; ++k)
            out.emplace_back(a.first + (b.first - a.first) * k / n, a.second + (b.second - a.second) * k / n);
    }
    // Each side leaves out its end corner, because the next side starts there. The last side has
    // no successor, so the starting corner is added once more.
    out.push_back(corners.front());
    return out;
}

// Reads one 32-bit pixel straight from the image memory. The flush makes cairo finish its pending
// drawing first, and the stride is in bytes, hence x * 4. Nothing checks x and y, so they must lie
// inside the surface.
uint32_t Pixel(CQV_MivoGfxContext& layer, long x, long y)
{
    cairo_surface_t* s = layer.GetSurface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

// The mask is read from the lowest bit: 3 is binary 011, the first two squares; 7 adds the third.
struct LassoCase {
    const char* name;
    bool shift;
    bool escape;
    int selectedMask;  // bit i: square i
};

class Lasso : public ::testing::TestWithParam<LassoCase> {};

TEST_P(Lasso, SelectsTheObjectsInsideTheLoop)
{
    const LassoCase& c = GetParam();
    MatFixture f;
    // The third square spans 4.5 to 6.5 by 3 to 5 inches. The loop's corner at (5.5, 4) lies
    // inside it, so it is crossed but not enclosed.
    CQV_MivoObject* squares[3] = {f.Square(1, 1, 1, 1), f.Square(3, 1, 1, 1), f.Square(4.5, 3, 2, 2)};
    f.mat->SetTool(kLassoTool, true);
    // A loop holding the first two entirely and crossing the third.
    if (c.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    Stroke(f, Loop({{0.5, 0.5}, {4.5, 0.5}, {5.5, 4}, {0.5, 2.5}}), c.escape);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(squares[i]->IsSelected(), ((c.selectedMask >> i) & 1) != 0) << "square " << i;
    EXPECT_EQ(f.mat->GetDragState(), 0);
    // The recorder of the gesture must be gone after Escape as well as after a release.
    EXPECT_EQ(f.mat->m_pFreehandShape, nullptr);
    // Selecting is no edit.
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(LassoTool, Lasso,
                         ::testing::Values(LassoCase{"InsideOnly", false, false, 3},
                                           LassoCase{"ShiftTakesCrossed", true, false, 7},
                                           LassoCase{"EscapeSelectsAsARelease", false, true, 3}),
                         [](const ::testing::TestParamInfo<LassoCase>& info) { return info.param.name; });

TEST(LassoTool, DashedLoopIsDrawnWhileDraggingAndGoneAfter)
{
    MatFixture f;
    f.Square(1, 1, 1, 1);
    f.mat->SetTool(kLassoTool, true);
    long ax = 0, ay = 0, bx = 0, by = 0;
    f.View(0.5, 3.0, &ax, &ay);
    f.View(4.5, 3.0, &bx, &by);
    // The reference pixel halfway along the coming segment, on bare mat: the square ends at y = 2
    // and the segment runs at y = 3.
    const uint32_t before = Pixel(f.mat->GetOffscreenLayer(), (ax + bx) / 2 + 1, ay);
    const int rectUpdates = f.view.m_nRectRedraws;
    f.mat->OnMouseDown(ax, ay, 0);
    f.mat->OnMouseMove(bx, by, 0);
    // Blue tints along the segment (a thin line at this zoom), and only its rectangle updated.
    int blue = 0;
    // Scans three rows, since a thin line may fall on a neighbouring row or be spread over two.
    for (long x = ax; x <= bx; ++x)
        for (long y = ay - 1; y <= ay + 1; ++y) {
            const uint32_t p = Pixel(f.mat->GetOffscreenLayer(), x, y);
            // Blue is the lowest byte and red the third. The margin of 8 keeps grey pixels and
            // small rounding differences from counting; a true comparison adds 1.
            blue += (p & 0xFF) > ((p >> 16) & 0xFF) + 8;
        }
    // A quarter of the segment's length is enough, because the gaps between the dashes stay
    // untinted.
    EXPECT_GT(blue, (bx - ax) / 4);
    EXPECT_GT(f.view.m_nRectRedraws, rectUpdates);
    f.mat->OnMouseMove(bx, by + 100, 0);
    f.mat->OnMouseUp(bx, by + 100, 0);
    EXPECT_EQ(Pixel(f.mat->GetOffscreenLayer(), (ax + bx) / 2 + 1, ay), before);
}

// ---------------------------------------------------------------- freehand line

CQV_MivoObject* OnlyObject(MatFixture& f)
{
    // Returns the front child, or null on an empty page. It doesn't check that there is just one,
    // so a test that depends on this asserts the count itself.
    return f.page->m_pRoot->m_Children.empty() ? nullptr : f.page->m_pRoot->m_Children.back();
}

TEST(FreehandTool, ClickWithoutMoveAddsNothing)
{
    MatFixture f;
    f.mat->SetTool(kFreehandTool, true);
    // Sends one move as well, but to the pixel of the press, so the pointer never leaves its
    // place.
    Stroke(f, {{2, 2}, {2, 2}});
    EXPECT_TRUE(f.page->m_pRoot->m_Children.empty());
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
    EXPECT_EQ(f.mat->m_pFreehandShape, nullptr);
}

TEST(FreehandTool, NearlyStraightSamplesGiveOneSegment)
{
    MatFixture f;
    f.mat->SetTool(kFreehandTool, true);
    // Within half a document unit of the line from (1, 1) to (4, 2) inches.
    std::vector<std::pair<double, double>> pts;
    // Gives 61 samples. The inner ones swing 0.4 unit to either side in turn; the last factor is 0
    // for the first and last sample, which therefore lie exactly on the line.
    for (int i = 0; i <= 60; ++i)
        pts.emplace_back(1 + 3.0 * i / 60, 1 + 1.0 * i / 60 + ((i % 2) ? 0.4 : -0.4) / 96.0 * (i > 0 && i < 60));
    Stroke(f, pts);
    CQV_MivoObject* o = OnlyObject(f);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->m_PathList.SubPaths().size(), 1u);
    const CQV_MivoSubPath* sp = o->m_PathList.SubPaths().front();
    EXPECT_FALSE(sp->IsClosed());
    ASSERT_EQ(sp->m_Points.size(), 4u);  // one cubic: two anchors and their handles
    // The view rounds the samples to whole pixels: the ends lie within a pixel.
    const double px = 96.0 / f.mat->GetZoom() / 96.0 * 1.0;
    EXPECT_NEAR(sp->m_Points.front()->x, 96, 96 * px);
    EXPECT_NEAR(sp->m_Points.front()->y, 96, 96 * px);
    EXPECT_NEAR(sp->m_Points.back()->x, 4 * 96, 96 * px);
    EXPECT_NEAR(sp->m_Points.back()->y, 2 * 96, 96 * px);
    // One undo step takes it away again.
    ASSERT_TRUE(f.doc->m_UndoManager.CanUndo());
    // Undoing once must both empty the page and use up the history, so the whole stroke is one
    // action.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_TRUE(f.page->m_pRoot->m_Children.empty());
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

// The fitted circle against shapely's Hausdorff distance from the samples.
TEST(FreehandTool, CircleFitStaysWithinTheSmoothingTolerance)
{
    // Used without a mat: points go in as inches and the built shape comes out in document units,
    // 96 to the inch.
    CQV_MivoObjectShapeFreehand recorder;
    const double tol = 20.0;
    recorder.SetSmoothing(tol);
    std::vector<std::pair<double, double>> samples;
    // The 181st sample falls on the first one again, so the samples go once round the circle.
    for (int i = 0; i <= 180; ++i) {
        const double a = 2 * M_PI * i / 180;
        samples.emplace_back(3 + 1.5 * std::cos(a), 3 + 1.5 * std::sin(a));
        recorder.AddPoint(samples.back().first, samples.back().second);
    }
    std::unique_ptr<CQV_MivoObjectShape> shape(recorder.BuildShape());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.SubPaths().size(), 1u);
    // The check compares polylines, so the curves are flattened first. The copy belongs to the
    // caller, hence the unique_ptr.
    std::unique_ptr<CQV_MivoSubPath> flat(shape->m_PathList.SubPaths().front()->FlattenCopy(false, 0.25, 1.0));
    ASSERT_NE(flat, nullptr);
    const std::string file = ::testing::TempDir() + "/freehand_circle.txt";
    std::ofstream out(file);
    // The fitter compares squared distances with the smoothing value; the thinning
    // before it may move the line by one more unit.
    out << "tol " << std::sqrt(tol) + 1.0 << "\nsamples";
    for (const auto& s : samples)
        out << ' ' << s.first * 96 << ' ' << s.second * 96;
    out << "\nfit";
    for (const CQV_MivoPoint* p : flat->m_Points)
        out << ' ' << p->x << ' ' << p->y;
    out << '\n';
    // Closing writes out what is still buffered; the script started below would otherwise read a
    // cut-off file.
    out.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/ui/check_freehand_fit.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 77 is the script's sign that shapely is missing, which skips the test. Other
    // non-zero codes, such as the shell's 127 when python3 itself isn't found, fail it.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Far fewer cubics than samples.
    EXPECT_LT(shape->m_PathList.SubPaths().front()->m_Points.size(), 60u);
}

} // namespace

// ---------------------------------------------------------------- brush

namespace {

constexpr int kBrushTool = 16;

// Lays the pending stamps as a draw during the drag does.
void Commit(CQV_MivoObjectShapeFreehandBrush& brush)
{
    CQV_MivoGfxContext scratch;
    // A failed ASSERT leaves only this helper, not the test that called it. The picture is thrown
    // away, so a tiny surface will do.
    ASSERT_TRUE(scratch.Create(8, 8, 5));
    brush.DrawPending(scratch);
}

// Returns the script's exit code, or -1 if it didn't exit normally, so a crash can't be mistaken
// for success (0) or for the skip code (77). The single quotes keep paths with spaces in one
// piece.
int RunCheck(const char* script, const std::string& file)
{
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath(script) + "' '" + file + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

struct BrushTipCase {
    const char* name;
    int kind;
    size_t minNodes;  // a square has its four corners, a circle many more
};

class BrushClick : public ::testing::TestWithParam<BrushTipCase> {};

TEST_P(BrushClick, GivesTheTipOutlineAtTheClick)
{
    const BrushTipCase& c = GetParam();
    CQV_MivoObjectShapeFreehandBrush brush;
    brush.SetTip(c.kind, 0.25);
    brush.AddPoint(2.0, 3.0);
    // The stamp has to be drawn before the shape is built, as it would be during a drag.
    Commit(brush);
    std::unique_ptr<CQV_MivoObjectShape> shape(brush.BuildShape());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.SubPaths().size(), 1u);
    const CQV_MivoSubPath* sp = shape->m_PathList.SubPaths().front();
    EXPECT_TRUE(sp->IsClosed());
    EXPECT_GE(sp->m_Points.size(), c.minNodes);
    // A tip of 0.25 inch is 24 units, so the outline reaches 12 units to each side of the click at
    // (192, 288): 180 to 204 across and 276 to 300 down.
    const CQV_Rect<double>& b = shape->m_Bounds;
    EXPECT_NEAR(b.left, 192 - 12, 0.05);
    EXPECT_NEAR(b.top, 288 - 12, 0.05);
    EXPECT_NEAR(b.right, 192 + 12, 0.05);
    EXPECT_NEAR(b.bottom, 288 + 12, 0.05);
}

INSTANTIATE_TEST_SUITE_P(BrushTool, BrushClick,
                         ::testing::Values(BrushTipCase{"Round", 0, 8}, BrushTipCase{"Square", 1, 4}),
                         [](const ::testing::TestParamInfo<BrushTipCase>& info) { return info.param.name; });

// Each case makes one straight move to the right from (1, 1) inch and lists where the stamps must
// fall.
struct StampStepCase {
    const char* name;
    double tipInches;
    double moveUnits;
    std::vector<double> along;  // stamp centres after the first, in units from the start
};

class BrushStamps : public ::testing::TestWithParam<StampStepCase> {};

TEST_P(BrushStamps, AreSpacedByTheTipStep)
{
    const StampStepCase& c = GetParam();
    CQV_MivoObjectShapeFreehandBrush brush;
    brush.SetTip(1, c.tipInches);
    brush.AddPoint(1.0, 1.0);
    brush.AddPoint(1.0 + c.moveUnits / 96.0, 1.0);
    // Nothing is drawn in this test, so the stamps of both points are still pending and can be
    // read in order.
    const auto& stamps = brush.GetPending();
    ASSERT_EQ(stamps.size(), c.along.size() + 1);
    // Stamps are kept as rectangles; adding half the tip size to the left and top edges gives the
    // centre.
    const double h = brush.GetTipSize() / 2;
    for (size_t i = 0; i < c.along.size(); ++i) {
        // Index i + 1 passes over the stamp of the first point, which the list of expected places
        // leaves out.
        EXPECT_NEAR(stamps[i + 1].left + h, 96 + c.along[i], 1e-9) << "stamp " << i + 1;
        EXPECT_NEAR(stamps[i + 1].top + h, 96, 1e-9);
    }
}

// Both tips step by a twentieth of their size: 24 units give 1.2 and 10 units give 0.5. A longer
// move stamps its starting point again and always ends on the new point, without the last step
// just before it: 4.8 is missing before 5.0, and 1.5 before 2.0. A move shorter than one step
// stamps only its end, and a repeated point stamps nothing.
INSTANTIATE_TEST_SUITE_P(
    BrushTool, BrushStamps,
    ::testing::Values(StampStepCase{"QuarterInchStepsByOnePointTwo", 0.25, 5.0, {0, 1.2, 2.4, 3.6, 5.0}},
                      StampStepCase{"SmallTipStepsByHalf", 10.0 / 96.0, 2.0, {0, 0.5, 1.0, 2.0}},
                      StampStepCase{"ShortMoveOnlyTheNewPoint", 0.25, 1.0, {1.0}},
                      StampStepCase{"RepeatedPointNoStamp", 0.25, 0.0, {}}),
    [](const ::testing::TestParamInfo<StampStepCase>& info) { return info.param.name; });

TEST(BrushTool, SameTipKeepsTheOutline)
{
    CQV_MivoObjectShapeFreehandBrush brush;
    brush.SetTip(0, 0.5);
    // The address itself is compared below: setting the same kind and size again must keep the
    // existing outline object, not build an equal one.
    const CQV_MivoSubPath* tip = brush.GetTip();
    brush.SetTip(0, 0.5);
    EXPECT_EQ(brush.GetTip(), tip);
}

// The traced outline of a stroke against shapely's buffer or union of the same stroke.
class BrushStroke : public ::testing::TestWithParam<BrushTipCase> {};

TEST_P(BrushStroke, OutlineMatchesShapely)
{
    const BrushTipCase& c = GetParam();
    CQV_MivoObjectShapeFreehandBrush brush;
    brush.SetTip(c.kind, 0.25);
    std::vector<std::pair<double, double>> pts;
    // Gives 41 points on half a sine wave from (1, 2) to (3, 2) inches, bulging 0.8 inch in the
    // middle, so the stroke's direction keeps changing.
    for (int i = 0; i <= 40; ++i)
        pts.emplace_back(1 + 2.0 * i / 40, 2 + 0.8 * std::sin(i / 40.0 * M_PI));
    for (const auto& p : pts) {
        brush.AddPoint(p.first, p.second);
        // Draws after every point, as a drag on the mat does, so the stamps are committed in many
        // small lots. The committed list written below is the reference for the script.
        Commit(brush);
    }
    std::unique_ptr<CQV_MivoObjectShape> shape(brush.BuildShape());
    ASSERT_NE(shape, nullptr);
    const std::string file = ::testing::TempDir() + "/brush_" + c.name + ".txt";
    std::ofstream out(file);
    out << "tip " << (c.kind == 0 ? "round" : "square") << ' ' << brush.GetTipSize() << "\npoints";
    for (const auto& p : pts)
        out << ' ' << p.first * 96 << ' ' << p.second * 96;
    out << "\nstamps";
    // The script gets the stamp centres, taken from the middle of each rectangle.
    for (const auto& r : brush.GetCommitted())
        out << ' ' << (r.left + r.right) / 2 << ' ' << (r.top + r.bottom) / 2;
    out << '\n';
    // Each sub-path goes on a line of its own, so an outline of several rings stays separable.
    for (const CQV_MivoSubPath* sp : shape->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(false, 0.25, 1.0));
        out << "ring";
        for (const CQV_MivoPoint* p : flat->m_Points)
            out << ' ' << p->x << ' ' << p->y;
        out << '\n';
    }
    out.close();
    const int status = RunCheck("tests/app/ui/check_brush_outline.py", file);
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0);
}

// The minimum node count is 0 because this test never reads it; only the name and the tip kind
// matter here.
INSTANTIATE_TEST_SUITE_P(BrushTool, BrushStroke,
                         ::testing::Values(BrushTipCase{"Round", 0, 0}, BrushTipCase{"Square", 1, 0}),
                         [](const ::testing::TestParamInfo<BrushTipCase>& info) { return info.param.name; });

// A tip of hundreds of inches used to ask for a surface of one pixel per unit.
TEST(BrushTool, HugeTipTracesWithinThePixelBudget)
{
    CQV_MivoObjectShapeFreehandBrush brush;
    brush.SetTip(1, 500.0);
    brush.AddPoint(0, 0);
    // Drawn after each point, so the second stamp is added while the first is already committed.
    Commit(brush);
    brush.AddPoint(10, 0);
    Commit(brush);
    std::unique_ptr<CQV_MivoObjectShape> shape(brush.BuildShape());
    ASSERT_NE(shape, nullptr);
    const CQV_Rect<double>& b = shape->m_Bounds;
    // One coarse pixel is about 24 units here.
    const double pixel = std::sqrt((48000.0 + 960 + 20) * (48000.0 + 20) / CQV_MivoObjectShapeFreehandBrush::kTracePixelBudget);
    // The tip is 48000 units wide, so the edges lie 24000 units around the two points at x = 0 and
    // x = 960. Two coarse pixels allow an error of about 48 units on a stroke 48960 units wide.
    EXPECT_NEAR(b.left, -24000, 2 * pixel);
    EXPECT_NEAR(b.top, -24000, 2 * pixel);
    EXPECT_NEAR(b.right, 960 + 24000, 2 * pixel);
    EXPECT_NEAR(b.bottom, 24000, 2 * pixel);
}

TEST(BrushTool, StrokeOnTheMatAddsOneFilledObjectAndOneUndoStep)
{
    MatFixture f;
    f.mat->SetTool(kBrushTool, true);
    Stroke(f, {{1, 1}, {1.5, 1.2}, {2, 1.5}, {3, 1.5}});
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(f.mat->m_pFreehandShape, nullptr);
    const CQV_Rect<double> b = MatFixture::Inches(OnlyObject(f));
    // The thickness comes from the application's settings, which this test leaves alone, so the
    // expected edges are worked out from it and not from a fixed size.
    const double tip = Mivo_GetAppSettings().m_fBrushThick;
    // The stroke runs from x = 1 to x = 3 and the tip adds half its width at both ends. The 0.03
    // inch leaves room for pointer positions rounded to pixels and for the tracing.
    EXPECT_NEAR(b.left, 1 - tip / 2, 0.03);
    EXPECT_NEAR(b.right, 3 + tip / 2, 0.03);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_TRUE(f.page->m_pRoot->m_Children.empty());
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

// ---------------------------------------------------------------- eraser

namespace {

constexpr int kEraseTool = 17;

// Writes one line per sub-path, the key followed by the flattened points, which is the form the
// check script is given for outlines, before and after shapes alike.
void WriteRings(std::ofstream& out, const char* key, const CQV_MivoObject* o)
{
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(false, 0.25, 1.0));
        out << key;
        for (const CQV_MivoPoint* p : flat->m_Points)
            out << ' ' << p->x << ' ' << p->y;
        out << '\n';
    }
}

// The leaf shapes of the page, front last.
std::vector<CQV_MivoObject*> Leaves(CQV_MivoObject* o)
{
    // An object without children is its own leaf. This holds for the root too: an empty page gives
    // a list of one, the root itself, and not an empty list.
    if (o->m_Children.empty())
        return {o};
    std::vector<CQV_MivoObject*> out;
    for (CQV_MivoObject* c : o->m_Children)
        for (CQV_MivoObject* l : Leaves(c))
            out.push_back(l);
    return out;
}

// Sets the eraser options for one test and puts the old ones back afterwards. The tests declare it
// before the mat fixture, so it is destroyed after the fixture and the options hold for the mat's
// whole life.
struct EraseSettings {
    double thick;
    bool keepClosed, invert;
    int64_t shape;
    EraseSettings(bool keep, bool inv)
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        thick = s.m_fEraseThick, keepClosed = s.m_bEraseKeepClosed, invert = s.m_bEraseInvert, shape = s.m_nEraseShape;
        // Thickness 0.25 and shape 0 must agree with the tip that StrokeOutline gives its
        // recorder; otherwise the reference outline would describe another stroke.
        s.m_fEraseThick = 0.25;
        s.m_bEraseKeepClosed = keep;
        s.m_bEraseInvert = inv;
        s.m_nEraseShape = 0;
    }
    ~EraseSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_fEraseThick = thick, s.m_bEraseKeepClosed = keepClosed, s.m_bEraseInvert = invert, s.m_nEraseShape = shape;
    }
};

// The same stroke's outline as the eraser builds it, for the reference.
std::unique_ptr<CQV_MivoObjectShape> StrokeOutline(MatFixture& f, const std::vector<std::pair<double, double>>& pts)
{
    CQV_MivoObjectShapeFreehandErase recorder;
    recorder.SetTip(0, false, 0.25);
    for (const auto& p : pts) {
        long x = 0, y = 0;
        // The points go to whole pixels and back, just as pointer events on the mat do. Using the
        // exact inches would give an outline slightly different from the one the eraser cuts with.
        f.View(p.first, p.second, &x, &y);
        double dx = 0, dy = 0;
        f.mat->ViewToDocument(&dx, &dy, double(x), double(y));
        recorder.AddPoint(dx, dy);
        Commit(recorder);
    }
    return std::unique_ptr<CQV_MivoObjectShape>(recorder.BuildShape());
}

} // namespace

struct EraseCase {
    const char* name;
    bool keepClosed;
};

class EraserStroke : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraserStroke, LeavesShapelysDifferenceAndOneUndoStep)
{
    const EraseCase& c = GetParam();
    Mivo_InstallGeometryHooks();
    EraseSettings settings(c.keepClosed, false);
    MatFixture f;
    f.Square(1, 1, 1, 1)->SetName("left");
    f.Square(3, 1, 1, 1)->SetName("right");
    CQV_MivoObject* locked = f.Square(1, 3, 3, 0.5);
    locked->m_Locked = true;
    const std::vector<std::pair<double, double>> pts = {{0.5, 1.5}, {1.5, 1.45}, {2.5, 1.5}, {3.5, 1.55}, {4.5, 1.5}, {4.5, 3.2}};
    std::unique_ptr<CQV_MivoObjectShape> outline = StrokeOutline(f, pts);
    ASSERT_NE(outline, nullptr);
    const std::string file = ::testing::TempDir() + "/erase_" + c.name + ".txt";
    std::ofstream out(file);
    // Without keep-closed the cut outlines stay open lines.
    if (!c.keepClosed)
        out << "open\n";
    WriteRings(out, "outline", outline.get());
    // The outlines are set aside before the stroke, because afterwards the page holds only the cut
    // pieces.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> before;
    // The first two children are the left and right squares, in the order in which they were
    // added.
    for (CQV_MivoObject* o : {f.page->m_pRoot->m_Children[0], f.page->m_pRoot->m_Children[1]}) {
        auto copy = std::make_unique<CQV_MivoObjectShape>();
        copy->m_PathList.AppendPaths(&o->m_PathList, 0);
        before.push_back(std::move(copy));
    }
    const CQV_Rect<double> lockedBounds = locked->m_Bounds;
    f.mat->SetTool(kEraseTool, true);
    Stroke(f, pts);
    // Each square is cut in two: the stroke crosses it.
    const std::vector<CQV_MivoObject*> leaves = Leaves(f.page->m_pRoot);
    ASSERT_GE(leaves.size(), 3u);
    const char* names[2] = {"left", "right"};
    for (int i = 0; i < 2; ++i) {
        out << "object " << names[i] << '\n';
        WriteRings(out, "before", before[i].get());
        for (CQV_MivoObject* leaf : leaves) {
            if (leaf == locked)
                continue;
            // A piece is assigned by its centre, not by name or position in the list. The squares
            // span 1 to 2 and 3 to 4 inches, so 2.5 parts their pieces.
            const double cx = (leaf->m_Bounds.left + leaf->m_Bounds.right) / 2 / 96;
            if ((i == 0) == (cx < 2.5))
                WriteRings(out, "after", leaf);
        }
    }
    out.close();
    // The locked object is untouched.
    EXPECT_EQ(locked->m_PathList.SubPaths().size(), 1u);
    EXPECT_EQ(locked->m_Bounds.left, lockedBounds.left);
    EXPECT_EQ(locked->m_Bounds.bottom, lockedBounds.bottom);
    const int status = RunCheck("tests/app/ui/check_erase_result.py", file);
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0);
    // One undo step gives the page back.
    ASSERT_TRUE(f.doc->m_UndoManager.CanUndo());
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    // Three leaves again: the two whole squares and the locked strip.
    EXPECT_EQ(Leaves(f.page->m_pRoot).size(), 3u);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(EraserTool, EraserStroke,
                         ::testing::Values(EraseCase{"KeepClosed", true}, EraseCase{"CutOpen", false}),
                         [](const ::testing::TestParamInfo<EraseCase>& info) { return info.param.name; });

namespace {

std::vector<std::string> EraseLeafNames(CQV_MivoObject* root)
{
    std::vector<std::string> names;
    for (CQV_MivoObject* leaf : Leaves(root))
        names.emplace_back(leaf->m_Name.GetString());
    return names;
}

}  // namespace

// Objects the stroke covers whole leave the page together after it: the others keep
// their order, and the one undo step puts every object back in its place.
TEST(EraserTool, CoveredObjectsGoAndUndoPutsThemBackInOrder)
{
    Mivo_InstallGeometryHooks();
    EraseSettings settings(true, false);
    MatFixture f;
    f.Square(1, 1.45, 0.1, 0.1)->SetName("a");
    f.Square(1.25, 3, 0.1, 0.1)->SetName("x");
    f.Square(1.5, 1.45, 0.1, 0.1)->SetName("b");
    f.Square(1.75, 3, 0.1, 0.1)->SetName("y");
    f.Square(2, 1.45, 0.1, 0.1)->SetName("c");
    const std::vector<std::string> all = EraseLeafNames(f.page->m_pRoot);
    // Covered and spared objects alternate, so the undo can't pass by putting the removed ones
    // back as a block at either end; each must return to its own index.
    ASSERT_EQ(all, (std::vector<std::string>{"a", "x", "b", "y", "c"}));
    f.mat->SetTool(kEraseTool, true);
    // With a tip of 0.25 inch the stroke covers y from 1.375 to 1.625. That takes in a, b and c,
    // which span 1.45 to 1.55, and stays clear of x and y at 3.
    Stroke(f, {{0.5, 1.5}, {1.5, 1.5}, {2.5, 1.5}});
    EXPECT_EQ(EraseLeafNames(f.page->m_pRoot), (std::vector<std::string>{"x", "y"}));
    ASSERT_TRUE(f.doc->m_UndoManager.CanUndo());
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(EraseLeafNames(f.page->m_pRoot), all);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

TEST(EraserTool, InvertMergesIntoTheLayerThatComesFirstOnly)
{
    Mivo_InstallGeometryHooks();
    EraseSettings settings(true, true);
    MatFixture f;
    f.Square(1, 1, 2, 2);
    f.Square(1.5, 1.5, 2, 2);
    CQV_MivoObject* first = f.page->m_pRoot->m_Children.front();
    CQV_MivoObject* second = f.page->m_pRoot->m_Children.back();
    // Copies of the bounds, because the stroke changes the objects. The squares end at x = 3 and x
    // = 3.5.
    const CQV_Rect<double> firstBounds = MatFixture::Inches(first), secondBounds = MatFixture::Inches(second);
    f.mat->SetTool(kEraseTool, true);
    // From inside both out to the right of both.
    Stroke(f, {{2.5, 2.5}, {3.5, 2.5}, {4.5, 2.5}});
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 2u);
    const CQV_Rect<double> merged = MatFixture::Inches(f.page->m_pRoot->m_Children.front());
    // The stroke ends at 4.5 and the tip's radius is 0.125, so the merged object must reach 4.625.
    // That edge is traced and gets the loose tolerance; edges that mustn't move get 1e-6.
    EXPECT_NEAR(merged.right, 4.5 + 0.125, 0.03);
    EXPECT_NEAR(merged.left, firstBounds.left, 1e-6);
    const CQV_Rect<double> other = MatFixture::Inches(f.page->m_pRoot->m_Children.back());
    EXPECT_NEAR(other.right, secondBounds.right, 1e-6);
    EXPECT_NEAR(other.left, secondBounds.left, 1e-6);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    // The child is fetched from the page again, as undo may have put another object in its place.
    EXPECT_NEAR(MatFixture::Inches(f.page->m_pRoot->m_Children.front()).right, firstBounds.right, 1e-6);
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
}

// Of two objects in one layer, the upper one takes the painted area; the lower one,
// though the stroke crosses it too, stays as it was.
TEST(EraserTool, InvertMergesIntoTheUpperObjectOfALayerOnly)
{
    Mivo_InstallGeometryHooks();
    EraseSettings settings(true, true);
    MatFixture f;
    auto* layer = new CQV_MivoObjectGroupFolder();
    // Adds the square at 1 inch first and the one at 1.5 inches second, so child 0 is the lower
    // object and child 1 the upper.
    for (double at : {1.0, 1.5}) {
        auto* square = new CQV_MivoObjectShape();
        square->m_PathList.AddRect(CQV_Rect<double>(at * 96, at * 96, (at + 2) * 96, (at + 2) * 96));
        // Bounds are built from the inside out: the path list, then the square, then the layer
        // once both children are in it.
        square->m_PathList.UpdateBounds();
        square->RecomputeBounds();
        layer->AddChild(square);
    }
    layer->RecomputeBounds();
    f.page->AddObject(layer, 0, nullptr);
    const CQV_Rect<double> lowerBounds = MatFixture::Inches(layer->m_Children[0]);
    const CQV_Rect<double> upperBounds = MatFixture::Inches(layer->m_Children[1]);
    f.mat->SetTool(kEraseTool, true);
    // From inside both out to the right of both.
    Stroke(f, {{2.5, 2.5}, {3.5, 2.5}, {4.5, 2.5}});
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    ASSERT_EQ(layer->m_Children.size(), 2u);
    const CQV_Rect<double> lower = MatFixture::Inches(layer->m_Children[0]);
    const CQV_Rect<double> upper = MatFixture::Inches(layer->m_Children[1]);
    // Inside one layer the last child takes the area, whereas between objects directly on the page
    // the test above expects the first one to.
    EXPECT_NEAR(upper.right, 4.5 + 0.125, 0.03);
    EXPECT_NEAR(upper.left, upperBounds.left, 1e-6);
    EXPECT_NEAR(lower.left, lowerBounds.left, 1e-6);
    EXPECT_NEAR(lower.right, lowerBounds.right, 1e-6);
    EXPECT_NEAR(lower.bottom, lowerBounds.bottom, 1e-6);
    // One undo step puts the upper object back.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_FALSE(f.doc->m_UndoManager.CanUndo());
    // The layer is taken from the page again and the old pointer is left alone, since undo may
    // rebuild the objects.
    CQV_MivoObject* restored = f.page->m_pRoot->m_Children.front();
    ASSERT_EQ(restored->m_Children.size(), 2u);
    EXPECT_NEAR(MatFixture::Inches(restored->m_Children[1]).right, upperBounds.right, 1e-6);
    EXPECT_NEAR(MatFixture::Inches(restored->m_Children[0]).right, lowerBounds.right, 1e-6);
}

// The stamps show on the mat while the brush is dragged, the eraser shows the bare mat
// where it passes, and both leave their result after the release. The pictures are
// kept in the test's temporary folder to look at.
TEST(BrushTool, StrokesShowOnTheMatWhileDragged)
{
    Mivo_InstallGeometryHooks();
    EraseSettings settings(true, false);
    MatFixture f;
    f.Square(4, 1, 2, 2);
    f.mat->SetTool(kBrushTool, true);
    std::vector<std::pair<long, long>> v;
    for (int i = 0; i <= 20; ++i) {
        long x = 0, y = 0;
        f.View(1 + 0.2 * i, 3.8 + std::sin(i / 20.0 * M_PI) * 0.9, &x, &y);
        v.emplace_back(x, y);
    }
    f.mat->OnMouseDown(v[0].first, v[0].second, 0);
    for (size_t i = 1; i < v.size(); ++i)
        f.mat->OnMouseMove(v[i].first, v[i].second, 0);
    // Taken before the release, so what is dark here was drawn by the drag and not by the finished
    // object.
    const mivora_test::Shot during = mivora_test::Take(f.mat->GetOffscreenLayer());
    cairo_surface_write_to_png(f.mat->GetOffscreenLayer().GetSurface(),
                               (::testing::TempDir() + "/brush_during_drag.png").c_str());
    // Looks at a small box around the middle sample, the lowest point of the wave at (3, 4.7)
    // inches, well away from the square.
    EXPECT_GT(mivora_test::DarkPixels(during, v[10].first - 3, v[10].second - 3, v[10].first + 3, v[10].second + 3), 20);
    f.mat->OnMouseUp(v.back().first, v.back().second, 0);
    // The eraser through the square and the stroke.
    f.mat->SetTool(kEraseTool, true);
    Stroke(f, {{3.0, 1.5}, {4.0, 2.5}, {5.0, 3.5}, {6.5, 5.0}});
    cairo_surface_write_to_png(f.mat->GetOffscreenLayer().GetSurface(),
                               (::testing::TempDir() + "/brush_and_eraser.png").c_str());
    // The square was added before the brush stroke, so it is the first child.
    const CQV_MivoObject* square = f.page->m_pRoot->m_Children.front();
    EXPECT_EQ(square->m_PathList.SubPaths().size(), 2u) << f.page->m_pRoot->m_Children.size();
}
// A stroke across a corner has no corner of its outline inside the square and leaves
// every corner of the square outside: the square was left whole.
TEST(EraserTool, StrokeAcrossACornerCutsIt)
{
    Mivo_InstallGeometryHooks();
    EraseSettings settings(true, false);
    MatFixture f;
    f.Square(4, 1, 2, 2);
    f.mat->SetTool(kEraseTool, true);
    // The first legs follow y = x - 1.5, entering the square's left side at (4, 2.5) and leaving
    // its bottom at (4.5, 3). This cuts off the corner at (4, 3), which leaves two closed pieces
    // in the one object.
    Stroke(f, {{3.0, 1.5}, {4.0, 2.5}, {5.0, 3.5}, {6.5, 5.0}});
    EXPECT_EQ(f.page->m_pRoot->m_Children.front()->m_PathList.SubPaths().size(), 2u);
    EXPECT_TRUE(f.doc->m_UndoManager.CanUndo());
}

// The tip cursor follows the pointer and leaves nothing behind where it was.
TEST(BrushTool, TipCursorMovesWithoutATrail)
{
    MatFixture f;
    f.mat->SetTool(kBrushTool, true);
    long ax = 0, ay = 0, bx = 0, by = 0;
    f.View(2, 2, &ax, &ay);
    f.View(6, 4, &bx, &by);
    // Taken before the first move, so the picture holds no tip cursor and can serve as the
    // reference for the end.
    const mivora_test::Shot before = mivora_test::Take(f.mat->GetOffscreenLayer());
    f.mat->OnMouseMove(ax, ay, 0);
    // The cursor's radius in view pixels: half the tip in inches, times 96, times the zoom.
    const long ring = long(std::lround(Mivo_GetAppSettings().m_fBrushThick / 2 * 96 * f.mat->GetZoom()));
    const mivora_test::Shot shown = mivora_test::Take(f.mat->GetOffscreenLayer());
    // Looks only around the ring's rightmost point, level with the pointer, where its line must
    // have left some dark pixels.
    EXPECT_GT(mivora_test::DarkPixels(shown, ax + ring - 2, ay - 2, ax + ring + 3, ay + 3), 0);
    f.mat->OnMouseMove(bx, by, 0);
    const mivora_test::Shot after = mivora_test::Take(f.mat->GetOffscreenLayer());
    // Compares the whole cursor area and 4 pixels around it, so leftover fringes outside the ring
    // are found too. The ASSERT stops at the first pixel that differs instead of reporting
    // hundreds.
    for (long y = ay - ring - 4; y <= ay + ring + 4; ++y)
        for (long x = ax - ring - 4; x <= ax + ring + 4; ++x)
            ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
}
