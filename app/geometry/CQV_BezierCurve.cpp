#include "app/geometry/CQV_BezierCurve.h"

#include <algorithm>
#include <cmath>

#include "app/geometry/Mivo_BezierRoots.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

using Pt = CQV_Point<double>;

constexpr int kChords = 50;
constexpr double kChordStep = 0.02;

// The four points in walking order.
void Ordered(const CQV_BezierCurve& c, bool fromEnd, Pt& a, Pt& b, Pt& cc, Pt& d)
{
    if (fromEnd) {
        a = c.m_P3; b = c.m_P2; cc = c.m_P1; d = c.m_P0;
    } else {
        a = c.m_P0; b = c.m_P1; cc = c.m_P2; d = c.m_P3;
    }
}

Pt Mix(const Pt& p, const Pt& q, double t)
{
    return Pt(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y));
}

Pt Casteljau(const Pt& a, const Pt& b, const Pt& c, const Pt& d, double t)
{
    const Pt q0 = Mix(a, b, t), q1 = Mix(b, c, t), q2 = Mix(c, d, t);
    const Pt r0 = Mix(q0, q1, t), r1 = Mix(q1, q2, t);
    return Mix(r0, r1, t);
}

// The chord length as the cutters have always measured it: single-precision root.
double Chord(const Pt& p, const Pt& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return static_cast<double>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
}

double ToFloat(double t)
{
    return static_cast<double>(static_cast<float>(t));
}

}  // namespace

CQV_BezierCurve::CQV_BezierCurve(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3)
    : m_P0(p0), m_P1(p1), m_P2(p2), m_P3(p3)
{
}

void CQV_BezierCurve::Set(double x0, double y0, double x1, double y1,
                          double x2, double y2, double x3, double y3)
{
    m_P0 = Pt(x0, y0);
    m_P1 = Pt(x1, y1);
    m_P2 = Pt(x2, y2);
    m_P3 = Pt(x3, y3);
}

void CQV_BezierCurve::SetQuadratic(double x0, double y0, double cx, double cy, double x2, double y2)
{
    constexpr double k = 0.6666666666666666;
    m_P0 = Pt(x0, y0);
    m_P3 = Pt(x2, y2);
    m_P1 = Pt(x0 + k * (cx - x0), y0 + k * (cy - y0));
    m_P2 = Pt(x2 + k * (cx - x2), y2 + k * (cy - y2));
}

CQV_BezierCurve& CQV_BezierCurve::CopyFrom(const CQV_BezierCurve& other)
{
    m_P0 = other.m_P0;
    m_P1 = other.m_P1;
    m_P2 = other.m_P2;
    m_P3 = other.m_P3;
    return *this;
}

void CQV_BezierCurve::PointAt(Pt& out, bool fromEnd, double t) const
{
    Pt a, b, c, d;
    Ordered(*this, fromEnd, a, b, c, d);
    out = Casteljau(a, b, c, d, ToFloat(t));
}

void CQV_BezierCurve::PointAndTangentAt(Pt& point, Pt& tangent, bool fromEnd, double t) const
{
    Pt a, b, c, d;
    Ordered(*this, fromEnd, a, b, c, d);
    const Pt a3(d.x - 3 * c.x + 3 * b.x - a.x, d.y - 3 * c.y + 3 * b.y - a.y);
    const Pt a2(3 * c.x - 6 * b.x + 3 * a.x, 3 * c.y - 6 * b.y + 3 * a.y);
    const Pt a1(3 * b.x - 3 * a.x, 3 * b.y - 3 * a.y);
    const double t2 = t * t, t3 = t2 * t;
    point = Pt(a3.x * t3 + a2.x * t2 + a1.x * t + a.x, a3.y * t3 + a2.y * t2 + a1.y * t + a.y);
    tangent = Pt(3 * a3.x * t2 + 2 * a2.x * t + a1.x, 3 * a3.y * t2 + 2 * a2.y * t + a1.y);
}

double CQV_BezierCurve::ComputeLength()
{
    double sum = 0.0;
    Pt prev = m_P0;
    double t = kChordStep;
    for (int i = 0; i < kChords; ++i) {
        // The last chord always ends at the end point.
        const double at = (i == kChords - 1) ? 1.0 : t;
        Pt p;
        PointAt(p, false, at);
        sum += Chord(prev, p);
        prev = p;
        t = std::min(1.0, t + kChordStep);
    }
    m_Length = sum;
    return sum;
}

bool CQV_BezierCurve::PointAtLength(double& tOut, bool fromEnd, double length)
{
    Pt a, b, c, d;
    Ordered(*this, fromEnd, a, b, c, d);
    double sum = 0.0;
    Pt prev = a;
    double prevT = 0.0;
    double t = kChordStep;
    for (int i = 0; i < kChords; ++i) {
        const double u = 1.0 - t;
        // Bernstein form written relative to the start, so coinciding points stay exact.
        const double b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        const Pt p(a.x + b1 * (b.x - a.x) + b2 * (c.x - a.x) + b3 * (d.x - a.x),
                   a.y + b1 * (b.y - a.y) + b2 * (c.y - a.y) + b3 * (d.y - a.y));
        const double w = Chord(prev, p);
        sum += w;
        if (sum > length) {
            // A zero chord can only overshoot with a negative length: stay at its start.
            tOut = (w > 0.0) ? prevT + (t - prevT) * (w - (sum - length)) / w : prevT;
            return true;
        }
        prevT = t;
        prev = p;
        t = std::min(1.0, t + kChordStep);
    }
    m_Length = sum;
    return false;
}

void CQV_BezierCurve::Split(CQV_BezierCurve& first, CQV_BezierCurve& second, double t) const
{
    const Pt q0 = Mix(m_P0, m_P1, t), q1 = Mix(m_P1, m_P2, t), q2 = Mix(m_P2, m_P3, t);
    const Pt r0 = Mix(q0, q1, t), r1 = Mix(q1, q2, t);
    const Pt s = Mix(r0, r1, t);
    const Pt p0 = m_P0, p3 = m_P3;  // first or second may be this curve
    first.m_P0 = p0; first.m_P1 = q0; first.m_P2 = r0; first.m_P3 = s;
    second.m_P0 = s; second.m_P1 = r1; second.m_P2 = q2; second.m_P3 = p3;
}

void CQV_BezierCurve::SplitInThree(CQV_BezierCurve& first, CQV_BezierCurve& middle,
                                   CQV_BezierCurve& last, double a, double b) const
{
    const CQV_BezierCurve source = *this;  // the outputs may alias this curve
    CQV_BezierCurve rest, head;
    source.Split(first, rest, a);
    source.Split(head, last, b);
    // b == 0 leaves nothing between the cuts; avoid dividing by it.
    const double ratio = (b != 0.0) ? a / b : 0.0;
    CQV_BezierCurve unused;
    head.Split(unused, middle, ratio);
}

namespace {

// Roots of a t^2 + b t + c in [0, 1] into out (at most two); their number.
int RootsInUnit(double a, double b, double c, double out[2])
{
    const double disc = b * b - 4 * a * c;
    if (disc < 0.0)
        return 0;
    int added = 0;
    auto take = [&](double t) {
        if (t >= 0.0 && t <= 1.0)
            out[added++] = t;
    };
    if (a == 0.0) {
        if (b != 0.0)
            take(-c / b);
        return added;
    }
    const double s = std::sqrt(disc);
    take((s - b) / (2 * a));
    if (disc != 0.0)
        take((-s - b) / (2 * a));
    return added;
}

}  // namespace

int CQV_BezierCurve::QuadraticRootsInUnit(std::vector<double>& roots, double a, double b, double c)
{
    double found[2];
    const int n = RootsInUnit(a, b, c, found);
    roots.insert(roots.end(), found, found + n);
    return n;
}

void CQV_BezierCurve::GetBounds(CQV_Rect<double>& out) const
{
    // Axis by axis: the end points, widened by the curve's turning points. A curve stays
    // within the hull of its four points, so when both control points lie between the end
    // points nothing needs solving. Every transform of a path measures every curve, so
    // this runs without allocating.
    auto extent = [](double p0, double p1, double p2, double p3, double& lo, double& hi) {
        lo = std::min(p0, p3);
        hi = std::max(p0, p3);
        if (p1 >= lo && p1 <= hi && p2 >= lo && p2 <= hi)
            return;
        double roots[2];
        const int n = RootsInUnit(3 * p3 - 9 * p2 + 9 * p1 - 3 * p0, 6 * p0 - 12 * p1 + 6 * p2, 3 * p1 - 3 * p0, roots);
        const double c1 = 3 * p1 - 3 * p0, c2 = 3 * p2 - 6 * p1 + 3 * p0, c3 = p3 - 3 * p2 + 3 * p1 - p0;
        for (int i = 0; i < n; ++i) {
            const double t = roots[i], t2 = t * t, t3 = t2 * t;
            const double v = p0 + t * c1 + t2 * c2 + t3 * c3;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    double minX, maxX, minY, maxY;
    extent(m_P0.x, m_P1.x, m_P2.x, m_P3.x, minX, maxX);
    extent(m_P0.y, m_P1.y, m_P2.y, m_P3.y, minY, maxY);
    out = CQV_Rect<double>(minX, minY, maxX, maxY);
}

bool CQV_BezierCurve::IsFlat(double tolerance) const
{
    if (Mivo_DistancePointToSegment(m_P1, m_P0, m_P3) > tolerance)
        return false;
    return Mivo_DistancePointToSegment(m_P2, m_P0, m_P3) <= tolerance;
}

void CQV_BezierCurve::Lerp(const Pt& p, const Pt& q, Pt& out, double t)
{
    out = Mix(p, q, t);
}

double CQV_BezierCurve::BernsteinValue(double c0, double c1, double c2, double c3, double t)
{
    return c0 + (3 * c1 - 3 * c0) * t + (-6 * c1 + 3 * c2 + 3 * c0) * t * t
         + (c3 - 3 * c2 + 3 * c1 - c0) * t * t * t;
}

double CQV_BezierCurve::DerivativeCoefA(double c0, double c1, double c2, double c3)
{
    return 9 * c1 + 3 * c3 - 9 * c2 - 3 * c0;
}

double CQV_BezierCurve::DerivativeCoefB(double c0, double c1, double c2)
{
    return 6 * c0 - 12 * c1 + 6 * c2;
}

double CQV_BezierCurve::DerivativeCoefC(double c0, double c1)
{
    return 3 * c1 - 3 * c0;
}

double CQV_BezierCurve::Discriminant(double a, double b, double c)
{
    return b * b - 4 * a * c;
}

bool CQV_BezierCurve::QuadraticRoot(bool plus, double a, double b, double c, double& root)
{
    const double disc = Discriminant(a, b, c);
    if (a == 0.0 || !(disc >= 0.0))
        return false;
    const double s = std::sqrt(disc);
    root = ((plus ? s : -s) - b) / (2 * a);
    return true;
}

// ---- Queries that need root finding ----

int CQV_BezierCurve::IntersectLine(const Pt& a, const Pt& b, std::vector<Pt>& points,
                                   std::vector<double>& params) const
{
    points.clear();
    params.clear();
    points.reserve(3);
    params.reserve(3);
    const Pt c3(-m_P0.x + 3 * m_P1.x - 3 * m_P2.x + m_P3.x, -m_P0.y + 3 * m_P1.y - 3 * m_P2.y + m_P3.y);
    const Pt c2(3 * m_P0.x - 6 * m_P1.x + 3 * m_P2.x, 3 * m_P0.y - 6 * m_P1.y + 3 * m_P2.y);
    const Pt c1(3 * m_P1.x - 3 * m_P0.x, 3 * m_P1.y - 3 * m_P0.y);
    const Pt n(a.y - b.y, b.x - a.x);
    const double c = a.x * b.y - b.x * a.y;
    std::vector<double> coeffs = {Mivo_VecDot(n, m_P0) + c, Mivo_VecDot(n, c1),
                                  Mivo_VecDot(n, c2), Mivo_VecDot(n, c3)};
    std::vector<double> roots;
    roots.reserve(3);
    Mivo_PolySolve(coeffs, roots);

    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    for (double t : roots) {
        if (!(t >= 0.0 && t <= 1.0))
            continue;
        const Pt p = Casteljau(m_P0, m_P1, m_P2, m_P3, t);
        bool accept;
        if (a.x == b.x)
            accept = p.y >= minY && p.y <= maxY;
        else if (a.y == b.y)
            accept = p.x >= minX && p.x <= maxX;
        else
            accept = p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
        if (accept) {
            params.push_back(t);
            points.push_back(p);
        }
    }
    return static_cast<int>(points.size());
}

void CQV_BezierCurve::NearestPoint(const Pt& p, Pt& out, double* t) const
{
    out = Mivo_NearestPointOnBezier(m_P0, m_P1, m_P2, m_P3, p, t);
}

double CQV_BezierCurve::NewtonStep(double x, double y, double t) const
{
    Pt q;
    PointAt(q, false, t);
    const Pt v[4] = {m_P0, m_P1, m_P2, m_P3};
    Pt q1[3], q2[2];
    for (int i = 0; i < 3; ++i)
        q1[i] = Pt(3 * (v[i + 1].x - v[i].x), 3 * (v[i + 1].y - v[i].y));
    for (int i = 0; i < 2; ++i)
        q2[i] = Pt(2 * (q1[i + 1].x - q1[i].x), 2 * (q1[i + 1].y - q1[i].y));
    const Pt d1 = Mivo_BezierEvaluate(2, q1, t);
    const Pt d2 = Mivo_BezierEvaluate(1, q2, t);
    const Pt diff(q.x - x, q.y - y);
    const double numerator = Mivo_VecDot(diff, d1);
    const double denominator = Mivo_VecDot(d1, d1) + Mivo_VecDot(diff, d2);
    if (denominator == 0.0)
        return t;
    const double next = t - numerator / denominator;
    // A vanishing denominator must not hand an infinite parameter to the fitter.
    return std::isfinite(next) ? next : t;
}
