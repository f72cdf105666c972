#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/dxf/CQV_DxfReader.h"
#include "app/files/dxf/CQV_MivoObjectImporterDxf.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/dxf/Mivo_BulgeArc.h"
#include "tests/app/files/dxf/DxfScripts_p.h"
#include "tests/support/TestTempDir.h"

namespace {

// Writes the named drawing with python3-ezdxf; answers the bounds ezdxf
// computes for it, in drawing units.
bool MakeDrawing(const std::string& name, const std::string& path, int units, std::array<double, 4>& bounds)
{
    std::vector<double> numbers;
    if (!mivora_test::DxfScripts().ReadNumbers(mivora_test::DxfScript("dxf/make_dxf.py"),
                                               {name, path, std::to_string(units)}, numbers, true) ||
        numbers.size() < 4)
        return false;
    std::copy_n(numbers.begin(), 4, bounds.begin());
    return true;
}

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
    const double tolerance = 0.01 * k + 0.05;
    // The document's y grows downward: the drawing's top edge becomes the smallest y.
    EXPECT_NEAR(r.left, expected[0] * k, tolerance);
    EXPECT_NEAR(r.right, expected[2] * k, tolerance);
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
    for (size_t cut : {size_t(10), text.size() / 3, text.size() / 2, text.size() - 7}) {
        auto tree = Import(dir.Write("cut.dxf", text.substr(0, cut)));
        EXPECT_TRUE(tree) << cut;
    }
}

// Vertex, knot and control point counts are believed by the parser, which sizes its
// arrays from them: a count the file cannot hold is a broken file, refused before
// any memory is taken for it. A count that fits still imports.
TEST(DxfImporter, CountsLargerThanTheFileAreRefused)
{
    mivora_test::TempDir dir;
    auto drawing = [](const char* entity, const char* code, const char* count, const char* body) {
        return std::string("0\nSECTION\n2\nENTITIES\n0\n") + entity + "\n8\n0\n" + code + "\n" + count + "\n" +
               body + "0\nENDSEC\n0\nEOF\n";
    };
    const char* square = "70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n";
    struct Case {
        const char* entity;
        const char* code;
        const char* count;
        bool imports;
    } const cases[] = {
        {"LWPOLYLINE", "90", "4", true},
        {"LWPOLYLINE", "90", "355555552", false},
        {"LWPOLYLINE", "90", "99999999999999999999", false},
        {"LWPOLYLINE", "90", "44444444@4444", false},
        {"SPLINE", "73", "400000000", false},
        {"LEADER", "76", "400000000", false},
    };
    // Codes are read as the parser reads them: "073" and "73x" are 73.
    const Case odd[] = {{"SPLINE", "073", "400000000", false}, {"SPLINE", "73x", "400000000", false}};
    for (const Case& c : odd) {
        int64_t error = 0;
        EXPECT_FALSE(Import(dir.Write("odd.dxf", drawing(c.entity, c.code, c.count, square)), &error)) << c.code;
    }
    // A count read past leading white space the line trimming keeps.
    EXPECT_FALSE(Import(dir.Write("vt.dxf", drawing("SPLINE", "73", "\v140004000", square))));
    // The parser reads a line up to a NUL byte: "SPLINE" and three NULs is a spline.
    std::string nul = drawing("SPLINE", "74", "302551524", square);
    nul.insert(nul.find("SPLINE") + 6, std::string(3, '\0'));
    EXPECT_FALSE(Import(dir.Write("nul.dxf", nul)));
    for (const Case& c : cases) {
        int64_t error = 0;
        auto tree = Import(dir.Write("counts.dxf", drawing(c.entity, c.code, c.count, square)), &error);
        EXPECT_EQ(bool(tree), c.imports) << c.entity << " " << c.count;
        if (!c.imports) {
            EXPECT_EQ(error, CQV_MivoObjectImporterDxf::kDamaged);
        }
    }
}

// Ellipse parameters are angles: one far from zero names a point of the same turn.
TEST(DxfImporter, EllipseParametersFarFromZeroStayOnTheEllipse)
{
    mivora_test::TempDir dir;
    auto ellipse = [](const char* start, const char* end) {
        return std::string("0\nSECTION\n2\nENTITIES\n0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n") +
               start + "\n42\n" + end + "\n0\nENDSEC\n0\nEOF\n";
    };
    struct Case {
        const char* start;
        const char* end;
    } const cases[] = {
        {"0", "6.283185307179586"},
        // Stepping a turn at a time from the end up to this start never finished.
        {"5555555555555555555555555555555555555555555555555700", "6.283185307179586"},
        {"-1e300", "1e300"},
        {"1e300", "0"},
    };
    double fullWidth = 0, fullHeight = 0;
    for (const Case& c : cases) {
        auto tree = Import(dir.Write("ellipse.dxf", ellipse(c.start, c.end)));
        ASSERT_TRUE(tree) << c.start;
        double l = 0, r = 0, t = 0, b = 0;
        tree->GetExtents(&l, &r, &t, &b);
        const double width = r - l, height = std::fabs(b - t);
        if (&c == &cases[0]) {
            fullWidth = width, fullHeight = height;
            EXPECT_NEAR(width / height, 2.0, 0.01);
            continue;
        }
        // Some arc of the same ellipse: no larger than the whole of it.
        EXPECT_GT(width, 0) << c.start;
        EXPECT_LE(width, fullWidth * 1.001) << c.start;
        EXPECT_LE(height, fullHeight * 1.001) << c.start;
    }
}

// A block that inserts itself must not recurse without end.
TEST(DxfImporter, SelfInsertingBlockStops)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("loop.dxf");
    const std::string script = "import ezdxf\n"
                               "doc = ezdxf.new('R2010')\n"
                               "b = doc.blocks.new('LOOP')\n"
                               "b.add_line((0, 0), (1, 0))\n"
                               "b.add_blockref('LOOP', (1, 1))\n"
                               "b.add_blockref('LOOP', (2, 1))\n"
                               "doc.modelspace().add_blockref('LOOP', (0, 0))\n"
                               "doc.saveas('" + path + "')\n";
    const std::string py = dir.Write("loop.py", script);
    ASSERT_EQ(mivora_test::DxfScripts().Run(py, {}), 0);
    auto tree = Import(path);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->GetSubPathCount(), 1);
}

namespace {

std::string DxfLine(double x1, double y1, double x2, double y2)
{
    std::ostringstream s;
    s << "0\nLINE\n8\n0\n10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << "\n";
    return s.str();
}

// An open light polyline of that many segments.
std::string DxfZigzag(int segments)
{
    std::ostringstream s;
    s << "0\nLWPOLYLINE\n8\n0\n90\n" << segments + 1 << "\n70\n0\n";
    for (int k = 0; k <= segments; ++k)
        s << "10\n" << k << "\n20\n" << (k % 2) << "\n";
    return s.str();
}

std::string DxfInsert(const std::string& block, int columns, int rows, double spacing)
{
    std::ostringstream s;
    s << "0\nINSERT\n8\n0\n2\n" << block << "\n10\n0\n20\n0\n70\n" << columns << "\n71\n" << rows << "\n44\n"
      << spacing << "\n45\n" << spacing << "\n";
    return s.str();
}

std::string DxfBlock(const std::string& name, const std::string& body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + body + "0\nENDBLK\n";
}

std::string DxfDocument(const std::string& blocks, const std::string& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

size_t ShapeCount(const CQV_MivoObject& tree)
{
    return tree.m_Children.empty() ? (tree.GetSubPathCount() > 0 ? 1 : 0) : tree.m_Children.size();
}

struct InsertLimitCase {
    const char* name;
    std::string text;
    size_t minShapes, maxShapes;
    // Whether a limit drops shapes, which the user is told.
    bool overLimit = false;
};

class DxfInsertLimits : public ::testing::TestWithParam<InsertLimitCase> {};

} // namespace

// Arrays of blocks that insert themselves, or nest arrays in arrays, grew the
// work exponentially: the import took many seconds before a limit stopped it.
TEST_P(DxfInsertLimits, ImportFinishesWithBoundedShapes)
{
    mivora_test::TempDir dir;
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(dir.Write("limits.dxf", GetParam().text)), 0));
    ASSERT_TRUE(tree);
    const size_t shapes = ShapeCount(*tree);
    EXPECT_GE(shapes, GetParam().minShapes);
    EXPECT_LE(shapes, GetParam().maxShapes);
    // Shapes dropped by a limit were dropped without a word.
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kShapesOverLimit) > 0, GetParam().overLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Import, DxfInsertLimits,
    ::testing::Values(
        // Each of the 3 x 2 copies of B draws its line; B's array of itself is left out.
        InsertLimitCase{"self_insert_array",
                        DxfDocument(DxfBlock("B", DxfLine(0, 0, 1, 0) + DxfInsert("B", 50, 50, 3)),
                                    DxfInsert("B", 3, 2, 10)),
                        6, 6},
        // A places 5 x 4 copies of C, and C's copies of A are left out.
        InsertLimitCase{"mutual_insert_arrays",
                        DxfDocument(DxfBlock("A", DxfLine(0, 0, 1, 0) + DxfInsert("C", 5, 4, 10)) +
                                        DxfBlock("C", DxfLine(0, 5, 1, 5) + DxfInsert("A", 5, 4, 10)),
                                    DxfInsert("A", 1, 1, 0)),
                        21, 21},
        // A million million copies of a polyline: the work limit ends it, and says so.
        InsertLimitCase{"nested_arrays_of_polylines",
                        DxfDocument(DxfBlock("L1", DxfZigzag(200)) + DxfBlock("L2", DxfInsert("L1", 1000, 1000, 2)) +
                                        DxfBlock("L3", DxfInsert("L2", 1000, 1000, 5000)),
                                    DxfInsert("L3", 1, 1, 0)),
                        1000, 1000000, true},
        // A million copies of a one-line block: 552 bytes of such a file once took over
        // 3 GB, a million objects; the budget now pays for each object too.
        InsertLimitCase{"nested_arrays_of_lines",
                        DxfDocument(DxfBlock("P1", DxfLine(0, 0, 1, 0)) + DxfBlock("P2", DxfInsert("P1", 1000, 1000, 2)),
                                    DxfInsert("P2", 1, 1, 0)),
                        1000, 200000, true},
        // Copies of empty blocks produce nothing, and the work budget ends them.
        InsertLimitCase{"nested_arrays_of_nothing",
                        DxfDocument(DxfBlock("E1", "") + DxfBlock("E2", DxfInsert("E1", 1000, 1000, 1)) +
                                        DxfBlock("E3", DxfInsert("E2", 1000, 1000, 1)),
                                    DxfLine(0, 0, 1, 0) + DxfInsert("E3", 1000, 1000, 1)),
                        1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A thousand lines apart, then a thousand lines end to end: every join
// compared all pairs again from the start, which took minutes.
TEST(DxfImporter, LongChainOfLinesBecomesOnePath)
{
    constexpr int kLines = 1000;
    std::string entities;
    for (int k = 0; k < kLines; ++k)
        entities += DxfLine(k * 10, 100, k * 10 + 1, 100);
    for (int k = kLines - 1; k >= 0; --k)
        entities += k % 2 ? DxfLine(k + 1, 0, k, 0) : DxfLine(k, 0, k + 1, 0);
    mivora_test::TempDir dir;
    auto tree = Import(dir.Write("chain.dxf", DxfDocument("", entities)));
    ASSERT_TRUE(tree);
    // The lines apart stay apart; the chain is one path.
    EXPECT_EQ(ShapeCount(*tree), size_t(kLines) + 1);
}

namespace {

bool NearForReference(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2) <= 0.8;
}
double EndXForReference(const QV_DxfSubPath& sp)
{
    return sp.segments.empty() ? sp.startX : sp.segments.back().x;
}
double EndYForReference(const QV_DxfSubPath& sp)
{
    return sp.segments.empty() ? sp.startY : sp.segments.back().y;
}
QV_DxfSubPath ReversedForReference(const QV_DxfSubPath& sp)
{
    QV_DxfSubPath r;
    r.startX = EndXForReference(sp);
    r.startY = EndYForReference(sp);
    for (size_t i = sp.segments.size(); i-- > 0;) {
        const QV_DxfSegment& s = sp.segments[i];
        QV_DxfSegment n;
        n.curve = s.curve;
        n.x1 = s.x2;
        n.y1 = s.y2;
        n.x2 = s.x1;
        n.y2 = s.y1;
        n.x = i > 0 ? sp.segments[i - 1].x : sp.startX;
        n.y = i > 0 ? sp.segments[i - 1].y : sp.startY;
        r.segments.push_back(n);
    }
    return r;
}
bool IsOpenSingleForReference(const QV_DxfShape& s)
{
    return s.subPaths.size() == 1 && !s.subPaths[0].closed && !s.subPaths[0].segments.empty();
}

// The plain form of the join: compare every pair again after each join. A
// path takes the nearest partner (the first in order on a tie, its start
// before its end) and closes instead when its own start is as near.
void ReferenceJoin(std::vector<QV_DxfShape>& shapes)
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < shapes.size() && !changed; ++i) {
            if (!IsOpenSingleForReference(shapes[i]))
                continue;
            QV_DxfSubPath& a = shapes[i].subPaths[0];
            const double ax = EndXForReference(a), ay = EndYForReference(a);
            double best = 1e300;
            size_t pick = shapes.size();
            bool reversed = false;
            for (size_t j = 0; j < shapes.size(); ++j) {
                if (i == j || !IsOpenSingleForReference(shapes[j]))
                    continue;
                const QV_DxfSubPath& b = shapes[j].subPaths[0];
                const double ds = std::hypot(ax - b.startX, ay - b.startY);
                const double de = std::hypot(ax - EndXForReference(b), ay - EndYForReference(b));
                if (NearForReference(ax, ay, b.startX, b.startY) && ds < best) {
                    best = ds, pick = j, reversed = false;
                }
                if (NearForReference(ax, ay, EndXForReference(b), EndYForReference(b)) && de < best) {
                    best = de, pick = j, reversed = true;
                }
            }
            const double home = std::hypot(ax - a.startX, ay - a.startY);
            if (a.segments.size() >= 2 && NearForReference(ax, ay, a.startX, a.startY) && home <= best) {
                a.segments.back().x = a.startX;
                a.segments.back().y = a.startY;
                a.closed = true;
                changed = true;
                continue;
            }
            if (pick == shapes.size())
                continue;
            const QV_DxfSubPath tail =
                reversed ? ReversedForReference(shapes[pick].subPaths[0]) : shapes[pick].subPaths[0];
            a.segments.insert(a.segments.end(), tail.segments.begin(), tail.segments.end());
            shapes.erase(shapes.begin() + std::ptrdiff_t(pick));
            changed = true;
        }
    }
}

std::string DescribeShapes(const std::vector<QV_DxfShape>& shapes)
{
    std::ostringstream s;
    for (const QV_DxfShape& shape : shapes) {
        s << "[";
        for (const QV_DxfSubPath& sp : shape.subPaths) {
            s << (sp.closed ? "closed " : "") << sp.startX << "," << sp.startY;
            for (const QV_DxfSegment& g : sp.segments)
                s << (g.curve ? " C" : " L") << g.x1 << "," << g.y1 << "," << g.x2 << "," << g.y2 << "," << g.x << ","
                  << g.y;
            s << ";";
        }
        s << "]\n";
    }
    return s.str();
}

} // namespace

// The join looks ends up in a grid in one pass; it must pick the same
// partners, in the same order, as comparing every pair again after each join.
TEST(DxfJoinOpenPaths, SameResultAsComparingEveryPair)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lattice(0, 5), kind(0, 19), count(1, 70);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int round = 0; round < 300; ++round) {
        std::vector<QV_DxfShape> shapes(size_t(count(random)));
        for (QV_DxfShape& shape : shapes) {
            const int k = kind(random);
            const int subPaths = k == 0 ? 2 : 1;
            for (int p = 0; p < subPaths; ++p) {
                QV_DxfSubPath sp;
                sp.startX = lattice(random) + (k == 1 ? jitter(random) : 0.0);
                sp.startY = lattice(random);
                const int segments = k == 2 ? 0 : 1 + lattice(random) % 3;
                for (int g = 0; g < segments; ++g) {
                    QV_DxfSegment s;
                    s.curve = g % 2 == 1;
                    s.x = lattice(random) + (k == 3 ? jitter(random) : 0.0);
                    s.y = k == 4 && g == segments - 1 ? std::nan("") : double(lattice(random));
                    s.x1 = s.x2 = s.x;
                    s.y1 = s.y2 = s.y;
                    sp.segments.push_back(s);
                }
                sp.closed = k == 5;
                shape.subPaths.push_back(sp);
            }
        }
        std::vector<QV_DxfShape> expected = shapes;
        ReferenceJoin(expected);
        QV_DxfJoinOpenPaths(shapes);
        ASSERT_EQ(DescribeShapes(shapes), DescribeShapes(expected)) << "round " << round;
    }
}

struct BulgeCase {
    const char* name;
    double bulge, x1, y1, x2, y2;
    double cx, cy, r;
    bool clockwise;
};

class BulgeArcs : public ::testing::TestWithParam<BulgeCase> {};

TEST_P(BulgeArcs, CentreRadiusDirection)
{
    const BulgeCase& c = GetParam();
    double cx, cy, r;
    bool cw;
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
    cb.pUserData = &out;
    cb.pfnLineTo = [](void* u, double, double) { ++static_cast<Out*>(u)->lines; };
    cb.pfnCurveTo = [](void* u, double, double, double, double, double, double y) {
        Out* o = static_cast<Out*>(u);
        ++o->curves;
        o->maxY = std::max(o->maxY, y);
    };
    QV_DxfBulgeSegment(cb, 1.0, 1, 0, -1, 0);
    EXPECT_EQ(out.lines, 0);
    EXPECT_EQ(out.curves, 2);
    EXPECT_NEAR(out.maxY, 1.0, 1e-9);
}

TEST(DxfSpline, SamplesEachSpanFromFirstToLastControlPoint)
{
    const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6}, ys = {0, 2, 0, 2, 0, 2, 0};
    const auto points = QV_DxfSampleSpline(3, knots, xs, ys, {});
    ASSERT_EQ(points.size(), 4u * 30 + 1);
    EXPECT_NEAR(points.front().first, 0, 1e-12);
    EXPECT_NEAR(points.back().first, 6, 1e-12);
    EXPECT_TRUE(QV_DxfSampleSpline(3, {0, 1}, xs, ys, {}).empty());
}

namespace {

std::string DxfCircle(double cx, double cy, double r, double nz = 1)
{
    std::ostringstream s;
    s << "0\nCIRCLE\n8\n0\n10\n" << cx << "\n20\n" << cy << "\n40\n" << r << "\n";
    if (nz != 1)
        s << "210\n0\n220\n0\n230\n" << nz << "\n";
    return s.str();
}

} // namespace

// A line of more than 1 KB (a long layer name, a text) sent the parser round
// for ever; it is cut, and the drawing around it comes in.
TEST(DxfImporter, OverlongLinesAreCutAndTheRestIsRead)
{
    mivora_test::TempDir dir;
    const std::string layer(5000, 'L');
    const std::string text = "0\nTEXT\n8\n" + layer + "\n10\n0\n20\n0\n40\n1\n1\n" + std::string(3000, 'T') + "\n";
    std::string line = DxfLine(0, 0, 25.4, 0);
    line.replace(line.find("8\n0\n"), 4, "8\n" + layer + "\n");
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(
        importer.ImportFile(CQV_Path(dir.Write("long.dxf", DxfDocument("", text + line))), 0));
    ASSERT_TRUE(tree);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    EXPECT_NEAR(r.right - r.left, 96, 1e-6);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kTextRuns), 1);
}

// Binary DXF sent the parser round for ever; it reads as its text form, and
// one cut short or of an unknown group is a damaged file, said so.
TEST(DxfImporter, BinaryDxfReadsAsItsTextAndDamageIsTold)
{
    mivora_test::TempDir dir;
    const std::string text = dir.File("t.dxf"), binary = dir.File("b.dxf");
    const std::string script = "import ezdxf, sys\n"
                               "doc = ezdxf.new('R2000')\n"
                               "doc.header['$INSUNITS'] = 1\n"
                               "doc.modelspace().add_circle((1, 2), 0.5)\n"
                               "doc.modelspace().add_line((0, 0), (3, 1))\n"
                               "doc.saveas(sys.argv[1])\n"
                               "doc.saveas(sys.argv[2], fmt='bin')\n";
    const std::string py = dir.Write("bin.py", script);
    ASSERT_EQ(mivora_test::DxfScripts().Run(py, {text, binary}), 0);
    auto a = Import(text);
    auto b = Import(binary);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    CQV_Rect<double> ra, rb;
    ASSERT_TRUE(Mivo_SvgTreeBounds(a.get(), ra));
    ASSERT_TRUE(Mivo_SvgTreeBounds(b.get(), rb));
    EXPECT_NEAR(ra.left, rb.left, 1e-9);
    EXPECT_NEAR(ra.top, rb.top, 1e-9);
    EXPECT_NEAR(ra.right, rb.right, 1e-9);
    EXPECT_NEAR(ra.bottom, rb.bottom, 1e-9);
    EXPECT_EQ(ShapeCount(*b), 2u);

    const std::string bytes = mivora_test::TempDir::Read(binary);
    std::string unknown = bytes.substr(0, 22) + std::string("\x50\x00", 2) + "x";
    for (const std::string& broken : {bytes.substr(0, bytes.size() / 2), unknown}) {
        CQV_MivoObjectImporterDxf importer;
        EXPECT_FALSE(importer.ImportFile(CQV_Path(dir.Write("broken.dxf", broken)), 0));
        EXPECT_EQ(importer.GetError(), CQV_MivoObjectImporterDxf::kDamaged);
        EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
    }
}

TEST(DxfImporter, OtherKindsOfFileAreDamagedAndAnEmptyDrawingIsEmpty)
{
    mivora_test::TempDir dir;
    CQV_MivoObjectImporterDxf svg;
    EXPECT_FALSE(svg.ImportFile(CQV_Path(dir.Write("a.dxf", "<svg xmlns='http://www.w3.org/2000/svg'/>")), 0));
    EXPECT_EQ(svg.GetReport().GetFailure(), QV_ImportFailure::kDamaged);
    CQV_MivoObjectImporterDxf empty;
    std::unique_ptr<CQV_MivoObject> tree(empty.ImportFile(CQV_Path(dir.Write("e.dxf", DxfDocument("", ""))), 0));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->m_Children.empty());
    CQV_MivoObjectImporterDxf dwg;
    EXPECT_FALSE(dwg.ImportFile(CQV_Path(dir.Write("a.dwg", "AC1018")), 0));
    EXPECT_EQ(dwg.GetReport().GetFailure(), QV_ImportFailure::kNotSupported);
}

// Every shape after the 5,000th was dropped without a word.
TEST(DxfImporter, SixThousandCirclesAllComeIn)
{
    mivora_test::TempDir dir;
    std::string entities;
    for (int k = 0; k < 6000; ++k)
        entities += DxfCircle((k % 100) * 3.0, (k / 100) * 3.0, 1.0);
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(
        importer.ImportFile(CQV_Path(dir.Write("many.dxf", DxfDocument("", entities))), 0));
    ASSERT_TRUE(tree);
    EXPECT_EQ(ShapeCount(*tree), 6000u);
    EXPECT_FALSE(importer.GetReport().HasOmissions());
}

// Entities with the extrusion (0, 0, -1) are drawn in a mirrored plane: a
// circle at (5, 0) there lies at (-5, 0) in the drawing.
TEST(DxfImporter, DownwardExtrusionMirrorsThePlane)
{
    mivora_test::TempDir dir;
    auto tree = Import(dir.Write("down.dxf", DxfDocument("", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n" +
                                                                      std::string() + DxfCircle(5, 0, 1, -1))));
    ASSERT_TRUE(tree);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    EXPECT_NEAR(r.left, -6 * 96.0, 1e-6);
    EXPECT_NEAR(r.right, -4 * 96.0, 1e-6);
    EXPECT_NEAR(r.top, -96.0, 1e-6);
    EXPECT_NEAR(r.bottom, 96.0, 1e-6);
}

// A ring of lines shorter than the join tolerance closed after its second
// line; above 4,000 open paths nothing was joined.
TEST(DxfJoinOpenPaths, RingOfShortSegmentsIsOneClosedContour)
{
    constexpr int kLines = 4500;
    const double r = 200;  // segments of about 0.28 units
    std::vector<QV_DxfShape> shapes(kLines);
    for (int k = 0; k < kLines; ++k) {
        const double a = 2 * M_PI * k / kLines, b = 2 * M_PI * (k + 1) / kLines;
        QV_DxfSubPath sp;
        sp.startX = r * std::cos(a);
        sp.startY = r * std::sin(a);
        QV_DxfSegment s;
        s.x = s.x1 = s.x2 = r * std::cos(b);
        s.y = s.y1 = s.y2 = r * std::sin(b);
        sp.segments.push_back(s);
        shapes[size_t(k)].subPaths.push_back(sp);
    }
    QV_DxfJoinOpenPaths(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0].subPaths[0].closed);
    EXPECT_EQ(shapes[0].subPaths[0].segments.size(), size_t(kLines));
}

// Cancel reached no reader: a large drawing held the progress window to the end.
TEST(DxfImporter, CancelStopsTheReadingWithinASecond)
{
    mivora_test::TempDir dir;
    std::string entities;
    for (int k = 0; k < 300000; ++k)
        entities += DxfLine(k, 0, k, 1);
    const std::string path = dir.Write("big.dxf", DxfDocument("", entities));
    CQV_MivoObjectImporterDxf before;
    before.RequestCancel();
    EXPECT_FALSE(before.ImportFile(CQV_Path(path), 0));
    EXPECT_EQ(before.GetError(), CQV_MivoObjectImporterDxf::kCancelled);

    CQV_MivoObjectImporterDxf importer;
    std::atomic<bool> flag{false};
    importer.SetCancelFlag(&flag);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag = true;
    });
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_FALSE(tree);
    EXPECT_EQ(importer.GetError(), CQV_MivoObjectImporterDxf::kCancelled);
    EXPECT_LT(took, std::chrono::milliseconds(1100));
}

// Splines given by fit points were drawn as straight lines between them: the
// curve passes through every fit point, smoothly.
TEST(DxfSpline, FitPointCurvePassesThroughItsPointsSmoothly)
{
    const std::vector<std::pair<double, double>> fit = {{0, 0}, {15, 20}, {30, 5}, {45, 25}, {60, 0}};
    const auto cubics = QV_DxfFitPointCurve(fit, 0, 0, 0, 0);
    ASSERT_EQ(cubics.size(), 4u);
    for (size_t k = 0; k < cubics.size(); ++k) {
        EXPECT_DOUBLE_EQ(cubics[k][0], fit[k].first);
        EXPECT_DOUBLE_EQ(cubics[k][1], fit[k].second);
        EXPECT_DOUBLE_EQ(cubics[k][6], fit[k + 1].first);
        EXPECT_DOUBLE_EQ(cubics[k][7], fit[k + 1].second);
        if (k > 0) {
            // The tangents on both sides of an inner point are parallel.
            const double ux = cubics[k - 1][6] - cubics[k - 1][4], uy = cubics[k - 1][7] - cubics[k - 1][5];
            const double vx = cubics[k][2] - cubics[k][0], vy = cubics[k][3] - cubics[k][1];
            EXPECT_NEAR(ux * vy - uy * vx, 0, 1e-9 * (std::hypot(ux, uy) * std::hypot(vx, vy) + 1));
            EXPECT_GT(ux * vx + uy * vy, 0);
        }
    }
    EXPECT_TRUE(QV_DxfFitPointCurve({{1, 1}}, 0, 0, 0, 0).empty());
}

// Cancel was looked at only while shapes were being made: copying arrays of
// empty blocks went on to the end of its budget.
TEST(DxfImporter, CancelStopsTheCopyingOfBlocks)
{
    mivora_test::TempDir dir;
    const std::string path =
        dir.Write("arrays.dxf", DxfDocument(DxfBlock("E1", "") + DxfBlock("E2", DxfInsert("E1", 1000, 1000, 1)) +
                                                DxfBlock("E3", DxfInsert("E2", 1000, 1000, 1)),
                                            DxfLine(0, 0, 1, 0) + DxfInsert("E3", 1000, 1000, 1)));
    CQV_MivoObjectImporterDxf importer;
    std::atomic<bool> flag{false};
    importer.SetCancelFlag(&flag);
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelledAt = std::chrono::steady_clock::now();
        flag = true;
    });
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
    const auto end = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_FALSE(tree);
    EXPECT_EQ(importer.GetError(), CQV_MivoObjectImporterDxf::kCancelled);
    EXPECT_LT(end - cancelledAt, std::chrono::milliseconds(500));
}

namespace {

class DxfUnits : public ::testing::TestWithParam<std::string> {};

} // namespace

// Codes other than inch, foot, millimetre, centimetre and yard were taken as
// 1/96 inch: ezdxf's default drawing, in metres, came in 3,780 times too small.
// A 100 mm square written in each unit of the format's table (and without the
// variable, and with a code the table lacks) comes in at the size ezdxf reads.
TEST_P(DxfUnits, SquareComesInAtTheSizeEzdxfReads)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("square.dxf");
    std::vector<double> expected;
    ASSERT_TRUE(mivora_test::DxfScripts().ReadNumbers(mivora_test::DxfScript("dxf/units_square.py"), {GetParam(), path},
                                                      expected, true));
    ASSERT_GE(expected.size(), 2u) << "python3-ezdxf failed";
    auto tree = Import(path);
    ASSERT_TRUE(tree);
    CQV_Rect<double> r;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), r));
    EXPECT_NEAR(r.right - r.left, expected[0], 0.005 * expected[0]);
    EXPECT_NEAR(r.bottom - r.top, expected[1], 0.005 * expected[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryCode, DxfUnits,
                         ::testing::Values("absent", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                           "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23",
                                           "24", "99"),
                         [](const auto& info) { return "code_" + info.param; });

namespace {

std::string DxfArc(double cx, double cy, double r, double a1, double a2)
{
    std::ostringstream s;
    s << "0\nARC\n8\n0\n10\n" << cx << "\n20\n" << cy << "\n40\n" << r << "\n50\n" << a1 << "\n51\n" << a2 << "\n";
    return s.str();
}

} // namespace

// A full-circle arc came in as an open path: the cutter left a nick where it
// started. Angles a whole turn apart close; equal angles draw nothing, as in ezdxf.
TEST(DxfImporter, FullCircleArcsComeInClosed)
{
    struct Case {
        double a1, a2;
        int subPaths;
        bool closed;
    } cases[] = {{0, 360, 1, true}, {90, 450, 1, true}, {-180, 180, 1, true}, {30, 30, 0, false}, {10, 350, 1, false}};
    mivora_test::TempDir dir;
    for (const Case& c : cases) {
        auto tree = Import(dir.Write("arc.dxf", DxfDocument("", DxfArc(5, 5, 2, c.a1, c.a2))));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->GetSubPathCount(), c.subPaths) << c.a1 << " " << c.a2;
        if (c.subPaths == 1) {
            EXPECT_EQ(tree->m_PathList.GetSubPath(0)->IsClosed(), c.closed) << c.a1 << " " << c.a2;
        }
    }
}

// Shapes after about the 100,000th were dropped (96,153 of 128,000), and the
// message blamed inserts the file did not have: the work budget of inserts was
// paid by the drawing's own shapes too.
TEST(DxfImporter, EveryShapeOfALargeDrawingComesIn)
{
    constexpr int kCells = 70000;
    std::string entities;
    entities.reserve(size_t(kCells) * 120);
    for (int k = 0; k < kCells; ++k) {
        const double x = (k % 200) * 10.0, y = (k / 200) * 10.0;
        entities += DxfCircle(x + 2, y + 2, 1.5);
        entities += DxfArc(x + 6, y + 6, 2, 15, 260);
    }
    mivora_test::TempDir dir;
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(
        importer.ImportFile(CQV_Path(dir.Write("large.dxf", DxfDocument("", entities))), 0));
    ASSERT_TRUE(tree);
    EXPECT_EQ(ShapeCount(*tree), size_t(kCells) * 2);
    EXPECT_FALSE(importer.GetReport().HasOmissions()) << importer.GetReport().OmissionText();
}

// A drawing of 132,000 circles, arcs, bulged light polylines and ellipses that ezdxf
// wrote comes in whole: as many shapes as ezdxf wrote entities, and nothing told
// as left out.
TEST(DxfImporter, EveryShapeOfALargeEzdxfDrawingComesIn)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("many.dxf");
    std::vector<double> counted;
    ASSERT_TRUE(mivora_test::DxfScripts().ReadNumbers(mivora_test::DxfScript("dxf/many_shapes.py"), {"33000", path},
                                                      counted, true));
    ASSERT_EQ(counted.size(), 1u) << "python3-ezdxf failed";
    ASSERT_GE(counted[0], 130000);
    CQV_MivoObjectImporterDxf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
    ASSERT_TRUE(tree);
    EXPECT_EQ(double(ShapeCount(*tree)), counted[0]);
    EXPECT_FALSE(importer.GetReport().HasOmissions()) << importer.GetReport().OmissionText();
}
