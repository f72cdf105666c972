/*
 * Paints the mat into its Cairo layers and judges the result by reading pixels back. Most tests
 * change one thing, such as a flag, a tool or a guide's visibility, call UpdateView and compare
 * with a capture made before, so no reference images are needed. Places given in inches are turned
 * into view pixels by the fixture before a pixel is read. A change shows in the layers only after
 * the next UpdateView, so that call comes between each change and its reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "tests/support/TestTempDir.h"

using mivora_test::MatFixture;

namespace {

// Returns a copy, so a later repaint cannot alter an earlier capture. The flush completes pending
// drawing before the memory is read, and the size is stride times height because rows may carry
// padding.
std::vector<uint8_t> Pixels(CQV_MivoGfxContext& layer)
{
    layer.Flush();
    cairo_surface_t* s = layer.GetSurface();
    const uint8_t* data = cairo_image_surface_get_data(s);
    return std::vector<uint8_t>(data, data + size_t(cairo_image_surface_get_stride(s)) *
                                                 size_t(cairo_image_surface_get_height(s)));
}

// Assumes four bytes per pixel and masks off the top byte, leaving red, green and blue from high
// to low. The coordinates are not checked, so they must lie within the surface.
uint32_t PixelAt(CQV_MivoGfxContext& layer, long x, long y)
{
    layer.Flush();
    cairo_surface_t* s = layer.GetSurface();
    const uint8_t* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    uint32_t value = 0;
    std::memcpy(&value, row + size_t(x) * 4, 4);
    return value & 0xFFFFFF;
}

TEST(MatPaint, UpdateAfterAMoveLeavesTheMatLayerAlone)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 1, 1);
    // The mat layer is painted once here; the later update passes 0, so only the objects layer may
    // differ.
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const std::vector<uint8_t> mat = Pixels(f.mat->GetMatLayer());
    const std::vector<uint8_t> objects = Pixels(f.mat->GetObjectsLayer());
    f.page->m_Selection.Add(a, false, false);
    f.page->m_Selection.MoveTo(5, 5);
    f.mat->UpdateView(0);
    EXPECT_EQ(Pixels(f.mat->GetMatLayer()), mat);
    EXPECT_NE(Pixels(f.mat->GetObjectsLayer()), objects);
}

TEST(MatPaint, FrameIsLeftOutOnRequestAndWhilePreviewing)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 2);
    f.page->m_Selection.Add(a, false, false);
    // A grip of the basic style sits outside the top-left corner.
    long x = 0, y = 0;
    f.View(2, 2, &x, &y);
    const long gx = x - 16, gy = y - 16;  // the middle of its glyph
    f.mat->UpdateView(0);
    const uint32_t withFrame = PixelAt(f.mat->GetOffscreenLayer(), gx, gy);
    // This capture without the frame is the reference: a preview object must give the same pixel
    // even with flags of 0.
    f.mat->UpdateView(QV_MAT_UPDATE_NO_FRAME);
    const uint32_t without = PixelAt(f.mat->GetOffscreenLayer(), gx, gy);
    EXPECT_NE(withFrame, without);
    CQV_MivoObjectShape preview;
    f.mat->AddPreviewObject(&preview, 0);
    f.mat->UpdateView(0);
    EXPECT_EQ(PixelAt(f.mat->GetOffscreenLayer(), gx, gy), without);
    // The preview lives on the stack and is destroyed before the fixture, so the mat has to drop
    // its pointer first. Passing false keeps the mat from deleting it.
    f.mat->ClearPreviewObjects(false);
}

TEST(MatPaint, PreviewListsTakeOnlyListsZeroToTwo)
{
    MatFixture f;
    CQV_MivoObjectShape preview;
    f.mat->AddPreviewObject(&preview, 3);
    // Index 3 must be ignored, not redirected into one of the valid lists.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.mat->GetPreviewList(i).empty());
    f.mat->AddPreviewObject(&preview, 2);
    EXPECT_EQ(f.mat->GetPreviewList(2).size(), 1u);
    // Without deleting, the lists only forget their objects.
    f.mat->ClearPreviewObjects(false);
    EXPECT_TRUE(f.mat->GetPreviewList(2).empty());
}

TEST(MatPaint, GripsOnlyForTheSelectionTool)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 2);
    f.page->m_Selection.Add(a, false, false);
    long x = 0, y = 0;
    f.View(2, 2, &x, &y);
    // The selection stays the same for both readings, so the tool alone can account for the
    // different pixel.
    f.mat->SetTool(21, true);
    f.mat->UpdateView(0);
    const uint32_t otherTool = PixelAt(f.mat->GetOffscreenLayer(), x - 16, y - 16);
    f.mat->SetTool(0, true);
    f.mat->UpdateView(0);
    EXPECT_NE(PixelAt(f.mat->GetOffscreenLayer(), x - 16, y - 16), otherTool);
}

} // namespace


namespace {

TEST(MatPaint, ThumbnailIsAPngTwoHundredFortyWide)
{
    MatFixture f;
    f.Square(2, 2, 2, 2);
    mivora_test::TempDir dir;
    const std::string path = dir.File("thumb.png");
    ASSERT_TRUE(f.mat->SaveThumbnail(path.c_str()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer, so this comes
    // before the width is read.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 240);
    cairo_surface_destroy(png);
}

} // namespace

namespace {

// A stroked, unfilled SVG rectangle under a scale of 100 showed only its selection grips on
// the mat: its width stayed in the path's units and came out a hundredth as wide.
TEST(MatPaint, ImportedStrokeUnderAScaledMatrixIsDrawn)
{
    MatFixture f;
    std::string data = MIVORA_TEST_DATA;
    // Everything from the last "/ui/" on is replaced: "a/ui/b" would become
    // "a/files/data/svg/stroke_transformed.svg".
    data = data.substr(0, data.rfind("/ui/")) + "/files/data/svg/stroke_transformed.svg";
    ASSERT_TRUE(f.workspace.ImportSvgFile(CQV_Path(data.c_str())));
    ASSERT_EQ(f.page->m_Selection.GetCount(), 1);
    // The selected pass has to come first, because it relies on the selection the import leaves
    // and the second pass clears it. The unselected pass shows that the dark pixels do not come
    // from grips.
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        if (!selected)
            f.page->m_Selection.Clear();
        f.mat->UpdateView(0);
        // The first rectangle: its top side runs along the middle of the group's top edge
        // (the second rectangle's top stands lower), a line about 4 units wide.
        const CQV_Rect<double> b = MatFixture::Inches(f.page->m_pRoot->m_Children.back());
        long x = 0, top = 0, bottom = 0;
        // Scans one pixel column a quarter inch in from the left edge, from two pixels above the
        // top edge to a tenth of an inch below it.
        f.View(b.left + 0.25, b.top, &x, &top);
        f.View(b.left + 0.25, b.top + 0.1, &x, &bottom);
        int dark = 0;
        for (long y = top - 2; y <= bottom; ++y) {
            const uint32_t p = PixelAt(f.mat->GetOffscreenLayer(), x, y);
            // A pixel counts as dark when all three channels are under 96, so a saturated colour
            // does not pass for the stroke.
            dark += ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96;
        }
        EXPECT_GE(dark, 1);
    }
}

} // namespace

// The page's guides are painted dashed in their colours, only the visible ones and
// only while the page shows its guides.
TEST(MatPaint, VisibleGuidesAreDashedInTheirColours)
{
    MatFixture f;
    CQV_MivoGuidelineList* guides = f.page->GetGuides();
    ASSERT_NE(guides, nullptr);
    // This guide keeps its default type and is placed by its y, so it runs across the page; the
    // hidden one has type 1 and is placed by its x.
    auto* red = new CQV_MivoGuideline();
    red->m_fY = 3.0;
    red->m_Color = CQV_Color(1.0, 0.0, 0.0);
    guides->Add(red);
    auto* hidden = new CQV_MivoGuideline();
    hidden->m_nType = 1;
    hidden->m_fX = 4.0;
    hidden->m_Color = CQV_Color(0.0, 1.0, 0.0);
    hidden->m_bVisible = false;
    guides->Add(hidden);
    long x0 = 0, y0 = 0, gx = 0, gy = 0;
    f.View(1.0, 3.0, &x0, &y0);
    f.View(4.0, 1.0, &gx, &gy);
    // Both captures go through the same steps and differ only in the page's guide switch, so any
    // differing pixel comes from a guide.
    auto shot = [&](bool shown) {
        f.page->SetShowGuides(shown);
        f.mat->UpdateView(0);
        return Pixels(f.mat->GetOffscreenLayer());
    };
    const std::vector<uint8_t> off = shot(false), on = shot(true);
    // Equal sizes allow one stride and one offset to index both captures.
    ASSERT_EQ(off.size(), on.size());
    cairo_surface_t* s = f.mat->GetOffscreenLayer().GetSurface();
    const size_t stride = size_t(cairo_image_surface_get_stride(s));
    auto at = [&](const std::vector<uint8_t>& p, long x, long y) {
        uint32_t v = 0;
        std::memcpy(&v, p.data() + size_t(y) * stride + size_t(x) * 4, 4);
        return v & 0xFFFFFF;
    };
    // The strip is 96 pixels long and three rows high, 288 pixels in all, to allow for the line
    // falling on or between rows. The upper limit of 258 rules out a strip painted solid.
    int changed = 0, reddish = 0;
    for (long x = x0; x < x0 + 96; ++x)
        for (long y = y0 - 1; y <= y0 + 1; ++y)
            if (at(on, x, y) != at(off, x, y)) {
                ++changed;
                const uint32_t v = at(on, x, y);
                // Red only has to exceed the other two channels, so pixels blended with the
                // background count as well.
                reddish += ((v >> 16) & 0xFF) > ((v >> 8) & 0xFF) && ((v >> 16) & 0xFF) > (v & 0xFF);
            }
    // A dash pattern of 2 on, 2 off leaves about half of an inch of line painted.
    EXPECT_GT(changed, 30);
    EXPECT_LT(changed, 3 * 96 - 30);
    EXPECT_EQ(reddish, changed);
    // The strip starts one inch down and ends well above the red guide at three inches, so a
    // difference here could only come from the hidden guide.
    for (long y = gy; y < gy + 96; ++y)
        for (long x = gx - 1; x <= gx + 1; ++x)
            EXPECT_EQ(at(on, x, y), at(off, x, y)) << "hidden guide at " << x << ", " << y;
}
