/*
 * Runs point sets through the convex hull class and checks the results in three ways: hand-written
 * cases, coordinates at the 32-bit limits, and 300 generated sets that go to a text file for a
 * Python script to judge. The first two compare ordered lists exactly, so they pin the starting
 * corner and the direction of the hull as well as its points. The third sees only the script's
 * exit status.
 */
#include "app/geometry/CQV_ConvexHull.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using Points = std::vector<CQV_HullPoint>;

Points Hull(const Points& pts)
{
    CQV_ConvexHull hull;
    hull.Clear();
    for (const CQV_HullPoint& p : pts)
        hull.AddPoint(p.x, p.y);
    // The stages build on one another: points are split first, chains are built from the split,
    // and the hull is collected from the chains.
    hull.SplitPoints();
    hull.BuildChains();
    hull.CollectHull();
    return hull.m_Result;
}

struct HullCase {
    const char* name;
    Points input;
    Points hull;
};

TEST(ConvexHull, NamedCases)
{
    // The expected lists start at the smallest x, run counter-clockwise with y up, and hold
    // corners only: (2, 0) between (0, 0) and (4, 0) is dropped.
    const HullCase cases[] = {
        {"square with an inner point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"collinear run", {{0, 0}, {5, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"two points", {{3, 4}, {-1, 2}}, {{-1, 2}, {3, 4}}},
        {"triangle with an edge point", {{0, 0}, {4, 0}, {2, 0}, {2, 3}}, {{0, 0}, {4, 0}, {2, 3}}},
        {"duplicated corners", {{0, 0}, {0, 0}, {6, 0}, {6, 0}, {0, 6}, {0, 6}}, {{0, 0}, {6, 0}, {0, 6}}},
    };
    for (const HullCase& c : cases)
        EXPECT_EQ(Hull(c.input), c.hull) << c.name;
}

// Turn products of coordinates near the 32-bit limits overflowed 32-bit arithmetic.
TEST(ConvexHull, ExtremeCoordinates)
{
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Differences reach 2^32 - 1 here, so a product of two of them nears 2^64 and would not fit a
    // signed 64-bit integer either.
    const Points hull = Hull({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {0, 0}, {hi, 0}, {1000, -5}});
    EXPECT_EQ(hull, (Points{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}));
}

TEST(ConvexHull, MatchesShapely)
{
    std::mt19937 rng(4107);
    mivora_test::TempDir dir;
    const std::string file = dir.File("hulls.txt");
    std::ofstream f(file);
    for (int i = 0; i < 300; ++i) {
        // The range cycles by 3 and the kind of set by 5, so each of the 15 pairings comes up 20
        // times in 300 cases.
        const int32_t range = i % 3 == 0 ? 20 : (i % 3 == 1 ? 100000 : 1000000000);
        std::uniform_int_distribution<int32_t> coord(-range, range);
        std::uniform_int_distribution<int> count(1, 60);
        Points pts;
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
            pts.push_back({coord(rng), coord(rng)});
        const char* kind = "random";
        if (i % 5 == 1) {  // a collinear run along a random direction
            kind = "collinear run";
            // At range 20 both steps divide to 0 and the run becomes 41 copies of the origin. At
            // the largest range a step is at most 1000000, so 20 steps still fit 32 bits.
            const int32_t dx = coord(rng) / 1000, dy = coord(rng) / 1000;
            for (int k = -20; k <= 20; ++k)
                pts.push_back({dx * k / 2, dy * k / 2});
        } else if (i % 5 == 2) {  // every point repeated
            kind = "duplicates";
            // The copy is needed because a vector may not insert a range of its own elements.
            const Points copy = pts;
            pts.insert(pts.end(), copy.begin(), copy.end());
        } else if (i % 5 == 3) {  // only collinear points
            kind = "all collinear";
            pts.clear();
            for (int k = 0; k < n; ++k)
                pts.push_back({3 * k - 40, -2 * k + 7});
        } else if (i % 5 == 4) {  // a box with points on its sides
            kind = "box sides";
            pts.push_back({-range, -range});
            pts.push_back({range, range});
            pts.push_back({-range, range});
            pts.push_back({range, -range});
            pts.push_back({0, range});
            pts.push_back({range, 0});
        }
        f << "case " << i << ' ' << kind << "\npts";
        for (const CQV_HullPoint& p : pts)
            f << ' ' << p.x << ' ' << p.y;
        f << "\nhull";
        for (const CQV_HullPoint& p : Hull(pts))
            f << ' ' << p.x << ' ' << p.y;
        f << '\n';
    }
    // Closing flushes the stream, so the script reads complete data.
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/geometry/check_convex_hull.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
