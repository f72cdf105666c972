// Embroidery designs written in each format by a small writer made from the
// format descriptions, imported and compared with a decoder made from the same
// descriptions: the shapes (one a colour block), their sub-paths (broken at
// jumps and trims), every stitch point and the box of the points.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/support/TestTempDir.h"

namespace {

struct StitchCorpusCase {
    const char* name;
    const char* design;
    const char* format;
};

class StitchCorpus : public ::testing::TestWithParam<StitchCorpusCase> {};

template <class T>
std::unique_ptr<CQV_MivoObjectImporter> Make()
{
    return std::make_unique<T>();
}

std::unique_ptr<CQV_MivoObjectImporter> ImporterFor(const std::string& format)
{
    static const std::pair<const char*, std::unique_ptr<CQV_MivoObjectImporter> (*)()> kImporters[] = {
        {"pec", &Make<CQV_MivoObjectImporterPes>}, {"pes", &Make<CQV_MivoObjectImporterPes>},
        {"exp", &Make<CQV_MivoObjectImporterExp>}, {"jef", &Make<CQV_MivoObjectImporterJef>},
        {"sew", &Make<CQV_MivoObjectImporterSew>}, {"dst", &Make<CQV_MivoObjectImporterDst>},
        {"hus", &Make<CQV_MivoObjectImporterHus>}, {"vip", &Make<CQV_MivoObjectImporterVip>},
        {"xxx", &Make<CQV_MivoObjectImporterXxx>},
    };
    for (const auto& [name, make] : kImporters)
        if (format == name)
            return make();
    return nullptr;
}

struct StitchCounts {
    int64_t subPaths = 0, points = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The sub-paths, stored points and their box.
StitchCounts CountStitches(const CQV_MivoObject& tree)
{
    StitchCounts n;
    bool first = true;
    for (const CQV_MivoObject* shape : tree.m_Children)
        for (int64_t i = 0; i < shape->m_PathList.GetSubPathCount(); ++i) {
            ++n.subPaths;
            for (const CQV_MivoPoint* p : shape->m_PathList.GetSubPath(i)->m_Points) {
                ++n.points;
                n.left = first ? p->x : std::min(n.left, p->x);
                n.right = first ? p->x : std::max(n.right, p->x);
                n.top = first ? p->y : std::min(n.top, p->y);
                n.bottom = first ? p->y : std::max(n.bottom, p->y);
                first = false;
            }
        }
    return n;
}

// "S" for each shape, then "O" and the stored points of each sub-path (a
// closed one ends on its first point again).
bool WriteStitchOutlines(const CQV_MivoObject& tree, const std::string& path)
{
    std::ofstream f(path);
    f.precision(17);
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
    const std::string scripts = "/usr/bin/python3 " + std::string(MivoraTestPath("tests/app/files/data")) + "/corpus/";
    ASSERT_EQ(std::system((scripts + "make_stitches.py " + c.design + " " + c.format + " '" + file + "'").c_str()), 0);
    std::unique_ptr<CQV_MivoObjectImporter> importer = ImporterFor(c.format);
    ASSERT_TRUE(importer);
    std::unique_ptr<CQV_MivoObject> tree(importer->ImportFile(CQV_Path(file), 0));
    ASSERT_TRUE(tree);
    const std::string ours = dir.File("ours.txt");
    ASSERT_TRUE(WriteStitchOutlines(*tree, ours));
    std::vector<double> ref;
    ASSERT_TRUE(ReadCommandNumbers(scripts + "compare_stitches.py '" + file + "' " + c.format + " '" + ours + "'", ref));
    ASSERT_GE(ref.size(), 8u);
    // Shapes are the colour blocks, sub-paths break at jumps and trims, points are the stitches.
    EXPECT_EQ(double(tree->m_Children.size()), ref[0]) << "shapes";
    const StitchCounts n = CountStitches(*tree);
    EXPECT_EQ(double(n.subPaths), ref[1]) << "sub-paths";
    if (std::string(c.design) == "empty")
        EXPECT_EQ(ref[2], 0) << "points";
    else
        EXPECT_GT(ref[2], 0) << "points";
    // A closed sub-path stores its first point once; the decoder lists it again at the end.
    EXPECT_LE(double(n.points), ref[2]) << "points";
    EXPECT_GE(double(n.points + n.subPaths), ref[2]) << "points";
    // Every point where the decoder puts it.
    EXPECT_LE(ref[3], 1e-9) << "largest difference of a point";
    // The formats that hold their colours: each shape in its block's thread colour.
    if (ref.size() > 8) {
        ASSERT_EQ(ref.size(), 8 + tree->m_Children.size()) << "colours";
        for (size_t k = 0; k < tree->m_Children.size(); ++k)
            EXPECT_EQ(double(tree->m_Children[k]->m_StrokeColor.GetPackedRgb() & 0xFFFFFF), ref[8 + k])
                << "colour of shape " << k;
    }
    if (n.points > 0) {
        EXPECT_NEAR(n.left, ref[4], 1e-9) << "left";
        EXPECT_NEAR(n.top, ref[5], 1e-9) << "top";
        EXPECT_NEAR(n.right, ref[6], 1e-9) << "right";
        EXPECT_NEAR(n.bottom, ref[7], 1e-9) << "bottom";
    }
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

// Satin columns, zigzags longer than one record, jumps too long for one record,
// forty colours, moves at the largest step the format holds, an empty design,
// trims (moves in place before a jump) and a fill of 2,500 records whose runs
// recur a thousand records later (HUS and VIP streams of several blocks whose
// matches reach across the whole window).
#define MIVORA_STITCH_ROWS_LATER(format)                                                                        \
    StitchCorpusCase{format "_walk_a", "walk_a", format}, StitchCorpusCase{format "_walk_b", "walk_b", format}, \
        StitchCorpusCase{format "_satin", "satin", format},                                                     \
        StitchCorpusCase{format "_satin_column", "satin_column", format},                                       \
        StitchCorpusCase{format "_long_zigzag", "long_zigzag", format},                                         \
        StitchCorpusCase{format "_long_jumps", "long_jumps", format},                                           \
        StitchCorpusCase{format "_many_colours", "many_colours", format},                                       \
        StitchCorpusCase{format "_limits", "limits", format}, StitchCorpusCase{format "_empty", "empty", format}, \
        StitchCorpusCase{format "_trims", "trims", format},                                                     \
        StitchCorpusCase{format "_fill_rows", "fill_rows", format},                                             \
        StitchCorpusCase{format "_colour_changes_in_place", "colour_changes_in_place", format}

// PEC moves in every form: zigzags far past the short form up to the largest
// long move, stitches over 12.7 mm, jumps and trims flagged on either
// coordinate or both (the PES of long zigzags that came in empty).
#define MIVORA_PEC_FORM_ROWS(format)                                                                            \
    StitchCorpusCase{format "_long_forms", "long_forms", format},                                               \
        StitchCorpusCase{format "_over_12mm", "over_12mm", format},                                             \
        StitchCorpusCase{format "_jump_forms", "jump_forms", format}

// Long zigzags in a PES whose header keeps a description and two dozen threads
// before its sections, as later versions write: the header scan gave up after 500
// bytes and the whole design was refused.
const StitchCorpusCase kPesLongHeader{"pes_long_header", "long_header", "pes"};

// The same kinds of design in the formats of the first corpus.
#define MIVORA_STITCH_ROWS_MORE(format)                                                                         \
    StitchCorpusCase{format "_satin_column", "satin_column", format},                                           \
        StitchCorpusCase{format "_long_jumps", "long_jumps", format},                                           \
        StitchCorpusCase{format "_many_colours", "many_colours", format},                                       \
        StitchCorpusCase{format "_limits", "limits", format}, StitchCorpusCase{format "_empty", "empty", format}, \
        StitchCorpusCase{format "_trims", "trims", format}, StitchCorpusCase{format "_fill_rows", "fill_rows", format}

INSTANTIATE_TEST_SUITE_P(ImportLater, StitchCorpus,
                         ::testing::Values(MIVORA_STITCH_ROWS_LATER("dst"), MIVORA_STITCH_ROWS_LATER("hus"),
                                           MIVORA_STITCH_ROWS_LATER("vip"), MIVORA_STITCH_ROWS_LATER("xxx"),
                                           MIVORA_PEC_FORM_ROWS("pec"), MIVORA_PEC_FORM_ROWS("pes"),
                                           MIVORA_STITCH_ROWS_MORE("pec"), MIVORA_STITCH_ROWS_MORE("pes"),
                                           MIVORA_STITCH_ROWS_MORE("exp"), MIVORA_STITCH_ROWS_MORE("jef"),
                                           MIVORA_STITCH_ROWS_MORE("sew"), kPesLongHeader),
                         [](const auto& info) { return std::string(info.param.name); });
