#pragma once
// The project page of the library window: the project folders on the left
// (favourites, the user's projects, the downloads, the recent downloads), the
// projects of the chosen folder on the right as a list or a grid. A project opens
// beside the open ones; the bar menu reaches the downloads, the account and the
// missing designs.

#include <cstdint>
#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"

class CQV_MivoLibraryHost;
class CQV_MivoMyLibraryManager_Projects;
class CQV_MivoMyLibraryView_Projects;

// The login item's text: "Logout (name)" cut to 63 bytes on a character boundary, or
// "Login" without a signed-in user.
std::string Mivo_LoginItemText(bool signedIn, const std::string& userName);

// A plain area of a pane, moved, shown and hidden with its mode.
class CQV_MivoLibraryPaneArea : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
};

// What the project pages share: the bar menu's commands and placing a project.
class CQV_MivoMyLibraryViewUI_Projects : public CQV_MivoMyLibraryViewUI {
public:
    CQV_MivoMyLibraryViewUI_Projects(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace,
                                     const char* pTitle);

    int OnBarMenuCommand(uint64_t code) override;
    // A project replaces the current one, after the save prompt.
    void PlaceEntryOnMat(CQV_MivoFileEntry* pEntry) override;

    void SetHost(CQV_MivoLibraryHost* pHost) { m_pHost = pHost; }
    CQV_MivoLibraryHost* GetHost() const { return m_pHost; }
    bool IsLoggedIn() const { return m_bLoggedIn; }

protected:
    CQV_MivoLibraryHost* m_pHost = nullptr;
    bool m_bLoggedIn = false;
};

class CQV_MivoControlMyLibraryTree_Projects : public CQV_MivoControlMyLibraryTree {};

// The folder pane with its four buttons.
class CQV_MivoMyLibraryTreeView_Projects : public CQV_MivoMyLibraryTreeView_MyLib {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryTreeView_Projects_NSViewController";

    explicit CQV_MivoMyLibraryTreeView_Projects(CQV_MivoMyLibraryView_Projects* pOwner);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    void OnFolderSelected(CQV_MivoFileEntry* pFolder) override;
    // The least form of the add-folder window: a chosen folder under the parent.
    bool AddFolder(CQV_MivoFileEntry* pParent) override;
    // Several chosen project files, each copied into the folder.
    bool AddFiles(CQV_MivoFileEntry* pFolder) override;

    CQV_ControlButton& GetAddFolderButton() { return m_AddFolderButton; }
    CQV_ControlButton& GetDeleteFolderButton() { return m_DeleteFolderButton; }
    CQV_ControlButton& GetAddFilesButton() { return m_AddFilesButton; }

private:
    CQV_MivoMyLibraryView_Projects* m_pProjectsOwner;
    CQV_ControlButton m_AddFolderButton;
    CQV_ControlButton m_DeleteFolderButton;
    CQV_ControlButton m_AddFilesButton;
    CQV_ControlButton m_ReloadButton;
};

// The project grid: a press and release on a project opens it through the pane; a
// double click does nothing of its own; no bundles.
class CQV_MivoControlMyLibraryThumbnails_Projects : public CQV_MivoControlMyLibraryThumbnails {
public:
    using CQV_MivoControlMyLibraryThumbnails::CQV_MivoControlMyLibraryThumbnails;

    bool OnLButtonDown(long x, long y, uint64_t modifiers) override;
    bool OnLButtonUp(long x, long y, uint64_t modifiers) override;
    bool OnLButtonDblClk(long, long, uint64_t) override { return false; }
};

// The projects of the shown folder, as a list or a grid, with search and size.
class CQV_MivoMyLibraryThumbView_Projects : public CQV_MivoMyLibraryThumbView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryThumbView_Projects_NSViewController";
    enum { kModeIcons = 0, kModeList = 1 };

    explicit CQV_MivoMyLibraryThumbView_Projects(CQV_MivoMyLibraryView_Projects* pOwner);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    void SetFolder(CQV_MivoFileEntry* pFolder) override;
    int64_t GetScrollPos() override { return m_Thumbnails.GetScrollPos(); }
    void ScrollTo(int64_t y) override;
    CQV_MivoControlMyLibraryThumbnails* GetThumbnails() override { return &m_Thumbnails; }
    // A project opens beside the open ones.
    void OpenEntry(CQV_MivoFileEntry* pEntry) override;
    // A copy of the object on the current page.
    void PlaceObject(CQV_MivoObject* pObject) override;
    // Shows the current folder again.
    void Refresh();
    void SetViewMode(int64_t mode, bool reload);
    int64_t GetViewMode() const { return m_nViewMode; }

    CQV_MivoControlMyLibraryThumbListView& GetList() { return m_List; }
    CQV_MivoControlMyLibraryThumbnails_Projects& GetGrid() { return m_Thumbnails; }

protected:
    void SetScale(double scale) override;

private:
    void OnListEvent(CQV_ControlListView* pList);

    CQV_MivoMyLibraryView_Projects* m_pProjectsOwner;
    CQV_ControlSegmentedView m_ViewMode;
    CQV_MivoControlMyLibraryThumbListView m_List;
    CQV_MivoControlMyLibraryThumbnails_Projects m_Thumbnails;
    CQV_MivoLibraryPaneArea m_GridScrollView;
    int64_t m_nViewMode = kModeIcons;
    bool m_bFilling = false;
};

class CQV_MivoMyLibraryView_Projects : public CQV_MivoMyLibraryViewUI_Projects {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryView_Projects_NSViewController";
    static constexpr const char* kBarMenu = "IDR_BMENU_PROJECTS";

    CQV_MivoMyLibraryView_Projects(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace,
                                   const char* pTitle);
    ~CQV_MivoMyLibraryView_Projects() override;

    bool OnInitDialog() override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return &m_TreeView; }
    CQV_MivoMyLibraryThumbView* GetThumbView() override { return &m_ThumbView; }
    CQV_MivoMyLibraryManager* GetManager() override;
    void ShowBarMenu(CQV_Control* pButton) override;
    bool Reload() override;
    bool Unload() override;
    int CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder) override;
    void OnFolderSelected(CQV_MivoFileEntry* pFolder) override;
    int AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh) override;
    int RemoveFavorite(CQV_MivoFileEntry* pEntry) override;
    int Search(const CQV_String& text) override;
    int SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String* pTitle, const CQV_String* pCategory,
                    const CQV_String* pKeywords) override;
    // A project from the store: bit 0 files it in the user's folder, else in the
    // downloads and the recent downloads.
    bool AddFile(const CQV_Path& path, uint64_t flags) override;

    void SetManager(CQV_MivoMyLibraryManager_Projects* pManager) { m_pManager = pManager; }
    // The four roots in their fixed order, each with its sub-folders.
    void FillTree();

    CQV_MivoMyLibraryTreeView_Projects& GetProjectTree() { return m_TreeView; }
    CQV_MivoMyLibraryThumbView_Projects& GetProjectThumbs() { return m_ThumbView; }
    QV_TVITEM* GetRootItem(size_t index) const { return index < 4 ? m_RootItems[index] : nullptr; }
    const std::string& GetLibraryName() const { return m_strLibraryName; }
    // The login item's text as the bar menu last showed it.
    const std::string& GetLoginItemText() const { return m_strLoginItem; }

private:
    void InsertSubFolders(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem);
    // Renews a root's item text; with rebuild, its sub-items too.
    void RefreshRootItem(CQV_MivoFileEntry* pRoot, bool rebuild);

    CQV_MivoMyLibraryTreeView_Projects m_TreeView;
    CQV_MivoMyLibraryThumbView_Projects m_ThumbView;
    QV_TVITEM* m_RootItems[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string m_strLibraryName = "Projects";
    std::string m_strLoginItem = "Login";
    CQV_MivoMyLibraryManager_Projects* m_pManager = nullptr;  // the workspace's
};
