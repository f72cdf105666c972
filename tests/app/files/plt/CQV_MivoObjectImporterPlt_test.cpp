#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/plt/CQV_MivoObjectImporterPlt.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/support/TestTempDir.h"

namespace {

struct PltCase {
    const char* name;
    const char* text;
    int64_t segments; // 0: nothing imported
};

class PltImport : public ::testing::TestWithParam<PltCase> {};

} // namespace

TEST_P(PltImport, DrawnSegments)
{
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(importer.ImportText(GetParam().text));
    EXPECT_EQ(shape != nullptr, GetParam().segments > 0);
    EXPECT_EQ(importer.m_nTotalSegments, GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(
    Plt, PltImport,
    ::testing::Values(PltCase{"triangle", "IN;PU0,0;PD1016,0;PD1016,1016;PD0,0;", 3},
                      PltCase{"pen_up_only", "IN;PU10,10;PU20,20;", 0},
                      // Only the first pair of a PD command was read.
                      PltCase{"every_pair_drawn", "PD100,200,300,400;", 2},
                      PltCase{"pair_across_tokens", "PD100 200;", 1},
                      // Decimals and lower-case commands are HPGL too.
                      PltCase{"decimal_and_lower_case_read", "PD10.5,3;pd100,200;", 2},
                      PltCase{"relative_moves", "PU100,100;PR;PD10,0,0,10;PA;PD0,0;", 3},
                      PltCase{"pen_down_without_pairs_then_pa", "PU0,0;PD;PA100,0,100,100;PU;PA0,0;", 2},
                      PltCase{"circle_whatever_the_pen", "PU500,500;CI100;", 4},
                      PltCase{"fill_rectangle_and_wedge_as_outlines", "PU0,0;RA100,100;WG50,0,90;", 4 + 3},
                      PltCase{"short_forms", "U0,0;D50,50;D70,-20;", 2},
                      // A number longer than the reader's buffer overflowed the stack.
                      PltCase{"overlong_number_ignored", "PD1111111111111111111111111111111111111111,1;PD1,1;", 1},
                      // A bare sign after a number too long to read hung the reader.
                      PltCase{"sign_after_overlong_number", "PD18888888888888888888888888888888888888888888,+;PD1,1;", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PltImport, TriangleIsOneInchAtTheOrigin)
{
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(importer.ImportText("IN;PU0,0;PD1016,0;PD1016,1016;PD0,0;"));
    ASSERT_TRUE(shape);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(shape.get(), r));
    EXPECT_NEAR(r.left, 0, 1e-9);
    EXPECT_NEAR(r.top, 0, 1e-9);
    EXPECT_NEAR(r.right, 96, 1e-9);
    EXPECT_NEAR(r.bottom, 96, 1e-9);
}

// What the reader passes over is counted for the user: labels as text, and
// drawing commands it does not read (encoded polylines, unknown ones; scaling
// is read now).
TEST(PltImport, LabelsAndCommandsNotReadAreReported)
{
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(
        importer.ImportText("IN;SC0,100,0,100;PU0,0;PD100,0;LBtext\003DT*;LBmore*PE<=abc;XX1,2;PD100,100;"));
    ASSERT_TRUE(shape);
    EXPECT_EQ(importer.m_nTotalSegments, 2);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kTextRuns), 2);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kCommands), 2);
    CQV_MivoObjectImporterPlt empty;
    EXPECT_FALSE(empty.ImportText("IN;SP1;PU100,100;"));
    EXPECT_EQ(empty.GetReport().GetFailure(), QV_ImportFailure::kEmpty);
    CQV_MivoObjectImporterPlt missing;
    EXPECT_FALSE(missing.ImportFile(CQV_Path("/nonexistent/a.plt"), 0));
    EXPECT_EQ(missing.GetReport().GetFailure(), QV_ImportFailure::kCannotOpen);
}

// An arc from (1016, 0) about the origin through 90 degrees ends at (0, 1016):
// a quarter circle one inch wide and tall.
TEST(PltImport, ArcAbsoluteIsAQuarterCircle)
{
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(importer.ImportText("PU1016,0;PD;AA0,0,90;"));
    ASSERT_TRUE(shape);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(shape.get(), r));
    EXPECT_NEAR(r.right - r.left, 96, 0.01);
    EXPECT_NEAR(r.bottom - r.top, 96, 0.01);
    EXPECT_NEAR(importer.m_fPenX, 0, 1e-9);
    EXPECT_NEAR(importer.m_fPenY, 1016, 1e-9);
}

// A file past the reader's size limit was told as one that could not be opened.
TEST(PltImport, TooLargeAFileIsToldAsSuch)
{
    mivora_test::TempDir dir;
    std::string text;
    const std::string command = "PD1016,0,0,0;";
    while (text.size() <= 64u * 1024 * 1024)
        text += command;
    CQV_MivoObjectImporterPlt importer;
    EXPECT_FALSE(importer.ImportFile(CQV_Path(dir.Write("large.plt", text)), 0));
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kTooLarge);
}

// IP and SC as drawing programs write them: user units mapped onto the scaling
// points, a later IP mapping the same user units onto the new points, a two-point
// IP moving P2 with P1, and SC alone turning scaling off. Sizes in document
// units (96 an inch, 1,016 plotter units an inch).
TEST(PltImport, ScalingPointsAndUserUnits)
{
    struct Case {
        const char* name;
        const char* text;
        double width, height;
    } cases[] = {
        {"anisotropic", "IN;IP0,0,1016,2032;SC0,10,0,10;PU0,0;PD10,0,10,5;", 96, 96},
        {"IP after SC rescales", "IN;SC0,10,0,10;IP0,0,2032,2032;PU0,0;PD10,0,10,5;", 192, 96},
        {"two-point IP keeps the span", "IN;IP0,0,1016,1016;IP500,500;SC0,10,0,10;PU0,0;PD10,0,10,10;", 96, 96},
        {"SC alone ends scaling", "IN;IP0,0,1016,1016;SC0,10,0,10;PU0,0;PD10,0;SC;PD10,1016;", 96, 96},
        {"relative moves and circles in user units", "IN;IP0,0,1016,1016;SC0,10,0,10;PU5,5;CI5;PR;PU0,0;PD0,0;", 96,
         96},
        {"point factor", "IN;IP0,0;SC0,101.6,0,203.2,2;PU0,0;PD10,0,10,5;", 96, 96},
    };
    for (const Case& c : cases) {
        CQV_MivoObjectImporterPlt importer;
        std::unique_ptr<CQV_MivoObject> shape(importer.ImportText(c.text));
        ASSERT_TRUE(shape) << c.name;
        CQV_Rect<double> r;
        ASSERT_TRUE(Mivo_SvgTreeBounds(shape.get(), r)) << c.name;
        EXPECT_NEAR(r.right - r.left, c.width, 1e-6) << c.name;
        EXPECT_NEAR(r.bottom - r.top, c.height, 1e-6) << c.name;
        EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kCommands), 0) << c.name;
    }
}
