/*
 * Passes the transport calls on to a CQV_BluetoothDevice, which is created when a device is opened
 * by name or from the stored port record. Without a device, Write, Read and Close return false.
 */
#include "app/cutting/CQV_MivoDevice_GenericBluetooth.h"

CQV_MivoDevice_GenericBluetooth::CQV_MivoDevice_GenericBluetooth(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter)
{
    m_Port.nKind = QV_PORT_BLUETOOTH;
}

CQV_MivoDevice_GenericBluetooth::~CQV_MivoDevice_GenericBluetooth() = default;

void CQV_MivoDevice_GenericBluetooth::SetLog(CQV_LogFile* log)
{
    CQV_MivoDevice_GenericBase::SetLog(log);
    if (m_pDevice)
        m_pDevice->SetLog(log);
}

void CQV_MivoDevice_GenericBluetooth::SetCancelFlag(const std::atomic<bool>* flag)
{
    CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
    if (m_pDevice)
        m_pDevice->SetCancelFlag(flag);
}

bool CQV_MivoDevice_GenericBluetooth::Open(int64_t vendorId, int64_t productId, const char* name)
{
    m_pDevice = std::make_unique<CQV_BluetoothDevice>();
    // The log and cancel flag may have been set before this device existed, so they are handed
    // over before it is opened.
    m_pDevice->SetLog(m_pLog);
    m_pDevice->SetCancelFlag(m_pCancel);
    if (!m_pDevice->Open(vendorId, productId, name)) {
        m_pDevice.reset();
        return false;
    }
    return true;
}

bool CQV_MivoDevice_GenericBluetooth::OpenByName(CQV_MivoCutter* owner, const char* name)
{
    m_pCutter = owner;
    return Open(0, 0, name);
}

bool CQV_MivoDevice_GenericBluetooth::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    // Without an earlier Open, a port record that already has a path is enough to build the
    // device, and no search by name is made.
    if (!m_pDevice && QV_DevicePortHasPath(&m_Port)) {
        m_pDevice = std::make_unique<CQV_BluetoothDevice>();
        m_pDevice->SetLog(m_pLog);
        m_pDevice->SetCancelFlag(m_pCancel);
        m_pDevice->SetPort(&m_Port);
    }
    if (!m_pDevice)
        return false;
    if (!m_pDevice->OpenPort(settings)) {
        // A device that failed to open is dropped, so a later OpenPort starts from the port record
        // again.
        m_pDevice.reset();
        return false;
    }
    return true;
}

bool CQV_MivoDevice_GenericBluetooth::Close() { return m_pDevice && m_pDevice->Close(); }

bool CQV_MivoDevice_GenericBluetooth::Write(const void* data, size_t length, size_t* written)
{
    return m_pDevice && m_pDevice->Write(data, length, written);
}

bool CQV_MivoDevice_GenericBluetooth::Read(void* buffer, size_t length, size_t* read)
{
    return m_pDevice && m_pDevice->Read(buffer, length, read);
}
