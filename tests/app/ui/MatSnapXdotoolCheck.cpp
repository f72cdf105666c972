// Snapping during a live move in the real main window on an X server (Xvfb in the
// tests), dragged with xdotool as a user drags: a square ends on another object's side,
// a guide or a grid line when it comes within the snap distance and nowhere else, with
// the blue snap line on the mat while the button is held; with "keep_drag_objects_on_mat"
// a square dragged far off stops with one side on the mat's edge; a corner grip turned
// rotates, with the angle in the status bar and Shift stepping it. Pictures taken during
// the drags are left where MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoStatusBarUI.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/app/ui/MatWindowXTest_p.h"

namespace {

class MatSnapX : public mivora_test::MatWindowXTest {
protected:
    // The settings these drags change, put back afterwards.
    struct Saved {
        bool snapObj, snapObjc, snapGrid, snapGuide, keepOnMat;
        double gridDistance;
        int64_t gridSubdivisions;
    };
    void SetUp() override
    {
        mivora_test::MatWindowXTest::SetUp();
        const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        m_Saved = {s.m_bSnapObj,           s.m_bSnapObjc,         s.m_bSnapGrid,
                   s.m_bSnapGuide,         s.m_bKeepDragObjectsOnMat, s.m_fUserGridHdistance,
                   s.m_nUserGridHsubdivisions};
    }
    void TearDown() override
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bSnapObj = m_Saved.snapObj;
        s.m_bSnapObjc = m_Saved.snapObjc;
        s.m_bSnapGrid = m_Saved.snapGrid;
        s.m_bSnapGuide = m_Saved.snapGuide;
        s.m_bKeepDragObjectsOnMat = m_Saved.keepOnMat;
        s.m_fUserGridHdistance = m_Saved.gridDistance;
        s.m_nUserGridHsubdivisions = m_Saved.gridSubdivisions;
        mivora_test::MatWindowXTest::TearDown();
    }
    CQV_MivoObject* Square(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = mivora_test::AddSquare(m_pPage, x, y, w, h);
        m_pMat->UpdateView(0);
        return s;
    }
    // Presses at a document point and moves by (dx, dy) inches in steps, the button
    // still held; the pixels the pointer really moved, in inches, come back.
    void PressAndMove(double x, double y, double dx, double dy, double* movedX)
    {
        ASSERT_TRUE(X(At(x, y) + " mousedown 1 sleep 0.1" + Through(x, y, x + dx, y + dy, 8) + " sleep 0.2"));
        const QPoint a = WindowPoint(x, y), b = WindowPoint(x + dx, y + dy);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        m_pMat->ViewToDocument(&x0, &y0, a.x(), a.y());
        m_pMat->ViewToDocument(&x1, &y1, b.x(), b.y());
        *movedX = x1 - x0;
    }
    void Release() { ASSERT_TRUE(X("mouseup 1")); }
    // Pure blue pixels of the view between two document points (a thin band).
    int BluePixels(const QImage& shown, double x, double y1, double y2) const
    {
        double vx = 0, vy1 = 0, vy2 = 0, unused = 0;
        m_pMat->DocumentToView(&vx, &vy1, x, y1);
        m_pMat->DocumentToView(&unused, &vy2, x, y2);
        const double ratio = shown.devicePixelRatio();
        int n = 0;
        for (int py = int(vy1 * ratio); py <= int(vy2 * ratio); ++py)
            for (int px = int(vx * ratio) - 2; px <= int(vx * ratio) + 2; ++px) {
                if (px < 0 || py < 0 || px >= shown.width() || py >= shown.height())
                    continue;
                const QColor c = shown.pixelColor(px, py);
                if (c.blue() > 150 && c.blue() - c.red() > 60 && c.blue() - c.green() > 60)
                    ++n;
            }
        return n;
    }
    void Shot(const QImage& shown, const std::string& name) const
    {
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            shown.save(QString::fromUtf8((std::string(folder) + "/mat_snap_" + name + ".png").c_str()));
    }

    Saved m_Saved{};
};

TEST_F(MatSnapX, AMoveSnapsWithinTheDistanceAndNowhereElse)
{
    Start();
    m_pWindow->move(0, 0);
    m_pWindow->raise();
    m_pWindow->activateWindow();
    Pump(200);
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bKeepDragObjectsOnMat = false;
    s.m_bSnapObjc = false;
    s.m_fUserGridHdistance = 1.0;
    s.m_nUserGridHsubdivisions = 1;
    auto* guide = new CQV_MivoGuideline();
    guide->m_nType = 1;
    guide->m_fX = 8.0;
    ASSERT_NE(m_pPage->GetGuides(), nullptr);
    m_pPage->GetGuides()->Add(guide);
    CQV_MivoObject* moving = Square(2, 2, 1, 1);
    Square(5, 4, 1, 1);  // its left side at x 5, below the moving square's path
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    Pump(100);

    struct Case {
        const char* name;
        bool objects, grid, guides;
        double dx;        // inches the pointer moves
        bool snaps;
        double left;      // where the moving square's left side ends when it snaps
        bool blueLine;    // an object's snap line is shown at x 5 between the squares
    };
    const double u = 1.0 / 96;
    const Case cases[] = {
        {"right_side_7_units_before_an_objects_side", true, false, false, 2 - 7 * u, true, 4.0, true},
        {"right_side_7_units_past_an_objects_side", true, false, false, 2 + 7 * u, true, 4.0, true},
        {"right_side_14_units_before_an_objects_side", true, false, false, 2 - 14 * u, false, 0, false},
        {"left_side_8_units_past_a_guide", false, false, true, 6 + 8 * u, true, 8.0, false},
        {"left_side_13_units_past_a_guide", false, false, true, 6 + 13 * u, false, 0, false},
        {"left_side_4_units_past_a_grid_line", false, true, false, 1 + 4 * u, true, 3.0, false},
        {"left_side_4_units_before_the_next_grid_line", false, true, false, 2 - 4 * u, false, 0, false},
        {"nothing_on", false, false, false, 2 - 3 * u, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.m_bSnapObj = c.objects;
        s.m_bSnapGrid = c.grid;
        s.m_bSnapGuide = c.guides;
        m_pPage->m_Selection.Clear();
        m_pPage->m_Selection.Add(moving, false, false);
        m_pPage->m_Selection.MoveTo(2.0, 2.0);
        m_pPage->m_Selection.Clear();
        m_pMat->UpdateView(0);
        Pump(100);
        double moved = 0;
        PressAndMove(2.5, 2.5, c.dx, 0, &moved);
        const QImage during = m_pView->grab().toImage();
        Shot(during, c.name);
        const int blue = BluePixels(during, 5.0, 3.2, 3.8);
        Release();
        const double left = moving->m_Bounds.left / 96;
        if (c.snaps)
            EXPECT_NEAR(left, c.left, 1e-6);
        else
            EXPECT_NEAR(left, 2.0 + moved, 1e-6);
        EXPECT_NEAR(moving->m_Bounds.top / 96, 2.0, 1e-6);
        if (c.blueLine)
            EXPECT_GT(blue, 10);
        else
            EXPECT_EQ(blue, 0);
    }
}

TEST_F(MatSnapX, KeepOnMatStopsASelectionDraggedFarOff)
{
    Start();
    m_pWindow->move(0, 0);
    m_pWindow->raise();
    m_pWindow->activateWindow();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bSnapObj = s.m_bSnapGrid = s.m_bSnapGuide = false;
    s.m_bKeepDragObjectsOnMat = true;
    m_pWorkspace->SetZoom(0.25, 0, 0);
    m_pWorkspace->ScrollMatTo(0, 0);
    Pump(200);
    CQV_MivoObject* moving = Square(1, 2, 1, 1);
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    Pump(100);
    // To the window's left edge, far past the mat's left side.
    const QPoint from = WindowPoint(1.5, 2.5);
    const std::string window = std::to_string(m_pWindow->winId());
    std::string drag = At(1.5, 2.5) + " mousedown 1 sleep 0.1";
    for (int i = 1; i <= 8; ++i)
        drag += " mousemove --sync --window " + window + " " + std::to_string(from.x() - from.x() * i / 8) + " " +
                std::to_string(from.y()) + " sleep 0.02";
    ASSERT_TRUE(X(drag + " sleep 0.2"));
    Shot(m_pView->grab().toImage(), "kept_on_mat");
    Release();
    double x0 = 0, unused = 0;
    const QPoint edge = m_pView->mapFrom(m_pWindow, QPoint(0, from.y()));
    m_pMat->ViewToDocument(&x0, &unused, edge.x(), edge.y());
    ASSERT_LT(1.0 + x0 - 1.5, -1.0) << "the pointer did not go far enough";
    EXPECT_NEAR(moving->m_Bounds.right / 96, 0.0, 1e-6);
    EXPECT_NEAR(moving->m_Bounds.top / 96, 2.0, 1e-6);
}

// The basic grips: the top right one turned about the selection's centre rotates the
// square; while the button is held the status bar shows the angle; with Shift and a step
// of 15 degrees 37.9 degrees either way become 30.
TEST_F(MatSnapX, TheCornerGripRotatesWithTheAngleInTheStatusBarAndShiftSteps)
{
    Start();
    m_pWindow->move(0, 0);
    m_pWindow->raise();
    m_pWindow->activateWindow();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bSnapObj = s.m_bSnapGrid = s.m_bSnapGuide = s.m_bKeepDragObjectsOnMat = false;
    const double step = s.m_fAngleConstrain;
    s.m_fAngleConstrain = 15;
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    m_pMat->SetHandleStyle(0);
    Pump(100);
    struct Case {
        const char* name;
        double turn;  // degrees the pointer goes round, clockwise on the screen
        bool shift;
        double degrees;  // the square's turn, counterclockwise on the screen
        const char* status;
    } cases[] = {{"ninety", -90, false, 90, "Rotate (270.00)"},
                 {"shift_37_9", -37.9, true, 30, "Rotate (330.00)"},
                 {"shift_minus_37_9", 37.9, true, -30, "Rotate (30.00)"}};
    const std::string window = std::to_string(m_pWindow->winId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPage->SelectAll(true);
        m_pPage->DeleteSelectedLayers(nullptr, nullptr);
        m_pPage->ClearSelection();
        CQV_MivoObject* square = Square(3, 2, 2, 2);
        ASSERT_TRUE(X(At(4, 3) + " click 1 sleep 0.2"));
        ASSERT_TRUE(square->IsSelected());
        CQV_Rect<long> v;
        ASSERT_TRUE(m_pMat->GetSelectionViewRect(&v));
        // The middle of the top right grip, which stands outside the corner.
        const double gx = double(v.right) + 16, gy = double(v.top) - 16;
        const double cx = (v.left + v.right) / 2.0, cy = (v.top + v.bottom) / 2.0;
        const double r = std::hypot(gx - cx, gy - cy), a0 = std::atan2(gy - cy, gx - cx);
        auto onWindow = [&](double vx, double vy) {
            const QPoint p = m_pView->mapTo(m_pWindow, QPoint(int(std::lround(vx)), int(std::lround(vy))));
            return " mousemove --sync --window " + window + " " + std::to_string(p.x()) + " " + std::to_string(p.y());
        };
        std::string drag = onWindow(gx, gy) + " mousedown 1 sleep 0.1";
        if (c.shift)
            drag += " keydown shift";
        for (int i = 1; i <= 10; ++i) {
            const double a = a0 + c.turn * M_PI / 180.0 * i / 10;
            drag += onWindow(cx + r * std::cos(a), cy + r * std::sin(a)) + " sleep 0.03";
        }
        ASSERT_TRUE(X(drag + " sleep 0.2"));
        const QImage during = m_pWindow->grab().toImage();
        Shot(during, std::string("rotate_") + c.name);
        const CQV_String shown = m_pWorkspace->GetStatusBar()->GetStatusText(1);
        EXPECT_STREQ(shown.GetString(), c.status);
        bool onScreen = false;
        for (QLabel* label : m_pWindow->findChildren<QLabel*>())
            onScreen = onScreen || (label->isVisible() && label->text() == QString::fromUtf8(c.status));
        EXPECT_TRUE(onScreen);
        ASSERT_TRUE(X(std::string("mouseup 1 sleep 0.1") + (c.shift ? " keyup shift" : "")));
        // The top side's direction tells the turn.
        const CQV_MivoSubPath* sp = square->m_PathList.GetSubPath(0);
        ASSERT_NE(sp, nullptr);
        ASSERT_GE(sp->m_Points.size(), 2u);
        const CQV_MivoPoint* p0 = sp->m_Points[0];
        const CQV_MivoPoint* p1 = sp->m_Points[1];
        const double turned = -std::atan2(p1->y - p0->y, p1->x - p0->x) * 180.0 / M_PI;
        EXPECT_NEAR(turned, c.degrees, 1e-6);
    }
    s.m_fAngleConstrain = step;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
