/*
 * Turns the positions of a freehand stroke into a finished shape, in document units of 1/96 of the
 * input unit. A plain stroke is thinned and fitted with a path, and a lasso is thinned and joined
 * into a polygon. A brush also lays tip stamps along the way, which wait in m_Pending until
 * DrawPending paints them and moves them to m_Committed. Its BuildShape reads only the committed
 * stamps, so DrawPending has to run after the last point and before the build. BuildShape hands
 * back a new shape, or null when the stroke gives none.
 */
#include "app/ui/canvas/CQV_MivoObjectShapeFreehand.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/Mivo_PolylineSimplify.h"
#include "app/operations/Mivo_FreehandFit.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// The recorders thin their points to within one document unit before building.
constexpr double kThinTolerance = 1.0;

// Every builder calls this last, once its sub-paths are in place and moved, since the bounds have
// to describe the final geometry.
void FinishShape(CQV_MivoObjectShape* shape)
{
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    shape->RefreshTransform(0);
}

} // namespace

CQV_MivoObjectShapeFreehand::CQV_MivoObjectShapeFreehand()
{
    m_Type = kMivoTypeShape;
}

CQV_MivoObjectShapeFreehand::~CQV_MivoObjectShapeFreehand() = default;

void CQV_MivoObjectShapeFreehand::AddPoint(double x, double y)
{
    // An input of 0.5 is stored as 48; everything later, the thinning tolerance included, works in
    // these units.
    m_Points.push_back(std::make_unique<CQV_Point<double>>(x * 96.0, y * 96.0));
}

void CQV_MivoObjectShapeFreehand::ClearAll()
{
    CQV_MivoObject::ClearAll();
}

void CQV_MivoObjectShapeFreehand::Simplified(std::vector<std::unique_ptr<CQV_Point<double>>>& kept) const
{
    std::vector<CQV_Point<double>*> input, output;
    input.reserve(m_Points.size());
    for (const auto& p : m_Points)
        input.push_back(p.get());
    // The input pointers are only borrowed from m_Points, while kept becomes the owner of each
    // output point. The two must therefore be separate objects, or a point would be freed twice.
    Mivo_SimplifyPolyline(input, output, kThinTolerance);
    for (CQV_Point<double>* p : output)
        kept.emplace_back(p);
}

CQV_MivoObjectShape* CQV_MivoObjectShapeFreehand::BuildShape()
{
    // A click without a move would give a one-point path: invisible on the mat and a
    // pierce mark at the cut.
    const bool moved = std::any_of(m_Points.begin(), m_Points.end(), [&](const auto& p) {
        // front() is reached only when there is a point, so an empty stroke is also turned away
        // below.
        return p->x != m_Points.front()->x || p->y != m_Points.front()->y;
    });
    if (!moved)
        return nullptr;
    std::vector<std::unique_ptr<CQV_Point<double>>> kept;
    Simplified(kept);
    std::vector<CQV_Point<double>*> points;
    for (const auto& p : kept)
        points.push_back(p.get());
    // points borrows from kept, which has to live until the fit is done. The shape is made only
    // after a successful fit, so a failure leaves no shape to release.
    CQV_MivoSubPath* fitted = nullptr;
    if (!Mivo_FitFreehandPath(fitted, points, m_Smoothing))
        return nullptr;
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddSubPath(fitted);
    FinishShape(shape);
    return shape;
}

// Joins the thinned points with straight lines; m_Smoothing plays no part here.
CQV_MivoObjectShape* CQV_MivoObjectShapeFreehandLasso::BuildShape()
{
    std::vector<std::unique_ptr<CQV_Point<double>>> kept;
    Simplified(kept);
    // Fewer than three corners enclose nothing.
    if (kept.size() < 3)
        return nullptr;
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.BeginPath();
    for (const auto& p : kept)
        shape->m_PathList.LineTo(p->x, p->y);
    shape->m_PathList.EndPath(1);
    FinishShape(shape);
    return shape;
}

// ---------------------------------------------------------------- brush

namespace {

// The cleared border around the stamps, in document units, so that the outline is
// closed everywhere.
constexpr double kTraceMargin = 10.0;

} // namespace

CQV_MivoObjectShapeFreehandBrush::CQV_MivoObjectShapeFreehandBrush()
{
    // Gives the brush a round tip 96 units wide from the start, so that m_pTip is set before
    // BuildShape clones it.
    SetTip(0, 1.0);
}

CQV_MivoObjectShapeFreehandBrush::~CQV_MivoObjectShapeFreehandBrush() = default;

// Any kind but 0 means the square tip. Drawing and tracing apply the current kind and size to all
// stamps, so both should be set before the first point.
bool CQV_MivoObjectShapeFreehandBrush::SetTip(int64_t kind, double size)
{
    const double s = size * 96.0;
    const int64_t k = kind == 0 ? 0 : 1;
    // The test of m_pTip makes the first call build the outline even if kind and size already
    // match.
    if (k == m_TipKind && s == m_TipSize && m_pTip)
        return true;
    m_TipKind = k;
    m_TipSize = s;
    auto tip = std::make_unique<CQV_MivoSubPath>();
    if (k == 0) {
        auto circle = std::make_unique<CQV_MivoSubPath>();
        circle->AddCircle(CQV_Rect<double>(0, 0, s, s));
        tip.reset(circle->FlattenCopy(false, 5.0, 1.0));
    } else {
        tip->MoveTo(0, 0);
        tip->LineTo(s, 0);
        tip->LineTo(s, s);
        tip->LineTo(0, s);
    }
    // Either outline fills the box from (0, 0) to (s, s), so moving it by a stamp's left and top
    // puts it in place.
    tip->Close();
    m_pTip = std::move(tip);
    return true;
}

void CQV_MivoObjectShapeFreehandBrush::AddStamp(double cx, double cy)
{
    const double h = m_TipSize / 2.0;
    const CQV_Rect<double> r(cx - h, cy - h, cx - h + m_TipSize, cy - h + m_TipSize);
    // Both lists must be empty for a first stamp: DrawPending empties m_Pending in mid-stroke, and
    // starting the bounds again there would cut earlier stamps off the traced picture.
    if (m_Pending.empty() && m_Committed.empty())
        m_StampBounds = r;
    else
        m_StampBounds = CQV_Rect<double>(std::min(m_StampBounds.left, r.left), std::min(m_StampBounds.top, r.top),
                                         std::max(m_StampBounds.right, r.right),
                                         std::max(m_StampBounds.bottom, r.bottom));
    m_Pending.push_back(r);
}

void CQV_MivoObjectShapeFreehandBrush::AddPoint(double x, double y)
{
    const double px = x * 96.0, py = y * 96.0;
    const CQV_Point<double>* last = GetLastPoint();
    if (!last) {
        AddStamp(px, py);
    } else {
        double qx = last->x, qy = last->y;
        const double dx = px - qx, dy = py - qy;
        const double length = std::hypot(dx, dy);
        double len = length;
        // A repeated position adds no stamp, though the point itself is still recorded.
        if (len > 0) {
            // With a tip of 96 units the step is 4.8. A move of 10 units stamps at 0, 4.8 and 10:
            // after the second stamp 0.4 is left, which ends the loop, and the end point gets its
            // own stamp.
            const double step = std::max(0.5, 0.05 * m_TipSize);
            // Stamps one step apart from the previous point on: no holes in the band.
            while (len > step) {
                AddStamp(qx, qy);
                len -= step;
                qx += step * dx / length;
                qy += step * dy / length;
            }
            AddStamp(px, py);
        }
    }
    // Recorded last, because GetLastPoint above has to give the previous point.
    CQV_MivoObjectShapeFreehand::AddPoint(x, y);
}

CQV_Rect<double> CQV_MivoObjectShapeFreehandBrush::GetPendingBounds() const
{
    if (m_Pending.empty())
        return CQV_Rect<double>();
    CQV_Rect<double> b = m_Pending.front();
    for (const CQV_Rect<double>& r : m_Pending)
        b = CQV_Rect<double>(std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                             std::max(b.bottom, r.bottom));
    return b;
}

void CQV_MivoObjectShapeFreehandBrush::DrawPending(CQV_MivoGfxContext& context)
{
    for (const CQV_Rect<double>& r : m_Pending) {
        if (m_TipKind != 0) {
            context.AddRect(r.left, r.top, m_TipSize, m_TipSize);
        } else {
            // A closed sub-path of its own per stamp, so that the fill is a union.
            context.MoveTo(r.left + m_TipSize, r.top + m_TipSize / 2.0);
            context.AddCircle(r.left + m_TipSize / 2.0, r.top + m_TipSize / 2.0, m_TipSize / 2.0);
        }
    }
    // When FillsStamps is false the path stays in the context, unfilled.
    if (FillsStamps())
        context.Fill();
    // Each stamp is thus drawn once, and counts for BuildShape from here on.
    m_Committed.insert(m_Committed.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
}

CQV_MivoObjectShape* CQV_MivoObjectShapeFreehandBrush::BuildShape()
{
    if (m_Committed.empty())
        return nullptr;
    if (m_Committed.size() == 1) {
        auto* shape = new CQV_MivoObjectShape();
        // A lone stamp needs no tracing: a copy of the tip is moved to it. For a tip of 48 units
        // centred at 96 the shift is 72.
        CQV_MivoSubPath* tip = m_pTip->Clone(0);
        tip->Translate(m_Committed.front().left, m_Committed.front().top);
        tip->Close();
        shape->m_PathList.AddSubPath(tip);
        FinishShape(shape);
        return shape;
    }
    return TraceStamps();
}

CQV_MivoObjectShape* CQV_MivoObjectShapeFreehandBrush::TraceStamps()
{
    const double left = m_StampBounds.left - kTraceMargin, top = m_StampBounds.top - kTraceMargin;
    const double wUnits = m_StampBounds.right + kTraceMargin - left;
    const double hUnits = m_StampBounds.bottom + kTraceMargin - top;
    // One pixel per document unit, coarser when that would pass the budget.
    const double scale = std::max(1.0, std::sqrt(wUnits * hUnits / kTracePixelBudget));
    const int w = int(std::ceil(wUnits / scale)), h = int(std::ceil(hUnits / scale));
    if (w <= 0 || h <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    // cairo returns an error surface rather than null, and that too has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    // A page position p lands on pixel (p - left) / scale, so the leftmost stamp begins 10 / scale
    // pixels in.
    cairo_translate(cr, -left, -top);
    for (const CQV_Rect<double>& r : m_Committed) {
        if (m_TipKind != 0) {
            cairo_rectangle(cr, r.left, r.top, m_TipSize, m_TipSize);
        } else {
            // Without this cairo would draw a line from the previous stamp to the start of the
            // arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, r.left + m_TipSize / 2.0, r.top + m_TipSize / 2.0, m_TipSize / 2.0, 0, 2 * M_PI);
        }
    }
    // All stamps are filled as one path; the even-odd rule would leave holes where they overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_destroy(cr);
    // cairo asks for a flush before the pixels are read directly, as the tracer does below.
    cairo_surface_flush(surface);
    QV_TRACE_OPTIONS options;
    options.Reset();
    options.rcCrop = CQV_Rect<long>(0, 0, w, h);
    // Every pixel the stamps touch is ink, their soft edges included.
    options.bMaskInput = true;
    // The tracer scales its output by resolution / 72: this puts it back in units.
    options.fResolution = qv_measure_unit::kPointsPerInch * scale;
    CQV_TraceBitmap4 tracer;
    const int64_t result = tracer.Trace(cairo_image_surface_get_data(surface), w, h, 8,
                                        cairo_image_surface_get_stride(surface), CQV_Path(""), options);
    // The tracer reads the surface's own memory, so it can go only after the trace.
    cairo_surface_destroy(surface);
    // Owning the result here frees it on the early return below.
    std::unique_ptr<CQV_MivoObjectShape> shape(static_cast<CQV_MivoObjectShape*>(tracer.m_pResult));
    if (result != 0 || !shape || shape->m_PathList.SubPaths().empty())
        return nullptr;
    // Back from the surface's corner to the page.
    for (CQV_MivoSubPath* sp : shape->m_PathList.SubPaths())
        sp->Translate(left, top);
    FinishShape(shape.get());
    return shape.release();
}
