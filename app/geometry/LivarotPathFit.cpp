// Least-squares refitting of the polyline into cubic pieces.
#include "app/geometry/LivarotPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The cap counts points. Both users compare an index difference with it, so a difference of 511,
// which means 512 points, is the largest window handed to FitRange.
constexpr int kMaxFitWindow = 512;

// Sums of the 2x2 least-squares system for the two inner control points. The matrix is symmetric
// and the same for both axes, so a12 is stored once and only the right-hand sides are split into x
// and y.
struct FitSums {
    double a11 = 0, a12 = 0, a22 = 0;
    double x1x = 0, x1y = 0, x2x = 0, x2y = 0;
};

}  // namespace

// One Newton step toward the parameter whose curve point lies nearest to (px, py). On an evenly
// spaced straight cubic with x controls 0, 1, 2, 3, a point at 1.5 with u = 0.4 gives dx = 0.3 and
// den = 18, so the result is 0.4 + 1.8 / 18 = 0.5. The result is not clamped to [0, 1].
double LivarotPath::RefineParameter(double px, double py, double p0x, double p0y, double c1x, double c1y,
                                    double c2x, double c2y, double p3x, double p3y, double u)
{
    const double v = 1 - u;
    const double bx = v * v * v * p0x + 3 * u * v * v * c1x + 3 * u * u * v * c2x + u * u * u * p3x;
    const double by = v * v * v * p0y + 3 * u * v * v * c1y + 3 * u * u * v * c2y + u * u * u * p3y;
    const double dx = px - bx;
    const double dy = py - by;
    const double b1x = v * v * (c1x - p0x) + 2 * u * v * (c2x - c1x) + u * u * (p3x - c2x);
    const double b1y = v * v * (c1y - p0y) + 2 * u * v * (c2y - c1y) + u * u * (p3y - c2y);
    const double b2x = v * (c2x - 2 * c1x + p0x) + u * (p3x - 2 * c2x + c1x);
    const double b2y = v * (c2y - 2 * c1y + p0y) + u * (p3y - 2 * c2y + c1y);
    const double den = 18 * (b1x * b1x + b1y * b1y) - 12 * (dx * b2x + dy * b2y);
    // Near a flat spot of the distance function the step would be huge or undefined, so the old
    // parameter is kept.
    if (std::fabs(den) <= 1e-7) {
        return u;
    }
    const double r = u + 6 * (dx * b1x + dy * b1y) / den;
    return std::isfinite(r) ? r : u;
}

// Fits one cubic to m points from index first, with both end points held fixed. The answer is the
// return value: result may already have been written when false comes back.
bool LivarotPath::FitRange(int first, int m, PathFitResult& result, double tolerance)
{
    if (m < 2 || first < 0 || first + m > m_pointCount) {
        return false;
    }
    const PathPolyPoint* p = &m_points[first];
    const double p0x = p[0].x, p0y = p[0].y;
    const double p3x = p[m - 1].x, p3y = p[m - 1].y;
    // Two points always succeed but leave result untouched, so a caller that passes such a window
    // must supply the derivatives itself.
    if (m == 2) {
        return true;
    }
    // One interior point is accepted without looking at tolerance; the two chords serve as the end
    // derivatives.
    if (m == 3) {
        result.x = p3x;
        result.y = p3y;
        result.d0x = p[1].x - p0x;
        result.d0y = p[1].y - p0y;
        result.d1x = p3x - p[1].x;
        result.d1y = p3y - p[1].y;
        return true;
    }
    std::vector<double> u(m), rx(m), ry(m);
    // Start parameters are proportional to the distance along the polyline: points at distances 0,
    // 1, 3, 4 get 0, 0.25, 0.75, 1.
    u[0] = 0;
    for (int i = 1; i < m; i++) {
        u[i] = u[i - 1] + std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    }
    const double len = u[m - 1];
    // The negated comparison also rejects a NaN length, and coincident points stop here before the
    // division by len.
    if (!(len >= 1e-5) || !std::isfinite(len)) {
        return false;
    }
    for (int i = 1; i < m - 1; i++) {
        u[i] /= len;
    }
    u[m - 1] = 1.0;

    // Solves for the inner control points at the current u. rx and ry hold what is left of each
    // point after the end points' share is removed, and the error loop reuses them, so they must
    // be filled first. err is the sum of squared distances, not a mean or a maximum.
    auto solve = [&](double& c1x, double& c1y, double& c2x, double& c2y, double& err) -> bool {
        FitSums s;
        for (int i = 1; i < m - 1; i++) {
            const double t = u[i];
            const double v = 1 - t;
            const double b1 = 3 * t * v * v;
            const double b2 = 3 * t * t * v;
            rx[i] = p[i].x - v * v * v * p0x - t * t * t * p3x;
            ry[i] = p[i].y - v * v * v * p0y - t * t * t * p3y;
            s.a11 += b1 * b1;
            s.a12 += b1 * b2;
            s.a22 += b2 * b2;
            s.x1x += b1 * rx[i];
            s.x1y += b1 * ry[i];
            s.x2x += b2 * rx[i];
            s.x2y += b2 * ry[i];
        }
        const double det = s.a11 * s.a22 - s.a12 * s.a12;
        // If the interior points share one parameter the two equations are multiples of each other
        // and det is 0, so no unique pair of control points exists.
        if (!(std::fabs(det) >= 1e-6)) {
            return false;
        }
        c1x = (s.a22 * s.x1x - s.a12 * s.x2x) / det;
        c1y = (s.a22 * s.x1y - s.a12 * s.x2y) / det;
        c2x = (s.a11 * s.x2x - s.a12 * s.x1x) / det;
        c2y = (s.a11 * s.x2y - s.a12 * s.x1y) / det;
        err = 0;
        for (int i = 1; i < m - 1; i++) {
            const double t = u[i];
            const double v = 1 - t;
            const double b1 = 3 * t * v * v;
            const double b2 = 3 * t * t * v;
            const double ex = b1 * c1x + b2 * c2x - rx[i];
            const double ey = b1 * c1y + b2 * c2y - ry[i];
            err += ex * ex + ey * ey;
        }
        return std::isfinite(err);
    };

    double c1x, c1y, c2x, c2y, e1;
    // Because the error is a sum, longer windows are held to a tighter fit per point. With
    // tolerance 0.5 the limit is 0.25: two points off by 0.3 give 0.18 and pass, three give 0.27
    // and fail.
    if (!solve(c1x, c1y, c2x, c2y, e1) || !(e1 < tolerance * tolerance)) {
        return false;
    }
    result.x = p3x;
    result.y = p3y;
    // Records store end derivatives rather than control points; for a cubic these are three times
    // the control arms.
    result.d0x = 3 * (c1x - p0x);
    result.d0y = 3 * (c1y - p0y);
    result.d1x = 3 * (p3x - c2x);
    result.d1y = 3 * (p3y - c2y);

    // Each parameter is moved toward its nearest curve point on the first fit. The max keeps the
    // parameters from running backwards along the polyline, and since u[0] is 0 none drops below
    // 0.
    for (int i = 1; i < m - 1; i++) {
        const double r = RefineParameter(p[i].x, p[i].y, p0x, p0y, c1x, c1y, c2x, c2y, p3x, p3y, u[i]);
        u[i] = std::max(u[i - 1], r);
    }
    double n1x, n1y, n2x, n2y, e2;
    // The first fit already met the tolerance and is in result, so a second system that can't be
    // solved does no harm.
    if (!solve(n1x, n1y, n2x, n2y, e2)) {
        return true;
    }
    if (e2 < e1 + 1e-5) {
        result.d0x = 3 * (n1x - p0x);
        result.d0y = 3 * (n1y - p0y);
        result.d1x = 3 * (p3x - n2x);
        result.d1y = 3 * (p3y - n2y);
        return true;
    }
    return false;
}

// A negative m_rangeCount means everything from m_rangeFirst to the end of the polyline.
bool LivarotPath::TryFitCubic(PathFitResult& result, double tolerance)
{
    const int count = m_rangeCount < 0 ? m_pointCount - m_rangeFirst : m_rangeCount;
    return FitRange(m_rangeFirst, count, result, tolerance);
}

void LivarotPath::FitRangeIntoDescription(int first, int n, double tolerance)
{
    if (n < 2) {
        return;
    }
    // This pointer is used across MoveTo, CubicTo and LineTo, so those calls must leave the
    // polyline storage alone.
    const PathPolyPoint* p = &m_points[first];
    MoveTo(p[0].x, p[0].y);
    int s = 0;
    while (s < n - 1) {
        // The window grows one point at a time from s, and the first one tried has three points. A
        // kept point at e stops the growth, so it always ends a piece and is never smoothed over.
        int e = s + 1;
        PathFitResult good;
        PathFitResult attempt;
        // Windows are refitted from scratch at every step; a cap keeps long straight runs (which
        // always fit) from turning quadratic.
        while (p[e].flag != kPointKept && e + 1 < n && e + 1 - s < kMaxFitWindow &&
               FitRange(first + s, e + 2 - s, attempt, tolerance)) {
            // Only a fit that succeeded for the window that is emitted is used: a failed attempt may have
            // left derivatives fitted to one more point.
            good = attempt;
            e++;
        }
        // Fewer than three points means no fit was accepted and good is unset, so a straight line
        // is written.
        if (e >= s + 2) {
            CubicTo(p[e].x, p[e].y, good.d0x, good.d0y, good.d1x, good.d1y);
        } else {
            LineTo(p[e].x, p[e].y);
        }
        s = e;
    }
    if (std::fabs(p[n - 1].x - p[0].x) < 1e-5 && std::fabs(p[n - 1].y - p[0].y) < 1e-5) {
        Close();
    }
}

void LivarotPath::FitSubPath(double tolerance)
{
    const int count = m_rangeCount < 0 ? m_pointCount - m_rangeFirst : m_rangeCount;
    FitRangeIntoDescription(m_rangeFirst, count, tolerance);
}

void LivarotPath::FitCurves(double tolerance)
{
    if (m_pointCount < 2) {
        return;
    }
    // The loop below still reads the points, so Reset has to clear the description without
    // dropping the polyline.
    Reset();
    int start = 0;
    while (start < m_pointCount) {
        // A subpath runs up to the next point flagged as a move, or to the end.
        int end = start + 1;
        while (end < m_pointCount && m_points[end].flag != kPointMove) {
            end++;
        }
        m_rangeFirst = start;
        m_rangeCount = end - start;
        FitSubPath(tolerance);
        start = end;
    }
    // Restores the range that stands for the whole polyline.
    m_rangeFirst = 0;
    m_rangeCount = -1;
}

void LivarotPath::MergePieces(double tolerance)
{
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (m_state & kSubPathOpen) {
        FinishSubPath(0);
    }
    if (m_recordCount <= 2) {
        return;
    }
    SetPointOrigins(false);
    // The stepped conversion leaves in each record's sourcePiece the polyline index where it ends;
    // the merging below depends on those indices.
    FlattenStepped(tolerance);

    std::vector<PathDescrRecord> out;
    out.reserve(m_recordCount);
    bool pending = false;
    PathDescrRecord pend;
    int pendStartPoint = -1;  // polyline index where the pending piece starts
    int lastEndPoint = -1;    // polyline index where the previous record ends
    auto flush = [&]() {
        if (pending) {
            out.push_back(pend);
            pending = false;
        }
    };
    // Tries to cover everything from the start of the pending piece to endPoint with a single
    // cubic.
    auto tryExtend = [&](int endPoint, double tol, PathFitResult& fit) -> bool {
        if (!pending || pendStartPoint < 0 || endPoint <= pendStartPoint ||
            endPoint - pendStartPoint >= kMaxFitWindow) {
            return false;
        }
        return FitRange(pendStartPoint, endPoint - pendStartPoint + 1, fit, tol);
    };
    for (int i = 0; i < m_recordCount; i++) {
        const PathDescrRecord r = m_records[i];
        const int kind = r.Kind();
        const int endPoint = r.sourcePiece;
        PathFitResult fit;
        switch (kind) {
        case kLine:
        case kCubic:
        case kArc:
            if (tryExtend(endPoint, tolerance, fit)) {
                const int oldFlags = pend.flags;
                pend = PathDescrRecord();
                pend.flags = kCubic | (oldFlags & 0x10);
                pend.x = r.x;
                pend.y = r.y;
                // Two-point windows leave the fit unwritten: fall back to the chord.
                if (endPoint - pendStartPoint + 1 <= 2) {
                    pend.d0x = pend.d1x = r.x - m_points[pendStartPoint].x;
                    pend.d0y = pend.d1y = r.y - m_points[pendStartPoint].y;
                } else {
                    pend.d0x = fit.d0x;
                    pend.d0y = fit.d0y;
                    pend.d1x = fit.d1x;
                    pend.d1y = fit.d1y;
                }
            } else {
                flush();
                pend = r;
                pending = true;
                // A new pending piece begins where the previous record ended, so neighbouring
                // windows share that point.
                pendStartPoint = lastEndPoint;
            }
            break;
        case kKeptMark:
            // The pending piece may continue past a kept mark only if it fits up to there at a
            // tenth of the tolerance. The fit itself is discarded, and a mark without a point of
            // its own is tested at the last end point.
            if (pending && !tryExtend(endPoint >= 0 ? endPoint : lastEndPoint, tolerance / 10, fit)) {
                flush();
                pendStartPoint = lastEndPoint;
            }
            break;
        case kClose:
            flush();
            out.push_back(r);
            break;
        case kMove:
        case kQuadRun:
        case kQuadControl:
        default:
            flush();
            out.push_back(r);
            break;
        }
        // Kept marks and records without a point don't move the end, so the next piece still
        // starts at the last real one.
        if (endPoint >= 0 && kind != kKeptMark) {
            lastEndPoint = endPoint;
        }
    }
    flush();
    // Each record reaches out at most once, so the merged list always fits in the existing
    // records.
    m_recordCount = static_cast<int>(out.size());
    for (int i = 0; i < m_recordCount; i++) {
        m_records[i] = out[i];
    }
}
