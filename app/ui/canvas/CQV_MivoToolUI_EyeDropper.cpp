/*
 * Samples the appearance of the object under the pointer and passes it to the workspace host. The
 * press starts a drag state; moves count only while that state lasts. Press and moves call Pick
 * without applying, which passes code 2 and no undo action. The release applies with code 1,
 * records at most one undo step, and then ends the state.
 */
#include "app/ui/canvas/CQV_MivoToolUI_EyeDropper.h"

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
constexpr int kDropperState = 18;
constexpr unsigned long kDropperTextId = 4091;
// Margin round an object's bounds within which it is picked, 1/96 inch.
constexpr double kDropperPickMargin = 5.0;
} // namespace

bool CQV_MivoToolUI_EyeDropper::OnMouseDown(long x, long y, uint64_t, double, double)
{
    if (!m_pMat->GetPage())
        return true;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    m_pMat->BeginToolState(kDropperState, nullptr, dx, dy);
    ts.m_SavedViewX = double(x);
    ts.m_SavedViewY = double(y);
    Pick(false, dx, dy);
    return false;
}

bool CQV_MivoToolUI_EyeDropper::OnMouseMove(long x, long y, uint64_t)
{
    // Moves outside a press of this tool are ignored, so hovering samples nothing.
    if (m_pMat->GetDragState() != kDropperState)
        return false;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    Pick(false, dx, dy);
    return false;
}

bool CQV_MivoToolUI_EyeDropper::OnMouseUp(long x, long y, uint64_t)
{
    if (!m_pMat->GetPage())
        return true;
    // The mat hands the release over without the cursor's offset, unlike press and moves.
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x + m_pMat->GetCursorOffsetX()), double(y + m_pMat->GetCursorOffsetY()));
    Pick(true, dx, dy);
    m_pMat->EndToolState(false);
    return true;
}

void CQV_MivoToolUI_EyeDropper::Pick(bool apply, double x, double y)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!page || !workspace)
        return;
    const int64_t mode = Mivo_GetAppSettings().m_nDropperSample;
    // Setting 0 takes fill and stroke, 1 the fill alone, 2 the stroke alone; 3 or more would take
    // neither.
    const bool fill = mode < 2, stroke = mode == 0 || mode == 2;
    // A scratch selection: the page's selection is what receives the appearance.
    CQV_MivoSelection scratch(nullptr);
    CQV_MivoObject* object = page->HitTestLayers(&scratch, false, x, y, kDropperPickMargin);
    m_pMat->GetTrackState().m_pObject = object;
    // With nothing hit, a release is also sent with code 2 and a null action, and returns before
    // an undo step is created.
    if (!object) {
        if (stroke)
            workspace->PickStroke(nullptr, 2, nullptr);
        workspace->PickFill(nullptr, 2, nullptr, x, y);
        return;
    }
    if (!apply) {
        if (fill)
            workspace->PickFill(object, 2, nullptr, x, y);
        if (stroke)
            workspace->PickStroke(object, 2, nullptr);
        return;
    }
    // Zeroed before the pick calls, so that the count read after them reflects what they changed.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = workspace->NewUndoAction(kDropperTextId, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    if (fill)
        workspace->PickFill(object, 1, action, x, y);
    if (stroke)
        workspace->PickStroke(object, 1, action);
    if (Mivo_GetModifyCount(true) > 0 && action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        workspace->AddUndoAction(action, 0);
        workspace->UpdateMatView(0);
        workspace->RefreshProperties(0);
    } else {
        // A step that changed nothing is dropped here. The delete must stay out of the other
        // branch, where the action has been handed to the workspace; deleting null is harmless.
        delete action;
    }
}
