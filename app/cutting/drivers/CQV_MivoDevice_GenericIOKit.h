#pragma once
// Cutters reached through the USB user-client calls rather than libusb's own
// transport: the device's first interface, its last bulk pipe each way.
#include <cstdint>
#include <memory>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"

class CQV_IOUSBDevice;
class CQV_IOUSBInterface;

class CQV_MivoDevice_GenericIOKit : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericIOKit(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericIOKit() override;

    // The first device with both ids; the pattern is not used.
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    // A device another driver holds is used as it is, without selecting its
    // configuration.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    // A short write answers false, with the count of what went.
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    virtual bool SpareUsbHook() { return true; }

    uint8_t GetInPipe() const { return m_nInPipe; }
    uint8_t GetOutPipe() const { return m_nOutPipe; }
    bool IsConfigured() const { return m_bConfigured; }

private:
    void LogFailure(const char* what, int32_t result) const;

    uint8_t m_nInPipe = 0xFF;
    uint8_t m_nOutPipe = 0xFF;
    std::unique_ptr<CQV_IOUSBDevice> m_pDevice;
    std::unique_ptr<CQV_IOUSBInterface> m_pInterface;
    bool m_bConfigured = false;
    uint16_t m_nVendorId = 0, m_nProductId = 0;
};
