/*
 * Measures, moves and intersects points and straight segments, and fits a straight line through
 * samples. The functions share no state and hand points back through reference or pointer
 * parameters. Inputs without a direction are caught by an exact comparison with 0.0 before the
 * division they would spoil, so very short segments still go through the normal formula.
 */
#include "app/geometry/Mivo_PointSegment.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
}

double Mivo_Distance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double Mivo_DistancePoints(const CQV_Point<double>& p, const CQV_Point<double>& q)
{
    return Mivo_Distance(p.x, p.y, q.x, q.y);
}

void Mivo_MidPoint(const CQV_Point<double>& p, const CQV_Point<double>& q, CQV_Point<double>& out)
{
    out.x = p.x + 0.5 * (q.x - p.x);
    out.y = p.y + 0.5 * (q.y - p.y);
}

void Mivo_MidPointXY(double& x, double& y, double x1, double y1, double x2, double y2)
{
    x = x1 + 0.5 * (x2 - x1);
    y = y1 + 0.5 * (y2 - y1);
}

double Mivo_AngleBetweenLines(double x1, double y1, double x2, double y2,
                              double x3, double y3, double x4, double y4)
{
    return std::atan2(y4 - y3, x4 - x3) * kDegreesPerRadian
         - std::atan2(y2 - y1, x2 - x1) * kDegreesPerRadian;
}

int Mivo_SegmentIntersection(double& x, double& y,
                             double x1, double y1, double x2, double y2,
                             double x3, double y3, double x4, double y4)
{
    // Cross product of the two directions; na / d and nb / d are the crossing's parameters on A
    // and on B. For (0, 0)-(4, 4) and (0, 4)-(4, 0), d is -32 and both numerators are -16, so both
    // parameters are 0.5 and the point is (2, 2).
    const double d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const double na = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3);
    const double nb = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
    // Parallel directions have no single crossing, so x and y stay unwritten. A 2 does not promise
    // overlap: (0, 0)-(1, 0) and (5, 0)-(6, 0) also give 2.
    if (d == 0.0)
        return (na == 0.0 || nb == 0.0) ? 2 : -1;
    // Written so that a NaN fails the range tests.
    const double ub = nb / d;
    if (!(ub >= 0.0 && ub <= 1.0))
        return 0;
    const double ua = na / d;
    if (!(ua >= 0.0 && ua <= 1.0))
        return 0;
    x = x1 + ua * (x2 - x1);
    y = y1 + ua * (y2 - y1);
    return 1;
}

void Mivo_OffsetPointPerpendicular(const CQV_Point<double>& p, const CQV_Point<double>& q,
                                   CQV_Point<double>& out, bool side, double distance)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0) {
        out = p;
        return;
    }
    // With p (0, 0), q (10, 0) and distance 2, side true gives (0, -2) and false gives (0, 2). A
    // negative distance swaps the sides.
    const double s = side ? distance : -distance;
    out.x = p.x + s * dy / len;
    out.y = p.y - s * dx / len;
}

double Mivo_DistancePointToSegment(const CQV_Point<double>& p, const CQV_Point<double>& a,
                                   const CQV_Point<double>& b, CQV_Point<double>* out)
{
    const double l2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    if (l2 == 0.0)
        return Mivo_DistancePoints(p, a);
    const double t = ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / l2;
    if (t < 0.0) {
        if (out)
            *out = a;
        return Mivo_DistancePoints(p, a);
    }
    if (t > 1.0) {
        if (out)
            *out = b;
        return Mivo_DistancePoints(p, b);
    }
    const CQV_Point<double> n(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    if (out)
        *out = n;
    return Mivo_DistancePoints(p, n);
}

void Mivo_PointAlongDirection(const CQV_Point<double>& a, const CQV_Point<double>& b,
                              const CQV_Point<double>& base, CQV_Point<double>& out,
                              double distance)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0) {
        out = base;
        return;
    }
    out.x = base.x + distance * dx / len;
    out.y = base.y + distance * dy / len;
}

void Mivo_FitLeastSquaresLine(const std::vector<double>& xs, const std::vector<double>& ys,
                              std::vector<double>& out)
{
    // Only complete (x, y) pairs take part: a short y vector must not be read past its end.
    const std::size_t n = std::min(xs.size(), ys.size());
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    const double dn = static_cast<double>(n);
    // Determinant of the normal equations; it is zero for an empty input or a single pair. For xs
    // 0, 1, 2 and ys 1, 3, 5 it is 3 * 5 - 3 * 3 = 6, which leads to intercept 1 and slope 2.
    const double d = dn * sxx - sx * sx;
    if (d == 0.0) {
        // This path replaces what out held, while the fitted path appends to it.
        if (&out != &ys)
            out = ys;
        return;
    }
    const double intercept = (sxx * sy - sxy * sx) / d;
    const double slope = (dn * sxy - sy * sx) / d;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(intercept + slope * xs[i]);
}
