// The offset leaves out the outline of rings it closes up (narrow holes when growing, small
// islands when shrinking) only where that changes nothing: its normalised result must equal,
// ring for ring and point for point, that of the outline built with every join and moved edge.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"
#include "ShapeRings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using pathtest::CircleRing;
using pathtest::Ring;
using pathtest::Square;

// The raw outline with nothing left out: at every point the join between the edge arriving
// there and the one leaving it, then every moved edge.
void FullOutline(Shape& out, Shape& source, int join, double width, double limit)
{
    source.OrderEdgesAroundPoints();
    const int n = source.EdgeCount();
    std::vector<int> tails(n, -1), heads(n, -1);
    for (int i = 0; i < n; i++) {
        const int t = source.Edge(i).tail;
        int e = width > 0 ? source.NextEdgeAt(t, i) : source.PrevEdgeAt(t, i);
        if (e < 0) {
            e = width > 0 ? source.Point(t).firstEdge : source.Point(t).lastEdge;
        }
        auto unit = [&](int k, double& x, double& y) {
            x = source.Edge(k).dx;
            y = source.Edge(k).dy;
            const double l = x * x + y * y;
            if (l > 1e-4) {
                x /= std::sqrt(l);
                y /= std::sqrt(l);
            }
        };
        double ax, ay, bx, by;
        unit(e, ax, ay);
        unit(i, bx, by);
        const SHAPE_POINT& p = source.Point(t);
        int start = -1, end = -1;
        if (width > 0) {
            LivarotPath::JoinOnRight(&out, join, start, end, width, p.x, p.y, ax, ay, bx, by, limit);
        } else {
            LivarotPath::JoinOnLeft(&out, join, start, end, -width, p.x, p.y, ax, ay, bx, by, limit);
        }
        heads[e] = start;
        tails[i] = end;
    }
    if (width < 0) {
        for (int k = 0; k < out.EdgeCount(); k++) {
            out.FlipEdge(k);
        }
    }
    for (int i = 0; i < n; i++) {
        out.NewEdge(tails[i], heads[i]);
    }
}

struct Compared {
    int offsetEdges = 0;  // raw outline of Shape::Offset
    int fullEdges = 0;    // raw outline with nothing left out
};

// Offsets the rings (normalised with the fill rule) both ways and expects the same normalised
// result.
Compared ExpectSameOutline(const std::vector<Ring>& rings, int rule, int join, double width, const std::string& label)
{
    Shape source;
    EXPECT_EQ(pathtest::NormalizedRings(source, rings, rule), 0) << label;
    Shape raw, full;
    EXPECT_EQ(raw.Offset(&source, join, width, 90), 0) << label;
    FullOutline(full, source, join, width, 90);
    Shape a, b;
    const int rcA = a.Normalize(&raw, 2, false);
    const int rcB = b.Normalize(&full, 2, false);
    EXPECT_EQ(rcA, rcB) << label;
    const pathtest::CanonicalRings ra = pathtest::RingsOf(a), rb = pathtest::RingsOf(b);
    EXPECT_EQ(ra.rings.size(), rb.rings.size()) << label;
    EXPECT_EQ(ra.edges, rb.edges) << label;
    EXPECT_TRUE(ra == rb) << label;
    return {raw.EdgeCount(), full.EdgeCount()};
}

// Circles scattered so that they overlap and their union (rule 1) leaves holes of every size.
std::vector<Ring> Circles(int count, double field, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(0, field), radius(6, 18);
    std::vector<Ring> rings;
    for (int i = 0; i < count; i++) {
        const double cx = pos(rng), cy = pos(rng);
        rings.push_back(CircleRing(cx, cy, radius(rng), 24 + static_cast<int>(rng() % 24)));
    }
    return rings;
}

TEST(ShapeOffset, LeavingOutClosedRingsChangesNoResult)
{
    const double widths[] = {0.5, 2, 4, -0.5, -2, -4};
    int leftOut = 0;
    for (unsigned seed = 1; seed <= 3; seed++) {
        const std::vector<Ring> rings = Circles(30 * static_cast<int>(seed), 110, seed);
        for (double w : widths) {
            for (int join = 0; join <= 2; join++) {
                const Compared r = ExpectSameOutline(rings, 1, join, w,
                                                     "circles seed " + std::to_string(seed) + " width " +
                                                         std::to_string(w) + " join " + std::to_string(join));
                leftOut += r.offsetEdges < r.fullEdges;
            }
        }
    }
    // The holes between the circles close at the wider offsets: some must have been left out.
    EXPECT_GE(leftOut, 6);
}

TEST(ShapeOffset, WhichClosingRingsAreLeftOut)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;  // normalised with rule 0: a ring inside another is a hole
        double width;
        bool leftOut;  // the raw outline has fewer edges than the full one
    };
    const Ring plate = Square(0, 0, 100);
    std::vector<Ring> pinholes = {plate};
    for (int i = 0; i < 5; i++) {
        pinholes.push_back(Square(10 + 18 * i, 40, 3));
    }
    const Case cases[] = {
        {"narrow holes close as the plate grows", pinholes, 4, true},
        {"a round hole of radius 3 closes at width 4", {plate, CircleRing(50, 50, 3, 40)}, 4, true},
        {"a narrow hole lying across the axes closes", {plate, {{40, 40}, {38, 42}, {52, 56}, {54, 54}}}, 4, true},
        {"a hole wider than twice the width stays", {plate, Square(40, 40, 20)}, 4, false},
        {"a hole that does not close at width 1", {plate, Square(40, 40, 3)}, 1, false},
        {"holes side by side meet each other", {plate, Square(40, 40, 3), Square(43.5, 40, 3)}, 4, false},
        {"a hole close to the plate's edge meets its outline", {plate, Square(0.125, 40, 3)}, 4, false},
        {"a hole with an island in it", {plate, Square(40, 40, 7), Square(42, 42, 3)}, 4, false},
        {"small islands vanish as the plate shrinks",
         {Square(0, 0, 40), Square(60, 10, 3), CircleRing(80, 30, 2, 24)},
         -2,
         true},
        {"islands alone are all kept", {Square(60, 10, 3), CircleRing(80, 30, 1.5, 24)}, -2, false},
        {"a hole is no island: it stays as the plate shrinks", pinholes, -1, false},
    };
    for (const Case& c : cases) {
        for (int join = 0; join <= 2; join++) {
            const Compared r = ExpectSameOutline(c.rings, 0, join, c.width, std::string(c.name) + " join " + std::to_string(join));
            if (c.leftOut) {
                EXPECT_LT(r.offsetEdges, r.fullEdges) << c.name << " join " << join;
            } else {
                EXPECT_EQ(r.offsetEdges, r.fullEdges) << c.name << " join " << join;
            }
        }
    }
}

}  // namespace
