// The scrollable object preview inside a real scroll view under the offscreen
// platform: fitting, zooming about the top-left corner and the one-inch grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <iterator>
#include <memory>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreviewScrollable.h"
#include "tests/app/document/MivoTestPixels_p.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

namespace {

// A scroll view whose visible area is exactly w x h pixels, the preview its content.
template <class Preview>
struct ScrollablePreviewOf {
    // Declared first and so destroyed last: the scroll view and the preview, both attached to this
    // widget, go before it.
    std::unique_ptr<QWidget> area;
    CQV_ControlScrollView scroll;
    Preview preview;

    // Builds the whole chain from widget to first paint and returns false as soon as a link fails.
    // Tests must assert the result before they touch the preview.
    bool Make(int w, int h)
    {
        // Qt needs its application object before the first widget is made.
        QV_TestQtApp();
        area.reset(QV_CreateRegisteredWidget("CQVNS_NSScrollView", nullptr));
        // The cast gives null both when no widget was created and when it is of another class, so
        // one check covers the two failures.
        auto* a = dynamic_cast<QScrollArea*>(area.get());
        if (!a)
            return false;
        // A frame or scroll bars would take pixels from the viewport, and the zooms expected below
        // count on exactly w x h.
        a->setFrameShape(QFrame::NoFrame);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->resize(w, h);
        // Outside a dialog nobody else holds the scroll view's bridge.
        if (!scroll.Attach(a) || !scroll.SetOwnsImpl() || !preview.Attach(a))
            return false;
        // The link is made in both directions: the scroll view learns its content, then the
        // preview learns which view scrolls it.
        scroll.SetContent(&preview);
        preview.AttachToScrollView(&scroll);
        a->show();
        // Lets Qt deliver the pending show and layout events, so that the preview is created at
        // its final size.
        QApplication::processEvents();
        preview.OnCreate(0, 0, 0);
        // The first paint makes the surface of the visible size.
        preview.Render();
        // The tests dereference GetSurface without a check of their own and rely on this one.
        return preview.GetSurface() != nullptr;
    }
};
using ScrollablePreview = ScrollablePreviewOf<CQV_MivoControlObjectPreviewScrollable>;

// Records what reaches the subclass hooks.
class RecordingPreview : public CQV_MivoControlObjectPreviewScrollable {
public:
    // The kind is 'd' for a press, 'm' for a drag and 'u' for a release; position and flags are
    // kept just as they arrived.
    struct Call {
        char kind;
        int64_t x, y;
        uint64_t flags;
    };
    std::vector<Call> calls;
    int OnMouseDown(int64_t x, int64_t y, uint64_t flags) override { return Record('d', x, y, flags); }
    int OnMouseDrag(int64_t x, int64_t y, uint64_t flags) override { return Record('m', x, y, flags); }
    int OnMouseUp(int64_t x, int64_t y, uint64_t flags) override { return Record('u', x, y, flags); }

private:
    // The three hooks end here and do not call the base class, so its own mouse handling does not
    // run while recording.
    int Record(char kind, int64_t x, int64_t y, uint64_t flags)
    {
        calls.push_back({kind, x, y, flags});
        return 0;
    }
};

std::unique_ptr<CQV_MivoObject> SquareInches(double x, double y, double w, double h)
{
    std::unique_ptr<CQV_MivoObject> s(Mivo_TestSquareInches(x, y, w, h));
    // The red part is the low byte, so this is pure red; the pixel checks look for high red and
    // low green.
    s->m_FillColor = CQV_Color(0x0000FFu);
    s->m_StrokeColor = CQV_Color(0x0000FFu);
    s->RecomputeBounds();
    s->RefreshTransform(0);
    return s;
}

}  // namespace

TEST(ObjectPreviewScrollable, FitsTheObjectsWithTheirMargins)
{
    ScrollablePreview p;
    ASSERT_TRUE(p.Make(480, 300));
    auto design = SquareInches(1, 2, 4, 2);
    const std::vector<CQV_MivoObject*> objects{design.get()};
    p.preview.SetObjects(&objects, 0);
    // min(480 / 432, 300 / 240): the 4.5 x 2.5 inch content is 480 pixels wide.
    EXPECT_NEAR(p.preview.GetZoom(), 480.0 / 432.0, 1e-12);
    double w = 0, h = 0;
    p.preview.GetContentSize(&w, &h);
    EXPECT_NEAR(w, 480.0, 1e-9);
    EXPECT_NEAR(h, 240.0 * 480.0 / 432.0, 1e-9);
    // The content rectangle is in unzoomed units, 4.5 x 96 = 432 by 2.5 x 96 = 240, whereas
    // GetContentSize includes the zoom.
    EXPECT_EQ(p.preview.GetContentRect().Width(), 432);
    EXPECT_EQ(p.preview.GetContentRect().Height(), 240);
    // Starting from -1 shows that the call really writes the zeros.
    int64_t sx = -1, sy = -1;
    p.preview.GetScrollPos(&sx, &sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    // The design's top-left lands a quarter inch in: (24 x 1.111, 24 x 1.111).
    CQV_MivoGfxContext& s = *p.preview.GetSurface();
    EXPECT_GT(Mivo_TestPixelAt(s, 30, 30).r, 200);
    // White has a high red value too, so only low green proves that the shape is there. Its corner
    // lies at 26.7 pixels, which puts 30 inside and 20 in the margin.
    EXPECT_LT(Mivo_TestPixelAt(s, 30, 30).g, 90);
    EXPECT_EQ(Mivo_TestPixelAt(s, 20, 20).g, 255);
    double x = 0, y = 0;
    p.preview.ViewToDocument(0, 0, &x, &y);
    // The shape starts at (1, 2) inches, less the quarter-inch margin.
    EXPECT_NEAR(x, 0.75, 1e-9);
    EXPECT_NEAR(y, 1.75, 1e-9);
}

TEST(ObjectPreviewScrollable, ZoomsOutToATenthAndInAboutTheTopLeft)
{
    ScrollablePreview p;
    ASSERT_TRUE(p.Make(480, 300));
    auto design = SquareInches(0, 0, 10, 10);
    const std::vector<CQV_MivoObject*> objects{design.get()};
    p.preview.SetObjects(&objects, 0);
    // With margins the content is 1008 units square, so the fit starts at 300 / 1008, about 0.3.
    // Forty steps go far past the lower limit and show that the zoom stays there.
    for (int i = 0; i < 40; ++i)
        p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomOut, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 0.1);

    p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomActual, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 1.0);
    // This needs content larger than the view: at zoom 1 it is 1008 pixels against 480 x 300, so
    // the offsets are reachable.
    p.preview.ScrollTo(100, 50);
    int64_t sx = 0, sy = 0;
    p.preview.GetScrollPos(&sx, &sy);
    ASSERT_EQ(sx, 100);
    ASSERT_EQ(sy, 50);
    p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomIn, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 1.1);
    p.preview.GetScrollPos(&sx, &sy);
    // The document point in the top-left corner stays put, so the offsets grow with the zoom: 100
    // x 1.1 = 110 and 50 x 1.1 = 55.
    EXPECT_EQ(sx, 110);
    EXPECT_EQ(sy, 55);
}

TEST(ObjectPreviewScrollable, FlagFourShowsTheOneInchGrid)
{
    struct Case {
        const char* name;
        long flags;
        bool grid;
    };
    const Case cases[] = {{"flag 4", 4, true}, {"flag 0", 0, false}};
    for (const Case& k : cases) {
        ScrollablePreview p;
        ASSERT_TRUE(p.Make(480, 300));
        // A small design far down the content, so that the grid's corner is bare.
        auto design = SquareInches(2, 2, 0.5, 0.5);
        const std::vector<CQV_MivoObject*> objects{design.get()};
        p.preview.SetObjects(&objects, k.flags);
        // SetObjects fits the content, which would enlarge this 96-unit square to 300 / 96 =
        // 3.125. Zoom 1 puts the grid lines on known pixels.
        p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomActual, 0.1);
        CQV_MivoGfxContext& s = *p.preview.GetSurface();
        // At zoom 1 the content (1 x 1 inch) starts at (0, 0): lines at x = 0.5 and 96.5.
        const int onLine = Mivo_TestPixelAt(s, 0, 40).r;
        const int between = Mivo_TestPixelAt(s, 40, 40).r;
        EXPECT_EQ(between, 255) << k.name;
        // A one-pixel line centred on x = 0.5 covers column 0 completely, so its colour arrives
        // unblended and can be compared exactly.
        if (k.grid)
            EXPECT_EQ(onLine, 0xEE) << k.name;
        else
            EXPECT_EQ(onLine, 255) << k.name;
    }
}

TEST(ObjectPreviewScrollable, MouseHooksCarryTheKeyboardModifiers)
{
    ScrollablePreviewOf<RecordingPreview> p;
    ASSERT_TRUE(p.Make(200, 100));
    auto* a = dynamic_cast<QScrollArea*>(p.area.get());
    ASSERT_NE(a, nullptr);
    QWidget* view = a->widget();
    ASSERT_NE(view, nullptr);
    // These are the macOS modifier flag bits, which the hooks receive in place of Qt's values.
    // Qt's Control modifier corresponds to Command.
    const uint64_t shift = uint64_t(1) << 17, option = uint64_t(1) << 19, command = uint64_t(1) << 20;
    struct Case {
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        char kind;
        uint64_t flags;
    };
    // The last press has no modifier, which shows that flags from earlier events do not linger.
    const Case cases[] = {
        {QEvent::MouseButtonPress, Qt::ShiftModifier, 'd', shift},
        {QEvent::MouseMove, Qt::ShiftModifier | Qt::AltModifier, 'm', shift | option},
        {QEvent::MouseButtonRelease, Qt::ControlModifier, 'u', command},
        {QEvent::MouseButtonPress, Qt::NoModifier, 'd', 0},
    };
    for (const Case& c : cases) {
        // Qt lists the buttons still down after the event, so a release holds none. A move names
        // no button of its own, and the held left button is what makes it a drag.
        const Qt::MouseButtons held = c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = c.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(c.type, QPointF(30, 20), view->mapToGlobal(QPointF(30, 20)), button, held, c.modifiers);
        // sendEvent delivers at once, so the event may live on the stack and the calls are
        // recorded in order.
        QApplication::sendEvent(view, &event);
    }
    // Stops here if the counts differ, because the loop below indexes both lists.
    ASSERT_EQ(p.preview.calls.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(p.preview.calls[i].kind, cases[i].kind) << i;
        EXPECT_EQ(p.preview.calls[i].flags, cases[i].flags) << i;
        EXPECT_EQ(p.preview.calls[i].x, 30) << i;
        EXPECT_EQ(p.preview.calls[i].y, 20) << i;
    }
}
