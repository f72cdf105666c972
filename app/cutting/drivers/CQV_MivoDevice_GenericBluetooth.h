#pragma once
// Cutters paired over Bluetooth: the classic serial-profile transport, and the LE
// transport that goes through the process-wide LE manager and falls back on a
// classic device of the same name.
#include <memory>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "toolkit/devices/CQV_BluetoothDevice.h"

class CQV_BluetoothLEManager;
class CQV_BluetoothLEPeripheral;


class CQV_MivoDevice_GenericBluetooth : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericBluetooth(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericBluetooth() override;

    void SetLog(CQV_LogFile* log) override;
    // Finds the paired device by name; the address found stays in the device's record.
    bool Open(int64_t vendorId, int64_t productId, const char* name) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    void SetCancelFlag(const std::atomic<bool>* flag) override;
    virtual bool OpenByName(CQV_MivoCutter* owner, const char* name);

    CQV_BluetoothDevice* GetDevice() const { return m_pDevice.get(); }

private:
    std::unique_ptr<CQV_BluetoothDevice> m_pDevice;
};

class CQV_MivoDevice_GenericBluetoothLE : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericBluetoothLE(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericBluetoothLE() override;

    // A known LE peripheral of that name, else a paired classic device.
    bool Open(int64_t vendorId, int64_t productId, const char* name) override;
    // Connects the peripheral the record names (name and identifier) and waits, about
    // five seconds at most, for its serial service.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    virtual bool OpenByName(CQV_MivoCutter* owner, const char* name);

    static constexpr uint16_t kSerialService = 0xFFE0;
    static constexpr uint16_t kSerialCharacteristic = 0xFFE1;
    static constexpr int kServiceChecks = 10;

    CQV_BluetoothLEPeripheral* GetConnected() const { return m_pPeripheral; }

private:
    CQV_BluetoothLEManager* m_pManager = nullptr;
    CQV_BluetoothLEPeripheral* m_pPeripheral = nullptr;  // not owned
    std::unique_ptr<CQV_BluetoothDevice> m_pDevice;
};
