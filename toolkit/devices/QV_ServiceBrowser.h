#pragma once
// Browsers of cutter services on the network (code 2 the local network, code 1
// printers that take jobs over IPP) and the Bluetooth LE manager. The program
// registers the browsers it has; a code without a browser lists nothing.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_ServiceBrowser {
public:
    typedef void (*ListenerCallback)(void* pOwner);

    virtual ~CQV_ServiceBrowser() = default;
    // One listener; a null owner clears it.
    virtual void SetListener(void* pOwner, ListenerCallback changed)
    {
        m_pListenerOwner = pOwner;
        m_Changed = changed;
    }
    void* GetListenerOwner() const { return m_pListenerOwner; }
    virtual bool IsRunning() = 0;
    virtual bool Start(void* pAppInstance, int code) = 0;
    // The names of the services found so far, in discovery order.
    virtual void GetServices(std::vector<CQV_String>& out) = 0;

protected:
    void* m_pListenerOwner = nullptr;
    ListenerCallback m_Changed = nullptr;
};

enum : int { QV_BROWSER_AIRPRINT = 1, QV_BROWSER_LOCALNET = 2 };

// The browser registered for the code; null when there is none.
CQV_ServiceBrowser* QV_GetServiceBrowser(int code);
// Not owned; null removes it.
void QV_SetServiceBrowser(int code, CQV_ServiceBrowser* pBrowser);
// Asks for a printer-service browser; nothing is registered on this platform.
void QV_BrowseForAirPrint();

// Bluetooth LE discovery: the scan finds nothing on this platform.
class CQV_BluetoothManager {
public:
    typedef bool (*ContinueCallback)(void* pOwner);
    typedef void (*FoundCallback)(void* pOwner, const CQV_String& name, const CQV_String& address);
    typedef void (*FinishedCallback)(void* pOwner);

    static CQV_BluetoothManager* GetInstance();
    void SetCallbacks(void* pOwner, ContinueCallback more, FoundCallback found, FinishedCallback finished);
    void* GetOwner() const { return m_pOwner; }
    bool Scan() { return true; }
    bool Stop() { return true; }

private:
    void* m_pOwner = nullptr;
    ContinueCallback m_Continue = nullptr;
    FoundCallback m_Found = nullptr;
    FinishedCallback m_Finished = nullptr;
};
