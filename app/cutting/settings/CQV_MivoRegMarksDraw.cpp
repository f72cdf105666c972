// Drawing the registration marks on the mat, into previews and printed pages.
#include <algorithm>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {
constexpr double kDrawInch = 96.0;  // internal units per inch
constexpr uint64_t kDrawStroke = 0x1, kDrawFill = 0x2, kDrawSkipScore = 0x80000;
constexpr uint32_t kLabelGrey = 0xff999999u;

// Marks follow the design, which may lie anywhere: a place past what a long holds is
// drawn at the edge of that range, never converted out of it.
long DrawUnits(double v) { return v == v ? static_cast<long>(std::clamp(v, -9.0e18, 9.0e18)) : 0; }

// The print drawing works in the context's pixels: the thickness at the context's own
// resolution, never at a value of the whole process.
double PrintLineWidth(double thicknessMm, const CQV_MivoGfxContext& context)
{
    // A 0.5 mm line at 300 pixels an inch gives 0.5 / 25.4 * 300, about 5.9 pixels. A context with
    // no positive resolution falls back to 96 an inch, so the width does not collapse to zero.
    return thicknessMm / kMivoMmPerInch * (context.m_fDpiX > 0 ? context.m_fDpiX : kDrawInch);
}

enum { kDrawTL = 0, kDrawTR = 1, kDrawBR = 2, kDrawBL = 3 };

// The corner marks in drawing order: top-left, top-right, bottom-right, bottom-left.
struct DrawnCorner {
    CQV_MivoObjectShape* mark;
    // Travels with the mark, so that a loop which skips a null mark still puts the next label on
    // the correct side.
    int corner;
};

// Fills four entries, so out must have room for them. The pointers are borrowed from the set and
// may be null; the drawing loops test each one before use.
void CornersInOrder(const CQV_MivoRegMarksBase& set, DrawnCorner* out)
{
    out[0] = {set.m_pTopLeft, kDrawTL};
    out[1] = {set.m_pTopRight, kDrawTR};
    out[2] = {set.m_pBottomRight, kDrawBR};
    out[3] = {set.m_pBottomLeft, kDrawBL};
}

// Writes the mark's name in whatever colour the context has at that moment, so the caller chooses
// the colour first.
void DrawCornerLabel(CQV_MivoGfxContext& context, const CQV_MivoObjectShape& mark, int corner)
{
    double x = 0, y = 0;
    Mivo_GetRegMarkLabelPoint(mark, corner == kDrawTL || corner == kDrawBL, corner == kDrawTL || corner == kDrawTR, &x,
                              &y);
    context.DrawText(mark.m_Name.GetString(), DrawUnits(x * kDrawInch), DrawUnits(y * kDrawInch));
}

// An empty path list counts as open. DrawPreview uses the answer to decide whether a corner mark
// is filled as well as stroked.
bool FirstSubPathClosed(const CQV_MivoObject& mark)
{
    const CQV_MivoSubPath* first = mark.m_PathList.GetSubPathCount() > 0 ? mark.m_PathList.GetSubPath(0) : nullptr;
    return first && first->IsClosed();
}

// The sensor-read sets draw only their corner shapes, stroked and filled.
void DrawSensorMarksOnMat(const CQV_MivoRegMarksBase& set, CQV_MivoGfxContext& context)
{
    DrawnCorner corners[4];
    CornersInOrder(set, corners);
    for (const DrawnCorner& c : corners)
        if (c.mark)
            c.mark->Draw(context, kDrawStroke | kDrawFill, nullptr, nullptr);
}

void DrawSensorMarksForPrint(const CQV_MivoRegMarksBase& set, CQV_MivoGfxContext& context)
{
    context.SaveState();
    context.SetLineWidth(PrintLineWidth(set.GetThickness(), context));
    DrawnCorner corners[4];
    CornersInOrder(set, corners);
    for (const DrawnCorner& c : corners)
        if (c.mark)
            c.mark->DrawForPrint(context, kDrawStroke | kDrawFill);
    context.RestoreState();
}
} // namespace

void Mivo_GetRegMarkLabelPoint(const CQV_MivoObject& mark, bool left, bool top, double* x, double* y)
{
    double px = 0, py = 0, w = 0, h = 0;
    mark.GetPosition(&px, &py);
    mark.GetSize(&w, &h);
    *x = left ? px - 0.15 : px + w + 0.1;
    *y = top ? py + 0.1 : py + h;
}

void CQV_MivoRegMarksBase::DrawOnMat(CQV_MivoGfxContext& context)
{
    context.SaveState();
    context.SetColor(0);
    DrawnCorner corners[4];
    CornersInOrder(*this, corners);
    for (const DrawnCorner& c : corners) {
        if (!c.mark)
            continue;
        c.mark->Draw(context, kDrawStroke, nullptr, nullptr);
        DrawCornerLabel(context, *c.mark, c.corner);
    }
    for (const auto& list : m_SegmentMarks)
        for (CQV_MivoObject* mark : list)
            if (mark)
                mark->Draw(context, kDrawStroke, nullptr, nullptr);
    // Filled without a stroke here and in the preview, whereas DrawForPrint strokes it.
    if (m_pExtra)
        m_pExtra->Draw(context, kDrawFill, nullptr, nullptr);
    context.RestoreState();
}

void CQV_MivoRegMarksBase::DrawPreview(CQV_MivoGfxContext& context)
{
    // Fixed at 96 units an inch, unlike PrintLineWidth: 0.5 mm gives about 1.9 whatever the
    // context's resolution is.
    const double width = m_fThickness / kMivoMmPerInch * kDrawInch;
    context.SaveState();
    DrawnCorner corners[4];
    CornersInOrder(*this, corners);
    for (const DrawnCorner& c : corners) {
        if (!c.mark)
            continue;
        // Set again for each mark, because the label of the previous one left the context grey.
        context.SetColor(0);
        context.SetLineWidth(width);
        c.mark->SetStrokeWidth(width);
        uint64_t flags = kDrawSkipScore | kDrawStroke;
        if (FirstSubPathClosed(*c.mark))
            flags |= kDrawFill;
        c.mark->Draw(context, flags, nullptr, nullptr);
        context.SetColor(kLabelGrey);
        DrawCornerLabel(context, *c.mark, c.corner);
    }
    for (const auto& list : m_SegmentMarks)
        for (CQV_MivoObject* mark : list)
            if (mark)
                mark->Draw(context, kDrawSkipScore | kDrawStroke, nullptr, nullptr);
    if (m_pExtra)
        m_pExtra->Draw(context, kDrawSkipScore | kDrawFill, nullptr, nullptr);
    context.RestoreState();
}

// The corner names are not drawn here; Mivo_AddRegMarkPrintLabels supplies them as text for a
// printed page.
void CQV_MivoRegMarksBase::DrawForPrint(CQV_MivoGfxContext& context)
{
    context.SaveState();
    context.SetLineWidth(PrintLineWidth(m_fThickness, context));
    DrawnCorner corners[4];
    CornersInOrder(*this, corners);
    for (const DrawnCorner& c : corners)
        if (c.mark)
            c.mark->DrawForPrint(context, kDrawStroke);
    for (const auto& list : m_SegmentMarks)
        for (CQV_MivoObject* mark : list)
            if (mark)
                mark->DrawForPrint(context, kDrawStroke);
    if (m_pExtra)
        m_pExtra->DrawForPrint(context, kDrawStroke);
    context.RestoreState();
}

// Draws a cross with an open centre around (x, y), given in inches. Each arm starts 0.07 inch from
// the centre and is half of m_fSize long: a size of 25.4 mm gives arms of 48 units that run from
// 6.72 to 54.72 units out.
void CQV_MivoRegMarks::DrawTarget(CQV_MivoGfxContext& context, double x, double y)
{
    const double c = x * kDrawInch, d = y * kDrawInch, g = 0.07 * kDrawInch;
    const double a = m_fSize / kMivoMmPerInch * kDrawInch * 0.5;
    context.SaveState();
    context.MoveTo(c - g - a, d);
    context.LineTo(c - g, d);
    context.MoveTo(c + g, d);
    context.LineTo(c + g + a, d);
    context.MoveTo(c, d - g - a);
    context.LineTo(c, d - g);
    context.MoveTo(c, d + g);
    context.LineTo(c, d + g + a);
    context.Stroke();
    // The centre dot is 0.04 inch wide before DrawUnits cuts its edges to whole units: around 96
    // they are 94.08 and 97.92, which become 94 and 97.
    const double half = 0.02 * kDrawInch;
    context.FillRect(CQV_Rect<long>(DrawUnits(c - half), DrawUnits(d - half), DrawUnits(c + half),
                                    DrawUnits(d + half)),
                     0u);
    context.RestoreState();
}

// These two sets replace the base drawing with the corner-only helpers, so their mats and prints
// carry no labels, segment marks or extra mark.
void CQV_MivoRegMarksSilhouette::DrawOnMat(CQV_MivoGfxContext& context) { DrawSensorMarksOnMat(*this, context); }
void CQV_MivoRegMarksSilhouette::DrawForPrint(CQV_MivoGfxContext& context) { DrawSensorMarksForPrint(*this, context); }
void CQV_MivoRegMarksRoland::DrawOnMat(CQV_MivoGfxContext& context) { DrawSensorMarksOnMat(*this, context); }
void CQV_MivoRegMarksRoland::DrawForPrint(CQV_MivoGfxContext& context) { DrawSensorMarksForPrint(*this, context); }
