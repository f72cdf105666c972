// Plotter files written by hand in the forms drawing programs and cutters
// write, imported and compared with hp2xx's reading of them (true size): the
// size, closed and open contours, filled area (shapely) and the largest
// distance between the outlines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/plt/CQV_MivoObjectImporterPlt.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/support/TestTempDir.h"

namespace {

struct PltCorpusCase {
    const char* name;  // the file under data/corpus/plt, without ".plt"
};

class PltCorpus : public ::testing::TestWithParam<PltCorpusCase> {
public:
    static void TearDownTestSuite() { std::printf("PLT corpus: %d of %d right\n", s_Passed, s_Run); }
    static int s_Run, s_Passed;
};
int PltCorpus::s_Run = 0;
int PltCorpus::s_Passed = 0;

} // namespace

// Tolerances: size within 0.1 % plus 0.2 units (hp2xx draws arcs as chords of
// 5 degrees); the same numbers of closed and open contours; filled area within
// 1 %; no point of either outline farther than 0.5 units (0.13 mm) from the other.
TEST_P(PltCorpus, ImportMatchesHp2xx)
{
    ++s_Run;
    const std::string plt = std::string(MivoraTestPath("tests/app/files/data")) + "/corpus/plt/" + GetParam().name + ".plt";
    CQV_MivoObjectImporterPlt importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(plt), 0));
    ASSERT_TRUE(tree);
    std::vector<TestOutline> outlines;
    CollectOutlines(*tree, outlines);
    mivora_test::TempDir dir;
    const std::string ours = dir.File("ours.txt");
    ASSERT_TRUE(WriteOutlines(outlines, ours));
    std::vector<double> ref;
    ASSERT_TRUE(ReadCommandNumbers("/usr/bin/python3 " + std::string(MivoraTestPath("tests/app/files/data")) + "/corpus/compare_plt.py '" +
                                       plt + "' '" + ours + "'",
                                   ref));
    ASSERT_EQ(ref.size(), 7u);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    EXPECT_NEAR(r.left, 0, 1e-6);
    EXPECT_NEAR(r.top, 0, 1e-6);
    EXPECT_NEAR(r.right - r.left, ref[0], 0.001 * ref[0] + 0.2);
    EXPECT_NEAR(r.bottom - r.top, ref[1], 0.001 * ref[1] + 0.2);
    ExpectContoursMatch(outlines, &ref[2], 0.01, 0.5);
    if (!HasFailure())
        ++s_Passed;
}

INSTANTIATE_TEST_SUITE_P(
    Import, PltCorpus,
    ::testing::Values(
        // Only the first pair of PD x,y,x,y,... was read.
        PltCorpusCase{"pd_pairs"},
        // Commands on lines of their own, or apart by spaces, gave nothing.
        PltCorpusCase{"one_command_a_line"}, PltCorpusCase{"space_separated"},
        // PA and PR were not read.
        PltCorpusCase{"relative_moves"},
        // CI, AA, AR, EA and ER gave nothing.
        PltCorpusCase{"circles"}, PltCorpusCase{"arcs"}, PltCorpusCase{"edge_rectangles"},
        PltCorpusCase{"decimals"}, PltCorpusCase{"lower_case"}, PltCorpusCase{"setup_commands"},
        PltCorpusCase{"wedges"}, PltCorpusCase{"label_beside_lines"},
        // User units of SC on the scaling points of IP were taken as plotter units:
        // a CAD program's plot came in at the wrong size.
        PltCorpusCase{"ip_sc_cad_plot"}, PltCorpusCase{"ip_sc_isotropic"},
        PltCorpusCase{"sc_point_factor_millimetres"},
        // Arcs, circles and wedges were round in plotter units under unequal user
        // units (hp2xx draws them round in user units, so elliptical), and RO was
        // left out: each turn, with and without SC, a flipped axis among them.
        PltCorpusCase{"sc_anisotropic_arcs"}, PltCorpusCase{"ro90_scaled"}, PltCorpusCase{"ro180_arcs"},
        PltCorpusCase{"ro270_flipped_scale"}),
    [](const auto& info) { return std::string(info.param.name); });
