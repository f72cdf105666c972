// Conversion of a description into its polyline.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/LivarotPathArc_p.h"

#include <algorithm>
#include <cmath>

using livarot_arc::ArcFrame;
using livarot_arc::kTwoPi;

// Adds a point inside a piece, never a subpath start. The weight and parameter change places in
// the forwarded call.
int LivarotPath::AppendGeneric(double x, double y, double w, int piece, double t)
{
    return AppendWeightedPointWithOrigin(x, y, false, piece, t, w);
}

// Splits a cubic, given by end points and end derivatives, until it is flat, and appends interior
// points only; the caller adds the end point. The left half recurses, the midpoint is appended,
// and the loop carries on with the right half, which keeps the points in curve order. Depth d
// yields at most 2^d - 1 points, so 255 for depth 8.
void LivarotPath::CubicRecurse(double x0, double y0, double w0, double d0x, double d0y, double x1, double y1,
                               double w1, double d1x, double d1y, double precision, double maxChord, int depth,
                               int piece, double t0, double t1)
{
    for (;;) {
        const double cx = x1 - x0;
        const double cy = y1 - y0;
        const double l = std::sqrt(cx * cx + cy * cy);
        // With the ends nearly together the chord has no useful direction to divide by, so the
        // derivatives are measured directly. A loop that returns to its start has long derivatives
        // and is still split.
        if (l < 0.01) {
            if (depth <= 0 || (d0x * d0x + d0y * d0y < precision && d1x * d1x + d1y * d1y < precision)) {
                return;
            }
        } else {
            // Each term is the part of an end derivative perpendicular to the chord; both must be
            // small.
            const bool flat = std::fabs(d0x * cy - d0y * cx) / l < precision &&
                              std::fabs(d1x * cy - d1y * cx) / l < precision;
            if (!flat) {
                if (depth <= 0) {
                    return;
                }
            } else if (!(depth > 0 && maxChord > 0 && l > maxChord)) {
                return;
            }
        }
        // Non-finite input never compares below a threshold; the depth still ends the recursion.
        if (depth <= 0) {
            return;
        }
        // Midpoint of the curve from its end derivatives.
        const double mx = (x0 + x1) / 2 + (d0x - d1x) / 8;
        const double my = (y0 + y1) / 2 + (d0y - d1y) / 8;
        // Derivative at the midpoint, already scaled to half the parameter range, which is why the
        // outer derivatives are halved too. For a straight piece from 0 to 8 with derivatives 8
        // and 8 this gives 6 - 2 = 4.
        const double dmx = 3 * cx / 4 - (d0x + d1x) / 8;
        const double dmy = 3 * cy / 4 - (d0y + d1y) / 8;
        const double mw = (w0 + w1) / 2;
        const double tm = (t0 + t1) / 2;
        CubicRecurse(x0, y0, w0, d0x / 2, d0y / 2, mx, my, mw, dmx, dmy, precision, maxChord, depth - 1, piece, t0,
                     tm);
        AppendGeneric(mx, my, mw, piece, tm);
        x0 = mx;
        y0 = my;
        w0 = mw;
        d0x = dmx;
        d0y = dmy;
        d1x /= 2;
        d1y /= 2;
        t0 = tm;
        depth--;
    }
}

// Same scheme as CubicRecurse for a quadratic with control point q: interior points only, left
// half first.
void LivarotPath::QuadRecurse(double sx, double sy, double sw, double qx, double qy, double qw, double ex, double ey,
                              double ew, double precision, double maxChord, int depth, int piece, double t0,
                              double t1)
{
    for (;;) {
        // The cross product is twice the area of the control triangle, not a distance. For (0,0),
        // (1,1), (2,0) it is 2, so with precision 1 the curve is split at (1, 0.5).
        bool flat = std::fabs((ex - qx) * (sy - qy) - (ey - qy) * (sx - qx)) < precision;
        // A zero or negative maxChord turns the length limit off.
        if (flat && maxChord > 0) {
            flat = std::hypot(ex - sx, ey - sy) <= maxChord;
        }
        if (flat || depth <= 0) {
            return;
        }
        // Weights are split with the same formula as the coordinates, so they vary along the curve
        // as a quadratic too.
        const double mx = (sx + 2 * qx + ex) / 4;
        const double my = (sy + 2 * qy + ey) / 4;
        const double mw = (sw + 2 * qw + ew) / 4;
        const double tm = (t0 + t1) / 2;
        QuadRecurse(sx, sy, sw, (sx + qx) / 2, (sy + qy) / 2, (sw + qw) / 2, mx, my, mw, precision, maxChord,
                    depth - 1, piece, t0, tm);
        AppendGeneric(mx, my, mw, piece, tm);
        sx = mx;
        sy = my;
        sw = mw;
        qx = (qx + ex) / 2;
        qy = (qy + ey) / 2;
        qw = (qw + ew) / 2;
        t0 = tm;
        depth--;
    }
}

// Appends the interior points of an arc at fixed steps of 0.1 radian, whatever the precision; a
// half turn gives 31 points. Every early return adds nothing, so the end point added by the caller
// turns a degenerate arc into a straight segment.
void LivarotPath::ArcPoints(double x0, double y0, double w0, const PathDescrRecord& a, int piece)
{
    if (a.rx <= 1e-4 || a.ry <= 1e-4 || !std::isfinite(a.rx) || !std::isfinite(a.ry)) {
        return;
    }
    double cx, cy, sa, ea;
    // The chord is capped here, so an arc whose radii are too small to span its ends is centred on
    // the chord's midpoint instead of being rejected.
    if (!ArcFrame(x0, y0, a.x, a.y, a.rx, a.ry, a.angle, a.large, a.sweep, true, cx, cy, sa, ea)) {
        return;
    }
    if (!std::isfinite(cx) || !std::isfinite(cy)) {
        return;
    }
    const double ca = std::cos(a.angle);
    const double sn = std::sin(a.angle);
    const double w1 = a.IsWeighted() ? a.weight : 1.0;
    // Places a point on the rotated ellipse. The share of the angle already covered serves both as
    // the parameter and as the factor between the two weights.
    auto emit = [&](double th, double start, double end) {
        const double px = a.rx * std::cos(th);
        const double py = a.ry * std::sin(th);
        const double span = std::fabs(end - start);
        const double f = span > 0 ? std::fabs(th - start) / span : 0.0;
        AppendGeneric(cx + ca * px - sn * py, cy + sn * px + ca * py, w0 + (w1 - w0) * f, piece, f);
    };
    if (!a.sweep) {
        // This direction counts upward, so the start must lie below the end. With sa = 6 and ea =
        // 1 the start becomes about -0.283 and 12 points follow; without the shift the loop would
        // not run.
        if (sa > ea) {
            sa -= kTwoPi;
        }
        for (double th = sa + 0.1; th < ea; th += 0.1) {
            emit(th, sa, ea);
        }
    } else {
        // The mirror case counts downward and needs the start above the end: sa = 1 and ea = 6
        // start from about 7.283.
        if (sa < ea) {
            sa += kTwoPi;
        }
        for (double th = sa - 0.1; th > ea; th -= 0.1) {
            emit(th, sa, ea);
        }
    }
}

// Walks a straight span in steps of four times the precision, without origins. A length of 3 at
// precision 0.25 gives points at 1 and 2, then the end. A zero precision or zero length leaves
// just the end point.
void LivarotPath::SteppedSpan(double ax, double ay, double aw, double bx, double by, double bw, double precision)
{
    double step = 4 * precision;
    const double l = std::hypot(bx - ax, by - ay);
    if (step > 0 && std::isfinite(l) && l > 0) {
        // A tiny precision on a long span would make millions of points; cap the count.
        if (l / step > 1e6) {
            step = l / 1e6;
        }
        for (double d = step; d < l; d += step) {
            const double f = d / l;
            AppendGeneric(ax + (bx - ax) * f, ay + (by - ay) * f, aw + (bw - aw) * f, -1, 0.0);
        }
    }
    // The end is passed on unchanged rather than interpolated, because Convert looks for it by
    // exact comparison.
    AppendGeneric(bx, by, bw, -1, 0.0);
}

// The weight is 1 at both ends, even if the record carries one. As with the other wrappers around
// the recursive functions, the end point is left to the caller.
void LivarotPath::FlattenCubic(double x0, double y0, const PathDescrRecord& c, double precision, int piece,
                               double t0, double t1, int depth)
{
    CubicRecurse(x0, y0, 1.0, c.d0x, c.d0y, c.x, c.y, 1.0, c.d1x, c.d1y, precision, -1, depth, piece, t0, t1);
}

void LivarotPath::FlattenCubicWeighted(double x0, double y0, double w0, const PathDescrRecord& c, double precision,
                                       int piece, double t0, double t1, int depth)
{
    CubicRecurse(x0, y0, w0, c.d0x, c.d0y, c.x, c.y, c.IsWeighted() ? c.weight : 1.0, c.d1x, c.d1y, precision, -1,
                 depth, piece, t0, t1);
}

void LivarotPath::FlattenQuad(double sx, double sy, double qx, double qy, double ex, double ey, double precision,
                              int piece, double t0, double t1, int depth)
{
    QuadRecurse(sx, sy, 1.0, qx, qy, 1.0, ex, ey, 1.0, precision, -1, depth, piece, t0, t1);
}

void LivarotPath::FlattenQuadWeighted(double sx, double sy, double sw, double qx, double qy, double qw, double ex,
                                      double ey, double ew, double precision, int piece, double t0, double t1,
                                      int depth)
{
    QuadRecurse(sx, sy, sw, qx, qy, qw, ex, ey, ew, precision, -1, depth, piece, t0, t1);
}

// The start weight is 1, while the end weight still comes from the record if it has one.
void LivarotPath::FlattenArc(double x0, double y0, const PathDescrRecord& a, int piece)
{
    ArcPoints(x0, y0, 1.0, a, piece);
}

void LivarotPath::FlattenArcWeighted(double x0, double y0, double w0, const PathDescrRecord& a, int piece)
{
    ArcPoints(x0, y0, w0, a, piece);
}

// The Subdivide functions differ from the Flatten ones in recording no origin, and those for
// cubics and quadratics also take a chord limit.
void LivarotPath::SubdivideCubic(double x0, double y0, const PathDescrRecord& c, double precision, double maxChord,
                                 int depth)
{
    CubicRecurse(x0, y0, 1.0, c.d0x, c.d0y, c.x, c.y, 1.0, c.d1x, c.d1y, precision, maxChord, depth, -1, 0, 1);
}

void LivarotPath::SubdivideCubicWeighted(double x0, double y0, double w0, const PathDescrRecord& c,
                                         double precision, double maxChord, int depth)
{
    CubicRecurse(x0, y0, w0, c.d0x, c.d0y, c.x, c.y, c.IsWeighted() ? c.weight : 1.0, c.d1x, c.d1y, precision,
                 maxChord, depth, -1, 0, 1);
}

void LivarotPath::SubdivideQuad(double sx, double sy, double qx, double qy, double ex, double ey, double precision,
                                double maxChord, int depth)
{
    QuadRecurse(sx, sy, 1.0, qx, qy, 1.0, ex, ey, 1.0, precision, maxChord, depth, -1, 0, 1);
}

void LivarotPath::SubdivideQuadWeighted(double sx, double sy, double sw, double qx, double qy, double qw, double ex,
                                        double ey, double ew, double precision, double maxChord, int depth)
{
    QuadRecurse(sx, sy, sw, qx, qy, qw, ex, ey, ew, precision, maxChord, depth, -1, 0, 1);
}

void LivarotPath::SubdivideArc(double x0, double y0, const PathDescrRecord& a) { ArcPoints(x0, y0, 1.0, a, -1); }

void LivarotPath::SubdivideArcWeighted(double x0, double y0, double w0, const PathDescrRecord& a)
{
    ArcPoints(x0, y0, w0, a, -1);
}

void LivarotPath::Flatten(double precision) { Convert(FlattenMode::Origins, precision); }
void LivarotPath::FlattenPlain(double precision) { Convert(FlattenMode::Plain, precision); }
void LivarotPath::FlattenStepped(double precision) { Convert(FlattenMode::Stepped, precision); }

// Rebuilds the polyline by walking the records with a current point. Origins mode tags points with
// the record they came from; the other two modes instead write into each record's sourcePiece the
// index of its end point.
void LivarotPath::Convert(FlattenMode mode, double precision)
{
    // Open runs and subpaths are settled before m_recordCount is read, so the walk sees whatever
    // this does to the records.
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (m_state & kSubPathOpen) {
        FinishSubPath(0);
    }
    const bool origins = mode == FlattenMode::Origins;
    const bool plain = !origins;
    SetPointOrigins(origins);
    ClearPolyline(m_recordCount);
    if (m_recordCount <= 0) {
        return;
    }
    // Stepped mode limits curve chords to the same length that SteppedSpan uses on straight spans.
    const double maxChord = mode == FlattenMode::Stepped ? 4 * precision : -1.0;
    auto weightOf = [](const PathDescrRecord& r) { return r.IsWeighted() ? r.weight : 1.0; };

    // The first record is taken as the starting point whatever its kind, so the loop begins at 1.
    double curX = m_records[0].x;
    double curY = m_records[0].y;
    double curW = weightOf(m_records[0]);
    double startX = curX, startY = curY, startW = curW;
    int index = AppendWeightedPointWithOrigin(curX, curY, true, 0, 0.0, curW);
    if (plain) {
        m_records[0].sourcePiece = index;
    }

    int i = 1;
    while (i < m_recordCount) {
        PathDescrRecord& r = m_records[i];
        const int kind = r.Kind();
        const int recordIndex = i;
        double endX = r.x, endY = r.y, endW = weightOf(r);
        int next = i + 1;
        index = -1;
        switch (kind) {
        case kMove:
            index = AppendWeightedPointWithOrigin(r.x, r.y, true, i, 0.0, endW);
            startX = r.x;
            startY = r.y;
            startW = endW;
            break;
        case kLine:
            if (mode == FlattenMode::Stepped) {
                const int before = m_pointCount;
                SteppedSpan(curX, curY, curW, r.x, r.y, endW, precision);
                // SteppedSpan returns no index, so it is recovered by checking that a point was
                // added and that the last one is exactly the end.
                index = (m_pointCount > before && m_points[m_pointCount - 1].x == r.x &&
                         m_points[m_pointCount - 1].y == r.y)
                            ? m_pointCount - 1
                            : -1;
            } else {
                index = AppendWeightedPointWithOrigin(r.x, r.y, false, i, 1.0, endW);
            }
            break;
        case kCubic:
            if (origins) {
                CubicRecurse(curX, curY, curW, r.d0x, r.d0y, r.x, r.y, endW, r.d1x, r.d1y, precision, -1, 8, i, 0,
                             1);
            } else {
                CubicRecurse(curX, curY, curW, r.d0x, r.d0y, r.x, r.y, endW, r.d1x, r.d1y, precision, maxChord, 8,
                             -1, 0, 1);
            }
            index = AppendWeightedPointWithOrigin(r.x, r.y, false, i, 1.0, endW);
            break;
        case kQuadRun: {
            int n = r.count;
            // The run is cut to the control records that exist: at i = 4 with 6 records, a count
            // of 3 becomes 1. A negative count becomes 0 and leaves only the end point.
            if (n < 0 || i + n >= m_recordCount) {
                n = std::max(0, std::min(n, m_recordCount - 1 - i));
            }
            double sx = curX, sy = curY, sw = curW;
            for (int k = 1; k <= n; k++) {
                PathDescrRecord& qk = m_records[i + k];
                const double qw = weightOf(qk);
                double mx, my, mw;
                // Only control points are stored, so neighbouring pieces join halfway between
                // their controls: controls at x = 2 and x = 6 meet at 4. The last piece ends at
                // the run's own point.
                if (k < n) {
                    const PathDescrRecord& qn = m_records[i + k + 1];
                    mx = (qk.x + qn.x) / 2;
                    my = (qk.y + qn.y) / 2;
                    mw = (qw + weightOf(qn)) / 2;
                } else {
                    mx = r.x;
                    my = r.y;
                    mw = endW;
                }
                // Each piece of a run has its own number: a run at record 5 with three controls
                // uses 5, 6 and 7.
                const int piece = origins ? i + k - 1 : -1;
                QuadRecurse(sx, sy, sw, qk.x, qk.y, qw, mx, my, mw, precision, origins ? -1 : maxChord, 8, piece, 0,
                            1);
                if (k < n) {
                    const int mi = AppendWeightedPointWithOrigin(mx, my, false, i + k - 1, 1.0, mw);
                    if (plain) {
                        // The control record of the next piece learns where that piece begins.
                        m_records[i + k + 1].sourcePiece =
                            mi >= 0 ? mi : (m_pointCount > 0 ? m_pointCount - 1 : -1);
                    }
                }
                sx = mx;
                sy = my;
                sw = mw;
            }
            index = AppendWeightedPointWithOrigin(r.x, r.y, false, i + std::max(n, 1) - 1, 1.0, endW);
            // The controls were consumed here and must be stepped over, or the loop would visit
            // them as records.
            next = i + n + 1;
            break;
        }
        case kArc:
            ArcPoints(curX, curY, curW, r, origins ? i : -1);
            index = AppendWeightedPointWithOrigin(r.x, r.y, false, i, 1.0, endW);
            break;
        case kClose:
            // Closing returns to the last move, including its weight, and that becomes the current
            // point for whatever follows.
            endX = startX;
            endY = startY;
            endW = startW;
            if (mode == FlattenMode::Stepped) {
                const int before = m_pointCount;
                SteppedSpan(curX, curY, curW, startX, startY, startW, precision);
                index = (m_pointCount > before && m_points[m_pointCount - 1].x == startX &&
                         m_points[m_pointCount - 1].y == startY)
                            ? m_pointCount - 1
                            : -1;
            } else {
                index = AppendWeightedPointWithOrigin(startX, startY, false, i, 1.0, startW);
            }
            break;
        case kKeptMark:
            index = AppendKeptPoint();
            endX = curX;
            endY = curY;
            endW = curW;
            break;
        default:
            // A stray control record carries no meaning of its own.
            endX = curX;
            endY = curY;
            endW = curW;
            break;
        }
        if (plain) {
            // A kept mark stores its index even when it is -1; MergePieces recognises that and
            // uses the previous end point.
            if (kind == kKeptMark) {
                m_records[recordIndex].sourcePiece = index;
            } else if (index >= 0) {
                m_records[recordIndex].sourcePiece = index;
            } else {
                // A record whose end added no point shares the index of the record before it, so
                // the chain of end points has no gap.
                m_records[recordIndex].sourcePiece = recordIndex > 0 ? m_records[recordIndex - 1].sourcePiece : -1;
            }
        }
        // In stepped mode the current point stays put until the end is more than 1e-5 away on one
        // axis. Tiny pieces therefore add up instead of vanishing: after two lines of 6e-6 the
        // second is measured as 1.2e-5 and moves it. A move always sets the point.
        if (mode == FlattenMode::Stepped && kind != kMove) {
            const float ddx = static_cast<float>(endX - curX);
            const float ddy = static_cast<float>(endY - curY);
            if (std::fabs(ddx) > 1e-5f || std::fabs(ddy) > 1e-5f) {
                curX = endX;
                curY = endY;
            }
        } else {
            curX = endX;
            curY = endY;
        }
        // The weight advances even when the position was held back.
        curW = endW;
        i = next;
    }
}
