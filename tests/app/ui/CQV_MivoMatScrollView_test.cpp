/*
 * Checks that the mat, the bars around it and the workspace agree on one scroll position,
 * whichever of them is asked to move. The fixture hangs a scroll view in a window and the mat's
 * view inside that scroll view, then drives the pair through bar values, workspace calls, wheel
 * events and pinches. Results are read back from the other parties: a wheel event sent to the clip
 * area is checked at the mat and at the bars. Geometry settles through Qt's event loop, so events
 * are processed after a change of layout before sizes are read. The wheel arithmetic is also
 * checked alone, without a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/canvas/CQV_MivoControlMat.h"
#include "app/ui/canvas/CQV_MivoControlMatScrollView.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"

namespace {

// A workspace that hands out the test's own mat and scroll view. The mat pointer is borrowed from
// the fixture and is null outside SetUp and TearDown's span, while the scroll control is a member
// and so outlives the window it is attached to.
class ScrollWorkspace : public mivora_test::TestWorkspace {
public:
    CQV_MivoControlMatUI* GetMatControl() override { return m_pMat; }
    CQV_MivoControlMatScrollView* GetMatScrollControl() override { return &m_Scroll; }
    CQV_MivoControlMatUI* m_pMat = nullptr;
    CQV_MivoControlMatScrollView m_Scroll{this};
};

// A window with the mat's scroll view and the mat's own view in its clip area, on a
// workspace with one document of one page.
class MatScrollViewTest : public ::testing::Test {
protected:
    // Builds from the outside in: the document must be current and have its page before the mat is
    // made, and the scroll view must be attached before the mat, whose parent is the scroll view's
    // document view.
    void SetUp() override
    {
        QV_TestQtApp();
        Mivo_RegisterUndoFormat();
        CQV_MivoDataList* list = m_Workspace.GetDataList();
        m_pDoc = new CQV_MivoData(list);
        list->AddDocument(m_pDoc, true);
        list->SetCurrentDocument(0);
        m_pDoc->AddPage(new CQV_MivoPage(m_pDoc));
        m_pDoc->m_Orientation = 0;
        m_pMat = std::make_unique<CQV_MivoControlMat>(&m_Workspace);
        m_Workspace.m_pMat = m_pMat.get();

        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->resize(820, 620);
        ASSERT_TRUE(m_Workspace.m_Scroll.Attach(m_pWindow.get()));
        ASSERT_TRUE(m_pMat->Attach(m_Workspace.m_Scroll.GetBridge()->GetDocumentView()));
        m_pWindow->show();
        // Lets Qt deliver the show and resize events, so the clip area has its real size before
        // the mat's size is set and the ranges are worked out.
        QApplication::processEvents();
        m_pMat->SetMatSize(1 | 4, 12.0, 12.0);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the mat that its views belong to still exists. The
        // workspace then forgets the mat before it is freed, so it can't hand out a dangling
        // pointer.
        m_pWindow.reset();
        m_Workspace.m_pMat = nullptr;
        m_pMat.reset();
    }

    // Valid only while the window stands: the bridge is null once the window is gone, so a test
    // that drops the window early must not call this or Clip().
    QAbstractScrollArea* Area()
    {
        return static_cast<QAbstractScrollArea*>(m_Workspace.m_Scroll.GetBridge()->GetNativeView());
    }
    QWidget* Clip() { return Area()->viewport(); }
    void Position(long* x, long* y) { m_Workspace.GetMatScrollPosition(x, y); }

    ScrollWorkspace m_Workspace;
    CQV_MivoData* m_pDoc = nullptr;
    std::unique_ptr<CQV_MivoControlMat> m_pMat;
    std::unique_ptr<QWidget> m_pWindow;
};

// A bar's maximum is the content size less the clip size, not the content size itself, and it must
// be the same number from the bar, the mat and the workspace.
TEST_F(MatScrollViewTest, BarRangesFollowZoomAndMatSize)
{
    struct Case {
        const char* name;
        double w, h, zoom;
    };
    const Case cases[] = {
        {"12 x 12 at 1", 12.0, 12.0, 1.0},
        {"12 x 24 at 1", 12.0, 24.0, 1.0},
        {"12 x 12 at 2.5", 12.0, 12.0, 2.5},
        {"smaller than the clip", 6.0, 4.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pMat->SetMatSize(1 | 4, c.w, c.h);
        m_pMat->SetZoom(c.zoom);
        QApplication::processEvents();
        long contentW = 0, contentH = 0;
        m_pMat->GetContentSize(&contentW, &contentH);
        const QSize clip = Clip()->size();
        // The mat's view fills the clip area, so the mat's own range is the bars'.
        long rangeW = 0, rangeH = 0;
        m_pMat->GetScrollRange(&rangeW, &rangeH);
        // The floor of zero matters for the 6 x 4 mat at half zoom, whose content is smaller than
        // the clip: the plain difference would be negative there.
        EXPECT_EQ(Area()->horizontalScrollBar()->maximum(), std::max<long>(0, contentW - clip.width()));
        EXPECT_EQ(Area()->verticalScrollBar()->maximum(), std::max<long>(0, contentH - clip.height()));
        EXPECT_EQ(Area()->horizontalScrollBar()->maximum(), rangeW);
        EXPECT_EQ(Area()->verticalScrollBar()->maximum(), rangeH);
        EXPECT_EQ(Area()->verticalScrollBar()->pageStep(), clip.height());
        // Starting from -1, which no range can be, shows that the call really wrote its results.
        long maxW = -1, maxH = -1;
        m_Workspace.GetMatScrollMax(&maxW, &maxH);
        EXPECT_EQ(maxW, rangeW);
        EXPECT_EQ(maxH, rangeH);
    }
    // The clip frame is the visible part.
    CQV_Rect<long> frame;
    m_Workspace.GetMatClipFrame(&frame);
    EXPECT_EQ(frame.Width(), Clip()->width());
    EXPECT_EQ(frame.Height(), Clip()->height());
}

TEST_F(MatScrollViewTest, MovingABarScrollsTheMatByThatAmount)
{
    double x0 = 0, y0 = 0;
    // Takes the document point under a fixed view point before the bars move. Comparing it with
    // the point found there afterwards shows how far the mat itself went, apart from the position
    // it reports.
    m_pMat->ViewToDocument(&x0, &y0, 100, 100);
    Area()->horizontalScrollBar()->setValue(57);
    Area()->verticalScrollBar()->setValue(31);
    long sx = 0, sy = 0;
    m_pMat->GetScrollPosition(&sx, &sy);
    EXPECT_EQ(sx, 57);
    EXPECT_EQ(sy, 31);
    double x1 = 0, y1 = 0;
    m_pMat->ViewToDocument(&x1, &y1, 100, 100);
    // Document units are inches, with 96 pixels to the inch at zoom 1, so a bar moved by 57 pixels
    // brings a point 57/96 = 0.59375 inch further right under the same view point.
    EXPECT_DOUBLE_EQ(x1 - x0, 57.0 / 96.0);
    EXPECT_DOUBLE_EQ(y1 - y0, 31.0 / 96.0);
}

TEST_F(MatScrollViewTest, ScrollMatToClampsAndMovesTheBars)
{
    const long maxX = Area()->horizontalScrollBar()->maximum(), maxY = Area()->verticalScrollBar()->maximum();
    // With no range the upper clamp would give 0, the same as the lower one, and the checks below
    // would prove nothing.
    ASSERT_GT(maxY, 0);
    m_Workspace.ScrollMatTo(-10, 5000);
    long x = -1, y = -1;
    Position(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, maxY);
    EXPECT_EQ(Area()->verticalScrollBar()->value(), maxY);
    m_Workspace.ScrollMatTo(5000, -3);
    Position(&x, &y);
    EXPECT_EQ(x, maxX);
    EXPECT_EQ(y, 0);
    long sx = 0, sy = 0;
    m_pMat->GetScrollPosition(&sx, &sy);
    EXPECT_EQ(sx, maxX);
    EXPECT_EQ(sy, 0);
}

// The end position at zoom 3 lies far beyond the range at zoom 1, so it has to be clamped again
// when the zoom changes, to the end of the new range and not to the start.
TEST_F(MatScrollViewTest, ZoomingOutPullsTheScrollPositionBackIntoRange)
{
    m_pMat->SetZoom(3.0);
    m_Workspace.ScrollMatTo(100000, 100000);
    m_pMat->SetZoom(1.0);
    long x = 0, y = 0;
    m_pMat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, Area()->horizontalScrollBar()->maximum());
    EXPECT_EQ(y, Area()->verticalScrollBar()->maximum());
}

TEST_F(MatScrollViewTest, WheelEventsScrollByLinesOrPixels)
{
    // One notch is an angle of 120 and scrolls the desktop's number of lines at 16 pixels each.
    // The setting is read here rather than assumed; with 3 lines a notch is 48 pixels.
    const long line = 16L * QApplication::wheelScrollLines();
    struct Case {
        const char* name;
        QPoint pixels, angle;
        Qt::KeyboardModifiers modifiers;
        long dx, dy;
    };
    const Case cases[] = {
        {"one notch down", {}, {0, -120}, Qt::NoModifier, 0, line},
        {"two notches down", {}, {0, -240}, Qt::NoModifier, 0, 2 * line},
        {"one notch up", {}, {0, 120}, Qt::NoModifier, 0, -line},
        {"trackpad pixels", {-7, -30}, {-14, -60}, Qt::NoModifier, 7, 30},
        {"Shift turns the wheel sideways", {}, {0, -120}, Qt::ShiftModifier, line, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 200 leaves room in both directions, so no case is cut short by the ends of
        // the range. With 3 lines, two notches down end at 296 and one notch up at 152.
        m_Workspace.ScrollMatTo(200, 200);
        const QPointF at(50, 50);
        // A negative angle turns the wheel towards the user and raises the scroll position, hence
        // the opposite signs in the table. For the trackpad case the pixels decide: its angle of
        // -60 would give 24 at 3 lines, not 30.
        QWheelEvent wheel(at, Clip()->mapToGlobal(at), c.pixels, c.angle, Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Clip(), &wheel);
        long x = 0, y = 0;
        m_pMat->GetScrollPosition(&x, &y);
        EXPECT_EQ(x, 200 + c.dx);
        EXPECT_EQ(y, 200 + c.dy);
        EXPECT_EQ(Area()->horizontalScrollBar()->value(), x);
        EXPECT_EQ(Area()->verticalScrollBar()->value(), y);
    }
    // Up at the top stays at the top.
    m_Workspace.ScrollMatTo(0, 0);
    QWheelEvent up(QPointF(5, 5), Clip()->mapToGlobal(QPointF(5, 5)), {}, {0, 360}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Clip(), &up);
    long x = -1, y = -1;
    Position(&x, &y);
    EXPECT_EQ(y, 0);
}

// The step is a tenth added or taken away, not a tenth of the present zoom: from 0.15 one step
// down would reach 0.05, so the zoom is held at 0.1, where a factor of 0.9 would have given 0.135.
TEST_F(MatScrollViewTest, OptionWheelZoomsByATenthNotBelowOneTenth)
{
    struct Case {
        const char* name;
        double from;
        int angle;
        double to;
        Qt::KeyboardModifiers modifiers;
    };
    // Ctrl with the wheel once scrolled instead of zooming: the desktop's zoom gesture.
    const Case cases[] = {
        {"up zooms in", 1.0, 120, 1.1, Qt::AltModifier},
        {"down zooms out", 1.0, -120, 0.9, Qt::AltModifier},
        {"not below 0.1", 0.15, -120, 0.1, Qt::AltModifier},
        {"Ctrl up zooms in", 1.0, 120, 1.1, Qt::ControlModifier},
        {"Ctrl down zooms out", 1.0, -120, 0.9, Qt::ControlModifier},
        {"Ctrl not below 0.1", 0.15, -120, 0.1, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zoom is kept both in the document and in the mat. Both are set to the same start,
        // and both are checked after the wheel, so neither can lag behind the other.
        ASSERT_TRUE(m_pDoc->SetZoom(c.from));
        m_pMat->SetZoom(c.from);
        const QPointF at(50, 50);
        QWheelEvent wheel(at, Clip()->mapToGlobal(at), {}, QPoint(0, c.angle), Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Clip(), &wheel);
        EXPECT_NEAR(m_pDoc->m_Zoom, c.to, 1e-9);
        EXPECT_NEAR(m_pMat->GetZoom(), c.to, 1e-9);
    }
}

// The pointer's view point must show the same document point before and after, which means the
// scroll position has to change along with the zoom.
TEST_F(MatScrollViewTest, PinchKeepsTheDocumentPointUnderThePointer)
{
    struct Case {
        const char* name;
        double zoom, magnification;
        long vx, vy, scrollX, scrollY;
    };
    const Case cases[] = {
        {"in at the middle", 1.0, 0.5, 400, 300, 0, 0},
        {"in near a corner", 1.0, 1.0, 120, 90, 0, 0},
        {"in while scrolled", 2.0, 0.25, 300, 200, 700, 500},
        {"out while scrolled", 3.0, -0.4, 350, 250, 1500, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pMat->SetZoom(c.zoom);
        m_Workspace.ScrollMatTo(c.scrollX, c.scrollY);
        double x0 = 0, y0 = 0;
        m_pMat->ViewToDocument(&x0, &y0, double(c.vx), double(c.vy));
        m_Workspace.m_Scroll.OnMagnify(c.magnification, c.vx, c.vy);
        // The magnification is a relative change: 2.0 with 0.25 gives 2.5, and 3.0 with -0.4 gives
        // 1.8.
        const double z = c.zoom * (1.0 + c.magnification);
        ASSERT_NEAR(m_pMat->GetZoom(), z, 1e-12);
        double x1 = 0, y1 = 0;
        m_pMat->ViewToDocument(&x1, &y1, double(c.vx), double(c.vy));
        // Scroll positions are whole pixels: at most half a pixel off.
        const double halfPixel = 0.5 / (96.0 * z) + 1e-12;
        EXPECT_NEAR(x1, x0, halfPixel);
        EXPECT_NEAR(y1, y0, halfPixel);
    }
}

// The zoom still halves in full; only the scroll position gives way, so the point under the
// pointer is allowed to drift here.
TEST_F(MatScrollViewTest, PinchOutStopsAtTheStartOfTheDocument)
{
    // Keeping the point would need a negative scroll position.
    m_pMat->SetZoom(1.0);
    m_Workspace.ScrollMatTo(0, 0);
    m_Workspace.m_Scroll.OnMagnify(-0.5, 400, 300);
    EXPECT_DOUBLE_EQ(m_pMat->GetZoom(), 0.5);
    long x = -1, y = -1;
    Position(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The scroll control and the workspace outlive the window, so calls that arrive after it has gone
// must do no harm.
TEST_F(MatScrollViewTest, TheWindowGoingFirstLeavesAWorkingWorkspace)
{
    m_pWindow.reset();
    EXPECT_EQ(m_Workspace.m_Scroll.GetBridge(), nullptr);
    m_Workspace.m_Scroll.ScrollTo(5, 5);
    m_Workspace.m_Scroll.UpdateDocumentSize();
    CQV_Rect<long> frame(1, 2, 3, 4);
    m_Workspace.GetMatClipFrame(&frame);
    // With no view to measure, the caller's frame is left as it was instead of being cleared.
    EXPECT_EQ(frame, CQV_Rect<long>(1, 2, 3, 4));
    m_Workspace.SetMatScrollRange(100, 50);
    // Without bars the workspace clamps to the range it was just given: 500 is cut to 100, while
    // 20 is within 50 and stays.
    m_Workspace.ScrollMatTo(500, 20);
    long x = 0, y = 0;
    Position(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 20);
}

// The same rules as the wheel events above, but with the line count passed in, so the expected
// pixels don't depend on the desktop's setting: 3 lines of 16 make 48 a notch, and half a notch of
// 1 line makes 8.
TEST(MatWheelScroll, StepsOfTheWheelAndTheTrackpad)
{
    struct Case {
        const char* name;
        long pdx, pdy, adx, ady;
        int lines;
        uint64_t flags;
        long dx, dy;
    };
    const Case cases[] = {
        {"notch down, 3 lines", 0, 0, 0, -120, 3, 0, 0, 48},
        {"half notch up, 1 line", 0, 0, 0, 60, 1, 0, 0, -8},
        {"sideways wheel", 0, 0, -120, 0, 3, 0, 48, 0},
        {"pixels win over angles", 3, -9, 240, 240, 3, 0, -3, 9},
        {"no lines setting counts one", 0, 0, 0, -120, 0, 0, 0, 16},
        {"Shift sideways", 0, 0, 0, -120, 3, QV_MOD_SHIFT, 48, 0},
        {"Shift keeps a sideways scroll", 0, 0, -120, -120, 3, QV_MOD_SHIFT, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values no case expects, so an axis that should come out as 0 must really be written.
        long dx = 99, dy = 99;
        Mivo_MatWheelScroll(c.pdx, c.pdy, c.adx, c.ady, c.lines, c.flags, &dx, &dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

} // namespace

namespace {

// The scroll view laid out so that its clip area is exactly w x h pixels (the bars take
// their room from the frame).
void ClipExactly(CQV_MivoControlMatScrollView& scroll, QAbstractScrollArea* area, long left, long top, int w, int h)
{
    long fw = w, fh = h;
    // The clip size is known only after layout, and a bar may come or go as the frame changes, so
    // one correction may not be enough. Each pass adds the shortfall: a clip of 785 for a wanted
    // 800 widens the frame by 15.
    for (int i = 0; i < 4; ++i) {
        scroll.SetRect(CQV_Rect<long>(left, top, left + fw, top + fh));
        QApplication::processEvents();
        const QSize clip = area->viewport()->size();
        if (clip == QSize(w, h))
            return;
        fw += w - clip.width();
        fh += h - clip.height();
    }
}

} // namespace

TEST_F(MatScrollViewTest, ClipOf800By600OverContentOf1328)
{
    long contentW = 0, contentH = 0;
    m_pMat->GetContentSize(&contentW, &contentH);
    ASSERT_EQ(contentW, 1328);
    ASSERT_EQ(contentH, 1328);
    ClipExactly(m_Workspace.m_Scroll, Area(), 0, 0, 800, 600);
    // The helper gives up silently after its four passes, so the size is checked before the
    // figures that rest on it: 1328 - 800 = 528 across and 1328 - 600 = 728 down.
    ASSERT_EQ(Clip()->size(), QSize(800, 600));
    long maxW = -1, maxH = -1;
    m_Workspace.m_Scroll.GetScrollMax(&maxW, &maxH);
    EXPECT_EQ(maxW, 528);
    EXPECT_EQ(maxH, 728);
    m_Workspace.ScrollMatTo(-10, 5000);
    long x = -1, y = -1;
    m_pMat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 728);
    EXPECT_EQ(Area()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(Area()->verticalScrollBar()->value(), 728);
    // A clip area larger than the content: nothing to scroll.
    ClipExactly(m_Workspace.m_Scroll, Area(), 0, 0, 1400, 1400);
    m_Workspace.m_Scroll.GetScrollMax(&maxW, &maxH);
    EXPECT_EQ(maxW, 0);
    EXPECT_EQ(maxH, 0);
    // The mat stood at 728 down before the clip grew. Losing the range must also bring the
    // position back to 0, not just empty the bars.
    m_pMat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(MatScrollViewTest, AScrollViewPlacedAt200By50KeepsTheDocumentOriginThere)
{
    m_pWindow->resize(1100, 800);
    ClipExactly(m_Workspace.m_Scroll, Area(), 200, 50, 800, 600);
    // Scrolling away and back shows that the origin returns to the clip's corner, and that the
    // scroll view's own offset in the window doesn't leak into the scroll position.
    m_Workspace.ScrollMatTo(300, 300);
    m_Workspace.ScrollMatTo(0, 0);
    EXPECT_EQ(Clip()->mapTo(m_pWindow.get(), QPoint(0, 0)), QPoint(200, 50));
    CQV_Rect<long> frame;
    m_Workspace.GetMatClipFrame(&frame);
    EXPECT_EQ(frame.Width(), 800);
    EXPECT_EQ(frame.Height(), 600);
    long x = -1, y = -1;
    m_pMat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The mat's own view point (0, 0) is the clip area's corner.
    auto* view = static_cast<QWidget*>(m_pMat->GetViewBridge()->GetNativeView());
    EXPECT_EQ(view->mapTo(m_pWindow.get(), QPoint(0, 0)), QPoint(200, 50));
}
