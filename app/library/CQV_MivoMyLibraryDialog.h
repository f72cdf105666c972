#pragma once
// The library window. The least the workspace needs: a window constructed with the
// workspace that shows one of the library managers; its views are the platform
// layer's.

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoMyLibraryManager;
class CQV_MivoWorkspaceUI;

class CQV_MivoMyLibraryDialog : public CQV_Dialog {
public:
    explicit CQV_MivoMyLibraryDialog(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}

    // Passes a command to the view shown; no view handles one yet.
    virtual bool ForwardCommand(int64_t, int64_t, void*) { return false; }
    // After a sign-in or sign-out: the online view shows the account's state.
    virtual void RefreshOnlineView() { ++m_nOnlineRefreshCount; }
    // The view of one kind of entry (fonts, designs ...) reads its folder again.
    virtual void RefreshKindView(int64_t kind) { m_nLastRefreshedKind = kind; }
    // The view shown reads its contents again (after a project was saved).
    virtual void RefreshCurrentView() {}
    // Sets the window up after it was loaded; mode 1 is the main window's library.
    virtual bool Init(int64_t mode)
    {
        m_nInitMode = mode;
        return true;
    }
    // Shows the entries of one library manager.
    virtual void ShowManager(CQV_MivoMyLibraryManager* pManager) { m_pManager = pManager; }
    virtual bool SelectItem(int64_t item)
    {
        m_nSelectedItem = item;
        return true;
    }
    // At exit: keeps what the next start shows again (nothing to keep yet).
    virtual void StoreState() { ++m_nStateStores; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoMyLibraryManager* m_pManager = nullptr;
    int64_t m_nOnlineRefreshCount = 0;
    int64_t m_nLastRefreshedKind = -1;
    int64_t m_nSelectedItem = -1;
    int64_t m_nInitMode = 0;
    int64_t m_nStateStores = 0;
};
