#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestResourceFolder.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

namespace {

class CutPrevTestCutter : public CQV_MivoCutter {
public:
    explicit CutPrevTestCutter(int32_t kind) : m_Settings(this, "Only")
    {
        m_Kind = kind;
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 3; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

class CutPrevTestDevice : public CQV_MivoDevice {
public:
    explicit CutPrevTestDevice(CQV_MivoCutter* pCutter) { BindCutter(pCutter); }
    void GetHeadPosition(double* x, double* y) override
    {
        *x = m_HeadFirst;
        *y = m_HeadSecond;
    }
    double m_HeadFirst = 0, m_HeadSecond = 0;
};

// The frame pictures are read on a worker the first time a preview asks: a test that
// looks at a frame waits for them, before any test changes the resource folder.
void WaitForFramePictures()
{
    for (int i = 0; i < 1000 && !CQV_MivoControlCutPreview_Cutter::PicturesReady(); ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    QApplication::processEvents();
    ASSERT_TRUE(CQV_MivoControlCutPreview_Cutter::PicturesReady());
}

// A preview in a view of its own, as a cut window holds it.
struct CutPrevHost {
    explicit CutPrevHost(int32_t kind = 1, int size = 600, bool waitForPictures = true) : cutter(kind), device(&cutter)
    {
        if (waitForPictures)
            WaitForFramePictures();
        document.SetMatSize(12, 12);
        view = new CQVNS_PaintedView(&window);
        window.resize(size, size);
        view->setGeometry(0, 0, size, size);
        window.show();
        QApplication::processEvents();
        preview = std::make_unique<CQV_MivoControlCutPreview>(&document, &scroll);
        preview->InitForCutter(&cutter);
        EXPECT_TRUE(preview->Attach(static_cast<QWidget*>(view)));
        preview->SetOwnsImpl();
        preview->OnCreate(0, 0, 0);
        data.SetJobList(&jobs);
        data.SetDevice(&device);
    }
    // An inch-unit rectangle on the mat, owned here and shown in the preview.
    CQV_MivoObjectShape* AddRect(double l, double t, double r, double b, bool selected = false)
    {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        shape->m_PathList.AddRect(CQV_Rect<double>(96 * l, 96 * t, 96 * r, 96 * b));
        shape->UpdateBounds();
        shape->SetSelected(selected, false);
        data.AddObject(shape.get());
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
    void Show(int zoomKind = CQV_MivoControlCutPreview::kZoomFit)
    {
        preview->SetData(&data, false);
        preview->Zoom(zoomKind, 0, 0.1);
        Refresh();
    }
    // Draws again, first without the objects for the baseline.
    void Refresh()
    {
        const std::vector<CQV_MivoObject*> objects = data.GetObjects();
        data.Clear();
        preview->Update(0);
        baseline = Grab();
        data.GetObjects() = objects;
        preview->Update(0);
    }
    QImage Grab()
    {
        QApplication::processEvents();
        return view->grab().toImage();
    }
    // The pixel box of what the job adds to the picture: the pixels that differ from
    // the same preview drawn without objects.
    QRect InkBox(const QImage& image, const QRect& within) const
    {
        QRect box;
        for (int y = std::max(0, within.top()); y <= std::min(image.height() - 1, within.bottom()); ++y)
            for (int x = std::max(0, within.left()); x <= std::min(image.width() - 1, within.right()); ++x)
                if (image.pixel(x, y) != baseline.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // The pixel box of a colour family: the red of the head marker, the black of labels.
    static QRect ColourBox(const QImage& image, const QRect& within, bool dark)
    {
        QRect box;
        for (int y = std::max(0, within.top()); y <= std::min(image.height() - 1, within.bottom()); ++y)
            for (int x = std::max(0, within.left()); x <= std::min(image.width() - 1, within.right()); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool ink = dark ? c.red() < 0x60 && c.green() < 0x60 && c.blue() < 0x60
                                      : c.red() > c.green() + 60 && c.red() > c.blue() + 60;
                if (ink)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }
    // The view pixel of a mat point.
    QPoint At(double x, double y) const
    {
        double vx = 0, vy = 0;
        preview->MatToView(x, y, &vx, &vy);
        return QPoint(int(std::floor(vx)), int(std::floor(vy)));
    }

    bool app = QV_TestQtApp() != nullptr;  // before any widget
    QWidget window;
    CQVNS_PaintedView* view = nullptr;
    CQV_MivoData document{nullptr};
    CQV_MivoControlCutPreviewScrollView scroll;
    CutPrevTestCutter cutter;
    CutPrevTestDevice device;
    CUT_JOB_LIST jobs;
    CQV_MivoControlCutPreviewData data;
    std::unique_ptr<CQV_MivoControlCutPreview> preview;
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> shapes;
    QImage baseline;
};

struct CutPrevPoints {
    void On(CQV_Point<double> p) { got.push_back(p); }
    std::vector<CQV_Point<double> > got;
};

} // namespace

TEST(MivoControlCutPreview, TheMatFitsTheViewAndIsDrawnWhereItIsLaidOut)
{
    CutPrevHost host;
    host.Show();
    EXPECT_NEAR(host.preview->GetZoom(), (600.0 - 10 - 20) / 1152.0 - 0.02, 1e-9);
    const QImage image = host.Grab();
    ASSERT_EQ(image.size(), QSize(600, 600));
    const CQV_Rect<long>& mat = host.preview->GetMatRect();
    EXPECT_EQ(mat.Width(), 1152);
    EXPECT_EQ(mat.Height(), 1152);
    // The white mat's pixels run from the laid-out corner over the scaled extent.
    const double s = host.preview->GetZoom();
    const int left = int(20 - host.preview->GetScrollX() + s * mat.left);
    const int top = int(20 - host.preview->GetScrollY() + s * mat.top);
    const int right = int(std::ceil(20 - host.preview->GetScrollX() + s * mat.right)) - 1;
    const int bottom = int(std::ceil(20 - host.preview->GetScrollY() + s * mat.bottom)) - 1;
    EXPECT_EQ(image.pixelColor(left + 1, top + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(right - 1, bottom - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(right + 2, bottom - 20), QColor(0x77, 0x77, 0x77));
    EXPECT_EQ(image.pixelColor(right - 20, bottom + 2), QColor(0x77, 0x77, 0x77));
}

TEST(MivoControlCutPreview, ZoomTable)
{
    const struct {
        const char* name;
        int kind;
        int times;
        double start;
        double expect;
    } cases[] = {
        {"zoom out stops at 0.1", CQV_MivoControlCutPreview::kZoomOut, 6, 0.35, 0.1},
        {"zoom in adds", CQV_MivoControlCutPreview::kZoomIn, 2, 0.35, 0.55},
        {"fit the job without bounds", CQV_MivoControlCutPreview::kZoomSelection, 1, 0.35, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevHost host;
        host.Show();
        // From the fitted 0.475 to the start.
        host.preview->Zoom(CQV_MivoControlCutPreview::kZoomOut, 0, host.preview->GetZoom() - c.start);
        EXPECT_NEAR(host.preview->GetZoom(), c.start, 1e-9);
        for (int i = 0; i < c.times; ++i)
            host.preview->Zoom(c.kind, 0, 0.1);
        EXPECT_NEAR(host.preview->GetZoom(), c.expect, 1e-9);
    }
}

TEST(MivoControlCutPreview, JobPlacementTable)
{
    const struct {
        const char* name;
        double l, t, r, b;
        int cutMode;
        bool mirrorH, mirrorV;
        double expectL, expectT, expectR, expectB;  // inches on the mat
    } cases[] = {
        {"as placed", 8, 1, 10, 2, 0, false, false, 8, 1, 10, 2},
        {"origin, corner 3: two inches right", 8, 1, 10, 2, 1, false, false, 10, 11, 12, 12},
        {"origin, wider than the mat: not left", 0.5, 1, 14, 2, 1, false, false, 0.5, 11, 14, 12},
        {"mirrored left-right keeps the box", 2, 1, 5, 3, 0, true, false, 2, 1, 5, 3},
        {"mirrored both ways keeps the box", 2, 1, 5, 3, 0, true, true, 2, 1, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevHost host;
        host.cutter.m_Settings.m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(c.cutMode);
        // Left-right mirroring is only visible on a job that is not symmetrical.
        host.AddRect(c.l + 1, c.t + 0.75, c.r, c.b);
        host.AddRect(c.l, c.t, c.l + 0.5, c.t + 0.5);
        host.data.SetMirrorHorizontal(c.mirrorH);
        host.data.SetMirrorVertical(c.mirrorV);
        host.Show();
        const QImage image = host.Grab();
        if (const char* shots = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromStdString(std::string(shots) + "/cut_preview_placement.png"));
        const QRect box = host.InkBox(image, QRect(17, 17, 583, 583));
        const QPoint tl = host.At(std::max(0.0, c.expectL), c.expectT);
        const QPoint br = host.At(std::min(12.0, c.expectR), c.expectB);
        EXPECT_NEAR(box.left(), tl.x(), 2);
        EXPECT_NEAR(box.top(), tl.y(), 2);
        EXPECT_NEAR(box.bottom(), br.y(), 2);
        if (c.expectR <= 12) {
            EXPECT_NEAR(box.right(), br.x(), 2);
        }
        // The small square sits in the corner the mirrors put it in.
        const double cx = c.mirrorH ? c.expectR - 0.25 : c.expectL + 0.25;
        const double cy = c.mirrorV ? c.expectB - 0.25 : c.expectT + 0.25;
        if (cx > 0 && cx < 12 && c.cutMode == 0) {
            const QPoint inner = host.At(cx, cy);
            EXPECT_NE(host.InkBox(image, QRect(inner.x() - 3, inner.y() - 3, 7, 7)), QRect());
        }
    }
}

TEST(MivoControlCutPreview, CopiesGridShowsEveryCopySpacedByExtentAndGap)
{
    CutPrevHost host;
    host.cutter.m_Settings.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    host.preview->SetCorner(0);
    host.jobs.m_bCopies = true;
    host.jobs.m_fCopiesAreaX = 12;
    host.jobs.m_fCopiesAreaY = 12;
    host.jobs.m_nCopiesX = 2;  // columns
    host.jobs.m_nCopiesY = 3;  // rows
    host.jobs.m_fCopiesSpacingX = 0.5;
    host.jobs.m_fCopiesSpacingY = 0.25;
    host.AddRect(1, 1, 3, 2);
    host.Show();
    const QImage image = host.Grab();
    // Each copy's centre is inked, the gaps between them are not.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            const double x = 1 + col * 2.5, y = 1 + row * 1.25;
            const QPoint a = host.At(x, y), b = host.At(x + 2, y + 1);
            EXPECT_NE(host.InkBox(image, QRect(a.x() - 2, a.y() - 2, 5, 5)), QRect());
            EXPECT_NE(host.InkBox(image, QRect(b.x() - 2, b.y() - 2, 5, 5)), QRect());
            const QPoint gap = host.At(x + 2.25, y + 0.5);
            EXPECT_EQ(image.pixelColor(gap), QColor(Qt::white));
        }
    const QRect box = host.InkBox(image, QRect(17, 17, 583, 583));
    EXPECT_NEAR(box.right(), host.At(5.5, 0).x(), 2);
    EXPECT_NEAR(box.bottom(), host.At(0, 4.5).y(), 2);
}

TEST(MivoControlCutPreview, CutSelectionShowsOnlyTheSelectedObjects)
{
    CutPrevHost host;
    host.AddRect(1, 1, 2, 2, true);
    host.AddRect(5, 5, 6, 6, false);
    host.data.SetSelectionOnly(true);
    host.Show();
    const QImage image = host.Grab();
    const QPoint on = host.At(1, 1.5), off = host.At(5, 5.5);
    EXPECT_NE(host.InkBox(image, QRect(on.x() - 2, on.y() - 2, 5, 5)), QRect());
    EXPECT_EQ(host.InkBox(image, QRect(off.x() - 2, off.y() - 2, 5, 5)), QRect());
}

TEST(MivoControlCutPreview, DragPansOnlyPastFivePixels)
{
    const struct {
        const char* name;
        int dx, dy;
        bool pans;
    } cases[] = {
        {"5 both ways", 5, 5, false},
        {"6 across", 6, 0, true},
        {"6 down", 0, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevHost host;
        host.Show();
        host.preview->Zoom(CQV_MivoControlCutPreview::kZoomIn, 0, 1.0);  // room to pan
        const int64_t x0 = host.preview->GetScrollX(), y0 = host.preview->GetScrollY();
        host.preview->OnMouseDown(200, 200, 0);
        host.preview->OnMouseDragged(200 - c.dx, 200 - c.dy, 0);
        host.preview->OnMouseUp(200 - c.dx, 200 - c.dy, 0);
        const bool moved = host.preview->GetScrollX() != x0 || host.preview->GetScrollY() != y0;
        EXPECT_EQ(moved, c.pans);
        if (c.pans) {
            EXPECT_EQ(host.preview->GetScrollX(), x0 + c.dx);
            EXPECT_EQ(host.preview->GetScrollY(), y0 + c.dy);
        }
    }
}

TEST(MivoControlCutPreview, TargetClickOnTheMatCornerReportsOrigin)
{
    CutPrevHost host;
    host.Show();
    host.preview->SetMode(CQV_MivoControlCutPreview::kModeTarget);
    CutPrevPoints points;
    host.preview->m_eventPoint.AddHandler(QV_NewDelegate(&points, &CutPrevPoints::On));
    const std::vector<CQV_Point<double> >& got = points.got;
    const QPoint corner = host.At(0, 0);
    host.preview->OnMouseDown(corner.x(), corner.y(), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].x, 0.0, 1.0 / 96 / host.preview->GetZoom() + 1e-9);
    EXPECT_NEAR(got[0].y, 0.0, 1.0 / 96 / host.preview->GetZoom() + 1e-9);
}

// Data without a device or job list crashed the render; now the objects are drawn
// and nothing else is read through them.
TEST(MivoControlCutPreview, DataWithoutDeviceOrJobListStillDrawsTheObjects)
{
    for (int mode : {CQV_MivoControlCutPreview::kModeObjects, CQV_MivoControlCutPreview::kModeTarget}) {
        SCOPED_TRACE(mode);
        CutPrevHost host;
        host.cutter.m_Settings.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
        host.AddRect(2, 2, 3, 3);
        host.data.SetJobList(nullptr);
        host.data.SetDevice(nullptr);
        host.preview->SetMode(mode);
        host.Show();
        const QImage image = host.Grab();
        const QRect box = host.InkBox(image, QRect(17, 17, 583, 583));
        if (mode == CQV_MivoControlCutPreview::kModeObjects) {
            // Not shifted to the origin corner.
            EXPECT_NEAR(box.left(), host.At(2, 2).x(), 2);
            EXPECT_NEAR(box.top(), host.At(2, 2).y(), 2);
        } else {
            EXPECT_EQ(CutPrevHost::ColourBox(image, QRect(17, 17, 583, 583), false), QRect());  // no head marker
        }
    }
}

TEST(MivoControlCutPreview, EdgeArrowsByMatExtent)
{
    const struct {
        int64_t pixels;
        int64_t arrows;
    } cases[] = {{17, 0}, {18, 1}, {35, 1}, {36, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CQV_MivoControlCutPreview::ArrowCount(c.pixels), c.arrows) << c.pixels;
    // On the picture: a one-inch mat of a kind with bottom arrows, at 17 and 36 pixels.
    for (const auto& c : {cases[0], cases[3]}) {
        SCOPED_TRACE(c.pixels);
        CutPrevHost host(18);
        host.document.SetMatSize(1, 1);
        host.preview->Update(CQV_MivoControlCutPreview::kUpdateFit);
        host.Show();
        host.preview->Zoom(CQV_MivoControlCutPreview::kZoomOut, 0, host.preview->GetZoom() - (c.pixels + 0.5) / 96);
        const QImage image = host.Grab();
        if (const char* shots = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromStdString(std::string(shots) + "/cut_preview_arrows_" + std::to_string(c.pixels) +
                                              ".png"));
        // Each arrow is a run of columns holding its fill colour.
        std::vector<bool> column(image.width(), false);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(0x1E, 0x55, 0x98))
                    column[x] = true;
        int64_t runs = 0;
        for (int x = 0; x < image.width(); ++x)
            runs += column[x] && (x == 0 || !column[x - 1]);
        EXPECT_EQ(runs, c.arrows);
    }
}

TEST(MivoControlCutPreview, RulersLabelTheDisplayUnits)
{
    const struct {
        const char* name;
        int32_t units;
        std::vector<std::string> first, last;
        size_t count;
    } cases[] = {
        {"inches", 0, {"0", "1", "2"}, {"12"}, 13},
        {"millimetres", 1, {"0", "10", "20"}, {"300"}, 31},
        {"centimetres", 2, {"0", "1", "2"}, {"30"}, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevHost host;
        host.document.SetUnits(c.units);
        host.Show();
        for (bool top : {true, false}) {
            std::vector<std::pair<double, std::string> > ticks;
            host.preview->GetRulerTicks(top, ticks);
            ASSERT_EQ(ticks.size(), c.count);
            for (size_t i = 0; i < c.first.size(); ++i)
                EXPECT_EQ(ticks[i].second, c.first[i]);
            EXPECT_EQ(ticks.back().second, c.last[0]);
            // Tick 0 sits on the mat's edge.
            const QPoint corner = host.At(0, 0);
            EXPECT_NEAR(ticks[0].first, top ? corner.x() : corner.y(), 1.0);
        }
        // Labels are drawn in black on the top band.
        const QImage image = host.Grab();
        const QRect ink = CutPrevHost::ColourBox(image, QRect(20, 0, 560, 10), true);
        EXPECT_NE(ink, QRect());
    }
}

// The first preview of a process opens at once with the mat alone while a worker reads
// the frame pictures, and shows its frame, placed as always, once they are read.
TEST(MivoControlCutPreview, FirstFrameShowsOnceItsPicturesAreReadOnAWorker)
{
    WaitForFramePictures();
    ASSERT_TRUE(CQV_MivoControlCutPreview_Cutter::ForgetPictures());
    CutPrevHost host(59, 600, false);
    EXPECT_EQ(host.preview->GetFrame(), nullptr);
    EXPECT_EQ(host.preview->GetFrameLeft(), 0);
    for (int i = 0; i < 1000 && !host.preview->GetFrame(); ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    ASSERT_NE(host.preview->GetFrame(), nullptr);
    EXPECT_NEAR(host.preview->GetFrameLeft(), 2 + 2.5, 1e-6);
    EXPECT_NEAR(host.preview->GetFrameTop(), 2.5, 1e-6);
    EXPECT_EQ(host.preview->GetMatRect().left, long(96 * 4.5));
}

// The Karto 2 preview: the mat inside the shipped frame, the bed under the mat,
// the carriage over the job, and the fit that takes in the whole frame.
TEST(MivoControlCutPreview, Karto2MatSitsInsideItsFrame)
{
    CutPrevHost host(59);
    CQV_MivoControlCutPreview_Cutter* frame = host.preview->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(host.preview->GetFrameLeft(), frame->m_fLeftWidth, 1e-9);
    EXPECT_NEAR(host.preview->GetFrameTop(), frame->m_fTopHeight, 1e-9);
    EXPECT_NEAR(host.preview->GetFrameLeft(), 2 + 2.5, 1e-6);  // the shipped left side is 2 inches wide
    EXPECT_NEAR(host.preview->GetFrameTop(), 2.5, 1e-6);
    const CQV_Rect<long>& mat = host.preview->GetMatRect();
    EXPECT_EQ(mat.left, long(96 * 4.5));
    EXPECT_EQ(mat.top, long(96 * 2.5));
    // A fixture job: a square on the mat and a strip that runs up under the carriage.
    host.AddRect(1, 1, 4, 4);
    host.AddRect(6, -2, 8, 3);
    host.Show(CQV_MivoControlCutPreview::kZoomFrame);
    const double A = 600 - 10 - 20, V = 600 - 10 - 20;
    const double expect = std::min(A / (96 * frame->GetTotalWidth()), V / (1152 + 96 * frame->GetTotalHeight()));
    EXPECT_NEAR(host.preview->GetZoom(), expect, 1e-9);
    int64_t cw = 0, ch = 0;
    host.preview->GetContentSize(&cw, &ch);
    const double k = 96 * host.preview->GetZoom();
    EXPECT_EQ(cw, int64_t(frame->GetTotalWidth() * k + 20));
    const QImage image = host.Grab();
    if (const char* shots = std::getenv("MIVORA_TEST_SHOTS"))
        image.save(QString::fromStdString(std::string(shots) + "/cut_preview_karto2_frame.png"));
    // In the 2.5-inch gap left of the mat the bed shows, not the canvas.
    const QPoint gap = host.At(-1.2, 6);
    EXPECT_EQ(image.pixelColor(gap), QColor(0x3b, 0x40, 0x47));
    // The mat covers the bed; the square is drawn on the mat.
    EXPECT_EQ(image.pixelColor(host.At(10, 10)), QColor(Qt::white));
    EXPECT_NE(host.InkBox(image, QRect(host.At(1, 1), host.At(4, 4))), QRect());
    // The strip shows in its own colour on the mat; under the carriage the bar drawn
    // over it hides that colour.
    const QColor onMat = image.pixelColor(host.At(7, 2));
    EXPECT_EQ(onMat, image.pixelColor(host.At(7, 0.5)));
    EXPECT_NE(onMat, QColor(Qt::white));
    EXPECT_NE(image.pixelColor(host.At(7, -1)), onMat);
}

// The roll cutter: the carriage at the far end of the material (its origin corner is
// 3), the mat starting half an inch inside the bar.
TEST(MivoControlCutPreview, RollCutterFrameAroundTheMaterial)
{
    CutPrevHost host(18);
    CQV_MivoControlCutPreview_Cutter* frame = host.preview->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(host.preview->GetFrameLeft(), 3 + 0.5, 1e-6);  // the shipped side is 3 inches wide
    EXPECT_NEAR(host.preview->GetFrameTop(), 0, 1e-6);
    EXPECT_NEAR(frame->GetTotalWidth(), 3 + 13 + 3, 1e-6);  // 12 inches of material: a 13-inch body
    host.AddRect(2, 2, 6, 5);
    host.Show(CQV_MivoControlCutPreview::kZoomFrame);
    const QImage image = host.Grab();
    if (const char* shots = std::getenv("MIVORA_TEST_SHOTS"))
        image.save(QString::fromStdString(std::string(shots) + "/cut_preview_roll_frame.png"));
    EXPECT_EQ(image.pixelColor(host.At(6, 6)), QColor(Qt::white));
    // Beyond the mat's far end the bed lies under the carriage.
    EXPECT_NE(image.pixelColor(host.At(6, 13)), QColor(0x77, 0x77, 0x77));
}

// A frame whose pictures are missing or damaged is dropped: the preview shows the
// mat alone at the content origin and still draws the job.
TEST(MivoControlCutPreview, FrameWithoutItsPicturesLeavesTheMatAlone)
{
    const struct {
        const char* name;
        int32_t kind;
        const char* broken;  // the piece taken out or cut off
        bool cutOff;
    } cases[] = {
        {"Karto 2 without its top", 59, "karto2_top.svg", false},
        {"Karto 2 with its left cut off", 59, "karto2_left.svg", true},
        {"roll cutter without buttons", 18, "uscutter_buttons.svg", false},
        {"roll cutter with its bed cut off", 18, "uscutter_bottom.svg", true},
    };
    const std::string source = std::string(MIVORA_SOURCE_DIR) + "/resources/";
    WaitForFramePictures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        for (const char* piece : {"karto2_left.svg", "karto2_right.svg", "karto2_top.svg", "karto2_bottom.svg",
                                  "uscutter_left.svg", "uscutter_right.svg", "uscutter_top.svg",
                                  "uscutter_bottom.svg", "uscutter_buttons.svg"}) {
            const std::string text = mivora_test::TempDir::Read(source + piece);
            if (std::string(piece) != c.broken)
                dir.Write(piece, text);
            else if (c.cutOff)
                dir.Write(piece, text.substr(0, text.size() / 2));
        }
        mivora_test::ResourceFolderScope scope(dir.path);
        CutPrevHost host(c.kind);
        EXPECT_EQ(host.preview->GetFrame(), nullptr);
        EXPECT_EQ(host.preview->GetFrameLeft(), 0);
        EXPECT_EQ(host.preview->GetFrameTop(), 0);
        EXPECT_EQ(host.preview->GetMatRect().left, 0);
        host.AddRect(1, 1, 3, 3);
        host.Show();
        host.preview->Zoom(CQV_MivoControlCutPreview::kZoomFrame, 0, 0.1);
        EXPECT_NEAR(host.preview->GetZoom(), (600.0 - 10 - 20) / 1152.0 - 0.02, 1e-9);
        host.Refresh();
        const QImage image = host.Grab();
        EXPECT_EQ(image.pixelColor(host.At(6, 6)), QColor(Qt::white));
        EXPECT_NE(host.InkBox(image, QRect(host.At(1, 1), host.At(3, 3))), QRect());
    }
}

// The pictures of the preview's buttons and of the cut layer are in the bundle.
TEST(MivoControlCutPreview, ButtonPicturesAreInTheBundle)
{
    QV_TestQtApp();
    for (const char* name : {"zoomin.icns", "zoomout.icns", "zoomselect.icns", "zoomfit.icns", "targetmode.icns",
                             "layer_cut.icns"})
        EXPECT_FALSE(QV_BundleIcon(name).isNull()) << name;
}
