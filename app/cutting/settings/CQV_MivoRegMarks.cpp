/*
 * Draws registration marks around a design and, once the cutter has located them, works out how
 * the sheet lies compared with the design. BuildMarks finds the mark rectangle in inches, stores
 * each corner's designed position in device units and puts a shape in each corner slot, after
 * which some corners may be removed or numbered. ComputeTransform later compares those designed
 * positions with m_fReadX and m_fReadY, where m_ReadMask tells which readings are present. It
 * therefore needs a build with the same settings before it. Each attempt that gets as far as the
 * mask uses up the reading, and a good result goes to Mivo_SetRegMarksTransform as offset, scale,
 * rotation and centre.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoRegMarks_p.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {
constexpr double kInch = 96.0;  // internal units per inch
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kMarkGap = 6.0;  // the arms start 1/16 inch from the corner point

// Clockwise from the top left. The local corner arrays, the page's m_RegMarkCorners pairs and the
// read slots 0 to 3 follow this order, so the values must not be changed.
enum { kTL = 0, kTR = 1, kBR = 2, kBL = 3 };

struct RegPoint {
    double x, y;
};

RegPoint Mid(RegPoint a, RegPoint b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }
double Dist(RegPoint a, RegPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The caller owns the new shape until it is placed in a corner slot.
CQV_MivoObjectShape* NewMarkShape()
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    shape->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    return shape;
}

// Call this once the path is complete, since points added later would not be in the bounds.
void FinishMark(CQV_MivoObjectShape* shape)
{
    shape->UpdateBounds();
}

// An open polyline a -> b -> c, the plain L of the sensor-read and KNK Force marks.
CQV_MivoObjectShape* NewPolylineMark(RegPoint a, RegPoint b, RegPoint c)
{
    CQV_MivoObjectShape* shape = NewMarkShape();
    shape->m_PathList.MoveTo(0, a.x, a.y);
    shape->m_PathList.LineTo(b.x, b.y);
    shape->m_PathList.LineTo(c.x, c.y);
    shape->m_PathList.EndPath(0);
    FinishMark(shape);
    return shape;
}

// Returns the member pointer itself by reference, so callers can fill or clear the slot. Any value
// other than the first three means bottom left.
CQV_MivoObjectShape*& CornerSlot(CQV_MivoRegMarksBase& set, int corner)
{
    switch (corner) {
    case kTL: return set.m_pTopLeft;
    case kTR: return set.m_pTopRight;
    case kBR: return set.m_pBottomRight;
    default: return set.m_pBottomLeft;
    }
}

void DeleteCorner(CQV_MivoRegMarksBase& set, int corner)
{
    CQV_MivoObjectShape*& slot = CornerSlot(set, corner);
    delete slot;
    // Cleared so that NameCorner and a second delete find null instead of a freed shape.
    slot = nullptr;
}

void NameCorner(CQV_MivoRegMarksBase& set, int corner, const char* name)
{
    // A corner that was removed is skipped.
    if (CQV_MivoObjectShape* mark = CornerSlot(set, corner))
        mark->SetName(CQV_String(name));
}

// The reading order of four sensor-read marks, starting at the arrow's corner.
void NameFourCorners(CQV_MivoRegMarksBase& set, bool vertical)
{
    // The order runs counterclockwise: top right, top left, bottom left, bottom right on a
    // horizontal sheet, and from the bottom right upwards on a vertical one.
    const int order[4] = {vertical ? kBR : kTR, vertical ? kTR : kTL, vertical ? kTL : kBL, vertical ? kBL : kBR};
    const char* names[4] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        NameCorner(set, order[i], names[i]);
}

// One NaN or infinite value is enough to refuse the whole set.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The three standard marks left for types 1 and 2, with their reading numbers.
void ThinOutByType(CQV_MivoRegMarksBase& set, bool vertical, bool labels)
{
    if (set.m_nType == 1) {
        DeleteCorner(set, vertical ? kBL : kBR);
        if (labels) {
            // The corner between the other two gets number 2: on a horizontal sheet bottom left,
            // top left, top right; on a vertical one top left, top right, bottom right.
            const int order[3] = {vertical ? kTL : kBL, vertical ? kTR : kTL, vertical ? kBR : kTR};
            NameCorner(set, order[0], "1");
            NameCorner(set, order[1], "2");
            NameCorner(set, order[2], "3");
        }
    } else if (set.m_nType == 2) {
        DeleteCorner(set, vertical ? kTR : kTL);
    }
}
} // namespace

// ---- standard set

CQV_MivoRegMarks::CQV_MivoRegMarks(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter)
{
    m_nType = 1;
}

void CQV_MivoRegMarks::ResetDefaults()
{
    // The offset counts in inches, thickness and size in millimetres.
    m_nType = 1;
    m_bShow = false;
    m_fOffset = 0.25;
    m_fThickness = 0.25;
    m_fSize = 20.0;
}

// Takes internal units and stores device units, the same units as the readings, so that
// ComputeTransform can compare the two.
void CQV_MivoRegMarks::StoreDesigned(int corner, double X, double Y)
{
    SetDesigned(corner, ToDeviceX(X), ToDeviceY(Y));
}

// Sets the four mark edges in inches and returns them in internal units. In mode 2 the side values
// are the mark positions themselves; in the other modes they are margins around the design.
bool CQV_MivoRegMarks::BuildRectangle(CQV_MivoPage* pPage, int mode, double distance, double* X1, double* Y1,
                                      double* X2, double* Y2)
{
    // Comes before the first early return, so the old marks are released even when the build then
    // fails.
    FreeMarks();
    if (!pPage)
        return false;
    double d[4];
    // Fills d in the order left, right, top, bottom.
    GetSideDistances(pPage, mode != 0, distance, d);
    const double dl = d[0], dr = d[1], dt = d[2], db = d[3];
    CQV_Rect<double> b;
    // The bounds are required in mode 2 as well, though the edges do not depend on them there.
    if (!GetDesignBounds(pPage, b))
        return false;
    if (mode == 2) {
        m_fMarkLeft = dl, m_fMarkTop = dt, m_fMarkRight = dr, m_fMarkBottom = db;
    } else {
        // Margins push the edges outwards: a design starting at 2 inches with a 0.25 margin puts
        // the left edge at 1.75 inches, which is 168 internal units.
        m_fMarkLeft = b.left - dl, m_fMarkTop = b.top - dt, m_fMarkRight = b.right + dr, m_fMarkBottom = b.bottom + db;
    }
    *X1 = m_fMarkLeft * kInch;
    *Y1 = m_fMarkTop * kInch;
    *X2 = m_fMarkRight * kInch;
    *Y2 = m_fMarkBottom * kInch;
    return true;
}

// Builds all four corners, each with two arms and a dot at the corner point. Callers remove the
// corners they do not want afterwards.
bool CQV_MivoRegMarks::BuildGappedCorners(CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (!BuildRectangle(pPage, pPage ? pPage->m_RegMarkMode : 0, m_fOffset, &X1, &Y1, &X2, &Y2)) {
        m_nNothingBuilt = 1;
        return false;
    }
    const bool fixed = pPage && pPage->m_RegMarkMode == 2;
    // Each arm is half the mark size: 20 mm is about 75.6 units, so an arm is 37.8 long and ends
    // 43.8 from the corner point.
    const double h = m_fSize / kMivoMmPerInch * kInch * 0.5;
    RegPoint corners[4] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}};
    // Fixed corners are read one by one as x and y in inches, so they need not form a true
    // rectangle.
    if (fixed)
        for (int i = 0; i < 4; ++i)
            corners[i] = {pPage->m_RegMarkCorners[2 * i] * kInch, pPage->m_RegMarkCorners[2 * i + 1] * kInch};
    for (int corner : {kTL, kTR, kBR, kBL}) {
        const double X = corners[corner].x, Y = corners[corner].y;
        StoreDesigned(corner, X, Y);
        const bool left = corner == kTL || corner == kBL;
        const bool top = corner == kTL || corner == kTR;
        CQV_MivoObjectShape* shape = NewMarkShape();
        CQV_MivoPathList& p = shape->m_PathList;
        // Both arms point inwards, towards the neighbouring marks. Right and bottom corners start
        // at the far end, so the lines still run left to right and top to bottom.
        if (left)
            p.MoveTo(0, X + kMarkGap, Y), p.LineTo(X + kMarkGap + h, Y);
        else
            p.MoveTo(0, X - kMarkGap - h, Y), p.LineTo(X - kMarkGap, Y);
        p.EndPath(0);
        if (top)
            p.MoveTo(0, X, Y + kMarkGap), p.LineTo(X, Y + kMarkGap + h);
        else
            p.MoveTo(0, X, Y - kMarkGap - h), p.LineTo(X, Y - kMarkGap);
        p.EndPath(0);
        // The dot is a square one unit wide, centred on the corner point; the loop goes round it
        // twice.
        p.MoveTo(0, X - 0.5, Y - 0.5);
        for (int round = 0; round < 2; ++round) {
            p.LineTo(X + 0.5, Y - 0.5);
            p.LineTo(X + 0.5, Y + 0.5);
            p.LineTo(X - 0.5, Y + 0.5);
            p.LineTo(X - 0.5, Y - 0.5);
        }
        p.EndPath(0);
        FinishMark(shape);
        CornerSlot(*this, corner) = shape;
    }
    return true;
}

bool CQV_MivoRegMarks::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    if (!BuildGappedCorners(pPage))
        return false;
    // Fixed positions keep all four marks because ComputeFixedPositions needs four readings. The
    // page is known to be non-null here, as BuildRectangle refuses a null one.
    if (pPage->m_RegMarkMode != 2)
        ThinOutByType(*this, pDocument && pDocument->m_Orientation == 1, m_bLabels);
    return true;
}

// ---- KOALA two-mark layout

bool CQV_MivoRegMarks_Koala2Mark::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    if (!BuildGappedCorners(pPage))
        return false;
    const bool vertical = pDocument && pDocument->m_Orientation == 1;
    // Numbered before the deletions, so the two that remain keep 2 and 3: top left and bottom left
    // on a horizontal sheet, top right and top left on a vertical one.
    NameFourCorners(*this, vertical);
    // Only the marks numbered 2 and 3 stay: one long edge of the sheet.
    DeleteCorner(*this, vertical ? kBL : kTR);
    DeleteCorner(*this, kBR);
    return true;
}

bool CQV_MivoRegMarks::ReadXml(const CQV_XmlNodeHandle&)
{
    return true;
}

// Writes one self-closing element. The units are not written: margin is in inches, size and thick
// are in millimetres.
bool CQV_MivoRegMarks::WriteXml(const char* name, CQV_XmlWriter& w)
{
    w.WriteText("<").WriteText(name);
    w.WriteText(" show=\"").WriteText(m_bShow ? "true" : "false").WriteText("\"");
    w.WriteText(" margin=\"");
    w << m_fOffset;
    w.WriteText("\" size=\"");
    w << m_fSize;
    w.WriteText("\" thick=\"");
    w << m_fThickness;
    w.WriteText("\" />\n");
    return true;
}

// Fixed page positions are worked out from four readings and everything else from three, except
// type 2, which gives no transform here.
bool CQV_MivoRegMarks::ComputeTransform(CQV_MivoData* pDocument)
{
    double u = 0, v = 0;
    GetUnitsPerInch(&u, &v);
    CQV_MivoPage* page = pDocument ? pDocument->GetCurrentPage() : nullptr;
    if (page && page->m_RegMarkMode == 2)
        return ComputeFixedPositions(u, v);
    if (m_nType == 2) {
        // Refusing also drops the reading, so its bits cannot count towards a later one.
        m_ReadMask = 0;
        return false;
    }
    return ComputeAroundDesign(u, v);
}

// Matches read slots 0, 1 and 2 with the top left, top right and bottom right corners, so whoever
// fills the slots must keep to that order. The arguments are device units per inch.
bool CQV_MivoRegMarks::ComputeAroundDesign(double u, double v)
{
    // Every position used must come from this reading, never from an earlier one.
    const bool complete = (m_ReadMask & 0x7u) == 0x7u;
    // Cleared before any test, so a failed attempt needs a complete new reading too.
    m_ReadMask = 0;
    if (!complete || !(u > 0) || !(v > 0))
        return false;
    // Dividing by the units per inch turns both sets into inches. Angles and lengths would be
    // distorted if the two axes had different units.
    const RegPoint D1{m_fTopLeftX / u, m_fTopLeftY / v}, D2{m_fTopRightX / u, m_fTopRightY / v},
        D3{m_fBottomRightX / u, m_fBottomRightY / v};
    const RegPoint R1{m_fReadX[0] / u, m_fReadY[0] / v}, R2{m_fReadX[1] / u, m_fReadY[1] / v},
        R3{m_fReadX[2] / u, m_fReadY[2] / v};
    const double d12 = Dist(D1, D2), d23 = Dist(D2, D3);
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!(d12 > 0) || !(d23 > 0))
        return false;
    // Width and height scale separately: a top edge designed as 10 inches and read as 10.1 gives
    // sx = 1.01.
    const double sx = Dist(R1, R2) / d12, sy = Dist(R2, R3) / d23;
    // Designed angle minus read angle along the top edge, in degrees. If the edge was designed
    // level and the second mark is read 0.1 inch less in y over 10 inches, this is 180 - 179.43,
    // about 0.57.
    const double rotation = std::atan2(D1.y - D2.y, D1.x - D2.x) * kDegreesPerRadian -
                            std::atan2(R1.y - R2.y, R1.x - R2.x) * kDegreesPerRadian;
    // The middle of the top left to bottom right diagonal is the centre of the marks. The shift is
    // measured there, and the same point is passed on as the transform's origin.
    const RegPoint origin = Mid(D1, D3), read = Mid(R1, R3);
    const double ox = read.x - origin.x, oy = read.y - origin.y;
    // Nothing is passed on unless every number is usable, so a bad reading does not reach
    // Mivo_SetRegMarksTransform.
    if (!AllFinite({sx, sy, rotation, ox, oy, origin.x, origin.y}) || !(sx > 0) || !(sy > 0))
        return false;
    Mivo_SetRegMarksTransform(ox, oy, sx, sy, rotation, origin.x, origin.y);
    return true;
}

// Uses all four corners, since marks placed freely may not form a rectangle. The scale compares
// the outermost extents instead of single edges.
bool CQV_MivoRegMarks::ComputeFixedPositions(double u, double v)
{
    const bool complete = (m_ReadMask & 0xfu) == 0xfu;
    m_ReadMask = 0;
    if (!complete || !(u > 0) || !(v > 0))
        return false;
    const RegPoint D1{m_fTopLeftX / u, m_fTopLeftY / v}, D2{m_fTopRightX / u, m_fTopRightY / v},
        D3{m_fBottomRightX / u, m_fBottomRightY / v}, D4{m_fBottomLeftX / u, m_fBottomLeftY / v};
    RegPoint R[4];
    for (int i = 0; i < 4; ++i)
        R[i] = {m_fReadX[i] / u, m_fReadY[i] / v};
    // The widest extents of the designed corners; both are divisors below, hence the test for
    // zero.
    const double xmin = std::min(D1.x, D4.x), xmax = std::max(D2.x, D3.x);
    const double ymin = std::min(D1.y, D2.y), ymax = std::max(D4.y, D3.y);
    if (!(xmax - xmin > 0) || !(ymax - ymin > 0) || !(Dist(D1, D2) > 0) || !(Dist(D2, D3) > 0))
        return false;
    const double theta = std::atan2(D1.y - D2.y, D1.x - D2.x) * kDegreesPerRadian -
                         std::atan2(R[0].y - R[1].y, R[0].x - R[1].x) * kDegreesPerRadian;
    // Degrees to radians. A whole turn too much in theta does not matter to the sine and cosine
    // below.
    const double t = 0.017453292519943295 * theta;
    RegPoint T[4];
    // The read points are turned back by the measured angle before their extents are taken;
    // otherwise the tilt of the sheet would be counted as scale.
    for (int i = 0; i < 4; ++i)
        T[i] = {R[i].x * std::cos(t) - R[i].y * std::sin(t), R[i].x * std::sin(t) + R[i].y * std::cos(t)};
    // T[0..3] are read positions 1 (TL), 2 (TR), 3 (BR), 4 (BL).
    const double sx = (std::max(T[1].x, T[2].x) - std::min(T[0].x, T[3].x)) / (xmax - xmin);
    // Bottommost minus topmost of the straightened points, against the same extent in the design.
    const double sy = (std::max(T[3].y, T[2].y) - std::min(T[0].y, T[1].y)) / (ymax - ymin);
    // The shift uses the points as they were read, not the straightened ones, because turning them
    // about the zero point moves their centre.
    const RegPoint origin = Mid(D1, D3), read = Mid(R[0], R[2]);
    const double ox = read.x - origin.x, oy = read.y - origin.y;
    if (!AllFinite({sx, sy, theta, ox, oy, origin.x, origin.y}) || !(sx > 0) || !(sy > 0))
        return false;
    Mivo_SetRegMarksTransform(ox, oy, sx, sy, theta, origin.x, origin.y);
    return true;
}

// ---- KNK Force

void CQV_MivoRegMarksKnkForce::ResetDefaults()
{
    // Of the values set after the base's, only the size differs from it: 12 mm instead of 20.
    CQV_MivoRegMarks::ResetDefaults();
    m_nType = 1;
    m_fSize = 12.0;
    m_fOffset = 0.25;
}

bool CQV_MivoRegMarksKnkForce::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (!BuildRectangle(pPage, pPage ? pPage->m_RegMarkMode : 0, m_fOffset, &X1, &Y1, &X2, &Y2))
        return false;
    // The arms have the full mark size and start at the corner point: 12 mm is about 45.4 units.
    const double L = m_fSize / kMivoMmPerInch * kInch;
    StoreDesigned(kTL, X1, Y1);
    m_pTopLeft = NewPolylineMark({X1 + L, Y1}, {X1, Y1}, {X1, Y1 + L});
    StoreDesigned(kTR, X2, Y1);
    m_pTopRight = NewPolylineMark({X2 - L, Y1}, {X2, Y1}, {X2, Y1 + L});
    StoreDesigned(kBR, X2, Y2);
    m_pBottomRight = NewPolylineMark({X2 - L, Y2}, {X2, Y2}, {X2, Y2 - L});
    StoreDesigned(kBL, X1, Y2);
    m_pBottomLeft = NewPolylineMark({X1 + L, Y2}, {X1, Y2}, {X1, Y2 - L});
    // Numbers are not wanted here, so only the corner is removed; fixed positions keep all four.
    if (pPage->m_RegMarkMode != 2)
        ThinOutByType(*this, pDocument && pDocument->m_Orientation == 1, false);
    return true;
}

// ---- automatically read

CQV_MivoRegMarks_AutoScan::CQV_MivoRegMarks_AutoScan(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter)
{
    m_nType = 3;
    m_fDefaultThickness = 0.38;
    m_fDefaultSize = 20.0;
    // The default margin equals the default arm length, 20 mm or about 0.787 inch.
    m_fDefaultOffset = 20.0 / kMivoMmPerInch;
    m_fMinThickness = 0.38, m_fMaxThickness = 5.0;
    m_fMinSize = 1.0, m_fMaxSize = 100.0;
    m_fMinOffset = 0.01, m_fMaxOffset = 10.0;
    m_bLabels = false;
    m_bArrow = false;
}

void CQV_MivoRegMarks_AutoScan::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    // Type 10 gets a 10 mm margin, about 0.394 inch. For other types the margin equals the mark
    // size, so the size has to be set first.
    m_fOffset = m_nType == 10 ? 10.0 / kMivoMmPerInch : m_fSize / kMivoMmPerInch;
}

namespace {
// A false result does not mean the field is unchanged: SetSize(150) stores the limit 100 and
// returns false. Only NaN leaves the field alone.
bool StoreClamped(double& field, double value, double lo, double hi)
{
    // Tested first because NaN fails both comparisons below and would otherwise be stored.
    if (std::isnan(value))
        return false;
    if (value < lo) {
        field = lo;
        return false;
    }
    if (value > hi) {
        field = hi;
        return false;
    }
    field = value;
    return true;
}
} // namespace

bool CQV_MivoRegMarks_AutoScan::SetOffset(double inches) { return StoreClamped(m_fOffset, inches, m_fMinOffset, m_fMaxOffset); }
bool CQV_MivoRegMarks_AutoScan::SetSize(double mm) { return StoreClamped(m_fSize, mm, m_fMinSize, m_fMaxSize); }
bool CQV_MivoRegMarks_AutoScan::SetThickness(double mm)
{
    return StoreClamped(m_fThickness, mm, m_fMinThickness, m_fMaxThickness);
}

bool CQV_MivoRegMarks_AutoScan::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (!BuildRectangle(pPage, pPage ? pPage->m_RegMarkMode : 0, m_fOffset, &X1, &Y1, &X2, &Y2))
        return false;
    const bool vertical = pDocument && pDocument->m_Orientation == 1;
    BuildOuterCorners(X1, Y1, X2, Y2);
    // All four shapes exist at this point; the loop uses the pointers without a test, so it has to
    // stay ahead of the deletions.
    for (CQV_MivoObjectShape* mark : {m_pTopLeft, m_pTopRight, m_pBottomRight, m_pBottomLeft})
        mark->SetFillType(0);
    // A grey triangle outside the mark rectangle, pointing at the side of the corner numbered 1.
    // On a vertical sheet it lies 30 to 50 units below the bottom right corner, on a horizontal
    // one as far to the right of the top right corner.
    if (m_bArrow) {
        auto* arrow = new CQV_MivoObjectShape();
        CQV_MivoPathList& p = arrow->m_PathList;
        if (vertical) {
            p.MoveTo(0, X2 - 30, Y2 + 30), p.LineTo(X2 - 20, Y2 + 50), p.LineTo(X2 - 40, Y2 + 50);
        } else {
            p.MoveTo(0, X2 + 30, Y1 + 30), p.LineTo(X2 + 50, Y1 + 20), p.LineTo(X2 + 50, Y1 + 40);
        }
        p.EndPath(1);
        arrow->SetFillColor(CQV_Color(0xaaaaaau));
        arrow->SetFillType(1);
        arrow->SetStrokeType(0);
        arrow->UpdateBounds();
        m_pExtra = arrow;
    }
    if (m_bLabels) {
        // Names just the two corners that type 10 keeps, in reading order.
        if (m_nType == 10) {
            NameCorner(*this, vertical ? kBR : kTR, "1");
            NameCorner(*this, vertical ? kBL : kBR, "2");
        } else {
            NameFourCorners(*this, vertical);
        }
    }
    // Leaves the right edge's two marks on a horizontal sheet and the bottom edge's two on a
    // vertical one. The arrow is dropped as well, and its pointer cleared.
    if (m_nType == 10) {
        DeleteCorner(*this, kTL);
        DeleteCorner(*this, vertical ? kTR : kBL);
        delete m_pExtra;
        m_pExtra = nullptr;
    }
    return true;
}

bool CQV_MivoRegMarks_AutoScan::ComputeTransform(CQV_MivoData*)
{
    // The designed positions were taken with the settings' calibration, so the
    // readings are divided by the same units per inch.
    double u = 0, v = 0;
    GetUnitsPerInch(&u, &v);
    return ComputeAroundDesign(u, v);
}

// Makes four L marks with the elbow on the corner point and both arms inwards at full size. The
// slots are overwritten without a delete, so BuildRectangle, which calls FreeMarks, has to run
// first.
void CQV_MivoRegMarks::BuildOuterCorners(double X1, double Y1, double X2, double Y2)
{
    const double L = m_fSize / kMivoMmPerInch * kInch;
    StoreDesigned(kTL, X1, Y1);
    m_pTopLeft = NewPolylineMark({X1, Y1 + L}, {X1, Y1}, {X1 + L, Y1});
    StoreDesigned(kTR, X2, Y1);
    m_pTopRight = NewPolylineMark({X2 - L, Y1}, {X2, Y1}, {X2, Y1 + L});
    StoreDesigned(kBR, X2, Y2);
    m_pBottomRight = NewPolylineMark({X2 - L, Y2}, {X2, Y2}, {X2, Y2 - L});
    StoreDesigned(kBL, X1, Y2);
    m_pBottomLeft = NewPolylineMark({X1, Y2 - L}, {X1, Y2}, {X1 + L, Y2});
}

// ---- Graphtec

namespace {
constexpr double kGraphtecSize = 20.0;       // mm
constexpr double kGraphtecThickness = 1.0;   // mm
} // namespace

CQV_MivoRegMarks_Graphtec::CQV_MivoRegMarks_Graphtec(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter)
{
    m_nType = 3;
    m_fDefaultThickness = kGraphtecThickness;
    m_fDefaultSize = kGraphtecSize;
    m_fDefaultOffset = kGraphtecSize / kMivoMmPerInch;
}

void CQV_MivoRegMarks_Graphtec::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fSize / kMivoMmPerInch;
}

// Size, margin and thickness are fixed for these marks: the three setters ignore their argument
// and report success. The margin is derived from the current size, 20 mm giving about 0.787 inch.
bool CQV_MivoRegMarks_Graphtec::SetOffset(double)
{
    m_fOffset = m_fSize / kMivoMmPerInch;
    return true;
}

bool CQV_MivoRegMarks_Graphtec::SetSize(double)
{
    m_fSize = kGraphtecSize;
    return true;
}

bool CQV_MivoRegMarks_Graphtec::SetThickness(double)
{
    m_fThickness = kGraphtecThickness;
    return true;
}

bool CQV_MivoRegMarks_Graphtec::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // The cutter finds the marks around the design: fixed page positions are not used.
    const int mode = pPage && pPage->m_RegMarkMode == 1 ? 1 : 0;
    if (!BuildRectangle(pPage, mode, m_fOffset, &X1, &Y1, &X2, &Y2))
        return false;
    BuildOuterCorners(X1, Y1, X2, Y2);
    // All four marks stay and are numbered; no type removes a corner here.
    NameFourCorners(*this, pDocument && pDocument->m_Orientation == 1);
    return true;
}

// Has no branch for fixed positions, in line with BuildMarks, which treats that mode as 0. The
// first three readings are enough.
bool CQV_MivoRegMarks_Graphtec::ComputeTransform(CQV_MivoData*)
{
    double u = 0, v = 0;
    GetUnitsPerInch(&u, &v);
    return ComputeAroundDesign(u, v);
}

// ---- partner line: target crosses read with the laser pointer

CQV_MivoRegMarksDovrelKarto::CQV_MivoRegMarksDovrelKarto(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter)
{
    m_nType = 1;
}

// The mark type is left as it is, unlike in the standard set's reset.
void CQV_MivoRegMarksDovrelKarto::ResetDefaults()
{
    m_bShow = false;
    m_fOffset = 0.25;
    m_fThickness = 0.25;
    m_fSize = 3.0;
}

bool CQV_MivoRegMarksDovrelKarto::SetOffset(double inches) { return Mivo_RegMarkStoreInRange(m_fOffset, inches, 0.0, 100.0); }
bool CQV_MivoRegMarksDovrelKarto::SetSize(double mm) { return Mivo_RegMarkStoreInRange(m_fSize, mm, 2.0, 100.0); }
bool CQV_MivoRegMarksDovrelKarto::SetThickness(double mm) { return Mivo_RegMarkStoreInRange(m_fThickness, mm, 0.2, 4.0); }

// Writes eight numbers, x before y, so out needs room for them. The order is top left, top right,
// bottom left, bottom right, which is not the order of the corner constants.
void CQV_MivoRegMarksDovrelKarto::GetDesignedPositions(double* out) const
{
    const double v[8] = {m_fTopLeftX,    m_fTopLeftY,    m_fTopRightX,    m_fTopRightY,
                         m_fBottomLeftX, m_fBottomLeftY, m_fBottomRightX, m_fBottomRightY};
    std::copy(v, v + 8, out);
}

// A false result can still leave marks behind: without design bounds nothing is built, but marks
// that do not fit the material are drawn anyway. m_nNothingBuilt tells the cases apart.
bool CQV_MivoRegMarksDovrelKarto::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    FreeMarks();
    const int mode = pPage ? pPage->m_RegMarkMode : 0;
    double d[4];  // left, right, top, bottom
    GetSideDistances(pPage, mode != 0, m_fOffset, d);
    CQV_Rect<double> b;
    if (!GetDesignBounds(pPage, b)) {
        m_nNothingBuilt = 1;
        return false;
    }
    if (mode == 2)
        m_fMarkLeft = d[0], m_fMarkTop = d[2], m_fMarkRight = d[1], m_fMarkBottom = d[3];
    else
        m_fMarkLeft = b.left - d[0], m_fMarkTop = b.top - d[2], m_fMarkRight = b.right + d[1],
        m_fMarkBottom = b.bottom + d[3];

    // The material on the mat, inch: a horizontal mat holds it at its bottom.
    bool fits = true;
    if (pDocument) {
        double matW = 0, matH = 0, mw = 0, mh = 0;
        pDocument->GetOutputMatSize(&matW, &matH);
        pDocument->GetOrientedMaterialSize(&mw, &mh);
        // With a mat 12 inches high and material 8.5 high, orientation 0 allows marks from 3.5 to
        // 12 inches; the other orientation allows 0 to 8.5.
        const double top = pDocument->m_Orientation == 0 ? matH - mh : 0.0;
        const double bottom = pDocument->m_Orientation == 0 ? matH : mh;
        // Codes 2 to 5 stand for left, top, right and bottom. A later test overwrites an earlier
        // one, so marks beyond both left and bottom report 5.
        auto fail = [&](int code) {
            m_nNothingBuilt = code;
            fits = false;
        };
        if (m_fMarkLeft < 0)
            fail(2);
        if (m_fMarkTop < top)
            fail(3);
        if (m_fMarkRight > mw)
            fail(4);
        if (m_fMarkBottom > bottom)
            fail(5);
    }

    RegPoint centres[4] = {{m_fMarkLeft * kInch, m_fMarkTop * kInch},
                           {m_fMarkRight * kInch, m_fMarkTop * kInch},
                           {m_fMarkRight * kInch, m_fMarkBottom * kInch},
                           {m_fMarkLeft * kInch, m_fMarkBottom * kInch}};
    if (mode == 2)
        for (int i = 0; i < 4; ++i)
            centres[i] = {pPage->m_RegMarkCorners[2 * i] * kInch, pPage->m_RegMarkCorners[2 * i + 1] * kInch};
    // Half the size is the long arm: 3 mm gives about 5.7 units, and the short arm is 0.6 of that,
    // about 3.4.
    const double h = m_fSize / kMivoMmPerInch * kInch * 0.5;
    for (int corner : {kTL, kTR, kBR, kBL}) {
        const double X = centres[corner].x, Y = centres[corner].y;
        SetDesigned(corner, ToDeviceX(X), ToDeviceY(Y));
        // The arms towards the other marks are the long ones.
        const bool left = corner == kTL || corner == kBL, top = corner == kTL || corner == kTR;
        const double leftArm = left ? 0.6 * h : h, rightArm = left ? h : 0.6 * h;
        const double upArm = top ? 0.6 * h : h, downArm = top ? h : 0.6 * h;
        CQV_MivoObjectShape* shape = NewMarkShape();
        CQV_MivoPathList& p = shape->m_PathList;
        p.MoveTo(0, X - kMarkGap, Y), p.LineTo(X - kMarkGap - leftArm, Y), p.EndPath(0);
        p.MoveTo(0, X + kMarkGap, Y), p.LineTo(X + kMarkGap + rightArm, Y), p.EndPath(0);
        p.MoveTo(0, X, Y - kMarkGap), p.LineTo(X, Y - kMarkGap - upArm), p.EndPath(0);
        p.MoveTo(0, X, Y + kMarkGap), p.LineTo(X, Y + kMarkGap + downArm), p.EndPath(0);
        p.MoveTo(0, X - 0.5, Y - 0.5);
        p.LineTo(X + 0.5, Y - 0.5);
        p.LineTo(X + 0.5, Y + 0.5);
        p.LineTo(X - 0.5, Y + 0.5);
        p.EndPath(1);
        FinishMark(shape);
        CornerSlot(*this, corner) = shape;
    }

    const bool vertical = pDocument && pDocument->m_Orientation == 1;
    // The corners are listed in reading order, so position i gets number i + 1. A count of 0 keeps
    // all four marks without numbers.
    struct Keep {
        int corners[3];
        int count;
    } keep{{0, 0, 0}, 0};
    switch (m_nType) {
    // Two marks lie on a diagonal, so ComputeTransform can still get shift, rotation and one
    // common scale from them.
    case 0: keep = vertical ? Keep{{kTL, kBR}, 2} : Keep{{kBL, kTR}, 2}; break;
    case 1: keep = vertical ? Keep{{kTL, kTR, kBR}, 3} : Keep{{kBL, kTL, kTR}, 3}; break;
    case 2: keep = vertical ? Keep{{kTL, kBL, kBR}, 3} : Keep{{kBL, kBR, kTR}, 3}; break;
    default: break;
    }
    if (keep.count > 0) {
        for (int corner : {kTL, kTR, kBR, kBL})
            if (std::find(keep.corners, keep.corners + keep.count, corner) == keep.corners + keep.count)
                DeleteCorner(*this, corner);
        const char* names[3] = {"1", "2", "3"};
        for (int i = 0; i < keep.count; ++i)
            NameCorner(*this, keep.corners[i], names[i]);
    }
    return fits;
}

// Types 1 and 2 use the edges of the whole mark rectangle, every other type a single diagonal.
bool CQV_MivoRegMarksDovrelKarto::ComputeTransform(CQV_MivoData* pDocument)
{
    const bool three = m_nType == 1 || m_nType == 2;
    const bool vertical = pDocument && pDocument->m_Orientation == 1;
    // Only positions of this reading count; an earlier reading's leftovers never do.
    const unsigned needed = three ? 0xfu : (vertical ? 0x5u : 0xau);
    const bool complete = (m_ReadMask & needed) == needed;
    m_ReadMask = 0;
    double u = 0, v = 0;
    GetUnitsPerInch(&u, &v);
    if (!complete || !(u > 0) || !(v > 0))
        return false;
    const RegPoint tl{m_fTopLeftX / u, m_fTopLeftY / v}, tr{m_fTopRightX / u, m_fTopRightY / v};
    const RegPoint bl{m_fBottomLeftX / u, m_fBottomLeftY / v};
    const RegPoint br{m_fBottomRightX / u, m_fBottomRightY / v};
    RegPoint read[4];
    for (int i = 0; i < 4; ++i)
        read[i] = {m_fReadX[i] / u, m_fReadY[i] / v};
    auto angle = [](RegPoint a, RegPoint b) { return std::atan2(a.y - b.y, a.x - b.x) * kDegreesPerRadian; };
    double sx = 0, sy = 0, rotation = 0;
    RegPoint md{}, mr{};
    if (three) {
        const double d1 = Dist(tl, tr), d2 = Dist(tr, br);
        if (!(d1 > 0) || !(d2 > 0))
            return false;
        // The top edge gives the width scale and the right edge the height scale; the centre comes
        // from the bottom left to top right diagonal.
        sx = Dist(read[0], read[1]) / d1;
        sy = Dist(read[1], read[2]) / d2;
        rotation = angle(tl, tr) - angle(read[0], read[1]);
        md = Mid(bl, tr);
        mr = Mid(read[3], read[1]);
    } else {
        const RegPoint a = vertical ? tl : bl, b = vertical ? br : tr;
        const RegPoint ra = vertical ? read[0] : read[3], rb = vertical ? read[2] : read[1];
        const double dd = Dist(a, b);
        if (!(dd > 0))
            return false;
        // One distance cannot separate width from height, so both get the same scale: a 10 inch
        // diagonal read as 10.05 gives 1.005.
        sx = sy = Dist(ra, rb) / dd;
        md = Mid(a, b);
        mr = Mid(ra, rb);
        // The line from a mark to the middle has the direction of the whole diagonal, so half of
        // it is enough for the angle.
        rotation = angle(a, md) - angle(ra, mr);
    }
    const double ox = mr.x - md.x, oy = mr.y - md.y;
    if (!AllFinite({sx, sy, rotation, ox, oy, md.x, md.y}) || !(sx > 0) || !(sy > 0))
        return false;
    Mivo_SetRegMarksTransform(ox, oy, sx, sy, rotation, md.x, md.y);
    return true;
}
