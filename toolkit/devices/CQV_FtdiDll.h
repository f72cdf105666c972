#pragma once
// FTDI USB-to-serial bridges driven through libftdi. CQV_FtdiBase is the interface of a
// way to reach the chip; CQV_FtdiDll is the way in use.
#include "toolkit/devices/CQV_Device.h"

struct ftdi_context;

enum : uint16_t {
    QV_FTDI_FLOW_RTS_CTS = 0x100,
    QV_FTDI_FLOW_DTR_DSR = 0x200,
    QV_FTDI_FLOW_XON_XOFF = 0x400,
};

class CQV_FtdiBase : public CQV_Device {
public:
    CQV_FtdiBase() { m_nTransferStatus = 0; }
    bool Open(int64_t, int64_t, const char*) override { return false; }
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return false; }
    bool Close() override { return false; }
    bool Reset() override { return false; }
    bool Write(const void*, size_t, size_t*) override { return false; }
    bool Read(void*, size_t, size_t*) override { return false; }
    virtual bool IsAvailable() { return true; }
    virtual bool SpareFtdiHook() { return true; }
    virtual void SetByteDelay(int64_t) {}
    virtual bool SetBaudRate(int64_t) { return false; }
    virtual bool SetFlowControl(uint16_t, uint8_t, uint8_t) { return false; }
    virtual bool SetDataCharacteristics(uint8_t, uint8_t, uint8_t) { return false; }
    virtual bool SetTimeouts(int64_t, int64_t) { return false; }
    virtual bool GetStatus(uint32_t*, uint32_t*, uint32_t*) { return false; }
    virtual bool WriteBytewise(const void*, size_t, size_t*) { return false; }
};

class CQV_FtdiDll : public CQV_FtdiBase {
public:
    CQV_FtdiDll() = default;
    ~CQV_FtdiDll() override;

    // The first device with the ids; a non-empty pattern must equal its description
    // (letter case aside), else the search fails.
    bool Open(int64_t vendorId, int64_t productId, const char* namePattern) override;
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return OpenDevice(); }
    bool Close() override;
    bool Reset() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    // Waits for `length` bytes at most the read time-out (0: 10 s); true with what came.
    bool Read(void* buffer, size_t length, size_t* read) override;
    bool SetBaudRate(int64_t rate) override;
    bool SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override;
    bool SetDataCharacteristics(uint8_t dataBits, uint8_t stopBits, uint8_t parity) override;
    bool SetTimeouts(int64_t readMs, int64_t writeMs) override;
    bool WriteBytewise(const void* data, size_t count, size_t* written) override;
    // Bytes received and held by libftdi; nothing is sent unconfirmed, and no events are kept.
    bool GetStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event) override;
    virtual bool OpenDevice();
    virtual bool GetQueueStatus(uint32_t* count);
    virtual bool SetUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize);
    virtual bool SetChars(uint8_t eventChar, uint8_t eventEnable, uint8_t errorChar, uint8_t errorEnable);
    virtual bool SetLatencyTimer(uint8_t ms);
    virtual bool SetBitMode(uint8_t mask, uint8_t mode);
    virtual void SpareFtdiDllHook() {}

    int64_t GetDeviceIndex() const { return m_nDeviceIndex; }
    bool IsDeviceOpen() const { return m_bOpen; }

private:
    int32_t m_nBytePauseUs = 1000;
    int64_t m_nDeviceIndex = -1;
    int64_t m_nVendorId = 0;
    int64_t m_nProductId = 0;
    int64_t m_nReadTimeoutMs = 500;
    int64_t m_nWriteTimeoutMs = 0;
    ftdi_context* m_pHandle = nullptr;
    bool m_bOpen = false;
};
