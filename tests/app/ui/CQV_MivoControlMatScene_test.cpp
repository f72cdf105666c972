// The kept picture of the mat: after a scroll, a zoom, a drag and drop, a nudge or a
// selection change drawn from the kept picture, the shown pixels equal those of a full
// redraw of the same view; the selection alone draws no object, a drag of one object
// draws only its neighbours, and the grid index finds what a rectangle meets.
// MIVORA_TEST_SHOTS=<folder> keeps the pictures compared.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoSelection.h"
#include "toolkit/ui/CQVNS_MainThread.h"

using mivora_test::MatFixture;

namespace {

// Settings the picture depends on, put back afterwards.
struct SceneSettings {
    bool grid, outlines;
    SceneSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        grid = s.m_bShowGrid;
        outlines = s.m_bOutlinesOnly;
        s.m_bShowGrid = true;
        s.m_bOutlinesOnly = false;
    }
    ~SceneSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bShowGrid = grid;
        s.m_bOutlinesOnly = outlines;
    }
};

// Rectangles and ellipses of random sizes, fills and stroke widths (some overlapping,
// some half transparent) over the mat, and a guide.
std::vector<CQV_MivoObject*> BuildScenePage(MatFixture& f, int count)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.2, 11.0), size(0.1, 1.2), width(0.5, 4.0), unit(0.0, 1.0);
    std::vector<CQV_MivoObject*> made;
    for (int i = 0; i < count; ++i) {
        auto* s = new CQV_MivoObjectShape();
        const double x = pos(rng) * 96, y = pos(rng) * 96, w = size(rng) * 96, h = size(rng) * 96;
        if (i % 2)
            s->m_PathList.AddEllipse(CQV_Rect<double>(x, y, x + w, y + h));
        else
            s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + w, y + h));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        s->SetFillColor(CQV_Color(uint32_t(rng()) & 0xFFFFFF));
        s->SetStrokeColor(CQV_Color(uint32_t(rng()) & 0xFFFFFF));
        s->SetStrokeWidth(width(rng));
        if (unit(rng) < 0.3)
            s->m_FillAlpha = 0.5;
        f.page->AddObject(s, 1, nullptr);
        made.push_back(s);
    }
    CQV_MivoGuideline guide;
    guide.m_nType = 0;
    guide.m_fY = 3.3;
    f.page->m_pGuides->Add(new CQV_MivoGuideline(guide));
    f.page->SetShowGuides(true);
    return made;
}

std::vector<uint32_t> Shown(MatFixture& f, const char* name)
{
    cairo_surface_t* s = f.mat->GetViewSurface();
    cairo_surface_flush(s);
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(s, (std::string(folder) + "/mat_scene_" + name + ".png").c_str());
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[size_t(y) * size_t(w)], cairo_image_surface_get_data(s) + size_t(y) * size_t(stride),
                    size_t(w) * 4);
    return px;
}

// Pixels whose largest channel difference is over 16 of 255. A full redraw at another
// scroll position differs from a moved one by the rounding of curves flattened and
// edges clipped at other places: a few levels on antialiased edge pixels, never more.
long Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return long(std::max(a.size(), b.size()));
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 32; c += 8)
            d = std::max(d, std::abs(int((a[i] >> c) & 0xFF) - int((b[i] >> c) & 0xFF)));
        if (d > 16)
            ++n;
    }
    return n;
}

void ScrollTo(MatFixture& f, long x, long y) { f.workspace.SetMatScrollPosition(x, y); }

// The index-th object whose centre the view shows.
CQV_MivoObject* Visible(MatFixture& f, const std::vector<CQV_MivoObject*>& objects, size_t index)
{
    for (CQV_MivoObject* o : objects) {
        const CQV_Rect<double> b = MatFixture::Inches(o);
        long vx = 0, vy = 0;
        f.View((b.left + b.right) / 2, (b.top + b.bottom) / 2, &vx, &vy);
        if (vx > 40 && vy > 40 && vx < f.view.m_Width - 40 && vy < f.view.m_Height - 40 && index-- == 0)
            return o;
    }
    return objects.front();
}

struct SceneCase {
    const char* name;
    std::function<void(MatFixture&, std::vector<CQV_MivoObject*>&)> act;
    int objects = 400;
};

TEST(MatScene, KeptPictureEqualsAFullRedraw)
{
    const std::vector<SceneCase> cases = {
        {"scroll", [](MatFixture& f, auto&) { ScrollTo(f, 37, 53); }},
        {"scroll_back", [](MatFixture& f, auto&) {
             ScrollTo(f, 300, 260);
             ScrollTo(f, 180, 390);
         }},
        {"scroll_far", [](MatFixture& f, auto&) { ScrollTo(f, 900, 20); }},
        // The scroll bars come: the view shrinks, then grows past its first size.
        {"resize", [](MatFixture& f, auto&) {
             ScrollTo(f, 40, 60);
             f.view.m_Width = 600;
             f.view.m_Height = 430;
             f.mat->OnSize();
             f.view.m_Width = 700;
             f.view.m_Height = 520;
             f.mat->OnSize();
             f.mat->FinishPendingRedraw();
         }},
        // Strips meeting many objects wait for the slices, the mat shown there at once.
        {"scroll_jump_crowded", [](MatFixture& f, auto&) {
             ScrollTo(f, 260, 170);
             EXPECT_EQ(f.mat->HasPendingRedraw(), QV_HasMainLoop());
             f.mat->FinishPendingRedraw();
         }, 12000},
        {"zoom_in", [](MatFixture& f, auto&) {
             f.mat->SetZoom(1.6);
             // With an event loop the new zoom is drawn in slices after the call.
             EXPECT_EQ(f.mat->HasPendingRedraw(), QV_HasMainLoop());
             f.mat->FinishPendingRedraw();
         }},
        {"zoom_out_scrolled", [](MatFixture& f, auto&) {
             ScrollTo(f, 120, 80);
             f.mat->SetZoom(0.55);
             ScrollTo(f, 10, 30);
             f.mat->FinishPendingRedraw();
         }},
        {"zoom_then_scroll_before_refining", [](MatFixture& f, auto&) {
             f.mat->SetZoom(2.0);
             ScrollTo(f, 250, 310);
             f.mat->FinishPendingRedraw();
         }},
        {"drag_one", [](MatFixture& f, auto& objects) {
             const CQV_Rect<double> b = MatFixture::Inches(Visible(f, objects, 5));
             const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
             f.Drag(cx, cy, cx + 1.3, cy + 0.7);
             // The pointer leaves the object: its hover mark goes.
             f.mat->OnMouseMove(25, 25, 0);
         }},
        {"nudge", [](MatFixture& f, auto& objects) {
             f.page->m_Selection.Add(Visible(f, objects, 9), false, false);
             f.mat->NudgeSelection(1);
         }},
        {"select_all", [](MatFixture& f, auto&) { f.mat->SelectAll(); }},
        {"select_then_deselect", [](MatFixture& f, auto& objects) {
             f.page->m_Selection.Add(Visible(f, objects, 3), false, false);
             f.mat->RepaintSelection();
             f.mat->DeselectAll();
         }},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneSettings settings;
        MatFixture f(640, 480);
        std::vector<CQV_MivoObject*> objects = BuildScenePage(f, c.objects);
        f.mat->UpdateView(QV_MAT_UPDATE_MAT);
        ASSERT_TRUE(f.mat->IsScenePictureCurrent());
        c.act(f, objects);
        EXPECT_FALSE(f.mat->HasPendingRedraw());
        EXPECT_TRUE(f.mat->IsScenePictureCurrent());
        const std::vector<uint32_t> kept = Shown(f, (std::string(c.name) + "_kept").c_str());
        f.mat->UpdateView(QV_MAT_UPDATE_MAT);
        const std::vector<uint32_t> full = Shown(f, (std::string(c.name) + "_full").c_str());
        EXPECT_EQ(Differing(kept, full), 0);
    }
}

// The comparison sees a real difference: one object's fill changed.
TEST(MatScene, ComparisonNoticesAMissedChange)
{
    SceneSettings settings;
    MatFixture f(640, 480);
    std::vector<CQV_MivoObject*> objects = BuildScenePage(f, 50);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const std::vector<uint32_t> before = Shown(f, "before");
    Visible(f, objects, 2)->SetFillColor(CQV_Color(0x00FF00u));
    f.mat->UpdateView(0);
    EXPECT_GT(Differing(before, Shown(f, "after")), 100);
}

TEST(MatScene, SelectingDrawsNoObject)
{
    SceneSettings settings;
    MatFixture f(640, 480);
    BuildScenePage(f, 2000);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const size_t drawn = f.mat->GetDrawnUnitCount();
    f.mat->SelectAll();
    EXPECT_EQ(f.page->m_Selection.m_Objects.size(), 2000u);
    f.mat->DeselectAll();
    EXPECT_TRUE(f.page->m_Selection.m_Objects.empty());
    EXPECT_EQ(f.mat->GetDrawnUnitCount(), drawn);
}

// A drag of one object among 2,000 draws its neighbours where it was and where it went,
// a small part of the page, and the page ends as a full redraw draws it.
TEST(MatScene, DragOfOneObjectDrawsOnlyItsSurroundings)
{
    SceneSettings settings;
    MatFixture f(640, 480);
    std::vector<CQV_MivoObject*> objects = BuildScenePage(f, 2000);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const size_t drawn = f.mat->GetDrawnUnitCount();
    // The topmost object shown: the press takes it and nothing above it.
    CQV_MivoObject* dragged = Visible(f, std::vector<CQV_MivoObject*>(objects.rbegin(), objects.rend()), 0);
    const CQV_Rect<double> b = MatFixture::Inches(dragged);
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    f.Drag(cx, cy, cx + 0.5, cy + 0.25);
    EXPECT_NEAR(MatFixture::Inches(dragged).left, b.left + 0.5, 0.02);
    EXPECT_LT(f.mat->GetDrawnUnitCount() - drawn, 400u);
}

TEST(MatScene, IndexFindsTheUnitsARectangleMeetsInPaintOrder)
{
    MatFixture f(640, 480);
    std::vector<CQV_MivoObject*> objects = BuildScenePage(f, 500);
    f.mat->UpdateView(0);
    const CQV_MivoMatSceneIndex& index = f.mat->GetSceneIndex();
    ASSERT_EQ(index.Units().size(), 500u);
    const std::vector<CQV_Rect<double>> probes = {
        {100, 100, 200, 180}, {0, 0, 1200, 1200}, {-50, -50, -10, -10}, {500, 300, 500.5, 300.5}, {900, 0, 1100, 1150}};
    for (const CQV_Rect<double>& r : probes) {
        std::vector<uint32_t> found;
        index.Query(r, found);
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < index.Units().size(); ++i) {
            const CQV_Rect<double>& u = index.Units()[i].box;
            if (u.left <= r.right && u.right >= r.left && u.top <= r.bottom && u.bottom >= r.top)
                expected.push_back(i);
        }
        EXPECT_EQ(found, expected);
    }
}

} // namespace
