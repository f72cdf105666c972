#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "MatShot_p.h"
#include "MatTestFixture_p.h"

using mivora_test::ChangedPixels;
using mivora_test::MatFixture;
using mivora_test::Shot;
using mivora_test::Take;

namespace {

// Pixels of a region (view pixels, right and bottom excluded) where blue stands out,
// as the blue squares below draw.
int BluePixels(const Shot& shot, long left, long top, long right, long bottom)
{
    int n = 0;
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (b - r > 60 && b - g > 60)
                ++n;
        }
    return n;
}

struct ViewBox {
    long left, top, right, bottom;
    long Area() const { return (right - left) * (bottom - top); }
};

struct MatDragCase {
    const char* name;
    int squaresPerSide;  // the inch square at (1, 1) cut into this many by this many
    bool corner;         // pressed on the bottom-right scale handle, else on the objects
    double toX, toY;     // where the press is dragged to, inches (a move presses the middle)
    CQV_Rect<double> drawn;    // where the objects are, inches, once dragged there
    CQV_Rect<double> vacated;  // mat left bare by the drag, inches (empty: none)
};

void PrintTo(const MatDragCase& c, std::ostream* os) { *os << c.name; }

class MatDrag : public ::testing::TestWithParam<MatDragCase> {};

// Dragged objects used to be missing from the mat until the drop (white holes where
// they were, only the snap lines shown), and a large selection left outlines behind.
TEST_P(MatDrag, DrawsTheObjectsAtTheirDraggedPlaceAndLeavesNothingBehind)
{
    const MatDragCase& c = GetParam();
    MatFixture f;
    f.mat->UpdateView(0);
    const Shot blank = Take(f.mat->GetOffscreenLayer());
    const int n = c.squaresPerSide;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            CQV_MivoObject* s = f.Square(1 + double(i) / n, 1 + double(j) / n, 1.0 / n, 1.0 / n);
            s->SetFillType(1);
            s->SetFillColor(CQV_Color(0xFF0000u));  // blue
            s->SetStrokeType(0);
            f.page->m_Selection.Add(s, false, false);
        }
    f.mat->SetHandleStyle(1);
    f.mat->UpdateView(0);
    auto box = [&](const CQV_Rect<double>& r, long inset) {
        ViewBox b{};
        f.View(r.left, r.top, &b.left, &b.top);
        f.View(r.right, r.bottom, &b.right, &b.bottom);
        return ViewBox{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
    };
    const ViewBox inside = box(c.drawn, 4);
    const bool anyVacated = c.vacated.right > c.vacated.left;
    const ViewBox around = box(c.vacated, -3);
    ASSERT_LE(inside.right, blank.width);
    ASSERT_LE(inside.bottom, blank.height);
    auto expectPicture = [&](const char* when) {
        const Shot shot = Take(f.mat->GetOffscreenLayer());
        EXPECT_GE(BluePixels(shot, inside.left, inside.top, inside.right, inside.bottom), inside.Area() * 97 / 100)
            << when << ": the objects at their dragged place";
        if (anyVacated) {
            EXPECT_EQ(ChangedPixels(blank, shot, around.left, around.top, around.right, around.bottom), 0)
                << when << ": the place they left is bare mat";
        }
    };

    long x = 0, y = 0, x2 = 0, y2 = 0;
    if (c.corner)
        f.View(2, 2, &x, &y);
    else
        f.View(1 + (n / 2 + 0.5) / n, 1 + (n / 2 + 0.5) / n, &x, &y);  // the middle square, off the grips
    f.View(c.toX, c.toY, &x2, &y2);
    f.mat->OnMouseDown(x, y, 0);
    f.mat->OnMouseMove((x + x2) / 2, (y + y2) / 2, 0);
    f.mat->OnMouseMove(x2, y2, 0);
    ASSERT_GE(f.mat->GetDragState(), 2);
    expectPicture("while dragged");
    f.mat->OnMouseUp(x2, y2, 0);
    expectPicture("after the drop");
}

INSTANTIATE_TEST_SUITE_P(
    SelectionTool, MatDrag,
    ::testing::Values(MatDragCase{"MoveOneSquare", 1, false, 3.5, 1.5, {3, 1, 4, 2}, {1, 1, 2, 2}},
                      MatDragCase{"MoveFourHundredSquares", 20, false, 3.525, 3.525, {3, 3, 4, 4}, {1, 1, 2, 2}},
                      MatDragCase{"ScaleOneSquare", 1, true, 3, 3, {1, 1, 3, 3}, {}},
                      MatDragCase{"ScaleFourHundredSquares", 20, true, 3, 3, {1, 1, 3, 3}, {}}),
    [](const ::testing::TestParamInfo<MatDragCase>& info) { return info.param.name; });

// A turn drag draws the turned objects too: the square's middle stays blue throughout.
TEST(MatDrag, RotateDrawsTheTurnedObjects)
{
    MatFixture f;
    CQV_MivoObject* s = f.Square(1, 1, 2, 2);
    s->SetFillType(1);
    s->SetFillColor(CQV_Color(0xFF0000u));
    s->SetStrokeType(0);
    f.page->m_Selection.Add(s, false, false);
    f.mat->SetHandleStyle(1);
    f.mat->UpdateView(0);
    long x = 0, y = 0, cx = 0, cy = 0;
    f.View(3, 3, &x, &y);
    // Off the centre, whose mark the turn draws, but inside the square at any angle.
    f.View(2.4, 2.4, &cx, &cy);
    // Beyond the bottom-right corner: its ring.
    f.mat->OnMouseDown(x + 6, y + 6, 0);
    ASSERT_EQ(f.mat->GetDragState(), 6);
    f.mat->OnMouseMove(x - 40, y + 60, 0);
    ASSERT_NE(f.mat->GetCurrentAngle(), 0.0);
    const Shot turned = Take(f.mat->GetOffscreenLayer());
    EXPECT_EQ(BluePixels(turned, cx - 10, cy - 10, cx + 10, cy + 10), 400);
    f.mat->OnMouseUp(x - 40, y + 60, 0);
    EXPECT_EQ(BluePixels(Take(f.mat->GetOffscreenLayer()), cx - 10, cy - 10, cx + 10, cy + 10), 400);
}

} // namespace
