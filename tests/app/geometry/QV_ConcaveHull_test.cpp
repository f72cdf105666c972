#include "app/geometry/QV_ConcaveHull.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/geometry/Mivo_PolylineSimplify.h"
#include "app/geometry/QV_PointList.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace concave_hull_test {

// Heap copies of the points, as the hull and the simplifier take them.
std::vector<CQV_Point<double>*> Points(const std::vector<CQV_Point<double>>& pts)
{
    std::vector<CQV_Point<double>*> out;
    for (const auto& p : pts)
        QV_PushNewPoint(out, p.x, p.y);
    return out;
}

// Even-odd test of p against the closed ring, with points on the outline inside.
bool InsideOrOn(const std::vector<CQV_Point<double>*>& ring, const CQV_Point<double>& p)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const CQV_Point<double>& a = *ring[i];
        const CQV_Point<double>& b = *ring[j];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::fabs(cross) < 1e-9 && p.x >= std::min(a.x, b.x) - 1e-9 && p.x <= std::max(a.x, b.x) + 1e-9 &&
            p.y >= std::min(a.y, b.y) - 1e-9 && p.y <= std::max(a.y, b.y) + 1e-9)
            return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// A U of points on a 10-unit grid: 0..100 wide, 0..100 high, notch 30..70 wide down
// to y = 30 from the top (y = 100).
std::vector<CQV_Point<double>> UCloud()
{
    std::vector<CQV_Point<double>> pts;
    for (int x = 0; x <= 100; x += 10)
        for (int y = 0; y <= 100; y += 10)
            if (!(x > 30 && x < 70 && y > 30))
                pts.emplace_back(x, y);
    return pts;
}

TEST(ConcaveHull, FixedSetsGiveTheExpectedRings)
{
    struct Case {
        const char* name;
        std::vector<CQV_Point<double>> pts;
        long concavity;
        size_t ringPoints;  // the first point repeated included
    } cases[] = {
        {"square corners", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 10, 5},
        {"outline only, long concavity", {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 100}}, 500, 5},
        {"U with a small concavity follows the notch", UCloud(), 15, 53},
        {"single point", {{3, 4}}, 10, 1},
        {"collinear points", {{0, 5}, {10, 5}, {20, 5}, {30, 5}}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CQV_Point<double>*> pts = Points(c.pts);
        std::vector<CQV_Point<double>*> hull;
        ASSERT_TRUE(QV_CONCAVE_HULL().Compute(pts, c.concavity, hull));
        ASSERT_FALSE(hull.empty());
        EXPECT_EQ(hull.size(), c.ringPoints);
        EXPECT_EQ(*hull.front(), *hull.back());
        if (hull.size() >= 4) {
            for (const auto& p : c.pts)
                EXPECT_TRUE(InsideOrOn(hull, p)) << p.x << "," << p.y;
        }
        QV_DeletePoints(pts);
        QV_DeletePoints(hull);
    }
}

TEST(ConcaveHull, UCloudHullDigsIntoTheNotch)
{
    std::vector<CQV_Point<double>*> pts = Points(UCloud());
    std::vector<CQV_Point<double>*> hull;
    QV_CONCAVE_HULL().Compute(pts, 15, hull);
    // The notch's floor (50, 30) lies on the hull, and the notch's middle is outside.
    bool floor = false;
    for (const CQV_Point<double>* p : hull)
        floor = floor || (p->x == 50 && p->y == 30);
    EXPECT_TRUE(floor);
    EXPECT_FALSE(InsideOrOn(hull, {50, 80}));
    QV_DeletePoints(pts);
    QV_DeletePoints(hull);
}

TEST(ConcaveHull, DuplicatesAreRemovedFromTheCallersPoints)
{
    std::vector<CQV_Point<double>*> pts = Points({{0, 0}, {5, 5}, {0, 0}, {10, 0}, {5, 5}, {5, 10}});
    std::vector<CQV_Point<double>*> hull;
    QV_CONCAVE_HULL().Compute(pts, 10, hull);
    EXPECT_EQ(pts.size(), 4u);
    QV_DeletePoints(pts);
    QV_DeletePoints(hull);
}

TEST(ConcaveHull, ThinCloudsAndNonNumbersTerminate)
{
    // A vertical line of points made the cells 0 units wide: the search never grew.
    std::vector<CQV_Point<double>*> pts;
    for (int i = 0; i < 500; ++i)
        QV_PushNewPoint(pts, 7, i * 0.25);
    QV_PushNewPoint(pts, NAN, 3);
    QV_PushNewPoint(pts, 7.0001, 60);
    std::vector<CQV_Point<double>*> hull;
    QV_CONCAVE_HULL().Compute(pts, 1, hull);
    EXPECT_GE(hull.size(), 3u);
    for (const CQV_Point<double>* p : hull)
        EXPECT_TRUE(std::isfinite(p->x));
    QV_DeletePoints(pts);
    QV_DeletePoints(hull);
}

TEST(ConcaveHull, SparseCloudFinishesAndEnclosesEveryPoint)
{
    // Digging a sparse cloud deeper than its spacing took minutes; the hull found within
    // the work budget is kept.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> d(0, 1000);
    std::vector<CQV_Point<double>> cloud;
    std::vector<CQV_Point<double>*> pts;
    for (int i = 0; i < 1200; ++i) {
        cloud.emplace_back(std::round(d(rng)), std::round(d(rng)));
        QV_PushNewPoint(pts, cloud.back().x, cloud.back().y);
    }
    std::vector<CQV_Point<double>*> hull;
    QV_CONCAVE_HULL().Compute(pts, 10, hull);
    ASSERT_GE(hull.size(), 4u);
    int outside = 0;
    for (const auto& p : cloud)
        outside += InsideOrOn(hull, p) ? 0 : 1;
    EXPECT_EQ(outside, 0);
    QV_DeletePoints(pts);
    QV_DeletePoints(hull);
}

TEST(PointGrid, RemovePointTakesTheExactPointOrTheCellsFirst)
{
    std::vector<CQV_Point<double>*> pts = Points({{1, 1}, {2, 2}, {3, 3}});
    QV_POINT_GRID grid;
    grid.Build(pts, 10);
    ASSERT_NE(grid.CellPoints(0, 0), nullptr);
    EXPECT_TRUE(grid.RemovePoint({2, 2}));
    EXPECT_EQ(grid.CellPoints(0, 0)->size(), 2u);
    EXPECT_EQ(*grid.CellPoints(0, 0)->at(1), CQV_Point<double>(3, 3));
    EXPECT_TRUE(grid.RemovePoint({9, 9}));  // not there: the first goes
    EXPECT_EQ(*grid.CellPoints(0, 0)->at(0), CQV_Point<double>(3, 3));
    EXPECT_FALSE(grid.RemovePoint({50, 50}));
    QV_DeletePoints(pts);
}

TEST(PolylineSimplify, DouglasPeuckerCases)
{
    struct Case {
        const char* name;
        std::vector<CQV_Point<double>> in;
        size_t kept;
    } cases[] = {
        {"wiggles below the tolerance", {{0, 0}, {10, 0.5}, {20, -0.5}, {30, 0.9}, {40, 0}}, 2},
        {"middle exactly at the tolerance", {{0, 0}, {5, 1}, {10, 0}}, 2},
        {"middle slightly farther", {{0, 0}, {5, 1.0001}, {10, 0}}, 3},
        {"one point", {{1, 1}}, 1},
        {"two points", {{1, 1}, {2, 2}}, 2},
        {"closed stroke measures horizontally", {{0, 0}, {0.5, 50}, {0, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CQV_Point<double>*> in = Points(c.in);
        std::vector<CQV_Point<double>*> out;
        Mivo_SimplifyPoints(in, out, 1.0);
        EXPECT_EQ(out.size(), c.kept);
        EXPECT_EQ(*out.front(), *in.front());
        EXPECT_EQ(*out.back(), *in.back());
        QV_DeletePoints(in);
        QV_DeletePoints(out);
    }
}

// A tolerance of zero or below with points on the chord never returned: the range was
// pushed again split at its own start, and memory grew.
TEST(PolylineSimplify, ToleranceOfZeroOrBelowEnds)
{
    struct Case {
        const char* name;
        std::vector<CQV_Point<double>> in;
        double tolerance;
        size_t kept;
    } cases[] = {
        {"collinear, tolerance -1", {{0, 0}, {1, 0}, {2, 0}}, -1, 2},
        {"repeated points, tolerance -1", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, -1, 2},
        {"collinear, tolerance 0", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 2},
        {"a bend, tolerance -5", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, -5, 4},
        {"not a number", {{0, 0}, {1, 3}, {2, 0}}, NAN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CQV_Point<double>*> in = Points(c.in);
        std::vector<CQV_Point<double>*> out;
        Mivo_DouglasPeucker(out, in, c.tolerance);
        EXPECT_EQ(out.size(), c.kept);
        QV_DeletePoints(in);
    }
}

TEST(PolylineSimplify, AMillionPointsNeedNoDeepRecursion)
{
    std::vector<CQV_Point<double>*> in;
    in.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        QV_PushNewPoint(in, i, (i % 2) * 3.0 + i * 0.001 * i);
    std::vector<CQV_Point<double>*> out;
    Mivo_DouglasPeucker(out, in, 1.0);
    EXPECT_GE(out.size(), 2u);
    QV_DeletePoints(in);
}

// Points along a closed polyline, about step apart, as the outline hull samples shapes.
std::vector<CQV_Point<double>> SampleRing(const std::vector<CQV_Point<double>>& ring, double step)
{
    std::vector<CQV_Point<double>> out;
    for (size_t i = 0; i < ring.size(); ++i) {
        const CQV_Point<double>& a = ring[i];
        const CQV_Point<double>& b = ring[(i + 1) % ring.size()];
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / step));
        for (int k = 0; k < n; ++k)
            out.emplace_back(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n);
    }
    return out;
}

std::vector<CQV_Point<double>> Star(std::mt19937& rng, int spikes, double inner, double outer, double jitter)
{
    std::uniform_real_distribution<double> j(-jitter, jitter);
    std::vector<CQV_Point<double>> ring;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double r = (i % 2 ? inner : outer) + j(rng);
        const double a = M_PI * i / spikes;
        ring.emplace_back(200 + r * std::cos(a), 200 + r * std::sin(a));
    }
    return ring;
}

// Hulls that crossed themselves: the exact crossing test was done on coordinates cut to
// integers, so digging passed between points less than a unit apart (a contour cut
// that loops). Every ring must be simple and enclose its points, as Shapely reads it.
TEST(ConcaveHull, RandomShapesGiveSimpleEnclosingRings)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> spikes(3, 40);
    std::uniform_real_distribution<double> unit(0, 1);
    const long concavities[] = {0, 5, 10, 20};
    mivora_test::TempDir dir;
    const std::string file = dir.File("hulls.txt");
    std::ofstream f(file);
    f.precision(17);
    for (int i = 0; i < 500; ++i) {
        std::vector<CQV_Point<double>> pts;
        std::string kind;
        switch (i % 3) {
        case 0:  // a sampled star outline, as the outline hull sees a shape
            kind = "star outline";
            pts = SampleRing(Star(rng, spikes(rng), 20 + 80 * unit(rng), 120 + 60 * unit(rng), 10 * unit(rng)), 5);
            break;
        case 1:  // the star's corners only
            kind = "star corners";
            pts = Star(rng, spikes(rng), 10 + 90 * unit(rng), 110 + 60 * unit(rng), 30 * unit(rng));
            break;
        default: {  // a clustered cloud with fractional coordinates
            kind = "cloud";
            const int n = 20 + static_cast<int>(unit(rng) * 400);
            for (int k = 0; k < n; ++k) {
                const double cx = (k % 3) * 60.0, cy = (k % 2) * 90.0;
                pts.emplace_back(cx + 40 * unit(rng), cy + 40 * unit(rng));
            }
        }
        }
        const long concavity = concavities[i % 4];
        std::vector<CQV_Point<double>*> in = Points(pts);
        std::vector<CQV_Point<double>*> hull;
        QV_CONCAVE_HULL().Compute(in, concavity, hull);
        f << "case " << i << " " << kind << " concavity " << concavity << "\npts";
        for (const auto& p : pts)
            f << ' ' << p.x << ' ' << p.y;
        f << "\nhull";
        for (const CQV_Point<double>* p : hull)
            f << ' ' << p->x << ' ' << p->y;
        f << '\n';
        QV_DeletePoints(in);
        QV_DeletePoints(hull);
    }
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/geometry/check_hull_rings.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A pixel blob of 200,000 points took seconds: each crossing test walked the whole ring
// and each search box was read again at every growth step.
TEST(ConcaveHull, LargePixelCloudFinishes)
{
    std::vector<CQV_Point<double>*> pts;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) {
            const double dx = x - 250, dy = y - 200;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            if (r < 150 + 40 * std::sin(5 * a))
                QV_PushNewPoint(pts, x, y);
        }
    const size_t n = pts.size();
    std::vector<CQV_Point<double>*> hull;
    QV_CONCAVE_HULL().Compute(pts, 5, hull);
    EXPECT_EQ(pts.size(), n);
    // The five lobes are followed: far more vertices than the convex hull's.
    EXPECT_GT(hull.size(), 200u);
    EXPECT_TRUE(InsideOrOn(hull, {250, 200}));
    EXPECT_FALSE(InsideOrOn(hull, {250 + 185 * std::cos(M_PI / 5 + 0.3), 200 + 185 * std::sin(M_PI / 5 + 0.3)}));
    QV_DeletePoints(pts);
    QV_DeletePoints(hull);
}

} // namespace concave_hull_test
