// Point, outline and node queries over all sub-paths of a path list.
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPathList.h"

namespace {

// Calls fn(point) for each visible point of a point query until fn returns true, and
// returns the point it stopped at. Flag 16 skips enclosed sub-paths, 32 each sub-path's
// last point; the start of a closed sub-path is never offered.
template <typename Fn>
CQV_MivoPoint* WalkQueryPoints(const std::vector<CQV_MivoSubPath*>& subPaths, int flags, Fn&& fn)
{
    for (const CQV_MivoSubPath* sp : subPaths) {
        if ((flags & 16) && sp->m_State == 2)
            continue;
        size_t count = sp->m_Points.size();
        // The count is unsigned, so an empty sub-path must not be decremented. A closed sub-path
        // of five nodes under flag 32 offers only nodes 1 to 3, since node 0 is skipped below.
        if ((flags & 32) && count > 0)
            --count;
        for (size_t i = 0; i < count; ++i) {
            CQV_MivoPoint* p = sp->m_Points[i];
            if ((i == 0 && sp->m_Closed) || !p->handleVisible)
                continue;
            if (fn(p))
                return p;
        }
    }
    return nullptr;
}

}  // namespace

bool CQV_MivoPathList::HitTest(int flags, double x, double y)
{
    // The marks must be fresh before the loop reads m_State. State 2 is also what MarkDuplicates
    // sets, so repeated outlines are skipped as well.
    if ((flags & 1) && m_EnclosureStale)
        MarkEnclosed();
    const double tolerance = (flags & 2) ? 4.0 + Mivo_GetHitMargin() : 4.0;
    int inside = 0;
    for (const CQV_MivoSubPath* sp : Paths()) {
        if ((flags & 1) && sp->m_State == 2)
            continue;
        // An open sub-path is hit by its outline alone and settles the answer at once; closed ones
        // are only counted, and the tolerance plays no part for them.
        if (!sp->m_Closed) {
            if (sp->HitTestOutline(nullptr, 0, x, y, tolerance))
                return true;
        } else if (sp->PointInPolygon(x, y)) {
            ++inside;
        }
    }
    // Even-odd rule: a point inside an outer ring and its hole counts 2 and misses, while one
    // inside three nested rings counts 3 and hits. With flag 1 a hole in state 2 isn't counted, so
    // the first point counts 1 and hits.
    return (inside & 1) != 0;
}

bool CQV_MivoPathList::HitTestOutline(CQV_MivoPathSegment* out, int flags, double x, double y, double tolerance)
{
    if ((flags & 1) && m_EnclosureStale)
        MarkEnclosed();
    // The first sub-path in list order that reports a hit wins, not the nearest. Only bits 1 and 4
    // are passed on.
    for (const CQV_MivoSubPath* sp : Paths())
        if (sp->HitTestOutline(out, flags & 5, x, y, tolerance))
            return true;
    return false;
}

bool CQV_MivoPathList::FindNearestSegment(CQV_MivoPathSegment* out, int flags, double* outDistance, double x,
                                          double y, double tolerance)
{
    if ((flags & 1) && m_EnclosureStale)
        MarkEnclosed();
    double best = 999999999.0;
    bool seen = false;
    for (const CQV_MivoSubPath* sp : Paths()) {
        if ((flags & 1) && sp->m_State == 2)
            continue;
        // Each sub-path writes to a scratch segment, so a farther one can't overwrite the best
        // result already in out.
        CQV_MivoPathSegment scratch;
        double d = 0.0;
        if (!sp->FindNearestSegment(&scratch, &d, x, y, tolerance))
            continue;
        seen = true;
        if (d < best) {
            best = d;
            if (out)
                *out = scratch;
            if (outDistance)
                *outDistance = d;
        }
        // Earlier sub-paths were all beyond the tolerance or the loop would have ended, so list
        // order decides between two that are within it.
        if (d <= tolerance)
            return true;
    }
    // Reached only when no sub-path was within tolerance. Only the kind and position are written
    // to out; its other fields keep what an earlier segment left there.
    if (m_pAuxSubPath) {
        const CQV_MivoPoint* p = m_pAuxSubPath->GetPoint(1);
        if (p && p->IsControlPoint()) {
            const double d = std::hypot(p->x - x, p->y - y);
            if (d <= tolerance && d < best) {
                if (out) {
                    out->m_Kind = 1;
                    out->m_Point.x = p->x;
                    out->m_Point.y = p->y;
                }
                if (outDistance)
                    *outDistance = d;
                return true;
            }
        }
    }
    // True as soon as some sub-path reported a segment, even one farther than the tolerance, so
    // outDistance tells the two cases apart.
    return seen;
}

int64_t CQV_MivoPathList::CollectPointsInRect(std::vector<CQV_MivoPoint*>& out, int flags, double xInches,
                                              double yInches, double widthInches, double heightInches)
{
    if ((flags & 16) && m_EnclosureStale)
        MarkEnclosed();
    const double u = Mivo_UnitsPerInch;
    const double rx = xInches * u, ry = yInches * u, rw = widthInches * u, rh = heightInches * u;
    WalkQueryPoints(Paths(), flags, [&](CQV_MivoPoint* p) {
        if (!p->InRect(rx, ry, rw, rh))
            return false;
        // Bit 4 drops all handles. Bit 8 drops unselected ones, but only without bit 2: flags 8
        // keeps selected handles, flags 10 keeps every handle and drops active nodes instead.
        if (p->IsControlPoint() && ((flags & 4) || (!(flags & 2) && (flags & 8) && !p->selected)))
            return false;
        if ((flags & 2) && p->active)
            return false;
        out.push_back(p);
        // False keeps the walk going, so all matches are gathered.
        return false;
    });
    // The vector is not cleared on entry, so the count includes whatever it already held.
    return static_cast<int64_t>(out.size());
}

CQV_MivoPoint* CQV_MivoPathList::FindPointAt(int flags, double xInches, double yInches)
{
    if ((flags & 16) && m_EnclosureStale)
        MarkEnclosed();
    const double x = xInches * Mivo_UnitsPerInch, y = yInches * Mivo_UnitsPerInch;
    return WalkQueryPoints(Paths(), flags, [&](const CQV_MivoPoint* p) {
        if (!p->HitTest(x, y))
            return false;
        // The same filter as in CollectPointsInRect, stated as what to accept; here true ends the
        // walk, so the first match in list order is returned.
        if (flags & 2)
            return !p->active && (!(flags & 4) || p->IsAnchor());
        return p->IsAnchor() || (!(flags & 4) && (!(flags & 8) || p->selected));
    });
}

CQV_MivoPoint* CQV_MivoPathList::FindNearestPoint(int flags, double* outDistance, double xInches, double yInches)
{
    // The margin is in units, but CollectPointsInRect takes inches and scales back. A margin of 2
    // gives a square reaching 8 units each way, so a node near a corner can be about 11 units off.
    const double h = (Mivo_GetHitMargin() + 6.0) / Mivo_UnitsPerInch;
    std::vector<CQV_MivoPoint*> found;
    CollectPointsInRect(found, flags | 64, xInches - h, yInches - h, 2 * h, 2 * h);
    const double x = xInches * Mivo_UnitsPerInch, y = yInches * Mivo_UnitsPerInch;
    CQV_MivoPoint* best = nullptr;
    double bestDistance = 0.0;
    for (CQV_MivoPoint* p : found) {
        const double d = std::hypot(p->x - x, p->y - y);
        // The strict comparison keeps the earlier of two equally distant nodes.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    // The auxiliary handle is a fallback for when no node was found, and bit 4 rules it out as it
    // does other handles. No range test applies to it, so its distance can exceed the search
    // square.
    if (!best && !(flags & 4) && m_pAuxSubPath) {
        const CQV_MivoPoint* lastOfFirst = Paths().empty() ? nullptr : Paths().front()->GetLastPoint();
        // Under bit 8 the handle counts only while the front sub-path's last node is active, or
        // when there is no such node.
        if (!(flags & 8) || Paths().empty() || !lastOfFirst || lastOfFirst->active) {
            CQV_MivoPoint* p = m_pAuxSubPath->GetPoint(1);
            if (p && p->IsControlPoint()) {
                best = p;
                bestDistance = std::hypot(p->x - x, p->y - y);
            }
        }
    }
    // With nothing found, outDistance keeps the caller's value.
    if (best && outDistance)
        *outDistance = bestDistance;
    return best;
}
