// The order-independent reading of results: equal for any numbering of the same edges,
// apart for any change of geometry or orientation.
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"
#include "ShapeRings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using pathtest::RingsOf;

// The same edges with points and edges in a shuffled order, or changed by `alter` on the
// list of (tail, head) coordinates first.
using EdgeList = std::vector<std::pair<pathtest::RingPoint, pathtest::RingPoint>>;

EdgeList EdgesOf(const Shape& s)
{
    EdgeList edges;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_POINT& t = s.Point(s.Edge(e).tail);
        const SHAPE_POINT& h = s.Point(s.Edge(e).head);
        edges.push_back({{t.x, t.y}, {h.x, h.y}});
    }
    return edges;
}

void Renumbered(Shape& out, EdgeList edges, unsigned seed)
{
    std::mt19937 rng(seed);
    std::shuffle(edges.begin(), edges.end(), rng);
    // Every end point its own point, so that points at one place are many and numbered apart.
    for (const auto& [t, h] : edges) {
        const int a = out.NewPoint(h.first, h.second);
        const int b = out.NewPoint(t.first, t.second);
        out.NewEdge(b, a);
    }
    out.NewPoint(1e6, 1e6);  // on no edge: not part of the rings
}

Shape& Normalized(Shape& s, const std::vector<pathtest::Ring>& rings)
{
    EXPECT_EQ(pathtest::NormalizedRings(s, rings, 1), 0);
    return s;
}

TEST(ShapeRings, RenumberingKeepsTheRings)
{
    // A union of crossing circles, squares sharing a corner (a point where two rings meet)
    // and a square with a hole.
    const std::vector<std::vector<pathtest::Ring>> figures = {
        {pathtest::CircleRing(0, 0, 10, 32), pathtest::CircleRing(8, 3, 9, 32), pathtest::CircleRing(-5, 9, 6, 16)},
        {pathtest::Square(0, 0, 10), pathtest::Square(10, 10, 10), pathtest::Square(20, 0, 10)},
        {pathtest::Square(0, 0, 30), pathtest::Square(10, 10, 10, false)},
    };
    for (size_t f = 0; f < figures.size(); f++) {
        Shape s;
        Normalized(s, figures[f]);
        const pathtest::CanonicalRings original = RingsOf(s);
        ASSERT_FALSE(original.rings.empty());
        for (const pathtest::CanonicalRing& ring : original.rings) {
            EXPECT_FALSE(ring.open) << f;
            EXPECT_NE(ring.orientation, 0) << f;
        }
        for (unsigned seed : {1u, 2u, 3u}) {
            Shape copy;
            Renumbered(copy, EdgesOf(s), seed);
            const pathtest::CanonicalRings again = RingsOf(copy);
            EXPECT_EQ(pathtest::RingsDifference(original, again), "") << f;
            EXPECT_EQ(pathtest::RingsHash(original), pathtest::RingsHash(again)) << f;
        }
    }
    // The square with a hole: one outer ring and one hole.
    Shape holed;
    const pathtest::CanonicalRings r = RingsOf(Normalized(holed, figures[2]));
    ASSERT_EQ(r.rings.size(), 2u);
    EXPECT_EQ(r.rings[0].orientation + r.rings[1].orientation, 0);
}

TEST(ShapeRings, AnyChangeOfGeometryTellsApart)
{
    Shape s;
    Normalized(s, {pathtest::CircleRing(0, 0, 10, 32), pathtest::Square(-3, -3, 30)});
    const pathtest::CanonicalRings original = RingsOf(s);
    const std::vector<std::pair<const char*, std::function<void(EdgeList&)>>> changes = {
        {"a point moved by one grid step",
         [](EdgeList& e) {
             const pathtest::RingPoint p = e[3].second;
             for (auto& [t, h] : e) {
                 if (t == p) {
                     t.first += 1.0 / 32;
                 }
                 if (h == p) {
                     h.first += 1.0 / 32;
                 }
             }
         }},
        {"one edge reversed", [](EdgeList& e) { std::swap(e[5].first, e[5].second); }},
        {"every edge reversed",
         [](EdgeList& e) {
             for (auto& [t, h] : e) {
                 std::swap(t, h);
             }
         }},
        {"one edge gone", [](EdgeList& e) { e.erase(e.begin() + 2); }},
        {"one edge twice", [](EdgeList& e) { e.push_back(e[4]); }},
    };
    for (const auto& [what, change] : changes) {
        EdgeList edges = EdgesOf(s);
        change(edges);
        Shape changed;
        Renumbered(changed, edges, 7);
        const pathtest::CanonicalRings other = RingsOf(changed);
        EXPECT_NE(pathtest::RingsDifference(original, other), "") << what;
        EXPECT_NE(pathtest::RingsHash(original), pathtest::RingsHash(other)) << what;
    }
}

TEST(ShapeRings, UnionIsTheSameForAnyOrderOfItsRings)
{
    std::vector<pathtest::Ring> rings;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0, 60), radius(3, 12);
    for (int i = 0; i < 40; i++) {
        rings.push_back(pathtest::CircleRing(pos(rng), pos(rng), radius(rng), 24));
    }
    for (int k = 0; k < 8; k++) {
        rings.push_back(pathtest::Square(0, 2.0 * k, 10 + 7 * k));
    }
    Shape first;
    const pathtest::CanonicalRings expected = RingsOf(Normalized(first, rings));
    std::reverse(rings.begin(), rings.end());
    Shape reversed;
    EXPECT_EQ(pathtest::RingsDifference(expected, RingsOf(Normalized(reversed, rings))), "");
}

}  // namespace
