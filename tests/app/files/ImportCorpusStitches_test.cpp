// Embroidery designs written in each format by a small writer made from the
// format descriptions, imported and compared point by point with a decoder
// made from the same descriptions: the shapes (one a colour block), their
// sub-paths and every stitch point.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/CQV_MivoObjectImporterEmbroidery.h"
#include "tests/app/files/TreeOutlines_p.h"
#include "tests/support/TestTempDir.h"

namespace {

struct StitchCorpusCase {
    const char* name;
    const char* design;
    const char* format;
};

class StitchCorpus : public ::testing::TestWithParam<StitchCorpusCase> {};

std::unique_ptr<CQV_MivoObjectImporter> ImporterFor(const std::string& format)
{
    if (format == "pec" || format == "pes")
        return std::make_unique<CQV_MivoObjectImporterPes>();
    if (format == "exp")
        return std::make_unique<CQV_MivoObjectImporterExp>();
    if (format == "jef")
        return std::make_unique<CQV_MivoObjectImporterJef>();
    return std::make_unique<CQV_MivoObjectImporterSew>();
}

// "S" for each shape, then "O" and the stored points of each sub-path (a
// closed one ends on its first point again).
bool WriteStitchOutlines(const CQV_MivoObject& tree, const std::string& path)
{
    std::ofstream f(path);
    f.precision(12);
    for (const CQV_MivoObject* shape : tree.m_Children) {
        f << "S\n";
        for (int64_t i = 0; i < shape->m_PathList.GetSubPathCount(); ++i) {
            const CQV_MivoSubPath* sp = shape->m_PathList.GetSubPath(i);
            f << 'O';
            for (const CQV_MivoPoint* p : sp->m_Points)
                f << ' ' << p->x << ' ' << p->y;
            const CQV_MivoPoint* first = sp->m_Points.empty() ? nullptr : sp->m_Points.front();
            const CQV_MivoPoint* last = sp->m_Points.empty() ? nullptr : sp->m_Points.back();
            if (sp->IsClosed() && first && (first->x != last->x || first->y != last->y))
                f << ' ' << first->x << ' ' << first->y;
            f << '\n';
        }
    }
    return bool(f);
}

} // namespace

TEST_P(StitchCorpus, ImportMatchesTheDecoder)
{
    const StitchCorpusCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string file = dir.File(std::string(c.name) + "." + c.format);
    const std::string scripts = "/usr/bin/python3 " + std::string(MIVORA_TEST_DATA) + "/corpus/";
    ASSERT_EQ(std::system((scripts + "make_stitches.py " + c.design + " " + c.format + " '" + file + "'").c_str()), 0);
    std::unique_ptr<CQV_MivoObjectImporter> importer = ImporterFor(c.format);
    std::unique_ptr<CQV_MivoObject> tree(importer->ImportFile(CQV_Path(file), 0));
    ASSERT_TRUE(tree);
    const std::string ours = dir.File("ours.txt");
    ASSERT_TRUE(WriteStitchOutlines(*tree, ours));
    std::vector<double> ref;
    ASSERT_TRUE(ReadCommandNumbers(scripts + "compare_stitches.py '" + file + "' " + c.format + " '" + ours + "'", ref));
    ASSERT_EQ(ref.size(), 4u);
    EXPECT_EQ(double(tree->m_Children.size()), ref[0]) << "shapes";
    EXPECT_GT(ref[2], 0) << "points";
    // Every point where the decoder puts it.
    EXPECT_LE(ref[3], 1e-9) << "largest difference of a point";
}

#define MIVORA_STITCH_ROWS(format)                                                                              \
    StitchCorpusCase{format "_walk_a", "walk_a", format}, StitchCorpusCase{format "_walk_b", "walk_b", format}, \
        StitchCorpusCase{format "_walk_c", "walk_c", format}, StitchCorpusCase{format "_walk_d", "walk_d", format}, \
        StitchCorpusCase{format "_walk_e", "walk_e", format}, StitchCorpusCase{format "_walk_f", "walk_f", format}, \
        StitchCorpusCase{format "_satin", "satin", format}, StitchCorpusCase{format "_satin_b", "satin_b", format}, \
        StitchCorpusCase{format "_long_zigzag", "long_zigzag", format},                                         \
        StitchCorpusCase{format "_colour_changes_in_place", "colour_changes_in_place", format}

// Ten designs in each format; "colour_changes_in_place" is the row of the first
// stitch lost at every colour change, "long_zigzag" that of the PES of long
// stitches.
INSTANTIATE_TEST_SUITE_P(Import, StitchCorpus,
                         ::testing::Values(MIVORA_STITCH_ROWS("pec"), MIVORA_STITCH_ROWS("pes"),
                                           MIVORA_STITCH_ROWS("exp"), MIVORA_STITCH_ROWS("jef"),
                                           MIVORA_STITCH_ROWS("sew")),
                         [](const auto& info) { return std::string(info.param.name); });
