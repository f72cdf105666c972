#pragma once
// The page of the My Canvas window: the mat-template folders on the left, the split
// bar, and the templates of the chosen folder on the right as a grid or a list with
// search, size slider and info line. It is a library page like the library window's
// pages, so the panes and the split bar are those of the library window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoFileEntryDatabase;
class CQV_MivoMyCanvasThumbView;
class CQV_MivoMyCanvasUI;
class CQV_MivoMyCanvasView_MyLibrary;
class CQV_MivoMyLibraryManager_Canvas;

// The split bar and its view are the library window's; the page is the owner.
using CQV_MivoControlMyCanvasSplitBar = CQV_MivoControlMyLibrarySplitBar;
class CQV_MivoMyCanvasSplitterView : public CQV_MivoMyLibrarySplitterView {
public:
    using CQV_MivoMyLibrarySplitterView::CQV_MivoMyLibrarySplitterView;
};

// The base of the My Canvas page: its bar menu and entry menus, the split handling.
class CQV_MivoMyCanvasViewUI : public CQV_MivoMyLibraryViewUI {
public:
    // The thumbnail pane starts this far right of the tree pane.
    static constexpr int64_t kCanvasSplitGap = 4;
    static constexpr int64_t kCanvasTreeWidth = 167;

    CQV_MivoMyCanvasViewUI(CQV_MivoMyCanvasUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);

    // Hands a non-null entry to the window as its template; the base does nothing.
    virtual void OpenMatTemplate(CQV_MivoFileEntry*) {}
    // Moves only the anchored controls: the panes follow the split position.
    int OnSize(int64_t width, int64_t height) override;
    // The tree pane grows by dx and takes the page height; the bar follows it and the
    // thumbnail pane starts 4 pixels after it, as wide as the window allows.
    void SetSplitPosition(int64_t dx) override;
    CQV_MivoMyLibraryThumbView* GetThumbView() override { return nullptr; }
    virtual CQV_MivoMyCanvasThumbView* GetCanvasThumbView() { return nullptr; }
    CQV_MivoMyCanvasUI* GetWindow() const { return m_pWindow; }
    CQV_Menu& GetItemMenu() { return m_ItemMenu; }
    CQV_Menu& GetFavoritesMenu() { return m_FavoritesMenu; }

protected:
    // Shared by the library pages built on this one: the bar menu with its login item
    // under the button, a copy of a file into a folder that never overwrites, and a
    // folder's sub-folders under its tree row (those of the installed library not).
    void ShowLoginBarMenu(CQV_Control* pButton, const std::string& user);
    int CopyIntoFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder, CQV_MivoMyLibraryManager* pManager);
    void InsertSubFolderItems(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem);

    CQV_MivoMyCanvasUI* m_pWindow;
};

class CQV_MivoMyCanvasViewUI_MyLibrary : public CQV_MivoMyCanvasViewUI {
public:
    CQV_MivoMyCanvasViewUI_MyLibrary(CQV_MivoMyCanvasUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace,
                                     const char* pTitle);
    // The index knows no type for the template bit, so nothing is found: false.
    virtual bool GetMatFileIds(std::vector<long>& ids);
    virtual CQV_MivoFileEntry* FindEntryByTitle(const CQV_String& title, const CQV_String* pFileName);
    virtual CQV_MivoFileEntry* FindEntryByPath(const CQV_Path& path);
    virtual void SelectFolder(CQV_MivoFileEntry* pEntry) = 0;
    virtual void SelectMatLibraryFolder() = 0;

protected:
    CQV_MivoFileEntryDatabase* m_pIndex = nullptr;  // the mat manager's
    std::string m_strLibraryName = "Mats";
};

// The tree pane of the page: add folder (a folder the user chooses), delete folder,
// add files, reload; buttons enabled by the kind of the folder chosen.
class CQV_MivoMyCanvasTreeView : public CQV_MivoMyLibraryTreeView_MyLib {
public:
    using CQV_MivoMyLibraryTreeView_MyLib::CQV_MivoMyLibraryTreeView_MyLib;
    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnFolderSelected(CQV_MivoFileEntry* pFolder) override;
    void SelectEntry(CQV_MivoFileEntry* pEntry);
    // Add folder, delete folder, add files, in that order.
    bool IsButtonEnabled(int which);

protected:
    CQV_ControlButton m_Buttons[4];  // 'bFad', 'bFdl', 'bAdd', 'bRel'
};
class CQV_MivoMyCanvasTreeView_MyCanvas : public CQV_MivoMyCanvasTreeView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyCanvasTreeView_MyLib_NSViewController";
    using CQV_MivoMyCanvasTreeView::CQV_MivoMyCanvasTreeView;
};

// The base of the thumbnail pane: info text, search box and button, size slider.
class CQV_MivoMyCanvasThumbView : public CQV_Dialog {
public:
    explicit CQV_MivoMyCanvasThumbView(CQV_MivoMyCanvasViewUI* pOwner) : m_pOwner(pOwner) {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    virtual void ShowEntryInfo(CQV_MivoFileEntry* pEntry);
    virtual int64_t GetScrollPos() { return 0; }
    virtual void ScrollTo(int64_t) {}
    virtual void SetFolder(CQV_MivoFileEntry* pFolder) { m_pFolder = pFolder; }
    virtual CQV_MivoControlMyCanvasThumbnails* GetThumbnails() = 0;
    virtual void OpenEntry(CQV_MivoFileEntry*) {}
    virtual void RunSearch();
    CQV_MivoFileEntry* GetFolder() const { return m_pFolder; }
    CQV_MivoMyCanvasViewUI* GetOwner() const { return m_pOwner; }
    CQV_ControlStaticText& GetInfo() { return m_Info; }
    CQV_ControlEditBox& GetSearchBox() { return m_Search; }

protected:
    CQV_MivoMyCanvasViewUI* m_pOwner;
    CQV_MivoFileEntry* m_pFolder = nullptr;  // not owned
    CQV_ControlStaticText m_Info;
    CQV_ControlEditBox m_Search;
    CQV_ControlButton m_SearchButton;
    CQV_ControlSlider m_Size;
};

class CQV_MivoMyCanvasThumbView_MyCanvas : public CQV_MivoMyCanvasThumbView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyCanvasThumbView_MyLib_NSViewController";
    explicit CQV_MivoMyCanvasThumbView_MyCanvas(CQV_MivoMyCanvasViewUI* pOwner);
    ~CQV_MivoMyCanvasThumbView_MyCanvas() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    int64_t GetScrollPos() override;
    void ScrollTo(int64_t y) override;
    void SetFolder(CQV_MivoFileEntry* pFolder) override;
    CQV_MivoControlMyCanvasThumbnails* GetThumbnails() override { return m_pThumbnails.get(); }
    // Shows the entry's title and hands it to the window as its template.
    void OpenEntry(CQV_MivoFileEntry* pEntry) override;
    // 0 icons, 1 list; the folder shown goes to the one now visible.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_nViewMode; }
    CQV_MivoControlMyCanvasThumbListView& GetList() { return *m_pList; }
    // The grid's hover handling again at the last mouse position inside it.
    void RefreshHover();

protected:
    // A pane of another library's grid and list, owned from then on.
    CQV_MivoMyCanvasThumbView_MyCanvas(CQV_MivoMyCanvasViewUI* pOwner,
                                       std::unique_ptr<CQV_MivoControlMyCanvasThumbnails> pGrid,
                                       std::unique_ptr<CQV_MivoControlMyCanvasThumbListView> pList);

private:
    CQV_ControlButton m_IconsButton, m_ListButton;
    std::unique_ptr<CQV_MivoControlMyCanvasThumbListView> m_pList;
    std::unique_ptr<CQV_MivoControlMyCanvasThumbnails> m_pThumbnails;
    int m_nViewMode = 0;
};

class CQV_MivoMyCanvasView_MyLibrary : public CQV_MivoMyCanvasViewUI_MyLibrary {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyCanvasView_MyLib_NSViewController";
    static constexpr const char* kBarMenu = "IDR_BMENU_MY_PATTERNS";

    CQV_MivoMyCanvasView_MyLibrary(CQV_MivoMyCanvasUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);
    ~CQV_MivoMyCanvasView_MyLibrary() override;

    void SetManager(CQV_MivoMyLibraryManager_Canvas* pManager);
    CQV_MivoMyLibraryManager* GetManager() override;
    bool OnInitDialog() override;
    void OpenMatTemplate(CQV_MivoFileEntry* pEntry) override;
    void ShowBarMenu(CQV_Control* pButton) override;
    // 'mLIm' opens the pattern import window over the My Canvas window. The login item
    // stays disabled: this system has no sign-in window yet.
    int OnBarMenuCommand(uint64_t code) override;
    bool Unload() override;
    void OnFolderSelected(CQV_MivoFileEntry* pEntry) override;
    bool Reload() override;
    int CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder) override;
    int AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh) override;
    int RemoveFavorite(CQV_MivoFileEntry* pEntry) override;
    int Search(const CQV_String& text) override;
    int SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String*, const CQV_String*, const CQV_String*) override;
    void SelectFolder(CQV_MivoFileEntry* pEntry) override;
    void SelectMatLibraryFolder() override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return &m_TreeView; }
    CQV_MivoMyCanvasThumbView* GetCanvasThumbView() override { return &m_ThumbView; }
    CQV_MivoMyCanvasTreeView_MyCanvas& GetCanvasTree() { return m_TreeView; }
    CQV_Menu* GetBarMenu() const { return m_pBarMenu; }
    // What the login item reads; set by the workspace's account (empty: logged out).
    std::function<std::string()> m_AccountUser;
    // Runs the pattern import window; false when it could not be shown.
    std::function<bool()> m_ImportPatterns;

private:
    void FillTree();
    // The favourites row shows the folder's name and how many templates it holds.
    void RenewFavoritesItem();
    void InsertSubFolders(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem);

    CQV_MivoMyCanvasTreeView_MyCanvas m_TreeView;
    CQV_MivoMyCanvasThumbView_MyCanvas m_ThumbView;
    std::vector<QV_TVITEM*> m_RootItems;
    CQV_MivoMyLibraryManager_Canvas* m_pManager = nullptr;  // the workspace's
};
