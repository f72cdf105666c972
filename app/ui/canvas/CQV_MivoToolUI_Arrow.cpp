/*
 * Turns pointer and key events into selecting, marquee, move, scale, rotate, nudge and delete.
 * OnMouseDown tries the handles, then the object under the pointer, then empty space, and starts a
 * drag with a state code: 1 for the marquee, 2 plus the handle number for a transform. OnMouseMove
 * and OnMouseUp act on that code, which the mat keeps together with the start point and the undo
 * action. PrepareDrag saves the transforms before anything moves, so that a drag can be recorded
 * at its end or taken back.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Arrow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoHitTest.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
// Selected and distort tools look objects up with precise geometry, hit mode 2.
constexpr int kArrowFindFlags = 100;
constexpr uint64_t kHoverHighlightFlags = 0x5015;

// Undo texts of the handles: move, scale, rotate.
constexpr unsigned long kHandleTextIds[8] = {4057, 4057, 4060, 4059, 4059, 4059, 4060, 4057};
// Scale codes of the handles.
constexpr unsigned kHandleScaleCodes[8] = {1, 2, 4, 16, 128, 64, 32, 8};
// Cursors over the handles (small grips) and over their rings.
constexpr int kHandleCursors[8] = {17, 15, 18, 16, 17, 15, 18, 16};
constexpr int kRingCursors[8] = {28, 29, 30, 31, 32, 33, 34, 35};

// Sorts the corners, so a drag in any direction gives left <= right and top <= bottom, and cuts to
// whole units: (50.7, 20.2) and (10.9, 80.5) give 10, 20, 50, 80.
CQV_Rect<long> RectBetween(double x1, double y1, double x2, double y2)
{
    return CQV_Rect<long>(long(std::min(x1, x2)), long(std::min(y1, y2)), long(std::max(x1, x2)),
                          long(std::max(y1, y2)));
}

// Both edges count as inside, so a box 6 wide answers to 7 positions.
bool Contains(const CQV_Rect<long>& r, long x, long y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
} // namespace

// Styles 1 and 2 both use the small grips; style 0 has the large handles.
bool CQV_MivoToolUI_Arrow::SmallGrips() const { return m_pMat->GetHandleStyle() != 0; }

// s is the side of a handle, e its shift away from the selection's edge and m the extra width of a
// ring. The shift of -3 is half of 6, which centres a small grip on the edge; a large handle lies
// wholly outside it.
void CQV_MivoToolUI_Arrow::GetHandleMetrics(long* s, long* e, long* m) const
{
    const bool small = SmallGrips();
    *s = small ? 6 : 32;
    *e = small ? -3 : 0;
    *m = small ? 2 : 0;
}

// Works in view units, so handles keep their size at every zoom. For a selection whose left edge
// is at 100, a small left handle spans 97 to 103 and its ring 89 to 103, while a large one spans
// 68 to 100.
CQV_Rect<long> CQV_MivoToolUI_Arrow::HandleBox(const CQV_Rect<long>& sel, int handle, bool ring) const
{
    long S = 0, E = 0, M = 0;
    GetHandleMetrics(&S, &E, &M);
    const long L = sel.left, T = sel.top, R = sel.right, B = sel.bottom;
    const long cx = L + sel.Width() / 2, cy = T + sel.Height() / 2;
    const long leftX = L - S - E, rightX = R + E, midX = cx - S / 2;
    const long topY = T - S - E, bottomY = B + E, midY = cy - S / 2;
    CQV_Rect<long> box;
    switch (handle) {
    case QV_HANDLE_TL: box = {leftX, topY, leftX + S, topY + S}; break;
    case QV_HANDLE_TM: box = {midX, topY, midX + S, topY + S}; break;
    case QV_HANDLE_TR: box = {rightX, topY, rightX + S, topY + S}; break;
    case QV_HANDLE_RM: box = {rightX, midY, rightX + S, midY + S}; break;
    case QV_HANDLE_BR: box = {rightX, bottomY, rightX + S, bottomY + S}; break;
    case QV_HANDLE_BM: box = {midX, bottomY, midX + S, bottomY + S}; break;
    case QV_HANDLE_BL: box = {leftX, bottomY, leftX + S, bottomY + S}; break;
    default: box = {leftX, midY, leftX + S, midY + S}; break;
    }
    if (!ring)
        return box;
    // The ring grows the box away from the selection.
    const long g = S + M;
    // A corner belongs to two of these sides and grows both ways; a middle handle belongs to one
    // and grows only outwards from it.
    const bool left = handle == QV_HANDLE_TL || handle == QV_HANDLE_LM || handle == QV_HANDLE_BL;
    const bool right = handle == QV_HANDLE_TR || handle == QV_HANDLE_RM || handle == QV_HANDLE_BR;
    const bool top = handle == QV_HANDLE_TL || handle == QV_HANDLE_TM || handle == QV_HANDLE_TR;
    const bool bottom = handle == QV_HANDLE_BL || handle == QV_HANDLE_BM || handle == QV_HANDLE_BR;
    if (left)
        box.left -= g;
    if (right)
        box.right += g;
    if (top)
        box.top -= g;
    if (bottom)
        box.bottom += g;
    return box;
}

// Returns the handle number, or -1 for a miss or an empty selection. The lowest number wins where
// boxes overlap, as they do around a very small selection.
int CQV_MivoToolUI_Arrow::HitTestHandles(long x, long y, bool* ring)
{
    *ring = false;
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page || page->m_Selection.m_Objects.empty())
        return -1;
    CQV_Rect<long> v;
    m_pMat->GetSelectionViewRect(&v);
    const bool small = SmallGrips();
    for (int h = 0; h < 8; ++h) {
        // The grip is tested before its ring because the ring's box contains the grip; the other
        // order would report every grip hit as a ring hit.
        if (Contains(HandleBox(v, h, false), x, y))
            return h;
        if (small && Contains(HandleBox(v, h, true), x, y)) {
            *ring = true;
            return h;
        }
    }
    return -1;
}

// Takes a state code, not a handle number. In style 2 every handle rotates, in style 0 only top
// right and bottom left, in style 1 none.
bool CQV_MivoToolUI_Arrow::IsRotationHandle(int state) const
{
    const int handle = state - 2;
    if (m_pMat->GetHandleStyle() == 2)
        return true;
    return m_pMat->GetHandleStyle() == 0 && (handle == QV_HANDLE_TR || handle == QV_HANDLE_BL);
}

bool CQV_MivoToolUI_Arrow::OnMouseDown(long x, long y, uint64_t flags, double, double)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return true;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    CQV_MivoSelection& sel = page->m_Selection;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    bool ring = false;
    // Handles come before objects, since a grip overlaps the selected object and would otherwise
    // start a move.
    const int handle = HitTestHandles(x, y, &ring);
    if (handle >= 0) {
        // A press on a ring switches to the rotating style. This has to precede BeginHandleDrag,
        // which reads the style to decide whether a rotation must be prepared.
        if (ring)
            m_pMat->SetHandleStyle(2);
        double w = 0, h = 0;
        sel.GetSize(&w, &h);
        // A flat selection has nothing to scale along its flat side.
        if ((handle == QV_HANDLE_RM && w == 0) || (handle == QV_HANDLE_BM && h == 0))
            return true;
        BeginHandleDrag(page, handle, dx, dy);
        return true;
    }
    if (CQV_MivoObject* object = Mivo_FindObjectAt(page, kArrowFindFlags, dx, dy)) {
        // A press on an object that is already selected keeps the selection as it is, so several
        // objects can be dragged by any one of them. An unselected object replaces the selection,
        // or joins it with Shift.
        if (!object->IsSelected()) {
            if (!(flags & QV_MOD_SHIFT))
                sel.Clear();
            sel.Add(object, false, false);
            if (workspace)
                workspace->OnSelectionEdited(&sel, 0);
        }
        BeginMoveDrag(page, true, dx, dy);
        return true;
    }
    // The workspace is told only if there was a selection to clear.
    if (!sel.m_Objects.empty()) {
        sel.Clear();
        if (workspace)
            workspace->OnSelectionEdited(&sel, 0);
    }
    m_pMat->RepaintSelection();
    // Emptied so that the first marquee step does not restore or repaint an area left from an
    // earlier drag.
    m_pMat->m_LastDirtyRect = CQV_Rect<long>();
    // A marquee changes no object, so it starts without an undo action.
    m_pMat->BeginToolState(1, nullptr, dx, dy);
    return true;
}

void CQV_MivoToolUI_Arrow::BeginMoveDrag(CQV_MivoPage* page, bool onObject, double x, double y)
{
    // State 2 stands both for a drag on an object and for the top left handle; this flag is what
    // tells them apart later.
    m_bDragOnObject = onObject;
    PrepareDrag(page, 2, 4057, x, y);
}

// The state is the handle number plus 2, so handles 0 to 7 become states 2 to 9, the range tested
// wherever a transform drag is recognised.
void CQV_MivoToolUI_Arrow::BeginHandleDrag(CQV_MivoPage* page, int handle, double x, double y)
{
    m_bDragOnObject = false;
    const int state = 2 + handle;
    if (IsRotationHandle(state)) {
        long lx = 0, ly = 0;
        // The rotation is measured in view units, so it needs the mouse point and not the document
        // position passed in.
        m_pMat->GetLastMousePoint(&lx, &ly);
        PrepareRotation(page, lx, ly);
    }
    PrepareDrag(page, state, kHandleTextIds[handle], x, y);
}

// Fixes the centre and the starting angle for the whole drag. With the centre at (100, 100) in the
// view and a press at (100, 150), the angle is atan2(50, 0), or 90 degrees.
void CQV_MivoToolUI_Arrow::PrepareRotation(CQV_MivoPage* page, long vx, long vy)
{
    CQV_MivoSelection& sel = page->m_Selection;
    double cx = 0, cy = 0;
    sel.GetCenter(&cx, &cy);
    sel.SetRotationCenter(cx, cy);
    double vcx = 0, vcy = 0;
    m_pMat->DocumentToView(&vcx, &vcy, cx, cy);
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    ts.m_CenterViewX = vcx;
    ts.m_CenterViewY = vcy;
    ts.m_StartAngle = std::atan2(double(vy) - vcy, double(vx) - vcx) * 180.0 / M_PI;
}

void CQV_MivoToolUI_Arrow::PrepareDrag(CQV_MivoPage* page, int state, unsigned long textId, double x, double y)
{
    CQV_MivoSelection& sel = page->m_Selection;
    sel.UpdateLayers(0);
    // The objects layer keeps only what does not move; the selection is feedback.
    m_pMat->LiftSelectionFromScene();
    m_pMat->m_LastDirtyRect = CQV_Rect<long>();
    double w = 0, h = 0, left = 0, top = 0;
    // Size and position are read before the drag changes them: the size becomes the mat's
    // reference size, the position gives the offset below.
    sel.GetSize(&w, &h);
    sel.GetPosition(&left, &top);
    m_pMat->m_RefWidth = w;
    m_pMat->m_RefHeight = h;
    // Has to happen before the first move: RestoreTransforms brings the objects back to this state
    // when a drag is abandoned or turned into copies.
    sel.SaveTransforms();
    m_pMat->PrepareSnapping(true);
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    // Without a workspace the action is null; the drag still runs but leaves no undo step.
    CQV_UndoAction_Mivo* action = workspace ? workspace->NewUndoAction(textId, 0) : nullptr;
    m_pMat->BeginToolState(state, action, x, y);
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // Keeps the distance between the pointer and the selection's corner, so the selection does not
    // jump to the pointer. With left at 200 and a press at 230 the offset is -30, and a pointer at
    // 250 asks for left at 220.
    ts.m_OffsetX = left - x;
    ts.m_OffsetY = top - y;
}

// Returns true only while a drag is being driven; plain hovering returns false.
bool CQV_MivoToolUI_Arrow::OnMouseMove(long x, long y, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    const int64_t state = m_pMat->GetDragState();
    if (state == 1) {
        TrackMarquee(dx, dy);
        return true;
    }
    if (state >= 2 && state <= 9) {
        DriveHandle(int(state), dx, dy);
        return true;
    }
    // Over a small grip or its ring the handle's cursor wins, and the hover is left alone;
    // otherwise UpdateHover would set the object cursor over it.
    if (SmallGrips()) {
        bool ring = false;
        if (HitTestHandles(x, y, &ring) >= 0) {
            UpdateHandleCursor(x, y);
            return false;
        }
    }
    UpdateHover(page, dx, dy);
    return false;
}

void CQV_MivoToolUI_Arrow::UpdateHandleCursor(long x, long y)
{
    bool ring = false;
    const int handle = HitTestHandles(x, y, &ring);
    if (handle < 0)
        return;
    CQV_MivoPage* page = m_pMat->GetPage();
    double w = 0, h = 0;
    page->m_Selection.GetSize(&w, &h);
    // The same handles that OnMouseDown ignores on a flat selection get no cursor, so nothing
    // suggests they can be dragged.
    if ((handle == QV_HANDLE_RM && w == 0) || (handle == QV_HANDLE_BM && h == 0))
        return;
    m_pMat->SetCursor(ring ? kRingCursors[handle] : kHandleCursors[handle], false);
}

// The cursor is set on each call, but the outline is redrawn only when the object under the
// pointer changes. Moving off an object passes null with a default colour.
void CQV_MivoToolUI_Arrow::UpdateHover(CQV_MivoPage* page, double x, double y)
{
    CQV_MivoObject* object = Mivo_FindObjectAt(page, kArrowFindFlags, x, y);
    m_pMat->SetCursor(object ? 14 : 1, false);
    if (object == m_pMat->GetHoverObject())
        return;
    m_pMat->SetHoverObject(object);
    m_pMat->ShowHoverOutline(object, kHoverHighlightFlags, object ? object->m_LayerColor : CQV_Color());
}

void CQV_MivoToolUI_Arrow::TrackMarquee(double x, double y)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    if (m_pMat->IsSpaceDown()) {
        // Space moves the whole marquee with the pointer.
        const double mx = x - ts.m_CurrentX, my = y - ts.m_CurrentY;
        ts.m_StartX += mx;
        ts.m_StartY += my;
        ++ts.m_nSteps;
    }
    ts.m_CurrentX = x;
    ts.m_CurrentY = y;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_pMat->DocumentToView(&x1, &y1, ts.m_StartX, ts.m_StartY);
    m_pMat->DocumentToView(&x2, &y2, ts.m_CurrentX, ts.m_CurrentY);
    const CQV_Rect<long> old = m_pMat->m_LastDirtyRect;
    // Puts back the objects under the previous marquee before the new one is drawn; without it the
    // old outlines would pile up.
    m_pMat->RestoreFromObjects(old);
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    offscreen.SetLineWidth(1.0);
    offscreen.SetDash(1);
    offscreen.SetColor(0xFF0000);
    const CQV_Rect<long> r = RectBetween(x1, y1, x2, y2);
    // The half unit centres the one-unit line on a pixel, so it covers one row or column and not
    // half of two.
    offscreen.AddRect(double(r.left) + 0.5, double(r.top) + 0.5, double(r.Width()), double(r.Height()));
    offscreen.Stroke();
    offscreen.SetDash(0);
    // Wider than the rectangle on each side to take in the stroke and its half-unit shift, as this
    // area is what the next step restores.
    const CQV_Rect<long> now(r.left - 2, r.top - 2, r.right + 3, r.bottom + 3);
    m_pMat->m_LastDirtyRect = now;
    m_pMat->DrawRulerOverlay(false);
    const CQV_Rect<long> all(std::min(old.left, now.left), std::min(old.top, now.top),
                             std::max(old.right, now.right), std::max(old.bottom, now.bottom));
    // The view needs both areas, the old one to erase and the new one to show. On the first step
    // the old rectangle has no width, so only the new one is repainted.
    m_pMat->InvalidateViewRect(old.Width() > 0 ? &all : &now, true);
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace()) {
        const double f = m_pMat->GetUnitFactor();
        workspace->ShowPointerPosition(x * f, y * f);
    }
}

void CQV_MivoToolUI_Arrow::DriveHandle(int state, double x, double y)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // Stops only a drag that has not moved yet. Once it has, returning to the start point must
    // still be processed, or the objects would stay at the step before.
    if (!ts.m_bMoved && x == ts.m_StartX && y == ts.m_StartY)
        return;
    ts.m_bMoved = true;
    const bool shift = m_pMat->IsShiftDown();
    const bool option = m_pMat->IsOptionDown();
    const int handle = state - 2;
    const int set = m_pMat->GetHandleStyle();
    const double tx = x + ts.m_OffsetX, ty = y + ts.m_OffsetY;
    // Codes 1 and 2 stand for the two single-axis moves and 3 combines them. Shift and Option add
    // their bits only to the free move, as the middle handles are already bound to one axis.
    auto move = [&](unsigned code, bool constrained) {
        if (constrained) {
            if (shift)
                code |= 0x400;
            if (option)
                code |= 0x800;
        }
        m_pMat->DragMoveSelection(code, tx, ty);
    };
    auto scale = [&]() {
        const bool rightSide = handle == QV_HANDLE_TR || handle == QV_HANDLE_RM || handle == QV_HANDLE_BR;
        const bool leftSide = handle == QV_HANDLE_TL || handle == QV_HANDLE_LM || handle == QV_HANDLE_BL;
        const bool bottomSide = handle == QV_HANDLE_BL || handle == QV_HANDLE_BM || handle == QV_HANDLE_BR;
        const bool topSide = handle == QV_HANDLE_TL || handle == QV_HANDLE_TM || handle == QV_HANDLE_TR;
        // Positive means larger on either side: dragging a left handle from 100 to 90 gives 10,
        // the same as dragging a right handle from 100 to 110. A middle handle leaves the other
        // dimension at 0.
        const double dw = rightSide ? x - ts.m_StartX : leftSide ? ts.m_StartX - x : 0.0;
        const double dh = bottomSide ? y - ts.m_StartY : topSide ? ts.m_StartY - y : 0.0;
        // Here bit 0x400 means Option, whereas in the move codes it means Shift; Shift travels as
        // the first argument.
        m_pMat->DragScaleSelection(shift, kHandleScaleCodes[handle] | (option ? 0x400u : 0u), dw, dh);
    };
    auto turn = [&](unsigned code) {
        double vx = 0, vy = 0;
        m_pMat->DocumentToView(&vx, &vy, x, y);
        // Passes the pointer relative to the centre, in the same view units in which
        // PrepareRotation measured the starting angle.
        m_pMat->DragRotateSelection(code, vx - ts.m_CenterViewX, vy - ts.m_CenterViewY);
    };
    // Checked before the style, since a drag on an object moves it whatever the handles would do.
    if (state == 2 && m_bDragOnObject) {
        move(3, true);
    } else if (set == 0) {
        // The large handles have fixed roles: top left moves freely, top middle and left middle
        // along one axis, top right and bottom left rotate, and the remaining three scale.
        switch (handle) {
        case QV_HANDLE_TL: move(3, true); break;
        case QV_HANDLE_TM: move(2, false); break;
        case QV_HANDLE_LM: move(1, false); break;
        case QV_HANDLE_TR:
        case QV_HANDLE_BL: turn(1); break;
        default: scale(); break;
        }
    } else if (set == 2) {
        // Middle handles pass their own codes, 2 for top and bottom and 4 for the sides; corners
        // pass 1, the code of the large rotation handles.
        switch (handle) {
        case QV_HANDLE_TM:
        case QV_HANDLE_BM: turn(2); break;
        case QV_HANDLE_RM:
        case QV_HANDLE_LM: turn(4); break;
        default: turn(1); break;
        }
    } else {
        scale();
    }
    ts.m_CurrentX = x;
    ts.m_CurrentY = y;
}

// EndToolState comes after the two finishing methods because they still read the state code, the
// track points and the pending action.
bool CQV_MivoToolUI_Arrow::OnMouseUp(long, long, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    const int64_t state = m_pMat->GetDragState();
    if (state == 1)
        EndMarquee(page);
    else if (state >= 2 && state <= 9)
        EndTransformDrag(page, false);
    page->m_Selection.EndTransforms();
    m_pMat->EndToolState(false);
    m_pMat->DrawRulerOverlay(true);
    m_pMat->m_LastDirtyRect = CQV_Rect<long>();
    return true;
}

void CQV_MivoToolUI_Arrow::EndMarquee(CQV_MivoPage* page)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    const double x = std::min(ts.m_StartX, ts.m_CurrentX), y = std::min(ts.m_StartY, ts.m_CurrentY);
    const double w = std::fabs(ts.m_CurrentX - ts.m_StartX), h = std::fabs(ts.m_CurrentY - ts.m_StartY);
    // The marquee's result replaces the selection even with Shift held; unlike in OnMouseDown,
    // Shift does not add to it here.
    page->ClearSelection();
    // Shift at release takes the objects the marquee touches; otherwise only those inside.
    page->SelectByRect(nullptr, m_pMat->IsShiftDown() ? 0x100 : 0, x, y, w, h);
    m_pMat->RepaintSelection();
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->OnSelectionEdited(&page->m_Selection, 0);
}

// Finishes a move, scale or rotation in one of two ways: an Option drop of a move leaves copies,
// anything else keeps the transformed objects and records the change. Both then refresh the view,
// the hover and the properties.
void CQV_MivoToolUI_Arrow::EndTransformDrag(CQV_MivoPage* page, bool)
{
    CQV_MivoSelection& sel = page->m_Selection;
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    const int64_t state = m_pMat->GetDragState();
    if (state == 2 && (m_bDragOnObject || m_pMat->GetHandleStyle() == 0) && m_pMat->IsOptionDown() && workspace) {
        // Option at the drop: copies land where the objects were dragged, the objects
        // themselves go back to where they started, all as one undo step.
        std::vector<CQV_MivoObject*> copies;
        // The copies have to be made before RestoreTransforms, while the objects still stand where
        // they were dropped.
        for (auto it = sel.m_Objects.rbegin(); it != sel.m_Objects.rend(); ++it)
            if (CQV_MivoObject* copy = (*it)->Clone(1, 0xffff))
                copies.push_back(copy);
        sel.RestoreTransforms();
        sel.SetStateAll(0);
        // The drag's own action is dropped, since the originals end up unmoved; a new action takes
        // in the added copies instead.
        ts.DiscardUndo();
        Mivo_ResetModifyCount();
        CQV_UndoAction_Mivo* action = workspace->NewUndoAction(4034, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        sel.Clear();
        // The list was filled backwards, so walking it backwards again adds the copies in
        // selection order: A, B, C are cloned as C, B, A and added as A, B, C.
        for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
            CQV_MivoObject* copy = *it;
            // A name without text counts as empty, because std::string cannot be built from a null
            // pointer. "Box" becomes "Box (1)".
            copy->SetName(CQV_String((std::string(copy->m_Name.GetString() ? copy->m_Name.GetString() : "") + " (1)").c_str()));
            page->AddObject(copy, 0, action);
            sel.Add(copy, false, false);
        }
        if (action) {
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            workspace->AddUndoAction(action, 0);
        }
        workspace->OnSelectionEdited(&sel, 0);
    } else {
        sel.UpdateEffects();
        sel.SetStateAll(0);
        // Null when OnEndDrag has already discarded the action, so an abandoned drag records
        // nothing. Otherwise CommitUndo still drops the action if the counter shows no change.
        if (ts.m_pUndoAction) {
            sel.RecordTransforms(ts.m_pUndoAction);
            ts.m_pUndoAction->Commit();
            ts.CommitUndo();
        }
    }
    m_pMat->RepaintMovedObjects();
    long lx = 0, ly = 0;
    m_pMat->GetLastMousePoint(&lx, &ly);
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(lx), double(ly));
    // Forgetting the hover object makes UpdateHover treat the one under the pointer as new;
    // otherwise it would return early and not show the outline at the new place.
    m_pMat->SetHoverObject(nullptr);
    UpdateHover(page, dx, dy);
    if (workspace)
        workspace->RefreshProperties(0);
    // Returns from the rotating style that a press on a ring switched on; the large handles keep
    // style 0.
    if (SmallGrips())
        m_pMat->SetHandleStyle(1);
}

// Ends a drag without a mouse release. A transform is taken back, whereas a marquee is completed
// with the points it has reached.
bool CQV_MivoToolUI_Arrow::OnEndDrag()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return true;
    CQV_MivoSelection& sel = page->m_Selection;
    const int64_t state = m_pMat->GetDragState();
    if (state >= 2 && state <= 9) {
        // Discarding first leaves EndTransformDrag no action to record, while it still does the
        // repainting and hover work.
        m_pMat->GetTrackState().DiscardUndo();
        sel.RestoreTransforms();
        EndTransformDrag(page, true);
    } else if (state == 1) {
        EndMarquee(page);
    } else {
        sel.EndTransforms();
        return true;
    }
    m_pMat->EndToolState(false);
    sel.EndTransforms();
    m_pMat->m_LastDirtyRect = CQV_Rect<long>();
    return true;
}

// The base class sends OnDeleteKey here as well, so both delete keys share this path. The key
// counts as handled even without a workspace or page.
bool CQV_MivoToolUI_Arrow::OnForwardDeleteKey()
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!workspace || !page)
        return true;
    workspace->DeleteSelection();
    workspace->OnSelectionEdited(&page->m_Selection, 0);
    m_pMat->UpdateView(0);
    workspace->RefreshProperties(0);
    return true;
}

// Moves the selection by one arrow-key step as its own undo step: direction 0 is left, 1 right, 2
// up and any other value down.
bool CQV_MivoToolUI_Arrow::Nudge(int direction)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!page || !workspace)
        return true;
    CQV_MivoSelection& sel = page->m_Selection;
    sel.UpdateLayers(0);
    // Set to zero before the move, so the count tested below reflects this nudge alone.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = workspace->NewUndoAction(4057, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    sel.SaveTransforms();
    const double d = Mivo_GetAppSettings().m_fArrowKeyIncrement;
    switch (direction) {
    case 0: sel.MoveLeft(d); break;
    case 1: sel.MoveRight(d); break;
    case 2: sel.MoveUp(d); break;
    default: sel.MoveDown(d); break;
    }
    sel.EndTransforms();
    // AddUndoAction takes over the action, so it is deleted here only when nothing was modified;
    // deleting a null action does nothing.
    if (Mivo_GetModifyCount(true) > 0 && action) {
        sel.RecordTransforms(action);
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        workspace->AddUndoAction(action, 0);
        workspace->UpdateMatView(0);
    } else {
        delete action;
    }
    return true;
}
