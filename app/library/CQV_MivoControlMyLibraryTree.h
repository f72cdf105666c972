#pragma once
// The folder tree of a library page: one item per folder entry, with the desktop's
// folder picture; choosing an item tells the page which folder to show.

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/ui/CQV_ControlTree.h"

// At most max bytes of the text, never ending inside a UTF-8 sequence.
std::string Mivo_CutUtf8(const char* pText, size_t max);

class CQV_MivoFileEntry;
class CQV_Path;

class CQV_MivoControlMyLibraryTree : public CQV_ControlTree {
public:
    static constexpr size_t kMaxItemText = 512;

    CQV_MivoControlMyLibraryTree() = default;
    bool Attach(QV_NATIVE_VIEW view) override;

    // An item for the folder under the parent item (null: the top level), titled by
    // the folder's name.
    QV_TVITEM* InsertFolderItem(CQV_MivoFileEntry* pFolder, QV_TVITEM* pParent);
    // Replaces the item's text, cut to at most 512 bytes on a character boundary.
    bool SetFolderItemText(QV_TVITEM* pItem, const char* pText);
    QV_TVITEM* FindItemByFolder(const CQV_MivoFileEntry* pFolder) const;
    QV_TVITEM* FindItemByPath(const CQV_Path& path) const;
    CQV_MivoFileEntry* GetFolder(const QV_TVITEM* pItem) const;
    CQV_MivoFileEntry* GetSelectedFolder();
    // Selects the item (null: nothing) without telling the page.
    void SelectFolderItem(QV_TVITEM* pItem);
    // Item removal without telling the page (it chose what to show itself).
    void DeleteFolderItem(QV_TVITEM* pItem);
    void DeleteAllFolderItems();
    // Shows the item's children.
    void ExpandItem(QV_TVITEM* pItem);
    // The user chose another item: the page learns the item's folder (null for none).
    void OnSelectionChanged();

    std::function<void(CQV_MivoFileEntry*)> m_OnFolderSelected;

private:
    bool m_bSelectingFromCode = false;
};
