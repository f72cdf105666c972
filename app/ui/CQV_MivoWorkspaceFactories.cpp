// The workspace's dialog and object factories and its floating-window bookkeeping.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/ui/CQV_MivoChooseFileUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/effects/CQV_MivoPenColorDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

// Creates the workspace's dialogs on demand and records which floating windows are open so that
// they can be shown again. The factories return a new object tied to this workspace, and those
// that need a page, or the pen set list, return null when it is missing, so callers must check.
// SaveFloatingWindows and RestoreFloatingWindows work on one shared slot table that pairs flags in
// m_FloatingWindows with the windows they describe.
CQV_MivoPageDialog* CQV_MivoWorkspaceUI::MakePageDialog(CQV_MivoPage* pPage)
{
    return new CQV_MivoPageDialog(this, pPage);
}

CQV_MivoLatticeDialog* CQV_MivoWorkspaceUI::MakeLatticeDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    // The dialog gets the address of the page's own selection, not a copy, so the page has to
    // outlive the dialog.
    return page ? new CQV_MivoLatticeDialog(this, &page->m_Selection) : nullptr;
}

CQV_MivoRhinestoneDialog* CQV_MivoWorkspaceUI::MakeRhinestoneDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    return page ? new CQV_MivoRhinestoneDialog(this, &page->m_Selection) : nullptr;
}

CQV_MivoShadowLayerDialog* CQV_MivoWorkspaceUI::MakeShadowLayerDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    // Takes the whole page, where the lattice and rhinestone dialogs take only its selection.
    return page ? new CQV_MivoShadowLayerDialog(this, page) : nullptr;
}

CQV_MivoDuplicateDialog* CQV_MivoWorkspaceUI::MakeDuplicateDialog()
{
    // Made without a page check, so unlike its neighbours it does not return null when no page is
    // open.
    return new CQV_MivoDuplicateDialog(this, GetCurrentPage());
}

CQV_MivoSimplifyDialog* CQV_MivoWorkspaceUI::MakeSimplifyDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    return page ? new CQV_MivoSimplifyDialog(this, &page->m_Selection.m_Objects) : nullptr;
}

CQV_MivoStoreDialog* CQV_MivoWorkspaceUI::MakeStoreDialog()
{
    return new CQV_MivoStoreDialog(this);
}

CQV_MivoObjectMoveDialog* CQV_MivoWorkspaceUI::MakeObjectMoveDialog()
{
    return new CQV_MivoObjectMoveDialog(this);
}

CQV_MivoObjectScaleDialog* CQV_MivoWorkspaceUI::MakeObjectScaleDialog()
{
    return new CQV_MivoObjectScaleDialog(this);
}

CQV_MivoObjectRotateDialog* CQV_MivoWorkspaceUI::MakeObjectRotateDialog()
{
    return new CQV_MivoObjectRotateDialog(this);
}

CQV_MivoPenColorDialog* CQV_MivoWorkspaceUI::MakePenColorDialog()
{
    // Without a pen set list there is nothing to choose from, so no dialog is made. A missing page
    // is no obstacle: pen then stays null and the dialog still opens.
    CQV_MivoPenSetList* penSets = Mivo_FindPenSetList(nullptr);
    if (!penSets)
        return nullptr;
    // Without a page there is no selection to answer for its pen.
    CQV_MivoPen* pen = nullptr;
    if (CQV_MivoPage* page = GetCurrentPage())
        page->m_Selection.GetCommonPen(pen);
    // The address of the colour state is handed over, so the dialog works on the value held by
    // m_Properties.
    return new CQV_MivoPenColorDialog(this, penSets, pen, &m_Properties.m_nAppearanceColourState);
}

CQV_MivoChooseFileUI* CQV_MivoWorkspaceUI::MakeChooseFileUI()
{
    return new CQV_MivoChooseFileUI(this);
}

CQV_MivoSaveFileUI* CQV_MivoWorkspaceUI::MakeSaveFileUI()
{
    return new CQV_MivoSaveFileUI(this);
}

CQV_MivoChooseFolderUI* CQV_MivoWorkspaceUI::MakeChooseFolderUI()
{
    return new CQV_MivoChooseFolderUI(this);
}

CQV_MivoCutterManagerDialog* CQV_MivoWorkspaceUI::MakeCutterManagerDialog()
{
    return new CQV_MivoCutterManagerDialog(this);
}

namespace {

// Both pointers are borrowed: pFlag points into the workspace's state record, and pWindow may be
// null.
struct FloatingWindowSlot {
    bool* pFlag;
    CQV_Dialog* pWindow;
};

// The ten floating windows in the order of the state record; a window that does
// not exist is null.
std::vector<FloatingWindowSlot> FloatingWindowSlots(CQV_MivoWorkspaceUI& workspace)
{
    WORKSPACE_FLOATING_WINDOWS_STATE& state = workspace.m_FloatingWindows;
    CQV_MivoPropertiesUI4& properties = workspace.m_Properties;
    // The table is built afresh on each call, so a window created or destroyed since the last call
    // is seen correctly. A new floating window needs its flag and its row here to be saved and
    // restored.
    return {
        {&state.bLibrary, workspace.GetLibraryWindow()},
        {&state.bStore, workspace.m_pStoreDialog},
        {&state.bDownloads, &workspace.m_DownloadManagerDialog},
        {&state.bDocument, properties.GetSectionWindow(QV_PROPERTIES_DOCUMENT)},
        {&state.bPositionAndSize, properties.GetSectionWindow(QV_PROPERTIES_POSITION_AND_SIZE)},
        {&state.bAppearance, properties.GetSectionWindow(QV_PROPERTIES_APPEARANCE)},
        {&state.bStyle, properties.GetSectionWindow(QV_PROPERTIES_STYLE)},
        {&state.bText, properties.GetSectionWindow(QV_PROPERTIES_TEXT)},
        {&state.bLayers, properties.GetSectionWindow(QV_PROPERTIES_LAYERS)},
        {&state.bHints, properties.GetSectionWindow(QV_PROPERTIES_HINTS)},
    };
}

} // namespace

// Records the visibility of every window and then, if asked, hides those that were visible.
void CQV_MivoWorkspaceUI::SaveFloatingWindows(bool hide)
{
    const std::vector<FloatingWindowSlot> slots = FloatingWindowSlots(*this);
    // All flags are taken before any window is hidden, so hiding one cannot affect what is
    // recorded for another. A missing window is recorded as not visible.
    for (const FloatingWindowSlot& slot : slots)
        *slot.pFlag = slot.pWindow && slot.pWindow->IsWindowVisible();
    if (!hide)
        return;
    for (const FloatingWindowSlot& slot : slots) {
        // A set flag already proves that pWindow is not null, because the loop above sets it only
        // for an existing, visible window.
        if (*slot.pFlag)
            slot.pWindow->HideWindow();
    }
}

void CQV_MivoWorkspaceUI::RestoreFloatingWindows()
{
    for (const FloatingWindowSlot& slot : FloatingWindowSlots(*this)) {
        // The window is tested again because it may have gone since the flag was saved. Flags are
        // left as they are, and windows whose flag is not set are not hidden.
        if (*slot.pFlag && slot.pWindow)
            slot.pWindow->ShowWindow(true);
    }
}
