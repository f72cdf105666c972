#pragma once
// The two pages of the My Patterns window: the pattern library (pattern packages in
// the pattern manager's folders, a tree beside a grid or list) and the image patterns
// (picture files used as patterns). They are library pages like the My Canvas page,
// so the panes, the split bar and the grid are that page's; choosing a cell or a row
// hands the entry to the window.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/library/CQV_MivoControlMyPatternsThumbnails.h"
#include "app/library/CQV_MivoControlMyLibraryTabs.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyCanvasDialog.h"
#include "app/library/CQV_MivoMyCanvasViews.h"
#include "app/library/CQV_MivoMyLibraryUI.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "toolkit/ui/CQV_ControlTab.h"

class CQV_MivoFileEntryFolder;
class CQV_MivoLibraryHost;
class CQV_MivoMyLibraryManager_Patterns;
class CQV_MivoMyPatternsViewUI;
class CQV_MivoMyPatternsView_Image;
class CQV_MivoMyPatternsView_MyLibrary;
class CQV_MivoPatternFill;

// The window's logic half that the pages talk to: its pages in tab order, the page
// shown and the entry chosen.
class CQV_MivoMyPatternsUI : public CQV_MivoMyCanvasUI {
public:
    explicit CQV_MivoMyPatternsUI(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoMyPatternsUI() override;

    // A non-null entry becomes the chosen pattern.
    virtual void SetSelectedEntry(CQV_MivoFileEntry* pEntry) = 0;
    // False outside 0 .. pages - 1; true at once for the page shown.
    virtual bool SelectView(int64_t index) = 0;
    void OnTemplateChosen(CQV_MivoFileEntry* pEntry) override
    {
        if (pEntry)
            SetSelectedEntry(pEntry);
    }
    std::vector<CQV_MivoMyLibraryViewUI*>* GetViews() { return &m_Views; }
    CQV_MivoMyLibraryViewUI* GetCurrentView() const { return m_pCurView; }
    CQV_MivoMyPatternsView_MyLibrary* GetLibraryView() const { return m_pLibraryView.get(); }
    CQV_MivoMyPatternsView_Image* GetImageView() const { return m_pImageView.get(); }
    CQV_MivoFileEntry* GetChosenEntry() const { return m_pTemplate; }
    // The pattern library the first page shows; before the window loads.
    void SetManager(CQV_MivoMyLibraryManager_Patterns* pManager) { m_pManager = pManager; }
    // The workspace's side of the pages (sign-in, pattern packages); before the window
    // loads. Without one the pages say what they cannot do.
    void SetLibraryHost(CQV_MivoLibraryHost* pHost) { m_pHost = pHost; }
    CQV_MivoLibraryHost* GetLibraryHost() const { return m_pHost; }
    // Reloads every page; the pattern library's login item runs it after a logout.
    virtual bool ReloadAll() = 0;
    // The tree copied these pictures into a library folder; the image page may show them.
    virtual void OnPicturesCopied(const std::vector<CQV_Path>& copies) { (void)copies; }

protected:
    // Makes both pages, pattern library first; their native views come later.
    void CreateViews(const char* pLibraryTitle, const char* pImageTitle);

    CQV_MivoMyLibraryManager_Patterns* m_pManager = nullptr;  // the workspace's
    CQV_MivoLibraryHost* m_pHost = nullptr;                   // the workspace's
    std::unique_ptr<CQV_MivoMyPatternsView_MyLibrary> m_pLibraryView;
    std::unique_ptr<CQV_MivoMyPatternsView_Image> m_pImageView;
    std::vector<CQV_MivoMyLibraryViewUI*> m_Views;
    CQV_MivoMyLibraryViewUI* m_pCurView = nullptr;
};

// What the tab strip asks of a window, answered by the patterns window.
class QV_MivoPatternTabsHost : public CQV_MivoMyLibraryUI {
public:
    explicit QV_MivoPatternTabsHost(CQV_MivoMyPatternsUI* pWindow) : CQV_MivoMyLibraryUI(nullptr), m_pWindow(pWindow) {}
    std::vector<CQV_MivoMyLibraryViewUI*>* GetViews() override { return m_pWindow->GetViews(); }
    CQV_MivoMyLibraryViewUI* GetCurrentView() override { return m_pWindow->GetCurrentView(); }
    bool SelectView(int64_t index) override { return m_pWindow->SelectView(index); }

private:
    CQV_MivoMyPatternsUI* m_pWindow;
};

// The tab strip over the pages, drawn as the library window's.
class CQV_MivoControlMyPatternsTabs : private QV_MivoPatternTabsHost, public CQV_MivoControlMyLibraryTabs {
public:
    explicit CQV_MivoControlMyPatternsTabs(CQV_MivoMyPatternsUI* pWindow)
        : QV_MivoPatternTabsHost(pWindow), CQV_MivoControlMyLibraryTabs(this)
    {
    }
};

// The base of both pages.
class CQV_MivoMyPatternsViewUI : public CQV_MivoMyCanvasViewUI {
public:
    CQV_MivoMyPatternsViewUI(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);
    void OpenMatTemplate(CQV_MivoFileEntry* pEntry) override { OnEntryChosen(pEntry); }
    // A non-null entry becomes the window's chosen pattern.
    virtual void OnEntryChosen(CQV_MivoFileEntry* pEntry);
    // The image page makes a picture entry of the fill's picture; null here.
    virtual CQV_MivoFileEntry* ImportFillImage(const CQV_MivoPatternFill&) { return nullptr; }
    // The grid's hover handling again at the last mouse position inside it.
    virtual void RefreshHover();
    CQV_MivoMyPatternsUI* GetPatternsWindow() const { return m_pPatternsWindow; }
    CQV_MivoLibraryHost* GetLibraryHost() const;

protected:
    CQV_MivoMyPatternsUI* m_pPatternsWindow;
};

// The base of the pattern tree panes: the My Canvas page's tree pane, its buttons
// enabled by the kind of the folder chosen.
class CQV_MivoMyPatternsTreeView : public CQV_MivoMyCanvasTreeView {
public:
    using CQV_MivoMyCanvasTreeView::CQV_MivoMyCanvasTreeView;
};

class CQV_MivoMyPatternsTreeView_MyPatterns : public CQV_MivoMyPatternsTreeView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsTreeView_MyLib_NSViewController";
    template <typename Owner>
    explicit CQV_MivoMyPatternsTreeView_MyPatterns(Owner* pOwner)
        : CQV_MivoMyPatternsTreeView(pOwner, std::make_unique<CQV_MivoControlMyPatternsTree_MyPatterns>())
    {
        QV_InstallMyPatternsTreeView(this);
    }
    // Pictures the user picks become one pattern package each in the chosen folder
    // (through the workspace, as the pattern import window writes them), and the
    // pictures are copied beside them; what could not be added is told in words.
    bool AddFiles(CQV_MivoFileEntry* pFolder) override;
};

// The base of both pages' thumbnail panes: info line, search, size slider, the view
// switch between the list and the page's grid.
class CQV_MivoMyPatternsThumbView : public CQV_MivoMyCanvasThumbView_MyCanvas {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsThumbView_MyLib_NSViewController";
    enum { kDisplayGrid = 0, kDisplayList = 1 };
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // 1 the list, 0 the grid; with refresh the folder shown goes to the one now visible.
    void SetDisplayMode(int mode, bool refresh);
    // The info text shows the entry's title (empty for none), then the entry becomes
    // the window's chosen pattern.
    void ChooseEntry(CQV_MivoFileEntry* pEntry);
    // A grid press or a list pick.
    void OpenEntry(CQV_MivoFileEntry* pEntry) override { ChooseEntry(pEntry); }
    CQV_ControlSegmentedView& GetViewSwitch() { return m_ViewSwitch; }

protected:
    CQV_MivoMyPatternsThumbView(CQV_MivoMyPatternsViewUI* pOwner, std::unique_ptr<CQV_MivoControlMyCanvasThumbnails> pGrid);

private:
    CQV_ControlSegmentedView m_ViewSwitch;  // segment 0 the list, 1 the grid
};

// The pattern library page's pane.
class CQV_MivoMyPatternsThumbView_MyPatterns : public CQV_MivoMyPatternsThumbView {
public:
    explicit CQV_MivoMyPatternsThumbView_MyPatterns(CQV_MivoMyPatternsViewUI* pOwner);
};

// The image page's pane, whose grid view passes on no drag.
class CQV_MivoMyPatternsThumbView_Image : public CQV_MivoMyPatternsThumbView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsThumbView_Image_NSViewController";
    explicit CQV_MivoMyPatternsThumbView_Image(CQV_MivoMyPatternsViewUI* pOwner);
};

class CQV_MivoMyPatternsViewUI_MyLibrary : public CQV_MivoMyPatternsViewUI {
public:
    using CQV_MivoMyPatternsViewUI::CQV_MivoMyPatternsViewUI;
    virtual bool AddDownloadedPattern(const CQV_Path& path) = 0;
    virtual bool RebuildTestFolder() = 0;
    virtual bool GetPatternFileIds(std::vector<long>& ids) = 0;
    virtual CQV_MivoFileEntry* FindEntryByPath(const CQV_Path& path) = 0;
    virtual void SelectFolder(CQV_MivoFileEntry* pFolder) = 0;
    virtual void SelectLibraryFolder() = 0;
};

class CQV_MivoMyPatternsView_MyLibrary : public CQV_MivoMyPatternsViewUI_MyLibrary {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsView_MyLib_NSViewController";
    static constexpr const char* kBarMenu = "IDR_BMENU_MY_PATTERNS";
    static constexpr int64_t kTreeWidth = 240;

    CQV_MivoMyPatternsView_MyLibrary(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace,
                                     const char* pTitle);
    ~CQV_MivoMyPatternsView_MyLibrary() override;

    void SetManager(CQV_MivoMyLibraryManager_Patterns* pManager) { m_pManager = pManager; }
    CQV_MivoMyLibraryManager* GetManager() override;
    bool OnInitDialog() override;
    void ShowBarMenu(CQV_Control* pButton) override;
    // 'mLgI' logs out (then every page reloads) or asks the workspace to log in;
    // 'mLIm' runs the pattern import window.
    int OnBarMenuCommand(uint64_t code) override;
    bool Unload() override;
    bool Reload() override;
    void OnFolderSelected(CQV_MivoFileEntry* pFolder) override;
    int CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder) override;
    int AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh) override;
    int RemoveFavorite(CQV_MivoFileEntry* pEntry) override;
    int Search(const CQV_String& text) override;
    bool AddDownloadedPattern(const CQV_Path& path) override;
    bool AddRecentDownload(CQV_MivoFileEntry* pEntry, bool refresh);
    bool RebuildTestFolder() override;
    bool GetPatternFileIds(std::vector<long>& ids) override;
    CQV_MivoFileEntry* FindEntryByPath(const CQV_Path& path) override;
    void SelectFolder(CQV_MivoFileEntry* pFolder) override;
    void SelectLibraryFolder() override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return &m_TreeView; }
    CQV_MivoMyCanvasThumbView* GetCanvasThumbView() override { return &m_ThumbView; }
    CQV_MivoMyPatternsTreeView_MyPatterns& GetPatternTree() { return m_TreeView; }
    CQV_MivoMyPatternsThumbView_MyPatterns& GetPatternThumbs() { return m_ThumbView; }
    void RefreshHover() override { m_ThumbView.RefreshHover(); }
    // The folder's row: its name, and "name (n)" while it holds n files.
    void RenewItemText(CQV_MivoFileEntry* pFolder);
    // What the login item read when the bar menu last opened.
    const std::string& GetLoginItemText() const { return m_strLoginItem; }
    bool IsLoggedIn() const { return m_bLoggedIn; }

private:
    void BuildTree();

    CQV_MivoMyPatternsTreeView_MyPatterns m_TreeView;
    CQV_MivoMyPatternsThumbView_MyPatterns m_ThumbView;
    std::vector<QV_TVITEM*> m_RootItems;
    QV_TVITEM* m_pTestItem = nullptr;
    CQV_MivoMyLibraryManager_Patterns* m_pManager = nullptr;  // the workspace's
    std::string m_strLoginItem = "Login";
    bool m_bLoggedIn = false;  // as the bar menu last showed it
};

class CQV_MivoMyPatternsViewUI_Image : public CQV_MivoMyPatternsViewUI {
public:
    CQV_MivoMyPatternsViewUI_Image(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace,
                                   const char* pTitle);
    ~CQV_MivoMyPatternsViewUI_Image() override;
    // Adds the entry (owned from then on) to the pictures shown.
    virtual void AddImage(CQV_MivoFileEntry* pEntry);
    // The picture entry of the fill's picture file; null when none is shown.
    virtual CQV_MivoFileEntry* FindImage(const CQV_MivoPatternFill& fill);
    // A picture entry for the file, added to those shown; null, said in a message
    // box, when the file is no picture that reads.
    virtual CQV_MivoFileEntry* LoadImageFile(const CQV_Path& path);
    CQV_MivoFileEntry* ImportFillImage(const CQV_MivoPatternFill& fill) override;
    CQV_MivoFileEntryFolder* GetImages() const { return m_pImages.get(); }

protected:
    std::unique_ptr<CQV_MivoFileEntryFolder> m_pImages;
};

class CQV_MivoMyPatternsView_Image : public CQV_MivoMyPatternsViewUI_Image {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsView_Image_NSViewController";
    CQV_MivoMyPatternsView_Image(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);
    ~CQV_MivoMyPatternsView_Image() override;
    // Reads the picture files of a folder (not its sub-folders), sorted by name, after the
    // folders asked for before. With a main loop a worker makes the pictures and they are
    // filed in batches, one a turn of the loop; without one they are read at once.
    void LoadFolder(const CQV_Path& folder);
    // Drops what the worker has not filed yet; it ends within one picture.
    void StopLoading();
    // Whether pictures are still being made or wait to be filed.
    bool IsLoading() const;
    // A picture file shown as an image pattern; false, without a word, when it does not read.
    bool AddPictureFile(const CQV_Path& path);
    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    void AddImage(CQV_MivoFileEntry* pEntry) override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return nullptr; }
    CQV_MivoMyCanvasThumbView* GetCanvasThumbView() override { return &m_ThumbView; }
    CQV_MivoMyPatternsThumbView_Image& GetPatternThumbs() { return m_ThumbView; }
    void RefreshHover() override { m_ThumbView.RefreshHover(); }

private:
    struct Reading;
    // Main thread: files the oldest batch waiting, and asks again while more wait.
    static void FileNextBatch(const std::shared_ptr<Reading>& reading);
    void FileBatch(std::vector<std::unique_ptr<CQV_MivoFileEntry>>& batch, bool last);
    void ShowImages();

    CQV_MivoMyPatternsThumbView_Image m_ThumbView;
    bool m_bLoaded = false;  // the pane is made
    std::shared_ptr<Reading> m_pReading;
    std::thread m_ReadingThread;
    // Pictures shown ahead of the reading (a fill's picture, a copied one): when the
    // worker brings the same file, the one shown moves to the worker's place.
    std::unordered_set<std::string> m_EarlyPaths;
    std::chrono::steady_clock::time_point m_LastShown;
};
