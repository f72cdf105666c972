#include "app/ui/canvas/CQV_MivoToolUI_Draw.h"

#include <cmath>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr unsigned long kPenTextEditPath = 4046;
constexpr unsigned long kPenTextInsertNode = 4048;
constexpr uint64_t kPenCommandKey = 0x100000;
// The path with its nodes as small marks, shown even when it has no stroke yet.
constexpr uint64_t kPenDrawFlags = 193 | 0x4000;
// An existing path under the pointer: its nodes only, as small marks.
constexpr uint64_t kPenHoverDrawFlags = 192;
// The node of the path being drawn under the pointer: a small white mark.
constexpr uint32_t kPenHoverMarkColor = 0xFFFFFFFF;
constexpr uint64_t kPenHoverMarkFlags = 128;
// A press moving this far or less (inches, on each axis) is a click.
constexpr double kPenClickSlack = 0.02;
constexpr double kPenSegmentRadius = 1.8;

enum PenCursor { kPenCursorPlain = 6, kPenCursorAdd = 7, kPenCursorRemove = 8, kPenCursorContinue = 9,
                 kPenCursorClose = 10, kPenCursorDone = 11 };

// The first anchor of its sub-path: nothing before it but, at most, one control node.
bool PenIsFirstNode(const CQV_MivoPoint* node)
{
    return !node->prev || (node->prev->IsControlPoint() && !node->prev->prev);
}

CQV_MivoToolData* PenToolData(CQV_MivoControlMatUI* mat)
{
    CQV_MivoData* document = mat->GetDocument();
    return document ? &document->m_ToolData : nullptr;
}

} // namespace

CQV_MivoToolUI_Draw::CQV_MivoToolUI_Draw(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

CQV_MivoToolUI_Draw::~CQV_MivoToolUI_Draw() = default;

CQV_MivoObject* CQV_MivoToolUI_Draw::GetDrawObject() const
{
    CQV_MivoToolData* data = PenToolData(m_pMat);
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoObject* path = data ? data->m_pDrawObject : nullptr;
    if (!path)
        return nullptr;
    // An undo step or a page change may have taken the path away under the pen.
    if (!page || page->FindObjectById(data->m_nDrawObjectId) != path) {
        data->m_pDrawObject = nullptr;
        data->m_nDrawNodeCount = 0;
        return nullptr;
    }
    return path;
}

double CQV_MivoToolUI_Draw::NodeRadius() const
{
    return m_pMat->GetZoom() <= 1.0 ? 4.0 : Mivo_GetAppSettings().m_fNodeToolValue;
}

void CQV_MivoToolUI_Draw::Constrain(double* x, double* y) const
{
    CQV_MivoObject* path = GetDrawObject();
    if (!path || !m_pMat->IsShiftDown())
        return;
    double ex = 0, ey = 0;
    path->m_PathList.GetConstructionEnd(&ex, &ey);
    ex /= Mivo_UnitsPerInch;
    ey /= Mivo_UnitsPerInch;
    const double dx = *x - ex, dy = *y - ey;
    const double r = std::hypot(dx, dy);
    if (r <= 0.0)
        return;
    const double angle = std::atan2(dy, dx) * 180.0 / M_PI;
    const double snapped = std::trunc((angle + (angle > 0 ? 22.5 : -22.5)) / 45.0) * 45.0 * M_PI / 180.0;
    *x = ex + r * std::cos(snapped);
    *y = ey + r * std::sin(snapped);
}

// ---------------------------------------------------------------- drawing on the mat

void CQV_MivoToolUI_Draw::ComposeWithoutPath()
{
    CQV_MivoObject* path = GetDrawObject();
    const bool shown = path && path->m_Visible;
    if (shown)
        path->m_Visible = false;
    m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 255);
    if (shown)
        path->m_Visible = true;
}

void CQV_MivoToolUI_Draw::ShowPath(CQV_MivoPoint* mark)
{
    CQV_MivoGfxContext& tool = m_pMat->GetToolLayer();
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    if (!tool.IsValid() || !offscreen.IsValid())
        return;
    m_pMat->GetObjectsLayer().DrawContext(tool, 0, 0);
    if (CQV_MivoObject* path = GetDrawObject()) {
        tool.SaveState();
        m_pMat->ApplyViewTransform(tool);
        path->Draw(tool, kPenDrawFlags, nullptr, nullptr);
        if (mark)
            path->DrawNodeMark(mark, tool, kPenHoverMarkColor, kPenHoverMarkFlags);
        tool.RestoreState();
    }
    tool.DrawContext(offscreen, 0, 0);
    m_pMat->DrawRulerOverlay(false);
    m_pMat->InvalidateViewRect(nullptr, false);
}

// ---------------------------------------------------------------- one undo step per node

void CQV_MivoToolUI_Draw::BeginNodeStep(CQV_MivoObject* path, bool isNew)
{
    if (m_pPendingAction || !path)
        return;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_UndoAction_Mivo* action = workspace ? workspace->NewUndoAction(kPenTextEditPath, 0) : nullptr;
    if (!action)
        return;
    Mivo_ResetModifyCount();
    // The path item holds the first sub-path only: a compound path is kept whole.
    if (path->m_PathList.GetSubPathCount() > 1) {
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    } else {
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
        if (isNew)
            action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(path));
        action->AddItem(new CQV_UndoActionItem_Mivo_DrawBezierPath(path));
    }
    m_pPendingAction.reset(action);
    m_pFirstNodeStep = isNew ? action : nullptr;
}

void CQV_MivoToolUI_Draw::PushNodeStep()
{
    std::unique_ptr<CQV_UndoAction_Mivo> action = std::move(m_pPendingAction);
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!action || !workspace)
        return;
    if (action->IsSnapshot()) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
    } else {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
    }
    const bool first = m_pFirstNodeStep == action.get();
    workspace->AddUndoAction(action.release(), 0);
    if (!first)
        m_pFirstNodeStep = nullptr;
}

template <typename Edit>
void CQV_MivoToolUI_Draw::EditAsStep(CQV_MivoObject* path, Edit edit)
{
    // A step still open (a path taken up again) takes the edit with it.
    const bool open = m_pPendingAction != nullptr;
    if (!open)
        BeginNodeStep(path, false);
    m_pFirstNodeStep = nullptr;
    if (edit())
        PushNodeStep();
    else if (!open)
        m_pPendingAction.reset();
    ShowPath();
}

void CQV_MivoToolUI_Draw::TakeUpUndonePath()
{
    CQV_MivoToolData* data = PenToolData(m_pMat);
    if (m_bSuspended || !data || !data->m_bDrawObjectRemoved)
        return;
    data->m_bDrawObjectRemoved = false;
    m_pPendingAction.reset();
    m_pFirstNodeStep = nullptr;
    CQV_MivoObject* path = GetDrawObject();
    if (!path)
        return;
    // The step gave the path back as placed; the segment that follows the pointer
    // starts again at its end.
    CQV_MivoPathList& list = path->m_PathList;
    const CQV_MivoSubPath* sp = list.GetBuilding();
    const CQV_MivoPoint* last = sp ? sp->GetLastPoint() : nullptr;
    if (!last || !list.IsConstructionEnd(last) || !list.RestoreConstructionEnd(nullptr)) {
        list.EndConstruction(8);
        data->m_pDrawObject = nullptr;
        data->m_nDrawNodeCount = 0;
        return;
    }
    data->m_nDrawNodeCount = list.GetAnchorCount() > 0 ? list.GetAnchorCount() - 1 : 0;
    ComposeWithoutPath();
    ShowPath();
}

// ---------------------------------------------------------------- press

bool CQV_MivoToolUI_Draw::PressWhileDrawing(CQV_MivoPage*, CQV_MivoObject* path, double x, double y)
{
    CQV_MivoPathList& list = path->m_PathList;
    double distance = 0;
    // Anchors only, and not the tentative one that follows the pointer.
    CQV_MivoPoint* node = list.FindNearestPoint(36, &distance, x, y);
    if (node && distance < NodeRadius()) {
        if (list.IsConstructionEnd(node)) {
            // A press on the end turns it into a cusp: the next segment starts afresh.
            m_pMat->SetCursor(kPenCursorClose, false);
            EditAsStep(path, [&] {
                list.ConvertConstructionEnd(0);
                return true;
            });
            return true;
        }
        if (PenIsFirstNode(node)) {
            m_bClosePending = true;
            return false;
        }
        m_pMat->SetCursor(kPenCursorRemove, false);
        EditAsStep(path, [&] {
            if (!node->owner || !node->owner->DeleteNode(node))
                return false;
            node->owner->UpdateBoundsAndOwner();
            return true;
        });
        return true;
    }
    CQV_MivoPathSegment segment;
    if (path->FindPathPositionNear(&segment, 4, x, y, kPenSegmentRadius)) {
        m_pMat->SetCursor(kPenCursorAdd, false);
        EditAsStep(path, [&] { return Mivo_InsertNodeOnSegment(segment.m_pStart, segment.m_pEnd, x, y); });
        return true;
    }
    m_pMat->SetCursor(kPenCursorPlain, false);
    return false;
}

bool CQV_MivoToolUI_Draw::PressOnExistingPath(CQV_MivoPage* page, double x, double y)
{
    CQV_MivoObject* hit = page->m_pRoot
                              ? page->m_pRoot->FindFrontmostAt(nullptr, 0, x, y, NodeRadius(), NodeRadius())
                              : nullptr;
    CQV_MivoObject* text = nullptr;
    CQV_MivoObject* partner = nullptr;
    if (hit && hit->GetTextOnPathPair(&text, &partner) && partner)
        hit = partner;
    if (!hit || hit->IsLocked() || !hit->IsVisible())
        return false;
    CQV_MivoSelection& selection = page->m_Selection;
    CQV_MivoPoint* node = hit->FindNodeNear(4, nullptr, x * Mivo_UnitsPerInch, y * Mivo_UnitsPerInch);
    if (node) {
        CQV_MivoSubPath* sp = node->owner;
        const bool interior = (node->prev && node->next) || (sp && sp->IsClosed());
        if (interior) {
            Mivo_ClearSelectedNodes(&selection.m_Nodes);
            Mivo_SelectNode(&selection.m_Nodes, hit, node, sp, 0);
            m_pMat->DeleteSelectedNodes();
            return true;
        }
        if (!sp || !sp->GetList())
            return false;
        // Continue the path from this end: the step of its first new node holds the
        // page as it was, the geometry before its transform was applied.
        const int64_t subPath = [&] {
            const auto& all = sp->GetList()->SubPaths();
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] == sp)
                    return int64_t(i);
            return int64_t(-1);
        }();
        const int64_t index = sp->IndexOfPoint(node);
        m_pPendingAction.reset();
        m_pFirstNodeStep = nullptr;
        if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
            m_pPendingAction.reset(workspace->NewUndoAction(kPenTextEditPath, 0));
        if (m_pPendingAction) {
            Mivo_ResetModifyCount();
            m_pPendingAction->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
        }
        // Edit the nodes where they are shown: the transform goes into the geometry.
        hit->RefreshGeometry(2);
        CQV_MivoSubPath* baked = hit->m_PathList.GetSubPath(subPath);
        CQV_MivoPoint* end = baked ? baked->GetPoint(index) : nullptr;
        if (!end || !hit->m_PathList.ResumeConstruction(end, true)) {
            m_pPendingAction.reset();
            return false;
        }
        CQV_MivoToolData* data = PenToolData(m_pMat);
        if (data) {
            data->SetDrawObject(hit);
            data->m_nDrawNodeCount = 1;
        }
        m_bContinuing = true;
        page->ClearSelection();
        selection.Add(hit, false, false);
        return false;
    }
    CQV_MivoPathSegment segment;
    if (!hit->FindPathPositionNear(&segment, 1, x, y, kPenSegmentRadius))
        return false;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = workspace ? workspace->NewUndoAction(kPenTextInsertNode, 0) : nullptr;
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    hit->RefreshGeometry(2);
    // The segment is looked up again: the geometry now holds the transform.
    const bool inserted = hit->FindPathPositionNear(&segment, 1, x, y, kPenSegmentRadius) &&
                          Mivo_InsertNodeOnSegment(segment.m_pStart, segment.m_pEnd, x, y);
    if (inserted)
        hit->m_PathList.UpdateBounds();
    if (action) {
        if (inserted) {
            action->End(CQV_UndoAction_Mivo::kModeSnapshot);
            workspace->AddUndoAction(action, 0);
        } else {
            delete action;
        }
    }
    m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 255);
    m_pMat->GetObjectsLayer().DrawContext(m_pMat->GetOffscreenLayer(), 0, 0);
    m_pMat->DrawSelectionFrame(m_pMat->GetOffscreenLayer());
    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
    return true;
}

bool CQV_MivoToolUI_Draw::OnMouseDown(long x, long y, uint64_t, double, double)
{
    m_CloseOffsetX = m_CloseOffsetY = 0;
    m_bClosePending = m_bOverEndNode = m_bContinuing = m_bDragged = false;
    m_HoverId = 0;
    m_pMat->SetPenHoverNode(nullptr);
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoToolData* data = PenToolData(m_pMat);
    if (!page || !data)
        return false;
    if (m_bSuspended)
        OnResume();
    TakeUpUndonePath();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    CQV_MivoObject* path = GetDrawObject();
    bool isNew = false;
    if (path) {
        Constrain(&px, &py);
        if (PressWhileDrawing(page, path, px, py))
            return true;
    } else {
        data->m_nDrawNodeCount = 0;
        if (PressOnExistingPath(page, px, py))
            return true;
        path = GetDrawObject();
        if (!path) {
            page->ClearSelection();
            auto* shape = new CQV_MivoObjectShape();
            shape->SetName(CQV_String("<path>"));
            // Drawn with the stroke it will have; the fill comes when it is finished.
            CQV_MivoAppearance::ApplyStrokeTo(Mivo_GetCurrentAppearance(), shape);
            if (!page->AddObject(shape, 1, nullptr)) {
                delete shape;
                return true;
            }
            shape->m_PathList.BeginDrawing();
            shape->m_PathList.BeginConstruction(px * Mivo_UnitsPerInch, py * Mivo_UnitsPerInch);
            data->SetDrawObject(shape);
            if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
                workspace->RefreshProperties(0);
            path = shape;
            isNew = true;
        }
        page->m_Selection.Add(path, false, false);
    }
    PlaceNode(px, py, m_bClosePending, isNew);
    return true;
}

void CQV_MivoToolUI_Draw::PlaceNode(double x, double y, bool closing, bool isNew)
{
    CQV_MivoObject* path = GetDrawObject();
    if (!path)
        return;
    CQV_MivoPathList& list = path->m_PathList;
    const double u = Mivo_UnitsPerInch;
    if (closing) {
        const CQV_MivoSubPath* sp = list.GetBuilding();
        const CQV_MivoPoint* first = sp ? sp->GetAnchor(0) : nullptr;
        if (first) {
            // Units from the press to the first node; every drag point is moved by it.
            m_CloseOffsetX = std::trunc((first->x / u - x) * u);
            m_CloseOffsetY = std::trunc((first->y / u - y) * u);
            list.DragConstruction(false, first->x, first->y);
        }
    } else if (!m_bContinuing) {
        // The tentative node goes where the press is, moved or not before it.
        list.DragConstruction(false, x * u, y * u);
    }
    // The step of this node; one left open by taking up a path goes on.
    BeginNodeStep(path, isNew);
    ComposeWithoutPath();
    m_pMat->BeginToolState(kDragState, nullptr, x, y);
    ShowPath();
}

// ---------------------------------------------------------------- drag, hover and release

bool CQV_MivoToolUI_Draw::OnMouseMove(long x, long y, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    if (m_bSuspended)
        OnResume();
    if (m_pMat->GetDragState() != kDragState)
        TakeUpUndonePath();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    if (m_pMat->GetDragState() != kDragState) {
        Hover(px, py);
        return false;
    }
    CQV_MivoObject* path = GetDrawObject();
    if (!path)
        return false;
    const double u = Mivo_UnitsPerInch;
    // When closing, the drag runs from the first node itself.
    const double qx = px + double(m_CloseOffsetX) / u, qy = py + double(m_CloseOffsetY) / u;
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    CQV_MivoPathList& list = path->m_PathList;
    if (!m_bDragged) {
        if (std::fabs(qx - ts.m_CurrentX) <= kPenClickSlack && std::fabs(qy - ts.m_CurrentY) <= kPenClickSlack)
            return false;
        m_bDragged = true;
        if (!m_bContinuing)
            list.AdvanceConstruction(false, qx * u, qy * u);
    }
    list.DragConstruction(true, qx * u, qy * u);
    ts.m_CurrentX = qx;
    ts.m_CurrentY = qy;
    ShowPath();
    return false;
}

void CQV_MivoToolUI_Draw::Hover(double x, double y)
{
    CQV_MivoObject* path = GetDrawObject();
    const double u = Mivo_UnitsPerInch;
    if (path) {
        Constrain(&x, &y);
        CQV_MivoPathList& list = path->m_PathList;
        m_bClosePending = m_bOverEndNode = false;
        double distance = 0;
        CQV_MivoPoint* node = list.FindNearestPoint(36, &distance, x, y);
        CQV_MivoPathSegment segment;
        if (node && distance < NodeRadius()) {
            if (list.IsConstructionEnd(node)) {
                m_bOverEndNode = true;
                m_pMat->SetCursor(kPenCursorClose, false);
            } else if (PenIsFirstNode(node)) {
                m_bClosePending = true;
                m_pMat->SetCursor(kPenCursorClose, false);
            } else {
                m_pMat->SetCursor(kPenCursorRemove, false);
            }
        } else if (path->FindPathPositionNear(&segment, 4, x, y, kPenSegmentRadius)) {
            m_pMat->SetCursor(kPenCursorAdd, false);
        } else {
            m_pMat->SetCursor(kPenCursorPlain, false);
        }
        if (!m_bOverEndNode)
            list.DragConstruction(false, x * u, y * u);
        // Anchors only; the tentative end always lies under the pointer and is no node yet.
        CQV_MivoPoint* mark = path->FindNodeAt(6, x * u, y * u);
        const CQV_MivoSubPath* building = list.GetBuilding();
        if (mark && building && mark == building->GetLastPoint() && !list.IsConstructionEnd(mark))
            mark = nullptr;
        m_pMat->SetPenHoverNode(mark);
        ShowPath(mark);
        return;
    }
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoObject* hit =
        page && page->m_pRoot ? page->m_pRoot->FindFrontmostAt(nullptr, 0, x, y, NodeRadius(), NodeRadius()) : nullptr;
    // The same search as a press makes, so that the cursor tells what it would do.
    CQV_MivoPoint* node = hit ? hit->FindNodeNear(4, nullptr, x * u, y * u) : nullptr;
    ShowHoverObject(hit);
    if (node && node->owner && !node->owner->IsClosed() && (!node->prev || !node->next))
        m_pMat->SetCursor(kPenCursorContinue, false);
    else if (node)
        m_pMat->SetCursor(kPenCursorRemove, false);
    else
        m_pMat->SetCursor(kPenCursorPlain, false);
}

void CQV_MivoToolUI_Draw::ShowHoverObject(CQV_MivoObject* object)
{
    const uint64_t id = object ? object->m_UniqueId : 0;
    if (id == m_HoverId)
        return;
    m_HoverId = id;
    CQV_MivoGfxContext& tool = m_pMat->GetToolLayer();
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    if (!tool.IsValid() || !offscreen.IsValid())
        return;
    // The nodes of the path a press would edit, over the scene.
    m_pMat->GetObjectsLayer().DrawContext(tool, 0, 0);
    if (object) {
        tool.SaveState();
        m_pMat->ApplyViewTransform(tool);
        object->Draw(tool, kPenHoverDrawFlags, nullptr, nullptr);
        tool.RestoreState();
    }
    tool.DrawContext(offscreen, 0, 0);
    m_pMat->DrawSelectionFrame(offscreen);
    m_pMat->DrawRulerOverlay(false);
    m_pMat->InvalidateViewRect(nullptr, false);
}

bool CQV_MivoToolUI_Draw::OnMouseUp(long, long, uint64_t)
{
    CQV_MivoObject* path = GetDrawObject();
    CQV_MivoToolData* data = PenToolData(m_pMat);
    if (m_pMat->GetDragState() != kDragState || !path || !data) {
        // Only the step of a path taken up can be open here; it waits for a node.
        m_pMat->EndToolState(false);
        return false;
    }
    CQV_MivoPathList& list = path->m_PathList;
    bool closed = false;
    bool placed = true;
    if (m_bContinuing) {
        // The press only picked up the end: it places no node of its own, and its
        // step waits for the first node placed.
        placed = m_bDragged;
        if (m_bDragged)
            closed = list.FinishConstructionNode(1, false);
    } else {
        if (!m_bDragged) {
            // A click: the new segment's handles lie on its anchors.
            const CQV_MivoSubPath* sp = list.GetBuilding();
            const CQV_MivoPoint* tentative = sp ? sp->GetLastPoint() : nullptr;
            if (tentative)
                list.AdvanceConstruction(false, tentative->x, tentative->y);
        }
        if (data->m_nDrawNodeCount == 0)
            list.DropLeadingPlaceholders();
        closed = list.FinishConstructionNode(m_bDragged ? 1 : 0, m_bClosePending);
    }
    m_bOverEndNode = false;
    if (closed) {
        m_pMat->SetCursor(kPenCursorDone, false);
        Finish(false, true);
        return false;
    }
    if (placed) {
        PushNodeStep();
        ++data->m_nDrawNodeCount;
    }
    m_pMat->EndToolState(false);
    ShowPath();
    return false;
}

bool CQV_MivoToolUI_Draw::OnClick(long x, long y, uint64_t flags)
{
    OnMouseMove(x, y, flags);
    OnMouseDown(x, y, flags, double(x), double(y));
    OnMouseMove(x, y, flags);
    OnMouseUp(x, y, flags);
    return true;
}

bool CQV_MivoToolUI_Draw::OnTouchDown(long x, long y, uint64_t flags)
{
    OnMouseMove(x, y, flags);
    OnMouseDown(x, y, flags, double(x), double(y));
    return true;
}

bool CQV_MivoToolUI_Draw::OnTouchMove(long x, long y, uint64_t flags)
{
    OnMouseMove(x, y, flags);
    return true;
}

bool CQV_MivoToolUI_Draw::OnTouchUp(long x, long y, uint64_t flags)
{
    OnMouseUp(x, y, flags);
    return true;
}

// ---------------------------------------------------------------- finishing

void CQV_MivoToolUI_Draw::Finish(bool close, bool redraw)
{
    CQV_MivoToolData* data = PenToolData(m_pMat);
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoObject* path = GetDrawObject();
    const bool hadPath = path != nullptr;
    // A closing release finishes with its node's step still open: it is pushed below.
    const bool closingRelease = m_pMat->GetDragState() == kDragState && m_pPendingAction && !m_bContinuing;
    if (path && page) {
        CQV_MivoPathList& list = path->m_PathList;
        if (list.GetBuilding())
            list.EndConstruction(m_pRestore ? 8 : (close ? 1 : 0));
        // A path of one point shows nothing and would cut as a pierce: it goes,
        // whatever tool comes next.
        if (list.GetAnchorCount() <= 1) {
            page->ClearSelection();
            page->DeleteLayer(path, m_pMat->GetWorkspace() ? m_pMat->GetWorkspace()->GetFontList() : nullptr,
                              nullptr);
            path = nullptr;
            if (data)
                data->m_pDrawObject = nullptr;
            // The step that made it would now change nothing.
            if (CQV_MivoData* document = m_pMat->GetDocument())
                document->m_UndoManager.DropNewest(static_cast<const CQV_UndoAction*>(m_pFirstNodeStep));
        }
    }
    if (path)
        CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), path);
    if (path && closingRelease)
        PushNodeStep();
    // A path taken up and finished without a new node keeps no step.
    m_pPendingAction.reset();
    m_pFirstNodeStep = nullptr;
    if (data) {
        data->m_pDrawObject = nullptr;
        data->m_nDrawNodeCount = 0;
    }
    m_bClosePending = m_bOverEndNode = m_bContinuing = false;
    m_HoverId = 0;
    m_pMat->SetPenHoverNode(nullptr);
    if (redraw && hadPath) {
        m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 255);
        m_pMat->GetObjectsLayer().DrawContext(m_pMat->GetOffscreenLayer(), 0, 0);
        m_pMat->DrawSelectionFrame(m_pMat->GetOffscreenLayer());
        m_pMat->DrawRulerOverlay(false);
        m_pMat->RedrawNative();
        if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
            workspace->RefreshProperties(0);
    }
    m_pMat->EndToolState(false);
}

bool CQV_MivoToolUI_Draw::OnEnterKey()
{
    Finish(m_pMat->IsShiftDown(), true);
    return true;
}

bool CQV_MivoToolUI_Draw::OnReturnKey()
{
    Finish(m_pMat->IsShiftDown(), true);
    return true;
}

bool CQV_MivoToolUI_Draw::OnEndDrag()
{
    Finish(false, true);
    return true;
}

bool CQV_MivoToolUI_Draw::OnForwardDeleteKey()
{
    Finish(false, true);
    return true;
}

void CQV_MivoToolUI_Draw::OnDeactivate()
{
    // The node tool above the pen leaves the path unfinished.
    if (m_bSuspended)
        return;
    if (GetDrawObject() || m_pPendingAction)
        Finish(false, false);
}

bool CQV_MivoToolUI_Draw::ConvertEnd(int type)
{
    CQV_MivoObject* path = GetDrawObject();
    if (!path || !path->m_PathList.GetBuilding() || type < 0 || type > 3)
        return false;
    // The footer's conversion is no step of its own: the next node's step starts from it.
    path->m_PathList.ConvertConstructionEnd(type);
    ShowPath();
    return true;
}

bool CQV_MivoToolUI_Draw::MoveEnd(int dx, int dy)
{
    CQV_MivoObject* path = GetDrawObject();
    if (!path || !path->m_PathList.GetBuilding())
        return false;
    const double step = m_pMat->IsShiftDown() ? 10.0 : 1.0;
    path->m_PathList.MoveDrawingNode(dx * step, dy * step);
    ShowPath();
    return true;
}

// ---------------------------------------------------------------- the node tool above the pen

bool CQV_MivoToolUI_Draw::OnModifiersChanged(uint64_t flags)
{
    if ((flags & kPenCommandKey) && !m_pMat->HasTemporaryTool()) {
        m_pMat->PushArrowNodeTool();
        return true;
    }
    return false;
}

void CQV_MivoToolUI_Draw::OnSuspend()
{
    if (m_bSuspended)
        return;
    Retain();
    m_bSuspended = true;
    m_pRestore = std::make_unique<RESTORE_STATE>();
    CQV_MivoToolData* data = PenToolData(m_pMat);
    // From here on the flag tells whether an undo step took the path away.
    if (data)
        data->m_bDrawObjectRemoved = false;
    // The node tool edits the path as placed so far, without the tentative segment.
    if (CQV_MivoObject* path = GetDrawObject()) {
        m_pRestore->m_pObject = path;
        CQV_MivoPathList& list = path->m_PathList;
        CQV_Point<double> end[3];
        if (list.SaveConstructionEnd(end)) {
            m_pRestore->m_bHasEnd = true;
            for (int i = 0; i < 3; ++i) {
                m_pRestore->m_X[i] = end[i].x;
                m_pRestore->m_Y[i] = end[i].y;
            }
        }
        if (list.GetBuilding())
            list.EndConstruction(m_pRestore->m_bHasEnd ? 8 : 0);
    }
}

void CQV_MivoToolUI_Draw::OnResume()
{
    if (!m_bSuspended)
        return;
    m_bSuspended = false;
    CQV_MivoToolData* data = PenToolData(m_pMat);
    std::unique_ptr<RESTORE_STATE> state = std::move(m_pRestore);
    CQV_MivoObject* path = state && state->m_pObject && data ? GetDrawObject() : nullptr;
    if (data && data->m_bDrawObjectRemoved) {
        // An undo step under the node tool changed the path: the pen lets it go.
        data->m_bDrawObjectRemoved = false;
        if (path && path == state->m_pObject)
            path->m_PathList.EndConstruction(8);
        path = nullptr;
    }
    if (path && path != state->m_pObject)
        path = nullptr;
    bool resumed = false;
    if (path) {
        CQV_Point<double> end[3];
        for (int i = 0; i < 3; ++i)
            end[i] = CQV_Point<double>(state->m_X[i], state->m_Y[i]);
        resumed = path->m_PathList.RestoreConstructionEnd(state->m_bHasEnd ? end : nullptr);
    }
    if (resumed) {
        data->SetDrawObject(path);
        ++data->m_nDrawNodeCount;
        ComposeWithoutPath();
        ShowPath();
    } else {
        if (data) {
            data->m_pDrawObject = nullptr;
            data->m_nDrawNodeCount = 0;
        }
        m_pPendingAction.reset();
        m_pFirstNodeStep = nullptr;
    }
    Release();
}

void CQV_MivoToolUI_Draw::OnLastRelease()
{
    m_bSuspended = false;
    m_pRestore.reset();
}
