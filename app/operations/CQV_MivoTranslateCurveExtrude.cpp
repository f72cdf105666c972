/*
 * Sweeps an object's outlines into side faces, one four-cornered face between a straight piece and
 * its projected copy. TranslateObjectPaths replays the sub-paths through MoveTo, LineTo and
 * CurveTo, which record the unprojected outline for m_Front and pass the call on to the base
 * class; the Emit methods build the faces in m_pResult, chained by the last pen position.
 * RenderToPng draws the faces and then the front over them, sized by the bounds that EmitLineTo
 * collected, so a translation has to run first.
 */
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// The nodes are a flat list in which a control point opens a group of three: two controls and an
// end. With five nodes p0, c, c, e, l the curve takes 1 to 3 and the line takes 4; a group cut
// short by the end of the list is dropped.
void ExtrudeAddSubPathToContext(const CQV_MivoSubPath* sp, CQV_MivoGfxContext& gc)
{
    const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
    if (!p.empty()) {
        gc.MoveTo(p[0]->x, p[0]->y);
        for (size_t i = 1; i < p.size();) {
            if (p[i]->IsControlPoint()) {
                if (i + 2 >= p.size())
                    break;
                gc.CurveTo(p[i]->x, p[i]->y, p[i + 1]->x, p[i + 1]->y, p[i + 2]->x, p[i + 2]->y);
                i += 3;
            } else {
                gc.LineTo(p[i]->x, p[i]->y);
                ++i;
            }
        }
    }
    if (sp->IsClosed())
        gc.ClosePath();
}

}  // namespace

CQV_MivoTranslateCurve_Extrude::~CQV_MivoTranslateCurve_Extrude()
{
    delete m_pPendingFront;
    delete m_pResult;
}

void CQV_MivoTranslateCurve_Extrude::TranslatePoint(double x, double y, double& outX, double& outY)
{
    outX = x;
    outY = y;
}

// Without perspective the point shifts by the direction times d. With it, m_Distance is set to U
// here, so k equals 1 + d: a depth of one U gives k = 2, and x becomes (m_DirectionX + x) / 2,
// pulled toward the origin.
void CQV_MivoTranslateCurve_Extrude::Project(double& x, double& y)
{
    if (m_Depth == 0.0)
        return;
    const double U = Mivo_UnitsPerInch;
    const double d = m_Depth / U;
    if (!m_bPerspective) {
        x += m_DirectionX * d;
        y += m_DirectionY * d;
        return;
    }
    m_Distance = U;
    const double k = (m_Depth + m_Distance) / U;
    x = (m_DirectionX * d + x) / k;
    y = (m_DirectionY * d + y) / k;
}

void CQV_MivoTranslateCurve_Extrude::FlushFront()
{
    if (!m_pPendingFront)
        return;
    m_pPendingFront->CloseIfEndsMeet();
    m_pPendingFront->UpdateBounds();
    // The list takes over the sub-path; clearing the pointer keeps the destructor from deleting it
    // as well.
    m_Front.AddSubPath(m_pPendingFront);
    m_pPendingFront = nullptr;
}

bool CQV_MivoTranslateCurve_Extrude::TranslateObjectPaths(CQV_MivoObject* object, const double*)
{
    if (!object)
        return false;
    CQV_MivoPathList* source = object->GetPathList(0xffff);
    BeginTranslate();
    ResetBounds();
    delete m_pResult;
    m_pResult = new CQV_MivoPathList();
    if (source) {
        const std::vector<CQV_MivoSubPath*> subs = source->SubPaths();
        for (const CQV_MivoSubPath* sp : subs)
            TranslatePath(sp);
    }
    // No MoveTo follows the last sub-path, so this call is what moves its outline into m_Front.
    EndTranslate();
    m_pResult->RecomputeBounds();
    return true;
}

void CQV_MivoTranslateCurve_Extrude::MoveTo(double x, double y)
{
    FlushFront();
    m_pPendingFront = new CQV_MivoSubPath(0);
    m_pPendingFront->MoveTo(x, y);
    CQV_MivoTranslateCurve::MoveTo(x, y);
}

void CQV_MivoTranslateCurve_Extrude::LineTo(double x, double y)
{
    // Only the outermost call records the front node: the split halves re-enter here
    // and would otherwise add their midpoints after the end.
    if (m_LineDepth == 0 && m_pPendingFront)
        m_pPendingFront->LineTo(x, y);
    CQV_MivoTranslateCurve::LineTo(x, y);
}

void CQV_MivoTranslateCurve_Extrude::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    if (m_pPendingFront)
        m_pPendingFront->CurveTo(c1x, c1y, c2x, c2y, x, y);
    CQV_MivoTranslateCurve::CurveTo(c1x, c1y, c2x, c2y, x, y);
}

bool CQV_MivoTranslateCurve_Extrude::EndTranslate()
{
    FlushFront();
    return true;
}

void CQV_MivoTranslateCurve_Extrude::EmitMoveTo(double x, double y)
{
    m_LastX = x;
    m_LastY = y;
}

void CQV_MivoTranslateCurve_Extrude::EmitLineTo(double x, double y)
{
    double px = m_LastX, py = m_LastY, qx = x, qy = y;
    double qpx = qx, qpy = qy, ppx = px, ppy = py;
    Project(qpx, qpy);
    Project(ppx, ppy);
    // The pen advances even when there is no result to add to, so the next piece still starts
    // where this one ended.
    m_LastX = x;
    m_LastY = y;
    if (!m_pResult)
        return;
    auto* face = new CQV_MivoSubPath(0);
    face->MoveTo(px, py);
    face->LineTo(qx, qy);
    face->LineTo(qpx, qpy);
    face->LineTo(ppx, ppy);
    face->LineTo(px, py);
    ExtendBounds(px, py);
    ExtendBounds(qx, qy);
    ExtendBounds(qpx, qpy);
    ExtendBounds(ppx, ppy);
    face->CloseIfEndsMeet();
    face->UpdateBounds();
    m_pResult->AddSubPath(face);
}

// The faces follow the control polygon, three per curve, with both control points as corners.
void CQV_MivoTranslateCurve_Extrude::EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    EmitLineTo(c1x, c1y);
    EmitLineTo(c2x, c2y);
    EmitLineTo(x, y);
}

bool CQV_MivoTranslateCurve_Extrude::RenderToPng(const char* path)
{
    if (!m_pResult || !path)
        return false;
    const double w = m_BoundsMaxX - m_BoundsMinX + 100, h = m_BoundsMaxY - m_BoundsMinY + 100;
    // Nothing covered, or a picture too large to allocate: no picture.
    constexpr double kMaxSide = 32768;
    // Written as a negated test so that a NaN side is refused too.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
        return false;
    CQV_MivoGfxContext gc;
    if (!gc.Create(static_cast<long>(w), static_cast<long>(h), QV_GFX_KIND_VIEW_RGB))
        return false;
    gc.SaveState();
    gc.Clear(0xffffffff);
    // Half of the 100 added above goes to each side. The cast drops the fraction toward zero: a
    // minimum of 12.7 gives -37, and the shift by +37 puts that edge at 49.7.
    m_BitmapOriginX = static_cast<int64_t>(m_BoundsMinX - 50);
    m_BitmapOriginY = static_cast<int64_t>(m_BoundsMinY - 50);
    gc.Translate(-static_cast<double>(m_BitmapOriginX), -static_cast<double>(m_BitmapOriginY));
    gc.SetColor(0xff000000);
    // Faces are filled one at a time; the front's sub-paths are gathered first and filled together
    // as a single shape.
    for (const CQV_MivoSubPath* face : m_pResult->SubPaths()) {
        ExtrudeAddSubPathToContext(face, gc);
        gc.Fill();
    }
    gc.SetColor(0xff0000ff);
    for (const CQV_MivoSubPath* sp : m_Front.SubPaths())
        ExtrudeAddSubPathToContext(sp, gc);
    gc.Fill();
    gc.RestoreState();
    // A failed write is reported: the caller would otherwise trace an older picture.
    return gc.SavePng(path);
}
