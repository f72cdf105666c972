// Curve fitting of traced outlines: straight runs, optimal polygon, vertex
// adjustment, corner detection and curve optimisation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/trace/CQV_TraceBitmap4.h"

namespace {

using TB = CQV_TraceBitmap4;
using IP = TB::POINT_TYPE;
using DP = TB::DPOINT_TYPE;

// The helpers below run for every point of every fit: inlined even in a debug build,
// where each call and each copy of its arguments was a large part of a trace's time.
#define QV_FIT_INLINE __attribute__((always_inline)) inline
QV_FIT_INLINE int64_t FitMod(int64_t a, int64_t n) { return a >= n ? a % n : a >= 0 ? a : n - 1 - (-1 - a) % n; }
QV_FIT_INLINE int64_t FitFloorDiv(int64_t a, int64_t n) { return a >= 0 ? a / n : -1 - (-1 - a) / n; }
template <typename T> QV_FIT_INLINE int FitSign(T v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
QV_FIT_INLINE bool FitCyclic(int64_t a, int64_t b, int64_t c) { return a <= c ? (a <= b && b < c) : (a <= b || b < c); }
QV_FIT_INLINE int64_t FitXprod(const IP& p, const IP& q) { return p.x * q.y - p.y * q.x; }
QV_FIT_INLINE double FitDpara(const DP& p0, const DP& p1, const DP& p2) { return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y); }
QV_FIT_INLINE double FitCprod(const DP& p0, const DP& p1, const DP& p2, const DP& p3) { return (p1.x - p0.x) * (p3.y - p2.y) - (p3.x - p2.x) * (p1.y - p0.y); }
QV_FIT_INLINE double FitIprod(const DP& p0, const DP& p1, const DP& p2) { return (p1.x - p0.x) * (p2.x - p0.x) + (p1.y - p0.y) * (p2.y - p0.y); }
QV_FIT_INLINE double FitIprod1(const DP& p0, const DP& p1, const DP& p2, const DP& p3) { return (p1.x - p0.x) * (p3.x - p2.x) + (p1.y - p0.y) * (p3.y - p2.y); }
QV_FIT_INLINE double FitDdist(const DP& p, const DP& q) { return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y)); }
QV_FIT_INLINE DP FitInterval(double l, const DP& a, const DP& b) { return {a.x + l * (b.x - a.x), a.y + l * (b.y - a.y)}; }
QV_FIT_INLINE DP FitBezier(double t, const DP& p0, const DP& p1, const DP& p2, const DP& p3)
{
    const double s = 1 - t;
    return {s * s * s * p0.x + 3 * (s * s * t) * p1.x + 3 * (t * t * s) * p2.x + t * t * t * p3.x,
            s * s * s * p0.y + 3 * (s * s * t) * p1.y + 3 * (t * t * s) * p2.y + t * t * t * p3.y};
}
QV_FIT_INLINE double FitDdenom(const DP& p0, const DP& p2)
{
    const double rx = -FitSign(p2.y - p0.y), ry = FitSign(p2.x - p0.x);
    return ry * (p2.x - p0.x) - rx * (p2.y - p0.y);
}
using Quad = double[3][3];

struct Fit {
    TB::PRIVATE_PATH_TYPE& pp;
    int n;

    void CalcSums()
    {
        pp.x0 = static_cast<int>(pp.pt[0].x);
        pp.y0 = static_cast<int>(pp.pt[0].y);
        pp.sums.assign(n + 1, TB::SUMS_TYPE{});
        const IP* const pt = pp.pt.data();
        TB::SUMS_TYPE* const sums = pp.sums.data();
        for (int i = 0; i < n; ++i) {
            // Widened products keep the sums exact for any picture size.
            const int64_t x = pt[i].x - pp.x0, y = pt[i].y - pp.y0;
            auto& s = sums[i + 1];
            const auto& p = sums[i];
            s.x = p.x + x;
            s.y = p.y + y;
            s.x2 = p.x2 + static_cast<double>(x * x);
            s.xy = p.xy + static_cast<double>(x * y);
            s.y2 = p.y2 + static_cast<double>(y * y);
        }
    }

    void CalcLon()
    {
        // Plain pointers: a debug build checks and calls for every element a vector gives.
        const IP* const pt = pp.pt.data();
        std::vector<int64_t> ncStore(n), pivkStore(n);
        int64_t* const nc = ncStore.data();
        int64_t* const pivk = pivkStore.data();
        int64_t k = 0;
        for (int64_t i = n - 1; i >= 0; --i) {
            if (pt[i].x != pt[k].x && pt[i].y != pt[k].y) k = i + 1;
            nc[i] = k;
        }
        pp.lon.assign(n, 0);
        for (int64_t i = n - 1; i >= 0; --i) {
            int ct[4] = {0, 0, 0, 0};
            const int64_t i1 = FitMod(i + 1, n);
            int dir = (3 + 3 * FitSign(pt[i1].x - pt[i].x) + FitSign(pt[i1].y - pt[i].y)) / 2;
            ct[dir]++;
            IP c0{0, 0}, c1{0, 0};
            k = nc[i];
            int64_t k1 = i;
            bool done = false;
            for (;;) {
                dir = (3 + 3 * FitSign(pt[k].x - pt[k1].x) + FitSign(pt[k].y - pt[k1].y)) / 2;
                ct[dir]++;
                if (ct[0] && ct[1] && ct[2] && ct[3]) {
                    pivk[i] = k1;
                    done = true;
                    break;
                }
                IP cur{pt[k].x - pt[i].x, pt[k].y - pt[i].y};
                if (FitXprod(c0, cur) < 0 || FitXprod(c1, cur) > 0) break;
                if (std::llabs(cur.x) <= 1 && std::llabs(cur.y) <= 1) {
                } else {
                    IP off{cur.x + ((cur.y >= 0 && (cur.y > 0 || cur.x < 0)) ? 1 : -1),
                           cur.y + ((cur.x <= 0 && (cur.x < 0 || cur.y < 0)) ? 1 : -1)};
                    if (FitXprod(c0, off) >= 0) c0 = off;
                    off = {cur.x + ((cur.y <= 0 && (cur.y < 0 || cur.x < 0)) ? 1 : -1),
                           cur.y + ((cur.x >= 0 && (cur.x > 0 || cur.y < 0)) ? 1 : -1)};
                    if (FitXprod(c1, off) <= 0) c1 = off;
                }
                k1 = k;
                k = nc[k1];
                if (!FitCyclic(k, i, k1)) break;
            }
            if (done) continue;
            IP dk{FitSign(pt[k].x - pt[k1].x), FitSign(pt[k].y - pt[k1].y)};
            IP cur{pt[k1].x - pt[i].x, pt[k1].y - pt[i].y};
            const int64_t a = FitXprod(c0, cur), b = FitXprod(c0, dk), c = FitXprod(c1, cur), d = FitXprod(c1, dk);
            int64_t j = 10000000;
            if (b < 0) j = FitFloorDiv(a, -b);
            if (d > 0) j = std::min(j, FitFloorDiv(-c, d));
            pivk[i] = FitMod(k1 + j, n);
        }
        int* const lon = pp.lon.data();
        int64_t j = pivk[n - 1];
        lon[n - 1] = static_cast<int>(j);
        for (int64_t i = n - 2; i >= 0; --i) {
            if (FitCyclic(i + 1, pivk[i], j)) j = pivk[i];
            lon[i] = static_cast<int>(j);
        }
        for (int64_t i = n - 1; FitCyclic(FitMod(i + 1, n), j, lon[i]); --i) lon[i] = static_cast<int>(j);
    }

    // Sums over points i..j (j may wrap once), as the two fits use them.
    void Range(int64_t i, int64_t j, int64_t r, TB::SUMS_TYPE& s, double& k) const
    {
        const TB::SUMS_TYPE* const S = pp.sums.data();
        s.x = S[j + 1].x - S[i].x + r * S[n].x;
        s.y = S[j + 1].y - S[i].y + r * S[n].y;
        s.x2 = S[j + 1].x2 - S[i].x2 + r * S[n].x2;
        s.xy = S[j + 1].xy - S[i].xy + r * S[n].xy;
        s.y2 = S[j + 1].y2 - S[i].y2 + r * S[n].y2;
        k = static_cast<double>(j + 1 - i + r * n);
    }

    double Penalty3(int64_t i, int64_t j) const
    {
        int64_t r = 0;
        if (j >= n) {
            j -= n;
            r = 1;
        }
        TB::SUMS_TYPE s;
        double k;
        Range(i, j, r, s, k);
        const IP* const pt = pp.pt.data();
        const double px = (pt[i].x + pt[j].x) / 2.0 - pt[0].x, py = (pt[i].y + pt[j].y) / 2.0 - pt[0].y;
        const double ey = static_cast<double>(pt[j].x - pt[i].x), ex = -static_cast<double>(pt[j].y - pt[i].y);
        const double a = (s.x2 - 2 * s.x * px) / k + px * px;
        const double b = (s.xy - s.x * py - s.y * px) / k + px * py;
        const double c = (s.y2 - 2 * s.y * py) / k + py * py;
        return std::sqrt(std::max(0.0, ex * ex * a + 2 * ex * ey * b + ey * ey * c));
    }

    void BestPolygon()
    {
        std::vector<int64_t> clip0Store(n), clip1Store(n + 1), seg0Store(n + 1), seg1Store(n + 1), prevStore(n + 1);
        std::vector<double> penStore(n + 1);
        int64_t* const clip0 = clip0Store.data();
        int64_t* const clip1 = clip1Store.data();
        int64_t* const seg0 = seg0Store.data();
        int64_t* const seg1 = seg1Store.data();
        int64_t* const prev = prevStore.data();
        double* const pen = penStore.data();
        const int* const lon = pp.lon.data();
        for (int64_t i = 0; i < n; ++i) {
            int64_t c = FitMod(lon[FitMod(i - 1, n)] - 1, n);
            if (c == i) c = FitMod(i + 1, n);
            clip0[i] = c < i ? n : c;
        }
        int64_t j = 1;
        for (int64_t i = 0; i < n; ++i)
            while (j <= clip0[i]) clip1[j++] = i;
        int64_t i = 0;
        for (j = 0; i < n; ++j) {
            seg0[j] = i;
            i = clip0[i];
        }
        seg0[j] = n;
        const int64_t m = j;
        i = n;
        for (j = m; j > 0; --j) {
            seg1[j] = i;
            i = clip1[i];
        }
        seg1[0] = 0;
        pen[0] = 0;
        for (j = 1; j <= m; ++j) {
            for (i = seg1[j]; i <= seg0[j]; ++i) {
                double best = -1;
                for (int64_t k = seg0[j - 1]; k >= clip1[i]; --k) {
                    const double p = Penalty3(k, i) + pen[k];
                    if (best < 0 || p < best) {
                        prev[i] = k;
                        best = p;
                    }
                }
                pen[i] = best;
            }
        }
        pp.m = static_cast<int>(m);
        pp.po.assign(m, 0);
        int* const po = pp.po.data();
        for (i = n, j = m - 1; i > 0; --j) {
            i = prev[i];
            po[j] = static_cast<int>(i);
        }
    }

    void PointSlope(int64_t i, int64_t j, DP& ctr, DP& dir) const
    {
        int64_t r = 0;
        while (j >= n) { j -= n; ++r; }
        while (i >= n) { i -= n; --r; }
        while (j < 0) { j += n; --r; }
        while (i < 0) { i += n; ++r; }
        TB::SUMS_TYPE s;
        double k;
        Range(i, j, r, s, k);
        ctr = {s.x / k, s.y / k};
        double a = (s.x2 - s.x * s.x / k) / k, b = (s.xy - s.x * s.y / k) / k, c = (s.y2 - s.y * s.y / k) / k;
        const double lambda = (a + c + std::sqrt((a - c) * (a - c) + 4 * b * b)) / 2;
        a -= lambda;
        c -= lambda;
        double l;
        if (std::fabs(a) >= std::fabs(c)) {
            l = std::sqrt(a * a + b * b);
            if (l != 0) dir = {-b / l, a / l};
        } else {
            l = std::sqrt(c * c + b * b);
            if (l != 0) dir = {-c / l, b / l};
        }
        if (l == 0) dir = {0, 0};
    }

    void AdjustVertices()
    {
        const int m = pp.m;
        TB::InitPrivateCurve(pp.curve, m);
        std::vector<DP> ctrStore(m), dirStore(m);
        std::vector<double> qStore(static_cast<size_t>(m) * 9);
        DP* const ctr = ctrStore.data();
        DP* const dir = dirStore.data();
        double* const q = qStore.data();  // a 3x3 form for each vertex, row by row
        const int* const po = pp.po.data();
        const IP* const pt = pp.pt.data();
        DP* const vertex = pp.curve.vertex.data();
        for (int i = 0; i < m; ++i) {
            const int64_t j = FitMod(po[FitMod(i + 1, m)] - po[i], n) + po[i];
            PointSlope(po[i], j, ctr[i], dir[i]);
        }
        for (int i = 0; i < m; ++i) {
            const double d = dir[i].x * dir[i].x + dir[i].y * dir[i].y;
            for (int l = 0; l < 9; ++l) q[9 * i + l] = 0;
            if (d == 0) continue;
            const double v[3] = {dir[i].y, -dir[i].x, -dir[i].x * ctr[i].y - dir[i].y * ctr[i].x};
            // v[2] = -v[1] ctr.y - v[0] ctr.x
            const double v2 = -v[1] * ctr[i].y - v[0] * ctr[i].x;
            const double vv[3] = {v[0], v[1], v2};
            for (int l = 0; l < 3; ++l)
                for (int k = 0; k < 3; ++k) q[9 * i + 3 * l + k] = vv[l] * vv[k] / d;
        }
        for (int i = 0; i < m; ++i) {
            const DP s{static_cast<double>(pt[po[i]].x - pp.x0), static_cast<double>(pt[po[i]].y - pp.y0)};
            const int64_t jm = FitMod(i - 1, m);
            Quad Q;
            for (int l = 0; l < 3; ++l)
                for (int k = 0; k < 3; ++k) Q[l][k] = q[9 * jm + 3 * l + k] + q[9 * i + 3 * l + k];
            DP w;
            for (;;) {
                const double det = Q[0][0] * Q[1][1] - Q[0][1] * Q[1][0];
                if (det != 0) {
                    w = {(-Q[0][2] * Q[1][1] + Q[1][2] * Q[0][1]) / det, (Q[0][2] * Q[1][0] - Q[1][2] * Q[0][0]) / det};
                    break;
                }
                double v[3];
                if (Q[0][0] > Q[1][1]) {
                    v[0] = -Q[0][1];
                    v[1] = Q[0][0];
                } else if (Q[1][1] != 0) {
                    v[0] = -Q[1][1];
                    v[1] = Q[1][0];
                } else {
                    v[0] = 1;
                    v[1] = 0;
                }
                const double d = v[0] * v[0] + v[1] * v[1];
                v[2] = -v[1] * s.y - v[0] * s.x;
                for (int l = 0; l < 3; ++l)
                    for (int k = 0; k < 3; ++k) Q[l][k] += v[l] * v[k] / d;
            }
            if (std::fabs(w.x - s.x) <= 0.5 && std::fabs(w.y - s.y) <= 0.5) {
                vertex[i] = {w.x + pp.x0, w.y + pp.y0};
                continue;
            }
            double best = TB::QuadForm(Q, s);
            DP xy = s;
            if (Q[0][0] != 0) {
                for (int z = 0; z < 2; ++z) {
                    w.y = s.y - 0.5 + z;
                    w.x = -(Q[0][1] * w.y + Q[0][2]) / Q[0][0];
                    const double cand = TB::QuadForm(Q, w);
                    if (std::fabs(w.x - s.x) <= 0.5 && cand < best) {
                        best = cand;
                        xy = w;
                    }
                }
            }
            if (Q[1][1] != 0) {
                for (int z = 0; z < 2; ++z) {
                    w.x = s.x - 0.5 + z;
                    w.y = -(Q[1][0] * w.x + Q[1][2]) / Q[1][1];
                    const double cand = TB::QuadForm(Q, w);
                    if (std::fabs(w.y - s.y) <= 0.5 && cand < best) {
                        best = cand;
                        xy = w;
                    }
                }
            }
            for (int l = 0; l < 2; ++l)
                for (int k = 0; k < 2; ++k) {
                    w = {s.x - 0.5 + l, s.y - 0.5 + k};
                    const double cand = TB::QuadForm(Q, w);
                    if (cand < best) {
                        best = cand;
                        xy = w;
                    }
                }
            vertex[i] = {xy.x + pp.x0, xy.y + pp.y0};
        }
    }
};

}  // namespace

void CQV_TraceBitmap4::Smooth(PRIVATE_CURVE_TYPE& curve, int sign, double alphamax)
{
    const int m = curve.n;
    DP* const vertex = curve.vertex.data();
    DP* const c = curve.c.data();
    int* const tag = curve.tag.data();
    double* const alpha0 = curve.alpha0.data();
    double* const alphas = curve.alpha.data();
    double* const beta = curve.beta.data();
    if (sign == '-' && m > 1)
        for (int i = 0, j = m - 1; i < j; ++i, --j) std::swap(vertex[i], vertex[j]);
    for (int i = 0; i < m; ++i) {
        const int j = static_cast<int>(FitMod(i + 1, m)), k = static_cast<int>(FitMod(i + 2, m));
        const DP p4 = FitInterval(0.5, vertex[k], vertex[j]);
        const double denom = FitDdenom(vertex[i], vertex[k]);
        double alpha;
        if (denom != 0.0) {
            double dd = FitDpara(vertex[i], vertex[j], vertex[k]) / denom;
            dd = std::fabs(dd);
            alpha = dd > 1 ? (1 - 1.0 / dd) : 0;
            alpha = alpha / 0.75;
        } else {
            alpha = 4.0 / 3.0;
        }
        alpha0[j] = alpha;
        if (alpha > alphamax) {
            tag[j] = 2;
            c[3 * j + 1] = vertex[j];
            c[3 * j + 2] = p4;
        } else {
            alpha = std::clamp(alpha, 0.55, 1.0);
            tag[j] = 1;
            c[3 * j] = FitInterval(0.5 + 0.5 * alpha, vertex[i], vertex[j]);
            c[3 * j + 1] = FitInterval(0.5 + 0.5 * alpha, vertex[k], vertex[j]);
            c[3 * j + 2] = p4;
        }
        alphas[j] = alpha;
        beta[j] = 0.5;
    }
    curve.alphacurve = 1;
}

namespace {

int OptiPenalty(const TB::PRIVATE_CURVE_TYPE& curve, int i, int j, TB::OPTI_TYPE& res, double opttolerance,
                const std::vector<int>& convc, const std::vector<double>& areac)
{
    const int m = curve.n;
    if (i == j) return 1;
    // Plain pointers: a debug build calls for every element a vector gives.
    const DP* const vertex = curve.vertex.data();
    const DP* const cp = curve.c.data();
    const int* const convv = convc.data();
    const int i1 = static_cast<int>(FitMod(i + 1, m));
    const int conv = convv[i1];
    if (conv == 0) return 1;
    const double d = FitDdist(vertex[i], vertex[i1]);
    for (int k = i1; k != j;) {
        const int k1 = static_cast<int>(FitMod(k + 1, m)), k2 = static_cast<int>(FitMod(k + 2, m));
        if (convv[k1] != conv) return 1;
        if (FitSign(FitCprod(vertex[i], vertex[i1], vertex[k1], vertex[k2])) != conv) return 1;
        if (FitIprod1(vertex[i], vertex[i1], vertex[k1], vertex[k2]) <
            d * FitDdist(vertex[k1], vertex[k2]) * -0.999847695156)
            return 1;
        k = k1;
    }
    const DP p0 = curve.C(static_cast<int>(FitMod(i, m)), 2), p1 = vertex[FitMod(i + 1, m)];
    const DP p2 = vertex[FitMod(j, m)], p3 = curve.C(static_cast<int>(FitMod(j, m)), 2);
    double area = areac[j] - areac[i] - FitDpara(vertex[0], cp[3 * i + 2], cp[3 * j + 2]) / 2;
    if (i >= j) area += areac[m];
    const double A1 = FitDpara(p0, p1, p2), A2 = FitDpara(p0, p1, p3), A3 = FitDpara(p0, p2, p3);
    const double A4 = A1 + A3 - A2;
    if (A2 == A1) return 1;
    const double t = A3 / (A3 - A4), s = A2 / (A2 - A1), A = A2 * t / 2.0;
    if (A == 0.0) return 1;
    const double R = area / A;
    const double alpha = 2 - std::sqrt(4 - R / 0.3);
    res.c[0] = FitInterval(t * alpha, p0, p1);
    res.c[1] = FitInterval(s * alpha, p3, p2);
    res.alpha = alpha;
    res.t = t;
    res.s = s;
    res.pen = 0;
    for (int k = static_cast<int>(FitMod(i + 1, m)); k != j;) {
        const int k1 = static_cast<int>(FitMod(k + 1, m));
        const double tt = TB::Tangent(p0, res.c[0], res.c[1], p3, vertex[k], vertex[k1]);
        if (tt < -0.5) return 1;
        const DP pt = FitBezier(tt, p0, res.c[0], res.c[1], p3);
        const double dd = FitDdist(vertex[k], vertex[k1]);
        if (dd == 0.0) return 1;
        const double d1 = FitDpara(vertex[k], vertex[k1], pt) / dd;
        if (std::fabs(d1) > opttolerance) return 1;
        if (FitIprod(vertex[k], vertex[k1], pt) < 0 || FitIprod(vertex[k1], vertex[k], pt) < 0)
            return 1;
        res.pen += d1 * d1;
        k = k1;
    }
    for (int k = i; k != j;) {
        const int k1 = static_cast<int>(FitMod(k + 1, m));
        const double tt = TB::Tangent(p0, res.c[0], res.c[1], p3, cp[3 * k + 2], cp[3 * k1 + 2]);
        if (tt < -0.5) return 1;
        const DP pt = FitBezier(tt, p0, res.c[0], res.c[1], p3);
        const double dd = FitDdist(cp[3 * k + 2], cp[3 * k1 + 2]);
        if (dd == 0.0) return 1;
        double d1 = FitDpara(cp[3 * k + 2], cp[3 * k1 + 2], pt) / dd;
        double d2 = FitDpara(cp[3 * k + 2], cp[3 * k1 + 2], vertex[k1]) / dd;
        d2 *= 0.75 * curve.alpha.data()[k1];
        if (d2 < 0) {
            d1 = -d1;
            d2 = -d2;
        }
        if (d1 < d2 - opttolerance) return 1;
        if (d1 < d2) res.pen += (d1 - d2) * (d1 - d2);
        k = k1;
    }
    return 0;
}

void OptiCurve(TB::PRIVATE_PATH_TYPE& pp, double opttolerance)
{
    const TB::PRIVATE_CURVE_TYPE& curve = pp.curve;
    const int m = curve.n;
    std::vector<int> pt(m + 1), len(m + 1), convc(m);
    std::vector<double> pen(m + 1), areac(m + 1), s(m + 1), t(m + 1);
    std::vector<TB::OPTI_TYPE> opt(m + 1);
    for (int i = 0; i < m; ++i) {
        convc[i] = curve.tag[i] == 1 ? FitSign(FitDpara(curve.vertex[FitMod(i - 1, m)], curve.vertex[i],
                                                        curve.vertex[FitMod(i + 1, m)]))
                                     : 0;
    }
    double area = 0.0;
    areac[0] = 0.0;
    const DP p0 = curve.vertex[0];
    for (int i = 0; i < m; ++i) {
        const int i1 = static_cast<int>(FitMod(i + 1, m));
        if (curve.tag[i1] == 1) {
            const double alpha = curve.alpha[i1];
            area += 0.3 * alpha * (4 - alpha) * FitDpara(curve.C(i, 2), curve.vertex[i1], curve.C(i1, 2)) / 2;
            area += FitDpara(p0, curve.C(i, 2), curve.C(i1, 2)) / 2;
        }
        areac[i + 1] = area;
    }
    pt[0] = -1;
    pen[0] = 0;
    len[0] = 0;
    TB::OPTI_TYPE o;
    {
        int* const ptv = pt.data();
        int* const lenv = len.data();
        double* const penv = pen.data();
        TB::OPTI_TYPE* const optv = opt.data();
        for (int j = 1; j <= m; ++j) {
            ptv[j] = j - 1;
            penv[j] = penv[j - 1];
            lenv[j] = lenv[j - 1] + 1;
            for (int i = j - 2; i >= 0; --i) {
                if (OptiPenalty(curve, i, static_cast<int>(FitMod(j, m)), o, opttolerance, convc, areac)) break;
                if (lenv[j] > lenv[i] + 1 || (lenv[j] == lenv[i] + 1 && penv[j] > penv[i] + o.pen)) {
                    ptv[j] = i;
                    penv[j] = penv[i] + o.pen;
                    lenv[j] = lenv[i] + 1;
                    optv[j] = o;
                }
            }
        }
    }
    const int om = len[m];
    TB::InitPrivateCurve(pp.ocurve, om);
    TB::PRIVATE_CURVE_TYPE& oc = pp.ocurve;
    int j = m;
    for (int i = om - 1; i >= 0; --i) {
        const int jm = static_cast<int>(FitMod(j, m));
        if (pt[j] == j - 1) {
            oc.tag[i] = curve.tag[jm];
            for (int c = 0; c < 3; ++c) oc.C(i, c) = curve.C(jm, c);
            oc.vertex[i] = curve.vertex[jm];
            oc.alpha[i] = curve.alpha[jm];
            oc.alpha0[i] = curve.alpha0[jm];
            oc.beta[i] = curve.beta[jm];
            s[i] = t[i] = 1.0;
        } else {
            oc.tag[i] = 1;
            oc.C(i, 0) = opt[j].c[0];
            oc.C(i, 1) = opt[j].c[1];
            oc.C(i, 2) = curve.C(jm, 2);
            oc.vertex[i] = FitInterval(opt[j].s, curve.C(jm, 2), curve.vertex[jm]);
            oc.alpha[i] = oc.alpha0[i] = opt[j].alpha;
            s[i] = opt[j].s;
            t[i] = opt[j].t;
        }
        j = pt[j];
    }
    for (int i = 0; i < om; ++i) oc.beta[i] = s[i] / (s[i] + t[FitMod(i + 1, om)]);
    oc.alphacurve = 1;
}

// The fitting steps up to the polygon's curve, which no setting changes.
void FitPolygon(TB::PRIVATE_PATH_TYPE& pp)
{
    pp.len = static_cast<int>(pp.pt.size());
    Fit fit{pp, pp.len};
    fit.CalcSums();
    fit.CalcLon();
    fit.BestPolygon();
    fit.AdjustVertices();
}

// The steps after it, by the settings' corners and optimisation, leaving the final
// curve in fcurve.
void FinishFit(TB::PRIVATE_PATH_TYPE& pp, int sign, const CQV_TraceBitmapSettings& settings)
{
    TB::Smooth(pp.curve, sign, settings.fCornerThreshold);
    if (settings.bOptimizeCurves) {
        OptiCurve(pp, settings.fCurveTolerance);
        pp.fcurve = &pp.ocurve;
    } else {
        pp.fcurve = &pp.curve;
    }
}

// Every fitting step on one outline, leaving the final curve in fcurve.
void FitOutline(TB::PRIVATE_PATH_TYPE& pp, int sign, const CQV_TraceBitmapSettings& settings)
{
    FitPolygon(pp);
    FinishFit(pp, sign, settings);
}

// The outline of the same pixels drawn k times larger: every corner moves k
// times as far from the origin and every unit step becomes k unit steps.
std::vector<IP> EnlargedOutline(const std::vector<IP>& pt, int k)
{
    const size_t n = pt.size();
    std::vector<IP> out(n * k);
    const IP* const from = pt.data();
    IP* at = out.data();
    for (size_t i = 0; i < n; ++i) {
        const IP a = from[i], b = from[(i + 1) % n];
        for (int s = 0; s < k; ++s) *at++ = {a.x * k + (b.x - a.x) * s, a.y * k + (b.y - a.y) * s};
    }
    return out;
}

void ScaleCurve(TB::PRIVATE_CURVE_TYPE& curve, double f)
{
    for (DP& p : curve.c) p = {p.x * f, p.y * f};
    for (DP& p : curve.vertex) p = {p.x * f, p.y * f};
}

// Where a closed polygon crosses the centre line of a pixel row: (row, x), ordered by
// row, then x. Plain data, so that the C library can sort it.
struct Crossing {
    int64_t first;
    double second;
    bool operator<(const Crossing& o) const { return first < o.first || (first == o.first && second < o.second); }
};
static_assert(std::is_trivially_copyable_v<Crossing>);
// Counted first, then written through plain pointers: a debug build calls for every
// element a vector is given, and this runs for every fit tried on thin ink.
void AddCrossings(const std::vector<DP>& poly, std::vector<Crossing>& out)
{
    const DP* const pts = poly.data();
    const size_t n = poly.size();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const DP a = pts[i], b = pts[(i + 1) % n];
        if (a.y == b.y) continue;
        const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        for (auto r = static_cast<int64_t>(std::ceil(lo - 0.5)); r + 0.5 < hi; ++r) ++count;
    }
    const size_t first = out.size();
    out.resize(first + count);
    Crossing* at = out.data() + first;
    for (size_t i = 0; i < n; ++i) {
        const DP a = pts[i], b = pts[(i + 1) % n];
        if (a.y == b.y) continue;
        const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        for (auto r = static_cast<int64_t>(std::ceil(lo - 0.5)); r + 0.5 < hi; ++r) {
            const double yc = r + 0.5;
            *at++ = {r, a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y)};
        }
    }
}

// The crossings of a closed polygon with the pixel rows' centre lines, sorted by row
// and x: each row's run of them, taken in pairs, gives its spans inside (even-odd).
using CROSSINGS = std::vector<Crossing>;
void RowCrossings(const std::vector<DP>& poly, CROSSINGS& cross)
{
    cross.clear();
    AddCrossings(poly, cross);
    // The C library's sort gives the same order (equal pairs are alike), without a
    // debug build's call for every comparison and move.
    std::qsort(cross.data(), cross.size(), sizeof(cross[0]), [](const void* l, const void* r) {
        const Crossing& a = *static_cast<const Crossing*>(l);
        const Crossing& b = *static_cast<const Crossing*>(r);
        return a < b ? -1 : b < a ? 1 : 0;
    });
}

// The centres of a row a polygon holds, as sorted x of whole pixels, from the row's
// crossings [first, last): with a positive margin those that far inside its spans,
// with a negative one those that near them.
void RowCentres(const Crossing* first, const Crossing* last, double margin,
                std::vector<int64_t>& out)
{
    // Counted, then written through a plain pointer, as the crossings are.
    size_t count = 0;
    for (const Crossing* span = first; span != last && span + 1 != last; span += 2)
        for (auto c = static_cast<int64_t>(std::ceil(span[0].second + margin - 0.5));
             static_cast<double>(c) + 0.5 <= span[1].second - margin; ++c)
            ++count;
    out.resize(count);
    int64_t* const centres = out.data();
    size_t n = 0;
    for (; first != last && first + 1 != last; first += 2)
        for (auto c = static_cast<int64_t>(std::ceil(first[0].second + margin - 0.5));
             static_cast<double>(c) + 0.5 <= first[1].second - margin; ++c)
            centres[n++] = c;
    // Spans widened by the margin can overlap; those kept apart come sorted already.
    bool sorted = true;
    for (size_t i = 1; sorted && i < n; ++i) sorted = !(centres[i] < centres[i - 1]);
    if (!sorted) std::sort(centres, centres + n);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (kept == 0 || centres[kept - 1] != centres[i]) centres[kept++] = centres[i];
    out.resize(kept);
}

// The end of the run of crossings of the row at first.
const Crossing* RowEnd(const Crossing* first, const Crossing* last)
{
    const int64_t row = first->first;
    while (first != last && first->first == row) ++first;
    return first;
}

// How many of the sorted a are not among the sorted b.
int64_t CountNotIn(const std::vector<int64_t>& a, const std::vector<int64_t>& b)
{
    const int64_t* const av = a.data();
    const int64_t* const bv = b.data();
    const size_t an = a.size(), bn = b.size();
    int64_t n = 0;
    size_t j = 0;
    for (size_t i = 0; i < an; ++i) {
        const int64_t v = av[i];
        while (j < bn && bv[j] < v) ++j;
        if (j == bn || bv[j] != v) ++n;
    }
    return n;
}

// The pixel centres a pixel outline holds, by row: the same for every fit tried on it.
using ROW_CENTRES = std::vector<std::pair<int64_t, std::vector<int64_t>>>;
ROW_CENTRES OutlineCentres(const std::vector<IP>& pt)
{
    std::vector<DP> outline(pt.size());
    const IP* const from = pt.data();
    DP* const to = outline.data();
    for (size_t i = 0; i < pt.size(); ++i) to[i] = {static_cast<double>(from[i].x), static_cast<double>(from[i].y)};
    CROSSINGS cross;
    RowCrossings(outline, cross);
    ROW_CENTRES rows;
    const auto* const end = cross.data() + cross.size();
    for (const auto* at = cross.data(); at != end;) {
        const auto* next = RowEnd(at, end);
        rows.emplace_back(at->first, std::vector<int64_t>());
        RowCentres(at, next, 0.0, rows.back().second);
        at = next;
    }
    return rows;
}

// Pixel centres inside exactly one of the pixel outline and its fitted curve. A centre
// less than 0.45 pixel from the curve counts as missed either way: drawn back without
// smoothing (cairo's fill among them), a curve that close to a centre gives or takes
// that pixel depending on how the drawing program flattens and rounds it.
int64_t InkMismatch(const ROW_CENTRES& a, const TB::CURVE_TYPE& curve)
{
    constexpr double kMargin = 0.45;
    std::vector<DP> drawn;
    const int n = curve.n;
    // Plain pointers to the curve's points and the drawn ones, as for the crossings.
    const DP* const cp = curve.c.data();
    const int* const tag = curve.tag.data();
    // Each curve flattened into steps by its length, each corner two points.
    auto steps = [cp](int i, DP last) {
        const DP c0 = cp[3 * i], c1 = cp[3 * i + 1], e = cp[3 * i + 2];
        const double len = FitDdist(last, c0) + FitDdist(c0, c1) + FitDdist(c1, e);
        return std::clamp(static_cast<int>(std::ceil(len * 8)), 4, 256);
    };
    if (n > 0) {
        size_t points = 0;
        DP last = cp[3 * (n - 1) + 2];
        for (int i = 0; i < n; ++i) {
            points += tag[i] == 1 ? static_cast<size_t>(steps(i, last)) : 2;
            last = cp[3 * i + 2];
        }
        drawn.resize(points);
        DP* at = drawn.data();
        last = cp[3 * (n - 1) + 2];
        for (int i = 0; i < n; ++i) {
            if (tag[i] == 1) {
                const DP c0 = cp[3 * i], c1 = cp[3 * i + 1], e = cp[3 * i + 2];
                const int count = steps(i, last);
                for (int s = 1; s <= count; ++s) *at++ = FitBezier(static_cast<double>(s) / count, last, c0, c1, e);
            } else {
                *at++ = cp[3 * i + 1];
                *at++ = cp[3 * i + 2];
            }
            last = cp[3 * i + 2];
        }
    }
    CROSSINGS cross;
    RowCrossings(drawn, cross);
    int64_t count = 0;
    std::vector<int64_t> inner, outer;
    static const std::vector<int64_t> kNone;
    size_t i = 0;
    const auto* const end = cross.data() + cross.size();
    const auto* at = cross.data();
    while (i < a.size() || at != end) {
        const int64_t row = at == end || (i < a.size() && a[i].first <= at->first) ? a[i].first : at->first;
        inner.clear();
        outer.clear();
        const std::vector<int64_t>& ink = i < a.size() && a[i].first == row ? a[i++].second : kNone;
        if (at != end && at->first == row) {
            const auto* next = RowEnd(at, end);
            RowCentres(at, next, kMargin, inner);
            RowCentres(at, next, -kMargin, outer);
            at = next;
        }
        // Ink the curve does not surely hold, and blank it may draw.
        count += CountNotIn(ink, inner) + CountNotIn(outer, ink);
    }
    return count;
}

// The ink an outline bounds: an outer outline's pixels less its holes', with the steps of
// all of their outlines; a hole's is its outer outline's. A one-pixel ring is two outlines
// around large areas, whose ink is only the band between them.
struct OUTLINE_INK {
    int64_t pixels = 0;
    int64_t sides = 0;
};

// The smoothing reads every polygon side of a pixel or so as a step in a
// diagonal and rounds it away, so hairlines and the strokes of small lettering
// come back as slivers. An outline of thin ink whose curve misses more than 3 % of
// that ink is fitted again as if drawn two, three and four times as large, then with
// corners kept at its own size and those three, and takes the fit that misses fewest,
// when it misses fewer; one that misses none ends the search.
void RefitThinOutline(TB::PRIVATE_PATH_TYPE& pp, int sign, const OUTLINE_INK& ink, const CQV_TraceBitmapSettings& settings)
{
    // On average ten pixels thick or more (the ink over half its outlines' length):
    // neither a hairline part nor rounded corners can cost much of it.
    if (ink.sides * 5 <= ink.pixels) return;
    const ROW_CENTRES inkCentres = OutlineCentres(pp.pt);
    int64_t best = InkMismatch(inkCentres, *pp.fcurve);
    if (best * 100 <= ink.pixels * 3) return;
    CQV_TraceBitmapSettings cornered = settings;
    cornered.fCornerThreshold = 0.0;
    struct Trial {
        int k;
        const CQV_TraceBitmapSettings* settings;
    };
    const Trial trials[] = {{2, &settings}, {3, &settings}, {4, &settings},
                            {1, &cornered}, {2, &cornered}, {3, &cornered}, {4, &cornered}};
    // Each size's polygon serves both its trials: only the smoothing after it differs.
    TB::PRIVATE_PATH_TYPE polygons[5];
    for (const Trial& t : trials) {
        if (best == 0) break;
        TB::PRIVATE_PATH_TYPE& polygon = polygons[t.k];
        if (polygon.pt.empty()) {
            polygon.pt = EnlargedOutline(pp.pt, t.k);
            FitPolygon(polygon);
        }
        // The cornered trial comes last of its size: its polygon is not needed again. The
        // steps after the polygon read and write only its curves, so the other trial copies
        // the curve alone, not the enlarged outline, its sums and its straight runs.
        TB::PRIVATE_PATH_TYPE fine;
        if (t.settings == &cornered)
            fine = std::move(polygon);
        else
            fine.curve = polygon.curve;
        FinishFit(fine, sign, *t.settings);
        ScaleCurve(fine.curve, 1.0 / t.k);
        ScaleCurve(fine.ocurve, 1.0 / t.k);
        const int64_t missed = InkMismatch(inkCentres, *fine.fcurve);
        if (missed >= best) continue;
        best = missed;
        const bool optimised = fine.fcurve == &fine.ocurve;
        pp.curve = std::move(fine.curve);
        pp.ocurve = std::move(fine.ocurve);
        pp.fcurve = optimised ? &pp.ocurve : &pp.curve;
    }
}

}  // namespace

int CQV_TraceBitmap4::ProcessPathList(PATH_TYPE* list, const CQV_TraceBitmapSettings& settings)
{
    std::unordered_map<const PATH_TYPE*, OUTLINE_INK> inks;
    for (PATH_TYPE* p = list; p; p = p->next) {
        if (p->sign != '+') continue;
        OUTLINE_INK ink{std::llabs(static_cast<int64_t>(p->area)), static_cast<int64_t>(p->priv->pt.size())};
        for (const PATH_TYPE* c = p->childlist; c; c = c->sibling) {
            ink.pixels -= std::llabs(static_cast<int64_t>(c->area));
            ink.sides += static_cast<int64_t>(c->priv->pt.size());
        }
        inks[p] = ink;
        for (const PATH_TYPE* c = p->childlist; c; c = c->sibling) inks[c] = ink;
    }
    for (PATH_TYPE* p = list; p; p = p->next) {
        if (IsCancelled()) return 1;
        PRIVATE_PATH_TYPE& pp = *p->priv;
        pp.len = static_cast<int>(pp.pt.size());
        if (pp.len == 0) continue;
        try {
            FitOutline(pp, p->sign, settings);
            const auto ink = inks.find(p);
            RefitThinOutline(pp, p->sign,
                             ink != inks.end() ? ink->second
                                               : OUTLINE_INK{std::llabs(static_cast<int64_t>(p->area)),
                                                             static_cast<int64_t>(pp.pt.size())},
                             settings);
        } catch (const std::bad_alloc&) {
            return 1;
        }
        CopyCurve(p->curve, *pp.fcurve);
    }
    return 0;
}

int CQV_TraceBitmap4::InitPrivateCurve(PRIVATE_CURVE_TYPE& c, int n)
{
    c.n = n;
    c.tag.assign(n, 0);
    c.c.assign(static_cast<size_t>(n) * 3, DPOINT_TYPE{});
    c.vertex.assign(n, DPOINT_TYPE{});
    c.alpha.assign(n, 0.0);
    c.alpha0.assign(n, 0.0);
    c.beta.assign(n, 0.0);
    c.alphacurve = 0;
    return 0;
}

void CQV_TraceBitmap4::FreePrivateCurve(PRIVATE_CURVE_TYPE& c)
{
    std::vector<int>().swap(c.tag);
    std::vector<DPOINT_TYPE>().swap(c.c);
    std::vector<DPOINT_TYPE>().swap(c.vertex);
    std::vector<double>().swap(c.alpha);
    std::vector<double>().swap(c.alpha0);
    std::vector<double>().swap(c.beta);
    c.n = 0;
}

// The outline's curve keeps copies of the arrays: it outlives the working curve
// in no caller, but owning its own copy costs one copy per outline and leaves
// nothing shared to release twice.
void CQV_TraceBitmap4::CopyCurve(CURVE_TYPE& target, const CURVE_TYPE& source)
{
    target.n = source.n;
    target.tag = source.tag;
    target.c = source.c;
}

double CQV_TraceBitmap4::QuadForm(const double Q[3][3], const DPOINT_TYPE& w)
{
    const double v[3] = {w.x, w.y, 1.0};
    double sum = 0.0;
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k) sum += v[l] * Q[l][k] * v[k];
    return sum;
}

double CQV_TraceBitmap4::Tangent(const DPOINT_TYPE& p0, const DPOINT_TYPE& p1, const DPOINT_TYPE& p2,
                                 const DPOINT_TYPE& p3, const DPOINT_TYPE& q0, const DPOINT_TYPE& q1)
{
    const double A = FitCprod(p0, p1, q0, q1), B = FitCprod(p1, p2, q0, q1), C = FitCprod(p2, p3, q0, q1);
    const double a = A - 2 * B + C, b = -2 * A + 2 * B, c = A;
    const double d = b * b - 4 * a * c;
    if (a == 0 || d < 0) return -1.0;
    const double s = std::sqrt(d);
    const double r1 = (-b + s) / (2 * a), r2 = (-b - s) / (2 * a);
    if (r1 >= 0 && r1 <= 1) return r1;
    if (r2 >= 0 && r2 <= 1) return r2;
    return -1.0;
}

void CQV_TraceBitmap4::CalcSums(PRIVATE_PATH_TYPE& path)
{
    path.len = static_cast<int>(path.pt.size());
    Fit{path, path.len}.CalcSums();
}

void CQV_TraceBitmap4::CalcLon(PRIVATE_PATH_TYPE& path)
{
    Fit{path, path.len}.CalcLon();
}

void CQV_TraceBitmap4::BestPolygon(PRIVATE_PATH_TYPE& path)
{
    Fit{path, path.len}.BestPolygon();
}

double CQV_TraceBitmap4::Penalty3(const PRIVATE_PATH_TYPE& path, int64_t i, int64_t j)
{
    return Fit{const_cast<PRIVATE_PATH_TYPE&>(path), path.len}.Penalty3(i, j);
}
