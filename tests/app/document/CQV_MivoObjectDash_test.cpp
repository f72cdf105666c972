/*
 * Builds dash objects from styled outlines and compares where each dash starts and ends with
 * positions worked out by hand. The helpers turn a list of lengths into a stroke, give it to a
 * shape, run BuildFrom and reduce the result to one span per dash. Straight outlines, curves and
 * inputs that must be refused are covered in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

struct DashSpan {
    double x0, y0, x1, y1;
};

// The first and last node of every dash.
std::vector<DashSpan> Spans(const CQV_MivoObjectDash& dash)
{
    std::vector<DashSpan> out;
    // Each dash is a sub-path of its own. Only its two ends are kept, so a corner in the middle of
    // a dash does not show in the span.
    for (const CQV_MivoSubPath* sub : dash.m_PathList.SubPaths()) {
        const auto& p = sub->m_Points;
        if (!p.empty())
            out.push_back({p.front()->x, p.front()->y, p.back()->x, p.back()->y});
    }
    return out;
}

CQV_MivoStroke Pattern(const std::vector<double>& lengths)
{
    CQV_MivoStroke stroke;
    for (size_t i = 0; i < lengths.size(); ++i)
        stroke.m_Lengths[i] = lengths[i];
    // m_Count tells how many entries of m_Lengths are in use, so it must match what the loop
    // wrote.
    stroke.m_Count = int64_t(lengths.size());
    return stroke;
}

// The dashes of one open sub-path: a move, then a curve and an optional line.
std::vector<DashSpan> DashCurveAndLine(const std::vector<double>& lengths, const double* curve, bool line)
{
    // Declared before the shape, so it is destroyed after it and the pointer passed to
    // SetLineStyle stays valid for the shape's whole life.
    CQV_MivoStroke stroke = Pattern(lengths);
    CQV_MivoObjectShape shape;
    shape.m_PathList.MoveTo(0, 0, 0);
    shape.m_PathList.CurveTo(curve[0], curve[1], curve[2], curve[3], curve[4], curve[5]);
    if (line)
        shape.m_PathList.LineTo(20, 0);
    shape.m_PathList.EndPath(0);
    shape.SetLineStyle(&stroke, false);
    CQV_MivoObjectDash dash;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded and
    // the spans are returned anyway.
    EXPECT_TRUE(dash.BuildFrom(&shape));
    return Spans(dash);
}

} // namespace

TEST(DashCompanion, StraightOutlinesAreCutIntoDashes)
{
    struct Case {
        const char* name;
        std::vector<double> pattern;
        std::vector<std::vector<double>> polylines; // x, y pairs; closed when the name says so
        bool closed;
        // With {6, 2} on sides of 4 and 10, the first dash uses 4 units to the corner and 2 after
        // it, ending at (4, 2); the gap ends at (4, 4). With {5, 5} the first outline stops 2
        // units into a dash, and the second still starts with a full 5. The closed square has a
        // perimeter of 40, so a period of 5 gives eight dashes, the last two on the closing side.
        std::vector<DashSpan> expected;
    } cases[] = {
        {"single_length_pairs_up", {5}, {{0, 0, 12, 0}}, false, {{0, 0, 5, 0}, {10, 0, 12, 0}}},
        {"each_outline_restarts", {5, 5}, {{0, 0, 12, 0}, {0, 10, 7, 10}}, false,
         {{0, 0, 5, 0}, {10, 0, 12, 0}, {0, 10, 5, 10}}},
        {"dash_runs_round_a_corner", {6, 2}, {{0, 0, 4, 0, 4, 10}}, false, {{0, 0, 4, 2}, {4, 4, 4, 10}}},
        {"closing_side_is_dashed", {3, 2}, {{0, 0, 10, 0, 10, 10, 0, 10}}, true,
         {{0, 0, 3, 0}, {5, 0, 8, 0}, {10, 0, 10, 3}, {10, 5, 10, 8}, {10, 10, 7, 10}, {5, 10, 2, 10},
          {0, 10, 0, 7}, {0, 5, 0, 2}}},
    };
    for (const Case& c : cases) {
        CQV_MivoStroke stroke = Pattern(c.pattern);
        CQV_MivoObjectShape shape;
        for (const auto& line : c.polylines) {
            shape.m_PathList.MoveTo(0, line[0], line[1]);
            // The first pair went to MoveTo, so the lines start at index 2 and take two numbers
            // each.
            for (size_t i = 2; i + 1 < line.size(); i += 2)
                shape.m_PathList.LineTo(line[i], line[i + 1]);
            shape.m_PathList.EndPath(c.closed ? 1 : 0);
        }
        shape.SetLineStyle(&stroke, false);
        CQV_MivoObjectDash dash;
        ASSERT_TRUE(dash.BuildFrom(&shape)) << c.name;
        const auto got = Spans(dash);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x0, c.expected[i].x0, 1e-9) << c.name << " dash " << i;
            EXPECT_NEAR(got[i].y0, c.expected[i].y0, 1e-9) << c.name << " dash " << i;
            EXPECT_NEAR(got[i].x1, c.expected[i].x1, 1e-9) << c.name << " dash " << i;
            EXPECT_NEAR(got[i].y1, c.expected[i].y1, 1e-9) << c.name << " dash " << i;
        }
    }
}

TEST(DashCompanion, CurveShorterThanTheDashEndsIt)
{
    const double bump[6] = {3, 3, 7, 3, 10, 0};
    const auto got = DashCurveAndLine({100, 4}, bump, true);
    // The curve is one dash; the line then starts with the 4-unit gap.
    ASSERT_EQ(got.size(), 2u);
    // Unlike at a corner between straight sides, the unused part of the 100-unit dash is not
    // carried on to the line. After the gap from 10 to 14 a new dash begins and is cut off at the
    // line's end, 20.
    EXPECT_NEAR(got[0].x1, 10, 1e-9);
    EXPECT_NEAR(got[1].x0, 14, 1e-9);
    EXPECT_NEAR(got[1].x1, 20, 1e-9);
}

TEST(DashCompanion, CurvesAreSplitAtTheirDashLength)
{
    // A straight cubic along x of length 10.
    const double straight[6] = {10.0 / 3, 0, 20.0 / 3, 0, 10, 0};
    const auto got = DashCurveAndLine({1, 1}, straight, false);
    // Control points at the thirds make x grow evenly with the curve parameter. Dashes start at 0,
    // 2, 4, 6 and 8, and the final gap from 9 to 10 leaves no empty sixth dash.
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x0, 2.0 * i, 1e-6) << i;
        EXPECT_NEAR(got[i].x1, 2.0 * i + 1, 1e-6) << i;
    }
}

TEST(DashCompanion, NoLineStyleOrNoLengthBuildsNothing)
{
    CQV_MivoObjectShape shape;
    shape.m_PathList.MoveTo(0, 0, 0);
    shape.m_PathList.LineTo(10, 0);
    shape.m_PathList.EndPath(0);
    CQV_MivoObjectDash dash;
    EXPECT_FALSE(dash.BuildFrom(nullptr));
    EXPECT_FALSE(dash.BuildFrom(&shape));
    // Two entries are counted but no length is set, which must be refused just like a missing
    // style.
    CQV_MivoStroke zero;
    zero.m_Count = 2;
    shape.SetLineStyle(&zero, false);
    EXPECT_FALSE(dash.BuildFrom(&shape));
}
