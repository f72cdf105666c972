/*
 * Checks the DXF import against drawings written by ezdxf through Python, and the bulge and spline
 * arithmetic on its own. The drawing tests put a file in a temporary folder, import it and look at
 * the tree's bounds, child count or name. The arithmetic tests call Mivo_BulgeArc,
 * QV_DxfBulgeSegment and QV_DxfSampleSpline directly, with expected values that can be worked out
 * by hand. Tests that need a drawing fail, rather than skip, when /usr/bin/python3 or ezdxf is
 * absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/CQV_DxfReader.h"
#include "app/files/CQV_MivoObjectImporterDxf.h"
#include "app/files/CQV_MivoObjectImporterSvg.h"
#include "app/files/Mivo_BulgeArc.h"
#include "tests/app/files/CommandBounds_p.h"
#include "tests/support/TestTempDir.h"

namespace {

// Writes the named drawing with python3-ezdxf; answers the bounds ezdxf
// computes for it, in drawing units.
bool MakeDrawing(const std::string& name, const std::string& path, int units, std::array<double, 4>& bounds)
{
    // The path is quoted for the shell but the name goes in bare, so it has to be a plain word.
    const std::string command = "/usr/bin/python3 " + std::string(MIVORA_TEST_DATA) + "/dxf/make_dxf.py " + name +
                                " '" + path + "' " + std::to_string(units) + " 2>/dev/null";
    return ReadCommandBounds(command, bounds);
}

// The caller owns the tree; a failed import gives an empty pointer. The importer is destroyed on
// return, so its error code has to be copied out here.
std::unique_ptr<CQV_MivoObject> Import(const std::string& path, int64_t* error = nullptr)
{
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
    if (error)
        *error = importer.GetError();
    return tree;
}

struct DxfCase {
    const char* name;
    const char* drawing;
    int units;
    // Document units for one drawing unit, at 96 to the inch: 96 / 25.4, about 3.78, for
    // millimetres and 96 for inches.
    double unitsPerDrawingUnit;
};

class DxfDrawings : public ::testing::TestWithParam<DxfCase> {};

} // namespace

TEST_P(DxfDrawings, BoundsMatchEzdxf)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File(std::string(GetParam().drawing) + ".dxf");
    std::array<double, 4> expected;
    ASSERT_TRUE(MakeDrawing(GetParam().drawing, path, GetParam().units, expected)) << "python3-ezdxf failed";
    auto tree = Import(path);
    ASSERT_TRUE(tree);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    const double k = GetParam().unitsPerDrawingUnit;
    // Grows with the drawing unit: about 0.088 for the millimetre rows and 1.01 for the inch rows.
    const double tolerance = 0.01 * k + 0.05;
    // The document's y grows downward: the drawing's top edge becomes the smallest y.
    EXPECT_NEAR(r.left, expected[0] * k, tolerance);
    EXPECT_NEAR(r.right, expected[2] * k, tolerance);
    // Expected holds min x, min y, max x, max y. Negating y also swaps the ends, so index 3 gives
    // the top and index 1 the bottom.
    EXPECT_NEAR(r.top, -expected[3] * k, tolerance);
    EXPECT_NEAR(r.bottom, -expected[1] * k, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Import, DxfDrawings,
                         ::testing::Values(DxfCase{"lines_mm", "lines", 4, 96.0 / 25.4},
                                           DxfCase{"lines_inch", "lines", 1, 96.0},
                                           DxfCase{"arcs_and_circles", "arcs", 4, 96.0 / 25.4},
                                           DxfCase{"ellipses", "ellipses", 4, 96.0 / 25.4},
                                           DxfCase{"lwpolyline_bulges", "lwpolyline", 4, 96.0 / 25.4},
                                           DxfCase{"polyline_bulges", "polyline", 1, 96.0},
                                           DxfCase{"splines", "splines", 4, 96.0 / 25.4},
                                           DxfCase{"nested_inserts_and_arrays", "blocks", 4, 96.0 / 25.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DxfImporter, LinesMeetingEndToEndBecomeOnePath)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("lines.dxf");
    std::array<double, 4> bounds;
    ASSERT_TRUE(MakeDrawing("lines", path, 1, bounds));
    auto tree = Import(path);
    ASSERT_TRUE(tree);
    // (0,0)-(10,0) and (10,0)-(10,10) join; the third line stays apart.
    EXPECT_EQ(tree->m_Children.size(), 2u);
}

TEST(DxfImporter, SingleShapeIsReturnedNamedAfterTheFile)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("part.dxf");
    std::array<double, 4> bounds;
    ASSERT_TRUE(MakeDrawing("polyline", path, 4, bounds));
    auto tree = Import(path);
    ASSERT_TRUE(tree);
    // A lone shape comes back without a group round it: the root has no children and holds the
    // sub-path itself.
    EXPECT_TRUE(tree->m_Children.empty());
    EXPECT_EQ(tree->GetSubPathCount(), 1);
    EXPECT_EQ(std::string(tree->m_Name.GetString()), "part.dxf");
}

TEST(DxfImporter, BadFilesFailCleanly)
{
    mivora_test::TempDir dir;
    int64_t error = 0;
    EXPECT_FALSE(Import(dir.File("missing.dxf"), &error));
    EXPECT_EQ(error, CQV_MivoObjectImporterDxf::kCannotOpen);
    EXPECT_FALSE(Import(dir.Write("drawing.DWG", "AC1018"), &error));
    EXPECT_EQ(error, CQV_MivoObjectImporterDxf::kNotSupported);

    // A drawing cut in the middle keeps what came before the cut.
    const std::string whole = dir.File("whole.dxf");
    std::array<double, 4> bounds;
    ASSERT_TRUE(MakeDrawing("blocks", whole, 4, bounds));
    const std::string text = mivora_test::TempDir::Read(whole);
    // Even the piece of 10 characters must give a tree, so input that runs out early does not turn
    // the result into null.
    for (size_t cut : {size_t(10), text.size() / 3, text.size() / 2, text.size() - 7}) {
        auto tree = Import(dir.Write("cut.dxf", text.substr(0, cut)));
        EXPECT_TRUE(tree) << cut;
    }
}

// A block that inserts itself must not recurse without end.
TEST(DxfImporter, SelfInsertingBlockStops)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("loop.dxf");
    // The block inserts itself twice, so the insertions double at each level: 20 levels would
    // already make about a million. A limit on depth alone would have to be low for this to
    // finish.
    const std::string script = "import ezdxf\n"
                               "doc = ezdxf.new('R2010')\n"
                               "b = doc.blocks.new('LOOP')\n"
                               "b.add_line((0, 0), (1, 0))\n"
                               "b.add_blockref('LOOP', (1, 1))\n"
                               "b.add_blockref('LOOP', (2, 1))\n"
                               "doc.modelspace().add_blockref('LOOP', (0, 0))\n"
                               "doc.saveas('" + path + "')\n";
    const std::string py = dir.Write("loop.py", script);
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + py + "'").c_str()), 0);
    auto tree = Import(path);
    ASSERT_TRUE(tree);
}

struct BulgeCase {
    const char* name;
    double bulge, x1, y1, x2, y2;
    // The radius carries the sign of the bulge: it is negative when the arc runs clockwise.
    double cx, cy, r;
    bool clockwise;
};

class BulgeArcs : public ::testing::TestWithParam<BulgeCase> {};

TEST_P(BulgeArcs, CentreRadiusDirection)
{
    const BulgeCase& c = GetParam();
    double cx, cy, r;
    bool cw;
    // For a chord of length d and a bulge b, the radius is d(1 + b²) / 4b and the centre lies d(1
    // - b²) / 4b from the chord's middle. The row "half" has d = 2 and b = 0.5, which gives 2 ·
    // 1.25 / 2 = 1.25 and 2 · 0.75 / 2 = 0.75.
    Mivo_BulgeArc(c.bulge, c.x1, c.y1, c.x2, c.y2, &cx, &cy, &r, &cw);
    EXPECT_NEAR(cx, c.cx, 1e-9);
    EXPECT_NEAR(cy, c.cy, 1e-9);
    EXPECT_NEAR(r, c.r, 1e-9);
    EXPECT_EQ(cw, c.clockwise);
}

INSTANTIATE_TEST_SUITE_P(Bulge, BulgeArcs,
                         ::testing::Values(BulgeCase{"semicircle", 1, 1, 0, -1, 0, 0, 0, 1, false},
                                           BulgeCase{"half", 0.5, 1, 0, -1, 0, 0, -0.75, 1.25, false},
                                           BulgeCase{"half_clockwise", -0.5, 1, 0, -1, 0, 0, 0.75, -1.25, true},
                                           BulgeCase{"chord_on_x_axis", 0.5, 0, 0, 10, 0, 5, 3.75, 6.25, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bulge of 1 drew a straight line instead of a semicircle.
TEST(DxfBulgeSegment, SemicircleIsTwoQuarterCubicsThroughTheTop)
{
    struct Out {
        int curves = 0, lines = 0;
        double maxY = -1e9;
    } out;
    DXF_READER_CALLBACKS cb;
    // The lambdas below capture nothing; they reach the counters through this pointer, which comes
    // back as u.
    cb.pUserData = &out;
    cb.pfnLineTo = [](void* u, double, double) { ++static_cast<Out*>(u)->lines; };
    cb.pfnCurveTo = [](void* u, double, double, double, double, double, double y) {
        Out* o = static_cast<Out*>(u);
        ++o->curves;
        // This y belongs to the end point of a cubic. The two quarters end at (0, 1) and (-1, 0),
        // so the largest is 1.
        o->maxY = std::max(o->maxY, y);
    };
    QV_DxfBulgeSegment(cb, 1.0, 1, 0, -1, 0);
    EXPECT_EQ(out.lines, 0);
    EXPECT_EQ(out.curves, 2);
    EXPECT_NEAR(out.maxY, 1.0, 1e-9);
}

TEST(DxfSpline, SamplesEachSpanFromFirstToLastControlPoint)
{
    // Degree 3 with 7 control points takes 7 + 3 + 1 = 11 knots. The first and last knots stand
    // four times, which makes the curve start and end on the outer control points.
    const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6}, ys = {0, 2, 0, 2, 0, 2, 0};
    const auto points = QV_DxfSampleSpline(3, knots, xs, ys, {});
    // Knots 0 to 4 bound four spans of 30 samples, and the end point makes 121. The repeated knots
    // form empty spans, which must add no samples.
    ASSERT_EQ(points.size(), 4u * 30 + 1);
    EXPECT_NEAR(points.front().first, 0, 1e-12);
    EXPECT_NEAR(points.back().first, 6, 1e-12);
    // Two knots cannot carry 7 control points; the answer is an empty list, not part of a curve.
    EXPECT_TRUE(QV_DxfSampleSpline(3, {0, 1}, xs, ys, {}).empty());
}
