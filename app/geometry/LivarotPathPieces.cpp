// Evaluation of single description records: end points, derivatives, arc angles.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/LivarotPathArc_p.h"

#include <cmath>

// Walks back over records that have no end point of their own. Asked for a control record, it
// gives the end of the run it belongs to; asked for a close, the end of the piece before it, not
// the start of the sub-path. If nothing is found x and y stay unchanged, so callers set them
// beforehand.
void LivarotPath::RecordEndPoint(int i, double& x, double& y) const
{
    if (i < 0 || i >= m_recordCount) {
        return;
    }
    for (int k = i; k >= 0; k--) {
        const PathDescrRecord& r = m_records[k];
        switch (r.Kind()) {
        case kClose:
        case kQuadControl:
        case kKeptMark:
            continue;
        default:
            x = r.x;
            y = r.y;
            return;
        }
    }
}

void LivarotPath::QuadPointAt(double t, double sx, double sy, double qx, double qy, double ex, double ey, double& x,
                              double& y)
{
    x = sx + 2 * t * (qx - sx) + t * t * (ex - 2 * qx + sx);
    y = sy + 2 * t * (qy - sy) + t * t * (ey - 2 * qy + sy);
}

// Derivative of the cubic written with end points and end derivatives. At t = 0 the weights leave
// just d0, and at t = 1 just d1.
void LivarotPath::CubicDerivativeAt(double t, double p0x, double p0y, double d0x, double d0y, double p1x, double p1y,
                                    double d1x, double d1y, double& dx, double& dy)
{
    const double a = 6 * t * t - 6 * t;
    const double b = 3 * t * t - 4 * t + 1;
    const double c = 6 * t - 6 * t * t;
    const double d = 3 * t * t - 2 * t;
    dx = a * p0x + b * d0x + c * p1x + d * d1x;
    dy = a * p0y + b * d0y + c * p1y + d * d1y;
}

void LivarotPath::ArcEndAngles(bool large, bool sweep, double& startAngle, double& endAngle, double sx, double sy,
                               double ex, double ey, double rx, double ry, double angle)
{
    double cx, cy;
    // The negated comparisons also reject NaN radii. On failure both angles are zero, which a
    // caller sees as an arc with no span. Bringing the angles into the order of travel is left to
    // the caller.
    if (!(rx > 0) || !(ry > 0) ||
        !livarot_arc::ArcFrame(sx, sy, ex, ey, rx, ry, angle, large, sweep, false, cx, cy, startAngle, endAngle)) {
        startAngle = endAngle = 0.0;
    }
}

namespace {

// Rounds through float, so lengths carry about seven significant digits, and the thresholds below
// are compared with these rounded values.
double LengthF(double x, double y) { return static_cast<double>(std::sqrt(static_cast<float>(x * x + y * y))); }

// Hermite cubic and its derivatives at t.
void CubicAt(const PathDescrRecord& c, double sx, double sy, double t, double& px, double& py, double& d1x,
             double& d1y, double& d2x, double& d2y, double& d3x, double& d3y)
{
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    px = h00 * sx + h10 * c.d0x + h01 * c.x + h11 * c.d1x;
    py = h00 * sy + h10 * c.d0y + h01 * c.y + h11 * c.d1y;
    LivarotPath::CubicDerivativeAt(t, sx, sy, c.d0x, c.d0y, c.x, c.y, c.d1x, c.d1y, d1x, d1y);
    d2x = (12 * t - 6) * sx + (6 * t - 4) * c.d0x + (6 - 12 * t) * c.x + (6 * t - 2) * c.d1x;
    d2y = (12 * t - 6) * sy + (6 * t - 4) * c.d0y + (6 - 12 * t) * c.y + (6 * t - 2) * c.d1y;
    // The third derivative of a cubic is constant, so t does not appear here.
    d3x = 12 * sx + 6 * c.d0x - 12 * c.x + 6 * c.d1x;
    d3y = 12 * sy + 6 * c.d0y - 12 * c.y + 6 * c.d1y;
}

// Radius of curvature -|a|^3 / (a x b); a straight piece gets a very large radius instead of a division by 0.
double Radius(double ax, double ay, double bx, double by)
{
    const double c = ax * by - ay * bx;
    const double l = LengthF(ax, ay);
    if (c == 0 || !std::isfinite(c)) {
        return 1e8;
    }
    return -(l * l * l) / c;
}

}  // namespace

void LivarotPath::LineTangentAt(double sx, double sy, double ex, double ey, double t, double& px, double& py,
                                double& dx, double& dy, double& length)
{
    length = LengthF(ex - sx, ey - sy);
    // A line too short to have a direction, or one of NaN length, reports its start point, a zero
    // tangent and length 0, whatever t is.
    if (!(length > 1e-6)) {
        px = sx;
        py = sy;
        dx = dy = length = 0;
        return;
    }
    px = sx + t * (ex - sx);
    py = sy + t * (ey - sy);
    dx = (ex - sx) / length;
    dy = (ey - sy) / length;
}

void LivarotPath::CubicTangentAt(const PathDescrRecord& cubic, bool atEnd, double t, double sx, double sy,
                                 double& px, double& py, double& tx, double& ty, double& speed, double& radius)
{
    double d1x, d1y, d2x, d2y, d3x, d3y;
    CubicAt(cubic, sx, sy, t, px, py, d1x, d1y, d2x, d2y, d3x, d3y);
    speed = LengthF(d1x, d1y);
    if (speed > 1e-4) {
        tx = d1x / speed;
        ty = d1y / speed;
        radius = Radius(d1x, d1y, d2x, d2y);
        return;
    }
    speed = 0;
    // Where the first derivative vanishes, the curve still leaves its start along the second
    // derivative but arrives at its end against it, hence the flip. With start (0, 0), end (10,
    // 0), d0 = 0 and d1 = (10, 0), the second derivative at t = 0 is (40, 0) and the tangent (1,
    // 0). speed stays 0 even though a tangent is returned.
    const double flip = atEnd ? -1.0 : 1.0;
    const double l2 = LengthF(d2x, d2y);
    if (l2 > 1e-4) {
        tx = flip * d2x / l2;
        ty = flip * d2y / l2;
        radius = Radius(d2x, d2y, d3x, d3y);
        return;
    }
    const double l3 = LengthF(d3x, d3y);
    tx = l3 > 0 ? flip * d3x / l3 : 0;
    ty = l3 > 0 ? flip * d3y / l3 : 0;
    radius = 1e8;
}

void LivarotPath::QuadTangentAt(double qx, double qy, double ex, double ey, bool atEnd, double t, double sx,
                                double sy, double& px, double& py, double& tx, double& ty, double& speed,
                                double& radius)
{
    QuadPointAt(t, sx, sy, qx, qy, ex, ey, px, py);
    const double d2x = 2 * (ex - 2 * qx + sx), d2y = 2 * (ey - 2 * qy + sy);
    const double d1x = 2 * (qx - sx) + t * d2x, d1y = 2 * (qy - sy) + t * d2y;
    speed = LengthF(d1x, d1y);
    if (speed > 1e-4) {
        tx = d1x / speed;
        ty = d1y / speed;
        radius = Radius(d1x, d1y, d2x, d2y);
        return;
    }
    speed = 0;
    radius = 1e8;
    const double l2 = LengthF(d2x, d2y);
    // With the control point on the start, the second derivative is 2(E - S), so the tangent
    // points at the end point. If it vanishes too, the quadratic has no direction and the tangent
    // is zero.
    if (l2 > 1e-4) {
        const double flip = atEnd ? -1.0 : 1.0;
        tx = flip * d2x / l2;
        ty = flip * d2y / l2;
    } else {
        tx = ty = 0;
    }
}

// The returned tangent is opposite to the derivative by the angle. That matches the direction of
// travel when the sweep flag is set; the outline code negates it otherwise. The radius keeps the
// sign for increasing angles.
void LivarotPath::ArcTangentAt(const PathDescrRecord& arc, bool atEnd, double t, double sx, double sy, double& px,
                               double& py, double& tx, double& ty, double& speed, double& radius)
{
    (void)atEnd;
    // These values stand for the early returns: an arc that can't be built yields its start point
    // with a zero tangent.
    px = sx;
    py = sy;
    tx = ty = speed = 0;
    radius = 1e8;
    if (arc.rx <= 1e-4 || arc.ry <= 1e-4) {
        return;
    }
    const double ca = std::cos(arc.angle), sn = std::sin(arc.angle);
    const double dx = arc.x - sx, dy = arc.y - sy;
    // The chord is measured on the unit circle the ellipse maps to, where the diameter is 2.
    // Radius 5 with a chord of 10 gives exactly 2 and is refused, which is why round joins and
    // caps enlarge their radius a little.
    const double qx = (ca * dx + sn * dy) / arc.rx, qy = (ca * dy - sn * dx) / arc.ry;
    if (qx * qx + qy * qy >= 4) {
        return;
    }
    double cx, cy, sa, ea;
    if (!livarot_arc::ArcFrame(sx, sy, arc.x, arc.y, arc.rx, arc.ry, arc.angle, arc.large, arc.sweep, true, cx, cy,
                               sa, ea)) {
        return;
    }
    // Without the sweep flag the angle has to grow from sa to ea, with it to shrink. The linear
    // interpolation below would otherwise take the complementary arc.
    if (!arc.sweep) {
        if (sa > ea) {
            sa -= livarot_arc::kTwoPi;
        }
    } else if (sa < ea) {
        sa += livarot_arc::kTwoPi;
    }
    const double th = sa + t * (ea - sa);
    const double ex = arc.rx * std::cos(th), ey = arc.ry * std::sin(th);
    px = cx + ca * ex - sn * ey;
    py = cy + sn * ex + ca * ey;
    const double vx = -arc.rx * std::sin(th), vy = arc.ry * std::cos(th);
    const double wx = ca * vx - sn * vy, wy = sn * vx + ca * vy;  // derivative by the angle
    speed = LengthF(wx, wy);
    if (speed > 0) {
        tx = -wx / speed;
        ty = -wy / speed;
    }
    const double ax = -ca * ex + sn * ey, ay = -sn * ex - ca * ey;  // second derivative by the angle
    radius = Radius(wx, wy, ax, ay);
}

bool LivarotPath::QuadPieceOf(int index, double& sx, double& sy, double& qx, double& qy, double& ex,
                              double& ey) const
{
    // Steps back from a control record to its run and gives up on meeting another kind of record.
    // The starting record itself is not tested, so the range check on k below is what rejects a
    // record that merely follows a run.
    int run = index;
    while (run >= 0 && m_records[run].Kind() != kQuadRun) {
        if (m_records[run].Kind() != kQuadControl && run != index) {
            return false;
        }
        run--;
    }
    if (run < 0) {
        return false;
    }
    const PathDescrRecord& r = m_records[run];
    const int n = r.count;
    // The run must have its full number of control records, as the code below reads them without
    // further bounds checks.
    if (n <= 0 || run + n >= m_recordCount) {
        return false;
    }
    const int k = index == run ? 1 : index - run;  // control record k is Qk
    if (k < 1 || k > n) {
        return false;
    }
    const PathDescrRecord& q = m_records[run + k];
    qx = q.x;
    qy = q.y;
    if (index == run) {
        // The run record stands for the quadratic from the run's start through Q1 to its end.
        RecordEndPoint(run - 1, sx, sy);
        ex = r.x;
        ey = r.y;
        return true;
    }
    // For a run at record 4 with two controls, index 5 goes from the run's start to the midpoint
    // of the controls, and index 6 from there to the run's end.
    if (k == 1) {
        RecordEndPoint(run - 1, sx, sy);
    } else {
        sx = (m_records[run + k - 1].x + q.x) / 2;
        sy = (m_records[run + k - 1].y + q.y) / 2;
    }
    if (k == n) {
        ex = r.x;
        ey = r.y;
    } else {
        ex = (q.x + m_records[run + k + 1].x) / 2;
        ey = (q.y + m_records[run + k + 1].y) / 2;
    }
    return true;
}

// Turns a record index and parameter into a point and tangent. Records that draw nothing borrow
// from a neighbour: a move takes the start of the next record, a close or kept mark the end of the
// previous one. An index out of range gives zeros.
void LivarotPath::EvaluateAt(int index, double t, double& x, double& y, double& tx, double& ty, int depth) const
{
    x = y = tx = ty = 0;
    if (index < 0 || index >= m_recordCount) {
        return;
    }
    const PathDescrRecord& r = m_records[index];
    // A move followed by a close would send the evaluation back and forth for ever.
    if (depth > 4) {
        RecordEndPoint(index, x, y);
        return;
    }
    double sx = 0, sy = 0;
    RecordEndPoint(index - 1, sx, sy);
    double speed, radius, len;
    switch (r.Kind()) {
    case kMove:
        if (index + 1 >= m_recordCount) {
            x = r.x;
            y = r.y;
            return;
        }
        EvaluateAt(index + 1, 0, x, y, tx, ty, depth + 1);
        return;
    case kClose:
    case kKeptMark:
        EvaluateAt(index - 1, 1, x, y, tx, ty, depth + 1);
        return;
    case kLine:
        LineTangentAt(sx, sy, r.x, r.y, t, x, y, tx, ty, len);
        return;
    case kCubic:
        CubicTangentAt(r, false, t, sx, sy, x, y, tx, ty, speed, radius);
        return;
    case kArc:
        ArcTangentAt(r, false, t, sx, sy, x, y, tx, ty, speed, radius);
        return;
    case kQuadRun:
    case kQuadControl: {
        double qx, qy, ex, ey;
        // A control or run record that yields no quadratic falls back to the end of the record
        // before it.
        if (!QuadPieceOf(index, sx, sy, qx, qy, ex, ey)) {
            EvaluateAt(index - 1, 1, x, y, tx, ty, depth + 1);
            return;
        }
        QuadTangentAt(qx, qy, ex, ey, false, t, sx, sy, x, y, tx, ty, speed, radius);
        return;
    }
    default:
        return;
    }
}

void LivarotPath::PointAt(int index, double t, double& x, double& y) const
{
    double tx, ty;
    EvaluateAt(index, t, x, y, tx, ty, 0);
}

void LivarotPath::PointAndTangentAt(int index, double t, double& x, double& y, double& tx, double& ty) const
{
    EvaluateAt(index, t, x, y, tx, ty, 0);
}

// Tells whether a piece starting at the given point draws nothing visible. Record kinds that don't
// draw, and indexes out of range, count as degenerate too.
bool LivarotPath::IsDegeneratePiece(int index, double curX, double curY) const
{
    if (index < 0 || index >= m_recordCount) {
        return true;
    }
    const PathDescrRecord& r = m_records[index];
    auto near = [&](double x, double y) {
        return std::fabs(static_cast<float>(x - curX)) < 1e-5f && std::fabs(static_cast<float>(y - curY)) < 1e-5f;
    };
    switch (r.Kind()) {
    case kLine:
        return near(r.x, r.y);
    case kCubic: {
        // a and b are the cubic and quadratic coefficients of the curve, and d0 is the linear one.
        // Equal end points are not enough, since a loop also returns to its start; the curve stays
        // put when all three are small.
        const double ax = 2 * curX + r.d0x + r.d1x - 2 * r.x, ay = 2 * curY + r.d0y + r.d1y - 2 * r.y;
        const double bx = 3 * r.x - 3 * curX - 2 * r.d0x - r.d1x, by = 3 * r.y - 3 * curY - 2 * r.d0y - r.d1y;
        auto small = [](double v) { return std::fabs(v) < 1e-4; };
        return small(ax) && small(ay) && small(bx) && small(by) && small(r.d0x) && small(r.d0y);
    }
    case kQuadRun: {
        if (!near(r.x, r.y)) {
            return false;
        }
        // One control point away from the start is enough to make a visible loop, even when the
        // run ends where it began.
        for (int k = 1; k <= r.count && index + k < m_recordCount; k++) {
            if (!near(m_records[index + k].x, m_records[index + k].y)) {
                return false;
            }
        }
        return true;
    }
    case kArc:
        // An arc that ends at its start counts as drawn if its large flag is set, unless one of
        // its radii is practically zero.
        return near(r.x, r.y) && (!r.large || r.rx < 1e-5 || r.ry < 1e-5);
    default:
        return true;
    }
}
