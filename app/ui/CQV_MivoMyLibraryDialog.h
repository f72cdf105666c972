#pragma once
// The library ("shapes") window. Least the workspace needs until the real
// window replaces it: shown or hidden, its online view refreshed, an item
// selected and the calls that pass through it to its current view.

#include <cstdint>

class CQV_MivoWorkspaceUI;

class CQV_MivoMyLibraryDialog {
public:
    explicit CQV_MivoMyLibraryDialog(CQV_MivoWorkspaceUI* pParent) : m_pWorkspace(pParent) {}
    CQV_MivoMyLibraryDialog(const CQV_MivoMyLibraryDialog&) = delete;
    CQV_MivoMyLibraryDialog& operator=(const CQV_MivoMyLibraryDialog&) = delete;
    virtual ~CQV_MivoMyLibraryDialog() = default;

    virtual void Show(bool show) { m_bVisible = show; }
    virtual bool IsVisible() const { return m_bVisible; }
    virtual void RefreshOnlineView() { ++m_nOnlineRefreshCount; }
    virtual void RefreshKindView(int64_t kind) { m_nLastRefreshedKind = kind; }
    virtual bool SelectItem(int64_t item) { m_nSelectedItem = item; return true; }
    // Passed on to the current view.
    virtual bool ItemOperation(int64_t a, int64_t b) { (void)a, (void)b; return false; }

    CQV_MivoWorkspaceUI* m_pWorkspace = nullptr;
    bool m_bVisible = false;
    int64_t m_nOnlineRefreshCount = 0;
    int64_t m_nLastRefreshedKind = -1;
    int64_t m_nSelectedItem = -1;
};
