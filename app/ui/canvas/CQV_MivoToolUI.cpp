/*
 * Carries the undo bookkeeping of a drag, the default event handling of the tools and Select All.
 * The track state owns its pending action from Begin until CommitUndo hands it to the workspace or
 * deletes it. CommitUndo has to come before End, since End discards whatever is still pending.
 */
#include "app/ui/canvas/CQV_MivoToolUI.h"

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

CQV_MivoMouseTrackState::~CQV_MivoMouseTrackState() { delete m_pUndoAction; }

void CQV_MivoMouseTrackState::Begin(int64_t state, CQV_UndoAction_Mivo* action, double x, double y)
{
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
    if (action) {
        // Reset before the action begins, so that CommitUndo counts only the changes of this drag.
        Mivo_ResetModifyCount();
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction = action;
    }
    m_bTracking = true;
    m_bMoved = false;
    m_StartX = m_CurrentX = x;
    m_StartY = m_CurrentY = y;
    m_State = state;
}

void CQV_MivoMouseTrackState::End()
{
    m_State = 0;
    m_bTracking = false;
    m_bMoved = false;
    DiscardUndo();
    m_pTextGroup = nullptr;
    m_pObject = nullptr;
}

void CQV_MivoMouseTrackState::CommitUndo()
{
    CQV_UndoAction_Mivo* action = m_pUndoAction;
    if (!action)
        return;
    // Cleared before the hand-over, so neither End nor the destructor can delete an action the
    // workspace has taken.
    m_pUndoAction = nullptr;
    if (Mivo_GetModifyCount(true) > 0 && m_pWorkspace) {
        action->End(CQV_UndoAction_Mivo::kModeItems);
        m_pWorkspace->AddUndoAction(action, 0);
    } else {
        delete action;
    }
}

void CQV_MivoMouseTrackState::DiscardUndo()
{
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoToolUI::OnMouseDown(long, long, uint64_t, double, double) { return false; }

bool CQV_MivoToolUI::OnMouseUp(long, long, uint64_t) { return false; }

bool CQV_MivoToolUI::OnMouseMove(long, long, uint64_t) { return false; }

// Goes through the virtual handlers, so a tool that overrides down and up also gets clicks; their
// answers are dropped.
bool CQV_MivoToolUI::OnClick(long x, long y, uint64_t flags)
{
    OnMouseDown(x, y, flags, static_cast<double>(x), static_cast<double>(y));
    OnMouseUp(x, y, flags);
    return false;
}

bool CQV_MivoToolUI::OnTouchDown(long x, long y, uint64_t flags)
{
    // A touch can arrive without earlier moves, so the tool first gets a move to the touched point
    // and can update what it tracks there.
    OnMouseMove(x, y, flags);
    return OnMouseDown(x, y, flags, static_cast<double>(x), static_cast<double>(y));
}

void Mivo_SelectAllObjects(CQV_MivoPage* pPage)
{
    if (!pPage)
        return;
    pPage->ClearSelection();
    if (!pPage->m_pRoot)
        return;
    auto add = [pPage](auto& self, CQV_MivoObject* parent) -> void {
        for (auto it = parent->m_Children.rbegin(); it != parent->m_Children.rend(); ++it) {
            CQV_MivoObject* object = *it;
            // Skipping a hidden or locked folder also skips everything inside it, whatever the
            // state of its children.
            if (!object->IsVisible() || object->IsLocked())
                continue;
            if (object->IsFolder())
                self(self, object);
            else
                // Siblings and the children of layer folders, after the clear: no entry
                // can hold another.
                pPage->m_Selection.AddUnrelated(object);
        }
    };
    add(add, pPage->m_pRoot);
}

bool CQV_MivoToolUI_ArrowNode::SelectAll()
{
    CQV_MivoPage* page = m_pMat ? m_pMat->GetPage() : nullptr;
    if (!page)
        return false;
    Mivo_SelectAllObjects(page);
    page->m_Selection.SelectAllNodes();
    m_pMat->ShowSelectedNodes();
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->OnSelectionEdited(&page->m_Selection, 0);
    return true;
}

bool CQV_MivoToolUI::SelectAll()
{
    CQV_MivoPage* page = m_pMat ? m_pMat->GetPage() : nullptr;
    if (!page)
        return false;
    Mivo_SelectAllObjects(page);
    m_pMat->RepaintSelection();
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->OnSelectionEdited(&page->m_Selection, 0);
    return true;
}

// Only the step from 1 to 0 calls OnLastRelease. A release at zero stays at zero and does not call
// it again, and the tool is not deleted here.
void CQV_MivoToolUI::Release()
{
    const int64_t was = m_nRefCount;
    if (was <= 0) {
        m_nRefCount = 0;
        return;
    }
    m_nRefCount = was - 1;
    if (was == 1)
        OnLastRelease();
}
