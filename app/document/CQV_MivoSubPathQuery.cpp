// Hit tests, containment, crossing and length of one sub-path.
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoCurve_p.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_MivoSegments_p.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

using Pt = CQV_Point<double>;

using mivo_seg::Cur;

// Distance from q to the segment starting at pts[i]; the nearest point into hit.
double SegmentDistance(const std::vector<CQV_MivoPoint*>& pts, size_t i, bool cubic, size_t e, const Pt& q,
                       Pt& hit)
{
    if (cubic) {
        // For a cubic the two controls follow the start directly, at i + 1 and i + 2, and e is the
        // end point.
        hit = mivo_curve::Nearest(Cur(pts[i]), Cur(pts[i + 1]), Cur(pts[i + 2]), Cur(pts[e]), q, nullptr);
        return std::hypot(hit.x - q.x, hit.y - q.y);
    }
    // Gives hit a point of the segment before its address goes to the helper.
    hit = Cur(pts[i]);
    return Mivo_DistancePointToSegment(q, Cur(pts[i]), Cur(pts[e]), &hit);
}

// Even-odd test: counts the edges crossed by a ray from the point towards larger x. Starting with
// the last point as prev closes the polygon, so the list need not repeat its first point.
bool PolygonContains(const std::vector<CQV_MivoPoint*>& poly, double x, double y)
{
    if (poly.empty())
        return false;
    bool inside = false;
    const CQV_MivoPoint* prev = poly.back();
    for (const CQV_MivoPoint* cur : poly) {
        const double xp = prev->x, yp = prev->y, xc = cur->x, yc = cur->y;
        // The half-open y test counts a vertex lying on the ray for one edge per direction, and it
        // rejects horizontal edges, so yp - yc is not zero in the division. For a square from 0 to
        // 4 and the point (2, 2), the edge at x = 4 toggles and the one at x = 0 does not, which
        // gives inside.
        if (((yc <= y && y < yp) || (yp <= y && y < yc)) && x < (y - yc) * (xp - xc) / (yp - yc) + xc)
            inside = !inside;
        prev = cur;
    }
    return inside;
}

// Tells overlapping collinear pieces from separate ones. Touching counts: 0..2 and 2..5 overlap,
// 0..2 and 3..5 do not.
bool BoxesOverlap(const CQV_MivoPoint* a0, const CQV_MivoPoint* a1, const CQV_MivoPoint* b0, const CQV_MivoPoint* b1)
{
    return std::min(a0->x, a1->x) <= std::max(b0->x, b1->x) && std::min(b0->x, b1->x) <= std::max(a0->x, a1->x) &&
           std::min(a0->y, a1->y) <= std::max(b0->y, b1->y) && std::min(b0->y, b1->y) <= std::max(a0->y, a1->y);
}

}  // namespace

bool CQV_MivoSubPath::HitTestOutline(CQV_MivoPathSegment* out, int flags, double px, double py,
                                     double tolerance) const
{
    // Contains sets state 2 on a path it finds inside another; with flag bit 1 such a path is not
    // hit.
    if ((flags & 1) && m_State == 2)
        return false;
    const Pt q{px, py};
    const size_t lastIndex = m_Points.empty() ? 0 : m_Points.size() - 1;
    // Also a ceiling: a segment at this distance or farther is not written to out.
    double best = 999999.0;
    bool hit = false;
    mivo_seg::ForEach(m_Points, [&](size_t i, bool cubic, size_t e) {
        // Flag bit 4 leaves out the segment that ends at the path's last point.
        if ((flags & 4) && e == lastIndex)
            return true;
        Pt near;
        const double d = SegmentDistance(m_Points, i, cubic, e, q, near);
        if (d < best) {
            // out follows the nearest segment so far, so it can be filled although the method
            // returns false. Only the return value tells whether the tolerance was met.
            if (out) {
                out->m_pStart = m_Points[i];
                out->m_pEnd = m_Points[e];
            }
            // The first segment in path order under the tolerance settles the hit; a later one may
            // be nearer.
            if (d < tolerance) {
                hit = true;
                return false;
            }
            best = d;
        }
        return true;
    });
    return hit;
}

// Unlike HitTestOutline, this returns true as soon as the path has a segment, however far away it
// is. The tolerance only ends the search early, so callers that need a limit must check
// outDistance.
bool CQV_MivoSubPath::FindNearestSegment(CQV_MivoPathSegment* out, double* outDistance, double px, double py,
                                         double tolerance) const
{
    const Pt q{px, py};
    double best = 999999999.0;
    bool seen = false;
    bool within = false;
    mivo_seg::ForEach(m_Points, [&](size_t i, bool cubic, size_t e) {
        seen = true;
        Pt near;
        const double d = SegmentDistance(m_Points, i, cubic, e, q, near);
        if (d < best) {
            if (out) {
                out->m_Kind = cubic ? 1 : 0;
                out->m_pStart = m_Points[i];
                out->m_pEnd = m_Points[e];
                // The control pointers are written for cubics only, so they have meaning only
                // while m_Kind is 1.
                if (cubic) {
                    out->m_pControl1 = m_Points[i + 1];
                    out->m_pControl2 = m_Points[i + 2];
                }
                out->m_Point.x = near.x;
                out->m_Point.y = near.y;
            }
            if (outDistance)
                *outDistance = d;
            if (d < tolerance) {
                within = true;
                return false;
            }
            best = d;
        }
        return true;
    });
    return within || seen;
}

bool CQV_MivoSubPath::PointInPolygon(double px, double py) const { return PolygonContains(m_Points, px, py); }

// Compares the boxes first, as that is cheap, then tests each flattened point of inner against
// this path's flattened outline. An open path contains nothing. Success also changes inner, by
// setting its state to 2.
bool CQV_MivoSubPath::Contains(CQV_MivoSubPath* inner, bool tolerant) const
{
    if (!inner || !m_Closed)
        return false;
    if (tolerant) {
        if (!mivo_rect::Inside(inner->m_CurveBounds, m_CurveBounds)) {
            const double diffs[4] = {m_CurveBounds.left - inner->m_CurveBounds.left,
                                     m_CurveBounds.right - inner->m_CurveBounds.right,
                                     m_CurveBounds.top - inner->m_CurveBounds.top,
                                     m_CurveBounds.bottom - inner->m_CurveBounds.bottom};
            // Reached only when inner's box sticks out. Each pair of edges may then differ by up
            // to 20 whole units in either direction: 20.9 is cut to 20 and passes, 21 fails.
            for (double d : diffs)
                if (std::fabs(std::trunc(d)) > 20.0)
                    return false;
        }
        // Every flattened point lies on its curve, so an inner outline whose box is
        // apart from this one's has no point inside: neighbours in a grid of shapes
        // pass the tolerance above and would each be flattened for nothing.
        constexpr double kApart = 1e-6;
        const CQV_Rect<double>& a = m_CurveBounds;
        const CQV_Rect<double>& b = inner->m_CurveBounds;
        if (!inner->m_Points.empty() && (b.left > a.right + kApart || a.left > b.right + kApart ||
                                         b.top > a.bottom + kApart || a.top > b.bottom + kApart))
            return false;
    } else if (!mivo_rect::Inside(inner->m_ControlBounds, m_ControlBounds)) {
        return false;
    }
    std::vector<CQV_MivoPoint*> outerPts, innerPts;
    FlattenToPoints(outerPts, false, 5.0, 1.0);
    inner->FlattenToPoints(innerPts, false, 5.0, 1.0);
    // An outline without flattened points holds nothing, while an empty inner list passes because
    // the loop finds no point outside.
    bool ok = !outerPts.empty();
    for (size_t i = 0; ok && i < innerPts.size(); ++i)
        ok = PolygonContains(outerPts, innerPts[i]->x, innerPts[i]->y);
    // Both lists are freed before the result is used, so no path out of here leaves points behind.
    FreePointList(outerPts);
    FreePointList(innerPts);
    if (ok)
        inner->m_State = 2;
    return ok;
}

// Tests whether the outlines meet, not the areas: a path lying wholly inside another without
// touching it gives false.
bool CQV_MivoSubPath::Intersects(const CQV_MivoSubPath* other) const
{
    if (!other)
        return false;
    const CQV_Rect<double>& a = m_CurveBounds;
    const CQV_Rect<double>& b = other->m_CurveBounds;
    // The comparisons are strict, so boxes that only touch still get the full test.
    if (b.left > a.right || a.left > b.right || b.top > a.bottom || a.top > b.bottom)
        return false;
    std::vector<CQV_MivoPoint*> p, q;
    FlattenToPoints(p, false, 5.0, 1.0);
    other->FlattenToPoints(q, false, 5.0, 1.0);
    bool crossed = false;
    // Compares pieces pair by pair and stops at the first crossing. Starting at 1 means a list of
    // fewer than two points has no piece to test.
    for (size_t i = 1; !crossed && i < p.size(); ++i) {
        for (size_t j = 1; !crossed && j < q.size(); ++j) {
            double x = 0, y = 0;
            const int r = Mivo_SegmentIntersection(x, y, p[i - 1]->x, p[i - 1]->y, p[i]->x, p[i]->y,
                                                   q[j - 1]->x, q[j - 1]->y, q[j]->x, q[j]->y);
            // Collinear pieces count only when they overlap.
            crossed = r == 1 || (r == 2 && BoxesOverlap(p[i - 1], p[i], q[j - 1], q[j]));
        }
    }
    FreePointList(p);
    FreePointList(q);
    return crossed;
}

// Adds up the segments, taking straight ones as the distance between their ends; a path without
// segments has length 0.
double CQV_MivoSubPath::GetLength() const
{
    double len = 0.0;
    mivo_seg::ForEach(m_Points, [&](size_t i, bool cubic, size_t e) {
        if (cubic)
            len += mivo_curve::Length(Cur(m_Points[i]), Cur(m_Points[i + 1]), Cur(m_Points[i + 2]), Cur(m_Points[e]));
        else
            len += std::hypot(m_Points[e]->x - m_Points[i]->x, m_Points[e]->y - m_Points[i]->y);
        return true;
    });
    return len;
}
