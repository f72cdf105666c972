/*
 * Cuts objects along a straight segment and sorts the pieces by side. Cut builds one polygon for
 * side B from the bounds of the added objects; CutObject then copies a leaf's sub-paths with marks
 * at the crossings, deals them into two shapes and puts a folder with those shapes in the object's
 * place. Containers and texts go through CutComposite, which calls back into CutObject for their
 * members. The origin, region, shapes and counters are shared state: the origin must be set before
 * the region is built, and the shapes must be null again before the next object starts.
 */
#include "app/operations/CQV_MivoObjectUtilsKnife.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// A kind other than control becomes an anchor, so the cut marks of the working copy do not reach
// the pieces.
CQV_MivoPoint* KnifeNode(int kind, double x, double y)
{
    return new CQV_MivoPoint(kind == CQV_MivoPoint::kControl ? CQV_MivoPoint::kControl : CQV_MivoPoint::kAnchor, 0,
                             x, y);
}

void KnifeAppend(CQV_MivoSubPath* sp, int kind, double x, double y)
{
    auto* n = new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, x, y);
    n->kind = kind;
    sp->AppendPoint(n);
}

// Which side of the line p-q a point lies on: -1, 0 (on it, within a hair) or 1.
int KnifeSide(const CQV_Point<double>& a, const CQV_Point<double>& p, const CQV_Point<double>& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    if (!(len > 0))
        return 0;
    // The cross product over the length is the signed distance from the line in units: with p
    // (0,0), q (10,0) and a (5,2) it is 10 * 2 / 10 = 2, so the side is 1.
    const double d = (dx * (a.y - p.y) - dy * (a.x - p.x)) / len;
    return d > 1e-7 ? 1 : d < -1e-7 ? -1 : 0;
}

// A point of the path next to anchor k, before it (back) or after it, for telling the
// side the path comes from or goes to; nodes on the line itself do not tell.
int KnifeSideNear(const std::vector<CQV_MivoPoint*>& pts, size_t k, bool back, const CQV_Point<double>& p,
                  const CQV_Point<double>& q)
{
    auto at = [&](size_t i) { return CQV_Point<double>(pts[i]->x, pts[i]->y); };
    const CQV_Point<double> a = at(k);
    const bool curve = back ? (k >= 3 && pts[k - 1]->IsControlPoint())
                            : (k + 3 < pts.size() && pts[k + 1]->IsControlPoint());
    // The nearest sample decides if it lies off the line; the farther ones serve a path that
    // leaves the line slowly or runs along it for a while.
    for (double t : {0.01, 0.2, 0.5, 0.9}) {
        CQV_Point<double> s;
        if (curve) {
            if (back)
                CQV_MivoSubPath::EvalCubic(s, at(k - 3), at(k - 2), at(k - 1), a, 1 - t);
            else
                CQV_MivoSubPath::EvalCubic(s, a, at(k + 1), at(k + 2), at(k + 3), t);
        } else {
            const size_t j = back ? k - 1 : k + 1;
            s = {a.x + (pts[j]->x - a.x) * t, a.y + (pts[j]->y - a.y) * t};
        }
        if (const int side = KnifeSide(s, p, q))
            return side;
    }
    return 0;
}

// An anchor that lies on the line where the outline passes from one side to the other
// is a crossing too: without the mark the piece would run on through it into the other
// half (a heart's dip or a diamond's tip on a mirror line).
void MarkNodesOnTheLine(CQV_MivoSubPath* out, const CQV_Point<double>& p, const CQV_Point<double>& q)
{
    std::vector<CQV_MivoPoint*>& pts = out->m_Points;
    const size_t n = pts.size();
    if (n < 3)
        return;
    // A closed path ends on a repeat of its first node: that repeat is not marked again.
    const bool repeats = out->m_Closed && pts[n - 1]->x == pts[0]->x && pts[n - 1]->y == pts[0]->y;
    for (size_t k = 0; k < n; ++k) {
        CQV_MivoPoint* a = pts[k];
        if (a->IsControlPoint() || a->kind == CQV_MivoKnifeState::kCutMark ||
            KnifeSide({a->x, a->y}, p, q) != 0)
            continue;
        if (k + 1 == n && repeats)
            continue;
        // Outside the line's extent the knife does not cut.
        const double t = ((a->x - p.x) * (q.x - p.x) + (a->y - p.y) * (q.y - p.y)) /
                         ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
        // The projection runs from 0 at p to 1 at q: for p (0,0) and q (10,0) a node at x = 12
        // gives 1.2 and is skipped. When p equals q it is NaN, which the negated test skips too.
        if (!(t >= 0 && t <= 1))
            continue;
        // 0 means unknown. The end nodes of an open path keep one side at 0 and are not marked; a
        // closed path's first node looks back from the repeat at its end.
        int before = 0, after = 0;
        if (k > 0)
            before = KnifeSideNear(pts, k, true, p, q);
        else if (repeats)
            before = KnifeSideNear(pts, n - 1, true, p, q);
        if (k + 1 < n)
            after = KnifeSideNear(pts, k, false, p, q);
        // Equal sides mean that the outline touches the line and turns back; a mark there would
        // send the rest of the path to the wrong shape.
        if (before != 0 && after != 0 && before != after)
            a->kind = CQV_MivoKnifeState::kCutMark;
    }
}

bool KnifeIsMark(const CQV_MivoPoint* p)
{
    return p->kind == CQV_MivoKnifeState::kCutMark;
}

// Sorted, with parameters that coincide counted once (a touching curve reports a
// double root).
std::vector<double> KnifeCrossings(const CQV_BezierCurve& curve, const CQV_Point<double>& p,
                                   const CQV_Point<double>& q)
{
    std::vector<CQV_Point<double>> pts;
    std::vector<double> ts;
    curve.IntersectLine(p, q, pts, ts);
    std::vector<double> out;
    for (double t : ts) {
        if (!std::isfinite(t))
            continue;
        // Clamping comes before the end tests, so a parameter just past an end counts as that end:
        // 1.0000001 becomes 1.
        t = std::clamp(t, 0.0, 1.0);
        // A meeting at an end node that lies on the line is the node's to mark (once,
        // and only where the outline passes to the other side), not each curve's.
        if ((t < 1e-9 && KnifeSide(curve.m_P0, p, q) == 0) || (t > 1 - 1e-9 && KnifeSide(curve.m_P3, p, q) == 0))
            continue;
        out.push_back(t);
    }
    // The sort makes equal parameters neighbours, as unique requires, and gives the ascending
    // order the splits rely on.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](double a, double b) { return std::fabs(a - b) < 1e-12; }),
              out.end());
    return out;
}

void KnifeSplitInThree(const CQV_BezierCurve& curve, double a, double b, std::vector<CQV_BezierCurve>& out)
{
    CQV_BezierCurve first, middle, last;
    curve.SplitInThree(first, middle, last, a, b);
    out.push_back(first);
    out.push_back(middle);
    out.push_back(last);
}

// Ends the piece being built, closed only when it comes back exactly to where it began.
// The document's own rule (ends within half a unit meet, and end nodes within a tenth of
// the last one go) left one node of a piece smaller than that.
void KnifeEndPiece(CQV_MivoPathList* list)
{
    const CQV_MivoSubPath* sp = list->GetBuilding();
    const CQV_MivoPoint* f = sp ? sp->GetFirstPoint() : nullptr;
    const CQV_MivoPoint* l = sp ? sp->GetLastPoint() : nullptr;
    // Exact comparison is enough, as a mark's coordinates are copied unchanged into the pieces
    // that meet there. A piece of a single node has f == l and stays open.
    list->EndPath(f && l && f != l && f->x == l->x && f->y == l->y ? 1 : 0);
}

// The split of the curve where it meets p-q, all in the same coordinates.
void KnifeSplitLocal(const CQV_BezierCurve& curve, const CQV_Point<double>& p, const CQV_Point<double>& q,
                     std::vector<CQV_BezierCurve>& out)
{
    const std::vector<double> t = KnifeCrossings(curve, p, q);
    if (t.size() == 1) {
        CQV_BezierCurve a, b;
        curve.Split(a, b, t[0]);
        out.push_back(a);
        out.push_back(b);
    } else if (t.size() == 2) {
        KnifeSplitInThree(curve, t[0], t[1], out);
    } else if (t.size() == 3) {
        CQV_BezierCurve head, rest;
        curve.Split(head, rest, t[0]);
        out.push_back(head);
        std::vector<double> r = KnifeCrossings(rest, p, q);
        // The rest starts on the line, so the search may report that start again as a third
        // crossing.
        if (r.size() == 3)
            r.erase(r.begin());
        if (r.size() < 2 || !(r[0] < r[1])) {
            // The second search lost a crossing: map the first search's onto the rest.
            const double span = 1.0 - t[0];
            // With crossings at 0.2, 0.5 and 0.8 the span is 0.8, and the rest is split at 0.3 /
            // 0.8 = 0.375 and 0.6 / 0.8 = 0.75.
            r = {span > 0 ? (t[1] - t[0]) / span : 0.5, span > 0 ? (t[2] - t[0]) / span : 1.0};
        }
        KnifeSplitInThree(rest, r[0], r[1], out);
    }
}

}  // namespace

CQV_MivoKnifeState::~CQV_MivoKnifeState()
{
    delete m_Region;
    DropShapes();
}

void CQV_MivoKnifeState::DropShapes()
{
    delete m_ShapeA;
    delete m_ShapeB;
    m_ShapeA = m_ShapeB = nullptr;
}

void CQV_MivoKnifeState::BuildRegion(const CQV_Point<double>& P, const CQV_Point<double>& Q,
                                     const CQV_Rect<double>& R)
{
    delete m_Region;
    m_Region = new CQV_MivoSubPath(0);
    CQV_MivoSubPath* g = m_Region;
    if (P.y == Q.y) {
        g->MoveTo(P.x, P.y);
        g->LineTo(P.x, R.bottom);
        g->LineTo(Q.x, R.bottom);
        g->LineTo(Q.x, Q.y);
        g->Close();
        return;
    }
    // T is the end with the smaller y and U the other, so swapping the ends of the segment gives
    // the same side B. Inside the box the border goes on past T straight up, or to the left when
    // T.x is less than U.x, and past U straight down.
    const CQV_Point<double>& T = P.y < Q.y ? P : Q;
    const CQV_Point<double>& U = P.y < Q.y ? Q : P;
    const double hb = std::max(R.bottom, U.y);
    g->MoveTo(T.x, T.y);
    double y1 = T.y;
    if (T.y > R.top) {
        y1 = R.top;
    }
    // For T (60,20), U (40,80) and a box from -100 to 200 both ways the corners are (60,20),
    // (60,-100), (200,-100), (200,200), (40,200) and (40,80): side B is what lies to the right.
    if (T.x >= U.x) {
        if (T.y > R.top)
            g->LineTo(T.x, R.top);
        double xr = T.x;
        if (R.right > T.x) {
            xr = R.right;
            g->LineTo(R.right, y1);
        }
        g->LineTo(xr, hb);
        g->LineTo(U.x, hb);
    } else {
        double xl = T.x;
        if (T.x > R.left) {
            xl = R.left;
            g->LineTo(R.left, T.y);
        }
        if (T.y > R.top)
            g->LineTo(xl, R.top);
        const double xr = std::max(R.right, U.x);
        g->LineTo(xr, y1);
        g->LineTo(xr, hb);
        g->LineTo(U.x, hb);
    }
    if (R.bottom > U.y)
        g->LineTo(U.x, U.y);
    g->Close();
}

bool CQV_MivoKnifeState::DistributePieces(const CQV_MivoSubPath* marked)
{
    if (!marked || marked->m_Points.empty())
        return false;
    // The shapes are kept across calls, so the sub-paths of one object gather in the same two
    // shapes until CutObject takes or drops them.
    if (!m_ShapeA)
        m_ShapeA = new CQV_MivoObjectShape();
    if (!m_ShapeB)
        m_ShapeB = new CQV_MivoObjectShape();
    const std::vector<CQV_MivoPoint*>& pts = marked->m_Points;
    const size_t n = pts.size();
    size_t x = n;
    for (size_t i = 0; i < n; ++i)
        if (KnifeIsMark(pts[i])) {
            x = i;
            break;
        }
    // Nodes are in document units and the region is relative to m_Origin, hence the subtraction.
    // Without a node or a region the answer is side A.
    auto side = [&](const CQV_MivoPoint* c) -> CQV_MivoPathList* {
        return c && m_Region && m_Region->PointInPolygon(c->x - m_Origin.x, c->y - m_Origin.y)
                   ? &m_ShapeB->m_PathList
                                                                      : &m_ShapeA->m_PathList;
    };
    const bool cut = x < n;
    const size_t start = cut ? x : 0;
    // The first piece's side by a point half along its first segment: the node after the
    // mark may itself lie on the line (a control point of a tangent curve).
    CQV_MivoPoint middle(CQV_MivoPoint::kAnchor, 0, 0, 0);
    const CQV_MivoPoint* probe = pts[0];
    if (cut && x + 1 < n) {
        CQV_Point<double> m;
        if (pts[x + 1]->IsControlPoint() && x + 3 < n)
            CQV_MivoSubPath::EvalCubic(m, {pts[x]->x, pts[x]->y}, {pts[x + 1]->x, pts[x + 1]->y},
                                       {pts[x + 2]->x, pts[x + 2]->y}, {pts[x + 3]->x, pts[x + 3]->y}, 0.5);
        else
            m = {(pts[x]->x + pts[x + 1]->x) / 2, (pts[x]->y + pts[x + 1]->y) / 2};
        middle.x = m.x;
        middle.y = m.y;
        probe = &middle;
    } else if (cut) {
        probe = nullptr;
    }
    CQV_MivoPathList* L = side(probe);
    CQV_MivoPathList* other = L == &m_ShapeA->m_PathList ? &m_ShapeB->m_PathList : &m_ShapeA->m_PathList;
    L->MoveToPoint(KnifeNode(0, pts[start]->x, pts[start]->y), 2);

    // The region is asked only for the side a run starts on; from there each mark switches to the
    // other shape, so a mark must be a real crossing. Its position ends one piece and begins the
    // next.
    auto swapTo = [&](const CQV_MivoPoint* at) {
        KnifeEndPiece(L);
        other->MoveToPoint(KnifeNode(0, at->x, at->y), 2);
        std::swap(L, other);
    };
    // Walks nodes [i, limit); at the stop index (when given) the piece is completed.
    auto walk = [&](size_t i, size_t stop) {
        while (i < n) {
            const CQV_MivoPoint* node = pts[i];
            if (node->IsControlPoint()) {
                if (i + 2 >= n)
                    return;
                const CQV_MivoPoint* e = pts[i + 2];
                L->CurveToPoints(KnifeNode(2, node->x, node->y), KnifeNode(2, pts[i + 1]->x, pts[i + 1]->y),
                                 KnifeNode(0, e->x, e->y));
                // The stop test comes before the mark test: the stop node is the first mark, where
                // the opening piece already begins, so no new piece may start there.
                if (i + 2 == stop)
                    return;
                if (KnifeIsMark(e))
                    swapTo(e);
                i += 3;
            } else {
                L->AddPoint(KnifeNode(0, node->x, node->y));
                if (i == stop)
                    return;
                if (KnifeIsMark(node))
                    swapTo(node);
                ++i;
            }
        }
    };
    // A closed square (0,0), (10,0), (10,10), (0,10), (0,0) cut at x = 5 has marks at indices 1
    // and 4. This walk writes (5,0), (10,0), (10,10), (5,10) to one shape and starts (5,10),
    // (0,10), (0,0) in the other; the later walk(1, 1) ends that piece at (5,0).
    walk(start + 1, n);
    if (!cut) {
        // False only says that there was no cut. The sub-path has still been dealt whole, by its
        // first node, so a hole clear of the line is kept when another sub-path of the object is
        // cut.
        L->EndPath(marked->IsClosed() ? 1 : 0);
        return false;
    }
    if (!marked->IsClosed()) {
        L->EndPath(0);
        // In an open path the nodes before the first mark are a piece of their own, so the side is
        // tested again with the first node.
        L = side(pts[0]);
        other = L == &m_ShapeA->m_PathList ? &m_ShapeB->m_PathList : &m_ShapeA->m_PathList;
        L->MoveToPoint(KnifeNode(0, pts[0]->x, pts[0]->y), 2);
        if (x > 0)
            walk(1, x);
    } else if (x > 0) {
        // The closing node just written repeats the first node's position.
        walk(1, x);
    }
    L->EndPath(0);
    return true;
}

CQV_MivoSubPath* CQV_MivoObjectUtilsKnife::MarkCrossings(const CQV_MivoSubPath* source, const CQV_Point<double>& p,
                                                         const CQV_Point<double>& q, const CQV_Point<double>& origin)
{
    // The caller owns the copy, which is empty for a null source or one without an anchor;
    // DistributePieces answers false for it.
    auto* out = new CQV_MivoSubPath(0);
    if (!source)
        return out;
    const std::vector<CQV_MivoPoint*>& s = source->m_Points;
    size_t i = 0;
    while (i < s.size() && s[i]->IsControlPoint())
        ++i;
    if (i >= s.size())
        return out;
    CQV_Point<double> c(s[i]->x, s[i]->y);
    KnifeAppend(out, 0, c.x, c.y);
    std::vector<CQV_BezierCurve> pieces;
    for (++i; i < s.size();) {
        const CQV_MivoPoint* node = s[i];
        if (node->IsControlPoint()) {
            if (i + 2 >= s.size())
                break;
            const CQV_MivoPoint *c1 = s[i], *c2 = s[i + 1], *e = s[i + 2];
            CQV_BezierCurve curve(c, {c1->x, c1->y}, {c2->x, c2->y}, {e->x, e->y});
            pieces.clear();
            SplitCurveAtSegment(curve, p, q, pieces, origin);
            if (pieces.empty()) {
                KnifeAppend(out, 2, c1->x, c1->y);
                KnifeAppend(out, 2, c2->x, c2->y);
                KnifeAppend(out, 0, e->x, e->y);
            } else {
                for (size_t k = 0; k < pieces.size(); ++k) {
                    const CQV_BezierCurve& b = pieces[k];
                    // Two crossings make three pieces and so the node kinds 2, 2, 15, 2, 2, 15, 2,
                    // 2, 0. The last end is taken from e, so that rounding in the split does not
                    // move the source node.
                    KnifeAppend(out, 2, b.m_P1.x, b.m_P1.y);
                    KnifeAppend(out, 2, b.m_P2.x, b.m_P2.y);
                    if (k + 1 < pieces.size())
                        KnifeAppend(out, kCutMark, b.m_P3.x, b.m_P3.y);
                    else
                        KnifeAppend(out, 0, e->x, e->y);
                }
            }
            c = {e->x, e->y};
            i += 3;
        } else {
            double ix = 0, iy = 0;
            // A meeting at an end node on the line is left to that node (MarkNodesOnTheLine).
            const CQV_Point<double> e(node->x, node->y);
            auto atEnd = [&](const CQV_Point<double>& end) {
                return KnifeSide(end, p, q) == 0 && std::fabs(ix - end.x) < 1e-6 && std::fabs(iy - end.y) < 1e-6;
            };
            // CrossAt has to run first, as atEnd reads the ix and iy it fills. The mark goes in
            // before the end node to keep the path order.
            if (CrossAt(ix, iy, c, e, p, q, origin) == 1 && !atEnd(c) && !atEnd(e))
                KnifeAppend(out, kCutMark, ix, iy);
            KnifeAppend(out, 0, node->x, node->y);
            c = {node->x, node->y};
            ++i;
        }
    }
    // m_Closed has to be set before MarkNodesOnTheLine, which needs it to recognise the repeated
    // first node.
    out->m_Closed = source->IsClosed();
    MarkNodesOnTheLine(out, p, q);
    out->UpdateBounds();
    return out;
}

int CQV_MivoObjectUtilsKnife::CrossAt(double& x, double& y, const CQV_Point<double>& a, const CQV_Point<double>& b,
                                      const CQV_Point<double>& p, const CQV_Point<double>& q,
                                      const CQV_Point<double>& o)
{
    const int r = Mivo_SegmentIntersection(x, y, a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y, p.x - o.x, p.y - o.y,
                                           q.x - o.x, q.y - o.y);
    x += o.x;
    y += o.y;
    return r;
}

void CQV_MivoObjectUtilsKnife::SplitCurveAtSegment(const CQV_BezierCurve& curve, const CQV_Point<double>& p,
                                                   const CQV_Point<double>& q, std::vector<CQV_BezierCurve>& out,
                                                   const CQV_Point<double>& o)
{
    if (o.x == 0 && o.y == 0) {
        KnifeSplitLocal(curve, p, q, out);
        return;
    }
    auto moved = [&o](const CQV_Point<double>& v, double sign) {
        return CQV_Point<double>(v.x + sign * o.x, v.y + sign * o.y);
    };
    auto curveMoved = [&](const CQV_BezierCurve& c, double sign) {
        return CQV_BezierCurve(moved(c.m_P0, sign), moved(c.m_P1, sign), moved(c.m_P2, sign), moved(c.m_P3, sign));
    };
    std::vector<CQV_BezierCurve> local;
    KnifeSplitLocal(curveMoved(curve, -1), moved(p, -1), moved(q, -1), local);
    for (const CQV_BezierCurve& c : local)
        out.push_back(curveMoved(c, 1));
}

namespace mivo_ops {

CQV_Point<double> FarOrigin(const CQV_Rect<double>& b)
{
    constexpr double kFar = 1.0e6;
    const double far = std::max({std::fabs(b.left), std::fabs(b.right), std::fabs(b.top), std::fabs(b.bottom)});
    if (!(far > kFar) || !std::isfinite(far))
        return {0.0, 0.0};
    // Halving before adding keeps huge coordinates from overflowing: 2000000 and 2000300 give
    // 1000000 + 1000150 = 2000150.
    return {std::round(b.left / 2 + b.right / 2), std::round(b.top / 2 + b.bottom / 2)};
}

CQV_Rect<double> KnifeBox(const std::vector<CQV_MivoObject*>& objects)
{
    CQV_Rect<double> r;
    CQV_MivoObjectUtilsBase::GetBounds(objects, r);
    // The margin keeps the outer edges of the side polygon clear of the objects, so that nodes on
    // their bounds do not fall on its border.
    r.left -= 100;
    r.top -= 100;
    r.right += 100;
    r.bottom += 100;
    return r;
}

CQV_MivoObject* GroupToFolderInPlace(CQV_MivoObject* group)
{
    if (!group || group->m_Type != kMivoTypeGroup || !group->m_pParent)
        return group;
    CQV_MivoObject* folder = NewFolder();
    CopyAttributes(group, folder, 0x110);
    while (!group->m_Children.empty()) {
        CQV_MivoObject* child = group->m_Children.front();
        group->RemoveChild(child, false, nullptr);
        folder->AddChild(child);
    }
    CQV_MivoObject* parent = group->m_pParent;
    if (!parent->ReplaceChild(group, folder)) {
        // The parent did not take the folder: the children go back, so that they are not lost with
        // it and the caller keeps a complete group.
        while (!folder->m_Children.empty()) {
            CQV_MivoObject* child = folder->m_Children.front();
            folder->RemoveChild(child, false, nullptr);
            group->AddChild(child);
        }
        delete folder;
        return group;
    }
    parent->RefreshTransform(0);
    delete group;
    return folder;
}

bool CutComposite(CQV_MivoObject* object, const std::function<int64_t(CQV_MivoObject*, bool)>& cut, int64_t& result)
{
    result = 0;
    if (object->IsContainer() && !object->IsText()) {
        // Works on a copy, as cutting a child replaces it in m_Children.
        const std::vector<CQV_MivoObject*> children = object->m_Children;
        for (CQV_MivoObject* c : children)
            result += cut(c, false);
        if (result > 0)
            GroupToFolderInPlace(object);
        return true;
    }
    if (!object->IsText() || !object->m_pParent)
        return false;
    const std::vector<CQV_MivoObject*> glyphs = object->m_Children;
    for (CQV_MivoObject* g : glyphs) {
        // One crossed glyph is enough to convert the whole text, and the loop ends there, since
        // the glyphs it walks belong to the text deleted below.
        if (cut(g, true) <= 0)
            continue;
        CQV_MivoObjectUtilsPath conv;
        CQV_MivoObject* folder = conv.ConvertText(object, 1);
        if (!folder)
            return false;
        CQV_MivoObject* parent = object->m_pParent;
        if (!parent->ReplaceChild(object, folder)) {
            delete folder;
            return false;
        }
        const std::vector<CQV_MivoObject*> shapes = folder->m_Children;
        for (CQV_MivoObject* s : shapes)
            result += cut(s, false);
        parent->RefreshTransform(0);
        delete object;
        // The text has been replaced by now, so at least 1 is reported even if no glyph shape was
        // cut.
        result = std::max<int64_t>(result, 1);
        return true;
    }
    return false;
}


}  // namespace mivo_ops

int64_t CQV_MivoObjectUtilsKnife::Cut(double x1, double y1, double x2, double y2)
{
    m_TotalCutCount = 0;
    const CQV_Point<double> P(x1 * Mivo_UnitsPerInch, y1 * Mivo_UnitsPerInch);
    const CQV_Point<double> Q(x2 * Mivo_UnitsPerInch, y2 * Mivo_UnitsPerInch);
    if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(Q.x) || !std::isfinite(Q.y))
        return 0;
    CQV_Rect<double> box = mivo_ops::KnifeBox(m_Objects);
    // The origin comes before the region, since the box and the ends are given relative to it and
    // DistributePieces subtracts the same value from the nodes.
    m_Origin = mivo_ops::FarOrigin(box);
    const CQV_Point<double>& o = m_Origin;
    box = {box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
    BuildRegion({P.x - o.x, P.y - o.y}, {Q.x - o.x, Q.y - o.y}, box);
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    for (CQV_MivoObject* o : objects)
        CutObject(o, x1, y1, x2, y2, false);
    return m_TotalCutCount;
}

int64_t CQV_MivoObjectUtilsKnife::CutObject(CQV_MivoObject* object, double x1, double y1, double x2, double y2,
                                            bool probe)
{
    // Members of a container come through here too, so a hidden or locked child inside a cut group
    // stays whole.
    if (!object || !object->IsVisible() || object->IsLocked())
        return 0;
    m_CutCount = 0;
    int64_t composite = 0;
    if (mivo_ops::CutComposite(
            object, [&](CQV_MivoObject* o, bool p) { return CutObject(o, x1, y1, x2, y2, p); }, composite))
        return composite;
    const CQV_Point<double> p(x1 * Mivo_UnitsPerInch, y1 * Mivo_UnitsPerInch);
    const CQV_Point<double> q(x2 * Mivo_UnitsPerInch, y2 * Mivo_UnitsPerInch);
    // CutComposite may have probed glyphs through this same method, which changes the counter.
    m_CutCount = 0;
    if (CQV_MivoPathList* list = object->GetPathList(255)) {
        const std::vector<CQV_MivoSubPath*> subs = list->SubPaths();
        for (const CQV_MivoSubPath* sp : subs) {
            CQV_MivoSubPath* marked = MarkCrossings(sp, p, q, m_Origin);
            const bool crossed = DistributePieces(marked);
            delete marked;
            if (crossed && probe) {
                DropShapes();
                return 1;
            }
            // Counts crossed sub-paths, not crossings or pieces: a closed outline cut at two
            // places adds 1.
            if (crossed)
                ++m_CutCount;
        }
    }
    if (probe) {
        DropShapes();
        return 0;
    }
    const int64_t count = m_CutCount;
    // Without a parent there is nowhere to put the folder, so the object stays whole, as it does
    // with no crossing. The shapes are dropped lest their nodes mix with the next object's.
    if (count == 0 || !object->m_pParent) {
        DropShapes();
        return 0;
    }
    m_TotalCutCount += count;
    CQV_MivoObject* folder = mivo_ops::NewFolder();
    folder->SetName(object->m_Name);
    for (CQV_MivoObjectShape** side : {&m_ShapeA, &m_ShapeB}) {
        // Clearing the member hands the shape to this loop; otherwise DropShapes or the destructor
        // would delete a shape that the folder holds.
        CQV_MivoObjectShape* s = *side;
        *side = nullptr;
        if (!s)
            continue;
        mivo_ops::RefreshBounds(s);
        if (s->CountPoints(true) == 0) {
            delete s;
            continue;
        }
        s->SetName(object->m_Name);
        s->MergeIds(object);
        mivo_ops::CopyAttributes(object, s, 0x113);
        folder->AddChild(s);
    }
    CQV_MivoObject* parent = object->m_pParent;
    parent->ReplaceChild(object, folder);
    parent->RefreshTransform(0);
    // The object goes last, as its name, ids, attributes and parent are read above. Pointers to it
    // are dead afterwards, so callers work with the count alone.
    delete object;
    return count;
}
