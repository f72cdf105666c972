#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoSubPath.h"

bool CQV_MivoPathSegment::GetCurve(CQV_BezierCurve& out) const
{
    if (!start || !start->next || !start->next->IsControlPoint() || !end || !end->prev ||
        !end->prev->IsControlPoint())
        return false;
    out = CQV_BezierCurve({start->x, start->y}, {start->next->x, start->next->y}, {end->prev->x, end->prev->y},
                          {end->x, end->y});
    return true;
}

void CQV_MivoPathSegment::BeginDrag(double x, double y)
{
    value1 = x;
    value2 = y;
    delete pCurve;
    pCurve = new CQV_BezierCurve();
    if (GetCurve(*pCurve)) {
        CQV_Point<double> nearest;
        double t = 0;
        pCurve->NearestPoint({x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch}, nearest, &t);
        parameter = t;
        // Grabbed at an end the control offsets would be infinite: the segment then
        // moves as a whole.
        if (std::isfinite(t) && t > 0.0 && t < 1.0)
            return;
    }
    delete pCurve;
    pCurve = nullptr;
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
    const double dx = U * (x - value1), dy = U * (y - value2);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !start || !end)
        return;
    if (pCurve && start->next && end->prev) {
        const double t = parameter;
        double w = 1.0;
        if (t <= 0.16666666666666666)
            w = 0.0;
        else if (t <= 0.5)
            w = 0.5 * std::pow((6 * t - 1) / 2, 3);
        else if (t <= 0.8333333333333334)
            w = 0.5 * (1 - std::pow((6 * (1 - t) - 1) / 2, 3)) + 0.5;
        const double k1 = (1 - w) / (3 * t * (1 - t) * (1 - t));
        const double k2 = w / (3 * t * t * (1 - t));
        SegmentMoveTo(start->next, pCurve->m_P1.x + k1 * dx, pCurve->m_P1.y + k1 * dy);
        SegmentMoveTo(end->prev, pCurve->m_P2.x + k2 * dx, pCurve->m_P2.y + k2 * dy);
    } else {
        SegmentMoveTo(start, start->x + dx, start->y + dy);
        SegmentMoveTo(end, end->x + dx, end->y + dy);
        CQV_MivoSubPath* sp = start->owner;
        if (sp && sp->IsClosed()) {
            // The closed sub-path's duplicate closing node follows its twin.
            CQV_MivoPoint* twin = nullptr;
            CQV_MivoPoint* moved = nullptr;
            if (!start->prev) {
                twin = sp->GetAnchorFromEnd(0);
                moved = start;
            } else if (!end->prev) {
                twin = sp->GetAnchorFromEnd(0);
                moved = end;
            } else if (!start->next) {
                twin = sp->GetAnchor(0);
                moved = start;
            } else if (!end->next) {
                twin = sp->GetAnchor(0);
                moved = end;
            }
            if (twin && moved && twin != moved)
                SegmentMoveTo(twin, moved->x, moved->y);
        }
        value1 = x;
        value2 = y;
    }
    if (start->owner)
        start->owner->UpdateBoundsAndOwner();
}
