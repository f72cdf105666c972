// Areas of booleans, unions, fills of self-crossing rings, offsets and stroked outlines
// against reference values computed by GEOS (see make_pathengine_fixtures.py).
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ReferenceCase {
    std::string name;
    std::string op;
    double area = 0;
    double tolerance = 0;
    double width = 0;
    std::vector<double> extra;  // further numbers of the case line
    std::vector<pathtest::Ring> rings;
};

std::vector<ReferenceCase> LoadCases()
{
    std::vector<ReferenceCase> cases;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/pathengine_areas.txt");
    std::string line;
    ReferenceCase current;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "case") {
            current = ReferenceCase();
            ls >> current.name >> current.op >> current.area >> current.tolerance;
            ls >> current.width;
            double v;
            while (ls >> v) {
                current.extra.push_back(v);
            }
        } else if (word == "ring") {
            pathtest::Ring ring;
            double x, y;
            while (ls >> x >> y) {
                ring.emplace_back(x, y);
            }
            current.rings.push_back(ring);
        } else if (word == "end") {
            cases.push_back(current);
        }
    }
    return cases;
}

// Stroked outline of an open polyline, filled under the non-zero rule.
int StrokedPolyline(Shape& result, const ReferenceCase& c)
{
    LivarotPath line, outline;
    const pathtest::Ring& points = c.rings[0];
    line.MoveTo(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); i++) {
        line.LineTo(points[i].first, points[i].second);
    }
    line.BuildOutline(&outline, c.width, static_cast<int>(c.extra[0]), static_cast<int>(c.extra[1]), c.extra[2]);
    outline.FlattenPlain(0.05);
    Shape raw;
    outline.Fill(&raw, 0, false, true, false);
    return result.Normalize(&raw, 1, false);
}

TEST(PathEngineReference, AreasMatchGeos)
{
    const std::vector<ReferenceCase> cases = LoadCases();
    ASSERT_GE(cases.size(), 189u);
    for (const ReferenceCase& c : cases) {
        const std::string label = c.name + " " + c.op + " " + std::to_string(c.width);
        Shape result;
        // Round joins are quadratics cut while their flatness is at least 5 square units: below a
        // width of about 2.2 units a join stays one straight edge, a bevel; above it, the join
        // lies between the bevel and the true arc GEOS draws.
        double low = c.area - c.tolerance;
        double high = c.area + c.tolerance;
        if (c.op == "nonzero" || c.op == "evenodd") {
            ASSERT_EQ(pathtest::NormalizedRings(result, c.rings, c.op == "nonzero" ? 1 : 0), 0) << label;
        } else if (c.op == "bevel" || c.op == "round" || c.op == "miter") {
            Shape clean, raw;
            ASSERT_EQ(pathtest::NormalizedRings(clean, {c.rings[0]}, 0), 0) << label;
            const int join = c.op == "bevel" ? 0 : c.op == "round" ? 1 : 2;
            const double limit = c.op == "miter" ? c.extra.at(0) : 90;
            ASSERT_EQ(raw.Offset(&clean, join, c.width, limit), 0) << label;
            ASSERT_EQ(result.Normalize(&raw, 2, false), 0) << label;
            if (c.op == "round") {
                const double bevel = c.extra.at(0);
                low = bevel - c.tolerance;
                high = (std::fabs(c.width) < 2.2 ? bevel : c.area) + c.tolerance;
            }
        } else if (c.op == "unionround") {
            // The union of all rings, offset with round joins (bounded as a single ring's).
            Shape clean, raw;
            ASSERT_EQ(pathtest::NormalizedRings(clean, c.rings, 1), 0) << label;
            ASSERT_EQ(raw.Offset(&clean, 1, c.width, 90), 0) << label;
            ASSERT_EQ(result.Normalize(&raw, 2, false), 0) << label;
            const double bevel = c.extra.at(0);
            low = std::min(bevel, c.area) - c.tolerance;
            high = std::max(bevel, c.area) + c.tolerance;
        } else if (c.op == "collapsed") {
            // Near-reversal corner: miter and round joins collapse to a straight edge across the
            // tip, as a bevel does, where GEOS draws its join.
            Shape clean, raw;
            ASSERT_EQ(c.extra.size(), 3u) << label;
            ASSERT_EQ(pathtest::NormalizedRings(clean, {c.rings[0]}, 0), 0) << label;
            ASSERT_EQ(raw.Offset(&clean, static_cast<int>(c.extra[0]), c.width, 3 * std::fabs(c.width)), 0) << label;
            ASSERT_EQ(result.Normalize(&raw, 2, false), 0) << label;
            low = c.extra[1] - c.tolerance;
            EXPECT_GT(c.extra[2], high) << label << " GEOS join area";
        } else if (c.op == "outline") {
            ASSERT_EQ(c.extra.size(), 3u) << label;
            ASSERT_EQ(StrokedPolyline(result, c), 0) << label;
        } else {
            Shape a, b;
            ASSERT_EQ(pathtest::NormalizedRings(a, {c.rings[0]}, 0), 0) << label;
            ASSERT_EQ(pathtest::NormalizedRings(b, {c.rings[1]}, 0), 0) << label;
            const int op = c.op == "union"          ? Shape::kUnion
                           : c.op == "intersection" ? Shape::kIntersection
                           : c.op == "difference"   ? Shape::kDifference
                                                    : Shape::kSymmetricDifference;
            ASSERT_EQ(result.Boolean(&a, &b, op), 0) << label;
        }
        EXPECT_TRUE(result.IsBalanced(true)) << label;
        EXPECT_TRUE(pathtest::ConsistentGraph(result)) << label;
        const double area = pathtest::ShapeArea(result);
        EXPECT_GE(area, low) << label;
        EXPECT_LE(area, high) << label;
    }
}

}  // namespace
