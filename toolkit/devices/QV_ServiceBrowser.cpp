/*
 * Keeps one process-wide object that stores an owner and three callbacks, and answers a port
 * request with the serial ports; nothing here calls the callbacks.
 */
#include "toolkit/devices/QV_ServiceBrowser.h"

#include "toolkit/devices/QV_EnumeratePorts.h"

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

bool CQV_BluetoothManager::EnumeratePorts(CQV_BluetoothManager*, QV_DEVICE_PORT_LIST* ports)
{
    // A null list is the only failure reported.
    if (!ports)
        return false;
    QV_EnumerateSerialPorts(ports);
    return true;
}
