/*
 * Draws a new shape by dragging and hands it to the page at the release. The press builds a shape
 * the tool owns and publishes its raw pointer in the document's tool data; each move reshapes it
 * and repaints only the area it touched; the end of the drag either gives it to the page or
 * destroys it. The shared pointer must therefore be repointed or cleared whenever ownership
 * changes. Derived tools supply the outline and the rule that fits it to the drag, and those that
 * keep the last shape can find it again by pointer and id.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Shape.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
// Pixels around the feedback that each move erases and repaints.
constexpr long kShapeFeedbackMargin = 10;
// The rebuilt shapes keep nothing smaller than this many units in both directions;
// the slack absorbs the rounding of pixels to inches, so 4 whole units count.
constexpr double kShapeMinimumUnits = 4.0 - 1e-9;

// Depth-first search below the node; the node itself is not tested. The wanted pointer is never
// dereferenced, since it may be stale. The id is read from the live child, which rules out a
// different object that now sits at the same address.
bool ShapeToolTreeHolds(const CQV_MivoObject* node, const CQV_MivoObject* wanted, uint64_t id)
{
    for (const CQV_MivoObject* child : node->m_Children) {
        if (child == wanted && child->m_UniqueId == id)
            return true;
        if (ShapeToolTreeHolds(child, wanted, id))
            return true;
    }
    return false;
}
} // namespace

CQV_MivoToolUI_Shape::CQV_MivoToolUI_Shape(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

CQV_MivoToolUI_Shape::~CQV_MivoToolUI_Shape() = default;

CQV_MivoData* CQV_MivoToolUI_Shape::GetData() const
{
    CQV_MivoWorkspaceHost* workspace = m_pMat ? m_pMat->GetWorkspace() : nullptr;
    return workspace ? workspace->GetCurrentData() : nullptr;
}

// The cast is unchecked: whatever is stored in the tool data must be a shape. The result may also
// be stale, so code that wants to change the last shape needs GetLiveLastShape instead.
CQV_MivoObjectShape* CQV_MivoToolUI_Shape::GetNewShape() const
{
    CQV_MivoData* data = GetData();
    return data ? static_cast<CQV_MivoObjectShape*>(data->m_ToolData.m_pNewShape) : nullptr;
}

void CQV_MivoToolUI_Shape::RefreshBounds(CQV_MivoObjectShape* shape)
{
    shape->m_PathList.RecomputeBounds();
    shape->m_PathList.UpdateBounds();
}

// A shape still being dragged is not on the page yet, so it is recognised by the tool's own
// pointer first. Otherwise both pointer and id must match an object in the page's tree, and a
// failed match drops the link so that the stale pointer is not tried again.
CQV_MivoObjectShape* CQV_MivoToolUI_Shape::GetLiveLastShape()
{
    CQV_MivoData* data = GetData();
    if (!data || !data->m_ToolData.m_pNewShape)
        return nullptr;
    CQV_MivoObject* wanted = data->m_ToolData.m_pNewShape;
    if (m_pDragShape && wanted == m_pDragShape.get())
        return m_pDragShape.get();
    // The pointer is only compared until it is found among the page's live objects:
    // the shape may have been deleted or undone since it was drawn.
    CQV_MivoPage* page = m_pMat->GetPage();
    if (m_LastShapeId != 0 && page && page->m_pRoot && ShapeToolTreeHolds(page->m_pRoot, wanted, m_LastShapeId))
        return static_cast<CQV_MivoObjectShape*>(wanted);
    ForgetLastShape();
    return nullptr;
}

void CQV_MivoToolUI_Shape::ForgetLastShape()
{
    CQV_MivoData* data = GetData();
    // The pointer stays while it refers to the shape being dragged, because the drag still uses
    // it; the id is cleared in either case.
    if (data && (!m_pDragShape || data->m_ToolData.m_pNewShape != m_pDragShape.get()))
        data->m_ToolData.m_pNewShape = nullptr;
    m_LastShapeId = 0;
}

void CQV_MivoToolUI_Shape::RefreshLastShape(CQV_MivoObjectShape* shape)
{
    RefreshBounds(shape);
    shape->RefreshTransform(0);
    m_pMat->UpdateView(0);
}

bool CQV_MivoToolUI_Shape::OnMouseDown(long, long, uint64_t, double, double)
{
    long vx = 0, vy = 0;
    m_pMat->GetLastMousePoint(&vx, &vy);
    double x = 0, y = 0;
    m_pMat->ViewToDocument(&x, &y, double(vx), double(vy));
    m_pMat->GetTrackState().m_bPastDragThreshold = false;
    m_pMat->BeginToolState(kShapeDragState, nullptr, x, y);

    // A press always starts a new shape; the link to the last one ends here.
    m_LastShapeId = 0;
    // A shape left from an earlier drag is destroyed here, and the tool data is pointed at the new
    // one just below.
    m_pDragShape = std::make_unique<CQV_MivoObjectShape>();
    CQV_MivoObjectShape* shape = m_pDragShape.get();
    // SetSize keeps the proportions of an object that asks for it: not while drawing.
    shape->SetKeepAspectRatio(false);
    if (CQV_MivoData* data = GetData())
        data->m_ToolData.m_pNewShape = shape;
    PrepareShape(shape, x, y);

    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
    return true;
}

bool CQV_MivoToolUI_Shape::OnMouseMove(long, long, uint64_t)
{
    if (m_pMat->GetDragState() != kShapeDragState)
        return true;
    long vx = 0, vy = 0;
    m_pMat->GetLastMousePoint(&vx, &vy);
    OnDragUpdate(vx, vy);
    return false;
}

bool CQV_MivoToolUI_Shape::OnMouseUp(long, long, uint64_t)
{
    // OnDragEnd reads the start and current points of the track state, so it runs before the state
    // is ended. The state is ended even when no shape drag was active.
    if (m_pMat->GetDragState() == kShapeDragState)
        OnDragEnd();
    m_pMat->EndToolState(false);
    return true;
}

// Takes the same path as a release: the shape drawn so far is added to the page unless OnDragEnd
// finds it too small.
bool CQV_MivoToolUI_Shape::OnEndDrag()
{
    if (m_pMat->GetDragState() == kShapeDragState) {
        OnDragEnd();
        m_pMat->EndToolState(false);
    }
    return true;
}

void CQV_MivoToolUI_Shape::OnDragUpdate(long x, long y)
{
    CQV_MivoObjectShape* shape = m_pDragShape.get();
    if (!shape)
        return;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));

    // The view rectangle of the shape as it is now, with the feedback margin.
    auto viewBox = [this, shape]() {
        double l = 0, t = 0, w = 0, h = 0;
        shape->GetPosition(&l, &t);
        shape->GetSize(&w, &h);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        m_pMat->DocumentToView(&x1, &y1, l, t);
        m_pMat->DocumentToView(&x2, &y2, l + w, t + h);
        const long ax = long(x1), ay = long(y1), bx = long(x2), by = long(y2);
        return CQV_Rect<long>(std::min(ax, bx) - kShapeFeedbackMargin, std::min(ay, by) - kShapeFeedbackMargin,
                              std::max(ax, bx) + kShapeFeedbackMargin, std::max(ay, by) + kShapeFeedbackMargin);
    };

    // Erase the last feedback from the clean objects layer.
    const CQV_Rect<long> old = viewBox();
    m_pMat->RestoreFromObjects(old);

    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    ts.m_CurrentX = px;
    ts.m_CurrentY = py;
    ts.m_bMoved = true;
    UpdateShape(shape, px, py);

    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    // The saved state keeps the view transform from staying on the offscreen layer after the shape
    // is drawn.
    offscreen.SaveState();
    m_pMat->ApplyViewTransform(offscreen);
    const CQV_Color black(COLOR_PRESET_BLACK);
    shape->Draw(offscreen, 0x11, &black, &black);
    offscreen.RestoreState();

    m_pMat->DrawRulerOverlay(false);
    const CQV_Rect<long> now = viewBox();
    // The union covers both the erased and the newly drawn area; with the new box alone, a
    // shrinking shape would leave its old edge on screen.
    const CQV_Rect<long> both(std::min(old.left, now.left), std::min(old.top, now.top),
                              std::max(old.right, now.right), std::max(old.bottom, now.bottom));
    m_pMat->InvalidateViewRect(&both, true);
}

// The feedback is drawn in plain black; the current appearance is applied only here, once the drag
// is over.
void CQV_MivoToolUI_Shape::FinishShape(CQV_MivoObjectShape* shape)
{
    CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), shape);
}

void CQV_MivoToolUI_Shape::OnDragEnd()
{
    // From here the local pointer owns the shape, so every return below destroys it unless the
    // page has taken it over.
    std::unique_ptr<CQV_MivoObjectShape> shape = std::move(m_pDragShape);
    CQV_MivoData* data = GetData();
    // Clears the shared pointer only if it still refers to this object, leaving a link to some
    // other shape alone.
    auto unlink = [data](const CQV_MivoObject* object) {
        if (data && data->m_ToolData.m_pNewShape == object)
            data->m_ToolData.m_pNewShape = nullptr;
    };
    if (!shape) {
        m_pMat->UpdateView(0);
        ReportPointer();
        return;
    }
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // Document points are inches, at 96 units each. A drag of 0.04 by 0.03 inch is 3.84 by 2.88
    // units and is dropped; 0.04 by 1 inch is kept, since both directions must be small.
    if (KeepsLastShape() && std::fabs(ts.m_StartX - ts.m_CurrentX) * 96.0 < kShapeMinimumUnits &&
        std::fabs(ts.m_StartY - ts.m_CurrentY) * 96.0 < kShapeMinimumUnits) {
        unlink(shape.get());
        shape.reset();
        m_pMat->UpdateView(0);
        return;
    }
    FinishShape(shape.get());
    // Turned off at the press so that the drag could stretch the shape freely; the user's default
    // takes effect from now on.
    shape->SetKeepAspectRatio(Mivo_GetAppSettings().m_bKeepProportionsByDefault);
    CQV_MivoObjectShape* object = shape.get();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (workspace && workspace->AddObjectToPage(object, 0, 0, 0)) {
        shape.release();  // the page owns it now
        if (KeepsLastShape()) {
            // Pointer and id are stored as a pair, which is what GetLiveLastShape later checks
            // against the page.
            m_LastShapeId = object->m_UniqueId;
            if (data)
                data->m_ToolData.m_pNewShape = object;
        } else {
            unlink(object);
        }
    } else {
        // The page did not take the shape, so it is destroyed on return and the shared pointer
        // must not outlive it.
        unlink(object);
    }
    m_pMat->UpdateView(0);
    ReportPointer();
}

void CQV_MivoToolUI_Shape::ReportPointer()
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!workspace)
        return;
    long vx = 0, vy = 0;
    m_pMat->GetLastMousePoint(&vx, &vy);
    double x = 0, y = 0;
    m_pMat->ViewToDocument(&x, &y, double(vx), double(vy));
    const double f = m_pMat->GetUnitFactor();
    workspace->ShowPointerPosition(x * f, y * f);
}

// ---------------------------------------------------------------- box shapes

void CQV_MivoToolUI_ShapeBox::PrepareShape(CQV_MivoObjectShape* shape, double, double)
{
    BuildTemplate(shape);
    // The bounds are computed from the finished outline before SetSize scales it.
    RefreshBounds(shape);
    // A 0.01-inch square at the origin until the first move.
    shape->SetSize(0.01, 0.01);
}

void CQV_MivoToolUI_ShapeBox::UpdateShape(CQV_MivoObjectShape* shape, double px, double py)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // Sorting the two points lets the drag go in any direction from the start.
    double left = std::min(ts.m_StartX, px), right = std::max(ts.m_StartX, px);
    double top = std::min(ts.m_StartY, py), bottom = std::max(ts.m_StartY, py);
    // With a start of (1, 1) and the pointer at (4, 3), the band is 3 wide and 2 high, so bottom
    // becomes 1 + 3 = 4.
    if (m_pMat->IsShiftDown()) {
        // A square on the larger side, from the top-left corner of the band.
        const double w = right - left, h = bottom - top;
        if (w > h)
            bottom = top + w;
        else
            right = left + h;
    }
    shape->SetSize(right - left, bottom - top);
    shape->SetPosition(left, top);
}

// The 96 by 96 outline is only a template; UpdateShape stretches it to the dragged box, so its own
// size does not reach the result.
void CQV_MivoToolUI_ShapeRect::BuildTemplate(CQV_MivoObjectShape* shape)
{
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
}

// Drawn in a square template, it turns into an ellipse when the dragged box is wider than high or
// the reverse.
void CQV_MivoToolUI_ShapeCircle::BuildTemplate(CQV_MivoObjectShape* shape)
{
    shape->m_PathList.AddCircle(CQV_Rect<double>(0, 0, 96, 96));
}

// The base runs along the bottom edge of the same 96-unit square, so the triangle fills the
// dragged box as the other outlines do.
void CQV_MivoToolUI_ShapeTriangle::BuildTemplate(CQV_MivoObjectShape* shape)
{
    CQV_MivoPathList& list = shape->m_PathList;
    list.BeginPath();
    list.MoveTo(2, 48, 0);
    list.LineTo(96, 96);
    list.LineTo(0, 96);
    list.EndPath(1);
}
