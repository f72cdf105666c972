// The preview controls in real views under the offscreen platform: the picture
// preview's fit, the object preview's fit and list, the path preview's highlight and
// the perspective preview's mapping, checked against OpenCV.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/document/CQV_MivoPathCommand.h"
#include "app/ui/effects/CQV_MivoControlObjectPathPreview.h"
#include "app/ui/effects/CQV_MivoControlObjectPerspectivePreview.h"
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/effects/CQV_MivoControlObjectPreviewScrollable.h"
#include "app/ui/effects/CQV_MivoControlPreview.h"
#include "tests/app/document/MivoTestPixels_p.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestPaths.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

namespace {

// A view of the layout class, sized, with the control bound and created on it.
std::unique_ptr<QWidget> BoundView(const char* viewClass, CQV_Control& control, int w, int h)
{
    QV_TestQtApp();
    QV_RegisterPreviewViews();
    std::unique_ptr<QWidget> view(QV_CreateRegisteredWidget(viewClass, nullptr));
    if (!view)
        return nullptr;
    view->resize(w, h);
    if (!control.Attach(view.get()))
        return nullptr;
    control.OnCreate(0, 0, 0);
    return view;
}

std::unique_ptr<CQV_MivoObject> RedSquareInches(double x, double y, double w, double h)
{
    std::unique_ptr<CQV_MivoObject> s(Mivo_TestSquareInches(x, y, w, h));
    s->m_FillColor = CQV_Color(0x0000FFu);
    s->m_StrokeColor = CQV_Color(0x0000FFu);
    s->RecomputeBounds();
    s->RefreshTransform(0);
    return s;
}

bool IsRed(const MivoTestBgra& p) { return p.r > 200 && p.g < 90 && p.b < 90; }

// A picture of the size in one colour.
void FillPicture(CQV_MivoGfxContext& c, long w, long h, uint32_t color)
{
    ASSERT_TRUE(c.Create(w, h, QV_GFX_KIND_ARGB32));
    c.Clear(color);
}

// The red pixels' bounding box on a surface; empty (right < left) without any.
CQV_Rect<long> RedBox(CQV_MivoGfxContext& c, long w, long h)
{
    CQV_Rect<long> box(w, h, -1, -1);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            if (IsRed(Mivo_TestPixelAt(c, x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

}  // namespace

TEST(PreviewControls, PictureIsShownUnscaledOrShrunkAndCentred)
{
    struct Case {
        const char* name;
        long imageW, imageH;
        CQV_Rect<long> expected;  // inclusive red box on the 200 x 100 control
    };
    const Case cases[] = {
        {"smaller: natural size, centred", 100, 50, CQV_Rect<long>(50, 25, 149, 74)},
        {"twice as wide, equal height: half size", 400, 100, CQV_Rect<long>(0, 25, 199, 74)},
        {"twice as tall: half size, centred across", 100, 200, CQV_Rect<long>(75, 0, 124, 99)},
    };
    for (const Case& k : cases) {
        CQV_MivoControlPreview preview;
        auto view = BoundView("CQVNS_MivoControlPreviewNSView", preview, 200, 100);
        ASSERT_NE(view, nullptr);
        CQV_MivoGfxContext image;
        FillPicture(image, k.imageW, k.imageH, 0x0000FF);
        EXPECT_TRUE(preview.ShowImage(image)) << k.name;
        const CQV_Rect<long> box = RedBox(preview.GetSurface(), 200, 100);
        EXPECT_EQ(box.left, k.expected.left) << k.name;
        EXPECT_EQ(box.top, k.expected.top) << k.name;
        EXPECT_EQ(box.right, k.expected.right) << k.name;
        EXPECT_EQ(box.bottom, k.expected.bottom) << k.name;
        // Around the picture: the light ground.
        if (k.expected.left > 0) {
            const MivoTestBgra ground = Mivo_TestPixelAt(preview.GetSurface(), 3, 3);
            EXPECT_EQ(ground.r, 0xEE) << k.name;
        }
    }
}

TEST(PreviewControls, PictureResizeAsksTheOwnerOnceForANewPicture)
{
    CQV_MivoControlPreview preview;
    auto view = BoundView("CQVNS_MivoControlPreviewNSView", preview, 200, 100);
    ASSERT_NE(view, nullptr);
    struct Owner {
        int asked = 0;
        CQV_MivoGfxContext picture;
        void OnNeedImage(CQV_MivoControlPreview* p)
        {
            ++asked;
            p->ShowImage(picture);
        }
    } owner;
    FillPicture(owner.picture, 50, 50, 0x0000FF);
    preview.m_NeedImageEvent.AddHandler(MakeDelegate(&owner, &Owner::OnNeedImage));
    view->resize(120, 80);
    // The view's paint finds the new size: grid, then the owner's picture, once.
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(owner.asked, 1);
    EXPECT_EQ(preview.GetSurfaceWidth(), 120);
    const QColor middle = shown.pixelColor(60, 40);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 90);
}

TEST(PreviewControls, ObjectsAreFittedInsideTheFivePercentMargin)
{
    const CQV_Rect<long> fit = CQV_MivoControlObjectPreview::FittingRect(300, 200);
    EXPECT_EQ(fit.left, 15);
    EXPECT_EQ(fit.top, 15);
    EXPECT_EQ(fit.right, 285);
    EXPECT_EQ(fit.bottom, 185);

    struct Case {
        const char* name;
        double w, h;
        CQV_Rect<long> box;  // inclusive red box, a pixel of slack for the anti-aliased edge
    };
    const Case cases[] = {
        {"wide design fills the width", 4, 1, CQV_Rect<long>(15, 66, 284, 133)},
        {"tall design fills the height", 1, 2, CQV_Rect<long>(107, 15, 192, 184)},
    };
    for (const Case& k : cases) {
        CQV_MivoControlObjectPreview preview;
        auto view = BoundView("CQVNS_MivoObjectPreviewNSView", preview, 300, 200);
        ASSERT_NE(view, nullptr);
        auto design = RedSquareInches(2, 1, k.w, k.h);
        const std::vector<CQV_MivoObject*> objects{design.get()};
        preview.Draw(nullptr, 0);
        EXPECT_TRUE(preview.Draw(&objects, 3));
        const CQV_Rect<long> box = RedBox(preview.GetSurface(), 300, 200);
        EXPECT_NEAR(box.left, k.box.left, 1) << k.name;
        EXPECT_NEAR(box.top, k.box.top, 1) << k.name;
        EXPECT_NEAR(box.right, k.box.right, 1) << k.name;
        EXPECT_NEAR(box.bottom, k.box.bottom, 1) << k.name;
        double w = 0, h = 0, x = 0, y = 0;
        preview.GetObjectsSize(&w, &h);
        preview.GetObjectsPosition(&x, &y);
        EXPECT_DOUBLE_EQ(w, k.w) << k.name;
        EXPECT_DOUBLE_EQ(h, k.h) << k.name;
        EXPECT_DOUBLE_EQ(x, 2) << k.name;
        EXPECT_DOUBLE_EQ(y, 1) << k.name;
        // What the view paints is the surface.
        const QImage shown = view->grab().toImage();
        const QColor c = shown.pixelColor(150, 100);
        EXPECT_GT(c.red(), 200) << k.name;
        EXPECT_LT(c.green(), 90) << k.name;
    }
}

TEST(PreviewControls, DrawAppendsUntilEmptiedAndPassesTheLook)
{
    EXPECT_EQ(CQV_MivoControlObjectPreview::DrawFlagsFor(3), uint64_t(0x1C5 | 0x20002));
    EXPECT_EQ(CQV_MivoControlObjectPreview::DrawFlagsFor(0), uint64_t(0x5 | 0x20200));
    EXPECT_EQ(CQV_MivoControlObjectPreview::DrawFlagsFor(1), uint64_t(0x1C5 | 0x20200));

    CQV_MivoControlObjectPreview preview;
    auto view = BoundView("CQVNS_MivoObjectPreviewNSView", preview, 300, 200);
    ASSERT_NE(view, nullptr);
    auto a = RedSquareInches(0, 0, 1, 1);
    auto b = RedSquareInches(2, 0, 1, 1);
    const std::vector<CQV_MivoObject*> objects{a.get(), b.get()};
    preview.Draw(nullptr, 0);
    preview.Draw(&objects, 3);
    EXPECT_EQ(preview.GetList().m_Objects.size(), 2u);
    // A second Draw without a null between shows every object twice.
    preview.Draw(&objects, 3);
    const std::vector<CQV_MivoObject*> twice{a.get(), b.get(), a.get(), b.get()};
    EXPECT_EQ(preview.GetList().m_Objects, twice);
    // Null alone leaves the preview empty: grid on white, nothing red.
    preview.Draw(nullptr, 0);
    EXPECT_TRUE(preview.GetList().m_Objects.empty());
    const CQV_Rect<long> box = RedBox(preview.GetSurface(), 300, 200);
    EXPECT_LT(box.right, box.left);
    // The grid line on x = 16 shades the pixels either side of it.
    EXPECT_LT(Mivo_TestPixelAt(preview.GetSurface(), 16, 5).r, 0xFF);
    EXPECT_EQ(Mivo_TestPixelAt(preview.GetSurface(), 24, 5).r, 0xFF);
}

TEST(PreviewControls, PathHighlightErasesThePreviousOne)
{
    CQV_MivoControlObjectPathPreview preview;
    auto view = BoundView("CQVNS_MivoControlObjectPathPreviewNSView", preview, 240, 240);
    ASSERT_NE(view, nullptr);
    // A grey square, so that the red is only ever the highlight.
    auto design = RedSquareInches(0, 0, 2, 2);
    design->m_FillColor = CQV_Color(0x808080u);
    design->m_StrokeColor = CQV_Color(0x808080u);
    const std::vector<CQV_MivoObject*> objects{design.get()};
    EXPECT_TRUE(preview.SetObjects(&objects));
    CQV_MivoGfxContext& s = preview.GetSurface();
    const long w = preview.GetSurfaceWidth(), h = preview.GetSurfaceHeight();
    std::vector<MivoTestBgra> before;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            before.push_back(Mivo_TestPixelAt(s, x, y));

    const CQV_MivoPathCommandLine top(0, 0, 192, 0), left(0, 0, 0, 192);
    preview.HighlightCommand(&top);
    const CQV_Rect<long> first = RedBox(s, w, h);
    EXPECT_LE(first.bottom - first.top, 12);  // a horizontal line with its end squares
    EXPECT_GT(first.right - first.left, 150);
    preview.HighlightCommand(&left);
    const CQV_Rect<long> second = RedBox(s, w, h);
    EXPECT_LE(second.right - second.left, 12);
    EXPECT_GT(second.bottom - second.top, 150);
    // Away from the second command, every pixel is as it was before any highlight.
    long changed = 0;
    for (long y = 0; y < h; ++y)
        for (long x = second.right + 2; x < w; ++x) {
            const MivoTestBgra now = Mivo_TestPixelAt(s, x, y), was = before[size_t(y * w + x)];
            changed += (now.r != was.r || now.g != was.g || now.b != was.b) ? 1 : 0;
        }
    EXPECT_EQ(changed, 0);
    preview.HighlightCommand(nullptr);  // nothing
    EXPECT_EQ(RedBox(s, w, h).left, second.left);

    // Shrinking keeps the larger surfaces; grid and objects follow the smaller size.
    view->resize(120, 100);
    preview.Relayout();
    EXPECT_EQ(preview.GetSurfaceWidth(), 120);
    EXPECT_EQ(s.GetWidth(), 240);
}

TEST(PreviewControls, PerspectiveMapAgreesWithOpenCv)
{
    struct Case {
        const char* name;
        double left, top, width, height;
        double corners[8];
    };
    const Case cases[] = {
        {"box onto itself", 0, 0, 192, 96, {0, 0, 192, 0, 192, 96, 0, 96}},
        {"keystone", 96, 48, 192, 96, {20, 10, 180, 30, 200, 170, 5, 150}},
        {"leaning quadrilateral", -50, 10, 100, 300, {40, 0, 260, 60, 230, 220, 10, 180}},
    };
    for (const Case& k : cases) {
        double m[9];
        CQV_MivoControlObjectPerspectivePreview::ComputePerspective(k.left, k.top, k.width, k.height, k.corners, m);
        std::ostringstream cmd;
        cmd << "/usr/bin/python3 -c 'import cv2, numpy as np\n"
            << "s = np.float32([[" << k.left << "," << k.top << "],[" << k.left + k.width << "," << k.top << "],["
            << k.left + k.width << "," << k.top + k.height << "],[" << k.left << "," << k.top + k.height << "]])\n"
            << "d = np.float32([";
        for (int i = 0; i < 4; ++i)
            cmd << (i ? "," : "") << "[" << k.corners[2 * i] << "," << k.corners[2 * i + 1] << "]";
        cmd << "])\nprint(\" \".join(repr(float(v)) for v in cv2.getPerspectiveTransform(s, d).flatten()))'";
        std::string out;
        ASSERT_EQ(mivora_test::RunAndRead(cmd.str(), out), 0) << k.name << ": " << out;
        std::istringstream in(out);
        double cv[9];
        for (double& v : cv)
            ASSERT_TRUE(bool(in >> v)) << k.name << ": " << out;
        // OpenCV maps column vectors (M p); this map takes row vectors (p M), scaled alike.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m[3 * r + c] / m[8], cv[3 * c + r] / cv[8], 1e-6) << k.name << " [" << r << "," << c << "]";
    }
}

TEST(PreviewControls, PerspectiveCornersStartOnTheDrawnObjects)
{
    CQV_MivoControlObjectPerspectivePreview preview;
    auto view = BoundView("CQVNS_MivoObjectPreviewNSView", preview, 300, 200);
    ASSERT_NE(view, nullptr);
    auto design = RedSquareInches(1, 1, 2, 1);
    const std::vector<CQV_MivoObject*> objects{design.get()};
    preview.SetObjects(&objects, 0);
    // 2 x 1 inches into (15, 15)-(285, 185): 270 x 135 pixels from (15, 32.5).
    const double expected[8] = {15, 32.5, 285, 32.5, 285, 167.5, 15, 167.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(preview.GetCorner(i).x, expected[2 * i], 1e-6) << i;
        EXPECT_NEAR(preview.GetCorner(i).y, expected[2 * i + 1], 1e-6) << i;
        EXPECT_EQ(preview.GetHandle(i).Width(), 8);
    }
    // With the corners on the box the map sends the box onto them.
    double m[9];
    preview.GetPerspective(m);
    const double x = 3 * 96.0, y = 2 * 96.0;  // the box's bottom-right, in units
    const double wq = x * m[2] + y * m[5] + m[8];
    EXPECT_NEAR((x * m[0] + y * m[3] + m[6]) / wq, 285, 1e-6);
    EXPECT_NEAR((x * m[1] + y * m[4] + m[7]) / wq, 167.5, 1e-6);
}

// A design dragged onto a quadrilateral: its corners land on the corners and its
// centre where OpenCV's own map of the box onto them puts it.
TEST(PreviewControls, PerspectiveMovesTheObjectsOntoTheQuadrilateral)
{
    CQV_MivoControlObjectPerspectivePreview preview;
    auto view = BoundView("CQVNS_MivoObjectPreviewNSView", preview, 300, 200);
    ASSERT_NE(view, nullptr);
    const double l = 96, t = 96, r = 3 * 96.0, b = 2 * 96.0, cx = (l + r) / 2, cy = (t + b) / 2;
    // The outline, and the centre as the start of a second sub-path.
    auto design = Mivo_TestPolylines({{{l, t}, {r, t}, {r, b}, {l, b}}, {{cx, cy}, {l, t}}}, false);
    design->RefreshTransform(0);
    const std::vector<CQV_MivoObject*> objects{design.get()};
    preview.SetObjects(&objects, 0);
    const double quad[8] = {40, 20, 260, 50, 230, 180, 20, 150};
    for (int i = 0; i < 4; ++i)
        preview.SetCorner(i, quad[2 * i], quad[2 * i + 1]);

    // Without a list nothing moves.
    preview.ApplyPerspective(nullptr);
    EXPECT_DOUBLE_EQ(design->m_PathList.GetSubPath(0)->m_Points[2]->x, r);
    preview.ApplyPerspective(&objects);

    std::ostringstream cmd;
    cmd << "/usr/bin/python3 -c 'import cv2, numpy as np\n"
        << "s = np.float32([[" << l << "," << t << "],[" << r << "," << t << "],[" << r << "," << b << "],[" << l
        << "," << b << "]])\n"
        << "d = np.float32([";
    for (int i = 0; i < 4; ++i)
        cmd << (i ? "," : "") << "[" << quad[2 * i] << "," << quad[2 * i + 1] << "]";
    cmd << "])\np = cv2.perspectiveTransform(np.float64([[[" << cx << "," << cy
        << "]]]), cv2.getPerspectiveTransform(s, d).astype(np.float64))\nprint(repr(float(p[0][0][0])), "
           "repr(float(p[0][0][1])))'";
    std::string out;
    ASSERT_EQ(mivora_test::RunAndRead(cmd.str(), out), 0) << out;
    std::istringstream in(out);
    double ox = 0, oy = 0;
    ASSERT_TRUE(bool(in >> ox >> oy)) << out;

    const CQV_MivoSubPath* outline = design->m_PathList.GetSubPath(0);
    const CQV_MivoSubPath* centre = design->m_PathList.GetSubPath(1);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(outline->m_Points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline->m_Points[i]->x, quad[2 * i], 1e-6) << i;
        EXPECT_NEAR(outline->m_Points[i]->y, quad[2 * i + 1], 1e-6) << i;
        // Saved positions stay, so the next map starts from the design as it was.
        EXPECT_NEAR(outline->m_Points[i]->savedX, i == 0 || i == 3 ? l : r, 1e-9);
    }
    EXPECT_NEAR(centre->m_Points[0]->x, ox, 1e-3);
    EXPECT_NEAR(centre->m_Points[0]->y, oy, 1e-3);
    EXPECT_NEAR(design->m_Bounds.left, 20, 1);
    EXPECT_NEAR(design->m_Bounds.bottom, 180, 1);

    // Mapping the caller's list again from the saved positions lands in the same place.
    preview.ApplyPerspectiveToList();
    EXPECT_NEAR(outline->m_Points[2]->x, quad[4], 1e-6);
    EXPECT_NEAR(outline->m_Points[2]->y, quad[5], 1e-6);
}

// Every preview kind in one window from a layout, for a look at what users see.
TEST(PreviewControls, EveryKindInATestWindowShot)
{
    QV_TestQtApp();
    QV_RegisterPreviewViews();
    std::unique_ptr<QWidget> window(QV_LoadUiFile(std::string(MIVORA_TEST_DATA) + "/MivoPreviewKinds.ui", nullptr));
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    auto child = [&](const char* name) { return window->findChild<QWidget*>(name); };

    auto a = RedSquareInches(0, 0, 2, 1);
    auto b = RedSquareInches(2.5, 0.5, 1, 2);
    b->m_FillColor = CQV_Color(0x00A000u);
    b->m_StrokeColor = CQV_Color(0x004000u);
    const std::vector<CQV_MivoObject*> objects{a.get(), b.get()};

    CQV_MivoControlPreview picture;
    ASSERT_TRUE(picture.Attach(child("uImg")));
    picture.OnCreate(0, 0, 0);
    CQV_MivoGfxContext rendering;
    FillPicture(rendering, 160, 120, 0xFFE0C0);
    rendering.AddCircle(80, 60, 40);
    rendering.SetColor(0x0000FF);
    rendering.Fill();
    picture.ShowImage(rendering);

    CQV_MivoControlObjectPreview object;
    ASSERT_TRUE(object.Attach(child("uObj")));
    object.OnCreate(0, 0, 0);
    object.Draw(nullptr, 0);
    object.Draw(&objects, 3);

    CQV_MivoControlObjectPathPreview path;
    ASSERT_TRUE(path.Attach(child("uPth")));
    path.OnCreate(0, 0, 0);
    path.SetObjects(&objects);
    const CQV_MivoPathCommandLine edge(0, 96, 192, 96);
    path.HighlightCommand(&edge);

    CQV_MivoControlObjectPerspectivePreview perspective;
    ASSERT_TRUE(perspective.Attach(child("uPsp")));
    perspective.OnCreate(0, 0, 0);
    perspective.SetObjects(&objects, 3);

    CQV_ControlScrollView scroll;
    CQV_MivoControlObjectPreviewScrollable scrollable;
    ASSERT_TRUE(scroll.Attach(child("vScr")));
    scroll.SetOwnsImpl();
    ASSERT_TRUE(scrollable.Attach(child("uScr")));
    scroll.SetContent(&scrollable);
    scrollable.AttachToScrollView(&scroll);
    scrollable.OnCreate(0, 0, 0);
    scrollable.Render();
    scrollable.SetObjects(&objects, CQV_MivoControlObjectPreviewScrollable::kFlagGrid);

    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    // Kept in the working folder for a look.
    shot.save("MivoPreviewKinds.png");
    auto isRedAt = [&](QWidget* w, int x, int y) {
        const QColor c = shot.pixelColor(w->mapTo(window.get(), QPoint(x, y)));
        return c.red() > 200 && c.green() < 90 && c.blue() < 90;
    };
    EXPECT_TRUE(isRedAt(child("uImg"), child("uImg")->width() / 2, child("uImg")->height() / 2));
    // The middle of the red design through the object preview's fit.
    long vx = 0, vy = 0;
    object.GetList().DocumentToView(1, 0.5, &vx, &vy);
    EXPECT_TRUE(isRedAt(child("uObj"), int(vx), int(vy)));
}
