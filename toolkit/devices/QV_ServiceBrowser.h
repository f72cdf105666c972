#pragma once
// The Bluetooth LE manager of the connection lists. (The local-network browsers are
// in QV_LocalNetworkBrowsers.h.)

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"

struct QV_DEVICE_PORT_LIST;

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
    // The connection dialogs' operations: no discovery runs, and the list is the
    // serial callout devices, as the serial kind lists them.
    static bool StartScan(CQV_BluetoothManager*) { return true; }
    static bool StopScan(CQV_BluetoothManager*) { return true; }
    static bool EnumeratePorts(CQV_BluetoothManager* manager, QV_DEVICE_PORT_LIST* ports);

private:
    void* m_pOwner = nullptr;
    ContinueCallback m_Continue = nullptr;
    FoundCallback m_Found = nullptr;
    FinishedCallback m_Finished = nullptr;
};
