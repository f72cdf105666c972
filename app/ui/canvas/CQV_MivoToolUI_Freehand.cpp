/*
 * Runs the pointer strokes of the freehand line, lasso, brush and eraser. A press puts a new
 * recorder into the mat, moves add points to it and paint a preview on the offscreen layer, and
 * the end of the stroke takes the recorder out and builds a shape from it. That shape becomes a
 * page object, a selection loop or an eraser outline, and the view is then rebuilt. The pointer
 * arrives in view pixels, is converted to inches, and is drawn in units of 1/96 inch. The tool
 * layer keeps a copy without the cursor outline, from which the brush repairs the offscreen layer.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Freehand.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoObjectShapeFreehand.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

// Starts a stroke at the pressed point with a new recorder held by the mat.
void BeginStroke(CQV_MivoControlMatUI* mat, int64_t state, CQV_MivoObjectShapeFreehand* recorder, long x, long y)
{
    double px = 0, py = 0;
    mat->ViewToDocument(&px, &py, double(x), double(y));
    mat->GetTrackState().m_bPastDragThreshold = false;
    mat->BeginToolState(state, nullptr, px, py);
    // The mat owns the recorder from here, and a recorder left from an earlier stroke is freed.
    // The raw pointer stays usable below because the mat still holds it.
    mat->m_pFreehandShape.reset(recorder);
    recorder->AddPoint(px, py);
}

// Adds the pointer to the stroke and draws the newest segment onto the offscreen
// layer, updating only the rectangle it covers.
void ExtendStroke(CQV_MivoControlMatUI* mat, long x, long y, bool dashed, uint32_t colour)
{
    CQV_MivoObjectShapeFreehand* recorder = mat->m_pFreehandShape.get();
    if (!recorder)
        return;
    double px = 0, py = 0;
    mat->ViewToDocument(&px, &py, double(x), double(y));
    // The previous point is read and copied before AddPoint, since afterwards the last point is
    // the new one and the segment would have no length.
    const CQV_Point<double>* last = recorder->GetLastPoint();
    const double qx = last ? last->x : 0.0, qy = last ? last->y : 0.0;
    recorder->AddPoint(px, py);
    // A first point has no segment to draw; it is only recorded.
    if (!last)
        return;
    CQV_MivoGfxContext& offscreen = mat->GetOffscreenLayer();
    offscreen.SaveState();
    mat->ApplyViewTransform(offscreen);
    offscreen.SetColor(colour);
    offscreen.SetLineWidth(1.0);
    if (dashed) {
        const double pattern[2] = {2.0, 2.0};
        offscreen.SetDashPattern(pattern, 2);
    }
    // The recorded point is already in 1/96 inch while the pointer is in inches, so only the
    // pointer is multiplied: 2 inches become 192. DocumentToView below takes inches, so there the
    // recorded point is divided instead.
    offscreen.MoveTo(qx, qy);
    offscreen.LineTo(px * 96.0, py * 96.0);
    offscreen.Stroke();
    offscreen.RestoreState();
    double ax = 0, ay = 0, bx = 0, by = 0;
    mat->DocumentToView(&ax, &ay, qx / 96.0, qy / 96.0);
    mat->DocumentToView(&bx, &by, px, py);
    // The line is one document unit wide: grow by that at the current zoom, and a bit.
    const long grow = long(std::ceil(mat->GetZoom())) + 2;
    // Min and max allow for strokes running left or up, and rounding outward keeps partly covered
    // pixels. At zoom 1.5 the margin is 2 + 2 = 4 pixels on each side.
    const CQV_Rect<long> r(long(std::floor(std::min(ax, bx))) - grow, long(std::floor(std::min(ay, by))) - grow,
                           long(std::ceil(std::max(ax, bx))) + grow, long(std::ceil(std::max(ay, by))) + grow);
    mat->DrawRulerOverlay(false);
    mat->InvalidateViewRect(&r, false);
}

// The finished stroke as a new object on the page, one undo step; a line takes only
// the current stroke, a painted area the fill too. The view is rebuilt either way.
void AddStrokeShape(CQV_MivoControlMatUI* mat, CQV_MivoObjectShapeFreehand* recorder, bool filled)
{
    // A missing recorder or a failed build gives a null shape; nothing is added then, but the view
    // update at the end still runs.
    std::unique_ptr<CQV_MivoObjectShape> shape(recorder ? recorder->BuildShape() : nullptr);
    CQV_MivoWorkspaceHost* workspace = mat->GetWorkspace();
    if (shape && workspace) {
        if (filled) {
            CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), shape.get());
            // The painted band is an area: without a current fill it keeps the solid
            // look it had while painted, in the stroke's colour, not a bare outline.
            if (shape->m_FillType == 0) {
                shape->SetFillType(1);
                shape->SetFillColor(shape->m_StrokeColor);
            }
        } else {
            CQV_MivoAppearance::ApplyStrokeTo(Mivo_GetCurrentAppearance(), shape.get());
            shape->SetFillType(0);
        }
        // Ownership passes only on success. If the page refuses the shape, the unique_ptr still
        // holds it and deletes it on return.
        if (workspace->AddObjectToPage(shape.get(), 0, 0, 0))
            shape.release();  // the page owns it now
    }
    mat->UpdateView(0);
}

// Updates the view rectangle of stamps just drawn (document units).
void UpdateStampRect(CQV_MivoControlMatUI* mat, const CQV_Rect<double>& b)
{
    // Stamp bounds are in 1/96 inch, so 192 is passed on as 2 inches. The 2 pixels added below
    // leave room for soft edges.
    double ax = 0, ay = 0, bx = 0, by = 0;
    mat->DocumentToView(&ax, &ay, b.left / 96.0, b.top / 96.0);
    mat->DocumentToView(&bx, &by, b.right / 96.0, b.bottom / 96.0);
    const CQV_Rect<long> r(long(std::floor(std::min(ax, bx))) - 2, long(std::floor(std::min(ay, by))) - 2,
                           long(std::ceil(std::max(ax, bx))) + 2, long(std::ceil(std::max(ay, by))) + 2);
    mat->DrawRulerOverlay(false);
    mat->InvalidateViewRect(&r, false);
}

} // namespace

// ---------------------------------------------------------------- the stroke protocol

bool CQV_MivoToolUI_FreehandStroke::OnMouseDown(long x, long y, uint64_t, double, double)
{
    if (!m_pMat->GetPage())
        return false;
    // The kind of recorder is left to the concrete tool, so one press routine serves them all.
    BeginStroke(m_pMat, m_DragState, NewRecorder(), x, y);
    return true;
}

bool CQV_MivoToolUI_FreehandStroke::OnMouseMove(long x, long y, uint64_t)
{
    // Without a running stroke the move is a hover, and the tool's own hover handling decides the
    // result.
    if (m_pMat->GetDragState() != m_DragState)
        return OnHover(x, y);
    OnDragUpdate(x, y);
    return false;
}

// The last move reported may lie short of the release on a fast stroke: the stroke
// ends where the button was let go.
void CQV_MivoToolUI_FreehandStroke::AddReleasePoint(long x, long y)
{
    const CQV_MivoObjectShapeFreehand* recorder = m_pMat->m_pFreehandShape.get();
    if (!recorder)
        return;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    const CQV_Point<double>* last = recorder->GetLastPoint();
    // The recorded point is in 1/96 inch, hence the factor. A release exactly on the last recorded
    // point adds no duplicate.
    if (!last || last->x != px * 96.0 || last->y != py * 96.0)
        OnDragUpdate(x, y);
}

bool CQV_MivoToolUI_FreehandStroke::OnMouseUp(long x, long y, uint64_t)
{
    if (m_pMat->GetDragState() == m_DragState) {
        // The release point has to go in before OnDragEnd, which moves the recorder out of the
        // mat; a point arriving later would find no recorder and be lost.
        AddReleasePoint(x, y);
        OnDragEnd();
    }
    m_pMat->EndToolState(false);
    return true;
}

// Escape ends the stroke as a release does, where the last move left it.
bool CQV_MivoToolUI_FreehandStroke::OnEndDrag()
{
    if (m_pMat->GetDragState() == m_DragState)
        OnDragEnd();
    m_pMat->EndToolState(false);
    return true;
}

// ---------------------------------------------------------------- freehand line

CQV_MivoObjectShapeFreehand* CQV_MivoToolUI_DrawFreehand::NewRecorder() const
{
    return new CQV_MivoObjectShapeFreehand();
}

void CQV_MivoToolUI_DrawFreehand::OnDragUpdate(long x, long y)
{
    ExtendStroke(m_pMat, x, y, false, 0x000000);
}

void CQV_MivoToolUI_DrawFreehand::OnDragEnd()
{
    // Moving the pointer out empties the mat's slot, so the stroke cannot be built twice, and the
    // recorder is freed when this method returns.
    std::unique_ptr<CQV_MivoObjectShapeFreehand> recorder = std::move(m_pMat->m_pFreehandShape);
    if (recorder)
        recorder->SetSmoothing(Mivo_GetAppSettings().m_fFreehandSmooth);
    AddStrokeShape(m_pMat, recorder.get(), false);
}

// ---------------------------------------------------------------- lasso selection

CQV_MivoObjectShapeFreehand* CQV_MivoToolUI_SelectLasso::NewRecorder() const
{
    return new CQV_MivoObjectShapeFreehandLasso();
}

bool CQV_MivoToolUI_SelectLasso::OnMouseDown(long x, long y, uint64_t flags, double dx, double dy)
{
    if (!CQV_MivoToolUI_FreehandStroke::OnMouseDown(x, y, flags, dx, dy))
        return false;
    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
    return true;
}

void CQV_MivoToolUI_SelectLasso::OnDragUpdate(long x, long y)
{
    ExtendStroke(m_pMat, x, y, true, 0xFF0000);
}

void CQV_MivoToolUI_SelectLasso::OnDragEnd()
{
    std::unique_ptr<CQV_MivoObjectShapeFreehand> recorder = std::move(m_pMat->m_pFreehandShape);
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!recorder || !page)
        return;
    std::unique_ptr<CQV_MivoObjectShape> polygon(recorder->BuildShape());
    if (!polygon || polygon->m_PathList.SubPaths().empty()) {
        // Nothing enclosed: the selection stays, only the dashed loop goes.
        m_pMat->UpdateView(0);
        return;
    }
    // The old selection is cleared only once a loop exists, and the new one replaces it rather
    // than adding to it.
    page->ClearSelection();
    // The loop belongs to the polygon, so the polygon may be released only after the last
    // SelectByPath call.
    const CQV_MivoSubPath* loop = polygon->m_PathList.SubPaths().front();
    page->SelectByPath(loop, nullptr, 0);
    // Shift at release also takes the objects the loop only crosses.
    if (m_pMat->IsShiftDown())
        page->SelectByPath(loop, nullptr, 0x100);
    polygon.reset();
    m_pMat->UpdateView(0);
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->OnSelectionEdited(&page->m_Selection, 0);
}

// ---------------------------------------------------------------- brush

CQV_MivoObjectShapeFreehand* CQV_MivoToolUI_DrawBrush::NewRecorder() const
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    auto* recorder = new CQV_MivoObjectShapeFreehandBrush();
    // Any shape setting other than 1 becomes 0, the round tip. The recorder is given the tip once
    // per stroke, whereas the cursor outline reads the settings each time it is drawn.
    recorder->SetTip(settings.m_nBrushShape == 1 ? 1 : 0, settings.m_fBrushThick);
    return recorder;
}

bool CQV_MivoToolUI_DrawBrush::OnMouseDown(long x, long y, uint64_t flags, double dx, double dy)
{
    if (!CQV_MivoToolUI_FreehandStroke::OnMouseDown(x, y, flags, dx, dy))
        return false;
    // The outline left by hovering must go before the first stamp is drawn; otherwise MoveCursor
    // would save it as part of the picture.
    RestoreCursorArea();
    DrawStamps();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    MoveCursor(px, py);
    return true;
}

bool CQV_MivoToolUI_DrawBrush::OnMouseUp(long x, long y, uint64_t flags)
{
    // The release point is added here, while the cursor area is still valid for restoring. Zeroing
    // the area then makes the next RestoreCursorArea refresh the whole tool layer instead of
    // putting back a patch from before the view was rebuilt.
    if (m_pMat->GetDragState() == m_DragState) {
        AddReleasePoint(x, y);
        std::fill(std::begin(m_CursorArea), std::end(m_CursorArea), 0.0);
    }
    return CQV_MivoToolUI_FreehandStroke::OnMouseUp(x, y, flags);
}

bool CQV_MivoToolUI_DrawBrush::OnHover(long x, long y)
{
    RestoreCursorArea();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    MoveCursor(px, py);
    return true;
}

double CQV_MivoToolUI_DrawBrush::TipThickness() const { return Mivo_GetAppSettings().m_fBrushThick; }
int64_t CQV_MivoToolUI_DrawBrush::TipShape() const { return Mivo_GetAppSettings().m_nBrushShape; }
// These answers replace the brush's, so the shared cursor code draws the eraser's outline from the
// eraser's own settings.
double CQV_MivoToolUI_Erase::TipThickness() const { return Mivo_GetAppSettings().m_fEraseThick; }
int64_t CQV_MivoToolUI_Erase::TipShape() const { return Mivo_GetAppSettings().m_nEraseShape; }

// The view rectangle of a document rectangle (inches), grown and kept on the layer.
static CQV_Rect<long> CursorViewRect(CQV_MivoControlMatUI* mat, const double* area, long grow)
{
    // An area wholly off the layer comes out inverted: a span of -40 to -20 with grow 4 gives left
    // 0 and right -16. Callers that copy pixels therefore test right against left and bottom
    // against top.
    double ax = 0, ay = 0, bx = 0, by = 0;
    mat->DocumentToView(&ax, &ay, area[0], area[1]);
    mat->DocumentToView(&bx, &by, area[2], area[3]);
    CQV_MivoGfxContext& tool = mat->GetToolLayer();
    return CQV_Rect<long>(std::max(0L, long(std::floor(std::min(ax, bx))) - grow),
                          std::max(0L, long(std::floor(std::min(ay, by))) - grow),
                          std::min(tool.GetWidth(), long(std::ceil(std::max(ax, bx))) + grow),
                          std::min(tool.GetHeight(), long(std::ceil(std::max(ay, by))) + grow));
}

// Removes the cursor outline by copying the saved patch from the tool layer back to the offscreen
// layer. With an empty area there is no outline to remove, so the copy goes the other way and the
// whole offscreen layer becomes the new reference.
void CQV_MivoToolUI_DrawBrush::RestoreCursorArea()
{
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    CQV_MivoGfxContext& tool = m_pMat->GetToolLayer();
    if (m_CursorArea[2] > m_CursorArea[0] && m_CursorArea[3] > m_CursorArea[1]) {
        const CQV_Rect<long> r = CursorViewRect(m_pMat, m_CursorArea, 4);
        if (r.right > r.left && r.bottom > r.top) {
            tool.DrawContextPart(&r, offscreen, &r);
            m_pMat->InvalidateViewRect(&r, false);
        }
    } else {
        offscreen.DrawContext(tool, 0, 0);
    }
}

void CQV_MivoToolUI_DrawBrush::SaveCursorArea(double x, double y)
{
    // The saved square must cover everything DrawCursor paints, or bits of the outline would stay
    // behind. A tip 0.4 inch thick reaches 0.2 inch from its centre, and the saved area reaches
    // 0.3 + 0.1 = 0.4.
    const double r = TipThickness() * 0.75 + 0.1;
    m_CursorArea[0] = x - r, m_CursorArea[1] = y - r, m_CursorArea[2] = x + r, m_CursorArea[3] = y + r;
    // The margin of 4 matches the one in RestoreCursorArea, so the patch put back is the patch
    // that was saved.
    const CQV_Rect<long> v = CursorViewRect(m_pMat, m_CursorArea, 4);
    if (v.right > v.left && v.bottom > v.top)
        m_pMat->GetOffscreenLayer().DrawContextPart(&v, m_pMat->GetToolLayer(), &v);
}

void CQV_MivoToolUI_DrawBrush::DrawCursor(double x, double y)
{
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    // Half the thickness in 1/96 inch: a tip of 0.5 inch gives 24.
    const double d = TipThickness() / 2 * 96.0;
    offscreen.SaveState();
    m_pMat->ApplyViewTransform(offscreen);
    if (TipShape() == 1)
        offscreen.AddRect(96 * x - d, 96 * y - d, 2 * d, 2 * d);
    else
        offscreen.AddCircle(96 * x, 96 * y, d);
    offscreen.SetColor(0x000000);
    // Dividing by the zoom keeps the outline about one pixel wide: at zoom 4 it is 0.25 units. The
    // lower bound prevents a division by zero.
    offscreen.SetLineWidth(1.0 / std::max(1e-6, m_pMat->GetZoom()));
    offscreen.Stroke();
    offscreen.RestoreState();
    const CQV_Rect<long> r = CursorViewRect(m_pMat, m_CursorArea, 8);
    m_pMat->InvalidateViewRect(&r, false);
}

void CQV_MivoToolUI_DrawBrush::MoveCursor(double x, double y)
{
    // Saving comes first; in the other order the outline would enter the saved patch, and
    // restoring would paint it back.
    SaveCursorArea(x, y);
    DrawCursor(x, y);
}

void CQV_MivoToolUI_DrawBrush::DrawStamps()
{
    // The cast is unchecked, so a tool that uses this method must return a brush recorder, or one
    // derived from it, from NewRecorder.
    auto* recorder = static_cast<CQV_MivoObjectShapeFreehandBrush*>(m_pMat->m_pFreehandShape.get());
    if (!recorder)
        return;
    const CQV_Rect<double> b = recorder->GetPendingBounds();
    // Empty bounds mean there are no new stamps to show.
    if (b.right <= b.left || b.bottom <= b.top)
        return;
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    const bool reveal = RevealsMat();
    offscreen.SetFillRule(0);
    offscreen.SaveState();
    // Revealing needs two saved states: the inner one holds the view transform, the outer one lets
    // the clip set further down be removed again.
    if (reveal)
        offscreen.SaveState();
    offscreen.SetColor(0x000000);
    m_pMat->ApplyViewTransform(offscreen);
    // Filled, or left as the current path when the mat is to show through it.
    recorder->DrawPending(offscreen);
    // The view transform has to go before the mat layer is drawn, since that layer is copied pixel
    // for pixel at 0, 0. The path left by DrawPending outlasts this restore and becomes the clip.
    offscreen.RestoreState();
    if (reveal) {
        offscreen.Clip();
        m_pMat->GetMatLayer().DrawContext(offscreen, 0, 0);
        offscreen.RestoreState();
    }
    UpdateStampRect(m_pMat, b);
}

void CQV_MivoToolUI_DrawBrush::OnDragUpdate(long x, long y)
{
    CQV_MivoObjectShapeFreehand* recorder = m_pMat->m_pFreehandShape.get();
    if (!recorder)
        return;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // The order matters: take the outline off, record the point, paint its stamps, then save the
    // new background and draw the outline on top. Stamps painted after the save would be wiped by
    // the next restore.
    RestoreCursorArea();
    recorder->AddPoint(px, py);
    DrawStamps();
    MoveCursor(px, py);
}

void CQV_MivoToolUI_DrawBrush::OnDragEnd()
{
    std::unique_ptr<CQV_MivoObjectShapeFreehand> recorder = std::move(m_pMat->m_pFreehandShape);
    AddStrokeShape(m_pMat, recorder.get(), true);
}

// ---------------------------------------------------------------- eraser

CQV_MivoObjectShapeFreehand* CQV_MivoToolUI_Erase::NewRecorder() const
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    auto* recorder = new CQV_MivoObjectShapeFreehandErase();
    recorder->SetTip(settings.m_nEraseShape == 1 ? 1 : 0, settings.m_bEraseInvert, settings.m_fEraseThick);
    return recorder;
}

bool CQV_MivoToolUI_Erase::RevealsMat() const
{
    // Normal erasing shows the mat through the stamps. The inverted eraser paints them solid,
    // because its stroke is merged into an object at the end.
    return !Mivo_GetAppSettings().m_bEraseInvert;
}

// Turns the finished stroke into an edit of the page, as one undo step. Inverted, the outline is
// merged with an object it touches; otherwise it is cut out of the page's objects.
void CQV_MivoToolUI_Erase::OnDragEnd()
{
    std::unique_ptr<CQV_MivoObjectShapeFreehand> recorder = std::move(m_pMat->m_pFreehandShape);
    std::unique_ptr<CQV_MivoObjectShape> outline(recorder ? recorder->BuildShape() : nullptr);
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (outline && page && workspace) {
        const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        Mivo_ResetModifyCount();
        page->ClearSelection();
        CQV_UndoAction_Mivo* action = workspace->NewUndoAction(4089, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
        const bool changed = settings.m_bEraseInvert
                                 ? page->MergeWithTouchedObject(outline.get())
                                 : page->EraseWithShape(outline.get(), settings.m_bEraseKeepClosed, action) > 0;
        if (action) {
            if (changed) {
                action->End(CQV_UndoAction_Mivo::kModeSnapshot);
                workspace->AddUndoAction(action, 0);
            } else {
                // A stroke that changed nothing leaves no undo step, so the unused action is freed
                // here.
                delete action;
            }
        }
        // Called even if nothing was erased, because the selection was cleared above in either
        // case.
        workspace->OnSelectionEdited(&page->m_Selection, 0);
    }
    // Runs without an outline too, so the stamps painted as a preview do not stay on screen.
    m_pMat->UpdateView(0);
    if (workspace)
        workspace->RefreshProperties(0);
}
