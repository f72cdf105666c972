// Helpers shared by the path engine tests: building shapes and measuring them.
#pragma once

#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <cmath>
#include <utility>
#include <vector>

namespace pathtest {

using Ring = std::vector<std::pair<double, double>>;

// Area enclosed by a clean shape, positive for the inside (inside on the left, y down).
// Taken about the first point, so that shapes far from the origin keep their precision.
inline double ShapeArea(const Shape& s)
{
    if (s.PointCount() == 0) {
        return 0;
    }
    const double ox = s.Point(0).x, oy = s.Point(0).y;
    double sum = 0;
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_EDGE& ed = s.Edge(e);
        const double ax = s.Point(ed.tail).x - ox, ay = s.Point(ed.tail).y - oy;
        const double bx = s.Point(ed.head).x - ox, by = s.Point(ed.head).y - oy;
        sum += ax * by - bx * ay;
    }
    return -sum / 2;
}

// Signed area of the polyline's sub-paths taken as closed rings, same sign convention.
inline double PolylineArea(const LivarotPath& p)
{
    double sum = 0;
    int start = 0;
    const int n = p.PointCount();
    for (int i = 0; i < n; i++) {
        const bool last = i + 1 == n || p.Point(i + 1).flag == LivarotPath::kPointMove;
        const PathPolyPoint& a = p.Point(i);
        const PathPolyPoint& b = last ? p.Point(start) : p.Point(i + 1);
        sum += a.x * b.y - b.x * a.y;
        if (last) {
            start = i + 1;
        }
    }
    return -sum / 2;
}

inline void AddRing(LivarotPath& p, const Ring& ring)
{
    p.MoveTo(ring[0].first, ring[0].second);
    for (size_t i = 1; i < ring.size(); i++) {
        p.LineTo(ring[i].first, ring[i].second);
    }
    p.Close();
}

// Ring of a regular polygon approximating a circle; counter-clockwise on screen keeps the inside on the left.
inline Ring CircleRing(double cx, double cy, double r, int n, bool insideLeft = true)
{
    Ring ring;
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n * (insideLeft ? -1 : 1);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

inline Ring Square(double x, double y, double side, bool insideLeft = true)
{
    if (insideLeft) {
        return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
    }
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Polyline of the given rings filled into a raw shape.
inline void FillRings(Shape& s, const std::vector<Ring>& rings)
{
    LivarotPath p;
    for (const Ring& r : rings) {
        AddRing(p, r);
    }
    p.FlattenPlain(0.25);
    p.Fill(&s, 0, false, true, false);
}

// Raw shape of rings normalised with a fill rule into `out`.
inline int NormalizedRings(Shape& out, const std::vector<Ring>& rings, int rule = 0, bool invert = false)
{
    Shape raw;
    FillRings(raw, rings);
    return out.Normalize(&raw, rule, invert);
}

inline bool AllOnGrid(const Shape& s)
{
    for (int i = 0; i < s.PointCount(); i++) {
        const double x = s.Point(i).x * 32;
        const double y = s.Point(i).y * 32;
        if (x != std::round(x) || y != std::round(y) || !std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
    }
    return true;
}

// Every edge's tail and head are valid and the degrees agree with the edge lists.
inline bool ConsistentGraph(const Shape& s)
{
    std::vector<int> in(s.PointCount(), 0), out(s.PointCount(), 0);
    for (int e = 0; e < s.EdgeCount(); e++) {
        const SHAPE_EDGE& ed = s.Edge(e);
        if (ed.tail < 0 || ed.head < 0 || ed.tail >= s.PointCount() || ed.head >= s.PointCount() ||
            ed.tail == ed.head) {
            return false;
        }
        out[ed.tail]++;
        in[ed.head]++;
    }
    for (int p = 0; p < s.PointCount(); p++) {
        if (s.Point(p).inDegree != in[p] || s.Point(p).outDegree != out[p]) {
            return false;
        }
        int count = 0;
        for (int e = s.Point(p).firstEdge; e >= 0 && count <= s.EdgeCount(); e = s.NextEdgeAt(p, e)) {
            count++;
        }
        if (count != in[p] + out[p]) {
            return false;
        }
    }
    return true;
}

}  // namespace pathtest
