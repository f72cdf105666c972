#include "app/cutting/drivers/CQV_MivoDevice_GenericBluetooth.h"

#include "toolkit/devices/CQV_BluetoothLE.h"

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
    if (!m_pDevice && QV_DevicePortHasPath(&m_Port)) {
        m_pDevice = std::make_unique<CQV_BluetoothDevice>();
        m_pDevice->SetLog(m_pLog);
        m_pDevice->SetCancelFlag(m_pCancel);
        m_pDevice->SetPort(&m_Port);
    }
    if (!m_pDevice)
        return false;
    if (!m_pDevice->OpenPort(settings)) {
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

// ---- Bluetooth LE

CQV_MivoDevice_GenericBluetoothLE::CQV_MivoDevice_GenericBluetoothLE(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter)
{
    m_Port.nKind = QV_PORT_BLUETOOTHLE;
}

CQV_MivoDevice_GenericBluetoothLE::~CQV_MivoDevice_GenericBluetoothLE() { Close(); }

bool CQV_MivoDevice_GenericBluetoothLE::OpenByName(CQV_MivoCutter* owner, const char* name)
{
    m_pCutter = owner;
    return Open(0, 0, name);
}

bool CQV_MivoDevice_GenericBluetoothLE::Open(int64_t vendorId, int64_t productId, const char* name)
{
    m_pDevice = std::make_unique<CQV_BluetoothDevice>();
    CQV_BluetoothLEManager* manager = CQV_BluetoothLEManager::GetInstance();
    manager->Refresh();
    if (CQV_BluetoothLEPeripheral* peripheral = manager->FindByName(name)) {
        std::unique_ptr<QV_DEVICE_PORT> port(peripheral->MakePortRecord());
        m_pDevice->SetPort(port.get());
        SetPort(port.get());
        return true;
    }
    if (!m_pDevice->Open(vendorId, productId, name)) {
        m_pDevice.reset();
        return false;
    }
    return true;
}

bool CQV_MivoDevice_GenericBluetoothLE::OpenPort(const QV_SERIAL_SETTINGS*)
{
    m_pManager = CQV_BluetoothLEManager::GetInstance();
    m_pPeripheral = m_pManager->FindByNameAndIdentifier(m_Port.strName.GetString(), m_Port.strPath.GetString());
    if (!m_pPeripheral)
        return false;
    if (!CQV_BluetoothLEManager::Connect(m_pManager, m_pPeripheral)) {
        m_pPeripheral = nullptr;
        return false;
    }
    for (int check = 0; check < kServiceChecks; ++check) {
        if (m_pPeripheral->HasCharacteristic(kSerialService, kSerialCharacteristic)) {
            m_pManager->Sleep(100);
            return true;
        }
        m_pManager->Sleep(500);
    }
    CQV_BluetoothLEManager::Disconnect(m_pManager, m_pPeripheral);
    m_pPeripheral = nullptr;
    return false;
}

bool CQV_MivoDevice_GenericBluetoothLE::Close()
{
    if (m_pManager && m_pPeripheral)
        CQV_BluetoothLEManager::Disconnect(m_pManager, m_pPeripheral);
    m_pPeripheral = nullptr;
    return true;
}

bool CQV_MivoDevice_GenericBluetoothLE::Write(const void* data, size_t length, size_t* written)
{
    return m_pManager && CQV_BluetoothLEManager::Write(m_pManager, m_pPeripheral, data, length, written);
}

bool CQV_MivoDevice_GenericBluetoothLE::Read(void* buffer, size_t length, size_t* read)
{
    return m_pManager && CQV_BluetoothLEManager::Read(m_pManager, m_pPeripheral, buffer, length, read);
}
