/*
 * Drives the mat's shape tools through simulated presses, moves, releases and key input, then
 * checks the layers, paths, undo state and painted pixels that result. The mouse tests build a
 * MatFixture, choose a tool by number, drag in document inches and read the new object back from
 * the page; one spiral test calls the builder directly instead. Path points are stored at 96 units
 * to the inch, so raw anchors are divided by 96 or compared with scaled values. Settings and
 * current appearance are shared by the whole process, so tests that change them must set them
 * before drawing and not rely on what an earlier test left.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/ui/canvas/CQV_MivoToolUI_Shape.h"

using mivora_test::MatFixture;

namespace {

// The shape settings the tests change, put back afterwards.
struct ShapeSettingsGuard {
    // Must stay the first member: the initializers below read through this reference, and members
    // are initialized in declaration order. The saved values are those at construction, so a test
    // has to create the guard before it changes a setting.
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    int64_t starPts = s.m_nShapeStarPts, polyCorners = s.m_nShapePolyCorners;
    double starRatio = s.m_fShapeStarRadius, rrect = s.m_fShapeRrectRadius;
    double turns = s.m_fSpiralTurns, divergence = s.m_fSpiralSpacing, inner = s.m_fSpiralInnerRadius;
    bool clockwise = s.m_bSpiralFlag, keep = s.m_bKeepProportionsByDefault;
    // Also runs when a failed ASSERT returns from the test early, so changed settings do not leak
    // into the next test. The current appearance is not covered; tests that alter it handle it
    // themselves.
    ~ShapeSettingsGuard()
    {
        s.m_nShapeStarPts = starPts;
        s.m_nShapePolyCorners = polyCorners;
        s.m_fShapeStarRadius = starRatio;
        s.m_fShapeRrectRadius = rrect;
        s.m_fSpiralTurns = turns;
        s.m_fSpiralSpacing = divergence;
        s.m_fSpiralInnerRadius = inner;
        s.m_bSpiralFlag = clockwise;
        s.m_bKeepProportionsByDefault = keep;
    }
};

// The document point the mat sees for a point after rounding to view pixels.
void SnapToPixels(const MatFixture& f, double* x, double* y)
{
    // Mouse handlers take whole pixels, so a drag can only start and end at document points that
    // match a pixel. Converting there and back gives expected values that can be compared within
    // 1e-6, without a pixel of slack.
    long vx = 0, vy = 0;
    f.View(*x, *y, &vx, &vy);
    f.mat->ViewToDocument(x, y, double(vx), double(vy));
}

// Returns a copy of the list, a snapshot of the moment. Call it again after an undo or another
// drag; a stored result does not follow the page.
std::vector<CQV_MivoObject*> Layers(const MatFixture& f) { return f.page->m_pRoot->m_Children; }

CQV_Rect<double> Unite(const std::vector<CQV_Point<double>>& pts)
{
    // Seeded from the first point, so that the origin is not drawn into the box by mistake. The
    // list must not be empty.
    CQV_Rect<double> r(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (const CQV_Point<double>& p : pts) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Box shapes fill the rectangle between press and release; radial ones are laid out around the
// press point, with the drag distance as radius. The expected bounds are computed differently for
// the two.
enum class ShapeFamily { Box, Radial };

struct ShapeDragCase {
    const char* name;
    int tool;
    ShapeFamily family;
    // Zero skips the anchor count check, as for the rounded rectangle.
    int anchors;        // anchors of the one closed outline
    int starPoints;     // radial: corners at the full radius (0: every corner)
    double innerRatio;  // radial: radius of the corners between them
};

// The corners of a radial shape pressed at c and dragged to p, by the drag's own
// geometry: the first corner points at p, the outer ones lie at |p - c|, and the box
// of the shape begins at c - |p - c|.
CQV_Rect<double> RadialBounds(const ShapeDragCase& s, double cx, double cy, double px, double py)
{
    const double R = std::hypot(px - cx, py - cy), theta = std::atan2(py - cy, px - cx);
    std::vector<CQV_Point<double>> pts;
    for (int i = 0; i < s.anchors; ++i) {
        const double a = theta + 2 * std::numbers::pi * i / s.anchors;
        // Corners alternate, starting with an outer one: with 10 anchors and ratio 0.5, the even
        // indices lie at R and the odd ones at R / 2. starPoints matters here only as zero or not
        // zero.
        const double r = (s.starPoints && i % 2) ? R * s.innerRatio : R;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const CQV_Rect<double> u = Unite(pts);
    // The box is anchored at c - R even where the corners do not reach that far, so it need not be
    // centred on c. A hexagon dragged right with R = 1 is 2 wide but only about 1.732 high, so it
    // runs from cy - 1 to cy + 0.732.
    return CQV_Rect<double>(cx - R, cy - R, cx - R + u.Width(), cy - R + u.Height());
}

struct ShapeDragParam {
    ShapeDragCase shape;
    double zoom;
};

class ShapeDrag : public ::testing::TestWithParam<ShapeDragParam> {};

TEST_P(ShapeDrag, AddsOneShapeOfTheDraggedSizeAsOneUndoStep)
{
    const ShapeDragParam& c = GetParam();
    ShapeSettingsGuard guard;
    // These three values have to agree with kShapeDragCases: 5 star points give 10 anchors, the
    // ratio 0.5 is repeated there as innerRatio, and 6 corners give the polygon's 6 anchors.
    Mivo_GetAppSettings().m_nShapeStarPts = 5;
    Mivo_GetAppSettings().m_fShapeStarRadius = 0.5;
    Mivo_GetAppSettings().m_nShapePolyCorners = 6;
    MatFixture f;
    f.mat->SetZoom(c.zoom);
    f.mat->SetTool(c.shape.tool, true);
    // Runs right and down, so the Box expectation below can use the two points as left, top, right
    // and bottom without sorting them.
    double x0 = 1.25, y0 = 1.5, x1 = 2.5, y1 = 2.25;
    SnapToPixels(f, &x0, &y0);
    SnapToPixels(f, &x1, &y1);
    f.Drag(x0, y0, x1, y1);

    const std::vector<CQV_MivoObject*> layers = Layers(f);
    ASSERT_EQ(layers.size(), 1u);
    auto* shape = dynamic_cast<CQV_MivoObjectShape*>(layers[0]);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    EXPECT_TRUE(shape->m_PathList.GetSubPath(0)->IsClosed());
    if (c.shape.anchors) {
        EXPECT_EQ(shape->m_PathList.GetSubPath(0)->GetAnchorCount(), c.shape.anchors);
    }

    const CQV_Rect<double> want = c.shape.family == ShapeFamily::Box
                                      ? CQV_Rect<double>(x0, y0, x1, y1)
                                      : RadialBounds(c.shape, x0, y0, x1, y1);
    const CQV_Rect<double> got = MatFixture::Inches(shape);
    EXPECT_NEAR(got.left, want.left, 1e-6);
    EXPECT_NEAR(got.top, want.top, 1e-6);
    EXPECT_NEAR(got.right, want.right, 1e-6);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-6);
    EXPECT_EQ(f.mat->GetDragState(), 0);

    // One undo step, which takes the shape away again.
    CQV_UndoManager_Mivo& undo = f.doc->m_UndoManager;
    ASSERT_TRUE(undo.CanUndo());
    f.workspace.UndoOrRedo(false);
    // An empty page together with nothing left to undo shows that the press, the moves and the
    // release were recorded as a single step.
    EXPECT_TRUE(Layers(f).empty());
    EXPECT_FALSE(undo.CanUndo());
}

constexpr ShapeDragCase kShapeDragCases[] = {
    {"Rectangle", 21, ShapeFamily::Box, 4, 0, 0},
    {"Ellipse", 22, ShapeFamily::Box, 4, 0, 0},
    {"Triangle", 25, ShapeFamily::Box, 3, 0, 0},
    {"RoundedRectangle", 26, ShapeFamily::Box, 0, 0, 0},
    {"Star", 23, ShapeFamily::Radial, 10, 5, 0.5},
    {"Polygon", 27, ShapeFamily::Radial, 6, 0, 0},
};

std::vector<ShapeDragParam> ShapeDragParams()
{
    std::vector<ShapeDragParam> out;
    // Six shapes at two zooms make 12 runs. The zoom is cut to an int in the test name, so 1.0 and
    // 1.5 would produce the same name, and googletest requires names to be unique.
    for (double zoom : {1.0, 2.0})
        for (const ShapeDragCase& s : kShapeDragCases)
            out.push_back({s, zoom});
    return out;
}

INSTANTIATE_TEST_SUITE_P(ShapeTools, ShapeDrag, ::testing::ValuesIn(ShapeDragParams()),
                         [](const ::testing::TestParamInfo<ShapeDragParam>& info) {
                             return std::string(info.param.shape.name) + "AtZoom" +
                                    std::to_string(int(info.param.zoom));
                         });

struct ShapeClickCase {
    const char* name;
    int tool;
    // Whether the click leaves a layer and an undo step. When false, the pending m_pNewShape must
    // be null as well.
    bool adds;
};

class ShapeClick : public ::testing::TestWithParam<ShapeClickCase> {};

// A press and release without a move: the stretched shapes keep their starting
// 0.01-inch square at the origin, the rebuilt ones are too small to keep.
TEST_P(ShapeClick, PressAndReleaseWithoutMoving)
{
    const ShapeClickCase& c = GetParam();
    MatFixture f;
    f.mat->SetTool(c.tool, true);
    long vx = 0, vy = 0;
    // Pressing well away from the origin makes the result telling: the kept square is expected at
    // 0, 0 and not under the mouse.
    f.View(3, 3, &vx, &vy);
    f.mat->OnMouseDown(vx, vy, 0);
    f.mat->OnMouseUp(vx, vy, 0);
    const std::vector<CQV_MivoObject*> layers = Layers(f);
    EXPECT_EQ(f.doc->m_UndoManager.CanUndo(), c.adds);
    if (!c.adds) {
        EXPECT_TRUE(layers.empty());
        EXPECT_EQ(f.doc->m_ToolData.m_pNewShape, nullptr);
        return;
    }
    ASSERT_EQ(layers.size(), 1u);
    const CQV_Rect<double> got = MatFixture::Inches(layers[0]);
    EXPECT_NEAR(got.left, 0.0, 1e-9);
    EXPECT_NEAR(got.top, 0.0, 1e-9);
    EXPECT_NEAR(got.Width(), 0.01, 1e-9);
    EXPECT_NEAR(got.Height(), 0.01, 1e-9);
}

// The rounded rectangle counts among the rebuilt shapes here, although its drag bounds are those
// of a box.
INSTANTIATE_TEST_SUITE_P(ShapeTools, ShapeClick,
                         ::testing::Values(ShapeClickCase{"Rectangle", 21, true}, ShapeClickCase{"Ellipse", 22, true},
                                           ShapeClickCase{"Triangle", 25, true},
                                           ShapeClickCase{"RoundedRectangle", 26, false},
                                           ShapeClickCase{"Star", 23, false}, ShapeClickCase{"Polygon", 27, false},
                                           ShapeClickCase{"Spiral", 30, false}),
                         [](const ::testing::TestParamInfo<ShapeClickCase>& info) { return info.param.name; });

struct ShapeThresholdCase {
    const char* name;
    int tool;
    long dx, dy;  // view pixels at zoom 1, one unit each
    bool adds;
};

class ShapeThreshold : public ::testing::TestWithParam<ShapeThresholdCase> {};

TEST_P(ShapeThreshold, RebuiltShapesNeedFourUnitsInOneDirection)
{
    const ShapeThresholdCase& c = GetParam();
    MatFixture f;
    f.mat->SetZoom(1.0);
    f.mat->SetTool(c.tool, true);
    long vx = 0, vy = 0;
    f.View(3, 3, &vx, &vy);
    f.mat->OnMouseDown(vx, vy, 0);
    f.mat->OnMouseMove(vx + c.dx, vy + c.dy, 0);
    f.mat->OnMouseUp(vx + c.dx, vy + c.dy, 0);
    EXPECT_EQ(Layers(f).size(), c.adds ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ShapeTools, ShapeThreshold,
    ::testing::Values(ShapeThresholdCase{"StarThreeBoth", 23, 3, 3, false},
                      ShapeThresholdCase{"StarFourAcross", 23, 4, 0, true},
                      ShapeThresholdCase{"RoundedThreeBoth", 26, 3, 3, false},
                      ShapeThresholdCase{"RoundedFourDown", 26, 0, 4, true},
                      ShapeThresholdCase{"SpiralThreeBoth", 30, 3, 3, false},
                      ShapeThresholdCase{"PolygonFourAcross", 27, -4, 0, true}),
    [](const ::testing::TestParamInfo<ShapeThresholdCase>& info) { return info.param.name; });

TEST(ShapeTools, ShiftSquaresFromTheTopLeftOnTheLargerSide)
{
    MatFixture f;
    f.mat->SetTool(21, true);
    QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    // The drag spans 2 by 1, with its top left at 5, 4. The longer side wins and the square grows
    // from that corner to 7, 6, beyond the press point's y of 5.
    f.Drag(5, 5, 7, 4);
    ASSERT_EQ(Layers(f).size(), 1u);
    const CQV_Rect<double> got = MatFixture::Inches(Layers(f)[0]);
    EXPECT_NEAR(got.left, 5.0, 1e-6);
    EXPECT_NEAR(got.top, 4.0, 1e-6);
    EXPECT_NEAR(got.Width(), 2.0, 1e-6);
    EXPECT_NEAR(got.Height(), 2.0, 1e-6);
}

TEST(ShapeTools, EscapeDuringADragFinishesTheShapeAsARelease)
{
    MatFixture f;
    f.mat->SetTool(22, true);
    long a = 0, b = 0, c = 0, d = 0;
    f.View(1, 1, &a, &b);
    f.View(3, 2, &c, &d);
    f.mat->OnMouseDown(a, b, 0);
    f.mat->OnMouseMove(c, d, 0);
    // No release is sent before this key, so the layer, the idle drag state and the undo step
    // checked below all come from Escape.
    f.mat->OnKeyChar(27, 0);
    EXPECT_EQ(f.mat->GetDragState(), 0);
    ASSERT_EQ(Layers(f).size(), 1u);
    EXPECT_NEAR(MatFixture::Inches(Layers(f)[0]).Width(), 2.0, 1e-6);
    EXPECT_TRUE(f.doc->m_UndoManager.CanUndo());
    // Escape while idle changes nothing.
    f.mat->OnKeyChar(27, 0);
    EXPECT_EQ(Layers(f).size(), 1u);
}

TEST(ShapeTools, NewShapeTakesTheCurrentAppearanceAndKeepProportionsDefault)
{
    ShapeSettingsGuard guard;
    MatFixture f;
    CQV_MivoAppearance& appearance = Mivo_GetCurrentAppearance();
    const CQV_Color before = appearance.m_FillColor;
    appearance.m_FillColor = CQV_Color(1.0, 0.0, 0.0);
    Mivo_GetAppSettings().m_bKeepProportionsByDefault = true;
    f.mat->SetTool(21, true);
    f.Drag(1, 1, 2, 3);
    // Put back before the first ASSERT, which could leave the test early. The colour checks that
    // follow therefore read what the shape itself kept, not the current appearance.
    appearance.m_FillColor = before;
    ASSERT_EQ(Layers(f).size(), 1u);
    CQV_MivoObject* shape = Layers(f)[0];
    EXPECT_DOUBLE_EQ(shape->m_FillColor.fRed, 1.0);
    EXPECT_DOUBLE_EQ(shape->m_FillColor.fGreen, 0.0);
    EXPECT_TRUE(shape->GetKeepAspectRatio());
    // Proportions were free while it was drawn: 1 x 2, not a square.
    EXPECT_NEAR(MatFixture::Inches(shape).Height(), 2.0, 1e-6);
}

TEST(ShapeTools, OptionChangeRebuildsTheLastStarUntilAnotherToolIsChosen)
{
    ShapeSettingsGuard guard;
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_nShapeStarPts = 5;
    MatFixture f;
    f.mat->SetTool(23, true);
    f.Drag(3, 3, 4, 3);
    ASSERT_EQ(Layers(f).size(), 1u);
    CQV_MivoObject* star = Layers(f)[0];
    const CQV_Rect<double> before = MatFixture::Inches(star);
    s.m_nShapeStarPts = 8;
    f.mat->GetCurrentTool()->OnOptionsChanged();
    // Eight points give 16 anchors, outer and inner in turn. The first tip points right, so tips
    // also fall at 90, 180 and 270 degrees, which makes the star 2 inches wide and high for a
    // radius of 1.
    EXPECT_EQ(star->m_PathList.GetSubPath(0)->GetAnchorCount(), 16);
    // Rebuilt in place: still about the press point, out to the same radius.
    const CQV_Rect<double> after = MatFixture::Inches(star);
    EXPECT_NEAR(after.right, before.right, 1e-6);
    EXPECT_NEAR(after.Width(), 2.0, 1e-6);
    EXPECT_NEAR(after.Height(), 2.0, 1e-6);

    // Leaving the tool ends the link to the star, and choosing the same tool again does not
    // restore it. A rebuild with 4 points would leave 8 anchors instead of 16.
    f.mat->SetTool(0, true);
    f.mat->SetTool(23, true);
    s.m_nShapeStarPts = 4;
    f.mat->GetCurrentTool()->OnOptionsChanged();
    EXPECT_EQ(star->m_PathList.GetSubPath(0)->GetAnchorCount(), 16);
}

// Regression: the link to the last shape must not outlive the shape itself.
TEST(ShapeTools, OptionChangeAfterTheShapeWasUndoneDoesNothing)
{
    ShapeSettingsGuard guard;
    MatFixture f;
    f.mat->SetTool(27, true);
    f.Drag(3, 3, 4, 4);
    ASSERT_EQ(Layers(f).size(), 1u);
    f.doc->m_UndoManager.Undo();  // straight through the manager: the tool is not told
    ASSERT_TRUE(Layers(f).empty());
    Mivo_GetAppSettings().m_nShapePolyCorners = 9;
    f.mat->GetCurrentTool()->OnOptionsChanged();
    EXPECT_TRUE(Layers(f).empty());
    // Checked only after the option change, so the test does not fix whether the link is dropped
    // by the undo or by that call.
    EXPECT_EQ(f.doc->m_ToolData.m_pNewShape, nullptr);
}

TEST(ShapeTools, RoundedRectangleKeepsItsCornerRadiusAndFollowsOptionChanges)
{
    ShapeSettingsGuard guard;
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_fShapeRrectRadius = 0.25;
    MatFixture f;
    f.mat->SetTool(26, true);
    f.Drag(4, 3, 1, 1);  // dragged up and left: the band is sorted
    ASSERT_EQ(Layers(f).size(), 1u);
    CQV_MivoObject* r = Layers(f)[0];
    EXPECT_NEAR(MatFixture::Inches(r).left, 1.0, 1e-6);
    EXPECT_NEAR(MatFixture::Inches(r).bottom, 3.0, 1e-6);
    // The straight part of the top edge starts one radius in from the left.
    CQV_MivoSubPath* sp = r->m_PathList.GetSubPath(0);
    // The left edge is at 1 inch and the radius 0.25, so this anchor lies at 1.25 inches, stored
    // as 120. With the radius at 0.5 it moves to 1.5 inches, or 144.
    EXPECT_NEAR(sp->GetAnchor(1)->x / 96, 1.25, 1e-6);
    s.m_fShapeRrectRadius = 0.5;
    f.mat->GetCurrentTool()->OnOptionsChanged();
    // Fetched again, so the check does not depend on the rebuild keeping the old subpath object.
    sp = r->m_PathList.GetSubPath(0);
    EXPECT_NEAR(sp->GetAnchor(1)->x / 96, 1.5, 1e-6);
    EXPECT_NEAR(MatFixture::Inches(r).Width(), 3.0, 1e-6);
}

TEST(ShapeTools, ArchimedeanSpiralHasOnePointPerDegreeInsideTheDragDistance)
{
    ShapeSettingsGuard guard;
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_fSpiralTurns = 3.0;
    s.m_fSpiralSpacing = 1.0;
    s.m_fSpiralInnerRadius = 0.0;
    MatFixture f;
    auto* tool = static_cast<CQV_MivoToolUI_ShapeSpiral*>(f.mat->GetTool(30));
    CQV_MivoObjectShape shape;
    // Built straight into a local shape, with no mouse input and no layer. The arguments are
    // inches: centre 2, 2 and drag end 3, 2, which makes the centre 192, 192 in path units and the
    // drag distance 96.
    tool->BuildSpiral(&shape, 2, 2, 3, 2);
    ASSERT_EQ(shape.m_PathList.GetSubPathCount(), 1);
    CQV_MivoSubPath* sp = shape.m_PathList.GetSubPath(0);
    // Three turns of 360 degrees at one point per degree.
    EXPECT_EQ(sp->GetAnchorCount(), 1080);
    EXPECT_FALSE(sp->IsClosed());
    double far = 0;
    for (const CQV_MivoPoint* p : sp->m_Points)
        far = std::max(far, std::hypot(p->x - 192, p->y - 192));
    EXPECT_LT(far, 96.0);
    EXPECT_GT(far, 95.0);
    // The first step points at the end of the drag.
    EXPECT_GT(sp->GetAnchor(1)->x, 192.0);
    EXPECT_NEAR(sp->GetAnchor(1)->y, 192.0, 0.01);

    s.m_fSpiralInnerRadius = 0.5;
    tool->BuildSpiral(&shape, 2, 2, 3, 2);
    // Reading subpath 0 again also shows that a second build replaces the first path: had it been
    // appended, the old 1080 points would still be found here, above the limit of 542.
    EXPECT_LT(shape.m_PathList.GetSubPath(0)->GetAnchorCount(), 1080 / 2 + 2);
}

TEST(ShapeTools, SpiralDragAddsASmoothedLineWithoutFill)
{
    ShapeSettingsGuard guard;
    Mivo_GetAppSettings().m_fSpiralSpacing = 1.5;
    MatFixture f;
    f.mat->SetTool(30, true);
    f.Drag(3, 3, 4.5, 3.5);
    ASSERT_EQ(Layers(f).size(), 1u);
    CQV_MivoObject* spiral = Layers(f)[0];
    EXPECT_EQ(spiral->m_FillType, 0);
    CQV_MivoSubPath* sp = spiral->m_PathList.GetSubPath(0);
    ASSERT_NE(sp, nullptr);
    EXPECT_FALSE(sp->IsClosed());
    EXPECT_LT(sp->GetAnchorCount(), 200);  // curves instead of one point per degree
    const double R = std::hypot(1.5, 0.5);
    const CQV_Rect<double> b = MatFixture::Inches(spiral);
    // R is about 1.58, so the width must lie between 1.58 and 3.21 inches: wider than the radius,
    // yet no wider than the full circle plus a small allowance.
    EXPECT_LE(b.Width(), 2 * R + 0.05);
    EXPECT_GT(b.Width(), R);
    EXPECT_TRUE(f.doc->m_UndoManager.CanUndo());
}

// Feedback and the finished shapes reach the picture the view shows.
TEST(ShapeTools, FinishedShapesArePaintedOnTheMat)
{
    ShapeSettingsGuard guard;
    // Black fill, whatever earlier tests left as the current appearance.
    Mivo_GetCurrentAppearance().Reset();
    MatFixture f;
    struct {
        int tool;
        double x0, y0, x1, y1;
    } const drags[] = {{21, 1, 1, 2.5, 2}, {22, 3, 1, 4.5, 2}, {25, 5, 1, 6.5, 2}, {26, 1, 3, 2.5, 4},
                       {23, 3.75, 3.5, 4.5, 3.5}, {27, 5.75, 3.5, 6.5, 3.5}, {30, 2, 5.5, 3, 5.5}};
    for (const auto& d : drags) {
        f.mat->SetTool(d.tool, true);
        f.Drag(d.x0, d.y0, d.x1, d.y1);
    }
    f.mat->SetTool(0, true);
    f.page->ClearSelection();
    f.mat->UpdateView(0);
    cairo_surface_t* surface = f.mat->GetViewSurface();
    ASSERT_NE(surface, nullptr);
    // Cairo may still hold pending drawing; the flush is needed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    // Writes the picture for viewing by eye when the variable is set. The checks do not depend on
    // it.
    if (const char* out = std::getenv("MIVORA_SHAPES_PNG"))
        cairo_surface_write_to_png(surface, out);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto dark = [&](double x, double y) {
        long vx = 0, vy = 0;
        f.View(x, y, &vx, &vy);
        if (vx < 0 || vy < 0 || vx >= cairo_image_surface_get_width(surface) ||
            vy >= cairo_image_surface_get_height(surface)) {
            // Recorded as a failure in its own right, because returning false alone would let an
            // EXPECT_FALSE pass for a point that was never looked at.
            ADD_FAILURE() << "point outside the view: " << x << ", " << y;
            return false;
        }
        // The stride counts bytes, so the row offset is added before the cast; vx then steps in
        // 32-bit pixels. Red, green and blue must all be below 64, and the top byte is ignored.
        const auto* px = reinterpret_cast<const uint32_t*>(data + vy * stride) + vx;
        return ((*px >> 16) & 0xFF) < 64 && ((*px >> 8) & 0xFF) < 64 && (*px & 0xFF) < 64;
    };
    // Filled black by the default appearance: the centres of the closed shapes.
    EXPECT_TRUE(dark(1.75, 1.5));
    EXPECT_TRUE(dark(3.75, 1.5));
    EXPECT_TRUE(dark(5.75, 1.75));
    EXPECT_TRUE(dark(1.75, 3.5));
    EXPECT_TRUE(dark(3.75, 3.5));
    EXPECT_TRUE(dark(5.75, 3.5));
    // Outside every shape the mat shows through.
    EXPECT_FALSE(dark(7.0, 5.0));
    // Six filled shapes plus the spiral, which is counted here but has no pixel probe.
    EXPECT_EQ(Layers(f).size(), 7u);
}

} // namespace
