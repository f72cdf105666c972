// The polygons the path-engine benchmark works on, shared with the tool that hashes the
// engine's results on them (tests/app/geometry/pathengine_bench_hash.cpp).
#pragma once

#include "app/geometry/LivarotPath.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace pathengine_inputs {

using Ring = std::vector<std::pair<double, double>>;

// Circles of 64 segments scattered so that most overlap several others; the field grows
// with the count so that the overlap stays alike.
inline std::vector<Ring> CircleRings(int count)
{
    std::mt19937 rng(1000);
    const double side = 600 * std::sqrt(count / 1000.0);
    std::uniform_real_distribution<double> pos(0, side);
    std::uniform_real_distribution<double> radius(10, 40);
    std::vector<Ring> rings;
    for (int i = 0; i < count; i++) {
        const double cx = pos(rng), cy = pos(rng), r = radius(rng);
        Ring ring;
        for (int k = 0; k < 64; k++) {
            const double a = -2 * M_PI * k / 64;
            ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        rings.push_back(ring);
    }
    return rings;
}

inline void AddRings(LivarotPath& path, const std::vector<Ring>& rings)
{
    for (const Ring& ring : rings) {
        path.MoveTo(ring[0].first, ring[0].second);
        for (size_t k = 1; k < ring.size(); k++) {
            path.LineTo(ring[k].first, ring[k].second);
        }
        path.Close();
    }
    path.FlattenPlain(0.5);
}

// n squares with their bottom-left corner at the origin, sides 1 to n: each lies
// inside the next and touches it along two sides; the union is the largest.
inline std::vector<Ring> NestedCornerSquares(int n)
{
    std::vector<Ring> rings;
    for (int k = 1; k <= n; k++) {
        const double s = 3.0 * k;
        rings.push_back({{0, 0}, {0, s}, {s, s}, {s, 0}});
    }
    return rings;
}

// n bars on the same left side, each overlapping half of the one below and of
// varied length.
inline std::vector<Ring> LeftAlignedBars(int n)
{
    std::vector<Ring> rings;
    for (int k = 0; k < n; k++) {
        const double y = 2.0 * k, w = 20.0 + (k * 37) % 200;
        rings.push_back({{0, y}, {0, y + 4}, {w, y + 4}, {w, y}});
    }
    return rings;
}

}  // namespace pathengine_inputs
