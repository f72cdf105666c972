/*
 * Turns mouse input on the mat into a crop rectangle in inches, then cuts objects to it on Enter.
 * A press picks a drag state and stores it in the mat: 23 spans a new rectangle, 2 to 9 drag a
 * handle, 24 moves the whole. Mouse moves read that state back to decide which edges to rewrite,
 * and the release ends the state but keeps the rectangle. m_bHasRect decides whether m_CropRect
 * counts, so handles, hover and Enter do nothing until a drag has set it.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Crop.h"

#include <cmath>
#include <utility>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/geometry/QV_Clipper.h"
#include "app/operations/CQV_MivoObjectUtilsChop.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {
constexpr double kCropUnits = 96.0;
constexpr unsigned long kCropTextId = 4092;
constexpr unsigned long kCropTitleText = 24312;
constexpr unsigned long kCropRefusedText = 24313;
constexpr unsigned long kCropOutOfReachText = 26800;
// A new rectangle appears once the pointer is this far from the press point.
constexpr double kCropNewRectThreshold = 5.0;

// Counts the object and its whole subtree, 0 for null. A root with two children, one of which has
// a child of its own, gives 4.
int64_t CropCountObjects(const CQV_MivoObject* o)
{
    if (!o)
        return 0;
    int64_t n = 1;
    for (const CQV_MivoObject* c : o->m_Children)
        n += CropCountObjects(c);
    return n;
}
} // namespace

// The index order is shared: entry i is dragged as state i + 2 and reported as hover value i + 1,
// so reordering the arrays means changing DragHandle too.
void CQV_MivoToolUI_Crop::HandlePoints(double* hx, double* hy) const
{
    const CQV_Rect<double>& r = m_CropRect;
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const double xs[8] = {r.left, cx, r.right, r.right, r.right, cx, r.left, r.left};
    const double ys[8] = {r.top, r.top, r.top, cy, r.bottom, r.bottom, r.bottom, cy};
    for (int i = 0; i < 8; ++i) {
        hx[i] = xs[i];
        hy[i] = ys[i];
    }
}

// Swaps crossed edges, so that left <= right and top <= bottom hold for the inside test of
// OnMouseDown. Edges at 5 and 2 become 2 and 5.
void CQV_MivoToolUI_Crop::Normalise()
{
    if (m_CropRect.left > m_CropRect.right)
        std::swap(m_CropRect.left, m_CropRect.right);
    if (m_CropRect.top > m_CropRect.bottom)
        std::swap(m_CropRect.top, m_CropRect.bottom);
}

void CQV_MivoToolUI_Crop::Repaint(bool rulers)
{
    m_pMat->DrawCropFrame(m_pMat->GetOffscreenLayer(), m_CropRect.left, m_CropRect.top, m_CropRect.right,
                          m_CropRect.bottom);
    if (rulers)
        m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
}

bool CQV_MivoToolUI_Crop::HitTestHandles(double x, double y)
{
    const double zoom = m_pMat->GetZoom() > 0.0 ? m_pMat->GetZoom() : 1.0;
    // Handles keep their size on screen, so their size in document units shrinks as the zoom
    // grows: with a scale of 1, 8 pixels at zoom 2 are 4 units at 96 per inch.
    const double s = double(m_HandleSize) * Mivo_HandleScale / zoom;
    const double px = x * kCropUnits, py = y * kCropUnits;
    double hx[8], hy[8];
    HandlePoints(hx, hy);
    const CQV_Rect<double>& r = m_CropRect;
    // The point of the rectangle the pointer offset is taken from, per handle.
    const double refX[8] = {r.left, r.right, r.right, r.right, r.right, r.right, r.left, r.left};
    // For an edge handle only one of the two offsets matters: the top middle one (state 3) moves
    // just the top edge, so its x reference is never used by the drag.
    const double refY[8] = {r.top, r.top, r.top, r.top, r.bottom, r.bottom, r.bottom, r.bottom};
    for (int i = 0; i < 8; ++i) {
        const double left = hx[i] * kCropUnits - s / 2, top = hy[i] * kCropUnits - s / 2;
        if (left <= px && px <= left + s && top <= py && py <= top + s) {
            CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
            m_pMat->BeginToolState(i + 2, nullptr, x, y);
            // Remembering how far off the edge the press was keeps the edge from jumping to the
            // pointer. With the right edge at 4 and a press at 4.05, a pointer at 5.05 puts it at
            // 5.
            ts.m_OffsetX = x - refX[i];
            ts.m_OffsetY = y - refY[i];
            return true;
        }
    }
    return false;
}

bool CQV_MivoToolUI_Crop::OnMouseDown(long x, long y, uint64_t, double, double)
{
    if (!m_pMat->GetPage())
        return false;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    if (!m_bHasRect) {
        m_pMat->BeginToolState(23, nullptr, dx, dy);
        return true;
    }
    // Handles come before the inside test because half of each box or more can lie within the
    // rectangle; the other way round, such a press would start a move.
    if (HitTestHandles(dx, dy))
        return true;
    const CQV_Rect<double>& r = m_CropRect;
    if (r.left <= dx && dx <= r.right && r.top <= dy && dy <= r.bottom) {
        m_pMat->BeginToolState(24, nullptr, dx, dy);
        CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
        ts.m_OffsetX = dx - r.left;
        ts.m_OffsetY = dy - r.top;
        return true;
    }
    return false;
}

void CQV_MivoToolUI_Crop::DragHandle(int state, long x, long y)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    const double px = dx - ts.m_OffsetX, py = dy - ts.m_OffsetY;
    CQV_Rect<double>& r = m_CropRect;
    switch (state) {
    case 2: r.left = px; r.top = py; break;
    case 3: r.top = py; break;
    case 4: r.right = px; r.top = py; break;
    case 5: r.right = px; break;
    case 6: r.right = px; r.bottom = py; break;
    case 7: r.bottom = py; break;
    case 8: r.left = px; r.bottom = py; break;
    default: r.left = px; break;
    }
    Normalise();
    Repaint(true);
}

void CQV_MivoToolUI_Crop::DragNewRect(long x, long y)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    if (!m_bHasRect) {
        double sx = 0, sy = 0;
        m_pMat->DocumentToView(&sx, &sy, ts.m_StartX, ts.m_StartY);
        // Measured in view pixels, so the zoom doesn't change how far the hand must travel.
        // Exceeding the threshold on one axis is enough: 3 by 6 pixels starts a rectangle, 5 by 5
        // doesn't. Once it exists the test is skipped, and it may shrink again.
        if (std::fabs(double(x) - sx) <= kCropNewRectThreshold && std::fabs(double(y) - sy) <= kCropNewRectThreshold)
            return;
        m_bHasRect = true;
    }
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    // Rebuilt from the press point on each move, so dragging back across that point works: a press
    // at 3 with the pointer at 1 spans 1 to 3.
    m_CropRect = CQV_Rect<double>(ts.m_StartX, ts.m_StartY, dx, dy);
    Normalise();
    ts.m_CurrentX = dx;
    ts.m_CurrentY = dy;
    Repaint(true);
}

void CQV_MivoToolUI_Crop::DragMove(long x, long y)
{
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    // The size is read before the rectangle is replaced. A rectangle from 1 to 3 grabbed at 1.5
    // has offset 0.5, so a pointer at 4 moves it to 3.5 to 5.5.
    const double w = m_CropRect.Width(), h = m_CropRect.Height();
    const double left = dx - ts.m_OffsetX, top = dy - ts.m_OffsetY;
    m_CropRect = CQV_Rect<double>(left, top, left + w, top + h);
    Normalise();
    Repaint(true);
}

bool CQV_MivoToolUI_Crop::UpdateHoverHandle(long x, long y)
{
    const int64_t before = m_HoverHandle;
    m_HoverHandle = 0;
    const double s = double(m_HandleSize) * Mivo_HandleScale;
    double hx[8], hy[8];
    HandlePoints(hx, hy);
    for (int i = 0; i < 8; ++i) {
        double vx = 0, vy = 0;
        m_pMat->DocumentToView(&vx, &vy, hx[i], hy[i]);
        if (vx - s / 2 <= double(x) && double(x) <= vx + s / 2 && vy - s / 2 <= double(y) && double(y) <= vy + s / 2) {
            m_HoverHandle = i + 1;
            break;
        }
    }
    // Also true when a handle has just been left, so that one more repaint shows it without the
    // hover.
    return m_HoverHandle != 0 || before != 0;
}

bool CQV_MivoToolUI_Crop::OnMouseMove(long x, long y, uint64_t)
{
    const int64_t state = m_pMat->GetDragState();
    if (state >= 2 && state <= 9) {
        DragHandle(int(state), x, y);
        return true;
    }
    if (state == 23) {
        DragNewRect(x, y);
        return false;
    }
    if (state == 24) {
        DragMove(x, y);
        return true;
    }
    if (!m_bHasRect)
        return false;
    if (UpdateHoverHandle(x, y))
        Repaint(false);
    return true;
}

bool CQV_MivoToolUI_Crop::OnMouseUp(long, long, uint64_t)
{
    if (m_pMat->GetDragState() == 23)
        EndNewRect();
    m_HoverHandle = 0;
    m_pMat->EndToolState(false);
    return true;
}

bool CQV_MivoToolUI_Crop::OnEnterKey()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!m_bHasRect || !page)
        return true;
    // Only the flag is dropped; the coordinates in m_CropRect stay and are used for the cut below.
    m_bHasRect = false;
    CQV_MivoObjectUtilsChop chop;
    // The selected objects must be collected before the selection is cleared further down.
    if (Mivo_GetAppSettings().m_bCropSelection)
        chop.AddObjects(page->m_Selection.m_Objects, 0);
    else
        chop.AddPage(page, 0);
    CQV_UndoAction_Mivo* action = workspace ? workspace->NewUndoAction(kCropTextId, 0) : nullptr;
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    page->m_Selection.Clear();
    // Taken before the cut, as a differing count afterwards is what reveals removed objects.
    const int64_t before = CropCountObjects(page->m_pRoot);
    // Clears any refusal left from earlier clipping, so the flag read after the cut speaks for
    // this crop alone.
    QV_ClipperResetRefusal();
    const int64_t met = chop.ChopWithRect(m_CropRect.left, m_CropRect.top, m_CropRect.right, m_CropRect.bottom);
    const bool refused = QV_ClipperRefusedForSize();
    // A shape the clipper cannot take at all (points far beyond the mat) is left whole
    // too, and must not pass for cropped.
    const bool outOfReach = !refused && met > chop.m_Changed;
    // Objects wholly outside went even when none met the rectangle: that is a change
    // the user must be able to undo too. A shape whose crop was refused is no change.
    const bool changed = (met > 0 && chop.m_Changed > 0) || CropCountObjects(page->m_pRoot) != before;
    // The action is either handed to the workspace or deleted here. It exists only if there is a
    // workspace, so that pointer needs no second check.
    if (action && changed) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
        workspace->AddUndoAction(action, 0);
    } else {
        delete action;
    }
    if (workspace)
        workspace->RefreshProperties(0);
    m_pMat->UpdateView(0);
    // A crop its work budget refused leaves the shape whole: the user hears why.
    if (refused || outOfReach)
        Mivo_MessageBoxId(workspace ? workspace->GetParentWindow() : nullptr, kCropTitleText,
                          refused ? kCropRefusedText : kCropOutOfReachText);
    return true;
}

bool CQV_MivoToolUI_Crop::OnEndDrag()
{
    m_bHasRect = false;
    m_HoverHandle = 0;
    // The drag ends with the rectangle, so that nothing sets it again or draws it.
    if (m_pMat->GetDragState() != 0)
        m_pMat->EndToolState(false);
    m_pMat->UpdateView(0);
    return true;
}
