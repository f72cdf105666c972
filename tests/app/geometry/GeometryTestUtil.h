#pragma once
// Shared helpers of the geometry tests: independent dense-sampling references.

#include <cmath>
#include <string>

#include "app/geometry/CQV_BezierCurve.h"

namespace geomtest {

using Pt = CQV_Point<double>;

// Plain Bernstein evaluation, independent of the class under test.
inline Pt Bernstein(const CQV_BezierCurve& c, double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return Pt(b0 * c.m_P0.x + b1 * c.m_P1.x + b2 * c.m_P2.x + b3 * c.m_P3.x,
              b0 * c.m_P0.y + b1 * c.m_P1.y + b2 * c.m_P2.y + b3 * c.m_P3.y);
}

inline double Dist(const Pt& a, const Pt& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Arc length of [t0, t1] by many small chords.
inline double DenseLength(const CQV_BezierCurve& c, double t0 = 0, double t1 = 1, int n = 20000)
{
    double sum = 0;
    Pt prev = Bernstein(c, t0);
    for (int i = 1; i <= n; ++i) {
        const Pt p = Bernstein(c, t0 + (t1 - t0) * i / n);
        sum += Dist(prev, p);
        prev = p;
    }
    return sum;
}

// Nearest sample of the curve to p over a fine grid.
inline double DenseNearestDistance(const CQV_BezierCurve& c, const Pt& p, int n = 200000)
{
    double best = 1e300;
    for (int i = 0; i <= n; ++i)
        best = std::fmin(best, Dist(p, Bernstein(c, double(i) / n)));
    return best;
}

struct NamedCurve {
    std::string name;
    CQV_BezierCurve curve;
};

// Quarter circle of radius 100 about the origin, from (100, 0) to (0, 100).
inline CQV_BezierCurve QuarterCircle(double r = 100)
{
    const double k = 0.5522847498 * r;
    return CQV_BezierCurve(Pt(r, 0), Pt(r, k), Pt(k, r), Pt(0, r));
}

inline std::vector<NamedCurve> SampleCurves()
{
    return {
        {"quarter circle", QuarterCircle()},
        {"S curve", CQV_BezierCurve(Pt(0, 0), Pt(100, 0), Pt(0, 100), Pt(100, 100))},
        {"loop", CQV_BezierCurve(Pt(0, 0), Pt(200, 100), Pt(-100, 100), Pt(100, 0))},
        {"straight", CQV_BezierCurve(Pt(0, 0), Pt(10, 10), Pt(20, 20), Pt(30, 30))},
        {"cusp-like", CQV_BezierCurve(Pt(0, 0), Pt(50, 80), Pt(50, 80), Pt(100, 0))},
    };
}

}  // namespace geomtest
