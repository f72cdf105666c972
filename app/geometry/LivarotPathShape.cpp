// From the polyline into a shape: filling, and the join pieces of offsets.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Turns points of a flattened path into directed shape edges in two ways. Fill copies the
// polyline's points in one block and links them sub-path by sub-path, with back references to the
// source pieces when the path has origins. The join functions build the corner between two offset
// sides: they make both offset points, settle straight, reversed and inner turns themselves, and
// hand an outer turn to OuterJoin, which rounds it through QuadEdges, builds a miter or falls back
// to one straight edge. Right-hand joins run from start to end and left-hand ones from end to
// start, so callers must link them accordingly.
void LivarotPath::Fill(Shape* shape, int pathId, bool addOnly, bool closeSubPaths, bool stopAfterSetup)
{
    if (!shape) {
        return;
    }
    if (!addOnly) {
        shape->Clear(m_pointCount);
    }
    if (m_pointCount < 2) {
        return;
    }
    // Read after the optional clear, so that polyline point k is shape point base + k even when
    // the shape already holds points.
    const int base = shape->PointCount();
    if (m_origins) {
        shape->UseBackRefs(true);
    }
    if (stopAfterSetup) {
        return;
    }
    const PathPolyPoint* points = m_points.data();
    shape->NewPoints(m_pointCount, [points](int k) { return std::pair<double, double>(points[k].x, points[k].y); });
    const bool refs = m_origins && shape->HasFlags(Shape::kHasBackRefs);
    int start = 0;
    int last = 0;
    int lastEdge = -1;
    bool endsAtStart = false;
    auto closeSubPath = [&]() {
        // A last point within 1e-5 of the start needs no closing edge: the last edge is moved onto
        // the start point itself, so the loop shares one vertex there.
        if (endsAtStart && lastEdge >= 0) {
            shape->DetachHead(lastEdge);
            shape->AttachHead(base + start, lastEdge);
            return;
        }
        const int e = shape->NewEdge(base + last, base + start);
        if (e >= 0 && refs) {
            SHAPE_BACK_REF& r = shape->BackRef(e);
            r.pathIndex = pathId;
            r.pieceIndex = m_points[start].piece;
            r.tStart = 0.0;
            r.tEnd = 1.0;
        }
    };
    for (int j = 1; j < m_pointCount; j++) {
        const PathPolyPoint& p = m_points[j];
        if (p.flag == kPointMove) {
            if (closeSubPaths) {
                closeSubPath();
            }
            start = last = j;
            lastEdge = -1;
            endsAtStart = false;
            continue;
        }
        const PathPolyPoint& l = m_points[last];
        // A skipped point does not move last on, so tiny steps add up: with x at 0, 0.000006 and
        // 0.000012 the second point is dropped, but the third gets an edge from the first.
        if (std::fabs(p.x - l.x) < 1e-5 && std::fabs(p.y - l.y) < 1e-5) {
            continue;
        }
        lastEdge = shape->NewEdge(base + last, base + j);
        endsAtStart = std::fabs(p.x - m_points[start].x) < 1e-5 && std::fabs(p.y - m_points[start].y) < 1e-5;
        if (lastEdge >= 0 && refs) {
            SHAPE_BACK_REF& r = shape->BackRef(lastEdge);
            r.pathIndex = pathId;
            r.pieceIndex = p.piece;
            const bool samePiece = l.piece == p.piece;
            // Inside one piece the edge spans the t values of its two points, say 0.5 to 0.75.
            // When the piece changes it starts at 0 instead, giving 0 to 0.75, or the full 0 to 1
            // on a weighted path.
            if (m_weighted && !samePiece) {
                r.tStart = 0.0;
                r.tEnd = 1.0;
            } else {
                r.tStart = samePiece ? l.t : 0.0;
                r.tEnd = p.t;
            }
        }
        last = j;
    }
    // The loop closes a sub-path when it meets the next move-to, so the final one has to be closed
    // here.
    if (closeSubPaths) {
        closeSubPath();
    }
}

// Splits a quadratic curve (ends s and e, control point q) at its middle, recursing into the first
// half and looping on the second, so edges come out in order from from to to. The tested value is
// twice the area of the control triangle and falls to an eighth per split: with flatness 5, 100
// becomes 12.5, then 1.5625, giving four edges. A depth of 8 allows at most 256. Returns the last
// edge, the one ending at to.
int LivarotPath::QuadEdges(Shape* shape, int from, int to, int depth, double qx, double qy, double sx, double sy,
                           double ex, double ey, double flatness)
{
    while (depth > 0 && std::fabs((ex - qx) * (sy - qy) - (ey - qy) * (sx - qx)) >= flatness) {
        const double mx = (sx + 2 * qx + ex) / 4;
        const double my = (sy + 2 * qy + ey) / 4;
        const int m = shape->NewPoint(mx, my);
        depth--;
        QuadEdges(shape, from, m, depth, (sx + qx) / 2, (sy + qy) / 2, sx, sy, mx, my, flatness);
        // The first half needed the old start and control point, so they are shifted to the second
        // half only after the recursive call.
        from = m;
        sx = mx;
        sy = my;
        qx = (qx + ex) / 2;
        qy = (qy + ey) / 2;
    }
    return shape->NewEdge(from, to);
}

namespace {

struct JoinFrame {
    double bx = 0, by = 0;  // bisector normal B
    double h = 0;           // cosine of half the turn
    double bDotB = 0;       // b . B
};

// Expects unit directions, a arriving and b leaving. For a = (1, 0) and b = (0, 1) the sum is (1,
// 1), B is (0.707, -0.707), h is 0.707 and bDotB is -0.707.
JoinFrame MakeFrame(double ax, double ay, double bx, double by)
{
    JoinFrame f;
    const double sx = ax + bx;
    const double sy = ay + by;
    // N(d) = (d.y, -d.x)
    double nx = sy, ny = -sx;
    const double l2 = sx * sx + sy * sy;
    // Near a full reversal the sum almost vanishes and stays unscaled, which avoids dividing by a
    // tiny length; h then comes out close to zero as well.
    if (l2 > 1e-4) {
        const double l = std::sqrt(l2);
        nx /= l;
        ny /= l;
    }
    f.bx = nx;
    f.by = ny;
    f.h = nx * by + ny * -bx;
    f.bDotB = bx * nx + by * ny;
    return f;
}

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Outer side of a join: sign -1 builds on the right (P - ...), +1 on the left (P + ...). Edges run
// from 'from' to 'to', which the callers choose by side.
void OuterJoin(Shape* shape, int joinType, int from, int to, double w, double px, double py, double ax, double ay,
               double bx, double by, double miterLimit, double sign)
{
    const JoinFrame f = MakeFrame(ax, ay, bx, by);
    const double dot = ax * bx + ay * by;
    const double Bx = f.bx, By = f.by, H = f.h;
    const double negBB = -f.bDotB;
    // A turn close to a full reversal makes the frame degenerate: fall back to a straight join.
    const bool sane = H > 1e-9 && std::isfinite(H);
    if (joinType == 1 && sane) {
        // Up to a quarter turn one curve is enough, with the miter tip as control point. At 90
        // degrees and w = 10 the value tested in QuadEdges starts at 100, giving four edges; at w
        // = 2 it starts at 4, already below 5, and the join is one edge.
        if (dot >= 0) {
            const double cx = px + sign * (w / H) * Bx;
            const double cy = py + sign * (w / H) * By;
            if (Finite(cx, cy)) {
                LivarotPath::QuadEdges(shape, from, to, 8, cx, cy, shape->Point(from).x, shape->Point(from).y,
                                       shape->Point(to).x, shape->Point(to).y, 5);
                return;
            }
        } else if (std::fabs(negBB) > 1e-12) {
            const double kx = px + sign * w * Bx;
            const double ky = py + sign * w * By;
            // Distance from K to either control point: w times the tangent of a quarter of the
            // turn, 0.577 w at 120 degrees. It takes the sign of the turn, negative on the right
            // side, which puts c1 next to from on both sides.
            const double t = w * (1 - H) / negBB;
            if (Finite(kx, ky) && std::isfinite(t)) {
                const int k = shape->NewPoint(kx, ky);
                // The first half runs from where the edges start (the arriving side on the right, the
                // leaving side on the left, whose edges run backwards) to K, the second from K on.
                const double c1x = kx + t * -By, c1y = ky + t * Bx;
                const double c2x = kx + t * By, c2y = ky + t * -Bx;
                const double fx = shape->Point(from).x, fy = shape->Point(from).y;
                const double tx = shape->Point(to).x, ty = shape->Point(to).y;
                LivarotPath::QuadEdges(shape, from, k, 8, c1x, c1y, fx, fy, kx, ky, 5);
                LivarotPath::QuadEdges(shape, k, to, 8, c2x, c2y, kx, ky, tx, ty, 5);
                return;
            }
        }
    } else if (joinType == 2 && sane) {
        // miterLimit is a distance from P along the bisector, not a ratio. The straight edge
        // between the offset points crosses the bisector at w * H, so the cut is never placed
        // nearer than that.
        const double L = std::max(miterLimit, w * H);
        const double D = w / H;
        if (L >= D) {
            const double tx = px + sign * D * Bx;
            const double ty = py + sign * D * By;
            if (Finite(tx, ty)) {
                const int tip = shape->NewPoint(tx, ty);
                shape->NewEdge(from, tip);
                shape->NewEdge(tip, to);
                return;
            }
        } else if (std::fabs(negBB) > 1e-12) {
            // Half the length of the cut across the tip. At 90 degrees with w = 10 and a limit of
            // 12, D is 14.14 and G is 2.14. A limit of 5 is raised to 7.07, where the cut ends
            // fall on the offset points.
            const double G = H * (D - L) / negBB;
            const double bx0 = px + sign * L * Bx;
            const double by0 = py + sign * L * By;
            // Both sides visit P -/+ L.B - G.(B.y, -B.x) first and P -/+ L.B + G.(B.y, -B.x) second.
            const double p1x = bx0 - G * By, p1y = by0 + G * Bx;
            const double p2x = bx0 + G * By, p2y = by0 - G * Bx;
            if (Finite(p1x, p1y) && Finite(p2x, p2y)) {
                const int first = shape->NewPoint(p1x, p1y);
                const int second = shape->NewPoint(p2x, p2y);
                shape->NewEdge(from, first);
                shape->NewEdge(first, second);
                shape->NewEdge(second, to);
                return;
            }
        }
    }
    // Taken by the remaining join types and by rounds or miters that failed a test above. Those
    // tests come before NewPoint, so no unused point is left behind.
    shape->NewEdge(from, to);
}

}  // namespace

void LivarotPath::JoinOnRight(Shape* shape, int joinType, int& start, int& end, double w, double px, double py,
                              double ax, double ay, double bx, double by, double miterLimit)
{
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    // N(a) = (a.y, -a.x); the right side is P - w.N.
    const double sax = px - w * ay, say = py + w * ax;
    // Parallel directions: straight on, both offsets coincide and one point serves as start and
    // end. Doubling back, the two opposite offset points are linked straight across, whatever the
    // join type.
    if (std::fabs(cross) < 1e-4 || !std::isfinite(cross)) {
        if (dot > 0.9999) {
            start = end = shape->NewPoint(sax, say);
            return;
        }
        start = shape->NewPoint(sax, say);
        end = shape->NewPoint(px + w * ay, py - w * ax);
        shape->NewEdge(start, end);
        return;
    }
    start = shape->NewPoint(sax, say);
    end = shape->NewPoint(px - w * by, py + w * bx);
    // The right side is the inner one here. The path goes through the vertex, which links the two
    // offset points without depending on how long the segments are.
    if (cross >= 1e-4) {
        const int mid = shape->NewPoint(px, py);
        shape->NewEdge(start, mid);
        shape->NewEdge(mid, end);
        return;
    }
    OuterJoin(shape, joinType, start, end, w, px, py, ax, ay, bx, by, miterLimit, -1.0);
}

// Mirror of JoinOnRight: start still belongs to the arriving direction, but the edges run from end
// to start, and a negative cross marks the inner side.
void LivarotPath::JoinOnLeft(Shape* shape, int joinType, int& start, int& end, double w, double px, double py,
                             double ax, double ay, double bx, double by, double miterLimit)
{
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    const double sax = px + w * ay, say = py - w * ax;
    if (std::fabs(cross) < 1e-4 || !std::isfinite(cross)) {
        if (dot > 0.9999) {
            start = end = shape->NewPoint(sax, say);
            return;
        }
        start = shape->NewPoint(sax, say);
        end = shape->NewPoint(px - w * ay, py + w * ax);
        shape->NewEdge(end, start);
        return;
    }
    start = shape->NewPoint(sax, say);
    end = shape->NewPoint(px + w * by, py - w * bx);
    if (cross <= -1e-4) {
        const int mid = shape->NewPoint(px, py);
        shape->NewEdge(end, mid);
        shape->NewEdge(mid, start);
        return;
    }
    OuterJoin(shape, joinType, end, start, w, px, py, ax, ay, bx, by, miterLimit, 1.0);
}
