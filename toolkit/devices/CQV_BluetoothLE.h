#pragma once
// Cutters that speak over Bluetooth LE through a serial-style service (0xFFE0 with
// characteristic 0xFFE1). The process-wide manager keeps the peripherals discovery
// found; connecting and moving bytes go through the platform's backend, which a
// test replaces; the system's is BlueZ. Without a backend nothing connects, and the
// log says so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/QV_DevicePort.h"

class CQV_LogFile;

class CQV_BluetoothLEPeripheral {
public:
    struct SERVICE {
        uint16_t nId = 0;
        std::vector<uint16_t> characteristics;
    };

    virtual ~CQV_BluetoothLEPeripheral() = default;
    SERVICE* FindService(uint16_t id);
    SERVICE* FindOrAddService(uint16_t id);
    bool HasCharacteristic(uint16_t service, uint16_t characteristic);
    // {kind 8, parameter = number, path = identifier, name = name}, owned by the caller.
    QV_DEVICE_PORT* MakePortRecord() const;

    int32_t m_nValue = 0;
    CQV_String m_strIdentifier;
    int32_t m_nNumber = 0;
    CQV_String m_strName;
    std::vector<SERVICE> m_Services;
    void* m_pExtra = nullptr;

private:
    std::mutex m_Mutex;  // discovery adds services while a transport waits for them
};

class CQV_BluetoothLEManager;

// The platform's side: connection and the bytes through the serial characteristic.
class CQV_BluetoothLEBackend {
public:
    virtual ~CQV_BluetoothLEBackend() = default;
    // Adds the peripherals found to the manager's list and their services to those known.
    virtual bool Discover(CQV_BluetoothLEManager*) { return true; }
    virtual bool Connect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral) = 0;
    virtual bool Disconnect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral) = 0;
    virtual bool Write(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, const void* data,
                       size_t length, size_t* written) = 0;
    virtual bool Read(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, void* buffer,
                      size_t length, size_t* read) = 0;
};

class CQV_BluetoothLEManager {
public:
    typedef void (*Callback)(void* owner);

    static CQV_BluetoothLEManager* GetInstance();

    // Not owned; null leaves no backend.
    void SetBackend(CQV_BluetoothLEBackend* backend);
    void SetLog(CQV_LogFile* log) { m_pLog = log; }
    // The waits of the transports; tests count them instead of sleeping.
    void SetSleeper(std::function<void(int ms)> sleeper);
    void Sleep(int ms);

    // Takes the peripheral; false for null.
    bool Append(CQV_BluetoothLEPeripheral* peripheral);
    CQV_BluetoothLEPeripheral* FindByName(const char* name);
    CQV_BluetoothLEPeripheral* FindByNameAndIdentifier(const char* name, const char* identifier);
    bool RemoveByNameAndIdentifier(const char* name, const char* identifier);
    bool Remove(CQV_BluetoothLEPeripheral* peripheral);
    CQV_BluetoothLEPeripheral* GetAt(int64_t index);
    void DeleteAll();

    // Asks the backend for the peripherals it can see now.
    bool Refresh();
    static bool Connect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral);
    static bool Disconnect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral);
    static bool Write(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, const void* data,
                      size_t length, size_t* written);
    static bool Read(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral, void* buffer,
                     size_t length, size_t* read);

    void* m_pOwner = nullptr;
    Callback m_Callbacks[3] = {};

private:
    CQV_BluetoothLEBackend* Backend();

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<CQV_BluetoothLEPeripheral>> m_Peripherals;
    CQV_BluetoothLEBackend* m_pBackend = nullptr;
    std::function<void(int)> m_Sleeper;
    CQV_LogFile* m_pLog = nullptr;
};
