/*
 * Cuts object geometry to a rectangle in two ways. Outline mode sends the source through four
 * passes, one per edge, each reading the shape the previous pass made. Area mode intersects the
 * source with a rectangle shape, or copies it when its bounds already fit. Both end by copying the
 * source's attributes to the result. The crop of a whole selection runs area mode on each item
 * that reaches into the rectangle and writes the pieces back into that item.
 */
#include "app/operations/CQV_MivoObjectUtilsCrop.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsChop_p.h"
#include "app/operations/CQV_MivoObjectUtilsKnife.h"

namespace {

// The comparisons are strict, so a point exactly on an edge is inside. An unknown code puts no
// point outside.
bool CropOutside(int code, const CQV_Rect<double>& r, double x, double y)
{
    switch (code) {
    case CQV_MivoObjectUtilsCrop::kEdgeLeft: return r.left > x;
    case CQV_MivoObjectUtilsCrop::kEdgeTop: return r.top > y;
    case CQV_MivoObjectUtilsCrop::kEdgeRight: return x > r.right;
    case CQV_MivoObjectUtilsCrop::kEdgeBottom: return y > r.bottom;
    default: return false;
    }
}

// Where the segment from a (inside) to b (outside), or the reverse, meets the edge.
CQV_Point<double> CropEdgePoint(int code, const CQV_Rect<double>& r, const CQV_Point<double>& a,
                                const CQV_Point<double>& b)
{
    // Callers pass ends on different sides of the edge, so the divisor below is not zero.
    const bool vertical = code == CQV_MivoObjectUtilsCrop::kEdgeLeft || code == CQV_MivoObjectUtilsCrop::kEdgeRight;
    const double edge = code == CQV_MivoObjectUtilsCrop::kEdgeLeft    ? r.left
                        : code == CQV_MivoObjectUtilsCrop::kEdgeRight ? r.right
                        : code == CQV_MivoObjectUtilsCrop::kEdgeTop   ? r.top
                                                                      : r.bottom;
    if (vertical) {
        // With the edge at x = 10, a = (4, 0) and b = (16, 6), t is 6 / 12 = 0.5 and the point is
        // (10, 3). The edge value itself is returned instead of a computed x, so rounding cannot
        // put the cut point beyond the edge.
        const double t = (edge - a.x) / (b.x - a.x);
        return {edge, a.y + t * (b.y - a.y)};
    }
    const double t = (edge - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), edge};
}

// The pieces of the object's parts inside the area-intersection result, as one list.
void CropAppendPieces(CQV_MivoObject* item, CQV_MivoObject* result)
{
    // The item keeps its identity and only its outline is replaced. The result is used up here: it
    // is deleted after the appends, because the collected pieces come from it.
    item->m_PathList.Clear();
    item->SetStyle(0, true);
    std::vector<CQV_MivoObject*> pieces;
    CQV_MivoObjectUtilsBase::CollectObjectsWithPathsFrom(result, pieces);
    for (CQV_MivoObject* p : pieces)
        item->m_PathList.AppendPaths(&p->m_PathList, 0);
    delete result;
    mivo_ops::RefreshBounds(item);
}

// A leaf wholly inside the rectangle keeps its outline as it is.
bool WhollyInside(const CQV_MivoObject* o, const CQV_Rect<double>& r)
{
    // Reads the stored bounds, so they must be up to date. Bounds touching the rectangle still
    // count as inside, while an object with children or without points does not.
    const CQV_Rect<double>& b = o->m_Bounds;
    return o->m_Children.empty() && o->m_PathList.GetPointCount() > 0 && b.left >= r.left && b.right <= r.right &&
           b.top >= r.top && b.bottom <= r.bottom;
}

}  // namespace

// Judges a whole curve by its point at parameter 0.5, which suits curves already split at the edge
// line. Only x matters for the left and right edges and only y for the other two. With a left edge
// at 10, a midpoint at x = 8 is outside and one at x = 10 is inside.
bool CQV_MivoObjectUtilsCrop::IsCurveOutside(const CQV_BezierCurve& curve, int code, double x, double y)
{
    CQV_Point<double> m;
    curve.PointAt(m, false, 0.5);
    switch (code) {
    case kEdgeLeft: return x > m.x;
    case kEdgeTop: return y > m.y;
    case kEdgeRight: return x < m.x;
    case kEdgeBottom: return y < m.y;
    default: return false;
    }
}

// Clips to a single edge and returns a new shape, empty but not null when there is no source or
// path list. Straight segments are tested against m_Rect and curves against the line given by the
// two points, so m_Rect must be set first and the line must lie on the same edge.
CQV_MivoObjectShape* CQV_MivoObjectUtilsCrop::ClipToEdge(CQV_MivoObject* source, int code, double x1, double y1,
                                                         double x2, double y2)
{
    auto* shape = new CQV_MivoObjectShape();
    CQV_MivoPathList& out = shape->m_PathList;
    out.BeginPath();
    CQV_MivoPathList* list = source ? source->GetPathList(255) : nullptr;
    if (!list)
        return shape;
    const CQV_Point<double> ea(x1, y1), eb(x2, y2);
    const CQV_Point<double> origin = mivo_ops::FarOrigin(m_Rect);
    std::vector<CQV_BezierCurve> pieces;
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        const std::vector<CQV_MivoPoint*>& s = sp->m_Points;
        // Walking needs a point on the outline to start from, so leading control points are
        // skipped. A sub-path made only of control points adds nothing.
        size_t i = 0;
        while (i < s.size() && s[i]->IsControlPoint())
            ++i;
        if (i >= s.size())
            continue;
        CQV_Point<double> c(s[i]->x, s[i]->y);
        // Counts the segments written since the outline was last interrupted. At 0, the next kept
        // segment must first move to its start; above 0, it continues from the last point written.
        int64_t run = 0;
        for (++i; i < s.size();) {
            const CQV_MivoPoint* node = s[i];
            if (node->IsControlPoint()) {
                // A curve takes two control points and an end point. If fewer remain, the rest of
                // the sub-path is dropped.
                if (i + 2 >= s.size())
                    break;
                const CQV_MivoPoint *c1 = s[i], *c2 = s[i + 1], *e = s[i + 2];
                const CQV_BezierCurve curve(c, {c1->x, c1->y}, {c2->x, c2->y}, {e->x, e->y});
                pieces.clear();
                CQV_MivoObjectUtilsKnife::SplitCurveAtSegment(curve, ea, eb, pieces, origin);
                // No pieces means the edge line did not divide the curve, so it is kept or dropped
                // whole.
                if (pieces.empty()) {
                    if (IsCurveOutside(curve, code, x1, y1)) {
                        run = 0;
                    } else {
                        if (run == 0)
                            out.MoveTo(2, c.x, c.y);
                        out.CurveTo(c1->x, c1->y, c2->x, c2->y, e->x, e->y);
                        ++run;
                    }
                } else {
                    for (const CQV_BezierCurve& b : pieces) {
                        if (IsCurveOutside(b, code, x1, y1)) {
                            run = 0;
                        } else {
                            // A piece may start at a cut instead of at c, so each kept piece moves
                            // to its own start. If the last piece is kept, run stays above 0 and
                            // the next segment continues from there.
                            out.MoveTo(2, b.m_P0.x, b.m_P0.y);
                            out.CurveTo(b.m_P1.x, b.m_P1.y, b.m_P2.x, b.m_P2.y, b.m_P3.x, b.m_P3.y);
                            ++run;
                        }
                    }
                }
                c = {e->x, e->y};
                i += 3;
                continue;
            }
            // Points on the edge count as inside, so a side lying on the sheet's
            // border stays: only a segment with an end beyond the edge is cut.
            const CQV_Point<double> n(node->x, node->y);
            const bool cOut = CropOutside(code, m_Rect, c.x, c.y);
            const bool nOut = CropOutside(code, m_Rect, n.x, n.y);
            if (!cOut && !nOut) {
                if (run == 0)
                    out.MoveTo(2, c.x, c.y);
                out.LineTo(n.x, n.y);
                ++run;
            } else if (cOut != nOut) {
                const CQV_Point<double> at = CropEdgePoint(code, m_Rect, c, n);
                // Coming in from outside, the outline restarts at the cut, and run becomes 1 for
                // the segment just written.
                if (cOut) {
                    out.MoveTo(2, at.x, at.y);
                    out.LineTo(n.x, n.y);
                    run = 1;
                } else {
                    // When c lies on the edge the cut falls on c itself, and a line to it would
                    // have no length. With the left edge at 10, c = (10, 5) and n = (4, 8), t is 0
                    // and nothing is written.
                    if (at.x != c.x || at.y != c.y) {
                        if (run == 0)
                            out.MoveTo(2, c.x, c.y);
                        out.LineTo(at.x, at.y);
                    }
                    run = 0;
                }
            } else {
                // Both ends lie beyond the same edge, so no part of the straight segment can be
                // inside.
                run = 0;
            }
            c = {node->x, node->y};
            ++i;
        }
        out.EndPath(2);
    }
    mivo_ops::RefreshBounds(shape);
    return shape;
}

CQV_MivoObject* CQV_MivoObjectUtilsCrop::Crop(CQV_MivoObject* source, int mode, double left, double top,
                                              double right, double bottom)
{
    // Stored before the checks because the edge passes read it, so even a refused call replaces
    // the previous rectangle. Only the lowest bit of mode picks the area path.
    m_Rect = {left, top, right, bottom};
    m_bArea = (mode & 1) ? 1 : 0;
    if (!source || !mivo_ops::ValidRect(m_Rect))
        return nullptr;
    const CQV_Rect<double> r = m_Rect;
    CQV_MivoObject* result = nullptr;
    if (!m_bArea) {
        // Extends each cutting line far past the corners, so that a curve crossing the edge's line
        // outside the rectangle is split there too. A later pass then removes what lies beyond the
        // other edges.
        constexpr double E = 9999999.0;
        const struct {
            int code;
            double x1, y1, x2, y2;
        } passes[4] = {
            {kEdgeLeft, r.left, r.top - E, r.left, r.bottom + E},
            {kEdgeRight, r.right, r.top - E, r.right, r.bottom + E},
            {kEdgeTop, r.left - E, r.top, r.right + E, r.top},
            {kEdgeBottom, r.left - E, r.bottom, r.right + E, r.bottom},
        };
        CQV_MivoObject* from = source;
        for (const auto& pass : passes) {
            CQV_MivoObjectShape* next = ClipToEdge(from, pass.code, pass.x1, pass.y1, pass.x2, pass.y2);
            // The first pass reads the caller's source, which must survive. Every later input is a
            // temporary shape from the pass before and is freed once it has been read.
            if (from != source)
                delete from;
            from = next;
        }
        result = from;
    } else if (WhollyInside(source, r)) {
        auto* copy = new CQV_MivoObjectShape();
        copy->m_PathList.AppendPaths(&source->m_PathList, 2);
        mivo_ops::RefreshBounds(copy);
        result = copy;
    } else {
        // Declared before op, so it is destroyed after it and stays valid while op refers to it.
        CQV_MivoObjectShape rect;
        rect.m_PathList.BeginPath();
        rect.m_PathList.AddRect(r);
        mivo_ops::RefreshBounds(&rect);
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObject(source, 0);
        op.AddObject(&rect, 0);
        // The refit is requested only for a source with curves; straight outlines go without it.
        result = op.Intersection(mivo_ops::HasCurves(source) ? CQV_MivoObjectUtilsBoolOp::kRefit : 0u, 1.0);
        if (!result)
            return nullptr;
    }
    // The document model has no separate style, output and effect copies yet: the
    // stroke and fill attributes carry the appearance.
    mivo_ops::CopyAttributes(source, result, 0x3);
    return result;
}

// Takes whole document units, not inches. The conversion to double is exact up to 2^53 in
// magnitude.
CQV_MivoObject* CQV_MivoObjectUtilsCrop::CropToRect(CQV_MivoObject* source, int mode, int64_t left, int64_t top,
                                                    int64_t right, int64_t bottom)
{
    return Crop(source, mode, static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                static_cast<double>(bottom));
}

int64_t CQV_MivoObjectUtilsCrop::CropAll(double left, double top, double right, double bottom)
{
    CQV_Rect<double> r;
    std::vector<CQV_MivoObject*> inside, outside;
    if (!mivo_ops::ItemsByRect(m_Objects, left, top, right, bottom, r, inside, outside))
        return 0;
    mivo_ops::DeleteItems(outside);
    RefreshLayers(inside);
    // Truncation goes toward zero: a left of 10.7 becomes 10, a right of 20.9 becomes 20 and a
    // left of -3.6 becomes -3. The inside test and the crops below all use these whole values.
    const double tl = std::trunc(r.left), tt = std::trunc(r.top), tr = std::trunc(r.right), tb = std::trunc(r.bottom);
    for (CQV_MivoObject* item : inside) {
        if (WhollyInside(item, CQV_Rect<double>(tl, tt, tr, tb)))
            continue;
        if (item->IsText()) {
            mivo_ops::ReplaceTextByPieces(item, r, [&](CQV_MivoObject* g) {
                // A separate cropper for each piece leaves this object's m_Rect and m_bArea as
                // they were.
                CQV_MivoObjectUtilsCrop crop;
                return crop.Crop(g, 1, tl, tt, tr, tb);
            });
        } else {
            CQV_MivoObjectUtilsCrop crop;
            if (CQV_MivoObject* res = crop.Crop(item, 1, tl, tt, tr, tb))
                CropAppendPieces(item, res);
        }
    }
    // Includes the items that were already wholly inside and so were not altered.
    return static_cast<int64_t>(inside.size());
}
