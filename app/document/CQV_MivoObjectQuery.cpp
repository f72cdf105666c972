// What an object is, its hit tests, flags, invalidation, the cutting-area check,
// cut-job substitutes and the node functions tools use.
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoCurve_p.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/Mivo_PrefetchFields.h"
#include "app/document/CQV_MivoOverlapOutline.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

using Pt = CQV_Point<double>;

// Fills out with points the caller must free or hand on. A path under 10 units in either direction
// gets the finer step: 9 x 500 is flattened at 1.0, 10 x 10 at 5.0.
void FlattenForOverlap(const CQV_MivoSubPath* sp, std::vector<CQV_MivoPoint*>& out)
{
    const CQV_Rect<double>& b = sp->m_CurveBounds;
    const double step = (b.right - b.left < 10.0 || b.bottom - b.top < 10.0) ? 1.0 : 5.0;
    sp->FlattenToPoints(out, false, step, 1.0);
}

// Monotone chain hull; returns the hull's points.
std::vector<Pt> ConvexHull(std::vector<Pt> pts)
{
    // Both chains need this order, and std::unique below removes only neighbouring equals, so
    // duplicates must first be brought together.
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3)
        return pts;
    auto cross = [](const Pt& o, const Pt& a, const Pt& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Pt> h(2 * pts.size());
    size_t k = 0;
    for (const Pt& p : pts) {
        // The <= also drops points lying on a straight line: of (0,0), (1,0), (2,0) the middle one
        // goes.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0)
            --k;
        h[k++] = p;
    }
    // Walks back for the other chain. The limit t keeps the popping from eating into the chain
    // already built.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The walk back ends on the starting point, so the last entry repeats the first. A unit square
    // writes 5 entries and keeps 4.
    h.resize(k - 1);
    return h;
}

}  // namespace

// ---------------------------------------------------------------- kind queries

bool CQV_MivoObject::HasGeometry()
{
    // Type 4 is refused here but passes IsPrintable, while 3 and 5 are refused there and pass
    // here. CollectOutputPaths uses this test as its gate.
    if (m_pTextPath || !m_Visible || m_CutDrawType == 4)
        return false;
    return GetPathList(255)->HasGeometry();
}

bool CQV_MivoObject::IsPrintable()
{
    if (m_pTextPath || !m_Visible)
        return false;
    return m_CutDrawType != 3 && m_CutDrawType != 5;
}

bool CQV_MivoObject::HasStroke() { return m_Visible && !m_pTextPath && m_StrokeType != 0; }
bool CQV_MivoObject::HasFill() { return m_Visible && !m_pTextPath && m_FillType != 0; }
// SelectByRectFiltered asks this after the rectangle has matched; this implementation turns
// nothing away.
bool CQV_MivoObject::AcceptsAreaHit(int) { return true; }

// ---------------------------------------------------------------- invalidation

void CQV_MivoObject::Invalidate()
{
    // Each ancestor adds to the counter as well, so an object with two ancestors raises it by 3.
    // The counter shows that something changed, not how many edits were made.
    Mivo_AddModifyCount(1);
    m_Dirty = true;
    if (m_pParent)
        m_pParent->Invalidate();
}

// ---------------------------------------------------------------- area tests

bool CQV_MivoObject::IsNearBounds(double x, double y, double tx, double ty)
{
    CQV_Rect<double> box = m_NodeBounds;
    // The auxiliary sub-path's point 1 can lie outside the node bounds; widening the copy makes it
    // reachable without touching m_NodeBounds.
    if (const CQV_MivoSubPath* aux = m_PathList.m_pAuxSubPath) {
        if (const CQV_MivoPoint* p = aux->GetPoint(1))
            mivo_rect::Widen(box, p->x, p->y);
    }
    // The position comes in inches but tx and ty are already in 1/96 inch, so only x and y are
    // converted.
    const double X = x * Mivo_UnitsPerInch, Y = y * Mivo_UnitsPerInch;
    const bool inY = box.top - ty <= Y && Y <= box.bottom + ty;
    const bool inX = box.left - tx <= X && X <= box.right + tx;
    if (inX && inY)
        return true;
    // A box thinner than one unit still gets almost a unit of reach across it, even with tolerance
    // 0: a vertical line at 200 is hit at 200.6. The next test does the same for flat boxes.
    if (box.right - box.left < 1.0 && inY && std::fabs(X - box.right) < 1.0)
        return true;
    return box.bottom - box.top < 1.0 && inX && std::fabs(Y - box.bottom) < 1.0;
}

// Children are asked before the object itself, so the deepest match wins. They are taken in list
// order, the opposite of FindFrontmostAt, and neither visibility nor locks are looked at.
CQV_MivoObject* CQV_MivoObject::FindNearBoundsDeep(double x, double y, double tx, double ty)
{
    for (CQV_MivoObject* child : m_Children)
        if (CQV_MivoObject* found = child->FindNearBoundsDeep(x, y, tx, ty))
            return found;
    return IsNearBounds(x, y, tx, ty) ? this : nullptr;
}

bool CQV_MivoObject::BoundsIntersect(const CQV_MivoObject* other) const
{
    return other && mivo_rect::Overlap(m_Bounds, other->m_Bounds);
}

bool CQV_MivoObject::BoundsContain(const CQV_MivoObject* other) const
{
    return other && mivo_rect::Inside(other->m_Bounds, m_Bounds);
}

bool CQV_MivoObject::ContainsPathsOf(CQV_MivoObject* other)
{
    if (!BoundsContain(other))
        return false;
    // Stays false when no pair of sub-paths was compared, so objects without usable paths contain
    // nothing. Otherwise each sub-path of this object that is not in state 2 must contain each
    // such sub-path of the other.
    bool found = false;
    for (const CQV_MivoSubPath* s : GetVisiblePathList()->SubPaths()) {
        if (s->m_State == 2)
            continue;
        for (CQV_MivoSubPath* t : other->GetVisiblePathList()->SubPaths()) {
            if (t->m_State == 2)
                continue;
            // Contains may change the state of the path it tests, so the state is put back before
            // any return.
            const int before = t->m_State;
            const bool inside = s->Contains(t, true);
            t->m_State = before;
            if (!inside)
                return false;
            found = true;
        }
    }
    return found;
}

// ---------------------------------------------------------------- hit tests

bool CQV_MivoObject::HitTest(int flags, double x, double y)
{
    return GetVisiblePathList()->HitTest(flags | (IsHitAsFilled() ? 1 : 0), x * Mivo_UnitsPerInch,
                                         y * Mivo_UnitsPerInch);
}

bool CQV_MivoObject::MayBeHitAt(int flags, double x, double y)
{
    const CQV_Rect<double>& b = m_NodeBounds;
    // Zero or non-finite bounds prove nothing, so the answer is yes and the exact test has to
    // decide. Comparisons with NaN would otherwise turn the object down.
    if (mivo_rect::IsZero(b) || !std::isfinite(b.left) || !std::isfinite(b.top) || !std::isfinite(b.right) ||
        !std::isfinite(b.bottom))
        return true;
    // More than the outline's tolerance and the margin of a hit, in 1/96 inch.
    const double reach = ((flags & 2) ? 4.0 + Mivo_GetHitMargin() : 4.0) + 4.0;
    // The reach is 8 units without flag 2; with it, a hit margin of 3 makes 11. A yes means only
    // that the exact test is worth running.
    return IsNearBounds(x, y, reach, reach);
}

bool CQV_MivoObject::HitRect(int mode, double x, double y, double w, double h)
{
    double rx = x * Mivo_UnitsPerInch, ry = y * Mivo_UnitsPerInch;
    double rw = w * Mivo_UnitsPerInch, rh = h * Mivo_UnitsPerInch;
    // A rectangle dragged left or up arrives with a negative size. A start at 480 with width -192
    // becomes 288 with width 192, so the comparisons below can rely on ordered sides.
    if (rw < 0) {
        rx += rw;
        rw = -rw;
    }
    if (rh < 0) {
        ry += rh;
        rh = -rh;
    }
    const CQV_Rect<double>& b = m_Bounds;
    // Mode 1 wants the bounds enclosed: they may touch the left and top sides but must stay
    // strictly short of the right and bottom. Other modes accept an overlap.
    if (mode == 1)
        return b.left >= rx && b.top >= ry && rx + rw > b.right && ry + rh > b.bottom;
    return mivo_rect::Overlap(b, CQV_Rect<double>(rx, ry, rx + rw, ry + rh));
}

bool CQV_MivoObject::HitSubPath(const CQV_MivoSubPath* t, int mode)
{
    if (!t)
        return false;
    // A cheap rejection on bounds before any path work. In mode 1 a group's whole bounds must lie
    // inside those of the sub-path, although one matching child is enough afterwards.
    if (mode == 1 ? !mivo_rect::Inside(m_Bounds, t->m_CurveBounds) : !mivo_rect::Overlap(m_Bounds, t->m_CurveBounds))
        return false;
    // A group answers through its children alone; its own path list is not tested.
    if (!m_Children.empty()) {
        for (CQV_MivoObject* child : m_Children)
            if (child->HitSubPath(t, mode))
                return true;
        return false;
    }
    for (CQV_MivoSubPath* s : GetVisiblePathList()->SubPaths()) {
        // State 2 is the mark for enclosed sub-paths, the ones CollectOutputPaths leaves out for
        // some styles.
        if (s->m_State == 2)
            continue;
        if (mode == 1) {
            const int before = s->m_State;
            const bool inside = t->Contains(s, true);
            s->m_State = before;  // a selection test must not change the enclosure marks
            if (inside)
                return true;
        } else if (t->Intersects(s)) {
            return true;
        }
    }
    return false;
}

bool CQV_MivoObject::OverlapsSubPath(const CQV_MivoSubPath* t)
{
    // Starts from an empty outline, so the sub-path is flattened anew for each call. To test many
    // objects against one sub-path, keep one outline and call OverlapsSubPathFlattened.
    CQV_MivoOverlapOutline flat;
    return OverlapsSubPathFlattened(t, flat);
}

bool CQV_MivoObject::OverlapsSubPathFlattened(const CQV_MivoSubPath* t, CQV_MivoOverlapOutline& flat)
{
    // The outline belongs to one sub-path: it is filled at the first need and then reused without
    // comparing it to t. Passing it on with a different t would test against the old shape.
    if (!t || !mivo_rect::Overlap(t->m_CurveBounds, m_Bounds))
        return false;
    if (!m_Children.empty()) {
        for (CQV_MivoObject* child : m_Children)
            if (child->OverlapsSubPathFlattened(t, flat))
                return true;
        return false;
    }
    // Flattening the sub-path cost more than the test itself when many objects meet it.
    if (flat.Empty()) {
        std::vector<CQV_MivoPoint*> points;
        FlattenForOverlap(t, points);
        flat.Set(std::move(points));
    }
    // Refers into flat, so the outline must not be refilled while the loop below runs.
    const std::vector<CQV_MivoPoint*>& tPoly = flat.Points();
    bool hit = false;
    for (CQV_MivoSubPath* s : GetVisiblePathList()->SubPaths()) {
        if (hit)
            break;
        if (s->m_State == 2)
            continue;
        // The flattening starts at the first node: when that lies inside, it settles the
        // test before anything is flattened.
        auto node = std::find_if(s->m_Points.begin(), s->m_Points.end(),
                                 [](const CQV_MivoPoint* n) { return !n->IsControlPoint(); });
        if (node != s->m_Points.end() && flat.Contains((*node)->x * 1.0, (*node)->y * 1.0)) {
            hit = true;
            continue;
        }
        std::vector<CQV_MivoPoint*> sPoly;
        FlattenForOverlap(s, sPoly);
        for (const CQV_MivoPoint* p : sPoly)
            if (flat.Contains(p->x, p->y)) {
                hit = true;
                break;
            }
        // The other direction: when t lies wholly inside s, no point of s falls inside t, so the
        // points of t are tested against s.
        for (size_t i = 0; !hit && i < tPoly.size(); ++i)
            hit = CQV_MivoOverlapOutline::EveryEdgeContains(sPoly, tPoly[i]->x, tPoly[i]->y);
        // The flattened points are raw allocations. Hits are recorded in a flag instead of
        // returned at once, so that control reaches this release.
        FreePointList(sPoly);
        // Long straight sides can cross with no corner of either inside the other.
        if (!hit && t->Intersects(s))
            hit = true;
    }
    return hit;
}

// ---------------------------------------------------------------- flags

bool CQV_MivoObject::IsSelected() const
{
    // A selection source overrides the object's own flag. SetSelected writes only the own flag, so
    // it does not change the answer of an object that has a source.
    return m_pSelectionSource ? m_pSelectionSource->IsSelected() : m_Selected;
}

void CQV_MivoObject::SetSelected(bool selected, bool recursive)
{
    m_Selected = selected;
    // The dash and lattice companions follow even when the call is not recursive, because they can
    // stand in for this object in the output.
    if (m_pDash)
        m_pDash->SetSelected(selected, false);
    if (m_pLattice)
        m_pLattice->SetSelected(selected, false);
    if (!recursive)
        return;
    // What each child reads is asked for a few children ahead.
    for (size_t k = 0; k < m_Children.size(); ++k) {
        // Adding on the left avoids an unsigned wrap when there are fewer children than
        // kMivoPrefetchAhead. The prefetch is a hint and has no effect on the result.
        if (k + kMivoPrefetchAhead < m_Children.size()) {
            const CQV_MivoObject* ahead = m_Children[k + kMivoPrefetchAhead];
            __builtin_prefetch(&ahead->m_Selected);
            __builtin_prefetch(&ahead->m_pDash);
            __builtin_prefetch(&ahead->m_Children);
        }
        m_Children[k]->SetSelected(selected, true);
    }
}

bool CQV_MivoObject::SetVisible(bool visible)
{
    bool previous = m_Visible;
    if (visible != m_Visible) {
        m_Visible = visible;
        Mivo_AddModifyCount(1);
    }
    // Children get the value even when this object already had it. The return value ends up as the
    // last child's result, and is this object's old state only when it has no children.
    for (CQV_MivoObject* child : m_Children)
        previous = child->SetVisible(visible);
    return previous;
}

void CQV_MivoObject::ToggleVisible()
{
    // Each object flips its own state, so a mixed group stays mixed: visible and hidden become
    // hidden and visible.
    m_Visible = !m_Visible;
    Mivo_AddModifyCount(1);
    for (CQV_MivoObject* child : m_Children)
        child->ToggleVisible();
}

bool CQV_MivoObject::SetLocked(bool locked)
{
    bool previous = m_Locked;
    if (locked != m_Locked) {
        m_Locked = locked;
        Mivo_AddModifyCount(1);
    }
    // As in SetVisible, the value goes down the whole subtree and the last child's result is what
    // comes back.
    for (CQV_MivoObject* child : m_Children)
        previous = child->SetLocked(locked);
    return previous;
}

void CQV_MivoObject::ToggleLocked()
{
    m_Locked = !m_Locked;
    Mivo_AddModifyCount(1);
    for (CQV_MivoObject* child : m_Children)
        child->ToggleLocked();
}

void CQV_MivoObject::GetClip(int32_t* out) const { *out = m_Clip; }

void CQV_MivoObject::SetClipMode(int32_t clip)
{
    // Only a real change counts as a modification, so writing the current mode again leaves the
    // counter alone.
    if (clip != m_Clip) {
        m_Clip = clip;
        Mivo_AddModifyCount(1);
    }
}

void CQV_MivoObject::GetWeld(bool* out) const { *out = m_Weld; }

bool CQV_MivoObject::SetWeld(bool weld)
{
    const bool previous = m_Weld;
    if (weld != m_Weld) {
        m_Weld = weld;
        Mivo_AddModifyCount(1);
    }
    return previous;
}

void CQV_MivoObject::GetTool(int64_t* out) const { *out = m_Tool; }

void CQV_MivoObject::SetTool(int64_t tool)
{
    // Clamped before the comparison, so passing -1 when the tool is already 0 counts as no change.
    if (tool < 0)
        tool = 0;
    if (tool != m_Tool) {
        m_Tool = tool;
        Mivo_AddModifyCount(1);
    }
}

// ---------------------------------------------------------------- cutting area

int64_t CQV_MivoObject::CheckCuttingArea(std::vector<CQV_MivoObject*>& out, double left, double right, double top,
                                         double bottom)
{
    // Welded objects are not measured, and m_OutsideArea and the stored extents keep their earlier
    // values.
    if (m_Weld)
        return 0;
    std::vector<Pt> pts;
    // Control points go in too, so a curve whose handles stick out counts as outside even when its
    // line does not. Truncation forgives a part unit: 96.9 becomes 96 and still fits a right limit
    // of 1 inch.
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            pts.push_back({std::trunc(p->x), std::trunc(p->y)});
    if (pts.size() < 2) {
        m_OutsideArea = false;
        return 0;
    }
    double minX = 999999, maxX = 0, minY = 999999, maxY = 0;
    for (const Pt& p : ConvexHull(pts)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Stored as min x, max x, min y, max y, which follows the parameters and not the left, top,
    // right, bottom order of CQV_Rect.
    m_AreaExtents[0] = minX;
    m_AreaExtents[1] = maxX;
    m_AreaExtents[2] = minY;
    m_AreaExtents[3] = maxY;
    const double u = Mivo_UnitsPerInch;
    // Strict comparisons let an object touch the limit: with right at 10 inches, 960 is inside and
    // 961 is outside.
    m_OutsideArea = top * u > minY || maxY > bottom * u || minX < left * u || maxX > right * u;
    if (m_OutsideArea) {
        out.push_back(this);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- page-level walks

template <typename Pred>
int64_t CQV_MivoObject::WalkSelect(CQV_MivoSelection* selection, Pred&& pred)
{
    // A hidden or locked object ends the walk for everything below it. Through the recursion this
    // applies to folders at any depth.
    if (!m_Visible || m_Locked)
        return 0;
    int64_t count = 0;
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        CQV_MivoObject* child = *it;
        // Folders are only descended into and never matched themselves; other children, groups
        // included, are judged as a whole.
        if (child->m_Type == kMivoTypeFolder) {
            count += child->WalkSelect(selection, pred);
            continue;
        }
        if (pred(child)) {
            // Without a selection, or without the add hook, matches are still counted, so the walk
            // can serve as a plain count.
            if (selection && g_MivoSelectionAdd)
                g_MivoSelectionAdd(selection, child, false);
            ++count;
        }
    }
    return count;
}

int64_t CQV_MivoObject::SelectCrossingLine(CQV_MivoSelection* selection, int, double x1, double y1, double x2,
                                           double y2)
{
    const double u = Mivo_UnitsPerInch;
    const double ax = x1 * u, ay = y1 * u, bx = x2 * u, by = y2 * u;
    return WalkSelect(selection, [&](CQV_MivoObject* c) {
        const CQV_Rect<double>& b = c->m_Bounds;
        const double edges[4][4] = {{b.left, b.top, b.right, b.top},
                                    {b.right, b.top, b.right, b.bottom},
                                    {b.right, b.bottom, b.left, b.bottom},
                                    {b.left, b.bottom, b.left, b.top}};
        for (const auto& e : edges) {
            double x = 0, y = 0;
            if (Mivo_SegmentIntersection(x, y, ax, ay, bx, by, e[0], e[1], e[2], e[3]) == 1)
                return true;
        }
        // A line wholly within the bounds crosses no edge, so both ends are checked. If only one
        // end is inside, the edge loop has already found the crossing.
        auto in = [&b](double x, double y) { return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom; };
        return in(ax, ay) && in(bx, by);
    });
}

int64_t CQV_MivoObject::SelectBySubPath(const CQV_MivoSubPath* subPath, CQV_MivoSelection* selection, int flags)
{
    // Bit 0x100 accepts an overlap; without it the object must be enclosed. The two rectangle
    // selections read the flag the same way.
    const int mode = (flags & 0x100) ? 0 : 1;
    return WalkSelect(selection, [&](CQV_MivoObject* c) { return c->HitSubPath(subPath, mode); });
}

int64_t CQV_MivoObject::SelectByRect(CQV_MivoSelection* selection, int flags, double x, double y, double w, double h)
{
    const int mode = (flags & 0x100) ? 0 : 1;
    return WalkSelect(selection, [&](CQV_MivoObject* c) { return c->HitRect(mode, x, y, w, h); });
}

int64_t CQV_MivoObject::SelectByRectFiltered(CQV_MivoSelection* selection, int flags, double x, double y, double w,
                                             double h)
{
    const int mode = (flags & 0x100) ? 0 : 1;
    // The object's own say comes second, so AcceptsAreaHit is asked only about objects the
    // rectangle has matched.
    return WalkSelect(selection,
                      [&](CQV_MivoObject* c) { return c->HitRect(mode, x, y, w, h) && c->AcceptsAreaHit(0); });
}

CQV_MivoObject* CQV_MivoObject::FindFrontmostAt(CQV_MivoSelection* selection, int flags, double x, double y,
                                                double tx, double ty)
{
    if (!m_Visible || m_Locked)
        return nullptr;
    // Goes from the end of the list, which counts as the front, so the first match is the topmost
    // one. A folder is searched fully before the siblings behind it.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        CQV_MivoObject* c = *it;
        if (c->m_Type == kMivoTypeFolder) {
            if (CQV_MivoObject* found = c->FindFrontmostAt(selection, flags, x, y, tx, ty))
                return found;
            continue;
        }
        if (!c->IsVisible() || c->m_Locked || !c->IsNearBounds(x, y, tx, ty))
            continue;
        // Bit 4 asks for the exact test after the bounds test; without it, being near the bounds
        // is enough. Bit 0x20 passes flag 2 on to the hit test, the flag for which MayBeHitAt adds
        // the hit margin.
        if ((flags & 4) && !c->HitTest((flags & 0x20) ? 2 : 0, x, y))
            continue;
        // The object is returned whether or not it was added; bit 8 only asks for the selection to
        // be updated too.
        if ((flags & 8) && selection && g_MivoSelectionAdd)
            g_MivoSelectionAdd(selection, c, true);
        return c;
    }
    return nullptr;
}

CQV_MivoObject* CQV_MivoObject::FindFrontmostNear(CQV_MivoSelection* selection, int flags, double x, double y,
                                                  double tx, double ty)
{
    if (!m_Visible || m_Locked)
        return nullptr;
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        CQV_MivoObject* c = *it;
        if (c->m_Type == kMivoTypeFolder) {
            if (CQV_MivoObject* found = c->FindFrontmostNear(selection, flags, x, y, tx, ty))
                return found;
            continue;
        }
        // Bounds alone decide here. Unlike FindFrontmostAt, there is no exact test and no look at
        // the child's own visibility or lock, only at those of the folders around it.
        if (!c->IsNearBounds(x, y, tx, ty))
            continue;
        if ((flags & 8) && selection && g_MivoSelectionAdd)
            g_MivoSelectionAdd(selection, c, true);
        return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------- cut-job substitutes

void CQV_MivoObject::SetLayoutPartner(CQV_MivoObject* object, bool alternative)
{
    // Setting one partner clears the other, so at most one is set and GetOutputSubstitute never
    // has to choose between them. A null object clears both.
    if (alternative) {
        m_pLayoutPartnerAlt = object;
        m_pLayoutPartner = nullptr;
    } else {
        m_pLayoutPartner = object;
        m_pLayoutPartnerAlt = nullptr;
    }
}

namespace {

QV_MivoReferredJobHook g_ReferredJobHook = nullptr;

const CUT_JOB* ReferredJob(const CUT_JOB* job)
{
    // With no hook installed the miss is reported and null returned, so the lookup in
    // GetOutputSubstitute ends with the job's own entry.
    if (!g_ReferredJobHook) {
        Mivo_HookEmpty("referred cut job");
        return nullptr;
    }
    return g_ReferredJobHook(job);
}

} // namespace

void Mivo_SetReferredJobHook(QV_MivoReferredJobHook hook) { g_ReferredJobHook = hook; }

QV_MivoReferredJobHook Mivo_GetReferredJobHook() { return g_ReferredJobHook; }

void CQV_MivoObject::SetJobSubstitute(CQV_MivoObject* object, const CUT_JOB* job)
{
    // A null job deletes all substitutes, and a null object deletes the one for that job. Pointers
    // handed out earlier by GetOutputSubstitute are dangling afterwards.
    if (!job) {
        for (auto& entry : m_JobSubstitutes)
            delete entry.second;
        m_JobSubstitutes.clear();
        return;
    }
    auto it = m_JobSubstitutes.find(job);
    if (!object) {
        if (it != m_JobSubstitutes.end()) {
            delete it->second;
            m_JobSubstitutes.erase(it);
        }
        return;
    }
    if (it != m_JobSubstitutes.end()) {
        // The map owns its substitutes: a replaced one is deleted, not leaked.
        if (it->second != object)
            delete it->second;
        it->second = object;
    } else {
        m_JobSubstitutes[job] = object;
    }
}

CQV_MivoObject* CQV_MivoObject::GetOutputSubstitute(int flags, const CUT_JOB* job)
{
    auto takeDash = [flags](CQV_MivoObject* o) { return o->TakeDash((flags & 0x10) != 0); };
    if (job) {
        auto it = m_JobSubstitutes.find(job);
        if (it == m_JobSubstitutes.end())
            if (const CUT_JOB* referred = ReferredJob(job))
                it = m_JobSubstitutes.find(referred);
        if (it != m_JobSubstitutes.end() && it->second) {
            it->second->m_Selected = m_Selected;
            return it->second;
        }
    }
    if (m_OutsideArea && m_pLayoutReplacement) {
        CQV_MivoObject* dash = takeDash(m_pLayoutReplacement);
        CQV_MivoObject* r = dash ? dash : m_pLayoutReplacement;
        r->m_Selected = m_Selected;
        return r;
    }
    if (m_Weld && m_pLayoutPartner) {
        // The partner may have a layout replacement of its own, which then goes before the partner
        // itself.
        CQV_MivoObject* base = m_pLayoutPartner->m_pLayoutReplacement ? m_pLayoutPartner->m_pLayoutReplacement
                                                                      : m_pLayoutPartner;
        CQV_MivoObject* dash = takeDash(base);
        CQV_MivoObject* r = dash ? dash : base;
        r->m_Selected = m_Selected;
        return r;
    }
    // Returned as it is: no dash is looked up and the selection is not copied.
    if (m_Weld && m_pLayoutPartnerAlt)
        return m_pLayoutPartnerAlt;
    if (CQV_MivoObject* dash = takeDash(this)) {
        dash->m_Selected = m_Selected;
        return dash;
    }
    if (m_Weld || m_OutsideArea || ((flags & 4) && m_CutDrawType == 4) || ((flags & 2) && m_CutDrawType == 3))
        return nullptr;
    return this;
}

void CQV_MivoObject::CollectOutputPaths(CQV_MivoPathList* target)
{
    if (!target)
        return;
    // Cleared before the geometry test, so an object with nothing to cut leaves an empty list and
    // not the previous object's paths.
    target->Clear();
    if (!HasGeometry())
        return;
    if (m_pRhinestone) {
        m_pRhinestone->CollectOutputPaths(target);
        return;
    }
    if (m_pLattice) {
        m_pLattice->CollectOutputPaths(target);
        return;
    }
    if (m_pLineFill) {
        CQV_MivoPathListReference fill;
        m_pLineFill->CollectOutputPaths(&fill);
        for (CQV_MivoSubPath* sp : fill.SubPaths())
            target->AddSubPath(sp);
        // The hatch stands for the object: its outline is cut only when the fill keeps
        // it, and then the companion holds it already.
        if (!m_pPierce)
            return;
    }
    if (m_pPierce) {
        m_pPierce->CollectOutputPaths(target);
        return;
    }
    CQV_MivoPathList* visible = GetVisiblePathList();
    visible->MarkEnclosed();
    CQV_MivoPathList* chosen = &m_PathList;
    bool skipEnclosed = false;
    if (m_Style == 1 && m_pShadowOutline) {
        m_pShadowOutline->CollectOutputPaths(target);
        return;
    }
    // Style 2 takes the object's own paths and style 3 those of the shadow outline, both without
    // enclosed sub-paths. Style 3 without a shadow outline falls back to the full own list.
    if (m_Style == 2) {
        skipEnclosed = true;
    } else if (m_Style == 3 && m_pShadowOutline) {
        chosen = m_pShadowOutline->GetVisiblePathList();
        skipEnclosed = true;
    }
    // MarkEnclosed above ran on the visible list, which need not be the chosen one; stale marks
    // here would drop or keep the wrong sub-paths.
    if (skipEnclosed && chosen->EnclosureStale())
        chosen->MarkEnclosed();
    CQV_Color colour;
    GetStrokeColor(colour);
    for (CQV_MivoSubPath* sp : chosen->SubPaths()) {
        if (skipEnclosed && sp->m_State == 2)
            continue;
        // The colour is written into the object's own sub-path, so collecting output also changes
        // the source.
        sp->m_CutColor = colour;
        target->AddSubPath(sp);
    }
}

// ---------------------------------------------------------------- node editing

int64_t CQV_MivoObject::CountVisibleSubPaths() { return GetVisiblePathList()->GetSubPathCount(); }

bool CQV_MivoObject::RemoveSubPath(CQV_MivoSubPath* subPath)
{
    return subPath && m_PathList.RemoveSubPath(subPath);
}

bool CQV_MivoObject::HasSingleSubPath() { return GetPathList(255)->GetSubPathCount() == 1; }

int64_t CQV_MivoObject::CloseEndsThatMeet() { return GetVisiblePathList()->CloseWhereEndsMeet(); }

bool CQV_MivoObject::FindNearestSegment(CQV_MivoPathSegment* out, double* outParameter, double x, double y,
                                        double tolerance)
{
    if (m_Locked)
        return false;
    return GetVisiblePathList()->FindNearestSegment(out, IsHitAsFilled() ? 1 : 0, outParameter,
                                                    x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch, tolerance);
}

CQV_MivoPoint* CQV_MivoObject::FindNearestNode(double x, double y, double reach, double* outDistance)
{
    CQV_MivoPathList* list = GetVisiblePathList();
    const double X = x * Mivo_UnitsPerInch, Y = y * Mivo_UnitsPerInch;
    CQV_MivoPoint* best = nullptr;
    // Starts at the reach, which is in 1/96 inch, so farther nodes never qualify. With nothing
    // found, outDistance receives the reach itself.
    double bestDistance = reach;
    if (list)
        for (CQV_MivoSubPath* sp : list->SubPaths())
            for (CQV_MivoPoint* p : sp->m_Points) {
                if (p->IsControlPoint())
                    continue;
                const double d = std::hypot(p->x - X, p->y - Y);
                // A node exactly at the reach counts, and of two at equal distance the later one
                // wins.
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
    if (outDistance)
        *outDistance = bestDistance;
    return best;
}

bool CQV_MivoObject::FindNearestPathPosition(CQV_MivoPathSegment* out, double* outDistance, double x, double y,
                                             double reach)
{
    CQV_MivoPathList* list = GetVisiblePathList();
    double distance = 0.0;
    if (!list || !list->FindNearestSegment(out, 0, &distance, x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch, reach) ||
        distance > reach)
        return false;
    // Written only on success, unlike in FindNearestNode, so a caller must check the result before
    // reading it.
    if (outDistance)
        *outDistance = distance;
    return true;
}

bool CQV_MivoObject::HitOutline(CQV_MivoPathSegment* out, int flags, double x, double y, double tolerance)
{
    // Only bit 4 of the caller's flags is passed on; bit 1 is set from the object's fill state,
    // whatever the caller sent.
    return GetVisiblePathList()->HitTestOutline(out, (flags & 4) | (IsHitAsFilled() ? 1 : 0),
                                                x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch, tolerance);
}

bool CQV_MivoObject::FindPathPositionNear(CQV_MivoPathSegment* out, int flags, double x, double y, double radius)
{
    if (m_Locked)
        return false;
    // The start and end checks below need a segment even when the caller passes null for out.
    CQV_MivoPathSegment scratch;
    CQV_MivoPathSegment* hit = out ? out : &scratch;
    // Only a position on a segment counts, not a press inside a filled path.
    return HitOutline(hit, flags, x, y, radius) && hit->m_pStart && hit->m_pEnd;
}

void CQV_MivoObject::CollectNodesInRect(std::vector<CQV_MivoPoint*>& out, double x, double y, double w, double h)
{
    GetVisiblePathList()->CollectPointsInRect(out, IsHitAsFilled() ? 0x10 : 0, x, y, w, h);
}

CQV_MivoPoint* CQV_MivoObject::FindNodeAt(int flags, double x, double y)
{
    const double u = Mivo_UnitsPerInch;
    return GetVisiblePathList()->FindPointAt(flags | (IsHitAsFilled() ? 0x10 : 0), x / u, y / u);
}

CQV_MivoPoint* CQV_MivoObject::FindNodeNear(int flags, CQV_Point<double>* outPosition, double x, double y)
{
    if (m_Locked)
        return nullptr;
    const double u = Mivo_UnitsPerInch;
    double distance = 0.0;
    CQV_MivoPoint* p = GetVisiblePathList()->FindNearestPoint(flags, &distance, x / u, y / u);
    // Left untouched when no node is found.
    if (p && outPosition)
        *outPosition = {p->x, p->y};
    return p;
}

void CQV_MivoObject::DeselectAllNodes() { GetVisiblePathList()->DeselectAllPoints(); }

void CQV_MivoObject::SelectNode(CQV_MivoPoint* node)
{
    // Other nodes stay selected; call DeselectAllNodes first when only this one should be.
    if (node)
        node->selected = true;
}

bool CQV_MivoObject::InsertNodeOnSegment(CQV_MivoPoint* node, CQV_MivoPoint* next, double x, double y)
{
    return Mivo_InsertNodeOnSegment(node, next, x, y);
}

bool Mivo_InsertNodeOnSegment(CQV_MivoPoint* node, CQV_MivoPoint* next, double x, double y)
{
    // Nodes are found through their owner, so a node that belongs to no sub-path is refused. On
    // the straight branch next is not checked to be the neighbour of node, so the caller must pass
    // adjacent nodes.
    if (!node || !next || !node->owner)
        return false;
    CQV_MivoSubPath* sp = node->owner;
    auto& pts = sp->m_Points;
    auto at = std::find(pts.begin(), pts.end(), node);
    if (at == pts.end())
        return false;
    const Pt q{x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch};
    auto make = [sp](int kind, const Pt& p) {
        auto* n = new CQV_MivoPoint(kind, 0, p.x, p.y);
        n->owner = sp;
        return n;
    };
    // Rebuilds the links from the order of the vector. The first prev and the last next are null,
    // and the vector stays the one source of order.
    auto relink = [&pts]() {
        for (size_t i = 0; i < pts.size(); ++i) {
            pts[i]->prev = i ? pts[i - 1] : nullptr;
            pts[i]->next = i + 1 < pts.size() ? pts[i + 1] : nullptr;
        }
    };
    CQV_MivoPoint* c1 = node->next;
    if (c1 && c1->IsControlPoint()) {
        CQV_MivoPoint* c2 = c1->next;
        // A curve must read node, control, control, next. Anything else is refused before a point
        // has been changed.
        if (!c2 || c2->next != next)
            return false;
        const Pt p0{node->x, node->y}, p1{c1->x, c1->y}, p2{c2->x, c2->y}, p3{next->x, next->y};
        double t = 0.0;
        // Finds the parameter on the curve closest to the press, so the new node lies on the old
        // line and not where the press was.
        mivo_curve::Nearest(p0, p1, p2, p3, q, &t);
        Pt a[4], b[4];
        mivo_curve::Split(p0, p1, p2, p3, t, a, b);
        // Both existing handles are kept and shortened to the outer handles of the two halves,
        // which leaves the shape unchanged. The saved coordinates move along so they do not hold
        // the old handle positions.
        c1->x = c1->savedX = a[1].x;
        c1->y = c1->savedY = a[1].y;
        c2->x = c2->savedX = b[2].x;
        c2->y = c2->savedY = b[2].y;
        auto c1At = std::find(pts.begin(), pts.end(), c1);
        // Inserted between the two old handles: the near handle, the new anchor and the far
        // handle. Four points become seven, in the order anchor, two controls, anchor, two
        // controls, anchor.
        pts.insert(c1At + 1, {make(CQV_MivoPoint::kControl, a[2]), make(CQV_MivoPoint::kAnchor, a[3]),
                              make(CQV_MivoPoint::kControl, b[1])});
    } else {
        Pt foot{node->x, node->y};
        // Drops the press onto the straight segment: from (0,0) to (100,0), a press at (40,7)
        // gives a node at (40,0).
        Mivo_DistancePointToSegment(q, {node->x, node->y}, {next->x, next->y}, &foot);
        pts.insert(at + 1, make(CQV_MivoPoint::kAnchor, foot));
    }
    // Must follow the insertion, as the new points are not yet linked to their neighbours and code
    // walking next would miss them.
    relink();
    return true;
}
