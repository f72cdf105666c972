/*
 * Builds the printed corner marks of two mark sets that share their defaults, XML code and shape
 * helpers. Sizes and thicknesses are kept in millimetres, but mark positions are worked out in
 * inches, and the shape helpers turn them into object units at 96 per inch. Each BuildMarks drops
 * the old marks, widens the design bounds by the four side distances, records the mark values and
 * creates three corner objects. It returns false without new marks when there is no active cutter,
 * page or design bounds.
 */
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoRegMarks_p.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {
constexpr double kSensorInch = 96.0;
constexpr double kSensorMargin = 0.625;
constexpr double kSensorThickness = 0.5;
constexpr double kSilhouetteMarkSize = 20.0;
constexpr double kRolandMarkSize = 10.0;
constexpr double kSquareSide = 0.1968503937007874;  // 5 mm

// Writes the fields directly, past the range checks of the setters, so size must already be a
// valid value in millimetres. The offset goes back to the set's own default, the margins and
// thickness to the shared constants.
void SensorReset(CQV_MivoRegMarksBase& set, double size)
{
    set.m_bShow = false;
    set.m_fMarginLeft = set.m_fMarginRight = set.m_fMarginTop = set.m_fMarginBottom = kSensorMargin;
    set.m_fOffset = set.m_fDefaultOffset;
    set.m_fThickness = kSensorThickness;
    set.m_fSize = size;
}

// Values go through the setters: a project file must not give marks of any size.
bool SensorReadXml(CQV_MivoRegMarksBase& set, const CQV_XmlNodeHandle& e)
{
    // An absent attribute leaves its field as it was. A value outside a setter's range is dropped
    // without failing the read: a size of 150 is above the limit of 100, so the earlier size
    // stays.
    CQV_XmlAttribute a;
    if (e.GetAttribute("show", a))
        set.SetShow(a.GetValueBool());
    if (e.GetAttribute("margin_l", a))
        set.SetMarginLeft(a.GetValueDouble(set.m_fMarginLeft));
    if (e.GetAttribute("margin_r", a))
        set.SetMarginRight(a.GetValueDouble(set.m_fMarginRight));
    if (e.GetAttribute("margin_t", a))
        set.SetMarginTop(a.GetValueDouble(set.m_fMarginTop));
    if (e.GetAttribute("margin_b", a))
        set.SetMarginBottom(a.GetValueDouble(set.m_fMarginBottom));
    if (e.GetAttribute("size", a))
        set.SetSize(a.GetValueDouble(set.m_fSize));
    if (e.GetAttribute("thick", a))
        set.SetThickness(a.GetValueDouble(set.m_fThickness));
    return true;
}

bool SensorWriteXml(const CQV_MivoRegMarksBase& set, CQV_XmlWriter& w)
{
    w.WriteText("<regmarks_silhouette show=\"").WriteText(set.m_bShow ? "true" : "false");
    const std::pair<const char*, double> values[] = {
        {"margin_l", set.m_fMarginLeft}, {"margin_r", set.m_fMarginRight}, {"margin_t", set.m_fMarginTop},
        {"margin_b", set.m_fMarginBottom}, {"size", set.m_fSize}, {"thick", set.m_fThickness}};
    for (const auto& [name, value] : values) {
        // Each round first closes the quote left open by the value before it, starting with that
        // of show; the text after the loop closes the last one.
        w.WriteText("\" ").WriteText(name).WriteText("=\"");
        w << value;
    }
    w.WriteText("\" />\n");
    return true;
}

// Draws an open path from arm end a through corner c to arm end b, all in inches. The stroke width
// is not set here.
CQV_MivoObjectShape* SensorL(double ax, double ay, double cx, double cy, double bx, double by)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.MoveTo(0, ax * kSensorInch, ay * kSensorInch);
    shape->m_PathList.LineTo(cx * kSensorInch, cy * kSensorInch);
    shape->m_PathList.LineTo(bx * kSensorInch, by * kSensorInch);
    shape->m_PathList.EndPath(0);
    shape->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    shape->SetFillType(0);
    shape->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    // The points went straight into the path list, so the bounds are refreshed once the path is
    // complete.
    shape->UpdateBounds();
    return shape;
}

// Takes the edges in inches. Only the circle sets stroke type 0; the square keeps the stroke type
// a new shape starts with.
CQV_MivoObjectShape* SensorSquare(double l, double t, double r, double b, bool circle)
{
    auto* shape = new CQV_MivoObjectShape();
    const CQV_Rect<double> rect(l * kSensorInch, t * kSensorInch, r * kSensorInch, b * kSensorInch);
    if (circle) {
        shape->m_PathList.AddCircle(rect);
        shape->SetStrokeType(0);
    } else {
        shape->m_PathList.AddRect(rect);
    }
    shape->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    shape->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    shape->UpdateBounds();
    return shape;
}
} // namespace

// ---- Silhouette

CQV_MivoRegMarksSilhouette::CQV_MivoRegMarksSilhouette(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter)
{
    m_fThickness = m_fDefaultThickness = kSensorThickness;
    m_fSize = m_fDefaultSize = kSilhouetteMarkSize;
}

void CQV_MivoRegMarksSilhouette::ResetDefaults()
{
    SensorReset(*this, kSilhouetteMarkSize);
    m_bSegmentMarks = false;
    m_nSensitivity = 19;
}

// A value outside the range, or one that is not a number, returns false and keeps the old size.
bool CQV_MivoRegMarksSilhouette::SetSize(double mm) { return Mivo_RegMarkStoreInRange(m_fSize, mm, 2.0, 100.0); }
bool CQV_MivoRegMarksSilhouette::SetThickness(double mm) { return Mivo_RegMarkStoreInRange(m_fThickness, mm, 0.2, 4.0); }
bool CQV_MivoRegMarksSilhouette::ReadXml(const CQV_XmlNodeHandle& e) { return SensorReadXml(*this, e); }
bool CQV_MivoRegMarksSilhouette::WriteXml(CQV_XmlWriter& w) { return SensorWriteXml(*this, w); }

bool CQV_MivoRegMarksSilhouette::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    // Comes before the checks, so a failed build does not keep the marks of an earlier page or
    // cutter.
    FreeMarks();
    CQV_MivoCutter* active = Mivo_GetActiveCutter();
    if (!active || !pPage)
        return false;
    // Kinds 55 and 56 get the square whatever their model index; otherwise models 1 and 2 get it,
    // model 0 gets three L marks, and any other model gets no marks.
    bool square = false;
    if (active->m_Kind == 55 || active->m_Kind == 56)
        square = true;
    else if (active->GetModelIndex() == 1 || active->GetModelIndex() == 2)
        square = true;
    else if (active->GetModelIndex() != 0)
        return false;
    const double S = m_fSize / kMivoMmPerInch;
    double d[4];
    // The arm length is part of the distance asked for, since the marks reach inwards from the
    // outer corners. 20 mm gives S = 0.787 inch.
    GetSideDistances(pPage, pPage->m_RegMarkMode == 1, m_fOffset + S, d);
    const double dl = d[0], dr = d[1], dt = d[2], db = d[3];
    CQV_Rect<double> b;
    if (!GetDesignBounds(pPage, b))
        return false;
    // y grows downwards, so left and top are subtracted. With the design's left edge at 2 and dl =
    // 1, the mark corner lies at x = 1 inch, or 96 object units.
    const double x1 = b.left - dl, y1 = b.top - dt, x2 = b.right + dr, y2 = b.bottom + db;
    m_fMarkLeft = x1, m_fMarkTop = y1, m_fMarkRight = x2, m_fMarkBottom = y2;
    const double Q = kSquareSide;
    // Without a document the marks are built as for orientation 1. The bottom right corner stays
    // empty here, the top right one in the other branch.
    if (!pDocument || pDocument->m_Orientation == 1) {
        m_pTopLeft = square ? SensorSquare(x1, y1, x1 + Q, y1 + Q, false) : SensorL(x1, y1 + S, x1, y1, x1 + S, y1);
        m_pTopRight = SensorL(x2 - S, y1, x2, y1, x2, y1 + S);
        m_pBottomLeft = SensorL(x1 + S, y2, x1, y2, x1, y2 - S);
    } else {
        // A horizontal mat turns the side distances with the sheet.
        const double X1 = b.left - dt, Y1 = b.top - dr, X2 = b.right + db, Y2 = b.bottom + dl;
        // With distances of 1, 2, 3 and 4 for left, right, top and bottom, the turned design grows
        // by 3 on the left, 2 at the top, 4 on the right and 1 at the bottom.
        m_pTopLeft = SensorL(X1, Y1 + S, X1, Y1, X1 + S, Y1);
        // The quarter turn brings the sheet's top left corner to the bottom left, so the square
        // goes there.
        m_pBottomLeft = square ? SensorSquare(X1, Y2 - Q, X1 + Q, Y2, false) : SensorL(X1 + S, Y2, X1, Y2, X1, Y2 - S);
        m_pBottomRight = SensorL(X2 - S, Y2, X2, Y2, X2, Y2 - S);
    }
    return true;
}

// ---- Roland

CQV_MivoRegMarksRoland::CQV_MivoRegMarksRoland(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter)
{
    m_fThickness = m_fDefaultThickness = kSensorThickness;
    m_fSize = m_fDefaultSize = kRolandMarkSize;
    m_nType = 2;
}

void CQV_MivoRegMarksRoland::ResetDefaults() { SensorReset(*this, kRolandMarkSize); }
bool CQV_MivoRegMarksRoland::SetSize(double mm) { return Mivo_RegMarkStoreInRange(m_fSize, mm, 2.0, 100.0); }
bool CQV_MivoRegMarksRoland::SetThickness(double mm) { return Mivo_RegMarkStoreInRange(m_fThickness, mm, 0.2, 4.0); }
bool CQV_MivoRegMarksRoland::ReadXml(const CQV_XmlNodeHandle& e) { return SensorReadXml(*this, e); }
bool CQV_MivoRegMarksRoland::WriteXml(CQV_XmlWriter& w) { return SensorWriteXml(*this, w); }

bool CQV_MivoRegMarksRoland::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    // Set again on every build, even one that fails below, so a size from SetSize or a project
    // file does not change the circles.
    m_fSize = kRolandMarkSize;
    FreeMarks();
    if (!Mivo_GetActiveCutter() || !pPage)
        return false;
    const double S = m_fSize / kMivoMmPerInch;
    const int mode = pPage->m_RegMarkMode;
    double d[4];
    GetSideDistances(pPage, mode != 0, m_fOffset + S, d);
    const double dl = d[0], dr = d[1], dt = d[2], db = d[3];
    CQV_Rect<double> b;
    if (!GetDesignBounds(pPage, b))
        return false;
    const double x1 = b.left - dl, y1 = b.top - dt, x2 = b.right + dr, y2 = b.bottom + db;
    // In mode 2 the four mark fields hold side distances, in other modes the positions of the
    // outer rectangle. Code that reads them must know the page's mode.
    if (mode == 2)
        m_fMarkLeft = dl, m_fMarkTop = dt, m_fMarkRight = dr, m_fMarkBottom = db;
    else
        m_fMarkLeft = x1, m_fMarkTop = y1, m_fMarkRight = x2, m_fMarkBottom = y2;
    // Each circle fills a box of side S inside the outer rectangle: with x1 = 1 and 10 mm, it
    // spans 1 to 1.394 inches. In the other orientation the first circle sits at the top right,
    // though m_pTopLeft still holds it.
    if (!pDocument || pDocument->m_Orientation == 1)
        m_pTopLeft = SensorSquare(x1, y1, x1 + S, y1 + S, true);
    else
        m_pTopLeft = SensorSquare(x2 - S, y1, x2, y1 + S, true);
    m_pBottomRight = SensorSquare(x2 - S, y2 - S, x2, y2, true);
    m_pBottomLeft = SensorSquare(x1, y2 - S, x1 + S, y2, true);
    return true;
}
