#pragma once
// The base of every page of the library window: the tree pane on the left, the
// split bar, the thumbnail pane filling the rest; the bar menu the window's menu
// button opens; the folder shown and the selection its grid shares.

#include <cstdint>
#include <vector>

#include "app/library/CQV_MivoMyLibrarySplitterView.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_Control;
class CQV_MivoFileEntry;
class CQV_MivoFileEntrySelection;
class CQV_MivoMyLibraryDialog;
class CQV_MivoMyLibraryManager;
class CQV_MivoMyLibraryThumbView;
class CQV_MivoMyLibraryTreeView;
class CQV_MivoObject;
class CQV_MivoWorkspaceHost;

class CQV_MivoMyLibraryViewUI : public CQV_Dialog {
public:
    // The thumbnail pane starts this far right of the tree pane: the bar's room.
    static constexpr int64_t kSplitGap = 7;
    static constexpr int64_t kTreeWidth = 212;

    CQV_MivoMyLibraryViewUI(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);
    ~CQV_MivoMyLibraryViewUI() override;

    bool SetController(QV_NATIVE_CONTROLLER) override { return true; }
    bool OnInitDialog() override { return true; }
    // The tree pane takes the height less the top offset, the thumbnail pane the rest
    // of the width beside the bar; both at least 10.
    int OnSize(int64_t width, int64_t height) override;

    virtual int64_t GetViewKind() { return m_nViewKind; }
    virtual const CQV_String* GetTitle() { return &m_strTitle; }
    virtual int Hook3() { return 0; }
    virtual void AddObjectToMat(CQV_MivoObject*) {}
    virtual void PlaceEntryOnMat(CQV_MivoFileEntry*) {}
    virtual int Hook6() { return 0; }
    virtual CQV_MivoMyLibraryTreeView* GetTreeView() = 0;
    virtual CQV_MivoMyLibraryThumbView* GetThumbView() = 0;
    // Moves the border between the panes by dx; no limit is applied.
    virtual void SetSplitPosition(int64_t dx);
    virtual CQV_MivoMyLibraryManager* GetManager() { return nullptr; }
    virtual CQV_Menu** GetBarMenuSlot() { return &m_pBarMenu; }
    virtual int OnBarMenuCommand(uint64_t) { return 0; }
    virtual void ShowBarMenu(CQV_Control*) {}
    virtual CQV_MivoWorkspaceHost* GetWorkspace() { return m_pWorkspace; }
    virtual const CQV_Path& GetLibraryPath() { return m_LibraryPath; }
    virtual bool Hook16() { return true; }
    virtual bool ReloadFavorites() { return true; }
    virtual bool Reload() { return true; }
    virtual bool Unload() { return true; }
    virtual int CopyFileToFolder(const CQV_Path&, CQV_MivoFileEntry*) { return 0; }
    virtual bool GetFlag() { return m_bFlag; }
    virtual void OnFolderSelected(CQV_MivoFileEntry*) {}
    virtual int AddFavorite(CQV_MivoFileEntry*, bool) { return 0; }
    virtual int RemoveFavorite(CQV_MivoFileEntry*) { return 0; }
    virtual int Search(const CQV_String&) { return 0; }
    virtual int SetFileInfo(CQV_MivoFileEntry*, const CQV_String*, const CQV_String*, const CQV_String*) { return 0; }
    virtual CQV_MivoFileEntrySelection* GetSelection() { return m_pSelection; }
    virtual int GetUpdateFlag() { return m_nUpdateFlag; }
    virtual void SetUpdateFlag(int value) { m_nUpdateFlag = value; }
    virtual bool AddFile(const CQV_Path&, uint64_t) { return true; }
    virtual bool RefreshDownloads() { return true; }
    virtual void Hook32() {}
    virtual void Hook33() {}
    virtual bool Hook34() { return true; }
    virtual int Hook35() { return 0; }
    // The folder entries from the root folder down to the file's folder, made as
    // plain folders where missing; the deepest, or null when the path is not below
    // the root.
    virtual CQV_MivoFileEntry* MakeFolderPath(const CQV_Path& path, CQV_MivoFileEntry* pRoot);

    CQV_MivoMyLibraryDialog* GetDialog() const { return m_pDialog; }
    CQV_MivoFileEntry* GetLastFolder() const { return m_pLastFolder; }
    void ForgetLastFolder(const CQV_MivoFileEntry* pFolder)
    {
        if (m_pLastFolder == pFolder)
            m_pLastFolder = nullptr;
    }
    CQV_MivoMyLibrarySplitterView& GetSplitter() { return m_Splitter; }
    // The context menus of the page's thumbnails: of any folder, and of the favourites.
    CQV_Menu& GetItemMenu() { return m_ItemMenu; }
    CQV_Menu& GetFavoritesMenu() { return m_FavoritesMenu; }

    // A choice from the bar menu goes through the window, as the window's own commands do.
    void OnBarMenuChoice(unsigned long code);

protected:
    // Pops the bar menu up below the button's bottom-left corner.
    void PopUpBarMenu(CQV_Control* pButton);
    // Places a pane at the rectangle and lets it lay out at that size.
    static void PlacePane(CQV_Dialog* pPane, const QV_RECT& rect);
    // Makes the tree pane (treeWidth wide, the page's height), the split bar beside it
    // and the thumbnail pane filling the rest, each from its layout.
    void CreatePanes(const char* pTreeController, int64_t treeId, const char* pThumbController, int64_t thumbId,
                     int64_t treeWidth);
    // The file's entry in its folder below the root: found there, or made by the
    // manager and filed (the folders made where missing). Null when the path is not
    // below the root or the manager makes no entry of the file; the folder goes to
    // ppFolder when given.
    CQV_MivoFileEntry* FindOrFileEntry(const CQV_Path& path, CQV_MivoFileEntry* pRoot,
                                       CQV_MivoMyLibraryManager* pManager, CQV_MivoFileEntry** ppFolder = nullptr);

    CQV_Menu m_ItemMenu;
    CQV_Menu m_FavoritesMenu;
    CQV_MivoFileEntry* m_pLastFolder = nullptr;
    bool m_bFlag = false;
    CQV_MivoMyLibrarySplitterView m_Splitter;
    CQV_MivoMyLibraryTreeView* m_pTreeView = nullptr;
    CQV_MivoMyLibraryThumbView* m_pThumbView = nullptr;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    int m_nUpdateFlag = 1;
    int m_nViewKind = 0;
    int64_t m_nTopOffset = 0;
    CQV_Menu* m_pBarMenu = nullptr;
    CQV_MivoFileEntrySelection* m_pSelection = nullptr;
    CQV_MivoMyLibraryDialog* m_pDialog;
    CQV_Path m_LibraryPath;
    CQV_String m_strTitle;
    QV_RECT m_rcInit;
};
