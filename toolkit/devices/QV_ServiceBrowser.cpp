#include "toolkit/devices/QV_ServiceBrowser.h"

#include <mutex>

namespace {

std::mutex g_ServiceBrowserMutex;
CQV_ServiceBrowser* g_pServiceBrowsers[3] = {nullptr, nullptr, nullptr};

} // namespace

CQV_ServiceBrowser* QV_GetServiceBrowser(int code)
{
    if (code < 0 || code > 2)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_ServiceBrowserMutex);
    return g_pServiceBrowsers[code];
}

void QV_SetServiceBrowser(int code, CQV_ServiceBrowser* pBrowser)
{
    if (code < 0 || code > 2)
        return;
    std::lock_guard<std::mutex> lock(g_ServiceBrowserMutex);
    g_pServiceBrowsers[code] = pBrowser;
}

void QV_BrowseForAirPrint() {}

CQV_BluetoothManager* CQV_BluetoothManager::GetInstance()
{
    static CQV_BluetoothManager s_Manager;
    return &s_Manager;
}

void CQV_BluetoothManager::SetCallbacks(void* pOwner, ContinueCallback more, FoundCallback found,
                                        FinishedCallback finished)
{
    m_pOwner = pOwner;
    m_Continue = more;
    m_Found = found;
    m_Finished = finished;
}
