// The convexity classification of point lists, by named cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/properties/Mivo_ClassifyPolygon.h"

namespace {
struct PolygonCase {
    const char* name;
    std::vector<CQV_Point<double>> points;
    int expected;
};

class ClassifyPolygon : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(ClassifyPolygon, AnswersTheKind)
{
    const PolygonCase& c = GetParam();
    EXPECT_EQ(Mivo_ClassifyPolygon(c.points), c.expected);
    // The same outline walked the other way keeps its kind, convex ones swap orientation.
    std::vector<CQV_Point<double>> reversed(c.points.rbegin(), c.points.rend());
    int back = c.expected;
    if (back == QV_POLYGON_CONVEX_POSITIVE)
        back = QV_POLYGON_CONVEX_NEGATIVE;
    else if (back == QV_POLYGON_CONVEX_NEGATIVE)
        back = QV_POLYGON_CONVEX_POSITIVE;
    EXPECT_EQ(Mivo_ClassifyPolygon(reversed), back);
}

// On the y-down mat (0,0) (1,0) (1,1) (0,1) runs clockwise: positive cross products.
INSTANTIATE_TEST_SUITE_P(
    Polygons, ClassifyPolygon,
    ::testing::Values(PolygonCase{"Empty", {}, QV_POLYGON_EMPTY},
                      PolygonCase{"OnePoint", {{1, 1}}, QV_POLYGON_CONVEX_DEGENERATE},
                      PolygonCase{"TwoPoints", {{0, 0}, {1, 1}}, QV_POLYGON_CONVEX_DEGENERATE},
                      PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, QV_POLYGON_CONVEX_POSITIVE},
                      PolygonCase{"SquareOtherWay", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, QV_POLYGON_CONVEX_NEGATIVE},
                      PolygonCase{"RepeatedPoint", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, QV_POLYGON_CONVEX_POSITIVE},
                      PolygonCase{"Dart", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}, QV_POLYGON_NOT_CONVEX},
                      PolygonCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, QV_POLYGON_NOT_CONVEX},
                      // Twice round a triangle: every turn the same way, yet not simple.
                      PolygonCase{"Pentagram", {{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}},
                                  QV_POLYGON_NOT_CONVEX},
                      PolygonCase{"AllOnALine", {{0, 0}, {1, 1}, {2, 2}}, QV_POLYGON_CONVEX_DEGENERATE},
                      PolygonCase{"BackAndForthOnALine", {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, QV_POLYGON_NOT_CONVEX_DEGENERATE},
                      PolygonCase{"CornerOnTheDiagonal", {{0, 0}, {1, 1}, {2, 2}, {0, 2}}, QV_POLYGON_CONVEX_POSITIVE}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
