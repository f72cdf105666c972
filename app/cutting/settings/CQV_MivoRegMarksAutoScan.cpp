/*
 * Builds the corner marks for the GCC, KNK Force and Pazzles cutters and sets the sizes and limits
 * of each set. A build takes the mark rectangle from BuildRectangle, describes each mark as
 * strokes in internal units and stores the new shapes in the inherited pointers, which own them.
 * The GCC set leaves the corner shapes to a virtual method, so its variant changes only the
 * crossed corner and the numbering. KNK Force inherits its building, while Pazzles places a single
 * mark and computes no correction.
 */
#include <cmath>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"

namespace {
// Internal units per inch. Sizes are in mm and offsets in inch, so a 12.7 mm mark becomes 12.7 /
// 25.4 * 96 = 48 units.
constexpr double kScanInch = 96.0;
constexpr double kCross = 10.0;  // how far the crossed corner's arms pass the corner

struct ScanStroke {
    double x0, y0, x1, y1, x2, y2;
    bool elbow;  // a third point
};

// One mark of one or two strokes, black and unfilled.
CQV_MivoObjectShape* NewScanMark(std::initializer_list<ScanStroke> strokes)
{
    // The caller owns the shape; the sets keep it in a member that FreeMarks deletes.
    auto* shape = new CQV_MivoObjectShape();
    for (const ScanStroke& s : strokes) {
        shape->m_PathList.MoveTo(0, s.x0, s.y0);
        shape->m_PathList.LineTo(s.x1, s.y1);
        if (s.elbow)
            shape->m_PathList.LineTo(s.x2, s.y2);
        shape->m_PathList.EndPath(0);
    }
    shape->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    shape->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    shape->SetFillType(0);
    shape->UpdateBounds();
    return shape;
}

ScanStroke Elbow(double ax, double ay, double cx, double cy, double bx, double by)
{
    return {ax, ay, cx, cy, bx, by, true};
}

ScanStroke Line(double ax, double ay, double bx, double by)
{
    return {ax, ay, bx, by, 0, 0, false};
}

// All four corner pointers must be set before this call, since each is dereferenced.
void NameScanMarks(CQV_MivoRegMarksBase& set, const char* tl, const char* tr, const char* br, const char* bl)
{
    set.m_pTopLeft->SetName(CQV_String(tl));
    set.m_pTopRight->SetName(CQV_String(tr));
    set.m_pBottomRight->SetName(CQV_String(br));
    set.m_pBottomLeft->SetName(CQV_String(bl));
}
} // namespace

// ---- GCC

CQV_MivoRegMarks_AutoScanGcc::CQV_MivoRegMarks_AutoScanGcc(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks_AutoScan(pCutter)
{
    m_nType = 3;
    m_fDefaultThickness = 1.0;
    m_fMinThickness = 1.0, m_fMaxThickness = 2.0;
    m_fDefaultSize = 15.0;
    m_fMinSize = 10.0, m_fMaxSize = 50.0;
    m_fDefaultOffset = 5.0 / kMivoMmPerInch;
    // Offsets are in inch, so these limits are about 1 mm and 50 mm.
    m_fMinOffset = 0.03937, m_fMaxOffset = 1.9685;
}

// Margins, sensitivity and the segment settings keep their values here, unlike in the base's
// reset.
void CQV_MivoRegMarks_AutoScanGcc::ResetDefaults()
{
    m_nType = 3;
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fDefaultOffset;
}

// The base's refusing setters over the GCC limits, not the automatic set's clamping.
bool CQV_MivoRegMarks_AutoScanGcc::SetOffset(double inches) { return CQV_MivoRegMarksBase::SetOffset(inches); }
bool CQV_MivoRegMarks_AutoScanGcc::SetSize(double mm) { return CQV_MivoRegMarksBase::SetSize(mm); }
bool CQV_MivoRegMarks_AutoScanGcc::SetThickness(double mm) { return CQV_MivoRegMarksBase::SetThickness(mm); }

bool CQV_MivoRegMarks_AutoScanGcc::ComputeTransform(CQV_MivoData* pDocument)
{
    return CQV_MivoRegMarks_AutoScan::ComputeTransform(pDocument);
}

bool CQV_MivoRegMarks_AutoScanGcc::BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    // The mark size is added to the distance; fixed page positions are not used.
    const bool pageSides = pPage && pPage->m_RegMarkMode == 1;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Without page distances the rectangle lies offset plus size away from the design, so the
    // inward arms end one offset short of it: by default 5 + 15 = 20 mm out, less 15 mm of arm,
    // leaves 5 mm.
    if (!BuildRectangle(pPage, pageSides ? 1 : 0, m_fOffset + m_fSize / kMivoMmPerInch, &X1, &Y1, &X2, &Y2))
        return false;
    const bool vertical = pDocument && pDocument->m_Orientation == 1;
    StoreDesigned(0, X1, Y1);
    StoreDesigned(1, X2, Y1);
    StoreDesigned(2, X2, Y2);
    StoreDesigned(3, X1, Y2);
    BuildCorners(vertical, X1, Y1, X2, Y2);
    if (m_bSegmentMarks)
        BuildSegmentMarks(X1, Y1, X2, Y2);
    return true;
}

// The crossed corner is number 1 in both layouts and the others follow clockwise: top-right
// crossed gives 2 bottom-right, 3 bottom-left, 4 top-left. Shapes and names must therefore change
// together.
void CQV_MivoRegMarks_AutoScanGcc::BuildCorners(bool vertical, double X1, double Y1, double X2, double Y2)
{
    const double L = m_fSize / kMivoMmPerInch * kScanInch;
    m_pTopLeft = NewScanMark({Elbow(X1, Y1 + L, X1, Y1, X1 + L, Y1)});
    m_pTopRight = vertical ? NewScanMark({Elbow(X2 - L, Y1, X2, Y1, X2, Y1 + L)})
                           : NewScanMark({Line(X2 - L, Y1, X2 + kCross, Y1), Line(X2, Y1 - kCross, X2, Y1 + L)});
    m_pBottomRight = vertical ? NewScanMark({Line(X2 - L, Y2, X2 + kCross, Y2), Line(X2, Y2 + kCross, X2, Y2 - L)})
                              : NewScanMark({Elbow(X2 - L, Y2, X2, Y2, X2, Y2 - L)});
    m_pBottomLeft = NewScanMark({Elbow(X1, Y2 - L, X1, Y2, X1 + L, Y2)});
    if (vertical)
        NameScanMarks(*this, "3", "4", "1", "2");
    else
        NameScanMarks(*this, "4", "1", "2", "3");
}

void CQV_MivoRegMarks_AutoScanGcc::BuildSegmentMarks(double X1, double Y1, double X2, double Y2)
{
    const double L = m_fSize / kMivoMmPerInch * kScanInch;
    const double sy = m_fSegmentSpacingY / kMivoMmPerInch * kScanInch, h = Y2 - Y1;
    // A spacing of zero, or one at least as long as the side, gives no marks on it.
    if (sy > 0 && sy < h) {
        // The counter advances by whole units, so rounding can put the last mark on the edge.
        double y = Y1 + sy;
        // With a spacing of 100.5 and a height of 402 the counter runs 100, 200, 300, 400, so four
        // marks are built and the last one lies at 402.
        for (int64_t counter = static_cast<int64_t>(sy); counter < static_cast<int64_t>(h);
             counter = static_cast<int64_t>(counter + sy), y += sy) {
            // Each mark is a T, a bar of two arm lengths along the edge with a stem pointing
            // inward. Lists 2 and 3 are the left and right edges, lists 0 and 1 the top and
            // bottom.
            m_SegmentMarks[2].push_back(NewScanMark({Line(X1, y - L, X1, y + L), Line(X1, y, X1 + L, y)}));
            m_SegmentMarks[3].push_back(NewScanMark({Line(X2, y - L, X2, y + L), Line(X2, y, X2 - L, y)}));
        }
    }
    const double sx = m_fSegmentSpacingX / kMivoMmPerInch * kScanInch, w = X2 - X1;
    if (sx > 0 && sx < w) {
        double x = X1 + sx;
        for (int64_t counter = static_cast<int64_t>(sx); counter < static_cast<int64_t>(w);
             counter = static_cast<int64_t>(counter + sx), x += sx) {
            m_SegmentMarks[0].push_back(NewScanMark({Line(x - L, Y1, x + L, Y1), Line(x, Y1, x, Y1 + L)}));
            m_SegmentMarks[1].push_back(NewScanMark({Line(x - L, Y2, x + L, Y2), Line(x, Y2, x, Y2 - L)}));
        }
    }
}

// Crosses the corner diagonally opposite to the GCC set's: top-left when vertical, bottom-left
// when horizontal. It is again number 1, with the rest clockwise.
void CQV_MivoRegMarks_AutoScanGccICraft::BuildCorners(bool vertical, double X1, double Y1, double X2, double Y2)
{
    const double L = m_fSize / kMivoMmPerInch * kScanInch;
    m_pTopLeft = vertical ? NewScanMark({Line(X1, Y1 + L, X1, Y1 - kCross), Line(X1 - kCross, Y1, X1 + L, Y1)})
                          : NewScanMark({Elbow(X1, Y1 + L, X1, Y1, X1 + L, Y1)});
    m_pTopRight = NewScanMark({Elbow(X2 - L, Y1, X2, Y1, X2, Y1 + L)});
    m_pBottomRight = NewScanMark({Elbow(X2 - L, Y2, X2, Y2, X2, Y2 - L)});
    m_pBottomLeft = vertical ? NewScanMark({Elbow(X1, Y2 - L, X1, Y2, X1 + L, Y2)})
                             : NewScanMark({Line(X1, Y2 - L, X1, Y2 + kCross), Line(X1 - kCross, Y2, X1 + L, Y2)});
    if (vertical)
        NameScanMarks(*this, "1", "2", "3", "4");
    else
        NameScanMarks(*this, "2", "3", "4", "1");
}

// ---- KNK Force

CQV_MivoRegMarks_AutoScanKnkForce::CQV_MivoRegMarks_AutoScanKnkForce(CQV_MivoCutter* pCutter)
    : CQV_MivoRegMarks_AutoScan(pCutter)
{
    m_nType = 11;
    m_fDefaultThickness = 1.3;
    m_fDefaultSize = 7.0;
    m_fDefaultOffset = 7.0 / kMivoMmPerInch;
    m_nReadMode = 2;
    m_bJogToFirst = false;
}

void CQV_MivoRegMarks_AutoScanKnkForce::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fDefaultOffset;
}

void CQV_MivoRegMarks_AutoScanKnkForce::LoadPrefs(const char* prefix, QV_PREFS* prefs)
{
    CQV_MivoRegMarks_AutoScan::LoadPrefs(prefix, prefs);
    // The load may just have stored a saved thickness; putting the default back keeps preferences
    // from changing the line width.
    m_fThickness = m_fDefaultThickness;
}

// ---- Pazzles

CQV_MivoRegMarks_AutoScanPazzles::CQV_MivoRegMarks_AutoScanPazzles(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter)
{
    m_nType = 5;
    m_fDefaultThickness = 0.9;
    m_fMinThickness = 0.38, m_fMaxThickness = 5.0;
    m_fDefaultSize = 12.7;
    m_fMinSize = 20.0, m_fMaxSize = 100.0;
    m_fDefaultOffset = 0.6;
    m_fMinOffset = 0.6, m_fMaxOffset = 10.0;
}

void CQV_MivoRegMarks_AutoScanPazzles::ResetDefaults()
{
    m_nType = 5;
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    // The offset equals the mark size, 12.7 / 25.4 = 0.5 inch, which is the least that SetSize
    // allows for this size.
    m_fOffset = m_fDefaultSize / kMivoMmPerInch;
}

bool CQV_MivoRegMarks_AutoScanPazzles::SetOffset(double inches)
{
    // A damaged value must not move the mark off the sheet's numbers altogether.
    if (!std::isfinite(inches))
        return false;
    m_fOffset = inches;
    return true;
}

bool CQV_MivoRegMarks_AutoScanPazzles::SetSize(double mm)
{
    if (!std::isfinite(mm))
        return false;
    // Anything under the 20 mm minimum becomes the 12.7 mm default, so 15 gives 12.7 while 25
    // stays 25.
    m_fSize = mm < m_fMinSize ? m_fDefaultSize : mm;
    // The mark reaches one size inward from the rectangle, so a smaller offset would let it run
    // into the design. A size of 25.4 mm raises an offset of 0.6 to 1.0.
    if (m_fOffset < m_fSize / kMivoMmPerInch)
        m_fOffset = m_fSize / kMivoMmPerInch;
    return true;
}

bool CQV_MivoRegMarks_AutoScanPazzles::SetThickness(double mm)
{
    if (!std::isfinite(mm))
        return false;
    // A thin value is raised, not refused: 0.5 is stored as 0.9 and the call still returns true.
    m_fThickness = std::max(mm, m_fDefaultThickness);
    return true;
}

bool CQV_MivoRegMarks_AutoScanPazzles::ComputeTransform(CQV_MivoData*)
{
    // The cutter corrects the cut itself.
    m_ReadMask = 0;
    return false;
}

bool CQV_MivoRegMarks_AutoScanPazzles::BuildMarks(CQV_MivoData*, CQV_MivoPage* pPage)
{
    m_nNothingBuilt = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (!BuildRectangle(pPage, pPage && pPage->m_RegMarkMode == 1 ? 1 : 0, m_fOffset, &X1, &Y1, &X2, &Y2))
        return false;
    const double L = m_fSize / kMivoMmPerInch * kScanInch;
    double x0 = 0, y0 = 0;
    // The type picks the corner, and x0, y0 is the top left of the square the mark fills. For type
    // 5 with X2 = 800, Y1 = 100 and L = 48 the square starts at (752, 100).
    switch (m_nType) {
    case 4: x0 = X1, y0 = Y1; break;
    case 5: x0 = X2 - L, y0 = Y1; break;
    case 6: x0 = X1, y0 = Y2 - L; break;
    case 7: x0 = X2 - L, y0 = Y2 - L; break;
    default: {
        CQV_Rect<double> b;
        GetDesignBounds(pPage, b);
        // Any other type starts the square at the design's own top left; the bounds are in inch
        // and need scaling.
        x0 = b.left * kScanInch, y0 = b.top * kScanInch;
        break;
    }
    }
    // The arms meet at the bottom left of the square whichever corner was picked, (752, 148) in
    // the example above. The mark goes into the top-left pointer for every type.
    m_pTopLeft = NewScanMark({Elbow(x0, y0, x0, y0 + L, x0 + L, y0 + L)});
    // The driver sends this point itself, in internal units.
    m_fTopLeftX = x0;
    m_fTopLeftY = y0 + L;
    return true;
}
