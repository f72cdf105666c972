/*
 * Finds the point of a cubic Bézier nearest to a given point, and solves polynomials of degree 1
 * to 3. For the nearest point, the condition that the offset is perpendicular to the tangent
 * becomes a fifth-degree Bézier polynomial, whose roots are isolated by repeated halving and then
 * compared with both curve ends. The polynomial solver is separate: it trims the coefficients,
 * then picks a closed formula by how many remain. Nothing is shared between calls except
 * constants.
 */
#include "app/geometry/Mivo_BezierRoots.h"

#include <algorithm>
#include <cmath>

namespace {

using Pt = CQV_Point<double>;

// Sizes the stack arrays of the subdivision and the root search, so a larger degree has to be
// turned away before they are used.
constexpr int kMaxDegree = 5;
// Recursion limit of the root search; half-widths of 2^-64 are below double precision.
constexpr int kMaxDepth = 64;
const double kFlatEpsilon = std::ldexp(1.0, -(kMaxDepth + 1));

// cubic root of any sign, through pow as the solver has always done it
double CubeRoot(double x)
{
    // pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
    // first: -8 becomes -pow(8, 1/3), about -2.
    return x >= 0.0 ? std::pow(x, 0.3333333333333333) : -std::pow(-x, 0.3333333333333333);
}

double DistSq(const Pt& a, const Pt& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// De Casteljau's scheme: each row of v blends neighbours of the row before, and the last single
// entry is the curve point. The first entries of the rows form the left half's polygon, the last
// entries the right half's. The points are copied first, so left or right may be the same array as
// points. For the line (0, 0), (1, 2) at 0.5, both halves share (0.5, 1).
CQV_Point<double> Mivo_BezierSubdivide(const Pt* points, int degree, double t, Pt* left, Pt* right)
{
    if (degree < 0 || degree > kMaxDegree)
        return Pt();
    Pt v[kMaxDegree + 1][kMaxDegree + 1];
    for (int j = 0; j <= degree; ++j)
        v[0][j] = points[j];
    for (int r = 1; r <= degree; ++r)
        for (int j = 0; j <= degree - r; ++j)
            v[r][j] = Pt((1.0 - t) * v[r - 1][j].x + t * v[r - 1][j + 1].x,
                         (1.0 - t) * v[r - 1][j].y + t * v[r - 1][j + 1].y);
    if (left)
        for (int j = 0; j <= degree; ++j)
            left[j] = v[j][0];
    if (right)
        for (int j = 0; j <= degree; ++j)
            right[j] = v[degree - j][j];
    return v[degree][0];
}

CQV_Point<double> Mivo_BezierEvaluate(int degree, const Pt* points, double t)
{
    if (degree < 0 || degree > 3)
        return Pt();
    return Mivo_BezierSubdivide(points, degree, t, nullptr, nullptr);
}

std::array<CQV_Point<double>, 6> Mivo_BezierToDistancePolynomial(const Pt& p, const Pt* v)
{
    // Factors for multiplying Bernstein polynomials of degree 2 and 3: C(2,j) * C(3,i) / C(5,i+j).
    // For j = 1, i = 1 that is 2 * 3 / 10 = 0.6.
    static const double z[3][4] = {
        {1.0, 0.6, 0.3, 0.1},
        {0.4, 0.6, 0.6, 0.4},
        {0.1, 0.3, 0.6, 1.0},
    };
    Pt c[4], d[3];
    for (int i = 0; i < 4; ++i)
        c[i] = Pt(v[i].x - p.x, v[i].y - p.y);
    for (int j = 0; j < 3; ++j)
        d[j] = Pt(3.0 * (v[j + 1].x - v[j].x), 3.0 * (v[j + 1].y - v[j].y));
    double cd[3][4];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            cd[j][i] = Mivo_VecDot(d[j], c[i]);
    std::array<Pt, 6> w;
    for (int k = 0; k <= 5; ++k) {
        // Evenly spaced x values make x equal to the curve parameter, so a root's x can be used
        // directly as t.
        w[k] = Pt(k / 5.0, 0.0);
        // The bounds keep both i within 0 to 3 and j = k - i within 0 to 2; k = 4 takes i = 2 and
        // 3 only.
        for (int i = std::max(0, k - 2); i <= std::min(k, 3); ++i) {
            const int j = k - i;
            w[k].y += cd[j][i] * z[j][i];
        }
    }
    return w;
}

// A Bézier polynomial has no more crossings than its control values have sign changes, which lets
// the root search drop an interval with none. The values 1, -2, 0, 3, -1, -1 give 3.
int Mivo_BezierCrossingCount(const Pt* w, int degree)
{
    int changes = 0;
    bool neg = w[0].y < 0.0;
    for (int i = 1; i <= degree; ++i) {
        const bool n = w[i].y < 0.0;
        if (n != neg)
            ++changes;
        neg = n;
    }
    return changes;
}

double Mivo_BezierXIntercept(const Pt* w, int degree)
{
    const double xn = w[degree].x - w[0].x;
    const double yn = w[degree].y - w[0].y;
    // A single sign change means the ends differ, so yn is not 0; a flat zero
    // polygon has its crossing anywhere, take the start.
    if (yn == 0.0)
        return w[0].x;
    // From (0, 1) to (1, -3), xn = 1 and yn = -4, so the crossing is at 1 / 4 = 0.25.
    return (xn * w[0].y - yn * w[0].x) / -yn;
}

// Measures how far the inner control points stray to either side of the chord, then where the two
// parallels through those extremes cross y = 0. The gap between these crossings bounds the error
// of using the chord's own crossing. With ends (0, 1), (1, -1) and an inner point (0.5, 0.1), the
// parallels cross at 0.55 and 0.5, far too wide to accept.
bool Mivo_BezierControlPolygonFlat(const Pt* w, int degree)
{
    const double a = w[0].y - w[degree].y;
    const double b = w[degree].x - w[0].x;
    const double c = w[0].x * w[degree].y - w[degree].x * w[0].y;
    double above = 0.0, below = 0.0;
    for (int i = 1; i < degree; ++i) {
        const double value = a * w[i].x + b * w[i].y + c;
        if (value > above)
            above = value;
        else if (value < below)
            below = value;
    }
    if (a == 0.0)
        return false;  // a level chord cannot carry a single crossing; keep subdividing
    const double i1 = (c - above) / -a;
    const double i2 = (c - below) / -a;
    return std::fabs(i1 - i2) < kFlatEpsilon;
}

// Callers start at depth 0 and provide room for degree values. Subdivision carries x along with y,
// so roots found in a half are already positions in the whole interval, and taking the left half
// first keeps them in ascending order.
int Mivo_BezierFindRoots(const Pt* w, int degree, double* roots, int depth)
{
    if (degree < 1 || degree > kMaxDegree)
        return 0;
    const int changes = Mivo_BezierCrossingCount(w, degree);
    if (changes == 0)
        return 0;
    // Past the depth limit the interval is far below double precision: one root
    // stands for whatever is left, so a touching root cannot recurse without end.
    if (depth >= kMaxDepth) {
        roots[0] = (w[0].x + w[degree].x) / 2.0;
        return 1;
    }
    if (changes == 1 && Mivo_BezierControlPolygonFlat(w, degree)) {
        roots[0] = Mivo_BezierXIntercept(w, degree);
        return 1;
    }
    Pt left[kMaxDegree + 1], right[kMaxDegree + 1];
    Mivo_BezierSubdivide(w, degree, 0.5, left, right);
    double leftRoots[kMaxDegree + 1], rightRoots[kMaxDegree + 1];
    const int nl = Mivo_BezierFindRoots(left, degree, leftRoots, depth + 1);
    const int nr = Mivo_BezierFindRoots(right, degree, rightRoots, depth + 1);
    // The halves together never change sign more often than the whole; the cap only
    // guards the caller's array against rounding at the shared point.
    int n = 0;
    for (int i = 0; i < nl && n < degree; ++i)
        roots[n++] = leftRoots[i];
    for (int i = 0; i < nr && n < degree; ++i)
        roots[n++] = rightRoots[i];
    return n;
}

CQV_Point<double> Mivo_NearestPointOnBezier(Pt v0, Pt v1, Pt v2, Pt v3, const Pt& p, double* tOut)
{
    const Pt v[4] = {v0, v1, v2, v3};
    const std::array<Pt, 6> w = Mivo_BezierToDistancePolynomial(p, v);
    double candidates[kMaxDegree + 1];
    const int n = Mivo_BezierFindRoots(w.data(), 5, candidates, 0);

    // The minimum lies at an end or at a root, so the search starts from t = 0 and tests the far
    // end last; it works even with no roots. For a straight cubic from (0, 0) to (3, 0) and p =
    // (5, 0), the end wins with 4 against 25. Ties keep the earlier candidate.
    double t = 0.0;
    double dist = DistSq(p, v[0]);
    for (int i = 0; i < n; ++i) {
        const Pt q = Mivo_BezierSubdivide(v, 3, candidates[i], nullptr, nullptr);
        const double dc = DistSq(p, q);
        if (dc < dist) {
            t = candidates[i];
            dist = dc;
        }
    }
    if (DistSq(p, v[3]) < dist)
        t = 1.0;
    if (tOut)
        *tOut = t;
    return Mivo_BezierSubdivide(v, 3, t, nullptr, nullptr);
}

void Mivo_PolyTrim(std::vector<double>& coeffs)
{
    // The tolerance is absolute, not relative to the other coefficients. {-2, 1, 1e-12} shrinks to
    // {-2, 1} and is solved as linear; an all-zero vector ends up empty.
    while (!coeffs.empty() && std::fabs(coeffs.back()) <= 1e-8)
        coeffs.pop_back();
}

int Mivo_PolySolveLinear(const std::vector<double>& c, std::vector<double>& roots)
{
    roots.clear();
    if (c.size() == 2 && c[1] != 0.0)
        roots.push_back(-c[0] / c[1]);
    return static_cast<int>(roots.size());
}

int Mivo_PolySolveQuadratic(const std::vector<double>& c, std::vector<double>& roots)
{
    roots.clear();
    if (c.size() != 3 || c[2] == 0.0)
        return 0;
    // Divided by the leading coefficient: {6, -5, 1} gives p = -5, q = 6, d = 1 and the roots 3
    // and 2. A double root is reported once.
    const double p = c[1] / c[2];
    const double q = c[0] / c[2];
    const double d = p * p - 4 * q;
    if (d > 0.0) {
        const double s = std::sqrt(d);
        roots.push_back((s - p) / 2);
        roots.push_back((-p - s) / 2);
    } else if (d == 0.0) {
        roots.push_back(-p / 2);
    }
    return static_cast<int>(roots.size());
}

int Mivo_PolySolveCubic(const std::vector<double>& c, std::vector<double>& roots)
{
    roots.clear();
    if (c.size() != 4 || c[3] == 0.0)
        return 0;
    // Substituting x = y - A / 3 removes the square term and leaves y^3 + p*y + q = 0; each root
    // is shifted back by s.
    const double A = c[2] / c[3], B = c[1] / c[3], C = c[0] / c[3];
    const double s = A / 3;
    const double p = (3 * B - A * A) / 3;
    const double q = (2 * A * A * A - 9 * A * B + 27 * C) / 27;
    double D = p * p * p / 27 + q * q / 4;
    // Near-zero values are snapped to 0 so that rounding does not decide between one root and
    // three when roots coincide.
    if (std::fabs(D) <= 1e-8)
        D = 0.0;
    if (D > 0.0) {
        const double sd = std::sqrt(D);
        roots.push_back(CubeRoot(-q / 2 + sd) + CubeRoot(-q / 2 - sd) - s);
    } else if (D < 0.0) {
        // D < 0 requires p < 0, so the square root is real. {-6, 11, -6, 1} gives the roots in the
        // order 3, 1, 2, so callers must not expect them sorted.
        const double r = std::sqrt(-p / 3);
        const double phi = std::atan2(std::sqrt(-D), -q / 2) / 3;
        const double cs = std::cos(phi), sn = std::sin(phi);
        roots.push_back(2 * r * cs - s);
        roots.push_back(-r * (cs + 1.7320508075688772 * sn) - s);
        roots.push_back(-r * (cs - 1.7320508075688772 * sn) - s);
    } else if (D == 0.0) {
        // One simple and one double root: {2, -3, 0, 1} gives u = -1 and the roots -2 and 1. For a
        // triple root u is 0 and the same value is listed twice.
        const double u = CubeRoot(-q / 2);
        roots.push_back(2 * u - s);
        roots.push_back(-u - s);
    }
    return static_cast<int>(roots.size());
}

int Mivo_PolySolve(std::vector<double>& coeffs, std::vector<double>& roots)
{
    // Trims the caller's vector in place, so its size afterwards is the true degree plus one. A
    // constant or empty polynomial falls to the default case.
    Mivo_PolyTrim(coeffs);
    switch (coeffs.size()) {
    case 2:
        return Mivo_PolySolveLinear(coeffs, roots);
    case 3:
        return Mivo_PolySolveQuadratic(coeffs, roots);
    case 4:
        return Mivo_PolySolveCubic(coeffs, roots);
    default:
        // No quartic solver: report no roots rather than stale ones.
        roots.clear();
        return 0;
    }
}

double Mivo_VecSquaredLength(const Pt& p)
{
    return p.x * p.x + p.y * p.y;
}

void Mivo_VecSub(const Pt& p, const Pt& q, Pt& out)
{
    // The result is built before the assignment, so out may be p or q.
    out = Pt(p.x - q.x, p.y - q.y);
}

double Mivo_VecDot(const Pt& p, const Pt& q)
{
    return p.x * q.x + p.y * q.y;
}

void Mivo_VecScale(Pt& out, const Pt& p, double s)
{
    out = Pt(s * p.x, s * p.y);
}
