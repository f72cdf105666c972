#pragma once
// What the thumbnail grid and the list form of a library page share: the page they
// belong to, the folder they show, the design whose bundle panel is open and the entry
// the context menu acts on.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoFileEntry;
class CQV_MivoMyLibraryViewUI;
class CQV_MivoObject;

class CQV_MivoControlMyLibraryThumbView {
public:
    explicit CQV_MivoControlMyLibraryThumbView(CQV_MivoMyLibraryViewUI* pOwner) : m_pOwner(pOwner) {}
    CQV_MivoControlMyLibraryThumbView(const CQV_MivoControlMyLibraryThumbView&) = delete;
    CQV_MivoControlMyLibraryThumbView& operator=(const CQV_MivoControlMyLibraryThumbView&) = delete;
    virtual ~CQV_MivoControlMyLibraryThumbView() = default;

    virtual bool Init() { return true; }
    // The native view menus pop up over.
    virtual QV_NATIVE_VIEW GetMenuView() { return nullptr; }
    virtual bool SetFolder(CQV_MivoFileEntry* pFolder)
    {
        m_pFolder = pFolder;
        return true;
    }
    virtual void Refresh() {}
    // The folder's file at index; null for a negative index, no folder or past the end.
    virtual CQV_MivoFileEntry* GetEntry(long index);
    // The document object of one design of a design entry holding a package, read
    // through a private copy of the package; null otherwise. The caller owns it.
    virtual CQV_MivoObject* GetPartObject(CQV_MivoFileEntry* pBundle, long index, int flag);
    // Runs a context-menu command on m_pMenuEntry; false when the command is not run.
    virtual bool OnMenuCommand(uint64_t code);
    // Pops the entry's context menu up at (x, y); false (no menu) without an entry or
    // while the page has no menu for it.
    virtual bool ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t x, int64_t y, void* pEvent);

    CQV_MivoMyLibraryViewUI* GetOwner() const { return m_pOwner; }
    CQV_MivoFileEntry* GetFolder() const { return m_pFolder; }
    CQV_MivoFileEntry* GetMenuEntry() const { return m_pMenuEntry; }
    long GetMode() const { return m_nMode; }

protected:
    CQV_MivoMyLibraryViewUI* m_pOwner;
    CQV_MivoFileEntry* m_pFolder = nullptr;      // the page's tree owns it
    CQV_MivoFileEntry* m_pBundle = nullptr;      // design whose designs the panel shows
    long m_nBundleIndex = -1;
    CQV_MivoFileEntry* m_pMenuEntry = nullptr;
    // 0 files of a folder, 1 with an open bundle panel, 2 and 3 the panel opening or
    // closing, 4 while a folder is being set.
    long m_nMode = 0;
};
