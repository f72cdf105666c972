/*
 * Evaluates a rational B-spline at a parameter and walks it as a series of sample points. A point
 * comes from finding the knot span, computing the basis values there and dividing the weighted sum
 * of control points by the sum of the weights. The iterator skips the search, since it already
 * knows which knot ends its interval. QV_NurbsIterStart checks the curve once; after that
 * QV_NurbsIterHasNext must come before each QV_NurbsIterNext, because it moves on to the next
 * interval and schedules the end point.
 */
#include "app/geometry/QV_NurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

using Pt = CQV_Point<double>;

// Degree, counts and values that the evaluation can rely on: finite sorted knots,
// finite points, one finite positive weight per point.
bool ValuesUsable(const QV_NURBS_CURVE& c)
{
    if (c.degree < 1 || c.points.size() < size_t(c.degree) + 1 || c.weights.size() != c.points.size())
        return false;
    for (size_t i = 0; i < c.knots.size(); ++i) {
        if (!std::isfinite(c.knots[i]) || (i > 0 && c.knots[i] < c.knots[i - 1]))
            return false;
    }
    for (const Pt& p : c.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    // A weight of 0 is refused here, so curves with zero or missing weights must go through
    // QV_NurbsNormalizeWeights first.
    for (double w : c.weights)
        if (!std::isfinite(w) || !(w > 0.0))
            return false;
    return true;
}

bool SpanInRange(const QV_NURBS_CURVE& c, size_t span)
{
    const size_t p = size_t(c.degree);
    return c.degree >= 0 && span >= p && span < c.points.size() && span + p < c.knots.size()
        && c.weights.size() == c.points.size();
}

}  // namespace

void QV_NurbsInit(QV_NURBS_CURVE& curve)
{
    curve = QV_NURBS_CURVE();
}

void QV_NurbsFree(QV_NURBS_CURVE& curve)
{
    curve.points.clear();
    curve.knots.clear();
    curve.weights.clear();
}

void QV_NurbsNormalizeWeights(QV_NURBS_CURVE& curve)
{
    if (curve.weights.empty())
        curve.weights.assign(curve.points.size(), 0.0);
    for (double& w : curve.weights)
        if (w == 0.0)
            w = 1.0;
}

std::vector<double> QV_NurbsBasis(const QV_NURBS_CURVE& c, size_t i, double u)
{
    // The loops below read knots from i + 1 - degree to i + degree; this keeps both indexes inside
    // the array and the unsigned subtraction from wrapping.
    if (c.degree < 0 || i + 1 < size_t(c.degree) || i + size_t(c.degree) >= c.knots.size())
        return {};
    const size_t p = size_t(c.degree);
    const std::vector<double>& U = c.knots;
    std::vector<double> n(p + 1, 0.0), left(p + 1, 0.0), right(p + 1, 0.0);
    n[0] = 1.0;
    // Each pass raises the degree by one in place, saved carrying the part that belongs to the
    // next entry. With degree 1, knots 0, 0, 1, 1, i = 1 and u = 0.25, left is 0.25 and right
    // 0.75, so n becomes 0.75, 0.25.
    for (size_t j = 1; j <= p; ++j) {
        left[j] = u - U[i + 1 - j];
        right[j] = U[i + j] - u;
        double saved = 0.0;
        for (size_t r = 0; r < j; ++r) {
            const double denom = right[r + 1] + left[j - r];
            // Only a repeated knot inside the span gives 0: that term has no weight.
            const double temp = denom != 0.0 ? n[r] / denom : 0.0;
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
    return n;
}

bool QV_NurbsPointInSpan(const QV_NURBS_CURVE& c, size_t span, double u, Pt& out)
{
    if (!SpanInRange(c, span))
        return false;
    const std::vector<double> n = QV_NurbsBasis(c, span, u);
    if (n.empty())
        return false;
    const size_t p = size_t(c.degree);
    double x = 0.0, y = 0.0, w = 0.0;
    for (size_t j = 0; j <= p; ++j) {
        // The degree + 1 control points that act on a span end at the one with the span's own
        // index.
        const size_t k = span - p + j;
        const double wn = c.weights[k] * n[j];
        x += wn * c.points[k].x;
        y += wn * c.points[k].y;
        w += wn;
    }
    if (w == 0.0 || !std::isfinite(x / w) || !std::isfinite(y / w))
        return false;
    out = Pt(x / w, y / w);
    return true;
}

bool QV_NurbsFindSpan(const QV_NURBS_CURVE& c, double u, size_t& span)
{
    if (!ValuesUsable(c) || c.knots.size() != c.points.size() + size_t(c.degree) + 1)
        return false;
    const std::vector<double>& U = c.knots;
    const size_t p = size_t(c.degree), n = c.points.size();
    if (!(U[p] < U[n]) || std::isnan(u))
        return false;
    u = std::clamp(u, U[p], U[n]);
    if (u >= U[n]) {
        // The end of the range: the last span that is not empty.
        size_t i = n - 1;
        while (i > p && !(U[i] < U[n]))
            --i;
        span = i;
        return true;
    }
    // Bisection keeps U[low] <= u < U[high]; spans are half-open, which is why u at the end knot
    // was handled above.
    size_t low = p, high = n, mid = (low + high) / 2;
    while (u < U[mid] || u >= U[mid + 1]) {
        if (u < U[mid])
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2;
    }
    span = mid;
    return true;
}

bool QV_NurbsEvaluate(const QV_NURBS_CURVE& c, double u, Pt& out)
{
    size_t span = 0;
    return QV_NurbsFindSpan(c, u, span) && QV_NurbsPointInSpan(c, span, u, out);
}

namespace {

// From knot index `from`, the interval that ends after u; sets the step for it.
void FindInterval(QV_NURBS_ITERATOR& it, size_t from)
{
    const std::vector<double>& U = it.curve->knots;
    size_t i = from;
    // A knot equal to u also stops the search and gives a step of 0; QV_NurbsIterHasNext then
    // looks further.
    while (it.u > U[i] && i < it.lastIndex)
        ++i;
    it.endIndex = i;
    it.step = (U[i] - it.u) / double(it.steps);
}

}  // namespace

bool QV_NurbsIterStart(QV_NURBS_ITERATOR& it, const QV_NURBS_CURVE& c, int64_t steps)
{
    it = QV_NURBS_ITERATOR();
    // The curve is borrowed and its checks are not repeated, so it must outlive the iterator and
    // stay unchanged.
    it.curve = &c;
    it.steps = steps;
    if (steps < 1 || !ValuesUsable(c))
        return false;
    const std::vector<double>& U = c.knots;
    const size_t p = size_t(c.degree), n = c.points.size(), kc = U.size();
    if (kc < 2 * p + 2)
        return false;
    size_t first, last;
    if (kc == n + p + 1) {
        first = p;
        last = n;
    } else {
        // The knot count does not match the points, so the ends come from the repeated knots. For
        // 0, 0, 0, 1, 2, 2, 2 first is 2 and last is 4.
        first = 0;
        while (first + 1 < kc && U[first + 1] == U[0])
            ++first;
        last = kc - 1;
        while (last > 0 && U[last - 1] == U[kc - 1])
            --last;
    }
    // A knot vector that does not match the points must not lead past either array.
    last = std::min({last, n, kc - p - 1});
    if (first + 1 > last || !(U[p] < U[last]))
        return false;
    it.lastIndex = last;
    it.u = U[p];
    FindInterval(it, first + 1);
    // QV_NurbsIterNext evaluates in span endIndex - 1, which must not fall below the degree.
    if (p >= it.endIndex)
        it.endIndex = p + 1;
    if (it.endIndex > last)
        return false;
    it.valid = true;
    return true;
}

bool QV_NurbsIterHasNext(QV_NURBS_ITERATOR& it)
{
    if (!it.valid)
        return false;
    if (it.endPending)
        return true;
    if (it.endDone)
        return false;
    const std::vector<double>& U = it.curve->knots;
    for (;;) {
        // A single interval 0 to 1 with 4 steps yields 0, 0.25, 0.5 and 0.75; u is then 1, no
        // later knot lies above it, and the end point follows as a fifth sample.
        if (U[it.endIndex] > it.u)
            return true;
        if (it.endIndex >= it.lastIndex)
            break;
        FindInterval(it, it.endIndex + 1);
    }
    // The sums stop at the end knot, usually just before it: finish the polyline at
    // the end point unless the last sample already sits on it.
    const double start = U[size_t(it.curve->degree)], end = U[it.lastIndex];
    const double tol = (end - start) * 1e-9;
    if (!it.yielded || it.lastU < end - tol) {
        it.endPending = true;
        return true;
    }
    it.endDone = true;
    return false;
}

CQV_Point<double> QV_NurbsIterNext(QV_NURBS_ITERATOR& it)
{
    Pt out;
    if (!it.valid)
        return out;
    const std::vector<double>& U = it.curve->knots;
    if (it.endPending) {
        const size_t p = size_t(it.curve->degree);
        size_t span = it.lastIndex - 1;
        // Repeated end knots leave empty spans before lastIndex; the end point is computed in the
        // last span that has width.
        while (span > p && !(U[span] < U[it.lastIndex]))
            --span;
        QV_NurbsPointInSpan(*it.curve, span, U[it.lastIndex], out);
        it.endPending = false;
        it.endDone = true;
        return out;
    }
    QV_NurbsPointInSpan(*it.curve, it.endIndex - 1, it.u, out);
    it.yielded = true;
    it.lastU = it.u;
    const double next = it.u + it.step;
    // A step lost in rounding would sample the same parameter for ever.
    it.u = next > it.u ? next : U[it.endIndex];
    return out;
}
