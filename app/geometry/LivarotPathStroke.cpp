// Strokes of a polyline: a band of a width built as a shape (plain or dashed), or scanned
// piece by piece into a band of sub-scan lines. Sides run so that the stroke lies on the left
// of every edge: the right side forward, the left side backward, caps across the ends.
#include "app/geometry/LigneBand.h"
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <cmath>
#include <vector>

namespace {

// w is the distance from the centre line to either side, so the finished band is 2 * w wide at
// this point.
struct StrokePoint {
    double x, y, w;
};

// The points of polyline range [first, last] a stroke keeps: those farther than about 0.03
// from the previous kept one, each with its half width. Empty when a point is not a number.
std::vector<StrokePoint> KeptPoints(const LivarotPath& path, int first, int last, bool closed, double width)
{
    std::vector<StrokePoint> kept;
    for (int i = first; i <= last; i++) {
        const PathPolyPoint& p = path.Point(i);
        const double w = width * (path.HasPointWeights() ? p.weight : 1.0);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(w)) {
            return {};
        }
        // Measured from the last kept point, not the last one read, so a run of short steps still
        // yields a point once it has moved far enough. Later code can then rely on segments having
        // a usable direction.
        if (!kept.empty()) {
            const double dx = p.x - kept.back().x, dy = p.y - kept.back().y;
            if (dx * dx + dy * dy < 0.001) {
                continue;
            }
        }
        kept.push_back({p.x, p.y, w});
    }
    // The closing segment is implied, so a last point that repeats the first would make it almost
    // zero long. At least two points remain.
    if (closed && kept.size() > 2) {
        const double dx = kept.back().x - kept.front().x, dy = kept.back().y - kept.front().y;
        if (dx * dx + dy * dy < 0.001) {
            kept.pop_back();
        }
    }
    return kept;
}

// Gives the unit direction from a to b. Coinciding points give a zero direction and length, not a
// division by zero.
void Direction(const StrokePoint& a, const StrokePoint& b, double& dx, double& dy, double& len)
{
    dx = b.x - a.x;
    dy = b.y - a.y;
    len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) {
        dx /= len;
        dy /= len;
    }
}

// The kept points of a sub-path with the unit direction and length of each segment; a closed
// sub-path of two points is stroked open.
struct StrokeFrame {
    StrokeFrame(const LivarotPath& path, int first, int last, bool wantClosed, double width)
        : p(KeptPoints(path, first, last, wantClosed, width))
    {
        n = static_cast<int>(p.size());
        // Segment i runs from point i to point (i + 1) % n. Four points give four segments when
        // closed, the last from point 3 back to point 0, and three when open.
        closed = wantClosed && n >= 3;
        segments = n < 2 ? 0 : (closed ? n : n - 1);
        dx.resize(segments);
        dy.resize(segments);
        len.resize(segments);
        for (int i = 0; i < segments; i++) {
            Direction(p[i], p[(i + 1) % n], dx[i], dy[i], len[i]);
        }
    }
    std::vector<StrokePoint> p;
    int n = 0;
    bool closed = false;
    int segments = 0;
    std::vector<double> dx, dy, len;
};

// Calls f(first, last) for every sub-path of the polyline (split at its move-to points).
template <typename F> void ForEachSubPath(const LivarotPath& path, const F& f)
{
    const int n = path.PointCount();
    int start = 0;
    for (int i = 1; i <= n; i++) {
        // The extra step at i == n ends the final sub-path; it is tested first so that Point(n) is
        // never read. Sub-paths of a single point are passed over.
        if (i == n || path.Point(i).flag == LivarotPath::kPointMove) {
            if (i - 1 > start) {
                f(start, i - 1);
            }
            start = i;
        }
    }
}

// Dash entries walked past without end: past this many dashes a stroke is left empty.
constexpr double kMaxDashes = 2e6;

}  // namespace

// d points out of the stroke. first lies on the N(d) side, second opposite, and the cap's edges
// run from second to first. For P = (0, 0), d = (1, 0) and w = 2, first is (0, -2), second is (0,
// 2), and the square cap goes through (2, 2) and (2, -2).
void LivarotPath::StrokeCap(Shape* shape, int capType, int& first, int& second, double w, double px, double py,
                            double dx, double dy)
{
    // N(d) = (d.y, -d.x)
    const double nx = dy, ny = -dx;
    first = shape->NewPoint(px + w * nx, py + w * ny);
    second = shape->NewPoint(px - w * nx, py - w * ny);
    switch (capType) {
    case 1: {
        const int a = shape->NewPoint(px + w * dx - w * nx, py + w * dy - w * ny);
        const int b = shape->NewPoint(px + w * dx + w * nx, py + w * dy + w * ny);
        shape->NewEdge(second, a);
        shape->NewEdge(a, b);
        shape->NewEdge(b, first);
        break;
    }
    case 2: {
        // Each quarter of the round end is one curve whose control point is a corner of the square
        // cap. The flatness grows with w * w just as the tested value does, so the edge count does
        // not depend on the width: three rounds of halving, eight edges per quarter.
        const double tx = px + w * dx, ty = py + w * dy;
        const int tip = shape->NewPoint(tx, ty);
        QuadEdges(shape, second, tip, 8, px - w * nx + w * dx, py - w * ny + w * dy, px - w * nx, py - w * ny, tx, ty,
                  0.01 * w * w);
        QuadEdges(shape, tip, first, 8, px + w * nx + w * dx, py + w * ny + w * dy, tx, ty, px + w * nx, py + w * ny,
                  0.01 * w * w);
        break;
    }
    case 3: {
        const int tip = shape->NewPoint(px + w * dx, py + w * dy);
        shape->NewEdge(second, tip);
        shape->NewEdge(tip, first);
        break;
    }
    default:
        shape->NewEdge(second, first);
        break;
    }
}

// Builds both sides of the band at a vertex. The start points belong to the arriving segment and
// the end points to the leaving one; the caller links the right side into rightStart and on from
// rightEnd, and the left side the opposite way.
void LivarotPath::StrokeJoin(Shape* shape, int joinType, int& leftStart, int& leftEnd, int& rightStart,
                             int& rightEnd, double w, double px, double py, double ax, double ay, double bx, double by,
                             double miterLimit, double arrivingLength, double leavingLength)
{
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    const double nax = ay, nay = -ax, nbx = by, nby = -bx;
    // Going straight on, each side needs just one point. On a reversal the offsets swap sides, so
    // each side gets two points and a flat edge, and the join type plays no part.
    if (std::fabs(cross) < 1e-4) {
        if (dot > 0.9999) {
            leftStart = leftEnd = shape->NewPoint(px + w * nax, py + w * nay);
            rightStart = rightEnd = shape->NewPoint(px - w * nax, py - w * nay);
            return;
        }
        leftStart = shape->NewPoint(px + w * nax, py + w * nay);
        leftEnd = shape->NewPoint(px + w * nbx, py + w * nby);
        shape->NewEdge(leftEnd, leftStart);
        rightStart = shape->NewPoint(px - w * nax, py - w * nay);
        rightEnd = shape->NewPoint(px - w * nbx, py - w * nby);
        shape->NewEdge(rightStart, rightEnd);
        return;
    }
    // The inner side: one point where the two offset lines cross when that lies within half
    // of each segment, else both offset points and an edge between them.
    const double along = w * std::fabs(cross) / (1 + dot);
    // along is how far the crossing point reaches back on each segment: w times the tangent of
    // half the turn. At 90 degrees and w = 2 it is 2, so both segments must be at least 4 long.
    // Limiting it to half leaves the other half for the join at the far end.
    const bool single = 1 + dot > 1e-9 && along <= arrivingLength / 2 && along <= leavingLength / 2;
    const double sign = cross > 0 ? -1.0 : 1.0;  // the inner side: right for a turn to the right
    int innerStart, innerEnd;
    if (single) {
        innerStart = innerEnd =
            shape->NewPoint(px + sign * w * (nax + nbx) / (1 + dot), py + sign * w * (nay + nby) / (1 + dot));
    } else {
        innerStart = shape->NewPoint(px + sign * w * nax, py + sign * w * nay);
        innerEnd = shape->NewPoint(px + sign * w * nbx, py + sign * w * nby);
    }
    // A positive cross makes the left side the outer one. Only the outer side gets the join type;
    // the inner one uses the points made above, plus an edge if there are two, run backwards when
    // it is on the left.
    if (cross > 0) {
        JoinOnLeft(shape, joinType, leftStart, leftEnd, w, px, py, ax, ay, bx, by, miterLimit);
        rightStart = innerStart;
        rightEnd = innerEnd;
        if (!single) {
            shape->NewEdge(rightStart, rightEnd);
        }
    } else {
        JoinOnRight(shape, joinType, rightStart, rightEnd, w, px, py, ax, ay, bx, by, miterLimit);
        leftStart = innerStart;
        leftEnd = innerEnd;
        if (!single) {
            shape->NewEdge(leftEnd, leftStart);
        }
    }
}

void LivarotPath::StrokeToShape(Shape* shape, bool closed, int joinType, int capType, double width,
                                double miterLimit, bool addOnly) const
{
    if (!shape) {
        return;
    }
    // The clear comes before the checks on size and width, so a path that cannot be stroked leaves
    // an empty shape rather than old contents.
    if (!addOnly) {
        shape->Clear(3 * m_pointCount);
    }
    if (m_pointCount < 2 || !std::isfinite(width)) {
        return;
    }
    shape->UseBackRefs(false);
    ForEachSubPath(*this, [&](int first, int last) {
        StrokeSubPath(shape, first, last, closed, joinType, capType, width, miterLimit);
    });
}

// Walks the points once and carries the open end of each side in prevLeft and prevRight. Every
// join or cap extends the right side forward from prevRight and the left side backward into
// prevLeft.
void LivarotPath::StrokeSubPath(Shape* shape, int first, int last, bool closed, int joinType, int capType,
                                double width, double miterLimit) const
{
    const StrokeFrame f(*this, first, last, closed, width);
    const std::vector<StrokePoint>& p = f.p;
    const std::vector<double>&dx = f.dx, &dy = f.dy, &len = f.len;
    const int n = f.n;
    if (n < 2) {
        return;
    }
    closed = f.closed;
    int prevLeft, prevRight, firstLeft = -1, firstRight = -1;
    // A closed band begins with the join at point 0, between the last and the first segment. Its
    // end points start the walk, and its start points are kept to close both loops after the last
    // join.
    if (closed) {
        int le, re;
        StrokeJoin(shape, joinType, firstLeft, le, firstRight, re, p[0].w, p[0].x, p[0].y, dx[n - 1], dy[n - 1], dx[0],
                   dy[0], miterLimit, len[n - 1], len[0]);
        prevLeft = le;
        prevRight = re;
    } else {
        // The cap faces backwards, which turns its normal round: first falls on the right side of
        // the path and second on the left, hence the order of the arguments.
        StrokeCap(shape, capType, prevRight, prevLeft, p[0].w, p[0].x, p[0].y, -dx[0], -dy[0]);
    }
    // Joins go at points 1 to n - 1 when closed, as point 0 is done. An open path stops at n - 2,
    // and with two points has no joins, just two caps.
    const int innerEnd = closed ? n : n - 1;
    for (int i = 1; i < innerEnd; i++) {
        int ls, le, rs, re;
        StrokeJoin(shape, joinType, ls, le, rs, re, p[i].w, p[i].x, p[i].y, dx[i - 1], dy[i - 1], dx[i], dy[i],
                   miterLimit, len[i - 1], len[i]);
        shape->NewEdge(prevRight, rs);
        shape->NewEdge(ls, prevLeft);
        prevLeft = le;
        prevRight = re;
    }
    if (closed) {
        shape->NewEdge(prevRight, firstRight);
        shape->NewEdge(firstLeft, prevLeft);
        return;
    }
    int capLeft, capRight;
    StrokeCap(shape, capType, capLeft, capRight, p[n - 1].w, p[n - 1].x, p[n - 1].y, dx[n - 2], dy[n - 2]);
    shape->NewEdge(prevRight, capRight);
    shape->NewEdge(capLeft, prevLeft);
}

// Falls back to the plain stroke when there are no dashes or none has a positive finite length.
// Past that check cycle is greater than zero, so it can be divided by.
void LivarotPath::DashedStroke(Shape* shape, bool closed, int joinType, int capType, int dashCount, double width,
                               double miterLimit, const LivarotDash* dashes, bool addOnly) const
{
    bool anyLength = false;
    for (int i = 0; dashes && i < dashCount; i++) {
        anyLength = anyLength || (dashes[i].length > 0 && std::isfinite(dashes[i].length));
    }
    if (dashCount < 1 || !anyLength) {
        StrokeToShape(shape, closed, joinType, capType, width, miterLimit, addOnly);
        return;
    }
    if (!shape) {
        return;
    }
    if (!addOnly) {
        shape->Clear(3 * m_pointCount);
    }
    if (m_pointCount < 2 || !std::isfinite(width)) {
        return;
    }
    // A dash array far finer than the polyline would make millions of dashes: left empty.
    double cycle = 0.0, total = 0.0;
    for (int i = 0; i < dashCount; i++) {
        if (dashes[i].length > 0 && std::isfinite(dashes[i].length)) {
            cycle += dashes[i].length;
        }
    }
    // Jumps between sub-paths are added in and closing segments are not, so total is an estimate
    // good enough for the limit below.
    for (int i = 1; i < m_pointCount; i++) {
        total += std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
    }
    // Estimates the number of pattern entries to walk. A total of 1000 with four entries adding up
    // to 0.001 gives 4000000, over the limit of 2000000. The first test also stops points that are
    // not finite.
    if (!std::isfinite(total) || total / cycle * dashCount > kMaxDashes) {
        return;
    }
    shape->UseBackRefs(false);
    ForEachSubPath(*this, [&](int first, int last) {
        DashedStrokeSubPath(shape, first, last, closed, joinType, capType, dashCount, width, miterLimit, dashes);
    });
}

namespace {

// Finds the next entry in cyclic order with a usable length: with lengths 5, 0 and 3, entry 0
// leads to 2 and 2 back to 0. The search ends on entry itself, so a single usable dash follows
// itself.
int NextDash(int dashCount, const LivarotDash* dashes, int entry)
{
    for (int k = 1; k <= dashCount; k++) {
        const int e = (entry + k) % dashCount;
        if (dashes[e].length > 0 && std::isfinite(dashes[e].length)) {
            return e;
        }
    }
    return entry;
}

}  // namespace

// Carries the dash pattern along one segment. entry, left and open keep their state from one call
// to the next, so a dash can run over several segments; lastLeft and lastRight are valid only
// while open is true.
void LivarotPath::DashAlongSegment(Shape* shape, double ax, double ay, double aw, double bx, double by, double bw,
                                   int dashCount, const LivarotDash* dashes, int& entry, double& left, bool& open,
                                   int& lastLeft, int& lastRight)
{
    const double ex = bx - ax, ey = by - ay;
    const double length = std::sqrt(ex * ex + ey * ey);
    if (!(length > 0)) {
        return;
    }
    const double ux = ex / length, uy = ey / length;
    const double nx = uy, ny = -ux;
    double pos = 0.0;
    // Each pass moves to the end of the current entry. With length 10, left 4 and entries of 4 on
    // and 3 off, the switches fall at 4 and 7, and the last 3 units leave 1 for the next segment.
    // An entry ending exactly at b is switched by the next segment, at its start.
    while (length - pos > left) {
        pos += left;
        const double t = pos / length;
        const double qx = ax + t * ex, qy = ay + t * ey, w = aw + t * (bw - aw);
        entry = NextDash(dashCount, dashes, entry);
        left = dashes[entry].length;
        const bool on = dashes[entry].on != 0;
        // Neighbouring entries of the same kind merge into one dash or gap, with no edge between
        // them.
        if (on == open) {
            continue;
        }
        const int l = shape->NewPoint(qx + w * nx, qy + w * ny);
        const int r = shape->NewPoint(qx - w * nx, qy - w * ny);
        // Ends the dash with a flat cut: right side up to the cut, across to the left, and back
        // along the left side. Cuts inside a sub-path ignore the cap type.
        if (open) {
            shape->NewEdge(lastRight, r);
            shape->NewEdge(r, l);
            shape->NewEdge(l, lastLeft);
        } else {
            shape->NewEdge(l, r);
            lastLeft = l;
            lastRight = r;
        }
        open = on;
    }
    left -= length - pos;
}

// Starts the pattern afresh for each sub-path. Caps are placed only where a dash touches the ends
// of the point list, and joins only where one is on while passing a vertex.
void LivarotPath::DashedStrokeSubPath(Shape* shape, int first, int last, bool closed, int joinType, int capType,
                                      int dashCount, double width, double miterLimit, const LivarotDash* dashes) const
{
    std::vector<StrokePoint> p = KeptPoints(*this, first, last, closed, width);
    if (p.size() < 2) {
        return;
    }
    // Repeating the first point turns the closing segment into an ordinary one. The band is not
    // joined there: a dash that is on at that point gets a cap.
    if (closed && p.size() > 2) {
        p.push_back(p.front());
    }
    const int n = static_cast<int>(p.size());
    // Starting from the last entry makes NextDash try entry 0 first, so the pattern begins with
    // its first usable entry.
    int entry = dashCount - 1;
    entry = NextDash(dashCount, dashes, entry);
    double left = dashes[entry].length;
    bool open = dashes[entry].on != 0;
    int lastLeft = -1, lastRight = -1;
    double dx, dy, len;
    Direction(p[0], p[1], dx, dy, len);
    if (open) {
        StrokeCap(shape, capType, lastRight, lastLeft, p[0].w, p[0].x, p[0].y, -dx, -dy);
    }
    for (int i = 0; i + 1 < n; i++) {
        DashAlongSegment(shape, p[i].x, p[i].y, p[i].w, p[i + 1].x, p[i + 1].y, p[i + 1].w, dashCount, dashes, entry,
                         left, open, lastLeft, lastRight);
        // A gap needs no join, and the last point has no leaving segment. With the dash on, the
        // join takes over both open ends, as in StrokeSubPath.
        if (i + 2 < n && open) {
            double ax, ay, la, bx, by, lb;
            Direction(p[i], p[i + 1], ax, ay, la);
            Direction(p[i + 1], p[i + 2], bx, by, lb);
            int ls, le, rs, re;
            StrokeJoin(shape, joinType, ls, le, rs, re, p[i + 1].w, p[i + 1].x, p[i + 1].y, ax, ay, bx, by, miterLimit,
                       la, lb);
            shape->NewEdge(lastRight, rs);
            shape->NewEdge(ls, lastLeft);
            lastLeft = le;
            lastRight = re;
        }
    }
    // A dash still on at the last point has only its start drawn so far; the cap and two side
    // edges close it.
    if (open) {
        Direction(p[n - 2], p[n - 1], dx, dy, len);
        int capLeft, capRight;
        StrokeCap(shape, capType, capLeft, capRight, p[n - 1].w, p[n - 1].x, p[n - 1].y, dx, dy);
        shape->NewEdge(lastRight, capRight);
        shape->NewEdge(capLeft, lastLeft);
    }
}

namespace {

// Pieces with fewer than three points or two edges enclose no area and are not scanned.
void ScanPiece(LigneBand* band, Shape& piece)
{
    if (piece.PointCount() > 2 && piece.EdgeCount() > 1) {
        piece.MarkClean();
        band->Scan(piece);
    }
}

}  // namespace

// Builds one segment's four-sided piece: across the start from left to right, along the right
// side, across the end, and back along the left. Different widths at the two ends make it taper.
void LivarotPath::BandSegmentPiece(LigneBand* band, double x0, double y0, double w0, double x1, double y1, double w1)
{
    const double ex = x1 - x0, ey = y1 - y0;
    const double l = std::sqrt(ex * ex + ey * ey);
    if (!(l > 0)) {
        return;
    }
    const double nx = ey / l, ny = -ex / l;
    Shape piece;
    const int a = piece.NewPoint(x0 + w0 * nx, y0 + w0 * ny);
    const int b = piece.NewPoint(x0 - w0 * nx, y0 - w0 * ny);
    const int c = piece.NewPoint(x1 - w1 * nx, y1 - w1 * ny);
    const int d = piece.NewPoint(x1 + w1 * nx, y1 + w1 * ny);
    piece.NewEdge(a, b);
    piece.NewEdge(b, c);
    piece.NewEdge(c, d);
    piece.NewEdge(d, a);
    ScanPiece(band, piece);
}

// Fills just the wedge on the outer side of a turn, since the segment pieces already overlap on
// the inner side. Straight runs and full reversals get no piece.
void LivarotPath::BandJoinPiece(LigneBand* band, int joinType, double w, double px, double py, double ax, double ay,
                                double bx, double by, double miterLimit)
{
    const double cross = ax * by - ay * bx;
    if (std::fabs(cross) < 1e-4) {
        return;
    }
    Shape piece;
    const int v = piece.NewPoint(px, py);
    int s, e;
    // The join leaves an open chain, which is closed through the vertex. On the right it runs from
    // s to e, so the way back is e, v, s; on the left it runs from e to s and returns by s, v, e.
    if (cross < 0) {
        JoinOnRight(&piece, joinType, s, e, w, px, py, ax, ay, bx, by, miterLimit);
        piece.NewEdge(e, v);
        piece.NewEdge(v, s);
    } else {
        JoinOnLeft(&piece, joinType, s, e, w, px, py, ax, ay, bx, by, miterLimit);
        piece.NewEdge(s, v);
        piece.NewEdge(v, e);
    }
    ScanPiece(band, piece);
}

void LivarotPath::BandCapPiece(LigneBand* band, int capType, double w, double px, double py, double dx, double dy)
{
    // A flat end is already the end edge of the segment piece, so there is nothing to add.
    if (capType == 0) {
        return;
    }
    Shape piece;
    int first, second;
    StrokeCap(&piece, capType, first, second, w, px, py, dx, dy);
    // Closes the cap along the end of the segment, against the direction of the cap's own edges.
    piece.NewEdge(first, second);
    ScanPiece(band, piece);
}

void LivarotPath::StrokeToBand(LigneBand* band, bool closed, int joinType, int capType, double width,
                               double miterLimit) const
{
    if (!band || m_pointCount < 2 || !std::isfinite(width)) {
        return;
    }
    ForEachSubPath(*this, [&](int first, int last) {
        StrokeSubPathToBand(band, first, last, closed, joinType, capType, width, miterLimit);
    });
}

// Scans the segments first, then the outer wedges, then the caps, each as a small closed shape of
// its own. Unlike StrokeSubPath it passes no side points from one piece to the next.
void LivarotPath::StrokeSubPathToBand(LigneBand* band, int first, int last, bool closed, int joinType, int capType,
                                      double width, double miterLimit) const
{
    const StrokeFrame f(*this, first, last, closed, width);
    const std::vector<StrokePoint>& p = f.p;
    const std::vector<double>&dx = f.dx, &dy = f.dy;
    const int n = f.n;
    if (n < 2) {
        return;
    }
    closed = f.closed;
    const int segments = f.segments;
    for (int i = 0; i < segments; i++) {
        BandSegmentPiece(band, p[i].x, p[i].y, p[i].w, p[(i + 1) % n].x, p[(i + 1) % n].y, p[(i + 1) % n].w);
    }
    // a is the arriving segment. For a closed path of four points, i = 0 gives a = 3, the closing
    // segment; an open path of four points has joins only at points 1 and 2.
    for (int i = closed ? 0 : 1; i < (closed ? n : n - 1); i++) {
        const int a = (i + segments - 1) % segments;
        BandJoinPiece(band, joinType, p[i].w, p[i].x, p[i].y, dx[a], dy[a], dx[i % segments], dy[i % segments],
                      miterLimit);
    }
    if (!closed) {
        BandCapPiece(band, capType, p[0].w, p[0].x, p[0].y, -dx[0], -dy[0]);
        BandCapPiece(band, capType, p[n - 1].w, p[n - 1].x, p[n - 1].y, dx[n - 2], dy[n - 2]);
    }
}
