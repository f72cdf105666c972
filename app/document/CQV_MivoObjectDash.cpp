#include "app/document/CQV_MivoObjectDash.h"

#include <cmath>
#include <vector>

#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

constexpr int kDashCurveSteps = 50;
constexpr int64_t kDashBudget = 1000000;

struct DashCubic {
    double p[8]; // x0 y0 x1 y1 x2 y2 x3 y3

    void At(double t, double& x, double& y) const
    {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        x = a * p[0] + b * p[2] + c * p[4] + d * p[6];
        y = a * p[1] + b * p[3] + c * p[5] + d * p[7];
    }
    // Length as the sum of equal-parameter chords.
    double Length() const
    {
        double sum = 0, px = p[0], py = p[1];
        for (int i = 1; i <= kDashCurveSteps; ++i) {
            double x, y;
            At(double(i) / kDashCurveSteps, x, y);
            sum += std::hypot(x - px, y - py);
            px = x, py = y;
        }
        return sum;
    }
    // The parameter at which the chord sum reaches the length.
    double ParameterAt(double length) const
    {
        double sum = 0, px = p[0], py = p[1];
        for (int i = 1; i <= kDashCurveSteps; ++i) {
            double x, y;
            At(double(i) / kDashCurveSteps, x, y);
            const double chord = std::hypot(x - px, y - py);
            if (sum + chord >= length && chord > 0)
                return (i - 1 + (length - sum) / chord) / kDashCurveSteps;
            sum += chord;
            px = x, py = y;
        }
        return 1.0;
    }
    // de Casteljau: this curve becomes the part before t, the answer the part after.
    DashCubic Split(double t)
    {
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        DashCubic rest;
        for (int k = 0; k < 2; ++k) {
            const double a = p[k], b = p[2 + k], c = p[4 + k], d = p[6 + k];
            const double ab = mix(a, b), bc = mix(b, c), cd = mix(c, d);
            const double abc = mix(ab, bc), bcd = mix(bc, cd), m = mix(abc, bcd);
            p[2 + k] = ab, p[4 + k] = abc, p[6 + k] = m;
            rest.p[k] = m, rest.p[2 + k] = bcd, rest.p[4 + k] = cd, rest.p[6 + k] = d;
        }
        return rest;
    }
};

} // namespace

CQV_MivoObjectDash::CQV_MivoObjectDash()
{
    m_Type = kMivoTypeDash;
}

CQV_MivoObjectDash::~CQV_MivoObjectDash() = default;

bool CQV_MivoObjectDash::IsSelected() const
{
    return m_pSource ? m_pSource->IsSelected() : CQV_MivoObjectShape::IsSelected();
}

bool CQV_MivoObjectDash::BuildFrom(CQV_MivoObject* source)
{
    m_pSource = source;
    if (!source)
        return false;
    const CQV_MivoStroke* style = source->GetLineStyle();
    if (!style)
        return false;
    m_Count = 0;
    double total = 0;
    for (int i = 0; i < 10 && i < style->m_Count; ++i) {
        const double l = style->m_Lengths[i];
        if (!(l > 0) || !std::isfinite(l))
            break;
        m_Pattern[m_Count++] = l;
        total += l;
    }
    if (m_Count == 0 || !(total > 0))
        return false;
    if (m_Count % 2 == 1) {
        if (m_Count < 10)
            m_Pattern[m_Count] = m_Pattern[m_Count - 1];
        else
            m_Count = 9; // ten lengths in use stay even
        ++m_Count;
    }
    m_PathList.Clear();
    m_Budget = kDashBudget;
    if (CQV_MivoPathList* list = source->GetPathList(255))
        for (const CQV_MivoSubPath* sub : list->SubPaths())
            DashSubPath(*sub);
    m_PathList.RecomputeBounds();
    m_CutDrawType = source->m_CutDrawType;
    source->ApplyAppearanceTo(this);
    m_Tool = source->m_Tool;
    return true;
}

void CQV_MivoObjectDash::Advance()
{
    m_On = !m_On;
    m_Index = (m_Index + 1) % m_Count;
    m_Remaining = m_Pattern[m_Index];
    --m_Budget;
}

void CQV_MivoObjectDash::EndDash()
{
    if (m_DashOpen)
        m_PathList.EndPath(0);
    m_DashOpen = false;
}

void CQV_MivoObjectDash::DrawLine(double x, double y)
{
    if (!m_DashOpen) {
        m_PathList.MoveTo(0, m_X, m_Y);
        m_DashOpen = true;
    }
    m_PathList.LineTo(x, y);
    m_X = x, m_Y = y;
}

void CQV_MivoObjectDash::DrawCurve(const double* c)
{
    if (!m_DashOpen) {
        m_PathList.MoveTo(0, m_X, m_Y);
        m_DashOpen = true;
    }
    m_PathList.CurveTo(c[2], c[3], c[4], c[5], c[6], c[7]);
    m_X = c[6], m_Y = c[7];
}

void CQV_MivoObjectDash::DashLine(double x, double y)
{
    const double x0 = m_X, y0 = m_Y;
    const double d = std::hypot(x - x0, y - y0);
    if (!(d > 0))
        return;
    double at = 0;
    while (m_Budget > 0 && d - at >= m_Remaining) {
        at += m_Remaining;
        const double px = x0 + (x - x0) * at / d, py = y0 + (y - y0) * at / d;
        if (m_On) {
            DrawLine(px, py);
            EndDash();
        } else {
            m_X = px, m_Y = py;
        }
        Advance();
    }
    m_Remaining -= d - at;
    if (m_On && d > at)
        DrawLine(x, y);
    m_X = x, m_Y = y;
}

void CQV_MivoObjectDash::DashCurve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    DashCubic curve{{m_X, m_Y, x1, y1, x2, y2, x3, y3}};
    while (m_Budget > 0) {
        const double length = curve.Length();
        if (length < m_Remaining) {
            // The curve ends the element: the next segment starts with the next one.
            if (m_On) {
                DrawCurve(curve.p);
                EndDash();
            }
            Advance();
            break;
        }
        DashCubic rest = curve.Split(curve.ParameterAt(m_Remaining));
        const bool wasOn = m_On;
        if (wasOn) {
            DrawCurve(curve.p);
            EndDash();
        }
        m_X = curve.p[6], m_Y = curve.p[7];
        Advance();
        const double left = rest.Length();
        if (m_Remaining > left) {
            if (!wasOn)
                DrawCurve(rest.p);
            m_Remaining -= left;
            break;
        }
        curve = rest;
    }
    m_X = x3, m_Y = y3;
}

void CQV_MivoObjectDash::DashSubPath(const CQV_MivoSubPath& sub)
{
    const auto& pts = sub.m_Points;
    size_t first = 0;
    while (first < pts.size() && !pts[first]->IsAnchor())
        ++first;
    if (first >= pts.size())
        return;
    // Every outline starts with a full dash.
    m_Index = 0;
    m_Remaining = m_Pattern[0];
    m_On = true;
    EndDash();
    m_X = pts[first]->x, m_Y = pts[first]->y;
    std::vector<const CQV_MivoPoint*> controls;
    auto segment = [&](const CQV_MivoPoint* to) {
        if (controls.empty()) {
            DashLine(to->x, to->y);
        } else if (controls.size() == 1) {
            const CQV_MivoPoint* c = controls.front();
            DashCurve(m_X + 2.0 / 3.0 * (c->x - m_X), m_Y + 2.0 / 3.0 * (c->y - m_Y), to->x + 2.0 / 3.0 * (c->x - to->x),
                      to->y + 2.0 / 3.0 * (c->y - to->y), to->x, to->y);
        } else {
            DashCurve(controls.front()->x, controls.front()->y, controls.back()->x, controls.back()->y, to->x, to->y);
        }
        controls.clear();
    };
    for (size_t i = first + 1; i < pts.size() && m_Budget > 0; ++i) {
        if (pts[i]->IsAnchor())
            segment(pts[i]);
        else
            controls.push_back(pts[i]);
    }
    if (sub.IsClosed() && m_Budget > 0)
        segment(pts[first]);
    EndDash();
}
