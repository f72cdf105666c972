/*
 * Tests the puzzle generator, which turns a size in inches and a grid of rows and columns into one
 * shape: a closed frame plus an open knob line for each inner grid line. Settings pass through
 * checking setters, Generate builds the shape, and the tests then read both the shape and the
 * curve lists left in the engine, in units of 96 to the inch. An external Shapely script judges
 * whether the pieces fill the frame. Line positions vary from run to run, so the range tests
 * repeat many times and check limits instead of fixed values.
 */
#include "app/operations/CQV_MivoPuzzleGenerator.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

// The setters answer false for a value they refuse. EXPECT is used because the fatal ASSERT macros
// cannot be used in a function that returns a value. The variation is not set here, so it keeps
// its default unless the caller changes it.
QV_PUZZLE_SETTINGS PuzzleSettings(double w, double h, int64_t rows, int64_t columns, double radius = 0)
{
    QV_PUZZLE_SETTINGS s;
    EXPECT_TRUE(s.SetWidth(w));
    EXPECT_TRUE(s.SetHeight(h));
    EXPECT_TRUE(s.SetRows(rows));
    EXPECT_TRUE(s.SetColumns(columns));
    EXPECT_TRUE(s.SetCornerRadius(radius));
    return s;
}

// The frame is the one closed sub-path and knob lines are open, so a correct puzzle gives 1
// whatever its grid.
int64_t PuzzleClosedCount(const CQV_MivoObjectShape& shape)
{
    int64_t closed = 0;
    for (int64_t i = 0; i < shape.m_PathList.GetSubPathCount(); ++i)
        closed += shape.m_PathList.GetSubPath(i)->IsClosed() ? 1 : 0;
    return closed;
}

struct PuzzleCase {
    const char* name;
    double width, height;
    int64_t rows, columns;
    double radius;
};

}  // namespace

TEST(PuzzleEngine, PolygonizedPiecesFillTheFrame)
{
    const std::vector<PuzzleCase> cases = {
        {"two-by-two", 2, 2, 2, 2, 0},
        {"three-by-five", 5, 3, 3, 5, 0},
        {"rounded-four-by-three", 3, 4, 4, 3, 0.25},
        {"one-by-one", 1, 1, 1, 1, 0},
        {"one-column-four-rows", 1, 4, 4, 1, 0.1},
        {"wide-cells", 6, 1, 1, 6, 0},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("puzzle.txt");
    std::ofstream f(file);
    // The default of six digits would write an area such as 110097.557 as 110098.
    f.precision(12);
    for (const PuzzleCase& c : cases) {
        CQV_MivoPuzzleGenerator engine;
        // The caller owns the shape that Generate returns, while the curve lists read below belong
        // to the engine, which must still be alive then.
        std::unique_ptr<CQV_MivoObjectShape> shape(
            engine.Generate(PuzzleSettings(c.width, c.height, c.rows, c.columns, c.radius)));
        ASSERT_NE(shape, nullptr) << c.name;
        const double r = c.radius * 96, w = c.width * 96, h = c.height * 96;
        // Rounding replaces four r by r corner squares with quarter circles, which removes (4 -
        // pi) * r * r. For the four-by-three case r is 24, so 288 * 384 = 110592 shrinks by about
        // 494.4 to 110097.6.
        const double area = w * h - (4 - std::numbers::pi) * r * r;
        // The script gets the expected number of pieces and their total area, followed by the
        // outlines to cut the pieces from.
        f << "case " << c.name << ' ' << c.rows * c.columns << ' ' << area << '\n';
        for (int64_t i = 0; i < shape->m_PathList.GetSubPathCount(); ++i) {
            const CQV_MivoSubPath* sub = shape->m_PathList.GetSubPath(i);
            f << (sub->IsClosed() ? "frame" : "line");
            opstest::WriteFlattened(f, sub, 24);
        }
        f << "end\n";
        EXPECT_EQ(PuzzleClosedCount(*shape), 1) << c.name;
        // Four curves per knob, one knob per interior piece side.
        size_t curves = 0;
        for (const auto* lines : {&engine.m_VerticalKnobLines, &engine.m_HorizontalKnobLines})
            for (const auto* line : *lines)
                curves += line->size();
        // For three rows and five columns, four vertical lines pass three rows and two horizontal
        // lines pass five columns. That makes 12 + 10 = 22 knobs and 88 curves.
        EXPECT_EQ(curves, size_t(4 * (c.rows * (c.columns - 1) + c.columns * (c.rows - 1)))) << c.name;
        // Each inner grid line is one continuous sub-path, however many knobs it carries: 1 + 2 +
        // 4 = 7 for three by five. A one-by-one puzzle has just the frame.
        EXPECT_EQ(shape->m_PathList.GetSubPathCount(), 1 + (c.rows - 1) + (c.columns - 1)) << c.name;
    }
    // Closing writes out what is still buffered; the script, a separate process, could otherwise
    // read a file cut short.
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/operations/check_puzzle.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so a normal exit must be established
    // before WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 77 is how the script reports that Shapely is missing. Only its geometric verdict
    // is skipped then; the counts in the loop have already been checked.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PuzzleEngine, OneRowOneColumnIsTheFrameAlone)
{
    CQV_MivoPuzzleGenerator engine;
    std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(PuzzleSettings(2, 1, 1, 1)));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    EXPECT_TRUE(shape->m_PathList.GetSubPath(0)->IsClosed());
    EXPECT_EQ(shape->m_PathList.GetSubPath(0)->GetAnchorCount(), 4);  // square corners
    // Starting from -1 shows that GetFillType really stored the 0.
    int32_t fill = -1;
    shape->GetFillType(fill);
    EXPECT_EQ(fill, 0);
}

TEST(PuzzleEngine, OneColumnGivesHorizontalLinesWithOneKnobEach)
{
    CQV_MivoPuzzleGenerator engine;
    std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(PuzzleSettings(1, 3, 3, 1)));
    ASSERT_NE(shape, nullptr);
    // One column has no inner column boundary, hence no vertical line, while three rows leave two
    // horizontal ones.
    EXPECT_TRUE(engine.m_VerticalKnobLines.empty());
    ASSERT_EQ(engine.m_HorizontalKnobLines.size(), 2u);
    for (const auto* line : engine.m_HorizontalKnobLines) {
        // The size check is fatal because front() and back() on an empty list would be undefined.
        ASSERT_EQ(line->size(), 4u);  // lead-in, two knob curves, lead-out
        EXPECT_DOUBLE_EQ(line->front()->m_P0.x, 0);
        EXPECT_DOUBLE_EQ(line->back()->m_P3.x, 96);
        // The height of the line is scattered around its grid position, so its two ends are
        // compared with each other and not with 96 or 192.
        EXPECT_DOUBLE_EQ(line->front()->m_P0.y, line->back()->m_P3.y);  // a horizontal line
    }
}

TEST(PuzzleEngine, RadiusAboveHalfASideIsClamped)
{
    CQV_MivoPuzzleGenerator engine;
    // The setter accepts a radius of 5 inches; the limit is applied while generating, where it
    // becomes half the shorter side, 0.5 inch or 48 units. The frame itself must stay 192 by 96.
    std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(PuzzleSettings(2, 1, 1, 1, 5)));
    ASSERT_NE(shape, nullptr);
    const CQV_Rect<double>& b = shape->m_PathList.m_CurveBounds;
    EXPECT_NEAR(b.left, 0, 1e-9);
    EXPECT_NEAR(b.right, 192, 1e-9);
    EXPECT_NEAR(b.bottom, 96, 1e-9);
    // The top edge's first anchor is where the clamped corner ends: half the height.
    const CQV_MivoSubPath* sub = shape->m_PathList.GetSubPath(0);
    EXPECT_NEAR(sub->GetFirstPoint()->y, 48, 1e-9);

    QV_PUZZLE_SETTINGS s;
    EXPECT_TRUE(s.SetCornerRadius(0.2));
    EXPECT_FALSE(s.SetCornerRadius(-0.1));
    // A refused value leaves the earlier one in place. The checks on rows and width at the end
    // show the same for fields that still hold their defaults, 2 and 1.0.
    EXPECT_DOUBLE_EQ(s.cornerRadius, 0.2);
    EXPECT_FALSE(s.SetRows(0));
    EXPECT_FALSE(s.SetColumns(-3));
    EXPECT_FALSE(s.SetWidth(0));
    EXPECT_FALSE(s.SetHeight(-1));
    EXPECT_FALSE(s.SetVariation(-1));
    EXPECT_EQ(s.rows, 2);
    EXPECT_DOUBLE_EQ(s.width, 1.0);
}

// The ranges of a one-inch cell over many runs: the grid lines, the bends and the knob tips.
TEST(PuzzleEngine, OneInchCellRanges)
{
    for (int run = 0; run < 200; ++run) {
        CQV_MivoPuzzleGenerator engine;
        std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(PuzzleSettings(4, 4, 4, 4)));
        ASSERT_NE(shape, nullptr);
        for (size_t m = 0; m < engine.m_VerticalBaseLines.size(); ++m) {
            const double x = engine.m_VerticalBaseLines[m]->front()->m_P0.x;
            // The first line belongs at 96, so it may start anywhere from 92 to 100.
            EXPECT_LE(std::fabs(x - 96.0 * static_cast<double>(m + 1)), 4.0);
            const auto& knobs = *engine.m_VerticalKnobLines[m];
            for (size_t k = 0; k < knobs.size(); k += 4) {
                // Each knob takes four curves, and the second one ends at the tip, hence k + 1.
                // Knobs may point to either side, so the distance is absolute. The upper limit
                // 28.8 is the tip distance at variation 0, and 14.8 is that less 14, the largest
                // bend allowed below.
                const double tip = std::fabs(knobs[k + 1]->m_P3.x - x);
                EXPECT_GE(tip, 14.8 - 1e-9);
                EXPECT_LE(tip, 28.8 + 1e-9);
            }
            for (const CQV_BezierCurve* c : *engine.m_VerticalBaseLines[m])
                EXPECT_LE(std::fabs(c->m_P3.x - x), 14.0);
        }
        for (size_t m = 0; m < engine.m_HorizontalBaseLines.size(); ++m) {
            // A horizontal line is measured in y, with the same limits.
            const double y = engine.m_HorizontalBaseLines[m]->front()->m_P0.y;
            EXPECT_LE(std::fabs(y - 96.0 * static_cast<double>(m + 1)), 4.0);
            const auto& knobs = *engine.m_HorizontalKnobLines[m];
            for (size_t k = 0; k < knobs.size(); k += 4) {
                const double tip = std::fabs(knobs[k + 1]->m_P3.y - y);
                EXPECT_GE(tip, 14.8 - 1e-9);
                EXPECT_LE(tip, 28.8 + 1e-9);
            }
        }
    }
}

// Regression: the variation was stored but never read; 0 must give a regular grid.
TEST(PuzzleEngine, VariationZeroPutsEveryLineOnTheGrid)
{
    // Three by two inches with three columns and two rows again gives one-inch cells, so the
    // vertical lines belong at 96 and 192 and the horizontal one at 96.
    QV_PUZZLE_SETTINGS s = PuzzleSettings(3, 2, 2, 3);
    ASSERT_TRUE(s.SetVariation(0));
    CQV_MivoPuzzleGenerator engine;
    std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(s));
    ASSERT_NE(shape, nullptr);
    for (size_t m = 0; m < engine.m_VerticalBaseLines.size(); ++m)
        for (const CQV_BezierCurve* c : *engine.m_VerticalBaseLines[m]) {
            EXPECT_DOUBLE_EQ(c->m_P0.x, 96.0 * static_cast<double>(m + 1));
            EXPECT_DOUBLE_EQ(c->m_P3.x, 96.0 * static_cast<double>(m + 1));
        }
    for (size_t m = 0; m < engine.m_HorizontalBaseLines.size(); ++m)
        for (const CQV_BezierCurve* c : *engine.m_HorizontalBaseLines[m])
            EXPECT_DOUBLE_EQ(c->m_P0.y, 96.0 * static_cast<double>(m + 1));
    // Without variation the knobs have a fixed reach of 28.8 units, 0.3 of the 96-unit cell, to
    // either side.
    for (const auto* line : engine.m_VerticalKnobLines)
        for (size_t k = 0; k < line->size(); k += 4)
            EXPECT_NEAR(std::fabs((*line)[k + 1]->m_P3.x - (*line)[0]->m_P0.x), 28.8, 1e-9);
}

// A large variation scales the scatter but keeps it below half a cell.
TEST(PuzzleEngine, LargeVariationKeepsLinesInOrder)
{
    QV_PUZZLE_SETTINGS s = PuzzleSettings(5, 5, 5, 5);
    ASSERT_TRUE(s.SetVariation(200));
    for (int run = 0; run < 100; ++run) {
        CQV_MivoPuzzleGenerator engine;
        std::unique_ptr<CQV_MivoObjectShape> shape(engine.Generate(s));
        ASSERT_NE(shape, nullptr);
        for (size_t m = 0; m < engine.m_VerticalBaseLines.size(); ++m) {
            const double x = engine.m_VerticalBaseLines[m]->front()->m_P0.x;
            // Neighbouring lines are nominally 96 apart. As long as each starts less than 48 from
            // its place, two of them cannot meet or swap order there, even if they move towards
            // each other.
            EXPECT_LT(std::fabs(x - 96.0 * static_cast<double>(m + 1)), 48.0);
        }
    }
}
