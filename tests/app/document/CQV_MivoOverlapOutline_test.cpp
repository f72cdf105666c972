/*
 * Checks that an outline answers point containment exactly as a crossing test over every edge
 * does. Each shape is built twice from the same coordinates: one list is the reference, freed
 * here, the other is handed to the outline. The seed is fixed, so a failing point comes up again
 * on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "app/document/CQV_MivoOverlapOutline.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

std::vector<CQV_MivoPoint*> Points(const std::vector<std::pair<double, double>>& xy)
{
    std::vector<CQV_MivoPoint*> out;
    for (const auto& [x, y] : xy)
        out.push_back(new CQV_MivoPoint(0, 0, x, y));
    return out;
}

// Outlines of several kinds (a long wavy band as a stroke traces it, a zigzag whose
// edges span the whole height, a star crossing itself, level edges, a single point)
// answer as the test over every edge does at random points and at every vertex.
TEST(OverlapOutline, AnswersAsTheCrossingTestOverEveryEdge)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<std::pair<double, double>>> shapes;
    std::vector<std::pair<double, double>> band;
    // Runs out along y near 10 and back along y near 34, which makes 1202 points.
    for (int i = 0; i <= 600; ++i)
        band.emplace_back(i * 5.0, 10.0 + 2.0 * std::sin(i * 0.7));
    for (int i = 600; i >= 0; --i)
        band.emplace_back(i * 5.0, 34.0 + 2.0 * std::cos(i * 0.9));
    shapes.push_back(band);
    std::vector<std::pair<double, double>> zigzag;
    for (int i = 0; i < 400; ++i)
        zigzag.emplace_back(i * 1.0, i % 2 ? 0.0 : 100.0);
    shapes.push_back(zigzag);
    std::vector<std::pair<double, double>> star;
    // Steps of 144 degrees visit every second corner, so the edges cross.
    for (int i = 0; i < 5; ++i)
        star.emplace_back(50 + 40 * std::cos(i * 4 * M_PI / 5), 50 + 40 * std::sin(i * 4 * M_PI / 5));
    shapes.push_back(star);
    shapes.push_back({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}});
    shapes.push_back({{3, 3}});
    shapes.push_back({{0, 0}, {10, nan}, {10, 10}, {0, 10}});
    std::mt19937 rng(7);
    for (const auto& xy : shapes) {
        std::vector<CQV_MivoPoint*> reference = Points(xy);
        CQV_MivoOverlapOutline outline;
        outline.Set(Points(xy));
        // The range covers the band's 3000 width and the zigzag's 100 height with a margin of 10.
        // A 10 by 10 square gets about five hits in 20000, so hits are demanded just of the large
        // shapes.
        std::uniform_real_distribution<double> ux(-10, 3010), uy(-10, 110);
        int inside = 0;
        for (int i = 0; i < 20000; ++i) {
            const double x = ux(rng), y = uy(rng);
            const bool expected = CQV_MivoOverlapOutline::EveryEdgeContains(reference, x, y);
            inside += expected;
            ASSERT_EQ(outline.Contains(x, y), expected) << x << " " << y;
        }
        // Random points hardly ever land on a vertex, where the tie rule decides.
        for (const CQV_MivoPoint* p : reference)
            ASSERT_EQ(outline.Contains(p->x, p->y), CQV_MivoOverlapOutline::EveryEdgeContains(reference, p->x, p->y));
        EXPECT_FALSE(outline.Contains(5, nan));
        if (xy.size() > 100) {
            EXPECT_GT(inside, 0);
        }
        FreePointList(reference);
    }
    CQV_MivoOverlapOutline none;
    EXPECT_TRUE(none.Empty());
    EXPECT_FALSE(none.Contains(0, 0));
}

}  // namespace
