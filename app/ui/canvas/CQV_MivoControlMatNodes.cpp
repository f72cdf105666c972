// The node commands of the mat that the node tools call: delete the picked nodes as
// one undo step, and move them while the tool drags.

#include <map>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr unsigned long kMatNodesTextDelete = 4058;
// Selection drawing with the nodes: after a delete, and while nodes move.
constexpr uint64_t kMatNodesDrawAfterDelete = 68;
constexpr uint64_t kMatNodesDrawWhileMoving = 1093;
// The node marks alone, over the selection frame.
constexpr uint64_t kMatNodesDrawMarks = 64;

// What the page's layer delete takes away for an object: the object, or the whole
// text-on-path group it belongs to.
const CQV_MivoObject* MatNodesDeletedRoot(const CQV_MivoObject* object)
{
    const CQV_MivoObject* parent = object->m_pParent;
    return parent && parent->m_Type == kMivoTypeGroupPath ? parent : object;
}

bool MatNodesIsWithin(const CQV_MivoObject* object, const CQV_MivoObject* root)
{
    for (const CQV_MivoObject* p = object; p; p = p->m_pParent)
        if (p == root)
            return true;
    return false;
}

} // namespace

// The objects layer with the selection's nodes over it, into the tool layer and from
// there onto the offscreen layer.
void CQV_MivoControlMatUI::ShowNodesOnToolLayer(CQV_MivoSelection& selection, uint64_t drawFlags)
{
    if (!m_GfxTool.IsValid())
        return;
    m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
    m_GfxTool.SaveState();
    ApplyViewTransform(m_GfxTool);
    selection.DrawAll(m_GfxTool, drawFlags);
    m_GfxTool.RestoreState();
    m_GfxTool.DrawContext(m_GfxOffscreen, 0, 0);
}

void CQV_MivoControlMatUI::ShowSelectedNodes()
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    ShowNodesOnToolLayer(page->m_Selection, kMatNodesDrawAfterDelete);
    if (m_GfxOffscreen.IsValid()) {
        DrawSelectionFrame(m_GfxOffscreen);
        DrawNodeMarks(m_GfxOffscreen);
    }
    DrawRulerOverlay(false);
    RedrawNative();
}

void CQV_MivoControlMatUI::DrawNodeMarks(CQV_MivoGfxContext& context)
{
    CQV_MivoPage* page = GetPage();
    if (!page || !context.IsValid())
        return;
    context.SaveState();
    ApplyViewTransform(context);
    page->m_Selection.DrawAll(context, kMatNodesDrawMarks);
    context.RestoreState();
}

void CQV_MivoControlMatUI::DeleteSelectedNodes()
{
    CQV_MivoPage* page = GetPage();
    if (!page || !m_pWorkspace)
        return;
    CQV_MivoSelection& selection = page->m_Selection;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = m_pWorkspace->NewUndoAction(kMatNodesTextDelete, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    const bool anyPicked = !selection.m_Nodes.IsEmpty();
    std::vector<CQV_MivoObject*> emptied;
    std::map<CQV_MivoSubPath*, CQV_MivoObject*> kept;
    Mivo_DeleteSelectedNodes(&selection.m_Nodes, &emptied, &kept);
    if (!emptied.empty()) {
        // A sub-path that goes with a deleted object must not be touched afterwards.
        for (const CQV_MivoObject* o : emptied) {
            const CQV_MivoObject* root = MatNodesDeletedRoot(o);
            std::erase_if(kept, [root](const auto& entry) { return MatNodesIsWithin(entry.second, root); });
        }
        selection.Clear();
        // The snapshot holds the page as it was, so the objects need no undo items.
        for (CQV_MivoObject* o : emptied)
            page->DeleteLayer(o, m_pWorkspace->GetFontList(), nullptr);
        m_pWorkspace->OnSelectionEdited(&selection, 0);
    }
    for (const auto& entry : kept)
        selection.Add(entry.second, false, false);
    selection.SelectSubPathNodes(kept);
    if (anyPicked)
        Mivo_AddModifyCount(1);
    if (action) {
        if (Mivo_GetModifyCount(true) > 0) {
            action->End(CQV_UndoAction_Mivo::kModeSnapshot);
            m_pWorkspace->AddUndoAction(action, 0);
        } else {
            delete action;
        }
    }
    ComposeScene(m_GfxObjects, 255);
    ShowNodesOnToolLayer(selection, kMatNodesDrawAfterDelete);
    DrawSelectionFrame(m_GfxOffscreen);
    DrawRulerOverlay(false);
    Redraw();
    m_pWorkspace->RefreshProperties(0);
}

void CQV_MivoControlMatUI::MoveSelectedNodes(double dx, double dy)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    CQV_MivoSelection& selection = page->m_Selection;
    Mivo_MoveSelectedNodes(&selection.m_Nodes, dx, dy);
    if (m_pWorkspace)
        m_pWorkspace->UpdatePropertiesPanel();
    ShowNodesOnToolLayer(selection, kMatNodesDrawWhileMoving);
    DrawRulerOverlay(false);
    InvalidateViewRect(nullptr, false);
}
