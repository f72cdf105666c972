// Imported PDF pages drawn by us against pdftocairo's rendering of the same page.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "tests/app/files/pdf/PdfTestFiles_p.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr double kPageWidth = 216, kPageHeight = 144;  // 3 x 2 inches

// Every page starts with a white rectangle over the whole page, so the imported
// drawing (which the importer moves to the origin) lines up with the page.
void PageBackground(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, kPageWidth, kPageHeight);
    cairo_fill(cr);
}

std::string WriteFixture(const mivora_test::TempDir& dir)
{
    const std::string path = dir.File("fixture.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
    cairo_t* cr = cairo_create(surface);
    // Page 1: fills, curves, even-odd and a clip.
    PageBackground(cr);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_rectangle(cr, 10, 10, 80, 50);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.9);
    cairo_arc(cr, 150, 50, 35, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
    cairo_rectangle(cr, 20, 80, 80, 50);
    cairo_rectangle(cr, 40, 95, 40, 20);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_save(cr);
    cairo_arc(cr, 160, 110, 25, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.8, 0.6, 0.0);
    cairo_rectangle(cr, 120, 80, 80, 60);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
    // Page 2: an axial shading in a rectangle and a picture.
    PageBackground(cr);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(10, 0, 110, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0, 0, 1);
    cairo_set_source(cr, ramp);
    cairo_rectangle(cr, 10, 10, 100, 60);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    // Large enough that smoothing at the enlargement only touches the block edges.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* pc = cairo_create(picture);
    cairo_set_source_rgb(pc, 0, 0.5, 0);
    cairo_paint(pc);
    cairo_set_source_rgb(pc, 1, 1, 0);
    cairo_rectangle(pc, 0, 0, 32, 32);
    cairo_rectangle(pc, 32, 32, 32, 32);
    cairo_fill(pc);
    cairo_destroy(pc);
    cairo_save(cr);
    cairo_translate(cr, 130, 40);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

// Share of clearly different pixels between our drawing of the imported page
// and pdftocairo's rendering at 96 pixels per inch (one pixel per unit).
double PageDifference(const mivora_test::TempDir& dir, const std::string& pdf, int page)
{
    const std::string stem = dir.File("page" + std::to_string(page));
    const std::string command = "pdftocairo -png -r 96 -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + stem + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return 1.0;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile((stem + ".png").c_str()))
        return 1.0;
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportPage(CQV_Path(pdf), page - 1, 0));
    if (!tree)
        return 1.0;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
        return 1.0;
    ctx.Clear(0xFFFFFF);
    mivora_svg_test::DrawTree(tree.get(), ctx);
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return 1.0;
    return mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64);
}

TEST(PdfRendering, PagesDrawLikePdftocairo)
{
    mivora_test::TempDir dir;
    const std::string pdf = WriteFixture(dir);
    // Edges differ by antialiasing only.
    EXPECT_LT(PageDifference(dir, pdf, 1), 0.02);
    EXPECT_LT(PageDifference(dir, pdf, 2), 0.03);
}

// Clips never restored nest one group per clip. 300 of them, each a little smaller; the
// red fill at the 280th shows only inside that clip. Below 256 levels the clip groups kept
// their outline first and were clipped by their nested group instead.
TEST(PdfRendering, DeeplyNestedClipsDrawLikePdftocairo)
{
    mivora_test::TempDir dir;
    std::string content = "1 1 1 rg 0 0 216 144 re f\n";
    for (int i = 0; i < 300; ++i) {
        content += std::to_string(i * 0.2) + " " + std::to_string(i * 0.1) + " " + std::to_string(216 - i * 0.4) +
                   " " + std::to_string(144 - i * 0.2) + " re W n\n";
        if (i == 280)
            content += "1 0 0 rg 0 0 216 144 re f\n";
    }
    const std::string pdf = mivora_pdf_test::WritePdf(
        dir,
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 216 144] /Contents 4 0 R /Resources << >> >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
        "nested.pdf");
    EXPECT_LT(PageDifference(dir, pdf, 1), 0.02);
}

TEST(PdfRendering, ComparisonNoticesAMissingShape)
{
    // A control: a page whose red rectangle is left out of our drawing must differ.
    mivora_test::TempDir dir;
    const std::string pdf = WriteFixture(dir);
    const std::string stem = dir.File("page1");
    ASSERT_EQ(std::system(("pdftocairo -png -r 96 -singlefile -f 1 -l 1 '" + pdf + "' '" + stem + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    CQV_ImagePng reference;
    ASSERT_TRUE(reference.LoadFromFile((stem + ".png").c_str()));
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportPage(CQV_Path(pdf), 0, 0));
    ASSERT_TRUE(tree);
    ASSERT_GE(tree->m_Children.size(), 2u);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1));
    ctx.Clear(0xFFFFFF);
    for (size_t i = 0; i < tree->m_Children.size(); ++i) {
        if (i != 1)
            mivora_svg_test::DrawTree(tree->m_Children[i], ctx);
    }
    CQV_Image drawn;
    ASSERT_TRUE(ctx.CopyToImage(&drawn));
    EXPECT_GT(mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64), 0.05);
}

} // namespace
