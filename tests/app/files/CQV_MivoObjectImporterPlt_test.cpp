/*
 * Imports plotter commands from strings and checks how many segments they draw and how large the
 * result is. The table runs accepted and ignored spellings of the pen commands through one test
 * body, and the last test measures the triangle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/CQV_MivoObjectImporterPlt.h"
#include "app/files/CQV_MivoObjectImporterSvg.h"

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
    // With no segment drawn ImportText gives null, so the pointer and the count have to agree.
    EXPECT_EQ(shape != nullptr, GetParam().segments > 0);
    EXPECT_EQ(importer.m_nTotalSegments, GetParam().segments);
}

// Pen-up moves count nothing: the triangle has one PU and three PD, hence 3. In the overlong row
// PD1,1 is the one that counts.
INSTANTIATE_TEST_SUITE_P(
    Plt, PltImport,
    ::testing::Values(PltCase{"triangle", "IN;PU0,0;PD1016,0;PD1016,1016;PD0,0;", 3},
                      PltCase{"pen_up_only", "IN;PU10,10;PU20,20;", 0},
                      PltCase{"extra_pairs_ignored", "PD100,200,300,400;", 1},
                      PltCase{"pair_across_tokens", "PD100 200;", 1},
                      PltCase{"decimal_and_lower_case_ignored", "PD10.5,3;pd100,200;", 0},
                      PltCase{"short_forms", "U0,0;D50,50;D70,-20;", 2},
                      // A number longer than the reader's buffer overflowed the stack.
                      PltCase{"overlong_number_ignored", "PD1111111111111111111111111111111111111111,1;PD1,1;", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PltImport, TriangleIsOneInchAtTheOrigin)
{
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> shape(importer.ImportText("IN;PU0,0;PD1016,0;PD1016,1016;PD0,0;"));
    ASSERT_TRUE(shape);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(shape.get(), r));
    // 1016 plotter units are one inch, which is 96 document units.
    EXPECT_NEAR(r.left, 0, 1e-9);
    EXPECT_NEAR(r.top, 0, 1e-9);
    EXPECT_NEAR(r.right, 96, 1e-9);
    EXPECT_NEAR(r.bottom, 96, 1e-9);
}
