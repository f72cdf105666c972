/*
 * Fits freehand point lists with cubic curves and checks how many cubics result, where their
 * control nodes lie and that they join smoothly. Each test builds a Fitted, which runs the fit in
 * its constructor and owns both the input points and the resulting path.
 */
#include "app/operations/Mivo_FreehandFit.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_PointList.h"

namespace {

// The fitter returns its path and also stores it in out; only path owns it, so out must not be
// deleted. The unique_ptr prevents copying, which would otherwise free the points twice.
struct Fitted {
    std::vector<CQV_Point<double>*> pts;
    CQV_MivoSubPath* out = nullptr;
    std::unique_ptr<CQV_MivoSubPath> path;
    Fitted(std::initializer_list<CQV_Point<double>> p, double error)
    {
        for (const auto& q : p)
            QV_PushNewPoint(pts, q.x, q.y);
        path.reset(Mivo_FitFreehandPath(out, pts, error));
    }
    ~Fitted() { QV_DeletePoints(pts); }
    // Neighbouring cubics share a node, so n cubics take 3n + 1 nodes: 13 nodes are 4 cubics.
    size_t Cubics() const { return path ? (path->m_Points.size() - 1) / 3 : 0; }
    const CQV_MivoPoint* Node(size_t i) const { return path->m_Points[i]; }
};

TEST(FreehandFit, CubicCounts)
{
    struct Case {
        const char* name;
        std::initializer_list<CQV_Point<double>> pts;
        size_t cubics;
    } cases[] = {
        {"two points", {{0, 0}, {30, 0}}, 1},
        {"three collinear evenly spaced", {{0, 0}, {10, 0}, {20, 0}}, 1},
        {"sharp vertex splits", {{0, 0}, {10, 10}, {20, 20}, {30, 10}, {40, 0}}, 4},
        {"coincident points collapse in pairs", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fitted f(c.pts, 0.5);
        ASSERT_NE(f.path, nullptr);
        EXPECT_EQ(f.out, f.path.get());
        EXPECT_EQ(f.Cubics(), c.cubics);
        // Coincident points have zero distance between them, and dividing by it would show up here
        // as a NaN or an infinity.
        for (const CQV_MivoPoint* p : f.path->m_Points)
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
    }
}

TEST(FreehandFit, TwoPointsGetControlsAThirdAlong)
{
    Fitted f({{0, 0}, {30, 0}}, 1);
    EXPECT_NEAR(f.Node(1)->x, 10, 1e-12);
    EXPECT_NEAR(f.Node(2)->x, 20, 1e-12);
}

TEST(FreehandFit, SplitContinuesSmoothly)
{
    Fitted f({{0, 0}, {10, 10}, {20, 20}, {30, 10}, {40, 0}}, 0.5);
    ASSERT_GE(f.Cubics(), 2u);
    // At every joint, the vertex included, the control nodes on both sides lie on one
    // line through it.
    for (size_t k = 3; k + 1 < f.path->m_Points.size(); k += 3) {
        // Every third node is a joint, with a control node on either side; the loop leaves out
        // both path ends. A cross product of zero means that the three are collinear.
        const CQV_MivoPoint *a = f.Node(k - 1), *j = f.Node(k), *b = f.Node(k + 1);
        const double cross = (j->x - a->x) * (b->y - j->y) - (j->y - a->y) * (b->x - j->x);
        EXPECT_NEAR(cross, 0, 1e-9) << k;
    }
}

TEST(FreehandFit, NoPointsGiveNothing)
{
    Fitted f({}, 1);
    EXPECT_EQ(f.path, nullptr);
}

}  // namespace
