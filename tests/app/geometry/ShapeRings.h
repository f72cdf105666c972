// A shape's edges read as rings, independent of how its points and edges are numbered:
// two results are the same geometry exactly when their canonical rings are equal. Used to
// check that a change to the engine which only reorders its output leaves every result,
// bit for bit, as it was.
#pragma once

#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace pathtest {

using RingPoint = std::pair<double, double>;

struct CanonicalRing {
    // +1 an outer ring (inside on its left, positive ShapeArea), -1 a hole, 0 flat.
    int orientation = 0;
    // True when the walk ended at a point with no edge left: the shape is not balanced there.
    bool open = false;
    // Closed rings start at their smallest point, in the rotation that reads smallest; the
    // closing edge back to the first point is implied.
    std::vector<RingPoint> points;

    bool operator==(const CanonicalRing&) const = default;
    auto operator<=>(const CanonicalRing&) const = default;
};

struct CanonicalRings {
    std::vector<CanonicalRing> rings;
    int edges = 0;

    bool operator==(const CanonicalRings&) const = default;
};

namespace rings_detail {

// Counter-clockwise angle from direction a to direction b in [0, 2pi); 2pi for the edge
// straight back, so that a walk turns back only when nothing else is left.
inline double TurnFrom(double ax, double ay, double bx, double by)
{
    double t = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (t < 0) {
        t += 2 * M_PI;
    }
    if (t == 0 && ax * bx + ay * by < 0) {
        t = 2 * M_PI;
    }
    return t;
}

inline void Rotate(CanonicalRing& ring)
{
    std::vector<RingPoint>& p = ring.points;
    const size_t n = p.size();
    if (n < 2 || ring.open) {
        return;
    }
    size_t best = 0;
    for (size_t s = 1; s < n; s++) {
        for (size_t k = 0; k < n; k++) {
            const RingPoint& a = p[(s + k) % n];
            const RingPoint& b = p[(best + k) % n];
            if (a != b) {
                if (a < b) {
                    best = s;
                }
                break;
            }
        }
    }
    std::rotate(p.begin(), p.begin() + static_cast<long>(best), p.end());
}

inline int Orientation(const std::vector<RingPoint>& p)
{
    if (p.empty()) {
        return 0;
    }
    const double ox = p[0].first, oy = p[0].second;
    double sum = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const RingPoint& a = p[i];
        const RingPoint& b = p[(i + 1) % p.size()];
        sum += (a.first - ox) * (b.second - oy) - (b.first - ox) * (a.second - oy);
    }
    return sum < 0 ? 1 : sum > 0 ? -1 : 0;
}

}  // namespace rings_detail

// The shape's edges chained into rings by their points' coordinates alone: each walk starts
// on the smallest unused edge and at every point takes the unused outgoing edge turning least
// counter-clockwise from the way back, so the rings depend only on the edges' end points.
// Points on no edge are not part of any ring.
inline CanonicalRings RingsOf(const Shape& s)
{
    using namespace rings_detail;
    CanonicalRings out;
    out.edges = s.EdgeCount();
    // Coordinates as ids: points at the same place are one point of the rings.
    std::vector<RingPoint> coords;
    coords.reserve(s.PointCount());
    for (int i = 0; i < s.PointCount(); i++) {
        coords.emplace_back(s.Point(i).x + 0.0, s.Point(i).y + 0.0);
    }
    std::vector<RingPoint> places = coords;
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    auto placeOf = [&](int point) {
        return static_cast<int>(std::lower_bound(places.begin(), places.end(), coords[point]) - places.begin());
    };
    struct Arc {
        int from, to;
        bool operator<(const Arc& o) const { return from != o.from ? from < o.from : to < o.to; }
    };
    std::vector<Arc> arcs;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_EDGE& ed = s.Edge(e);
        if (ed.tail < 0 || ed.head < 0) {
            continue;
        }
        arcs.push_back({placeOf(ed.tail), placeOf(ed.head)});
    }
    // Sorted by place, arcs leaving one place are a contiguous run.
    std::sort(arcs.begin(), arcs.end());
    std::vector<int> runStart(places.size() + 1, 0);
    for (const Arc& a : arcs) {
        runStart[a.from + 1]++;
    }
    for (size_t i = 1; i < runStart.size(); i++) {
        runStart[i] += runStart[i - 1];
    }
    std::vector<char> used(arcs.size(), 0);
    for (size_t first = 0; first < arcs.size(); first++) {
        if (used[first]) {
            continue;
        }
        CanonicalRing ring;
        const int start = arcs[first].from;
        size_t cur = first;
        while (true) {
            used[cur] = 1;
            ring.points.push_back(places[arcs[cur].from]);
            const int at = arcs[cur].to;
            if (at == start) {
                break;
            }
            const double bx = places[arcs[cur].from].first - places[at].first;
            const double by = places[arcs[cur].from].second - places[at].second;
            long next = -1;
            double bestTurn = 0;
            for (int k = runStart[at]; k < runStart[at + 1]; k++) {
                if (used[k]) {
                    continue;
                }
                const RingPoint& to = places[arcs[k].to];
                const double t = TurnFrom(bx, by, to.first - places[at].first, to.second - places[at].second);
                // Among arcs of one direction the smaller head place stays: arcs are sorted by head.
                if (next < 0 || t < bestTurn) {
                    next = k;
                    bestTurn = t;
                }
            }
            if (next < 0) {
                ring.open = true;
                ring.points.push_back(places[at]);
                break;
            }
            cur = static_cast<size_t>(next);
        }
        if (!ring.open) {
            ring.orientation = Orientation(ring.points);
        }
        Rotate(ring);
        out.rings.push_back(std::move(ring));
    }
    std::sort(out.rings.begin(), out.rings.end());
    return out;
}

// FNV-1a over the canonical rings, for printing one line per result.
inline uint64_t RingsHash(const CanonicalRings& r, int rc = 0)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; i++) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    };
    mix(&rc, sizeof rc);
    const int count = static_cast<int>(r.rings.size());
    mix(&count, sizeof count);
    for (const CanonicalRing& ring : r.rings) {
        const int head[3] = {ring.orientation, ring.open ? 1 : 0, static_cast<int>(ring.points.size())};
        mix(head, sizeof head);
        for (const RingPoint& p : ring.points) {
            mix(&p.first, sizeof p.first);
            mix(&p.second, sizeof p.second);
        }
    }
    return h;
}

// Where two readings first differ, in words for a failing test; empty when they agree.
inline std::string RingsDifference(const CanonicalRings& a, const CanonicalRings& b)
{
    char line[256];
    if (a.rings.size() != b.rings.size()) {
        snprintf(line, sizeof line, "%zu rings against %zu", a.rings.size(), b.rings.size());
        return line;
    }
    for (size_t i = 0; i < a.rings.size(); i++) {
        const CanonicalRing& p = a.rings[i];
        const CanonicalRing& q = b.rings[i];
        if (p == q) {
            continue;
        }
        size_t k = 0;
        while (k < p.points.size() && k < q.points.size() && p.points[k] == q.points[k]) {
            k++;
        }
        snprintf(line, sizeof line, "ring %zu (%zu points, orientation %d%s) against (%zu points, orientation %d%s), first apart at point %zu",
                 i, p.points.size(), p.orientation, p.open ? ", open" : "", q.points.size(), q.orientation,
                 q.open ? ", open" : "", k);
        return line;
    }
    if (a.edges != b.edges) {
        snprintf(line, sizeof line, "the same rings in %d edges against %d", a.edges, b.edges);
        return line;
    }
    return {};
}

}  // namespace pathtest
