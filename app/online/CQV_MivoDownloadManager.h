#pragma once
// The download queue of store purchases and its window. The queue keeps the items
// the store listed; no download runs yet and nothing goes on the network from here.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoOnlineAccount;
class CQV_MivoWorkspaceHost;

// One purchase the store can send: its file id, size, title and kind text
// ("mivo", "mivofont", "mivopat", ...).
struct CQV_MivoDownloadManagerItem {
    enum State { kWaiting = 0, kFinished = 2, kFailed = 3, kCancelled = 4 };
    int nId = 0;
    int64_t nByteSize = 0;
    CQV_String strTitle;
    CQV_String strKind;
    int nState = kWaiting;
};

class CQV_MivoDownloadManager {
public:
    CQV_MivoDownloadManager(CQV_MivoOnlineAccount* pAccount, CQV_MivoWorkspaceHost* pWorkspace)
        : m_pAccount(pAccount), m_pWorkspace(pWorkspace)
    {
    }
    CQV_MivoDownloadManager(const CQV_MivoDownloadManager&) = delete;
    CQV_MivoDownloadManager& operator=(const CQV_MivoDownloadManager&) = delete;
    ~CQV_MivoDownloadManager();

    bool IsDownloading() const { return false; }
    // True when no download runs.
    bool IsIdle() const;

    size_t GetItemCount() const;
    CQV_MivoDownloadManagerItem* GetItem(size_t index) const;
    // The queue owns the item from now on.
    void AddItem(CQV_MivoDownloadManagerItem* pItem);
    // Deletes the item and closes the gap; false when it is not queued here.
    bool RemoveItem(CQV_MivoDownloadManagerItem* pItem);
    // Appends the other queue's items, except those whose id waits here in a state other
    // than finished (those are deleted), and leaves the other queue empty.
    void MoveItemsFrom(CQV_MivoDownloadManager& other);

    // Reads the store's order document into the queue. The document is outside input:
    //   "ORDER <n>\n" then n lines "<id>;<bytes>;<kind>;<title>\n".
    // Anything else (a count that does not match the lines received, a bad number, a
    // line over the limit) adds nothing and returns false.
    bool ParseOrder(const char* pBytes, size_t length);

    CQV_MivoOnlineAccount* m_pAccount;
    CQV_MivoWorkspaceHost* m_pWorkspace;

private:
    mutable std::mutex m_QueueMutex;
    std::vector<CQV_MivoDownloadManagerItem*> m_Items;
    bool m_bRunning = false;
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
