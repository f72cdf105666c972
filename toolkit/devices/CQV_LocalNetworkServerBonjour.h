#pragma once
// The local-network browser over the system's DNS service discovery (the Avahi
// daemon): services of its type are added and removed as they come and go, each
// resolved to an address and port; Connect opens a stream to one of them, and
// Publish announces this program with a listening port whose peer is taken as the
// connection. Discovery and the connection each run on a thread of their own.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/devices/CQV_LocalNetworkServer.h"

class CQV_LogFile;

class CQV_LocalNetworkServerBonjour : public CQV_LocalNetworkServer {
public:
    CQV_LocalNetworkServerBonjour();
    ~CQV_LocalNetworkServerBonjour() override;

    int32_t Start(const CQV_String& type) override;
    int32_t Publish(const char* name, int32_t mode) override;
    int32_t Stop() override;
    // From the daemon's answer to the announcement; false without a daemon.
    bool IsPublished() override { return m_bAnnounced; }
    void SetAnnounced(bool announced) { m_bAnnounced = announced; }
    bool Resolve(CQV_LocalNetworkService* service, QV_HOST_AND_PORT* where) override;
    bool Connect(CQV_LocalNetworkService* service) override;
    bool Disconnect(CQV_LocalNetworkService* service) override;
    int64_t Send(const void* data, size_t length) override;

    bool AddService(const char* name, const char* host, int32_t port);
    bool RemoveService(const char* name, const char* host);

    // Why the last start, announcement or connection failed, in words.
    std::string GetLastError();
    void SetLog(CQV_LogFile* log) { m_pLog = log; }
    // The port of the announcement's listening socket; 0 when nothing is announced.
    int32_t GetPublishedPort() const { return m_nListenPort; }
    const std::string& GetServiceType() const { return m_strType; }
    // The address of the connected peer, as dotted text.
    std::string GetPeerHost();

    // A connect, or a send the peer does not take, gives up after this long.
    static constexpr int kTimeoutMs = 10000;

    struct AVAHI_STATE;  // the daemon's client and the objects made with it

private:
    void Fail(const std::string& why);
    void SetPeerHost(const char* host);
    void StartReader(int fd, bool accepted);
    void StopReader();
    void ReaderMain(int fd);
    void ListenerMain();

    std::string m_strType;
    std::string m_strPublishedName;
    std::unique_ptr<AVAHI_STATE> m_pAvahi;
    CQV_LogFile* m_pLog = nullptr;
    std::mutex m_ErrorMutex;
    std::string m_strError;

    std::mutex m_ConnectionMutex;  // the peer's address
    std::string m_strPeerHost;
    std::atomic<int> m_nSocket{-1};
    std::thread m_Reader;
    int m_WakePipe[2] = {-1, -1};  // ends the reader and the listener at once
    std::atomic<bool> m_bStopping{false};
    int m_nListenSocket = -1;
    std::atomic<int32_t> m_nListenPort{0};
    std::atomic<bool> m_bAnnounced{false};
    std::thread m_Listener;
};
