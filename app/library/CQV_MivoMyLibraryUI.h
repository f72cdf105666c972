#pragma once
// The library window's logic half: the views in tab order, the one shown, and the
// library-wide requests of the workspace passed on to the view they concern.

#include <cstdint>
#include <vector>

class CQV_MivoMyLibraryViewUI;
class CQV_MivoWorkspaceHost;

class CQV_MivoMyLibraryUI {
public:
    explicit CQV_MivoMyLibraryUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoMyLibraryUI(const CQV_MivoMyLibraryUI&) = delete;
    CQV_MivoMyLibraryUI& operator=(const CQV_MivoMyLibraryUI&) = delete;
    virtual ~CQV_MivoMyLibraryUI() = default;

    virtual bool CreateViews() { return true; }
    virtual int Show(bool) { return 0; }
    virtual bool IsVisible() { return false; }
    virtual void OnMenuCommand(uint64_t code);
    virtual void Hook1() {}
    // "mivo" files go to the design page, "vesk3" to "vesk5" to the project page.
    virtual int AddFile(const char* pPath, uint64_t flags);
    virtual bool RefreshDownloads();
    virtual std::vector<CQV_MivoMyLibraryViewUI*>* GetViews() { return &m_Views; }
    virtual CQV_MivoMyLibraryViewUI* GetCurrentView() { return m_pCurView; }
    // False (the current view kept) outside 0 .. views - 1.
    virtual bool SelectView(int64_t index);
    // Bit 0: each view's update flag is 0 while it reloads, then 1.
    virtual bool ReloadAll(uint64_t flags);
    virtual bool ReloadFavorites();
    virtual bool UnloadAll();
    virtual bool UnloadFonts();
    virtual bool ReloadFonts();
    virtual bool GetDesignFileIds(std::vector<long>& ids);
    virtual bool GetFontFileIds(std::vector<long>& ids);
    virtual bool ReloadProjects();
    virtual bool SelectFont(void* pFont);
    virtual CQV_MivoMyLibraryViewUI* GetMyLibraryView() { return m_pMyLibraryView; }
    virtual CQV_MivoMyLibraryViewUI* GetFontsView() { return m_pFontsView; }
    virtual CQV_MivoMyLibraryViewUI* GetProjectsView() { return m_pProjectsView; }

protected:
    std::vector<CQV_MivoMyLibraryViewUI*> m_Views;  // not owned
    CQV_MivoMyLibraryViewUI* m_pCurView = nullptr;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_MivoMyLibraryViewUI* m_pMyLibraryView = nullptr;
    CQV_MivoMyLibraryViewUI* m_pProjectsView = nullptr;
    CQV_MivoMyLibraryViewUI* m_pFontsView = nullptr;
};
