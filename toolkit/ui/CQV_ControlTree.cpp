/*
 * Owns a tree of heap items: m_Items holds the top level, and a deeper item sits in its parent's
 * children list and points back through pParent. Inserting and deleting change these lists and
 * then make the bridge reload, because the views hold item pointers. SetItem, GetItem, SelectItem
 * and DeleteItem look items up by id in the stored tree. SetItem and the deletes need a bridge and
 * change nothing without one, while InsertItem works either way.
 */
#include "toolkit/ui/CQV_ControlTree.h"

#include <algorithm>
#include <cstring>

#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlTree_Impl.h"

// The text is not freed here, because an item that a caller fills through GetItem only borrows it.
// FreeItem releases the copies of stored items.
QV_TVITEM::~QV_TVITEM()
{
    delete pNative;
}

// ---- control ----

CQV_ControlTree::~CQV_ControlTree()
{
    // The bridge is told first, while the items still exist.
    if (CQVNS_ControlTree_Impl* impl = TreeImpl())
        impl->ForgetSource();
    for (QV_TVITEM* item : m_Items)
        FreeItem(item);
    m_Items.clear();
    m_OnItem.RemoveAllHandlers();
}

CQVNS_ControlTree_Impl* CQV_ControlTree::TreeImpl() const
{
    return dynamic_cast<CQVNS_ControlTree_Impl*>(m_pImpl);
}

bool CQV_ControlTree::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlTree_Impl>(this, view);
}

void CQV_ControlTree::FreeItem(QV_TVITEM* pItem)
{
    if (!pItem)
        return;
    // Children go before their parent, since the list that names them is part of the parent.
    for (QV_TVITEM* child : pItem->children)
        FreeItem(child);
    delete[] pItem->pText;
    delete pItem;
}

QV_TVITEM* CQV_ControlTree::InsertItem(const QV_TVINSERT& insert)
{
    auto* item = new QV_TVITEM;
    // A stored item points to itself, so it can serve as the key for SetItem and GetItem.
    item->pItem = item;
    if ((insert.mask & QV_TVIF_TEXT) && insert.pText) {
        size_t n = std::strlen(insert.pText);
        item->pText = new char[n + 1];
        std::memcpy(item->pText, insert.pText, n + 1);
    }
    item->mask = insert.mask;
    if (insert.mask & QV_TVIF_IMAGE)
        item->image = insert.image;
    if (insert.mask & QV_TVIF_SELECTEDIMAGE)
        item->selectedImage = insert.selectedImage;
    if (insert.mask & QV_TVIF_PARAM)
        item->data = insert.data;
    // Numbering starts at 1, so id 0 matches no item; GetItem counts on this when its pItem is
    // null.
    item->id = int64_t(m_NextId++);
    // Values 0 to 3 are markers, not addresses, and must not be followed. In both branches the
    // item goes to the end of the list; insertAfter is not read.
    if (reinterpret_cast<uintptr_t>(insert.pParent) < 4) {
        m_Items.push_back(item);
    } else {
        item->pParent = insert.pParent;
        insert.pParent->children.push_back(item);
    }
    if (CQVNS_ControlTree_Impl* impl = TreeImpl()) {
        impl->InsertItem(item);
        // Views hold item pointers: they learn of the new item at once.
        impl->Reload();
    }
    return item;
}

QV_TVITEM* CQV_ControlTree::InsertItemSimple(const char* pText, QV_TVITEM* pParent, uint64_t data, int64_t image1,
                                             int64_t selectedImage1)
{
    QV_TVINSERT insert;
    insert.pParent = pParent;
    insert.insertAfter = 2;
    // 0x27 is 0x1 + 0x2 + 0x4 + 0x20, so text, image, caller value and selected image all count.
    insert.mask = 0x27;
    insert.pText = pText;
    insert.data = data;
    // Image numbers start at 1 in this call: 3 is stored as 2, and 0 becomes -1.
    insert.image = image1 - 1;
    insert.selectedImage = selectedImage1 - 1;
    return InsertItem(insert);
}

bool CQV_ControlTree::SetItem(const QV_TVITEM& item)
{
    CQVNS_ControlTree_Impl* impl = TreeImpl();
    // True is also the answer when there is no bridge, no key or no such item.
    if (!impl || !item.pItem)
        return true;
    QV_TVITEM* stored = FindItem(item.pItem->id);
    if (!stored)
        return true;
    if (item.mask & QV_TVIF_TEXT) {
        delete[] stored->pText;
        // Set to null before the copy, so a text bit with a null text leaves the item without one.
        stored->pText = nullptr;
        if (item.pText) {
            size_t n = std::strlen(item.pText);
            stored->pText = new char[n + 1];
            std::memcpy(stored->pText, item.pText, n + 1);
        }
    }
    if (item.mask & QV_TVIF_PARAM)
        stored->data = item.data;
    if (impl->UpdateItem() && impl->Model())
        emit impl->Model()->dataChanged(impl->Model()->IndexOf(stored), impl->Model()->IndexOf(stored));
    return true;
}

QV_TVITEM* CQV_ControlTree::FindItem(int64_t id) const
{
    // Depth first in row order: the reversed copy puts the first row on top of the stack. With
    // rows A and B, and C under A, the visit goes A, C, B.
    std::vector<QV_TVITEM*> stack(m_Items.rbegin(), m_Items.rend());
    while (!stack.empty()) {
        QV_TVITEM* item = stack.back();
        stack.pop_back();
        if (item->id == id)
            return item;
        stack.insert(stack.end(), item->children.rbegin(), item->children.rend());
    }
    return nullptr;
}

bool CQV_ControlTree::GetItem(QV_TVITEM* pItem)
{
    if (!pItem)
        return false;
    QV_TVITEM* stored = FindItem(pItem->pItem ? pItem->pItem->id : 0);
    if (!stored)
        return false;
    pItem->idOut = stored->id;
    // The caller borrows the stored text; it is gone once the item's text is changed or the item
    // is deleted.
    if (pItem->mask & QV_TVIF_TEXT)
        pItem->pText = stored->pText;
    if (pItem->mask & QV_TVIF_PARAM)
        pItem->data = stored->data;
    return true;
}

void CQV_ControlTree::SelectItem(const QV_TVITEM* pItem)
{
    // A null or unknown item reaches the bridge as null.
    QV_TVITEM* stored = pItem ? FindItem(pItem->id) : nullptr;
    if (CQVNS_ControlTree_Impl* impl = TreeImpl())
        impl->SelectItem(stored);
}

std::vector<QV_TVITEM*>* CQV_ControlTree::SiblingsOf(QV_TVITEM* pItem)
{
    if (!pItem)
        return nullptr;
    return pItem->pParent ? &pItem->pParent->children : &m_Items;
}

int CQV_ControlTree::DeleteItem(QV_TVITEM* pItem)
{
    CQVNS_ControlTree_Impl* impl = TreeImpl();
    // The pointer must still be valid, since its id is read for the lookup. If the bridge refuses,
    // the tree stays as it was. The result is 0 either way.
    if (!impl || !pItem || !FindItem(pItem->id) || !impl->DeleteItem(pItem))
        return 0;
    // The sibling list is found through the item's parent, so the item leaves the list before it
    // is freed.
    std::vector<QV_TVITEM*>* siblings = SiblingsOf(pItem);
    std::erase(*siblings, pItem);
    FreeItem(pItem);
    impl->Reload();
    return 0;
}

bool CQV_ControlTree::DeleteAllItems()
{
    CQVNS_ControlTree_Impl* impl = TreeImpl();
    if (!impl || !impl->DeleteAllItems())
        return false;
    for (QV_TVITEM* item : m_Items)
        FreeItem(item);
    m_Items.clear();
    // Ids start again at 1, so an id remembered from before may now name a different item.
    m_NextId = 1;
    m_SecondCounter = 0;
    impl->Reload();
    return true;
}

bool CQV_ControlTree::Reload()
{
    if (CQVNS_ControlTree_Impl* impl = TreeImpl()) {
        impl->ReloadItem();
        impl->Reload();
    }
    return true;
}

void CQV_ControlTree::RefreshView()
{
    if (CQVNS_ControlTree_Impl* impl = TreeImpl())
        impl->Reload();
}

QV_TVITEM* CQV_ControlTree::GetChildItem(QV_TVITEM* pItem)
{
    const std::vector<QV_TVITEM*>& list = pItem ? pItem->children : m_Items;
    return list.empty() ? nullptr : list.front();
}

QV_TVITEM* CQV_ControlTree::GetParentItem(QV_TVITEM* pItem)
{
    return pItem ? pItem->pParent : nullptr;
}

QV_TVITEM* CQV_ControlTree::GetNextItem(QV_TVITEM* pItem)
{
    std::vector<QV_TVITEM*>* list = SiblingsOf(pItem);
    if (!list)
        return nullptr;
    auto it = std::find(list->begin(), list->end(), pItem);
    return it == list->end() || it + 1 == list->end() ? nullptr : *(it + 1);
}

QV_TVITEM* CQV_ControlTree::GetPrevItem(QV_TVITEM* pItem)
{
    std::vector<QV_TVITEM*>* list = SiblingsOf(pItem);
    if (!list)
        return nullptr;
    auto it = std::find(list->begin(), list->end(), pItem);
    return it == list->end() || it == list->begin() ? nullptr : *(it - 1);
}

QV_TVITEM* CQV_ControlTree::GetSelectedItem()
{
    CQVNS_ControlTree_Impl* impl = TreeImpl();
    return impl ? impl->GetSelectedItem() : nullptr;
}

bool CQV_ControlTree::MoveItem(QV_TVITEM* pParent, int64_t from, int64_t to)
{
    std::vector<QV_TVITEM*>& list = pParent ? pParent->children : m_Items;
    const int64_t n = int64_t(list.size());
    // Both rows must exist already; moving to the same row counts as no move.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    QV_TVITEM* item = list[size_t(from)];
    list.erase(list.begin() + from);
    // The target is the row after the move: with A, B, C, D, moving 0 to 2 first leaves B, C, D
    // and then gives B, C, A, D. The bridge is not told here.
    list.insert(list.begin() + to, item);
    return true;
}
