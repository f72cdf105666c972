// The node conversions of the Path menu and the path offset and layer windows.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoLayerPropertiesDialog.h"
#include "app/ui/effects/CQV_MivoPathOffsetDialog.h"
#include "app/ui/effects/CQV_MivoSendLayerDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// Undo titles by node type: 0 cusp, 1 corner, 2 smooth, 3 symmetric.
constexpr unsigned long kNodeCmdTitles[] = {4039, 4038, 4040, 4041};

constexpr const char* kNodeCmdOffsetController = "CQVNS_MivoPathOffsetWindowController";
constexpr int64_t kNodeCmdOffsetDialogNumber = 2999;
constexpr const char* kNodeCmdLayerPropertiesController = CQV_MivoLayerPropertiesDialog::kController;
constexpr int64_t kNodeCmdLayerPropertiesDialogNumber = CQV_MivoLayerPropertiesDialog::kDialogNumber;
constexpr const char* kNodeCmdSendLayerController = "IDD_SEND_LAYER";
constexpr int64_t kNodeCmdSendLayerDialogNumber = 2114;

// Does nothing when the workspace has no mat control, so callers need no check of their own.
void NodeCmdEndToolEditing(CQV_MivoWorkspaceUI& workspace)
{
    if (CQV_MivoControlMatUI* mat = workspace.GetMatControl())
        mat->EndEditing();
}

} // namespace

// Runs the conversion as one undo step: snapshot, bake the layers, convert, then keep the action
// or roll it back by the number of changes reported.
void CQV_MivoWorkspaceUI::ConvertSelectedNodes(int type)
{
    // The type also indexes the four titles, so 4 would read past the table; type 2 takes title
    // 4040.
    if (type < 0 || type > 3)
        return;
    // Comes before the snapshot, so that whatever ending the edit changes is not part of this undo
    // step.
    NodeCmdEndToolEditing(*this);
    CQV_MivoPage* page = GetCurrentPage();
    if (!GetCurrentData() || !page)
        return;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kNodeCmdTitles[type], 0);
    // Without an action the conversion still runs, but leaves no undo step.
    const bool snapshotWritten = action && action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    // Must follow Begin: the snapshot has to hold the layers as they were before this call.
    page->m_Selection.UpdateLayers(2);
    const int64_t changed = Mivo_ApplyNodeOperation(&page->m_Selection.m_Nodes, type);
    // Called only to clear the counter; the returned count above decides whether the step is kept.
    Mivo_GetModifyCount(true);
    if (action) {
        if (changed > 0) {
            action->End(CQV_UndoAction_Mivo::kModeSnapshot);
            AddUndoAction(action, 0);
        } else {
            // The layers were baked for the conversion: the page goes back to exactly
            // what it was. Without a written snapshot there is nothing to go back to.
            if (snapshotWritten)
                action->Undo();
            // This action was never handed to the undo list, so it is deleted here.
            delete action;
        }
    }
    // Both outcomes redraw, since a rollback touches the page too.
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::OfferPathOffsetDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    CQV_MivoPathOffsetDialog dialog(this, page);
    RunPathOrLayerWindow(dialog, kNodeCmdOffsetController, kNodeCmdOffsetDialogNumber);
}

void CQV_MivoWorkspaceUI::OfferLayerPropertiesDialog(CQV_MivoObject* pObject)
{
    CQV_MivoPage* page = GetCurrentPage();
    // A passed object is enough by itself; with null, the current page must have something
    // selected.
    if (!pObject && (!page || page->m_Selection.GetCount() == 0))
        return;
    CQV_MivoLayerPropertiesDialog dialog(this, pObject);
    RunPathOrLayerWindow(dialog, kNodeCmdLayerPropertiesController, kNodeCmdLayerPropertiesDialogNumber);
}

void CQV_MivoWorkspaceUI::OfferSendLayerDialog()
{
    CQV_MivoData* document = GetCurrentData();
    // With a single page it returns before tool editing is ended.
    if (!document || document->GetPageCount() < 2)
        return;
    NodeCmdEndToolEditing(*this);
    CQV_MivoSendLayerDialog dialog(this);
    RunPathOrLayerWindow(dialog, kNodeCmdSendLayerController, kNodeCmdSendLayerDialogNumber);
}

// The caller keeps ownership of the dialog, unlike RunObjectWindow, which deletes the one it is
// given.
int64_t CQV_MivoWorkspaceUI::RunPathOrLayerWindowModal(CQV_Dialog& dialog, const char* pController,
                                                       int64_t dialogNumber)
{
    return dialog.DoModal(GetAppInstance(), pController, GetParentWindow(), dialogNumber, nullptr);
}
