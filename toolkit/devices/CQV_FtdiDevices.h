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

// The line settings the bridge's tty is opened with.
struct QV_FTDI_SERIAL_SETTINGS {
    int64_t nSpeed = 38400;  // baud
    int64_t nSecond = 1;     // kept and copied; the open does not read it
    int64_t nParity = 0;     // 0 none, 1 odd, 2 even
    uint8_t nDataBits = 8;   // 5 to 8
    uint8_t nStopBits = 0;   // 0 one, 2 two, any other keeps the line's own
};
void QV_FtdiSerialSettings_Init(QV_FTDI_SERIAL_SETTINGS* settings);
QV_FTDI_SERIAL_SETTINGS* QV_FtdiSerialSettings_Copy(QV_FTDI_SERIAL_SETTINGS* target,
                                                    const QV_FTDI_SERIAL_SETTINGS* source);
// Puts the speed (both ways), parity, data bits and stop bits into a line's settings;
// false, and nothing changed, for data bits outside 5 to 8 or a speed the line lacks.
bool QV_FtdiSerialSettings_Apply(const QV_FTDI_SERIAL_SETTINGS& settings, termios* line);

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
    // Taken at the next open; data bits outside 5 to 8 or a speed the line does not
    // know make that open fail.
    void SetLineSettings(const QV_FTDI_SERIAL_SETTINGS& settings) { QV_FtdiSerialSettings_Copy(&m_Line, &settings); }

private:
    int64_t m_nByteDelay = 200000;
    int m_nFd = -1;
    QV_FTDI_SERIAL_SETTINGS m_Line;
    termios m_Saved{};
};
