#include "app/document/CQV_MivoObjectDash.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoCompanion_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

constexpr double kMaxDashElements = 4.0e6;

float ChordLength(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

void CubicAt(const float* c, float t, float* x, float* y)
{
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    *x = a * c[0] + b * c[2] + d * c[4] + e * c[6];
    *y = a * c[1] + b * c[3] + d * c[5] + e * c[7];
}

// Length of a cubic as the sum of 50 chords.
float CubicLength(const float* c)
{
    float len = 0.0f, px = c[0], py = c[1];
    for (int i = 1; i <= 50; ++i) {
        float x, y;
        CubicAt(c, static_cast<float>(i) * 0.02f, &x, &y);
        len += ChordLength(px, py, x, y);
        px = x;
        py = y;
    }
    return len;
}

// The parameter at which the chord sum reaches the given length, interpolated inside
// the step that crosses it; 1 when the curve is shorter.
float ParameterAtLength(const float* c, float length)
{
    float sum = 0.0f, px = c[0], py = c[1];
    for (int i = 1; i <= 50; ++i) {
        float x, y;
        const float t = static_cast<float>(i) * 0.02f;
        CubicAt(c, t, &x, &y);
        const float chord = ChordLength(px, py, x, y);
        if (sum + chord >= length && chord > 0.0f)
            return t - 0.02f + 0.02f * (length - sum) / chord;
        sum += chord;
        px = x;
        py = y;
    }
    return 1.0f;
}

// de Casteljau split at t: the first piece into a, the second into b.
void SplitCubic(const float* c, float t, float* a, float* b)
{
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    float p01[2], p12[2], p23[2], p012[2], p123[2], m[2];
    for (int k = 0; k < 2; ++k) {
        p01[k] = lerp(c[k], c[2 + k]);
        p12[k] = lerp(c[2 + k], c[4 + k]);
        p23[k] = lerp(c[4 + k], c[6 + k]);
        p012[k] = lerp(p01[k], p12[k]);
        p123[k] = lerp(p12[k], p23[k]);
        m[k] = lerp(p012[k], p123[k]);
        a[k] = c[k];
        a[2 + k] = p01[k];
        a[4 + k] = p012[k];
        a[6 + k] = m[k];
        b[k] = m[k];
        b[2 + k] = p123[k];
        b[4 + k] = p23[k];
        b[6 + k] = c[6 + k];
    }
}

}  // namespace

// ---------------------------------------------------------------- dash companion

CQV_MivoObjectDash::CQV_MivoObjectDash() { m_Type = kMivoTypeDash; }

CQV_MivoObjectDash::~CQV_MivoObjectDash() = default;

bool CQV_MivoObjectDash::IsSelected() const { return m_pSource ? m_pSource->IsSelected() : m_Selected; }

bool CQV_MivoObjectDash::BuildFrom(CQV_MivoObject* source)
{
    m_pSource = source;
    SetSelectionSource(source);
    if (!source)
        return false;
    const CQV_MivoStroke* style = source->GetLineStyle();
    if (!style)
        return false;
    m_Count = 0;
    // Lengths read from files may be anything: the pattern ends at the first one that
    // is not a positive number, as it does at the first 0.
    while (m_Count < 10 && style->m_Lengths[m_Count] > 0.0 && std::isfinite(style->m_Lengths[m_Count])) {
        m_Pattern[m_Count] = style->m_Lengths[m_Count];
        ++m_Count;
    }
    if (m_Count % 2 == 1) {
        m_Pattern[m_Count] = m_Pattern[m_Count - 1];
        ++m_Count;
    }
    // A solid style has no dashes: building from it would lose the whole outline.
    if (m_Count == 0)
        return false;
    double total = 0.0;
    for (int i = 0; i < m_Count; ++i)
        total += m_Pattern[i];
    m_StartOffset = std::isfinite(total) && total > 0.0 ? std::fmod(style->GetStartOffset(), total) : 0.0;
    // Far more pieces than any cutter or view can use would only exhaust memory.
    double shortest = m_Pattern[0];
    for (int i = 1; i < m_Count; ++i)
        shortest = std::min(shortest, m_Pattern[i]);
    double outline = 0.0;
    if (CQV_MivoPathList* visible = source->GetPathList(255))
        for (const CQV_MivoSubPath* sp : visible->SubPaths())
            outline += sp->GetLength();
    if (!std::isfinite(outline) || outline / shortest > kMaxDashElements)
        return false;
    m_Index = 0;
    ClearAll();
    if (CQV_MivoPathList* visible = source->GetPathList(255))
        for (const CQV_MivoSubPath* sp : visible->SubPaths())
            DashSubPath(sp);
    // A gap ending exactly at a contour's end leaves a lone node; it is no dash.
    for (int64_t i = m_PathList.GetSubPathCount() - 1; i >= 0; --i)
        if (m_PathList.GetSubPath(i)->GetPointCount() < 2)
            m_PathList.RemoveSubPathAt(i);
    m_PathList.UpdateBounds();
    m_CutDrawType = source->m_CutDrawType;
    if (const CQV_MivoCutMaterialPreset* preset = source->GetMaterialPresetPointer())
        SetMaterialPreset(preset);
    source->ApplyAppearanceTo(this);
    m_Tool = source->m_Tool;
    MergeIds(source);
    return true;
}

void CQV_MivoObjectDash::Advance()
{
    m_On = !m_On;
    m_Index = (m_Index + 1) % m_Count;
    m_Remaining = m_Pattern[m_Index];
}

void CQV_MivoObjectDash::DashSubPath(const CQV_MivoSubPath* sp)
{
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    if (pts.empty())
        return;
    // The style's phase: the walk starts that far into the pattern, as the drawing does.
    m_Index = 0;
    m_Remaining = m_Pattern[0];
    m_On = true;
    for (double skip = m_StartOffset; skip > 0.0;) {
        if (skip < m_Remaining) {
            m_Remaining -= skip;
            break;
        }
        skip -= m_Remaining;
        Advance();
    }
    m_PathList.MoveTo(2, pts[0]->x, pts[0]->y);
    double px = pts[0]->x, py = pts[0]->y;
    for (size_t i = 1; i < pts.size(); ++i) {
        const CQV_MivoPoint* p = pts[i];
        if (p->IsControlPoint()) {
            if (i + 2 >= pts.size())
                break;
            const CQV_MivoPoint* c2 = pts[i + 1];
            const CQV_MivoPoint* end = pts[i + 2];
            const float c[8] = {static_cast<float>(px),    static_cast<float>(py),    static_cast<float>(p->x),
                                static_cast<float>(p->y),  static_cast<float>(c2->x), static_cast<float>(c2->y),
                                static_cast<float>(end->x), static_cast<float>(end->y)};
            DashCurve(c);
            px = end->x;
            py = end->y;
            i += 2;
            continue;
        }
        DashLine(px, py, p->x, p->y);
        px = p->x;
        py = p->y;
    }
    m_PathList.EndPath(2);
}

void CQV_MivoObjectDash::DashLine(double px, double py, double qx, double qy)
{
    float d = static_cast<float>(std::hypot(qx - px, qy - py));
    if (d <= 0.0f)
        return;
    const double ux = (qx - px) / d, uy = (qy - py) / d;
    if (m_Remaining > d) {
        if (m_On)
            m_PathList.LineTo(qx, qy);
        m_Remaining -= d;
        return;
    }
    while (m_Remaining <= d) {
        px += ux * m_Remaining;
        py += uy * m_Remaining;
        if (m_On)
            m_PathList.LineTo(px, py);
        else
            m_PathList.MoveTo(2, px, py);
        d -= static_cast<float>(m_Remaining);
        Advance();
        if (m_Remaining > d) {
            // A dash that starts here runs to the segment's end; nothing is left to
            // draw when the last element ended exactly there.
            if (m_On && d > 0.0f)
                m_PathList.LineTo(qx, qy);
            m_Remaining -= d;
            return;
        }
    }
}

void CQV_MivoObjectDash::DashCurve(const float* curve)
{
    float c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = curve[k];
    for (;;) {
        const float length = CubicLength(c);
        if (length < m_Remaining) {
            if (m_On)
                m_PathList.CurveTo(c[2], c[3], c[4], c[5], c[6], c[7]);
            // The curve ends the element even when part of it is left.
            Advance();
            return;
        }
        const float t = ParameterAtLength(c, static_cast<float>(m_Remaining));
        float a[8], b[8];
        SplitCubic(c, t, a, b);
        if (m_On)
            m_PathList.CurveTo(a[2], a[3], a[4], a[5], a[6], a[7]);
        else
            m_PathList.MoveTo(2, a[6], a[7]);
        Advance();
        const float rest = CubicLength(b);
        // In single precision a split far from the origin may not shorten the curve.
        if (!(rest < length)) {
            if (m_On)
                m_PathList.CurveTo(b[2], b[3], b[4], b[5], b[6], b[7]);
            return;
        }
        if (m_Remaining > rest) {
            if (m_On && rest > 0.0f)
                m_PathList.CurveTo(b[2], b[3], b[4], b[5], b[6], b[7]);
            m_Remaining -= rest;
            return;
        }
        for (int k = 0; k < 8; ++k)
            c[k] = b[k];
    }
}

// ---------------------------------------------------------------- pierce companion

CQV_MivoObjectPierce::CQV_MivoObjectPierce() { m_Type = kMivoTypePierce; }

CQV_MivoObjectPierce::~CQV_MivoObjectPierce() = default;

CQV_MivoObject* CQV_MivoObjectPierce::Clone(int flags, int attrFlags)
{
    auto* n = Mivo_CloneCompanionBase(*this, new CQV_MivoObjectPierce(), flags, attrFlags);
    // The source owns this companion, not the copy: the copy keeps no pointer to it.
    n->m_Settings = m_Settings;
    return n;
}

bool CQV_MivoObjectPierce::BuildFrom(CQV_MivoObject* source, const QV_PIERCE_SETTINGS* settings)
{
    m_pSource = source;
    ClearGeometry();
    if (!source || !settings)
        return false;
    m_Settings = *settings;
    CQV_MivoPathList scratch;
    scratch.AppendPaths(source->GetPathList(255), 2);
    scratch.Flatten(false, 5.0, 1.0);
    const double s = m_Settings.fSpacing * 96.0;
    // A spacing far too small for the outline (a damaged file) would make millions of
    // points: such an object gets no pierce points, as a rhinestone layout past its
    // limit gets no stones.
    if (s > 0.0) {
        double length = 0.0;
        for (const CQV_MivoSubPath* sp : scratch.SubPaths())
            length += sp->GetLength();
        if (!(length / s <= kMaxPiercePoints)) {
            m_PathList.UpdateBounds();
            return false;
        }
    }
    for (const CQV_MivoSubPath* sp : scratch.SubPaths()) {
        const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
        if (pts.empty())
            continue;
        CQV_MivoSubPath* out = m_PathList.MoveTo(0, pts[0]->x, pts[0]->y);
        out->m_Pierce = true;
        if (s > 0.0) {
            double walked = 0.0;  // arc length at the start of the current segment
            double next = s;      // arc length of the next pierce point
            for (size_t i = 1; i < pts.size(); ++i) {
                const double ax = pts[i - 1]->x, ay = pts[i - 1]->y;
                const double len = std::hypot(pts[i]->x - ax, pts[i]->y - ay);
                while (len > 0.0 && next <= walked + len) {
                    const double f = (next - walked) / len;
                    m_PathList.LineTo(ax + (pts[i]->x - ax) * f, ay + (pts[i]->y - ay) * f);
                    next += s;
                }
                walked += len;
            }
        }
        m_PathList.EndPath(0);
    }
    m_PathList.UpdateBounds();
    return true;
}

int CQV_MivoObjectPierce::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* A, const CQV_Color*)
{
    using namespace mivo_draw_flags;
    if (!(flags & (kStroke | kFill | kCutColours)))
        return 0;
    ctx.SaveState();
    ctx.SetColorRGBAlpha(A ? *A : CQV_Color(0u), (flags & kDimmed) ? g_MivoDimOpacity : 1.0);
    if (flags & kCutColours)
        Mivo_SetCompanionCutColour(ctx, *this, flags);
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        if (sp->m_State == 2 && (m_Style == 2 || m_Style == 3))
            continue;
        const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (pts[i]->IsControlPoint() && i + 2 < pts.size()) {
                ctx.CurveTo(pts[i]->x, pts[i]->y, pts[i + 1]->x, pts[i + 1]->y, pts[i + 2]->x, pts[i + 2]->y);
                i += 2;
                continue;
            }
            const double x = pts[i]->x, y = pts[i]->y;
            ctx.MoveTo(x - 4.0, y - 4.0);
            ctx.LineTo(x + 4.0, y + 4.0);
            ctx.MoveTo(x + 4.0, y - 4.0);
            ctx.LineTo(x - 4.0, y + 4.0);
        }
        ctx.Stroke(false);
    }
    ctx.RestoreState();
    return 0;
}
