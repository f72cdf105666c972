// The scrollable object preview inside a real scroll view under the offscreen
// platform: fitting, zooming about the top-left corner and the one-inch grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>

#include <memory>
#include <vector>

#include "app/ui/CQV_MivoControlObjectPreviewScrollable.h"
#include "tests/app/document/MivoTestPixels_p.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/TestQtApp.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

namespace {

// A scroll view whose visible area is exactly w x h pixels, the preview its content.
struct ScrollablePreview {
    std::unique_ptr<QWidget> area;
    CQV_ControlScrollView scroll;
    CQV_MivoControlObjectPreviewScrollable preview;

    bool Make(int w, int h)
    {
        QV_TestQtApp();
        area.reset(QV_CreateRegisteredWidget("CQVNS_NSScrollView", nullptr));
        auto* a = dynamic_cast<QScrollArea*>(area.get());
        if (!a)
            return false;
        a->setFrameShape(QFrame::NoFrame);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->resize(w, h);
        // Outside a dialog nobody else holds the scroll view's bridge.
        if (!scroll.Attach(a) || !scroll.SetOwnsImpl() || !preview.Attach(a))
            return false;
        scroll.SetContent(&preview);
        preview.AttachToScrollView(&scroll);
        a->show();
        QApplication::processEvents();
        preview.OnCreate(0, 0, 0);
        // The first paint makes the surface of the visible size.
        preview.Render();
        return preview.GetSurface() != nullptr;
    }
};

std::unique_ptr<CQV_MivoObject> SquareInches(double x, double y, double w, double h)
{
    std::unique_ptr<CQV_MivoObject> s(Mivo_TestSquareInches(x, y, w, h));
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
    EXPECT_EQ(p.preview.GetContentRect().Width(), 432);
    EXPECT_EQ(p.preview.GetContentRect().Height(), 240);
    int64_t sx = -1, sy = -1;
    p.preview.GetScrollPos(&sx, &sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    // The design's top-left lands a quarter inch in: (24 x 1.111, 24 x 1.111).
    CQV_MivoGfxContext& s = *p.preview.GetSurface();
    EXPECT_GT(Mivo_TestPixelAt(s, 30, 30).r, 200);
    EXPECT_LT(Mivo_TestPixelAt(s, 30, 30).g, 90);
    EXPECT_EQ(Mivo_TestPixelAt(s, 20, 20).g, 255);
    double x = 0, y = 0;
    p.preview.ViewToDocument(0, 0, &x, &y);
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
    for (int i = 0; i < 40; ++i)
        p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomOut, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 0.1);

    p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomActual, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 1.0);
    p.preview.ScrollTo(100, 50);
    int64_t sx = 0, sy = 0;
    p.preview.GetScrollPos(&sx, &sy);
    ASSERT_EQ(sx, 100);
    ASSERT_EQ(sy, 50);
    p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomIn, 0.1);
    EXPECT_DOUBLE_EQ(p.preview.GetZoom(), 1.1);
    p.preview.GetScrollPos(&sx, &sy);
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
        p.preview.Zoom(CQV_MivoControlObjectPreviewScrollable::kZoomActual, 0.1);
        CQV_MivoGfxContext& s = *p.preview.GetSurface();
        // At zoom 1 the content (1 x 1 inch) starts at (0, 0): lines at x = 0.5 and 96.5.
        const int onLine = Mivo_TestPixelAt(s, 0, 40).r;
        const int between = Mivo_TestPixelAt(s, 40, 40).r;
        EXPECT_EQ(between, 255) << k.name;
        if (k.grid)
            EXPECT_EQ(onLine, 0xEE) << k.name;
        else
            EXPECT_EQ(onLine, 255) << k.name;
    }
}
