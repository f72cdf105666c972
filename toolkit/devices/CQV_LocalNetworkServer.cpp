/*
 * Holds the part of the local-network browser that does not depend on a discovery library: the
 * service list and the passing on of events. A derived class does the network work, fills the list
 * through the Locked methods and calls the On methods, which update the connection state and then
 * run the callback, if one is set. The lookups take m_ServicesMutex themselves, whereas the Locked
 * methods expect the caller to hold it. Removed services move to m_Gone instead of being deleted,
 * so pointers handed out earlier keep working.
 */
#include "toolkit/devices/CQV_LocalNetworkServer.h"

#include <algorithm>
#include <cstring>

#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace {

bool SameText(const CQV_String& a, const char* b)
{
    // Null counts as empty text on both sides, so a service stored without a host matches a null
    // host.
    const char* p = a.GetString();
    return std::strcmp(p ? p : "", b ? b : "") == 0;
}

} // namespace

// The base class has nothing to run and so reports that it cannot.
int32_t CQV_LocalNetworkServer::Start(const CQV_String&) { return 0; }

int64_t CQV_LocalNetworkServer::SendText(const char* text)
{
    // The closing zero byte is not sent, so the peer must find the end of the text in some other
    // way. Null gives 0, which callers read as a failure.
    return text ? Send(text, std::strlen(text)) : 0;
}

void CQV_LocalNetworkServer::OnConnected()
{
    // The state changes before the callback runs, so a callback that asks IsConnected gets the new
    // answer. The three methods below keep the same order.
    m_bConnected = true;
    m_nState = 2;
    if (m_OnConnected)
        m_OnConnected(m_pUser);
}

void CQV_LocalNetworkServer::OnDisconnected()
{
    m_bConnected = false;
    m_nState = 0;
    if (m_OnDisconnected)
        m_OnDisconnected(m_pUser);
}

void CQV_LocalNetworkServer::OnConnectFailed()
{
    m_nState = 0;
    m_bConnected = false;
    if (m_OnConnectFailed)
        m_OnConnectFailed(m_pUser);
}

void CQV_LocalNetworkServer::OnConnectionLost()
{
    m_nState = 0;
    m_bConnected = false;
    if (m_OnConnectionLost)
        m_OnConnectionLost(m_pUser);
}

void CQV_LocalNetworkServer::OnDataReceived(const void* data, size_t length)
{
    // The bytes belong to whoever calls this and may be overwritten once it returns. A callback
    // must copy what it wants to keep.
    if (m_OnDataReceived)
        m_OnDataReceived(data, length, m_pUser);
}

void CQV_LocalNetworkServer::OnNotify1(int64_t value) { Notify(m_OnNotify1, value); }
void CQV_LocalNetworkServer::OnNotify2(int64_t value) { Notify(m_OnNotify2, value); }
void CQV_LocalNetworkServer::OnNotify3(int64_t value) { Notify(m_OnNotify3, value); }
void CQV_LocalNetworkServer::OnNotify4(int64_t value) { Notify(m_OnNotify4, value); }

void CQV_LocalNetworkServer::Notify(NotifyCallback callback, int64_t value)
{
    // Here the user pointer comes first, while the data callback takes it last.
    if (callback)
        callback(m_pUser, value);
}

CQV_LocalNetworkService* CQV_LocalNetworkServer::FindService(const char* name)
{
    // The mutex is not recursive, so code that already holds it must not call this. The pointer
    // returned remains usable after the lock is released.
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    for (CQV_LocalNetworkService* service : m_Services.m_Services)
        if (SameText(service->m_strName, name))
            return service;
    return nullptr;
}

CQV_LocalNetworkService* CQV_LocalNetworkServer::GetService(int64_t index)
{
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    // An index holds only until the list changes: after the first of three services is removed,
    // the former index 1 is index 0. Out-of-range values give null, which covers a list that
    // shrank after GetServiceCount.
    if (index < 0 || index >= static_cast<int64_t>(m_Services.m_Services.size()))
        return nullptr;
    return m_Services.m_Services[static_cast<size_t>(index)];
}

int64_t CQV_LocalNetworkServer::GetServiceCount()
{
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    return static_cast<int64_t>(m_Services.m_Services.size());
}

bool CQV_LocalNetworkServer::ListServices(QV_DEVICE_PORT_LIST* ports, int32_t kind)
{
    if (!ports)
        return false;
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    int64_t index = 0;
    for (CQV_LocalNetworkService* service : m_Services.m_Services) {
        auto* port = new QV_DEVICE_PORT;
        QV_DevicePortReset(port, kind);
        port->strPath = service->m_strName;
        // The index counts skipped services too, so the parameter fits GetService as long as the
        // list is unchanged. If the second of three is already in ports, the third still gets 2.
        port->nParam = index++;
        if (QV_DevicePortListFind(ports, port, nullptr))
            delete port;
        else
            QV_DevicePortListAdd(ports, port);
    }
    return true;
}

bool CQV_LocalNetworkServer::AddServiceLocked(const char* name, const char* host, int32_t port)
{
    for (CQV_LocalNetworkService* service : m_Services.m_Services)
        if (SameText(service->m_strName, name) && SameText(service->m_strHost, host)) {
            // A known service that comes back only gets its new port. It keeps its address in
            // memory, so pointers to it remain good, and false means that nothing was appended.
            service->m_nPort = port;
            return false;
        }
    auto* service = new CQV_LocalNetworkService;
    service->m_strName.SetString(name ? name : "");
    service->m_strHost.SetString(host ? host : "");
    service->m_nPort = port;
    return m_Services.Add(service);
}

bool CQV_LocalNetworkServer::RemoveServiceLocked(const char* name, const char* host)
{
    auto& list = m_Services.m_Services;
    auto it = std::find_if(list.begin(), list.end(), [&](CQV_LocalNetworkService* s) {
        return SameText(s->m_strName, name) && SameText(s->m_strHost, host);
    });
    if (it == list.end())
        return false;
    // The pointer is saved before the erase, which makes the iterator invalid.
    m_Gone.Add(*it);
    list.erase(it);
    return true;
}
