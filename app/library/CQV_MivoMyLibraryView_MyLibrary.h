#pragma once
// The library window's design page with its folder tree, split bar and thumbnail pane.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/library/CQV_MivoMyLibraryTagsDialog.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"

class CQV_MivoMyLibraryManager_MyLibrary;

// What the design page shares with the other design views.
class CQV_MivoMyLibraryViewUI_MyLibrary : public CQV_MivoMyLibraryViewUI {
public:
    using CQV_MivoMyLibraryViewUI::CQV_MivoMyLibraryViewUI;
    virtual bool GetDesignFileIds(std::vector<long>& ids);
};

class CQV_MivoMyLibraryView_MyLibrary : public CQV_MivoMyLibraryViewUI_MyLibrary, public CQV_MivoTagsDialogView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryView_MyLib_NSViewController";
    static constexpr const char* kBarMenu = "IDR_BMENU_MY_LIBRARY";

    CQV_MivoMyLibraryView_MyLibrary(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace,
                                    const char* pTitle);
    ~CQV_MivoMyLibraryView_MyLibrary() override;

    bool OnInitDialog() override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return &m_TreePane; }
    CQV_MivoMyLibraryThumbView* GetThumbView() override { return &m_ThumbPane; }
    CQV_MivoMyLibraryManager* GetManager() override;
    void ShowBarMenu(CQV_Control* pButton) override;
    int OnBarMenuCommand(uint64_t code) override;
    bool AddFile(const CQV_Path& path, uint64_t flags) override;
    bool RefreshDownloads() override;
    bool Reload() override;
    bool ReloadFavorites() override;
    bool Unload() override;
    void OnFolderSelected(CQV_MivoFileEntry* pFolder) override;
    int AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh) override;
    int RemoveFavorite(CQV_MivoFileEntry* pEntry) override;
    int Search(const CQV_String& text) override;
    int SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String* pTitle, const CQV_String* pCategory,
                    const CQV_String* pKeywords) override;

    // The tags window updates the design index's row of the entry it rewrote.
    CQV_MivoFileEntryDatabase* GetTagsFileIndex() override;

    // The page follows the manager's tree: entries of files changed on the disk are drawn again.
    void SetManager(CQV_MivoMyLibraryManager_MyLibrary* pManager);
    // Bar-menu commands the workspace runs (downloads, import, account, missing designs).
    std::function<bool(uint64_t)> m_WorkspaceCommand;
    // Puts a design or drawing on the mat (the workspace's).
    std::function<bool(CQV_MivoFileEntry*)> m_PlaceEntry;
    void PlaceEntryOnMat(CQV_MivoFileEntry* pEntry) override;
    // A ready design (one of a bundle's): a copy goes to the mat's placement point.
    void AddObjectToMat(CQV_MivoObject* pObject) override;
    int64_t m_nAddedFiles = 0;

    // The tree shows the manager's folders as they are now.
    void FillTree();

    // The info line under a search's results: how many, and whether the library is
    // still being indexed (so that more may be found by searching again); indexedSince:
    // the indexing running when they were made has ended.
    void ShowSearchInfo(bool indexedSince = false);

private:
    // refresh: the library is looked over for files changed outside the program (unless
    // an indexing runs already); when that finds changes the search is made again.
    int RunSearch(const CQV_String& text, bool refresh);
    // Reads the shown folder's files on a worker; bundles found get their rows.
    void ReadShownFolder(CQV_MivoFileEntry* pFolder);
    // The bundles under the folder whose files are gone lose their rows and entries.
    void DropGoneBundles(CQV_MivoFileEntry* pFolder);
    // The same for one chosen bundle, once the tree has finished choosing it.
    void DropGoneBundleLater(CQV_MivoFileEntry* pBundle);

    CQV_MivoMyLibraryTreeView_MyLib m_TreePane;
    CQV_MivoMyLibraryThumbView_MyLibrary m_ThumbPane;
    CQV_MivoMyLibraryManager_MyLibrary* m_pManager = nullptr;  // the workspace's
    bool m_bRefreshing = false;  // the indexing running was started by a search, to look the library over
    std::shared_ptr<char> m_pAlive = std::make_shared<char>();  // its weak copies tell posted work the page is gone
};
