// The mat's keyboard: special keys for the current tool, the letter shortcuts, the
// temporary tools held by Space and the modifier keys, the nudge of the selection,
// select and deselect all, and the two context menus.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

// The tool ids the letter keys select; lower case only.
struct MatKeyShortcut {
    unsigned short ch;
    int tool;
};
// OnKeyDown scans this table from the top and stops at the first match, so a second entry for a
// letter already listed would never be reached.
constexpr MatKeyShortcut kMatKeyShortcuts[] = {
    {'a', CQV_MivoToolData::ArrowNode}, {'h', CQV_MivoToolData::Hand}, {'p', CQV_MivoToolData::Draw},
    {'t', CQV_MivoToolData::Text},      {'v', CQV_MivoToolData::Arrow}, {'z', CQV_MivoToolData::Zoom},
};

// OnKeyDown asks this before it looks at the shortcuts: with tool 3 current, typing h must not
// switch to the hand.
bool MatKeysIsTextTool(int id) { return id == 2 || id == 3 || id == 4 || id == 29; }

// One selected group, text or arch text that is not half of a text-on-path pair.
bool MatKeysCanUngroup(const CQV_MivoSelection& selection)
{
    // The count is checked first, so GetAt(0) is not called on an empty selection.
    if (selection.GetCount() != 1)
        return false;
    CQV_MivoObject* object = selection.GetAt(0);
    // A null object gets type 0, which matches none of 1, 4 and 8, so the && below stops before
    // the pointer is used.
    const int32_t type = object ? object->m_Type : 0;
    return (type == 1 || type == 4 || type == 8) && !object->GetTextOnPathPair(nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------- keys

bool CQV_MivoControlMatUI::DispatchKeyDown(unsigned short ch, uint64_t flags)
{
    // A key that edits the page (Delete, say) would leave the preview drawing objects
    // that are gone: the preview ends first, as choosing another tool ends it.
    if (m_bCutPreview) {
        if (m_pWorkspace)
            m_pWorkspace->CloseCutPreview(true);
        // The flag is read again because the workspace's call may already have ended the preview.
        // Without a workspace it is still set, and the preview is ended here.
        if (m_bCutPreview)
            EndCutPreview();
    }
    // A key that OnKeyChar turns down goes on to OnKeyDown, where the current tool gets it before
    // the letter shortcuts do.
    if (OnKeyChar(ch, flags))
        return true;
    return OnKeyDown(ch, flags);
}

bool CQV_MivoControlMatUI::OnKeyChar(unsigned short ch, uint64_t)
{
    // These keys count as handled whether or not a tool acts on them.
    switch (ch) {
    case 3: OnEnterKey(); return true;
    case 13: OnReturnKey(); return true;
    case 27: OnEscapeKey(); return true;
    // Space is the one key here whose answer varies: when OnSpaceKey refuses it, DispatchKeyDown
    // passes it on to OnKeyDown, so a text tool can still receive it.
    case 32: return OnSpaceKey();
    case 127: OnDeleteKey(); return true;
    case 0xF728: OnForwardDeleteKey(); return true;
    case 0xF700: OnUpArrowKey(); return true;
    case 0xF701: OnDownArrowKey(); return true;
    case 0xF702: OnLeftArrowKey(); return true;
    case 0xF703: OnRightArrowKey(); return true;
    default: return false;
    }
}

bool CQV_MivoControlMatUI::OnKeyDown(unsigned short ch, uint64_t flags)
{
    // The tool comes first: a key it takes never reaches the shortcuts.
    if (m_pCurrentTool && m_pCurrentTool->OnKeyDown(ch, flags))
        return true;
    CQV_MivoData* document = GetDocument();
    // The document's tool decides; the mat's own id stands in only when there is no document.
    const int current = document ? document->m_ToolData.m_nTool : m_ToolId;
    // With a text tool the letters are text.
    if (MatKeysIsTextTool(current))
        return false;
    for (const MatKeyShortcut& shortcut : kMatKeyShortcuts)
        if (shortcut.ch == ch) {
            // Changing the tool does not count as handling the key: the loop ends and the method
            // still returns false.
            if (m_pWorkspace)
                m_pWorkspace->SetTool(shortcut.tool);
            break;
        }
    return false;
}

bool CQV_MivoControlMatUI::OnKeyUp(unsigned short, uint64_t)
{
    // Every key release ends a temporary tool; one that is dragging ends at the mouse up.
    if (m_DragState == 0)
        ReturnToBaseTool();
    // OnSpaceKey refuses while this count is above zero, so clearing it on release lets Space push
    // the hand tool again.
    if (m_TrackState.m_nSteps > 0)
        m_TrackState.m_nSteps = 0;
    return false;
}

bool CQV_MivoControlMatUI::OnFlagsChanged(uint64_t flags)
{
    // Stored before the tool is asked, so the new flags are kept whether or not the tool takes the
    // change.
    m_ModifierFlags = flags;
    // With no tool, or one that declines, any change of the modifiers counts as a key release, a
    // press included. Outside a drag that ends a temporary tool.
    if (!m_pCurrentTool || !m_pCurrentTool->OnModifiersChanged(flags))
        OnKeyUp(0, flags);
    return false;
}

bool CQV_MivoControlMatUI::OnModifiersReleased()
{
    // With two or more entries on the tool stack nothing happens here, and the stored flags stay
    // as they were.
    if (m_ToolStack.size() < 2) {
        m_ModifierFlags = 0;
        OnKeyUp(0, 0);
    }
    return false;
}

bool CQV_MivoControlMatUI::OnSpaceKey()
{
    CQV_MivoData* document = GetDocument();
    const int current = document ? document->m_ToolData.m_nTool : m_ToolId;
    if (m_TrackState.m_nSteps > 0)
        return false;
    // Only these four tools give way to the hand. With tool 2, for example, the key is refused
    // here and goes on to OnKeyDown.
    if (current != 0 && current != 1 && current != 6 && current != 7)
        return false;
    // A held Space bar repeats; PushHandTool refuses while a tool is already pushed.
    PushHandTool();
    // True even when the push was refused, so the repeats of a held bar are swallowed and do not
    // reach the tool.
    return true;
}

void CQV_MivoControlMatUI::OnLeftArrowKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnLeftArrowKey();
}

void CQV_MivoControlMatUI::OnRightArrowKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnRightArrowKey();
}

void CQV_MivoControlMatUI::OnUpArrowKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnUpArrowKey();
}

void CQV_MivoControlMatUI::OnDownArrowKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnDownArrowKey();
}

void CQV_MivoControlMatUI::OnForwardDeleteKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnForwardDeleteKey();
}

void CQV_MivoControlMatUI::OnDeleteKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnDeleteKey();
}

void CQV_MivoControlMatUI::OnEnterKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnEnterKey();
}

void CQV_MivoControlMatUI::OnReturnKey()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnReturnKey();
}

void CQV_MivoControlMatUI::OnEscapeKey()
{
    // Escape ends the tool's drag without looking at m_bMouseDown, unlike EndInteraction.
    if (m_pCurrentTool)
        m_pCurrentTool->OnEndDrag();
}

void CQV_MivoControlMatUI::EndInteraction()
{
    if (m_bMouseDown && m_pCurrentTool)
        m_pCurrentTool->OnEndDrag();
    // Cleared last, because the test above still needs m_bMouseDown, and cleared even when there
    // is no tool.
    ClearMouseFlags();
}

// ---------------------------------------------------------------- commands

void CQV_MivoControlMatUI::NudgeSelection(int direction, unsigned long textId)
{
    CQV_MivoPage* page = GetPage();
    CQV_MivoData* document = GetDocument();
    if (!page || !document || !m_pWorkspace)
        return;
    CQV_MivoSelection& selection = page->m_Selection;
    selection.FlattenLayers();
    // The count must start from zero before the move, since it decides below whether the nudge is
    // kept as an undo step.
    Mivo_ResetModifyCount();
    // A text id of 0 gives the action the fixed name; any other id has the workspace make the
    // action from that text.
    CQV_UndoAction_Mivo* action = textId ? m_pWorkspace->NewUndoAction(textId, 0)
                                         : document->m_UndoManager.NewAction(document, CQV_String("Nudge Object"), 0);
    if (!action)
        return;
    action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // The transforms are saved before the move and recorded into the action after it, so this call
    // has to stay ahead of the switch.
    selection.SaveTransforms();
    const double step = Mivo_GetAppSettings().m_fArrowKeyIncrement;
    // 0 to 3 are left, right, up and down; any other value moves nothing.
    switch (direction) {
    case 0: selection.MoveLeft(step); break;
    case 1: selection.MoveRight(step); break;
    case 2: selection.MoveUp(step); break;
    case 3: selection.MoveDown(step); break;
    default: break;
    }
    selection.EndTransforms();
    RepaintMovedObjects();
    m_pWorkspace->UpdatePropertiesPanel();
    // Nothing was modified, so no undo step is added. The action has not been handed to the
    // workspace yet and is deleted here.
    if (Mivo_GetModifyCount(true) == 0) {
        delete action;
        return;
    }
    selection.RecordTransforms(action);
    action->Commit();
    action->End(CQV_UndoAction_Mivo::kModeItems);
    // Added only once it is recorded, committed and ended; from here on this method no longer
    // touches the action.
    m_pWorkspace->AddUndoAction(action, 0);
}

void CQV_MivoControlMatUI::SelectAll()
{
    if (m_pCurrentTool)
        m_pCurrentTool->SelectAll();
}

void CQV_MivoControlMatUI::DeselectAll()
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    page->SelectAll(false);
    SetViewMode(0);
    RepaintSelection();
    // The workspace is told last, when the page's selection has already been cleared.
    if (m_pWorkspace)
        m_pWorkspace->OnSelectionEdited(&page->m_Selection, 0);
}

// ---------------------------------------------------------------- context menus

bool CQV_MivoControlMatUI::LoadContextMenus()
{
    if (!m_pWorkspace)
        return false;
    CQV_AppInstance* instance = m_pWorkspace->GetAppInstance();
    // If the document menu fails to load, the object menu is not tried. The setup below still
    // runs, because it checks each menu for itself.
    const bool loaded = m_MenuDocument.LoadMenu(instance, "IDR_CMENU_DOCUMENT", m_pWorkspace->GetOwnerDialog()) &&
                        m_MenuObject.LoadMenu(instance, "IDR_CMENU_OBJECT", m_pWorkspace->GetOwnerDialog());
    SetupContextMenus();
    return loaded;
}

void CQV_MivoControlMatUI::SetupContextMenus()
{
    if (m_MenuDocument.IsLoaded()) {
        // Submenus are fetched by position, so reordering the menu resource means changing these
        // numbers too. The removals below go by id and take entries out of the submenus only, so
        // the positions in the parent menu stay valid.
        m_MenuDocument.GetSubMenu(0, &m_MenuMatSizes);
        m_MenuDocument.GetSubMenu(1, &m_MenuOrientation);
        m_MenuDocument.GetSubMenu(2, &m_MenuMaterialSizes);
        m_MenuDocument.GetSubMenu(15, &m_MenuUnits);
        for (uint64_t id : {QV_FourCC("mSz1"), QV_FourCC("mSz4"), QV_FourCC("mSz5")})
            m_MenuMatSizes.RemoveMenu(id, false);
        m_MenuUnits.RemoveMenu(QV_FourCC("mRu2"), false);
    }
    if (m_MenuObject.IsLoaded())
        m_MenuObject.GetSubMenu(3, &m_MenuObjectCombine);
}

bool CQV_MivoControlMatUI::OnRightMouseDown(long x, long y, uint64_t)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return false;
    // An empty selection gets the document menu; one object or more gets the object menu.
    if (page->m_Selection.CountObjects(nullptr) < 1)
        ShowDocumentMenu(double(x), double(y));
    else
        ShowObjectMenu(double(x), double(y));
    return false;
}

void CQV_MivoControlMatUI::ShowDocumentMenu(double x, double y)
{
    m_MenuDocument.CheckMenuItem(QV_FourCC("mSrl"), false, Mivo_GetAppSettings().m_bShowRulers);
    m_MenuDocument.CheckMenuItem(QV_FourCC("mGrd"), false, Mivo_GetAppSettings().m_bShowGrid);
    CQV_MivoData* document = GetDocument();
    // Without a document the value is -1, which equals neither 0 nor 1, so both orientation items
    // are shown unchecked.
    const int64_t orientation = document ? document->m_Orientation : -1;
    m_MenuOrientation.CheckMenuItem(QV_FourCC("mMoH"), false, orientation == 0);
    m_MenuOrientation.CheckMenuItem(QV_FourCC("mMoV"), false, orientation == 1);
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatSizeMenu(&m_MenuMatSizes);
        m_pWorkspace->UpdateMaterialSizeMenu(&m_MenuMaterialSizes);
        m_pWorkspace->UpdateUnitsMenu(&m_MenuUnits);
    }
    m_pShownMenu = &m_MenuDocument;
    // The scroll offset is added to the click before the fraction is cut off: scrolled by 100, a
    // click at 20.7 gives 120.
    m_MenuDocument.TrackPopupMenu(int64_t(double(m_ScrollX) + x), int64_t(double(m_ScrollY) + y), nullptr, 0,
                                  m_pView ? m_pView->GetNativeView() : nullptr, NewContextMenuDelegate());
}

void CQV_MivoControlMatUI::ShowObjectMenu(double x, double y)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    const CQV_MivoSelection& selection = page->m_Selection;
    // Grouping needs at least two objects, while ungrouping needs exactly one of the right type,
    // so the two items are never enabled together for the same count.
    m_MenuObject.EnableMenuItem(QV_FourCC("mObg"), false, selection.CountObjects(nullptr) > 1);
    m_MenuObject.EnableMenuItem(QV_FourCC("mObu"), false, MatKeysCanUngroup(selection));
    if (m_pWorkspace)
        m_pWorkspace->UpdatePathPopupMenu(&m_MenuObjectCombine);
    m_pShownMenu = &m_MenuObject;
    m_MenuObject.TrackPopupMenu(int64_t(double(m_ScrollX) + x), int64_t(double(m_ScrollY) + y), nullptr, 0,
                                m_pView ? m_pView->GetNativeView() : nullptr, NewContextMenuDelegate());
}

void CQV_MivoControlMatUI::OnContextCommand(unsigned long id)
{
    if (m_pWorkspace)
        m_pWorkspace->OnCommand(id, nullptr);
}

TQV_Delegate1<unsigned long>* CQV_MivoControlMatUI::NewContextMenuDelegate()
{
    // Both menus get a delegate bound to this mat, so the id chosen in either one arrives at
    // OnContextCommand and goes on to the workspace.
    return QV_NewDelegate<unsigned long>(this, &CQV_MivoControlMatUI::OnContextCommand);
}
