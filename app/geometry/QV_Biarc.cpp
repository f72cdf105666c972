/*
 * Turns one cubic into cutter pieces: pairs of arcs that share a tangent where they meet, or lines
 * where an arc is too short or cannot be built. Mivo_BiarcConvertCubic clears the list and hands
 * the whole curve to Mivo_BiarcFit, which builds two arcs, measures them against the curve and
 * either appends them or has the curve halved. The halves come back to Mivo_BiarcFit one level
 * deeper, first half first, so the list stays in drawing order. The settings are only read during
 * a fit, and the list is the one thing the recursion shares. A false result from any level ends
 * the whole conversion.
 */
#include "app/geometry/QV_Biarc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// A chord shorter than this becomes a line unless arcs only are wanted, in caller units.
constexpr double kShortChord = 10.0;
// Whatever the settings say, never more than 2^12 pieces per curve.
constexpr int kDepthCeiling = 12;

// The lesser of the setting and the ceiling. With maxDepth 4, pieces down to depth 3 are halved
// freely; from depth 4 on a piece is halved only when it misses the tolerance. A maxDepth of 0 or
// less puts even the whole curve under that stricter rule.
int DepthLimit(const QV_BIARC_SETTINGS& s)
{
    return std::min(s.maxDepth, kDepthCeiling);
}

void AppendLine(QV_BIARC_SEGMENTS& list, const QV_VEC2& a, const QV_VEC2& b, double t0, double t1)
{
    // Centre and sweep keep their zeros and clockwise keeps its default of 1, so a reader of the
    // list has to look at kind before using them.
    QV_BIARC_SEGMENT seg(0);
    seg.start = a;
    seg.end = b;
    seg.t0 = t0;
    seg.t1 = t1;
    list.push_back(seg);
}

void AppendArc(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, const QV_VEC2& a,
               const QV_VEC2& b, const QV_VEC2& centre, double sweep, double t0, double t1)
{
    // This condition has to match cutAsLine in Mivo_BiarcFit, which checks beforehand that the
    // line replacing the arc keeps the tolerance. If only one of them changes, arcs become lines
    // without that check.
    if (!s.arcsOnly && a.Distance(b) < kShortChord) {
        AppendLine(list, a, b, t0, t1);
        return;
    }
    QV_BIARC_SEGMENT seg(1);
    seg.start = a;
    seg.end = b;
    seg.centre = centre;
    seg.sweep = sweep;
    seg.t0 = t0;
    seg.t1 = t1;
    // Needs the sweep set above; the default would mark the arc as clockwise whatever its
    // direction.
    seg.UpdateClockwise();
    list.push_back(seg);
}

bool Finite(const QV_VEC2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// How far an arc bulges from its chord, the error of cutting it as a line.
double Bulge(const QV_ARC& arc)
{
    // Radius 5 with a quarter turn gives 5 * (1 - 0.707) = 1.46, already more than the standard
    // tolerance of 1.0, although the chord is only 7.07 long.
    return (arc.start - arc.centre).Length() * (1.0 - std::cos(arc.sweep / 2.0));
}

// Largest distance of the piece from its chord.
double ChordDeviation(const QV_BIARC_NODE& a, const QV_BIARC_NODE& b)
{
    const QV_VEC2 p0 = a.anchor, d = b.anchor - a.anchor;
    const double l2 = d.Dot(d);
    double worst = 0.0;
    // Takes 63 inner points and leaves out the ends, which lie on the chord anyway. The clamp
    // below measures to the chord itself and not to its endless line, so a curve that overshoots
    // an end counts as deviating; when both ends coincide, the distance is taken from the start
    // point.
    for (int i = 1; i < 64; ++i) {
        const QV_VEC2 p = Mivo_BiarcCurvePoint(a, b, i / 64.0);
        const double t = l2 > 0.0 ? std::clamp((p - p0).Dot(d) / l2, 0.0, 1.0) : 0.0;
        worst = std::max(worst, (p - (p0 + d * t)).Length());
    }
    return worst;
}

// Fits the two halves of a piece, the second only when the first succeeded.
bool Halve(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, int depth, double t0, double t1,
           const QV_BIARC_NODE& a, const QV_BIARC_NODE& b)
{
    QV_BIARC_NODE first, middle, last;
    Mivo_BiarcSplitNodes(a, b, 0.5, first, middle, last);
    // Both halves inherit t0 and t1 unchanged. If the second half fails, the pieces of the first
    // remain in the list.
    return Mivo_BiarcFit(s, list, depth + 1, t0, t1, first, middle) &&
           Mivo_BiarcFit(s, list, depth + 1, t0, t1, middle, last);
}

// Halves a piece that the usual depth left outside the tolerance, down to the ceiling;
// past it the conversion fails and the caller sends the curve itself.
bool HalveBeyondLimit(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, int depth, double t0, double t1,
                      const QV_BIARC_NODE& a, const QV_BIARC_NODE& b)
{
    return depth < kDepthCeiling && Halve(s, list, depth, t0, t1, a, b);
}

// A line stands for the piece only when the piece stays within the tolerance of it.
bool LineOrHalve(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, int depth, double t0, double t1,
                 const QV_BIARC_NODE& a, const QV_BIARC_NODE& b)
{
    // The deviation is measured even for pieces that look straight, because short control arms or
    // a failed arc do not prove that a line is close enough.
    if (ChordDeviation(a, b) <= s.errorTolerance) {
        AppendLine(list, a.anchor, b.anchor, t0, t1);
        return true;
    }
    return HalveBeyondLimit(s, list, depth, t0, t1, a, b);
}

}  // namespace

double QV_VEC2::Length() const
{
    // hypot avoids the overflow and underflow that squaring very large or very small components
    // can cause.
    return std::hypot(x, y);
}

double QV_VEC2::LengthSqrt() const
{
    return std::sqrt(x * x + y * y);
}

double QV_VEC2::Angle() const
{
    return std::atan2(y, x);
}

QV_VEC2 QV_VEC2::Unit() const
{
    const double len = Length();
    // Avoids a division by zero. Mivo_BiarcFit relies on the zero result and recognises a missing
    // direction by its length.
    if (len == 0.0)
        return QV_VEC2();
    return *this / len;
}

void QV_VEC2::Print(const char* name) const
{
    std::printf("%s: %f, %f\n", name, x, y);
}

void QV_BIARC_NODE::Print(const char* name) const
{
    std::printf("%s: ((%f, %f), (%f, %f), (%f, %f))\n", name, in.x, in.y, anchor.x, anchor.y,
                out.x, out.y);
}

void QV_ARC::Print(const char* name) const
{
    std::printf("%s: (%f, %f) (%f, %f) (%f, %f) %f\n", name, start.x, start.y, end.x, end.y,
                centre.x, centre.y, sweep);
}

void QV_ARC_PROJECTION::Print(const char* name) const
{
    std::printf("%s: %g, (%f, %f)\n", name, distance, point.x, point.y);
}

void QV_BIARC_SEGMENT::Print(const char* name) const
{
    std::printf("%s: (%f, %f), %s, (%f, %f), %f, (%f, %f), [%f, %f]\n", name, start.x, start.y,
                kind == 0 ? "line" : "arc", centre.x, centre.y, sweep, end.x, end.y, t0, t1);
}

void Mivo_BiarcSetMode(QV_BIARC_SETTINGS& s, int type)
{
    if (type == 0 || type == 1) {
        // Assigns a whole fresh record, so values the caller changed earlier, such as maxDepth,
        // are lost too.
        s = QV_BIARC_SETTINGS();
    } else if (type == 2) {
        s = QV_BIARC_SETTINGS();
        s.minControlLength = 0.001;
        s.arcsOnly = true;
    }
}

double Mivo_WrapAngle(double angle, double period)
{
    // These inputs come back unchanged, since fmod has no usable result for a zero period or an
    // infinite angle.
    if (period == 0.0 || !std::isfinite(angle) || !std::isfinite(period))
        return angle;
    const double m = std::fabs(period);
    // fmod keeps the sign of the angle, hence the correction that follows: -90 degrees with a
    // period of 360 becomes 270. A negative period mirrors the range, so results lie above the
    // period and up to 0.
    double r = std::fmod(angle, m);
    if (r < 0.0)
        r += m;
    if (r >= m)  // -tiny + m can round up to m
        r = 0.0;
    return (period < 0.0 && r > 0.0) ? -r : r;
}

bool Mivo_AngleInRange(const QV_BIARC_SETTINGS& s, double a, double b, double c)
{
    const double e = s.angleTolerance;
    // b and c may come in either order. Nothing is wrapped here, so the three angles must already
    // be counted within the same turn.
    if (b - e <= a && a <= c + e)
        return true;
    return c - e <= a && a <= b + e;
}

QV_VEC2 Mivo_BiarcCurvePoint(const QV_BIARC_NODE& a, const QV_BIARC_NODE& b, double t)
{
    // Repeated linear interpolation, the same steps as in Mivo_BiarcSplitNodes, so the points
    // sampled here lie on the curve that is split there.
    const QV_VEC2 q0 = a.anchor + (a.out - a.anchor) * t;
    const QV_VEC2 q1 = a.out + (b.in - a.out) * t;
    const QV_VEC2 q2 = b.in + (b.anchor - b.in) * t;
    const QV_VEC2 r0 = q0 + (q1 - q0) * t;
    const QV_VEC2 r1 = q1 + (q2 - q1) * t;
    return r0 + (r1 - r0) * t;
}

void Mivo_BiarcSplitNodes(const QV_BIARC_NODE& a, const QV_BIARC_NODE& b, double t,
                          QV_BIARC_NODE& first, QV_BIARC_NODE& middle, QV_BIARC_NODE& last)
{
    const QV_VEC2 q0 = a.anchor + (a.out - a.anchor) * t;
    const QV_VEC2 q1 = a.out + (b.in - a.out) * t;
    const QV_VEC2 q2 = b.in + (b.anchor - b.in) * t;
    const QV_VEC2 r0 = q0 + (q1 - q0) * t;
    const QV_VEC2 r1 = q1 + (q2 - q1) * t;
    const QV_VEC2 s = r0 + (r1 - r0) * t;
    // All three nodes are built before the first output is written, so an output may be the same
    // object as a or b. For (0,0), (0,40), (40,40), (40,0) at t = 0.5 the middle node is (10,30),
    // (20,30), (30,30); its controls lie in line with the anchor, which keeps the tangent
    // continuous across the split.
    const QV_BIARC_NODE f{a.in, a.anchor, q0};
    const QV_BIARC_NODE m{r0, s, r1};
    const QV_BIARC_NODE l{q2, b.anchor, b.out};
    first = f;
    middle = m;
    last = l;
}

bool Mivo_ArcFromTangentPoints(const QV_BIARC_SETTINGS& s, QV_VEC2& centre, double& sweep,
                               const QV_VEC2& a, const QV_VEC2& b, const QV_VEC2& c)
{
    // The centre lies on the line from b through the midpoint m of the chord, at h * h / l beyond
    // m. This holds only when b is equally far from a and c, which the caller must ensure. For a
    // (0,0), b (0,50), c (50,50) the centre is (50,0) and the radius 50.
    const QV_VEC2 m = (a + c) * 0.5;
    const double l = (m - b).Length();
    if (!(l > 0.0))
        return false;
    const QV_VEC2 u = (b - m) / l;
    const double h = (m - a).Length();
    const QV_VEC2 o = m - u * (h * h / l);
    if (!Finite(o))
        return false;
    const double aA = Mivo_WrapAngle((a - o).Angle(), kTwoPi);
    const double aB = Mivo_WrapAngle((b - o).Angle(), kTwoPi);
    const double aC = Mivo_WrapAngle((c - o).Angle(), kTwoPi);
    // In the same example the angles of a, b and c are 180, 135 and 90 degrees. The wrapped
    // difference is 270, but b lies on the decreasing way, so the sweep becomes -90.
    double sw = Mivo_WrapAngle(aC - aA, kTwoPi);
    // B marks the middle of the arc: when it is not on the way of increasing angle
    // from A to C, the arc runs the other way round.
    if ((aC > aA && (aA > aB || aB > aC)) || (aA > aB && aB > aC))
        sw -= kTwoPi;
    centre = o;
    sweep = sw;
    // A centre this far out means an almost straight arc, which is refused so that the caller
    // tries a line. Centre and sweep are already written by then, so they mean nothing when the
    // result is false.
    if (std::fabs(o.x) > 1000000 || std::fabs(o.y) > 1000000)
        return false;
    return (o - a).Length() >= s.radiusRoot * s.radiusRoot;
}

void Mivo_DistanceToArc(const QV_BIARC_SETTINGS& s, QV_ARC_PROJECTION& out, const QV_VEC2& p,
                        const QV_ARC& arc)
{
    const double r = (arc.start - arc.centre).Length();
    // Also catches a NaN radius. The distance of 0 is no measurement, so arcs without a radius
    // have to be turned away beforehand, as Mivo_BiarcFit does with its radius tests.
    if (!(r > 0.0)) {
        out.distance = 0.0;
        out.point = QV_VEC2();
        return;
    }
    const QV_VEC2 d = p - arc.centre;
    const double dl = d.Length();
    const QV_VEC2 q = (dl > 0.0) ? arc.centre + d * (r / dl) : arc.centre;
    // The difference can come out a turn off. With the start at 170 degrees, a sweep of +40 and a
    // point at -170, alpha is -340 and the correction below makes it 20, which is on the arc.
    double alpha = (q - arc.centre).Angle() - (arc.start - arc.centre).Angle();
    // Measure the angle from the start in the direction of the sweep: a full turn, so
    // that an arc through the direction of 180 degrees still contains its own points.
    if (arc.sweep * alpha < 0.0)
        alpha += (alpha > 0.0) ? -kTwoPi : kTwoPi;
    const double e = s.angleTolerance;
    const double sw = arc.sweep;
    const bool onArc = (-e <= alpha && alpha <= sw + e) || (sw - e <= alpha && alpha <= e)
                    || std::min(std::fabs(alpha), std::fabs(alpha - sw)) < e;
    if (onArc) {
        out.distance = (p - q).Length();
        out.point = q;
        return;
    }
    // The projection falls outside the sweep, so the nearer end of the arc is the closest point.
    const double ds = (p - arc.start).Length();
    const double de = (p - arc.end).Length();
    if (ds < de) {
        out.distance = ds;
        out.point = arc.start;
    } else {
        out.distance = de;
        out.point = arc.end;
    }
}

double Mivo_BiarcMaxDeviation(const QV_BIARC_SETTINGS& s, const QV_BIARC_NODE& a,
                              const QV_BIARC_NODE& b, const QV_ARC& arc1, const QV_ARC& arc2,
                              double tolerance)
{
    double maxDev = 0.0;
    int n = 10;
    // Samples 11, 21, 41 and at most 81 points. At least two passes run, and it stops early once a
    // finer pass raises the maximum by no more than the tolerance, which is therefore a measure of
    // convergence and not of fit.
    for (int pass = 1; pass <= 4; ++pass) {
        const double before = maxDev;
        for (int i = 0; i <= n; ++i) {
            const QV_VEC2 p = Mivo_BiarcCurvePoint(a, b, double(i) / n);
            QV_ARC_PROJECTION p1, p2;
            Mivo_DistanceToArc(s, p1, p, arc1);
            Mivo_DistanceToArc(s, p2, p, arc2);
            // Nothing tells which arc a curve point belongs to, so the nearer one counts.
            maxDev = std::max(maxDev, std::min(p1.distance, p2.distance));
        }
        n *= 2;
        if ((pass == 2 || pass == 3) && maxDev - before <= tolerance)
            break;
    }
    return maxDev;
}

bool Mivo_BiarcSubdivide(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, int depth,
                         double t0, double t1, const QV_BIARC_NODE& a, const QV_BIARC_NODE& b)
{
    // At the limit a line may end the recursion; before it the piece is split without trying one.
    if (depth >= DepthLimit(s))
        return LineOrHalve(s, list, depth, t0, t1, a, b);
    return Halve(s, list, depth, t0, t1, a, b);
}

bool Mivo_BiarcFit(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list, int depth,
                   double t0, double t1, const QV_BIARC_NODE& na, const QV_BIARC_NODE& nb)
{
    const QV_VEC2 p0 = na.anchor, c1 = na.out, c2 = nb.in, p3 = nb.anchor;
    const double d = (p0 - p3).Length();
    const double l0 = (c1 - p0).Length();
    const double l1 = (p3 - c2).Length();
    const double th0 = (c1 - p0).Angle();
    const double th1 = (p3 - c2).Angle();
    const double minCtl = s.minControlLength;

    // Nearly straight pieces.
    if ((d < kShortChord && l0 < d / 4 && l1 < d / 4) || (l0 < minCtl && l1 < minCtl))
        return LineOrHalve(s, list, depth, t0, t1, na, nb);

    // End tangents and the ratio of the control arms.
    QV_VEC2 ts, te;
    double k;
    // When one arm is missing, its tangent is aimed at the far control point and its length is
    // taken as half the chord for the ratio k. Both arms cannot be missing here, since that case
    // has returned above.
    if (l1 < minCtl) {
        ts = c1 - p0;
        te = p3 - c1;
        k = d > 0.0 ? 2 * l0 / d : 0.0;
    } else if (l0 < minCtl) {
        ts = c2 - p0;
        te = p3 - c2;
        k = d / (2 * l1);
    } else {
        ts = c1 - p0;
        te = p3 - c2;
        k = l0 / l1;
    }
    ts = ts.Unit();
    te = te.Unit();

    // Parallel tangents.
    const double delta = Mivo_WrapAngle(th0 - th1, kPi);
    if (delta < s.angleTolerance || kPi - delta < s.angleTolerance) {
        if (d < minCtl || te.Length() < minCtl || ts.Length() < minCtl
            || 1 - std::fabs((p0 - p3).Dot(ts)) / (ts.Length() * d) < s.angleTolerance) {
            return LineOrHalve(s, list, depth, t0, t1, na, nb);
        }
    }

    // A closed piece has no chord to fit along.
    if (d == 0.0)
        return Mivo_BiarcSubdivide(s, list, depth, t0, t1, na, nb);

    // The second arm length.
    const QV_VEC2 v = p0 - p3;
    const double qa = 2 * k * (ts.Dot(te) - 1);
    const double qb = 2 * v.Dot(ts * k + te);
    const double qc = v.Dot(v);
    double arm;
    // Tangents in nearly the same direction make qa vanish, and the equation becomes linear;
    // dividing by qa would blow up.
    if (qb != 0.0 && std::fabs(qa) < 1e-10) {
        arm = -qc / qb;
    } else if (qa != 0.0 && std::fabs(qc) < 1e-10) {
        arm = -qb / qa;
    } else if (std::fabs(qa) < 1e-10) {
        return Mivo_BiarcSubdivide(s, list, depth, t0, t1, na, nb);
    } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0.0)
            return false;
        const double r1 = (-qb - std::sqrt(disc)) / (2 * qa);
        const double r2 = (std::sqrt(disc) - qb) / (2 * qa);
        if (r1 * r2 > 0.0)
            return false;
        // qa is not positive and qc not negative, so the roots have opposite signs and the larger
        // one is the usable length.
        arm = std::max(r1, r2);
    }

    // The junction of the two arcs.
    const double d2 = arm, d1 = k * arm;
    const QV_VEC2 q1 = p0 + ts * d1;
    const QV_VEC2 q2 = p3 - te * d2;
    // Divides q1 to q2 so that pm is d1 from q1 and d2 from q2. That gives each arc the equal
    // tangent lengths Mivo_ArcFromTangentPoints needs, and both arcs the line q1 q2 as common
    // tangent. In the example above, q1 (0,50) and q2 (100,50) give pm (50,50).
    const QV_VEC2 pm = (q1 * d2 + q2 * d1) / (d1 + d2);

    // The two arcs; where they cannot be built the piece is a line.
    QV_VEC2 o1, o2;
    double sw1 = 0.0, sw2 = 0.0;
    if (!Finite(pm) || !Mivo_ArcFromTangentPoints(s, o1, sw1, p0, q1, pm)
        || !Mivo_ArcFromTangentPoints(s, o2, sw2, pm, q2, p3)
        || (o1 - p0).Length() < s.angleTolerance || (o2 - pm).Length() < s.angleTolerance) {
        return LineOrHalve(s, list, depth, t0, t1, na, nb);
    }

    // Too far from the curve: halve it.
    const QV_ARC arc1{p0, pm, o1, sw1};
    const QV_ARC arc2{pm, p3, o2, sw2};
    const double err = Mivo_BiarcMaxDeviation(s, na, nb, arc1, arc2, 0.01);
    if (err > s.errorTolerance && depth < DepthLimit(s))
        return Mivo_BiarcSubdivide(s, list, depth, t0, t1, na, nb);
    // Past the usual depth, and for short arcs that are cut as lines, the tolerance
    // still holds: such pieces are halved further.
    const auto cutAsLine = [&](const QV_ARC& arc) {
        // The bulge is added to the error of the arcs because the line departs from the arc, which
        // itself departs from the curve.
        return !s.arcsOnly && arc.start.Distance(arc.end) < kShortChord && err + Bulge(arc) > s.errorTolerance;
    };
    if (err > s.errorTolerance || cutAsLine(arc1) || cutAsLine(arc2))
        return HalveBeyondLimit(s, list, depth, t0, t1, na, nb);

    // Nothing is appended until both arcs have passed, so a piece that gets halved leaves no arcs
    // of its own behind. Both calls use the same pm, so the path has no gap.
    AppendArc(s, list, p0, pm, o1, sw1, t0, t1);
    AppendArc(s, list, pm, p3, o2, sw2, t0, t1);
    return true;
}

bool Mivo_BiarcConvertCubic(const QV_BIARC_SETTINGS& s, QV_BIARC_SEGMENTS& list,
                            double x0, double y0, double x1, double y1,
                            double x2, double y2, double x3, double y3)
{
    // Runs before the input check, so a refused curve leaves an empty list and not the pieces of
    // the previous one.
    Mivo_BiarcClearSegments(list);
    for (double v : {x0, y0, x1, y1, x2, y2, x3, y3})
        if (!std::isfinite(v))
            return false;
    // The outer controls are set to their anchors, as the fit reads only the controls between the
    // two anchors.
    const QV_BIARC_NODE a{QV_VEC2(x0, y0), QV_VEC2(x0, y0), QV_VEC2(x1, y1)};
    const QV_BIARC_NODE b{QV_VEC2(x2, y2), QV_VEC2(x3, y3), QV_VEC2(x3, y3)};
    return Mivo_BiarcFit(s, list, 0, 0.0, 0.0, a, b);
}

void Mivo_BiarcClearSegments(QV_BIARC_SEGMENTS& list)
{
    // Keeps the capacity, so one list can serve many curves without allocating anew.
    list.clear();
}

void Mivo_BiarcFreeSegments(QV_BIARC_SEGMENTS& list)
{
    list.clear();
    // clear alone would hold on to the memory; this asks the vector to give it back.
    list.shrink_to_fit();
}
