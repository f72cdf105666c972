// Rounded rectangle and spiral: rebuilt from scratch on every move rather than
// stretched, so corners and turns keep their size.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/geometry/QV_CurveFitter.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolUI_Shape.h"

namespace {
// A spiral whose steps shrink towards nothing could otherwise grow millions of
// points on one move.
constexpr size_t kSpiralMaxPoints = 200000;
// Smoothing tolerance of the finished spiral, units.
constexpr double kSpiralFitTolerance = 0.2;
} // namespace

// ---------------------------------------------------------------- rounded rectangle

void CQV_MivoToolUI_ShapeRectRounded::BuildRoundedRect(CQV_MivoObjectShape* shape)
{
    // The rubber band must already be in units here. The radius is still in inches, so a radius of
    // 0.25 goes in as 24 units.
    const CQV_Rect<double> r(m_RubberRect[0], m_RubberRect[1], m_RubberRect[2], m_RubberRect[3]);
    shape->m_PathList.AddRoundedRect(r, 96.0 * m_CornerRadius);
}

void CQV_MivoToolUI_ShapeRectRounded::PrepareShape(CQV_MivoObjectShape* shape, double, double)
{
    // Copied at the press, so each move builds its corners from this member and does not read the
    // settings again.
    m_CornerRadius = Mivo_GetAppSettings().m_fShapeRrectRadius;
    shape->m_PathList.AddRoundedRect(CQV_Rect<double>(0, 0, 0.96, 0.96), 96.0 * m_CornerRadius);
    RefreshBounds(shape);
    shape->SetSize(0.01, 0.01);
}

void CQV_MivoToolUI_ShapeRectRounded::UpdateShape(CQV_MivoObjectShape* shape, double px, double py)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double* r = m_RubberRect;
    r[0] = ts.m_StartX;
    r[1] = ts.m_StartY;
    r[2] = px;
    r[3] = py;
    // Sorts the corners so that a drag in any direction gives left before right and top before
    // bottom: a press at (3, 2) dragged to (1, 5) becomes 1, 2, 3, 5.
    if (r[0] > r[2])
        std::swap(r[0], r[2]);
    if (r[1] > r[3])
        std::swap(r[1], r[3]);
    // Shift makes a square of the longer side, keeping the left and top edges of the sorted
    // rectangle: 1, 1, 4, 3 is 3 wide and 2 high, so its bottom moves to 4.
    if (m_pMat->IsShiftDown()) {
        const double w = r[2] - r[0], h = r[3] - r[1];
        if (w > h)
            r[3] = r[1] + w;
        else
            r[2] = r[0] + h;
    }
    // Converted last, after all arithmetic in inches. The member then stays in units, which lets
    // OnOptionsChanged rebuild the shape later without the drag.
    for (int i = 0; i < 4; ++i)
        r[i] *= 96.0;
    shape->m_PathList.Clear();
    BuildRoundedRect(shape);
    RefreshBounds(shape);
}

void CQV_MivoToolUI_ShapeRectRounded::OnOptionsChanged()
{
    CQV_MivoObjectShape* shape = GetLiveLastShape();
    if (!shape)
        return;
    m_CornerRadius = Mivo_GetAppSettings().m_fShapeRrectRadius;
    // The old outline has to go first. m_RubberRect still holds the last drag in units, so the new
    // radius is applied to the same rectangle.
    shape->ClearGeometry();
    BuildRoundedRect(shape);
    RefreshLastShape(shape);
}

// ---------------------------------------------------------------- spiral

void CQV_MivoToolUI_ShapeSpiral::BuildSpiral(CQV_MivoObjectShape* shape, double cx, double cy, double ex,
                                             double ey)
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    shape->SetKeepAspectRatio(false);
    shape->ClearGeometry();
    CQV_MivoPathList& list = shape->m_PathList;
    list.BeginPath();

    const double Cx = 96.0 * cx, Cy = 96.0 * cy;
    const double rMax = 96.0 * Mivo_Distance(cx, cy, ex, ey);
    const double turns = settings.m_fSpiralTurns;
    const double divergence = settings.m_fSpiralSpacing;
    const double rIn = 96.0 * settings.m_fSpiralInnerRadius;
    const double d = (settings.m_bSpiralFlag ? -1.0 : 1.0) * std::numbers::pi / 180.0;
    // pointAt takes sine for x and cosine for y, so its angle runs from the y axis. This converts
    // the drag direction to match: an end point straight to the right gives pi/2, and the point
    // lands at (Cx + r, Cy).
    const double a0 = std::numbers::pi / 2.0 - std::atan2(ey - cy, ex - cx);
    const double N = 360.0 * turns;  // one point per degree of a turn
    std::vector<CQV_Point<double>> points;
    auto pointAt = [Cx, Cy](double r, double a) { return CQV_Point<double>{Cx + r * std::sin(a), Cy + r * std::cos(a)}; };

    int64_t turnDegrees = 0;
    // Zero, negative or non-finite turns give no points, and the path stays empty.
    if (N > 0 && std::isfinite(N)) {
        const double s = rMax / N;
        if (divergence == 1.0) {
            // Archimedean: even steps.
            for (double k = 1; k - 1 < N && points.size() < kSpiralMaxPoints; ++k) {
                // With 3 turns and a radius of 1080 units, s is 1 and the radii run from 0 to
                // 1079, one step short of the end point.
                const double r = (k - 1) * s;
                if (r + s >= rIn)
                    points.push_back(pointAt(r, a0 + (k - 1) * d));
            }
        } else {
            // Steps that grow or shrink as the spiral winds out.
            const double q = (divergence - 1.0) / ((turns + 1.0) * 1000000.0);
            double r = 0, step = s, a = a0;
            // Each step is longer or shorter than the one before by i times q, so the change
            // itself builds up. The floor of 0.0002 keeps the radius moving outward when q is
            // negative.
            int64_t i = 0;
            for (;;) {
                const CQV_Point<double> p = pointAt(r, a);
                const double next = r + step;
                step = std::max(0.0002, step + double(i) * q);
                // Keeps the last point before the inner radius as well, so the line begins at or
                // just inside it.
                if (next >= rIn)
                    points.push_back(p);
                ++i;
                a += d;
                // Tested after the point is stored, so the spiral ends with the first point beyond
                // rMax. The negated comparison also stops on a NaN radius, and the limit on i ends
                // a walk whose points are all skipped inside the inner radius.
                if (!(rMax >= r) || points.size() >= kSpiralMaxPoints || i >= int64_t(kSpiralMaxPoints) * 4)
                    break;
                r = next;
            }
            // Whole turns drop out: 1085 steps leave 5 degrees. Steps skipped inside the inner
            // radius count too, while the even-step branch leaves this at 0 and is not turned.
            turnDegrees = i % 360;
        }
    }
    // The spiral is turned by as many degrees as it has points, about its centre.
    const double ta = double(turnDegrees) * std::numbers::pi / 180.0;
    const double ca = std::cos(ta), sa = std::sin(ta);
    for (const CQV_Point<double>& p : points) {
        const double dx = p.x - Cx, dy = p.y - Cy;
        // In terms of pointAt this adds ta to the angle of each point and leaves its radius alone.
        list.LineTo(Cx + dx * ca + dy * sa, Cy - dx * sa + dy * ca);
    }
    list.EndPath(0);
    shape->SetRotationCenter(cx, cy);
    RefreshBounds(shape);
}

void CQV_MivoToolUI_ShapeSpiral::SmoothSpiral(CQV_MivoObjectShape* shape)
{
    CQV_MivoSubPath* first = shape->m_PathList.GetSubPath(0);
    if (!first)
        return;
    QV_CURVE_FITTER fitter;
    std::unique_ptr<CQV_MivoSubPath> fitted(Mivo_FitSubPath(fitter, first->m_Points, kSpiralFitTolerance));
    if (!fitted)
        return;
    // The polyline is emptied only once a fit exists, so a failed fit leaves it as drawn. The
    // points are cloned because the fitted path is destroyed on return.
    first->ClearPoints();
    for (const CQV_MivoPoint* p : fitted->m_Points)
        first->AppendPoint(p->Clone(true));
    RefreshBounds(shape);
}

void CQV_MivoToolUI_ShapeSpiral::PrepareShape(CQV_MivoObjectShape* shape, double x, double y)
{
    m_Centre[0] = m_End[0] = x;
    m_Centre[1] = m_End[1] = y;
    BuildSpiral(shape, x, y, x, y);
    shape->SaveTransform();
}

void CQV_MivoToolUI_ShapeSpiral::UpdateShape(CQV_MivoObjectShape* shape, double px, double py)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    m_Centre[0] = ts.m_StartX;
    m_Centre[1] = ts.m_StartY;
    m_End[0] = px;
    m_End[1] = py;
    BuildSpiral(shape, m_Centre[0], m_Centre[1], px, py);
}

void CQV_MivoToolUI_ShapeSpiral::FinishShape(CQV_MivoObjectShape* shape)
{
    // Done at release only; during the drag the raw polyline is shown, which BuildSpiral replaces
    // on every move.
    SmoothSpiral(shape);
    // A spiral is a line: the stroke half of the appearance, no fill.
    CQV_MivoAppearance::ApplyStrokeTo(Mivo_GetCurrentAppearance(), shape);
    shape->SetFillType(0);
}

void CQV_MivoToolUI_ShapeSpiral::OnOptionsChanged()
{
    CQV_MivoObjectShape* shape = GetLiveLastShape();
    if (!shape)
        return;
    // BuildSpiral brings back the one-point-per-degree polyline, so the smoothing done at release
    // has to be repeated after it.
    BuildSpiral(shape, m_Centre[0], m_Centre[1], m_End[0], m_End[1]);
    SmoothSpiral(shape);
    RefreshLastShape(shape);
}
