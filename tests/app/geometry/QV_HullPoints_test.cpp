/*
 * Collects integer points in a hull record and checks the closed outline it produces, first on
 * small hand-made input and then on random sets judged by an external Python checker. All steps
 * share the one record: Compute fills the lower and upper chains from the input, and JoinChains
 * turns them into m_Result.
 */
#include "app/geometry/QV_HullPoints.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using HullList = std::vector<CQV_HullPoint>;

// The users' calling order: Init, AddPoint per node, and with two points or more the
// computation and the join.
HullList JoinedHull(const HullList& pts)
{
    QV_HULL_POINTS record;
    QV_HullPoints_Init(record);
    for (const CQV_HullPoint& p : pts)
        QV_HullPoints_AddPoint(record, p.x, p.y);
    // Below two points nothing is computed, so the result stays as empty as Init left it.
    if (record.m_Input.size() >= 2) {
        QV_HullPoints_Compute(record);
        QV_HullPoints_JoinChains(record);
    }
    return record.m_Result;
}

TEST(HullPoints, JoinGoesRoundAndBackToTheStart)
{
    QV_HULL_POINTS record;
    QV_HullPoints_Init(record);
    // The chains are set by hand, so the join is tested without Compute. Both run from the same
    // start to the same end.
    record.m_LowerChain = {{0, 0}, {5, -1}, {9, 0}};
    record.m_UpperChain = {{0, 0}, {4, 3}, {9, 0}};
    QV_HullPoints_JoinChains(record);
    // The lower chain is taken forwards and the upper one backwards without its last point, so (9,
    // 0) appears once and (0, 0) closes the ring.
    EXPECT_EQ(record.m_Result, (HullList{{0, 0}, {5, -1}, {9, 0}, {4, 3}, {0, 0}}));
    // A second chain of one point gives nothing of it.
    QV_HullPoints_Clear(record);
    record.m_LowerChain = {{1, 1}, {2, 2}};
    record.m_UpperChain = {{1, 1}};
    QV_HullPoints_JoinChains(record);
    EXPECT_EQ(record.m_Result, (HullList{{1, 1}, {2, 2}}));
}

TEST(HullPoints, InitZeroesAndClearKeepsTheEnds)
{
    QV_HULL_POINTS record;
    QV_HullPoints_Init(record);
    QV_HullPoints_AddPoint(record, 3, 4);
    QV_HullPoints_AddPoint(record, -7, 2);
    QV_HullPoints_AddPoint(record, 1, 9);
    EXPECT_EQ(record.m_Input, (HullList{{3, 4}, {-7, 2}, {1, 9}}));
    QV_HullPoints_Compute(record);
    QV_HullPoints_JoinChains(record);
    // The two ends are the points with the smallest and largest x, here -7 and 3.
    EXPECT_EQ(record.m_A, (CQV_HullPoint{-7, 2}));
    EXPECT_EQ(record.m_B, (CQV_HullPoint{3, 4}));
    // Clear empties the lists but leaves the two ends as they were; only Init zeroes those.
    QV_HullPoints_Clear(record);
    EXPECT_TRUE(record.m_Result.empty() && record.m_Input.empty() && record.m_UpperCandidates.empty() &&
                record.m_LowerCandidates.empty() && record.m_LowerChain.empty() && record.m_UpperChain.empty());
    EXPECT_EQ(record.m_A, (CQV_HullPoint{-7, 2}));
    EXPECT_EQ(record.m_B, (CQV_HullPoint{3, 4}));
    QV_HullPoints_Init(record);
    EXPECT_EQ(record.m_A, (CQV_HullPoint{}));
    EXPECT_EQ(record.m_B, (CQV_HullPoint{}));
}

TEST(HullPoints, OnePointIsNotComputed)
{
    EXPECT_TRUE(JoinedHull({{5, 5}}).empty());
    EXPECT_TRUE(JoinedHull({}).empty());
}

TEST(HullPoints, MatchesShapely)
{
    // A fixed seed gives the same cases on each run with the same standard library.
    std::mt19937 rng(140192);
    mivora_test::TempDir dir;
    const std::string file = dir.File("hulls.txt");
    std::ofstream f(file);
    for (int i = 0; i < 200; ++i) {
        // The small range produces repeated and collinear points. The large one gives differences
        // up to 10 million, whose products do not fit in 32 bits.
        const int32_t range = i % 2 == 0 ? 30 : 5000000;
        std::uniform_int_distribution<int32_t> coord(-range, range);
        std::uniform_int_distribution<int> count(2, 50);
        HullList pts;
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
            pts.push_back({coord(rng), coord(rng)});
        HullList hull = JoinedHull(pts);
        // The joined hull repeats its first point at the end; the checker wants it once.
        if (hull.size() > 1 && hull.front() == hull.back())
            hull.pop_back();
        f << "case " << i << "\npts";
        for (const CQV_HullPoint& p : pts)
            f << ' ' << p.x << ' ' << p.y;
        f << "\nhull";
        for (const CQV_HullPoint& p : hull)
            f << ' ' << p.x << ' ' << p.y;
        f << '\n';
    }
    // Closing flushes the buffered text, so the checker reads the complete file.
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/geometry/check_convex_hull.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    // The exit code has a meaning only if the process ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
