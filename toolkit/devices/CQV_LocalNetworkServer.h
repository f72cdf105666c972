#pragma once
// A browser of one service type on the local network: it keeps the services found,
// connects to one of them (or takes the peer that connects to the service this
// program announces), sends bytes to the connected peer and reports connection
// events and received bytes through callbacks. The callbacks run on the browser's
// own thread; whoever sets them hands the work on to its own thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/CQV_LocalNetworkServiceList.h"

class CQV_LocalNetworkService;
struct QV_DEVICE_PORT_LIST;

// Where a service is reached.
struct QV_HOST_AND_PORT {
    CQV_String strName;
    CQV_String strHost;
    int32_t nPort = 0;
};

class CQV_LocalNetworkServer {
public:
    typedef void (*EventCallback)(void* user);
    typedef void (*DataCallback)(const void* data, size_t length, void* user);
    typedef void (*NotifyCallback)(void* user, int64_t value);

    CQV_LocalNetworkServer() = default;
    CQV_LocalNetworkServer(const CQV_LocalNetworkServer&) = delete;
    CQV_LocalNetworkServer& operator=(const CQV_LocalNetworkServer&) = delete;
    virtual ~CQV_LocalNetworkServer() = default;

    // 1 when the browser runs; 0 when it cannot (the log says why).
    virtual int32_t Start(const CQV_String& type);
    virtual int32_t Publish(const char* name, int32_t mode) = 0;
    virtual int32_t Stop() = 0;
    // Whether the announcement is active.
    virtual bool IsPublished() { return false; }
    virtual int32_t Reserved() { return 0; }
    virtual bool Resolve(CQV_LocalNetworkService* service, QV_HOST_AND_PORT* where) = 0;
    virtual bool Connect(CQV_LocalNetworkService* service) = 0;
    virtual bool Disconnect(CQV_LocalNetworkService* service) = 0;
    // The count sent; callers take a count above 0 as success.
    virtual int64_t Send(const void* data, size_t length) = 0;
    int64_t SendText(const char* text);
    virtual void Unused1() {}
    virtual void Unused2() {}

    virtual void OnConnected();
    virtual void OnDisconnected();
    virtual void OnConnectFailed();
    virtual void OnConnectionLost();
    virtual void OnDataReceived(const void* data, size_t length);
    virtual void OnNotify1(int64_t value);
    virtual void OnNotify2(int64_t value);
    virtual void OnNotify3(int64_t value);
    virtual void OnNotify4(int64_t value);

    // The first service of that name (case-sensitive), or null. Services stay valid
    // while the browser lives, even once the network no longer lists them.
    CQV_LocalNetworkService* FindService(const char* name);
    CQV_LocalNetworkService* GetService(int64_t index);
    int64_t GetServiceCount();
    // One port record per service: path = service name, parameter = index from 0.
    bool ListServices(QV_DEVICE_PORT_LIST* ports, int32_t kind);

    bool IsConnected() const { return m_bConnected; }
    CQV_LocalNetworkService* GetConnectedService() const { return m_pConnectedService; }

    void* m_pUser = nullptr;
    EventCallback m_OnConnected = nullptr;
    EventCallback m_OnDisconnected = nullptr;
    EventCallback m_OnConnectFailed = nullptr;
    DataCallback m_OnDataReceived = nullptr;
    NotifyCallback m_OnNotify1 = nullptr;
    NotifyCallback m_OnNotify2 = nullptr;
    EventCallback m_OnConnectionLost = nullptr;
    NotifyCallback m_OnNotify3 = nullptr;
    NotifyCallback m_OnNotify4 = nullptr;

protected:
    void Notify(NotifyCallback callback, int64_t value);
    // Appends a new service; false when one of that name and host is listed already.
    bool AddServiceLocked(const char* name, const char* host, int32_t port);
    // Takes the first service of that name and host off the list.
    bool RemoveServiceLocked(const char* name, const char* host);

    std::mutex m_ServicesMutex;
    // Set by the browser's threads, read by the transports and the workspace.
    std::atomic<int32_t> m_nState{0};  // 2 connected, 0 not
    CQV_LocalNetworkServiceList m_Services;
    // Services the network no longer lists: a transport may still hold one.
    CQV_LocalNetworkServiceList m_Gone;
    std::atomic<bool> m_bConnected{false};
    std::atomic<CQV_LocalNetworkService*> m_pConnectedService{nullptr};
};
