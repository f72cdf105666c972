#pragma once
// Cutters paired over classic Bluetooth with the serial port profile.
#include <memory>

#include "app/cutting/CQV_MivoDevice_GenericBase.h"
#include "toolkit/devices/CQV_BluetoothDevice.h"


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
