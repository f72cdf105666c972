#pragma once
// Lists the mobile-app services the cutter transport's local-network browser found,
// connects to the one the user picks and, once connected, sends it "cmd:con;". It
// talks only to that service; bytes it receives are dropped. The browser's events
// arrive on its own thread and are handed to the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_LocalNetworkServer;
class CQV_LocalNetworkService;
class CQV_MivoWorkspaceHost;

class CQV_MivoWifiConnectDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoWifiConnectWindowController";
    enum { kStateIdle = 0, kStateConnecting = 1, kStateConnected = 2 };

    explicit CQV_MivoWifiConnectDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoWifiConnectDialog() override;

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnClose() override;

    void OnListEvent(CQV_ControlListView* pList);
    void FillList();
    void Connect();
    // Copies the message and sends it; what the browser does not take at once goes
    // on from the buffer as it reports its progress.
    void Send(const char* pMessage, size_t length);

    // The browser's events, on the main thread.
    void OnConnected();
    void OnDisconnected();
    void OnConnectionEnded(bool enableButtons);
    void OnReadyToSend();
    void OnSent(int64_t count);

    CQV_LocalNetworkServer* Browser() const;
    int32_t GetState() const { return m_nState; }
    size_t GetRemaining() const { return m_nRemaining; }

    int32_t m_nState = kStateIdle;
    CQV_ControlListView m_listServices;  // 'lvFl'
    CQV_ControlButton m_buttonCancel;    // 'not!'
    CQV_ControlButton m_buttonConnect;   // 'bCon'
    CQV_ControlButton m_buttonRefresh;   // 'bRel'
    CQV_LocalNetworkService* m_pChosen = nullptr;  // not owned
    std::vector<char> m_Buffer;
    size_t m_nPending = 0;  // offset of the next byte to send
    size_t m_nLength = 0;
    size_t m_nRemaining = 0;
    CQV_MivoWorkspaceHost* m_pWorkspace;

private:
    void InstallHandlers(CQV_LocalNetworkServer* browser);
    void ClearHandlers();
    void SendPending();

    // Outlives the dialog in the posted events, which check it before acting.
    std::shared_ptr<bool> m_pAlive;
    void* m_pContext = nullptr;  // the browser's context while the handlers are ours
};
