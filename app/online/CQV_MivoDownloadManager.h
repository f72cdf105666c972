#pragma once
// The download queue of store purchases and its window. The least the workspace
// needs until downloads exist: no download ever runs and nothing goes on the network.

#include <cstdint>

#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoOnlineAccount;
class CQV_MivoWorkspaceUI;

class CQV_MivoDownloadManager {
public:
    CQV_MivoDownloadManager(CQV_MivoOnlineAccount* pAccount, CQV_MivoWorkspaceUI* pWorkspace)
        : m_pAccount(pAccount), m_pWorkspace(pWorkspace)
    {
    }
    CQV_MivoDownloadManager(const CQV_MivoDownloadManager&) = delete;
    CQV_MivoDownloadManager& operator=(const CQV_MivoDownloadManager&) = delete;

    bool IsDownloading() const { return false; }

    CQV_MivoOnlineAccount* m_pAccount;
    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoDownloadManagerDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;

    // Empties the list of downloads shown.
    void ResetList() {}
    // Starts the queue; nothing is queued yet.
    bool StartQueue() { return false; }

    // Set by the workspace when it shows the window.
    uint64_t m_nShowFlags = 0;
    CQV_MivoDownloadManager* m_pDownloadManager = nullptr;
};
