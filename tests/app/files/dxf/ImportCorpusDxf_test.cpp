// DXF files written by ezdxf in three releases and in binary form, imported
// and compared with ezdxf's own reading of them (its path and bbox add-ons,
// with shapely for areas and distances): bounds, closed and open contours,
// filled area and the largest distance between the outlines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/dxf/CQV_MivoObjectImporterDxf.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/app/files/dxf/DxfScripts_p.h"
#include "tests/support/TestTempDir.h"

namespace {

struct DxfCorpusCase {
    const char* name;
    const char* drawing;
    const char* version;
    bool binary;
    const char* units = "4";
};

class DxfCorpus : public ::testing::TestWithParam<DxfCorpusCase> {
public:
    static void TearDownTestSuite() { std::printf("DXF corpus: %d of %d right\n", s_Passed, s_Run); }
    static int s_Run, s_Passed;
};
int DxfCorpus::s_Run = 0;
int DxfCorpus::s_Passed = 0;


} // namespace

// Tolerances: bounds within 0.05 % of the drawing's size plus 0.1 units (1/96
// inch); the same numbers of closed and open contours; filled area within
// 0.5 %; no point of either outline farther than 0.5 units (0.13 mm) from the other.
TEST_P(DxfCorpus, ImportMatchesEzdxf)
{
    const DxfCorpusCase& c = GetParam();
    ++s_Run;
    mivora_test::TempDir dir;
    const std::string dxf = dir.File(std::string(c.name) + ".dxf");
    ASSERT_EQ(mivora_test::DxfScripts().Run(mivora_test::DxfScript("corpus/make_dxf_corpus.py"),
                                            {c.drawing, c.version, c.binary ? "binary" : "ascii", dxf, c.units}),
              0);
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(dxf), 0));
    ASSERT_TRUE(tree) << "error " << importer.GetError();
    std::vector<TestOutline> outlines;
    CollectOutlines(*tree, outlines);
    const std::string ours = dir.File("ours.txt");
    ASSERT_TRUE(WriteOutlines(outlines, ours));
    std::vector<double> ref;
    ASSERT_TRUE(mivora_test::DxfScripts().ReadNumbers(mivora_test::DxfScript("corpus/compare_dxf.py"), {dxf, ours}, ref));
    ASSERT_EQ(ref.size(), 9u);

    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    const double size = std::max(ref[2] - ref[0], ref[3] - ref[1]);
    const double tolerance = 0.0005 * size + 0.1;
    EXPECT_NEAR(r.left, ref[0], tolerance);
    EXPECT_NEAR(r.top, ref[1], tolerance);
    EXPECT_NEAR(r.right, ref[2], tolerance);
    EXPECT_NEAR(r.bottom, ref[3], tolerance);
    ExpectContoursMatch(outlines, &ref[4], 0.005, 0.5);
    if (!HasFailure())
        ++s_Passed;
}

// Each row names the drawing, the release and the form; the rows of faults
// that were seen say so.
INSTANTIATE_TEST_SUITE_P(
    Import, DxfCorpus,
    ::testing::Values(DxfCorpusCase{"square_R12", "square_of_lines", "R12", false},
                      DxfCorpusCase{"square_R2018_binary", "square_of_lines", "R2018", true},
                      // 4,500 lines shorter than the join tolerance were 4,500 cuts.
                      DxfCorpusCase{"ring_of_4500_lines_R2000", "ring_of_4500_lines", "R2000", false},
                      DxfCorpusCase{"ring_of_4500_lines_R12", "ring_of_4500_lines", "R12", false},
                      DxfCorpusCase{"arcs_R12", "arcs_and_circles", "R12", false},
                      DxfCorpusCase{"arcs_R2018", "arcs_and_circles", "R2018", false},
                      DxfCorpusCase{"arcs_R2000_binary", "arcs_and_circles", "R2000", true},
                      DxfCorpusCase{"polylines_R12", "polylines_with_bulges", "R12", false},
                      DxfCorpusCase{"polylines_R2000", "polylines_with_bulges", "R2000", false},
                      DxfCorpusCase{"polylines_R2018_binary", "polylines_with_bulges", "R2018", true},
                      DxfCorpusCase{"ellipses_R2000", "ellipses", "R2000", false},
                      DxfCorpusCase{"control_point_splines_R2018", "control_point_splines", "R2018", false},
                      // Splines by fit points were drawn as straight lines between them.
                      DxfCorpusCase{"fit_point_splines_R2000", "fit_point_splines", "R2000", false},
                      DxfCorpusCase{"fit_point_splines_R2018_binary", "fit_point_splines", "R2018", true},
                      // Extrusion (0, 0, -1) landed mirrored in the wrong place.
                      DxfCorpusCase{"extrusion_mirror_R12", "mirrored_by_extrusion", "R12", false},
                      DxfCorpusCase{"extrusion_mirror_R2018", "mirrored_by_extrusion", "R2018", false},
                      DxfCorpusCase{"blocks_R12", "blocks_and_inserts", "R12", false},
                      DxfCorpusCase{"blocks_R2000", "blocks_and_inserts", "R2000", false},
                      DxfCorpusCase{"text_and_hatch_R2018", "text_and_hatch_beside_outlines", "R2018", false},
                      // A line of more than 1 KB sent the parser round for ever.
                      DxfCorpusCase{"long_layer_name_R12", "long_layer_name", "R12", false},
                      DxfCorpusCase{"long_layer_name_R2018", "long_layer_name", "R2018", false},
                      // ezdxf's default drawing, in metres, came in 3,780 times too small.
                      DxfCorpusCase{"ezdxf_default_metres_R2010", "arcs_and_circles", "R2010", false, "default"},
                      DxfCorpusCase{"inches_R2000", "polylines_with_bulges", "R2000", false, "1"},
                      DxfCorpusCase{"decimetres_R2018_binary", "blocks_and_inserts", "R2018", true, "14"},
                      DxfCorpusCase{"us_survey_feet_R2000", "square_of_lines", "R2000", false, "21"},
                      // Whole-turn arcs came in open.
                      DxfCorpusCase{"full_circle_arcs_metres_R2010", "full_circle_arcs", "R2010", false, "6"},
                      DxfCorpusCase{"full_circle_arcs_metres_R12", "full_circle_arcs", "R12", false, "6"},
                      // Shapes after the 5,000th were dropped without a word.
                      DxfCorpusCase{"six_thousand_circles_R2000", "six_thousand_circles", "R2000", false},
                      // Binary DXF sent the parser round for ever.
                      DxfCorpusCase{"six_thousand_circles_R2000_binary", "six_thousand_circles", "R2000", true}),
    [](const auto& info) { return std::string(info.param.name); });
