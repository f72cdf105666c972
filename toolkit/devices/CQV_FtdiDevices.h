#pragma once
// The other ways of reaching an FTDI bridge besides libftdi: through the kernel's serial
// driver, through plain libusb, and the bridge's own tty opened directly. The first two
// find nothing here, so every FTDI cutter is driven through libftdi.
#include <termios.h>

#include "toolkit/devices/CQV_FtdiDll.h"

// True when the kernel module (ftdi_sio, cp210x, ...) is present in sysfs. No program is run.
bool QV_IsKernelModuleLoaded(const char* module);
// Tests point the module check at a folder of their own; null puts back /sys.
void QV_SetSysfsRootForTests(const char* root);
bool IsFtdiVendorDriverLoaded();

// The flow control the placeholder ways keep without applying it.
struct QV_FTDI_FLOW_RECORD {
    uint16_t nMode = 0;
    uint8_t chXon = 0;
    uint8_t chXoff = 0;
    bool Set(uint16_t mode, uint8_t xon, uint8_t xoff)
    {
        nMode = mode;
        chXon = xon;
        chXoff = xoff;
        return true;
    }
};

// Receive count 1, transmit count 0, no event: what the placeholder ways report.
bool QV_FtdiPlaceholderStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event);

class CQV_FtdiDeviceIO : public CQV_FtdiBase {
public:
    bool Open(int64_t, int64_t, const char*) override { return false; }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return true; }
    bool Reset() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    bool SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override { return m_Flow.Set(mode, xon, xoff); }
    bool GetStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event) override
    {
        return QV_FtdiPlaceholderStatus(receive, transmit, event);
    }
    bool WriteBytewise(const void* data, size_t count, size_t* written) override;
    virtual bool OpenDevice() { return false; }
    virtual bool SpareFtdiIoHook() { return true; }
    virtual bool IsOpen() { return m_nFd > 0; }

private:
    QV_FTDI_FLOW_RECORD m_Flow;
    int m_nFd = -1;
};

class CQV_FtdiDeviceLibUsb : public CQV_FtdiBase {
public:
    bool Open(int64_t, int64_t, const char*) override { return false; }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override { return true; }
    bool Reset() override { return true; }
    bool Write(const void*, size_t, size_t*) override { return true; }
    bool Read(void*, size_t, size_t*) override { return true; }
    bool SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override { return m_Flow.Set(mode, xon, xoff); }
    bool GetStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event) override
    {
        return QV_FtdiPlaceholderStatus(receive, transmit, event);
    }
    bool WriteBytewise(const void*, size_t, size_t*) override { return true; }
    virtual bool OpenDevice() { return false; }
    virtual bool SpareFtdiIoHook() { return true; }
    virtual bool IsOpen() { return false; }

private:
    QV_FTDI_FLOW_RECORD m_Flow;
};

// The bridge's tty, opened on the port record's path.
class CQV_FtdiDeviceIOMac : public CQV_FtdiBase {
public:
    ~CQV_FtdiDeviceIOMac() override { Close(); }
    bool Close() override;
    bool Reset() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    void SetByteDelay(int64_t delay) override { m_nByteDelay = delay; }
    bool GetStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event) override
    {
        return QV_FtdiPlaceholderStatus(receive, transmit, event);
    }
    virtual bool OpenDevice();
    // Devices found; none is looked for here.
    int64_t ProbeDevices() { return 0; }
    int GetFd() const { return m_nFd; }

private:
    int64_t m_nByteDelay = 200000;
    int m_nFd = -1;
    int64_t m_nSpeed = 38400;
    [[maybe_unused]] int64_t m_nSpare = 1;
    int64_t m_nParity = 0;
    int64_t m_nDataBits = 8;
    int64_t m_nStopBits = 0;
    termios m_Saved{};
};
