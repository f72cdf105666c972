#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <cstdio>

#include <gtest/gtest.h>
#include <podofo.h>
#include <zlib.h>
#include <lcms2.h>
#include <iterator>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/pdf/CQV_PDFParser_ColorSpace.h"
#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "toolkit/graphics/CQV_ColorProfile.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "tests/app/files/pdf/PdfTestFiles_p.h"
#include "tests/support/IccProfileBytes.h"
#include "tests/support/TestTempDir.h"

namespace {

std::unique_ptr<CQV_MivoObject> ImportContent(const std::string& content)
{
    CQV_MivoObjectImporterPdf importer;
    return std::unique_ptr<CQV_MivoObject>(importer.ImportContent(content.data(), static_cast<long>(content.size())));
}

struct ContentCase {
    const char* name;
    const char* content;
    size_t nChildren;
    int fillType;
    uint32_t fillColor;
    int strokeType;
};

class PdfContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(PdfContentTest, BuildsOneShape)
{
    const ContentCase& c = GetParam();
    auto root = ImportContent(c.content);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), c.nChildren);
    if (c.nChildren == 0)
        return;
    CQV_MivoObject* shape = root->m_Children.front();
    EXPECT_EQ(shape->m_FillType, c.fillType);
    if (c.fillType == 1) {
        EXPECT_EQ(shape->m_FillColor.GetPackedRgb() | 0xFF000000u, c.fillColor);
    }
    EXPECT_EQ(shape->m_StrokeType, c.strokeType);
}

INSTANTIATE_TEST_SUITE_P(
    Operators, PdfContentTest,
    ::testing::Values(ContentCase{"StrokedClosedPath", "0 0 m 100 0 l 100 50 l h S", 1, 0, 0, 1},
                      ContentCase{"RedRect", "1 0 0 rg 0 0 10 10 re f", 1, 1, 0xFF0000FFu, 0},
                      ContentCase{"CmykBlack", "0 0 0 1 k 0 0 10 10 re f", 1, 1, 0xFF000000u, 0},
                      ContentCase{"CmykWhite", "0 0 0 0 k 0 0 10 10 re f", 1, 1, 0xFFFFFFFFu, 0},
                      ContentCase{"CmykCyan", "1 0 0 0 k 0 0 10 10 re f", 1, 1, 0xFFFFFF00u, 0},
                      ContentCase{"DeviceRgbSpace", "/DeviceRGB cs 0 1 0 sc 0 0 10 10 re f", 1, 1, 0xFF00FF00u, 0},
                      ContentCase{"TextIgnored", "BT /F1 12 Tf (hi) Tj ET 0 0 m 5 5 l S", 1, 0, 0, 1},
                      // Fault: operators short of operands read below the operand stack.
                      ContentCase{"MissingOperands", "m l 5 c re rg 0 0 m 5 5 l S", 1, 0, 0, 1},
                      // Fault: an unmatched Q left no current state behind.
                      ContentCase{"ExtraRestore", "Q Q 0 0 m 5 5 l S", 1, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

TEST(PdfImporter, LineOfOneInchIsOneInchWideAtOrigin)
{
    auto root = ImportContent("0 0 m 72 0 l S");
    ASSERT_TRUE(root);
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(l, 0.0, 1e-6);
    EXPECT_NEAR(r, 96.0, 1e-6);
    EXPECT_NEAR(t, 0.0, 1e-6);
}

TEST(PdfImporter, MatrixScalesAndMoves)
{
    // The y axis turns downward: the taller point ends up at the top.
    auto root = ImportContent("2 0 0 2 10 10 cm 0 0 m 5 0 l 5 10 l S");
    ASSERT_TRUE(root);
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(r - l, 10.0 * 96.0 / 72.0, 1e-6);
    EXPECT_NEAR(b - t, 20.0 * 96.0 / 72.0, 1e-6);
}

TEST(PdfImporter, ClipGroupTakesShapesUntilRestore)
{
    auto root = ImportContent("q 0 0 10 10 re W n 0 0 m 50 50 l S Q 0 0 m 10 10 l S");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    CQV_MivoObject* clip = root->m_Children[0];
    EXPECT_EQ(clip->m_Clip, 1);
    ASSERT_EQ(clip->m_Children.size(), 2u);
    // Fault: the clip folder stayed first, so the clipped line was taken for the
    // clip and the clip outline drawn as white content.
    EXPECT_EQ(clip->m_Children[1]->m_Children.size(), 1u);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(clip->m_Children[1]), nullptr);
    EXPECT_EQ(root->m_Children[1]->m_Clip, 0);
}

// A path that clips and is painted in one ("W f") became only the clip outline: its
// fill was lost.
TEST(PdfImporter, PaintedClipPathStaysAShape)
{
    auto root = ImportContent("1 0 0 rg 0 0 10 10 re W f 0 0 m 50 50 l S");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 1u);
    CQV_MivoObject* clip = root->m_Children[0];
    EXPECT_EQ(clip->m_Clip, 1);
    ASSERT_EQ(clip->m_Children.size(), 3u);
    EXPECT_EQ(clip->m_Children[0]->m_FillType, 1);
    EXPECT_EQ(clip->m_Children[0]->m_FillColor.GetPackedRgb() & 0xFFFFFFu, 0x0000FFu);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(clip->m_Children[2]), nullptr);
}

TEST(PdfImporter, NestedClipsEachEndWithTheirOwnOutline)
{
    auto root = ImportContent(
        "q 0 0 50 50 re W n q 10 10 20 20 re W n 0 0 m 100 100 l S Q 0 0 m 30 30 l S Q 0 0 m 200 200 l S");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    CQV_MivoObject* outer = root->m_Children[0];
    ASSERT_EQ(outer->m_Clip, 1);
    ASSERT_EQ(outer->m_Children.size(), 3u);
    // The inner clip went in front of the outer outline while reading; the outline
    // must still end the group, or the line drawn after the inner clip would clip.
    CQV_MivoObject* inner = outer->m_Children[0];
    EXPECT_EQ(dynamic_cast<CQV_MivoObjectGroupFolder*>(outer->m_Children[1]), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(outer->m_Children[2]), nullptr);
    ASSERT_EQ(inner->m_Clip, 1);
    ASSERT_EQ(inner->m_Children.size(), 2u);
    EXPECT_EQ(dynamic_cast<CQV_MivoObjectGroupFolder*>(inner->m_Children[0]), nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(inner->m_Children[1]), nullptr);
}

TEST(PdfImporter, WholeDrawingClipDropsItsOutlineNotTheClipsInside)
{
    auto root = ImportContent("0 0 100 100 re W n 0 0 100 100 re W n 0 0 m 100 100 l S");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 1u);
    CQV_MivoObject* outer = root->m_Children[0];
    EXPECT_EQ(outer->m_Clip, 0);
    // Fault: the first child was taken for the outline, so the inner clip with the
    // line in it was deleted and the page came in empty.
    ASSERT_EQ(outer->m_Children.size(), 1u);
    CQV_MivoObject* inner = outer->m_Children[0];
    EXPECT_EQ(inner->m_Clip, 1);
    ASSERT_EQ(inner->m_Children.size(), 2u);
    EXPECT_EQ(inner->m_Children[0]->m_PathList.GetSubPathCount(), 1);
}

TEST(PdfImporter, ClipCoveringEverythingIsDropped)
{
    auto root = ImportContent("0 0 100 100 re W n 10 10 m 90 90 l 10 90 l 90 10 l S");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 0u + 1u);
    EXPECT_EQ(root->m_Children[0]->m_Clip, 0);
}

TEST(PdfImporter, OnlyClipGivesEmptyGroup)
{
    auto root = ImportContent("0 0 100 100 re W n");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->m_Children.empty());
}

TEST(PdfImporter, CancelledImportReturnsNothing)
{
    CQV_MivoObjectImporterPdf importer;
    importer.RequestCancel();
    const std::string content = "0 0 m 72 0 l S";
    EXPECT_FALSE(importer.ImportContent(content.data(), static_cast<long>(content.size())));
}

TEST(PdfImporter, WrongOperandTypeFails)
{
    EXPECT_FALSE(ImportContent("/Name 0 m"));
}

TEST(PdfImporter, CairoFileCountsAndImportsPages)
{
    mivora_test::TempDir dir;
    const std::string path = mivora_pdf_test::WriteCairoPages(dir, 3);
    CQV_MivoObjectImporterPdf importer;
    EXPECT_EQ(importer.CountPages(CQV_Path(path.c_str())), 3);
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path.c_str()), 1, 0));
    ASSERT_TRUE(root);
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(r - l, 82.0 * 96.0 / 72.0, 0.01);
    EXPECT_NEAR(b - t, 36.0 * 96.0 / 72.0, 0.01);
    EXPECT_FALSE(importer.ImportPage(CQV_Path(path.c_str()), 3, 0));
}

// The ink box of one page as Ghostscript's bbox device measures it, in points.
bool PdfGhostscriptInk(const std::string& path, int nPage, double* pWidth, double* pHeight)
{
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -dFirstPage=" + std::to_string(nPage) +
                                " -dLastPage=" + std::to_string(nPage) + " -sDEVICE=bbox '" + path + "' 2>&1";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return false;
    char line[256];
    bool bFound = false;
    double llx = 0, lly = 0, urx = 0, ury = 0;
    while (std::fgets(line, sizeof line, pPipe)) {
        if (std::sscanf(line, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury) == 4)
            bFound = true;
    }
    *pWidth = urx - llx;
    *pHeight = ury - lly;
    return pclose(pPipe) == 0 && bFound;
}

TEST(PdfImporter, PageSizesMatchGhostscriptInk)
{
    mivora_test::TempDir dir;
    const std::string path = mivora_pdf_test::WriteCairoPages(dir, 3);
    for (int page = 0; page < 3; ++page) {
        double w = 0, h = 0;
        ASSERT_TRUE(PdfGhostscriptInk(path, page + 1, &w, &h));
        CQV_MivoObjectImporterPdf importer;
        std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), page, 0));
        ASSERT_TRUE(root);
        double l = 0, r = 0, t = 0, b = 0;
        root->GetExtents(&l, &r, &t, &b);
        // The bbox device works on a 1/4000 inch grid and rounds outward.
        EXPECT_NEAR((r - l) * 72.0 / 96.0, w, 0.1);
        EXPECT_NEAR((b - t) * 72.0 / 96.0, h, 0.1);
    }
}

TEST(PdfImporter, BrokenFilesFailCleanly)
{
    mivora_test::TempDir dir;
    const std::string path = mivora_pdf_test::WriteCairoPages(dir, 2);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string bad = dir.File("bad.pdf");
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 20}) {
        std::ofstream(bad, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(cut));
        CQV_MivoObjectImporterPdf importer;
        std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(bad.c_str()), 0, 0));
        (void)root;
    }
    for (size_t pos = 9; pos < bytes.size(); pos += bytes.size() / 16) {
        std::string flipped = bytes;
        flipped[pos] = static_cast<char>(flipped[pos] ^ 0x5A);
        std::ofstream(bad, std::ios::binary | std::ios::trunc)
            .write(flipped.data(), static_cast<std::streamsize>(flipped.size()));
        CQV_MivoObjectImporterPdf importer;
        importer.CountPages(CQV_Path(bad.c_str()));
        std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(bad.c_str()), 0, 0));
        (void)root;
    }
    CQV_MivoObjectImporterPdf importer;
    EXPECT_EQ(importer.CountPages(CQV_Path(dir.File("missing.pdf").c_str())), 0);
}

// A damaged file of object headers that no "endobj" ever closes: the repair looks for
// the catalog from each header to the end of its object, which here is the end of the
// file, so it once copied the rest of the file for every header: a fifth of this file
// took 0.85 processor-seconds and 1.3 GB, and the cost grew with the square of the size.
TEST(PdfImporter, HeadersWithoutEndFailCleanly)
{
    mivora_test::TempDir dir;
    std::string bytes = "%PDF-1.4\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "1 0 obj\n";
    bytes += "<< /Type /Catalog >>\n";
    const std::string path = dir.File("headers.pdf");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CQV_MivoObjectImporterPdf importer;
    EXPECT_EQ(importer.CountPages(CQV_Path(path.c_str())), 0);
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path.c_str()), 0, 0));
    EXPECT_EQ(root, nullptr);
}

using mivora_pdf_test::WritePdf;

std::string PdfStreamObject(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string PageObjects(const std::string& resources)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources " + resources + " >>";
}

TEST(PdfImporter, FormsDrawOnceThroughTheirMatrix)
{
    // Fault: a form that draws itself recursed without end.
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /XObject << /Fm1 5 0 R >> >>"), PdfStreamObject("", "0 0 m 10 0 l S /Fm1 Do"),
              PdfStreamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Matrix [2 0 0 2 30 30] "
                     "/Resources << /XObject << /Fm1 5 0 R >> >>",
                     "0 1 0 rg 0 0 10 10 re f /Fm1 Do")});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    EXPECT_EQ(root->m_Children[1]->m_FillColor.GetPackedRgb() | 0xFF000000u, 0xFF00FF00u);
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    // From the line at (0, 0) to the form's square corner at (50, 50).
    EXPECT_NEAR(r - l, 50.0 * 96.0 / 72.0, 1e-6);
    EXPECT_NEAR(b - t, 50.0 * 96.0 / 72.0, 1e-6);
}

TEST(PdfImporter, FormsThatDrawEachOtherEndAndKeepWhatTheyDraw)
{
    // Two forms, each drawing the other: the import ends with each form's square
    // drawn as deep as the limit lets it, no hang and no crash.
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /XObject << /FmA 5 0 R >> >>"), PdfStreamObject("", "/FmA Do"),
              PdfStreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                              "/Resources << /XObject << /FmB 6 0 R >> >>",
                              "1 0 0 rg 0 0 10 10 re f /FmB Do"),
              PdfStreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 20 0] "
                              "/Resources << /XObject << /FmA 5 0 R >> >>",
                              "0 0 1 rg 0 0 10 10 re f /FmA Do")});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    int red = 0, blue = 0;
    std::function<void(CQV_MivoObject*)> count = [&](CQV_MivoObject* o) {
        if (o->m_Children.empty() && o->m_PathList.GetSubPathCount() > 0) {
            const uint32_t rgb = o->m_FillColor.GetPackedRgb() & 0xFFFFFFu;
            red += rgb == 0x0000FFu;
            blue += rgb == 0xFF0000u;
        }
        for (CQV_MivoObject* child : o->m_Children)
            count(child);
    };
    count(root.get());
    EXPECT_GE(red, 1);
    EXPECT_GE(blue, 1);
    EXPECT_LE(std::abs(red - blue), 1) << "the forms take turns";
}

struct ImageCase {
    const char* name;
    const char* dict;
    std::string samples;
    bool bDrawn;
};

class PdfImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(PdfImageTest, PlacesPictureThroughMatrix)
{
    const ImageCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /XObject << /Im1 5 0 R >> >>"),
              PdfStreamObject("", "q 100 0 0 50 10 20 cm /Im1 Do Q 0 0 m 120 0 l S"),
              PdfStreamObject(std::string("/Type /XObject /Subtype /Image ") + c.dict, c.samples)});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), c.bDrawn ? 2u : 1u);
    if (!c.bDrawn)
        return;
    const double k = 96.0 / 72.0;
    double l = 0, r = 0, t = 0, b = 0;
    root->m_Children[0]->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(l, 10 * k, 1e-6);
    EXPECT_NEAR(r, 110 * k, 1e-6);
    EXPECT_NEAR(t, 0, 1e-6);
    EXPECT_NEAR(b, 50 * k, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PdfImageTest,
    ::testing::Values(
        ImageCase{"Rgb", "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                  std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12), true},
        ImageCase{"Gray", "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "abcd", true},
        ImageCase{"Indexed", "/Width 2 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <ff000000ff00>] /BitsPerComponent 8",
                  std::string("\0\1\1\0", 4), true},
        // Fault: samples shorter than the picture were read past their end.
        ImageCase{"ShortSamples", "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", "abc", false},
        // Fault: other sample depths were read as 8 bits.
        ImageCase{"OneBit", "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 1", "abcd", false},
        // Fault: sizes were not bounded.
        ImageCase{"Huge", "/Width 100000 /Height 100000 /ColorSpace /DeviceGray /BitsPerComponent 8", "abcd", false}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// Pictures are placed without measuring their parent each time; the page is
// measured once afterwards and must still enclose them all.
TEST(PdfImporter, PageOfPicturesEnclosesEveryPicture)
{
    mivora_test::TempDir dir;
    std::string content;
    for (int i = 0; i < 40; ++i)
        content += "q 10 0 0 10 " + std::to_string(i * 5) + " " + std::to_string(i * 2) + " cm /Im1 Do Q ";
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /XObject << /Im1 5 0 R >> >>"), PdfStreamObject("", content),
              PdfStreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8",
                              std::string(12, '\x80'))});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 40u);
    const double k = 96.0 / 72.0;
    double l = 0, r = 0, t = 0, b = 0;
    root->GetExtents(&l, &r, &t, &b);
    // From the first picture's left and bottom to the last one's right and top.
    EXPECT_NEAR(l, 0, 1e-6);
    EXPECT_NEAR(r, (39 * 5 + 10) * k, 1e-6);
    EXPECT_NEAR(t, 0, 1e-6);
    EXPECT_NEAR(b, (39 * 2 + 10) * k, 1e-6);
}

std::unique_ptr<CQV_MivoObject> ImportShading(const mivora_test::TempDir& dir, const std::string& content)
{
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /Shading << /Sh1 5 0 R >> >>"), PdfStreamObject("", content),
              "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function 6 0 R >>",
              "<< /FunctionType 3 /Domain [0 1] /Functions [7 0 R 8 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>",
              "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>",
              "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>"});
    CQV_MivoObjectImporterPdf importer;
    return std::unique_ptr<CQV_MivoObject>(importer.ImportPage(CQV_Path(path), 0, 0));
}

TEST(PdfImporter, ShadingFillsItsClipWithStitchedStops)
{
    mivora_test::TempDir dir;
    auto root = ImportShading(dir, "0 0 m 1 1 l S 0 0 100 100 re W n 10 10 50 50 re W n /Sh1 sh");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    CQV_MivoObject* outer = root->m_Children[1];
    EXPECT_EQ(outer->m_Clip, 2);
    CQV_MivoObject* inner = outer->m_Children.front();
    EXPECT_EQ(inner->m_Clip, 2);
    CQV_MivoObject* fill = inner->m_Children.front();
    EXPECT_EQ(fill->m_FillType, 3);
    ASSERT_TRUE(fill->m_pGradient);
    ASSERT_EQ(fill->m_pGradient->m_Stops.size(), 3u);
    EXPECT_EQ(fill->m_pGradient->m_Stops[0]->color.GetPackedRgb() & 0xFFFFFFu, 0x0000FFu);
    EXPECT_FLOAT_EQ(fill->m_pGradient->m_Stops[1]->fOffset, 0.5f);
    EXPECT_EQ(fill->m_pGradient->m_Stops[2]->color.GetPackedRgb() & 0xFFFFFFu, 0xFF0000u);
}

TEST(PdfImporter, SecondShadingInAClipKeepsTheFirst)
{
    mivora_test::TempDir dir;
    auto root = ImportShading(dir, "0 0 m 1 1 l S 10 10 50 50 re W n /Sh1 sh /Sh1 sh");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    CQV_MivoObject* clip = root->m_Children[1];
    ASSERT_EQ(clip->m_Children.size(), 3u);
    // Fault: the second shading whitened the clip's first child, which by then was
    // the first shading's rectangle.
    EXPECT_EQ(clip->m_Children[0]->m_FillType, 3);
    EXPECT_EQ(clip->m_Children[1]->m_FillType, 3);
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(clip->m_Children[2]), nullptr);
}

TEST(PdfImporter, ShadingWithoutClipAddsNothing)
{
    mivora_test::TempDir dir;
    auto root = ImportShading(dir, "0 0 m 10 10 l S /Sh1 sh");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_Children.size(), 1u);
}

struct PatternCase {
    const char* name;
    const char* steps;
    const char* cell;
    int32_t nFillType;  // the filled box's: 2 its pattern's tile, 1 a plain colour
    bool bRedCells;     // the cell's red square shows at every step
};

class PdfPatternTest : public ::testing::TestWithParam<PatternCase> {};

// The colour drawn at (x, y) of a picture, red first.
std::array<int, 3> PixelAt(const CQV_Image& picture, long x, long y)
{
    const uint8_t* p = picture.GetPixels() + y * picture.GetRowBytes() + x * (picture.GetBitsPerPixel() / 8);
    return {p[0], p[1], p[2]};
}

// A 25-point box filled with a pattern of 10-point cells whose squares are 5 points,
// drawn at a pixel per unit: 25 points are 33.3 units, the squares at 0..6.7,
// 13.3..20 and 26.7..33.3 units (y downward). The colours at the squares' centres,
// and whether the ground between them is white.
struct PatternPixels {
    std::vector<std::array<int, 3>> squares;
    bool whiteGround = false;
};

PatternPixels DrawPatternBox(CQV_MivoObject* root)
{
    PatternPixels result;
    CQV_MivoGfxContext ctx;
    CQV_Image drawn;
    if (!ctx.Create(40, 40, 1))
        return result;
    ctx.Clear(0xFFFFFF);
    Mivo_DrawImportedTree(root, ctx);
    if (!ctx.CopyToImage(&drawn))
        return result;
    for (long y : {3L, 16L, 30L})
        for (long x : {3L, 16L, 30L})
            result.squares.push_back(PixelAt(drawn, x, y));
    result.whiteGround = true;
    for (long y : {10L, 23L})
        for (long x : {10L, 23L}) {
            const auto p = PixelAt(drawn, x, y);
            result.whiteGround = result.whiteGround && p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    return result;
}

// A tiling pattern is the fill of the box it paints, one shape however many cells
// it covers (its cells were shapes of their own, hundreds for one box); drawn, the
// cell shows at each step of the grid.
TEST_P(PdfPatternTest, FillsTheBoxWithItsCellAsTile)
{
    const PatternCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /Pattern << /P1 5 0 R >> >>"),
              PdfStreamObject("", "0 0 m 1 1 l S /Pattern cs /P1 scn 0 0 25 25 re f"),
              PdfStreamObject(std::string("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /Resources << >> ") +
                         c.steps,
                     c.cell)});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    // The line and the box, nothing more.
    std::vector<CQV_MivoObject*> leaves;
    std::vector<CQV_MivoObject*> pending{root.get()};
    while (!pending.empty()) {
        CQV_MivoObject* o = pending.back();
        pending.pop_back();
        for (CQV_MivoObject* child : o->m_Children)
            pending.push_back(child);
        if (o->m_Children.empty() && o != root.get())
            leaves.push_back(o);
    }
    ASSERT_EQ(leaves.size(), 2u);
    CQV_MivoObject* box = leaves[0]->m_Bounds.right - leaves[0]->m_Bounds.left > 20 ? leaves[0] : leaves[1];
    int32_t fill = 0;
    box->GetFillType(fill);
    EXPECT_EQ(fill, c.nFillType);
    if (!c.bRedCells)
        return;
    const PatternPixels drawn = DrawPatternBox(root.get());
    ASSERT_EQ(drawn.squares.size(), 9u);
    for (size_t i = 0; i < drawn.squares.size(); ++i) {
        const auto& p = drawn.squares[i];
        EXPECT_TRUE(p[0] > 200 && p[1] < 60 && p[2] < 60) << "square " << i;
    }
    EXPECT_TRUE(drawn.whiteGround);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PdfPatternTest,
    ::testing::Values(PatternCase{"NineCells", "/XStep 10 /YStep 10", "1 0 0 rg 0 0 5 5 re f", 2, true},
                      // Fault: a step of zero never left the first cell. The pattern is
                      // refused, so the box keeps the plain fill colour.
                      PatternCase{"ZeroStep", "/XStep 0 /YStep 10", "0 0 5 5 re f", 1, false},
                      // Fault: tiny steps made millions of cells. A tile under a pixel is
                      // no tile: the box is filled plain.
                      PatternCase{"TinySteps", "/XStep 0.001 /YStep 0.001", "0 0 5 5 re f", 1, false},
                      // Fault: a cell that fills with its own pattern recursed without end.
                      PatternCase{"SelfFilling", "/XStep 20 /YStep 20", "/Pattern cs /P1 scn 0 0 5 5 re f", 2, false}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

struct UncolouredCase {
    const char* name;
    const char* space;     // the pattern space, a resource /P0
    const char* operands;  // given with scn before the pattern's name
    std::array<int, 3> colour;
};

class PdfUncolouredPatternTest : public ::testing::TestWithParam<UncolouredCase> {};

// An uncoloured pattern (PaintType 2) paints its cell in the colour given with scn,
// in the base of its pattern space; the cell's own colour operators are passed over
// (the cell painted black).
TEST_P(PdfUncolouredPatternTest, PaintsTheCellInTheColourGivenWithIt)
{
    const UncolouredCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects(std::string("<< /Pattern << /P1 5 0 R >> /ColorSpace << /P0 ") + c.space + " >> >>"),
              PdfStreamObject("", std::string("/P0 cs ") + c.operands + " /P1 scn 0 0 25 25 re f"),
              PdfStreamObject("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /Resources << >> "
                              "/XStep 10 /YStep 10",
                              "0 1 0 rg /DeviceRGB cs 0 1 0 sc 0 0 5 5 re f 0.5 w 0 0 m 0 8 l S")});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    const PatternPixels drawn = DrawPatternBox(root.get());
    ASSERT_EQ(drawn.squares.size(), 9u);
    for (size_t i = 0; i < drawn.squares.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(drawn.squares[i][k], c.colour[k], 3) << "square " << i << ", component " << k;
    EXPECT_TRUE(drawn.whiteGround);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PdfUncolouredPatternTest,
    ::testing::Values(UncolouredCase{"Rgb", "[/Pattern /DeviceRGB]", "0 0 1", {0, 0, 255}},
                      UncolouredCase{"Gray", "[/Pattern /DeviceGray]", "0.5", {128, 128, 128}},
                      UncolouredCase{"Cmyk", "[/Pattern /DeviceCMYK]", "0 1 1 0", {255, 0, 0}},
                      // A space named through the resources, as pdfwrite writes it.
                      UncolouredCase{"NamedBase", "[/Pattern /P0b] /P0b /DeviceRGB", "1 0.5 0", {255, 128, 0}},
                      // No base: no colour was given, the cell paints black.
                      UncolouredCase{"NoBase", "/Pattern", "", {0, 0, 0}}),
    [](const ::testing::TestParamInfo<UncolouredCase>& info) { return std::string(info.param.name); });

// The rectangles of o measured again from its leaves; false when a container
// below holds other rectangles than that.
bool PdfBoundsMatchLeaves(const CQV_MivoObject* o, CQV_Rect<double>* pOut, int* pDepth)
{
    if (o->m_Children.empty()) {
        *pOut = o->m_NodeBounds;
        return true;
    }
    bool bSame = true, bAny = false;
    CQV_Rect<double> all;
    int deepest = 0;
    for (const CQV_MivoObject* c : o->m_Children) {
        CQV_Rect<double> r;
        int depth = 0;
        bSame = PdfBoundsMatchLeaves(c, &r, &depth) && bSame;
        deepest = std::max(deepest, depth + 1);
        if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
            continue;
        all = bAny ? CQV_Rect<double>(std::min(all.left, r.left), std::min(all.top, r.top),
                                      std::max(all.right, r.right), std::max(all.bottom, r.bottom))
                   : r;
        bAny = true;
    }
    *pOut = all;
    *pDepth = deepest;
    const CQV_Rect<double>& have = o->m_NodeBounds;
    return bSame && have.left == all.left && have.top == all.top && have.right == all.right &&
           have.bottom == all.bottom;
}

// The page imported, with the changes it took and its leaves measured again
// (bounds and depth, checked against what the containers hold).
std::unique_ptr<CQV_MivoObject> ImportMeasured(const std::string& path, uint64_t* pChanges, CQV_Rect<double>* pBounds,
                                               int* pDepth)
{
    Mivo_GetModifyCount(true);
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    *pChanges = Mivo_GetModifyCount(true);
    if (root) {
        EXPECT_TRUE(PdfBoundsMatchLeaves(root.get(), pBounds, pDepth));
    }
    return root;
}

// Clips that are never restored nest each one in the one before: 400 of them are a
// chain of 400 clip groups. Such a page was read with every added object walking
// all the groups above it, and with every group measuring everything below it
// again, which took seconds for a few thousand clips.
TEST(PdfImporter, NestedClipsFormOneMeasuredChain)
{
    std::string content = "0 0 m 300 300 l S ";
    for (int i = 0; i < 400; ++i)
        content += "0 0 " + std::to_string(300 - i / 2) + " 300 re W n 1 0 0 rg 1 1 4 4 re f ";
    mivora_test::TempDir dir;
    const std::string path = WritePdf(dir, {"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", PageObjects("<< >>"),
                                            PdfStreamObject("", content)});
    uint64_t nChanges = 0;
    CQV_Rect<double> bounds;
    int depth = 0;
    std::unique_ptr<CQV_MivoObject> root = ImportMeasured(path, &nChanges, &bounds, &depth);
    ASSERT_TRUE(root);
    // One clip group per clip, each in the one before; the last holds its mask.
    EXPECT_GE(depth, 400);
    // The line from (0, 0) to (300, 300) spans the page.
    EXPECT_NEAR(bounds.right - bounds.left, 300.0 * 96.0 / 72.0, 1e-6);
    // A few changes per object read; walking the chain above each one made
    // about 80,000.
    EXPECT_LT(nChanges, 20000u);
    // Every clip group down the chain ends with its own outline, as clipping groups
    // are drawn; past 256 levels the outline was left first.
    int nClips = 0;
    std::vector<const CQV_MivoObject*> pending{root.get()};
    while (!pending.empty()) {
        const CQV_MivoObject* o = pending.back();
        pending.pop_back();
        if (o->m_Clip != 0 && o->m_Children.size() > 1) {
            ++nClips;
            EXPECT_NE(dynamic_cast<const CQV_MivoObjectGroupFolder*>(o->m_Children.back()), nullptr) << nClips;
        }
        pending.insert(pending.end(), o->m_Children.begin(), o->m_Children.end());
    }
    // The first clip holds the whole drawing and is dropped.
    EXPECT_EQ(nClips, 399);
}

// Every number an imported tree holds, bit for bit: points, bounds and matrices.
void PdfTreeBits(const CQV_MivoObject* o, std::vector<uint64_t>& out)
{
    auto put = [&out](double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    };
    auto rect = [&put](const CQV_Rect<double>& r) {
        put(r.left), put(r.top), put(r.right), put(r.bottom);
    };
    out.push_back(o->m_Children.size());
    rect(o->m_Bounds);
    rect(o->m_NodeBounds);
    rect(o->m_PathList.m_ControlBounds);
    rect(o->m_PathList.m_CurveBounds);
    for (double v : o->m_Transform)
        put(v);
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        rect(sp->m_ControlBounds);
        rect(sp->m_CurveBounds);
        for (const CQV_MivoPoint* pt : sp->m_Points)
            put(pt->x), put(pt->y), put(pt->savedX), put(pt->savedY);
    }
    if (const CQV_MivoGradient* g = o->m_pGradient) {
        for (double v : g->m_Matrix)
            put(v);
        for (const CQV_Point<double>* pt : {&g->m_ptStart, &g->m_ptEnd, &g->m_ptStartRadius, &g->m_ptEndRadius})
            put(pt->x), put(pt->y);
    }
    for (const CQV_MivoObject* c : o->m_Children)
        PdfTreeBits(c, out);
}

// The page is placed and measured in as few walks as its tree allows; what it gives
// must be what refreshing every object's transform and bounds again gives. A cairo
// page of nested clips (some with nothing drawn inside), gradients, a turned picture
// and strokes.
TEST(PdfImporter, ImportedTreeIsAsAFullRefreshLeavesIt)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("refresh.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 300, 400);
    cairo_t* cr = cairo_create(surface);
    for (int depth = 0; depth < 12; ++depth) {
        cairo_rectangle(cr, 5 + depth * 4, 5 + depth * 5, 280 - depth * 8, 380 - depth * 10);
        cairo_clip(cr);
        if (depth % 3 == 1)
            continue;  // a clip with nothing drawn in it before the next one
        cairo_set_source_rgb(cr, depth / 12.0, 0.5, 0.2);
        cairo_arc(cr, 60 + depth * 6, 80 + depth * 9, 8 + depth, 0, 2 * M_PI);
        cairo_fill(cr);
        if (depth % 4 == 0) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 200, 200);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0, 0);
            cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 1);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, 40, 40 + depth, 90, 30);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        if (depth == 6) {
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 6, 4);
            cairo_save(cr);
            cairo_translate(cr, 150, 200);
            cairo_rotate(cr, 0.4);
            cairo_scale(cr, 6, 6);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(image);
        }
    }
    cairo_reset_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 2, 3);
    cairo_curve_to(cr, 10, 300, 200, -20, 290, 390);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    auto expectRefreshed = [](CQV_MivoObject* root, int minDepth) {
        ASSERT_TRUE(root);
        CQV_Rect<double> bounds;
        int depth = 0;
        EXPECT_TRUE(PdfBoundsMatchLeaves(root, &bounds, &depth));
        EXPECT_GE(depth, minDepth);
        std::vector<uint64_t> imported, refreshed;
        PdfTreeBits(root, imported);
        root->UpdateBounds();
        root->RefreshTransform(0);
        root->UpdateBounds();
        PdfTreeBits(root, refreshed);
        ASSERT_EQ(imported.size(), refreshed.size());
        EXPECT_TRUE(imported == refreshed);
    };
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> page(importer.ImportPage(CQV_Path(path), 0, 0));
    expectRefreshed(page.get(), 2);
    // Clips that are never restored nest; some paint their path ("W f"), some have
    // nothing inside, some are drawn under a turned matrix.
    std::string content = "0 0 m 300 300 l S ";
    for (int i = 0; i < 60; ++i) {
        const std::string d = std::to_string(i);
        content += d + " " + d + " 300 300 re W " + (i % 5 == 0 ? "f " : "n ");
        if (i % 3 == 0)
            continue;
        content += (i % 4 == 0 ? "q 0.8 0.6 -0.6 0.8 40 10 cm " : "q ") + d + " 1 20 10 re f " + d +
                   " 5 m 40 60 70 -10 90 30 c S Q ";
    }
    expectRefreshed(ImportContent(content).get(), 60);
}

// What a measuring walk tells its visitor, in a hand-made tree: a clipping group whose
// only other child draws nothing still has its outline visited.
TEST(PdfImporter, DrawnBoundsVisitEveryObjectOnce)
{
    struct Counting : Mivo_TreeBoundsVisitor {
        std::vector<const CQV_MivoObject*> before, after;
        void Before(CQV_MivoObject* o) override { before.push_back(o); }
        void AfterChildren(CQV_MivoObject* o) override
        {
            // Every descendant was visited first.
            std::vector<const CQV_MivoObject*> pending(o->m_Children.begin(), o->m_Children.end());
            while (!pending.empty()) {
                const CQV_MivoObject* c = pending.back();
                pending.pop_back();
                EXPECT_NE(std::find(before.begin(), before.end(), c), before.end());
                pending.insert(pending.end(), c->m_Children.begin(), c->m_Children.end());
            }
            after.push_back(o);
        }
    };
    auto shape = [](double x) {
        auto* s = new CQV_MivoObjectShape;
        s->m_PathList.AddRect(CQV_Rect<double>(x, 0, x + 10, 10));
        return s;
    };
    CQV_MivoObjectGroup root;
    auto* clip = new CQV_MivoObjectGroup;
    auto* empty = new CQV_MivoObjectGroup;
    auto* folder = new CQV_MivoObjectGroupFolder;
    auto* outline = shape(0);
    folder->m_Children.push_back(outline);
    outline->m_pParent = folder;
    for (CQV_MivoObject* c : {static_cast<CQV_MivoObject*>(empty), static_cast<CQV_MivoObject*>(folder)}) {
        clip->m_Children.push_back(c);
        c->m_pParent = clip;
    }
    clip->SetClip(1);
    auto* loose = shape(50);
    for (CQV_MivoObject* c : {static_cast<CQV_MivoObject*>(clip), static_cast<CQV_MivoObject*>(loose)}) {
        root.m_Children.push_back(c);
        c->m_pParent = &root;
    }
    Counting visitor;
    CQV_Rect<double> drawn;
    ASSERT_TRUE(Mivo_DrawnTreeBounds(&root, drawn, visitor));
    // The clip shows nothing; the loose shape is what is drawn.
    EXPECT_EQ(drawn.left, 50.0);
    EXPECT_EQ(drawn.right, 60.0);
    const std::vector<const CQV_MivoObject*> all{&root, clip, empty, folder, outline, loose};
    ASSERT_EQ(visitor.before.size(), all.size());
    for (const CQV_MivoObject* o : all)
        EXPECT_EQ(std::count(visitor.before.begin(), visitor.before.end(), o), 1);
    const std::vector<const CQV_MivoObject*> groups{folder, clip, &root};
    EXPECT_EQ(visitor.after, groups);
    CQV_Rect<double> plain;
    EXPECT_TRUE(Mivo_DrawnTreeBounds(&root, plain));
    EXPECT_EQ(plain.left, drawn.left);
}

// Cells shared the state they were drawn in, so a clip in a cell nested every later
// cell in it and clipped all but the first away. Each cell paints in its own state,
// clipped by its box, side by side within the clip of the filled box.
// A box of 20 by 20 cells, each clipped by its own clip, is one shape whose tile
// shows the cell: every cell's square is drawn, the last at 191 .. 195 points, and
// the reading does bounded work.
TEST(PdfImporter, PatternCellsPaintSideBySide)
{
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /Pattern << /P1 5 0 R >> >>"),
              PdfStreamObject("", "0 0 m 300 300 l S /Pattern cs /P1 scn 0 0 195 195 re f"),
              PdfStreamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /Resources << >> "
                              "/XStep 10 /YStep 10",
                              "0 0 8 8 re W n 1 0 0 rg 1 1 4 4 re f")});
    uint64_t nChanges = 0;
    CQV_Rect<double> bounds;
    int depth = 0;
    std::unique_ptr<CQV_MivoObject> root = ImportMeasured(path, &nChanges, &bounds, &depth);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 2u);
    const CQV_MivoObject* fill = root->m_Children[1];
    EXPECT_TRUE(fill->m_Children.empty());
    EXPECT_EQ(fill->m_FillType, 2);
    EXPECT_NEAR(bounds.right - bounds.left, 300.0 * 96.0 / 72.0, 1e-6);
    EXPECT_LT(nChanges, 40000u);
    // Drawn at a pixel per unit (4/3 per point, y downward from 300 points): each
    // cell's square from 1 to 5 points past its corner.
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(400, 400, 1));
    ctx.Clear(0xFFFFFF);
    Mivo_DrawImportedTree(root.get(), ctx);
    if (const char* keep = std::getenv("MIVORA_PDF_PICTURES"))
        ctx.SavePng((std::string(keep) + "/pattern_cells.png").c_str());
    CQV_Image drawn;
    ASSERT_TRUE(ctx.CopyToImage(&drawn));
    int squares = 0;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const double px = (i * 10 + 3) * 4.0 / 3.0, py = (300 - (j * 10 + 3)) * 4.0 / 3.0;
            const auto p = PixelAt(drawn, long(px), long(py));
            squares += p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    EXPECT_EQ(squares, 400);
}

TEST(PdfImporter, FormWithoutBBoxIsNotDrawn)
{
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< /XObject << /Fm1 5 0 R >> >>"), PdfStreamObject("", "0 0 m 10 0 l S /Fm1 Do"),
              PdfStreamObject("/Type /XObject /Subtype /Form", "0 0 10 10 re f")});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_Children.size(), 1u);
}

} // namespace

namespace {

struct SpaceCase {
    const char* name;
    const char* resources;  // the page's /ColorSpace entries
    const char* content;
    uint32_t fillColor;
};

class PdfColorSpaceTest : public ::testing::TestWithParam<SpaceCase> {};

// Objects 5 and 6 are a three- and a one-component ICC profile stream (the
// profile bytes are never read: colours are not managed).
TEST_P(PdfColorSpaceTest, NamedSpacesGiveTheirColour)
{
    const SpaceCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string path =
        WritePdf(dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       PageObjects(std::string("<< /ColorSpace << ") + c.resources + " >> >>"),
                       PdfStreamObject("", c.content), PdfStreamObject("/N 3 /Alternate /DeviceRGB", "icc"),
                       PdfStreamObject("/N 1", "icc"), "[/ICCBased 5 0 R]"});
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->m_Children.size(), 1u);
    const CQV_MivoObject* shape = root->m_Children.front();
    ASSERT_EQ(shape->m_FillType, 1);
    EXPECT_EQ(shape->m_FillColor.GetPackedRgb() | 0xFF000000u, c.fillColor);
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, PdfColorSpaceTest,
    ::testing::Values(
        // Fault: a page that chose its colours in a named ICC space came out black.
        SpaceCase{"IccRgbInPlace", "/CS0 [/ICCBased 5 0 R]", "/CS0 cs 0 0 1 sc 0 0 10 10 re f", 0xFFFF0000u},
        SpaceCase{"IccRgbByReference", "/CS0 7 0 R", "/CS0 cs 1 0 0 scn 0 0 10 10 re f", 0xFF0000FFu},
        SpaceCase{"IccGray", "/CS0 [/ICCBased 6 0 R]", "/CS0 cs 1 sc 0 0 10 10 re f", 0xFFFFFFFFu},
        SpaceCase{"CmykDevice", "/CS0 /DeviceCMYK", "/CS0 cs 0 1 0 0 sc 0 0 10 10 re f", 0xFFFF00FFu},
        // Separation, DeviceN and Indexed spaces give no colour: the fill keeps the last one.
        SpaceCase{"SeparationKeepsColour", "/CS0 [/Separation /Spot /DeviceCMYK 5 0 R]",
                  "0 1 0 rg /CS0 cs 0.5 sc 0 0 10 10 re f", 0xFF00FF00u},
        SpaceCase{"DeviceNKeepsColour", "/CS0 [/DeviceN [/Cyan /Spot] /DeviceCMYK 5 0 R]",
                  "0 1 0 rg /CS0 cs 0.5 0.5 sc 0 0 10 10 re f", 0xFF00FF00u},
        SpaceCase{"IndexedKeepsColour", "/CS0 [/Indexed /DeviceRGB 1 <FF000000FF00>]",
                  "0 1 0 rg /CS0 cs 1 sc 0 0 10 10 re f", 0xFF00FF00u},
        SpaceCase{"UnknownNameKeepsColour", "/CS0 /DeviceRGB", "0 1 0 rg /Nope cs 1 0 0 sc 0 0 10 10 re f",
                  0xFF00FF00u},
        // The fill space chosen inside q ... Q is gone after Q.
        SpaceCase{"RestoreDropsSpace", "/CS0 /DeviceRGB",
                  "/CS0 cs q /DeviceGray cs Q 0 0 1 sc 0 0 10 10 re f", 0xFFFF0000u},
        // Fault: names that refer to each other were followed without end.
        SpaceCase{"SelfNamingSpace", "/CS0 /CS0", "0 1 0 rg /CS0 cs 1 0 0 sc 0 0 10 10 re f",
                  0xFF00FF00u}),
    [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    const char* object;  // a colour-space object, parsed as PDF
    bool bLoads;
    int family, model, special;
};

class PdfColorSpaceLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PdfColorSpaceLoadTest, LoadsByKind)
{
    const LoadCase& c = GetParam();
    mivora_test::TempDir dir;
    // Object 5 is the loaded array, 6 a six-byte RGB palette stream.
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< >>"), PdfStreamObject("", "0 0 m 1 1 l S"), c.object,
              PdfStreamObject("", std::string("\xFF\x00\x00\x00\x00\xFF", 6))});
    PoDoFo::PdfMemDocument document;
    document.Load(path.c_str());
    const PoDoFo::PdfObject reference(PoDoFo::PdfReference(5, 0));
    CQV_PDFParser_ColorSpace cs(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    EXPECT_EQ(cs.Load(&reference, &document), c.bLoads);
    EXPECT_EQ(cs.m_nFamily, c.family);
    EXPECT_EQ(cs.m_nModel, c.model);
    EXPECT_EQ(cs.m_nSpecialKind, c.special);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PdfColorSpaceLoadTest,
    ::testing::Values(LoadCase{"IndexedRgb", "[/Indexed /DeviceRGB 1 6 0 R]", true, 3, 2, 2},
                      LoadCase{"IndexedShortTable", "[/Indexed /DeviceRGB 1]", false, 3, 0, 2},
                      LoadCase{"DeviceN", "[/DeviceN [/Cyan /Spot /Black] /DeviceCMYK 6 0 R]", true, 3, 0, 4},
                      LoadCase{"PatternArray", "[/Pattern /DeviceRGB]", false, 3, 2, 1},
                      LoadCase{"SeparationCmyk", "[/Separation /Gold /DeviceCMYK << /FunctionType 2 >>]", true, 3,
                               3, 3},
                      LoadCase{"SeparationShort", "[/Separation /Gold]", false, 3, 0, 3},
                      LoadCase{"Lab", "[/Lab << /WhitePoint [1 1 1] >>]", false, 0, 0, 0},
                      LoadCase{"NotAnArray", "<< /N 3 >>", false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(PdfImporter, ColorSpaceDetails)
{
    mivora_test::TempDir dir;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              PageObjects("<< >>"), PdfStreamObject("", "0 0 m 1 1 l S"), "[/Indexed /DeviceRGB 1 6 0 R]",
              PdfStreamObject("", std::string("\xFF\x00\x00\x00\x00\xFF", 6)),
              "[/DeviceN [/Cyan /Spot /Black] /DeviceCMYK 6 0 R]"});
    PoDoFo::PdfMemDocument document;
    document.Load(path.c_str());
    // A two-entry palette from six bytes.
    const PoDoFo::PdfObject indexed(PoDoFo::PdfReference(5, 0));
    CQV_PDFParser_ColorSpace palette(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    ASSERT_TRUE(palette.Load(&indexed, &document));
    const std::vector<uint32_t> expected = {0xFF0000FFu, 0xFFFF0000u};
    EXPECT_EQ(palette.m_Lookup, expected);
    EXPECT_EQ(palette.m_Name, "DeviceRGB");
    CQV_PDFParser_ColorSpace copy(nullptr, CQV_PDFParser_ColorSpace::kTargetStroke);
    copy.CopyFrom(palette);
    EXPECT_EQ(copy.m_Lookup, expected);
    EXPECT_EQ(copy.m_nSpecialKind, CQV_PDFParser_ColorSpace::kSpecialIndexed);
    EXPECT_TRUE(copy.m_Name.empty());
    // DeviceN components 0 and 1 go to cyan and black; the spot colorant is left out.
    const PoDoFo::PdfObject deviceN(PoDoFo::PdfReference(7, 0));
    CQV_PDFParser_ColorSpace inks(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    ASSERT_TRUE(inks.Load(&deviceN, &document));
    inks.SetComponent(0, 0.25);
    inks.SetComponent(1, 0.5);
    inks.SetComponent(2, 0.75);  // outside the map: ignored
    EXPECT_EQ(inks.m_fCyan, 0.25);
    EXPECT_EQ(inks.m_fBlack, 0.5);
    EXPECT_EQ(inks.m_fYellow, 0.0);
    // Cyan 0.25 under half black: red 0.375, green and blue 0.5.
    EXPECT_EQ(inks.GetPackedColor(), 0xFF808060u);
    inks.SetDeviceNComponent(1, 0.0);
    EXPECT_EQ(inks.m_fBlack, 0.0);
    // SetDeviceNComponent fills DeviceN spaces only; GetPackedColor of RGB as it stands.
    const PoDoFo::PdfObject rgbName(PoDoFo::PdfName("DeviceRGB"));
    CQV_PDFParser_ColorSpace rgb(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    ASSERT_TRUE(rgb.Load(&rgbName, &document));
    rgb.SetDeviceNComponent(0, 1.0);
    EXPECT_EQ(rgb.GetPackedColor(), 0xFF000000u);
    rgb.SetComponent(0, 1.0);
    rgb.SetComponent(2, 0.5);
    EXPECT_EQ(rgb.GetPackedColor(), 0xFF8000FFu);
    // Plain names: "Pattern" answers false.
    const PoDoFo::PdfObject pattern(PoDoFo::PdfName("Pattern"));
    CQV_PDFParser_ColorSpace plain(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    EXPECT_FALSE(plain.Load(&pattern, &document));
    // CMYK 0 0 0 1 is black.
    const PoDoFo::PdfObject cmyk(PoDoFo::PdfName("DeviceCMYK"));
    CQV_PDFParser_ColorSpace device(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    ASSERT_TRUE(device.Load(&cmyk, &document));
    std::vector<PoDoFo::PdfVariant> operands = {PoDoFo::PdfVariant(0.0), PoDoFo::PdfVariant(0.0),
                                                PoDoFo::PdfVariant(0.0), PoDoFo::PdfVariant(1.0)};
    ASSERT_TRUE(device.SetColorFromOperands(operands));
    EXPECT_TRUE(operands.empty());
    EXPECT_EQ(device.GetPackedCmyk(), 0xFF000000u);
    EXPECT_EQ(device.m_fRed + device.m_fGreen + device.m_fBlue, 0.0);
}

TEST(PdfImporter, StreamThatInflatesPastTheLimitFailsThePage)
{
    // Fault: a few kilobytes of deflated zeros decoded into gigabytes before any check.
    mivora_test::TempDir dir;
    std::string zeros(8 << 20, ' ');
    zeros += "0 0 m 10 10 l S";
    uLongf packedSize = compressBound(zeros.size());
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9),
              Z_OK);
    packed.resize(packedSize);
    const std::string path =
        WritePdf(dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       PageObjects("<< >>"), PdfStreamObject("/Filter /FlateDecode", packed)});
    PoDoFo::PdfMemDocument document;
    document.Load(path.c_str());
    PoDoFo::PdfObject* contents = document.GetPage(0)->GetContents();
    std::vector<char> out;
    EXPECT_FALSE(QV_PdfDecodeStream(contents, out, 1 << 20));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(QV_PdfDecodeStream(contents, out));
    EXPECT_EQ(out.size(), zeros.size());
    // Within the limit the page still imports.
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportPage(CQV_Path(path), 0, 0));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_Children.size(), 1u);
}

} // namespace

namespace {

// Text and inline pictures were dropped without a word: the import counts them for
// its report.
TEST(PdfImporter, CountsWhatItLeavesOut)
{
    const std::string content = "BT /F1 12 Tf (one) Tj ET BT (two) Tj ET "
                                "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI 0 0 m 10 10 l S";
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportContent(content.data(), static_cast<long>(content.size())));
    ASSERT_TRUE(root);
    EXPECT_EQ(importer.m_nTextRunsLeftOut, 2);
    EXPECT_EQ(importer.m_nPicturesLeftOut, 1);
    EXPECT_EQ(root->m_Children.size(), 1u);
}

// The profile bytes of an ICC-based space by its component count.
std::string PdfIccTestProfileBytes(int nComponents)
{
    cmsHPROFILE p = nullptr;
    if (nComponents == 1) {
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        p = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
        cmsFreeToneCurve(gamma);
    } else if (nComponents == 4) {
        std::ifstream in("/usr/share/color/icc/ghostscript/default_cmyk.icc", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        p = cmsCreate_sRGBProfile();
    }
    const std::vector<uint8_t> bytes = mivora_test::SaveAndCloseProfile(p);
    return std::string(bytes.begin(), bytes.end());
}

struct PdfIccTransformCase {
    const char* name;
    int n;
    bool bTransform;
};

class PdfIccTransformTest : public ::testing::TestWithParam<PdfIccTransformCase> {};

TEST_P(PdfIccTransformTest, TransformFollowsTheComponentCount)
{
    const PdfIccTransformCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string icc = PdfIccTestProfileBytes(c.n);
    ASSERT_GT(icc.size(), 100u) << c.name;
    const std::string path = WritePdf(
        dir, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", PageObjects("<< >>"),
              PdfStreamObject("", "0 0 m 1 1 l S"), "[/ICCBased 6 0 R]",
              PdfStreamObject("/N " + std::to_string(c.n), icc)});
    PoDoFo::PdfMemDocument document;
    document.Load(path.c_str());
    const PoDoFo::PdfObject reference(PoDoFo::PdfReference(5, 0));
    CQV_PDFParser_ColorSpace cs(nullptr, CQV_PDFParser_ColorSpace::kTargetFill);
    cs.Load(&reference, &document);
    ASSERT_TRUE(cs.m_pIccProfile) << c.name << ": the profile itself is readable";
    EXPECT_EQ(cs.m_pIccProfile->m_hTransform != nullptr, c.bTransform) << c.name;
    if (!c.bTransform) {
        // No colour space to convert from: the output is black, not what the buffer held.
        EXPECT_EQ(cs.m_pIccProfile->m_pfnFallback, nullptr) << c.name;
        const uint8_t in[4] = {200, 100, 0, 0};
        uint8_t out[3] = {7, 7, 7};
        EXPECT_FALSE(cs.m_pIccProfile->Transform(in, out, 1)) << c.name;
        EXPECT_EQ(out[0] | out[1] | out[2], 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, PdfIccTransformTest,
                         ::testing::Values(PdfIccTransformCase{"Grey", 1, true}, PdfIccTransformCase{"TwoComponents", 2, false},
                                           PdfIccTransformCase{"Rgb", 3, true}, PdfIccTransformCase{"Cmyk", 4, true}),
                         [](const ::testing::TestParamInfo<PdfIccTransformCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace cqv_mivo_object_importer_pdf_test {

// A cairo file whose one page strokes a line 90 points long, dashed 6 on and 3 off.
std::string WriteCairoDashedLine(const mivora_test::TempDir& dir)
{
    const std::string path = dir.File("dashed.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 100, 100);
    cairo_t* cr = cairo_create(surface);
    const double dashes[] = {6.0, 3.0};
    cairo_set_dash(cr, dashes, 2, 0.0);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 5, 50);
    cairo_line_to(cr, 95, 50);
    cairo_stroke(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

// Imports without a main window make the shared dash-style list when there is none; each
// import deletes the list it made when it ends, and the styles its shapes took stay
// whole: cairo's 6 and 3 points are 8 and 4 document units.
TEST(PdfImporter, DashedImportsLeaveNoStrokeListOfTheirOwn)
{
    Mivo_DeleteStrokeLists();
    mivora_test::TempDir dir;
    const std::string file = WriteCairoDashedLine(dir);
    const std::string content = "[6 3] 0 d 1 w 5 50 m 95 50 l S";
    const struct {
        const char* name;
        std::function<CQV_MivoObject*(CQV_MivoObjectImporterPdf&)> import;
    } imports[] = {
        {"cairo's file", [&](CQV_MivoObjectImporterPdf& i) { return i.ImportPage(CQV_Path(file.c_str()), 0, 0); }},
        {"a content stream",
         [&](CQV_MivoObjectImporterPdf& i) { return i.ImportContent(content.data(), static_cast<long>(content.size())); }},
    };
    std::vector<std::unique_ptr<CQV_MivoObject>> kept;
    for (int round = 0; round < 5; ++round)
        for (const auto& how : imports) {
            SCOPED_TRACE(how.name);
            CQV_MivoObjectImporterPdf importer;
            std::unique_ptr<CQV_MivoObject> tree(how.import(importer));
            ASSERT_TRUE(tree);
            EXPECT_EQ(Mivo_FindStrokeList(nullptr), nullptr) << "round " << round;
            kept.push_back(std::move(tree));
        }
    // The styles outlive the lists they were made in.
    for (const auto& tree : kept) {
        const CQV_MivoObject* leaf = tree.get();
        for (; !leaf->m_Children.empty(); leaf = leaf->m_Children.front()) {
        }
        const CQV_MivoStroke* style = leaf->GetLineStyle();
        ASSERT_NE(style, nullptr);
        ASSERT_EQ(style->m_Count, 2);
        EXPECT_NEAR(style->m_Lengths[0], 8.0, 1e-6);
        EXPECT_NEAR(style->m_Lengths[1], 4.0, 1e-6);
    }
}

} // namespace cqv_mivo_object_importer_pdf_test
