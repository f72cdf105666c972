/*
 * Lets a path segment be dragged by a point on it. BeginDrag records the pointer position and, for
 * a curve grabbed between its ends, keeps a copy of the curve and the grabbed parameter. DragTo
 * then moves the two control points from that copy or, when no copy was kept, shifts both end
 * points.
 */
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoSubPath.h"

// Needs a control point on the inner side of both ends; otherwise it returns false and leaves out
// as it was.
bool CQV_MivoPathSegment::GetCurve(CQV_BezierCurve& out) const
{
    if (!m_pStart || !m_pStart->next || !m_pStart->next->IsControlPoint() || !m_pEnd || !m_pEnd->prev ||
        !m_pEnd->prev->IsControlPoint())
        return false;
    out = CQV_BezierCurve({m_pStart->x, m_pStart->y}, {m_pStart->next->x, m_pStart->next->y}, {m_pEnd->prev->x, m_pEnd->prev->y},
                          {m_pEnd->x, m_pEnd->y});
    return true;
}

void CQV_MivoPathSegment::BeginDrag(double x, double y)
{
    m_DragX = x;
    m_DragY = y;
    delete m_pCurve;
    m_pCurve = new CQV_BezierCurve();
    if (GetCurve(*m_pCurve)) {
        CQV_Point<double> nearest;
        double t = 0;
        // The pointer arrives in inches while the nodes are in document units, hence the scaling
        // before the search.
        m_pCurve->NearestPoint({x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch}, nearest, &t);
        m_Param = t;
        // Grabbed at an end the control offsets would be infinite: the segment then
        // moves as a whole.
        if (std::isfinite(t) && t > 0.0 && t < 1.0)
            return;
    }
    delete m_pCurve;
    m_pCurve = nullptr;
}

namespace {

void SegmentMoveTo(CQV_MivoPoint* n, double x, double y)
{
    n->x = n->savedX = x;
    n->y = n->savedY = y;
}

}  // namespace

void CQV_MivoPathSegment::DragTo(double x, double y)
{
    const double U = Mivo_UnitsPerInch;
    const double dx = U * (x - m_DragX), dy = U * (y - m_DragY);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !m_pStart || !m_pEnd)
        return;
    if (m_pCurve && m_pStart->next && m_pEnd->prev) {
        const double t = m_Param;
        // w is the share of the movement given to the end's control point. It rises from 0 at t =
        // 1/6 to 1 at t = 5/6 without a jump.
        double w = 1.0;
        if (t <= 0.16666666666666666)
            w = 0.0;
        else if (t <= 0.5)
            w = 0.5 * std::pow((6 * t - 1) / 2, 3);
        else if (t <= 0.8333333333333334)
            w = 0.5 * (1 - std::pow((6 * (1 - t) - 1) / 2, 3)) + 0.5;
        // Dividing by the Bezier weights makes the grabbed point follow the pointer exactly: t =
        // 0.5 gives w = 0.5 and k1 = k2 = 0.5 / 0.375 = 1.33, and the two shares add up to the
        // full dx.
        const double k1 = (1 - w) / (3 * t * (1 - t) * (1 - t));
        const double k2 = w / (3 * t * t * (1 - t));
        SegmentMoveTo(m_pStart->next, m_pCurve->m_P1.x + k1 * dx, m_pCurve->m_P1.y + k1 * dy);
        SegmentMoveTo(m_pEnd->prev, m_pCurve->m_P2.x + k2 * dx, m_pCurve->m_P2.y + k2 * dy);
    } else {
        SegmentMoveTo(m_pStart, m_pStart->x + dx, m_pStart->y + dy);
        SegmentMoveTo(m_pEnd, m_pEnd->x + dx, m_pEnd->y + dy);
        CQV_MivoSubPath* sp = m_pStart->owner;
        if (sp && sp->IsClosed()) {
            // The closed sub-path's duplicate closing node follows its twin.
            CQV_MivoPoint* twin = nullptr;
            CQV_MivoPoint* moved = nullptr;
            if (!m_pStart->prev) {
                twin = sp->GetAnchorFromEnd(0);
                moved = m_pStart;
            } else if (!m_pEnd->prev) {
                twin = sp->GetAnchorFromEnd(0);
                moved = m_pEnd;
            } else if (!m_pStart->next) {
                twin = sp->GetAnchor(0);
                moved = m_pStart;
            } else if (!m_pEnd->next) {
                twin = sp->GetAnchor(0);
                moved = m_pEnd;
            }
            if (twin && moved && twin != moved)
                SegmentMoveTo(twin, moved->x, moved->y);
        }
        // The end points have moved already, so the next call must measure from here. The curve
        // branch keeps the first position because it offsets the unchanged copy.
        m_DragX = x;
        m_DragY = y;
    }
    if (m_pStart->owner)
        m_pStart->owner->UpdateBoundsAndOwner();
}
