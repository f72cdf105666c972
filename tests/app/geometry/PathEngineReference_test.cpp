// Areas of booleans, unions and offsets against reference values computed by GEOS
// (see make_pathengine_fixtures.py).
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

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

TEST(PathEngineReference, AreasMatchGeos)
{
    const std::vector<ReferenceCase> cases = LoadCases();
    ASSERT_GE(cases.size(), 60u);
    for (const ReferenceCase& c : cases) {
        const std::string label = c.name + " " + c.op;
        Shape result;
        if (c.op == "nonzero") {
            ASSERT_EQ(pathtest::NormalizedRings(result, c.rings, 1), 0) << label;
        } else if (c.op == "bevel") {
            Shape clean, raw;
            ASSERT_EQ(pathtest::NormalizedRings(clean, {c.rings[0]}, 0), 0) << label;
            ASSERT_EQ(raw.Offset(&clean, 0, c.width, 90), 0) << label;
            ASSERT_EQ(result.Normalize(&raw, 2, false), 0) << label;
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
        EXPECT_NEAR(pathtest::ShapeArea(result), c.area, c.tolerance) << label;
    }
}

}  // namespace
