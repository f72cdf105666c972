/*
 * Draws small invented pages through CQV_MivoImageExport and checks what comes out, mostly with
 * tools that share no code with the exporter: Python scripts, Ghostscript, rsvg-convert, mutool,
 * qpdf and xmllint. ExportFixture owns a document, its page, the options and a scratch folder. A
 * test adds shapes to the page's root, adjusts the options, calls Setup and then Render or one of
 * the saves, and only after that reads the pixels from the export's context. Shape coordinates
 * count 96 to the inch, while mats, borders and shadow offsets are in inches. The print
 * resolution, the dimming opacity and the current cutter outlive an exporter, so the tests that
 * touch the first two put them back.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/CommandOutput.h"
#include "tests/app/files/export/EpsGhostscriptCheck_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

// Makes a filled shape whose right side bulges outwards: the curve's control points lie 30 and 10
// units beyond x + w, so a reader has to get curves right as well as straight edges. Fill and
// stroke take the same colour. The shape comes from new, and the tests here hand it straight to
// AddChild.
CQV_MivoObjectShape* Box(double x, double y, double w, double h, double r, double g, double b)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + w, y);
    s->m_PathList.CurveTo(x + w + 30, y + h * 0.3, x + w + 10, y + h * 0.8, x + w, y + h);
    s->m_PathList.LineTo(x, y + h);
    // The last LineTo stops at the lower left corner and nothing draws the left edge. The outlines
    // meant to be filled end with 1 here, whereas the open line of LineMarkSet ends with 0.
    s->m_PathList.EndPath(1);
    // The points are written straight into m_PathList, so the geometry and then the transform are
    // refreshed once the path is complete. The other shapes built by hand in these tests keep the
    // same order.
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    CQV_Color c;
    c.fRed = r, c.fGreen = g, c.fBlue = b;
    s->SetFillColor(c);
    s->SetStrokeColor(c);
    return s;
}

// The common setting of the tests: a one-page document at 50 dpi and a temporary folder. The
// folder is declared first and therefore goes last, after the document. The default mat of 4 by 3
// gives a picture 150 pixels wide and 200 high, because the mat's height runs across: 3 x 50 and 4
// x 50.
struct ExportFixture {
    mivora_test::TempDir dir;
    CQV_MivoData document{nullptr};
    CQV_MivoPage* page = nullptr;
    CQV_MivoImageExportOptions options;
    ExportFixture(double matW = 4, double matH = 3)
    {
        page = new CQV_MivoPage(&document);
        document.AddPage(page);
        document.SetMatSize(matW, matH);
        options.fDpiX = options.fDpiY = 50;
    }
    // The two boxes overlap, the second starting at (100, 70) inside the first, which covers x 40
    // to 130 and y 30 to 90. The order of adding therefore shows in the picture.
    void AddShapes()
    {
        page->m_pRoot->AddChild(Box(40, 30, 90, 60, 0.9, 0.1, 0.2));
        page->m_pRoot->AddChild(Box(100, 70, 80, 90, 0.1, 0.3, 0.8));
    }
    // The export's own pixels, straight colours, as the raw file the checker reads.
    static bool DumpReference(CQV_MivoImageExport& e, const std::string& file)
    {
        // The image is a new object which the caller has to free. It shows the last rendering, so
        // the export must have rendered or saved before this is called.
        std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
        if (!image)
            return false;
        std::ofstream out(file, std::ios::binary);
        out.write((const char*)image->GetPixels(), (std::streamsize)image->GetRowBytes() * image->GetHeight());
        // The stream's state covers a failed open as well as a failed write, so one test at the
        // end is enough.
        return (bool)out;
    }
    // Runs the checker over files in the fixture's folder and splits its output into one row of
    // words for each line printed. The file ref.rgba must already have been written by
    // DumpReference, and w and h must be its size, because the raw file carries none.
    std::vector<std::vector<std::string>> Check(long w, long h, const std::vector<std::string>& files)
    {
        std::string cmd = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                          "/tests/app/files/image_export_check.py' '" + dir.File("ref.rgba") + "' " +
                          std::to_string(w) + " " + std::to_string(h);
        for (const std::string& f : files)
            cmd += " '" + dir.File(f) + "'";
        std::vector<std::vector<std::string>> rows;
        FILE* pipe = popen(cmd.c_str(), "r");
        // No rows are returned if the command cannot be started; the callers then stop at their
        // check of the row count instead of indexing into nothing.
        if (!pipe)
            return rows;
        char line[1024];
        while (fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
                words.push_back(w);
            rows.push_back(words);
        }
        pclose(pipe);
        return rows;
    }
};

// Saves the same page in four formats and compares each with the pixels the exporter itself holds.
// In the checker's rows word 0 is the format, 3 and 4 the density, 5 the difference from the
// reference, 6 the mean error, 7 the size, 8 the difference as ImageMagick reads the file and 9
// the TIFF's resolution.
TEST(ImageExport, EveryPictureFormatReadsBackAsRendered)
{
    ExportFixture f;
    f.AddShapes();
    using Save = bool (CQV_MivoImageExport::*)(const CQV_Path&);
    // The order matters: the rows come back in the order of these files, and both the formats
    // array and the special case for index 2, the JPEG, count on it.
    const std::vector<std::pair<std::string, Save>> saves = {{"out.png", &CQV_MivoImageExport::SaveToFile},
                                                             {"out.bmp", &CQV_MivoImageExport::SaveToBmp},
                                                             {"out.jpg", &CQV_MivoImageExport::SaveToJpeg},
                                                             {"out.tif", &CQV_MivoImageExport::SaveToTiff}};
    std::vector<std::string> files;
    long w = 0, h = 0;
    for (const auto& [name, save] : saves) {
        // A new exporter for every format, so that no save can lean on what an earlier one
        // rendered.
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        ASSERT_TRUE((e.*save)(CQV_Path(f.dir.File(name)))) << name << ": " << e.GetError();
        // The reference is taken once, from the first export, and serves for the later ones too.
        // That works because page and options stay the same through the loop.
        if (files.empty()) {
            ASSERT_TRUE(ExportFixture::DumpReference(e, f.dir.File("ref.rgba")));
            w = e.GetContext().GetWidth(), h = e.GetContext().GetHeight();
        }
        files.push_back(name);
    }
    // Mat 4 wide by 3 high at 50 dpi: height x resolution across.
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 200);
    const auto rows = f.Check(w, h, files);
    ASSERT_EQ(rows.size(), 4u);
    const char* formats[] = {"PNG", "BMP", "JPEG", "TIFF"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(rows[i].size(), 10u) << files[i];
        EXPECT_EQ(rows[i][0], formats[i]);
        EXPECT_EQ(rows[i][7], "150x200") << files[i];
        // JPEG loses detail, so its pixels cannot be compared exactly. A mean error below 3 is
        // asked of it, where the other three must match the reference without any difference.
        if (i == 2) {
            EXPECT_LT(std::stod(rows[i][6]), 3.0) << "JPEG mean error";
            EXPECT_EQ(rows[i][3], "50");
            EXPECT_EQ(rows[i][4], "50");
        } else {
            EXPECT_EQ(rows[i][5], "0") << files[i] << " differs from the rendered pixels";
            EXPECT_EQ(rows[i][8], "0") << files[i] << " differs for ImageMagick";
        }
    }
    EXPECT_EQ(rows[0][3], "50") << "the PNG's density";
    EXPECT_EQ(rows[0][4], "50");
    // The BMP used to carry no density.
    EXPECT_EQ(rows[1][3], "50") << "the BMP's density";
    EXPECT_EQ(rows[1][4], "50");
    std::ifstream bmp(f.dir.File("out.bmp"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(bmp)), std::istreambuf_iterator<char>());
    // Guards the indexing of bytes 2 to 5 just below.
    ASSERT_GT(bytes.size(), 6u);
    // The size is stored lowest byte first at offset 2: bytes 10 27 00 00 in hexadecimal stand for
    // 0x2710, or 10000. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended
    // where char is signed, and the top byte is widened to uint32_t so that its shift does not run
    // into an int's sign bit.
    const uint32_t sizeField = (uint8_t)bytes[2] | (uint8_t)bytes[3] << 8 | (uint8_t)bytes[4] << 16 |
                               (uint32_t)(uint8_t)bytes[5] << 24;
    EXPECT_EQ(sizeField, bytes.size()) << "the BMP's size field";
    EXPECT_EQ(rows[3][9], "50,50") << "the TIFF's resolution";
    EXPECT_EQ(rows[3][3], "50");
}

TEST(ImageExport, TransparentPngIsClearWhereNothingIsDrawn)
{
    ExportFixture f;
    f.AddShapes();
    f.options.bTransparent = true;
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    ASSERT_TRUE(e.SaveToFile(CQV_Path(f.dir.File("t.png"))));
    ASSERT_TRUE(ExportFixture::DumpReference(e, f.dir.File("ref.rgba")));
    std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
    ASSERT_TRUE(image);
    // Byte 3 of a pixel is its alpha. The nearest box starts at (40, 30), about 20 pixels across
    // and 15 down at 50 dpi, so the first pixel lies well clear of the drawing.
    EXPECT_EQ(image->GetPixels()[3], 0) << "corner alpha";
    const auto rows = f.Check(150, 200, {"t.png"});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[0][5], "0");
}

// Renders without saving and checks the context's size in pixels. Border and shadow offset are set
// for the uncropped cases too, whose expected sizes show that the border counts for nothing unless
// the page is cropped.
TEST(ImageExport, SizesFollowMatOrientationCropAndShadow)
{
    struct Case {
        const char* name;
        double matW, matH, dpi;
        int orientation;
        bool crop, shadow;
        long width, height;
    };
    // Uncropped, the mat's height gives the width: 24 x 72 = 1728 by 12 x 72 = 864, the same for
    // both orientations. Cropped, the 2 by 1 inch object gets a quarter inch on each side: 2.5 x
    // 100 = 250 by 1.5 x 100 = 150. The shadow adds its offsets of 0.1 and 0.2 inch as lengths, 10
    // and 20 pixels whatever their sign, and 7 more each way.
    const Case cases[] = {
        {"mat upright at 72 dpi", 12, 24, 72, 1, false, false, 1728, 864},
        {"mat turned at 72 dpi", 12, 24, 72, 0, false, false, 1728, 864},
        {"crop with a quarter-inch border", 12, 12, 100, 1, true, false, 250, 150},
        {"crop with a shadow", 12, 12, 100, 1, true, true, 250 + 10 + 7, 150 + 20 + 7},
    };
    for (const Case& c : cases) {
        ExportFixture f(c.matW, c.matH);
        f.document.m_Orientation = c.orientation;
        // Objects spanning 2 x 1 inches.
        auto* s = new CQV_MivoObjectShape;
        s->m_PathList.MoveTo(0, 96, 96);
        s->m_PathList.LineTo(96 * 3, 96);
        s->m_PathList.LineTo(96 * 3, 96 * 2);
        s->m_PathList.LineTo(96, 96 * 2);
        s->m_PathList.EndPath(1);
        s->RefreshGeometry(2);
        s->RefreshTransform(0);
        f.page->m_pRoot->AddChild(s);
        f.options.fDpiX = f.options.fDpiY = c.dpi;
        f.options.bCrop = c.crop;
        f.options.fBorderX = f.options.fBorderY = 0.25;
        f.options.bDropShadow = c.shadow;
        f.options.fShadowOffsetX = -0.1, f.options.fShadowOffsetY = 0.2;
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        ASSERT_TRUE(e.Render()) << c.name << ": " << e.GetError();
        EXPECT_EQ(e.GetContext().GetWidth(), c.width) << c.name;
        EXPECT_EQ(e.GetContext().GetHeight(), c.height) << c.name;
        if (c.shadow) {
            // The object starts at 1 inch and has to land at the border of 0.25 plus 0.1 inch of
            // room for a shadow that falls to the left. The shift is -0.65 inch, or -62.4 units,
            // which brings the left edge from 96 to 33.6.
            EXPECT_NEAR(e.m_fTranslateX, (0.25 - 1 + 0.1) * 96, 1e-9) << "moved right by the negative offset";
        }
    }
}

// A picture over the decoders' limit used to be allocated whatever its size.
TEST(ImageExport, PictureOverTheLimitIsRefusedBeforeAllocating)
{
    // On a mat of 1 by 1 the two resolutions are the picture's width and height in pixels, which
    // makes a huge picture of a single row.
    ExportFixture f(1, 1);
    f.options.fDpiX = 268435457.0;  // one row of 2^28 + 1 pixels
    f.options.fDpiY = 1.0;
    CQV_MivoImageExport e;
    // Setup accepts the resolution; the refusal comes with the save. The context must still be
    // invalid afterwards, which shows that no surface was made first, and no file may appear.
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    EXPECT_FALSE(e.SaveToFile(CQV_Path(f.dir.File("big.png"))));
    EXPECT_FALSE(e.GetContext().IsValid());
    EXPECT_NE(e.GetError().find("pixels"), std::string::npos) << e.GetError();
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("big.png")));
}

// The resolution used to be one value of the whole process, set by every export.
TEST(ImageExport, TwoExportsKeepTheirOwnResolution)
{
    ExportFixture f;
    f.AddShapes();
    CQV_MivoImageExportOptions a = f.options, b = f.options;
    a.fDpiX = a.fDpiY = 120;
    b.fDpiX = b.fDpiY = 30;
    CQV_MivoImageExport first, second;
    // Both exports are set up before either renders. If the resolution were shared, the first
    // would be drawn with the second's 30 dpi and come out 90 pixels wide instead of 3 x 120 =
    // 360.
    ASSERT_TRUE(first.Setup(&f.document, f.page, a));
    ASSERT_TRUE(second.Setup(&f.document, f.page, b));
    ASSERT_TRUE(first.Render());
    ASSERT_TRUE(second.Render());
    EXPECT_EQ(first.GetContext().m_fDpiX, 120);
    EXPECT_EQ(first.GetContext().GetWidth(), 360);
    EXPECT_EQ(second.GetContext().m_fDpiX, 30);
    EXPECT_EQ(second.GetContext().GetWidth(), 90);
    // An ordinary export leaves the process-wide print resolution alone. This holds only if it was
    // 96 on entry, so a test that changes it has to set it back.
    EXPECT_EQ(g_MivoExportResolutionX, 96.0);
    EXPECT_EQ(g_MivoExportResolutionY, 96.0);
}

TEST(ImageExport, SelectionOnlyWithNothingSelectedIsTheBackground)
{
    ExportFixture f;
    f.AddShapes();
    f.options.bSelectedOnly = true;
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    ASSERT_TRUE(e.Render());
    std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
    ASSERT_TRUE(image);
    const uint8_t* p = image->GetPixels();
    // Counts the pixels that are not opaque white. The pointer runs through the image in steps of
    // four bytes without regard to rows, so it depends on rows that follow each other without
    // padding, as 150 pixels of 4 bytes do.
    size_t other = 0;
    for (long i = 0, n = (long)image->GetWidth() * (long)image->GetHeight(); i < n; ++i, p += 4)
        other += !(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255);
    EXPECT_EQ(other, 0u);
}

// A box of width w has the variance (w * w - 1) / 12, and the variances of successive passes add
// up. Widths 9, 9 and 11 give (80 + 80 + 120) / 12 = 23.3, near the 25 of a Gaussian of 5; widths
// 3, 3 and 5 give 3.3, near the 4 of a Gaussian of 2. Odd widths keep each box centred on its
// pixel.
TEST(ImageExport, BoxWidthsForTheShadowBlur)
{
    EXPECT_EQ(QV_GaussBoxSizes(5, 3), (std::vector<int>{9, 9, 11}));
    EXPECT_EQ(QV_GaussBoxSizes(2, 3), (std::vector<int>{3, 3, 5}));
}

// The EPS save (it used to answer false, or true writing nothing) draws the page as
// the picture export does: Ghostscript's drawing of it matches ours in ink, and its
// bounding box is the one Ghostscript's bbox device finds, within a point.
TEST(ImageExport, EpsIsDrawnByGhostscriptAsThePage)
{
    ExportFixture f;
    f.AddShapes();
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    const std::string eps = f.dir.File("page.eps");
    ASSERT_TRUE(e.SaveToEps(CQV_Path(eps.c_str()))) << e.GetError();
    // The EPS save comes first and the picture is rendered afterwards by the same exporter, so
    // that the image compared with Ghostscript's drawing is that of this page at 50 dpi.
    ASSERT_TRUE(e.Render());
    std::unique_ptr<CQV_Image> ours(e.GetContext().CreateImage());
    ASSERT_TRUE(ours);
    const mivora_test::EpsReading r = mivora_test::ReadEpsWithGhostscript(eps, *ours, 50, f.dir.File("gs.png"));
    ASSERT_TRUE(r.ok) << r.said;
    EXPECT_TRUE(r.epsHeader);
    // The declared box is compared edge by edge with the one found, in points. The ink edges
    // further down are compared in the same way, with a tolerance of 1 that leaves room for the
    // two renderers' different smoothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r.declared[i], r.found[i], 1.0) << "bounding box edge " << i << "\n" << r.said;
    EXPECT_LT(r.differing, 0.03);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(r.ourInk[i], r.theirInk[i], 1) << "ink edge " << i;
}

// A page with nothing to draw, or a folder that is no folder, is refused in words and
// leaves no file.
TEST(ImageExport, EpsThatCannotBeWrittenIsRefusedInWords)
{
    {
        // The page has no objects here, and Setup still succeeds: an empty page is refused by the
        // EPS save, not by the setup.
        ExportFixture f;
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        EXPECT_FALSE(e.SaveToEps(CQV_Path(f.dir.File("empty.eps"))));
        EXPECT_FALSE(std::filesystem::exists(f.dir.File("empty.eps")));
        EXPECT_NE(e.GetError().find("nothing to export"), std::string::npos) << e.GetError();
    }
    ExportFixture f;
    f.AddShapes();
    // The temporary stream is closed at the end of the statement, so a plain file stands on disk
    // where the target path needs a folder. This makes the write fail whatever rights the test
    // runs with.
    std::ofstream(f.dir.File("plain")) << "a file, not a folder";
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    const std::string target = f.dir.File("plain") + "/page.eps";
    EXPECT_FALSE(e.SaveToEps(CQV_Path(target.c_str())));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(e.GetError().find("could not be written"), std::string::npos) << e.GetError();
}

TEST(ImageExport, NoPageIsRefused)
{
    CQV_MivoImageExport e;
    CQV_MivoImageExportOptions o;
    EXPECT_FALSE(e.Setup(nullptr, nullptr, o));
    // Render after a refused Setup has to fail cleanly too, and the error must still have words in
    // it.
    EXPECT_FALSE(e.Render());
    EXPECT_FALSE(e.GetError().empty());
}

}  // namespace

namespace {

// Writes the surface's memory as it is: premultiplied colours in cairo's ARGB32 layout, with each
// row as long as the stride.
bool DumpSurface(CQV_MivoGfxContext& context, const std::string& file)
{
    // Cairo may hold back drawing, so its surface has to be flushed before the bytes are read
    // directly.
    context.Flush();
    std::ofstream out(file, std::ios::binary);
    out.write((const char*)cairo_image_surface_get_data(context.GetSurface()),
              (std::streamsize)context.GetStride() * context.GetHeight());
    return (bool)out;
}

// Blurs a small drawing with the exporter and lets a script judge the result from the bytes before
// and after. Width and height differ, so a mix-up of rows and columns would show.
TEST(ImageExport, ShadowBlurIsThreeBoxPasses)
{
    mivora_test::TempDir dir;
    CQV_MivoGfxContext shadow;
    ASSERT_TRUE(shadow.Create(61, 47, QV_GFX_KIND_ARGB32));
    cairo_t* cr = shadow.GetCairo();
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.6, 0.5);
    // Widths 9, 9 and 11 reach 4 + 4 + 5 = 13 pixels to each side. The rectangle lies 10 from the
    // left and 8 from the top, and the disc 7 from the right and 8 from the bottom, so the blur
    // runs past all four edges and their handling is tested too.
    cairo_rectangle(cr, 10, 8, 25, 20);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // An angle of 6.3 is slightly more than two pi, which closes the disc.
    cairo_arc(cr, 45, 30, 9, 0, 6.3);
    cairo_fill(cr);
    ASSERT_TRUE(DumpSurface(shadow, dir.File("before.raw")));
    CQV_MivoImageExport e;
    // The blur needs no Setup and no page here; the one option set is its strength.
    e.m_Options.fShadowBlur = 5;
    e.BlurShadow(shadow);
    ASSERT_TRUE(DumpSurface(shadow, dir.File("after.raw")));
    const std::string cmd = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                            "/tests/app/files/box_blur_check.py' '" + dir.File("before.raw") + "' '" +
                            dir.File("after.raw") + "' 61 47 5";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[256] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    // The pipe is closed before the assertion on the read, since a failing ASSERT leaves the test
    // at once.
    pclose(pipe);
    ASSERT_TRUE(read);
    // The line starts with the same widths that QV_GaussBoxSizes(5, 3) has to return, so the two
    // tests must change together.
    EXPECT_EQ(std::string(line), "9 9 11 0\n");
}

}  // namespace

namespace {

// A square of flat colour, without an outline, placed in inches.
CQV_MivoObjectShape* FlatSquare(double left, double top, double side, const CQV_Color& colour)
{
    auto* s = new CQV_MivoObjectShape;
    // Inches become the path's units here: a square of side 1 at (1, 1) runs from 96 to 192 both
    // ways.
    const double x = left * 96, y = top * 96, d = side * 96;
    s->m_PathList.MoveTo(0, x, y);
    s->m_PathList.LineTo(x + d, y);
    s->m_PathList.LineTo(x + d, y + d);
    s->m_PathList.LineTo(x, y + d);
    s->m_PathList.EndPath(1);
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    s->SetFillColor(colour);
    s->SetStrokeColor(colour);
    // Without an outline the colour ends exactly at the square's edge, which the pixel positions
    // computed in the shadow tests depend on.
    s->SetStrokeType(0);
    return s;
}

CQV_Color Rgb(double r, double g, double b)
{
    CQV_Color c;
    c.fRed = r, c.fGreen = g, c.fBlue = b, c.fAlpha = 1;
    return c;
}

// A shadow 0.4 inch right and 0.6 inch down.
void AskShadow(CQV_MivoImageExportOptions& o, double alpha, double blur, const CQV_Color& colour)
{
    o.bDropShadow = true;
    o.fShadowOffsetX = 0.4, o.fShadowOffsetY = 0.6;
    o.fShadowAlpha = alpha, o.fShadowBlur = blur;
    o.shadowColor = colour;
}

// The written picture against the shadow's model; "max compared darkening".
std::vector<double> CheckShadow(const std::string& png, double dpi, double side, const CQV_MivoImageExportOptions& o,
                                const std::string& objectRgb, double opacity, int slack)
{
    // The script's arguments in order: resolution, the square's left, top, right and bottom in
    // inches, the shadow's offsets, alpha and blur, its colour, the object's colour, opacity and
    // slack. The square's corner is fixed at 1 1, so callers have to place theirs there. Colours
    // are rounded to bytes, 0.5 becoming 128.
    char args[512];
    std::snprintf(args, sizeof args, " %g 1 1 %g %g %g %g %g %g %d,%d,%d %s %g %d", dpi, 1 + side, 1 + side,
                  o.fShadowOffsetX, o.fShadowOffsetY, o.fShadowAlpha, o.fShadowBlur,
                  (int)std::lround(o.shadowColor.fRed * 255), (int)std::lround(o.shadowColor.fGreen * 255),
                  (int)std::lround(o.shadowColor.fBlue * 255), objectRgb.c_str(), opacity, slack);
    std::string out;
    const int status = mivora_test::RunAndRead("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                   "/tests/app/files/shadow_check.py' '" + png + "'" + args,
                                               out);
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
    // failure the function goes on and may return fewer numbers, so callers check for three before
    // indexing.
    EXPECT_EQ(status, 0) << out;
    std::istringstream in(out);
    std::vector<double> v;
    for (double x; in >> x;)
        v.push_back(x);
    return v;
}

TEST(ImageExportShadow, ShadowLiesAtTheOffsetInTheShadowColour)
{
    // At 50 dpi the square covers pixels 50 to 100 both ways. Its shadow, 20 to the right and 30
    // down, covers 70 to 120 across and 80 to 130 down, partly hidden by the square.
    ExportFixture f;
    f.page->m_pRoot->AddChild(FlatSquare(1, 1, 1, Rgb(1, 0, 0)));
    AskShadow(f.options, 0.5, 2, Rgb(0, 0, 1));
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    const std::string png = f.dir.File("shadow.png");
    ASSERT_TRUE(e.SaveToFile(CQV_Path(png))) << e.GetError();
    // The square keeps its own colour whatever the dimming option says.
    const auto v = CheckShadow(png, 50, 1, f.options, "255,0,0", 1.0, 0);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_LE(v[0], 2) << "the picture differs from the shadow's model";
    // Every pixel of the 150 by 200 picture has to take part in the comparison; a script that
    // skipped some could pass without having looked at the shadow.
    EXPECT_EQ(v[1], 150 * 200);
    EXPECT_GT(v[2], 60) << "no shadow where the offset puts it";
}

// The shadow used to take the gradient's, the picture's or the stones' own colours.
TEST(ImageExportShadow, ShadowColourWinsOverGradientsPicturesAndStones)
{
    mivora_test::TempDir dir;
    const std::string picture = dir.File("blue.png");
    std::string out;
    // The picture of 96 pixels at 96 dpi measures one inch, the same as the squares of the other
    // two kinds, so one set of pixel positions serves for all three.
    ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (96, 96), "
                                      "(0, 0, 255)).save('" + picture + "', dpi=(96, 96))\"",
                                      out),
              0);
    // Declared outside the loop because the rhinestone settings hold a pointer to it: it has to
    // outlive the fixture whose page uses it.
    CQV_MivoRhinestoneStone stone(FlatSquare(0, 0, 0.1, Rgb(0.5, 0.5, 0.5)));
    for (int kind = 0; kind < 3; ++kind) {
        ExportFixture f;
        CQV_MivoGradient gradient;
        if (kind == 0) {
            CQV_MivoObjectShape* square = FlatSquare(1, 1, 1, Rgb(1, 0, 0));
            ASSERT_TRUE(square->SetGradient(&gradient, nullptr));
            square->SetFillType(3);
            f.page->m_pRoot->AddChild(square);
        } else if (kind == 1) {
            auto* image = new CQV_MivoObjectImage;
            ASSERT_TRUE(image->LoadFromFile(CQV_Path(picture), nullptr));
            image->SetPosition(1, 1);
            f.page->m_pRoot->AddChild(image);
        } else {
            CQV_MivoObjectShape* square = FlatSquare(1, 1, 1, Rgb(1, 0, 0));
            CQV_MivoRhinestoneSettings settings;
            settings.m_Size = 3.0, settings.m_Spacing = 1.0, settings.m_pStone = &stone;
            ASSERT_TRUE(square->SetRhinestone(&settings, true));
            f.page->m_pRoot->AddChild(square);
        }
        AskShadow(f.options, 1, 1, Rgb(0, 0.5, 0));
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        ASSERT_TRUE(e.Render()) << e.GetError();
        // The object spans 50-100 pixels (its stones 3 more), its shadow 70-120 across
        // and 80-130 down: below and right of the object only the shadow shows, a
        // mixture of its colour and the white page.
        const char* names[] = {"gradient", "picture", "stones"};
        std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
        ASSERT_TRUE(image);
        long tinted = 0, foreign = 0;
        // Starting at row 105 keeps clear of the object, whose stones end at about 103. Rows 105
        // to 129 and columns 70 to 119 lie inside the unblurred shadow, some 1250 pixels against
        // the 50 asked for.
        for (long y = 105; y < 140; ++y)
            for (long x = 60; x < 130; ++x) {
                const uint8_t* p = image->GetPixels() + y * image->GetRowBytes() + x * 4;
                // Mixing (0, 128, 0) with white keeps red equal to blue and green no lower than
                // red: half and half gives about (128, 192, 128). A leftover red or blue breaks
                // one of the two conditions, while plain white passes both. The margin of 2 allows
                // for rounding.
                foreign += std::abs(p[0] - p[2]) > 2 || p[1] < p[0];
                // White has no lead of green over red and is not counted; the full shadow colour
                // leads by 128.
                tinted += p[1] > p[0] + 20;
            }
        EXPECT_EQ(foreign, 0) << names[kind] << ": shadow pixels not in the shadow colour";
        EXPECT_GT(tinted, 50) << names[kind] << ": no shadow";
    }
}

}  // namespace

namespace {

// One mark: a plain line an inch long at one inch from the top and left.
class LineMarkSet : public CQV_MivoRegMarksBase {
public:
    LineMarkSet() : CQV_MivoRegMarksBase(nullptr) {}
    bool BuildMarks(CQV_MivoData*, CQV_MivoPage*) override
    {
        // Marks may be built more than once on the same set, so the earlier ones are released
        // before m_pTopLeft is overwritten.
        FreeMarks();
        auto* line = new CQV_MivoObjectShape;
        line->m_PathList.MoveTo(0, 96, 96);
        line->m_PathList.LineTo(192, 96);
        line->m_PathList.EndPath(0);
        line->RefreshGeometry(2);
        line->RefreshTransform(0);
        line->SetStrokeColor(Rgb(0, 0, 0));
        line->SetFillType(0);
        m_pTopLeft = line;
        return true;
    }
};

// The marks' lines used to take their width from one resolution of the whole
// process, which the export no longer sets, and the picture showed no marks at all.
TEST(ImageExportMarks, LinesAreAsWideAsTheThicknessAtEachResolution)
{
    // The cutter is made current before the exports are set up and stays in scope through both,
    // since the marks and their thickness come from it and not from the export's options.
    TestMarkCutter<LineMarkSet> cutter;
    ASSERT_TRUE(cutter.MakeCurrent());
    ASSERT_TRUE(cutter.m_Settings.m_Marks.SetThickness(1.0));
    for (double dpi : {100.0, 200.0}) {
        ExportFixture f;
        f.options.fDpiX = f.options.fDpiY = dpi;
        f.options.bRegMarks = true;
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        const std::string png = f.dir.File("marks.png");
        ASSERT_TRUE(e.SaveToFile(CQV_Path(png))) << e.GetError();
        std::string out;
        // The script gets a column and a range of rows. At 100 dpi these are column 150, halfway
        // along the line that runs from 1 to 2 inches, and rows 80 to 120 around the line at 1
        // inch.
        ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                              "/tests/app/files/line_width_check.py' '" + png + "' " +
                                              std::to_string((int)(1.5 * dpi)) + " " +
                                              std::to_string((int)(0.8 * dpi)) + " " + std::to_string((int)(1.2 * dpi)),
                                          out),
                  0);
        // The thickness is in millimetres, 25.4 to the inch: 1.0 makes 3.94 pixels at 100 dpi and
        // 7.87 at 200. A width that ignored the resolution could not satisfy both.
        EXPECT_NEAR(std::stod(out), 1.0 / 25.4 * dpi, 0.1) << dpi << " dpi";
    }
}

}  // namespace
namespace {

// Takes the four edges in inches, unlike FlatSquare with its corner and side. It has no outline
// either, so neighbouring areas meet exactly at the given edges.
CQV_MivoObjectShape* FlatRect(double left, double top, double right, double bottom, const CQV_Color& colour)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.AddRect(CQV_Rect<double>(left * 96, top * 96, right * 96, bottom * 96));
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    s->SetFillType(1);
    s->SetFillColor(colour);
    s->SetStrokeType(0);
    return s;
}

// Wraps the children in a group in the order given. With a clip kind the last child is the clip
// path or the mask for those before it; with 0 the group is a plain one.
CQV_MivoObjectGroup* Group(std::initializer_list<CQV_MivoObject*> children, int32_t clip)
{
    auto* g = new CQV_MivoObjectGroup;
    for (CQV_MivoObject* c : children)
        g->AddChild(c);
    g->SetClip(clip);
    return g;
}

// Plain shapes, a clip path, a clip path over a group and a mask made of a group,
// all within three inches of the top left corner.
void AddClipPage(CQV_MivoPage* page)
{
    // Each clip is smaller than its content on some sides, so a reader that ignored it would draw
    // visibly more. The first blue rectangle, for instance, spans 1.2 to 2.6 inches across, but
    // only 1.5 to 2.2 may show.
    page->m_pRoot->AddChild(FlatRect(0.2, 0.2, 1.0, 1.0, Rgb(0.9, 0.1, 0.1)));
    page->m_pRoot->AddChild(Group({FlatRect(1.2, 0.2, 2.6, 1.6, Rgb(0.1, 0.2, 0.9)),
                                   FlatRect(1.5, 0.5, 2.2, 1.2, Rgb(0, 0, 0))},
                                  kMivoClipPath));
    page->m_pRoot->AddChild(Group({Group({FlatRect(0.2, 1.2, 1.0, 1.6, Rgb(0.9, 0.6, 0)),
                                          FlatRect(0.6, 1.4, 1.4, 2.4, Rgb(0.5, 0, 0.5))},
                                         0),
                                   FlatRect(0.4, 1.3, 1.2, 2.0, Rgb(0, 0, 0))},
                                  kMivoClipPath));
    // This group has to stay the last one added: the masked shadow test finds it as the root's
    // last child. The green content reaches 0.1 inch above and below the mask, so the mask alone
    // decides those edges.
    page->m_pRoot->AddChild(Group({FlatRect(1.6, 1.7, 2.8, 2.9, Rgb(0.1, 0.6, 0.2)),
                                   Group({FlatRect(1.6, 1.8, 2.2, 2.8, Rgb(1, 1, 1)),
                                          FlatRect(2.2, 1.8, 2.8, 2.8, Rgb(0.5, 0.5, 0.5))},
                                         0)},
                                  kMivoClipMask));
}

// Objects fill at the user's opacity; the vector files always fill opaque.
struct OpaqueDrawing {
    // The member's initialiser runs before the constructor's body, so the old opacity is kept
    // before it is overwritten. The destructor puts it back even when a failing ASSERT leaves the
    // test early.
    double saved = g_MivoDimOpacity;
    OpaqueDrawing() { g_MivoDimOpacity = 1.0; }
    ~OpaqueDrawing() { g_MivoDimOpacity = saved; }
};

// Compares several pictures with one reference in a single run and returns the script's lines, one
// for each picture in the order given. The tests read a size and a share of difference from each
// line.
std::vector<std::string> ComparePictures(const std::string& reference, int threshold,
                                         const std::vector<std::string>& pictures)
{
    std::string cmd = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) + "/tests/app/files/picture_compare.py' '" +
                      reference + "' " + std::to_string(threshold);
    for (const std::string& p : pictures)
        cmd += " '" + p + "'";
    std::string out;
    EXPECT_EQ(mivora_test::RunAndRead(cmd, out), 0) << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// For tools of which only the exit status matters. Their error output is joined to the rest and
// dropped, so it does not clutter the test's log.
int RunTool(const std::string& command)
{
    std::string out;
    return mivora_test::RunAndRead(command + " 2>&1", out);
}

// The vector saves pass the format checkers, and what rsvg-convert, mutool and
// ghostscript draw of them is the picture the export draws of the same page. Groups
// inside clip groups, and masks made of groups, used to be left out of the picture.
TEST(ImageExportSaves, VectorSavesDrawAsThePicture)
{
    OpaqueDrawing opaque;
    ExportFixture f;
    AddClipPage(f.page);
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    const std::string png = f.dir.File("page.png"), svg = f.dir.File("page.svg"), pdf = f.dir.File("page.pdf");
    // One exporter makes the three saves in a row from a single Setup, so this also shows that a
    // save leaves it fit for the next.
    ASSERT_TRUE(e.SaveToFile(CQV_Path(png))) << e.GetError();
    ASSERT_TRUE(e.SaveToSvg(CQV_Path(svg)));
    ASSERT_TRUE(e.SaveToPdf(CQV_Path(pdf)));
    EXPECT_EQ(RunTool("xmllint --noout '" + svg + "'"), 0);
    EXPECT_EQ(RunTool("qpdf --check '" + pdf + "'"), 0);
    const std::string rsvg = f.dir.File("rsvg.png"), mutool = f.dir.File("mutool.png"), gs = f.dir.File("gs.png");
    // The tools draw at 50 dpi like the export, or the sizes would not match. The SVG is put on
    // white because rsvg-convert otherwise leaves undrawn areas transparent, while the exported
    // picture has a white page.
    ASSERT_EQ(RunTool("rsvg-convert -b white -d 50 -p 50 -o '" + rsvg + "' '" + svg + "'"), 0);
    ASSERT_EQ(RunTool("mutool draw -q -r 50 -o '" + mutool + "' '" + pdf + "'"), 0);
    ASSERT_EQ(RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r50 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -o '" +
                  gs + "' '" + pdf + "'"),
              0);
    const auto lines = ComparePictures(png, 48, {rsvg, mutool, gs});
    ASSERT_EQ(lines.size(), 3u);
    const char* readers[] = {"rsvg-convert", "mutool", "ghostscript"};
    for (size_t i = 0; i < 3; ++i) {
        std::istringstream in(lines[i]);
        std::string size;
        // Starts at 1 so that a line ending before the share fails the check below instead of
        // passing as a perfect match.
        double share = 1;
        in >> size >> share;
        EXPECT_EQ(size, "150x200") << readers[i];
        EXPECT_LT(share, 0.01) << readers[i] << " draws the save otherwise than the picture";
    }
}

// The turned mat shows the upright drawing a quarter turn clockwise, moved right by
// the mat's height: the export's turned picture against rsvg-convert's drawing of the
// upright page's SVG save, turned by PIL.
TEST(ImageExportSaves, TurnedPictureIsTheUprightDrawingTurned)
{
    OpaqueDrawing opaque;
    ExportFixture f;
    AddClipPage(f.page);
    const std::string svg = f.dir.File("upright.svg"), turned = f.dir.File("turned.png");
    {
        // The upright SVG is saved, and its exporter gone, before the orientation changes;
        // otherwise the reference would be turned as well.
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        ASSERT_TRUE(e.SaveToSvg(CQV_Path(svg)));
    }
    // With the mat's height of 3, a point (x, y) moves to (3 - y, x), so the corner (0.2, 0.2)
    // lands at (2.8, 0.2). The page's drawing ends at 2.9 inches down, which becomes 0.1 from the
    // left, so nothing is cut off by the turn.
    f.document.m_Orientation = 0;
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    ASSERT_TRUE(e.SaveToFile(CQV_Path(turned))) << e.GetError();
    const std::string upright = f.dir.File("rsvg.png"), expected = f.dir.File("expected.png");
    ASSERT_EQ(RunTool("rsvg-convert -b white -d 50 -p 50 -o '" + upright + "' '" + svg + "'"), 0);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) + "/tests/app/files/turn_picture.py' '" +
                      upright + "' '" + expected + "' 150 200"),
              0);
    const auto lines = ComparePictures(expected, 48, {turned});
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream in(lines[0]);
    std::string size;
    double share = 1;
    in >> size >> share;
    EXPECT_EQ(size, "150x200");
    EXPECT_LT(share, 0.01) << "the turned picture is not the upright drawing turned";
}

TEST(ImageExportSaves, FcmSaveReadsBackInTheIndependentReader)
{
    ExportFixture f;
    f.AddShapes();
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    const std::string fcm = f.dir.File("page.fcm");
    ASSERT_TRUE(e.SaveToFcm(CQV_Path(fcm)));
    std::string out;
    ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/files/data")) + "/fcm/fcm_reader.py' '" +
                                          fcm + "'",
                                      out),
              0)
        << out;
    size_t pieces = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        pieces += line.rfind("PIECE ", 0) == 0;
    EXPECT_EQ(pieces, 2u) << out;
}

// A mask's shadow used to take the shadow colour for the mask as well, so that the
// mask's lightness no longer decided how much of the shadow shows.
TEST(ImageExportShadow, MaskedShadowIsAsStrongAsTheMaskIsLight)
{
    ExportFixture f;
    AddClipPage(f.page);
    // No blur and full strength: the shadow's alpha is then the mask's lightness itself, without
    // soft edges to reckon with.
    AskShadow(f.options, 1, 0, Rgb(0, 0, 0));
    CQV_MivoImageExport e;
    ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
    ASSERT_TRUE(e.Render()) << e.GetError();
    CQV_MivoObject* masked = f.page->m_pRoot->m_Children.back();
    CQV_MivoGfxContext shadow;
    // The shadow is drawn alone on a surface of the page's size at 50 dpi, so its alpha can be
    // read without the white page and the other objects under it.
    ASSERT_TRUE(shadow.Create(150, 200, QV_GFX_KIND_ARGB32));
    e.DrawShadow(shadow, {masked});
    shadow.Flush();
    // The mask's white half lies over 1.6-2.2 inches across, its grey half over 2.2-2.8,
    // 1.8-2.8 down; the shadow is 0.4 inch right and 0.6 inch down of them.
    auto alphaAt = [&](double x, double y) {
        // Takes a point of the mask in inches, moves it by the shadow's offset and reads byte 3,
        // the alpha of an ARGB32 pixel on a little-endian machine. The point (1.9, 2.3) is looked
        // up near column 115 and row 145.
        const uint8_t* p = cairo_image_surface_get_data(shadow.GetSurface()) +
                           long((y + 0.6) * 50) * shadow.GetStride() + long((x + 0.4) * 50) * 4;
        return int(p[3]);
    };
    EXPECT_EQ(alphaAt(1.9, 2.3), 255) << "under the white half";
    EXPECT_NEAR(alphaAt(2.5, 2.3), 128, 3) << "under the grey half";
    // At 1.75 inches down the point lies inside the green content, which starts at 1.7, but above
    // the mask, which starts at 1.8. Its shadow must be gone because of the mask alone.
    EXPECT_EQ(alphaAt(1.9, 1.75), 0) << "outside the mask";
}

}  // namespace

// A print sets the export up with the printer's resolution and paper: the objects'
// print drawing then works at that resolution; a broken paper or resolution is refused
// in words and leaves it as it was.
TEST(ImageExport, PrintSetupCarriesResolutionAndPaper)
{
    ExportFixture f;
    Mivo_SetExportResolution(96.0, 96.0);
    struct Case {
        const char* name;
        double dpiX, dpiY, paperW, paperH;
        bool ok;
        double expectX, expectY;
    };
    // The cases build on one another and must keep their order. Without paper the resolution stays
    // at the 96 set before the loop; the two refused cases expect the 300 left by the A4 case,
    // which shows that a refusal changes nothing. A paper with only one of its sides is refused,
    // while one with neither means an ordinary export.
    const Case cases[] = {
        {"an ordinary export leaves the resolution alone", 300, 300, 0, 0, true, 96, 96},
        {"letter at 600 by 1200", 600, 1200, 8.5, 11, true, 600, 1200},
        {"a4 at 300", 300, 300, 8.27, 11.69, true, 300, 300},
        {"no paper height", 300, 300, 8.5, 0, false, 300, 300},
        {"a resolution that is not a number", NAN, 300, 8.5, 11, false, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoImageExportOptions options;
        options.fDpiX = c.dpiX;
        options.fDpiY = c.dpiY;
        options.fPaperWidth = c.paperW;
        options.fPaperHeight = c.paperH;
        options.bRegMarks = true;
        options.bSelectedOnly = true;
        CQV_MivoImageExport exporter;
        EXPECT_EQ(exporter.Setup(&f.document, f.page, options), c.ok);
        EXPECT_EQ(exporter.GetError().empty(), c.ok);
        EXPECT_EQ(g_MivoExportResolutionX, c.expectX);
        EXPECT_EQ(g_MivoExportResolutionY, c.expectY);
        // The options are kept even when Setup refuses, so these two hold for the failing cases as
        // well.
        EXPECT_TRUE(exporter.m_Options.bRegMarks);
        EXPECT_TRUE(exporter.m_Options.bSelectedOnly);
    }
    // Put back for the other tests of the process, one of which expects exactly 96. The loop uses
    // only EXPECT, so a failing case cannot skip this.
    Mivo_SetExportResolution(96.0, 96.0);
}

namespace cqv_mivo_image_export {

// A stop heard inside the one long outline of the page (its third ask) ends the EPS,
// PDF and SVG writers: each fails as cancelled, the earlier file stays as it was and
// nothing else is left in the folder, not even once cairo's finishing of the EPS file,
// left to end by itself, has ended.
TEST(ImageExport, AStopInsideALongOutlineLeavesTheEarlierFile)
{
    struct Case {
        const char* name;
        bool (CQV_MivoImageExport::*save)(const CQV_Path&);
    };
    const Case cases[] = {{"page.eps", &CQV_MivoImageExport::SaveToEps},
                          {"page.pdf", &CQV_MivoImageExport::SaveToPdf},
                          {"page.svg", &CQV_MivoImageExport::SaveToSvg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        // The page holds just this one outline, made very long, so that the third ask falls inside
        // it and not between two objects.
        f.page->m_pRoot->AddChild(opstest::FilledSpikyStar(200000, true));
        const std::string target = f.dir.File(c.name);
        std::ofstream(target) << "the earlier file";
        // Declared before the exporter, so the counter that the stop check refers to outlives it.
        int asked = 0;
        CQV_MivoImageExport e;
        ASSERT_TRUE(e.Setup(&f.document, f.page, f.options));
        // Answers false twice and true from the third ask on, so a writer that goes on asking
        // keeps hearing the stop.
        e.SetStopCheck([&asked] { return ++asked >= 3; });
        EXPECT_FALSE((e.*c.save)(CQV_Path(target.c_str())));
        EXPECT_NE(e.GetError().find("cancelled"), std::string::npos) << e.GetError();
        EXPECT_GE(asked, 3);
        // An export that was given up may still be finishing in the background. The folder is
        // listed only after that has ended, or a file left behind late could be missed.
        Mivo_WaitForAbandonedExports();
        EXPECT_EQ(Mivo_AbandonedExportsRunning(), 0u);
        // The whole folder is compared, not just the target, so a temporary file under whatever
        // name fails the test.
        EXPECT_EQ(mivora_test::FolderNames(f.dir.path), std::vector<std::string>{c.name});
        std::ifstream in(target);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "the earlier file");
    }
}

}  // namespace cqv_mivo_image_export
