/*
 * Covers a point sequence with pieces from left to right, each starting where the last one ended
 * and growing while the tolerance allows. FitPoints proposes run lengths, Try accepts or refuses
 * one, and Refit recomputes the accepted run after a refusal. Both get end derivatives from Solve,
 * a least-squares solve at fixed parameters, then let Improve move the parameters and solve once
 * more. The helpers read the points through m_pInput, set just while FitPoints runs, and share
 * member work arrays, so one fitter serves one call at a time.
 */
#include "app/geometry/QV_CurveFitter.h"

#include <cmath>

#include "app/geometry/CQV_BezierCurve.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

using Pt = CQV_Point<double>;

constexpr int kInitialCapacity = 2000;
// Longest run of points one piece may cover.
constexpr int kMaxRunPoints = 8192;

Pt Add(const Pt& a, const Pt& b) { return Pt(a.x + b.x, a.y + b.y); }
Pt Sub(const Pt& a, const Pt& b) { return Pt(a.x - b.x, a.y - b.y); }
Pt Mul(const Pt& a, double s) { return Pt(a.x * s, a.y * s); }
double Dot(const Pt& a, const Pt& b) { return a.x * b.x + a.y * b.y; }
double Norm2(const Pt& a) { return Dot(a, a); }

// Slope and Bend leave out the constant factors 3 and 6, and Reparametrise puts them back in its
// Newton step, so they must change together.
struct Cubic {
    Pt p0, p1, p2, p3;
    // The cubic from p0 to p3 whose derivatives at the ends are d0 and d3.
    static Cubic FromEnds(const Pt& p0, const Pt& p3, const Pt& d0, const Pt& d3)
    {
        return {p0, Add(p0, Mul(d0, 1.0 / 3.0)), Sub(p3, Mul(d3, 1.0 / 3.0)), p3};
    }
    Pt At(double t) const
    {
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        return Pt(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y);
    }
    // First derivative divided by 3.
    Pt Slope(double t) const
    {
        const double u = 1 - t;
        return Add(Add(Mul(Sub(p1, p0), u * u), Mul(Sub(p2, p1), 2 * t * u)), Mul(Sub(p3, p2), t * t));
    }
    // Second derivative divided by 6.
    Pt Bend(double t) const
    {
        const double u = 1 - t;
        return Add(Mul(Add(Sub(p2, Mul(p1, 2)), p0), u), Mul(Add(Sub(p3, Mul(p2, 2)), p1), t));
    }
};

}  // namespace

QV_CURVE_FITTER::QV_CURVE_FITTER()
{
    for (std::vector<double>* a : {&m_RefitT, &m_RefitResidual, &m_RefitX, &m_RefitY, &m_RefitChord})
        a->resize(kInitialCapacity);
}

QV_CURVE_FITTER::~QV_CURVE_FITTER() = default;

bool QV_CURVE_FITTER::FitPoints(const std::vector<Pt>& points, double tolerance, std::vector<QV_FIT_SEGMENT>& out)
{
    out.clear();
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return false;
    m_pInput = &points;
    m_Tolerance = tolerance;
    // Running chord length from the first point: every run's chord lengths and
    // parameters come from it without being recomputed as the run grows.
    m_Cumulative.assign(static_cast<size_t>(n), 0.0);
    for (int k = 1; k < n; ++k)
        m_Cumulative[k] = m_Cumulative[k - 1] + std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);

    int s = 0;
    while (s < n - 1) {
        int i = s + 1;
        Fit2 current;
        m_nRunStart = s;
        // Steps of 64 repeat while they fit, then halve down to 1. If runs from s = 0 fit up to
        // index 100 and no further, i goes 1, 65, 97, 99, 100, with refused tries between.
        for (int e = 64; e >= 1; e /= 2) {
            for (;;) {
                // Each try reads the whole run: capping the run keeps the fit linear in
                // the number of points (a long run just ends in more pieces).
                if (i + e >= n || i + e - s + 1 > kMaxRunPoints)
                    break;
                Fit2 candidate;
                if (Try(s, i + e - s + 1, candidate)) {
                    i += e;
                    current = candidate;
                    continue;
                }
                // current still describes the run up to i; Refit computes it again with chord
                // lengths summed afresh and the unweighted error. A run stopped by the bound above
                // skips this and keeps the fit from Try.
                Refit(s, i - s + 1, current);
                break;
            }
        }
        m_nRunLength = i - s + 1;
        QV_FIT_SEGMENT seg;
        seg.end = points[i];
        // Two points have no interior to fit, so the piece stays a line; a longer run also becomes
        // one when IsFlat accepts its cubic.
        if (m_nRunLength > 2) {
            const Pt& start = points[s];
            seg.c1 = Add(start, Mul(current.d0, 1.0 / 3.0));
            seg.c2 = Sub(points[i], Mul(current.d3, 1.0 / 3.0));
            const CQV_BezierCurve curve(start, seg.c1, seg.c2, seg.end);
            seg.bCurve = !curve.IsFlat(0.01);
        }
        if (!seg.bCurve)
            seg.c1 = seg.c2 = Pt();
        out.push_back(seg);
        s = i;
    }
    m_pInput = nullptr;
    return true;
}

bool QV_CURVE_FITTER::Try(int start, int count, Fit2& fit)
{
    const std::vector<Pt>& q = *m_pInput;
    fit = Fit2();
    // Too few points, or almost no length below, are accepted with zero derivatives, which put
    // both control points on the ends.
    if (count < 3)
        return true;
    const double total = m_Cumulative[start + count - 1] - m_Cumulative[start];
    if (total < 1e-4)
        return true;
    // Tests the size of the whole input, not of this run. For (0,0), (3,3), (6,0) the derivatives
    // are (3,3) and (3,-3), giving control points (1,1) and (5,1).
    if (q.size() == 3) {
        fit.d0 = Sub(q[start + 1], q[start]);
        fit.d3 = Sub(q[start + count - 1], q[start + 1]);
        return true;
    }
    if (m_TryT.size() < static_cast<size_t>(count))
        m_TryT.resize(2 * static_cast<size_t>(count) + 1);
    if (m_TryChord.size() < static_cast<size_t>(count))
        m_TryChord.resize(2 * static_cast<size_t>(count) + 1);
    double* t = m_TryT.data();
    double* chord = m_TryChord.data();
    t[0] = 0.0;
    chord[0] = 0.0;
    for (int k = 1; k < count; ++k) {
        chord[k] = m_Cumulative[start + k] - m_Cumulative[start + k - 1];
        t[k] = (m_Cumulative[start + k] - m_Cumulative[start]) / total;
    }
    if (!Solve(t, start, count, fit))
        return false;
    const double error = Error(fit, t, chord, total, start, count, true);
    // Error returns squared distances, so the tolerance is squared too. From 21 points on it is a
    // plain sum: 19 interior points each 0.1 off give 0.19, which passes a tolerance of 0.5 (0.25)
    // but not one of 0.4 (0.16).
    if (error >= m_Tolerance * m_Tolerance)
        return false;
    Improve(fit, t, chord, total, start, count, error, true);
    return true;
}

void QV_CURVE_FITTER::Improve(Fit2& fit, double* t, const double* chord, double total, int start, int count,
                              double error, bool weighted) const
{
    // Changes t in place, so the caller must have measured error before this call. If the second
    // solve is singular, the first fit stands.
    Reparametrise(fit, t, start, count);
    Fit2 second;
    if (Solve(t, start, count, second)) {
        // The first fit's curve measured at the improved parameters decides.
        const double error2 = Error(fit, t, chord, total, start, count, weighted);
        if (error2 < error + 1e-5)
            fit = second;
    }
}

void QV_CURVE_FITTER::Refit(int start, int count, Fit2& fit)
{
    const std::vector<Pt>& q = *m_pInput;
    if (count <= 2)
        return;
    if (count == 3) {
        fit.d0 = Sub(q[start + 1], q[start]);
        fit.d3 = Sub(q[start + 2], q[start + 1]);
        return;
    }
    if (m_RefitT.size() < static_cast<size_t>(count)) {
        const size_t capacity = static_cast<size_t>(count) + 1000;
        for (std::vector<double>* a : {&m_RefitT, &m_RefitResidual, &m_RefitX, &m_RefitY, &m_RefitChord})
            a->resize(capacity);
    }
    double* t = m_RefitT.data();
    double* chord = m_RefitChord.data();
    t[0] = 0.0;
    chord[0] = 0.0;
    for (int k = 1; k < count; ++k) {
        m_RefitX[k] = q[start + k].x;
        m_RefitY[k] = q[start + k].y;
        chord[k] = std::hypot(q[start + k].x - q[start + k - 1].x, q[start + k].y - q[start + k - 1].y);
        t[k] = t[k - 1] + chord[k];
    }
    const double total = t[count - 1];
    if (total < 1e-5) {
        fit = Fit2();
        return;
    }
    for (int k = 1; k < count; ++k)
        t[k] /= total;
    if (!Solve(t, start, count, fit))
        return;
    const double error = Error(fit, t, chord, total, start, count, false);
    Improve(fit, t, chord, total, start, count, error, false);
}

bool QV_CURVE_FITTER::Solve(const double* t, int start, int count, Fit2& fit) const
{
    const std::vector<Pt>& q = *m_pInput;
    const Pt& q0 = q[start];
    const Pt& q3 = q[start + count - 1];
    double a11 = 0, a12 = 0, a22 = 0;
    for (int k = 1; k < count - 1; ++k) {
        const double u = 1 - t[k];
        const double b1 = 3 * t[k] * u * u, b2 = 3 * t[k] * t[k] * u;
        a11 += b1 * b1;
        a12 += b1 * b2;
        a22 += b2 * b2;
    }
    const double det = a11 * a22 - a12 * a12;
    // One interior point gives a11*a22 = a12*a12, so a run of three points ends here. Two at t =
    // 1/3 and 2/3 give 20/81, 20/81 and 16/81, a determinant of about 0.022.
    if (std::fabs(det) < 1e-6) {
        fit = Fit2();
        return false;
    }
    double m[9];
    Mivo_MatrixSet(m, a11, a12, 0, a12, a22, 0, 0, 0, 1);
    if (!Mivo_MatrixInvert(m)) {
        fit = Fit2();
        return false;
    }
    double rx1 = 0, rx2 = 0, ry1 = 0, ry2 = 0;
    for (int k = 1; k < count - 1; ++k) {
        const double u = 1 - t[k];
        const double b1 = 3 * t[k] * u * u, b2 = 3 * t[k] * t[k] * u;
        const double e0 = u * u * u, e3 = t[k] * t[k] * t[k];
        // What remains of the point once the fixed end points' share is taken off must come from
        // the two inner control points.
        const double rx = q[start + k].x - e0 * q0.x - e3 * q3.x;
        const double ry = q[start + k].y - e0 * q0.y - e3 * q3.y;
        rx1 += rx * b1;
        rx2 += rx * b2;
        ry1 += ry * b1;
        ry2 += ry * b2;
    }
    // Row vector times the inverse.
    const Pt c1(rx1 * m[0] + rx2 * m[3], ry1 * m[0] + ry2 * m[3]);
    const Pt c2(rx1 * m[1] + rx2 * m[4], ry1 * m[1] + ry2 * m[4]);
    fit.d0 = Mul(Sub(c1, q0), 3);
    fit.d3 = Mul(Sub(q3, c2), 3);
    return true;
}

double QV_CURVE_FITTER::Error(const Fit2& fit, const double* t, const double* chord, double total, int start,
                              int count, bool weighted) const
{
    const std::vector<Pt>& q = *m_pInput;
    const Cubic c = Cubic::FromEnds(q[start], q[start + count - 1], fit.d0, fit.d3);
    double sum = 0;
    if (count >= 21) {
        for (int k = 1; k < count - 1; ++k)
            sum += Norm2(Sub(c.At(t[k]), q[start + k]));
        return sum;
    }
    double previous = 0;
    for (int k = 1; k < count - 1; ++k) {
        const double e2 = Norm2(Sub(c.At(t[k]), q[start + k]));
        const Pt mid = Mul(Add(q[start + k - 1], q[start + k]), 0.5);
        const double em = Norm2(Sub(c.At(0.5 * (t[k - 1] + t[k])), mid));
        // Mean of three squared distances: at both ends of the chord, and at its midpoint against
        // the curve halfway in parameter. Weighting by chord and dividing by total makes a length
        // average; Refit leaves the weight out and compares the result just with another
        // unweighted one.
        double term = (previous + e2 + em) * 0.3333;
        if (weighted)
            term *= chord[k];
        sum += term;
        previous = e2;
    }
    return sum / total;
}

void QV_CURVE_FITTER::Reparametrise(const Fit2& fit, double* t, int start, int count) const
{
    const std::vector<Pt>& q = *m_pInput;
    const Cubic c = Cubic::FromEnds(q[start], q[start + count - 1], fit.d0, fit.d3);
    for (int k = 1; k < count - 1; ++k) {
        const Pt d = Sub(q[start + k], c.At(t[k]));
        const Pt v = c.Slope(t[k]);
        const Pt w = c.Bend(t[k]);
        // Newton step on the squared distance from point to curve. With C' = 3v and C'' = 6w its
        // first derivative is -6 d.v and its second 18 v.v - 12 d.w, so t moves by 6 d.v / den. A
        // denominator near 0 leaves t as it is.
        const double den = 18 * Norm2(v) - 12 * Dot(d, w);
        if (std::fabs(den) > 1e-7)
            t[k] += 6 * Dot(d, v) / den;
        // Parameters must not run backwards along the points; t[0] is 0, so this also keeps them
        // from going negative.
        if (t[k] < t[k - 1])
            t[k] = t[k - 1];
    }
}
