// The convexity classification of point lists, by named cases.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/ui/properties/Mivo_ClassifyPolygon.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {
// The name also becomes the test's name through the lambda at the end of the suite, so it must be
// unique and hold only letters, digits or underscores. The expected kind is for the points in the
// order listed.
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
    // For example, Square expects the positive kind, and its reverse (0,1) (1,1) (1,0) (0,0) the
    // negative one. The empty, degenerate and non-convex kinds have no orientation to swap and are
    // expected unchanged.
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
                      PolygonCase{"SquareClosed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, QV_POLYGON_CONVEX_POSITIVE},
                      PolygonCase{"FourEqualPoints", {{2, 3}, {2, 3}, {2, 3}, {2, 3}}, QV_POLYGON_CONVEX_DEGENERATE},
                      PolygonCase{"ThreeOnTheXAxis", {{0, 0}, {1, 0}, {2, 0}}, QV_POLYGON_CONVEX_DEGENERATE},
                      PolygonCase{"CornerOnTheDiagonal", {{0, 0}, {1, 1}, {2, 2}, {0, 2}}, QV_POLYGON_CONVEX_POSITIVE}),
    [](const auto& info) { return std::string(info.param.name); });

// The polygon as the distort tool builds it: points added one by one, owned by the vector.
TEST(ClassifyPolygonList, FourCornersAddedInOrder)
{
    // The vector holds plain pointers and its destructor would not free the points, so each list
    // has to end with QV_DeletePoints.
    std::vector<CQV_Point<double>*> polygon;
    EXPECT_EQ(QV_ClassifyPolygon(polygon), QV_POLYGON_EMPTY);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        QV_PolygonAddPoint(polygon, x, y);
    // The size is asserted first because polygon[2] would be out of range on a shorter list. The
    // third point added must be the third stored, since the kind depends on the order.
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[2]->x, 1.0);
    EXPECT_EQ(QV_ClassifyPolygon(polygon), QV_POLYGON_CONVEX_POSITIVE);
    QV_DeletePoints(polygon);
}

// Random quadrilaterals (no three corners on a line) against Shapely's validity, hull
// and ring orientation.
TEST(ClassifyPolygonList, AgreesWithShapely)
{
    // The fixed seed repeats the same polygons on each run with the same standard library, so a
    // failure can be reproduced. Coordinates are whole numbers from -20 to 20, both ends included.
    std::mt19937 rng(140192);
    std::uniform_int_distribution<int> coord(-20, 20);
    mivora_test::TempDir dir;
    const std::string file = dir.File("polygons.txt");
    std::ofstream f(file);
    int written = 0;
    // Only accepted polygons count, so the file gets 400 lines however many are thrown away.
    while (written < 400) {
        int64_t p[4][2];
        for (auto& q : p) {
            q[0] = coord(rng);
            q[1] = coord(rng);
        }
        // Tests the four triples of corners by cross product. Differences are at most 40, so the
        // products stay within 1600 and the comparison is exact. For (0,0) (1,1) (3,3) both sides
        // are 3 and the polygon is dropped; two equal corners are dropped the same way, as both
        // sides become equal.
        bool straight = false;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                for (int c = b + 1; c < 4; ++c)
                    straight |= (p[b][0] - p[a][0]) * (p[c][1] - p[a][1]) == (p[b][1] - p[a][1]) * (p[c][0] - p[a][0]);
        if (straight)
            continue;
        std::vector<CQV_Point<double>*> polygon;
        for (const auto& q : p) {
            QV_PolygonAddPoint(polygon, double(q[0]), double(q[1]));
            f << q[0] << ' ' << q[1] << ' ';
        }
        // Completes one line per polygon: eight coordinates in order, then the kind found here,
        // which the script compares with its own.
        f << QV_ClassifyPolygon(polygon) << '\n';
        QV_DeletePoints(polygon);
        ++written;
    }
    // Closing flushes the stream; without it the script could miss the last lines.
    f.close();
    // The single quotes keep a path with spaces as one argument.
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/ui/properties/check_polygon_classes.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, and WEXITSTATUS has a meaning only after
    // a normal exit. Code 77 skips the test, 0 passes and any other fails.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
} // namespace
