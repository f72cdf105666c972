/*
 * Builds, evaluates and reshapes B-splines of any degree and dimension, with points and knots in
 * flat float arrays. Evaluation finds the knot span of u and builds the triangular de Boor net;
 * knot insertion takes its new control points from the edges of that net, a split is an insertion
 * up to full multiplicity, and the Bezier conversion is a series of splits. The editing functions
 * first check that counts and arrays agree, then work on a local spline that replaces the output
 * only on success, so input and output may be the same object.
 */
#include "app/geometry/QV_BSpline.h"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// a * b and a + b without wrapping round.
bool MulOk(uint64_t a, uint64_t b, uint64_t& r)
{
    // Testing a first avoids dividing by zero; a zero factor cannot overflow.
    if (a != 0 && b > kMax / a)
        return false;
    r = a * b;
    return true;
}

bool AddOk(uint64_t a, uint64_t b, uint64_t& r)
{
    if (b > kMax - a)
        return false;
    r = a + b;
    return true;
}

// Gives `result` to `out`, or on failure empties a separate output and leaves an
// aliased input as it was.
int Finish(int status, QV_BSPLINE& result, const QV_BSPLINE& in, QV_BSPLINE& out)
{
    if (status == QV_BSPLINE_OK)
        out = std::move(result);
    else if (&in != &out)
        QV_BSplineInit(out);
    return status;
}

// Allocates the arrays of a spline whose counts are set; -1 or -2 on failure.
int Allocate(QV_BSPLINE& s)
{
    uint64_t floats = 0;
    if (!MulOk(s.pointCount, s.dimension, floats))
        return QV_BSPLINE_OVER_UNDERFLOW;
    // assign throws bad_alloc when memory runs out and length_error when the count is beyond what
    // a vector can hold; callers see one status for both.
    try {
        s.points.assign(floats, 0.0f);
        s.knots.assign(s.knotCount, 0.0f);
    } catch (const std::bad_alloc&) {
        return QV_BSPLINE_MALLOC;
    } catch (const std::length_error&) {
        return QV_BSPLINE_MALLOC;
    }
    return QV_BSPLINE_OK;
}

// Writes knots from 0 to 1 into an array that already has its size. A layout that is neither
// uniform nor clamped leaves the knots as they are, which straight after Allocate means zeros.
void SetupKnots(QV_BSPLINE& s, int layout)
{
    const uint64_t kc = s.knotCount;
    if (layout == QV_BSPLINE_UNIFORM) {
        for (uint64_t i = 0; i < kc; ++i)
            s.knots[i] = kc > 1 ? float(double(i) / double(kc - 1)) : 0.0f;
    } else if (layout == QV_BSPLINE_CLAMPED) {
        // Five points of degree 2 have order 3 and 8 knots; inner is 3, so the knots are 0 0 0 1/3
        // 2/3 1 1 1.
        const uint64_t inner = s.pointCount - s.degree;  // > 0 for a valid spline
        for (uint64_t i = 0; i < kc; ++i) {
            if (i < s.order)
                s.knots[i] = 0.0f;
            else if (i >= kc - s.order)
                s.knots[i] = 1.0f;
            else
                s.knots[i] = float(double(i - s.order + 1) / double(inner));
        }
    }
}

// Finds the span of u: k and the multiplicity s.
int Locate(const QV_BSPLINE& sp, float u, uint64_t& k, uint64_t& s)
{
    const uint64_t kc = sp.knotCount;
    uint64_t i = 0;
    s = 0;
    for (; i < kc; ++i) {
        if (QV_FloatEquals(u, sp.knots[i]))
            ++s;
        else if (u < sp.knots[i])
            break;
    }
    if (s > sp.order)
        return QV_BSPLINE_MULTIPLICITY;
    // i > kc - deg + s - 1, written without unsigned wrap.
    if (i <= sp.degree || (s == 0 && i == kc) || i + sp.degree + 1 > kc + s)
        return QV_BSPLINE_U_UNDEFINED;
    k = i - 1;
    return QV_BSPLINE_OK;
}

bool FiniteAndSorted(const QV_BSPLINE& sp)
{
    for (uint64_t i = 0; i < sp.knotCount; ++i) {
        if (!std::isfinite(sp.knots[i]))
            return false;
        if (i > 0 && sp.knots[i] < sp.knots[i - 1])
            return false;
    }
    for (float v : sp.points)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A spline record whose counts and arrays agree: 0, or the status that says why not.
int CheckRecord(const QV_BSPLINE& sp)
{
    if (sp.dimension == 0)
        return QV_BSPLINE_DIM_ZERO;
    // This has to come before the order test below: with degree below pointCount, degree + 1
    // cannot wrap.
    if (sp.degree >= sp.pointCount)
        return QV_BSPLINE_DEG_GE_NCTRLP;
    uint64_t floats = 0, kc = 0;
    // The later index arithmetic relies on these equalities to stay inside both arrays. Knot order
    // and values are not looked at here.
    if (sp.order != sp.degree + 1 || !MulOk(sp.pointCount, sp.dimension, floats) || floats != sp.points.size()
        || !AddOk(sp.pointCount, sp.order, kc) || kc != sp.knotCount || kc != sp.knots.size())
        return QV_BSPLINE_OVER_UNDERFLOW;
    return QV_BSPLINE_OK;
}

}  // namespace

const float* QV_DEBOOR_NET::Result() const
{
    if (points.empty() || dimension == 0 || points.size() < dimension)
        return nullptr;
    // The net is stored level by level, so its last point is the tip of the triangle, the point on
    // the curve.
    return points.data() + (points.size() - dimension);
}

bool QV_FloatEquals(float a, float b)
{
    // The absolute test handles values near zero, where a relative one would be too strict or
    // divide by zero. Past it, m cannot be 0; 1000 and 1000.005 differ by about 5e-6 of their size
    // and count as equal.
    const float diff = std::fabs(a - b);
    if (diff <= 1e-7f)
        return true;
    const float m = std::fabs(a) > std::fabs(b) ? a : b;
    return std::fabs((a - b) / m) <= 1e-5f;
}

const char* QV_BSplineErrorText(int code)
{
    switch (code) {
    case QV_BSPLINE_MALLOC: return "malloc failed";
    case QV_BSPLINE_OVER_UNDERFLOW: return "over/underflow detected";
    case QV_BSPLINE_DIM_ZERO: return "dim == 0";
    case QV_BSPLINE_DEG_GE_NCTRLP: return "deg >= number of control points";
    case QV_BSPLINE_U_UNDEFINED: return "spline is undefined at given u";
    case QV_BSPLINE_MULTIPLICITY: return "s > order";
    case QV_BSPLINE_INPUT_EQ_OUTPUT: return "input == output";
    default: return "unkown error";
    }
}

void QV_BSplineInit(QV_BSPLINE& spline)
{
    spline = QV_BSPLINE();
}

void QV_DeBoorNetInit(QV_DEBOOR_NET& net)
{
    net = QV_DEBOOR_NET();
}

void QV_BSplineFree(QV_BSPLINE& spline)
{
    spline = QV_BSPLINE();
}

void QV_DeBoorNetFree(QV_DEBOOR_NET& net)
{
    net = QV_DEBOOR_NET();
}

int QV_BSplineNew(uint64_t degree, uint64_t dimension, uint64_t pointCount, int layout, QV_BSPLINE& out)
{
    QV_BSPLINE s;
    int status = QV_BSPLINE_OK;
    // The order of the tests matters: degree must be known to be below pointCount before degree +
    // 1 is formed. The last test also stores the knot count in s.
    if (dimension == 0)
        status = QV_BSPLINE_DIM_ZERO;
    else if (degree >= pointCount)
        status = QV_BSPLINE_DEG_GE_NCTRLP;
    else if (!AddOk(pointCount, degree + 1, s.knotCount))
        status = QV_BSPLINE_OVER_UNDERFLOW;
    if (status == QV_BSPLINE_OK) {
        s.degree = degree;
        s.order = degree + 1;
        s.dimension = dimension;
        s.pointCount = pointCount;
        status = Allocate(s);
        if (status == QV_BSPLINE_OK)
            SetupKnots(s, layout);
    }
    if (status == QV_BSPLINE_OK)
        out = std::move(s);
    else
        QV_BSplineInit(out);
    return status;
}

int QV_BSplineSetupKnots(const QV_BSPLINE& spline, int layout, QV_BSPLINE& out)
{
    QV_BSPLINE s;
    if (const int bad = CheckRecord(spline))
        return Finish(bad, s, spline, out);
    s = spline;
    SetupKnots(s, layout);
    out = std::move(s);
    return QV_BSPLINE_OK;
}

int QV_BSplineCopy(const QV_BSPLINE& spline, QV_BSPLINE& out)
{
    // Unlike the editing functions, a copy treats a shared input and output as an error and leaves
    // the object alone.
    if (&spline == &out)
        return QV_BSPLINE_INPUT_EQ_OUTPUT;
    try {
        out = spline;
    } catch (const std::bad_alloc&) {
        QV_BSplineInit(out);
        return QV_BSPLINE_MALLOC;
    }
    return QV_BSPLINE_OK;
}

int QV_DeBoorNetCopy(const QV_DEBOOR_NET& net, QV_DEBOOR_NET& out)
{
    if (&net == &out)
        return QV_BSPLINE_INPUT_EQ_OUTPUT;
    try {
        out = net;
    } catch (const std::bad_alloc&) {
        QV_DeBoorNetInit(out);
        return QV_BSPLINE_MALLOC;
    }
    return QV_BSPLINE_OK;
}

// Adds or removes the same number of points and knots at one end. Added entries are zero, so after
// growing, the caller has to fill them in before the knots are in order again, as InsertFromNet
// does.
int QV_BSplineResize(const QV_BSPLINE& spline, int64_t delta, bool atBack, QV_BSPLINE& out)
{
    QV_BSPLINE s;
    if (const int bad = CheckRecord(spline))
        return Finish(bad, s, spline, out);
    // Negating the smallest int64 would overflow, so the magnitude is taken in two steps: -5 gives
    // 4 + 1 = 5.
    const uint64_t mag = delta < 0 ? uint64_t(-(delta + 1)) + 1 : uint64_t(delta);
    uint64_t n = 0;
    if (delta < 0) {
        if (mag > spline.pointCount)
            return Finish(QV_BSPLINE_OVER_UNDERFLOW, s, spline, out);
        n = spline.pointCount - mag;
    } else if (!AddOk(spline.pointCount, mag, n)) {
        return Finish(QV_BSPLINE_OVER_UNDERFLOW, s, spline, out);
    }
    if (spline.degree >= n)
        return Finish(QV_BSPLINE_DEG_GE_NCTRLP, s, spline, out);
    s.degree = spline.degree;
    s.order = spline.order;
    s.dimension = spline.dimension;
    s.pointCount = n;
    if (!AddOk(n, s.order, s.knotCount))
        return Finish(QV_BSPLINE_OVER_UNDERFLOW, s, spline, out);
    const int status = Allocate(s);
    if (status != QV_BSPLINE_OK)
        return Finish(status, s, spline, out);

    const uint64_t dim = s.dimension;
    if (delta >= 0) {
        // Old entries first at the back; shifted by delta at the front.
        const uint64_t pOff = atBack ? 0 : mag * dim;
        const uint64_t kOff = atBack ? 0 : mag;
        for (uint64_t i = 0; i < spline.points.size(); ++i)
            s.points[pOff + i] = spline.points[i];
        for (uint64_t i = 0; i < spline.knotCount; ++i)
            s.knots[kOff + i] = spline.knots[i];
    } else {
        // Removing at the front skips the first mag points and mag knots; removing at the back
        // just copies fewer.
        const uint64_t pOff = atBack ? 0 : mag * dim;
        const uint64_t kOff = atBack ? 0 : mag;
        for (uint64_t i = 0; i < s.points.size(); ++i)
            s.points[i] = spline.points[pOff + i];
        for (uint64_t i = 0; i < s.knotCount; ++i)
            s.knots[i] = spline.knots[kOff + i];
    }
    return Finish(QV_BSPLINE_OK, s, spline, out);
}

// Builds the de Boor net of u: level 0 holds the control points that act on u, and each further
// level blends neighbours of the one before until one point is left. On failure the net stays
// empty.
int QV_BSplineEvaluate(const QV_BSPLINE& sp, float u, QV_DEBOOR_NET& net)
{
    QV_DeBoorNetInit(net);
    if (const int bad = CheckRecord(sp))
        return bad;
    uint64_t k = 0, s = 0;
    const int status = Locate(sp, u, k, s);
    if (status != QV_BSPLINE_OK)
        return status;
    const uint64_t deg = sp.degree, dim = sp.dimension;
    QV_DEBOOR_NET r;
    // Within tolerance of a knot the stored knot value is recorded, so an insertion repeats that
    // knot exactly instead of adding a near copy.
    r.u = QV_FloatEquals(u, sp.knots[k]) ? sp.knots[k] : u;
    r.k = k;
    r.s = s;
    // Number of blending levels; each existing copy of the knot at u saves one.
    r.h = deg > s ? deg - s : 0;
    r.dimension = dim;
    auto copyPoint = [&](uint64_t index) {
        for (uint64_t d = 0; d < dim; ++d)
            r.points.push_back(sp.points[index * dim + d]);
    };
    try {
        // At full multiplicity the curve may jump at u, and no blending is needed. At either end
        // of the spline one control point is the answer; in between, the net gets the last point
        // of the left piece and the first point of the right one.
        if (s == sp.order) {
            if (k == deg) {
                copyPoint(0);
            } else if (k + 1 == sp.knotCount) {
                copyPoint(k - s);
            } else {
                copyPoint(k - s);
                copyPoint(k - s + 1);
            }
        } else {
            const uint64_t h = r.h;
            // Levels of h + 1, h, ..., 1 points add up to this: 4 + 3 + 2 + 1 = 10 for a cubic
            // inside a span.
            r.points.reserve((h + 1) * (h + 2) / 2 * dim);
            for (uint64_t j = k - deg; j <= k - s; ++j)
                copyPoint(j);
            uint64_t prevStart = 0;  // first point of the previous level
            for (uint64_t lvl = 1; lvl <= h; ++lvl) {
                const uint64_t prevCount = h + 2 - lvl;
                uint64_t idx = 0;
                for (uint64_t j = k - deg + lvl; j <= k - s; ++j, ++idx) {
                    // Degree 2 with knots 0 0 0 1 1 1, one-dimensional points 0, 4, 2 and u = 0.5
                    // gives a = 0.5 throughout: level 1 is 2, 3 and level 2 is 2.5, stored as 0 4
                    // 2 2 3 2.5.
                    const float denom = sp.knots[j + deg - lvl + 1] - sp.knots[j];
                    const float a = denom != 0.0f ? (u - sp.knots[j]) / denom : 0.0f;
                    for (uint64_t d = 0; d < dim; ++d) {
                        const float left = r.points[(prevStart + idx) * dim + d];
                        const float right = r.points[(prevStart + idx + 1) * dim + d];
                        r.points.push_back((1.0f - a) * left + a * right);
                    }
                }
                prevStart += prevCount;
            }
        }
    } catch (const std::bad_alloc&) {
        return QV_BSPLINE_MALLOC;
    }
    r.pointCount = r.points.size() / dim;
    net = std::move(r);
    return QV_BSPLINE_OK;
}

namespace {

// Inserts net.u `times` times (s + times <= order) using the net of u.
int InsertFromNet(const QV_BSPLINE& sp, const QV_DEBOOR_NET& net, uint64_t times, QV_BSPLINE& out)
{
    const uint64_t deg = sp.degree, dim = sp.dimension, k = net.k, s = net.s, h = net.h;
    QV_BSPLINE r;
    const int status = QV_BSplineResize(sp, int64_t(times), true, r);
    if (status != QV_BSPLINE_OK)
        return status;
    // Offset of level lvl in the net, and its point count (h + 1 - lvl).
    auto levelStart = [&](uint64_t lvl) { return lvl * (h + 1) - lvl * (lvl - 1) / 2; };
    auto put = [&](uint64_t to, const float* from) {
        for (uint64_t d = 0; d < dim; ++d)
            r.points[to * dim + d] = from[d];
    };
    // Points after the affected stretch move back by `times`.
    for (uint64_t i = sp.pointCount; i-- > k - s + 1;)
        put(i + times, &sp.points[i * dim]);
    uint64_t to = k - deg;
    for (uint64_t lvl = 0; lvl < times; ++lvl)
        put(to++, &net.points[levelStart(lvl) * dim]);
    // When times is h + 1 there is no level left to cross. Both edges then end at the tip, so the
    // curve point is written twice, as the end of one piece and the start of the next.
    if (times <= h)
        for (uint64_t i = 0; i < h + 1 - times; ++i)
            put(to++, &net.points[(levelStart(times) + i) * dim]);
    for (uint64_t lvl = times; lvl-- > 0;)
        put(to++, &net.points[(levelStart(lvl) + h - lvl) * dim]);

    // Knots up to k keep their places, later ones move back by `times`, and the gap between them
    // takes the new copies of u.
    for (uint64_t i = sp.knotCount; i-- > k + 1;)
        r.knots[i + times] = sp.knots[i];
    for (uint64_t i = 1; i <= times; ++i)
        r.knots[k + i] = net.u;
    out = std::move(r);
    return QV_BSPLINE_OK;
}

}  // namespace

int QV_BSplineInsertKnot(const QV_BSPLINE& spline, float u, uint64_t times, QV_BSPLINE& out, uint64_t& index)
{
    QV_DEBOOR_NET net;
    QV_BSPLINE r;
    int status = QV_BSplineEvaluate(spline, u, net);
    // More than order copies of one knot would leave control points that act on nothing.
    if (status == QV_BSPLINE_OK && net.s + times > spline.order)
        status = QV_BSPLINE_MULTIPLICITY;
    if (status == QV_BSPLINE_OK) {
        if (times == 0)
            r = spline;
        else
            status = InsertFromNet(spline, net, times, r);
    }
    if (status == QV_BSPLINE_OK)
        index = net.k + times;
    return Finish(status, r, spline, out);
}

// Raises the knot at u to multiplicity order, so the pieces on both sides share no control points.
// They stay in one spline, and index is the last copy of u, where the left piece's knots end.
int QV_BSplineSplit(const QV_BSPLINE& spline, float u, QV_BSPLINE& out, uint64_t& index)
{
    QV_DEBOOR_NET net;
    QV_BSPLINE r;
    int status = QV_BSplineEvaluate(spline, u, net);
    if (status == QV_BSPLINE_OK) {
        if (net.s == spline.order) {
            r = spline;
            index = net.k;
        } else {
            // h + 1 equals order - s here, the number of copies still needed.
            status = InsertFromNet(spline, net, net.h + 1, r);
            if (status == QV_BSPLINE_OK)
                index = net.k + net.h + 1;
        }
    }
    return Finish(status, r, spline, out);
}

int QV_BSplineToBeziers(const QV_BSPLINE& spline, QV_BSPLINE& out)
{
    QV_BSPLINE r;
    if (const int bad = CheckRecord(spline))
        return Finish(bad, r, spline, out);
    // Knots from a file may be anything: the walk below needs them finite and sorted.
    if (!FiniteAndSorted(spline))
        return Finish(QV_BSPLINE_U_UNDEFINED, r, spline, out);
    // Every split below copies the whole spline, so the work grows with the square of
    // the control points: beyond any real spline element it is refused as too large.
    if (spline.pointCount > kMaxBezierConversionPoints)
        return Finish(QV_BSPLINE_MALLOC, r, spline, out);
    r = spline;
    const uint64_t deg = r.degree;
    uint64_t k = 0;
    int status = QV_BSPLINE_OK;

    // If the spline does not start with order equal knots, it is cut where its curve begins. The
    // copies sit at k - degree to k, so dropping k - degree entries leaves them in front: knots 0
    // to 6 of degree 2 become 2 2 2 3 4 5 6.
    if (!QV_FloatEquals(r.knots[0], r.knots[deg])) {
        status = QV_BSplineSplit(r, r.knots[deg], r, k);
        if (status == QV_BSPLINE_OK)
            status = QV_BSplineResize(r, -int64_t(k - deg), false, r);
    }
    // The same at the far end: after the cut, the knots behind the last copy go, with as many
    // points.
    if (status == QV_BSPLINE_OK && !QV_FloatEquals(r.knots[r.knotCount - 1], r.knots[r.knotCount - r.order])) {
        status = QV_BSplineSplit(r, r.knots[r.knotCount - r.order], r, k);
        if (status == QV_BSPLINE_OK)
            status = QV_BSplineResize(r, -int64_t(r.knotCount - k - 1), true, r);
    }
    // Starts at the first knot after the leading block and stops at the closing block. Degree 2
    // with 0 0 0 0.5 1 1 1 splits once at j = 3, giving k = 5 and j = 6; 6 + 3 is not below 9, so
    // it ends with six points, two Beziers of three.
    uint64_t j = r.order;
    while (status == QV_BSPLINE_OK && j + r.order < r.knotCount) {
        status = QV_BSplineSplit(r, r.knots[j], r, k);
        if (status != QV_BSPLINE_OK)
            break;
        if (k + 1 <= j) {
            // No progress along the knots: refuse rather than loop.
            status = QV_BSPLINE_U_UNDEFINED;
            break;
        }
        j = k + 1;
    }
    return Finish(status, r, spline, out);
}

// Blends each control point with its evenly spaced place on the line from the first point to the
// last: b = 1 keeps the shape, b = 0 gives the straight line, and the knots stay. For points 0,
// 10, 4 and b = 0.25 the middle becomes 0.75 * 2 + 0.25 * 10 = 4.
int QV_BSplineStraighten(const QV_BSPLINE& spline, float b, QV_BSPLINE& out)
{
    QV_BSPLINE r;
    if (const int bad = CheckRecord(spline))
        return Finish(bad, r, spline, out);
    r = spline;
    const uint64_t n = r.pointCount, dim = r.dimension;
    if (n > 1) {
        const float* first = &spline.points[0];
        const float* last = &spline.points[(n - 1) * dim];
        for (uint64_t i = 0; i < n; ++i) {
            const float f = float(i) / float(n - 1);
            for (uint64_t d = 0; d < dim; ++d) {
                const float onLine = first[d] + f * (last[d] - first[d]);
                r.points[i * dim + d] = (1.0f - b) * onLine + b * spline.points[i * dim + d];
            }
        }
    }
    return Finish(QV_BSPLINE_OK, r, spline, out);
}

// Passes a smooth cubic through m points: solves for the spline points D, then writes each of the
// m - 1 segments as a Bezier with four control points of its own. For 0, 4, 0 the only unknown is
// D[1] = 24 * 0.25 = 6, and the segments are 0 2 4 4 and 4 4 2 0.
int QV_BSplineInterpolateCubic(const float* pts, uint64_t m, uint64_t dim, QV_BSPLINE& out)
{
    if (dim == 0) {
        QV_BSplineInit(out);
        return QV_BSPLINE_DIM_ZERO;
    }
    if (m < 2 || pts == nullptr) {
        QV_BSplineInit(out);
        return QV_BSPLINE_DEG_GE_NCTRLP;
    }
    uint64_t cps = 0, floats = 0;
    if (!MulOk(m - 1, 4, cps) || !MulOk(m, dim, floats)) {
        QV_BSplineInit(out);
        return QV_BSPLINE_OVER_UNDERFLOW;
    }
    QV_BSPLINE r;
    int status = QV_BSplineNew(3, dim, cps, QV_BSPLINE_CLAMPED, r);
    if (status != QV_BSPLINE_OK) {
        QV_BSplineInit(out);
        return status;
    }
    std::vector<float> dpts, factor;
    try {
        // Starting from a copy of the input fixes D[0] and D[m - 1] at the end points, which the
        // solver never changes.
        dpts.assign(pts, pts + floats);
        factor.assign(m, 0.0f);
    } catch (const std::bad_alloc&) {
        QV_BSplineInit(out);
        return QV_BSPLINE_MALLOC;
    }
    // D[i-1] + 4 D[i] + D[i+1] = 6 S[i] with fixed ends: forward elimination with the
    // factors 0.25, 1 / (4 - previous factor), ..., then back substitution.
    if (m > 2) {
        auto rhs = [&](uint64_t i, uint64_t d) {
            float v = 6.0f * pts[i * dim + d];
            // The end values are known, so they move to the right-hand side; with m = 3 the single
            // row loses both.
            if (i == 1)
                v -= pts[d];
            if (i == m - 2)
                v -= pts[(m - 1) * dim + d];
            return v;
        };
        factor[1] = 0.25f;
        for (uint64_t d = 0; d < dim; ++d)
            dpts[1 * dim + d] = rhs(1, d) * factor[1];
        for (uint64_t i = 2; i + 1 < m; ++i) {
            factor[i] = 1.0f / (4.0f - factor[i - 1]);
            for (uint64_t d = 0; d < dim; ++d)
                dpts[i * dim + d] = (rhs(i, d) - dpts[(i - 1) * dim + d]) * factor[i];
        }
        // Row m - 2 is already solved after the elimination, so the walk back begins at m - 3.
        for (uint64_t i = m - 2; i-- > 1;)
            for (uint64_t d = 0; d < dim; ++d)
                dpts[i * dim + d] -= factor[i] * dpts[(i + 1) * dim + d];
    }
    auto D = [&](uint64_t i, uint64_t d) { return dpts[i * dim + d]; };
    // Gives back input point i up to rounding, so neighbouring segments meet in it.
    auto curvePoint = [&](uint64_t i, uint64_t d) {
        if (i == 0 || i == m - 1)
            return D(i, d);
        return D(i - 1, d) * 0.16666667f + D(i, d) * 0.6666667f + D(i + 1, d) * 0.16666667f;
    };
    for (uint64_t i = 0; i + 1 < m; ++i) {
        for (uint64_t d = 0; d < dim; ++d) {
            r.points[(4 * i + 0) * dim + d] = curvePoint(i, d);
            r.points[(4 * i + 1) * dim + d] = D(i, d) * 0.6666667f + D(i + 1, d) * 0.33333334f;
            r.points[(4 * i + 2) * dim + d] = D(i, d) * 0.33333334f + D(i + 1, d) * 0.6666667f;
            r.points[(4 * i + 3) * dim + d] = curvePoint(i + 1, d);
        }
    }
    // The clamped layout already set the first and last four knots. Each joint gets four equal
    // knots in between, so the curve reaches point j at j / (m - 1): three points give 0, 0.5 and
    // 1, four times each.
    const float first = r.knots[0], span = r.knots[r.knotCount - 1] - first;
    for (uint64_t j = 1; j + 1 < m; ++j)
        for (uint64_t c = 0; c < r.order; ++c)
            r.knots[j * r.order + c] = first + span * float(double(j) / double(m - 1));
    out = std::move(r);
    return QV_BSPLINE_OK;
}
