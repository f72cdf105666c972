#include "app/document/CQV_MivoCurve_p.h"

#include "app/geometry/CQV_BezierCurve.h"

namespace mivo_curve {

CQV_Rect<double> Bounds(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3)
{
    CQV_Rect<double> r;
    CQV_BezierCurve(p0, p1, p2, p3).GetBounds(r);
    return r;
}

double Length(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3)
{
    CQV_BezierCurve c(p0, p1, p2, p3);
    return c.ComputeLength();
}

Pt Nearest(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, const Pt& q, double* t)
{
    Pt out;
    CQV_BezierCurve(p0, p1, p2, p3).NearestPoint(q, out, t);
    return out;
}

void Split(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t, Pt* a, Pt* b)
{
    CQV_BezierCurve first, second;
    CQV_BezierCurve(p0, p1, p2, p3).Split(first, second, t);
    a[0] = first.m_P0; a[1] = first.m_P1; a[2] = first.m_P2; a[3] = first.m_P3;
    b[0] = second.m_P0; b[1] = second.m_P1; b[2] = second.m_P2; b[3] = second.m_P3;
}

}  // namespace mivo_curve
