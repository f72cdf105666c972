#pragma once
// The library window: a tab strip along the top chooses one of three pages (designs,
// fonts, projects); the menu button at the strip's right end opens the page's bar
// menu. The workspace owns the window and constructs it with itself.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/library/CQV_MivoControlMyLibraryTabs.h"
#include "app/library/CQV_MivoMyLibraryUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFileEntry;
class CQV_MivoLibraryHost;
class CQV_MivoMyLibraryManager;
class CQV_MivoMyLibraryManager_Fonts;
class CQV_MivoMyLibraryManager_Projects;
class CQV_MivoMyLibraryView_Projects;
class CQV_MivoMyLibraryView_Fonts;
class CQV_MivoMyLibraryView_MyLibrary;
class CQV_MivoWorkspaceHost;

class CQV_MivoMyLibraryDialog : public CQV_MivoMyLibraryUI, public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryWindowController";
    static constexpr int64_t kTabStripHeight = 22;

    explicit CQV_MivoMyLibraryDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoMyLibraryDialog() override;

    // The three pages, titled by their texts; the design page becomes current.
    bool CreateViews() override;
    int Show(bool show) override;
    bool IsVisible() override;
    // Also hides the page shown before and lays the new one out below the strip.
    bool SelectView(int64_t index) override;
    void OnMenuCommand(uint64_t code) override;

    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // What the workspace calls on its library window.
    virtual bool ForwardCommand(int64_t, int64_t, void*) { return false; }
    virtual void RefreshOnlineView() { ++m_nOnlineRefreshCount; }
    // The page of that kind of library reads its folders again.
    virtual void RefreshKindView(int64_t kind);
    virtual void RefreshCurrentView();
    virtual bool Init(int64_t mode)
    {
        m_nInitMode = mode;
        return true;
    }
    // The design library the design page shows.
    virtual void ShowManager(CQV_MivoMyLibraryManager* pManager);
    virtual bool SelectItem(int64_t item)
    {
        m_nSelectedItem = item;
        return SelectView(item);
    }
    virtual void StoreState() { ++m_nStateStores; }

    // Bar-menu commands that are the workspace's to run; installed by the workspace.
    void SetWorkspaceCommand(std::function<bool(uint64_t)> command);
    // Puts a picked design or drawing on the mat, one undo step; installed by the workspace.
    void SetPlaceEntry(std::function<bool(CQV_MivoFileEntry*)> place);
    CQV_MivoControlMyLibraryTabs& GetTabBar() { return m_Tabs; }
    CQV_MivoMyLibraryView_MyLibrary* GetDesignView() const { return m_pDesignView.get(); }
    CQV_MivoMyLibraryView_Fonts* GetFontsPage() const { return m_pFontsPage.get(); }
    // What the pages ask of the workspace; installed by the workspace before the window loads.
    void SetLibraryHost(CQV_MivoLibraryHost* pHost);
    CQV_MivoLibraryHost* GetLibraryHost() const { return m_pHost; }
    void SetFontManager(CQV_MivoMyLibraryManager_Fonts* pManager);
    void SetProjectManager(CQV_MivoMyLibraryManager_Projects* pManager);
    CQV_MivoMyLibraryView_Projects* GetProjectsPage() const { return m_pProjectsPage.get(); }

    using CQV_MivoMyLibraryUI::m_pWorkspace;
    CQV_MivoMyLibraryManager* m_pManager = nullptr;
    int64_t m_nOnlineRefreshCount = 0;
    int64_t m_nLastRefreshedKind = -1;
    int64_t m_nSelectedItem = -1;
    int64_t m_nInitMode = 0;
    int64_t m_nStateStores = 0;

private:
    void LayOutCurrentView();

    CQV_MivoControlMyLibraryTabs m_Tabs;
    CQV_ControlButton m_MenuButton;
    std::unique_ptr<CQV_MivoMyLibraryView_MyLibrary> m_pDesignView;
    std::unique_ptr<CQV_MivoMyLibraryView_Fonts> m_pFontsPage;
    std::unique_ptr<CQV_MivoMyLibraryView_Projects> m_pProjectsPage;
    QV_RECT m_rcInit;
    std::function<bool(uint64_t)> m_WorkspaceCommand;
    std::function<bool(CQV_MivoFileEntry*)> m_PlaceEntry;
    CQV_MivoLibraryHost* m_pHost = nullptr;
    CQV_MivoMyLibraryManager_Fonts* m_pFontManager = nullptr;
    CQV_MivoMyLibraryManager_Projects* m_pProjectManager = nullptr;
};
