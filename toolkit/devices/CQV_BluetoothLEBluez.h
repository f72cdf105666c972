#pragma once
// The Bluetooth LE manager's platform side over the system's Bluetooth service
// (BlueZ's GATT objects on the system bus): discovery lists each LE device with its
// services and characteristics, and the serial characteristic carries the bytes.
#include <map>
#include <mutex>
#include <string>

#include "toolkit/devices/CQV_BluetoothLE.h"

class CQV_BluetoothLEBluezBackend : public CQV_BluetoothLEBackend {
public:
    bool Discover(CQV_BluetoothLEManager* manager) override;
    bool Connect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral) override;
    bool Disconnect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral) override;
    bool Write(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, const void* data,
               size_t length, size_t* written) override;
    bool Read(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, void* buffer, size_t length,
              size_t* read) override;
    const std::string& GetLastError() const { return m_strError; }

private:
    bool CallDevice(CQV_BluetoothLEPeripheral* peripheral, const char* method);
    std::string SerialCharacteristic(CQV_BluetoothLEPeripheral* peripheral);

    std::mutex m_Mutex;
    std::map<std::string, std::string> m_DevicePaths;  // identifier -> object path
    std::string m_strError;
};
