// A shape whose outline lies over itself thousands of times (a star of long spikes)
// on the mat of the running program: cairo takes seconds to minutes to stroke, fill or
// dash it at once, so the outline or fill is drawn on a worker while the window goes on
// answering, and the mat then shows it as one stroke or fill of the shape draws it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace main_window_heavy_stroke {

// The ring between the star's two radii (0.4 and 2 inches) at zoom 1, in pixels.
constexpr double kRingPixels = 3.14159 * (2.0 * 2.0 - 0.4 * 0.4) * 96 * 96;
// The disc inside the inner radius.
constexpr double kDiscPixels = 3.14159 * 0.4 * 0.4 * 96 * 96;

class MainWindowHeavyStroke : public mivora_test::RunningAppTest {
protected:
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    // The window's timer ticking on the UI thread from now on.
    struct WindowTicks {
        WindowTicks()
        {
            QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
            timer.start(10);
        }
        int Stop()
        {
            timer.stop();
            return count;
        }
        int count = 0;
        QTimer timer;
    };
    // The shape on the page of a new project, once the mat's workers have painted it.
    bool OnANewProjectOnceTheMatShowsIt(CQV_MivoObjectShape* shape)
    {
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        if (!page) {
            delete shape;
            return false;
        }
        page->AddObject(shape, 1, nullptr);
        m_pWorkspace->UpdateMatView(0);
        return mivora_test::PumpUntil([&] { return Mat()->GetPendingStrokeCount() == 0; }, 120000);
    }
    // Pixels of the objects layer whose colour differs by more than a quarter in a channel.
    static size_t DifferentPixels(cairo_surface_t* a, cairo_surface_t* b)
    {
        cairo_surface_flush(a);
        cairo_surface_flush(b);
        const int w = std::min(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
        const int h = std::min(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
        const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
        const unsigned char* pa = cairo_image_surface_get_data(a);
        const unsigned char* pb = cairo_image_surface_get_data(b);
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(int(pa[y * sa + x * 4 + c]) - int(pb[y * sb + x * 4 + c])) > 64) {
                        ++n;
                        break;
                    }
        return n;
    }
};

TEST_F(MainWindowHeavyStroke, TheOutlineIsDrawnOnAWorkerAsOneStrokeDrawsIt)
{
    struct Case {
        const char* name;
        int points;
        bool compare;  // one cairo stroke of it takes well under a second: drawn to compare
        bool slow;     // its pieces take the worker seconds
        size_t paintings;  // sent to workers: the larger one's fill goes too
    };
    const Case cases[] = {{"2,000 spikes", 4000, true, false, 1}, {"100,000 spikes", 200000, false, true, 2}};
    StartRunningApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        CQV_MivoObjectShape* star = opstest::SpikyStar(c.points, 3.5 * 96, 3.0 * 96, 0.4 * 96, 2.0 * 96);
        star->m_PathList.UpdateBounds();
        star->RecomputeBounds();
        star->SetFillType(1);
        star->SetFillColor(CQV_Color(0xE06030u));
        page->AddObject(star, 1, nullptr);
        // The window's timer goes on ticking while the outline is drawn.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        m_pWorkspace->UpdateMatView(0);
        EXPECT_EQ(Mat()->GetPendingStrokeCount(), c.paintings) << "the outline goes to a worker";
        cairo_surface_t* filled = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetObjectsLayer().GetSurface());
        ASSERT_NE(filled, nullptr);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Mat()->GetPendingStrokeCount() == 0; }, 120000));
        timer.stop();
        if (c.slow)
            EXPECT_GT(ticks, 3) << "the window answered while the outline was drawn";
        cairo_surface_t* shown = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetObjectsLayer().GetSurface());
        ASSERT_NE(shown, nullptr);
        // The outline is there: the black lines cover the star's ring where the fill showed.
        EXPECT_GT(DifferentPixels(filled, shown), size_t(0.3 * kRingPixels * Mat()->GetZoom() * Mat()->GetZoom()));
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        cairo_surface_write_to_png(shown, (std::string(folder ? folder : ".") + "/heavy_stroke_" +
                                           std::to_string(c.points) + ".png").c_str());
        if (c.compare) {
            // The fill as the mat drew it, then one stroke of the shape on it.
            cairo_surface_t* drawn = CQV_MivoControlMatUI::CopyImageSurface(filled);
            cairo_t* cr = cairo_create(drawn);
            CQV_MivoGfxContext reference;
            ASSERT_TRUE(reference.Create(cairo_image_surface_get_width(drawn), cairo_image_surface_get_height(drawn),
                                         QV_GFX_KIND_VIEW_ARGB, cr));
            reference.SaveState();
            Mat()->ApplyViewTransform(reference);
            star->Draw(reference, 0x21, nullptr, nullptr);
            reference.RestoreState();
            reference.Release();
            cairo_destroy(cr);
            const size_t differ = DifferentPixels(shown, drawn);
            cairo_surface_destroy(drawn);
            // Where two pieces meet, their antialiased edges add up a little otherwise.
            const CQV_Rect<double> b = star->m_Bounds;
            const double area = (b.right - b.left) * (b.bottom - b.top) * Mat()->GetZoom() * Mat()->GetZoom();
            EXPECT_LT(double(differ), 0.002 * area) << differ << " pixels differ";
        }
        cairo_surface_destroy(filled);
        cairo_surface_destroy(shown);
        // The next case on a page of its own.
        page->m_Selection.Clear();
        page->DeleteLayer(star, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
    }
}

// The fill of a star of many spikes, and its dashed outline, go to a worker as its
// solid outline does, and come out as drawing them at once does.
TEST_F(MainWindowHeavyStroke, TheFillAndTheDashesAreDrawnOnAWorkerAsDrawingThemAtOnceDoes)
{
    struct Case {
        const char* name;
        int points;
        bool dashed;   // else filled and not outlined
        bool compare;  // drawn at once it takes cairo well under a second
        bool slow;     // its pieces take the worker seconds
    };
    const Case cases[] = {{"fill of 20,000 spikes", 40000, false, true, false},
                          {"fill of 100,000 spikes", 200000, false, false, true},
                          {"dashes of 2,000 spikes", 4000, true, true, false},
                          {"dashes of 20,000 spikes", 40000, true, false, true}};
    const double lengths[10] = {3, 2};
    CQV_MivoStroke dashes(lengths);
    StartRunningApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        CQV_MivoObjectShape* star = opstest::FilledSpikyStar(c.points, c.dashed);
        if (c.dashed) {
            star->SetFillType(0);
            star->SetLineStyle(&dashes, false);
        }
        page->AddObject(star, 1, nullptr);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        m_pWorkspace->UpdateMatView(0);
        EXPECT_EQ(Mat()->GetPendingStrokeCount(), 1u) << "the painting goes to a worker";
        cairo_surface_t* before = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetObjectsLayer().GetSurface());
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Mat()->GetPendingStrokeCount() == 0; }, 120000));
        timer.stop();
        if (c.slow)
            EXPECT_GT(ticks, 3) << "the window answered while it was drawn";
        cairo_surface_t* shown = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetObjectsLayer().GetSurface());
        ASSERT_NE(shown, nullptr);
        const double zoom2 = Mat()->GetZoom() * Mat()->GetZoom();
        // The dashes cover the ring; the fill at least the disc inside it.
        EXPECT_GT(DifferentPixels(before, shown), size_t((c.dashed ? 0.3 * kRingPixels : kDiscPixels) * zoom2))
            << "the star is there";
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        cairo_surface_write_to_png(shown, (std::string(folder ? folder : ".") + "/heavy_" +
                                           (c.dashed ? "dashes_" : "fill_") + std::to_string(c.points) + ".png")
                                              .c_str());
        if (c.compare) {
            cairo_surface_t* drawn = CQV_MivoControlMatUI::CopyImageSurface(before);
            cairo_t* cr = cairo_create(drawn);
            CQV_MivoGfxContext reference;
            ASSERT_TRUE(reference.Create(cairo_image_surface_get_width(drawn), cairo_image_surface_get_height(drawn),
                                         QV_GFX_KIND_VIEW_ARGB, cr));
            reference.SaveState();
            Mat()->ApplyViewTransform(reference);
            // As the mat draws a shape: its fill and its outline.
            star->Draw(reference, 0x23, nullptr, nullptr);
            reference.RestoreState();
            reference.Release();
            cairo_destroy(cr);
            const size_t differ = DifferentPixels(shown, drawn);
            cairo_surface_destroy(drawn);
            const CQV_Rect<double> b = star->m_Bounds;
            const double area = (b.right - b.left) * (b.bottom - b.top) * zoom2;
            EXPECT_LT(double(differ), 0.002 * area) << differ << " pixels differ";
        }
        cairo_surface_destroy(before);
        cairo_surface_destroy(shown);
        page->m_Selection.Clear();
        page->DeleteLayer(star, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
    }
}

// View > Cut Preview over a star of many spikes: its cut lines go to a worker as the
// mat's outlines do, and show as drawing them at once shows them.
TEST_F(MainWindowHeavyStroke, TheCutPreviewDrawsCostlyCutLinesOnAWorker)
{
    struct Case {
        const char* name;
        int points;
        bool compare;
        bool slow;
    };
    const Case cases[] = {{"2,000 spikes", 4000, true, false}, {"100,000 spikes", 200000, false, true}};
    StartRunningApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        CQV_MivoObjectShape* star = opstest::SpikyStar(c.points, 3.5 * 96, 3.0 * 96, 0.4 * 96, 2.0 * 96);
        star->m_PathList.UpdateBounds();
        star->RecomputeBounds();
        star->SetFillType(0);
        page->AddObject(star, 1, nullptr);
        m_pWorkspace->UpdateMatView(0);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Mat()->GetPendingStrokeCount() == 0; }, 120000));
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        QV_SendMainMenuCommand(QV_FourCC("mPrv"));
        EXPECT_GE(Mat()->GetPendingPreviewStrokeCount(), 1u) << "the cut lines go to a worker";
        cairo_surface_t* before = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetPreviewLayer().GetSurface());
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Mat()->GetPendingPreviewStrokeCount() == 0; }, 120000));
        timer.stop();
        if (c.slow)
            EXPECT_GT(ticks, 3) << "the window answered while the cut lines were drawn";
        cairo_surface_t* shown = CQV_MivoControlMatUI::CopyImageSurface(Mat()->GetPreviewLayer().GetSurface());
        ASSERT_NE(shown, nullptr);
        const double zoom2 = Mat()->GetZoom() * Mat()->GetZoom();
        EXPECT_GT(DifferentPixels(before, shown), size_t(0.3 * kRingPixels * zoom2)) << "the cut lines show";
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        cairo_surface_write_to_png(shown, (std::string(folder ? folder : ".") + "/heavy_cut_preview_" +
                                           std::to_string(c.points) + ".png").c_str());
        if (c.compare) {
            // The cut lines drawn at once over the preview as it showed without them.
            cairo_surface_t* drawn = CQV_MivoControlMatUI::CopyImageSurface(before);
            cairo_t* cr = cairo_create(drawn);
            CQV_MivoGfxContext reference;
            ASSERT_TRUE(reference.Create(cairo_image_surface_get_width(drawn), cairo_image_surface_get_height(drawn),
                                         QV_GFX_KIND_VIEW_ARGB, cr));
            reference.SaveState();
            Mat()->ApplyViewTransform(reference);
            const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
            const uint64_t flags = settings.m_bShowPreviewPenColors ? 0x2800 : 0x42800;
            std::vector<CQV_MivoObject*> lines;
            Mat()->GetCutPreviewLayout(0).CollectPaths(lines, 0);
            EXPECT_FALSE(lines.empty());
            for (CQV_MivoObject* o : lines) {
                const CQV_Color fill = o->m_FillColor, stroke = o->m_StrokeColor;
                if (settings.m_bShowPreviewNodes)
                    o->Draw(reference, 0xC0, &fill, &stroke);
                o->Draw(reference, flags, &fill, &stroke);
            }
            reference.RestoreState();
            reference.Release();
            cairo_destroy(cr);
            const size_t differ = DifferentPixels(shown, drawn);
            cairo_surface_destroy(drawn);
            const CQV_Rect<double> b = star->m_Bounds;
            const double area = (b.right - b.left) * (b.bottom - b.top) * zoom2;
            EXPECT_LT(double(differ), 0.002 * area) << differ << " pixels differ";
        }
        cairo_surface_destroy(before);
        cairo_surface_destroy(shown);
        m_pWorkspace->CloseCutPreview(true);
        page->m_Selection.Clear();
        page->DeleteLayer(star, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
    }
}

// The layers panel's thumbnail of a star of many spikes: its costly outline (and, for
// the larger star, its fill) is painted on a worker while the window goes on answering,
// and the thumbnail then shows what painting it at once shows.
TEST_F(MainWindowHeavyStroke, TheLayersPanelThumbnailIsPaintedOnAWorker)
{
    struct Case {
        const char* name;
        int points;
        size_t paintings;  // sent to workers
        bool compare;      // painted at once it takes cairo well under a second
        bool slow;         // its pieces take the worker seconds
    };
    const Case cases[] = {{"outline of 20,000 spikes", 40000, 1, true, false},
                          {"fill and outline of 100,000 spikes", 200000, 2, false, true}};
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoObjectShape* star = opstest::FilledSpikyStar(c.points, true);
        ASSERT_TRUE(OnANewProjectOnceTheMatShowsIt(star));
        WindowTicks ticks;
        // The Layers section shown, as its tab shows it: its rows are drawn.
        m_pWorkspace->RefreshLayersPanel(false);
        m_pWorkspace->m_SideBar.SelectSectionByCode(kMivoPropEntryLayers);
        auto* section = dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(m_pWorkspace->GetPropertiesUI()->GetLayers());
        ASSERT_NE(section, nullptr);
        auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        list->grab();
        EXPECT_EQ(section->m_LayerView.GetPendingThumbnailCount(), c.paintings) << "the thumbnail goes to a worker";
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return section->m_LayerView.GetPendingThumbnailCount() == 0; },
                                           120000));
        if (c.slow)
            EXPECT_GT(ticks.Stop(), 3) << "the window answered while the thumbnail was painted";
        // The panel draws the rows again with the pictures.
        Pump(100);
        const QImage rows = list->grab().toImage();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        rows.save(QString::fromStdString(std::string(folder ? folder : ".") + "/heavy_thumbnail_" +
                                         std::to_string(c.points) + ".png"));
        CQV_MivoGfxContext* shown = star->GetThumbnail(26, 26);
        ASSERT_NE(shown, nullptr);
        shown->Flush();
        // Orange and black cover much of the thumbnail's 22 by 22 pixels inside its frame.
        size_t inked = 0;
        cairo_surface_t* s = shown->GetSurface();
        const unsigned char* px = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 2; y < 24; ++y)
            for (int x = 2; x < 24; ++x)
                inked += px[y * stride + x * 4] < 0xC0 ? 1 : 0;  // blue well below white
        EXPECT_GT(inked, 100u) << "the star shows in its thumbnail";
        if (c.compare) {
            // The same star's thumbnail painted at once.
            std::unique_ptr<CQV_MivoObjectShape> twin(opstest::FilledSpikyStar(c.points, true));
            CQV_MivoGfxContext* drawn = twin->GetThumbnail(26, 26);
            ASSERT_NE(drawn, nullptr);
            drawn->Flush();
            EXPECT_LT(DifferentPixels(s, drawn->GetSurface()), size_t(0.02 * 26 * 26));
        }
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        page->m_Selection.Clear();
        page->DeleteLayer(star, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(true);
    }
}

}  // namespace main_window_heavy_stroke
