/*
 * Keeps the outline of a cartridge shape as contours of points and places it on the mat. A point
 * has two coordinate pairs: emX/emY as built, read or copied, and x/y in pixels, which
 * TransformOutline derives from size, angle, skew, position and the drawing scale. Setters store a
 * value, count the change and run Update or a notification such as OnMoved. Hit tests, bounds and
 * ConvertToDocument read the placed values, so they depend on an earlier Update. Drawing scale,
 * default size, mat limits and view offset are shared by all objects, and the selection box reuses
 * the same placement.
 */
#include "app/files/machine/CQV_CricutObject.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_CricutXml_p.h"
#include "app/geometry/CQV_ConvexHull.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/graphics/CQV_GfxContext.h"

namespace {

// Radians in one degree, pi / 180; angles are kept in degrees and converted just before the sine
// and cosine.
constexpr double kDegree = 0.017453292519943295;

// The family's settings: one set for every object.
double g_MatXMin = 0.286, g_MatXMax = 1.0, g_MatYMin = 0.25, g_MatYMax = 1.0;
// Consulted by MoveTo for objects without a parent; SetX and SetY do not look at it.
bool g_ClampToMat = false;
// In pixels, unlike the mat limits, which are in inches. TransformOutline leaves it out of the
// placed points, so a function that wants view coordinates adds it itself.
double g_ViewOffsetX = 0.0, g_ViewOffsetY = 0.0;
// Counts changes across all objects, not per object. SetAngle also reads it to decide whether an
// unchanged angle may be ignored.
std::atomic<uint64_t> g_ChangeCount{0};

// Angles of 360 and more come back into the circle; smaller ones stay as they are.
double ReduceAngle(double a)
{
    // 370 becomes 10 and 360 becomes 0, while -30 stays -30. A NaN fails the comparison and comes
    // back unchanged.
    return a >= 360.0 ? std::fmod(a, 360.0) : a;
}

}  // namespace

// Works for any double: 2.9 gives 2 and -2.9 gives -2.
int64_t CQV_CricutObject::ToPixel(double v)
{
    // Truncated toward zero; NaN and values past the integers' range are held at the ends.
    if (!(v == v))
        return 0;
    // The bounds lie just inside the 64-bit range (about 9.22e18), so the cast is defined even for
    // infinities.
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

// ---- contours

CQV_CricutContour::~CQV_CricutContour()
{
    // The contour owns its points. Code that only lends points to a contour must empty m_Points
    // before the contour is destroyed.
    for (POINT_TYPE* p : m_Points)
        delete p;
}

// Takes ownership of the point. The contour's box is in em units and only grows here, so limits
// set beforehand, as ReadPath does, are widened and not replaced.
void CQV_CricutContour::Add(POINT_TYPE* point)
{
    m_Points.push_back(point);
    m_XMin = std::min(m_XMin, point->emX);
    m_XMax = std::max(m_XMax, point->emX);
    m_YMin = std::min(m_YMin, point->emY);
    m_YMax = std::max(m_YMax, point->emY);
}

// Even-odd test on the placed points, shifted by dx and dy: it counts the edges crossed to the
// right of the point. For a square from 0 to 10 and the point (5, 5), the edge at x = 0 does not
// count and the edge at x = 10 does, so one crossing means inside. An empty polygon contains
// nothing.
bool CQV_CricutPointInPolygon(const std::vector<POINT_TYPE*>& polygon, double x, double y, double dx, double dy)
{
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const double xi = polygon[i]->x + dx, yi = polygon[i]->y + dy;
        const double xj = polygon[j]->x + dx, yj = polygon[j]->y + dy;
        const double lo = std::min(yi, yj), hi = std::max(yi, yj);
        // The range is half open, so a corner shared by two edges is not counted twice on the way
        // through. A horizontal edge has lo == hi and is skipped here, which keeps the division
        // below from dividing by zero.
        if (y < lo || y >= hi)
            continue;
        const double cross = xi + (y - yi) * (xj - xi) / (yj - yi);
        if (x < cross)
            inside = !inside;
    }
    return inside;
}

// ---- the family's settings

double CQV_CricutObject::GetPixelsPerInch() { return CQV_CricutObject::s_DrawScale; }

// Zero, negative and NaN values are ignored. Only the shared scale changes: existing objects keep
// their m_EmScale and placed points until ResetScale or another recalculation reaches them.
void CQV_CricutObject::SetPixelsPerInch(double ppi)
{
    if (ppi > 0 && ppi != CQV_CricutObject::s_DrawScale) {
        CQV_CricutObject::s_DrawScale = ppi;
        NoteChange();
    }
}

float CQV_CricutObject::GetDefaultSize() { return CQV_CricutObject::s_DefaultSize; }

// Accepts sizes above 0.1 up to and including 12 and refuses NaN. True means the size is in force,
// also when it was already set and nothing is counted. Existing objects keep their size; the
// constructor gives the new one to later objects.
bool CQV_CricutObject::SetDefaultSize(float size)
{
    if (!(size > 0.1f && size <= 12.0f))
        return false;
    if (size != CQV_CricutObject::s_DefaultSize) {
        CQV_CricutObject::s_DefaultSize = size;
        NoteChange();
    }
    return true;
}

// The limits are in inches. Nothing is moved or counted here; they take effect at the next MoveTo
// or machine conversion.
void CQV_CricutObject::SetMatLimits(double xMin, double xMax, double yMin, double yMax)
{
    g_MatXMin = xMin;
    g_MatXMax = xMax;
    g_MatYMin = yMin;
    g_MatYMax = yMax;
}

void CQV_CricutObject::GetMatLimits(double& xMin, double& xMax, double& yMin, double& yMax)
{
    xMin = g_MatXMin;
    xMax = g_MatXMax;
    yMin = g_MatYMin;
    yMax = g_MatYMax;
}

void CQV_CricutObject::SetClampToMat(bool clamp) { g_ClampToMat = clamp; }

void CQV_CricutObject::SetViewOffset(int64_t x, int64_t y)
{
    g_ViewOffsetX = static_cast<double>(x);
    g_ViewOffsetY = static_cast<double>(y);
}

// With reset, reading and clearing are one atomic step, so a change counted in between is not
// lost.
uint64_t CQV_CricutObject::GetChangeCount(bool reset)
{
    return reset ? g_ChangeCount.exchange(0) : g_ChangeCount.load();
}

void CQV_CricutObject::ResetChangeCount() { g_ChangeCount = 0; }

void CQV_CricutObject::NoteChange() { ++g_ChangeCount; }

// Turns pixels into inches, holds them within the mat limits and converts at 404 units per inch
// with a shift of 202. With limits of 0.286 to 11.714, a pixel position of 2 inches gives 2 * 404
// + 202 = 1010.
int64_t CQV_CricutObject::ToMachineX(double px)
{
    return ToPixel(std::min(std::max(px / CQV_CricutObject::s_DrawScale, g_MatXMin), g_MatXMax) * 404.0 + 202.0);
}

// Same path as ToMachineX with another shift: 1 inch gives 404 - 88 = 316, and a position above a
// lower limit of 0.25 is held there and gives 101 - 88 = 13.
int64_t CQV_CricutObject::ToMachineY(double py)
{
    return ToPixel(std::min(std::max(py / CQV_CricutObject::s_DrawScale, g_MatYMin), g_MatYMax) * 404.0 - 88.0);
}

// ---- the object

CQV_CricutObject::CQV_CricutObject()
{
    // A new object starts square at the default size in force now; later changes of the default do
    // not reach it.
    m_Width = m_Height = CQV_CricutObject::s_DefaultSize;
}

CQV_CricutObject::~CQV_CricutObject()
{
    CQV_CricutObject::ClearContours();
    delete m_pSelectionBox;
}

void CQV_CricutObject::ClearContours()
{
    // The contour under construction may be loose, as after BeginContour, or already listed, as
    // after ReadPath. Only a loose one is deleted here; the loop below deletes the listed ones,
    // and doing both would free it twice.
    if (m_pCurrentContour && std::find(m_Contours.begin(), m_Contours.end(), m_pCurrentContour) == m_Contours.end())
        delete m_pCurrentContour;
    m_pCurrentContour = nullptr;
    m_pLastPoint = nullptr;
    for (CQV_CricutContour* c : m_Contours)
        delete c;
    m_Contours.clear();
    // The shadow is derived from the contours, so it goes with them.
    delete m_pShadow;
    m_pShadow = nullptr;
}

// The copy gets the contours, the em size and the reference size. Position, size, angles and style
// stay at a new object's values; CopyAttributesFrom carries those over. The caller receives a
// newly allocated object.
CQV_CricutObject* CQV_CricutObject::Clone(bool)
{
    auto* copy = new CQV_CricutObject;
    copy->CopyContours(*this);
    copy->m_EmWidth = m_EmWidth;
    copy->m_EmHeight = m_EmHeight;
    copy->m_ReferenceWidth = m_ReferenceWidth;
    copy->m_ReferenceHeight = m_ReferenceHeight;
    copy->Update();
    return copy;
}

// Takes over another object's outline and fits this object to its proportions, using the default
// size and the current drawing scale.
void CQV_CricutObject::CopyOutlineFrom(const CQV_CricutObject& other)
{
    m_Library = other.m_Library;
    m_Name = other.m_Name;
    CopyContours(other);
    m_EmWidth = other.m_EmWidth;
    m_EmHeight = other.m_EmHeight;
    // The aspect height is fixed at 1, so the em height maps to the object's height and the width
    // follows the proportions. An em box of 512 x 1024 gives an aspect width of 0.5 and half the
    // default size as width. An em size that is not positive leaves aspect, width and scale as
    // they were.
    if (m_EmWidth > 0 && m_EmHeight > 0) {
        m_AspectWidth = m_EmWidth / m_EmHeight;
        m_AspectHeight = 1.0;
        m_Width = CQV_CricutObject::s_DefaultSize * m_AspectWidth;
        m_EmScale = CQV_CricutObject::s_DrawScale / m_EmHeight;
    }
    // The size just reached becomes the ratio that SetWidth and SetHeight keep while the aspect
    // ratio is locked.
    m_ReferenceWidth = m_Width;
    m_ReferenceHeight = m_Height;
    Update();
}

// With the aspect ratio locked, each size call rewrites the other dimension from this object's own
// reference, so the height, copied last, decides when the two ratios differ.
void CQV_CricutObject::CopyAttributesFrom(const CQV_CricutObject& other)
{
    SetWidth(other.GetWidth());
    SetHeight(other.GetHeight());
    // Copied before the angle because SetAngle overwrites the skew while this flag is zero.
    // SetSkew follows SetAngle so that the other object's skew is what remains.
    m_SkewIndependent = other.m_SkewIndependent;
    if (!m_SkewIndependent)
        SetSkew(m_Angle);
    SetAngle(other.m_Angle);
    SetSkew(other.m_Skew);
    SetX(other.m_X);
    SetY(other.m_Y);
    SetStyle(other.m_Style);
    SetShadowSize(other.m_ShadowSize);
    SetWeld(other.m_Weld);
}

// Sums the positions of all ancestors in inches, without the object's own position, which the
// placed points already contain. The walk ends at an object without a parent, so the parent chain
// must not form a loop.
void CQV_CricutObject::GetAncestorOffset(double& x, double& y) const
{
    x = y = 0.0;
    for (const CQV_CricutObject* a = m_pParent; a; a = a->m_pParent) {
        x += a->m_X;
        y += a->m_Y;
    }
}

// Both blackout styles fill the holes by leaving interior contours out. This relies on the kinds
// read from the file or set by ClassifyContours.
bool CQV_CricutObject::SkipsContour(const CQV_CricutContour& contour) const
{
    return (m_Style == STYLE_BLACKOUT || m_Style == STYLE_SHADOW_BLACKOUT) &&
           contour.m_Kind == CQV_CricutContour::CONTOUR_INTERIOR;
}

// Builds one shape from the displayed contours, which are the shadow's in the shadow styles, and
// hands it to the target. The placed points are relative to the parent, so ancestor and view
// offsets are added here. The shape is added even when every contour was skipped.
void CQV_CricutObject::ConvertToDocument(CQV_MivoObject* target, uint64_t tag)
{
    m_Tag = tag;
    auto* shape = new CQV_MivoObjectShape;
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    const double ox = ax * CQV_CricutObject::s_DrawScale + g_ViewOffsetX;
    const double oy = ay * CQV_CricutObject::s_DrawScale + g_ViewOffsetY;
    CQV_MivoPathList& list = shape->m_PathList;
    for (const CQV_CricutContour* contour : GetDisplayContours()) {
        const std::vector<POINT_TYPE*>& pts = contour->m_Points;
        if (pts.empty() || SkipsContour(*contour))
            continue;
        // A point past a float's range (a damaged file) would put infinities on the mat.
        if (std::any_of(pts.begin(), pts.end(), [](const POINT_TYPE* p) {
                return !std::isfinite(p->x) || !std::isfinite(p->y);
            }))
            continue;
        list.MoveToPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, std::trunc(pts[0]->x + ox),
                                           std::trunc(pts[0]->y + oy)),
                         2);
        const size_t n = pts.size();
        size_t i = 0;
        // The kind of a segment's first point tells what the segment is, and its last point starts
        // the next one. A line therefore advances by one point and a curve by three: four points
        // of a single curve are used at i = 0, then i = 3 leaves one point and the loop ends. A
        // step of three needs four remaining points, so i cannot pass n and the unsigned
        // difference cannot wrap.
        while (n - i > 1) {
            const POINT_TYPE* p = pts[i];
            if (p->kind == POINT_TYPE::LINE_POINT) {
                list.LineTo(pts[i + 1]->x + ox, pts[i + 1]->y + oy);
                i += 1;
            } else if (n - i >= 4) {
                list.CurveTo(pts[i + 1]->x + ox, pts[i + 1]->y + oy, pts[i + 2]->x + ox, pts[i + 2]->y + oy,
                             pts[i + 3]->x + ox, pts[i + 3]->y + oy);
                i += 3;
            } else {
                // A curve cut short by a damaged file ends with a line to its last point.
                list.LineTo(pts[n - 1]->x + ox, pts[n - 1]->y + oy);
                break;
            }
        }
        list.EndPath(1);
    }
    target->AddChild(shape);
}

void CQV_CricutObject::GetPosition(double& x, double& y) const
{
    x = m_X;
    y = m_Y;
}

// Moves the object after holding the target within its surroundings: the parent's area for a
// child, the mat for a free object if clamping is on. The comparison with the old position uses
// the held values, so pushing against a limit counts no change.
void CQV_CricutObject::MoveTo(double x, double y)
{
    if (m_pParent) {
        const double pw = m_pParent->GetWidth(), ph = m_pParent->GetHeight();
        // Keeps the child's horizontal centre within the parent's width: with a parent 4 wide and
        // a child 2 wide, x may run from -1 to 3. The std::max keeps the upper bound from falling
        // below the lower one, which std::clamp requires.
        x = std::clamp(x, -m_Width / 2, std::max(-m_Width / 2, pw - m_Width / 2));
        const double yHi = ph - m_Height / 2;
        // The vertical range is symmetric: a parent 4 high and a child 2 high give -3 to 3. A
        // child more than twice as high as the parent makes yHi negative, so min and max put the
        // two bounds in order.
        y = std::clamp(y, std::min(-yHi, yHi), std::max(-yHi, yHi));
    } else if (g_ClampToMat) {
        if (x < g_MatXMin)
            x = g_MatXMin;
        // The right edge is tested after the left one and therefore wins for an object wider than
        // the mat: with limits 0.286 to 11.714 and a width of 12, x becomes -0.286. The vertical
        // tests below work the same way.
        if (x + m_Width > g_MatXMax)
            x = g_MatXMax - m_Width;
        if (y < g_MatYMin)
            y = g_MatYMin;
        if (y + m_Height > g_MatYMax)
            y = g_MatYMax - m_Height;
    }
    if (x == m_X && y == m_Y)
        return;
    m_X = x;
    m_Y = y;
    NoteChange();
    OnMoved();
}

// Returns false for zero, negative and NaN widths, and true for a width that is already set,
// without counting a change.
bool CQV_CricutObject::SetWidth(double w)
{
    if (!(w > 0))
        return false;
    if (w == m_Width)
        return true;
    m_Width = w;
    NoteChange();
    // The other dimension is written directly instead of through SetHeight, so one call counts one
    // change and places the outline once. A reference of 2 x 1 and a new width of 4 give a height
    // of 2. A selection box is exempt and takes both dimensions freely.
    if (m_KeepAspectRatio && m_Kind != KIND_SELECTION_BOX && m_ReferenceWidth > 0)
        m_Height = m_ReferenceHeight / m_ReferenceWidth * w;
    Update();
    return true;
}

// The mirror of SetWidth: here the height leads and a locked ratio sets the width.
bool CQV_CricutObject::SetHeight(double h)
{
    if (!(h > 0))
        return false;
    if (h == m_Height)
        return true;
    m_Height = h;
    NoteChange();
    if (m_KeepAspectRatio && m_Kind != KIND_SELECTION_BOX && m_ReferenceHeight > 0)
        m_Width = m_ReferenceWidth / m_ReferenceHeight * h;
    Update();
    return true;
}

void CQV_CricutObject::GetSize(double& w, double& h) const
{
    w = GetWidth();
    h = GetHeight();
}

// Sets both dimensions as given, without applying the aspect ratio lock, and reports through
// OnResized instead of placing the outline directly.
void CQV_CricutObject::SetSize(double w, double h)
{
    // A size that is not positive is refused, as by SetWidth and SetHeight.
    if (!(w > 0))
        w = m_Width;
    if (!(h > 0))
        h = m_Height;
    if (w == m_Width && h == m_Height)
        return;
    m_Width = w;
    m_Height = h;
    NoteChange();
    OnResized();
}

// A change that would leave no positive width is refused as a whole, not cut down. A change of
// zero is not counted but still reaches OnResized. The aspect ratio lock is not applied.
void CQV_CricutObject::GrowWidth(double d)
{
    if (!(m_Width + d > 0))
        return;
    if (d != 0)
        NoteChange();
    m_Width += d;
    OnResized();
}

void CQV_CricutObject::GrowHeight(double d)
{
    if (!(m_Height + d > 0))
        return;
    if (d != 0)
        NoteChange();
    m_Height += d;
    OnResized();
}

// View coordinates: includes the view offset and the direct parent's position, but no higher
// ancestors. GetAbsolutePixelRect does the reverse, with the whole chain and no view offset.
void CQV_CricutObject::GetPixelRect(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const
{
    const double px = m_pParent ? m_pParent->m_X * CQV_CricutObject::s_DrawScale : 0.0;
    const double py = m_pParent ? m_pParent->m_Y * CQV_CricutObject::s_DrawScale : 0.0;
    const double l = m_X * CQV_CricutObject::s_DrawScale + g_ViewOffsetX + px;
    const double t = m_Y * CQV_CricutObject::s_DrawScale + g_ViewOffsetY + py;
    left = ToPixel(l);
    top = ToPixel(t);
    // The far edges are truncated from the exact sum, not from the truncated corner. A left edge
    // at 10.6 with a width of 20.6 gives 10 and 31, one pixel more than the truncated width.
    right = ToPixel(l + GetWidth() * CQV_CricutObject::s_DrawScale);
    bottom = ToPixel(t + GetHeight() * CQV_CricutObject::s_DrawScale);
}

void CQV_CricutObject::GetAbsolutePixelRect(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const
{
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    const double l = (m_X + ax) * CQV_CricutObject::s_DrawScale, t = (m_Y + ay) * CQV_CricutObject::s_DrawScale;
    left = ToPixel(l);
    top = ToPixel(t);
    right = ToPixel(l + GetWidth() * CQV_CricutObject::s_DrawScale);
    bottom = ToPixel(t + GetHeight() * CQV_CricutObject::s_DrawScale);
}

// Returns the box left by the last placement, without ancestor or view offsets.
void CQV_CricutObject::GetOutlineBounds(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    xMin = m_XMin;
    yMin = m_YMin;
    xMax = m_XMax;
    yMax = m_YMax;
}

// Widens the caller's box, so the caller must set starting values and can pass one box through
// several objects. It uses the object's own contours, not the shadow's, and adds the ancestors'
// offset.
void CQV_CricutObject::ExtendPixelBounds(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    ax *= CQV_CricutObject::s_DrawScale;
    ay *= CQV_CricutObject::s_DrawScale;
    for (const CQV_CricutContour* c : m_Contours)
        for (const POINT_TYPE* p : c->m_Points) {
            xMin = std::min(xMin, p->x + ax);
            xMax = std::max(xMax, p->x + ax);
            yMin = std::min(yMin, p->y + ay);
            yMax = std::max(yMax, p->y + ay);
        }
}

// Tests the bounding box only, so a click in a hole or an empty corner also hits. The selection
// box replaces this with a test of its frame.
CQV_CricutObject* CQV_CricutObject::HitTest(double x, double y) { return ContainsPoint(x, y) ? this : nullptr; }

bool CQV_CricutObject::ContainsPixel(double x, double y) { return ContainsPoint(x, y); }

void CQV_CricutObject::SetAngle(double a)
{
    a = ReduceAngle(a);
    // The skew follows the angle unless it is independent; equal values give a plain rotation. It
    // is written directly, so the change is counted and reported once, together with the angle.
    if (!m_SkewIndependent)
        m_Skew = a;
    // While changes are pending in the shared count, even an unchanged angle is counted and
    // reported through OnRotated.
    if (a == m_Angle && GetChangeCount(false) == 0)
        return;
    m_Angle = a;
    NoteChange();
    OnRotated();
}

void CQV_CricutObject::SetSkew(double s)
{
    s = ReduceAngle(s);
    if (s == m_Skew)
        return;
    m_Skew = s;
    NoteChange();
    OnRotated();
}

void CQV_CricutObject::SetFlip(bool f)
{
    if (f == m_Flip)
        return;
    m_Flip = f;
    NoteChange();
    OnFlipChanged(f);
}

void CQV_CricutObject::SetWeld(bool w)
{
    if (w != m_Weld)
        NoteChange();
    m_Weld = w;
}

uint32_t CQV_CricutObject::GetStyle() { return m_Style; }

// Once the style is STYLE_MIXED, this setter no longer changes it. Setting the current style again
// is not counted, but it still builds, classifies and places everything; SetShadowSize relies on
// that.
void CQV_CricutObject::SetStyle(uint32_t s)
{
    if (m_Style == STYLE_MIXED)
        return;
    if (s != m_Style)
        NoteChange();
    m_Style = s;
    if (s == STYLE_SHADOW) {
        BuildShadow();
    } else if (s == STYLE_SHADOW_BLACKOUT) {
        // The shadow must exist before it is classified, because ClassifyContours(true) works on
        // the shadow's contours. The Update at the end then places whichever contours the new
        // style displays.
        BuildShadow();
        ClassifyContours(true);
    } else if (s == STYLE_BLACKOUT) {
        ClassifyContours(false);
    }
    Update();
}

void CQV_CricutObject::SetShadowSize(double v)
{
    // The size is held between 0 and 10; a NaN fails the comparison and becomes 0.
    v = v >= 0 ? std::min(v, 10.0) : 0.0;
    if (v == m_ShadowSize)
        return;
    m_ShadowSize = v;
    NoteChange();
    // The old shadow was made for the old size, so it is dropped even when the current style does
    // not show one.
    delete m_pShadow;
    m_pShadow = nullptr;
    if (m_Style == STYLE_SHADOW) {
        BuildShadow();
    } else if (m_Style == STYLE_SHADOW_BLACKOUT) {
        BuildShadow();
        ClassifyContours(true);
    }
    SetStyle(m_Style);
}

// The base class has nothing of its own to read or write and reports success.
bool CQV_CricutObject::ReadXml(const CQV_XmlNodeHandle&) { return true; }

bool CQV_CricutObject::WriteXml(CQV_XmlWriter&) { return true; }

// Places the outline with the em origin as pivot, then lets the selection box place itself. It
// must run after a change to the outline, size, angles, position or scale, or the pixel
// coordinates stay old.
void CQV_CricutObject::Update()
{
    TransformOutline(0, 0);
    if (m_pSelectionBox)
        m_pSelectionBox->Update();
}

// Computes the pixel coordinates of the displayed contours from the em coordinates, starting
// afresh each time, so repeated calls do not add up rounding errors.
void CQV_CricutObject::TransformOutline(double pivotX, double pivotY)
{
    m_XMax = 0;
    // The box starts inverted, so the first points set it.
    m_XMin = 9999;
    m_YMax = 0;
    m_YMin = 9999;
    // Pixels per em unit. With an aspect of 1, a height of 2 and an m_EmScale of drawing scale /
    // 1024, a point at em 1024 lands 2 inches from the origin.
    const double sx = m_Width / m_AspectWidth * m_EmScale;
    const double sy = m_Height / m_AspectHeight * m_EmScale;
    // The angle turns the x row and the skew turns the y row. Equal values give a true rotation;
    // different values shear the outline.
    const double ca = std::cos(m_Angle * kDegree), sa = std::sin(m_Angle * kDegree);
    const double cs = std::cos(m_Skew * kDegree), ss = std::sin(m_Skew * kDegree);
    const double tx = m_X * CQV_CricutObject::s_DrawScale, ty = m_Y * CQV_CricutObject::s_DrawScale;
    std::vector<CQV_CricutContour*>& contours =
        const_cast<std::vector<CQV_CricutContour*>&>(GetDisplayContours());
    for (CQV_CricutContour* c : contours)
        for (POINT_TYPE* p : c->m_Points) {
            const double dx = p->emX - pivotX, dy = p->emY - pivotY;
            // The pivot is taken off before turning and added back scaled, so it stays where the
            // unrotated outline would have it. The position is added in pixels.
            p->x = static_cast<float>(sx * dx * ca - sy * dy * sa + tx + sx * pivotX);
            p->y = static_cast<float>(sx * dx * ss + sy * dy * cs + ty + sy * pivotY);
            ExtendBounds(p->x, p->y);
        }
    // Comes last because it turns points that are already placed relative to the parent.
    ApplyParentRotation(contours);
}

// Turns the points about the centre of the direct parent, measured from the parent's own origin;
// the parent's position is added later by those who read the points. It works in place, so the
// points must be freshly placed, or the turn is applied twice.
void CQV_CricutObject::ApplyParentRotation(std::vector<CQV_CricutContour*>& contours)
{
    if (!m_pParent)
        return;
    const double pa = m_pParent->m_Angle * kDegree, ps = m_pParent->m_Skew * kDegree;
    const double ca = std::cos(pa), sa = std::sin(pa), cs = std::cos(ps), ss = std::sin(ps);
    const double cx = m_pParent->GetWidth() * CQV_CricutObject::s_DrawScale / 2;
    const double cy = m_pParent->GetHeight() * CQV_CricutObject::s_DrawScale / 2;
    for (CQV_CricutContour* c : contours)
        for (POINT_TYPE* p : c->m_Points) {
            const double dx = p->x - cx, dy = p->y - cy;
            p->x = static_cast<float>(dx * ca - dy * sa + cx);
            p->y = static_cast<float>(dx * ss + dy * cs + cy);
        }
}

// The parent is only referred to, not owned. The box gets the same parent so that both share their
// offsets and rotation. Nothing is placed here.
void CQV_CricutObject::SetParent(CQV_CricutObject* parent)
{
    m_pParent = parent;
    if (m_pSelectionBox)
        m_pSelectionBox->SetParent(parent);
}

// Both em scales are renewed before Update, because the placement multiplies by them.
void CQV_CricutObject::ResetScale()
{
    ResetEmScale();
    if (m_pSelectionBox)
        m_pSelectionBox->ResetEmScale();
    Update();
}

// Appends this object to the list if its convex hull leaves the area, which is given in inches.
// The list is not emptied first, so one list can collect several objects. A welded object is
// passed over and keeps its earlier m_OutOfArea.
void CQV_CricutObject::CheckCuttingArea(std::vector<CQV_CricutObject*>& list, double xMin, double xMax, double yMin,
                                        double yMax)
{
    if (m_Weld)
        return;
    CQV_ConvexHull hull;
    hull.Clear();
    int64_t count = 0;
    for (const CQV_CricutContour* c : m_Contours)
        for (const POINT_TYPE* p : c->m_Points) {
            // The hull takes 32-bit integers, so coordinates beyond that range are held at its
            // ends.
            const auto clampInt = [](float v) {
                return static_cast<int32_t>(std::clamp(ToPixel(v), int64_t{INT32_MIN}, int64_t{INT32_MAX}));
            };
            hull.AddPoint(clampInt(p->x), clampInt(p->y));
            ++count;
        }
    // Fewer than three points enclose no area, so the object counts as inside.
    if (count < 3) {
        m_OutOfArea = false;
        return;
    }
    hull.SplitPoints();
    hull.BuildChains();
    hull.CollectHull();
    double hx0 = 999999, hx1 = 0, hy0 = 999999, hy1 = 0;
    for (const CQV_HullPoint& p : hull.m_Result) {
        hx0 = std::min<double>(hx0, p.x);
        hx1 = std::max<double>(hx1, p.x);
        hy0 = std::min<double>(hy0, p.y);
        hy1 = std::max<double>(hy1, p.y);
    }
    m_HullXMin = hx0;
    m_HullXMax = hx1;
    m_HullYMin = hy0;
    m_HullYMax = hy1;
    const double ppi = CQV_CricutObject::s_DrawScale;
    m_OutOfArea = hy0 < yMin * ppi || hy1 > yMax * ppi || hx0 < xMin * ppi || hx1 > xMax * ppi;
    if (m_OutOfArea)
        list.push_back(this);
}

// Writes the fields directly, without the setters, so nothing is counted, built or placed here. A
// missing attribute or an unknown style name leaves the field as it was.
void CQV_CricutObject::ReadCommonAttributes(const CQV_XmlNodeHandle& e)
{
    cricut_xml::ReadBool(e, "keep_aspect_ratio", m_KeepAspectRatio);
    std::string style;
    if (mivo_vesk::GetAttr(e, "style", style)) {
        const int s = cricut_xml::StyleOfName(style);
        if (s >= 0)
            m_Style = static_cast<uint32_t>(s);
    }
    // Clamped as SetShadowSize clamps: a huge size read from a file made the offset run away.
    double size = m_ShadowSize;
    if (cricut_xml::ReadDouble(e, "shadow_size", size))
        m_ShadowSize = std::clamp(size, 0.0, 10.0);
    cricut_xml::ReadBool(e, "weld", m_Weld);
}

// Writes more than ReadCommonAttributes reads: position, size, slant, angles and flip are not
// taken up there.
void CQV_CricutObject::WriteCommonAttributes(CQV_XmlWriter& w)
{
    using namespace cricut_xml;
    AttrNumber(w, "x", m_X);
    AttrNumber(w, "y", m_Y);
    AttrNumber(w, "w", GetWidth());
    AttrNumber(w, "h", GetHeight());
    AttrNumber(w, "slant", m_Slant);
    AttrNumber(w, "angle", m_Angle);
    AttrNumber(w, "skew", m_Skew);
    mivo_vesk::AttrBool(w, "flip", m_Flip);
    mivo_vesk::AttrBool(w, "weld", m_Weld);
    mivo_vesk::AttrBool(w, "keep_aspect_ratio", m_KeepAspectRatio);
    mivo_vesk::AttrText(w, "style", StyleName(m_Style));
    AttrNumber(w, "shadow_size", m_ShadowSize);
}

// Marks contours lying within another one as interior, judged by their em boxes and not by their
// exact shapes. Kinds already known are kept, except for a lone contour.
void CQV_CricutObject::ClassifyContours(bool useShadow)
{
    // Each pair of contours is compared: beyond this many a damaged file would hold the
    // load for hours, and the kinds stay as read.
    constexpr size_t kMaxClassified = 20000;
    if (GetPointCount() == 0)
        return;
    std::vector<CQV_CricutContour*>* list = &m_Contours;
    if (useShadow) {
        // BuildShadow may leave no shadow; then there is nothing to classify.
        if (!m_pShadow)
            BuildShadow();
        if (!m_pShadow)
            return;
        list = &m_pShadow->m_Contours;
    }
    if (list->size() == 1) {
        // A lone contour is exterior whatever the file said, so a blackout style cannot leave out
        // the whole object.
        list->front()->m_Kind = CQV_CricutContour::CONTOUR_EXTERIOR;
        return;
    }
    if (list->size() > kMaxClassified)
        return;
    for (CQV_CricutContour* a : *list) {
        if (a->m_Kind != CQV_CricutContour::CONTOUR_UNCLASSIFIED)
            continue;
        for (CQV_CricutContour* b : *list) {
            if (b == a || b->m_Kind != CQV_CricutContour::CONTOUR_UNCLASSIFIED)
                continue;
            // An outer box of 0 to 100 marks a box of 20 to 40 as interior and itself stays
            // unclassified, which SkipsContour still lets through. Of two equal boxes, the one
            // earlier in the list marks the later. A contour marked interior is no longer used as
            // a container.
            if (a->m_XMin <= b->m_XMin && b->m_XMax <= a->m_XMax && a->m_YMin <= b->m_YMin && b->m_YMax <= a->m_YMax)
                b->m_Kind = CQV_CricutContour::CONTOUR_INTERIOR;
        }
    }
}

void CQV_CricutObject::ForEachContour(void* context)
{
    for (CQV_CricutContour* c : m_Contours)
        OnContour(c, context);
}

// Expects pixels without the view offset. The direct parent's position is taken off because the
// box is relative to the parent; the edges count as inside.
bool CQV_CricutObject::ContainsPoint(double x, double y)
{
    if (m_pParent) {
        x -= m_pParent->m_X * CQV_CricutObject::s_DrawScale;
        y -= m_pParent->m_Y * CQV_CricutObject::s_DrawScale;
    }
    return x >= m_XMin && x <= m_XMax && y >= m_YMin && y <= m_YMax;
}

void CQV_CricutObject::ExtendBounds(double x, double y)
{
    // The parent's box grows along with the child's, so a group covers its members. Both boxes
    // only grow here; TransformOutline starts the object's own box afresh.
    for (CQV_CricutObject* o : {this, m_pParent}) {
        if (!o)
            continue;
        o->m_XMin = std::min(o->m_XMin, static_cast<float>(x));
        o->m_XMax = std::max(o->m_XMax, static_cast<float>(x));
        o->m_YMin = std::min(o->m_YMin, static_cast<float>(y));
        o->m_YMax = std::max(o->m_YMax, static_cast<float>(y));
    }
}

// Sets the position as given, with neither the parent's nor the mat's limits; MoveTo is the call
// that applies them.
void CQV_CricutObject::SetX(double x)
{
    if (x == m_X)
        return;
    m_X = x;
    NoteChange();
    OnMoved();
}

void CQV_CricutObject::SetY(double y)
{
    if (m_pParent) {
        // A child may lie up to one parent height above or below the parent's origin: a height of
        // 2 allows -2 to 2. The absolute value keeps the lower bound below the upper one, as
        // std::clamp requires.
        const double ph = std::fabs(m_pParent->GetHeight());
        y = std::clamp(y, -ph, ph);
    }
    if (y == m_Y)
        return;
    m_Y = y;
    NoteChange();
    OnMoved();
}

void CQV_CricutObject::SetSkewIndependent(uint32_t flag)
{
    m_SkewIndependent = flag;
    // Ending the independence brings the skew back at once: an angle of 30 with a skew of 0 gives
    // a skew of 30.
    if (!flag)
        SetSkew(m_Angle);
}

void CQV_CricutObject::SetKeepAspectRatio(bool on)
{
    m_KeepAspectRatio = on;
    // Turning the lock on keeps the width and fits the height: a width of 4 with a reference of 2
    // x 1 gives a height of 2. SetHeight then derives the same width of 4 again, because the flag
    // is already set.
    if (on && m_Kind != KIND_SELECTION_BOX && m_ReferenceWidth > 0)
        SetHeight(m_Width * m_ReferenceHeight / m_ReferenceWidth);
}

void CQV_CricutObject::CopyOutline(const CQV_CricutObject& other)
{
    CopyContours(other);
}

void CQV_CricutObject::SetShadowStyle(uint32_t style)
{
    SetStyle(style);
}

// Replaces the contours with deep copies of kinds and em coordinates; Add rebuilds the boxes. The
// other object must not be this one, since the own contours are deleted first. The copies are not
// placed yet, so Update has to follow.
void CQV_CricutObject::CopyContours(const CQV_CricutObject& other)
{
    CQV_CricutObject::ClearContours();
    for (const CQV_CricutContour* c : other.m_Contours) {
        auto* copy = new CQV_CricutContour;
        copy->m_Kind = c->m_Kind;
        for (const POINT_TYPE* p : c->m_Points)
            copy->Add(new POINT_TYPE(p->emX, p->emY, p->kind));
        m_Contours.push_back(copy);
    }
}

// Falls back to the plain outline while no shadow has been built. The reference ends with the
// contours behind it: do not keep it across a change of style, shadow size or outline.
const std::vector<CQV_CricutContour*>& CQV_CricutObject::GetDisplayContours() const
{
    if ((m_Style == STYLE_SHADOW || m_Style == STYLE_SHADOW_BLACKOUT) && m_pShadow)
        return m_pShadow->m_Contours;
    return m_Contours;
}

int64_t CQV_CricutObject::GetPointCount() const
{
    int64_t n = 0;
    for (const CQV_CricutContour* c : m_Contours)
        n += static_cast<int64_t>(c->m_Points.size());
    return n;
}

// ---- building an outline

void CQV_CricutObject::ResetBuildingState()
{
    // A contour begun but not closed is loose and would leak, so it is deleted; a listed one stays
    // with m_Contours. Finished contours are not touched.
    if (m_pCurrentContour && std::find(m_Contours.begin(), m_Contours.end(), m_pCurrentContour) == m_Contours.end())
        delete m_pCurrentContour;
    m_pCurrentContour = nullptr;
    m_pLastPoint = nullptr;
    m_CurrentX = m_CurrentY = m_StartX = m_StartY = 0.0f;
    m_StartPending = false;
}

// Creates the contour when none is open, so points can arrive without BeginContour. m_pLastPoint
// only refers to the point; the contour owns it.
void CQV_CricutObject::AddPoint(uint64_t kind, float x, float y)
{
    if (!m_pCurrentContour)
        m_pCurrentContour = new CQV_CricutContour;
    m_pLastPoint = new POINT_TYPE(x, y, kind);
    m_pCurrentContour->Add(m_pLastPoint);
}

// The start point is held back, because its kind depends on whether a line or a curve follows. A
// start without any segment therefore leaves an empty contour, which CloseContour discards.
void CQV_CricutObject::BeginContour(float x, float y)
{
    ResetBuildingState();
    m_StartX = m_CurrentX = x;
    m_StartY = m_CurrentY = y;
    m_StartPending = true;
    m_pCurrentContour = new CQV_CricutContour;
}

void CQV_CricutObject::LineTo(float x, float y)
{
    m_CurrentX = x;
    m_CurrentY = y;
    if (m_StartPending) {
        m_StartPending = false;
        AddPoint(POINT_TYPE::LINE_POINT, m_StartX, m_StartY);
    } else if (m_pLastPoint) {
        // A point's kind describes the segment that leaves it, so the end of the previous segment
        // is relabelled now that its successor is known. After a curve, its end changes from
        // CURVE_POINT to LINE_POINT.
        m_pLastPoint->kind = POINT_TYPE::LINE_POINT;
    }
    AddPoint(POINT_TYPE::LINE_POINT, x, y);
    // During building the box holds em coordinates; the next Update replaces them with pixels.
    ExtendBounds(x, y);
}

// Stores a cubic curve as start, two control points and end. The first curve of a contour adds
// four points, the next ones three, because they start at the last point. The box takes in the
// control points too, so it can be larger than the curve.
void CQV_CricutObject::CurveTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey)
{
    ExtendBounds(c1x, c1y);
    ExtendBounds(c2x, c2y);
    ExtendBounds(ex, ey);
    m_CurrentX = ex;
    m_CurrentY = ey;
    if (m_StartPending) {
        m_StartPending = false;
        AddPoint(POINT_TYPE::CURVE_POINT, m_StartX, m_StartY);
    } else if (m_pLastPoint) {
        m_pLastPoint->kind = POINT_TYPE::CURVE_POINT;
    }
    AddPoint(POINT_TYPE::CURVE_CONTROL_POINT, c1x, c1y);
    AddPoint(POINT_TYPE::CURVE_CONTROL_POINT, c2x, c2y);
    AddPoint(POINT_TYPE::CURVE_POINT, ex, ey);
}

// Ends the contour and hands it to m_Contours; without an open contour it does nothing.
void CQV_CricutObject::CloseContour()
{
    if (!m_pCurrentContour)
        return;
    // A closing line is added unless the pen is exactly back at the start; without any segment
    // there is nothing to close.
    if (!m_StartPending && (m_CurrentX != m_StartX || m_CurrentY != m_StartY))
        LineTo(m_StartX, m_StartY);
    // A contour that is already listed must not be entered again, or it would be deleted twice. A
    // loose one is either freed when empty or passed to the list.
    if (std::find(m_Contours.begin(), m_Contours.end(), m_pCurrentContour) == m_Contours.end()) {
        if (m_pCurrentContour->m_Points.empty())
            delete m_pCurrentContour;
        else
            m_Contours.push_back(m_pCurrentContour);
    }
    m_pCurrentContour = nullptr;
    m_pLastPoint = nullptr;
    m_StartPending = false;
}

// ---- reading and writing the outline

void CQV_CricutObject::ReadOutlines(const CQV_XmlNodeHandle& e)
{
    // Drops a half-built contour first, so that points from the file cannot end up in it. The
    // paths read are added after any contours already present.
    ResetBuildingState();
    cricut_xml::ReadDouble(e, "emw", m_EmWidth);
    cricut_xml::ReadDouble(e, "emh", m_EmHeight);
    mivo_vesk::ForEachChild(e, "path", [this](const CQV_XmlElement& path, const CQV_String&) { ReadPath(path); });
    // Only the reference is cleared: the last contour belongs to m_Contours since ReadPath.
    m_pCurrentContour = nullptr;
    m_pLastPoint = nullptr;
}

void CQV_CricutObject::ReadPath(const CQV_XmlNodeHandle& e)
{
    auto* contour = new CQV_CricutContour;
    std::string kind;
    // A kind other than "e" or "i" means unclassified; without the attribute the contour keeps its
    // initial kind.
    if (mivo_vesk::GetAttr(e, "t", kind))
        contour->m_Kind = kind == "e"   ? CQV_CricutContour::CONTOUR_EXTERIOR
                          : kind == "i" ? CQV_CricutContour::CONTOUR_INTERIOR
                                        : CQV_CricutContour::CONTOUR_UNCLASSIFIED;
    double v = 0;
    // Limits from the file are set before the points are read; Add then widens them if a point
    // lies outside.
    if (cricut_xml::ReadDouble(e, "xmin", v))
        contour->m_XMin = static_cast<float>(v);
    if (cricut_xml::ReadDouble(e, "xmax", v))
        contour->m_XMax = static_cast<float>(v);
    if (cricut_xml::ReadDouble(e, "ymin", v))
        contour->m_YMin = static_cast<float>(v);
    if (cricut_xml::ReadDouble(e, "ymax", v))
        contour->m_YMax = static_cast<float>(v);
    // Listed before its points arrive, so the list already owns it while ReadPoint fills it.
    m_Contours.push_back(contour);
    m_pCurrentContour = contour;
    mivo_vesk::ForEachChild(e, "pt", [this](const CQV_XmlElement& pt, const CQV_String&) { ReadPoint(pt); });
}

// A missing coordinate counts as 0, and a missing or unknown kind as a line point, so a damaged
// point is kept in some form.
void CQV_CricutObject::ReadPoint(const CQV_XmlNodeHandle& e)
{
    if (!m_pCurrentContour)
        return;
    double x = 0, y = 0;
    cricut_xml::ReadDouble(e, "x", x);
    cricut_xml::ReadDouble(e, "y", y);
    uint64_t kind = POINT_TYPE::LINE_POINT;
    std::string t;
    if (mivo_vesk::GetAttr(e, "t", t))
        kind = t == "c" ? POINT_TYPE::CURVE_POINT : t == "co" ? POINT_TYPE::CURVE_CONTROL_POINT : POINT_TYPE::LINE_POINT;
    m_pLastPoint = new POINT_TYPE(static_cast<float>(x), static_cast<float>(y), kind);
    m_pCurrentContour->Add(m_pLastPoint);
    ExtendBounds(m_pLastPoint->x, m_pLastPoint->y);
}

// Writes em coordinates, not placed ones, so the stored outline does not depend on size, position
// or drawing scale. The letters are those ReadPath and ReadPoint look for; "u" is covered by their
// fallback to unclassified.
void CQV_CricutObject::WriteOutlines(CQV_XmlWriter& w)
{
    using namespace cricut_xml;
    w.WriteText("<outlines");
    AttrNumber(w, "emw", m_EmWidth);
    AttrNumber(w, "emh", m_EmHeight);
    w.WriteText(" >\n");
    for (const CQV_CricutContour* c : m_Contours) {
        w.WriteText("<path");
        mivo_vesk::AttrText(w, "t", c->m_Kind == CQV_CricutContour::CONTOUR_EXTERIOR   ? "e"
                                    : c->m_Kind == CQV_CricutContour::CONTOUR_INTERIOR ? "i"
                                                                                       : "u");
        AttrNumber(w, "xmin", c->m_XMin);
        AttrNumber(w, "xmax", c->m_XMax);
        AttrNumber(w, "ymin", c->m_YMin);
        AttrNumber(w, "ymax", c->m_YMax);
        w.WriteText(" >\n");
        for (const POINT_TYPE* p : c->m_Points) {
            w.WriteText("<pt");
            AttrNumber(w, "x", p->emX);
            AttrNumber(w, "y", p->emY);
            mivo_vesk::AttrText(w, "t", p->kind == POINT_TYPE::CURVE_POINT           ? "c"
                                        : p->kind == POINT_TYPE::CURVE_CONTROL_POINT ? "co"
                                                                                      : "l");
            w.WriteText(" />\n");
        }
        w.WriteText("</path>\n");
    }
    w.WriteText("</outlines>\n");
}

// ---- stream storage

void CQV_CricutObject::WriteBinary(CQV_BitStream& s) const
{
    // The order and widths must match ReadBinary exactly, as the stream carries no field names.
    // Contour kinds and boxes are not stored; Add rebuilds the boxes on reading.
    s.WriteDouble(m_AspectWidth);
    s.WriteDouble(m_AspectHeight);
    s.WriteDouble(m_EmWidth);
    s.WriteDouble(m_EmHeight);
    s.WriteUInt32(static_cast<unsigned long>(m_Contours.size()));
    for (const CQV_CricutContour* c : m_Contours) {
        s.WriteUInt32(static_cast<unsigned long>(c->m_Points.size()));
        for (const POINT_TYPE* p : c->m_Points) {
            s.WriteFloat(p->emX);
            s.WriteFloat(p->emY);
            s.WriteUInt32(static_cast<unsigned long>(p->kind));
        }
    }
}

// Replaces the outline from a stream. False means the proportions were unusable and were replaced;
// the contours read are kept all the same.
bool CQV_CricutObject::ReadBinary(CQV_BitReader& s)
{
    CQV_CricutObject::ClearContours();
    m_AspectWidth = s.ReadDouble();
    m_AspectHeight = s.ReadDouble();
    m_EmWidth = s.ReadDouble();
    m_EmHeight = s.ReadDouble();
    // Counts are bounded by the bytes left: a damaged stream cannot ask for more.
    const int64_t contours = s.ReadUInt32();
    // A contour needs at least the 4 bytes of its point count, and a point needs 12: two floats
    // and the kind. A stream that ends early keeps the points read so far.
    for (int64_t i = 0; i < contours && s.GetBytesLeft() >= 4; ++i) {
        const int64_t points = s.ReadUInt32();
        auto* c = new CQV_CricutContour;
        m_Contours.push_back(c);
        for (int64_t k = 0; k < points && s.GetBytesLeft() >= 12; ++k) {
            const float x = s.ReadFloat(), y = s.ReadFloat();
            const uint64_t kind = static_cast<uint64_t>(s.ReadUInt32());
            // A kind above the known range becomes a line point.
            c->Add(new POINT_TYPE(x, y, kind <= POINT_TYPE::CURVE_CONTROL_POINT ? kind : POINT_TYPE::LINE_POINT));
        }
    }
    const bool sane = std::isfinite(m_AspectWidth) && m_AspectWidth > 0 && std::isfinite(m_AspectHeight) &&
                      m_AspectHeight > 0 && std::isfinite(m_EmHeight) && m_EmHeight > 0;
    if (!sane) {
        // Replaces values that the placement divides by: an em height of 0, for instance, becomes
        // 1024 before m_EmScale is computed.
        m_AspectWidth = m_AspectHeight = 1.0;
        if (!(m_EmHeight > 0) || !std::isfinite(m_EmHeight))
            m_EmHeight = 1024.0;
    }
    m_Width = CQV_CricutObject::s_DefaultSize * m_AspectWidth;
    m_EmScale = CQV_CricutObject::s_DrawScale / m_EmHeight;
    // As in CopyOutlineFrom, the size after reading is the reference for the aspect ratio lock.
    m_ReferenceWidth = m_Width;
    m_ReferenceHeight = m_Height;
    Update();
    return sane;
}

// ---- drawing and geometry

void CQV_CricutObject::DrawLine(const POINT_TYPE& p, CQV_GfxContext& ctx, double dx, double dy)
{
    // Adding 0.5 before truncation rounds to the nearest pixel for coordinates that are not
    // negative: 10.6 becomes 11.
    ctx.LineTo(static_cast<long>(ToPixel(p.x + dx + 0.5)), static_cast<long>(ToPixel(p.y + dy + 0.5)));
}

void CQV_CricutObject::DrawCurve(const POINT_TYPE& p0, const POINT_TYPE& c1, const POINT_TYPE& c2,
                                 const POINT_TYPE& p3, CQV_GfxContext& ctx, double dx, double dy)
{
    // Draws the cubic curve as 15 straight pieces. It starts at i = 1, so the caller must already
    // have the pen at p0; at i = 15, t is exactly 1 and the line ends on p3.
    for (int i = 1; i <= 15; ++i) {
        const double t = i / 15.0, u = 1 - t;
        const double x = u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
        const double y = u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
        ctx.LineTo(static_cast<long>(ToPixel(x + dx + 0.5)), static_cast<long>(ToPixel(y + dy + 0.5)));
    }
}

double CQV_CricutObject::Distance(const POINT_TYPE& a, const POINT_TYPE& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

double CQV_CricutObject::DistanceToSegment(const POINT_TYPE& p, const POINT_TYPE& a, const POINT_TYPE& b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // The projection of p onto the line, as a fraction from a to b. It is held between 0 and 1 so
    // that points beyond an end measure to that end: with a (0, 0), b (10, 0) and p (13, 4), t is
    // 1.3, becomes 1, and the distance is 5. A segment of no length uses t = 0 and measures to a.
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// Mirrors the em coordinates, so the width must be in em units: with 1024, a point at 100 goes to
// 924, and a second call brings it back. The shadow is mirrored as well to stay in step. Pixel
// coordinates follow at the next Update.
void CQV_CricutObject::MirrorPoints(double width)
{
    for (CQV_CricutContour* c : m_Contours)
        for (POINT_TYPE* p : c->m_Points)
            p->emX = static_cast<float>(width - p->emX);
    if (m_pShadow)
        for (CQV_CricutContour* c : m_pShadow->m_Contours)
            for (POINT_TYPE* p : c->m_Points)
                p->emX = static_cast<float>(width - p->emX);
}

// ---- selection box

CQV_CricutObjectSelectionBox::CQV_CricutObjectSelectionBox()
{
    // This kind exempts the box from the aspect ratio lock in SetWidth, SetHeight and
    // SetKeepAspectRatio.
    m_Kind = KIND_SELECTION_BOX;
    // The box has a fixed em of 1024 units, matching the frame that BuildFrame makes.
    m_EmScale = CQV_CricutObject::s_DrawScale / 1024.0;
}

CQV_CricutObjectSelectionBox::~CQV_CricutObjectSelectionBox() { ClearHandles(); }

// Frees the handle points. The named pointers refer to the same points and are cleared too, so
// that none is left dangling.
void CQV_CricutObjectSelectionBox::ClearHandles()
{
    for (POINT_TYPE* p : m_Handles)
        delete p;
    m_Handles.clear();
    m_pTopLeft = m_pTopMiddle = m_pTopRight = m_pRightMiddle = nullptr;
    m_pBottomRight = m_pBottomMiddle = m_pBottomLeft = m_pLeftMiddle = nullptr;
}

void CQV_CricutObjectSelectionBox::ResetEmScale() { m_EmScale = CQV_CricutObject::s_DrawScale / 1024.0; }

// Rebuilds frame and handles for a box of w by h em squares, clockwise from the top left with y
// pointing down. The ninth point repeats the first to close the frame. Nothing is placed until
// Update.
void CQV_CricutObjectSelectionBox::BuildFrame(double w, double h)
{
    ClearContours();
    ClearHandles();
    auto* frame = new CQV_CricutContour;
    m_Contours.push_back(frame);
    const float W = static_cast<float>(1024 * w), H = static_cast<float>(1024 * h);
    const float xs[9] = {0, W / 2, W, W, W, W / 2, 0, 0, 0};
    const float ys[9] = {0, 0, 0, H / 2, H, H, H, H / 2, 0};
    for (int i = 0; i < 9; ++i) {
        // Frame and handles start at the same em positions but need separate points: the contour
        // deletes its own, and Update places the handles further out.
        frame->Add(new POINT_TYPE(xs[i], ys[i], POINT_TYPE::LINE_POINT));
        m_Handles.push_back(new POINT_TYPE(xs[i], ys[i], POINT_TYPE::LINE_POINT));
    }
    POINT_TYPE** handles[8] = {&m_pTopLeft,     &m_pTopMiddle,    &m_pTopRight,   &m_pRightMiddle,
                               &m_pBottomRight, &m_pBottomMiddle, &m_pBottomLeft, &m_pLeftMiddle};
    // The order of the pointers must match that of xs and ys. The ninth handle repeats the top
    // left corner and has no name.
    for (int i = 0; i < 8; ++i)
        *handles[i] = m_Handles[i];
    m_ReferenceWidth = m_Width;
    m_ReferenceHeight = m_Height;
}

void CQV_CricutObjectSelectionBox::Update()
{
    // Half of the 1024-unit em in each direction, so the box turns about its centre and not its
    // corner.
    const double px = m_AspectWidth * 512, py = m_AspectHeight * 512;
    TransformOutline(px, py);
    // The handles get a margin of 0.2 inch on each side: the size grows by 0.4 and the origin
    // moves back by 0.2. An unrotated box at x = 1 with a width of 2 has its handles at 0.8 and
    // 3.2.
    const double sx = (m_Width + 0.4) / m_AspectWidth * m_EmScale;
    const double sy = (m_Height + 0.4) / m_AspectHeight * m_EmScale;
    const double ca = std::cos(m_Angle * kDegree), sa = std::sin(m_Angle * kDegree);
    const double cs = std::cos(m_Skew * kDegree), ss = std::sin(m_Skew * kDegree);
    const double tx = (m_X - 0.2) * CQV_CricutObject::s_DrawScale, ty = (m_Y - 0.2) * CQV_CricutObject::s_DrawScale;
    for (POINT_TYPE* p : m_Handles) {
        const double dx = p->emX - px, dy = p->emY - py;
        p->x = static_cast<float>(sx * dx * ca - sy * dy * sa + tx + sx * px);
        p->y = static_cast<float>(sx * dx * ss + sy * dy * cs + ty + sy * py);
        ExtendBounds(p->x, p->y);
    }
    if (m_pParent) {
        // ApplyParentRotation works on contours, so the handle points are lent to a temporary one.
        CQV_CricutContour handles;
        handles.m_Points = m_Handles;
        std::vector<CQV_CricutContour*> list{&handles};
        ApplyParentRotation(list);
        // The pointers must be taken out again before the temporary contour ends, because its
        // destructor would delete the handles.
        handles.m_Points.clear();
    }
}

// Unlike the base class, this measures the handles, with their margin, and adds the ancestors'
// offset. Without handles the inverted starting box comes back, from 99999 down to 0.
void CQV_CricutObjectSelectionBox::GetOutlineBounds(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    ax *= CQV_CricutObject::s_DrawScale;
    ay *= CQV_CricutObject::s_DrawScale;
    xMin = yMin = 99999;
    xMax = yMax = 0;
    for (const POINT_TYPE* p : m_Handles) {
        xMin = std::min(xMin, p->x + ax);
        xMax = std::max(xMax, p->x + ax);
        yMin = std::min(yMin, p->y + ay);
        yMax = std::max(yMax, p->y + ay);
    }
}

// Tests the turned frame itself, so the corners of the surrounding upright box do not count, nor
// does the margin of the handles. A box whose frame has not been built is not hit.
CQV_CricutObject* CQV_CricutObjectSelectionBox::HitTest(double x, double y)
{
    if (m_Contours.empty())
        return nullptr;
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    // The ancestors' offset is passed along instead of moving the points. The repeated ninth point
    // makes an edge of no length, which the polygon test skips.
    return CQV_CricutPointInPolygon(m_Contours.front()->m_Points, x, y, ax * CQV_CricutObject::s_DrawScale, ay * CQV_CricutObject::s_DrawScale)
               ? this
               : nullptr;
}

// Half the way from the top left to the bottom right handle in pixels, margin included. On a
// turned box these are the parts of the diagonal, not half the sides, and they can be negative.
// Without handles both are 0.
void CQV_CricutObjectSelectionBox::GetHalfSize(double& dx, double& dy) const
{
    dx = dy = 0;
    if (m_pTopLeft && m_pBottomRight) {
        dx = (m_pBottomRight->x - m_pTopLeft->x) / 2.0;
        dy = (m_pBottomRight->y - m_pTopLeft->y) / 2.0;
    }
}

// Gives the handle's position in view pixels, with the view offset that GetOutlineBounds leaves
// out. A null handle, as before BuildFrame, gives 0, 0.
void CQV_CricutObjectSelectionBox::HandlePosition(const POINT_TYPE* handle, double& x, double& y) const
{
    x = y = 0;
    if (!handle)
        return;
    double ax = 0, ay = 0;
    GetAncestorOffset(ax, ay);
    x = handle->x + g_ViewOffsetX + ax * CQV_CricutObject::s_DrawScale;
    y = handle->y + g_ViewOffsetY + ay * CQV_CricutObject::s_DrawScale;
}
