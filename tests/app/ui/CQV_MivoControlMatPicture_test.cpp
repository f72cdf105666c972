// The mat's picture of a small page compared with a committed expected picture. No
// rulers; the mat's own numbers are 5 pixels high at this zoom, so fonts barely count.
// Antialiasing may still differ a little, hence a per-channel tolerance and a cap on
// odd pixels.
// MIVORA_TEST_SHOTS=<folder> writes the rendered picture there for a look.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoGuideline.h"

using mivora_test::MatFixture;

namespace {

constexpr int kPictureChannelTolerance = 40;   // of 255
constexpr long kPictureMaxOddPixels = 600;     // 0.5 % of 400 x 300

CQV_MivoObjectShape* PicturePlace(MatFixture& f, CQV_MivoObjectShape* s, uint32_t fill, uint32_t stroke,
                                  double strokeWidth)
{
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    s->SetFillColor(CQV_Color(fill));
    s->SetStrokeColor(CQV_Color(stroke));
    s->SetStrokeWidth(strokeWidth);
    f.page->AddObject(s, 1, nullptr);
    return s;
}

// The page: a rectangle, an ellipse, a square ring with a hole, a thin open line, a
// selected triangle (frame and grips) and a horizontal guide, on the 12-inch mat at half
// zoom with its inch grid.
void BuildPicturePage(MatFixture& f)
{
    constexpr double u = 96.0;
    auto* rect = new CQV_MivoObjectShape();
    rect->m_PathList.AddRect(CQV_Rect<double>(0.5 * u, 0.5 * u, 2.0 * u, 1.5 * u));
    PicturePlace(f, rect, 0x3C3CDC, 0x000000, 2.0);

    auto* ellipse = new CQV_MivoObjectShape();
    ellipse->m_PathList.AddEllipse(CQV_Rect<double>(2.5 * u, 0.5 * u, 4.0 * u, 1.5 * u));
    PicturePlace(f, ellipse, 0xC87828, 0x503214, 1.0);

    auto* ring = new CQV_MivoObjectShape();
    ring->m_PathList.AddRect(CQV_Rect<double>(0.5 * u, 2.0 * u, 2.5 * u, 4.0 * u));
    ring->m_PathList.AddRect(CQV_Rect<double>(1.0 * u, 2.5 * u, 2.0 * u, 3.5 * u));
    PicturePlace(f, ring, 0x50B43C, 0x1E5A14, 1.0);

    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 3.0 * u, 2.2 * u);
    line->m_PathList.LineTo(5.0 * u, 4.2 * u);
    line->m_PathList.EndPath(0);
    line->m_FillType = 0;
    PicturePlace(f, line, 0xFFFFFF, 0x000000, 1.0);

    auto* triangle = new CQV_MivoObjectShape();
    triangle->m_PathList.MoveTo(0, 5.0 * u, 2.0 * u);
    triangle->m_PathList.LineTo(6.5 * u, 4.0 * u);
    triangle->m_PathList.LineTo(3.5 * u, 4.0 * u);
    triangle->m_PathList.EndPath(1);
    PicturePlace(f, triangle, 0x28C8F0, 0x000000, 1.0);
    f.page->m_Selection.Add(triangle, false, false);

    CQV_MivoGuideline guide;
    guide.m_nType = 0;
    guide.m_fY = 4.6;
    f.page->m_pGuides->Add(new CQV_MivoGuideline(guide));
    f.page->SetShowGuides(true);
}

struct PictureSettings {
    bool grid, outlines;
    // The fill opacity the expected picture was drawn at; a program started earlier in
    // this process sets the stored one.
    double opacity = g_MivoDimOpacity;
    PictureSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        grid = s.m_bShowGrid;
        outlines = s.m_bOutlinesOnly;
        s.m_bShowGrid = true;
        s.m_bOutlinesOnly = false;
        Mivo_SetOptionPercent(0.8);
    }
    ~PictureSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bShowGrid = grid;
        s.m_bOutlinesOnly = outlines;
        Mivo_SetOptionPercent(opacity);
    }
};

// Channel values of one pixel of an ARGB32/RGB24 surface.
void PictureChannels(cairo_surface_t* s, int x, int y, int out[3])
{
    const uint8_t* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    uint32_t v = 0;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    out[0] = int((v >> 16) & 0xFF);
    out[1] = int((v >> 8) & 0xFF);
    out[2] = int(v & 0xFF);
}

// Pixels whose largest channel difference exceeds the tolerance; the largest difference
// seen goes to worst.
long CountOddPixels(cairo_surface_t* a, cairo_surface_t* b, int* worst)
{
    long odd = 0;
    *worst = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            int p[3], q[3];
            PictureChannels(a, x, y, p);
            PictureChannels(b, x, y, q);
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(p[c] - q[c]));
            *worst = std::max(*worst, d);
            if (d > kPictureChannelTolerance)
                ++odd;
        }
    return odd;
}

// The page rendered as the screen shows it; MIVORA_TEST_SHOTS keeps a copy.
cairo_surface_t* RenderPicturePage(MatFixture& f, bool moveSelection)
{
    f.mat->SetZoom(0.5);
    f.mat->SetMatSize(1 | 4, 12.0, 12.0);
    f.mat->ShowRulers(false, false);
    BuildPicturePage(f);
    if (moveSelection)
        f.page->m_Selection.MoveTo(5.5, 2.5);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    cairo_surface_t* shown = f.mat->GetViewSurface();
    if (!shown)
        return nullptr;
    cairo_surface_flush(shown);
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(shown, (std::string(folder) + (moveSelection ? "/mat_page_moved.png" : "/mat_page.png")).c_str());
    return shown;
}

cairo_surface_t* ExpectedPicture()
{
    return cairo_image_surface_create_from_png((std::string(MIVORA_TEST_DATA) + "/mat_page.png").c_str());
}

TEST(MatPicture, PageMatchesTheExpectedPicture)
{
    PictureSettings settings;
    MatFixture f(400, 300);
    cairo_surface_t* shown = RenderPicturePage(f, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(shown), 400);
    ASSERT_EQ(cairo_image_surface_get_height(shown), 300);
    cairo_surface_t* expected = ExpectedPicture();
    ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(expected), 400);
    ASSERT_EQ(cairo_image_surface_get_height(expected), 300);
    int worst = 0;
    EXPECT_LE(CountOddPixels(shown, expected, &worst), kPictureMaxOddPixels) << "largest difference " << worst;
    cairo_surface_destroy(expected);
}

// The comparison notices a real change: the same page with the selected shape moved.
TEST(MatPicture, MovedShapeIsNoticed)
{
    PictureSettings settings;
    MatFixture f(400, 300);
    cairo_surface_t* shown = RenderPicturePage(f, true);
    ASSERT_NE(shown, nullptr);
    cairo_surface_t* expected = ExpectedPicture();
    ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS);
    int worst = 0;
    EXPECT_GT(CountOddPixels(shown, expected, &worst), kPictureMaxOddPixels);
    cairo_surface_destroy(expected);
}

} // namespace
