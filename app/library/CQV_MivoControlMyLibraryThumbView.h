#pragma once
// What the thumbnail grid and the list form of a library page share: the folder they
// show, the entry the context menu acts on, and the menu's commands (rename, put in
// the Trash, show in the file manager, move, favourites, tags, instructions).

#include <cstdint>
#include <string>

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoFileEntry;
class CQV_MivoMyLibraryViewUI;
class CQV_MivoObject;

// The file's new path when it is renamed to the typed name, keeping its extension;
// empty when the name is no safe file name.
std::string Mivo_RenamedFilePath(const std::string& path, const std::string& typedName);
// Moves a file to a path where nothing is yet; false (and nothing changed) when
// something is there or the move failed.
bool Mivo_MoveFileNoReplace(const std::string& from, const std::string& to);

class CQV_MivoControlMyLibraryThumbView {
public:
    explicit CQV_MivoControlMyLibraryThumbView(CQV_MivoMyLibraryViewUI* pOwner) : m_pOwner(pOwner) {}
    CQV_MivoControlMyLibraryThumbView(const CQV_MivoControlMyLibraryThumbView&) = delete;
    CQV_MivoControlMyLibraryThumbView& operator=(const CQV_MivoControlMyLibraryThumbView&) = delete;
    virtual ~CQV_MivoControlMyLibraryThumbView() = default;

    virtual bool Init() { return true; }
    // The view the context menu pops up over.
    virtual QV_NATIVE_VIEW GetMenuView() = 0;
    virtual bool SetFolder(CQV_MivoFileEntry* pFolder)
    {
        m_pFolder = pFolder;
        return true;
    }
    // The folder's file at the index; null for a negative index, no folder or past the end.
    virtual void Refresh() {}
    virtual CQV_MivoFileEntry* GetEntry(long index);
    // The document object of one design packed in a design entry; null otherwise.
    virtual CQV_MivoObject* GetPartObject(CQV_MivoFileEntry* pBundle, long index, int flag);
    // Runs a context-menu command on the entry the menu was opened for.
    virtual int OnMenuCommand(uint64_t code);
    virtual bool RenameEntry(CQV_MivoFileEntry* pEntry);
    virtual bool DeleteEntry(CQV_MivoFileEntry* pEntry);
    virtual bool RevealEntry(CQV_MivoFileEntry* pEntry);
    virtual bool MoveEntry(CQV_MivoFileEntry* pEntry);
    virtual bool AddFavorite(CQV_MivoFileEntry* pEntry);
    virtual bool RemoveFavorite(CQV_MivoFileEntry* pEntry);
    virtual bool EditTags(CQV_MivoFileEntry* pEntry);
    virtual bool ShowInstructions(CQV_MivoFileEntry* pEntry);
    // Pops up the entry's menu at (x, y) over GetMenuView; nothing for no entry.
    virtual bool ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t x, int64_t y, void* pEvent);

    CQV_MivoFileEntry* GetFolder() const { return m_pFolder; }
    CQV_MivoFileEntry* GetMenuEntry() const { return m_pMenuEntry; }
    void SetMenuEntry(CQV_MivoFileEntry* pEntry) { m_pMenuEntry = pEntry; }
    CQV_MivoMyLibraryViewUI* GetOwner() const { return m_pOwner; }
    // 0 files of a folder, 1 with an open bundle panel, 2 and 3 the panel opening or
    // closing, 4 while a folder is being set.
    long GetMode() const { return m_nMode; }

protected:
    void OnMenuChoice(unsigned long code) { OnMenuCommand(code); }
    // The folder's files are read again and shown (after a file changed place or name).
    void ShowFolderAgain();
    // The file index forgets the entry's row (before its path changes or it goes).
    void ForgetIndexRow(CQV_MivoFileEntry* pEntry);
    // The file went to the path: the entry and the index follow, the folder is shown again.
    void TakeNewPath(CQV_MivoFileEntry* pEntry, const std::string& path);

    CQV_MivoMyLibraryViewUI* m_pOwner;
    CQV_MivoFileEntry* m_pFolder = nullptr;
    CQV_MivoFileEntry* m_pBundle = nullptr;
    long m_nBundleIndex = -1;
    CQV_MivoFileEntry* m_pMenuEntry = nullptr;
    long m_nMode = 0;
};
