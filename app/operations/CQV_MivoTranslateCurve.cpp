/*
 * Redraws outlines through a point mapping, which the subclasses supply by overriding
 * TranslatePoint. TranslatePathList or TranslateObject stores the source bounds, derives the
 * centre and resets the running bounds before TranslatePath feeds the segments to MoveTo, LineTo
 * and CurveTo. Those split a segment until its pieces are short enough and pass the mapped points
 * to the Emit methods, which write to m_pResult. The walk depends on shared state: the current
 * source position, its last image and the split depth carry over from one call to the next. Bounds
 * are in inches while points and centre are in internal units, hence the many factors of
 * Mivo_UnitsPerInch.
 */
#include "app/operations/CQV_MivoTranslateCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/CQV_Matrix3D.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/operations/Mivo_WorkBudget.h"

namespace {

constexpr double kCurveDegToRad = 0.017453292519943295;

bool CurveFinite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

// Charges the points before they are made, so callers must return without emitting when this
// answers false. Without a budget nothing is counted and the answer is true.
bool CQV_MivoTranslateCurve::Spend(size_t points)
{
    if (!m_pBudget)
        return true;
    if (!m_pBudget->Made(points))
        return false;
    // The clock is read every thousand points or so.
    m_nSinceClock += points;
    if (m_nSinceClock < 1024)
        return true;
    m_nSinceClock = 0;
    return m_pBudget->InTime();
}

// Reads the state without charging anything, so loops and recursive splits can test it on entry
// and unwind quickly.
bool CQV_MivoTranslateCurve::Spent() const
{
    return m_pBudget && m_pBudget->Refused();
}

void CQV_MivoTranslateCurve::ResetBounds()
{
    // Starts with minimum above maximum, so the first value compared replaces both.
    m_BoundsMinX = 99999999;
    m_BoundsMaxX = -99999999;
    m_BoundsMinY = 99999999;
    m_BoundsMaxY = -99999999;
}

void CQV_MivoTranslateCurve::ExtendBounds(double x, double y)
{
    // The tests are independent rather than else-if, because the first point after a reset has to
    // set the minimum and the maximum alike.
    if (x < m_BoundsMinX)
        m_BoundsMinX = x;
    if (x > m_BoundsMaxX)
        m_BoundsMaxX = x;
    if (y < m_BoundsMinY)
        m_BoundsMinY = y;
    if (y > m_BoundsMaxY)
        m_BoundsMaxY = y;
}

void CQV_MivoTranslateCurve::WidenBySubPath(const CQV_MivoSubPath* sp)
{
    // These are the source sub-path's bounds, so the running box describes the outline before
    // mapping, not its image.
    const CQV_Rect<double>& b = sp->m_CurveBounds;
    if (b.left < m_BoundsMinX)
        m_BoundsMinX = b.left;
    if (b.right > m_BoundsMaxX)
        m_BoundsMaxX = b.right;
    if (b.top < m_BoundsMinY)
        m_BoundsMinY = b.top;
    if (b.bottom > m_BoundsMaxY)
        m_BoundsMaxY = b.bottom;
}

// Takes the middle of the source box and converts it from inches to units. A box from 1 to 3
// inches gives a centre at 2 inches, times Mivo_UnitsPerInch.
void CQV_MivoTranslateCurve::ComputeCentre()
{
    const double* b = m_SourceBounds;
    m_CentreX = (b[0] + (b[2] - b[0]) / 2) * Mivo_UnitsPerInch;
    m_CentreY = (b[1] + (b[3] - b[1]) / 2) * Mivo_UnitsPerInch;
}

CQV_MivoPathList* CQV_MivoTranslateCurve::TranslatePathList(const CQV_MivoPathList* list, const double* bounds)
{
    if (!list)
        return nullptr;
    // Null bounds become an empty box at the origin, which puts the centre at 0,0; mappings that
    // divide by the box size have to cope with that.
    for (int i = 0; i < 4; ++i)
        m_SourceBounds[i] = bounds ? bounds[i] : 0.0;
    // The centre must follow the copy of the bounds, since it is computed from them, and precede
    // the first TranslatePoint, which may read it.
    ComputeCentre();
    BeginTranslate();
    ResetBounds();
    auto* result = new CQV_MivoPathList();
    // A list kept by the curve (the extrude faces) stays the curve's.
    CQV_MivoPathList* kept = m_pResult;
    // The Emit methods write wherever m_pResult points, so it is redirected for the walk and put
    // back once EndTranslate has run.
    m_pResult = result;
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        if (Spent())
            break;
        TranslatePath(sp);
    }
    EndTranslate();
    m_pResult = kept;
    result->RecomputeBounds();
    return result;
}

CQV_MivoObjectShape* CQV_MivoTranslateCurve::TranslateObject(CQV_MivoObject* object, const double* bounds)
{
    if (!object)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        m_SourceBounds[i] = bounds ? bounds[i] : 0.0;
    // The qualified name bypasses virtual dispatch: the middle of the box is used here even for a
    // mapping that overrides ComputeCentre, as the arch does.
    CQV_MivoTranslateCurve::ComputeCentre();
    BeginTranslate();
    ResetBounds();
    auto* shape = new CQV_MivoObjectShape();
    CQV_MivoPathList* kept = m_pResult;
    // The shape's own list is filled in place, so the shape owns the result and nothing is copied
    // afterwards.
    m_pResult = &shape->m_PathList;
    if (CQV_MivoPathList* list = object->GetPathList(0xffff)) {
        // Copies the list of pointers, not the sub-paths, so the loop does not depend on the
        // source's vector staying unchanged.
        const std::vector<CQV_MivoSubPath*> subs = list->SubPaths();
        for (const CQV_MivoSubPath* sp : subs)
            TranslatePath(sp);
    }
    EndTranslate();
    m_pResult = kept;
    shape->m_PathList.RecomputeBounds();
    shape->OnPathsChanged();
    return shape;
}

// The base version does no work and reports success; a mapping that builds its own faces overrides
// it.
bool CQV_MivoTranslateCurve::TranslateObjectPaths(CQV_MivoObject*, const double*)
{
    return true;
}

void CQV_MivoTranslateCurve::TranslatePoint(double x, double y, double& outX, double& outY)
{
    outX = x;
    outY = y;
}

// Replays the stored points as drawing calls. A curve is stored as two control points followed by
// its end point, so A, c1, c2, B becomes MoveTo(A) and one CurveTo. A null sub-path is refused; an
// empty one still takes part in the bounds.
bool CQV_MivoTranslateCurve::TranslatePath(const CQV_MivoSubPath* sp)
{
    if (!sp)
        return false;
    const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
    if (!p.empty() && m_pResult) {
        m_pResult->BeginPath();
        size_t i = 0;
        // A figure has to start on a real point, so leading control points are passed over.
        while (i < p.size() && p[i]->IsControlPoint())
            ++i;
        if (i < p.size()) {
            MoveTo(p[i]->x, p[i]->y);
            for (++i; i < p.size() && !Spent();) {
                if (p[i]->IsControlPoint()) {
                    // A curve needs three entries. With A, c1, c2 and no end point, i is 1 and i +
                    // 2 equals the size of 3, so the tail is dropped instead of being read past
                    // the end.
                    if (i + 2 >= p.size())
                        break;
                    CurveTo(p[i]->x, p[i]->y, p[i + 1]->x, p[i + 1]->y, p[i + 2]->x, p[i + 2]->y);
                    i += 3;
                } else {
                    LineTo(p[i]->x, p[i]->y);
                    ++i;
                }
            }
        }
        m_pResult->EndPath(sp->IsClosed() ? 1 : 0);
    }
    WidenBySubPath(sp);
    return true;
}

void CQV_MivoTranslateCurve::MoveTo(double x, double y)
{
    m_StartX = m_CurrentX = x;
    m_StartY = m_CurrentY = y;
    // The image is stored because CurveToSplit measures its first piece from it.
    TranslatePoint(x, y, m_LastMappedX, m_LastMappedY);
    EmitMoveTo(m_LastMappedX, m_LastMappedY);
}

// Halves the line until a piece is shorter than the tolerance, measured in source space. At
// tolerance 2 a line of 10 units passes through 5 and 2.5 and ends as eight pieces of 1.25.
// Straight lines must be split because their image may be curved.
void CQV_MivoTranslateCurve::LineTo(double x, double y)
{
    if (Spent())
        return;
    const double d = Mivo_Distance(m_CurrentX, m_CurrentY, x, y);
    // The finite test ends the recursion at once for a non-number, for which the comparison with
    // the tolerance is never true.
    if (d < m_Tolerance || m_LineDepth >= kMaxSplitDepth || !std::isfinite(d)) {
        if (!Spend(1))
            return;
        TranslatePoint(x, y, m_LastMappedX, m_LastMappedY);
        m_CurrentX = x;
        m_CurrentY = y;
        EmitLineTo(m_LastMappedX, m_LastMappedY);
        return;
    }
    double mx = 0, my = 0;
    Mivo_MidPointXY(mx, my, m_CurrentX, m_CurrentY, x, y);
    ++m_LineDepth;
    // The first half must run first: it moves the current position to the midpoint, where the
    // second half starts.
    LineTo(mx, my);
    LineTo(x, y);
    --m_LineDepth;
}

void CQV_MivoTranslateCurve::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    // Depth travels as an argument here, whereas LineTo keeps its own in m_LineDepth.
    CurveToSplit(c1x, c1y, c2x, c2y, x, y, 0);
}

void CQV_MivoTranslateCurve::CurveToSplit(double c1x, double c1y, double c2x, double c2y, double x, double y,
                                          int depth)
{
    if (Spent())
        return;
    // Unlike LineTo, this measures in mapped space: the horizontal plus vertical distance between
    // the images of the piece's two ends. The end point is therefore mapped before the decision to
    // split, and again in deeper calls.
    double mx = 0, my = 0;
    TranslatePoint(x, y, mx, my);
    const double d = std::fabs(mx - m_LastMappedX) + std::fabs(my - m_LastMappedY);
    if (d < m_Tolerance || !m_SubdivideCurves || depth >= kMaxSplitDepth || !std::isfinite(d)) {
        // Three points are charged: two controls and the end.
        if (!Spend(3))
            return;
        double a1x = 0, a1y = 0, a2x = 0, a2y = 0;
        TranslatePoint(c1x, c1y, a1x, a1y);
        TranslatePoint(c2x, c2y, a2x, a2y);
        m_CurrentX = x;
        m_CurrentY = y;
        m_LastMappedX = mx;
        m_LastMappedY = my;
        EmitCurveTo(a1x, a1y, a2x, a2y, mx, my);
        return;
    }
    // Splits the cubic at its middle by repeated averaging. For x values 0, 0, 8, 8 the first half
    // gets 0, 0, 2, 4 and the second 4, 6, 8, 8, so both halves together trace the same curve.
    const double p0x = m_CurrentX, p0y = m_CurrentY;
    CurveToSplit((p0x + c1x) / 2, (p0y + c1y) / 2, (p0x + 2 * c1x + c2x) / 4, (p0y + 2 * c1y + c2y) / 4,
                 (p0x + 3 * c1x + 3 * c2x + x) / 8, (p0y + 3 * c1y + 3 * c2y + y) / 8, depth + 1);
    // By now the first half has set the current point and its image to the middle of the curve,
    // from which this half is measured.
    CurveToSplit((c1x + 2 * c2x + x) / 4, (c1y + 2 * c2y + y) / 4, (c2x + x) / 2, (c2y + y) / 2, x, y, depth + 1);
}

// A mapping without an image at a point (a division by zero) yields a non-number;
// such points are left out rather than handed to the path list.
void CQV_MivoTranslateCurve::EmitMoveTo(double x, double y)
{
    if (m_pResult && CurveFinite(x, y))
        m_pResult->MoveTo(2, x, y);
}

void CQV_MivoTranslateCurve::EmitLineTo(double x, double y)
{
    if (m_pResult && CurveFinite(x, y))
        m_pResult->LineTo(x, y);
}

void CQV_MivoTranslateCurve::EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    // A bad end point drops the piece. If just a control point is bad, a straight line keeps the
    // outline connected.
    if (!m_pResult || !CurveFinite(x, y))
        return;
    if (!CurveFinite(c1x, c1y) || !CurveFinite(c2x, c2y))
        m_pResult->LineTo(x, y);
    else if (m_pResult->GetBuilding())
        m_pResult->CurveTo(c1x, c1y, c2x, c2y, x, y);
    else
        m_pResult->MoveTo(2, x, y);
}

// ---- planar mappings

void CQV_MivoTranslateCurve_CastShadow::TranslatePoint(double x, double y, double& outX, double& outY)
{
    // CurveToSplit maps the end point before it tests this flag, so even the first curve is
    // emitted whole, with its control points projected directly. Lines are still split.
    m_SubdivideCurves = false;
    const double U = Mivo_UnitsPerInch;
    const double h = (m_SourceBounds[3] - m_SourceBounds[1]) * U;
    const double yb = m_SourceBounds[3] * U;
    const double lx = m_pLight ? m_pLight[0] : 2.0, ly = m_pLight ? m_pLight[1] : 2.0,
                 lz = m_pLight ? m_pLight[2] : 1.0;
    // The light is placed relative to the centre and raised by the height of the source. A
    // positive light height thus keeps it above the whole outline, and the ray to the ground is
    // never parallel to it.
    const double Lx = lx * U + m_CentreX, Ly = ly * U + h, Lz = -(lz * U);
    const double Qx = x, Qy = yb - y, Qz = 0.0;
    // Ground plane through (-100,0,-100), (100,0,-100), (100,0,100).
    const double Ax = -100, Ay = 0, Az = -100, Bx = 100, By = 0, Bz = -100, Cx = 100, Cy = 0, Cz = 100;
    const double ux = Cx - Ax, uy = Cy - Ay, uz = Cz - Az, vx = Bx - Ax, vy = By - Ay, vz = Bz - Az;
    const double Nx = uy * vz - uz * vy, Ny = uz * vx - ux * vz, Nz = ux * vy - uy * vx;
    // The three plane points all have y = 0, so the normal is vertical and t reduces to Ly / (Ly -
    // Qy). A point on the bottom edge has Qy = 0 and t = 1, meaning it lies on the ground already.
    const double t = -(Nx * (Lx - Bx) + Ny * (Ly - By) + Nz * (Lz - Bz)) /
                     (Nx * (Qx - Lx) + Ny * (Qy - Ly) + Nz * (Qz - Lz));
    const double Ix = Lx + t * (Qx - Lx), Iy = Ly + t * (Qy - Ly), Iz = Lz + t * (Qz - Lz);
    // F is 1.4 times the source height and sets how strongly depth shrinks the shadow in the two
    // divisions below.
    const double F = 0.9 * h + 0.5 * h;
    const double Y0 = yb + h;
    outX = (Ix - m_CentreX) * F / (Iz + F) + m_CentreX;
    outY = (Iy - Y0) * F / (Iz + F) + Y0;
}

void CQV_MivoTranslateCurve_Random::TranslatePoint(double x, double y, double& outX, double& outY)
{
    // An amount below 1 leaves nothing to draw from: the point stays.
    const double a = std::min(m_Amount, 1.0e9);
    // The cap of 1.0e9 above keeps this cast within int, and a non-number fails the comparison and
    // gives 0. Fractions are cut off: 7.9 acts as 7.
    const int n = a >= 1.0 ? static_cast<int>(a) : 0;
    if (n < 1) {
        outX = x;
        outY = y;
        return;
    }
    // Two separate statements fix the order of the draws, x before y. Repeatable results need
    // Restart before a walk and the same sequence of mapped points, since the draws are consumed
    // in order.
    const uint64_t r1 = m_Random();
    const uint64_t r2 = m_Random();
    // The offset runs from -3 to n - 4, so an amount of 7 gives -3 to 3 and other amounts are not
    // centred on zero.
    outX = x + static_cast<double>(r1 % static_cast<uint64_t>(n)) - 3;
    outY = y + static_cast<double>(r2 % static_cast<uint64_t>(n)) - 3;
}

namespace {

// The barrel and spherical formula; false where the source has no width or height.
bool CurveBarrel(const CQV_MivoTranslateCurve& c, int64_t strength, bool truncate, double x, double y, double& ox,
                 double& oy)
{
    const double U = Mivo_UnitsPerInch;
    const double W = (c.m_SourceBounds[2] - c.m_SourceBounds[0]) * U;
    const double H = (c.m_SourceBounds[3] - c.m_SourceBounds[1]) * U;
    if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H))
        return false;
    const double x0 = c.m_CentreX - W / 2, y0 = c.m_CentreY - H / 2;
    const double s = strength / 100.0;
    const double cl = std::clamp(s, -1.0, 1.0);
    const double nH = std::trunc(std::min(H, 2.0e9));
    // The largest shift, taken from the height for both axes. A height of 100 gives min(100, 52) -
    // 3 = 49.
    const double b = nH >= 1 ? std::min(nH, std::ceil(H / 2) + 2) - 3 : -2;
    const double A = cl * b;
    const double ex = x - x0, ey = y - y0;
    // The shift fades linearly from A at the left or top edge through 0 at the centre to -A at the
    // opposite edge.
    const double kx = (W / 2 - ex) / (W / 2) * A;
    const double ky = (H / 2 - ey) / (H / 2) * A;
    // With A = 49 and full positive strength, the middle of the left edge moves in by 49 and the
    // corners stay. At full negative strength this offset adds 49 back, so the middle of the edge
    // stays and the corners move in.
    const double offX = s < 0 ? -kx : 0.0, offY = s < 0 ? -ky : 0.0;
    double Y = std::sin(M_PI * ex / W) * ky + ey + offY;
    double X = std::sin(M_PI * ey / H) * kx + ex + offX;
    if (truncate) {
        // Whole units are counted from the box's corner, not from the page origin. The clamp
        // limits the value to the 32-bit range first.
        X = std::trunc(std::clamp(X, -2147483648.0, 2147483647.0));
        Y = std::trunc(std::clamp(Y, -2147483648.0, 2147483647.0));
    }
    ox = x0 + X;
    oy = y0 + Y;
    return true;
}

}  // namespace

// Falls back to the unchanged point when there is no owner or the source box has no area.
void CQV_MivoTranslateCurve_SphericalMap::TranslatePoint(double x, double y, double& outX, double& outY)
{
    if (!m_pOwner || !CurveBarrel(*this, m_pOwner->GetMappingStrength(), true, x, y, outX, outY)) {
        outX = x;
        outY = y;
    }
}

void CQV_MivoTranslateCurve_BarrelDistortion::TranslatePoint(double x, double y, double& outX, double& outY)
{
    if (!m_pOwner || !CurveBarrel(*this, m_pOwner->GetMappingStrength(), false, x, y, outX, outY)) {
        outX = x;
        outY = y;
    }
}

void CQV_MivoTranslateCurve_Arch::ComputeCentre()
{
    const double* b = m_SourceBounds;
    m_CentreX = (b[0] + (b[2] - b[0]) / 2) * Mivo_UnitsPerInch;
    // The arch is measured from the bottom edge, so the reference height is the bottom and not the
    // middle.
    m_CentreY = b[3] * Mivo_UnitsPerInch;
}

void CQV_MivoTranslateCurve_Arch::TranslatePoint(double x, double y, double& outX, double& outY)
{
    double rx = x - m_CentreX, ry = y - m_CentreY;
    if (m_pOwner)
        m_pOwner->MapPoint(rx, ry, rx, ry);
    outX = rx + m_CentreX;
    outY = ry + m_CentreY;
}

void CQV_MivoTranslateCurve_StarWars::TranslatePoint(double x, double y, double& outX, double& outY)
{
    // At the default -40 degrees and 3 inches, f is about -2.52 inches. A point one inch above the
    // centre is scaled by 2.52 / 3.52, about 0.72, and one an inch below by about 1.66. Where dy
    // equals -f the divisor is zero and the Emit methods leave the point out.
    const double f = std::tan(m_Angle * kCurveDegToRad) * m_Distance * Mivo_UnitsPerInch;
    const double dx = x - m_CentreX, dy = y - m_CentreY;
    outX = m_CentreX + dx * f / (f + dy);
    outY = m_CentreY + dy * f / (f + dy);
}

void CQV_MivoTranslateCurve_TunaCan::TranslatePoint(double x, double y, double& outX, double& outY)
{
    const double D = m_pOwner ? m_pOwner->GetTunaCanDiameter() * Mivo_UnitsPerInch : 0.0;
    if (!(D > 0) || !std::isfinite(D)) {
        outX = x;
        outY = y;
        return;
    }
    const double r = D / 2;
    const double k = std::sin(-m_pOwner->GetTunaCanAngle() * kCurveDegToRad) * r;
    // Treats the horizontal distance as length along the curved side. A point D / 2 from the
    // centre gets an angle of about 1 radian and lands about 0.84 r away. The vertical shift is
    // greatest at the centre, where the cosine is 1, and vanishes when the tilt is 0.
    const double theta = (x - m_CentreX) * 1.999990243152822 / D;
    outX = m_CentreX + std::sin(theta) * r;
    outY = y + std::cos(theta) * k;
}

void CQV_MivoTranslateCurve_Wrapper::TranslatePoint(double x, double y, double& outX, double& outY)
{
    if (!m_pOwner) {
        outX = x;
        outY = y;
        return;
    }
    const CQV_MivoFxWrapperLayout w = m_pOwner->GetWrapperLayout();
    const double U = Mivo_UnitsPerInch;
    const double a = (x - m_CentreX) * w.m_ScaleX, b = (y - m_CentreY) * w.m_ScaleY;
    // Without a sector angle the wall is flat: scaling and offset suffice, and the source centre
    // lands on the origin plus the offset.
    if (w.m_SectorAngle == 0.0) {
        outX = a + w.m_OffsetX * U;
        outY = b + w.m_OffsetY * U;
        return;
    }
    // The width runs along the circle through the middle of the wall, the height
    // along the radius, centred in the wall.
    const bool flip = w.m_BottomDiameter > w.m_TopDiameter;
    const double top = m_SourceBounds[1], bottom = m_SourceBounds[3];
    // Half the wall length left over by the artwork, which centres it along the radius.
    const double m = (w.m_SideLength - (bottom - top)) * 0.5 * U;
    const double r0 = flip ? (top - w.m_InnerRadius) * U - m : (bottom + w.m_InnerRadius) * U + m;
    const double s = flip ? -1.0 : 1.0;
    // Arc length divided by the middle radius gives the angle. The start angle points along the
    // vertical axis, and s turns the direction with the flip so that left and right are not
    // mirrored.
    const double phi = (flip ? 4.71238898038469 : -4.71238898038469) +
                       s * (w.m_OffsetX * U + a) / (U * (w.m_InnerRadius + w.m_SideLength / 2));
    // With unit scale, no offset, an inner radius of 1 inch and a 2.25 inch wall filled by the
    // artwork, the unflipped bottom edge gets -1 inch and the top edge -3.25. The sign puts the
    // artwork above the origin.
    const double rho = s * (m_CentreY + b - r0 + w.m_OffsetY * U);
    outX = rho * std::cos(phi);
    outY = rho * std::sin(phi);
}

void CQV_MivoTranslateCurve_BridgeWarp::TranslatePoint(double x, double y, double& outX, double& outY)
{
    // Set before the owner is asked, so a missing owner leaves the point unchanged. The owner
    // receives page coordinates, not ones relative to the centre.
    outX = x;
    outY = y;
    if (m_pOwner)
        m_pOwner->MapPoint(x, y, outX, outY);
}

void CQV_MivoTranslateCurve_Wave::TranslatePoint(double x, double y, double& outX, double& outY)
{
    const double U = Mivo_UnitsPerInch;
    outX = x;
    // At a frequency of 0.1 a point 2.5 inches along reaches 90 degrees and the full amplitude.
    // The phase depends on the absolute x, so moving the source changes its wave.
    outY = y + std::sin(x * (360.0 / U) * kCurveDegToRad * m_Frequency) * m_Amplitude * U;
}

void CQV_MivoTranslateCurve_Bulge::TranslatePoint(double x, double y, double& outX, double& outY)
{
    outX = x;
    outY = y;
    if (m_pOwner)
        m_pOwner->MapPoint(x, y, outX, outY);
}

// ---- 3-D rotations

namespace {

// Turns (x, y, z) about x, then y, then z (degrees).
void CurveRotate(double ax, double ay, double az, double& x, double& y, double& z)
{
    CQV_Matrix3D m;
    m.SetIdentity();
    m.Rotate(ax, ay, az);
    m.TransformPoint(x, y, z);
}

}  // namespace

void CQV_MivoTranslateCurve_Perspective::TranslatePoint(double x, double y, double& outX, double& outY)
{
    double px = x - m_CentreX, py = y - m_CentreY, pz = 0.0;
    CurveRotate(m_RotationX, m_RotationY, m_RotationZ, px, py, pz);
    // The turned depth is dropped, so this is a parallel projection: lines that were parallel stay
    // parallel.
    outX = m_CentreX + px;
    outY = m_CentreY + py;
}

void CQV_MivoTranslateCurve_3dRotate::TranslatePoint(double x, double y, double& outX, double& outY)
{
    double px = x - m_CentreX, py = y - m_CentreY, pz = 0.0;
    CurveRotate(m_RotationX, m_RotationY, m_RotationZ, px, py, pz);
    if (m_Perspective > 100)
        m_Perspective = 100;
    // Zero needs its own branch, because the formula below would still give a finite viewing
    // distance of 1.5 D.
    if (m_Perspective == 0) {
        outX = m_CentreX + px;
        outY = m_CentreY + py;
        return;
    }
    const double U = Mivo_UnitsPerInch;
    const double W = (m_SourceBounds[2] - m_SourceBounds[0]) * U, H = (m_SourceBounds[3] - m_SourceBounds[1]) * U;
    const double D = std::max(W, H);
    // The viewing distance shrinks as the percentage grows: D at 50 and 0.5 D at 100. At 50
    // percent a point turned to a depth of D is drawn at half its distance from the centre.
    const double r = (100 - m_Perspective) / 100 * D + 0.5 * D;
    // A point turned to z' = -r has no image: the quotient is not a number and the
    // engine leaves it out.
    outX = m_CentreX + px * r / (pz + r);
    outY = m_CentreY + py * r / (pz + r);
}
