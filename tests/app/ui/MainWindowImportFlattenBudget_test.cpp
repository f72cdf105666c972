// A non-zero fill of curves reaching far out (hostile SVG, EPS and PDF files) would be
// flattened into millions of points, or into points past what the fill step holds,
// before being given up: the importers refuse such a fill from its nodes before any
// point is made, keep the shape filled even-odd and say so in the import report, while
// the same star at a drawing's size still comes in with its non-zero fill worked out.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/common/CQV_MivoImportReport.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/pdf/PdfTestFiles_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_import_flatten_budget {

enum class Format { kSvg, kEps, kPdf };

// A five-pointed star of curved edges, drawn point to point so that it crosses itself:
// the non-zero rule fills its middle, the even-odd one leaves it a hole. The move and
// each curve are written through their formats, the points scaled.
std::string CurvedStar(double scale, const char* moveFormat, const char* curveFormat, const char* close)
{
    const double px[5] = {100, 159, 5, 195, 41}, py[5] = {5, 181, 69, 69, 181};
    char text[256];
    std::string out;
    std::snprintf(text, sizeof text, moveFormat, px[0] * scale, py[0] * scale);
    out += text;
    for (int i = 1; i <= 5; ++i) {
        const double ax = px[i - 1], ay = py[i - 1], bx = px[i % 5], by = py[i % 5];
        // Bowed a little to the side, as a hand-drawn star's edges are.
        const double nx = -(by - ay) * 0.05, ny = (bx - ax) * 0.05;
        std::snprintf(text, sizeof text, curveFormat, (ax + (bx - ax) / 3 + nx) * scale,
                      (ay + (by - ay) / 3 + ny) * scale, (ax + 2 * (bx - ax) / 3 + nx) * scale,
                      (ay + 2 * (by - ay) / 3 + ny) * scale, bx * scale, by * scale);
        out += text;
    }
    return out + close;
}

std::string WriteStar(const mivora_test::TempDir& dir, Format format, double scale, const std::string& stem)
{
    switch (format) {
    case Format::kSvg:
        return dir.Write(stem + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">\n"
                                        "<path fill=\"#E03030\" fill-rule=\"nonzero\" d=\"" +
                                            CurvedStar(scale, "M %.6g %.6g ", "C %.6g %.6g %.6g %.6g %.6g %.6g ", "Z") +
                                            "\"/>\n</svg>\n");
    case Format::kEps:
        return dir.Write(stem + ".eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n0.88 0.19 0.19 setrgbcolor\n"
                                        "newpath\n" +
                                            CurvedStar(scale, "%.6g %.6g moveto\n", "%.6g %.6g %.6g %.6g %.6g %.6g curveto\n",
                                                       "closepath fill\nshowpage\n%%EOF\n"));
    case Format::kPdf: {
        // PDF's numbers have no exponents.
        const std::string content =
            "0.88 0.19 0.19 rg\n" + CurvedStar(scale, "%.2f %.2f m\n", "%.2f %.2f %.2f %.2f %.2f %.2f c\n", "h f\n");
        return mivora_pdf_test::WritePdf(
            dir,
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
             "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"},
            (stem + ".pdf").c_str());
    }
    }
    return {};
}

struct Imported {
    std::unique_ptr<CQV_MivoObject> tree;
    CQV_MivoImportReport report;
};

Imported Import(Format format, const std::string& path)
{
    Imported out;
    if (format == Format::kPdf) {
        // Its first page, as the import window's page choice reads it.
        CQV_MivoObjectImporterPdf importer;
        out.tree.reset(importer.ImportPage(CQV_Path(path.c_str()), 0, 0));
        out.report = importer.GetReport();
        return out;
    }
    std::unique_ptr<CQV_MivoObjectImporter> importer;
    if (format == Format::kSvg)
        importer = std::make_unique<CQV_MivoObjectImporterSvg>();
    else
        importer = std::make_unique<CQV_MivoObjectImporterPs>();
    out.tree.reset(importer->ImportFile(CQV_Path(path.c_str()), 0));
    out.report = importer->GetReport();
    return out;
}

// The filled shapes of the tree, and their sub-paths.
void CountFilled(const CQV_MivoObject* o, size_t& shapes, size_t& subPaths)
{
    if (const auto* shape = dynamic_cast<const CQV_MivoObjectShape*>(o)) {
        int32_t fill = 0;
        shape->GetFillType(fill);
        if (fill != 0) {
            ++shapes;
            subPaths += size_t(shape->m_PathList.GetSubPathCount());
        }
    }
    for (const CQV_MivoObject* child : o->m_Children)
        CountFilled(child, shapes, subPaths);
}

// Per format, the star at a drawing's size and blown up until its curves would flatten
// into millions of points (SVG within reach of the mat, EPS and PDF past it).
TEST(ImportFlattenBudget, AFarReachingNonZeroFillIsRefusedBeforeFlatteningAndTold)
{
    struct Case {
        const char* name;
        Format format;
        double hostileScale;
    };
    const Case cases[] = {{"SVG", Format::kSvg, 1000}, {"EPS", Format::kEps, 1e6}, {"PDF", Format::kPdf, 1e6}};
    mivora_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imported normal = Import(c.format, WriteStar(dir, c.format, 1, "normal"));
        ASSERT_TRUE(normal.tree);
        EXPECT_EQ(normal.report.GetOmitted(QV_ImportOmission::kFillRulesOverBudget), 0);
        size_t shapes = 0, subPaths = 0;
        CountFilled(normal.tree.get(), shapes, subPaths);
        ASSERT_EQ(shapes, 1u);
        // The non-zero fill of a star that crosses itself is its outline: the pentagon
        // inside is no hole, and the contour of the star stands alone.
        EXPECT_EQ(subPaths, 1u);

        Imported hostile = Import(c.format, WriteStar(dir, c.format, c.hostileScale, "hostile"));
        ASSERT_TRUE(hostile.tree) << "the shape is kept";
        EXPECT_EQ(hostile.report.GetOmitted(QV_ImportOmission::kFillRulesOverBudget), 1) << "told in the report";
        shapes = 0;
        CountFilled(hostile.tree.get(), shapes, subPaths);
        EXPECT_EQ(shapes, 1u) << "filled as drawn, even-odd";
    }
}

class MainWindowImportFlattenBudget : public mivora_test::RunningAppTest {
protected:
    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// File > Import of such an SVG brings the star in and says in words what of its fill
// was left out; one of 1e300 is refused as far beyond any mat, as before.
TEST_F(MainWindowImportFlattenBudget, TheImportReportSaysTheFillWasRefused)
{
    StartRunningApp();
    const std::string path = WriteStar(m_Files, Format::kSvg, 1000, "far star");
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, path));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 20000));
    const std::string said = m_Boxes.GetShown()[0].text;
    EXPECT_NE(said.find("far star.svg"), std::string::npos) << said;
    EXPECT_NE(said.find("non-zero fill, too large to work out"), std::string::npos) << said;
    size_t shapes = 0, subPaths = 0;
    CountFilled(m_pWorkspace->GetCurrentPage()->m_pRoot, shapes, subPaths);
    EXPECT_EQ(shapes, 1u);
}

}  // namespace main_window_import_flatten_budget
