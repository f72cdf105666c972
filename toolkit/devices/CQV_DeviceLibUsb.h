#pragma once
// Plain USB devices with bulk endpoints, found by vendor id, product id and a pattern in
// the product name. Transfers wait at most their time-out.
#include <cstdio>
#include "toolkit/devices/CQV_Device.h"

struct libusb_context;
struct libusb_device_handle;

class CQV_DeviceLibUsb : public CQV_Device {
public:
    CQV_DeviceLibUsb() = default;
    ~CQV_DeviceLibUsb() override { Close(); }

    // A product id of 0 or less takes any product of the vendor; the empty pattern any
    // name. The pattern is compared without regard to letter case.
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    // Detaches the kernel driver, claims interfaces 0 and 1 and finds the bulk endpoints.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Reset() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    // A reply cut short by the time-out still counts when it has a first byte; the
    // buffer is NUL-padded so textual replies end at their zero.
    bool Read(void* buffer, size_t length, size_t* read) override;
    virtual bool IsOpen() const { return m_pHandle != nullptr; }
    virtual bool WriteBytewise(const void* data, size_t length, size_t* written);
    virtual bool SetTimeouts(int64_t readMs, int64_t writeMs);
    virtual void ListDevices(FILE* file);

    uint32_t GetInEndpoint() const { return m_nInEndpoint; }
    uint32_t GetOutEndpoint() const { return m_nOutEndpoint; }

protected:
    bool EnsureContext();
    // One bulk transfer each way with the device's time-outs; the libusb result is kept.
    bool Bulk(bool in, void* data, size_t length, size_t* moved);
    bool BulkOut(const void* data, size_t length, size_t* written);
    bool BulkIn(void* buffer, size_t length, size_t* read);

    libusb_context* m_pContext = nullptr;
    libusb_device_handle* m_pHandle = nullptr;
    uint32_t m_nInEndpoint = 0;
    uint32_t m_nOutEndpoint = 0;
    int64_t m_nReadTimeoutMs = 500;
    int64_t m_nWriteTimeoutMs = 0;
    int64_t m_nBytePauseUs = 0;
};
