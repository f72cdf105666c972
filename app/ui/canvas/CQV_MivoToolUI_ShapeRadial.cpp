// Star and polygon: a template around the press point, turned and scaled by the drag.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolUI_Shape.h"

namespace {
// More corners than anyone draws; keeps a damaged settings file from building
// millions of points on every move.
constexpr int64_t kRadialMaxCorners = 1000;

int64_t RadialCornerCount(int64_t n) { return std::min(n, kRadialMaxCorners); }
} // namespace

void CQV_MivoToolUI_ShapeRadial::PrepareShape(CQV_MivoObjectShape* shape, double x, double y)
{
    TakeSettings();
    BuildShape(shape);
    RefreshBounds(shape);
    shape->SaveTransform();
    shape->Scale(kMivoXfStore, 0.02, 0.02);
    shape->SetPosition(x - 0.005, y - 0.005);
    shape->SetRotationCenter(x, y);
}

void CQV_MivoToolUI_ShapeRadial::UpdateShape(CQV_MivoObjectShape* shape, double px, double py)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    const double cx = ts.m_StartX, cy = ts.m_StartY;
    const double radius = Mivo_Distance(cx, cy, px, py);
    const double degrees = std::atan2(py - cy, px - cx) * 57.29577951308232;
    // From the template again each time, so the moves do not add up.
    shape->RestoreTransform(0);
    shape->SetRotationCenter(cx, cy);
    shape->RotateBy(-degrees);
    shape->Scale(kMivoXfStore, 2 * radius, 2 * radius);
    shape->SetPosition(cx - radius, cy - radius);
}

void CQV_MivoToolUI_ShapeRadial::OnOptionsChanged()
{
    CQV_MivoObjectShape* shape = GetLiveLastShape();
    if (!shape)
        return;
    TakeSettings();
    shape->ClearGeometry();
    BuildShape(shape);
    // The new template takes the shape's turn, size and place.
    RefreshLastShape(shape);
}

void CQV_MivoToolUI_ShapeStar::BuildShape(CQV_MivoObjectShape* shape)
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const int64_t n = RadialCornerCount(settings.m_nShapeStarPts);
    const double ratio = settings.m_fShapeStarRadius;
    CQV_MivoPathList& list = shape->m_PathList;
    list.BeginPath();
    for (int64_t i = 0; n > 0 && i < 2 * n; ++i) {
        const double r = (i % 2 == 0) ? 48.0 : 48.0 * ratio;
        const double a = double(i) * std::numbers::pi / double(n);
        list.LineTo(48.0 + r * std::cos(a), 48.0 + r * std::sin(a));
    }
    list.EndPath(1);
}

void CQV_MivoToolUI_ShapePolygon::TakeSettings() { m_nSides = Mivo_GetAppSettings().m_nShapePolyCorners; }

void CQV_MivoToolUI_ShapePolygon::BuildShape(CQV_MivoObjectShape* shape)
{
    const int64_t n = RadialCornerCount(m_nSides);
    CQV_MivoPathList& list = shape->m_PathList;
    list.BeginPath();
    for (int64_t i = 0; n > 0 && i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * double(i) / double(n);
        list.LineTo(48.0 + 48.0 * std::cos(a), 48.0 + 48.0 * std::sin(a));
    }
    list.EndPath(1);
}
