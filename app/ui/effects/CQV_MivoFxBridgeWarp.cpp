/*
 * Bends the selection between a top and a bottom curve, each an arc or a pair of straight arms
 * through the frame's corners and a middle point moved by an offset. Apply caches the bounds in
 * units, BuildGuides derives both curves and the width factor, and MapPoint then places each point
 * by where a vertical line crosses the two curves. The same guides are added to the result group
 * as an outline. The dialog edits the settings and, with sync on, has one offset computed from the
 * other so that the two arcs share a centre.
 */
#include "app/ui/effects/CQV_MivoFxBridgeWarp.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

// A missing curve becomes a horizontal line this far out either way.
constexpr double kBridgeWarpFarLine = 9999.0;
// The straight guides run this far from the middle point towards each corner.
constexpr double kBridgeWarpFarPoint = 1000.0;

} // namespace

bool CQV_MivoFxBridgeWarpSettings::SetTopOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_TopOffset = v;
    return true;
}

bool CQV_MivoFxBridgeWarpSettings::SetBottomOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_BottomOffset = v;
    return true;
}

bool CQV_MivoFxBridgeWarpSettings::SetWidth(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Width = v;
    return true;
}

bool CQV_MivoFxBridgeWarpSettings::SetHeight(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Height = v;
    return true;
}

// Intersects the perpendicular bisectors of the chords 1-2 and 2-3, whose slopes are ma and mb.
// For (0, 0), (4, -2), (8, 0) the slopes are -0.5 and 0.5, which gives the centre (4, 3) and the
// radius 5. The outputs are written only on success.
bool Mivo_CircleThroughPoints(double x1, double y1, double x2, double y2, double x3, double y3, double* pCx,
                              double* pCy, double* pRadius)
{
    const double ma = (y2 - y1) / (x2 - x1), mb = (y3 - y2) / (x3 - x2);
    // Equal slopes mean three points on one line, and a zero ma would be divided by below. Points
    // with the same x give a slope that is not finite.
    if (ma == mb || ma == 0 || !std::isfinite(ma) || !std::isfinite(mb))
        return false;
    const double cx = (ma * (x2 + x3) + ma * mb * (y3 - y1) - mb * (x1 + x2)) / (2 * (ma - mb));
    const double cy = (y1 + y2) / 2 - (cx - (x1 + x2) / 2) / ma;
    const double r = std::hypot(x2 - cx, y2 - cy);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return false;
    *pCx = cx;
    *pCy = cy;
    *pRadius = r;
    return true;
}

// Drops a perpendicular from the centre onto the line and steps half a chord either way, first
// back towards a. The line is endless: a and b only give its direction. For the line (0, 0) to (0,
// 10) and a circle at (3, 5) with radius 5, the foot is (0, 5), the distance 3 and the half chord
// 4, so the crossings are (0, 1) and (0, 9).
int Mivo_LineCircleIntersection(double ax, double ay, double bx, double by, double cx, double cy, double radius,
                                double out[4])
{
    const double len = std::hypot(bx - ax, by - ay);
    if (!(len > 0))
        return 0;
    const double ux = (bx - ax) / len, uy = (by - ay) / len;
    const double t = (cx - ax) * ux + (cy - ay) * uy;
    const double fx = ax + t * ux, fy = ay + t * uy;
    const double d = std::hypot(cx - fx, cy - fy);
    if (radius > d) {
        const double s = std::sqrt(radius * radius - d * d);
        out[0] = fx - s * ux;
        out[1] = fy - s * uy;
        out[2] = fx + s * ux;
        out[3] = fy + s * uy;
        return 2;
    }
    // A touching line fills only the first pair of out. A circle of radius 0, which BuildCurve
    // stores for a flat edge, never counts as touched.
    if (radius == d && radius != 0) {
        out[0] = fx;
        out[1] = fy;
        return 1;
    }
    return 0;
}

CQV_MivoFxBridgeWarp::CQV_MivoFxBridgeWarp() : m_Curve(this) {}

CQV_MivoFxBridgeWarp::~CQV_MivoFxBridgeWarp()
{
    delete m_pGuides;
}

unsigned long CQV_MivoFxBridgeWarp::GetRefusal() const
{
    // The guides divide by the width and the mapping by half the height.
    const double w = m_Bounds[2] - m_Bounds[0], h = m_Bounds[3] - m_Bounds[1];
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
        return 0;
    return QV_FX_TEXT_NO_WIDTH_OR_HEIGHT;
}

void CQV_MivoFxBridgeWarp::TakeFrame(double* pTopEdge, double* pBottomEdge) const
{
    const double U = Mivo_UnitsPerInch;
    // Half the extra height goes on each side, so the frame stays centred on the selection: bounds
    // from 2 to 4 inches with a height of 3 give edges at 1.5 and 4.5. A smaller height moves the
    // edges inwards.
    const double g = (m_Settings.m_Height - (m_Bounds[3] - m_Bounds[1])) * U / 2;
    *pTopEdge = m_Bounds[1] * U - g;
    *pBottomEdge = m_Bounds[3] * U + g;
}

bool CQV_MivoFxBridgeWarp::Apply()
{
    ClearResults();
    const double U = Mivo_UnitsPerInch;
    m_L = m_Bounds[0] * U;
    m_T = m_Bounds[1] * U;
    m_R = m_Bounds[2] * U;
    m_B = m_Bounds[3] * U;
    m_Cx = (m_L + m_R) / 2;
    m_Cy = (m_T + m_B) / 2;
    // Must come before ApplyCurve: MapPoint reads the circles, lines and width factor set here.
    BuildGuides();
    return ApplyCurve(m_Curve);
}

void CQV_MivoFxBridgeWarp::BuildCurve(double edge, double offset, double* circle, double* line)
{
    const double U = Mivo_UnitsPerInch;
    const double L = m_Bounds[0] * U, R = m_Bounds[2] * U;
    const double M = (R - L) / 2 + L;
    // A positive offset lifts the middle point, as y grows downwards. An offset of 0 puts all
    // three points on one line, so no circle is found and the flat edge below is used.
    const double x2 = M, y2 = edge - offset * U;
    double cx = 0, cy = 0, r = 0;
    if (Mivo_CircleThroughPoints(L, edge, x2, y2, R, edge, &cx, &cy, &r)) {
        circle[0] = cx;
        circle[1] = cy;
        circle[2] = r;
        // The line array is filled here only in straight mode, so after a change of mode the
        // guides have to be rebuilt before points are mapped.
        if (m_Settings.m_bStraight) {
            const CQV_Point<double> p2(x2, y2);
            CQV_Point<double> left, right;
            // The arms run on past the corners when these are nearer than the far point, so that
            // verticals outside the selection's width, as a width factor above 1 produces, can
            // still meet them.
            Mivo_PointAlongDirection(p2, CQV_Point<double>(L, edge), p2, left, kBridgeWarpFarPoint);
            Mivo_PointAlongDirection(p2, CQV_Point<double>(R, edge), p2, right, kBridgeWarpFarPoint);
            const double pts[6] = {left.x, left.y, x2, y2, right.x, right.y};
            for (int i = 0; i < 6; ++i)
                line[i] = pts[i];
            m_pGuides->MoveTo(0, left.x, left.y);
            m_pGuides->LineTo(x2, y2);
            m_pGuides->LineTo(right.x, right.y);
        } else {
            m_pGuides->AddCircle(CQV_Rect<double>(cx - r, cy - r, cx + r, cy + r));
        }
        return;
    }
    // With radius 0 the arc mode finds no crossing and falls back to the edge itself. The line
    // gets three points because EdgeCrossing expects two segments in straight mode.
    circle[0] = M;
    circle[1] = 0;
    circle[2] = 0;
    const double pts[6] = {-kBridgeWarpFarLine, edge, 0, edge, kBridgeWarpFarLine, edge};
    for (int i = 0; i < 6; ++i)
        line[i] = pts[i];
    m_pGuides->MoveTo(0, -kBridgeWarpFarLine, edge);
    m_pGuides->LineTo(kBridgeWarpFarLine, edge);
}

void CQV_MivoFxBridgeWarp::BuildGuides()
{
    delete m_pGuides;
    m_pGuides = new CQV_MivoPathList();
    // Result width over selection width: 6 inches from a selection of 4 gives 1.5. The selection's
    // width must not be 0, which GetRefusal checks.
    m_WidthFactor = m_Settings.m_Width / (m_Bounds[2] - m_Bounds[0]);
    double top = 0, bottom = 0;
    TakeFrame(&top, &bottom);
    BuildCurve(top, m_Settings.m_TopOffset, m_TopCircle, m_TopLine);
    BuildCurve(bottom, m_Settings.m_BottomOffset, m_BottomCircle, m_BottomLine);
    m_pGuides->EndPath(0);
    m_pGuides->RecomputeBounds();
}

double CQV_MivoFxBridgeWarp::EdgeCrossing(double x, double y0, double y1, const double* circle, const double* line,
                                          double offset, double fallback) const
{
    double ys[4];
    int n = 0;
    if (m_Settings.m_bStraight) {
        // A vertical through the middle point can meet both arms, but at the same height, so the
        // choice below makes no difference then.
        for (int s = 0; s < 2; ++s) {
            double px = 0, py = 0;
            if (Mivo_SegmentIntersection(px, py, x, y0, x, y1, line[2 * s], line[2 * s + 1], line[2 * s + 2],
                                         line[2 * s + 3]) == 1)
                ys[n++] = py;
        }
    } else {
        double pts[4];
        const int k = Mivo_LineCircleIntersection(x, y0, x, y1, circle[0], circle[1], circle[2], pts);
        for (int i = 0; i < k; ++i)
            ys[n++] = pts[2 * i + 1];
    }
    // The vertical misses the curve, for example beyond the side of the circle; the flat edge
    // stands in.
    if (n == 0)
        return fallback;
    double best = ys[0];
    // A vertical crosses a circle twice. A positive offset bulges upwards and needs the upper
    // crossing, any other the lower one: with the centre (4, 3) and radius 5, x = 4 crosses at -2
    // and 8, and a positive offset takes -2.
    for (int i = 1; i < n; ++i)
        best = offset > 0 ? std::min(best, ys[i]) : std::max(best, ys[i]);
    return best;
}

void CQV_MivoFxBridgeWarp::MapPoint(double x, double y, double& outX, double& outY)
{
    const double U = Mivo_UnitsPerInch;
    const double xp = m_WidthFactor == 1.0 ? x : m_WidthFactor * (x - m_Cx) + m_Cx;
    // Lengthened by two radii at each end because straight mode intersects segments; for a circle
    // only the direction counts.
    const double y0 = m_T - 2 * U * m_TopCircle[2], y1 = m_B + 2 * U * m_BottomCircle[2];
    double top = 0, bottom = 0;
    TakeFrame(&top, &bottom);
    const double G = EdgeCrossing(xp, y0, y1, m_TopCircle, m_TopLine, m_Settings.m_TopOffset, top);
    const double H = EdgeCrossing(xp, y0, y1, m_BottomCircle, m_BottomLine, m_Settings.m_BottomOffset, bottom);
    const double J = (G + H) / 2, h = (m_B - m_T) / 2;
    // The selection's top lands on G, its bottom on H and its middle halfway between. With bounds
    // 0 to 40, G = 10 and H = 50, y = 10 is half of h above the middle, so it becomes 30 + 0.5 *
    // (10 - 30) = 20.
    const double yp = y < m_Cy ? J + ((m_Cy - y) / h) * (G - J) : J + ((y - m_Cy) / h) * (H - J);
    // A point the curves cannot place stays where it is rather than become a non-number.
    if (!std::isfinite(xp) || !std::isfinite(yp)) {
        outX = x;
        outY = y;
        return;
    }
    outX = xp;
    outY = yp;
}

// Keeps the centre of the first arc and takes the radius that reaches the corners of the other
// edge. In inches, corners at x = 0 and 8 on edge 0 with offset 2 give the centre (4, 3); for an
// edge at 3 the radius is 4, the arc's top is at -1 and the offset is 4. The sign of the given
// offset decides between the top and bottom of the circle.
double CQV_MivoFxBridgeWarp::ConcentricOffset(double fromEdge, double fromOffset, double toEdge) const
{
    if (m_Settings.m_bStraight)
        return fromOffset;
    const double U = Mivo_UnitsPerInch;
    const double L = m_Bounds[0] * U, R = m_Bounds[2] * U, M = (R - L) / 2 + L;
    double cx = 0, cy = 0, r = 0;
    // No circle means a flat edge, whose counterpart is flat too.
    if (!Mivo_CircleThroughPoints(L, fromEdge, M, fromEdge - fromOffset * U, R, fromEdge, &cx, &cy, &r))
        return 0;
    const double rp = std::hypot(L - cx, toEdge - cy);
    return (toEdge - (fromOffset >= 0 ? cy - rp : cy + rp)) / U;
}

void CQV_MivoFxBridgeWarp::SyncBottomFromTop()
{
    double top = 0, bottom = 0;
    TakeFrame(&top, &bottom);
    m_Settings.m_BottomOffset = ConcentricOffset(top, m_Settings.m_TopOffset, bottom);
}

void CQV_MivoFxBridgeWarp::SyncTopFromBottom()
{
    double top = 0, bottom = 0;
    TakeFrame(&top, &bottom);
    m_Settings.m_TopOffset = ConcentricOffset(bottom, m_Settings.m_BottomOffset, top);
}

CQV_MivoObjectGroup* CQV_MivoFxBridgeWarp::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    // No guides exist before the first Apply. The effect keeps its list after this; BuildGuides or
    // the destructor frees it.
    if (m_pGuides) {
        auto* shape = new CQV_MivoObjectShape();
        shape->SetPathList(m_pGuides, 0);
        shape->m_PathList.UpdateBounds();
        shape->SetFillType(0);
        if (CQV_MivoStrokeList* styles = Mivo_FindStrokeList(nullptr))
            if (CQV_MivoStroke* dash = styles->GetAt(1))
                shape->SetLineStyle(dash, true);
        shape->RecomputeBounds();
        group->AddChild(shape);
        group->RecomputeBounds();
    }
    return group;
}

// ---- dialog

CQV_MivoFxDialog_BridgeWarp::CQV_MivoFxDialog_BridgeWarp(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 4;
}

bool CQV_MivoFxDialog_BridgeWarp::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("cStr"), &m_checkStraight);
    AttachControl(QV_FourCC("eTof"), &m_editTopYOffset);
    AttachControl(QV_FourCC("eBof"), &m_editBottomYOffset);
    AttachControl(QV_FourCC("eScx"), &m_editScaleWidth);
    AttachControl(QV_FourCC("eScy"), &m_editScaleHeight);
    AttachControl(QV_FourCC("cSyc"), &m_checkSyncOffsets);
    return true;
}

bool CQV_MivoFxDialog_BridgeWarp::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxBridgeWarp());
    // The offsets take a sign: a negative one lowers the middle, as the arrows allow.
    SetupEditBox(m_editTopYOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    SetupEditBox(m_editBottomYOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    SetupEditBox(m_editScaleWidth, QV_EDIT_FILTER_DECIMAL, -100, 100, 0.1);
    SetupEditBox(m_editScaleHeight, QV_EDIT_FILTER_DECIMAL, -100, 100, 0.1);
    return true;
}

void CQV_MivoFxDialog_BridgeWarp::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editTopYOffset, &m_editBottomYOffset, &m_editScaleWidth,
                                           &m_editScaleHeight})
        box->SetUnits(suffix, false);
}

void CQV_MivoFxDialog_BridgeWarp::ShowOffsets()
{
    ShowLength(m_editTopYOffset, Warp()->m_Settings.m_TopOffset, 2);
    ShowLength(m_editBottomYOffset, Warp()->m_Settings.m_BottomOffset, 2);
}

void CQV_MivoFxDialog_BridgeWarp::LoadFromSettings()
{
    SetUnits(GetDocumentUnits());
    CQV_MivoFxBridgeWarp* fx = Warp();
    CQV_MivoFxBridgeWarpSettings& s = fx->m_Settings;
    m_checkStraight.SetCheck(s.m_bStraight);
    m_checkSyncOffsets.SetCheck(s.m_bSync);
    // A new dialog starts with an unscaled result; a selection without width or
    // height keeps the defaults and is refused when previewed.
    s.SetWidth(fx->m_Bounds[2] - fx->m_Bounds[0]);
    s.SetHeight(fx->m_Bounds[3] - fx->m_Bounds[1]);
    ShowOffsets();
    ShowLength(m_editScaleWidth, s.m_Width, 2);
    ShowLength(m_editScaleHeight, s.m_Height, 2);
    if (g_bAutoPreview)
        UpdatePreview();
}

int CQV_MivoFxDialog_BridgeWarp::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    if (!m_pFx)
        return 0;
    CQV_MivoFxBridgeWarpSettings& s = Warp()->m_Settings;
    if (command == QV_FourCC("cStr")) {
        s.m_bStraight = m_checkStraight.GetCheck();
    } else if (command == QV_FourCC("cSyc")) {
        const bool on = m_checkSyncOffsets.GetCheck();
        // Only the change from off to on recomputes an offset, with the top one as the source.
        // Switching sync off leaves both offsets and the preview alone.
        const bool switchedOn = on && !s.m_bSync;
        s.SetSync(on);
        if (!switchedOn)
            return 1;
        Warp()->SyncBottomFromTop();
        ShowLength(m_editBottomYOffset, s.m_BottomOffset, 2);
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

bool CQV_MivoFxDialog_BridgeWarp::ReadBox(CQV_Control* pControl)
{
    CQV_MivoFxBridgeWarp* fx = Warp();
    CQV_MivoFxBridgeWarpSettings& s = fx->m_Settings;
    double v = 0;
    if (pControl == &m_editTopYOffset) {
        // The other offset follows only if the box was readable, the setter took the value and
        // sync is on. Otherwise the old offset stays, and the result is true in either case, so an
        // offset box never causes a refusal.
        if (ReadLength(m_editTopYOffset, &v) && s.SetTopOffset(v) && s.m_bSync)
            fx->SyncBottomFromTop();
        return true;
    }
    if (pControl == &m_editBottomYOffset) {
        if (ReadLength(m_editBottomYOffset, &v) && s.SetBottomOffset(v) && s.m_bSync)
            fx->SyncTopFromBottom();
        return true;
    }
    if (pControl == &m_editScaleWidth)
        return !ReadLength(m_editScaleWidth, &v) || s.SetWidth(v);
    if (pControl == &m_editScaleHeight)
        return !ReadLength(m_editScaleHeight, &v) || s.SetHeight(v);
    return false;
}

bool CQV_MivoFxDialog_BridgeWarp::SaveToSettings()
{
    if (!m_pFx)
        return false;
    CQV_MivoFxBridgeWarpSettings& s = Warp()->m_Settings;
    s.m_bStraight = m_checkStraight.GetCheck();
    // Set before the boxes are read, because ReadBox looks at the sync flag.
    s.SetSync(m_checkSyncOffsets.GetCheck());
    for (CQV_Control* box : {static_cast<CQV_Control*>(&m_editTopYOffset),
                             static_cast<CQV_Control*>(&m_editBottomYOffset),
                             static_cast<CQV_Control*>(&m_editScaleWidth),
                             static_cast<CQV_Control*>(&m_editScaleHeight)})
        if (!ReadBox(box))
            return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_BridgeWarp::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    CQV_MivoFxBridgeWarpSettings& s = Warp()->m_Settings;
    if (pControl == &m_editTopYOffset || pControl == &m_editBottomYOffset) {
        ReadBox(pControl);
        // Both boxes are refreshed, since sync may have changed the other offset and a value that
        // was not taken has to be replaced by the current one.
        ShowOffsets();
    } else if (pControl == &m_editScaleWidth || pControl == &m_editScaleHeight) {
        if (!ReadBox(pControl)) {
            const bool width = pControl == &m_editScaleWidth;
            // A refused size is replaced by the one still in force, and the edit still counts as
            // handled.
            ShowLength(width ? m_editScaleWidth : m_editScaleHeight, width ? s.m_Width : s.m_Height, 2);
        }
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}
