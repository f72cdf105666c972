// Outlines of a description at a width, built as offset curves.
#include "app/geometry/LivarotPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One point of a curve being offset: position, unit direction of travel, length of the derivative
// by the curve parameter and signed radius of curvature. The default radius of 1e8 stands for a
// straight piece, for which w / radius in the offset formula is practically zero.
struct CurveSample {
    double px = 0, py = 0, tx = 0, ty = 0, speed = 0, radius = 1e8;
};

// Stores on a new record of dest which record of the outlined path it came from and over which
// parameter range. FlattenAgainstSource reads these fields back to find the true offset. A
// negative record number means there is nothing to mark and is skipped.
void MarkSource(LivarotPath* dest, int record, int index, double u0, double u1)
{
    if (record >= 0) {
        PathDescrRecord& r = dest->Record(record);
        r.sourcePiece = index;
        r.sourceStart = u0;
        r.sourceEnd = u1;
    }
}

// Fits cubics to the offset of a curve known through eval(u, atEnd) on [u0, u1].
template <typename Eval>
void FitOffsetCurve(LivarotPath* dest, int index, Eval eval, double w, double tolerance, double u0, double u1,
                    int depth)
{
    // The flag tells the evaluator which end of the interval it is at. It matters where the first
    // derivative vanishes, because the direction then comes from the second derivative, whose sign
    // differs between a start and an end.
    const CurveSample a = eval(u0, false);
    const CurveSample b = eval(u1, true);
    const double span = u1 - u0;
    auto derivative = [&](const CurveSample& s, double& dx, double& dy) {
        // Multiplying by span rescales the derivative from u to the fitted cubic's own 0..1
        // parameter. The offset then stretches it by 1 + w / radius. A left turn of radius 10 has
        // radius -10, so w = 2 gives 0.8, the ratio of the radii 8 and 10. A negative factor
        // reverses the derivative, which is how a cusp shows up.
        double k = s.speed * span;
        // A radius this close to zero would make w / radius explode, so the unscaled speed is kept
        // there.
        if (std::fabs(s.radius) > 0.01) {
            k *= 1 + w / s.radius;
        }
        dx = k * s.tx;
        dy = k * s.ty;
    };
    // The offset goes along the normal (-ty, tx). Travelling along (1, 0) with w = 5 therefore
    // moves the point by (0, 5), and a negative w moves it to the other side.
    const double o0x = a.px - w * a.ty, o0y = a.py + w * a.tx;
    const double o1x = b.px - w * b.ty, o1y = b.py + w * b.tx;
    double d0x, d0y, d1x, d1y;
    derivative(a, d0x, d0y);
    derivative(b, d1x, d1y);
    // Depth bounds the recursion: at zero the cubic is written however far off it is. Starting
    // from 8, one piece becomes at most 256 cubics.
    bool write = depth <= 0;
    if (!write) {
        const CurveSample m = eval((u0 + u1) / 2, false);
        const double omx = m.px - w * m.ty, omy = m.py + w * m.tx;
        // Midpoint of a cubic given by its end points and end derivatives: the mean of the ends
        // plus an eighth of the derivative difference. It is compared with the true offset at the
        // middle parameter, the one place where the fit is measured.
        const double cmx = (o0x + o1x) / 2 + (d0x - d1x) / 8;
        const double cmy = (o0y + o1y) / 2 + (d0y - d1y) / 8;
        const double d2 = (cmx - omx) * (cmx - omx) + (cmy - omy) * (cmy - omy);
        // d2 is a squared distance, so tolerance has to be a squared length too. A non-finite
        // distance would fail the comparison at each level and split down to depth zero, so it
        // ends the recursion here.
        write = d2 <= tolerance || !std::isfinite(d2);
    }
    if (write) {
        // The start of the fitted piece is not passed on: dest must already stand at the offset of
        // u0. Unusable derivatives reduce the piece to a line, and an unusable end point writes
        // nothing, which keeps non-finite numbers out of dest.
        if (std::isfinite(o1x) && std::isfinite(o1y) && std::isfinite(d0x + d0y + d1x + d1y)) {
            MarkSource(dest, dest->CubicTo(o1x, o1y, d0x, d0y, d1x, d1y), index, u0, u1);
        } else if (std::isfinite(o1x) && std::isfinite(o1y)) {
            MarkSource(dest, dest->LineTo(o1x, o1y), index, u0, u1);
        }
        return;
    }
    const double mid = (u0 + u1) / 2;
    // The first half has to be written before the second, since each appended piece continues from
    // where dest currently ends.
    FitOffsetCurve(dest, index, eval, w, tolerance, u0, mid, depth - 1);
    FitOffsetCurve(dest, index, eval, w, tolerance, mid, u1, depth - 1);
}

}  // namespace

// The record holds its end point but not its start, so the start travels separately as sx, sy. The
// lambda adapts CubicTangentAt to the sampler that FitOffsetCurve expects.
void LivarotPath::FitOffsetCubic(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& cubic,
                                 double w, double tolerance, double u0, double u1, int depth) const
{
    auto eval = [&](double u, bool atEnd) {
        CurveSample s;
        CubicTangentAt(cubic, atEnd, u, sx, sy, s.px, s.py, s.tx, s.ty, s.speed, s.radius);
        return s;
    };
    FitOffsetCurve(dest, index, eval, w, tolerance, u0, u1, depth);
}

void LivarotPath::FitOffsetArc(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& arc,
                               double w, double tolerance, double u0, double u1, int depth) const
{
    // The arc's angle span turns the angle derivative into one by the parameter.
    double sa = 0, ea = 0;
    ArcEndAngles(arc.large, arc.sweep, sa, ea, sx, sy, arc.x, arc.y, arc.rx, arc.ry, arc.angle);
    // With the sweep flag set the angles run downwards, otherwise upwards, so the start is moved
    // by a full turn when the order is wrong. With sweep, sa = 0.5 and ea = 6 give sa = 6.78 and a
    // span of 0.78 instead of 5.5. ArcTangentAt unwraps in the same way, and the two must agree.
    if (arc.sweep) {
        if (sa < ea) {
            sa += 2 * M_PI;
        }
    } else if (sa > ea) {
        sa -= 2 * M_PI;
    }
    const double angleSpan = std::fabs(ea - sa);
    auto eval = [&](double u, bool atEnd) {
        CurveSample s;
        ArcTangentAt(arc, atEnd, u, sx, sy, s.px, s.py, s.tx, s.ty, s.speed, s.radius);
        // The arc's tangent points against the angle derivative; outlines need the direction of travel,
        // which follows increasing angles when the sweep flag is 0.
        if (!arc.sweep) {
            s.tx = -s.tx;
            s.ty = -s.ty;
        } else {
            // The radius was computed for increasing angles. Travel with the sweep flag goes the
            // other way, which turns a left bend into a right one and so changes the sign. For a
            // circle of radius 10 and w = 2 the factor becomes 1.2, matching the offset radius of
            // 12.
            s.radius = -s.radius;
        }
        // The speed comes back per radian. A quarter circle of radius 10 has 10 per radian and a
        // span of 1.57, so 15.7 per unit of the parameter.
        s.speed *= angleSpan;
        return s;
    };
    FitOffsetCurve(dest, index, eval, w, tolerance, u0, u1, depth);
}

void LivarotPath::OutlineCubicPiece(LivarotPath* dest, int index, double sx, double sy,
                                    const PathDescrRecord& cubic, double w, double tolerance) const
{
    fflush(stdout);
    FitOffsetCubic(dest, index, sx, sy, cubic, w, tolerance, 0, 1, 8);
}

// Rewrites the quadratic as a cubic with end derivatives 2(Q - S) and 2(E - Q). This is exact, not
// an approximation, so the cubic fitter can be reused and the recorded parameters still apply to
// the quadratic.
void LivarotPath::OutlineQuadPiece(LivarotPath* dest, int index, double sx, double sy, double qx, double qy,
                                   double ex, double ey, double w, double tolerance) const
{
    PathDescrRecord c;
    c.flags = kCubic;
    c.x = ex;
    c.y = ey;
    c.d0x = 2 * (qx - sx);
    c.d0y = 2 * (qy - sy);
    c.d1x = 2 * (ex - qx);
    c.d1y = 2 * (ey - qy);
    FitOffsetCubic(dest, index, sx, sy, c, w, tolerance, 0, 1, 8);
}

// The result consists of cubics rather than an arc record, because the offset of an ellipse is in
// general not an ellipse.
void LivarotPath::OutlineArcPiece(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& arc,
                                  double w, double tolerance) const
{
    FitOffsetArc(dest, index, sx, sy, arc, w, tolerance, 0, 1, 8);
}

// Connects two offset pieces around the path point p. It expects dest to end at p + w * na and
// leads it to p + w * nb, where na and nb are the unit normals before and after the corner.
void LivarotPath::OutlineJoin(LivarotPath* dest, int joinType, double px, double py, double nax, double nay,
                              double nbx, double nby, double w, double miterLimit)
{
    const double c = nax * nby - nay * nbx;
    const double dot = nax * nbx + nay * nby;
    const double ex = px + w * nbx, ey = py + w * nby;
    // c is the sine of the turn. If its sign matches that of w, the offset lies on the inner side
    // of the corner, and nearly straight corners are handled here as well. Normals (0, 1) and (-1,
    // 0) give c = 1, which is the inner side for w = 5.
    if ((w >= 0 && c > -0.001) || (w < 0 && c < 0.001)) {
        // The direction practically did not change, so both offset points coincide closely and no
        // join is written.
        if (dot > 0.999) {
            return;
        }
        // The inner side goes through the path's own corner point, which avoids having to find
        // where the two offset pieces cross. A near reversal skips that point and goes straight
        // across.
        if (dot >= -0.999) {
            dest->LineTo(px, py);
        }
        dest->LineTo(ex, ey);
        return;
    }
    if (joinType == 1) {
        // The radius is enlarged slightly so that rounding can't make the chord longer than the
        // diameter, for which no arc exists. On the outer side with positive w the normals turn
        // towards smaller angles, which is the direction the sweep flag selects.
        dest->EllipticArcTo(ex, ey, std::fabs(w) * 1.0001, std::fabs(w) * 1.0001, 0, false, w > 0);
        return;
    }
    if (joinType == 2) {
        const double sx = nax + nbx, sy = nay + nby;
        const double sl = std::hypot(sx, sy);
        if (sl > 1e-9) {
            const double bx = sx / sl, by = sy / sl;
            const double cosine = bx * nbx + by * nby;
            if (cosine > 1e-9) {
                // Distance from p to the miter tip along the bisector of the normals. For a right
                // angle the cosine is 0.707, so w = 5 puts the tip 7.07 away.
                const double d = w / cosine;
                // The limit is compared with the distance d itself, so miterLimit is a length in
                // path units and not a ratio to the width. In the right-angle case with w = 5, a
                // limit of 8 keeps the tip and a limit of 6 cuts it.
                const double limit = std::max(sl / 2, miterLimit);
                if (std::fabs(d) <= limit) {
                    dest->LineTo(px + d * bx, py + d * by);
                } else {
                    // Cut the miter where it reaches the limit along the bisector.
                    const double l = w < 0 ? -limit : limit;
                    const double tax = nay, tay = -nax;
                    const double tbx = nby, tby = -nbx;
                    const double da = tax * bx + tay * by;
                    const double db = tbx * bx + tby * by;
                    if (std::fabs(da) > 1e-12 && std::fabs(db) > 1e-12) {
                        // s1 and s2 are the distances to go along the two offset lines until their
                        // projection on the bisector reaches l. With normals (0, 1) and (1, 0), w
                        // = 5 and a limit of 6, s1 is 3.49 and s2 is -3.49, so the cut runs from p
                        // + (3.49, 5) to p + (5, 3.49).
                        const double s1 = (l - w * (nax * bx + nay * by)) / da;
                        const double s2 = (l - w * (nbx * bx + nby * by)) / db;
                        dest->LineTo(px + w * nax + s1 * tax, py + w * nay + s1 * tay);
                        dest->LineTo(px + w * nbx + s2 * tbx, py + w * nby + s2 * tby);
                    }
                }
            }
        }
    }
    // Completes the miter after its tip or cut. It is also the whole join for other join types and
    // for corners whose miter can't be computed, which therefore become bevels.
    dest->LineTo(ex, ey);
}

// Writes records first..last to out in the opposite direction. No close record is written, so
// callers must carry the closed state along themselves. out is reset first and must be a different
// path from this one.
void LivarotPath::ReverseSubPath(int first, int last, bool closed, LivarotPath& out) const
{
    out.Reset();
    // The end point of the last drawing record starts the reversed sub-path; a closed one starts with
    // its closing line, backwards.
    double x = 0, y = 0;
    RecordEndPoint(last, x, y);
    const double sx0 = m_records[first].x, sy0 = m_records[first].y;
    // For (0, 0), (10, 0), (10, 10) closed, the result is a move to (0, 0) and lines to (10, 10),
    // (10, 0) and (0, 0). The closing line thus becomes an ordinary piece, and no second one is
    // added when the reversed path is outlined as closed.
    if (closed && (std::fabs(static_cast<float>(x - sx0)) >= 1e-5f || std::fabs(static_cast<float>(y - sy0)) >= 1e-5f)) {
        out.MoveTo(sx0, sy0);
        out.LineTo(x, y);
    } else {
        out.MoveTo(x, y);
    }
    for (int i = last; i > first; i--) {
        const PathDescrRecord& r = m_records[i];
        double sx = 0, sy = 0;
        switch (r.Kind()) {
        case kLine:
            RecordEndPoint(i - 1, sx, sy);
            out.LineTo(sx, sy);
            break;
        case kCubic:
            RecordEndPoint(i - 1, sx, sy);
            // Running a cubic backwards swaps its end derivatives and negates both. An arc
            // likewise keeps its size flag but flips its sweep.
            out.CubicTo(sx, sy, -r.d1x, -r.d1y, -r.d0x, -r.d0y);
            break;
        case kArc:
            RecordEndPoint(i - 1, sx, sy);
            out.EllipticArcTo(sx, sy, r.rx, r.ry, r.angle, r.large, !r.sweep);
            break;
        case kQuadRun: {
            RecordEndPoint(i - 1, sx, sy);
            out.QuadRunTo(sx, sy);
            // Control records follow their run record, so this loop, which counts down, passes
            // them in the default branch before it reaches the run. They are added here in reverse
            // order to mirror the run.
            for (int k = r.count; k >= 1; k--) {
                if (i + k < m_recordCount && i + k <= last) {
                    out.AddQuadControl(m_records[i + k].x, m_records[i + k].y);
                }
            }
            out.EndQuadRun(sx, sy);
            break;
        }
        default:
            break;
        }
    }
}

// Settles a quadratic run or sub-path still open on this path, which happens even if the result is
// false. On false dest has not been reset and keeps its previous content, so callers must return
// without drawing.
bool LivarotPath::FinishForOutline(LivarotPath* dest)
{
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (m_state & kSubPathOpen) {
        FinishSubPath(0);
    }
    if (!dest || dest == this || m_recordCount < 3) {
        return false;
    }
    dest->Reset();
    dest->SetPointWeights(false);
    dest->SetPointOrigins(false);
    return true;
}

void LivarotPath::OutlineSubPath(LivarotPath* dest, int first, int last, bool closed, int joinType, double width,
                                 double miterLimit, bool continueContour) const
{
    // A squared distance, equal to (0.05 * width) squared. A width of 10 allows the middle of a
    // fitted cubic to be 0.5 off.
    const double tolerance = 0.0025 * width * width;
    // Pieces are collected with explicit start points before drawing. Degenerate ones are dropped
    // in this pass, since they have no usable tangent and would spoil the joins on both sides.
    struct Piece {
        int index;
        int kind;  // kLine, kCubic, kArc or kQuadRun (one quadratic piece)
        double sx, sy, qx, qy, ex, ey;
    };
    std::vector<Piece> pieces;
    double cx = m_records[first].x, cy = m_records[first].y;
    for (int i = first + 1; i <= last; i++) {
        const PathDescrRecord& r = m_records[i];
        const int kind = r.Kind();
        if (kind == kQuadRun) {
            const int n = std::max(0, std::min(r.count, last - i));
            if (!IsDegeneratePiece(i, cx, cy)) {
                double sx = cx, sy = cy;
                for (int k = 1; k <= n; k++) {
                    const PathDescrRecord& q = m_records[i + k];
                    // Neighbouring quadratics of a run meet halfway between their control points.
                    // From (0, 0) with controls (0, 10) and (10, 10) and end (10, 0), the first
                    // quadratic ends at (5, 10) and the second starts there.
                    const double ex = k < n ? (q.x + m_records[i + k + 1].x) / 2 : r.x;
                    const double ey = k < n ? (q.y + m_records[i + k + 1].y) / 2 : r.y;
                    pieces.push_back({i + k - 1, kQuadRun, sx, sy, q.x, q.y, ex, ey});
                    sx = ex;
                    sy = ey;
                }
                if (n == 0) {
                    pieces.push_back({i, kLine, cx, cy, 0, 0, r.x, r.y});
                }
            }
            cx = r.x;
            cy = r.y;
            // Skips the run's control records; the loop's own increment then steps past the run
            // record.
            i += n;
            continue;
        }
        if (kind != kLine && kind != kCubic && kind != kArc) {
            continue;
        }
        if (!IsDegeneratePiece(i, cx, cy)) {
            pieces.push_back({i, kind, cx, cy, 0, 0, r.x, r.y});
        }
        cx = r.x;
        cy = r.y;
    }
    // The close record draws the line back to the start point.
    const double startX = m_records[first].x, startY = m_records[first].y;
    // If the path already returned to its start, a closing piece would have zero length and no
    // direction. The comparison uses the same 1e-5 float tolerance as ReverseSubPath.
    if (closed && (std::fabs(static_cast<float>(cx - startX)) >= 1e-5f ||
                   std::fabs(static_cast<float>(cy - startY)) >= 1e-5f)) {
        pieces.push_back({last + 1, kLine, cx, cy, 0, 0, startX, startY});
    }
    // Leaves dest untouched when there is nothing to draw. BuildOutline relies on this by
    // comparing the record counts before and after.
    if (pieces.empty()) {
        return;
    }
    // Gives the unit directions of travel at both ends of a piece, from which the normals for
    // joins are made. The end is sampled with the atEnd flag, so that a curve with a zero end
    // derivative still gets a direction.
    auto tangents = [&](const Piece& p, double& t0x, double& t0y, double& t1x, double& t1y) {
        double px, py, s, rad, len;
        switch (p.kind) {
        case kLine:
            LineTangentAt(p.sx, p.sy, p.ex, p.ey, 0, px, py, t0x, t0y, len);
            t1x = t0x;
            t1y = t0y;
            break;
        case kCubic:
            CubicTangentAt(m_records[p.index], false, 0, p.sx, p.sy, px, py, t0x, t0y, s, rad);
            CubicTangentAt(m_records[p.index], true, 1, p.sx, p.sy, px, py, t1x, t1y, s, rad);
            break;
        case kArc:
            ArcTangentAt(m_records[p.index], false, 0, p.sx, p.sy, px, py, t0x, t0y, s, rad);
            ArcTangentAt(m_records[p.index], true, 1, p.sx, p.sy, px, py, t1x, t1y, s, rad);
            if (!m_records[p.index].sweep) {
                t0x = -t0x;
                t0y = -t0y;
                t1x = -t1x;
                t1y = -t1y;
            }
            break;
        default:
            QuadTangentAt(p.qx, p.qy, p.ex, p.ey, false, 0, p.sx, p.sy, px, py, t0x, t0y, s, rad);
            QuadTangentAt(p.qx, p.qy, p.ex, p.ey, true, 1, p.sx, p.sy, px, py, t1x, t1y, s, rad);
            break;
        }
    };
    double firstNx = 0, firstNy = 0, prevNx = 0, prevNy = 0;
    for (size_t k = 0; k < pieces.size(); k++) {
        const Piece& p = pieces[k];
        double t0x, t0y, t1x, t1y;
        tangents(p, t0x, t0y, t1x, t1y);
        const double n0x = -t0y, n0y = t0x;
        const double n1x = -t1y, n1y = t1x;
        // The first normal is kept for the join that closes the contour. When continuing a
        // contour, a line is drawn instead of a move, so the second side of a stroke stays
        // attached to the cap before it.
        if (k == 0) {
            firstNx = n0x;
            firstNy = n0y;
            if (continueContour) {
                dest->LineTo(p.sx + width * n0x, p.sy + width * n0y);
            } else {
                dest->MoveTo(p.sx + width * n0x, p.sy + width * n0y);
            }
        } else {
            // The join comes before the piece because it brings dest to the offset start from
            // which the piece is then drawn.
            OutlineJoin(dest, joinType, p.sx, p.sy, prevNx, prevNy, n0x, n0y, width, miterLimit);
        }
        switch (p.kind) {
        case kLine:
            MarkSource(dest, dest->LineTo(p.ex + width * n1x, p.ey + width * n1y), p.index, 0, 1);
            break;
        case kCubic:
            OutlineCubicPiece(dest, p.index, p.sx, p.sy, m_records[p.index], width, tolerance);
            break;
        case kArc:
            OutlineArcPiece(dest, p.index, p.sx, p.sy, m_records[p.index], width, tolerance);
            break;
        default:
            OutlineQuadPiece(dest, p.index, p.sx, p.sy, p.qx, p.qy, p.ex, p.ey, width, tolerance);
            break;
        }
        prevNx = n1x;
        prevNy = n1y;
    }
    // The last join leads back to the offset of the first piece's start. An open side is left
    // unclosed so that a cap can be appended to it.
    if (closed) {
        OutlineJoin(dest, joinType, pieces[0].sx, pieces[0].sy, prevNx, prevNy, firstNx, firstNy, width,
                    miterLimit);
        dest->Close();
    }
}

namespace {

// Sub-paths as record ranges [first, last] starting at a move; closed when a close record ends them.
struct SubPathRange {
    int first, last;
    bool closed;
};

// Records before the first move are skipped, and a close anywhere before the next move marks the
// range as closed. Move, line, line, close gives [0, 2] and closed. A lone move gives last ==
// first, which callers use to skip it.
std::vector<SubPathRange> SubPaths(const LivarotPath& p)
{
    std::vector<SubPathRange> out;
    int i = 0;
    while (i < p.RecordCount()) {
        if (p.Record(i).Kind() != LivarotPath::kMove) {
            i++;
            continue;
        }
        int j = i + 1;
        bool closed = false;
        while (j < p.RecordCount() && p.Record(j).Kind() != LivarotPath::kMove) {
            closed |= p.Record(j).Kind() == LivarotPath::kClose;
            j++;
        }
        int last = j - 1;
        while (last > i && p.Record(last).Kind() == LivarotPath::kClose) {
            last--;  // trailing closes are set aside
        }
        out.push_back({i, last, closed});
        i = j;
    }
    return out;
}

}  // namespace

// width is the offset on each side, so the stroke is twice as wide. A closed sub-path gives two
// contours running in opposite directions, one per side. An open one gives a single contour:
// forward side, cap, reversed side, cap, close.
void LivarotPath::BuildOutline(LivarotPath* dest, double width, int joinType, int capType, double miterLimit)
{
    if (!FinishForOutline(dest)) {
        return;
    }
    for (const SubPathRange& sp : SubPaths(*this)) {
        if (sp.last <= sp.first) {
            continue;
        }
        LivarotPath reversed;
        ReverseSubPath(sp.first, sp.last, sp.closed, reversed);
        if (sp.closed) {
            OutlineSubPath(dest, sp.first, sp.last, true, joinType, width, miterLimit, false);
            if (reversed.RecordCount() > 1) {
                reversed.OutlineSubPath(dest, 0, reversed.RecordCount() - 1, true, joinType, width, miterLimit,
                                        false);
            }
            continue;
        }
        const int before = dest->RecordCount();
        OutlineSubPath(dest, sp.first, sp.last, false, joinType, width, miterLimit, false);
        if (dest->RecordCount() == before) {
            continue;  // nothing drawable
        }
        // Caps: at the end of the forward side and at the end of the reversed side.
        auto cap = [&](const LivarotPath& path, int first, int last) {
            double ex = 0, ey = 0;
            path.RecordEndPoint(last, ex, ey);
            double tx = 0, ty = 0, px, py;
            int k = last;
            auto drawing = [&](int i) {
                const int kind = path.Record(i).Kind();
                return kind == kLine || kind == kCubic || kind == kArc || kind == kQuadRun;
            };
            // The last record may be a control point or a kept mark, so step back to the piece
            // that was actually drawn.
            while (k > first && !drawing(k)) {
                k--;
            }
            // Direction out of the stroke: the tangent at the end of the last piece.
            double sx = 0, sy = 0;
            path.RecordEndPoint(k - 1, sx, sy);
            const PathDescrRecord& r = path.Record(k);
            double s, rad, len;
            if (r.Kind() == kCubic) {
                CubicTangentAt(r, true, 1, sx, sy, px, py, tx, ty, s, rad);
            } else if (r.Kind() == kArc) {
                ArcTangentAt(r, true, 1, sx, sy, px, py, tx, ty, s, rad);
                if (!r.sweep) {
                    tx = -tx;
                    ty = -ty;
                }
            } else {
                // A quadratic run arrives at its end from its last control point, so that point
                // replaces the start of the run as the base for the direction.
                if (r.Kind() == kQuadRun && r.count > 0 && k + r.count < path.RecordCount()) {
                    sx = path.Record(k + r.count).x;
                    sy = path.Record(k + r.count).y;
                }
                LineTangentAt(sx, sy, ex, ey, 1, px, py, tx, ty, len);
            }
            const double nx = -ty, ny = tx;
            const double ox = ex - width * nx, oy = ey - width * ny;
            switch (capType) {
            case 2:
                // The chord is just below the diameter, so two arcs of different size fit; the
                // large one with the sweep flag goes round the outside of the end.
                dest->EllipticArcTo(ox, oy, width * 1.0001, width * 1.0001, 0, true, true);
                break;
            case 1:
                // For an end at (10, 0), direction (1, 0) and width 5, dest stands at (10, 5) and
                // the square cap adds (15, 5), (15, -5) and (10, -5). The pointed cap below goes
                // through (15, 0) instead.
                dest->LineTo(ex + width * nx + width * tx, ey + width * ny + width * ty);
                dest->LineTo(ox + width * tx, oy + width * ty);
                dest->LineTo(ox, oy);
                break;
            case 3:
                dest->LineTo(ex + width * tx, ey + width * ty);
                dest->LineTo(ox, oy);
                break;
            default:
                dest->LineTo(ox, oy);
                break;
            }
        };
        cap(*this, sp.first, sp.last);
        if (reversed.RecordCount() > 1) {
            // Must follow the first cap and continue its contour. The end of the reversed path is
            // the start of the sub-path, so the same cap code serves both ends.
            reversed.OutlineSubPath(dest, 0, reversed.RecordCount() - 1, false, joinType, width, miterLimit, true);
            cap(reversed, 0, reversed.RecordCount() - 1);
        }
        dest->Close();
    }
}

void LivarotPath::OutlineForward(LivarotPath* dest, int joinType, double width, double miterLimit)
{
    if (!FinishForOutline(dest)) {
        return;
    }
    for (const SubPathRange& sp : SubPaths(*this)) {
        if (sp.last > sp.first) {
            OutlineSubPath(dest, sp.first, sp.last, sp.closed, joinType, width, miterLimit, false);
        }
    }
}

// Offsets the reversed sub-paths by the same rule, which puts the result on the opposite side from
// OutlineForward and makes its contours run backwards. The closed state is passed from the range,
// as the reversed path has no close record.
void LivarotPath::OutlineBackward(LivarotPath* dest, int joinType, double width, double miterLimit)
{
    if (!FinishForOutline(dest)) {
        return;
    }
    for (const SubPathRange& sp : SubPaths(*this)) {
        if (sp.last <= sp.first) {
            continue;
        }
        LivarotPath reversed;
        ReverseSubPath(sp.first, sp.last, sp.closed, reversed);
        if (reversed.RecordCount() > 1) {
            reversed.OutlineSubPath(dest, 0, reversed.RecordCount() - 1, sp.closed, joinType, width, miterLimit,
                                    false);
        }
    }
}

namespace {

// Offset of the source path's point at a parameter of one of its records.
void OffsetSourcePoint(const LivarotPath* source, int piece, double t, double width, double& x, double& y)
{
    double tx = 0, ty = 0;
    source->PointAndTangentAt(piece, t, x, y, tx, ty);
    x -= width * ty;
    y += width * tx;
}

}  // namespace

void LivarotPath::CheckOffsetCubic(const LivarotPath* source, double width, double x0, double y0, double d0x,
                                   double d0y, double x1, double y1, double d1x, double d1y, double precision,
                                   int depth, int record, double t0, double t1, int sourcePiece, double s0,
                                   double s1)
{
    const double cx = x1 - x0, cy = y1 - y0;
    const double l = std::sqrt(cx * cx + cy * cy);
    bool flat;
    // For a very short chord the division by l would be unreliable, so the squared lengths of the
    // derivatives are tested instead. Otherwise the test takes their part across the chord: chord
    // (10, 0) with derivative (10, 3) gives 3.
    if (l < 0.01) {
        flat = d0x * d0x + d0y * d0y < precision && d1x * d1x + d1y * d1y < precision;
    } else {
        flat = std::fabs(d0x * cy - d0y * cx) / l < precision && std::fabs(d1x * cy - d1y * cx) / l < precision;
    }
    if (flat || depth <= 0) {
        // Where the offset of the source runs against this step, the step folds back over a cusp:
        // the true offset points frame the step instead.
        double ax, ay, bx, by;
        OffsetSourcePoint(source, sourcePiece, s0, width, ax, ay);
        OffsetSourcePoint(source, sourcePiece, s1, width, bx, by);
        if ((bx - ax) * cx + (by - ay) * cy < 0) {
            AppendPointWithOrigin(ax, ay, false, -1, 0);
            AppendPointWithOrigin(x1, y1, false, record, t1);
            AppendPointWithOrigin(x0, y0, false, record, t0);
            AppendPointWithOrigin(bx, by, false, -1, 0);
        }
        return;
    }
    // Splits the cubic at its middle. Each half covers half the parameter range, so its
    // derivatives are halved, and dmx, dmy already include that factor.
    const double mx = (x0 + x1) / 2 + (d0x - d1x) / 8, my = (y0 + y1) / 2 + (d0y - d1y) / 8;
    const double dmx = 3 * cx / 4 - (d0x + d1x) / 8, dmy = 3 * cy / 4 - (d0y + d1y) / 8;
    const double tm = (t0 + t1) / 2, sm = (s0 + s1) / 2;
    CheckOffsetCubic(source, width, x0, y0, d0x / 2, d0y / 2, mx, my, dmx, dmy, precision, depth - 1, record, t0, tm,
                     sourcePiece, s0, sm);
    AppendPointWithOrigin(mx, my, false, record, tm);
    CheckOffsetCubic(source, width, mx, my, dmx, dmy, x1, y1, d1x / 2, d1y / 2, precision, depth - 1, record, tm, t1,
                     sourcePiece, sm, s1);
}

void LivarotPath::CheckOffsetQuad(const LivarotPath* source, double width, double sx, double sy, double qx,
                                  double qy, double ex, double ey, double precision, int depth, int record, double t0,
                                  double t1, int sourcePiece, double s0, double s1)
{
    // The cross product is twice the area of the control triangle, so precision acts as an area
    // here. (0, 0), (5, 1), (10, 0) gives 10, the chord of 10 times the height of 1.
    const bool flat = std::fabs((ex - qx) * (sy - qy) - (ey - qy) * (sx - qx)) < precision;
    if (flat || depth <= 0) {
        double ax, ay, bx, by;
        OffsetSourcePoint(source, sourcePiece, s0, width, ax, ay);
        OffsetSourcePoint(source, sourcePiece, s1, width, bx, by);
        if ((bx - ax) * (ex - sx) + (by - ay) * (ey - sy) < 0) {
            AppendPointWithOrigin(ax, ay, false, -1, 0);
            AppendPointWithOrigin(ex, ey, false, record, t1);
            AppendPointWithOrigin(sx, sy, false, record, t0);
            AppendPointWithOrigin(bx, by, false, -1, 0);
        }
        return;
    }
    const double mx = (sx + 2 * qx + ex) / 4, my = (sy + 2 * qy + ey) / 4;
    const double tm = (t0 + t1) / 2, sm = (s0 + s1) / 2;
    CheckOffsetQuad(source, width, sx, sy, (sx + qx) / 2, (sy + qy) / 2, mx, my, precision, depth - 1, record, t0, tm,
                    sourcePiece, s0, sm);
    AppendPointWithOrigin(mx, my, false, record, tm);
    CheckOffsetQuad(source, width, mx, my, (qx + ex) / 2, (qy + ey) / 2, ex, ey, precision, depth - 1, record, tm, t1,
                    sourcePiece, sm, s1);
}

void LivarotPath::FlattenAgainstSource(const LivarotPath* source, double precision, double width)
{
    if (!source) {
        Flatten(precision);
        return;
    }
    // The plain conversion gives every point and every other record; checked pieces are redone below.
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (m_state & kSubPathOpen) {
        FinishSubPath(0);
    }
    SetPointOrigins(true);
    ClearPolyline(m_recordCount);
    if (m_recordCount <= 0) {
        return;
    }
    double curX = m_records[0].x, curY = m_records[0].y;
    double startX = curX, startY = curY;
    AppendPointWithOrigin(curX, curY, true, 0, 0);
    for (int i = 1; i < m_recordCount; i++) {
        const PathDescrRecord& r = m_records[i];
        // Pieces without a source mark, or with one outside the source's records, get the ordinary
        // flattening.
        const bool checked = r.sourcePiece >= 0 && r.sourcePiece < source->RecordCount();
        switch (r.Kind()) {
        case kMove:
            AppendPointWithOrigin(r.x, r.y, true, i, 0);
            startX = r.x;
            startY = r.y;
            break;
        case kLine:
            AppendPointWithOrigin(r.x, r.y, false, i, 1);
            break;
        case kCubic:
            if (checked) {
                CheckOffsetCubic(source, width, curX, curY, r.d0x, r.d0y, r.x, r.y, r.d1x, r.d1y, precision, 8, i, 0,
                                 1, r.sourcePiece, r.sourceStart, r.sourceEnd);
            } else {
                FlattenCubic(curX, curY, r, precision, i, 0, 1);
            }
            AppendPointWithOrigin(r.x, r.y, false, i, 1);
            break;
        case kQuadRun: {
            const int n = std::max(0, std::min(r.count, m_recordCount - 1 - i));
            double sx = curX, sy = curY;
            for (int k = 1; k <= n; k++) {
                const PathDescrRecord& q = m_records[i + k];
                const double ex = k < n ? (q.x + m_records[i + k + 1].x) / 2 : r.x;
                const double ey = k < n ? (q.y + m_records[i + k + 1].y) / 2 : r.y;
                if (checked) {
                    CheckOffsetQuad(source, width, sx, sy, q.x, q.y, ex, ey, precision, 8, i + k - 1, 0, 1,
                                    r.sourcePiece, r.sourceStart, r.sourceEnd);
                } else {
                    FlattenQuad(sx, sy, q.x, q.y, ex, ey, precision, i + k - 1, 0, 1);
                }
                AppendPointWithOrigin(ex, ey, false, i + k - 1, 1);
                sx = ex;
                sy = ey;
            }
            if (n == 0) {
                AppendPointWithOrigin(r.x, r.y, false, i, 1);
            }
            // r still refers to the run record after i moves over the controls, so the current
            // point set after the switch is the end of the run.
            i += n;
            break;
        }
        case kArc:
            FlattenArc(curX, curY, r, i);
            AppendPointWithOrigin(r.x, r.y, false, i, 1);
            break;
        case kClose:
            AppendPointWithOrigin(startX, startY, false, i, 1);
            // Closing returns to the start of the sub-path. The continue keeps the shared update
            // below from overwriting that with the close record's own coordinates.
            curX = startX;
            curY = startY;
            continue;
        case kKeptMark:
            AppendKeptPoint();
            continue;
        default:
            continue;
        }
        curX = r.x;
        curY = r.y;
    }
}
