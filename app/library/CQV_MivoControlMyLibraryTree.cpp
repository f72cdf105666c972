/*
 * Ties tree items to library folders by keeping the folder's pointer in each item's data, which
 * the lookups by folder, by path and by selection read back. Selection changes made by the code
 * run with m_bSelectingFromCode set, so OnSelectionChanged passes on only the others. The tree
 * does not own the folders, so an item must be removed before its folder is freed.
 */
#include "app/library/CQV_MivoControlMyLibraryTree.h"

#include <string>

#include "app/library/CQVNS_MivoControlMyLibraryTree_Impl.h"
#include "app/library/CQV_MivoFileEntry.h"

namespace {

// Searches depth first, a parent before its children, and returns the first item the test accepts.
template <class Visit>
QV_TVITEM* FindTreeItem(const std::vector<QV_TVITEM*>& items, Visit visit)
{
    for (QV_TVITEM* item : items) {
        if (visit(item))
            return item;
        if (QV_TVITEM* found = FindTreeItem(item->children, visit))
            return found;
    }
    return nullptr;
}

} // namespace

std::string Mivo_CutUtf8(const char* pText, size_t max)
{
    std::string text = pText ? pText : "";
    if (text.size() <= max)
        return text;
    // The byte at end is the first one cut off; if it continues a character, that whole character
    // goes. A one-byte letter followed by a two-byte one, cut to 2, backs off from 2 to 1 and
    // keeps the first letter only.
    size_t end = max;
    // Back off over continuation bytes so a character is never split.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool CQV_MivoControlMyLibraryTree::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyLibraryTreeView(this, view);
}

QV_TVITEM* CQV_MivoControlMyLibraryTree::InsertFolderItem(CQV_MivoFileEntry* pFolder, QV_TVITEM* pParent)
{
    if (!pFolder)
        return nullptr;
    const std::string text = Mivo_CutUtf8(pFolder->m_Name.GetString(), kMaxItemText);
    QV_TVINSERT insert;
    insert.pParent = pParent;
    insert.mask = QV_TVIF_TEXT | QV_TVIF_PARAM;
    insert.pText = text.c_str();
    insert.data = uint64_t(reinterpret_cast<uintptr_t>(pFolder));
    return InsertItem(insert);
}

bool CQV_MivoControlMyLibraryTree::SetFolderItemText(QV_TVITEM* pItem, const char* pText)
{
    if (!pItem)
        return false;
    const std::string text = Mivo_CutUtf8(pText, kMaxItemText);
    QV_TVITEM change;
    change.pItem = pItem;
    change.mask = QV_TVIF_TEXT;
    change.pText = const_cast<char*>(text.c_str());
    const bool done = SetItem(change);
    // The pointer leads into the local string, so it is cleared before both go out of scope.
    change.pText = nullptr;
    return done;
}

CQV_MivoFileEntry* CQV_MivoControlMyLibraryTree::GetFolder(const QV_TVITEM* pItem) const
{
    return pItem ? reinterpret_cast<CQV_MivoFileEntry*>(uintptr_t(pItem->data)) : nullptr;
}

QV_TVITEM* CQV_MivoControlMyLibraryTree::FindItemByFolder(const CQV_MivoFileEntry* pFolder) const
{
    if (!pFolder)
        return nullptr;
    return FindTreeItem(m_Items, [this, pFolder](QV_TVITEM* item) { return GetFolder(item) == pFolder; });
}

QV_TVITEM* CQV_MivoControlMyLibraryTree::FindItemByPath(const CQV_Path& path) const
{
    return FindTreeItem(m_Items, [this, &path](QV_TVITEM* item) {
        CQV_MivoFileEntry* folder = GetFolder(item);
        // Folders without a path are passed over and never compared.
        return folder && !folder->m_Path.GetPathString().empty() && folder->m_Path.ComparePaths(path);
    });
}

CQV_MivoFileEntry* CQV_MivoControlMyLibraryTree::GetSelectedFolder()
{
    return GetFolder(GetSelectedItem());
}

void CQV_MivoControlMyLibraryTree::SelectFolderItem(QV_TVITEM* pItem)
{
    m_bSelectingFromCode = true;
    SelectItem(pItem);
    m_bSelectingFromCode = false;
}

void CQV_MivoControlMyLibraryTree::DeleteFolderItem(QV_TVITEM* pItem)
{
    if (!pItem)
        return;
    // The flag is a plain bool and does not nest. Calling SelectFolderItem here would clear it
    // before DeleteItem runs, so the selection is emptied directly.
    m_bSelectingFromCode = true;
    if (GetSelectedItem() == pItem)
        SelectItem(nullptr);
    DeleteItem(pItem);
    m_bSelectingFromCode = false;
}

void CQV_MivoControlMyLibraryTree::DeleteAllFolderItems()
{
    m_bSelectingFromCode = true;
    SelectItem(nullptr);
    DeleteAllItems();
    m_bSelectingFromCode = false;
}

void CQV_MivoControlMyLibraryTree::ExpandItem(QV_TVITEM* pItem)
{
    // Does nothing while the control has no implementation of this type.
    if (auto* impl = dynamic_cast<CQVNS_MivoControlMyLibraryTree_Impl*>(GetImpl()))
        impl->Expand(pItem);
}

void CQV_MivoControlMyLibraryTree::OnSelectionChanged()
{
    if (m_bSelectingFromCode || !m_OnFolderSelected)
        return;
    m_OnFolderSelected(GetSelectedFolder());
}
