/*
 * Turns the current page's object tree into a flat list of rows, works out where a dragged
 * selection lands, and runs the list's commands as undo steps. The rows are raw pointers cached in
 * m_Rows; InvalidateRows marks them stale and the next GetRowCount or GetRowObject rebuilds them,
 * so code that adds, moves or deletes objects has to invalidate before the rows are read again. A
 * drop goes from FindDropSlot, which turns a pointer position into an index and depth, to
 * ApplyDrop, which has FindDropTarget turn these into a container and a sibling. Commands open an
 * undo action before touching the page, and afterwards either hand it to the host or delete it.
 */
#include "app/ui/properties/CQV_MivoLayersUI.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/Mivo_ObjectFlags.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

// Handed to NewUndoAction, a different number for each command and for each direction of show and
// lock.
constexpr unsigned long kLayersUndoMove = 4064;
constexpr unsigned long kLayersUndoNewFolder = 4066;
constexpr unsigned long kLayersUndoDuplicate = 4067;
constexpr unsigned long kLayersUndoEmptyFolders = 4123;
constexpr unsigned long kLayersUndoShowAll = 4117, kLayersUndoHideAll = 4118, kLayersUndoToggleShown = 4119;
constexpr unsigned long kLayersUndoLockAll = 4120, kLayersUndoUnlockAll = 4121, kLayersUndoToggleLock = 4122;

// Null when there is no host, no open document or no current page; callers take null as nothing to
// do.
CQV_MivoPage* LayersCurrentPage(CQV_MivoPropertiesHost* host)
{
    CQV_MivoData* document = host ? host->GetCurrentData() : nullptr;
    return document ? document->GetCurrentPage() : nullptr;
}

// The ancestor of the object (or the object itself) at the depth.
CQV_MivoObject* LayersAncestorAtDepth(CQV_MivoObject* object, int64_t depth)
{
    // Climbs one parent per level: from depth 3 to depth 1 takes two steps. A depth at or below
    // the object's own level returns the object itself. The object must not be null, since its
    // depth is read before the first test.
    for (int64_t d = object->GetDepth(); object && d > depth; --d)
        object = object->m_pParent;
    return object;
}

// The sibling just below the object in z-order, or null when it is the bottom one.
CQV_MivoObject* LayersPreviousSibling(CQV_MivoObject* object)
{
    CQV_MivoObject* parent = object->m_pParent;
    const int64_t index = parent ? parent->IndexOf(object) : -1;
    // Index 0 is the bottom child, so it has nothing beneath it; an object without a parent gets
    // -1 and ends up null as well.
    return index > 0 ? parent->GetChild(index - 1) : nullptr;
}

// True for a container that shows no child rows. The drop code uses this to allow a line one level
// deeper than such a row.
bool LayersIsCollapsedOrEmpty(const CQV_MivoObject* object)
{
    return object->IsContainer() && (object->m_Children.empty() || !object->m_Expanded);
}

// Deletes every container without children, deepest first, so a container that
// only held empty ones goes too. The caller's snapshot gives them back on undo.
void LayersSweepEmptyContainers(CQV_MivoObject* parent)
{
    // A copy, because RemoveChild changes parent->m_Children while the loop runs.
    const std::vector<CQV_MivoObject*> children = parent->m_Children;
    for (CQV_MivoObject* child : children) {
        if (!child->IsContainer())
            continue;
        // The recursion comes before the emptiness test, so a container whose last child has just
        // been swept counts as empty here.
        LayersSweepEmptyContainers(child);
        if (child->m_Children.empty())
            parent->RemoveChild(child, true, nullptr);
    }
}

// Items mode: the action goes on the undo list when it recorded something, else away.
void LayersStoreOrDrop(CQV_MivoPropertiesHost* host, CQV_UndoAction_Mivo* action, bool recorded)
{
    if (!action)
        return;
    // The action still belongs to this code until AddUndoAction takes it, so a step that recorded
    // nothing is deleted here.
    if (!recorded) {
        delete action;
        return;
    }
    action->Commit();
    action->End(CQV_UndoAction_Mivo::kModeItems);
    host->AddUndoAction(action, 0);
}

} // namespace

// ---------------------------------------------------------------- the rows

CQV_MivoControlLayersUI::CQV_MivoControlLayersUI(CQV_MivoPropertiesHost* pHost) : m_pHost(pHost) {}

CQV_MivoPage* CQV_MivoControlLayersUI::GetCurrentPage() const
{
    return LayersCurrentPage(m_pHost);
}

void CQV_MivoControlLayersUI::RebuildIfDirty()
{
    // The counter starts at 1, so the first access builds the rows. Several invalidations in a row
    // still cost one rebuild.
    if (m_nRowsDirty > 0) {
        m_nRowCounter = 0;
        BuildRows(GetCurrentPage());
        m_nRowsDirty = 0;
    }
}

// Walks the root's children from last to first, as the last child is the front-most and belongs in
// the top row. The root gets no row of its own, and a missing page leaves the list empty.
void CQV_MivoControlLayersUI::BuildRows(CQV_MivoPage* pPage)
{
    m_Rows.clear();
    m_nRowCounter = 0;
    if (!pPage || !pPage->m_pRoot)
        return;
    const std::vector<CQV_MivoObject*>& layers = pPage->m_pRoot->m_Children;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        AddRow(*it);
}

// Adds the object and then, if it is an expanded container, its branch. With root children A and
// G, where G is expanded and holds B and C, the rows are G, C, B, A, numbered 0 to 3. Objects
// inside a collapsed container are not visited, so their m_LayerRow says nothing about the present
// list.
void CQV_MivoControlLayersUI::AddRow(CQV_MivoObject* pObject)
{
    m_Rows.push_back(pObject);
    pObject->m_LayerRow = m_nRowCounter++;
    if (!pObject->IsContainer() || !pObject->m_Expanded)
        return;
    for (auto it = pObject->m_Children.rbegin(); it != pObject->m_Children.rend(); ++it)
        AddRow(*it);
}

int64_t CQV_MivoControlLayersUI::GetRowCount()
{
    RebuildIfDirty();
    return static_cast<int64_t>(m_Rows.size());
}

// Answers null outside the list, which FindDropTarget relies on when it asks for the row before
// the first or after the last.
CQV_MivoObject* CQV_MivoControlLayersUI::GetRowObject(int64_t index)
{
    RebuildIfDirty();
    if (index < 0 || index >= static_cast<int64_t>(m_Rows.size()))
        return nullptr;
    return m_Rows[static_cast<size_t>(index)];
}

// Counts the rows from y down to the end of the content, a partly covered one included. With ten
// rows of 32 the height is 320, and y = 40 gives (320 - 40 + 31) / 32 = 9. Without rebuild the
// count rests on the rows as last built, even if they are marked stale.
int64_t CQV_MivoControlLayersUI::CountRowsFrom(int64_t y, bool rebuild)
{
    if (rebuild) {
        m_nRowCounter = 0;
        BuildRows(GetCurrentPage());
        m_nRowsDirty = 0;
        m_nContentHeight = GetContentHeight();
    }
    const int64_t height = GetContentHeight();
    if (y < 0)
        y = 0;
    if (y >= height)
        return 0;
    return (height - y + m_nRowHeight - 1) / m_nRowHeight;
}

// ---------------------------------------------------------------- selecting

CQV_MivoObject* CQV_MivoControlLayersUI::SelectObject(CQV_MivoObject* pObject)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return pObject;
    // Null or a hidden object leaves the selection empty: the old one is cleared first and nothing
    // is added.
    page->m_Selection.Clear();
    if (pObject && pObject->IsVisible())
        page->m_Selection.Add(pObject, false, false);
    m_pHost->NotifySelectionChanged(&page->m_Selection, true);
    m_pHost->RedrawMat(0);
    return pObject;
}

// An index outside the list keeps the selection, whereas passing null to SelectObject would clear
// it.
void CQV_MivoControlLayersUI::SelectRow(int64_t index)
{
    if (CQV_MivoObject* object = GetRowObject(index))
        SelectObject(object);
}

// Unlike SelectRow, this also selects a hidden object, passes false in the notification and asks
// for no redraw of the mat.
void CQV_MivoControlLayersUI::SelectRowOnly(int64_t index)
{
    CQV_MivoObject* object = GetRowObject(index);
    CQV_MivoPage* page = GetCurrentPage();
    if (!object || !page)
        return;
    page->m_Selection.Clear();
    page->m_Selection.Add(object, false, false);
    m_pHost->NotifySelectionChanged(&page->m_Selection, false);
}

bool CQV_MivoControlLayersUI::OnKeyChar(unsigned short ch)
{
    return m_pHost && m_pHost->SendKeyToMat(ch);
}

bool CQV_MivoControlLayersUI::OnKeyEvent(unsigned short ch, uint64_t flags)
{
    return m_pHost && m_pHost->SendKeyEventToMat(ch, flags);
}

// ---------------------------------------------------------------- dropping

QV_LAYER_DROP_SLOT CQV_MivoControlLayersUI::FindDropSlot(int64_t x, int64_t y, int64_t firstRow)
{
    QV_LAYER_DROP_SLOT slot;
    const int64_t count = GetRowCount();
    const int64_t h = m_nRowHeight;
    // Division rounds toward zero, so a pointer above the visible part needs one row less. With
    // rows of 32, y = -20 gives row -1 and a remainder of 12.
    int64_t row = y / h;
    if (y < 0 && y % h != 0)
        --row;
    const int64_t r = y - row * h;
    // The lower half of a row means the line below it: y = 50 is row 1 with remainder 18, over 16,
    // so the index is 2 plus firstRow. A remainder of exactly 16 stays above the row.
    slot.index = std::clamp<int64_t>(row + (r > h / 2 ? 1 : 0) + firstRow, 0, count);
    // An empty list also ends here, so the next branch can count on a last row.
    if (slot.index == 0) {
        slot.low = slot.high = 0;
    } else if (slot.index == count) {
        CQV_MivoObject* last = GetRowObject(count - 1);
        slot.low = 0;
        // A container in the last row shows no children, or they would follow it, so the drop may
        // go one level into it.
        slot.high = last->GetDepth() + (last->IsContainer() ? 1 : 0);
    } else {
        CQV_MivoObject* above = GetRowObject(slot.index - 1);
        CQV_MivoObject* below = GetRowObject(slot.index);
        // The line cannot be shallower than the row below it, or it would cut that row off from
        // its parent. Between a row at depth 2 and one at depth 0, depths 0 to 2 are open.
        slot.low = below->GetDepth();
        if (above->GetDepth() > slot.low)
            slot.high = above->GetDepth();
        else
            slot.high = slot.low + (LayersIsCollapsedOrEmpty(above) ? 1 : 0);
    }
    // The pointer's column picks the depth: with the default sizes x = 120 gives (120 - 56 - 32) /
    // 16 = 2. The next line lifts it to low and then cuts it to high, so a high of 1 turns that 2
    // into 1.
    const int64_t depth = (x - m_nFirstColumn - h) / m_nIndent;
    slot.depth = std::min(std::max<int64_t>({depth, 0, slot.low}), slot.high);
    return slot;
}

// Finds the container and the sibling that will lie just beneath the selection in z-order. The two
// results may be used only when it returns true.
bool CQV_MivoControlLayersUI::FindDropTarget(int64_t index, int64_t depth, CQV_MivoObject** ppTarget,
                                             CQV_MivoObject** ppAnchor)
{
    const int64_t count = GetRowCount();
    CQV_MivoObject* below = GetRowObject(index);
    CQV_MivoObject* above = GetRowObject(index - 1);
    if (below && depth < below->GetDepth())
        return false;
    // At the depth of the row below, the selection becomes that row's sibling, directly in front
    // of it.
    if (below && depth == below->GetDepth()) {
        *ppTarget = below->m_pParent;
        *ppAnchor = below;
        return *ppTarget != nullptr;
    }
    if (!below && count == 0)
        return false;
    if (!above)
        return false;
    // Deeper than the row above: only into a container whose children are not shown.
    if (depth > above->GetDepth()) {
        // Exactly one level deeper is accepted. The anchor is then the container's front-most
        // child, so the selection lands on top of its contents, or at the bottom of an empty one.
        if (depth != above->GetDepth() + 1 || !LayersIsCollapsedOrEmpty(above))
            return false;
        *ppTarget = above;
        *ppAnchor = above->m_Children.empty() ? nullptr : above->m_Children.back();
        return true;
    }
    // At the shown depth, directly below the branch of the row above that ends at the line.
    CQV_MivoObject* branch = LayersAncestorAtDepth(above, depth);
    // An object without a parent has no container to take the selection.
    if (!branch || !branch->m_pParent)
        return false;
    *ppTarget = branch->m_pParent;
    *ppAnchor = LayersPreviousSibling(branch);
    return true;
}

// Checks the drop, moves the selection and sweeps the containers left empty, as one undo step. An
// empty selection and a failed move leave m_nRefusal at kDropOk, so the return value tells whether
// the drop happened.
bool CQV_MivoControlLayersUI::ApplyDrop(int64_t index, int64_t depth)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return false;
    CQV_MivoObject* target = nullptr;
    CQV_MivoObject* anchor = nullptr;
    m_nRefusal = kDropOk;
    bool ok = !page->m_Selection.m_Objects.empty();
    if (ok && !FindDropTarget(index, depth, &target, &anchor)) {
        m_nRefusal = kDropNoPosition;
        ok = false;
    }
    // The root is accepted by name because a drop at the top level targets it whatever IsContainer
    // answers.
    if (ok && (!target->IsContainer() && target != page->m_pRoot)) {
        m_nRefusal = kDropNoPosition;
        ok = false;
    }
    // A selected container never takes itself or one of its own descendants.
    for (const CQV_MivoObject* p = target; ok && p; p = p->m_pParent)
        if (p->m_Selected || page->m_Selection.Contains(p)) {
            // Clearing ok also ends the walk up the parents.
            m_nRefusal = kDropTargetSelected;
            ok = false;
        }
    // A selected anchor is about to move itself, so the next lower sibling that stays put takes
    // its place. With A, B, C from bottom to top and B and C selected, anchor C becomes A; running
    // out of siblings means the bottom.
    while (ok && anchor && page->m_Selection.Contains(anchor))
        anchor = LayersPreviousSibling(anchor);
    if (ok) {
        CQV_UndoAction_Mivo* action = m_pHost->NewUndoAction(kLayersUndoMove, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
        ok = page->MoveSelectionInto(target, anchor);
        // Swept before the action ends, so that undoing the move also brings back the containers
        // it emptied.
        if (ok && page->m_pRoot)
            LayersSweepEmptyContainers(page->m_pRoot);
        if (action) {
            if (ok) {
                action->End(CQV_UndoAction_Mivo::kModeSnapshot);
                m_pHost->AddUndoAction(action, 0);
            } else {
                delete action;
            }
        }
    }
    // Done after a refusal too. After a move it is essential, as m_Rows may still point at swept
    // containers.
    InvalidateRows();
    m_pHost->RedrawMat(0);
    m_pHost->RefreshLayersPanel(false);
    return ok;
}

// ---------------------------------------------------------------- the commands

CQV_MivoPage* CQV_MivoLayersUI::LayersPage() const
{
    return LayersCurrentPage(m_pLayersHost);
}

// Returns 1 for a code it knows, even if the command then found nothing to do.
int CQV_MivoLayersUI::OnLayersCommand(uint64_t code)
{
    if (code == QV_FourCC("bLfl"))
        NewLayerFolder();
    else if (code == QV_FourCC("bLtr"))
        m_pLayersHost->DeleteSelectedLayers();
    else if (code == QV_FourCC("bLnw"))
        NewLayer();
    else
        return 0;
    return 1;
}

bool CQV_MivoLayersUI::ForwardCommand(uint64_t code)
{
    return m_pLayersHost->RunCommand(code);
}

void CQV_MivoLayersUI::ShowLayerProperties(CQV_MivoObject* pObject)
{
    m_pLayersHost->ShowLayerProperties(pObject);
}

void CQV_MivoLayersUI::DeleteSelection()
{
    m_pLayersHost->DeleteSelectedLayers();
}

void CQV_MivoLayersUI::NewLayerFolder()
{
    CQV_MivoPage* page = LayersPage();
    if (!page || !page->m_pRoot)
        return;
    // Reset first, so that the count read after AddObject covers this insertion and nothing
    // earlier.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = m_pLayersHost->NewUndoAction(kLayersUndoNewFolder, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->SetName(CQV_String("<Folder>"));
    const bool added = page->AddObject(folder, 0, nullptr) != 0;
    // A page that answers 0 has not taken the folder, which is then still owned here.
    if (!added)
        delete folder;
    const bool recorded = added && Mivo_GetModifyCount(true) != 0;
    if (action && recorded)
        action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(folder));
    LayersStoreOrDrop(m_pLayersHost, action, recorded);
    // The rows are marked stale before RefreshList, so a refresh that reads them gets the new
    // folder.
    if (CQV_MivoControlLayersUI* list = GetLayersControl())
        list->InvalidateRows();
    RefreshList();
    UpdateScrollSize();
}

void CQV_MivoLayersUI::DuplicateSelection()
{
    CQV_MivoPage* page = LayersPage();
    if (!page)
        return;
    // Nothing selected: nothing to copy, and no empty step on the undo list.
    if (page->m_Selection.m_Objects.empty())
        return;
    CQV_UndoAction_Mivo* action = m_pLayersHost->NewUndoAction(kLayersUndoDuplicate, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // A copy, so the list being duplicated holds still if the page's selection changes meanwhile.
    const std::vector<CQV_MivoObject*> selected = page->m_Selection.m_Objects;
    page->DuplicateObjects(&selected, nullptr, action);
    if (CQV_MivoControlLayersUI* list = GetLayersControl())
        list->InvalidateRows();
    RefreshList();
    m_pLayersHost->RedrawMat(0);
    LayersStoreOrDrop(m_pLayersHost, action, true);
}

void CQV_MivoLayersUI::RunFlagCommand(unsigned long title, const std::function<void(CQV_MivoPage&)>& change)
{
    CQV_MivoPage* page = LayersPage();
    if (!page)
        return;
    // The whole page before and after: one step, and none when no flag changed.
    CQV_UndoAction_Mivo* action = m_pLayersHost->NewUndoAction(title, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    // Taken before the change and compared as text afterwards; equal strings mean no flag changed
    // and the action is deleted.
    const std::string before = Mivo_ObjectFlags(page->m_pRoot);
    change(*page);
    if (action && Mivo_ObjectFlags(page->m_pRoot) != before) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
        m_pLayersHost->AddUndoAction(action, 0);
    } else {
        delete action;
    }
    // Sent even when no flag changed, since the change may have cleared the selection.
    m_pLayersHost->NotifySelectionChanged(&page->m_Selection, false);
    m_pLayersHost->RedrawMat(0);
    if (CQV_MivoControlLayersUI* list = GetLayersControl())
        list->InvalidateRows();
    RefreshList();
}

namespace {

// Hidden objects cannot stay selected, and unlocking starts afresh; showing and
// locking keep the selection.
void LayersSetAll(CQV_MivoPage& page, void (CQV_MivoPage::*set)(bool, int), bool value)
{
    (page.*set)(value, 0);
    if (!value)
        page.ClearSelection();
}

} // namespace

// Hiding everything also clears the selection, through LayersSetAll; the toggle below makes no
// such call itself.
void CQV_MivoLayersUI::ShowAllLayers(bool show)
{
    RunFlagCommand(show ? kLayersUndoShowAll : kLayersUndoHideAll,
                   [show](CQV_MivoPage& page) { LayersSetAll(page, &CQV_MivoPage::SetAllVisible, show); });
}

void CQV_MivoLayersUI::ToggleAllVisible()
{
    RunFlagCommand(kLayersUndoToggleShown, [](CQV_MivoPage& page) { page.ToggleAllVisible(); });
}

void CQV_MivoLayersUI::LockAllLayers(bool lock)
{
    RunFlagCommand(lock ? kLayersUndoLockAll : kLayersUndoUnlockAll,
                   [lock](CQV_MivoPage& page) { LayersSetAll(page, &CQV_MivoPage::SetAllLocked, lock); });
}

void CQV_MivoLayersUI::ToggleAllLocked()
{
    RunFlagCommand(kLayersUndoToggleLock, [](CQV_MivoPage& page) { page.ToggleAllLocked(); });
}

void CQV_MivoLayersUI::DeleteEmptyFolders()
{
    CQV_MivoPage* page = LayersPage();
    if (!page)
        return;
    CQV_UndoAction_Mivo* action = m_pLayersHost->NewUndoAction(kLayersUndoEmptyFolders, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Only the folders empty now go: one that these deletions empty stays.
    std::vector<CQV_MivoObject*> empty;
    // Gathers first and deletes later, as removing a folder changes the child lists being walked.
    // If F holds only the empty folder G, G is collected and F is not; a second run would take F.
    // The lambda receives itself as self because it cannot call itself by name.
    auto collect = [&](auto& self, CQV_MivoObject* parent) -> void {
        for (CQV_MivoObject* child : parent->m_Children) {
            if (child->IsFolder() && child->m_Children.empty())
                empty.push_back(child);
            else
                self(self, child);
        }
    };
    if (page->m_pRoot)
        collect(collect, page->m_pRoot);
    for (CQV_MivoObject* folder : empty) {
        // Dropped from the selection first, so that it keeps no pointer to a folder leaving the
        // page.
        page->m_Selection.ForgetSubtree(folder);
        // Made while the folder still hangs in its parent, the last moment its place can be read.
        auto* item = action ? new CQV_UndoActionItem_Mivo_DeleteLayer(folder) : nullptr;
        folder->RemoveFromParent();
        // With an item the detached folder stays alive for undo; without one nobody else holds it
        // and it is deleted here.
        if (item)
            action->AddItem(item);
        else
            delete folder;
    }
    LayersStoreOrDrop(m_pLayersHost, action, !empty.empty());
    if (CQV_MivoControlLayersUI* list = GetLayersControl())
        list->InvalidateRows();
    m_pLayersHost->RedrawMat(0);
    RefreshList();
}

// The first group of codes needs a page, the second a selection, and the last also a document with
// more than one page. With a single page 'mLyv' stays off whatever is selected.
void CQV_MivoLayersUI::UpdateLayerMenu(CQV_MivoLayerMenuTarget* pMenu)
{
    if (!pMenu)
        return;
    CQV_MivoData* document = m_pLayersHost->GetCurrentData();
    CQV_MivoPage* page = LayersPage();
    const bool p = page != nullptr;
    const bool s = p && page->m_Selection.CountObjects(nullptr) > 0;
    for (uint64_t code : {QV_FourCC("mLyf"), QV_FourCC("mLsw"), QV_FourCC("mLhd"), QV_FourCC("mLvt"),
                          QV_FourCC("mLlk"), QV_FourCC("mLun"), QV_FourCC("mLlt")})
        pMenu->EnableItem(code, p);
    for (uint64_t code : {QV_FourCC("mLyd"), QV_FourCC("mLyc"), QV_FourCC("mLy1"), QV_FourCC("mLy2"),
                          QV_FourCC("mLy0"), QV_FourCC("mLy3"), QV_FourCC("mLyp")})
        pMenu->EnableItem(code, s);
    pMenu->EnableItem(QV_FourCC("mLyv"), s && document && document->GetPageCount() > 1);
}
