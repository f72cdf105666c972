/*
 * Passes cutting outlines through the Livarot geometry engine and back. BuildFrom turns a source
 * object's contours into a path, fills that into a shape and reads the shape back as contours of
 * this object. The path stays behind in m_pPath, and Offset needs it to grow the outline, so
 * BuildFrom or BuildShape has to run first. BuildShadow chains these steps to make an object's
 * shadow.
 */
#include <cmath>

#include "app/files/machine/CQV_CricutObject.h"
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

namespace {

// Flattening at even steps walks the whole outline; an outline longer than this many
// steps (only a damaged file has one) gets no grown outline instead of holding the load.
constexpr double kMaxSteps = 200000;

// A cheap estimate without flattening: the chord plus a third of each end tangent. A cubic from
// (0,0) to (3,4) with tangents 3 long counts 5 + 1 + 1 = 7. Moves add no length but shift the
// starting point.
double OutlineLength(const LivarotPath& path)
{
    double length = 0, x = 0, y = 0;
    for (int i = 0; i < path.RecordCount(); ++i) {
        const PathDescrRecord& r = path.Record(i);
        if (r.Kind() == LivarotPath::kLine || r.Kind() == LivarotPath::kCubic)
            length += std::hypot(r.x - x, r.y - y) + std::hypot(r.d0x, r.d0y) / 3 + std::hypot(r.d1x, r.d1y) / 3;
        if (r.Kind() == LivarotPath::kMove || r.Kind() == LivarotPath::kLine || r.Kind() == LivarotPath::kCubic) {
            x = r.x;
            y = r.y;
        }
    }
    return length;
}

}  // namespace

CQV_CricutObjectLivarot::CQV_CricutObjectLivarot() { m_Kind = KIND_LIVAROT; }

// The path and the last built shape belong to this object; shapes returned by BuildShape and
// Offset belong to their callers.
CQV_CricutObjectLivarot::~CQV_CricutObjectLivarot()
{
    delete m_pPath;
    delete m_pShape;
}

// Appends one contour to m_pPath, either from the pixel coordinates plus the placement offset or
// from the raw em coordinates. Nothing happens without points or before BuildShape has made the
// path.
void CQV_CricutObjectLivarot::AddContour(const CQV_CricutContour& contour, bool placed)
{
    const std::vector<POINT_TYPE*>& pts = contour.m_Points;
    if (pts.empty() || !m_pPath)
        return;
    auto px = [&](size_t i) { return placed ? pts[i]->x + m_PlacementX : static_cast<double>(pts[i]->emX); };
    auto py = [&](size_t i) { return placed ? pts[i]->y + m_PlacementY : static_cast<double>(pts[i]->emY); };
    m_pPath->MoveTo(px(0), py(0));
    const size_t n = pts.size();
    size_t i = 0;
    // One point left is the end of the last segment and starts none, so the loop needs two.
    while (n - i > 1) {
        // Control points without a curve point before them are passed over.
        while (n - i > 1 && pts[i]->kind == POINT_TYPE::CURVE_CONTROL_POINT)
            ++i;
        if (n - i <= 1)
            break;
        if (pts[i]->kind == POINT_TYPE::CURVE_POINT) {
            if (n - i < 4) {
                // A curve cut short by a damaged file ends with a line to its last point.
                m_pPath->LineTo(px(n - 1), py(n - 1));
                break;
            }
            // The path wants end tangents instead of control points, which are three times the
            // distance from an end to its control point. A control point 2 right of the start
            // gives a tangent of 6; SetFromPath divides by 3 to come back.
            m_pPath->CubicTo(px(i + 3), py(i + 3), 3 * (px(i + 1) - px(i)), 3 * (py(i + 1) - py(i)),
                             3 * (px(i + 3) - px(i + 2)), 3 * (py(i + 3) - py(i + 2)));
            // Stepping by three makes the curve's end point the start of the next segment.
            i += 3;
        } else {
            m_pPath->LineTo(px(i + 1), py(i + 1));
            i += 1;
        }
    }
}

void CQV_CricutObjectLivarot::AddContourEm(const CQV_CricutContour& contour) { AddContour(contour, false); }

void CQV_CricutObjectLivarot::AddContourPlaced(const CQV_CricutContour& contour) { AddContour(contour, true); }

// The caller owns the returned shape, which is empty, not null, for a source without contours. In
// that case m_pPath keeps its former content.
Shape* CQV_CricutObjectLivarot::BuildShape(const CQV_CricutObject& source)
{
    double ax = 0, ay = 0;
    source.GetAncestorOffset(ax, ay);
    // The ancestors' offset is turned into pixels before any contour is added, since AddContour
    // adds it to placed points.
    m_PlacementX = ax * GetPixelsPerInch();
    m_PlacementY = ay * GetPixelsPerInch();
    Shape a;
    auto* result = new Shape;
    const std::vector<CQV_CricutContour*>& contours = source.GetDisplayContours();
    if (contours.empty())
        return result;
    delete m_pPath;
    m_pPath = new LivarotPath;
    m_pPath->Reset();
    for (const CQV_CricutContour* c : contours) {
        if (source.SkipsContour(*c))
            continue;
        if (m_Mode == 1)
            AddContourEm(*c);
        else
            AddContourPlaced(*c);
    }
    m_pPath->Close();
    // Fill works on the flattened points, so this has to come first.
    m_pPath->Flatten(1);
    m_pPath->Fill(&a, 0, false, true, false);
    result->Normalize(&a, 0, false);
    return result;
}

bool CQV_CricutObjectLivarot::BuildFrom(const CQV_CricutObject& source, uint32_t mode)
{
    // BuildShape reads the mode: 1 takes em coordinates, any other value the placed ones.
    m_Mode = mode;
    delete m_pShape;
    m_pShape = BuildShape(source);
    LivarotPath path;
    m_pShape->ToPath(&path);
    path.FitCurves(1);
    SetFromPath(path);
    return true;
}

void CQV_CricutObjectLivarot::SetFromPath(const LivarotPath& path)
{
    CQV_CricutObject::ClearContours();
    ResetBuildingState();
    for (int i = 0; i < path.RecordCount(); ++i) {
        const PathDescrRecord& r = path.Record(i);
        switch (r.Kind()) {
        case LivarotPath::kMove:
            // A path may start a new contour without closing the last one, so it is closed here,
            // and once more after the loop.
            CloseContour();
            BeginContour(static_cast<float>(r.x), static_cast<float>(r.y));
            break;
        case LivarotPath::kLine:
            if (m_pCurrentContour)
                LineTo(static_cast<float>(r.x), static_cast<float>(r.y));
            break;
        case LivarotPath::kCubic:
            if (m_pCurrentContour)
                CurveTo(static_cast<float>(m_CurrentX + r.d0x / 3), static_cast<float>(m_CurrentY + r.d0y / 3),
                        static_cast<float>(r.x - r.d1x / 3), static_cast<float>(r.y - r.d1y / 3),
                        static_cast<float>(r.x), static_cast<float>(r.y));
            break;
        case LivarotPath::kClose:
            CloseContour();
            break;
        default:
            break;
        }
    }
    CloseContour();
}

// Only reads the shape, which stays the caller's to delete.
bool CQV_CricutObjectLivarot::SetFromShape(Shape* shape)
{
    if (!shape)
        return false;
    LivarotPath path;
    shape->ToPath(&path);
    SetFromPath(path);
    return true;
}

Shape* CQV_CricutObjectLivarot::Offset(double width)
{
    Shape* result = nullptr;
    // At steps of 0.5 the limit of 200000 steps stands for a length of 100000.
    if (!m_pPath || !std::isfinite(width) || OutlineLength(*m_pPath) / 0.5 > kMaxSteps)
        return new Shape;
    double step = 0.5;
    for (int attempt = 0; attempt < 100; ++attempt) {
        delete result;
        // The engine's even flattening takes steps four times its precision.
        m_pPath->FlattenStepped(step / 4);
        Shape a, b, c;
        m_pPath->Fill(&a, 0, false, true, false);
        b.Normalize(&a, 0, false);
        c.Offset(&b, 0, static_cast<float>(width), 160);
        result = new Shape;
        result->Normalize(&c, 2, false);
        if (result->PointCount() > 0)
            break;
        step += 0.1;
    }
    return result;
}

// A single pass at a step of 1 over the caller's path, without Offset's length limit or its
// retries, so the result may be empty. The caller owns it.
Shape* CQV_CricutObjectLivarot::OffsetOnce(LivarotPath& path, double width)
{
    path.FlattenStepped(1.0 / 4);
    Shape a, b, c;
    path.Fill(&a, 0, false, true, false);
    b.Normalize(&a, 0, false);
    c.Offset(&b, 0, width, 1000);
    auto* result = new Shape;
    result->Normalize(&c, 2, false);
    return result;
}

void CQV_CricutObject::BuildShadow()
{
    // An existing shadow is kept as it is, so a new shadow size shows only after m_pShadow has
    // been cleared.
    if (m_pShadow || GetPointCount() < 1)
        return;
    // The outline grown in its own em units, so the object's placement places it too.
    CQV_CricutObjectLivarot grown;
    grown.BuildFrom(*this, 1);
    // The size is a percentage of the em height plus a small minimum. With an em height of 1000,
    // size 10 grows the outline by 101 units and size 0 still by 1.
    Shape* result = grown.Offset((m_ShadowSize / 100.0 + 0.001) * m_EmHeight);
    auto* shadow = new CQV_CricutObjectLivarot;
    shadow->SetFromShape(result);
    delete result;
    m_pShadow = shadow;
}
